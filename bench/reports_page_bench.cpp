// The sales report page offscreen with 12 000 top items: the first frame with the data (build,
// figures, tables of at most 300 rows, paint) and one keystroke in the row filter (build,
// filter, tables rebuilt, paint). Prints the median and p95; the aim is under 50 ms each.
#include "features/reports/report_screen.h"
#include "gallery_state.h"

#include "bench_run.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Revenue falls with the index: i = 0 gives 120.5 × 12 000 = 1 446 000, and the last item gives
// 120.5. Quantities cycle from 1 to 40.
kordal::Json salesWithTopItems(int count) {
  using kordal::Json;
  Json items = Json::array();
  for (int i = 0; i < count; ++i)
    items.push_back(Json{{"name", "Dish " + std::to_string(i)},
                         {"quantity", 1 + i % 40},
                         {"revenue", 120.5 * (count - i)}});
  // Thirty daily entries, zero-padded to two-digit days. Their counts and totals rise by one per
  // day.
  Json days = Json::array();
  for (int d = 1; d <= 30; ++d)
    days.push_back(Json{{"date", "2025-06-" + std::string(d < 10 ? "0" : "") + std::to_string(d)},
                        {"count", 40 + d},
                        {"total", 52000.0 + d}});
  return Json{{"totals",
               {{"orders", 1200},
                {"sales", 6200000},
                {"collected", 6100000},
                {"due", 100000},
                {"dueOrders", 12}}},
              {"byDay", days},
              {"topItems", items}};
}

} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  using namespace kordal;
  GalleryState gallery;
  const Json data = salesWithTopItems(12000);

  std::vector<double> firstFrames;
  for (int round = 0; round < 7; ++round) {
    // A new screen each round, so each of the 7 samples is a first frame. Construction and resize
    // happen before the timer starts.
    ReportScreen screen(gallery.state(), *findReport(QStringLiteral("sales")));
    screen.resize(1280, 860);
    QElapsedTimer timer;
    timer.start();
    screen.showReportData(data);
    screen.show();
    // A synchronous paint, so the sample ends only after the frame is drawn.
    screen.repaint();
    firstFrames.push_back(timer.nsecsElapsed() / 1e6);
  }

  ReportScreen screen(gallery.state(), *findReport(QStringLiteral("sales")));
  screen.resize(1280, 860);
  screen.showReportData(data);
  screen.show();
  screen.repaint();
  auto *filter = screen.findChild<QLineEdit *>(QStringLiteral("report-filter"));
  std::vector<double> keys;
  for (int round = 0; round < 3; ++round) {
    // "dish 11" has 7 characters and the next loop sends 7 backspaces, so every round ends with an
    // empty filter. Three rounds give 42 samples.
    for (const char *k = "dish 11"; *k; ++k) {
      QElapsedTimer timer;
      timer.start();
      QTest::keyClick(filter, *k);
      screen.repaint();
      keys.push_back(timer.nsecsElapsed() / 1e6);
    }
    for (int i = 0; i < 7; ++i) {
      QElapsedTimer timer;
      timer.start();
      QTest::keyClick(filter, Qt::Key_Backspace);
      screen.repaint();
      keys.push_back(timer.nsecsElapsed() / 1e6);
    }
  }
  std::printf("first frame, 12000 top items: median %.1f ms, p95 %.1f ms over %zu runs\n",
              percentileOf(firstFrames, 0.5), percentileOf(firstFrames, 0.95), firstFrames.size());
  std::printf("filter keystroke: median %.1f ms, p95 %.1f ms over %zu keys\n",
              percentileOf(keys, 0.5), percentileOf(keys, 0.95), keys.size());
  return 0;
}
