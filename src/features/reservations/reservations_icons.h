#pragma once
// Line icons of the reservation pages that the kit does not draw, in a theme role or a colour.

#include "ui/ui_theme.h"

#include <QColor>
#include <QIcon>

namespace kordal {

enum class ReservationsIcon {
  mail,
  table,
};

QIcon reservationsIcon(ReservationsIcon icon, ColorRole role);
QIcon reservationsIcon(ReservationsIcon icon, const QColor &color);

} // namespace kordal
