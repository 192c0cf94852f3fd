#pragma once
// Export files in the user's Downloads folder (Documents when there is none), and reading a file
// the user picked.

#include <QByteArray>
#include <QCoroTask>
#include <QDate>
#include <QString>

#include <stdexcept>

namespace kordal {

class ExportError : public std::runtime_error {
public:
  explicit ExportError(const QString &message) : std::runtime_error(message.toStdString()) {}
};
// A picked file that holds more than the bytes its reader allows.
class PickedFileTooLarge : public ExportError {
public:
  using ExportError::ExportError;
};

// "<prefix>_<yyyy-MM-dd>.csv" for the given day (today's local date by default).
QString exportFileName(const QString &prefix, QDate day = QDate::currentDate());

// The folder exports go to: Downloads when it exists or can be made, else Documents (made when
// missing). Throws ExportError when neither can be used.
QString exportFolder();

// Writes the text as UTF-8 into the export folder under the file name, replacing a file of that
// name; completes with the full path. Throws ExportError when the file cannot be written.
QCoro::Task<QString> saveExport(QString fileName, QString text);
// The same for bytes that are not CSV text.
QCoro::Task<QString> saveExportBytes(QString fileName, QByteArray bytes);

// The synchronous writer behind both.
QString writeExportFile(const QString &fileName, const QByteArray &bytes);

// The whole content of a file the user picked, read off the GUI thread. Throws ExportError when
// it cannot be read, or when maxBytes is not negative and the file holds more than maxBytes
// (PickedFileTooLarge: the size is checked before reading, and at most maxBytes + 1 bytes are
// read).
QCoro::Task<QByteArray> readPickedFileBytes(QString path, qint64 maxBytes = -1);

// The most a file of rows to import (customers, menu items) may hold.
inline constexpr qint64 kImportFileMaxBytes = 5 * 1024 * 1024;

} // namespace kordal
