/*
 * Opens a file dialog for one or several files and hands the chosen paths back to an awaiting
 * coroutine. Each pick first builds a name filter from the extensions, then checks a
 * function-local static picker slot. When a test has filled that slot, the scripted function
 * answers at once and no dialog is created. Otherwise a QFileDialog is shown with open(), and a
 * Completion is settled from the dialog's selection or finish signal, which the coroutine then
 * awaits.
 */
#include "ui/ui_file_picker.h"

#include "ui/ui_completion.h"

#include <QFileDialog>
#include <QPointer>
#include <QWidget>

namespace kordal {
namespace {

// A function-local static, so the slot exists on first use whatever the order of static
// initialisation; an empty std::function here means no scripted picker.
FilePicker &scriptedFilePicker() {
  static FilePicker picker;
  return picker;
}

FilesPicker &scriptedFilesPicker() {
  static FilesPicker picker;
  return picker;
}

} // namespace

// Each extension gives two patterns, lower then upper case, joined by spaces. A mixed-case
// extension such as "Csv" yields only "*.csv *.CSV", and an empty list gives an empty filter.
QString filePickerFilter(const QStringList &extensions) {
  QStringList patterns;
  for (const QString &extension : extensions) {
    patterns << QStringLiteral("*.") + extension.toLower();
    patterns << QStringLiteral("*.") + extension.toUpper();
  }
  return patterns.join(QLatin1Char(' '));
}

FilePicker setFilePickerForTests(FilePicker picker) {
  // std::exchange stores the new picker and returns the old one, so a test can put the previous
  // picker back when it ends.
  return std::exchange(scriptedFilePicker(), std::move(picker));
}

QCoro::Task<std::optional<QString>> pickFileToOpen(QWidget *context, QString title,
                                                   QStringList extensions) {
  const QString filter = filePickerFilter(extensions);
  // An empty std::function converts to false and falls through to the real dialog; the call works
  // on a local copy of the slot.
  if (const FilePicker picker = scriptedFilePicker())
    co_return picker(FilePickRequest{context, title, filter});

  // Parented to the context's top-level window; WA_DeleteOnClose frees the dialog once it closes,
  // and both connections use the dialog as their context, so they go with it.
  auto *dialog = new QFileDialog(context ? context->window() : nullptr, title);
  dialog->setObjectName(QStringLiteral("file-picker"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setNameFilter(filter);
  Completion<std::optional<QString>> answer;
  QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                   [answer](const QString &path) mutable { answer.settle(path); });
  // finished comes after fileSelected, so a cancel is the only one left unsettled.
  QObject::connect(dialog, &QDialog::finished, dialog,
                   [answer](int) mutable { answer.settle(std::nullopt); });
  // open() returns at once; the coroutine suspends on wait() until one of the two signals settles
  // the answer.
  dialog->open();
  co_return co_await answer.wait();
}

FilesPicker setFilesPickerForTests(FilesPicker picker) {
  return std::exchange(scriptedFilesPicker(), std::move(picker));
}

// The same steps as the single pick, with ExistingFiles and filesSelected; a cancel settles an
// empty list, so a cancel and an empty choice look alike to the caller.
QCoro::Task<QStringList> pickFilesToOpen(QWidget *context, QString title, QStringList extensions) {
  const QString filter = filePickerFilter(extensions);
  if (const FilesPicker picker = scriptedFilesPicker())
    co_return picker(FilePickRequest{context, title, filter});

  auto *dialog = new QFileDialog(context ? context->window() : nullptr, title);
  dialog->setObjectName(QStringLiteral("file-picker"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setFileMode(QFileDialog::ExistingFiles);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setNameFilter(filter);
  Completion<QStringList> answer;
  QObject::connect(dialog, &QFileDialog::filesSelected, dialog,
                   [answer](const QStringList &paths) mutable { answer.settle(paths); });
  QObject::connect(dialog, &QDialog::finished, dialog,
                   [answer](int) mutable { answer.settle(QStringList()); });
  dialog->open();
  co_return co_await answer.wait();
}

} // namespace kordal
