/*
 * Paints a settings box: an antialiased rounded rectangle, optionally filled, outlined in the
 * theme's divider colour.
 */
#include "features/settings/settings_rounded_box.h"

#include "ui/ui_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace kordal {

void paintSettingsBox(QWidget *widget, const std::optional<QColor> &fill) {
  QPainter painter(widget);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  // The half-pixel inset keeps the one-pixel pen inside the widget's rect and on pixel centres.
  path.addRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radius::md,
                      Radius::md);
  if (fill) painter.fillPath(path, *fill);
  painter.setPen(QPen(themeColor(ColorRole::divider), 1));
  painter.drawPath(path);
}

} // namespace kordal
