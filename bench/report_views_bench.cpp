// The stock ledger with 12 000 movements: the builder alone, the page's first frame with the
// data (build, figures, tables of at most 300 rows, paint) and one keystroke in the row filter
// (filter over the rows' search texts, made once per data, tables rebuilt, paint). Prints the
// median and p95; the aim is under 50 ms each. Then the keystrokes over 100 000 movements,
// beside the goal of no GUI gap above 50 ms.
#include "features/reports/report_screen.h"
#include "features/reports/reports.h"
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

// Each row's fields cycle on the loop index, so the data is fixed for a given count. The day of
// month is `i % 28 + 1`, zero-padded to two digits: i = 8 gives "09", i = 9 gives "10", and i = 27
// gives "28". After that the days start again at "01".
kordal::Json ledgerWithMovements(int count) {
  using kordal::Json;
  // Rows pick their type by `i % 8`, so with 12 000 or 100 000 rows each type gets exactly count /
  // 8 rows. That matches the `movements` figure each `byType` entry claims below.
  static const char *const kTypes[] = {"purchase",     "recipe_consume", "wastage",
                                       "transfer_out", "transfer_in",    "recipe_credit",
                                       "adjustment",   "stock_take"};
  Json rows = Json::array();
  for (int i = 0; i < count; ++i) {
    Json row{{"createdAt", "2026-03-" + std::string(i % 28 < 9 ? "0" : "") +
                               std::to_string(i % 28 + 1) + "T10:15:00+06:00"},
             {"item", "Ingredient " + std::to_string(i % 400)},
             {"branchName", i % 3 ? "Dhanmondi" : "Shared store"},
             {"type", kTypes[i % 8]},
             {"quantity", (i % 2 ? -1 : 1) * (0.5 + i % 17)},
             {"unit", i % 4 ? "kg" : "litre"},
             {"balanceAfter", 100.25 + i % 50},
             {"unitCost", 90 + i % 60},
             {"value", 45.5 * (1 + i % 17)},
             {"note", i % 5 ? "" : "Checked at close"},
             {"userName", i % 2 ? "Karim Hossain" : "Nusrat Jahan"}};
    // Only every third row carries a purchase-order reference, with ids 40 to 129. These are the
    // same rows whose `i % 3` is zero and whose branch is therefore "Shared store".
    if (i % 3 == 0) {
      row["referenceType"] = "purchase_order";
      row["referenceId"] = 40 + i % 90;
    }
    rows.push_back(std::move(row));
  }
  // One summary entry per type. Only `movements` depends on the count (12 000 gives 1500); the
  // quantities and values are the same constants for every type.
  Json byType = Json::array();
  for (const char *type : kTypes)
    byType.push_back(Json{{"type", type},
                          {"movements", count / 8},
                          {"quantityIn", 120.5},
                          {"quantityOut", 98.25},
                          {"valueIn", 9000},
                          {"valueOut", 7300}});
  // The totals are fixed except the movement count, and `truncated` is false, so the page gets the
  // full set of rows as given.
  return Json{{"totals", {{"movements", count}, {"valueIn", 512000}, {"valueOut", 498000}}},
              {"truncated", false},
              {"rows", rows},
              {"byType", byType}};
}

} // namespace

int main(int argc, char **argv) {
  // Set before the application object is made, since the platform plugin is chosen when
  // `QApplication` is constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  using namespace kordal;
  GalleryState gallery;
  const Json data = ledgerWithMovements(12000);
  // The report "stock-ledger" must be registered, because the found pointer is dereferenced
  // straight away.
  const ReportDefinition &ledger = *findReport(QStringLiteral("stock-ledger"));

  std::vector<double> builds;
  // Collects the first sheet's row count from every result of the build, plain-filter and
  // indexed-filter loops, 45 results in all. It is printed beside the build figures. `.at(0)`
  // throws if a result has no sheet.
  std::size_t cells = 0;
  for (int round = 0; round < 15; ++round) {
    QElapsedTimer timer;
    timer.start();
    const ReportContent content = buildReportContent(gallery.state(), ledger.id, data);
    builds.push_back(timer.nsecsElapsed() / 1e6);
    cells += content.sheets.at(0).rows.size();
  }

  // One build is reused as the input to both filter loops, so their samples hold the filtering
  // alone and no building.
  const ReportContent built = buildReportContent(gallery.state(), ledger.id, data);
  std::vector<double> filters;
  for (int round = 0; round < 15; ++round) {
    QElapsedTimer timer;
    timer.start();
    // The form without an index, timed here so it can be compared with the indexed form in the
    // next loop.
    const ReportContent kept = filterReportContent(built, QStringLiteral("ingredient 12"));
    filters.push_back(timer.nsecsElapsed() / 1e6);
    cells += kept.sheets.at(0).rows.size();
  }

  std::vector<double> indexes;
  std::vector<double> indexedFilters;
  for (int round = 0; round < 15; ++round) {
    QElapsedTimer timer;
    timer.start();
    // The index is timed on its own. The timer is then restarted, so `indexedFilters` holds only
    // the filter step that uses this index.
    const ReportSearchIndex index = reportSearchIndex(built);
    indexes.push_back(timer.nsecsElapsed() / 1e6);
    timer.restart();
    const ReportContent kept = filterReportContent(built, QStringLiteral("ingredient 12"), index);
    indexedFilters.push_back(timer.nsecsElapsed() / 1e6);
    cells += kept.sheets.at(0).rows.size();
  }

  std::vector<double> firstFrames;
  // A fresh screen each round, so every sample is a first `showReportData` on a new page. The
  // timer starts after construction and resize, which are left out of the figure.
  for (int round = 0; round < 7; ++round) {
    ReportScreen screen(gallery.state(), ledger);
    screen.resize(1360, 860);
    QElapsedTimer timer;
    timer.start();
    screen.showReportData(data);
    screen.show();
    // `repaint` paints synchronously, so the sample includes painting instead of leaving it to a
    // later turn of the event loop.
    screen.repaint();
    firstFrames.push_back(timer.nsecsElapsed() / 1e6);
  }

  ReportScreen screen(gallery.state(), ledger);
  screen.resize(1360, 860);
  screen.showReportData(data);
  screen.show();
  screen.repaint();
  auto *filter = screen.findChild<QLineEdit *>(QStringLiteral("report-filter"));
  // The moment a user takes to reach the filter: the page's idle turns, then the first key.
  QElapsedTimer idle;
  idle.start();
  while (idle.elapsed() < 800) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  QElapsedTimer firstTimer;
  firstTimer.start();
  // The first key is timed on its own, after the idle wait.
  QTest::keyClick(filter, 'i');
  screen.repaint();
  const double firstKey = firstTimer.nsecsElapsed() / 1e6;
  // This untimed backspace empties the field again, so every round below starts from an empty
  // filter.
  QTest::keyClick(filter, Qt::Key_Backspace);
  std::vector<double> keys;
  for (int round = 0; round < 3; ++round) {
    // Each of the 13 characters is typed and timed with its repaint, then the next loop deletes
    // them with 13 backspaces. Three rounds give 78 samples in `keys`.
    for (const char *k = "ingredient 12"; *k; ++k) {
      QElapsedTimer timer;
      timer.start();
      QTest::keyClick(filter, *k);
      screen.repaint();
      keys.push_back(timer.nsecsElapsed() / 1e6);
    }
    for (int i = 0; i < 13; ++i) {
      QElapsedTimer timer;
      timer.start();
      QTest::keyClick(filter, Qt::Key_Backspace);
      screen.repaint();
      keys.push_back(timer.nsecsElapsed() / 1e6);
    }
  }
  // 100 000 movements: the keystrokes once the index was built in idle turns.
  const Json large = ledgerWithMovements(100000);
  ReportScreen big(gallery.state(), ledger);
  big.resize(1360, 860);
  big.showReportData(large);
  big.show();
  big.repaint();
  auto *bigFilter = big.findChild<QLineEdit *>(QStringLiteral("report-filter"));
  // The same idle timer is reused with a 6 s wait instead of 800 ms, giving the larger data more
  // idle turns before any key.
  idle.restart();
  while (idle.elapsed() < 6000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  std::vector<double> bigKeys;
  // Two rounds of 13 keys and 13 backspaces give 52 samples. `bigKeys` is therefore never empty
  // when `max_element` is dereferenced below.
  for (int round = 0; round < 2; ++round) {
    for (const char *k = "ingredient 12"; *k; ++k) {
      QElapsedTimer timer;
      timer.start();
      QTest::keyClick(bigFilter, *k);
      big.repaint();
      bigKeys.push_back(timer.nsecsElapsed() / 1e6);
    }
    for (int i = 0; i < 13; ++i) {
      QElapsedTimer timer;
      timer.start();
      QTest::keyClick(bigFilter, Qt::Key_Backspace);
      big.repaint();
      bigKeys.push_back(timer.nsecsElapsed() / 1e6);
    }
  }

  // The row count printed here is the total from all three timing loops, not from the builds only.
  std::printf("build, 12000 movements: median %.1f ms, p95 %.1f ms over %zu runs (%zu rows)\n",
              percentileOf(builds, 0.5), percentileOf(builds, 0.95), builds.size(), cells);
  std::printf("row filter alone, 12000 movements: median %.1f ms, p95 %.1f ms over %zu runs\n",
              percentileOf(filters, 0.5), percentileOf(filters, 0.95), filters.size());
  std::printf("search index, 12000 movements (once per data): median %.1f ms, p95 %.1f ms\n",
              percentileOf(indexes, 0.5), percentileOf(indexes, 0.95));
  std::printf("row filter on the index: median %.1f ms, p95 %.1f ms over %zu runs\n",
              percentileOf(indexedFilters, 0.5), percentileOf(indexedFilters, 0.95),
              indexedFilters.size());
  std::printf("first frame, 12000 movements: median %.1f ms, p95 %.1f ms over %zu runs\n",
              percentileOf(firstFrames, 0.5), percentileOf(firstFrames, 0.95), firstFrames.size());
  std::printf("first filter keystroke after 800 ms of idle turns: %.1f ms\n", firstKey);
  std::printf("filter keystroke: median %.1f ms, p95 %.1f ms over %zu keys\n",
              percentileOf(keys, 0.5), percentileOf(keys, 0.95), keys.size());
  std::printf("filter keystroke, 100000 movements: median %.1f ms, p95 %.1f ms, worst %.1f ms "
              "over %zu keys (goal: no GUI gap above 50 ms)\n",
              percentileOf(bigKeys, 0.5), percentileOf(bigKeys, 0.95),
              *std::max_element(bigKeys.begin(), bigKeys.end()), bigKeys.size());
  return 0;
}
