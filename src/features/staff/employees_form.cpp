/*
 * Builds the staff member sheets: the add-or-edit form of a member and the password reset sheet.
 * StaffFormSheet::open creates a StaffFormBody whose draft starts from the edited member, or from
 * none when adding. Its select, chip, date and switch callbacks write straight into that draft,
 * while the text fields are read only when values() merges them in at submit. submitStaffForm
 * validates those values, shows the field errors and sends the payload to the users path or to the
 * member's own path under it. openReset and submitStaffReset do the same for one new password,
 * posted to the member's reset-password path. Both sheets are shown through staff::saveStaffSheet.
 */
#include "features/staff/employees_form.h"

#include "app_state/app_state.h"
#include "features/staff/staff_common.h"
#include "features/staff/staff_fields.h"
#include "features/staff/staff_texts.h"
#include "ui/ui_button_text.h"
#include "ui/ui_error_text.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_form_save.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_messages.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

namespace kordal {

namespace {

// The collection path; new members are sent here, and each member's own path hangs below it.
const QString kStaffUsersPath = QStringLiteral("/api/tenant/users");

// With an id this gives the member path, for example 12 gives "/api/tenant/users/12"; without one
// it gives the collection path, used when adding.
QString staffUserPath(const std::optional<qint64> &id) {
  return id ? kStaffUsersPath + u'/' + QString::number(*id) : kStaffUsersPath;
}

// The object name is the key the field is found by; the text starts as the given value.
QLineEdit *staffLine(const QString &key, const QString &text, const QString &hint) {
  auto *field = new QLineEdit(text);
  field->setObjectName(key);
  field->setPlaceholderText(hint);
  return field;
}

// Hides the typed text and asks input methods to treat it as sensitive and to offer no
// predictions.
QLineEdit *staffPasswordLine(const QString &key, const QString &hint) {
  QLineEdit *field = staffLine(key, QString(), hint);
  field->setEchoMode(QLineEdit::Password);
  field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
  return field;
}

// Digits and "." only (ASCII, so no Bengali digits slip in).
void staffDecimalOnly(QLineEdit *field) {
  field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  field->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), field));
}

// Re-polishes only when setButtonKind reports true, so style rules that depend on the kind are
// applied again; an unchanged kind costs nothing.
void staffRestyle(QPushButton *button, bool on) {
  if (setButtonKind(button, on ? ButtonKind::primary : ButtonKind::outlined)) {
    button->style()->unpolish(button);
    button->style()->polish(button);
  }
}

// Checks the form, sends the member and reports; the message area was taken before the send.
QCoro::Task<bool> submitStaffForm(AppState &state, QPointer<detail::StaffFormBody> body,
                                  std::optional<qint64> id, OperationKey key) {
  // The body may be gone by the time the sheet submits; nothing is then sent.
  if (!body) co_return false;
  // The messenger is taken before the await, since the body may be destroyed during the send.
  const Messenger messenger = messengerOf(body);
  const staff::StaffFormValues values = body->values();
  const staff::StaffFormErrors errors = staff::validateStaffForm(values);
  // Errors are set even when there are none, which clears the marks from an earlier failed
  // attempt.
  body->setErrors(errors);
  if (errors.any()) co_return false;
  const Json payload = staff::staffPayload(values);
  const QString name = values.name.trimmed();
  // Whether an id is present tells the write whether this is an update of an existing member or a
  // new one.
  if (!co_await staff::sendRecordWrite(state, messenger, staffUserPath(id), payload, id.has_value(),
                                       key))
    co_return false;
  showSnackOn(messenger, state.bilingual(id ? StaffText::memberUpdated : StaffText::memberAdded) +
                             QStringLiteral(" · ") + name);
  co_return true;
}

QCoro::Task<bool> submitStaffReset(AppState &state, QPointer<detail::StaffResetBody> body,
                                   Messenger messenger, qint64 id, QString name, OperationKey key) {
  if (!body) co_return false;
  const QString password = body->password().trimmed();
  // The trimmed password is checked before any request; a refusal marks the field and returns
  // false.
  if (!staff::resetPasswordAccepted(password)) {
    body->setError(state.bilingual(StaffText::passwordTooShort));
    co_return false;
  }
  Json payload = Json::object();
  // The trimmed text is sent, so leading and trailing spaces are never part of the new password.
  payload["newPassword"] = password.toStdString();
  if (!co_await sendRecordWrite(state, staffUserPath(id) + QStringLiteral("/reset-password"),
                                payload, QStringLiteral("POST"), key, messenger))
    co_return false;
  showSnackOn(messenger,
              state.bilingual(StaffText::passwordUpdated) + QStringLiteral(" · ") + name);
  co_return true;
}

} // namespace

namespace detail {

// Builds the form from the draft. Only the role, type, kitchen, date and switch callbacks write
// into the draft directly; the line and address fields are read back by values().
StaffFormBody::StaffFormBody(AppState &state, const std::optional<Json> &editing, const Json &roles,
                             const Json &kitchens, bool isAdmin, QWidget *parent)
    : QWidget(parent), _state(state), _draft(staff::staffFormValues(editing)) {
  const bool edit = editing.has_value();
  _name =
      staffLine(QStringLiteral("staff-name"), _draft.name, state.bilingual(StaffText::fullName));
  _email =
      staffLine(QStringLiteral("staff-email"), _draft.email, QStringLiteral("name@example.com"));
  _email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
  // When editing, the hint says a blank password keeps the old one; a new member gets a masked
  // sample instead.
  _password = staffPasswordLine(QStringLiteral("staff-password"),
                                edit ? state.bilingual(StaffText::leaveBlankToKeep)
                                     : QStringLiteral("••••••••"));
  _phone = staffLine(QStringLiteral("staff-phone"), _draft.phone, QStringLiteral("01XXXXXXXXX"));
  _phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  _salary = staffLine(QStringLiteral("staff-salary"), _draft.salary, QStringLiteral("0.00"));
  staffDecimalOnly(_salary);
  _hours = staffLine(QStringLiteral("staff-monthly-hours"), _draft.monthlyHours,
                     state.bilingual(StaffText::monthlyHoursHint));
  staffDecimalOnly(_hours);
  _address = new QPlainTextEdit(_draft.address);
  _address->setObjectName(QStringLiteral("staff-address"));
  _address->setPlaceholderText(state.bilingual(StaffText::addressHint));
  // The address box grows from two to three lines plus padding; for example, with a line spacing
  // of 18 and Spacing::md of 12, that is 60 to 78 pixels.
  const int line = _address->fontMetrics().lineSpacing();
  _address->setMinimumHeight(2 * line + 2 * Spacing::md);
  _address->setMaximumHeight(3 * line + 2 * Spacing::md);

  // Role: "No role" (value "none") and the offered roles.
  QList<FormSelectOption> roleOptions{{state.bilingual(StaffText::noRole), QStringLiteral("none")}};
  const std::optional<qint64> memberRole =
      edit ? staff::employeeRoleId(*editing) : std::optional<qint64>();
  for (const staff::StaffRoleOption &option : staff::offeredRoles(roles, memberRole))
    roleOptions << FormSelectOption{option.label, option.value};
  // An empty role id shows as "none", and choosing "none" stores an empty role id again, so the
  // draft never holds the word "none".
  auto *role = new StaffSelect(
      QStringLiteral("staff-role"),
      _draft.roleId.isEmpty() ? QStringLiteral("none") : _draft.roleId,
      state.bilingual(StaffText::selectRole), roleOptions,
      [this](const QString &value) { _draft.roleId = value == u"none" ? QString() : value; });

  QList<FormSelectOption> typeOptions;
  // Which user types are offered depends on isAdmin.
  for (const QString &type : staff::offeredUserTypes(isAdmin))
    typeOptions << FormSelectOption{staff::userTypeLabel(state, type), type};
  auto *type = new StaffSelect(QStringLiteral("staff-type"), _draft.type, std::nullopt, typeOptions,
                               [this](const QString &value) { setType(value); });

  // Kitchens of a chef.
  auto *kitchenBox = new QWidget;
  auto *kitchenColumn = new QVBoxLayout(kitchenBox);
  kitchenColumn->setContentsMargins(0, 0, 0, 0);
  // With no kitchens at all, a label takes the place of the chips.
  if (jsonListRef(kitchens).empty()) {
    auto *none = new KitLabel(state.bilingual(StaffText::noKitchens), TextRole::body, kitchenBox);
    setInk(none, ColorRole::secondaryText);
    kitchenColumn->addWidget(none);
  } else {
    auto *chips = new QWidget(kitchenBox);
    auto *flow = new FlowLayout(chips, Spacing::sm, Spacing::sm);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const Json &kitchen : jsonListRef(kitchens)) {
      const Json &idValue = jsonAt(kitchen, "id");
      // Skips a kitchen whose id is neither a number nor a string, or converts to less than 1;
      // such a kitchen gets no chip and can't be chosen.
      if (!idValue.is_number() && !idValue.is_string()) continue;
      const qint64 id = jsonInt(idValue);
      if (id < 1) continue;
      auto *chip = new QPushButton(
          buttonText(jsonTextOrNull(jsonAt(kitchen, "name")).value_or(QString())), chips);
      chip->setObjectName(QStringLiteral("staff-kitchen-") + QString::number(id));
      chip->setCheckable(true);
      // A chip starts checked when its id is already in the draft, for example a chef being
      // edited.
      chip->setChecked(_draft.kitchenIds.contains(id));
      staffRestyle(chip, chip->isChecked());
      // clicked passes the chip's new checked state, which setKitchen writes into the draft.
      connect(chip, &QPushButton::clicked, this, [this, id](bool on) { setKitchen(id, on); });
      flow->addWidget(chip);
      _kitchenChips << qMakePair(id, chip);
    }
    kitchenColumn->addWidget(chips);
  }
  _kitchensField = new StaffField(state.bilingual(StaffText::kitchens), kitchenBox, false,
                                  std::nullopt, state.bilingual(StaffText::kitchensHelp));
  _kitchensField->setObjectName(QStringLiteral("staff-kitchens"));

  _joining = new StaffDateField(QStringLiteral("staff-joining-date"), _draft.joiningDate,
                                state.bilingual(StaffText::pickADate),
                                [this](const QString &date) { _draft.joiningDate = date; });
  _active = new StaffSwitchRow(QStringLiteral("staff-active"), state.bilingual(StaffText::active),
                               state.bilingual(StaffText::inactiveCannotSignIn), _draft.isActive,
                               [this](bool on) { _draft.isActive = on; });

  _nameRow = new StaffField(state.bilingual(StaffText::name), _name, true);
  _emailRow = new StaffField(state.bilingual(StaffText::email), _email, true);
  // The third argument is !edit here, where the name and email rows pass true.
  _passwordRow = new StaffField(state.bilingual(StaffText::password), _password, !edit);

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new StaffFieldGrid(this, {_nameRow, _emailRow}));
  column->addWidget(_passwordRow);
  column->addSpacing(14);
  column->addWidget(
      new StaffFieldGrid(this, {new StaffField(state.bilingual(StaffText::phone), _phone),
                                new StaffField(state.bilingual(StaffText::role), role),
                                new StaffField(state.bilingual(StaffText::type), type),
                                new StaffField(state.bilingual(StaffText::salary), _salary, false,
                                               std::nullopt, std::nullopt, QStringLiteral("৳"))}));
  column->addWidget(_kitchensField);
  column->addSpacing(14);
  column->addWidget(new StaffField(state.bilingual(StaffText::monthlyHours), _hours, false,
                                   std::nullopt, state.bilingual(StaffText::monthlyHoursHelp)));
  column->addSpacing(14);
  column->addWidget(new StaffField(state.bilingual(StaffText::joiningDate), _joining));
  column->addSpacing(14);
  column->addWidget(new StaffField(state.bilingual(StaffText::address), _address));
  column->addSpacing(14);
  column->addWidget(_active);
  // The joining note appears only when editing; it shows the member's joining date, or the
  // not-available text when there is none.
  if (edit) {
    column->addSpacing(10);
    const auto joined = staff::employeeJoiningDate(*editing);
    auto *note =
        new KitLabel(state.bilingual(StaffText::joined) + QStringLiteral(": ") +
                         (joined ? staff::dayText(joined) : state.bilingual(UiText::notAvailable)),
                     TextRole::caption, this);
    note->setObjectName(QStringLiteral("staff-joined"));
    setKitFont(note, TextSize::labelSmall);
    setInk(note, ColorRole::secondaryText);
    column->addWidget(note);
  }
  // The kitchens field starts visible only for a chef; setType keeps it in step afterwards.
  _kitchensField->setVisible(_draft.type == u"chef");

  // Typing into a field clears only that field's error, and redraws only if there was an error to
  // clear.
  connect(_name, &QLineEdit::textEdited, this, [this] {
    if (_errors.name) {
      _errors.name.reset();
      _showErrors();
    }
  });
  connect(_email, &QLineEdit::textEdited, this, [this] {
    if (_errors.email) {
      _errors.email.reset();
      _showErrors();
    }
  });
  connect(_password, &QLineEdit::textEdited, this, [this] {
    if (_errors.password) {
      _errors.password.reset();
      _showErrors();
    }
  });
}

// Starts from the draft and overwrites the text values with the fields' current contents, so the
// result is the full form state at this moment.
staff::StaffFormValues StaffFormBody::values() const {
  staff::StaffFormValues v = _draft;
  v.name = _name->text();
  v.email = _email->text();
  v.password = _password->text();
  v.phone = _phone->text();
  v.address = _address->toPlainText();
  v.salary = _salary->text();
  v.monthlyHours = _hours->text();
  return v;
}

void StaffFormBody::setErrors(const staff::StaffFormErrors &errors) {
  _errors = errors;
  _showErrors();
}

// Updates the draft and then every chip with that id, so the chips and the draft agree even when
// the call does not come from a click.
void StaffFormBody::setKitchen(qint64 id, bool selected) {
  if (selected)
    _draft.kitchenIds.insert(id);
  else
    _draft.kitchenIds.remove(id);
  for (const auto &[chipId, chip] : _kitchenChips) {
    if (chipId != id) continue;
    chip->setChecked(selected);
    staffRestyle(chip, selected);
  }
}

// Only the visibility changes here; the chosen kitchen ids are kept even when the type is not
// chef.
void StaffFormBody::setType(const QString &type) {
  // The kitchens stay in the draft while hidden; they are sent only for a chef.
  _draft.type = type;
  _kitchensField->setVisible(type == u"chef");
}

// An error value matching none of the cases gives an empty text.
QString StaffFormBody::_errorText(const std::optional<staff::StaffFieldError> &error) const {
  if (!error) return QString();
  switch (*error) {
  case staff::StaffFieldError::required: return _state.bilingual(StaffText::fieldRequired);
  case staff::StaffFieldError::invalidEmail: return _state.bilingual(StaffText::invalidEmail);
  case staff::StaffFieldError::passwordTooShort:
    return _state.bilingual(StaffText::passwordTooShort);
  }
  return QString();
}

// A field without an error gets no text, which clears its mark; one with an error gets the text of
// its kind.
void StaffFormBody::_showErrors() {
  auto shown = [this](const std::optional<staff::StaffFieldError> &error) {
    return error ? std::optional<QString>(_errorText(error)) : std::nullopt;
  };
  _nameRow->setError(shown(_errors.name));
  _emailRow->setError(shown(_errors.email));
  _passwordRow->setError(shown(_errors.password));
}

StaffResetBody::StaffResetBody(AppState &state, QWidget *parent) : QWidget(parent) {
  _password = staffPasswordLine(QStringLiteral("staff-reset-password"),
                                state.bilingual(StaffText::atLeast8));
  _row = new StaffField(state.bilingual(StaffText::newPassword), _password, true);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(_row);
  // Editing the field drops a shown error at once; it does nothing when no error is shown.
  connect(_password, &QLineEdit::textEdited, this, [this] {
    if (_error) setError(std::nullopt);
  });
}

QString StaffResetBody::password() const { return _password->text(); }

void StaffResetBody::setError(const std::optional<QString> &error) {
  _error = error;
  _row->setError(error);
}

} // namespace detail

const QRegularExpression &StaffFormSheet::emailPattern() {
  static const QRegularExpression pattern(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"));
  return pattern;
}

// Sends to the collection path when adding and to the member's path when editing. The result is
// whatever saveStaffSheet returns.
QCoro::Task<bool> StaffFormSheet::open(QWidget *context, std::optional<Json> editing, bool isAdmin,
                                       Json kitchens, std::optional<QString> lockedMessage,
                                       FormDeleteButton::OnDelete onDelete,
                                       std::optional<QString> deleteBlock, Json roles,
                                       AppState &state, std::function<void()> onLateSuccess) {
  std::optional<qint64> id;
  if (editing) id = staff::employeeId(*editing);
  auto *body = new detail::StaffFormBody(state, editing, roles, kitchens, isAdmin);
  FormSheet::Params params = staff::recordSheetParams(
      state, state.bilingual(editing ? StaffText::editStaffMember : StaffText::addStaff),
      state.bilingual(StaffText::formSubtitle), body, editing.has_value(), staffUserPath(id),
      std::move(lockedMessage));
  AppState *s = &state;
  QPointer<detail::StaffFormBody> held(body);
  params.onSubmit = [s, held, id](OperationKey key) { return submitStaffForm(*s, held, id, key); };
  co_return co_await staff::saveStaffSheet(context, std::move(params), state, body->nameField(),
                                           std::move(onDelete), QStringLiteral("staff-form-delete"),
                                           std::move(deleteBlock), std::move(onLateSuccess));
}

// Posts to the member's reset-password path with the same path as the guard. It passes no delete
// handler, no delete block and no late-success callback.
QCoro::Task<bool> StaffFormSheet::openReset(QWidget *context, Json row,
                                            std::optional<QString> lockedMessage, AppState &state) {
  const qint64 id = staff::employeeId(row);
  const QString name = staff::employeeNameOf(row);
  const Messenger messenger = messengerOf(context);
  auto *body = new detail::StaffResetBody(state);
  FormSheet::Params params;
  params.appState = &state;
  params.title = state.bilingual(StaffText::resetPassword);
  params.subtitle = state.bilingual(StaffText::resetSubtitle) + QStringLiteral(" — ") + name;
  params.submitLabel = state.bilingual(StaffText::resetPassword);
  params.body = body;
  params.guardMethod = QStringLiteral("POST");
  params.guardPath = staffUserPath(id) + QStringLiteral("/reset-password");
  params.lockedMessage = std::move(lockedMessage);
  AppState *s = &state;
  QPointer<detail::StaffResetBody> held(body);
  params.onSubmit = [s, held, messenger, id, name](OperationKey key) {
    return submitStaffReset(*s, held, messenger, id, name, key);
  };
  co_return co_await staff::saveStaffSheet(context, std::move(params), state, body->passwordField(),
                                           {}, QString(), std::nullopt, {});
}

} // namespace kordal

#include "moc_employees_form.cpp"
