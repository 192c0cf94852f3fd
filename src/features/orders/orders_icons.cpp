/*
 * Draws the orders pages' own line icons. drawOnGrid draws each shape in 24-unit grid coordinates
 * with the stroke that setIconStroke sets. paintOnIconGrid maps that grid into the icon's rect,
 * and paintedIcon wraps the painter into a QIcon coloured by a theme role or a fixed colour.
 */
#include "features/orders/orders_icons.h"

#include "ui/ui_icons.h"

#include <QPainter>

namespace kordal {

namespace {

// Drawn on a 24-unit grid scaled into rect.
void drawOnGrid(QPainter &p, OrdersIcon icon, const QColor &color) {
  setIconStroke(p, color);
  switch (icon) {
  case OrdersIcon::creditCard:
    p.drawRoundedRect(QRectF(2, 5, 20, 14), 2, 2);
    p.drawLine(QPointF(2, 10), QPointF(22, 10));
    p.drawLine(QPointF(6, 15), QPointF(10, 15));
    break;
  case OrdersIcon::calculator:
    p.drawRoundedRect(QRectF(5, 2, 14, 20), 2, 2);
    p.drawRect(QRectF(8, 5, 8, 4));
    for (double y : {13.0, 17.0})
      for (double x : {9.0, 12.0, 15.0}) p.drawPoint(QPointF(x, y));
    break;
  case OrdersIcon::flag:
    p.drawLine(QPointF(5, 21), QPointF(5, 3));
    // Only the flag's pennant is filled, with the stroke colour.
    p.setBrush(color);
    p.drawPolygon(QPolygonF(
        {QPointF(5, 4), QPointF(19, 4), QPointF(15, 9), QPointF(19, 14), QPointF(5, 14)}));
    break;
  case OrdersIcon::person:
    p.drawEllipse(QPointF(12, 8), 4, 4);
    // Qt arc angles are in sixteenths of a degree. 0 to 180 degrees draws the top half of the
    // ellipse below the head, which forms the shoulders.
    p.drawArc(QRectF(4, 14, 16, 14), 0, 180 * 16);
    break;
  case OrdersIcon::moped:
    p.drawEllipse(QPointF(6, 17), 3, 3);
    p.drawEllipse(QPointF(18, 17), 3, 3);
    p.drawLine(QPointF(9, 17), QPointF(15, 17));
    p.drawLine(QPointF(15, 17), QPointF(14, 7));
    p.drawLine(QPointF(12, 7), QPointF(16, 7));
    break;
  case OrdersIcon::history:
    // The arc starts at the top (90 degrees) and sweeps 300 degrees, leaving a 60-degree gap in
    // the clock face.
    p.drawArc(QRectF(3, 3, 18, 18), 90 * 16, 300 * 16);
    p.drawLine(QPointF(12, 7), QPointF(12, 12));
    p.drawLine(QPointF(12, 12), QPointF(15, 14));
    break;
  }
}

void drawOrdersIcon(QPainter &p, OrdersIcon icon, const QRectF &rect, const QColor &color) {
  paintOnIconGrid(p, rect, [&](QPainter &grid) { drawOnGrid(grid, icon, color); });
}

} // namespace

QIcon ordersIcon(OrdersIcon icon, ColorRole role) {
  return paintedIcon(
      [icon](QPainter &p, const QRectF &r, const QColor &c) { drawOrdersIcon(p, icon, r, c); },
      role);
}

QIcon ordersIcon(OrdersIcon icon, const QColor &color) {
  return paintedIcon(
      [icon](QPainter &p, const QRectF &r, const QColor &c) { drawOrdersIcon(p, icon, r, c); },
      color);
}

} // namespace kordal
