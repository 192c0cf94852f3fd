#pragma once
// One sheet of a report on the page: its title and note over at most the first 300 rows. On a
// wide window the rows are a table at full height (it scrolls sideways only), numeric columns
// aligned to the end, the row actions in a last "Actions" column; on a narrower one each row is
// a block: the first value as its heading, the other columns as wrapping "label: value" lines,
// the actions at the end edge, a divider under it. A cut sheet says how many rows it has. An
// action that reports a change reloads the report once, unless the table has gone by then.

#include "core/report_export.h"

#include <QWidget>

#include <functional>

class QTableWidget;

namespace kordal {

class AppState;

class ReportTable : public QWidget {
  Q_OBJECT
public:
  static constexpr int maxRows = 300;

  // The layout follows the size class of parent's window (narrow without a parent). rowCount:
  // how many rows the sheet has when it is handed in already cut (-1: its rows).
  ReportTable(AppState &state, const ReportSheet &sheet, std::function<void()> reload,
              QWidget *parent = nullptr, int rowCount = -1);

  // The wide layout's table; null in the narrow layout or without rows.
  QTableWidget *table() const { return _table; }
  // The narrow layout's row blocks.
  const QList<QWidget *> &blocks() const { return _blocks; }

private:
  QTableWidget *_table = nullptr;
  QList<QWidget *> _blocks;
};

} // namespace kordal
