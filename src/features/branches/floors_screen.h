#pragma once
// The floors page: the floors of every branch as cards grouped by branch, each with its table
// count; a floor is added and edited in the floor form, switched on and off, deleted (never the
// default floor, never one with tables) and the list exported as CSV.

#include "core/json.h"
#include "ui/ui_guarded_list_screen.h"

#include <QCoroTask>
#include <QMap>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace kordal {

class AppState;

// A floor group: the branch id (none for floors without one) and its floors, sorted.
struct FloorGroup {
  std::optional<qint64> branchId;
  Json floors = Json::array();
};

// The floors that the branch filter ("all" or a branch id) keeps, in their order.
Json floorsForBranchFilter(const Json &floors, const QString &branchFilter);
// The name of the first branch with the id, else unassigned.
QString floorBranchName(const Json &branches, std::optional<qint64> id, const QString &unassigned);

// What the floors' CSV reads besides the rows, taken where the state lives: its texts in the
// language shown, the branches and the tables per floor id.
struct FloorsCsvInputs {
  QString title, summary;
  QStringList columns; // name, branch, floor number, tables, default floor, status
  QString yes, no, active, inactive, unassigned;
  Json branches = Json::array();
  QMap<qint64, int> tableCounts;
};
// The CSV of the floors with the filter line; safe on any thread.
QString floorsCsv(const FloorsCsvInputs &inputs, const Json &floors, const QString &filter);

class FloorsScreen : public GuardedListScreen {
  Q_OBJECT
public:
  explicit FloorsScreen(AppState &state, QWidget *parent = nullptr);
  ~FloorsScreen() override;

  const Json &floors() const { return rows(); }
  const Json &branches() const { return _branches; }
  // Tables per floor id; empty and unknown when the tables read failed or gave nothing.
  const QMap<qint64, int> &tableCounts() const { return _tableCounts; }
  bool tableCountsKnown() const { return _tableCountsKnown; }
  QString branchFilter() const { return _branchFilter; }
  // Sets the filter ("all" or a branch id) and redraws without loading.
  void setBranchFilter(const QString &filter);

  // The demo's refusal of the write, else the refusal of a missing permission, else none.
  std::optional<QString> floorsWriteBlock(const QString &method, const QString &path,
                                          const std::optional<QString> &permission = {}) const {
    return guardedWriteBlock(method, path, permission);
  }

  Json _filteredFloors() const;
  QList<FloorGroup> _branchGroups() const;
  // Not the default floor and no tables on it (known to be none).
  bool _floorDeletable(const Json &floor) const;
  int tableCountOf(const Json &floor) const;
  QWidget *_floorCard(const Json &floor);
  // Floors show as cards in groups, never as table rows.
  QWidget *_card(const Json &, const QList<QWidget *> &) override { return nullptr; }
  FloorsCsvInputs floorsCsvInputs() const;
  // The CSV of the rows with the filter line.
  QString floorsCsv(const Json &rows, const QString &filter) const;

  QCoro::Task<> _export() override;
  QCoro::Task<bool> openForm(std::optional<Json> editing) override;
  // Every "Add floor" control.
  void addFloor() { _add(); }
  // Refuses the default floor and a floor with tables (or unknown counts), else asks.
  QCoro::Task<bool> _confirmDelete(Json floor) override;
  QCoro::Task<> _toggleActive(Json floor);

private:
  QCoro::Task<ListRead> _read() override;
  void _take(Json reply) override;
  // The body (filter, groups of cards, skeleton or the empty block), built again by
  // _setTableFields when its inputs change.
  void _setTableFields() override;
  Json _tableInputs() const override;
  QWidget *_buildBody();
  PageHeader::Fields _headerTexts() override;
  QString _branchNameOf(std::optional<qint64> id) const;

  Json _branches = Json::array();
  QMap<qint64, int> _tableCounts;
  bool _tableCountsKnown = false;
  QString _branchFilter = QStringLiteral("all");
};

} // namespace kordal
