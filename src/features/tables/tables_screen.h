#pragma once
// The tables page: every table as a status-coloured tile grouped by floor (the board) or as a
// searchable list, filtered by branch, floor and status; a tile's menu changes its status, and
// tables are added, edited and deleted in the table form and exported as CSV.

#include "core/json.h"
#include "features/tables/model/tables_model.h"
#include "ui/ui_list_screen.h"

#include <QCoroTask>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QMenu;
class QVBoxLayout;

namespace kordal {

class AppState;

namespace detail {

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

// The texts of the tables' CSV in the language shown, read where the state lives.
struct TablesCsvTexts {
  QString title, summary;
  bool bengali = false;
};
TablesCsvTexts tablesCsvTexts(const AppState &state);
// The CSV of the rows (the six columns of the list, floorNames as they take it) with the filter
// line; safe on any thread.
QString tablesCsv(const TablesCsvTexts &texts, const Json &rows,
                  const QMap<qint64, QString> &floorNames, const QString &filter);

class TablesScreen : public ListScreen {
  Q_OBJECT
public:
  explicit TablesScreen(AppState &state, QWidget *parent = nullptr);
  ~TablesScreen() override;

  const Json &tables() const { return rows(); }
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
  // The storefront subdomain for table links, and whether its read has ended.
  const QString &subdomain() const { return _subdomain; }
  bool subdomainLoaded() const { return _subdomainLoaded; }
  // Why the QR entries are off: the address read failed; empty while loading or loaded.
  const QString &subdomainFailure() const { return _subdomainFailure; }
  bool printing() const { return _printing; }

  // The demo's refusal of the write, else the refusal of a missing permission, else none.
  std::optional<QString> tablesWriteBlock(const QString &method, const QString &path,
                                          const std::optional<QString> &permission = {}) const;
  // The refusal of the write with the permission it needs ("tables.create" …).
  std::optional<QString> writeBlock(const QString &method) const override;

  Json _visibleTables() const;
  bool filtersActive() const;
  QList<TableFloorGroup> _floorGroups() const;
  // The tile's menu; the caller owns it.
  QMenu *_tileMenu(const Json &row);
  // QR, Edit and Delete as allowed.
  QList<QWidget *> _rowActions(const Json &row) override;
  QWidget *_card(const Json &row, const QList<QWidget *> &actions) override;
  // The filter line of the export for the filters in force.
  QString filterText() const;

  QCoro::Task<> _loadSubdomain();
  // The QR cards of the visible tables on A4 sheets.
  QCoro::Task<> _printAllQrs();
  void _openQr(const Json &row);
  QCoro::Task<> _export() override;
  QCoro::Task<> _openForm(std::optional<Json> editing) override;
  // The form for a new table (none) or the row; true when it saved (after the reload).
  QCoro::Task<bool> openForm(std::optional<Json> editing,
                             std::optional<QString> prefillBranch = std::nullopt,
                             std::optional<QString> prefillFloor = std::nullopt);
  // Every "Add table" control: the refusal in a message bar, else the form.
  void addTable(std::optional<QString> prefillBranch = std::nullopt,
                std::optional<QString> prefillFloor = std::nullopt);
  QCoro::Task<> _setStatus(Json row, QString status);

private:
  QCoro::Task<ListRead> _read() override;
  PageHeader::Fields _headerTexts() override;
  Json _headerInputs() const override;
  void _take(Json reply) override;
  Json _tableInputs() const override;
  // The filter bar, the board or the list, each built again only when what it shows changed.
  void _setTableFields() override;
  void _add() override;
  std::optional<QString> _addBlock() const override;
  QWidget *_buildFilterBar();
  QWidget *_buildBoard();
  QWidget *_floorHeader(const TableFloorGroup &group);
  QWidget *_tableTile(const Json &row);
  void _setListFields();
  bool _can(const char *permission) const;
  QMap<qint64, QString> _floorNames() const;
  void _openLater(const Json &row);

  Json _floors = Json::array();
  Json _branches = Json::array();
  bool _boardView = true;
  QString _branchFilter = QStringLiteral("all");
  QString _floorFilter = QStringLiteral("all");
  QString _statusFilter = QStringLiteral("all");
  QString _subdomain;
  bool _subdomainLoaded = false;
  QString _subdomainFailure;
  QWidget *_qrNotice = nullptr;
  QLabel *_qrNoticeText = nullptr;
  bool _printing = false;
  QWidget *_body = nullptr;
  QVBoxLayout *_filterSlot = nullptr;
  QVBoxLayout *_boardSlot = nullptr;
  QPointer<QWidget> _filterBar;
  QPointer<QWidget> _board;
  Json _filterShown;
  Json _boardShown;
  Json _listShown;
};

} // namespace kordal
