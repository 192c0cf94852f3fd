/*
 * Tests label stickers built from receipt data, plus the helpers for sticker item names and label
 * paper size. labelStickers takes a localized-text flag, the receipt, a per-unit flag and a
 * trimmed trailing text. It returns one sticker per unit or one per line, each with a header built
 * from order type and table, an order number and an "n/total" index. labelSizeMm turns paper text
 * into millimetres, falling back to 40 × 30.
 */
#include "features/printing/printing_label.h"

#include <gtest/gtest.h>

using namespace kordal;

namespace {

ReceiptItem item(const char *name, int quantity, const char *variation = nullptr,
                 QStringList addons = {}) {
  ReceiptItem i;
  i.name = QString::fromUtf8(name);
  i.quantity = quantity;
  if (variation) i.variation = QString::fromUtf8(variation);
  i.addons = addons;
  return i;
}

// Two lattes plus one muffin, so 3 units across 2 lines.
ReceiptData cafeOrder() {
  ReceiptData data;
  data.createdAt = QDateTime(QDate(2024, 3, 1), QTime(14, 5), Qt::UTC);
  data.orderType = QStringLiteral("takeaway");
  data.orderNumber = QStringLiteral("105");
  data.items = {item("Latte (Large)", 2, "Large", {" Extra shot "}), item("Muffin", 1)};
  return data;
}

TEST(LabelStickers, PerUnitNumbersAcrossTheOrder) {
  // Per unit, the index counts across the whole order, 1/3 to 3/3. The detail joins the variation
  // and trimmed addons with " · ", and the name loses its own variation.
  const QList<LabelSticker> stickers = labelStickers(false, cafeOrder(), true, "  Shapla ");
  const LabelSticker latte{"Takeaway",           "14:05", "105",   "Latte",
                           "Large · Extra shot", "1/3",   "Shapla"};
  LabelSticker latte2 = latte;
  latte2.index = "2/3";
  const LabelSticker muffin{"Takeaway", "14:05", "105", "Muffin", "", "3/3", "Shapla"};
  EXPECT_EQ(stickers, (QList<LabelSticker>{latte, latte2, muffin}));
}

TEST(LabelStickers, PerLine) {
  // Per line, each item gives one sticker, the quantity is added to the detail as "×2" and the
  // index counts lines.
  const QList<LabelSticker> stickers = labelStickers(true, cafeOrder(), false, "Shapla");
  ASSERT_EQ(stickers.size(), 2);
  EXPECT_EQ(stickers[0].detail, "Large · Extra shot · ×2");
  EXPECT_EQ(stickers[0].index, "1/2");
  EXPECT_EQ(stickers[0].header, "টেকঅ্যাওয়ে");
  EXPECT_EQ(stickers[1].index, "2/2");
}

TEST(LabelStickers, CountsAndHeaders) {
  ReceiptData single = cafeOrder();
  single.items = {item("Tea", 1)};
  // A single sticker gets an empty index, and a quantity of 0 still gives one sticker. With no
  // items there are no stickers.
  EXPECT_EQ(labelStickers(false, single, true, "").value(0).index, "");
  single.items = {item("Tea", 0)};
  EXPECT_EQ(labelStickers(false, single, true, "").size(), 1);
  single.items = {};
  EXPECT_TRUE(labelStickers(false, single, true, "").isEmpty());

  struct Case {
    const char *type;
    std::optional<QString> table;
    bool bn;
    const char *header;
  };
  // A numeric table reads "Table 7", while other table text is shown as is. The type is trimmed
  // and normalized, a blank table is ignored, and an empty type leaves just the table.
  const Case cases[] = {
      {"dine-in", QString("7"), false, "Dine-in · Table 7"},
      {"dine-in", QString("Patio"), false, "Dine-in · Patio"},
      {"DINE_IN", std::nullopt, false, "Dine-in"},
      {" Online ", QString(" "), false, "Online"},
      {"pickup", QString("5"), true, "পিকআপ · টেবিল 5"},
      {"delivery", std::nullopt, true, "ডেলিভারি"},
      {"", QString("Patio 2"), false, "Patio 2"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.header);
    ReceiptData data = cafeOrder();
    data.orderType = QString::fromUtf8(c.type);
    data.table = c.table;
    EXPECT_EQ(labelStickers(c.bn, data, true, "").value(0).header, QString::fromUtf8(c.header));
  }

  ReceiptData offline = cafeOrder();
  offline.orderNumber.reset();
  offline.offlineRef = QStringLiteral("T-9");
  // The order number falls back to offlineRef, and to empty text when neither is set.
  EXPECT_EQ(labelStickers(false, offline, true, "").value(0).orderNo, "T-9");
  offline.offlineRef.reset();
  EXPECT_EQ(labelStickers(false, offline, true, "").value(0).orderNo, "");
}

TEST(LabelStickers, ItemNameLosesOnlyItsOwnVariation) {
  // The name is trimmed, and a "(variation)" suffix is dropped only when it matches the item's own
  // trimmed variation.
  EXPECT_EQ(stickerItemName(item(" Latte (Large) ", 1, " Large ")), "Latte");
  EXPECT_EQ(stickerItemName(item("Latte (Large)", 1, "Small")), "Latte (Large)");
  EXPECT_EQ(stickerItemName(item("Latte (Large)", 1)), "Latte (Large)");
}

TEST(LabelSize, FromPaperText) {
  struct Case {
    const char *paper;
    QSizeF size;
  };
  // The first two numbers separated by x or * give width and height, and a third number is
  // ignored. A single number gives height 0. Empty, unparseable or zero text falls back to 40 ×
  // 30.
  const Case cases[] = {{"40*30mm", {40, 30}},
                        {"50x25", {50, 25}},
                        {"58mm", {58, 0}},
                        {"", {40, 30}},
                        {"small labels", {40, 30}},
                        {"0x0", {40, 30}},
                        {"62 x 29.5 x 3", {62, 29.5}},
                        {"1.2.3x40", {40, 0}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.paper);
    EXPECT_EQ(labelSizeMm(QString::fromUtf8(c.paper)), c.size);
  }
  ConfiguredPrinter label(QStringLiteral("Zebra"), PrinterRole::label);
  // A freshly constructed label printer yields the 40 × 30 default.
  EXPECT_EQ(labelSizeMm(label), QSizeF(40, 30));
}

} // namespace
