/*
 * Keeps the app's local SQLite store: a per-tenant cache of JSON payloads and an outbox of POST
 * changes waiting to be sent. Every public method except databasePath and the closing ones first
 * awaits database(). That call queues one opening on the DbWorker thread, and callers share it.
 * The SQL then runs as a job on that same worker, and its result is awaited back on the caller's
 * side. An outbox row goes from pending to syncing, and then is deleted, goes back to pending with
 * a backoff, or becomes failed. Server ids of created orders are kept in the cache table under a
 * prefixed key.
 */
#include "data/local_database.h"

#include "core/clock.h"
#include "core/decode_worker.h"
#include "data/db_worker.h"
#include "data/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>
#include <utility>

namespace kordal {

// The future of the single queued opening. It is held through a shared_ptr, so a caller can tell
// after its await whether _opening still points at the same attempt.
struct PendingOpening {
  QFuture<DbOutcome<DbDone>> future;
};

namespace {

// A cached payload as read: decoded, or its text when it is large.
struct CachedPayload {
  // Set when the payload was small enough to decode on the database thread; otherwise left
  // default-constructed.
  Json value;
  // Set only when the stored text is longer than kInlineJsonBytes, so readCache decodes it
  // elsewhere.
  std::optional<std::string> text;
};

// Outbox rows with exactly this path are the order creations that queuedOrderCreates returns.
const QString orderCreatePath = QStringLiteral("/api/tenant/orders");
// Joined with an outbox row's local id to form the cache key that holds the server's order id.
const QString serverIdKeyPrefix = QStringLiteral("outbox-order:");
// Thirty days in milliseconds: 2,592,000 seconds times 1000.
constexpr qint64 serverIdMaxAgeMs = 2592000LL * 1000;

// Every statement that reads outbox rows selects these columns in this order.
#define KORDAL_OUTBOX_COLUMNS                                                                      \
  "SELECT id, method, path, body, idempotency_key, state, attempt_count, last_error, "             \
  "created_at, next_attempt_at FROM outbox "

// Used for outbox row ids and for idempotency keys when the caller gives none.
QString newUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// Every time in these tables is stored as milliseconds since the epoch and read back as a local
// QDateTime.
QDateTime localTime(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms); }

// The column indexes follow KORDAL_OUTBOX_COLUMNS, so a change to one needs the same change to the
// other.
OfflineMutation mutationFromRow(const SqlStatement &row) {
  OfflineMutation m;
  m.id = row.text(0);
  m.method = row.text(1);
  m.path = row.text(2);
  m.body = row.text(3);
  m.idempotencyKey = row.text(4);
  // Any stored text other than "syncing" or "failed" reads as pending.
  m.state = outboxStateFromStored(row.text(5));
  m.attemptCount = int(row.integer(6));
  m.lastError = row.optionalText(7);
  m.createdAt = localTime(row.integer(8));
  // A NULL next_attempt_at leaves nextAttemptAt unset, which is how a row that was never retried
  // looks.
  if (const auto next = row.optionalInteger(9)) m.nextAttemptAt = localTime(*next);
  return m;
}

// Parameter 1 is always the tenant. Parameter 2 is the optional text or number, and each caller
// here passes exactly one of them.
QList<OfflineMutation> selectMutations(sqlite3 *db, const char *sql, const QString &tenant,
                                       const std::optional<QString> &text,
                                       std::optional<qint64> number) {
  SqlStatement statement(db, sql, "Could not read the outbox");
  statement.bind(1, tenant);
  if (text) statement.bind(2, *text);
  if (number) statement.bind(2, *number);
  QList<OfflineMutation> rows;
  while (statement.step()) rows.append(mutationFromRow(statement));
  return rows;
}

// Returns 0 when the statement yields no row.
int countRows(sqlite3 *db, const char *sql, const QString &tenant) {
  SqlStatement statement(db, sql, "Could not count the outbox");
  statement.bind(1, tenant);
  return statement.step() ? int(statement.integer(0)) : 0;
}

// Runs a statement whose only parameter is a row id; both UPDATE and DELETE go through here. The
// doing text becomes the error message on failure.
void updateById(sqlite3 *db, const char *sql, const char *doing, const QString &id) {
  SqlStatement statement(db, sql, doing);
  statement.bind(1, id);
  statement.run();
}

// The server id of a queued order under "outbox-order:" + local id, and the tenant's entries of
// that kind older than 30 days pruned.
void writeServerOrderId(sqlite3 *db, const QString &tenant, const QString &localId, qint64 serverId,
                        qint64 now) {
  {
    // INSERT OR REPLACE overwrites an entry with the same tenant and key and refreshes updated_at,
    // so a remembered id that is written again survives the prune below.
    SqlStatement statement(db,
                           "INSERT OR REPLACE INTO cache_entries (tenant_id, cache_key, payload, "
                           "updated_at) VALUES (?, ?, ?, ?)",
                           "Could not write the cache");
    // Stored as decimal text, for example 4821 becomes "4821", which readCache later parses as a
    // JSON number.
    const std::string payload = std::to_string(serverId);
    statement.bind(1, tenant).bind(2, serverIdKeyPrefix + localId);
    statement.bind(3, std::string_view(payload)).bind(4, now);
    statement.run();
  }
  // Runs on every write and touches only this tenant's entries whose key starts with the same
  // prefix as serverIdKeyPrefix.
  SqlStatement prune(db,
                     "DELETE FROM cache_entries WHERE tenant_id = ? AND cache_key LIKE "
                     "'outbox-order:%' AND updated_at < ?",
                     "Could not prune old order ids");
  // Entries written more than 2,592,000,000 ms before now are removed.
  prune.bind(1, tenant).bind(2, now - serverIdMaxAgeMs);
  prune.run();
}

// Shared by writeCache and writeCacheText. The payload is stored exactly as given, with the
// current time.
void storeCachePayload(DbConnection &c, const QString &tenantId, const QString &cacheKey,
                       const std::string &payload, qint64 now) {
  SqlStatement statement(c.handle(),
                         "INSERT OR REPLACE INTO cache_entries (tenant_id, cache_key, payload, "
                         "updated_at) VALUES (?, ?, ?, ?)",
                         "Could not write the cache");
  statement.bind(1, tenantId).bind(2, cacheKey).bind(3, std::string_view(payload)).bind(4, now);
  statement.run();
}

// The JSON path of an object member: $."name" (member names here are ids, without quotes).
QString memberPath(const QString &member) {
  // For example, member "12" gives $."12", a path that json_set and json_remove accept.
  return QStringLiteral("$.\"") + member + QLatin1Char('"');
}

// Local ISO-8601 time without zone, ":" and "." removed: 2026-12-14T032406123, with three more
// digits when the microseconds within the millisecond are not zero (2026-12-14T032406123456).
QString stampOf(qint64 microsSinceEpoch) {
  // The remainder is forced positive, so negative input works too. For 1,000,000,123,456 µs,
  // micros is 456 and the millisecond time is 1,000,000,123. For -1 µs, micros is 999 and the time
  // is -1 ms.
  const qint64 micros = ((microsSinceEpoch % 1000) + 1000) % 1000;
  const QDateTime time = QDateTime::fromMSecsSinceEpoch((microsSinceEpoch - micros) / 1000);
  QString text = time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
  // Pads to three digits, so 7 µs adds "007".
  if (micros != 0) text += QStringLiteral("%1").arg(micros, 3, 10, QLatin1Char('0'));
  // With the colons and dots removed, the stamp can be used in a file name suffix.
  text.remove(QLatin1Char(':'));
  text.remove(QLatin1Char('.'));
  return text;
}

} // namespace

// The text is kept as UTF-8 in what(), and message() decodes it back.
LocalDatabaseError::LocalDatabaseError(const QString &message)
    : std::runtime_error(message.toStdString()) {}

QString LocalDatabaseError::message() const { return QString::fromUtf8(what()); }

// The text written to the state column. The outbox queries compare against the literals 'failed'
// and 'syncing', so these strings must match them.
QString storedName(OutboxState state) {
  switch (state) {
  case OutboxState::syncing: return QStringLiteral("syncing");
  case OutboxState::failed: return QStringLiteral("failed");
  case OutboxState::pending: break;
  }
  return QStringLiteral("pending");
}

QString toString(OutboxState state) { return QStringLiteral("OutboxState.") + storedName(state); }

OutboxState outboxStateFromStored(const QString &text) {
  if (text == QLatin1String("syncing")) return OutboxState::syncing;
  if (text == QLatin1String("failed")) return OutboxState::failed;
  return OutboxState::pending;
}

// Parses the body that enqueue wrote with dumpJson back into JSON.
Json mutationPayload(const OfflineMutation &mutation) {
  return jsonMap(parseJson(mutation.body.toUtf8()));
}

// The exponent is clamped to 0..8, the delay is 2^(e+1) seconds, and that is clamped to 5..600. So
// 0 or 1 attempt gives 5 s, 2 gives 8, 3 gives 16, and 8 or more gives 512.
int retryDelaySeconds(int failedAttempts) {
  const int e = std::clamp(failedAttempts, 0, 8);
  return std::clamp(1 << (e + 1), 5, 600);
}

// With no preferences file given, the standard one is used. When a folder is given, the standard
// file's name inside that folder is used instead, so moveAside finds it beside the database.
LocalDatabase::LocalDatabase(QString folder, QString preferencesFile)
    : _folder(std::move(folder)), _preferencesFile(std::move(preferencesFile)),
      _worker(std::make_unique<DbWorker>()) {
  if (_preferencesFile.isEmpty()) {
    const QString standard = Preferences::defaultFilePath();
    _preferencesFile =
        _folder.isEmpty() ? standard : QDir(_folder).filePath(QFileInfo(standard).fileName());
  }
}

LocalDatabase::~LocalDatabase() = default;

// An empty _folder means the platform's app-data folder, which can itself come back empty.
QString LocalDatabase::folderPath() const {
  return _folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                           : _folder;
}

// Empty when no folder is known. databasePath and moveAside turn that case into an error.
QString LocalDatabase::filePath() const {
  const QString folder = folderPath();
  return folder.isEmpty() ? QString() : QDir(folder).filePath(fileName);
}

// Only one opening is queued at a time, and callers await it together. The local copy keeps the
// future alive even if close or moveAside resets _opening during the await.
QCoro::Task<> LocalDatabase::database() {
  // After shutDown, every method that opens the database throws here.
  if (_shutDown) throw LocalDatabaseError(QStringLiteral("The local database is closed"));
  if (!_opening) {
    const QString folder = folderPath();
    const QString path = filePath();
    _opening = std::make_shared<PendingOpening>(PendingOpening{_worker->submit(
        [folder, path](DbConnection &connection) { connection.open(folder, path); })});
  }
  const std::shared_ptr<PendingOpening> opening = _opening;
  const DbOutcome<DbDone> outcome = co_await opening->future;
  if (outcome.error) {
    // Reset only when it is still the same failed attempt, so the next call queues a new opening
    // instead of awaiting the failed future again. A newer opening is left alone.
    if (_opening == opening) _opening.reset();
    std::rethrow_exception(outcome.error);
  }
}

// Gives the path without opening the database.
QCoro::Task<QString> LocalDatabase::databasePath() {
  const QString path = filePath();
  if (path.isEmpty())
    throw LocalDatabaseError(QStringLiteral("The application-support folder is not known"));
  co_return path;
}

// A missing entry comes back as a default-constructed Json.
QCoro::Task<Json> LocalDatabase::readCache(QString tenantId, QString cacheKey) {
  co_await database();
  auto job = _worker->submit([tenantId, cacheKey](DbConnection &c) {
    SqlStatement statement(
        c.handle(),
        "SELECT payload FROM cache_entries WHERE tenant_id = ? AND cache_key = ? LIMIT 1",
        "Could not read the cache");
    statement.bind(1, tenantId).bind(2, cacheKey);
    CachedPayload payload;
    if (!statement.step()) return payload;
    // A large payload is decoded on the JSON worker, so this thread stays free for the outbox.
    const std::string_view text = statement.rawText(0);
    if (qsizetype(text.size()) > kInlineJsonBytes)
      payload.text = std::string(text);
    else
      payload.value = parseJson(text);
    return payload;
  });
  CachedPayload payload = co_await awaitJob(std::move(job));
  if (payload.text) {
    Json value = co_await DecodeWorker::shared().parse(std::move(*payload.text));
    co_return value;
  }
  co_return std::move(payload.value);
}

// The value is moved into the job, so dumpJson runs on the database thread.
QCoro::Task<> LocalDatabase::writeCache(QString tenantId, QString cacheKey, Json value) {
  co_await database();
  const qint64 now = Clock::nowMs();
  // Moved, not copied: a large payload is encoded and freed on the database thread.
  auto job = _worker->submit([tenantId, cacheKey, value = std::move(value), now](DbConnection &c) {
    storeCachePayload(c, tenantId, cacheKey, dumpJson(value), now);
  });
  co_await awaitJob(std::move(job));
}

// The text is stored exactly as given, with no check that it is valid JSON.
QCoro::Task<> LocalDatabase::writeCacheText(QString tenantId, QString cacheKey, std::string text) {
  co_await database();
  const qint64 now = Clock::nowMs();
  auto job = _worker->submit([tenantId, cacheKey, text = std::move(text), now](DbConnection &c) {
    storeCachePayload(c, tenantId, cacheKey, text, now);
  });
  co_await awaitJob(std::move(job));
}

// Merges one member into the stored object without reading it first. For example, dropped
// ["a","b"] makes removals ", ?6, ?7, ?8". The existing object loses the member and both dropped
// paths, and then the member is set to the new value. A new row becomes {member: value}. A stored
// payload that is not valid JSON or not an object is replaced by that one-member object.
QCoro::Task<> LocalDatabase::writeCacheMember(QString tenantId, QString cacheKey, QString member,
                                              Json value, QStringList droppedMembers) {
  co_await database();
  const qint64 now = Clock::nowMs();
  auto job = _worker->submit([tenantId, cacheKey, member, value = std::move(value),
                              dropped = std::move(droppedMembers), now](DbConnection &c) {
    const std::string text = dumpJson(value);
    // An empty result from dumpJson is treated as an encoding failure, and nothing is written.
    if (text.empty()) throw LocalDatabaseError(QStringLiteral("The value could not be encoded"));
    std::string removals = ", ?6";
    for (qsizetype i = 0; i < dropped.size(); ++i) removals += ", ?" + std::to_string(7 + i);
    const std::string sql =
        "INSERT INTO cache_entries (tenant_id, cache_key, payload, updated_at) "
        "VALUES (?1, ?2, json_object(?3, json(?4)), ?5) "
        "ON CONFLICT (tenant_id, cache_key) DO UPDATE SET updated_at = excluded.updated_at, "
        "payload = CASE WHEN NOT json_valid(payload) THEN excluded.payload "
        "WHEN json_type(payload) = 'object' THEN json_set(json_remove(payload" +
        removals + "), ?6, json(?4)) ELSE excluded.payload END";
    c.relaxed([&] {
      SqlStatement statement(c.handle(), sql, "Could not write the cache");
      statement.bind(1, tenantId).bind(2, cacheKey).bind(3, member);
      statement.bind(4, std::string_view(text)).bind(5, now).bind(6, memberPath(member));
      // The dropped members take positions from 7 upward, matching the placeholders built in
      // removals.
      for (qsizetype i = 0; i < dropped.size(); ++i)
        statement.bind(int(7 + i), memberPath(dropped[i]));
      statement.run();
    });
  });
  co_await awaitJob(std::move(job));
}

// Empty when there is no entry for that tenant and key.
QCoro::Task<std::optional<QDateTime>> LocalDatabase::cacheUpdatedAt(QString tenantId,
                                                                    QString cacheKey) {
  co_await database();
  auto job = _worker->submit([tenantId, cacheKey](DbConnection &c) {
    SqlStatement statement(
        c.handle(),
        "SELECT updated_at FROM cache_entries WHERE tenant_id = ? AND cache_key = ? LIMIT 1",
        "Could not read the cache time");
    statement.bind(1, tenantId).bind(2, cacheKey);
    std::optional<QDateTime> time;
    if (statement.step()) time = localTime(statement.integer(0));
    return time;
  });
  co_return co_await awaitJob(std::move(job));
}

// Every queued change is a POST. The body is encoded here, before the job is queued, so an
// encoding failure throws before any row is written. The returned mutation matches the stored row:
// no error, no next attempt time, and so due at once.
QCoro::Task<OfflineMutation> LocalDatabase::enqueue(Json body, QString path, QString tenantId,
                                                    std::optional<QString> idempotencyKey) {
  co_await database();
  OfflineMutation m;
  m.id = newUuid();
  m.method = QStringLiteral("POST");
  m.path = std::move(path);
  const std::string text = dumpJson(body);
  if (text.empty())
    throw LocalDatabaseError(QStringLiteral("The change could not be encoded for the outbox"));
  m.body = QString::fromStdString(text);
  // The key stays with the row through every retry, so each resend carries the same key.
  m.idempotencyKey = idempotencyKey ? *idempotencyKey : newUuid();
  m.state = OutboxState::pending;
  m.attemptCount = 0;
  const qint64 now = Clock::nowMs();
  m.createdAt = localTime(now);
  auto job = _worker->submit([m, tenantId, now](DbConnection &c) {
    SqlStatement statement(c.handle(),
                           "INSERT INTO outbox (id, tenant_id, method, path, body, "
                           "idempotency_key, state, attempt_count, created_at) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           "Could not add the change to the outbox");
    statement.bind(1, m.id).bind(2, tenantId).bind(3, m.method).bind(4, m.path).bind(5, m.body);
    statement.bind(6, m.idempotencyKey).bind(7, storedName(m.state)).bind(8, qint64(0));
    statement.bind(9, now);
    statement.run();
  });
  co_await awaitJob(std::move(job));
  co_return m;
}

// Rows that are not failed and whose next attempt time is unset or already reached, oldest first.
// Syncing rows are included. rowid orders rows created in the same millisecond.
QCoro::Task<QList<OfflineMutation>> LocalDatabase::dueMutations(QString tenantId) {
  co_await database();
  const qint64 now = Clock::nowMs();
  auto job = _worker->submit([tenantId, now](DbConnection &c) {
    return selectMutations(c.handle(),
                           KORDAL_OUTBOX_COLUMNS
                           "WHERE tenant_id = ? AND state != 'failed' AND (next_attempt_at IS NULL "
                           "OR next_attempt_at <= ?) ORDER BY created_at ASC, rowid ASC",
                           tenantId, std::nullopt, now);
  });
  co_return co_await awaitJob(std::move(job));
}

// Order creations in every state, failed ones included.
QCoro::Task<QList<OfflineMutation>> LocalDatabase::queuedOrderCreates(QString tenantId) {
  co_await database();
  auto job = _worker->submit([tenantId](DbConnection &c) {
    return selectMutations(c.handle(),
                           KORDAL_OUTBOX_COLUMNS
                           "WHERE tenant_id = ? AND path = ? ORDER BY created_at ASC, rowid ASC",
                           tenantId, orderCreatePath, std::nullopt);
  });
  co_return co_await awaitJob(std::move(job));
}

// Rows whose path ends in "/pay", in every state.
QCoro::Task<QList<OfflineMutation>> LocalDatabase::paymentMutations(QString tenantId) {
  co_await database();
  auto job = _worker->submit([tenantId](DbConnection &c) {
    return selectMutations(c.handle(),
                           KORDAL_OUTBOX_COLUMNS
                           "WHERE tenant_id = ? AND path LIKE ? ORDER BY created_at ASC, rowid ASC",
                           tenantId, QStringLiteral("%/pay"), std::nullopt);
  });
  co_return co_await awaitJob(std::move(job));
}

// Counts pending and syncing rows together.
QCoro::Task<int> LocalDatabase::pendingCount(QString tenantId) {
  co_await database();
  auto job = _worker->submit([tenantId](DbConnection &c) {
    return countRows(c.handle(),
                     "SELECT COUNT(*) FROM outbox WHERE tenant_id = ? AND state != 'failed'",
                     tenantId);
  });
  co_return co_await awaitJob(std::move(job));
}

QCoro::Task<int> LocalDatabase::failedCount(QString tenantId) {
  co_await database();
  auto job = _worker->submit([tenantId](DbConnection &c) {
    return countRows(c.handle(),
                     "SELECT COUNT(*) FROM outbox WHERE tenant_id = ? AND state = 'failed'",
                     tenantId);
  });
  co_return co_await awaitJob(std::move(job));
}

// Looked up by id alone, across tenants; empty when there is no such row.
QCoro::Task<std::optional<OfflineMutation>> LocalDatabase::mutationById(QString id) {
  co_await database();
  auto job = _worker->submit([id](DbConnection &c) {
    SqlStatement statement(c.handle(), KORDAL_OUTBOX_COLUMNS "WHERE id = ? LIMIT 1",
                           "Could not read the outbox");
    statement.bind(1, id);
    std::optional<OfflineMutation> row;
    if (statement.step()) row = mutationFromRow(statement);
    return row;
  });
  co_return co_await awaitJob(std::move(job));
}

QCoro::Task<> LocalDatabase::markSyncing(QString id) {
  co_await database();
  // Losing the mark in a power cut changes nothing: a syncing row is due like a pending one.
  auto job = _worker->submit([id](DbConnection &c) {
    c.relaxed([&] {
      updateById(c.handle(), "UPDATE outbox SET state = 'syncing' WHERE id = ?",
                 "Could not mark the change as sending", id);
    });
  });
  co_await awaitJob(std::move(job));
}

// The attempt count goes up by one, and the row goes back to pending with a later time. For
// example, attemptCount 2 gives 3 attempts, a 16 s delay, and next = now + 16,000.
QCoro::Task<> LocalDatabase::scheduleRetry(OfflineMutation mutation, QString errorMessage) {
  co_await database();
  const int attempts = mutation.attemptCount + 1;
  const qint64 next = Clock::nowMs() + qint64(retryDelaySeconds(attempts)) * 1000;
  auto job = _worker->submit([id = mutation.id, attempts, errorMessage, next](DbConnection &c) {
    SqlStatement statement(c.handle(),
                           "UPDATE outbox SET state = ?, attempt_count = ?, last_error = ?, "
                           "next_attempt_at = ? WHERE id = ?",
                           "Could not schedule the next attempt");
    statement.bind(1, storedName(OutboxState::pending)).bind(2, qint64(attempts));
    statement.bind(3, errorMessage).bind(4, next).bind(5, id);
    statement.run();
  });
  co_await awaitJob(std::move(job));
}

// Leaves next_attempt_at as it was. A failed row is left out of dueMutations and pendingCount and
// is counted only by failedCount.
QCoro::Task<> LocalDatabase::markFailed(OfflineMutation mutation, QString errorMessage) {
  co_await database();
  const int attempts = mutation.attemptCount + 1;
  auto job = _worker->submit([id = mutation.id, attempts, errorMessage](DbConnection &c) {
    SqlStatement statement(
        c.handle(), "UPDATE outbox SET state = ?, attempt_count = ?, last_error = ? WHERE id = ?",
        "Could not mark the change as failed");
    statement.bind(1, storedName(OutboxState::failed)).bind(2, qint64(attempts));
    statement.bind(3, errorMessage).bind(4, id);
    statement.run();
  });
  co_await awaitJob(std::move(job));
}

QCoro::Task<> LocalDatabase::deleteMutation(QString id) {
  co_await database();
  auto job = _worker->submit([id](DbConnection &c) {
    updateById(c.handle(), "DELETE FROM outbox WHERE id = ?",
               "Could not remove the change from the outbox", id);
  });
  co_await awaitJob(std::move(job));
}

// Changes only the state and the error. The attempt count and next_attempt_at stay, so a row with
// a future time stays out of dueMutations until then.
QCoro::Task<> LocalDatabase::markPending(QString id, QString errorMessage) {
  co_await database();
  auto job = _worker->submit([id, errorMessage](DbConnection &c) {
    SqlStatement statement(c.handle(), "UPDATE outbox SET state = ?, last_error = ? WHERE id = ?",
                           "Could not put the change back in the queue");
    statement.bind(1, storedName(OutboxState::pending)).bind(2, errorMessage).bind(3, id);
    statement.run();
  });
  co_await awaitJob(std::move(job));
}

// The write and the prune run in one transaction.
QCoro::Task<> LocalDatabase::rememberServerOrderId(QString tenantId, QString localId,
                                                   qint64 serverId) {
  co_await database();
  const qint64 now = Clock::nowMs();
  auto job = _worker->submit([tenantId, localId, serverId, now](DbConnection &c) {
    c.transaction([&] { writeServerOrderId(c.handle(), tenantId, localId, serverId, now); });
  });
  co_await awaitJob(std::move(job));
}

// The server id is recorded and the outbox row with id localId is removed in one transaction, so
// either both happen or neither does.
QCoro::Task<> LocalDatabase::finishOrderCreate(QString tenantId, QString localId, qint64 serverId) {
  co_await database();
  const qint64 now = Clock::nowMs();
  auto job = _worker->submit([tenantId, localId, serverId, now](DbConnection &c) {
    c.transaction([&] {
      writeServerOrderId(c.handle(), tenantId, localId, serverId, now);
      updateById(c.handle(), "DELETE FROM outbox WHERE id = ?",
                 "Could not remove the change from the outbox", localId);
    });
  });
  co_await awaitJob(std::move(job));
}

// Accepts an integer greater than 0, or a float from 1 up to just below 9.2e18, truncated. A
// missing entry, text, 0 or a negative number gives nothing. The float bound keeps the conversion
// within qint64.
QCoro::Task<std::optional<qint64>> LocalDatabase::serverOrderIdFor(QString tenantId,
                                                                   QString localId) {
  const Json value = co_await readCache(tenantId, serverIdKeyPrefix + localId);
  std::optional<qint64> id;
  if (value.is_number_integer()) {
    const qint64 n =
        value.is_number_unsigned() ? qint64(value.get<quint64>()) : value.get<qint64>();
    if (n > 0) id = n;
  } else if (value.is_number_float()) {
    const double d = value.get<double>();
    if (d >= 1 && d < 9.2e18) id = qint64(d);
  }
  co_return id;
}

// Because the close is queued on the worker before _opening is reset, the next database() call
// queues a fresh opening that runs after this close.
QCoro::Task<> LocalDatabase::close() {
  // Queued now, so it runs after a pending opening and before any later one.
  auto closing = _worker->submit([](DbConnection &c) { c.close(); });
  _opening.reset();
  co_await awaitJob(std::move(closing));
}

QCoro::Task<> LocalDatabase::shutDown() {
  // Set before the await, so calls made while the close is running already throw.
  _shutDown = true;
  co_await close();
}

// Closes the connection and renames the database, its -wal and -shm files and the preferences
// file, all with the same time-stamped suffix. It returns the new names.
QCoro::Task<QStringList> LocalDatabase::moveAside() {
  if (_shutDown) throw LocalDatabaseError(QStringLiteral("The local database is closed"));
  _opening.reset();
  auto closing = _worker->submit([](DbConnection &c) {
    c.checkpoint();
    c.close();
  });
  // An error from closing is swallowed, so the files are still moved.
  try {
    co_await awaitJob(std::move(closing));
  } catch (...) {
    // A failed close does not stop the reset.
  }

  const QString database = filePath();
  if (database.isEmpty())
    throw LocalDatabaseError(QStringLiteral("The application-support folder is not known"));
  // For example, ".broken-2026-12-14T032406123".
  const QString suffix = QStringLiteral(".broken-") + stampOf(Clock::nowUs());
  const QStringList files = {database, database + QStringLiteral("-wal"),
                             database + QStringLiteral("-shm"), _preferencesFile};
  // Runs as a job on the worker, so the renames happen after the close queued above.
  auto job = _worker->submit([files, suffix](DbConnection &) {
    QStringList moved;
    for (const QString &path : files) {
      // Missing files are skipped, so the result lists only the files that were actually moved.
      if (!QFileInfo::exists(path)) continue;
      const QString target = path + suffix;
      QFile file(path);
      // A failed rename throws at once; files already renamed keep their new names.
      if (!file.rename(target))
        throw LocalDatabaseError(QStringLiteral("Could not move ") + path +
                                 QStringLiteral(" aside: ") + file.errorString());
      moved.append(target);
    }
    return moved;
  });
  co_return co_await awaitJob(std::move(job));
}

} // namespace kordal
