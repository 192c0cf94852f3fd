#pragma once
// The managers' leave page: three figures over all applications, then three tabs — the leave
// applications (filtered by status, approved or rejected through the review sheet), the yearly
// balances of every employee per leave type as the server computes them, and the leave types
// (added, edited and deleted through the type sheet). Every change needs "leaves.manage".

#include "app_state/state_slice.h"
#include "core/json.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_screen_action.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <tuple>

class QVBoxLayout;

namespace kordal {

class AdminDataTable;
class AppState;
struct AuthSession;
class ListPage;

enum class LeaveTab { applications, balances, types };
// "applications", "balances", "types": the tab's name in keys and file names.
QString leaveTabName(LeaveTab tab);

// The columns of each tab, also those of its export.
QList<AdminColumn> leaveApplicationColumns(AppState &state, const QMap<qint64, QString> &employees,
                                           const QMap<qint64, QString> &types);
QList<AdminColumn> leaveBalanceColumns(AppState &state);
QList<AdminColumn> leaveTypeColumns(AppState &state);

// staffWriteBlock of the write with the permission "leaves.manage".
std::optional<QString> leaveWriteBlock(const AppState &state, const QString &method,
                                       const QString &path);

class LeaveScreen : public QWidget {
  Q_OBJECT
public:
  explicit LeaveScreen(AppState &state, QWidget *parent = nullptr);
  ~LeaveScreen() override;

  const Json &applications() const { return _applications; }
  const Json &types() const { return _types; }
  const Json &balances() const { return _balances; }
  const Json &employees() const { return _employees; }
  LeaveTab tab() const { return _tab; }
  const QString &statusFilter() const { return _statusFilter; }
  const QString &year() const { return _year; }
  bool loading() const { return _loading; }
  bool exporting() const { return _exportAction.busy(); }
  const std::optional<QString> &error() const { return _error; }
  ListPage *frame() const { return _frame; }
  QWidget *figures() const { return _figures; }
  AdminDataTable *table(LeaveTab tab) const;

  void setTab(LeaveTab tab);
  void setStatusFilter(const QString &status);
  // The CSV of the current tab, as the export writes it.
  QString exportText();

  QList<QWidget *> _applicationActions(const Json &row);
  QList<QWidget *> _typeActions(const Json &row);
  QWidget *_applicationCard(const Json &row, const QList<QWidget *> &actions);
  QWidget *_balanceCard(const Json &row);
  QWidget *_typeCard(const Json &row, const QList<QWidget *> &actions);

  QCoro::Task<> _load();
  QCoro::Task<> _export();
  // The type sheet for a new type (none) or the row; true when it saved.
  QCoro::Task<bool> _openTypeForm(std::optional<Json> editing);
  // action: "approve" or "reject"; true when the review was sent.
  QCoro::Task<bool> _openReview(Json row, QString action);
  QCoro::Task<bool> _deleteType(Json row);
  // The header's "Add leave type": the refusal in a message bar, else the sheet.
  void addType();

protected:
  void showEvent(QShowEvent *event) override;

private:
  using Watched = std::tuple<QString, bool, std::shared_ptr<const AuthSession>>;

  void _update();
  QWidget *_buildHeader();
  QWidget *_buildFigures();
  QWidget *_buildTabs();
  void _setApplicationFields();
  void _setBalanceFields();
  void _setTypeFields();
  bool _canManage() const;
  bool _firstLoad() const;

  AppState &_state;
  Json _applications = Json::array();
  Json _types = Json::array();
  Json _balances = Json::array();
  Json _employees = Json::array();
  LeaveTab _tab = LeaveTab::applications;
  QString _statusFilter = QStringLiteral("pending");
  QString _year;
  bool _loading = true;
  // Only the newest load applies its answer.
  quint64 _loadGeneration = 0;
  std::optional<QString> _error;
  ScreenAction _exportAction;
  ListPage *_frame = nullptr;
  QVBoxLayout *_figureSlot = nullptr;
  QWidget *_figures = nullptr;
  QVBoxLayout *_tabSlot = nullptr;
  QWidget *_tabs = nullptr;
  AdminDataTable *_applicationTable = nullptr;
  AdminDataTable *_balanceTable = nullptr;
  AdminDataTable *_typeTable = nullptr;
  Json _headerShown;
  Json _errorShown;
  Json _stripShown;
  Json _figuresShown;
  Json _tabsShown;
  Json _applicationsShown;
  Json _balancesShown;
  Json _typesShown;
  Json _fabShown;
  std::unique_ptr<StateSlice<Watched>> _slice;
};

} // namespace kordal
