// Cache and outbox operations of the local database, each one round trip through the
// database thread, on a real file in a temporary folder.
#include "../tests/support/task_wait.h"
#include "data/local_database.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUuid>

#include <sqlite3.h>

#include <memory>

using kordal::Json;
using kordal::LocalDatabase;
using kordal::testing::runSync;

namespace {

// Every cache and outbox call uses this tenant, and fillOutbox writes the same id, so dueMutations
// and pendingCount find the inserted rows.
const QString tenant = QStringLiteral("bench-tenant");

// Builds `items` menu rows. Row i has price 120.5 + i and one variation with id i * 10. For items
// = 3 the ids are 0, 1, 2 with prices 120.5, 121.5, 122.5.
Json menuPayload(int items) {
  Json rows = Json::array();
  for (int i = 0; i < items; ++i)
    rows.push_back(
        {{"id", i},
         {"name", "Item " + std::to_string(i)},
         {"price", 120.5 + i},
         {"variations", Json::array({{{"id", i * 10}, {"name", "Large"}, {"price", 20}}})},
         {"available", true}});
  return rows;
}

// dir is declared before db, so the folder exists when db is built from dir.path(), and it
// outlives db on destruction. The constructor waits on database() so each benchmark starts with
// the database ready.
struct Store {
  QTemporaryDir dir;
  std::unique_ptr<LocalDatabase> db;
  Store() : db(std::make_unique<LocalDatabase>(dir.path())) { runSync(db->database()); }
  // The file that fillOutbox opens directly with sqlite.
  QString file() const { return dir.filePath(QStringLiteral("kordal-offline.db")); }
};

// Every iteration writes the same key, so one entry is overwritten each time. The byte count uses
// the serialized payload size: 10 and 500 rows.
void BM_CacheWrite(benchmark::State &state) {
  Store store;
  const Json payload = menuPayload(int(state.range(0)));
  for (auto _ : state) runSync(store.db->writeCache(tenant, QStringLiteral("pos-menu"), payload));
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * qint64(payload.dump().size()));
}
BENCHMARK(BM_CacheWrite)->Arg(10)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_CacheRead(benchmark::State &state) {
  Store store;
  const Json payload = menuPayload(int(state.range(0)));
  // Written once before the loop, so every timed read finds an entry.
  runSync(store.db->writeCache(tenant, QStringLiteral("pos-menu"), payload));
  for (auto _ : state)
    benchmark::DoNotOptimize(runSync(store.db->readCache(tenant, QStringLiteral("pos-menu"))));
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * qint64(payload.dump().size()));
}
BENCHMARK(BM_CacheRead)->Arg(10)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_Enqueue(benchmark::State &state) {
  Store store;
  const Json body = {{"items", menuPayload(3)}, {"total", 361.5}, {"orderType", "takeaway"}};
  // Each iteration adds another outbox row, so the outbox grows during the run.
  for (auto _ : state)
    benchmark::DoNotOptimize(
        runSync(store.db->enqueue(body, QStringLiteral("/api/tenant/orders"), tenant)));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Enqueue)->Unit(benchmark::kMicrosecond);

// The schema comes from the store itself; the rows are added in one transaction.
void fillOutbox(const QString &file, int rows) {
  sqlite3 *db = nullptr;
  // Opens a second connection on the store's file. The callers close the store's own handle first.
  sqlite3_open(file.toUtf8().constData(), &db);
  // One transaction around all inserts, so the rows are committed together at COMMIT instead of
  // once per row.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt *insert = nullptr;
  // Method and path are fixed in the SQL; the other five columns are bound for each row.
  sqlite3_prepare_v2(db,
                     "INSERT INTO outbox (id, tenant_id, method, path, body, idempotency_key, "
                     "created_at) VALUES (?, ?, 'POST', '/api/tenant/orders', ?, ?, ?)",
                     -1, &insert, nullptr);
  const QByteArray tenantUtf8 = tenant.toUtf8();
  // Serialized once and reused for every row.
  const std::string body = Json{{"items", menuPayload(3)}, {"total", 361.5}}.dump();
  for (int i = 0; i < rows; ++i) {
    // A fresh UUID for both the id and the idempotency key, so no two rows share either.
    const QByteArray id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8();
    const QByteArray key = QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8();
    // SQLITE_TRANSIENT makes sqlite copy the text, so the loop's temporary buffers can go away
    // before the step.
    sqlite3_bind_text(insert, 1, id.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, tenantUtf8.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, body.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 4, key.constData(), -1, SQLITE_TRANSIENT);
    // Each row's created_at is one greater than the previous row's, so the values are distinct and
    // ascending.
    sqlite3_bind_int64(insert, 5, 1700000000000LL + i);
    sqlite3_step(insert);
    // Reset lets the same statement be bound and stepped again for the next row.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

void BM_DueMutations(benchmark::State &state) {
  Store store;
  // The store's handle is closed before rows are written through the separate connection.
  runSync(store.db->close());
  fillOutbox(store.file(), int(state.range(0)));
  qint64 rows = 0;
  // rows keeps the size of the last result. Items processed are iterations times that count.
  for (auto _ : state) rows = runSync(store.db->dueMutations(tenant)).size();
  state.counters["rows"] = double(rows);
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_DueMutations)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PendingCount(benchmark::State &state) {
  Store store;
  runSync(store.db->close());
  fillOutbox(store.file(), int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(runSync(store.db->pendingCount(tenant)));
}
BENCHMARK(BM_PendingCount)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
  // The application object is created before any Store, and it lives for the whole benchmark run.
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  // Any argument that the benchmark library did not take ends the run with status 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
