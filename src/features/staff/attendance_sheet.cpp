/*
 * Builds and runs the correction sheet of one attendance record. AttendanceEditSheet::open creates
 * an AttendanceEditBody from the record and wraps it in a FormSheet whose guard is a PUT to the
 * record's path. Its submit callback runs submitAttendanceCorrection. The body keeps every edit in
 * its AttendanceEditDraft, and after each change _refresh redraws the time buttons, clear buttons,
 * status select and error box from that draft. On submit, the check-in and check-out order is
 * tested against the date before the PUT is sent. A failed test or a failed send puts an error on
 * the body and returns false, while success shows a snack through the messenger taken when the
 * sheet opened.
 */
#include "features/staff/attendance_sheet.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "features/staff/attendance_screen_parts.h"
#include "features/staff/attendance_texts.h"
#include "features/staff/staff_common.h"
#include "features/staff/staff_fields.h"
#include "ui/ui_error_text.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_pickers.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

namespace kordal {

namespace {

// The time button's text: HH:mm of the time and, when the sent text has one, its day
// ("06:30 · Mar 2"), so a check-out on the morning after shows as such.
std::optional<QString> shownClock(const staff::AttendanceTimeDraft &draft, const QString &sent) {
  // With no time in the draft, the button gets no value and falls back to what it was built with
  // for an empty value.
  if (!draft.value) return std::nullopt;
  // Keeps the first five characters, the HH:mm part; for example, a value of "06:30:00" gives
  // "06:30".
  const QString clock = draft.value->left(5);
  const std::optional<QDate> day = staff::attendanceSentDay(sent);
  // The sent text has no day of its own, so the clock is shown alone.
  if (!day) return clock;
  // A fixed English (US) locale keeps the month abbreviation the same whatever the system language
  // is; being static, it is built once.
  static const QLocale english(QLocale::English, QLocale::UnitedStates);
  return clock + QStringLiteral(" · ") + english.toString(*day, QStringLiteral("MMM d"));
}

// Runs one submit: it reads the draft, tests the time order, sends the PUT and reports. It returns
// true only when the send finished without throwing.
QCoro::Task<bool> submitAttendanceCorrection(AppState &state,
                                             QPointer<detail::AttendanceEditBody> body,
                                             Messenger messenger, qint64 id, QString date,
                                             QString name, OperationKey key) {
  // The body may already be destroyed when the sheet submits; the QPointer is then null and
  // nothing is sent.
  if (!body) co_return false;
  const detail::AttendanceEditDraft draft = body->draft();
  // A refused order stops before any request. The error stays on the body until a later pick or
  // clear resets it.
  if (!staff::attendanceOrderAccepted(draft.checkIn, draft.checkOut, date)) {
    body->setError(state.bilingual(AttendanceText::outBeforeIn));
    co_return false;
  }
  const Json payload =
      staff::attendanceCorrectionBody(draft.checkIn, draft.checkOut, draft.status, date);
  // The error text is taken inside the handler and acted on after it; failure stays a null QString
  // unless the handler ran.
  QString failure;
  try {
    co_await state.sendMutation(staff::attendanceRecordPath(id), payload, QStringLiteral("PUT"),
                                key);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!failure.isNull()) {
    // The body is checked again because the awaited send may have outlived it.
    if (body) body->setError(failure);
    co_return false;
  }
  // The snack goes through the messenger captured at open, so it still shows if the body is gone.
  showSnackOn(messenger, state.bilingual(AttendanceText::updated) + QStringLiteral(" · ") + name);
  co_return true;
}

} // namespace

namespace detail {

// Fills the draft from the record first, then builds the widgets. _refresh comes last because it
// needs every button and the select to exist.
AttendanceEditBody::AttendanceEditBody(AppState &state, const Json &record, QString date,
                                       QWidget *parent)
    : QWidget(parent), _state(state), _date(std::move(date)) {
  setObjectName(QStringLiteral("attendance-edit-body"));
  _draft.checkIn = staff::attendanceTimeDraft(staff::attendanceCheckIn(record));
  _draft.checkOut = staff::attendanceTimeDraft(staff::attendanceCheckOut(record));
  _draft.status = staff::attendanceStatusOf(record);

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::md);
  _errorBox = new QWidget(this);
  auto *errorSlot = new QVBoxLayout(_errorBox);
  errorSlot->setContentsMargins(0, 0, 0, 0);
  column->addWidget(_errorBox);

  // Each button callback holds a QPointer, so a click that arrives after the body is destroyed
  // does nothing.
  QPointer<AttendanceEditBody> self(this);
  // Builds one time row, either check-in or check-out. It captures by reference and runs only
  // inside this constructor, and it stores its button and clear button in the matching members.
  auto timeField = [&](bool checkIn) -> QWidget * {
    const QString key =
        checkIn ? QStringLiteral("attendance-check-in") : QStringLiteral("attendance-check-out");
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Spacing::xs);
    auto *button = new PickerButton(
        kitIcon(KitIcon::clock, ColorRole::onSurface), std::nullopt,
        state.bilingual(AttendanceText::notRecorded),
        [self, checkIn] {
          if (self) fireAndForget(self->pickTime(checkIn), QStringLiteral("Attendance time"));
        },
        key, box);
    line->addWidget(button, 1);
    QToolButton *clear = rowActionButton(kitIcon(KitIcon::remove, ColorRole::onSurface),
                                         key + QStringLiteral("-clear"),
                                         state.bilingual(AttendanceText::clear), [self, checkIn] {
                                           if (self) self->clearTime(checkIn);
                                         });
    line->addWidget(clear);
    (checkIn ? _inButton : _outButton) = button;
    (checkIn ? _inClear : _outClear) = clear;
    return new StaffField(
        state.bilingual(checkIn ? AttendanceText::checkIn : AttendanceText::checkOut), box);
  };
  column->addWidget(new StaffFieldGrid(this, {timeField(true), timeField(false)}));

  QList<FormSelectOption> options;
  for (const QString &code : staff::attendanceStatusChoices())
    options << FormSelectOption{staff::attendanceStatusLabel(state, code), code};
  // The select starts at the draft's status; a choice goes through setStatus, which stores it and
  // redraws.
  _status = new StaffSelect(QStringLiteral("attendance-status"), _draft.status, std::nullopt,
                            options, [self](const QString &value) {
                              if (self) self->setStatus(value);
                            });
  column->addWidget(new StaffField(state.bilingual(AttendanceText::status), _status));

  auto *note = new QLabel(state.bilingual(AttendanceText::recomputed), this);
  note->setObjectName(QStringLiteral("attendance-edit-note"));
  note->setWordWrap(true);
  setKitFont(note, TextSize::bodySmall);
  setInk(note, ColorRole::secondaryText);
  column->addWidget(note);
  _refresh();
}

void AttendanceEditBody::setError(const std::optional<QString> &error) {
  _draft.error = error;
  _refresh();
}

void AttendanceEditBody::setStatus(const QString &status) {
  _draft.status = status;
  _refresh();
}

// The picker opens at a start time derived from the current value of the chosen field. Awaiting
// the dialog can outlive the body, hence the self check.
QCoro::Task<> AttendanceEditBody::pickTime(bool checkIn) {
  QPointer<AttendanceEditBody> self(this);
  const QTime start =
      staff::attendancePickStart((checkIn ? _draft.checkIn : _draft.checkOut).value);
  const std::optional<QTime> picked = co_await showTimePicker(this, start);
  // A null picked value means the dialog gave no time; the draft is then left unchanged.
  if (!self || !picked) co_return;
  staff::pickAttendanceTime(checkIn ? _draft.checkIn : _draft.checkOut, *picked);
  // A new time drops any earlier error, such as the order refusal.
  _draft.error.reset();
  _refresh();
}

void AttendanceEditBody::clearTime(bool checkIn) {
  staff::clearAttendanceTime(checkIn ? _draft.checkIn : _draft.checkOut);
  _draft.error.reset();
  _refresh();
}

void AttendanceEditBody::_refresh() {
  // The sent text is passed along so shownClock can add a day. The check-out's sent text also
  // depends on the check-in.
  _inButton->setValue(shownClock(_draft.checkIn, staff::attendanceSentTime(_draft.checkIn, _date)));
  _outButton->setValue(shownClock(
      _draft.checkOut, staff::attendanceSentCheckOut(_draft.checkIn, _draft.checkOut, _date)));
  // A clear button shows only while its time is set.
  _inClear->setVisible(_draft.checkIn.value.has_value());
  _outClear->setVisible(_draft.checkOut.value.has_value());
  _status->setValue(_draft.status);
  QLayout *slot = _errorBox->layout();
  // Every refresh deletes the previous error widget before possibly adding a new one, so at most
  // one error is ever shown.
  while (QLayoutItem *item = slot->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  if (_draft.error) {
    slot->addWidget(new StaffFormError(*_draft.error, _errorBox));
  }
  _errorBox->setVisible(_draft.error.has_value());
}

} // namespace detail

// Gathers the id, the display name and the messenger before showing anything, then awaits the
// sheet's result.
QCoro::Task<bool> AttendanceEditSheet::open(QWidget *context, QString date,
                                            std::optional<QString> lockedMessage, Json record,
                                            AppState &state) {
  // The messenger is taken from the context up front, so the submit can report after the body is
  // gone.
  const Messenger messenger = messengerOf(context);
  const qint64 id = staff::attendanceId(record);
  const QString name = attendancePersonName(state, record);
  auto *body = new detail::AttendanceEditBody(state, record, date);
  FormSheet::Params params;
  params.appState = &state;
  params.title = state.bilingual(AttendanceText::editTitle);
  params.subtitle = name + QStringLiteral(" · ") + staff::staffDayLabel(date);
  params.submitLabel = state.bilingual(AttendanceText::update);
  params.body = body;
  params.guardMethod = QStringLiteral("PUT");
  params.guardPath = staff::attendanceRecordPath(id);
  params.lockedMessage = std::move(lockedMessage);
  // The submit lambda holds a raw pointer to the state, so the state must outlive the sheet.
  AppState *s = &state;
  // The body is held by QPointer, because the sheet may destroy it before a late submit runs.
  QPointer<detail::AttendanceEditBody> held(body);
  params.onSubmit = [s, held, messenger, id, date, name](OperationKey key) {
    return submitAttendanceCorrection(*s, held, messenger, id, date, name, key);
  };
  auto *sheet = new FormSheet(std::move(params));
  // The result is whatever showFormSheet returns for this sheet, passed through unchanged.
  const bool saved = co_await showFormSheet(context, sheet);
  co_return saved;
}

} // namespace kordal

#include "moc_attendance_sheet.cpp"
