// The menu items list without a window: the filters, the "Off at" branches, the price values
// and the image-list export bytes.
#include "features/menu/model/menu_items_list.h"

#include <gtest/gtest.h>

namespace kordal {
namespace {

// Checks the window-free menu item helpers against literal JSON rows: which rows survive each mix
// of the four filters, which loaded branches an item is reported off at, the price, prep-time and
// category-name readers, and the exact bytes of the image-list CSV. Each test parses its input
// with itemsJson, calls one helper and compares ordered ids, names, numbers or bytes. idsOf
// reduces a filtered list to displayId values, so a filter result reads as a plain id list.
Json itemsJson(const char *text) { return Json::parse(text); }
QString itemsText(const char *text) { return QString::fromUtf8(text); }

// Keeps row order, so each expected list also checks that filtering keeps the input order.
QList<qint64> idsOf(const Json &rows) {
  QList<qint64> ids;
  for (const Json &row : rows) ids << displayId(row);
  return ids;
}

TEST(MenuItemsListTest, FilterMatrix) {
  // The rows mix numbers with numeric text, true with "true" and 1, false with 0, and a missing
  // categoryId (row 4) with a null one (row 5), so every filter meets loose field types.
  const Json rows = itemsJson(R"([
    {"id": 1, "categoryId": 5, "isActive": true, "isFeatured": true},
    {"id": 2, "categoryId": "5", "isActive": false, "unavailableBranchIds": ["2"]},
    {"id": 3, "categoryId": 6, "isFeatured": "true", "unavailableBranchIds": [3, 2]},
    {"id": 4, "isActive": 0, "isFeatured": 1},
    {"id": 5, "categoryId": null}
  ])");
  // One table row: a label for failures, the filters to apply and the ids expected, in input
  // order.
  struct Case {
    const char *what;
    MenuItemFilters filters;
    QList<qint64> ids;
  };
  // Arguments go in MenuItemFilters field order: category, status, branch, featured; "all" leaves
  // that filter off.
  auto with = [](const char *category, const char *status, const char *branch,
                 const char *featured) {
    return MenuItemFilters{QString::fromLatin1(category), QString::fromLatin1(status),
                           QString::fromLatin1(branch), QString::fromLatin1(featured)};
  };
  // Worked cases: at branch 2, row 2 (off at "2") and row 3 (off at [3, 2]) drop out, leaving 1,
  // 4, 5; at branch 3 only row 3 is off. Status reads an absent isActive as active and 0 as
  // inactive. Featured takes "true" and 1 as well as true.
  const Case cases[] = {
      {"nothing set", with("all", "all", "all", "all"), {1, 2, 3, 4, 5}},
      {"category 5, a text id counts", with("5", "all", "all", "all"), {1, 2}},
      {"a category hides rows without one", with("6", "all", "all", "all"), {3}},
      {"active (absent counts as active)", with("all", "active", "all", "all"), {1, 3, 5}},
      {"inactive", with("all", "inactive", "all", "all"), {2, 4}},
      {"available at branch 2", with("all", "all", "2", "all"), {1, 4, 5}},
      {"available at branch 3", with("all", "all", "3", "all"), {1, 2, 4, 5}},
      {"featured", with("all", "all", "all", "featured"), {1, 3, 4}},
      {"not featured", with("all", "all", "all", "not-featured"), {2, 5}},
      {"all four", with("5", "active", "2", "featured"), {1}},
      {"nothing left", with("6", "inactive", "all", "all"), {}},
  };
  // The label goes into the failure message, so a failing case names itself.
  for (const Case &c : cases) EXPECT_EQ(idsOf(visibleMenuItems(rows, c.filters)), c.ids) << c.what;
}

TEST(MenuItemsListTest, OffAtNamesTheLoadedBranchesInTheirOrder) {
  // The third branch has no name, so the cases expect its id text "3" in its place.
  const Json branches =
      itemsJson(R"([{"id": 1, "name": "Gulshan"}, {"id": 2, "name": "Banani"}, {"id": 3}])");
  // A nullopt names field means no result is expected; every is expected true only when all loaded
  // branches are off.
  struct Case {
    const char *what;
    const char *row;
    std::optional<QStringList> names;
    bool every;
  };
  // For ["2", 3, "x", 0], "x" and 0 match no loaded branch and are dropped, leaving branches 2 and
  // 3. Names follow the loaded branch order, not the list order: [3, 1, "2"] gives all three in
  // load order and sets every. A list with only unknown ids, a non-list, or no field gives no
  // result.
  const Case cases[] = {
      {"mixed elements", R"({"id": 9, "unavailableBranchIds": ["2", 3, "x", 0]})",
       QStringList{"Banani", "3"}, false},
      {"one branch", R"({"id": 9, "unavailableBranchIds": [2]})", QStringList{"Banani"}, false},
      {"every branch", R"({"id": 9, "unavailableBranchIds": [3, 1, "2"]})",
       QStringList{"Gulshan", "Banani", "3"}, true},
      {"an unknown branch only", R"({"id": 9, "unavailableBranchIds": [7]})", std::nullopt, false},
      {"not a list", R"({"id": 9, "unavailableBranchIds": "2"})", std::nullopt, false},
      {"none", R"({"id": 9})", std::nullopt, false},
  };
  for (const Case &c : cases) {
    const auto off = offAtBranches(branches, itemsJson(c.row));
    // Asserting presence first keeps the dereferences below from touching an empty optional.
    ASSERT_EQ(off.has_value(), c.names.has_value()) << c.what;
    if (!off) continue;
    EXPECT_EQ(off->names, *c.names) << c.what;
    EXPECT_EQ(off->every, c.every) << c.what;
  }
  // With a single loaded branch, even an item off at that branch gives no result.
  EXPECT_FALSE(offAtBranches(itemsJson(R"([{"id": 2, "name": "Banani"}])"),
                             itemsJson(R"({"id": 9, "unavailableBranchIds": [2]})")));
}

TEST(MenuItemsListTest, RowValues) {
  const Json varied = itemsJson(
      R"({"hasVariations": true, "regularPrice": "90", "priceMin": 100, "priceMax": "150"})");
  // For a varied item the price value is still regularPrice, read from the text "90".
  EXPECT_DOUBLE_EQ(itemPriceValue(varied), 90);
  // The range reads priceMax from text as well: (100, 150).
  EXPECT_EQ(itemPriceRange(varied), (std::pair<double, double>{100, 150}));
  // A range needs both bounds; with only priceMin there is none.
  EXPECT_FALSE(itemPriceRange(itemsJson(R"({"hasVariations": true, "priceMin": 100})")));
  // With no hasVariations and a null priceMin there is no range.
  EXPECT_FALSE(itemPriceRange(itemsJson(R"({"priceMin": null, "priceMax": 3})")));
  const Json discounted =
      itemsJson(R"({"regularPrice": 200, "discountAmount": 20, "discountType": "fixed"})");
  // A fixed discount is subtracted: 200 - 20 = 180.
  EXPECT_DOUBLE_EQ(itemPriceValue(discounted), 180);
  EXPECT_EQ(itemPrepMinutes(itemsJson(R"({"preparationTime": "15"})")), 15);
  EXPECT_EQ(itemPrepMinutes(itemsJson(R"({})")), std::nullopt);

  const Json categories = itemsJson(R"([{"id": 5, "name": "Rice"}, {"id": "6", "name": "Tea"}])");
  // Category ids compare by value, so the text id "6" matches 6.
  EXPECT_EQ(menuCategoryName(categories, 6), itemsText("Tea"));
  // An unknown id and an absent id both show "-".
  EXPECT_EQ(menuCategoryName(categories, 7), itemsText("-"));
  EXPECT_EQ(menuCategoryName(categories, std::nullopt), itemsText("-"));
}

TEST(MenuItemsListTest, ImageListBytes) {
  // Expected cells: row 1 gives "100-150"; row 2 has equal bounds and gives "100"; row 3 has only
  // priceMin and gives "100"; row 4 has only priceMax and gives nothing. Row 5 has no discountType
  // yet still shows 200 - 20 = 180, and its comma forces quotes. Row 6 has no name and a text
  // price of 12.5. Row 7's inner quotes are doubled.
  const char *rows[] = {
      R"({"id": 1, "name": "Kacchi", "hasVariations": true, "priceMin": 100, "priceMax": 150})",
      R"({"id": 2, "name": "Tehari", "hasVariations": true, "priceMin": 100, "priceMax": 100})",
      R"({"id": 3, "name": "Polao", "hasVariations": true, "priceMin": 100})",
      R"({"id": 4, "name": "Khichuri", "hasVariations": true, "priceMax": 150})",
      R"({"id": 5, "name": "Burger, large", "regularPrice": 200, "discountAmount": 20})",
      R"({"id": 6, "regularPrice": "12.5"})",
      R"({"id": 7, "name": "Lassi \"sweet\"", "hasVariations": true, "priceMin": 0.5,
          "priceMax": 2})",
  };
  QList<MenuItemExportRow> export_;
  for (const char *row : rows) export_ << menuItemExportRow(itemsJson(row), std::nullopt);
  // The rows carry no image, so one URL is set by hand to check that it lands in the third column.
  export_[0].imageUrl = itemsText("https://api.example.test/storage/kacchi.png");
  // The expected output starts with the UTF-8 byte order mark and ends every line, the last one
  // included, with CRLF.
  EXPECT_EQ(menuItemsImageCsv(export_).toUtf8(),
            QByteArray("\xEF\xBB\xBF"
                       "id,name,image_url,price\r\n"
                       "1,Kacchi,https://api.example.test/storage/kacchi.png,100-150\r\n"
                       "2,Tehari,,100\r\n"
                       "3,Polao,,100\r\n"
                       "4,Khichuri,,\r\n"
                       "5,\"Burger, large\",,180\r\n"
                       "6,,,12.5\r\n"
                       "7,\"Lassi \"\"sweet\"\"\",,0.5-2\r\n"));
}

} // namespace
} // namespace kordal
