/*
 * Checks the till's cart model without a server: how a menu item's JSON yields a unit price from a
 * variation and an add-on key, the small readers for variations, options, money text and rows, and
 * PosCart, which merges equal choices into one line. Prices are read leniently, with text numbers
 * accepted and anything malformed counted as 0. The last test carries a cart through posCartLines
 * into computePosTotals.
 */
#include "features/pos/model/pos_cart_model.h"

#include <gtest/gtest.h>

namespace kordal {
namespace {

// Parses the literal JSON fixtures below.
Json j(std::string_view text) { return Json::parse(text); }

// A dish with three sizes (the middle one marked default) and three add-ons.
const Json kBurger = j(R"({
  "id": 7, "name": "Burger", "finalPrice": 999, "hasVariations": true,
  "variations": [
    {"id": 1, "name": "Small", "finalPrice": 200, "price": 250},
    {"id": 2, "name": " Regular ", "finalPrice": "300.50", "isDefault": "TRUE"},
    {"id": 3, "name": "", "price": 400}
  ],
  "addons": [
    {"id": 3, "name": "Cheese", "price": 30},
    {"id": 5, "name": "Egg", "price": "20.25"},
    {"id": 12, "name": "Bacon", "price": 50}
  ]
})");

TEST(CartUnitPrice, VariationChoice) {
  struct Case {
    std::optional<qint64> variation;
    double price;
  } const cases[] = {
      {1, 200},     // finalPrice before price
      {3, 400},     // no finalPrice: price
      {2, 300.50},  // numeric text
      {99, 300.50}, // gone: the default one
      {std::nullopt, 300.50},
  };
  for (const Case &c : cases) {
    // The trace shows -1 for the case with no variation.
    SCOPED_TRACE(c.variation.value_or(-1));
    EXPECT_DOUBLE_EQ(cartUnitPrice(kBurger, c.variation, {}), c.price);
  }
  // No variation marked default: the first one.
  const Json plain = j(R"({"variations": [{"id": 4, "price": 80}, {"id": 6, "price": 90}]})");
  // Unknown id 99 with no default falls back to the first variation, 80.
  EXPECT_DOUBLE_EQ(cartUnitPrice(plain, 99, {}), 80);
  // A finalPrice of 0 is a price, not a missing one.
  const Json free = j(R"({"variations": [{"id": 4, "finalPrice": 0, "price": 80}]})");
  EXPECT_DOUBLE_EQ(cartUnitPrice(free, 4, {}), 0);
}

TEST(CartUnitPrice, ItemPriceAddOnKeysAndBadNumbers) {
  // A present but malformed finalPrice gives 0 rather than falling back to regularPrice; 33.333
  // plus the add-on's 10.005 is 43.338, expected as 43.34; in "5,,7.5,-,7,7" only 5 and 7 match
  // and 7 counts once, so 10+1+2 is 13; text id "5" matches with its unreadable price as 0 and 42
  // matches nothing, giving 12.
  struct Case {
    const char *item;
    const char *addonKey;
    double price;
  } const cases[] = {
      {R"({"finalPrice": 120, "regularPrice": 150})", "", 120},
      {R"({"regularPrice": "150"})", "", 150},
      {R"({"finalPrice": "12abc", "regularPrice": 150})", "", 0}, // malformed text is 0
      {R"({"finalPrice": "1e999"})", "", 0},                      // infinite text is 0
      {R"({"finalPrice": "NaN"})", "", 0},
      {R"({"finalPrice": true})", "", 0},
      {R"({})", "", 0},
      {R"({"finalPrice": 100, "variations": "none", "addons": {"id": 5}})", "5", 100},
      {R"({"finalPrice": 33.333, "addons": [{"id": 1, "price": 10.005}]})", "1", 43.34},
      {R"({"finalPrice": 10, "addons": [{"id": 5, "price": 1}, {"id": 7, "price": 2},
           {"id": 9, "price": 4}]})",
       "5,x,7", 13},
      {R"({"finalPrice": 10, "addons": [{"id": 5, "price": 1}, {"id": 7, "price": 2}]})",
       "5,,7.5,-,7,7", 13},
      {R"({"finalPrice": 10, "addons": [{"id": "5", "price": "abc"}, {"id": 7, "price": "2"}]})",
       "5,7,42", 12},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.item) + " / " + c.addonKey);
    EXPECT_DOUBLE_EQ(cartUnitPrice(j(c.item), std::nullopt, QString::fromLatin1(c.addonKey)),
                     c.price);
  }
  // Small at 200 plus Bacon 50 and Cheese 30 makes 280; the key need not be sorted.
  EXPECT_DOUBLE_EQ(cartUnitPrice(kBurger, 1, QStringLiteral("12,3")), 280);
  // Regular at 300.50 plus Egg at 20.25 is 320.75.
  EXPECT_DOUBLE_EQ(cartUnitPrice(kBurger, 2, QStringLiteral("5")), 320.75);
}

TEST(CartItemReaders, VariationsOptionsMoneyAndRows) {
  // The padded name comes back trimmed.
  EXPECT_EQ(variationName(kBurger, 2), QStringLiteral("Regular"));
  EXPECT_EQ(variationName(kBurger, 3), std::nullopt); // empty name
  EXPECT_EQ(variationName(kBurger, 42), std::nullopt);
  EXPECT_EQ(variationName(kBurger, std::nullopt), std::nullopt);

  // isDefault given as the text "TRUE" still marks variation 2.
  EXPECT_EQ(displayId(defaultVariation(kBurger)), 2);
  EXPECT_EQ(displayId(defaultVariation(j(R"({"variations": [{"id": 8}, {"id": 9}]})"))), 8);
  EXPECT_TRUE(defaultVariation(j(R"({"variations": []})")).is_null());
  // variations must be an array; an object gives null.
  EXPECT_TRUE(defaultVariation(j(R"({"variations": {"id": 1}})")).is_null());

  EXPECT_TRUE(itemHasOptions(kBurger));
  // The text "true" counts as having variations.
  EXPECT_TRUE(itemHasOptions(j(R"({"hasVariations": "true"})")));
  EXPECT_TRUE(itemHasOptions(j(R"({"addons": [{"id": 1}]})")));
  // Empty variations and add-ons mean no options.
  EXPECT_FALSE(itemHasOptions(j(R"({"hasVariations": false, "variations": [], "addons": {}})")));

  // Rounded to whole units with comma groups: 999.49 gives 999 and 1234.5 gives 1,235; -0.4 prints
  // as 0 with no sign, and a minus goes after the symbol.
  EXPECT_EQ(posMoney(0), QStringLiteral("৳0"));
  EXPECT_EQ(posMoney(999.49), QStringLiteral("৳999"));
  EXPECT_EQ(posMoney(1234.5), QStringLiteral("৳1,235"));
  EXPECT_EQ(posMoney(1234567), QStringLiteral("৳1,234,567"));
  EXPECT_EQ(posMoney(-0.4), QStringLiteral("৳0"));
  EXPECT_EQ(posMoney(-1500), QStringLiteral("৳-1,500"));

  // The text id "4" matches 4 and the first match wins, so "a"; the bare 5 is skipped.
  const Json rows = j(R"([{"id": "4", "name": "a"}, 5, {"id": 4, "name": "b"}, {"name": "c"}])");
  EXPECT_EQ(rowName(rowById(rows, 4)), QStringLiteral("a"));
  EXPECT_TRUE(rowById(rows, 99).is_null());
  EXPECT_TRUE(rowById(rows, std::nullopt).is_null());
  EXPECT_TRUE(rowById(j("{}"), 4).is_null());
}

TEST(PosCart, SameChoiceIsOneLineInAnyPickOrder) {
  PosCart cart;
  const Json regular = defaultVariation(kBurger);
  // Add-on ids are sorted into the key, so {12, 3} and {3, 12} both give "3,12" and the quantities
  // add, 1+2=3.
  const CartKey a = cart.addItem(kBurger, regular, {12, 3}, 1);
  const CartKey b = cart.addItem(kBurger, regular, {3, 12}, 2);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.addonKey, QStringLiteral("3,12"));
  EXPECT_EQ(a.variationId, 2);
  ASSERT_EQ(cart.size(), 1);
  EXPECT_EQ(cart.quantityOf(a), 3);

  const Json plainDish = j(R"({"id": 9, "finalPrice": 50})");
  // A null variation gives no variation id and an empty add-on key.
  const CartKey tapped = cart.addItem(plainDish, nullptr, {}, 1);
  cart.addItem(plainDish, nullptr, {}, 1);
  EXPECT_EQ(tapped, (CartKey{9, std::nullopt, QString()}));
  EXPECT_EQ(cart.quantityOf(tapped), 2);
  EXPECT_EQ(cart.size(), 2);
  // Three burgers and two plain dishes make 5 items over 2 lines.
  EXPECT_EQ(cart.itemCount(), 5);

  // Another add-on set is another line.
  cart.addItem(kBurger, regular, {3}, 1);
  EXPECT_EQ(cart.size(), 3);
}

TEST(PosCart, LineEditsKeepOrderRemoveAndMerge) {
  PosCart cart;
  const CartKey small{7, 1, QStringLiteral("3")};
  const CartKey regular{7, 2, QStringLiteral("3")};
  const CartKey fries{11, std::nullopt, QString()};
  cart.add(small, 1);
  cart.add(fries, 2);
  cart.add(regular, 4);

  cart.setQty(small, 5); // in place
  ASSERT_EQ(cart.size(), 3);
  EXPECT_EQ(cart.lines()[0].key, small);
  EXPECT_EQ(cart.lines()[0].quantity, 5);

  EXPECT_FALSE(cart.setVariation(fries, std::nullopt)); // same key
  // Small with variation 2 now has the key of the regular line, so 5+4=9 sits in that line's place
  // and the small line is gone.
  EXPECT_TRUE(cart.setVariation(small, 2));             // merges into the regular line
  ASSERT_EQ(cart.size(), 2);
  EXPECT_EQ(cart.lines()[0].key, fries);
  EXPECT_EQ(cart.lines()[1].key, regular);
  EXPECT_EQ(cart.lines()[1].quantity, 9);

  EXPECT_TRUE(cart.setVariation(fries, 3)); // a new key goes to the end
  EXPECT_EQ(cart.lines()[1].key, (CartKey{11, 3, QString()}));
  EXPECT_FALSE(cart.setVariation(fries, 3)); // no longer in the cart

  // A quantity of zero or less removes the line.
  cart.setQty(regular, 0);
  cart.setQty(CartKey{11, 3, QString()}, -2);
  EXPECT_TRUE(cart.isEmpty());
}

TEST(PosCart, LinesArePricedFromTheMenuInCartOrder) {
  const Json menu = j(R"([
    {"id": 9, "finalPrice": 50, "scheduledDiscountPercentage": "10"},
    {"id": 7, "variations": [{"id": 1, "price": 200}], "addons": [{"id": 3, "price": 30}]}
  ])");
  PosCart cart;
  // Cart order, not menu order, sets the order of the lines.
  cart.add({7, 1, QStringLiteral("3")}, 2);
  cart.add({9, std::nullopt, QString()}, 1);
  cart.add({42, std::nullopt, QString()}, 3); // left the menu
  const std::vector<PosCartLine> lines = posCartLines(cart, menu);
  ASSERT_EQ(lines.size(), 3u);
  // Variation at 200 plus the add-on at 30.
  EXPECT_DOUBLE_EQ(lines[0].unitPrice, 230);
  EXPECT_EQ(lines[0].quantity, 2);
  EXPECT_DOUBLE_EQ(lines[1].unitPrice, 50);
  EXPECT_DOUBLE_EQ(lines[1].scheduledDiscountPercentage, 10);
  // The line that left the menu is kept with a unit price of 0.
  EXPECT_DOUBLE_EQ(lines[2].unitPrice, 0);
  // 2+1+3 is 6 items; 2×230+50+0 is 510; 10 percent of the 50 line is 5.
  const PosTotals t = computePosTotals(lines);
  EXPECT_EQ(t.itemCount, 6);
  EXPECT_DOUBLE_EQ(t.subtotal, 510);
  EXPECT_DOUBLE_EQ(t.scheduledDiscount, 5);
}

} // namespace
} // namespace kordal
