#pragma once
// Item stickers for cups, boxes and bags: what each says and how many an order gives.

#include "features/printing/printing_printers.h"
#include "features/printing/printing_receipt.h"

#include <QList>
#include <QSizeF>
#include <QString>

namespace kordal {

struct LabelSticker {
  QString header;  // order type and table, " · " between
  QString time;    // "HH:mm"
  QString orderNo; // order number, else offline reference, else ""
  QString itemName;
  QString detail; // variation, add-ons and "×" quantity, " · " between
  QString index;  // "2/5" when the order has two or more stickers
  QString brand;  // restaurant name
  bool operator==(const LabelSticker &) const = default;
};

QString stickerTypeText(const QString &type, bool bn);
QString stickerTableText(const std::optional<QString> &table, bool bn);
QString stickerItemName(const ReceiptItem &item);

// One sticker per unit (perUnit) or per line, numbered across the whole order.
QList<LabelSticker> labelStickers(bool bn, const ReceiptData &data, bool perUnit,
                                  const QString &restaurantName);

// Width and height in millimetres from the paper text; (40, 30) without numbers, a height
// of 0 with one number.
QSizeF labelSizeMm(const ConfiguredPrinter &printer);
QSizeF labelSizeMm(const QString &paper);

} // namespace kordal
