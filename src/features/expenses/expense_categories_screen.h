#pragma once
// The expense categories page: the buckets expenses are filed under, as a table on wide windows
// and cards on narrow ones, filtered by status, searched and exported as CSV; a category is
// added and edited in the category form and deleted after a confirmation.

#include "core/json.h"
#include "features/expenses/expenses_list_screen.h"
#include "features/expenses/model/expenses_model.h"
#include "ui/ui_data_table_logic.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

namespace kordal {

class AppState;

inline const QString kExpenseCategoriesPath = QStringLiteral("/api/tenant/expense-categories");

// The columns of the list and the export; "Expenses" only when one of the loaded categories has
// a count.
QList<AdminColumn> expenseCategoryColumns(AppState &state, const QList<ExpenseCategory> &loaded);
// The CSV of the categories that pass the status filter ("all", "active", "inactive").
QString expenseCategoriesCsv(AppState &state, const QList<ExpenseCategory> &loaded,
                             const QString &statusFilter);

class ExpenseCategoriesScreen : public ExpensesListScreen {
  Q_OBJECT
public:
  explicit ExpenseCategoriesScreen(AppState &state, QWidget *parent = nullptr);
  ~ExpenseCategoriesScreen() override;

  const QList<ExpenseCategory> &categories() const { return _categories; }
  const QString &statusFilter() const { return _statusFilter; }
  void setStatusFilter(const QString &status);

  QWidget *_card(const Json &row, const QList<QWidget *> &actions) override;
  QString _deleteMessage(const Json &row) const override;

  QCoro::Task<> _export() override;
  QCoro::Task<> _openForm(std::optional<Json> editing) override;
  // The form for the given category; reloads after a save.
  QCoro::Task<> _openForm(ExpenseCategory editing);
  using ListScreen::_confirmDelete;
  // Asks, deletes and reloads; true only when the delete succeeded.
  QCoro::Task<bool> _confirmDelete(ExpenseCategory category);

private:
  QCoro::Task<ListRead> _read() override;
  void _take(Json reply) override;
  PageHeader::Fields _headerTexts() override;
  Json _tableInputs() const override;
  void _setTableFields() override;
  Json _filteredRows() const;
  // The loaded row of the category (its id and name when it is not loaded).
  Json _rowOf(const ExpenseCategory &category) const;

  QList<ExpenseCategory> _categories;
  QString _statusFilter = QStringLiteral("all");
};

} // namespace kordal
