/*
 * Paints three chart widgets on top of the widget-free geometry in ui_charts_logic: TrendChart, a
 * line-and-area chart with axis labels, an end value and a hover highlight; Sparkline, a small
 * unlabelled line; and BarList, a column of labelled horizontal bars. TrendChart and Sparkline
 * work out their positions again on every paint from the stored values, the widget size and the
 * entrance progress, so their setters only store data and call update(). TrendChart turns pointer
 * x into a point index through trendIndexAt and repaints when that index changes. BarList keeps
 * one private BarRow per item, growing or shrinking the rows to match, and each row eases its
 * filled fraction toward a new target.
 */
#include "ui/ui_charts.h"

#include "ui/ui_charts_logic.h"
#include "ui/ui_charts_parts.h"
#include "ui/ui_motion.h"
#include "ui/ui_responsive.h"
#include "ui/ui_theme.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kordal {

namespace {

using chartparts::ceilPx;
using chartparts::grey;
using chartparts::joined;
using chartparts::plainToolTip;

// Builds a rectangle with only its right corners rounded, so bars grow from a square left edge.
// The radius is capped by the width and half the height: with radius 4 a 3 px wide bar gets r = 3.
// A zero-width bar gives r = 0 and falls back to a plain rect, so no arc is ever built from a
// non-positive radius.
QPainterPath rightRoundedRect(const QRectF &rect, double radius) {
  QPainterPath path;
  const double r = std::min({radius, rect.width(), rect.height() / 2});
  if (r <= 0) {
    path.addRect(rect);
    return path;
  }
  path.moveTo(rect.topLeft());
  path.lineTo(rect.right() - r, rect.top());
  // Top-right quarter arc: it starts at 90° (the top of the circle) and sweeps −90°, clockwise on
  // screen, down to 0°.
  path.arcTo(QRectF(rect.right() - 2 * r, rect.top(), 2 * r, 2 * r), 90, -90);
  path.lineTo(rect.right(), rect.bottom() - r);
  // Bottom-right arc goes on clockwise from 0° to −90° and ends on the bottom edge.
  path.arcTo(QRectF(rect.right() - 2 * r, rect.bottom() - 2 * r, 2 * r, 2 * r), 0, -90);
  path.lineTo(rect.bottomLeft());
  path.closeSubpath();
  return path;
}

} // namespace

// ---- TrendChart

TrendChart::TrendChart(std::vector<TrendPoint> points, NumberText valueText, NumberText axisText,
                       double height, QWidget *parent)
    : HighlightChart(kTrendEntranceMs, parent), _points(std::move(points)),
      _valueText(std::move(valueText)), _axisText(std::move(axisText)), _height(height) {
  // Mouse tracking delivers move events without a pressed button, so hovering alone moves the
  // highlight.
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Copies out just the numbers for trendGeometry, once per paint.
std::vector<double> TrendChart::values() const {
  std::vector<double> out;
  out.reserve(_points.size());
  for (const TrendPoint &p : _points) out.push_back(p.value);
  return out;
}

// The gutter widens with text scales above 1 so axis labels fit: scale 1.5 gives 69 px.
double TrendChart::gutter() const { return trendGutter(textScaleOf(this)); }

// The requested height through scaledSize, rounded up to whole pixels. The vertical size policy is
// Fixed, so this is the height the layout gives.
int TrendChart::chartHeight() const { return ceilPx(scaledSize(this, _height)); }

QSize TrendChart::sizeHint() const { return {480, chartHeight()}; }
QSize TrendChart::minimumSizeHint() const { return {0, chartHeight()}; }

void TrendChart::setPoints(std::vector<TrendPoint> points) {
  _points = std::move(points);
  update();
}

// A repeat of the current index is ignored, so highlightChanged fires only on real changes.
// nullopt means no highlight, which brings back the end-value label.
void TrendChart::setHighlighted(std::optional<int> index) {
  if (index == _highlighted) return;
  _highlighted = index;
  update();
  Q_EMIT highlightChanged();
}

// A missing index (fewer than two points or no plot width) leaves the current highlight as it is.
// Only leaving the widget clears it.
void TrendChart::pointerAt(double x) {
  const std::optional<int> index =
      trendIndexAt(x, width(), gutter(), static_cast<int>(_points.size()));
  if (index && index != _highlighted) setHighlighted(index);
}

void TrendChart::mouseMoveEvent(QMouseEvent *event) { pointerAt(event->position().x()); }
void TrendChart::mousePressEvent(QMouseEvent *event) { pointerAt(event->position().x()); }
// Leaving drops the highlight so the end-value label returns.
void TrendChart::leaveEvent(QEvent *) { setHighlighted(std::nullopt); }

// The size hint depends on the scale, so the layout is asked for it again before enterOnce runs.
void TrendChart::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  updateGeometry();
  enterOnce(this);
}

// A style change can alter the text scale, and with it chartHeight and the gutter, so the layout
// queries the size hint again.
void TrendChart::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::StyleChange) updateGeometry();
}

// Layers are painted in order so each later one sits on top: grid and axis labels, area and line,
// x labels, end dot, and last either the end value or the highlight guide, dot and tooltip.
void TrendChart::paintEvent(QPaintEvent *) {
  const int n = static_cast<int>(_points.size());
  if (n == 0) return;
  const double W = width();
  const double H = height();
  const double g = gutter();
  // progress() sets geo.drawn, the number of points joined during the entrance. Every point's
  // position is still computed, so labels and the highlight work mid-animation.
  const TrendGeometry geo = trendGeometry(values(), W, H, g, progress());
  // Invalid when no plot width is left after the gutter and right space, or no height above the
  // label strip.
  if (!geo.valid) return;

  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const ChartPalette &palette = ChartPalette::of(this);
  const QColor surface = themeColor(ColorRole::surface);
  const QColor divider = themeColor(ColorRole::divider);
  const QColor ink = themeColor(ColorRole::onSurface);

  // Labels never shrink below the base size at text scales under 1: 10 px at scale 1, 15 px at
  // 1.5.
  const double t = std::max(textScaleOf(this), 1.0);
  QFont labelFont;
  labelFont.setFamilies(kitFontFamilies());
  labelFont.setPixelSize(std::max(1, static_cast<int>(std::lround(10 * t))));
  // Makes weight variants of the one label font, so every text shares its family and size.
  auto styled = [&labelFont](int weight) {
    QFont f = labelFont;
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
  };
  const QFont axisFont = styled(600);
  const QFontMetricsF axisMetrics(axisFont);

  // Grid lines and axis labels at 0, half and all of the top value.
  painter.setFont(axisFont);
  for (int i = 0; i < 3; ++i) {
    // Lines go at the plot bottom, at half that y and at y = 0, labelled 0, top/2 and top.
    const double y = i == 0 ? geo.bottom : i == 1 ? geo.bottom / 2 : 0;
    // The half-pixel clamp keeps a 1 px line wholly inside the canvas, so the y = 0 line is not
    // cut in half.
    const double lineY = std::clamp(y, 0.5, H - 0.5);
    painter.setPen(QPen(divider, 1));
    painter.drawLine(QPointF(g, lineY), QPointF(W - kTrendRightSpace, lineY));
    // Without a formatter the label is empty and takes no width.
    const QString text = _axisText ? _axisText(i / 2.0 * geo.top) : QString();
    const double tw = axisMetrics.horizontalAdvance(text);
    // The top label would stand partly above the canvas: it is kept inside.
    const double top = std::max(y - 6, 0.0);
    painter.setPen(grey());
    // Placing the rect at g − 6 − width right-aligns the label 6 px left of the gutter. The extra
    // pixel keeps the last glyph from being clipped.
    painter.drawText(QRectF(g - 6 - tw, top, tw + 1, axisMetrics.height()),
                     Qt::AlignLeft | Qt::AlignTop, text);
  }

  // Area and line through the drawn points.
  const int k = geo.drawn;
  // Only the first geo.drawn points are joined, so the line grows during the entrance. drawn is at
  // least 1 whenever there are points, so points[0] and points[k − 1] exist.
  QPainterPath line;
  line.moveTo(geo.points[0]);
  for (int i = 1; i < k; ++i) line.lineTo(geo.points[static_cast<std::size_t>(i)]);
  const QPointF last = geo.points[static_cast<std::size_t>(k - 1)];
  // The area copies the line, drops to the bottom line under the last drawn point and returns
  // under the first, giving a band under the line filled at 10 % opacity.
  QPainterPath area = line;
  area.lineTo(last.x(), geo.bottom);
  area.lineTo(geo.points[0].x(), geo.bottom);
  area.closeSubpath();
  painter.fillPath(area, withOpacity(palette.line, 0.10));
  painter.setPen(QPen(palette.line, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(line);

  // X labels, whatever the progress.
  painter.setFont(axisFont);
  painter.setPen(grey());
  // X labels use every point's position, not only the drawn ones, so the first, middle and last
  // labels stay put while the line enters.
  for (int i : trendLabelIndices(n)) {
    const QString &text = _points[static_cast<std::size_t>(i)].label;
    const double tw = axisMetrics.horizontalAdvance(text);
    // trendLabelLeft centres the label on its point but keeps it inside the canvas.
    const double left = trendLabelLeft(geo.points[static_cast<std::size_t>(i)].x(), tw, W);
    painter.drawText(QRectF(left, geo.bottom + 6, tw + 1, axisMetrics.height()),
                     Qt::AlignLeft | Qt::AlignTop, text);
  }

  // End dot.
  painter.setPen(Qt::NoPen);
  // A 6 px surface-coloured disc under a 4 px line-coloured one rings the end dot off from the
  // line beneath.
  painter.setBrush(surface);
  painter.drawEllipse(last, 6, 6);
  painter.setBrush(palette.line);
  painter.drawEllipse(last, 4, 4);

  // With no highlight, the last drawn value is written beside the end dot. A highlight replaces
  // this label.
  if (!_highlighted) {
    const QFont endFont = styled(800);
    const QFontMetricsF metrics(endFont);
    // Uses the last drawn point, so during the entrance the text follows the growing end.
    const QString text =
        _valueText ? _valueText(_points[static_cast<std::size_t>(k - 1)].value) : QString();
    const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
    const QPointF origin = trendEndValueOrigin(last, size, g);
    painter.setFont(endFont);
    painter.setPen(ink);
    painter.drawText(QRectF(origin, QSizeF(size.width() + 1, size.height())),
                     Qt::AlignLeft | Qt::AlignTop, text);
    return;
  }
  const int j = *_highlighted;
  // Guards against a highlight index that no longer fits the current points, for example after
  // setPoints shortens the list.
  if (j < 0 || j >= n) return;
  // The highlight uses the point's full position even before the entrance has drawn that far.
  const QPointF p = geo.points[static_cast<std::size_t>(j)];
  painter.setPen(QPen(withOpacity(palette.line, 0.45), 1));
  painter.drawLine(QPointF(p.x(), 0), QPointF(p.x(), geo.bottom));
  painter.setPen(Qt::NoPen);
  painter.setBrush(surface);
  painter.drawEllipse(p, 6.5, 6.5);
  painter.setBrush(palette.line);
  painter.drawEllipse(p, 4.5, 4.5);

  const TrendPoint &point = _points[static_cast<std::size_t>(j)];
  const QFont firstFont = styled(900);
  const QFontMetricsF firstMetrics(firstFont);
  const QString first = _valueText ? _valueText(point.value) : QString();
  // The box width is the wider of the two lines and its height their sum.
  const QString second = joined({point.label, point.detail});
  const QSizeF text(
      std::max(firstMetrics.horizontalAdvance(first), axisMetrics.horizontalAdvance(second)),
      firstMetrics.height() + axisMetrics.height());
  // trendTooltipRect adds 8 px of padding left and right and 6 px above and below. It places the
  // box right of and above the point and keeps it within the width.
  const QRectF box = trendTooltipRect(p, text, W);
  painter.setPen(QPen(divider, 1));
  painter.setBrush(surface);
  // Inset by half a pixel so the 1 px border lies inside the box.
  painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  painter.setFont(firstFont);
  painter.setPen(ink);
  painter.drawText(QRectF(box.left() + 8, box.top() + 6, text.width() + 1, firstMetrics.height()),
                   Qt::AlignLeft | Qt::AlignTop, first);
  painter.setFont(styled(400));
  painter.setPen(grey());
  painter.drawText(QRectF(box.left() + 8, box.top() + 6 + firstMetrics.height(), text.width() + 1,
                          axisMetrics.height()),
                   Qt::AlignLeft | Qt::AlignTop, second);
}

// ---- Sparkline

Sparkline::Sparkline(std::vector<double> values, double height, QWidget *parent)
    : EnteringChart(kSparklineEntranceMs, parent), _values(std::move(values)), _height(height) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Mouse events pass through to whatever is underneath.
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

// The height is used as given, without the text scaling TrendChart applies.
QSize Sparkline::sizeHint() const { return {120, ceilPx(_height)}; }
QSize Sparkline::minimumSizeHint() const { return {0, ceilPx(_height)}; }

void Sparkline::setValues(std::vector<double> values) {
  _values = std::move(values);
  update();
}

void Sparkline::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  enterOnce(this);
}

void Sparkline::paintEvent(QPaintEvent *) {
  // sparklinePoints returns nothing for fewer than two values or an empty canvas, and at least two
  // points otherwise, so a drawn path always has a segment.
  const std::vector<QPointF> points = sparklinePoints(_values, width(), height(), progress());
  if (points.size() < 2) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QColor color = ChartPalette::of(this).line;
  QPainterPath line;
  line.moveTo(points.front());
  for (std::size_t i = 1; i < points.size(); ++i) line.lineTo(points[i]);
  QPainterPath area = line;
  // The area closes under the last drawn point and back to x = 0, where the first point always
  // sits, along the bottom edge.
  area.lineTo(points.back().x(), height());
  area.lineTo(0, height());
  area.closeSubpath();
  painter.fillPath(area, withOpacity(color, 0.10));
  painter.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(line);
}

// ---- BarList

namespace detail {

// One bar item: the label, value text and detail over an 8 px bar.
class BarRow : public QWidget {
public:
  explicit BarRow(QWidget *parent) : QWidget(parent) {
    // The fixed vertical size comes from sizeHint: a text line, a 6 px gap and an 8 px bar.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  }

  // The tooltip carries all three texts because the label may be elided when painted. moveTo then
  // eases the bar toward the new fraction.
  void setItem(const BarItem &item, double fraction) {
    _item = item;
    setToolTip(plainToolTip(joined({item.label, item.valueText, item.detail})));
    moveTo(fraction);
    update();
  }

  double target() const { return _target; }
  double shown() const { return _shown; }

  // The row's text line height is the taller line height of the value font and the detail font.
  // Paint and sizeHint both use it.
  static double textHeight() {
    return std::max(QFontMetricsF(kitFont(12.5, 800)).height(),
                    QFontMetricsF(kitFont(11)).height());
  }
  QSize sizeHint() const override { return {240, ceilPx(textHeight() + 6 + 8)}; }
  QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
  // Lays out from the right: detail flush with the right edge, value 8 px before it, and the label
  // gets what is left minus 10 px, elided with an ellipsis. Width 240 with detail 40 and value 50
  // puts the value at 142 and gives the label 132 px.
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double w = width();
    const double th = textHeight();
    const QFont labelFont = kitFont(12.5, 700);
    const QFont valueFont = kitFont(12.5, 800);
    const QFont detailFont = kitFont(11);
    const double detailWidth = QFontMetricsF(detailFont).horizontalAdvance(_item.detail);
    const double valueWidth = QFontMetricsF(valueFont).horizontalAdvance(_item.valueText);
    const double detailLeft = w - detailWidth;
    const double valueLeft = detailLeft - 8 - valueWidth;
    // Clamped at zero so a narrow row gives an empty label rather than a negative rect.
    const double labelWidth = std::max(valueLeft - 10, 0.0);

    painter.setFont(labelFont);
    painter.setPen(themeColor(ColorRole::onSurface));
    painter.drawText(QRectF(0, 0, labelWidth, th), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(labelFont).elidedText(_item.label, Qt::ElideRight, labelWidth));
    painter.setFont(valueFont);
    painter.drawText(QRectF(valueLeft, 0, valueWidth + 1, th), Qt::AlignLeft | Qt::AlignVCenter,
                     _item.valueText);
    painter.setFont(detailFont);
    painter.setPen(grey());
    painter.drawText(QRectF(detailLeft, 0, detailWidth + 1, th), Qt::AlignLeft | Qt::AlignVCenter,
                     _item.detail);

    const QColor bar = ChartPalette::of(this).bar;
    // The track spans the full width below the text. The filled part is w × _shown wide, and both
    // have right-rounded ends.
    const QRectF track(0, th + 6, w, 8);
    painter.setPen(Qt::NoPen);
    painter.fillPath(rightRoundedRect(track, 4), withOpacity(bar, 0.12));
    // Nothing is filled at zero, so no zero-width path is built.
    if (_shown > 0)
      painter.fillPath(rightRoundedRect(QRectF(0, track.top(), w * _shown, 8), 4), bar);
  }

private:
  // The first placement jumps straight to the fraction with duration 0. Later changes animate over
  // motionDuration(kBarMoveMs) only while the row is visible, and a repeat of the current target
  // does nothing. Paint reads _shown; _target is where the ease ends.
  void moveTo(double fraction) {
    const bool first = !_placed;
    _placed = true;
    // The first call never returns here, even when the fraction equals the initial 0 target, so
    // the first placement always goes through easeValue and repaints.
    if (fraction == _target && !first) return;
    _target = fraction;
    const int duration = (!first && isVisible()) ? motionDuration(kBarMoveMs) : 0;
    chartparts::easeValue(this, _move, _shown, fraction, duration);
  }

  BarItem _item;
  double _target = 0;
  double _shown = 0;
  bool _placed = false;
  // Made by easeValue on first use and reused after.
  QVariantAnimation *_move = nullptr;
};

} // namespace detail

// The column layout must exist before setItems, which fetches it through layout(). Rows are 14 px
// apart.
BarList::BarList(std::vector<BarItem> items, QWidget *parent) : QWidget(parent) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(14);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  setItems(std::move(items));
}

// Existing rows are reused so they animate from their current fractions; surplus rows are deleted
// from the end and new ones appended. Then every row gets its fraction of the largest value:
// values 50, 200 and 1 against top 200 give 0.25, 1 and 0.02, since barFraction floors at 0.02.
void BarList::setItems(std::vector<BarItem> items) {
  _items = std::move(items);
  auto *column = static_cast<QVBoxLayout *>(layout());
  while (_rows.size() > _items.size()) {
    // Deleting a child widget also removes it from the layout.
    delete _rows.back();
    _rows.pop_back();
  }
  while (_rows.size() < _items.size()) {
    auto *row = new detail::BarRow(this);
    row->setObjectName(QStringLiteral("bar-item-%1").arg(_rows.size()));
    column->addWidget(row);
    _rows.push_back(row);
  }
  // top stays 0 when no value is positive, and barFraction then gives 0 for every row.
  double top = 0;
  for (const BarItem &item : _items)
    if (item.value > top) top = item.value;
  for (std::size_t i = 0; i < _items.size(); ++i)
    _rows[i]->setItem(_items[i], barFraction(_items[i].value, top));
}

// An index outside the rows gives 0. target is where the bar is heading; shownFraction is where
// the animation is now.
double BarList::targetFraction(int index) const {
  if (index < 0 || index >= static_cast<int>(_rows.size())) return 0;
  return _rows[static_cast<std::size_t>(index)]->target();
}

double BarList::shownFraction(int index) const {
  if (index < 0 || index >= static_cast<int>(_rows.size())) return 0;
  return _rows[static_cast<std::size_t>(index)]->shown();
}

} // namespace kordal
