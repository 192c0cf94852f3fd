/*
 * Lists the roles as a table or as cards, and edits one role together with its permissions in a
 * form sheet. RolesScreen reads the roles and the permission catalogue together, keeps the
 * catalogue for the form and gives the roles to the list. Create, edit and delete are all gated by
 * the roles.manage permission. openForm builds a RoleFormBody from the row being edited and the
 * catalogue, and the sheet's submit runs submitRoleForm, which validates the body and sends a POST
 * or a PUT. RoleFormBody keeps the selected permission ids as its state; every toggle, group click
 * or validation changes that state, then _changed redraws all boxes and counts.
 */
#include "features/settings/settings_roles_screen.h"

#include "core/async.h"
#include "features/orders/model/orders_model.h"
#include "features/settings/model/settings_roles_model.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_guard.h"
#include "features/settings/settings_list_parts.h"
#include "features/settings/settings_roles_texts.h"
#include "ui/ui_data_table.h"
#include "ui/ui_divider.h"
#include "ui/ui_error_text.h"
#include "ui/ui_form_page.h"
#include "ui/ui_form_save.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kordal {

namespace {

// Checked by the create, edit and delete gates and passed to the write guard.
const QString kRolesPermission = QStringLiteral("roles.manage");

// The display name; a role without one ("chef") by its key in words.
QString roleTitleOf(const Json &row) {
  const QString shown = roleDisplayName(row).trimmed();
  // A display name made only of spaces counts as missing.
  return shown.isEmpty() ? humanize(rowName(row)) : shown;
}

QWidget *roleStatusBadge(const AppState &state, const Json &row, QWidget *parent = nullptr) {
  const bool active = roleIsActive(row);
  // Active roles get a success tone, inactive roles a muted one.
  return new StatusBadge(state.bilingual(active ? RolesText::active : RolesText::inactive),
                         active ? StatusTone::success : StatusTone::muted, BadgeSize::sm, true,
                         parent);
}

// A permission line: a tap anywhere on it toggles the id.
class PermissionLine : public QWidget {
public:
  PermissionLine(std::function<void()> onTap, QWidget *parent = nullptr)
      : QWidget(parent), _onTap(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
  }

protected:
  void mouseReleaseEvent(QMouseEvent *event) override {
    // Only a left-button release that is still inside the line toggles, so dragging off before
    // letting go cancels. The check box child takes its own clicks and toggles through its clicked
    // connection instead.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap)
      _onTap();
  }

private:
  std::function<void()> _onTap;
};

QList<AdminColumn> roleColumns(AppState &state) {
  AppState *s = &state;
  QList<AdminColumn> columns;
  AdminColumn role;
  role.key = QStringLiteral("role");
  role.label = state.bilingual(RolesText::role);
  role.cell = [](const Json &row) -> QWidget * {
    return settingsNameCell(KitIcon::verifiedUser, roleTitleOf(row), rowName(row));
  };
  // The sort value is the same title the cell shows, so a role without a display name sorts by its
  // key in words.
  role.value = [](const Json &row) { return Json(roleTitleOf(row).toStdString()); };
  role.sortable = true;
  role.flex = 2;
  columns << role;

  AdminColumn description;
  description.key = QStringLiteral("description");
  description.label = state.bilingual(RolesText::description);
  // Cell and value share one fallback, so an empty description sorts as the not-available text it
  // displays.
  const auto descriptionText = [s](const Json &row) {
    const QString text = roleDescription(row);
    return text.isEmpty() ? s->bilingual(UiText::notAvailable) : text;
  };
  description.cell = [descriptionText](const Json &row) -> QWidget * {
    return listCell(listTextLine(descriptionText(row), TextRole::body, ColorRole::secondaryText));
  };
  description.value = [descriptionText](const Json &row) {
    return Json(descriptionText(row).toStdString());
  };
  description.flex = 3;
  columns << description;

  AdminColumn permissions;
  permissions.key = QStringLiteral("permissions");
  permissions.label = state.bilingual(RolesText::permissions);
  permissions.cell = [](const Json &row) -> QWidget * {
    const qsizetype count = rolePermissionIds(row).size();
    // Zero permissions show a dash instead of a 0 badge. The value is still the count, so sorting
    // stays numeric.
    if (count == 0)
      return listCell(listTextLine(QStringLiteral("—"), TextRole::body, ColorRole::secondaryText));
    auto *badge = new StatusBadge(QString::number(count), StatusTone::info, BadgeSize::sm);
    badge->setObjectName(QStringLiteral("role-permission-count"));
    return listCell(badge);
  };
  permissions.value = [](const Json &row) { return Json(rolePermissionIds(row).size()); };
  permissions.sortable = true;
  columns << permissions;

  AdminColumn status;
  status.key = QStringLiteral("isActive");
  status.label = state.bilingual(RolesText::status);
  status.cell = [s](const Json &row) -> QWidget * { return listCell(roleStatusBadge(*s, row)); };
  status.value = [](const Json &row) { return Json(roleIsActive(row)); };
  columns << status;
  return columns;
}

// Returns true only after the write succeeds. savedName, which the sheet's caller shares, is set
// to the trimmed display name only on success.
QCoro::Task<bool> submitRoleForm(AppState &state, QPointer<detail::RoleFormBody> body,
                                 std::optional<qint64> id, std::shared_ptr<QString> savedName,
                                 OperationKey key) {
  if (!body) co_return false;
  const Messenger messenger = messengerOf(body);
  // validate shows both field errors at once and returns false while either field is blank;
  // nothing is sent then.
  if (!body->validate()) co_return false;
  const QString name = body->displayName().trimmed();
  const Json payload = roleBody(body->displayName(), body->roleKey(), body->description(),
                                body->active(), body->selection());
  // Named first: a conditional that copies into a temporary inside co_await is freed twice.
  const QString path = id ? roleRowPath(*id) : kRolesPath;
  // With an id this is an edit, a PUT to the role's own path; without one it is a POST to the
  // roles path.
  const QString method = id ? QStringLiteral("PUT") : QStringLiteral("POST");
  const bool sent = co_await sendSettingsWrite(state, path, payload, method, key, messenger);
  if (!sent) co_return false;
  *savedName = name;
  co_return true;
}

} // namespace

QString permissionGroupLabel(const AppState &state, const QString &key) {
  // The table is built once, on the first call. Lookup is a linear scan, and a key not listed,
  // such as "loyalty", falls back to humanize("loyalty").
  static const QList<std::pair<const char *, const BilingualText *>> table = {
      {"dashboard", &RolesText::groupDashboard},
      {"orders", &RolesText::groupOrders},
      {"menu-items", &RolesText::groupMenuItems},
      {"categories", &RolesText::groupCategories},
      {"tables", &RolesText::groupTables},
      {"reservations", &RolesText::groupReservations},
      {"inventory", &RolesText::groupInventory},
      {"purchase-orders", &RolesText::groupPurchaseOrders},
      {"suppliers", &RolesText::groupSuppliers},
      {"employees", &RolesText::groupEmployees},
      {"shifts", &RolesText::groupShifts},
      {"salaries", &RolesText::groupSalaries},
      {"expenses", &RolesText::groupExpenses},
      {"reports", &RolesText::groupReports},
      {"customers", &RolesText::groupCustomers},
      {"branches", &RolesText::groupBranches},
      {"settings", &RolesText::groupSettings},
  };
  for (const auto &[groupKey, text] : table)
    if (key == QLatin1String(groupKey)) return state.bilingual(*text);
  return humanize(key);
}

// The display name, else the key in words: "menu-items.edit" reads "Edit menu items".
QString permissionLabel(const Json &entry) {
  const QString label = jsonText(jsonAt(entry, "displayName"));
  if (!label.isEmpty()) return label;
  const QString key = rowName(entry);
  const qsizetype dot = key.lastIndexOf(u'.');
  // No dot, a leading dot or a trailing dot ("orders", ".edit", "orders.") means the whole key is
  // humanized. Otherwise the key splits at the last dot, so "a.b.c" gives humanize("c") followed
  // by the lowered humanize("a.b").
  if (dot <= 0 || dot + 1 >= key.size()) return humanize(key);
  return humanize(key.mid(dot + 1)) + u' ' + humanize(key.left(dot)).toLower();
}

// ---------------------------------------------------------------------------- form body

namespace detail {

RoleFormBody::RoleFormBody(AppState &state, const std::optional<Json> &editing,
                           const Json &catalogue, QWidget *parent)
    : QWidget(parent), _state(state), _groups(groupPermissions(catalogue)) {
  // A new role starts from an empty object: the fields are blank, the role is active and no
  // permission is selected.
  const Json row = editing ? jsonMap(*editing) : Json::object();
  _active = !editing || roleIsActive(row);
  if (editing) _selection = rolePermissionIds(row);

  _display = new QLineEdit(roleDisplayName(row));
  _display->setObjectName(QStringLiteral("role-display"));
  _display->setPlaceholderText(state.bilingual(RolesText::displayNameHint));
  _key = new QLineEdit(rowName(row));
  _key->setObjectName(QStringLiteral("role-key"));
  _key->setPlaceholderText(QStringLiteral("manager"));
  _description = new QPlainTextEdit(roleDescription(row));
  _description->setObjectName(QStringLiteral("role-description"));
  // Two lines of text plus three large spacings of padding.
  _description->setFixedHeight(_description->fontMetrics().lineSpacing() * 2 + 3 * Spacing::lg);
  _displayRow = new SettingsField(state.bilingual(RolesText::displayName), _display, true);
  _keyRow = new SettingsField(state.bilingual(RolesText::roleKey), _key, true, std::nullopt,
                              state.bilingual(RolesText::roleKeyHelp));
  _activeRow = new SwitchRow(
      state.bilingual(RolesText::active), state.bilingual(RolesText::assignable), _active,
      [this](bool on) {
        _active = on;
        _changed();
      },
      QStringLiteral("role-active"));

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::md);
  column->addWidget(fieldPair(this, _displayRow, _keyRow));
  column->addWidget(new SettingsField(state.bilingual(RolesText::description), _description));
  column->addWidget(_activeRow);

  auto *heading = new QHBoxLayout;
  auto *title = new QLabel(state.bilingual(RolesText::permissions));
  setKitFont(title, TextSize::bodyMedium, 700);
  heading->addWidget(title);
  heading->addStretch(1);
  _count = new QLabel;
  _count->setObjectName(QStringLiteral("role-selected-count"));
  setInk(_count, ColorRole::secondaryText);
  heading->addWidget(_count);
  column->addLayout(heading);

  if (_groups.isEmpty()) {
    auto *empty = new KitLabel(state.bilingual(RolesText::noPermissionsDefined), TextRole::body);
    empty->setObjectName(QStringLiteral("role-no-permissions"));
    setInk(empty, ColorRole::secondaryText);
    auto *box = new ListRowCard;
    auto *inside = new QVBoxLayout(box);
    inside->setContentsMargins(Spacing::lg, Spacing::lg, Spacing::lg, Spacing::lg);
    inside->addWidget(empty);
    column->addWidget(box);
  }
  // Group boxes and counts are appended in group order, so _groupBoxes[g] and _groupCounts[g]
  // belong to _groups[g]; _changed indexes them that way.
  for (int g = 0; g < _groups.size(); ++g) {
    const auto &[key, entries] = _groups[g];
    auto *card = new ListRowCard;
    auto *inside = new QVBoxLayout(card);
    inside->setContentsMargins(Spacing::md, Spacing::sm, Spacing::md, Spacing::sm);
    inside->setSpacing(Spacing::xs);
    auto *header = new QHBoxLayout;
    auto *box = new QCheckBox(permissionGroupLabel(state, key));
    box->setObjectName(QStringLiteral("role-group-") + key);
    setKitFont(box, TextSize::bodyMedium, 700);
    // The group index is captured rather than the key, so setGroupSelected can check it against
    // the bounds of _groups.
    connect(box, &QCheckBox::clicked, this, [this, g](bool on) { setGroupSelected(g, on); });
    header->addWidget(box, 1);
    auto *count = new QLabel;
    count->setObjectName(QStringLiteral("role-group-count-") + key);
    setInk(count, ColorRole::secondaryText);
    header->addWidget(count);
    inside->addLayout(header);
    inside->addWidget(new Divider(Qt::Horizontal, card));
    _groupBoxes << box;
    _groupCounts << count;
    for (const Json &entry : entries) {
      const qint64 id = jsonInt(jsonAt(entry, "id"));
      auto *line = new PermissionLine([this, id] { togglePermission(id); });
      auto *lineLayout = new QHBoxLayout(line);
      lineLayout->setContentsMargins(Spacing::lg, 0, 0, 0);
      auto *check = new QCheckBox(line);
      check->setObjectName(QStringLiteral("role-permission-") + QString::number(id));
      // The line and its check box both toggle by id. The new selection then sets the box's
      // checked state in _changed.
      connect(check, &QCheckBox::clicked, this, [this, id] { togglePermission(id); });
      lineLayout->addWidget(check, 0, Qt::AlignTop);
      auto *texts = new QVBoxLayout;
      texts->setSpacing(0);
      texts->addWidget(new KitLabel(permissionLabel(entry), TextRole::body, line));
      const QString about = jsonText(jsonAt(entry, "description"));
      if (!about.isEmpty())
        texts->addWidget(listTextLine(about, TextRole::caption, ColorRole::secondaryText, line));
      lineLayout->addLayout(texts, 1);
      inside->addWidget(line);
      _permissionBoxes.append({id, check});
    }
    column->addWidget(card);
  }

  auto *note = new QHBoxLayout;
  auto *icon = new QLabel;
  icon->setPixmap(kitIcon(KitIcon::infoOutline, ColorRole::secondaryText).pixmap(QSize(16, 16)));
  note->addWidget(icon, 0, Qt::AlignTop);
  auto *noteText = new QLabel(state.bilingual(RolesText::note));
  noteText->setWordWrap(true);
  setInk(noteText, ColorRole::secondaryText);
  note->addWidget(noteText, 1);
  column->addLayout(note);

  // textEdited fires only on user edits. The error clears on the first such edit, and no redraw
  // happens when no error is shown.
  connect(_display, &QLineEdit::textEdited, this, [this] {
    if (!_nameError) return;
    _nameError.reset();
    _changed();
  });
  connect(_key, &QLineEdit::textEdited, this, [this] {
    if (!_keyError) return;
    _keyError.reset();
    _changed();
  });
  _changed();
}

QString RoleFormBody::displayName() const { return _display->text(); }
QString RoleFormBody::roleKey() const { return _key->text(); }
QString RoleFormBody::description() const { return _description->toPlainText(); }

bool RoleFormBody::validate() {
  const QString required = _state.bilingual(RolesText::fieldRequired);
  // Both fields are checked on every call so both errors appear together; text made only of
  // whitespace counts as empty.
  _keyError = _key->text().trimmed().isEmpty() ? std::optional<QString>(required) : std::nullopt;
  _nameError =
      _display->text().trimmed().isEmpty() ? std::optional<QString>(required) : std::nullopt;
  _changed();
  return !_keyError && !_nameError;
}

void RoleFormBody::setGroupSelected(int group, bool on) {
  // Indexes out of range are ignored.
  if (group < 0 || group >= _groups.size()) return;
  // Qualified with kordal:: because this member hides the free function of the same name that
  // computes the new selection.
  _selection = kordal::setGroupSelected(_selection, _groups[group].second, on);
  _changed();
}

void RoleFormBody::togglePermission(qint64 id) {
  _selection = kordal::togglePermission(_selection, id);
  _changed();
}

void RoleFormBody::_changed() {
  _displayRow->setError(_nameError);
  _keyRow->setError(_keyError);
  _activeRow->setValue(_active);
  _count->setText(QString::number(_selection.size()) + u' ' +
                  _state.bilingual(RolesText::selected));
  for (int g = 0; g < _groups.size(); ++g) {
    const Json &entries = _groups[g].second;
    // Signals are blocked while the boxes are set from the selection, so the redraw sends no
    // toggled signals. For example, with 2 of 5 ids selected the count reads "2/5" and the group
    // box stays unchecked.
    const QSignalBlocker quiet(_groupBoxes[g]);
    _groupBoxes[g]->setChecked(groupFullySelected(_selection, entries));
    _groupCounts[g]->setText(QString::number(groupSelectedCount(_selection, entries)) + u'/' +
                             QString::number(entries.size()));
  }
  for (const auto &[id, box] : _permissionBoxes) {
    const QSignalBlocker quiet(box);
    box->setChecked(_selection.contains(id));
  }
}

} // namespace detail

namespace {

// Exports are switched off, matching the empty _export below. Rows are addressed and identified by
// displayId.
ListScreen::Fields rolesListFields() {
  ListScreen::Fields f;
  f.itemKey = QStringLiteral("role");
  f.listKey = QStringLiteral("roles");
  f.listName = QStringLiteral("Roles");
  f.itemName = QStringLiteral("Role");
  f.addText = RolesText::addRole;
  f.exports = false;
  f.editText = UiText::edit;
  f.deleteTitle = RolesText::areYouSure;
  f.deleteMessage = RolesText::deleteMessage;
  f.rowPath = [](const Json &row) { return roleRowPath(displayId(row)); };
  f.rowName = &roleTitleOf;
  f.rowId = [](const Json &row) { return QString::number(displayId(row)); };
  f.addKey = QStringLiteral("role-create");
  f.emptyAddKey = QStringLiteral("role-empty-create");
  f.addShowsBlock = true;
  return f;
}

} // namespace

RolesScreen::RolesScreen(AppState &state, QWidget *parent)
    : ListScreen(state, rolesListFields(), parent) {
  setObjectName(QStringLiteral("settings-roles"));
  _start(_makeTable());
}

RolesScreen::~RolesScreen() = default;

QWidget *RolesScreen::route(AppState &state) { return new RolesScreen(state); }

// One permission decides create, edit and delete alike.
bool RolesScreen::canManageRoles() const { return _may(kRolesPermission); }

std::optional<QString> RolesScreen::writeBlock(const QString &method) const {
  return settingsWriteBlock(_state, method, kRolesPath, kRolesPermission);
}

bool RolesScreen::_mayCreate() const { return canManageRoles(); }
bool RolesScreen::_mayEdit() const { return canManageRoles(); }
bool RolesScreen::_mayDelete() const { return canManageRoles(); }

// The header's Add and its tooltip say the refusal; no strip.
std::optional<QString> RolesScreen::_lockText() const { return std::nullopt; }

QCoro::Task<ListRead> RolesScreen::_read() {
  AppState &state = _state;
  // Both reads start together; each catches its own failure.
  QCoro::Task<Json> rolesRead = state.cachedRead(kRolesCacheKey, kRolesPath);
  QCoro::Task<Json> catalogueRead = state.cachedRead(kPermissionsCacheKey, kPermissionsPath);
  ListRead read;
  read.reply = Json::object();
  try {
    // The first error is kept: a catalogue failure is recorded only when the roles read succeeded.
    read.reply["roles"] = co_await std::move(rolesRead);
  } catch (...) {
    read.failure = errorText(std::current_exception());
  }
  try {
    read.reply["catalogue"] = co_await std::move(catalogueRead);
  } catch (...) {
    if (read.failure.isNull()) read.failure = errorText(std::current_exception());
  }
  co_return read;
}

void RolesScreen::_take(Json reply) {
  // A failed read leaves its key unset, which reads as null here. Values that are not arrays
  // become empty arrays, so the list and the form start empty instead of failing.
  const Json &roles = reply["roles"];
  const Json &catalogue = reply["catalogue"];
  _catalogue = catalogue.is_array() ? jsonRows(catalogue) : Json::array();
  _setRows(roles.is_array() ? jsonRows(roles) : Json::array());
}

PageHeader::Fields RolesScreen::_headerTexts() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(SettingsText::roles);
  fields.subtitle = _state.bilingual(SettingsText::rolesAbout);
  fields.icon = KitIcon::verifiedUser;
  return fields;
}

QCoro::Task<> RolesScreen::_export() { co_return; }

Json RolesScreen::_stripInputs() const { return Json{{"online", _state.isOnline()}}; }

QList<QWidget *> RolesScreen::_strips(ListPage::StripPlace place) {
  // A strip appears only in the after-error place and only while offline. _stripInputs reports the
  // same online flag.
  if (place != ListPage::StripPlace::afterError) return {};
  if (_state.isOnline()) return {};
  QWidget *offline = noticeStrip(kitIcon(KitIcon::warningAmber, ColorRole::onSurface),
                                 SettingsScaffold::offlineText(_state));
  offline->setObjectName(QStringLiteral("settings-offline-strip"));
  return {offline};
}

void RolesScreen::_setTableFields() {
  AdminDataTableFields fields = _tableBasics();
  fields.columns = roleColumns(_state);
  fields.searchHint = _state.bilingual(RolesText::searchRoles);
  fields.emptyTitle = _state.bilingual(RolesText::noRolesYet);
  fields.emptyMessage = _state.bilingual(RolesText::noRolesMessage);
  fields.maxTableHeight = 560;
  table()->setFields(std::move(fields));
}

QWidget *RolesScreen::_card(const Json &row, const QList<QWidget *> &actions) {
  QVBoxLayout *column = nullptr;
  ListRowCard *card = settingsRowCard(KitIcon::verifiedUser, roleTitleOf(row), rowName(row),
                                      roleStatusBadge(_state, row), column);
  const QString about = roleDescription(row);
  if (!about.isEmpty()) {
    auto *text = new QLabel(about, card);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    setInk(text, ColorRole::secondaryText);
    // Limits the description to two lines of height; any longer text is cut off.
    text->setMaximumHeight(text->fontMetrics().lineSpacing() * 2);
    column->addWidget(text);
  }
  addCardActions(column, card, actions);
  return card;
}

QCoro::Task<> RolesScreen::_openForm(std::optional<Json> editing) {
  // The result is dropped, because openForm has already passed it to _formClosed.
  const bool saved = co_await openForm(std::move(editing));
  Q_UNUSED(saved);
}

QCoro::Task<bool> RolesScreen::openForm(std::optional<Json> editing) {
  // The screen may be destroyed while the sheet is open, so _formClosed runs only through a
  // pointer that is still valid.
  QPointer<RolesScreen> self(this);
  AppState &state = _state;
  FormParts parts = _formParts(editing, RolesText::roleCreated, RolesText::roleUpdated);
  std::optional<qint64> id;
  if (editing) id = displayId(*editing);
  // The form uses the catalogue from the last read; an empty catalogue shows the no-permissions
  // card.
  auto *body = new detail::RoleFormBody(state, editing, _catalogue);
  FormSheet::Params params;
  params.appState = &state;
  params.title = state.bilingual(id ? RolesText::editRole : RolesText::addRole);
  params.subtitle = state.bilingual(RolesText::formSubtitle);
  params.submitLabel = state.bilingual(id ? RolesText::update : UiText::save);
  params.body = body;
  // The guard's method and path match what submitRoleForm sends for the same id.
  params.guardMethod = id ? QStringLiteral("PUT") : QStringLiteral("POST");
  params.guardPath = id ? roleRowPath(*id) : kRolesPath;
  params.lockedMessage = parts.locked;
  AppState *s = &state;
  QPointer<detail::RoleFormBody> held(body);
  auto savedName = std::make_shared<QString>();
  // savedName is filled by submitRoleForm on success and handed to saveRecordSheet. openForm
  // treats a returned name as a completed save.
  params.onSubmit = [s, held, id, savedName](OperationKey key) {
    return submitRoleForm(*s, held, id, savedName, key);
  };
  const std::optional<QString> name = co_await saveRecordSheet(
      this, std::move(params), body->displayField(), savedName, parts.onLateSuccess);
  if (self) self->_formClosed(parts, name);
  co_return name.has_value();
}

} // namespace kordal

#include "moc_settings_roles_screen.cpp"
