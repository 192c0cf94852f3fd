// DisplayBoard against the fake tenant API: first read, failures, held reads and ticks,
// pause and resume, both answer shapes, dispose while a read runs, and the branch scoping of
// the saved copy.

#include "features/kds/kds_display_board.h"
#include "features/kds/model/kds_model.h"
#include "state/state_test_fixture.h"

#include <QTimer>

namespace kordal {
namespace {

// The path each board reads from; reads() counts requests on this same string, so the two must
// match.
const std::string kKdsPath = "/api/tenant/kds/orders";

// Signs in as the fake admin before each test, so every board reads through a signed-in state, and
// counts each changed signal in notified.
class KdsBoardTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    // Stops here if the base SetUp failed fatally, so signIn never runs against a half-built
    // state.
    if (HasFatalFailure()) return;
    signIn(fake::kAdminEmail);
  }
  // The interval is in milliseconds and defaults to 10000. The counter is connected after
  // construction, so only signals sent after that are counted.
  std::unique_ptr<DisplayBoard> makeBoard(int intervalMs = 10000) {
    auto board = std::make_unique<DisplayBoard>(*state, QStringLiteral("kds"),
                                                QString::fromStdString(kKdsPath), intervalMs);
    QObject::connect(board.get(), &DisplayBoard::changed, [this] { ++notified; });
    return board;
  }
  // GET requests the fake server saw on the board path; tests use it to show whether a tick or a
  // resume started a read.
  std::size_t reads() const { return requestCount("GET", kKdsPath); }
  int notified = 0;
};

// The fault is spent after one read, as the second refresh shows. A failed first read must end
// loading and busy, leave the orders empty and notify exactly once.
TEST_F(KdsBoardTest, AFailedFirstReadEndsLoadingWithItsError) {
  server.addFault("GET", kKdsPath,
                  fake::Fault::answer(500, R"({"message":"Kitchen list down"})", 1));
  auto board = makeBoard();
  EXPECT_TRUE(board->loading());
  await(board->refresh());
  EXPECT_FALSE(board->loading());
  EXPECT_FALSE(board->busy());
  EXPECT_EQ(board->error(), QStringLiteral("Kitchen list down"));
  EXPECT_TRUE(board->orders().empty());
  EXPECT_EQ(notified, 1);

  await(board->refresh());
  EXPECT_EQ(board->error(), std::nullopt) << "a good read clears the error";
  EXPECT_EQ(boardOrderIds(board->orders()), (QList<qint64>{1002, 1003, 1004}));
  EXPECT_TRUE(board->savedAt().has_value());

  // A later failure sets the new error but keeps the orders of the last good read.
  server.addFault("GET", kKdsPath, fake::Fault::answer(500, R"({"message":"Again"})", 1));
  await(board->refresh(true));
  EXPECT_EQ(board->error(), QStringLiteral("Again"));
  EXPECT_EQ(boardOrderIds(board->orders()), (QList<qint64>{1002, 1003, 1004}))
      << "the last good orders stay";
}

// The first read is held for 2000 ms while ticks come every 60 ms, so several ticks fall inside
// the 350 ms wait and none may add a request.
TEST_F(KdsBoardTest, ATickDuringAHeldReadAddsNoRequest) {
  // Held well past the ticks watched below, on a busy machine too.
  server.addFault("GET", kKdsPath, fake::Fault::delay(2000, 1));
  auto board = makeBoard(60);
  board->start();
  EXPECT_TRUE(board->busy());
  // Lets the first request from start reach the server before the wait begins.
  settleEvents(1);
  QEventLoop wait;
  QTimer::singleShot(350, &wait, &QEventLoop::quit);
  wait.exec();
  EXPECT_EQ(reads(), 1u) << "ticks while the first read is held are dropped";
  // loading turns false only when the held read ends; only after that may a tick start the second
  // request.
  ASSERT_TRUE(waitUntil([&] { return !board->loading(); }));
  ASSERT_TRUE(waitUntil([&] { return reads() >= 2; }, 3000)) << "the next tick reads again";
}

// Pausing removes the timer. Pausing again and setting the same 300 ms send no signal, so notified
// stays at the 1 from the first pause.
TEST_F(KdsBoardTest, ResumingReadsOneFullIntervalLater) {
  auto board = makeBoard(300);
  board->setPaused(true);
  EXPECT_EQ(board->timer(), nullptr);
  EXPECT_EQ(notified, 1);
  board->setPaused(true);
  board->setInterval(300);
  EXPECT_EQ(notified, 1) << "unchanged values notify nobody";
  board->setPaused(false);
  ASSERT_NE(board->timer(), nullptr);
  EXPECT_EQ(board->timer()->interval(), 300);
  // After 150 ms, half the interval, no read may have happened: the first read after a resume
  // waits a full interval.
  QEventLoop wait;
  QTimer::singleShot(150, &wait, &QEventLoop::quit);
  wait.exec();
  EXPECT_EQ(reads(), 0u) << "resuming never reads at once";
  ASSERT_TRUE(waitUntil([&] { return reads() >= 1; }, 3000));
  EXPECT_FALSE(board->paused());
}

// The first read uses the wrapped shape. Setting boardsBareList makes the store answer a bare
// list, which must give the same orders. An object under "data" reads as no orders, without an
// error, and "orders" is ignored.
TEST_F(KdsBoardTest, ABareListReadsAsItsDataAndAMapWithoutDataAsNothing) {
  auto board = makeBoard();
  await(board->refresh());
  const Json wrapped = board->orders();
  ASSERT_EQ(wrapped.size(), 3u);
  server.withStore([](Json &store) { store["boardsBareList"] = true; });
  await(board->refresh());
  EXPECT_EQ(board->orders(), wrapped);
  server.addFault("GET", kKdsPath,
                  fake::Fault::answer(200, R"({"orders":[{"id":1}],"data":{"id":2}})", 1));
  await(board->refresh());
  EXPECT_TRUE(board->orders().empty());
  EXPECT_EQ(board->error(), std::nullopt);
}

// The -1 count keeps the 300 ms delay on every read, including the read of the second board below.
TEST_F(KdsBoardTest, DisposeDuringAHeldReadIsSilent) {
  server.addFault("GET", kKdsPath, fake::Fault::delay(300, -1));
  auto board = makeBoard(50);
  board->start();
  ASSERT_TRUE(board->busy());
  board->dispose();
  EXPECT_EQ(board->timer(), nullptr);
  // Taken after dispose, so any signal from the late answer would raise notified above it.
  const int before = notified;
  // The held read ends (its answer arrives after the dispose) and nothing of it is applied.
  EXPECT_TRUE(waitUntil([&] { return !board->busy(); }));
  settleEvents(10);
  QEventLoop wait;
  EXPECT_EQ(notified, before);
  // No answer was ever applied, so the board still reports its first loading state.
  EXPECT_TRUE(board->loading()) << "nothing of the late answer is applied";
  // After dispose the 50 ms ticks start no further request.
  EXPECT_EQ(reads(), 1u);
  // Deleted while its read is held: the late answer touches nothing.
  auto gone = makeBoard();
  // The refresh is not awaited, the board is deleted while its read is held, and the 500 ms wait
  // lets the late answer arrive after it is gone.
  fireAndForget(gone->refresh(), QStringLiteral("test"));
  gone.reset();
  QTimer::singleShot(500, &wait, &QEventLoop::quit);
  wait.exec();
}

// Branch 1 shows 1002 and 1004. Offline on branch 2, the board must not fall back to branch 1's
// saved copy. Back on branch 1 it is still offline, so those orders come from that branch's saved
// copy.
TEST_F(KdsBoardTest, OfflineAfterABranchSwitchShowsNoTicketOfTheOtherBranch) {
  await(state->selectBranch(QStringLiteral("1")));
  auto board = makeBoard();
  await(board->refresh());
  EXPECT_EQ(boardOrderIds(board->orders()), (QList<qint64>{1002, 1004}));
  await(state->selectBranch(QStringLiteral("2")));
  goOffline();
  await(board->refresh());
  EXPECT_TRUE(board->orders().empty()) << "branch 2 has no saved copy";
  EXPECT_EQ(board->savedAt(), std::nullopt);
  await(state->selectBranch(QStringLiteral("1")));
  await(board->refresh());
  EXPECT_EQ(boardOrderIds(board->orders()), (QList<qint64>{1002, 1004}));
}

// Unset keys give the default passed in. An interval of 0 or -5 reads as the default, and a string
// stored under a flag key also reads as the default.
TEST_F(KdsBoardTest, BoardOptionsFallBackToTheirDefaults) {
  Preferences &p = *preferences;
  EXPECT_TRUE(readBoardFlag(p, QStringLiteral("kds-sound"), true));
  EXPECT_EQ(readBoardInterval(p, QStringLiteral("kds-interval"), 10000), 10000);
  saveBoardOption(p, QStringLiteral("kds-sound"), false);
  saveBoardOption(p, QStringLiteral("kds-interval"), qint64(7000));
  EXPECT_FALSE(readBoardFlag(p, QStringLiteral("kds-sound"), true));
  EXPECT_EQ(readBoardInterval(p, QStringLiteral("kds-interval"), 10000), 7000);
  for (const qint64 stored : {qint64(0), qint64(-5)}) {
    saveBoardOption(p, QStringLiteral("kds-interval"), stored);
    EXPECT_EQ(readBoardInterval(p, QStringLiteral("kds-interval"), 10000), 10000) << stored;
  }
  p.setString(QStringLiteral("cds-sound"), QStringLiteral("yes"));
  EXPECT_TRUE(readBoardFlag(p, QStringLiteral("cds-sound"), true)) << "another type: default";
}

} // namespace
} // namespace kordal
