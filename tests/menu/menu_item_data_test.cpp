// The item form's data: filling it from an item row, the item body byte for byte, the
// validation rules, the dish suggestions and the date-time texts.
#include "core/clock.h"
#include "features/menu/model/menu_item_data.h"

#include <gtest/gtest.h>

namespace kordal {
namespace {

Json itemJson(std::string_view text) { return Json::parse(text); }
QString itemText(const char *text) { return QString::fromUtf8(text); }

// A new form opens with a preparation time of "15" and a sort order of "0", while a form read from
// an empty row gets "" and "0" (see the next test), so the two starting points differ on
// preparation time. The last check looks at the first 9 characters of the body, which are exactly
// {"name":". That shows the name key comes first and holds a string even while the name is empty.
TEST(MenuItemData, NewFormDefaults) {
  const MenuItemFormState form;
  EXPECT_EQ(form.preparationTime, itemText("15"));
  EXPECT_EQ(form.sortOrder, itemText("0"));
  EXPECT_EQ(form.discountType, itemText("fixed"));
  EXPECT_TRUE(form.isActive);
  EXPECT_FALSE(form.isFeatured || form.hasVariations || form.isCombo);
  EXPECT_EQ(dumpJson(itemPayload(form)).substr(0, 9), R"({"name":")");
}

TEST(MenuItemData, FromRowReadsEachField) {
  struct Case {
    const char *row;
    // A pointer to a QString member, so one loop can check any text field of the form against its
    // expected text.
    QString MenuItemFormState::*field;
    const char *expected;
  };
  using F = MenuItemFormState;
  // Tags and allergens can come as an array or as comma text. Either way, blank entries are
  // dropped, the rest are trimmed, and they are joined with ", ". A non-string scalar such as 5
  // gives "". The product code is kept untrimmed on reading, but the payload trims it. A timestamp
  // with seconds, milliseconds and a Z is cut to minute precision, "yyyy-MM-ddTHH:mm".
  const Case cases[] = {
      {R"({"regularPrice": 0})", &F::regularPrice, ""},
      {R"({"regularPrice": "0.00"})", &F::regularPrice, ""},
      {R"({"regularPrice": 120})", &F::regularPrice, "120"},
      {R"({"regularPrice": 120.0})", &F::regularPrice, "120"},
      {R"({"regularPrice": 120.5})", &F::regularPrice, "120.5"},
      {R"({"regularPrice": "99.90"})", &F::regularPrice, "99.9"},
      {R"({"discountAmount": 12.25})", &F::discountAmount, "12.25"},
      {R"({"discountType": "percentage"})", &F::discountType, "percentage"},
      {R"({"discountType": "PERCENTAGE"})", &F::discountType, "fixed"},
      {R"({})", &F::discountType, "fixed"},
      {R"({"discountStartAt": "2025-03-07T09:05:00.000Z"})", &F::discountStartAt,
       "2025-03-07T09:05"},
      {R"({"discountEndAt": "2025-03-07T09:05"})", &F::discountEndAt, "2025-03-07T09:05"},
      {R"({"discountEndAt": null})", &F::discountEndAt, ""},
      {R"({"categoryId": "7"})", &F::categoryId, "7"},
      {R"({"categoryId": 7.9})", &F::categoryId, "7"},
      {R"({"categoryId": null})", &F::categoryId, ""},
      {R"({"kitchenId": 0})", &F::kitchenId, "0"},
      {R"({"revenueOwnerBranchId": 2})", &F::revenueOwnerBranchId, "2"},
      {R"({})", &F::preparationTime, ""},
      {R"({"preparationTime": 20})", &F::preparationTime, "20"},
      {R"({})", &F::sortOrder, "0"},
      {R"({"sortOrder": "4"})", &F::sortOrder, "4"},
      {R"({"tags": ["spicy", "", "popular"]})", &F::tags, "spicy, popular"},
      {R"({"tags": "a, ,b"})", &F::tags, "a, b"},
      {R"({"tags": 5})", &F::tags, ""},
      {R"({"allergens": " nuts ,dairy,"})", &F::allergens, "nuts, dairy"},
      {R"({"slug": ""})", &F::slug, ""},
      {R"({"productCode": " K-1 "})", &F::productCode, " K-1 "},
      {R"({"name": null})", &F::name, ""},
  };
  for (const Case &c : cases) {
    const MenuItemFormState form = MenuItemFormState::fromRow(itemJson(c.row));
    // The row text is streamed into the failure message, so a failing case names itself.
    EXPECT_EQ(form.*c.field, itemText(c.expected)) << c.row;
  }
}

// Flags accept several spellings: 0 reads false, while "TRUE", 1 and true read true. The image
// pairs the id from the string "12" with its path. In the branch list only 2 and 3 survive: "x",
// 0, -1 and null are left out, and the result is a set, so 3 is held once.
TEST(MenuItemData, FromRowFlagsImageAndBranches) {
  const MenuItemFormState form = MenuItemFormState::fromRow(itemJson(R"({
      "isActive": 0, "isFeatured": "TRUE", "hasVariations": 1, "isCombo": true,
      "imageId": "12", "image": "menu/kacchi.webp",
      "unavailableBranchIds": ["2", 3, "x", 0, 3.7, -1, null]})"));
  EXPECT_FALSE(form.isActive);
  EXPECT_TRUE(form.isFeatured && form.hasVariations && form.isCombo);
  EXPECT_EQ(form.image, (MenuItemImage{12, itemText("menu/kacchi.webp")}));
  EXPECT_EQ(form.unavailableBranchIds, (QSet<qint64>{2, 3}));

  // The unavailable branches are not split from comma text, unlike tags, so "2,3" yields an empty
  // set. A missing isActive reads true.
  const MenuItemFormState bare = MenuItemFormState::fromRow(itemJson(R"({"unavailableBranchIds":
      "2,3"})"));
  EXPECT_TRUE(bare.isActive);
  EXPECT_EQ(bare.image, MenuItemImage{});
  EXPECT_TRUE(bare.unavailableBranchIds.isEmpty());
}

// The body's key order and number formats are fixed, so the whole dump is compared as one string.
// Name and product code are trimmed. The slug is derived from the trimmed name, lower-cased and
// hyphenated, giving "kacchi-biryani". A blank description becomes null, and " 3 " becomes the
// number 3. Bad text falls back differently per field: kitchen "x" becomes 0, revenue owner "x"
// becomes null, sort "abc" becomes 0. Prices are sent as two-decimal strings, so " 350.5 " becomes
// "350.50".
TEST(MenuItemData, PayloadIsByteExact) {
  MenuItemFormState form;
  form.name = itemText("  Kacchi Biryani ");
  form.productCode = itemText(" KB-1 ");
  form.description = itemText("  ");
  form.categoryId = itemText(" 3 ");
  form.kitchenId = itemText("x");
  form.revenueOwnerBranchId = itemText("x");
  form.regularPrice = itemText(" 350.5 ");
  form.discountAmount = itemText("10");
  form.discountType = itemText("percentage");
  form.discountStartAt = itemText("2025-03-08T10:30");
  form.preparationTime = itemText(" ");
  form.sortOrder = itemText("abc");
  form.tags = itemText("spicy, ,popular,");
  form.image = MenuItemImage{12, itemText("menu/kacchi.webp")};
  EXPECT_EQ(dumpJson(itemPayload(form)),
            R"({"name":"Kacchi Biryani","slug":"kacchi-biryani","productCode":"KB-1",)"
            R"("description":null,"categoryId":3,"kitchenId":0,"revenueOwnerBranchId":null,)"
            R"("regularPrice":"350.50","discountAmount":"10.00","discountType":"percentage",)"
            R"("discountStartAt":"2025-03-08T10:30","discountEndAt":null,"hasVariations":false,)"
            R"("isCombo":false,"isActive":true,"isFeatured":false,"sortOrder":0,)"
            R"("preparationTime":null,"tags":["spicy","popular"],"allergens":[],"imageId":12,)"
            R"("image":"menu/kacchi.webp"})");

  // With variations the pricing inputs are not sent, whatever they hold.
  form.hasVariations = true;
  form.slug = itemText(" own-slug ");
  // Beyond pricing, the discount window is dropped too: both times go out null even though the end
  // time was set. A blank kitchen becomes null, while "x" gave 0 above. An empty category becomes
  // 0. A typed slug is sent trimmed instead of the derived one. An empty image sends null for both
  // imageId and image.
  form.kitchenId = itemText(" ");
  form.revenueOwnerBranchId = itemText("2");
  form.discountEndAt = itemText("2025-03-09T10:30");
  form.preparationTime = itemText("20");
  form.categoryId = itemText("");
  form.image = MenuItemImage{};
  EXPECT_EQ(dumpJson(itemPayload(form)),
            R"({"name":"Kacchi Biryani","slug":"own-slug","productCode":"KB-1",)"
            R"("description":null,"categoryId":0,"kitchenId":null,"revenueOwnerBranchId":2,)"
            R"("regularPrice":"0.00","discountAmount":"0.00","discountType":"percentage",)"
            R"("discountStartAt":null,"discountEndAt":null,"hasVariations":true,)"
            R"("isCombo":false,"isActive":true,"isFeatured":false,"sortOrder":0,)"
            R"("preparationTime":20,"tags":["spicy","popular"],"allergens":[],"imageId":null,)"
            R"("image":null})");
}

// Every unusable amount is sent as "0.00". That covers "1e400", which overflows to infinity,
// malformed "1.2.3", empty text, letters, and "-0", which would otherwise print with a sign.
TEST(MenuItemData, PayloadAmountsAreFinite) {
  MenuItemFormState form;
  form.name = itemText("Tea");
  form.categoryId = itemText("1");
  for (const char *typed : {"1e400", "1.2.3", "", "abc", "-0"}) {
    form.regularPrice = itemText(typed);
    form.discountAmount = itemText(typed);
    const Json body = itemPayload(form);
    EXPECT_EQ(body["regularPrice"], "0.00") << typed;
    EXPECT_EQ(body["discountAmount"], "0.00") << typed;
  }
}

// When a time is left as loaded, the exact stored text goes back, even though the field holds it
// cut to minutes. In the first case the field shows "2025-03-07 09:05" but sends
// "2025-03-07T09:05:00.000Z". A newly picked time is sent as picked, and a cleared one is sent as
// null.
TEST(MenuItemData, LoadedDiscountTimeGoesBackUnchanged) {
  struct Case {
    const char *stored;
    const char *picked; // nullptr: left as loaded
    const char *shown;
    Json sent;
  };
  const Case cases[] = {
      {"2025-03-07T09:05:00.000Z", nullptr, "2025-03-07 09:05", "2025-03-07T09:05:00.000Z"},
      {"2025-03-07T09:05:00.000Z", "2025-03-08T10:30", "2025-03-08 10:30", "2025-03-08T10:30"},
      {"2025-03-07T09:05:00.000Z", "", "", Json()},
      {"2025-03-07T09:05", nullptr, "2025-03-07 09:05", "2025-03-07T09:05"},
      {"", "2025-03-08T10:30", "2025-03-08 10:30", "2025-03-08T10:30"},
  };
  for (const Case &c : cases) {
    // Both times start from the same stored text, and only the start is changed. The end checks
    // that the untouched field still round-trips.
    Json row{{"discountStartAt", c.stored}, {"discountEndAt", c.stored}};
    MenuItemFormState form = MenuItemFormState::fromRow(row);
    // A null pointer leaves the loaded value. An empty string stands for the user clearing the
    // field.
    if (c.picked) form.discountStartAt = itemText(c.picked);
    EXPECT_EQ(menuDateTimeShown(form.discountStartAt), itemText(c.shown)) << c.stored;
    const Json body = itemPayload(form);
    EXPECT_EQ(body["discountStartAt"], c.sent) << c.stored;
    // The other, untouched field keeps the stored text.
    EXPECT_EQ(body["discountEndAt"], *c.stored ? Json(c.stored) : Json()) << c.stored;
  }
}

// Errors come back in field order, name before category, and each carries its field key, fault
// and, for a code clash, the clashing item's name. Product codes are compared trimmed and
// case-insensitively. " KB-2" matches item 102's " kb-2 " and reports "Borhani", the first match,
// not item 103. The item being edited, given by its id, is skipped. A new item with no id clashes
// even with code "kb-1".
TEST(MenuItemData, ValidationRulesInOrder) {
  const Json items = itemJson(R"([
      {"id": 101, "name": "Kacchi", "productCode": "KB-1"},
      {"id": 102, "name": "Borhani", "productCode": " kb-2 "},
      {"id": 103, "name": "Second Borhani", "productCode": "KB-2"}])");
  using Fault = MenuItemFault;
  struct Case {
    const char *what;
    std::function<void(MenuItemFormState &)> change;
    std::optional<qint64> itemId;
    QList<MenuItemError> expected;
  };
  // A price of 0 passes, but a negative, empty, malformed or infinite price fails. With variations
  // on, the price is not checked, so "x" raises only the variations fault. A variation counts only
  // if its name is not blank, and a combo line counts only once an item is chosen.
  const Case cases[] = {
      {"valid", [](MenuItemFormState &) {}, std::nullopt, {}},
      {"price 0 is valid",
       [](MenuItemFormState &f) { f.regularPrice = itemText("0"); },
       std::nullopt,
       {}},
      {"blank name and no category",
       [](MenuItemFormState &f) {
         f.name = itemText("  ");
         f.categoryId.clear();
       },
       std::nullopt,
       {{itemText("name"), Fault::nameRequired, {}},
        {itemText("categoryId"), Fault::categoryMissing, {}}}},
      {"1.2.3",
       [](MenuItemFormState &f) { f.regularPrice = itemText("1.2.3"); },
       std::nullopt,
       {{itemText("regularPrice"), Fault::priceRequired, {}}}},
      {"empty price",
       [](MenuItemFormState &f) { f.regularPrice.clear(); },
       std::nullopt,
       {{itemText("regularPrice"), Fault::priceRequired, {}}}},
      {"infinite price",
       [](MenuItemFormState &f) { f.regularPrice = itemText("1e400"); },
       std::nullopt,
       {{itemText("regularPrice"), Fault::priceRequired, {}}}},
      {"negative price",
       [](MenuItemFormState &f) { f.regularPrice = itemText("-1"); },
       std::nullopt,
       {{itemText("regularPrice"), Fault::priceRequired, {}}}},
      {"code clash by case and spaces",
       [](MenuItemFormState &f) { f.productCode = itemText(" KB-2"); },
       101,
       {{itemText("productCode"), Fault::productCodeTaken, itemText("Borhani")}}},
      {"own code", [](MenuItemFormState &f) { f.productCode = itemText("kb-1 "); }, 101, {}},
      {"own code of a new item",
       [](MenuItemFormState &f) { f.productCode = itemText("kb-1"); },
       std::nullopt,
       {{itemText("productCode"), Fault::productCodeTaken, itemText("Kacchi")}}},
      {"only unnamed variations",
       [](MenuItemFormState &f) {
         f.hasVariations = true;
         f.regularPrice = itemText("x");
         f.variations = {VariationForm{}, VariationForm{}};
         // A name of spaces alone counts as unnamed, so neither variation counts.
         f.variations[1].name = itemText("  ");
       },
       std::nullopt,
       {{itemText("variations"), Fault::noVariation, {}}}},
      {"one named variation",
       [](MenuItemFormState &f) {
         f.hasVariations = true;
         f.variations = {VariationForm{}, VariationForm{}};
         f.variations[1].name = itemText("Large");
       },
       std::nullopt,
       {}},
      {"combo without a chosen item",
       [](MenuItemFormState &f) {
         f.isCombo = true;
         f.comboItems = {ComboItemForm{}};
       },
       std::nullopt,
       {{itemText("comboItems"), Fault::noComboItem, {}}}},
      {"combo with an item",
       [](MenuItemFormState &f) {
         f.isCombo = true;
         // The second line picks item "102". A line with nothing chosen next to it is ignored, not
         // reported.
         f.comboItems = {ComboItemForm{}, ComboItemForm{std::nullopt, itemText("102")}};
       },
       std::nullopt,
       {}},
  };
  for (const Case &c : cases) {
    // The base form passes validation with name, category and price set, so each case shows only
    // the faults its own change brings.
    MenuItemFormState form;
    form.name = itemText("Tehari");
    form.categoryId = itemText("3");
    form.regularPrice = itemText("180");
    c.change(form);
    EXPECT_EQ(menuItemErrors(form, items, c.itemId), c.expected) << c.what;
  }
}

TEST(MenuItemData, DishPresetFillsOnlyEmptyFields) {
  // "Chicken Biryani": 220 taka, under "Kacchi Biryani" / "কাচ্চি বিরিয়ানি".
  const Json categories = itemJson(R"([{"id": 4, "name": "Drinks"},
      {"id": 7, "name": " kacchi BIRYANI "}, {"id": 9, "name": "Kacchi Biryani"}])");
  MenuItemFormState fresh;
  fresh.name = itemText("chick");
  // The dish is matched despite the leading space and lower case. The typed name "chick" is
  // replaced. The price, being empty, takes the dish's 220. The category is found by trimmed,
  // case-insensitive name, and id 7 wins over id 9 because it comes first.
  ASSERT_TRUE(applyDishPreset(fresh, itemText(" chicken biryani"), itemText("en"), categories));
  EXPECT_EQ(fresh.name, itemText("Chicken Biryani"));
  EXPECT_EQ(fresh.regularPrice, itemText("220"));
  EXPECT_EQ(fresh.categoryId, itemText("7"));

  MenuItemFormState bengaliCategory;
  // In Bengali the preset writes the Bengali dish name, and it matches a category by the Bengali
  // name.
  ASSERT_TRUE(applyDishPreset(bengaliCategory, itemText("চিকেন বিরিয়ানি"), itemText("bn"),
                              itemJson(R"([{"id": 5, "name": " কাচ্চি বিরিয়ানি "}])")));
  EXPECT_EQ(bengaliCategory.name, itemText("চিকেন বিরিয়ানি"));
  EXPECT_EQ(bengaliCategory.categoryId, itemText("5"));

  MenuItemFormState typed;
  typed.name = itemText("Something else");
  typed.regularPrice = itemText(" 999 ");
  typed.categoryId = itemText("4");
  // The name is always replaced, here by the Bengali name for the locale. The typed price and the
  // chosen category stay, even though the price has spaces around it.
  ASSERT_TRUE(applyDishPreset(typed, itemText("Chicken Biryani"), itemText("bn"), categories));
  EXPECT_EQ(typed.name, itemText("চিকেন বিরিয়ানি"));
  EXPECT_EQ(typed.regularPrice, itemText(" 999 "));
  EXPECT_EQ(typed.categoryId, itemText("4"));

  MenuItemFormState unmatched;
  // A known dish still reports success when no category name matches, and the category stays
  // empty.
  ASSERT_TRUE(applyDishPreset(unmatched, itemText("Chicken Biryani"), itemText("en"),
                              itemJson(R"([{"id": 4, "name": "Drinks"}])")));
  EXPECT_TRUE(unmatched.categoryId.isEmpty());

  MenuItemFormState none;
  // An unknown dish returns false and leaves the form as it was.
  EXPECT_FALSE(applyDishPreset(none, itemText("No such dish"), itemText("en"), categories));
  EXPECT_TRUE(none.name.isEmpty());

  // An empty query lists 6 chips. An English query in the Bengali locale still finds the dish and
  // labels it in Bengali.
  EXPECT_EQ(dishChipLabels(QString(), itemText("en")).size(), 6);
  const QStringList bengali = dishChipLabels(itemText("chicken bir"), itemText("bn"));
  ASSERT_FALSE(bengali.isEmpty());
  EXPECT_EQ(bengali.first(), itemText("চিকেন বিরিয়ানি"));
}

TEST(MenuItemData, DateTimeTextsAndPickerRange) {
  EXPECT_EQ(menuDateTimeShown(itemText("2025-03-07T09:05")), itemText("2025-03-07 09:05"));
  EXPECT_EQ(menuDateTimeShown(QString()), QString());
  // The value text is "yyyy-MM-ddTHH:mm", and the shown text puts a space where the T was.
  EXPECT_EQ(menuDateTimeValue(QDate(2025, 3, 8), QTime(7, 5)), itemText("2025-03-08T07:05"));
  const QDateTime now(QDate(2026, 6, 1), QTime(12, 0));
  EXPECT_EQ(menuDateTimeStart(itemText("2025-03-07T09:05"), now),
            QDateTime(QDate(2025, 3, 7), QTime(9, 5)));
  // Text that does not parse starts the picker at the given now.
  EXPECT_EQ(menuDateTimeStart(itemText("soon"), now), now);
  // The picker range runs from 1 January of the year before the given day to 1 January five years
  // after it. From 2026-06-01 that is 2025-01-01 to 2031-01-01.
  EXPECT_EQ(menuPickerFirstDay(QDate(2026, 6, 1)), QDate(2025, 1, 1));
  EXPECT_EQ(menuPickerLastDay(QDate(2026, 6, 1)), QDate(2031, 1, 1));
}

} // namespace
} // namespace kordal
