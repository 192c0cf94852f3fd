#include "data/export_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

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

QCoro::Task<QByteArray> readPickedFileBytes(QString path, qint64 maxBytes) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw ExportError(QStringLiteral("Could not read ") + path + QStringLiteral(": ") +
                      file.errorString());
  QByteArray bytes = maxBytes < 0 ? file.readAll() : file.read(maxBytes + 1);
  if (file.error() != QFileDevice::NoError)
    throw ExportError(QStringLiteral("Could not read ") + path + QStringLiteral(": ") +
                      file.errorString());
  if (maxBytes >= 0 && bytes.size() > maxBytes)
    throw PickedFileTooLarge(QStringLiteral("Could not read ") + path +
                             QStringLiteral(": the file is larger than ") +
                             QString::number(maxBytes) + QStringLiteral(" bytes"));
  co_return bytes;
}

} // namespace kordal
