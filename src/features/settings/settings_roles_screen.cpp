#include "features/settings/settings_roles_screen.h"

#include "core/async.h"
#include "features/orders/model/orders_model.h"
#include "features/settings/model/settings_roles_model.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_guard.h"
#include "features/settings/settings_roles_texts.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_data_table.h"
#include "ui/ui_divider.h"
#include "ui/ui_error_text.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_list_page.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cstdint>

namespace kordal {

namespace {

const QString kRolesPermission = QStringLiteral("roles.manage");

QWidget *roleTile(QWidget *parent = nullptr) {
  auto *tile = new IconSquare(
      KitIcon::verifiedUser, [] { return themeColor(ColorRole::primary); }, 36, Radius::md, 0.12,
      18, parent);
  tile->setFixedSize(36, 36);
  return tile;
}

KitLabel *roleLine(const QString &text, TextRole role, ColorRole ink, QWidget *parent = nullptr) {
  auto *label = new KitLabel(text, role, parent);
  setInk(label, ink);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

// The display name; a role without one ("chef") by its key in words.
QString roleTitleOf(const Json &row) {
  const QString shown = roleDisplayName(row).trimmed();
  return shown.isEmpty() ? humanize(rowName(row)) : shown;
}

// The display name in bold over the role key in small grey text.
QWidget *roleNameBlock(const Json &row, QWidget *parent = nullptr) {
  auto *box = new QWidget(parent);
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::xxs);
  KitLabel *name = roleLine(roleTitleOf(row), TextRole::body, ColorRole::onSurface, box);
  setKitFont(name, TextSize::bodyMedium, 700);
  column->addWidget(name);
  column->addWidget(roleLine(rowName(row), TextRole::caption, ColorRole::secondaryText, box));
  return box;
}

QWidget *roleStatusBadge(const AppState &state, const Json &row, QWidget *parent = nullptr) {
  const bool active = roleIsActive(row);
  return new StatusBadge(state.bilingual(active ? RolesText::active : RolesText::inactive),
                         active ? StatusTone::success : StatusTone::muted, BadgeSize::sm, true,
                         parent);
}

QWidget *roleCell(QWidget *content) {
  auto *box = new QWidget;
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(content, 0, Qt::AlignLeft | Qt::AlignVCenter);
  row->addStretch(1);
  return box;
}

class RoleCardFrame : public QWidget {
public:
  using QWidget::QWidget;

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radius::lg, Radius::lg);
    painter.fillPath(path, themeColor(ColorRole::surface));
    painter.setPen(QPen(themeColor(ColorRole::divider), 1));
    painter.drawPath(path);
  }
};

// A permission line: a tap anywhere on it toggles the id.
class PermissionLine : public QWidget {
public:
  PermissionLine(std::function<void()> onTap, QWidget *parent = nullptr)
      : QWidget(parent), _onTap(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
  }

protected:
  void mouseReleaseEvent(QMouseEvent *event) override {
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
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Spacing::sm);
    line->addWidget(roleTile(box), 0, Qt::AlignVCenter);
    line->addWidget(roleNameBlock(row, box), 1);
    return box;
  };
  role.value = [](const Json &row) { return Json(roleTitleOf(row).toStdString()); };
  role.sortable = true;
  role.flex = 2;
  columns << role;

  AdminColumn description;
  description.key = QStringLiteral("description");
  description.label = state.bilingual(RolesText::description);
  const auto descriptionText = [s](const Json &row) {
    const QString text = roleDescription(row);
    return text.isEmpty() ? s->bilingual(UiText::notAvailable) : text;
  };
  description.cell = [descriptionText](const Json &row) -> QWidget * {
    return roleCell(roleLine(descriptionText(row), TextRole::body, ColorRole::secondaryText));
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
    if (count == 0)
      return roleCell(roleLine(QStringLiteral("—"), TextRole::body, ColorRole::secondaryText));
    auto *badge = new StatusBadge(QString::number(count), StatusTone::info, BadgeSize::sm);
    badge->setObjectName(QStringLiteral("role-permission-count"));
    return roleCell(badge);
  };
  permissions.value = [](const Json &row) { return Json(rolePermissionIds(row).size()); };
  permissions.sortable = true;
  columns << permissions;

  AdminColumn status;
  status.key = QStringLiteral("isActive");
  status.label = state.bilingual(RolesText::status);
  status.cell = [s](const Json &row) -> QWidget * { return roleCell(roleStatusBadge(*s, row)); };
  status.value = [](const Json &row) { return Json(roleIsActive(row)); };
  columns << status;
  return columns;
}

QCoro::Task<bool> submitRoleForm(AppState &state, QPointer<detail::RoleFormBody> body,
                                 std::optional<qint64> id, OperationKey key) {
  if (!body) co_return false;
  const Messenger messenger = messengerOf(body);
  if (!body->validate()) co_return false;
  const QString name = body->displayName().trimmed();
  const Json payload = roleBody(body->displayName(), body->roleKey(), body->description(),
                                body->active(), body->selection());
  // Named first: a conditional that copies into a temporary inside co_await is freed twice.
  const QString path = id ? roleRowPath(*id) : kRolesPath;
  const QString method = id ? QStringLiteral("PUT") : QStringLiteral("POST");
  QString failure;
  try {
    co_await state.sendMutation(path, payload, method, key);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!failure.isNull()) {
    showSettingsError(messenger, state, failure);
    co_return false;
  }
  showSnackOn(messenger, state.bilingual(id ? RolesText::roleUpdated : RolesText::roleCreated) +
                             QStringLiteral(" · ") + name);
  co_return true;
}

QCoro::Task<> deleteRoleNow(AppState &state, QPointer<RolesScreen> screen, Json row,
                            Messenger messenger) {
  std::function<QCoro::Task<>()> reload = [screen] { return screen->_load(); };
  const bool deleted = co_await deleteRowNow(state, screen, roleRowPath(displayId(row)),
                                             roleTitleOf(row), messenger, std::move(reload));
  Q_UNUSED(deleted);
}

} // namespace

QString permissionGroupLabel(const AppState &state, const QString &key) {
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
  if (dot <= 0 || dot + 1 >= key.size()) return humanize(key);
  return humanize(key.mid(dot + 1)) + u' ' + humanize(key.left(dot)).toLower();
}

// ---------------------------------------------------------------------------- form body

namespace detail {

RoleFormBody::RoleFormBody(AppState &state, const std::optional<Json> &editing,
                           const Json &catalogue, QWidget *parent)
    : QWidget(parent), _state(state), _groups(groupPermissions(catalogue)) {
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
    auto *box = new RoleCardFrame;
    auto *inside = new QVBoxLayout(box);
    inside->setContentsMargins(Spacing::lg, Spacing::lg, Spacing::lg, Spacing::lg);
    inside->addWidget(empty);
    column->addWidget(box);
  }
  for (int g = 0; g < _groups.size(); ++g) {
    const auto &[key, entries] = _groups[g];
    auto *card = new RoleCardFrame;
    auto *inside = new QVBoxLayout(card);
    inside->setContentsMargins(Spacing::md, Spacing::sm, Spacing::md, Spacing::sm);
    inside->setSpacing(Spacing::xs);
    auto *header = new QHBoxLayout;
    auto *box = new QCheckBox(permissionGroupLabel(state, key));
    box->setObjectName(QStringLiteral("role-group-") + key);
    setKitFont(box, TextSize::bodyMedium, 700);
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
      connect(check, &QCheckBox::clicked, this, [this, id] { togglePermission(id); });
      lineLayout->addWidget(check, 0, Qt::AlignTop);
      auto *texts = new QVBoxLayout;
      texts->setSpacing(0);
      texts->addWidget(new KitLabel(permissionLabel(entry), TextRole::body, line));
      const QString about = jsonText(jsonAt(entry, "description"));
      if (!about.isEmpty())
        texts->addWidget(roleLine(about, TextRole::caption, ColorRole::secondaryText, line));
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
  _keyError = _key->text().trimmed().isEmpty() ? std::optional<QString>(required) : std::nullopt;
  _nameError =
      _display->text().trimmed().isEmpty() ? std::optional<QString>(required) : std::nullopt;
  _changed();
  return !_keyError && !_nameError;
}

void RoleFormBody::setGroupSelected(int group, bool on) {
  if (group < 0 || group >= _groups.size()) return;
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

// ---------------------------------------------------------------------------- screen

RolesScreen::RolesScreen(AppState &state, QWidget *parent) : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("settings-roles"));
  QPointer<RolesScreen> self(this);
  _frame = new ListPage(
      state,
      [self] {
        if (self) fireAndForget(self->_load(), QStringLiteral("Roles load"));
      },
      this);
  _table = new AdminDataTable(state, AdminDataTableFields{});
  _table->setObjectName(QStringLiteral("roles-table"));
  _frame->setBody(_table);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(_frame);
  connect(&state, &AppState::changed, this, [this] { _update(); });
  new SizeClassWatch(this, [this](WindowSize) { _update(); });
  _update();
  fireAndForget(_load(), QStringLiteral("Roles load"));
}

RolesScreen::~RolesScreen() = default;

QWidget *RolesScreen::route(AppState &state) { return new RolesScreen(state); }

bool RolesScreen::canManageRoles() const {
  const auto &session = _state.sessionHandle();
  return session && session->can(kRolesPermission);
}

std::optional<QString> RolesScreen::roleWriteBlock(const QString &method,
                                                   const QString &path) const {
  return settingsWriteBlock(_state, method, path, kRolesPermission);
}

void RolesScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  _update();
}

QWidget *RolesScreen::_buildHeader() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(SettingsText::roles);
  fields.subtitle = _state.bilingual(SettingsText::rolesAbout);
  fields.icon = KitIcon::verifiedUser;
  QPointer<RolesScreen> self(this);
  if (canManageRoles() && isAtLeast(this, WindowSize::expanded)) {
    const auto block = roleWriteBlock(QStringLiteral("POST"), kRolesPath);
    auto *create = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                   _state.bilingual(RolesText::addRole));
    create->setObjectName(QStringLiteral("role-create"));
    setButtonKind(create, ButtonKind::primary);
    create->setEnabled(!block);
    create->setToolTip(block.value_or(QString()));
    connect(create, &QPushButton::clicked, this, [self] {
      if (self) self->addRole();
    });
    fields.actions << create;
  }
  Navigator *navigator = Navigator::of(this);
  if (navigator && navigator->pages().contains(this)) {
    fields.onBack = [self] {
      if (!self) return;
      if (Navigator *n = Navigator::of(self)) n->popPage(self);
    };
  }
  return new PageHeader(std::move(fields));
}

void RolesScreen::_update() {
  const std::string locale = _state.locale().toStdString();
  const auto sessionId = reinterpret_cast<std::uintptr_t>(_state.sessionHandle().get());
  const auto postBlock = roleWriteBlock(QStringLiteral("POST"), kRolesPath);
  const QString blockText = postBlock.value_or(QString());
  Navigator *navigator = Navigator::of(this);
  const Json header{{"locale", locale},
                    {"session", sessionId},
                    {"block", blockText.toStdString()},
                    {"wide", isAtLeast(this, WindowSize::expanded)},
                    {"back", navigator && navigator->pages().contains(this)}};
  if (header != _headerShown) {
    _headerShown = header;
    _frame->setHeader(_buildHeader());
  }
  _frame->setError(_error);

  const Json strip{{"locale", locale}, {"online", _state.isOnline()}};
  if (strip != _stripShown) {
    _stripShown = strip;
    QList<QWidget *> strips;
    if (!_state.isOnline()) {
      QWidget *offline = noticeStrip(kitIcon(KitIcon::warningAmber, ColorRole::onSurface),
                                     SettingsScaffold::offlineText(_state));
      offline->setObjectName(QStringLiteral("settings-offline-strip"));
      strips << offline;
    }
    _frame->setStrips(strips);
  }

  const Json table{{"locale", locale},
                   {"rows", _roles},
                   {"loading", _loading && _roles.empty()},
                   {"session", sessionId},
                   {"block", blockText.toStdString()}};
  if (table != _tableShown) {
    _tableShown = table;
    _setTableFields();
  }

  const bool fab = canManageRoles() && !postBlock;
  const Json fabKey{{"locale", locale}, {"fab", fab}};
  if (fabKey != _fabShown) {
    _fabShown = fabKey;
    if (fab) {
      QPointer<RolesScreen> self(this);
      _frame->setFab(_state.bilingual(RolesText::addRole), QStringLiteral("role-fab"), [self] {
        if (self) self->addRole();
      });
    } else {
      _frame->clearFab();
    }
  }
}

void RolesScreen::_setTableFields() {
  QPointer<RolesScreen> self(this);
  const bool manage = canManageRoles();
  AdminDataTableFields fields;
  fields.columns = roleColumns(_state);
  fields.rows = _roles;
  fields.loading = _loading && _roles.empty();
  fields.rowId = [](const Json &row) { return QString::number(displayId(row)); };
  if (manage) {
    fields.rowActions = [self](const Json &row) {
      return self ? self->_rowActions(row) : QList<QWidget *>{};
    };
    fields.onRowTap = [self](const Json &row) {
      if (self) fireAndForget(self->_openForm(row), QStringLiteral("Role form"));
    };
  }
  fields.searchable = true;
  fields.searchHint = _state.bilingual(RolesText::searchRoles);
  fields.pageSize = 15;
  fields.cardBuilder = [self](const Json &row, const QList<QWidget *> &actions) -> QWidget * {
    return self ? self->_roleCard(row, actions) : nullptr;
  };
  fields.emptyTitle = _state.bilingual(RolesText::noRolesYet);
  fields.emptyMessage = _state.bilingual(RolesText::noRolesMessage);
  if (manage && !roleWriteBlock(QStringLiteral("POST"), kRolesPath)) {
    AppState *state = &_state;
    fields.emptyAction = [self, state]() -> QWidget * {
      auto *button = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                     state->bilingual(RolesText::addRole));
      button->setObjectName(QStringLiteral("role-empty-create"));
      setButtonKind(button, ButtonKind::primary);
      QObject::connect(button, &QPushButton::clicked, [self] {
        if (self) self->addRole();
      });
      return button;
    };
  }
  fields.maxTableHeight = 560;
  _table->setFields(std::move(fields));
}

QList<QWidget *> RolesScreen::_rowActions(const Json &row) {
  QPointer<RolesScreen> self(this);
  const QString id = QString::number(displayId(row));
  QList<QWidget *> actions;
  actions << rowEditButton(_state, QStringLiteral("role-edit-") + id, std::nullopt, [self, row] {
    if (self) fireAndForget(self->_openForm(row), QStringLiteral("Role form"));
  });
  actions << rowDeleteButton(
      _state, QStringLiteral("role-delete-") + id,
      roleWriteBlock(QStringLiteral("DELETE"), roleRowPath(displayId(row))), [self, row] {
        if (self) fireAndForget(self->_confirmDelete(row), QStringLiteral("Role delete"));
      });
  return actions;
}

QWidget *RolesScreen::_roleCard(const Json &row, const QList<QWidget *> &actions) {
  auto *card = new RoleCardFrame;
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md);
  column->setSpacing(Spacing::sm);
  auto *top = new QHBoxLayout;
  top->setSpacing(Spacing::md);
  top->addWidget(roleTile(card), 0, Qt::AlignTop);
  top->addWidget(roleNameBlock(row, card), 1);
  top->addWidget(roleStatusBadge(_state, row, card), 0, Qt::AlignTop);
  column->addLayout(top);
  const QString about = roleDescription(row);
  if (!about.isEmpty()) {
    auto *text = new QLabel(about, card);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    setInk(text, ColorRole::secondaryText);
    text->setMaximumHeight(text->fontMetrics().lineSpacing() * 2);
    column->addWidget(text);
  }
  if (!actions.isEmpty()) {
    column->addWidget(new Divider(Qt::Horizontal, card));
    auto *line = new QHBoxLayout;
    line->addStretch(1);
    for (QWidget *action : actions) line->addWidget(action);
    column->addLayout(line);
  }
  return card;
}

QCoro::Task<> RolesScreen::_load() {
  QPointer<RolesScreen> self(this);
  AppState &state = _state;
  const quint64 generation = ++_loadGeneration;
  _loading = true;
  _update();
  // Both reads start together; each catches its own failure.
  QCoro::Task<Json> rolesRead = state.cachedRead(kRolesCacheKey, kRolesPath);
  QCoro::Task<Json> catalogueRead = state.cachedRead(kPermissionsCacheKey, kPermissionsPath);
  QString failure;
  Json roles;
  Json catalogue;
  try {
    roles = co_await std::move(rolesRead);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  try {
    catalogue = co_await std::move(catalogueRead);
  } catch (...) {
    if (failure.isNull()) failure = errorText(std::current_exception());
  }
  if (!self || generation != self->_loadGeneration) co_return;
  if (failure.isNull()) {
    _roles = roles.is_array() ? jsonRows(roles) : Json::array();
    _catalogue = catalogue.is_array() ? jsonRows(catalogue) : Json::array();
    _error.reset();
  } else {
    _error = failure;
  }
  _loading = false;
  _update();
}

void RolesScreen::addRole() {
  if (const auto block = roleWriteBlock(QStringLiteral("POST"), kRolesPath)) {
    showSnack(this, *block);
    return;
  }
  fireAndForget(_openForm(std::nullopt), QStringLiteral("Role form"));
}

QCoro::Task<bool> RolesScreen::_openForm(std::optional<Json> editing) {
  QPointer<RolesScreen> self(this);
  AppState &state = _state;
  std::optional<qint64> id;
  if (editing) id = displayId(*editing);
  const QString method = id ? QStringLiteral("PUT") : QStringLiteral("POST");
  const QString path = id ? roleRowPath(*id) : kRolesPath;
  auto *body = new detail::RoleFormBody(state, editing, _catalogue);
  FormSheet::Params params;
  params.appState = &state;
  params.title = state.bilingual(id ? RolesText::editRole : RolesText::addRole);
  params.subtitle = state.bilingual(RolesText::formSubtitle);
  params.submitLabel = state.bilingual(id ? RolesText::update : UiText::save);
  params.body = body;
  params.guardMethod = method;
  params.guardPath = path;
  params.lockedMessage = roleWriteBlock(method, path);
  AppState *s = &state;
  QPointer<detail::RoleFormBody> held(body);
  params.onSubmit = [s, held, id](OperationKey key) { return submitRoleForm(*s, held, id, key); };
  auto *sheet = new FormSheet(std::move(params));
  sheet->setInitialFocus(body->displayField());
  QObject::connect(sheet, &FormSheet::lateSuccess, this, [self] {
    if (self) fireAndForget(self->_load(), QStringLiteral("Roles load"));
  });
  const bool saved = co_await showFormSheet(this, sheet);
  if (saved && self) co_await self->_load();
  co_return saved;
}

QCoro::Task<bool> RolesScreen::_confirmDelete(Json row) {
  const Messenger messenger = messengerOf(this);
  QPointer<RolesScreen> self(this);
  AppState &state = _state;
  ConfirmDialog::Action action = [&state, self, row, messenger] {
    return deleteRoleNow(state, self, row, messenger);
  };
  const bool confirmed = co_await showConfirmDialog(
      this, state, state.bilingual(RolesText::areYouSure),
      state.bilingual(RolesText::deleteMessage), state.bilingual(UiText::deleteText), action);
  co_return confirmed;
}

} // namespace kordal
