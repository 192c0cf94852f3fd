#pragma once
// The expenses page: the month's figures, a date range, and the expenses as a table on wide
// windows and cards on narrow ones, filtered by category and status, searched and exported as
// CSV. An expense is recorded and edited in the expense form and deleted after a confirmation.

#include "core/json.h"
#include "features/expenses/expenses_list_screen.h"
#include "features/expenses/expenses_strips.h"
#include "features/expenses/expenses_table.h"
#include "features/expenses/model/expenses_model.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

namespace kordal {

class AppState;

class ExpensesScreen : public ExpensesListScreen {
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
  // The rows the filters let through, as loaded.
  Json visibleRows() const;

  QWidget *_card(const Json &row, const QList<QWidget *> &actions) override;
  QString _deleteMessage(const Json &row) const override;
  // The demo's refusal of the change, else Edit: the button stays enabled, the form shows the
  // lock.
  QString _editTip(const Json &row) const override;

  QCoro::Task<> _export() override;
  QCoro::Task<> _openForm(std::optional<Json> editing) override;
  // The form for a new expense (none) or the given one; reloads after a save.
  QCoro::Task<> openExpenseForm(std::optional<Expense> editing = std::nullopt);
  // Asks, deletes and reloads; true only when the delete succeeded.
  QCoro::Task<bool> confirmDeleteExpense(Expense expense);
  // The date bar's pickers.
  QCoro::Task<> _pickFrom();
  QCoro::Task<> _pickTo();

private:
  QCoro::Task<ListRead> _read() override;
  void _take(Json reply) override;
  PageHeader::Fields _headerTexts() override;
  QList<QWidget *> _headerActions() override;
  Json _stripInputs() const override;
  QList<QWidget *> _strips(ListPage::StripPlace place) override;
  Json _tableInputs() const override;
  void _setTableFields() override;
  ExpenseNames _categoryNames() const;
  Json _rowOf(const Expense &expense) const;

  QList<Expense> _expenses;
  QList<ExpenseCategory> _categories;
  QList<ExpenseLookup> _paymentMethods;
  QList<ExpenseLookup> _suppliers;
  QList<ExpenseLookup> _branches;
  QString _categoryFilter = QStringLiteral("all");
  QString _statusFilter = QStringLiteral("all");
  QString _from;
  QString _to;
};

} // namespace kordal
