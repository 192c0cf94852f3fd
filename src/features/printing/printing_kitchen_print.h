#pragma once
// A kitchen ticket on a printer of this PC: the ticket's own receipt settings, the ESC/POS job
// or the driver document, and network kitchen printers reached over TCP.

#include "features/printing/printing_kitchen_ticket.h"
#include "features/printing/printing_printers.h"
#include "features/printing/printing_transport.h"

#include <QCoroTask>

namespace kordal {

// The ticket's font size on a paper: round(s × 0.8) on 58 mm paper, else s; without one 14 or
// 12 (58 mm, items only or full) and 18 or 15 on other paper.
double kitchenTicketFontSize(const QString &paper, std::optional<int> fontSize, bool itemsOnly);
// The settings a ticket is drawn with.
PrinterSettings kitchenTicketSettings(const QString &paper, double fontSize, int copies);
// "Kitchen test " + station, or "KOT " + number + " " + station, trimmed.
QString kitchenTicketJobName(const KitchenTicketData &ticket);

// Copies clamped to 1..5. A printer without a queue but with a network host gets the ESC/POS
// bytes over TCP (the failure text kept in RawPrinter::lastError).
QCoro::Task<PrintResult> printKitchenTicket(ConfiguredPrinter printer, KitchenTicketData ticket,
                                            bool bn, int copies = 1);

} // namespace kordal
