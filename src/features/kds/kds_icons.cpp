/*
 * Paints the display boards' line icons as Qt icons. Each boardIcon overload hands paintedIcon a
 * lambda that draws into a rect with a colour. drawBoardIcon maps that rect onto the 24-unit icon
 * grid through paintOnIconGrid. drawBoardGrid then sets the stroke and draws the shape the enum
 * picks. The two bell icons share one outline and differ only in their extra strokes.
 */
#include "features/kds/kds_icons.h"

#include "ui/ui_icons.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace kordal {

namespace {

// Draws the bell body up from its rim at y 17 to a dome, then the rim line and a half-circle
// clapper hanging below it. drawArc angles are in sixteenths of a degree, so 180 * 16 is half a
// turn.
void drawBoardBell(QPainter &p) {
  QPainterPath bell;
  bell.moveTo(6, 17);
  bell.lineTo(6, 11);
  bell.cubicTo(6, 4, 18, 4, 18, 11);
  bell.lineTo(18, 17);
  bell.closeSubpath();
  p.drawPath(bell);
  p.drawLine(QPointF(4, 17), QPointF(20, 17));
  p.drawArc(QRectF(10, 17, 4, 4), 180 * 16, 180 * 16);
}

// Drawn on a 24-unit grid scaled into rect.
void drawBoardGrid(QPainter &p, BoardIcon icon, const QColor &color) {
  setIconStroke(p, color);
  switch (icon) {
  case BoardIcon::fire: {
    QPainterPath flame;
    flame.moveTo(12, 21);
    flame.cubicTo(6, 21, 4, 16, 7, 11);
    flame.cubicTo(8, 14, 10, 14, 10, 12);
    flame.cubicTo(10, 8, 12, 5, 14, 3);
    flame.cubicTo(14, 8, 20, 11, 18, 17);
    flame.cubicTo(17, 20, 15, 21, 12, 21);
    p.drawPath(flame);
    break;
  }
  case BoardIcon::bellRing:
    drawBoardBell(p);
    // Two short arcs either side of the bell mark the ringing. The left arc spans 120° to 200°,
    // the right one -20° to 60°, and Qt measures both counter-clockwise from three o'clock.
    p.drawArc(QRectF(1, 5, 6, 10), 120 * 16, 80 * 16);
    p.drawArc(QRectF(17, 5, 6, 10), -20 * 16, 80 * 16);
    break;
  case BoardIcon::bellOff:
    drawBoardBell(p);
    // The same corner-to-corner slash that cloudOff draws.
    p.drawLine(QPointF(3, 3), QPointF(21, 21));
    break;
  case BoardIcon::pause:
    p.drawLine(QPointF(9, 6), QPointF(9, 18));
    p.drawLine(QPointF(15, 6), QPointF(15, 18));
    break;
  case BoardIcon::play:
    p.drawPolygon(QPolygonF({QPointF(8, 5), QPointF(19, 12), QPointF(8, 19)}));
    break;
  case BoardIcon::clock:
    p.drawEllipse(QRectF(3, 3, 18, 18));
    p.drawLine(QPointF(12, 7), QPointF(12, 12));
    p.drawLine(QPointF(12, 12), QPointF(15.5, 14));
    break;
  case BoardIcon::cloudOff: {
    QPainterPath cloud;
    cloud.moveTo(7, 19);
    cloud.cubicTo(2, 19, 2, 12, 7, 12);
    cloud.cubicTo(8, 5, 17, 5, 18, 11);
    cloud.cubicTo(23, 11, 23, 19, 17, 19);
    cloud.closeSubpath();
    p.drawPath(cloud);
    p.drawLine(QPointF(3, 3), QPointF(21, 21));
    break;
  }
  case BoardIcon::roomService:
    p.drawArc(QRectF(4, 8, 16, 16), 0, 180 * 16);
    p.drawLine(QPointF(2, 16), QPointF(22, 16));
    p.drawLine(QPointF(12, 5), QPointF(12, 8));
    p.drawLine(QPointF(10, 5), QPointF(14, 5));
    p.drawLine(QPointF(3, 19), QPointF(21, 19));
    break;
  }
}

void drawBoardIcon(QPainter &p, BoardIcon icon, const QRectF &rect, const QColor &color) {
  paintOnIconGrid(p, rect, [&](QPainter &grid) { drawBoardGrid(grid, icon, color); });
}

} // namespace

QIcon boardIcon(BoardIcon icon, ColorRole role) {
  return paintedIcon(
      [icon](QPainter &p, const QRectF &r, const QColor &c) { drawBoardIcon(p, icon, r, c); },
      role);
}

QIcon boardIcon(BoardIcon icon, const QColor &color) {
  return paintedIcon(
      [icon](QPainter &p, const QRectF &r, const QColor &c) { drawBoardIcon(p, icon, r, c); },
      color);
}

} // namespace kordal
