/*
 * Builds the list fields and the CSV shared by the expense list pages, and routes
 * ExpensesListScreen's permission checks and write guards to the expense services.
 */
#include "features/expenses/expenses_list_screen.h"

#include "app_state/app_state.h"
#include "features/expenses/expenses_services.h"
#include "features/expenses/expenses_texts.h"
#include "ui/ui_texts.h"

#include <utility>

namespace kordal {

// One sheet is made from the rows, columns and title, then rendered as CSV with the subtitle, the
// summary and the optional filter passed in the options.
QString expenseListCsv(const ExpenseCsvTexts &texts, const Json &rows) {
  ReportContent content;
  content.sheets.push_back(columnsToReportSheet(rows, texts.columns, texts.title));
  ReportCsvOptions options;
  options.filter = texts.filter;
  return reportCsv(content, texts.subtitle, texts.summary, texts.title, options);
}

ListScreen::Fields expenseListFields(const QString &itemKey, const QString &listKey) {
  ListScreen::Fields fields;
  fields.itemKey = itemKey;
  fields.listKey = listKey;
  fields.exportText = ExpensesText::exportCsv;
  fields.editText = UiText::edit;
  fields.rowId = [](const Json &row) { return QString::number(jsonInt(jsonAt(row, "id"))); };
  fields.exportKey = listKey + QStringLiteral("-export");
  fields.addKey = listKey + QStringLiteral("-new");
  fields.fabKey = listKey + QStringLiteral("-new-fab");
  fields.emptyAddKey = listKey + QStringLiteral("-empty-add");
  fields.addFrom = WindowSize::medium;
  fields.formDeleteAsks = true;
  fields.formDeleteWhenRefused = true;
  return fields;
}

ExpensesListScreen::ExpensesListScreen(AppState &state, Fields fields, QString path,
                                       QWidget *parent)
    : ListScreen(state, std::move(fields), parent), _path(std::move(path)) {}

// PUT, DELETE and any other method besides POST go to expenseWriteBlock with the list's own path.
std::optional<QString> ExpensesListScreen::writeBlock(const QString &method) const {
  if (method == u"POST") return std::nullopt;
  return expenseWriteBlock(_state, method, _path);
}

bool ExpensesListScreen::_mayCreate() const { return mayCreateExpenses(_state); }
bool ExpensesListScreen::_mayEdit() const { return mayEditExpenses(_state); }
bool ExpensesListScreen::_mayDelete() const { return mayDeleteExpenses(_state); }

// Editing checks PUT with the "expenses.edit" permission and creating checks POST with
// "expenses.create", both against the path the caller gives.
std::optional<QString> ExpensesListScreen::_formLock(bool edit, const QString &path) const {
  return expenseWriteBlock(_state, edit ? QStringLiteral("PUT") : QStringLiteral("POST"), path,
                           edit ? QStringLiteral("expenses.edit")
                                : QStringLiteral("expenses.create"));
}

QCoro::Task<> ExpensesListScreen::_exportRows(QString stem, ExpenseCsvTexts texts, Json rows) {
  // Named, not a temporary of the co_await.
  std::function<QString()> text = [texts = std::move(texts), rows = std::move(rows)] {
    return expenseListCsv(texts, rows);
  };
  co_await _exportCsv(std::move(stem), std::move(text), ExportTextOn::worker);
}

} // namespace kordal

#include "moc_expenses_list_screen.cpp"
