/*
 * Tests the receipt preview dialog against a signed-in test state. Each test builds a one-item
 * sale and opens the dialog, either directly or through showReceiptPreview inside an Overlay on a
 * shown window. It then waits until the preview's picture is ready before driving the print button
 * or the overlay's signals. Results are read from the button's enabled state, the texts the
 * window's MessageArea shows, and the jobs the fake print queue finished. Printers come from
 * preferences saved under the tenant key, so a test that skips useUsbPrinter has none. The second
 * group drives printOrderReceipt, which either opens this preview or prints straight to the queue.
 */
#include "features/printing_ui/printing_preview_dialog.h"
#include "features/printing_ui/printing_ui_order_receipt.h"

#include "core/async.h"
#include "data/preferences.h"
#include "features/printing/printing_receipt_preview.h"
#include "features/printing/printing_receipt_printer.h"
#include "printing_fake_queue.h"
#include "state/state_test_fixture.h"
#include "support/event_wait.h"
#include "ui/ui_messages.h"
#include "ui/ui_overlay.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>

#include <QPushButton>
#include <atomic>

using namespace kordal;

namespace {

// One item at quantity 1 and unit price 20, with order number 9 and a fixed creation time, so
// every picture is drawn from the same data. No orderId is set, so a test that needs the order
// fetched sets one itself.
ReceiptData previewSale() {
  ReceiptData data;
  data.orderNumber = QStringLiteral("9");
  data.createdAt = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
  ReceiptItem item;
  item.name = QStringLiteral("Paratha");
  item.quantity = 1;
  item.unitPrice = 20;
  data.items = {item};
  return data;
}

// Signs in as the fake admin before each test and keeps the tenant key that printer preferences
// are stored under. It also shows a 900×800 parent window, so overlays and message areas have a
// visible host. The FakePrintQueue member lives for the whole test, and the done-print tests read
// the jobs finished during the test from it.
class ReceiptPreviewDialogTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    signIn(fake::kAdminEmail);
    tenant = printTenantKey(*state);
    window.resize(900, 800);
    window.show();
  }
  void useUsbPrinter() {
    saveConfiguredPrinters(*preferences, tenant, {ConfiguredPrinter(QStringLiteral("usb://xp"))});
  }

  // The picture is made before a test ends, so no drawing outlives the state.
  static bool drawn(ReceiptPreviewDialog *dialog) {
    // The wait ends when the preview reports its picture ready. Callers assert on the result, so a
    // picture that never finishes fails the test instead of hanging it.
    return waitUntil(
        [&] { return dialog->preview()->pictureState() == ReceiptPreview::PictureState::ready; });
  }

  // Declared before window, so it is built first and destroyed after the window and everything
  // shown in it.
  kordal::testing::FakePrintQueue queue;
  QString tenant;
  QWidget window;
};

TEST_F(ReceiptPreviewDialogTest, ShowsThePictureAndTheNotice) {
  // std::nullopt as the notice makes the dialog show its default text about the printer settings.
  ReceiptPreviewDialog plain(*state, previewSale(), std::nullopt, &window);
  ASSERT_TRUE(waitUntil(
      [&] { return plain.preview()->pictureState() == ReceiptPreview::PictureState::ready; }));
  // The picture is PNG bytes, checked by the PNG signature at its start.
  EXPECT_TRUE(plain.preview()->picture().startsWith("\x89PNG"));
  EXPECT_FALSE(plain.imageLabel()->pixmap().isNull());
  EXPECT_EQ(
      plain.noticeLabel()->text(),
      QStringLiteral("Exactly what the printer is sent, from the restaurant’s printer settings."));
  ReceiptPreviewDialog withNotice(*state, previewSale(), QStringLiteral("No printer found."),
                                  &window);
  EXPECT_EQ(withNotice.noticeLabel()->text(), QStringLiteral("No printer found."));
  // The second dialog's picture is awaited too, so its drawing is done before the dialog and the
  // state go away at the end of the test.
  ASSERT_TRUE(drawn(&withNotice));
}

// The receipt shows in a viewport as tall as the picture, up to the window's height; not in
// a strip of the height the dialog had while the picture was being drawn.
TEST_F(ReceiptPreviewDialogTest, ThePictureGetsTheRoomOfTheWindow) {
  // Two window heights: the smaller one makes the window's height, not the picture's, the limit on
  // the viewport.
  for (const int height : {800, 560}) {
    SCOPED_TRACE(height);
    window.resize(900, height);
    QPointer<Overlay> overlay = showReceiptPreview(&window, *state, previewSale());
    auto *dialog = overlay->findChild<ReceiptPreviewDialog *>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(drawn(dialog));
    auto *scroll = dialog->findChild<QScrollArea *>(QStringLiteral("receipt-preview-scroll"));
    ASSERT_NE(scroll, nullptr);
    // The viewport must reach the picture's height or half the window's, whichever is smaller. For
    // example, at height 560 with an image hinting 900 px, 280 px is enough; with an image hinting
    // 200 px, the viewport must reach 200.
    const auto roomy = [&] {
      return scroll->viewport()->height() >=
             std::min(dialog->imageLabel()->sizeHint().height(), height / 2);
    };
    // Polled, because the scroll area is laid out again only after the picture arrives.
    EXPECT_TRUE(waitUntil(roomy)) << "picture " << dialog->imageLabel()->sizeHint().height()
                                  << " viewport " << scroll->viewport()->height();
    // The whole dialog stays inside the window.
    EXPECT_LE(overlay->panel()->geometry().bottom(), window.rect().bottom());
    // The overlay is deleted and events are settled, so the next round starts with no leftover
    // overlay or pending layout in the window.
    delete overlay.data();
    settleEvents(3);
  }
}

TEST_F(ReceiptPreviewDialogTest, PrintWithoutAPrinterKeepsTheDialogOpen) {
  QPointer<Overlay> overlay = showReceiptPreview(&window, *state, previewSale());
  auto *dialog = overlay->findChild<ReceiptPreviewDialog *>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(drawn(dialog));
  QString shown;
  // Messages go to the window's MessageArea, so every text the dialog shows during the print is
  // captured here.
  MessageArea *area = MessageArea::of(&window);
  QObject::connect(area, &MessageArea::messageShown, [&](const QString &text) { shown = text; });
  // The print may end without waiting (no printer to look for): check the button as it starts.
  std::optional<bool> enabledWhilePrinting;
  QObject::connect(dialog->preview(), &ReceiptPreview::printingChanged, [&](bool printing) {
    if (printing) enabledWhilePrinting = dialog->printButton()->isEnabled();
  });
  dialog->printButton()->click();
  // The button must already be disabled when printingChanged(true) is emitted, even if the print
  // ends at once.
  EXPECT_EQ(enabledWhilePrinting, std::optional<bool>(false));
  // After the failed attempt the button comes back, and the overlay is still there.
  ASSERT_TRUE(waitUntil([&] { return dialog->printButton()->isEnabled(); }));
  EXPECT_FALSE(overlay.isNull());
  ASSERT_TRUE(waitUntil([&] { return !shown.isEmpty(); }));
  EXPECT_EQ(shown, QStringLiteral("No printer found. Add one in the system’s printer settings."));
}

TEST_F(ReceiptPreviewDialogTest, AFailedPrintKeepsTheDialogOpenWithTheFailureText) {
  useUsbPrinter();
  // The fake queue fails at its open step with the given code, so the print starts but does not
  // finish.
  queue.failAt(kordal::testing::FakePrintQueue::Step::open, 1030);
  QPointer<Overlay> overlay = showReceiptPreview(&window, *state, previewSale());
  auto *dialog = overlay->findChild<ReceiptPreviewDialog *>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(drawn(dialog));
  QStringList shown;
  QObject::connect(MessageArea::of(&window), &MessageArea::messageShown,
                   [&](const QString &text) { shown << text; });
  dialog->printButton()->click();
  // Still disabled right after the click: the print has not finished yet.
  EXPECT_FALSE(dialog->printButton()->isEnabled());
  ASSERT_TRUE(waitUntil([&] { return !shown.isEmpty(); }));
  // Exactly one message, the failure text, and no success text alongside it.
  EXPECT_EQ(shown,
            QStringList{QStringLiteral("Printing failed. Check the printer is on and has paper.")});
  EXPECT_FALSE(overlay.isNull());
  // Checked after the message arrived, so the button is re-enabled once the failure is reported.
  EXPECT_TRUE(dialog->printButton()->isEnabled());
}

TEST_F(ReceiptPreviewDialogTest, TheInvoiceLinkIsReadBeforeThePictureIsShown) {
  std::atomic<int> reads{0};
  // Printer settings that turn on the invoice QR, so the dialog needs the order's share link
  // before drawing.
  server.route("GET", "/api/tenant/printer-settings", [](const fake::RecordedRequest &, Json &) {
    return fake::Reply::json(Json{{"data", Json::array({Json{{"printInvoiceQr", true}}})}});
  });
  // Each fetch of the order is counted. The reply's id 55 matches the orderId set below.
  server.route("GET", "/api/tenant/orders/{id}", [&](const fake::RecordedRequest &, Json &) {
    ++reads;
    return fake::Reply::json(
        Json{{"id", 55}, {"order_number", "9"}, {"invoice_share_url", "https://shapla.test/i/55"}});
  });
  ReceiptData data = previewSale();
  data.orderId = 55;
  ReceiptPreviewDialog dialog(*state, data, std::nullopt, &window);
  ASSERT_TRUE(drawn(&dialog));
  // One read by the time the picture is ready: the link is fetched once, before drawing.
  EXPECT_EQ(reads.load(), 1);
}

TEST_F(ReceiptPreviewDialogTest, ADonePrintClosesTheDialog) {
  useUsbPrinter();
  QPointer<Overlay> overlay = showReceiptPreview(&window, *state, previewSale());
  auto *dialog = overlay->findChild<ReceiptPreviewDialog *>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(drawn(dialog));
  QString shown;
  QObject::connect(MessageArea::of(&window), &MessageArea::messageShown,
                   [&](const QString &text) { shown = text; });
  dialog->printButton()->click();
  // A done print closes the overlay on its own, after the fake queue finished exactly one job.
  ASSERT_TRUE(waitUntil([&] { return overlay.isNull(); }));
  EXPECT_EQ(queue.finishedJobs().size(), 1);
  ASSERT_TRUE(waitUntil([&] { return !shown.isEmpty(); }));
  // The success text reaches the window's message area even though the dialog is gone.
  EXPECT_EQ(shown, QStringLiteral("Receipt sent to the printer"));
}

TEST_F(ReceiptPreviewDialogTest, ClosingWhilePrintingShowsNothing) {
  useUsbPrinter();
  QPointer<Overlay> overlay = showReceiptPreview(&window, *state, previewSale());
  auto *dialog = overlay->findChild<ReceiptPreviewDialog *>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(drawn(dialog));
  dialog->printButton()->click();
  // Dismissed while the print is still running.
  Q_EMIT overlay->dismissRequested();
  ASSERT_TRUE(waitUntil([&] { return overlay.isNull(); }));
  // The job still finishes after the overlay is gone.
  ASSERT_TRUE(waitUntil([&] { return queue.finishedJobs().size() == 1; }));
  // Many event rounds let any late message surface before the check.
  settleEvents(50);
  auto *area = window.findChild<MessageArea *>();
  // Nothing is shown: either no message area was ever made, or it stays hidden.
  EXPECT_TRUE(area == nullptr || !area->isVisible());
}

} // namespace

namespace {

// Stores the awaited print result in the shared optional, so the test can tell when the detached
// task ends. The shared_ptr keeps the slot alive even if the test's locals go first.
QCoro::Task<> keep(QCoro::Task<PrintResult> task, std::shared_ptr<std::optional<PrintResult>> out) {
  const PrintResult result = co_await std::move(task);
  *out = result;
}

TEST_F(ReceiptPreviewDialogTest, AnOrderWithoutAPrinterOpensThePreviewWithTheNotice) {
  // An order with a number and no items is enough to build a receipt.
  Json order = Json::object();
  order["order_number"] = "31";
  order["items"] = Json::array();
  auto result = std::make_shared<std::optional<PrintResult>>();
  fireAndForget(keep(printOrderReceipt(QPointer<QWidget>(&window), *state, order), result),
                QStringLiteral("test"));
  QPointer<ReceiptPreviewDialog> dialog;
  // The preview appears as a child of the window because no printer is saved for the tenant.
  ASSERT_TRUE(
      waitUntil([&] { return (dialog = window.findChild<ReceiptPreviewDialog *>()) != nullptr; }));
  EXPECT_EQ(dialog->noticeLabel()->text(),
            QStringLiteral("No printer found. Add one in the system’s printer settings."));
  ASSERT_TRUE(drawn(dialog));
  // The print waits for the preview to close.
  settleEvents(10);
  // The print task is still pending while the preview is open.
  EXPECT_FALSE(result->has_value());
  // Closing the preview lets the task finish, with noPrinter as the result, and the dialog
  // destroyed.
  Q_EMIT dialog->closeRequested();
  ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
  EXPECT_EQ(**result, PrintResult::noPrinter);
  EXPECT_TRUE(dialog.isNull());
}

TEST_F(ReceiptPreviewDialogTest, AnOrderPrintsOnTheReceiptPrinter) {
  useUsbPrinter();
  Json order = Json::object();
  order["order_number"] = "32";
  order["items"] = Json::array();
  // With a saved printer and the extra true argument, the call completes as done without opening a
  // preview.
  EXPECT_EQ(await(printOrderReceipt(QPointer<QWidget>(&window), *state, order, true)),
            PrintResult::done);
  EXPECT_EQ(window.findChild<ReceiptPreviewDialog *>(), nullptr);
  ASSERT_EQ(queue.finishedJobs().size(), 1);
  // The job title is "Receipt " followed by the order number.
  EXPECT_EQ(queue.finishedJobs().first().title, QByteArray("Receipt 32"));
}

} // namespace
