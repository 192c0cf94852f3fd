#pragma once

#include <QColor>

#include <optional>

class QWidget;

namespace kordal {

// Paints the widget's rounded rectangle (medium radius) with the divider colour as its border,
// filled first with fill when one is given. Call from the widget's paintEvent.
void paintSettingsBox(QWidget *widget, const std::optional<QColor> &fill = std::nullopt);

} // namespace kordal
