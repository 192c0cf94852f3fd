/*
 * Tests LocalDatabase against a real SQLite file in a temporary folder, covering cache rows, the
 * outbox queue and its retry timing, remembered server order ids, failed opens, shutdown and
 * moveAside. Each fixture test replaces Clock with a lambda that returns `_now`, so every stored
 * time and file stamp follows `startTime` plus whatever `advance` added. Every store call returns
 * a task that `runSync` drives to completion before the test goes on. RawDb opens a second
 * connection to the same file so tests can read the exact stored text or damage rows behind the
 * store's back.
 */
#include "core/clock.h"
#include "data/local_database.h"
#include "data/preferences.h"
#include "support/task_wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <memory>
#include <vector>

using kordal::Clock;
using kordal::Json;
using kordal::LocalDatabase;
using kordal::LocalDatabaseError;
using kordal::OfflineMutation;
using kordal::OutboxState;
using kordal::testing::runSync;

// Readable failure messages.
static void PrintTo(const QString &text, std::ostream *os) {
  *os << '"' << text.toStdString() << '"';
}

namespace {

// Default tenant for the fixture's `enqueue` helper; tests use "tenant-b" to check that rows and
// cache entries of one tenant never show up for another.
const QString tenant = QStringLiteral("tenant-a");
const QString ordersPath = QStringLiteral("/api/tenant/orders");
// Every fixture test starts its clock here. The 123 ms part and the seconds, moved on by
// `advance`, reappear in the expected moveAside stamps.
const QDateTime startTime(QDate(2026, 12, 14), QTime(3, 24, 6, 123));

// A second connection to the file, for looking at and damaging what the store wrote.
class RawDb {
public:
  // Opens without SQLITE_OPEN_CREATE, so the file must already exist; tests first make the store
  // write or call `database()`. A failed open is recorded as a non-fatal failure and the test goes
  // on.
  explicit RawDb(const QString &path) {
    if (sqlite3_open_v2(path.toUtf8().constData(), &_db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK)
      ADD_FAILURE() << "raw open failed: " << sqlite3_errmsg(_db);
  }
  // Closing the connection ends this reader's hold on the write-ahead log, which the moveAside
  // test relies on when it resets its reader.
  ~RawDb() { sqlite3_close_v2(_db); }
  // Runs one or more statements; any SQLite error becomes a non-fatal test failure with the
  // statement and message, and the message buffer is freed.
  void exec(const char *sql) {
    char *error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << (error ? error : "");
      sqlite3_free(error);
    }
  }
  // The first column of every row, as text.
  QStringList column(const char *sql) {
    QStringList out;
    sqlite3_stmt *stmt = nullptr;
    // A statement that does not prepare yields an empty list after recording the failure.
    if (sqlite3_prepare_v2(_db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(_db);
      return out;
    }
    // Stops at the first step that is not a row, whether the result set is done or an error
    // occurred.
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
      // SQL NULL becomes the text "<null>" so it can be told apart from an empty string.
      out.append(text ? QString::fromUtf8(text) : QStringLiteral("<null>"));
    }
    sqlite3_finalize(stmt);
    return out;
  }
  // Gives the first column of the first row, or a null QString when the query returned no rows.
  QString value(const char *sql) {
    const QStringList rows = column(sql);
    return rows.isEmpty() ? QString() : rows.first();
  }

private:
  sqlite3 *_db = nullptr;
};

// Each test gets a fresh temporary folder, a store opened on it and a clock that moves only when
// the test calls `advance`.
class LocalDatabaseTest : public ::testing::Test {
protected:
  // The clock override is installed before the store is constructed, so every timestamp the store
  // takes comes from `_now`.
  void SetUp() override {
    ASSERT_TRUE(_dir.isValid());
    _now = startTime;
    // Captures `this`, so a later `advance` changes what the store reads at once, without
    // reinstalling the override.
    Clock::setOverride([this] { return _now; });
    _db = std::make_unique<LocalDatabase>(_dir.path());
  }
  // The store is destroyed while the override is still in place, and only then is the real clock
  // restored for later tests.
  void TearDown() override {
    _db.reset();
    Clock::setOverride({});
  }

  // The file name the store creates inside its folder; RawDb, the WAL checks and the moveAside
  // expectations all build on it.
  QString dbFile() const { return _dir.filePath(QStringLiteral("kordal-offline.db")); }
  void advance(qint64 seconds) { _now = _now.addSecs(seconds); }

  // Each body is {"n": counter}, pre-incremented, so the first row a test queues carries n = 1.
  OfflineMutation enqueue(const QString &path = ordersPath, const QString &forTenant = tenant,
                          std::optional<QString> key = std::nullopt) {
    const OfflineMutation m =
        runSync(_db->enqueue(Json{{"n", ++_counter}}, path, forTenant, std::move(key)));
    advance(1); // distinct creation times keep the expected order unambiguous
    return m;
  }
  // Uses EXPECT rather than ASSERT, so a missing row gives a default-constructed mutation and the
  // test keeps running.
  OfflineMutation reread(const OfflineMutation &m) {
    const auto row = runSync(_db->mutationById(m.id));
    EXPECT_TRUE(row.has_value());
    return row.value_or(OfflineMutation{});
  }
  static QStringList ids(const QList<OfflineMutation> &rows) {
    QStringList out;
    for (const auto &m : rows) out.append(m.id);
    return out;
  }

  QTemporaryDir _dir;
  QDateTime _now;
  std::unique_ptr<LocalDatabase> _db;
  int _counter = 0;
};

// The time QDateTime::fromMSecsSinceEpoch gives back for a written "now".
qint64 ms(const QDateTime &t) { return t.toMSecsSinceEpoch(); }

} // namespace

// `database()` forces the open without any other work. The CREATE statements are compared as exact
// text, so any change in their spacing or column order fails here.
TEST_F(LocalDatabaseTest, NewFileGetsTheSchemaInWalMode) {
  runSync(_db->database());
  RawDb raw(dbFile());
  EXPECT_EQ(raw.value("PRAGMA user_version"), QStringLiteral("1"));
  EXPECT_EQ(raw.value("PRAGMA journal_mode"), QStringLiteral("wal"));
  const QStringList sql =
      raw.column("SELECT sql FROM sqlite_master WHERE name IN ('cache_entries', 'outbox', "
                 "'outbox_ready_idx') ORDER BY rowid");
  // Asserted first so that the indexes 0 to 2 below are within range.
  ASSERT_EQ(sql.size(), 3);
  EXPECT_EQ(sql[0], QStringLiteral("CREATE TABLE cache_entries (\n"
                                   "  tenant_id TEXT NOT NULL,\n"
                                   "  cache_key TEXT NOT NULL,\n"
                                   "  payload TEXT NOT NULL,\n"
                                   "  updated_at INTEGER NOT NULL,\n"
                                   "  PRIMARY KEY (tenant_id, cache_key)\n"
                                   ")"));
  EXPECT_EQ(sql[1], QStringLiteral("CREATE TABLE outbox (\n"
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
                                   ")"));
  EXPECT_EQ(sql[2], QStringLiteral("CREATE INDEX outbox_ready_idx ON outbox (tenant_id, state, "
                                   "next_attempt_at, created_at)"));
}

// Closes the first store and builds a second one on the same folder; the cache row and the outbox
// row must come back from the file.
TEST_F(LocalDatabaseTest, ExistingFileIsReopenedWithItsData) {
  runSync(_db->writeCache(tenant, QStringLiteral("menu"), Json{{"items", 3}}));
  const OfflineMutation queued = enqueue();
  runSync(_db->close());
  _db = std::make_unique<LocalDatabase>(_dir.path());
  EXPECT_EQ(runSync(_db->readCache(tenant, QStringLiteral("menu"))), (Json{{"items", 3}}));
  EXPECT_TRUE(runSync(_db->mutationById(queued.id)).has_value());
  EXPECT_EQ(runSync(_db->databasePath()), dbFile());
}

// Records the thread the coroutine is running on after the awaited store call returns.
static QCoro::Task<> threadAfterAwait(LocalDatabase *db, QThread **thread) {
  co_await db->writeCache(QStringLiteral("t"), QStringLiteral("k"), Json(1));
  *thread = QThread::currentThread();
}

// The store's answer must resume the awaiting coroutine on the application thread it was called
// from.
TEST_F(LocalDatabaseTest, ResultsResumeOnTheCallersThread) {
  QThread *seen = nullptr;
  runSync(threadAfterAwait(_db.get(), &seen));
  EXPECT_EQ(seen, QCoreApplication::instance()->thread());
}

// All 20 tasks are created before any is awaited, so they all reach the store before it has opened
// the file. A set of 20 distinct ids plus a pending count of 20 shows that none was lost or
// merged.
TEST_F(LocalDatabaseTest, ConcurrentCallersShareTheOpeningAndAllSucceed) {
  std::vector<QCoro::Task<OfflineMutation>> tasks;
  for (int i = 0; i < 20; ++i) tasks.push_back(_db->enqueue(Json{{"i", i}}, ordersPath, tenant));
  QSet<QString> created;
  for (auto &task : tasks) created.insert(runSync(std::move(task)).id);
  EXPECT_EQ(created.size(), 20);
  EXPECT_EQ(runSync(_db->pendingCount(tenant)), 20);
}

// --- cache --------------------------------------------------------------------------------

TEST_F(LocalDatabaseTest, CacheWrittenTwiceKeepsOneRowWithTheLaterPayloadAndTime) {
  // The second write, 90 seconds later, must replace both the payload and `updated_at` in the same
  // row.
  runSync(_db->writeCache(tenant, QStringLiteral("orders"), Json::array({1})));
  advance(90);
  // Keys out of sorted order, the float 2.0 and non-ASCII text are chosen so that any reordering
  // or number reformatting in storage changes the dump.
  const Json later = Json::parse(R"({"z":1,"a":2.0,"name":"চা"})");
  runSync(_db->writeCache(tenant, QStringLiteral("orders"), later));

  RawDb raw(dbFile());
  EXPECT_EQ(raw.value("SELECT COUNT(*) FROM cache_entries"), QStringLiteral("1"));
  const Json read = runSync(_db->readCache(tenant, QStringLiteral("orders")));
  EXPECT_EQ(read.dump(), later.dump()); // member order and 2.0 survive
  const auto at = runSync(_db->cacheUpdatedAt(tenant, QStringLiteral("orders")));
  ASSERT_TRUE(at.has_value());
  // The two times are compared as milliseconds since the epoch, and the returned value must also
  // be in local time.
  EXPECT_EQ(ms(*at), ms(_now));
  EXPECT_EQ(at->timeSpec(), Qt::LocalTime);
}

// A missing key, a payload that is not JSON and another tenant's key all read as JSON null, and a
// missing key has no update time.
TEST_F(LocalDatabaseTest, ReadCacheGivesNullForMissingOrDamagedRows) {
  runSync(_db->writeCache(tenant, QStringLiteral("good"), Json{{"a", 1}}));
  runSync(_db->writeCache(tenant, QStringLiteral("damaged"), Json{{"a", 1}}));
  // The temporary RawDb closes at the end of this statement, before the store reads again.
  RawDb(dbFile()).exec(
      "UPDATE cache_entries SET payload = '{not json' WHERE cache_key = 'damaged'");

  EXPECT_TRUE(runSync(_db->readCache(tenant, QStringLiteral("never"))).is_null());
  EXPECT_TRUE(runSync(_db->readCache(tenant, QStringLiteral("damaged"))).is_null());
  EXPECT_TRUE(
      runSync(_db->readCache(QStringLiteral("tenant-b"), QStringLiteral("good"))).is_null());
  EXPECT_FALSE(runSync(_db->cacheUpdatedAt(tenant, QStringLiteral("never"))).has_value());
  EXPECT_EQ(runSync(_db->readCache(tenant, QStringLiteral("good"))), (Json{{"a", 1}}));
}

// The large case, at least 200 KiB, is built in a loop; the small case is written as literal text.
TEST_F(LocalDatabaseTest, SmallAndLargePayloadsRoundTripByteForByte) {
  // Large payloads are decoded off the database thread; what comes back must not differ.
  std::string large = R"({"items":[)";
  // Items are appended until the text reaches 204800 bytes, so the final size is just over that by
  // less than one item.
  for (int id = 1; large.size() < 200 * 1024; ++id) {
    if (id > 1) large += ',';
    large +=
        R"({"z":)" + std::to_string(id) + R"(,"a":20.0,"name":"চা","price":"12.50","off":null})";
  }
  large += R"(],"savedAt":"2026-12-14T03:24:06.123Z"})";
  const struct {
    const char *key;
    std::string text;
  } cases[] = {
      {"small", R"({"z":1,"a":2.0,"name":"চা","list":[true,null,-3,0.5]})"},
      {"large", large},
  };
  // Written as a value, or as the text a caller already made of it.
  for (const bool asText : {false, true})
    for (const auto &c : cases) {
      // Each case runs twice: once written as a parsed value and once as text the caller already
      // built, and both must store identical bytes.
      SCOPED_TRACE(std::string(c.key) + (asText ? " as text" : " as value"));
      const QString key = QString::fromUtf8(c.key);
      if (asText)
        runSync(_db->writeCacheText(tenant, key, c.text));
      else
        runSync(_db->writeCache(tenant, key, kordal::parseJson(c.text)));
      // The raw column is compared with the source text byte for byte, so the store must keep
      // member order and "20.0" exactly as given.
      const QString stored = RawDb(dbFile()).value(
          (std::string("SELECT payload FROM cache_entries WHERE cache_key = '") + c.key + "'")
              .c_str());
      EXPECT_EQ(stored.toStdString(), c.text);
      EXPECT_EQ(kordal::dumpJson(runSync(_db->readCache(tenant, key))), c.text);
      // A damaged payload reads as null, small or large.
      RawDb(dbFile()).exec((std::string("UPDATE cache_entries SET payload = substr(payload, 2) "
                                        "WHERE cache_key = '") +
                            c.key + "'")
                               .c_str());
      // `substr(payload, 2)` drops the opening brace, which leaves text that no longer parses.
      EXPECT_TRUE(runSync(_db->readCache(tenant, key)).is_null());
    }
}

// The key contains a quote and a DROP TABLE. `pendingCount` answering 0 instead of failing shows
// that the outbox table still exists.
TEST_F(LocalDatabaseTest, OutsideTextIsBoundNotSpliced) {
  const QString key = QStringLiteral("x'); DROP TABLE outbox; --");
  runSync(_db->writeCache(key, key, Json(key.toStdString())));
  EXPECT_EQ(runSync(_db->readCache(key, key)), Json(key.toStdString()));
  EXPECT_EQ(runSync(_db->pendingCount(key)), 0);
}

// --- outbox -------------------------------------------------------------------------------

TEST(OutboxRetryDelay, FollowsTheDoublingTable) {
  // Pairs of attempt count and expected delay in seconds: 0 and 1 both give 5, 2 gives 8, then
  // each step doubles up to 512 at 8, and counts beyond that, even 1000, stay at 512.
  const int expected[][2] = {{0, 5},   {1, 5},   {2, 8},   {3, 16},  {4, 32},   {5, 64},
                             {6, 128}, {7, 256}, {8, 512}, {9, 512}, {10, 512}, {1000, 512}};
  for (const auto &[n, seconds] : expected)
    EXPECT_EQ(kordal::retryDelaySeconds(n), seconds) << "n=" << n;
}

// Display names carry an "OutboxState." prefix. Reading the stored form is case-sensitive, and an
// unknown or empty value falls back to pending.
TEST(OutboxStateText, NamesAndStoredForms) {
  EXPECT_EQ(kordal::toString(OutboxState::pending), QStringLiteral("OutboxState.pending"));
  EXPECT_EQ(kordal::toString(OutboxState::syncing), QStringLiteral("OutboxState.syncing"));
  EXPECT_EQ(kordal::toString(OutboxState::failed), QStringLiteral("OutboxState.failed"));
  EXPECT_EQ(kordal::outboxStateFromStored(QStringLiteral("failed")), OutboxState::failed);
  EXPECT_EQ(kordal::outboxStateFromStored(QStringLiteral("syncing")), OutboxState::syncing);
  EXPECT_EQ(kordal::outboxStateFromStored(QStringLiteral("FAILED")), OutboxState::pending);
  EXPECT_EQ(kordal::outboxStateFromStored(QString()), OutboxState::pending);
}

// Only a JSON object is returned, with its member order kept; an array or text that does not parse
// gives an empty object.
TEST(OutboxPayload, DecodesObjectsOnly) {
  OfflineMutation m;
  m.body = QStringLiteral(R"({"b":1,"a":[2]})");
  EXPECT_EQ(kordal::mutationPayload(m).dump(), R"({"b":1,"a":[2]})");
  m.body = QStringLiteral("[1,2]");
  EXPECT_EQ(kordal::mutationPayload(m), Json::object());
  m.body = QStringLiteral("{oops");
  EXPECT_EQ(kordal::mutationPayload(m), Json::object());
}

// The pattern accepts only lowercase version-4 UUIDs whose variant digit is 8, 9, a or b.
TEST_F(LocalDatabaseTest, EnqueueWritesAPendingPostAndGivesTheSameRecord) {
  const Json body = Json::parse(R"({"items":[{"id":7,"qty":2}],"total":20.0})");
  const OfflineMutation m = runSync(_db->enqueue(body, ordersPath, tenant));
  const QRegularExpression uuid(
      QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
  EXPECT_TRUE(uuid.match(m.id).hasMatch()) << m.id.toStdString();
  EXPECT_TRUE(uuid.match(m.idempotencyKey).hasMatch());
  // The row id and the idempotency key are generated separately, not copied from each other.
  EXPECT_NE(m.id, m.idempotencyKey);
  EXPECT_EQ(m.method, QStringLiteral("POST"));
  EXPECT_EQ(m.body.toStdString(), R"({"items":[{"id":7,"qty":2}],"total":20.0})");
  // The store is called directly here rather than through the helper, so no `advance` has run and
  // the creation time equals `startTime`.
  EXPECT_EQ(ms(m.createdAt), ms(startTime));

  const OfflineMutation stored = reread(m);
  EXPECT_EQ(stored.id, m.id);
  EXPECT_EQ(stored.method, m.method);
  EXPECT_EQ(stored.path, ordersPath);
  EXPECT_EQ(stored.body, m.body);
  EXPECT_EQ(stored.idempotencyKey, m.idempotencyKey);
  EXPECT_EQ(stored.state, OutboxState::pending);
  EXPECT_EQ(stored.attemptCount, 0);
  EXPECT_FALSE(stored.lastError.has_value());
  EXPECT_EQ(stored.createdAt, m.createdAt);
  EXPECT_FALSE(stored.nextAttemptAt.has_value());
  EXPECT_EQ(kordal::mutationPayload(stored), body);

  // A key given by the caller is stored unchanged instead of being generated.
  const OfflineMutation keyed =
      runSync(_db->enqueue(Json::object(), ordersPath, tenant, QStringLiteral("key-1")));
  EXPECT_EQ(reread(keyed).idempotencyKey, QStringLiteral("key-1"));
  EXPECT_FALSE(runSync(_db->mutationById(QStringLiteral("no-such-id"))).has_value());
}

// The key is unique across the whole table, so a different tenant and body with the same key are
// still refused.
TEST_F(LocalDatabaseTest, DuplicateIdempotencyKeyIsRejectedAndTheOutboxUnchanged) {
  const OfflineMutation first = enqueue(ordersPath, tenant, QStringLiteral("same-key"));
  try {
    runSync(_db->enqueue(Json{{"other", true}}, ordersPath, QStringLiteral("tenant-b"),
                         QStringLiteral("same-key")));
    FAIL() << "a second row with the same key was accepted";
  } catch (const LocalDatabaseError &error) {
    // The message must carry the SQLite constraint text containing "UNIQUE".
    EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("UNIQUE"))) << error.what();
  }
  // After the refused insert only the first row remains, and its body is unchanged.
  RawDb raw(dbFile());
  EXPECT_EQ(raw.value("SELECT COUNT(*) FROM outbox"), QStringLiteral("1"));
  EXPECT_EQ(reread(first).body, first.body);
}

// The six rows are queued one second apart, so the clock ends at start + 6. The retry scheduled
// then, with a new attempt count of 1, waits 5 seconds and becomes due at start + 11.
TEST_F(LocalDatabaseTest, DueRowsSkipFailedAndFutureRetriesAndKeepSyncingOnes) {
  const OfflineMutation pending = enqueue();
  const OfflineMutation syncing = enqueue();
  const OfflineMutation failed = enqueue();
  const OfflineMutation retried = enqueue();
  const OfflineMutation otherTenant = enqueue(ordersPath, QStringLiteral("tenant-b"));
  const OfflineMutation last = enqueue(QStringLiteral("/api/tenant/notifications/3/read"));
  runSync(_db->markSyncing(syncing.id));
  runSync(_db->markFailed(failed, QStringLiteral("422 rejected")));
  runSync(_db->scheduleRetry(retried, QStringLiteral("502")));

  // Due rows for the tenant, in creation order: the syncing row is still listed, while the failed
  // row and the not-yet-due retry are left out.
  EXPECT_EQ(ids(runSync(_db->dueMutations(tenant))),
            (QStringList{pending.id, syncing.id, last.id}));
  // The pending count includes the syncing row and the waiting retry, 4 rows in all, while the
  // failed row is counted separately.
  EXPECT_EQ(runSync(_db->pendingCount(tenant)), 4);
  EXPECT_EQ(runSync(_db->failedCount(tenant)), 1);
  EXPECT_EQ(runSync(_db->pendingCount(QStringLiteral("tenant-b"))), 1);
  EXPECT_EQ(runSync(_db->failedCount(QStringLiteral("nobody"))), 0);

  // Now at start + 10, one second short of the retry, so only 3 rows are due.
  advance(4);
  EXPECT_EQ(runSync(_db->dueMutations(tenant)).size(), 3);
  advance(1); // 5 s after the first failure
  EXPECT_EQ(ids(runSync(_db->dueMutations(tenant))),
            (QStringList{pending.id, syncing.id, retried.id, last.id}));
  EXPECT_EQ(ids(runSync(_db->dueMutations(QStringLiteral("tenant-b")))),
            QStringList{otherTenant.id});
}

// No `advance` runs between these inserts, so all 30 rows may share one creation millisecond; both
// queries must still return them in insertion order.
TEST_F(LocalDatabaseTest, RowsOfTheSameMillisecondKeepTheirQueueOrder) {
  QStringList queued;
  for (int i = 0; i < 30; ++i)
    queued << runSync(_db->enqueue(Json{{"n", i}}, ordersPath, tenant)).id;
  EXPECT_EQ(ids(runSync(_db->dueMutations(tenant))), queued);
  EXPECT_EQ(ids(runSync(_db->queuedOrderCreates(tenant))), queued);
}

// Order creates are rows on exactly the orders path for this tenant, failed ones included.
// Payments are ".../pay" paths, whether the order id is local or from the server, failed ones
// included. "/payments" and notification paths match neither.
TEST_F(LocalDatabaseTest, OrderCreatesAndPaymentsIncludeFailedRows) {
  const OfflineMutation order = enqueue();
  const OfflineMutation localPay =
      enqueue(QStringLiteral("/api/tenant/orders/local-") + order.id + QStringLiteral("/pay"));
  const OfflineMutation failedOrder = enqueue();
  const OfflineMutation serverPay = enqueue(QStringLiteral("/api/tenant/orders/42/pay"));
  enqueue(QStringLiteral("/api/tenant/orders/42/payments"));
  enqueue(QStringLiteral("/api/tenant/notifications/1/read"));
  enqueue(ordersPath, QStringLiteral("tenant-b"));
  runSync(_db->markFailed(failedOrder, QStringLiteral("400")));
  runSync(_db->markFailed(serverPay, QStringLiteral("404")));

  EXPECT_EQ(ids(runSync(_db->queuedOrderCreates(tenant))), (QStringList{order.id, failedOrder.id}));
  EXPECT_EQ(ids(runSync(_db->paymentMutations(tenant))), (QStringList{localPay.id, serverPay.id}));
}

// The delay follows the attempt count after the increment. The first failure moves the count from
// 0 to 1, and retryDelaySeconds(1) gives 5; the second moves it to 2 and gives 8. By the ninth
// failure the count is 9 and the delay is capped at 512.
TEST_F(LocalDatabaseTest, RetriesCountAttemptsAndBackOff) {
  OfflineMutation m = enqueue();
  const int expectedDelays[] = {5, 8, 16, 32, 64, 128, 256, 512, 512};
  for (int i = 0; i < 9; ++i) {
    runSync(_db->markSyncing(m.id));
    EXPECT_EQ(reread(m).state, OutboxState::syncing);
    runSync(_db->scheduleRetry(m, QStringLiteral("try %1").arg(i + 1)));
    m = reread(m);
    EXPECT_EQ(m.state, OutboxState::pending);
    EXPECT_EQ(m.attemptCount, i + 1);
    EXPECT_EQ(m.lastError, QStringLiteral("try %1").arg(i + 1));
    ASSERT_TRUE(m.nextAttemptAt.has_value());
    // The clock does not move inside this loop, so next attempt time minus now is exactly the
    // delay.
    EXPECT_EQ(ms(*m.nextAttemptAt) - ms(_now), expectedDelays[i] * 1000LL) << "failure " << i + 1;
  }
  const QDateTime next = *m.nextAttemptAt;
  // Marking the row failed counts a tenth attempt and stores the error, but leaves the last
  // scheduled attempt time as it was.
  runSync(_db->markFailed(m, QStringLiteral("gone")));
  m = reread(m);
  EXPECT_EQ(m.state, OutboxState::failed);
  EXPECT_EQ(m.attemptCount, 10);
  EXPECT_EQ(m.lastError, QStringLiteral("gone"));
  EXPECT_EQ(m.nextAttemptAt, next);

  // Deleting by id removes the row, so it can no longer be found.
  runSync(_db->deleteMutation(m.id));
  EXPECT_FALSE(runSync(_db->mutationById(m.id)).has_value());
}

// With the count raised to 7 by hand, one retry makes it 8, and retryDelaySeconds(8) gives 512
// seconds.
TEST_F(LocalDatabaseTest, SeventhEarlierFailureWaits512Seconds) {
  const OfflineMutation m = enqueue();
  RawDb(dbFile()).exec("UPDATE outbox SET attempt_count = 7");
  runSync(_db->scheduleRetry(reread(m), QStringLiteral("503")));
  const OfflineMutation after = reread(m);
  EXPECT_EQ(after.attemptCount, 8);
  EXPECT_EQ(ms(*after.nextAttemptAt) - ms(_now), 512000);
}

// --- server ids ---------------------------------------------------------------------------

TEST_F(LocalDatabaseTest, RememberingAServerIdPrunesOnlyThisTenantsOldEntries) {
  // Remembering a server id removes this tenant's entries older than 30 days. "old" is written at
  // t0, "edge" at t0 + 1 day, "young" at t0 + 21 days and "new" at t0 + 31 days. At that last
  // write "old" is 31 days old and goes, while "edge" is exactly 30 days old and stays. "old-b" is
  // also 31 days old but belongs to tenant-b and is kept, and the "menu" cache entry is untouched.
  const QString b = QStringLiteral("tenant-b");
  runSync(_db->rememberServerOrderId(tenant, QStringLiteral("old"), 1));
  runSync(_db->rememberServerOrderId(b, QStringLiteral("old-b"), 2));
  runSync(_db->writeCache(tenant, QStringLiteral("menu"), Json::array()));
  advance(24 * 3600);
  runSync(_db->rememberServerOrderId(tenant, QStringLiteral("edge"), 3));
  advance(20 * 24 * 3600);
  runSync(_db->rememberServerOrderId(tenant, QStringLiteral("young"), 4));
  advance(10 * 24 * 3600); // "old" is 31 days old, "edge" exactly 30 days
  runSync(_db->rememberServerOrderId(tenant, QStringLiteral("new"), 5));

  auto idOf = [this](const QString &forTenant, const char *local) {
    return runSync(_db->serverOrderIdFor(forTenant, QString::fromLatin1(local)));
  };
  EXPECT_EQ(idOf(tenant, "old"), std::nullopt);
  EXPECT_EQ(idOf(tenant, "edge"), 3);
  EXPECT_EQ(idOf(tenant, "young"), 4);
  EXPECT_EQ(idOf(tenant, "new"), 5);
  EXPECT_EQ(idOf(b, "old-b"), 2);
  EXPECT_EQ(idOf(b, "new"), std::nullopt);
  EXPECT_EQ(runSync(_db->readCache(tenant, QStringLiteral("menu"))), Json::array());
}

// Server ids are read from the cache row "outbox-order:" plus the local id. Only a positive JSON
// number counts, with 12.0 read as 12; zero, negatives, a quoted number, null, an object, a
// boolean and text that does not parse all give no id.
TEST_F(LocalDatabaseTest, ServerIdNeedsAPositiveNumber) {
  const struct {
    const char *payload;
    std::optional<qint64> id;
  } cases[] = {{"42", 42},
               {"12.0", 12},
               {"0", std::nullopt},
               {"-3", std::nullopt},
               {"\"42\"", std::nullopt},
               {"null", std::nullopt},
               {"{}", std::nullopt},
               {"true", std::nullopt},
               {"not json", std::nullopt}};
  // Forces the file to exist so that RawDb can open it.
  runSync(_db->database());
  RawDb raw(dbFile());
  for (const auto &c : cases) {
    // Single quotes are doubled to keep the payload a valid SQL literal, and INSERT OR REPLACE
    // overwrites the same row for each case with `updated_at` 0.
    const QByteArray sql = "INSERT OR REPLACE INTO cache_entries VALUES ('tenant-a', "
                           "'outbox-order:x', '" +
                           QByteArray(c.payload).replace("'", "''") + "', 0)";
    raw.exec(sql.constData());
    EXPECT_EQ(runSync(_db->serverOrderIdFor(tenant, QStringLiteral("x"))), c.id) << c.payload;
  }
  EXPECT_EQ(runSync(_db->serverOrderIdFor(tenant, QStringLiteral("never"))), std::nullopt);
}

// A sent order's id and the removal of its row are one change: when the removal fails, the id
// is not remembered either, and the row is sent again later.
TEST_F(LocalDatabaseTest, FinishingAnOrderCreateIsOneChange) {
  // `finishOrderCreate` both records the server id and deletes the queued row.
  const OfflineMutation kept = enqueue();
  const OfflineMutation done = enqueue();
  runSync(_db->finishOrderCreate(tenant, done.id, 77));
  EXPECT_EQ(runSync(_db->serverOrderIdFor(tenant, done.id)), 77);
  EXPECT_FALSE(runSync(_db->mutationById(done.id)));

  RawDb raw(dbFile());
  // The trigger makes every delete on the outbox abort, so the row removal fails after the id has
  // been written within the same change.
  raw.exec("CREATE TRIGGER keep_rows BEFORE DELETE ON outbox BEGIN SELECT RAISE(ABORT, 'disk "
           "trouble'); END");
  EXPECT_THROW(runSync(_db->finishOrderCreate(tenant, kept.id, 78)), LocalDatabaseError);
  // The id write was rolled back together with the failed delete.
  EXPECT_EQ(runSync(_db->serverOrderIdFor(tenant, kept.id)), std::nullopt);
  EXPECT_TRUE(runSync(_db->mutationById(kept.id)));
  // The connection is usable afterwards (no transaction left open).
  runSync(_db->writeCache(tenant, QStringLiteral("after"), Json(1)));
  EXPECT_EQ(RawDb(dbFile()).value("SELECT payload FROM cache_entries WHERE cache_key = 'after'"),
            QStringLiteral("1"));
}

// The row is queued at start, then scheduled for retry at start + 1 + 5 seconds. The advance of 10
// seconds puts the clock past that, so the row is due again.
TEST_F(LocalDatabaseTest, RefusedRowGoesBackToPendingWithoutAnAttempt) {
  OfflineMutation row = enqueue();
  runSync(_db->scheduleRetry(row, QStringLiteral("busy")));
  const std::optional<QDateTime> scheduled = reread(row).nextAttemptAt;
  ASSERT_TRUE(scheduled);
  advance(10);
  runSync(_db->markSyncing(row.id));
  // `markPending` puts the row back to pending and stores the error, but keeps the attempt count
  // and the scheduled time.
  runSync(_db->markPending(row.id, QStringLiteral("401: Unauthenticated.")));
  const OfflineMutation after = reread(row);
  EXPECT_EQ(after.state, OutboxState::pending);
  EXPECT_EQ(after.attemptCount, 1);
  EXPECT_EQ(after.lastError, QStringLiteral("401: Unauthenticated."));
  EXPECT_EQ(after.nextAttemptAt, scheduled);
  EXPECT_EQ(runSync(_db->dueMutations(tenant)).size(), 1);
}

// One member of a cached object changes in place; the others stay as they were, in order.
TEST_F(LocalDatabaseTest, CacheMemberWritesChangeOneMember) {
  // Members are keyed by string inside one cached object stored under this key, scoped per tenant.
  const QString key = QStringLiteral("order-details");
  runSync(_db->writeCacheMember(tenant, key, QStringLiteral("5"), Json{{"id", 5}}));
  EXPECT_EQ(runSync(_db->readCache(tenant, key)).dump(), R"({"5":{"id":5}})");
  runSync(_db->writeCacheMember(tenant, key, QStringLiteral("6"), Json{{"id", 6}, {"t", "ক"}}));
  runSync(_db->writeCacheMember(tenant, key, QStringLiteral("7"), Json{{"id", 7}, {"p", 1.5}}));
  // Stored again: moved to the end with its new value; "6" dropped.
  runSync(_db->writeCacheMember(tenant, key, QStringLiteral("5"), Json{{"id", 5}, {"v", 2}},
                                {QStringLiteral("6")}));
  EXPECT_EQ(runSync(_db->readCache(tenant, key)).dump(),
            R"({"7":{"id":7,"p":1.5},"5":{"id":5,"v":2}})");
  // The other tenant has no row under this key and reads null.
  EXPECT_EQ(runSync(_db->readCache(QStringLiteral("tenant-b"), key)), Json());

  // A damaged row is replaced by the member alone.
  RawDb raw(dbFile());
  // Damaging the whole row checks that a member write does not depend on the old payload parsing.
  raw.exec("UPDATE cache_entries SET payload = 'not json' WHERE cache_key = 'order-details'");
  runSync(_db->writeCacheMember(tenant, key, QStringLiteral("8"), Json{{"id", 8}}));
  EXPECT_EQ(runSync(_db->readCache(tenant, key)).dump(), R"({"8":{"id":8}})");
}

// --- opening and faults -------------------------------------------------------------------

TEST_F(LocalDatabaseTest, CloseThenTheNextOperationOpensAgain) {
  // Writes once, closes the store, then checks that the next read opens the file again and still
  // finds the value.
  runSync(_db->writeCache(tenant, QStringLiteral("k"), Json(1)));
  runSync(_db->close());
  runSync(_db->close()); // closing a closed store is harmless
  EXPECT_EQ(runSync(_db->readCache(tenant, QStringLiteral("k"))), Json(1));
}

// The owner winds down while work still arrives: nothing asked for after shutDown reaches the
// worker or opens the file again, so nothing is left to resume into a database that has gone.
TEST_F(LocalDatabaseTest, ShutDownRefusesLaterWorkAndNeverReopens) {
  // `shutDown` is started but not yet awaited, and the write issued while it is pending must
  // already be refused. Once it completes, reads, enqueues and moveAside also throw, and a second
  // `shutDown` does not throw. A new store reading 1 shows that the refused write of 2 never
  // reached the file.
  runSync(_db->writeCache(tenant, QStringLiteral("k"), Json(1)));
  QCoro::Task<> closing = _db->shutDown();
  EXPECT_THROW(runSync(_db->writeCache(tenant, QStringLiteral("k"), Json(2))), LocalDatabaseError);
  runSync(std::move(closing));
  EXPECT_THROW(runSync(_db->readCache(tenant, QStringLiteral("k"))), LocalDatabaseError);
  EXPECT_THROW(runSync(_db->enqueue(Json::object(), QStringLiteral("/x"), tenant)),
               LocalDatabaseError);
  EXPECT_THROW(runSync(_db->moveAside()), LocalDatabaseError);
  runSync(_db->shutDown());
  _db = std::make_unique<LocalDatabase>(_dir.path());
  EXPECT_EQ(runSync(_db->readCache(tenant, QStringLiteral("k"))), Json(1));
}

TEST_F(LocalDatabaseTest, AFileThatIsNotSqliteGivesAnErrorAndIsLeftAlone) {
  // 200 copies of one line give a file of several kilobytes whose header is not SQLite's.
  const QByteArray junk = QByteArray("this is a spreadsheet, not a database\n").repeated(200);
  {
    QFile f(dbFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(junk);
  }
  try {
    runSync(_db->database());
    FAIL() << "opened a file that is not a database";
  } catch (const LocalDatabaseError &error) {
    // The message must contain SQLite's "not a database" text.
    EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("not a database")))
        << error.what();
  }
  // Later calls on the same store keep failing rather than replacing the file.
  EXPECT_THROW(runSync(_db->readCache(tenant, QStringLiteral("k"))), LocalDatabaseError);
  EXPECT_THROW(runSync(_db->enqueue(Json::object(), ordersPath, tenant)), LocalDatabaseError);
  QFile f(dbFile());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The file must be byte for byte what was written, so the failed open neither rewrote nor
  // truncated it.
  EXPECT_EQ(f.readAll(), junk);
}

TEST_F(LocalDatabaseTest, AFailedOpenIsNotRememberedAndTheNextCallOpens) {
  // The folder cannot be made while a plain file holds its parent's name (root ignores modes).
  const QString blocker = _dir.filePath(QStringLiteral("blocker"));
  {
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // The database folder is "blocker/data", and it cannot be created while "blocker" is a file.
  LocalDatabase db(blocker + QStringLiteral("/data"));
  EXPECT_THROW(runSync(db.database()), LocalDatabaseError);
  try {
    runSync(db.writeCache(tenant, QStringLiteral("k"), Json(1)));
    FAIL() << "wrote into a folder that cannot exist";
  } catch (const LocalDatabaseError &error) {
    // The message must name the path that could not be created.
    EXPECT_TRUE(QString::fromUtf8(error.what()).contains(blocker)) << error.what();
  }

  // Once the blocker is gone the same store opens, so the earlier failure was not cached.
  ASSERT_TRUE(QFile::remove(blocker));
  runSync(db.writeCache(tenant, QStringLiteral("k"), Json(1)));
  EXPECT_EQ(runSync(db.readCache(tenant, QStringLiteral("k"))), Json(1));
}

// A directory at the database file's path must make the open fail with LocalDatabaseError.
TEST_F(LocalDatabaseTest, ADirectoryInPlaceOfTheFileGivesAnError) {
  ASSERT_TRUE(QDir().mkpath(dbFile()));
  EXPECT_THROW(runSync(_db->pendingCount(tenant)), LocalDatabaseError);
}

// --- move aside ---------------------------------------------------------------------------

TEST_F(LocalDatabaseTest, MoveAsideWithOnlyTheDatabaseFileThenAFreshOpenIsEmpty) {
  // One cache write and one enqueue; the enqueue moves the clock one second past `startTime`.
  runSync(_db->writeCache(tenant, QStringLiteral("k"), Json(1)));
  enqueue();
  runSync(_db->close()); // the last connection folds the log back and removes it
  ASSERT_FALSE(QFile::exists(dbFile() + QStringLiteral("-wal")));

  // The stamp is the store clock's time written as date, "T", then hours, minutes and seconds
  // without separators, then milliseconds: 06 s plus one second gives 07, followed by 123.
  const QStringList moved = runSync(_db->moveAside());
  // One enqueue moved the clock on by a second.
  EXPECT_EQ(moved, QStringList{dbFile() + QStringLiteral(".broken-2026-12-14T032407123")});
  EXPECT_TRUE(QFile::exists(moved.value(0)));

  // The next call opens a new, empty file at the original path.
  EXPECT_TRUE(runSync(_db->readCache(tenant, QStringLiteral("k"))).is_null());
  EXPECT_EQ(runSync(_db->pendingCount(tenant)), 0);
  EXPECT_TRUE(QFile::exists(dbFile()));
}

TEST_F(LocalDatabaseTest, MoveAsideKeepsEveryCommittedRowInTheMovedFile) {
  // This store was built without a preferences path, yet the file at this name in the same folder
  // is moved along with the database files.
  const QString prefsFile = _dir.filePath(QStringLiteral("preferences.ini"));
  {
    kordal::Preferences prefs(prefsFile);
    prefs.setBoolean(QStringLiteral("kordal_onboarded_v1"), true);
  }
  for (int i = 0; i < 25; ++i) enqueue();
  // A second reader keeps the log alive, so only the checkpoint puts the rows in the file.
  auto reader = std::make_unique<RawDb>(dbFile());
  ASSERT_EQ(reader->value("SELECT COUNT(*) FROM outbox"), QStringLiteral("25"));
  ASSERT_TRUE(QFile::exists(dbFile() + QStringLiteral("-wal")));

  const QStringList moved = runSync(_db->moveAside());
  const QString suffix =
      QStringLiteral(".broken-") + QStringLiteral("2026-12-14T032431123"); // 25 enqueues, 1 s apart
  // Files are moved in this order: the database, its -wal, its -shm, then the preferences file,
  // all with the same suffix.
  EXPECT_EQ(moved, (QStringList{dbFile() + suffix, dbFile() + QStringLiteral("-wal") + suffix,
                                dbFile() + QStringLiteral("-shm") + suffix, prefsFile + suffix}));
  // The reader is released before the moved file is opened, so its connection no longer holds the
  // old log.
  reader.reset();

  // All 25 rows are readable from the moved database file.
  EXPECT_EQ(RawDb(dbFile() + suffix).value("SELECT COUNT(*) FROM outbox"), QStringLiteral("25"));
  EXPECT_FALSE(QFile::exists(prefsFile));
  kordal::Preferences fresh(prefsFile);
  // A new Preferences object on the original path no longer has the flag set before the move.
  EXPECT_EQ(fresh.boolean(QStringLiteral("kordal_onboarded_v1")), std::nullopt);
}

// When the clock reports microseconds, the stamp adds three digits after the milliseconds,
// zero-padded so that 7 becomes "007". A zero microsecond part leaves only the milliseconds.
TEST_F(LocalDatabaseTest, MoveAsideStampsTheTimeToTheMicrosecondWhenItHasOne) {
  struct Case {
    qint64 micro; // within the millisecond of 2026-12-14 03:24:06.123 local time
    const char *stamp;
  };
  const Case cases[] = {
      {456, "2026-12-14T032406123456"},
      {7, "2026-12-14T032406123007"},
      {0, "2026-12-14T032406123"},
  };
  // Base microseconds since the epoch for the same local time as `startTime`; each case adds its
  // own offset.
  const qint64 base =
      QDateTime(QDate(2026, 12, 14), QTime(3, 24, 6, 123)).toMSecsSinceEpoch() * 1000;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.stamp);
    // The lambda captures the loop's case by reference, and it is used only within this iteration.
    // This override takes the place of the fixture's millisecond clock.
    Clock::setOverrideUs([&] { return base + c.micro; });
    runSync(_db->writeCache(tenant, QStringLiteral("k"), Json(1)));
    // Closing before each move folds the log back in, so the only file moved is the database
    // itself.
    runSync(_db->close());
    const QStringList moved = runSync(_db->moveAside());
    EXPECT_EQ(moved,
              QStringList{dbFile() + QStringLiteral(".broken-") + QString::fromLatin1(c.stamp)});
  }
}

TEST_F(LocalDatabaseTest, MoveAsideWithNothingPresentGivesAnEmptyList) {
  // With no database or preferences file on disk, the result is an empty list and no error.
  EXPECT_TRUE(runSync(_db->moveAside()).isEmpty());
}

TEST_F(LocalDatabaseTest, AFailedRenameStopsTheResetAndLeavesTheRestInPlace) {
  const QString prefsFile = _dir.filePath(QStringLiteral("preferences.ini"));
  // This store is given the preferences path explicitly as its second argument.
  LocalDatabase db(_dir.path(), prefsFile);
  runSync(db.writeCache(tenant, QStringLiteral("k"), Json(1)));
  runSync(db.close());
  const QString suffix = QStringLiteral(".broken-2026-12-14T032406123");
  // A file already waiting at the preferences file's target name blocks that rename.
  for (const QString &path : QStringList{prefsFile, prefsFile + suffix}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[General]\n");
  }
  try {
    runSync(db.moveAside());
    FAIL() << "the reset overwrote a file";
  } catch (const LocalDatabaseError &error) {
    // The error must name the preferences file whose rename failed.
    EXPECT_TRUE(QString::fromUtf8(error.what()).contains(prefsFile)) << error.what();
  }
  // Renames go in order: the database file was moved before the failure, and that move is not
  // undone.
  EXPECT_TRUE(QFile::exists(dbFile() + suffix));
  EXPECT_FALSE(QFile::exists(dbFile()));
  // The preferences file stays at its original path, and the file that already held the target
  // name is not overwritten.
  EXPECT_TRUE(QFile::exists(prefsFile));
}
