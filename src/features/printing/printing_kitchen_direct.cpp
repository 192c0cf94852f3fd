/*
 * Prints a sale's kitchen ticket straight to this PC's receipt printer, and reads the menu's list
 * of kitchens that print on their own. The printing path loads the printer settings and resolves
 * the receipt printer. It builds the ticket with the kitchen filters and hands it to
 * printKitchenTicket for one copy.
 */
#include "features/printing/printing_kitchen_direct.h"

#include "app_state/app_state.h"
#include "features/printing/printing_kitchen_print.h"
#include "features/printing/printing_kitchen_ticket.h"
#include "features/printing/printing_printers.h"
#include "features/printing/printing_receipt_printer.h"
#include "features/printing/printing_settings.h"

namespace kordal {

QSet<qint64> autoPrintKitchenIds(const AppState &state) {
  QSet<qint64> ids;
  // Without a cached menu the set is empty, so no kitchen is left out as self-printing.
  if (!state.posMenu()) return ids;
  for (const Json &item : jsonListRef(jsonAt(*state.posMenu(), "autoPrintKitchenIds"))) {
    const qint64 id = jsonInt(item);
    if (id > 0) ids.insert(id);
  }
  return ids;
}

QCoro::Task<PrintResult> printKitchenTicketsDirect(AppState &state, ReceiptData data, bool added) {
  const PrinterSettings settings = co_await loadPrinterSettings(state);
  // Any paper size that does not start with "58" is treated as 80 mm.
  const QString paper = settings.paperSize.startsWith(QStringLiteral("58"))
                            ? QStringLiteral("58mm")
                            : QStringLiteral("80mm");
  const std::optional<ResolvedReceiptPrinter> resolved =
      co_await resolveReceiptPrinter(state.preferences(), printTenantKey(state));
  if (!resolved) co_return PrintResult::noPrinter;
  ConfiguredPrinter printer(resolved->printer.url, PrinterRole::receipt);
  // A configured entry is taken whole. Otherwise the resolved URL is used, with its model as the
  // driver (empty when unknown) and the settings' paper.
  if (resolved->configured) {
    printer = *resolved->configured;
  } else {
    printer.driver = resolved->printer.model.value_or(QString());
    printer.paperSize = paper;
  }

  const QList<qint64> assigned = state.kitchenPrint().kitchenIds();
  const QSet<qint64> only(assigned.begin(), assigned.end());
  const KitchenTicketData ticket =
      KitchenTicketData::fromReceipt(data, added, settings.kotFontSize, settings.kitchenItemsOnly,
                                     only, autoPrintKitchenIds(state), settings.kotWaiterName);
  // No dish is left after filtering: done, with nothing printed.
  if (ticket.lines.isEmpty()) co_return PrintResult::done;
  const bool bn = state.locale() == QLatin1String("bn");
  PrintResult result = co_await printKitchenTicket(printer, ticket, bn, 1);
  co_return result;
}

// Wraps the preference read so callers can await it like the other printing calls.
QCoro::Task<bool> kotPrintingEnabled(AppState &state, QString tenantId) {
  const bool on = kotPrintingEnabled(state.preferences(), tenantId);
  co_return on;
}

} // namespace kordal
