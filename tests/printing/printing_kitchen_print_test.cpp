/*
 * Checks how kitchen tickets and label stickers are sized, named and sent. It covers the font size
 * chosen from the paper and ticket, the job titles, and the exact ESC/POS bytes that reach a
 * loopback network printer with copies capped. It also checks the socket error text when a printer
 * refuses, and that queue printers get a raw job or a PDF according to their mode. For labels it
 * checks the page size in points, one PDF page per sticker, and the 203 dpi sticker image turned
 * by rotate180.
 */
#include "features/printing/printing_kitchen_print.h"

#include "features/printing/printing_label_print.h"
#include "features/printing/printing_receipt_printer.h"
#include "printing_fake_queue.h"
#include "printing_printer_sink.h"
#include "support/event_wait.h"
#include "support/task_wait.h"

#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace kordal {
namespace {

using testing::runSync;

KitchenTicketData ticket(std::optional<int> fontSize = std::nullopt) {
  KitchenTicketData data;
  data.station = QStringLiteral("Grill");
  data.orderNumber = QStringLiteral("42");
  data.orderType = QStringLiteral("dine_in");
  data.table = QStringLiteral("4");
  data.fontSize = fontSize;
  KitchenTicketLine line;
  line.name = QStringLiteral("Beef burger");
  line.quantity = 2;
  data.lines = {line};
  return data;
}

TEST(KitchenTicketPrint, FontSizeByPaperAndTicket) {
  // A given font size is capped at 16 on 58 mm paper; with none, the default is 15 or 18 on 80 mm
  // and 12 or 14 on 58 mm, depending on the third argument.
  EXPECT_EQ(kitchenTicketFontSize(QStringLiteral("58mm"), 20, false), 16);
  EXPECT_EQ(kitchenTicketFontSize(QStringLiteral("80mm"), 20, false), 20);
  EXPECT_EQ(kitchenTicketFontSize(QStringLiteral("80mm"), std::nullopt, true), 18);
  EXPECT_EQ(kitchenTicketFontSize(QStringLiteral("80mm"), std::nullopt, false), 15);
  EXPECT_EQ(kitchenTicketFontSize(QStringLiteral("58mm"), std::nullopt, false), 12);
  EXPECT_EQ(kitchenTicketFontSize(QStringLiteral("58mm"), std::nullopt, true), 14);
}

TEST(KitchenTicketPrint, JobNames) {
  KitchenTicketData test = ticket();
  test.test = true;
  EXPECT_EQ(kitchenTicketJobName(test), QStringLiteral("Kitchen test Grill"));
  EXPECT_EQ(kitchenTicketJobName(ticket()), QStringLiteral("KOT 42 Grill"));
  KitchenTicketData bare = ticket();
  bare.orderNumber.reset();
  // Without an order number the gap stays, giving two spaces between "KOT" and the station.
  EXPECT_EQ(kitchenTicketJobName(bare), QStringLiteral("KOT  Grill"));
}

TEST(KitchenTicketPrint, NetworkPrinterGetsTheExactJobWithCopiesCapped) {
  testing::PrinterSink sink;
  ConfiguredPrinter printer(QString(), PrinterRole::kitchen);
  printer.host = QStringLiteral("127.0.0.1");
  printer.port = sink.port();
  printer.kitchenId = 2;
  const KitchenTicketData data = ticket(20);
  // Seven copies are asked for and the settings below use five, so the print call caps copies at
  // five.
  ASSERT_EQ(runSync(printKitchenTicket(printer, data, false, 7)), PrintResult::done);
  ASSERT_TRUE(waitUntil([&] { return sink.finished() == 1; }));
  const PrinterSettings settings = kitchenTicketSettings(QStringLiteral("80mm"), 20, 5);
  const QByteArray expected = renderEscPosReceipt(5, true, data.rows(false), settings);
  EXPECT_EQ(sink.received(), expected);
  EXPECT_EQ(sink.received().left(5), QByteArray("\x1b\x40\x1b\x61\x00", 5)); // ESC @, ESC a 0
  // Shows that the cap matters: rendering with 7 copies gives different bytes.
  EXPECT_NE(renderEscPosReceipt(7, true, data.rows(false), settings), expected);
}

TEST(KitchenTicketPrint, RefusedNetworkPrinterFailsWithTheSocketText) {
  testing::PrinterSink sink(testing::PrinterSink::Mode::refuse);
  ConfiguredPrinter printer(QString(), PrinterRole::kitchen);
  printer.host = QStringLiteral("127.0.0.1");
  printer.port = sink.port();
  EXPECT_EQ(runSync(printKitchenTicket(printer, ticket(), false)), PrintResult::failed);
  // RawPrinter::lastError holds the socket text of the last failed send.
  EXPECT_EQ(RawPrinter::lastError(),
            std::optional<QString>(QStringLiteral("Connection refused (111)")));
  // A host with a scheme prefix also fails rather than being connected to.
  printer.host = QStringLiteral("http://127.0.0.1");
  EXPECT_EQ(runSync(printKitchenTicket(printer, ticket(), false)), PrintResult::failed);
}

TEST(KitchenTicketPrint, QueuePrintersGetARawJobOrADriverDocument) {
  // Lives for the whole test, so both queue printers below send their jobs to it.
  testing::FakePrintQueue queue;
  ConfiguredPrinter thermal(QStringLiteral("usb://kitchen"), PrinterRole::kitchen);
  // A queue printer left in its default mode gets raw ESC/POS bytes; the driver mode printer below
  // gets a PDF.
  ASSERT_EQ(runSync(printKitchenTicket(thermal, ticket(), true)), PrintResult::done);
  ConfiguredPrinter office(QStringLiteral("Office"), PrinterRole::kitchen);
  office.mode = PrintMode::driver;
  ASSERT_EQ(runSync(printKitchenTicket(office, ticket(), false)), PrintResult::done);
  const QList<testing::FakeQueueJob> jobs = queue.finishedJobs();
  ASSERT_EQ(jobs.size(), 2);
  EXPECT_EQ(jobs[0].queue, QStringLiteral("usb://kitchen"));
  EXPECT_EQ(jobs[0].format, PrintQueueCalls::Format::raw);
  EXPECT_EQ(jobs[0].title, QByteArray("KOT 42 Grill"));
  EXPECT_EQ(jobs[1].format, PrintQueueCalls::Format::pdf);
  EXPECT_TRUE(jobs[1].bytes.startsWith("%PDF"));
}

LabelSticker sticker(const QString &item, const QString &index) {
  LabelSticker s;
  s.header = QStringLiteral("DINE-IN · T4");
  s.time = QStringLiteral("12:30");
  s.orderNo = QStringLiteral("42");
  s.itemName = item;
  s.index = index;
  s.brand = QStringLiteral("Demo Cafe");
  return s;
}

TEST(LabelPrint, PagesOfTheLabelSizeOnePerSticker) {
  ConfiguredPrinter printer(QStringLiteral("Label"), PrinterRole::label);
  const QSizeF size = labelPageSize(printer);
  // 40 × 30 mm in points: 40 / 25.4 × 72 ≈ 113.39 and 30 / 25.4 × 72 ≈ 85.04.
  EXPECT_NEAR(size.width(), 113.39, 0.01);
  EXPECT_NEAR(size.height(), 85.04, 0.01);
  printer.paperSize = QStringLiteral("50mm");
  // Setting "50mm" leaves the height at 85.04.
  EXPECT_NEAR(labelPageSize(printer).height(), 85.04, 0.01);
  printer.paperSize = QStringLiteral("40*30mm");

  const auto [pdf, format] =
      labelDocument(printer, {sticker("Milk tea", "1/3"), sticker("Milk tea", "2/3"),
                              sticker("Milk tea", "3/3")});
  EXPECT_NEAR(format.width, 113.39, 0.01);
  EXPECT_NEAR(format.height, 85.04, 0.01);
  EXPECT_TRUE(pdf.startsWith("%PDF"));
  // The lookahead stops "/Pages" from counting, so the count is pages only: one per sticker.
  const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
  EXPECT_EQ(QString::fromLatin1(pdf).count(page), 3);
}

TEST(LabelPrint, StickerPictureAt203DpiTurnsWithThePrinter) {
  ConfiguredPrinter printer(QStringLiteral("Label"), PrinterRole::label);
  const QSizeF size = labelPageSize(printer);
  const QImage upright =
      QImage::fromData(paintSticker(sticker("Milk tea", "1/2"), printer, size.width(),
                                    size.height(), kStickerDotsPerPoint),
                       "PNG");
  // At 203 dpi, 40 mm is 40 / 25.4 × 203 ≈ 319.7 dots and 30 mm ≈ 239.8, rounded to 320 × 240.
  EXPECT_EQ(upright.width(), 320);
  EXPECT_EQ(upright.height(), 240);
  printer.rotate180 = true;
  const QImage turned =
      QImage::fromData(paintSticker(sticker("Milk tea", "1/2"), printer, size.width(),
                                    size.height(), kStickerDotsPerPoint),
                       "PNG");
  // Turning changes the pixels but not the size.
  EXPECT_NE(upright, turned);
}

} // namespace
} // namespace kordal
