/*
 * Builds the ordered row list of a customer receipt and the list of its QR codes, together with
 * the text helpers that format money, rates, order types and dates for those rows.
 * buildReceiptRows appends rows through a RowList in printed order: logo, title and address, order
 * fields, customer, item table, charges, total and payment lines, then the footer. Gaps and
 * dividers are sized by the compact setting. Each row's kind and scale tell the renderers how to
 * draw it.
 */
#include "features/printing/printing_receipt_rows.h"

#include "features/orders/model/orders_model.h"
#include "features/printing/printing_texts.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace kordal {

namespace {

// One fixed US English locale, built once on first use, so dates read the same whatever the
// machine's locale or the receipt's language.
const QLocale &usLocale() {
  static const QLocale locale(QLocale::English, QLocale::UnitedStates);
  return locale;
}

QString pick(bool bn, const BilingualText &text) { return bn ? text.bengali() : text.english(); }

// Thousands grouping of a text of digits.
QString grouped(const QString &digits) {
  QString out;
  const qsizetype n = digits.size();
  for (qsizetype i = 0; i < n; ++i) {
    // A comma goes before each digit whose count of remaining digits is a multiple of 3: for
    // "1250", n = 4 and i = 1 leaves 3, giving "1,250". The text is taken as digits only, with no
    // sign.
    if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(',');
    out += digits[i];
  }
  return out;
}

// Collects rows in order. A line's scale is its text size factor, 0.94 by default; a gap stores
// its height in the same scale field; a bare row carries only its kind.
class RowList {
public:
  void line(const QString &text, ReceiptRowKind kind, const QString &right = {},
            std::optional<double> scale = 0.94) {
    ReceiptRow row;
    row.kind = kind;
    row.text = text;
    row.right = right;
    row.scale = scale;
    rows.append(std::move(row));
  }
  void gap(double height) {
    ReceiptRow row;
    row.kind = ReceiptRowKind::gap;
    row.scale = height;
    rows.append(std::move(row));
  }
  void bare(ReceiptRowKind kind) {
    ReceiptRow row;
    row.kind = kind;
    rows.append(std::move(row));
  }
  QList<ReceiptRow> rows;
};

// True only for a text that is given and not empty; a text of spaces still counts.
bool present(const std::optional<QString> &text) { return text && !text->isEmpty(); }

} // namespace

QString receiptRowKindName(ReceiptRowKind kind) {
  // Indexed by the enum's value, so this list must keep the enum's order: 16 names for the 16
  // kinds.
  static const char *const names[] = {"title", "center", "small",  "divider",    "kv",   "columns",
                                      "total", "dish",   "detail", "detailBold", "logo", "rule",
                                      "field", "text",   "table",  "gap"};
  return QString::fromLatin1(names[static_cast<int>(kind)]);
}

QString ReceiptRow::textKey() const {
  const QString name = receiptRowKindName(kind);
  if (kind == ReceiptRowKind::table) {
    QStringList lines;
    for (const QStringList &cellRow : cells) lines.append(cellRow.join(QLatin1Char('/')));
    return name + QLatin1Char('|') + lines.join(QLatin1Char(';'));
  }
  return QStringList{name, text, middle, right}.join(QLatin1Char('|'));
}

QString receiptMoney(double amount) { return formatMoney(amount); }

QString receiptRateText(double rate) {
  if (!std::isfinite(rate)) return QString::number(rate);
  const bool negative = rate < 0;
  // Rounds to hundredths first, then splits whole and fraction: 7.5 gives 750, whole 7, fraction
  // 50, and "50" trimmed to "5" reads "7.5"; 1250.25 reads "1,250.25"; 5 has fraction 0 and reads
  // "5".
  const double hundredths = std::round(std::fabs(rate) * 100);
  const double whole = std::floor(hundredths / 100);
  const int fraction = static_cast<int>(hundredths - whole * 100);
  QString text = grouped(QString::number(whole, 'f', 0));
  if (fraction != 0) {
    QString decimals = QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
    while (decimals.endsWith(QLatin1Char('0'))) decimals.chop(1);
    text += QLatin1Char('.') + decimals;
  }
  // The sign is kept only when the rounded value is not zero, so -0.001 reads "0" rather than
  // "-0".
  return negative && hundredths != 0 ? QLatin1Char('-') + text : text;
}

QString receiptTypeText(const QString &type, bool bn) {
  if (type == u"dine-in") return pick(bn, PrintText::dineInReceipt);
  if (type == u"takeaway") return pick(bn, PrintText::takeaway);
  if (type == u"delivery") return pick(bn, PrintText::delivery);
  // Other codes are title-cased word by word with hyphens and underscores as spaces:
  // "pick-up_point" reads "Pick Up Point".
  QString spaced = type;
  spaced.replace(QLatin1Char('-'), QLatin1Char(' ')).replace(QLatin1Char('_'), QLatin1Char(' '));
  QStringList words;
  for (const QString &word : spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts))
    words.append(word.left(1).toUpper() + word.mid(1));
  return words.join(QLatin1Char(' '));
}

QString receiptDayText(const QString &text) {
  const std::optional<QDateTime> time = parseIsoDateTime(text);
  if (!time) return text;
  return usLocale().toString(*time, QStringLiteral("MMM d, yyyy"));
}

QString receiptStampText(const QDateTime &time) {
  return usLocale().toString(time, QStringLiteral("MMM d, yyyy, hh:mm AP"));
}

QList<ReceiptRow> buildReceiptRows(const std::optional<QString> &address, bool bn,
                                   const ReceiptData &data, const QString &restaurantName,
                                   const PrinterSettings &settings, double vatPercentage) {
  using K = ReceiptRowKind;
  RowList out;
  // The space on each side of a divider: 3 on a compact receipt, else 8.
  const double g = settings.receiptCompact ? 3 : 8;
  auto divider = [&] {
    out.gap(g);
    out.bare(K::divider);
    out.gap(g);
  };

  if (present(settings.logo)) {
    // The logo row carries no data; the drawn art is handed to the layout separately.
    out.bare(K::logo);
    out.gap(6);
  }

  // The title falls back to the header text when the name is switched off or blank; the header
  // line below is skipped when it equals the title, so it never prints twice.
  QString title = restaurantName.trimmed();
  if (!settings.showRestaurantName || title.isEmpty())
    title = settings.headerText.value_or(QString());
  if (!title.isEmpty()) {
    out.line(title, K::title, {}, 1.65);
    out.gap(2);
  }
  if (settings.showAddress && address && !address->trimmed().isEmpty())
    out.line(address->trimmed(), K::small, {}, 0.8);
  if (settings.headerText && *settings.headerText != title)
    out.line(*settings.headerText, K::center);
  if (data.offlineRef) {
    out.line(pick(bn, PrintText::offlineCopy) + QStringLiteral(" · ") + pick(bn, PrintText::ref) +
                 QLatin1Char(' ') + *data.offlineRef,
             K::center);
  }
  divider();

  // Field rows carry the label as text and the value as right.
  if (data.orderNumber) out.line(pick(bn, PrintText::orderNumberSign), K::field, *data.orderNumber);
  if (settings.includeOrderTime) {
    // The time is labelled as the invoice date when a delivery date follows, else as the creation
    // time.
    out.line(data.deliveryDate ? pick(bn, PrintText::invoiceDate) : pick(bn, PrintText::createdOn),
             K::field, receiptStampText(data.createdAt));
  }
  if (data.deliveryDate)
    out.line(pick(bn, PrintText::deliveryDate), K::field, receiptDayText(*data.deliveryDate));
  out.line(pick(bn, PrintText::type), K::field, receiptTypeText(data.orderType, bn));
  if (present(data.marketplace))
    out.line(pick(bn, PrintText::marketplace), K::field, *data.marketplace);
  if (settings.includeTableNumber && present(data.table))
    out.line(pick(bn, PrintText::table), K::field, *data.table);
  if (settings.includeWaiterName && present(data.waiterName))
    out.line(pick(bn, PrintText::waiter), K::field, *data.waiterName);

  out.gap(g);
  out.line(pick(bn, PrintText::customer) + QLatin1Char(':'), K::field);
  out.gap(4);
  const QString customer = data.customerName.value_or(QString()).trimmed();
  // An empty or blank customer name prints as the walk-in label.
  out.line(customer.isEmpty() ? pick(bn, PrintText::walkInCustomer) : customer, K::text);
  if (present(data.customerPhone)) out.line(*data.customerPhone, K::text);
  divider();

  // The item table.
  {
    const bool bordered = settings.invoiceBorder;
    ReceiptRow table;
    table.kind = K::table;
    table.bordered = bordered;
    // A bordered table has a numbering column and five headers, a plain one four; each item row
    // below adds the number only when bordered, so item rows match the header's count.
    if (bordered) {
      table.cells.append({QStringLiteral("#"), pick(bn, PrintText::product),
                          pick(bn, PrintText::qty), pick(bn, PrintText::unitPrice),
                          pick(bn, PrintText::subtotal)});
    } else {
      table.cells.append({pick(bn, PrintText::item), pick(bn, PrintText::quantity),
                          pick(bn, PrintText::price), pick(bn, PrintText::total)});
    }
    int position = 0;
    for (const ReceiptItem &item : data.items) {
      QStringList cells;
      if (bordered) cells.append(QString::number(++position));
      QString name = item.name;
      // Notes go on a new line inside the name cell.
      if (present(item.notes)) name += QLatin1Char('\n') + *item.notes;
      cells << name << QString::number(item.quantity) << receiptMoney(item.unitPrice)
            << receiptMoney(item.unitPrice * item.quantity);
      table.cells.append(cells);
    }
    // The table's scale caps its text size: at font size 14 on paper of 70 mm or more with
    // borders, the cap is 12 and the scale 12 / 14 ≈ 0.857; at size 10 the cap is not reached and
    // the scale is 1. The clamp keeps the divisor at 8 or more.
    const double font = std::clamp(settings.fontSize, 8.0, 28.0);
    const bool wide = paperWidthMm(settings) >= 70;
    const double cap = wide ? (bordered ? 12 : 18) : (bordered ? 9 : 12);
    table.scale = std::min(font, cap) / font;
    out.rows.append(std::move(table));
  }
  // A bordered table is closed by its own border, so only a gap follows; a plain table gets a full
  // divider.
  if (settings.invoiceBorder)
    out.gap(g);
  else
    divider();

  out.line(pick(bn, PrintText::subtotal), K::kv, receiptMoney(data.subtotal()));
  // Deductions print with a leading minus and appear only when above zero.
  auto minus = [](double amount) -> QString { return QLatin1Char('-') + receiptMoney(amount); };
  if (data.discount > 0) out.line(pick(bn, PrintText::discount), K::kv, minus(data.discount));
  if (data.scheduledDiscount > 0)
    out.line(pick(bn, PrintText::scheduledDiscount), K::kv, minus(data.scheduledDiscount));
  if (data.marketplaceDiscount > 0) {
    QString label = pick(bn, PrintText::marketplaceDiscount);
    if (data.marketplaceDiscountPercentage > 0)
      label += QStringLiteral(" (") + receiptRateText(data.marketplaceDiscountPercentage) +
               QStringLiteral("%)");
    out.line(label, K::kv, minus(data.marketplaceDiscount));
  }
  if (data.couponDiscount > 0) {
    QString label = pick(bn, PrintText::coupon);
    const QString code = data.couponCode.value_or(QString()).trimmed();
    if (!code.isEmpty()) label += QStringLiteral(" (") + code + QLatin1Char(')');
    out.line(label, K::kv, minus(data.couponDiscount));
  }
  if (data.loyaltyDiscount > 0)
    out.line(pick(bn, PrintText::loyaltyDiscount), K::kv, minus(data.loyaltyDiscount));
  if (data.serviceCharge > 0) {
    QString label = pick(bn, PrintText::serviceCharge);
    if (data.serviceChargePercentage > 0)
      label += QStringLiteral(" (") + receiptRateText(data.serviceChargePercentage) +
               QStringLiteral("%)");
    out.line(label, K::kv, receiptMoney(data.serviceCharge));
  }
  if (data.tax > 0) {
    QString label = pick(bn, PrintText::tax);
    if (vatPercentage > 0)
      label += QStringLiteral(" (") + receiptRateText(vatPercentage) + QStringLiteral("%)");
    out.line(label, K::kv, receiptMoney(data.tax));
  }
  if (data.deliveryFee > 0)
    out.line(pick(bn, PrintText::deliveryFee), K::kv, receiptMoney(data.deliveryFee));

  out.gap(4);
  {
    ReceiptRow rule;
    rule.kind = K::rule;
    // A rule's scale is its thickness.
    rule.scale = 2;
    out.rows.append(std::move(rule));
  }
  out.gap(8);
  const double total = data.total();
  out.line(pick(bn, PrintText::totalCaps), K::total, receiptMoney(total), 1.15);

  const double paidSoFar = data.paidAmount.value_or(0);
  // Paid and due lines appear only for an unpaid order with a partial payment: total 500 and paid
  // 200 print Paid 200 and Due 300.
  if (!data.paid && paidSoFar > 0 && paidSoFar < total) {
    out.line(pick(bn, PrintText::paid), K::kv, receiptMoney(paidSoFar));
    out.line(pick(bn, PrintText::due), K::total, receiptMoney(std::max(0.0, total - paidSoFar)),
             0.94);
  }
  if (data.deliveryCharge)
    out.line(pick(bn, PrintText::deliveryCharge), K::kv, receiptMoney(*data.deliveryCharge));
  if (data.customerPaid)
    out.line(pick(bn, PrintText::customerPaid), K::kv, receiptMoney(*data.customerPaid));
  if (data.returnedAmount)
    out.line(pick(bn, PrintText::returned), K::kv, receiptMoney(*data.returnedAmount));

  out.gap(g);
  if (present(data.paymentMethod)) {
    out.line(pick(bn, PrintText::paymentMethod), K::field, *data.paymentMethod);
    divider();
  }
  // With the gap of g just before, the space before the footer comes to 12 when no payment method
  // is printed (3 + 9 compact, 8 + 4 otherwise).
  out.gap(12 - g);
  // The footer text when set, even if empty, else the thank-you line.
  out.line(settings.footerText ? *settings.footerText : pick(bn, PrintText::thankYouForYour),
           K::center);
  if (data.offlineRef) {
    // A receipt of an offline order ends with the note that it was saved on this device.
    out.line(pick(bn, PrintText::savedOnThisDevice), K::small, {}, 0.8);
  }
  return out.rows;
}

QList<ReceiptQr> receiptQrCodes(const PrinterSettings &settings, bool bn,
                                const std::optional<QString> &invoiceShareUrl) {
  QList<ReceiptQr> codes;
  // The invoice link is trimmed and comes first with its caption; the custom QR content follows
  // with no caption, as given and untrimmed.
  if (invoiceShareUrl && !invoiceShareUrl->trimmed().isEmpty()) {
    codes.append(ReceiptQr{invoiceShareUrl->trimmed(), pick(bn, PrintText::scanForYourBill)});
  }
  if (settings.printQrCode && settings.qrContent)
    codes.append(ReceiptQr{*settings.qrContent, std::nullopt});
  return codes;
}

} // namespace kordal
