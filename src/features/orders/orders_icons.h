#pragma once
// Line icons of the orders pages that the kit does not draw (KitIcon has the shared ones), in
// a theme role or a colour.

#include "ui/ui_theme.h"

#include <QColor>
#include <QIcon>

namespace kordal {

enum class OrdersIcon {
  creditCard,
  calculator,
  flag,
  person,
  moped,
  history,
};

QIcon ordersIcon(OrdersIcon icon, ColorRole role);
QIcon ordersIcon(OrdersIcon icon, const QColor &color);

} // namespace kordal
