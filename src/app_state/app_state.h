#pragma once
// The one observable state of the app: it owns the long-lived services, holds what more than
// one screen shows, and emits changed() after every change. Screens follow it through
// StateSlice (state_slice.h). List and map fields are shared, immutable values: an operation
// replaces them with new objects, so an unchanged field keeps its identity.

#include "core/async.h"
#include "core/bilingual_text.h"
#include "core/json.h"
#include "core/operation_key.h"
#include "data/api_client.h"
#include "data/auth_session.h"
#include "data/firebase_service.h"
#include "data/kitchen_print_service.h"
#include "data/local_database.h"
#include "data/notification_service.h"
#include "data/session_store.h"
#include "data/sync_engine.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

class QTimer;

namespace kordal {

class Preferences;

using JsonPtr = std::shared_ptr<const Json>;

enum class ThemeMode { Light, Dark };

// Label of the running start-up step.
struct StartupStep {
  QString bn;
  QString en;
  bool operator==(const StartupStep &) const = default;
};

// One restaurant that a sign-in answer offers.
struct RestaurantChoice {
  QString tenantId;
  QString name;
  std::optional<QString> subdomain;
  static RestaurantChoice fromJson(const Json &value);
  bool operator==(const RestaurantChoice &) const = default;
};

// The memoised load of the order-details cache; completed with the order operations.
struct OrderDetailsLoad;

// A queued order create shown as an order: its outbox row and a row shaped like the server's
// order list.
struct QueuedOrder {
  OfflineMutation mutation;
  Json row;
};

// A sign-out that finished but left the session in the secure store; the message is for the
// user, in the language of the moment.
class SignOutError : public std::runtime_error {
public:
  explicit SignOutError(const QString &message);
  const QString &message() const { return _message; }

private:
  QString _message;
};

class AppState : public QObject {
  Q_OBJECT
public:
  // Set when a sign-out could not remove the stored session: the next start removes it
  // before restoring and signs nobody in.
  static inline const QString sessionRemovalKey = QStringLiteral("kordal_session_removal_pending");

  // Takes the seven services. Firebase, notifications and kitchen printing may be null: a build
  // without them gets services that do nothing. The preferences object (and the connectivity
  // monitor and secure store behind the services) must outlive the state.
  AppState(std::unique_ptr<ApiClient> api, std::unique_ptr<LocalDatabase> database,
           std::unique_ptr<KordalFirebaseService> firebase,
           std::unique_ptr<KitchenPrintService> kitchenPrint,
           std::unique_ptr<NotificationService> notifications,
           std::unique_ptr<SessionStore> sessionStore, std::unique_ptr<SyncEngine> sync,
           Preferences &preferences, QObject *parent = nullptr);
  ~AppState() override;

  // ---- services
  LocalDatabase &database() const { return *_database; }
  SessionStore &sessionStore() const { return *_sessionStore; }
  ApiClient &api() const { return *_api; }
  KordalFirebaseService &firebase() const { return *_firebase; }
  NotificationService &notifications() const { return *_notifications; }
  SyncEngine &sync() const { return *_sync; }
  KitchenPrintService &kitchenPrint() const { return *_kitchenPrint; }
  Preferences &preferences() const { return *_preferences; }
  // The preferences object to use from now on (after its file was recreated).
  void setPreferences(Preferences &preferences) { _preferences = &preferences; }

  // ---- fields
  bool ready() const { return _ready; }
  const std::optional<StartupStep> &startupStep() const { return _startupStep; }
  const std::optional<QString> &startupError() const { return _startupError; }
  bool busy() const { return _busy; }
  bool refreshing() const { return _refreshing; }
  int refreshGeneration() const { return _refreshGeneration; }
  bool manualRefreshing() const { return _manualRefreshing; }
  const std::optional<QString> &lastError() const { return _lastError; }
  // The signed-in session; none when signed out.
  std::optional<AuthSession> session() const;
  // The same session object as long as nobody signs in or out (compare by pointer).
  const std::shared_ptr<const AuthSession> &sessionHandle() const { return _session; }
  bool signedIn() const { return _session != nullptr; }
  ThemeMode themeMode() const { return _themeMode; }
  const QString &locale() const { return _locale; }
  double textScale() const { return _textScale; }
  int pageIndex() const { return _pageIndex; }
  // Selected branch; none for all branches.
  const std::optional<QString> &branchId() const { return _branchId; }
  int pendingCount() const { return _pendingCount; }
  // Items in the till's cart that are not a sale yet; 0 when no till is open.
  int openCartItems() const { return _openCartItems; }
  void setOpenCartItems(int items) { _openCartItems = items; }
  const std::shared_ptr<const QList<OfflineMutation>> &queuedOrderMutations() const {
    return _queuedOrderMutations;
  }
  const std::optional<QString> &lastOfflineRef() const { return _lastOfflineRef; }
  // The server's answer to the last order create that reached it; null after a queued or
  // refused one.
  const JsonPtr &lastCreatedOrder() const { return _lastCreatedOrder; }
  const std::shared_ptr<const QList<OfflineMutation>> &queuedPayments() const {
    return _queuedPayments;
  }
  const std::optional<QDateTime> &offlineSavedAt() const { return _offlineSavedAt; }
  const JsonPtr &dashboard() const { return _dashboard; }
  const JsonPtr &posMenu() const { return _posMenu; }
  const JsonPtr &orders() const { return _orders; }
  const JsonPtr &notificationList() const { return _notificationList; }
  const std::shared_ptr<const QList<RestaurantChoice>> &restaurantChoices() const {
    return _restaurantChoices;
  }
  bool needsRestaurantName() const { return _needsRestaurantName; }
  const JsonPtr &signInProfile() const { return _signInProfile; }
  const std::optional<QString> &pendingIdentifier() const { return _pendingIdentifier; }
  const std::optional<QString> &pendingPassword() const { return _pendingPassword; }
  const std::optional<QString> &googleCredential() const { return _googleCredential; }
  const std::optional<qint64> &lastToastId() const { return _lastToastId; }
  bool disposed() const { return _disposed; }
  bool notificationsPollRunning() const { return _notificationsPollRunning; }
  QTimer *notificationTimer() const { return _notificationTimer.get(); }
  QTimer *ordersTimer() const { return _ordersTimer.get(); }
  bool ordersPollRunning() const { return _ordersPollRunning; }
  int orderWatchers() const { return _orderWatchers; }
  const std::optional<QString> &pendingRoute() const { return _pendingRoute; }
  bool refreshAgain() const { return _refreshAgain; }
  const std::optional<QString> &orderDetailsKey() const { return _orderDetailsKey; }

  // ---- small operations
  // Emits changed() unless disposed.
  void notifyChanged();
  // The Bengali text when the locale is "bn", else the English one.
  QString bilingual(const QString &en, const QString &bn) const;
  QString bilingual(const BilingualText &text) const;
  void selectPage(int page);
  // These change the field first, then write the preference (a failed write throws after the
  // field changed and before the notification).
  QCoro::Task<> toggleTheme();
  QCoro::Task<> toggleLocale();
  QCoro::Task<> setTextScale(double value);
  // None or "all" selects all branches.
  QCoro::Task<> selectBranch(std::optional<QString> id);
  // The tenant's subdomain as the server gave it (or its stored copy); throws when it cannot be
  // read or the answer holds none.
  QCoro::Task<QString> subdomain();
  // Keeps the orders poll alive off the Orders page until the returned function is called.
  std::function<void()> watchOrders();
  void queueNotificationRoute(const QString &route);
  std::optional<QString> takeNotificationRoute();
  int unreadNotificationCount() const;
  // The sync engine is sending.
  bool isSyncing() const;
  // The sync engine's verdict on connectivity.
  bool isOnline() const;
  // The server refused the session's token while sending the outbox; the rows wait for the
  // cashier to sign in again.
  bool syncNeedsSignIn() const;
  // The application is hidden or suspended.
  bool isBackground() const;
  void stopOrdersPolling();
  // Always ends signed out with everything that needs a session stopped. When the secure store
  // could not remove the stored session, throws SignOutError afterwards (the next start
  // removes it).
  QCoro::Task<> logout();
  // Ends the run: no notification from now on, services stopped, database closed.
  QCoro::Task<> dispose();

  // ---- cache, reads and writes
  // The session's tenant id, or "unknown-tenant".
  QString tenantKey() const;
  // The cache key with "@" + branch for branch-scoped keys and "~" + user id for user-scoped
  // ones.
  QString scopedCacheKey(const QString &key) const;
  static bool isBranchScopedKey(const QString &key);
  static bool isUserScopedKey(const QString &key);
  // Keys of one person's own data: scoped by user for every user type.
  static bool isPerUserKey(const QString &key);

  // Online: GET path, stored under the scoped "module-" + cacheKey, returned. Offline or
  // after a network failure: the stored copy (null when none). Other errors reach the caller.
  QCoro::Task<Json> cachedRead(QString cacheKey, QString path);
  // cachedRead that says where the answer came from: fresh only when the server answered now.
  struct SourcedRead {
    Json body;
    bool fresh = false;
  };
  QCoro::Task<SourcedRead> sourcedRead(QString cacheKey, QString path);
  // When the copy that cachedRead keeps for the key was saved.
  QCoro::Task<std::optional<QDateTime>> moduleCachedAt(QString cacheKey);
  // A small note kept beside that copy, under the copy's scoped key + suffix (null when none).
  QCoro::Task<Json> moduleCacheNote(QString cacheKey, QString suffix);
  QCoro::Task<> writeModuleCacheNote(QString cacheKey, QString suffix, Json note);
  // online() when online, cached() when offline or after a network failure of online().
  template <typename T>
  QCoro::Task<T> onlineOrCached(std::function<QCoro::Task<T>()> online,
                                std::function<QCoro::Task<T>()> cached);
  // True for an ApiFailure without an answer (the fallback rule's network failure).
  static bool isNetworkFailure(const std::exception_ptr &error);

  // Sends one change; offline it throws at once with offlineRefusalText (nothing is queued).
  // A PUT to an order's items also refreshes that order's cached details. ApiFailure passes.
  // key: the user's operation; the write carries its key for this method, path and body, so
  // every press of the same change is the same request to the server.
  QCoro::Task<Json> sendMutation(QString path, std::optional<Json> data, QString method,
                                 OperationKey key);
  QCoro::Task<Json> sendMutation(QString path, MultipartForm form, QString method,
                                 OperationKey key);
  QString offlineRefusalText(const QString &path) const;
  // Whether the signed-in session may send this write (false only for the demo's refusals).
  bool demoMayWrite(const QString &method, const QString &path) const;
  static bool demoAllows(const QString &method, const QString &path);

  QCoro::Task<> refreshAll();
  // After the restaurant's name was saved: what shows it (the dashboard's tenant) has it now.
  void showRestaurantName(const QString &name);
  // Reads the POS menu again after a write that changes what the till prices or prints with
  // (one more run when a read is running), then bumps tillGeneration. Never throws.
  QCoro::Task<> refreshTill();
  int tillGeneration() const { return _tillGeneration; }
  // A write to this path changes the menu, charges, kitchens, payment methods, discounts or
  // outlets the till works with.
  static bool changesTill(const QString &path);
  // After a write: refreshAll, or one more run after the one that is running.
  QCoro::Task<> refreshAfterWrite();
  QCoro::Task<> syncOfflineData(bool background = false);
  QCoro::Task<bool> manualRefresh();
  // Runs the sync engine now, then reloads the outbox state.
  QCoro::Task<> flushQueue();
  void _onFlushed(const SyncReport &report);
  QCoro::Task<Json> refreshOrderDetails(qint64 orderId);
  std::optional<Json> orderRowById(qint64 orderId) const;

  // ---- loaders of the signed-in app
  QCoro::Task<> loadCachedState();
  QCoro::Task<> reloadOutboxState();
  QCoro::Task<> refreshDashboard();
  QCoro::Task<> refreshOrders();
  QCoro::Task<> refreshNotifications();
  QCoro::Task<> pollOrders();
  QCoro::Task<> putOrderDetails(Json order);
  void _onSyncChanged();
  QCoro::Task<> _keepSyncedOrder(OfflineMutation row, Json answer);

  // ---- start-up (app_state_startup.cpp)
  // The error of a start-up step that gave no answer within its limit.
  class StepTimeout : public std::runtime_error {
  public:
    explicit StepTimeout(int seconds);
  };
  // One logged, time-limited step: "> " + label, then "  ok " + label + " (n ms)"; a failure is
  // logged under the label, a time-out under label + " — no answer after " + seconds + " s",
  // and the error reaches the caller. The action is not cancelled at the limit; its late
  // result is dropped. second: how long one second of the limit lasts.
  using StartupAction = std::function<QCoro::Task<>()>;
  static QCoro::Task<> runStartupStep(int seconds, StartupAction action, QString label,
                                      class StartupLog &log,
                                      std::chrono::milliseconds second = std::chrono::seconds(1));
  // The six start-up steps; completes when they finished or start-up stopped. Retry runs it
  // again on the same services.
  QCoro::Task<> bootstrap();
  QCoro::Task<> retryStartup() { return bootstrap(); }
  // Stops start-up with the reason: message + ": " + error.
  void failStartup(const QString &message, const QString &error);
  // Sets the local files and the stored session aside and runs the start-up steps again.
  QCoro::Task<> startFresh();
  // The log the start-up steps write to (StartupLog::instance() unless set).
  class StartupLog &startupLog() const;
  void setStartupLog(class StartupLog &log) { _startupLog = &log; }
  // How long one second of the step limits lasts (tests shorten it).
  void setStartupSecond(std::chrono::milliseconds second) { _startupSecond = second; }
  // Where the settings step takes the preferences object from (load: loads it when that has
  // not happened yet and throws PreferencesError when it cannot be read), and how Start fresh
  // lets go of it before its file is moved aside. Without a source the object given at
  // construction is used.
  void setPreferencesSource(std::function<Preferences &()> load, std::function<void()> release);
  // Replaces the database open of the first step (tests).
  void setDatabaseOpener(std::function<QCoro::Task<>()> open) { _databaseOpener = std::move(open); }
  // Whether the tapped notification routes are followed (subscribed once by the start-up).
  bool tapSubscribed() const { return bool(_tapSubscription); }
  // The main window is hidden or minimised, as the window layer reports it.
  void setWindowHidden(bool hidden) { _windowHidden = hidden; }
  bool windowHidden() const { return _windowHidden; }

  // ---- sign-in (app_state_sign_in.cpp)
  // Each is true when a session was stored and the signed-in app started; none throws. A
  // failure leaves its text in lastError; a follow-up answer (restaurant choice or name)
  // gives false without one.
  QCoro::Task<bool> signIn(QString identifier, QString password,
                           std::optional<QString> tenantId = std::nullopt);
  QCoro::Task<bool> tryDemo();
  // fresh: a new sign-in in the browser instead of reusing googleCredential.
  QCoro::Task<bool> signInWithGoogle(bool fresh = false,
                                     std::optional<QString> restaurantName = std::nullopt,
                                     std::optional<QString> tenantId = std::nullopt);
  // Puts the session in place of the current one in memory only: nothing is stored and no
  // listener is notified (a saved profile).
  void replaceSessionInMemory(const AuthSession &session);

  // ---- orders, outbox and signed-in start (app_state_orders.cpp, app_state_signed_in.cpp)
  // Starts everything that needs a session; called after start-up and every sign-in.
  QCoro::Task<> startSignedIn();
  // The orders poll every 20 s and the notification poll every 45 s; take effect at the next
  // startSignedIn.
  void setPollIntervals(std::chrono::milliseconds orders, std::chrono::milliseconds notifications) {
    _ordersPollInterval = orders;
    _notificationPollInterval = notifications;
  }
  // "kordal_last_toast_id_" + the tenant.
  QString lastToastKey() const;
  void saveLastToastId(qint64 id);

  // "T-" and the first 8 characters of the outbox id without "-", upper case.
  static QString offlineRef(const QString &outboxId);
  // Where a payment on a queued order is queued: "/api/tenant/orders/local-<id>/pay".
  static QString queuedOrderPayPath(const QString &outboxId);
  // The payload with "branchId" set to the branch when it is a positive integer and the payload
  // has none.
  static Json withBranchId(const Json &payload, const std::optional<QString> &branchId);
  // True when the order was created on the server or queued; false (with lastError) when the
  // server refused it. Database errors reach the caller. A 2xx answer without the new order's
  // id queues the sale. The same payload sent again after a failure keeps its idempotency key.
  QCoro::Task<bool> createOrder(Json payload);
  // The sale being rung up has ended (its cart cleared, a new sale begun, another bill loaded):
  // the next press is a new sale under new keys, even for an identical cart.
  void endSale();
  // A payment on a server order (orderId) or on a queued one (its outbox id). True when it was
  // recorded or queued; false (with lastError) when the server refused it. The same order,
  // amount and method sent again after a failure keeps its idempotency key.
  QCoro::Task<bool> recordOrderPayment(std::optional<qint64> orderId,
                                       std::optional<QString> localOrderId, double amount,
                                       Json paymentMethodId, std::optional<QString> note);
  QCoro::Task<> applyPaymentToCachedOrders(qint64 orderId, double amount);
  // The queued order creates as orders, with totals recomputed from the POS menu.
  QList<QueuedOrder> queuedOrders() const;
  // The POS menu's items by id (a later duplicate wins).
  std::map<qint64, Json> menuItemsById() const;
  // The payload's items as order item rows, priced from the POS menu.
  Json orderItemRows(const Json &payload) const;

  // Online: the server's order, stored in the details cache; offline or after a network
  // failure: the cached details merged with the list row. Throws a network ApiFailure when the
  // order is in neither.
  QCoro::Task<Json> orderDetails(qint64 orderId);
  // Stores a created order, with the payload's items when the answer has none.
  QCoro::Task<> rememberOrderDetails(Json order, Json payload);
  // The shared order-details object of the current tenant, branch and user, loaded once.
  QCoro::Task<std::shared_ptr<Json>> orderDetailsCache();
  QCoro::Task<Json> readOrderDetailsCache(QString tenant, QString key);
  // The id of the first listed order with that number; none when it is 0 or nothing matches.
  std::optional<qint64> orderIdByNumber(const std::optional<QString> &number) const;

  // ---- notifications (app_state_notifications.cpp)
  // One tick of the notification poll: a refresh, unless one is running; a 401 or 403 answer
  // stops the poll until the next signed-in start, other failures are ignored.
  QCoro::Task<> pollNotifications();
  // Marks the notification read in the list and the cache at once, then at the server; offline
  // or after a network failure the request is queued. Other failures reach the caller.
  QCoro::Task<> markNotificationRead(qint64 id);
  // Queues the read request in the outbox under the key (a new one when none) and reloads the
  // outbox state.
  QCoro::Task<> queueNotificationRead(qint64 id,
                                      std::optional<QString> idempotencyKey = std::nullopt);
  // "/api/tenant/notifications/" + id + "/read".
  static QString notificationReadPath(qint64 id);

  // Pause between checks while a manual refresh waits for a running one (100 ms, 300 times).
  void setRefreshWaitStep(std::chrono::milliseconds step) { _refreshWaitStep = step; }

Q_SIGNALS:
  void changed();

private:
  friend class AppStateProbe; // tests

  QCoro::Task<Json> cachedOnline(QString cacheKey, QString path);
  QCoro::Task<Json> cachedCopy(QString cacheKey);
  QCoro::Task<SourcedRead> sourcedOnline(QString cacheKey, QString path);
  QCoro::Task<SourcedRead> sourcedCopy(QString cacheKey);
  QCoro::Task<> downloadRow(QString tenant, QString cacheKey, QString scopedKey, QString path);
  QCoro::Task<> refreshOrderDetailsQuietly(qint64 orderId);
  QCoro::Task<Json> send(QString path, RequestOptions options);
  QCoro::Task<> syncChangedTask();

  std::unique_ptr<LocalDatabase> _database;
  std::unique_ptr<SessionStore> _sessionStore;
  std::unique_ptr<ApiClient> _api;
  std::unique_ptr<KordalFirebaseService> _firebase;
  std::unique_ptr<NotificationService> _notifications;
  std::unique_ptr<SyncEngine> _sync;
  std::unique_ptr<KitchenPrintService> _kitchenPrint;

  bool _ready = false;
  std::optional<StartupStep> _startupStep;
  std::optional<QString> _startupError;
  bool _busy = false;
  bool _refreshing = false;
  int _refreshGeneration = 0;
  int _tillGeneration = 0;
  bool _tillRefreshing = false;
  bool _tillAgain = false;
  bool _manualRefreshing = false;
  std::optional<QString> _lastError;
  std::shared_ptr<const AuthSession> _session;
  ThemeMode _themeMode = ThemeMode::Light;
  QString _locale = QStringLiteral("en");
  double _textScale = 1.0;
  int _pageIndex = 0;
  std::optional<QString> _branchId;
  int _pendingCount = 0;
  int _openCartItems = 0;
  std::shared_ptr<const QList<OfflineMutation>> _queuedOrderMutations;
  std::optional<QString> _lastOfflineRef;
  JsonPtr _lastCreatedOrder;
  std::shared_ptr<const QList<OfflineMutation>> _queuedPayments;
  std::optional<QDateTime> _offlineSavedAt;
  JsonPtr _dashboard;
  JsonPtr _posMenu;
  JsonPtr _orders;
  JsonPtr _notificationList;
  std::shared_ptr<const QList<RestaurantChoice>> _restaurantChoices;
  bool _needsRestaurantName = false;
  JsonPtr _signInProfile;
  std::optional<QString> _pendingIdentifier;
  std::optional<QString> _pendingPassword;
  std::optional<QString> _googleCredential;
  std::optional<qint64> _lastToastId;
  bool _disposed = false;
  bool _notificationsPollRunning = false;
  std::unique_ptr<QTimer> _notificationTimer;
  std::unique_ptr<QTimer> _ordersTimer;
  bool _ordersPollRunning = false;
  int _orderWatchers = 0;
  // The polls and refreshes in flight: dispose cancels their requests and waits for them, so
  // none resumes into a state or a database that has gone.
  RunningTasks _background;
  CancelToken _backgroundCancel;
  // A read of the background work: cancelled by dispose.
  RequestOptions backgroundRead() const;
  QMetaObject::Connection _tapSubscription;
  std::optional<QString> _pendingRoute;
  bool _refreshAgain = false;
  std::shared_ptr<OrderDetailsLoad> _orderDetailsFuture;
  std::optional<QString> _orderDetailsKey;

  Preferences *_preferences;
  std::chrono::milliseconds _refreshWaitStep{100};

  // ---- start-up fields
  QCoro::Task<> step(BilingualText label, StartupAction action, int seconds = 10);
  QCoro::Task<> loadPreferences();
  void applyPreferences();
  class StartupLog *_startupLog = nullptr;
  std::chrono::milliseconds _startupSecond{1000};
  std::function<Preferences &()> _preferencesLoad;
  std::function<void()> _preferencesRelease;
  std::function<QCoro::Task<>()> _databaseOpener;
  bool _windowHidden = false;

  // The sign-out without its message: the store's error when the stored session stayed.
  QCoro::Task<std::optional<QString>> _signOut();

  // ---- sign-in fields
  QCoro::Task<> _storeSession(AuthSession session, bool google);
  void _beginSignIn();
  bool _failSignIn(const std::exception_ptr &error);
  bool _finishSignIn(bool signedIn);
  void _keepRestaurantChoices(const Json &reply);

  // ---- orders fields
  void startOrdersPolling();
  void onOrdersTick();
  void onNotificationTick();
  QCoro::Task<> pollOrdersOnce();
  QCoro::Task<Json> cachedOrderDetails(qint64 orderId);
  // A row just queued, added to the outbox state without reading the outbox again.
  void noteQueued(const OfflineMutation &row);
  // The failure with the state's own text where it has one (a deadline, an answer that is not
  // the API's, a refused sign-in).
  ApiFailure failureShown(const ApiFailure &failure) const;
  // The idempotency key of a sale or payment that has not gone through yet: a second press of
  // the same one reuses it, another one gets a new key.
  struct HeldKey {
    QString what;
    QString key;
  };
  static QString heldKey(std::optional<HeldKey> &held, const QString &what);
  std::optional<HeldKey> _saleKey;
  std::optional<HeldKey> _paymentKey;
  std::chrono::milliseconds _ordersPollInterval{20000};
  std::chrono::milliseconds _notificationPollInterval{45000};
  // Sequence of outbox reloads: a reload that started earlier never overwrites a later one.
  quint64 _outboxReloadsStarted = 0;
  quint64 _outboxReloadApplied = 0;

  // ---- notifications fields
};

// The session may change orders ("orders.edit"); false when signed out.
bool canEditOrders(const AppState &state);

template <typename T>
QCoro::Task<T> AppState::onlineOrCached(std::function<QCoro::Task<T>()> online,
                                        std::function<QCoro::Task<T>()> cached) {
  if (isOnline()) {
    std::exception_ptr error;
    try {
      co_return co_await online();
    } catch (...) {
      error = std::current_exception();
    }
    if (!isNetworkFailure(error)) std::rethrow_exception(error);
  }
  co_return co_await cached();
}

} // namespace kordal
