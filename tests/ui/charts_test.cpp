// Charts: the donut's arcs and hit rules, the trend chart's index, label and tooltip rules, the
// sparkline points, bar fractions and the compact money texts.

#include "support/event_wait.h"
#include "ui/ui_charts_logic.h"

#include "platform/motion_policy.h"
#include "ui/ui_charts.h"
#include "ui/ui_responsive.h"

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>

#include <cmath>
#include <numbers>

namespace kordal {
namespace {

constexpr double kPi = std::numbers::pi;

// ---- segmentArcs

struct ArcCase {
  // name only labels the instance: the lambda at the end of the suite turns it into the test's
  // suffix. gap is in radians and is split half before and half after each positive arc.
  const char *name;
  std::vector<double> values;
  double gap;
  std::vector<ChartArc> arcs;
};

class SegmentArcsTest : public ::testing::TestWithParam<ArcCase> {};

// Start and sweep are compared with a 1e-9 tolerance because expected angles are built from sums
// of multiples of π.
TEST_P(SegmentArcsTest, MatchesTheDonutGeometry) {
  const ArcCase &c = GetParam();
  const std::vector<ChartArc> arcs = segmentArcs(c.values, c.gap);
  // ASSERT rather than EXPECT, so a count mismatch stops before the loop indexes past the shorter
  // list.
  ASSERT_EQ(arcs.size(), c.arcs.size());
  for (std::size_t i = 0; i < arcs.size(); ++i) {
    EXPECT_NEAR(arcs[i].start, c.arcs[i].start, 1e-9) << "arc " << i;
    EXPECT_NEAR(arcs[i].sweep, c.arcs[i].sweep, 1e-9) << "arc " << i;
  }
}

// Worked case TwoValuesWithGap: {1, 3} sum to 4, so the shares are π/2 and 3π/2. Each arc starts
// 0.05 after its share's start and sweeps 0.1 less. Arc 0 starts at -π/2 + 0.05, and arc 1 starts
// at -π/2 + π/2 + 0.05 = 0.05. In SingleValue the zero after the full ring starts where the ring
// ends, -π/2 + 2π = 3π/2.
INSTANTIATE_TEST_SUITE_P(
    Charts, SegmentArcsTest,
    ::testing::Values(
        ArcCase{"Empty", {}, 0.1, {}}, ArcCase{"AllZero", {0, 0, 0}, 0.1, {}},
        ArcCase{"AllNegative", {-1, -4}, 0.1, {}},
        // One positive value closes into a full ring without a gap; zeros keep their arcs.
        ArcCase{
            "SingleValue", {0, 5, 0}, 0.1, {{-kPi / 2, 0}, {-kPi / 2, 2 * kPi}, {3 * kPi / 2, 0}}},
        ArcCase{"NegativeBesideOnePositive", {-3, 4}, 0.1, {{-kPi / 2, 0}, {-kPi / 2, 2 * kPi}}},
        ArcCase{"TwoValuesWithGap",
                {1, 3},
                0.1,
                {{-kPi / 2 + 0.05, kPi / 2 - 0.1}, {0.05, 3 * kPi / 2 - 0.1}}},
        // A negative value is drawn as 0 and moves nothing.
        ArcCase{"NegativeDrawnAsZero",
                {-5, 5, 5},
                0.1,
                {{-kPi / 2 + 0.05, 0}, {-kPi / 2 + 0.05, kPi - 0.1}, {kPi / 2 + 0.05, kPi - 0.1}}},
        // A tiny positive value keeps the minimum sweep; the next arc starts after its share.
        ArcCase{"MinimumSweep",
                {1e-6, 1000},
                0.02,
                {{-kPi / 2 + 0.01, 0.004},
                 {-kPi / 2 + 1e-6 / (1000 + 1e-6) * 2 * kPi + 0.01,
                  1000 / (1000 + 1e-6) * 2 * kPi - 0.02}}}),
    [](const auto &info) { return std::string(info.param.name); });

// With no gap, {2, 1, 1} split the ring into π, π/2 and π/2. Arc 1 then starts at -π/2 + π = π/2,
// and the last arc ends at -π/2 + 2π = 3π/2.
TEST(ChartsDonut, ArcsGoClockwiseFromTwelveAndCoverTheRing) {
  const std::vector<ChartArc> arcs = segmentArcs({2, 1, 1}, 0);
  ASSERT_EQ(arcs.size(), 3u);
  EXPECT_DOUBLE_EQ(arcs[0].start, -kPi / 2);
  EXPECT_NEAR(arcs[1].start, kPi / 2, 1e-12);
  EXPECT_NEAR(arcs[2].start + arcs[2].sweep, 3 * kPi / 2, 1e-12);
}

// ---- donut pointer

// A point on the ring's middle line of a 148 square at an angle from 12 o'clock, clockwise.
QPointF onRing(double angle, double offset = 0) {
  // Radius of the stroke's middle line in a 148 px square, moved outward by a positive offset or
  // inward by a negative one.
  const double r = (148 - kDonutStroke) / 2 + offset;
  // x uses sin and y uses minus cos, so angle 0 lands at 12 o'clock (74, 74 - r) and growing
  // angles turn clockwise on a screen whose y grows downward.
  return {74 + r * std::sin(angle), 74 - r * std::cos(angle)};
}

// With {1, 1}, segment 0 covers 0 to π from 12 o'clock and segment 1 covers π to 2π. The centre
// and points 19.5 px off the middle line on either side clear the highlight, while 18.5 px outward
// still hits.
TEST(ChartsDonut, PointerOffTheRingClearsAndOnItPicksTheSegmentByAngle) {
  const std::vector<double> values{1, 1};
  EXPECT_EQ(donutHitAt(values, QPointF(74, 74), 148).kind, DonutHit::clear);
  EXPECT_EQ(donutHitAt(values, onRing(0.3, 19.5), 148).kind, DonutHit::clear);
  EXPECT_EQ(donutHitAt(values, onRing(0.3, -19.5), 148).kind, DonutHit::clear);
  EXPECT_EQ(donutHitAt(values, onRing(0.3, 18.5), 148), (DonutHit{DonutHit::segment, 0}));
  EXPECT_EQ(donutHitAt(values, onRing(kPi - 0.01), 148), (DonutHit{DonutHit::segment, 0}));
  EXPECT_EQ(donutHitAt(values, onRing(kPi + 0.01), 148), (DonutHit{DonutHit::segment, 1}));
  EXPECT_EQ(donutHitAt(values, onRing(3 * kPi / 2), 148), (DonutHit{DonutHit::segment, 1}));
}

// No positive value yields keep, not clear, so an existing highlight is left as it is.
TEST(ChartsDonut, AllZeroHighlightsNothingAndNegativesCountInTheAngles) {
  EXPECT_EQ(donutHitAt({0, 0, 0}, onRing(1), 148).kind, DonutHit::keep);
  EXPECT_EQ(donutHitAt({}, onRing(1), 148).kind, DonutHit::keep);
  // The plain sum is 2: the first segment's running angle (3π) already covers the ring.
  EXPECT_EQ(donutHitAt({3, -1}, onRing(3 * kPi / 2), 148), (DonutHit{DonutHit::segment, 0}));
  // Here the negative first value runs backwards, so the second segment covers everything.
  EXPECT_EQ(donutHitAt({-1, 3}, onRing(0.2), 148), (DonutHit{DonutHit::segment, 1}));
}

// Each share is the value over the plain sum, negatives included, so {-1, 3} give -0.5 and 1.5. A
// zero sum or an index past the end gives 0, and 0.125 shows as 13%, so a half rounds up.
TEST(ChartsDonut, LegendSharesUseThePlainSum) {
  EXPECT_EQ(donutShare({0, 0}, 0), 0);
  EXPECT_EQ(donutShareText(donutShare({0, 0}, 1)), QStringLiteral("0%"));
  EXPECT_EQ(donutShareText(donutShare({1, 2}, 0)), QStringLiteral("33%"));
  EXPECT_EQ(donutShareText(donutShare({1, 2}, 1)), QStringLiteral("67%"));
  EXPECT_EQ(donutShareText(donutShare({-1, 3}, 0)), QStringLiteral("-50%"));
  EXPECT_EQ(donutShareText(donutShare({-1, 3}, 1)), QStringLiteral("150%"));
  EXPECT_EQ(donutShareText(0.125), QStringLiteral("13%"));
  EXPECT_EQ(donutShare({1, 2}, 5), 0);
}

// The legend sits beside the 148 px ring only when the width reaches 148 + 200 = 348.
TEST(ChartsDonut, LegendMovesUnderTheChartBelowChartPlus200) {
  EXPECT_TRUE(donutSideBySide(348, 148));
  EXPECT_FALSE(donutSideBySide(347.9, 148));
}

// ---- trend chart

TEST(ChartsTrend, GutterGrowsWithLargeTextOnly) {
  // The gutter is 46 times the text scale above 1, so 1.15 gives 52.9. Scales below 1 keep 46.
  EXPECT_DOUBLE_EQ(trendGutter(1.0), 46);
  EXPECT_NEAR(trendGutter(1.15), 52.9, 1e-9);
  EXPECT_DOUBLE_EQ(trendGutter(0.85), 46);
}

TEST(ChartsTrend, PointerIndexRoundsAndClampsAndNeedsTwoPoints) {
  // Width 458, gutter 46: a plot 400 wide.
  EXPECT_EQ(trendIndexAt(200, 458, 46, 0), std::nullopt);
  EXPECT_EQ(trendIndexAt(246, 458, 46, 1), std::nullopt);
  // A width of 58 leaves no plot beyond the 46 px gutter, so even five points give no index.
  EXPECT_EQ(trendIndexAt(40, 58, 46, 5), std::nullopt); // no plot width
  EXPECT_EQ(trendIndexAt(46, 458, 46, 2), 0);
  EXPECT_EQ(trendIndexAt(245, 458, 46, 2), 0);
  EXPECT_EQ(trendIndexAt(247, 458, 46, 2), 1);
  EXPECT_EQ(trendIndexAt(-100, 458, 46, 2), 0);
  EXPECT_EQ(trendIndexAt(2000, 458, 46, 2), 1);
  // With 14 points the step is 400/13 px, so 6.6 steps rounds to index 7.
  EXPECT_EQ(trendIndexAt(46 + 400.0 / 13 * 6.6, 458, 46, 14), 7);
}

TEST(ChartsTrend, OnePointSitsInTheMiddleAndIsDrawnAtOnce) {
  // A single point sits at the plot's middle, 46 + 400/2 = 246. It counts as drawn even at
  // progress 0.
  const TrendGeometry g = trendGeometry({50}, 458, 190, 46, 0.0);
  ASSERT_TRUE(g.valid);
  ASSERT_EQ(g.points.size(), 1u);
  EXPECT_DOUBLE_EQ(g.points[0].x(), 246);
  EXPECT_DOUBLE_EQ(g.points[0].y(), 10); // the top value sits 10 px below the top
  EXPECT_EQ(g.drawn, 1);
  EXPECT_EQ(trendLabelIndices(1), (std::vector<int>{0}));
}

TEST(ChartsTrend, TwoPointsSpanThePlotAndLabelBothEnds) {
  // Height 190 puts the baseline at 170 and the top value at y 10, so the values 0 and 100 span
  // 160 px.
  const TrendGeometry g = trendGeometry({0, 100}, 458, 190, 46, 0.5);
  ASSERT_TRUE(g.valid);
  EXPECT_DOUBLE_EQ(g.bottom, 170);
  EXPECT_DOUBLE_EQ(g.plotWidth, 400);
  EXPECT_EQ(g.points[0], QPointF(46, 170));
  EXPECT_EQ(g.points[1], QPointF(446, 10));
  // The drawn count grows with progress times the count: 0.5 × 2 = 1 draws one point, and 0.51 × 2
  // = 1.02 draws two.
  EXPECT_EQ(g.drawn, 1);
  EXPECT_EQ(trendGeometry({0, 100}, 458, 190, 46, 0.51).drawn, 2);
  EXPECT_EQ(trendLabelIndices(2), (std::vector<int>{0, 1}));
  EXPECT_EQ(trendLabelIndices(3), (std::vector<int>{0, 1, 2}));
  // Past three points only the first, middle (14 / 2 = 7) and last indices get x labels.
  EXPECT_EQ(trendLabelIndices(14), (std::vector<int>{0, 7, 13}));
  EXPECT_TRUE(trendLabelIndices(0).empty());
}

TEST(ChartsTrend, ZeroAndNegativeValuesAndNoRoom) {
  // With only zeros the scale's top is held at 1, so every point rests on the baseline at 170.
  const TrendGeometry zeros = trendGeometry({0, 0, 0}, 458, 190, 46, 1);
  EXPECT_DOUBLE_EQ(zeros.top, 1);
  for (const QPointF &p : zeros.points) EXPECT_DOUBLE_EQ(p.y(), 170);
  // Negatives are not clamped: on the 0 to 100 scale, -50 falls 80 px below the baseline, at 250.
  EXPECT_DOUBLE_EQ(trendGeometry({-50, 100}, 458, 190, 46, 1).points[0].y(), 250);
  EXPECT_FALSE(trendGeometry({}, 458, 190, 46, 1).valid);
  EXPECT_FALSE(trendGeometry({1, 2}, 58, 190, 46, 1).valid);
  // A height of 20 leaves no room between the top and bottom paddings, so the geometry is invalid.
  EXPECT_FALSE(trendGeometry({1, 2}, 458, 20, 46, 1).valid);
}

TEST(ChartsTrend, XLabelsStayInsideTheCanvas) {
  // The label is centred on x and clamped into the canvas: 200 - 20 = 180, 5 is pulled up to 0,
  // and 395 - 20 = 375 is pulled down to 400 - 40 = 360. A label wider than the canvas goes to 0.
  EXPECT_DOUBLE_EQ(trendLabelLeft(200, 40, 400), 180);
  EXPECT_DOUBLE_EQ(trendLabelLeft(5, 40, 400), 0);
  EXPECT_DOUBLE_EQ(trendLabelLeft(395, 40, 400), 360);
  EXPECT_DOUBLE_EQ(trendLabelLeft(200, 500, 400), 0);
}

TEST(ChartsTrend, EndValueStaysRightOfTheGutterAndBelowTheTop) {
  // The end value sits left of and above the point: x is 446 - 60 - 6 = 380 and y is 100 - 14 - 8
  // = 78. Near the corner it is held at the gutter, 46, and at the top, 0.
  EXPECT_EQ(trendEndValueOrigin(QPointF(446, 100), QSizeF(60, 14), 46), QPointF(380, 78));
  EXPECT_EQ(trendEndValueOrigin(QPointF(50, 10), QSizeF(60, 14), 46), QPointF(46, 0));
}

TEST(ChartsTrend, TooltipIsClampedAtTheEdges) {
  const QSizeF text(80, 30);
  // In the open: right of the point and above it.
  EXPECT_EQ(trendTooltipRect(QPointF(100, 100), text, 400), QRectF(110, 52, 96, 42));
  // Near the right edge it is pushed left and stays inside the canvas.
  const QRectF right = trendTooltipRect(QPointF(395, 100), text, 400);
  // At 395 the box would run past 400, so it is moved left to 302 and ends at 398.
  EXPECT_DOUBLE_EQ(right.left(), 302);
  EXPECT_LE(right.right(), 400);
  // Near the top it is pushed down to 0.
  EXPECT_DOUBLE_EQ(trendTooltipRect(QPointF(100, 20), text, 400).top(), 0);
  // Wider than the canvas: at the left edge.
  EXPECT_DOUBLE_EQ(trendTooltipRect(QPointF(100, 100), QSizeF(500, 30), 400).left(), 0);
}

// ---- sparkline and bars

TEST(ChartsSparkline, NeedsTwoValuesAndDrawsAtLeastTwoPoints) {
  // One value, or a zero width, gives no points at all.
  EXPECT_TRUE(sparklinePoints({5}, 100, 26, 1).empty());
  EXPECT_TRUE(sparklinePoints({1, 2}, 0, 26, 1).empty());
  const std::vector<QPointF> two = sparklinePoints({1, 2}, 100, 26, 0);
  ASSERT_EQ(two.size(), 2u);
  // The sparkline scale runs from 0 at y 25 to the largest value at y 2. So 1 of 2 lands at 2 +
  // 23/2 = 13.5, and the two points span the full 100 px width.
  EXPECT_EQ(two[0], QPointF(0, 13.5));
  EXPECT_EQ(two[1], QPointF(100, 2));
  // Progress 0.34 of three values still draws two points, and 0.67 draws all three.
  EXPECT_EQ(sparklinePoints({1, 2, 3}, 100, 26, 0.34).size(), 2u);
  EXPECT_EQ(sparklinePoints({1, 2, 3}, 100, 26, 0.67).size(), 3u);
  // With only zeros the points rest on the bottom, y 25.
  EXPECT_DOUBLE_EQ(sparklinePoints({0, 0}, 100, 26, 1)[1].y(), 25);
}

TEST(ChartsBars, FractionOfTheLargestValue) {
  // A largest value of 0 gives empty bars.
  EXPECT_EQ(barFraction(0, 0), 0);
  EXPECT_EQ(barFraction(5, 0), 0);
  // A positive value below 2% of the largest is raised to a 0.02 sliver.
  EXPECT_DOUBLE_EQ(barFraction(0.001, 100), 0.02);
  EXPECT_DOUBLE_EQ(barFraction(50, 100), 0.5);
  EXPECT_DOUBLE_EQ(barFraction(100, 100), 1);
}

// ---- money texts

TEST(ChartsMoney, WholeAndCompactTaka) {
  // Whole taka rounds halves away from zero and groups thousands with commas. The minus follows
  // the sign, and -0.4 rounds to a plain 0.
  const std::vector<std::pair<double, const char *>> whole{
      {0, "৳0"},          {950, "৳950"},        {1234, "৳1,234"},
      {1234.5, "৳1,235"}, {-1234.5, "৳-1,235"}, {1234567.89, "৳1,234,568"},
      {-0.4, "৳0"},       {999999, "৳999,999"}};
  for (const auto &[value, text] : whole)
    EXPECT_EQ(wholeTakaText(value), QString::fromUtf8(text)) << value;

  // Below 1,000 the whole text is used even when it rounds up to "1,000". Thousands and millions
  // take one decimal, with ".0" dropped. 999960 rounds to 1000.0K and stays "1000K" rather than
  // becoming "1M". Negatives keep the whole text.
  const std::vector<std::pair<double, const char *>> compact{
      {950, "৳950"},      {999.5, "৳1,000"}, {1000, "৳1K"},       {1240, "৳1.2K"},
      {15000, "৳15K"},    {100040, "৳100K"}, {100500, "৳100.5K"}, {999940, "৳999.9K"},
      {999960, "৳1000K"}, {1000000, "৳1M"},  {2500000, "৳2.5M"},  {3000000, "৳3M"},
      {10000000, "৳10M"}, {-5000, "৳-5,000"}};
  for (const auto &[value, text] : compact)
    EXPECT_EQ(compactTakaText(value), QString::fromUtf8(text)) << value;
  // NaN still yields some text rather than an empty string.
  EXPECT_FALSE(compactTakaText(std::nan("")).isEmpty());
}

// ---- widgets

void moveMouse(QWidget *target, QPointF at) {
  // sendEvent delivers synchronously, so the widget has handled the move before the caller's next
  // check.
  QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(target, &move);
}

void leave(QWidget *target) {
  QEvent event(QEvent::Leave);
  QApplication::sendEvent(target, &event);
}

// Each test gets a fresh 720 × 600 window. Widgets placed in it are deleted together with it at
// teardown.
class ChartWidgetTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Reduced motion makes charts start complete, so the tests can check final values at once
    // without waiting on animations.
    setReducedMotionOverride(true);
    window = std::make_unique<QWidget>();
    window->resize(720, 600);
  }
  void TearDown() override {
    // The window is destroyed before the motion override is cleared, so no chart outlives the
    // setting it was built under.
    window.reset();
    setReducedMotionOverride(std::nullopt);
  }

  template <typename W> W *place(W *w, int width = 600) {
    w->setParent(window.get());
    // Widgets that derive height from width get exactly that height. Others take their size hint's
    // height.
    w->resize(width, w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height());
    window->show();
    w->show();
    return w;
  }

  std::unique_ptr<QWidget> window;
};

// Segments are named S0, S1 and so on. Only the first carries a detail string containing markup,
// which its legend tooltip must show escaped. The caller takes the unparented widget, and the
// value formatter prints "×" and the value.
DonutChart *donut(std::vector<double> values) {
  std::vector<DonutSegment> segments;
  for (std::size_t i = 0; i < values.size(); ++i)
    segments.push_back(
        {QStringLiteral("S%1").arg(i), values[i], QColor(Qt::red),
         i == 0 ? std::optional<QString>(QStringLiteral("<b>৳10</b>")) : std::nullopt});
  return new DonutChart(std::move(segments), QStringLiteral("Total"), QStringLiteral("Orders"),
                        [](const DonutSegment &s) { return QStringLiteral("×%1").arg(s.value); });
}

TEST_F(ChartWidgetTest, EmptyChartsRenderWithoutCallbacks) {
  // Empty data and empty callbacks must not crash painting, including a grab before the widget was
  // ever shown.
  std::vector<QWidget *> charts{
      new DonutChart({}, {}, {}, {}), new TrendChart({}, {}, {}), new Sparkline({}),
      new BarList({}),
      new TrendChart({{QStringLiteral("a"), 1, {}}, {QStringLiteral("b"), 2, {}}}, {}, {})};
  for (QWidget *chart : charts) {
    chart->grab(); // never shown
    place(chart);
    chart->grab();
  }
  // Index 3 is the BarList.
  EXPECT_EQ(charts[3]->height(), 0); // a bar list without items takes no room
  EXPECT_FALSE(window->grab().isNull());
  // A 10 px trend chart is narrower than its gutter, yet drawing it with a highlight still has to
  // succeed.
  auto *tiny = place(new TrendChart({{QStringLiteral("a"), 1, {}}, {QStringLiteral("b"), 2, {}}},
                                    wholeTakaText, compactTakaText),
                     10);
  tiny->setHighlighted(1);
  EXPECT_FALSE(tiny->grab().isNull());
  EXPECT_EQ(place(new Sparkline({7}))->height(), 26);
}

TEST_F(ChartWidgetTest, DonutLegendStandsBesideOrUnderTheChart) {
  DonutChart *chart = place(donut({1, 2, 3}), 348);
  EXPECT_TRUE(chart->sideBySide());
  auto *row = chart->findChild<QWidget *>(QStringLiteral("donut-legend-0"));
  ASSERT_NE(row, nullptr);
  // Side by side, legend rows start 18 px right of the 148 px ring, and the chart is only as tall
  // as the ring.
  EXPECT_EQ(row->x(), 148 + 18);
  EXPECT_EQ(chart->heightForWidth(348), 148);

  // One pixel below the threshold the legend moves under the ring. It is 14 px down and takes the
  // full width.
  chart->resize(347, chart->heightForWidth(347));
  EXPECT_FALSE(chart->sideBySide());
  EXPECT_EQ(row->x(), 0);
  EXPECT_EQ(row->width(), 347);
  EXPECT_EQ(row->y(), 148 + 14);
  EXPECT_GT(chart->heightForWidth(347), 148 + 14);
}

TEST_F(ChartWidgetTest, DonutHighlightFollowsLegendAndRing) {
  DonutChart *chart = place(donut({1, 1, 2}), 600);
  EXPECT_EQ(chart->progress(), 1.0); // drawn complete under reduced motion
  auto *row0 = chart->findChild<QWidget *>(QStringLiteral("donut-legend-0"));
  auto *row2 = chart->findChild<QWidget *>(QStringLiteral("donut-legend-2"));
  ASSERT_TRUE(row0 && row2);
  // The row with markup in its detail is wrapped in <qt> with that markup escaped, so it reads as
  // text. The row without a detail is plain text.
  EXPECT_EQ(row0->toolTip(), QStringLiteral("<qt>S0 · ×1 · &lt;b&gt;৳10&lt;/b&gt;</qt>"));
  EXPECT_EQ(row2->toolTip(), QStringLiteral("S2 · ×2"));

  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), row2->mapToGlobal(QPointF(5, 5)));
  QApplication::sendEvent(row2, &enter);
  EXPECT_EQ(chart->highlighted(), 2);
  EXPECT_EQ(chart->shownValue(), QStringLiteral("×2"));
  EXPECT_EQ(chart->shownCaption(), QStringLiteral("S2"));
  EXPECT_FALSE(chart->grab().isNull());
  leave(row2);
  EXPECT_EQ(chart->highlighted(), std::nullopt);
  EXPECT_EQ(chart->shownValue(), QStringLiteral("Total"));

  auto *ring = chart->findChild<QWidget *>(QStringLiteral("donut-ring"));
  ASSERT_NE(ring, nullptr);
  // Values {1, 1, 2} sum to 4. Segment 0 covers 0 to π/2 from 12 o'clock, segment 1 covers π/2 to
  // π, and segment 2 covers π to 2π.
  moveMouse(ring, onRing(kPi / 4)); // first quarter: segment 0
  EXPECT_EQ(chart->highlighted(), 0);
  moveMouse(ring, onRing(3 * kPi / 2)); // last half: segment 2
  EXPECT_EQ(chart->highlighted(), 2);
  moveMouse(ring, QPointF(74, 74)); // the hole
  EXPECT_EQ(chart->highlighted(), std::nullopt);

  // A shorter list clears a highlight beyond its end at once.
  chart->setHighlighted(2);
  // The new single segment leaves index 2 past the end, so the highlight is cleared at once and
  // the extra legend rows are gone.
  chart->setSegments({{QStringLiteral("A"), 1, QColor(Qt::blue)}});
  EXPECT_EQ(chart->highlighted(), std::nullopt);
  EXPECT_EQ(chart->findChild<QWidget *>(QStringLiteral("donut-legend-1")), nullptr);
}

TEST_F(ChartWidgetTest, DonutAnimatesInOnceWhenMotionIsAllowed) {
  setReducedMotionOverride(false);
  DonutChart *chart = place(donut({1, 2}), 600);
  // With motion allowed, the ring starts partly drawn and grows until progress reaches exactly 1.
  EXPECT_LT(chart->progress(), 1.0);
  ASSERT_TRUE(waitUntil([&] { return chart->progress() == 1.0; }));
  // New segments and a hide and show do not restart the drawing: the chart animates in once.
  chart->setSegments({{QStringLiteral("A"), 3, QColor(Qt::blue)}});
  chart->hide();
  chart->show();
  EXPECT_EQ(chart->progress(), 1.0);
}

TEST_F(ChartWidgetTest, TrendSizesFollowLargeTextOnly) {
  // The text scale is read from the window's property. Later changes are picked up too: 190 × 1.15
  // = 218.5 rounds to 219, and 0.85 goes back to 190.
  window->setProperty(kTextScaleProperty, 1.15);
  auto *chart = place(new TrendChart({}, wholeTakaText, compactTakaText, 190));
  EXPECT_NEAR(chart->gutter(), 52.9, 1e-9);
  EXPECT_EQ(chart->chartHeight(), 219); // 218.5 on whole pixels
  window->setProperty(kTextScaleProperty, 0.85);
  EXPECT_DOUBLE_EQ(chart->gutter(), 46);
  EXPECT_EQ(chart->chartHeight(), 190);
}

TEST_F(ChartWidgetTest, TrendPointerPicksTheNearestPointAndKeepsAStaleIndex) {
  std::vector<TrendPoint> points;
  for (int i = 0; i < 5; ++i) points.push_back({QString::number(i), 10.0 * i, QStringLiteral("x")});
  // Width 458 gives a 400 px plot, so five points sit 100 px apart. x = 306 is 2.6 steps and picks
  // 3, and 1000 clamps to 4.
  auto *chart = place(new TrendChart(points, wholeTakaText, compactTakaText), 458);
  // Plot 400 wide from x = 46: a point every 100 px.
  moveMouse(chart, QPointF(46 + 260, 50));
  EXPECT_EQ(chart->highlighted(), 3);
  moveMouse(chart, QPointF(1000, 50));
  EXPECT_EQ(chart->highlighted(), 4);
  EXPECT_FALSE(chart->grab().isNull()); // tooltip at the right edge

  // A shorter list keeps the index; it draws no tooltip until the pointer moves again.
  chart->setPoints({points[0], points[1]});
  EXPECT_EQ(chart->highlighted(), 4);
  EXPECT_FALSE(chart->grab().isNull());
  // Left of the gutter the pointer clamps to the first point.
  moveMouse(chart, QPointF(40, 50));
  EXPECT_EQ(chart->highlighted(), 0);
  leave(chart);
  EXPECT_EQ(chart->highlighted(), std::nullopt);

  // One point: hovering does nothing.
  chart->setPoints({points[2]});
  // With one point, hovering sets no index.
  moveMouse(chart, QPointF(246, 50));
  EXPECT_EQ(chart->highlighted(), std::nullopt);
}

TEST_F(ChartWidgetTest, BarsScaleToTheLargestAndMoveWhenChanged) {
  // The largest value is 100. The 0.01 bar and the zero bar both show the 0.02 sliver while some
  // value is positive.
  auto *bars =
      place(new BarList({{QStringLiteral("A"), 100, QStringLiteral("৳100"), QStringLiteral("×1")},
                         {QStringLiteral("B"), 0.01, QStringLiteral("৳0"), QStringLiteral("×1")},
                         {QStringLiteral("C"), 0, QStringLiteral("৳0"), QStringLiteral("×0")}}));
  EXPECT_DOUBLE_EQ(bars->shownFraction(0), 1);
  EXPECT_DOUBLE_EQ(bars->shownFraction(1), 0.02);
  EXPECT_DOUBLE_EQ(bars->shownFraction(2), 0.02);
  auto *row = bars->findChild<QWidget *>(QStringLiteral("bar-item-0"));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->toolTip(), QStringLiteral("A · ৳100 · ×1"));

  bars->setItems({{QStringLiteral("A"), 0, {}, {}}, {QStringLiteral("B"), 0, {}, {}}});
  EXPECT_DOUBLE_EQ(bars->shownFraction(0), 0); // all zero: empty tracks
  EXPECT_EQ(bars->findChild<QWidget *>(QStringLiteral("bar-item-2")), nullptr);

  // With motion allowed, the target fraction changes at once while the shown fraction lags. The
  // wait needs it to reach exactly 0.5.
  setReducedMotionOverride(false);
  bars->setItems({{QStringLiteral("A"), 10, {}, {}}, {QStringLiteral("B"), 5, {}, {}}});
  EXPECT_DOUBLE_EQ(bars->targetFraction(1), 0.5);
  EXPECT_LT(bars->shownFraction(1), 0.5);
  ASSERT_TRUE(waitUntil([&] { return bars->shownFraction(1) == 0.5; }));
}

} // namespace
} // namespace kordal
