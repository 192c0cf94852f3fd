/*
 * Drives SyncEngine end to end against a FakeApi HTTP server. Rows are queued in a LocalDatabase
 * outbox and faults are injected on the fake's routes. Each test then checks the flush report,
 * every row's state, attempt count, retry time and last error, and the requests the fake recorded.
 * The fixture pins Clock to _now so retry times can be checked exactly and moved forward by hand,
 * signs in the fake's admin, and records every onSyncChanged, onFlushed and onKeepOrder call. Most
 * tests call startEngine first so the start's own run is out of the way, then flush by hand. The
 * timer stays at an hour unless a test shortens it.
 */
#include "data/sync_engine.h"

#include "core/clock.h"
#include "data/api_client.h"
#include "data/local_database.h"
#include "data/preferences.h"
#include "data/session_store.h"
#include "platform/connectivity.h"
#include "platform/secure_store.h"
#include "support/fake_api/fake_api.h"
#include "support/fake_api/fake_api_internal.h"
#include "support/task_wait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <memory>
#include <vector>

using namespace kordal;
using kordal::fake::FakeApi;
using kordal::fake::Fault;
using kordal::fake::RecordedRequest;
using kordal::fake::Reply;
using kordal::testing::runSync;

namespace {

// requestsTo with this path matches order creation only and not /orders/<id>/pay, as the single
// POST counted after a sent payment shows.
const QString ordersPath = QStringLiteral("/api/tenant/orders");

// The default branch 1 goes into the body. Passing nullopt leaves branchId out, so the session's
// branch is used, as QueuedOrderIsSentWithTheBranchItWasSoldOn checks.
Json orderBody(std::optional<int> branchId = 1) {
  Json body = {{"orderType", "takeaway"},
               {"items", Json::array({{{"menuItemId", 101}, {"quantity", 1}}})}};
  if (branchId) body["branchId"] = *branchId;
  return body;
}

Json paymentBody(double amount = 100) {
  return {{"amount", amount}, {"paymentMethodId", nullptr}, {"note", nullptr}};
}

// A payment path that names a queued row by its outbox id. The engine must swap local-<id> for the
// server's order id before it sends the payment.
QString localPayPath(const QString &outboxId) {
  return QStringLiteral("/api/tenant/orders/local-") + outboxId + QStringLiteral("/pay");
}

// Runs one statement on the database file through a second connection.
void execOnFile(const QString &path, const QString &sql) {
  // The file is opened read-write without create, so it must already exist. An ASSERT here returns
  // only from this helper, not from the test, and sqlite3_free accepts the null that success
  // leaves in error.
  sqlite3 *db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
  char *error = nullptr;
  const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close_v2(db);
}

// The orders of the fake's store.
std::size_t storedOrderCount(const FakeApi &api) {
  // A store without an orders member counts as zero orders.
  const Json store = api.storeCopy();
  return store.value("orders", Json::array()).size();
}

// The co_return makes this a coroutine, so the throw is held in the task and comes out only when
// the engine awaits it, which is the case the engine has to survive.
QCoro::Task<> keepOrderThatFails(QString) {
  throw std::runtime_error("order details cache unavailable");
  co_return;
}

} // namespace

class SyncEngineTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(_dir.isValid());
    ASSERT_TRUE(_api.start());
    _now = QDateTime(QDate(2026, 3, 1), QTime(12, 0, 0));
    // Clock reads _now through this, so changing _now later moves the engine's idea of time, as
    // enqueue and the retry tests do.
    Clock::setOverride([this] { return _now; });

    _preferences = std::make_unique<Preferences>(_dir.filePath(QStringLiteral("preferences.ini")));
    _sessions = std::make_unique<SessionStore>(_secure, *_preferences);
    _client = std::make_unique<ApiClient>(*_sessions, _api.origin());
    _database = std::make_unique<LocalDatabase>(_dir.path());
    _engine = std::make_unique<SyncEngine>(*_database, *_client, _connectivity, *_sessions);
    // An hour-long interval keeps the timer from starting runs during a test unless the test
    // shortens it.
    _engine->setInterval(std::chrono::hours(1));

    // The signed-in session supplies the tenant that every queued row and engine start in these
    // tests uses.
    signIn(fake::kAdminEmail);
    _tenant = *_sessions->current()->tenantId;

    _engine->onSyncChanged = [this] {
      ++_syncChanges;
      _seen.push_back({_engine->online(), _engine->flushing()});
    };
    _engine->onFlushed = [this](SyncReport report) { _flushed.push_back(report); };
    // Records each row the engine hands over after a confirmed order create, together with the
    // server's answer, before returning a task that fails.
    _engine->onKeepOrder = [this](const OfflineMutation &row, const Json &answer) {
      _kept.push_back({row.id, answer});
      return keepOrderThatFails(row.id); // failures of the callback are ignored
    };
  }

  void TearDown() override {
    // stop comes first so no new run starts. Clearing faults then lets a delayed or dropped
    // request in flight end, and the wait lets the run finish. The clock override is removed last
    // because a finishing run may still read it.
    runSync(_engine->stop());
    _api.clearFaults();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !_engine->flushing(); }, 10000));
    QTest::qWait(20); // lets a probe in flight end
    Clock::setOverride({});
  }

  void signIn(const char *email, const std::string &tenant = {}) {
    const Json answer = _api.sessionFor(email, tenant);
    ASSERT_TRUE(answer.is_object());
    runSync(_sessions->save(AuthSession::fromJson(answer)));
  }

  // Starts the engine with an empty outbox and lets its first run end.
  void startEngine() {
    // The counters are reset after this first run, so assertions count only what the test itself
    // causes.
    runSync(_engine->start(_tenant));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !_engine->flushing(); }, 10000));
    _syncChanges = 0;
    _flushed.clear();
  }

  // Rows are one second apart so their order is the order of these calls.
  OfflineMutation enqueue(const Json &body, const QString &path = ordersPath) {
    _now = _now.addSecs(1);
    return runSync(_database->enqueue(body, path, _tenant));
  }

  std::optional<OfflineMutation> row(const QString &id) {
    return runSync(_database->mutationById(id));
  }

  SyncReport flush() { return runSync(_engine->flush()); }

  void addFault(const std::string &method, const std::string &pattern, Fault fault) {
    _api.addFault(method, pattern, std::move(fault));
  }

  // times = 1 makes the fault apply to one request only, so a second row on the same route is
  // answered normally. The message ends up in lastError as "<code>: <message>".
  static Fault status(int code, const std::string &message) {
    Fault f;
    f.kind = Fault::Kind::Status;
    f.status = code;
    f.body = Json{{"message", message}}.dump();
    f.times = 1;
    return f;
  }

  // The outbox file that execOnFile edits behind the engine's own connection.
  QString databaseFile() const { return QDir(_dir.path()).filePath(LocalDatabase::fileName); }

  QTemporaryDir _dir;
  FakeApi _api;
  QDateTime _now;
  MemorySecureStore _secure;
  std::unique_ptr<Preferences> _preferences;
  std::unique_ptr<SessionStore> _sessions;
  std::unique_ptr<ApiClient> _client;
  std::unique_ptr<LocalDatabase> _database;
  FakeConnectivity _connectivity{true};
  std::unique_ptr<SyncEngine> _engine;
  QString _tenant;

  // startEngine zeroes _syncChanges and _flushed, while _seen keeps every notice since SetUp.
  int _syncChanges = 0;
  std::vector<std::pair<bool, bool>> _seen; // online and flushing at each onSyncChanged
  std::vector<SyncReport> _flushed;
  std::vector<std::pair<QString, Json>> _kept;
};

// ---- answers: retried or failed for good

struct StatusCase {
  int status;
  bool permanent;
};

class SyncStatusTest : public SyncEngineTest, public ::testing::WithParamInterface<StatusCase> {};

// The first row's answer is the fault's status. 408, 409, 425, 429 and the 5xx codes keep it
// pending with a next try, while the other 4xx codes fail it for good and count in report.failed.
TEST_P(SyncStatusTest, AnswerDecidesBetweenRetryAndFailure) {
  const StatusCase c = GetParam();
  startEngine();
  const OfflineMutation order = enqueue(orderBody());
  const OfflineMutation second = enqueue(orderBody());
  addFault("POST", "/api/tenant/orders", status(c.status, "Refused here"));

  const SyncReport report = flush();

  const std::optional<OfflineMutation> after = row(order.id);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->attemptCount, 1);
  EXPECT_EQ(after->lastError, QString::number(c.status) + QStringLiteral(": Refused here"));
  if (c.permanent) {
    EXPECT_EQ(after->state, OutboxState::failed);
    EXPECT_FALSE(after->nextAttemptAt);
    EXPECT_EQ(report.failed, 1);
  } else {
    EXPECT_EQ(after->state, OutboxState::pending);
    ASSERT_TRUE(after->nextAttemptAt);
    // After one attempt the next try is 5 seconds after _now. Later tests move _now by 10 s to
    // make such a row due again.
    EXPECT_EQ(*after->nextAttemptAt, _now.addSecs(5));
    EXPECT_EQ(report.failed, 0);
  }
  // Neither kind stops the run: the next row is sent.
  EXPECT_EQ(report.sent, 1);
  EXPECT_FALSE(row(second.id));
  EXPECT_TRUE(_engine->online());
}

INSTANTIATE_TEST_SUITE_P(Statuses, SyncStatusTest,
                         ::testing::Values(StatusCase{409, false}, StatusCase{408, false},
                                           StatusCase{425, false}, StatusCase{429, false},
                                           StatusCase{500, false}, StatusCase{503, false},
                                           StatusCase{400, true}, StatusCase{402, true},
                                           StatusCase{404, true}, StatusCase{422, true}),
                         [](const auto &info) { return std::to_string(info.param.status); });

// ---- the run

TEST_F(SyncEngineTest, NetworkFailureOnSecondOfFiveRowsEndsTheRunOffline) {
  startEngine();
  std::vector<OfflineMutation> rows;
  rows.push_back(enqueue(orderBody()));
  rows.push_back(enqueue(paymentBody(), QStringLiteral("/api/tenant/orders/1/pay")));
  for (int i = 0; i < 3; ++i) rows.push_back(enqueue(orderBody()));
  // The first order goes through and the payment's request is dropped without an answer. The
  // engine ends the run there, so the three later orders are never tried, keep attempt count 0 and
  // add no POST.
  addFault("POST", "/api/tenant/orders/{id}/pay", Fault::drop(-1));

  const SyncReport report = flush();

  EXPECT_EQ(report.sent, 1);
  EXPECT_EQ(report.failed, 0);
  EXPECT_FALSE(_engine->online());
  EXPECT_FALSE(_engine->flushing());
  EXPECT_FALSE(row(rows[0].id));
  const std::optional<OfflineMutation> second = row(rows[1].id);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->state, OutboxState::pending);
  EXPECT_EQ(second->attemptCount, 1);
  EXPECT_TRUE(second->nextAttemptAt);
  for (int i = 2; i < 5; ++i) {
    const std::optional<OfflineMutation> untouched = row(rows[i].id);
    ASSERT_TRUE(untouched);
    EXPECT_EQ(untouched->state, OutboxState::pending);
    EXPECT_EQ(untouched->attemptCount, 0);
    EXPECT_FALSE(untouched->nextAttemptAt);
  }
  EXPECT_EQ(_api.requestsTo("POST", "/api/tenant/orders").size(), 1u);
  // onFlushed still reports the partial run, once, with the one row that was sent.
  ASSERT_EQ(_flushed.size(), 1u);
  EXPECT_EQ(_flushed[0].sent, 1);
  EXPECT_EQ(_flushed[0].failed, 0);
  EXPECT_EQ(_syncChanges, 2); // run started, run ended
}

TEST_F(SyncEngineTest, SentOrderCarriesItsKeyAndIsRememberedWithItsServerId) {
  startEngine();
  const OfflineMutation order = enqueue(orderBody());

  const SyncReport report = flush();

  EXPECT_EQ(report.sent, 1);
  const std::vector<RecordedRequest> sent = _api.requestsTo("POST", "/api/tenant/orders");
  ASSERT_EQ(sent.size(), 1u);
  // The key the row got when it was queued is sent as x-idempotency-key, and the body goes out
  // unchanged.
  EXPECT_EQ(sent[0].header("x-idempotency-key"), order.idempotencyKey.toStdString());
  EXPECT_EQ(sent[0].json(), orderBody());
  // After success, the row's local id is mapped to the server's order id for this tenant, which
  // later payment rewrites read.
  const std::optional<qint64> remembered = runSync(_database->serverOrderIdFor(_tenant, order.id));
  ASSERT_TRUE(remembered);
  EXPECT_GT(*remembered, 0);
  // onKeepOrder got the row and the answer; its failure did not keep the row.
  ASSERT_EQ(_kept.size(), 1u);
  EXPECT_EQ(_kept[0].first, order.id);
  EXPECT_EQ(jsonInt(jsonAt(_kept[0].second, "id")), *remembered);
  EXPECT_FALSE(row(order.id));
  ASSERT_EQ(_flushed.size(), 1u);
}

TEST_F(SyncEngineTest, PaymentOnQueuedOrderWaitsThenGoesToTheServerIdInTheSameRun) {
  startEngine();
  const OfflineMutation order = enqueue(orderBody());
  const OfflineMutation payment = enqueue(paymentBody(120), localPayPath(order.id));

  // The order is put off; its payment must wait without a try of its own.
  addFault("POST", "/api/tenant/orders", status(503, "Busy"));
  // The 503 puts the order off by 5 s. The payment behind it gets no attempt, no error and no
  // request, and since nothing was sent, onFlushed is not called.
  SyncReport report = flush();
  EXPECT_EQ(report.sent, 0);
  EXPECT_EQ(report.failed, 0);
  std::optional<OfflineMutation> waiting = row(payment.id);
  ASSERT_TRUE(waiting);
  EXPECT_EQ(waiting->state, OutboxState::pending);
  EXPECT_EQ(waiting->attemptCount, 0);
  EXPECT_FALSE(waiting->lastError);
  EXPECT_TRUE(_api.requestsTo("POST", "/api/tenant/orders/local-" + order.id.toStdString() + "/pay")
                  .empty());
  EXPECT_TRUE(_flushed.empty());

  // Both are due again: the order goes first, the payment right after to the server's id.
  _now = _now.addSecs(10);
  // With _now 10 s later both rows are due. The order's success stores its server id, and in the
  // same run the payment is sent to /orders/<server id>/pay with its own key.
  report = flush();
  EXPECT_EQ(report.sent, 2);
  EXPECT_EQ(report.failed, 0);
  const std::optional<qint64> serverId = runSync(_database->serverOrderIdFor(_tenant, order.id));
  ASSERT_TRUE(serverId);
  const std::string payPath = "/api/tenant/orders/" + std::to_string(*serverId) + "/pay";
  const std::vector<RecordedRequest> pays = _api.requestsTo("POST", payPath);
  ASSERT_EQ(pays.size(), 1u);
  EXPECT_EQ(pays[0].json(), paymentBody(120));
  EXPECT_EQ(pays[0].header("x-idempotency-key"), payment.idempotencyKey.toStdString());
  EXPECT_FALSE(row(order.id));
  EXPECT_FALSE(row(payment.id));
  // The fake recorded the payment on the order.
  const Json store = _api.storeCopy();
  bool found = false;
  // The fake's store shows whether the payment landed on the right order: paid_amount 120 on the
  // order with the remembered id.
  for (const Json &o : store["orders"]) {
    if (o.value("id", 0LL) == *serverId) {
      found = true;
      EXPECT_DOUBLE_EQ(o.value("paid_amount", 0.0), 120.0);
    }
  }
  EXPECT_TRUE(found);
}

TEST_F(SyncEngineTest, PaymentWhoseOrderLeftWithoutServerIdFailsForGood) {
  startEngine();
  // This local id has no queued row and no remembered server id, so the payment can never be
  // routed. It fails at once, and no request leaves.
  const OfflineMutation payment =
      enqueue(paymentBody(), localPayPath(QStringLiteral("1f6e2b1c-0000-4000-8000-000000000000")));

  const SyncReport report = flush();

  EXPECT_EQ(report.sent, 0);
  EXPECT_EQ(report.failed, 1);
  const std::optional<OfflineMutation> after = row(payment.id);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->state, OutboxState::failed);
  EXPECT_EQ(after->lastError,
            QStringLiteral("The order this payment belongs to could not be synced."));
  EXPECT_TRUE(_api.requests().empty());
  EXPECT_TRUE(_flushed.empty()); // nothing was sent
}

TEST_F(SyncEngineTest, RewriteReplacesEveryLocalReferenceAndKeepsOtherPaths) {
  const OfflineMutation order = enqueue(orderBody());
  // Maps the order's local id to 1042 directly, so the rewrite can be checked without starting the
  // engine or sending anything.
  runSync(_database->rememberServerOrderId(_tenant, order.id, 1042));
  OfflineMutation payment = enqueue(paymentBody(), localPayPath(order.id));

  EXPECT_EQ(runSync(_engine->rewriteLocalOrderPath(_tenant, payment)),
            std::optional<QString>(QStringLiteral("/api/tenant/orders/1042/pay")));
  // Every occurrence of /orders/local-<id> is replaced, including one in the query, giving
  // /orders/1042/pay?again=/orders/1042. A path with no local reference comes back unchanged.
  payment.path = QStringLiteral("/api/tenant/orders/local-") + order.id +
                 QStringLiteral("/pay?again=/orders/local-") + order.id;
  EXPECT_EQ(
      runSync(_engine->rewriteLocalOrderPath(_tenant, payment)),
      std::optional<QString>(QStringLiteral("/api/tenant/orders/1042/pay?again=/orders/1042")));
  payment.path = QStringLiteral("/api/tenant/notifications/5/read");
  EXPECT_EQ(runSync(_engine->rewriteLocalOrderPath(_tenant, payment)),
            std::optional<QString>(payment.path));
  // Another tenant's map is not used.
  payment.path = localPayPath(order.id);
  // Without a mapping the result is nullopt rather than the untouched path.
  EXPECT_EQ(runSync(_engine->rewriteLocalOrderPath(QStringLiteral("padma-grill"), payment)),
            std::nullopt);
}

TEST_F(SyncEngineTest, StoppedEngineSendsNothingAndCallsNoCallback) {
  const OfflineMutation order = enqueue(orderBody());

  SyncReport report = flush(); // never started
  EXPECT_EQ(report.sent, 0);
  EXPECT_EQ(report.failed, 0);

  runSync(_engine->start(_tenant));
  ASSERT_TRUE(QTest::qWaitFor([this] { return !_engine->flushing(); }, 10000));
  // After stop, a flush with a row queued sends nothing and fires neither callback.
  runSync(_engine->stop());
  EXPECT_FALSE(_engine->tenantId());
  EXPECT_TRUE(_engine->online()); // kept across stop
  const OfflineMutation later = enqueue(orderBody());
  _syncChanges = 0;
  _flushed.clear();

  report = flush();
  EXPECT_EQ(report.sent, 0);
  EXPECT_EQ(report.failed, 0);
  EXPECT_EQ(_syncChanges, 0);
  EXPECT_TRUE(_flushed.empty());
  EXPECT_TRUE(row(later.id));
  // The start's own run had sent the first row.
  EXPECT_FALSE(row(order.id));
  EXPECT_EQ(_api.requestsTo("POST", "/api/tenant/orders").size(), 1u);
}

// ---- answers that confirm nothing

struct BadAnswerCase {
  const char *name;
  int status;
  const char *contentType;
  std::string body;
  bool applied; // the server made the order before the answer went wrong
};

// Gives each instantiation the case's name, so a failure shows which bad answer caused it.
std::string badAnswerName(const ::testing::TestParamInfo<BadAnswerCase> &info) {
  return info.param.name;
}

class SyncBadAnswerTest : public SyncEngineTest,
                          public ::testing::WithParamInterface<BadAnswerCase> {};

// The order stays queued under its key and its payment waits; once the server answers properly
// both go out, and the server holds one order with one payment.
TEST_P(SyncBadAnswerTest, OrderCreateStaysPendingAndItsPaymentWaits) {
  // In every case the answer gives no usable id for the new order, so the row must stay queued
  // under the same key. When applied is set, the fake has already made the order, and the later
  // retry must not make a second one.
  const BadAnswerCase c = GetParam();
  startEngine();
  const std::size_t before = storedOrderCount(_api);
  const OfflineMutation order = enqueue(orderBody());
  const OfflineMutation payment = enqueue(paymentBody(40), localPayPath(order.id));
  addFault("POST", "/api/tenant/orders",
           c.applied ? Fault::answerAfterApply(c.status, c.body, c.contentType)
                     : Fault::answerAs(c.status, c.body, c.contentType));

  SyncReport report = flush();

  EXPECT_EQ(report.sent, 0);
  EXPECT_EQ(report.failed, 0);
  const std::optional<OfflineMutation> queued = row(order.id);
  ASSERT_TRUE(queued) << "the sale left the outbox";
  EXPECT_EQ(queued->state, OutboxState::pending);
  EXPECT_EQ(queued->idempotencyKey, order.idempotencyKey);
  ASSERT_TRUE(queued->lastError);
  // lastError starts with the status, and its length stays within 280 characters however long the
  // answer's body is.
  EXPECT_TRUE(queued->lastError->startsWith(
      QStringLiteral("The answer did not carry the new order's id (status ") +
      QString::number(c.status) + QLatin1Char(')')))
      << queued->lastError->toStdString();
  EXPECT_LE(queued->lastError->size(), 280);
  EXPECT_FALSE(runSync(_database->serverOrderIdFor(_tenant, order.id)));
  EXPECT_TRUE(_kept.empty());
  const std::optional<OfflineMutation> waiting = row(payment.id);
  ASSERT_TRUE(waiting);
  EXPECT_EQ(waiting->state, OutboxState::pending);
  EXPECT_EQ(waiting->attemptCount, 0);
  // Only one request goes out: the payment waits on its order and is never sent to a local path.
  EXPECT_EQ(_api.requests().size(), 1u) << "the payment went out";
  EXPECT_EQ(storedOrderCount(_api), before + (c.applied ? 1 : 0));
  EXPECT_TRUE(_engine->online());

  // Once the faults clear and _now moves past the 5 s delay, both rows go out. Even in the applied
  // cases the fake ends with only one new order for this key.
  _api.clearFaults();
  _now = _now.addSecs(10);
  report = flush();

  EXPECT_EQ(report.sent, 2);
  EXPECT_FALSE(row(order.id));
  EXPECT_FALSE(row(payment.id));
  EXPECT_EQ(storedOrderCount(_api), before + 1);
  // The last order in the fake's store is the one made for this row, whichever of the two requests
  // made it.
  const Json made = _api.storeCopy()["orders"].back();
  EXPECT_EQ(runSync(_database->serverOrderIdFor(_tenant, order.id)), made.value("id", 0LL));
  EXPECT_EQ(made.value("transactions", Json::array()).size(), 1u);
  EXPECT_DOUBLE_EQ(made.value("paid_amount", 0.0), 40.0);
  for (const RecordedRequest &r : _api.requestsTo("POST", "/api/tenant/orders"))
    EXPECT_EQ(r.header("x-idempotency-key"), order.idempotencyKey.toStdString());
}

// The 700 'x' characters make the page far longer than the 280-character limit on lastError.
const std::string kPortalPage =
    "<!DOCTYPE html>\n<html><head><title>Cafe Wi-Fi</title><style>body{color:red}</style>"
    "</head>\n<body><h1>Log in to continue</h1><p>" +
    std::string(700, 'x') + "</p></body></html>";

// Ids that are not positive integers within 64 bits count as missing: an object, true, -12, [12],
// 0, a number past 64 bits, a list answer and an answer without id. Truncated or empty JSON and a
// 204 carry no id either. The HTML page is the only case where the order was not made.
INSTANTIATE_TEST_SUITE_P(
    Answers, SyncBadAnswerTest,
    ::testing::Values(
        BadAnswerCase{"portalPage", 200, "text/html", kPortalPage, false},
        BadAnswerCase{"truncatedJson", 200, "application/json", R"({"id": 12, "order_nu)", true},
        BadAnswerCase{"emptyJson", 200, "application/json", "", true},
        BadAnswerCase{"noContent", 204, "", "", true},
        BadAnswerCase{"idIsObject", 201, "application/json", R"({"id": {"value": 12}})", true},
        BadAnswerCase{"idIsTrue", 201, "application/json", R"({"id": true})", true},
        BadAnswerCase{"idNegative", 201, "application/json", R"({"id": -12})", true},
        BadAnswerCase{"idIsList", 201, "application/json", R"({"id": [12]})", true},
        BadAnswerCase{"idZero", 201, "application/json", R"({"id": 0})", true},
        BadAnswerCase{"idOutOfRange", 201, "application/json", R"({"id": 99999999999999999999999})",
                      true},
        BadAnswerCase{"listAnswer", 201, "application/json", R"([{"id": 12}])", true},
        BadAnswerCase{"noId", 201, "application/json", R"({"ok": true})", true}),
    badAnswerName);

TEST_F(SyncEngineTest, OrderAnsweredInsideDataIsDone) {
  startEngine();
  // This route answers with the created order wrapped in a data member, and the engine has to take
  // the id from inside the wrapper.
  _api.tenantRoute("POST", "/api/tenant/orders", [](const RecordedRequest &request, Json &store) {
    auto made = fake::detail::createOrder(store, request.json(), request.header("x-branch-id"),
                                          fake::apiTimestamp());
    return Reply::json(Json{{"data", std::get<Json>(made)}}, 201);
  });
  const OfflineMutation order = enqueue(orderBody());

  EXPECT_EQ(flush().sent, 1);

  EXPECT_FALSE(row(order.id));
  const qint64 made = _api.storeCopy()["orders"].back().value("id", 0LL);
  EXPECT_EQ(runSync(_database->serverOrderIdFor(_tenant, order.id)), made);
  ASSERT_EQ(_kept.size(), 1u);
  EXPECT_EQ(jsonInt(jsonAt(_kept[0].second, "id")), made) << "the record, not its wrapper";
}

// A portal's page is no answer of the API: a payment on a server order is not dropped by it.
TEST_F(SyncEngineTest, PaymentAnsweredByAPageOfTextStaysQueued) {
  startEngine();
  // The first order already in the fake's store has a server id, so the payment goes straight to
  // /orders/<id>/pay with no rewrite.
  const qint64 served = _api.storeCopy()["orders"].front().value("id", 0LL);
  const OfflineMutation payment =
      enqueue(paymentBody(25), QStringLiteral("/api/tenant/orders/%1/pay").arg(served));
  addFault("POST", "/api/tenant/orders/{id}/pay", Fault::answerAs(200, kPortalPage, "text/html"));

  EXPECT_EQ(flush().sent, 0);
  std::optional<OfflineMutation> after = row(payment.id);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->state, OutboxState::pending);
  // The error names the status and the page's title, not its markup.
  EXPECT_EQ(after->lastError,
            QStringLiteral("The answer did not come from the restaurant's server (status 200): "
                           "Cafe Wi-Fi"));

  _api.clearFaults();
  _now = _now.addSecs(10);
  EXPECT_EQ(flush().sent, 1);
  EXPECT_FALSE(row(payment.id));
}

// An empty body, `true` or a 204 proves no payment was taken: the row stays under its key.
TEST_F(SyncEngineTest, PaymentAnsweredWithoutJsonStaysQueued) {
  startEngine();
  const qint64 served = _api.storeCopy()["orders"].front().value("id", 0LL);
  struct Case {
    const char *name;
    int status;
    const char *body;
    const char *contentType;
  };
  const Case cases[] = {
      {"empty body", 200, "", "application/json"},
      {"true", 200, "true", "application/json"},
      {"no content", 204, "", ""},
  };
  // Each case queues a fresh payment and clears leftover faults first, so one case's fault cannot
  // reach the next. answerAfterApply lets the fake apply the payment, yet the row must stay
  // queued.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const OfflineMutation payment =
        enqueue(paymentBody(25), QStringLiteral("/api/tenant/orders/%1/pay").arg(served));
    _api.clearFaults();
    addFault("POST", "/api/tenant/orders/{id}/pay",
             Fault::answerAfterApply(c.status, c.body, c.contentType));

    EXPECT_EQ(flush().sent, 0);
    const std::optional<OfflineMutation> after = row(payment.id);
    ASSERT_TRUE(after) << "the payment left the outbox";
    EXPECT_EQ(after->state, OutboxState::pending);
    ASSERT_TRUE(after->lastError);
    EXPECT_TRUE(after->lastError->startsWith(
        QStringLiteral("The answer did not come from the restaurant's server")));

    _api.clearFaults();
    // 600 s puts the row past its retry time, so the next flush sends it.
    _now = _now.addSecs(600);
    EXPECT_EQ(flush().sent, 1);
    EXPECT_FALSE(row(payment.id));
  }
}

// ---- a refused token

TEST_F(SyncEngineTest, RefusedTokenStopsTheRunUntilTheNextSignIn) {
  startEngine();
  std::vector<OfflineMutation> rows;
  for (int i = 0; i < 5; ++i) rows.push_back(enqueue(orderBody()));
  const std::size_t before = storedOrderCount(_api);
  const std::string revoked = "Bearer " + _sessions->current()->token.toStdString();
  // The token is revoked at the server right after the first sale arrived.
  auto revokedOnce = std::make_shared<bool>(false);
  _api.tenantRoute(
      "POST", "/api/tenant/orders", [revokedOnce](const RecordedRequest &request, Json &store) {
        auto made = fake::detail::createOrder(store, request.json(), request.header("x-branch-id"),
                                              fake::apiTimestamp());
        if (!*revokedOnce) {
          *revokedOnce = true;
          const std::string bearer = request.header("authorization");
          // Erasing the token from the fake's token table makes every later request carrying it
          // answer 401.
          store["tokens"].erase(bearer.substr(std::string("Bearer ").size()));
        }
        return Reply::json(std::get<Json>(made), 201);
      });

  SyncReport report = flush();

  // A 401 stops the run without counting an attempt or setting a retry time. The refused row keeps
  // only the error, the later rows are untouched, and needsSignIn is set while online stays true.
  EXPECT_EQ(report.sent, 1);
  EXPECT_EQ(report.failed, 0);
  EXPECT_FALSE(row(rows[0].id));
  const std::optional<OfflineMutation> refused = row(rows[1].id);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->state, OutboxState::pending);
  EXPECT_EQ(refused->attemptCount, 0);
  EXPECT_FALSE(refused->nextAttemptAt);
  EXPECT_EQ(refused->lastError, QStringLiteral("401: Unauthenticated."));
  for (int i = 2; i < 5; ++i) {
    const std::optional<OfflineMutation> untouched = row(rows[i].id);
    ASSERT_TRUE(untouched);
    EXPECT_EQ(untouched->state, OutboxState::pending);
    EXPECT_FALSE(untouched->lastError);
  }
  EXPECT_EQ(runSync(_database->pendingCount(_tenant)), 4);
  EXPECT_EQ(_api.requests().size(), 2u) << "requests went out after the 401";
  EXPECT_TRUE(_engine->needsSignIn());
  EXPECT_TRUE(_engine->online());

  // Neither another run nor the timer sends anything with that token.
  EXPECT_EQ(flush().sent, 0);
  // While needsSignIn is set, neither a hand flush nor a 10 ms timer after a restart sends
  // anything, so the request count stays at two.
  _engine->setInterval(std::chrono::milliseconds(10));
  runSync(_engine->start(_tenant));
  QTest::qWait(100);
  EXPECT_EQ(_api.requests().size(), 2u);
  EXPECT_EQ(runSync(_database->pendingCount(_tenant)), 4);

  // A new sign-in of the same restaurant sends the rest, with the new token only.
  signIn(fake::kAdminEmail);
  // A new session clears needsSignIn, and the engine sends the four rows without a hand flush, so
  // the test waits on the pending count.
  EXPECT_FALSE(_engine->needsSignIn());
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return runSync(_database->pendingCount(_tenant)) == 0; }, 10000));
  EXPECT_EQ(storedOrderCount(_api), before + 5);
  const std::vector<RecordedRequest> sent = _api.requests();
  // Requests from index 2 on came after the 401, and none of them may carry the revoked bearer.
  ASSERT_GE(sent.size(), 6u);
  for (std::size_t i = 2; i < sent.size(); ++i)
    EXPECT_NE(sent[i].header("authorization"), revoked) << i;
}

TEST_F(SyncEngineTest, ForbiddenAnswerAlsoStopsTheRun) {
  startEngine();
  const OfflineMutation first = enqueue(orderBody());
  const OfflineMutation second = enqueue(orderBody());
  // A 403 is handled like a 401: the row keeps the error and stays pending, the second row is
  // never tried, and the engine asks for sign-in.
  addFault("POST", "/api/tenant/orders", status(403, "This action is unauthorized."));

  const SyncReport report = flush();

  EXPECT_EQ(report.sent, 0);
  EXPECT_EQ(report.failed, 0);
  EXPECT_EQ(row(first.id)->state, OutboxState::pending);
  EXPECT_EQ(row(first.id)->lastError, QStringLiteral("403: This action is unauthorized."));
  EXPECT_FALSE(row(second.id)->lastError);
  EXPECT_EQ(_api.requests().size(), 1u);
  EXPECT_TRUE(_engine->needsSignIn());
}

TEST_F(SyncEngineTest, OverlappingRunGetsAnEmptyReport) {
  startEngine();
  enqueue(orderBody());
  // The 100 ms delay keeps the first run going while the second flush is called.
  Fault slow;
  slow.kind = Fault::Kind::Delay;
  slow.delayMs = 100;
  slow.times = 1;
  addFault("POST", "/api/tenant/orders", slow);

  QCoro::Task<SyncReport> first = _engine->flush();
  // flushing is already set before the first task is awaited, so the second call sees it and
  // returns an empty report at once.
  EXPECT_TRUE(_engine->flushing());
  const SyncReport second = flush();
  EXPECT_EQ(second.sent, 0);
  EXPECT_EQ(second.failed, 0);
  EXPECT_EQ(runSync(std::move(first)).sent, 1);
  EXPECT_EQ(_api.requestsTo("POST", "/api/tenant/orders").size(), 1u);
}

TEST_F(SyncEngineTest, DatabaseErrorEndsTheRunAndReachesTheCaller) {
  startEngine();
  const OfflineMutation first = enqueue(orderBody());
  const OfflineMutation second = enqueue(orderBody());
  const OfflineMutation third = enqueue(orderBody());
  // A second sqlite connection adds a trigger that aborts any update of the second row, so the
  // engine's database write for that row fails. Only one POST is recorded, so the failure comes
  // before that row's request.
  execOnFile(
      databaseFile(),
      QStringLiteral("CREATE TRIGGER refuse_second BEFORE UPDATE ON outbox WHEN OLD.id = '") +
          second.id + QStringLiteral("' BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));

  // The error reaches the caller, yet the run still ends in order: flushing is cleared, the end
  // notice goes out, and onFlushed reports the first row.
  EXPECT_THROW(flush(), LocalDatabaseError);

  EXPECT_FALSE(_engine->flushing());
  EXPECT_EQ(_syncChanges, 2);
  ASSERT_EQ(_flushed.size(), 1u);
  EXPECT_EQ(_flushed[0].sent, 1);
  EXPECT_FALSE(row(first.id));
  EXPECT_EQ(row(second.id)->state, OutboxState::pending);
  EXPECT_EQ(row(third.id)->attemptCount, 0);
  EXPECT_EQ(_api.requestsTo("POST", "/api/tenant/orders").size(), 1u);
}

// ---- connectivity and the timer

TEST_F(SyncEngineTest, ConnectivityComingBackSetsOnlineAndStartsARun) {
  // The monitor reports no link, so start leaves online false. Only the monitor's later change to
  // online notifies the app and starts the run that sends the row.
  _connectivity.setOnline(false);
  runSync(_engine->start(_tenant));
  EXPECT_FALSE(_engine->online());
  EXPECT_EQ(_syncChanges, 0); // start itself tells nothing
  const OfflineMutation order = enqueue(orderBody());

  _connectivity.setOnline(true);
  EXPECT_TRUE(_engine->online());
  EXPECT_GE(_syncChanges, 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !row(order.id); }, 10000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return _flushed.size() == 1; }, 10000));
  EXPECT_EQ(_flushed[0].sent, 1);

  _connectivity.setOnline(false);
  EXPECT_FALSE(_engine->online());
}

TEST_F(SyncEngineTest, TimerSendsWhatIsQueuedLater) {
  // A 20 ms interval lets the timer pick up a row queued after the start's run.
  _engine->setInterval(std::chrono::milliseconds(20));
  startEngine();
  const OfflineMutation order = enqueue(orderBody());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !row(order.id); }, 10000));
}

// After a failed send the engine probes the API on each tick while the PC has a link, and the
// first answer (any status) brings it back online.
TEST_F(SyncEngineTest, ProbeBringsTheEngineBackOnline) {
  _engine->setInterval(std::chrono::milliseconds(20));
  startEngine();
  // Both the order route and the probe route /api/app/latest drop every request until clearFaults.
  // The first send therefore turns the engine offline, and the probes get no answer.
  addFault("POST", "/api/tenant/orders", Fault::drop(-1));
  addFault("GET", "/api/app/latest", Fault::drop(-1));
  const OfflineMutation order = enqueue(orderBody());

  ASSERT_TRUE(QTest::qWaitFor([this] { return !_engine->online(); }, 10000));
  // Probes that get no answer leave it offline.
  ASSERT_TRUE(QTest::qWaitFor(
      [this] { return _api.requestsTo("GET", "/api/app/latest").size() >= 2; }, 10000));
  EXPECT_FALSE(_engine->online());
  const std::size_t postsWhileOffline = _api.requestsTo("POST", "/api/tenant/orders").size();
  const std::size_t seenWhileOffline = _seen.size();

  _api.clearFaults();
  _now = _now.addSecs(10); // the row is due again
  ASSERT_TRUE(QTest::qWaitFor([&] { return !row(order.id); }, 10000));
  EXPECT_TRUE(_engine->online());
  // The app hears of the verdict before the run that follows it.
  ASSERT_GT(_seen.size(), seenWhileOffline);
  // _seen holds (online, flushing) pairs. (true, false) is the probe's verdict on its own, and
  // (true, true) is the start of the run that follows.
  EXPECT_EQ(_seen[seenWhileOffline], std::make_pair(true, false));
  EXPECT_EQ(_seen[seenWhileOffline + 1], std::make_pair(true, true));
  EXPECT_EQ(_api.requestsTo("POST", "/api/tenant/orders").size(), postsWhileOffline + 1);

  const std::vector<RecordedRequest> probes = _api.requestsTo("GET", "/api/app/latest");
  ASSERT_FALSE(probes.empty());
  // Probes go without credentials: they carry no authorization or tenant header, only the platform
  // query.
  for (const RecordedRequest &probe : probes) {
    EXPECT_EQ(probe.query, "platform=windows");
    EXPECT_FALSE(probe.hasHeader("authorization"));
    EXPECT_FALSE(probe.hasHeader("x-tenant-id"));
  }
}

TEST_F(SyncEngineTest, ProbeAnsweredWithAnErrorStatusStillCountsAsAnAnswer) {
  _engine->setInterval(std::chrono::milliseconds(20));
  startEngine();
  // The order route drops a limited number of requests, while every probe gets a 503. That error
  // answer is enough to bring the engine back online.
  addFault("POST", "/api/tenant/orders", Fault::drop(3));
  Fault broken;
  broken.kind = Fault::Kind::Status;
  broken.status = 503;
  broken.body = R"({"message":"Down for maintenance"})";
  addFault("GET", "/api/app/latest", broken);
  const OfflineMutation order = enqueue(orderBody());
  ASSERT_TRUE(QTest::qWaitFor([this] { return !_engine->online(); }, 10000));
  _now = _now.addSecs(10);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !row(order.id); }, 10000));
  EXPECT_TRUE(_engine->online());
}

// A sale sent at once that gets no answer turns the engine offline on that first failure,
// with one notice; the probe brings it back and the run after it sends the row once.
TEST_F(SyncEngineTest, AnUnansweredSendTurnsOfflineAtOnceAndTheProbeBringsItBack) {
  _engine->setInterval(std::chrono::milliseconds(20));
  startEngine();
  const std::size_t ordersBefore = storedOrderCount(_api);
  addFault("POST", "/api/tenant/orders", Fault::drop(-1));
  addFault("GET", "/api/app/latest", Fault::drop(-1));
  // Claimed before it is written, as the till does, so the runs of the ticks leave it alone.
  const QString key = QStringLiteral("sale-key-1");
  ASSERT_TRUE(_engine->claim(key));
  const OfflineMutation order = runSync(_database->enqueue(orderBody(), ordersPath, _tenant, key));

  // sendNow tries the row once. With no answer it reports queued, turns the engine offline at
  // once, and notifies the app during the call.
  const RowSend sent = runSync(_engine->sendNow(_tenant, order));

  EXPECT_EQ(sent.outcome, RowSend::Outcome::queued);
  EXPECT_FALSE(_engine->online());
  // Told as it happened; a run of a tick that was going then takes nothing more.
  ASSERT_FALSE(_seen.empty());
  EXPECT_FALSE(_seen.back().first);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !_engine->flushing(); }, 10000));
  const std::size_t toldOffline = _seen.size();
  const std::optional<OfflineMutation> waiting = row(order.id);
  ASSERT_TRUE(waiting);
  EXPECT_EQ(waiting->state, OutboxState::pending);
  EXPECT_FALSE(waiting->nextAttemptAt); // due at the first run
  // The claim is gone: the run after the probe may take the row.
  EXPECT_TRUE(_engine->claim(order.idempotencyKey));
  _engine->release(order.idempotencyKey);

  // Probes without an answer keep it offline and send nothing.
  const std::size_t postsWhileOffline = _api.requestsTo("POST", "/api/tenant/orders").size();
  ASSERT_TRUE(QTest::qWaitFor(
      [this] { return _api.requestsTo("GET", "/api/app/latest").size() >= 2; }, 10000));
  EXPECT_FALSE(_engine->online());
  EXPECT_EQ(_api.requestsTo("POST", "/api/tenant/orders").size(), postsWhileOffline);
  // Every notice after going offline still says offline, so unanswered probes never flip the
  // state.
  for (std::size_t i = toldOffline; i < _seen.size(); ++i) EXPECT_FALSE(_seen[i].first) << i;

  _api.clearFaults();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !row(order.id); }, 10000));
  ASSERT_TRUE(QTest::qWaitFor([this] { return !_engine->flushing(); }, 10000));
  EXPECT_TRUE(_engine->online());
  // Recovery adds exactly one order POST and one new order in the fake, and one onFlushed with
  // sent 1.
  EXPECT_EQ(_api.requestsTo("POST", "/api/tenant/orders").size(), postsWhileOffline + 1);
  EXPECT_EQ(storedOrderCount(_api), ordersBefore + 1);
  ASSERT_EQ(_flushed.size(), 1u);
  EXPECT_EQ(_flushed[0].sent, 1);
}

// Any HTTP answer to a send at once is an answer: the engine stays online and says nothing.
TEST_F(SyncEngineTest, AnAnsweredSendLeavesTheEngineOnline) {
  startEngine();
  struct Case {
    const char *name;
    Fault fault;
    RowSend::Outcome outcome;
  };
  Fault page;
  page.kind = Fault::Kind::Status;
  page.status = 200;
  page.body = "<html>Sign in to the Wi-Fi</html>";
  page.contentType = "text/html";
  page.times = 1;
  // The 5xx and 422 answers give refused, while the HTML page gives queued because it proves
  // nothing. In none of these cases does the engine go offline or notify the app.
  const Case cases[] = {
      {"server error", status(500, "Internal error"), RowSend::Outcome::refused},
      {"unavailable", status(503, "Down for maintenance"), RowSend::Outcome::refused},
      {"refused change", status(422, "Item is unavailable"), RowSend::Outcome::refused},
      {"portal page", page, RowSend::Outcome::queued},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    addFault("POST", "/api/tenant/orders", c.fault);
    const OfflineMutation order = enqueue(orderBody());
    ASSERT_TRUE(_engine->claim(order.idempotencyKey));
    const RowSend sent = runSync(_engine->sendNow(_tenant, order));
    EXPECT_EQ(sent.outcome, c.outcome);
    EXPECT_TRUE(_engine->online());
    EXPECT_EQ(_syncChanges, 0);
    _api.clearFaults();
    // Any row still queued is deleted, so each case starts with an empty outbox.
    if (row(order.id)) runSync(_database->deleteMutation(order.id));
  }
}

TEST_F(SyncEngineTest, NoProbeWhileTheMonitorSaysDisconnected) {
  // The monitor says disconnected, so neither runs nor probes go out, even with a 10 ms timer and
  // a queued row.
  _engine->setInterval(std::chrono::milliseconds(10));
  _connectivity.setOnline(false);
  runSync(_engine->start(_tenant));
  const OfflineMutation order = enqueue(orderBody());
  QTest::qWait(120);
  EXPECT_TRUE(_api.requests().empty());
  EXPECT_FALSE(_engine->online());
  EXPECT_TRUE(row(order.id));
}

// ---- mends

TEST_F(SyncEngineTest, UndecodableRowFailsAndTheNextRowIsStillSent) {
  startEngine();
  const OfflineMutation broken = enqueue(orderBody());
  const OfflineMutation next = enqueue(orderBody());
  // The body is overwritten with truncated JSON through a second connection, so the row cannot be
  // decoded when its turn comes.
  execOnFile(databaseFile(),
             QStringLiteral("UPDATE outbox SET body = '{\"items\": [' WHERE id = '") + broken.id +
                 QStringLiteral("'"));

  const SyncReport report = flush();

  // The broken row fails for good and is counted once, and the next row is still sent with its own
  // key.
  EXPECT_EQ(report.sent, 1);
  EXPECT_EQ(report.failed, 1);
  const std::optional<OfflineMutation> after = row(broken.id);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->state, OutboxState::failed);
  ASSERT_TRUE(after->lastError);
  EXPECT_TRUE(after->lastError->startsWith(QStringLiteral("The queued change could not be read")));
  EXPECT_FALSE(row(next.id));
  const std::vector<RecordedRequest> sent = _api.requestsTo("POST", "/api/tenant/orders");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].header("x-idempotency-key"), next.idempotencyKey.toStdString());
  // Failed for good: the next run leaves it alone.
  EXPECT_EQ(flush().failed, 0);
}

enum class SessionChange { signOut, otherRestaurant, engineStopped, engineRestarted };

// names must list the enum values in their declared order, since the array is indexed by the
// enum's integer value.
std::string sessionChangeName(const ::testing::TestParamInfo<SessionChange> &info) {
  static const char *const names[] = {"signOut", "otherRestaurant", "engineStopped",
                                      "engineRestarted"};
  return names[static_cast<int>(info.param)];
}

class SyncSessionChangeTest : public SyncEngineTest,
                              public ::testing::WithParamInterface<SessionChange> {};

// The first POST is delayed 150 ms, and the session or engine is changed as soon as the fake has
// seen that request. The run lets that row finish and then stops before the next row, so the other
// two keep no attempt.
TEST_P(SyncSessionChangeTest, RunStopsBeforeTheNextRow) {
  startEngine();
  const OfflineMutation first = enqueue(orderBody());
  const OfflineMutation second = enqueue(orderBody());
  const OfflineMutation third = enqueue(orderBody());
  Fault slow;
  slow.kind = Fault::Kind::Delay;
  slow.delayMs = 150;
  slow.times = 1;
  addFault("POST", "/api/tenant/orders", slow);

  QCoro::Task<SyncReport> run = _engine->flush();
  ASSERT_TRUE(QTest::qWaitFor([this] { return !_api.requests().empty(); }, 10000));
  switch (GetParam()) {
  case SessionChange::signOut: runSync(_sessions->clear()); break;
  case SessionChange::otherRestaurant: signIn(fake::kManagerEmail, "padma-grill"); break;
  case SessionChange::engineStopped: runSync(_engine->stop()); break;
  // A restart for another tenant also counts as a change for the run that was going.
  case SessionChange::engineRestarted:
    runSync(_engine->start(QStringLiteral("padma-grill")));
    break;
  }
  const SyncReport report = runSync(std::move(run));

  EXPECT_EQ(report.sent, 1); // the row in flight finished
  EXPECT_FALSE(row(first.id));
  for (const OfflineMutation &left : {second, third}) {
    const std::optional<OfflineMutation> after = row(left.id);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->state, OutboxState::pending);
    EXPECT_EQ(after->attemptCount, 0);
  }
  EXPECT_EQ(_api.requestsTo("POST", "/api/tenant/orders").size(), 1u);
  EXPECT_EQ(runSync(_database->pendingCount(_tenant)), 2);
  EXPECT_FALSE(_engine->flushing());
}

INSTANTIATE_TEST_SUITE_P(Changes, SyncSessionChangeTest,
                         ::testing::Values(SessionChange::signOut, SessionChange::otherRestaurant,
                                           SessionChange::engineStopped,
                                           SessionChange::engineRestarted),
                         sessionChangeName);

TEST_F(SyncEngineTest, QueuedOrderIsSentWithTheBranchItWasSoldOn) {
  // The session's branch is 2. The order whose body has branchId 1 is sent with x-branch-id 1,
  // while the order without branchId and the payment use the session's 2, even though the payment
  // belongs to the order sold on branch 1. The session's branch setting is left as it was.
  _sessions->setBranchId(QStringLiteral("2"));
  startEngine();
  const OfflineMutation soldOnFirst = enqueue(orderBody(1));
  enqueue(orderBody(std::nullopt));
  enqueue(paymentBody(), localPayPath(soldOnFirst.id));

  const SyncReport report = flush();
  EXPECT_EQ(report.sent, 3);

  const std::vector<RecordedRequest> orders = _api.requestsTo("POST", "/api/tenant/orders");
  ASSERT_EQ(orders.size(), 2u);
  EXPECT_EQ(orders[0].header("x-branch-id"), "1");
  EXPECT_EQ(orders[1].header("x-branch-id"), "2");
  const std::optional<qint64> serverId =
      runSync(_database->serverOrderIdFor(_tenant, soldOnFirst.id));
  ASSERT_TRUE(serverId);
  const std::vector<RecordedRequest> pays =
      _api.requestsTo("POST", "/api/tenant/orders/" + std::to_string(*serverId) + "/pay");
  ASSERT_EQ(pays.size(), 1u);
  EXPECT_EQ(pays[0].header("x-branch-id"), "2");
  EXPECT_EQ(_sessions->branchId(), std::optional<QString>(QStringLiteral("2")));
}

TEST_F(SyncEngineTest, PaymentOfAnOrderThatFailedForGoodFailsToo) {
  startEngine();
  const OfflineMutation order = enqueue(orderBody());
  const OfflineMutation payment = enqueue(paymentBody(), localPayPath(order.id));
  // A 422 fails the order for good, and its payment then fails with it in the same run without a
  // request, so nothing stays pending.
  addFault("POST", "/api/tenant/orders", status(422, "The selected menu item is invalid."));

  const SyncReport report = flush();

  EXPECT_EQ(report.sent, 0);
  EXPECT_EQ(report.failed, 2);
  EXPECT_EQ(row(order.id)->state, OutboxState::failed);
  const std::optional<OfflineMutation> after = row(payment.id);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->state, OutboxState::failed);
  EXPECT_EQ(after->lastError,
            QStringLiteral("The order this payment belongs to could not be synced."));
  EXPECT_EQ(_api.requests().size(), 1u); // the order only
  EXPECT_EQ(runSync(_database->pendingCount(_tenant)), 0);
}

// ---- end to end

TEST_F(SyncEngineTest, OrderAppliedButUnansweredIsSentAgainWithTheSameKeyAndCreatedOnce) {
  startEngine();
  const std::size_t before = storedOrderCount(_api);
  const OfflineMutation order = enqueue(orderBody());
  // dropAfterApply makes the fake create the order and then drop the connection, so the app sees
  // no answer while the server holds the order.
  addFault("POST", "/api/tenant/orders", Fault::dropAfterApply(-1));

  SyncReport report = flush();
  EXPECT_EQ(report.sent, 0);
  EXPECT_FALSE(_engine->online());
  EXPECT_EQ(storedOrderCount(_api), before + 1); // the server has it already
  EXPECT_EQ(row(order.id)->attemptCount, 1);

  // The link comes back after the retry delay.
  _api.clearFaults();
  // _now moves past the 5 s retry time, and an offline-then-online change of the monitor starts a
  // run without a hand flush.
  _now = _now.addSecs(10);
  _connectivity.setOnline(false);
  _connectivity.setOnline(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !row(order.id); }, 10000));
  ASSERT_TRUE(QTest::qWaitFor([this] { return !_engine->flushing(); }, 10000));

  // Every order POST carried the same key and the order count grew by one. The remembered server
  // id is that one order's id.
  EXPECT_EQ(storedOrderCount(_api), before + 1);
  const std::vector<RecordedRequest> sent = _api.requestsTo("POST", "/api/tenant/orders");
  ASSERT_GE(sent.size(), 2u);
  for (const RecordedRequest &r : sent)
    EXPECT_EQ(r.header("x-idempotency-key"), order.idempotencyKey.toStdString());
  const std::optional<qint64> serverId = runSync(_database->serverOrderIdFor(_tenant, order.id));
  ASSERT_TRUE(serverId);
  EXPECT_EQ(_api.storeCopy()["orders"].back().value("id", 0LL), *serverId);
  ASSERT_EQ(_kept.size(), 1u);
}

// ---- two copies of the app on one data folder

// Each copy has its own connection to the same file; both replay the same outbox at once. The
// rows' keys keep the server from doubling anything, and neither copy fails on the other's lock.
TEST_F(SyncEngineTest, TwoCopiesOnOneFolderReplayTogether) {
  startEngine();
  // A second LocalDatabase on the same folder opens its own connection to the same file. The
  // second engine shares the client, connectivity and sessions with the first.
  LocalDatabase otherDatabase(_dir.path());
  SyncEngine other(otherDatabase, *_client, _connectivity, *_sessions);
  other.setInterval(std::chrono::hours(1));
  runSync(other.start(_tenant));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !other.flushing(); }, 10000));

  const std::size_t before = storedOrderCount(_api);
  // Each of the 60 sales queues an order and its payment, alternating between the two connections.
  // _now moves 10 ms before each row, so the outbox order is the order of creation.
  constexpr int kSales = 60;
  for (int i = 0; i < kSales; ++i) {
    LocalDatabase &copy = i % 2 ? otherDatabase : *_database;
    _now = _now.addMSecs(10);
    const OfflineMutation order = runSync(copy.enqueue(orderBody(), ordersPath, _tenant));
    _now = _now.addMSecs(10);
    runSync(copy.enqueue(paymentBody(10), localPayPath(order.id), _tenant));
  }

  // Both tasks are created before either is awaited, so the two runs go at the same time.
  QCoro::Task<SyncReport> mine = _engine->flush();
  QCoro::Task<SyncReport> theirs = other.flush();
  SyncReport first;
  SyncReport second;
  EXPECT_NO_THROW(first = runSync(std::move(mine)));
  EXPECT_NO_THROW(second = runSync(std::move(theirs)));
  // A row the other copy finished first may still be sent here (its key gets the first answer).
  EXPECT_GE(first.sent + second.sent, 2 * kSales);
  EXPECT_EQ(first.failed + second.failed, 0);
  EXPECT_EQ(runSync(_database->pendingCount(_tenant)), 0);
  EXPECT_EQ(runSync(otherDatabase.failedCount(_tenant)), 0);
  EXPECT_EQ(storedOrderCount(_api), before + kSales);
  const Json store = _api.storeCopy();
  for (const Json &o : store["orders"])
    EXPECT_LE(o.value("transactions", Json::array()).size(), 1u) << o.value("id", 0LL);
  // other is a local engine, so it must be stopped here; TearDown stops only _engine.
  runSync(other.stop());
}

// Two copies opening a new data folder at the same moment both end up with the one schema.
TEST(LocalDatabaseCopies, OpenANewFolderTogether) {
  // Ten rounds with a fresh folder each give the race between the two first opens several chances
  // to happen.
  for (int round = 0; round < 10; ++round) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LocalDatabase first(dir.path());
    LocalDatabase second(dir.path());
    // Both database() tasks exist before either is awaited, so both copies set up the new file at
    // once, and both must succeed.
    QCoro::Task<> a = first.database();
    QCoro::Task<> b = second.database();
    EXPECT_NO_THROW(runSync(std::move(a))) << round;
    EXPECT_NO_THROW(runSync(std::move(b))) << round;
    // A value written through one copy is read through the other, showing that they share one file
    // and one schema.
    runSync(first.writeCache(QStringLiteral("t"), QStringLiteral("k"), Json(1)));
    EXPECT_EQ(runSync(second.readCache(QStringLiteral("t"), QStringLiteral("k"))), Json(1));
  }
}
