// The built program, started offscreen with an empty home folder: the log of a first start and
// the new local database with its schema.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// A missing file gives an empty list. Lines are split on CRLF, empty ones are dropped, and each
// keeps everything after its first double space: a line whose first field is followed by four
// spaces keeps two leading spaces, which the check for the indented "ok" line relies on.
QStringList logEntries(const QString &file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList out;
  for (const QString &line : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n")))
    if (!line.isEmpty()) out.append(line.section(QStringLiteral("  "), 1));
  return out;
}

// On a failed read-only open the handle is still closed, the list comes back empty and version and
// journal are left as they were.
QStringList schemaOf(const QString &path, int *version, QString *journal) {
  sqlite3 *db = nullptr;
  QStringList out;
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return out;
  }
  sqlite3_stmt *st = nullptr;
  sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_master ORDER BY name", -1, &st,
                     nullptr);
  // Each schema object becomes "type name sql", ordered by name so the comparison does not depend
  // on creation order.
  while (sqlite3_step(st) == SQLITE_ROW)
    out.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))) + ' ' +
               QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))) + ' ' +
               QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 2))));
  sqlite3_finalize(st);
  // user_version is the number the program's schema set; journal_mode reports the mode stored in
  // the file, so "wal" means the database was created in WAL mode.
  sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr);
  if (sqlite3_step(st) == SQLITE_ROW) *version = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr);
  if (sqlite3_step(st) == SQLITE_ROW)
    *journal = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

TEST(FirstStartTest, TheProgramLogsAFirstStartAndCreatesTheDatabase) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // With these variables removed and HOME pointing at the temporary folder, the program's state
  // and data folders fall under that folder, where the log and database are looked for below.
  for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                           "LOCALAPPDATA", "APPDATA"})
    env.remove(QString::fromLatin1(name));
  env.insert(QStringLiteral("HOME"), home.path());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  // No session bus: the secure store answers at once that it has nothing.
  env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
             QStringLiteral("unix:path=") + home.filePath(QStringLiteral("no-bus")));
  // The API origin is a local address, so the start never reaches a real server.
  env.insert(QStringLiteral("KORDAL_API_ORIGIN"), QStringLiteral("http://127.0.0.1:9"));

  QProcess program;
  program.setProcessEnvironment(env);
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  program.start(QStringLiteral(KORDAL_PROGRAM), {});
  ASSERT_TRUE(program.waitForStarted(20000));

  const QString logFile = home.filePath(QStringLiteral(".local/state/Kordal/logs/startup.log"));
  QStringList entries;
  // Polls for up to 90 seconds, re-reading the log every 100 ms, and stops once the last entry
  // starts with "Ready — " or the program has exited.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (std::chrono::steady_clock::now() < until) {
    entries = logEntries(logFile);
    if (!entries.isEmpty() && entries.last().startsWith(QStringLiteral("Ready — "))) break;
    program.waitForFinished(100);
    if (program.state() == QProcess::NotRunning) break;
  }
  // The program is killed once the log has been read; its exit status is not checked here.
  program.kill();
  program.waitForFinished(10000);

  ASSERT_FALSE(entries.isEmpty()) << "no log at " << logFile.toStdString();
  EXPECT_TRUE(entries.first().startsWith(QStringLiteral("==== Kordal 1.3.2 starting on linux ")));
  EXPECT_TRUE(entries.contains(QStringLiteral("> Preparing the window")));
  EXPECT_TRUE(entries.contains(QStringLiteral("> Opening the local database")));
  // The indented "ok" line marks the database step as finished, with further details in the
  // parentheses.
  EXPECT_FALSE(entries.filter(QStringLiteral("  ok Opening the local database (")).isEmpty());
  EXPECT_EQ(entries.last(), QStringLiteral("Ready — signed out"))
      << entries.join('\n').toStdString();

  const QString database =
      home.filePath(QStringLiteral(".local/share/Kordal/Kordal/kordal-offline.db"));
  // The log must name the database file at the expected path under the temporary home.
  EXPECT_TRUE(entries.contains(QStringLiteral("Local database: ") + database));
  int version = -1;
  QString journal;
  const QStringList schema = schemaOf(database, &version, &journal);
  // The exact CREATE statements of two tables and one index, in name order.
  const QStringList expected = {
      QStringLiteral("table cache_entries CREATE TABLE cache_entries (\n"
                     "  tenant_id TEXT NOT NULL,\n"
                     "  cache_key TEXT NOT NULL,\n"
                     "  payload TEXT NOT NULL,\n"
                     "  updated_at INTEGER NOT NULL,\n"
                     "  PRIMARY KEY (tenant_id, cache_key)\n"
                     ")"),
      QStringLiteral("table outbox CREATE TABLE outbox (\n"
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
                     ")"),
      QStringLiteral("index outbox_ready_idx CREATE INDEX outbox_ready_idx ON outbox (tenant_id, "
                     "state, next_attempt_at, created_at)"),
  };
  // SQLite creates sqlite_autoindex_ entries for UNIQUE constraints and non-rowid primary keys,
  // with no CREATE text, so they are left out of the comparison.
  QStringList withoutAutoIndexes;
  for (const QString &entry : schema)
    if (!entry.startsWith(QStringLiteral("index sqlite_autoindex_")))
      withoutAutoIndexes.append(entry);
  EXPECT_EQ(withoutAutoIndexes, expected) << schema.join("\n---\n").toStdString();
  // A new database must be at user_version 1 and in WAL journal mode.
  EXPECT_EQ(version, 1);
  EXPECT_EQ(journal, QStringLiteral("wal"));
}

} // namespace

namespace {

TEST(FirstStartTest, WithoutAWindowSystemTheProgramLogsWhyAndExitsWithOne) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Only the XDG folders are cleared here, so the log still lands under the temporary HOME.
  for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
    env.remove(QString::fromLatin1(name));
  env.insert(QStringLiteral("HOME"), home.path());
  // A platform plugin name that cannot load makes Qt fail to start a window system.
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nosuchplugin"));
  QProcess program;
  program.setProcessEnvironment(env);
  program.start(QStringLiteral(KORDAL_PROGRAM), {});
  ASSERT_TRUE(program.waitForFinished(60000));
  // NormalExit means the program returned on its own instead of ending on a signal such as an
  // abort.
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit); // not SIGABRT
  EXPECT_EQ(program.exitCode(), 1);
  // The log must record Qt's reason for failing to start.
  const QStringList entries =
      logEntries(home.filePath(QStringLiteral(".local/state/Kordal/logs/startup.log")));
  EXPECT_FALSE(
      entries.filter(QStringLiteral("no Qt platform plugin could be initialized")).isEmpty())
      << entries.join('\n').toStdString();
}

} // namespace
