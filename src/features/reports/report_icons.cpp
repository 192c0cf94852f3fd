/*
 * Paints report icons on the kit's 24-unit grid. A set of ReportIcon values has line drawings
 * here; every other value falls back to the kit icon chosen by reportKitIcon. paintReportIcon runs
 * the drawing inside paintOnIconGrid and paints the kit icon only when the drawing reports that it
 * has none. reportIcon wraps that painting in a QIcon for a theme colour role. reportKitIcon also
 * gives a kit icon for the drawn values, for places that accept only kit icons.
 */
#include "features/reports/report_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace kordal {

namespace {

// The report's own drawings on the 24-unit grid; the others are kit icons.
bool drawReportIcon(QPainter &p, ReportIcon icon, const QColor &color) {
  // The stroke is set once for every drawing; each case then draws only outlines in that pen.
  setIconStroke(p, color);
  switch (icon) {
  // Every case that draws something returns true, so the caller skips the kit fallback.
  case ReportIcon::barChart:
    p.drawLine(QPointF(3, 20), QPointF(21, 20));
    p.drawRect(QRectF(5, 12, 3, 8));
    p.drawRect(QRectF(10.5, 5, 3, 15));
    p.drawRect(QRectF(16, 9, 3, 11));
    return true;
  case ReportIcon::soupPot:
    p.drawLine(QPointF(3, 10), QPointF(21, 10));
    // The pot's body is an open path: straight sides with rounded bottom corners, hanging from the
    // rim line at y = 10.
    p.drawPath([] {
      QPainterPath pot;
      pot.moveTo(5, 10);
      pot.lineTo(5, 17);
      pot.quadTo(5, 20, 8, 20);
      pot.lineTo(16, 20);
      pot.quadTo(19, 20, 19, 17);
      pot.lineTo(19, 10);
      return pot;
    }());
    // Three short vertical strokes above the rim line.
    for (double x : {9.0, 12.0, 15.0}) p.drawLine(QPointF(x, 4), QPointF(x, 7));
    return true;
  case ReportIcon::oppositeArrows:
    p.drawLine(QPointF(4, 8), QPointF(19, 8));
    // The upper line's arrowhead is at its right end, and the lower line's arrowhead is at its
    // left end.
    p.drawPolyline(QPolygonF({QPointF(15, 4), QPointF(19, 8), QPointF(15, 12)}));
    p.drawLine(QPointF(20, 16), QPointF(5, 16));
    p.drawPolyline(QPolygonF({QPointF(9, 12), QPointF(5, 16), QPointF(9, 20)}));
    return true;
  case ReportIcon::calculator:
    p.drawRoundedRect(QRectF(5, 3, 14, 18), 2, 2);
    p.drawRect(QRectF(8, 6, 8, 3));
    // Six dots in two rows of three.
    for (double y : {13.0, 17.0})
      for (double x : {8.5, 12.0, 15.5}) p.drawPoint(QPointF(x, y));
    return true;
  case ReportIcon::scrollQuill:
    p.drawPath([] {
      QPainterPath sheet;
      sheet.moveTo(7, 19);
      sheet.lineTo(7, 5);
      sheet.quadTo(7, 3, 9, 3);
      sheet.lineTo(19, 3);
      sheet.lineTo(19, 17);
      return sheet;
    }());
    p.drawPath([] {
      QPainterPath curl;
      curl.moveTo(19, 17);
      curl.lineTo(9, 17);
      curl.quadTo(7, 17, 7, 19);
      // The curl runs from the sheet's bottom edge around a small roll at the lower left and back
      // to the sheet.
      curl.quadTo(7, 21, 5, 21);
      curl.quadTo(3, 21, 3, 19);
      curl.lineTo(3, 17);
      curl.lineTo(7, 17);
      return curl;
    }());
    p.drawLine(QPointF(10.5, 8), QPointF(15.5, 8));
    p.drawLine(QPointF(10.5, 12), QPointF(15.5, 12));
    return true;
  case ReportIcon::prohibition:
    p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
    p.drawLine(QPointF(6, 6), QPointF(18, 18));
    return true;
  case ReportIcon::banknotes:
    p.drawRoundedRect(QRectF(2.5, 7, 19, 11), 1.5, 1.5);
    p.drawEllipse(QPointF(12, 12.5), 2.5, 2.5);
    p.drawLine(QPointF(5, 4.5), QPointF(19, 4.5));
    return true;
  case ReportIcon::restaurantTable:
    p.drawLine(QPointF(3, 9), QPointF(21, 9));
    p.drawLine(QPointF(12, 9), QPointF(12, 20));
    p.drawLine(QPointF(8, 20), QPointF(16, 20));
    p.drawLine(QPointF(5, 9), QPointF(5, 20));
    p.drawLine(QPointF(19, 9), QPointF(19, 20));
    return true;
  case ReportIcon::serviceBell:
    p.drawLine(QPointF(3, 18), QPointF(21, 18));
    // Qt arc angles are in sixteenths of a degree. Starting at 0 with a span of 180 * 16 draws the
    // upper half circle, a dome above the base line.
    p.drawArc(QRectF(5, 8, 14, 14), 0, 180 * 16);
    p.drawLine(QPointF(12, 5), QPointF(12, 8));
    p.drawLine(QPointF(10, 5), QPointF(14, 5));
    return true;
  case ReportIcon::posTerminal:
    p.drawRoundedRect(QRectF(4, 11, 16, 9), 1.5, 1.5);
    p.drawRect(QRectF(7, 3, 10, 5));
    p.drawLine(QPointF(12, 8), QPointF(12, 11));
    p.drawLine(QPointF(8, 15.5), QPointF(16, 15.5));
    return true;
  case ReportIcon::calendarTick:
    p.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2, 2);
    p.drawLine(QPointF(3.5, 9.5), QPointF(20.5, 9.5));
    p.drawLine(QPointF(8, 3), QPointF(8, 6.5));
    p.drawLine(QPointF(16, 3), QPointF(16, 6.5));
    p.drawPolyline(QPolygonF({QPointF(8.5, 14.5), QPointF(11, 17), QPointF(15.5, 12.5)}));
    return true;
  case ReportIcon::shoppingCart:
    // One polyline draws the handle, the basket's bottom and its top edge; the two wheels follow.
    p.drawPolyline(QPolygonF({QPointF(2.5, 4), QPointF(5.5, 4), QPointF(8, 15), QPointF(18, 15),
                              QPointF(20.5, 7.5), QPointF(6.5, 7.5)}));
    p.drawEllipse(QPointF(9, 19), 1.5, 1.5);
    p.drawEllipse(QPointF(17, 19), 1.5, 1.5);
    return true;
  case ReportIcon::stackedBoxes:
    p.drawRect(QRectF(3.5, 12, 8, 8));
    p.drawRect(QRectF(12.5, 12, 8, 8));
    p.drawRect(QRectF(8, 4, 8, 8));
    return true;
  case ReportIcon::scales:
    p.drawLine(QPointF(12, 3), QPointF(12, 20));
    p.drawLine(QPointF(8, 20), QPointF(16, 20));
    p.drawLine(QPointF(4, 6), QPointF(20, 6));
    p.drawPolyline(QPolygonF({QPointF(2.5, 13), QPointF(5, 6.5), QPointF(7.5, 13)}));
    // A start of 180 * 16 with the same span draws the lower half circle, forming the pan under
    // each triangle.
    p.drawArc(QRectF(2.5, 10.5, 5, 5), 180 * 16, 180 * 16);
    p.drawPolyline(QPolygonF({QPointF(16.5, 13), QPointF(19, 6.5), QPointF(21.5, 13)}));
    p.drawArc(QRectF(16.5, 10.5, 5, 5), 180 * 16, 180 * 16);
    return true;
  case ReportIcon::wallet:
    p.drawRoundedRect(QRectF(3, 6, 18, 14), 2, 2);
    p.drawLine(QPointF(5, 6), QPointF(16, 3));
    p.drawRoundedRect(QRectF(14, 10.5, 7, 5), 1, 1);
    return true;
  case ReportIcon::monthCalendar:
  case ReportIcon::storageBox:
  case ReportIcon::shopFront:
  case ReportIcon::people:
  // These values have no drawing here; break leads to false, which selects the kit icon.
  case ReportIcon::longReceipt: break;
  }
  return false;
}

} // namespace

// Drawn values map to a similar kit icon as well; the last group falls through to trendingUp.
KitIcon reportKitIcon(ReportIcon icon) {
  switch (icon) {
  case ReportIcon::monthCalendar: return KitIcon::dateRange;
  case ReportIcon::storageBox:
  case ReportIcon::stackedBoxes: return KitIcon::inventory;
  case ReportIcon::shopFront: return KitIcon::storefront;
  case ReportIcon::people: return KitIcon::people;
  case ReportIcon::longReceipt:
  case ReportIcon::scrollQuill: return KitIcon::receiptLong;
  case ReportIcon::soupPot: return KitIcon::kitchen;
  case ReportIcon::banknotes:
  case ReportIcon::wallet:
  case ReportIcon::posTerminal: return KitIcon::payments;
  case ReportIcon::calendarTick: return KitIcon::dateRange;
  case ReportIcon::restaurantTable:
  case ReportIcon::serviceBell: return KitIcon::storefront;
  case ReportIcon::shoppingCart: return KitIcon::inventory;
  case ReportIcon::prohibition: return KitIcon::close;
  case ReportIcon::barChart:
  case ReportIcon::oppositeArrows:
  case ReportIcon::calculator:
  case ReportIcon::scales: break;
  }
  return KitIcon::trendingUp;
}

void paintReportIcon(QPainter &painter, ReportIcon icon, const QRectF &rect, const QColor &color) {
  bool drawn = false;
  // paintOnIconGrid runs the lambda on the 24-unit grid fitted to rect; drawn records whether a
  // drawing exists.
  paintOnIconGrid(painter, rect, [&](QPainter &p) { drawn = drawReportIcon(p, icon, color); });
  // The fallback is painted on the same rect, in the same colour.
  if (!drawn) paintKitIcon(painter, reportKitIcon(icon), rect, color);
}

// The colour is passed in every time the icon is painted, so the icon follows its colour role.
QIcon reportIcon(ReportIcon icon, ColorRole role) {
  return paintedIcon([icon](QPainter &painter, const QRectF &rect,
                            const QColor &color) { paintReportIcon(painter, icon, rect, color); },
                     role);
}

} // namespace kordal
