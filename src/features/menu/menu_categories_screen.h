#pragma once
// The menu's categories: a list page with each category's image, slug, item count, sort order
// and status; the form sheet to add and edit one (with its image); the delete that moves a
// category's items elsewhere; the authoring page for quick creation; the CSV export.

#include "core/json.h"
#include "ui/ui_screen_action.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <tuple>

class QPushButton;

namespace kordal {

class AdminDataTable;
class AppState;
class ListPage;
struct AuthSession;
template <typename T> class StateSlice;

class CategoriesScreen : public QWidget {
  Q_OBJECT
public:
  explicit CategoriesScreen(AppState &state, QWidget *parent = nullptr);
  ~CategoriesScreen() override;

  bool loading() const { return _loading; }
  bool exporting() const { return _exportAction.busy(); }
  const Json &categories() const { return _categories; }
  const Json &items() const { return _items; }
  const std::optional<QString> &error() const { return _error; }
  ListPage *frame() const { return _frame; }
  AdminDataTable *table() const { return _table; }
  // Completed loads, for tests that wait for a reload.
  int loads() const { return _loads; }

  // Reads both lists; a failed items read leaves the counts at 0.
  QCoro::Task<> load();
  // The form sheet for a new category (no row) or the row; reloads after a save.
  QCoro::Task<> openForm(std::optional<Json> row);
  // The delete flow of the row: a confirmation, or the move dialog when it has items.
  QCoro::Task<> deleteRow(Json row);
  // Pushes the authoring page and reloads when it closes.
  QCoro::Task<> openQuickAdd();
  QCoro::Task<> exportCsv();

protected:
  void showEvent(QShowEvent *event) override;

private:
  using Watched = std::tuple<QString, std::shared_ptr<const AuthSession>>;

  bool _can(const char *permission) const;
  std::optional<QString> _block(const char *permission, const char *method) const;
  void _startLoad();
  void _start(QCoro::Task<> task, const char *tag);
  void _update();
  QWidget *_buildHeader();
  void _setTableFields();
  QList<QWidget *> _rowActions(const Json &row);
  QWidget *_card(const Json &row, const QList<QWidget *> &actions);

  AppState &_state;
  ListPage *_frame = nullptr;
  AdminDataTable *_table = nullptr;
  QPointer<QPushButton> _exportButton;
  std::unique_ptr<StateSlice<Watched>> _slice;
  ScreenAction _exportAction;
  Json _categories = Json::array();
  Json _items = Json::array();
  bool _loading = true;
  std::optional<QString> _error;
  int _generation = 0;
  int _loads = 0;
  bool _hadNavigator = false;
};

} // namespace kordal
