/*
 * Builds the managers' leave page on top of StaffListScreen. The list screen's own rows and table
 * hold the leave types, and this class keeps applications, balances and employees itself. _read
 * fetches all four lists at once and _take hands them out. _updateParts then rebuilds the figures,
 * the tab strip and the two extra tables, but only when a Json snapshot of their inputs differs
 * from the last one shown. Tab buttons and the status filter store their choice through setTab and
 * setStatusFilter, which call _update. Row buttons open sheets as coroutines guarded by a
 * QPointer, and these reload the lists after a save.
 */
#include "features/staff/leave_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "features/staff/leave_sheets.h"
#include "features/staff/leave_texts.h"
#include "features/staff/model/leave_model.h"
#include "features/staff/staff_common.h"
#include "features/staff/staff_fields.h"
#include "features/staff/staff_texts.h"
#include "ui/ui_data_table.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdint>

namespace kordal {

namespace {

// Collection path of the leave types. New types are posted here, and writeBlock checks the list
// screen's writes against it with the permission kLeaveManage.
const QString kLeaveTypesRoot = QStringLiteral("/api/tenant/leave-types");
const char *const kLeaveManage = "leaves.manage";

// Path of one type, used for its PUT and DELETE checks and for the edit sheet. For example, a row
// with id 7 gives "/api/tenant/leave-types/7".
QString leaveTypeRowPath(const Json &row) {
  return kLeaveTypesRoot + u'/' + QString::number(staff::leaveTypeRowId(row));
}

// Review endpoint of one application, checked for POST before approve or reject. For example, id
// 12 gives "/api/tenant/leave-applications/12/review".
QString leaveReviewRowPath(const Json &row) {
  return QStringLiteral("/api/tenant/leave-applications/") + QString::number(staff::leaveId(row)) +
         QStringLiteral("/review");
}

// The rounded strip the tab buttons sit in.
class LeaveTabStrip : public QWidget {
public:
  using QWidget::QWidget;

protected:
  // Fills the whole widget with a rounded rectangle of radius 12, in the onSurface colour at 5%
  // opacity, so the strip shows as a faint tint behind the tab buttons.
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = themeColor(ColorRole::onSurface);
    fill.setAlphaF(0.05);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(path, fill);
  }
};

} // namespace

QString leaveTabName(LeaveTab tab) {
  switch (tab) {
  case LeaveTab::applications: return QStringLiteral("applications");
  case LeaveTab::balances: return QStringLiteral("balances");
  case LeaveTab::types: return QStringLiteral("types");
  }
  // Reached only for a value outside the three enumerators.
  return QString();
}

std::optional<QString> leaveWriteBlock(const AppState &state, const QString &method,
                                       const QString &path) {
  // A set result means the write is blocked. Callers below then show its text in place of a
  // button's label and give the button no action.
  return staff::staffWriteBlock(state, method, path, QString::fromLatin1(kLeaveManage));
}

namespace {

// Describes the leave types to the shared list screen. rowPath and rowId both derive from the
// type's id, and rowName gives the name used by the list screen.
ListScreen::Fields leaveListFields() {
  ListScreen::Fields f;
  f.itemKey = QStringLiteral("leave");
  f.listKey = QStringLiteral("leave");
  f.listName = QStringLiteral("Leave");
  f.itemName = QStringLiteral("Leave type");
  f.addText = LeaveText::addLeaveType;
  f.addStem = QStringLiteral("leave-type");
  f.addWord = QStringLiteral("create");
  f.exportText = StaffText::exportCsv;
  f.deleteTitle = StaffText::areYouSure;
  f.deleteMessage = LeaveText::deleteTypeWarning;
  f.rowPath = &leaveTypeRowPath;
  f.rowName = &staff::leaveTypeName;
  f.rowId = [](const Json &row) { return QString::number(staff::leaveTypeRowId(row)); };
  return f;
}

} // namespace

// _year is the current year at construction and stays fixed for the screen's life. It goes into
// the balances request and its name, the balance search hint and the balance CSV.
LeaveScreen::LeaveScreen(AppState &state, QWidget *parent)
    : StaffListScreen(state, leaveListFields(), QString::fromLatin1(kLeaveManage), kLeaveTypesRoot,
                      parent),
      _year(QString::number(Clock::now().date().year())) {
  setObjectName(QStringLiteral("leave-screen"));
  // Under the figures: the tabs, then the tab's table.
  auto *tables = new QWidget;
  // The column stacks the tab slot over the three tables. _updateParts shows only the current
  // tab's table and puts the strip into the still-empty slot.
  auto *column = new QVBoxLayout(tables);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::lg);
  _tabSlot = new QVBoxLayout;
  _tabSlot->setContentsMargins(0, 0, 0, 0);
  column->addLayout(_tabSlot);
  // The application and balance tables start with empty fields. _setApplicationFields and
  // _setBalanceFields fill them once their snapshots first differ.
  _applicationTable = new AdminDataTable(state, AdminDataTableFields{});
  _applicationTable->setObjectName(QStringLiteral("leave-applications-table"));
  _balanceTable = new AdminDataTable(state, AdminDataTableFields{});
  _balanceTable->setObjectName(QStringLiteral("leave-balances-table"));
  // _makeTable creates the list screen's own table, the one ListScreen::table() returns, and here
  // it serves as the types table.
  AdminDataTable *typeTable = _makeTable();
  typeTable->setObjectName(QStringLiteral("leave-types-table"));
  column->addWidget(_applicationTable);
  column->addWidget(_balanceTable);
  column->addWidget(typeTable);
  _start(_staffBody(tables));
}

LeaveScreen::~LeaveScreen() = default;

AdminDataTable *LeaveScreen::table(LeaveTab tab) const {
  switch (tab) {
  case LeaveTab::applications: return _applicationTable;
  case LeaveTab::balances: return _balanceTable;
  // The types tab maps to the list screen's table, not to a member of this class.
  case LeaveTab::types: return ListScreen::table();
  }
  // Reached only for a value outside the three enumerators.
  return nullptr;
}

std::optional<QString> LeaveScreen::writeBlock(const QString &method) const {
  // The list screen's generic writes are checked against the types collection path, since its rows
  // are leave types.
  return leaveWriteBlock(_state, method, kLeaveTypesRoot);
}

// Create, edit, delete and the application review all reduce to this one permission.
bool LeaveScreen::_canManage() const { return _may(QString::fromLatin1(kLeaveManage)); }
bool LeaveScreen::_mayCreate() const { return _canManage(); }
bool LeaveScreen::_mayEdit() const { return _canManage(); }
bool LeaveScreen::_mayDelete() const { return _canManage(); }

ListScreen::AddPlaces LeaveScreen::_addPlaces() const {
  // The header's and the floating button add a type on the types tab only.
  AddPlaces places = StaffListScreen::_addPlaces();
  // For example, on the applications tab both places come out false even when the base class
  // allows them, so no "add type" button shows there.
  places.header = places.header && _tab == LeaveTab::types;
  places.fab = places.fab && _tab == LeaveTab::types;
  return places;
}

bool LeaveScreen::_firstLoad() const {
  // True only while a read runs with no applications and no types from any earlier read. Reloads
  // over loaded data therefore keep figures and tables filled instead of showing the waiting
  // state. Balances and employees are not checked.
  return loading() && _applications.empty() && rows().empty();
}

void LeaveScreen::setTab(LeaveTab tab) {
  // Returning on an unchanged tab skips a needless _update.
  if (tab == _tab) return;
  _tab = tab;
  _update();
}

void LeaveScreen::setStatusFilter(const QString &status) {
  if (status == _statusFilter) return;
  _statusFilter = status;
  _update();
}

PageHeader::Fields LeaveScreen::_headerTexts() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(StaffText::leave);
  fields.subtitle = _state.bilingual(LeaveText::leaveSubtitle);
  fields.icon = KitIcon::dateRange;
  return fields;
}

// The header's inputs are the tab's name, so they differ from tab to tab.
Json LeaveScreen::_headerInputs() const { return Json(leaveTabName(_tab).toStdString()); }

QWidget *LeaveScreen::_buildFigures() {
  const bool waiting = _firstLoad();
  // Figures count over all applications, not the filtered ones. The pending card turns to the
  // warning tone as soon as one application is pending, and the third card counts the types.
  const staff::LeaveFigures figures = staff::leaveFigures(_applications);
  QList<StatCard *> cards{
      staff::figureCard(_state, LeaveText::pendingApplications,
                        staff::countText(Json(figures.pending)), KitIcon::hourglass,
                        figures.pending > 0 ? StatusTone::warning : StatusTone::neutral,
                        "leave-figure-pending", waiting),
      staff::figureCard(_state, LeaveText::approvedDays, numberText(figures.approvedDays),
                        KitIcon::checkCircle, StatusTone::success, "leave-figure-approved",
                        waiting),
      staff::figureCard(_state, LeaveText::leaveTypes,
                        staff::countText(Json(static_cast<qint64>(rows().size()))), KitIcon::label,
                        StatusTone::info, "leave-figure-types", waiting),
  };
  return new StaffStatGrid(std::move(cards), 3, 134, 250);
}

QWidget *LeaveScreen::_buildTabs() {
  auto *box = new QWidget;
  box->setObjectName(QStringLiteral("leave-tabs"));
  auto *line = new QHBoxLayout(box);
  line->setContentsMargins(0, 0, 0, 0);
  auto *strip = new LeaveTabStrip(box);
  auto *row = new QHBoxLayout(strip);
  row->setContentsMargins(Spacing::xs, Spacing::xs, Spacing::xs, Spacing::xs);
  row->setSpacing(Spacing::xs);
  // Buttons may outlive the screen, so each click checks the QPointer. target copies the
  // structured binding, which a lambda cannot capture before C++20.
  QPointer<LeaveScreen> self(this);
  const QList<std::pair<LeaveTab, BilingualText>> tabs{
      {LeaveTab::applications, LeaveText::applications},
      {LeaveTab::balances, LeaveText::balances},
      {LeaveTab::types, LeaveText::leaveTypes},
  };
  for (const auto &[tab, label] : tabs) {
    const LeaveTab target = tab;
    // Only the button of the current tab is built as active. The strip is rebuilt whenever the tab
    // changes, so this state never goes stale.
    auto *button = new detail::TabButton(_state.bilingual(label), tab == _tab, [self, target] {
      if (self) self->setTab(target);
    });
    button->setObjectName(QStringLiteral("leave-tab-") + leaveTabName(tab));
    row->addWidget(button);
  }
  line->addWidget(strip);
  line->addStretch(1);
  return box;
}

void LeaveScreen::_updateParts() {
  const std::string locale = _state.locale().toStdString();
  const auto &session = _state.sessionHandle();
  // The session object's address serves only as an identity. A different session makes the
  // applications snapshot differ, so the table and its permission-dependent row actions are
  // rebuilt.
  const auto sessionId = reinterpret_cast<std::uintptr_t>(session.get());
  const std::string tab = leaveTabName(_tab).toStdString();
  const Json figures{{"locale", locale},
                     {"applications", _applications},
                     {"types", rows().size()},
                     {"waiting", _firstLoad()}};
  // Each part is rebuilt only when its snapshot differs from the last one shown. The figures
  // depend on locale, applications, the type count and the waiting state.
  if (figures != _figuresShown) {
    _figuresShown = figures;
    _setFigures(_buildFigures());
  }

  const Json tabs{{"locale", locale}, {"tab", tab}};
  if (tabs != _tabsShown) {
    _tabsShown = tabs;
    // The old strip is deleted before the new one is added. Qt removes a deleted widget from its
    // layout, and on the first call _tabs is null, so the delete does nothing.
    delete _tabs;
    _tabs = _buildTabs();
    _tabSlot->addWidget(_tabs);
  }
  // Visibility is set on every call, whether or not any snapshot changed.
  _applicationTable->setVisible(_tab == LeaveTab::applications);
  _balanceTable->setVisible(_tab == LeaveTab::balances);
  ListScreen::table()->setVisible(_tab == LeaveTab::types);

  // Types and employees are part of this snapshot because the columns map their ids to names. The
  // filter is included because it selects the rows shown.
  const Json applications{{"locale", locale},
                          {"rows", _applications},
                          {"types", rows()},
                          {"employees", _employees},
                          {"filter", _statusFilter.toStdString()},
                          {"loading", _firstLoad()},
                          {"session", sessionId}};
  if (applications != _applicationsShown) {
    _applicationsShown = applications;
    _setApplicationFields();
  }
  // The balances snapshot has no session or filter, since the balance table has no row actions or
  // filters.
  const Json balances{{"locale", locale}, {"rows", _balances}, {"loading", _firstLoad()}};
  if (balances != _balancesShown) {
    _balancesShown = balances;
    _setBalanceFields();
  }
}

// The list screen's table hook fills the types table.
void LeaveScreen::_setTableFields() { _setTypeFields(); }

void LeaveScreen::_setApplicationFields() {
  QPointer<LeaveScreen> self(this);
  AdminDataTableFields fields;
  fields.columns = leaveApplicationColumns(staff::StaffWords::of(_state),
                                           staff::idNameMap(_employees), staff::idNameMap(rows()));
  // Rows are filtered here by the current status, which starts as "pending". The filter's "all"
  // option is passed through as the value "all".
  fields.rows = staff::filterLeaveApplications(_applications, _statusFilter);
  fields.loading = _firstLoad();
  fields.rowId = [](const Json &row) { return QString::number(staff::leaveId(row)); };
  fields.rowActions = [self](const Json &row) {
    return self ? self->_applicationActions(row) : QList<QWidget *>{};
  };
  fields.searchable = false;
  DataTableFilter status;
  status.key = QStringLiteral("status");
  status.label = _state.bilingual(StaffText::status);
  status.value = _statusFilter;
  status.onChanged = [self](const QString &value) {
    if (self) self->setStatusFilter(value);
  };
  status.options << DataTableFilterOption{_state.bilingual(LeaveText::allStatuses),
                                          QStringLiteral("all")};
  // Option values stay fixed codes while their labels follow the locale.
  for (const char *code : {"pending", "approved", "rejected", "cancelled"}) {
    const QString value = QString::fromLatin1(code);
    status.options << DataTableFilterOption{staff::leaveStatusLabel(_state, value), value};
  }
  fields.filters << status;
  fields.pageSize = 15;
  fields.cardBuilder = [self](const Json &row, const QList<QWidget *> &actions) -> QWidget * {
    return self ? self->_applicationCard(row, actions) : nullptr;
  };
  fields.emptyTitle = _state.bilingual(LeaveText::noApplications);
  fields.emptyMessage = _state.bilingual(LeaveText::noApplicationsMessage);
  fields.maxTableHeight = 560;
  _applicationTable->setFields(std::move(fields));
}

void LeaveScreen::_setBalanceFields() {
  QPointer<LeaveScreen> self(this);
  AdminDataTableFields fields;
  fields.columns = leaveBalanceColumns(staff::StaffWords::of(_state));
  fields.rows = _balances;
  fields.loading = _firstLoad();
  // leaveBalanceRowId already returns the text id, unlike the numeric ids of the other two tables.
  fields.rowId = [](const Json &row) { return staff::leaveBalanceRowId(row); };
  fields.searchable = true;
  // The hint ends with _year, since the balances read covers that year only.
  fields.searchHint = _state.bilingual(LeaveText::searchBalances) + QStringLiteral(" · ") + _year;
  fields.pageSize = 15;
  fields.cardBuilder = [self](const Json &row, const QList<QWidget *> &) -> QWidget * {
    return self ? self->_balanceCard(row) : nullptr;
  };
  fields.emptyTitle = _state.bilingual(LeaveText::noBalances);
  fields.emptyMessage = _state.bilingual(LeaveText::noBalancesMessage);
  fields.maxTableHeight = 560;
  _balanceTable->setFields(std::move(fields));
}

void LeaveScreen::_setTypeFields() {
  // Starts from the list screen's base fields and replaces only the columns, loading state and
  // search.
  AdminDataTableFields fields = _tableBasics();
  fields.columns = leaveTypeColumns(staff::StaffWords::of(_state));
  fields.loading = _firstLoad();
  fields.searchable = false;
  _showTable(std::move(fields), LeaveText::noTypesYet, LeaveText::noTypesMessage);
}

QList<QWidget *> LeaveScreen::_rowActions(const Json &row) { return _typeActions(row); }

QWidget *LeaveScreen::_card(const Json &row, const QList<QWidget *> &actions) {
  return _typeCard(row, actions);
}

QList<QWidget *> LeaveScreen::_applicationActions(const Json &row) {
  // Buttons are offered only with the permission and only on pending applications; any other row
  // gets no actions.
  if (!_canManage() || staff::leaveStatusOf(row) != u"pending") return {};
  QPointer<LeaveScreen> self(this);
  const QString id = QString::number(staff::leaveId(row));
  // If the review POST is blocked, both buttons show the block's text instead of their label and
  // get an empty callback.
  const auto block = leaveWriteBlock(_state, QStringLiteral("POST"), leaveReviewRowPath(row));
  // Builds the click handler for "approve" or "reject". The row is copied into the handler, so it
  // stays valid after the table rebuilds.
  auto action = [self, row](const QString &which) -> std::function<void()> {
    return [self, row, which] {
      if (self) fireAndForget(self->_openReview(row, which), QStringLiteral("Leave review"));
    };
  };
  QToolButton *approve = rowActionButton(
      kitIcon(KitIcon::check, toneColor(StatusTone::success)),
      QStringLiteral("leave-approve-") + id, block.value_or(_state.bilingual(LeaveText::approve)),
      block ? std::function<void()>{} : action(QStringLiteral("approve")),
      toneColor(StatusTone::success));
  QToolButton *reject = rowActionButton(
      kitIcon(KitIcon::close, ColorRole::error), QStringLiteral("leave-reject-") + id,
      block.value_or(_state.bilingual(LeaveText::reject)),
      block ? std::function<void()>{} : action(QStringLiteral("reject")),
      themeColor(ColorRole::error));
  return {approve, reject};
}

QList<QWidget *> LeaveScreen::_typeActions(const Json &row) {
  if (!_canManage()) return {};
  QPointer<LeaveScreen> self(this);
  const QString id = QString::number(staff::leaveTypeRowId(row));
  QList<QWidget *> actions;
  // Edit gets no block of its own here. The type sheet checks the PUT itself through
  // _openTypeForm.
  actions << rowEditButton(
      _state, QStringLiteral("leave-type-edit-") + id, std::nullopt, [self, row] {
        if (self) fireAndForget(self->_openTypeForm(row), QStringLiteral("Leave type form"));
      });
  // Delete is checked against the row's own path and method, and the block is passed to the delete
  // button.
  const auto block = leaveWriteBlock(_state, QStringLiteral("DELETE"), leaveTypeRowPath(row));
  actions << rowDeleteButton(_state, QStringLiteral("leave-type-delete-") + id, block, [self, row] {
    if (self) fireAndForget(self->_deleteType(row), QStringLiteral("Leave delete"));
  });
  return actions;
}

// The balances entry carries _year in both its name and its query, and its rows sit under
// "balances" in the reply. The other three entries use staffRows.
QCoro::Task<ListRead> LeaveScreen::_read() {
  // A failed read leaves its list empty and the others load; the panel names the failure, so
  // an empty list is never taken for "none on the server".
  return staffReadAll(_state,
                      {{"applications", QStringLiteral("leave-applications"),
                        QStringLiteral("/api/tenant/leave-applications"), &staff::staffRows},
                       {"types", QStringLiteral("leave-types"),
                        QStringLiteral("/api/tenant/leave-types"), &staff::staffRows},
                       {"balances", QStringLiteral("leave-balances-") + _year,
                        QStringLiteral("/api/tenant/leave-balances?year=") + _year,
                        [](const Json &reply) { return staff::rowsAt(reply, "balances"); }},
                       {"employees", QStringLiteral("employees"),
                        QStringLiteral("/api/tenant/employees"), &staff::staffRows}},
                      false);
}

void LeaveScreen::_take(Json reply) {
  // Each list is moved out of the reply. The types go last through _setRows, after the screen's
  // own lists are already in place.
  _applications = std::move(reply["applications"]);
  _balances = std::move(reply["balances"]);
  _employees = std::move(reply["employees"]);
  _setRows(std::move(reply["types"]));
}

// The job captures copies of the words, the lists and the filter, plus the shared types. This lets
// it build the CSV on a worker while the screen keeps changing.
std::function<QString()> LeaveScreen::_exportJob() const {
  const staff::StaffWords w = staff::StaffWords::of(_state);
  switch (_tab) {
  case LeaveTab::applications: {
    const QString filter =
        _statusFilter == u"all" ? QString() : w(staff::leaveStatusLabel(_statusFilter));
    return [w, applications = _applications, status = _statusFilter, employees = _employees,
            types = sharedRows(), filter] {
      return staff::staffCsv(
          w, leaveApplicationColumns(w, staff::idNameMap(employees), staff::idNameMap(*types)),
          staff::filterLeaveApplications(applications, status), w(LeaveText::leaveApplications),
          filter);
    };
  }
  case LeaveTab::balances:
    return [w, balances = _balances, year = _year] {
      return staff::staffCsv(w, leaveBalanceColumns(w), balances, w(LeaveText::leaveBalances),
                             QString(), year);
    };
  case LeaveTab::types:
    return [w, types = sharedRows()] {
      return staff::staffCsv(w, leaveTypeColumns(w), *types, w(LeaveText::leaveTypes));
    };
  }
  // Reached only for a value outside the three enumerators; it yields an empty CSV.
  return [] { return QString(); };
}

// Runs the same job as the export, but at once on the caller's thread.
QString LeaveScreen::exportText() { return _exportJob()(); }

QCoro::Task<> LeaveScreen::_export() {
  // Made on a worker from the words and the rows taken now.
  std::function<QString()> text = _exportJob();
  // The file name follows the tab, for example "leave_balances".
  co_await _exportCsv(QStringLiteral("leave_") + leaveTabName(_tab), std::move(text),
                      ExportTextOn::worker);
}

QCoro::Task<> LeaveScreen::_openForm(std::optional<Json> editing) {
  co_await _openTypeForm(std::move(editing));
}

QCoro::Task<bool> LeaveScreen::_openTypeForm(std::optional<Json> editing) {
  QPointer<LeaveScreen> self(this);
  AppState &state = _state;
  // A new type is checked as a POST on the collection and an edited one as a PUT on its row. For
  // example, editing id 7 checks PUT on "/api/tenant/leave-types/7".
  const QString path = editing ? leaveTypeRowPath(*editing) : kLeaveTypesRoot;
  const std::optional<QString> locked =
      leaveWriteBlock(state, editing ? QStringLiteral("PUT") : QStringLiteral("POST"), path);
  FormDeleteButton::OnDelete onDelete;
  std::optional<QString> deleteBlock;
  // Delete is offered from the sheet only when editing with the permission. It is checked as a
  // DELETE on the same row path.
  if (editing && _canManage()) {
    const Json row = *editing;
    onDelete = [self, row] { return self ? self->_deleteType(row) : nothingDone(); };
    deleteBlock = leaveWriteBlock(state, QStringLiteral("DELETE"), path);
  }
  std::function<void()> onLateSuccess = _reloadLater();
  const bool saved =
      co_await LeaveTypeFormSheet::open(this, std::move(editing), locked, std::move(onDelete),
                                        deleteBlock, state, std::move(onLateSuccess));
  // The screen may be gone once the sheet closes, so the reload runs only if the QPointer still
  // holds it.
  if (saved && self) co_await self->_load();
  co_return saved;
}

// row and action are taken by value, so the coroutine frame owns them across its suspension.
QCoro::Task<bool> LeaveScreen::_openReview(Json row, QString action) {
  QPointer<LeaveScreen> self(this);
  AppState &state = _state;
  const std::optional<QString> locked =
      leaveWriteBlock(state, QStringLiteral("POST"), leaveReviewRowPath(row));
  std::function<void()> onLateSuccess = _reloadLater();
  const bool saved = co_await LeaveReviewSheet::open(this, std::move(action), std::move(row),
                                                     staff::idNameMap(_employees), locked, state,
                                                     std::move(onLateSuccess));
  // The lists are reloaded only after a sent review, and only if the screen still exists.
  if (saved && self) co_await self->_load();
  co_return saved;
}

QCoro::Task<bool> LeaveScreen::_deleteType(Json row) {
  // Yields whatever the list screen's confirm-and-delete reports; false means nothing was deleted.
  const bool deleted = co_await _confirmDelete(std::move(row));
  co_return deleted;
}

} // namespace kordal

#include "moc_leave_screen.cpp"
