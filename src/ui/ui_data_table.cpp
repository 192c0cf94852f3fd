/*
 * Shows a list of JSON records as a sortable, searchable, paged table on wide windows and as a
 * column of cards on narrower ones. DataTableLogic holds the columns, rows, query, sort and page,
 * and DataTableModel gets one page of record indexes for the view. Each change of state (sort,
 * page, query, filter, size class, new fields) goes through rebuild, which deletes and recreates
 * everything below the toolbar. Filter choices and selection changes are only reported through the
 * callbacks in the fields; they show up only once the caller passes new fields to setFields. Long
 * lists get their search texts prepared ahead, either by a zero-interval timer or by background
 * work.
 */
#include "ui/ui_data_table.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_icons.h"
#include "ui/ui_motion.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_skeleton.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTransform>
#include <QVBoxLayout>

#include <algorithm>

namespace kordal {

namespace {

// Lists from this many records get their search texts built ahead, in turns of this many
// milliseconds at most (a part of this many cells at a time).
constexpr int kSearchWarmRows = 2000;
constexpr int kSearchWarmMs = 8;
constexpr int kSearchWarmCells = 500;

// Width of the tick column; the header checkbox is centred inside this width.
constexpr int kTickSlot = 40;
// Fixed height of each table row, also used to work out the body height in buildTable.
constexpr int kRowHeight = 48;

// Framed panel named data-table-box, used for the table frame, the default cards and the boxed
// empty state.
QFrame *box(QWidget *parent = nullptr) {
  auto *frame = new QFrame(parent);
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setObjectName(QStringLiteral("data-table-box"));
  return frame;
}

// The previous-page arrow is the right chevron pixmap mirrored horizontally.
QIcon chevronLeft() {
  const QPixmap right = kitIconPixmap(KitIcon::chevronRight, themeColor(ColorRole::onSurface), 20);
  return QIcon(right.transformed(QTransform().scale(-1, 1)));
}

// Calls back on a left-button release inside the widget.
class TapFilter : public QObject {
public:
  // Parented to the target, so the filter is deleted together with the widget it watches.
  TapFilter(QWidget *target, std::function<void()> onTap)
      : QObject(target), _onTap(std::move(onTap)) {
    target->installEventFilter(this);
    target->setCursor(Qt::PointingHandCursor);
  }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::MouseButtonRelease) {
      auto *e = static_cast<QMouseEvent *>(event);
      auto *w = static_cast<QWidget *>(watched);
      // The release must land inside the widget, so dragging off the card before letting go does
      // not count as a tap.
      if (e->button() == Qt::LeftButton && w->rect().contains(e->position().toPoint())) _onTap();
    }
    // Returns false so the widget and any other filters still receive the event.
    return false;
  }

private:
  std::function<void()> _onTap;
};

} // namespace

// ---- table

AdminDataTable::AdminDataTable(AppState &appState, AdminDataTableFields fields, QWidget *parent)
    : QWidget(parent), _appState(appState), _model(new DataTableModel(this)) {
  _searchWarm = new QTimer(this);
  // A zero interval fires on every turn of the event loop, so preparation runs between user
  // events.
  _searchWarm->setInterval(0);
  connect(_searchWarm, &QTimer::timeout, this, [this] {
    QElapsedTimer turn;
    turn.start();
    bool more = true;
    while (more && turn.elapsed() < kSearchWarmMs) more = _logic.prepareSearch(kSearchWarmCells);
    if (more) return;
    _searchWarm->stop();
    // A query typed during warming was shown as placeholders; now that the texts are ready,
    // rebuild shows the real matches.
    if (_searchWaiting) rebuild();
  });
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  // A tick in the table's tick column only reports the toggled set. The ticks shown change once
  // the caller passes the new selection back in the fields.
  connect(_model, &DataTableModel::tickToggled, this, [this](const RowId &id) {
    if (_fields.selection)
      changeSelection(DataTableLogic::toggled(_fields.selection->selected, id));
  });
  // The layout choice (table or cards) is made in rebuild, so a change of size class needs a full
  // rebuild.
  _watch = new SizeClassWatch(this, [this](WindowSize) { rebuild(); });
  setFields(std::move(fields));
}

// Stops any search-ahead work before the table's members are destroyed.
AdminDataTable::~AdminDataTable() { stopSearchAhead(); }

// Picks between the English text and the second text through AppState::bilingual.
QString AdminDataTable::tr2(const char *en, const QString &bn) const {
  return _appState.bilingual(QString::fromUtf8(en), bn);
}

void AdminDataTable::setFields(AdminDataTableFields fields) {
  _fields = std::move(fields);
  _logic.setColumns(_fields.columns);
  // Read in place: _fields.rows is replaced only here.
  _logic.setRows(_fields.sharedRows
                     ? _fields.sharedRows
                     : std::shared_ptr<const Json>(std::shared_ptr<const Json>(), &_fields.rows));
  _logic.setPageSize(_fields.pageSize);
  // A long list gets its search texts ready from now on, so the first keystroke finds them
  // built; one typed sooner waits for them (see rebuild). Shared rows outlive this call, so
  // workers read them; rows held here are done between events.
  stopSearchAhead();
  _searchWarm->stop();
  // Only searchable lists of at least 2000 rows are prepared ahead. With 1999 rows, the texts are
  // built when the first query is typed.
  if (_fields.searchable && int(_logic.rows().size()) >= kSearchWarmRows) {
    if (_fields.sharedRows && _fields.valuesOffGuiThread)
      startSearchAhead();
    else
      _searchWarm->start();
  }
  rebuild();
}

QComboBox *AdminDataTable::filterBox(const QString &key) const {
  return findChild<QComboBox *>(QStringLiteral("filter-") + key);
}

// The logic decides the new sort for this key; rebuild then shows it.
void AdminDataTable::tapHeader(const QString &key) {
  _logic.tapHeader(key);
  rebuild();
}

void AdminDataTable::goToPage(int page) {
  _logic.setPage(page);
  rebuild();
}

void AdminDataTable::pickFilter(const QString &key, const QString &value) {
  // itemData(...).toString() on an item with no data gives a null string, and such picks are
  // ignored. The table does not filter by itself: each matching filter's onChanged gets the value,
  // and the page goes back to 1.
  if (value.isNull()) return;
  for (const auto &f : std::as_const(_fields.filters))
    if (f.key == key && f.onChanged) f.onChanged(value);
  _logic.setPage(1);
  rebuild();
}

void AdminDataTable::resetFilters() {
  // Loops over a copy, because an onChanged that calls setFields replaces _fields.filters while
  // the loop is still running.
  const auto filters = _fields.filters;
  for (const auto &f : filters)
    if (f.onChanged) f.onChanged(QStringLiteral("all"));
  _logic.setPage(1);
  rebuild();
}

void AdminDataTable::changeSelection(const QSet<RowId> &next) {
  // Only reports the new set; nothing is stored here.
  if (_fields.selection && _fields.selection->onChanged) _fields.selection->onChanged(next);
}

QList<RowId> AdminDataTable::pageIds() const {
  QList<RowId> ids;
  // The ids of the records on the current page, in model row order; the header checkbox works on
  // these.
  for (int r = 0; r < _model->rowCount(); ++r) ids.append(_model->rowId(r));
  return ids;
}

void AdminDataTable::rebuild() {
  // The table form is used only from the expanded size class up.
  _wide = isAtLeast(this, WindowSize::expanded);
  auto *outer = static_cast<QVBoxLayout *>(layout());
  for (QWidget *old : {_filterRow, static_cast<QWidget *>(_filtersButton)})
    if (old) {
      old->hide();
      // Deleted later rather than now, because rebuild can run from inside a signal of one of
      // these widgets.
      old->deleteLater();
    }
  if (_content) {
    _content->hide();
    _content->deleteLater();
  }
  _view = nullptr;
  _headerBox = nullptr;
  // Every pointer into the old content is cleared, so layoutColumns, placeHeaderBox and
  // eventFilter never reach widgets that are waiting to be deleted.
  _cards = _empty = _placeholders = _pager = _selectionBar = _filterRow = nullptr;
  _range = nullptr;
  _previous = _next = _selectAll = _clearSelection = _filtersButton = nullptr;
  _cardBoxes.clear();

  // The toolbar is built once and kept, so the search box keeps its text and focus across
  // rebuilds; only the filter controls are recreated.
  if (_fields.searchable || !_fields.filters.isEmpty())
    buildToolbar(nullptr);
  else if (_toolbar)
    _toolbar->hide();

  _content = new QWidget(this);
  auto *content = new QVBoxLayout(_content);
  content->setContentsMargins(0, 0, 0, 0);
  content->setSpacing(12);
  outer->addWidget(_content);

  // A search typed while a long list's texts are still being built shows the placeholders until
  // they are ready, instead of building them all at once on the keystroke.
  _searchWaiting = (_searchWarm->isActive() || _searchAhead) && !_logic.searchReady();
  // Placeholders stand in both while the caller is loading and while search texts are still being
  // built.
  _placeholdersShown = _fields.loading || _searchWaiting;
  // While waiting, an empty page is used so that no search runs on the keystroke.
  const DataTablePage page = _searchWaiting ? DataTablePage{} : _logic.currentPage();
  const bool withSelect = _fields.selection.has_value();
  _model->setPage(&_logic, page.records, _fields.rowId,
                  {.selectColumn = withSelect, .actionsColumn = bool(_fields.rowActions)},
                  withSelect ? _fields.selection->selected : QSet<RowId>{},
                  tr2("Actions", QStringLiteral("অ্যাকশন")));
  // Row actions are built once per record of the page.
  _pageActions.clear();
  int most = 0;
  int widest = 0;
  for (int r : page.records) {
    QList<QWidget *> actions =
        _fields.rowActions ? _fields.rowActions(_logic.row(r)) : QList<QWidget *>{};
    most = std::max(most, static_cast<int>(actions.size()));
    int row = 0;
    for (const QWidget *w : std::as_const(actions)) row += w->sizeHint().width();
    widest = std::max(widest, row);
    _pageActions.append(actions);
  }
  _actionsWidth = DataTableLogic::actionsColumnWidth(most);
  // For example, rows with one and three buttons of 32 px each give most = 3 and widest = 96. The
  // tight width is then min(actionsColumnWidth(3), 108), the narrow choice used in layoutColumns.
  _actionsTight = std::min(_actionsWidth, widest + 12);

  // The selection bar appears only when something is ticked and the page is not held back for
  // search.
  if (withSelect && !_fields.selection->selected.isEmpty() && !_searchWaiting)
    buildSelectionBar(content, page.records);
  if (_wide)
    buildTable(content, page);
  else
    buildCards(content, page);
  // A pager is added only when the records outnumber one page. With a page size of 25, 25 records
  // get no pager and 26 get one.
  if (!_placeholdersShown && page.n > _logic.pageSize()) buildPager(content, page);
  // An open filter sheet is redrawn so that its boxes show the filter values just set.
  if (_sheet && _sheetRefill) _sheetRefill();
}

QComboBox *AdminDataTable::filterCombo(const DataTableFilter &filter, QWidget *parent) {
  auto *combo = new QComboBox(parent);
  // The object name filter-<key> is what filterBox looks up.
  combo->setObjectName(QStringLiteral("filter-") + filter.key);
  combo->setPlaceholderText(filter.label);
  combo->setMinimumWidth(130);
  combo->setMaximumWidth(220);
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  for (const auto &o : filter.options) combo->addItem(o.label, o.value);
  // When no option matches the filter's value, findData gives -1, so no item is chosen and the
  // placeholder label shows.
  combo->setCurrentIndex(combo->findData(filter.value));
  const QString key = filter.key;
  connect(combo, &QComboBox::activated, this, [this, combo, key](int index) {
    const QString value = combo->itemData(index).toString();
    // Later, so the box is not deleted inside its own signal.
    QMetaObject::invokeMethod(
        this, [this, key, value] { pickFilter(key, value); }, Qt::QueuedConnection);
  });
  return combo;
}

// The layout argument is not used: the toolbar always goes into the table's own layout.
void AdminDataTable::buildToolbar(QVBoxLayout *) {
  if (!_toolbar) {
    _toolbar = new QWidget(this);
    auto *row = new QHBoxLayout(_toolbar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    _search = new QLineEdit(_toolbar);
    _search->setObjectName(QStringLiteral("data-table-search"));
    _search->setMaximumWidth(340);
    _search->addAction(kitIcon(KitIcon::search, ColorRole::secondaryText),
                       QLineEdit::LeadingPosition);
    _searchClear = _search->addAction(kitIcon(KitIcon::close, ColorRole::secondaryText),
                                      QLineEdit::TrailingPosition);
    _searchClear->setObjectName(QStringLiteral("data-table-search-clear"));
    _searchClear->setVisible(false);
    connect(_searchClear, &QAction::triggered, this, [this] { _search->clear(); });
    connect(_search, &QLineEdit::textChanged, this, [this](const QString &text) {
      _searchClear->setVisible(!text.isEmpty());
      _logic.setQuery(text);
      rebuild();
    });
    row->addWidget(_search, 1);
    row->addStretch(0);
    // Inserted at index 0 so the toolbar stays above the content, whenever it was first created.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, _toolbar);
  }
  auto *row = static_cast<QHBoxLayout *>(_toolbar->layout());
  _search->setVisible(_fields.searchable);
  row->setStretch(0, _fields.searchable ? 1 : 0);
  // When search is hidden, the stretch takes the free space so the filters still sit at the right.
  row->setStretch(1, _fields.searchable ? 0 : 1);
  _search->setPlaceholderText(_fields.searchHint.value_or(_appState.bilingual(UiText::search)));
  _searchClear->setToolTip(_appState.bilingual(UiText::clear));
  _toolbar->show();
  if (_fields.filters.isEmpty()) return;
  if (_wide) {
    _filterRow = new QWidget(_toolbar);
    auto *filters = new QHBoxLayout(_filterRow);
    filters->setContentsMargins(0, 0, 0, 0);
    filters->setSpacing(8);
    for (const auto &f : std::as_const(_fields.filters))
      filters->addWidget(filterCombo(f, _filterRow));
    row->addWidget(_filterRow, 0, Qt::AlignRight);
  } else {
    _filtersButton = new QToolButton(_toolbar);
    _filtersButton->setObjectName(QStringLiteral("data-table-filters"));
    _filtersButton->setToolTip(tr2("Filters", QStringLiteral("ফিল্টার")));
    _filtersButton->setIcon(kitIcon(KitIcon::inventory, ColorRole::onSurface));
    setButtonKind(_filtersButton, ButtonKind::icon);
    // On narrow windows, the filters sit behind one button that shows the number of active filters
    // as text beside the icon.
    const int active = DataTableLogic::activeFilterCount(_fields.filters);
    // The badge: the active-filter count, none at 0.
    _filtersButton->setText(active > 0 ? QString::number(active) : QString());
    _filtersButton->setToolButtonStyle(active > 0 ? Qt::ToolButtonTextBesideIcon
                                                  : Qt::ToolButtonIconOnly);
    connect(_filtersButton, &QToolButton::clicked, this, &AdminDataTable::openFilterSheet);
    row->addWidget(_filtersButton);
  }
}

void AdminDataTable::openFilterSheet() {
  // Only one sheet can be open at a time, as long as _sheet is set.
  if (_sheet) return;
  auto *sheet = new QDialog(window());
  _sheet = sheet;
  // The sheet deletes itself when it closes, whether through Apply or by any other close.
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  sheet->setObjectName(QStringLiteral("data-table-filter-sheet"));
  sheet->setModal(true);
  auto *layout = new QVBoxLayout(sheet);
  auto fill = [this, sheet, layout] {
    // Empties the layout and rebuilds it from the current _fields.filters. The old widgets are
    // deleted later, because a refill can follow a choice made in one of them.
    while (QLayoutItem *item = layout->takeAt(0)) {
      if (item->widget()) item->widget()->deleteLater();
      delete item;
    }
    auto *heading = new QLabel(tr2("Filters", QStringLiteral("ফিল্টার")), sheet);
    setKitFont(heading, TextSize::titleLarge, 800);
    layout->addWidget(heading);
    for (const auto &f : std::as_const(_fields.filters)) {
      auto *label = new QLabel(f.label, sheet);
      label->setTextFormat(Qt::PlainText);
      setKitFont(label, TextSize::bodyMedium, 600);
      setInk(label, ColorRole::secondaryText);
      layout->addWidget(label);
      // These boxes go through pickFilter just like the toolbar's, so each choice takes effect at
      // once; Apply only closes the sheet.
      layout->addWidget(filterCombo(f, sheet));
    }
    auto *buttons = new QWidget(sheet);
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 8, 0, 0);
    auto *reset = new QPushButton(tr2("Reset", QStringLiteral("রিসেট")), buttons);
    reset->setObjectName(QStringLiteral("data-table-filter-reset"));
    auto *apply = new QPushButton(tr2("Apply", QStringLiteral("প্রয়োগ")), buttons);
    apply->setObjectName(QStringLiteral("data-table-filter-apply"));
    setButtonKind(apply, ButtonKind::primary);
    row->addWidget(reset, 1);
    row->addWidget(apply, 1);
    connect(reset, &QPushButton::clicked, this, [this] {
      // Queued, so that any rebuild and refill happen after the button's own click has finished.
      QMetaObject::invokeMethod(
          this, [this] { resetFilters(); }, Qt::QueuedConnection);
    });
    connect(apply, &QPushButton::clicked, sheet, &QDialog::accept);
    layout->addWidget(buttons);
  };
  fill();
  // The sheet redraws itself with the filter values after every choice (see rebuild).
  _sheetRefill = fill;
  // Clears the refill when the sheet is gone, so rebuild no longer calls into its deleted layout.
  connect(sheet, &QObject::destroyed, this, [this] { _sheetRefill = {}; });
  sheet->open();
}

void AdminDataTable::buildSelectionBar(QVBoxLayout *into, const std::vector<int> &) {
  const auto &selection = *_fields.selection;
  _selectionBar = new QFrame(_content);
  _selectionBar->setObjectName(QStringLiteral("data-table-selection-bar"));
  _selectionBar->setAutoFillBackground(true);
  QPalette palette = _selectionBar->palette();
  palette.setColor(QPalette::Window, withOpacity(themeColor(ColorRole::primary), 0.08));
  _selectionBar->setPalette(palette);
  auto *flow = new FlowLayout(_selectionBar, 8, 8);
  flow->setContentsMargins(12, 8, 12, 8);
  auto *count = new QLabel(DataTableLogic::selectedText(_appState, int(selection.selected.size())),
                           _selectionBar);
  setKitFont(count, TextSize::bodyMedium, 700);
  flow->addWidget(count);
  const auto &searched = _logic.searched();
  // Select all is offered only while fewer ids are ticked than the search matches; with 3 of 40
  // ticked, it offers all 40. Only the counts are compared.
  if (selection.selected.size() < qsizetype(searched.size())) {
    _selectAll = new QToolButton(_selectionBar);
    _selectAll->setObjectName(QStringLiteral("data-table-select-all"));
    _selectAll->setText(DataTableLogic::selectAllText(_appState, int(searched.size())));
    setButtonKind(_selectAll, ButtonKind::text);
    connect(_selectAll, &QToolButton::clicked, this, [this] {
      QList<RowId> ids;
      for (int r : _logic.searched())
        ids.append(_fields.rowId ? _fields.rowId(_logic.row(r)) : QString::number(r));
      changeSelection(DataTableLogic::allOf(ids));
    });
    flow->addWidget(_selectAll);
  }
  _clearSelection = new QToolButton(_selectionBar);
  _clearSelection->setObjectName(QStringLiteral("data-table-clear-selection"));
  _clearSelection->setText(_appState.bilingual(UiText::clear));
  setButtonKind(_clearSelection, ButtonKind::text);
  connect(_clearSelection, &QToolButton::clicked, this, [this] { changeSelection({}); });
  flow->addWidget(_clearSelection);
  if (selection.actions) {
    QList<Json> chosen;
    // Only records in the current search results can reach the actions, so ticked ids outside the
    // query are not passed on.
    for (int r : searched) {
      const Json &record = _logic.row(r);
      if (selection.selected.contains(_fields.rowId ? _fields.rowId(record) : QString::number(r)))
        chosen.append(record);
    }
    for (QWidget *w : selection.actions(chosen)) flow->addWidget(w);
  }
  into->addWidget(_selectionBar);
}

QWidget *AdminDataTable::buildEmptyState(bool boxed) {
  // Boxed for the card layout; inside the table frame it sits without a frame below the header.
  QWidget *empty = boxed ? static_cast<QWidget *>(box()) : new QWidget;
  empty->setObjectName(QStringLiteral("data-table-empty"));
  auto *layout = new QVBoxLayout(empty);
  layout->setContentsMargins(24, 32, 24, 32);
  layout->setSpacing(8);
  auto *icon = new QLabel(empty);
  icon->setPixmap(kitIconPixmap(KitIcon::inventory, themeColor(ColorRole::secondaryText), 40,
                                devicePixelRatioF()));
  icon->setAlignment(Qt::AlignCenter);
  layout->addWidget(icon);
  const bool noMatch =
      !_fields.noMatchTitle.isEmpty() &&
      (_fields.rowsFiltered || (!_logic.query().trimmed().isEmpty() && !_logic.rows().empty()));
  auto *title = new QLabel(noMatch ? _fields.noMatchTitle : _fields.emptyTitle, empty);
  title->setObjectName(QStringLiteral("data-table-empty-title"));
  title->setTextFormat(Qt::PlainText);
  title->setAlignment(Qt::AlignCenter);
  setKitFont(title, TextSize::titleMedium, 800);
  layout->addWidget(title);
  auto *message = new QLabel(noMatch ? _fields.noMatchMessage : _fields.emptyMessage, empty);
  message->setTextFormat(Qt::PlainText);
  message->setWordWrap(true);
  message->setAlignment(Qt::AlignCenter);
  setInk(message, ColorRole::secondaryText);
  layout->addWidget(message);
  // The empty action belongs only to a truly empty list, not to a search or filter that found
  // nothing.
  if (_fields.emptyAction && !noMatch)
    if (QWidget *action = _fields.emptyAction()) layout->addWidget(action, 0, Qt::AlignCenter);
  return empty;
}

void AdminDataTable::buildTable(QVBoxLayout *into, const DataTablePage &page) {
  QFrame *frame = box(_content);
  auto *layout = new QVBoxLayout(frame);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  into->addWidget(frame);

  _view = new QTableView(frame);
  _view->setObjectName(QStringLiteral("data-table-view"));
  _view->setHorizontalHeader(new DataTableHeader(_view));
  _view->setModel(_model);
  _view->setItemDelegate(newDataTableCellDelegate(_view));
  _view->setFrameShape(QFrame::NoFrame);
  _view->setShowGrid(false);
  _view->setWordWrap(false);
  _view->setTextElideMode(Qt::ElideRight);
  _view->setSelectionMode(QAbstractItemView::NoSelection);
  _view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  _view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  _viewHeight = 0;
  _view->verticalHeader()->hide();
  _view->verticalHeader()->setDefaultSectionSize(kRowHeight);
  _view->horizontalHeader()->setSectionsClickable(true);
  _view->horizontalHeader()->setHighlightSections(false);
  // A new view gets its real width only when the layout places it: size the columns then.
  _view->viewport()->installEventFilter(this);
  connect(_view->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    // Sections of the tick or actions column map to no table column (c < 0) and do not sort. The
    // sort is queued because rebuild deletes this header.
    const int c = _model->tableColumn(section);
    if (c < 0 || !_logic.columns()[c].sortable) return;
    const QString key = _logic.columns()[c].key;
    QMetaObject::invokeMethod(
        this, [this, key] { tapHeader(key); }, Qt::QueuedConnection);
  });
  if (_fields.onRowTap)
    connect(_view, &QTableView::clicked, this, [this](const QModelIndex &index) {
      // With selection on, column 0 is the tick column, and clicks there do not open the row.
      if (_fields.selection && index.column() == 0) return;
      // A copy of the record, so onRowTap still holds valid data even if it causes a rebuild.
      const Json record = _logic.row(_model->recordIndex(index.row()));
      _fields.onRowTap(record);
    });

  if (_placeholdersShown) {
    // The view is hidden but kept in the layout. Eight skeleton lines stand in for rows, with each
    // column's flex so the shapes match the real table.
    _view->hide();
    auto *rows = new QWidget;
    auto *list = new QVBoxLayout(rows);
    list->setContentsMargins(12, 8, 12, 8);
    for (int i = 0; i < 8; ++i) {
      auto *line = new QHBoxLayout;
      line->setSpacing(12);
      if (_fields.selection) line->addWidget(new Skeleton(18, 18, 4));
      for (const auto &c : _logic.columns())
        line->addWidget(new Skeleton(std::nullopt, 13), std::max(1, c.flex));
      if (_fields.rowActions) line->addWidget(new Skeleton(28, 13));
      list->addLayout(line);
      list->addSpacing(16);
    }
    _placeholders = new SkeletonTheme(rows, frame);
    _placeholders->setObjectName(QStringLiteral("data-table-placeholders"));
    layout->addWidget(_view);
    layout->addWidget(_placeholders);
    return;
  }

  layout->addWidget(_view);
  if (page.records.empty()) {
    // The header stays; the body is the empty state.
    _viewHeight = _view->horizontalHeader()->sizeHint().height();
    _view->setFixedHeight(_viewHeight);
    _empty = buildEmptyState(false);
    layout->addWidget(_empty);
  } else {
    for (int r = 0; r < _model->rowCount(); ++r) {
      const Json &record = _logic.row(_model->recordIndex(r));
      for (int c = 0; c < _logic.columns().size(); ++c) {
        const auto &column = _logic.columns()[c];
        if (!column.cell) continue;
        if (QWidget *cell = column.cell(record)) {
          // The cell's widget keeps the padding of the side it is aligned to (the next
          // column's own padding keeps the gap on the other side).
          auto *holder = new QWidget;
          auto *line = new QHBoxLayout(holder);
          line->setContentsMargins(kDataTableCellPadding, 0,
                                   column.numeric ? kDataTableCellPadding : 0, 0);
          line->setSpacing(0);
          line->addWidget(cell);
          _view->setIndexWidget(_model->index(r, _model->modelColumn(c)), holder);
        }
      }
      if (_fields.rowActions) {
        auto *actions = new QWidget;
        auto *row = new QHBoxLayout(actions);
        // The actions are right-aligned in their cell with a 4 px gap at the right edge.
        row->setContentsMargins(0, 0, 4, 0);
        row->setSpacing(0);
        row->addStretch(1);
        for (QWidget *w : _pageActions[r]) row->addWidget(w);
        _view->setIndexWidget(_model->index(r, _model->actionsModelColumn()), actions);
      }
    }
    // The body is at most maxTableHeight high; taller content scrolls inside the box.
    const int body = _model->rowCount() * kRowHeight;
    const int header = _view->horizontalHeader()->sizeHint().height();
    // For example, with a 40 px header, 10 rows (480 px) and maxTableHeight 300, the height is 40
    // + 300 + 2 = 342, and the rows scroll inside it.
    _viewHeight = header + std::min(body, int(_fields.maxTableHeight)) + 2;
    _view->setFixedHeight(_viewHeight);
  }

  if (_fields.selection) {
    // A child of the header, placed by hand over the tick column because the model's header has no
    // checkbox of its own.
    _headerBox = new QCheckBox(_view->horizontalHeader());
    _headerBox->setObjectName(QStringLiteral("data-table-header-box"));
    _headerBox->setChecked(DataTableLogic::headerTicked(_fields.selection->selected, pageIds()));
    connect(_headerBox, &QCheckBox::clicked, this, [this](bool ticked) {
      changeSelection(DataTableLogic::withPage(_fields.selection->selected, pageIds(), ticked));
    });
    // The header's geometry changes whenever columns are resized, so the box is placed again each
    // time.
    connect(_view->horizontalHeader(), &QHeaderView::geometriesChanged, this,
            &AdminDataTable::placeHeaderBox);
  }
  layoutColumns();
}

void AdminDataTable::placeHeaderBox() {
  if (!_headerBox || !_view) return;
  const QSize hint = _headerBox->sizeHint();
  const int h = _view->horizontalHeader()->height();
  // Centred in the tick slot: a 16 px wide box gets x = (40 - 16) / 2 = 12.
  _headerBox->setGeometry((kTickSlot - hint.width()) / 2, (h - hint.height()) / 2, hint.width(),
                          hint.height());
  _headerBox->show();
}

void AdminDataTable::layoutColumns() {
  if (!_view) return;
  auto *header = _view->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Fixed);
  int fixed = 0;
  if (_fields.selection) {
    header->resizeSection(0, kTickSlot);
    fixed += kTickSlot;
  }
  const auto &columns = _logic.columns();
  QList<std::pair<int, int>> shares;
  int least = 0;
  // A column's least width is its content's: the padding around it comes on top.
  for (const auto &c : columns) {
    // Each entry is (flex, least width). A minWidth of 0 means no least width; a minWidth of 100
    // becomes 100 plus the padding on both sides.
    shares.append({c.flex, c.minWidth > 0 ? c.minWidth + 2 * kDataTableCellPadding : 0});
    // Every column counts at least 24 px towards the total of least widths.
    least += std::max(24, shares.last().second);
  }
  if (_fields.rowActions) {
    // Short of room, the actions stand side by side and the columns keep the rest.
    const int room = _view->viewport()->width() - fixed;
    // For example, if the columns need 500 px at least, the full actions width is 120 and only 560
    // px are free, the tight width is used instead.
    const int actions = least + _actionsWidth > room ? _actionsTight : _actionsWidth;
    header->resizeSection(_model->actionsModelColumn(), actions);
    fixed += actions;
  }
  const int available = std::max(0, _view->viewport()->width() - fixed);
  const QList<int> widths = DataTableLogic::columnWidths(shares, available);
  int total = fixed;
  for (int c = 0; c < columns.size(); ++c) {
    // No column is made narrower than 24 px, even when columnWidths hands out less.
    header->resizeSection(_model->modelColumn(c), std::max(24, widths[c]));
    total += std::max(24, widths[c]);
  }
  // Least widths beyond the room: the table scrolls sideways instead of cutting its end.
  const bool scrolls = total > _view->viewport()->width();
  _view->setHorizontalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  // _viewHeight is 0 while placeholders show, so the height is then left alone. Otherwise the
  // scroll bar's height is added so it does not cover the last row.
  if (_viewHeight > 0)
    _view->setFixedHeight(_viewHeight +
                          (scrolls ? _view->horizontalScrollBar()->sizeHint().height() : 0));
  placeHeaderBox();
}

void AdminDataTable::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  layoutColumns();
}

bool AdminDataTable::eventFilter(QObject *watched, QEvent *event) {
  // The viewport is sized by the layout after the view is built; this is where the columns first
  // get their real widths.
  if (event->type() == QEvent::Resize && _view && watched == _view->viewport()) layoutColumns();
  return QWidget::eventFilter(watched, event);
}

void AdminDataTable::buildCards(QVBoxLayout *into, const DataTablePage &page) {
  if (_placeholdersShown) {
    auto *cards = new QWidget;
    auto *list = new QVBoxLayout(cards);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(10);
    // Five card-shaped skeletons stand in for the list while loading or waiting.
    for (int i = 0; i < 5; ++i) list->addWidget(new Skeleton(std::nullopt, 96, 16));
    _placeholders = new SkeletonTheme(cards, _content);
    _placeholders->setObjectName(QStringLiteral("data-table-placeholders"));
    into->addWidget(_placeholders);
    return;
  }
  if (page.records.empty()) {
    _empty = buildEmptyState(true);
    into->addWidget(_empty);
    return;
  }
  _cards = new QWidget(_content);
  _cards->setObjectName(QStringLiteral("data-table-cards"));
  auto *list = new QVBoxLayout(_cards);
  list->setContentsMargins(0, 0, 0, 0);
  list->setSpacing(10);
  for (int r = 0; r < int(page.records.size()); ++r) {
    const Json &record = _logic.row(page.records[size_t(r)]);
    const RowId id = _model->rowId(r);
    // _pageActions was filled in the order of page.records, so index r matches this card.
    const QList<QWidget *> &actions = _pageActions[r];
    QWidget *card = nullptr;
    if (_fields.cardBuilder) {
      // A builder may return null, and then that record gets no card (see below).
      card = _fields.cardBuilder(record, actions);
    } else {
      QFrame *frame = box();
      auto *lines = new QVBoxLayout(frame);
      lines->setContentsMargins(14, 12, 14, 12);
      for (const auto &column : _logic.columns()) {
        auto *line = new QHBoxLayout;
        auto *label = new QLabel(column.label, frame);
        label->setTextFormat(Qt::PlainText);
        setInk(label, ColorRole::secondaryText);
        line->addWidget(label);
        line->addStretch(1);
        // A column with a cell widget shows it; otherwise the column's text is shown bold and
        // aligned right.
        if (QWidget *cell = column.cell ? column.cell(record) : nullptr) {
          line->addWidget(cell);
        } else {
          auto *value = new QLabel(column.text(record), frame);
          value->setTextFormat(Qt::PlainText);
          value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
          setKitFont(value, TextSize::bodyMedium, 700);
          line->addWidget(value);
        }
        lines->addLayout(line);
      }
      if (!actions.isEmpty()) {
        auto *divider = new QFrame(frame);
        divider->setFrameShape(QFrame::HLine);
        lines->addWidget(divider);
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        for (QWidget *w : actions) row->addWidget(w);
        lines->addLayout(row);
      }
      card = frame;
    }
    if (!card) continue;
    // The key row-<id> is used both as a property and as the object name.
    card->setProperty("elementKey", QString(QStringLiteral("row-") + id));
    card->setObjectName(QStringLiteral("row-") + id);
    if (_fields.onRowTap) {
      new HoverTap(card, 1.02, 0.97);
      const int recordIndex = page.records[size_t(r)];
      // Captures the record's index rather than the record, so the tap reads the row the logic
      // holds at that moment.
      new TapFilter(card, [this, recordIndex] { _fields.onRowTap(_logic.row(recordIndex)); });
    }
    QWidget *item = card;
    if (_fields.selection) {
      item = new QWidget;
      auto *row = new QHBoxLayout(item);
      row->setContentsMargins(0, 0, 0, 0);
      auto *tick = new QCheckBox(item);
      tick->setObjectName(QStringLiteral("row-tick-") + id);
      tick->setChecked(_fields.selection->selected.contains(id));
      connect(tick, &QCheckBox::clicked, this, [this, id] {
        changeSelection(DataTableLogic::toggled(_fields.selection->selected, id));
      });
      _cardBoxes.append(tick);
      row->addWidget(tick, 0, Qt::AlignTop);
      row->addWidget(card, 1);
    }
    // The card's position r is passed on, so each card in the list gets its own place in the entry
    // sequence.
    list->addWidget(new StaggerIn(r, item));
  }
  into->addWidget(_cards);
}

void AdminDataTable::buildPager(QVBoxLayout *into, const DataTablePage &page) {
  _pager = new QWidget(_content);
  _pager->setObjectName(QStringLiteral("data-table-pager"));
  auto *row = new QHBoxLayout(_pager);
  row->setContentsMargins(0, 0, 0, 0);
  _range = new QLabel(DataTableLogic::rangeText(_appState, page), _pager);
  _range->setObjectName(QStringLiteral("data-table-range"));
  setInk(_range, ColorRole::secondaryText);
  row->addWidget(_range, 1);
  _previous = new QToolButton(_pager);
  _previous->setObjectName(QStringLiteral("data-table-previous"));
  _previous->setIcon(chevronLeft());
  _previous->setToolTip(tr2("Previous", QStringLiteral("পূর্ববর্তী")));
  // Previous is disabled on page 1 and Next on the last page. The page number is captured once,
  // since every rebuild makes a new pager.
  _previous->setEnabled(page.page > 1);
  const int p = page.page;
  connect(_previous, &QToolButton::clicked, this, [this, p] { goToPage(p - 1); });
  row->addWidget(_previous);
  auto *number =
      new QLabel(QString::number(p) + QStringLiteral(" / ") + QString::number(page.pages), _pager);
  number->setObjectName(QStringLiteral("data-table-page"));
  setKitFont(number, TextSize::bodyMedium, 700);
  row->addWidget(number);
  _next = new QToolButton(_pager);
  _next->setObjectName(QStringLiteral("data-table-next"));
  _next->setIcon(kitIcon(KitIcon::chevronRight, ColorRole::onSurface));
  _next->setToolTip(tr2("Next", QStringLiteral("পরবর্তী")));
  _next->setEnabled(p < page.pages);
  connect(_next, &QToolButton::clicked, this, [this, p] { goToPage(p + 1); });
  row->addWidget(_next);
  into->addWidget(_pager);
}

} // namespace kordal

#include "moc_ui_data_table.cpp"
