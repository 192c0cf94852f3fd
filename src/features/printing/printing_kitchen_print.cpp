/*
 * Prints a kitchen ticket on a printer of this PC. It first works out the font size and the
 * ticket's own settings, and draws the rows once. It then takes one of three paths: raw ESC/POS
 * over TCP for a printer with only a network host, raw ESC/POS to a queue in escpos mode, or else
 * a driver document sent to the queue as PDF.
 */
#include "features/printing/printing_kitchen_print.h"

#include "data/error_text.h"
#include "features/printing/printing_driver_document.h"
#include "features/printing/printing_receipt_printer.h"

#include <cmath>

namespace kordal {

double kitchenTicketFontSize(const QString &paper, std::optional<int> fontSize, bool itemsOnly) {
  const bool narrow = paper.startsWith(QStringLiteral("58"));
  // Example: on 58 mm paper, 15 becomes round(12) = 12 and 17 becomes round(13.6) = 14.
  if (fontSize) return narrow ? std::round(*fontSize * 0.8) : double(*fontSize);
  if (narrow) return itemsOnly ? 14 : 12;
  return itemsOnly ? 18 : 15;
}

// Starts from default settings and sets every option the ticket relies on, so header, footer, logo
// and QR content are always empty.
PrinterSettings kitchenTicketSettings(const QString &paper, double fontSize, int copies) {
  PrinterSettings settings;
  settings.paperSize = paper;
  settings.fontSize = fontSize;
  settings.printCopies = copies;
  settings.includeOrderTime = true;
  settings.includeWaiterName = true;
  settings.includeTableNumber = true;
  settings.showRestaurantName = true;
  settings.showAddress = true;
  settings.printQrCode = false;
  settings.printInvoiceQr = false;
  settings.autoPrint = false;
  settings.invoiceBorder = false;
  settings.receiptCompact = false;
  settings.kitchenItemsOnly = false;
  settings.kotWaiterName = false;
  settings.logoSize = 80;
  settings.headerText.reset();
  settings.footerText.reset();
  settings.logo.reset();
  settings.qrContent.reset();
  return settings;
}

QString kitchenTicketJobName(const KitchenTicketData &ticket) {
  if (ticket.test) return QStringLiteral("Kitchen test ") + ticket.station;
  const QString name = QStringLiteral("KOT ") + ticket.orderNumber.value_or(QString()) +
                       QStringLiteral(" ") + ticket.station;
  return name.trimmed();
}

namespace {

// Catches inside the coroutine and returns the failure's text, or none once the bytes are sent.
QCoro::Task<std::optional<QString>> networkJob(QString host, qint64 port, QByteArray bytes) {
  try {
    co_await sendToNetworkPrinter(host, port, bytes);
  } catch (const std::exception &error) {
    co_return errorText(error);
  }
  co_return std::nullopt;
}

} // namespace

QCoro::Task<PrintResult> printKitchenTicket(ConfiguredPrinter printer, KitchenTicketData ticket,
                                            bool bn, int copies) {
  const double size = kitchenTicketFontSize(printer.paperSize, ticket.fontSize, ticket.itemsOnly);
  // Copies are clamped to 1 to 5 before the settings are built.
  const int count = std::clamp(copies, 1, 5);
  const PrinterSettings settings = kitchenTicketSettings(printer.paperSize, size, count);
  const QList<ReceiptRow> rows = ticket.rows(bn);
  const QString jobName = kitchenTicketJobName(ticket);
  const bool cut = printer.effectiveCut();

  // A queue URL always wins over a host; TCP is used only when there is no URL.
  if (printer.url.isEmpty() && !printer.host.trimmed().isEmpty()) {
    const QByteArray bytes = renderEscPosReceipt(count, cut, rows, settings);
    std::optional<QString> error = co_await networkJob(printer.host.trimmed(), printer.port, bytes);
    if (error) {
      // Kept so a caller reporting a failed result can show the socket's message.
      RawPrinter::setLastError(error);
      co_return PrintResult::failed;
    }
    RawPrinter::clearLastError();
    co_return PrintResult::done;
  }

  // The queue's print mode decides between raw bytes and a driver document.
  const PrintMode mode = co_await effectivePrintMode(printer);
  if (mode == PrintMode::escpos) {
    const QByteArray bytes = renderEscPosReceipt(count, cut, rows, settings);
    PrintResult result = co_await RawPrinter::sendRaw(printer.url, bytes, jobName);
    co_return result;
  }
  DriverDocument document =
      co_await buildDriverDocument(rows, settings, count, queueDriverQuery(printer.url));
  PrintResult result = co_await printPdfToQueue(printer.url, std::move(document.first), jobName);
  co_return result;
}

} // namespace kordal
