// Routes of the display boards: the kitchen's active orders and the orders ready to collect,
// read from the order store, so an order's update-status moves it from one list to the other.
// The store's "boardsBareList" switch answers a bare list instead of {"data": rows}.
#include "support/fake_api/fake_api_internal.h"

#include <set>

namespace kordal::fake::detail {

namespace {

std::string boardStatus(const Json &order) {
  const Json status = order.value("status", Json());
  return status.is_string() ? status.get<std::string>() : std::string("pending");
}

// "ORD-1004" gives 1004: the boards read the order number as a whole number.
Json boardNumber(const Json &value) {
  if (value.is_number_integer()) return value;
  if (!value.is_string()) return Json();
  const std::string text = value.get<std::string>();
  const auto digits = text.find_first_of("0123456789");
  if (digits == std::string::npos) return Json();
  return integer(Json(text.substr(digits)));
}

// An order as the board lists send it: the order with a numeric order number and the table
// and waiter as texts.
Json boardRow(const Json &order) {
  Json row = order;
  row.erase("transactions");
  row["order_number"] = boardNumber(order.value("order_number", Json()));
  const Json table = order.value("table", Json());
  row["table_number"] =
      table.is_object() ? table.value("table_number", table.value("name", Json())) : Json();
  const Json waiter = order.value("waiter", Json());
  row["waiter_name"] = waiter.is_object() ? waiter.value("name", Json()) : Json();
  return row;
}

Reply boardList(const RecordedRequest &request, const Json &store,
                const std::set<std::string> &statuses) {
  const std::string branch = request.header("x-branch-id");
  Json rows = Json::array();
  for (const Json &order : store.value("orders", Json::array())) {
    if (!order.is_object() || !statuses.count(boardStatus(order))) continue;
    if (!branch.empty() && idText(order.value("branch_id", Json())) != branch) continue;
    rows.push_back(boardRow(order));
  }
  if (store.value("boardsBareList", false)) return Reply::json(rows);
  return Reply::json(Json{{"data", rows}});
}

} // namespace

void installBoardRoutes(FakeApi &api) {
  api.tenantRoute("GET", "/api/tenant/kds/orders", [](const RecordedRequest &request, Json &store) {
    return boardList(request, store, {"pending", "confirmed", "preparing"});
  });
  api.tenantRoute("GET", "/api/tenant/cds/orders", [](const RecordedRequest &request, Json &store) {
    return boardList(request, store, {"ready"});
  });
}

} // namespace kordal::fake::detail
