// The server reports: GET /api/tenant/reports/<id> for the 21 reports. The sales report is
// worked out from the stored orders of the request's branch within "from"/"to" (whole days,
// both ends included, or the one "date"); most others answer the fixtures of
// fake_api_report_views.cpp, and the rest their period.
#include "support/fake_api/fake_api_internal.h"

#include <algorithm>
#include <map>
#include <vector>

namespace kordal::fake::detail {

namespace {

// Takes the first ten characters of "created_at", the YYYY-MM-DD part of an ISO timestamp such as
// YYYY-MM-DDThh:mm:ss. An order without "created_at" gets an empty day.
std::string reportDay(const Json &order) { return order.value("created_at", "").substr(0, 10); }

// A non-empty "date" wins over "from"/"to", and then only that day matches. The bounds compare as
// strings, which follows calendar order for zero-padded YYYY-MM-DD days. An empty day passes only
// when no bound is given, since "" sorts before any "from".
bool inReportPeriod(const RecordedRequest &request, const std::string &day) {
  const std::string from = request.queryValue("from");
  const std::string to = request.queryValue("to");
  const std::string date = request.queryValue("date");
  if (!date.empty()) return day == date;
  return (from.empty() || day >= from) && (to.empty() || day <= to);
}

// Gives the "name" of a reference object, or the fallback when the value is not an object or its
// name is not a string.
std::string refName(const Json &ref, const char *fallback) {
  if (ref.is_object() && ref.value("name", Json()).is_string()) return ref.value("name", "");
  return fallback;
}

// One group's running sum of order totals and its count of orders.
struct ReportSum {
  double total = 0;
  long long count = 0;
};

// Makes one row per map key, in ascending key order. Orders that had no value for the grouping
// land in a row whose name is "".
Json sumRows(const std::map<std::string, ReportSum> &sums, const char *key) {
  Json rows = Json::array();
  for (const auto &[name, sum] : sums)
    rows.push_back({{key, name}, {"count", sum.count}, {"total", roundMoney(sum.total)}});
  return rows;
}

// Sums the matching orders in one pass, grouped by day, order type, payment method and
// marketplace. Items are summed by name, and then items and days are turned into arrays. Money
// sums are rounded only at output, so rounding errors do not build up across orders.
Json salesReportBody(const RecordedRequest &request, const Json &store) {
  // With no branch header, orders of every branch count.
  const std::string branch = request.header("x-branch-id");
  std::map<std::string, ReportSum> byDay, byType, byMethod, byChannel;
  std::map<std::string, std::pair<double, double>> items; // quantity, revenue
  double sales = 0, collected = 0, due = 0;
  long long orders = 0, dueOrders = 0;
  for (const Json &order : store.value("orders", Json::array())) {
    if (!branch.empty() && idText(order.value("branch_id", Json())) != branch) continue;
    // Cancelled orders are dropped before the period test, so they appear in no total or group.
    if (order.value("status", "") == "cancelled") continue;
    const std::string day = reportDay(order);
    if (!inReportPeriod(request, day)) continue;
    const double total = number(order.value("total", Json()));
    const double owed = number(order.value("due_amount", Json()));
    sales += total;
    collected += number(order.value("paid_amount", Json()));
    due += owed;
    ++orders;
    if (owed > 0) ++dueOrders;
    // Each order adds to exactly three groups at once: its day, its type and its payment-method
    // name. An order without a payment method is summed under "".
    for (ReportSum *sum : {&byDay[day], &byType[order.value("order_type", "")],
                           &byMethod[refName(order.value("payment_method", Json()), "")]}) {
      sum->total += total;
      ++sum->count;
    }
    // Only orders whose marketplace is an object are counted per channel, so "byMarketplace" can
    // sum to less than the sales total.
    if (order.value("marketplace", Json()).is_object()) {
      ReportSum &channel = byChannel[refName(order["marketplace"], "")];
      channel.total += total;
      ++channel.count;
    }
    for (const Json &item : order.value("items", Json::array())) {
      auto &entry = items[item.value("name", "")];
      entry.first += number(item.value("quantity", Json()));
      entry.second += number(item.value("total", Json()));
    }
  }
  // Sorts by revenue, highest first, and every item is kept. The map already lists names
  // alphabetically and the sort is stable, so ties stay alphabetical: "Tea" 40 and "Cake" 40 come
  // out Cake, then Tea.
  std::vector<std::pair<std::string, std::pair<double, double>>> ranked(items.begin(), items.end());
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto &a, const auto &b) { return a.second.second > b.second.second; });
  Json topItems = Json::array();
  for (const auto &[name, sum] : ranked)
    topItems.push_back(
        {{"name", name}, {"quantity", sum.first}, {"revenue", roundMoney(sum.second)}});
  Json byDayRows = Json::array();
  for (const auto &[day, sum] : byDay)
    byDayRows.push_back({{"date", day}, {"count", sum.count}, {"total", roundMoney(sum.total)}});
  return Json{{"totals",
               {{"orders", orders},
                {"sales", roundMoney(sales)},
                {"collected", roundMoney(collected)},
                {"due", roundMoney(due)},
                {"dueOrders", dueOrders}}},
              {"byDay", byDayRows},
              {"byOrderType", sumRows(byType, "orderType")},
              {"byPaymentMethod", sumRows(byMethod, "paymentMethod")},
              {"topItems", topItems},
              {"byMarketplace", sumRows(byChannel, "channel")}};
}

// Echoes only the non-empty query values, so a request without them gets {"period": {}}.
Json periodBody(const RecordedRequest &request) {
  Json period = Json::object();
  for (const char *key : {"from", "to", "date"})
    if (!request.queryValue(key).empty()) period[key] = request.queryValue(key);
  return Json{{"period", period}};
}

} // namespace

// Registers one GET route per report id. They all share one handler that picks the answer by the
// captured id.
void installReportRoutes(FakeApi &api) {
  const char *ids[] = {"sales",         "daily-sales",    "items",
                       "kitchen-sales", "outlet-revenue", "outlet-settlement",
                       "food-cost",     "stock-ledger",   "adjustments",
                       "shifts",        "covers",         "table-sales",
                       "staff",         "service-charge", "cash-register",
                       "day-close",     "purchase",       "stock",
                       "expenses",      "profit-loss"};
  // "customer-dues" is answered by the customers routes, from the stored dues or unpaid orders.
  for (const char *id : ids) {
    // The lambda captures this std::string by value, so it owns the report name for as long as the
    // route lives.
    const std::string report = id;
    api.tenantRoute("GET", "/api/tenant/reports/" + report,
                    [report](const RecordedRequest &request, Json &store) {
                      // "sales" is always worked out from the orders. Any other id first tries a
                      // fixture view, and a null view falls back to the bare period echo.
                      if (report == "sales") return Reply::json(salesReportBody(request, store));
                      Json body = reportViewBody(report, request, store);
                      if (!body.is_null()) return Reply::json(std::move(body));
                      return Reply::json(periodBody(request));
                    });
  }
}

} // namespace kordal::fake::detail
