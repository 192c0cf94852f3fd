#pragma once
// One sheet of a report on the page: its title and note over a table of at most the first 300
// rows at full height (it scrolls sideways only), numeric columns aligned to the end, and the
// sheet's row actions in a last "Actions" column. An action that reports a change reloads the
// report once, unless the table has gone by then.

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

  ReportTable(AppState &state, const ReportSheet &sheet, std::function<void()> reload,
              QWidget *parent = nullptr);

  QTableWidget *table() const { return _table; }

private:
  QTableWidget *_table = nullptr;
};

} // namespace kordal
