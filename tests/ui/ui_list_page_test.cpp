/*
 * Tests ListPage, the scrolling page frame that stacks a header, strips, an error panel and a body
 * and can carry a floating action button, together with runListExport, which writes text to a file
 * in a standard folder and reports the path through the message area. Each test builds its page
 * through makePage inside the fixture's shown window. The export folders are deleted before and
 * after every test, so files or blockers from one test never reach the next. Removed parts are
 * checked through QPointer with waitUntil, so a part deleted after the call rather than during it
 * still passes.
 */
#include "ui_kit_layer_fixture.h"

#include "ui/max_content_width.h"
#include "ui/ui_list_page.h"
#include "ui/ui_page_blocks.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QThread>

#include <atomic>

#include <gtest/gtest.h>

using namespace kordal;

namespace {

QString exportDownloads() {
  return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}
QString exportDocuments() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// Each folder is removed both as a directory and as a plain file, since the failure test puts
// files where the folders should be.
void clearExportFolders() {
  for (const QString &p : {exportDownloads(), exportDocuments()}) {
    QDir(p).removeRecursively();
    QFile::remove(p);
  }
}

// Text and object name are both the key, so find<> can locate the label; it has no parent until
// the page takes it.
QLabel *labelled(const char *key) {
  auto *label = new QLabel(QString::fromLatin1(key));
  label->setObjectName(QString::fromLatin1(key));
  return label;
}

// Top edge of w in window coordinates, so parts with different parents can be compared by vertical
// order.
int topIn(const QWidget *w, const QWidget *window) { return w->mapTo(window, QPoint(0, 0)).y(); }

class ListPageTest : public KitLayerTest {
protected:
  void SetUp() override {
    KitLayerTest::SetUp();
    clearExportFolders();
  }
  void TearDown() override {
    clearExportFolders();
    KitLayerTest::TearDown();
  }

  // Sizes the window, the page container and the frame to width x 800, then processes events so
  // the layout is in place; every load the frame asks for adds one to loads.
  ListPage *makePage(int width) {
    window->resize(width, 800);
    auto *frame = new ListPage(
        *state, [this] { ++loads; }, page);
    frame->setGeometry(0, 0, width, 800);
    page->setGeometry(0, 0, width, 800);
    frame->show();
    QApplication::processEvents();
    return frame;
  }

  int loads = 0;
};

TEST_F(ListPageTest, PartsStandInTheirOrderAndEachSetterReplacesItsPart) {
  ListPage *frame = makePage(1280);
  frame->setBody(labelled("body"));
  frame->setStrips({labelled("offline")});
  frame->setError(QStringLiteral("Server said no"));
  // The "lock" strip uses beforeError, so the expected order is header, lock, error panel, the
  // default "offline" strip, then body.
  frame->setStrips({labelled("lock")}, ListPage::StripPlace::beforeError);
  frame->setHeader(labelled("header-1"));
  QApplication::processEvents();

  const QWidget *w = window.get();
  QWidget *header = find<QWidget>("header-1");
  QWidget *lock = find<QWidget>("lock");
  QWidget *error = frame->errorPanel();
  QWidget *offline = find<QWidget>("offline");
  QWidget *body = find<QWidget>("body");
  ASSERT_TRUE(header && lock && error && offline && body);
  EXPECT_LT(topIn(header, w), topIn(lock, w));
  EXPECT_LT(topIn(lock, w), topIn(error, w));
  EXPECT_LT(topIn(error, w), topIn(offline, w));
  EXPECT_LT(topIn(offline, w), topIn(body, w));
  EXPECT_EQ(frame->errorPanel()->messageLabel()->text(), QStringLiteral("Server said no"));

  QPointer<QWidget> oldHeader(header);
  QPointer<QWidget> oldStrip(offline);
  QPointer<QWidget> oldError(error);
  frame->setHeader(labelled("header-2"));
  // An empty strip list clears only the default strips and nullopt removes the error panel.
  frame->setStrips({});
  frame->setError(std::nullopt);
  settleEvents(3);
  EXPECT_TRUE(waitUntil([&] { return oldHeader.isNull(); }));
  EXPECT_TRUE(oldStrip.isNull());
  EXPECT_TRUE(oldError.isNull());
  EXPECT_EQ(frame->errorPanel(), nullptr);
  EXPECT_EQ(frame->header()->objectName(), QStringLiteral("header-2"));
  EXPECT_TRUE(frame->strips().isEmpty());
  // The strip before the error panel is its own list.
  ASSERT_EQ(frame->strips(ListPage::StripPlace::beforeError).size(), 1);
  // Handing in the body it holds keeps it.
  frame->setBody(body);
  settleEvents(3);
  EXPECT_EQ(frame->body(), body);
}

TEST_F(ListPageTest, RetryOfTheErrorPanelAndF5RunTheLoad) {
  ListPage *frame = makePage(1280);
  // An empty QString is still an error, unlike nullopt, so the panel appears with its fallback
  // sentence.
  frame->setError(QString());
  QApplication::processEvents();
  ASSERT_NE(frame->errorPanel(), nullptr);
  // A blank message shows the panel's own sentence.
  EXPECT_EQ(frame->errorPanel()->messageLabel()->text(),
            QStringLiteral("Something went wrong while loading. Please try again."));
  ASSERT_NE(frame->errorPanel()->retryButton(), nullptr);
  frame->errorPanel()->retryButton()->click();
  EXPECT_EQ(loads, 1);

  // The F5 key click goes to the scroll area, which only gets key events once the window is
  // active; loads moves from 1 to 2.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QTest::keyClick(frame->scrollArea(), Qt::Key_F5);
  EXPECT_EQ(loads, 2);
}

// A page calls showError on every update: the panel is rebuilt only for another message or
// another language, so a retry button under the pointer is not replaced while nothing changed.
TEST_F(ListPageTest, ShowErrorRebuildsThePanelOnlyWhenItsMessageOrLanguageChanges) {
  ListPage *frame = makePage(1280);
  frame->showError(QStringLiteral("Server said no"));
  QPointer<DataError> first(frame->errorPanel());
  ASSERT_TRUE(first);
  // The same message again keeps the very same panel object.
  frame->showError(QStringLiteral("Server said no"));
  EXPECT_EQ(frame->errorPanel(), first.data());

  frame->showError(QStringLiteral("Network down"));
  settleEvents(3);
  EXPECT_TRUE(waitUntil([&] { return first.isNull(); }));
  ASSERT_NE(frame->errorPanel(), nullptr);
  EXPECT_EQ(frame->errorPanel()->messageLabel()->text(), QStringLiteral("Network down"));

  QPointer<DataError> second(frame->errorPanel());
  // With a new locale, the unchanged message still rebuilds the panel.
  gallery.setLocale(QStringLiteral("bn"));
  frame->showError(QStringLiteral("Network down"));
  settleEvents(3);
  EXPECT_TRUE(waitUntil([&] { return second.isNull(); }));
  EXPECT_NE(frame->errorPanel(), nullptr);

  frame->showError(std::nullopt);
  EXPECT_EQ(frame->errorPanel(), nullptr);
  // Removing an already absent panel again is harmless.
  frame->showError(std::nullopt);
  EXPECT_EQ(frame->errorPanel(), nullptr);
}

TEST_F(ListPageTest, ColumnKeepsThePagePaddingAndTheContentWidth) {
  // Each case gives the window width, the expected side margin and the content width before
  // margins. At 480 the body is 480 - 2*16 = 448; at 1900 the content is capped at
  // MaxContentWidth::maxWidth and the body is that minus 48.
  const struct {
    int width;
    int margin; // pagePadding of the size class
    int contentWidth;
  } cases[] = {
      {480, 16, 480},
      {1280, 24, 1280},
      {1900, 24, MaxContentWidth::maxWidth},
  };
  for (const auto &c : cases) {
    ListPage *frame = makePage(c.width);
    frame->setBody(labelled("wide-body"));
    settleEvents(3);
    QWidget *body = frame->body();
    const int left = body->mapTo(frame, QPoint(0, 0)).x();
    EXPECT_EQ(frame->sideMargin(), c.margin) << c.width;
    EXPECT_EQ(body->width(), c.contentWidth - 2 * c.margin) << c.width;
    // Centred: the same room on both sides.
    const int viewport = frame->scrollArea()->viewport()->width();
    // The space left of the body equals the space to its right within one pixel, allowing for an
    // odd leftover.
    EXPECT_NEAR(left, viewport - left - body->width(), 1) << c.width;
    // Deleting the frame keeps only one ListPage in the container for the next case.
    delete frame;
  }
}

// At 480 wide the fab shows as a child of the page, with the label as tooltip, and a click runs
// the callback; at 1280 it exists but stays hidden.
TEST_F(ListPageTest, FabShowsOnNarrowWindowsOnlyAndCanBeRemoved) {
  ListPage *narrow = makePage(480);
  int presses = 0;
  narrow->setFab(QStringLiteral("Add branch"), QStringLiteral("branch-fab"), [&] { ++presses; });
  settleEvents(3);
  Fab *fab = find<Fab>("branch-fab");
  ASSERT_NE(fab, nullptr);
  EXPECT_TRUE(fab->isVisible());
  EXPECT_EQ(fab->toolTip(), QStringLiteral("Add branch"));
  EXPECT_EQ(fab->parentWidget(), narrow);
  fab->click();
  EXPECT_EQ(presses, 1);
  QPointer<Fab> gone(fab);
  narrow->clearFab();
  settleEvents(3);
  EXPECT_TRUE(waitUntil([&] { return gone.isNull(); }));
  delete narrow;

  ListPage *wide = makePage(1280);
  wide->setFab(QStringLiteral("Add branch"), QStringLiteral("branch-fab"), [] {});
  settleEvents(3);
  ASSERT_TRUE(waitUntil([&] { return wide->fab() != nullptr; }));
  EXPECT_FALSE(wide->fab()->isVisible());
}

TEST_F(ListPageTest, ExportSavesTheTextAndShowsWhereInBothLanguages) {
  for (const char *locale : {"en", "bn"}) {
    gallery.setLocale(QString::fromLatin1(locale));
    ScreenAction action;
    QList<bool> busy;
    // A fixed name means the file must land at exactly that name in the downloads folder.
    const QString name = QStringLiteral("branches_2026-12-16.csv");
    QCoro::Task<ScreenActionOutcome> task = runListExport(
        action, page, *state, name, [] { return QStringLiteral("\uFEFFName\r\nগুলশান"); },
        [&](bool b) { busy << b; });
    // The action is already busy right after the call, before the task is driven to its end.
    EXPECT_TRUE(action.busy());
    EXPECT_EQ(finish(task), ScreenActionOutcome::done);
    const QString path = QDir(exportDownloads()).filePath(name);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    // The bytes equal the UTF-8 of the text with its BOM and CRLF intact.
    EXPECT_EQ(file.readAll(), QStringLiteral("\uFEFFName\r\nগুলশান").toUtf8());
    // English puts "Saved to " before the path; Bangla puts the path first and the phrase after
    // it.
    const QString expected = QString::fromLatin1(locale) == QLatin1String("bn")
                                 ? path + QStringLiteral("-এ সংরক্ষণ হয়েছে")
                                 : QStringLiteral("Saved to ") + path;
    // The message may be showing or still queued behind another one, so either counts.
    EXPECT_TRUE(waitUntil([&] {
      return messages->currentText() == expected || messages->queuedTexts().contains(expected);
    })) << locale;
    // The busy callback sees exactly one true then one false.
    EXPECT_EQ(busy, (QList<bool>{true, false}));
  }
}

TEST_F(ListPageTest, ExportTextIsMadeOnTheThreadAsked) {
  const struct {
    ExportTextOn on;
    bool here;
  } cases[] = {{ExportTextOn::guiThread, true}, {ExportTextOn::worker, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.here ? "gui thread" : "worker");
    ScreenAction action;
    // Atomic because the text function may run on a worker thread.
    std::atomic<QThread *> madeOn{nullptr};
    const QString name = QStringLiteral("customers_2026-12-16.csv");
    QCoro::Task<ScreenActionOutcome> task = runListExport(
        action, page, *state, name,
        [&madeOn] {
          madeOn = QThread::currentThread();
          return QStringLiteral("\uFEFFName\r\nরহিম");
        },
        {}, c.on);
    EXPECT_EQ(finish(task), ScreenActionOutcome::done);
    EXPECT_EQ(madeOn.load() == QThread::currentThread(), c.here);
    EXPECT_NE(madeOn.load(), nullptr);
    QFile file(QDir(exportDownloads()).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QStringLiteral("\uFEFFName\r\nরহিম").toUtf8());
  }
}

TEST_F(ListPageTest, ExportFailureShowsItsTextAloneAndASecondPressWaits) {
  // A file where each folder should be: neither can be used or made.
  for (const QString &p : {exportDownloads(), exportDocuments()}) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  ScreenAction action;
  int made = 0;
  auto text = [&] {
    ++made;
    return QStringLiteral("a");
  };
  QCoro::Task<ScreenActionOutcome> first =
      runListExport(action, page, *state, QStringLiteral("x.csv"), text);
  // The second call comes while the first still holds the action, so it ends refused without
  // making text; made stays 1.
  QCoro::Task<ScreenActionOutcome> second =
      runListExport(action, page, *state, QStringLiteral("x.csv"), text);
  EXPECT_EQ(finish(second), ScreenActionOutcome::refused);
  EXPECT_EQ(finish(first), ScreenActionOutcome::failed);
  EXPECT_EQ(made, 1);
  // The shown failure text is the export's own, neither the general loading sentence nor the
  // success message.
  ASSERT_TRUE(waitUntil([&] { return !messages->currentText().isEmpty(); }));
  const QString shown = messages->currentText();
  EXPECT_FALSE(shown.startsWith(QStringLiteral("Something went wrong")));
  EXPECT_FALSE(shown.startsWith(QStringLiteral("Saved to")));
}

} // namespace
