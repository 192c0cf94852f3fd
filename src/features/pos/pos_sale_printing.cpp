// What this PC prints after a sale, and the reprints of the last receipt.
#include "features/pos/pos_screen_state.h"

#include "app_state/app_state.h"
#include "features/pos/pos_sale_receipt.h"
#include "features/printing/printing_kitchen_direct.h"
#include "features/printing/printing_label_print.h"
#include "features/printing/printing_receipt_printer.h"
#include "features/printing/printing_settings.h"
#include "ui/ui_messages.h"

namespace kordal {

namespace {

// A thrown label print becomes a failed result, so one printer fault does not stop the rest of the
// print plan.
QCoro::Task<PrintResult> labelsSafely(AppState &state, ReceiptData data,
                                      std::optional<ConfiguredPrinter> printer) {
  try {
    const PrintResult result =
        co_await printOrderLabels(state, std::move(data), std::move(printer));
    co_return result;
  } catch (...) {
    co_return PrintResult::failed;
  }
}

// The same as labelsSafely, for kitchen tickets. added marks tickets that hold only lines added to
// an order already cooking.
QCoro::Task<PrintResult> ticketSafely(AppState &state, ReceiptData data, bool added) {
  try {
    const PrintResult result = co_await printKitchenTicketsDirect(state, std::move(data), added);
    co_return result;
  } catch (...) {
    co_return PrintResult::failed;
  }
}

} // namespace

// A done result is silent. A live host messenger takes the message; without one, it goes to the
// till's screen only while that is mounted.
void PosScreenState::_reportPrintResult(PrintResult result, QPointer<QWidget> host, bool label) {
  if (result == PrintResult::done) return;
  if (host) {
    showSnackOn(messengerOf(host), printResultMessage(*_appState, result, label));
    return;
  }
  if (!mounted() || !_screen) return;
  showSnack(_screen, printResultMessage(*_appState, result, label));
}

// When the captured message area has gone, the message falls back to the till's own screen if it
// is still shown.
void PosScreenState::_reportPrintResultOn(PrintResult result, const QPointer<MessageArea> &host,
                                          bool label) {
  if (result == PrintResult::done) return;
  if (host) {
    showSnackOn(host, printResultMessage(*_appState, result, label));
    return;
  }
  _reportPrintResult(result, {}, label);
}

// The host, the state reference and the tenant key are all taken before the first await, because
// the till may close while the printers answer.
QCoro::Task<> PosScreenState::printAfterSale(ReceiptData data, std::optional<ReceiptData> added,
                                             bool bill, bool cooked) {
  // Ticket and receipt messages go to the window that was showing the till, even if the till
  // has closed by the time the printer answers.
  const QPointer<MessageArea> host = (_screen && mounted()) ? messengerOf(_screen) : Messenger();
  QPointer<PosScreenState> self(this);
  AppState &state = *_appState;
  const QString tenant = state.tenantKey();

  const bool kot = co_await kotPrintingEnabled(state, tenant);
  // Added lines count only for an order already cooking and only when they hold items. This is the
  // hasAdded input of salePrintPlan.
  if (!(cooked && added && !added->items.isEmpty())) added.reset();
  // This first plan is made with auto-print off, because the settings are not loaded yet. Only its
  // ticket and loadSettings parts are used, and neither depends on auto-print.
  SalePrintPlan plan = salePrintPlan(kot, false, data.paid, added.has_value(), bill, cooked);

  std::optional<PrintResult> ticket;
  if (plan.ticket == SalePrintPlan::Part::whole) {
    ticket = co_await ticketSafely(state, data, false);
  } else if (plan.ticket == SalePrintPlan::Part::added) {
    ticket = co_await ticketSafely(state, *added, true);
  }
  // Ticket failures are reported through the state while it lives, else straight to the captured
  // message area.
  if (ticket && *ticket != PrintResult::done) {
    if (self)
      self->_reportPrintResultOn(*ticket, host);
    else if (host)
      showSnackOn(host, printResultMessage(state, *ticket));
  }

  std::optional<PrinterSettings> settings;
  // Settings are fetched only when the plan may need them. Without them, autoPrint stays false, so
  // the recomputed plan prints no receipt.
  if (plan.loadSettings) settings = co_await loadPrinterSettings(state);
  const bool autoPrint = settings && settings->autoPrint;
  plan = salePrintPlan(kot, autoPrint, data.paid, added.has_value(), bill, cooked);

  if (plan.receipt) {
    const PrintResult receipt = co_await printReceiptSafely(state, data, settings);
    // Two identical failures are reported once.
    if (receipt != PrintResult::done && !(ticket && *ticket == receipt)) {
      if (self)
        self->_reportPrintResultOn(receipt, host);
      else if (host)
        showSnackOn(host, printResultMessage(state, receipt));
    }
  }

  // With the state gone, labels print directly, and only when a label printer is configured to
  // print by itself.
  if (!self) {
    // Labels still print; their messages only show while the till is open.
    if (plan.labels != SalePrintPlan::Part::none) {
      const ReceiptData &labels = plan.labels == SalePrintPlan::Part::whole ? data : *added;
      const std::optional<ConfiguredPrinter> printer = labelPrinter(state.preferences(), tenant);
      if (printer && printer->autoPrint) co_await labelsSafely(state, labels, printer);
    }
    co_return;
  }
  // With the state alive, printItemLabels makes the same printer check and reports the result on
  // the screen.
  if (plan.labels == SalePrintPlan::Part::whole)
    co_await printItemLabels(data);
  else if (plan.labels == SalePrintPlan::Part::added)
    co_await printItemLabels(*added);
}

// Nothing prints without a configured label printer set to auto-print. A result is reported only
// if the till is still mounted, and then as a label message.
QCoro::Task<> PosScreenState::printItemLabels(ReceiptData data) {
  QPointer<PosScreenState> self(this);
  AppState &state = *_appState;
  const std::optional<ConfiguredPrinter> printer =
      labelPrinter(state.preferences(), state.tenantKey());
  if (!printer || !printer->autoPrint) co_return;
  const PrintResult result = co_await labelsSafely(state, std::move(data), printer);
  if (!self || !mounted()) co_return;
  _reportPrintResult(result, {}, true);
}

// The receipt is copied before any await, so a sale finishing meanwhile cannot change what is
// reprinted. Unlike after a sale, the result is shown even when printing succeeded.
QCoro::Task<> PosScreenState::_reprint() {
  if (!_lastReceipt) co_return;
  QPointer<PosScreenState> self(this);
  AppState &state = *_appState;
  const ReceiptData receipt = *_lastReceipt;
  const PrinterSettings settings = co_await loadPrinterSettings(state);
  const PrintResult result = co_await printReceiptSafely(state, receipt, settings);
  if (!self || !mounted() || !_screen) co_return;
  showSnack(_screen, printResultMessage(state, result));
}

// No printer is passed, so the choice is left to printOrderLabels. Unlike printItemLabels, this
// path is not gated by the auto-print setting.
QCoro::Task<> PosScreenState::_reprintLabels() {
  if (!_lastReceipt) co_return;
  QPointer<PosScreenState> self(this);
  AppState &state = *_appState;
  const ReceiptData receipt = *_lastReceipt;
  const PrintResult result = co_await labelsSafely(state, receipt, std::nullopt);
  if (!self || !mounted() || !_screen) co_return;
  showSnack(_screen, printResultMessage(state, result, true));
}

} // namespace kordal
