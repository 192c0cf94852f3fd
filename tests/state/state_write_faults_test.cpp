// Sales and payments under every way an answer can go wrong: whatever the till is told, the
// server applies each one exactly once, the cashier sees what happened to it, and a sale that
// is not proven made waits in the outbox under its key.
#include "state_test_fixture.h"

#include "core/clock.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>

namespace kordal {
namespace {

// The tenant key under which the test reads the outbox through db: queued sale creates, payment
// rows and the pending count.
const QString kTenant = QStringLiteral("demo-restaurant");
const std::string kOrders = "/api/tenant/orders";
// A route pattern, so a fault added on it matches the pay path of any order id; requestsTo
// compares paths exactly, so the test builds the literal path from _orderId instead.
const std::string kPay = "/api/tenant/orders/{id}/pay";
// An HTML page that stands in for a captive portal answering in place of the API; it is sent as a
// faulted 200 answer and also served by the /wifi-login route that the redirect trouble points at.
const std::string kPortalPage = "<!DOCTYPE html><html><head><title>Cafe Wi-Fi</title></head>"
                                "<body><h1>Log in to continue</h1></body></html>";
// The API client's deadline, set in SetUp and in the back-office test, so that a write whose
// answer never completes is given up on within the test's waits.
constexpr int kDeadlineMs = 1500;

// A one-item unpaid takeaway sale; its notes value "faulted-sale" is how appliedInStore finds it
// among the server's orders, and every test here sends this same body.
Json faultedSale() {
  return Json{{"orderType", "takeaway"},
              {"items", Json::array({Json{{"menuItemId", 104},
                                          {"menuVariationId", nullptr},
                                          {"addons", Json::array()},
                                          {"quantity", 1},
                                          {"notes", nullptr}}})},
              {"paymentStatus", "unpaid"},
              {"notes", "faulted-sale"}};
}

// Which write meets the fault: a sale sent online by createOrder, a payment sent online by
// recordOrderPayment on _orderId, or a sale already in the outbox and sent by flushQueue.
enum class Write { onlineSale, onlinePayment, queuedFlush };
// Each value maps to a Fault in faultOf; answerLost, serverErrorAfterApply and endless let the
// route apply the write before the answer goes wrong, while portalPage, redirect and refused
// answer without the route running, which is why only the first three rows of each group set
// appliedByTheFault.
enum class Trouble { answerLost, serverErrorAfterApply, portalPage, redirect, endless, refused };
// What the cashier is told.
enum class Seen { made, savedOffline, refusedWithError, nothing };

// One row of the table: appliedByTheFault is how many writes (1 or 0) the store holds before
// anything is resent, seen is compared with write()'s result, and rowLeft says whether one pending
// outbox row must remain.
struct FaultCase {
  const char *name;
  Write write;
  Trouble trouble;
  bool appliedByTheFault;
  Seen seen;
  bool rowLeft; // the outbox still holds the sale or payment, pending
};

// Names each instance after its row, so a failure reports "paymentRedirect" rather than an index,
// and PrintTo prints the same name in place of the struct's bytes.
std::string caseName(const ::testing::TestParamInfo<FaultCase> &info) { return info.param.name; }
void PrintTo(const FaultCase &c, std::ostream *os) { *os << c.name; }

class WriteFaultsTest : public StateTest, public ::testing::WithParamInterface<FaultCase> {
protected:
  // Signs in, shortens the deadline, starts sync, then takes the baseline; the baseline must be
  // read before any fault so applied() counts only this test's write.
  void SetUp() override {
    StateTest::SetUp();
    _session = signIn(fake::kAdminEmail);
    ApiLimits limits = state->api().limits();
    limits.deadlineMs = kDeadlineMs;
    state->api().setLimits(limits);
    startSync();
    // Payments go to the first order in the server's store; appliedInStore counts that order's
    // transactions.
    _orderId = server.storeCopy()["orders"].front().value("id", 0LL);
    // For payments this is the order's existing transaction count, so applied() is 0 or 1 even
    // when the demo order already has payments.
    _before = appliedInStore();
    // Gives the redirect somewhere to land: a 200 HTML page rather than the fake API's 404 JSON
    // answer for an unknown route.
    server.route("GET", "/wifi-login", [](const fake::RecordedRequest &, Json &) {
      return fake::Reply{200, kPortalPage, "text/html", {}};
    });
    // The app's clock runs _skipSeconds ahead of real time; the end of the test sets an hour so
    // that outbox rows held back until a later time count as due without waiting.
    Clock::setOverride([this] { return QDateTime::currentDateTime().addSecs(_skipSeconds); });
  }

  // Faults are cleared before the fixture's teardown so anything it sends gets normal answers; the
  // clock override is removed last.
  void TearDown() override {
    server.clearFaults();
    StateTest::TearDown();
    Clock::setOverride({});
  }

  std::string faultedPath() const {
    return GetParam().write == Write::onlinePayment ? kPay : kOrders;
  }

  // Only the three after-apply kinds let the route change the store; answer, answerAs and redirect
  // reply from the fault alone.
  fake::Fault faultOf(Trouble trouble) const {
    switch (trouble) {
    case Trouble::answerLost: return fake::Fault::dropAfterApply();
    case Trouble::serverErrorAfterApply:
      return fake::Fault::answerAfterApply(500, R"({"message":"Server Error"})");
    case Trouble::portalPage: return fake::Fault::answerAs(200, kPortalPage, "text/html");
    case Trouble::redirect: return fake::Fault::redirect("/wifi-login");
    case Trouble::endless: return fake::Fault::trickleAfterApply(1000);
    case Trouble::refused: return fake::Fault::answer(401, R"({"message":"Unauthenticated."})");
    }
    // Reached only for a value outside the enum.
    return fake::Fault::drop();
  }

  // Sales with the test's note, or payments taken on the test's order, since the start.
  std::size_t applied() { return appliedInStore() - _before; }
  // Runs under the store lock; for payments it takes the transaction count of _orderId (0 when the
  // order has no transactions), for sales it counts orders noted "faulted-sale", so one applied
  // sale gives 1.
  std::size_t appliedInStore() {
    std::size_t count = 0;
    server.withStore([&](Json &store) {
      for (const Json &order : store["orders"]) {
        if (GetParam().write == Write::onlinePayment) {
          if (order.value("id", 0LL) == _orderId)
            count = order.value("transactions", Json::array()).size();
        } else if (order.value("notes", Json()) == "faulted-sale") {
          ++count;
        }
      }
    });
    return count;
  }

  // Maps the outcome to what the cashier is told: a false result is an error shown, a true one is
  // either made or saved offline, and a queued flush shows nothing.
  Seen write() {
    switch (GetParam().write) {
    case Write::onlineSale: {
      if (!await(state->createOrder(faultedSale()))) return Seen::refusedWithError;
      return state->lastOfflineRef() ? Seen::savedOffline : Seen::made;
    }
    case Write::onlinePayment: {
      if (!await(state->recordOrderPayment(_orderId, std::nullopt, 10, 1, std::nullopt)))
        return Seen::refusedWithError;
      // Success with any row still in the outbox is read as saved offline.
      return state->pendingCount() > 0 ? Seen::savedOffline : Seen::made;
    }
    case Write::queuedFlush: await(state->flushQueue()); return Seen::nothing;
    }
    return Seen::nothing;
  }

  // Sale and payment rows in every state, due or waiting.
  QList<OfflineMutation> rows() {
    QList<OfflineMutation> all = await(db->queuedOrderCreates(kTenant));
    all.append(await(db->paymentMutations(kTenant)));
    return all;
  }

  // Kept so the refused case can check that no later request carries this token.
  AuthSession _session;
  qint64 _orderId = 0;
  qint64 _skipSeconds = 0;
  std::size_t _before = 0;
};

TEST_P(WriteFaultsTest, AppliedOnceShownAsItWentAndQueuedUntilProven) {
  const FaultCase c = GetParam();
  std::optional<OfflineMutation> queued;
  // The sale is put in the outbox directly, and the request log is cleared, so every logged POST
  // to kOrders comes from the flush.
  if (c.write == Write::queuedFlush) {
    queued = await(db->enqueue(faultedSale(), QString::fromStdString(kOrders), kTenant));
    server.clearRequests();
  }
  server.addFault("POST", faultedPath(), faultOf(c.trouble));

  // Compared before anything is resent.
  EXPECT_EQ(write(), c.seen);

  // Before recovery the store holds the write once for the after-apply troubles and not at all for
  // the others.
  EXPECT_EQ(applied(), c.appliedByTheFault ? 1u : 0u);
  const auto keys =
      server.requestsTo("POST", c.write == Write::onlinePayment
                                    ? "/api/tenant/orders/" + std::to_string(_orderId) + "/pay"
                                    : kOrders);
  // Every attempt must carry the first attempt's key; a second key would let the server apply the
  // write again.
  ASSERT_FALSE(keys.empty());
  const std::string key = keys.front().header("x-idempotency-key");
  for (const auto &request : keys) EXPECT_EQ(request.header("x-idempotency-key"), key);
  // When the write is not proven made, exactly one pending row must hold it under the key already
  // sent, so its resend meets the server's remembered answer.
  const QList<OfflineMutation> left = rows();
  if (c.rowLeft) {
    ASSERT_EQ(left.size(), 1) << "the sale is only in memory";
    EXPECT_EQ(left[0].state, OutboxState::pending);
    EXPECT_EQ(left[0].idempotencyKey.toStdString(), key);
  } else {
    // Only an online write answered 500 after apply leaves nothing: the cashier saw the error.
    EXPECT_TRUE(left.isEmpty());
  }
  // The text comes from the "message" field of the 500 body.
  if (c.seen == Seen::refusedWithError)
    EXPECT_EQ(state->lastError(), QStringLiteral("Server Error"));

  // A 401 must ask for a new sign-in and stop the old token from being used.
  if (c.trouble == Trouble::refused) {
    // Asked to sign in again, and nothing more goes out with the refused token.
    EXPECT_TRUE(state->syncNeedsSignIn());
    // The log is cleared so the check below sees only what the flush and the refresh send; a
    // failing refresh is expected and ignored.
    server.clearRequests();
    await(state->flushQueue());
    try {
      await(state->refreshOrders());
    } catch (const ApiFailure &) {
    }
    for (const auto &request : server.requests())
      EXPECT_NE(request.header("authorization"), "Bearer " + _session.token.toStdString())
          << request.path;
    // Signing in again must clear the flag.
    signIn(fake::kAdminEmail);
    EXPECT_FALSE(state->syncNeedsSignIn());
  }

  // The server answers properly again: whatever was queued goes out once.
  server.clearFaults();
  _skipSeconds = 3600;
  connectivity.setOnline(false);
  connectivity.setOnline(true);
  // Waits up to 20 seconds for no run in progress and an empty outbox.
  ASSERT_TRUE(
      waitUntil([&] { return !sync->flushing() && await(db->pendingCount(kTenant)) == 0; }, 20000));
  // For an applied write the resend under the same key gets the first answer without applying
  // again; for an unapplied one the resend is the first apply, so both end at 1.
  EXPECT_EQ(applied(), 1u) << "applied twice or never";
}

// Online writes are shown as errors only after a 500 answer, and leave no row then; every queued
// flush keeps its row because nothing was proven or shown.
INSTANTIATE_TEST_SUITE_P(
    Faults, WriteFaultsTest,
    ::testing::Values(FaultCase{"saleAnswerLost", Write::onlineSale, Trouble::answerLost, true,
                                Seen::savedOffline, true},
                      FaultCase{"saleServerErrorAfterApply", Write::onlineSale,
                                Trouble::serverErrorAfterApply, true, Seen::refusedWithError,
                                false},
                      FaultCase{"salePortalPage", Write::onlineSale, Trouble::portalPage, false,
                                Seen::savedOffline, true},
                      FaultCase{"saleRedirect", Write::onlineSale, Trouble::redirect, false,
                                Seen::savedOffline, true},
                      FaultCase{"saleEndlessAnswer", Write::onlineSale, Trouble::endless, true,
                                Seen::savedOffline, true},
                      FaultCase{"saleRefusedToken", Write::onlineSale, Trouble::refused, false,
                                Seen::savedOffline, true},
                      FaultCase{"paymentAnswerLost", Write::onlinePayment, Trouble::answerLost,
                                true, Seen::savedOffline, true},
                      FaultCase{"paymentServerErrorAfterApply", Write::onlinePayment,
                                Trouble::serverErrorAfterApply, true, Seen::refusedWithError,
                                false},
                      FaultCase{"paymentPortalPage", Write::onlinePayment, Trouble::portalPage,
                                false, Seen::savedOffline, true},
                      FaultCase{"paymentRedirect", Write::onlinePayment, Trouble::redirect, false,
                                Seen::savedOffline, true},
                      FaultCase{"paymentEndlessAnswer", Write::onlinePayment, Trouble::endless,
                                true, Seen::savedOffline, true},
                      FaultCase{"paymentRefusedToken", Write::onlinePayment, Trouble::refused,
                                false, Seen::savedOffline, true},
                      FaultCase{"flushAnswerLost", Write::queuedFlush, Trouble::answerLost, true,
                                Seen::nothing, true},
                      FaultCase{"flushServerErrorAfterApply", Write::queuedFlush,
                                Trouble::serverErrorAfterApply, true, Seen::nothing, true},
                      FaultCase{"flushPortalPage", Write::queuedFlush, Trouble::portalPage, false,
                                Seen::nothing, true},
                      FaultCase{"flushRedirect", Write::queuedFlush, Trouble::redirect, false,
                                Seen::nothing, true},
                      FaultCase{"flushEndlessAnswer", Write::queuedFlush, Trouble::endless, true,
                                Seen::nothing, true},
                      FaultCase{"flushRefusedToken", Write::queuedFlush, Trouble::refused, false,
                                Seen::nothing, true}),
    caseName);

// A run that starts while the till is sending its sale leaves that row to the till: the sale
// goes out once and its receipt takes the number of the create answer.
TEST_F(StateTest, ARunDuringAnOnlineSaleDoesNotSendItAgain) {
  signIn(fake::kAdminEmail);
  startSync();
  server.clearRequests();
  const std::size_t before = server.storeCopy()["orders"].size();
  // An 800 ms delay holds the sale's request at the server, giving a run time to start while it is
  // in flight.
  server.addFault("POST", kOrders, fake::Fault::delay(800));

  // Started but not awaited, so the sale is still in flight during the run below.
  QCoro::Task<bool> sale = state->createOrder(faultedSale());
  ASSERT_TRUE(waitUntil([&] { return server.requestsTo("POST", kOrders).size() == 1; }));
  // The row must be in the outbox before the request goes out, or a crash mid-send would lose the
  // sale.
  ASSERT_EQ(await(db->pendingCount(kTenant)), 1) << "the sale was not written before it was sent";
  // The run sees that row but must leave it to the till's own send, so it sends nothing.
  const SyncReport report = await(sync->flush());
  EXPECT_EQ(report.sent, 0);

  EXPECT_TRUE(await(std::move(sale)));
  // The sale ends as made online, not as an offline reference.
  EXPECT_FALSE(state->lastOfflineRef());
  ASSERT_TRUE(state->lastCreatedOrder());
  EXPECT_EQ(server.requestsTo("POST", kOrders).size(), 1u) << "the row went out twice";
  const Json orders = server.storeCopy()["orders"];
  ASSERT_EQ(orders.size(), before + 1);
  // The receipt must carry the id from the create answer, the last order the server stored.
  EXPECT_EQ(jsonInt(jsonAt(*state->lastCreatedOrder(), "id")), orders.back().value("id", 0LL));
  EXPECT_EQ(await(db->pendingCount(kTenant)), 0);
}

// A back-office write behind a portal, redirected to a login page or past its deadline is not
// saved, and says so in the till's language.
TEST_F(StateTest, ABackOfficeWriteThatIsNotAnsweredByTheApiSaysSo) {
  // The same deadline and portal route as the parameterised test, without starting sync.
  signIn(fake::kAdminEmail);
  ApiLimits limits = state->api().limits();
  limits.deadlineMs = kDeadlineMs;
  state->api().setLimits(limits);
  server.route("GET", "/wifi-login", [](const fake::RecordedRequest &, Json &) {
    return fake::Reply{200, kPortalPage, "text/html", {}};
  });
  const QString notApiEn = QStringLiteral("The answer did not come from the restaurant's server");
  const QString notApiBn = QStringLiteral("উত্তরটি রেস্টুরেন্টের সার্ভার থেকে আসেনি");
  const QString lateEn =
      QStringLiteral("The server took too long to answer, so this change may not be saved. "
                     "Check the connection and try again.");
  const QString lateBn = QStringLiteral("সার্ভার উত্তর দিতে অনেক দেরি করেছে, তাই এই পরিবর্তন সেভ না-ও "
                                        "হয়ে থাকতে পারে। সংযোগ দেখে আবার চেষ্টা করুন।");
  // One trouble with its expected message in each language.
  struct Case {
    const char *name;
    fake::Fault fault;
    QString english;
    QString bengali;
  };
  const Case cases[] = {
      {"portal page", fake::Fault::answerAs(200, kPortalPage, "text/html"), notApiEn, notApiBn},
      {"redirect", fake::Fault::redirect("/wifi-login"), notApiEn, notApiBn},
      {"endless answer", fake::Fault::trickleAfterApply(1000), lateEn, lateBn},
  };
  for (const Case &c : cases) {
    for (const char *locale : {"en", "bn"}) {
      SCOPED_TRACE(std::string(c.name) + " " + locale);
      AppStateProbe(*state).setLocale(QString::fromLatin1(locale));
      // Cleared each turn so only this case's fault applies to the expense route.
      server.clearFaults();
      server.addFault("POST", "/api/tenant/expenses", c.fault);
      RequestOptions options;
      options.method = QStringLiteral("POST");
      options.data = Json{{"title", "Gas"}, {"amount", 500}};
      try {
        // A send that returns means the write was treated as saved, which is the failure this test
        // guards against.
        await(AppStateProbe(*state).send(QStringLiteral("/api/tenant/expenses"), options));
        ADD_FAILURE() << "shown as saved";
      } catch (const ApiFailure &failure) {
        EXPECT_EQ(failure.message(), std::string(locale) == "bn" ? c.bengali : c.english);
      }
    }
  }
}

// The API's address shows a certificate this PC does not trust (a captive portal answering for
// it): the server was not reached, so sales and payments wait in the outbox.
class UntrustedCertificateTest : public StateTest {
protected:
  // Points the API at a local TLS server whose certificate the client does not trust; an empty
  // origin is returned when the PEM files cannot be read or the server cannot listen, and SetUp
  // then fails on isListening.
  QString apiOrigin() override {
    QFile cert(QStringLiteral(KORDAL_TEST_TLS_DIR "/untrusted_cert.pem"));
    QFile key(QStringLiteral(KORDAL_TEST_TLS_DIR "/untrusted_key.pem"));
    if (!cert.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly)) return {};
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(QSslCertificate(cert.readAll(), QSsl::Pem));
    config.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa, QSsl::Pem));
    _portal.setSslConfiguration(config);
    if (!_portal.listen(QHostAddress::LocalHost)) return {};
    return QStringLiteral("https://127.0.0.1:") + QString::number(_portal.serverPort());
  }

  void SetUp() override {
    StateTest::SetUp();
    ASSERT_TRUE(_portal.isListening());
    signIn(fake::kAdminEmail);
    startSync();
    // Counts the TLS handshakes the client starts, which is how the test tells that a request was
    // tried.
    QObject::connect(&_portal, &QSslServer::startedEncryptionHandshake, &_portal,
                     [this](QSslSocket *) { ++_handshakes; });
  }

  QSslServer _portal;
  int _handshakes = 0;
};

TEST_F(UntrustedCertificateTest, SalesAndPaymentsWaitInTheOutbox) {
  ASSERT_TRUE(await(state->createOrder(faultedSale())));
  EXPECT_TRUE(state->lastOfflineRef()) << "not announced as saved offline";
  // At least one handshake shows the sale was tried against the server before it was saved
  // offline.
  EXPECT_GE(_handshakes, 1) << "the sale was not tried online";
  // The server was not reached: the app is offline, and the payment waits without a try.
  EXPECT_FALSE(state->isOnline());
  // Snapshot taken after the app went offline; an unchanged count below shows the payment was
  // queued without any request.
  const int handshakes = _handshakes;
  ASSERT_TRUE(await(state->recordOrderPayment(41, std::nullopt, 10, 1, std::nullopt)));
  EXPECT_FALSE(state->lastError());
  EXPECT_EQ(_handshakes, handshakes);

  const QList<OfflineMutation> sales = await(db->queuedOrderCreates(kTenant));
  const QList<OfflineMutation> payments = await(db->paymentMutations(kTenant));
  ASSERT_EQ(sales.size(), 1);
  ASSERT_EQ(payments.size(), 1);
  EXPECT_EQ(sales[0].state, OutboxState::pending);
  // The payment row keeps the literal pay path of order 41.
  EXPECT_EQ(payments[0].path, QStringLiteral("/api/tenant/orders/41/pay"));
  EXPECT_EQ(state->pendingCount(), 2);

  // A run behind the same certificate keeps both rows, and takes the API as out of reach.
  await(state->flushQueue());
  EXPECT_FALSE(state->isOnline());
  EXPECT_EQ(await(db->pendingCount(kTenant)), 2);
  EXPECT_EQ(await(db->failedCount(kTenant)), 0);
  EXPECT_TRUE(server.requests().empty());
}

} // namespace
} // namespace kordal
