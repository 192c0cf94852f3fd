#pragma once
// The app's SQLite store: a per-tenant cache of API payloads and the outbox of mutations
// waiting to be sent. One worker thread owns the connection; every operation is queued to
// it and resumes on the caller's thread. Database errors reach the caller as
// LocalDatabaseError.

#include "core/json.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace kordal {

class LocalDatabaseError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
  explicit LocalDatabaseError(const QString &message);
  QString message() const;
};

enum class OutboxState { pending, syncing, failed };

// "OutboxState.pending", "OutboxState.syncing", "OutboxState.failed".
QString toString(OutboxState state);
// The stored name: "pending", "syncing", "failed".
QString storedName(OutboxState state);
// "syncing" and "failed" map to those states, any other text to pending.
OutboxState outboxStateFromStored(const QString &text);

// One outbox row as read for sending (the row's tenant stays in the table).
struct OfflineMutation {
  QString id;
  QString method;
  QString path;
  QString body; // JSON text
  QString idempotencyKey;
  OutboxState state = OutboxState::pending;
  int attemptCount = 0;
  std::optional<QString> lastError;
  QDateTime createdAt;
  std::optional<QDateTime> nextAttemptAt;
};

// The body decoded and passed through jsonMap; an empty object when it is not valid JSON.
Json mutationPayload(const OfflineMutation &mutation);

// Seconds to wait after the n-th failed attempt (n from 1): 5, 8, 16, … 256, then 512.
int retryDelaySeconds(int failedAttempts);

class DbWorker;
struct PendingOpening;

class LocalDatabase {
public:
  static inline const QString fileName = QStringLiteral("kordal-offline.db");

  // folder: where the database lives; empty for the application-support folder.
  // preferencesFile: the preferences file that moveAside sets aside with the database;
  // empty for Preferences::defaultFilePath() (or "preferences.ini" in an injected folder).
  explicit LocalDatabase(QString folder = {}, QString preferencesFile = {});
  ~LocalDatabase();
  LocalDatabase(const LocalDatabase &) = delete;
  LocalDatabase &operator=(const LocalDatabase &) = delete;

  // Opens the database on first use; concurrent callers share the pending opening, and a
  // failed opening is forgotten so the next call tries again.
  QCoro::Task<> database();

  // The full path of the database file (does not open it).
  QCoro::Task<QString> databasePath();

  // null for a missing row or a payload that is not JSON.
  QCoro::Task<Json> readCache(QString tenantId, QString cacheKey);
  QCoro::Task<> writeCache(QString tenantId, QString cacheKey, Json value);
  // The same with the value's JSON text already made (dumpJson).
  QCoro::Task<> writeCacheText(QString tenantId, QString cacheKey, std::string text);
  QCoro::Task<std::optional<QDateTime>> cacheUpdatedAt(QString tenantId, QString cacheKey);
  // Changes one member of a cached object in place: the dropped members and the member are
  // removed, then the member is added at the end with the value. A missing row becomes an
  // object of that member alone. Not flushed to disk on its own (a later write or checkpoint
  // does), as the cache can always be read again.
  QCoro::Task<> writeCacheMember(QString tenantId, QString cacheKey, QString member, Json value,
                                 QStringList droppedMembers = {});

  // Adds a pending POST; a key already in the outbox is rejected with an error.
  QCoro::Task<OfflineMutation> enqueue(Json body, QString path, QString tenantId,
                                       std::optional<QString> idempotencyKey = std::nullopt);
  QCoro::Task<QList<OfflineMutation>> dueMutations(QString tenantId);
  QCoro::Task<QList<OfflineMutation>> queuedOrderCreates(QString tenantId);
  QCoro::Task<QList<OfflineMutation>> paymentMutations(QString tenantId);
  QCoro::Task<int> pendingCount(QString tenantId);
  QCoro::Task<int> failedCount(QString tenantId);
  QCoro::Task<std::optional<OfflineMutation>> mutationById(QString id);
  QCoro::Task<> markSyncing(QString id);
  QCoro::Task<> scheduleRetry(OfflineMutation mutation, QString errorMessage);
  QCoro::Task<> markFailed(OfflineMutation mutation, QString errorMessage);
  QCoro::Task<> deleteMutation(QString id);
  // Back to pending with the message, attempts and next attempt unchanged: the row was not
  // refused, the session was.
  QCoro::Task<> markPending(QString id, QString errorMessage);
  // A queued order the server created: its server id remembered (as rememberServerOrderId)
  // and its row removed, in one transaction.
  QCoro::Task<> finishOrderCreate(QString tenantId, QString localId, qint64 serverId);

  QCoro::Task<> rememberServerOrderId(QString tenantId, QString localId, qint64 serverId);
  QCoro::Task<std::optional<qint64>> serverOrderIdFor(QString tenantId, QString localId);

  // Closes the connection; the next operation opens it again.
  QCoro::Task<> close();
  // Closes the connection for good: every later operation fails without touching the worker,
  // so a task still running when the owner winds down cannot reopen the file or resume into
  // a database that has gone.
  QCoro::Task<> shutDown();
  // Closes the database and renames its files and the preferences file to
  // path + ".broken-" + a stamp; gives the new paths.
  QCoro::Task<QStringList> moveAside();

private:
  QString folderPath() const;
  QString filePath() const;

  QString _folder;
  QString _preferencesFile;
  std::unique_ptr<DbWorker> _worker;
  std::shared_ptr<PendingOpening> _opening;
  bool _shutDown = false;
};

} // namespace kordal
