#pragma once
// The expenses page: the month's figures, a date range, and the expenses as a table on wide
// windows and cards on narrow ones, filtered by category and status, searched and exported as
// CSV. An expense is recorded and edited in the expense form and deleted after a confirmation.

#include "app_state/state_slice.h"
#include "core/json.h"
#include "features/expenses/model/expenses_model.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_screen_action.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <tuple>

class QPushButton;

namespace kordal {

class AdminDataTable;
class AppState;
struct AuthSession;
class ListPage;

inline const QString kExpensesPath = QStringLiteral("/api/tenant/expenses");

// The name of each id, in list order (a later duplicate wins).
using ExpenseNames = QHash<qint64, QString>;

// The seven columns of the table and the export.
QList<AdminColumn> expenseColumns(AppState &state, const ExpenseNames &categories,
                                  const ExpenseNames &paymentMethods,
                                  const ExpenseNames &suppliers);
// The vendor's name, else the supplier's name, else the fallback.
QString expenseVendorText(const Expense &expense, const QString &fallback,
                          const ExpenseNames &suppliers);
// The filter line of the export: the category's name and the status label, " · " between;
// empty when both are "all".
QString expenseFilterText(AppState &state, const QString &categoryFilter,
                          const QString &statusFilter, const QList<ExpenseCategory> &categories);
// "<from> → <to>" with "…" for an open side; "All time" when neither is set.
QString expenseRangeText(AppState &state, const QString &from, const QString &to);
// The CSV of the rows.
QString expensesCsv(AppState &state, const Json &rows, const ExpenseNames &categories,
                    const QString &filterText, const ExpenseNames &paymentMethods,
                    const QString &rangeText, const ExpenseNames &suppliers);

// The picker limits of the date bar's buttons: first, initial and last day.
struct ExpenseDayLimits {
  QDate first;
  QDate initial;
  QDate last;
};
ExpenseDayLimits expenseFromLimits(const QString &from, const QString &to, const QDateTime &now);
ExpenseDayLimits expenseToLimits(const QString &from, const QString &to, const QDateTime &now);

class ExpensesScreen : public QWidget {
  Q_OBJECT
public:
  explicit ExpensesScreen(AppState &state, QWidget *parent = nullptr);
  ~ExpensesScreen() override;

  const QList<Expense> &expenses() const { return _expenses; }
  const QList<ExpenseCategory> &categories() const { return _categories; }
  const QList<ExpenseLookup> &paymentMethods() const { return _paymentMethods; }
  const QList<ExpenseLookup> &suppliers() const { return _suppliers; }
  const QList<ExpenseLookup> &branches() const { return _branches; }
  void setCategoryFilter(const QString &value);
  void setStatusFilter(const QString &value);
  void setRange(const QString &from, const QString &to);
  const QString &from() const { return _from; }
  const QString &to() const { return _to; }
  bool loading() const { return _loading; }
  bool exporting() const { return _exportAction.busy(); }
  const std::optional<QString> &error() const { return _error; }
  ListPage *frame() const { return _frame; }
  AdminDataTable *table() const { return _table; }
  // The rows the filters let through, as loaded.
  Json visibleRows() const;

  QList<QWidget *> _rowActions(const Json &row);
  QWidget *_card(const Json &row, const QList<QWidget *> &actions);

  QCoro::Task<> _load();
  QCoro::Task<> _export();
  // The form for a new expense (none) or the given one; reloads after a save.
  QCoro::Task<> openExpenseForm(std::optional<Expense> editing = std::nullopt);
  // Asks, deletes and reloads; true only when the delete succeeded.
  QCoro::Task<bool> confirmDeleteExpense(Expense expense);
  // The date bar's pickers.
  QCoro::Task<> _pickFrom();
  QCoro::Task<> _pickTo();

protected:
  void showEvent(QShowEvent *event) override;

private:
  using Watched = std::tuple<QString, bool, std::shared_ptr<const AuthSession>>;

  void _update();
  QWidget *_buildHeader();
  QWidget *_buildFigures();
  QWidget *_buildDateBar();
  void _setTableFields();
  ExpenseNames _categoryNames() const;

  AppState &_state;
  Json _rows = Json::array();
  QList<Expense> _expenses;
  QList<ExpenseCategory> _categories;
  QList<ExpenseLookup> _paymentMethods;
  QList<ExpenseLookup> _suppliers;
  QList<ExpenseLookup> _branches;
  QString _categoryFilter = QStringLiteral("all");
  QString _statusFilter = QStringLiteral("all");
  QString _from;
  QString _to;
  bool _loading = true;
  quint64 _loadGeneration = 0;
  std::optional<QString> _error;
  ScreenAction _exportAction;
  ListPage *_frame = nullptr;
  AdminDataTable *_table = nullptr;
  Json _headerShown;
  Json _figuresShown;
  Json _barShown;
  Json _tableShown;
  Json _fabShown;
  std::unique_ptr<StateSlice<Watched>> _slice;
};

} // namespace kordal
