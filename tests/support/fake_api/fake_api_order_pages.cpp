// Routes of the orders pages: delete, an order's payments and edit history, and the resend to
// the kitchen printers.
#include "support/fake_api/fake_api_internal.h"

namespace kordal::fake::detail {

namespace {

// Null when the id segment is not plain digits, when "orders" is not an array or when no order has
// that id, so every route below answers 404 in those cases.
Json *orderOf(const RecordedRequest &request, Json &store) {
  const std::string id = request.param("id");
  if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) return nullptr;
  if (!store["orders"].is_array()) return nullptr;
  return rowById(store["orders"], integer(Json(id)));
}

} // namespace

void installOrderPageRoutes(FakeApi &api) {
  api.tenantRoute("DELETE", "/api/tenant/orders/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    Json *order = orderOf(request, store);
                    if (!order) return Reply::error(404, "Order not found.");
                    Json &orders = store["orders"];
                    const long long id = integer(order->value("id", Json()));
                    // Removes only the first order carrying that id.
                    for (auto it = orders.begin(); it != orders.end(); ++it) {
                      if (integer(it->value("id", Json())) == id) {
                        orders.erase(it);
                        break;
                      }
                    }
                    return Reply::json(Json{{"message", "Order deleted."}});
                  });

  // {"data": [...]}: the stored transactions with their method's name.
  api.tenantRoute("GET", "/api/tenant/orders/{id}/transactions",
                  [](const RecordedRequest &request, Json &store) {
                    Json *order = orderOf(request, store);
                    if (!order) return Reply::error(404, "Order not found.");
                    Json rows = Json::array();
                    // Each transaction is copied whole and gains payment_method_name, taken from a
                    // nested payment_method object's name and null when that is not an object.
                    for (const Json &t : order->value("transactions", Json::array())) {
                      Json row = t;
                      const Json method = t.value("payment_method", Json());
                      row["payment_method_name"] =
                          method.is_object() ? method.value("name", Json()) : Json();
                      rows.push_back(row);
                    }
                    return Reply::json(Json{{"data", rows}});
                  });

  // {"rows": [...]}: the order's "edit_history", empty unless a test put one there.
  api.tenantRoute("GET", "/api/tenant/orders/{id}/edit-history",
                  [](const RecordedRequest &request, Json &store) {
                    Json *order = orderOf(request, store);
                    if (!order) return Reply::error(404, "Order not found.");
                    return Reply::json(Json{{"rows", order->value("edit_history", Json::array())}});
                  });

  // {queued, skipped}: the store's "kitchenResend" answer when a test set one, else one job
  // per item.
  api.tenantRoute("POST", "/api/tenant/orders/{id}/print-kitchen",
                  [](const RecordedRequest &request, Json &store) {
                    Json *order = orderOf(request, store);
                    if (!order) return Reply::error(404, "Order not found.");
                    // A stored answer is returned as it is, whatever its shape.
                    if (store.contains("kitchenResend")) return Reply::json(store["kitchenResend"]);
                    const Json items = order->value("items", Json::array());
                    // The default answer queues one job per item in the order and never skips one.
                    return Reply::json(Json{{"queued", items.is_array() ? items.size() : 0},
                                            {"skipped", Json::array()}});
                  });
}

} // namespace kordal::fake::detail
