#pragma once
// The geometry and label rules of the charts, without widgets: donut arcs and hit testing,
// trend-chart positions, label and tooltip placement, sparkline points, bar fractions and the
// compact money texts of chart axes.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace kordal {

// ---- donut

struct ChartArc {
  double start = 0; // radians, 0 at 3 o'clock, growing clockwise on screen
  double sweep = 0;
  bool operator==(const ChartArc &) const = default;
};

// Width of the donut ring, of the highlighted segment, and how far the pointer may be off the
// ring's middle line and still be on it.
inline constexpr double kDonutStroke = 14;
inline constexpr double kDonutHighlightStroke = 18;
inline constexpr double kDonutHitSlop = 19;
// Smallest sweep of a positive segment.
inline constexpr double kDonutMinSweep = 0.004;

// The arcs of the values, clockwise from 12 o'clock with gap radians between segments.
// Negative (and non-finite) values count as 0; no arcs when nothing is positive; a single
// positive value closes into a full ring without a gap.
std::vector<ChartArc> segmentArcs(const std::vector<double> &values, double gap);

// What a pointer at p does to the highlight of a donut drawn in a side × side square.
struct DonutHit {
  enum Kind { clear, keep, segment };
  Kind kind = keep;
  int index = -1; // for segment
  bool operator==(const DonutHit &) const = default;
};
DonutHit donutHitAt(const std::vector<double> &values, QPointF p, double side);

// value / (plain sum of values) when that sum is above 0, else 0.
double donutShare(const std::vector<double> &values, int index);
// The share as a whole percentage: "37%".
QString donutShareText(double share);
// Whether the donut and its legend stand side by side at the available width.
inline bool donutSideBySide(double width, double side) { return width >= side + 200; }

// ---- trend chart

inline constexpr double kTrendRightSpace = 12;
inline constexpr double kTrendLabelSpace = 20;
inline constexpr double kTrendTopSpace = 10;

// The left gutter at a text scale: 46 × max(scale, 1).
double trendGutter(double textScale);

// The point index under x, or none (fewer than two points, or no plot width).
std::optional<int> trendIndexAt(double x, double width, double gutter, int count);

// Positions of a trend chart of count values on a width × height canvas.
struct TrendGeometry {
  bool valid = false; // false: nothing is drawn
  double gutter = 0;
  double bottom = 0; // y of the plot's bottom line
  double plotWidth = 0;
  double top = 1; // the value drawn at the top line
  int drawn = 0;  // points drawn at the progress
  std::vector<QPointF> points;
};
TrendGeometry trendGeometry(const std::vector<double> &values, double width, double height,
                            double gutter, double progress);

// The largest value, at least 0; 1 when that is 0.
double chartTopValue(const std::vector<double> &values);
// ceil(count × progress) clamped to low … count.
int chartDrawnCount(int count, double progress, int low);
// The indices 0, count div 2 and count − 1 that get an x label, each once.
std::vector<int> trendLabelIndices(int count);
// Left edge of a label of textWidth centred on centreX, moved into 0 … width − textWidth
// (0 when the text is wider than the canvas).
double trendLabelLeft(double centreX, double textWidth, double width);
// Top-left of the end value's text beside the end dot.
QPointF trendEndValueOrigin(QPointF dot, QSizeF text, double gutter);
// The tooltip box of a highlighted point: text plus 8 px left and right, 6 px above and below,
// kept inside the canvas width and not above its top.
QRectF trendTooltipRect(QPointF point, QSizeF text, double width);

// ---- sparkline

// The points of a sparkline on width × height at the progress; none with fewer than two
// values or an empty canvas. At least two points are drawn.
std::vector<QPointF> sparklinePoints(const std::vector<double> &values, double width, double height,
                                     double progress);

// ---- bar list

// The filled fraction of a bar: value / top clamped to 0.02 … 1 when top > 0, else 0.
double barFraction(double value, double top);

// ---- money texts

// "৳" and the value rounded half away from zero to a whole number, grouped by thousands:
// "৳1,234".
QString wholeTakaText(double value);
// Compact axis money: "৳2.5M", "৳3M", "৳1.2K", "৳1000K"; below 1,000 the whole taka text.
QString compactTakaText(double value);

} // namespace kordal
