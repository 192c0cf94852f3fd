/*
 * Prints an order's receipt and reports the outcome on the context widget: when no printer is
 * found it opens the receipt preview and waits for it, otherwise a message bar shows the result.
 */
#include "features/printing_ui/printing_ui_order_receipt.h"

#include "features/printing/printing_receipt_printer.h"
#include "features/printing_ui/printing_preview_dialog.h"
#include "ui/ui_messages.h"

namespace kordal {

QCoro::Task<PrintResult> printOrderReceipt(QPointer<QWidget> context, AppState &state, Json order,
                                           bool autoPrint, std::optional<PrinterSettings> config) {
  // Taken before the first co_await, while the QPointer context is still checked; a null context
  // gives a default Messenger.
  const Messenger messenger = context ? messengerOf(context) : Messenger();
  const ReceiptData data = ReceiptData::fromOrder(order);
  const PrintResult result = co_await printReceiptSafely(state, data, std::move(config));
  if (result == PrintResult::noPrinter && context) {
    // The user may print from the preview: the caller goes on once it is closed.
    co_await waitForReceiptPreview(context, state, data, printResultMessage(state, result));
    co_return result;
  }
  if (!(autoPrint && result == PrintResult::done))
    showSnackOn(messenger, printResultMessage(state, result));
  co_return result;
}

} // namespace kordal
