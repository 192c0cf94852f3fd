#pragma once
// The expense categories page: the buckets expenses are filed under, as a table on wide windows
// and cards on narrow ones, filtered by status, searched and exported as CSV; a category is
// added and edited in the category form and deleted after a confirmation.

#include "app_state/state_slice.h"
#include "core/json.h"
#include "features/expenses/model/expenses_model.h"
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

inline const QString kExpenseCategoriesPath = QStringLiteral("/api/tenant/expense-categories");

// The columns of the list and the export; "Expenses" only when one of the loaded categories has
// a count.
QList<AdminColumn> expenseCategoryColumns(AppState &state, const QList<ExpenseCategory> &loaded);
// The CSV of the categories that pass the status filter ("all", "active", "inactive").
QString expenseCategoriesCsv(AppState &state, const QList<ExpenseCategory> &loaded,
                             const QString &statusFilter);

class ExpenseCategoriesScreen : public QWidget {
  Q_OBJECT
public:
  explicit ExpenseCategoriesScreen(AppState &state, QWidget *parent = nullptr);
  ~ExpenseCategoriesScreen() override;

  const QList<ExpenseCategory> &categories() const { return _categories; }
  const QString &statusFilter() const { return _statusFilter; }
  void setStatusFilter(const QString &status);
  bool loading() const { return _loading; }
  bool exporting() const { return _exportAction.busy(); }
  const std::optional<QString> &error() const { return _error; }
  ListPage *frame() const { return _frame; }
  AdminDataTable *table() const { return _table; }

  QList<QWidget *> _rowActions(const Json &row);
  QWidget *_card(const Json &row, const QList<QWidget *> &actions);

  QCoro::Task<> _load();
  QCoro::Task<> _export();
  // The form for a new category (none) or the given one; reloads after a save.
  QCoro::Task<> _openForm(std::optional<ExpenseCategory> editing);
  // Asks, deletes and reloads; true only when the delete succeeded.
  QCoro::Task<bool> _confirmDelete(ExpenseCategory category);

protected:
  void showEvent(QShowEvent *event) override;

private:
  using Watched = std::tuple<QString, bool, std::shared_ptr<const AuthSession>>;

  void _update();
  QWidget *_buildHeader();
  void _setTableFields();
  QList<ExpenseCategory> _filtered() const;
  Json _filteredRows() const;

  AppState &_state;
  Json _rows = Json::array();
  QList<ExpenseCategory> _categories;
  QString _statusFilter = QStringLiteral("all");
  bool _loading = true;
  quint64 _loadGeneration = 0;
  std::optional<QString> _error;
  ScreenAction _exportAction;
  ListPage *_frame = nullptr;
  AdminDataTable *_table = nullptr;
  Json _headerShown;
  Json _tableShown;
  Json _fabShown;
  std::unique_ptr<StateSlice<Watched>> _slice;
};

} // namespace kordal
