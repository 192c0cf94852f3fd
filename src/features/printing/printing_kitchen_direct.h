#pragma once
// A sale's kitchen ticket on this PC's receipt printer, and the "Print KOT on this PC" switch
// the point of sale checks after a sale.

#include "features/printing/printing_receipt.h"
#include "features/printing/printing_transport.h"

#include <QCoroTask>
#include <QSet>
#include <QString>

namespace kordal {

class AppState;

// Kitchens whose printers print by themselves: "autoPrintKitchenIds" of the cached POS menu
// (ids above 0).
QSet<qint64> autoPrintKitchenIds(const AppState &state);

// The ticket of the sale (added: the added dishes of an edited bill) on this PC's receipt
// printer, one copy, leaving out the dishes of kitchens that print by themselves and, when
// this device was assigned kitchens, of every other kitchen. noPrinter without a receipt
// printer; done without printing when no dish is left.
QCoro::Task<PrintResult> printKitchenTicketsDirect(AppState &state, ReceiptData data,
                                                   bool added = false);

// The switch of the tenant; false when never stored.
QCoro::Task<bool> kotPrintingEnabled(AppState &state, QString tenantId);

} // namespace kordal
