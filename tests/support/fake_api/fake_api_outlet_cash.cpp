// Outlet cash and settlement: the outlet revenue and settlement reports, the payout history with
// its records and deletes (a pair's outstanding follows them), and the opening cash, which later
// reads of the dashboard, the settlement report and the day-close report show.
#include "support/fake_api/fake_api_internal.h"

#include <algorithm>

namespace kordal::fake::detail {

namespace {

// Uses find so the const store gets no "branches" key added. It returns "" when there is no branch
// list or no match.
std::string outletName(const Json &store, long long id) {
  const auto branches = store.find("branches");
  const Json *branch = branches == store.end() ? nullptr : rowById(*branches, id);
  return branch ? branch->value("name", "") : std::string();
}

// "outletMode": false switches both outlet reports off.
bool outletModeOn(const Json &store) {
  // An absent key means on. Only a literal false turns it off; 0 or "false" leave it on.
  const auto it = store.find("outletMode");
  return it == store.end() || *it != Json(false);
}

// Echoes back only non-empty from and to query values; the report content itself does not depend
// on them.
Json outletReportFilters(const RecordedRequest &request) {
  Json filters = Json::object();
  for (const char *key : {"from", "to"})
    if (!request.queryValue(key).empty()) filters[key] = request.queryValue(key);
  return filters;
}

// Reads store keys as stored; absent keys give empty arrays or an empty object. The basis is
// always "item_value".
Json outletRevenueBody(const Json &store) {
  if (!outletModeOn(store)) return Json{{"enabled", false}};
  return Json{{"enabled", true},
              {"basis", "item_value"},
              {"outlets", store.value("outletRevenueRows", Json::array())},
              {"reconciliation", store.value("outletReconciliation", Json::object())},
              {"pairs", store.value("outletPairs", Json::array())},
              {"matrix", store.value("outletMatrix", Json::array())}};
}

Json outletSettlementBody(const RecordedRequest &request, const Json &store) {
  if (!outletModeOn(store)) return Json{{"enabled", false}};
  Json body{{"enabled", true},
            {"basis", "item_value"},
            {"pairs", store.value("outletPairs", Json::array())},
            {"balanceFrom", store.value("outletBalanceFrom", Json())},
            {"filters", outletReportFilters(request)}};
  // The current cash position is stamped with today's date, taken from the first ten characters of
  // apiTimestamp(). It is left out entirely when the store has no outletCash object.
  const Json cash = outletCashSnapshot(store, apiTimestamp().substr(0, 10));
  if (!cash.is_null()) body["outletCash"] = cash;
  return body;
}

// Pairs are directional, so from 1 to 2 and from 2 to 1 are separate rows. The first match wins.
Json *outletPair(Json &store, long long from, long long to) {
  for (Json &pair : store["outletPairs"])
    if (integer(pair.value("fromBranchId", Json())) == from &&
        integer(pair.value("toBranchId", Json())) == to)
      return &pair;
  return nullptr;
}

// Moves a pair's balance by a payout: settled up and outstanding down (or back for -1).
void applyPayout(Json &store, const Json &payout, int sign) {
  // With no matching pair, nothing changes, though the caller still records the payout. Example:
  // settled 1500 and outstanding 1320 with a payout of 300 become 1800 and 1020. Deleting it with
  // -1 restores them.
  Json *pair = outletPair(store, integer(payout.value("fromBranchId", Json())),
                          integer(payout.value("toBranchId", Json())));
  if (!pair) return;
  const double amount = sign * number(payout.value("amount", Json()));
  (*pair)["settled"] = roundMoney(number(pair->value("settled", Json())) + amount);
  (*pair)["outstanding"] = roundMoney(number(pair->value("outstanding", Json())) - amount);
}

Reply recordOutletPayout(const RecordedRequest &request, Json &store) {
  const Json body = request.json();
  const long long from = integer(body.value("fromBranchId", Json()));
  const long long to = integer(body.value("toBranchId", Json()));
  const Json amount = body.value("amount", Json());
  // Both branch ids must be at least 1 and the amount a JSON number above 0, so the string "300"
  // is refused. The two branches are not required to differ.
  if (from < 1 || to < 1 || !amount.is_number() || number(amount) <= 0)
    return Reply::error(422, "Choose two outlets and an amount above 0.");
  const Json user = signedInUser(request, store);
  // The id comes from the "outletPayouts" counter. The creator's name is null when nobody is
  // signed in.
  Json payout{{"id", nextId(store, "outletPayouts")},
              {"createdAt", apiTimestamp()},
              {"fromBranchId", from},
              {"toBranchId", to},
              {"fromName", outletName(store, from)},
              {"toName", outletName(store, to)},
              {"amount", number(amount)},
              {"settledThrough", body.value("settledThrough", Json())},
              {"note", body.value("note", Json())},
              {"createdByName", user.is_object() ? user.value("name", Json()) : Json()}};
  // Balances move before the payout is stored, so the pair and the history agree after this call.
  applyPayout(store, payout, 1);
  store["outletPayouts"].push_back(payout);
  return Reply::json(Json{{"data", payout}}, 201);
}

// A non-numeric id reads as 0. With no match the reply is 404 and balances are untouched.
Reply deleteOutletPayout(const RecordedRequest &request, Json &store) {
  Json &payouts = store["outletPayouts"];
  const long long id = integer(Json(request.param("id")));
  for (auto it = payouts.begin(); it != payouts.end(); ++it) {
    if (integer(it->value("id", Json())) != id) continue;
    // The balance is reversed from the record before erase, because the iterator and record are
    // gone afterwards. Returning right away avoids using the erased iterator.
    applyPayout(store, *it, -1);
    payouts.erase(it);
    return Reply::json(Json{{"message", "Payout removed"}});
  }
  return Reply::error(404, "Payout not found.");
}

Reply putOpeningCash(const RecordedRequest &request, Json &store) {
  const Json body = request.json();
  const Json amount = body.value("amount", Json());
  // The amount must be a JSON number of 0 or more, and date must be a string.
  if (!amount.is_number() || number(amount) < 0 || !body.value("date", Json()).is_string())
    return Reply::error(422, "The opening cash must be 0 or more.");
  long long branch = integer(body.value("branchId", Json()));
  // Without a positive branchId, the day-close opening is saved and the header branch's outlet
  // gets the amount. With one, only that outlet's opening changes.
  if (branch < 1) {
    store["dayCloseOpening"] = {
        {"date", body["date"]}, {"amount", number(amount)}, {"note", body.value("note", Json())}};
    branch = integer(Json(request.header("x-branch-id")));
  }
  // Every outlet row with a matching branchId gets the amount; others keep theirs.
  for (Json &outlet : store["outletCash"]["outlets"])
    if (integer(outlet.value("branchId", Json())) == branch) outlet["opening"] = number(amount);
  return Reply::json(Json{{"data", {{"date", body["date"]}, {"amount", number(amount)}}}});
}

// The day-close fixture of the report views, with an opening set through the PUT below.
Json dayCloseBody(const RecordedRequest &request, const Json &store) {
  // When the view fixture is not an object, a minimal body is built, echoing the date query when
  // given.
  Json body = reportViewBody("day-close", request, store);
  if (!body.is_object()) {
    Json period = Json::object();
    if (!request.queryValue("date").empty()) period["date"] = request.queryValue("date");
    body = Json{{"period", period}};
  }
  const Json &opening = store.value("dayCloseOpening", Json());
  // A saved opening always overrides the fixture's cash.opening and openingNote.
  if (opening.is_object()) {
    if (!body["cash"].is_object()) body["cash"] = Json::object();
    body["cash"]["opening"] = opening.value("amount", Json());
    body["cash"]["openingNote"] = opening.value("note", Json());
  }
  return body;
}

} // namespace

// Returns a copy of outletCash with "day" set to `today`, or null when the store has none. The
// stored value is left as it is.
Json outletCashSnapshot(const Json &store, const std::string &today) {
  const Json &cash = store.value("outletCash", Json());
  if (!cash.is_object()) return Json();
  Json snapshot = cash;
  snapshot["day"] = today;
  return snapshot;
}

// Replaces any existing outlet cash, pairs, payouts and report rows with fixed demo figures. The
// payouts counter is set to the one seeded record, so the next payout gets id 2.
void addOutletCashDemo(Json &store) {
  store["outletCash"] = parseJson(std::string_view(R"({
    "settlementEnabled": true, "singleOutlet": false,
    "outlets": [
      {"branchId": 1, "name": "Dhanmondi", "opening": 5000, "cashTaken": 18450, "paidOut": 1200,
       "received": 0, "drawer": 22250, "toReceive": 850, "toPay": 1320,
       "receiveFrom": [{"branchId": 2, "name": "Gulshan", "amount": 850}],
       "payTo": [{"branchId": 2, "name": "Gulshan", "amount": 1320}]},
      {"branchId": 2, "name": "Gulshan", "opening": null, "cashTaken": 9600, "paidOut": 400,
       "received": 0, "drawer": 9200, "toReceive": 1320, "toPay": 850,
       "receiveFrom": [{"branchId": 1, "name": "Dhanmondi", "amount": 1320}],
       "payTo": [{"branchId": 1, "name": "Dhanmondi", "amount": 850}]}
    ]})"));
  store["outletPairs"] = parseJson(std::string_view(R"([
    {"fromBranchId": 1, "toBranchId": 2, "fromName": "Dhanmondi", "toName": "Gulshan",
     "orders": 6, "owed": 2820, "settled": 1500, "outstanding": 1320, "owedInRange": 2820,
     "oldestOrderAt": "2025-05-29T13:10:00.000000Z"},
    {"fromBranchId": 2, "toBranchId": 1, "fromName": "Gulshan", "toName": "Dhanmondi",
     "orders": 3, "owed": 850, "settled": 0, "outstanding": 850, "owedInRange": 850,
     "oldestOrderAt": "2025-05-31T19:45:00.000000Z"},
    {"fromBranchId": 1, "toBranchId": 0, "fromName": "Dhanmondi", "toName": "Unassigned",
     "orders": 1, "owed": 120, "settled": 0, "outstanding": 120, "owedInRange": 120,
     "oldestOrderAt": null}
  ])"));
  store["outletPayouts"] = parseJson(std::string_view(R"([
    {"id": 1, "createdAt": "2025-05-30T18:20:00.000000Z", "fromBranchId": 1, "toBranchId": 2,
     "fromName": "Dhanmondi", "toName": "Gulshan", "amount": 1500,
     "settledThrough": "2025-05-29", "note": "Cash handed to the counter manager",
     "createdByName": "Karim Hossain"}
  ])"));
  store["counters"]["outletPayouts"] = 1;
  store["outletBalanceFrom"] = "2025-05-01";
  store["outletRevenueRows"] = parseJson(std::string_view(R"([
    {"name": "Dhanmondi", "ownSales": 24600, "collected": 26300, "payable": 2820,
     "receivable": 850, "netPayable": 1970, "netReceivable": 0},
    {"name": "Gulshan", "ownSales": 12400, "collected": 10700, "payable": 850,
     "receivable": 2820, "netPayable": 0, "netReceivable": 1970}
  ])"));
  store["outletReconciliation"] = parseJson(std::string_view(
      R"({"ownSalesTotal": 37000, "collectedTotal": 37000, "payableTotal": 3670,
          "receivableTotal": 3670})"));
  store["outletMatrix"] = parseJson(std::string_view(R"([
    {"ownerName": "Dhanmondi", "sourceName": "Dhanmondi", "orders": 41, "billed": 21780},
    {"ownerName": "Dhanmondi", "sourceName": "Gulshan", "orders": 3, "billed": 850},
    {"ownerName": "Gulshan", "sourceName": "Dhanmondi", "orders": 6, "billed": 2820},
    {"ownerName": "Gulshan", "sourceName": "Gulshan", "orders": 22, "billed": 9580}
  ])"));
}

void installOutletCashRoutes(FakeApi &api) {
  api.tenantRoute(
      "GET", "/api/tenant/reports/outlet-revenue",
      [](const RecordedRequest &, Json &store) { return Reply::json(outletRevenueBody(store)); });
  api.tenantRoute("GET", "/api/tenant/reports/outlet-settlement",
                  [](const RecordedRequest &request, Json &store) {
                    return Reply::json(outletSettlementBody(request, store));
                  });
  api.tenantRoute("GET", "/api/tenant/reports/day-close",
                  [](const RecordedRequest &request, Json &store) {
                    return Reply::json(dayCloseBody(request, store));
                  });
  api.tenantRoute("GET", "/api/tenant/outlet-settlements",
                  [](const RecordedRequest &request, Json &store) {
                    // Reverses the stored order, so the newest payout comes first. An absent or
                    // non-numeric limit reads 0 and returns every row.
                    Json rows = store.value("outletPayouts", Json::array());
                    std::reverse(rows.begin(), rows.end());
                    const long long limit = integer(Json(request.queryValue("limit")));
                    // A positive limit keeps only the first `limit` rows after the reverse, so
                    // limit 1 returns the latest payout.
                    if (limit > 0 && static_cast<long long>(rows.size()) > limit)
                      rows.erase(rows.begin() + limit, rows.end());
                    return Reply::json(Json{{"data", rows}});
                  });
  api.tenantRoute("POST", "/api/tenant/outlet-settlements", recordOutletPayout);
  api.tenantRoute("DELETE", "/api/tenant/outlet-settlements/{id}", deleteOutletPayout);
  api.tenantRoute("PUT", "/api/tenant/reports/day-close/opening", putOpeningCash);
}

} // namespace kordal::fake::detail
