/*
 * Implements the helpers the expense pages share: status labels and tones, permission checks, the
 * write guard, the cached list reader, the CSV sheet of a table's columns and the frame of the
 * expense forms. The permission checks and the write guard both read the session handle from the
 * app state, and a missing session counts as having no permission. The list reader goes through
 * the state's cached read under a key derived from the path. The sheet builder flattens each row
 * into cells keyed by column index, and each report column reads its cell back under that same
 * key.
 */
#include "features/expenses/expenses_services.h"

#include "app_state/app_state.h"
#include "features/expenses/expenses_texts.h"
#include "features/expenses/model/expenses_model.h"
#include "features/orders/model/orders_model.h"
#include "ui/ui_form_save.h"

namespace kordal {

namespace {

// Shared by the three may* checks; the permission name is given as Latin-1 text.
bool expensesMay(const AppState &state, const char *permission) {
  const auto &session = state.sessionHandle();
  return session && session->can(QString::fromLatin1(permission));
}

} // namespace

QString expenseStatusLabel(const AppState &state, const QString &status) {
  const std::optional<BilingualText> text = expenseStatusText(status);
  // humanize is used only when expenseStatusText knows no text for the value.
  return text ? state.bilingual(*text) : humanize(status);
}

StatusTone expenseStatusTone(const QString &status) {
  if (status == u"pending") return StatusTone::warning;
  if (status == u"approved") return StatusTone::info;
  if (status == u"paid") return StatusTone::success;
  if (status == u"rejected") return StatusTone::danger;
  return StatusTone::neutral;
}

bool mayCreateExpenses(const AppState &state) { return expensesMay(state, "expenses.create"); }
bool mayEditExpenses(const AppState &state) { return expensesMay(state, "expenses.edit"); }
bool mayDeleteExpenses(const AppState &state) { return expensesMay(state, "expenses.delete"); }

std::optional<QString> expenseWriteBlock(const AppState &state, const QString &method,
                                         const QString &path,
                                         const std::optional<QString> &permission) {
  // The demo check runs before the permission check, so in the demo its refusal is shown even when
  // the permission is also missing.
  if (!state.demoMayWrite(method, path)) return state.bilingual(ExpensesText::demoBlock);
  if (!permission) return std::nullopt;
  const auto &session = state.sessionHandle();
  // .arg places the missing permission's name into the refusal text.
  if (!(session && session->can(*permission)))
    return state.bilingual(ExpensesText::noPermission).arg(*permission);
  return std::nullopt;
}

QString expenseCacheKey(const QString &path) {
  if (path == u"/api/tenant/expenses") return QStringLiteral("expenses");
  if (path == u"/api/tenant/expense-categories") return QStringLiteral("expense-categories");
  if (path == u"/api/tenant/payment-methods") return QStringLiteral("payment-methods");
  if (path == u"/api/tenant/suppliers") return QStringLiteral("suppliers");
  if (path == u"/api/tenant/branches") return QStringLiteral("branches");
  // Unknown paths are cached under the path itself, so each distinct path keeps its own entry.
  return path;
}

QCoro::Task<Json> loadExpenseRows(AppState &state, QString path, bool soft) {
  Json body;
  // Any exception from the read is held here so that soft mode can return an empty array, while
  // the other mode rethrows that same exception.
  std::exception_ptr failure;
  try {
    body = co_await state.cachedRead(expenseCacheKey(path), path);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    if (soft) co_return Json::array();
    std::rethrow_exception(failure);
  }
  // A bare array is used as it is; otherwise the object's "data" member is used, and anything that
  // is not an array at this point yields an empty list.
  const Json &list = body.is_array() ? body : jsonAt(body, "data");
  Json rows = Json::array();
  if (list.is_array())
    for (const Json &element : list) rows.push_back(jsonMap(element));
  co_return rows;
}

ReportSheet columnsToReportSheet(const Json &rows, const QList<AdminColumn> &columns,
                                 const QString &title) {
  ReportSheet sheet;
  sheet.title = title;
  for (qsizetype i = 0; i < columns.size(); ++i) {
    // The cell key is the column index as text ("0", "1", ...); the getter captures it by value,
    // so each report column reads only its own cell.
    const std::string cell = std::to_string(i);
    sheet.columns.push_back(ReportColumn{columns.at(i).label,
                                         [cell](const Json &row) {
                                           const Json &value = jsonAt(row, cell);
                                           // A missing cell exports as an empty string.
                                           return value.is_null() ? QString() : jsonText(value);
                                         },
                                         false});
  }
  for (const Json &row : jsonListRef(rows)) {
    Json cells = Json::object();
    for (qsizetype i = 0; i < columns.size(); ++i) {
      const AdminColumn &column = columns.at(i);
      // A column without a value getter yields null and is written as "-"; with three columns, a
      // row becomes {"0": ..., "1": ..., "2": ...}.
      const Json value = column.value ? column.value(row) : Json();
      cells[std::to_string(i)] = value.is_null() ? std::string("-") : jsonText(value).toStdString();
    }
    sheet.rows.push_back(std::move(cells));
  }
  return sheet;
}

FormSheet::Params expenseFormParams(AppState &state, QWidget *body, bool edit, const QString &path,
                                    std::optional<QString> lockedMessage,
                                    FormDeleteButton::OnDelete onDelete, const QString &deleteKey,
                                    bool deleteEnabled) {
  FormSheet::Params params;
  params.appState = &state;
  params.body = body;
  // Editing guards a PUT and creating guards a POST, both against the path the caller passes.
  params.guardMethod = edit ? QStringLiteral("PUT") : QStringLiteral("POST");
  params.guardPath = path;
  params.lockedMessage = std::move(lockedMessage);
  addFormDelete(params, state, std::move(onDelete), deleteKey, deleteEnabled);
  return params;
}

} // namespace kordal
