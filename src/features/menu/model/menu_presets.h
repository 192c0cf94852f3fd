#pragma once
// The built-in catalogue of ten kinds of restaurant with their usual categories and dishes
// (starting prices in taka): suggestion chips, the suggested sets and the two derived lists.
// Constant data; nothing of it is stored or fetched.

#include "features/menu/model/menu_bulk.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace kordal {

struct CategoryPreset {
  QString english;
  QString bengali;
  bool operator==(const CategoryPreset &) const = default;
};

struct MenuItemPreset {
  QString english;
  QString bengali;
  QString categoryEnglish;
  QString categoryBengali;
  int price = 0; // whole taka
  bool operator==(const MenuItemPreset &) const = default;
};

struct RestaurantTypePreset {
  QString id;
  QString english;
  QString bengali;
  QString emoji;
  QList<CategoryPreset> categories;
};

struct MenuItemTypePreset {
  QString id;
  QString english;
  QString bengali;
  QString emoji;
  QList<MenuItemPreset> items;
};

// A restaurant type as the suggested-sets generator offers it.
struct PresetTypeOption {
  QString emoji;
  QString english;
  QString bengali;
  // Language ("bn" for Bengali, anything else English) to the type's drafts.
  std::function<QList<MenuDraft>(const QString &language)> drafts;
};

// The ten types with their categories, and the same ten with their dishes, in one order.
const QList<RestaurantTypePreset> &restaurantTypePresets();
const QList<MenuItemTypePreset> &menuItemTypePresets();

// Every distinct category (first one of an English name kept), sorted by English name.
const QList<CategoryPreset> &allCategoryPresets();
// Every distinct dish (first one of an English name kept), sorted by English name.
const QList<MenuItemPreset> &menuItemSuggestions();
const QList<PresetTypeOption> &categoryTypeOptions();
const QList<PresetTypeOption> &itemTypeOptions();

// The text trimmed and lower-cased.
QString presetKey(const QString &text);
// At most 6: word-start matches of the English and Bengali name, then inner matches.
QList<CategoryPreset> categoryPresetMatches(const QString &query);
// At most 6: names that start with the query, then names that hold it.
QList<MenuItemPreset> itemPresetMatches(const QString &query);
// The dish whose English, else Bengali, name is the label (trimmed, any letter case).
std::optional<MenuItemPreset> findItemPreset(const QString &label);

// One selected, idle draft per category, or per dish with its price and category.
QList<MenuDraft> categoryPresetDrafts(const RestaurantTypePreset &type, const QString &language);
QList<MenuDraft> itemPresetDrafts(const MenuItemTypePreset &type, const QString &language);

} // namespace kordal
