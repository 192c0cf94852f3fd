#include "tables_fixture.h"

#include "data/app_config.h"
#include "features/printing_ui/print_dialog.h"
#include "features/tables/table_qr.h"
#include "features/tables/table_qr_sheet.h"
#include "printing/printing_fake_queue.h"
#include "ui/ui_overlay.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace kordal {
namespace {

class TableQrDialogTest : public TablesTest {
protected:
  void TearDown() override {
    setPrintDialogScript({});
    TablesTest::TearDown();
  }
  QrDialog *openDialog(const char *tableJson, const QString &subdomain = "shapla-kitchen") {
    window->show();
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
  bool allEnabled(bool enabled) const {
    for (const char *key : {"table-qr-copy", "table-qr-download", "table-qr-print"})
      if (button(key)->isEnabled() != enabled) return false;
    return true;
  }
  std::unique_ptr<QCoro::Task<>> sheet;
};

TEST_F(TableQrDialogTest, CopyPutsTheLinkOnTheClipboardWithoutBusy) {
  QrDialog *dialog = openDialog(R"({"id": 17, "name": "Window", "tableNumber": "5"})");
  ASSERT_NE(dialog, nullptr);
  const QString link =
      "https://shapla-kitchen." + AppConfig::current().storefrontDomain + "/menu-items?table=17";
  EXPECT_EQ(dialog->findChild<QLabel *>("table-qr-link")->text(), link);
  EXPECT_EQ(dialog->findChild<QrView *>("table-qr-image")->data(), link);
  EXPECT_EQ(dialog->findChild<QLabel *>("table-qr-name")->text(), "Window");
  QGuiApplication::clipboard()->clear();
  QTest::mouseClick(button("table-qr-copy"), Qt::LeftButton);
  EXPECT_FALSE(dialog->busy());
  EXPECT_TRUE(allEnabled(true));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), link);
  EXPECT_TRUE(sawMessage("Link copied"));
}

TEST_F(TableQrDialogTest, NameLineOnlyWhenItDiffersFromTheNumber) {
  QrDialog *same = openDialog(R"({"id": 3, "name": "7", "tableNumber": " 7 "})");
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->findChild<QLabel *>("table-qr-name"), nullptr);
  delete window->findChild<Overlay *>("table-qr-layer");
  QrDialog *named = openDialog(R"({"id": 4, "name": "Patio"})");
  ASSERT_NE(named, nullptr);
  ASSERT_NE(named->findChild<QLabel *>("table-qr-name"), nullptr);
  EXPECT_EQ(named->findChild<QLabel *>("table-qr-name")->text(), "Patio");
}

TEST_F(TableQrDialogTest, DownloadSavesTheCardUnderItsSlug) {
  QrDialog *dialog = openDialog(R"({"id": 3, "tableNumber": "T 1"})");
  ASSERT_NE(dialog, nullptr);
  const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                           .filePath("table-T-1-qr.png");
  QFile::remove(path);
  QCoro::Task<> task = dialog->download();
  ASSERT_TRUE(waitUntil([&] { return task.isReady(); }));
  QImage card(path);
  EXPECT_EQ(card.width(), 840);
  EXPECT_TRUE(sawMessage("Saved to " + path));
  EXPECT_FALSE(dialog->busy());
  QFile::remove(path);
}

TEST_F(TableQrDialogTest, FailedDownloadShowsTheErrorAndEnablesTheButtons) {
  QrDialog *dialog = openDialog(R"({"id": 8, "tableNumber": "B2"})");
  ASSERT_NE(dialog, nullptr);
  const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                           .filePath("table-B2-qr.png");
  QFile::remove(path);
  ASSERT_TRUE(QDir().mkpath(path)); // a folder where the file should go
  QCoro::Task<> task = dialog->download();
  ASSERT_TRUE(waitUntil([&] { return task.isReady(); }));
  EXPECT_TRUE(waitUntil([&] {
    for (const QString &m : messages)
      if (m.startsWith("Something went wrong · ")) return true;
    return false;
  }));
  EXPECT_FALSE(dialog->busy());
  EXPECT_TRUE(allEnabled(true));
  QDir(path).removeRecursively();
}

TEST_F(TableQrDialogTest, PrintHoldsTheButtonsUntilTheDialogCloses) {
  QPointer<QPrintDialog> shown;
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

TEST_F(TableQrDialogTest, PrintDialogSendsTheSameBytesToTheQueueOrTheFile) {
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

TEST_F(TableQrDialogTest, CardSheetsAreA4PagesOfTwelve) {
  QCoro::Task<QByteArray> render = renderTableQrCard("T1", "Scan to order", "https://a.b/c");
  const QByteArray card = kordal::tasks::runSync(render);
  // Page objects, not the page tree ("/Type /Pages").
  const auto pages = [](const QByteArray &pdf) {
    return pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page ") +
           pdf.count("/Type /Page/");
  };
  EXPECT_EQ(pages(qrCardsPdf({card}, "one")), 1);
  EXPECT_EQ(pages(qrCardsPdf(QList<QByteArray>(12, card), "twelve")), 1);
  EXPECT_EQ(pages(qrCardsPdf(QList<QByteArray>(13, card), "thirteen")), 2);
  EXPECT_THROW(qrCardsPdf({QByteArray("not a png")}, "bad"), std::runtime_error);
}

TEST_F(TableQrDialogTest, CardSheetsClosedPageOpensNoPrintDialog) {
  QCoro::Task<QByteArray> render = renderTableQrCard("T1", "Scan to order", "https://a.b/c");
  const QByteArray card = kordal::tasks::runSync(render);
  bool dialogShown = false;
  setPrintDialogScript([&](QPrintDialog *d) {
    dialogShown = true;
    d->reject();
  });
  auto *page = new QWidget(window.get());
  QCoro::Task<> task = printQrCards(page, QList<QByteArray>(13, card), "table-qr-codes");
  EXPECT_FALSE(task.isReady()); // the sheet is drawn over several turns
  delete page;
  ASSERT_TRUE(waitUntil([&] { return task.isReady(); }));
  EXPECT_FALSE(dialogShown);
}

// A printer the print dialog can choose: a queue of a private cupsd (CTest starts it), while the
// job itself goes to the fake print system. Skipped without that cupsd.
class TableQrPrintSystemTest : public TableQrDialogTest {
protected:
  void SetUp() override {
    const QString dir = qEnvironmentVariable("KORDAL_TEST_CUPSD");
    printerName = qEnvironmentVariable("KORDAL_TEST_CUPS_QUEUE");
    if (dir.isEmpty() || printerName.isEmpty() || !QFile::exists(dir + "/ready"))
      GTEST_SKIP() << "no private cupsd (run through ctest with cupsd installed)";
    TableQrDialogTest::SetUp();
  }
  // Chooses the printer and the copies in the dialog, then prints.
  void chooseInDialog(int copies) {
    setPrintDialogScript([this, copies](QPrintDialog *d) {
      d->printer()->setPrinterName(printerName);
      d->printer()->setCopyCount(copies);
      d->done(QDialog::Accepted);
    });
  }
  QString printerName;
};

TEST_F(TableQrPrintSystemTest, PrintSendsOnePdfJobWithTheDialogsCopies) {
  testing::FakePrintQueue queue;
  chooseInDialog(2);
  QrDialog *dialog = openDialog(R"({"id": 3, "tableNumber": "T 1"})");
  ASSERT_NE(dialog, nullptr);
  QCoro::Task<> task = dialog->print();
  ASSERT_TRUE(waitUntil([&] { return task.isReady(); }));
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

TEST_F(TableQrPrintSystemTest, TheQueueGetsThePreparedBytesUnchanged) {
  QCoro::Task<QByteArray> render = renderTableQrCard("T1", "Scan to order", "https://a.b/c");
  const QByteArray pdf = qrCardsPdf({kordal::tasks::runSync(render)}, "table-T1-qr");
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

class TablesQrEntriesTest : public TablesTest {};

TEST_F(TablesQrEntriesTest, EntriesWaitForTheSubdomainThenOpenTheRightLink) {
  // Long enough that the tables are shown well before it on a busy machine.
  server.addFault("GET", "/api/tenant/context", fake::Fault::delay(3000, 1));
  openTables();
  tables->setBoardView(false);
  ASSERT_TRUE(waitUntil([this] { return find<QWidget>("table-qr-1") != nullptr; }));
  ASSERT_FALSE(tables->subdomainLoaded());
  EXPECT_FALSE(find<QWidget>("table-qr-1")->isEnabled());
  EXPECT_FALSE(find<QWidget>("tables-print-all-qr")->isEnabled());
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

TEST_F(TablesQrEntriesTest, WithoutTheServersAddressNothingIsPrintableUntilARetryReadsIt) {
  struct Case {
    const char *name;
    fake::Fault fault;
  };
  const Case cases[] = {
      {"the read fails", fake::Fault::answer(500, R"({"message":"Server busy"})", 1)},
      {"the answer holds no address", fake::Fault::answer(200, R"({"subdomain":" "})", 1)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.addFault("GET", "/api/tenant/context", c.fault);
    openTables();
    tables->setBoardView(false);
    ASSERT_TRUE(waitUntil([this] { return !tables->subdomainFailure().isNull(); }));
    settleEvents(2);
    EXPECT_FALSE(tables->subdomainLoaded());
    // No card is made with a guessed address (the tenant id).
    EXPECT_FALSE(find<QWidget>("table-qr-1")->isEnabled());
    EXPECT_FALSE(find<QWidget>("tables-print-all-qr")->isEnabled());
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

TEST_F(TablesQrEntriesTest, PrintAllIsDisabledWithoutVisibleTables) {
  server.withStore([](Json &store) { store["tables"] = Json::array(); });
  openTables();
  ASSERT_TRUE(waitUntil([this] { return tables->subdomainLoaded(); }));
  settleEvents(2); // nothing turns it on
  EXPECT_FALSE(find<QWidget>("tables-print-all-qr")->isEnabled());
}

TEST_F(TablesQrEntriesTest, PrintAllCancelledClearsThePrintingFlag) {
  QPointer<QPrintDialog> shown;
  setPrintDialogScript([&](QPrintDialog *d) { shown = d; });
  testing::FakePrintQueue queue;
  openTables();
  ASSERT_TRUE(waitUntil([this] { return tables->subdomainLoaded(); }));
  QCoro::Task<> task = tables->_printAllQrs();
  EXPECT_TRUE(tables->printing());
  ASSERT_TRUE(waitUntil([&] { return !shown.isNull(); }));
  EXPECT_EQ(shown->printer()->docName(), "table-qr-codes");
  shown->reject();
  ASSERT_TRUE(waitUntil([&] { return task.isReady(); }));
  EXPECT_FALSE(tables->printing());
  EXPECT_TRUE(queue.jobs().isEmpty());
  setPrintDialogScript({});
}

TEST_F(TablesQrEntriesTest, PrintAllRenderFailurePrintsNothingAndClearsThePrintingFlag) {
  bool dialogShown = false;
  setPrintDialogScript([&](QPrintDialog *d) {
    dialogShown = true;
    d->reject();
  });
  int renders = 0;
  setQrCardRenderHookForTests([&](const QString &) {
    if (++renders == 2) throw std::runtime_error("The card could not be drawn");
  });
  testing::FakePrintQueue queue;
  openTables();
  ASSERT_TRUE(waitUntil([this] { return tables->subdomainLoaded(); }));
  ASSERT_GE(tables->_visibleTables().size(), 3u);
  QCoro::Task<> task = tables->_printAllQrs();
  EXPECT_TRUE(tables->printing());
  ASSERT_TRUE(waitUntil([&] { return task.isReady(); }));
  setQrCardRenderHookForTests({});
  setPrintDialogScript({});
  EXPECT_EQ(renders, 2); // the cards after the failing one are not drawn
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
