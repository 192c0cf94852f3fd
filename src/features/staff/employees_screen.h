#pragma once
// The staff accounts page: three figures, the staff as a searchable table on wide windows and
// cards on narrow ones, the CSV export, and per row the password reset, the staff form and the
// delete, each as far as the signed-in user's rights allow.

#include "app_state/state_slice.h"
#include "core/json.h"
#include "features/staff/model/staff_model.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_screen_action.h"

#include <QCoroTask>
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

// The five columns of the table, also those of the export; roles: roleNames of the roles.
QList<AdminColumn> staffColumns(AppState &state, const QMap<qint64, QString> &roles);
// The export: title "Staff", the five columns over every row.
QString staffAccountsCsv(AppState &state, const Json &rows, const Json &roles);

class StaffScreen : public QWidget {
  Q_OBJECT
public:
  explicit StaffScreen(AppState &state, QWidget *parent = nullptr);
  ~StaffScreen() override;

  const Json &employees() const { return _employees; }
  const Json &roles() const { return _roles; }
  const Json &kitchens() const { return _kitchens; }
  bool loading() const { return _loading; }
  bool exporting() const { return _exportAction.busy(); }
  const std::optional<QString> &error() const { return _error; }
  ListPage *frame() const { return _frame; }
  AdminDataTable *table() const { return _table; }
  QWidget *figures() const { return _figures; }

  // Who looks at the page: permissions, admin or not, own user id.
  staff::StaffViewer viewer() const;
  bool isAdminUser() const;

  // The row's action buttons, and its card on narrow windows.
  QList<QWidget *> _rowActions(const Json &row);
  QWidget *_staffCard(const Json &row, const QList<QWidget *> &actions);

  QCoro::Task<> _load();
  QCoro::Task<> _export();
  // The form for a new member (none) or the row; true when it saved.
  QCoro::Task<bool> _openForm(std::optional<Json> editing);
  // The header's "Add staff": the refusal in a message bar, else the form.
  void addStaff();
  QCoro::Task<bool> _confirmDelete(Json row);
  // The password reset sheet of the row; true when the password was changed.
  QCoro::Task<bool> _openReset(Json row);

protected:
  void showEvent(QShowEvent *event) override;

private:
  using Watched = std::tuple<QString, bool, std::shared_ptr<const AuthSession>>;

  void _update();
  QWidget *_buildHeader();
  QWidget *_buildFigures();
  void _setTableFields();
  bool _can(const char *permission) const;

  AppState &_state;
  Json _employees = Json::array();
  Json _roles = Json::array();
  Json _kitchens = Json::array();
  bool _loading = true;
  // Only the newest load applies its answer.
  quint64 _loadGeneration = 0;
  std::optional<QString> _error;
  ScreenAction _exportAction;
  ListPage *_frame = nullptr;
  QVBoxLayout *_figureSlot = nullptr;
  QWidget *_figures = nullptr;
  AdminDataTable *_table = nullptr;
  Json _headerShown;
  Json _stripShown;
  Json _figuresShown;
  Json _tableShown;
  Json _fabShown;
  std::unique_ptr<StateSlice<Watched>> _slice;
};

} // namespace kordal
