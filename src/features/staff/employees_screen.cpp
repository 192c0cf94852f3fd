#include "features/staff/employees_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/report_export.h"
#include "data/export_files.h"
#include "features/staff/employees_form.h"
#include "features/staff/staff_common.h"
#include "features/staff/staff_fields.h"
#include "features/staff/staff_texts.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_data_table.h"
#include "ui/ui_divider.h"
#include "ui/ui_error_text.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_icons.h"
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
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdint>

namespace kordal {

namespace {

const QString kUsersPath = QStringLiteral("/api/tenant/users");

QString staffRowPath(const Json &row) {
  return kUsersPath + u'/' + QString::number(staff::employeeId(row));
}

// The row's role label: the role's name when the roles know its id, else the type's label.
QString staffRoleLabel(const AppState &state, const Json &row, const QMap<qint64, QString> &roles) {
  if (const auto name = staff::roleNameOf(row, roles)) return *name;
  return staff::userTypeLabel(state, staff::employeeType(row));
}

StatusTone staffTypeTone(const Json &row) {
  return staff::staffTone(
      staff::toneOf(staff::userTypeTones(), staff::employeeType(row).value_or(QString())));
}

bool staffHasSalary(const Json &row) {
  const Json salary = staff::employeeSalary(row);
  return !salary.is_null() &&
         !(salary.is_string() && salary.get_ref<const std::string &>().empty());
}

QWidget *staffStatusBadge(const AppState &state, const Json &row, QWidget *parent = nullptr) {
  const bool active = staff::employeeActive(row);
  return new StatusBadge(state.bilingual(active ? StaffText::active : StaffText::inactive),
                         active ? StatusTone::success : StatusTone::muted, BadgeSize::sm, true,
                         parent);
}

KitLabel *staffLine(const QString &text, double pixels, int weight, ColorRole ink,
                    QWidget *parent = nullptr) {
  auto *label = new KitLabel(text, TextRole::body, parent);
  setKitFont(label, pixels, weight);
  setInk(label, ink);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

// The avatar, then the name over the e-mail.
QWidget *staffNameBlock(const Json &row, int avatar, std::optional<int> avatarText, double name,
                        int weight, double email, QWidget *parent = nullptr) {
  auto *box = new QWidget(parent);
  auto *line = new QHBoxLayout(box);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(10);
  line->addWidget(staff::initialsAvatar(staff::employeeNameOf(row), avatar, avatarText), 0,
                  Qt::AlignVCenter);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xxs);
  KitLabel *nameLabel =
      staffLine(staff::employeeNameOf(row), name, weight, ColorRole::onSurface, box);
  nameLabel->setObjectName(QStringLiteral("staff-name-text"));
  texts->addWidget(nameLabel);
  texts->addWidget(staffLine(staff::employeeEmail(row), email, 400, ColorRole::secondaryText, box));
  line->addLayout(texts, 1);
  return box;
}

// The outlined card of a member on narrow windows.
class StaffCard : public QWidget {
public:
  using QWidget::QWidget;

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    painter.fillPath(path, themeColor(ColorRole::surface));
    painter.setPen(QPen(themeColor(ColorRole::divider), 1));
    painter.drawPath(path);
  }
};

// The delete the confirmation runs: one request, then the lists again and the message.
QCoro::Task<> deleteStaffNow(AppState &state, QPointer<StaffScreen> screen, Json row,
                             Messenger messenger, std::shared_ptr<bool> deleted) {
  std::function<QCoro::Task<>()> reload = [screen] { return screen->_load(); };
  *deleted = co_await deleteRowNow(state, screen, staffRowPath(row), staff::employeeNameOf(row),
                                   messenger, std::move(reload));
}

} // namespace

QList<AdminColumn> staffColumns(AppState &state, const QMap<qint64, QString> &roles) {
  AppState *s = &state;
  QList<AdminColumn> columns;

  AdminColumn name;
  name.key = QStringLiteral("name");
  name.label = state.bilingual(StaffText::name);
  name.cell = [](const Json &row) -> QWidget * {
    return staffNameBlock(row, 34, std::nullopt, TextSize::bodyMedium, 600, TextSize::labelSmall);
  };
  name.value = [](const Json &row) { return Json(staff::employeeNameOf(row).toStdString()); };
  name.sortable = true;
  name.flex = 2;
  columns << name;

  AdminColumn role;
  role.key = QStringLiteral("role");
  role.label = state.bilingual(StaffText::role);
  role.cell = [s, roles](const Json &row) -> QWidget * {
    return staff::toneBadge(staffRoleLabel(*s, row, roles), staffTypeTone(row), false);
  };
  role.value = [s, roles](const Json &row) {
    return Json(staffRoleLabel(*s, row, roles).toStdString());
  };
  columns << role;

  AdminColumn phone;
  phone.key = QStringLiteral("phone");
  phone.label = state.bilingual(StaffText::phone);
  auto phoneText = [s](const Json &row) {
    return staff::employeePhone(row).value_or(s->bilingual(UiText::notAvailable));
  };
  phone.cell = [phoneText](const Json &row) -> QWidget * {
    return staff::mutedCellText(phoneText(row));
  };
  phone.value = [phoneText](const Json &row) { return Json(phoneText(row).toStdString()); };
  columns << phone;

  AdminColumn salary;
  salary.key = QStringLiteral("salary");
  salary.label = state.bilingual(StaffText::salary);
  salary.cell = [s](const Json &row) -> QWidget * {
    const QString text = staffHasSalary(row) ? staff::moneyText(staff::employeeSalary(row))
                                             : s->bilingual(UiText::notAvailable);
    KitLabel *label = staffLine(text, TextSize::bodyMedium, 600, ColorRole::onSurface);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
  };
  salary.value = [](const Json &row) {
    return Json(static_cast<double>(looseDouble(staff::employeeSalary(row))));
  };
  salary.sortable = true;
  salary.numeric = true;
  columns << salary;

  AdminColumn status;
  status.key = QStringLiteral("isActive");
  status.label = state.bilingual(StaffText::status);
  status.cell = [s](const Json &row) -> QWidget * {
    const bool active = staff::employeeActive(row);
    return staff::toneBadge(s->bilingual(active ? StaffText::active : StaffText::inactive),
                            active ? StatusTone::success : StatusTone::muted, true);
  };
  status.value = [s](const Json &row) {
    return Json(s->bilingual(staff::employeeActive(row) ? StaffText::active : StaffText::inactive)
                    .toStdString());
  };
  columns << status;
  return columns;
}

QString staffAccountsCsv(AppState &state, const Json &rows, const Json &roles) {
  return staff::staffCsv(state, staffColumns(state, staff::roleNames(roles)), rows,
                         state.bilingual(StaffText::staff));
}

StaffScreen::StaffScreen(AppState &state, QWidget *parent) : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("staff-screen"));
  QPointer<StaffScreen> self(this);
  _frame = new ListPage(
      state,
      [self] {
        if (self) fireAndForget(self->_load(), QStringLiteral("Staff load"));
      },
      this);
  auto *body = new QWidget;
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::lg);
  _figureSlot = new QVBoxLayout;
  _figureSlot->setContentsMargins(0, 0, 0, 0);
  column->addLayout(_figureSlot);
  _table = new AdminDataTable(state, AdminDataTableFields{});
  _table->setObjectName(QStringLiteral("staff-table"));
  column->addWidget(_table);
  _frame->setBody(body);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(_frame);

  _slice = std::make_unique<StateSlice<Watched>>(
      this, state,
      [](const AppState &s) {
        return Watched{s.locale(), s.isOnline(), s.sessionHandle()};
      },
      [this](const Watched &) { _update(); });
  new SizeClassWatch(this, [this](WindowSize) { _update(); });
  _update();
  fireAndForget(_load(), QStringLiteral("Staff load"));
}

StaffScreen::~StaffScreen() = default;

bool StaffScreen::_can(const char *permission) const {
  const auto &session = _state.sessionHandle();
  return session && session->can(QString::fromLatin1(permission));
}

bool StaffScreen::isAdminUser() const {
  const auto &session = _state.sessionHandle();
  return session && session->effectiveUserType() == QStringLiteral("admin");
}

staff::StaffViewer StaffScreen::viewer() const {
  staff::StaffViewer v;
  v.canEdit = _can("employees.edit");
  v.canDelete = _can("employees.delete");
  v.isAdmin = isAdminUser();
  if (const auto &session = _state.sessionHandle()) v.ownId = session->user.id;
  return v;
}

void StaffScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // The back action depends on whether the page was opened over another one.
  _update();
}

QWidget *StaffScreen::_buildHeader() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(StaffText::staff);
  fields.subtitle = _state.bilingual(StaffText::staffSubtitle);
  fields.icon = KitIcon::people;
  QPointer<StaffScreen> self(this);
  auto *exportButton = new QPushButton(kitIcon(KitIcon::download, ColorRole::onSurface),
                                       _state.bilingual(StaffText::exportCsv));
  exportButton->setObjectName(QStringLiteral("staff-export"));
  setButtonKind(exportButton, ButtonKind::outlined);
  exportButton->setEnabled(!exporting() && !_employees.empty());
  connect(exportButton, &QPushButton::clicked, this, [self] {
    if (self && !self->exporting() && !self->_employees.empty())
      fireAndForget(self->_export(), QStringLiteral("Staff export"));
  });
  fields.actions << exportButton;
  if (_can("employees.create") && isAtLeast(this, WindowSize::expanded)) {
    auto *create = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                   _state.bilingual(StaffText::addStaff));
    create->setObjectName(QStringLiteral("staff-create"));
    setButtonKind(create, ButtonKind::primary);
    connect(create, &QPushButton::clicked, this, [self] {
      if (self) self->addStaff();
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
  auto *header = new PageHeader(std::move(fields));
  header->setObjectName(QStringLiteral("staff-header"));
  return header;
}

QWidget *StaffScreen::_buildFigures() {
  const bool waiting = _loading && _employees.empty();
  const staff::StaffFigures figures = staff::staffFigures(_employees);
  auto card = [&](const BilingualText &label, const QString &value, KitIcon icon, StatusTone tone,
                  const char *key) {
    StatCard::Fields fields;
    fields.label = _state.bilingual(label);
    fields.value = waiting ? QStringLiteral("—") : value;
    fields.icon = icon;
    fields.tone = tone;
    auto *stat = new StatCard(std::move(fields));
    stat->setObjectName(QString::fromLatin1(key));
    return stat;
  };
  QList<StatCard *> cards{
      card(StaffText::totalStaff, staff::countText(Json(figures.total)), KitIcon::people,
           StatusTone::primary, "staff-figure-total"),
      card(StaffText::active, staff::countText(Json(figures.active)), KitIcon::checkCircle,
           StatusTone::success, "staff-figure-active"),
      card(StaffText::monthlyPayroll, staff::moneyText(Json(figures.payroll)), KitIcon::payments,
           StatusTone::info, "staff-figure-payroll"),
  };
  return new StaffStatGrid(std::move(cards), 3, 134, 250);
}

void StaffScreen::_update() {
  const std::string locale = _state.locale().toStdString();
  const auto &session = _state.sessionHandle();
  const auto sessionId = reinterpret_cast<std::uintptr_t>(session.get());
  Navigator *navigator = Navigator::of(this);
  const Json header{{"locale", locale},
                    {"empty", _employees.empty()},
                    {"exporting", exporting()},
                    {"create", _can("employees.create") && isAtLeast(this, WindowSize::expanded)},
                    {"back", navigator && navigator->pages().contains(this)}};
  if (header != _headerShown) {
    _headerShown = header;
    _frame->setHeader(_buildHeader());
  }

  _frame->showError(_error);

  const Json strip{{"locale", locale}, {"online", _state.isOnline()}};
  if (strip != _stripShown) {
    _stripShown = strip;
    QList<QWidget *> strips;
    if (!_state.isOnline()) strips << new StaffOfflineNotice(_state);
    _frame->setStrips(strips);
  }

  const Json figures{
      {"locale", locale}, {"rows", _employees}, {"waiting", _loading && _employees.empty()}};
  if (figures != _figuresShown) {
    _figuresShown = figures;
    delete _figures;
    _figures = _buildFigures();
    _figureSlot->addWidget(_figures);
  }

  const Json table{{"locale", locale},
                   {"rows", _employees},
                   {"roles", _roles},
                   {"loading", _loading && _employees.empty()},
                   {"session", sessionId}};
  if (table != _tableShown) {
    _tableShown = table;
    _setTableFields();
  }

  const bool mayCreate = _can("employees.create");
  const Json fab{{"locale", locale}, {"create", mayCreate}};
  if (fab != _fabShown) {
    _fabShown = fab;
    if (mayCreate) {
      QPointer<StaffScreen> self(this);
      // The floating button always opens the form, which carries the refusal as its lock.
      _frame->setFab(_state.bilingual(StaffText::addStaff), QStringLiteral("staff-fab"), [self] {
        if (self) fireAndForget(self->_openForm(std::nullopt), QStringLiteral("Staff form"));
      });
    } else {
      _frame->clearFab();
    }
  }
}

void StaffScreen::_setTableFields() {
  QPointer<StaffScreen> self(this);
  AdminDataTableFields fields;
  fields.columns = staffColumns(_state, staff::roleNames(_roles));
  fields.rows = _employees;
  fields.loading = _loading && _employees.empty();
  fields.rowId = [](const Json &row) { return QString::number(staff::employeeId(row)); };
  if (_can("employees.edit") || _can("employees.delete"))
    fields.rowActions = [self](const Json &row) {
      return self ? self->_rowActions(row) : QList<QWidget *>{};
    };
  if (_can("employees.edit"))
    fields.onRowTap = [self](const Json &row) {
      if (!self || !staff::staffRowRules(self->viewer(), row).edit) return;
      fireAndForget(self->_openForm(row), QStringLiteral("Staff form"));
    };
  fields.searchable = true;
  fields.searchHint = _state.bilingual(StaffText::searchStaff);
  fields.pageSize = 15;
  fields.cardBuilder = [self](const Json &row, const QList<QWidget *> &actions) -> QWidget * {
    return self ? self->_staffCard(row, actions) : nullptr;
  };
  fields.emptyTitle = _state.bilingual(StaffText::noStaffYet);
  fields.emptyMessage = _state.bilingual(StaffText::addFirstMember);
  if (_can("employees.create")) {
    AppState *state = &_state;
    fields.emptyAction = [self, state]() -> QWidget * {
      auto *button = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                     state->bilingual(StaffText::addStaff));
      button->setObjectName(QStringLiteral("staff-empty-create"));
      setButtonKind(button, ButtonKind::primary);
      QObject::connect(button, &QPushButton::clicked, [self] {
        if (self) fireAndForget(self->_openForm(std::nullopt), QStringLiteral("Staff form"));
      });
      return button;
    };
  }
  fields.maxTableHeight = 560;
  _table->setFields(std::move(fields));
}

QList<QWidget *> StaffScreen::_rowActions(const Json &row) {
  QPointer<StaffScreen> self(this);
  const QString id = QString::number(staff::employeeId(row));
  const QString path = staffRowPath(row);
  const staff::StaffRowRules rules = staff::staffRowRules(viewer(), row);
  QList<QWidget *> actions;
  if (rules.reset) {
    const auto block = staff::staffWriteBlock(_state, QStringLiteral("POST"),
                                              path + QStringLiteral("/reset-password"),
                                              QStringLiteral("employees.edit"));
    std::function<void()> reset;
    if (!block)
      reset = [self, row] {
        if (self) fireAndForget(self->_openReset(row), QStringLiteral("Staff reset"));
      };
    actions << rowActionButton(
        kitIcon(KitIcon::key, ColorRole::onSurface), QStringLiteral("staff-reset-") + id,
        block.value_or(_state.bilingual(StaffText::resetPassword)), std::move(reset));
  }
  if (rules.edit)
    actions << rowEditButton(_state, QStringLiteral("staff-edit-") + id, std::nullopt, [self, row] {
      if (self) fireAndForget(self->_openForm(row), QStringLiteral("Staff form"));
    });
  if (rules.remove) {
    const auto block = staff::staffWriteBlock(_state, QStringLiteral("DELETE"), path,
                                              QStringLiteral("employees.delete"));
    actions << rowDeleteButton(_state, QStringLiteral("staff-delete-") + id, block, [self, row] {
      if (self) fireAndForget(self->_confirmDelete(row), QStringLiteral("Staff delete"));
    });
  }
  return actions;
}

QWidget *StaffScreen::_staffCard(const Json &row, const QList<QWidget *> &actions) {
  auto *card = new StaffCard;
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(Spacing::lg, Spacing::lg, Spacing::lg, Spacing::lg);
  column->setSpacing(10);
  auto *top = new QHBoxLayout;
  top->setSpacing(Spacing::md);
  top->addWidget(staffNameBlock(row, 40, QFontInfo(card->font()).pixelSize(), TextSize::bodyLarge,
                                800, TextSize::bodySmall, card),
                 1);
  top->addWidget(staffStatusBadge(_state, row, card), 0, Qt::AlignTop);
  column->addLayout(top);

  auto *wrapBox = new QWidget(card);
  auto *wrap = new FlowLayout(wrapBox, Spacing::sm, 6);
  wrap->setContentsMargins(0, 0, 0, 0);
  wrap->addWidget(new StatusBadge(staffRoleLabel(_state, row, staff::roleNames(_roles)),
                                  staffTypeTone(row), BadgeSize::sm, false, wrapBox));
  if (staffHasSalary(row)) {
    KitLabel *salary = staffLine(staff::moneyText(staff::employeeSalary(row)), TextSize::bodySmall,
                                 700, ColorRole::onSurface, wrapBox);
    salary->setObjectName(QStringLiteral("staff-card-salary"));
    wrap->addWidget(salary);
  }
  column->addWidget(wrapBox);

  if (!actions.isEmpty()) {
    column->addWidget(new Divider(Qt::Horizontal, card));
    auto *line = new QHBoxLayout;
    line->addStretch(1);
    for (QWidget *action : actions) line->addWidget(action);
    column->addLayout(line);
  }
  return card;
}

QCoro::Task<> StaffScreen::_load() {
  QPointer<StaffScreen> self(this);
  AppState &state = _state;
  const quint64 generation = ++_loadGeneration;
  _loading = true;
  _update();
  QCoro::Task<PageRead> employeesTask =
      readForPage(state, QStringLiteral("employees"), QStringLiteral("/api/tenant/employees"));
  QCoro::Task<PageRead> rolesTask =
      readForPage(state, QStringLiteral("roles"), QStringLiteral("/api/tenant/roles"));
  QCoro::Task<PageRead> kitchensTask =
      readForPage(state, QStringLiteral("kitchens"), QStringLiteral("/api/tenant/kitchens"));
  const PageRead employees = co_await employeesTask;
  const PageRead roles = co_await rolesTask;
  const PageRead kitchens = co_await kitchensTask;
  if (!self || generation != _loadGeneration) co_return;
  if (employees.failure) {
    _error = employees.failure;
  } else {
    _employees = staff::staffRows(employees.reply);
    _roles = roles.failure ? Json::array() : staff::staffRows(roles.reply);
    _kitchens = kitchens.failure ? Json::array() : staff::staffRows(kitchens.reply);
    _error.reset();
  }
  _loading = false;
  _update();
}

QCoro::Task<> StaffScreen::_export() {
  QPointer<StaffScreen> self(this);
  AppState &state = _state;
  const Json rows = _employees;
  const Json roles = _roles;
  std::function<QString()> text = [&state, rows, roles] {
    return staffAccountsCsv(state, rows, roles);
  };
  std::function<void(bool)> busyChanged = [self](bool) {
    if (self) self->_update();
  };
  const QString fileName = exportFileName(QStringLiteral("staff"), Clock::now().date());
  const ScreenActionOutcome outcome = co_await runListExport(
      _exportAction, this, state, fileName, std::move(text), std::move(busyChanged));
  Q_UNUSED(outcome);
}

void StaffScreen::addStaff() {
  if (const auto block = staff::staffWriteBlock(_state, QStringLiteral("POST"), kUsersPath,
                                                QStringLiteral("employees.create"))) {
    showSnack(this, *block);
    return;
  }
  fireAndForget(_openForm(std::nullopt), QStringLiteral("Staff form"));
}

QCoro::Task<bool> StaffScreen::_openForm(std::optional<Json> editing) {
  QPointer<StaffScreen> self(this);
  AppState &state = _state;
  const QString path = editing ? staffRowPath(*editing) : kUsersPath;
  const std::optional<QString> locked = staff::staffWriteBlock(
      state, editing ? QStringLiteral("PUT") : QStringLiteral("POST"), path,
      editing ? QStringLiteral("employees.edit") : QStringLiteral("employees.create"));
  FormDeleteButton::OnDelete onDelete;
  std::optional<QString> deleteBlock;
  if (editing && staff::staffRowRules(viewer(), *editing).remove) {
    const Json row = *editing;
    onDelete = [self, row] { return self ? self->_confirmDelete(row) : nothingDone(); };
    deleteBlock = staff::staffWriteBlock(state, QStringLiteral("DELETE"), path,
                                         QStringLiteral("employees.delete"));
  }
  std::function<void()> onLateSuccess = [self] {
    if (self) fireAndForget(self->_load(), QStringLiteral("Staff load"));
  };
  const bool saved = co_await StaffFormSheet::open(
      this, std::move(editing), isAdminUser(), _kitchens, locked, std::move(onDelete), deleteBlock,
      _roles, state, std::move(onLateSuccess));
  if (saved && self) co_await self->_load();
  co_return saved;
}

QCoro::Task<bool> StaffScreen::_confirmDelete(Json row) {
  const Messenger messenger = messengerOf(this);
  QPointer<StaffScreen> self(this);
  AppState &state = _state;
  auto deleted = std::make_shared<bool>(false);
  ConfirmDialog::Action action = [&state, self, row, messenger, deleted] {
    return deleteStaffNow(state, self, row, messenger, deleted);
  };
  const bool confirmed = co_await showConfirmDialog(
      this, state, state.bilingual(StaffText::areYouSure),
      state.bilingual(StaffText::deleteWarning), state.bilingual(UiText::deleteText), action);
  Q_UNUSED(confirmed);
  const bool result = *deleted;
  co_return result;
}

QCoro::Task<bool> StaffScreen::_openReset(Json row) {
  const std::optional<QString> locked = staff::staffWriteBlock(
      _state, QStringLiteral("POST"), staffRowPath(row) + QStringLiteral("/reset-password"),
      QStringLiteral("employees.edit"));
  const bool changed = co_await StaffFormSheet::openReset(this, row, locked, _state);
  co_return changed;
}

} // namespace kordal
