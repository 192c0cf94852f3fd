// The state's fields, its small operations, sign-out and the slices that follow it.
#include "state_test_fixture.h"

#include "app_state/state_slice.h"

#include <QSignalSpy>

namespace kordal {
namespace {

// The fixture's fresh state before any sign-in or bootstrap. It is not ready, signed out, in the
// light theme and English at scale 1.0, on page 0 with no branch, with empty lists, generation 0,
// and online but not syncing. The logout test checks which of these values come back and which
// survive.
TEST_F(StateTest, StartsWithTheDefaults) {
  EXPECT_FALSE(state->ready());
  EXPECT_FALSE(state->startupStep().has_value());
  EXPECT_FALSE(state->session().has_value());
  EXPECT_EQ(state->themeMode(), ThemeMode::Light);
  EXPECT_EQ(state->locale(), QStringLiteral("en"));
  EXPECT_EQ(state->textScale(), 1.0);
  EXPECT_EQ(state->pageIndex(), 0);
  EXPECT_FALSE(state->branchId().has_value());
  EXPECT_EQ(*state->dashboard(), Json::object());
  EXPECT_EQ(*state->posMenu(), Json::object());
  EXPECT_EQ(*state->orders(), Json::array());
  EXPECT_EQ(*state->notificationList(), Json::array());
  EXPECT_TRUE(state->queuedOrderMutations()->isEmpty());
  EXPECT_TRUE(state->restaurantChoices()->isEmpty());
  EXPECT_EQ(state->refreshGeneration(), 0);
  EXPECT_TRUE(state->isOnline());
  EXPECT_FALSE(state->isSyncing());
  EXPECT_FALSE(state->isBackground());
}

// bilingual returns its second argument only while the locale is "bn". Each toggleLocale flips
// between "en" and "bn" and stores the new code under kordal_locale, so after two toggles the
// stored value is "en" again.
TEST_F(StateTest, BilingualPicksBengaliOnlyForBn) {
  const QString en = QStringLiteral("Orders"), bn = QStringLiteral("অর্ডার");
  EXPECT_EQ(state->bilingual(en, bn), en);
  await(state->toggleLocale());
  EXPECT_EQ(state->locale(), QStringLiteral("bn"));
  EXPECT_EQ(state->bilingual(en, bn), bn);
  await(state->toggleLocale());
  EXPECT_EQ(state->locale(), QStringLiteral("en"));
  EXPECT_EQ(preferences->string(QStringLiteral("kordal_locale")), QStringLiteral("en"));
}

// The kitchen service reads its Bengali flag from the state's locale, so a single locale toggle
// switches the ticket language without restarting printing.
TEST_F(StateTest, KitchenTicketsFollowTheLanguage) {
  EXPECT_FALSE(kitchen->isBengali());
  await(state->toggleLocale());
  EXPECT_TRUE(kitchen->isBengali());
}

// Each toggle flips the theme, stores the dark flag as a boolean and emits changed once: Dark then
// true, Light then false, two signals in all.
TEST_F(StateTest, ThemeToggleStoresTheFlag) {
  QSignalSpy spy(state.get(), &AppState::changed);
  await(state->toggleTheme());
  EXPECT_EQ(state->themeMode(), ThemeMode::Dark);
  EXPECT_EQ(preferences->boolean(QStringLiteral("kordal_dark_mode")), true);
  await(state->toggleTheme());
  EXPECT_EQ(state->themeMode(), ThemeMode::Light);
  EXPECT_EQ(preferences->boolean(QStringLiteral("kordal_dark_mode")), false);
  EXPECT_EQ(spy.count(), 2);
}

// setTextScale clamps into 0.85 to 1.15 before storing: 2.0 becomes 1.15 and 0.5 becomes 0.85, and
// the clamped value is what reaches the preferences.
TEST_F(StateTest, TextScaleIsClampedAndAnEqualValueWritesNothing) {
  const QString key = QStringLiteral("kordal_text_scale");
  await(state->setTextScale(2.0));
  EXPECT_EQ(state->textScale(), 1.15);
  EXPECT_EQ(preferences->number(key), 1.15);
  await(state->setTextScale(0.5));
  EXPECT_EQ(state->textScale(), 0.85);
  EXPECT_EQ(preferences->number(key), 0.85);

  // A marker value shows whether the preference is written again.
  preferences->setNumber(key, 0.99);
  // With the scale at 0.85, both 0.85 and 0.1 (which clamps to 0.85) equal the current value. So
  // neither emits nor writes, and the marker 0.99 survives. Only 1.0 differs, giving one signal
  // and overwriting the marker.
  QSignalSpy spy(state.get(), &AppState::changed);
  await(state->setTextScale(0.85));
  await(state->setTextScale(0.1)); // clamps to the current value
  EXPECT_EQ(spy.count(), 0);
  EXPECT_EQ(preferences->number(key), 0.99);
  await(state->setTextScale(1.0));
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(preferences->number(key), 1.0);
}

// Unlike setTextScale and selectBranch, selectPage notifies even when the index is unchanged, so
// two calls to page 1 give two signals.
TEST_F(StateTest, SelectPageNotifies) {
  QSignalSpy spy(state.get(), &AppState::changed);
  state->selectPage(1);
  state->selectPage(1);
  EXPECT_EQ(state->pageIndex(), 1);
  EXPECT_EQ(spy.count(), 2);
}

// An orders poll starts only when the page switches to 1 (Orders). Page 2 leads to no GET of the
// orders list even after events settle.
TEST_F(StateTest, SwitchingToOrdersStartsOneOrdersPoll) {
  signIn(fake::kAdminEmail);
  const std::string list = "/api/tenant/orders";
  state->selectPage(2);
  settleEvents(10);
  EXPECT_EQ(requestCount("GET", list), 0u);

  state->selectPage(1);
  // The test waits first for the single list GET and then for the poll to end, so that orders()
  // already holds the polled list when it is checked.
  ASSERT_TRUE(waitUntil([&] { return requestCount("GET", list) == 1; }));
  ASSERT_TRUE(waitUntil([&] { return !state->ordersPollRunning(); }));
  EXPECT_FALSE(state->orders()->empty()) << "the poll's list is shown";

  // Staying on Orders is no switch.
  state->selectPage(1);
  // Events settle long enough that a second poll would show; the count staying at 1 proves that
  // re-selecting the current page starts nothing.
  settleEvents(20);
  EXPECT_EQ(requestCount("GET", list), 1u);
}

TEST_F(StateTest, SelectBranchStoresItAndAllMeansNone) {
  signIn(fake::kAdminEmail);
  // Offline, selecting a branch only re-reads cached data, so the server must see no request at
  // all. Settling first keeps the outbox reload that going offline starts from counting as a
  // change.
  goOffline();    // offline, only the cached data follows the branch
  settleEvents(); // the outbox reload that going offline starts
  QSignalSpy spy(state.get(), &AppState::changed);
  // "all" is read as no branch, which is already the value, so nothing is emitted.
  await(state->selectBranch(QStringLiteral("all")));
  EXPECT_EQ(spy.count(), 0);
  // A real id is stored both in the state and in the session store, with one signal; selecting the
  // same id again stays silent.
  await(state->selectBranch(QStringLiteral("2")));
  EXPECT_EQ(state->branchId(), QStringLiteral("2"));
  EXPECT_EQ(state->sessionStore().branchId(), QStringLiteral("2"));
  EXPECT_EQ(spy.count(), 1);
  await(state->selectBranch(QStringLiteral("2")));
  EXPECT_EQ(spy.count(), 1);
  // nullopt clears the branch and deletes the stored preference. No refresh is left running, and
  // the empty request log shows the whole sequence stayed local.
  await(state->selectBranch(std::nullopt));
  EXPECT_FALSE(state->branchId().has_value());
  EXPECT_FALSE(preferences->contains(QStringLiteral("kordal_branch_id")));
  EXPECT_FALSE(state->refreshing());
  EXPECT_TRUE(server.requests().empty());
}

// Of the routes shown, the full URL and "/settings" are dropped without a signal. The padded
// "/restaurant/orders/42" is trimmed and queued with one signal. takeNotificationRoute hands it
// out once and then nullopt, and taking emits nothing.
TEST_F(StateTest, NotificationRoutesAreTrimmedAndTakenOnce) {
  QSignalSpy spy(state.get(), &AppState::changed);
  state->queueNotificationRoute(QStringLiteral("https://example.test/restaurant/x"));
  state->queueNotificationRoute(QStringLiteral("/settings"));
  EXPECT_EQ(spy.count(), 0);
  EXPECT_FALSE(state->takeNotificationRoute().has_value());
  state->queueNotificationRoute(QStringLiteral("  /restaurant/orders/42 \n"));
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(state->takeNotificationRoute(), QStringLiteral("/restaurant/orders/42"));
  EXPECT_FALSE(state->takeNotificationRoute().has_value());
  EXPECT_EQ(spy.count(), 1);
}

TEST_F(StateTest, TappedToastsReachThePendingRoute) {
  // A tapped toast before bootstrap has no subscriber yet and is lost. After bootstrap the same
  // tap lands in pendingRoute.
  Q_EMIT state->notifications().tapped(QStringLiteral("/restaurant/kds"));
  EXPECT_FALSE(state->pendingRoute().has_value()) << "followed before the start-up subscribed";
  await(state->bootstrap());
  Q_EMIT state->notifications().tapped(QStringLiteral("/restaurant/kds"));
  EXPECT_EQ(state->pendingRoute(), QStringLiteral("/restaurant/kds"));
}

TEST_F(StateTest, UnwatchLowersTheWatchersOnce) {
  // Each watchOrders call returns its own release callable. Calling the first one twice lowers the
  // count only once, so one watcher cannot release another's slot.
  auto first = state->watchOrders();
  auto second = state->watchOrders();
  EXPECT_EQ(state->orderWatchers(), 2);
  first();
  first();
  EXPECT_EQ(state->orderWatchers(), 1);
  second();
  EXPECT_EQ(state->orderWatchers(), 0);
}

TEST_F(StateTest, UnreadCountReadsIsReadLeniently) {
  // Read flags accepted: true, "TRUE" and 1. A false flag, a missing flag, "yes" and a row that is
  // not an object all count as unread, giving 4.
  AppStateProbe(*state).setNotifications(Json::array({
      Json{{"id", 1}, {"isRead", true}},
      Json{{"id", 2}, {"isRead", "TRUE"}},
      Json{{"id", 3}, {"isRead", 1}},
      Json{{"id", 4}, {"isRead", false}},
      Json{{"id", 5}},
      Json{{"id", 6}, {"isRead", "yes"}},
      Json("not a row"),
  }));
  EXPECT_EQ(state->unreadNotificationCount(), 4);
}

TEST_F(StateTest, OrderRowByIdReadsIdsLeniently) {
  // orderRowById returns the first row whose id reads as the number asked for. The string "12"
  // matches before the later numeric 12, so "A" wins. 13.9 reads as 13, so "B" is found for 13.
  AppStateProbe(*state).setOrders(Json::array({
      Json(7),
      Json{{"id", "12"}, {"order_number", "A"}},
      Json{{"id", 13.9}, {"order_number", "B"}},
      Json{{"id", 12}, {"order_number", "C"}},
  }));
  EXPECT_EQ(state->orderRowById(12)->value("order_number", ""), "A");
  EXPECT_EQ(state->orderRowById(13)->value("order_number", ""), "B");
  EXPECT_FALSE(state->orderRowById(99).has_value());
  // A row that is not an object reads as an empty one.
  EXPECT_EQ(state->orderRowById(0), Json::object());
}

TEST_F(StateTest, LogoutResetsTheSessionHalfAndKeepsThePcSettings) {
  // The kitchen is started and registered so that logout has a device to unregister; the two
  // routes just answer those calls.
  const AuthSession session = signIn(fake::kAdminEmail);
  startSync();
  server.route(
      "POST", "/api/tenant/print-devices/register",
      [](const fake::RecordedRequest &, Json &) { return fake::Reply::json(Json::object()); });
  server.route(
      "POST", "/api/tenant/print-devices/unregister",
      [](const fake::RecordedRequest &, Json &) { return fake::Reply::json(Json::object()); });
  kitchen->start(state->tenantKey());
  ASSERT_TRUE(waitUntil([&] { return kitchen->registered(); }));
  AppStateProbe probe(*state);
  // fillEverything sets both halves to values off the defaults. The kept checks below (Dark, "bn",
  // 1.1, the old error, toast 77, 2 watchers, generation 5) can only pass if logout leaves them
  // alone.
  probe.fillEverything();
  state->sessionStore().setBranchId(QStringLiteral("2"));
  // The offline save time is captured before logout to show it is not reset.
  const auto savedAt = state->offlineSavedAt();

  QSignalSpy spy(state.get(), &AppState::changed);
  await(state->logout());

  // Reset.
  EXPECT_FALSE(state->session().has_value());
  EXPECT_FALSE(state->branchId().has_value());
  EXPECT_FALSE(state->lastOfflineRef().has_value());
  EXPECT_FALSE(state->orderDetailsKey().has_value());
  EXPECT_FALSE(state->googleCredential().has_value());
  EXPECT_FALSE(state->pendingRoute().has_value());
  EXPECT_FALSE(state->pendingIdentifier().has_value());
  EXPECT_FALSE(state->pendingPassword().has_value());
  EXPECT_EQ(*state->dashboard(), Json::object());
  EXPECT_EQ(*state->posMenu(), Json::object());
  EXPECT_EQ(*state->signInProfile(), Json::object());
  EXPECT_EQ(*state->orders(), Json::array());
  EXPECT_EQ(*state->notificationList(), Json::array());
  EXPECT_TRUE(state->queuedOrderMutations()->isEmpty());
  EXPECT_TRUE(state->queuedPayments()->isEmpty());
  EXPECT_TRUE(state->restaurantChoices()->isEmpty());
  EXPECT_EQ(state->pendingCount(), 0);
  EXPECT_EQ(state->pageIndex(), 0);
  EXPECT_FALSE(state->needsRestaurantName());
  // Kept.
  EXPECT_EQ(state->themeMode(), ThemeMode::Dark);
  EXPECT_EQ(state->locale(), QStringLiteral("bn"));
  EXPECT_EQ(state->textScale(), 1.1);
  EXPECT_TRUE(state->ready());
  EXPECT_EQ(state->lastError(), QStringLiteral("an old failure"));
  EXPECT_EQ(state->offlineSavedAt(), savedAt);
  EXPECT_EQ(state->lastToastId(), 77);
  EXPECT_EQ(state->orderWatchers(), 2);
  EXPECT_EQ(state->refreshGeneration(), 5);
  // All these resets arrive through a single changed signal.
  EXPECT_EQ(spy.count(), 1);

  // The services followed.
  EXPECT_FALSE(state->sessionStore().current().has_value());
  EXPECT_FALSE(secureStore.contains(SessionStore::sessionKey));
  EXPECT_FALSE(preferences->contains(SessionStore::branchKey));
  EXPECT_FALSE(sync->tenantId().has_value());
  EXPECT_EQ(kitchen->state(), KitchenPrintState::stopped);
  EXPECT_FALSE(kitchen->tenant().has_value());
  // Exactly one unregistration is sent, carrying the device id kept under
  // DeviceIdentity::preferenceKey.
  const auto unregistrations = server.requestsTo("POST", "/api/tenant/print-devices/unregister");
  ASSERT_EQ(unregistrations.size(), 1u);
  EXPECT_EQ(unregistrations[0].json().value("device", ""),
            preferences->string(DeviceIdentity::preferenceKey)->toStdString());
  Q_UNUSED(session);
}

TEST_F(StateTest, LogoutGoesOnWhenTheServerCannotBeReached) {
  signIn(fake::kAdminEmail);
  server.route(
      "POST", "/api/tenant/print-devices/register",
      [](const fake::RecordedRequest &, Json &) { return fake::Reply::json(Json::object()); });
  // The unregister call never answers. With a 50 ms limit the kitchen gives up, and logout still
  // clears the session, although the request was sent once.
  server.addFault("POST", "/api/tenant/print-devices/unregister", fake::Fault::hang(0));
  kitchen->setUnregisterLimit(std::chrono::milliseconds(50));
  kitchen->start(state->tenantKey());
  ASSERT_TRUE(waitUntil([&] { return kitchen->registered(); }));
  await(state->logout());
  EXPECT_FALSE(state->session().has_value());
  EXPECT_EQ(server.requestsTo("POST", "/api/tenant/print-devices/unregister").size(), 1u);
  // The send given up on ends once its connection closes, while its client still exists.
  server.stop();
  settleEvents(20);
}

TEST_F(StateTest, DisposeEndsNotifications) {
  // After dispose, neither selectPage nor a direct notifyChanged reaches listeners, and a second
  // dispose returns without effect.
  QSignalSpy spy(state.get(), &AppState::changed);
  await(state->dispose());
  EXPECT_TRUE(state->disposed());
  state->selectPage(2);
  state->notifyChanged();
  EXPECT_EQ(spy.count(), 0);
  await(state->dispose()); // once only
}

// ---------------------------------------------------------------------------- slices

TEST_F(StateTest, SliceCallsBackOnlyWhenTheSelectionChanges) {
  // The slice keeps the selector's last result, read at construction without a callback. On each
  // changed signal it calls back only if the new tuple differs. A theme toggle notifies but
  // changes neither page nor locale, so the call count stays at 0.
  QObject owner;
  int calls = 0;
  using Selection = std::tuple<int, QString>;
  StateSlice<Selection> slice(
      &owner, *state,
      [](const AppState &s) {
        return Selection{s.pageIndex(), s.locale()};
      },
      [&](const Selection &) { ++calls; });
  EXPECT_EQ(slice.value(), (Selection{0, QStringLiteral("en")}));

  await(state->toggleTheme()); // not selected
  EXPECT_EQ(calls, 0);
  state->selectPage(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(std::get<0>(slice.value()), 3);
  // The repeated selectPage(3) still emits changed, but the selection is equal, so the count stays
  // at 1.
  state->selectPage(3); // notifies, same value
  EXPECT_EQ(calls, 1);
  await(state->toggleLocale());
  EXPECT_EQ(calls, 2);
}

TEST_F(StateTest, SliceSeesAReplacedListEvenWhenItIsEqual) {
  // A JsonPtr selection compares by pointer, not content. Notifying with the same object is no
  // change, but a new empty list equal to the old one still counts once, so every replacement
  // reaches the callback.
  QObject owner;
  int calls = 0;
  StateSlice<JsonPtr> slice(
      &owner, *state, [](const AppState &s) { return s.orders(); },
      [&](const JsonPtr &) { ++calls; });
  const JsonPtr before = state->orders();
  state->notifyChanged(); // same object
  EXPECT_EQ(calls, 0);
  AppStateProbe(*state).setOrders(Json::array()); // a new, equal list
  state->notifyChanged();
  EXPECT_EQ(calls, 1);
  EXPECT_NE(slice.value().get(), before.get());
}

TEST_F(StateTest, SlicesEndWithTheirOwner) {
  // Slices and followState callbacks live as long as their owner QObject; after the owner's scope
  // ends, selectPage(2) reaches none of them. followState takes a callback with or without the
  // selected value.
  int memberCalls = 0, followCalls = 0, valueSeen = -1;
  {
    QObject owner;
    StateSlice<int> slice(
        &owner, *state, [](const AppState &s) { return s.pageIndex(); },
        [&](const int &) { ++memberCalls; });
    followState(
        &owner, *state, [](const AppState &s) { return s.pageIndex(); }, [&] { ++followCalls; });
    followState(
        &owner, *state, [](const AppState &s) { return s.pageIndex(); },
        [&](const int &value) { valueSeen = value; });
    state->selectPage(1);
    EXPECT_EQ(memberCalls, 1);
    EXPECT_EQ(followCalls, 1);
    EXPECT_EQ(valueSeen, 1);
  }
  state->selectPage(2);
  EXPECT_EQ(memberCalls, 1);
  EXPECT_EQ(followCalls, 1);
  EXPECT_EQ(valueSeen, 1);

  // A slice dropped before its owner stops as well.
  QObject owner;
  auto slice = std::make_unique<StateSlice<int>>(
      &owner, *state, [](const AppState &s) { return s.pageIndex(); },
      [&](const int &) { ++memberCalls; });
  // Resetting the slice before its owner also disconnects it, so page 4 leaves the count at 1.
  slice.reset();
  state->selectPage(4);
  EXPECT_EQ(memberCalls, 1);
}

} // namespace
} // namespace kordal
