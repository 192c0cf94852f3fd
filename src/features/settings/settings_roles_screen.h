#pragma once
// "Roles & Permissions": the staff roles as a table (cards on narrow windows), created, edited
// and deleted by a user who holds "roles.manage"; the form picks the role's permissions from
// the server's catalogue, grouped by module.

#include "app_state/app_state.h"
#include "core/json.h"

#include <QCheckBox>
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kordal {

class AdminDataTable;
class ListPage;
class SettingsField;
class SwitchRow;

// The label of a permission group: the fixed table, else humanize of the key.
QString permissionGroupLabel(const AppState &state, const QString &key);
// The "displayName" of a catalogue entry, else humanize of its "name".
QString permissionLabel(const Json &entry);

namespace detail {

// The role form's body: the fields, the switch and the permission groups over one selection.
class RoleFormBody : public QWidget {
  Q_OBJECT
public:
  RoleFormBody(AppState &state, const std::optional<Json> &editing, const Json &catalogue,
               QWidget *parent = nullptr);

  QString displayName() const;
  QString roleKey() const;
  QString description() const;
  bool active() const { return _active; }
  const QList<qint64> &selection() const { return _selection; }
  QLineEdit *displayField() const { return _display; }
  // Both fields judged before either message shows; true when both have text.
  bool validate();

  void setGroupSelected(int group, bool on);
  void togglePermission(qint64 id);

private:
  void _changed();

  AppState &_state;
  QList<std::pair<QString, Json>> _groups;
  QList<qint64> _selection;
  bool _active = true;
  std::optional<QString> _keyError;
  std::optional<QString> _nameError;
  QLineEdit *_display = nullptr;
  QLineEdit *_key = nullptr;
  QPlainTextEdit *_description = nullptr;
  SettingsField *_displayRow = nullptr;
  SettingsField *_keyRow = nullptr;
  SwitchRow *_activeRow = nullptr;
  QLabel *_count = nullptr;
  QList<QCheckBox *> _groupBoxes;
  QList<QLabel *> _groupCounts;
  QList<std::pair<qint64, QCheckBox *>> _permissionBoxes;
};

} // namespace detail

class RolesScreen : public QWidget {
  Q_OBJECT
public:
  explicit RolesScreen(AppState &state, QWidget *parent = nullptr);
  ~RolesScreen() override;
  static QWidget *route(AppState &state);

  const Json &roles() const { return _roles; }
  const Json &catalogue() const { return _catalogue; }
  bool loading() const { return _loading; }
  const std::optional<QString> &error() const { return _error; }
  ListPage *frame() const { return _frame; }
  AdminDataTable *table() const { return _table; }

  bool canManageRoles() const;
  std::optional<QString> roleWriteBlock(const QString &method, const QString &path) const;

  QList<QWidget *> _rowActions(const Json &row);
  QWidget *_roleCard(const Json &row, const QList<QWidget *> &actions);

  QCoro::Task<> _load();
  // The form for a new role (none) or the row; true when it saved.
  QCoro::Task<bool> _openForm(std::optional<Json> editing);
  // Every "Add role" control.
  void addRole();
  QCoro::Task<bool> _confirmDelete(Json row);

protected:
  void showEvent(QShowEvent *event) override;

private:
  void _update();
  QWidget *_buildHeader();
  void _setTableFields();

  AppState &_state;
  Json _roles = Json::array();
  Json _catalogue = Json::array();
  bool _loading = true;
  quint64 _loadGeneration = 0;
  std::optional<QString> _error;
  ListPage *_frame = nullptr;
  AdminDataTable *_table = nullptr;
  Json _headerShown;
  Json _stripShown;
  Json _tableShown;
  Json _fabShown;
};

} // namespace kordal
