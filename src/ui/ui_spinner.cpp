/*
 * A ring spinner: it draws a 270° arc in the theme's primary colour. A QVariantAnimation drives
 * the arc from 0 to 360 degrees every 1000 ms and repeats without end. The animation runs only
 * between showEvent and hideEvent. Each new value is stored as _angle and schedules a repaint.
 */
#include "ui/ui_spinner.h"

#include "ui/ui_theme.h"

#include <QPainter>
#include <QVariantAnimation>

namespace kordal {

Spinner::Spinner(int side, double stroke, QWidget *parent)
    : QWidget(parent), _side(side), _stroke(stroke), _turn(new QVariantAnimation(this)) {
  setFixedSize(side, side);
  _turn->setStartValue(0.0);
  _turn->setEndValue(360.0);
  _turn->setDuration(1000);
  // A loop count of -1 repeats until hideEvent calls stop().
  _turn->setLoopCount(-1);
  connect(_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
    _angle = v.toDouble();
    update();
  });
}

void Spinner::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(themeColor(ColorRole::primary), _stroke, Qt::SolidLine, Qt::RoundCap));
  // The rect is shrunk by half the pen width plus half a pixel, so the round-capped stroke is not
  // clipped at the widget's edge.
  const double inset = _stroke / 2 + 0.5;
  const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
  // Qt arc angles are in sixteenths of a degree, and positive means counter-clockwise, so negating
  // _angle turns the arc clockwise. For example, an _angle of 90 gives a start of -1440 and a span
  // of 4320 (270°).
  p.drawArc(r, static_cast<int>(-_angle * 16), 270 * 16);
}

void Spinner::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  _turn->start();
}

void Spinner::hideEvent(QHideEvent *event) {
  QWidget::hideEvent(event);
  _turn->stop();
}

} // namespace kordal

#include "moc_ui_spinner.cpp"
