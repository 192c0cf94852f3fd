/*
 * Draws shimmering placeholder blocks. On each show, a Skeleton finds the nearest SkeletonTheme
 * above it and repaints on every tick of that theme's looping animation; without a theme, it makes
 * and runs its own. The paint turns the animation value into an offset for a three-stop gradient,
 * so the light middle stop sweeps across the block. SkeletonList and SkeletonGrid are themes that
 * lay out preset blocks, so their blocks share one controller. Under reduced motion, a block
 * follows nothing and is filled flat.
 */
#include "ui/ui_skeleton.h"

#include "platform/motion_policy.h"
#include "ui/ui_theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace kordal {

namespace {

// Loops from 0 to 1 linearly without end (loop count -1); the same settings serve a theme's shared
// controller and a block's own.
QVariantAnimation *makeController(QObject *owner) {
  auto *controller = new QVariantAnimation(owner);
  controller->setDuration(kShimmerMs);
  controller->setStartValue(0.0);
  controller->setEndValue(1.0);
  controller->setLoopCount(-1);
  controller->setEasingCurve(QEasingCurve::Linear);
  return controller;
}

// Rounds to the nearest integer, halves away from zero: 13.5 gives 14, 11.4 gives 11.
int px(double value) { return static_cast<int>(std::lround(value)); }

} // namespace

QColor skeletonBaseColor(ThemeMode mode) {
  return mode == ThemeMode::Dark ? QColor::fromRgba(0x1AFFFFFF) : QColor(0, 0, 0, 15); // 6 %
}

QColor skeletonHighlightColor(ThemeMode mode) {
  return mode == ThemeMode::Dark ? QColor::fromRgba(0x3DFFFFFF) : QColor(0, 0, 0, 5); // 2 %
}

// ---- SkeletonTheme

SkeletonTheme::SkeletonTheme(QWidget *child, QWidget *parent)
    : QWidget(parent), _controller(makeController(this)) {
  if (child) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
  }
}

SkeletonTheme *SkeletonTheme::of(const QWidget *w) {
  for (const QWidget *at = w; at; at = at->parentWidget())
    if (auto *theme = qobject_cast<SkeletonTheme *>(const_cast<QWidget *>(at))) return theme;
  return nullptr;
}

void SkeletonTheme::showEvent(QShowEvent *event) {
  if (_controller->state() != QAbstractAnimation::Running) _controller->start();
  QWidget::showEvent(event);
}

void SkeletonTheme::hideEvent(QHideEvent *event) {
  // Pausing stops the ticks while the theme is hidden, so its blocks get no repaint requests.
  _controller->pause();
  QWidget::hideEvent(event);
}

// ---- Skeleton

Skeleton::Skeleton(std::optional<double> width, double height, double radius, SkeletonShape shape,
                   QWidget *parent)
    : QWidget(parent), _width(width), _height(height), _radius(radius), _shape(shape) {
  // Without a width, the block stretches across; its height is always fixed.
  setSizePolicy(width ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

// A block without a width hints a square (height 13 gives 13 × 13), while minimumSizeHint lets it
// shrink to 0 wide.
QSize Skeleton::sizeHint() const { return {px(_width.value_or(_height)), px(_height)}; }

QSize Skeleton::minimumSizeHint() const { return {_width ? px(*_width) : 0, px(_height)}; }

double Skeleton::phase() const { return _followed ? _followed->currentValue().toDouble() : 0.0; }

void Skeleton::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // Looking up the theme on each show follows whichever theme the block sits under now, which may
  // differ from the one at construction.
  follow();
}

void Skeleton::hideEvent(QHideEvent *event) {
  // Only an own controller is paused; a theme's controller keeps running for its other blocks.
  if (_own) _own->pause();
  QWidget::hideEvent(event);
}

void Skeleton::follow() {
  if (reducedMotion()) return; // plain blocks, no controller
  QVariantAnimation *controller = nullptr;
  // The search starts at the parent because a Skeleton is never itself a theme.
  if (SkeletonTheme *theme = SkeletonTheme::of(parentWidget())) controller = theme->controller();
  if (!controller) {
    if (!_own) _own = makeController(this);
    controller = _own;
    if (_own->state() != QAbstractAnimation::Running) _own->start();
  }
  // Already following this controller: the existing connection is kept, since a second one would
  // double every repaint.
  if (controller == _followed) return;
  QObject::disconnect(_tick);
  _followed = controller;
  _tick = connect(controller, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void Skeleton::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const ThemeMode mode = currentTheme().mode();
  const QColor base = skeletonBaseColor(mode);
  const QRectF box = rect();

  QPainterPath path;
  if (_shape == SkeletonShape::circle) {
    const double side = std::min(box.width(), box.height());
    path.addEllipse(QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side));
  } else {
    // The radius is clamped to half the shorter side, so radius 8 on an 11-high block becomes 5.5.
    const double r = std::clamp(_radius, 0.0, std::min(box.width(), box.height()) / 2);
    path.addRoundedRect(box, r, r);
  }

  // Filled flat when following nothing, or when reduced motion came on after following began.
  if (!_followed || reducedMotion()) {
    painter.fillPath(path, base);
    return;
  }
  // The highlight sits at the centre plus shift. For width 200 it runs from x = −100 at t = 0 to x
  // = 300 at t = 1; at t = 0.25 the shift is −100, which puts it on the left edge. PadSpread fills
  // the part outside the band with the base colour.
  const double shift = skeletonShift(box.width(), phase());
  QLinearGradient band(QPointF(box.left() + shift, box.center().y()),
                       QPointF(box.right() + shift, box.center().y()));
  band.setColorAt(0.0, base);
  band.setColorAt(0.5, skeletonHighlightColor(mode));
  band.setColorAt(1.0, base);
  band.setSpread(QGradient::PadSpread);
  painter.fillPath(path, band);
}

// ---- SkeletonList

SkeletonList::SkeletonList(int count, QMargins padding, bool leading, QWidget *parent)
    : SkeletonTheme(nullptr, parent), _count(std::max(count, 0)) {
  setObjectName(QStringLiteral("skeleton-list"));
  auto *list = new QVBoxLayout(this);
  list->setContentsMargins(padding);
  list->setSpacing(0);
  for (int i = 0; i < _count; ++i) {
    auto *row = new QWidget(this);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 10, 0, 10);
    line->setSpacing(0);
    if (leading) {
      line->addWidget(new Skeleton(40, 40, 12, SkeletonShape::rectangle, row), 0, Qt::AlignVCenter);
      line->addSpacing(12);
    }
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(new Skeleton(std::nullopt, 13, 8, SkeletonShape::rectangle, row));
    column->addSpacing(8);
    column->addWidget(new Skeleton(140, 11, 8, SkeletonShape::rectangle, row), 0, Qt::AlignLeft);
    // Stretch 1 gives the text column the width left over after the fixed blocks, so its top line
    // widens with the row.
    line->addLayout(column, 1);
    line->addSpacing(12);
    line->addWidget(new Skeleton(56, 13, 8, SkeletonShape::rectangle, row), 0, Qt::AlignVCenter);
    list->addWidget(row);
  }
  // The Maximum vertical policy keeps the list from growing taller than its rows.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

// ---- SkeletonGrid

SkeletonGrid::SkeletonGrid(int columns, int count, double tileHeight, double spacing,
                           QMargins padding, QWidget *parent)
    : SkeletonTheme(nullptr, parent), _columns(std::max(columns, 1)), _count(std::max(count, 0)) {
  setObjectName(QStringLiteral("skeleton-grid"));
  auto *grid = new QGridLayout(this);
  grid->setContentsMargins(padding);
  grid->setSpacing(px(spacing));
  // Tile i goes to row i / columns and column i % columns: with 3 columns, tile 4 sits at row 1,
  // column 1. Columns were clamped to at least 1, so the division cannot be by zero.
  for (int i = 0; i < _count; ++i)
    grid->addWidget(new Skeleton(std::nullopt, tileHeight, 18, SkeletonShape::rectangle, this),
                    i / _columns, i % _columns);
  // Equal stretch keeps the columns equally wide, even when the last row is short.
  for (int c = 0; c < _columns; ++c) grid->setColumnStretch(c, 1);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

} // namespace kordal

#include "moc_ui_skeleton.cpp"
