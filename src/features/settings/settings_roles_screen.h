#pragma once
// "Roles & Permissions": the staff roles as a table (cards on narrow windows), created, edited
// and deleted by a user who holds "roles.manage"; the form picks the role's permissions from
// the server's catalogue, grouped by module.

#include "ui/ui_list_screen.h"

#include <QCheckBox>

#include <utility>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace kordal {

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

class RolesScreen : public ListScreen {
  Q_OBJECT
public:
  explicit RolesScreen(AppState &state, QWidget *parent = nullptr);
  ~RolesScreen() override;
  static QWidget *route(AppState &state);

  const Json &roles() const { return rows(); }
  const Json &catalogue() const { return _catalogue; }

  bool canManageRoles() const;
  // settingsWriteBlock on "/api/tenant/roles" with "roles.manage".
  std::optional<QString> writeBlock(const QString &method) const override;

  QWidget *_card(const Json &row, const QList<QWidget *> &actions) override;
  QCoro::Task<> _export() override;
  QCoro::Task<> _openForm(std::optional<Json> editing) override;

  // The form for a new role (none) or the row; true when it saved.
  QCoro::Task<bool> openForm(std::optional<Json> editing);

private:
  // Every right is "roles.manage".
  bool _mayCreate() const override;
  bool _mayEdit() const override;
  bool _mayDelete() const override;
  // The roles and the permission catalogue, read together.
  QCoro::Task<ListRead> _read() override;
  void _take(Json reply) override;
  PageHeader::Fields _headerTexts() override;
  void _setTableFields() override;
  // No lock strip: the header's Add says the refusal.
  std::optional<QString> _lockText() const override;
  // The offline notice.
  QList<QWidget *> _strips(ListPage::StripPlace place) override;
  Json _stripInputs() const override;

  Json _catalogue = Json::array();
};

} // namespace kordal
