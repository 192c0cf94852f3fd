/*
 * Draws each ShellIcon in strokes and fills on a 24-unit grid. paintShellIcon maps the target rect
 * onto that grid through paintOnIconGrid and lets draw paint into it. shellIconPixmap renders one
 * icon into a transparent pixmap at a device pixel ratio, and both shellIcon overloads wrap the
 * same drawing in paintedIcon, with a fixed colour or a colour role. setIconStroke sets the pen
 * before each case. Filled twins reuse their outline's geometry and differ only in the brush set
 * by fillOr. receiptLong, textSize and the two fullscreen icons reuse the kit's drawings.
 */
#include "shell/shell_icons.h"

#include "ui/ui_icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

#include <optional>

namespace kordal {

namespace {

// Only the brush changes; with NoBrush the outline variants keep their closed shapes hollow, and
// the pen from setIconStroke stays as it is.
void fillOr(QPainter &p, bool filled, const QColor &color) {
  p.setBrush(filled ? QBrush(color) : QBrush(Qt::NoBrush));
}

// All coordinates are grid units from 0 to 24. A brush or pen set inside a case carries over to
// every later shape in that case.
void draw(QPainter &p, ShellIcon icon, const QColor &color) {
  setIconStroke(p, color);
  switch (icon) {
  case ShellIcon::dashboard:
  case ShellIcon::dashboardFilled: {
    const bool f = icon == ShellIcon::dashboardFilled;
    fillOr(p, f, color);
    // Four tiles 2 units apart, at 4 to 11 and 13 to 20: the left column is tall then short, the
    // right column short then tall.
    p.drawRoundedRect(QRectF(4, 4, 7, 9), 1.5, 1.5);
    p.drawRoundedRect(QRectF(13, 4, 7, 5), 1.5, 1.5);
    p.drawRoundedRect(QRectF(4, 15, 7, 5), 1.5, 1.5);
    p.drawRoundedRect(QRectF(13, 11, 7, 9), 1.5, 1.5);
    break;
  }
  case ShellIcon::receiptLong:
    paintKitIcon(p, KitIcon::receiptLong, QRectF(0, 0, 24, 24), color);
    break;
  // The kit's receipt outline is filled in the colour, then its text lines are drawn in white so
  // they show on the fill.
  case ShellIcon::receiptLongFilled:
    fillOr(p, true, color);
    p.drawPath(receiptLongOutline());
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 8), QPointF(15, 8));
    p.drawLine(QPointF(9, 11.5), QPointF(15, 11.5));
    p.drawLine(QPointF(9, 15), QPointF(13, 15));
    break;
  case ShellIcon::pointOfSale:
  case ShellIcon::pointOfSaleFilled: {
    const bool f = icon == ShellIcon::pointOfSaleFilled;
    fillOr(p, f, color);
    p.drawRoundedRect(QRectF(6, 3.5, 12, 6), 1.5, 1.5);
    p.drawRoundedRect(QRectF(4, 12, 16, 8.5), 2, 2);
    p.drawLine(QPointF(12, 9.5), QPointF(12, 12));
    // In the filled variant only the slot line below turns white; the stem drawn above lies
    // between the two shapes and keeps the colour.
    if (f) p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 16.5), QPointF(16, 16.5));
    break;
  }
  case ShellIcon::bell:
  case ShellIcon::bellFilled: {
    const bool f = icon == ShellIcon::bellFilled;
    QPainterPath path;
    path.moveTo(5, 17);
    path.lineTo(6.5, 15);
    path.lineTo(6.5, 10.5);
    path.cubicTo(6.5, 7, 9, 4.5, 12, 4.5);
    path.cubicTo(15, 4.5, 17.5, 7, 17.5, 10.5);
    path.lineTo(17.5, 15);
    path.lineTo(19, 17);
    path.closeSubpath();
    fillOr(p, f, color);
    p.drawPath(path);
    p.drawLine(QPointF(10.5, 20), QPointF(13.5, 20));
    break;
  }
  case ShellIcon::apps:
  case ShellIcon::appsFilled: {
    const bool f = icon == ShellIcon::appsFilled;
    fillOr(p, f, color);
    // Nine 3-unit squares every 6 units, starting at 4.5, 10.5 and 16.5, so the last one ends at
    // 19.5.
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) p.drawRect(QRectF(4.5 + c * 6, 4.5 + r * 6, 3, 3));
    break;
  }
  case ShellIcon::translate:
    p.drawLine(QPointF(3.5, 6), QPointF(12.5, 6));
    p.drawLine(QPointF(8, 4), QPointF(8, 6));
    p.drawLine(QPointF(11, 6), QPointF(5, 14));
    p.drawLine(QPointF(6.5, 9), QPointF(11, 13));
    p.drawPolyline(QPolygonF({QPointF(12.5, 20), QPointF(16.5, 10), QPointF(20.5, 20)}));
    p.drawLine(QPointF(14, 16.5), QPointF(19, 16.5));
    break;
  case ShellIcon::lightMode:
    p.drawEllipse(QPointF(12, 12), 4, 4);
    // Eight rays in 45° steps, each from radius 7 to 9 around the centre; save and restore reset
    // the transform before each ray.
    for (int i = 0; i < 8; ++i) {
      p.save();
      p.translate(12, 12);
      p.rotate(i * 45.0);
      p.drawLine(QPointF(0, -7), QPointF(0, -9));
      p.restore();
    }
    break;
  case ShellIcon::darkMode: {
    QPainterPath moon;
    moon.addEllipse(QPointF(12, 12), 8, 8);
    QPainterPath bite;
    bite.addEllipse(QPointF(16, 8.5), 6.5, 6.5);
    // A crescent: a radius-8 disc minus a radius-6.5 disc shifted up and right to (16, 8.5).
    p.drawPath(moon.subtracted(bite));
    break;
  }
  case ShellIcon::textSize: paintKitIcon(p, KitIcon::textSize, QRectF(0, 0, 24, 24), color); break;
  case ShellIcon::moreVert:
    // The dots are filled with no pen, radius 1.8, at y 6, 12 and 18.
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    for (double y : {6.0, 12.0, 18.0}) p.drawEllipse(QPointF(12, y), 1.8, 1.8);
    break;
  case ShellIcon::fullscreen:
    paintKitIcon(p, KitIcon::fullscreen, QRectF(0, 0, 24, 24), color);
    break;
  case ShellIcon::fullscreenExit:
    paintKitIcon(p, KitIcon::fullscreenExit, QRectF(0, 0, 24, 24), color);
    break;
  case ShellIcon::store:
    p.drawPolyline(QPolygonF({QPointF(3.5, 9), QPointF(5.5, 4.5), QPointF(18.5, 4.5),
                              QPointF(20.5, 9), QPointF(3.5, 9)}));
    p.drawPolyline(QPolygonF({QPointF(5, 9), QPointF(5, 19.5), QPointF(19, 19.5), QPointF(19, 9)}));
    p.drawRect(QRectF(9.5, 13.5, 5, 6));
    break;
  case ShellIcon::cloudDone:
  case ShellIcon::cloudOff: {
    QPainterPath cloud;
    cloud.moveTo(7, 18.5);
    cloud.cubicTo(4, 18.5, 2.5, 16.5, 2.5, 14.5);
    cloud.cubicTo(2.5, 12, 4.5, 10.3, 6.8, 10.3);
    cloud.cubicTo(7.5, 7, 9.8, 5.5, 12.5, 5.5);
    cloud.cubicTo(16, 5.5, 18.3, 8, 18.5, 11);
    cloud.cubicTo(20.3, 11.3, 21.5, 12.8, 21.5, 14.7);
    cloud.cubicTo(21.5, 16.8, 19.8, 18.5, 17.5, 18.5);
    cloud.closeSubpath();
    p.drawPath(cloud);
    // Both states share the cloud outline; done adds a tick, and off adds a diagonal strike from
    // corner to corner.
    if (icon == ShellIcon::cloudDone)
      p.drawPolyline(QPolygonF({QPointF(9, 13), QPointF(11, 15), QPointF(15, 11)}));
    else
      p.drawLine(QPointF(3.5, 3.5), QPointF(20.5, 20.5));
    break;
  }
  case ShellIcon::menu:
    for (double y : {7.0, 12.0, 17.0}) p.drawLine(QPointF(4.5, y), QPointF(19.5, y));
    break;
  case ShellIcon::menuOpen:
    p.drawLine(QPointF(3.5, 7), QPointF(15, 7));
    p.drawLine(QPointF(3.5, 12), QPointF(12, 12));
    p.drawLine(QPointF(3.5, 17), QPointF(15, 17));
    p.drawPolyline(QPolygonF({QPointF(20.5, 8.5), QPointF(17, 12), QPointF(20.5, 15.5)}));
    break;
  case ShellIcon::logout:
    p.drawPolyline(
        QPolygonF({QPointF(10, 4.5), QPointF(5, 4.5), QPointF(5, 19.5), QPointF(10, 19.5)}));
    p.drawLine(QPointF(9.5, 12), QPointF(20, 12));
    p.drawPolyline(QPolygonF({QPointF(16, 8), QPointF(20, 12), QPointF(16, 16)}));
    break;
  case ShellIcon::minimize: p.drawLine(QPointF(6, 18), QPointF(18, 18)); break;
  case ShellIcon::power: {
    QPainterPath arc;
    // Qt arc angles run counter-clockwise from 3 o'clock, so the arc goes from 125° round 290° to
    // 415°, that is 55°. This leaves a 70° gap centred on the top, where the bar from 3.5 to 11.5
    // stands.
    arc.arcMoveTo(QRectF(4.5, 5, 15, 15), 125);
    arc.arcTo(QRectF(4.5, 5, 15, 15), 125, 290);
    p.drawPath(arc);
    p.drawLine(QPointF(12, 3.5), QPointF(12, 11.5));
    break;
  }
  case ShellIcon::checkCircle:
    // The stroke is replaced: a filled radius-9.5 disc, then a white tick. circle below is only a
    // radius-9 outline; the branch rows use the pair for current and other branches.
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
    p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(7.5, 12.5), QPointF(10.5, 15.5), QPointF(16.5, 9)}));
    break;
  case ShellIcon::circle: p.drawEllipse(QPointF(12, 12), 9, 9); break;
  }
}

} // namespace

void paintShellIcon(QPainter &painter, ShellIcon icon, const QRectF &rect, const QColor &color) {
  paintOnIconGrid(painter, rect, [&](QPainter &p) { draw(p, icon, color); });
}

QPixmap shellIconPixmap(ShellIcon icon, const QColor &color, int size, qreal devicePixelRatio) {
  // A non-positive ratio counts as 1. An 18-unit icon at 2.0 gets 36×36 device pixels but stays 18
  // logical pixels wide.
  const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
  QPixmap pixmap(QSize(size, size) * dpr);
  pixmap.setDevicePixelRatio(dpr);
  // A new QPixmap has undefined contents, so it is cleared first to keep the corners transparent.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  paintShellIcon(painter, icon, QRectF(0, 0, size, size), color);
  return pixmap;
}

// The lambda holds the icon by value, so paintedIcon can redraw it later at any rect and colour.
static IconPainter shellPainter(ShellIcon icon) {
  return [icon](QPainter &painter, const QRectF &rect, const QColor &color) {
    paintShellIcon(painter, icon, rect, color);
  };
}

QIcon shellIcon(ShellIcon icon, const QColor &color) {
  return paintedIcon(shellPainter(icon), color);
}

QIcon shellIcon(ShellIcon icon, ColorRole role) { return paintedIcon(shellPainter(icon), role); }

} // namespace kordal
