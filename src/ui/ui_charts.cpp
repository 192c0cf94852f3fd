/*
 * Implements the chart palettes, the donut chart and helpers shared through chartparts. DonutChart
 * keeps the segments, the centre texts and the highlighted index. It owns one DonutRing, which
 * paints the arcs and centre texts, and one LegendRow per segment, and places them itself in
 * relayout, either side by side or stacked. Hovering an arc or a legend row calls setHighlighted,
 * which refreshes every row's dimming and repaints the ring. The first show starts a one-time
 * entrance whose progress scales each arc's sweep.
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

namespace chartparts {

QColor grey() { return themeColor(ColorRole::secondaryText); }

// Outside text as a tooltip that is never read as rich text.
QString plainToolTip(const QString &text) {
  // When Qt would guess rich text, the text is escaped and wrapped in <qt>, so the markup shows as
  // literal characters; plain-looking text is used as it is.
  return Qt::mightBeRichText(text)
             ? QStringLiteral("<qt>") + text.toHtmlEscaped() + QStringLiteral("</qt>")
             : text;
}

QString joined(std::initializer_list<QString> parts) {
  QString out;
  for (const QString &part : parts) {
    // The separator goes only between parts, so joined({"A", "B"}) gives "A · B".
    if (!out.isEmpty()) out += QStringLiteral(" · ");
    out += part;
  }
  return out;
}

// Runs progress 0 → 1 once over motionDuration(ms), ease-out cubic; at once when that is 0.
QVariantAnimation *startEntrance(QWidget *owner, int ms, double &progress) {
  const int duration = motionDuration(ms);
  // With zero duration the chart is drawn complete and no animation exists, so callers must accept
  // a null return.
  if (duration <= 0) {
    progress = 1;
    owner->update();
    return nullptr;
  }
  auto *animation = new QVariantAnimation(owner);
  animation->setDuration(duration);
  animation->setStartValue(0.0);
  animation->setEndValue(1.0);
  animation->setEasingCurve(kitEaseOut());
  // The lambda holds progress by reference, so progress must outlive the animation; parenting to
  // owner deletes the animation with the widget.
  QObject::connect(animation, &QVariantAnimation::valueChanged, owner,
                   [owner, &progress](const QVariant &value) {
                     progress = value.toDouble();
                     owner->update();
                   });
  // KeepWhenStopped keeps the animation object after it ends, so the returned pointer stays valid.
  animation->start(QAbstractAnimation::KeepWhenStopped);
  return animation;
}

// Rounds up, but the small epsilon stops float noise from adding a pixel: 148.0000000001 gives
// 148, while 148.2 gives 149.
int ceilPx(double value) { return static_cast<int>(std::ceil(value - 1e-9)); }

// Each call restarts from the current value, so reversing mid-fade continues smoothly; the
// animation is created once and reused.
void easeValue(QWidget *owner, QVariantAnimation *&animation, double &value, double target,
               int duration) {
  // Stopped first, so an older run cannot overwrite value after a zero-duration jump.
  if (animation) animation->stop();
  if (duration <= 0) {
    value = target;
    owner->update();
    return;
  }
  if (!animation) {
    animation = new QVariantAnimation(owner);
    animation->setEasingCurve(kitEaseOut());
    QObject::connect(animation, &QVariantAnimation::valueChanged, owner,
                     [owner, &value](const QVariant &step) {
                       value = step.toDouble();
                       owner->update();
                     });
  }
  animation->setDuration(duration);
  animation->setStartValue(value);
  animation->setEndValue(target);
  animation->start();
}

} // namespace chartparts

namespace {

using chartparts::ceilPx;
using chartparts::grey;
using chartparts::joined;
using chartparts::plainToolTip;
using chartparts::startEntrance;

QColor argb(QRgb value) { return QColor::fromRgba(value); }

// The text cut into at most maxLines lines of width, the last one with an ellipsis.
QStringList elidedLines(const QString &text, const QFont &font, double width, int maxLines) {
  QStringList lines;
  // Empty text or no width gives no lines, so nothing is drawn.
  if (text.isEmpty() || width <= 0) return lines;
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  const QFontMetricsF metrics(font);
  while (true) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    // The last allowed line takes all the remaining text, collapsed to single spaces and elided;
    // with maxLines 2, a long caption gives one full line and one ending in an ellipsis.
    if (lines.size() == maxLines - 1) {
      lines.append(
          metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width));
      break;
    }
    // Trimming drops the space left at the wrap point.
    lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
  }
  layout.endLayout();
  return lines;
}

} // namespace

// ---- palette

const ChartPalette &ChartPalette::light() {
  // Built on the first call and kept for the rest of the run, so callers may hold the returned
  // reference.
  static const ChartPalette palette{
      .series = {argb(0xFFCD7D09), argb(0xFF903290), argb(0xFF387C4A), argb(0xFF4266BF),
                 argb(0xFF199EAA)},
      .muted = argb(0xFF6C776F),
      .ramp = {argb(0xFF69B27A), argb(0xFF4A925C), argb(0xFF246E3A)},
      .negative = argb(0xFFB84635),
      .positive = argb(0xFF246E3A),
      .line = argb(0xFFCD7D09),
      .bar = argb(0xFF387C4A),
  };
  return palette;
}

const ChartPalette &ChartPalette::dark() {
  static const ChartPalette palette{
      .series = {argb(0xFFBA7D39), argb(0xFFB85EB6), argb(0xFF1E7D3E), argb(0xFF4C70C4),
                 argb(0xFF1FA1AD)},
      .muted = argb(0xFF8E9A92),
      .ramp = {argb(0xFF6FB880), argb(0xFF4D965F), argb(0xFF2B7440)},
      .negative = argb(0xFFE77F70),
      .positive = argb(0xFF6FB880),
      .line = argb(0xFFBA7D39),
      .bar = argb(0xFF1E7D3E),
  };
  return palette;
}

const ChartPalette &ChartPalette::of(ThemeMode mode) {
  return mode == ThemeMode::Dark ? dark() : light();
}

// The widget is not consulted; the palette follows the current global theme.
const ChartPalette &ChartPalette::of(const QWidget *) { return of(currentTheme().mode()); }

// ---- donut parts

namespace detail {

// The ring and its centre texts, a side × side square.
class DonutRing : public QWidget {
public:
  explicit DonutRing(DonutChart *chart) : QWidget(chart), _chart(chart) {
    setMouseTracking(true);
    setObjectName(QStringLiteral("donut-ring"));
  }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const ChartPalette &palette = ChartPalette::of(this);
    // The pen is centred on the circle, so half the stroke must fit on each side: the radius is
    // half of (the smaller side less the stroke).
    const double r = (std::min(width(), height()) - kDonutStroke) / 2;
    if (r <= 0) return;
    const QPointF c(width() / 2.0, height() / 2.0);
    const QRectF circle(c.x() - r, c.y() - r, 2 * r, 2 * r);

    const std::vector<double> values = _chart->values();
    // 2 / r is the angle, in radians, that spans 2 px of arc at this radius.
    const std::vector<ChartArc> arcs = segmentArcs(values, 2 / r);
    const std::optional<int> lit = _chart->highlighted();
    // When segmentArcs yields nothing, a faint muted full ring stands in as the empty track.
    if (arcs.empty()) {
      painter.setPen(
          QPen(withOpacity(palette.muted, 0.18), kDonutStroke, Qt::SolidLine, Qt::FlatCap));
      painter.drawEllipse(circle);
    } else {
      const auto &segments = _chart->segments();
      for (std::size_t i = 0; i < arcs.size() && i < segments.size(); ++i) {
        // During the entrance each sweep is scaled by progress, so all arcs grow from their start
        // angles together.
        const double sweep = arcs[i].sweep * _chart->progress();
        if (sweep <= 0) continue;
        const bool isLit = lit && *lit == static_cast<int>(i);
        QColor color = segments[i].color;
        // While a segment is highlighted, the others fade to 38% opacity and the lit one gets the
        // thicker stroke.
        if (lit && !isLit) color = withOpacity(color, 0.38);
        painter.setPen(
            QPen(color, isLit ? kDonutHighlightStroke : kDonutStroke, Qt::SolidLine, Qt::FlatCap));
        // Qt's angles are degrees, counter-clockwise; ours are radians, clockwise on screen.
        const double startDeg = -arcs[i].start * 180 / std::numbers::pi;
        // Worked example: a start of π/2 radians becomes -90 degrees in Qt's terms.
        const double sweepDeg = -sweep * 180 / std::numbers::pi;
        QPainterPath path;
        // arcMoveTo is called first, so the path begins on the circle instead of with a line from
        // the origin.
        path.arcMoveTo(circle, startDeg);
        path.arcTo(circle, startDeg, sweepDeg);
        painter.drawPath(path);
      }
    }

    // Centre column with 24 px side padding.
    const double textWidth = width() - 48;
    if (textWidth <= 0) return;
    QFont valueFont = kitFont(19, 900);
    valueFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
    const QFont captionFont = kitFont(11);
    const QFontMetricsF valueMetrics(valueFont);
    const QFontMetricsF captionMetrics(captionFont);
    // The value is elided to a single line; the caption may take up to two lines.
    const QString value = valueMetrics.elidedText(_chart->shownValue(), Qt::ElideRight, textWidth);
    const QStringList caption = elidedLines(_chart->shownCaption(), captionFont, textWidth, 2);
    // The text block is centred vertically: its height is the value line plus however many caption
    // lines there are.
    const double total = valueMetrics.height() + caption.size() * captionMetrics.height();
    double y = (height() - total) / 2;
    painter.setFont(valueFont);
    painter.setPen(themeColor(ColorRole::onSurface));
    painter.drawText(QRectF(24, y, textWidth, valueMetrics.height()), Qt::AlignCenter, value);
    y += valueMetrics.height();
    painter.setFont(captionFont);
    painter.setPen(grey());
    for (const QString &line : caption) {
      painter.drawText(QRectF(24, y, textWidth, captionMetrics.height()), Qt::AlignCenter, line);
      y += captionMetrics.height();
    }
  }

  void mouseMoveEvent(QMouseEvent *event) override { pointer(event->position()); }
  void mousePressEvent(QMouseEvent *event) override { pointer(event->position()); }
  void leaveEvent(QEvent *) override { _chart->setHighlighted(std::nullopt); }

private:
  void pointer(QPointF p) {
    // Only a clear hit removes the highlight; any other kind of hit leaves the current one as it
    // is.
    const DonutHit hit = donutHitAt(_chart->values(), p, _chart->chartSide());
    if (hit.kind == DonutHit::clear)
      _chart->setHighlighted(std::nullopt);
    else if (hit.kind == DonutHit::segment)
      _chart->setHighlighted(hit.index);
  }

  DonutChart *_chart;
};

// One legend row: colour square, label, value text and share.
class LegendRow : public QWidget {
public:
  LegendRow(DonutChart *chart, int index) : QWidget(chart), _chart(chart), _index(index) {
    setAttribute(Qt::WA_Hover, true);
    setObjectName(QStringLiteral("donut-legend-%1").arg(index));
  }

  void setData(const DonutSegment &segment, double share, const QString &valueText, bool dimmed) {
    _color = segment.color;
    _label = segment.label;
    _valueText = valueText;
    _share = donutShareText(share);
    // The tooltip joins the label, the value text and the detail when one is set.
    setToolTip(plainToolTip(segment.detail ? joined({segment.label, valueText, *segment.detail})
                                           : joined({segment.label, valueText})));
    setDimmed(dimmed);
    update();
  }

  bool dimmed() const { return _dimmed; }
  double opacity() const { return _opacity; }

  static double rowHeight() {
    // A row is 10 px taller than the taller of the bold value font and the share font.
    return 10 + std::max(QFontMetricsF(kitFont(12.5, 800)).height(),
                         QFontMetricsF(kitFont(11)).height());
  }

  QSize sizeHint() const override { return {200, ceilPx(rowHeight())}; }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setOpacity(_opacity);
    const double h = height();
    painter.setPen(Qt::NoPen);
    painter.setBrush(_color);
    painter.drawRoundedRect(QRectF(0, (h - 10) / 2, 10, 10), 3, 3);

    const QFont labelFont = kitFont(12.5);
    const QFont valueFont = kitFont(12.5, 800);
    const QFont shareFont = kitFont(11);
    // Laid out from the right: the share takes the last 40 px, the value sits just before it at
    // its natural width, and the label takes what remains less an 8 px gap. Worked example: width
    // 300 and a 50 px value give the share at 260, the value at 210, and the label from 19 with
    // width 183.
    const double shareLeft = width() - 40;
    const double valueWidth = QFontMetricsF(valueFont).horizontalAdvance(_valueText);
    const double valueLeft = shareLeft - valueWidth;
    const double labelLeft = 19;
    const double labelWidth = std::max(valueLeft - 8 - labelLeft, 0.0);

    painter.setFont(labelFont);
    painter.setPen(grey());
    painter.drawText(QRectF(labelLeft, 0, labelWidth, h), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(labelFont).elidedText(_label, Qt::ElideRight, labelWidth));
    painter.setFont(valueFont);
    painter.setPen(themeColor(ColorRole::onSurface));
    painter.drawText(QRectF(valueLeft, 0, valueWidth + 1, h), Qt::AlignLeft | Qt::AlignVCenter,
                     _valueText);
    painter.setFont(shareFont);
    painter.setPen(grey());
    painter.drawText(QRectF(shareLeft, 0, 40, h), Qt::AlignRight | Qt::AlignVCenter, _share);
  }

  void enterEvent(QEnterEvent *) override { _chart->setHighlighted(_index); }
  void leaveEvent(QEvent *) override { _chart->setHighlighted(std::nullopt); }

private:
  void setDimmed(bool dimmed) {
    if (dimmed == _dimmed) return;
    _dimmed = dimmed;
    // A row that is not on screen jumps straight to its new opacity.
    const int duration = isVisible() ? motionDuration(kLegendDimMs) : 0;
    chartparts::easeValue(this, _fade, _opacity, dimmed ? 0.45 : 1.0, duration);
  }

  DonutChart *_chart;
  int _index;
  QColor _color;
  QString _label;
  QString _valueText;
  QString _share;
  bool _dimmed = false;
  double _opacity = 1.0;
  QVariantAnimation *_fade = nullptr;
};

EnteringChart::EnteringChart(int entranceMs, QWidget *parent)
    : QWidget(parent), _entranceMs(entranceMs) {}

void EnteringChart::enterOnce(QWidget *target) {
  // Later calls do nothing, so the chart grows in only the first time it is shown.
  if (_entered) return;
  _entered = true;
  _entrance = startEntrance(target, _entranceMs, _progress);
}

} // namespace detail

// ---- DonutChart

DonutChart::DonutChart(std::vector<DonutSegment> segments, QString centerValue,
                       QString centerCaption, ValueText valueText, QWidget *parent)
    : HighlightChart(kDonutEntranceMs, parent), _segments(std::move(segments)),
      _centerValue(std::move(centerValue)), _centerCaption(std::move(centerCaption)),
      _valueText(std::move(valueText)), _ring(new detail::DonutRing(this)) {
  // Height-for-width is set so parent layouts call heightForWidth, whose answer depends on whether
  // ring and legend fit side by side.
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  rebuildLegend();
}

DonutChart::~DonutChart() = default;

double DonutChart::chartSide() const { return scaledSize(this, 148); }

bool DonutChart::sideBySide() const { return donutSideBySide(width(), chartSide()); }

std::vector<double> DonutChart::values() const {
  std::vector<double> out;
  out.reserve(_segments.size());
  for (const DonutSegment &s : _segments) out.push_back(s.value);
  return out;
}

QString DonutChart::valueTextOf(int index) const {
  if (index < 0 || index >= static_cast<int>(_segments.size()) || !_valueText) return {};
  return _valueText(_segments[static_cast<std::size_t>(index)]);
}

QString DonutChart::shownValue() const {
  return _highlighted ? valueTextOf(*_highlighted) : _centerValue;
}

QString DonutChart::shownCaption() const {
  if (!_highlighted) return _centerCaption;
  // This relies on _highlighted staying inside _segments, which setHighlighted and setSegments
  // maintain.
  return _segments[static_cast<std::size_t>(*_highlighted)].label;
}

void DonutChart::setSegments(std::vector<DonutSegment> segments) {
  _segments = std::move(segments);
  // Only a highlight beyond the new end is cleared and announced; an index still in range is kept,
  // even if it now names a different segment.
  if (_highlighted && *_highlighted >= static_cast<int>(_segments.size())) {
    _highlighted.reset();
    Q_EMIT highlightChanged();
  }
  rebuildLegend();
  _ring->update();
}

void DonutChart::setCenter(QString centerValue, QString centerCaption) {
  _centerValue = std::move(centerValue);
  _centerCaption = std::move(centerCaption);
  _ring->update();
}

void DonutChart::setHighlighted(std::optional<int> index) {
  // An out-of-range index counts as no highlight, so setHighlighted(7) on a five-segment chart
  // clears it.
  if (index && (*index < 0 || *index >= static_cast<int>(_segments.size()))) index.reset();
  if (index == _highlighted) return;
  _highlighted = index;
  const std::vector<double> v = values();
  // Every row is refreshed; while a highlight is set, each row except the lit one is dimmed.
  for (std::size_t i = 0; i < _rows.size(); ++i)
    _rows[i]->setData(_segments[i], donutShare(v, static_cast<int>(i)),
                      valueTextOf(static_cast<int>(i)),
                      _highlighted && *_highlighted != static_cast<int>(i));
  _ring->update();
  Q_EMIT highlightChanged();
}

void DonutChart::rebuildLegend() {
  // Rows are trimmed or added to match the segment count; existing rows are reused, so their fade
  // state carries over.
  while (_rows.size() > _segments.size()) {
    delete _rows.back();
    _rows.pop_back();
  }
  while (_rows.size() < _segments.size()) {
    auto *row = new detail::LegendRow(this, static_cast<int>(_rows.size()));
    // A row added while the chart is visible has to be shown explicitly; rows created earlier
    // appear with the chart.
    if (isVisible()) row->show();
    _rows.push_back(row);
  }
  const std::vector<double> v = values();
  for (std::size_t i = 0; i < _rows.size(); ++i)
    _rows[i]->setData(_segments[i], donutShare(v, static_cast<int>(i)),
                      valueTextOf(static_cast<int>(i)),
                      _highlighted && *_highlighted != static_cast<int>(i));
  updateGeometry();
  relayout();
}

int DonutChart::legendHeight() const {
  // Each row is rounded up to whole pixels, as in relayout, so the reserved height matches the
  // rows placed.
  return static_cast<int>(_rows.size()) * ceilPx(detail::LegendRow::rowHeight());
}

int DonutChart::heightForWidth(int width) const {
  const int side = ceilPx(chartSide());
  // Side by side, the height is the taller of ring and legend; stacked, it is ring, 14 px gap and
  // legend. Worked example: a 148 px side and three 27 px rows give 148 side by side, or 148 + 14
  // + 81 = 243 stacked.
  if (donutSideBySide(width, chartSide())) return std::max(side, legendHeight());
  return side + 14 + legendHeight();
}

QSize DonutChart::sizeHint() const {
  // The preferred width is the ring's side plus 360 px, and the height follows from that width.
  const int width = ceilPx(chartSide()) + 200 + 160;
  return {width, heightForWidth(width)};
}

QSize DonutChart::minimumSizeHint() const {
  // The minimum assumes the stacked arrangement, with the ring's side as its width.
  const int side = ceilPx(chartSide());
  return {side, side + 14 + legendHeight()};
}

void DonutChart::relayout() {
  const int side = ceilPx(chartSide());
  const int rowHeight = ceilPx(detail::LegendRow::rowHeight());
  const int legend = legendHeight();
  const int w = width();
  int legendLeft = 0;
  int legendTop = 0;
  int legendWidth = w;
  if (donutSideBySide(w, chartSide())) {
    // Side by side, ring and legend are each centred vertically within the taller of the two, and
    // the legend starts 18 px right of the ring.
    const int content = std::max(side, legend);
    _ring->setGeometry(0, (content - side) / 2, side, side);
    legendLeft = side + 18;
    legendWidth = std::max(w - legendLeft, 0);
    legendTop = (content - legend) / 2;
  } else {
    // Stacked, the ring is centred horizontally and the legend spans the full width below a 14 px
    // gap.
    _ring->setGeometry((w - side) / 2, 0, side, side);
    legendTop = side + 14;
  }
  for (std::size_t i = 0; i < _rows.size(); ++i)
    _rows[i]->setGeometry(legendLeft, legendTop + static_cast<int>(i) * rowHeight, legendWidth,
                          rowHeight);
}

void DonutChart::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // Relaid out on show because the size may have changed while hidden; the ring's entrance starts
  // after that.
  relayout();
  enterOnce(_ring);
}

void DonutChart::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  relayout();
}

void DonutChart::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  // After a style or font change, the size hints and the ring and row geometry are worked out
  // again.
  if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
    updateGeometry();
    relayout();
  }
}

} // namespace kordal

#include "moc_ui_charts.cpp"
