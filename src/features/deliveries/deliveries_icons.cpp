/*
 * Draws the deliveries screen's line icons and wraps them as QIcons. drawDeliveriesGlyph sets the
 * stroke once and then draws one glyph in 24-unit grid coordinates. paintOnIconGrid maps that grid
 * into the requested rect. The two public overloads differ only in whether paintedIcon gets a
 * colour role or a fixed colour.
 */
#include "features/deliveries/deliveries_icons.h"

#include "ui/ui_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace kordal {

namespace {

// Drawn on a 24-unit grid scaled into rect.
void drawDeliveriesGlyph(QPainter &p, DeliveriesIcon icon, const QColor &color) {
  // The pen is set once before the switch, so every glyph uses the same stroke.
  setIconStroke(p, color);
  switch (icon) {
  case DeliveriesIcon::bicycle:
    p.drawEllipse(QPointF(6, 16), 4, 4);
    p.drawEllipse(QPointF(18, 16), 4, 4);
    p.drawPolyline(QPolygonF({QPointF(6, 16), QPointF(10, 9), QPointF(15, 9), QPointF(18, 16)}));
    p.drawLine(QPointF(10, 9), QPointF(12, 16));
    p.drawLine(QPointF(12, 16), QPointF(15, 9));
    p.drawLine(QPointF(14, 6), QPointF(17, 6));
    break;
  case DeliveriesIcon::parcel:
    p.drawPolygon(QPolygonF({QPointF(12, 3), QPointF(20, 7), QPointF(20, 17), QPointF(12, 21),
                             QPointF(4, 17), QPointF(4, 7)}));
    p.drawPolyline(QPolygonF({QPointF(4, 7), QPointF(12, 11), QPointF(20, 7)}));
    p.drawLine(QPointF(12, 11), QPointF(12, 21));
    break;
  case DeliveriesIcon::navigation:
    p.drawPolygon(QPolygonF({QPointF(12, 3), QPointF(19, 20), QPointF(12, 16), QPointF(5, 20)}));
    break;
  case DeliveriesIcon::place:
    p.drawPath([] {
      QPainterPath path;
      path.moveTo(12, 21);
      path.cubicTo(7, 15, 5, 12, 5, 9);
      // The arc starts at 180° and sweeps −180°, tracing the top half of the circle centred at
      // (12, 9) with radius 7. It joins the two cubic sides at (5, 9) and (19, 9).
      path.arcTo(QRectF(5, 2, 14, 14), 180, -180);
      path.cubicTo(19, 12, 17, 15, 12, 21);
      return path;
    }());
    p.drawEllipse(QPointF(12, 9), 2.5, 2.5);
    break;
  case DeliveriesIcon::personOff:
    p.drawEllipse(QPointF(12, 8), 4, 4);
    // QPainter angles are in 1/16 degree, so 180 * 16 is a half ellipse; starting at 0, that is
    // the upper half that forms the shoulders.
    p.drawArc(QRectF(4, 14, 16, 14), 0, 180 * 16);
    // The corner-to-corner slash over the person marks the "off" state.
    p.drawLine(QPointF(3, 3), QPointF(21, 21));
    break;
  case DeliveriesIcon::cancel:
    p.drawEllipse(QPointF(12, 12), 9, 9);
    p.drawLine(QPointF(9, 9), QPointF(15, 15));
    p.drawLine(QPointF(15, 9), QPointF(9, 15));
    break;
  case DeliveriesIcon::check:
    p.drawPolyline(QPolygonF({QPointF(5, 12), QPointF(10, 17), QPointF(19, 7)}));
    break;
  }
}

void drawDeliveriesIcon(QPainter &p, DeliveriesIcon icon, const QRectF &rect, const QColor &color) {
  paintOnIconGrid(p, rect, [&](QPainter &grid) { drawDeliveriesGlyph(grid, icon, color); });
}

} // namespace

// The lambda captures the icon by value, so it holds no reference to this call's arguments when it
// paints.
QIcon deliveriesIcon(DeliveriesIcon icon, ColorRole role) {
  return paintedIcon(
      [icon](QPainter &p, const QRectF &r, const QColor &c) { drawDeliveriesIcon(p, icon, r, c); },
      role);
}

QIcon deliveriesIcon(DeliveriesIcon icon, const QColor &color) {
  return paintedIcon(
      [icon](QPainter &p, const QRectF &r, const QColor &c) { drawDeliveriesIcon(p, icon, r, c); },
      color);
}

} // namespace kordal
