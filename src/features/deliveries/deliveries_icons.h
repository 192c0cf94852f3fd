#pragma once
// The deliveries screen's own line icons.

#include "ui/ui_theme.h"

#include <QColor>
#include <QIcon>

namespace kordal {

enum class DeliveriesIcon { bicycle, parcel, navigation, place, personOff, cancel, check };

QIcon deliveriesIcon(DeliveriesIcon icon, ColorRole role);
QIcon deliveriesIcon(DeliveriesIcon icon, const QColor &color);

} // namespace kordal
