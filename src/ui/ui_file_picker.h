#pragma once
// Asking the user for one file to open. The picker is a QFileDialog opened with open() and
// awaited (no nested event loop); tests put a scripted picker in its place with
// setFilePickerForTests, so a screen's pick runs without a dialog.

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace kordal {

// The name filter of the extensions in both letter cases, so an upper-case name is offered
// whatever the dialog's matching: {"csv", "txt"} gives "*.csv *.CSV *.txt *.TXT".
QString filePickerFilter(const QStringList &extensions);

// One file to open, filtered to the extensions; none when the user cancels.
QCoro::Task<std::optional<QString>> pickFileToOpen(QWidget *context, QString title,
                                                   QStringList extensions);

// What a picker gets: the window it opens over, the title and the name filter.
struct FilePickRequest {
  QWidget *context = nullptr;
  QString title;
  QString filter;
};
using FilePicker = std::function<std::optional<QString>(const FilePickRequest &request)>;
// Replaces the dialog; an empty picker brings the dialog back. Returns the previous picker.
FilePicker setFilePickerForTests(FilePicker picker);

// Several files to open, filtered to the extensions, in the dialog's order; empty when the user
// cancels. Scripted in tests like the single pick.
QCoro::Task<QStringList> pickFilesToOpen(QWidget *context, QString title, QStringList extensions);
using FilesPicker = std::function<QStringList(const FilePickRequest &request)>;
FilesPicker setFilesPickerForTests(FilesPicker picker);

} // namespace kordal
