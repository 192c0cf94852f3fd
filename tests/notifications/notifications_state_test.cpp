// The notification refresh, the poll tick, toast clicks and marking read, on a real state over
// the fake tenant API with the fake toast service behind the real notification service.

#include "app_state/app_state_notifications.h"
#include "data/desktop_notification_service.h"
#include "platform/desktop_notifier.h"
#include "state/state_test_fixture.h"

#include <QSignalSpy>

namespace kordal {
namespace {

// Builds an unread order row whose title and message carry the id, for example "Alert 21" and
// "Message 21", with a fixed UTC stamp. Only when a route is given does the row get a data object
// holding it.
Json notificationRow(qint64 id, const char *route = nullptr) {
  Json row = {{"id", id},
              {"title", "Alert " + std::to_string(id)},
              {"message", "Message " + std::to_string(id)},
              {"type", "order"},
              {"isRead", false},
              {"createdAt", "2025-06-01T14:10:00.000000Z"}};
  // The null default leaves out the "data" key entirely, which is how a row without a route looks.
  if (route) row["data"] = Json{{"route", route}};
  return row;
}

// The real DesktopNotificationService over a FakeDesktopNotifier is installed into the state and
// started before signing in. The fixture keeps raw pointers to both the notifier and the service,
// so tests can read the shown toasts, click them and spy on `tapped`.
class NotificationsState : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    if (HasFatalFailure()) return;
    auto notifier = std::make_unique<FakeDesktopNotifier>();
    toasts = notifier.get();
    auto owned = std::make_unique<DesktopNotificationService>(std::move(notifier));
    owned->setRaiseWindow([this] { ++raised; });
    // This pointer is taken before ownership moves into the state through AppStateProbe.
    service = owned.get();
    AppStateProbe(*state).setNotificationService(std::move(owned));
    // The service is started before signIn. A service whose start failed skips every toast, as the
    // service tests show.
    await(service->initialize());
    signIn(fake::kAdminEmail);
  }

  // The server's list, oldest first (it answers newest first).
  void serverHolds(Json rows) {
    // Replaces the whole server list with the given rows.
    server.withStore([&](Json &store) { store["notifications"] = rows; });
  }
  void serverAdds(Json row) {
    // Appends to the server list; given the oldest-first order, the new row becomes the newest.
    server.withStore([&](Json &store) { store["notifications"].push_back(row); });
  }
  // Returns the ids of all toasts shown so far, in the order they were shown.
  QStringList toastIds() const {
    QStringList ids;
    for (const DesktopToast &t : toasts->shown()) ids << t.id;
    return ids;
  }
  // Reads the persisted toast marker, stored under the preference key "kordal_last_toast_id_"
  // followed by the tenant id; this is the stored side of lastToastId.
  std::optional<qint64> storedMarker() const {
    return preferences->integer(QStringLiteral("kordal_last_toast_id_") + fake::kDemoTenantId);
  }
  // Returns the demo tenant's cached notification list. It is JSON null when nothing has been
  // cached yet.
  Json cachedList() {
    return await(db->readCache(QString::fromUtf8(fake::kDemoTenantId), kNotificationsCacheKey));
  }
  // Finds the row with the given id and returns its isRead flag. A missing id records a non-fatal
  // failure and returns false, so the calling check fails as well.
  static bool rowRead(const Json &rows, qint64 id) {
    for (const Json &row : jsonListRef(rows))
      if (jsonInt(jsonAt(row, "id")) == id) return jsonBool(jsonAt(row, "isRead"));
    ADD_FAILURE() << "no row " << id;
    return false;
  }

  FakeDesktopNotifier *toasts = nullptr;
  DesktopNotificationService *service = nullptr;
  int raised = 0;
};

// ---------------------------------------------------------------------------- refresh

TEST_F(NotificationsState, TheFirstRefreshIsABaselineThenOnlyLaterAlertsToast) {
  // With no marker yet, the first refresh is only a baseline. Twenty rows produce no toast, and
  // the marker jumps to the highest id, 20.
  Json rows = Json::array();
  for (int id = 1; id <= 20; ++id) rows.push_back(notificationRow(id));
  serverHolds(rows);
  ASSERT_FALSE(state->lastToastId());

  await(state->refreshNotifications());
  EXPECT_TRUE(toasts->shown().isEmpty());
  EXPECT_EQ(state->lastToastId(), 20);
  // The persisted marker is polled with waitUntil rather than read straight after the refresh.
  ASSERT_TRUE(waitUntil([&] { return storedMarker() == 20; }));
  EXPECT_EQ(state->notificationList()->size(), 20u);
  // The state's list and the cached list must be equal after the refresh.
  EXPECT_EQ(cachedList(), *state->notificationList());
  const auto requests = server.requestsTo("GET", "/api/tenant/notifications");
  ASSERT_EQ(requests.size(), 1u);
  // The whole list comes from one GET with perPage=50.
  EXPECT_EQ(requests[0].queryValue("perPage"), "50");

  // Row 21 is above the marker of 20, so it is the only one toasted. Its toast id is
  // "notification-21", and its title and body come from the row.
  serverAdds(notificationRow(21, "/restaurant/orders/1004"));
  await(state->refreshNotifications());
  ASSERT_EQ(toasts->shown().size(), 1);
  const DesktopToast &toast = toasts->shown().first();
  EXPECT_EQ(toast.id, QStringLiteral("notification-21"));
  EXPECT_EQ(toast.title, QStringLiteral("Alert 21"));
  EXPECT_EQ(toast.body, QStringLiteral("Message 21"));
  EXPECT_EQ(state->lastToastId(), 21);
  ASSERT_TRUE(waitUntil([&] { return storedMarker() == 21; }));

  // The marker is already 21 and the server holds nothing newer, so this refresh shows no toast.
  await(state->refreshNotifications()); // nothing new: no second toast
  EXPECT_EQ(toasts->shown().size(), 1);
}

// The marker is 100, so of rows 100 to 105 only 101 to 105 are new, five in all. The three newest
// get their own toasts, newest first. The other 5 - 3 = 2 are folded into one summary toast with
// the id "notification-summary-105" and the text "+2 more alerts".
TEST_F(NotificationsState, FiveNewAlertsGiveThreeToastsNewestFirstThenTheSummary) {
  AppStateProbe(*state).setLastToastId(100);
  Json rows = Json::array();
  for (int id = 100; id <= 105; ++id) rows.push_back(notificationRow(id));
  serverHolds(rows);

  await(state->refreshNotifications());
  EXPECT_EQ(toastIds(),
            (QStringList{QStringLiteral("notification-105"), QStringLiteral("notification-104"),
                         QStringLiteral("notification-103"),
                         QStringLiteral("notification-summary-105")}));
  const DesktopToast &summary = toasts->shown().last();
  EXPECT_EQ(summary.title, QStringLiteral("Kordal alerts"));
  EXPECT_EQ(summary.body, QStringLiteral("+2 more alerts"));
  EXPECT_EQ(state->lastToastId(), 105);

  // The summary opens the Alerts page.
  QSignalSpy tapped(service, &NotificationService::tapped);
  // The summary carries no row route, so clicking it emits the Alerts page route.
  toasts->click(QStringLiteral("notification-summary-105"));
  ASSERT_EQ(tapped.size(), 1);
  EXPECT_EQ(tapped.first().first().toString(), QStringLiteral("/restaurant/notifications"));
}

TEST_F(NotificationsState, TextsFallBackAndFollowTheLanguage) {
  await(state->toggleLocale());
  ASSERT_EQ(state->locale(), QStringLiteral("bn"));
  AppStateProbe(*state).setLastToastId(10);
  Json rows = Json::array();
  // The rows hold only an id, so every title and body comes from the fallback texts. These follow
  // the locale at the time of the refresh: bn first, then the other locale after toggling back.
  for (int id = 11; id <= 14; ++id) rows.push_back(Json{{"id", id}});
  serverHolds(rows);

  await(state->refreshNotifications());
  // Four new rows give three single toasts and one summary for the remaining 4 - 3 = 1.
  ASSERT_EQ(toasts->shown().size(), 4);
  EXPECT_EQ(toasts->shown()[0].title, QStringLiteral("কর্ডাল"));
  EXPECT_EQ(toasts->shown()[0].body, QStringLiteral("নতুন আপডেট এসেছে"));
  EXPECT_EQ(toasts->shown()[3].title, QStringLiteral("কর্ডাল নোটিফিকেশন"));
  EXPECT_EQ(toasts->shown()[3].body, QStringLiteral("আরও 1টি নতুন নোটিফিকেশন"));

  await(state->toggleLocale());
  serverAdds(Json{{"id", 15}});
  await(state->refreshNotifications());
  EXPECT_EQ(toasts->shown().last().title, QStringLiteral("Kordal"));
  EXPECT_EQ(toasts->shown().last().body, QStringLiteral("New restaurant update"));
}

// A 500 answer makes refreshNotifications throw ApiFailure and leaves everything as it was. The
// list, the marker of 1 and the empty cache are unchanged, and no toast is shown even though row 3
// is new on the server.
TEST_F(NotificationsState, AFailedFetchChangesNothing) {
  AppStateProbe(*state).setLastToastId(1);
  AppStateProbe(*state).setNotifications(Json::array({notificationRow(1)}));
  const JsonPtr before = state->notificationList();
  serverAdds(notificationRow(3));
  server.addFault("GET", "/api/tenant/notifications", fake::Fault::answer(500));

  EXPECT_THROW(await(state->refreshNotifications()), ApiFailure);
  // This compares pointers, so it checks that the list object itself was not replaced.
  EXPECT_EQ(state->notificationList(), before);
  EXPECT_EQ(state->lastToastId(), 1);
  EXPECT_TRUE(toasts->shown().isEmpty());
  EXPECT_TRUE(cachedList().is_null());
}

// Failing toasts do not fail the refresh. The list and the cache are still stored, and the marker
// still moves to 2, so a later refresh treats row 2 as already seen.
TEST_F(NotificationsState, AToastServiceThatFailsDoesNotKeepTheListFromBeingStored) {
  AppStateProbe(*state).setLastToastId(1);
  serverHolds(Json::array({notificationRow(1), notificationRow(2)}));
  toasts->setFailing(true);

  EXPECT_NO_THROW(await(state->refreshNotifications()));
  EXPECT_EQ(state->lastToastId(), 2);
  EXPECT_EQ(state->notificationList()->size(), 2u);
  EXPECT_EQ(cachedList().size(), 2u);
}

// The answer arrives after the session was cleared, so it is dropped. The list stays empty and no
// marker is set.
TEST_F(NotificationsState, AnAnswerForAnEarlierSignInIsDropped) {
  serverHolds(Json::array({notificationRow(5)}));
  server.addFault("GET", "/api/tenant/notifications", fake::Fault::delay(300));
  // The refresh is started but not awaited yet, so the sign-out happens while its request is held
  // by the delay fault.
  QCoro::Task<> refresh = state->refreshNotifications();
  AppStateProbe(*state).setSession(std::nullopt); // signed out while the answer is on its way
  await(std::move(refresh));
  EXPECT_TRUE(state->notificationList()->empty());
  EXPECT_FALSE(state->lastToastId());
}

// ---------------------------------------------------------------------------- poll

class NotificationsPoll : public NotificationsState {
protected:
  // Runs the signed-in start with a one-hour first interval and the given notification interval,
  // which also defaults to an hour. Unless a test passes a short interval, the timer does not tick
  // on its own during the test.
  void startSignedIn(std::chrono::milliseconds notificationInterval = std::chrono::hours(1)) {
    state->setPollIntervals(std::chrono::hours(1), notificationInterval);
    await(state->startSignedIn());
    // Waits for the start-up refresh to end, so that faults added afterwards meet only the test's
    // own polls.
    waitUntil([&] { return !state->refreshing(); });
    ASSERT_NE(state->notificationTimer(), nullptr);
  }
};

// One poll failure case: the fault on the list fetch, and whether that fault should remove the
// notification timer.
struct PollFailureCase {
  const char *name;
  fake::Fault fault;
  bool stops;
};

class NotificationsPollFailure : public NotificationsPoll,
                                 public ::testing::WithParamInterface<PollFailureCase> {};

// A poll tick never throws and always ends with the running flag off. Only a refused sign-in
// removes the notification timer, and the orders timer is never removed.
TEST_P(NotificationsPollFailure, OnlyARefusedSignInStopsThePoll) {
  startSignedIn();
  if (HasFatalFailure()) return;
  server.addFault("GET", "/api/tenant/notifications", GetParam().fault);
  EXPECT_NO_THROW(await(state->pollNotifications()));
  EXPECT_FALSE(state->notificationsPollRunning());
  EXPECT_EQ(state->notificationTimer() == nullptr, GetParam().stops);
  EXPECT_NE(state->ordersTimer(), nullptr); // the orders poll goes on
}

// 401 and 403 stop the notification poll. A 500, a 404, a 429 and a dropped connection leave it
// running.
INSTANTIATE_TEST_SUITE_P(
    Table, NotificationsPollFailure,
    ::testing::Values(PollFailureCase{"Unauthorized", fake::Fault::answer(401), true},
                      PollFailureCase{"Forbidden", fake::Fault::answer(403), true},
                      PollFailureCase{"ServerError", fake::Fault::answer(500), false},
                      PollFailureCase{"NotFound", fake::Fault::answer(404), false},
                      PollFailureCase{"TooManyRequests", fake::Fault::answer(429), false},
                      PollFailureCase{"DroppedConnection", fake::Fault::drop(), false}),
    [](const ::testing::TestParamInfo<PollFailureCase> &info) {
      return std::string(info.param.name);
    });

TEST_F(NotificationsPoll, TheTimerTicksUntilA401ThenStaysOffUntilTheNextSignedInStart) {
  // With the short interval the timer ticks by itself, so the test only has to wait for a tick to
  // meet the 401 fault and drop the timer.
  startSignedIn(std::chrono::milliseconds(20));
  if (HasFatalFailure()) return;
  server.addFault("GET", "/api/tenant/notifications", fake::Fault::answer(401));
  ASSERT_TRUE(waitUntil([&] { return state->notificationTimer() == nullptr; }));
  server.clearFaults();

  // A new signed-in start after the faults are cleared creates the timer again.
  startSignedIn();
  if (HasFatalFailure()) return;
  EXPECT_NE(state->notificationTimer(), nullptr);
}

// The marker is 2 and the server adds row 3 to the demo's two rows. One tick therefore toasts only
// row 3, leaves three rows in the list and emits `changed` at least once.
TEST_F(NotificationsPoll, APollTickRefreshesAndNotifies) {
  AppStateProbe(*state).setLastToastId(2);
  serverAdds(notificationRow(3));
  QSignalSpy changed(state.get(), &AppState::changed);
  await(state->pollNotifications());
  EXPECT_GE(changed.size(), 1);
  EXPECT_EQ(toastIds(), QStringList{QStringLiteral("notification-3")});
  EXPECT_EQ(state->notificationList()->size(), 3u);
}

// The first poll is held by the delay fault. A second poll during that time returns at once
// without a request, and the running flag stays set until the first poll finishes. In the end
// exactly one GET was made.
TEST_F(NotificationsPoll, ASecondTickWhileOneRunsReturnsAtOnce) {
  server.addFault("GET", "/api/tenant/notifications", fake::Fault::delay(200));
  QCoro::Task<> first = state->pollNotifications();
  EXPECT_TRUE(state->notificationsPollRunning());
  await(state->pollNotifications());
  EXPECT_TRUE(state->notificationsPollRunning());
  await(std::move(first));
  EXPECT_FALSE(state->notificationsPollRunning());
  EXPECT_EQ(server.requestsTo("GET", "/api/tenant/notifications").size(), 1u);
}

// ---------------------------------------------------------------------------- clicks

TEST_F(NotificationsState, AClickedToastLeavesItsRouteForTheShell) {
  // The test itself connects `tapped` to queueNotificationRoute.
  QObject::connect(service, &NotificationService::tapped, state.get(),
                   [this](const QString &route) { state->queueNotificationRoute(route); });
  AppStateProbe(*state).setLastToastId(2);
  serverAdds(notificationRow(3, "/restaurant/orders/1004"));
  serverAdds(notificationRow(4, "/settings"));
  await(state->refreshNotifications());
  ASSERT_EQ(toasts->shown().size(), 2);

  // Row 4's "/settings" route is refused by the service. The window is still raised, but nothing
  // is queued.
  toasts->click(QStringLiteral("notification-4"));
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(state->pendingRoute(), std::nullopt);

  QSignalSpy changed(state.get(), &AppState::changed);
  // Row 3's route is queued, and `changed` fires exactly once.
  toasts->click(QStringLiteral("notification-3"));
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(changed.size(), 1);
  EXPECT_EQ(state->takeNotificationRoute(), QStringLiteral("/restaurant/orders/1004"));
  // Taking the route empties the queue, so a second take gives nullopt.
  EXPECT_EQ(state->takeNotificationRoute(), std::nullopt);
}

// ---------------------------------------------------------------------------- mark read

TEST_F(NotificationsState, MarkReadOnlineTellsTheServerAndQueuesNothing) {
  // The demo list holds one unread row, id 2. Online, marking it read updates the list, the cache
  // and the server store, posts an empty body, and leaves nothing queued for later.
  await(state->refreshNotifications());
  ASSERT_EQ(state->unreadNotificationCount(), 1); // the demo's id 2
  await(state->markNotificationRead(2));

  EXPECT_TRUE(rowRead(*state->notificationList(), 2));
  EXPECT_TRUE(rowRead(cachedList(), 2));
  EXPECT_EQ(state->unreadNotificationCount(), 0);
  const auto posts = server.requestsTo("POST", "/api/tenant/notifications/2/read");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_TRUE(posts[0].body.empty());
  EXPECT_TRUE(rowRead(server.storeCopy()["notifications"], 2));
  EXPECT_EQ(await(db->pendingCount(state->tenantKey())), 0);
}

// Offline, the row is marked read in the list and in the cache, and no POST is made. Exactly one
// POST is queued instead, with the read path, a body of {} and an idempotency key. When the
// connection returns, the sync sends it with that same key in the x-idempotency-key header.
TEST_F(NotificationsState, MarkReadOfflineQueuesOneReadThatIsSentLater) {
  await(state->refreshNotifications());
  goOffline();
  // Requests from before going offline are cleared, so the check below sees only what happened
  // offline.
  server.clearRequests();
  await(state->markNotificationRead(2));

  EXPECT_TRUE(rowRead(*state->notificationList(), 2));
  EXPECT_TRUE(rowRead(cachedList(), 2));
  EXPECT_TRUE(server.requestsTo("POST", "/api/tenant/notifications/2/read").empty());
  const QList<OfflineMutation> due = await(db->dueMutations(state->tenantKey()));
  ASSERT_EQ(due.size(), 1);
  EXPECT_EQ(due[0].method, QStringLiteral("POST"));
  EXPECT_EQ(due[0].path, QStringLiteral("/api/tenant/notifications/2/read"));
  EXPECT_EQ(parseJson(due[0].body.toUtf8()), Json::object());
  EXPECT_FALSE(due[0].idempotencyKey.isEmpty());
  EXPECT_EQ(await(db->pendingCount(state->tenantKey())), 1);

  connectivity.setOnline(true);
  // Waits for both the POST and the end of the sync's flush, so the server store is read only
  // after the flush is finished.
  ASSERT_TRUE(waitUntil([&] {
    return !server.requestsTo("POST", "/api/tenant/notifications/2/read").empty() &&
           !sync->flushing();
  }));
  const auto posts = server.requestsTo("POST", "/api/tenant/notifications/2/read");
  EXPECT_EQ(posts[0].header("x-idempotency-key"), due[0].idempotencyKey.toStdString());
  EXPECT_TRUE(rowRead(server.storeCopy()["notifications"], 2));
}

// A dropped connection on the read request is handled like being offline: the row is marked read
// locally and one read is queued for the id.
TEST_F(NotificationsState, MarkReadAfterANetworkFailureIsQueued) {
  await(state->refreshNotifications());
  server.addFault("POST", "/api/tenant/notifications/{id}/read", fake::Fault::drop());
  await(state->markNotificationRead(2));
  EXPECT_TRUE(rowRead(*state->notificationList(), 2));
  const QList<OfflineMutation> due = await(db->dueMutations(state->tenantKey()));
  ASSERT_EQ(due.size(), 1);
  EXPECT_EQ(due[0].path, QStringLiteral("/api/tenant/notifications/2/read"));
}

// A 404 from the server makes markNotificationRead throw ApiFailure. The local read state stays,
// and nothing is queued, so the refused read is not retried.
TEST_F(NotificationsState, MarkReadRefusedByTheServerFailsButKeepsTheLocalChange) {
  AppStateProbe(*state).setNotifications(Json::array({notificationRow(77)}));
  EXPECT_THROW(await(state->markNotificationRead(77)), ApiFailure); // unknown at the server: 404
  EXPECT_TRUE(rowRead(*state->notificationList(), 77));
  EXPECT_EQ(await(db->pendingCount(state->tenantKey())), 0);
}

} // namespace
} // namespace kordal
