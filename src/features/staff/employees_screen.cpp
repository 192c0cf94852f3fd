/*
 * Builds the staff accounts page on top of StaffListScreen. `_read` fetches employees, roles and
 * kitchens in one read, and `_take` keeps the roles and kitchens in members and hands the
 * employees to the list as rows. `staffColumns` serves as both the wide table's columns and the
 * CSV export's columns, while `_card` lays out the same facts for narrow windows. Per-row actions
 * come from `staffRowRules` for the current viewer, and each write is checked against
 * `staffWriteBlock`. Sheets are opened with `fireAndForget` behind a QPointer, so a page that has
 * already been destroyed is never touched.
 */
#include "features/staff/employees_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "features/staff/employees_form.h"
#include "features/staff/staff_common.h"
#include "features/staff/staff_fields.h"
#include "features/staff/staff_texts.h"
#include "ui/ui_data_table.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kordal {

namespace {

// Writes (create, edit, delete, reset) go under this path, while `_read` loads the list itself
// from the employees endpoint.
const QString kUsersPath = QStringLiteral("/api/tenant/users");

// Appends the decimal id, so id 42 gives "/api/tenant/users/42"; the reset action adds
// "/reset-password" to this.
QString staffRowPath(const Json &row) {
  return kUsersPath + u'/' + QString::number(staff::employeeId(row));
}

// The row's role label: the role's name when the roles know its id, else the type's label.
QString staffRoleLabel(const staff::StaffWords &w, const Json &row,
                       const QMap<qint64, QString> &roles) {
  if (const auto name = staff::roleNameOf(row, roles)) return *name;
  return w(staff::userTypeLabel(staff::employeeType(row)));
}

// A row without a type is looked up under an empty string in the type tone table.
StatusTone staffTypeTone(const Json &row) {
  return staff::staffTone(
      staff::toneOf(staff::userTypeTones(), staff::employeeType(row).value_or(QString())));
}

// Only null and the empty string count as no salary, so "" gives false, while 0 and "1500" give
// true and are shown as money.
bool staffHasSalary(const Json &row) {
  const Json salary = staff::employeeSalary(row);
  return !salary.is_null() &&
         !(salary.is_string() && salary.get_ref<const std::string &>().empty());
}

// Card variant of the status badge, using bilingual text; the table column builds its own badge
// from the page words instead.
QWidget *staffStatusBadge(const AppState &state, const Json &row, QWidget *parent = nullptr) {
  const bool active = staff::employeeActive(row);
  return new StatusBadge(state.bilingual(active ? StaffText::active : StaffText::inactive),
                         active ? StatusTone::success : StatusTone::muted, BadgeSize::sm, true,
                         parent);
}

// The avatar, then the name over the e-mail.
QWidget *staffNameBlock(const Json &row, int avatar, std::optional<int> avatarText, double name,
                        int weight, double email, QWidget *parent = nullptr) {
  // `avatar` is the avatar size and `avatarText` its optional text size; the table passes 34 with
  // none, and the card passes 40 with the card font's pixel size.
  auto *box = new QWidget(parent);
  auto *line = new QHBoxLayout(box);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(10);
  line->addWidget(staff::initialsAvatar(staff::employeeNameOf(row), avatar, avatarText), 0,
                  Qt::AlignVCenter);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xxs);
  KitLabel *nameLabel =
      staff::textLine(staff::employeeNameOf(row), name, weight, ColorRole::onSurface, box);
  nameLabel->setObjectName(QStringLiteral("staff-name-text"));
  texts->addWidget(nameLabel);
  texts->addWidget(
      staff::textLine(staff::employeeEmail(row), email, 400, ColorRole::secondaryText, box));
  line->addLayout(texts, 1);
  return box;
}

} // namespace

// Each column pairs a cell widget with a plain value used for sorting and for the export, so both
// show the same text. Only name and salary are sortable.
QList<AdminColumn> staffColumns(const staff::StaffWords &w, const QMap<qint64, QString> &roles) {
  QList<AdminColumn> columns;

  AdminColumn name;
  name.key = QStringLiteral("name");
  name.label = w(StaffText::name);
  name.cell = [](const Json &row) -> QWidget * {
    return staffNameBlock(row, 34, std::nullopt, TextSize::bodyMedium, 600, TextSize::labelSmall);
  };
  name.value = [](const Json &row) { return Json(staff::employeeNameOf(row).toStdString()); };
  name.sortable = true;
  name.flex = 2;
  columns << name;

  AdminColumn role;
  role.key = QStringLiteral("role");
  role.label = w(StaffText::role);
  // `w` and `roles` are captured by value because the cell and value closures outlive this call.
  role.cell = [w, roles](const Json &row) -> QWidget * {
    return staff::toneBadge(staffRoleLabel(w, row, roles), staffTypeTone(row), false);
  };
  role.value = [w, roles](const Json &row) {
    return Json(staffRoleLabel(w, row, roles).toStdString());
  };
  columns << role;

  AdminColumn phone;
  phone.key = QStringLiteral("phone");
  phone.label = w(StaffText::phone);
  // Shared by the cell and the value, so a missing phone reads as the same "not available" word on
  // screen and in the CSV.
  auto phoneText = [w](const Json &row) {
    return staff::employeePhone(row).value_or(w(UiText::notAvailable));
  };
  phone.cell = [phoneText](const Json &row) -> QWidget * {
    return staff::mutedCellText(phoneText(row));
  };
  phone.value = [phoneText](const Json &row) { return Json(phoneText(row).toStdString()); };
  columns << phone;

  AdminColumn salary;
  salary.key = QStringLiteral("salary");
  salary.label = w(StaffText::salary);
  salary.cell = [w](const Json &row) -> QWidget * {
    const QString text = staffHasSalary(row) ? staff::moneyText(staff::employeeSalary(row))
                                             : w(UiText::notAvailable);
    KitLabel *label = staff::textLine(text, TextSize::bodyMedium, 600, ColorRole::onSurface);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
  };
  // Sorting and export use the number through `looseDouble`, not the formatted money text the cell
  // shows.
  salary.value = [](const Json &row) {
    return Json(static_cast<double>(looseDouble(staff::employeeSalary(row))));
  };
  salary.sortable = true;
  // Marked numeric so the column is treated as numbers rather than text.
  salary.numeric = true;
  columns << salary;

  AdminColumn status;
  status.key = QStringLiteral("isActive");
  status.label = w(StaffText::status);
  // The table badge takes its text from the page words `w` and shows a dot; the card badge uses
  // bilingual text.
  status.cell = [w](const Json &row) -> QWidget * {
    const bool active = staff::employeeActive(row);
    return staff::toneBadge(w(active ? StaffText::active : StaffText::inactive),
                            active ? StatusTone::success : StatusTone::muted, true);
  };
  status.value = [w](const Json &row) {
    return Json(
        w(staff::employeeActive(row) ? StaffText::active : StaffText::inactive).toStdString());
  };
  columns << status;
  return columns;
}

QString staffAccountsCsv(AppState &state, const Json &rows, const Json &roles) {
  // Resolves the words from the state, then delegates to the overload below.
  return staffAccountsCsv(staff::StaffWords::of(state), rows, roles);
}

QString staffAccountsCsv(const staff::StaffWords &w, const Json &rows, const Json &roles) {
  // `roleNames` turns the roles array into the id-to-name map the role column looks up, and the
  // title is the "staff" word.
  return staff::staffCsv(w, staffColumns(w, staff::roleNames(roles)), rows, w(StaffText::staff));
}

namespace {

// Generic list settings: the list uses `rowPath`, `rowName` and `rowId` for its delete and row
// handling, and the id is the decimal employee id.
ListScreen::Fields staffListFields() {
  ListScreen::Fields f;
  f.itemKey = QStringLiteral("staff");
  f.listKey = QStringLiteral("staff");
  f.listName = QStringLiteral("Staff");
  f.itemName = QStringLiteral("Staff");
  f.addText = StaffText::addStaff;
  f.addWord = QStringLiteral("create");
  f.exportText = StaffText::exportCsv;
  f.exportNeedsRows = true;
  f.deleteTitle = StaffText::areYouSure;
  f.deleteMessage = StaffText::deleteWarning;
  f.rowPath = &staffRowPath;
  f.rowName = &staff::employeeNameOf;
  f.rowId = [](const Json &row) { return QString::number(staff::employeeId(row)); };
  return f;
}

} // namespace

StaffScreen::StaffScreen(AppState &state, QWidget *parent)
    : StaffListScreen(state, staffListFields(), QStringLiteral("employees"), kUsersPath, parent) {
  setObjectName(QStringLiteral("staff-screen"));
  // The table is made first and wrapped in the page body, which `_start` then takes.
  _start(_staffBody(_makeTable()));
}

StaffScreen::~StaffScreen() = default;

// Without a session this returns false, and only an effective user type of "admin" counts.
bool StaffScreen::isAdminUser() const {
  const auto &session = _state.sessionHandle();
  return session && session->effectiveUserType() == QStringLiteral("admin");
}

// Without a session `ownId` keeps its default value.
staff::StaffViewer StaffScreen::viewer() const {
  staff::StaffViewer v;
  v.canEdit = _mayEdit();
  v.canDelete = _mayDelete();
  v.isAdmin = isAdminUser();
  if (const auto &session = _state.sessionHandle()) v.ownId = session->user.id;
  return v;
}

PageHeader::Fields StaffScreen::_headerTexts() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(StaffText::staff);
  fields.subtitle = _state.bilingual(StaffText::staffSubtitle);
  fields.icon = KitIcon::people;
  return fields;
}

QWidget *StaffScreen::_buildFigures() {
  // Placeholders appear only while the first load has no rows yet; a reload that already has rows
  // shows the current figures.
  const bool waiting = loading() && rows().empty();
  const staff::StaffFigures figures = staff::staffFigures(rows());
  QList<StatCard *> cards{
      staff::figureCard(_state, StaffText::totalStaff, staff::countText(Json(figures.total)),
                        KitIcon::people, StatusTone::primary, "staff-figure-total", waiting),
      staff::figureCard(_state, StaffText::active, staff::countText(Json(figures.active)),
                        KitIcon::checkCircle, StatusTone::success, "staff-figure-active", waiting),
      staff::figureCard(_state, StaffText::monthlyPayroll, staff::moneyText(Json(figures.payroll)),
                        KitIcon::payments, StatusTone::info, "staff-figure-payroll", waiting),
  };
  return new StaffStatGrid(std::move(cards), 3, 134, 250);
}

void StaffScreen::_setTableFields() {
  // The figures are rebuilt each time the table fields are set, so they follow the current rows.
  _setFigures(_buildFigures());
  QPointer<StaffScreen> self(this);
  AdminDataTableFields fields = _tableBasics();
  fields.columns = staffColumns(staff::StaffWords::of(_state), staff::roleNames(_roles));
  // The tap is replaced only when the base already set one, so rows stay untappable where the base
  // left tapping off. Edit rights are checked again at tap time through the guarded pointer.
  if (fields.onRowTap)
    fields.onRowTap = [self](const Json &row) {
      if (!self || !staff::staffRowRules(self->viewer(), row).edit) return;
      fireAndForget(self->_openForm(row), QStringLiteral("Staff form"));
    };
  fields.searchHint = _state.bilingual(StaffText::searchStaff);
  _showTable(std::move(fields), StaffText::noStaffYet, StaffText::addFirstMember);
}

// Rules decide which buttons exist; for reset and delete, the write block decides whether they
// act.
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
    // When the reset write is blocked, `reset` stays empty and the button shows the refusal text
    // instead of its label.
    if (!block)
      reset = [self, row] {
        if (self) fireAndForget(self->_openReset(row), QStringLiteral("Staff reset"));
      };
    actions << rowActionButton(
        kitIcon(KitIcon::key, ColorRole::onSurface), QStringLiteral("staff-reset-") + id,
        block.value_or(_state.bilingual(StaffText::resetPassword)), std::move(reset));
  }
  // The edit button carries no block here; the form itself receives the lock message through
  // `_recordForm`.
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

QWidget *StaffScreen::_card(const Json &row, const QList<QWidget *> &actions) {
  // Top row: the name block stretched beside the status badge. Below it is a wrapping row with the
  // role badge, the salary when there is one, and then the actions.
  const auto [card, column, top] = staff::staffRowCardParts();
  top->addWidget(staffNameBlock(row, 40, QFontInfo(card->font()).pixelSize(), TextSize::bodyLarge,
                                800, TextSize::bodySmall, card),
                 1);
  top->addWidget(staffStatusBadge(_state, row, card), 0, Qt::AlignTop);
  column->addLayout(top);

  auto *wrapBox = new QWidget(card);
  auto *wrap = new FlowLayout(wrapBox, Spacing::sm, 6);
  wrap->setContentsMargins(0, 0, 0, 0);
  wrap->addWidget(
      new StatusBadge(staffRoleLabel(staff::StaffWords::of(_state), row, staff::roleNames(_roles)),
                      staffTypeTone(row), BadgeSize::sm, false, wrapBox));
  if (staffHasSalary(row)) {
    KitLabel *salary = staff::textLine(staff::moneyText(staff::employeeSalary(row)),
                                       TextSize::bodySmall, 700, ColorRole::onSurface, wrapBox);
    salary->setObjectName(QStringLiteral("staff-card-salary"));
    wrap->addWidget(salary);
  }
  column->addWidget(wrapBox);
  addCardActions(column, card, actions);
  return card;
}

// All three lists are fetched through `staffReadAll`, each picked out by `staffRows`.
QCoro::Task<ListRead> StaffScreen::_read() {
  return staffReadAll(
      _state,
      {{"employees", QStringLiteral("employees"), QStringLiteral("/api/tenant/employees"),
        &staff::staffRows},
       {"roles", QStringLiteral("roles"), QStringLiteral("/api/tenant/roles"), &staff::staffRows},
       {"kitchens", QStringLiteral("kitchens"), QStringLiteral("/api/tenant/kitchens"),
        &staff::staffRows}},
      true);
}

void StaffScreen::_take(Json reply) {
  // Roles and kitchens are stored before `_setRows`, so anything it rebuilds from `_roles` or
  // `_kitchens` sees this reply's values.
  _roles = std::move(reply["roles"]);
  _kitchens = std::move(reply["kitchens"]);
  _setRows(std::move(reply["employees"]));
}

QCoro::Task<> StaffScreen::_export() {
  // Made on a worker from the words and the shared rows.
  std::function<QString()> text = [words = staff::StaffWords::of(_state), rows = sharedRows(),
                                   roles = _roles] {
    return staffAccountsCsv(words, *rows, roles);
  };
  co_await _exportCsv(QStringLiteral("staff"), std::move(text), ExportTextOn::worker);
}

QCoro::Task<bool> StaffScreen::_openRecordForm(std::optional<Json> editing) {
  QPointer<StaffScreen> self(this);
  // New members post to the users path and edits go to the row path. Delete is offered only when
  // editing and the rules allow removal.
  RecordForm form = _recordForm(editing, editing ? staffRowPath(*editing) : kUsersPath,
                                editing && staff::staffRowRules(viewer(), *editing).remove);
  // Taken before the await, so a save that finishes after the sheet was dismissed can still
  // schedule a reload.
  std::function<void()> onLateSuccess = _reloadLater();
  const bool saved = co_await StaffFormSheet::open(
      this, std::move(editing), isAdminUser(), _kitchens, form.locked, std::move(form.onDelete),
      form.deleteBlock, _roles, _state, std::move(onLateSuccess));
  // Reloads only when the save succeeded and the page still exists.
  if (saved && self) co_await self->_load();
  co_return saved;
}

QCoro::Task<bool> StaffScreen::_openReset(Json row) {
  // Uses the same lock check as the row's reset button. Unlike the form, no reload follows a
  // reset.
  const std::optional<QString> locked = staff::staffWriteBlock(
      _state, QStringLiteral("POST"), staffRowPath(row) + QStringLiteral("/reset-password"),
      QStringLiteral("employees.edit"));
  const bool changed = co_await StaffFormSheet::openReset(this, row, locked, _state);
  co_return changed;
}

} // namespace kordal

#include "moc_employees_screen.cpp"
