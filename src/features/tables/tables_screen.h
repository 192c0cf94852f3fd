#pragma once
// The tables page: every table as a status-coloured tile grouped by floor (the board) or as a
// searchable list, filtered by branch, floor and status; a tile's menu changes its status, and
// tables are added, edited and deleted in the table form and exported as CSV.

#include "app_state/state_slice.h"
#include "core/json.h"
#include "features/tables/model/tables_model.h"
#include "ui/ui_screen_action.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>

class QGridLayout;
class QMenu;
class QVBoxLayout;

namespace kordal {

class AdminDataTable;
class AppState;
struct AuthSession;
class ListPage;

namespace detail {

// The tiles of one floor: 6 columns from 1100 px, 4 from 820, 3 from 520, else 2; 12 px apart.
class TableTileGrid : public QWidget {
  Q_OBJECT
public:
  explicit TableTileGrid(QList<QWidget *> tiles, QWidget *parent = nullptr);
  static int columnsFor(int width);
  int columns() const { return _columns; }

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  void _place(int columns);

  QList<QWidget *> _tiles;
  QGridLayout *_grid = nullptr;
  int _columns = 0;
};

// A table's tile, painted in one widget so a board of hundreds stays quick: the status dot,
// the number (or name), the premium mark, the name below, the seats and minimum charge, the
// status badge and the not-bookable lock. The menu button is its only child.
class TableBoardTile : public QWidget {
  Q_OBJECT
public:
  struct Face {
    QString title;
    QString name;
    QString seats;
    QString charge;
    QString status;
    QString statusCode;
    QString lockTip;
    bool premium = false;
    bool locked = false;
    bool dimmed = false;
  };
  TableBoardTile(Face face, QWidget *parent = nullptr);
  const Face &face() const { return _face; }
  // The lock's place, for its tooltip.
  QRect lockRect() const;
  std::function<void()> onClick;
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  bool event(QEvent *event) override;

private:
  Face _face;
};

} // namespace detail

class TablesScreen : public QWidget {
  Q_OBJECT
public:
  explicit TablesScreen(AppState &state, QWidget *parent = nullptr);
  ~TablesScreen() override;

  const Json &tables() const { return _tables; }
  const Json &floors() const { return _floors; }
  const Json &branches() const { return _branches; }
  bool boardView() const { return _boardView; }
  void setBoardView(bool board);
  QString branchFilter() const { return _branchFilter; }
  QString floorFilter() const { return _floorFilter; }
  QString statusFilter() const { return _statusFilter; }
  // The filter bar's choices: a branch resets the floor filter.
  void setBranchFilter(const QString &value);
  void setFloorFilter(const QString &value);
  void setStatusFilter(const QString &value);
  void resetFilters();
  bool loading() const { return _loading; }
  // The storefront subdomain for table links, and whether its read has ended.
  const QString &subdomain() const { return _subdomain; }
  bool subdomainLoaded() const { return _subdomainLoaded; }
  // Why the QR entries are off: the address read failed; empty while loading or loaded.
  const QString &subdomainFailure() const { return _subdomainFailure; }
  bool printing() const { return _printing; }
  bool exporting() const { return _exportAction.busy(); }
  const std::optional<QString> &error() const { return _error; }
  ListPage *frame() const { return _frame; }
  AdminDataTable *table() const { return _table; }

  // The demo's refusal of the write, else the refusal of a missing permission, else none.
  std::optional<QString> tablesWriteBlock(const QString &method, const QString &path,
                                          const std::optional<QString> &permission = {}) const;

  Json _visibleTables() const;
  bool filtersActive() const;
  QList<TableFloorGroup> _floorGroups() const;
  // The tile's menu; the caller owns it.
  QMenu *_tileMenu(const Json &row);
  QList<QWidget *> _rowActions(const Json &row);
  QWidget *_tableCard(const Json &row, const QList<QWidget *> &actions);
  // The CSV of the rows with the filter line, and that line for the filters in force.
  QString tablesCsv(const Json &rows, const QString &filter);
  QString filterText() const;

  QCoro::Task<> _load();
  QCoro::Task<> _loadSubdomain();
  // The QR cards of the visible tables on A4 sheets.
  QCoro::Task<> _printAllQrs();
  void _openQr(const Json &row);
  QCoro::Task<> _export();
  QCoro::Task<bool> _openForm(std::optional<Json> editing,
                              std::optional<QString> prefillBranch = std::nullopt,
                              std::optional<QString> prefillFloor = std::nullopt);
  // Every "Add table" control: the refusal in a message bar, else the form.
  void addTable(std::optional<QString> prefillBranch = std::nullopt,
                std::optional<QString> prefillFloor = std::nullopt);
  QCoro::Task<> _setStatus(Json row, QString status);
  QCoro::Task<bool> _confirmDelete(Json row);

protected:
  void showEvent(QShowEvent *event) override;

private:
  using Watched = std::tuple<QString, bool, std::shared_ptr<const AuthSession>>;

  void _update();
  QWidget *_buildHeader();
  QWidget *_buildFilterBar();
  QWidget *_buildBoard();
  QWidget *_floorHeader(const TableFloorGroup &group);
  QWidget *_tableTile(const Json &row);
  void _setTableFields();
  bool _can(const char *permission) const;
  QMap<qint64, QString> _floorNames() const;
  void _openLater(const Json &row);

  AppState &_state;
  Json _tables = Json::array();
  Json _floors = Json::array();
  Json _branches = Json::array();
  bool _boardView = true;
  QString _branchFilter = QStringLiteral("all");
  QString _floorFilter = QStringLiteral("all");
  QString _statusFilter = QStringLiteral("all");
  bool _loading = true;
  QString _subdomain;
  bool _subdomainLoaded = false;
  QString _subdomainFailure;
  QWidget *_qrNotice = nullptr;
  QLabel *_qrNoticeText = nullptr;
  bool _printing = false;
  std::optional<QString> _error;
  // Only the newest load applies its answer.
  quint64 _generation = 0;
  ScreenAction _exportAction;
  ListPage *_frame = nullptr;
  QWidget *_body = nullptr;
  QVBoxLayout *_filterSlot = nullptr;
  QVBoxLayout *_boardSlot = nullptr;
  QPointer<QWidget> _filterBar;
  QPointer<QWidget> _board;
  AdminDataTable *_table = nullptr;
  Json _headerShown;
  Json _filterShown;
  Json _boardShown;
  Json _tableShown;
  Json _fabShown;
  std::unique_ptr<StateSlice<Watched>> _slice;
};

} // namespace kordal
