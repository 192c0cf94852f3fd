#pragma once
// An application state over real services: the fake tenant API on loopback, a SQLite file and
// a preferences file in a temporary folder, the in-memory secure store and the switchable
// connectivity of the platform layer.

#include "app_state/app_state.h"
#include "data/preferences.h"
#include "features/printing/printing_kitchen_service.h"
#include "platform/connectivity.h"
#include "platform/secure_store.h"
#include "support/event_wait.h"
#include "support/fake_api/fake_api.h"
#include "support/task_run.h"

#include <QCoroTask>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

namespace kordal {

// Reaches the fields that the sign-in and start-up operations set.
class AppStateProbe {
public:
  explicit AppStateProbe(AppState &state) : _s(state) {}
  void setSession(const std::optional<AuthSession> &session) {
    _s._session = session ? std::make_shared<const AuthSession>(*session) : nullptr;
  }
  void setBranch(std::optional<QString> id) { _s._branchId = std::move(id); }
  void setOrders(Json rows) { _s._orders = std::make_shared<const Json>(std::move(rows)); }
  void setDashboard(Json dashboard) {
    _s._dashboard = std::make_shared<const Json>(std::move(dashboard));
  }
  void setNotifications(Json rows) {
    _s._notificationList = std::make_shared<const Json>(std::move(rows));
  }
  AppState &state() { return _s; }
  // Before the start-up runs (it subscribes to the service's taps).
  void setNotificationService(std::unique_ptr<NotificationService> service) {
    _s._notifications = std::move(service);
  }
  void setLastToastId(std::optional<qint64> id) { _s._lastToastId = id; }
  void setLocale(QString locale) { _s._locale = std::move(locale); }
  // One back-office write as the screens send it.
  QCoro::Task<Json> send(QString path, RequestOptions options) {
    return _s.send(std::move(path), std::move(options));
  }

  // Orders: the flags and fields the orders poll and the queued orders read.
  void setPosMenu(Json menu) { _s._posMenu = std::make_shared<const Json>(std::move(menu)); }
  void setPage(int page) { _s._pageIndex = page; }
  void setRefreshing(bool on) { _s._refreshing = on; }
  void setManualRefreshing(bool on) { _s._manualRefreshing = on; }
  void setOrdersPollRunning(bool on) { _s._ordersPollRunning = on; }

  // Gives every field a value other than its start value.
  void fillEverything() {
    _s._ready = true;
    _s._lastError = QStringLiteral("an old failure");
    _s._themeMode = ThemeMode::Dark;
    _s._locale = QStringLiteral("bn");
    _s._textScale = 1.1;
    _s._pageIndex = 3;
    _s._branchId = QStringLiteral("2");
    _s._pendingCount = 4;
    OfflineMutation queued;
    queued.id = QStringLiteral("q1");
    _s._queuedOrderMutations =
        std::make_shared<const QList<OfflineMutation>>(QList<OfflineMutation>{queued});
    queued.id = QStringLiteral("p1");
    _s._queuedPayments =
        std::make_shared<const QList<OfflineMutation>>(QList<OfflineMutation>{queued});
    _s._lastOfflineRef = QStringLiteral("T-ABCDEF12");
    _s._offlineSavedAt = QDateTime(QDate(2025, 6, 1), QTime(10, 0));
    _s._dashboard = std::make_shared<const Json>(Json{{"sales", 10}});
    _s._posMenu = std::make_shared<const Json>(Json{{"items", Json::array()}});
    _s._orders = std::make_shared<const Json>(Json::array({Json{{"id", 1}}}));
    _s._notificationList = std::make_shared<const Json>(Json::array({Json{{"id", 9}}}));
    _s._restaurantChoices = std::make_shared<const QList<RestaurantChoice>>(
        QList<RestaurantChoice>{RestaurantChoice{QStringLiteral("t1"), QStringLiteral("One"), {}}});
    _s._needsRestaurantName = true;
    _s._signInProfile = std::make_shared<const Json>(Json{{"email", "a@b.test"}});
    _s._pendingIdentifier = QStringLiteral("owner@demo.test");
    _s._pendingPassword = QStringLiteral("secret");
    _s._googleCredential = QStringLiteral("id-token");
    _s._lastToastId = 77;
    _s._orderWatchers = 2;
    _s._pendingRoute = QStringLiteral("/restaurant/orders");
    _s._refreshGeneration = 5;
    _s._orderDetailsKey = QStringLiteral("demo-restaurant/order-details");
  }

private:
  AppState &_s;
};

// Runs the event loop until the task ends; its value, or its error thrown here. A task still
// running after runSync's bound fails the test at the caller's line.
template <typename T>
T await(QCoro::Task<T> task, std::source_location where = std::source_location::current()) {
  return tasks::runSync(task, tasks::kTaskWaitMs, where);
}

class StateTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(server.start());
    preferences = std::make_unique<Preferences>(folder.filePath(QStringLiteral("preferences.ini")));
    auto sessions = std::make_unique<SessionStore>(secureStore, *preferences);
    auto api = std::make_unique<ApiClient>(*sessions, apiOrigin());
    auto database = std::make_unique<LocalDatabase>(folder.path());
    auto engine = std::make_unique<SyncEngine>(*database, *api, connectivity, *sessions);
    auto printing = std::make_unique<PrintingKitchenService>(*api, *preferences);
    kitchen = printing.get();
    sync = engine.get();
    db = database.get();
    state = std::make_unique<AppState>(std::move(api), std::move(database), nullptr,
                                       std::move(printing), nullptr, std::move(sessions),
                                       std::move(engine), *preferences);
    state->setRefreshWaitStep(std::chrono::milliseconds(1));
  }

  void TearDown() override {
    if (!state) return;
    waitUntil([&] {
      return !state->refreshing() && !state->busy() && !state->manualRefreshing() &&
             !sync->flushing();
    });
    settleEvents(5);
    await(state->dispose());
    state.reset();
  }

  // Where the state's API client sends its requests.
  virtual QString apiOrigin() { return server.origin(); }

  // Signs the user in at the fake API and makes the session current everywhere.
  AuthSession signIn(const char *email) {
    const Json answer = server.sessionFor(email);
    EXPECT_TRUE(answer.is_object()) << email;
    AuthSession session = AuthSession::fromJson(answer);
    await(state->sessionStore().save(session));
    AppStateProbe(*state).setSession(session);
    return session;
  }

  // Starts the sync engine for the session's tenant and waits for its first run.
  void startSync() {
    await(sync->start(state->tenantKey()));
    waitUntil([&] { return !sync->flushing(); });
    settleEvents(3);
  }

  // The engine follows the monitor once it runs.
  void goOffline() {
    if (!sync->tenantId()) startSync();
    connectivity.setOnline(false);
    ASSERT_FALSE(state->isOnline());
  }

  std::size_t requestCount(const std::string &method, const std::string &path) const {
    return server.requestsTo(method, path).size();
  }

  QTemporaryDir folder;
  fake::FakeApi server;
  std::unique_ptr<Preferences> preferences;
  MemorySecureStore secureStore;
  FakeConnectivity connectivity{true};
  std::unique_ptr<AppState> state;
  SyncEngine *sync = nullptr;
  LocalDatabase *db = nullptr;
  PrintingKitchenService *kitchen = nullptr;
};

} // namespace kordal
