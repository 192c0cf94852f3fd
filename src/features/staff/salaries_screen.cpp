/*
 * Shows the payroll page. It reads the salary records, employees and payment methods in one
 * combined load, and it keeps a month filter and a status filter, both "all" by default. The
 * table, the three figure cards and the CSV export are all built from the records that pass both
 * filters. Setting a filter stores it and calls _update, and the two filters are the table's
 * inputs. The columns serve both the table cells and the export values. Rows can be edited through
 * the salary form, and a record can be deleted only while nothing of it is paid.
 */
#include "features/staff/salaries_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "features/staff/model/salary_model.h"
#include "features/staff/model/staff_model.h"
#include "features/staff/salary_form.h"
#include "features/staff/salary_texts.h"
#include "features/staff/staff_common.h"
#include "features/staff/staff_fields.h"
#include "features/staff/staff_texts.h"
#include "ui/ui_data_table.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kordal {

namespace {

// This path serves both the list read and the create. A single record is at "<path>/<id>", so id
// 15 gives "/api/tenant/salaries/15".
const QString kPayrollPath = QStringLiteral("/api/tenant/salaries");

QString salaryRowPath(const Json &row) {
  return kPayrollPath + u'/' + QString::number(staff::salaryId(row));
}

// Turns a status code into its label in the current words.
QString statusText(const staff::StaffWords &w, const QString &status) {
  return w(staff::salaryStatusLabel(status));
}

// The badge's text and tone both come from the same status label, so they always match.
QWidget *statusBadgeOf(const staff::StaffWords &w, const Json &row) {
  const OrderLabel label = staff::salaryStatusLabel(staff::salaryStatusOf(row));
  return staff::toneBadge(w(label), staff::staffTone(label.tone), true);
}

// Money cells are right-aligned; each column picks its own weight and colour.
QWidget *moneyCell(const Json &amount, int weight, ColorRole ink) {
  KitLabel *label = staff::textLine(staff::moneyText(amount), TextSize::bodyMedium, weight, ink);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

// The row path, row id and delete texts are set here, and creating uses the word "create".
ListScreen::Fields salaryListFields() {
  ListScreen::Fields f;
  f.itemKey = QStringLiteral("salary");
  f.listKey = QStringLiteral("salary");
  f.listName = QStringLiteral("Salaries");
  f.itemName = QStringLiteral("Salary");
  f.rowPath = &salaryRowPath;
  f.rowId = [](const Json &row) { return QString::number(staff::salaryId(row)); };
  f.deleteTitle = StaffText::areYouSure;
  f.deleteMessage = SalaryText::deleteConfirm;
  f.exportText = StaffText::exportCsv;
  f.addText = SalaryText::recordSalary;
  f.addWord = QStringLiteral("create");
  return f;
}

} // namespace

// The who lambda looks up the employee's name by id. It is copied into both the cell and the
// value, so the avatar, the name and the CSV text agree. Only the employee, month and total
// columns are sortable.
QList<AdminColumn> salaryColumns(const staff::StaffWords &w, const QMap<qint64, QString> &names) {
  QList<AdminColumn> columns;
  auto who = [names](const Json &row) {
    return staff::nameForId(names, staff::salaryEmployeeId(row));
  };

  AdminColumn employee;
  employee.key = QStringLiteral("employee");
  employee.label = w(SalaryText::employee);
  employee.cell = [who](const Json &row) -> QWidget * {
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(staff::initialsAvatar(who(row), 30), 0, Qt::AlignVCenter);
    line->addWidget(staff::textLine(who(row), TextSize::bodyMedium, 600, ColorRole::onSurface, box),
                    1);
    return box;
  };
  employee.value = [who](const Json &row) { return Json(who(row).toStdString()); };
  employee.sortable = true;
  employee.flex = 2;
  columns << employee;

  AdminColumn month;
  month.key = QStringLiteral("month");
  month.label = w(SalaryText::month);
  month.cell = [](const Json &row) -> QWidget * {
    return staff::textLine(staff::monthText(staff::salaryMonth(row)), TextSize::bodyMedium, 400,
                           ColorRole::onSurface);
  };
  // The value keeps the raw month string, while the cell shows it formatted through monthText.
  month.value = [](const Json &row) { return Json(staff::salaryMonth(row).toStdString()); };
  month.sortable = true;
  columns << month;

  AdminColumn overtime;
  overtime.key = QStringLiteral("overtime");
  overtime.label = w(SalaryText::overtime);
  overtime.cell = [](const Json &row) -> QWidget * {
    return staff::mutedCellText(staff::salaryOvertimeText(row));
  };
  overtime.value = [](const Json &row) {
    return Json(staff::salaryOvertimeText(row).toStdString());
  };
  columns << overtime;

  AdminColumn total;
  total.key = QStringLiteral("totalAmount");
  total.label = w(SalaryText::total);
  total.cell = [](const Json &row) -> QWidget * {
    return moneyCell(staff::salaryTotal(row), 600, ColorRole::onSurface);
  };
  // Amount values go through looseDouble, so the numeric columns carry numbers rather than text.
  total.value = [](const Json &row) { return Json(looseDouble(staff::salaryTotal(row))); };
  total.sortable = true;
  total.numeric = true;
  columns << total;

  AdminColumn paid;
  paid.key = QStringLiteral("paidAmount");
  paid.label = w(SalaryText::paid);
  paid.cell = [](const Json &row) -> QWidget * {
    return moneyCell(staff::salaryPaid(row), 400, ColorRole::primary);
  };
  paid.value = [](const Json &row) { return Json(looseDouble(staff::salaryPaid(row))); };
  paid.numeric = true;
  columns << paid;

  AdminColumn remaining;
  remaining.key = QStringLiteral("remainingAmount");
  remaining.label = w(SalaryText::remaining);
  // A remaining amount above zero is shown in the error colour. Zero or less is shown in secondary
  // text.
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
  status.label = w(SalaryText::status);
  status.cell = [w](const Json &row) -> QWidget * { return statusBadgeOf(w, row); };
  status.value = [w](const Json &row) {
    return Json(statusText(w, staff::salaryStatusOf(row)).toStdString());
  };
  columns << status;
  return columns;
}

// Convenience overload that takes the words from the app state.
QString salariesCsv(AppState &state, const Json &rows, const Json &employees, const QString &month,
                    const QString &status) {
  return salariesCsv(staff::StaffWords::of(state), rows, employees, month, status);
}

// A filter set to "all" gives an empty heading. Otherwise the heading uses the filter's label:
// status "paid" gives its label, and a month gives its formatted text.
QString salariesCsv(const staff::StaffWords &w, const Json &rows, const Json &employees,
                    const QString &month, const QString &status) {
  return staff::staffCsv(w, salaryColumns(w, staff::idNameMap(employees)), rows,
                         w(SalaryText::payroll),
                         status == u"all" ? QString() : statusText(w, status),
                         month == u"all" ? QString() : staff::monthText(month));
}

SalariesScreen::SalariesScreen(AppState &state, QWidget *parent)
    : StaffListScreen(state, salaryListFields(), QStringLiteral("salaries"), kPayrollPath, parent) {
  setObjectName(QStringLiteral("salaries-screen"));
  _start(_staffBody(_makeTable()));
}

SalariesScreen::~SalariesScreen() = default;

// Deleting needs the permission and a record of which nothing is paid.
bool SalariesScreen::_deletable(const Json &row) const {
  return _mayDelete() && staff::salaryNothingPaid(row);
}

// Export is offered only while at least one record passes the filters.
bool SalariesScreen::_mayExport() const { return !filtered().empty(); }

// The filters are copied with the rows, so the export's headings describe exactly the rows it
// contains.
QCoro::Task<> SalariesScreen::_export() {
  // Made on a worker from the words, the filtered rows and the employees taken now.
  std::function<QString()> text = [words = staff::StaffWords::of(_state), rows = filtered(),
                                   employees = _employees, month = _month, status = _status] {
    return salariesCsv(words, rows, employees, month, status);
  };
  co_await _exportCsv(QStringLiteral("payroll"), std::move(text), ExportTextOn::worker);
}

// Applies both filters to all loaded records; a value of "all" is passed as it is.
Json SalariesScreen::filtered() const { return staff::filterSalaries(rows(), _month, _status); }

// _update runs again with the new filter; the same applies to the status filter below.
void SalariesScreen::setMonthFilter(const QString &month) {
  _month = month;
  _update();
}

void SalariesScreen::setStatusFilter(const QString &status) {
  _status = status;
  _update();
}

PageHeader::Fields SalariesScreen::_headerTexts() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(SalaryText::payroll);
  fields.subtitle = _state.bilingual(SalaryText::subtitle);
  fields.icon = KitIcon::receipt;
  return fields;
}

// The cards wait only while loading with no rows yet; a reload over existing rows keeps the old
// figures. The outstanding card turns to the warning tone when the remaining amount is above zero.
QWidget *SalariesScreen::_buildFigures(const Json &shown) {
  const bool waiting = loading() && rows().empty();
  const staff::SalaryTotals totals = staff::salaryTotals(shown);
  auto money = [](double value) { return staff::moneyText(Json(value)); };
  QList<StatCard *> cards{
      staff::figureCard(_state, SalaryText::totalPayroll, money(totals.total), KitIcon::wallet,
                        StatusTone::primary, "salary-figure-total", waiting),
      staff::figureCard(_state, SalaryText::paid, money(totals.paid), KitIcon::checkCircle,
                        StatusTone::success, "salary-figure-paid", waiting),
      staff::figureCard(_state, SalaryText::outstanding, money(totals.remaining),
                        KitIcon::hourglass,
                        totals.remaining > 0 ? StatusTone::warning : StatusTone::neutral,
                        "salary-figure-outstanding", waiting),
  };
  return new StaffStatGrid(std::move(cards), 3, 134, 250);
}

// Gives the two filters as Json, e.g. {"month":"all","status":"paid"}.
Json SalariesScreen::_tableInputs() const {
  return Json{{"month", _month.toStdString()}, {"status", _status.toStdString()}};
}

// The figures and the table use the same filtered rows, so the totals match what is listed.
void SalariesScreen::_setTableFields() {
  const Json shown = filtered();
  _setFigures(_buildFigures(shown));
  QPointer<SalariesScreen> self(this);
  AdminDataTableFields fields = _tableBasics(shown);
  fields.columns = salaryColumns(staff::StaffWords::of(_state), staff::idNameMap(_employees));
  fields.searchable = false;

  DataTableFilter month;
  month.key = QStringLiteral("month");
  month.label = _state.bilingual(SalaryText::month);
  month.value = _month;
  month.options << DataTableFilterOption{_state.bilingual(SalaryText::allMonths),
                                         QStringLiteral("all")};
  // Month options come from all the records, not the filtered ones, so choosing a status does not
  // remove any months. "all" is always the first option.
  for (const QString &m : staff::salaryMonthOptions(rows()))
    month.options << DataTableFilterOption{staff::monthText(m), m};
  // The filter callbacks hold a QPointer and do nothing once the screen is gone.
  month.onChanged = [self](const QString &value) {
    if (self) self->setMonthFilter(value);
  };
  DataTableFilter status;
  status.key = QStringLiteral("status");
  status.label = _state.bilingual(SalaryText::status);
  status.value = _status;
  status.options << DataTableFilterOption{_state.bilingual(SalaryText::allStatuses),
                                          QStringLiteral("all")};
  // The status options are a fixed list of three codes, labelled in the current words.
  for (const char *code : {"pending", "partial", "paid"})
    status.options << DataTableFilterOption{
        statusText(staff::StaffWords::of(_state), QString::fromLatin1(code)),
        QString::fromLatin1(code)};
  status.onChanged = [self](const QString &value) {
    if (self) self->setStatusFilter(value);
  };
  fields.filters = {month, status};
  _showTable(std::move(fields), SalaryText::noRecords, SalaryText::noRecordsMessage);
}

// Edit needs the edit permission. Delete also needs a record with nothing paid, and its button
// carries any write block found for DELETE under the "salaries.delete" key.
QList<QWidget *> SalariesScreen::_rowActions(const Json &row) {
  QPointer<SalariesScreen> self(this);
  const QString id = QString::number(staff::salaryId(row));
  QList<QWidget *> actions;
  if (_mayEdit())
    actions << rowEditButton(_state, QStringLiteral("salary-edit-") + id, std::nullopt,
                             [self, row] {
                               if (self)
                                 fireAndForget(self->_openForm(row), QStringLiteral("Salary form"));
                             });
  if (_deletable(row)) {
    const auto block = staff::staffWriteBlock(_state, QStringLiteral("DELETE"), salaryRowPath(row),
                                              QStringLiteral("salaries.delete"));
    actions << rowDeleteButton(_state, QStringLiteral("salary-delete-") + id, block, [self, row] {
      if (self) fireAndForget(self->_confirmDelete(row), QStringLiteral("Salary delete"));
    });
  }
  return actions;
}

// The card shows an avatar, the name, the month, the overtime and the status badge, then three
// tiles for total, paid and due. Due shows in the error colour when it is above zero.
QWidget *SalariesScreen::_card(const Json &row, const QList<QWidget *> &actions) {
  const QString who = staff::nameForId(staff::idNameMap(_employees), staff::salaryEmployeeId(row));
  const auto [card, column, top] = staff::staffRowCardParts();
  top->addWidget(staff::initialsAvatar(who, 36, 12), 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xxs);
  texts->addWidget(staff::textLine(who, TextSize::bodyLarge, 800, ColorRole::onSurface, card));
  texts->addWidget(staff::textLine(staff::monthText(staff::salaryMonth(row)), 12, 400,
                                   ColorRole::secondaryText, card));
  texts->addWidget(staff::textLine(_state.bilingual(SalaryText::overtime) + QStringLiteral(": ") +
                                       staff::salaryOvertimeText(row),
                                   12, 400, ColorRole::secondaryText, card));
  top->addLayout(texts, 1);
  top->addWidget(statusBadgeOf(staff::StaffWords::of(_state), row), 0, Qt::AlignTop);
  column->addLayout(top);

  auto *tiles = new QHBoxLayout;
  tiles->setSpacing(8);
  // Captures the layouts by reference; it is only called below, while they exist.
  auto tile = [&](const BilingualText &label, const Json &amount, ColorRole ink) {
    auto *box = new QWidget(card);
    auto *inner = new QVBoxLayout(box);
    inner->setContentsMargins(Spacing::sm, Spacing::sm, Spacing::sm, Spacing::sm);
    inner->addWidget(
        staff::textLine(_state.bilingual(label), 11, 400, ColorRole::secondaryText, box));
    inner->addWidget(staff::textLine(staff::moneyText(amount), 13, 700, ink, box));
    tiles->addWidget(box, 1);
  };
  tile(SalaryText::total, staff::salaryTotal(row), ColorRole::onSurface);
  tile(SalaryText::paid, staff::salaryPaid(row), ColorRole::primary);
  const Json due = staff::salaryRemaining(row);
  tile(SalaryText::due, due, looseDouble(due) > 0 ? ColorRole::error : ColorRole::onSurface);
  column->addLayout(tiles);
  addCardActions(column, card, actions);
  return card;
}

// reply is taken by value, so its three lists can be moved out.
void SalariesScreen::_take(Json reply) {
  _employees = std::move(reply["employees"]);
  _methods = std::move(reply["methods"]);
  _setRows(std::move(reply["records"]));
}

// Reads the records, employees and payment methods together, each with its own key and path, and
// takes the rows of each with staff::rowsOf.
QCoro::Task<ListRead> SalariesScreen::_read() {
  return staffReadAll(_state,
                      {{"records", QStringLiteral("salaries"), kPayrollPath, &staff::rowsOf},
                       {"employees", QStringLiteral("employees"),
                        QStringLiteral("/api/tenant/employees"), &staff::rowsOf},
                       {"methods", QStringLiteral("payment-methods"),
                        QStringLiteral("/api/tenant/payment-methods"), &staff::rowsOf}},
                      true);
}

// An existing record opens at its own path, and a new one at the payroll path. The form offers
// deletion only when the record being edited is deletable.
QCoro::Task<bool> SalariesScreen::_openRecordForm(std::optional<Json> editing) {
  QPointer<SalariesScreen> self(this);
  RecordForm form = _recordForm(editing, editing ? salaryRowPath(*editing) : kPayrollPath,
                                editing && _deletable(*editing));
  std::function<void()> onLateSuccess = _reloadLater();
  const bool saved = co_await SalaryFormSheet::open(
      this, std::move(editing), _employees, form.locked, std::move(form.onDelete), form.deleteBlock,
      _methods, _state, std::move(onLateSuccess));
  if (saved && self) co_await self->_load();
  co_return saved;
}

// The label for the deletion is built from the employee's name and the formatted month. The
// guarded screen and a reload callback are handed to deleteRowNow.
QCoro::Task<bool> SalariesScreen::_delete(Json row) {
  QPointer<SalariesScreen> self(this);
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
  const QString who = staff::nameForId(staff::idNameMap(_employees), staff::salaryEmployeeId(row));
  std::function<QCoro::Task<>()> reload = [self] { return self->_load(); };
  const bool deleted =
      co_await deleteRowNow(state, self, salaryRowPath(row),
                            who + QStringLiteral(" · ") + staff::monthText(staff::salaryMonth(row)),
                            messenger, std::move(reload));
  co_return deleted;
}

} // namespace kordal

#include "moc_salaries_screen.cpp"
