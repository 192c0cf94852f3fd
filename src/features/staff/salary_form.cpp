/*
 * Builds and runs the salary form sheet. SalaryFormSheet::open creates a SalaryBody, wraps it in
 * staff sheet params and routes submission to submitSalary, which validates the body's values and
 * writes them with POST or PUT. SalaryBody keeps the chosen employee, month, method and payment
 * day as strings, and reads the amount fields on demand through values(). Each change of employee
 * or month clears the error and redraws through _refresh. For a new record it also starts
 * runPrefill, whose coroutine reports back through prefillFinished. _refresh rebuilds the error
 * box, prefill panel, summary and badge from scratch, so they always follow the current fields.
 */
#include "features/staff/salary_form.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "features/staff/model/staff_model.h"
#include "features/staff/salary_texts.h"
#include "features/staff/staff_common.h"
#include "features/staff/staff_fields.h"
#include "features/staff/staff_texts.h"
#include "ui/ui_error_text.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_messages.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kordal {

namespace {

// Base route for salary records. An existing record is addressed by appending its id.
const QString kSalariesPath = QStringLiteral("/api/tenant/salaries");

// For an edited record this yields the base path, '/' and its salaryId, so id 42 gives
// /api/tenant/salaries/42. For a new record it yields the bare collection path. The same string
// serves as the write target and as the sheet's guard path.
QString salaryPathOf(const std::optional<Json> &editing) {
  return editing ? kSalariesPath + u'/' + QString::number(staff::salaryId(*editing))
                 : kSalariesPath;
}

// Builds one money input whose object name is the key. The validator lets through only ASCII
// digits, the characters of the escaped range, dots and commas, so "15,000.50" can be typed
// freely. Whether the text reads as a number is checked only at submit, by salaryAmountsReadable.
// The validator is parented to the field and goes with it.
QLineEdit *amountField(const QString &key, const QString &text) {
  auto *field = new QLineEdit(text);
  field->setObjectName(key);
  field->setPlaceholderText(QStringLiteral("0.00"));
  field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  field->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9\u09E6-\u09EF.,]*")), field));
  return field;
}

// Builds a small, word-wrapped label in the palette's placeholder colour, 11 pixels unless told
// otherwise. It has no parent until a layout takes it.
QLabel *mutedLine(const QString &text, int pixels = 11) {
  auto *label = new QLabel(text);
  label->setWordWrap(true);
  QFont font = label->font();
  font.setPixelSize(pixels);
  label->setFont(font);
  label->setForegroundRole(QPalette::PlaceholderText);
  return label;
}

// Finds the display name of an employee row by looking up the row's id in the id-to-name map.
QString employeeLabel(const QMap<qint64, QString> &names, const Json &row) {
  return staff::nameForId(names, jsonInt(jsonAt(row, "id")));
}

// Fetches the prefill answer through the app's cached read and hands it to the body. An exception
// or a null read leaves the answer empty, which the body shows as "no prefill" rather than an
// error. The QPointer check after the await drops the result if the body was destroyed while the
// request was in flight.
QCoro::Task<> runSalaryPrefill(AppState &state, QPointer<detail::SalaryBody> body,
                               staff::SalaryPrefillRequest request, quint64 generation) {
  std::optional<Json> answer;
  try {
    const Json read = co_await state.cachedRead(request.cacheKey, request.path);
    if (!read.is_null()) answer = jsonMap(read);
  } catch (...) {
    answer.reset();
  }
  if (!body) co_return;
  body->prefillFinished(request, generation, answer);
}

// Checks run in a fixed order: employee, then month, then amounts. The first failure shows its
// message inside the body and returns false without sending anything. A month made only of spaces
// counts as missing, while the employee id is tested without trimming.
QCoro::Task<bool> submitSalary(AppState &state, QPointer<detail::SalaryBody> body,
                               Messenger messenger, std::optional<Json> editing,
                               QMap<qint64, QString> names, OperationKey key) {
  if (!body) co_return false;
  const staff::SalaryFormValues values = body->values();
  if (values.employeeId.isEmpty()) {
    body->setError(state.bilingual(SalaryText::selectAnEmployee));
    co_return false;
  }
  if (values.month.trimmed().isEmpty()) {
    body->setError(state.bilingual(SalaryText::monthRequired));
    co_return false;
  }
  if (!staff::salaryAmountsReadable(values)) {
    body->setError(state.bilingual(SalaryText::amountsInvalid));
    co_return false;
  }
  const Json payload = staff::salaryPayload(values, staff::isoDayOf());
  // PUT is used exactly when a record is being edited. A failed write has already shown its snack
  // inside sendRecordWrite, so only false is passed on here.
  if (!co_await staff::sendRecordWrite(state, messenger, salaryPathOf(editing), payload,
                                       editing.has_value(), key))
    co_return false;
  // The snack names the employee by the trimmed id read as a number, so " 7" finds id 7. The name
  // map was captured in open when the sheet was created.
  const QString who = staff::nameForId(names, values.employeeId.trimmed().toLongLong());
  showSnackOn(messenger,
              state.bilingual(editing ? SalaryText::salaryUpdated : SalaryText::salaryRecorded) +
                  QStringLiteral(" · ") + who + QStringLiteral(" · ") +
                  staff::monthText(values.month.trimmed()));
  co_return true;
}

} // namespace

namespace detail {

// Seeds the state from salaryFormValues. When editing, these are the record's values; otherwise
// they are defaults, with the month taken as the first seven characters of isoDayOf(), the YYYY-MM
// part of a YYYY-MM-DD day.
SalaryBody::SalaryBody(AppState &state, const std::optional<Json> &editing, const Json &employees,
                       const Json &paymentMethods, QWidget *parent)
    : QWidget(parent), _state(state), _editing(editing), _employees(jsonList(employees)) {
  const staff::SalaryFormValues initial =
      staff::salaryFormValues(editing, staff::isoDayOf().left(7));
  _employeeId = initial.employeeId;
  _month = initial.month;
  _methodId = initial.paymentMethodId;
  _paidAt = initial.paidAt;

  const QMap<qint64, QString> names = staff::idNameMap(_employees);
  QList<FormSelectOption> people;
  for (const Json &row : _employees)
    people << FormSelectOption{employeeLabel(names, row),
                               QString::number(jsonInt(jsonAt(row, "id")))};
  // Both pickers receive isNew() as their last argument. Their callbacks go through setEmployee
  // and setMonth, which keep _employeeId and _month as the values the rest of the form reads.
  auto *employee = _employeeSelect = new StaffSelect(
      QStringLiteral("salary-employee"),
      _employeeId.isEmpty() ? std::nullopt : std::optional<QString>(_employeeId),
      state.bilingual(SalaryText::selectEmployee), people,
      [this](const QString &id) { setEmployee(id); }, isNew());
  auto *month = _monthField = new StaffMonthField(
      QStringLiteral("salary-month"), _month, [this](const QString &m) { setMonth(m); }, isNew());

  _base = amountField(QStringLiteral("salary-base"), initial.base);
  _overtime = amountField(QStringLiteral("salary-overtime-amount"), initial.overtimeAmount);
  _bonuses = amountField(QStringLiteral("salary-bonuses"), initial.bonuses);
  _deductions = amountField(QStringLiteral("salary-deductions"), initial.deductions);
  _paid = amountField(QStringLiteral("salary-paid"), initial.paidAmount);
  const QString taka = QStringLiteral("৳");

  // The method list always starts with a "none" option. An empty stored method id selects that
  // option, and setPaymentMethod maps "none" back to an empty id.
  QList<FormSelectOption> methods{
      FormSelectOption{state.bilingual(SalaryText::notApplicable), QStringLiteral("none")}};
  for (const Json &row : jsonListRef(paymentMethods))
    methods << FormSelectOption{jsonText(jsonAt(row, "name")),
                                QString::number(jsonInt(jsonAt(row, "id")))};
  auto *method = new StaffSelect(QStringLiteral("salary-payment-method"),
                                 _methodId.isEmpty() ? QStringLiteral("none") : _methodId,
                                 state.bilingual(SalaryText::selectMethod), methods,
                                 [this](const QString &value) { setPaymentMethod(value); });

  // The paid column stacks the paid input over a status row. That row holds the remaining-amount
  // label and a slot for the status badge, and _refresh replaces the contents of both.
  auto *paidColumn = new QWidget;
  auto *paidLayout = new QVBoxLayout(paidColumn);
  paidLayout->setContentsMargins(0, 0, 0, 0);
  paidLayout->setSpacing(6);
  paidLayout->addWidget(_paid);
  auto *statusRow = new QHBoxLayout;
  statusRow->setSpacing(6);
  _remaining = mutedLine(QString());
  _remaining->setWordWrap(false);
  statusRow->addWidget(_remaining);
  _badgeSlot = new QVBoxLayout;
  _badgeSlot->setContentsMargins(0, 0, 0, 0);
  statusRow->addLayout(_badgeSlot);
  statusRow->addStretch(1);
  paidLayout->addLayout(statusRow);

  auto *paidAt = new StaffDateField(QStringLiteral("salary-paid-at"), _paidAt, staff::isoDayOf(),
                                    [this](const QString &day) { setPaidAt(day); });
  // Kept as a member so that _refresh can hide the payment date row unless the paid figure is
  // above zero.
  _paidAtRow = new StaffField(state.bilingual(SalaryText::paymentDate), paidAt);

  _notes = new QPlainTextEdit(initial.notes);
  _notes->setObjectName(QStringLiteral("salary-notes"));
  _notes->setPlaceholderText(state.bilingual(SalaryText::optionalNotes));
  // The notes box is held between two and three text lines tall, plus Spacing::md of padding at
  // the top and bottom.
  const int line = _notes->fontMetrics().lineSpacing();
  _notes->setMinimumHeight(2 * line + 2 * Spacing::md);
  _notes->setMaximumHeight(3 * line + 2 * Spacing::md);

  // The column is laid out in this order: error slot, employee and month, prefill slot, the four
  // amounts, summary slot, paid amount and method, payment date, notes. The slots are empty
  // layouts, so _refresh can drop widgets into fixed positions later.
  auto *column = staff::formBodyColumn(this);
  _errorSlot = staff::formBodySlot(column);
  column->addWidget(new StaffFieldGrid(
      this, {new StaffField(state.bilingual(SalaryText::employee), employee, true),
             new StaffField(state.bilingual(SalaryText::month), month, true)}));
  _prefillSlot = staff::formBodySlot(column);
  column->addWidget(
      new StaffFieldGrid(this, {new StaffField(state.bilingual(SalaryText::base), _base, false,
                                               std::nullopt, std::nullopt, taka),
                                new StaffField(state.bilingual(SalaryText::overtimeAmount),
                                               _overtime, false, std::nullopt, std::nullopt, taka),
                                new StaffField(state.bilingual(SalaryText::bonuses), _bonuses,
                                               false, std::nullopt, std::nullopt, taka),
                                new StaffField(state.bilingual(SalaryText::deductions), _deductions,
                                               false, std::nullopt, std::nullopt, taka)}));
  _summarySlot = staff::formBodySlot(column);
  column->addWidget(new StaffFieldGrid(
      this, {new StaffField(state.bilingual(SalaryText::paidAmount), paidColumn, false,
                            std::nullopt, std::nullopt, taka),
             new StaffField(state.bilingual(SalaryText::paymentMethod), method)}));
  column->addWidget(_paidAtRow);
  column->addWidget(new StaffField(state.bilingual(SalaryText::notes), _notes));
  // Only an edited record with a recorded payment day gets the last-paid line. It is built once
  // here and never refreshed.
  if (editing) {
    if (const auto paidOn = staff::salaryPaidAt(*editing)) {
      column->addSpacing(10);
      auto *last = mutedLine(state.bilingual(SalaryText::lastPaid) + QStringLiteral(": ") +
                             staff::dayText(*paidOn));
      last->setObjectName(QStringLiteral("salary-last-paid"));
      column->addWidget(last);
    }
  }

  // Any edit to the five amount fields recomputes the total, remaining amount and status. The
  // first _refresh draws the starting state, and runPrefill then runs only for a new record.
  for (QLineEdit *field : {_base, _deductions, _bonuses, _overtime, _paid})
    connect(field, &QLineEdit::textChanged, this, [this] { _refresh(); });
  _refresh();
  runPrefill();
}

// Takes a snapshot of the form, used for validation, the payload and the figures. Selections come
// from the members; amounts and notes come straight from the widgets, untrimmed.
staff::SalaryFormValues SalaryBody::values() const {
  staff::SalaryFormValues values;
  values.employeeId = _employeeId;
  values.month = _month;
  values.paymentMethodId = _methodId;
  values.paidAt = _paidAt;
  values.base = _base->text();
  values.deductions = _deductions->text();
  values.bonuses = _bonuses->text();
  values.overtimeAmount = _overtime->text();
  values.paidAmount = _paid->text();
  values.notes = _notes->toPlainText();
  return values;
}

// The picker is set only when it shows a different value, so its own callback does not feed back
// in. An empty Base is filled from the matching employee's salary. A match without a salary, or no
// match at all, leaves Base empty. A Base the user typed is kept here, but a later prefill answer
// may still overwrite it.
void SalaryBody::setEmployee(const QString &id) {
  _employeeId = id;
  if (_employeeSelect->shownValue() != std::optional<QString>(id)) _employeeSelect->setValue(id);
  if (_base->text().isEmpty()) {
    QString base;
    for (const Json &row : _employees) {
      if (QString::number(displayId(row)) != id) continue;
      const Json salary = staff::employeeSalary(row);
      if (!salary.is_null()) base = staff::amountText(looseDouble(salary));
      break;
    }
    _base->setText(base);
  }
  _error.reset();
  _refresh();
  runPrefill();
}

// Handles the month the same way setEmployee handles the employee: sync the field if needed, clear
// the error, redraw and restart the prefill.
void SalaryBody::setMonth(const QString &month) {
  _month = month;
  if (_monthField->value() != month) _monthField->setMonth(month);
  _error.reset();
  _refresh();
  runPrefill();
}

// The "none" option is stored as an empty id, so values() reports no payment method.
void SalaryBody::setPaymentMethod(const QString &value) {
  _methodId = value == u"none" ? QString() : value;
}

void SalaryBody::setPaidAt(const QString &day) { _paidAt = day; }

void SalaryBody::setError(const std::optional<QString> &error) {
  _error = error;
  _refresh();
}

// Each call bumps the generation, so only the newest request can end the loading state. When the
// employee and month give no request, any earlier prefill is dropped. For example, picking an
// employee and then a month starts generations 1 and 2; if answer 1 arrives first and still
// matches, it fills the fields, but loading continues until 2 arrives.
void SalaryBody::runPrefill() {
  if (!isNew()) return;
  const quint64 generation = ++_prefillGeneration;
  const auto request = staff::salaryPrefillRequest(_employeeId, _month);
  if (!request) {
    _prefill.reset();
    _prefilling = false;
    _refresh();
    return;
  }
  _prefilling = true;
  _refresh();
  fireAndForget(runSalaryPrefill(_state, QPointer<SalaryBody>(this), *request, generation),
                QStringLiteral("salary prefill"));
}

// A present answer overwrites Base and Deductions with whichever values salaryPrefillFill yields,
// including values the user typed. An empty answer only clears the prefill panel.
void SalaryBody::prefillFinished(const staff::SalaryPrefillRequest &request, quint64 generation,
                                 const std::optional<Json> &answer) {
  // An answer for another employee or month than the form now shows is dropped.
  if (!staff::salaryPrefillMatches(request, _employeeId, _month)) return;
  _prefill = answer;
  if (answer) {
    const staff::SalaryPrefillFill fill = staff::salaryPrefillFill(*answer);
    if (fill.base) _base->setText(*fill.base);
    if (fill.deductions) _deductions->setText(*fill.deductions);
  }
  // An older but still matching answer fills the fields yet leaves the loading line in place.
  if (generation == _prefillGeneration) _prefilling = false;
  _refresh();
}

// Deletes the previous error box, prefill box, summary and badge before building new ones, so
// nothing piles up in the slots across calls.
void SalaryBody::_refresh() {
  delete _errorBox;
  _errorBox = nullptr;
  if (_error) {
    auto *box = new QWidget(this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 14);
    layout->addWidget(new StaffFormError(*_error, box));
    _errorBox = box;
    _errorSlot->addWidget(_errorBox);
  }

  delete _prefillBox;
  _prefillBox = nullptr;
  // For new records only, the loading line shows while a request runs. It is followed either by
  // the hour-based panel or, for an answer that is not hour-based, by the note about missing
  // working hours.
  if (isNew() && (_prefilling || _prefill)) {
    _prefillBox = new QWidget(this);
    auto *layout = new QVBoxLayout(_prefillBox);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (_prefilling) {
      auto *loading = mutedLine(_state.bilingual(SalaryText::calculatingHours));
      loading->setObjectName(QStringLiteral("salary-prefill-loading"));
      layout->addWidget(loading);
      layout->addSpacing(12);
    }
    if (_prefill && staff::salaryPrefillHourBased(*_prefill)) {
      const staff::SalaryPanelLines lines =
          staff::salaryPanelLines(*_prefill, _state.locale() == u"bn");
      auto *panel = new QFrame;
      panel->setObjectName(QStringLiteral("salary-prefill-panel"));
      panel->setFrameShape(QFrame::StyledPanel);
      auto *panelLayout = new QVBoxLayout(panel);
      panelLayout->setContentsMargins(14, 14, 14, 14);
      auto *hours = new QLabel(lines.hours);
      hours->setObjectName(QStringLiteral("salary-prefill-hours"));
      QFont strong = hours->font();
      strong.setPixelSize(13);
      strong.setWeight(QFont::DemiBold);
      hours->setFont(strong);
      panelLayout->addWidget(hours);
      auto *worked = mutedLine(lines.worked);
      worked->setObjectName(QStringLiteral("salary-prefill-worked"));
      panelLayout->addWidget(worked);
      auto *deduction = mutedLine(lines.deduction);
      deduction->setObjectName(QStringLiteral("salary-prefill-deduction"));
      panelLayout->addWidget(deduction);
      layout->addWidget(panel);
      layout->addSpacing(14);
    } else if (_prefill) {
      auto *note = mutedLine(_state.bilingual(SalaryText::noWorkingHours));
      note->setObjectName(QStringLiteral("salary-prefill-note"));
      layout->addWidget(note);
      layout->addSpacing(14);
    }
    _prefillSlot->addWidget(_prefillBox);
  }

  // The figures are computed from the live values(), so they reflect unsaved typing.
  const staff::SalaryFigures figures = staff::salaryFigures(values());
  delete _summary;
  _summary = new QWidget(this);
  auto *summary = new QVBoxLayout(_summary);
  summary->setContentsMargins(0, 0, 0, 14);
  summary->setSpacing(0);
  // Overtime minutes come from the edited record when editing, otherwise from the prefill answer,
  // otherwise zero. A new form without a prefill therefore shows zero overtime.
  const qint64 minutes = _editing   ? staff::salaryOvertimeMinutes(*_editing)
                         : _prefill ? staff::salaryPrefillOvertimeMinutes(*_prefill)
                                    : 0;
  auto *overtime = new StaffSummaryRow(_state.bilingual(SalaryText::attendanceOvertime),
                                       staff::overtimeHoursText(minutes), KitIcon::hourglass, true);
  overtime->setObjectName(QStringLiteral("salary-attendance-overtime"));
  summary->addWidget(overtime);
  summary->addSpacing(12);
  auto *total = new StaffSummaryRow(_state.bilingual(SalaryText::total),
                                    staff::moneyText(Json(figures.total)));
  total->setObjectName(QStringLiteral("salary-total"));
  summary->addWidget(total);
  _summarySlot->addWidget(_summary);

  // The trailing dot separates the remaining amount from the status badge that follows it in the
  // same row.
  _remaining->setText(_state.bilingual(SalaryText::remaining) + QStringLiteral(": ") +
                      staff::moneyText(Json(figures.remaining)) + QStringLiteral(" ·"));
  delete _badge;
  const OrderLabel label = staff::salaryStatusLabel(figures.status);
  _badge = staff::toneBadge(_state.bilingual(label.en, label.bn), staff::staffTone(label.tone));
  _badge->setObjectName(QStringLiteral("salary-derived-status"));
  _badgeSlot->addWidget(_badge);
  // For example, paid 0 hides the payment date row and paid 500 shows it.
  _paidAtRow->setVisible(figures.paid > 0);
}

} // namespace detail

// Resolves true only if the record was saved. The submit closure holds the body through a QPointer
// and the state through a raw pointer, so a submit after the body is gone returns false at once.
// The title and submit label switch between the record and edit forms.
QCoro::Task<bool> SalaryFormSheet::open(QWidget *context, std::optional<Json> editing,
                                        Json employees, std::optional<QString> lockedMessage,
                                        FormDeleteButton::OnDelete onDelete,
                                        std::optional<QString> deleteBlock, Json paymentMethods,
                                        AppState &state, std::function<void()> onLateSuccess) {
  const Messenger messenger = messengerOf(context);
  auto *body = new detail::SalaryBody(state, editing, employees, paymentMethods);
  FormSheet::Params params = staff::recordSheetParams(
      state, state.bilingual(editing ? SalaryText::editSalary : SalaryText::recordSalary),
      state.bilingual(SalaryText::formula), body, editing.has_value(), salaryPathOf(editing),
      std::move(lockedMessage));
  AppState *s = &state;
  QPointer<detail::SalaryBody> held(body);
  const QMap<qint64, QString> names = staff::idNameMap(employees);
  params.onSubmit = [s, held, messenger, editing, names](OperationKey key) {
    return submitSalary(*s, held, messenger, editing, names, key);
  };
  co_return co_await staff::saveStaffSheet(
      context, std::move(params), state, nullptr, std::move(onDelete),
      QStringLiteral("salary-form-delete"), std::move(deleteBlock), std::move(onLateSuccess));
}

} // namespace kordal

#include "moc_salary_form.cpp"
