#pragma once
// Printing a customer receipt on this PC: choosing the printer and its mode, gathering the
// content (settings, header, QR codes, rows, logo), the cash-drawer rule, and the job itself
// as ESC/POS bytes on a raw queue or a driver PDF followed by a separate drawer pulse.

#include "features/printing/printing_printers.h"
#include "features/printing/printing_receipt.h"
#include "features/printing/printing_receipt_rows.h"
#include "features/printing/printing_transport.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace kordal {

class AppState;
class Preferences;

// The one message per outcome; label changes the done and noPrinter texts.
QString printResultMessage(const AppState &state, PrintResult result, bool label = false);

// off for a Bluetooth url, else paid.
CashDrawer defaultCashDrawer(const QString &url);
CashDrawer cashDrawerOf(const ConfiguredPrinter &printer);
// Trimmed and lower-cased, the name contains "cash" or "নগদ".
bool isCashMethod(const std::optional<QString> &method);
bool cashDrawerOpens(CashDrawer drawer, bool paid, const std::optional<QString> &method);
inline bool opensCashDrawer(CashDrawer drawer, bool paid, const std::optional<QString> &method) {
  return cashDrawerOpens(drawer, paid, method);
}

// The session's tenant id, else "unknown-tenant".
QString printTenantKey(const AppState &state);
// A printer record for a configured url: named by the url, not default, available.
SystemPrinter systemPrinterForUrl(const QString &url);

struct ResolvedReceiptPrinter {
  SystemPrinter printer;
  PrintMode mode = PrintMode::driver;
  std::optional<ConfiguredPrinter> configured;
};

// An enabled receipt printer of this PC, else a system printer picked for receipts; none when
// a receipt printer of this PC is switched off.
QCoro::Task<std::optional<SystemPrinter>> pickWindowsReceiptPrinter(Preferences &preferences,
                                                                    QString tenant);
QCoro::Task<std::optional<ResolvedReceiptPrinter>> resolveReceiptPrinter(Preferences &preferences,
                                                                         QString tenant);

struct RestaurantHeader {
  QString name;
  std::optional<QString> address;
};
// "website_name" and "address" of the cached "settings" read; ("", none) on any failure.
QCoro::Task<RestaurantHeader> restaurantHeader(AppState &state);

// The receipt's own link, else (online orders with the invoice QR on) the link of the order
// re-read within ReceiptPrinter::orderReadLimit; none otherwise.
QCoro::Task<std::optional<QString>> invoiceShareUrl(AppState &state, ReceiptData data,
                                                    PrinterSettings settings);

// The VAT percentage of the cached POS menu ("vat" → "vatPercentage"); 0 without one.
double posMenuVatPercentage(const AppState &state);

struct ReceiptContent {
  std::optional<QByteArray> logo;
  QList<ReceiptQr> qrCodes;
  QList<ReceiptRow> rows;
  PrinterSettings settings;
};
QCoro::Task<ReceiptContent> receiptContent(AppState &state, ReceiptData data,
                                           std::optional<PrinterSettings> config = std::nullopt);

// "Receipt " and the order number, or "Receipt".
QString receiptJobName(const ReceiptData &data);

// The ESC/POS bytes of a receipt (or a ticket, without slip, logo, QR codes or drawer).
QByteArray renderEscPosReceipt(std::optional<int> copies, bool cut, const QList<ReceiptRow> &rows,
                               const PrinterSettings &settings, bool drawer = false,
                               const std::optional<QByteArray> &logo = std::nullopt,
                               const QList<ReceiptQr> &qrCodes = {}, bool slip = false);

// Prints a receipt: on head when given (even when disabled), else on the resolved printer.
// A failure while laying out or rendering is thrown.
QCoro::Task<PrintResult> printReceipt(AppState &state, ReceiptData data,
                                      std::optional<PrinterSettings> config = std::nullopt,
                                      std::optional<int> copies = std::nullopt,
                                      std::optional<ConfiguredPrinter> head = std::nullopt);
// printReceipt with a layout or render failure answered as failed.
QCoro::Task<PrintResult> printReceiptSafely(AppState &state, ReceiptData data,
                                            std::optional<PrinterSettings> config = std::nullopt,
                                            std::optional<int> copies = std::nullopt,
                                            std::optional<ConfiguredPrinter> head = std::nullopt);

} // namespace kordal
