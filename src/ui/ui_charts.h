#pragma once
// Four small painted charts and their palette: a donut with a legend (DonutChart), a line and
// area trend with axes and a hover tooltip (TrendChart), a tiny line without axes (Sparkline)
// and horizontal bars (BarList). They take prepared numbers and texts and load nothing.
//
// The donut, the trend and the sparkline grow in once when first shown, over motionDuration,
// so under reduced motion they are drawn complete at once; new data later redraws at once.

#include "app_state/app_state.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QVariantAnimation;

namespace kordal {

// Entrance durations, before motionDuration.
inline constexpr int kDonutEntranceMs = 460;
inline constexpr int kTrendEntranceMs = 520;
inline constexpr int kSparklineEntranceMs = 420;
inline constexpr int kLegendDimMs = 160;
inline constexpr int kBarMoveMs = 460;

// The chart colours of one brightness.
struct ChartPalette {
  std::array<QColor, 5> series; // ranked items (top items)
  QColor muted;                 // items beyond the series, states outside the ramp, empty track
  std::array<QColor, 3> ramp;   // steps of a progression, light to dark
  QColor negative;              // falls, cancelled
  QColor positive;              // rises
  QColor line;                  // trend line and sparklines
  QColor bar;                   // bars of BarList

  static const ChartPalette &light();
  static const ChartPalette &dark();
  static const ChartPalette &of(ThemeMode mode);
  // The palette of the theme in force.
  static const ChartPalette &of(const QWidget *context = nullptr);
};

// ---- donut

struct DonutSegment {
  QString label;
  double value = 0;
  QColor color;
  std::optional<QString> detail = {}; // added to the legend tooltip
};

namespace detail {
class DonutRing;
class LegendRow;

// A chart that grows in once, the first time it is shown.
class EnteringChart : public QWidget {
  Q_OBJECT
public:
  // Entrance progress, 0 … 1.
  double progress() const { return _progress; }

protected:
  EnteringChart(int entranceMs, QWidget *parent);
  // Starts the entrance at the first call; target is repainted at each step.
  void enterOnce(QWidget *target);

private:
  int _entranceMs;
  double _progress = 0;
  bool _entered = false;
  QVariantAnimation *_entrance = nullptr;
};

// A chart with one entry (a segment, a point) highlighted, or none.
class HighlightChart : public EnteringChart {
  Q_OBJECT
public:
  std::optional<int> highlighted() const { return _highlighted; }

Q_SIGNALS:
  void highlightChanged();

protected:
  using EnteringChart::EnteringChart;

  std::optional<int> _highlighted;
};

} // namespace detail

class DonutChart : public detail::HighlightChart {
  Q_OBJECT
public:
  using ValueText = std::function<QString(const DonutSegment &)>;

  DonutChart(std::vector<DonutSegment> segments, QString centerValue, QString centerCaption,
             ValueText valueText, QWidget *parent = nullptr);
  ~DonutChart() override;

  const std::vector<DonutSegment> &segments() const { return _segments; }
  // A new list redraws at once; a highlight beyond its end is cleared.
  void setSegments(std::vector<DonutSegment> segments);
  void setCenter(QString centerValue, QString centerCaption);

  // Setting the same index again changes nothing.
  void setHighlighted(std::optional<int> index);
  // The chart's side: scaledSize of 148.
  double chartSide() const;
  bool sideBySide() const;
  // The texts in the ring's centre now.
  QString shownValue() const;
  QString shownCaption() const;
  QString valueTextOf(int index) const;
  std::vector<double> values() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;

private:
  void rebuildLegend();
  void relayout();
  int legendHeight() const;

  std::vector<DonutSegment> _segments;
  QString _centerValue;
  QString _centerCaption;
  ValueText _valueText;
  detail::DonutRing *_ring;
  std::vector<detail::LegendRow *> _rows;
};

// ---- trend

struct TrendPoint {
  QString label; // under the x axis and in the tooltip
  double value = 0;
  QString detail; // after the label in the tooltip
};

class TrendChart : public detail::HighlightChart {
  Q_OBJECT
public:
  using NumberText = std::function<QString(double)>;

  TrendChart(std::vector<TrendPoint> points, NumberText valueText, NumberText axisText,
             double height = 190, QWidget *parent = nullptr);

  const std::vector<TrendPoint> &points() const { return _points; }
  // A new list redraws at once; the highlight is kept (an index beyond the end draws nothing).
  void setPoints(std::vector<TrendPoint> points);
  void setHighlighted(std::optional<int> index);
  // 46 × max(text scale, 1).
  double gutter() const;
  // scaledSize of the height.
  int chartHeight() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void showEvent(QShowEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void leaveEvent(QEvent *event) override;
  void changeEvent(QEvent *event) override;

private:
  void pointerAt(double x);
  std::vector<double> values() const;

  std::vector<TrendPoint> _points;
  NumberText _valueText;
  NumberText _axisText;
  double _height;
};

// ---- sparkline

class Sparkline : public detail::EnteringChart {
  Q_OBJECT
public:
  explicit Sparkline(std::vector<double> values, double height = 26, QWidget *parent = nullptr);

  const std::vector<double> &values() const { return _values; }
  void setValues(std::vector<double> values);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void showEvent(QShowEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

private:
  std::vector<double> _values;
  double _height;
};

// ---- bars

struct BarItem {
  QString label;
  double value = 0; // sets the bar length
  QString valueText;
  QString detail;
};

namespace detail {
class BarRow;
}

class BarList : public QWidget {
  Q_OBJECT
public:
  explicit BarList(std::vector<BarItem> items, QWidget *parent = nullptr);

  const std::vector<BarItem> &items() const { return _items; }
  // Bars whose length changes move to it while the list is on screen.
  void setItems(std::vector<BarItem> items);
  // The filled fraction the bar of item index is heading for, and the one drawn now.
  double targetFraction(int index) const;
  double shownFraction(int index) const;

private:
  std::vector<BarItem> _items;
  std::vector<detail::BarRow *> _rows;
};

} // namespace kordal
