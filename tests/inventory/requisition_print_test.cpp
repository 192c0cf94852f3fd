// The requisition slip: its rows by the rows' text keys and sizes, the dates, and the print
// through the scripted system dialog to a stand-in print system, a file, a cancel, a failing
// queue and a real cupsd.
#include "features/inventory/requisition_print.h"
#include "features/printing/printing_driver_document.h"
#include "features/printing_ui/print_dialog.h"
#include "printing/printing_fake_queue.h"
#include "state/state_test_fixture.h"
#include "support/event_wait.h"
#include "support/pdf_pages.h"
#include "support/task_wait.h"

#include <QFile>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace kordal {
namespace {

using SlipRows = std::vector<std::pair<QString, std::optional<double>>>;

// Reduces each row to its text key and scale so that a whole slip compares as one plain vector.
// Other row fields, such as the table's border flag, are dropped and must be checked on the rows
// themselves.
SlipRows slipKeys(const QList<ReceiptRow> &rows) {
  SlipRows out;
  for (const ReceiptRow &row : rows) out.emplace_back(row.textKey(), row.scale);
  return out;
}

// Sets only the id, name and unit. Every other lookup field keeps its default, so the slip can use
// nothing but these three.
Lookup slipItem(qint64 id, const QString &name, const QString &unit) {
  Lookup item;
  item.id = id;
  item.name = name;
  item.unit = unit;
  return item;
}

// Every line is tied to requisition 7, the same id that slipRequisition gives, so lines and
// requisition always agree.
RequisitionItem slipLine(qint64 id, qint64 itemId, double quantity,
                         std::optional<QString> notes = std::nullopt) {
  RequisitionItem out;
  out.id = id;
  out.requisitionId = 7;
  out.inventoryItemId = itemId;
  out.quantity = quantity;
  out.notes = std::move(notes);
  return out;
}

// Fixes the id at 7, the branch at 1 and the number at REQ-0007. The tests expect that number both
// in the slip's first field and in the print job's title.
Requisition slipRequisition(const QString &date, const QString &status,
                            std::optional<QString> notes = std::nullopt) {
  Requisition out;
  out.id = 7;
  out.branchId = 1;
  out.requisitionNumber = QStringLiteral("REQ-0007");
  out.requisitionDate = date;
  out.status = status;
  out.notes = std::move(notes);
  return out;
}

// A fixed print time, so the slip's footer can be matched exactly as "Dec 14, 2026, 01:26 AM", a
// 12-hour clock with a leading zero.
const QDateTime kSlipPrinted(QDate(2026, 12, 14), QTime(1, 26));

// The three signature blocks, the first with the given name.
SlipRows slipSignatures(const QString &requestedBy, const QString &approvedBy,
                        const QString &receivedBy, const QString &name) {
  // Opens with one 8-point gap. Each of the three labels then adds a 34 gap, a rule, a 2 gap and a
  // centred label at 0.85. A non-empty name adds a small row under the first label only, so the
  // result holds 13 rows, or 14 with a name.
  SlipRows out{{"gap|||", 8}};
  const QString labels[] = {requestedBy, approvedBy, receivedBy};
  for (int i = 0; i < 3; ++i) {
    out.insert(
        out.end(),
        {{"gap|||", 34}, {"rule|||", 1}, {"gap|||", 2}, {"center|" + labels[i] + "||", 0.85}});
    if (i == 0 && !name.isEmpty()) out.push_back({"small|" + name + "||", 0.8});
  }
  return out;
}

// Concatenates the parts in the order given, so the expected slip reads top to bottom.
SlipRows slipJoined(std::initializer_list<SlipRows> parts) {
  SlipRows out;
  for (const SlipRows &part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// The inputs are padded to show trimming. Item 99 is missing from the lookup and shows as "#99"
// with its notes on a second line and "-" for unit. Item 4 has a blank name and unit and shows
// "#4" and "-". Quantities print as 2 and 2.5, and the status "approved" shows as "Approved".
TEST(RequisitionRows, FullSlipInEnglish) {
  const QHash<qint64, Lookup> items{{3, slipItem(3, "  Basmati rice ", " kg ")},
                                    {4, slipItem(4, "   ", "")}};
  const QList<RequisitionItem> lines{slipLine(11, 3, 2), slipLine(12, 99, 2.5, " before Friday "),
                                     slipLine(13, 4, 1)};
  const auto rows = buildRequisitionRows(QStringLiteral(" House 12, Dhanmondi "), false, items,
                                         lines, QStringLiteral("Dhanmondi"), kSlipPrinted,
                                         QStringLiteral(" Rina Akter "),
                                         slipRequisition("2026-03-05", "approved", "  Keep dry \n"),
                                         QStringLiteral(" Shapla Kitchen "));
  const SlipRows expected = slipJoined({
      {{"title|Shapla Kitchen||", 1.65},
       {"gap|||", 2},
       {"small|House 12, Dhanmondi||", 0.8},
       {"gap|||", 8},
       {"divider|||", std::nullopt},
       {"gap|||", 8},
       {"title|REQUISITION||", 1.3},
       {"gap|||", 6},
       {"field|Requisition #||REQ-0007", 0.94},
       {"field|Date||Mar 5, 2026", 0.94},
       {"field|Status||Approved", 0.94},
       {"field|Outlet||Dhanmondi", 0.94},
       {"field|Requested by||Rina Akter", 0.94},
       {"gap|||", 8},
       {"divider|||", std::nullopt},
       {"gap|||", 8},
       {"table|#/Item/Unit/Qty;1/Basmati rice/kg/2;2/#99\nbefore Friday/-/2.5;3/#4/-/1",
        std::nullopt},
       {"gap|||", 10},
       {"field|Notes:||", 0.94},
       {"gap|||", 2},
       {"text|Keep dry||", 0.94}},
      slipSignatures("Requested by", "Approved by", "Received by", "Rina Akter"),
      {{"gap|||", 14}, {"small|Printed: Dec 14, 2026, 01:26 AM||", 0.8}},
  });
  EXPECT_EQ(slipKeys(rows), expected);
  // The border flag is one of the fields slipKeys drops, so the table row is found and its flag
  // checked here.
  const auto table = std::find_if(rows.begin(), rows.end(), [](const ReceiptRow &r) {
    return r.kind == ReceiptRowKind::table;
  });
  ASSERT_NE(table, rows.end());
  EXPECT_TRUE(table->bordered);
}

// In Bengali the labels change but the dates keep English month names. Blank name, address and
// outlet give no header rows, so the slip starts at the title. A blank requester and an empty date
// show "-", blank notes give no notes block, and no lines give a text row instead of a table.
TEST(RequisitionRows, BareSlipInBengaliKeepsEnglishDates) {
  // No name, no address, no outlet, no requester, no lines, no notes.
  const auto rows = buildRequisitionRows(std::nullopt, true, {}, {}, std::nullopt, kSlipPrinted,
                                         QStringLiteral("  "), slipRequisition("", "pending", "  "),
                                         QStringLiteral("  "));
  const SlipRows expected = slipJoined({
      {{"title|রিকুইজিশন||", 1.3},
       {"gap|||", 6},
       {"field|রিকুইজিশন #||REQ-0007", 0.94},
       {"field|তারিখ||-", 0.94},
       {"field|স্ট্যাটাস||পেন্ডিং", 0.94},
       {"field|রিকোয়েস্ট করেছেন||-", 0.94},
       {"gap|||", 8},
       {"divider|||", std::nullopt},
       {"gap|||", 8},
       {"text|কোনো লাইন আইটেম নেই।||", 0.94}},
      slipSignatures("রিকোয়েস্ট করেছেন", "অনুমোদন করেছেন", "গ্রহণ করেছেন", {}),
      {{"gap|||", 14}, {"small|প্রিন্টের সময়: Dec 14, 2026, 01:26 AM||", 0.8}},
  });
  EXPECT_EQ(slipKeys(rows), expected);

  // A Bengali table header; an outlet of blanks gives no row; an address alone is a header.
  const auto withLines = buildRequisitionRows(
      QStringLiteral("Gulshan 2"), true, {}, {slipLine(1, 5, 3)}, QStringLiteral("  "),
      kSlipPrinted, QStringLiteral("-"), slipRequisition("2026-03-05", "converted"), {});
  const SlipRows keys = slipKeys(withLines);
  // An address alone still opens a header: small row, gap, divider. The title follows at index 4.
  // With no outlet row, the requester sits at index 9, right after the status, and the table at
  // index 13.
  EXPECT_EQ(keys[0], (SlipRows::value_type{"small|Gulshan 2||", 0.8}));
  EXPECT_EQ(keys[1].first, "gap|||");
  EXPECT_EQ(keys[2].first, "divider|||");
  EXPECT_EQ(keys[6].first, "field|রিকুইজিশন #||REQ-0007");
  EXPECT_EQ(keys[7].first, "field|তারিখ||Mar 5, 2026");
  // A requester given as "-" is shown as it is.
  EXPECT_EQ(keys[9].first, "field|রিকোয়েস্ট করেছেন||-");
  EXPECT_EQ(keys[13].first, "table|#/আইটেম/একক/পরিমাণ;1/#5/-/3");
  // The blank outlet must not become a field with blank text.
  for (const auto &[key, scale] : keys) EXPECT_NE(key, "field|আউটলেট||  ");
}

TEST(RequisitionRows, PrintDateAndLineText) {
  // Dates are trimmed, and a timestamp keeps only its date part. An impossible date like Feb 30
  // and free text come back unchanged, and an empty string becomes "-".
  const std::pair<QString, QString> dates[] = {
      {"2026-03-05", "Mar 5, 2026"},
      {" 2026-12-14 ", "Dec 14, 2026"},
      {"2026-03-05T10:00:00Z", "Mar 5, 2026"}, // the stored form's own date
      {"2026-02-30", "2026-02-30"},            // not a date: unchanged
      {"", "-"},
      {"next week", "next week"},
  };
  for (const auto &[text, shown] : dates)
    EXPECT_EQ(requisitionPrintDate(text), shown) << text.toStdString();

  // The line text is the trimmed item name, with trimmed notes on a second line. Blank notes are
  // dropped. A missing item or an empty name falls back to "#" and the line's inventory item id.
  EXPECT_EQ(requisitionLineText(slipLine(1, 3, 1), slipItem(3, " Onion ", "kg")), "Onion");
  EXPECT_EQ(requisitionLineText(slipLine(1, 3, 1, " red "), slipItem(3, "Onion", "kg")),
            "Onion\nred");
  EXPECT_EQ(requisitionLineText(slipLine(1, 3, 1, "  "), std::nullopt), "#3");
  EXPECT_EQ(requisitionLineText(slipLine(1, 3, 1), slipItem(3, "", "kg")), "#3");
}

// ---- the slip's PDF

QList<ReceiptRow> fullSlipRows(bool bn) {
  // One English and one Bengali item name, so that fonts for both scripts must be embedded
  // whatever the slip's language.
  const QHash<qint64, Lookup> items{{3, slipItem(3, "Basmati rice", "kg")},
                                    {4, slipItem(4, "মসুর ডাল", "kg")}};
  return buildRequisitionRows(
      QStringLiteral("House 12, Dhanmondi"), bn, items,
      {slipLine(11, 3, 2), slipLine(12, 4, 1.5, "before Friday")}, QStringLiteral("Dhanmondi"),
      kSlipPrinted, QStringLiteral("Rina Akter"),
      slipRequisition("2026-03-05", "approved", "Keep dry"), QStringLiteral("Shapla Kitchen"));
}

// The slip's PDF holds its texts as text in embedded fonts, in English and in Bengali.
TEST(RequisitionSlipPdf, TheTextsAreTextInEmbeddedFonts) {
  struct Case {
    bool bn;
    std::vector<const char *> texts;
  };
  // The Bengali case checks only texts that do not depend on the language: the names and the
  // English print date.
  const Case cases[] = {
      {false,
       {"Shapla Kitchen", "House 12, Dhanmondi", "REQUISITION", "Requisition #", "Mar 5, 2026",
        "Approved", "Basmati rice", "মসুর ডাল", "before Friday", "Keep dry", "Approved by",
        "Received by", "Printed: Dec 14, 2026"}},
      {true, {"Shapla Kitchen", "Basmati rice", "মসুর ডাল", "Dec 14, 2026"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.bn ? "Bengali" : "English");
    const DriverDocument slip = buildSlipPdf(fullSlipRows(c.bn), PrinterSettings{});
    ASSERT_TRUE(slip.first.startsWith("%PDF-"));
    // No image object means the texts were not painted as a picture. The FontFile entry shows that
    // a font is embedded.
    EXPECT_FALSE(slip.first.contains("/Subtype /Image"));
    EXPECT_TRUE(slip.first.contains("/FontFile"));
    testing::PdfPages pages(slip.first);
    ASSERT_EQ(pages.count(), 1);
    const QString text = pages.text(0);
    for (const char *expected : c.texts)
      EXPECT_TRUE(text.contains(QString::fromUtf8(expected)))
          << expected << " in " << text.toStdString();
  }
}

// Drawn as text, the slip is the page its picture made: the same size and the same ink.
TEST(RequisitionSlipPdf, ThePageLooksAsThePictureOfTheSlip) {
  // Compares the text PDF with a picture PDF made by buildDriverDocument from the same rows, in
  // each language.
  for (const bool bn : {false, true}) {
    SCOPED_TRACE(bn ? "Bengali" : "English");
    const QList<ReceiptRow> rows = fullSlipRows(bn);
    const DriverDocument text = buildSlipPdf(rows, PrinterSettings{});
    const DriverDocument picture =
        testing::runSync(buildDriverDocument(rows, PrinterSettings{}, 1, {}, {}, {}, true));
    // The reference must hold no embedded font, or the comparison would measure text against text.
    ASSERT_FALSE(picture.first.contains("/FontFile")) << "the reference is a picture";
    // The second member must match between the two documents; the test's heading treats it as the
    // page size.
    EXPECT_EQ(text.second, picture.second);
    testing::PdfPages drawn(text.first);
    testing::PdfPages painted(picture.first);
    ASSERT_EQ(drawn.count(), 1);
    ASSERT_EQ(painted.count(), 1);
    const QImage got = drawn.picture(0, 4);
    const QImage want = painted.picture(0, 4);
    // More than 2% ink in the reference keeps two near-blank pages from passing the difference
    // check trivially.
    EXPECT_GT(testing::inkShare(want), 0.02);
    const double difference = testing::differingShare(got, want);
    // Fewer than 3% of the pixels may differ between the drawn page and the reference.
    EXPECT_LT(difference, 0.03);
    // Two points lower, the same picture no longer matches.
    EXPECT_GT(testing::differingShare(got, testing::shiftedPicture(want, 0, 8)), 3 * difference);
  }
}

// ---- printing through the dialog

class RequisitionPrintTest : public StateTest {
protected:
  // Returns early after a fatal failure so that sign-in never runs on a broken fixture. The shown
  // window is the parent passed to printing.
  void SetUp() override {
    StateTest::SetUp();
    if (HasFatalFailure()) return;
    signIn(fake::kAdminEmail);
    window = std::make_unique<QWidget>();
    window->resize(800, 600);
    window->show();
  }
  // Clears the dialog script first so that no later dialog runs a lambda holding this test's dead
  // locals. Then it drops the window and lets pending events run before the base teardown.
  void TearDown() override {
    setPrintDialogScript({});
    window.reset();
    settleEvents(3);
    StateTest::TearDown();
  }
  // The dialog picks the queue (or the file) and the copies and accepts.
  static void choose(QPrintDialog *dialog, const QString &queue, int copies,
                     const QString &file = {}) {
    // For a queue, clears any output file and sets the printer name. When the printer does not
    // keep that name, it is set on the print engine directly. For a file, output becomes a PDF at
    // that path.
    QPrinter *printer = dialog->printer();
    if (file.isEmpty()) {
      printer->setOutputFileName(QString());
      printer->setPrinterName(queue);
      if (printer->printerName() != queue)
        printer->printEngine()->setProperty(QPrintEngine::PPK_PrinterName, queue);
    } else {
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(file);
    }
    // Copies are set after the destination so that they apply in both branches.
    printer->setCopyCount(copies);
    dialog->done(QDialog::Accepted);
  }
  // One line of item 3 with quantity 2, requested by "Rahim Uddin". The call waits until the whole
  // print has finished or thrown.
  void print() {
    const QHash<qint64, Lookup> items{{3, slipItem(3, "Basmati rice", "kg")}};
    testing::runSync(printRequisition(*state, window.get(), items, {slipLine(11, 3, 2)},
                                      QStringLiteral("Rahim Uddin"),
                                      slipRequisition("2026-03-05", "approved")));
  }
  std::unique_ptr<QWidget> window;
};

TEST_F(RequisitionPrintTest, TheChosenQueueGetsOneSlipPdfPerCopy) {
  // The fake queue takes the jobs for as long as it exists in this scope.
  testing::FakePrintQueue queue;
  QString docName;
  QSizeF proposed;
  // Reads the document name and page size before choose changes the printer, so both show what the
  // dialog was offered.
  setPrintDialogScript([&](QPrintDialog *d) {
    docName = d->printer()->docName();
    proposed = d->printer()->pageLayout().pageSize().size(QPageSize::Point);
    choose(d, QStringLiteral("store-room"), 2);
  });
  print();
  EXPECT_EQ(docName, "Requisition #REQ-0007");
  const auto jobs = queue.finishedJobs();
  // Two copies arrive as two separate jobs, each carrying the same full PDF.
  ASSERT_EQ(jobs.size(), 2);
  for (const auto &job : jobs) {
    EXPECT_EQ(job.queue, "store-room");
    EXPECT_EQ(job.title, "Requisition #REQ-0007");
    EXPECT_EQ(job.format, PrintQueueCalls::Format::pdf);
    EXPECT_EQ(job.bytes, jobs[0].bytes);
  }
  const QByteArray &pdf = jobs[0].bytes;
  ASSERT_TRUE(pdf.startsWith("%PDF-"));
  // 80 mm wide (226.77 pt); the dialog proposed that same page.
  EXPECT_NEAR(proposed.width(), 80 * 72 / 25.4, 0.5);
  const QRegularExpressionMatch box =
      QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"))
          .match(QString::fromLatin1(pdf));
  ASSERT_TRUE(box.hasMatch());
  EXPECT_NEAR(box.captured(1).toDouble(), 80 * 72 / 25.4, 0.5);
  EXPECT_NEAR(box.captured(2).toDouble(), proposed.height(), 0.5);
  // The height must exceed 2 × 4 × 72 / 25.4 + 1, about 23.68 points.
  EXPECT_GT(proposed.height(), 2 * 4 * 72 / 25.4 + 1);

  // In Bengali the job keeps its English name.
  testing::runSync(state->toggleLocale());
  ASSERT_EQ(state->locale(), "bn");
  setPrintDialogScript([&](QPrintDialog *d) {
    docName = d->printer()->docName();
    choose(d, QStringLiteral("store-room"), 1);
  });
  print();
  EXPECT_EQ(docName, "Requisition #REQ-0007");
  // The count is cumulative over both prints, so the Bengali job is the third.
  ASSERT_EQ(queue.finishedJobs().size(), 3);
  EXPECT_EQ(queue.finishedJobs()[2].title, "Requisition #REQ-0007");
}

TEST_F(RequisitionPrintTest, FileCancelAndAFailingQueue) {
  testing::FakePrintQueue queue;
  QTemporaryDir folder;
  const QString file = folder.filePath("req.pdf");
  // Three copies to a file: the PDF is written there and the queue gets no job.
  setPrintDialogScript([&](QPrintDialog *d) { choose(d, {}, 3, file); });
  print();
  QFile written(file);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_TRUE(written.readAll().startsWith("%PDF-"));
  EXPECT_TRUE(queue.jobs().isEmpty());

  // A cancelled dialog returns without throwing and queues nothing.
  setPrintDialogScript([](QPrintDialog *d) { d->reject(); });
  print();
  EXPECT_TRUE(queue.jobs().isEmpty());

  // The fake refuses job creation with code 1234, and the error text must carry that code.
  queue.failAt(testing::FakePrintQueue::Step::createJob, 1234);
  setPrintDialogScript([](QPrintDialog *d) { choose(d, QStringLiteral("store-room"), 1); });
  // The refused job's own text, not the result's name.
  try {
    print();
    ADD_FAILURE() << "a refused job did not throw";
  } catch (const std::runtime_error &error) {
    EXPECT_STREQ(error.what(), "Starting the print job failed (CUPS error 1234)");
  }
  // The refused job must not appear as finished.
  EXPECT_TRUE(queue.finishedJobs().isEmpty());
}

class RequisitionPrintRealCups : public RequisitionPrintTest {
protected:
  // Skips unless both variables are set and the cupsd folder holds a "ready" file. The skip
  // happens before the base setup, so no sign-in takes place.
  void SetUp() override {
    _dir = QString::fromLocal8Bit(qgetenv("KORDAL_TEST_CUPSD"));
    _queue = QString::fromLocal8Bit(qgetenv("KORDAL_TEST_CUPS_QUEUE"));
    if (_dir.isEmpty() || _queue.isEmpty() || !QFile::exists(_dir + QStringLiteral("/ready")))
      GTEST_SKIP() << "no private cupsd (run through ctest with cupsd installed)";
    // Removes old output so that a previous run's bytes cannot satisfy the wait.
    QFile::remove(device());
    RequisitionPrintTest::SetUp();
  }
  QString device() const { return _dir + QStringLiteral("/out"); }
  QByteArray deviceBytes() const {
    QFile file(device());
    // Returns empty while the device file cannot be read yet, so the wait keeps polling.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QString _dir;
  QString _queue;
};

TEST_F(RequisitionPrintRealCups, TheQueuePickedInTheDialogGetsThePdfByteForByte) {
  const auto rows =
      buildRequisitionRows({}, false, {}, {slipLine(1, 3, 2)}, {}, kSlipPrinted, "Rina",
                           slipRequisition("2026-03-05", "approved"), "Shapla");
  // A picture PDF is sent through printPdfOnPage and must reach the device unchanged, compared
  // byte for byte within 20 seconds.
  const DriverDocument document =
      testing::runSync(buildDriverDocument(rows, PrinterSettings{}, {}, {}, {}, {}, true));
  ASSERT_TRUE(document.first.startsWith("%PDF-"));
  const QString queue = _queue;
  setPrintDialogScript([queue](QPrintDialog *d) { choose(d, queue, 1); });
  testing::runSync(
      printPdfOnPage(window.get(), document.first, "Requisition #REQ-0007", document.second));
  EXPECT_TRUE(waitUntil([&] { return deviceBytes() == document.first; }, 20000))
      << "device has " << deviceBytes().size() << " of " << document.first.size() << " bytes";

  // The whole print from the slip's data reaches the device as a PDF.
  QFile::remove(device());
  print();
  // The full print from the slip's data is only checked for a PDF header, since its bytes are not
  // known in advance.
  EXPECT_TRUE(waitUntil([&] { return deviceBytes().startsWith("%PDF-"); }, 20000));
}

} // namespace
} // namespace kordal
