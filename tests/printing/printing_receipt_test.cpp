/*
 * Tests for reading an order's JSON into ReceiptData, reading printer settings into
 * PrinterSettings, building the body that changes one branch's settings, and parsing a paper
 * width. ReceiptData::fromOrder takes snake or camel keys, text or numbers and nested objects, and
 * fills gaps with defaults or the Clock time. PrinterSettings::fromJson falls back to defaults and
 * clamps sizes. fromRows picks one branch's row from a list, which may be bare or wrapped, before
 * reading it. printerSettingsPatchBody lays a patch over the row it would choose.
 * Clock::setOverride is reset at the end of the test that sets it.
 */
#include "features/printing/printing_receipt.h"

#include "core/clock.h"

#include <gtest/gtest.h>

using namespace kordal;

namespace {

// Every test writes its input as JSON text and parses it here.
Json receiptJson(const char *text) { return parseJson(std::string_view(text)); }

// A non-empty offline_ref replaces the order number, while an empty one is ignored. An id stands
// in for a missing number, but zero counts as no id. A branch object's id wins over branch_id.
// branch_id is used when branch is not an object, text like "4" is read as a number, and zero
// means none.
TEST(ReceiptFromOrder, NumberReferenceAndIds) {
  struct Case {
    const char *order;
    std::optional<QString> number;
    std::optional<QString> ref;
    std::optional<qint64> id;
    std::optional<qint64> branch;
  };
  const Case cases[] = {
      {R"({"offline_ref":"T-1A2B3C4D","order_number":105})", std::nullopt, QString("T-1A2B3C4D"),
       std::nullopt, std::nullopt},
      {R"({"offline_ref":"","order_number":105})", QString("105"), std::nullopt, std::nullopt,
       std::nullopt},
      {R"({"id":77})", QString("77"), std::nullopt, 77, std::nullopt},
      {R"({"id":0,"orderNumber":"A-9"})", QString("A-9"), std::nullopt, std::nullopt, std::nullopt},
      {R"({"branch":{"id":3},"branch_id":5})", std::nullopt, std::nullopt, std::nullopt, 3},
      {R"({"branch":"Main","branch_id":5})", std::nullopt, std::nullopt, std::nullopt, 5},
      {R"({"branchId":"4"})", std::nullopt, std::nullopt, std::nullopt, 4},
      {R"({"branch_id":0})", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.order);
    const ReceiptData data = ReceiptData::fromOrder(receiptJson(c.order));
    EXPECT_EQ(data.orderNumber, c.number);
    EXPECT_EQ(data.offlineRef, c.ref);
    EXPECT_EQ(data.orderId, c.id);
    EXPECT_EQ(data.branchId, c.branch);
  }
}

// A table object needs table_number, since a name alone gives no table. A numeric table becomes
// text. A payment method object's name is trimmed, and an empty string gives none. A marketplace
// id alone gives none. Only payment_status paid sets paid, and the snake key decides over the
// camel one. A missing type reads as "order".
TEST(ReceiptFromOrder, TablePaymentAndMarketplace) {
  EXPECT_EQ(ReceiptData::fromOrder(receiptJson(R"({"table":{"name":"T"}})")).table, std::nullopt);
  EXPECT_EQ(ReceiptData::fromOrder(receiptJson(R"({"table":{"table_number":"5"}})")).table,
            QString("5"));
  EXPECT_EQ(ReceiptData::fromOrder(receiptJson(R"({"table":12})")).table, QString("12"));
  EXPECT_EQ(
      ReceiptData::fromOrder(receiptJson(R"({"payment_method":{"name":"  Cash "}})")).paymentMethod,
      QString("Cash"));
  EXPECT_EQ(ReceiptData::fromOrder(receiptJson(R"({"payment_method":""})")).paymentMethod,
            std::nullopt);
  EXPECT_EQ(ReceiptData::fromOrder(
                receiptJson(R"({"marketplace":{"name":"Market One","order_id":"F-9"}})"))
                .marketplace,
            QString("Market One · F-9"));
  EXPECT_EQ(
      ReceiptData::fromOrder(receiptJson(R"({"marketplace":{"name":"Market One"}})")).marketplace,
      QString("Market One"));
  EXPECT_EQ(
      ReceiptData::fromOrder(receiptJson(R"({"marketplace":{"order_id":"F-9"}})")).marketplace,
      std::nullopt);
  EXPECT_TRUE(ReceiptData::fromOrder(receiptJson(R"({"payment_status":"paid"})")).paid);
  EXPECT_FALSE(
      ReceiptData::fromOrder(receiptJson(R"({"payment_status":"partial","paymentStatus":"paid"})"))
          .paid);
  EXPECT_EQ(ReceiptData::fromOrder(receiptJson(R"({})")).orderType, "order");
  const ReceiptData customer = ReceiptData::fromOrder(receiptJson(
      R"({"customer":{"name":"Rina"},"customerPhone":"017","waiter":{"name":"Sohel"}})"));
  EXPECT_EQ(customer.customerName, QString("Rina"));
  EXPECT_EQ(customer.customerPhone, QString("017"));
  EXPECT_EQ(customer.waiterName, QString("Sohel"));
}

// Tendered amounts are read only when the invoice fields enable them, and numbers given as padded
// text parse. Without invoice fields, the tendered amounts and the delivery date and charge are
// all dropped.
TEST(ReceiptFromOrder, InvoiceFieldsGateTheirValues) {
  const ReceiptData tendered = ReceiptData::fromOrder(receiptJson(
      R"({"invoice_fields":{"tendered":true},"customer_paid":"500","returned_amount":20,"paid_amount":" 12.5 "})"));
  EXPECT_EQ(tendered.customerPaid, 500.0);
  EXPECT_EQ(tendered.returnedAmount, 20.0);
  EXPECT_EQ(tendered.paidAmount, 12.5);

  const ReceiptData closed = ReceiptData::fromOrder(receiptJson(
      R"({"customer_paid":500,"returned_amount":20,"delivery_date":"2024-03-01","delivery_charge":60})"));
  EXPECT_EQ(closed.customerPaid, std::nullopt);
  EXPECT_EQ(closed.returnedAmount, std::nullopt);
  EXPECT_EQ(closed.deliveryDate, std::nullopt);
  EXPECT_EQ(closed.deliveryCharge, std::nullopt);

  // Inside the invoice fields the camel-case key decides first.
  const ReceiptData delivery = ReceiptData::fromOrder(receiptJson(
      R"({"invoiceFields":{"deliveryDate":"true","delivery_date":false,"deliveryCharge":1},
          "delivery_date":" 2024-03-01 ","delivery_charge":"x"})"));
  // The text "true" and the number 1 count as enabling. The enabled date is trimmed, and a charge
  // that is not a number still gives none.
  EXPECT_EQ(delivery.deliveryDate, QString("2024-03-01"));
  EXPECT_EQ(delivery.deliveryCharge, std::nullopt); // not a number
}

// A trailing Z keeps UTC, and a time without a zone stays local. Unparsable or missing times take
// the Clock time, which is overridden here and then cleared so later tests see the real clock.
TEST(ReceiptFromOrder, CreatedAtKeepsItsZone) {
  const ReceiptData utc =
      ReceiptData::fromOrder(receiptJson(R"({"created_at":"2024-03-01T09:30:00Z"})"));
  EXPECT_EQ(utc.createdAt.timeSpec(), Qt::UTC);
  EXPECT_EQ(utc.createdAt.time(), QTime(9, 30));
  const ReceiptData local =
      ReceiptData::fromOrder(receiptJson(R"({"createdAt":"2024-03-01 21:05"})"));
  EXPECT_EQ(local.createdAt.timeSpec(), Qt::LocalTime);
  EXPECT_EQ(local.createdAt.time(), QTime(21, 5));

  const QDateTime fixed(QDate(2025, 6, 1), QTime(10, 0));
  Clock::setOverride([fixed] { return fixed; });
  EXPECT_EQ(ReceiptData::fromOrder(receiptJson(R"({"created_at":"yesterday"})")).createdAt, fixed);
  EXPECT_EQ(ReceiptData::fromOrder(receiptJson(R"({})")).createdAt, fixed);
  Clock::setOverride({});
}

// The name gets the variation in parentheses, and text quantities and prices parse. Of the addons
// only non-empty object names are kept, so "Milk" and the empty name are dropped. Addons that are
// not a list give none. A non-object element still becomes an item with an empty name. A null
// total reads as 0.
TEST(ReceiptFromOrder, ItemsAndTotals) {
  const ReceiptData data = ReceiptData::fromOrder(receiptJson(R"({"items":[
      {"menuItemName":"Tea","variation_name":"Large","quantity":"2","unit_price":"30.5",
       "addons":[{"name":"Sugar"},{"name":""},"Milk"],"notes":"  Less sugar "},
      {"name":"Bun","quantity":1,"unitPrice":10,"addons":"none"},
      "not an item"],"total":null})"));
  ASSERT_EQ(data.items.size(), 3);
  const ReceiptItem &tea = data.items[0];
  EXPECT_EQ(tea.name, "Tea (Large)");
  EXPECT_EQ(tea.variation, QString("Large"));
  EXPECT_EQ(tea.quantity, 2);
  EXPECT_EQ(tea.unitPrice, 30.5);
  EXPECT_EQ(tea.addons, QStringList{"Sugar"});
  EXPECT_EQ(tea.notes, QString("Less sugar"));
  EXPECT_EQ(tea.kitchenId, std::nullopt);
  EXPECT_TRUE(data.items[1].addons.isEmpty());
  EXPECT_EQ(data.items[2].name, "");
  // An order always carries stored amounts (0 when absent).
  EXPECT_EQ(data.storedSubtotal, 0.0);
  EXPECT_EQ(data.storedTotal, 0.0);

  ReceiptData computed;
  computed.items = {data.items[0], data.items[1]};
  // 2 × 30.5 + 1 × 10 = 71.
  EXPECT_EQ(computed.subtotal(), 71.0);
  computed.discount = 100;
  // A discount above the subtotal gives a total of 0, never a negative one.
  EXPECT_EQ(computed.total(), 0.0);
  computed.discount = 1;
  computed.tax = 3.5;
  computed.deliveryFee = 60;
  // 71 − 1 + 3.5 + 60 = 133.5.
  EXPECT_DOUBLE_EQ(computed.total(), 133.5);
  computed.storedTotal = 10;
  // A set stored total replaces the computed one.
  EXPECT_EQ(computed.total(), 10.0);
}

// Logo sizes round and clamp to 40–200: 120.6 gives 121, 500 gives 200 and 39.5 gives 40. Null,
// non-numeric and infinite values give the default 80, and padded text parses. The kitchen font
// rounds and clamps to 10–32, while zero, negative and non-numeric values give none.
TEST(PrinterSettingsRead, DefaultsAndClamps) {
  const PrinterSettings defaults = PrinterSettings::fromJson(Json::object());
  EXPECT_EQ(defaults, PrinterSettings{});
  EXPECT_EQ(defaults.paperSize, "80mm");
  EXPECT_EQ(defaults.fontSize, 12);
  EXPECT_EQ(defaults.printCopies, 1);
  EXPECT_EQ(defaults.logoSize, 80);
  EXPECT_TRUE(defaults.includeOrderTime && defaults.includeWaiterName &&
              defaults.includeTableNumber && defaults.showRestaurantName && defaults.showAddress);
  EXPECT_FALSE(defaults.invoiceBorder || defaults.autoPrint || defaults.receiptCompact);

  struct LogoCase {
    Json value;
    double expected;
  };
  const LogoCase logos[] = {{Json("120.6"), 121}, {Json(500), 200},    {Json(10), 40},
                            {Json(39.5), 40},     {Json(nullptr), 80}, {Json("big"), 80},
                            {Json(" 150 "), 150}, {Json("inf"), 80}};
  for (const LogoCase &c : logos) {
    SCOPED_TRACE(c.value.dump());
    EXPECT_EQ(PrinterSettings::fromJson(Json{{"logoSize", c.value}}).logoSize, c.expected);
  }

  struct KotCase {
    Json value;
    std::optional<int> expected;
  };
  const KotCase kots[] = {{Json("8"), 10},
                          {Json(40.6), 32},
                          {Json(40), 32},
                          {Json(0), std::nullopt},
                          {Json("big"), std::nullopt},
                          {Json(nullptr), std::nullopt},
                          {Json(14.5), 15},
                          {Json(-3), std::nullopt}};
  for (const KotCase &c : kots) {
    SCOPED_TRACE(c.value.dump());
    EXPECT_EQ(PrinterSettings::fromJson(Json{{"kotFontSize", c.value}}).kotFontSize, c.expected);
  }

  // Blank or zero values give the defaults, and a blank header gives none. "TRUE" and 1 read as
  // true, and null keeps the default true. qrContent is trimmed, and 25 copies pass unclamped.
  const PrinterSettings odd = PrinterSettings::fromJson(receiptJson(
      R"({"paperSize":"  ","fontSize":0,"printCopies":0,"headerText":"  ","includeWaiterName":false,
             "includeOrderTime":"TRUE","showAddress":null,"qrContent":" hi ","printQrCode":1})"));
  EXPECT_EQ(odd.paperSize, "80mm");
  EXPECT_EQ(odd.fontSize, 12);
  EXPECT_EQ(odd.printCopies, 1);
  EXPECT_EQ(odd.headerText, std::nullopt);
  EXPECT_FALSE(odd.includeWaiterName);
  EXPECT_TRUE(odd.includeOrderTime);
  EXPECT_TRUE(odd.showAddress);
  EXPECT_EQ(odd.qrContent, QString("hi"));
  EXPECT_TRUE(odd.printQrCode);
  EXPECT_EQ(PrinterSettings::fromJson(receiptJson(R"({"printCopies":25})")).printCopies, 25);
}

// A present invoiceBorder decides even when null, which reads as false. printBorder is used only
// when invoiceBorder is absent.
TEST(PrinterSettingsRead, BorderFallsBackToTheOlderKey) {
  EXPECT_TRUE(PrinterSettings::fromJson(receiptJson(R"({"printBorder":true})")).invoiceBorder);
  EXPECT_FALSE(
      PrinterSettings::fromJson(receiptJson(R"({"invoiceBorder":null,"printBorder":true})"))
          .invoiceBorder);
  EXPECT_TRUE(
      PrinterSettings::fromJson(receiptJson(R"({"invoiceBorder":"true","printBorder":false})"))
          .invoiceBorder);
}

// Rows may sit under data, under rows or in a bare list, and branchId text is compared as a
// number. An unmatched or absent branch takes the first row, and empty or non-list input gives the
// defaults. With [5, …] and branch 2, the first element 5 is read as an empty row, which gives the
// defaults.
TEST(PrinterSettingsRead, RowOfTheBranch) {
  const Json answer = receiptJson(R"({"data":[{"branchId":1,"fontSize":0},
                                     {"branchId":2,"printCopies":0,"logoSize":"250","fontSize":14}]})");
  const PrinterSettings two = PrinterSettings::fromRows(answer, 2);
  EXPECT_EQ(two.printCopies, 1);
  EXPECT_EQ(two.logoSize, 200);
  EXPECT_EQ(two.fontSize, 14);
  EXPECT_EQ(PrinterSettings::fromRows(answer, 9).fontSize, 12); // the first row
  EXPECT_EQ(PrinterSettings::fromRows(answer, std::nullopt).fontSize, 12);

  const Json list =
      receiptJson(R"([{"branchId":"2","paperSize":"58mm"},{"branchId":1,"paperSize":"76mm"}])");
  EXPECT_EQ(PrinterSettings::fromRows(list, 1).paperSize, "76mm");
  EXPECT_EQ(PrinterSettings::fromRows(list, 2).paperSize, "58mm");
  EXPECT_EQ(
      PrinterSettings::fromRows(receiptJson(R"({"rows":[{"branchId":3,"paperSize":"58mm"}]})"), 3)
          .paperSize,
      "58mm");
  for (const char *none : {R"({"data":[]})", R"({"data":{}})", "null", R"("text")", "[]"}) {
    SCOPED_TRACE(none);
    EXPECT_EQ(PrinterSettings::fromRows(receiptJson(none), 1), PrinterSettings{});
  }
  // Elements that are not objects read as empty rows.
  EXPECT_EQ(
      PrinterSettings::fromRows(receiptJson(R"([5,{"branchId":1,"fontSize":9}])"), 1).fontSize, 9);
  EXPECT_EQ(PrinterSettings::fromRows(receiptJson(R"([5,{"branchId":1,"fontSize":9}])"), 2),
            PrinterSettings{});
}

// The chosen branch's row gets the patch on top. With no branch, the first row is used. A branch
// without a row gets a copy of the first row minus its id, with branchId set. An empty list gives
// just branchId plus the patch, or the patch alone when no branch is chosen.
TEST(PrinterSettingsPatch, BodyPerSelectedBranch) {
  const Json answer =
      receiptJson(R"({"data":[{"id":1,"branchId":1,"paperSize":"80mm","logoSize":80},
                                     {"id":2,"branchId":2,"paperSize":"58mm"}]})");
  const Json patch = receiptJson(R"({"kotWaiterName":true})");
  struct Case {
    std::optional<qint64> branch;
    const char *body;
  };
  const Case cases[] = {
      // Its own row, changed.
      {2, R"({"id":2,"branchId":2,"paperSize":"58mm","kotWaiterName":true})"},
      // All branches: the first row, as shown.
      {std::nullopt,
       R"({"id":1,"branchId":1,"paperSize":"80mm","logoSize":80,"kotWaiterName":true})"},
      // A branch without a row: a new row made of the one shown, never branch 1's row.
      {3, R"({"branchId":3,"paperSize":"80mm","logoSize":80,"kotWaiterName":true})"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(dumpJson(printerSettingsPatchBody(answer, c.branch, patch)),
              dumpJson(receiptJson(c.body)));
  }
  EXPECT_EQ(dumpJson(printerSettingsPatchBody(receiptJson("[]"), 4, patch)),
            dumpJson(receiptJson(R"({"branchId":4,"kotWaiterName":true})")));
  EXPECT_EQ(dumpJson(printerSettingsPatchBody(receiptJson("[]"), std::nullopt, patch)),
            dumpJson(patch));
  // The patch wins over the row's own values.
  EXPECT_EQ(printerSettingsPatchBody(answer, 1, receiptJson(R"({"logoSize":120})"))["logoSize"],
            120);
}

// The width is taken from the text's number part, and text with no number or one that does not
// parse, such as 1.2.3, falls back to 80.
TEST(PaperWidth, FirstNumberOfTheText) {
  EXPECT_EQ(paperWidthMm(QStringLiteral("58mm")), 58);
  EXPECT_EQ(paperWidthMm(QStringLiteral("80mm")), 80);
  EXPECT_EQ(paperWidthMm(QStringLiteral("76.5 mm roll")), 76.5);
  EXPECT_EQ(paperWidthMm(QStringLiteral("wide")), 80);
  EXPECT_EQ(paperWidthMm(QStringLiteral("1.2.3")), 80);
}

} // namespace
