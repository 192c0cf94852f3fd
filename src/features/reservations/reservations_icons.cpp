/*
 * Paints the two reservation line icons, an envelope and a table, and wraps them as QIcons. Each
 * reservationsIcon overload hands paintedIcon a painter function, in a theme role or a fixed
 * colour. That function draws into whatever rect and colour it is given through paintOnIconGrid,
 * and setIconStroke sets the line style before each shape.
 */
#include "features/reservations/reservations_icons.h"

#include "ui/ui_icons.h"

#include <QPainter>
#include <QPolygonF>

namespace kordal {

namespace {

// Drawn on a 24-unit grid scaled into rect.
void drawReservationsOnGrid(QPainter &p, ReservationsIcon icon, const QColor &color) {
  setIconStroke(p, color);
  switch (icon) {
  case ReservationsIcon::mail:
    // Envelope: an 18 by 14 rounded body spanning x 3 to 21 and y 5 to 19, with a flap whose point
    // sits at 12,13.
    p.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
    p.drawPolyline(QPolygonF({QPointF(3.5, 6.5), QPointF(12, 13), QPointF(20.5, 6.5)}));
    break;
  case ReservationsIcon::table:
    // Table: a top across at y 9, legs at x 6 and x 18 down to y 20, and a crossbar at y 14.
    p.drawLine(QPointF(3, 9), QPointF(21, 9));
    p.drawLine(QPointF(6, 9), QPointF(6, 20));
    p.drawLine(QPointF(18, 9), QPointF(18, 20));
    p.drawLine(QPointF(6, 14), QPointF(18, 14));
    break;
  }
}

void drawReservationsIcon(QPainter &p, ReservationsIcon icon, const QRectF &rect,
                          const QColor &color) {
  paintOnIconGrid(p, rect, [&](QPainter &grid) { drawReservationsOnGrid(grid, icon, color); });
}

} // namespace

QIcon reservationsIcon(ReservationsIcon icon, ColorRole role) {
  return paintedIcon([icon](QPainter &p, const QRectF &r,
                            const QColor &c) { drawReservationsIcon(p, icon, r, c); },
                     role);
}

QIcon reservationsIcon(ReservationsIcon icon, const QColor &color) {
  return paintedIcon([icon](QPainter &p, const QRectF &r,
                            const QColor &c) { drawReservationsIcon(p, icon, r, c); },
                     color);
}

} // namespace kordal
