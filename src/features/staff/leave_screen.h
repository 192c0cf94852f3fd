#pragma once
// The managers' leave page: three figures over all applications, then three tabs — the leave
// applications (filtered by status, approved or rejected through the review sheet), the yearly
// balances of every employee per leave type as the server computes them, and the leave types
// (added, edited and deleted through the type sheet). Every change needs "leaves.manage".

#include "core/json.h"
#include "features/staff/staff_common.h"
#include "features/staff/staff_list_screen.h"
#include "ui/ui_data_table_logic.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace kordal {

class AdminDataTable;
class AppState;

enum class LeaveTab { applications, balances, types };
// "applications", "balances", "types": the tab's name in keys and file names.
QString leaveTabName(LeaveTab tab);

// The columns of each tab, also those of its export.
QList<AdminColumn> leaveApplicationColumns(const staff::StaffWords &words,
                                           const QMap<qint64, QString> &employees,
                                           const QMap<qint64, QString> &types);
QList<AdminColumn> leaveBalanceColumns(const staff::StaffWords &words);
QList<AdminColumn> leaveTypeColumns(const staff::StaffWords &words);

// staffWriteBlock of the write with the permission "leaves.manage".
std::optional<QString> leaveWriteBlock(const AppState &state, const QString &method,
                                       const QString &path);

// The list screen's rows are the leave types: its Add, Edit and Delete are theirs.
class LeaveScreen : public StaffListScreen {
  Q_OBJECT
public:
  explicit LeaveScreen(AppState &state, QWidget *parent = nullptr);
  ~LeaveScreen() override;

  const Json &applications() const { return _applications; }
  const Json &types() const { return rows(); }
  const Json &balances() const { return _balances; }
  const Json &employees() const { return _employees; }
  LeaveTab tab() const { return _tab; }
  const QString &statusFilter() const { return _statusFilter; }
  const QString &year() const { return _year; }
  QWidget *figures() const { return _figures(); }
  using ListScreen::table;
  AdminDataTable *table(LeaveTab tab) const;

  void setTab(LeaveTab tab);
  void setStatusFilter(const QString &status);
  // The CSV of the current tab, as the export writes it.
  QString exportText();

  std::optional<QString> writeBlock(const QString &method) const override;

  QList<QWidget *> _applicationActions(const Json &row);
  QList<QWidget *> _typeActions(const Json &row);
  QList<QWidget *> _rowActions(const Json &row) override;
  QWidget *_applicationCard(const Json &row, const QList<QWidget *> &actions);
  QWidget *_balanceCard(const Json &row);
  QWidget *_typeCard(const Json &row, const QList<QWidget *> &actions);
  QWidget *_card(const Json &row, const QList<QWidget *> &actions) override;

  QCoro::Task<> _export() override;
  QCoro::Task<> _openForm(std::optional<Json> editing) override;
  // The type sheet for a new type (none) or the row; true when it saved.
  QCoro::Task<bool> _openTypeForm(std::optional<Json> editing);
  // action: "approve" or "reject"; true when the review was sent.
  QCoro::Task<bool> _openReview(Json row, QString action);
  QCoro::Task<bool> _deleteType(Json row);

private:
  // What makes the current tab's CSV from the words and rows taken now, off the GUI thread.
  std::function<QString()> _exportJob() const;
  QCoro::Task<ListRead> _read() override;
  void _take(Json reply) override;
  bool _mayCreate() const override;
  bool _mayEdit() const override;
  bool _mayDelete() const override;
  AddPlaces _addPlaces() const override;
  PageHeader::Fields _headerTexts() override;
  Json _headerInputs() const override;
  void _setTableFields() override;
  void _updateParts() override;
  QWidget *_buildFigures();
  QWidget *_buildTabs();
  void _setApplicationFields();
  void _setBalanceFields();
  void _setTypeFields();
  bool _canManage() const;
  bool _firstLoad() const;

  Json _applications = Json::array();
  Json _balances = Json::array();
  Json _employees = Json::array();
  LeaveTab _tab = LeaveTab::applications;
  QString _statusFilter = QStringLiteral("pending");
  QString _year;
  QVBoxLayout *_tabSlot = nullptr;
  QWidget *_tabs = nullptr;
  AdminDataTable *_applicationTable = nullptr;
  AdminDataTable *_balanceTable = nullptr;
  Json _figuresShown;
  Json _tabsShown;
  Json _applicationsShown;
  Json _balancesShown;
};

} // namespace kordal
