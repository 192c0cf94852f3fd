// Finished pages through the rendered path (what a Windows driver gets): a report, a
// requisition slip and a QR card sheet painted onto a QPrinter, into a PDF file and onto the
// private cupsd's queue, and the printed pages compared with their source as pictures.

#include "features/inventory/requisition_print.h"
#include "features/printing/printing_driver_document.h"
#include "features/printing/printing_transport.h"
#include "features/printing_ui/print_dialog.h"
#include "features/printing_ui/print_rendered.h"
#include "features/reports/report_print.h"
#include "features/tables/table_qr.h"
#include "features/tables/table_qr_sheet.h"

#include "support/event_wait.h"
#include "support/pdf_pages.h"
#include "support/task_wait.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

namespace kordal {
namespace {

using testing::runSync;

// ---- the documents, made by their own features' code

QByteArray reportPdf() {
  ReportContent content;
  content.stats = {{"Billed", "৳12,400"}, {"Collected", "৳9,000"}};
  ReportSheet sheet;
  sheet.title = "Items";
  const auto column = [](const char *label, std::string key, bool numeric) {
    return ReportColumn{QString::fromUtf8(label),
                        [key](const Json &row) { return jsonText(jsonAt(row, key)); }, numeric};
  };
  sheet.columns = {column("Item", "name", false), column("Qty", "qty", true),
                   column("Total", "total", true)};
  for (int i = 0; i < 70; ++i)
    sheet.rows.push_back(
        Json{{"name", i % 9 == 4 ? "ডাল ভাত" : "Chicken biryani"}, {"qty", i}, {"total", i * 120}});
  content.sheets.push_back(sheet);
  const QStringList header{"Shapla Kitchen", "Sales", "1 Mar 2025 – 31 Mar 2025",
                           "Generated on 15 Mar 2025, 10:00"};
  return runSync(buildReportPdf(content, header, "Summary"));
}

QList<ReceiptRow> requisitionRows() {
  Lookup rice;
  rice.id = 3;
  rice.name = QStringLiteral("Basmati rice");
  rice.unit = QStringLiteral("kg");
  RequisitionItem line;
  line.id = 11;
  line.requisitionId = 7;
  line.inventoryItemId = 3;
  line.quantity = 2.5;
  line.notes = QStringLiteral("before Friday");
  Requisition requisition;
  requisition.id = 7;
  requisition.requisitionNumber = QStringLiteral("REQ-0007");
  requisition.requisitionDate = QStringLiteral("2026-03-05");
  requisition.status = QStringLiteral("approved");
  return buildRequisitionRows(
      QStringLiteral("House 12, Dhanmondi"), false, {{3, rice}}, {line},
      QStringLiteral("Dhanmondi"), QDateTime(QDate(2026, 3, 5), QTime(9, 30)),
      QStringLiteral("Rina Akter"), requisition, QStringLiteral("Shapla Kitchen"));
}

DriverDocument requisitionSlip() { return buildSlipPdf(requisitionRows(), PrinterSettings{}); }

// The same rows as the driver documents' picture (receipts, kitchen tickets).
QByteArray driverPicturePdf() {
  return runSync(buildDriverDocument(requisitionRows(), PrinterSettings{}, std::nullopt, {},
                                     std::nullopt, {}, true))
      .first;
}

QByteArray qrSheetPdf() {
  const QrCardText card{"T1", "Scan to order", "https://shapla-kitchen.example/menu?table=1"};
  // Thirteen cards: a full sheet of twelve and a second one.
  return qrCardsPdf(QList<QrCardText>(13, card), QStringLiteral("table-qr-codes"));
}

struct Sample {
  const char *name;
  QByteArray pdf;
  DriverPageFormat page; // zero for the A4 documents
};

const QList<Sample> &samples() {
  static const QList<Sample> all = [] {
    const DriverDocument slip = requisitionSlip();
    return QList<Sample>{{"report", reportPdf(), {}},
                         {"requisition slip", slip.first, slip.second},
                         {"QR card sheet", qrSheetPdf(), {}}};
  }();
  return all;
}

// ---- pages as pictures

using testing::differingShare;
using testing::inkShare;
using testing::PdfPages;

// Pages printed from pictures are compared at a quarter of their size.
constexpr int kShrink = 4;
constexpr int kPictureWidth = 600;
constexpr double kTolerance = 0.001;

// The printed pages are copies × the source's, each of its source page's size and picture.
void expectSamePages(const QByteArray &source, const QByteArray &printed, int copies = 1) {
  PdfPages from(source);
  PdfPages to(printed);
  ASSERT_GT(from.count(), 0);
  ASSERT_EQ(to.count(), from.count() * copies) << "printed " << printed.size() << " bytes";
  for (int page = 0; page < to.count(); ++page) {
    const int original = page % from.count();
    SCOPED_TRACE(::testing::Message() << "printed page " << page + 1);
    EXPECT_NEAR(to.size(page).width(), from.size(original).width(), 0.5);
    EXPECT_NEAR(to.size(page).height(), from.size(original).height(), 0.5);
    const QImage want = from.pictureAtWidth(original, kPictureWidth);
    const QImage got = to.pictureAtWidth(page, kPictureWidth);
    EXPECT_GT(inkShare(want), 0.001);
    EXPECT_LT(differingShare(want, got, kShrink), kTolerance);
  }
}

QByteArray readFile(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The comparison itself: a page moved by 1 % of its width or drawn 2 % smaller is no match.
TEST(RenderedPdf, TheComparisonSeesAShiftedOrScaledPage) {
  PdfPages source(samples()[0].pdf);
  const QImage page = source.pictureAtWidth(0, kPictureWidth);
  const auto redrawn = [&](const QTransform &transform) {
    QImage out(page.size(), QImage::Format_Grayscale8);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.setTransform(transform);
    painter.drawImage(QPoint(0, 0), page);
    painter.end();
    return out;
  };
  EXPECT_LT(differingShare(page, redrawn(QTransform()), kShrink), kTolerance);
  EXPECT_GT(
      differingShare(page, redrawn(QTransform::fromTranslate(kPictureWidth / 100.0, 0)), kShrink),
      kTolerance);
  EXPECT_GT(differingShare(page, redrawn(QTransform::fromScale(0.98, 0.98)), kShrink), kTolerance);
}

TEST(RenderedPdf, PagesPaintedIntoAFileMatchTheirSource) {
  for (const Sample &sample : samples()) {
    SCOPED_TRACE(sample.name);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    {
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(path);
      printer.setResolution(300);
      const std::optional<QString> error = paintPdfOnPrinter(printer, sample.pdf, 1);
      ASSERT_FALSE(error.has_value()) << error->toStdString();
    }
    expectSamePages(sample.pdf, readFile(path));
  }
}

TEST(RenderedPdf, CopiesRepeatTheWholeDocumentInOrder) {
  const Sample &sheet = samples()[2];
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("printed.pdf"));
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setResolution(300);
    ASSERT_FALSE(paintPdfOnPrinter(printer, sheet.pdf, 2).has_value());
  }
  expectSamePages(sheet.pdf, readFile(path), 2);
}

TEST(RenderedPdf, WhatCannotBePrintedSaysWhy) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  QTemporaryDir dir;
  printer.setOutputFileName(dir.filePath(QStringLiteral("never.pdf")));
  EXPECT_EQ(paintPdfOnPrinter(printer, "not a PDF", 1),
            QStringLiteral("The PDF could not be read"));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("never.pdf"))));
  EXPECT_EQ(printPdfRendered(QStringLiteral("no-such-queue"), samples()[1].pdf, "Slip", 1),
            QStringLiteral("Opening printer \"no-such-queue\" failed"));
  EXPECT_EQ(printPdfRendered(QStringLiteral(" "), samples()[1].pdf, "Slip", 1),
            QStringLiteral("No printer chosen"));
}

// What the transport hands the rendered path, recorded.
struct RenderedCall {
  QString queue;
  QByteArray pdf;
  QString jobName;
  int copies = 0;
};

class RenderedTransport : public ::testing::Test {
protected:
  void SetUp() override { setRenderAllPdfJobs(true); }
  void TearDown() override {
    setRenderAllPdfJobs(false);
    setRenderedPdfPrinter({});
  }
  void record(std::optional<QString> answer) {
    setRenderedPdfPrinter([this, answer](const QString &queue, const QByteArray &pdf,
                                         const QString &jobName, int copies) {
      std::lock_guard lock(_mutex);
      _calls.push_back({queue, pdf, jobName, copies});
      return answer;
    });
  }
  QList<RenderedCall> calls() {
    std::lock_guard lock(_mutex);
    return _calls;
  }
  std::mutex _mutex;
  QList<RenderedCall> _calls;
};

TEST_F(RenderedTransport, AQueueThatTakesNoPdfGoesThroughTheInstalledPath) {
  const QByteArray pdf = samples()[1].pdf;
  // Nothing installed: the queue cannot print it.
  EXPECT_FALSE(queuesPrintPdf());
  EXPECT_EQ(runSync(printPdfToQueue(QStringLiteral("Kitchen"), pdf, "Kitchen 12")),
            PrintResult::unsupported);
  EXPECT_EQ(runSync(sendPdfToPrinter(QStringLiteral("Kitchen"), pdf, "Kitchen 12")),
            QStringLiteral("Printing a PDF is not supported on this PC yet"));

  record(std::nullopt);
  EXPECT_TRUE(queuesPrintPdf());
  EXPECT_EQ(runSync(printPdfToQueue(QStringLiteral("Kitchen"), pdf, "Kitchen 12")),
            PrintResult::done);
  EXPECT_FALSE(runSync(sendPdfToPrinter(QStringLiteral("Bar"), pdf, "Labels", 3)).has_value());
  ASSERT_EQ(calls().size(), 2);
  EXPECT_EQ(calls()[0].queue, "Kitchen");
  EXPECT_EQ(calls()[0].pdf, pdf);
  EXPECT_EQ(calls()[0].jobName, "Kitchen 12");
  EXPECT_EQ(calls()[0].copies, 1);
  EXPECT_EQ(calls()[1].queue, "Bar");
  EXPECT_EQ(calls()[1].copies, 3);

  // A blank queue never reaches it.
  EXPECT_EQ(runSync(printPdfToQueue(QStringLiteral("  "), pdf, "Kitchen 12")),
            PrintResult::noPrinter);
  EXPECT_EQ(calls().size(), 2);
}

TEST_F(RenderedTransport, ARefusedRenderedJobFailsWithItsText) {
  record(QStringLiteral("The printer could not start the job"));
  EXPECT_EQ(runSync(printPdfToQueue(QStringLiteral("Kitchen"), samples()[1].pdf, "Kitchen 12")),
            PrintResult::failed);
  EXPECT_EQ(runSync(sendPdfToPrinter(QStringLiteral("Kitchen"), samples()[1].pdf, "Kitchen 12")),
            QStringLiteral("The printer could not start the job"));
}

TEST_F(RenderedTransport, AQueueThatTakesPdfKeepsTheDirectPath) {
  setRenderAllPdfJobs(false);
  record(std::nullopt);
  // Behind CUPS the job goes to the queue as is (here refused: there is no such queue).
  EXPECT_EQ(runSync(printPdfToQueue(QStringLiteral("no-such-queue"), samples()[1].pdf, "Slip")),
            PrintResult::failed);
  EXPECT_TRUE(calls().isEmpty());
}

// ---- the private cupsd (tests/printing/printing_cupsd.sh, started by CTest)

class RenderedRealCups : public ::testing::Test {
protected:
  void SetUp() override {
    _dir = QString::fromLocal8Bit(qgetenv("KORDAL_TEST_CUPSD"));
    _queue = QString::fromLocal8Bit(qgetenv("KORDAL_TEST_CUPS_QUEUE"));
    if (_dir.isEmpty() || _queue.isEmpty() || !QFile::exists(_dir + QStringLiteral("/ready")))
      GTEST_SKIP() << "no private cupsd (run through ctest with cupsd installed)";
    QFile::remove(device());
    setRenderAllPdfJobs(true);
    installRenderedPdfPrinting();
  }
  void TearDown() override {
    setPrintDialogScript({});
    setRenderAllPdfJobs(false);
    setRenderedPdfPrinter({});
  }
  QString device() const { return _dir + QStringLiteral("/out"); }
  // The queue passes the job's PDF on unchanged; cupsd writes it once the job ran.
  QByteArray printedPdf() {
    QByteArray bytes;
    waitUntil(
        [&] {
          bytes = readFile(device());
          return bytes.startsWith("%PDF") && bytes.trimmed().endsWith("%%EOF");
        },
        60000);
    return bytes;
  }
  // The dialog picks the test queue at a resolution the test can compare quickly.
  void chooseQueue(int copies = 1) {
    setPrintDialogScript([this, copies](QPrintDialog *dialog) {
      dialog->printer()->setPrinterName(_queue);
      dialog->printer()->setResolution(300);
      dialog->printer()->setCopyCount(copies);
      dialog->done(QDialog::Accepted);
    });
  }
  QString _dir;
  QString _queue;
};

TEST_F(RenderedRealCups, TheDialogsDocumentsPrintAsTheirSource) {
  QWidget window;
  for (const Sample &sample : samples()) {
    SCOPED_TRACE(sample.name);
    QFile::remove(device());
    chooseQueue();
    // The report's and the QR sheet's print call, and the requisition slip's on its own page.
    QCoro::Task<> job = sample.page.width > 0 ? printPdfOnPage(&window, sample.pdf,
                                                               "Requisition #REQ-0007", sample.page)
                                              : printPdfDocument(&window, sample.pdf, sample.name);
    ASSERT_TRUE(waitUntil([&] { return job.isReady(); }, 60000));
    runSync(std::move(job));
    const QByteArray printed = printedPdf();
    // Painted pages, not the document's own bytes passed on.
    EXPECT_NE(printed, sample.pdf);
    expectSamePages(sample.pdf, printed);
  }
}

TEST_F(RenderedRealCups, ADriverJobWithoutADialogPrintsAsItsSource) {
  // Labels, kitchen tickets and driver receipts go this way, at the queue's own resolution.
  const QByteArray slip = driverPicturePdf();
  ASSERT_EQ(runSync(printPdfToQueue(_queue, slip, QStringLiteral("Kitchen 12"))),
            PrintResult::done);
  const QByteArray printed = printedPdf();
  EXPECT_NE(printed, slip);
  expectSamePages(slip, printed);
}

} // namespace
} // namespace kordal
