/*
 * Tests the body sent to create an order from a cart, the payment note it may carry, and the guest
 * count rules that feed its options. They also cover how a sale's receipt gets its order number
 * from the create answer, how receipt lines are priced from menu rows, and which parts print after
 * a sale. Each payload is built from the same two-line cart, whose serialized items always open
 * the expected text. Options are set field by field, so each case shows how out-of-range or blank
 * values are turned into defaults or nulls.
 */
#include "features/pos/pos_order_payload.h"
#include "features/pos/pos_sale_receipt.h"

#include <gtest/gtest.h>

namespace kordal {
namespace {

// Two lines: item 7 with no variation or addons at quantity 2, and item 9 with variation 31 and
// addons "3,12" at quantity 1.
PosCart twoLines() {
  PosCart cart;
  cart.add(CartKey{7, std::nullopt, QString()}, 2);
  cart.add(CartKey{9, 31, QStringLiteral("3,12")}, 1);
  return cart;
}

// Unlike the edit body, this create body always sends menuVariationId and notes, as null when
// absent, and an addons array even when it is empty.
const char *kItems =
    R"({"items":[{"menuItemId":7,"menuVariationId":null,"quantity":2,"notes":null,"addons":[]},)"
    R"({"menuItemId":9,"menuVariationId":31,"quantity":1,"notes":null,"addons":[{"id":3},{"id":12}]}],)";

// Dine-in: " 750 " is parsed and capped at 500 guests, a paymentMethodId of -1 becomes null, cash
// adds no note, and paid dine-in is "confirmed". Takeaway: table, guests and waiter become null
// although 5 and 8 are passed. Marketplace fields are null outside delivery, a discount of -5
// becomes 0.0 and the type "weird" becomes fixed. A paid takeaway is "completed", and no
// serviceChargePercentage is sent when none is set.
TEST(PosOrderPayload, BodiesAsSent) {
  struct Case {
    const char *name;
    bool paid;
    const char *orderType;
    std::optional<qint64> table;
    std::optional<qint64> waiter;
    OrderPayloadOptions options;
    const char *rest; // after the items
  };
  OrderPayloadOptions dineIn;
  dineIn.guestCount = parseGuestCount(QStringLiteral(" 750 "));
  dineIn.customerId = 4;
  dineIn.customerName = "Rahim";
  dineIn.customerPhone = "017";
  dineIn.paymentMethodId = -1;
  dineIn.provider = QStringLiteral("cash");
  dineIn.serviceChargePercentage = 5;
  OrderPayloadOptions takeaway;
  takeaway.guestCount = 3;
  takeaway.marketplaceId = 2;
  takeaway.marketplaceOrderId = QStringLiteral("FP-1");
  takeaway.sendToKitchen = false;
  takeaway.provider = QStringLiteral("card");
  takeaway.discountAmount = -5;
  takeaway.discountType = QStringLiteral("weird");
  OrderPayloadOptions delivery;
  delivery.marketplaceId = 2;
  delivery.marketplaceOrderId = QString(200, QLatin1Char('x'));
  delivery.paymentMethodId = 6;
  delivery.provider = QStringLiteral("bkash");
  delivery.reference = QStringLiteral(" 8N7A1B2C3D ");
  delivery.discountAmount = 10;
  delivery.discountType = QStringLiteral("percentage");
  delivery.serviceChargePercentage = -3;
  OrderPayloadOptions blankRef = delivery;
  blankRef.marketplaceOrderId = QStringLiteral("   ");
  const std::string x191(191, 'x');
  const Case cases[] = {
      {"dine-in, cash, guests capped", true, "dine-in", 5, 8, dineIn,
       R"("orderType":"dine-in","customerId":4,"customerName":"Rahim","customerPhone":"017","tableId":5,)"
       R"("guestCount":500,"waiterId":8,"marketplaceId":null,"marketplaceOrderId":null,"discountAmount":0.0,)"
       R"("discountType":"fixed","serviceChargePercentage":5.0,"paymentMethodId":null,"status":"confirmed",)"
       R"("paymentStatus":"paid"})"},
      {"takeaway drops dine-in and delivery fields, card note", true, "takeaway", 5, 8, takeaway,
       R"("orderType":"takeaway","customerId":null,"customerName":null,"customerPhone":null,"tableId":null,)"
       R"("guestCount":null,"waiterId":null,"marketplaceId":null,"marketplaceOrderId":null,"discountAmount":0.0,)"
       R"("discountType":"fixed","paymentMethodId":null,"status":"completed","paymentStatus":"paid","notes":"CARD"})"},
      {"unpaid bKash delivery with a long marketplace id", false, "delivery", 5, 8, delivery,
       nullptr},
      {"blank marketplace id", false, "delivery", std::nullopt, std::nullopt, blankRef,
       R"("orderType":"delivery","customerId":null,"customerName":null,"customerPhone":null,"tableId":null,)"
       R"("guestCount":null,"waiterId":null,"marketplaceId":2,"marketplaceOrderId":null,"discountAmount":10.0,)"
       R"("discountType":"percentage","serviceChargePercentage":0.0,"paymentMethodId":6,"status":"confirmed",)"
       R"("paymentStatus":"unpaid"})"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // For the unpaid delivery case, rest is null and the expected text is built inline. The
    // 200-character marketplace id is cut to 191 characters, the service charge of -3 becomes 0.0
    // and no note is sent despite the reference. A blank id becomes null.
    const Json body = buildOrderPayload(twoLines(), c.paid, QString::fromLatin1(c.orderType),
                                        c.table, c.waiter, c.options);
    std::string expected =
        std::string(kItems) +
        (c.rest ? std::string(c.rest)
                : R"("orderType":"delivery","customerId":null,"customerName":null,)"
                  R"("customerPhone":null,"tableId":null,"guestCount":null,"waiterId":null,)"
                  R"("marketplaceId":2,"marketplaceOrderId":")" +
                      x191 +
                      R"(","discountAmount":10.0,"discountType":"percentage",)"
                      R"("serviceChargePercentage":0.0,"paymentMethodId":6,)"
                      R"("status":"confirmed","paymentStatus":"unpaid"})");
    EXPECT_EQ(dumpJson(body), expected);
  }
}

// A note is made only when the sale is paid and the trimmed provider is neither cash nor blank.
// The provider is trimmed and upper-cased, and the trimmed reference follows " · Ref ". With no
// reference, the note is just the provider.
TEST(PosOrderPayload, PaymentNotes) {
  EXPECT_EQ(paymentNotes(true, QStringLiteral("bkash"), QStringLiteral(" 8N7A1B2C3D ")),
            QStringLiteral("BKASH · Ref 8N7A1B2C3D"));
  EXPECT_EQ(paymentNotes(true, QStringLiteral(" card "), QString()), QStringLiteral("CARD"));
  EXPECT_EQ(paymentNotes(true, QStringLiteral("cash"), QStringLiteral("x")), std::nullopt);
  EXPECT_EQ(paymentNotes(true, QStringLiteral("  "), QStringLiteral("x")), std::nullopt);
  EXPECT_EQ(paymentNotes(false, QStringLiteral("nagad"), QStringLiteral("x")), std::nullopt);

  // A 300-character reference: the note is cut to its first 255 characters.
  const QString reference(300, QLatin1Char('R'));
  const std::optional<QString> note = paymentNotes(true, QStringLiteral("nagad"), reference);
  ASSERT_TRUE(note);
  EXPECT_EQ(note->size(), 255);
  EXPECT_EQ(*note, QString(QStringLiteral("NAGAD · Ref ") + reference).left(255));
  // The same 255-character cut reaches the payload's notes field.
  OrderPayloadOptions options;
  options.provider = QStringLiteral("nagad");
  options.reference = reference;
  const Json body =
      buildOrderPayload(twoLines(), true, QStringLiteral("takeaway"), {}, {}, options);
  EXPECT_EQ(QString::fromStdString(body["notes"].get<std::string>()).size(), 255);

  // A cut never splits a character outside the basic plane into invalid text.
  const QString emoji = QString(243, QLatin1Char('a')) + QString::fromUtf8("😀");
  const std::optional<QString> cut = paymentNotes(true, QStringLiteral("card"), emoji);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->size(), 254);
  EXPECT_FALSE(cut->back().isHighSurrogate());
}

// A guest count must be a whole number above 0 once trimmed, and anything over 500 is capped at
// 500. guestCountMissing is true here only when requireGuestCount is set, no count is given and
// the order is dine-in. Removing any one of these makes it false.
TEST(PosOrderPayload, GuestCountRules) {
  EXPECT_EQ(parseGuestCount(QStringLiteral(" 4 ")), 4);
  EXPECT_EQ(parseGuestCount(QStringLiteral("0")), std::nullopt);
  EXPECT_EQ(parseGuestCount(QStringLiteral("-2")), std::nullopt);
  EXPECT_EQ(parseGuestCount(QStringLiteral("2.5")), std::nullopt);
  EXPECT_EQ(parseGuestCount(QStringLiteral("abc")), std::nullopt);
  EXPECT_EQ(parseGuestCount(QStringLiteral("750")), 500);
  const Json required{{"requireGuestCount", "true"}};
  EXPECT_TRUE(guestCountMissing(required, std::nullopt, QStringLiteral("dine-in")));
  EXPECT_FALSE(guestCountMissing(required, 2, QStringLiteral("dine-in")));
  EXPECT_FALSE(guestCountMissing(required, std::nullopt, QStringLiteral("takeaway")));
  EXPECT_FALSE(guestCountMissing(Json::object(), std::nullopt, QStringLiteral("dine-in")));
}

// The number is read from order_number or orderNumber, at the top level or under data, and a
// numeric 5 becomes "5". Otherwise the row whose id matches the answer is used. An unknown id or
// an empty answer gives nullopt.
TEST(PosSaleReceipt, OrderNumberComesFromTheCreateAnswer) {
  const Json orders =
      Json::parse(R"([{"id":12,"order_number":"ORD-99"},{"id":11,"orderNumber":"ORD-42"}])");
  EXPECT_EQ(saleOrderNumber(Json{{"id", 11}, {"order_number", "A-7"}}, orders),
            QStringLiteral("A-7"));
  EXPECT_EQ(saleOrderNumber(Json{{"data", Json{{"id", 11}, {"orderNumber", 5}}}}, orders),
            QStringLiteral("5"));
  // No number in the answer: the listed row with the answer's id, never the newest row.
  EXPECT_EQ(saleOrderNumber(Json{{"id", 11}}, orders), QStringLiteral("ORD-42"));
  EXPECT_EQ(saleOrderNumber(Json{{"id", 13}}, orders), std::nullopt);
  EXPECT_EQ(saleOrderNumber(Json(), orders), std::nullopt);
}

// Item 7 is not among the menu rows, so its line keeps quantity 2 with an empty name and a price
// of 0. Item 9 is priced from its variation's finalPrice 150 plus the addons in its key, 20 + 10 =
// 180; Ham is not in the key and is not added. Addon names follow the menu row order, and
// kitchenId "2" is read as 2. The table prints its name because tableNumber is null. An empty
// phone and an unpaid sale leave phone and payment method empty.
TEST(PosSaleReceipt, ReceiptDataFromCart) {
  const Json items = Json::parse(R"([
    {"id":9,"name":"Burger","kitchenId":"2","finalPrice":100,
     "variations":[{"id":31,"name":"Large","finalPrice":150}],
     "addons":[{"id":12,"name":"Cheese","price":20},{"id":3,"name":"Egg","price":10},{"id":4,"name":"Ham","price":5}]}])");
  const PosCart cart = twoLines();
  std::vector<CartKey> keys;
  for (const PosCart::Line &line : cart.lines()) keys.push_back(line.key);
  PosTotals totals;
  totals.subtotal = 180;
  totals.total = 189;
  totals.vat = 9;
  SaleReceiptOptions options;
  options.customer = Json{{"name", "Rahim"}, {"phoneNumber", ""}};
  options.paid = false;
  options.paymentMethod = QStringLiteral("Cash");
  options.totals = totals;
  const ReceiptData data = receiptDataFromCart(
      keys, items, QStringLiteral("ORD-5"), QStringLiteral("dine-in"), cart,
      Json{{"name", "T2"}, {"tableNumber", nullptr}}, QStringLiteral("Karim"), options);
  ASSERT_EQ(data.items.size(), 2);
  EXPECT_EQ(data.items[0].name, QString()); // left the menu
  EXPECT_EQ(data.items[0].quantity, 2);
  EXPECT_EQ(data.items[0].unitPrice, 0);
  EXPECT_EQ(data.items[1].name, QStringLiteral("Burger"));
  EXPECT_EQ(data.items[1].variation, QStringLiteral("Large"));
  EXPECT_EQ(data.items[1].addons, (QStringList{QStringLiteral("Cheese"), QStringLiteral("Egg")}));
  EXPECT_EQ(data.items[1].unitPrice, 180);
  EXPECT_EQ(data.items[1].kitchenId, 2);
  EXPECT_EQ(data.table, QStringLiteral("T2"));
  EXPECT_EQ(data.customerName, QStringLiteral("Rahim"));
  EXPECT_EQ(data.customerPhone, std::nullopt);
  EXPECT_EQ(data.paymentMethod, std::nullopt); // unpaid
  EXPECT_EQ(data.storedTotal, 189);
  EXPECT_EQ(data.tax, 9);
  EXPECT_EQ(data.orderNumber, QStringLiteral("ORD-5"));
}

// In the expected plan, the first part follows kot and the last follows autoPrint in the same way.
// Each is whole for a new sale or an uncooked bill, added for a cooked bill with added dishes, and
// none when its switch is off or a cooked edit added nothing.
TEST(PosSalePrintPlan, WhatPrintsAfterASale) {
  using P = SalePrintPlan::Part;
  struct Case {
    const char *name;
    bool kot, autoPrint, paid, hasAdded, bill, cooked;
    SalePrintPlan plan;
  };
  const Case cases[] = {
      {"kot, unpaid sale, auto receipts: ticket and labels",
       true,
       true,
       false,
       false,
       false,
       false,
       {P::whole, false, false, P::whole}},
      {"kot, paid sale, auto receipts: all three",
       true,
       true,
       true,
       false,
       false,
       false,
       {P::whole, true, true, P::whole}},
      {"nothing switched on",
       false,
       false,
       false,
       false,
       false,
       false,
       {P::none, true, false, P::none}},
      {"no kot, auto receipts, unpaid",
       false,
       true,
       false,
       false,
       false,
       false,
       {P::none, true, true, P::whole}},
      {"paid bill in the kitchen with added dishes",
       true,
       true,
       true,
       true,
       true,
       true,
       {P::added, true, true, P::added}},
      {"edit that added nothing",
       true,
       true,
       false,
       false,
       true,
       true,
       {P::none, false, false, P::none}},
      {"pending bill, unpaid: like a sale without receipt",
       true,
       true,
       false,
       false,
       true,
       false,
       {P::whole, false, false, P::whole}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(salePrintPlan(c.kot, c.autoPrint, c.paid, c.hasAdded, c.bill, c.cooked), c.plan);
  }
}

} // namespace
} // namespace kordal
