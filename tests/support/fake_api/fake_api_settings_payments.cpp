// Payment methods as a plain array with their balances from a ledger of money movements, the
// transfer between two methods (two "transfer" rows, the fee on the source) and the ledger's
// list filtered by "methodId" and "type".
#include "support/fake_api/fake_api_internal.h"

#include <algorithm>
#include <string>

namespace kordal::fake::detail {

namespace {

// Replaces a missing or non-array value with an empty array, so every caller can iterate and push.
Json &methodRows(Json &store) {
  Json &rows = store["paymentMethods"];
  if (!rows.is_array()) rows = Json::array();
  return rows;
}

// The stored movements; a few demo rows the first time.
Json &ledgerRows(Json &store) {
  Json &rows = store["paymentLedger"];
  // The demo rows are written only while "paymentLedger" is not an array; after that, transfers
  // append to the stored list.
  if (rows.is_array()) return rows;
  rows = parseJson(std::string_view(R"([
    {"id": 1, "createdAt": "2026-01-05T10:15:00Z", "paymentMethodId": 1,
     "paymentMethodName": "Cash", "type": "order", "description": "Order #1001",
     "note": "", "fee": 0, "amount": 1500, "direction": "in"},
    {"id": 2, "createdAt": "2026-01-05T12:40:00Z", "paymentMethodId": 1,
     "paymentMethodName": "Cash", "type": "expense", "description": "Vegetables",
     "note": "Kawran Bazar", "fee": 0, "amount": 400, "direction": "out"},
    {"id": 3, "createdAt": "2026-01-06T09:05:00Z", "paymentMethodId": 3,
     "paymentMethodName": "bKash", "type": "order", "description": "Order #1002",
     "note": "", "fee": 0, "amount": 1250, "direction": "in"}
  ])"));
  return rows;
}

// Money in ("direction" "in"), or out (anything else) with its fees.
double sumOf(const Json &ledger, long long methodId, bool in, bool withFee) {
  double total = 0;
  for (const Json &row : ledger) {
    if (integer(row.value("paymentMethodId", Json())) != methodId) continue;
    if ((row.value("direction", "") == std::string("in")) != in) continue;
    total += number(row.value("amount", Json()));
    if (withFee) total += number(row.value("fee", Json()));
  }
  // The total is passed through roundMoney, so repeated decimal sums come back as money values.
  return roundMoney(total);
}

Reply writeMethod(Json &row, const Json &body) {
  if (!body.is_object()) return Reply::error(422, "The payment method must be an object.");
  // Every member of the body is copied, id included; POST assigns the real id afterwards.
  for (auto it = body.begin(); it != body.end(); ++it) row[it.key()] = it.value();
  // A name is rejected only when it is an empty string; an absent or non-string name passes.
  if (row.value("name", Json()).is_string() && row["name"].get<std::string>().empty())
    return Reply::error(422, "The name field is required.");
  // Status 200 signals success to both callers, who commit the row only on that status.
  return Reply::json(row);
}

Json ledgerRow(Json &store, const Json &method, const char *direction, double amount, double fee,
               const Json &note, const std::string &description) {
  long long id = 0;
  // The id is one above the current highest ledger id, so a caller making two rows must push the
  // first before building the second, or both get the same id.
  for (const Json &row : ledgerRows(store)) id = std::max(id, integer(row.value("id", Json())));
  // Every row made here has type "transfer" and the same fixed createdAt, whatever the time of the
  // request.
  return Json{{"id", id + 1},
              {"createdAt", "2026-01-07T11:00:00Z"},
              {"paymentMethodId", method.value("id", Json())},
              {"paymentMethodName", method.value("name", Json(""))},
              {"type", "transfer"},
              {"description", description},
              {"note", note.is_string() ? note : Json("")},
              {"fee", fee},
              {"amount", amount},
              {"direction", direction}};
}

} // namespace

void installPaymentMethodRoutes(FakeApi &api) {
  api.tenantRoute("GET", "/api/tenant/payment-methods", [](const RecordedRequest &, Json &store) {
    return Reply::json(methodRows(store));
  });
  api.tenantRoute("GET", "/api/tenant/payment-methods/balances",
                  [](const RecordedRequest &, Json &store) {
                    const Json &ledger = ledgerRows(store);
                    Json rows = Json::array();
                    // Each method row is copied, so the totals and balance are added only to the
                    // answer, never to the stored methods.
                    for (Json row : methodRows(store)) {
                      const long long id = integer(row.value("id", Json()));
                      const double in = sumOf(ledger, id, true, false);
                      const double out = sumOf(ledger, id, false, true);
                      row["totalIn"] = in;
                      row["totalOut"] = out;
                      row["balance"] = roundMoney(in - out);
                      rows.push_back(row);
                    }
                    return Reply::json(rows);
                  });
  api.tenantRoute("POST", "/api/tenant/payment-methods",
                  [](const RecordedRequest &request, Json &store) {
                    // The placeholder id lets the body be validated first; the real id is assigned
                    // only after that succeeds.
                    Json row{{"id", 0}};
                    Reply reply = writeMethod(row, request.json());
                    if (reply.status != 200) return reply;
                    long long id = 0;
                    for (const Json &other : methodRows(store))
                      id = std::max(id, integer(other.value("id", Json())));
                    row["id"] = id + 1;
                    methodRows(store).push_back(row);
                    return Reply::json(row, 201);
                  });
  api.tenantRoute("PUT", "/api/tenant/payment-methods/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    Json *row = rowById(methodRows(store), integer(Json(request.param("id"))));
                    if (!row) return Reply::error(404, "Payment method not found.");
                    // Merges into a copy, so a rejected update leaves the stored method unchanged.
                    Json draft = *row;
                    Reply reply = writeMethod(draft, request.json());
                    if (reply.status == 200) *row = draft;
                    return reply;
                  });
  api.tenantRoute("DELETE", "/api/tenant/payment-methods/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    Json &rows = methodRows(store);
                    const long long id = integer(Json(request.param("id")));
                    for (auto it = rows.begin(); it != rows.end(); ++it) {
                      // Deleting a method leaves its ledger rows in place; it returns on the first
                      // match because erase invalidates the iterator.
                      if (integer(it->value("id", Json())) != id) continue;
                      rows.erase(it);
                      return Reply::json(Json{{"message", "Payment method deleted"}});
                    }
                    return Reply::error(404, "Payment method not found.");
                  });
  api.tenantRoute(
      "POST", "/api/tenant/payment-methods/transfer",
      [](const RecordedRequest &request, Json &store) {
        const Json body = request.json();
        if (!body.is_object()) return Reply::error(422, "The transfer must be an object.");
        const long long fromId = integer(body.value("fromId", Json()));
        const long long toId = integer(body.value("toId", Json()));
        if (fromId == toId)
          return Reply::error(422, "Source and destination must be different methods.");
        const double amount = number(body.value("amount", Json()));
        // A negative or missing fee becomes 0.
        const double fee = std::max(0.0, number(body.value("fee", Json())));
        // Written as !(amount > 0) so that zero, negative and NaN amounts are all rejected.
        if (!(amount > 0)) return Reply::error(422, "The amount must be greater than 0.");
        const Json *from = rowById(methodRows(store), fromId);
        const Json *to = rowById(methodRows(store), toId);
        if (!from || !to) return Reply::error(422, "The selected payment method is invalid.");
        const Json note = body.value("note", Json());
        // Copies of both methods supply the ids and names, so the rows below do not rely on
        // pointers into the method list.
        const Json fromCopy = *from;
        const Json toCopy = *to;
        // Only the outgoing row carries the fee. For a 500 transfer with a fee of 10 from method
        // 1, its totalOut rises by 510 while the receiving method's totalIn rises by 500.
        Json out = ledgerRow(store, fromCopy, "out", amount, fee, note,
                             "Transfer to " + toCopy.value("name", std::string()));
        // This row is pushed before the incoming row is built, so the two rows get consecutive
        // ids, for example 4 and 5 on the seeded ledger.
        ledgerRows(store).push_back(out);
        Json in = ledgerRow(store, toCopy, "in", amount, 0, note,
                            "Transfer from " + fromCopy.value("name", std::string()));
        ledgerRows(store).push_back(in);
        return Reply::json(Json{{"message", "Transfer recorded"}, {"data", Json{out, in}}}, 201);
      });
  api.tenantRoute("GET", "/api/tenant/payment-transactions",
                  [](const RecordedRequest &request, Json &store) {
                    const std::string method = request.queryValue("methodId");
                    const std::string type = request.queryValue("type");
                    Json rows = Json::array();
                    const Json &ledger = ledgerRows(store);
                    // Walks the ledger backwards, so the newest movements come first.
                    for (auto it = ledger.rbegin(); it != ledger.rend(); ++it) {
                      // methodId is compared as a number against the row's paymentMethodId, while
                      // type must match the stored string exactly.
                      if (!method.empty() &&
                          integer(it->value("paymentMethodId", Json())) != integer(Json(method)))
                        continue;
                      if (!type.empty() && it->value("type", "") != type) continue;
                      rows.push_back(*it);
                    }
                    return Reply::json(rows);
                  });
}

} // namespace kordal::fake::detail
