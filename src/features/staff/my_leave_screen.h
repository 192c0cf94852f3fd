#pragma once
// Every signed-in user's own leave page: a tile per leave type with the days used and left, the
// user's applications with their status and the admin's note, the leave application, the cancel
// of a pending application and the CSV export. Only the public demo is refused changes.

#include "app_state/state_slice.h"
#include "core/json.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_screen_action.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <tuple>

class QVBoxLayout;

namespace kordal {

class AdminDataTable;
class AppState;
struct AuthSession;
class ListPage;

// The table's columns, also those of the export; types: idNameMap of the leave types.
QList<AdminColumn> myLeaveColumns(AppState &state, const QMap<qint64, QString> &types);

class MyLeaveScreen : public QWidget {
  Q_OBJECT
public:
  explicit MyLeaveScreen(AppState &state, QWidget *parent = nullptr);
  ~MyLeaveScreen() override;

  const Json &applications() const { return _applications; }
  const Json &types() const { return _types; }
  const Json &balances() const { return _balances; }
  bool loading() const { return _loading; }
  bool exporting() const { return _exportAction.busy(); }
  const std::optional<QString> &error() const { return _error; }
  ListPage *frame() const { return _frame; }
  AdminDataTable *table() const { return _table; }
  QWidget *balanceGrid() const { return _grid; }
  // The cache key of the load: "leaves-me~" and the signed-in user's id.
  QString cacheKey() const;
  QString exportText();

  QList<QWidget *> _rowActions(const Json &row);
  QWidget *_applicationCard(const Json &row, const QList<QWidget *> &actions);

  QCoro::Task<> _load();
  QCoro::Task<> _export();
  QCoro::Task<bool> _openApply();
  QCoro::Task<bool> _cancel(Json row);

protected:
  void showEvent(QShowEvent *event) override;

private:
  using Watched = std::tuple<QString, bool, std::shared_ptr<const AuthSession>>;

  void _update();
  QWidget *_buildHeader();
  QWidget *_buildGrid();
  void _setTableFields();

  AppState &_state;
  Json _applications = Json::array();
  Json _types = Json::array();
  Json _balances = Json::array();
  bool _loading = true;
  // Only the newest load applies its answer.
  quint64 _loadGeneration = 0;
  std::optional<QString> _error;
  ScreenAction _exportAction;
  ListPage *_frame = nullptr;
  QVBoxLayout *_noticeSlot = nullptr;
  QWidget *_notice = nullptr;
  QVBoxLayout *_gridSlot = nullptr;
  QWidget *_grid = nullptr;
  AdminDataTable *_table = nullptr;
  Json _headerShown;
  Json _errorShown;
  Json _stripShown;
  Json _noticeShown;
  Json _gridShown;
  Json _tableShown;
  Json _fabShown;
  std::unique_ptr<StateSlice<Watched>> _slice;
};

} // namespace kordal
