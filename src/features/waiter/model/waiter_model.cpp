/*
 * Implements the waiter screens' widget-free rules as free functions over Json rows and the POS
 * cart, reading fields through the jsonAt, jsonText, jsonInt and jsonBool helpers and checking
 * null name and number fields explicitly so they become empty text. waiterMenuRows is the shared
 * reader of the POS menu's lists, feeding both waiterChoices and waiterCartTotal.
 */
#include "features/waiter/model/waiter_model.h"

#include "core/responsive.h"
#include "features/pos/model/pos_pricing.h"

#include <QSet>

namespace kordal {

int waiterTileColumns(double width, double textScale) {
  return gridColumns(width, scaledSize(190, textScale), 1, 6);
}

double waiterTileWidth(double width, int columns) {
  // Columns below 1 count as 1 so the division never uses zero; e.g. width 400 with 3 columns
  // gives (400 − 2 × 12) / 3 ≈ 125.3.
  if (columns < 1) columns = 1;
  return (width - (columns - 1) * kWaiterTileGap) / columns;
}

int waiterItemColumns(double width, double textScale) {
  return gridColumns(width, scaledSize(180, textScale), 1, 8);
}

bool isOpenTableStatus(const QString &status) {
  static const QSet<QString> open{QStringLiteral("pending"), QStringLiteral("confirmed"),
                                  QStringLiteral("preparing"), QStringLiteral("ready")};
  return open.contains(status);
}

QString tableNumberText(const Json &table) {
  const Json &number = jsonAt(table, "tableNumber");
  // A null number is checked first and gives empty text.
  return number.is_null() ? QString() : jsonText(number).trimmed();
}

std::optional<qint64> tableSeats(const Json &table) {
  const qint64 capacity = jsonInt(jsonAt(table, "capacity"));
  // Anything jsonInt reads as below 1 gives none.
  if (capacity < 1) return std::nullopt;
  return capacity;
}

QString waiterTableTitle(const Json &table, const QString &tableWord) {
  const Json &nameValue = jsonAt(table, "name");
  const QString name = nameValue.is_null() ? QString() : jsonText(nameValue).trimmed();
  if (!name.isEmpty()) return name;
  const Json &number = jsonAt(table, "tableNumber");
  const QString numberText = number.is_null() ? QString() : jsonText(number);
  // The trim drops the trailing space when there is no number: with tableWord "Table" and no
  // number the title is just "Table", and with number 5 it is "Table 5".
  return QString(tableWord + QLatin1Char(' ') + numberText).trimmed();
}

std::vector<WaiterChoice> waiterChoices(const Json &posMenu) {
  std::vector<WaiterChoice> choices;
  for (const Json &row : waiterMenuRows(posMenu, "waiters")) {
    const Json &name = jsonAt(row, "name");
    choices.push_back({jsonInt(jsonAt(row, "id")), name.is_null() ? QString() : jsonText(name)});
  }
  return choices;
}

Json waiterMenuRows(const Json &posMenu, std::string_view key) {
  const Json &list = jsonAt(posMenu, key);
  Json rows = Json::array();
  if (!list.is_array()) return rows;
  for (const Json &entry : list) rows.push_back(jsonMap(entry));
  return rows;
}

std::vector<Json> waiterVisibleItems(const Json &items, std::optional<qint64> categoryId,
                                     const QString &search) {
  std::vector<Json> visible;
  if (!items.is_array()) return visible;
  // An empty search matches every name, since every string contains the empty string.
  const QString needle = search.toLower();
  for (const Json &item : items) {
    if (categoryId && jsonInt(jsonAt(item, "categoryId")) != *categoryId) continue;
    const Json &name = jsonAt(item, "name");
    const QString text = name.is_null() ? QString() : jsonText(name);
    if (!text.toLower().contains(needle)) continue;
    visible.push_back(item);
  }
  return visible;
}

QString waiterLineKey(const CartKey &key) {
  return QString::number(key.menuItemId) + QLatin1Char('-') +
         (key.variationId ? QString::number(*key.variationId) : QStringLiteral("null")) +
         QLatin1Char('-') + key.addonKey;
}

int waiterItemQuantity(const PosCart &cart, qint64 itemId) {
  int sum = 0;
  // Lines of the same item with different variations or add-ons are all added into one count.
  for (const PosCart::Line &line : cart.lines())
    if (line.key.menuItemId == itemId) sum += line.quantity;
  return sum;
}

double waiterCartTotal(const PosCart &cart, const Json &posMenu) {
  return computePosTotals(posCartLines(cart, waiterMenuRows(posMenu, "items"))).total;
}

bool outletTakesPaymentFirst(const Json &outletsBody, const std::optional<QString> &branchId) {
  const Json body = jsonMap(outletsBody);
  if (!jsonBool(jsonAt(body, "enabled"))) return false;
  qint64 branch = 0;
  if (branchId) {
    bool ok = false;
    branch = branchId->trimmed().toLongLong(&ok);
    // A branch id that does not parse falls back to 0, which then matches only an outlet whose id
    // reads as 0.
    if (!ok) branch = 0;
  }
  const Json &outlets = jsonAt(body, "outlets");
  if (!outlets.is_array()) return false;
  for (const Json &outlet : outlets) {
    // The first outlet whose id equals the branch decides the answer; later outlets with the same
    // id are never looked at.
    if (jsonInt(jsonAt(outlet, "id")) != branch) continue;
    const Json config = jsonMap(jsonAt(outlet, "config"));
    const Json &trigger = jsonAt(config, "kotTrigger");
    return trigger.is_string() && jsonText(trigger) == QLatin1String("on_payment");
  }
  return false;
}

} // namespace kordal
