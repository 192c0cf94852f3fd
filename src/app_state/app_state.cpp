/*
 * Implements the central state's services wiring, small settings operations, sign-out and
 * disposal, cache-key scoping, online-or-cached reads, keyed writes and the refresh loops. Reads
 * store each server answer in the local database under a tenant-, branch- and user-scoped key and
 * fall back to that copy when offline. Background work enters _background and reads through
 * _backgroundCancel, so dispose can cancel it and wait for it before the database shuts down. The
 * pairs _refreshing/_refreshAgain and _tillRefreshing/_tillAgain merge overlapping refresh
 * requests into one more run. Shared list and map fields are replaced with new objects, never
 * changed in place.
 */
#include "app_state/app_state.h"

#include "core/decode_worker.h"

#include "app_state/state_texts.h"
#include "core/async.h"
#include "core/clock.h"
#include "data/error_text.h"
#include "data/preferences.h"
#include "features/settings/model/settings_model.h"
#include "platform/secure_store.h"

#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <QCoroTimer>

#include <algorithm>

namespace kordal {

namespace {

// The effective user type whose user-scoped keys are not split per user; per-user keys are split
// even for it.
const QString kAdmin = QStringLiteral("admin");
// Preference keys written by toggleTheme, toggleLocale and setTextScale.
const QString kDarkModeKey = QStringLiteral("kordal_dark_mode");
const QString kLocaleKey = QStringLiteral("kordal_locale");
const QString kTextScaleKey = QStringLiteral("kordal_text_scale");

// Wraps a value as an immutable shared object; each replacement gives a new pointer, so a screen
// comparing pointers sees the change.
template <typename T> std::shared_ptr<const T> shared(T value) {
  return std::make_shared<const T>(std::move(value));
}

// Awaits the task; its error, when it is the first of the group, goes into `first`.
QCoro::Task<> settle(QCoro::Task<> task, std::shared_ptr<std::exception_ptr> first) {
  // Swallowing the error lets refreshAll await all three loads even after an earlier one failed; a
  // later error is dropped because *first is already set.
  try {
    co_await task;
  } catch (...) {
    if (!*first) *first = std::current_exception();
  }
}

// Deletes a timer that may be the sender of the signal being handled.
void dropTimer(std::unique_ptr<QTimer> &timer) {
  // Releasing first empties the owner before the stop, and deleteLater defers the delete to the
  // event loop so a timer still emitting is not destroyed under itself. An empty pointer does
  // nothing.
  if (QTimer *t = timer.release()) {
    t->stop();
    t->deleteLater();
  }
}

} // namespace

// Missing keys leave empty strings; subdomain stays none when absent or null.
RestaurantChoice RestaurantChoice::fromJson(const Json &value) {
  const Json &map = jsonMapRef(value);
  RestaurantChoice choice;
  if (map.contains("tenantId")) choice.tenantId = jsonText(map["tenantId"]);
  if (map.contains("name")) choice.name = jsonText(map["name"]);
  if (map.contains("subdomain") && !map["subdomain"].is_null())
    choice.subdomain = jsonText(map["subdomain"]);
  return choice;
}

// ---------------------------------------------------------------------------- construction

AppState::AppState(std::unique_ptr<ApiClient> api, std::unique_ptr<LocalDatabase> database,
                   std::unique_ptr<KordalFirebaseService> firebase,
                   std::unique_ptr<KitchenPrintService> kitchenPrint,
                   std::unique_ptr<NotificationService> notifications,
                   std::unique_ptr<SessionStore> sessionStore, std::unique_ptr<SyncEngine> sync,
                   Preferences &preferences, QObject *parent)
    : QObject(parent), _database(std::move(database)), _sessionStore(std::move(sessionStore)),
      _api(std::move(api)), _firebase(std::move(firebase)),
      _notifications(std::move(notifications)), _sync(std::move(sync)),
      _kitchenPrint(std::move(kitchenPrint)),
      _queuedOrderMutations(shared(QList<OfflineMutation>())),
      _queuedPayments(shared(QList<OfflineMutation>())), _dashboard(shared(Json::object())),
      _posMenu(shared(Json::object())), _orders(shared(Json::array())),
      _notificationList(shared(Json::array())),
      _restaurantChoices(shared(QList<RestaurantChoice>())), _signInProfile(shared(Json::object())),
      _preferences(&preferences) {
  // Absent services are replaced so later code calls through every pointer without checks.
  if (!_firebase) _firebase = std::make_unique<NoFirebaseService>();
  if (!_notifications) _notifications = std::make_unique<SilentNotificationService>();
  if (!_kitchenPrint) _kitchenPrint = std::make_unique<NoKitchenPrintService>();

  // The callbacks capture this raw; the destructor and dispose clear them.
  _sync->onSyncChanged = [this] { _onSyncChanged(); };
  _sync->onFlushed = [this](SyncReport report) { _onFlushed(report); };
  _sync->onKeepOrder = [this](const OfflineMutation &row, const Json &answer) {
    return _keepSyncedOrder(row, answer);
  };
  // The hook may run after the state is gone: then it answers false, as for English.
  QPointer<AppState> self(this);
  _kitchenPrint->setLanguageHook([self] { return self && self->_locale == QLatin1String("bn"); });
}

AppState::~AppState() {
  // Set first so that no changed() is emitted during teardown.
  _disposed = true;
  _sync->onSyncChanged = nullptr;
  _sync->onFlushed = nullptr;
  _sync->onKeepOrder = nullptr;
  _kitchenPrint->setLanguageHook({});
  disconnect(_tapSubscription);
}

// ---------------------------------------------------------------------------- small operations

std::optional<AuthSession> AppState::session() const {
  if (!_session) return std::nullopt;
  return *_session;
}

void AppState::notifyChanged() {
  if (!_disposed) Q_EMIT changed();
}

QString AppState::bilingual(const QString &en, const QString &bn) const {
  return _locale == QLatin1String("bn") ? bn : en;
}

QString AppState::bilingual(const BilingualText &text) const {
  return _locale == QLatin1String("bn") ? text.bengali() : text.english();
}

void AppState::selectPage(int page) {
  // Polling starts only on the move onto page 1: 0 to 1 polls, 1 to 1 does not.
  const bool toOrders = page == 1 && _pageIndex != 1;
  _pageIndex = page;
  notifyChanged();
  if (toOrders) fireAndForget(pollOrders(), QStringLiteral("Orders poll"));
}

QCoro::Task<> AppState::toggleTheme() {
  _themeMode = _themeMode == ThemeMode::Dark ? ThemeMode::Light : ThemeMode::Dark;
  _preferences->setBoolean(kDarkModeKey, _themeMode == ThemeMode::Dark);
  notifyChanged();
  co_return;
}

QCoro::Task<> AppState::toggleLocale() {
  // Any locale other than "en" turns into "en", so only "en" gives "bn".
  _locale = _locale == QLatin1String("en") ? QStringLiteral("bn") : QStringLiteral("en");
  _preferences->setString(kLocaleKey, _locale);
  notifyChanged();
  co_return;
}

QCoro::Task<> AppState::setTextScale(double value) {
  // Out-of-range values are pinned: 1.3 gives 1.15 and 0.5 gives 0.85. Two calls with 1.3 clamp to
  // the same 1.15, so the second writes and notifies nothing.
  const double scale = std::clamp(value, 0.85, 1.15);
  if (scale == _textScale) co_return;
  _textScale = scale;
  _preferences->setNumber(kTextScaleKey, scale);
  notifyChanged();
}

QCoro::Task<> AppState::selectBranch(std::optional<QString> id) {
  // "all" is turned into none before the comparison, so both mean the same selection.
  if (id && *id == QLatin1String("all")) id.reset();
  if (id == _branchId) co_return;
  _branchId = id;
  _sessionStore->setBranchId(id);
  // The cached copy for the new branch shows first, so the screen has data even offline; a running
  // refresh is asked to run again rather than started twice.
  co_await loadCachedState();
  if (!isOnline()) co_return;
  if (_refreshing)
    _refreshAgain = true;
  else
    fireAndForget(refreshAll(), QStringLiteral("Refresh"));
}

QCoro::Task<QString> AppState::subdomain() {
  // Only an address the server gave: a guessed one (the tenant id) prints cards that lead
  // nowhere.
  const Json context =
      co_await cachedRead(QStringLiteral("context"), QStringLiteral("/api/tenant/context"));
  // A value of spaces only is trimmed to empty and throws.
  const QString value = jsonText(jsonAt(context, "subdomain")).trimmed();
  if (value.isEmpty())
    throw std::runtime_error("The server sent no web address for the restaurant");
  co_return value;
}

std::function<void()> AppState::watchOrders() {
  // The returned function is idempotent through the shared done flag: calling it twice lowers the
  // count once, and after the state is gone it does nothing.
  ++_orderWatchers;
  QPointer<AppState> self(this);
  auto done = std::make_shared<bool>(false);
  return [self, done] {
    if (*done) return;
    *done = true;
    if (self) --self->_orderWatchers;
  };
}

void AppState::queueNotificationRoute(const QString &route) {
  const QString trimmed = route.trimmed();
  // Other routes are dropped without touching a route already pending.
  if (!trimmed.startsWith(QLatin1String("/restaurant/"))) return;
  _pendingRoute = trimmed;
  notifyChanged();
}

std::optional<QString> AppState::takeNotificationRoute() {
  // Returns and clears in one step, so a route is taken once.
  return std::exchange(_pendingRoute, {});
}

int AppState::unreadNotificationCount() const {
  int count = 0;
  // Counts every row whose isRead does not read as true, so a row without the field counts as
  // unread.
  for (const Json &row : jsonListRef(*_notificationList))
    if (!jsonBool(jsonAt(row, "isRead"))) ++count;
  return count;
}

bool AppState::isSyncing() const { return _sync->flushing(); }

bool AppState::isOnline() const { return _sync->online(); }

bool AppState::syncNeedsSignIn() const { return _sync->needsSignIn(); }

bool AppState::isBackground() const {
  // A hidden window counts first; when the application object is not a QGuiApplication its state
  // cannot be read and the app counts as foreground.
  if (_windowHidden) return true;
  if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return false;
  const Qt::ApplicationState state = QGuiApplication::applicationState();
  return state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended;
}

void AppState::stopOrdersPolling() { dropTimer(_ordersTimer); }

SignOutError::SignOutError(const QString &message)
    : std::runtime_error(message.toStdString()), _message(message) {}

QCoro::Task<> AppState::logout() {
  const std::optional<QString> storeError = co_await _signOut();
  // The throw comes after _signOut has finished, so the session is cleared even when logout
  // throws.
  if (storeError) throw SignOutError(bilingual(StateText::theStoredSignIn) + *storeError);
}

QCoro::Task<std::optional<QString>> AppState::_signOut() {
  // Timers stop first so no poll starts during teardown; each service step has its own catch so
  // one failure does not skip the rest, and only the store's error is reported.
  dropTimer(_notificationTimer);
  stopOrdersPolling();
  try {
    co_await _kitchenPrint->unregisterDevice();
  } catch (...) {
  }
  _kitchenPrint->stop();
  try {
    co_await _sync->stop();
  } catch (...) {
  }
  std::optional<QString> storeError;
  try {
    co_await _sessionStore->clear();
  } catch (...) {
    storeError = errorText(std::current_exception());
  }
  // The next start removes a session that is still stored before it restores anything.
  try {
    // The flag is set when the store kept the session and removed after a clean clear, so a stale
    // flag from an earlier failure goes too.
    if (storeError)
      _preferences->setBoolean(sessionRemovalKey, true);
    else if (_preferences->contains(sessionRemovalKey))
      _preferences->remove(sessionRemovalKey);
  } catch (...) {
  }
  try {
    co_await _firebase->signOut();
  } catch (...) {
  }
  try {
    _sessionStore->setBranchId(std::nullopt);
  } catch (...) {
  }

  // In-memory state is reset only after the services stopped; shared fields get new empty objects
  // so listeners see the change.
  _branchId.reset();
  _session.reset();
  _lastOfflineRef.reset();
  _saleKey.reset();
  _paymentKey.reset();
  _orderDetailsFuture.reset();
  _orderDetailsKey.reset();
  _googleCredential.reset();
  _pendingRoute.reset();
  // The restaurant-choice retry never outlives the sign-in it belongs to.
  _pendingIdentifier.reset();
  _pendingPassword.reset();
  _dashboard = shared(Json::object());
  _posMenu = shared(Json::object());
  _signInProfile = shared(Json::object());
  _orders = shared(Json::array());
  _notificationList = shared(Json::array());
  _queuedOrderMutations = shared(QList<OfflineMutation>());
  _queuedPayments = shared(QList<OfflineMutation>());
  _restaurantChoices = shared(QList<RestaurantChoice>());
  _pendingCount = 0;
  _pageIndex = 0;
  _needsRestaurantName = false;
  notifyChanged();
  co_return storeError;
}

QCoro::Task<> AppState::dispose() {
  // A second dispose returns at once.
  if (_disposed) co_return;
  _disposed = true;
  _sync->onSyncChanged = nullptr;
  _sync->onKeepOrder = nullptr;
  dropTimer(_notificationTimer);
  stopOrdersPolling();
  _kitchenPrint->stop();
  disconnect(_tapSubscription);
  _tapSubscription = {};
  // Polls and refreshes in flight resume into this state and its database: their requests are
  // cancelled and they end before those go.
  _backgroundCancel.cancel();
  // Order matters: the sync engine closes, then the cancelled background work is awaited, then
  // notifications, and the database shuts down last because the earlier steps may still use it.
  co_await _sync->close();
  co_await _background.idle();
  co_await _notifications->dispose();
  co_await _database->shutDown();
  // Drops every listener of changed(), not only ones this object made.
  disconnect(this, &AppState::changed, nullptr, nullptr);
}

// ---------------------------------------------------------------------------- cache keys

bool AppState::isBranchScopedKey(const QString &key) {
  // Keys whose copy is stored per branch ("@" + branch); every "module-report-" key is one too.
  static const QStringList keys = {QStringLiteral("dashboard"), QStringLiteral("orders"),
                                   QStringLiteral("customers"), QStringLiteral("module-customers"),
                                   QStringLiteral("pos-menu"),  QStringLiteral("module-kds"),
                                   QStringLiteral("module-cds")};
  return keys.contains(key) || key.startsWith(QLatin1String("module-report-"));
}

bool AppState::isUserScopedKey(const QString &key) {
  // Keys stored per user for every user type except admin.
  static const QStringList keys = {QStringLiteral("orders"),
                                   QStringLiteral("dashboard"),
                                   QStringLiteral("module-report-outlet-settlement"),
                                   QStringLiteral("order-details"),
                                   QStringLiteral("module-deliveries"),
                                   QStringLiteral("module-pos-open-bills")};
  return keys.contains(key);
}

bool AppState::isPerUserKey(const QString &key) {
  // Keys stored per user even for admins.
  static const QStringList keys = {QStringLiteral("module-profile"),
                                   QStringLiteral("module-attendance"),
                                   QStringLiteral("module-rider")};
  // cachedRead checks its stored form, "module-" + the screen's key.
  return keys.contains(key) || key.startsWith(QLatin1String("module-rider-orders-"));
}

bool canEditOrders(const AppState &state) {
  const auto &session = state.sessionHandle();
  return session && session->can(QStringLiteral("orders.edit"));
}

QString AppState::tenantKey() const {
  // Without a session or tenant, every read shares this one bucket.
  if (_session && _session->tenantId) return *_session->tenantId;
  return QStringLiteral("unknown-tenant");
}

// Branch first, then user: "module-report-outlet-settlement" with branch 3 and non-admin user 7
// gives "module-report-outlet-settlement@3~7"; for an admin it gives "...@3".
QString AppState::scopedCacheKey(const QString &key) const {
  QString scoped = key;
  if (_branchId && isBranchScopedKey(key)) scoped += QLatin1Char('@') + *_branchId;
  if (_session) {
    const bool admin = _session->effectiveUserType() == kAdmin;
    if (isPerUserKey(key) || (isUserScopedKey(key) && !admin))
      scoped += QLatin1Char('~') + QString::number(_session->user.id);
  }
  return scoped;
}

// ---------------------------------------------------------------------------- reads

bool AppState::isNetworkFailure(const std::exception_ptr &error) {
  // Null and any error that is not an ApiFailure give false, so only a network ApiFailure leads to
  // the stored copy.
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const ApiFailure &failure) {
    return failure.isNetwork();
  } catch (...) {
  }
  return false;
}

QCoro::Task<Json> AppState::cachedRead(QString cacheKey, QString path) {
  // Screens start these: dispose cancels the request and waits for the read to end.
  if (_disposed) throw LocalDatabaseError(QStringLiteral("The local database is closed"));
  // The run is held for the whole read, so dispose's wait on _background includes it.
  const RunningTasks::Run run = _background.enter();
  // Named locals: g++ 12 mishandles owning lambdas written inside a co_await expression.
  std::function<QCoro::Task<Json>()> online = [this, cacheKey, path] {
    return cachedOnline(cacheKey, path);
  };
  std::function<QCoro::Task<Json>()> cached = [this, cacheKey] { return cachedCopy(cacheKey); };
  Json value = co_await onlineOrCached<Json>(std::move(online), std::move(cached));
  co_return value;
}

QCoro::Task<AppState::SourcedRead> AppState::sourcedRead(QString cacheKey, QString path) {
  if (_disposed) throw LocalDatabaseError(QStringLiteral("The local database is closed"));
  const RunningTasks::Run run = _background.enter();
  std::function<QCoro::Task<SourcedRead>()> online = [this, cacheKey, path] {
    return sourcedOnline(cacheKey, path);
  };
  std::function<QCoro::Task<SourcedRead>()> cached = [this, cacheKey] {
    return sourcedCopy(cacheKey);
  };
  SourcedRead value = co_await onlineOrCached<SourcedRead>(std::move(online), std::move(cached));
  co_return value;
}

QCoro::Task<AppState::SourcedRead> AppState::sourcedOnline(QString cacheKey, QString path) {
  Json body = co_await cachedOnline(std::move(cacheKey), std::move(path));
  SourcedRead read;
  read.body = std::move(body);
  // Only this path sets fresh; the stored-copy path leaves it false.
  read.fresh = true;
  co_return read;
}

QCoro::Task<AppState::SourcedRead> AppState::sourcedCopy(QString cacheKey) {
  Json body = co_await cachedCopy(std::move(cacheKey));
  SourcedRead read;
  read.body = std::move(body);
  co_return read;
}

QCoro::Task<Json> AppState::cachedOnline(QString cacheKey, QString path) {
  // The answer belongs to the tenant, branch and user it was asked for.
  const QString tenant = tenantKey();
  const QString key = scopedCacheKey(QStringLiteral("module-") + cacheKey);
  // backgroundRead carries the token that dispose cancels.
  ApiResponse response = co_await _api->request(path, backgroundRead());
  // Encoded on the worker and never copied here: a large answer would hold this thread.
  auto body = std::make_shared<Json>(redactStoredSecrets(path, std::move(response.body)));
  std::string text = co_await DecodeWorker::shared().dump(body);
  co_await _database->writeCacheText(tenant, key, std::move(text));
  // The worker has let go of the body once its text came back.
  Json value = std::move(*body);
  co_return value;
}

QCoro::Task<Json> AppState::cachedCopy(QString cacheKey) {
  // Same "module-" prefix and scoping as cachedOnline, so it reads exactly what that wrote.
  co_return co_await _database->readCache(tenantKey(),
                                          scopedCacheKey(QStringLiteral("module-") + cacheKey));
}

QCoro::Task<std::optional<QDateTime>> AppState::moduleCachedAt(QString cacheKey) {
  co_return co_await _database->cacheUpdatedAt(
      tenantKey(), scopedCacheKey(QStringLiteral("module-") + cacheKey));
}

QCoro::Task<Json> AppState::moduleCacheNote(QString cacheKey, QString suffix) {
  // The suffix follows the scoped key, e.g. "module-orders~7" + suffix, so the note shares the
  // copy's scope.
  co_return co_await _database->readCache(
      tenantKey(), scopedCacheKey(QStringLiteral("module-") + cacheKey) + suffix);
}

QCoro::Task<> AppState::writeModuleCacheNote(QString cacheKey, QString suffix, Json note) {
  co_await _database->writeCache(
      tenantKey(), scopedCacheKey(QStringLiteral("module-") + cacheKey) + suffix, std::move(note));
}

// ---------------------------------------------------------------------------- writes

namespace {

QByteArray mutationHead(const QString &method, const QString &path) {
  // e.g. "POST" and "/api/tenant/orders" give "POST\n/api/tenant/orders\n".
  return method.toUtf8() + '\n' + path.toUtf8() + '\n';
}

} // namespace

QCoro::Task<Json> AppState::sendMutation(QString path, std::optional<Json> data, QString method,
                                         OperationKey key) {
  // keyFor gets method, path and the body's JSON text, so a change in any of them gives it
  // different content.
  QByteArray content = mutationHead(method, path);
  if (data) content += QByteArray::fromStdString(data->dump());
  RequestOptions options;
  options.method = method;
  options.data = std::move(data);
  options.idempotencyKey = key.keyFor(content);
  return send(std::move(path), std::move(options));
}

QCoro::Task<Json> AppState::sendMutation(QString path, MultipartForm form, QString method,
                                         OperationKey key) {
  QByteArray content = mutationHead(method, path);
  // File field, name and type each end in a newline; the fields follow as name=value lines and the
  // file bytes come last.
  for (const QString &part : {form.fileField, form.fileName, form.contentType})
    content += part.toUtf8() + '\n';
  for (const auto &[name, value] : form.fields)
    content += name.toUtf8() + '=' + value.toUtf8() + '\n';
  content += form.fileBytes;
  RequestOptions options;
  options.method = method;
  options.form = std::move(form);
  options.idempotencyKey = key.keyFor(content);
  return send(std::move(path), std::move(options));
}

QCoro::Task<Json> AppState::send(QString path, RequestOptions options) {
  // Nothing is queued here; the failure has no status code.
  if (!isOnline()) throw ApiFailure(offlineRefusalText(path), std::nullopt, true);
  // Copied before options is moved into the request.
  const QString method = options.method;
  Json answer;
  try {
    answer = co_await _api->requestJson(path, std::move(options));
  } catch (const ApiFailure &failure) {
    // Rethrown with the state's own text where failureShown has one.
    throw failureShown(failure);
  }
  // Runs only after the server accepted the write.
  if (changesTill(path)) fireAndForget(refreshTill(), QStringLiteral("Till refresh"));
  static const QRegularExpression orderItemsPath(
      QStringLiteral("^/api/tenant/orders/([0-9]+)/items$"));
  // e.g. PUT "/api/tenant/orders/57/items" refreshes the details of order 57.
  if (method == QLatin1String("PUT")) {
    if (const auto m = orderItemsPath.match(path); m.hasMatch())
      fireAndForget(refreshOrderDetailsQuietly(m.captured(1).toLongLong()),
                    QStringLiteral("Order details"));
  }
  co_return answer;
}

ApiFailure AppState::failureShown(const ApiFailure &failure) const {
  std::optional<BilingualText> text;
  switch (failure.cause()) {
  case ApiFailureCause::deadline: text = StateText::theServerTookToo; break;
  case ApiFailureCause::notApiAnswer: text = StateText::theAnswerDidNot; break;
  case ApiFailureCause::refusedToken: text = StateText::signInAgainTheServer; break;
  // Other causes keep the failure's own message.
  case ApiFailureCause::other: break;
  }
  if (!text) return failure;
  // Only the text changes; status, network, cancel flags and cause stay.
  return ApiFailure(bilingual(*text), failure.statusCode(), failure.isNetwork(),
                    failure.isCancelled(), failure.cause());
}

QCoro::Task<> AppState::refreshOrderDetailsQuietly(qint64 orderId) {
  // Errors are swallowed because no caller awaits this task.
  try {
    co_await refreshOrderDetails(orderId);
  } catch (...) {
  }
}

QString AppState::offlineRefusalText(const QString &path) const {
  // Checks run in order, so a path matching several gets the first text, attendance before the
  // others.
  if (path.contains(QLatin1String("/attendance/")))
    return bilingual(StateText::attendanceIsStampedBy);
  if (path.contains(QLatin1String("/delivery-status")))
    return bilingual(StateText::eachDeliveryStepIs);
  if (path.endsWith(QLatin1String("/items"))) return bilingual(StateText::editingAnOrderRePrices);
  return bilingual(StateText::thisChangeIsWritten);
}

bool AppState::demoMayWrite(const QString &method, const QString &path) const {
  // Signed out and non-demo sessions may write anything.
  if (!_session || !_session->demo) return true;
  return demoAllows(method, path);
}

bool AppState::demoAllows(const QString &method, const QString &path) {
  // Verbs compare in upper case; reads are always allowed.
  const QString verb = method.toUpper();
  if (verb == QLatin1String("GET") || verb == QLatin1String("HEAD") ||
      verb == QLatin1String("OPTIONS"))
    return true;
  // [0-9] rather than \d: Qt's expressions match every Unicode digit with \d.
  static const QRegularExpression tenantPrefix(QStringLiteral("^/?api/tenant/?"));
  static const QRegularExpression leadingSlashes(QStringLiteral("^/+"));
  static const QRegularExpression announcementEvent(QStringLiteral("^announcements/[0-9]+/event$"));
  static const QRegularExpression orderStep(
      QStringLiteral("^orders/[0-9]+/(update-status|mark-paid)$"));
  // e.g. "/api/tenant/orders/12/mark-paid?x=1" becomes "orders/12/mark-paid"; "api/tenant" without
  // a slash is stripped too.
  QString normal = path;
  if (const auto m = tenantPrefix.match(normal); m.hasMatch())
    normal.remove(m.capturedStart(), m.capturedLength());
  if (const auto m = leadingSlashes.match(normal); m.hasMatch())
    normal.remove(m.capturedStart(), m.capturedLength());
  if (const int q = normal.indexOf(QLatin1Char('?')); q >= 0) normal.truncate(q);
  // Coupon checks and announcement events pass under any verb; order creates and steps only as
  // POST.
  if (normal == QLatin1String("coupons/validate") || announcementEvent.match(normal).hasMatch())
    return true;
  if (verb == QLatin1String("POST") &&
      (normal == QLatin1String("orders") || orderStep.match(normal).hasMatch()))
    return true;
  return false;
}

// ---------------------------------------------------------------------------- refresh

RequestOptions AppState::backgroundRead() const {
  RequestOptions options;
  options.cancelToken = _backgroundCancel;
  return options;
}

QCoro::Task<> AppState::refreshAll() {
  // A running refresh makes this return at once; callers that need another run set _refreshAgain.
  if (!_session || _refreshing || _disposed) co_return;
  const RunningTasks::Run run = _background.enter();
  _refreshing = true;
  _lastError.reset();
  notifyChanged();

  auto firstError = std::make_shared<std::exception_ptr>();
  {
    // The three tasks are all created before any is awaited, so the loads run side by side.
    QCoro::Task<> dashboard = settle(refreshDashboard(), firstError);
    QCoro::Task<> orders = settle(refreshOrders(), firstError);
    QCoro::Task<> notifications = settle(refreshNotifications(), firstError);
    co_await dashboard;
    co_await orders;
    co_await notifications;
  }
  // The offline download runs only when all three loads succeeded.
  if (*firstError)
    _lastError = errorText(*firstError);
  else
    co_await syncOfflineData(true);

  _refreshing = false;
  notifyChanged();
  // A request made during the run gives exactly one more run.
  if (_refreshAgain && !_disposed) {
    _refreshAgain = false;
    fireAndForget(refreshAll(), QStringLiteral("Refresh"));
  }
}

void AppState::showRestaurantName(const QString &name) {
  // Nothing happens for an empty name, no dashboard or a disposed state.
  if (name.isEmpty() || !_dashboard || _disposed) return;
  Json dashboard = jsonMap(*_dashboard);
  Json &tenant = dashboard["tenant"];
  if (!tenant.is_object()) tenant = Json::object();
  // The same name again changes nothing and sends no notification.
  if (jsonText(jsonAt(tenant, "name")) == name) return;
  tenant["name"] = name.toStdString();
  _dashboard = std::make_shared<const Json>(std::move(dashboard));
  notifyChanged();
}

bool AppState::changesTill(const QString &path) {
  // "/api/tenant/menu-items/5" matches; "/api/tenant/kitchens/print-status" and
  // "/api/tenant/payment-methods/transfer" are excluded by notTill.
  static const QRegularExpression tillPaths(QStringLiteral(
      "^/api/tenant/(menu-items|menu-variations|categories|addons|vat-settings|settings|kitchens|"
      "payment-methods|discount-campaigns|outlets|tables)(/[^?]*)?([?].*)?$"));
  static const QRegularExpression notTill(QStringLiteral(
      "^/api/tenant/(kitchens/print-status|payment-methods/(transfer|balances))([/?].*)?$"));
  return tillPaths.match(path).hasMatch() && !notTill.match(path).hasMatch();
}

QCoro::Task<> AppState::refreshTill() {
  if (!_session || _disposed) co_return;
  // A request during a running read only marks one more pass.
  if (_tillRefreshing) {
    _tillAgain = true;
    co_return;
  }
  const RunningTasks::Run run = _background.enter();
  _tillRefreshing = true;
  // Loops while requests arrived during the download; errors are ignored, so the generation still
  // moves after a failed read.
  do {
    _tillAgain = false;
    const QString menuKey = QStringLiteral("pos-menu");
    try {
      co_await downloadRow(tenantKey(), menuKey, scopedCacheKey(menuKey),
                           QStringLiteral("/api/tenant/pos/menu"));
    } catch (...) {
    }
  } while (_tillAgain && _session && !_disposed);
  _tillRefreshing = false;
  if (_disposed) co_return;
  ++_tillGeneration;
  notifyChanged();
}

QCoro::Task<> AppState::refreshAfterWrite() {
  if (_refreshing) {
    _refreshAgain = true;
    co_return;
  }
  co_await refreshAll();
}

QCoro::Task<bool> AppState::manualRefresh() {
  // A run already going, no session or a disposed state gives false at once.
  if (!_session || _manualRefreshing || _disposed) co_return false;
  const RunningTasks::Run run = _background.enter();
  _manualRefreshing = true;
  notifyChanged();

  bool result = false;
  // An escaping error is kept and rethrown after the flag is reset, so the flag never stays set.
  std::exception_ptr escaped;
  try {
    if (isOnline()) {
      try {
        co_await _sync->flush();
      } catch (...) {
      }
      try {
        co_await reloadOutboxState();
      } catch (...) {
      }
      // refreshAll would return at once while another runs, so this waits up to 300 steps (30 s at
      // 100 ms) for it to end.
      for (int i = 0; i < 300 && _refreshing; ++i) co_await QCoro::sleepFor(_refreshWaitStep);
      co_await refreshAll();
      // refreshAll leaves its error in _lastError, so no error means success.
      result = !_lastError.has_value();
      // A failed refresh skips the offline download: the till still reads its menu again.
      if (!result) co_await refreshTill();
    }
  } catch (...) {
    escaped = std::current_exception();
  }

  // The generation moves on every manual refresh, offline and failed ones included.
  ++_refreshGeneration;
  _manualRefreshing = false;
  notifyChanged();
  if (escaped) std::rethrow_exception(escaped);
  co_return result;
}

QCoro::Task<> AppState::flushQueue() {
  // Errors of the flush reach the caller, unlike in manualRefresh.
  const SyncReport report = co_await _sync->flush();
  co_await reloadOutboxState();
  // Refreshes only when the flush sent at least one row.
  if (report.sent > 0) fireAndForget(refreshAll(), QStringLiteral("Refresh"));
  notifyChanged();
}

void AppState::_onFlushed(const SyncReport &) {
  if (_session && isOnline()) fireAndForget(refreshAll(), QStringLiteral("Refresh"));
}

void AppState::_onSyncChanged() { fireAndForget(syncChangedTask(), QStringLiteral("Sync")); }

QCoro::Task<> AppState::syncChangedTask() {
  if (_disposed) co_return;
  const RunningTasks::Run run = _background.enter();
  // Without a session only the notification goes out.
  if (_session) co_await reloadOutboxState();
  notifyChanged();
}

QCoro::Task<Json> AppState::refreshOrderDetails(qint64 orderId) {
  Json order = co_await _api->requestJson(
      QStringLiteral("/api/tenant/orders/") + QString::number(orderId), backgroundRead());
  co_await putOrderDetails(order);
  co_return order;
}

std::optional<Json> AppState::orderRowById(qint64 orderId) const {
  // The first row with a matching id wins; the row is returned as a copy.
  for (const Json &row : jsonListRef(*_orders)) {
    const Json &map = jsonMapRef(row);
    if (jsonInt(jsonAt(map, "id")) == orderId) return map;
  }
  return std::nullopt;
}

// ---------------------------------------------------------------------------- loaders
// The cached state, the outbox summary, the dashboard, orders and notifications loaders and the
// order-details cache come with the order and notification operations.

} // namespace kordal

#include "moc_app_state.cpp"
