#pragma once
// The pure logic of the deliveries screen: the riders list, an order's rider, which orders a
// dispatcher sees under a filter and their figures, the rider's next step, the reject body and
// the lines of a rider's card. Stateless; nothing here throws.

#include "core/json.h"
#include "features/orders/model/orders_model.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kordal {

// One entry of the riders list.
struct RiderOption {
  qint64 id = 0;
  QString name;
  std::optional<QString> phone;
  qint64 activeDeliveries = 0;
  static RiderOption fromJson(const Json &row);
  bool operator==(const RiderOption &) const = default;
};

// A list, or the "data" list of a map; any other body gives none. Entries that are not maps
// read as empty maps.
QList<RiderOption> riderOptions(const Json &body);
// The rider with the id; none when the list has none.
std::optional<RiderOption> riderById(const QList<RiderOption> &riders, qint64 id);

// "rider_id", else "riderId", else the "id" of the "rider" map; none below 1.
std::optional<qint64> orderRiderId(const Json &order);
// A delivery whose status is none of delivered, completed and cancelled.
bool canAssignRider(const Json &order);

// The filter value of an order: its delivery state, "unassigned" without one.
QString deliveryFilterValue(const Json &order);
// The delivery orders of the list in list order (entries through jsonMap), kept by the
// filter unless it is "all".
Json deliveryOrders(const Json &orders, const QString &filter);

struct DeliveryFigures {
  qint64 deliveries = 0;
  // Rows without a rider id.
  qint64 waiting = 0;
  bool operator==(const DeliveryFigures &) const = default;
};
DeliveryFigures deliveryFigures(const Json &rows);

// assigned (or no state) → picked_up → on_the_way → delivered; none after that, for
// rejected and for any other state.
std::optional<QString> nextDeliveryStatus(const std::optional<QString> &state);

// {"reason": the trimmed reason}, or {} when it is blank.
Json rejectBody(const QString &reason);

// The first six of the order's "items", each "quantity × name" (the quantity read as a whole
// number, 0 when it is none; the name empty when absent).
QStringList riderItemLines(const Json &order);

// The rider's second line: the phone and "<n> " + activeWord when above 0, joined by " · ".
QString riderOptionDetail(const RiderOption &rider, const QString &activeWord);

} // namespace kordal
