/*
 * Paints the kit's card onto a widget; the shorter overloads supply Radius::lg and then the
 * theme's surface colour.
 */
#include "ui/ui_card_surface.h"

#include "ui/ui_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace kordal {

void paintCardSurface(QWidget *widget) { paintCardSurface(widget, Radius::lg); }

void paintCardSurface(QWidget *widget, qreal radius) {
  paintCardSurface(widget, radius, themeColor(ColorRole::surface));
}

void paintCardSurface(QWidget *widget, qreal radius, const std::optional<QColor> &fill) {
  QPainter painter(widget);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  // The half-pixel inset puts the one-pixel border on whole pixels inside the widget.
  path.addRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  if (fill) painter.fillPath(path, *fill);
  painter.setPen(QPen(themeColor(ColorRole::divider), 1));
  painter.drawPath(path);
}

} // namespace kordal
