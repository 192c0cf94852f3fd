// The full refresh, the offline download and the manual refresh.
#include "state_test_fixture.h"

#include <QSignalSpy>

namespace kordal {
namespace {

// Each test counts GETs of this path to tell how many refresh runs reached the server.
const std::string kMenuPath = "/api/tenant/pos/menu";

class RefreshTest : public StateTest {
protected:
  // Requests are cleared after the sync engine's first run, so counts start from zero in every
  // test.
  void SetUp() override {
    StateTest::SetUp();
    session = signIn(fake::kAdminEmail);
    startSync();
    server.clearRequests();
  }
  // Both flags must be false before counting. A queued rerun starts only after the current run
  // ends, so a run that has finished is not enough.
  bool idle() const { return !state->refreshing() && !state->refreshAgain(); }
  AuthSession session;
};

// A call made while a run is active returns at once and sends nothing. The single menu GET after
// the events settle shows that only the first call reached the server.
TEST_F(RefreshTest, RefreshWhileOneRunsDoesNothing) {
  auto first = state->refreshAll();
  ASSERT_TRUE(state->refreshing());
  await(state->refreshAll()); // returns at once
  EXPECT_TRUE(state->refreshing());
  await(std::move(first));
  EXPECT_FALSE(state->refreshing());
  // Lets any stray follow-up request arrive before the count is checked.
  settleEvents();
  EXPECT_EQ(requestCount("GET", kMenuPath), 1u);
}

// Two branch switches during one run set refreshAgain once, giving a single extra run. That run
// must carry the branch selected last, "1", in its header.
TEST_F(RefreshTest, BranchChangesDuringARefreshGiveExactlyOneMoreRun) {
  auto first = state->refreshAll();
  ASSERT_TRUE(state->refreshing());
  await(state->selectBranch(QStringLiteral("2")));
  await(state->selectBranch(QStringLiteral("1")));
  EXPECT_TRUE(state->refreshAgain());
  await(std::move(first));
  ASSERT_TRUE(waitUntil([&] { return requestCount("GET", kMenuPath) == 2 && idle(); }));
  // Gives a possible third run time to appear, so the check that there are exactly two menu
  // requests means something.
  settleEvents(30);
  const auto menus = server.requestsTo("GET", kMenuPath);
  ASSERT_EQ(menus.size(), 2u);
  EXPECT_EQ(menus[1].header("x-branch-id"), "1");
  EXPECT_FALSE(state->refreshAgain());
}

// Without a session, neither the refresh nor the download sends a request, and no download time is
// stamped.
TEST_F(RefreshTest, SignedOutRefreshDoesNothing) {
  AppStateProbe(*state).setSession(std::nullopt);
  await(state->refreshAll());
  await(state->syncOfflineData());
  EXPECT_TRUE(server.requests().empty());
  EXPECT_FALSE(state->offlineSavedAt().has_value());
}

TEST_F(RefreshTest, OfflineDownloadSavesEveryRowInOrder) {
  QSignalSpy spy(state.get(), &AppState::changed);
  // The flag is OR-ed on every changed signal, so it stays true once busy was seen during the run.
  bool busyWhileRunning = false;
  QObject::connect(state.get(), &AppState::changed, state.get(),
                   [&] { busyWhileRunning = busyWhileRunning || state->busy(); });
  await(state->syncOfflineData());
  EXPECT_TRUE(busyWhileRunning);
  EXPECT_FALSE(state->busy());
  EXPECT_FALSE(state->lastError().has_value());
  ASSERT_TRUE(state->offlineSavedAt().has_value());

  std::vector<std::string> paths;
  // The query is appended so that the same path fetched with different queries counts as separate
  // entries in the list.
  for (const auto &r : server.requests())
    if (r.method == "GET") paths.push_back(r.query.empty() ? r.path : r.path + "?" + r.query);
  const std::vector<std::string> expected = {
      "/api/tenant/pos/menu",        "/api/tenant/settings/all", "/api/tenant/customers",
      "/api/tenant/payment-methods", "/api/tenant/marketplaces", "/api/tenant/menu-items",
      "/api/tenant/inventory-items", "/api/tenant/employees",    "/api/tenant/attendance/me",
      "/api/tenant/reservations",    "/api/tenant/customers",    "/api/tenant/expenses",
      "/api/tenant/reports/sales",   "/api/tenant/tables",       "/api/tenant/printer-settings",
  };
  // The order is compared exactly. The customers path is expected at two points in the download.
  EXPECT_EQ(paths, expected); // no rider row for an admin

  const QString tenant = QStringLiteral("demo-restaurant");
  const Json settings = await(db->readCache(tenant, QStringLiteral("settings")));
  ASSERT_TRUE(settings.is_object());
  // The settings answer is stored under these two module keys as well, with the same content.
  EXPECT_EQ(await(db->readCache(tenant, QStringLiteral("module-settings"))), settings);
  EXPECT_EQ(await(db->readCache(tenant, QStringLiteral("module-branding"))), settings);
  const Json menu = await(db->readCache(tenant, QStringLiteral("pos-menu")));
  EXPECT_EQ(*state->posMenu(), menu);
  EXPECT_FALSE(await(db->readCache(tenant, QStringLiteral("module-tables"))).is_null());
  // The admin's own attendance is kept under the admin's id.
  EXPECT_FALSE(await(db->readCache(tenant, QStringLiteral("module-attendance~1"))).is_null());
  // Attendance goes only under the user-scoped key; the plain key stays empty.
  EXPECT_TRUE(await(db->readCache(tenant, QStringLiteral("module-attendance"))).is_null());
}

// A rider with branch 1 gets one rider-orders fetch with scope=active. It is cached under
// module-rider~ followed by the user id. The menu goes under the branch-scoped key pos-menu@1.
TEST_F(RefreshTest, OfflineDownloadForARiderAddsTheRiderRow) {
  const AuthSession rider = signIn(fake::kRiderEmail);
  AppStateProbe(*state).setBranch(QStringLiteral("1"));
  await(state->syncOfflineData(true));
  const auto riderOrders = server.requestsTo("GET", "/api/tenant/rider/orders");
  ASSERT_EQ(riderOrders.size(), 1u);
  EXPECT_EQ(riderOrders[0].query, "scope=active");
  const QString key = QStringLiteral("module-rider~") + QString::number(rider.user.id);
  EXPECT_FALSE(await(db->readCache(QStringLiteral("demo-restaurant"), key)).is_null());
  EXPECT_FALSE(await(db->readCache(QStringLiteral("demo-restaurant"), QStringLiteral("pos-menu@1")))
                   .is_null());
}

// A 500 on customers sets no lastError and still stamps the download time. The rows after it,
// tables and printer settings, are cached anyway, while customers stays uncached.
TEST_F(RefreshTest, OfflineDownloadGoesPastAFailingOptionalRow) {
  server.addFault("GET", "/api/tenant/customers", fake::Fault::answer(500));
  await(state->syncOfflineData());
  EXPECT_FALSE(state->lastError().has_value());
  EXPECT_TRUE(state->offlineSavedAt().has_value());
  const QString tenant = QStringLiteral("demo-restaurant");
  EXPECT_TRUE(await(db->readCache(tenant, QStringLiteral("customers"))).is_null());
  EXPECT_FALSE(await(db->readCache(tenant, QStringLiteral("module-tables"))).is_null());
  EXPECT_FALSE(await(db->readCache(tenant, QStringLiteral("module-printer-settings"))).is_null());
}

// A failing settings row ends a foreground download with the server's message as lastError. It
// stamps no time, clears busy, and never reaches customers, which comes later in the order.
TEST_F(RefreshTest, OfflineDownloadStopsOnAFailingRequiredRow) {
  server.addFault("GET", "/api/tenant/settings/all",
                  fake::Fault::answer(503, R"({"message":"Settings are down"})"));
  await(state->syncOfflineData());
  EXPECT_EQ(state->lastError(), QStringLiteral("Settings are down"));
  EXPECT_FALSE(state->offlineSavedAt().has_value());
  EXPECT_FALSE(state->busy());
  EXPECT_EQ(requestCount("GET", "/api/tenant/customers"), 0u);

  // In the background the error is dropped and the last one stays.
  AppStateProbe(*state).fillEverything();
  AppStateProbe(*state).setSession(session);
  const auto savedAt = state->offlineSavedAt();
  server.addFault("GET", "/api/tenant/pos/menu", fake::Fault::answer(500));
  // With true, the background run fails on the menu, yet leaves lastError and the download time
  // exactly as fillEverything set them.
  await(state->syncOfflineData(true));
  EXPECT_EQ(state->lastError(), QStringLiteral("an old failure"));
  EXPECT_EQ(state->offlineSavedAt(), savedAt);
}

// Two empty orders are put straight into the outbox. The download flushes them, and the message
// counts both refusals.
TEST_F(RefreshTest, FailedQueuedRowsAreCountedForReview) {
  // Both are refused for good by the server (422 for an empty order).
  await(db->enqueue(Json{{"items", Json::array()}}, QStringLiteral("/api/tenant/orders"),
                    state->tenantKey()));
  await(db->enqueue(Json{{"items", Json::array()}}, QStringLiteral("/api/tenant/orders"),
                    state->tenantKey()));
  await(state->syncOfflineData());
  EXPECT_EQ(state->lastError(), QStringLiteral("2 queued change needs review"));
  // A locale change does not clear the review message.
  await(state->toggleLocale());
  EXPECT_EQ(state->lastError(), QStringLiteral("2 queued change needs review"));
  // The next download finds nothing to send and clears it.
  await(state->syncOfflineData());
  EXPECT_FALSE(state->lastError().has_value());
}

TEST_F(RefreshTest, OfflineNothingIsDownloaded) {
  goOffline();
  await(state->syncOfflineData());
  EXPECT_TRUE(server.requests().empty());
  // The full refresh leaves the decision to its callers: it runs its three loads only.
  await(state->refreshAll());
  // The loop also passes when nothing was sent; it only rejects paths outside the three loads.
  for (const auto &request : server.requests())
    EXPECT_TRUE(request.path == "/api/tenant/dashboard" || request.path == "/api/tenant/orders" ||
                request.path == "/api/tenant/notifications")
        << request.path;
}

// A successful manual refresh returns true, raises the generation to 1, clears its own flag, and
// fetches the menu once.
TEST_F(RefreshTest, ManualRefreshRunsAFullRefreshAndRaisesTheGeneration) {
  EXPECT_TRUE(await(state->manualRefresh()));
  EXPECT_EQ(state->refreshGeneration(), 1);
  EXPECT_FALSE(state->manualRefreshing());
  EXPECT_EQ(requestCount("GET", kMenuPath), 1u);

  server.addFault("GET", "/api/tenant/settings/all", fake::Fault::answer(500));
  // A failed background download keeps lastError; it was cleared at the start of the refresh.
  EXPECT_TRUE(await(state->manualRefresh()));
  EXPECT_EQ(state->refreshGeneration(), 2);
}

// A manual refresh asked for during a running refresh is flagged at once and waits, then makes its
// own run, hence two menu GETs. A second manual call meanwhile returns false. Only the manual run
// raises the generation.
TEST_F(RefreshTest, ManualRefreshWaitsForARunningRefresh) {
  auto running = state->refreshAll();
  ASSERT_TRUE(state->refreshing());
  auto manual = state->manualRefresh();
  EXPECT_TRUE(state->manualRefreshing());
  EXPECT_FALSE(await(state->manualRefresh())); // a second one is refused
  EXPECT_TRUE(await(std::move(manual)));
  await(std::move(running));
  EXPECT_EQ(requestCount("GET", kMenuPath), 2u);
  EXPECT_EQ(state->refreshGeneration(), 1);
}

// Offline and then signed out, manualRefresh returns false both times. The generation is 1 after
// each, and no request reaches the server.
TEST_F(RefreshTest, ManualRefreshOfflineOrSignedOutGivesFalse) {
  goOffline();
  EXPECT_FALSE(await(state->manualRefresh()));
  EXPECT_EQ(state->refreshGeneration(), 1);
  AppStateProbe(*state).setSession(std::nullopt);
  EXPECT_FALSE(await(state->manualRefresh()));
  EXPECT_EQ(state->refreshGeneration(), 1);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(RefreshTest, ASentOutboxRowStartsARefresh) {
  await(db->enqueue(Json{{"items", Json::array({Json{{"menuItemId", 102}, {"quantity", 1}}})},
                         {"orderType", "takeaway"}},
                    QStringLiteral("/api/tenant/orders"), state->tenantKey()));
  // Cleared after enqueueing so that only the flush's POST and the refresh it triggers are
  // counted.
  server.clearRequests();
  await(state->flushQueue());
  EXPECT_EQ(requestCount("POST", "/api/tenant/orders"), 1u);
  // The sent row leads to a refresh, seen as a menu GET, and the test then waits for the state to
  // go idle.
  EXPECT_TRUE(waitUntil([&] { return requestCount("GET", kMenuPath) >= 1 && idle(); }));
  EXPECT_EQ(await(db->pendingCount(state->tenantKey())), 0);
}

} // namespace
} // namespace kordal
