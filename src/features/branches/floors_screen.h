#pragma once
// The floors page: the floors of every branch as cards grouped by branch, each with its table
// count; a floor is added and edited in the floor form, switched on and off, deleted (never the
// default floor, never one with tables) and the list exported as CSV.

#include "core/json.h"
#include "ui/ui_list_screen.h"

#include <QCoroTask>
#include <QMap>
#include <QWidget>

#include <optional>

class QGridLayout;

namespace kordal {

class AppState;

namespace detail {

// The cards of one group: 3 columns from 900 px, 2 from 560 px, else 1, 12 px apart.
class FloorGrid : public QWidget {
  Q_OBJECT
public:
  explicit FloorGrid(QList<QWidget *> cards, QWidget *parent = nullptr);
  static int columnsFor(int width);
  int columns() const { return _columns; }

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  void _place(int columns);

  QList<QWidget *> _cards;
  QGridLayout *_grid = nullptr;
  int _columns = 0;
};

} // namespace detail

// A floor group: the branch id (none for floors without one) and its floors, sorted.
struct FloorGroup {
  std::optional<qint64> branchId;
  Json floors = Json::array();
};

class FloorsScreen : public ListScreen {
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
                                          const std::optional<QString> &permission = {}) const;
  // The refusal of the write with the permission it needs ("tables.create" …).
  std::optional<QString> writeBlock(const QString &method) const override;

  Json _filteredFloors() const;
  QList<FloorGroup> _branchGroups() const;
  // Not the default floor and no tables on it (known to be none).
  bool _floorDeletable(const Json &floor) const;
  int tableCountOf(const Json &floor) const;
  QWidget *_floorCard(const Json &floor);
  // Floors show as cards in groups, never as table rows.
  QWidget *_card(const Json &, const QList<QWidget *> &) override { return nullptr; }
  // The CSV of the rows with the filter line.
  QString floorsCsv(const Json &rows, const QString &filter) const;

  QCoro::Task<> _export() override;
  QCoro::Task<> _openForm(std::optional<Json> editing) override;
  // The form for a new floor (none) or the row; true when it saved (after the reload).
  QCoro::Task<bool> openForm(std::optional<Json> editing);
  // Every "Add floor" control: the refusal in a message bar, else the form.
  void addFloor();
  // Refuses the default floor and a floor with tables (or unknown counts), else asks.
  QCoro::Task<bool> _confirmDelete(Json floor) override;
  QCoro::Task<> _toggleActive(Json floor);

private:
  QCoro::Task<ListRead> _read() override;
  void _take(Json reply) override;
  PageHeader::Fields _headerTexts() override;
  Json _headerInputs() const override;
  Json _tableInputs() const override;
  // Builds the body (filter, groups of cards, skeleton or the empty block) again.
  void _setTableFields() override;
  // Floors are the tables' rooms: "tables.create" and so on.
  bool _mayCreate() const override;
  bool _mayEdit() const override;
  bool _mayDelete() const override;
  void _add() override;
  std::optional<QString> _addBlock() const override;
  QWidget *_buildBody();
  QString _branchNameOf(std::optional<qint64> id) const;

  Json _branches = Json::array();
  QMap<qint64, int> _tableCounts;
  bool _tableCountsKnown = false;
  QString _branchFilter = QStringLiteral("all");
};

} // namespace kordal
