#pragma once
// Line icons of the orders pages that the kit does not draw, in a theme role or a colour.

#include "ui/ui_theme.h"

#include <QColor>
#include <QIcon>

namespace kordal {

enum class OrdersIcon {
  eye,
  longReceipt,
  printer,
  label,
  pencil,
  creditCard,
  bin,
  download,
  calculator,
  dateRange,
  wifiOff,
  cloudUpload,
  flag,
  minus,
  kitchen,
  person,
  moped,
  history,
};

QIcon ordersIcon(OrdersIcon icon, ColorRole role);
QIcon ordersIcon(OrdersIcon icon, const QColor &color);

} // namespace kordal
