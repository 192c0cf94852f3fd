/*
 * Tests for buildReceiptRows, which turns a ReceiptData, PrinterSettings, restaurant name,
 * optional address, language flag and VAT rate into an ordered list of ReceiptRow values for
 * printing. Most tests compare whole row lists through shape's compact strings. sale gives each
 * test the same one-line order to vary, firstOf picks a row of one kind for checks on cells, scale
 * and border, and amounts cuts out the money rows. The last tests cover the text helpers (order
 * types, rates, money, days, stamps), the row text key and the list of QR codes.
 */
#include "features/printing/printing_receipt_rows.h"

#include <gtest/gtest.h>

using namespace kordal;

namespace {

// "kind|text|right@scale" per row, with the middle text and cells left out.
QStringList shape(const QList<ReceiptRow> &rows) {
  // One string per row lets a whole receipt be compared as a list. Table cells and row flags are
  // left out, so tests read those from the rows themselves.
  QStringList out;
  for (const ReceiptRow &row : rows) {
    QString line = receiptRowKindName(row.kind);
    // The text slot is written, even when empty, whenever right is set, so right always sits in
    // the third slot.
    if (!row.text.isEmpty() || !row.right.isEmpty()) line += QLatin1Char('|') + row.text;
    if (!row.right.isEmpty()) line += QLatin1Char('|') + row.right;
    // Rows without a scale, such as logo and divider, end with no @ part.
    if (row.scale) line += QLatin1Char('@') + QString::number(*row.scale);
    out.append(line);
  }
  return out;
}

ReceiptData sale() {
  ReceiptData data;
  // A fixed UTC time, which the expected rows show as 09:30 PM, so the printed stamp does not
  // follow the zone of the machine running the test.
  data.createdAt = QDateTime(QDate(2024, 3, 1), QTime(21, 30), Qt::UTC);
  data.orderNumber = QStringLiteral("105");
  data.orderType = QStringLiteral("dine-in");
  ReceiptItem tea;
  tea.name = QStringLiteral("Tea (Large)");
  tea.quantity = 2;
  tea.unitPrice = 30.5;
  data.items = {tea};
  data.storedSubtotal = 61;
  data.storedTotal = 61;
  return data;
}

// The pointer points into rows and is valid only while that list lives. It is nullptr when no row
// has the kind.
const ReceiptRow *firstOf(const QList<ReceiptRow> &rows, ReceiptRowKind kind) {
  for (const ReceiptRow &row : rows)
    if (row.kind == kind) return &row;
  return nullptr;
}

// Every header option is set, so each section appears. The address and customer name are trimmed,
// the type dine-in prints as Dine In, and VAT 5 adds no Tax row because the order carries no tax.
TEST(ReceiptRows, WholeReceiptInOrder) {
  PrinterSettings settings;
  settings.logo = QStringLiteral("https://x/logo.png");
  settings.headerText = QStringLiteral("Welcome");
  ReceiptData data = sale();
  data.table = QStringLiteral("4");
  data.waiterName = QStringLiteral("Sohel");
  data.customerName = QStringLiteral(" Rina ");
  data.customerPhone = QStringLiteral("017");
  data.paymentMethod = QStringLiteral("Cash");
  const QList<ReceiptRow> rows = buildReceiptRows(QStringLiteral(" Road 5 "), false, data,
                                                  QStringLiteral("Shapla"), settings, 5);
  // Sections are split by gap, divider, gap. The scales are 1.65 for the title, 0.8 for small
  // text, 0.94 for body rows and 1.15 for the total.
  const QStringList expected = {"logo",
                                "gap@6",
                                "title|Shapla@1.65",
                                "gap@2",
                                "small|Road 5@0.8",
                                "center|Welcome@0.94",
                                "gap@8",
                                "divider",
                                "gap@8",
                                "field|Order #|105@0.94",
                                "field|Created on|Mar 1, 2024, 09:30 PM@0.94",
                                "field|Type|Dine In@0.94",
                                "field|Table|4@0.94",
                                "field|Waiter|Sohel@0.94",
                                "gap@8",
                                "field|Customer:@0.94",
                                "gap@4",
                                "text|Rina@0.94",
                                "text|017@0.94",
                                "gap@8",
                                "divider",
                                "gap@8",
                                "table@1",
                                "gap@8",
                                "divider",
                                "gap@8",
                                "kv|Subtotal|৳61.00@0.94",
                                "gap@4",
                                "rule@2",
                                "gap@8",
                                "total|TOTAL|৳61.00@1.15",
                                "gap@8",
                                "field|Payment Method|Cash@0.94",
                                "gap@8",
                                "divider",
                                "gap@8",
                                "gap@4",
                                "center|Thank you for your order!@0.94"};
  EXPECT_EQ(shape(rows), expected);
  const ReceiptRow *table = firstOf(rows, ReceiptRowKind::table);
  ASSERT_NE(table, nullptr);
  // With default settings the table is unbordered and has four columns, with no number column.
  EXPECT_FALSE(table->bordered);
  EXPECT_EQ(table->cells, (QList<QStringList>{{"Item", "Quantity", "Price", "Total"},
                                              {"Tea (Large)", "2", "৳30.50", "৳61.00"}}));
}

// The header text becomes the title when the restaurant name is hidden. A header equal to the
// trimmed name is not printed a second time. In both cases the title is followed only by gaps.
TEST(ReceiptRows, TitleAndHeaderAreNotRepeated) {
  PrinterSettings settings;
  settings.headerText = QStringLiteral("Welcome");
  settings.showRestaurantName = false;
  QStringList rows = shape(buildReceiptRows(std::nullopt, false, sale(), "Shapla", settings, 0));
  EXPECT_EQ(rows.mid(0, 3), (QStringList{"title|Welcome@1.65", "gap@2", "gap@8"}));

  settings.showRestaurantName = true;
  settings.headerText = QStringLiteral("Shapla");
  rows = shape(buildReceiptRows(std::nullopt, false, sale(), " Shapla ", settings, 0));
  EXPECT_EQ(rows.mid(0, 3), (QStringList{"title|Shapla@1.65", "gap@2", "gap@8"}));

  // Nothing to title the receipt: it starts with the gap and the divider.
  rows = shape(buildReceiptRows(std::nullopt, false, sale(), "", PrinterSettings{}, 0));
  EXPECT_EQ(rows.mid(0, 3), (QStringList{"gap@8", "divider", "gap@8"}));
}

// Without an order number and with an offline reference, the receipt opens with the offline
// notice, has no Order # field, and ends with the saved-on-device note after the thanks line. Both
// languages are checked.
TEST(ReceiptRows, OfflineCopy) {
  ReceiptData data = sale();
  data.orderNumber.reset();
  data.offlineRef = QStringLiteral("T-1A2B3C4D");
  for (bool bn : {false, true}) {
    const QStringList rows =
        shape(buildReceiptRows(std::nullopt, bn, data, "", PrinterSettings{}, 0));
    // Labels a failure with the language flag of the loop pass.
    SCOPED_TRACE(bn);
    EXPECT_EQ(rows.first(), bn ? "center|অফলাইন কপি · রেফ T-1A2B3C4D@0.94"
                               : "center|OFFLINE COPY · Ref T-1A2B3C4D@0.94");
    EXPECT_FALSE(rows.join(';').contains(bn ? "অর্ডার #" : "Order #"));
    EXPECT_EQ(rows.last(), bn ? "small|এই ডিভাইসে সেভ হয়েছে — স্বয়ংক্রিয়ভাবে সিঙ্ক হবে।@0.8"
                              : "small|Saved on this device — syncs automatically.@0.8");
    EXPECT_EQ(rows[rows.size() - 2], bn ? "center|আপনার অর্ডারের জন্য ধন্যবাদ!@0.94"
                                        : "center|Thank you for your order!@0.94");
  }
}

// With a delivery date, the creation stamp is labelled Invoice Date and a Delivery Date row
// follows. An ISO date is printed as a day, and text that does not parse is printed as is.
// includeOrderTime false drops the stamp row under either label.
TEST(ReceiptRows, DateRows) {
  ReceiptData data = sale();
  data.deliveryDate = QStringLiteral("2024-03-05T00:00:00Z");
  PrinterSettings settings;
  QString joined = shape(buildReceiptRows(std::nullopt, false, data, "", settings, 0)).join(';');
  EXPECT_TRUE(joined.contains("field|Invoice Date|Mar 1, 2024, 09:30 PM@0.94;"
                              "field|Delivery Date|Mar 5, 2024@0.94"));
  settings.includeOrderTime = false;
  data.deliveryDate = QStringLiteral("next Friday");
  joined = shape(buildReceiptRows(std::nullopt, false, data, "", settings, 0)).join(';');
  EXPECT_FALSE(joined.contains("Invoice Date"));
  EXPECT_FALSE(joined.contains("Created on"));
  EXPECT_TRUE(joined.contains("field|Delivery Date|next Friday@0.94"));
}

// A blank name and an empty phone still give the customer block, holding only the walk-in text,
// with no phone line.
TEST(ReceiptRows, CustomerRows) {
  ReceiptData data = sale();
  data.customerName = QStringLiteral("  ");
  data.customerPhone = QStringLiteral("");
  const QStringList rows =
      shape(buildReceiptRows(std::nullopt, true, data, "", PrinterSettings{}, 0));
  const qsizetype at = rows.indexOf("field|কাস্টমার:@0.94");
  ASSERT_GE(at, 0);
  EXPECT_EQ(rows.mid(at + 1, 3), (QStringList{"gap@4", "text|ওয়াক-ইন কাস্টমার@0.94", "gap@8"}));
}

// The amount rows between the item table's closing divider and the rule.
QStringList amounts(const ReceiptData &data, double vat) {
  // The slice runs from the Subtotal row up to, but not including, the gap just before the rule.
  // For the plain sale, Subtotal is followed by gap and rule, so the slice holds only Subtotal.
  const QStringList rows =
      shape(buildReceiptRows(std::nullopt, false, data, "", PrinterSettings{}, vat));
  // subtotal() is formatted by receiptMoney exactly as the row prints it, so the search works for
  // any items.
  const qsizetype start = rows.indexOf("kv|Subtotal|" + receiptMoney(data.subtotal()) + "@0.94");
  const qsizetype end = rows.indexOf("rule@2");
  return rows.mid(start, end - start - 1);
}

// Zero amounts print no row even with a VAT rate. Discounts print negated, and a nonzero
// percentage goes into the label. The coupon code is trimmed into parentheses, the VAT argument
// labels the tax, and large sums get a thousands separator. A zero percentage or blank code leaves
// the plain label, and zero tax drops the Tax row whatever the rate.
TEST(ReceiptRows, AmountRows) {
  ReceiptData data = sale();
  EXPECT_EQ(amounts(data, 5), QStringList{"kv|Subtotal|৳61.00@0.94"});

  data.discount = 5;
  data.scheduledDiscount = 1.5;
  data.marketplaceDiscount = 9;
  data.marketplaceDiscountPercentage = 15;
  data.couponDiscount = 10;
  data.couponCode = QStringLiteral(" EID10 ");
  data.loyaltyDiscount = 2;
  data.serviceCharge = 3;
  data.serviceChargePercentage = 7.5;
  data.tax = 15;
  data.deliveryFee = 1250.5;
  EXPECT_EQ(
      amounts(data, 7.5),
      (QStringList{"kv|Subtotal|৳61.00@0.94", "kv|Discount|-৳5.00@0.94",
                   "kv|Scheduled discount|-৳1.50@0.94", "kv|Marketplace discount (15%)|-৳9.00@0.94",
                   "kv|Coupon (EID10)|-৳10.00@0.94", "kv|Loyalty discount|-৳2.00@0.94",
                   "kv|Service Charge (7.5%)|৳3.00@0.94", "kv|Tax (7.5%)|৳15.00@0.94",
                   "kv|Delivery fee|৳1,250.50@0.94"}));
  data.marketplaceDiscountPercentage = 0;
  data.couponCode = QStringLiteral("  ");
  const QStringList plain = amounts(data, 0);
  EXPECT_TRUE(plain.contains("kv|Marketplace discount|-৳9.00@0.94"));
  EXPECT_TRUE(plain.contains("kv|Coupon|-৳10.00@0.94"));
  EXPECT_TRUE(plain.contains("kv|Tax|৳15.00@0.94"));
  data.tax = 0;
  EXPECT_FALSE(amounts(data, 7.5).join(';').contains("Tax"));
}

// With a total of 500, Paid and Due rows appear only for an unpaid order with a positive paid
// amount below the total: Due is 500 − 200 = 300. A paid flag, a full or larger amount, no amount
// or zero are followed straight by the gap.
TEST(ReceiptRows, PartPaymentAndTenderedRows) {
  struct Case {
    bool paid;
    std::optional<double> paidAmount;
    bool due;
  };
  const Case cases[] = {{false, 200, true}, {false, 500, false},          {false, 700, false},
                        {true, 200, false}, {false, std::nullopt, false}, {false, 0, false}};
  for (const Case &c : cases) {
    // An absent amount is traced as -1.
    SCOPED_TRACE(c.paidAmount.value_or(-1));
    ReceiptData data = sale();
    data.storedTotal = 500;
    data.paid = c.paid;
    data.paidAmount = c.paidAmount;
    const QStringList rows =
        shape(buildReceiptRows(std::nullopt, false, data, "", PrinterSettings{}, 0));
    const qsizetype total = rows.indexOf("total|TOTAL|৳500.00@1.15");
    ASSERT_GE(total, 0);
    if (c.due) {
      EXPECT_EQ(rows.mid(total + 1, 2),
                (QStringList{"kv|Paid|৳200.00@0.94", "total|Due|৳300.00@0.94"}));
    } else {
      EXPECT_EQ(rows[total + 1], "gap@8");
    }
  }

  // Once set, the tendered amounts print right after the total, even when zero.
  ReceiptData cash = sale();
  cash.customerPaid = 1000;
  cash.returnedAmount = 0;
  cash.deliveryCharge = 0;
  const QStringList rows =
      shape(buildReceiptRows(std::nullopt, false, cash, "", PrinterSettings{}, 0));
  const qsizetype total = rows.indexOf("total|TOTAL|৳61.00@1.15");
  EXPECT_EQ(rows.mid(total + 1, 3),
            (QStringList{"kv|Delivery Charge|৳0.00@0.94", "kv|Customer Paid|৳1,000.00@0.94",
                         "kv|Returned|৳0.00@0.94"}));
}

// In compact mode the 8-point gaps become 3. The gap before the thanks line is 9 here against 4 in
// normal mode.
TEST(ReceiptRows, CompactGaps) {
  PrinterSettings settings;
  settings.receiptCompact = true;
  const QStringList rows = shape(buildReceiptRows(std::nullopt, false, sale(), "", settings, 0));
  EXPECT_EQ(rows.mid(0, 3), (QStringList{"gap@3", "divider", "gap@3"}));
  EXPECT_EQ(rows.mid(rows.size() - 3),
            (QStringList{"gap@3", "gap@9", "center|Thank you for your order!@0.94"}));
  const QStringList normal =
      shape(buildReceiptRows(std::nullopt, false, sale(), "", PrinterSettings{}, 0));
  EXPECT_EQ(normal.mid(normal.size() - 3),
            (QStringList{"gap@8", "gap@4", "center|Thank you for your order!@0.94"}));
}

// Each case pairs paper, border and font size with the exact table scale. Small fonts keep 1,
// larger ones shrink it, for example 80mm plain at 30 gives 18/28. The bordered flag follows
// invoiceBorder.
TEST(ReceiptRows, ItemTableVariantsAndScale) {
  struct Case {
    const char *paper;
    bool border;
    double font;
    double scale;
  };
  const Case cases[] = {
      {"80mm", false, 30, 18.0 / 28}, {"80mm", false, 10, 1},         {"80mm", true, 14, 12.0 / 14},
      {"58mm", true, 12, 9.0 / 12},   {"58mm", false, 20, 12.0 / 20}, {"roll", true, 12, 1},
      {"76mm", false, 6, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.paper) + (c.border ? " bordered " : " plain ") +
                 std::to_string(c.font));
    PrinterSettings settings;
    settings.paperSize = QString::fromLatin1(c.paper);
    settings.invoiceBorder = c.border;
    settings.fontSize = c.font;
    const QList<ReceiptRow> rows = buildReceiptRows(std::nullopt, false, sale(), "", settings, 0);
    const ReceiptRow *table = firstOf(rows, ReceiptRowKind::table);
    ASSERT_NE(table, nullptr);
    EXPECT_DOUBLE_EQ(*table->scale, c.scale);
    EXPECT_EQ(table->bordered, c.border);
  }

  // A bordered table in Bengali adds a leading number column and five headers. Notes join the item
  // name after a line break, while addons are not shown in the cells.
  PrinterSettings bordered;
  bordered.invoiceBorder = true;
  ReceiptData data = sale();
  ReceiptItem bun;
  bun.name = QStringLiteral("Bun");
  bun.quantity = 3;
  bun.unitPrice = 10;
  bun.notes = QStringLiteral("Less sugar");
  bun.addons = {QStringLiteral("Butter")};
  data.items.append(bun);
  const QList<ReceiptRow> rows = buildReceiptRows(std::nullopt, true, data, "", bordered, 0);
  const ReceiptRow *table = firstOf(rows, ReceiptRowKind::table);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->cells, (QList<QStringList>{{"#", "পণ্য", "পরিমাণ", "একক মূল্য", "সাবটোটাল"},
                                              {"1", "Tea (Large)", "2", "৳30.50", "৳61.00"},
                                              {"2", "Bun\nLess sugar", "3", "৳10.00", "৳30.00"}}));
  // A bordered table is followed by a gap, not a divider.
  const qsizetype at = rows.indexOf(*table);
  EXPECT_EQ(rows[at + 1].kind, ReceiptRowKind::gap);
  EXPECT_EQ(rows[at + 2].kind, ReceiptRowKind::kv);
}

// textKey keeps an empty middle slot, hence the double bar in kv. Table cells are joined with /
// within a row and ; between rows.
TEST(ReceiptRows, TextKey) {
  ReceiptRow kv;
  kv.kind = ReceiptRowKind::kv;
  kv.text = QStringLiteral("Subtotal");
  kv.right = QStringLiteral("৳1.00");
  EXPECT_EQ(kv.textKey(), "kv|Subtotal||৳1.00");
  ReceiptRow table;
  table.kind = ReceiptRowKind::table;
  table.cells = {{"Item", "Qty"}, {"Tea", "2"}};
  EXPECT_EQ(table.textKey(), "table|Item/Qty;Tea/2");
}

// Type text turns - and _ runs into single spaces and capitalises each word's first letter,
// keeping the rest as given. Some types have a Bengali text, while pick_up stays English. Rates
// round to two decimals and drop trailing zeros (12.999 gives 13). Text that is not a date is
// returned unchanged.
TEST(ReceiptTexts, TypesRatesAndDays) {
  EXPECT_EQ(receiptTypeText("dine-in", false), "Dine In");
  EXPECT_EQ(receiptTypeText("dine-in", true), "ডাইন ইন");
  EXPECT_EQ(receiptTypeText("takeaway", true), "টেকঅ্যাওয়ে");
  EXPECT_EQ(receiptTypeText("delivery", false), "Delivery");
  EXPECT_EQ(receiptTypeText("Delivery", false), "Delivery");
  EXPECT_EQ(receiptTypeText("pick_up", true), "Pick Up");
  EXPECT_EQ(receiptTypeText("order", false), "Order");
  EXPECT_EQ(receiptTypeText("DINE-IN", false), "DINE IN");
  EXPECT_EQ(receiptTypeText("--home__delivery", false), "Home Delivery");
  EXPECT_EQ(receiptRateText(5), "5");
  EXPECT_EQ(receiptRateText(7.5), "7.5");
  EXPECT_EQ(receiptRateText(7.125), "7.13");
  EXPECT_EQ(receiptRateText(1250.25), "1,250.25");
  EXPECT_EQ(receiptRateText(12.999), "13");
  EXPECT_EQ(receiptMoney(1250.5), "৳1,250.50");
  EXPECT_EQ(receiptDayText("2024-03-05"), "Mar 5, 2024");
  EXPECT_EQ(receiptDayText("soon"), "soon");
  EXPECT_EQ(receiptStampText(QDateTime(QDate(2024, 3, 1), QTime(9, 30), Qt::UTC)),
            "Mar 1, 2024, 09:30 AM");
}

// With no link and printing off, the list is empty, and a blank link counts as none. The trimmed
// link comes first, with a caption in the chosen language, and is listed even with printQrCode
// off. The custom content follows, without a caption, only when printQrCode is on.
TEST(ReceiptQrCodes, LinkThenCustomCode) {
  PrinterSettings settings;
  EXPECT_TRUE(receiptQrCodes(settings, false, std::nullopt).isEmpty());
  settings.printQrCode = true;
  EXPECT_TRUE(receiptQrCodes(settings, false, QStringLiteral("  ")).isEmpty());
  settings.qrContent = QStringLiteral("wifi:guest");
  EXPECT_EQ(receiptQrCodes(settings, true, QStringLiteral(" https://x/i/1 ")),
            (QList<ReceiptQr>{{"https://x/i/1", QStringLiteral("বিল দেখতে ও রিভিউ দিতে স্ক্যান করুন")},
                              {"wifi:guest", std::nullopt}}));
  settings.printQrCode = false;
  EXPECT_EQ(
      receiptQrCodes(settings, false, QStringLiteral("https://x/i/1")),
      (QList<ReceiptQr>{{"https://x/i/1", QStringLiteral("Scan for your bill & to review us")}}));
}

} // namespace
