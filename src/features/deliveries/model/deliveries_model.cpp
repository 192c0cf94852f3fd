/*
 * Turns the server's JSON into the deliveries screen's riders and rows, and answers the small
 * questions the screen asks about an order: its rider, whether it can still be assigned, its
 * filter value and its next delivery step. Every function reads only its arguments through the
 * json helpers and builds fresh values. Missing fields and either snake_case or camelCase keys are
 * tolerated, so one order shape or the other gives the same result.
 */
#include "features/deliveries/model/deliveries_model.h"

namespace kordal {

namespace {

// Caps the number of item lines on a rider's card.
constexpr int kRiderItemLines = 6;

} // namespace

RiderOption RiderOption::fromJson(const Json &row) {
  RiderOption rider;
  rider.id = jsonInt(jsonAt(row, "id"));
  const Json &name = jsonAt(row, "name");
  // A null name gives an empty name rather than text built from the null.
  rider.name = name.is_null() ? QString() : jsonText(name);
  const Json &phone = jsonAt(row, "phone");
  // A phone is kept only when it is present and non-empty, so riderOptionDetail never joins an
  // empty part.
  if (!phone.is_null() && !jsonText(phone).isEmpty()) rider.phone = jsonText(phone);
  const Json &active = jsonAt(row, "active_deliveries");
  // "active_deliveries" wins; "activeDeliveries" is read only when the snake key is null.
  rider.activeDeliveries = jsonInt(active.is_null() ? jsonAt(row, "activeDeliveries") : active);
  return rider;
}

QList<RiderOption> riderOptions(const Json &body) {
  QList<RiderOption> riders;
  for (const Json &row : jsonRows(body)) riders << RiderOption::fromJson(row);
  return riders;
}

std::optional<RiderOption> riderById(const QList<RiderOption> &riders, qint64 id) {
  for (const RiderOption &rider : riders)
    if (rider.id == id) return rider;
  return std::nullopt;
}

std::optional<qint64> orderRiderId(const Json &order) {
  const Json &snake = jsonAt(order, "rider_id");
  const Json &camel = jsonAt(order, "riderId");
  // The snake key wins over the camel key, which wins over the nested map. For example,
  // {"riderId":7} gives 7, and {"rider":{"id":0}} reads 0 and becomes none.
  const qint64 id = !snake.is_null()   ? jsonInt(snake)
                    : !camel.is_null() ? jsonInt(camel)
                                       : jsonInt(jsonAt(jsonAt(order, "rider"), "id"));
  if (id < 1) return std::nullopt;
  return id;
}

bool canAssignRider(const Json &order) {
  if (orderTypeOf(order) != QLatin1String("delivery")) return false;
  const QString status = orderStatus(order);
  // Non-delivery orders were already refused above; a delivery stays assignable while its order
  // status is anything else.
  return status != QLatin1String("delivered") && status != QLatin1String("completed") &&
         status != QLatin1String("cancelled");
}

QString deliveryFilterValue(const Json &order) {
  // An order with no delivery state filters as "unassigned", so that filter finds orders not yet
  // dispatched.
  return deliveryStatusOf(order).value_or(QStringLiteral("unassigned"));
}

Json deliveryOrders(const Json &orders, const QString &filter) {
  Json rows = Json::array();
  for (const Json &entry : jsonListRef(orders)) {
    Json order = jsonMap(entry);
    if (orderTypeOf(order) != QLatin1String("delivery")) continue;
    // "all" keeps every delivery order. Any other filter must equal the delivery state, or
    // "unassigned".
    if (filter != QLatin1String("all") && deliveryFilterValue(order) != filter) continue;
    rows.push_back(std::move(order));
  }
  return rows;
}

DeliveryFigures deliveryFigures(const Json &rows) {
  DeliveryFigures figures;
  for (const Json &row : jsonListRef(rows)) {
    ++figures.deliveries;
    // Waiting counts rows without a rider id, whatever their delivery state. For example, three
    // rows of which one has rider_id 5 give deliveries 3 and waiting 2.
    if (!orderRiderId(row)) ++figures.waiting;
  }
  return figures;
}

std::optional<QString> nextDeliveryStatus(const std::optional<QString> &state) {
  // A missing state counts as "assigned", so the first step offered is picked_up.
  const QString current = state.value_or(QStringLiteral("assigned"));
  if (current == QLatin1String("assigned")) return QStringLiteral("picked_up");
  if (current == QLatin1String("picked_up")) return QStringLiteral("on_the_way");
  if (current == QLatin1String("on_the_way")) return QStringLiteral("delivered");
  return std::nullopt;
}

Json rejectBody(const QString &reason) {
  const QString trimmed = reason.trimmed();
  // A reason of only spaces sends {} rather than an empty "reason".
  if (trimmed.isEmpty()) return Json::object();
  return Json{{"reason", trimmed.toStdString()}};
}

QStringList riderItemLines(const Json &order) {
  QStringList lines;
  for (const Json &entry : jsonListRef(jsonAt(order, "items"))) {
    // The check runs before appending, so at most six lines are made and further items are
    // ignored.
    if (lines.size() == kRiderItemLines) break;
    const Json item = jsonMap(entry);
    const Json &name = jsonAt(item, "name");
    // For example, {"quantity":2,"name":"Tea"} gives "2 × Tea", and an item with no name gives "2
    // × ".
    lines << QString::number(jsonInt(jsonAt(item, "quantity"))) + QStringLiteral(" × ") +
                 (name.is_null() ? QString() : jsonText(name));
  }
  return lines;
}

QString riderOptionDetail(const RiderOption &rider, const QString &activeWord) {
  QStringList parts;
  if (rider.phone) parts << *rider.phone;
  // A count of 0 is left out. For example, a phone and 2 active deliveries give "phone · 2
  // active"; no phone and 0 give an empty string.
  if (rider.activeDeliveries > 0)
    parts << QString::number(rider.activeDeliveries) + QLatin1Char(' ') + activeWord;
  return parts.join(QStringLiteral(" · "));
}

} // namespace kordal
