// Pieces the dispatcher table and the rider cards of the deliveries screen share.
#pragma once

#include "core/json.h"

#include <initializer_list>

class QLabel;
class QWidget;

namespace kordal {

class AppState;

QWidget *deliveriesColumnBox(std::initializer_list<QWidget *> parts);
// "Collect: ৳…" in the error tone; null when nothing is due.
QLabel *collectLine(const AppState &state, const Json &order, QWidget *parent);

} // namespace kordal
