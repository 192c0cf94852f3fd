// Pieces the donut, the trend, the sparkline and the bar list share.
#pragma once

#include <QColor>
#include <QString>

#include <initializer_list>

class QVariantAnimation;
class QWidget;

namespace kordal::chartparts {

QColor grey();
// Outside text as a tooltip that is never read as rich text.
QString plainToolTip(const QString &text);
// The parts joined with " · ".
QString joined(std::initializer_list<QString> parts);
// Runs progress 0 → 1 once over motionDuration(ms), ease-out cubic; at once when that is 0.
QVariantAnimation *startEntrance(QWidget *owner, int ms, double &progress);
int ceilPx(double value);
// Eases value to target over duration ms with the kit's curve, repainting owner at each step; at
// once (and repainted) when duration is 0. The animation is made on first use and kept.
void easeValue(QWidget *owner, QVariantAnimation *&animation, double &value, double target,
               int duration);

} // namespace kordal::chartparts
