// A 100 000-row, 7-column list in the admin data table, as a list screen shares its rows with
// it: the heap the rows and the table hold per row once the search texts are built and a column
// is sorted (glibc's in-use bytes), and the longest GUI gap from the rows' arrival through the
// first search keystroke (typed at once, before any idle turn) until its matches show; then the
// keystrokes of a search typed letter by letter. Prints each figure beside its goal.
//   data_table_rows_bench [--rows N]

#include "gallery_state.h"
#include "platform/motion_policy.h"
#include "ui/ui_data_table.h"

#include "bench_run.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using kordal::AdminColumn;
using kordal::Json;

std::size_t heapInUse() {
  malloc_trim(0);
  return mallinfo2().uordblks;
}

Json customers(int count) {
  Json rows = Json::array();
  for (int i = 1; i <= count; ++i)
    rows.push_back({{"id", i},
                    {"name", "Customer " + std::to_string(i * 7919 % count)},
                    {"phone", "+8801" + std::to_string(700000000 + i)},
                    {"email", "guest" + std::to_string(i) + "@example.com"},
                    {"totalOrders", i % 40},
                    {"totalSpent", (i * 37 % 50000) + 0.5},
                    {"createdAt", "2026-0" + std::to_string(i % 9 + 1) + "-1" +
                                      std::to_string(i % 10) + "T10:15:00Z"}});
  return rows;
}

QList<AdminColumn> columns() {
  auto column = [](const char *key, bool numeric = false) {
    const std::string k = key;
    return AdminColumn{.key = QString::fromLatin1(key),
                       .label = QString::fromLatin1(key),
                       .value = [k](const Json &r) { return kordal::jsonAt(r, k); },
                       .sortable = true,
                       .numeric = numeric};
  };
  return {column("id", true),
          column("name"),
          column("phone"),
          column("email"),
          column("totalOrders", true),
          column("totalSpent", true),
          column("createdAt")};
}

// Runs the event loop until done() holds; the longest single turn in ms.
template <typename Done> double longestTurnUntil(Done done) {
  double longest = 0;
  QElapsedTimer limit;
  limit.start();
  while (!done() && limit.elapsed() < 60000) {
    QElapsedTimer turn;
    turn.start();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    longest = std::max(longest, turn.nsecsElapsed() / 1e6);
  }
  return longest;
}

} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int count = 100000;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--rows") count = std::max(1, std::atoi(argv[i + 1]));
  kordal::GalleryState gallery;
  // The desktop's motion setting is read once per run (the app does at its first animation);
  // the first placeholders would otherwise read it inside the measured turns.
  (void)kordal::reducedMotion();
  QWidget window;
  window.resize(1360, 860);
  auto *layout = new QVBoxLayout(&window);
  window.show();
  QCoreApplication::processEvents();

  const std::size_t before = heapInUse();
  auto rows = std::make_shared<const Json>(customers(count));
  const std::size_t withRows = heapInUse();

  // The rows arrive and the first key follows before any idle turn.
  QElapsedTimer arrival;
  arrival.start();
  kordal::AdminDataTableFields fields;
  fields.columns = columns();
  fields.sharedRows = rows;
  fields.valuesOffGuiThread = true;
  fields.rowId = [](const Json &r) { return kordal::jsonText(kordal::jsonAt(r, "id")); };
  auto *table = new kordal::AdminDataTable(gallery.state(), fields);
  layout->addWidget(table);
  table->repaint();
  const double firstFrame = arrival.nsecsElapsed() / 1e6;
  QElapsedTimer key;
  key.start();
  QTest::keyClick(table->searchField(), 'c');
  table->repaint();
  const double firstKey = key.nsecsElapsed() / 1e6;
  // "c" is in every name: the first page fills once the search has every row.
  const auto allFound = [table, count] {
    return table->model()->rowCount() == std::min(count, table->logic().pageSize()) &&
           table->logic().searched().size() == std::size_t(count);
  };
  const double firstKeyGap = longestTurnUntil([&] {
    return table->model()->rowCount() > 0 && table->tableView() && table->tableView()->isVisible();
  });
  const double firstKeyShown = key.nsecsElapsed() / 1e6;
  if (!allFound()) std::printf("the first search did not find every row\n");
  const std::size_t searched = heapInUse();

  std::vector<double> keys;
  const QString typed = QStringLiteral("ustomer 12");
  for (int round = 0; round < 2; ++round) {
    for (const QChar c : typed) {
      QElapsedTimer timer;
      timer.start();
      QTest::keyClick(table->searchField(), c.toLatin1());
      table->repaint();
      keys.push_back(timer.nsecsElapsed() / 1e6);
    }
    for (int i = 0; i < typed.size(); ++i) {
      QElapsedTimer timer;
      timer.start();
      QTest::keyClick(table->searchField(), Qt::Key_Backspace);
      table->repaint();
      keys.push_back(timer.nsecsElapsed() / 1e6);
    }
  }
  QElapsedTimer sortTimer;
  sortTimer.start();
  table->tapHeader(QStringLiteral("name"));
  table->repaint();
  const double sortMs = sortTimer.nsecsElapsed() / 1e6;
  const std::size_t sorted = heapInUse();

  auto kbPerRow = [&](std::size_t at, std::size_t from) {
    return (double(at) - double(from)) / count / 1024.0;
  };
  std::printf("%d rows, 7 columns\n", count);
  std::printf("rows alone: %.2f KB per row\n", kbPerRow(withRows, before));
  std::printf("held with the table, search texts built: %.2f KB per row (table %.2f KB)\n",
              kbPerRow(searched, before), kbPerRow(searched, withRows));
  std::printf("held after a sort by name: %.2f KB per row (table %.2f KB) (goal: <= 2 KB)\n",
              kbPerRow(sorted, before), kbPerRow(sorted, withRows));
  std::printf("first frame with the rows: %.1f ms\n", firstFrame);
  std::printf("first keystroke before any idle turn: %.1f ms, then the longest turn %.1f ms "
              "until its matches show at %.1f ms: worst GUI gap %.1f ms (goal: no GUI gap above "
              "50 ms)\n",
              firstKey, firstKeyGap, firstKeyShown, std::max(firstKey, firstKeyGap));
  std::printf("keystrokes: median %.1f ms, worst %.1f ms over %zu keys (goal: <= 50 ms)\n",
              percentileOf(keys, 0.5), *std::max_element(keys.begin(), keys.end()), keys.size());
  std::printf("sort tap by name: %.1f ms\n", sortMs);
  return 0;
}
