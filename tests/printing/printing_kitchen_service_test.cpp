// The kitchen print service's claim loop against the fake tenant API, with its times scaled
// down, and the claimed jobs on loopback network printers and the stand-in print system.
#include "features/printing/printing_kitchen_service.h"

#include "data/preferences.h"
#include "features/printing/printing_kitchen_print.h"
#include "features/printing_ui/printing_setup_logic.h"
#include "printing_fake_queue.h"
#include "printing_printer_sink.h"
#include "state/state_test_fixture.h"
#include "support/task_wait.h"

#include <QSignalSpy>

#include <stdexcept>

using namespace kordal;
using namespace std::chrono_literals;

namespace {

// Used both to place faults on the claim route and to count claim requests.
constexpr const char *kClaim = "/api/tenant/print-jobs/claim";

// Named "Kitchen <id>" with loopback as the default host; the printer's own port is taken as
// given, even when it is out of range.
ConfiguredPrinter networkPrinter(qint64 kitchenId, qint64 port,
                                 QString host = QStringLiteral("127.0.0.1")) {
  ConfiguredPrinter printer(QString(), PrinterRole::kitchen);
  printer.name = QStringLiteral("Kitchen %1").arg(kitchenId);
  printer.kitchenId = kitchenId;
  printer.host = std::move(host);
  printer.port = port;
  return printer;
}

// Queue printers are set to ESC/POS mode; mine marks a printer that takes jobs for other kitchens.
ConfiguredPrinter queuePrinter(const QString &queue, std::optional<qint64> kitchenId,
                               bool mine = false) {
  ConfiguredPrinter printer(queue, PrinterRole::kitchen);
  printer.kitchenId = kitchenId;
  printer.mine = mine;
  printer.mode = PrintMode::escpos;
  return printer;
}

// The order number is padded with spaces, so messages show "#42" only because the suffix is
// trimmed.
Json ticketJob(qint64 id, qint64 kitchenId, const char *kitchen,
               Json ticket = Json{
                   {"station", "Grill"},
                   {"orderNumber", "42"},
                   {"lines", Json::array({Json{{"name", "Kebab"}, {"quantity", 2}}})}}) {
  return Json{{"id", id},
              {"kitchen_id", kitchenId},
              {"kitchen", kitchen},
              {"order_number", " 42 "},
              {"ticket", std::move(ticket)}};
}

// Carries ready-made bytes as base64; keys in extra add to the job or replace its fields.
Json bytesJob(qint64 id, qint64 kitchenId, const QByteArray &bytes, Json extra = Json::object()) {
  Json job{{"id", id},
           {"kitchen_id", kitchenId},
           {"kitchen", "Grill"},
           {"order_number", "42"},
           {"escpos_base64", bytes.toBase64().toStdString()}};
  for (const auto &[key, value] : extra.items()) job[key] = value;
  return job;
}

class KitchenClaims : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    signIn(fake::kAdminEmail);
    tenant = QString::fromUtf8(fake::kDemoTenantId);
    KitchenPrintTimings timings;
    // The timings are scaled down so listening shows after 40 ms and answers within 300 ms count
    // as quick, while every pause lasts 60 s: a test sees a pause start but never its end unless
    // it wakes the loop.
    timings.listening = 40ms;
    timings.quickAnswer = 300ms;
    timings.quickPause = 60s;
    timings.noPrinterPause = 60s;
    timings.stoppedPause = 60s;
    timings.firstBackoff = 60s;
    timings.maxBackoff = 600s;
    timings.receiveLimit = 5s;
    kitchen->setTimings(timings);
    // Claims are answered at once unless a test holds them.
    claimConfig(Json{{"holdMs", 0}});
    QObject::connect(kitchen, &PrintingKitchenService::pauseStarted, kitchen,
                     [this](qint64 ms) { pauses.append(ms); });
  }
  void TearDown() override {
    // Clears any ticket printer a test installed so it does not carry into the next test.
    kitchen->setTicketPrinter({});
    StateTest::TearDown();
  }

  void configure(const QList<ConfiguredPrinter> &printers) {
    saveConfiguredPrinters(*preferences, tenant, printers);
  }
  void claimConfig(const Json &config) {
    server.withStore([&](Json &store) { store["printClaim"] = config; });
  }
  void queueJobs(const Json &jobs) {
    server.withStore([&](Json &store) {
      for (const Json &job : jobs) store["printJobs"].push_back(job);
    });
  }
  // Missing acks read as an empty array, so size() checks work before the first ack.
  Json acks() const { return server.storeCopy().value("printJobAcks", Json::array()); }
  std::size_t claims() const { return server.requestsTo("POST", kClaim).size(); }
  KitchenPrintTimings timings() const { return kitchen->timings(); }
  void setTimings(const std::function<void(KitchenPrintTimings &)> &change) {
    KitchenPrintTimings t = kitchen->timings();
    change(t);
    kitchen->setTimings(t);
  }
  void startAndWaitForPause(std::size_t claimCount) {
    kitchen->start(tenant);
    // claimCount 0 lets a test wait for a pause that comes without any claim.
    ASSERT_TRUE(waitUntil([&] { return claims() >= claimCount && kitchen->pausing(); }));
  }

  QString tenant;
  QList<qint64> pauses;
  kordal::testing::FakePrintQueue queue;
};

// ---- loop

TEST_F(KitchenClaims, AHeldClaimIsListeningAndCarriesThisDevice) {
  kordal::testing::PrinterSink sink;
  // Kitchen 3 appears twice, once on port 1; the claim below lists it only once.
  configure({networkPrinter(3, sink.port()), networkPrinter(2, sink.port()), networkPrinter(3, 1)});
  claimConfig(Json{{"holdMs", 20000}});
  QList<KitchenPrintState> seen;
  // Records each distinct state except stopped, to check the order connecting then listening.
  QObject::connect(kitchen, &KitchenPrintService::changed, kitchen, [&] {
    const KitchenPrintState now = kitchen->state();
    if (now != KitchenPrintState::stopped && (seen.isEmpty() || seen.last() != now))
      seen.append(now);
  });
  kitchen->start(tenant);
  // Listening comes 40 ms into the claim; on a busy machine the server may see it later.
  ASSERT_TRUE(
      waitUntil([&] { return kitchen->state() == KitchenPrintState::listening && claims() == 1; }));
  EXPECT_TRUE(kitchen->claiming());
  EXPECT_TRUE(kitchen->claimed());
  EXPECT_EQ(seen, (QList<KitchenPrintState>{KitchenPrintState::connecting,
                                            KitchenPrintState::listening}));
  // Duplicates are dropped and the order is that of first appearance: 3 then 2.
  EXPECT_EQ(kitchen->localKitchenIds(), (QList<qint64>{3, 2}));
  EXPECT_FALSE(kitchen->hasMine());

  const auto sent = server.requestsTo("POST", kClaim);
  ASSERT_EQ(sent.size(), 1u);
  const Json body = sent[0].json();
  std::vector<std::string> keys;
  for (const auto &[key, value] : body.items()) keys.push_back(key);
  // Compares the key order as well as the set, so reordering the body fails.
  EXPECT_EQ(keys, (std::vector<std::string>{"device", "deviceName", "platform", "agent", "limit",
                                            "kitchens", "mine", "wait"}));
  EXPECT_EQ(body["agent"], body["device"]);
  EXPECT_EQ(body["platform"], "windows");
  EXPECT_EQ(body["limit"], 5);
  EXPECT_EQ(body["kitchens"], Json::array({3, 2}));
  EXPECT_EQ(body["mine"], false);
  EXPECT_EQ(body["wait"], 25);

  // Stopping ends the open claim; nothing brings the state back.
  kitchen->stop();
  EXPECT_FALSE(kitchen->claiming());
  // Gives any late answer time to arrive, so the checks below see that it changed nothing.
  settleEvents(30);
  EXPECT_EQ(kitchen->state(), KitchenPrintState::stopped);
  EXPECT_FALSE(kitchen->pausing());
  EXPECT_EQ(claims(), 1u);
}

TEST_F(KitchenClaims, FailedClaimsShowWhyAndBackOffFromThreeToThirtySeconds) {
  struct Case {
    const char *name;
    fake::Fault fault;
    KitchenPrintState state;
  };
  kordal::testing::PrinterSink sink;
  configure({networkPrinter(2, sink.port())});
  // A 150 ms receive limit makes the 3000 ms hang count as a failure.
  setTimings([](KitchenPrintTimings &t) { t.receiveLimit = 150ms; });
  const QList<Case> cases = {
      {"401", fake::Fault::answer(401, R"({"message":"Unauthenticated."})"),
       KitchenPrintState::forbidden},
      {"403", fake::Fault::answer(403, R"({"message":"This device may not print."})"),
       KitchenPrintState::forbidden},
      {"500", fake::Fault::answer(500, R"({"message":"Server error"})"),
       KitchenPrintState::offline},
      {"drop", fake::Fault::drop(), KitchenPrintState::offline},
      {"held past the receive limit", fake::Fault::hang(3000), KitchenPrintState::offline},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearFaults();
    server.addFault("POST", kClaim, c.fault);
    pauses.clear();
    kitchen->start(tenant);
    ASSERT_TRUE(waitUntil([&] { return !pauses.isEmpty(); }));
    EXPECT_EQ(kitchen->state(), c.state);
    ASSERT_TRUE(kitchen->detail().has_value());
    EXPECT_FALSE(kitchen->detail()->isEmpty());
    // The first pause is firstBackoff, 60 s, and the backoff for the next failure doubles to 120
    // s.
    EXPECT_EQ(pauses.first(), 60000);
    EXPECT_EQ(kitchen->backoff(), 120s);
    kitchen->stop();
  }

  // The pauses grow 3, 6, 12, 24, 30, 30 s (scaled to milliseconds here).
  setTimings([](KitchenPrintTimings &t) {
    // Doubling gives 3, 6, 12 and 24, then 48 is capped at maxBackoff 30, which stays.
    t.firstBackoff = 3ms;
    t.maxBackoff = 30ms;
  });
  server.clearFaults();
  server.addFault("POST", kClaim, fake::Fault::answer(500));
  pauses.clear();
  kitchen->start(tenant);
  ASSERT_TRUE(waitUntil([&] { return pauses.size() >= 7; }));
  kitchen->stop();
  EXPECT_EQ(pauses.mid(0, 7), (QList<qint64>{3, 6, 12, 24, 30, 30, 30}));

  // An answer brings the first pause back and the state to listening.
  server.clearFaults();
  setTimings([](KitchenPrintTimings &t) { t.firstBackoff = 60s; });
  kitchen->start(tenant);
  ASSERT_TRUE(waitUntil([&] { return kitchen->state() == KitchenPrintState::listening; }));
  // A successful answer sets the backoff back to firstBackoff and clears the failure detail.
  EXPECT_EQ(kitchen->backoff(), 60s);
  EXPECT_FALSE(kitchen->detail().has_value());
}

TEST_F(KitchenClaims, QuickEmptyAnswersWaitButSlowOnesClaimAgainAtOnce) {
  kordal::testing::PrinterSink sink;
  configure({networkPrinter(2, sink.port())});
  startAndWaitForPause(1);
  // A hold of 0 answers well within the 300 ms quick limit, so the empty answer is followed by a
  // 60 s pause.
  EXPECT_EQ(pauses, (QList<qint64>{60000}));
  kitchen->stop();

  // Held longer than a quick answer: the next claim follows without a pause.
  claimConfig(Json{{"holdMs", 350}});
  server.clearRequests();
  pauses.clear();
  kitchen->start(tenant);
  ASSERT_TRUE(waitUntil([&] { return claims() >= 3; }));
  EXPECT_TRUE(pauses.isEmpty());
}

TEST_F(KitchenClaims, WakeNowEndsThePauseAndResetsTheBackoff) {
  kordal::testing::PrinterSink sink;
  configure({networkPrinter(2, sink.port())});
  setTimings([](KitchenPrintTimings &t) { t.firstBackoff = 20s; });
  server.addFault("POST", kClaim, fake::Fault::answer(500));
  startAndWaitForPause(1);
  // The failed claim paused for 20 s and doubled the backoff to 40 s.
  EXPECT_EQ(kitchen->backoff(), 40s);
  kordal::testing::runSync(kitchen->wakeNow());
  EXPECT_EQ(kitchen->backoff(), 20s);
  ASSERT_TRUE(waitUntil([&] { return claims() == 2 && kitchen->pausing(); }));
  // Both pauses are 20000 ms because wakeNow reset the backoff before the second failure.
  EXPECT_EQ(pauses, (QList<qint64>{20000, 20000}));
  // Nothing to wake when stopped.
  kitchen->stop();
  kordal::testing::runSync(kitchen->wakeNow());
  EXPECT_FALSE(kitchen->pausing());
}

TEST_F(KitchenClaims, SavedPrintersAreClaimedForAtOnce) {
  kordal::testing::PrinterSink sink;
  configure({networkPrinter(2, sink.port())});
  // Only the first claim fails; the second, after printersChanged, is answered.
  server.addFault("POST", kClaim, fake::Fault::answer(500, {}, 1));
  startAndWaitForPause(1); // a long pause after the failure
  claimConfig(Json{{"holdMs", 20000}});
  configure({networkPrinter(7, sink.port())});
  // printersChanged ends the 60 s pause at once, and the new claim lists the new kitchen 7.
  kitchen->printersChanged();
  ASSERT_TRUE(
      waitUntil([&] { return claims() == 2 && kitchen->state() == KitchenPrintState::listening; }));
  EXPECT_EQ(server.requestsTo("POST", kClaim)[1].json()["kitchens"], Json::array({7}));

  // During an open claim: the claim is given up without a failure and sent again.
  configure({networkPrinter(8, sink.port())});
  kitchen->printersChanged();
  ASSERT_TRUE(waitUntil([&] { return claims() == 3; }));
  EXPECT_EQ(server.requestsTo("POST", kClaim)[2].json()["kitchens"], Json::array({8}));
  EXPECT_EQ(kitchen->state(), KitchenPrintState::listening);
  EXPECT_FALSE(kitchen->detail().has_value());
}

TEST_F(KitchenClaims, APcWithoutUsableKitchenPrintersNeverClaims) {
  // None of the three can take kitchen jobs: one is disabled, one has kitchen 0 and one is a
  // receipt printer.
  ConfiguredPrinter off = networkPrinter(2, 9100);
  off.enabled = false;
  ConfiguredPrinter noKitchen = networkPrinter(0, 9100);
  ConfiguredPrinter receipt(QStringLiteral("Counter"));
  configure({off, noKitchen, receipt});
  startAndWaitForPause(0);
  EXPECT_EQ(kitchen->state(), KitchenPrintState::noPrinter);
  // The only pause is noPrinterPause, 60 s, taken without sending a claim.
  EXPECT_EQ(pauses, (QList<qint64>{60000}));
  EXPECT_EQ(claims(), 0u);
  EXPECT_FALSE(kitchen->claimed());
}

TEST_F(KitchenClaims, ANewTenantDropsTheOldRunsLateAnswer) {
  kordal::testing::PrinterSink sink;
  configure({networkPrinter(2, sink.port())});
  queueJobs(Json::array({bytesJob(31, 2, "late")}));
  // Holds the first claim's answer for 300 ms, long enough to switch tenants while it is open.
  server.addFault("POST", kClaim, fake::Fault::delay(300, 1));
  kitchen->start(tenant);
  ASSERT_TRUE(waitUntil([&] { return claims() == 1; }));
  // The other tenant has no printers saved on this device, so the loop goes to noPrinter.
  kitchen->start(QString::fromUtf8(fake::kOtherTenantId)); // no printers of its own here
  ASSERT_TRUE(waitUntil([&] { return kitchen->state() == KitchenPrintState::noPrinter; }));
  // The held answer is handed out by the server; the old run must not print or ack it.
  ASSERT_TRUE(
      waitUntil([&] { return server.storeCopy()["printJobs"][0].contains("claimedUntil"); }));
  settleEvents(30);
  EXPECT_TRUE(acks().empty());
  EXPECT_EQ(sink.received(), QByteArray());
  EXPECT_EQ(kitchen->printedCount(), 0);
  EXPECT_EQ(kitchen->state(), KitchenPrintState::noPrinter);
}

// ---- handshake

TEST_F(KitchenClaims, TheHandshakeSetsStationsAndTheState) {
  struct Case {
    const char *name;
    QList<ConfiguredPrinter> printers;
    Json claim;
    KitchenPrintState state;
    QList<qint64> stations;
  };
  const ConfiguredPrinter network = networkPrinter(4, 9100);
  const ConfiguredPrinter queued = queuePrinter(QStringLiteral("Kitchen XP-80"), 6);
  const ConfiguredPrinter mine = queuePrinter(QStringLiteral("Mine XP-80"), std::nullopt, true);
  // A string "true" counts as unavailable, but 0 does not; without capabilities a run with queue
  // or mine printers is outdated, while network printers alone still listen; offered stations keep
  // only positive numbers and numeric strings, so [3, "4", 0, -2, "x"] gives {3, 4}; otherwise
  // stations are the local kitchens.
  const QList<Case> cases = {
      {"unavailable as text",
       {queued},
       Json{{"capabilities", Json::array()}, {"unavailable", "true"}},
       KitchenPrintState::unavailable,
       {6}},
      {"no capabilities with a queue printer",
       {network, queued},
       Json::object(),
       KitchenPrintState::outdated,
       {4, 6}},
      {"no capabilities with a mine printer",
       {mine},
       Json::object(),
       KitchenPrintState::outdated,
       {}},
      {"no capabilities with network printers only",
       {network},
       Json::object(),
       KitchenPrintState::listening,
       {4}},
      {"desktop printers offered",
       {queued},
       Json{{"capabilities", Json::array({"tickets", "desktop-printers"})},
            {"stations", Json::array({3, "4", 0, -2, "x"})}},
       KitchenPrintState::listening,
       {3, 4}},
      {"stations not a list",
       {network},
       Json{{"stations", "3"}, {"unavailable", 0}},
       KitchenPrintState::listening,
       {4}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    configure(c.printers);
    Json config = c.claim;
    config["holdMs"] = 0;
    if (!config.contains("capabilities")) config["capabilities"] = nullptr;
    claimConfig(config);
    server.clearRequests();
    pauses.clear();
    kitchen->start(tenant);
    ASSERT_TRUE(waitUntil([&] { return !pauses.isEmpty(); }));
    EXPECT_EQ(kitchen->state(), c.state);
    EXPECT_EQ(kitchen->stations(), c.stations);
    EXPECT_EQ(pauses.first(), 60000); // a quick empty answer
    kitchen->stop();
  }
}

// ---- jobs

class KitchenJobs : public KitchenClaims {
protected:
  // Starts serving and waits until the jobs were acknowledged (or the loop pauses).
  void serve(std::size_t ackCount) {
    kitchen->start(tenant);
    // Waits for both the acks and a pause, so all claimed jobs have been handled before checks
    // run.
    ASSERT_TRUE(waitUntil([&] { return acks().size() >= ackCount && kitchen->pausing(); }));
  }
  static Json ack(qint64 id, std::optional<std::string> error = std::nullopt) {
    // ok is true exactly when there is no error text.
    Json out{{"id", id}, {"ok", !error}};
    if (error) out["error"] = *error;
    return out;
  }
};

TEST_F(KitchenJobs, JobsPrintOnTheirKitchensPrinterInOrder) {
  kordal::testing::PrinterSink grill;
  kordal::testing::PrinterSink tea;
  configure({networkPrinter(2, grill.port()), networkPrinter(3, tea.port())});
  queueJobs(Json::array({bytesJob(11, 2, "grill-1"), bytesJob(12, 3, "tea"),
                         bytesJob(13, 2, "grill-2"), bytesJob(0, 2, "no id")}));
  serve(3);
  EXPECT_EQ(acks(), Json::array({ack(11), ack(12), ack(13)}));
  ASSERT_TRUE(waitUntil([&] { return grill.finished() == 2 && tea.finished() == 1; }));
  EXPECT_EQ(grill.received(), QByteArray("grill-1grill-2"));
  EXPECT_EQ(tea.received(), QByteArray("tea"));
  EXPECT_EQ(kitchen->printedCount(), 3);
  // The message describes the last job printed, grill-2, and names the printer by host and port.
  EXPECT_EQ(kitchen->lastMessage(),
            QStringLiteral("Printed Grill · #42 on 127.0.0.1:%1").arg(grill.port()));
  EXPECT_FALSE(kitchen->lastFailed());
  EXPECT_TRUE(kitchen->lastMessageAt().has_value());
}

TEST_F(KitchenJobs, OtherKitchensGoToMyKitchensPrinterOrAreLeftForAnotherPc) {
  ConfiguredPrinter mine = queuePrinter(QStringLiteral("Mine XP-80"), std::nullopt, true);
  mine.name = QStringLiteral("Pass printer");
  configure({mine});
  queueJobs(Json::array({ticketJob(21, 9, "Bar")}));
  serve(1);
  EXPECT_EQ(acks(), Json::array({ack(21)}));
  ASSERT_EQ(queue.finishedJobs().size(), 1);
  EXPECT_EQ(queue.finishedJobs()[0].queue, QStringLiteral("Mine XP-80"));
  // The title comes from the ticket's station "Grill", while the message uses the job's kitchen
  // "Bar" and the printer's display name.
  EXPECT_EQ(queue.finishedJobs()[0].title, QByteArray("KOT 42 Grill"));
  EXPECT_EQ(kitchen->lastMessage(), QStringLiteral("Printed Bar · #42 on Pass printer"));
  EXPECT_TRUE(kitchen->hasMine());
  kitchen->stop();

  // Without a "My kitchens" printer the job is neither printed nor acknowledged.
  kordal::testing::PrinterSink sink;
  configure({networkPrinter(2, sink.port())});
  Json unnamed = bytesJob(22, 9, "bar");
  // Without a kitchen name the message names the kitchen by its id.
  unnamed.erase("kitchen");
  queueJobs(Json::array({unnamed}));
  kitchen->start(tenant);
  ASSERT_TRUE(waitUntil([&] { return kitchen->lastMessage().has_value(); }));
  EXPECT_EQ(kitchen->lastMessage(),
            QStringLiteral("kitchen 9 skipped: no printer for it on this PC"));
  // Only job 21's ack from before; job 22 is left unacked for another PC to claim.
  EXPECT_EQ(acks().size(), 1u);
  EXPECT_EQ(sink.received(), QByteArray());
  EXPECT_EQ(kitchen->printedCount(), 0);
}

TEST_F(KitchenJobs, CopiesAreClampedToOneToFive) {
  kordal::testing::PrinterSink sink;
  configure({networkPrinter(2, sink.port())});
  queueJobs(Json::array({bytesJob(41, 2, "a", Json{{"copies", 0}}),
                         bytesJob(42, 2, "b", Json{{"copies", 9}}),
                         bytesJob(43, 2, "c", Json{{"copies", "2"}})}));
  serve(3);
  ASSERT_TRUE(waitUntil([&] { return sink.finished() == 8; }));
  // Copies 0 becomes 1, 9 becomes 5 and the string "2" is read as 2: 1 + 5 + 2 = 8 writes, while
  // printedCount counts jobs, not copies.
  EXPECT_EQ(sink.received(), QByteArray("abbbbbcc"));
  EXPECT_EQ(kitchen->printedCount(), 3);
}

TEST_F(KitchenJobs, NetworkJobsThatCannotBeSentAreAcknowledgedWithTheReason) {
  kordal::testing::PrinterSink sink;
  kordal::testing::PrinterSink refusing(kordal::testing::PrinterSink::Mode::refuse);
  // A blank host and port 1; the jobs below show when the job's own address is used instead.
  ConfiguredPrinter blank = networkPrinter(2, 1, QStringLiteral("  "));
  ConfiguredPrinter pathHost = networkPrinter(3, 9100, QStringLiteral("h/x"));
  ConfiguredPrinter bigPort = networkPrinter(4, 70000);
  ConfiguredPrinter refused = networkPrinter(5, refusing.port());
  configure({blank, pathHost, bigPort, refused});
  const QString refusedAt = QStringLiteral("127.0.0.1:%1").arg(refusing.port());
  queueJobs(Json::array({
      bytesJob(51, 2, "own host blank",
               Json{{"printer_host", " 127.0.0.1 "}, {"printer_port", sink.port()}}),
      bytesJob(52, 2, "job port 0", Json{{"printer_host", "127.0.0.1"}, {"printer_port", 0}}),
      bytesJob(53, 2, "no host at all"),
      bytesJob(54, 3, "path host"),
      bytesJob(55, 4, "port too big"),
      Json{{"id", 56}, {"kitchen_id", 5}, {"kitchen", "Grill"}, {"escpos_base64", "not base64!"}},
      Json{{"id", 57}, {"kitchen_id", 5}, {"kitchen", "Grill"}},
      bytesJob(58, 5, "refused"),
  }));
  serve(8);
  const Json got = acks();
  ASSERT_EQ(got.size(), 8u);
  EXPECT_EQ(got[0], ack(51));
  // A job port of 0 falls back to 9100, not to the printer's own port 1.
  EXPECT_EQ(got[1], ack(52, "127.0.0.1:9100 — Connection refused (111)"));
  EXPECT_EQ(got[2], ack(53, "No printer address for Grill"));
  EXPECT_EQ(got[3], ack(54, "h/x:9100 — Not a printer address: \"h/x\""));
  EXPECT_EQ(got[4], ack(55, "127.0.0.1:70000 — Not a printer port: 70000"));
  EXPECT_EQ(got[5], ack(56, "Empty ticket"));
  EXPECT_EQ(got[6], ack(57, "Empty ticket"));
  EXPECT_EQ(
      got[7],
      ack(58, QString(refusedAt + QStringLiteral(" — Connection refused (111)")).toStdString()));
  // Only job 51, whose host was trimmed and whose port was valid, reached the sink.
  EXPECT_EQ(sink.received(), QByteArray("own host blank"));
  EXPECT_EQ(kitchen->printedCount(), 1);
  // The last message and failed flag follow the last job handled, the refused one.
  EXPECT_EQ(kitchen->lastMessage(), QStringLiteral("Grill failed: Connection refused (111)"));
  EXPECT_TRUE(kitchen->lastFailed());
}

// The test print asked of the server comes back as a real slip that reaches the printer; a
// job without bytes is acknowledged and shows as a failure, not as silence.
TEST_F(KitchenJobs, TestSlipReachesThePrinterAndAnEmptyJobShowsAsAFailure) {
  kordal::testing::PrinterSink sink;
  configure({networkPrinter(1, sink.port())});
  // No error text means the server accepted the test print request.
  EXPECT_EQ(await(requestKitchenTestPrint(*state, 1)), std::nullopt);
  serve(1);
  ASSERT_TRUE(waitUntil([&] { return sink.finished() == 1; }));
  const QByteArray slip = sink.received();
  EXPECT_TRUE(slip.startsWith(QByteArray("\x1b@", 2)));
  EXPECT_TRUE(slip.contains("TEST PRINT"));
  EXPECT_TRUE(slip.contains("Main kitchen"));
  EXPECT_TRUE(slip.endsWith(QByteArray("\x1dV\0", 3)));
  EXPECT_EQ(acks().at(0).value("ok", false), true);
  EXPECT_FALSE(kitchen->lastFailed());
  kitchen->stop();

  queueJobs(Json::array({Json{{"id", 77}, {"kitchen_id", 1}, {"kitchen", "Main kitchen"}}}));
  serve(2);
  EXPECT_EQ(acks().at(1), ack(77, "Empty ticket"));
  ASSERT_TRUE(waitUntil([&] { return kitchen->lastFailed(); }));
  EXPECT_EQ(kitchen->lastMessage(), QStringLiteral("Main kitchen failed: Empty ticket"));
}

TEST_F(KitchenJobs, TicketsThatCannotBeDrawnStayUnacknowledgedAndTheRestPrints) {
  ConfiguredPrinter grill = queuePrinter(QStringLiteral("Grill XP-80"), 2);
  configure({grill});
  // Replaces the print call so one station throws before anything is sent.
  kitchen->setTicketPrinter([](ConfiguredPrinter printer, KitchenTicketData ticket, bool bn,
                               int copies) -> QCoro::Task<PrintResult> {
    if (ticket.station == QLatin1String("Boom"))
      throw std::runtime_error("The ticket could not be drawn.");
    return printKitchenTicket(std::move(printer), std::move(ticket), bn, copies);
  });
  queueJobs(Json::array({
      ticketJob(61, 2, "Grill",
                Json{{"station", "Boom"}, {"lines", Json::array({Json{{"name", "Tea"}}})}}),
      ticketJob(62, 2, "Grill", Json::object()),
      ticketJob(63, 2, "Grill"),
  }));
  serve(2);
  // 61 threw while it was drawn: no answer for it, so the server offers it again.
  EXPECT_EQ(acks(), Json::array({ack(62, "No ticket to draw for Grill"), ack(63)}));
  ASSERT_EQ(queue.finishedJobs().size(), 1);
  EXPECT_EQ(kitchen->printedCount(), 1);
  EXPECT_EQ(kitchen->lastMessage(), QStringLiteral("Printed Grill · #42 on Grill XP-80"));

  // A print system failure: the transport's text is the reason.
  queue.failAt(kordal::testing::FakePrintQueue::Step::open, 1001);
  queueJobs(Json::array({ticketJob(64, 2, "Grill")}));
  kordal::testing::runSync(kitchen->wakeNow());
  ASSERT_TRUE(waitUntil([&] { return acks().size() == 3 && kitchen->pausing(); }));
  const std::string reason = RawPrinter::lastError().value_or(QString()).toStdString();
  EXPECT_FALSE(reason.empty());
  // The ack reason puts the queue name before the transport's own error text.
  EXPECT_EQ(acks()[2], ack(64, "Grill XP-80 — " + reason));
  EXPECT_EQ(kitchen->lastMessage(),
            QStringLiteral("Grill failed: ") + QString::fromStdString(reason));
  EXPECT_TRUE(kitchen->lastFailed());
}

TEST(KitchenPrintErrors, LongTextsAreCutAfter157Characters) {
  // Up to 160 characters are kept; 161 becomes 157 plus an ellipsis, 158 in all.
  EXPECT_EQ(printErrorText(QString(160, QLatin1Char('a'))), QString(160, QLatin1Char('a')));
  EXPECT_EQ(printErrorText(QString(161, QLatin1Char('a'))),
            QString(157, QLatin1Char('a')) + QStringLiteral("…"));
  EXPECT_EQ(printErrorText(QString(400, QLatin1Char('b'))).size(), 158);
  EXPECT_EQ(printErrorText(std::runtime_error(std::string(200, 'c'))),
            QString(157, QLatin1Char('c')) + QStringLiteral("…"));
  EXPECT_EQ(printErrorText(ApiFailure(QString(161, QLatin1Char('d')), 500)).size(), 158);
  const std::string socket = "Connection refused (111)";
  // A short network error text passes through unchanged.
  EXPECT_EQ(printErrorText(NetworkPrinterError(socket)), QString::fromStdString(socket));
}

TEST(KitchenPrintErrors, OrderSuffix) {
  // The order number is trimmed, and a blank or missing one gives no suffix.
  EXPECT_EQ(jobOrderSuffix(Json{{"order_number", " 42 "}}), QStringLiteral(" · #42"));
  EXPECT_EQ(jobOrderSuffix(Json{{"order_number", "  "}}), QString());
  EXPECT_EQ(jobOrderSuffix(Json::object()), QString());
}

} // namespace
