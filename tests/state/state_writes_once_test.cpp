// Writes whose answer is lost after the server applied them: Qt sends such a request again on
// its own, and the key each write carries keeps it to one change with the first answer.
#include "state_test_fixture.h"

#include <set>

namespace kordal {
namespace {

class WritesOnceTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    signIn(fake::kAdminEmail);
  }

  std::set<std::string> keysSentTo(const std::string &method, const std::string &path) const {
    std::set<std::string> keys;
    for (const auto &r : server.requestsTo(method, path))
      keys.insert(r.header("x-idempotency-key"));
    return keys;
  }
};

// A route that counts how often it was applied and answers with the count.
fake::FakeApi::Handler countingRoute(std::string name) {
  return [name](const fake::RecordedRequest &, Json &store) {
    if (!store["applied"].is_object()) store["applied"] = Json::object();
    const int applied = store["applied"].value(name, 0) + 1;
    store["applied"][name] = applied;
    return fake::Reply::json(Json{{"applied", applied}});
  };
}

TEST_F(WritesOnceTest, AWriteWhoseAnswerIsLostIsAppliedOnceAndAnswersFirst) {
  struct Case {
    const char *method;
    const char *path;
  };
  const Case cases[] = {
      {"POST", "/api/tenant/expenses"},
      {"PUT", "/api/tenant/expenses/7"},
      {"PATCH", "/api/tenant/expenses/8"},
      {"DELETE", "/api/tenant/expenses/9"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.path);
    server.route(c.method, c.path, countingRoute(c.path));
    server.addFault(c.method, c.path, fake::Fault::dropAfterApply(1));
    server.clearRequests();
    const Json answer = await(state->sendMutation(QString::fromUtf8(c.path), Json::object(),
                                                  QString::fromUtf8(c.method), OperationKey()));
    EXPECT_EQ(answer, (Json{{"applied", 1}}));
    EXPECT_EQ(server.storeCopy()["applied"][c.path], 1);
    // The answer was lost once, so the request went out twice, both times under one key.
    EXPECT_EQ(server.requestsTo(c.method, c.path).size(), 2u);
    const auto keys = keysSentTo(c.method, c.path);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_FALSE(keys.begin()->empty());
  }
}

TEST_F(WritesOnceTest, EachOperationHasAKeyOfItsOwn) {
  const char *path = "/api/tenant/expenses";
  server.route("POST", path, countingRoute(path));
  await(state->sendMutation(QString::fromUtf8(path), Json::object(), QStringLiteral("POST"),
                            OperationKey()));
  await(state->sendMutation(QString::fromUtf8(path), Json::object(), QStringLiteral("POST"),
                            OperationKey()));
  EXPECT_EQ(server.storeCopy()["applied"][path], 2);
  EXPECT_EQ(keysSentTo("POST", path).size(), 2u);

  // A caller that sends the same change again passes the key of its first attempt.
  const OperationKey key;
  const Json first = await(
      state->sendMutation(QString::fromUtf8(path), Json::object(), QStringLiteral("POST"), key));
  const Json again = await(
      state->sendMutation(QString::fromUtf8(path), Json::object(), QStringLiteral("POST"), key));
  EXPECT_EQ(first, (Json{{"applied", 3}}));
  EXPECT_EQ(again, first);
  EXPECT_EQ(server.storeCopy()["applied"][path], 3);
}

TEST_F(WritesOnceTest, AMarkPaidWhoseAnswerIsLostIsPaidOnce) {
  const char *path = "/api/tenant/orders/1004/mark-paid";
  server.addFault("POST", "/api/tenant/orders/{id}/mark-paid", fake::Fault::dropAfterApply(1));
  const Json answer = await(state->sendMutation(
      QString::fromUtf8(path), Json{{"paymentMethodId", 1}, {"paymentNotes", nullptr}},
      QStringLiteral("POST"), OperationKey()));
  // Not "Order is already paid.": the resend got the first answer.
  EXPECT_EQ(answer.value("payment_status", ""), "paid");
  const Json store = server.storeCopy();
  Json stored = Json::object();
  for (const Json &order : store["orders"])
    if (order.is_object() && jsonInt(order["id"]) == 1004) stored = order;
  EXPECT_EQ(stored.value("payment_status", ""), "paid");
  EXPECT_EQ(stored["transactions"].size(), 1u);
  EXPECT_EQ(keysSentTo("POST", path).size(), 1u);
}

TEST_F(WritesOnceTest, AQueuedNotificationReadKeepsTheKeyOfItsFirstAttempt) {
  startSync();
  server.withStore([](Json &store) {
    store["notifications"] =
        Json::array({Json{{"id", 41}, {"title", "New order"}, {"isRead", false}}});
  });
  const std::string path = AppState::notificationReadPath(41).toStdString();
  // Applied at the server, but no answer ever comes back.
  server.addFault("POST", path, fake::Fault::dropAfterApply());
  await(state->markNotificationRead(41));
  const auto firstKeys = keysSentTo("POST", path);
  ASSERT_EQ(firstKeys.size(), 1u);

  const QList<OfflineMutation> rows = await(db->dueMutations(state->tenantKey()));
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].path.toStdString(), path);
  EXPECT_EQ(rows[0].idempotencyKey.toStdString(), *firstKeys.begin());

  server.clearFaults();
  await(state->flushQueue());
  EXPECT_EQ(state->pendingCount(), 0);
  EXPECT_EQ(keysSentTo("POST", path), firstKeys);
}

} // namespace
} // namespace kordal
