/*
 * Tests the table QR dialog and the printing of QR card sheets, using the fake tenant API and a
 * scripted print dialog. A dialog is opened by starting the TableQrSheet coroutine and polling
 * until a visible child named "table-qr-dialog" exists. The tests then drive its copy, download
 * and print actions and check its busy state, button enablement and status messages. The sheet
 * tests call qrCardsPdf directly and check page count, extracted text order and pixels against
 * cards drawn into qrCardBoxes. A derived fixture, used only when a private cupsd is running,
 * checks the jobs the fake print queue receives. A second fixture checks that the tables page's QR
 * entries wait for the tenant subdomain.
 */
#include "tables_fixture.h"

#include "data/app_config.h"
#include "features/printing_ui/print_dialog.h"
#include "features/tables/model/table_qr_model.h"
#include "features/tables/table_qr.h"
#include "features/tables/table_qr_sheet.h"
#include "printing/printing_fake_queue.h"
#include "support/pdf_pages.h"
#include "support/qr_decode.h"
#include "ui/ui_overlay.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

namespace kordal {
namespace {

// Keeps the TableQrSheet task alive in `sheet`, so the dialog it shows outlives openDialog; the
// overlay layer it creates is named "table-qr-layer".
class TableQrDialogTest : public TablesTest {
protected:
  // Clears any print dialog script a test set before the base teardown runs, since those lambdas
  // capture the test's locals by reference.
  void TearDown() override {
    setPrintDialogScript({});
    TablesTest::TearDown();
  }
  // Returns null, with a failed expectation, when no visible dialog appears in time, which is why
  // every caller ASSERT_NEs the result.
  QrDialog *openDialog(const char *tableJson, const QString &subdomain = "shapla-kitchen") {
    window->show();
    // Assigning to the member replaces any earlier sheet task; the table JSON is parsed here, so
    // callers pass raw literals.
    sheet = std::make_unique<QCoro::Task<>>(
        TableQrSheet(window.get(), *state, subdomain, parseJson(std::string_view(tableJson))));
    QrDialog *dialog = nullptr;
    EXPECT_TRUE(waitUntil([&] {
      dialog = window->findChild<QrDialog *>(QStringLiteral("table-qr-dialog"));
      return dialog && dialog->isVisible();
    }));
    return dialog;
  }
  QPushButton *button(const char *key) const {
    return window->findChild<QPushButton *>(QString::fromLatin1(key));
  }
  // True only when all three action buttons match `enabled`; each button is looked up by object
  // name on the window, so the dialog must be open.
  bool allEnabled(bool enabled) const {
    for (const char *key : {"table-qr-copy", "table-qr-download", "table-qr-print"})
      if (button(key)->isEnabled() != enabled) return false;
    return true;
  }
  std::unique_ptr<QCoro::Task<>> sheet;
};

// Copying finishes inside the click: right after it the dialog is not busy, all buttons are
// enabled and the clipboard holds the link.
TEST_F(TableQrDialogTest, CopyPutsTheLinkOnTheClipboardWithoutBusy) {
  QrDialog *dialog = openDialog(R"({"id": 17, "name": "Window", "tableNumber": "5"})");
  ASSERT_NE(dialog, nullptr);
  // The link uses the table id, not its number: id 17 with tableNumber "5" gives
  // "…/menu-items?table=17".
  const QString link =
      "https://shapla-kitchen." + AppConfig::current().storefrontDomain + "/menu-items?table=17";
  EXPECT_EQ(dialog->findChild<QLabel *>("table-qr-link")->text(), link);
  EXPECT_EQ(dialog->findChild<QrView *>("table-qr-image")->data(), link);
  EXPECT_EQ(dialog->findChild<QLabel *>("table-qr-name")->text(), "Window");
  // Cleared first, so the text checked below can only have come from this click.
  QGuiApplication::clipboard()->clear();
  QTest::mouseClick(button("table-qr-copy"), Qt::LeftButton);
  EXPECT_FALSE(dialog->busy());
  EXPECT_TRUE(allEnabled(true));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), link);
  EXPECT_TRUE(sawMessage("Link copied"));
}

// The name line is left out when the name equals the trimmed number ("7" against " 7 "), and shown
// when there is no number to match.
TEST_F(TableQrDialogTest, NameLineOnlyWhenItDiffersFromTheNumber) {
  QrDialog *same = openDialog(R"({"id": 3, "name": "7", "tableNumber": " 7 "})");
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->findChild<QLabel *>("table-qr-name"), nullptr);
  // Removes the first dialog's layer, so the second openDialog cannot find the old dialog by its
  // object name.
  delete window->findChild<Overlay *>("table-qr-layer");
  QrDialog *named = openDialog(R"({"id": 4, "name": "Patio"})");
  ASSERT_NE(named, nullptr);
  ASSERT_NE(named->findChild<QLabel *>("table-qr-name"), nullptr);
  EXPECT_EQ(named->findChild<QLabel *>("table-qr-name")->text(), "Patio");
}

// Download writes the card PNG to the Downloads folder under a slug, with "T 1" becoming
// "table-T-1-qr.png"; the saved card is 840 px wide.
TEST_F(TableQrDialogTest, DownloadSavesTheCardUnderItsSlug) {
  QrDialog *dialog = openDialog(R"({"id": 3, "tableNumber": "T 1"})");
  ASSERT_NE(dialog, nullptr);
  const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                           .filePath("table-T-1-qr.png");
  // Removes any file left by an earlier run, so the image loaded below is this run's.
  QFile::remove(path);
  // Calling download() directly, rather than clicking, gives a task the test can poll until it
  // ends.
  QCoro::Task<> task = dialog->download();
  ASSERT_TRUE(waitUntil([&] { return task.isReady(); }));
  QImage card(path);
  EXPECT_EQ(card.width(), 840);
  EXPECT_TRUE(sawMessage("Saved to " + path));
  EXPECT_FALSE(dialog->busy());
  QFile::remove(path);
}

// A directory at the target path makes the write fail; the error message appears, busy clears and
// all three buttons are enabled again.
TEST_F(TableQrDialogTest, FailedDownloadShowsTheErrorAndEnablesTheButtons) {
  QrDialog *dialog = openDialog(R"({"id": 8, "tableNumber": "B2"})");
  ASSERT_NE(dialog, nullptr);
  const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                           .filePath("table-B2-qr.png");
  QFile::remove(path);
  ASSERT_TRUE(QDir().mkpath(path)); // a folder where the file should go
  QCoro::Task<> task = dialog->download();
  ASSERT_TRUE(waitUntil([&] { return task.isReady(); }));
  // Any message with the error prefix passes, whatever error text the system adds after it.
  EXPECT_TRUE(waitUntil([&] {
    for (const QString &m : messages)
      if (m.startsWith("Something went wrong · ")) return true;
    return false;
  }));
  EXPECT_FALSE(dialog->busy());
  EXPECT_TRUE(allEnabled(true));
  QDir(path).removeRecursively();
}

// While the print dialog is open the QR dialog is busy and its buttons are disabled; rejecting
// restores them and queues no job. The document name keeps the raw number with its space ("table-T
// 1-qr"), unlike the download slug.
TEST_F(TableQrDialogTest, PrintHoldsTheButtonsUntilTheDialogCloses) {
  QPointer<QPrintDialog> shown;
  // The script only records the dialog and leaves it open, so the test can inspect it and then
  // reject it.
  setPrintDialogScript([&](QPrintDialog *d) { shown = d; });
  testing::FakePrintQueue queue;
  QrDialog *dialog = openDialog(R"({"id": 3, "tableNumber": "T 1"})");
  ASSERT_NE(dialog, nullptr);
  QTest::mouseClick(button("table-qr-print"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !shown.isNull(); }));
  EXPECT_TRUE(dialog->busy());
  EXPECT_TRUE(allEnabled(false));
  EXPECT_EQ(shown->printer()->docName(), "table-T 1-qr");
  shown->reject();
  ASSERT_TRUE(waitUntil([&] { return !dialog->busy(); }));
  EXPECT_TRUE(allEnabled(true));
  EXPECT_TRUE(queue.jobs().isEmpty());
}

// printPdfDocument writes the given bytes unchanged when the dialog chooses PDF file output, and a
// rejected dialog sends nothing to the queue.
TEST_F(TableQrDialogTest, PrintDialogSendsTheSameBytesToTheQueueOrTheFile) {
  // An empty card list still produces a document that starts with "%PDF".
  const QByteArray pdf = qrCardsPdf({}, "x");
  ASSERT_TRUE(pdf.startsWith("%PDF"));
  QTemporaryDir folder;
  const QString file = folder.filePath("cards.pdf");
  setPrintDialogScript([&](QPrintDialog *d) {
    d->printer()->setOutputFormat(QPrinter::PdfFormat);
    d->printer()->setOutputFileName(file);
    d->done(QDialog::Accepted);
  });
  QCoro::Task<> toFile = printPdfDocument(window.get(), pdf, "table-T 1-qr");
  ASSERT_TRUE(waitUntil([&] { return toFile.isReady(); }));
  QFile written(file);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), pdf);

  testing::FakePrintQueue queue;
  setPrintDialogScript([&](QPrintDialog *d) { d->reject(); });
  QCoro::Task<> cancelled = printPdfDocument(window.get(), pdf, "table-T 1-qr");
  ASSERT_TRUE(waitUntil([&] { return cancelled.isReady(); }));
  EXPECT_TRUE(queue.jobs().isEmpty());
}

// Twelve cards fit on one page and a thirteenth starts a second. A card whose link is 3000
// characters long cannot be encoded, so the whole sheet throws.
TEST_F(TableQrDialogTest, CardSheetsAreA4PagesOfTwelve) {
  const QrCardText card{"T1", "Scan to order", "https://a.b/c"};
  // Page objects, not the page tree ("/Type /Pages").
  const auto pages = [](const QByteArray &pdf) {
    // Each terminator after "/Type /Page" is counted separately; a page object is counted once,
    // whichever terminator follows it.
    return pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page ") +
           pdf.count("/Type /Page/");
  };
  EXPECT_EQ(pages(qrCardsPdf({card}, "one")), 1);
  EXPECT_EQ(pages(qrCardsPdf(QList<QrCardText>(12, card), "twelve")), 1);
  EXPECT_EQ(pages(qrCardsPdf(QList<QrCardText>(13, card), "thirteen")), 2);
  EXPECT_THROW(qrCardsPdf({card, {"T2", "", QString(3000, u'x')}}, "bad"), std::runtime_error);
}

// Cards of their own, made in parallel: "Table 1" … "Table n" with their links.
QList<QrCardText> numberedCards(int count) {
  QList<QrCardText> cards;
  // Odd-numbered cards get the English caption and even ones the Bengali caption, so every sheet
  // mixes both scripts.
  for (int n = 1; n <= count; ++n)
    cards.append({QStringLiteral("Table %1").arg(n),
                  n % 2 ? QStringLiteral("Scan to order") : QStringLiteral("অর্ডার করতে স্ক্যান করুন"),
                  QStringLiteral("https://shapla-kitchen.example/menu-items?table=%1").arg(n)});
  return cards;
}

// The sheet holds each card's texts as text, the cards in the order given.
TEST_F(TableQrDialogTest, CardSheetTextsAreTextInCardOrder) {
  const QList<QrCardText> cards = numberedCards(14);
  const QByteArray pdf = qrCardsPdf(cards, "table-qr-codes");
  // No image objects and an embedded font file mean the texts are drawn as glyphs, so a reader can
  // extract them.
  EXPECT_FALSE(pdf.contains("/Subtype /Image"));
  EXPECT_TRUE(pdf.contains("/FontFile"));
  testing::PdfPages pages(pdf);
  // Fourteen cards give twelve on the first page and two on the second.
  ASSERT_EQ(pages.count(), 2);
  const QString first = pages.text(0);
  const QString second = pages.text(1);
  // The titles as a reader finds them, in reading order.
  const auto titles = [](const QString &text) {
    std::vector<int> numbers;
    // The trailing \s requires each number to be complete; the newline appended below lets a title
    // at the very end of the text match too.
    static const QRegularExpression title(QStringLiteral("Table (\\d+)\\s"));
    for (const QRegularExpressionMatch &match : title.globalMatch(text + QLatin1Char('\n')))
      numbers.push_back(match.captured(1).toInt());
    return numbers;
  };
  EXPECT_EQ(titles(first), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}))
      << first.toStdString();
  EXPECT_EQ(titles(second), (std::vector<int>{13, 14}));
  // Every link on the first page is present as text, not only in the codes.
  for (int n = 1; n <= 12; ++n) EXPECT_TRUE(first.contains(cards[n - 1].link)) << n;
  EXPECT_TRUE(first.contains("Scan to order"));
  EXPECT_FALSE(first.contains("Table 13"));
  EXPECT_TRUE(second.contains("Table 13"));
  EXPECT_TRUE(second.contains("Table 14"));
}

// The sheet's page is the page the card pictures made, each code in its own box in card order.
TEST_F(TableQrDialogTest, CardSheetLooksAsItsCardPicturesInOrder) {
  const QList<QrCardText> cards = numberedCards(12);
  testing::PdfPages pages(qrCardsPdf(cards, "table-qr-codes"));
  ASSERT_EQ(pages.count(), 1);
  constexpr double scale = 3; // pixels per point
  // Renders page 0 at 3 pixels per point, so the box rectangles, which are in points, are
  // multiplied by `scale` to find their pixels.
  const QImage page = pages.picture(0, scale);

  // The cards' pictures in their boxes, as the sheet was drawn from pictures.
  QList<QImage> pictures;
  QList<QSizeF> sizes;
  for (const QrCardText &card : cards) {
    // Each card is rendered on its own, and its pixel size feeds qrCardBoxes, so the expected
    // boxes use the same inputs as the sheet.
    pictures.append(renderTableQrCardImage(card.title, card.caption, card.link));
    sizes.append(QSizeF(pictures.last().size()));
  }
  const QList<QrCardBox> boxes = qrCardBoxes(sizes);
  QImage expected(page.size(), QImage::Format_RGB32);
  expected.fill(Qt::white);
  {
    // Builds the expected page at the same scale: white ground, then for each box a white rounded
    // rectangle stroked in the card border colour, then that card's picture in its picture
    // rectangle, in box order.
    QPainter painter(&expected);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    for (qsizetype i = 0; i < boxes.size(); ++i) {
      painter.setPen(QPen(QColor::fromRgb(kQrCardBorder), qrsheet::border));
      painter.setBrush(Qt::white);
      painter.drawRoundedRect(boxes[i].box.adjusted(0.5, 0.5, -0.5, -0.5), qrsheet::radius,
                              qrsheet::radius);
      painter.drawImage(boxes[i].picture, pictures[i]);
    }
  }
  // Requires at least 5% ink in the expected picture, so a nearly blank page could not pass the
  // comparison.
  EXPECT_GT(testing::inkShare(expected), 0.05);
  const double difference = testing::differingShare(page, expected);
  // Under 3% of pixels may differ between the rendered page and the expected picture.
  EXPECT_LT(difference, 0.03);
  // Two points lower, the same pictures no longer match.
  EXPECT_GT(testing::differingShare(page, testing::shiftedPicture(expected, 0, 2 * scale)),
            3 * difference);

  // Each box's code reads back as its own card's link.
  for (qsizetype i = 0; i < boxes.size(); ++i) {
    const QRectF box = boxes[i].box;
    // Converts the box from points to pixels; cropping to one box leaves only that card's code, so
    // each decode checks both the link and the card order.
    const QImage cut = page.copy(QRectF(box.topLeft() * scale, box.size() * scale).toRect());
    EXPECT_EQ(testing::decodeQrImage(cut), std::vector<QByteArray>{cards[i].link.toUtf8()})
        << "box " << i;
  }
}

// Deleting the page widget while thirteen cards are still being drawn ends the task without the
// print dialog ever showing.
TEST_F(TableQrDialogTest, CardSheetsClosedPageOpensNoPrintDialog) {
  bool dialogShown = false;
  setPrintDialogScript([&](QPrintDialog *d) {
    dialogShown = true;
    d->reject();
  });
  auto *page = new QWidget(window.get());
  QCoro::Task<> task = printQrCards(page, numberedCards(13), "table-qr-codes");
  EXPECT_FALSE(task.isReady()); // the sheet is drawn on worker threads
  // The page is deleted before the task is ready, which is the case under test.
  delete page;
  ASSERT_TRUE(waitUntil([&] { return task.isReady(); }));
  EXPECT_FALSE(dialogShown);
}

// A printer the print dialog can choose: a queue of a private cupsd (CTest starts it), while the
// job itself goes to the fake print system. Skipped without that cupsd.
class TableQrPrintSystemTest : public TableQrDialogTest {
protected:
  // Skips unless both environment variables are set and the cupsd directory contains a "ready"
  // file. GTEST_SKIP returns, so the base SetUp does not run for a skipped test.
  void SetUp() override {
    const QString dir = qEnvironmentVariable("KORDAL_TEST_CUPSD");
    printerName = qEnvironmentVariable("KORDAL_TEST_CUPS_QUEUE");
    if (dir.isEmpty() || printerName.isEmpty() || !QFile::exists(dir + "/ready"))
      GTEST_SKIP() << "no private cupsd (run through ctest with cupsd installed)";
    TableQrDialogTest::SetUp();
  }
  // Chooses the printer and the copies in the dialog, then prints.
  void chooseInDialog(int copies) {
    // `copies` is captured by value because the script runs later, when the print dialog opens,
    // after chooseInDialog has returned.
    setPrintDialogScript([this, copies](QPrintDialog *d) {
      d->printer()->setPrinterName(printerName);
      d->printer()->setCopyCount(copies);
      d->done(QDialog::Accepted);
    });
  }
  QString printerName;
};

// The copy count chosen in the dialog reaches the queue on a single PDF job whose title is the
// document name.
TEST_F(TableQrPrintSystemTest, PrintSendsOnePdfJobWithTheDialogsCopies) {
  testing::FakePrintQueue queue;
  chooseInDialog(2);
  QrDialog *dialog = openDialog(R"({"id": 3, "tableNumber": "T 1"})");
  ASSERT_NE(dialog, nullptr);
  QCoro::Task<> task = dialog->print();
  ASSERT_TRUE(waitUntil([&] { return task.isReady(); }));
  // A successful print shows no message; on failure the messages are joined for the report.
  EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(" | "));
  const QList<testing::FakeQueueJob> jobs = queue.finishedJobs();
  ASSERT_EQ(jobs.size(), 1);
  EXPECT_EQ(jobs[0].queue, printerName);
  EXPECT_EQ(jobs[0].title, "table-T 1-qr");
  EXPECT_EQ(jobs[0].format, PrintQueueCalls::Format::pdf);
  EXPECT_EQ(jobs[0].copies, 2); // one job; the print system makes the copies
  EXPECT_TRUE(jobs[0].bytes.startsWith("%PDF"));
  EXPECT_FALSE(dialog->busy());
}

// The bytes of a prepared PDF reach the queue unchanged, with the dialog's single copy.
TEST_F(TableQrPrintSystemTest, TheQueueGetsThePreparedBytesUnchanged) {
  const QByteArray pdf = qrCardsPdf({{"T1", "Scan to order", "https://a.b/c"}}, "table-T1-qr");
  testing::FakePrintQueue queue;
  chooseInDialog(1);
  QCoro::Task<> task = printPdfDocument(window.get(), pdf, "table-T1-qr");
  ASSERT_TRUE(waitUntil([&] { return task.isReady(); }));
  const QList<testing::FakeQueueJob> jobs = queue.finishedJobs();
  ASSERT_EQ(jobs.size(), 1);
  EXPECT_EQ(jobs[0].bytes, pdf);
  EXPECT_EQ(jobs[0].copies, 1);
}

} // namespace
} // namespace kordal

namespace kordal {
namespace {

// Fixture for the QR entries on the tables page: the per-table QR button and the print-all button.
class TablesQrEntriesTest : public TablesTest {};

// Until the delayed tenant context arrives, the per-table QR entry and print-all are disabled.
// Once the subdomain loads, both enable and the entry opens a dialog whose link uses that
// subdomain and table id 1.
TEST_F(TablesQrEntriesTest, EntriesWaitForTheSubdomainThenOpenTheRightLink) {
  // Long enough that the tables are shown well before it on a busy machine.
  server.addFault("GET", "/api/tenant/context", fake::Fault::delay(3000, 1));
  openTables();
  // With the board view off, the per-table entries are looked up by their object names.
  tables->setBoardView(false);
  ASSERT_TRUE(waitUntil([this] { return find<QWidget>("table-qr-1") != nullptr; }));
  ASSERT_FALSE(tables->subdomainLoaded());
  EXPECT_FALSE(find<QWidget>("table-qr-1")->isEnabled());
  EXPECT_FALSE(find<QWidget>("tables-print-all-qr")->isEnabled());
  // Counts a missing widget as not enabled, so the poll below keeps waiting instead of
  // dereferencing null.
  const auto enabled = [this](const char *key) {
    QWidget *w = find<QWidget>(key);
    return w && w->isEnabled();
  };
  ASSERT_TRUE(waitUntil([&] {
    return tables->subdomainLoaded() && enabled("table-qr-1") && enabled("tables-print-all-qr");
  }));
  EXPECT_EQ(tables->subdomain(), "shapla-kitchen");
  QTest::mouseClick(find<QWidget>("table-qr-1"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([this] { return window->findChild<QrDialog *>() != nullptr; }));
  EXPECT_EQ(window->findChild<QrDialog *>()->link(), "https://shapla-kitchen." +
                                                         AppConfig::current().storefrontDomain +
                                                         "/menu-items?table=1");
}

// Two failures, an HTTP 500 and a 200 whose subdomain is blank, both leave the address unloaded.
// In each case the entries stay disabled, a click opens no dialog and a notice appears; its retry
// loads the address and enables the entries.
TEST_F(TablesQrEntriesTest, WithoutTheServersAddressNothingIsPrintableUntilARetryReadsIt) {
  struct Case {
    const char *name;
    fake::Fault fault;
  };
  const Case cases[] = {
      {"the read fails", fake::Fault::answer(500, R"({"message":"Server busy"})", 1)},
      {"the answer holds no address", fake::Fault::answer(200, R"({"subdomain":" "})", 1)},
  };
  // Each case opens a fresh tables screen and deletes it at the end, so the cases share no screen
  // state.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.addFault("GET", "/api/tenant/context", c.fault);
    openTables();
    tables->setBoardView(false);
    // Waits until the failure is recorded, then lets queued events run before checking the
    // entries.
    ASSERT_TRUE(waitUntil([this] { return !tables->subdomainFailure().isNull(); }));
    settleEvents(2);
    EXPECT_FALSE(tables->subdomainLoaded());
    // No card is made with a guessed address (the tenant id).
    EXPECT_FALSE(find<QWidget>("table-qr-1")->isEnabled());
    EXPECT_FALSE(find<QWidget>("tables-print-all-qr")->isEnabled());
    // A click on the disabled entry must not open a dialog.
    QTest::mouseClick(find<QWidget>("table-qr-1"), Qt::LeftButton);
    settleEvents(2);
    EXPECT_EQ(window->findChild<QrDialog *>(), nullptr);
    auto *notice = find<QWidget>("tables-qr-notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(find<QLabel>("tables-qr-notice-text")
                    ->text()
                    .startsWith(QStringLiteral("QR codes need the restaurant's web address from "
                                               "the server, and it could not be read.")));

    // The fault was for one answer: a retry reads the address and the entries come on.
    QTest::mouseClick(find<QWidget>("tables-qr-retry"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return tables->subdomainLoaded(); }));
    settleEvents(2);
    EXPECT_EQ(tables->subdomain(), "shapla-kitchen");
    EXPECT_FALSE(notice->isVisible());
    EXPECT_TRUE(find<QWidget>("table-qr-1")->isEnabled());
    EXPECT_TRUE(find<QWidget>("tables-print-all-qr")->isEnabled());
    closeTables();
  }
}

// With no tables in the store, print-all stays disabled even after the subdomain has loaded.
TEST_F(TablesQrEntriesTest, PrintAllIsDisabledWithoutVisibleTables) {
  server.withStore([](Json &store) { store["tables"] = Json::array(); });
  openTables();
  ASSERT_TRUE(waitUntil([this] { return tables->subdomainLoaded(); }));
  settleEvents(2); // nothing turns it on
  EXPECT_FALSE(find<QWidget>("tables-print-all-qr")->isEnabled());
}

// Rejecting the print dialog for all cards ends the task with no job and the printing flag
// cleared; the document name is "table-qr-codes".
TEST_F(TablesQrEntriesTest, PrintAllCancelledClearsThePrintingFlag) {
  QPointer<QPrintDialog> shown;
  setPrintDialogScript([&](QPrintDialog *d) { shown = d; });
  testing::FakePrintQueue queue;
  openTables();
  ASSERT_TRUE(waitUntil([this] { return tables->subdomainLoaded(); }));
  // The printing flag is already set when the call returns, before the dialog has shown.
  QCoro::Task<> task = tables->_printAllQrs();
  EXPECT_TRUE(tables->printing());
  ASSERT_TRUE(waitUntil([&] { return !shown.isNull(); }));
  EXPECT_EQ(shown->printer()->docName(), "table-qr-codes");
  shown->reject();
  ASSERT_TRUE(waitUntil([&] { return task.isReady(); }));
  EXPECT_FALSE(tables->printing());
  EXPECT_TRUE(queue.jobs().isEmpty());
  // Cleared here because this fixture derives from TablesTest, whose teardown does not reset the
  // print dialog script.
  setPrintDialogScript({});
}

// When one card fails to draw, the error is shown, neither the dialog nor a job appears, the
// printing flag clears and print-all comes back enabled.
TEST_F(TablesQrEntriesTest, PrintAllRenderFailurePrintsNothingAndClearsThePrintingFlag) {
  bool dialogShown = false;
  setPrintDialogScript([&](QPrintDialog *d) {
    dialogShown = true;
    d->reject();
  });
  // The cards are drawn on worker threads, in parallel.
  std::atomic<int> renders = 0;
  // Called once per drawn card with its link; the card for table 2 throws. `renders` is atomic
  // because the cards are drawn on several threads.
  setQrCardRenderHookForTests([&](const QString &link) {
    ++renders;
    if (link.endsWith("table=2")) throw std::runtime_error("The card could not be drawn");
  });
  testing::FakePrintQueue queue;
  openTables();
  ASSERT_TRUE(waitUntil([this] { return tables->subdomainLoaded(); }));
  // At least three visible tables, so cards other than the failing one are drawn.
  ASSERT_GE(tables->_visibleTables().size(), 3u);
  QCoro::Task<> task = tables->_printAllQrs();
  EXPECT_TRUE(tables->printing());
  ASSERT_TRUE(waitUntil([&] { return task.isReady(); }));
  // Both hooks are cleared as soon as the task ends, before the checks, since they capture locals
  // by reference.
  setQrCardRenderHookForTests({});
  setPrintDialogScript({});
  // At least two hook calls: the failing card for table 2 and at least one other.
  EXPECT_GE(renders.load(), 2);
  EXPECT_TRUE(sawMessage("Something went wrong · The card could not be drawn"));
  EXPECT_FALSE(dialogShown);
  EXPECT_TRUE(queue.jobs().isEmpty());
  EXPECT_FALSE(tables->printing());
  EXPECT_TRUE(waitUntil([this] {
    QWidget *printAll = find<QWidget>("tables-print-all-qr");
    return printAll && printAll->isEnabled();
  }));
}

} // namespace
} // namespace kordal
