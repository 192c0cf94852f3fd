/*
 * Draws the branch pages' line icons with QPainter on a 24-unit grid that paintOnIconGrid scales
 * into the target rect. Both branchesIcon overloads pass paintedIcon a painter callback that calls
 * drawBranchesIcon for the chosen icon; one colours it by theme role, the other by a fixed colour.
 */
#include "features/branches/branches_icons.h"

#include "ui/ui_icons.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>

namespace kordal {

namespace {

// Ten points alternate between an outer radius of 9.5 and an inner radius of 4.2, stepping 36°
// from straight up. For example, i=0 is (12, 3.3) at the top tip. The centre sits at y 12.8 so the
// star looks centred in the grid.
QPolygonF branchesStar() {
  QPolygonF star;
  for (int i = 0; i < 10; ++i) {
    const double radius = i % 2 == 0 ? 9.5 : 4.2;
    const double angle = -M_PI / 2 + i * M_PI / 5;
    star << QPointF(12 + radius * std::cos(angle), 12.8 + radius * std::sin(angle));
  }
  return star;
}

// Drawn on a 24-unit grid scaled into rect.
void drawBranchesOnGrid(QPainter &p, BranchesIcon icon, const QColor &color) {
  // Only the filled star sets a brush.
  setIconStroke(p, color);
  switch (icon) {
  case BranchesIcon::star:
    p.setBrush(color);
    p.drawPolygon(branchesStar());
    break;
  case BranchesIcon::starOutline: p.drawPolygon(branchesStar()); break;
  case BranchesIcon::power:
    // Qt arc angles are in sixteenths of a degree. The arc starts at 125° and sweeps 290°, which
    // leaves a gap at the top for the vertical stroke.
    p.drawArc(QRectF(4, 5, 16, 16), 125 * 16, 290 * 16);
    p.drawLine(QPointF(12, 3), QPointF(12, 12));
    break;
  case BranchesIcon::phone:
    p.drawRoundedRect(QRectF(7, 2, 10, 20), 2, 2);
    p.drawLine(QPointF(11, 18.5), QPointF(13, 18.5));
    break;
  case BranchesIcon::person:
    p.drawEllipse(QPointF(12, 8), 4, 4);
    // The top half of a 16×14 ellipse forms the shoulders under the head.
    p.drawArc(QRectF(4, 14, 16, 14), 0, 180 * 16);
    break;
  case BranchesIcon::clock:
    p.drawEllipse(QPointF(12, 12), 9, 9);
    p.drawLine(QPointF(12, 7), QPointF(12, 12));
    p.drawLine(QPointF(12, 12), QPointF(15.5, 14));
    break;
  case BranchesIcon::layers:
    p.drawPolygon(QPolygonF({QPointF(12, 3), QPointF(21, 8), QPointF(12, 13), QPointF(3, 8)}));
    p.drawPolyline(QPolygonF({QPointF(3, 12), QPointF(12, 17), QPointF(21, 12)}));
    p.drawPolyline(QPolygonF({QPointF(3, 16), QPointF(12, 21), QPointF(21, 16)}));
    break;
  }
}

void drawBranchesIcon(QPainter &p, BranchesIcon icon, const QRectF &rect, const QColor &color) {
  paintOnIconGrid(p, rect, [&](QPainter &grid) { drawBranchesOnGrid(grid, icon, color); });
}

} // namespace

QIcon branchesIcon(BranchesIcon icon, ColorRole role) {
  return paintedIcon(
      [icon](QPainter &p, const QRectF &r, const QColor &c) { drawBranchesIcon(p, icon, r, c); },
      role);
}

QIcon branchesIcon(BranchesIcon icon, const QColor &color) {
  return paintedIcon(
      [icon](QPainter &p, const QRectF &r, const QColor &c) { drawBranchesIcon(p, icon, r, c); },
      color);
}

} // namespace kordal
