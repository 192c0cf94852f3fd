#pragma once
// The thread that owns the SQLite connection of LocalDatabase, and small statement helpers.
// Jobs run one at a time in the order they were queued; their results (or errors) travel
// back in a QFuture that the caller awaits on its own thread.

#include "data/local_database.h"

#include <QCoroFuture>
#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <sqlite3.h>

#include <exception>
#include <optional>
#include <string_view>
#include <type_traits>

namespace kordal {

// A statement prepared on the connection, finalized when it goes out of scope.
class SqlStatement {
public:
  SqlStatement(sqlite3 *db, std::string_view sql, const char *doing);
  ~SqlStatement();
  SqlStatement(const SqlStatement &) = delete;
  SqlStatement &operator=(const SqlStatement &) = delete;

  SqlStatement &bind(int index, const QString &text);
  SqlStatement &bind(int index, std::string_view text);
  SqlStatement &bind(int index, qint64 value);
  SqlStatement &bindNull(int index);

  // true while a row is available; throws on an error.
  bool step();
  // Runs a statement that gives no rows.
  void run();

  bool isNull(int column) const;
  QString text(int column) const;
  std::string_view rawText(int column) const;
  std::optional<QString> optionalText(int column) const;
  qint64 integer(int column) const;
  std::optional<qint64> optionalInteger(int column) const;

private:
  [[noreturn]] void fail() const;
  sqlite3 *_db;
  sqlite3_stmt *_stmt = nullptr;
  const char *_doing;
};

// The connection; lives on the worker thread.
class DbConnection {
public:
  // How long a statement waits for a lock another connection holds before it fails.
  static constexpr int busyTimeoutMs = 10000;

  ~DbConnection();
  void open(const QString &folder, const QString &path);
  bool isOpen() const { return _db != nullptr; }
  // The open connection; throws when it is closed.
  sqlite3 *handle() const;
  // Runs fn inside BEGIN IMMEDIATE … COMMIT; rolls back and rethrows when it throws.
  template <typename Fn> void transaction(Fn fn) {
    begin();
    try {
      fn();
      commit();
    } catch (...) {
      rollback();
      throw;
    }
  }
  // Runs fn with its commits written to the log but not flushed to disk: the next ordinary
  // commit flushes them with its own. For writes whose loss in a power cut does no harm.
  template <typename Fn> void relaxed(Fn fn) {
    setSynchronous(false);
    try {
      fn();
    } catch (...) {
      setSynchronous(true);
      throw;
    }
    setSynchronous(true);
  }
  // Copies the write-ahead log into the database file and empties it; errors are ignored.
  void checkpoint();
  void close();

private:
  void begin();
  void commit();
  void rollback();
  void setSynchronous(bool full);

  sqlite3 *_db = nullptr;
};

// The value of a job that gives nothing.
struct DbDone {};

template <typename V> struct DbOutcome {
  std::optional<V> value;
  std::exception_ptr error;
};

class DbWorker {
public:
  DbWorker();
  // Runs the queued jobs and closes the connection.
  ~DbWorker();

  template <typename Fn> auto submit(Fn fn) {
    using R = std::invoke_result_t<const Fn &, DbConnection &>;
    using V = std::conditional_t<std::is_void_v<R>, DbDone, R>;
    return QtConcurrent::run(&_pool, [this, fn = std::move(fn)]() -> DbOutcome<V> {
      DbOutcome<V> outcome;
      try {
        if constexpr (std::is_void_v<R>) {
          fn(_connection);
          outcome.value.emplace();
        } else {
          outcome.value.emplace(fn(_connection));
        }
      } catch (...) {
        outcome.error = std::current_exception();
      }
      return outcome;
    });
  }

private:
  QThreadPool _pool;
  DbConnection _connection;
};

// Waits for a job and gives its value or rethrows its error, on the awaiting thread.
// The future must have no other reader: its result is moved out, not copied.
template <typename V> QCoro::Task<V> awaitJob(QFuture<DbOutcome<V>> future) {
  const QFuture<void> finished(future);
  co_await finished;
  DbOutcome<V> outcome = future.takeResult();
  if (outcome.error) std::rethrow_exception(outcome.error);
  co_return std::move(*outcome.value);
}

} // namespace kordal
