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
#include <vector>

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

  // Shows the rows of sheet (the sheet this table was made for, uncut) at the given indices in
  // place, cut as the constructor cuts them; total counts the rows before that cut. Cells of a
  // row shown at the same place before are kept; a sheet shown without rows takes none. False,
  // changing nothing, when the table cannot (no wide table, row actions, rows to or from none):
  // build a new one then.
  bool showRows(const ReportSheet &sheet, const std::vector<int> &rows, int total);

private:
  void _fitHeight();
  void _showFooter(AppState &state, int total, int shown);

  AppState &_state;
  QTableWidget *_table = nullptr;
  QWidget *_footer = nullptr;
  QList<QWidget *> _blocks;
  // The sheet's row at each place of the table; -1 where the rows came cut.
  std::vector<int> _rowsShown;
};

} // namespace kordal
