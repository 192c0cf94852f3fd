/*
 * Checks the built-in menu presets: ten restaurant types, each with its categories, and a parallel
 * list of menu item types whose dishes carry English and Bengali names, a category and a price.
 * From these the code derives a deduplicated category list, a dish suggestion list, search matches
 * over both, a lookup of one dish by name, and per-type option lists that produce editable drafts.
 * The tests pin exact counts, orders and sample names, so any edit to the preset tables must be
 * matched here.
 */
#include "features/menu/model/menu_presets.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

namespace kordal {
namespace {

QString presetText(const char *text) { return QString::fromUtf8(text); }

// Collects the english field in input order, so list comparisons also check the order of results.
template <typename T> QStringList englishNames(const QList<T> &entries) {
  QStringList names;
  for (const T &entry : entries) names << entry.english;
  return names;
}

// Both preset lists are indexed alike: entry i of each has the same id, emoji and Bengali name.
// counts holds the dishes per type in that order and sums to 209.
TEST(MenuPresets, TenTypesWithTheirDishCounts) {
  const auto &types = restaurantTypePresets();
  const auto &items = menuItemTypePresets();
  ASSERT_EQ(types.size(), 10);
  ASSERT_EQ(items.size(), 10);
  const QList<int> counts{24, 20, 26, 26, 19, 20, 18, 18, 15, 23};
  int total = 0;
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(items[i].id.toStdString());
    EXPECT_EQ(items[i].items.size(), counts[i]);
    EXPECT_EQ(items[i].id, types[i].id);
    EXPECT_EQ(items[i].emoji, types[i].emoji);
    EXPECT_EQ(items[i].bengali, types[i].bengali);
    total += int(items[i].items.size());
    // Each dish's category is one of its type's, and dishes follow the category order.
    qsizetype last = 0;
    for (const MenuItemPreset &dish : items[i].items) {
      const qsizetype at =
          types[i].categories.indexOf(CategoryPreset{dish.categoryEnglish, dish.categoryBengali});
      // This is ASSERT rather than EXPECT because a missing category gives -1, which would make
      // the order check that follows meaningless.
      ASSERT_GE(at, 0) << dish.english.toStdString();
      EXPECT_GE(at, last) << dish.english.toStdString();
      last = at;
    }
  }
  EXPECT_EQ(total, 209);
  EXPECT_EQ(types.first().id, presetText("fast-food"));
  EXPECT_EQ(types.last().emoji, presetText("🍽️"));
  EXPECT_EQ(types[8].emoji, presetText("☁️"));
}

TEST(MenuPresets, BengaliDishNamesFollowTheRule) {
  // A Bengali dish name may hold no Latin letter or ASCII digit, so sizes and quantities must use
  // Bengali digits, and the name may not be blank.
  static const QRegularExpression ascii(QStringLiteral("[A-Za-z0-9]"));
  QHash<QString, QString> byEnglish;
  for (const MenuItemTypePreset &type : menuItemTypePresets()) {
    for (const MenuItemPreset &dish : type.items) {
      EXPECT_FALSE(dish.bengali.contains(ascii)) << dish.english.toStdString();
      EXPECT_FALSE(dish.bengali.trimmed().isEmpty()) << dish.english.toStdString();
      // Keyed by type id and English name because one English name can carry different Bengali
      // names in different types, as the two Mixed Vegetables entries below show.
      byEnglish.insert(type.id + u'/' + dish.english, dish.bengali);
    }
  }
  const std::pair<const char *, const char *> named[] = {
      {"fast-food/Chicken Pizza (8 inch)", "চিকেন পিৎজা (৮ ইঞ্চি)"},
      {"fast-food/Soft Drink (250 ml)", "সফট ড্রিংকস (২৫০ মি.লি.)"},
      {"bangla-restaurant/Mixed Vegetables", "মিক্সড সবজি"},
      {"chinese-thai/Mixed Vegetables", "মিক্সড ভেজিটেবল"},
      {"bangla-restaurant/Water Bottle (500 ml)", "পানির বোতল (৫০০ মি.লি.)"},
      {"sweets-bakery/Tok Doi (500 g)", "টক দই (৫০০ গ্রাম)"},
      {"cloud-kitchen/Lunch Box (Rice + Curry)", "লাঞ্চ বক্স (ভাত + তরকারি)"},
      {"chinese-thai/Hot & Sour Soup", "হট অ্যান্ড সাওয়ার স্যুপ"},
      {"cafe/Lemon Tea", "লেবু চা"},
      {"fine-dining/Mutton Boti Kebab", "খাসির বটি কাবাব"},
  };
  for (const auto &[key, bengali] : named)
    EXPECT_EQ(byEnglish.value(presetText(key)), presetText(bengali)) << key;
}

TEST(MenuPresets, DerivedListsKeepTheFirstOfEachName) {
  const auto &categories = allCategoryPresets();
  // The derived list holds 69 distinct English category names, opening in alphabetical order.
  // bengaliOf returns an empty string for an absent name, so a miss fails the comparison instead
  // of crashing.
  EXPECT_EQ(categories.size(), 69);
  EXPECT_EQ(englishNames(categories).mid(0, 6),
            (QStringList{presetText("Appetizers"), presetText("Bangladeshi Specials"),
                         presetText("Beef"), presetText("Beverages"), presetText("Bhorta & Bhaji"),
                         presetText("Biryani & Rice")}));
  const auto bengaliOf = [&categories](const char *english) {
    for (const CategoryPreset &c : categories)
      if (c.english == presetText(english)) return c.bengali;
    return QString();
  };
  EXPECT_EQ(bengaliOf("Desserts"), presetText("ডেজার্ট"));
  EXPECT_EQ(bengaliOf("Drinks"), presetText("ড্রিংকস"));
  EXPECT_EQ(bengaliOf("Beef"), presetText("গরুর মাংস"));
  EXPECT_EQ(bengaliOf("Chicken"), presetText("মুরগি"));
  EXPECT_EQ(bengaliOf("Vegetables"), presetText("সবজি"));

  const auto &dishes = menuItemSuggestions();
  // The 209 dishes across all types reduce to 179 suggestions, also opening alphabetically.
  EXPECT_EQ(dishes.size(), 179);
  EXPECT_EQ(englishNames(dishes).mid(0, 6),
            (QStringList{presetText("Alu Bhaji"), presetText("Alu Bhorta"), presetText("Americano"),
                         presetText("Banana Smoothie"), presetText("Beef Bhuna Box"),
                         presetText("Beef Burger")}));
  // Lookup ignores case, so "milk tea" finds Milk Tea.
  const auto milkTea = findItemPreset(presetText("milk tea"));
  ASSERT_TRUE(milkTea.has_value());
  EXPECT_EQ(milkTea->categoryEnglish, presetText("Drinks"));
  EXPECT_EQ(milkTea->price, 20);
}

// The expected lists fix both which entries match and their order. Matching takes a substring
// anywhere, so "tea" also finds the Steak dishes. For "bur" the dish whose name starts with the
// query comes first, ahead of the alphabetical rest. A blank query gives the six entries that open
// the full category list.
TEST(MenuPresets, SuggestionMatches) {
  EXPECT_EQ(englishNames(categoryPresetMatches(presetText("rice"))),
            (QStringList{presetText("Biryani & Rice"), presetText("Fried Rice"), presetText("Rice"),
                         presetText("Rice & Naan")}));
  EXPECT_EQ(englishNames(categoryPresetMatches(presetText("des"))),
            (QStringList{presetText("Desserts"), presetText("Desserts & Pastry"),
                         presetText("Firni & Desserts"), presetText("Bangladeshi Specials"),
                         presetText("Fries & Sides")}));
  EXPECT_EQ(englishNames(categoryPresetMatches(presetText("  "))),
            englishNames(allCategoryPresets()).mid(0, 6));
  EXPECT_EQ(
      englishNames(itemPresetMatches(presetText("tea"))),
      (QStringList{presetText("Beef Steak"), presetText("Chicken Steak"), presetText("Green Tea"),
                   presetText("Lemon Tea"), presetText("Masala Tea"), presetText("Milk Tea")}));
  EXPECT_EQ(englishNames(itemPresetMatches(presetText("bur"))),
            (QStringList{presetText("Burger Combo"), presetText("Beef Burger"),
                         presetText("Cheese Burger"), presetText("Chicken Burger"),
                         presetText("Double Patty Burger"), presetText("Grilled Chicken Burger")}));
  EXPECT_EQ(englishNames(itemPresetMatches(presetText("দই"))),
            (QStringList{presetText("Doi Fuchka"), presetText("Mishti Doi"),
                         presetText("Mishti Doi (250 g)"), presetText("Tok Doi (500 g)")}));
  // The leading space is trimmed before matching, and a Bengali query searches the Bengali names.
  EXPECT_EQ(englishNames(itemPresetMatches(presetText(" চিকেন বার্গার"))).first(),
            presetText("Chicken Burger"));
}

TEST(MenuPresets, FindAndDrafts) {
  // Lookup trims and ignores case, accepts a Bengali name, and returns nothing for an unknown or
  // blank name.
  const auto burger = findItemPreset(presetText(" chicken burger "));
  ASSERT_TRUE(burger.has_value());
  EXPECT_EQ(burger->price, 180);
  EXPECT_EQ(burger->categoryEnglish, presetText("Burger"));
  EXPECT_EQ(findItemPreset(presetText("সাদা ভাত"))->english, presetText("Plain Rice"));
  EXPECT_FALSE(findItemPreset(presetText("Pizza Margherita")).has_value());
  EXPECT_FALSE(findItemPreset(presetText("  ")).has_value());

  ASSERT_EQ(categoryTypeOptions().size(), 10);
  ASSERT_EQ(itemTypeOptions().size(), 10);
  EXPECT_EQ(itemTypeOptions()[0].emoji, presetText("🍔"));
  // Drafts for the first item type in Bengali: one per dish, 24 as counted above. Each carries the
  // Bengali name and category and the price as text, and starts selected and idle.
  const QList<MenuDraft> items = itemTypeOptions()[0].drafts(presetText("bn"));
  ASSERT_EQ(items.size(), 24);
  EXPECT_EQ(items[0].name, presetText("চিকেন বার্গার"));
  EXPECT_EQ(items[0].price, presetText("180"));
  EXPECT_EQ(items[0].category, presetText("বার্গার"));
  EXPECT_TRUE(items[0].selected);
  EXPECT_EQ(items[0].status, DraftStatus::idle);
  // Category drafts carry only a name, so price and category stay empty; the third type yields 11.
  const QList<MenuDraft> categories = categoryTypeOptions()[2].drafts(presetText("en"));
  ASSERT_EQ(categories.size(), 11);
  EXPECT_EQ(categories[0].name, presetText("Rice"));
  EXPECT_TRUE(categories[0].price.isEmpty());
  EXPECT_TRUE(categories[0].category.isEmpty());
}

} // namespace
} // namespace kordal
