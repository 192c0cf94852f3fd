// The file picker: the dialog opened without a nested loop with both letter cases in its
// filter, a pick and a cancel, and the scripted picker that tests put in its place.
#include "support/event_wait.h"
#include "ui/ui_file_picker.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace kordal {
namespace {

// Written by runPick when its await ends; the test polls done, and path stays nullopt when the
// pick is cancelled.
struct PickOutcome {
  bool done = false;
  std::optional<QString> path;
};

// The outcome travels in a shared_ptr, so the coroutine and the test both keep it alive while the
// dialog is open.
QCoro::Task<> runPick(QWidget *context, std::shared_ptr<PickOutcome> outcome) {
  const QString title = QString::fromLatin1("Choose");
  const QStringList extensions{QString::fromLatin1("csv"), QString::fromLatin1("txt")};
  outcome->path = co_await pickFileToOpen(context, title, extensions);
  outcome->done = true;
}

// Gives the first visible QFileDialog among the top-level widgets, or null when none is open.
QFileDialog *openDialog() {
  for (QWidget *widget : QApplication::topLevelWidgets())
    if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
      return dialog;
  return nullptr;
}

// Each extension is listed lower case then upper case, separated by spaces, in the order given.
TEST(FilePickerTest, FilterListsBothLetterCases) {
  EXPECT_EQ(filePickerFilter({QStringLiteral("csv"), QStringLiteral("txt")}),
            QStringLiteral("*.csv *.CSV *.txt *.TXT"));
}

TEST(FilePickerTest, DialogGivesThePickedFileOrNoneOnCancel) {
  QTemporaryDir dir;
  // The name is in capitals, so the pick only matches the filter through its upper-case entries.
  const QString path = dir.filePath(QStringLiteral("MENU.CSV"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("name\n");
  file.close();
  QWidget window;
  window.show();

  auto picked = std::make_shared<PickOutcome>();
  QCoro::Task<> task = runPick(&window, picked);
  ASSERT_TRUE(waitUntil([] { return openDialog() != nullptr; }));
  QFileDialog *dialog = openDialog();
  EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("*.csv *.CSV *.txt *.TXT")});
  EXPECT_FALSE(picked->done); // awaited, not run in a loop of its own
  dialog->selectFile(path);
  // Calling accept by name acts like the user pressing Open on the file selected before it.
  QMetaObject::invokeMethod(dialog, "accept");
  ASSERT_TRUE(waitUntil([&] { return picked->done; }));
  EXPECT_EQ(picked->path, path);

  auto cancelled = std::make_shared<PickOutcome>();
  QCoro::Task<> second = runPick(&window, cancelled);
  ASSERT_TRUE(waitUntil([] { return openDialog() != nullptr; }));
  // Rejecting acts as a cancel: the await ends with nullopt.
  openDialog()->reject();
  ASSERT_TRUE(waitUntil([&] { return cancelled->done; }));
  EXPECT_EQ(cancelled->path, std::nullopt);
}

TEST(FilePickerTest, ScriptedPickerTakesTheDialogsPlace) {
  QString seenFilter;
  // setFilePickerForTests returns the picker it replaces. It is put back after the pick, so later
  // tests get the real dialog again.
  const FilePicker previous = setFilePickerForTests([&](const FilePickRequest &request) {
    seenFilter = request.filter;
    return std::optional<QString>(QStringLiteral("/tmp/menu.txt"));
  });
  auto picked = std::make_shared<PickOutcome>();
  // A null context is enough here, because the scripted picker opens no dialog.
  QCoro::Task<> task = runPick(nullptr, picked);
  ASSERT_TRUE(waitUntil([&] { return picked->done; }));
  setFilePickerForTests(previous);
  EXPECT_EQ(picked->path, QStringLiteral("/tmp/menu.txt"));
  // The scripted picker is handed the same filter the dialog would show.
  EXPECT_EQ(seenFilter, QStringLiteral("*.csv *.CSV *.txt *.TXT"));
  EXPECT_EQ(openDialog(), nullptr);
}

} // namespace
} // namespace kordal
