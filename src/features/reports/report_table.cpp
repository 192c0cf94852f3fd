#include "features/reports/report_table.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "features/reports/reports_texts.h"
#include "ui/ui_messages.h"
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

namespace kordal {

namespace {

QCoro::Task<> reportTableRunAction(QPointer<ReportTable> table, ReportRowAction action, Json row,
                                   std::function<void()> reload) {
  const bool changed = co_await action.onTap(table, std::move(row));
  if (changed && table && reload) reload();
}

} // namespace

ReportTable::ReportTable(AppState &state, const ReportSheet &sheet, std::function<void()> reload,
                         QWidget *parent)
    : QWidget(parent) {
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
  const int shown = std::min<int>(int(sheet.rows.size()), maxRows);
  const int columns = int(sheet.columns.size());
  const bool withActions = !sheet.actions.empty();
  _table = new QTableWidget(shown, columns + (withActions ? 1 : 0));
  _table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  _table->setSelectionMode(QAbstractItemView::NoSelection);
  _table->verticalHeader()->hide();
  _table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QStringList labels;
  for (const ReportColumn &c : sheet.columns) labels << c.label;
  if (withActions) labels << state.bilingual(ReportsText::actions);
  _table->setHorizontalHeaderLabels(labels);
  QPointer<ReportTable> self(this);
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
    for (std::size_t a = 0; a < sheet.actions.size(); ++a) {
      const ReportRowAction &action = sheet.actions[a];
      QToolButton *button = rowActionButton(
          action.icon, QStringLiteral("report-action-%1-%2").arg(r).arg(a), action.label,
          [self, action, row, reload] {
            if (self && action.onTap)
              fireAndForget(reportTableRunAction(self, action, row, reload),
                            QStringLiteral("Report row action"));
          },
          action.destructive ? std::optional<QColor>(themeColor(ColorRole::error)) : std::nullopt);
      line->addWidget(button);
    }
    _table->setCellWidget(r, columns, buttons);
  }
  _table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  int height = _table->horizontalHeader()->sizeHint().height() + 2 * _table->frameWidth();
  for (int r = 0; r < shown; ++r) height += _table->rowHeight(r);
  height += _table->horizontalScrollBar()->sizeHint().height();
  _table->setFixedHeight(height);
  column->addWidget(_table);
}

} // namespace kordal
