// The waiter screens' rules without a window: tile columns, table titles and seats, open
// orders of a table, waiter ids, the dish filter, line keys, the cart total and the outlet rule.

#include "features/pos/pos_order_payload.h"
#include "features/waiter/model/waiter_model.h"
#include "features/waiter/waiter_screen.h"

#include <gtest/gtest.h>

namespace kordal {
namespace {

// The cases fit a tile 190 wide, scaled up by text sizes above 1 but never down, divided into the
// width and rounded half up with a cap of six: 285 / 190 = 1.5 gives 2 while 284 gives 1, 427.5 /
// (190 × 1.5) = 1.5 gives 2, and 285 at 0.8 counts as 1.0 and also gives 2.
TEST(WaiterModel, TileColumnsRoundHalfUpAndStopAtSix) {
  const struct {
    double width;
    double scale;
    int columns;
  } cases[] = {
      {100, 1.0, 1},  {284, 1.0, 1}, {285, 1.0, 2},   {1044, 1.0, 5}, {1045, 1.0, 6},
      {4000, 1.0, 6}, {285, 1.5, 1}, {427.5, 1.5, 2}, {285, 0.8, 2}, // small text never shrinks the
                                                                     // tile
  };
  for (const auto &c : cases)
    EXPECT_EQ(waiterTileColumns(c.width, c.scale), c.columns) << c.width << " at " << c.scale;
  // Both checks fit a gap of 12 between columns: (408 − 2 × 12) / 3 = 128, and a single column has
  // no gap, so 300 stays 300.
  EXPECT_DOUBLE_EQ(waiterTileWidth(408, 3), 128);
  EXPECT_DOUBLE_EQ(waiterTileWidth(300, 1), 300);
}

// The same half-up rounding with a 180 tile: 269 / 180 ≈ 1.49 gives 1, 270 / 180 = 1.5 gives 2,
// and 5000 / 180 ≈ 27.8 stops at eight.
TEST(WaiterModel, DishColumnsUseTheScaledTileOf180UpToEight) {
  EXPECT_EQ(waiterItemColumns(269, 1.0), 1);
  EXPECT_EQ(waiterItemColumns(270, 1.0), 2);
  EXPECT_EQ(waiterItemColumns(5000, 1.0), 8);
}

TEST(WaiterModel, TableTitleSeatsAndNumber) {
  // A trimmed name wins. Otherwise the prefix and the raw number are joined by one space and the
  // whole is trimmed, so " 7 " keeps its leading space as "Table  7", and a missing number leaves
  // the bare prefix.
  const struct {
    const char *table;
    const char *title;
  } titles[] = {
      {R"({"name": "  Patio  ", "tableNumber": "5"})", "Patio"},
      {R"({"name": "", "tableNumber": 5})", "Table 5"},
      {R"({"name": "   ", "tableNumber": " 7 "})", "Table  7"},
      {R"({"name": null, "tableNumber": "R1"})", "Table R1"},
      {R"({})", "Table"},
  };
  for (const auto &c : titles)
    EXPECT_EQ(waiterTableTitle(Json::parse(c.table), QStringLiteral("Table")),
              QString::fromUtf8(c.title))
        << c.table;
  // The prefix is used as the caller gives it, so a translated word works the same way.
  EXPECT_EQ(waiterTableTitle(Json{{"tableNumber", 3}}, QStringLiteral("টেবিল")),
            QStringLiteral("টেবিল 3"));

  // Capacity may be a number or a numeric string and is truncated, so 2.9 gives 2; only positive
  // values give seats, and zero, negative, missing or non-numeric capacity gives none.
  const struct {
    const char *table;
    std::optional<qint64> seats;
  } seats[] = {
      {R"({"capacity": 4})", 4},    {R"({"capacity": "6"})", 6},
      {R"({"capacity": 0})", {}},   {R"({})", {}},
      {R"({"capacity": "x"})", {}}, {R"({"capacity": -2})", {}},
      {R"({"capacity": 2.9})", 2},
  };
  for (const auto &c : seats) EXPECT_EQ(tableSeats(Json::parse(c.table)), c.seats) << c.table;

  // Unlike the title, the bare number is trimmed, and a null number gives an empty string.
  EXPECT_EQ(tableNumberText(Json{{"tableNumber", " 12 "}}), QStringLiteral("12"));
  EXPECT_EQ(tableNumberText(Json{{"tableNumber", nullptr}}), QString());
}

TEST(WaiterModel, OpenOrdersOfATableMatchTheTrimmedNumberAndOpenStatuses) {
  // Orders 1–4 name table "5" as a plain string or in an object's table_number, tableNumber or
  // name. Orders 5–7 have closed statuses, and 9 names another table. Order 10 keeps its leading
  // space, so only the table's side is trimmed. Orders 11 and 12 name no table.
  const Json orders = Json::parse(R"([
    {"id": 1, "order_number": "1001", "table": {"table_number": "5"}, "status": "pending"},
    {"id": 2, "order_number": "1002", "table": "5", "status": "confirmed"},
    {"id": 3, "order_number": "1003", "table": {"tableNumber": "5"}, "status": "preparing"},
    {"id": 4, "order_number": "1004", "table": {"name": "5"}, "status": "ready"},
    {"id": 5, "table": "5", "status": "delivered"},
    {"id": 6, "table": "5", "status": "completed"},
    {"id": 7, "table": "5", "status": "cancelled"},
    {"id": 8, "table": "5"},
    {"id": 9, "table": "15", "status": "pending"},
    {"id": 10, "table": " 5", "status": "pending"},
    {"id": 11, "table": "", "status": "pending"},
    {"id": 12, "status": "pending"}
  ])");
  const auto ids = [&](const Json &table) {
    std::vector<qint64> found;
    for (const Json &order : activeTableOrdersIn(orders, table))
      found.push_back(jsonInt(order["id"]));
    return found;
  };
  // A missing status reads as "pending".
  EXPECT_EQ(ids(Json{{"tableNumber", " 5 "}}), (std::vector<qint64>{1, 2, 3, 4, 8}));
  // An integer table number matches the string "5" on the orders.
  EXPECT_EQ(ids(Json{{"tableNumber", 5}}), (std::vector<qint64>{1, 2, 3, 4, 8}));
  // Blank or missing numbers are free whatever the orders name.
  EXPECT_TRUE(ids(Json{{"tableNumber", ""}}).empty());
  EXPECT_TRUE(ids(Json{{"tableNumber", "   "}}).empty());
  EXPECT_TRUE(ids(Json{{"name", "5"}}).empty());
  // Orders that are not an array give no matches.
  EXPECT_TRUE(activeTableOrdersIn(Json::object(), Json{{"tableNumber", "5"}}).empty());
}

TEST(WaiterModel, WaiterIdsAreTruncatedParsedOrZero) {
  // 12.7 truncates to 12 and "13" parses, but "w-3" does not parse and gives 0. An entry that is
  // not an object still yields a choice with id 0 and no name, so the count stays at five.
  const Json menu = Json::parse(R"({"waiters": [
    {"id": 11, "name": "Sohel"}, {"id": 12.7, "name": "Mitu"}, {"id": "13"},
    {"id": "w-3", "name": "Rafi"}, "not a map"]})");
  const std::vector<WaiterChoice> choices = waiterChoices(menu);
  ASSERT_EQ(choices.size(), 5u);
  const std::pair<qint64, const char *> expected[] = {
      {11, "Sohel"}, {12, "Mitu"}, {13, ""}, {0, "Rafi"}, {0, ""}};
  for (std::size_t i = 0; i < choices.size(); ++i) {
    EXPECT_EQ(choices[i].id, expected[i].first) << i;
    EXPECT_EQ(choices[i].name, QString::fromUtf8(expected[i].second)) << i;
  }
  // A waiters value that is not an array gives no choices at all.
  EXPECT_TRUE(waiterChoices(Json{{"waiters", "none"}}).empty());
}

TEST(WaiterModel, VisibleDishesFollowCategoryAndUntrimmedSearch) {
  // Dish 2's category is the string "1" yet matches category 1; dish 4 has no name, so it shows
  // only while the search is empty.
  const Json items = Json::parse(R"([
    {"id": 1, "name": "Kacchi Biryani", "categoryId": 1},
    {"id": 2, "name": "Morog Polao", "categoryId": "1"},
    {"id": 3, "name": "Polao Special", "categoryId": 2},
    {"id": 4, "categoryId": 2}
  ])");
  const auto ids = [&](std::optional<qint64> category, const char *search) {
    std::vector<qint64> found;
    for (const Json &item : waiterVisibleItems(items, category, QString::fromUtf8(search)))
      found.push_back(jsonInt(item["id"]));
    return found;
  };
  using Ids = std::vector<qint64>;
  EXPECT_EQ(ids({}, ""), (Ids{1, 2, 3, 4}));
  EXPECT_EQ(ids({}, "biry"), (Ids{1}));
  // The search ignores case, so "POLAO" finds both polao dishes.
  EXPECT_EQ(ids({}, "POLAO"), (Ids{2, 3}));
  // The search text is not trimmed, so " polao" needs a space before the word: "Morog Polao" has
  // one, while "Polao Special" starts with it.
  EXPECT_EQ(ids({}, " polao"), (Ids{2}));
  EXPECT_EQ(ids(1, ""), (Ids{1, 2}));
  EXPECT_EQ(ids(2, "polao"), (Ids{3}));
  // A category without dishes gives an empty list rather than falling back to every dish.
  EXPECT_EQ(ids(9, ""), (Ids{}));
}

TEST(WaiterModel, LineKeysAndItemQuantities) {
  // A key joins the item, the variation or "null", and the add-on key with dashes; cartAddonKey
  // orders {10, 9} as "9,10".
  EXPECT_EQ(waiterLineKey(CartKey{7, std::nullopt, QString()}), QStringLiteral("7-null-"));
  EXPECT_EQ(waiterLineKey(CartKey{7, 3, cartAddonKey({10, 9})}), QStringLiteral("7-3-9,10"));
  PosCart cart;
  cart.add(CartKey{7, std::nullopt, QString()}, 2);
  cart.add(CartKey{7, 3, QStringLiteral("9")}, 1);
  cart.add(CartKey{8, std::nullopt, QString()}, 5);
  // Dish 7's quantity sums both its lines, 2 + 1 = 3; a dish not in the cart gives 0.
  EXPECT_EQ(waiterItemQuantity(cart, 7), 3);
  EXPECT_EQ(waiterItemQuantity(cart, 9), 0);
}

TEST(WaiterModel, CartTotalAppliesScheduledDiscountsAndPricesGoneDishesAtZero) {
  const Json menu = Json::parse(R"({"items": [
    {"id": 103, "finalPrice": 350, "scheduledDiscountPercentage": 10},
    {"id": 101, "finalPrice": 320, "variations": [
       {"id": 1001, "price": 320, "finalPrice": 320},
       {"id": 1002, "price": 580, "finalPrice": 580, "isDefault": true}],
     "addons": [{"id": 201, "price": 30}, {"id": 202, "price": 60}]}]})");
  PosCart cart;
  cart.add(CartKey{103, std::nullopt, QString()}, 2);         // 700 less 10 %
  // The variation's price is used instead of the default variation's 580.
  cart.add(CartKey{101, 1001, QStringLiteral("201,202")}, 1); // 320 + 30 + 60
  cart.add(CartKey{999, std::nullopt, QString()}, 4);         // gone from the menu
  EXPECT_DOUBLE_EQ(waiterCartTotal(cart, menu), 630 + 410);
  EXPECT_DOUBLE_EQ(waiterCartTotal(PosCart{}, menu), 0);
  // With an empty menu no line can be priced, so the same cart totals 0.
  EXPECT_DOUBLE_EQ(waiterCartTotal(cart, Json::object()), 0);
}

TEST(WaiterModel, GuestCountSwitch) {
  // True, the string "true" in any case and 1 all switch it on; other strings such as "yes" and a
  // missing key leave it off.
  EXPECT_TRUE(requiresGuestCount(Json{{"requireGuestCount", true}}));
  EXPECT_TRUE(requiresGuestCount(Json{{"requireGuestCount", "TRUE"}}));
  EXPECT_TRUE(requiresGuestCount(Json{{"requireGuestCount", 1}}));
  EXPECT_FALSE(requiresGuestCount(Json{{"requireGuestCount", "yes"}}));
  EXPECT_FALSE(requiresGuestCount(Json::object()));
}

// Payment comes first only when enabled is true or "true", outlets is an array, and the outlet
// whose id equals the branch has a config object with kotTrigger exactly "on_payment". Ids compare
// as numbers, so "1" matches 1. With no branch, the cases expect a match on outlet id 0. Any other
// shape reads as false, including "ON_PAYMENT", a string config, an outlets object, or an array or
// null body.
TEST(WaiterModel, OutletRuleTakesPaymentFirstOnlyForThisBranchsOnPayment) {
  const char *onPayment =
      R"({"enabled": true, "outlets": [{"id": 2, "config": {"kotTrigger": "on_confirm"}},
                                       {"id": 1, "config": {"kotTrigger": "on_payment"}}]})";
  const struct {
    const char *body;
    std::optional<QString> branch;
    bool paymentFirst;
  } cases[] = {
      {onPayment, QStringLiteral("1"), true},
      {onPayment, QStringLiteral("2"), false},
      {onPayment, QStringLiteral("3"), false},
      {onPayment, std::nullopt, false},
      {onPayment, QStringLiteral("one"), false},
      {R"({"enabled": false, "outlets": [{"id": 1, "config": {"kotTrigger": "on_payment"}}]})",
       QStringLiteral("1"), false},
      {R"({"enabled": "true", "outlets": [{"id": "1", "config": {"kotTrigger": "on_payment"}}]})",
       QStringLiteral("1"), true},
      {R"({"enabled": true, "outlets": [{"id": 0, "config": {"kotTrigger": "on_payment"}}]})",
       std::nullopt, true},
      {R"({"enabled": true, "outlets": [{"id": 1, "config": "on_payment"}]})", QStringLiteral("1"),
       false},
      {R"({"enabled": true, "outlets": [{"id": 1, "config": {"kotTrigger": "ON_PAYMENT"}}]})",
       QStringLiteral("1"), false},
      {R"({"enabled": true, "outlets": {"id": 1}})", QStringLiteral("1"), false},
      {R"([1, 2])", QStringLiteral("1"), false},
      {R"(null)", QStringLiteral("1"), false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(outletTakesPaymentFirst(Json::parse(c.body), c.branch), c.paymentFirst)
        << c.body << " branch " << c.branch.value_or(QStringLiteral("none")).toStdString();
}

} // namespace
} // namespace kordal
