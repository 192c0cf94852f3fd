#pragma once
// What a receipt, kitchen ticket or label says about one sale, and one branch's receipt and
// kitchen-ticket settings as the server stores them. Pure readers; nothing here throws.

#include "core/json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace kordal {

struct ReceiptItem {
  QString name;
  int quantity = 0;
  double unitPrice = 0;
  std::optional<QString> variation;
  QStringList addons;
  std::optional<qint64> kitchenId;
  std::optional<QString> notes;

  // One element of an order's "items" list.
  static ReceiptItem fromOrderItem(const Json &item);
};

struct ReceiptData {
  QList<ReceiptItem> items;
  QDateTime createdAt;
  std::optional<QString> orderNumber;
  std::optional<qint64> orderId;
  std::optional<qint64> branchId;
  std::optional<QString> offlineRef;
  QString orderType = QStringLiteral("order");
  std::optional<QString> customerName;
  std::optional<QString> customerPhone;
  std::optional<QString> waiterName;
  std::optional<QString> table;
  bool paid = false;
  double discount = 0;
  double scheduledDiscount = 0;
  std::optional<QString> marketplace;
  double marketplaceDiscount = 0;
  double marketplaceDiscountPercentage = 0;
  std::optional<QString> couponCode;
  double couponDiscount = 0;
  double loyaltyDiscount = 0;
  double deliveryFee = 0;
  double serviceCharge = 0;
  double serviceChargePercentage = 0;
  double tax = 0;
  std::optional<QString> invoiceShareUrl;
  std::optional<QString> deliveryDate;
  std::optional<double> deliveryCharge;
  std::optional<double> customerPaid;
  std::optional<double> returnedAmount;
  std::optional<QString> paymentMethod;
  std::optional<double> paidAmount;
  std::optional<double> storedSubtotal;
  std::optional<double> storedTotal;

  // The stored subtotal, else the sum of the lines.
  double subtotal() const;
  // The stored total, else computed from the amounts, never below 0.
  double total() const;

  // An order as the tenant API returns it. createdAt keeps the zone of its text (UTC with a
  // zone, local wall time without); the current local time when absent or unparsable.
  static ReceiptData fromOrder(const Json &order);
};

struct PrinterSettings {
  QString paperSize = QStringLiteral("80mm");
  std::optional<QString> headerText;
  std::optional<QString> footerText;
  double fontSize = 12;
  bool printQrCode = false;
  std::optional<QString> qrContent;
  bool printInvoiceQr = false;
  bool autoPrint = false;
  int printCopies = 1;
  bool includeOrderTime = true;
  bool includeWaiterName = true;
  bool includeTableNumber = true;
  bool showRestaurantName = true;
  bool showAddress = true;
  bool invoiceBorder = false;
  std::optional<QString> logo;
  double logoSize = 80;
  bool receiptCompact = false;
  bool kitchenItemsOnly = false;
  bool kotWaiterName = false;
  std::optional<int> kotFontSize;

  bool operator==(const PrinterSettings &) const = default;

  static PrinterSettings fromJson(const Json &row);
  // The answer of GET "/api/tenant/printer-settings" (a list, or an object with "data" or
  // "rows"): the row of the branch, else the first row, else the defaults.
  static PrinterSettings fromRows(const Json &answer,
                                  std::optional<qint64> branchId = std::nullopt);
};

// A number, or a text that is a number once trimmed; rounded and clamped to 40..200; 80 otherwise.
double readLogoSize(const Json &value);
// A number, or a numeric text; none when not finite or not above 0; else rounded into 10..32.
std::optional<int> readKotFontSize(const Json &value);

// The settings rows of an answer, each an object.
Json printerSettingsRows(const Json &answer);
// The row shown for a branch: its own row, else the first; null when there are none.
Json printerSettingsRowFor(const Json &rows, std::optional<qint64> branchId);

// The PUT body for a settings change. A branch with its own row gets that row plus the patch;
// with all branches selected, the first row plus the patch. A selected branch without a row of
// its own gets a new row: the row shown (the first), without its "id", with the branch's
// "branchId", plus the patch — never another branch's row.
Json printerSettingsPatchBody(const Json &answer, std::optional<qint64> branchId,
                              const Json &patch);

// The paper width in millimetres: the first run of digits and points in the paper text; 80
// when there is none or it does not read as a number.
double paperWidthMm(const QString &paperSize);
inline double paperWidthMm(const PrinterSettings &settings) {
  return paperWidthMm(settings.paperSize);
}

namespace ReceiptPrinter {
// How long a print waits for an order re-read (its invoice link).
inline constexpr std::chrono::milliseconds orderReadLimit{4000};
} // namespace ReceiptPrinter

} // namespace kordal
