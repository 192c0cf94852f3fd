/*
 * Draws the tables page's line icons on a 24-unit grid and wraps them as QIcons. Each tablesIcon
 * overload gives paintedIcon a lambda that calls drawTablesIcon. That function has paintOnIconGrid
 * scale the target rect to the grid, and drawTablesOnGrid then strokes the chosen shape. The two
 * overloads differ only in taking a theme role or a fixed colour.
 */
#include "features/tables/tables_icons.h"

#include "ui/ui_icons.h"

#include <QPainter>

namespace kordal {

namespace {

// Drawn on a 24-unit grid scaled into rect.
void drawTablesOnGrid(QPainter &p, TablesIcon icon, const QColor &color) {
  // The stroke pen is set for every icon. The moreVertical and dot cases then drop the pen and
  // fill with a solid brush instead.
  setIconStroke(p, color);
  switch (icon) {
  case TablesIcon::grid:
    for (const QPointF corner : {QPointF(4, 4), QPointF(13, 4), QPointF(4, 13), QPointF(13, 13)})
      p.drawRoundedRect(QRectF(corner, QSizeF(7, 7)), 1.5, 1.5);
    break;
  case TablesIcon::list:
    for (const double y : {6.0, 12.0, 18.0}) {
      p.drawLine(QPointF(9, y), QPointF(20, y));
      p.drawPoint(QPointF(4.5, y));
    }
    break;
  case TablesIcon::moreVertical:
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    for (const double y : {5.0, 12.0, 19.0}) p.drawEllipse(QPointF(12, y), 2, 2);
    break;
  case TablesIcon::dot:
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(12, 12), 6, 6);
    break;
  // Three 6-unit squares sit in three corners, and short strokes fill the fourth quadrant.
  case TablesIcon::qrCode:
    for (const QPointF corner : {QPointF(4, 4), QPointF(14, 4), QPointF(4, 14)})
      p.drawRect(QRectF(corner, QSizeF(6, 6)));
    p.drawLine(QPointF(14, 14), QPointF(14, 20));
    p.drawLine(QPointF(17, 14), QPointF(20, 14));
    p.drawLine(QPointF(17, 20), QPointF(20, 20));
    p.drawLine(QPointF(20, 17), QPointF(20, 20));
    break;
  case TablesIcon::copy:
    // The front sheet is at (8,8), 12 units wide. The polyline traces only the back sheet's left
    // and top edges, stopping where the front sheet covers them.
    p.drawRoundedRect(QRectF(8, 8, 12, 12), 2, 2);
    p.drawPolyline(
        QPolygonF({QPointF(5, 15), QPointF(4, 15), QPointF(4, 4), QPointF(15, 4), QPointF(15, 5)}));
    break;
  }
}

void drawTablesIcon(QPainter &p, TablesIcon icon, const QRectF &rect, const QColor &color) {
  paintOnIconGrid(p, rect, [&](QPainter &grid) { drawTablesOnGrid(grid, icon, color); });
}

} // namespace

QIcon tablesIcon(TablesIcon icon, ColorRole role) {
  return paintedIcon(
      [icon](QPainter &p, const QRectF &r, const QColor &c) { drawTablesIcon(p, icon, r, c); },
      role);
}

QIcon tablesIcon(TablesIcon icon, const QColor &color) {
  return paintedIcon(
      [icon](QPainter &p, const QRectF &r, const QColor &c) { drawTablesIcon(p, icon, r, c); },
      color);
}

} // namespace kordal
