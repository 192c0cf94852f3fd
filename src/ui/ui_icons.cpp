/*
 * Draws the kit icons as round-capped strokes on a 24-unit grid and turns those drawings into
 * pixmaps and QIcons. paintOnIconGrid centres and scales the grid into any rectangle, draw picks
 * the shapes for one KitIcon, and paintKitIcon joins the two. kitIconPixmap renders once at a
 * given device pixel ratio. PaintedIconEngine repaints at whatever size Qt asks for and, when
 * built from a ColorRole, looks the colour up on every paint, so those icons follow theme changes.
 * Disabled icons are the same drawing at reduced opacity.
 */
#include "ui/ui_icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <optional>

namespace kordal {

namespace {

// Each drawing works in a 24 × 24 box with a 2-unit stroke.
void draw(QPainter &p, KitIcon icon, const QColor &color) {
  // Every case starts from the same pen: a 2-unit round-capped stroke with no fill. That is why
  // closed shapes come out as outlines unless a case changes the brush.
  setIconStroke(p, color);
  // The switch has no default, so a KitIcon without a case paints nothing.
  switch (icon) {
  case KitIcon::add:
    p.drawLine(QPointF(12, 5), QPointF(12, 19));
    p.drawLine(QPointF(5, 12), QPointF(19, 12));
    break;
  case KitIcon::arrowBack:
    p.drawLine(QPointF(19, 12), QPointF(5.5, 12));
    p.drawPolyline(QPolygonF({QPointF(11.5, 6), QPointF(5.5, 12), QPointF(11.5, 18)}));
    break;
  case KitIcon::check:
    p.drawPolyline(QPolygonF({QPointF(5, 12.5), QPointF(9.5, 17), QPointF(19, 7.5)}));
    break;
  case KitIcon::chevronRight:
    p.drawPolyline(QPolygonF({QPointF(9.5, 6), QPointF(15.5, 12), QPointF(9.5, 18)}));
    break;
  case KitIcon::close:
    p.drawLine(QPointF(6.5, 6.5), QPointF(17.5, 17.5));
    p.drawLine(QPointF(17.5, 6.5), QPointF(6.5, 17.5));
    break;
  case KitIcon::errorOutline:
  // Both icons share the ring. The error icon puts the bar high (7.5 to 13) and the dot low at
  // 16.4; the info icon flips them, with the bar at 11 to 16.5 and the dot at 7.6.
  case KitIcon::infoOutline: {
    p.drawEllipse(QPointF(12, 12), 9, 9);
    const bool error = icon == KitIcon::errorOutline;
    p.drawLine(QPointF(12, error ? 7.5 : 11), QPointF(12, error ? 13 : 16.5));
    // The dot is filled with the pen off, so it keeps its 1.25 radius instead of being swollen by
    // the 2-unit stroke. paintOnIconGrid restores the pen afterwards.
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(12, error ? 16.4 : 7.6), 1.25, 1.25);
    break;
  }
  case KitIcon::lock: {
    p.drawRoundedRect(QRectF(5.5, 10.5, 13, 9.5), 2, 2);
    QPainterPath shackle;
    shackle.moveTo(8.5, 10.5);
    shackle.lineTo(8.5, 8);
    // Qt measures angles counter-clockwise from 3 o'clock. Starting at 180 with a sweep of -180
    // therefore runs over the top of the 8.5–15.5 box, from (8.5, 8) to (15.5, 8), joining both
    // legs of the shackle.
    shackle.arcTo(QRectF(8.5, 4.5, 7, 7), 180, -180);
    shackle.lineTo(15.5, 10.5);
    p.drawPath(shackle);
    break;
  }
  case KitIcon::refresh: {
    QPainterPath arc;
    // The arc runs 300° from 60°, which leaves the 0–60° gap that marks the turn.
    arc.arcMoveTo(QRectF(5, 5, 14, 14), 60);
    arc.arcTo(QRectF(5, 5, 14, 14), 60, 300);
    p.drawPath(arc);
    // Arrow head at the open end, pointing along the turn.
    const double a = 60.0 * M_PI / 180.0;
    // Radius 7 matches the 14-unit arc box. Y is subtracted because screen y grows downward, so
    // the tip is (15.5, about 5.94), the arc's open end.
    const QPointF tip(12 + 7 * std::cos(a), 12 - 7 * std::sin(a));
    p.drawPolyline(QPolygonF({tip + QPointF(-4.2, -1.6), tip, tip + QPointF(-0.6, 4.2)}));
    break;
  }
  case KitIcon::search:
    p.drawEllipse(QPointF(10.5, 10.5), 5.5, 5.5);
    p.drawLine(QPointF(14.6, 14.6), QPointF(19, 19));
    break;
  case KitIcon::warningAmber: {
    QPainterPath tri;
    tri.moveTo(12, 4);
    tri.lineTo(21, 19.5);
    tri.lineTo(3, 19.5);
    tri.closeSubpath();
    p.drawPath(tri);
    p.drawLine(QPointF(12, 10), QPointF(12, 14));
    // As in the outline icons, the exclamation dot is drawn filled with no pen so its size stays
    // exact.
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(12, 16.9), 1.2, 1.2);
    break;
  }
  case KitIcon::trendingUp:
    p.drawPolyline(
        QPolygonF({QPointF(3.5, 17), QPointF(9.5, 11), QPointF(13, 14.5), QPointF(20, 7.5)}));
    p.drawPolyline(QPolygonF({QPointF(15, 7.5), QPointF(20, 7.5), QPointF(20, 12.5)}));
    break;
  case KitIcon::receipt:
    p.drawPolyline(
        QPolygonF({QPointF(6, 20), QPointF(6, 4), QPointF(18, 4), QPointF(18, 20),
                   QPointF(15, 18.5), QPointF(12, 20), QPointF(9, 18.5), QPointF(6, 20)}));
    p.drawLine(QPointF(9, 9), QPointF(15, 9));
    p.drawLine(QPointF(9, 13), QPointF(15, 13));
    break;
  case KitIcon::people:
    p.drawEllipse(QPointF(9, 8.5), 3, 3);
    // drawArc takes sixteenths of a degree, so 0 to 180 * 16 is the upper half of the ellipse,
    // drawn as shoulders below each head.
    p.drawArc(QRectF(3.5, 14, 11, 9), 0, 180 * 16);
    p.drawEllipse(QPointF(16.5, 9), 2.5, 2.5);
    p.drawArc(QRectF(13.5, 14.5, 8, 7.5), 0, 180 * 16);
    break;
  case KitIcon::payments:
    p.drawRoundedRect(QRectF(3, 6.5, 18, 11), 2, 2);
    p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
    break;
  case KitIcon::inventory:
    p.drawRect(QRectF(4, 4.5, 16, 4.5));
    p.drawPolyline(QPolygonF({QPointF(5, 9), QPointF(5, 19.5), QPointF(19, 19.5), QPointF(19, 9)}));
    p.drawLine(QPointF(10, 12.5), QPointF(14, 12.5));
    break;
  case KitIcon::storefront:
    p.drawPolyline(QPolygonF(
        {QPointF(4, 9), QPointF(5.5, 4.5), QPointF(18.5, 4.5), QPointF(20, 9), QPointF(4, 9)}));
    p.drawPolyline(QPolygonF({QPointF(5, 9), QPointF(5, 19.5), QPointF(19, 19.5), QPointF(19, 9)}));
    p.drawRect(QRectF(10, 13.5, 4, 6));
    break;
  case KitIcon::eye: {
    QPainterPath path;
    path.moveTo(2, 12);
    // Two quadratic curves through the same end points at x 2 and 22 bulge up and down to form the
    // lid outline around the pupil.
    path.quadTo(12, 2, 22, 12);
    path.quadTo(12, 22, 2, 12);
    p.drawPath(path);
    p.drawEllipse(QPointF(12, 12), 3, 3);
    break;
  }
  case KitIcon::pencil:
    p.drawLine(QPointF(4, 20), QPointF(5, 15));
    p.drawLine(QPointF(5, 15), QPointF(16, 4));
    p.drawLine(QPointF(16, 4), QPointF(20, 8));
    p.drawLine(QPointF(20, 8), QPointF(9, 19));
    p.drawLine(QPointF(9, 19), QPointF(4, 20));
    break;
  case KitIcon::bin:
    p.drawLine(QPointF(4, 6), QPointF(20, 6));
    p.drawLine(QPointF(9, 6), QPointF(10, 3));
    p.drawLine(QPointF(10, 3), QPointF(14, 3));
    p.drawLine(QPointF(14, 3), QPointF(15, 6));
    p.drawRoundedRect(QRectF(6, 6, 12, 15), 1.5, 1.5);
    p.drawLine(QPointF(10, 10), QPointF(10, 17));
    p.drawLine(QPointF(14, 10), QPointF(14, 17));
    break;
  case KitIcon::download:
    p.drawLine(QPointF(12, 3), QPointF(12, 15));
    p.drawLine(QPointF(7, 10), QPointF(12, 15));
    p.drawLine(QPointF(17, 10), QPointF(12, 15));
    p.drawLine(QPointF(4, 20), QPointF(20, 20));
    break;
  case KitIcon::printer:
    p.drawRect(QRectF(7, 3.5, 10, 5));
    p.drawRoundedRect(QRectF(3.5, 8.5, 17, 8), 2, 2);
    p.drawRect(QRectF(7, 13.5, 10, 7));
    break;
  case KitIcon::wifiOff:
    // These arcs span 30° to 150°, the upper wedge of each ellipse. The diagonal from (3, 3) to
    // (21, 21) strikes through them.
    p.drawArc(QRectF(2, 6, 20, 16), 30 * 16, 120 * 16);
    p.drawArc(QRectF(6, 10, 12, 10), 30 * 16, 120 * 16);
    p.drawEllipse(QPointF(12, 18), 1, 1);
    p.drawLine(QPointF(3, 3), QPointF(21, 21));
    break;
  case KitIcon::dateRange:
    p.drawRoundedRect(QRectF(3, 5, 18, 16), 2, 2);
    p.drawLine(QPointF(3, 10), QPointF(21, 10));
    p.drawLine(QPointF(8, 3), QPointF(8, 7));
    p.drawLine(QPointF(16, 3), QPointF(16, 7));
    p.drawLine(QPointF(7, 15), QPointF(17, 15));
    break;
  case KitIcon::remove: p.drawLine(QPointF(5, 12), QPointF(19, 12)); break;
  case KitIcon::fullscreen:
    p.drawPolyline(QPolygonF({QPointF(4.5, 9), QPointF(4.5, 4.5), QPointF(9, 4.5)}));
    p.drawPolyline(QPolygonF({QPointF(15, 4.5), QPointF(19.5, 4.5), QPointF(19.5, 9)}));
    p.drawPolyline(QPolygonF({QPointF(19.5, 15), QPointF(19.5, 19.5), QPointF(15, 19.5)}));
    p.drawPolyline(QPolygonF({QPointF(9, 19.5), QPointF(4.5, 19.5), QPointF(4.5, 15)}));
    break;
  case KitIcon::fullscreenExit:
    p.drawPolyline(QPolygonF({QPointF(4.5, 9), QPointF(9, 9), QPointF(9, 4.5)}));
    p.drawPolyline(QPolygonF({QPointF(15, 4.5), QPointF(15, 9), QPointF(19.5, 9)}));
    p.drawPolyline(QPolygonF({QPointF(19.5, 15), QPointF(15, 15), QPointF(15, 19.5)}));
    p.drawPolyline(QPolygonF({QPointF(9, 19.5), QPointF(9, 15), QPointF(4.5, 15)}));
    break;
  case KitIcon::textSize:
    p.drawLine(QPointF(3.5, 6), QPointF(13.5, 6));
    p.drawLine(QPointF(8.5, 6), QPointF(8.5, 19));
    p.drawLine(QPointF(13, 11.5), QPointF(20.5, 11.5));
    p.drawLine(QPointF(16.75, 11.5), QPointF(16.75, 19));
    break;
  case KitIcon::settings: {
    p.drawEllipse(QPointF(12, 12), 3, 3);
    QPainterPath gear;
    // Each of the 8 steps adds two outer points 24° apart at radius 9 and one inner point at
    // radius 6.8. Screen y grows downward, so the angles advance clockwise.
    for (int i = 0; i < 8; ++i) {
      const double a0 = (i * 45.0 - 12) * M_PI / 180, a1 = (i * 45.0 + 12) * M_PI / 180;
      const double b0 = (i * 45.0 + 22.5 - 12) * M_PI / 180;
      const QPointF outer0(12 + 9 * std::cos(a0), 12 + 9 * std::sin(a0));
      const QPointF outer1(12 + 9 * std::cos(a1), 12 + 9 * std::sin(a1));
      const QPointF inner(12 + 6.8 * std::cos(b0), 12 + 6.8 * std::sin(b0));
      // Only the first point starts the path; every later step continues the same outline, and
      // closeSubpath joins the last inner point back to the start.
      if (i == 0)
        gear.moveTo(outer0);
      else
        gear.lineTo(outer0);
      gear.lineTo(outer1);
      gear.lineTo(inner);
    }
    gear.closeSubpath();
    p.drawPath(gear);
    break;
  }
  case KitIcon::web:
    p.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
    p.drawLine(QPointF(3, 9), QPointF(21, 9));
    p.drawLine(QPointF(9, 9), QPointF(9, 19));
    break;
  case KitIcon::globe:
    p.drawEllipse(QPointF(12, 12), 9, 9);
    p.drawEllipse(QRectF(8, 3, 8, 18));
    p.drawLine(QPointF(3, 12), QPointF(21, 12));
    break;
  case KitIcon::giftCard:
    p.drawRoundedRect(QRectF(3, 6, 18, 14), 2, 2);
    p.drawLine(QPointF(3, 12), QPointF(21, 12));
    p.drawLine(QPointF(10, 6), QPointF(10, 20));
    p.drawEllipse(QPointF(8, 5), 2, 1.5);
    p.drawEllipse(QPointF(12, 5), 2, 1.5);
    break;
  case KitIcon::restaurantMenu:
    p.drawLine(QPointF(7, 3), QPointF(7, 21));
    p.drawPolyline(QPolygonF({QPointF(4.5, 3), QPointF(4.5, 8), QPointF(9.5, 8), QPointF(9.5, 3)}));
    p.drawLine(QPointF(17, 13), QPointF(17, 21));
    p.drawEllipse(QRectF(14, 3, 6, 10));
    break;
  case KitIcon::wallet:
    p.drawRoundedRect(QRectF(3, 6, 18, 14), 2, 2);
    p.drawRoundedRect(QRectF(14, 10.5, 7, 5), 1, 1);
    p.drawLine(QPointF(5, 6), QPointF(16, 3.5));
    break;
  case KitIcon::swapHoriz:
    p.drawLine(QPointF(4, 8.5), QPointF(19, 8.5));
    p.drawPolyline(QPolygonF({QPointF(15.5, 5), QPointF(19, 8.5), QPointF(15.5, 12)}));
    p.drawLine(QPointF(20, 15.5), QPointF(5, 15.5));
    p.drawPolyline(QPolygonF({QPointF(8.5, 12), QPointF(5, 15.5), QPointF(8.5, 19)}));
    break;
  case KitIcon::verifiedUser: {
    QPainterPath shield;
    shield.moveTo(12, 3);
    shield.lineTo(19.5, 6);
    shield.cubicTo(QPointF(19.5, 14), QPointF(16, 18.5), QPointF(12, 21));
    shield.cubicTo(QPointF(8, 18.5), QPointF(4.5, 14), QPointF(4.5, 6));
    shield.closeSubpath();
    p.drawPath(shield);
    p.drawPolyline(QPolygonF({QPointF(8.5, 12), QPointF(11, 14.5), QPointF(15.5, 9.5)}));
    break;
  }
  case KitIcon::key:
    p.drawEllipse(QPointF(7.5, 12), 4, 4);
    p.drawLine(QPointF(11.5, 12), QPointF(21, 12));
    p.drawLine(QPointF(18, 12), QPointF(18, 15.5));
    p.drawLine(QPointF(15, 12), QPointF(15, 14.5));
    break;
  case KitIcon::campaign:
    p.drawPolygon(QPolygonF({QPointF(3, 9.5), QPointF(8, 9.5), QPointF(15, 5), QPointF(15, 19),
                             QPointF(8, 14.5), QPointF(3, 14.5)}));
    p.drawLine(QPointF(8, 14.5), QPointF(9.5, 20));
    p.drawLine(QPointF(18, 12), QPointF(21, 12));
    p.drawLine(QPointF(18, 7.5), QPointF(20.5, 5.5));
    p.drawLine(QPointF(18, 16.5), QPointF(20.5, 18.5));
    break;
  case KitIcon::tune:
    // Each pair is a rail's y and its knob's x, for example y 12 with a knob at x 8; every knob
    // stands 2.5 units above and below its rail.
    for (const auto &[y, x] : {std::pair{6.0, 15.0}, std::pair{12.0, 8.0}, std::pair{18.0, 13.0}}) {
      p.drawLine(QPointF(3, y), QPointF(21, y));
      p.drawLine(QPointF(x, y - 2.5), QPointF(x, y + 2.5));
    }
    break;
  case KitIcon::save:
    p.drawPolygon(QPolygonF(
        {QPointF(4, 4), QPointF(17, 4), QPointF(20, 7), QPointF(20, 20), QPointF(4, 20)}));
    p.drawRect(QRectF(8, 4, 7, 5));
    p.drawEllipse(QPointF(12, 15), 2.5, 2.5);
    break;
  case KitIcon::hourglass:
    p.drawLine(QPointF(6, 3), QPointF(18, 3));
    p.drawLine(QPointF(6, 21), QPointF(18, 21));
    p.drawPolyline(QPolygonF(
        {QPointF(7, 3), QPointF(7, 6), QPointF(12, 12), QPointF(17, 18), QPointF(17, 21)}));
    p.drawPolyline(QPolygonF(
        {QPointF(17, 3), QPointF(17, 6), QPointF(12, 12), QPointF(7, 18), QPointF(7, 21)}));
    break;
  case KitIcon::star: {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
      // The 10 points sit 36° apart starting at -90°, which is straight up because y grows
      // downward. Even indexes use radius 9 and odd ones 3.8, so tips and notches alternate; the
      // centre at 12.5 puts the top tip at y 3.5.
      const double a = (-90 + i * 36.0) * M_PI / 180;
      const double r = i % 2 ? 3.8 : 9;
      star << QPointF(12 + r * std::cos(a), 12.5 + r * std::sin(a));
    }
    p.drawPolygon(star);
    break;
  }
  case KitIcon::building:
    p.drawRect(QRectF(4, 3, 10, 18));
    p.drawRect(QRectF(14, 9, 6, 12));
    for (double y : {7.0, 11.0, 15.0}) p.drawLine(QPointF(7.5, y), QPointF(10.5, y));
    p.drawLine(QPointF(2, 21), QPointF(22, 21));
    break;
  case KitIcon::percent:
    p.drawLine(QPointF(18, 5), QPointF(6, 19));
    p.drawEllipse(QPointF(7.5, 7.5), 2.5, 2.5);
    p.drawEllipse(QPointF(16.5, 16.5), 2.5, 2.5);
    break;
  case KitIcon::power: {
    QPainterPath ring;
    // Like the refresh arc, this ring leaves a 60° gap, here for the vertical bar drawn from y 3
    // to 11.
    ring.arcMoveTo(QRectF(4.5, 5, 15, 15), 60);
    ring.arcTo(QRectF(4.5, 5, 15, 15), 60, 300);
    p.drawPath(ring);
    p.drawLine(QPointF(12, 3), QPointF(12, 11));
    break;
  }
  case KitIcon::clock:
    p.drawEllipse(QPointF(12, 12), 9, 9);
    p.drawPolyline(QPolygonF({QPointF(12, 7), QPointF(12, 12), QPointF(15.5, 14)}));
    break;
  case KitIcon::supportAgent: {
    QPainterPath band;
    band.arcMoveTo(QRectF(4, 3, 16, 16), 180);
    band.arcTo(QRectF(4, 3, 16, 16), 180, -180);
    p.drawPath(band);
    p.drawRoundedRect(QRectF(3.5, 11, 3.5, 6), 1.5, 1.5);
    p.drawRoundedRect(QRectF(17, 11, 3.5, 6), 1.5, 1.5);
    p.drawPolyline(QPolygonF({QPointF(18.75, 17), QPointF(18.75, 19), QPointF(13, 21)}));
    break;
  }
  case KitIcon::send:
    p.drawPolygon(
        QPolygonF({QPointF(3.5, 4.5), QPointF(21, 12), QPointF(3.5, 19.5), QPointF(6, 12)}));
    p.drawLine(QPointF(6, 12), QPointF(13, 12));
    break;
  case KitIcon::attach: {
    QPainterPath clip;
    clip.moveTo(16.5, 7);
    clip.lineTo(16.5, 16);
    // Negative sweeps turn clockwise on screen: the first arc makes the lower bend, the second the
    // upper bend and the third the small inner bend, giving the nested clip loops.
    clip.arcTo(QRectF(7.5, 11.5, 9, 9), 0, -180);
    clip.lineTo(7.5, 6.5);
    clip.arcTo(QRectF(7.5, 3, 6, 7), 180, -180);
    clip.lineTo(13.5, 15.5);
    clip.arcTo(QRectF(10.5, 14, 3, 3), 0, -180);
    clip.lineTo(10.5, 8);
    p.drawPath(clip);
    break;
  }
  case KitIcon::addPhoto:
    p.drawRoundedRect(QRectF(3, 6, 15, 15), 2, 2);
    p.drawPolyline(QPolygonF({QPointF(3, 18), QPointF(8, 13), QPointF(12, 17), QPointF(18, 14)}));
    p.drawLine(QPointF(19, 2.5), QPointF(19, 9.5));
    p.drawLine(QPointF(15.5, 6), QPointF(22.5, 6));
    break;
  case KitIcon::checkCircle:
    p.drawEllipse(QPointF(12, 12), 9, 9);
    p.drawPolyline(QPolygonF({QPointF(8, 12.5), QPointF(11, 15.5), QPointF(16.5, 9.5)}));
    break;
  case KitIcon::forum:
    p.drawPolygon(QPolygonF(
        {QPointF(3, 4), QPointF(15, 4), QPointF(15, 12), QPointF(7, 12), QPointF(3, 15.5)}));
    p.drawPolyline(QPolygonF({QPointF(15, 8), QPointF(21, 8), QPointF(21, 19.5), QPointF(17, 16),
                              QPointF(9, 16), QPointF(9, 12)}));
    break;
  case KitIcon::imageNotSupported:
    p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
    p.drawPolyline(QPolygonF({QPointF(3, 17), QPointF(9, 11.5), QPointF(13, 15.5)}));
    p.drawLine(QPointF(3, 3), QPointF(21, 21));
    break;
  case KitIcon::contentCopy:
    p.drawRoundedRect(QRectF(8, 7, 12, 14), 2, 2);
    p.drawPolyline(QPolygonF({QPointF(16, 3), QPointF(4, 3), QPointF(4, 17)}));
    break;
  case KitIcon::folder:
    p.drawPolygon(QPolygonF({QPointF(3, 5), QPointF(9.5, 5), QPointF(11.5, 7.5), QPointF(21, 7.5),
                             QPointF(21, 19), QPointF(3, 19)}));
    p.drawLine(QPointF(3, 10.5), QPointF(21, 10.5));
    break;
  case KitIcon::imageOutline:
    p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
    p.drawEllipse(QPointF(8.5, 8.5), 1.5, 1.5);
    p.drawPolyline(QPolygonF(
        {QPointF(3, 17), QPointF(9, 11.5), QPointF(13, 15.5), QPointF(16, 13), QPointF(21, 17.5)}));
    break;
  case KitIcon::receiptLong:
    // The receipt outline comes from receiptLongOutline, so this icon and any other caller draw
    // the same zigzag edge.
    p.drawPath(receiptLongOutline());
    p.drawLine(QPointF(9, 8), QPointF(15, 8));
    p.drawLine(QPointF(9, 11.5), QPointF(15, 11.5));
    p.drawLine(QPointF(9, 15), QPointF(13, 15));
    break;
  case KitIcon::label: {
    QPainterPath tag;
    tag.moveTo(4, 7);
    tag.lineTo(15, 7);
    tag.lineTo(20, 12);
    tag.lineTo(15, 17);
    tag.lineTo(4, 17);
    tag.closeSubpath();
    p.drawPath(tag);
    break;
  }
  case KitIcon::kitchen:
    p.drawRoundedRect(QRectF(6, 3, 12, 18), 2, 2);
    p.drawLine(QPointF(6, 9.5), QPointF(18, 9.5));
    p.drawLine(QPointF(9, 5.5), QPointF(9, 7.5));
    p.drawLine(QPointF(9, 12), QPointF(9, 15.5));
    break;
  case KitIcon::cloudUpload: {
    QPainterPath cloud;
    cloud.moveTo(7, 18);
    cloud.cubicTo(3.5, 18, 2.5, 13.5, 5.8, 12.2);
    cloud.cubicTo(5.8, 7.5, 11.5, 5.5, 14, 9.2);
    cloud.cubicTo(18, 8, 21.5, 11.5, 20, 14.8);
    cloud.cubicTo(21, 17, 19.5, 18, 18, 18);
    cloud.closeSubpath();
    p.drawPath(cloud);
    p.drawLine(QPointF(12, 10), QPointF(12, 15.5));
    p.drawLine(QPointF(9.5, 12.5), QPointF(12, 10));
    p.drawLine(QPointF(14.5, 12.5), QPointF(12, 10));
    break;
  }
  case KitIcon::sync:
    // Two 150° arcs leave gaps at 0–30° and 180–210°; each pair of lines after them draws an arrow
    // head at one end of a gap.
    p.drawArc(QRectF(5, 5, 14, 14), 30 * 16, 150 * 16);
    p.drawArc(QRectF(5, 5, 14, 14), 210 * 16, 150 * 16);
    p.drawLine(QPointF(18, 4.5), QPointF(18.1, 8.5));
    p.drawLine(QPointF(18.1, 8.5), QPointF(14.2, 8.2));
    p.drawLine(QPointF(6, 19.5), QPointF(5.9, 15.5));
    p.drawLine(QPointF(5.9, 15.5), QPointF(9.8, 15.8));
    break;
  }
}

} // namespace

// Declared outside the anonymous namespace, so other files can reuse the outline. Its bottom edge
// zigzags between y 20.5 and 19 every 3 units.
QPainterPath receiptLongOutline() {
  QPainterPath path;
  path.moveTo(6, 3.5);
  path.lineTo(18, 3.5);
  path.lineTo(18, 20.5);
  path.lineTo(15, 19);
  path.lineTo(12, 20.5);
  path.lineTo(9, 19);
  path.lineTo(6, 20.5);
  path.closeSubpath();
  return path;
}

void paintOnIconGrid(QPainter &painter, const QRectF &rect,
                     const std::function<void(QPainter &)> &draw) {
  // The shorter side sets the square, and paintOnIconGrid centres that square in the rectangle.
  // For a 100 × 40 rect, side is 40, the origin moves to (30, 0), the scale is 40 / 24 ≈ 1.67, and
  // the 2-unit stroke draws about 3.3 px wide.
  const double side = std::min(rect.width(), rect.height());
  // An empty or inverted rectangle returns before save, so the painter is left untouched.
  if (side <= 0) return;
  // save and restore keep the caller's transform, pen, brush and render hints, including any pen a
  // drawing turns off for its filled dots.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.translate(rect.center().x() - side / 2, rect.center().y() - side / 2);
  painter.scale(side / 24.0, side / 24.0);
  draw(painter);
  painter.restore();
}

void setIconStroke(QPainter &painter, const QColor &color) {
  // Round caps and joins soften line ends and corners. NoBrush makes every closed shape an outline
  // unless a drawing sets its own brush.
  painter.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
}

void paintKitIcon(QPainter &painter, KitIcon icon, const QRectF &rect, const QColor &color) {
  paintOnIconGrid(painter, rect, [&](QPainter &p) { draw(p, icon, color); });
}

QPixmap kitIconPixmap(KitIcon icon, const QColor &color, int size, qreal devicePixelRatio) {
  // A zero or negative ratio falls back to 1, so the pixmap is never sized at zero.
  const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
  // The pixmap holds physical pixels. A 24-unit icon at ratio 2 gets 48 × 48 pixels, and
  // setDevicePixelRatio makes it report 24 × 24 logical, so painting uses logical coordinates.
  QPixmap pixmap(QSize(size, size) * dpr);
  pixmap.setDevicePixelRatio(dpr);
  // A new QPixmap's contents are undefined, so it is cleared to transparent before the strokes go
  // on.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  paintKitIcon(painter, icon, QRectF(0, 0, size, size), color);
  return pixmap;
}

namespace {

// Paints the drawing at whatever size the icon is asked for.
class PaintedIconEngine final : public QIconEngine {
public:
  // A fixed colour is stored as given; _role stays empty, so paint uses _color.
  PaintedIconEngine(IconPainter paint, QColor color) : _paint(std::move(paint)), _color(color) {}
  // With a role, the colour is looked up at each paint instead of being stored.
  PaintedIconEngine(IconPainter paint, ColorRole role) : _paint(std::move(paint)), _role(role) {}
  void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override {
    // Resolving the role here, rather than at construction, lets an existing icon pick up a new
    // theme colour the next time it paints.
    QColor c = _role ? themeColor(*_role) : _color;
    // Disabled icons keep their colour but at 38 % of their alpha, so an opaque colour paints at
    // 0.38.
    if (mode == QIcon::Disabled) c.setAlphaF(c.alphaF() * 0.38f);
    _paint(*painter, QRectF(rect), c);
  }
  QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
    // The pixmap is sized in the pixels Qt asks for and no device pixel ratio is set, so the
    // drawing fills exactly that size.
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter painter(&pm);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return pm;
  }
  // The copy shares the painter function and the colour or role, so a cloned icon paints the same
  // way.
  QIconEngine *clone() const override { return new PaintedIconEngine(*this); }

private:
  IconPainter _paint;
  QColor _color;
  std::optional<ColorRole> _role;
};

IconPainter kitPainter(KitIcon icon) {
  // The icon is captured by value, so the painter stays valid after the call returns.
  return [icon](QPainter &painter, const QRectF &rect, const QColor &color) {
    paintKitIcon(painter, icon, rect, color);
  };
}

} // namespace

QIcon paintedIcon(IconPainter paint, const QColor &color) {
  // QIcon takes ownership of the engine and deletes it with the icon's last copy.
  return QIcon(new PaintedIconEngine(std::move(paint), color));
}

QIcon paintedIcon(IconPainter paint, ColorRole role) {
  return QIcon(new PaintedIconEngine(std::move(paint), role));
}

// A fixed colour never changes with the theme; use the ColorRole overload for icons that should
// follow it.
QIcon kitIcon(KitIcon icon, const QColor &color) { return paintedIcon(kitPainter(icon), color); }

QIcon kitIcon(KitIcon icon, ColorRole role) { return paintedIcon(kitPainter(icon), role); }

} // namespace kordal
