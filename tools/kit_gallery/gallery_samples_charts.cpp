// Samples of the charts.

#include "gallery_samples.h"

#include "ui/ui_charts.h"
#include "ui/ui_charts_logic.h"

#include <QDate>
#include <QLocale>
#include <QVBoxLayout>

namespace kordal {

namespace {

// Rounds to a whole number in the English locale, so 12.0 gives "12" and the 0.2 slice in topItems
// gives "0".
QString counted(double value) { return QLocale(QLocale::English).toString(value, 'f', 0); }

// Five status segments. The centre text is a literal, not a sum: 12 + 5 + 41 + 2 + 1 = 61. A
// changed value therefore needs "61" changed too. With empty set, every value is 0 and the centre
// reads "0".
DonutChart *orderStatus(AppState &state, bool empty = false) {
  const ChartPalette &p = ChartPalette::of();
  // The ramp colours go to the three live statuses, the palette's negative colour to cancelled,
  // and its muted colour to the catch-all row.
  std::vector<DonutSegment> segments{
      {state.bilingual(QStringLiteral("In progress"), QStringLiteral("চলছে")), empty ? 0.0 : 12,
       p.ramp[0]},
      {state.bilingual(QStringLiteral("Ready"), QStringLiteral("প্রস্তুত")), empty ? 0.0 : 5,
       p.ramp[1]},
      {state.bilingual(QStringLiteral("Done"), QStringLiteral("সম্পন্ন")), empty ? 0.0 : 41,
       p.ramp[2]},
      {state.bilingual(QStringLiteral("Cancelled"), QStringLiteral("বাতিল")), empty ? 0.0 : 2,
       p.negative},
      {state.bilingual(QStringLiteral("Other"), QStringLiteral("অন্যান্য")), empty ? 0.0 : 1,
       p.muted}};
  // Each segment's label text is its count run through counted.
  return new DonutChart(std::move(segments), empty ? QStringLiteral("0") : QStringLiteral("61"),
                        state.bilingual(QStringLiteral("Orders"), QStringLiteral("অর্ডার")),
                        [](const DonutSegment &s) { return counted(s.value); });
}

// Six segments, each with a fourth text field for the money amount. The counts add to 84 + 51 + 37
// + 22 + 0.2 + 19 = 213.2, and the centre literal "213" matches that once rounded. The 0.2 slice
// is far smaller than the rest, and its formatted text comes out as "×0".
DonutChart *topItems(AppState &state) {
  const ChartPalette &p = ChartPalette::of();
  std::vector<DonutSegment> segments{
      {QStringLiteral("Chicken biryani"), 84, p.series[0], QStringLiteral("৳25,200")},
      {QStringLiteral("Beef tehari"), 51, p.series[1], QStringLiteral("৳14,280")},
      {QStringLiteral("Mango lassi with a very long name that is cut"), 37, p.series[2],
       QStringLiteral("৳4,440")},
      {QStringLiteral("Borhani"), 22, p.series[3], QStringLiteral("৳1,760")},
      {QStringLiteral("Firni"), 0.2, p.series[4], QStringLiteral("৳20")},
      {state.bilingual(QStringLiteral("Other"), QStringLiteral("অন্যান্য")), 19, p.muted,
       QStringLiteral("৳3,100")}};
  // The formatter puts "×" before the rounded count, so the 84 segment reads "×84".
  return new DonutChart(
      std::move(segments), QStringLiteral("213"),
      state.bilingual(QStringLiteral("sold across the top 6"), QStringLiteral("শীর্ষ ৬টিতে বিক্রি")),
      [](const DonutSegment &s) -> QString { return QStringLiteral("×") + counted(s.value); });
}

// Labels start at a fixed date and step one day at a time in US English "d MMM" form, so i = 0 and
// i = 1 give "2 Dec" and "3 Dec". Totals cycle through the fourteen-entry table with i % 14, so
// counts above 14 repeat it. Order counts are 20 + (i * 7) % 15: i = 2 gives 20 + 14 = 34, and i =
// 3 gives 20 + 6 = 26. With zero set, both the value and the order count are 0.
std::vector<TrendPoint> days(int count, bool zero = false) {
  std::vector<TrendPoint> points;
  const QDate first(2026, 12, 2);
  // The fourth entry is 0, so a full fourteen-point series has one empty day at index 3.
  const double totals[] = {18400, 22150, 19800, 0,     25600, 31200, 28750,
                           24100, 26900, 35400, 41250, 38600, 36100, 44820};
  for (int i = 0; i < count; ++i) {
    const int orders = zero ? 0 : 20 + (i * 7) % 15;
    points.push_back({QLocale(QLocale::English, QLocale::UnitedStates)
                          .toString(first.addDays(i), QStringLiteral("d MMM")),
                      zero ? 0.0 : totals[i % 14],
                      QString::number(orders) + QStringLiteral(" orders")});
  }
  return points;
}

// Wraps the points from days in a TrendChart, passing the two taka text helpers as formatters.
TrendChart *trend(int count, bool zero = false) {
  return new TrendChart(days(count, zero), wholeTakaText, compactTakaText, 190);
}

// A zero-margin vertical stack. The layout is parented to page, so every widget added ends up
// owned by page. Spacing defaults to 24 px.
QWidget *column(std::initializer_list<QWidget *> widgets, int spacing = 24) {
  auto *page = new QWidget;
  auto *layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  for (QWidget *w : widgets) layout->addWidget(w);
  return page;
}

// Four rows, each with a raw value, an amount text and a count text. The last row's value is 12,
// tiny next to 80450, and its label is not bilingual.
BarList *orderTypes(AppState &state) {
  return new BarList(
      {{state.bilingual(QStringLiteral("Takeaway"), QStringLiteral("টেকঅ্যাওয়ে")), 80450,
        QStringLiteral("৳80,450"), QStringLiteral("×312")},
       {state.bilingual(QStringLiteral("Dine-in"), QStringLiteral("ডাইন-ইন")), 52300,
        QStringLiteral("৳52,300"), QStringLiteral("×140")},
       {state.bilingual(QStringLiteral("Delivery"), QStringLiteral("ডেলিভারি")), 9800,
        QStringLiteral("৳9,800"), QStringLiteral("×31")},
       {QStringLiteral("room service"), 12, QStringLiteral("৳12"), QStringLiteral("×1")}});
}

// The lambda runs while this unit's statics are initialised, so every sample here is registered
// before main starts. The bool only exists to trigger that call.
const bool registered = [] {
  registerGallerySample({.name = QStringLiteral("charts-donut"),
                         .build =
                             [](AppState &s) {
                               return column({orderStatus(s), topItems(s)});
                             },
                         .windowWidth = 720});
  // The cast in afterShow is valid only because build returns the DonutChart itself rather than a
  // column. Index 1 is the "Beef tehari" segment.
  registerGallerySample(
      {.name = QStringLiteral("charts-donut-highlight"),
       .build = [](AppState &s) -> QWidget * { return topItems(s); },
       .windowWidth = 720,
       .afterShow = [](QWidget *w) { static_cast<DonutChart *>(w)->setHighlighted(1); }});
  registerGallerySample({.name = QStringLiteral("charts-donut-narrow"),
                         .build =
                             [](AppState &s) {
                               // The same chart twice in a 360 px window, once filled and once
                               // with all values 0.
                               return column({orderStatus(s), orderStatus(s, true)});
                             },
                         .windowWidth = 360});
  registerGallerySample({.name = QStringLiteral("charts-trend"),
                         .build =
                             [](AppState &) {
                               // Edge cases stacked together: a full fourteen days, two points, a
                               // single point, and five points that are all zero.
                               return column({trend(14), trend(2), trend(1), trend(5, true)});
                             },
                         .windowWidth = 720});
  registerGallerySample({.name = QStringLiteral("charts-trend-tooltip"),
                         .build =
                             [](AppState &) {
                               return column({trend(14), trend(14)});
                             },
                         .windowWidth = 720,
                         .afterShow =
                             [](QWidget *w) {
                               // findChildren finds both charts inside the column. The size check
                               // skips highlighting if the build ever yields a different number.
                               const auto charts = w->findChildren<TrendChart *>();
                               if (charts.size() == 2) {
                                 charts[0]->setHighlighted(13); // at the right edge, near the top
                                 // Index 3 is the day whose total is 0 in the totals table.
                                 charts[1]->setHighlighted(3);
                               }
                             }});
  registerGallerySample({.name = QStringLiteral("charts-trend-large-text"),
                         .build = [](AppState &) -> QWidget * { return trend(14); },
                         .windowWidth = 720,
                         .textScale = 1.15});
  registerGallerySample({.name = QStringLiteral("charts-bars-sparklines"),
                         .build =
                             [](AppState &s) {
                               // The lists include a row with value 0, rising sparkline data, a
                               // sparkline of two zeros and a one-value sparkline. Spacing is 18
                               // instead of the default.
                               return column(
                                   {orderTypes(s),
                                    new BarList({{QStringLiteral("Nothing yet"), 0,
                                                  QStringLiteral("৳0"), QStringLiteral("×0")}}),
                                    new Sparkline({3, 5, 4, 8, 6, 9, 12, 10, 14}),
                                    new Sparkline({0, 0}), new Sparkline({7})},
                                   18);
                             },
                         .windowWidth = 480});
  return true;
}();

} // namespace

} // namespace kordal
