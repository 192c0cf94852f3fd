#pragma once
// What the expenses and expense categories pages share on top of the kit's list screen: the
// "expenses.*" permissions, the write guard of the list's path (the demo's refusal; adding is
// never refused on the list, the form shows the lock) and the form's lock.

#include "core/json.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_list_screen.h"

#include <QString>

#include <optional>

namespace kordal {

class AppState;

// The texts and columns of an expense list's CSV, taken where the state lives; the CSV is then
// made on any thread.
struct ExpenseCsvTexts {
  QString title;
  QString subtitle;
  QString summary;
  std::optional<QString> filter;
  QList<AdminColumn> columns;
};
// The CSV of the rows: one sheet of the columns' values ("-" for none).
QString expenseListCsv(const ExpenseCsvTexts &texts, const Json &rows);

// What both lists' fields share: the stems, the keys "<listKey>-export", "<listKey>-new",
// "<listKey>-new-fab" and "<listKey>-empty-add", Export, Edit, the row's id, the header's Add
// from medium windows and the form's Delete asking first.
ListScreen::Fields expenseListFields(const QString &itemKey, const QString &listKey);

class ExpensesListScreen : public ListScreen {
  Q_OBJECT
public:
  std::optional<QString> writeBlock(const QString &method) const override;

protected:
  ExpensesListScreen(AppState &state, Fields fields, QString path, QWidget *parent = nullptr);

  bool _mayCreate() const override;
  bool _mayEdit() const override;
  bool _mayDelete() const override;
  // The form's lock: the demo's refusal of the write to the path, then a missing permission.
  std::optional<QString> _formLock(bool edit, const QString &path) const;
  // Exports the CSV under "<stem>-<date>.csv", made on a worker from the texts and the rows.
  QCoro::Task<> _exportRows(QString stem, ExpenseCsvTexts texts, Json rows);

private:
  QString _path;
};

} // namespace kordal
