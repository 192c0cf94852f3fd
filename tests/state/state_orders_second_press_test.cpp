// Sales and payments under answers that prove nothing or fail after the server applied them:
// a sale is never lost to a page that is not the API's, and pressing again never charges twice.
#include "state_test_fixture.h"
#include "support/wait_assert.h"

#include <set>

namespace kordal {
namespace {

const std::string kPressOrders = "/api/tenant/orders";

Json pressSale(int quantity = 1) {
  return Json{{"orderType", "takeaway"},
              {"items", Json::array({Json{{"menuItemId", 104},
                                          {"menuVariationId", nullptr},
                                          {"addons", Json::array()},
                                          {"quantity", quantity},
                                          {"notes", nullptr}}})},
              {"paymentStatus", "unpaid"}};
}

class OrdersSecondPressTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    signIn(fake::kAdminEmail);
    startSync();
    server.clearRequests();
  }

  Json storedOrders() {
    Json orders;
    server.withStore([&](Json &store) { orders = store["orders"]; });
    return orders;
  }

  std::set<std::string> keysSentTo(const std::string &path) {
    std::set<std::string> keys;
    for (const auto &r : server.requestsTo("POST", path))
      keys.insert(r.header("x-idempotency-key"));
    return keys;
  }
};

struct UnprovenAnswer {
  const char *name;
  int status;
  const char *contentType;
  const char *body;
  bool applied;
};

// Online, an answer without the new order's id queues the sale under its key and announces it
// as saved offline; the queue later makes exactly one order.
TEST_F(OrdersSecondPressTest, SaleAnsweredWithoutItsIdIsQueuedAndMadeOnce) {
  const UnprovenAnswer cases[] = {
      {"portal page", 200, "text/html", "<html><body><h1>Sign in to the Wi-Fi</h1></body></html>",
       false},
      {"cut-off json", 201, "application/json", R"({"id": 51, "order_num)", true},
      {"no content", 204, "", "", true},
      {"id is true", 201, "application/json", R"({"id": true})", true},
      {"id out of range", 201, "application/json", R"({"id": 99999999999999999999999})", true},
  };
  for (const UnprovenAnswer &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearFaults();
    server.clearRequests();
    const std::size_t before = storedOrders().size();
    server.addFault("POST", kPressOrders,
                    c.applied ? fake::Fault::answerAfterApply(c.status, c.body, c.contentType, 1)
                              : fake::Fault::answerAs(c.status, c.body, c.contentType, 1));

    EXPECT_TRUE(await(state->createOrder(pressSale())));

    ASSERT_TRUE(state->lastOfflineRef().has_value()) << "the sale was not announced as queued";
    EXPECT_FALSE(state->lastCreatedOrder());
    // The queued row may already be on its way in a background run on a busy machine; while
    // it waits, it holds the key the first attempt was sent with.
    const QList<OfflineMutation> rows = await(db->dueMutations(QStringLiteral("demo-restaurant")));
    ASSERT_LE(rows.size(), 1);
    const std::set<std::string> firstKeys = keysSentTo(kPressOrders);
    ASSERT_EQ(firstKeys.size(), 1u);
    if (!rows.isEmpty())
      EXPECT_EQ(firstKeys, std::set<std::string>{rows[0].idempotencyKey.toStdString()});

    await(state->flushQueue());
    EXPECT_TRUE(waitForEqual([&] { return state->pendingCount(); }, 0));
    EXPECT_EQ(storedOrders().size(), before + 1);
    EXPECT_EQ(keysSentTo(kPressOrders), firstKeys) << "the queue sent the sale under a new key";
  }
}

// A 5xx after the server made the order, then a second press: the same key, so one order; the
// same for a payment taken after a 502 page.
TEST_F(OrdersSecondPressTest, SecondPressAfterAnAppliedServerErrorMakesOneOrderAndOnePayment) {
  const std::size_t before = storedOrders().size();
  server.addFault("POST", kPressOrders,
                  fake::Fault::answerAfterApply(500, R"({"message":"Server Error"})", {}, 1));
  EXPECT_FALSE(await(state->createOrder(pressSale())));
  EXPECT_EQ(state->lastError(), QStringLiteral("Server Error"));
  EXPECT_EQ(storedOrders().size(), before + 1); // made, though the answer said otherwise

  EXPECT_TRUE(await(state->createOrder(pressSale())));
  EXPECT_FALSE(state->lastOfflineRef());
  EXPECT_EQ(state->pendingCount(), 0);
  EXPECT_EQ(storedOrders().size(), before + 1) << "the second press made a second order";
  EXPECT_EQ(keysSentTo(kPressOrders).size(), 1u);
  ASSERT_TRUE(state->lastCreatedOrder());
  const qint64 id = jsonInt(jsonAt(*state->lastCreatedOrder(), "id"));
  EXPECT_EQ(id, storedOrders().back().value("id", 0LL));

  const std::string payPath = "/api/tenant/orders/" + std::to_string(id) + "/pay";
  server.addFault(
      "POST", "/api/tenant/orders/{id}/pay",
      fake::Fault::answerAfterApply(502, "<html><h1>502 Bad Gateway</h1></html>", "text/html", 1));
  EXPECT_FALSE(await(state->recordOrderPayment(id, std::nullopt, 50, 1, std::nullopt)));
  EXPECT_EQ(state->lastError(), QStringLiteral("502 Bad Gateway"));
  EXPECT_TRUE(await(state->recordOrderPayment(id, std::nullopt, 50, 1, std::nullopt)));
  EXPECT_EQ(state->pendingCount(), 0);
  EXPECT_EQ(keysSentTo(payPath).size(), 1u);
  const Json order = storedOrders().back();
  EXPECT_EQ(order.value("transactions", Json::array()).size(), 1u) << "the payment was taken twice";
  EXPECT_EQ(order.value("paid_amount", Json()), 50.0);
}

// A key belongs to one sale or payment: a changed cart, amount or method is a new one, and a
// sale that went through frees its key for the next sale of the same cart.
TEST_F(OrdersSecondPressTest, ChangedOrFinishedSaleGetsANewKey) {
  const std::size_t before = storedOrders().size();
  server.addFault("POST", kPressOrders, fake::Fault::answer(503, R"({"message":"Busy"})", 1));
  EXPECT_FALSE(await(state->createOrder(pressSale(1))));
  EXPECT_TRUE(await(state->createOrder(pressSale(2)))); // the cashier changed the cart
  EXPECT_TRUE(await(state->createOrder(pressSale(2)))); // the next customer buys the same
  const auto posts = server.requestsTo("POST", kPressOrders);
  ASSERT_EQ(posts.size(), 3u);
  EXPECT_NE(posts[0].header("x-idempotency-key"), posts[1].header("x-idempotency-key"));
  EXPECT_NE(posts[1].header("x-idempotency-key"), posts[2].header("x-idempotency-key"));
  EXPECT_EQ(storedOrders().size(), before + 2);

  const qint64 id = storedOrders().back().value("id", 0LL);
  const std::string payPath = "/api/tenant/orders/" + std::to_string(id) + "/pay";
  server.addFault("POST", "/api/tenant/orders/{id}/pay",
                  fake::Fault::answer(500, R"({"message":"Try again"})", 3));
  EXPECT_FALSE(await(state->recordOrderPayment(id, std::nullopt, 50, 1, std::nullopt)));
  EXPECT_FALSE(await(state->recordOrderPayment(id, std::nullopt, 50, 1, QStringLiteral("note"))));
  EXPECT_FALSE(await(state->recordOrderPayment(id, std::nullopt, 40, 1, std::nullopt)));
  EXPECT_TRUE(await(state->recordOrderPayment(id, std::nullopt, 40, 2, std::nullopt)));
  const auto pays = server.requestsTo("POST", payPath);
  ASSERT_EQ(pays.size(), 4u);
  EXPECT_EQ(pays[0].header("x-idempotency-key"), pays[1].header("x-idempotency-key"))
      << "a note is not another payment";
  EXPECT_NE(pays[1].header("x-idempotency-key"), pays[2].header("x-idempotency-key"));
  EXPECT_NE(pays[2].header("x-idempotency-key"), pays[3].header("x-idempotency-key"));
}

// Queuing a sale adds it to the outbox state without reading the whole outbox back, and the
// state still matches what a full reload reads.
TEST_F(OrdersSecondPressTest, QueuedSaleUpdatesTheOutboxStateInPlace) {
  goOffline();
  ASSERT_TRUE(await(state->createOrder(pressSale())));
  const QString local = state->queuedOrderMutations()->at(0).id;
  ASSERT_TRUE(await(state->recordOrderPayment(std::nullopt, local, 30, 1, std::nullopt)));
  ASSERT_TRUE(await(state->createOrder(pressSale(3))));

  const int pending = state->pendingCount();
  const QList<OfflineMutation> creates = *state->queuedOrderMutations();
  const QList<OfflineMutation> payments = *state->queuedPayments();
  EXPECT_EQ(pending, 3);
  ASSERT_EQ(creates.size(), 2);
  ASSERT_EQ(payments.size(), 1);

  const auto createsBefore = state->queuedOrderMutations();
  const auto paymentsBefore = state->queuedPayments();
  await(state->reloadOutboxState());
  EXPECT_EQ(state->pendingCount(), pending);
  EXPECT_EQ(state->queuedOrderMutations(), createsBefore) << "the lists differ from the outbox";
  EXPECT_EQ(state->queuedPayments(), paymentsBefore);
}

} // namespace
} // namespace kordal
