// What starts once a session exists: the sync engine, the two poll timers, the outbox
// summary, kitchen printing and the cached data, then a full refresh when online.
#include "app_state/app_state.h"

#include "core/async.h"
#include "data/preferences.h"

#include <QTimer>

namespace kordal {

namespace {

// Each load wraps its value in a new shared pointer. Watchers that compare these fields by pointer
// identity therefore see every reload as a change, even when the content is equal.
template <typename T> std::shared_ptr<const T> sharedSnapshot(T value) {
  return std::make_shared<const T>(std::move(value));
}

// Deletes a timer that may be the sender of the signal being handled.
void replaceTimer(std::unique_ptr<QTimer> &timer) {
  // release() empties the owner so the caller can install a new timer in its place. stop() keeps
  // the old one from firing again, and deleteLater() leaves the delete to the event loop, so a
  // timer whose timeout is being handled right now is not destroyed under its own signal.
  if (QTimer *t = timer.release()) {
    t->stop();
    t->deleteLater();
  }
}

} // namespace

// The sync engine starts first with the tenant key. Each timer is replaced rather than added, so
// calling this again keeps one timer of each kind. The refresh at the end is not awaited, so its
// failure goes to the log and does not fail the start.
QCoro::Task<> AppState::startSignedIn() {
  const QString tenant = tenantKey();
  co_await _sync->start(tenant);

  _lastToastId = _preferences->integer(lastToastKey());

  replaceTimer(_notificationTimer);
  _notificationTimer = std::make_unique<QTimer>();
  _notificationTimer->setInterval(_notificationPollInterval);
  connect(_notificationTimer.get(), &QTimer::timeout, this, &AppState::onNotificationTick);
  _notificationTimer->start();

  startOrdersPolling();

  co_await reloadOutboxState();
  _kitchenPrint->start(tenant);
  co_await loadCachedState();
  if (isOnline()) fireAndForget(refreshAll(), QStringLiteral("Refresh"));
}

void AppState::startOrdersPolling() {
  replaceTimer(_ordersTimer);
  _ordersTimer = std::make_unique<QTimer>();
  _ordersTimer->setInterval(_ordersPollInterval);
  connect(_ordersTimer.get(), &QTimer::timeout, this, &AppState::onOrdersTick);
  _ordersTimer->start();
}

void AppState::onOrdersTick() { fireAndForget(pollOrders(), QStringLiteral("Orders poll")); }

// A tick with no session or while offline does nothing, but the timer keeps running.
void AppState::onNotificationTick() {
  if (_session && isOnline())
    fireAndForget(pollNotifications(), QStringLiteral("Notification poll"));
}

QCoro::Task<> AppState::loadCachedState() {
  const QString tenant = tenantKey();

  const Json dashboard =
      co_await _database->readCache(tenant, scopedCacheKey(QStringLiteral("dashboard")));
  _dashboard = sharedSnapshot(jsonMap(dashboard));

  QString menuKey = scopedCacheKey(QStringLiteral("pos-menu"));
  Json menu = co_await _database->readCache(tenant, menuKey);
  // When the scoped menu key has nothing cached and differs from the plain "pos-menu", the plain
  // key is tried. menuKey keeps the key that was used, so the saved-at time below comes from the
  // same cache entry.
  if (menu.is_null() && menuKey != QLatin1String("pos-menu")) {
    menuKey = QStringLiteral("pos-menu");
    menu = co_await _database->readCache(tenant, menuKey);
  }
  _posMenu = sharedSnapshot(jsonMap(menu));

  const Json orders =
      co_await _database->readCache(tenant, scopedCacheKey(QStringLiteral("orders")));
  // Anything but an array, such as null when nothing is cached yet, becomes an empty list.
  _orders = sharedSnapshot(orders.is_array() ? orders : Json::array());

  const Json notifications = co_await _database->readCache(tenant, QStringLiteral("notifications"));
  _notificationList = sharedSnapshot(notifications.is_array() ? notifications : Json::array());

  _offlineSavedAt = co_await _database->cacheUpdatedAt(tenant, menuKey);
  notifyChanged();
}

} // namespace kordal
