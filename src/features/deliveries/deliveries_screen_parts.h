// Pieces the dispatcher table and the rider cards of the deliveries screen share.
#pragma once

#include "core/json.h"
#include "features/orders/model/orders_model.h"

class QLabel;
class QWidget;

namespace kordal {

class AppState;

// The delivery states the app names, in their order.
inline constexpr const char *kDeliveryStateNames[] = {"assigned", "picked_up", "on_the_way",
                                                      "delivered", "rejected"};
// The state's label; a state outside kDeliveryStateNames in words in English and as an unknown
// state in Bengali.
OrderLabel deliveryStateLabel(const QString &state);

// "Collect: ৳…" in the error tone; null when nothing is due.
QLabel *collectLine(const AppState &state, const Json &order, QWidget *parent);

} // namespace kordal
