#pragma once
// The expenses table's columns and CSV, and the names they show for ids.

#include "core/json.h"
#include "features/expenses/expenses_list_screen.h"
#include "features/expenses/model/expenses_model.h"
#include "ui/ui_data_table_logic.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace kordal {

class AppState;

inline const QString kExpensesPath = QStringLiteral("/api/tenant/expenses");

// The name of each id, in list order (a later duplicate wins).
using ExpenseNames = QHash<qint64, QString>;

// The name of the id, else the fallback (no id, unknown or blank).
QString expenseNameOr(const ExpenseNames &names, const std::optional<qint64> &id,
                      const QString &fallback);
ExpenseNames expenseLookupNames(const QList<ExpenseLookup> &rows);
// The status as a small badge in its tone.
QWidget *expenseStatusBadge(AppState &state, const QString &status, QWidget *parent = nullptr);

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
// The texts and columns of the CSV, taken on the GUI thread.
ExpenseCsvTexts expensesCsvTexts(AppState &state, const ExpenseNames &categories,
                                 const QString &filterText, const ExpenseNames &paymentMethods,
                                 const QString &rangeText, const ExpenseNames &suppliers);
// The CSV of the rows.
QString expensesCsv(AppState &state, const Json &rows, const ExpenseNames &categories,
                    const QString &filterText, const ExpenseNames &paymentMethods,
                    const QString &rangeText, const ExpenseNames &suppliers);

} // namespace kordal
