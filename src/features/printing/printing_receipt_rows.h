#pragma once
// A receipt as an ordered list of rows that every output path draws: the preview picture,
// the ESC/POS raster and the driver page. Kitchen tickets use the same rows.

#include "features/printing/printing_receipt.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kordal {

enum class ReceiptRowKind {
  title,
  center,
  small,
  divider,
  kv,
  columns,
  total,
  dish,
  detail,
  detailBold,
  logo,
  rule,
  field,
  text,
  table,
  gap,
};

// "title", "center", ...
QString receiptRowKindName(ReceiptRowKind kind);

struct ReceiptRow {
  QList<QStringList> cells; // table rows: the header first, then one list per line
  ReceiptRowKind kind = ReceiptRowKind::text;
  QString text;
  QString middle;
  QString right;
  std::optional<double> scale; // text size factor; a gap's height; a rule's thickness
  bool bordered = false;

  // The kind's name and the texts joined by "|"; for a table the kind's name, "|" and the
  // cell rows (cells joined by "/", rows by ";").
  QString textKey() const;
  bool operator==(const ReceiptRow &) const = default;
};

struct ReceiptQr {
  QString data;
  std::optional<QString> caption;
  bool operator==(const ReceiptQr &) const = default;
};

// "৳" and "#,##0.00".
QString receiptMoney(double amount);
// "#,##0.##": 5, 7.5, 1,250.25.
QString receiptRateText(double rate);
// "dine-in", "takeaway", "delivery" by their labels; other codes title-cased word by word.
QString receiptTypeText(const QString &type, bool bn);
// "MMM d, yyyy" when the text reads as an ISO date-time, else the text unchanged.
QString receiptDayText(const QString &text);
// "MMM d, yyyy, hh:mm AM" of the time as it is (no zone conversion), English in both languages.
QString receiptStampText(const QDateTime &time);

// The rows of a customer receipt.
QList<ReceiptRow> buildReceiptRows(const std::optional<QString> &address, bool bn,
                                   const ReceiptData &data, const QString &restaurantName,
                                   const PrinterSettings &settings, double vatPercentage);

// The invoice link (when given) with its caption, then the custom QR code when switched on.
QList<ReceiptQr> receiptQrCodes(const PrinterSettings &settings, bool bn,
                                const std::optional<QString> &invoiceShareUrl);

} // namespace kordal
