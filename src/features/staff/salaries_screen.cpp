#include "features/staff/salaries_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "data/export_files.h"
#include "features/staff/model/salary_model.h"
#include "features/staff/model/staff_model.h"
#include "features/staff/salary_form.h"
#include "features/staff/salary_texts.h"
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
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdint>

namespace kordal {

namespace {

const QString kPayrollPath = QStringLiteral("/api/tenant/salaries");

QString salaryRowPath(const Json &row) {
  return kPayrollPath + u'/' + QString::number(staff::salaryId(row));
}

struct SalaryRead {
  Json reply;
  std::optional<QString> failure;
};

// One read of the load, its failure caught here.
QCoro::Task<SalaryRead> readForSalaries(AppState &state, QString key, QString path) {
  SalaryRead read;
  try {
    read.reply = co_await state.cachedRead(key, path);
  } catch (...) {
    read.failure = errorText(std::current_exception());
  }
  co_return read;
}

QCoro::Task<bool> salaryNothingDeleted() { co_return false; }

// Awaits a task whose answer nobody needs (a sheet or a delete started from a button).
QCoro::Task<> salaryDiscard(QCoro::Task<bool> task) { co_await task; }

QString statusText(const AppState &state, const QString &status) {
  const OrderLabel label = staff::salaryStatusLabel(status);
  return state.bilingual(label.en, label.bn);
}

QWidget *statusBadgeOf(const AppState &state, const Json &row) {
  const OrderLabel label = staff::salaryStatusLabel(staff::salaryStatusOf(row));
  return staff::toneBadge(state.bilingual(label.en, label.bn), staff::staffTone(label.tone), true);
}

KitLabel *salaryLine(const QString &text, double pixels, int weight, ColorRole ink,
                     QWidget *parent = nullptr) {
  auto *label = new KitLabel(text, TextRole::body, parent);
  setKitFont(label, pixels, weight);
  setInk(label, ink);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

QWidget *moneyCell(const Json &amount, int weight, ColorRole ink) {
  KitLabel *label = salaryLine(staff::moneyText(amount), TextSize::bodyMedium, weight, ink);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

class SalaryCard : public QWidget {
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

QCoro::Task<> deleteSalaryNow(AppState &state, QPointer<SalariesScreen> screen, Json row,
                              QString who, Messenger messenger, std::shared_ptr<bool> deleted) {
  QString failure;
  try {
    co_await state.sendMutation(salaryRowPath(row), std::nullopt, QStringLiteral("DELETE"));
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!failure.isNull()) {
    showSnackOn(messenger, errorSnackText(state, failure));
    co_return;
  }
  *deleted = true;
  if (screen) co_await screen->_load();
  showSnackOn(messenger, state.bilingual(UiText::deleteText) + QStringLiteral(" · ") + who +
                             QStringLiteral(" · ") + staff::monthText(staff::salaryMonth(row)));
}

} // namespace

QList<AdminColumn> salaryColumns(AppState &state, const QMap<qint64, QString> &names) {
  AppState *s = &state;
  QList<AdminColumn> columns;
  auto who = [names](const Json &row) {
    return staff::nameForId(names, staff::salaryEmployeeId(row));
  };

  AdminColumn employee;
  employee.key = QStringLiteral("employee");
  employee.label = state.bilingual(SalaryText::employee);
  employee.cell = [who](const Json &row) -> QWidget * {
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(staff::initialsAvatar(who(row), 30), 0, Qt::AlignVCenter);
    line->addWidget(salaryLine(who(row), TextSize::bodyMedium, 600, ColorRole::onSurface, box), 1);
    return box;
  };
  employee.value = [who](const Json &row) { return Json(who(row).toStdString()); };
  employee.sortable = true;
  employee.flex = 2;
  columns << employee;

  AdminColumn month;
  month.key = QStringLiteral("month");
  month.label = state.bilingual(SalaryText::month);
  month.cell = [](const Json &row) -> QWidget * {
    return salaryLine(staff::monthText(staff::salaryMonth(row)), TextSize::bodyMedium, 400,
                      ColorRole::onSurface);
  };
  month.value = [](const Json &row) { return Json(staff::salaryMonth(row).toStdString()); };
  month.sortable = true;
  columns << month;

  AdminColumn overtime;
  overtime.key = QStringLiteral("overtime");
  overtime.label = state.bilingual(SalaryText::overtime);
  overtime.cell = [](const Json &row) -> QWidget * {
    return staff::mutedCellText(staff::salaryOvertimeText(row));
  };
  overtime.value = [](const Json &row) {
    return Json(staff::salaryOvertimeText(row).toStdString());
  };
  columns << overtime;

  AdminColumn total;
  total.key = QStringLiteral("totalAmount");
  total.label = state.bilingual(SalaryText::total);
  total.cell = [](const Json &row) -> QWidget * {
    return moneyCell(staff::salaryTotal(row), 600, ColorRole::onSurface);
  };
  total.value = [](const Json &row) { return Json(looseDouble(staff::salaryTotal(row))); };
  total.sortable = true;
  total.numeric = true;
  columns << total;

  AdminColumn paid;
  paid.key = QStringLiteral("paidAmount");
  paid.label = state.bilingual(SalaryText::paid);
  paid.cell = [](const Json &row) -> QWidget * {
    return moneyCell(staff::salaryPaid(row), 400, ColorRole::primary);
  };
  paid.value = [](const Json &row) { return Json(looseDouble(staff::salaryPaid(row))); };
  paid.numeric = true;
  columns << paid;

  AdminColumn remaining;
  remaining.key = QStringLiteral("remainingAmount");
  remaining.label = state.bilingual(SalaryText::remaining);
  remaining.cell = [](const Json &row) -> QWidget * {
    const Json amount = staff::salaryRemaining(row);
    return moneyCell(amount, 400,
                     looseDouble(amount) > 0 ? ColorRole::error : ColorRole::secondaryText);
  };
  remaining.value = [](const Json &row) { return Json(looseDouble(staff::salaryRemaining(row))); };
  remaining.numeric = true;
  columns << remaining;

  AdminColumn status;
  status.key = QStringLiteral("status");
  status.label = state.bilingual(SalaryText::status);
  status.cell = [s](const Json &row) -> QWidget * { return statusBadgeOf(*s, row); };
  status.value = [s](const Json &row) {
    return Json(statusText(*s, staff::salaryStatusOf(row)).toStdString());
  };
  columns << status;
  return columns;
}

QString salariesCsv(AppState &state, const Json &rows, const Json &employees, const QString &month,
                    const QString &status) {
  return staff::staffCsv(state, salaryColumns(state, staff::idNameMap(employees)), rows,
                         state.bilingual(SalaryText::payroll),
                         status == u"all" ? QString() : statusText(state, status),
                         month == u"all" ? QString() : staff::monthText(month));
}

SalariesScreen::SalariesScreen(AppState &state, QWidget *parent) : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("salaries-screen"));
  QPointer<SalariesScreen> self(this);
  _frame = new ListPage(
      state,
      [self] {
        if (self) fireAndForget(self->_load(), QStringLiteral("Salaries load"));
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
  _table->setObjectName(QStringLiteral("salary-table"));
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
  fireAndForget(_load(), QStringLiteral("Salaries load"));
}

SalariesScreen::~SalariesScreen() = default;

bool SalariesScreen::_can(const char *permission) const {
  const auto &session = _state.sessionHandle();
  return session && session->can(QString::fromLatin1(permission));
}

bool SalariesScreen::_deletable(const Json &row) const {
  return _can("salaries.delete") && staff::salaryNothingPaid(row);
}

Json SalariesScreen::filtered() const { return staff::filterSalaries(_records, _month, _status); }

void SalariesScreen::setMonthFilter(const QString &month) {
  _month = month;
  _update();
}

void SalariesScreen::setStatusFilter(const QString &status) {
  _status = status;
  _update();
}

void SalariesScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  _update();
}

QWidget *SalariesScreen::_buildHeader() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(SalaryText::payroll);
  fields.subtitle = _state.bilingual(SalaryText::subtitle);
  fields.icon = KitIcon::receipt;
  QPointer<SalariesScreen> self(this);
  auto *exportButton = new QPushButton(kitIcon(KitIcon::download, ColorRole::onSurface),
                                       _state.bilingual(StaffText::exportCsv));
  exportButton->setObjectName(QStringLiteral("salary-export"));
  setButtonKind(exportButton, ButtonKind::outlined);
  exportButton->setEnabled(!exporting() && !filtered().empty());
  connect(exportButton, &QPushButton::clicked, this, [self] {
    if (self && !self->exporting() && !self->filtered().empty())
      fireAndForget(self->_export(), QStringLiteral("Salaries export"));
  });
  fields.actions << exportButton;
  if (_can("salaries.create") && isAtLeast(this, WindowSize::expanded)) {
    auto *create = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                   _state.bilingual(SalaryText::recordSalary));
    create->setObjectName(QStringLiteral("salary-create"));
    setButtonKind(create, ButtonKind::primary);
    connect(create, &QPushButton::clicked, this, [self] {
      if (self) self->addSalary();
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
  header->setObjectName(QStringLiteral("salary-header"));
  return header;
}

QWidget *SalariesScreen::_buildFigures() {
  const bool waiting = _loading && _records.empty();
  const staff::SalaryTotals totals = staff::salaryTotals(filtered());
  auto card = [&](const BilingualText &label, double value, std::optional<KitIcon> icon,
                  StatusTone tone, const char *key) {
    StatCard::Fields fields;
    fields.label = _state.bilingual(label);
    fields.value = waiting ? QStringLiteral("—") : staff::moneyText(Json(value));
    if (icon) fields.icon = *icon;
    fields.tone = tone;
    auto *stat = new StatCard(std::move(fields));
    stat->setObjectName(QString::fromLatin1(key));
    return stat;
  };
  QList<StatCard *> cards{
      card(SalaryText::totalPayroll, totals.total, KitIcon::wallet, StatusTone::primary,
           "salary-figure-total"),
      card(SalaryText::paid, totals.paid, KitIcon::checkCircle, StatusTone::success,
           "salary-figure-paid"),
      card(SalaryText::outstanding, totals.remaining, KitIcon::hourglass,
           totals.remaining > 0 ? StatusTone::warning : StatusTone::neutral,
           "salary-figure-outstanding"),
  };
  return new StaffStatGrid(std::move(cards), 3, 134, 250);
}

void SalariesScreen::_update() {
  const std::string locale = _state.locale().toStdString();
  const auto &session = _state.sessionHandle();
  const auto sessionId = reinterpret_cast<std::uintptr_t>(session.get());
  Navigator *navigator = Navigator::of(this);
  const Json shown = filtered();
  const Json header{{"locale", locale},
                    {"empty", shown.empty()},
                    {"exporting", exporting()},
                    {"create", _can("salaries.create") && isAtLeast(this, WindowSize::expanded)},
                    {"back", navigator && navigator->pages().contains(this)}};
  if (header != _headerShown) {
    _headerShown = header;
    _frame->setHeader(_buildHeader());
  }

  const Json error{{"locale", locale}, {"error", _error ? Json(_error->toStdString()) : Json()}};
  if (error != _errorShown) {
    _errorShown = error;
    _frame->setError(_error);
  }

  const Json strip{{"locale", locale}, {"online", _state.isOnline()}};
  if (strip != _stripShown) {
    _stripShown = strip;
    QList<QWidget *> strips;
    if (!_state.isOnline()) strips << new StaffOfflineNotice(_state);
    _frame->setStrips(strips);
  }

  const Json figures{
      {"locale", locale}, {"rows", shown}, {"waiting", _loading && _records.empty()}};
  if (figures != _figuresShown) {
    _figuresShown = figures;
    delete _figures;
    _figures = _buildFigures();
    _figureSlot->addWidget(_figures);
  }

  const Json table{{"locale", locale},
                   {"rows", _records},
                   {"employees", _employees},
                   {"month", _month.toStdString()},
                   {"status", _status.toStdString()},
                   {"loading", _loading && _records.empty()},
                   {"session", sessionId}};
  if (table != _tableShown) {
    _tableShown = table;
    _setTableFields();
  }

  const bool mayCreate = _can("salaries.create");
  const Json fab{{"locale", locale}, {"create", mayCreate}};
  if (fab != _fabShown) {
    _fabShown = fab;
    if (mayCreate) {
      QPointer<SalariesScreen> self(this);
      _frame->setFab(_state.bilingual(SalaryText::recordSalary), QStringLiteral("salary-fab"),
                     [self] {
                       if (self)
                         fireAndForget(salaryDiscard(self->_openForm(std::nullopt)),
                                       QStringLiteral("Salary form"));
                     });
    } else {
      _frame->clearFab();
    }
  }
}

void SalariesScreen::_setTableFields() {
  QPointer<SalariesScreen> self(this);
  AdminDataTableFields fields;
  fields.columns = salaryColumns(_state, staff::idNameMap(_employees));
  fields.rows = filtered();
  fields.loading = _loading && _records.empty();
  fields.rowId = [](const Json &row) { return QString::number(staff::salaryId(row)); };
  if (_can("salaries.edit") || _can("salaries.delete"))
    fields.rowActions = [self](const Json &row) {
      return self ? self->_rowActions(row) : QList<QWidget *>{};
    };
  if (_can("salaries.edit"))
    fields.onRowTap = [self](const Json &row) {
      if (self) fireAndForget(salaryDiscard(self->_openForm(row)), QStringLiteral("Salary form"));
    };
  fields.searchable = false;
  fields.pageSize = 15;

  DataTableFilter month;
  month.key = QStringLiteral("month");
  month.label = _state.bilingual(SalaryText::month);
  month.value = _month;
  month.options << DataTableFilterOption{_state.bilingual(SalaryText::allMonths),
                                         QStringLiteral("all")};
  for (const QString &m : staff::salaryMonthOptions(_records))
    month.options << DataTableFilterOption{staff::monthText(m), m};
  month.onChanged = [self](const QString &value) {
    if (self) self->setMonthFilter(value);
  };
  DataTableFilter status;
  status.key = QStringLiteral("status");
  status.label = _state.bilingual(SalaryText::status);
  status.value = _status;
  status.options << DataTableFilterOption{_state.bilingual(SalaryText::allStatuses),
                                          QStringLiteral("all")};
  for (const char *code : {"pending", "partial", "paid"})
    status.options << DataTableFilterOption{statusText(_state, QString::fromLatin1(code)),
                                            QString::fromLatin1(code)};
  status.onChanged = [self](const QString &value) {
    if (self) self->setStatusFilter(value);
  };
  fields.filters = {month, status};

  fields.cardBuilder = [self](const Json &row, const QList<QWidget *> &actions) -> QWidget * {
    return self ? self->_salaryCard(row, actions) : nullptr;
  };
  fields.emptyTitle = _state.bilingual(SalaryText::noRecords);
  fields.emptyMessage = _state.bilingual(SalaryText::noRecordsMessage);
  if (_can("salaries.create")) {
    AppState *state = &_state;
    fields.emptyAction = [self, state]() -> QWidget * {
      auto *button = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                     state->bilingual(SalaryText::recordSalary));
      button->setObjectName(QStringLiteral("salary-empty-create"));
      setButtonKind(button, ButtonKind::primary);
      QObject::connect(button, &QPushButton::clicked, [self] {
        if (self)
          fireAndForget(salaryDiscard(self->_openForm(std::nullopt)),
                        QStringLiteral("Salary form"));
      });
      return button;
    };
  }
  fields.maxTableHeight = 560;
  _table->setFields(std::move(fields));
}

QList<QWidget *> SalariesScreen::_rowActions(const Json &row) {
  QPointer<SalariesScreen> self(this);
  const QString id = QString::number(staff::salaryId(row));
  QList<QWidget *> actions;
  if (_can("salaries.edit"))
    actions << rowEditButton(
        _state, QStringLiteral("salary-edit-") + id, std::nullopt, [self, row] {
          if (self)
            fireAndForget(salaryDiscard(self->_openForm(row)), QStringLiteral("Salary form"));
        });
  if (_deletable(row)) {
    const auto block = staff::staffWriteBlock(_state, QStringLiteral("DELETE"), salaryRowPath(row),
                                              QStringLiteral("salaries.delete"));
    actions << rowDeleteButton(_state, QStringLiteral("salary-delete-") + id, block, [self, row] {
      if (self)
        fireAndForget(salaryDiscard(self->_confirmDelete(row)), QStringLiteral("Salary delete"));
    });
  }
  return actions;
}

QWidget *SalariesScreen::_salaryCard(const Json &row, const QList<QWidget *> &actions) {
  const QString who = staff::nameForId(staff::idNameMap(_employees), staff::salaryEmployeeId(row));
  auto *card = new SalaryCard;
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(Spacing::lg, Spacing::lg, Spacing::lg, Spacing::lg);
  column->setSpacing(10);
  auto *top = new QHBoxLayout;
  top->setSpacing(Spacing::md);
  top->addWidget(staff::initialsAvatar(who, 36, 12), 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xxs);
  texts->addWidget(salaryLine(who, TextSize::bodyLarge, 800, ColorRole::onSurface, card));
  texts->addWidget(salaryLine(staff::monthText(staff::salaryMonth(row)), 12, 400,
                              ColorRole::secondaryText, card));
  texts->addWidget(salaryLine(_state.bilingual(SalaryText::overtime) + QStringLiteral(": ") +
                                  staff::salaryOvertimeText(row),
                              12, 400, ColorRole::secondaryText, card));
  top->addLayout(texts, 1);
  top->addWidget(statusBadgeOf(_state, row), 0, Qt::AlignTop);
  column->addLayout(top);

  auto *tiles = new QHBoxLayout;
  tiles->setSpacing(8);
  auto tile = [&](const BilingualText &label, const Json &amount, ColorRole ink) {
    auto *box = new QWidget(card);
    auto *inner = new QVBoxLayout(box);
    inner->setContentsMargins(Spacing::sm, Spacing::sm, Spacing::sm, Spacing::sm);
    inner->addWidget(salaryLine(_state.bilingual(label), 11, 400, ColorRole::secondaryText, box));
    inner->addWidget(salaryLine(staff::moneyText(amount), 13, 700, ink, box));
    tiles->addWidget(box, 1);
  };
  tile(SalaryText::total, staff::salaryTotal(row), ColorRole::onSurface);
  tile(SalaryText::paid, staff::salaryPaid(row), ColorRole::primary);
  const Json due = staff::salaryRemaining(row);
  tile(SalaryText::due, due, looseDouble(due) > 0 ? ColorRole::error : ColorRole::onSurface);
  column->addLayout(tiles);

  if (!actions.isEmpty()) {
    column->addWidget(new Divider(Qt::Horizontal, card));
    auto *line = new QHBoxLayout;
    line->addStretch(1);
    for (QWidget *action : actions) line->addWidget(action);
    column->addLayout(line);
  }
  return card;
}

QCoro::Task<> SalariesScreen::_load() {
  QPointer<SalariesScreen> self(this);
  AppState &state = _state;
  const quint64 generation = ++_loadGeneration;
  _loading = true;
  _update();
  QCoro::Task<SalaryRead> recordsTask =
      readForSalaries(state, QStringLiteral("salaries"), kPayrollPath);
  QCoro::Task<SalaryRead> employeesTask =
      readForSalaries(state, QStringLiteral("employees"), QStringLiteral("/api/tenant/employees"));
  QCoro::Task<SalaryRead> methodsTask = readForSalaries(
      state, QStringLiteral("payment-methods"), QStringLiteral("/api/tenant/payment-methods"));
  const SalaryRead records = co_await recordsTask;
  const SalaryRead employees = co_await employeesTask;
  const SalaryRead methods = co_await methodsTask;
  if (!self || generation != _loadGeneration) co_return;
  if (records.failure) {
    _error = records.failure;
  } else {
    _records = staff::rowsOf(records.reply);
    _employees = employees.failure ? Json::array() : staff::rowsOf(employees.reply);
    _methods = methods.failure ? Json::array() : staff::rowsOf(methods.reply);
    _error.reset();
  }
  _loading = false;
  _update();
}

QCoro::Task<> SalariesScreen::_export() {
  QPointer<SalariesScreen> self(this);
  AppState &state = _state;
  const Json rows = filtered();
  const Json employees = _employees;
  const QString month = _month;
  const QString status = _status;
  std::function<QString()> text = [&state, rows, employees, month, status] {
    return salariesCsv(state, rows, employees, month, status);
  };
  std::function<void(bool)> busyChanged = [self](bool) {
    if (self) self->_update();
  };
  const QString fileName = exportFileName(QStringLiteral("payroll"), Clock::now().date());
  const ScreenActionOutcome outcome = co_await runListExport(
      _exportAction, this, state, fileName, std::move(text), std::move(busyChanged));
  Q_UNUSED(outcome);
}

void SalariesScreen::addSalary() {
  if (const auto block = staff::staffWriteBlock(_state, QStringLiteral("POST"), kPayrollPath,
                                                QStringLiteral("salaries.create"))) {
    showSnack(this, *block);
    return;
  }
  fireAndForget(salaryDiscard(_openForm(std::nullopt)), QStringLiteral("Salary form"));
}

QCoro::Task<bool> SalariesScreen::_openForm(std::optional<Json> editing) {
  QPointer<SalariesScreen> self(this);
  AppState &state = _state;
  const QString path = editing ? salaryRowPath(*editing) : kPayrollPath;
  const std::optional<QString> locked = staff::staffWriteBlock(
      state, editing ? QStringLiteral("PUT") : QStringLiteral("POST"), path,
      editing ? QStringLiteral("salaries.edit") : QStringLiteral("salaries.create"));
  FormDeleteButton::OnDelete onDelete;
  std::optional<QString> deleteBlock;
  if (editing && _deletable(*editing)) {
    const Json row = *editing;
    onDelete = [self, row] { return self ? self->_confirmDelete(row) : salaryNothingDeleted(); };
    deleteBlock = staff::staffWriteBlock(state, QStringLiteral("DELETE"), path,
                                         QStringLiteral("salaries.delete"));
  }
  std::function<void()> onLateSuccess = [self] {
    if (self) fireAndForget(self->_load(), QStringLiteral("Salaries load"));
  };
  const bool saved = co_await SalaryFormSheet::open(this, std::move(editing), _employees, locked,
                                                    std::move(onDelete), deleteBlock, _methods,
                                                    state, std::move(onLateSuccess));
  if (saved && self) co_await self->_load();
  co_return saved;
}

QCoro::Task<bool> SalariesScreen::_confirmDelete(Json row) {
  const Messenger messenger = messengerOf(this);
  QPointer<SalariesScreen> self(this);
  AppState &state = _state;
  auto deleted = std::make_shared<bool>(false);
  const QString who = staff::nameForId(staff::idNameMap(_employees), staff::salaryEmployeeId(row));
  ConfirmDialog::Action action = [&state, self, row, who, messenger, deleted] {
    return deleteSalaryNow(state, self, row, who, messenger, deleted);
  };
  const bool confirmed = co_await showConfirmDialog(
      this, state, state.bilingual(StaffText::areYouSure),
      state.bilingual(SalaryText::deleteConfirm), state.bilingual(UiText::deleteText), action);
  Q_UNUSED(confirmed);
  const bool result = *deleted;
  co_return result;
}

} // namespace kordal
