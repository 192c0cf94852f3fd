/*
 * Widget-free arithmetic for the charts: donut segment arcs and pointer hit testing, trend-chart
 * point positions, label and tooltip placement, sparkline points, bar fractions and taka money
 * text. Every function works only on its arguments, so paint code passes in the current size and
 * entrance progress and draws the positions it gets back. chartTopValue and chartDrawnCount are
 * shared by the trend chart and the sparkline, for vertical scaling and for how many points show
 * as the entrance progresses.
 */
#include "ui/ui_charts_logic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kordal {

namespace {

constexpr double kTau = 2 * std::numbers::pi;

// NaN, infinities, zero and negatives all become 0, so segmentArcs only sizes positive finite
// values.
double positivePart(double value) { return std::isfinite(value) && value > 0 ? value : 0.0; }

// Adds the values as they are, with no positivePart filtering. The hit test and share use this raw
// sum.
double plainSum(const std::vector<double> &values) {
  double sum = 0;
  for (double v : values) sum += v;
  return sum;
}

// Puts a comma before every group of three digits counted from the right; lead is the size of the
// first group. "1234567" (lead 1) becomes "1,234,567" and "123456" (lead 0) becomes "123,456".
// Expects digits only, with no sign.
QString grouped(const QString &digits) {
  QString out;
  out.reserve(digits.size() + digits.size() / 3);
  const qsizetype lead = digits.size() % 3;
  for (qsizetype i = 0; i < digits.size(); ++i) {
    if (i > 0 && (i - lead) % 3 == 0) out.append(QLatin1Char(','));
    out.append(digits.at(i));
  }
  return out;
}

// One decimal with ".0" removed: 2.5 gives "৳2.5M" and 3.0 gives "৳3M".
QString compactUnit(double scaled, QLatin1Char unit) {
  QString text = QString::number(scaled, 'f', 1);
  text.remove(QStringLiteral(".0"));
  return QStringLiteral("৳") + text + unit;
}

} // namespace

// ---- donut

std::vector<ChartArc> segmentArcs(const std::vector<double> &values, double gap) {
  // Counts positive values to choose the gap: with fewer than two there is nothing to separate, so
  // a single value draws a full ring.
  double total = 0;
  int positive = 0;
  for (double v : values) {
    const double p = positivePart(v);
    total += p;
    if (p > 0) ++positive;
  }
  if (!(total > 0)) return {};
  if (positive < 2) gap = 0;

  std::vector<ChartArc> arcs;
  arcs.reserve(values.size());
  // −π/2 is 12 o'clock in screen coordinates, where y grows downward.
  double running = -std::numbers::pi / 2;
  for (double value : values) {
    // Each value takes its share of 2π. The start moves by gap/2 and the sweep shrinks by gap,
    // splitting each gap evenly between neighbours: values 1 and 3 with gap 0.1 give sweeps about
    // 1.47 and 4.61. A positive segment narrower than the gap keeps kDonutMinSweep; a zero value
    // gives a zero-sweep arc, so arcs stay aligned with value indices.
    const double s = positivePart(value) / total * kTau;
    const double least = s > 0 ? kDonutMinSweep : 0.0;
    arcs.push_back({running + gap / 2, std::max(s - gap, least)});
    // running advances by the full share, not the shortened sweep, so starts do not drift.
    running += s;
  }
  return arcs;
}

// The ring's middle line has radius (side − stroke)/2, and a pointer farther than kDonutHitSlop
// from it clears the highlight. With side 200 the radius is 93, so distances 74 to 112 from the
// centre count as on the ring.
DonutHit donutHitAt(const std::vector<double> &values, QPointF p, double side) {
  const QPointF delta = p - QPointF(side / 2, side / 2);
  const double length = std::hypot(delta.x(), delta.y());
  if (std::abs(length - (side - kDonutStroke) / 2) > kDonutHitSlop) return {DonutHit::clear};

  // Turned so 0 is at 12 o'clock and grows clockwise, matching where segmentArcs starts, then
  // wrapped into 0 to 2π.
  double angle = std::atan2(delta.y(), delta.x()) + std::numbers::pi / 2;
  if (angle < 0) angle += kTau;
  const double total = plainSum(values);
  // On the ring with no positive total, the highlight is left as it is.
  if (!(total > 0)) return {DonutHit::keep};
  double running = 0;
  // Walks the cumulative shares and returns the first segment whose end reaches the angle. Gaps
  // are not subtracted, so each boundary lies at the middle of its gap.
  for (std::size_t i = 0; i < values.size(); ++i) {
    running += values[i] / total * kTau;
    if (running >= angle) return {DonutHit::segment, static_cast<int>(i)};
  }
  return {DonutHit::keep};
}

double donutShare(const std::vector<double> &values, int index) {
  if (index < 0 || index >= static_cast<int>(values.size())) return 0;
  const double total = plainSum(values);
  return total > 0 ? values[static_cast<std::size_t>(index)] / total : 0.0;
}

// Rounds half away from zero, so a share of 0.375 shows as 38%. A non-finite share shows 0%.
QString donutShareText(double share) {
  const double percent = share * 100;
  const long rounded = std::isfinite(percent) ? std::lround(percent) : 0;
  return QString::number(rounded) + QLatin1Char('%');
}

// ---- trend chart

double trendGutter(double textScale) { return 46 * std::max(textScale, 1.0); }

// Points are spaced evenly over the plot, so the nearest index is (x − gutter)/step rounded, then
// clamped so the gutter and right space pick the first or last point. Width 400, gutter 46 and 5
// points give plot 342 and step 85.5; x = 200 gives 1.80, which rounds to index 2.
std::optional<int> trendIndexAt(double x, double width, double gutter, int count) {
  if (count < 2) return std::nullopt;
  const double plot = width - gutter - kTrendRightSpace;
  if (plot <= 0) return std::nullopt;
  const double step = plot / (count - 1);
  const long index = std::lround((x - gutter) / step);
  return static_cast<int>(std::clamp<long>(index, 0, count - 1));
}

// Empty or non-positive input gives 1, so callers can always divide by it.
double chartTopValue(const std::vector<double> &values) {
  double top = 0;
  for (double v : values)
    if (v > top) top = v;
  return top <= 0 ? 1.0 : top;
}

// When count is no more than low, every point shows from the start. Otherwise ceil(count ×
// progress) is held within low to count, and the !(raw >= low) test also catches a NaN progress.
// 10 points at progress 0.34 give 4.
int chartDrawnCount(int count, double progress, int low) {
  if (count <= low) return std::max(count, 0);
  const double raw = std::ceil(count * progress);
  if (!(raw >= low)) return low;
  if (raw >= count) return count;
  return static_cast<int>(raw);
}

TrendGeometry trendGeometry(const std::vector<double> &values, double width, double height,
                            double gutter, double progress) {
  TrendGeometry g;
  const int n = static_cast<int>(values.size());
  if (n == 0) return g;
  g.gutter = gutter;
  // The bottom kTrendLabelSpace px hold the x labels, and a value equal to top lands
  // kTrendTopSpace below the canvas top.
  g.bottom = height - kTrendLabelSpace;
  g.plotWidth = width - gutter - kTrendRightSpace;
  if (g.plotWidth <= 0 || g.bottom <= 0) return g;
  g.valid = true;
  g.top = chartTopValue(values);
  g.drawn = chartDrawnCount(n, progress, 1);
  g.points.reserve(values.size());
  for (int i = 0; i < n; ++i) {
    // A single point sits mid-plot. Otherwise points run from the gutter to the plot's right end:
    // gutter 46, plot 342 and 3 points give x 46, 217 and 388.
    const double x = n == 1 ? gutter + g.plotWidth / 2 : gutter + g.plotWidth * i / (n - 1);
    const double y =
        g.bottom - values[static_cast<std::size_t>(i)] / g.top * (g.bottom - kTrendTopSpace);
    g.points.emplace_back(x, y);
  }
  return g;
}

// Repeats are dropped for short series: count 1 gives {0}, 2 gives {0, 1}, 5 gives {0, 2, 4}, and
// 0 gives none.
std::vector<int> trendLabelIndices(int count) {
  std::vector<int> indices;
  for (int i : {0, count / 2, count - 1})
    if (i >= 0 && i < count && std::find(indices.begin(), indices.end(), i) == indices.end())
      indices.push_back(i);
  return indices;
}

double trendLabelLeft(double centreX, double textWidth, double width) {
  // Pinned at 0 because clamp needs its low bound at or below its high bound.
  if (textWidth > width) return 0;
  return std::clamp(centreX - textWidth / 2, 0.0, width - textWidth);
}

QPointF trendEndValueOrigin(QPointF dot, QSizeF text, double gutter) {
  // The text's right edge ends 6 px left of the dot and its bottom 8 px above it. It is pushed
  // right to the gutter and down to the top when it would leave the plot.
  return {std::max(gutter, dot.x() - text.width() - 6), std::max(dot.y() - text.height() - 8, 0.0)};
}

QRectF trendTooltipRect(QPointF point, QSizeF text, double width) {
  // The box sits 10 px right of the point, moving left when it would pass width − text − 18. With
  // box width text + 16, that leaves at least 2 px at the right edge.
  const double left = std::clamp(point.x() + 10, 0.0, std::max(width - text.width() - 18, 0.0));
  // The box bottom lands 6 px above the point, since its height is text + 12.
  const double top = std::max(point.y() - text.height() - 18, 0.0);
  return {left, top, text.width() + 16, text.height() + 12};
}

// ---- sparkline

std::vector<QPointF> sparklinePoints(const std::vector<double> &values, double width, double height,
                                     double progress) {
  // Points spread over the whole width with step width/(n − 1). Values map from height − 1 at 0 up
  // to 2 px below the top at the top value: height 30 puts the top value at y = 2.
  const int n = static_cast<int>(values.size());
  if (n < 2 || width <= 0 || height <= 0) return {};
  const double top = chartTopValue(values);
  const double step = width / (n - 1);
  const int drawn = chartDrawnCount(n, progress, 2);
  std::vector<QPointF> points;
  points.reserve(static_cast<std::size_t>(drawn));
  for (int i = 0; i < drawn; ++i)
    points.emplace_back(step * i,
                        height - values[static_cast<std::size_t>(i)] / top * (height - 3) - 1);
  return points;
}

// ---- bar list

double barFraction(double value, double top) {
  if (!(top > 0)) return 0;
  // Any value up to 2 % of top shows as 0.02, so a small bar stays visible.
  return std::clamp(value / top, 0.02, 1.0);
}

// ---- money texts

QString wholeTakaText(double value) {
  // Non-finite values are written out rather than rounded and grouped.
  if (std::isnan(value)) return QStringLiteral("৳NaN");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("৳∞") : QStringLiteral("৳-∞");
  // std::round goes half away from zero, so 2.5 gives ৳3 and −2.5 gives ৳-3. Digits are grouped
  // from the absolute value, and the sign follows ৳.
  const double rounded = std::round(value);
  const QString digits = grouped(QString::number(std::fabs(rounded), 'f', 0));
  return rounded < 0 ? QStringLiteral("৳-") + digits : QStringLiteral("৳") + digits;
}

QString compactTakaText(double value) {
  // Only values of 1,000 and up are shortened; negatives keep the whole text. 999,999 becomes
  // 999.999, formatted "1000.0", giving "৳1000K".
  if (!std::isfinite(value)) return wholeTakaText(value);
  if (value >= 1e6) return compactUnit(value / 1e6, QLatin1Char('M'));
  if (value >= 1e3) return compactUnit(value / 1e3, QLatin1Char('K'));
  return wholeTakaText(value);
}

} // namespace kordal
