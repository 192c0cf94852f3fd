// 200 sales made offline by a till that is killed once on the way and started again: once the
// connection is back, every sale reaches the API exactly once, in order, with its payments.
#include "state_test_fixture.h"

#include <QFile>
#include <QProcess>

#include <map>

namespace kordal {
namespace {

// Runs the KORDAL_OFFLINE_SELLER program as a separate process against the test's folder, the fake
// server's origin and a session file written beforehand, and follows its progress through the
// "done N" lines it prints. The first test kills the till partway through offline sales and
// restarts it, then signs the in-process state in, waits for the outbox to drain, and reads the
// fake server's store. Orders are matched by "sale-N" notes and payments by "pay-N-K" notes. The
// parameterised test stalls one online write after the server has applied it, kills the till, and
// checks that the restart creates no duplicate.
constexpr int kSales = 200;
// The limit for each process wait and for the outbox to drain.
constexpr int kWaitMs = 60000;

// Expected payments: sales 0, 5, 10 and so on get 50 then 20, and every other sale gets 50.
std::vector<double> paymentsOf(int n) {
  if (n % 5 == 0) return {50, 20};
  return {50};
}

// Only complete lines before the last newline are read, so a half-read line is never parsed. For
// "done 3\ndone 4\ndo" the result is 4; output without any newline gives -1.
int lastDone(const QByteArray &output) {
  int last = -1;
  const qsizetype end = output.lastIndexOf('\n');
  for (const QByteArray &line : output.left(end < 0 ? 0 : end).split('\n'))
    if (line.startsWith("done ")) last = line.mid(5).toInt();
  return last;
}

class OrdersReliabilityTest : public StateTest {};

TEST_F(OrdersReliabilityTest, OfflineSalesSurviveAKillAndReachTheServerOnceInOrder) {
  const QString sessionPath = folder.filePath(QStringLiteral("session.json"));
  {
    QFile file(sessionPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(dumpJsonBytes(server.sessionFor(fake::kAdminEmail)));
  }
  // Data folder, server origin, session file and the number of sales.
  const QStringList args = {folder.path(), server.origin(), sessionPath, QString::number(kSales)};

  // First run: killed in the middle.
  QProcess till;
  till.setProcessChannelMode(QProcess::SeparateChannels);
  till.start(QStringLiteral(KORDAL_OFFLINE_SELLER), args);
  ASSERT_TRUE(till.waitForStarted(kWaitMs)) << till.errorString().toStdString();
  QByteArray output;
  // Reads until at least half the sales are done; waitForReadyRead returns false on timeout or
  // exit, which also ends the loop.
  while (lastDone(output) < kSales / 2 && till.waitForReadyRead(kWaitMs))
    output += till.readAllStandardOutput();
  till.kill();
  till.waitForFinished(kWaitMs);
  // Picks up output that was buffered before the kill.
  output += till.readAllStandardOutput();
  ASSERT_EQ(till.exitStatus(), QProcess::CrashExit) << till.readAllStandardError().toStdString();
  const int beforeKill = lastDone(output);
  ASSERT_GE(beforeKill, kSales / 2);
  // The kill must land before the last sale, or the restart has nothing left to resume.
  ASSERT_LT(beforeKill, kSales - 1) << "the till finished before it was killed";

  // Second run: goes on where the outbox stands and finishes.
  QProcess again;
  again.start(QStringLiteral(KORDAL_OFFLINE_SELLER), args);
  ASSERT_TRUE(again.waitForFinished(kWaitMs));
  ASSERT_EQ(again.exitStatus(), QProcess::NormalExit);
  ASSERT_EQ(again.exitCode(), 0) << again.readAllStandardError().toStdString();
  EXPECT_EQ(lastDone(again.readAllStandardOutput()), kSales - 1);
  // No order POSTs show that both runs sold offline.
  EXPECT_TRUE(server.requestsTo("POST", "/api/tenant/orders").empty())
      << "the till was not offline";

  // The connection is back.
  signIn(fake::kAdminEmail);
  startSync();
  // Drained means no flush, no refresh and no pending rows left in the database.
  ASSERT_TRUE(waitUntil(
      [&] {
        if (sync->flushing() || state->refreshing()) return false;
        return await(db->pendingCount(QStringLiteral("demo-restaurant"))) == 0;
      },
      kWaitMs));
  EXPECT_EQ(await(db->failedCount(QStringLiteral("demo-restaurant"))), 0);

  // Exactly once each, in the order sold, with the payments in the order taken.
  std::vector<int> sold;
  std::map<int, Json> orders;
  server.withStore([&](Json &store) {
    for (const Json &order : store["orders"]) {
      const std::string notes =
          order.value("notes", Json()).is_string() ? order["notes"].get<std::string>() : "";
      // Orders seeded by the fake server carry no "sale-" note and are skipped.
      if (notes.rfind("sale-", 0) != 0) continue;
      const int n = std::stoi(notes.substr(5));
      sold.push_back(n);
      orders[n] = order;
    }
  });
  std::vector<int> expected(kSales);
  for (int n = 0; n < kSales; ++n) expected[n] = n;
  // The store order must be exactly 0 to 199, so a missing, doubled or reordered sale fails.
  EXPECT_EQ(sold, expected);
  for (const auto &[n, order] : orders) {
    const std::vector<double> payments = paymentsOf(n);
    ASSERT_EQ(order["transactions"].size(), payments.size()) << "sale " << n;
    for (std::size_t k = 0; k < payments.size(); ++k) {
      EXPECT_EQ(order["transactions"][k]["amount"], payments[k]) << "sale " << n;
      EXPECT_EQ(order["transactions"][k]["note"],
                "pay-" + std::to_string(n) + "-" + std::to_string(k));
    }
  }
}

// Killed while the server has applied an online sale or payment and its answer is still on the
// way, then started again: the till goes on from what it shows (its receipts and the outbox),
// and the server ends with one order and each payment once.
struct OnlineKill {
  const char *name;
  const char *path;
};

class OnlineKillTest : public StateTest, public ::testing::WithParamInterface<OnlineKill> {};

TEST_P(OnlineKillTest, ReRungTillMakesOneOrderAndEachPaymentOnce) {
  const QString sessionPath = folder.filePath(QStringLiteral("session.json"));
  {
    QFile file(sessionPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(dumpJsonBytes(server.sessionFor(fake::kAdminEmail)));
  }
  const QStringList args = {folder.path(), server.origin(), sessionPath, QStringLiteral("1"),
                            QStringLiteral("--online")};
  const auto saleOnServer = [&] {
    Json found;
    server.withStore([&](Json &store) {
      for (const Json &order : store["orders"])
        if (order.value("notes", Json()) == "sale-0") found = order;
    });
    return found;
  };
  // For the payment path, the wait below also requires the first transaction to be applied.
  const bool stallsThePayment = std::string(GetParam().path).find("/pay") != std::string::npos;
  // The server applies the write and then answers slowly, so the kill lands between the two.
  server.addFault("POST", GetParam().path, fake::Fault::trickleAfterApply(1000));

  QProcess till;
  till.start(QStringLiteral(KORDAL_OFFLINE_SELLER), args);
  ASSERT_TRUE(till.waitForStarted(kWaitMs)) << till.errorString().toStdString();
  // Applied on the server, its answer not yet arrived.
  ASSERT_TRUE(waitUntil(
      [&] {
        const Json order = saleOnServer();
        if (!order.is_object()) return false;
        return !stallsThePayment || order.value("transactions", Json::array()).size() == 1;
      },
      kWaitMs));
  till.kill();
  till.waitForFinished(kWaitMs);
  ASSERT_EQ(till.exitStatus(), QProcess::CrashExit);
  // -1 means the till printed no "done" line, so it never received the answer.
  EXPECT_EQ(lastDone(till.readAllStandardOutput()), -1) << "the answer was not held";

  server.clearFaults();
  QProcess again;
  again.start(QStringLiteral(KORDAL_OFFLINE_SELLER), args);
  ASSERT_TRUE(again.waitForFinished(kWaitMs));
  ASSERT_EQ(again.exitStatus(), QProcess::NormalExit);
  ASSERT_EQ(again.exitCode(), 0) << again.readAllStandardError().toStdString();
  // The restarted till finishes sale 0.
  EXPECT_EQ(lastDone(again.readAllStandardOutput()), 0);

  // Whatever the till left queued goes out.
  signIn(fake::kAdminEmail);
  startSync();
  ASSERT_TRUE(waitUntil(
      [&] {
        if (sync->flushing() || state->refreshing()) return false;
        return await(db->pendingCount(QStringLiteral("demo-restaurant"))) == 0;
      },
      kWaitMs));

  std::size_t orders = 0;
  Json transactions = Json::array();
  server.withStore([&](Json &store) {
    for (const Json &order : store["orders"]) {
      if (order.value("notes", Json()) != "sale-0") continue;
      ++orders;
      transactions = order.value("transactions", Json::array());
    }
  });
  // One order means the restarted till did not create the sale a second time.
  EXPECT_EQ(orders, 1u) << "the re-rung sale made a second order";
  const std::vector<double> payments = paymentsOf(0);
  ASSERT_EQ(transactions.size(), payments.size()) << transactions.dump();
  for (std::size_t k = 0; k < payments.size(); ++k) {
    EXPECT_EQ(transactions[k]["amount"], payments[k]);
    EXPECT_EQ(transactions[k]["note"], "pay-0-" + std::to_string(k));
  }
}

// Each parameter's name becomes the test-name suffix.
INSTANTIATE_TEST_SUITE_P(Writes, OnlineKillTest,
                         ::testing::Values(OnlineKill{"sale", "/api/tenant/orders"},
                                           OnlineKill{"payment", "/api/tenant/orders/{id}/pay"}),
                         [](const ::testing::TestParamInfo<OnlineKill> &info) {
                           return std::string(info.param.name);
                         });

} // namespace
} // namespace kordal
