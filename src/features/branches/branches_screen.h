#pragma once
// The branches page: the restaurant's branches as a table on wide windows and cards on narrow
// ones, searched and exported as CSV; a branch is added and edited in the branch form, made the
// main branch, switched on and off and deleted (its floors and tables go with it).

#include "core/json.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_guarded_list_screen.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

namespace kordal {

class AppState;

// The six columns of the list, also those of the export.
QList<AdminColumn> branchColumns(AppState &state);
// The CSV of the rows: title "Branches", the six column labels, AdminColumn::text cells.
QString branchesCsv(AppState &state, const Json &rows);
// The texts of the branches' CSV in the language shown, read where the state lives.
struct BranchesCsvTexts {
  QString title, summary, notAvailable, name, location, phone, manager, main, status;
};
BranchesCsvTexts branchesCsvTexts(const AppState &state);
// The same CSV over rows with those texts; safe on any thread.
QString branchesCsv(const BranchesCsvTexts &texts, const Json &rows);

class BranchesScreen : public GuardedListScreen {
  Q_OBJECT
public:
  explicit BranchesScreen(AppState &state, QWidget *parent = nullptr);
  ~BranchesScreen() override;

  // Set as main, the switch, Edit and Delete as allowed.
  QList<QWidget *> _rowActions(const Json &row) override;
  QWidget *_card(const Json &row, const QList<QWidget *> &actions) override;

  QCoro::Task<> _export() override;
  QCoro::Task<bool> openForm(std::optional<Json> editing) override;
  // The DELETE; a delete of the selected branch selects all branches, then the reload.
  QCoro::Task<bool> _delete(Json row) override;
  QCoro::Task<> _toggleActive(Json row);
  QCoro::Task<> _setMain(Json row);

private:
  QCoro::Task<ListRead> _read() override;
  // The PUT, then "<done> · <name>" once the list was read again.
  QCoro::Task<> _putAndReport(Json row, Json change, QString done);
  PageHeader::Fields _headerTexts() override;
  Json _headerInputs() const override;
  void _setTableFields() override;
  QList<QWidget *> _strips(ListPage::StripPlace place) override;
  Json _stripInputs() const override;
};

} // namespace kordal
