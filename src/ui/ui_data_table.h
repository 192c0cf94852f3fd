#pragma once
// The back office's one list component. The screen hands in its records (already narrowed by
// its own filters), columns, filters and selection on every rebuild; the table keeps the
// search text, page and sort (DataTableLogic), shows one page as a table on expanded and wider
// windows or as cards on narrower ones, and reports filter picks and selection changes back.
// Only the page's records reach the model.

#include "ui/ui_data_table_logic.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QStyledItemDelegate;
class QTableView;
class QToolButton;
class QVBoxLayout;

class QTimer;

namespace kordal {

class SizeClassWatch;

// The room on each side of a cell's content and of a column title, so neighbouring columns
// never touch and a right-aligned number ends where its title does.
inline constexpr int kDataTableCellPadding = 8;

// Draws the table's text cells inset by kDataTableCellPadding.
QStyledItemDelegate *newDataTableCellDelegate(QObject *parent);

// The table's column titles, each cut with "…" to its section and the whole title as the
// section's tooltip when cut (under a style sheet the header ignores its elide mode).
class DataTableHeader final : public QHeaderView {
  Q_OBJECT

public:
  explicit DataTableHeader(QWidget *parent = nullptr);
  // The title as the section draws it.
  QString shownTitle(int logicalIndex) const;
  // The whole title, shown when the drawn one is cut; empty otherwise.
  QString titleToolTip(int logicalIndex) const;

protected:
  void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override;
  void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
  bool viewportEvent(QEvent *event) override;

private:
  QString elided(const QStyleOptionHeader &option, int logicalIndex) const;
  // While set, the style draws the section without its title (paintSection draws it inset).
  mutable bool _bare = false;
};

// The rows of the shown page. Columns: the tick box (with a selection), the table's columns,
// then the actions (with row actions).
class DataTableModel : public QAbstractTableModel {
  Q_OBJECT
public:
  enum Role {
    ElementKeyRole = Qt::UserRole + 1, // "row-" + the record's id
    RowIdRole,
    RecordIndexRole, // index into the records handed in
  };

  explicit DataTableModel(QObject *parent = nullptr);

  struct Layout {
    bool selectColumn = false;
    bool actionsColumn = false;
  };
  // Shows the page's records of logic; selected ids are ticked.
  void setPage(const DataTableLogic *logic, const std::vector<int> &records,
               std::function<RowId(const Json &)> rowId, Layout layout, QSet<RowId> selected,
               QString actionsHeader);

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role) override;

  // The table column of a model column; -1 for the tick box and actions columns.
  int tableColumn(int modelColumn) const;
  int modelColumn(int tableColumn) const;
  int actionsModelColumn() const;
  int recordIndex(int row) const { return _records[static_cast<size_t>(row)]; }
  RowId rowId(int row) const { return _ids[row]; }

Q_SIGNALS:
  // The tick box of a row was toggled.
  void tickToggled(const RowId &id);

private:
  const DataTableLogic *_logic = nullptr;
  std::vector<int> _records;
  QList<RowId> _ids;
  QList<QStringList> _texts;
  Layout _layout;
  QSet<RowId> _selected;
  QString _actionsHeader;
};

struct AdminDataTableFields {
  QList<AdminColumn> columns = {};
  Json rows = Json::array();
  // The screen's rows shared with the table instead of rows (not copied).
  std::shared_ptr<const Json> sharedRows = {};
  // The columns' value functions read only their row and what they hold by value (no screen,
  // no state), so a long list of shared rows may get its search texts on worker threads.
  bool valuesOffGuiThread = false;
  bool loading = false;
  std::function<RowId(const Json &)> rowId = {};
  std::function<QList<QWidget *>(const Json &)> rowActions = {};
  std::function<void(const Json &)> onRowTap = {};
  bool searchable = true;
  std::optional<QString> searchHint = {};
  QList<DataTableFilter> filters = {};
  int pageSize = DataTableLogic::kDefaultPageSize;
  std::function<QWidget *(const Json &, const QList<QWidget *> &)> cardBuilder = {};
  QString emptyTitle = {};
  QString emptyMessage = {};
  std::function<QWidget *()> emptyAction = {};
  // Shown instead of the empty texts (and without the action) when records exist but the
  // search, or the screen's own filters (rowsFiltered), leave none; unused when empty.
  QString noMatchTitle = {};
  QString noMatchMessage = {};
  bool rowsFiltered = false;
  double maxTableHeight = 560;
  std::optional<DataTableSelection> selection = {};
};

class AdminDataTable : public QWidget {
  Q_OBJECT
public:
  AdminDataTable(AppState &appState, AdminDataTableFields fields, QWidget *parent = nullptr);
  ~AdminDataTable() override;

  // The screen's rebuild: new records, columns, filters and selection; the search text, page
  // and sort stay.
  void setFields(AdminDataTableFields fields);
  const AdminDataTableFields &fields() const { return _fields; }
  // The rows shown: sharedRows, or else rows.
  const Json &rows() const { return _logic.rows(); }
  const DataTableLogic &logic() const { return _logic; }
  DataTableModel *model() const { return _model; }
  // True when the records show as a table (expanded and wider windows).
  bool tableLayout() const { return _wide; }
  // True while a typed search waits for a long list's search texts (placeholders show).
  bool searchWaiting() const { return _searchWaiting; }
  // True while a long list's shared rows get their search texts on worker threads.
  bool searchTextsBuilding() const { return _searchAhead; }

  // Parts, for tests and screens; null when not shown.
  QLineEdit *searchField() const { return _search; }
  QTableView *tableView() const { return _view; }
  QCheckBox *headerBox() const { return _headerBox; }
  QWidget *cardList() const { return _cards; }
  QWidget *emptyState() const { return _empty; }
  QWidget *placeholders() const { return _placeholders; }
  QWidget *pager() const { return _pager; }
  QLabel *rangeLabel() const { return _range; }
  QToolButton *previousButton() const { return _previous; }
  QToolButton *nextButton() const { return _next; }
  QWidget *selectionBar() const { return _selectionBar; }
  QToolButton *selectAllButton() const { return _selectAll; }
  QToolButton *clearSelectionButton() const { return _clearSelection; }
  QToolButton *filtersButton() const { return _filtersButton; }
  QComboBox *filterBox(const QString &key) const;
  // The shown cards' tick boxes in page order (card layout with a selection).
  QList<QCheckBox *> cardBoxes() const { return _cardBoxes; }

  // The same as the user's actions.
  void tapHeader(const QString &key);
  void goToPage(int page);
  void pickFilter(const QString &key, const QString &value);
  void resetFilters();
  void openFilterSheet();

protected:
  void resizeEvent(QResizeEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void rebuild();
  void buildToolbar(QVBoxLayout *into);
  void buildSelectionBar(QVBoxLayout *into, const std::vector<int> &page);
  void buildTable(QVBoxLayout *into, const DataTablePage &page);
  void buildCards(QVBoxLayout *into, const DataTablePage &page);
  void buildPager(QVBoxLayout *into, const DataTablePage &page);
  QWidget *buildEmptyState(bool boxed);
  QComboBox *filterCombo(const DataTableFilter &filter, QWidget *parent);
  void layoutColumns();
  void placeHeaderBox();
  void changeSelection(const QSet<RowId> &next);
  QList<RowId> pageIds() const;
  QString tr2(const char *en, const QString &bn) const;
  void startSearchAhead();
  void stopSearchAhead();
  // The search texts of the rows' columns, one worker task a column, handed to the logic of
  // that generation as each one ends.
  QCoro::Task<> buildSearchAhead(quint64 generation, std::shared_ptr<const Json> rows,
                                 QList<AdminColumn> columns,
                                 std::shared_ptr<std::atomic_bool> stop);

  AppState &_appState;
  AdminDataTableFields _fields;
  DataTableLogic _logic;
  DataTableModel *_model;
  QTimer *_searchWarm = nullptr; // builds the search's texts of a long list in idle turns
  // Shared rows of a long list get their search texts on workers instead; set to stop them.
  std::shared_ptr<std::atomic_bool> _searchAheadStop;
  bool _searchAhead = false;
  // A typed search waits for _searchWarm; placeholders show instead of records.
  bool _searchWaiting = false;
  bool _placeholdersShown = false;
  SizeClassWatch *_watch = nullptr;
  bool _wide = false;
  QList<QList<QWidget *>> _pageActions;

  QLineEdit *_search = nullptr;
  QWidget *_toolbar = nullptr;
  QWidget *_content = nullptr; // everything below the toolbar, rebuilt
  QTableView *_view = nullptr;
  QCheckBox *_headerBox = nullptr;
  QWidget *_cards = nullptr;
  QWidget *_empty = nullptr;
  QWidget *_placeholders = nullptr;
  QWidget *_pager = nullptr;
  QLabel *_range = nullptr;
  QToolButton *_previous = nullptr;
  QToolButton *_next = nullptr;
  QWidget *_selectionBar = nullptr;
  QToolButton *_selectAll = nullptr;
  QToolButton *_clearSelection = nullptr;
  QToolButton *_filtersButton = nullptr;
  QWidget *_filterRow = nullptr;
  QList<QCheckBox *> _cardBoxes;
  QPointer<QDialog> _sheet;
  std::function<void()> _sheetRefill;
  QAction *_searchClear = nullptr;
  int _actionsWidth = 0;
  // The actions column when the columns' least widths leave no room for _actionsWidth: the
  // widest row of the page's actions side by side.
  int _actionsTight = 0;
  // The view's height without a sideways scroll bar; 0 while it has none of its own.
  int _viewHeight = 0;
};

} // namespace kordal
