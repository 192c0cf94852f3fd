#include "data/export_files.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

namespace kordal {

namespace {

// A folder that is there, or could be made, and is a directory.
bool usableFolder(const QString &path) {
  if (path.isEmpty()) return false;
  const QFileInfo info(path);
  if (info.exists()) return info.isDir();
  return QDir().mkpath(path) && QFileInfo(path).isDir();
}

// The file name alone: separators of either kind end any folder part a caller slipped in.
QString safeFileName(const QString &fileName) {
  QString name = fileName;
  name.replace(u'\\', u'/');
  name = name.section(u'/', -1);
  if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
    throw ExportError(QStringLiteral("Invalid file name: ") + fileName);
  return name;
}

PickedFileTooLarge tooLarge(const QString &path, qint64 maxBytes) {
  return PickedFileTooLarge(QStringLiteral("Could not read ") + path +
                            QStringLiteral(": the file is larger than ") +
                            QString::number(maxBytes) + QStringLiteral(" bytes"));
}

} // namespace

QString exportFileName(const QString &prefix, QDate day) {
  return prefix + u'_' + day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".csv");
}

QString exportFolder() {
  const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  if (usableFolder(downloads)) return QDir::cleanPath(downloads);
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (usableFolder(documents)) return QDir::cleanPath(documents);
  throw ExportError(QStringLiteral("No Downloads or Documents folder to save the file in"));
}

QString writeExportFile(const QString &fileName, const QByteArray &bytes) {
  const QString name = safeFileName(fileName);
  const QString path = QDir(exportFolder()).filePath(name);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    throw ExportError(QStringLiteral("Could not write ") + path + QStringLiteral(": ") +
                      file.errorString());
  if (file.write(bytes) != bytes.size() || !file.commit())
    throw ExportError(QStringLiteral("Could not write ") + path + QStringLiteral(": ") +
                      file.errorString());
  return path;
}

QCoro::Task<QString> saveExport(QString fileName, QString text) {
  co_return writeExportFile(fileName, text.toUtf8());
}

QCoro::Task<QString> saveExportBytes(QString fileName, QByteArray bytes) {
  co_return writeExportFile(fileName, bytes);
}

namespace {

struct PickedRead {
  QByteArray bytes;
  QString error; // null when read
  bool tooLarge = false;
};

// Runs off the GUI thread: a picked file may be large or on a slow drive. It throws nothing, as
// an exception would reach the awaiting side only as QUnhandledException.
PickedRead readPickedFileNow(const QString &path, qint64 maxBytes) {
  PickedRead out;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    out.error =
        QStringLiteral("Could not read ") + path + QStringLiteral(": ") + file.errorString();
    return out;
  }
  out.bytes = maxBytes < 0 ? file.readAll() : file.read(maxBytes + 1);
  if (file.error() != QFileDevice::NoError)
    out.error =
        QStringLiteral("Could not read ") + path + QStringLiteral(": ") + file.errorString();
  else if (maxBytes >= 0 && out.bytes.size() > maxBytes)
    out.tooLarge = true;
  return out;
}

} // namespace

QCoro::Task<QByteArray> readPickedFileBytes(QString path, qint64 maxBytes) {
  // The size is checked before anything is read; the read stops after maxBytes + 1 bytes in
  // case the file grew since.
  const QFileInfo info(path);
  if (maxBytes >= 0 && info.exists() && info.size() > maxBytes) throw tooLarge(path, maxBytes);
  QFuture<PickedRead> reading = QtConcurrent::run(readPickedFileNow, path, maxBytes);
  PickedRead read = co_await reading;
  if (read.tooLarge) throw tooLarge(path, maxBytes);
  if (!read.error.isNull()) throw ExportError(read.error);
  co_return std::move(read.bytes);
}

} // namespace kordal
