/*
 * Turns an order's receipt data into the texts of its item stickers, and reads a label's size from
 * its paper text. labelStickers builds one shared header, time, order number and brand, copies it
 * per line or per unit with each item's name and detail, and numbers the copies across the order.
 * The small helpers above it normalize the order type, table and item name.
 */
#include "features/printing/printing_label.h"
#include "features/printing/printing_texts.h"

#include <QLocale>
#include <QRegularExpression>

namespace kordal {

namespace {
QString labelText(bool bn, const BilingualText &text) {
  return bn ? text.bengali() : text.english();
}
} // namespace

QString stickerTypeText(const QString &type, bool bn) {
  const QString trimmed = type.trimmed();
  // Lower case and hyphens for underscores make "DINE_IN" and "Dine-In" both match "dine-in"; an
  // unknown code comes back trimmed, with its case kept.
  QString code = trimmed.toLower();
  code.replace(QLatin1Char('_'), QLatin1Char('-'));
  if (code == u"dine-in") return labelText(bn, PrintText::dineIn);
  if (code == u"takeaway") return labelText(bn, PrintText::takeaway);
  if (code == u"delivery") return labelText(bn, PrintText::delivery);
  if (code == u"pickup") return labelText(bn, PrintText::pickup);
  return trimmed;
}

QString stickerTableText(const std::optional<QString> &table, bool bn) {
  const QString text = table.value_or(QString()).trimmed();
  if (text.isEmpty()) return text;
  // Only a table starting with a digit gets the table word: "12" becomes that word, a blank and
  // "12", while "Patio" stays as it is.
  if (text.front().isDigit()) return labelText(bn, PrintText::table) + QLatin1Char(' ') + text;
  return text;
}

QString stickerItemName(const ReceiptItem &item) {
  QString name = item.name.trimmed();
  const QString variation = item.variation.value_or(QString()).trimmed();
  if (!variation.isEmpty()) {
    const QString ending = QStringLiteral(" (") + variation + QLatin1Char(')');
    // The variation is printed in the detail, so a name "Latte (Large)" with variation "Large"
    // becomes "Latte"; a name without that exact ending is kept.
    if (name.endsWith(ending)) name.chop(ending.size());
  }
  return name;
}

QList<LabelSticker> labelStickers(bool bn, const ReceiptData &data, bool perUnit,
                                  const QString &restaurantName) {
  QStringList headerParts;
  for (const QString &part :
       {stickerTypeText(data.orderType, bn), stickerTableText(data.table, bn)})
    if (!part.isEmpty()) headerParts.append(part);
  LabelSticker base;
  base.header = headerParts.join(QStringLiteral(" · "));
  base.time = QLocale(QLocale::English, QLocale::UnitedStates)
                  .toString(data.createdAt, QStringLiteral("HH:mm"));
  base.orderNo = data.orderNumber ? *data.orderNumber : data.offlineRef.value_or(QString());
  base.brand = restaurantName.trimmed();

  QList<LabelSticker> stickers;
  for (const ReceiptItem &item : data.items) {
    // A quantity of 0 or less still gives one sticker; per line, a quantity above 1 shows as "×3"
    // in the detail instead.
    const int count = perUnit ? std::max(1, item.quantity) : 1;
    QStringList parts;
    parts.append(item.variation.value_or(QString()).trimmed());
    for (const QString &addon : item.addons) parts.append(addon.trimmed());
    if (!perUnit && item.quantity > 1)
      parts.append(QStringLiteral("×") + QString::number(item.quantity));
    parts.removeAll(QString());
    LabelSticker sticker = base;
    sticker.itemName = stickerItemName(item);
    sticker.detail = parts.join(QStringLiteral(" · "));
    for (int i = 0; i < count; ++i) stickers.append(sticker);
  }
  // A single sticker gets no index; three get "1/3", "2/3" and "3/3".
  if (stickers.size() < 2) return stickers;
  const QString total = QString::number(stickers.size());
  for (qsizetype i = 0; i < stickers.size(); ++i)
    stickers[i].index = QString::number(i + 1) + QLatin1Char('/') + total;
  return stickers;
}

QSizeF labelSizeMm(const QString &paper) {
  static const QRegularExpression run(QStringLiteral("[0-9.]+"));
  QList<double> numbers;
  for (const QRegularExpressionMatch &match : run.globalMatch(paper)) {
    bool ok = false;
    const double value = match.captured(0).toDouble(&ok);
    // Zero and unreadable runs such as "." are dropped, so "40*30mm" gives 40 and 30, while "58mm"
    // gives 58 and a height of 0.
    if (ok && value > 0) numbers.append(value);
  }
  if (numbers.isEmpty()) return QSizeF(40, 30);
  if (numbers.size() == 1) return QSizeF(numbers[0], 0);
  return QSizeF(numbers[0], numbers[1]);
}

QSizeF labelSizeMm(const ConfiguredPrinter &printer) { return labelSizeMm(printer.paperSize); }

} // namespace kordal
