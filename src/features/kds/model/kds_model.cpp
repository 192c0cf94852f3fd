/*
 * Turns raw order JSON into kitchen-display values, reading each field under its snake_case or
 * camelCase key into KdsOrder and KdsItem. Orders are sorted into columns by status, their items
 * filtered by station, and clocks and ticket timers formatted in a fixed English locale.
 * NewOrderWatch keeps the last set of ids between calls to report which ones have newly appeared.
 */
#include "features/kds/model/kds_model.h"

#include "core/responsive.h"
#include "features/orders/model/orders_model.h"

#include <QLocale>
#include <QTimeZone>

namespace kordal {

namespace {

// A fixed US English locale keeps the AM/PM text and digits the same whatever the system locale
// is.
QLocale kdsEnglish() { return QLocale(QLocale::English, QLocale::UnitedStates); }

// Null, empty and whitespace-only values become nullopt, so those optional fields stay hidden.
std::optional<QString> kdsTrimmed(const Json &value) {
  if (value.is_null()) return std::nullopt;
  const QString text = jsonText(value).trimmed();
  if (text.isEmpty()) return std::nullopt;
  return text;
}

// Pads to at least two digits: 7 gives "07", while 123 stays "123".
QString kdsTwoDigits(qint64 value) { return QString::number(value).rightJustified(2, u'0'); }

} // namespace

qint64 boardOrderNumber(const Json &order) {
  return jsonInt(jsonFirst(order, {"order_number", "orderNumber"}));
}

qint64 tokenNumber(const Json &order) {
  const Json token = jsonFirst(order, {"token_number", "tokenNumber"});
  // Without a token, the order number is used as the token.
  return token.is_null() ? boardOrderNumber(order) : jsonInt(token);
}

QList<qint64> boardOrderIds(const Json &orders) {
  QList<qint64> ids;
  for (const Json &order : jsonListRef(orders)) ids << displayId(order);
  return ids;
}

QString boardTime(const QDateTime &time) {
  return kdsEnglish().toString(time.toLocalTime(), QStringLiteral("h:mm:ss AP"));
}

QString boardClockText(const QDateTime &wallClock) {
  // Converts to UTC before formatting, unlike boardTime, which converts to local time.
  return kdsEnglish().toString(wallClock.toUTC(), QStringLiteral("h:mm AP"));
}

// Removes duplicate ids, keeping the first, and stores the set for the next call. The first call
// returns nothing, so orders already present at load are not reported as new. With a stored {1, 2}
// and ids [2, 3, 3], it returns [3] and stores {2, 3}.
QList<qint64> NewOrderWatch::diff(const QList<qint64> &ids) {
  QSet<qint64> current;
  QList<qint64> ordered;
  for (qint64 id : ids) {
    if (current.contains(id)) continue;
    current.insert(id);
    ordered << id;
  }
  const std::optional<QSet<qint64>> previous = std::move(_last);
  _last = current;
  if (!previous) return {};
  QList<qint64> fresh;
  for (qint64 id : ordered)
    if (!previous->contains(id)) fresh << id;
  return fresh;
}

qint64 ticketAgeMinutes(const std::optional<QString> &placedAt, const QDateTime &now) {
  if (!placedAt) return 0;
  const std::optional<QDateTime> placed = parseIsoDateTime(*placedAt);
  if (!placed) return 0;
  const qint64 ms = placed->msecsTo(now);
  // A placement in the future gives 0, and minutes are truncated: 7 min 59 s gives 7.
  return ms > 0 ? ms / 60000 : 0;
}

DisplayPriority displayPriority(qint64 ageMinutes) {
  // Ages 0–7 minutes are low, 8–14 medium, and 15 or more high.
  if (ageMinutes < 8) return DisplayPriority::low;
  if (ageMinutes < 15) return DisplayPriority::medium;
  return DisplayPriority::high;
}

QString ticketTimerText(const std::optional<QString> &placedAt, const QDateTime &now,
                        const QString &staleText) {
  const QString zero = QStringLiteral("00:00");
  if (!placedAt || placedAt->isEmpty()) return zero;
  const std::optional<QDateTime> placed = parseIsoDateTime(*placedAt);
  // A year of 1970 or earlier is treated as no time and gives "00:00".
  if (!placed || placed->toUTC().date().year() <= 1970) return zero;
  const qint64 s = placed->msecsTo(now) / 1000;
  if (s <= 0) return zero;
  const qint64 m = s / 60;
  // Under an hour the timer shows mm:ss, so 125 s gives "02:05"; 3900 s gives "1h 05m", and 24
  // hours or more give staleText.
  if (m < 60) return kdsTwoDigits(m) + u':' + kdsTwoDigits(s % 60);
  const qint64 h = m / 60;
  if (h >= 24) return staleText;
  return QString::number(h) + QStringLiteral("h ") + kdsTwoDigits(m % 60) + u'm';
}

int boardIntervalShown(qint64 intervalMs) {
  for (int value : kBoardIntervals)
    if (value == intervalMs) return value;
  // An interval not in kBoardIntervals falls back to its first entry.
  return kBoardIntervals.front();
}

// Whole seconds: 5000 gives "5s".
QString boardIntervalLabel(int intervalMs) { return QString::number(intervalMs / 1000) + u's'; }

QString kdsColumnId(KdsColumn column) {
  return column == KdsColumn::fresh ? QStringLiteral("new") : QStringLiteral("preparing");
}

std::optional<KdsColumn> kdsColumnOf(const QString &status) {
  // Pending and confirmed both belong to the new column; statuses other than these and preparing
  // belong to no column.
  if (status == QLatin1String("pending") || status == QLatin1String("confirmed"))
    return KdsColumn::fresh;
  if (status == QLatin1String("preparing")) return KdsColumn::preparing;
  return std::nullopt;
}

bool kdsIsNew(const Json &order) { return kdsColumnOf(orderStatus(order)) == KdsColumn::fresh; }

KdsItem kdsItem(const Json &item) {
  KdsItem out;
  out.id = displayId(item);
  const Json name = jsonFirst(item, {"name", "menu_item_name", "menuItemName"});
  out.name = name.is_null() ? QString() : jsonText(name);
  const Json quantity = jsonAt(item, "quantity");
  // A missing quantity counts as 1.
  out.quantity = quantity.is_null() ? 1 : jsonInt(quantity);
  out.variation = kdsTrimmed(jsonFirst(item, {"variation_name", "variationName"}));
  // An add-on may be a string or an object with a name; anything else, or a blank name, is
  // skipped.
  for (const Json &addon : jsonListRef(jsonAt(item, "addons"))) {
    std::optional<QString> text;
    if (addon.is_string())
      text = kdsTrimmed(addon);
    else if (addon.is_object())
      text = kdsTrimmed(jsonAt(addon, "name"));
    if (text) out.addons << *text;
  }
  out.note = kdsTrimmed(jsonFirst(item, {"notes", "special_instructions", "specialInstructions"}));
  const Json station = jsonFirst(item, {"kitchen_id", "kitchenId"});
  if (!station.is_null()) out.station = jsonInt(station);
  return out;
}

KdsOrder kdsOrder(const Json &order) {
  KdsOrder out;
  out.id = displayId(order);
  out.number = boardOrderNumber(order);
  out.token = tokenNumber(order);
  const Json type = jsonFirst(order, {"order_type", "orderType"});
  // An order without a type counts as dine-in.
  out.type = type.is_null() ? QStringLiteral("dine-in") : jsonText(type);
  out.table = kdsTrimmed(jsonFirst(order, {"table_number", "tableNumber"}));
  out.customer = kdsTrimmed(jsonFirst(order, {"customer_name", "customerName"}));
  out.waiter = kdsTrimmed(jsonFirst(order, {"waiter_name", "waiterName"}));
  const Json placed = jsonFirst(order, {"created_at", "createdAt"});
  if (!placed.is_null()) out.placedAt = jsonText(placed);
  for (const Json &item : jsonListRef(jsonAt(order, "items"))) out.items << kdsItem(jsonMap(item));
  return out;
}

Json stationOrders(const Json &orders, std::optional<qint64> stationId) {
  // Without a station, every order is kept.
  if (!stationId) return jsonList(orders);
  Json out = Json::array();
  for (const Json &order : jsonListRef(orders)) {
    Json kept = Json::array();
    for (const Json &item : jsonListRef(jsonAt(order, "items")))
      if (kdsItem(jsonMap(item)).station == stationId) kept.push_back(item);
    // Orders with no matching item are dropped, and each kept order is copied with only its
    // matching items.
    if (kept.empty()) continue;
    Json copy = jsonMap(order);
    copy["items"] = std::move(kept);
    out.push_back(std::move(copy));
  }
  return out;
}

Json kdsColumnOrders(const Json &orders, KdsColumn column) {
  Json out = Json::array();
  for (const Json &order : jsonListRef(orders))
    if (kdsColumnOf(orderStatus(order)) == column) out.push_back(order);
  return out;
}

int kdsTicketsPerRow(double columnWidth, double scale) {
  // Each ticket asks for 380 px times the scale, with between 1 and 4 tickets per row.
  return gridColumns(columnWidth, 380 * scale, 1, 4);
}

Json ordersWithStatus(const Json &orders, const QString &status) {
  Json out = Json::array();
  for (const Json &order : jsonListRef(orders))
    if (orderStatus(order) == status) out.push_back(order);
  return out;
}

// Between 1 and 6 cards per row, each asking for cardWidth.
int cdsCardsPerRow(double width, double cardWidth) { return gridColumns(width, cardWidth, 1, 6); }

} // namespace kordal
