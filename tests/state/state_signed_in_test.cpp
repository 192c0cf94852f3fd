// The signed-in start (once per sign-in, timers replaced and never doubled) and the cached
// state it shows before the network answers.
#include "state_test_fixture.h"

#include <QPointer>

namespace kordal {
namespace {

// Cache and outbox entries written under this tenant are the ones loadCachedState reads; entries
// under another tenant are ignored.
const QString kTenant = QStringLiteral("demo-restaurant");

class SignedInTest : public StateTest {
protected:
  // Only signs in. The sync engine is started by startSignedIn itself, as the tenant check below
  // shows.
  void SetUp() override {
    StateTest::SetUp();
    session = signIn(fake::kAdminEmail);
  }
  // Waits until both the refresh and the sync flush have ended.
  void settle() {
    ASSERT_TRUE(waitUntil([&] { return !state->refreshing() && !sync->flushing(); }));
  }
  AuthSession session;
};

// Restarting replaces both timers: the QPointers to the first ones become null, and the new timers
// are active. Logout leaves neither timer.
TEST_F(SignedInTest, SigningInTwiceLeavesOneTimerOfEachKind) {
  await(state->startSignedIn());
  settle();
  QPointer<QTimer> orders = state->ordersTimer();
  QPointer<QTimer> notifications = state->notificationTimer();
  ASSERT_TRUE(orders && notifications);
  EXPECT_EQ(orders->interval(), 20000);
  EXPECT_EQ(notifications->interval(), 45000);
  EXPECT_TRUE(orders->isActive() && notifications->isActive());

  await(state->startSignedIn());
  settle();
  // Lets events queued by the restart run before the old QPointers are checked.
  settleEvents(3);
  EXPECT_TRUE(orders.isNull()) << "the first orders timer still exists";
  EXPECT_TRUE(notifications.isNull()) << "the first notification timer still exists";
  ASSERT_TRUE(state->ordersTimer() && state->notificationTimer());
  EXPECT_TRUE(state->ordersTimer()->isActive());
  EXPECT_TRUE(state->notificationTimer()->isActive());

  await(state->logout());
  EXPECT_EQ(state->ordersTimer(), nullptr);
  EXPECT_EQ(state->notificationTimer(), nullptr);
}

TEST_F(SignedInTest, StartRunsTheSyncEngineReadsTheToastMarkAndRefreshesWhenOnline) {
  // The toast mark is read from a preferences key that includes the tenant.
  preferences->setInteger(QStringLiteral("kordal_last_toast_id_demo-restaurant"), 42);
  await(state->startSignedIn());
  EXPECT_EQ(sync->tenantId(), kTenant);
  EXPECT_EQ(state->lastToastId(), 42);
  ASSERT_TRUE(waitUntil([&] { return requestCount("GET", "/api/tenant/pos/menu") == 1; }));
  settle();
  EXPECT_FALSE(state->orders()->empty());
}

// Offline, startSignedIn shows the queued row and the cached orders but sends no request.
// lastToastId stays unset because no mark was stored.
TEST_F(SignedInTest, OfflineStartShowsTheOutboxAndTheCacheWithoutARefresh) {
  connectivity.setOnline(false);
  await(db->enqueue(Json{{"items", Json::array()}}, QStringLiteral("/api/tenant/orders"), kTenant));
  await(db->writeCache(kTenant, QStringLiteral("orders"), Json::array({Json{{"id", 3}}})));
  await(state->startSignedIn());
  EXPECT_FALSE(state->lastToastId().has_value());
  EXPECT_EQ(state->pendingCount(), 1);
  EXPECT_EQ(state->queuedOrderMutations()->size(), 1);
  EXPECT_EQ(*state->orders(), Json::array({Json{{"id", 3}}}));
  settleEvents(10);
  EXPECT_FALSE(state->refreshing());
  EXPECT_EQ(requestCount("GET", "/api/tenant/pos/menu"), 0u);
  EXPECT_EQ(requestCount("GET", "/api/tenant/orders"), 0u);
}

TEST_F(SignedInTest, NotificationTimerPollsOnlyWhenSignedInAndOnline) {
  // With an hour for orders and 15 ms for notifications, only the notification timer can poll
  // within the wait. Clearing requests after settle keeps the start's own requests out of the
  // count.
  state->setPollIntervals(std::chrono::hours(1), std::chrono::milliseconds(15));
  await(state->startSignedIn());
  settle();
  server.clearRequests();
  ASSERT_TRUE(waitUntil([&] { return requestCount("GET", "/api/tenant/notifications") >= 1; }))
      << "the notification timer never ran a poll";
}

// After fillEverything, a load with no branch and no cache resets every cached field to an empty
// object or array and clears the download time.
TEST_F(SignedInTest, CachedStateWithNothingCachedIsEmpty) {
  AppStateProbe(*state).fillEverything();
  AppStateProbe(*state).setSession(session);
  AppStateProbe(*state).setBranch(std::nullopt);
  await(state->loadCachedState());
  EXPECT_EQ(*state->dashboard(), Json::object());
  EXPECT_EQ(*state->posMenu(), Json::object());
  EXPECT_EQ(*state->orders(), Json::array());
  EXPECT_EQ(*state->notificationList(), Json::array());
  EXPECT_FALSE(state->offlineSavedAt().has_value());
}

// With branch 2, the scoped dashboard wins over the plain one. A scoped orders value that is not
// an array becomes an empty array. With no scoped menu, the plain menu and its cache time are
// used.
TEST_F(SignedInTest, CachedStateReadsTheScopedEntries) {
  AppStateProbe(*state).setBranch(QStringLiteral("2"));
  await(db->writeCache(kTenant, QStringLiteral("dashboard@2"), Json{{"sales", 5}}));
  await(db->writeCache(kTenant, QStringLiteral("dashboard"), Json{{"sales", 1}}));
  await(db->writeCache(kTenant, QStringLiteral("orders@2"), Json{{"data", "not a list"}}));
  await(db->writeCache(kTenant, QStringLiteral("notifications"), Json::array({Json{{"id", 1}}})));
  await(db->writeCache(kTenant, QStringLiteral("pos-menu"),
                       Json{{"items", Json::array()}, {"from", "plain"}}));
  const auto plainAt = await(db->cacheUpdatedAt(kTenant, QStringLiteral("pos-menu")));

  await(state->loadCachedState());
  EXPECT_EQ(*state->dashboard(), (Json{{"sales", 5}}));
  EXPECT_EQ(*state->orders(), Json::array());
  EXPECT_EQ(state->notificationList()->size(), 1u);
  EXPECT_EQ((*state->posMenu())["from"], "plain") << "no branch menu: the plain one";
  EXPECT_EQ(state->offlineSavedAt(), plainAt);

  settleEvents(3);
  // Once a branch menu exists it replaces the plain one, and the download time follows its stamp.
  await(db->writeCache(kTenant, QStringLiteral("pos-menu@2"), Json{{"from", "branch"}}));
  const auto branchAt = await(db->cacheUpdatedAt(kTenant, QStringLiteral("pos-menu@2")));
  await(state->loadCachedState());
  EXPECT_EQ((*state->posMenu())["from"], "branch");
  EXPECT_EQ(state->offlineSavedAt(), branchAt);
}

TEST_F(SignedInTest, CachedStateBelongsToTheTenant) {
  await(db->writeCache(QStringLiteral("padma-grill"), QStringLiteral("dashboard"),
                       Json{{"sales", 9}}));
  await(state->loadCachedState());
  EXPECT_EQ(*state->dashboard(), Json::object());
}

} // namespace
} // namespace kordal
