#pragma once
// The menu board's rules without widgets: the dishes grouped under their categories with the
// rest under a last group, the columns and line width for a body width, the font sizes of a
// window size class, a dish's price and its whole-taka text, and the saved-time subtitle.

#include "core/json.h"
#include "core/responsive.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace kordal {

struct MenuBoardGroup {
  QString title;
  std::vector<Json> items;
};

// The POS menu's items under its categories in category order (a category without items gets
// no group), then the items no category took under moreTitle (only when there are any).
std::vector<MenuBoardGroup> menuBoardGroups(const Json &posMenu, const QString &moreTitle);
// The POS menu's "items" when it is a list, each entry as a map; empty otherwise.
std::vector<Json> menuBoardItems(const Json &posMenu);

struct MenuBoardLayout {
  int columns = 1;
  double itemWidth = 0;
  static constexpr double sidePadding = 24;
  static constexpr double topPadding = 8;
  static constexpr double bottomPadding = 40;
  static constexpr double lineGap = 32;
  static constexpr double groupGap = 34;
  // The body width over 440 rounded, in 1…4; lines share the width less the side padding.
  static MenuBoardLayout forWidth(double width);
};

// Dish lines' base font size by size class: compact 18, medium and expanded 22, large 26,
// extra large 40. Group titles are 8 larger.
int menuBoardFontSize(WindowSize size);

// The first variation's "finalPrice" (else its "price") when the item has variations; else the
// item's "finalPrice" (else "regularPrice"); 0 when missing or malformed.
double menuBoardPrice(const Json &item);
// "৳" and the price in whole taka grouped by thousands ("৳1,250").
QString menuBoardPriceText(double price);
// The saved time as "d MMM, h:mm AP" in US English, local time ("5 Jun, 2:07 PM").
QString menuBoardSavedText(const QDateTime &savedAt);

} // namespace kordal
