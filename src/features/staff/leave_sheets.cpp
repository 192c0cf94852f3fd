/*
 * Builds the three leave form sheets. Each open() creates its body widget, fills FormSheet::Params
 * (title, guard method and path, locked message) and passes them to staff::saveStaffSheet with an
 * onSubmit lambda. That lambda reaches the body only through a QPointer. So each submit coroutine
 * first returns false if the body is gone. It then checks the fields and writes any error into the
 * body, or sends the write through AppState and reports the outcome as a snack on the messenger
 * taken from the context. LeaveApplyBody keeps its own type, dates and error, and rebuilds its
 * error box and day total through _refresh after every change.
 */
#include "features/staff/leave_sheets.h"

#include "app_state/app_state.h"
#include "features/staff/leave_texts.h"
#include "features/staff/model/leave_model.h"
#include "features/staff/model/staff_model.h"
#include "features/staff/staff_common.h"
#include "features/staff/staff_fields.h"
#include "features/staff/staff_texts.h"
#include "ui/ui_error_text.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_messages.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kordal {

namespace {

// Collection path for leave types. With a row id appended, it addresses one type for an edit.
const QString kLeaveTypesPath = QStringLiteral("/api/tenant/leave-types");
// The apply endpoint. It is both the POST target in submitLeaveApply and the sheet's guardPath, so
// the two always match.
const QString kLeaveApplyPath = QStringLiteral("/api/tenant/leaves/apply");

// Builds the review endpoint from the row's leave id; a row with id 42 gives
// "/api/tenant/leave-applications/42/review". The same string is used as guardPath and as the send
// path.
QString leaveReviewPath(const Json &row) {
  return QStringLiteral("/api/tenant/leave-applications/") + QString::number(staff::leaveId(row)) +
         QStringLiteral("/review");
}

// Gives "/api/tenant/leave-types/7" when editing a row whose type id is 7, and the bare collection
// path for a new type. Whether the write is an update is passed separately as editing.has_value().
QString leaveTypePathOf(const std::optional<Json> &editing) {
  return editing ? kLeaveTypesPath + u'/' + QString::number(staff::leaveTypeRowId(*editing))
                 : kLeaveTypesPath;
}

// A text box of lines to maxLines lines high.
QPlainTextEdit *leaveTextBox(const QString &key, const QString &hint, int lines, int maxLines) {
  // The object name comes from key, so each caller's box carries its own name.
  auto *box = new QPlainTextEdit;
  box->setObjectName(key);
  box->setPlaceholderText(hint);
  const int line = box->fontMetrics().lineSpacing();
  box->setMinimumHeight(lines * line + 2 * Spacing::md);
  box->setMaximumHeight(maxLines * line + 2 * Spacing::md);
  return box;
}

// All arguments are taken by value, so they live in the coroutine frame after the caller's stack
// is gone. The body is a QPointer that turns null if the widget is destroyed.
QCoro::Task<bool> submitLeaveReview(AppState &state, QPointer<detail::LeaveNoteBody> body,
                                    Messenger messenger, QString action, Json row,
                                    QString applicant, OperationKey key) {
  // If the sheet's body was already destroyed, nothing is sent.
  if (!body) co_return false;
  // The note is read into the payload before the await, and the body is not touched after it.
  const Json payload = staff::leaveReviewBody(action, body->note());
  // failure stays null unless the catch runs; the check below uses isNull, not isEmpty.
  QString failure;
  try {
    co_await state.sendMutation(leaveReviewPath(row), payload, QStringLiteral("POST"), key);
  } catch (...) {
    // Every exception is turned into text, so the snack is shown outside the handler.
    failure = errorText(std::current_exception());
  }
  if (!failure.isNull()) {
    // A failed review is reported as a snack rather than inside the form, and the sheet gets
    // false.
    showSnackOn(messenger, errorSnackText(state, failure));
    co_return false;
  }
  // Any action other than "approve" is reported as a rejection.
  const bool approve = action == u"approve";
  // The result reads like "Leave approved · <applicant>".
  showSnackOn(messenger,
              state.bilingual(approve ? LeaveText::leaveApproved : LeaveText::leaveRejected) +
                  QStringLiteral(" · ") + applicant);
  co_return true;
}

QCoro::Task<bool> submitLeaveType(AppState &state, QPointer<detail::LeaveTypeBody> body,
                                  Messenger messenger, std::optional<Json> editing,
                                  OperationKey key) {
  if (!body) co_return false;
  // Leading and trailing spaces are dropped, so a name of only spaces counts as empty. The trimmed
  // name is also what gets sent and shown.
  const QString name = body->name().trimmed();
  if (name.isEmpty()) {
    body->setError(state.bilingual(LeaveText::typeNameRequired));
    co_return false;
  }
  // The validator on the days field allows only digits, but it also allows an empty text. So
  // staff::leaveTypeDaysReadable decides here whether the text is acceptable.
  if (!staff::leaveTypeDaysReadable(body->daysText())) {
    body->setError(state.bilingual(LeaveText::daysInvalid));
    co_return false;
  }
  // The days go out as the raw field text; leaveTypeBody receives it unparsed.
  const Json payload =
      staff::leaveTypeBody(name, body->daysText(), body->isPaid(), body->isActive());
  // sendRecordWrite handles the failure path itself. On false this returns false without a snack
  // of its own.
  if (!co_await staff::sendRecordWrite(state, messenger, leaveTypePathOf(editing), payload,
                                       editing.has_value(), key))
    co_return false;
  // Reads like "Leave type updated · Casual leave", with the trimmed name.
  showSnackOn(messenger, state.bilingual(editing ? LeaveText::typeUpdated : LeaveText::typeAdded) +
                             QStringLiteral(" · ") + name);
  co_return true;
}

QCoro::Task<bool> submitLeaveApply(AppState &state, QPointer<detail::LeaveApplyBody> body,
                                   Messenger messenger, OperationKey key) {
  if (!body) co_return false;
  // typeId is empty only when the type list was empty at construction, since the first type is
  // preselected otherwise.
  if (body->typeId().isEmpty()) {
    body->setError(state.bilingual(LeaveText::selectALeaveType));
    co_return false;
  }
  // setEnd can still move the end before the start, so a span of zero or fewer days is rejected
  // here before sending.
  if (staff::leaveSpanDays(body->startDate(), body->endDate()) <= 0) {
    body->setError(state.bilingual(LeaveText::endBeforeStart));
    co_return false;
  }
  const Json payload =
      staff::leaveApplyBody(body->typeId(), body->startDate(), body->endDate(), body->reason());
  QString failure;
  try {
    co_await state.sendMutation(kLeaveApplyPath, payload, QStringLiteral("POST"), key);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!failure.isNull()) {
    // The body is checked again because the sheet may have been closed during the await. Unlike a
    // review, an apply error is shown inside the form.
    if (body) body->setError(failure);
    co_return false;
  }
  // Only success shows a snack; the form itself carries errors.
  showSnackOn(messenger, state.bilingual(LeaveText::applicationSubmitted));
  co_return true;
}

} // namespace

namespace detail {

// The note box grows from 4 to 8 lines. Its label is built as "Note (optional)" from two separate
// texts.
LeaveNoteBody::LeaveNoteBody(AppState &state, QWidget *parent) : QWidget(parent) {
  _note = leaveTextBox(QStringLiteral("leave-review-note"),
                       state.bilingual(LeaveText::visibleToStaff), 4, 8);
  const QString label = state.bilingual(LeaveText::note) + QStringLiteral(" (") +
                        state.bilingual(LeaveText::optional) + u')';
  auto *column = new QVBoxLayout(this);
  // Zero margins let the field sit flush inside the sheet's own padding.
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(new StaffField(label, _note));
}

QString LeaveNoteBody::note() const { return _note->toPlainText(); }

LeaveTypeBody::LeaveTypeBody(AppState &state, const std::optional<Json> &editing, QWidget *parent)
    : QWidget(parent) {
  // Only an edit copies paid and active from the row. A new type keeps both at their default of
  // true.
  if (editing) {
    _isPaid = staff::leaveTypePaid(*editing);
    _isActive = staff::leaveTypeActive(*editing);
  }
  _name = new QLineEdit(editing ? staff::leaveTypeName(*editing) : QString());
  _name->setObjectName(QStringLiteral("leave-type-name"));
  _name->setPlaceholderText(state.bilingual(LeaveText::typeNameHint));
  // A new type starts at "0", which the field's help text explains as no yearly limit.
  _days = new QLineEdit(editing ? QString::number(staff::leaveTypeDays(*editing))
                                : QStringLiteral("0"));
  _days->setObjectName(QStringLiteral("leave-type-days"));
  // The input-method hint asks for a digit keyboard. The validator below rejects any non-digit
  // keystroke but still allows an empty field.
  _days->setInputMethodHints(Qt::ImhDigitsOnly);
  _days->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), _days));

  // The name row is kept so setError can show the message under the name.
  _nameRow = new StaffField(state.bilingual(StaffText::name), _name, true);
  auto *column = staff::formBodyColumn(this);
  column->addWidget(_nameRow);
  column->addSpacing(14);
  column->addWidget(new StaffField(state.bilingual(LeaveText::daysPerYear), _days, false,
                                   std::nullopt, state.bilingual(LeaveText::zeroNoLimit)));
  column->addSpacing(14);
  // The switches write straight into _isPaid and _isActive. isPaid and isActive read these values
  // at submit time.
  column->addWidget(new StaffSwitchRow(
      QStringLiteral("leave-type-paid"), state.bilingual(LeaveText::paidLeave),
      state.bilingual(LeaveText::paidLeaveHelp), _isPaid, [this](bool on) { _isPaid = on; }));
  column->addSpacing(12);
  column->addWidget(new StaffSwitchRow(QStringLiteral("leave-type-active"),
                                       state.bilingual(StaffText::active), std::nullopt, _isActive,
                                       [this](bool on) { _isActive = on; }));

  // textEdited fires only on user edits, not on setText, so the error clears at the first key the
  // user types.
  connect(_name, &QLineEdit::textEdited, this, [this] {
    if (_error) setError(std::nullopt);
  });
}

QString LeaveTypeBody::name() const { return _name->text(); }

QString LeaveTypeBody::daysText() const { return _days->text(); }

// The stored error and the one shown under the name row are always set together.
void LeaveTypeBody::setError(const std::optional<QString> &error) {
  _error = error;
  _nameRow->setError(error);
}

LeaveApplyBody::LeaveApplyBody(AppState &state, const Json &types, const Json &balances,
                               QWidget *parent)
    : QWidget(parent), _state(state) {
  // The first type is preselected. With an empty list, _typeId stays empty, the select opens with
  // no choice, and submit asks for a type.
  const Json &typeRows = jsonListRef(types);
  if (!typeRows.empty()) _typeId = QString::number(jsonInt(jsonAt(typeRows[0], "id")));
  // Start and end begin on the same day, so the initial total is a single span.
  _start = staff::isoDayOf();
  _end = _start;

  QList<FormSelectOption> options;
  for (const Json &type : typeRows) {
    const qint64 id = jsonInt(jsonAt(type, "id"));
    // Each option label may gain the remaining balance, as in "Casual leave (5 left)". The balance
    // is added only when staff::remainingForType finds one for that id.
    QString label = staff::employeeNameOf(type);
    if (const auto left = staff::remainingForType(balances, id))
      label +=
          QStringLiteral(" (") + numberText(*left) + u' ' + state.bilingual(LeaveText::left) + u')';
    options << FormSelectOption{label, QString::number(id)};
  }
  // Passing nullopt when no type is preselected makes the select show its placeholder.
  auto *type = new StaffSelect(QStringLiteral("my-leave-type"),
                               _typeId.isEmpty() ? std::nullopt : std::optional<QString>(_typeId),
                               state.bilingual(LeaveText::selectLeaveType), options,
                               [this](const QString &value) { setType(value); });

  auto *start = new StaffDateField(QStringLiteral("my-leave-start"), _start,
                                   state.bilingual(StaffText::pickADate),
                                   [this](const QString &date) { setStart(date); });
  // The end field is kept as a member so setStart and setEnd can push a changed date back into it.
  _endField = new StaffDateField(QStringLiteral("my-leave-end"), _end,
                                 state.bilingual(StaffText::pickADate),
                                 [this](const QString &date) { setEnd(date); });
  _reason =
      leaveTextBox(QStringLiteral("my-leave-reason"), state.bilingual(LeaveText::reasonHint), 3, 4);

  auto *column = staff::formBodyColumn(this);
  // The error slot sits above the type field and the summary slot follows the dates. _refresh
  // fills both slots in place.
  _errorSlot = staff::formBodySlot(column);
  column->addWidget(new StaffField(state.bilingual(LeaveText::leaveType), type, true));
  column->addSpacing(14);
  column->addWidget(new StaffFieldGrid(
      this, {new StaffField(state.bilingual(LeaveText::startDate), start, true),
             new StaffField(state.bilingual(LeaveText::endDate), _endField, true)}));
  _summarySlot = staff::formBodySlot(column);
  column->addSpacing(14);
  column->addWidget(new StaffField(state.bilingual(LeaveText::reason), _reason));
  // The first _refresh draws the initial total; no error exists yet.
  _refresh();
}

QString LeaveApplyBody::reason() const { return _reason->toPlainText(); }

QString LeaveApplyBody::totalDaysText() const {
  // Recomputed from the current start and end on every call, so the summary always matches the
  // dates.
  return QString::number(staff::leaveSpanDays(_start, _end));
}

void LeaveApplyBody::setType(const QString &id) {
  _typeId = id;
  _error.reset();
  _refresh();
}

void LeaveApplyBody::setStart(const QString &date) {
  _start = date;
  // staff::endAfterStart returns the end to keep. The field is updated only when that end differs
  // from the current one.
  const QString end = staff::endAfterStart(_start, _end);
  if (end != _end) {
    _end = end;
    _endField->setDate(end);
  }
  _error.reset();
  _refresh();
}

void LeaveApplyBody::setEnd(const QString &date) {
  _end = date;
  // The chosen date is echoed back into the end field.
  _endField->setDate(date);
  _error.reset();
  _refresh();
}

void LeaveApplyBody::setError(const std::optional<QString> &error) {
  _error = error;
  _refresh();
}

// The error box and summary are deleted and rebuilt on each change, not updated. Deleting a null
// _errorBox does nothing.
void LeaveApplyBody::_refresh() {
  delete _errorBox;
  _errorBox = nullptr;
  if (_error) {
    // The error box is parented to this body and placed in the slot above the type field.
    _errorBox = new StaffFormError(*_error, this);
    _errorSlot->addWidget(_errorBox);
  }
  delete _summary;
  // The summary is rebuilt every time, so its day count follows each date change.
  _summary = new StaffSummaryRow(_state.bilingual(LeaveText::totalDays), totalDaysText(),
                                 KitIcon::dateRange, false, this);
  _summary->setObjectName(QStringLiteral("my-leave-total-days"));
  _summarySlot->addWidget(_summary);
}

} // namespace detail

QCoro::Task<bool> LeaveReviewSheet::open(QWidget *context, QString action, Json row,
                                         QMap<qint64, QString> names,
                                         std::optional<QString> lockedMessage, AppState &state,
                                         std::function<void()> onLateSuccess) {
  const Messenger messenger = messengerOf(context);
  const bool approve = action == u"approve";
  // staff::who resolves the applicant's display name from the row and the names map.
  const QString applicant = staff::who(row, names);
  const QString title = state.bilingual(approve ? LeaveText::approve : LeaveText::reject);
  auto *body = new detail::LeaveNoteBody(state);
  FormSheet::Params params;
  params.appState = &state;
  params.title = title;
  // Reads like "<applicant> · <start> → <end> (3 days)". pluralOf picks the day or days unit from
  // the leave's day count.
  params.subtitle =
      applicant + QStringLiteral(" · ") + staff::dayText(staff::leaveStartDate(row)) +
      QStringLiteral(" → ") + staff::dayText(staff::leaveEndDate(row)) + QStringLiteral(" (") +
      numberText(staff::leaveDays(row)) + u' ' +
      state.bilingual(pluralOf(staff::leaveDays(row), LeaveText::dayUnit, LeaveText::daysUnit)) +
      u')';
  // The submit button repeats the title, so it says Approve or Reject.
  params.submitLabel = title;
  params.body = body;
  params.guardMethod = QStringLiteral("POST");
  // The guard path is the same review path the submit sends to.
  params.guardPath = leaveReviewPath(row);
  params.lockedMessage = std::move(lockedMessage);
  AppState *s = &state;
  // The lambda copies the state address and a QPointer, so a destroyed body shows up as null at
  // submit time.
  QPointer<detail::LeaveNoteBody> held(body);
  params.onSubmit = [s, held, messenger, action, row, applicant](OperationKey key) {
    return submitLeaveReview(*s, held, messenger, action, row, applicant, key);
  };
  co_return co_await staff::saveStaffSheet(context, std::move(params), state, body->noteField(), {},
                                           QString(), std::nullopt, std::move(onLateSuccess));
}

QCoro::Task<bool> LeaveTypeFormSheet::open(QWidget *context, std::optional<Json> editing,
                                           std::optional<QString> lockedMessage,
                                           FormDeleteButton::OnDelete onDelete,
                                           std::optional<QString> deleteBlock, AppState &state,
                                           std::function<void()> onLateSuccess) {
  const Messenger messenger = messengerOf(context);
  // For an edit, the body is filled from the row being edited; otherwise it starts blank.
  auto *body = new detail::LeaveTypeBody(state, editing);
  FormSheet::Params params = staff::recordSheetParams(
      state, state.bilingual(editing ? LeaveText::editLeaveType : LeaveText::addLeaveType),
      state.bilingual(LeaveText::typeSubtitle), body, editing.has_value(), leaveTypePathOf(editing),
      std::move(lockedMessage));
  AppState *s = &state;
  QPointer<detail::LeaveTypeBody> held(body);
  params.onSubmit = [s, held, messenger, editing](OperationKey key) {
    return submitLeaveType(*s, held, messenger, editing, key);
  };
  // This is the only sheet that passes a delete handler and the "leave-type-form-delete" name. The
  // review and apply sheets pass empty ones.
  co_return co_await staff::saveStaffSheet(
      context, std::move(params), state, body->nameField(), std::move(onDelete),
      QStringLiteral("leave-type-form-delete"), std::move(deleteBlock), std::move(onLateSuccess));
}

QCoro::Task<bool> LeaveApplySheet::open(QWidget *context, Json balances,
                                        std::optional<QString> lockedMessage, AppState &state,
                                        Json types, std::function<void()> onLateSuccess) {
  const Messenger messenger = messengerOf(context);
  // The body builds its type options and balances from these JSON lists once. Later changes to the
  // lists do not reach an open sheet.
  auto *body = new detail::LeaveApplyBody(state, types, balances);
  FormSheet::Params params;
  params.appState = &state;
  params.title = state.bilingual(LeaveText::applyForLeave);
  params.subtitle = state.bilingual(LeaveText::applySubtitle);
  params.submitLabel = state.bilingual(LeaveText::submitApplication);
  params.body = body;
  params.guardMethod = QStringLiteral("POST");
  params.guardPath = kLeaveApplyPath;
  params.lockedMessage = std::move(lockedMessage);
  AppState *s = &state;
  QPointer<detail::LeaveApplyBody> held(body);
  params.onSubmit = [s, held, messenger](OperationKey key) {
    return submitLeaveApply(*s, held, messenger, key);
  };
  // No field is passed as the sheet's field argument, unlike the review and type sheets.
  co_return co_await staff::saveStaffSheet(context, std::move(params), state, nullptr, {},
                                           QString(), std::nullopt, std::move(onLateSuccess));
}

} // namespace kordal

#include "moc_leave_sheets.cpp"
