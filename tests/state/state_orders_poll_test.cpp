// The quiet orders poll with its guards, the order list and dashboard loaders, and the
// order-details cache with its recency limit and its merge with the list row.
#include "state_test_fixture.h"

#include <QSignalSpy>

#include <functional>

namespace kordal {
namespace {

// Exercises the quiet orders poll, the order list and dashboard loaders, and the order-details
// cache through AppState. Each test starts signed in as the admin with sync started, the app on
// page 1 and the recorded requests cleared, so any request a test counts comes from that test.
// Tests call pollOrders, refreshOrders, refreshDashboard, putOrderDetails or orderDetails, then
// compare the fake server's recorded requests, the local database cache and the state's shared
// JSON values. The poll guards are checked one at a time from a table whose entries each set one
// condition and then undo it.
const std::string kPollOrders = "/api/tenant/orders";
const QString kTenant = QStringLiteral("demo-restaurant");

// Builds an order with one item, so it passes the cache's non-empty-items rule; the name lets a
// test store a changed copy under the same id.
Json detailed(qint64 id, const char *name = "Tea") {
  return Json{{"id", id},
              {"status", "pending"},
              {"items", Json::array({Json{{"name", name}, {"quantity", 1}}})}};
}

class OrdersPollTest : public StateTest {
protected:
  // Page 1 is the page where a plain poll fetches the list, as the "orders page" case expects.
  void SetUp() override {
    StateTest::SetUp();
    signIn(fake::kAdminEmail);
    startSync();
    AppStateProbe(*state).setPage(1);
    // Clearing here keeps sign-in and first-sync traffic out of listFetches.
    server.clearRequests();
  }
  std::size_t listFetches() const { return requestCount("GET", kPollOrders); }
  Json storedDetails() { return await(db->readCache(kTenant, QStringLiteral("order-details"))); }
};

TEST_F(OrdersPollTest, PollRunsOnlyWhenNothingHoldsItBack) {
  struct Case {
    const char *name;
    std::function<void()> set;
    std::function<void()> undo;
    bool fetches;
  };
  // Declared outside the table so the set and undo lambdas of one case share the function that
  // watchOrders returns.
  std::function<void()> unwatch;
  // Captured before any case runs, so the "signed out" undo can put the same session back.
  std::optional<AuthSession> session = state->session();
  const Case cases[] = {
      {"orders page", [] {}, [] {}, true},
      {"POS page", [&] { AppStateProbe(*state).setPage(2); },
       [&] { AppStateProbe(*state).setPage(1); }, false},
      {"POS page with a watcher",
       [&] {
         AppStateProbe(*state).setPage(2);
         // An active watcher makes the poll fetch even away from the orders page; that case
         // expects one fetch.
         unwatch = state->watchOrders();
       },
       [&] {
         unwatch();
         AppStateProbe(*state).setPage(1);
       },
       true},
      {"signed out", [&] { AppStateProbe(*state).setSession(std::nullopt); },
       [&] { AppStateProbe(*state).setSession(session); }, false},
      {"offline", [&] { connectivity.setOnline(false); }, [&] { connectivity.setOnline(true); },
       false},
      {"window hidden", [&] { state->setWindowHidden(true); },
       [&] { state->setWindowHidden(false); }, false},
      {"poll in flight", [&] { AppStateProbe(*state).setOrdersPollRunning(true); },
       [&] { AppStateProbe(*state).setOrdersPollRunning(false); }, false},
      {"full refresh running", [&] { AppStateProbe(*state).setRefreshing(true); },
       [&] { AppStateProbe(*state).setRefreshing(false); }, false},
      {"manual refresh running", [&] { AppStateProbe(*state).setManualRefreshing(true); },
       [&] { AppStateProbe(*state).setManualRefreshing(false); }, false},
  };
  // Each case is set, polled and undone before the next one, so only one condition can hold the
  // poll back at a time; an undo that fails would leak into every later case.
  for (const Case &c : cases) {
    c.set();
    // Switching connectivity or session can start a sync flush; waiting for it to end and then
    // clearing requests keeps its traffic out of the count.
    ASSERT_TRUE(waitUntil([&] { return !sync->flushing(); }));
    server.clearRequests();
    await(state->pollOrders());
    EXPECT_EQ(listFetches(), c.fetches ? 1u : 0u) << c.name;
    // Only checked for cases that fetch: in the "poll in flight" case the flag is set by the case
    // itself and is expected to stay set.
    EXPECT_FALSE(state->ordersPollRunning() && c.fetches) << c.name;
    c.undo();
  }
}

TEST_F(OrdersPollTest, PendingRowsAreSentBeforeTheListIsFetched) {
  // A sale queued earlier (a send without an answer leaves the app offline, so it is written
  // as the till writes it, while the app is online).
  await(db->enqueue(Json{{"orderType", "takeaway"},
                         {"items", Json::array({Json{{"menuItemId", 104}, {"quantity", 1}}})}},
                    QString::fromStdString(kPollOrders), kTenant));
  // The row was written straight to the database, so the state counts it only after reloading the
  // outbox.
  await(state->reloadOutboxState());
  ASSERT_EQ(state->pendingCount(), 1);
  ASSERT_TRUE(state->isOnline());
  server.clearRequests();
  await(state->pollOrders());
  // The poll can start a full refresh after the flush; waiting for it lets pendingCount settle.
  ASSERT_TRUE(waitUntil([&] { return !state->refreshing(); }));
  const auto all = server.requests();
  ASSERT_FALSE(all.empty());
  // With requests cleared just before the poll, the first one recorded must be the queued sale's
  // POST, which shows that the flush runs before the list GET.
  EXPECT_EQ(all.front().method, "POST");
  EXPECT_EQ(all.front().path, kPollOrders);
  EXPECT_EQ(state->pendingCount(), 0);
  EXPECT_FALSE(state->ordersPollRunning());
}

TEST_F(OrdersPollTest, QuietPollWritesNothingAndDoesNotNotify) {
  // This first poll sets the baseline list and the stored cache timestamp.
  await(state->pollOrders());
  ASSERT_FALSE(state->orders()->empty());
  const JsonPtr orders = state->orders();
  const auto queued = state->queuedOrderMutations();
  const auto savedAt = await(db->cacheUpdatedAt(kTenant, QStringLiteral("orders")));
  ASSERT_TRUE(savedAt.has_value());

  QSignalSpy spy(state.get(), &AppState::changed);
  settleEvents(3); // a later clock reading for a rewrite to show
  await(state->pollOrders());
  // Two GETs are counted: the baseline poll and this one. The second reached the server, yet
  // because its answer equals what is held, nothing is rewritten or announced.
  EXPECT_EQ(listFetches(), 2u);
  EXPECT_EQ(spy.count(), 0);
  // Compares the shared pointers, so the state must keep the same list object and not merely an
  // equal one.
  EXPECT_EQ(state->orders(), orders);
  EXPECT_EQ(state->queuedOrderMutations(), queued);
  EXPECT_EQ(await(db->cacheUpdatedAt(kTenant, QStringLiteral("orders"))), savedAt);

  // A new order changes the list: stored and announced.
  ASSERT_TRUE(await(state->createOrder(
      Json{{"orderType", "takeaway"},
           {"items", Json::array({Json{{"menuItemId", 104}, {"quantity", 1}}})}})));
  // createOrder may already have refreshed the list; putting the old rows back makes the next poll
  // see one new order.
  AppStateProbe(*state).setOrders(*orders);
  spy.clear();
  await(state->pollOrders());
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(state->orders()->size(), orders->size() + 1);
}

TEST_F(OrdersPollTest, BranchSwitchWhileWaitingDropsTheAnswer) {
  // The 300 ms delay keeps the GET open while the branch is switched.
  server.addFault("GET", kPollOrders, fake::Fault::delay(300));
  const JsonPtr before = state->orders();
  // Not awaited yet, so the branch changes while the answer is on its way.
  auto poll = state->pollOrders();
  ASSERT_TRUE(state->ordersPollRunning());
  AppStateProbe(*state).setBranch(QStringLiteral("2"));
  await(std::move(poll));
  EXPECT_EQ(listFetches(), 1u);
  EXPECT_EQ(state->orders(), before);
  // The dropped answer is stored under neither the old branch's key nor the new one's.
  EXPECT_TRUE(await(db->readCache(kTenant, QStringLiteral("orders"))).is_null());
  EXPECT_TRUE(await(db->readCache(kTenant, QStringLiteral("orders@2"))).is_null());
  EXPECT_FALSE(state->ordersPollRunning());
}

TEST_F(OrdersPollTest, FailingPollIsQuietAndClearsItsFlag) {
  // The 500 answer makes the poll fail; the poll must still clear its running flag and leave
  // lastError empty.
  server.addFault("GET", kPollOrders, fake::Fault::answer(500));
  await(state->pollOrders());
  EXPECT_FALSE(state->ordersPollRunning());
  EXPECT_FALSE(state->lastError().has_value());
}

TEST_F(OrdersPollTest, LoadersStoreUnderTheScopedKeys) {
  const AuthSession cashier = signIn(fake::kCashierEmail);
  AppStateProbe(*state).setBranch(QStringLiteral("1"));
  await(state->refreshOrders());
  await(state->refreshDashboard());
  // A cashier on branch 1 gets keys such as "orders@1~7" for user id 7: "@" and the branch, then
  // "~" and the user id.
  const QString suffix = QStringLiteral("@1~") + QString::number(cashier.user.id);
  EXPECT_EQ(await(db->readCache(kTenant, QStringLiteral("orders") + suffix)), *state->orders());
  EXPECT_EQ(await(db->readCache(kTenant, QStringLiteral("dashboard") + suffix)),
            *state->dashboard());
  EXPECT_FALSE(state->dashboard()->empty());
  // The list loader asks for 100 rows per page.
  EXPECT_EQ(server.requestsTo("GET", kPollOrders).at(0).queryValue("perPage"), "100");

  // A list answer without a "data" list gives an empty list.
  server.tenantRoute("GET", kPollOrders, [](const fake::RecordedRequest &, Json &) {
    return fake::Reply::json(Json{{"data", "nope"}});
  });
  await(state->refreshOrders());
  EXPECT_TRUE(state->orders()->is_array());
  EXPECT_TRUE(state->orders()->empty());
}

TEST_F(OrdersPollTest, TimerTickPollsTheOrders) {
  // The order poll runs every 20 ms; the second interval is an hour so it never fires during the
  // test.
  state->setPollIntervals(std::chrono::milliseconds(20), std::chrono::hours(1));
  await(state->startSignedIn());
  ASSERT_TRUE(waitUntil([&] { return !state->refreshing(); }));
  server.clearRequests();
  // At least two list GETs after clearing show that the timer keeps firing, not just once.
  ASSERT_TRUE(waitUntil([&] { return listFetches() >= 2; }));
}

// ---------------------------------------------------------------------------- details cache

TEST_F(OrdersPollTest, DetailsCacheKeepsTheThreeHundredMostRecent) {
  // 301 distinct ids exceed the 300 limit by one, so id 1, the least recently stored, is evicted.
  // The stored object keeps insertion order: the first key is the oldest and the last the newest.
  for (qint64 id = 1; id <= 301; ++id) await(state->putOrderDetails(detailed(id)));
  Json stored = storedDetails();
  ASSERT_EQ(stored.size(), 300u);
  EXPECT_FALSE(stored.contains("1")) << "the least recent one was kept";
  EXPECT_EQ(stored.begin().key(), "2");
  EXPECT_EQ((--stored.end()).key(), "301");

  // Stored again with a change: moves to the end.
  await(state->putOrderDetails(detailed(2, "Coffee")));
  stored = storedDetails();
  EXPECT_EQ(stored.begin().key(), "3");
  EXPECT_EQ((--stored.end()).key(), "2");
  EXPECT_EQ(stored["2"]["items"][0]["name"], "Coffee");

  // Stored again unchanged: nothing is written.
  const auto savedAt = await(db->cacheUpdatedAt(kTenant, QStringLiteral("order-details")));
  settleEvents(3);
  // Storing id 3 unchanged leaves the update time alone and does not move it to the end: it stays
  // first.
  await(state->putOrderDetails(detailed(3)));
  EXPECT_EQ(await(db->cacheUpdatedAt(kTenant, QStringLiteral("order-details"))), savedAt);
  EXPECT_EQ(storedDetails().begin().key(), "3");
}

TEST_F(OrdersPollTest, OrdersWithoutItemsNeverEnterTheCache) {
  // An empty items array and an id of 0 are both refused, so the cache is never written and reads
  // back as null.
  await(state->putOrderDetails(Json{{"id", 5}, {"items", Json::array()}}));
  await(state->putOrderDetails(Json{{"id", 0}, {"items", detailed(1)["items"]}}));
  EXPECT_TRUE(storedDetails().is_null());

  // A server answer without "items" is still returned to the caller, but it is not cached.
  server.tenantRoute("GET", "/api/tenant/orders/{id}", [](const fake::RecordedRequest &, Json &) {
    return fake::Reply::json(Json{{"id", 77}, {"status", "pending"}});
  });
  const Json fetched = await(state->orderDetails(77));
  EXPECT_EQ(fetched["id"], 77);
  EXPECT_TRUE(storedDetails().is_null());
}

TEST_F(OrdersPollTest, OnlineDetailsComeFromTheServerAndAreCached) {
  qint64 id = 0;
  // Takes the first id in the fake server's store so the fetch finds a real order.
  server.withStore([&](Json &s) { id = s["orders"].at(0)["id"]; });
  const Json order = await(state->orderDetails(id));
  EXPECT_EQ(order["id"], id);
  EXPECT_TRUE(storedDetails().contains(std::to_string(id)));
}

TEST_F(OrdersPollTest, OfflineDetailsMergeTheCachedOrderWithTheListRow) {
  Json cached{{"id", 9},
              {"status", "pending"},
              {"edit_count", 1},
              {"customer", Json{{"name", "A"}, {"phone", "1"}}},
              {"items", Json::array({Json{{"name", "Tea"}}})}};
  // Stored while still online, so the offline reads below find it.
  await(state->putOrderDetails(cached));
  goOffline();

  struct Case {
    const char *name;
    Json rows;
    Json expected;
  };
  // Equal edit counts (the row's "editCount" 1 against the cached "edit_count" 1) lay the row over
  // the cached order: nested customer fields merge key by key, so the phone stays, items stay, and
  // the row's own keys are added at the end. A higher edit count in the row gives the row alone. A
  // missing row gives the cached order unchanged.
  const Case cases[] = {
      {"equal count: row laid over, items kept",
       Json::array({Json{{"id", 9},
                         {"status", "completed"},
                         {"editCount", 1},
                         {"customer", Json{{"name", "B"}}}}}),
       Json{{"id", 9},
            {"status", "completed"},
            {"edit_count", 1},
            {"customer", Json{{"name", "B"}, {"phone", "1"}}},
            {"items", Json::array({Json{{"name", "Tea"}}})},
            {"editCount", 1}}},
      {"row edited since: the row",
       Json::array({Json{{"id", 9}, {"status", "completed"}, {"edit_count", 2}}}),
       Json{{"id", 9}, {"status", "completed"}, {"edit_count", 2}}},
      {"not listed: the cached order", Json::array(), cached},
  };
  for (const Case &c : cases) {
    // Each case replaces the state's list rows before reading order 9 while offline.
    AppStateProbe(*state).setOrders(c.rows);
    EXPECT_EQ(await(state->orderDetails(9)), c.expected) << c.name;
  }

  AppStateProbe(*state).setOrders(Json::array({Json{{"id", 10}, {"status", "ready"}}}));
  // An order that is only in the list comes back as its list row.
  EXPECT_EQ(await(state->orderDetails(10)), (Json{{"id", 10}, {"status", "ready"}}));
  try {
    // An order that is in neither the cache nor the list fails as a network error without a status
    // code.
    await(state->orderDetails(11));
    ADD_FAILURE() << "an order in neither place opened";
  } catch (const ApiFailure &failure) {
    EXPECT_EQ(failure.message(),
              QStringLiteral("This order is not cached. Connect once to open its details."));
    EXPECT_TRUE(failure.isNetwork());
    EXPECT_FALSE(failure.statusCode().has_value());
  }
}

TEST_F(OrdersPollTest, DetailsCacheIsLoadedOncePerTenantBranchAndUser) {
  auto a = state->orderDetailsCache();
  auto b = state->orderDetailsCache();
  // Both calls were started before either finished, and they must resolve to the same shared
  // cache.
  const std::shared_ptr<Json> first = await(std::move(a));
  EXPECT_EQ(await(std::move(b)), first);
  EXPECT_EQ(await(state->orderDetailsCache()), first);
  // The admin's key carries no branch or user suffix.
  EXPECT_EQ(*state->orderDetailsKey(), QStringLiteral("demo-restaurant/order-details"));

  signIn(fake::kCashierEmail);
  // The cashier's key differs, so a separate cache object is loaded.
  const std::shared_ptr<Json> cashier = await(state->orderDetailsCache());
  EXPECT_NE(cashier, first);
  EXPECT_TRUE(
      state->orderDetailsKey()->startsWith(QStringLiteral("demo-restaurant/order-details~")));
}

TEST_F(OrdersPollTest, OrderIdByNumberTakesTheFirstMatchingRow) {
  AppStateProbe(*state).setOrders(Json::array(
      {Json{{"id", 0}, {"order_number", "A7"}}, Json{{"id", 5}, {"order_number", "A7"}},
       Json{{"id", "6"}, {"orderNumber", "B1"}}, Json{{"id", 8}, {"order_number", 1001}}}));
  // "A7" first matches the row with id 0; the lookup stops at that first match and returns no id,
  // rather than going on to id 5.
  EXPECT_EQ(state->orderIdByNumber(QStringLiteral("A7")), std::nullopt);
  // The camelCase "orderNumber" key is read too, and the string id "6" parses to 6.
  EXPECT_EQ(state->orderIdByNumber(QStringLiteral("B1")), 6);
  // A numeric order number 1001 matches the text "1001".
  EXPECT_EQ(state->orderIdByNumber(QStringLiteral("1001")), 8);
  EXPECT_EQ(state->orderIdByNumber(QStringLiteral("ZZ")), std::nullopt);
  EXPECT_EQ(state->orderIdByNumber(std::nullopt), std::nullopt);
}

} // namespace
} // namespace kordal
