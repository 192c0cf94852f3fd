// Order creates and payments: online with an idempotency key, into the outbox when offline or
// when no answer came, refused with the server's message otherwise.
#include "state_test_fixture.h"

#include <QRegularExpression>

#include <set>

namespace kordal {
namespace {

// Faults and request lookups match on method plus this path, so one value covers the create POST
// and the list refresh GET that follows it.
const std::string kOrders = "/api/tenant/orders";

// Builds a takeaway sale with one line and payment status unpaid; the default dish 104 is the one
// hundredMenu prices at 100, so sale(104, 2) comes to 200 when rebuilt from that menu.
Json sale(qint64 menuItemId = 104, int quantity = 1) {
  return Json{{"orderType", "takeaway"},
              {"items", Json::array({Json{{"menuItemId", menuItemId},
                                          {"menuVariationId", nullptr},
                                          {"addons", Json::array()},
                                          {"quantity", quantity},
                                          {"notes", nullptr}}})},
              {"paymentStatus", "unpaid"}};
}

// One dish of exactly 100 without VAT or service charge.
Json hundredMenu() {
  // With VAT and service charge off, a queued or rebuilt order's total is just finalPrice times
  // quantity: 1 × 100 = 100, 2 × 100 = 200.
  return Json{{"items", Json::array({Json{{"id", 104},
                                          {"name", "Chicken Roast"},
                                          {"finalPrice", 100},
                                          {"variations", Json::array()},
                                          {"addons", Json::array()}}})},
              {"vat", Json{{"isVatEnabled", false}, {"isServiceChargeEnabled", false}}}};
}

// Each test starts signed in as the admin with sync running, so creates and payments go online
// unless a fault or goOffline says otherwise.
class OrdersCreateTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    signIn(fake::kAdminEmail);
    startSync();
    // Clearing after sign-in and sync start leaves only the test's own requests for requestsTo and
    // keysSentTo to count.
    server.clearRequests();
  }

  // Reads the fake server's stored orders, so a test can tell an order the server applied from one
  // it never saw, whatever the client was told.
  std::size_t storedOrders() {
    std::size_t n = 0;
    server.withStore([&](Json &store) { n = store["orders"].size(); });
    return n;
  }

  // Scans every stored order and keeps the last one whose id matches; with no match it gives back
  // a default-constructed Json.
  Json storedOrder(qint64 id) {
    Json found;
    server.withStore([&](Json &store) {
      for (const Json &o : store["orders"])
        if (o.value("id", 0) == id) found = o;
    });
    return found;
  }

  // Uses the same tenant key as the cache reads below, so the rows are the ones this signed-in
  // state queued.
  QList<OfflineMutation> outbox() {
    return await(db->dueMutations(QStringLiteral("demo-restaurant")));
  }

  // Collecting into a set drops repeats: a set of one means every request to that path carried the
  // same idempotency key.
  std::set<std::string> keysSentTo(const std::string &method, const std::string &path) {
    std::set<std::string> keys;
    for (const auto &r : server.requestsTo(method, path))
      keys.insert(r.header("x-idempotency-key"));
    return keys;
  }
};

TEST_F(OrdersCreateTest, OfflineCreateGivesAShortReferenceAndOnePendingRow) {
  goOffline();
  EXPECT_TRUE(await(state->createOrder(sale())));

  ASSERT_TRUE(state->lastOfflineRef().has_value());
  // The short reference is "T-" followed by exactly eight upper-case hex digits, and nothing else
  // around it.
  static const QRegularExpression shortRef(QStringLiteral("^T-[0-9A-F]{8}$"));
  EXPECT_TRUE(shortRef.match(*state->lastOfflineRef()).hasMatch())
      << state->lastOfflineRef()->toStdString();
  EXPECT_EQ(state->pendingCount(), 1);
  EXPECT_TRUE(server.requestsTo("POST", kOrders).empty());

  const QList<QueuedOrder> queued = state->queuedOrders();
  ASSERT_EQ(queued.size(), 1);
  // A queued row has id 0 since no server id exists yet; it is shown under the short reference
  // instead.
  EXPECT_EQ(queued[0].row["id"], 0);
  EXPECT_EQ(queued[0].row["order_number"], state->lastOfflineRef()->toStdString());
  // offlineRef derives the reference from the mutation id alone, so the same queued row always
  // maps back to the reference shown to the cashier.
  EXPECT_EQ(AppState::offlineRef(queued[0].mutation.id), *state->lastOfflineRef());
  EXPECT_FALSE(queued[0].mutation.idempotencyKey.isEmpty());
}

TEST_F(OrdersCreateTest, ServerRefusalGivesFalseWithItsMessageAndQueuesNothing) {
  Json empty = sale();
  // Refusal is not treated like a lost answer: the server's message becomes lastError and neither
  // the state's count nor the database outbox gains a row.
  empty["items"] = Json::array(); // the fake answers 422
  EXPECT_FALSE(await(state->createOrder(empty)));
  ASSERT_TRUE(state->lastError().has_value());
  EXPECT_EQ(*state->lastError(), QStringLiteral("The items field is required."));
  EXPECT_FALSE(state->lastOfflineRef().has_value());
  EXPECT_EQ(state->pendingCount(), 0);
  EXPECT_EQ(await(db->pendingCount(QStringLiteral("demo-restaurant"))), 0);
  EXPECT_TRUE(state->queuedOrders().isEmpty());
}

TEST_F(OrdersCreateTest, OnlineCreateSendsAKeyAndTheBranchAndRefreshesTheList) {
  // The branch is a string in the state but must reach the body as the number 2.
  AppStateProbe(*state).setBranch(QStringLiteral("2"));
  const std::size_t before = storedOrders();
  EXPECT_TRUE(await(state->createOrder(sale())));
  EXPECT_FALSE(state->lastOfflineRef().has_value());
  EXPECT_EQ(state->pendingCount(), 0);
  EXPECT_EQ(storedOrders(), before + 1);

  const auto posts = server.requestsTo("POST", kOrders);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_FALSE(posts[0].header("x-idempotency-key").empty());
  EXPECT_EQ(posts[0].json()["branchId"], 2);

  bool listed = false;
  // The new order is the only one expected to carry branch 2, so finding it shows the list was
  // fetched again after the create.
  for (const Json &row : *state->orders()) listed = listed || row.value("branch_id", 0) == 2;
  EXPECT_TRUE(listed) << "the list was not refreshed";
}

// A payload's own non-null branchId is kept; a null or missing one takes the selected branch only
// when that text is a whole number above zero, so no branch, "all", "0" and "2a" all leave
// branchId null.
TEST_F(OrdersCreateTest, BranchIsAddedOnlyWhenThePayloadHasNone) {
  struct Case {
    const char *name;
    Json payload;
    std::optional<QString> branch;
    Json expected; // the branchId sent; null for none
  };
  const Json withOwn = Json{{"branchId", 5}};
  const Json withNull = Json{{"branchId", nullptr}};
  const Case cases[] = {
      {"own branch kept", withOwn, QStringLiteral("2"), 5},
      {"null replaced", withNull, QStringLiteral("2"), 2},
      {"missing added", Json::object(), QStringLiteral("3"), 3},
      {"all branches", Json::object(), std::nullopt, nullptr},
      {"text all", Json::object(), QStringLiteral("all"), nullptr},
      {"zero", Json::object(), QStringLiteral("0"), nullptr},
      {"not a number", Json::object(), QStringLiteral("2a"), nullptr},
  };
  for (const Case &c : cases) {
    const Json out = AppState::withBranchId(c.payload, c.branch);
    EXPECT_EQ(jsonAt(out, "branchId"), c.expected) << c.name;
  }
}

TEST_F(OrdersCreateTest, DroppedAnswerQueuesUnderTheSameKeyAndTheServerKeepsOneOrder) {
  // dropAfterApply lets the server store the order and then loses its answer, so the client must
  // queue it although the sale already exists.
  server.addFault("POST", kOrders, fake::Fault::dropAfterApply());
  const std::size_t before = storedOrders();
  EXPECT_TRUE(await(state->createOrder(sale())));
  ASSERT_TRUE(state->lastOfflineRef().has_value());
  EXPECT_EQ(state->pendingCount(), 1);
  EXPECT_EQ(storedOrders(), before + 1); // applied, answer lost

  const QList<OfflineMutation> rows = outbox();
  ASSERT_EQ(rows.size(), 1);
  // The key the create went out with is the key stored in the outbox row.
  EXPECT_EQ(keysSentTo("POST", kOrders),
            std::set<std::string>{rows[0].idempotencyKey.toStdString()});

  server.clearFaults();
  // The resend reuses that key, so the server keeps one order: the count stays before + 1 and only
  // one distinct key was ever seen.
  await(state->flushQueue());
  EXPECT_EQ(state->pendingCount(), 0);
  EXPECT_EQ(storedOrders(), before + 1);
  EXPECT_EQ(keysSentTo("POST", kOrders).size(), 1u);
}

TEST_F(OrdersCreateTest, CreateIsASuccessEvenWhenTheListRefreshAfterItFails) {
  // A failed refresh after the POST, by a 500 here and by a dropped answer below, must neither
  // turn the sale into a failure nor queue it again.
  server.addFault("GET", kOrders, fake::Fault::answer(500, R"({"message":"list broke"})"));
  const std::size_t before = storedOrders();
  EXPECT_TRUE(await(state->createOrder(sale())));
  EXPECT_FALSE(state->lastError().has_value());
  EXPECT_FALSE(state->lastOfflineRef().has_value());
  EXPECT_EQ(state->pendingCount(), 0);
  EXPECT_EQ(storedOrders(), before + 1);

  server.clearFaults();
  server.addFault("GET", kOrders, fake::Fault::drop());
  EXPECT_TRUE(await(state->createOrder(sale())));
  EXPECT_EQ(state->pendingCount(), 0) << "a made sale was queued again";
  EXPECT_EQ(storedOrders(), before + 2);
}

// Created orders are cached in "order-details" keyed by the id as a string; the server's items
// win, hence 220 rather than the menu's 100.
TEST_F(OrdersCreateTest, CreatedOrderGoesToTheDetailsCacheWithItsItems) {
  AppStateProbe(*state).setPosMenu(hundredMenu());
  EXPECT_TRUE(await(state->createOrder(sale())));
  qint64 id = 0;
  server.withStore([&](Json &store) { id = store["orders"].back()["id"]; });
  ASSERT_GT(id, 0);
  const Json cache =
      await(db->readCache(QStringLiteral("demo-restaurant"), QStringLiteral("order-details")));
  const Json &cached = jsonAt(cache, std::to_string(id));
  ASSERT_TRUE(cached.is_object());
  ASSERT_EQ(cached["items"].size(), 1u);
  EXPECT_EQ(cached["items"][0]["unit_price"], 220.0) << "the server's items, not the local menu's";

  // An answer without items: the items are rebuilt from the POS menu.
  server.tenantRoute("POST", kOrders, [](const fake::RecordedRequest &, Json &) {
    // This route answers with an id but no items, which forces the rebuild from the POS menu:
    // quantity 2 at 100 gives a line total of 200.
    return fake::Reply::json(Json{{"id", 9001}, {"order_number", "ORD-9001"}}, 201);
  });
  EXPECT_TRUE(await(state->createOrder(sale(104, 2))));
  const Json after =
      await(db->readCache(QStringLiteral("demo-restaurant"), QStringLiteral("order-details")));
  const Json &rebuilt = jsonAt(after, "9001");
  ASSERT_TRUE(rebuilt.is_object());
  ASSERT_EQ(rebuilt["items"].size(), 1u);
  EXPECT_EQ(rebuilt["items"][0]["name"], "Chicken Roast");
  EXPECT_EQ(rebuilt["items"][0]["total"], 200.0);
}

// ---------------------------------------------------------------------------- payments

TEST_F(OrdersCreateTest, PaymentsOnAQueuedOrderOfOneHundredArePartialThenPaid) {
  // The menu lets the queued order's total be worked out locally as 100.
  AppStateProbe(*state).setPosMenu(hundredMenu());
  // No answer to the create: the order is queued and the app is offline.
  server.addFault("POST", kOrders, fake::Fault::drop());
  ASSERT_TRUE(await(state->createOrder(sale())));
  ASSERT_EQ(state->queuedOrderMutations()->size(), 1);
  const QString local = state->queuedOrderMutations()->at(0).id;
  ASSERT_FALSE(state->isOnline());

  // 60 of 100 makes it partial; a further 40 below brings paid_amount to 100 and status to paid.
  EXPECT_TRUE(await(state->recordOrderPayment(std::nullopt, local, 60, 1, std::nullopt)));
  QList<QueuedOrder> queued = state->queuedOrders();
  ASSERT_EQ(queued.size(), 1);
  EXPECT_EQ(queued[0].row["total"], 100.0);
  EXPECT_EQ(queued[0].row["paid_amount"], 60.0);
  EXPECT_EQ(queued[0].row["payment_status"], "partial");

  EXPECT_TRUE(await(state->recordOrderPayment(std::nullopt, local, 40, 2, QStringLiteral("rest"))));
  queued = state->queuedOrders();
  EXPECT_EQ(queued[0].row["paid_amount"], 100.0);
  EXPECT_EQ(queued[0].row["payment_status"], "paid");
  // Three pending rows: the queued create plus the two payments.
  EXPECT_EQ(state->pendingCount(), 3);
  // A payment on an order the server has not seen must stay queued, never be posted under a local-
  // path.
  EXPECT_TRUE(
      server.requestsTo("POST", "/api/tenant/orders/local-" + local.toStdString() + "/pay").empty())
      << "a payment on a queued order went online";
  ASSERT_EQ(state->queuedPayments()->size(), 2);
  // Queued payments are addressed by queuedOrderPayPath of the local id, so the flush can point
  // them at the order once it exists.
  EXPECT_EQ(state->queuedPayments()->at(0).path, AppState::queuedOrderPayPath(local));

  // Sent later: the payments follow their order to the server.
  server.clearFaults();
  // The flush sends the create before its payments, and they arrive in the order taken: 60, then
  // 40 with its note.
  await(state->flushQueue());
  EXPECT_EQ(state->pendingCount(), 0);
  Json order;
  server.withStore([&](Json &s) { order = s["orders"].back(); });
  ASSERT_EQ(order["transactions"].size(), 2u);
  EXPECT_EQ(order["transactions"][0]["amount"], 60.0);
  EXPECT_EQ(order["transactions"][1]["amount"], 40.0);
  EXPECT_EQ(order["transactions"][1]["note"], "rest");
}

TEST_F(OrdersCreateTest, OfflinePaymentOnAServerOrderUpdatesTheCachedList) {
  AppStateProbe(*state).setOrders(Json::array(
      {Json{{"id", 6}, {"total", 50}},
       Json{{"id", 7}, {"total", 100}, {"paid_amount", 70}, {"payment_status", "partial"}}}));
  const JsonPtr before = state->orders();
  goOffline();
  EXPECT_TRUE(await(state->recordOrderPayment(7, std::nullopt, 30, 1, QStringLiteral("cash"))));
  // The orders list is replaced by a new pointer rather than edited in place; order 7 goes from 70
  // to 100 of 100, both spellings of each key are written, and order 6 is left as it was.
  ASSERT_NE(state->orders(), before);
  const Json &row = (*state->orders())[1];
  EXPECT_EQ(row["paid_amount"], 100.0);
  EXPECT_EQ(row["paidAmount"], 100.0);
  EXPECT_EQ(row["payment_status"], "paid");
  EXPECT_EQ(row["paymentStatus"], "paid");
  EXPECT_EQ((*state->orders())[0], (*before)[0]);

  const Json cached =
      await(db->readCache(QStringLiteral("demo-restaurant"), QStringLiteral("orders")));
  // The persisted "orders" cache matches the in-memory list, and the outbox row carries the amount
  // as a double.
  EXPECT_EQ(cached, *state->orders());
  const QList<OfflineMutation> rows = outbox();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].path, QStringLiteral("/api/tenant/orders/7/pay"));
  const Json body = mutationPayload(rows[0]);
  EXPECT_EQ(body, (Json{{"amount", 30.0}, {"paymentMethodId", 1}, {"note", "cash"}}));
}

TEST_F(OrdersCreateTest, CachedPaymentArithmetic) {
  struct Case {
    Json row;
    double amount;
    double paid;
    const char *status;
  };
  const Case cases[] = {
      {Json{{"id", 1}, {"total", 100}, {"paid_amount", 70}}, 30, 100, "paid"},
      {Json{{"id", 1}, {"total", "100"}, {"paidAmount", 20}}, 50, 70, "partial"},
      {Json{{"id", 1}, {"total", 80}, {"payment_status", "paid"}}, 5, 85, "paid"},
      {Json{{"id", 1}, {"total", 80}, {"paymentStatus", "unpaid"}}, 33.333, 33.33, "partial"},
      {Json{{"id", 1}, {"total", 10.005}}, 9.996, 10.0, "paid"},
  };
  for (const Case &c : cases) {
    AppStateProbe(*state).setOrders(Json::array({c.row}));
    // Only the row with id 1 is set up, so each case exercises the arithmetic on that one order.
    await(state->applyPaymentToCachedOrders(1, c.amount));
    const Json &row = (*state->orders())[0];
    EXPECT_DOUBLE_EQ(row["paid_amount"].get<double>(), c.paid) << c.row.dump();
    EXPECT_EQ(row["paid_amount"], row["paidAmount"]);
    EXPECT_EQ(row["payment_status"], c.status) << c.row.dump();
    EXPECT_EQ(row["paymentStatus"], c.status);
  }
}

TEST_F(OrdersCreateTest, PaymentWhoseAnswerWasLostIsSentAgainUnderItsFirstKey) {
  ASSERT_TRUE(await(state->createOrder(sale())));
  qint64 id = 0;
  server.withStore([&](Json &s) { id = s["orders"].back()["id"]; });
  const std::string payPath = "/api/tenant/orders/" + std::to_string(id) + "/pay";
  // The {id} pattern makes the fault catch the pay POST for any order: it is applied, then its
  // answer is lost.
  server.addFault("POST", "/api/tenant/orders/{id}/pay", fake::Fault::dropAfterApply());

  EXPECT_TRUE(await(state->recordOrderPayment(id, std::nullopt, 50, 1, std::nullopt)));
  EXPECT_EQ(state->pendingCount(), 1);
  const QList<OfflineMutation> rows = outbox();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(keysSentTo("POST", payPath),
            std::set<std::string>{rows[0].idempotencyKey.toStdString()});

  server.clearFaults();
  await(state->flushQueue());
  EXPECT_EQ(state->pendingCount(), 0);
  // One transaction after the resend shows the server recognised the first key and did not take
  // the payment twice.
  EXPECT_EQ(storedOrder(id)["transactions"].size(), 1u) << "the payment was taken twice";
}

TEST_F(OrdersCreateTest, RefusedPaymentGivesFalseAndQueuesNothing) {
  ASSERT_TRUE(await(state->createOrder(sale())));
  qint64 id = 0;
  server.withStore([&](Json &s) { id = s["orders"].back()["id"]; });
  // An amount of 0 is refused with the server's message and, like a refused create, nothing is
  // queued.
  EXPECT_FALSE(await(state->recordOrderPayment(id, std::nullopt, 0, 1, std::nullopt)));
  ASSERT_TRUE(state->lastError().has_value());
  EXPECT_EQ(*state->lastError(), QStringLiteral("The amount must be greater than 0."));
  EXPECT_EQ(state->pendingCount(), 0);

  // Online payments on a server order succeed without touching the outbox.
  EXPECT_TRUE(await(state->recordOrderPayment(id, std::nullopt, 20, 1, std::nullopt)));
  EXPECT_FALSE(state->lastError().has_value());
  EXPECT_EQ(state->pendingCount(), 0);
  EXPECT_EQ(storedOrder(id)["paid_amount"], 20.0);
}

} // namespace
} // namespace kordal
