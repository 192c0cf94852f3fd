/*
 * Draws the POS screen's line icons as strokes and small fills, in the coordinates of the shared
 * icon grid. paintPosIcon hands draw to paintOnIconGrid together with the target rectangle. The
 * two posIcon overloads wrap the same drawing as an IconPainter and give it to paintedIcon, with
 * either a fixed color or a color role.
 */
#include "features/pos/pos_screen_icons.h"

#include "ui/ui_icons.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kordal {

namespace {

// The cloud outline used by cloudDownload: four cubic curves from (7,18) round the top to (18,18),
// closed by a straight base.
void cloud(QPainter &p) {
  QPainterPath path;
  path.moveTo(7, 18);
  path.cubicTo(3.5, 18, 2.5, 13.5, 5.8, 12.2);
  path.cubicTo(5.8, 7.5, 11.5, 5.5, 14, 9.2);
  path.cubicTo(18, 8, 21.5, 11.5, 20, 14.8);
  path.cubicTo(21, 17, 19.5, 18, 18, 18);
  path.closeSubpath();
  p.drawPath(path);
}

// Every case draws with the pen that setIconStroke sets. The cases that fill (tune, dropDown,
// addCircleFilled) set the brush to the same color themselves. An enum value without a case draws
// nothing.
void draw(QPainter &p, PosIcon icon, const QColor &color) {
  setIconStroke(p, color);
  switch (icon) {
  case PosIcon::restaurant:
    p.drawLine(QPointF(7, 3), QPointF(7, 21));
    p.drawLine(QPointF(4.5, 3), QPointF(4.5, 8));
    p.drawLine(QPointF(9.5, 3), QPointF(9.5, 8));
    // Angles are in sixteenths of a degree. The arc starts at 180° and spans 180°, giving the
    // lower half-circle (bottom at y=10.5) that joins the fork's tines.
    p.drawArc(QRectF(4.5, 5.5, 5, 5), 180 * 16, 180 * 16);
    p.drawLine(QPointF(17, 13), QPointF(17, 21));
    // An immediately invoked lambda builds the closed knife-blade path in place.
    p.drawPath([] {
      QPainterPath knife;
      knife.moveTo(17, 13);
      knife.lineTo(14.5, 13);
      knife.cubicTo(14.5, 7, 15.5, 4, 17, 3);
      knife.closeSubpath();
      return knife;
    }());
    break;
  case PosIcon::tune:
    p.drawLine(QPointF(4, 7), QPointF(20, 7));
    p.drawLine(QPointF(4, 17), QPointF(20, 17));
    // The brush is set after the two lines, so only the knobs are filled.
    p.setBrush(color);
    p.drawEllipse(QPointF(9, 7), 2.2, 2.2);
    p.drawEllipse(QPointF(15, 17), 2.2, 2.2);
    break;
  case PosIcon::searchOff:
    p.drawEllipse(QPointF(10, 10), 6, 6);
    p.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
    // The X inside the lens.
    p.drawLine(QPointF(7.5, 7.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 7.5), QPointF(7.5, 12.5));
    break;
  case PosIcon::cloudDownload:
    cloud(p);
    p.drawLine(QPointF(12, 10), QPointF(12, 15.5));
    p.drawLine(QPointF(9.5, 13), QPointF(12, 15.5));
    p.drawLine(QPointF(14.5, 13), QPointF(12, 15.5));
    break;
  case PosIcon::offlinePin:
    p.drawEllipse(QPointF(12, 11), 8, 8);
    p.drawLine(QPointF(8, 11.5), QPointF(11, 14.5));
    p.drawLine(QPointF(11, 14.5), QPointF(16, 8.5));
    p.drawLine(QPointF(7, 21), QPointF(17, 21));
    break;
  // The braces scope the path declared inside this case.
  case PosIcon::dropDown: {
    QPainterPath arrow;
    arrow.moveTo(7, 10);
    arrow.lineTo(17, 10);
    arrow.lineTo(12, 15);
    arrow.closeSubpath();
    p.setBrush(color);
    p.drawPath(arrow);
    break;
  }
  case PosIcon::chevronLeft:
    p.drawLine(QPointF(14.5, 6), QPointF(8.5, 12));
    p.drawLine(QPointF(8.5, 12), QPointF(14.5, 18));
    break;
  case PosIcon::shoppingBag:
    p.drawRoundedRect(QRectF(4.5, 7.5, 15, 13), 2, 2);
    // From 0° spanning 180° gives the upper half-circle: the handle, topping out at y=3.5.
    p.drawArc(QRectF(8.5, 3.5, 7, 7), 0, 180 * 16);
    p.drawLine(QPointF(8.5, 7), QPointF(8.5, 10));
    p.drawLine(QPointF(15.5, 7), QPointF(15.5, 10));
    break;
  case PosIcon::bicycle:
    p.drawEllipse(QPointF(6, 16), 3.6, 3.6);
    p.drawEllipse(QPointF(18, 16), 3.6, 3.6);
    p.drawLine(QPointF(6, 16), QPointF(10, 9));
    p.drawLine(QPointF(10, 9), QPointF(15.5, 9));
    p.drawLine(QPointF(15.5, 9), QPointF(18, 16));
    p.drawLine(QPointF(10, 9), QPointF(12.5, 16));
    p.drawLine(QPointF(12.5, 16), QPointF(15.5, 9));
    p.drawLine(QPointF(8.5, 6.5), QPointF(11, 6.5));
    break;
  case PosIcon::linkOff:
    // Two half-ellipses open toward each other, the left from 90° through 180° to 270°, the right
    // from 270° through 0° to 90°.
    p.drawArc(QRectF(2.5, 8, 9, 8), 90 * 16, 180 * 16);
    p.drawArc(QRectF(12.5, 8, 9, 8), 270 * 16, 180 * 16);
    p.drawLine(QPointF(6.5, 8), QPointF(9, 8));
    p.drawLine(QPointF(6.5, 16), QPointF(9, 16));
    p.drawLine(QPointF(15, 8), QPointF(17.5, 8));
    p.drawLine(QPointF(15, 16), QPointF(17.5, 16));
    p.drawLine(QPointF(4, 4), QPointF(20, 20));
    break;
  case PosIcon::save:
    p.drawRoundedRect(QRectF(4, 4, 16, 16), 2, 2);
    p.drawRect(QRectF(8, 4, 8, 5));
    p.drawEllipse(QPointF(12, 14.5), 2.3, 2.3);
    break;
  case PosIcon::addCircle:
    p.drawEllipse(QPointF(12, 12), 9, 9);
    p.drawLine(QPointF(12, 7.5), QPointF(12, 16.5));
    p.drawLine(QPointF(7.5, 12), QPointF(16.5, 12));
    break;
  case PosIcon::addCircleFilled:
    p.setBrush(color);
    p.drawEllipse(QPointF(12, 12), 10, 10);
    // The pen is switched to white after the disc is filled, so the plus shows against it.
    p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 7.5), QPointF(12, 16.5));
    p.drawLine(QPointF(7.5, 12), QPointF(16.5, 12));
    break;
  case PosIcon::block:
    p.drawEllipse(QPointF(12, 12), 9, 9);
    p.drawLine(QPointF(5.6, 5.6), QPointF(18.4, 18.4));
    break;
  }
}

// The lambda captures the icon by value, so the painter stays valid after this call returns.
IconPainter posPainter(PosIcon icon) {
  return [icon](QPainter &painter, const QRectF &rect, const QColor &color) {
    paintPosIcon(painter, icon, rect, color);
  };
}

} // namespace

void paintPosIcon(QPainter &painter, PosIcon icon, const QRectF &rect, const QColor &color) {
  paintOnIconGrid(painter, rect, [&](QPainter &p) { draw(p, icon, color); });
}

QIcon posIcon(PosIcon icon, const QColor &color) { return paintedIcon(posPainter(icon), color); }

// Same drawing as the overload above, but colored by a role rather than a fixed color.
QIcon posIcon(PosIcon icon, ColorRole role) { return paintedIcon(posPainter(icon), role); }

} // namespace kordal
