/*
 * Qt side of the admin data table: a table model holding one page of records read through a
 * DataTableLogic, a delegate that pads cells, and a header view that draws cut titles itself and
 * shows the whole title as a tooltip. setPage resets the model with the page's record indices, row
 * ids and every column's text computed once; data and headerData then read those texts plus the
 * logic's columns and sort. Model columns are the logic's columns, shifted by one when a select
 * column leads and followed by an actions column when the layout asks. setData stores no tick: it
 * emits tickToggled, and the screen hands the new selection back through setPage.
 */
#include "ui/ui_data_table.h"

#include "ui/ui_theme.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>

namespace kordal {

namespace {

// The header arrow: up or down for the column the logic sorts by, in its direction, and a two-way
// arrow for every other sortable column.
QString dataTableHeaderArrow(const std::optional<DataTableSort> &sort, const QString &key) {
  if (sort && sort->key == key)
    return sort->ascending ? QStringLiteral(" ↑") : QStringLiteral(" ↓");
  return QStringLiteral(" ↕");
}

} // namespace

// ---- model

DataTableModel::DataTableModel(QObject *parent) : QAbstractTableModel(parent) {}

// Holds the logic as a pointer and reads rows through it later, so the logic must outlive this
// page; a null rowId makes each record's id its index as text, e.g. record 7 gets "7".
void DataTableModel::setPage(const DataTableLogic *logic, const std::vector<int> &records,
                             std::function<RowId(const Json &)> rowId, Layout layout,
                             QSet<RowId> selected, QString actionsHeader) {
  beginResetModel();
  _logic = logic;
  _records = records;
  _layout = layout;
  _selected = std::move(selected);
  _actionsHeader = std::move(actionsHeader);
  _ids.clear();
  _texts.clear();
  // One text per logic column in column order, so _texts[row][c] lines up with tableColumn's
  // result in data().
  for (int r : _records) {
    const Json &record = logic->row(r);
    _ids.append(rowId ? rowId(record) : QString::number(r));
    QStringList texts;
    for (const auto &c : logic->columns()) texts.append(c.text(record));
    _texts.append(texts);
  }
  endResetModel();
}

int DataTableModel::rowCount(const QModelIndex &parent) const {
  // A flat table: any valid parent has no children.
  return parent.isValid() ? 0 : static_cast<int>(_records.size());
}

int DataTableModel::columnCount(const QModelIndex &parent) const {
  // Without a logic there are no columns; e.g. 3 logic columns with both the select and actions
  // columns give 5.
  if (parent.isValid() || !_logic) return 0;
  return static_cast<int>(_logic->columns().size()) + (_layout.selectColumn ? 1 : 0) +
         (_layout.actionsColumn ? 1 : 0);
}

int DataTableModel::tableColumn(int modelColumn) const {
  // Maps a model column back to the logic's column, -1 for the select and actions columns; e.g.
  // with a select column and 3 logic columns, model 1 gives 0 and model 4 gives 3, out of range,
  // so -1.
  const int c = modelColumn - (_layout.selectColumn ? 1 : 0);
  return _logic && c >= 0 && c < _logic->columns().size() ? c : -1;
}

int DataTableModel::modelColumn(int tableColumn) const {
  return tableColumn + (_layout.selectColumn ? 1 : 0);
}

int DataTableModel::actionsModelColumn() const {
  // The actions column is always the last model column when shown.
  return _layout.actionsColumn ? columnCount() - 1 : -1;
}

QVariant DataTableModel::data(const QModelIndex &index, int role) const {
  // Checks the row is in range before _ids and _records are indexed.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  const int row = index.row();
  switch (role) {
  // These roles answer for any column of the row.
  case ElementKeyRole: return QString(QStringLiteral("row-") + _ids[row]);
  case RowIdRole: return _ids[row];
  case RecordIndexRole: return _records[static_cast<size_t>(row)];
  default: break;
  }
  // The select column only answers its tick, read from the screen's selection.
  if (_layout.selectColumn && index.column() == 0) {
    if (role == Qt::CheckStateRole)
      return _selected.contains(_ids[row]) ? Qt::Checked : Qt::Unchecked;
    return {};
  }
  const int c = tableColumn(index.column());
  if (c < 0) return {};
  const AdminColumn &column = _logic->columns()[c];
  // A column with its own cell widget gives no display text, but its text still serves as the
  // tooltip.
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
    return column.cell && role == Qt::DisplayRole ? QVariant() : QVariant(_texts[row][c]);
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::AlignVCenter |
                               (column.numeric ? Qt::AlignRight : Qt::AlignLeft));
  return {};
}

QVariant DataTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only horizontal sections within range have titles.
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  const int c = tableColumn(section);
  if (role == Qt::DisplayRole) {
    // The actions title is upper-cased; the select column (c < 0) has none.
    if (section == actionsModelColumn()) return _actionsHeader.toUpper();
    if (c < 0) return QString();
    const AdminColumn &column = _logic->columns()[c];
    QString label = column.label.toUpper();
    // A right-aligned title ends with its word, where the numbers below it end.
    if (column.sortable) {
      // A numeric title puts the trimmed arrow first, e.g. "↓ TOTAL", while a text title puts it
      // last, e.g. "NAME ↕".
      const QString arrow = dataTableHeaderArrow(_logic->sort(), column.key);
      label = column.numeric ? QString(arrow.trimmed() + QLatin1Char(' ') + label)
                             : QString(label + arrow);
    }
    return label;
  }
  if (role == Qt::TextAlignmentRole) {
    // The actions column and numeric columns right-align their titles, matching their cells.
    const bool right = section == actionsModelColumn() || (c >= 0 && _logic->columns()[c].numeric);
    return QVariant::fromValue(Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft));
  }
  return {};
}

Qt::ItemFlags DataTableModel::flags(const QModelIndex &index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Every valid cell is enabled and selectable; only the select column is checkable.
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (_layout.selectColumn && index.column() == 0) f |= Qt::ItemIsUserCheckable;
  return f;
}

bool DataTableModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  // Only a tick change in the select column is taken.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::CheckStateRole ||
      !_layout.selectColumn || index.column() != 0)
    return false;
  const bool ticked = value.toInt() == Qt::Checked;
  // A tick that already matches the selection reports nothing.
  if (ticked == _selected.contains(_ids[index.row()])) return false;
  // The screen owns the selection: the tick is reported and shows once handed back.
  Q_EMIT tickToggled(_ids[index.row()]);
  return true;
}

// ---- cells

namespace {

class DataTableCellDelegate final : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter *painter, const QStyleOptionViewItem &option,
             const QModelIndex &index) const override {
    QStyleOptionViewItem inset(option);
    // The style keeps its own text margin inside the rect: the rest makes up the padding.
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    // The focus frame margin plus one pixel counts as the style's own inset.
    const int own = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, option.widget) + 1;
    // E.g. padding 12 and an own inset of 3 add 9 pixels each side; an inset past the padding adds
    // nothing.
    const int extra = std::max(0, kDataTableCellPadding - own);
    // Cells carrying a check state (the select column) keep the full rect.
    if (!index.data(Qt::CheckStateRole).isValid()) inset.rect.adjust(extra, 0, -extra, 0);
    QStyledItemDelegate::paint(painter, inset, index);
  }
};

} // namespace

QStyledItemDelegate *newDataTableCellDelegate(QObject *parent) {
  return new DataTableCellDelegate(parent);
}

// ---- header

DataTableHeader::DataTableHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

QString DataTableHeader::elided(const QStyleOptionHeader &option, int logicalIndex) const {
  // paintSection gives the option its rect only after this: the section's own box.
  QStyleOptionHeader placed(option);
  // The style metrics are asked about a box the size of the section, based at the origin.
  placed.rect = QRect(0, 0, sectionSize(logicalIndex), height());
  // E.g. a 120-pixel section with padding 12 leaves 96 pixels, less the icon and header margin
  // when an icon shows; a negative room clamps to 0.
  int room = sectionSize(logicalIndex) - 2 * kDataTableCellPadding;
  if (!option.icon.isNull())
    room -= style()->pixelMetric(QStyle::PM_SmallIconSize, &placed, this) +
            style()->pixelMetric(QStyle::PM_HeaderMargin, &placed, this);
  return option.fontMetrics.elidedText(option.text, Qt::ElideRight, std::max(0, room));
}

void DataTableHeader::initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const {
  QHeaderView::initStyleOptionForIndex(option, logicalIndex);
  // While _bare is set the option carries no text, so the base paint draws only the section's box.
  option->text = _bare ? QString() : elided(*option, logicalIndex);
}

// The base class draws the background and sort parts with no text, then the elided title is drawn
// inside the padding; _bare must be cleared before the option is built again, or the text would
// stay empty.
void DataTableHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const {
  // The style's header drawing leaves an empty clip behind when there was none: keep the
  // painter's own state around it.
  _bare = true;
  painter->save();
  QHeaderView::paintSection(painter, rect, logicalIndex);
  painter->restore();
  _bare = false;
  QStyleOptionHeaderV2 option;
  initStyleOption(&option);
  initStyleOptionForIndex(&option, logicalIndex);
  const QRect inner = rect.adjusted(kDataTableCellPadding, 0, -kDataTableCellPadding, 0);
  style()->drawItemText(painter, inner, int(option.textAlignment), option.palette, isEnabled(),
                        option.text, QPalette::ButtonText);
}

// Builds the option as painting does, so the text is the title as drawn, cut when the section is
// narrow.
QString DataTableHeader::shownTitle(int logicalIndex) const {
  QStyleOptionHeaderV2 option;
  initStyleOption(&option);
  initStyleOptionForIndex(&option, logicalIndex);
  return option.text;
}

QString DataTableHeader::titleToolTip(int logicalIndex) const {
  const QString title =
      model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
  // No tooltip when the title is drawn whole.
  return shownTitle(logicalIndex) == title ? QString() : title;
}

bool DataTableHeader::viewportEvent(QEvent *event) {
  // Tooltip events are fully handled here: the text is hidden when there is no cut title under the
  // pointer, and true keeps the base class from showing its own.
  if (event->type() == QEvent::ToolTip) {
    const auto *help = static_cast<QHelpEvent *>(event);
    const int section = logicalIndexAt(help->pos());
    const QString tip = section >= 0 ? titleToolTip(section) : QString();
    if (tip.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), tip, this);
    return true;
  }
  return QHeaderView::viewportEvent(event);
}

} // namespace kordal
