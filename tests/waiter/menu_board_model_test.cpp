// The menu board's rules without a window: grouping with the last group, the layout for a body
// width, font sizes, a dish's price and its whole-taka text, and the saved-time subtitle.

#include "features/menu_board/model/menu_board_model.h"

#include <gtest/gtest.h>

namespace kordal {
namespace {

// Flattens menuBoardGroups into (title, item ids) pairs, with "More" as the title of the last
// group, so a whole grouping compares in one EXPECT_EQ.
std::vector<std::pair<QString, std::vector<qint64>>> groupIds(const Json &menu) {
  std::vector<std::pair<QString, std::vector<qint64>>> out;
  for (const MenuBoardGroup &group : menuBoardGroups(menu, QStringLiteral("More"))) {
    std::vector<qint64> ids;
    for (const Json &item : group.items) ids.push_back(jsonInt(item["id"]));
    out.emplace_back(group.title, ids);
  }
  return out;
}

using Groups = std::vector<std::pair<QString, std::vector<qint64>>>;

TEST(MenuBoardModel, GroupsFollowCategoryOrderThenMore) {
  // Groups follow the listed category order, so Drinks (id 3) precedes Rice. The string "3" still
  // matches id 3, and the itemless Empty category yields no group. Items with an unknown or
  // missing categoryId fall into More in their input order.
  const Json menu = Json::parse(R"({
    "categories": [{"id": 3, "name": "Drinks"}, {"id": 1, "name": "Rice"},
                   {"id": 2, "name": "Empty"}],
    "items": [{"id": 10, "name": "Biryani", "categoryId": 1},
              {"id": 11, "name": "Lassi", "categoryId": "3"},
              {"id": 12, "name": "Polao", "categoryId": 1},
              {"id": 13, "name": "Mystery", "categoryId": 9},
              {"id": 14, "name": "No category"}]})");
  EXPECT_EQ(groupIds(menu), (Groups{{QStringLiteral("Drinks"), {11}},
                                    {QStringLiteral("Rice"), {10, 12}},
                                    {QStringLiteral("More"), {13, 14}}}));
}

TEST(MenuBoardModel, WithoutCategoriesEverythingIsUnderMore) {
  const Json items = Json::parse(R"([{"id": 1, "categoryId": 1}, {"id": 2, "categoryId": 2}])");
  EXPECT_EQ(groupIds(Json{{"items", items}}), (Groups{{QStringLiteral("More"), {1, 2}}}));
  // A categories value that is not an array counts as no categories.
  EXPECT_EQ(groupIds(Json{{"items", items}, {"categories", "x"}}),
            (Groups{{QStringLiteral("More"), {1, 2}}}));
  // Every dish placed: no last group.
  EXPECT_EQ(groupIds(Json{{"items", items}, {"categories", Json::parse(R"([{"id": 2, "name": "B"},
                                                         {"id": "1", "name": "A"}])")}}),
            (Groups{{QStringLiteral("B"), {2}}, {QStringLiteral("A"), {1}}}));
  // An items value that is not an array gives no groups at all, not even More.
  EXPECT_TRUE(groupIds(Json{{"items", "none"}}).empty());
  // A category without a name is titled "".
  EXPECT_EQ(groupIds(Json{{"items", items}, {"categories", Json::parse(R"([{"id": 1}])")}}),
            (Groups{{QString(), {1}}, {QStringLiteral("More"), {2}}}));
}

// The expected widths equal the width less 48, less 32 for each gap between columns, shared
// evenly: 1000 at two columns gives (1000 − 48 − 32) / 2 = 460, and 659 at one column gives 611.
// The step from one column to two falls between 659 and 660.
TEST(MenuBoardModel, LayoutColumnsAndLineWidth) {
  const struct {
    double width;
    int columns;
    double itemWidth;
  } cases[] = {
      {1000, 2, 460}, {2000, 4, 464}, {300, 1, 252}, {659, 1, 611}, {660, 2, 290},
  };
  for (const auto &c : cases) {
    const MenuBoardLayout layout = MenuBoardLayout::forWidth(c.width);
    EXPECT_EQ(layout.columns, c.columns) << c.width;
    EXPECT_DOUBLE_EQ(layout.itemWidth, c.itemWidth) << c.width;
  }
}

TEST(MenuBoardModel, FontSizesBySizeClass) {
  EXPECT_EQ(menuBoardFontSize(WindowSize::compact), 18);
  EXPECT_EQ(menuBoardFontSize(WindowSize::medium), 22);
  EXPECT_EQ(menuBoardFontSize(WindowSize::expanded), 22);
  EXPECT_EQ(menuBoardFontSize(WindowSize::large), 26);
  EXPECT_EQ(menuBoardFontSize(WindowSize::extraLarge), 40);
}

// Per case the price comes from the first variation's finalPrice, then its price (a numeric string
// is read, a null is skipped), then the item's finalPrice, then regularPrice. A finalPrice that is
// present but not a number gives 0 without falling through to regularPrice, and an item with no
// usable price gives 0.
TEST(MenuBoardModel, PriceReadsTheFirstVariationFirst) {
  const struct {
    const char *item;
    double price;
  } cases[] = {
      {R"({"finalPrice": 150, "variations": [{"finalPrice": 120}, {"finalPrice": 90}]})", 120},
      {R"({"finalPrice": 150, "variations": [{"price": "110"}]})", 110},
      {R"({"finalPrice": 150, "variations": [{"finalPrice": null, "price": 95}]})", 95},
      {R"({"finalPrice": 150, "variations": []})", 150},
      {R"({"regularPrice": 200})", 200},
      {R"({"finalPrice": "abc", "regularPrice": 200})", 0},
      {R"({"variations": ["x"]})", 0},
      {R"({})", 0},
  };
  for (const auto &c : cases)
    EXPECT_DOUBLE_EQ(menuBoardPrice(Json::parse(c.item)), c.price) << c.item;
}

TEST(MenuBoardModel, PriceTextIsWholeTakaGroupedHalvesAway) {
  // Rounds to whole taka with halves going up (99.5 → 100, 1249.49 → 1249) and groups thousands
  // with commas.
  const std::pair<double, const char *> cases[] = {
      {1250, "৳1,250"}, {0, "৳0"}, {99.5, "৳100"}, {1249.49, "৳1,249"}, {1234567, "৳1,234,567"},
  };
  for (const auto &[price, text] : cases)
    EXPECT_EQ(menuBoardPriceText(price), QString::fromUtf8(text)) << price;
}

TEST(MenuBoardModel, SavedTimeInUsEnglishLocalClock) {
  // Local-time inputs keep the expected text independent of the machine's time zone. The text is
  // the day, the short month, then a 12-hour clock with no leading zero on the hour.
  const QDateTime morning(QDate(2025, 6, 5), QTime(9, 7), Qt::LocalTime);
  EXPECT_EQ(menuBoardSavedText(morning), QStringLiteral("5 Jun, 9:07 AM"));
  const QDateTime evening(QDate(2025, 12, 25), QTime(21, 30), Qt::LocalTime);
  EXPECT_EQ(menuBoardSavedText(evening), QStringLiteral("25 Dec, 9:30 PM"));
}

} // namespace
} // namespace kordal
