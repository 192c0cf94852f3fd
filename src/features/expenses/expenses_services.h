#pragma once
// What the expense pages share: the status labels and tones, the permission checks, the write
// guard, the cached list reader and the CSV sheet of a table's columns; and the small controls
// of the expense and category forms, which are the kit's form pieces under the forms' names.

#include "core/json.h"
#include "core/report_export.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_theme.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace kordal {

class AppState;

// The label of a known status in the current language; any other value humanized ("on_hold"
// is "On Hold").
QString expenseStatusLabel(const AppState &state, const QString &status);
// warning, info, success, danger for the four statuses; neutral for any other value.
StatusTone expenseStatusTone(const QString &status);

// "expenses.create" / "expenses.edit" / "expenses.delete" of the session; false signed out.
bool mayCreateExpenses(const AppState &state);
bool mayEditExpenses(const AppState &state);
bool mayDeleteExpenses(const AppState &state);

// Why the change may not be attempted: the demo's refusal first, then (when a permission is
// asked) the refusal of a missing one; none when it may.
std::optional<QString> expenseWriteBlock(const AppState &state, const QString &method,
                                         const QString &path,
                                         const std::optional<QString> &permission = std::nullopt);

// The cache key of an expense list path ("/api/tenant/expenses" → "expenses"); else the path.
QString expenseCacheKey(const QString &path);
// The list at the path through the cache: a list or the "data" list of an object, each element
// an object (others empty); none for anything else. soft turns every failure into no rows.
QCoro::Task<Json> loadExpenseRows(AppState &state, QString path, bool soft = false);

// A sheet of the rows with one column per table column: each row becomes an object whose cell
// "<i>" holds the text of column i's value ("-" without a getter or a value).
ReportSheet columnsToReportSheet(const Json &rows, const QList<AdminColumn> &columns,
                                 const QString &title);

// The labelled field, picker button and drop-down of the expense and category forms.
using ExpenseField = FieldRow;
using ExpenseCategoryField = FieldRow;
using ExpensePickerButton = PickerButton;
using ExpenseSelect = FormSelect;

// The frame of the expense and category forms: the body, the guard of the write (a PUT to the
// edited record's path, else a POST to the list), the lock and the footer's Delete (when
// onDelete is given) under the key.
FormSheet::Params expenseFormParams(AppState &state, QWidget *body, bool edit, const QString &path,
                                    std::optional<QString> lockedMessage,
                                    FormDeleteButton::OnDelete onDelete, const QString &deleteKey,
                                    bool deleteEnabled);

} // namespace kordal
