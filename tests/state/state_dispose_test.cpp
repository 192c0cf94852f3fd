// dispose with background work in flight: a poll or refresh whose request hangs is cancelled
// and has ended when dispose ends, so the state can go without a frame left suspended in it.
#include "state_test_fixture.h"

#include <memory>
#include <ostream>

namespace kordal {
namespace {

const std::string kOrdersPath = "/api/tenant/orders";

QCoro::Task<> noteEnd(QCoro::Task<> task, std::shared_ptr<bool> ended) {
  try {
    co_await task;
  } catch (...) {
  }
  *ended = true;
}

class DisposeTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    signIn(fake::kAdminEmail);
    startSync();
    AppStateProbe(*state).setPage(1);
    // Far above the test's own wait: only a cancel ends a hung request in time.
    ApiLimits limits = state->api().limits();
    limits.receiveMs = 120000;
    state->api().setLimits(limits);
    server.clearRequests();
  }

  // Disposes the state; true when dispose ended. Releases the hung requests when it did not,
  // so the test can end.
  bool disposeEnds() {
    auto disposed = std::make_shared<bool>(false);
    QCoro::Task<> disposing = noteEnd(state->dispose(), disposed);
    const bool ended = waitUntil([&] { return *disposed; });
    if (!ended) {
      server.stop();
      waitUntil([&] { return *disposed; }, 130000);
    }
    return ended;
  }
};

struct HungWork {
  const char *name;
  std::string path;
  QCoro::Task<> (*start)(AppState &);
};

template <QCoro::Task<> (AppState::*work)()> QCoro::Task<> run(AppState &state) {
  co_await (state.*work)();
}

// Reads that screens start and forget when they close.
QCoro::Task<> moduleRead(AppState &state) {
  co_await state.cachedRead(QStringLiteral("customers"), QStringLiteral("/api/tenant/customers"));
}

QCoro::Task<> orderDetailsRead(AppState &state) { co_await state.orderDetails(1002); }

void PrintTo(const HungWork &work, std::ostream *out) { *out << work.name; }

class HungWorkTest : public DisposeTest, public ::testing::WithParamInterface<HungWork> {};

TEST_P(HungWorkTest, EndsWithDispose) {
  const HungWork &work = GetParam();
  server.addFault("GET", work.path, fake::Fault::hang(0));
  auto ended = std::make_shared<bool>(false);
  QCoro::Task<> running = noteEnd(work.start(*state), ended);
  ASSERT_TRUE(waitUntil([&] { return requestCount("GET", work.path) == 1; }));
  ASSERT_FALSE(*ended);

  EXPECT_TRUE(disposeEnds());
  EXPECT_TRUE(*ended);
  EXPECT_TRUE(state->disposed());
  EXPECT_FALSE(state->ordersPollRunning());
  EXPECT_FALSE(state->refreshing());
}

INSTANTIATE_TEST_SUITE_P(
    Background, HungWorkTest,
    ::testing::Values(HungWork{"OrdersPoll", kOrdersPath, &run<&AppState::pollOrders>},
                      HungWork{"FullRefresh", "/api/tenant/dashboard", &run<&AppState::refreshAll>},
                      HungWork{"NotificationsPoll", "/api/tenant/notifications",
                               &run<&AppState::pollNotifications>},
                      HungWork{"ModuleRead", "/api/tenant/customers", &moduleRead},
                      HungWork{"OrderDetails", "/api/tenant/orders/1002", &orderDetailsRead}),
    [](const ::testing::TestParamInfo<HungWork> &info) { return std::string(info.param.name); });

// A screen that starts a read after the state wound down gets an error, and the closed
// database is not opened again behind the owner's back.
TEST_F(DisposeTest, AReadAfterDisposeFailsWithoutReopeningTheDatabase) {
  EXPECT_TRUE(disposeEnds());
  server.clearRequests();
  EXPECT_THROW(await(state->cachedRead(QStringLiteral("customers"),
                                       QStringLiteral("/api/tenant/customers"))),
               LocalDatabaseError);
  EXPECT_THROW(await(state->orderDetails(1002)), LocalDatabaseError);
  EXPECT_THROW(await(db->writeCache(state->tenantKey(), QStringLiteral("k"), Json(1))),
               LocalDatabaseError);
  EXPECT_EQ(server.requests().size(), 0u);
}

TEST_F(DisposeTest, QueuedSaleInFlightStaysQueuedUnderItsKey) {
  server.addFault("POST", kOrdersPath, fake::Fault::drop());
  ASSERT_TRUE(await(state->createOrder(
      Json{{"orderType", "takeaway"},
           {"items", Json::array({Json{{"menuItemId", 104}, {"quantity", 1}}})}})));
  ASSERT_EQ(state->pendingCount(), 1);
  const OfflineMutation queued = state->queuedOrderMutations()->at(0);
  ASSERT_FALSE(state->isOnline()); // the send got no answer
  server.clearFaults();
  server.addFault("POST", kOrdersPath, fake::Fault::hang(0));
  server.clearRequests();

  // The cashier's Sync asks the API, which answers, and sends the queued sale; its send hangs.
  auto ended = std::make_shared<bool>(false);
  QCoro::Task<> sending = noteEnd(state->flushQueue(), ended);
  ASSERT_TRUE(waitUntil([&] { return requestCount("POST", kOrdersPath) >= 1; }));
  EXPECT_TRUE(disposeEnds());
  EXPECT_TRUE(*ended);
  EXPECT_FALSE(sync->flushing());

  // Not counted as a failed attempt: pending as it was, under the key it was queued with.
  LocalDatabase reopened(folder.path());
  const std::optional<OfflineMutation> row = await(reopened.mutationById(queued.id));
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->state, OutboxState::pending);
  EXPECT_EQ(row->attemptCount, queued.attemptCount);
  EXPECT_EQ(row->idempotencyKey, queued.idempotencyKey);
  await(reopened.close());
}

} // namespace
} // namespace kordal
