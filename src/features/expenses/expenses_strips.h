#pragma once
// The strips above the expenses table: the month's figures and the date range bar with its
// pickers' limits.

#include "features/expenses/model/expenses_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

class QWidget;

namespace kordal {

class AppState;

// The picker limits of the date bar's buttons: first, initial and last day.
struct ExpenseDayLimits {
  QDate first;
  QDate initial;
  QDate last;
};
ExpenseDayLimits expenseFromLimits(const QString &from, const QString &to, const QDateTime &now);
ExpenseDayLimits expenseToLimits(const QString &from, const QString &to, const QDateTime &now);
// "yyyy-MM-dd" of the day.
QString expenseDayText(const QDate &day);

// The three figure cards ("expenses-figures"): side by side on wide windows, stacked otherwise.
QWidget *expensesFigures(AppState &state, const ExpenseMonthStats &stats, bool wide, bool loading);

// What the date bar's buttons do.
struct ExpenseDateBarActions {
  std::function<void()> pickFrom;
  std::function<void()> pickTo;
  std::function<void()> reset;
};
// "Date range", the From and To buttons ("expenses-date-from", "expenses-date-to") and, with a
// day set, Reset ("expenses-date-reset").
QWidget *expensesDateBar(AppState &state, const QString &from, const QString &to,
                         const ExpenseDateBarActions &actions);

} // namespace kordal
