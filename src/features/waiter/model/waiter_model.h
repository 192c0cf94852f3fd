#pragma once
// The waiter screens' rules without widgets: the table tiles' grid, the open-order statuses,
// the waiter and table readers, the dishes a search and a category leave, the cart's line keys
// and total, and the outlet rule that sends orders to the till first.

#include "core/json.h"
#include "features/pos/model/pos_cart_model.h"

#include <QString>

#include <optional>
#include <vector>

namespace kordal {

// Tile columns of the table board: the width over the scaled tile width 190, rounded half away
// from zero, in 1…6.
int waiterTileColumns(double width, double textScale);
// The width of one tile when columns share the width with 12 between them.
double waiterTileWidth(double width, int columns);
inline constexpr double kWaiterTileGap = 12;

// Dish grid of the order entry: columns for tiles of the scaled 180 (at most 8), cells of the
// scaled 104 high, 10 between cells.
int waiterItemColumns(double width, double textScale);
inline constexpr double kWaiterItemGap = 10;

// "pending", "confirmed", "preparing", "ready".
bool isOpenTableStatus(const QString &status);
// The table's "tableNumber" as trimmed text; "" when absent.
QString tableNumberText(const Json &table);
// The "capacity" as an integer when it is 1 or more; none otherwise (0, absent, not a number).
std::optional<qint64> tableSeats(const Json &table);
// The table's name trimmed when not empty; else tableWord, a space and its number, trimmed.
QString waiterTableTitle(const Json &table, const QString &tableWord);

// An entry of the POS menu's "waiters": its id (a number truncated, a text parsed, else 0) and
// name ("" when absent).
struct WaiterChoice {
  qint64 id = 0;
  QString name;
};
std::vector<WaiterChoice> waiterChoices(const Json &posMenu);

// The POS menu's list under key (an empty list when it is not one), each entry as a map.
Json waiterMenuRows(const Json &posMenu, std::string_view key);
// The items a category (none for all) and a search text leave, in menu order: the name,
// lower-cased, contains the search text lower-cased (not trimmed).
std::vector<Json> waiterVisibleItems(const Json &items, std::optional<qint64> categoryId,
                                     const QString &search);

// The suffix of a review line's buttons: item id, "-", variation id or "null", "-", add-on key
// ("7-null-", "7-3-9,10").
QString waiterLineKey(const CartKey &key);
// The sum of the quantities of every line of the item.
int waiterItemQuantity(const PosCart &cart, qint64 itemId);
// The cart's total over the POS menu's items with no order-level inputs: each line at its unit
// price with the item's scheduled discount; a line whose item left the menu counts 0.
double waiterCartTotal(const PosCart &cart, const Json &posMenu);

// The outlets settings: enabled, and the branch's outlet (its "id") configured "kotTrigger"
// "on_payment". The branch is the selected branch id as an integer (0 when none or not one).
bool outletTakesPaymentFirst(const Json &outletsBody, const std::optional<QString> &branchId);

} // namespace kordal
