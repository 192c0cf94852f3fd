/*
 * Builds the add-or-edit customer form and runs it inside the shared record save sheet.
 * CustomerFormSheet takes the record id from the edited JSON, which picks POST or PUT, the path,
 * the title and the labels. It hands the sheet an onSubmit closure that calls submitCustomerForm.
 * That function reads CustomerFormBody::values(), checks the phone, sends the payload and shows a
 * snack. The body keeps the date of birth as text and the phone error as state, and _changed
 * pushes both into the widgets.
 */
#include "features/customers/customer_form_sheet.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "features/customers/customers_texts.h"
#include "ui/ui_error_text.h"
#include "ui/ui_form_save.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_pickers.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kordal {

namespace {

// Gives the record path when an id is present (an id of 42 gives the collection path followed by
// 42) and the collection path otherwise. It is used both for the sheet's guard and for the send,
// so the two always match.
QString customerFormPath(const std::optional<qint64> &id) {
  return id ? QStringLiteral("/api/tenant/customers/") + QString::number(*id)
            : QStringLiteral("/api/tenant/customers");
}

// Checks the phone, sends the customer and reports; the message area was taken before the send.
QCoro::Task<bool> submitCustomerForm(AppState &state, QPointer<detail::CustomerFormBody> body,
                                     Messenger messenger, std::optional<qint64> id,
                                     OperationKey key) {
  // The body is held by a QPointer, so a body that has already been destroyed ends the submit with
  // false and sends nothing.
  if (!body) co_return false;
  const CustomerFormValues values = body->values();
  // A phone that is blank after trimming, or that isValidPhone rejects, puts the error on the
  // phone row and sends nothing. The next edit of the phone clears the error again.
  if (values.phone.trimmed().isEmpty() || !isValidPhone(values.phone)) {
    body->setPhoneError(state.bilingual(CustomersText::validPhoneRequired));
    co_return false;
  }
  // The payload is built once and is used both for the request and for the name shown in the
  // snack.
  const Json payload = customerPayload(values);
  // The fourth argument tells the save whether this is an update, which is true exactly when an id
  // exists. A false result ends the submit without a snack here.
  if (!co_await sendRecordSave(state, customerFormPath(id), payload, id.has_value(), key,
                               messenger))
    co_return false;
  // The snack shows the name as it was sent when the payload's name is a string. In any other case
  // it shows the trimmed phone.
  const Json &sentName = payload["name"];
  const QString shown = sentName.is_string() ? QString::fromStdString(sentName.get<std::string>())
                                             : values.phone.trimmed();
  // The message text is chosen by the id: updated when editing, added when creating.
  showSnackOn(messenger,
              state.bilingual(id ? CustomersText::customerUpdated : CustomersText::customerAdded) +
                  QStringLiteral(" · ") + shown);
  co_return true;
}

} // namespace

namespace detail {

CustomerFormBody::CustomerFormBody(AppState &state, const std::optional<Json> &editing,
                                   QWidget *parent)
    : QWidget(parent), _state(state) {
  // With nothing being edited, the row is an empty object, so every accessor below yields no value
  // and each field starts empty.
  const Json row = editing ? jsonMap(*editing) : Json::object();
  // An empty _dob means that no date of birth is set. _changed and values() both read this field.
  _dob = customerDobOf(row).value_or(QString());
  _phone = formTextField(QStringLiteral("customer-phone"), customerPhoneOf(row).value_or(QString()),
                         QStringLiteral("01XXXXXXXXX"));
  _phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  _name = formTextField(QStringLiteral("customer-name"), customerNameOf(row).value_or(QString()),
                        state.bilingual(CustomersText::customerNameHint));
  _email = formTextField(QStringLiteral("customer-email"), customerEmailOf(row).value_or(QString()),
                         QStringLiteral("customer@example.com"));
  _email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
  _address = new QPlainTextEdit(customerAddressOf(row).value_or(QString()));
  _address->setObjectName(QStringLiteral("customer-address"));
  _address->setPlaceholderText(state.bilingual(CustomersText::addressHint));
  _address->setTabChangesFocus(true);
  // The address box grows from two lines to three lines plus Spacing::md. With a line spacing of
  // 20 px, that range is 40 + md to 60 + md.
  const int line = QFontMetrics(_address->font()).lineSpacing();
  _address->setMinimumHeight(line * 2 + Spacing::md);
  _address->setMaximumHeight(line * 3 + Spacing::md);

  // The picker callback can fire after the body is gone, so it checks this guard before it starts
  // the pick.
  QPointer<CustomerFormBody> self(this);
  _dobButton = new PickerButton(
      kitIcon(KitIcon::dateRange, ColorRole::secondaryText), std::nullopt,
      state.bilingual(CustomersText::pickADate),
      [self] {
        if (self) fireAndForget(self->_pickDob(), QStringLiteral("Customer date of birth"));
      },
      QStringLiteral("customer-dob"));

  // The phone row is kept as a member because setPhoneError shows its message on this row.
  _phoneRow = new FieldRow(state.bilingual(CustomersText::phone), _phone, true);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::md);
  column->addWidget(_phoneRow);
  column->addWidget(new FieldRow(state.bilingual(CustomersText::name), _name));
  column->addWidget(new FieldRow(state.bilingual(CustomersText::email), _email));
  column->addWidget(new FieldRow(state.bilingual(CustomersText::dateOfBirth), _dobButton));
  column->addWidget(new FieldRow(state.bilingual(CustomersText::address), _address));

  // Only an error that is actually shown gets cleared, so typing without an error does not
  // re-render anything.
  connect(_phone, &QLineEdit::textChanged, this, [this] {
    if (_phoneError) setPhoneError(std::nullopt);
  });
  // This shows the initial date on the button and sets the row's error state. It needs _phoneRow
  // and _dobButton to exist, which is why it runs last.
  _changed();
}

// Returns the widgets' current text untrimmed. The date of birth comes from _dob rather than from
// the button.
CustomerFormValues CustomerFormBody::values() const {
  CustomerFormValues v;
  v.phone = _phone->text();
  v.name = _name->text();
  v.email = _email->text();
  v.dob = _dob;
  v.address = _address->toPlainText();
  return v;
}

// Passing std::nullopt clears the message. Either way, _changed re-renders the row.
void CustomerFormBody::setPhoneError(const std::optional<QString> &error) {
  _phoneError = error;
  _changed();
}

QCoro::Task<> CustomerFormBody::_pickDob() {
  QPointer<CustomerFormBody> self(this);
  // The picker's first, initial and last days come from the current date of birth and today's
  // date.
  const DobPickerRange range = dobPickerRange(_dob, Clock::now().date());
  const std::optional<QDate> picked =
      co_await showDayPicker(this, range.first, range.initial, range.last);
  // After the await, the body may be gone or the picker may have been dismissed without a pick. In
  // both cases _dob stays as it was.
  if (!self || !picked) co_return;
  _dob = dobText(*picked);
  _changed();
}

// The button shows customerDateText of the stored date. An empty _dob shows no value at all.
void CustomerFormBody::_changed() {
  _phoneRow->setError(_phoneError);
  _dobButton->setValue(_dob.isEmpty() ? std::nullopt
                                      : std::optional<QString>(customerDateText(_dob)));
}

} // namespace detail

QCoro::Task<bool> CustomerFormSheet(QWidget *context, std::optional<Json> editing,
                                    std::optional<QString> lockedMessage, AppState &state,
                                    FormDeleteButton::OnDelete onDelete,
                                    std::function<void()> onLateSuccess) {
  // The messenger is taken from the context before the sheet opens. The submit's snack then goes
  // to the page's message area.
  const Messenger messenger = messengerOf(context);
  std::optional<qint64> id;
  // Only an edit has an id. Its presence selects the PUT path, the update flag and the updated
  // message.
  if (editing) id = customerId(*editing);
  // The body is created without a parent. params.body hands it over to the sheet.
  auto *body = new detail::CustomerFormBody(state, editing);
  FormSheet::Params params;
  params.appState = &state;
  params.title =
      state.bilingual(editing ? CustomersText::editCustomer : CustomersText::addCustomer);
  params.subtitle = state.bilingual(CustomersText::formSubtitle);
  params.submitLabel = state.bilingual(editing ? CustomersText::update : UiText::save);
  params.body = body;
  params.guardMethod = editing ? QStringLiteral("PUT") : QStringLiteral("POST");
  params.guardPath = customerFormPath(id);
  params.lockedMessage = std::move(lockedMessage);
  addFormDelete(params, state, std::move(onDelete), QStringLiteral("customer-form-delete"), true);
  // The closure keeps a raw pointer to state, so state has to outlive every submit of this sheet.
  AppState *s = &state;
  QPointer<detail::CustomerFormBody> held(body);
  // Each submit receives its key from the sheet and passes it on to the save.
  params.onSubmit = [s, held, messenger, id](OperationKey key) {
    return submitCustomerForm(*s, held, messenger, id, key);
  };
  // The submit step reports the saved customer itself; the opener only reloads.
  std::function<void(const QString &)> late;
  // The late callback drops the sheet's string and only calls the opener's reload.
  if (onLateSuccess) late = [onLateSuccess](const QString &) { onLateSuccess(); };
  const std::optional<QString> saved = co_await saveRecordSheet(
      context, std::move(params), body->phoneField(), std::make_shared<QString>(), std::move(late));
  // True exactly when the sheet returned a saved value.
  co_return saved.has_value();
}

} // namespace kordal

#include "moc_customer_form_sheet.cpp"
