// The outbox keeps every row it reported as written when the writing process dies or the
// disk fills up.
#include "data/local_database.h"
#include "support/task_wait.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

using kordal::Json;
using kordal::LocalDatabase;
using kordal::testing::runSync;

namespace {

// Time limit in milliseconds for each wait on the writer process (one minute), so a stalled writer
// fails the test instead of hanging it.
constexpr int waitLimitMs = 60000;

// Complete lines printed so far; a line cut off by the kill is left out.
QStringList completeLines(const QByteArray &output) {
  QStringList lines;
  // Text after the last newline is an unfinished line and is dropped. For "a\nb\nc", end is 3, so
  // only "a" and "b" are returned. Output with no newline gives an empty list.
  const qsizetype end = output.lastIndexOf('\n');
  if (end < 0) return lines;
  for (const QByteArray &line : output.left(end).split('\n')) lines.append(QString::fromUtf8(line));
  return lines;
}

QString integrity(const QString &file) {
  sqlite3 *db = nullptr;
  QString result;
  if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
  }
  sqlite3_close_v2(db);
  return result;
}

// Line n of the writer's output must name a row whose JSON body has "n" equal to n. The -1 default
// means a body without that field fails too.
void expectRowsIntact(const QString &folder, const QStringList &ids) {
  LocalDatabase db(folder);
  for (int n = 0; n < ids.size(); ++n) {
    const auto row = runSync(db.mutationById(ids[n]));
    ASSERT_TRUE(row.has_value()) << "row " << n << " " << ids[n].toStdString() << " is lost";
    const Json body = kordal::parseJson(row->body.toUtf8());
    ASSERT_TRUE(body.is_object()) << row->body.toStdString();
    EXPECT_EQ(body.value("n", qint64(-1)), n);
  }
  // The database is closed first, so SQLite checks the file through its own connection after
  // LocalDatabase has let go of it.
  runSync(db.close());
  EXPECT_EQ(integrity(folder + QStringLiteral("/kordal-offline.db")), QStringLiteral("ok"));
}

} // namespace

TEST(OutboxCrash, EveryRowReportedBeforeAKillSurvives) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QProcess writer;
  writer.start(QStringLiteral(KORDAL_OUTBOX_WRITER), {dir.path()});
  ASSERT_TRUE(writer.waitForStarted(waitLimitMs)) << writer.errorString().toStdString();

  QByteArray output;
  // Reads until 150 complete lines have arrived or a wait runs out. The size assert below fails in
  // the second case.
  while (completeLines(output).size() < 150 && writer.waitForReadyRead(waitLimitMs))
    output += writer.readAllStandardOutput();
  writer.kill();
  writer.waitForFinished(waitLimitMs);
  // Lines that were already in the pipe when the writer died are still read and counted as
  // reported rows.
  output += writer.readAllStandardOutput();
  EXPECT_EQ(writer.exitStatus(), QProcess::CrashExit);

  const QStringList ids = completeLines(output);
  ASSERT_GE(ids.size(), 150) << writer.readAllStandardError().toStdString();
  expectRowsIntact(dir.path(), ids);
}

TEST(OutboxCrash, AFullDiskIsAnErrorForTheCallerAndKeepsEarlierRows) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QProcess writer;
  writer.start(QStringLiteral(KORDAL_OUTBOX_WRITER),
               {dir.path(), QStringLiteral("--max-file-bytes"), QStringLiteral("300000")});
  ASSERT_TRUE(writer.waitForFinished(waitLimitMs));
  ASSERT_EQ(writer.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(writer.exitCode(), 3);

  QStringList lines = completeLines(writer.readAllStandardOutput());
  ASSERT_FALSE(lines.isEmpty());
  // The error line is taken off so that only row ids remain to be checked.
  const QString last = lines.takeLast();
  EXPECT_TRUE(last.startsWith(QStringLiteral("error: "))) << last.toStdString();
  // "error: " is 7 characters, so a length over 12 requires a message of at least 6 characters
  // after the prefix.
  EXPECT_GT(last.size(), 12) << "the error carries no message";
  ASSERT_FALSE(lines.isEmpty());
  expectRowsIntact(dir.path(), lines);

  // Once there is room again the outbox takes new rows.
  LocalDatabase db(dir.path());
  runSync(db.enqueue(Json::object(), QStringLiteral("/api/tenant/orders"),
                     QStringLiteral("crash-tenant")));
  // The count for this tenant must equal every row that was kept plus the new one.
  EXPECT_EQ(runSync(db.pendingCount(QStringLiteral("crash-tenant"))), lines.size() + 1);
}
