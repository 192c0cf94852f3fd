// Purchase orders and their line records under separate paths, listed as {"data": rows}, read
// one by one, created, updated (members merged) and deleted; their payments listed; and
// record-payment, which adds a payment and updates the order's "paidAmount" and "paymentStatus"
// (paid from the total up, partial above 0, else unpaid); a repeated "x-idempotency-key" gets
// the first answer again from the fake's own replay. The requisition
// reads and PUT that turning a requisition into an order needs.
#include "support/fake_api/fake_api_internal.h"

#include <algorithm>
#include <cstdio>

namespace kordal::fake::detail {

namespace {

// Returns the array stored under key. A missing or non-array member is first replaced with an
// empty array, so every route can read, push to or search the result without checking its type.
// Even a plain GET therefore leaves the key in the store.
Json &rowsOf(Json &store, const std::string &key) {
  Json &rows = store[key];
  if (!rows.is_array()) rows = Json::array();
  return rows;
}

// The next id is one above the largest "id" in rows. An empty list gives 1, and ids [1, 2, 7] give
// 8. Ids that a DELETE frees below the maximum are not handed out again.
long long nextId(const Json &rows) {
  long long id = 0;
  for (const Json &row : rows) id = std::max(id, integer(row.value("id", Json())));
  return id + 1;
}

// Renders an amount as text with two decimals, the way the demo rows hold money: 1234.5 becomes
// "1234.50" and 1000 becomes "1000.00".
std::string fixed2(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// Registers list, read, create, update and delete routes for one collection. Each lambda captures
// the store key and the noun for 404 messages by value, so the routes outlive this call. When
// header is true, a successful POST answers only {"id"}; otherwise it answers {"data": row}. Both
// forms use status 201.
void installRecords(FakeApi &api, const std::string &path, const std::string &key,
                    const std::string &noun, bool header) {
  api.tenantRoute("GET", path, [key](const RecordedRequest &, Json &store) {
    return Reply::json(Json{{"data", rowsOf(store, key)}});
  });
  api.tenantRoute("GET", path + "/{id}", [key, noun](const RecordedRequest &request, Json &store) {
    const Json *row = rowById(rowsOf(store, key), integer(Json(request.param("id"))));
    if (!row) return Reply::error(404, noun + " not found.");
    return Reply::json(Json{{"data", *row}});
  });
  api.tenantRoute("POST", path, [key, header](const RecordedRequest &request, Json &store) {
    const Json body = request.json();
    if (!body.is_object()) return Reply::error(422, "The given data was invalid.");
    Json &rows = rowsOf(store, key);
    // The id is computed before the body is copied, and the copy skips the body's "id", so a
    // client can never choose or overwrite the new row's id.
    const long long id = nextId(rows);
    Json row{{"id", id}};
    for (auto it = body.begin(); it != body.end(); ++it)
      if (it.key() != "id") row[it.key()] = it.value();
    rows.push_back(row);
    if (header) return Reply::json(Json{{"id", id}}, 201);
    return Reply::json(Json{{"data", row}}, 201);
  });
  // Merges the body into the stored row: members in the body overwrite, members not in it stay,
  // and "id" is never changed. For example, {"status": "received"} changes only the status.
  api.tenantRoute("PUT", path + "/{id}", [key, noun](const RecordedRequest &request, Json &store) {
    const Json body = request.json();
    if (!body.is_object()) return Reply::error(422, "The given data was invalid.");
    Json *row = rowById(rowsOf(store, key), integer(Json(request.param("id"))));
    if (!row) return Reply::error(404, noun + " not found.");
    for (auto it = body.begin(); it != body.end(); ++it)
      if (it.key() != "id") (*row)[it.key()] = it.value();
    return Reply::json(Json{{"data", *row}});
  });
  api.tenantRoute("DELETE", path + "/{id}",
                  [key, noun](const RecordedRequest &request, Json &store) {
                    Json &rows = rowsOf(store, key);
                    const long long id = integer(Json(request.param("id")));
                    // Existence is checked first so that an unknown id gets 404. The removal after
                    // it drops every row carrying that id, duplicates included.
                    if (!rowById(rows, id)) return Reply::error(404, noun + " not found.");
                    rows.erase(std::remove_if(rows.begin(), rows.end(),
                                              [id](const Json &row) {
                                                return integer(row.value("id", Json())) == id;
                                              }),
                               rows.end());
                    return Reply::json(Json{{"message", noun + " deleted."}});
                  });
}

} // namespace

void installPurchaseOrderRoutes(FakeApi &api) {
  // Orders and requisitions answer a create with the short {"id"} form. Their item collections
  // answer with the whole new row.
  installRecords(api, "/api/tenant/purchase-orders", "purchaseOrders", "Purchase order", true);
  installRecords(api, "/api/tenant/purchase-order-items", "purchaseOrderItems",
                 "Purchase order item", false);
  installRecords(api, "/api/tenant/requisitions", "requisitions", "Requisition", true);
  installRecords(api, "/api/tenant/requisition-items", "requisitionItems", "Requisition item",
                 false);
  api.tenantRoute("GET", "/api/tenant/purchase-order-payments",
                  [](const RecordedRequest &, Json &store) {
                    return Reply::json(Json{{"data", rowsOf(store, "purchaseOrderPayments")}});
                  });
  // Adds one payment row and recomputes the order's paid amount and payment status in the same
  // call. An unknown order id gets 404 before the body is read.
  api.tenantRoute("POST", "/api/tenant/purchase-orders/{id}/record-payment",
                  [](const RecordedRequest &request, Json &store) {
                    const long long id = integer(Json(request.param("id")));
                    Json *order = rowById(rowsOf(store, "purchaseOrders"), id);
                    if (!order) return Reply::error(404, "Purchase order not found.");
                    const Json body = request.json();
                    const Json amountValue =
                        body.is_object() ? body.value("amount", Json()) : Json();
                    // Only a JSON number above zero passes. Text such as "100", zero or a missing
                    // amount is refused with 422, and nothing is stored. Past this check the body
                    // must be an object, because any other body makes amountValue null.
                    if (!amountValue.is_number() || amountValue.get<double>() <= 0)
                      return Reply::error(422, "The amount must be greater than 0.");
                    const double amount = amountValue.get<double>();
                    // Payment rows carry no id of their own. The amount is stored as two-decimal
                    // text, like the demo rows.
                    Json payment{{"purchaseOrderId", id},
                                 {"paymentMethodId", body.value("paymentMethodId", Json())},
                                 {"amount", fixed2(amount)},
                                 {"paymentDate", body.value("paymentDate", Json())},
                                 {"reference", body.value("reference", Json())},
                                 {"notes", body.value("notes", Json())}};
                    rowsOf(store, "purchaseOrderPayments").push_back(payment);
                    // Worked example on demo order 2, with paidAmount read as 1000 and total as
                    // 2600. A payment of 1600 gives paid 2600, which meets total minus the 0.0001
                    // tolerance, so the status becomes "paid". A payment of 100 gives 1100, so the
                    // status is "partial".
                    const double paid = number(order->value("paidAmount", Json())) + amount;
                    const double total = number(order->value("total", Json()));
                    (*order)["paidAmount"] = fixed2(paid);
                    (*order)["paymentStatus"] = paid >= total - 0.0001 ? "paid"
                                                : paid > 0             ? "partial"
                                                                       : "unpaid";
                    return Reply::json(Json{{"data", *order}});
                  });
}

// Seeds three orders, with one item line each, and their payments. These three keys are always
// overwritten, while requisitions and their items are kept when already present. The payments for
// order 2 add up to 600 + 400 = 1000.00, and the one for order 3 to 550.00, matching each order's
// "paidAmount".
void addPurchaseOrderDemo(Json &store) {
  store["purchaseOrders"] = Json::parse(R"([
    {"id": 1, "orderNumber": "PO-20250601-0001", "supplierId": 1, "paymentMethodId": null,
     "orderDate": "2025-06-01", "total": "1400.00", "paidAmount": "0.00", "status": "pending",
     "paymentStatus": "unpaid", "notes": null},
    {"id": 2, "orderNumber": "PO-20250603-0002", "supplierId": 2, "paymentMethodId": 1,
     "orderDate": "2025-06-03", "total": "2600.00", "paidAmount": "1000.00",
     "status": "received", "paymentStatus": "partial", "notes": "Deliver before noon"},
    {"id": 3, "orderNumber": "PO-20250605-0003", "supplierId": 1, "paymentMethodId": 1,
     "orderDate": "2025-06-05", "total": "550.00", "paidAmount": "550.00", "status": "received",
     "paymentStatus": "paid", "notes": null}
  ])");
  store["purchaseOrderItems"] = Json::parse(R"([
    {"id": 1, "purchaseOrderId": 1, "inventoryItemId": 1, "quantity": "10.00",
     "unitPrice": "140.00", "total": "1400.00"},
    {"id": 2, "purchaseOrderId": 2, "inventoryItemId": 2, "quantity": "10.00",
     "unitPrice": "260.00", "total": "2600.00"},
    {"id": 3, "purchaseOrderId": 3, "inventoryItemId": 4, "quantity": "2.50",
     "unitPrice": "220.00", "total": "550.00"}
  ])");
  store["purchaseOrderPayments"] = Json::parse(R"([
    {"purchaseOrderId": 2, "paymentMethodId": 1, "amount": "600.00", "paymentDate": "2025-06-03",
     "reference": null, "notes": null},
    {"purchaseOrderId": 2, "paymentMethodId": 1, "amount": "400.00", "paymentDate": "2025-06-04",
     "reference": "CHQ-1182", "notes": "Second part"},
    {"purchaseOrderId": 3, "paymentMethodId": 1, "amount": "550.00", "paymentDate": "2025-06-05",
     "reference": null, "notes": null}
  ])");
  if (!store.contains("requisitions"))
    store["requisitions"] = Json::parse(R"([
      {"id": 1, "branchId": 1, "requisitionNumber": "REQ-20250602-0001", "requestedBy": 1,
       "requisitionDate": "2025-06-02", "status": "approved", "purchaseOrderId": null,
       "notes": null}
    ])");
  if (!store.contains("requisitionItems"))
    store["requisitionItems"] = Json::parse(R"([
      {"id": 1, "requisitionId": 1, "inventoryItemId": 1, "quantity": "25.00", "notes": null},
      {"id": 2, "requisitionId": 1, "inventoryItemId": 4, "quantity": "10.00",
       "notes": "Same brand as last time"}
    ])");
}

} // namespace kordal::fake::detail
