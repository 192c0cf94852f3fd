// The search texts of a long list's shared rows, built on workers as the rows arrive.

#include "ui/ui_data_table.h"

#include "core/async.h"
#include "core/background_work.h"

#include <QCoroFuture>
#include <QThreadPool>
#include <QtConcurrent>

namespace kordal {

void AdminDataTable::startSearchAhead() {
  // Each run gets a fresh stop flag, so a flag set by stopSearchAhead stays set for the run it
  // stopped.
  _searchAheadStop = std::make_shared<std::atomic_bool>(false);
  _searchAhead = true;
  fireAndForget(
      buildSearchAhead(_logic.generation(), _fields.sharedRows, _logic.columns(), _searchAheadStop),
      QStringLiteral("Data table search"));
}

void AdminDataTable::stopSearchAhead() {
  // Setting the flag tells the workers and the coroutine to stop; they keep their own reference to
  // it.
  if (_searchAheadStop) _searchAheadStop->store(true);
  _searchAheadStop.reset();
  _searchAhead = false;
}

namespace {

using DataTableTexts = std::optional<DataTableLogic::SearchTexts>;

DataTableTexts dataTableTextsOnWorker(AdminColumn column, std::shared_ptr<const Json> rows,
                                      std::shared_ptr<std::atomic_bool> stop) {
  // A thrown exception yields nothing for that column, which the search then builds itself.
  lowerThreadPriority();
  try {
    return DataTableLogic::searchTextsOf(column, *rows, stop.get());
  } catch (...) {
    return std::nullopt; // the search then builds the column itself
  }
}

} // namespace

// Starts one worker per column that has a value getter, then takes their results in column order;
// results for a stale generation are dropped by adoptSearchTexts.
QCoro::Task<> AdminDataTable::buildSearchAhead(quint64 generation, std::shared_ptr<const Json> rows,
                                               QList<AdminColumn> columns,
                                               std::shared_ptr<std::atomic_bool> stop) {
  // The table may be destroyed while a future is awaited, so it is reached only through this
  // guard.
  QPointer<AdminDataTable> self(this);
  std::vector<std::pair<int, QFuture<DataTableTexts>>> parts;
  for (int c = 0; c < columns.size(); ++c) {
    if (!columns[c].value) continue;
    // Only the value goes to the worker: the column's other closures stay on this thread.
    AdminColumn valueOnly;
    valueOnly.value = columns[c].value;
    parts.emplace_back(c, QtConcurrent::run(&backgroundPool(), dataTableTextsOnWorker,
                                            std::move(valueOnly), rows, stop));
  }
  for (auto &[column, future] : parts) {
    DataTableTexts texts = co_await future;
    // Checked after every await: a stopped run adopts nothing more.
    if (!self || stop->load()) co_return;
    if (texts) self->_logic.adoptSearchTexts(generation, column, std::move(*texts));
  }
  if (!self || stop->load()) co_return;
  // A finished run clears its state and rebuilds a search that waited for the texts.
  self->_searchAhead = false;
  self->_searchAheadStop.reset();
  if (self->_searchWaiting) self->rebuild();
}

} // namespace kordal
