/*
 * Checks the startup log kept under a base folder: each entry goes to a CR LF file with a
 * timestamp and into a bounded in-memory list. A file over the size limit is moved aside to a .old
 * copy, once, when the log first resolves its path. Failures to create the folder or to append
 * leave entries in memory only, and the default base folder comes from environment variables. The
 * fixture gives each test a fresh temporary base folder and whole-file helpers, EnvGuard puts back
 * changed variables, and texts strips the timestamp from each entry.
 */
#include "core/startup_log.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using kordal::StartupLog;

namespace {

// Each test gets its own QTemporaryDir, removed with the fixture, so every path below starts
// empty.
class StartupLogTest : public ::testing::Test {
protected:
  // Where StartupLog is expected to place its folder under the base path passed to its
  // constructor.
  QString logsFolder() const { return _base.path() + QStringLiteral("/Kordal/logs"); }
  QString logPath() const { return logsFolder() + QStringLiteral("/startup.log"); }

  // Parent folders are made first so a test can plant a file before the log has made its folder;
  // an ASSERT inside this void helper ends only the helper, not the test.
  static void writeFile(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
  }
  // A missing or unreadable file reads as empty, so its absence shows as a failed content check.
  static QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir _base;
};

// Restores an environment variable when the test ends.
class EnvGuard {
public:
  // Records whether the variable was set at all, because an unset variable is put back by removing
  // it, not by writing an empty value.
  explicit EnvGuard(const char *name) : _name(name), _had(qEnvironmentVariableIsSet(name)) {
    if (_had) _value = qgetenv(name);
  }
  ~EnvGuard() { _had ? qputenv(_name, _value) : qunsetenv(_name); }

private:
  // Only the pointer is kept, so the name passed in must outlive the guard; the tests pass
  // literals.
  const char *_name;
  bool _had;
  QByteArray _value;
};

// The text of each entry, without its timestamp.
QStringList texts(const QStringList &lines) {
  QStringList out;
  // An entry is its timestamp, two spaces, then the text; indexOf finds the first double space, so
  // any double spaces inside the text are kept.
  for (const QString &line : lines) out << line.mid(line.indexOf(QStringLiteral("  ")) + 2);
  return out;
}

} // namespace

TEST_F(StartupLogTest, EntriesGoToFileWithCrLfAndTimestamp) {
  StartupLog log(_base.path());
  log.write(QStringLiteral("> Opening the database"));
  // The newline inside this entry is written as is, so only the entry endings carry CR.
  log.write(QStringLiteral("two\nlines \u09ac"));

  ASSERT_EQ(log.filePath(), logPath());
  ASSERT_EQ(log.folderPath(), logsFolder());
  const QByteArray bytes = readFile(logPath());
  // Two entries ending in CR LF split on CR into the first entry, the second entry led by LF, and
  // a lone trailing LF: three pieces.
  const QList<QByteArray> entries = bytes.split('\r');
  ASSERT_EQ(entries.size(), 3);
  // The Bengali letter is stored as its three UTF-8 bytes.
  EXPECT_TRUE(bytes.endsWith("two\nlines \xe0\xa6\xac\r\n"));

  // Milliseconds are always present and three more digits appear only with microseconds; two
  // spaces separate the stamp from the text.
  const QRegularExpression stamp(QStringLiteral(
      "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}(\\d{3})?  > Opening the database$"));
  EXPECT_TRUE(stamp.match(QString::fromUtf8(entries[0])).hasMatch()) << entries[0].constData();
  EXPECT_EQ(log.lines().size(), 2);
  // lines() holds the same text as the file's first entry, timestamp included.
  EXPECT_EQ(log.lines()[0], QString::fromUtf8(entries[0]));
}

// Microseconds are padded to three digits after the milliseconds, so 7 becomes 007; zero leaves
// only the milliseconds.
TEST(StartupLogTimestamp, MicrosecondsOnlyWhenNotZero) {
  const QDateTime at(QDate(2025, 3, 4), QTime(9, 15, 2, 123));
  EXPECT_EQ(StartupLog::timestamp(at, 0), "2025-03-04T09:15:02.123");
  EXPECT_EQ(StartupLog::timestamp(at, 456), "2025-03-04T09:15:02.123456");
  EXPECT_EQ(StartupLog::timestamp(at, 7), "2025-03-04T09:15:02.123007");
  EXPECT_EQ(StartupLog::timestamp(QDateTime(QDate(2025, 12, 31), QTime(23, 0)), 0),
            "2025-12-31T23:00:00.000");
}

// The limit is 524288 bytes: a file of exactly that size stays, one byte more moves it to .old,
// replacing the previous generation.
TEST_F(StartupLogTest, RotationBoundary) {
  const struct {
    qint64 size;
    bool rotated;
  } cases[] = {{524288, false}, {524289, true}};
  for (const auto &c : cases) {
    // Each case starts from an empty logs folder so files from the previous case don't count.
    QDir(logsFolder()).removeRecursively();
    writeFile(logPath(), QByteArray(c.size, 'x'));
    writeFile(logPath() + QStringLiteral(".old"), "previous generation");

    StartupLog log(_base.path());
    // The path stays startup.log after rotation; only the old content moves.
    ASSERT_EQ(log.filePath(), logPath()) << c.size;
    log.write(QStringLiteral("after"));

    const QStringList files = QDir(logsFolder()).entryList(QDir::Files);
    // Rotation replaces .old instead of adding files, so there are never more than two.
    EXPECT_EQ(files, QStringList({"startup.log", "startup.log.old"})) << c.size;
    const qint64 oldSize = QFileInfo(logPath() + QStringLiteral(".old")).size();
    if (c.rotated) {
      EXPECT_EQ(oldSize, c.size);
      EXPECT_TRUE(readFile(logPath()).endsWith("  after\r\n"));
      // The fresh file holds just the one new entry.
      EXPECT_LT(QFileInfo(logPath()).size(), 100);
    } else {
      // Without rotation .old keeps the planted text, whose length is the literal's size less its
      // terminating zero.
      EXPECT_EQ(oldSize, qint64(sizeof("previous generation") - 1));
      EXPECT_GT(QFileInfo(logPath()).size(), c.size);
    }
  }
}

// The size check happens when the log first resolves its file; later writes reuse that decision.
TEST_F(StartupLogTest, ResolvesOnce) {
  StartupLog log(_base.path());
  log.write(QStringLiteral("first"));
  // A file grown past the limit later in the same run is not rotated again.
  writeFile(logPath(), QByteArray(600000, 'x'));
  log.write(QStringLiteral("second"));
  EXPECT_FALSE(QFileInfo::exists(logPath() + QStringLiteral(".old")));
  EXPECT_TRUE(readFile(logPath()).endsWith("  second\r\n"));
}

// Memory keeps the newest maxLines entries: of 250 writes, entries 51 to 250 remain, while the
// file keeps all 250.
TEST_F(StartupLogTest, KeepsTheLast200Entries) {
  StartupLog log(_base.path());
  for (int i = 1; i <= 250; ++i) log.write(QStringLiteral("entry %1").arg(i));
  const QStringList lines = texts(log.lines());
  ASSERT_EQ(lines.size(), StartupLog::maxLines);
  EXPECT_EQ(lines.first(), "entry 51");
  EXPECT_EQ(lines.last(), "entry 250");
  EXPECT_EQ(readFile(logPath()).count("\r\n"), 250);
}

// An error with stack text makes two entries: the ERROR line, then the stack cut to its first 12
// frames, each indented by four spaces. The exception overload writes what() after the context.
TEST_F(StartupLogTest, ErrorWithStack) {
  StartupLog log(_base.path());
  QStringList frames;
  for (int i = 1; i <= 30; ++i) frames << QStringLiteral("#%1 frame").arg(i);
  log.error(QStringLiteral("Uncaught"), QStringLiteral("boom"),
            QStringLiteral("\n  ") + frames.join(QLatin1Char('\n')) + QStringLiteral("\n\n"));
  log.error(QStringLiteral("Vireo"), std::runtime_error("bad state"));

  const QStringList lines = texts(log.lines());
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], "ERROR Uncaught: boom");
  const QStringList stack = lines[1].split(QLatin1Char('\n'));
  // 30 frames were passed and 12 are kept.
  ASSERT_EQ(stack.size(), 12);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(stack[i], QStringLiteral("    #%1 frame").arg(i + 1));
  EXPECT_EQ(lines[2], "ERROR Vireo: bad state");
}

// A regular file where the base folder should be makes creating the folder fail, so the log has no
// folder, path or file and keeps entries only in memory.
TEST_F(StartupLogTest, UncreatableFolderKeepsEntriesInMemory) {
  const QString blocker = _base.path() + QStringLiteral("/not-a-folder");
  writeFile(blocker, "file");
  StartupLog log(blocker);
  log.write(QStringLiteral("one"));
  EXPECT_EQ(log.filePath(), std::nullopt);
  EXPECT_EQ(log.folderPath(), std::nullopt);
  EXPECT_EQ(log.logFile(), std::nullopt);
  // Writing after the failure still adds to memory.
  log.write(QStringLiteral("two"));
  EXPECT_EQ(texts(log.lines()), QStringList({"one", "two"}));
}

// A folder with the file's name makes the next append fail. Once it is removed, the following
// write creates the file anew. The failed entry is never written later, so the file holds one
// entry.
TEST_F(StartupLogTest, FailedAppendStaysInMemoryAndNextWriteRetries) {
  StartupLog log(_base.path());
  log.write(QStringLiteral("one"));
  ASSERT_TRUE(QFile::remove(logPath()));
  ASSERT_TRUE(QDir().mkdir(logPath())); // a folder where the file was: appends fail
  log.write(QStringLiteral("two"));
  ASSERT_TRUE(QDir().rmdir(logPath()));
  log.write(QStringLiteral("three"));
  EXPECT_EQ(texts(log.lines()), QStringList({"one", "two", "three"}));
  EXPECT_TRUE(readFile(logPath()).endsWith("  three\r\n"));
  EXPECT_EQ(readFile(logPath()).count("\r\n"), 1);
}

// On Windows LOCALAPPDATA wins over APPDATA, then the temp folder; elsewhere XDG_STATE_HOME wins
// over HOME plus .local/state, then the temp folder. The guards restore every touched variable.
TEST(StartupLogFolder, DefaultBaseFolder) {
  EnvGuard state("XDG_STATE_HOME"), home("HOME");
#ifdef _WIN32
  EnvGuard local("LOCALAPPDATA"), roaming("APPDATA");
  qputenv("LOCALAPPDATA", "C:\\Local");
  qputenv("APPDATA", "C:\\Roaming");
  EXPECT_EQ(StartupLog::defaultBaseFolder(), "C:\\Local");
  qunsetenv("LOCALAPPDATA");
  EXPECT_EQ(StartupLog::defaultBaseFolder(), "C:\\Roaming");
  qunsetenv("APPDATA");
  // On Windows the temp path comes back with native separators.
  EXPECT_EQ(StartupLog::defaultBaseFolder(), QDir::toNativeSeparators(QDir::tempPath()));
#else
  qputenv("XDG_STATE_HOME", "/srv/state");
  qputenv("HOME", "/home/cashier");
  EXPECT_EQ(StartupLog::defaultBaseFolder(), "/srv/state");
  qunsetenv("XDG_STATE_HOME");
  EXPECT_EQ(StartupLog::defaultBaseFolder(), "/home/cashier/.local/state");
  qunsetenv("HOME");
  EXPECT_EQ(StartupLog::defaultBaseFolder(), QDir::tempPath());
#endif
}

#ifndef _WIN32
// instance() is one shared log built on the default base folder.
TEST(StartupLogFolder, InstanceLogsUnderTheStateFolder) {
  // The test main points XDG_STATE_HOME at the sandbox.
  const QString expected =
      qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/Kordal/logs/startup.log");
  StartupLog::instance().write(QStringLiteral("test entry"));
  EXPECT_EQ(StartupLog::instance().filePath(), expected);
  // Every call gives the same object.
  EXPECT_EQ(&StartupLog::instance(), &StartupLog::instance());
}
#endif
