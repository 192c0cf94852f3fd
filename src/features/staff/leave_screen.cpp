#include "features/staff/leave_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "data/export_files.h"
#include "features/staff/leave_sheets.h"
#include "features/staff/leave_texts.h"
#include "features/staff/model/leave_model.h"
#include "features/staff/model/staff_model.h"
#include "features/staff/staff_common.h"
#include "features/staff/staff_fields.h"
#include "features/staff/staff_texts.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_data_table.h"
#include "ui/ui_divider.h"
#include "ui/ui_error_text.h"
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

const QString kLeaveTypesRoot = QStringLiteral("/api/tenant/leave-types");
const char *const kLeaveManage = "leaves.manage";

QString leaveTypeRowPath(const Json &row) {
  return kLeaveTypesRoot + u'/' + QString::number(staff::leaveTypeRowId(row));
}

QString leaveReviewRowPath(const Json &row) {
  return QStringLiteral("/api/tenant/leave-applications/") + QString::number(staff::leaveId(row)) +
         QStringLiteral("/review");
}

// The rounded strip the tab buttons sit in.
class LeaveTabStrip : public QWidget {
public:
  using QWidget::QWidget;

protected:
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

// The delete the confirmation runs: one request, then the lists again and the message.
QCoro::Task<> deleteLeaveTypeNow(AppState &state, QPointer<LeaveScreen> screen, Json row,
                                 Messenger messenger, std::shared_ptr<bool> deleted) {
  std::function<QCoro::Task<>()> reload = [screen] { return screen->_load(); };
  *deleted = co_await deleteRowNow(state, screen, leaveTypeRowPath(row), staff::leaveTypeName(row),
                                   messenger, std::move(reload));
}

} // namespace

QString leaveTabName(LeaveTab tab) {
  switch (tab) {
  case LeaveTab::applications: return QStringLiteral("applications");
  case LeaveTab::balances: return QStringLiteral("balances");
  case LeaveTab::types: return QStringLiteral("types");
  }
  return QString();
}

std::optional<QString> leaveWriteBlock(const AppState &state, const QString &method,
                                       const QString &path) {
  return staff::staffWriteBlock(state, method, path, QString::fromLatin1(kLeaveManage));
}

LeaveScreen::LeaveScreen(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state), _year(QString::number(Clock::now().date().year())) {
  setObjectName(QStringLiteral("leave-screen"));
  QPointer<LeaveScreen> self(this);
  _frame = new ListPage(
      state,
      [self] {
        if (self) fireAndForget(self->_load(), QStringLiteral("Leave load"));
      },
      this);
  auto *body = new QWidget;
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::lg);
  _figureSlot = new QVBoxLayout;
  _figureSlot->setContentsMargins(0, 0, 0, 0);
  column->addLayout(_figureSlot);
  _tabSlot = new QVBoxLayout;
  _tabSlot->setContentsMargins(0, 0, 0, 0);
  column->addLayout(_tabSlot);
  _applicationTable = new AdminDataTable(state, AdminDataTableFields{});
  _applicationTable->setObjectName(QStringLiteral("leave-applications-table"));
  _balanceTable = new AdminDataTable(state, AdminDataTableFields{});
  _balanceTable->setObjectName(QStringLiteral("leave-balances-table"));
  _typeTable = new AdminDataTable(state, AdminDataTableFields{});
  _typeTable->setObjectName(QStringLiteral("leave-types-table"));
  column->addWidget(_applicationTable);
  column->addWidget(_balanceTable);
  column->addWidget(_typeTable);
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
  fireAndForget(_load(), QStringLiteral("Leave load"));
}

LeaveScreen::~LeaveScreen() = default;

AdminDataTable *LeaveScreen::table(LeaveTab tab) const {
  switch (tab) {
  case LeaveTab::applications: return _applicationTable;
  case LeaveTab::balances: return _balanceTable;
  case LeaveTab::types: return _typeTable;
  }
  return nullptr;
}

bool LeaveScreen::_canManage() const {
  const auto &session = _state.sessionHandle();
  return session && session->can(QString::fromLatin1(kLeaveManage));
}

bool LeaveScreen::_firstLoad() const { return _loading && _applications.empty() && _types.empty(); }

void LeaveScreen::setTab(LeaveTab tab) {
  if (tab == _tab) return;
  _tab = tab;
  _update();
}

void LeaveScreen::setStatusFilter(const QString &status) {
  if (status == _statusFilter) return;
  _statusFilter = status;
  _update();
}

void LeaveScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // The back action depends on whether the page was opened over another one.
  _update();
}

QWidget *LeaveScreen::_buildHeader() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(StaffText::leave);
  fields.subtitle = _state.bilingual(LeaveText::leaveSubtitle);
  fields.icon = KitIcon::dateRange;
  QPointer<LeaveScreen> self(this);
  auto *exportButton = new QPushButton(kitIcon(KitIcon::download, ColorRole::onSurface),
                                       _state.bilingual(StaffText::exportCsv));
  exportButton->setObjectName(QStringLiteral("leave-export"));
  setButtonKind(exportButton, ButtonKind::outlined);
  exportButton->setEnabled(!exporting());
  connect(exportButton, &QPushButton::clicked, this, [self] {
    if (self && !self->exporting()) fireAndForget(self->_export(), QStringLiteral("Leave export"));
  });
  fields.actions << exportButton;
  if (_tab == LeaveTab::types && _canManage() && isAtLeast(this, WindowSize::expanded)) {
    auto *create = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                   _state.bilingual(LeaveText::addLeaveType));
    create->setObjectName(QStringLiteral("leave-type-create"));
    setButtonKind(create, ButtonKind::primary);
    connect(create, &QPushButton::clicked, this, [self] {
      if (self) self->addType();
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
  header->setObjectName(QStringLiteral("leave-header"));
  return header;
}

QWidget *LeaveScreen::_buildFigures() {
  const bool waiting = _firstLoad();
  const staff::LeaveFigures figures = staff::leaveFigures(_applications);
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
      card(LeaveText::pendingApplications, staff::countText(Json(figures.pending)),
           KitIcon::hourglass, figures.pending > 0 ? StatusTone::warning : StatusTone::neutral,
           "leave-figure-pending"),
      card(LeaveText::approvedDays, numberText(figures.approvedDays), KitIcon::checkCircle,
           StatusTone::success, "leave-figure-approved"),
      card(LeaveText::leaveTypes, staff::countText(Json(static_cast<qint64>(_types.size()))),
           KitIcon::label, StatusTone::info, "leave-figure-types"),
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
  QPointer<LeaveScreen> self(this);
  const QList<std::pair<LeaveTab, BilingualText>> tabs{
      {LeaveTab::applications, LeaveText::applications},
      {LeaveTab::balances, LeaveText::balances},
      {LeaveTab::types, LeaveText::leaveTypes},
  };
  for (const auto &[tab, label] : tabs) {
    const LeaveTab target = tab;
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

void LeaveScreen::_update() {
  const std::string locale = _state.locale().toStdString();
  const auto &session = _state.sessionHandle();
  const auto sessionId = reinterpret_cast<std::uintptr_t>(session.get());
  const std::string tab = leaveTabName(_tab).toStdString();
  Navigator *navigator = Navigator::of(this);
  const Json header{
      {"locale", locale},
      {"exporting", exporting()},
      {"create", _tab == LeaveTab::types && _canManage() && isAtLeast(this, WindowSize::expanded)},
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

  const Json figures{{"locale", locale},
                     {"applications", _applications},
                     {"types", _types.size()},
                     {"waiting", _firstLoad()}};
  if (figures != _figuresShown) {
    _figuresShown = figures;
    delete _figures;
    _figures = _buildFigures();
    _figureSlot->addWidget(_figures);
  }

  const Json tabs{{"locale", locale}, {"tab", tab}};
  if (tabs != _tabsShown) {
    _tabsShown = tabs;
    delete _tabs;
    _tabs = _buildTabs();
    _tabSlot->addWidget(_tabs);
  }
  _applicationTable->setVisible(_tab == LeaveTab::applications);
  _balanceTable->setVisible(_tab == LeaveTab::balances);
  _typeTable->setVisible(_tab == LeaveTab::types);

  const Json applications{{"locale", locale},
                          {"rows", _applications},
                          {"types", _types},
                          {"employees", _employees},
                          {"filter", _statusFilter.toStdString()},
                          {"loading", _firstLoad()},
                          {"session", sessionId}};
  if (applications != _applicationsShown) {
    _applicationsShown = applications;
    _setApplicationFields();
  }
  const Json balances{{"locale", locale}, {"rows", _balances}, {"loading", _firstLoad()}};
  if (balances != _balancesShown) {
    _balancesShown = balances;
    _setBalanceFields();
  }
  const Json types{
      {"locale", locale}, {"rows", _types}, {"loading", _firstLoad()}, {"session", sessionId}};
  if (types != _typesShown) {
    _typesShown = types;
    _setTypeFields();
  }

  const bool fabShown = _tab == LeaveTab::types && _canManage();
  const Json fab{{"locale", locale}, {"shown", fabShown}};
  if (fab != _fabShown) {
    _fabShown = fab;
    if (fabShown) {
      QPointer<LeaveScreen> self(this);
      // The floating button always opens the sheet, which carries the refusal as its lock.
      _frame->setFab(
          _state.bilingual(LeaveText::addLeaveType), QStringLiteral("leave-type-fab"), [self] {
            if (self)
              fireAndForget(self->_openTypeForm(std::nullopt), QStringLiteral("Leave type form"));
          });
    } else {
      _frame->clearFab();
    }
  }
}

void LeaveScreen::_setApplicationFields() {
  QPointer<LeaveScreen> self(this);
  AdminDataTableFields fields;
  fields.columns =
      leaveApplicationColumns(_state, staff::idNameMap(_employees), staff::idNameMap(_types));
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
  fields.columns = leaveBalanceColumns(_state);
  fields.rows = _balances;
  fields.loading = _firstLoad();
  fields.rowId = [](const Json &row) { return staff::leaveBalanceRowId(row); };
  fields.searchable = true;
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
  QPointer<LeaveScreen> self(this);
  AdminDataTableFields fields;
  fields.columns = leaveTypeColumns(_state);
  fields.rows = _types;
  fields.loading = _firstLoad();
  fields.rowId = [](const Json &row) { return QString::number(staff::leaveTypeRowId(row)); };
  if (_canManage()) {
    fields.rowActions = [self](const Json &row) {
      return self ? self->_typeActions(row) : QList<QWidget *>{};
    };
    fields.onRowTap = [self](const Json &row) {
      if (self) fireAndForget(self->_openTypeForm(row), QStringLiteral("Leave type"));
    };
    AppState *state = &_state;
    fields.emptyAction = [self, state]() -> QWidget * {
      auto *button = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                     state->bilingual(LeaveText::addLeaveType));
      button->setObjectName(QStringLiteral("leave-type-empty-create"));
      setButtonKind(button, ButtonKind::primary);
      QObject::connect(button, &QPushButton::clicked, [self] {
        if (self)
          fireAndForget(self->_openTypeForm(std::nullopt), QStringLiteral("Leave type form"));
      });
      return button;
    };
  }
  fields.searchable = false;
  fields.pageSize = 15;
  fields.cardBuilder = [self](const Json &row, const QList<QWidget *> &actions) -> QWidget * {
    return self ? self->_typeCard(row, actions) : nullptr;
  };
  fields.emptyTitle = _state.bilingual(LeaveText::noTypesYet);
  fields.emptyMessage = _state.bilingual(LeaveText::noTypesMessage);
  fields.maxTableHeight = 560;
  _typeTable->setFields(std::move(fields));
}

QList<QWidget *> LeaveScreen::_applicationActions(const Json &row) {
  if (!_canManage() || staff::leaveStatusOf(row) != u"pending") return {};
  QPointer<LeaveScreen> self(this);
  const QString id = QString::number(staff::leaveId(row));
  const auto block = leaveWriteBlock(_state, QStringLiteral("POST"), leaveReviewRowPath(row));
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
  actions << rowEditButton(
      _state, QStringLiteral("leave-type-edit-") + id, std::nullopt, [self, row] {
        if (self) fireAndForget(self->_openTypeForm(row), QStringLiteral("Leave type form"));
      });
  const auto block = leaveWriteBlock(_state, QStringLiteral("DELETE"), leaveTypeRowPath(row));
  actions << rowDeleteButton(_state, QStringLiteral("leave-type-delete-") + id, block, [self, row] {
    if (self) fireAndForget(self->_deleteType(row), QStringLiteral("Leave delete"));
  });
  return actions;
}

QCoro::Task<> LeaveScreen::_load() {
  QPointer<LeaveScreen> self(this);
  AppState &state = _state;
  const quint64 generation = ++_loadGeneration;
  _loading = true;
  _update();
  QCoro::Task<PageRead> applicationsTask =
      readForPage(state, QStringLiteral("leave-applications"),
                  QStringLiteral("/api/tenant/leave-applications"));
  QCoro::Task<PageRead> typesTask =
      readForPage(state, QStringLiteral("leave-types"), QStringLiteral("/api/tenant/leave-types"));
  QCoro::Task<PageRead> balancesTask =
      readForPage(state, QStringLiteral("leave-balances-") + _year,
                  QStringLiteral("/api/tenant/leave-balances?year=") + _year);
  QCoro::Task<PageRead> employeesTask =
      readForPage(state, QStringLiteral("employees"), QStringLiteral("/api/tenant/employees"));
  const PageRead applications = co_await applicationsTask;
  const PageRead types = co_await typesTask;
  const PageRead balances = co_await balancesTask;
  const PageRead employees = co_await employeesTask;
  if (!self || generation != _loadGeneration) co_return;
  // A failed read leaves its list empty and the others load; the panel names the failure, so
  // an empty list is never taken for "none on the server".
  _applications = applications.failure ? Json::array() : staff::staffRows(applications.reply);
  _types = types.failure ? Json::array() : staff::staffRows(types.reply);
  _balances = balances.failure ? Json::array() : staff::rowsAt(balances.reply, "balances");
  _employees = employees.failure ? Json::array() : staff::staffRows(employees.reply);
  _error.reset();
  for (const PageRead *read : {&applications, &types, &balances, &employees}) {
    if (read->failure) {
      _error = read->failure;
      break;
    }
  }
  _loading = false;
  _update();
}

QString LeaveScreen::exportText() {
  switch (_tab) {
  case LeaveTab::applications:
    return staff::staffCsv(
        _state,
        leaveApplicationColumns(_state, staff::idNameMap(_employees), staff::idNameMap(_types)),
        staff::filterLeaveApplications(_applications, _statusFilter),
        _state.bilingual(LeaveText::leaveApplications),
        _statusFilter == u"all" ? QString() : staff::leaveStatusLabel(_state, _statusFilter));
  case LeaveTab::balances:
    return staff::staffCsv(_state, leaveBalanceColumns(_state), _balances,
                           _state.bilingual(LeaveText::leaveBalances), QString(), _year);
  case LeaveTab::types:
    return staff::staffCsv(_state, leaveTypeColumns(_state), _types,
                           _state.bilingual(LeaveText::leaveTypes));
  }
  return QString();
}

QCoro::Task<> LeaveScreen::_export() {
  QPointer<LeaveScreen> self(this);
  AppState &state = _state;
  const QString text = exportText();
  std::function<QString()> make = [text] { return text; };
  std::function<void(bool)> busyChanged = [self](bool) {
    if (self) self->_update();
  };
  const QString fileName =
      exportFileName(QStringLiteral("leave_") + leaveTabName(_tab), Clock::now().date());
  const ScreenActionOutcome outcome = co_await runListExport(
      _exportAction, this, state, fileName, std::move(make), std::move(busyChanged));
  Q_UNUSED(outcome);
}

void LeaveScreen::addType() {
  if (const auto block = leaveWriteBlock(_state, QStringLiteral("POST"), kLeaveTypesRoot)) {
    showSnack(this, *block);
    return;
  }
  fireAndForget(_openTypeForm(std::nullopt), QStringLiteral("Leave type form"));
}

QCoro::Task<bool> LeaveScreen::_openTypeForm(std::optional<Json> editing) {
  QPointer<LeaveScreen> self(this);
  AppState &state = _state;
  const QString path = editing ? leaveTypeRowPath(*editing) : kLeaveTypesRoot;
  const std::optional<QString> locked =
      leaveWriteBlock(state, editing ? QStringLiteral("PUT") : QStringLiteral("POST"), path);
  FormDeleteButton::OnDelete onDelete;
  std::optional<QString> deleteBlock;
  if (editing && _canManage()) {
    const Json row = *editing;
    onDelete = [self, row] { return self ? self->_deleteType(row) : nothingDone(); };
    deleteBlock = leaveWriteBlock(state, QStringLiteral("DELETE"), path);
  }
  std::function<void()> onLateSuccess = [self] {
    if (self) fireAndForget(self->_load(), QStringLiteral("Leave load"));
  };
  const bool saved =
      co_await LeaveTypeFormSheet::open(this, std::move(editing), locked, std::move(onDelete),
                                        deleteBlock, state, std::move(onLateSuccess));
  if (saved && self) co_await self->_load();
  co_return saved;
}

QCoro::Task<bool> LeaveScreen::_openReview(Json row, QString action) {
  QPointer<LeaveScreen> self(this);
  AppState &state = _state;
  const std::optional<QString> locked =
      leaveWriteBlock(state, QStringLiteral("POST"), leaveReviewRowPath(row));
  std::function<void()> onLateSuccess = [self] {
    if (self) fireAndForget(self->_load(), QStringLiteral("Leave load"));
  };
  const bool saved = co_await LeaveReviewSheet::open(this, std::move(action), std::move(row),
                                                     staff::idNameMap(_employees), locked, state,
                                                     std::move(onLateSuccess));
  if (saved && self) co_await self->_load();
  co_return saved;
}

QCoro::Task<bool> LeaveScreen::_deleteType(Json row) {
  const Messenger messenger = messengerOf(this);
  QPointer<LeaveScreen> self(this);
  AppState &state = _state;
  auto deleted = std::make_shared<bool>(false);
  ConfirmDialog::Action action = [&state, self, row, messenger, deleted] {
    return deleteLeaveTypeNow(state, self, row, messenger, deleted);
  };
  const bool confirmed = co_await showConfirmDialog(
      this, state, state.bilingual(StaffText::areYouSure),
      state.bilingual(LeaveText::deleteTypeWarning), state.bilingual(UiText::deleteText), action);
  Q_UNUSED(confirmed);
  const bool result = *deleted;
  co_return result;
}

} // namespace kordal
