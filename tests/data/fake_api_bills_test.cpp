// The fake tenant API's open-bill routes over real HTTP: the order list's filters, replacing an
// order's items, mark-paid and update-status.
#include "support/fake_api/fake_api.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using kordal::Json;
using kordal::fake::FakeApi;
using kordal::fake::Fault;
namespace fk = kordal::fake;

// Parses with exceptions off, so an empty or non-JSON body is discarded and comes back as a null
// Json instead of throwing; the assertions then fail on a missing field rather than aborting the
// test.
Json billsJson(const std::string &text) {
  Json value = Json::parse(text, nullptr, false);
  return value.is_discarded() ? Json() : value;
}

// Each test gets its own started FakeApi and store, so the orders one test changes or cancels are
// never seen by another.
class FakeApiBillsTest : public ::testing::Test {
protected:
  // Starting the server and taking the admin session's token must both succeed first, because
  // every request below sends that token.
  void SetUp() override {
    ASSERT_TRUE(_api.start());
    const Json session = _api.sessionFor(fk::kAdminEmail);
    ASSERT_TRUE(session.is_object());
    _token = session["token"].get<std::string>();
  }

  // Every bills route here is a tenant route, so each request carries the bearer token and the
  // demo tenant id; the idempotency header is added only when a key is given.
  httplib::Headers headers(const std::string &key = {}) const {
    httplib::Headers h{{"Authorization", "Bearer " + _token}, {"X-Tenant-Id", fk::kDemoTenantId}};
    if (!key.empty()) h.emplace("X-Idempotency-Key", key);
    return h;
  }

  // Holds one HTTP exchange; a status of 0 means the transport failed and no answer arrived.
  struct Answer {
    int status = 0; // 0: no answer
    Json body;
  };

  // Opens a new client per call and picks Get or Put by method, with Post for any other method;
  // the default null body is sent as the text "null".
  Answer send(const std::string &method, const std::string &path, const Json &body = nullptr,
              const std::string &key = {}) const {
    httplib::Client c(_api.origin().toStdString());
    c.set_read_timeout(10, 0);
    httplib::Result res = method == "GET" ? c.Get(path, headers(key))
                          : method == "PUT"
                              ? c.Put(path, headers(key), body.dump(), "application/json")
                              : c.Post(path, headers(key), body.dump(), "application/json");
    // A failed transport leaves the Answer at its default, status 0 and a null body.
    if (!res) return {};
    return {res->status, billsJson(res->body)};
  }

  // Reads the order from a copy of the server's store rather than through the API, so assertions
  // see what was saved and not only what was answered; returns null when no order has the id.
  Json stored(long long id) const {
    const Json store = _api.storeCopy();
    for (const Json &order : store["orders"]) {
      if (order["id"] == id) return order;
    }
    return nullptr;
  }

  FakeApi _api;
  std::string _token;
};

// Collects the ids of an answer's "data" rows in the order the list returned them, so the expected
// vectors check sorting as well as filtering.
std::vector<long long> idsOf(const Json &answer) {
  std::vector<long long> ids;
  for (const Json &row : answer["data"]) ids.push_back(row["id"].get<long long>());
  return ids;
}

TEST_F(FakeApiBillsTest, OrderListFiltersByPaymentStatusAndDay) {
  // Replaces all orders with rows built for the filters: absent keys, a non-date stamp, a
  // camelCase row and stamps one second inside or outside each day bound.
  _api.withStore([](Json &store) {
    // A null payment or stamp leaves that key out entirely, which is what makes rows 2 and 5 test
    // a missing field rather than a null value.
    auto row = [](long long id, Json payment, const char *status, Json createdAt) {
      Json order{{"id", id}, {"status", status}, {"items", Json::array({{{"id", 1}}})}};
      if (!payment.is_null()) order["payment_status"] = payment;
      if (!createdAt.is_null()) order["created_at"] = createdAt;
      return order;
    };
    // Order 11 spells its keys in camelCase; it appears in the "paid" filter, so the list reads
    // payment status and stamp under either spelling.
    Json camel{{"id", 11},
               {"status", "served"},
               {"paymentStatus", "paid"},
               {"createdAt", "2025-06-09T10:00:00.000000Z"}};
    store["orders"] = Json::array({
        row(1, "unpaid", "pending", "2025-06-10T23:59:59.000000Z"), // last second of "to"
        row(2, nullptr, "confirmed",
            "2025-06-08T00:00:00.000000Z"), // no payment status, first second of "from"
        row(3, "paid", "completed", "2025-06-09T12:00:00.000000Z"),
        row(4, "unpaid", "cancelled", "2025-06-09T12:00:00.000000Z"),
        row(5, "unpaid", "pending", nullptr),                       // no stamp
        row(6, "unpaid", "pending", "yesterday"),                   // not a date
        row(7, "unpaid", "pending", "2025-06-07T23:59:59.000000Z"), // a second before "from"
        row(8, "unpaid", "pending", "2025-06-11T00:00:00.000000Z"), // a second after "to"
        row(9, "partial", "ready", "2025-06-09T12:00:00.000000Z"),
        row(10, "unpaid", "cancelled", nullptr),
    });
    store["orders"].push_back(camel);
    // Order 12 has an explicit null stamp and no payment status, and it passes every filter below,
    // like the rows with a missing or unreadable stamp.
    store["orders"].push_back(Json{{"id", 12}, {"status", "pending"}, {"created_at", nullptr}});
  });

  struct Case {
    const char *query;
    std::vector<long long> ids;
    int total;
  };
  // Ids come back highest first. In the first case order 12 passes because a missing payment
  // status counts as unpaid, 6 passes because its stamp is not a date, 7 and 8 fall one second
  // outside the bounds, and 4 and 10 are cancelled. The last two cases page the 9 unpaid orders
  // two at a time, and "total" stays 9 on each page.
  const Case cases[] = {
      {"?payment_status=unpaid&exclude_status=cancelled&from=2025-06-08&to=2025-06-10&perPage=200",
       {12, 6, 5, 2, 1},
       5},
      {"?perPage=100", {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 12},
      {"?payment_status=paid&perPage=100", {11, 3}, 2},
      {"?payment_status=unpaid&perPage=100", {12, 10, 8, 7, 6, 5, 4, 2, 1}, 9},
      {"?exclude_status=cancelled&perPage=100", {12, 11, 9, 8, 7, 6, 5, 3, 2, 1}, 10},
      {"?from=2025-06-09&perPage=100", {12, 11, 10, 9, 8, 6, 5, 4, 3, 1}, 10},
      {"?to=2025-06-09&perPage=100", {12, 11, 10, 9, 7, 6, 5, 4, 3, 2}, 10},
      {"?from=2025-06-09&to=2025-06-09&perPage=100", {12, 11, 10, 9, 6, 5, 4, 3}, 8},
      {"?payment_status=unpaid&perPage=2", {12, 10}, 9},
      {"?payment_status=unpaid&perPage=2&page=2", {8, 7}, 9},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.query);
    // SCOPED_TRACE above names the failing query string in any assertion message from this loop.
    const Answer list = send("GET", std::string("/api/tenant/orders") + k.query);
    ASSERT_EQ(list.status, 200);
    EXPECT_EQ(idsOf(list.body), k.ids);
    EXPECT_EQ(list.body["meta"]["total"], k.total);
    // List rows never carry their item lines; only the single-order route returns them.
    for (const Json &row : list.body["data"]) EXPECT_FALSE(row.contains("items"));
  }
}

TEST_F(FakeApiBillsTest, ReplacingItemsPricesTheOrderAgain) {
  // 1002: takeaway, 10 % off, confirmed and unpaid.
  const Json before = stored(1002);
  // The repricing assertions below rely on order 1002 having a percentage discount before the
  // edit.
  ASSERT_EQ(before["discount_type"], "percentage");
  const Json body{
      {"items", Json::array({{{"menuItemId", 101},
                              {"menuVariationId", 1001},
                              {"quantity", 2},
                              {"notes", "Less oil"},
                              {"addons", Json::array({{{"id", 202}}, {{"id", 201}}})}},
                             {{"menuItemId", 105}, {"quantity", 4}, {"notes", "Extra chutney"}}})}};
  const Answer first = send("PUT", "/api/tenant/orders/1002/items", body);
  ASSERT_EQ(first.status, 200) << first.body.dump();
  const Json &order = first.body;
  ASSERT_EQ(order["items"].size(), 2u);
  const Json &biryani = order["items"][0];
  EXPECT_EQ(biryani["menu_item_id"], 101);
  EXPECT_EQ(biryani["menu_variation_id"], 1001);
  EXPECT_EQ(biryani["name"], "Kacchi Biryani (Half)");
  EXPECT_EQ(biryani["quantity"], 2);
  EXPECT_EQ(biryani["notes"], "Less oil");
  // 320 for the variation plus 60 and 30 for the two addons gives 410 per unit.
  EXPECT_DOUBLE_EQ(biryani["unit_price"].get<double>(), 410.0); // 320 + 60 + 30
  ASSERT_EQ(biryani["addons"].size(), 2u);
  // Addons keep the order the request sent them in, 202 before 201.
  EXPECT_EQ(biryani["addons"][0]["id"], 202);
  EXPECT_EQ(biryani["addons"][0]["name"], "Borhani");
  EXPECT_EQ(biryani["addons"][1]["id"], 201);
  // An item sent without a variation is answered with a null variation id.
  EXPECT_TRUE(order["items"][1]["menu_variation_id"].is_null());
  EXPECT_EQ(order["items"][1]["notes"], "Extra chutney");
  // 820 + 60, the order's 10 % kept without discount fields, then 5 % VAT.
  EXPECT_NEAR(order["subtotal"].get<double>(), 880.0, 1e-6);
  EXPECT_EQ(order["discount_type"], "percentage");
  EXPECT_NEAR(order["discount_amount"].get<double>(), 88.0, 1e-6);
  EXPECT_NEAR(order["tax_amount"].get<double>(), 39.6, 1e-6);
  EXPECT_NEAR(order["total"].get<double>(), 831.6, 1e-6);
  EXPECT_NEAR(order["due_amount"].get<double>(), 831.6, 1e-6);
  EXPECT_EQ(order["payment_status"], "unpaid");
  EXPECT_EQ(order["status"], "confirmed");
  // Each item replacement adds one to edit_count: 1 here, 2 after the second replacement.
  EXPECT_EQ(order["edit_count"], 1);
  EXPECT_EQ(order["customer_name"], before["customer_name"]);
  // Reading the order back returns exactly the PUT's answer, so the answer is the stored order and
  // not a separate rendering.
  EXPECT_EQ(send("GET", "/api/tenant/orders/1002").body, order);

  // New line ids, never reused by a later order.
  std::vector<long long> lineIds;
  // Starts from the old line ids; each new line must be unseen, and it is then added so the order
  // created below is checked against both sets.
  for (const Json &line : before["items"]) lineIds.push_back(line["id"].get<long long>());
  for (const Json &line : order["items"]) {
    EXPECT_EQ(std::count(lineIds.begin(), lineIds.end(), line["id"].get<long long>()), 0);
    lineIds.push_back(line["id"].get<long long>());
  }
  // A later order's first line must not take any id that a replaced or replacing line ever had.
  const Answer created = send("POST", "/api/tenant/orders",
                              Json{{"items", Json::array({{{"menuItemId", 104}, {"quantity", 1}}})},
                                   {"orderType", "takeaway"}});
  ASSERT_EQ(created.status, 201);
  EXPECT_EQ(
      std::count(lineIds.begin(), lineIds.end(), created.body["items"][0]["id"].get<long long>()),
      0);

  // Discount and service charge of the request: 220 - 50, 10 % service, 5 % VAT on both.
  const Answer second =
      send("PUT", "/api/tenant/orders/1002/items",
           Json{{"discountAmount", 50},
                {"discountType", "fixed"},
                {"serviceChargePercentage", 10},
                {"items", Json::array({{{"menuItemId", 104}, {"quantity", 1}}})}});
  // 220 − 50 = 170; 10 % service on 170 is 17; 5 % VAT on 170 + 17 = 187 is 9.35; the total is 170
  // + 17 + 9.35 = 196.35.
  ASSERT_EQ(second.status, 200) << second.body.dump();
  EXPECT_EQ(second.body["items"].size(), 1u);
  // The single item was sent without notes and is answered with null notes.
  EXPECT_TRUE(second.body["items"][0]["notes"].is_null());
  EXPECT_EQ(second.body["discount_type"], "fixed");
  EXPECT_NEAR(second.body["discount_amount"].get<double>(), 50.0, 1e-6);
  EXPECT_NEAR(second.body["service_charge_amount"].get<double>(), 17.0, 1e-6);
  EXPECT_NEAR(second.body["tax_amount"].get<double>(), 9.35, 1e-6);
  EXPECT_NEAR(second.body["total"].get<double>(), 196.35, 1e-6);
  EXPECT_EQ(second.body["edit_count"], 2);

  // A paid order priced higher owes the difference; priced lower it stays paid.
  const double paid = stored(1001)["paid_amount"].get<double>();
  const Answer dearer =
      send("PUT", "/api/tenant/orders/1001/items",
           Json{{"items", Json::array({{{"menuItemId", 101}, {"quantity", 3}}})}});
  ASSERT_EQ(dearer.status, 200);
  // The larger total turns the paid order partial, and the due amount is only the difference,
  // within a cent.
  EXPECT_EQ(dearer.body["payment_status"], "partial");
  EXPECT_NEAR(dearer.body["due_amount"].get<double>(), dearer.body["total"].get<double>() - paid,
              0.01);
  const Answer cheaper =
      send("PUT", "/api/tenant/orders/1001/items",
           Json{{"items", Json::array({{{"menuItemId", 108}, {"quantity", 1}}})}});
  ASSERT_EQ(cheaper.status, 200);
  // When the new total is at or below what was paid, the order stays paid with nothing due.
  EXPECT_EQ(cheaper.body["payment_status"], "paid");
  EXPECT_DOUBLE_EQ(cheaper.body["due_amount"].get<double>(), 0.0);
}

TEST_F(FakeApiBillsTest, ReplacingItemsRefusesAndLeavesTheOrder) {
  // Cancels order 1003 before the store snapshot so the "cancelled order" case has a cancelled
  // order; this change is not part of the refusals being checked.
  ASSERT_EQ(
      send("POST", "/api/tenant/orders/1003/update-status", Json{{"status", "cancelled"}}).status,
      200);
  const Json one = Json::array({{{"menuItemId", 104}, {"quantity", 1}}});
  struct Case {
    const char *name;
    std::string path;
    Json body;
    int status;
    // A null message means only that some message string must be present.
    const char *message; // null: any message
  };
  // Covers an unknown numeric id, a non-numeric id, empty or missing items, an unknown dish or
  // variation, and a cancelled order; one unknown dish in a list with a valid one still refuses
  // the whole request.
  const Case cases[] = {
      {"unknown order", "/api/tenant/orders/999/items", Json{{"items", one}}, 404,
       "Order not found."},
      {"queued order path", "/api/tenant/orders/local-1/items", Json{{"items", one}}, 404, nullptr},
      {"no items", "/api/tenant/orders/1002/items", Json{{"items", Json::array()}}, 422, nullptr},
      {"items missing", "/api/tenant/orders/1002/items", Json{{"discountAmount", 5}}, 422, nullptr},
      {"unknown dish", "/api/tenant/orders/1002/items",
       Json{{"items", Json::array({{{"menuItemId", 104}, {"quantity", 1}},
                                   {{"menuItemId", 999}, {"quantity", 1}}})}},
       422, "The selected menu item is invalid."},
      {"unknown variation", "/api/tenant/orders/1002/items",
       Json{{"items",
             Json::array({{{"menuItemId", 101}, {"menuVariationId", 1003}, {"quantity", 1}}})}},
       422, nullptr},
      {"cancelled order", "/api/tenant/orders/1003/items", Json{{"items", one}}, 422,
       "Order is cancelled."},
  };
  // Snapshot taken after the cancel, so the final comparison proves that no refusal wrote
  // anything, not even a partial item list.
  const Json before = _api.storeCopy();
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    const Answer answer = send("PUT", k.path, k.body);
    EXPECT_EQ(answer.status, k.status);
    // Every refusal must carry a string message, whatever its status.
    ASSERT_TRUE(answer.body["message"].is_string());
    if (k.message) {
      EXPECT_EQ(answer.body["message"], k.message);
    }
  }
  EXPECT_EQ(_api.storeCopy(), before);
}

TEST_F(FakeApiBillsTest, MarkPaidSettlesOnceWithOneTransaction) {
  // Order 1004 starts with a positive total, so paying it must write a non-zero transaction.
  const double total = stored(1004)["total"].get<double>();
  ASSERT_GT(total, 0);
  const Answer paid = send("POST", "/api/tenant/orders/1004/mark-paid",
                           Json{{"paymentMethodId", 3}, {"paymentNotes", "BKASH · Ref 42"}});
  ASSERT_EQ(paid.status, 200) << paid.body.dump();
  EXPECT_EQ(paid.body["payment_status"], "paid");
  // Marking paid pays the whole total in one transaction that carries the request's notes and the
  // chosen method.
  EXPECT_DOUBLE_EQ(paid.body["paid_amount"].get<double>(), total);
  EXPECT_DOUBLE_EQ(paid.body["due_amount"].get<double>(), 0.0);
  EXPECT_EQ(paid.body["payment_notes"], "BKASH · Ref 42");
  EXPECT_EQ(paid.body["payment_method"]["name"], "bKash");
  ASSERT_EQ(paid.body["transactions"].size(), 1u);
  EXPECT_DOUBLE_EQ(paid.body["transactions"][0]["amount"].get<double>(), total);
  EXPECT_EQ(paid.body["transactions"][0]["note"], "BKASH · Ref 42");
  // The stored order, the GET answer and the mark-paid answer are the same document.
  EXPECT_EQ(send("GET", "/api/tenant/orders/1004").body, paid.body);
  // The separate transactions route lists the same single payment, with the method's name
  // resolved.
  const Answer transactions = send("GET", "/api/tenant/orders/1004/transactions");
  ASSERT_EQ(transactions.body["data"].size(), 1u);
  EXPECT_EQ(transactions.body["data"][0]["payment_method_name"], "bKash");

  // A second mark-paid is refused, even with a different method, and the stored order equals the
  // first answer, so no second transaction was added.
  const Answer again = send("POST", "/api/tenant/orders/1004/mark-paid",
                            Json{{"paymentMethodId", 1}, {"paymentNotes", nullptr}});
  EXPECT_EQ(again.status, 422);
  EXPECT_EQ(again.body["message"], "Order is already paid.");
  EXPECT_EQ(stored(1004), paid.body);

  // A part-paid order: the transaction is what was still due, without a method.
  const Json partial = stored(1003);
  const double due = partial["due_amount"].get<double>();
  ASSERT_GT(due, 0);
  const Answer rest = send("POST", "/api/tenant/orders/1003/mark-paid",
                           Json{{"paymentMethodId", nullptr}, {"paymentNotes", nullptr}});
  ASSERT_EQ(rest.status, 200);
  EXPECT_DOUBLE_EQ(rest.body["paid_amount"].get<double>(), partial["total"].get<double>());
  // Exactly one transaction is appended to the ones already there.
  ASSERT_EQ(rest.body["transactions"].size(), partial["transactions"].size() + 1);
  EXPECT_NEAR(rest.body["transactions"].back()["amount"].get<double>(), due, 1e-6);
  // A null paymentNotes leaves payment_notes null.
  EXPECT_TRUE(rest.body["payment_notes"].is_null());
}

TEST_F(FakeApiBillsTest, MarkPaidRefusals) {
  // Cancels order 1002 before the snapshot so the "cancelled" case has a cancelled order to
  // refuse.
  ASSERT_EQ(
      send("POST", "/api/tenant/orders/1002/update-status", Json{{"status", "cancelled"}}).status,
      200);
  struct Case {
    const char *name;
    std::string path;
    Json body;
    int status;
    const char *message;
  };
  // Unknown order is 404; a cancelled order and an unknown payment method id are 422, each with
  // its exact message.
  const Case cases[] = {
      {"unknown order", "/api/tenant/orders/999/mark-paid", Json{{"paymentMethodId", 1}}, 404,
       "Order not found."},
      {"cancelled", "/api/tenant/orders/1002/mark-paid", Json{{"paymentMethodId", 1}}, 422,
       "Order is cancelled."},
      {"unknown method", "/api/tenant/orders/1004/mark-paid", Json{{"paymentMethodId", 99}}, 422,
       "The selected payment method is invalid."},
  };
  const Json before = _api.storeCopy();
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    const Answer answer = send("POST", k.path, k.body);
    EXPECT_EQ(answer.status, k.status);
    EXPECT_EQ(answer.body["message"], k.message);
  }
  // None of the refusals changed the store.
  EXPECT_EQ(_api.storeCopy(), before);
}

TEST_F(FakeApiBillsTest, MarkPaidAppliedThoughTheAnswerWasDropped) {
  // With a count of 1, the first matching mark-paid runs and saves, then its connection is closed
  // without an answer; "{id}" lets the fault match any order id.
  _api.addFault("POST", "/api/tenant/orders/{id}/mark-paid", Fault::dropAfterApply(1));
  const Json body{{"paymentMethodId", 1}, {"paymentNotes", nullptr}};
  // The key is sent so that the retry below can be matched to this applied request.
  const Answer lost = send("POST", "/api/tenant/orders/1004/mark-paid", body, "pay-1004");
  // Status 0 means the client got no answer even though the payment was saved, as the stored order
  // then shows.
  EXPECT_EQ(lost.status, 0) << "answered " << lost.body.dump();
  const Json order = stored(1004);
  EXPECT_EQ(order["payment_status"], "paid");
  EXPECT_EQ(order["transactions"].size(), 1u);

  // The retry with the same key gets the first answer; another request is refused.
  const Answer retry = send("POST", "/api/tenant/orders/1004/mark-paid", body, "pay-1004");
  EXPECT_EQ(retry.status, 200);
  EXPECT_EQ(retry.body, order);
  // A new key is a new request, so it meets the paid order and is refused with 422; the order
  // still has one transaction.
  EXPECT_EQ(send("POST", "/api/tenant/orders/1004/mark-paid", body, "pay-1004-b").status, 422);
  EXPECT_EQ(stored(1004)["transactions"].size(), 1u);
}

TEST_F(FakeApiBillsTest, UpdateStatusTakesOnlyKnownStatuses) {
  // Each status is accepted whatever the current one is, so cancelled can be reached from
  // completed, and pending again from completed; the route checks membership in the set, not
  // transitions.
  for (const char *status :
       {"confirmed", "preparing", "ready", "served", "completed", "pending", "cancelled"}) {
    SCOPED_TRACE(status);
    const Answer answer =
        send("POST", "/api/tenant/orders/1004/update-status", Json{{"status", status}});
    ASSERT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body["status"], status);
    EXPECT_EQ(answer.body["id"], 1004);
    // The answer's status and the stored status agree after each step.
    EXPECT_EQ(stored(1004)["status"], status);
  }

  // Refused: an unknown word, a capitalised known word (the check is case-sensitive), an empty
  // string, a number, null and a missing key; each gets the same 422 message and an errors.status
  // array.
  const Json refused[] = {Json{{"status", "done"}},  Json{{"status", "Cancelled"}},
                          Json{{"status", ""}},      Json{{"status", 3}},
                          Json{{"status", nullptr}}, Json::object()};
  const Json before = _api.storeCopy();
  for (const Json &body : refused) {
    SCOPED_TRACE(body.dump());
    const Answer answer = send("POST", "/api/tenant/orders/1004/update-status", body);
    EXPECT_EQ(answer.status, 422);
    EXPECT_EQ(answer.body["message"], "The selected status is invalid.");
    EXPECT_TRUE(answer.body["errors"]["status"].is_array());
  }
  // No refused body changed the stored status, which is still cancelled from the loop above.
  EXPECT_EQ(_api.storeCopy(), before);
  // An unknown order is 404 before the status value matters.
  EXPECT_EQ(send("POST", "/api/tenant/orders/999/update-status", Json{{"status", "ready"}}).status,
            404);
}

} // namespace
