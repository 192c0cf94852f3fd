// An order turned back into a POS cart: its lines keyed and summed, its labels and discounts,
// the items body sent when saving, and the kitchen ticket of what an edit added.

#include "features/pos/pos_order_edit.h"

#include "state/state_test_fixture.h"

namespace kordal {
namespace {

// Builds a CartKey for the tests. The addon key is text such as "201,202", and an empty string
// means no addons. fromOrder turns addons listed as 202 then 201 into "201,202", so this is the
// order the tests expect back.
CartKey key(qint64 item, std::optional<qint64> variation = std::nullopt, const char *addons = "") {
  return CartKey{item, variation, QString::fromLatin1(addons)};
}

Json json(const char *text) { return parseJson(std::string_view(text)); }

// Renders a key as "item/variation/addons", with "-" for a missing variation, so whole carts
// compare as string lists in one check. For example key(101, 1002, "201,202") becomes
// "101/1002/201,202". A variation of 0 shows as "0", not "-", because the optional is set.
QString keyText(const CartKey &k) {
  return QString::number(k.menuItemId) + QLatin1Char('/') +
         (k.variationId ? QString::number(*k.variationId) : QStringLiteral("-")) +
         QLatin1Char('/') + k.addonKey;
}

// Lists each line as its key text followed by "=quantity", in the cart's own line order, so
// comparing lists also checks the order of lines.
QStringList cartText(const PosCart &cart) {
  QStringList out;
  for (const PosCart::Line &line : cart.lines())
    out << keyText(line.key) + QLatin1Char('=') + QString::number(line.quantity);
  return out;
}

// Adds the pairs one by one in the order given, so the resulting cart lists its lines in that
// order.
PosCart cartOf(std::initializer_list<std::pair<CartKey, int>> lines) {
  PosCart cart;
  for (const auto &[k, quantity] : lines) cart.add(k, quantity);
  return cart;
}

// Gives each test the fixture's state object, which fromOrder reads for the locale of its labels.
// The tests declared with plain TEST below need no state.
class PosOrderEditTest : public StateTest {};

// Worked through the expected cart. Both 101 lines land on one key once their addons are sorted
// and their string fields are read as numbers, so 2 + 3 = 5. Item 104 has a quantity of 0 (counted
// as 1) and a later line of 2, giving 3. A quantity of -2 or a missing one also counts as 1. Lines
// with item id 0, -3 or no id, and the bare string, are dropped.
TEST_F(PosOrderEditTest, LinesAreKeyedSummedAndCountAtLeastOne) {
  const Json order = json(R"({"id": 9, "items": [
    {"menu_item_id": 101, "menu_variation_id": 1002, "quantity": 2, "notes": "less spicy",
     "addons": [{"id": 202}, {"id": 201}]},
    {"menuItemId": "101", "menuVariationId": "1002", "quantity": "3", "notes": "second line",
     "addons": [{"id": 201}, {"id": "202"}]},
    {"menu_item_id": 104, "quantity": 0},
    {"menu_item_id": 105, "quantity": -2},
    {"menu_item_id": 103},
    {"menu_item_id": 0, "quantity": 4},
    {"menu_item_id": -3, "quantity": 1},
    {"name": "No id", "quantity": 2},
    "not a line",
    {"menu_item_id": 102.9, "menu_variation_id": "abc", "quantity": 2.7},
    {"menu_item_id": 106, "addons": [{"id": 0}, {"id": -1}, "x", {"id": 203}]},
    {"menu_item_id": 107, "menu_variation_id": null, "menuVariationId": 1004, "quantity": 1},
    {"menu_item_id": 108, "addons": "none", "quantity": " 4 "},
    {"menu_item_id": 104, "quantity": 2, "notes": "later"}
  ]})");
  // Lines with the remaining odd fields. 102.9 becomes item 102, the variation "abc" becomes 0 and
  // the quantity 2.7 becomes 2. For 106, addon ids 0 and -1 and the entry "x" are dropped, leaving
  // "203". For 107, a null snake_case variation falls through to the camelCase 1004. For 108,
  // addons given as a string are ignored and " 4 " is trimmed to 4. Each key keeps the position of
  // its first line, so 104 comes second.
  const PosOrderEdit edit = PosOrderEdit::fromOrder(*state, order);
  EXPECT_EQ(cartText(edit.cart),
            (QStringList{"101/1002/201,202=5", "104/-/=3", "105/-/=1", "103/-/=1", "102/0/=2",
                         "106/-/203=1", "107/1004/=1", "108/-/=4"}));
  // edit.lines holds one fetched JSON line per cart key, and in the same order as the cart.
  ASSERT_EQ(edit.lines.size(), 8u);
  for (std::size_t i = 0; i < edit.lines.size(); ++i)
    EXPECT_EQ(edit.lines[i].first, edit.cart.lines()[i].key) << i;
  // The first line of a key wins, and with it its notes.
  EXPECT_EQ(jsonText(jsonAt(*fetchedLine(edit.lines, key(101, 1002, "201,202")), "notes")),
            QStringLiteral("less spicy"));
  // The first 104 line had no notes, so notes stay null even though the later 104 line says
  // "later".
  EXPECT_TRUE(jsonAt(*fetchedLine(edit.lines, key(104)), "notes").is_null());
  // fetchedLine gives nullptr for a key that was never fetched, rather than an empty line.
  EXPECT_EQ(fetchedLine(edit.lines, key(999)), nullptr);

  // Without a list of items the cart is empty.
  for (const char *text : {R"({"id": 1})", R"({"items": {"menu_item_id": 101}})", "[]"}) {
    const PosOrderEdit empty = PosOrderEdit::fromOrder(*state, json(text));
    EXPECT_TRUE(empty.cart.isEmpty()) << text;
    EXPECT_TRUE(empty.lines.empty()) << text;
  }
}

// When both key styles are present the snake_case one wins, as "orderNumber": "ignored" beside
// "order_number" shows. The table id comes from the nested table.id, here the string "5". The
// percentage discount is recovered from the money amount: 50 of a 400 subtotal is 12.5.
TEST_F(PosOrderEditTest, OrderFieldsReadBothKeyStylesAndTheLanguage) {
  const Json snake = json(R"({"id": 7, "order_number": "1042", "status": "preparing",
    "order_type": "delivery", "table": {"id": "5"}, "customer": {"name": "Farhana Islam"},
    "payment_status": "partial", "discount_type": "percentage", "discount_amount": 50,
    "subtotal": 400, "service_charge_percentage": "7.5", "marketplace_discount_percentage": 10,
    "coupon_discount": 20, "loyalty_discount": "15", "orderNumber": "ignored"})");
  const Json camel = json(R"({"id": "8", "orderNumber": "A-9", "orderType": "takeaway",
    "customerName": "Rafi", "paymentStatus": "paid", "discountAmount": "30.5",
    "discountType": "fixed", "serviceChargePercentage": 5, "marketplaceDiscountPercentage": 3,
    "couponDiscount": 1, "loyaltyDiscount": 2, "table": 5})");

  PosOrderEdit edit = PosOrderEdit::fromOrder(*state, snake);
  EXPECT_EQ(edit.id, 7);
  EXPECT_EQ(edit.orderNumber, QStringLiteral("1042"));
  EXPECT_EQ(edit.status, QStringLiteral("preparing"));
  EXPECT_EQ(edit.orderType, QStringLiteral("delivery"));
  EXPECT_EQ(edit.tableId, 5);
  EXPECT_EQ(edit.customerName, QStringLiteral("Farhana Islam"));
  // The labels are display text derived from order_type and payment_status in the state's current
  // locale.
  EXPECT_EQ(edit.typeLabel, QStringLiteral("Delivery"));
  EXPECT_EQ(edit.paymentLabel, QStringLiteral("Partial"));
  EXPECT_EQ(edit.discountType, QStringLiteral("percentage"));
  EXPECT_DOUBLE_EQ(edit.discountAmount, 12.5);
  EXPECT_DOUBLE_EQ(edit.serviceChargePercentage, 7.5);
  EXPECT_DOUBLE_EQ(edit.marketplaceDiscountPercentage, 10);
  EXPECT_DOUBLE_EQ(edit.couponDiscount, 20);
  EXPECT_DOUBLE_EQ(edit.loyaltyDiscount, 15);

  // In camelCase form the id "8" is read as a number, and a missing status defaults to "pending".
  // A table given as a plain number is not read, so tableId stays empty.
  edit = PosOrderEdit::fromOrder(*state, camel);
  EXPECT_EQ(edit.id, 8);
  EXPECT_EQ(edit.orderNumber, QStringLiteral("A-9"));
  EXPECT_EQ(edit.status, QStringLiteral("pending"));
  EXPECT_EQ(edit.orderType, QStringLiteral("takeaway"));
  EXPECT_EQ(edit.tableId, std::nullopt); // not a map
  EXPECT_EQ(edit.customerName, QStringLiteral("Rafi"));
  EXPECT_EQ(edit.typeLabel, QStringLiteral("Takeaway"));
  EXPECT_EQ(edit.paymentLabel, QStringLiteral("Paid"));
  EXPECT_EQ(edit.discountType, QStringLiteral("fixed"));
  EXPECT_DOUBLE_EQ(edit.discountAmount, 30.5);
  EXPECT_DOUBLE_EQ(edit.serviceChargePercentage, 5);
  EXPECT_DOUBLE_EQ(edit.marketplaceDiscountPercentage, 3);
  EXPECT_DOUBLE_EQ(edit.couponDiscount, 1);
  EXPECT_DOUBLE_EQ(edit.loyaltyDiscount, 2);

  // Shows the defaults. The order number falls back to the id as text. A table map with no id
  // gives tableId 0 rather than an empty optional. The order type becomes dine-in with a walk-in
  // customer, and the discount is unpaid and fixed at 0.
  edit = PosOrderEdit::fromOrder(*state, json(R"({"id": 3, "table": {"name": "T1"}})"));
  EXPECT_EQ(edit.orderNumber, QStringLiteral("3"));
  EXPECT_EQ(edit.tableId, 0);
  EXPECT_EQ(edit.orderType, QStringLiteral("dine-in"));
  EXPECT_EQ(edit.customerName, QStringLiteral("Walk-in Customer"));
  EXPECT_EQ(edit.typeLabel, QStringLiteral("Dine In"));
  EXPECT_EQ(edit.paymentLabel, QStringLiteral("Unpaid"));
  EXPECT_EQ(edit.discountType, QStringLiteral("fixed"));
  EXPECT_EQ(edit.discountAmount, 0);
  EXPECT_EQ(edit.serviceChargePercentage, 0);

  // After switching to the bn locale, the default customer name and both labels come out in that
  // language. The order's field values themselves are not localized.
  await(state->toggleLocale());
  ASSERT_EQ(state->locale(), QStringLiteral("bn"));
  edit = PosOrderEdit::fromOrder(*state, json(R"({"id": 3})"));
  EXPECT_EQ(edit.customerName, QStringLiteral("ওয়াক-ইন কাস্টমার"));
  EXPECT_EQ(edit.typeLabel, QStringLiteral("ডাইন ইন"));
  EXPECT_EQ(edit.paymentLabel, QStringLiteral("অপরিশোধিত"));
}

// orderDiscount turns a stored percentage discount back into a percent. First it subtracts
// scheduled_discount_amount from the subtotal, then it takes discount_amount as a share of what
// remains. So 50 of 450 - 50 = 400 gives 12.5. If the base is 0 or below, as with scheduled 400 on
// subtotal 400 or 300, or if the subtotal is missing, the result is 0. The result is clamped to
// between 0 and 100, so 500 of 400 gives 100.
TEST(PosOrderDiscount, PercentagesComeBackFromTheMoneyValue) {
  struct Case {
    const char *order;
    const char *type;
    double value;
  } cases[] = {
      {R"({"discount_type": "percentage", "discount_amount": 50, "subtotal": 400})", "percentage",
       12.5},
      {R"({"discount_type": "percentage", "discount_amount": 50, "subtotal": 400,
           "scheduled_discount_amount": 400})",
       "percentage", 0},
      {R"({"discount_type": "percentage", "discount_amount": 50, "subtotal": 300,
           "scheduled_discount_amount": 400})",
       "percentage", 0},
      {R"({"discount_type": "percentage", "discount_amount": 50, "subtotal": 450,
           "scheduled_discount_amount": 50})",
       "percentage", 12.5},
      {R"({"discountType": "percentage", "discountAmount": "50", "subtotal": "450",
           "scheduledDiscountAmount": "50"})",
       "percentage", 12.5},
      {R"({"discount_type": "percentage", "discount_amount": 500, "subtotal": 400})", "percentage",
       100},
      {R"({"discount_type": "percentage", "discount_amount": -20, "subtotal": 400})", "percentage",
       0},
      {R"({"discount_type": "percentage", "discount_amount": 50})", "percentage", 0},
      // Two decimals, halves away from zero: 0.01 of 8 is 0.125 %.
      {R"({"discount_type": "percentage", "discount_amount": 0.01, "subtotal": 8})", "percentage",
       0.13},
      {R"({"discount_type": "percentage", "discount_amount": 1, "subtotal": 3})", "percentage",
       33.33},
      {R"({"discount_type": "percentage", "discount_amount": 2, "subtotal": 3})", "percentage",
       66.67},
      {R"({"discount_type": "fixed", "discount_amount": 30, "subtotal": 400})", "fixed", 30},
      {R"({"discount_amount": "25.5 tk"})", "fixed", 25.5},
      {R"({"discount_type": "fixed", "discount_amount": -10})", "fixed", 0},
      {R"({"discount_type": "Percentage", "discount_amount": 50, "subtotal": 400})", "fixed", 50},
      {R"({"discount_type": "fixed", "discountType": "percentage", "discount_amount": 50,
           "subtotal": 400})",
       "fixed", 50},
      {R"({"discount_type": null, "discountType": "percentage", "discount_amount": 50,
           "subtotal": 400})",
       "percentage", 12.5},
      {R"({})", "fixed", 0},
  };
  // A fixed discount keeps its amount, with negatives raised to 0 and "25.5 tk" read as 25.5. A
  // missing type means fixed. The type match is exact, so "Percentage" falls to fixed with the raw
  // 50. The snake_case type wins over camelCase unless it is null.
  for (const Case &c : cases) {
    const PosOrderDiscount discount = orderDiscount(json(c.order));
    EXPECT_EQ(discount.type, QString::fromLatin1(c.type)) << c.order;
    EXPECT_DOUBLE_EQ(discount.value, c.value) << c.order;
  }
}

// Items go out in cart order, each with its quantity from the cart, so 101 sends 5 and not the
// fetched 2. menuItemId is always sent. menuVariationId and addons appear only when the key has
// them, and addons expand from "201,202" into id objects. Notes are copied from the fetched line
// unless they are null; an empty string or an object is still sent. A fetched line with no cart
// key adds nothing.
TEST(PosItemsUpdateBody, KeysInOrderAndOptionalOnesOnlyWhenGiven) {
  const PosCart cart = cartOf({{key(101, 1002, "201,202"), 5},
                               {key(104), 1},
                               {key(105), 2},
                               {key(108), 1},
                               {key(110, std::nullopt, "12"), 3}});
  PosFetchedLines lines;
  lines.emplace_back(key(101, 1002, "201,202"),
                     Json{{"menu_item_id", 101}, {"notes", "less spicy"}, {"quantity", 2}});
  lines.emplace_back(key(104), Json{{"menu_item_id", 104}, {"notes", nullptr}});
  lines.emplace_back(key(108), Json{{"menu_item_id", 108}, {"notes", ""}});
  lines.emplace_back(key(110, std::nullopt, "12"), Json{{"notes", Json{{"a", 1}}}});
  lines.emplace_back(key(999), Json{{"notes", "gone"}}); // not in the cart: not sent

  const std::string items =
      R"([{"menuItemId":101,"menuVariationId":1002,"quantity":5,"notes":"less spicy",)"
      R"("addons":[{"id":201},{"id":202}]},{"menuItemId":104,"quantity":1},)"
      R"({"menuItemId":105,"quantity":2},{"menuItemId":108,"quantity":1,"notes":""},)"
      R"({"menuItemId":110,"quantity":3,"notes":{"a":1},"addons":[{"id":12}]}])";
  EXPECT_EQ(buildItemsUpdateBody(cart, lines).dump(), R"({"items":)" + items + "}");

  // Each case adds option keys in front of items. An amount sends discountAmount and discountType
  // together. A negative amount becomes 0.0, and a type other than "percentage", including an
  // empty one, becomes "fixed". A negative service charge becomes 0.0. Options that are not given
  // are left out, and without an amount the type is not sent either.
  struct Case {
    ItemsUpdateOptions options;
    std::string head;
  } cases[] = {
      {{12.5, QStringLiteral("percentage"), 7.5},
       R"("discountAmount":12.5,"discountType":"percentage","serviceChargePercentage":7.5,)"},
      {{-5.0, QStringLiteral("other"), -1.0},
       R"("discountAmount":0.0,"discountType":"fixed","serviceChargePercentage":0.0,)"},
      {{30.0, QString(), std::nullopt}, R"("discountAmount":30.0,"discountType":"fixed",)"},
      {{std::nullopt, QStringLiteral("percentage"), 10.0}, R"("serviceChargePercentage":10.0,)"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(buildItemsUpdateBody(cart, lines, c.options).dump(),
              "{" + c.head + R"("items":)" + items + "}");

  // An empty cart still produces an empty items array, whatever fetched lines there are.
  EXPECT_EQ(buildItemsUpdateBody(PosCart{}, lines).dump(), R"({"items":[]})");
}

// Only keys whose quantity rose appear, each with the size of the rise, in the new cart's order.
// Item 101 goes from 2 to 4 and gives 2. Item 106 is new and gives 2. Item 104 is unchanged and
// item 105 went down, so both drop out.
TEST(PosAddedQuantities, OnlyIncreasesInCartOrder) {
  const PosCart before = cartOf({{key(101, 1001), 2}, {key(104), 1}, {key(105), 3}});
  const PosCart cart = cartOf(
      {{key(104), 1}, {key(101, 1001), 4}, {key(106, std::nullopt, "203"), 2}, {key(105), 1}});
  EXPECT_EQ(cartText(addedQuantities(before, cart)), (QStringList{"101/1001/=2", "106/-/203=2"}));
  EXPECT_TRUE(addedQuantities(cart, cart).isEmpty());
  // Compared with an empty cart, every line counts as added at its full quantity.
  EXPECT_EQ(cartText(addedQuantities(PosCart{}, before)), cartText(before));
  EXPECT_TRUE(addedQuantities(before, PosCart{}).isEmpty());
}

// Supplies menu rows and table rows for kitchenDeltaReceipt. The helper delta() fixes the order
// number, the dine-in type, table id 3 (printed as "T3") and a waiter name, so that each test
// varies only the carts and the status.
class PosKitchenDelta : public StateTest {
protected:
  const Json menuItems = json(R"([
    {"id": 101, "name": "Kacchi Biryani", "kitchenId": 1, "price": 320,
     "variations": [{"id": 1001, "name": "Half", "price": 320},
                    {"id": 1002, "name": "Full", "price": 580}],
     "addons": [{"id": 201, "name": "Extra egg", "price": 30}]},
    {"id": 104, "name": "Chicken Roast", "kitchenId": 1, "price": 220},
    {"id": 107, "name": "Mango Lassi", "kitchenId": 2, "price": 150}])");
  const Json tables = json(R"([{"id": 2, "tableNumber": "T2"}, {"id": 3, "tableNumber": "T3"}])");

  std::optional<ReceiptData> delta(const PosCart &cart, const PosCart &before, const char *status) {
    return kitchenDeltaReceipt(cart, before, QStringLiteral("1042"), QStringLiteral("dine-in"),
                               QString::fromLatin1(status), 3, QStringLiteral("Sohel Rana"),
                               menuItems, tables);
  }
};

// A ticket is produced only for the statuses confirmed, preparing, ready and served, matched
// exactly, so "Confirmed" and "" give none. Item 104 rose from 1 to 3 and prints 2. Item 107 is
// unchanged and is left out. The new 101 line gets its name, its variation "Half" and its addon
// "Extra egg" from the menu rows.
TEST_F(PosKitchenDelta, OnlyOrdersInTheKitchenAndOnlyWhatWasAdded) {
  const PosCart before = cartOf({{key(104), 1}, {key(107), 2}});
  const PosCart cart = cartOf({{key(104), 3}, {key(107), 2}, {key(101, 1001, "201"), 1}});
  for (const char *status : {"pending", "completed", "cancelled", "Confirmed", ""})
    EXPECT_EQ(delta(cart, before, status), std::nullopt) << status;

  for (const char *status : {"confirmed", "preparing", "ready", "served"}) {
    const std::optional<ReceiptData> data = delta(cart, before, status);
    ASSERT_TRUE(data) << status;
    ASSERT_EQ(data->items.size(), 2);
    EXPECT_EQ(data->items[0].name, QStringLiteral("Chicken Roast"));
    EXPECT_EQ(data->items[0].quantity, 2);
    EXPECT_EQ(data->items[1].name, QStringLiteral("Kacchi Biryani"));
    EXPECT_EQ(data->items[1].quantity, 1);
    EXPECT_EQ(data->items[1].variation, QStringLiteral("Half"));
    EXPECT_EQ(data->items[1].addons, QStringList{QStringLiteral("Extra egg")});
    EXPECT_EQ(data->orderNumber, QStringLiteral("1042"));
    EXPECT_EQ(data->orderType, QStringLiteral("dine-in"));
    EXPECT_EQ(data->table, QStringLiteral("T3"));
    EXPECT_EQ(data->waiterName, QStringLiteral("Sohel Rana"));
  }

  // Lowering a quantity or removing a line adds nothing.
  EXPECT_EQ(delta(cartOf({{key(104), 1}, {key(107), 1}}), before, "preparing"), std::nullopt);
  EXPECT_EQ(delta(cartOf({{key(107), 2}}), before, "preparing"), std::nullopt);
  // An unchanged cart gives no receipt at all, rather than a receipt with no items.
  EXPECT_EQ(delta(before, before, "served"), std::nullopt);
  // A table that is not among the rows prints none.
  const std::optional<ReceiptData> noTable =
      kitchenDeltaReceipt(cart, before, QStringLiteral("7"), QStringLiteral("takeaway"),
                          QStringLiteral("ready"), std::nullopt, std::nullopt, menuItems, tables);
  ASSERT_TRUE(noTable);
  EXPECT_EQ(noTable->table, std::nullopt);
  EXPECT_EQ(noTable->waiterName, std::nullopt);
}

// Re-keying a line by its variation makes the whole quantity count as added under the new key.
// Against the old cart, 101/1002 is new at 2, and the vanished 101/1001 adds nothing. The order
// number "9" comes from the id fallback.
TEST_F(PosKitchenDelta, AChangedVariationSendsTheWholeLineUnderItsNewKey) {
  const Json order = json(R"({"id": 9, "status": "preparing", "items": [
    {"menu_item_id": 101, "menu_variation_id": 1001, "quantity": 2, "notes": "no onion"},
    {"menu_item_id": 104, "quantity": 1}]})");
  const PosOrderEdit edit = PosOrderEdit::fromOrder(*state, order);
  PosCart cart = edit.cart;
  PosFetchedLines lines = edit.lines;
  // setVariation returns true because the old key is in the cart. moveFetchedLine must follow it
  // so the fetched line, and with it the "no onion" notes, moves to the new key; otherwise the
  // save body would have no notes for that line.
  ASSERT_TRUE(cart.setVariation(key(101, 1001), 1002));
  moveFetchedLine(lines, key(101, 1001), key(101, 1002));

  const std::optional<ReceiptData> data =
      kitchenDeltaReceipt(cart, edit.cart, edit.orderNumber, edit.orderType, edit.status,
                          edit.tableId, std::nullopt, menuItems, tables);
  ASSERT_TRUE(data);
  ASSERT_EQ(data->items.size(), 1);
  EXPECT_EQ(data->items[0].name, QStringLiteral("Kacchi Biryani"));
  EXPECT_EQ(data->items[0].variation, QStringLiteral("Full"));
  EXPECT_EQ(data->items[0].quantity, 2);
  EXPECT_EQ(data->orderNumber, QStringLiteral("9"));

  // The line keeps its notes under the new key when saved.
  EXPECT_EQ(fetchedLine(lines, key(101, 1001)), nullptr);
  // The body follows cart order and 101 now comes after 104, so the re-keyed line sits at the end
  // of the cart.
  EXPECT_EQ(buildItemsUpdateBody(cart, lines).dump(),
            R"({"items":[{"menuItemId":104,"quantity":1},)"
            R"({"menuItemId":101,"menuVariationId":1002,"quantity":2,"notes":"no onion"}]})");
}

} // namespace
} // namespace kordal
