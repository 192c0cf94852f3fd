// Writes of the customers: create, update, delete, bulk delete, the CSV import matched by phone,
// the dues report and settling a customer's dues.
//
// Store keys read here: "customerDues" (when set, the dues report answers it as it is, a list
// or {"dues": …}); "bulkDeleteAnswer" (when set, the bulk delete answers it instead of
// {"deleted": n}); "settlePointsEarned" (the points a settlement reports, 0 when unset).
#include "support/fake_api/fake_api_internal.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace kordal::fake::detail {

namespace {

// Hands back the store's "customers" array by reference so the routes can edit it in place.
// Indexing adds the key when it is absent, and a value that is not an array is replaced by an
// empty one, so the push_back, erase and loop calls below always work on an array.
Json &customerList(Json &store) {
  Json &rows = store["customers"];
  if (!rows.is_array()) rows = Json::array();
  return rows;
}

// The {id} path parameter arrives as text, so it is wrapped in a Json string and passed through
// integer. This is the same conversion the routes apply to each row's "id" before comparing.
long long customerPathId(const RecordedRequest &request) {
  return integer(Json(request.param("id")));
}

// Trims spaces, tabs, carriage returns and newlines from both ends of a JSON string. A non-string
// or an all-blank string gives "", which the routes read as a missing value.
std::string customerText(const Json &value) {
  if (!value.is_string()) return {};
  std::string text = value.get<std::string>();
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  // last - first + 1 is the length of the kept span: for " ab\n", first is 1 and last is 2, so
  // substr(1, 2) gives "ab".
  return text.substr(first, last - first + 1);
}

// New customer ids are this maximum plus one, so an empty list starts at 1 and ids 1, 2, 5 give 6.
// The maximum is taken fresh on each call, so after 5 is deleted the next create gets 5 again.
long long maxCustomerId(const Json &rows) {
  long long id = 0;
  for (const Json &row : rows) id = std::max(id, integer(row.value("id", Json())));
  return id;
}

// The first of phoneNumber, phone_number and phone that is present and not null decides, even when
// it trims to "". So {"phoneNumber": " ", "phone": "017"} gives "" rather than falling through to
// the later key.
std::string customerPhone(const Json &row) {
  Json value = row.value("phoneNumber", Json());
  if (value.is_null()) value = row.value("phone_number", Json());
  if (value.is_null()) value = row.value("phone", Json());
  return customerText(value);
}

// Copies the known fields of a create or update body onto the row.
void mergeCustomer(Json &row, const Json &body) {
  // Values of every type are copied, null included, so a body can clear one of these fields. Keys
  // the body leaves out keep their old values, which makes PUT a partial update, and id,
  // loyaltyPoints, totalOrders and createdAt can never be set this way. The phone is stored as
  // sent, untrimmed; customerPhone trims it when reading.
  for (const char *key : {"name", "phoneNumber", "email", "dob", "address"})
    if (body.contains(key)) row[key] = body[key];
}

bool unpaidOrder(const Json &order) {
  // A missing payment_status defaults to "unpaid". The typed string lookup is reached only when
  // the stored value is a string, so null or a number is also treated as unpaid rather than
  // converted.
  const std::string status = order.value("payment_status", Json("unpaid")).is_string()
                                 ? order.value("payment_status", std::string("unpaid"))
                                 : std::string("unpaid");
  // Only "unpaid" and "partial" count as owing; "paid" and any other text are left out of the dues
  // report and of settlement.
  return status == "unpaid" || status == "partial";
}

// Reads customer_id first and customerId only when the first is absent or null; duesFromOrders
// skips any result of zero or less.
long long orderCustomerId(const Json &order) {
  Json id = order.value("customer_id", Json());
  if (id.is_null()) id = order.value("customerId", Json());
  return integer(id);
}

// One row per customer with unpaid orders: its count and what is left to pay.
Json duesFromOrders(const Json &store) {
  // Maps each customer id to (number of unpaid orders, summed amount due); std::map keeps the
  // report rows in ascending customer id.
  std::map<long long, std::pair<long long, double>> owed;
  for (const Json &order : store.value("orders", Json::array())) {
    if (!order.is_object() || !unpaidOrder(order)) continue;
    const long long id = orderCustomerId(order);
    if (id <= 0) continue;
    auto &[count, due] = owed[id];
    ++count;
    // Uses due_amount when present, otherwise total, otherwise 0. Example: two unpaid orders for
    // customer 3, one with due_amount 150 and one with only total 300, give orders 2 and totalDue
    // 450.
    due += number(order.value("due_amount", order.value("total", Json(0))));
  }
  Json rows = Json::array();
  const Json customers = store.value("customers", Json::array());
  for (const auto &[id, entry] : owed) {
    // A customer id with no matching row still gets a report row with a null name and phone, so
    // dues stay visible after the customer is deleted.
    const Json *customer = rowById(customers, id);
    rows.push_back(Json{{"customerId", id},
                        {"name", customer ? customer->value("name", Json()) : Json()},
                        {"phone", customer ? Json(customerPhone(*customer)) : Json()},
                        {"orders", entry.first},
                        {"totalDue", roundMoney(entry.second)}});
  }
  return rows;
}

} // namespace

// Each handler receives the request and the store by reference and edits the store in place, so
// later requests see the changes.
void installCustomerRoutes(FakeApi &api) {
  api.tenantRoute("POST", "/api/tenant/customers", [](const RecordedRequest &request, Json &store) {
    const Json body = request.json();
    // Only the camelCase phoneNumber key is checked, after trimming. A body with just "phone", or
    // with a blank phoneNumber, answers 422 and nothing is stored.
    if (!body.is_object() || customerText(body.value("phoneNumber", Json())).empty())
      return Reply::error(422, "The phone number field is required.");
    Json &rows = customerList(store);
    // The server-owned fields are set first. createdAt is a fixed string, so replies are the same
    // from run to run.
    Json row{{"id", maxCustomerId(rows) + 1},
             {"loyaltyPoints", 0},
             {"totalOrders", 0},
             {"createdAt", "2026-01-15T09:00:00Z"}};
    mergeCustomer(row, body);
    rows.push_back(row);
    // The reply carries the row under "data" with status 201.
    return Reply::json(Json{{"data", row}}, 201);
  });
  api.tenantRoute("PUT", "/api/tenant/customers/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    const Json body = request.json();
                    // The body is checked before the lookup, so a non-object body sent to an
                    // unknown id answers 422, not 404.
                    if (!body.is_object()) return Reply::error(422, "The given data was invalid.");
                    Json *row = rowById(customerList(store), customerPathId(request));
                    if (!row) return Reply::error(404, "Customer not found.");
                    mergeCustomer(*row, body);
                    return Reply::json(Json{{"data", *row}});
                  });
  api.tenantRoute("DELETE", "/api/tenant/customers/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    Json &rows = customerList(store);
                    const long long id = customerPathId(request);
                    if (!rowById(rows, id)) return Reply::error(404, "Customer not found.");
                    // Erase-remove drops every row carrying the path id, so duplicate ids are all
                    // removed in one call.
                    rows.erase(std::remove_if(rows.begin(), rows.end(),
                                              [id](const Json &row) {
                                                return integer(row.value("id", Json())) == id;
                                              }),
                               rows.end());
                    return Reply::json(Json{{"message", "Customer deleted."}});
                  });
  api.tenantRoute(
      "POST", "/api/tenant/customers/bulk-delete", [](const RecordedRequest &request, Json &store) {
        const Json body = request.json();
        const Json ids = body.is_object() ? body.value("ids", Json()) : Json();
        // A missing, non-array or empty ids list answers 422 before anything is removed.
        if (!ids.is_array() || ids.empty()) return Reply::error(422, "The ids field is required.");
        std::set<long long> wanted;
        // The set drops repeated ids; ids that match no row are ignored.
        for (const Json &id : ids) wanted.insert(integer(id));
        Json &rows = customerList(store);
        const auto before = rows.size();
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [&wanted](const Json &row) {
                                    return wanted.count(integer(row.value("id", Json()))) > 0;
                                  }),
                   rows.end());
        // The canned answer is checked only after the removal, so the rows are gone either way.
        // The default count is rows actually removed: ids [1, 1, 9] with only customer 1 present
        // give deleted 1.
        const Json answer = store.value("bulkDeleteAnswer", Json());
        if (!answer.is_null()) return Reply::json(answer);
        return Reply::json(Json{{"deleted", static_cast<long long>(before - rows.size())}});
      });
  api.tenantRoute(
      "POST", "/api/tenant/customers/import", [](const RecordedRequest &request, Json &store) {
        const Json body = request.json();
        const Json list = body.is_object() ? body.value("customers", Json()) : Json();
        // An empty array is accepted and answers all three counts as 0.
        if (!list.is_array()) return Reply::error(422, "The customers field is required.");
        Json &rows = customerList(store);
        long long imported = 0, updated = 0, skipped = 0;
        for (const Json &entry : list) {
          // Import entries carry the phone under "phone", not phoneNumber. Non-object entries and
          // blank phones are counted as skipped.
          const std::string phone =
              entry.is_object() ? customerText(entry.value("phone", Json())) : std::string();
          if (phone.empty()) {
            ++skipped;
            continue;
          }
          const std::string name = customerText(entry.value("name", Json()));
          const std::string email = customerText(entry.value("email", Json()));
          // Matches existing rows by trimmed phone across all three phone keys; the first match
          // wins.
          auto match = std::find_if(rows.begin(), rows.end(), [&phone](const Json &row) {
            return row.is_object() && customerPhone(row) == phone;
          });
          if (match != rows.end()) {
            // A blank name or email in the entry never clears a stored value, yet the entry counts
            // as updated even when nothing changed.
            if (!name.empty()) (*match)["name"] = name;
            if (!email.empty()) (*match)["email"] = email;
            ++updated;
            continue;
          }
          // The id is recomputed for each new row, so several new entries get consecutive ids. A
          // later entry with the same phone in the same import then matches the row just added:
          // two new entries sharing a phone give imported 1 and updated 1. A blank name or email
          // is stored as null.
          rows.push_back(Json{{"id", maxCustomerId(rows) + 1},
                              {"name", name.empty() ? Json() : Json(name)},
                              {"phoneNumber", phone},
                              {"email", email.empty() ? Json() : Json(email)},
                              {"loyaltyPoints", 0},
                              {"totalOrders", 0},
                              {"createdAt", "2026-01-15T09:00:00Z"}});
          ++imported;
        }
        return Reply::json(
            Json{{"imported", imported}, {"updated", updated}, {"skipped", skipped}});
      });
  api.tenantRoute("GET", "/api/tenant/reports/customer-dues",
                  [](const RecordedRequest &, Json &store) {
                    // A stored report is answered as it stands. settle-dues edits that stored
                    // list, so it stays in step with settlements.
                    const Json stored = store.value("customerDues", Json());
                    if (!stored.is_null()) return Reply::json(stored);
                    // Without a stored report, the dues are rebuilt from the orders on every
                    // request.
                    return Reply::json(Json{{"dues", duesFromOrders(store)}});
                  });
  api.tenantRoute("POST", "/api/tenant/customers/{id}/settle-dues",
                  [](const RecordedRequest &request, Json &store) {
                    const long long id = customerPathId(request);
                    // Only the customer row is checked, so a customer with no unpaid orders still
                    // gets a 200 reply with settled 0.
                    if (!rowById(customerList(store), id))
                      return Reply::error(404, "Customer not found.");
                    long long settled = 0;
                    Json &orders = store["orders"];
                    for (Json &order : orders) {
                      // Picks the same orders the computed dues report counts, so after this call
                      // that report has no row for the customer.
                      if (!order.is_object() || !unpaidOrder(order) || orderCustomerId(order) != id)
                        continue;
                      order["payment_status"] = "paid";
                      // paid_amount becomes the order total, or 0 when the order has no total.
                      order["paid_amount"] = order.value("total", Json(0));
                      order["due_amount"] = 0.0;
                      ++settled;
                    }
                    // Indexing adds "customerDues" as null when it was absent. A stored report may
                    // be {"dues": [...]} or a bare list, and list refers to whichever of them
                    // holds the rows.
                    Json &dues = store["customerDues"];
                    Json &list = dues.is_object() ? dues["dues"] : dues;
                    if (list.is_array()) {
                      list.erase(std::remove_if(list.begin(), list.end(),
                                                [id](const Json &row) {
                                                  Json owner = row.value("customerId", Json());
                                                  if (owner.is_null())
                                                    owner = row.value("customer_id", Json());
                                                  return integer(owner) == id;
                                                }),
                                 list.end());
                    } else if (dues.is_null()) {
                      // Removes the null key the lookup above just added, so the store is left as
                      // it was when no report had been stored.
                      store.erase("customerDues");
                    }
                    // The points come only from the store's setting; nothing here adds them to the
                    // customer's loyaltyPoints.
                    const long long points = integer(store.value("settlePointsEarned", Json(0)));
                    return Reply::json(Json{{"settled", settled}, {"pointsEarned", points}});
                  });
}

} // namespace kordal::fake::detail
