/*
 * Holds the local SQLite store. SqlStatement wraps one prepared statement, binds values, reads
 * columns and turns every SQLite error into a LocalDatabaseError that names what was being done.
 * DbConnection opens the file in write-ahead-log mode, creates the cache and outbox tables at
 * schema version 1 when the file is new, and offers transactions, flushing modes and checkpoints.
 * DbWorker runs its work on a pool of one kept thread, so tasks use the connection one at a time,
 * and it closes the connection through that pool when destroyed.
 */
#include "data/db_worker.h"

#include <QDir>
#include <QThread>

namespace kordal {
namespace {

// Without a handle, as when opening could not allocate one, only the result code can be described.
QString sqliteMessage(sqlite3 *db, int rc) {
  return QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
}

const char *const createCacheEntries = "CREATE TABLE cache_entries (\n"
                                       "  tenant_id TEXT NOT NULL,\n"
                                       "  cache_key TEXT NOT NULL,\n"
                                       "  payload TEXT NOT NULL,\n"
                                       "  updated_at INTEGER NOT NULL,\n"
                                       "  PRIMARY KEY (tenant_id, cache_key)\n"
                                       ")";

// The UNIQUE idempotency key makes a second insert with the same key fail, so one change is queued
// once.
const char *const createOutbox = "CREATE TABLE outbox (\n"
                                 "  id TEXT PRIMARY KEY,\n"
                                 "  tenant_id TEXT NOT NULL,\n"
                                 "  method TEXT NOT NULL,\n"
                                 "  path TEXT NOT NULL,\n"
                                 "  body TEXT NOT NULL,\n"
                                 "  idempotency_key TEXT NOT NULL UNIQUE,\n"
                                 "  state TEXT NOT NULL DEFAULT 'pending',\n"
                                 "  attempt_count INTEGER NOT NULL DEFAULT 0,\n"
                                 "  last_error TEXT,\n"
                                 "  created_at INTEGER NOT NULL,\n"
                                 "  next_attempt_at INTEGER\n"
                                 ")";

const char *const createOutboxIndex =
    "CREATE INDEX outbox_ready_idx ON outbox (tenant_id, state, next_attempt_at, created_at)";

void exec(sqlite3 *db, const char *sql, const char *doing) {
  SqlStatement statement(db, sql, doing);
  while (statement.step()) {
  }
}

qint64 schemaVersion(sqlite3 *db) {
  SqlStatement statement(db, "PRAGMA user_version", "Could not read the schema version");
  // A new file reports 0, which open takes as "no schema yet".
  return statement.step() ? statement.integer(0) : 0;
}

} // namespace

SqlStatement::SqlStatement(sqlite3 *db, std::string_view sql, const char *doing)
    : _db(db), _doing(doing) {
  const int rc = sqlite3_prepare_v2(_db, sql.data(), int(sql.size()), &_stmt, nullptr);
  if (rc != SQLITE_OK) fail();
}

SqlStatement::~SqlStatement() { sqlite3_finalize(_stmt); }

void SqlStatement::fail() const {
  throw LocalDatabaseError(QString::fromUtf8(_doing) + QStringLiteral(": ") +
                           sqliteMessage(_db, SQLITE_ERROR));
}

SqlStatement &SqlStatement::bind(int index, const QString &text) {
  const QByteArray utf8 = text.toUtf8();
  return bind(index, std::string_view(utf8.constData(), size_t(utf8.size())));
}

SqlStatement &SqlStatement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the temporary UTF-8 buffer of the QString
  // overload may go away once bind returns.
  if (sqlite3_bind_text64(_stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) !=
      SQLITE_OK)
    fail();
  return *this;
}

SqlStatement &SqlStatement::bind(int index, qint64 value) {
  if (sqlite3_bind_int64(_stmt, index, value) != SQLITE_OK) fail();
  return *this;
}

SqlStatement &SqlStatement::bindNull(int index) {
  if (sqlite3_bind_null(_stmt, index) != SQLITE_OK) fail();
  return *this;
}

bool SqlStatement::step() {
  const int rc = sqlite3_step(_stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  fail();
}

void SqlStatement::run() {
  while (step()) {
  }
}

bool SqlStatement::isNull(int column) const {
  return sqlite3_column_type(_stmt, column) == SQLITE_NULL;
}

std::string_view SqlStatement::rawText(int column) const {
  // The text is fetched before its byte count, the order SQLite documents. A NULL column gives an
  // empty view, and any view lasts only until the next step.
  const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(_stmt, column));
  const int size = sqlite3_column_bytes(_stmt, column);
  return data ? std::string_view(data, size_t(size)) : std::string_view();
}

QString SqlStatement::text(int column) const {
  const std::string_view raw = rawText(column);
  return QString::fromUtf8(raw.data(), qsizetype(raw.size()));
}

std::optional<QString> SqlStatement::optionalText(int column) const {
  if (isNull(column)) return std::nullopt;
  return text(column);
}

qint64 SqlStatement::integer(int column) const { return sqlite3_column_int64(_stmt, column); }

std::optional<qint64> SqlStatement::optionalInteger(int column) const {
  if (isNull(column)) return std::nullopt;
  return integer(column);
}

DbConnection::~DbConnection() { close(); }

void DbConnection::open(const QString &folder, const QString &path) {
  // Opening twice keeps the first connection.
  if (_db) return;
  if (folder.isEmpty())
    throw LocalDatabaseError(QStringLiteral("The application-support folder is not known"));
  if (!QDir().mkpath(folder))
    throw LocalDatabaseError(QStringLiteral("Could not create the folder ") + folder);

  sqlite3 *db = nullptr;
  const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // SQLite may hand back a handle even when opening fails, so its message is read before the
  // handle is closed.
  if (rc != SQLITE_OK) {
    const QString message = sqliteMessage(db, rc);
    sqlite3_close_v2(db);
    throw LocalDatabaseError(QStringLiteral("Could not open the local database ") + path +
                             QStringLiteral(": ") + message);
  }
  // With extended codes on, the error code below is masked to its low byte, the primary code, to
  // recognise busy.
  sqlite3_extended_result_codes(db, 1);
  // Another copy of the app on the same folder may hold the write lock for a moment.
  sqlite3_busy_timeout(db, busyTimeoutMs);
  try {
    exec(db, "PRAGMA foreign_keys = ON", "Could not switch on foreign keys");
    // Two copies switching a new file at once: SQLite answers busy here without waiting.
    for (int waited = 0;; waited += 20) {
      try {
        exec(db, "PRAGMA journal_mode = WAL", "Could not switch to write-ahead logging");
        break;
      } catch (const LocalDatabaseError &) {
        // Gives up on any other error, or once the waits reach the busy timeout: with a timeout of
        // 100 ms that is six tries, 20 ms apart.
        if ((sqlite3_errcode(db) & 0xff) != SQLITE_BUSY || waited >= busyTimeoutMs) throw;
      }
      QThread::msleep(20);
    }
    if (schemaVersion(db) == 0) {
      // One transaction, so a crash part-way never leaves tables without the version mark.
      exec(db, "BEGIN IMMEDIATE", "Could not start creating the schema");
      try {
        // Another copy may have created it while this one waited for the lock.
        if (schemaVersion(db) == 0) {
          exec(db, createCacheEntries, "Could not create the cache table");
          exec(db, createOutbox, "Could not create the outbox table");
          exec(db, createOutboxIndex, "Could not create the outbox index");
          exec(db, "PRAGMA user_version = 1", "Could not write the schema version");
        }
        exec(db, "COMMIT", "Could not save the new schema");
      } catch (...) {
        // Rollback errors are ignored, so the original failure is the one rethrown.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
      }
    }
  } catch (const LocalDatabaseError &error) {
    // _db is set only on success, so a failed open leaves the connection closed and open may be
    // called again.
    sqlite3_close_v2(db);
    throw LocalDatabaseError(QStringLiteral("Could not open the local database ") + path +
                             QStringLiteral(": ") + QString::fromUtf8(error.what()));
  }
  _db = db;
}

sqlite3 *DbConnection::handle() const {
  if (!_db) throw LocalDatabaseError(QStringLiteral("The local database is closed"));
  return _db;
}

void DbConnection::begin() { exec(handle(), "BEGIN IMMEDIATE", "Could not start a transaction"); }

void DbConnection::commit() { exec(handle(), "COMMIT", "Could not save the changes"); }

void DbConnection::rollback() {
  // Does nothing when closed and ignores errors, so it can run in failure paths.
  if (_db) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void DbConnection::setSynchronous(bool full) {
  exec(handle(), full ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL",
       "Could not set how changes are flushed");
}

void DbConnection::checkpoint() {
  // TRUNCATE copies the log into the database and empties the log file; errors are ignored.
  if (_db) sqlite3_exec(_db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
}

void DbConnection::close() {
  // close_v2 never leaves the handle half-open; every statement is finalized by then.
  if (_db) sqlite3_close_v2(_db);
  _db = nullptr;
}

DbWorker::DbWorker() {
  // One thread that never expires, so tasks run one at a time on a thread that is kept.
  _pool.setMaxThreadCount(1);
  _pool.setExpiryTimeout(-1);
}

DbWorker::~DbWorker() {
  // waitForDone blocks until the pool has run every task, the close included, so the connection is
  // closed through the pool before the pool goes away.
  submit([](DbConnection &connection) { connection.close(); });
  _pool.waitForDone();
}

} // namespace kordal
