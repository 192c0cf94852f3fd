/*
 * Fetches the tenant's notifications, shows the newest unseen ones as toasts and caches the list,
 * and marks single rows read. pickNewNotifications decides what is new against the stored last
 * toast id, and refreshNotifications advances that id before any toast is shown, so a toast that
 * fails is not offered again. pollNotifications wraps the refresh, lets only one run at a time and
 * turns the timer off on a refused answer. The in-memory list is always replaced with a new shared
 * snapshot, never edited in place.
 */
#include "app_state/app_state_notifications.h"
#include "app_state/app_state.h"

#include "app_state/state_texts.h"
#include "core/async.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace kordal {

namespace {

template <typename T> std::shared_ptr<const T> sharedNotices(T value) {
  return std::make_shared<const T>(std::move(value));
}

// Started without waiting: a failed preference write is logged, the refresh goes on.
QCoro::Task<> storeLastToastId(QPointer<AppState> state, qint64 id) {
  // The task runs detached, so the state may already be destroyed; the QPointer turns that into a
  // skipped save.
  if (state) state->saveLastToastId(id);
  co_return;
}

// Only an ApiFailure carrying 401 or 403 counts; any other exception, or a failure with no status,
// lets polling continue.
bool stopsNotificationPoll(const std::exception_ptr &error) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiFailure &failure) {
    const auto status = failure.statusCode();
    return status && (*status == 401 || *status == 403);
  } catch (...) {
  }
  return false;
}

} // namespace

// ---------------------------------------------------------------------------- row readers

NotificationPick pickNewNotifications(const Json &rows, std::optional<qint64> lastToastId) {
  NotificationPick pick;
  // With no stored id there is nothing to compare against: no row is fresh and the call only
  // records the highest id.
  pick.maxId = lastToastId.value_or(0);
  std::vector<std::pair<qint64, const Json *>> fresh;
  for (const Json &row : jsonListRef(rows)) {
    const qint64 id = jsonInt(jsonAt(row, "id"));
    // Rows without a usable positive id are skipped entirely, so they neither count as new nor
    // raise maxId.
    if (id < 1) continue;
    pick.maxId = std::max(pick.maxId, id);
    if (lastToastId && id > *lastToastId) fresh.emplace_back(id, &row);
  }
  // Example: last id 10, rows 11 to 15 give five fresh rows, sorted 15, 14, 13, 12, 11; the first
  // three are shown, overflow is 2 and maxId is 15.
  std::stable_sort(fresh.begin(), fresh.end(),
                   [](const auto &a, const auto &b) { return a.first > b.first; });
  for (std::size_t i = 0; i < fresh.size() && i < 3; ++i)
    pick.toShow.push_back(jsonMap(*fresh[i].second));
  pick.overflow = fresh.size() >= 4 ? int(fresh.size()) - 3 : 0;
  return pick;
}

std::optional<QString> notificationText(const Json &row, const char *key) {
  const Json &value = jsonAt(row, key);
  // A null field yields nullopt so the caller can fall back to its bilingual default; other values
  // go through jsonText.
  if (value.is_null()) return std::nullopt;
  return jsonText(value);
}

std::optional<QString> notificationRoute(const Json &row) {
  const Json &data = jsonAt(row, "data");
  if (!data.is_object()) return std::nullopt;
  // A "route" key is tried before "href"; a missing or non-object data field gives no route.
  const Json route = jsonFirst(data, {"route", "href"});
  if (route.is_null()) return std::nullopt;
  return jsonText(route);
}

// ---------------------------------------------------------------------------- refresh and poll

QCoro::Task<> AppState::refreshNotifications() {
  // The answer belongs to the sign-in it was asked for.
  const std::shared_ptr<const AuthSession> session = _session;
  const QString tenant = tenantKey();
  const Json answer = co_await _api->requestJson(
      QStringLiteral("/api/tenant/notifications?perPage=50"), backgroundRead());
  // A reply that arrives after a sign-out, a new sign-in or disposal is dropped without touching
  // the id or the list.
  if (_session != session || _disposed) co_return;
  const Json &data = jsonAt(answer, "data");
  Json rows = data.is_array() ? data : Json::array();

  const NotificationPick pick = pickNewNotifications(rows, _lastToastId);
  // Stored before the toasts, so a later failure or early return does not show the same rows
  // twice.
  _lastToastId = pick.maxId;
  fireAndForget(storeLastToastId(QPointer<AppState>(this), pick.maxId),
                QStringLiteral("Saving the last toast"));

  QPointer<AppState> self(this);
  for (const Json &row : pick.toShow) {
    const QString title = notificationText(row, "title").value_or(bilingual(StateText::kordal));
    const QString body =
        notificationText(row, "message").value_or(bilingual(StateText::newRestaurantUpdate));
    const QString identifier =
        QStringLiteral("notification-") + QString::number(jsonInt(jsonAt(row, "id")));
    // A toast that cannot be shown does not keep the list from being stored.
    try {
      co_await _notifications->show(body, identifier, notificationRoute(row), title);
    } catch (...) {
    }
    // Showing a toast suspends; if the state died or the session changed meanwhile, the list is
    // not stored.
    if (!self || _session != session) co_return;
  }
  if (pick.overflow > 0) {
    const QString count = QString::number(pick.overflow);
    const QString title = bilingual(StateText::kordalAlerts);
    const QString body =
        bilingual(QStringLiteral("+") + count + QStringLiteral(" more alerts"),
                  QStringLiteral("আরও ") + count + QStringLiteral("টি নতুন নোটিফিকেশন"));
    try {
      // The summary identifier uses maxId, so each batch gets its own summary toast.
      co_await _notifications->show(
          body, QStringLiteral("notification-summary-") + QString::number(pick.maxId),
          kNotificationsRoute, title);
    } catch (...) {
    }
    if (!self || _session != session) co_return;
  }

  // The cached list is the full fetched page, not just the shown rows.
  _notificationList = sharedNotices(rows);
  co_await _database->writeCache(tenant, kNotificationsCacheKey, std::move(rows));
}

QCoro::Task<> AppState::pollNotifications() {
  // Overlapping timer ticks are dropped while a refresh is still running.
  if (_notificationsPollRunning || _disposed) co_return;
  const RunningTasks::Run run = _background.enter();
  _notificationsPollRunning = true;
  const std::shared_ptr<const AuthSession> session = _session;
  QPointer<AppState> self(this);
  std::exception_ptr failure;
  try {
    co_await refreshNotifications();
  } catch (...) {
    failure = std::current_exception();
  }
  // If the state is gone, the flag and timer no longer exist to reset.
  if (!self) co_return;
  if (!failure)
    notifyChanged();
  else if (stopsNotificationPoll(failure) && _session == session) {
    // Stays off until the next signed-in start; a refused answer of an earlier sign-in does
    // not stop the poll of a later one.
    if (QTimer *timer = _notificationTimer.release()) {
      timer->stop();
      timer->deleteLater();
    }
  }
  // Reached after success or any failure, so a failed refresh does not block the next tick.
  _notificationsPollRunning = false;
}

// ---------------------------------------------------------------------------- mark read

QString AppState::notificationReadPath(qint64 id) {
  return QStringLiteral("/api/tenant/notifications/") + QString::number(id) +
         QStringLiteral("/read");
}

QCoro::Task<> AppState::markNotificationRead(qint64 id) {
  // The row is marked read locally and cached first; a failed server call that is not a network
  // failure rethrows but leaves this local change in place.
  Json next = Json::array();
  for (const Json &row : jsonListRef(*_notificationList)) {
    Json map = jsonMap(row);
    if (jsonInt(jsonAt(map, "id")) == id) map["isRead"] = true;
    next.push_back(std::move(map));
  }
  _notificationList = sharedNotices(next);
  co_await _database->writeCache(tenantKey(), kNotificationsCacheKey, std::move(next));

  // One key for the online attempt and the queued row: a read that reached the server before
  // its answer was lost is applied once when the row is sent.
  const QString key = newIdempotencyKey();
  if (isOnline()) {
    std::exception_ptr failure;
    try {
      RequestOptions options;
      options.method = QStringLiteral("POST");
      options.idempotencyKey = key;
      co_await _api->requestJson(notificationReadPath(id), std::move(options));
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      // Only network failures fall back to the queue; other errors propagate and skip
      // notifyChanged.
      if (!isNetworkFailure(failure)) std::rethrow_exception(failure);
      co_await queueNotificationRead(id, key);
    }
  } else {
    co_await queueNotificationRead(id, key);
  }
  notifyChanged();
}

QCoro::Task<> AppState::queueNotificationRead(qint64 id, std::optional<QString> idempotencyKey) {
  // The queued row has an empty body and the same path the online attempt would use.
  co_await _database->enqueue(Json::object(), notificationReadPath(id), tenantKey(),
                              std::move(idempotencyKey));
  co_await reloadOutboxState();
}

} // namespace kordal
