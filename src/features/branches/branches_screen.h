#pragma once
// The branches page: the restaurant's branches as a table on wide windows and cards on narrow
// ones, searched and exported as CSV; a branch is added and edited in the branch form, made the
// main branch, switched on and off and deleted (its floors and tables go with it).

#include "app_state/state_slice.h"
#include "core/json.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_screen_action.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <tuple>

namespace kordal {

class AdminDataTable;
class AppState;
struct AuthSession;
class ListPage;

// The six columns of the list, also those of the export.
QList<AdminColumn> branchColumns(AppState &state);
// The CSV of the rows: title "Branches", the six column labels, AdminColumn::text cells.
QString branchesCsv(AppState &state, const Json &rows);

class BranchesScreen : public QWidget {
  Q_OBJECT
public:
  explicit BranchesScreen(AppState &state, QWidget *parent = nullptr);
  ~BranchesScreen() override;

  const Json &rows() const { return _rows; }
  bool loading() const { return _loading; }
  bool exporting() const { return _exportAction.busy(); }
  const std::optional<QString> &error() const { return _error; }
  ListPage *frame() const { return _frame; }
  AdminDataTable *table() const { return _table; }

  // The demo's refusal of the write, else the refusal of a missing permission, else none.
  std::optional<QString> branchesWriteBlock(const QString &method, const QString &path,
                                            const std::optional<QString> &permission = {}) const;

  // The row's action buttons, and its card on narrow windows.
  QList<QWidget *> _rowActions(const Json &row);
  QWidget *_branchCard(const Json &row, const QList<QWidget *> &actions);

  QCoro::Task<> _load();
  QCoro::Task<> _export();
  // The form for a new branch (none) or the row; true when it saved.
  QCoro::Task<bool> _openForm(std::optional<Json> editing);
  // Every "Add branch" control: the refusal in a message bar, else the form.
  void addBranch();
  QCoro::Task<bool> _confirmDelete(Json row);
  QCoro::Task<> _toggleActive(Json row);
  QCoro::Task<> _setMain(Json row);

protected:
  void showEvent(QShowEvent *event) override;

private:
  using Watched = std::tuple<QString, bool, std::shared_ptr<const AuthSession>>;

  // Updates the page in place: each part is built again only when what it shows changed.
  void _update();
  QWidget *_buildHeader();
  void _setTableFields();
  bool _can(const char *permission) const;

  AppState &_state;
  Json _rows = Json::array();
  bool _loading = true;
  // Only the newest load applies its answer.
  quint64 _loadGeneration = 0;
  std::optional<QString> _error;
  ScreenAction _exportAction;
  ListPage *_frame = nullptr;
  AdminDataTable *_table = nullptr;
  Json _headerShown;
  Json _stripShown;
  Json _tableShown;
  Json _fabShown;
  std::unique_ptr<StateSlice<Watched>> _slice;
};

} // namespace kordal
