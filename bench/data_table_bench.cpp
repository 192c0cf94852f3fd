// The admin data table over 10 000 records: search as you type, a sort and a page change,
// each as the table recomputes them (plain logic plus the page's model).

#include "ui/ui_data_table.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

using kordal::AdminColumn;
using kordal::DataTableLogic;
using kordal::Json;

constexpr int kRows = 10000;

// Customer names come from i*7919 % kRows, so their order differs from id order and sorting by
// customer has work to do. Status is paid on every third row and note is null on every fifth; for
// example, i 1 gives Customer 7919.
Json records() {
  Json rows = Json::array();
  for (int i = 1; i <= kRows; ++i)
    rows.push_back({{"id", i},
                    {"orderNumber", 100000 + i},
                    {"customer", "Customer " + std::to_string(i * 7919 % kRows)},
                    {"total", (i * 37 % 5000) + 0.5},
                    {"status", i % 3 == 0 ? "paid" : "pending"},
                    {"note", i % 5 == 0 ? Json() : Json("note " + std::to_string(i))}});
  return rows;
}

// Every column is sortable and reads its own key through jsonAt. The order-number column adds its
// own match: exact text equality with the query after dropping one leading '#'. So "#105000"
// matches only the row with id 5000.
QList<AdminColumn> columns() {
  auto column = [](const char *key) {
    const std::string k = key;
    return AdminColumn{.key = QString::fromLatin1(key),
                       .label = QString::fromLatin1(key),
                       .value = [k](const Json &r) { return kordal::jsonAt(r, k); },
                       .sortable = true};
  };
  AdminColumn number = column("orderNumber");
  number.match = [](const Json &r, const QString &q) {
    return kordal::jsonText(kordal::jsonAt(r, "orderNumber")) ==
           (q.startsWith(u'#') ? q.mid(1) : q);
  };
  return {number, column("customer"), column("total"), column("status"), column("note")};
}

struct Fixture {
  Fixture() {
    logic.setColumns(columns());
    logic.setRows(records());
  }
  // Takes the logic's current page and hands it to the model with select and actions columns,
  // keyed by the row id as text. DoNotOptimize keeps the page from being discarded.
  void show() {
    const auto page = logic.currentPage();
    model.setPage(
        &logic, page.records,
        [](const Json &r) { return QString::number(kordal::jsonInt(kordal::jsonAt(r, "id"))); },
        {.selectColumn = true, .actionsColumn = true}, {}, QStringLiteral("Actions"));
    benchmark::DoNotOptimize(page.n);
  }
  DataTableLogic logic;
  kordal::DataTableModel model;
};

// One keystroke after another of "customer 12", each recomputing the search and the page.
void BM_SearchAsYouType(benchmark::State &state) {
  Fixture f;
  const QString typed = QStringLiteral("customer 12");
  for (auto _ : state) {
    // Sets the prefixes of length 1 through 11 ("c", "cu", …) and then clears the query, so each
    // iteration starts from an empty search.
    for (qsizetype i = 1; i <= typed.size(); ++i) {
      f.logic.setQuery(typed.left(i));
      f.show();
    }
    f.logic.setQuery(QString());
  }
  state.counters["keys"] = double(typed.size());
}
BENCHMARK(BM_SearchAsYouType)->Unit(benchmark::kMillisecond);

// The first keystroke on freshly handed-in records (search texts not yet prepared).
void BM_FirstSearchOnNewRecords(benchmark::State &state) {
  Fixture f;
  const Json rows = records();
  for (auto _ : state) {
    // Resetting the query and handing in the rows stay untimed, so only the first search and show
    // on fresh rows is measured.
    state.PauseTiming();
    f.logic.setQuery(QString());
    f.logic.setRows(rows);
    state.ResumeTiming();
    f.logic.setQuery(QStringLiteral("c"));
    f.show();
  }
}
BENCHMARK(BM_FirstSearchOnNewRecords)->Unit(benchmark::kMillisecond);

void BM_NumberQuery(benchmark::State &state) {
  Fixture f;
  for (auto _ : state) {
    // The clearing query is timed as well, so each figure covers a search and its reset.
    f.logic.setQuery(QStringLiteral("#105000"));
    f.show();
    f.logic.setQuery(QString());
  }
}
BENCHMARK(BM_NumberQuery)->Unit(benchmark::kMillisecond);

// A header tap on a text column (sort keys not yet prepared) and on a number column.
void BM_SortTextColumn(benchmark::State &state) {
  Fixture f;
  const Json rows = records();
  for (auto _ : state) {
    // Only one tap and its show are timed. The two untimed taps finish the three-state cycle, so
    // every iteration starts unsorted on fresh rows.
    state.PauseTiming();
    f.logic.setRows(rows);
    state.ResumeTiming();
    f.logic.tapHeader(QStringLiteral("customer"));
    f.show();
    state.PauseTiming();
    f.logic.tapHeader(QStringLiteral("customer"));
    f.logic.tapHeader(QStringLiteral("customer"));
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SortTextColumn)->Unit(benchmark::kMillisecond);

void BM_SortAgain(benchmark::State &state) {
  Fixture f;
  for (auto _ : state) {
    f.logic.tapHeader(QStringLiteral("total")); // ascending, descending, none in turn
    f.show();
  }
}
BENCHMARK(BM_SortAgain)->Unit(benchmark::kMillisecond);

void BM_PageChange(benchmark::State &state) {
  Fixture f;
  f.logic.tapHeader(QStringLiteral("customer"));
  f.show();
  int page = 1;
  for (auto _ : state) {
    // Starting from 1, this yields 2, 3, …, 600 and then 1 again.
    page = page % 600 + 1;
    f.logic.setPage(page);
    f.show();
  }
}
BENCHMARK(BM_PageChange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  // A QCoreApplication exists for the whole run, before any fixture builds its Qt model.
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
