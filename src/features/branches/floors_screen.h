#pragma once
// The floors page: the floors of every branch as cards grouped by branch, each with its table
// count; a floor is added and edited in the floor form, switched on and off, deleted (never the
// default floor, never one with tables) and the list exported as CSV.

#include "app_state/state_slice.h"
#include "core/json.h"
#include "ui/ui_screen_action.h"

#include <QCoroTask>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>

class QGridLayout;

namespace kordal {

class AppState;
struct AuthSession;
class ListPage;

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

class FloorsScreen : public QWidget {
  Q_OBJECT
public:
  explicit FloorsScreen(AppState &state, QWidget *parent = nullptr);
  ~FloorsScreen() override;

  const Json &floors() const { return _floors; }
  const Json &branches() const { return _branches; }
  // Tables per floor id; empty and unknown when the tables read failed or gave nothing.
  const QMap<qint64, int> &tableCounts() const { return _tableCounts; }
  bool tableCountsKnown() const { return _tableCountsKnown; }
  QString branchFilter() const { return _branchFilter; }
  // Sets the filter ("all" or a branch id) and redraws without loading.
  void setBranchFilter(const QString &filter);
  bool loading() const { return _loading; }
  bool exporting() const { return _exportAction.busy(); }
  const std::optional<QString> &error() const { return _error; }
  ListPage *frame() const { return _frame; }

  // The demo's refusal of the write, else the refusal of a missing permission, else none.
  std::optional<QString> floorsWriteBlock(const QString &method, const QString &path,
                                          const std::optional<QString> &permission = {}) const;

  Json _filteredFloors() const;
  QList<FloorGroup> _branchGroups() const;
  // Not the default floor and no tables on it (known to be none).
  bool _floorDeletable(const Json &floor) const;
  int tableCountOf(const Json &floor) const;
  QWidget *_floorCard(const Json &floor);
  // The CSV of the rows with the filter line.
  QString floorsCsv(const Json &rows, const QString &filter) const;

  QCoro::Task<> _load();
  QCoro::Task<> _export();
  QCoro::Task<bool> _openForm(std::optional<Json> editing);
  // Every "Add floor" control: the refusal in a message bar, else the form.
  void addFloor();
  QCoro::Task<bool> _confirmDelete(Json floor);
  QCoro::Task<> _toggleActive(Json floor);

private:
  using Watched = std::tuple<QString, bool, std::shared_ptr<const AuthSession>>;

  void _update();
  QWidget *_buildHeader();
  QWidget *_buildBody();
  bool _can(const char *permission) const;
  QString _branchNameOf(std::optional<qint64> id) const;

  AppState &_state;
  Json _floors = Json::array();
  Json _branches = Json::array();
  QMap<qint64, int> _tableCounts;
  bool _tableCountsKnown = false;
  QString _branchFilter = QStringLiteral("all");
  bool _loading = true;
  std::optional<QString> _error;
  quint64 _generation = 0;
  ScreenAction _exportAction;
  ListPage *_frame = nullptr;
  Json _headerShown;
  Json _bodyShown;
  Json _fabShown;
  std::optional<QString> _errorShown;
  bool _errorSet = false;
  std::unique_ptr<StateSlice<Watched>> _slice;
};

} // namespace kordal
