#include "data/sync_engine.h"

#include "core/async.h"
#include "data/api_client.h"
#include "data/session_store.h"
#include "platform/connectivity.h"

#include <QPointer>
#include <QTimer>

#include <exception>

namespace kordal {
namespace {

const QString ordersPath = QStringLiteral("/api/tenant/orders");
const QString localOrderMarker = QStringLiteral("/orders/local-");

bool isOrderCreate(const OfflineMutation &row) {
  return row.path == ordersPath && row.method == QStringLiteral("POST");
}

// 4xx answers other than these will not change on a retry.
bool isPermanent(int status) {
  return status >= 400 && status <= 499 && status != 408 && status != 409 && status != 425 &&
         status != 429;
}

// The session's token was refused: nothing more goes out with it.
bool refusesSession(int status) { return status == 401 || status == 403; }

// The stored reason of a 2xx answer that confirms nothing.
QString unconfirmedText(const ApiResponse &response, bool orderCreate) {
  QString text = orderCreate
                     ? QStringLiteral("The answer did not carry the new order's id")
                     : QStringLiteral("The answer did not come from the restaurant's server");
  text += QStringLiteral(" (status ") + QString::number(response.status) + QLatin1Char(')');
  if (response.body.is_string()) {
    const QString line = plainTextLine(QString::fromStdString(response.body.get<std::string>()));
    if (!line.isEmpty()) text += QStringLiteral(": ") + line;
  }
  return text;
}

} // namespace

SyncEngine::SyncEngine(LocalDatabase &database, ApiClient &api, Connectivity &connectivity,
                       SessionStore &sessions, QObject *parent)
    : QObject(parent), _database(database), _api(api), _connectivity(connectivity),
      _sessions(sessions) {}

SyncEngine::~SyncEngine() { disconnect(_subscription); }

SyncEngine::SessionMark SyncEngine::sessionMark() const {
  const std::optional<AuthSession> &session = _sessions.current();
  if (!session) return {};
  return {session->tenantId, session->token};
}

void SyncEngine::notifySyncChanged() {
  if (onSyncChanged) onSyncChanged();
}

QCoro::Task<> SyncEngine::start(QString tenantId) {
  _tenantId = tenantId;

  const QMetaObject::Connection previous = _subscription;
  _subscription = connect(&_connectivity, &Connectivity::onlineChanged, this,
                          &SyncEngine::onConnectivityChanged);
  disconnect(previous);

  _online = _connectivity.isOnline();

  if (_timer) {
    _timer->stop();
    _timer->deleteLater();
  }
  _timer = new QTimer(this);
  _timer->setInterval(_interval);
  connect(_timer, &QTimer::timeout, this, &SyncEngine::onTick);
  _timer->start();

  if (_online) startFlush();
  co_return;
}

QCoro::Task<> SyncEngine::stop() {
  _tenantId.reset();
  if (_timer) {
    _timer->stop();
    _timer->deleteLater();
    _timer = nullptr;
  }
  disconnect(_subscription);
  _subscription = {};
  co_return;
}

QCoro::Task<> SyncEngine::close() {
  co_await stop();
  _cancel.cancel();
  _cancel = CancelToken();
  co_await _runs.idle();
}

void SyncEngine::onConnectivityChanged(bool online) {
  if (online != _online) {
    _online = online;
    notifySyncChanged();
  }
  if (online) startFlush();
}

void SyncEngine::onTick() {
  if (_online) {
    startFlush();
    return;
  }
  // A failed send said offline; while the PC still has a link, ask the API whether it answers.
  if (_tenantId && _connectivity.isOnline() && !_probing) {
    fireAndForget(probeThenFlush(), QStringLiteral("Sync"));
  }
}

void SyncEngine::startFlush() { fireAndForget(flushQuietly(), QStringLiteral("Sync")); }

QCoro::Task<> SyncEngine::flushQuietly() { co_await flush(); }

QCoro::Task<> SyncEngine::probeThenFlush() {
  const QPointer<SyncEngine> self(this);
  const RunningTasks::Run run = _runs.enter();
  _probing = true;
  bool answered = false;
  std::exception_ptr error;
  try {
    RequestOptions options;
    options.authenticated = false;
    options.cancelToken = _cancel;
    co_await _api.request(probePath, options);
    answered = true;
  } catch (const ApiFailure &failure) {
    answered = failure.statusCode().has_value();
  } catch (...) {
    error = std::current_exception();
  }
  if (!self) co_return;
  _probing = false;
  if (error) std::rethrow_exception(error);
  if (!answered) co_return;
  if (!_online) {
    _online = true;
    notifySyncChanged();
  }
  co_await flush();
}

QCoro::Task<std::optional<QString>> SyncEngine::rewriteLocalOrderPath(QString tenant,
                                                                      OfflineMutation row) {
  const qsizetype at = row.path.indexOf(localOrderMarker);
  if (at < 0) co_return row.path;
  const qsizetype start = at + localOrderMarker.size();
  qsizetype end = row.path.indexOf(QLatin1Char('/'), start);
  if (end < 0) end = row.path.size();
  const QString localId = row.path.mid(start, end - start);

  const std::optional<qint64> serverId = co_await _database.serverOrderIdFor(tenant, localId);
  if (!serverId) {
    const std::optional<OfflineMutation> order = co_await _database.mutationById(localId);
    if (order && order->state != OutboxState::failed) co_return std::nullopt;
    throw ApiFailure(orphanPaymentText, 404, false);
  }
  QString path = row.path;
  path.replace(localOrderMarker + localId, QStringLiteral("/orders/") + QString::number(*serverId));
  co_return path;
}

bool SyncEngine::needsSignIn() const {
  return _refusedSession && *_refusedSession == sessionMark();
}

void SyncEngine::refuseSession() {
  const SessionMark session = sessionMark();
  if (session.token) _api.refuseToken(*session.token);
  const bool changed = !needsSignIn();
  _refusedSession = session;
  if (changed) notifySyncChanged();
}

bool SyncEngine::claim(const QString &idempotencyKey) {
  if (_claimed.contains(idempotencyKey)) return false;
  _claimed.insert(idempotencyKey);
  return true;
}

void SyncEngine::release(const QString &idempotencyKey) { _claimed.remove(idempotencyKey); }

QCoro::Task<RowSend> SyncEngine::sendNow(QString tenant, OfflineMutation row) {
  const QPointer<SyncEngine> self(this);
  const RunningTasks::Run run = _runs.enter();
  RowResult result{RowOutcome::retry, std::nullopt, std::nullopt};
  std::exception_ptr error;
  try {
    result = co_await sendRow(tenant, row, true);
  } catch (...) {
    error = std::current_exception();
  }
  if (!self) {
    if (error) std::rethrow_exception(error);
    co_return RowSend{};
  }
  if (error) {
    release(row.idempotencyKey);
    std::rethrow_exception(error);
  }

  RowSend send;
  send.record = std::move(result.record);
  send.failure = std::move(result.failure);
  switch (result.outcome) {
  case RowOutcome::sent: send.outcome = RowSend::Outcome::sent; break;
  case RowOutcome::refused: refuseSession(); break;
  case RowOutcome::failed:
  case RowOutcome::retry:
    // A refusal of the server is shown to the cashier, who may change the sale and send it
    // again; an answer that is not the API's leaves the row queued. The claim holds until the
    // row is gone, so no flush sends it again meanwhile.
    if (send.failure && send.failure->statusCode() &&
        send.failure->cause() != ApiFailureCause::notApiAnswer &&
        *send.failure->statusCode() >= 400) {
      try {
        co_await _database.deleteMutation(row.id);
      } catch (...) {
        error = std::current_exception();
      }
      if (!self) {
        if (error) std::rethrow_exception(error);
        co_return send;
      }
      if (error) {
        release(row.idempotencyKey);
        std::rethrow_exception(error);
      }
      send.outcome = RowSend::Outcome::refused;
    }
    break;
  case RowOutcome::offline:
    // No answer at all: the row waits, and so does every send until the API answers again.
    release(row.idempotencyKey);
    if (_online) {
      _online = false;
      notifySyncChanged();
    }
    co_return send;
  case RowOutcome::waiting:
  case RowOutcome::cancelled: break;
  }
  release(row.idempotencyKey);
  co_return send;
}

QCoro::Task<SyncReport> SyncEngine::flush() {
  SyncReport report;
  // Asked (the user's Sync) while a send without an answer holds the engine offline and the
  // monitor reports a link: one probe first, as a tick makes, and the run if the API answers.
  if (!_online && !_flushing && !_probing && _tenantId && !_tenantId->isEmpty() &&
      _connectivity.isOnline()) {
    co_await probeThenFlush();
    co_return report;
  }
  if (_flushing || !_online || !_tenantId || _tenantId->isEmpty()) co_return report;
  // The token was refused: the rows wait for a new sign-in.
  if (needsSignIn()) co_return report;
  const QString tenant = *_tenantId;
  const SessionMark session = sessionMark();

  const RunningTasks::Run run = _runs.enter();
  _flushing = true;
  notifySyncChanged();

  std::exception_ptr error;
  try {
    const QList<OfflineMutation> rows = co_await _database.dueMutations(tenant);
    for (const OfflineMutation &row : rows) {
      // Signed out or another restaurant chosen meanwhile: the rest waits for its session.
      if (_tenantId != tenant || sessionMark() != session) break;
      // Refused outside this run (an online sale): the rest waits for a new sign-in.
      if (needsSignIn()) break;
      // A sale sent at once got no answer meanwhile: the rest waits for the probe.
      if (!_online) break;
      // Being sent by the till itself: its answer settles it.
      if (!claim(row.idempotencyKey)) continue;
      RowOutcome outcome = RowOutcome::retry;
      try {
        outcome = (co_await sendRow(tenant, row, false)).outcome;
      } catch (...) {
        release(row.idempotencyKey);
        throw;
      }
      release(row.idempotencyKey);
      if (outcome == RowOutcome::sent) ++report.sent;
      if (outcome == RowOutcome::failed) ++report.failed;
      if (outcome == RowOutcome::offline || outcome == RowOutcome::cancelled) break;
      if (outcome == RowOutcome::refused) {
        if (session.token) _api.refuseToken(*session.token);
        _refusedSession = session;
        break;
      }
    }
  } catch (...) {
    error = std::current_exception();
  }

  _flushing = false;
  notifySyncChanged();
  if (report.sent > 0 && onFlushed) onFlushed(report);
  if (error) std::rethrow_exception(error);
  co_return report;
}

QCoro::Task<SyncEngine::RowResult> SyncEngine::sendRow(QString tenant, OfflineMutation row,
                                                       bool atOnce) {
  std::optional<ApiFailure> failure;
  bool answered = false; // the failure came from the server, not from the path's rewrite
  try {
    const std::optional<QString> path = co_await rewriteLocalOrderPath(tenant, row);
    if (!path) co_return RowResult{RowOutcome::waiting, std::nullopt, std::nullopt};

    Json data;
    std::optional<QString> unreadable;
    try {
      data = Json::parse(row.body.toStdString());
    } catch (const Json::exception &e) {
      unreadable =
          QStringLiteral("The queued change could not be read: ") + QString::fromUtf8(e.what());
    }
    if (unreadable) {
      co_await _database.markFailed(row, *unreadable);
      co_return RowResult{RowOutcome::failed, std::nullopt, ApiFailure(*unreadable)};
    }

    RequestOptions options;
    options.method = row.method;
    if (isOrderCreate(row)) {
      // The branch the order was sold on, whatever branch is chosen now.
      const Json &branch = jsonAt(data, "branchId");
      if (!branch.is_null() && !jsonText(branch).isEmpty()) options.branchId = jsonText(branch);
    }
    options.data = std::move(data);
    options.idempotencyKey = row.idempotencyKey;
    options.cancelToken = _cancel;

    co_await _database.markSyncing(row.id);
    answered = true;
    const ApiResponse response = co_await _api.request(*path, std::move(options));

    // A 2xx is not proof: a portal's login page, an empty body, `true` or an answer without
    // the new order's id leaves the row pending under its key, which the server answers again.
    const std::optional<Json> record =
        isOrderCreate(row) ? createdRecord(response.body) : std::nullopt;
    if (isOrderCreate(row) ? !record : !isApiAnswer(response, false)) {
      const QString reason = unconfirmedText(response, isOrderCreate(row));
      if (atOnce)
        co_await _database.markPending(row.id, reason);
      else
        co_await _database.scheduleRetry(row, reason);
      co_return RowResult{RowOutcome::retry, std::nullopt, std::nullopt};
    }
    if (record) {
      co_await _database.finishOrderCreate(tenant, row.id, *recordId(jsonAt(*record, "id")));
      if (onKeepOrder) {
        try {
          co_await onKeepOrder(row, *record);
        } catch (...) {
        }
      }
    } else {
      co_await _database.deleteMutation(row.id);
    }
    co_return RowResult{RowOutcome::sent, record, std::nullopt};
  } catch (const ApiFailure &f) {
    failure = f;
  }

  const int status = failure->statusCode().value_or(0);
  const QString reason = answered ? failureText(*failure) : failure->message();
  if (refusesSession(status)) {
    co_await _database.markPending(row.id, reason);
    co_return RowResult{RowOutcome::refused, std::nullopt, failure};
  }
  // Stopped by close(): not an attempt that failed, the row waits under its key.
  if (failure->isCancelled()) {
    co_await _database.markPending(row.id, reason);
    co_return RowResult{RowOutcome::cancelled, std::nullopt, failure};
  }
  if (isPermanent(status)) {
    co_await _database.markFailed(row, reason);
    co_return RowResult{RowOutcome::failed, std::nullopt, failure};
  }
  // Sent at once by the till: not a run's attempt, so the next run sends it without waiting.
  if (atOnce) {
    co_await _database.markPending(row.id, reason);
    co_return RowResult{failure->isNetwork() ? RowOutcome::offline : RowOutcome::retry,
                        std::nullopt, failure};
  }
  co_await _database.scheduleRetry(row, reason);
  if (failure->isNetwork()) {
    _online = false;
    co_return RowResult{RowOutcome::offline, std::nullopt, failure};
  }
  co_return RowResult{RowOutcome::retry, std::nullopt, failure};
}

} // namespace kordal

#include "moc_sync_engine.cpp"
