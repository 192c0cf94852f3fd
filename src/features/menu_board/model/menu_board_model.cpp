/*
 * Turns the cached POS menu into the board's groups, then gives the board its grid, font size,
 * prices and saved-time text. Each category gathers the items whose categoryId equals its id, in
 * item order; items that no category took go to a last group under the caller's title.
 */
#include "features/menu_board/model/menu_board_model.h"

#include "core/number_format.h"

#include <QLocale>
#include <QSet>

#include <cmath>

namespace kordal {

namespace {

Json boardListOf(const Json &posMenu, std::string_view key) {
  const Json &list = jsonAt(posMenu, key);
  // A missing or non-list value becomes an empty list, so callers can loop without checks.
  return list.is_array() ? list : Json::array();
}

double boardPriceOf(const Json &row, std::string_view first, std::string_view second) {
  const Json &value = jsonAt(row, first);
  // The second key is read only when the first is null or missing; NaN or infinity gives 0.
  const double price = jsonDouble(value.is_null() ? jsonAt(row, second) : value);
  return std::isfinite(price) ? price : 0.0;
}

} // namespace

std::vector<Json> menuBoardItems(const Json &posMenu) {
  std::vector<Json> items;
  for (const Json &entry : boardListOf(posMenu, "items")) items.push_back(jsonMap(entry));
  return items;
}

std::vector<MenuBoardGroup> menuBoardGroups(const Json &posMenu, const QString &moreTitle) {
  const std::vector<Json> items = menuBoardItems(posMenu);
  std::vector<MenuBoardGroup> groups;
  QSet<qint64> placed;
  for (const Json &entry : boardListOf(posMenu, "categories")) {
    const Json category = jsonMap(entry);
    const qint64 id = jsonInt(jsonAt(category, "id"));
    MenuBoardGroup group{jsonText(jsonAt(category, "name")), {}};
    for (const Json &item : items)
      if (jsonInt(jsonAt(item, "categoryId")) == id) group.items.push_back(item);
    // Categories with no items leave no empty heading.
    if (group.items.empty()) continue;
    for (const Json &item : group.items) placed.insert(jsonInt(jsonAt(item, "id")));
    groups.push_back(std::move(group));
  }
  MenuBoardGroup more{moreTitle, {}};
  for (const Json &item : items)
    if (!placed.contains(jsonInt(jsonAt(item, "id")))) more.items.push_back(item);
  if (!more.items.empty()) groups.push_back(std::move(more));
  return groups;
}

MenuBoardLayout MenuBoardLayout::forWidth(double width) {
  MenuBoardLayout layout;
  layout.columns = gridColumns(width, 440, 1, 4);
  // For example, 2 columns at width 1000 give (1000 − 48 − 32) / 2 = 460 per line.
  layout.itemWidth = (width - 2 * sidePadding - (layout.columns - 1) * lineGap) / layout.columns;
  return layout;
}

int menuBoardFontSize(WindowSize size) {
  switch (size) {
  case WindowSize::compact: return 18;
  case WindowSize::medium:
  case WindowSize::expanded: return 22;
  case WindowSize::large: return 26;
  case WindowSize::extraLarge: return 40;
  }
  // Reached only for a value outside the listed cases; it uses the compact size.
  return 18;
}

double menuBoardPrice(const Json &item) {
  const Json &variations = jsonAt(item, "variations");
  if (variations.is_array() && !variations.empty())
    return boardPriceOf(jsonMap(variations.front()), "finalPrice", "price");
  return boardPriceOf(item, "finalPrice", "regularPrice");
}

QString menuBoardPriceText(double price) { return QStringLiteral("৳") + wholeNumberText(price); }

QString menuBoardSavedText(const QDateTime &savedAt) {
  // The fixed US English locale keeps month names and AM/PM the same whatever the app's language.
  return QLocale(QLocale::English, QLocale::UnitedStates)
      .toString(savedAt.toLocalTime(), QStringLiteral("d MMM, h:mm AP"));
}

} // namespace kordal
