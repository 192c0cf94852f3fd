// The report page's Print: the PDF of the shown content through the print dialog (scripted) to
// a stand-in print system, to a file, cancelled and failing; and through a real cupsd.
#include "core/clock.h"
#include "features/printing_ui/print_dialog.h"
#include "features/reports/report_print.h"
#include "features/reports/report_screen.h"
#include "features/reports/reports.h"
#include "printing/printing_fake_queue.h"
#include "state/state_test_fixture.h"
#include "support/event_wait.h"
#include "support/task_wait.h"
#include "ui/ui_messages.h"

#include <QFile>
#include <QLineEdit>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace kordal {
namespace {

// The PDF without its creation time, which is the only part that differs between two builds of
// the same content.
QByteArray pdfWithoutDate(QByteArray pdf) {
  static const QRegularExpression date(QStringLiteral("/CreationDate \\(D:[^)]*\\)"));
  QString text = QString::fromLatin1(pdf);
  text.remove(date);
  return text.toLatin1();
}

int pdfPageObjects(const QByteArray &pdf) {
  return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page ") +
             pdf.count("/Type /Page/"));
}

class ReportPrintScreenTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    if (HasFatalFailure()) return;
    Clock::setOverride([] { return QDateTime(QDate(2025, 3, 15), QTime(10, 0)); });
    signIn(fake::kAdminEmail);
    window = std::make_unique<QWidget>();
    window->resize(1280, 860);
    MessageArea *area = MessageArea::of(window.get());
    QObject::connect(area, &MessageArea::messageShown, area,
                     [this](const QString &text) { messages << text; });
  }
  void TearDown() override {
    setPrintDialogScript({});
    window.reset();
    settleEvents(3);
    Clock::setOverride({});
    StateTest::TearDown();
  }
  // The sales page of March 2025 showing data with a few rows.
  ReportScreen *openSales() {
    screen = new ReportScreen(*state, *findReport(QStringLiteral("sales")), window.get());
    screen->resize(window->size());
    window->show();
    screen->show();
    Json items = Json::array();
    for (int i = 1; i <= 40; ++i)
      items.push_back(
          Json{{"name", "Item " + std::to_string(i)}, {"quantity", i}, {"revenue", i * 100}});
    screen->showReportData(
        Json{{"totals", {{"orders", 40}, {"revenue", 82000}}}, {"topItems", items}});
    settleEvents(2);
    return screen;
  }
  QToolButton *printButton() const {
    return window->findChild<QToolButton *>(QStringLiteral("report-print"));
  }
  // Presses Print and waits until the page is no longer busy.
  void printAndWait() {
    ASSERT_TRUE(printButton()->isEnabled());
    printButton()->click();
    ASSERT_TRUE(waitUntil([this] { return !screen->busy(); }, 20000));
    settleEvents(2);
  }
  // The dialog picks the queue (or the file), the copies and a page size and accepts.
  static void choose(QPrintDialog *dialog, const QString &queue, int copies,
                     const QString &file = {}) {
    QPrinter *printer = dialog->printer();
    printer->setPageSize(QPageSize(QPageSize::Letter));
    printer->setPageOrientation(QPageLayout::Landscape);
    if (file.isEmpty()) {
      printer->setOutputFileName(QString());
      printer->setPrinterName(queue);
      // No print system knows the stand-in's queues: name it as the dialog's list would.
      if (printer->printerName() != queue)
        printer->printEngine()->setProperty(QPrintEngine::PPK_PrinterName, queue);
    } else {
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(file);
    }
    printer->setCopyCount(copies);
    dialog->done(QDialog::Accepted);
  }

  std::unique_ptr<QWidget> window;
  QPointer<ReportScreen> screen;
  QStringList messages;
};

TEST_F(ReportPrintScreenTest, PrintSendsTheA4BytesToTheChosenQueueWithItsCopies) {
  testing::FakePrintQueue queue;
  QString docName;
  bool busyWhileOpen = false;
  bool buttonWhileOpen = true;
  setPrintDialogScript([&](QPrintDialog *d) {
    docName = d->printer()->docName();
    busyWhileOpen = screen->busy();
    buttonWhileOpen = printButton()->isEnabled();
    choose(d, QStringLiteral("office-laser"), 2);
  });
  openSales();
  printAndWait();
  EXPECT_EQ(docName, "sales_2025-03-01");
  EXPECT_TRUE(busyWhileOpen);
  EXPECT_FALSE(buttonWhileOpen);
  const auto jobs = queue.finishedJobs();
  ASSERT_EQ(jobs.size(), 1) << messages.join(" | ").toStdString();
  EXPECT_EQ(jobs[0].queue, "office-laser");
  EXPECT_EQ(jobs[0].title, "sales_2025-03-01");
  EXPECT_EQ(jobs[0].format, PrintQueueCalls::Format::pdf);
  EXPECT_EQ(jobs[0].copies, 2);
  // The document is the page's A4 PDF, whatever page the dialog chose.
  const QByteArray &pdf = jobs[0].bytes;
  ASSERT_TRUE(pdf.startsWith("%PDF-"));
  EXPECT_TRUE(pdf.contains("/MediaBox [0 0 595.000000 842.000000]"));
  EXPECT_FALSE(pdf.contains("/MediaBox [0 0 612"));
  EXPECT_FALSE(pdf.contains("/DCTDecode"));
  // Completes without a message, Print is back.
  EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
  EXPECT_TRUE(printButton()->isEnabled());

  // Print to file writes the same document once.
  QTemporaryDir folder;
  const QString file = folder.filePath("sales.pdf");
  setPrintDialogScript([&](QPrintDialog *d) { choose(d, {}, 3, file); });
  printAndWait();
  QFile written(file);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray saved = written.readAll();
  EXPECT_EQ(pdfWithoutDate(saved), pdfWithoutDate(pdf));
  EXPECT_EQ(pdfPageObjects(saved), pdfPageObjects(pdf));
  EXPECT_EQ(queue.finishedJobs().size(), 1);
  EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

TEST_F(ReportPrintScreenTest, CancelSendsAndShowsNothing) {
  testing::FakePrintQueue queue;
  setPrintDialogScript([](QPrintDialog *d) { d->reject(); });
  openSales();
  printAndWait();
  EXPECT_TRUE(queue.jobs().isEmpty());
  EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
  EXPECT_TRUE(printButton()->isEnabled());
}

TEST_F(ReportPrintScreenTest, AFailingQueueShowsItsTextAndClearsBusy) {
  testing::FakePrintQueue queue;
  queue.failAt(testing::FakePrintQueue::Step::createJob, 1234);
  setPrintDialogScript([](QPrintDialog *d) { choose(d, QStringLiteral("office-laser"), 1); });
  openSales();
  printAndWait();
  EXPECT_TRUE(queue.finishedJobs().isEmpty());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("1234")) << messages[0].toStdString();
  EXPECT_FALSE(screen->busy());
  EXPECT_TRUE(printButton()->isEnabled());
}

TEST_F(ReportPrintScreenTest, PrintFollowsExportAndTheFilter) {
  openSales();
  EXPECT_TRUE(printButton()->isEnabled());
  EXPECT_EQ(printButton()->toolTip(), "Print");
  auto *filter = window->findChild<QLineEdit *>(QStringLiteral("report-filter"));
  filter->setText("no such row");
  EXPECT_TRUE(waitUntil([&] { return !printButton()->isEnabled(); }));
  // With a filter the header says so and only matching rows are printed.
  filter->setText("Item 4");
  ASSERT_TRUE(waitUntil([&] { return printButton()->isEnabled(); }));
  const QStringList lines =
      reportPrintLines(*state, reportTitle(*state, screen->report()), screen->dates(), "Item 4");
  EXPECT_EQ(lines[3], "Filter: Item 4");
  testing::FakePrintQueue queue;
  setPrintDialogScript([](QPrintDialog *d) { choose(d, QStringLiteral("office-laser"), 1); });
  printAndWait();
  ASSERT_EQ(queue.finishedJobs().size(), 1);
  // One page: the filtered rows are few.
  EXPECT_EQ(pdfPageObjects(queue.finishedJobs()[0].bytes), 1);
}

// ---- a real cupsd (tests/printing/printing_cupsd.sh, started by CTest)

class ReportPrintRealCups : public ReportPrintScreenTest {
protected:
  void SetUp() override {
    _dir = QString::fromLocal8Bit(qgetenv("KORDAL_TEST_CUPSD"));
    _queue = QString::fromLocal8Bit(qgetenv("KORDAL_TEST_CUPS_QUEUE"));
    if (_dir.isEmpty() || _queue.isEmpty() || !QFile::exists(_dir + QStringLiteral("/ready")))
      GTEST_SKIP() << "no private cupsd (run through ctest with cupsd installed)";
    QFile::remove(device());
    ReportPrintScreenTest::SetUp();
  }
  QString device() const { return _dir + QStringLiteral("/out"); }
  QByteArray deviceBytes() const {
    QFile file(device());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QString _dir;
  QString _queue;
};

TEST_F(ReportPrintRealCups, TheDeviceReceivesExactlyTheReportPdf) {
  openSales();
  const QStringList lines =
      reportPrintLines(*state, reportTitle(*state, screen->report()), screen->dates(), {});
  const QByteArray pdf = testing::runSync(buildReportPdf(screen->content(), lines, "Summary"));
  ASSERT_TRUE(pdf.startsWith("%PDF-"));
  const QString queue = _queue;
  setPrintDialogScript([queue](QPrintDialog *d) { choose(d, queue, 1); });
  testing::runSync(printPdfDocument(window.get(), pdf, "sales_2025-03-01"));
  EXPECT_TRUE(waitUntil([&] { return deviceBytes() == pdf; }, 20000))
      << "device has " << deviceBytes().size() << " of " << pdf.size() << " bytes";

  // The page's own Print reaches the device with the same document.
  QFile::remove(device());
  printAndWait();
  EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
  EXPECT_TRUE(
      waitUntil([&] { return pdfWithoutDate(deviceBytes()) == pdfWithoutDate(pdf); }, 20000))
      << "device has " << deviceBytes().size() << " bytes";
}

} // namespace
} // namespace kordal
