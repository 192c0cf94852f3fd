/*
 * Builds the widget for one report sheet: a title, an optional note, then its rows. On narrow
 * windows each row is a stacked block, and on expanded windows the rows go in a table. Either way
 * the rows are capped at maxRows, and a footer gives the full count. Row actions become buttons
 * whose taps run the action asynchronously and call reload when the action reports a change.
 * showRows later refills an existing table in place, or answers false so the caller rebuilds the
 * widget instead. Construction and showRows share _fitHeight and _showFooter.
 */
#include "features/reports/report_table.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "features/reports/reports_texts.h"
#include "ui/ui_divider.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_messages.h"
#include "ui/ui_responsive.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kordal {

namespace {

// The table is held through a QPointer because the widget may be deleted while the action is
// awaited. reload runs only when the action answered true and the table still exists.
QCoro::Task<> reportTableRunAction(QPointer<ReportTable> table, ReportRowAction action, Json row,
                                   std::function<void()> reload) {
  const bool changed = co_await action.onTap(table, std::move(row));
  if (changed && table && reload) reload();
}

} // namespace

ReportTable::ReportTable(AppState &state, const ReportSheet &sheet, std::function<void()> reload,
                         QWidget *parent, int rowCount)
    : QWidget(parent), _state(state) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::xs);
  column->addWidget(new KitLabel(sheet.title, TextRole::section));
  if (sheet.note) {
    auto *note = new QLabel(*sheet.note);
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    setTextRole(note, TextRole::caption);
    setInk(note, ColorRole::secondaryText);
    column->addWidget(note);
  }
  // A negative rowCount means the sheet is uncut, so total is its own row count. Otherwise total
  // is the count before the caller cut the rows. For example, a sheet holding 50 rows with
  // rowCount 1200 gives total 1200 and shown at most 50, and the footer reports 1200.
  const int total = rowCount >= 0 ? rowCount : int(sheet.rows.size());
  const int shown = std::min<int>(int(sheet.rows.size()), std::min(total, maxRows));
  // This early return adds no footer and leaves both _table and _blocks empty, which showRows
  // reads as a sheet shown without rows.
  if (shown == 0) {
    auto *none = new KitLabel(state.bilingual(ReportsText::noDataAvailable));
    none->setObjectName(QStringLiteral("report-table-empty"));
    setInk(none, ColorRole::secondaryText);
    column->addWidget(none);
    return;
  }
  const int columns = int(sheet.columns.size());
  const bool withActions = !sheet.actions.empty();
  // Each button's lambda copies self, the action, the row and reload, so a tap needs neither this
  // constructor's frame nor the sheet.
  QPointer<ReportTable> self(this);
  auto actionButtons = [&](int r, const Json &row) {
    QList<QToolButton *> buttons;
    for (std::size_t a = 0; a < sheet.actions.size(); ++a) {
      const ReportRowAction &action = sheet.actions[a];
      buttons << rowActionButton(
          action.icon, QStringLiteral("report-action-%1-%2").arg(r).arg(a), action.label,
          [self, action, row, reload] {
            if (self && action.onTap)
              fireAndForget(reportTableRunAction(self, action, row, reload),
                            QStringLiteral("Report row action"));
          },
          action.destructive ? std::optional<QColor>(themeColor(ColorRole::error)) : std::nullopt);
    }
    return buttons;
  };
  // The window size class of the parent picks the layout, and anything below expanded gets blocks.
  if (!isAtLeast(parent, WindowSize::expanded)) {
    for (int r = 0; r < shown; ++r) {
      const Json &row = sheet.rows[std::size_t(r)];
      auto *block = new QWidget;
      block->setObjectName(QStringLiteral("report-block-%1").arg(r));
      auto *lines = new QVBoxLayout(block);
      lines->setContentsMargins(0, Spacing::sm, 0, Spacing::sm);
      lines->setSpacing(Spacing::xs);
      // In a block the first column is the heading, and every later column becomes a "label:
      // value" caption that wraps in a flow layout.
      if (columns > 0) {
        auto *heading = new KitLabel(sheet.columns[0].value(row), TextRole::section);
        heading->setObjectName(QStringLiteral("report-block-heading"));
        lines->addWidget(heading);
      }
      if (columns > 1) {
        auto *fields = new QWidget;
        auto *flow = new FlowLayout(fields, Spacing::md, Spacing::xs);
        flow->setContentsMargins(0, 0, 0, 0);
        for (int c = 1; c < columns; ++c) {
          const ReportColumn &col = sheet.columns[std::size_t(c)];
          auto *field =
              new KitLabel(col.label + QStringLiteral(": ") + col.value(row), TextRole::caption);
          field->setObjectName(QStringLiteral("report-block-field"));
          setInk(field, ColorRole::secondaryText);
          flow->addWidget(field);
        }
        lines->addWidget(fields);
      }
      if (withActions) {
        auto *buttons = new QWidget;
        buttons->setObjectName(QStringLiteral("report-block-actions"));
        auto *flow = new FlowLayout(buttons, Spacing::xs, Spacing::xs);
        flow->setContentsMargins(0, 0, 0, 0);
        for (QToolButton *button : actionButtons(r, row)) flow->addWidget(button);
        lines->addWidget(buttons, 0, Qt::AlignRight);
      }
      column->addWidget(block);
      column->addWidget(new Divider);
      _blocks << block;
    }
  } else {
    // One extra trailing column holds the action buttons when the sheet has any actions.
    _table = new QTableWidget(shown, columns + (withActions ? 1 : 0));
    _table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _table->setSelectionMode(QAbstractItemView::NoSelection);
    _table->verticalHeader()->hide();
    _table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (int c = 0; c < columns; ++c) {
      const ReportColumn &col = sheet.columns[std::size_t(c)];
      auto *header = new QTableWidgetItem(col.label);
      if (col.numeric) header->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      _table->setHorizontalHeaderItem(c, header);
    }
    if (withActions)
      _table->setHorizontalHeaderItem(columns,
                                      new QTableWidgetItem(state.bilingual(ReportsText::actions)));
    for (int r = 0; r < shown; ++r) {
      const Json &row = sheet.rows[std::size_t(r)];
      for (int c = 0; c < columns; ++c) {
        const ReportColumn &col = sheet.columns[std::size_t(c)];
        auto *item = new QTableWidgetItem(col.value(row));
        if (col.numeric) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        _table->setItem(r, c, item);
      }
      if (!withActions) continue;
      auto *buttons = new QWidget;
      auto *line = new QHBoxLayout(buttons);
      line->setContentsMargins(0, 0, 0, 0);
      for (QToolButton *button : actionButtons(r, row)) line->addWidget(button);
      _table->setCellWidget(r, columns, buttons);
    }
    // Shared out evenly, but never below the widest header; a table that then no longer fits
    // scrolls sideways.
    QHeaderView *headers = _table->horizontalHeader();
    int widest = headers->minimumSectionSize();
    for (int c = 0; c < _table->columnCount(); ++c)
      widest = std::max(widest, headers->sectionSizeHint(c));
    headers->setMinimumSectionSize(widest);
    headers->setSectionResizeMode(QHeaderView::Stretch);
    _fitHeight();
    column->addWidget(_table);
    // Each row is marked -1 (no known source index), so the first showRows visits every row. It
    // still only calls setText where the text differs.
    _rowsShown.assign(std::size_t(shown), -1);
  }
  _showFooter(state, total, shown);
}

void ReportTable::_fitHeight() {
  // Vertical scrolling is off, so the height covers the header, both frame edges and every row.
  // The horizontal scroll bar's hint is added so that a sideways bar does not hide the last row.
  int height = _table->horizontalHeader()->sizeHint().height() + 2 * _table->frameWidth();
  for (int r = 0; r < _table->rowCount(); ++r) height += _table->rowHeight(r);
  height += _table->horizontalScrollBar()->sizeHint().height();
  _table->setFixedHeight(height);
}

void ReportTable::_showFooter(AppState &state, int total, int shown) {
  // When nothing was cut, any existing footer is removed. Deleting a null footer does nothing.
  if (total <= shown) {
    delete _footer;
    _footer = nullptr;
    return;
  }
  const QString text = state.bilingual(ReportsText::firstRowsShown)
                           .replace(QStringLiteral("%1"), QString::number(total));
  // An existing footer only gets its text changed, so it keeps its place below the table.
  if (auto *footer = static_cast<KitLabel *>(_footer)) {
    footer->setText(text);
    return;
  }
  auto *footer = new KitLabel(text, TextRole::caption);
  footer->setObjectName(QStringLiteral("report-table-footer"));
  setInk(footer, ColorRole::secondaryText);
  layout()->addWidget(footer);
  _footer = footer;
}

bool ReportTable::showRows(const ReportSheet &sheet, const std::vector<int> &rows, int total) {
  const int columns = int(sheet.columns.size());
  // A sheet shown without rows stays so.
  if (!_table && _blocks.isEmpty() && rows.empty()) return true;
  // Only an actionless table with the same column count is refilled. Blocks and action cell
  // widgets are rebuilt by the caller when this returns false.
  if (!_table || !sheet.actions.empty() || rows.empty() || _table->columnCount() != columns)
    return false;
  // rows holds indices into sheet.rows, clamped like the constructor's cap.
  const int shown = std::min<int>(int(rows.size()), std::min(total, maxRows));
  if (shown == 0) return false;
  const int before = _table->rowCount();
  // Repaints stay off while many cells change, so the table draws once when they are turned back
  // on.
  _table->setUpdatesEnabled(false);
  _table->setRowCount(shown);
  // resize keeps the earlier entries, and any slots added by growth start at -1.
  _rowsShown.resize(std::size_t(shown), -1);
  for (int r = 0; r < shown; ++r) {
    const int index = rows[std::size_t(r)];
    // A row already showing the same source index is skipped. For example, narrowing from indices
    // [0,3,7,9] to [0,3,9] leaves rows 0 and 1 alone, rewrites row 2 from index 7 to 9 and drops
    // row 3.
    if (r < before && _rowsShown[std::size_t(r)] == index) continue;
    const Json &row = sheet.rows[std::size_t(index)];
    for (int c = 0; c < columns; ++c) {
      const ReportColumn &col = sheet.columns[std::size_t(c)];
      const QString text = col.value(row);
      // Items that already exist are reused and keep their alignment. New items are made only for
      // rows added when the row count grew.
      if (QTableWidgetItem *item = _table->item(r, c)) {
        if (item->text() != text) item->setText(text);
        continue;
      }
      auto *item = new QTableWidgetItem(text);
      if (col.numeric) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      _table->setItem(r, c, item);
    }
    _rowsShown[std::size_t(r)] = index;
  }
  _table->setUpdatesEnabled(true);
  // The fixed height is recomputed only when the row count changed, since row heights are
  // otherwise unchanged.
  if (shown != before) _fitHeight();
  _showFooter(_state, total, shown);
  return true;
}

} // namespace kordal

#include "moc_report_table.cpp"
