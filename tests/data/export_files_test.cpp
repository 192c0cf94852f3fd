/*
 * Exercises the export helpers against the real standard folders. The cases cover saving text or
 * bytes into Downloads and creating that folder when it is missing, falling back to Documents, and
 * failing with a message when neither folder can be used. They also cover reading a picked file
 * back, with an optional size bound. Each coroutine is driven to completion by tasks::runSync
 * through a small wrapper that stores either the result or the exception text, so the assertions
 * run on plain values. The fixture empties both folders before and after every test, so one test's
 * files and blockers never reach the next.
 */
#include "data/export_files.h"
#include "support/task_run.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <optional>

namespace kordal {
namespace {

struct Outcome {
  std::optional<QString> path;
  QString error;
};

// Turns a thrown std::exception into its message instead of letting it escape the coroutine, so a
// failed save shows up as an empty path plus text.
QCoro::Task<> capture(QCoro::Task<QString> task, Outcome *out) {
  try {
    out->path = co_await task;
  } catch (const std::exception &e) {
    out->error = QString::fromStdString(e.what());
  }
}

Outcome run(QCoro::Task<QString> task) {
  Outcome out;
  kordal::tasks::runSync(capture(std::move(task), &out));
  return out;
}

QByteArray readAll(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Leaves the sandbox's Downloads and Documents as each test found them: absent.
class ExportFilesTest : public ::testing::Test {
protected:
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }
  static void clear() {
    for (const QString &p : {downloads(), documents()}) {
      QDir(p).removeRecursively();
      // removeRecursively covers a real folder, and QFile::remove covers the plain file that
      // blockFolder may have left in its place.
      QFile::remove(p);
    }
  }
  static QString downloads() {
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  }
  static QString documents() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  }
  // A regular file where the folder should be: it can be neither used nor made (also as root).
  static void blockFolder(const QString &path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
};

TEST_F(ExportFilesTest, SavesUtf8IntoDownloadsMadeWhenMissing) {
  ASSERT_FALSE(QFile::exists(downloads()));
  // A leading BOM character and a non-ASCII sign check that each character, BOM included, is
  // written as UTF-8, with \r\n kept as is.
  const QString text = QString(QChar(0xFEFF)) + QStringLiteral("Branches\r\n৳");
  const Outcome out = run(saveExport(QStringLiteral("branches_2025-03-04.csv"), text));
  ASSERT_TRUE(out.path) << out.error.toStdString();
  EXPECT_EQ(*out.path, QDir(downloads()).filePath(QStringLiteral("branches_2025-03-04.csv")));
  EXPECT_EQ(readAll(*out.path), QByteArray("\xEF\xBB\xBF"
                                           "Branches\r\n\xE0\xA7\xB3"));
}

TEST_F(ExportFilesTest, SecondSaveOfTheSameNameReplacesTheFile) {
  // The longer first text proves that the second save truncates the file rather than overwriting
  // only its start.
  const Outcome first =
      run(saveExport(QStringLiteral("x.csv"), QStringLiteral("a much longer text")));
  const Outcome second = run(saveExport(QStringLiteral("x.csv"), QStringLiteral("short")));
  ASSERT_TRUE(first.path && second.path);
  EXPECT_EQ(*first.path, *second.path);
  EXPECT_EQ(readAll(*second.path), QByteArray("short"));
}

TEST_F(ExportFilesTest, FallsBackToDocumentsWhenDownloadsCannotBeMade) {
  blockFolder(downloads());
  const Outcome out = run(saveExportBytes(QStringLiteral("logo.png"), QByteArray("\x89PNG\0", 5)));
  ASSERT_TRUE(out.path) << out.error.toStdString();
  EXPECT_EQ(*out.path, QDir(documents()).filePath(QStringLiteral("logo.png")));
  EXPECT_EQ(readAll(*out.path), QByteArray("\x89PNG\0", 5));
}

TEST_F(ExportFilesTest, FailsWithATextWhenNoFolderCanBeUsed) {
  blockFolder(downloads());
  blockFolder(documents());
  const Outcome out = run(saveExport(QStringLiteral("x.csv"), QStringLiteral("a")));
  EXPECT_FALSE(out.path);
  EXPECT_FALSE(out.error.isEmpty());
}

TEST_F(ExportFilesTest, FileNameCannotLeaveTheFolder) {
  // Any folder parts of the name are dropped, so only escape.csv is kept; a name that is nothing
  // but .. is refused.
  const Outcome out = run(saveExport(QStringLiteral("../../escape.csv"), QStringLiteral("a")));
  ASSERT_TRUE(out.path) << out.error.toStdString();
  EXPECT_EQ(*out.path, QDir(downloads()).filePath(QStringLiteral("escape.csv")));
  EXPECT_FALSE(run(saveExport(QStringLiteral(".."), QStringLiteral("a"))).path);
}

TEST_F(ExportFilesTest, ExportFileNameHasPrefixAndDay) {
  EXPECT_EQ(exportFileName(QStringLiteral("branches"), QDate(2025, 3, 4)),
            QStringLiteral("branches_2025-03-04.csv"));
}

struct BytesOutcome {
  std::optional<QByteArray> bytes;
  bool failed = false;
};

QCoro::Task<> captureBytes(QCoro::Task<QByteArray> task, BytesOutcome *out) {
  try {
    out->bytes = co_await task;
  } catch (const ExportError &) {
    out->failed = true;
  }
}

TEST_F(ExportFilesTest, ReadsPickedFileBytesAndFailsForAGoneFile) {
  const Outcome saved = run(saveExportBytes(QStringLiteral("pick.bin"), QByteArray("a\0b", 3)));
  ASSERT_TRUE(saved.path);
  BytesOutcome read;
  kordal::tasks::runSync(captureBytes(readPickedFileBytes(*saved.path), &read));
  EXPECT_EQ(read.bytes, QByteArray("a\0b", 3));

  QFile::remove(*saved.path);
  BytesOutcome gone;
  kordal::tasks::runSync(captureBytes(readPickedFileBytes(*saved.path), &gone));
  EXPECT_TRUE(gone.failed);
}

TEST_F(ExportFilesTest, BoundedReadRefusesAFileLargerThanTheBound) {
  const Outcome saved = run(saveExportBytes(QStringLiteral("bound.bin"), QByteArray(10, 'x')));
  ASSERT_TRUE(saved.path);
  struct Case {
    qint64 maxBytes;
    bool read;
  };
  // A ten-byte file is read when the bound is 10 or 11 and refused at 9 or 0, so the bound is
  // inclusive.
  for (const Case c : {Case{10, true}, Case{11, true}, Case{9, false}, Case{0, false}}) {
    SCOPED_TRACE(c.maxBytes);
    BytesOutcome out;
    kordal::tasks::runSync(captureBytes(readPickedFileBytes(*saved.path, c.maxBytes), &out));
    EXPECT_EQ(out.failed, !c.read);
    if (c.read) {
      EXPECT_EQ(out.bytes, QByteArray(10, 'x'));
    }
  }
}

} // namespace
} // namespace kordal
