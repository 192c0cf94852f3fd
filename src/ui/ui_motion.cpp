/*
 * Provides the kit's animations, all timed through motionDuration so that reduced motion turns
 * them into jumps. HoverTap filters a target's pointer and touch events into hovered and pressed
 * flags and animates a scale that the target applies in its own painting. StaggerIn hides its
 * child during a first-show entrance and paints a grabbed snapshot with rising opacity and
 * shrinking offset, then shows the child again. PageFade is a self-deleting overlay that paints
 * two snapshots over its host and follows the host's size.
 */
#include "ui/ui_motion.h"

#include "platform/motion_policy.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

namespace kordal {

int motionDuration(int milliseconds) {
  // A zero or negative request also yields 0, which callers treat as "jump to the end".
  if (milliseconds <= 0 || reducedMotion()) return 0;
  return milliseconds;
}

QEasingCurve kitEaseOut() { return QEasingCurve(QEasingCurve::OutCubic); }

// ---- HoverTap

HoverTap::HoverTap(QWidget *target, double hoverScale, double pressScale)
    : QObject(target), _target(target), _hoverScale(hoverScale), _pressScale(pressScale) {
  if (target) {
    target->setAttribute(Qt::WA_Hover, true);
    target->installEventFilter(this);
  }
}

double HoverTap::targetScale() const {
  // Pressing wins over hovering, so a hovered, held target shows pressScale (0.97 by default).
  if (_pressed) return _pressScale;
  if (_hovered) return _hoverScale;
  return 1.0;
}

void HoverTap::paintTransform(QPainter &painter, const QRectF &rect) const {
  // The painter moves to the centre, scales and moves back, so scaling happens about the rect's
  // centre rather than its top-left corner.
  if (_scale == 1.0) return;
  const QPointF centre = rect.center();
  painter.translate(centre);
  painter.scale(_scale, _scale);
  painter.translate(-centre);
}

bool HoverTap::eventFilter(QObject *watched, QEvent *event) {
  // Every branch returns false, so the target still receives all its events.
  if (watched != _target) return false;
  switch (event->type()) {
  case QEvent::Enter:
  // Entering keeps the current pressed state.
  case QEvent::HoverEnter: setFlags(true, _pressed); break;
  case QEvent::Leave:
  case QEvent::HoverLeave: setFlags(false, false); break;
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick:
    // Only the left button counts; a double-click also counts as a press, so a rapid second click
    // still shrinks the target.
    if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) setFlags(_hovered, true);
    break;
  case QEvent::MouseButtonRelease:
    if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) setFlags(_hovered, false);
    break;
  case QEvent::MouseMove: {
    // While the button is held the pointer stays grabbed: leaving the target counts as leaving.
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if ((_pressed || _hovered) && !_target->rect().contains(mouse->position().toPoint()))
      setFlags(false, false);
    break;
  }
  case QEvent::TouchBegin: setFlags(_hovered, true); break;
  case QEvent::TouchEnd:
  case QEvent::TouchCancel: setFlags(_hovered, false); break;
  default: break;
  }
  return false;
}

void HoverTap::setFlags(bool hovered, bool pressed) {
  // Unchanged flags do not restart the animation.
  if (hovered == _hovered && pressed == _pressed) return;
  _hovered = hovered;
  _pressed = pressed;
  animateTo(targetScale());
}

void HoverTap::animateTo(double scale) {
  // The running animation is stopped, and the new one starts from the scale drawn now, so a
  // reversal mid-way does not jump.
  if (_animation) _animation->stop();
  const int ms = motionDuration(kHoverTapMs);
  auto apply = [this](double value) {
    _scale = value;
    if (_target) _target->update();
    Q_EMIT scaleChanged(value);
  };
  // Under reduced motion, or when the target is already reached, the scale is set directly and a
  // change is emitted only if the value differs.
  if (ms == 0 || _scale == scale) {
    if (_scale != scale) apply(scale);
    return;
  }
  // One animation is made lazily and reused; its single valueChanged connection applies every
  // step.
  if (!_animation) {
    _animation = new QVariantAnimation(this);
    _animation->setEasingCurve(kitEaseOut());
    connect(_animation, &QVariantAnimation::valueChanged, this,
            [apply](const QVariant &value) { apply(value.toDouble()); });
  }
  _animation->setDuration(ms);
  _animation->setStartValue(_scale);
  _animation->setEndValue(scale);
  _animation->start();
}

// ---- StaggerIn

StaggerIn::StaggerIn(int index, QWidget *child, QWidget *parent)
    : QWidget(parent), _index(index), _child(child) {
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (child) {
    QSizePolicy policy = child->sizePolicy();
    // The child keeps its space in the layout while it is hidden during the entrance.
    policy.setRetainSizeWhenHidden(true);
    child->setSizePolicy(policy);
    layout->addWidget(child);
  }
}

// The index is clamped to 0…4: index 0 gives 170 ms, index 2 gives 230 ms, and index 9 gives 290
// ms.
int StaggerIn::staggerDuration(int index) { return 170 + 30 * std::min(std::max(index, 0), 4); }

void StaggerIn::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // Only the first show runs the entrance.
  if (_started) return;
  _started = true;
  const int ms = motionDuration(staggerDuration(_index));
  // The entrance is skipped, with progress set to 1 at once, when the duration is zero, there is
  // no child, or the child was hidden explicitly.
  if (ms == 0 || !_child || _child->isHidden()) {
    _value = 1.0;
    return;
  }
  _running = true;
  _child->hide();
  _animation = new QVariantAnimation(this);
  _animation->setDuration(ms);
  _animation->setEasingCurve(kitEaseOut());
  _animation->setStartValue(0.0);
  _animation->setEndValue(1.0);
  connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
    _value = value.toDouble();
    update();
  });
  connect(_animation, &QVariantAnimation::finished, this, &StaggerIn::finish);
  _animation->start();
}

void StaggerIn::finish() {
  _value = 1.0;
  _running = false;
  _snapshot = QPixmap();
  if (_child) _child->show();
  if (_animation) {
    _animation->deleteLater();
    _animation = nullptr;
  }
  update();
}

void StaggerIn::paintEvent(QPaintEvent *event) {
  QWidget::paintEvent(event);
  if (!_running || !_child) return;
  // Grabbed once on the first paint and reused until finish clears it.
  if (_snapshot.isNull()) _snapshot = _child->grab();
  QPainter painter(this);
  painter.setOpacity(std::clamp(_value, 0.0, 1.0));
  // The offset shrinks from 9 px to 0: at value 0.5 it is 4.5, which rounds to 5 px below the
  // child's place.
  const QPoint at = _child->geometry().topLeft() + QPoint(0, qRound(staggerOffset(_value)));
  painter.drawPixmap(QRect(at, _child->size()), _snapshot);
}

// ---- PageFade

PageFade::PageFade(QWidget *host, const QPixmap &below, const QPixmap &page, bool reverse)
    : QWidget(host), _below(below), _page(page), _reverse(reverse) {
  // Clicks pass through to the real pages, and the overlay paints its whole area from _below, so
  // nothing behind it needs painting.
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
  setAttribute(Qt::WA_OpaquePaintEvent, true);
  setGeometry(host->rect());
  host->installEventFilter(this);
}

double PageFade::pageOpacity(double t, bool reverse) {
  t = std::clamp(t, 0.0, 1.0);
  // Forward, t = 0.5 gives 1 − 0.5³ = 0.875; reverse mirrors t, so opacity falls from 1 to 0.
  return kitEaseOut().valueForProgress(reverse ? 1.0 - t : t);
}

PageFade *PageFade::start(QWidget *host, const QPixmap &below, const QPixmap &page, bool reverse,
                          int milliseconds) {
  const int ms = motionDuration(milliseconds);
  // Nothing is created in these cases, and callers get null.
  if (!host || ms == 0 || below.isNull() || page.isNull()) return nullptr;
  auto *fade = new PageFade(host, below, page, reverse);
  auto *animation = new QVariantAnimation(fade);
  animation->setDuration(ms);
  animation->setStartValue(0.0);
  animation->setEndValue(1.0);
  connect(animation, &QVariantAnimation::valueChanged, fade, [fade](const QVariant &value) {
    fade->_t = value.toDouble();
    fade->update();
  });
  // finished is emitted before deletion, and deleteLater defers that deletion until control
  // returns to the event loop.
  connect(animation, &QVariantAnimation::finished, fade, [fade] {
    Q_EMIT fade->finished();
    fade->hide();
    fade->deleteLater();
  });
  // Raised so the overlay covers the host's other children.
  fade->raise();
  fade->show();
  animation->start();
  return fade;
}

void PageFade::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.drawPixmap(rect(), _below);
  painter.setOpacity(pageOpacity(_t, _reverse));
  painter.drawPixmap(rect(), _page);
}

bool PageFade::eventFilter(QObject *watched, QEvent *event) {
  // The overlay keeps covering the host as it is resized.
  if (watched == parent() && event->type() == QEvent::Resize)
    setGeometry(static_cast<QWidget *>(watched)->rect());
  return QWidget::eventFilter(watched, event);
}

} // namespace kordal

#include "moc_ui_motion.cpp"
