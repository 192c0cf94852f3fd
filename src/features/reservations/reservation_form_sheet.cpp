/*
 * Builds the reservation form body and the sheet around it, then checks and sends what the form
 * holds. ReservationFormBody keeps the day, time, branch, table, status and the four field errors
 * in its draft. The name, phone, e-mail, party size and requests live in their own widgets. Every
 * draft change goes through _changed, which pushes the whole draft back into the error rows,
 * picker buttons and selects. ReservationFormSheet builds the body, fills the sheet's parameters
 * (title, submit label, guarded method and path, lock, delete) and gives submitReservationForm as
 * the submit action. A successful submit writes the trimmed guest name into a shared string that
 * is also handed to saveRecordSheet.
 */
#include "features/reservations/reservation_form_sheet.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "features/branches/branches_icons.h"
#include "features/branches/model/branches_model.h"
#include "features/reservations/reservations_icons.h"
#include "features/reservations/reservations_texts.h"
#include "ui/ui_error_text.h"
#include "ui/ui_form_save.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_messages.h"
#include "ui/ui_pickers.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <memory>

namespace kordal {

namespace {

// The collection path: a new booking is posted here, and an edit puts to it with the id appended.
const QString kReservationsFormPath = QStringLiteral("/api/tenant/reservations");

// With an id the path gains a slash and the decimal id, so id 42 gives
// "/api/tenant/reservations/42". Without one it is the bare collection path, used both for the
// POST and for its guard.
QString reservationFormPath(const std::optional<qint64> &id) {
  return id ? kReservationsFormPath + u'/' + QString::number(*id) : kReservationsFormPath;
}

// Turns a status into the app's language from its en and bn pair; the body uses it for the status
// select's options.
QString reservationStatusLabelFor(const AppState &state, const QString &status) {
  const ReservationText text = reservationStatusText(status);
  return state.bilingual(text.en, text.bn);
}

// Checks the guest, sends the booking and reports; the message area was taken at the opening.
QCoro::Task<bool> submitReservationForm(AppState &state, QPointer<detail::ReservationFormBody> body,
                                        std::optional<qint64> id, Messenger messenger,
                                        std::shared_ptr<QString> savedName, OperationKey key) {
  // The body may already be destroyed by the time the submit runs; nothing is checked or sent
  // then.
  if (!body) co_return false;
  // The values are read once, so the checks, the payload and the success message all see the same
  // snapshot.
  const ReservationFormValues values = body->values();
  const QString required = state.bilingual(ReservationsText::fieldRequired);
  // The name and phone are checked after trimming, so a field holding only spaces counts as
  // missing. The date and time are checked as stored, because only the pickers write them.
  const std::optional<QString> nameError =
      values.customerName.trimmed().isEmpty() ? std::optional<QString>(required) : std::nullopt;
  const std::optional<QString> phoneError =
      values.customerPhone.trimmed().isEmpty() ? std::optional<QString>(required) : std::nullopt;
  // Every missing field is named at once, each beside its field.
  const std::optional<QString> dateError =
      values.date.isEmpty() ? std::optional<QString>(state.bilingual(ReservationsText::pickADate))
                            : std::nullopt;
  const std::optional<QString> timeError =
      values.time.isEmpty() ? std::optional<QString>(state.bilingual(ReservationsText::pickATime))
                            : std::nullopt;
  // All four errors are set, nones included, so a field fixed since the last try loses its old
  // message.
  body->setErrors(nameError, phoneError);
  body->setPickErrors(dateError, timeError);
  // A name or phone error stops here with only the inline messages. A missing date or time with
  // both texts filled also raises a snack.
  if (nameError || phoneError) co_return false;
  if (dateError || timeError) {
    showSnackOn(messenger, state.bilingual(ReservationsText::pickDateAndTime));
    co_return false;
  }
  // reservationPayload normalises the snapshot: trimmed texts, party size 1 when unreadable or
  // below 1, and branch and table ids as integers or null.
  const Json payload = reservationPayload(values);
  // Whether this is an update follows from the id. A failed send returns false before any success
  // snack and before the saved name is written.
  if (!co_await sendRecordSave(state, reservationFormPath(id), payload, id.has_value(), key,
                               messenger))
    co_return false;
  // The message is the created or updated text, " · " and the trimmed guest name.
  showSnackOn(messenger, state.bilingual(id ? ReservationsText::reservationUpdated
                                            : ReservationsText::reservationCreated) +
                             QStringLiteral(" · ") + values.customerName.trimmed());
  *savedName = values.customerName.trimmed();
  // savedName is written only on this path, so on every failure it keeps whatever it held, which
  // is empty from the sheet.
  co_return true;
}

} // namespace

namespace detail {

// Branches and tables are kept as lists through jsonList. The draft is filled from the edited row,
// or, for a new booking, only the default branch is set.
ReservationFormBody::ReservationFormBody(AppState &state, Json branches, Json tables,
                                         const std::optional<Json> &editing, QWidget *parent)
    : QWidget(parent), _state(state), _branches(jsonList(std::move(branches))),
      _tables(jsonList(std::move(tables))) {
  // A new booking reads an empty object, so every reader gives its empty default: blank name, no
  // phone, party size 0. That is why the party field below picks its start by edit.
  const Json row = editing ? jsonMap(*editing) : Json::object();
  const bool edit = editing.has_value();
  if (edit) {
    // An edit keeps the stored date and time as text. Missing ones stay empty, and the picker
    // buttons then show their hints.
    _draft.date = reservationDate(row).value_or(QString());
    _draft.time = reservationTime(row).value_or(QString());
    const auto branch = reservationBranchId(row);
    _draft.place.branchId = branch ? QString::number(*branch) : QString();
    const auto table = reservationTableId(row);
    // A row without a table maps to "none", the value of the not-assigned option that
    // _setTableSelect always puts first.
    _draft.place.tableId = table ? QString::number(*table) : QStringLiteral("none");
    // reservationStatus gives "pending" for a missing status, which matches the draft's default
    // for a new booking.
    _draft.status = reservationStatus(row);
  } else {
    // The main branch, else the first one, else "" when there are no branches.
    _draft.place.branchId = reservationDefaultBranchId(_branches);
  }

  _name = formTextField(QStringLiteral("reservation-name"), reservationCustomerName(row),
                        state.bilingual(ReservationsText::guestFullName));
  _phone = formTextField(QStringLiteral("reservation-phone"),
                         reservationCustomerPhone(row).value_or(QString()),
                         QStringLiteral("01XXXXXXXXX"));
  _phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  _email = formTextField(QStringLiteral("reservation-email"),
                         reservationCustomerEmail(row).value_or(QString()),
                         QStringLiteral("guest@example.com"));
  _email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
  _email->addAction(reservationsIcon(ReservationsIcon::mail, ColorRole::secondaryText),
                    QLineEdit::LeadingPosition);
  // A new booking starts at 2 guests. An edit shows the stored size, which reads 0 when the row
  // has none.
  _party = formDigitsField(QStringLiteral("reservation-party-size"),
                           edit ? QString::number(reservationPartySize(row)) : QStringLiteral("2"),
                           QStringLiteral("2"));
  _requests = new QPlainTextEdit(reservationSpecialRequests(row).value_or(QString()));
  _requests->setObjectName(QStringLiteral("reservation-requests"));
  _requests->setPlaceholderText(state.bilingual(ReservationsText::requestsHint));
  // The requests box is sized from the font's line spacing: between three and four lines, each
  // plus Spacing::md.
  const int line = QFontMetrics(_requests->font()).lineSpacing();
  _requests->setMinimumHeight(line * 3 + Spacing::md);
  _requests->setMaximumHeight(line * 4 + Spacing::md);

  // The picker callbacks hold a QPointer, so a press that arrives after the body is destroyed does
  // nothing. The picking coroutine is fired and not awaited.
  QPointer<ReservationFormBody> self(this);
  _date = new PickerButton(
      kitIcon(KitIcon::dateRange, ColorRole::secondaryText), std::nullopt,
      state.bilingual(ReservationsText::pickADate),
      [self] {
        if (self) fireAndForget(self->_pickDate(), QStringLiteral("Reservation date"));
      },
      QStringLiteral("reservation-date"));
  _time = new PickerButton(
      branchesIcon(BranchesIcon::clock, ColorRole::secondaryText), std::nullopt,
      state.bilingual(ReservationsText::pickATime),
      [self] {
        if (self) fireAndForget(self->_pickTime(), QStringLiteral("Reservation time"));
      },
      QStringLiteral("reservation-time"));

  const Json &branchRows = jsonListRef(_branches);
  // The branch select exists only with two or more branches. With fewer, _branchSelect stays null
  // and the draft keeps the default or edited branch id.
  if (branchRows.size() >= 2) {
    QList<FormSelectOption> options;
    for (const Json &branch : branchRows)
      options.push_back({branchName(branch), QString::number(branchId(branch))});
    _branchSelect = new FormSelect(
        _draft.place.branchId, state.bilingual(ReservationsText::selectABranch), options,
        [this](const QString &value) { _onBranchChanged(value); },
        QStringLiteral("reservation-branch"));
  }
  // _tableBox is a fixed holder; _setTableSelect places the table select inside it and swaps it
  // when the branch changes the options.
  _tableBox = new QWidget;
  auto *tableColumn = new QVBoxLayout(_tableBox);
  tableColumn->setContentsMargins(0, 0, 0, 0);
  QList<FormSelectOption> statuses;
  // The options follow reservationStatuses' order: pending, confirmed, cancelled.
  for (const QString &status : reservationStatuses())
    statuses.push_back({reservationStatusLabelFor(state, status), status});
  _statusSelect = new FormSelect(
      _draft.status, std::nullopt, statuses,
      [this](const QString &value) {
        // The status goes straight into the draft; no other field depends on it.
        _draft.status = value;
        _changed();
      },
      QStringLiteral("reservation-status"));

  // The rows that can show an error are kept as members so _changed can set their messages; the
  // other rows are only created into the grid.
  _nameRow = new FieldRow(state.bilingual(ReservationsText::customerName), _name, true);
  _dateRow = new FieldRow(state.bilingual(ReservationsText::date), _date, true);
  _timeRow = new FieldRow(state.bilingual(ReservationsText::time), _time, true);
  _phoneRow = new FieldRow(state.bilingual(ReservationsText::customerPhone), _phone, true);
  QList<QWidget *> grid{
      _nameRow,
      _phoneRow,
      new FieldRow(state.bilingual(ReservationsText::email), _email),
      new FieldRow(state.bilingual(ReservationsText::partySize), _party, true),
      _dateRow,
      _timeRow,
  };
  // The branch row is added only when a branch select was made.
  if (_branchSelect) grid << new FieldRow(state.bilingual(ReservationsText::branch), _branchSelect);
  grid << new FieldRow(state.bilingual(ReservationsText::table), _tableBox, false, std::nullopt,
                       state.bilingual(ReservationsText::tableHelp));
  grid << new FieldRow(state.bilingual(ReservationsText::status), _statusSelect);

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::md);
  column->addWidget(new FieldGrid(grid));
  column->addWidget(new FieldRow(state.bilingual(ReservationsText::specialRequests), _requests));

  // Typing in the name or phone clears only that field's error and keeps the other. textEdited
  // fires for user edits, not for setText, and the check skips a redraw when there is no error.
  connect(_name, &QLineEdit::textEdited, this, [this] {
    if (_draft.nameError) setErrors(std::nullopt, _draft.phoneError);
  });
  connect(_phone, &QLineEdit::textEdited, this, [this] {
    if (_draft.phoneError) setErrors(_draft.nameError, std::nullopt);
  });
  // The first _changed fills the buttons, selects and table select from the draft. It has to come
  // after every widget it touches exists.
  _changed();
}

// The text fields are read raw and untrimmed; trimming and the party size fallback happen in the
// submit checks and reservationPayload.
ReservationFormValues ReservationFormBody::values() const {
  ReservationFormValues v;
  v.customerName = _name->text();
  v.customerPhone = _phone->text();
  v.customerEmail = _email->text();
  v.partySize = _party->text();
  v.date = _draft.date;
  v.time = _draft.time;
  v.branchId = _draft.place.branchId;
  v.tableId = _draft.place.tableId;
  v.status = _draft.status;
  v.specialRequests = _requests->toPlainText();
  return v;
}

void ReservationFormBody::setErrors(const std::optional<QString> &name,
                                    const std::optional<QString> &phone) {
  // Both errors are replaced, nones included, and then the rows are redrawn.
  _draft.nameError = name;
  _draft.phoneError = phone;
  _changed();
}

void ReservationFormBody::setPickErrors(const std::optional<QString> &date,
                                        const std::optional<QString> &time) {
  _draft.dateError = date;
  _draft.timeError = time;
  _changed();
}

void ReservationFormBody::_onBranchChanged(const QString &value) {
  // withBranchChosen keeps the table only when it is loaded and belongs to the new branch.
  // _changed then rebuilds the table options for that branch.
  _draft.place = withBranchChosen(_draft.place, value, _tables);
  _changed();
}

void ReservationFormBody::_onTableChanged(const QString &value) {
  // Choosing a loaded table that has a branch moves the draft's branch to it, so _changed also
  // updates the branch select.
  _draft.place = withTableChosen(_draft.place, value, _tables);
  _changed();
}

QCoro::Task<> ReservationFormBody::_pickTime() {
  QPointer<ReservationFormBody> self(this);
  // The picker starts at the draft time, or at 12:00 when the draft time is empty or oddly shaped.
  const std::optional<QTime> picked =
      co_await showTimePicker(this, reservationPickerTime(_draft.time));
  // The QPointer check drops the result when the body went away during the dialog. A dismissed
  // picker gives none and leaves the draft as it was.
  if (!self || !picked) co_return;
  _draft.time = pickedTimeText(*picked);
  _draft.timeError.reset();
  _changed();
}

QCoro::Task<> ReservationFormBody::_pickDate() {
  QPointer<ReservationFormBody> self(this);
  // The range and the fallback start day are both taken from Clock::now, the app's clock.
  const QDate today = Clock::now().date();
  const auto [first, last] = reservationDayRange(today);
  const std::optional<QDate> picked =
      co_await showDayPicker(this, first, reservationPickerDay(_draft.date, today), last);
  if (!self || !picked) co_return;
  // The date is stored as "yyyy-MM-dd"; the button shows it through reservationDayText.
  _draft.date = pickedDayText(*picked);
  _draft.dateError.reset();
  _changed();
}

void ReservationFormBody::_setTableSelect() {
  // The options depend on the draft branch; an empty branch id lists every table.
  const QList<ReservationOption> options = reservationTableOptions(_tables, _draft.place.branchId);
  // The select is rebuilt only when the option list differs from the one shown; otherwise only its
  // value is set. _tableShownOnce forces the first build even when the list is empty and so equals
  // the empty default.
  if (_tableSelect && _tableShownOnce && options == _tableOptionsShown) {
    _tableSelect->setValue(_draft.place.tableId);
    return;
  }
  _tableOptionsShown = options;
  _tableShownOnce = true;
  QList<FormSelectOption> shown{
      {_state.bilingual(ReservationsText::notAssigned), QStringLiteral("none")}};
  for (const ReservationOption &option : options) shown.push_back({option.label, option.value});
  if (_tableSelect) {
    // The old select may be the one whose choice runs this: it goes once the event is over.
    _tableSelect->hide();
    _tableSelect->setObjectName(QString());
    _tableSelect->control()->setObjectName(QString());
    _tableSelect->deleteLater();
  }
  // The new select starts at the draft's table id, which withBranchChosen has already kept or
  // dropped for this branch.
  _tableSelect = new FormSelect(
      _draft.place.tableId, std::nullopt, shown,
      [this](const QString &value) { _onTableChanged(value); }, QStringLiteral("reservation-table"),
      _tableBox);
  _tableBox->layout()->addWidget(_tableSelect);
}

// The whole draft is pushed on every change rather than only the part that moved. That way a table
// choice that moves the branch also updates the branch select, and the table list follows the
// settled branch.
void ReservationFormBody::_changed() {
  _nameRow->setError(_draft.nameError);
  _phoneRow->setError(_draft.phoneError);
  _dateRow->setError(_draft.dateError);
  _timeRow->setError(_draft.timeError);
  // An empty date shows the button's hint; a stored one shows as "MMM d, yyyy", or as stored when
  // it does not read as a date.
  _date->setValue(_draft.date.isEmpty() ? std::nullopt
                                        : std::optional<QString>(reservationDayText(_draft.date)));
  _time->setValue(_draft.time.isEmpty() ? std::nullopt : std::optional<QString>(_draft.time));
  if (_branchSelect) _branchSelect->setValue(_draft.place.branchId);
  _setTableSelect();
  _statusSelect->setValue(_draft.status);
}

} // namespace detail

QCoro::Task<std::optional<QString>>
ReservationFormSheet(QWidget *context, AppState &state, Json branches, Json tables,
                     std::optional<Json> editing, std::optional<QString> lockedMessage,
                     FormDeleteButton::OnDelete onDelete,
                     std::function<void(const QString &name)> onLateSuccess) {
  std::optional<qint64> id;
  // An edit takes its id from the row, so the path, the guard and the update flag all point at
  // that record; a new booking has no id.
  if (editing) id = reservationId(*editing);
  const Messenger messenger = messengerOf(context);
  auto *body =
      new detail::ReservationFormBody(state, std::move(branches), std::move(tables), editing);
  FormSheet::Params params;
  params.appState = &state;
  params.title = state.bilingual(editing ? ReservationsText::editReservation
                                         : ReservationsText::newReservation);
  params.subtitle = state.bilingual(ReservationsText::formSubtitle);
  // The submit label reads "Update" for an edit and "Save" for a new booking.
  params.submitLabel = state.bilingual(editing ? ReservationsText::update : UiText::save);
  params.body = body;
  // The guard method and path match the write the submit will make: a PUT to the row or a POST to
  // the collection.
  params.guardMethod = editing ? QStringLiteral("PUT") : QStringLiteral("POST");
  params.guardPath = reservationFormPath(id);
  params.lockedMessage = std::move(lockedMessage);
  addFormDelete(params, state, std::move(onDelete), QStringLiteral("reservation-form-delete"),
                true);
  // The submit closure holds a raw AppState pointer and a QPointer to the body, so a body
  // destroyed before submit makes submitReservationForm return false.
  AppState *s = &state;
  QPointer<detail::ReservationFormBody> held(body);
  // savedName is shared by the submit closure and saveRecordSheet. It stays empty until a
  // successful send writes the trimmed guest name.
  auto savedName = std::make_shared<QString>();
  params.onSubmit = [s, held, id, messenger, savedName](OperationKey key) {
    return submitReservationForm(*s, held, id, messenger, savedName, key);
  };
  co_return co_await saveRecordSheet(context, std::move(params), body->nameField(), savedName,
                                     std::move(onLateSuccess));
}

} // namespace kordal

#include "moc_reservation_form_sheet.cpp"
