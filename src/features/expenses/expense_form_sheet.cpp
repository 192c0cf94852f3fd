/*
 * Builds and runs the sheet that records or edits an expense. ExpenseFormSheet builds an
 * ExpenseFormBody from the pick lists, sets titles and a width-dependent submit label, and routes
 * submission to saveExpense; showExpenseForm wraps it and shows the "recorded" or "updated" snack
 * with the saved number, both for a normal save and for one that ends after dismissal. The body
 * keeps picked values (category, payment method, supplier, branch, date, status, receipt path) as
 * strings updated by the selects' callbacks, while typed values stay in their line edits, and
 * input() gathers both. saveExpense waits for a receipt upload, checks the required fields in
 * order, builds the payload and sends it, recording the number that was sent.
 */
#include "features/expenses/expense_form_sheet.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/number_format.h"
#include "features/expenses/expense_receipt_upload_field.h"
#include "features/expenses/expenses_services.h"
#include "features/expenses/expenses_texts.h"
#include "ui/ui_error_text.h"
#include "ui/ui_form_save.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_icons.h"
#include "ui/ui_input_rules.h"
#include "ui/ui_messages.h"
#include "ui/ui_pickers.h"
#include "ui/ui_responsive.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <memory>

namespace kordal {

namespace {

const QString kExpenseFormPath = QStringLiteral("/api/tenant/expenses");
// The value of the "None" option in the supplier and branch selects; picking it stores an empty
// string in the draft, and an empty draft selects it.
const QString kExpenseNoneValue = QStringLiteral("__none__");

// For example id 7 gives "/api/tenant/expenses/7" for the PUT; no id gives the collection path for
// the POST.
QString expenseFormPath(const std::optional<qint64> &id) {
  return id ? kExpenseFormPath + u'/' + QString::number(*id) : kExpenseFormPath;
}

// A missing id becomes empty text, which the selects read as "nothing picked".
QString expenseFormIdText(const std::optional<qint64> &id) {
  return id ? QString::number(*id) : QString();
}

QLineEdit *expenseFormLine(const QString &text, const QString &key, const QString &hint) {
  auto *line = new QLineEdit(text);
  line->setObjectName(key);
  line->setPlaceholderText(hint);
  return line;
}

QList<FormSelectOption> expenseLookupOptions(const QList<ExpenseLookup> &rows) {
  QList<FormSelectOption> options;
  for (const ExpenseLookup &row : rows)
    options << FormSelectOption{row.name, QString::number(row.id)};
  return options;
}

// The form's checks in order, then the request; answers the sent number.
QCoro::Task<bool> saveExpense(AppState &state, QPointer<detail::ExpenseFormBody> body,
                              std::optional<qint64> id, Messenger messenger,
                              std::shared_ptr<QString> savedNumber, OperationKey key) {
  if (!body) co_return false;
  // The snapshot is taken before any await; only its receipt path is replaced below.
  ExpensePayloadInput input = body->input();
  // A receipt still uploading is waited for; the save then sends the path it stored.
  if (ReceiptUploadField *receipt = body->receiptField(); receipt && receipt->uploading()) {
    QCoro::Task<std::optional<QString>> upload = receipt->settled();
    // The upload's settled result replaces the path, even when it is empty.
    input.receiptPath = co_await std::move(upload);
  }
  const auto required = [&state](const BilingualText &label) -> QString {
    return state.bilingual(label) + u' ' + state.bilingual(ExpensesText::isRequired);
  };
  // The checks run in a fixed order (category, payment method, amount, date) and the first failure
  // shows its snack and stops the save.
  if (input.category.isEmpty()) {
    showSnackOn(messenger, required(ExpensesText::category));
    co_return false;
  }
  if (input.paymentMethod.isEmpty()) {
    showSnackOn(messenger, required(ExpensesText::paymentMethod));
    co_return false;
  }
  // Any amount that typedExpenseAmount does not accept gets the "above zero" message.
  if (!typedExpenseAmount(input.amount)) {
    showSnackOn(messenger, state.bilingual(ExpensesText::amountAboveZero));
    co_return false;
  }
  if (input.date.isEmpty()) {
    showSnackOn(messenger, required(ExpensesText::expenseDate));
    co_return false;
  }
  // The body may have been destroyed while the receipt uploaded; the generator then falls back to
  // a fresh suggestion instead of the body's stored one.
  const QPointer<detail::ExpenseFormBody> drawn = body;
  // The lambda supplies the number when the number field is blank; through blankNumber, repeated
  // presses on the same body send the same number.
  const Json payload = buildExpensePayload(
      input, [drawn] { return drawn ? drawn->blankNumber() : suggestExpenseNumber(); });
  const bool sent =
      co_await sendRecordWrite(state, expenseFormPath(id), payload,
                               id ? QStringLiteral("PUT") : QStringLiteral("POST"), key, messenger);
  // The number is read from the built payload, so a generated number is reported as it was sent.
  if (sent) *savedNumber = jsonText(jsonAt(payload, "expenseNumber"));
  co_return sent;
}

} // namespace

namespace detail {

ExpenseFormBody::ExpenseFormBody(AppState &state, const std::optional<Expense> &editing,
                                 const QList<ExpenseCategory> &categories,
                                 const QList<ExpenseLookup> &paymentMethods,
                                 const QList<ExpenseLookup> &suppliers,
                                 const QList<ExpenseLookup> &branches, QWidget *parent)
    : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("expense-form-body"));
  const bool edit = editing.has_value();
  _category = edit ? expenseFormIdText(editing->expenseCategoryId) : QString();
  _paymentMethod = edit ? expenseFormIdText(editing->paymentMethodId) : QString();
  _supplier = edit ? expenseFormIdText(editing->supplierId) : QString();
  _branch = edit ? expenseFormIdText(editing->branchId) : QString();
  // A new expense, or an edited one with no date, starts on today; status likewise defaults to
  // "pending".
  _date = edit && !editing->expenseDate.isEmpty() ? editing->expenseDate : todayText();
  _status = edit && !editing->status.isEmpty() ? editing->status : QStringLiteral("pending");
  if (edit) _receiptPath = editing->receiptPath;

  // The number field is prefilled with a suggestion unless the edited expense has one, so a blank
  // number arises only when the user clears it.
  _number = expenseFormLine(edit && !editing->expenseNumber.isEmpty() ? editing->expenseNumber
                                                                      : suggestExpenseNumber(),
                            QStringLiteral("expense-number"), QStringLiteral("EXP-…"));
  _number->addAction(kitIcon(KitIcon::label, ColorRole::secondaryText), QLineEdit::LeadingPosition);
  // An amount of zero shows as empty so the "0.00" placeholder appears instead of a typed zero.
  _amount =
      expenseFormLine(edit && editing->amount != 0 ? formatFieldNumber(editing->amount) : QString(),
                      QStringLiteral("expense-amount"), QStringLiteral("0.00"));
  _amount->setValidator(new InputRulesValidator(decimalInputRules(), _amount));
  _amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  _vendor =
      expenseFormLine(edit ? editing->vendorName.value_or(QString()) : QString(),
                      QStringLiteral("expense-vendor"), state.bilingual(ExpensesText::vendorHint));
  _reference = expenseFormLine(edit ? editing->referenceNumber.value_or(QString()) : QString(),
                               QStringLiteral("expense-reference"),
                               state.bilingual(ExpensesText::referenceHint));
  // The description falls back to the notes only when the description is missing or empty.
  QString description;
  if (edit) {
    if (editing->description && !editing->description->isEmpty())
      description = *editing->description;
    else if (editing->notes)
      description = *editing->notes;
  }
  _description = new QPlainTextEdit(description);
  _description->setObjectName(QStringLiteral("expense-description"));
  _description->setPlaceholderText(state.bilingual(ExpensesText::expenseDescriptionHint));
  _description->setTabChangesFocus(true);
  const int line = QFontMetrics(_description->font()).lineSpacing();
  _description->setMinimumHeight(line * 2 + Spacing::md);
  _description->setMaximumHeight(line * 4 + Spacing::md);

  // The picker and receipt callbacks hold this QPointer, so a click or upload arriving after the
  // body is gone does nothing.
  QPointer<ExpenseFormBody> self(this);
  _dateButton = new PickerButton(
      kitIcon(KitIcon::dateRange, ColorRole::secondaryText), std::nullopt,
      state.bilingual(ExpensesText::pickDate),
      [self] {
        if (self) fireAndForget(self->_pickDate(), QStringLiteral("Expense date"));
      },
      QStringLiteral("expense-date"));
  _showDate();

  QList<FormSelectOption> categoryOptions;
  for (const ExpenseCategory &c : categories)
    categoryOptions << FormSelectOption{c.name, QString::number(c.id)};
  // A missing category id leaves the select unpicked with its prompt; the status select always
  // starts on a value.
  auto *category = new FormSelect(
      _category.isEmpty() ? std::nullopt : std::optional<QString>(_category),
      state.bilingual(ExpensesText::selectCategory), categoryOptions,
      [this](const QString &value) { _category = value; }, QStringLiteral("expense-category"));
  auto *payment = new FormSelect(
      _paymentMethod.isEmpty() ? std::nullopt : std::optional<QString>(_paymentMethod),
      state.bilingual(ExpensesText::selectPaymentMethod), expenseLookupOptions(paymentMethods),
      [this](const QString &value) { _paymentMethod = value; },
      QStringLiteral("expense-payment-method"));
  QList<FormSelectOption> statusOptions;
  for (const QString &s : expenseStatuses())
    statusOptions << FormSelectOption{expenseStatusLabel(state, s), s};
  auto *status = new FormSelect(
      _status, std::nullopt, statusOptions, [this](const QString &value) { _status = value; },
      QStringLiteral("expense-status"));
  QList<FormSelectOption> supplierOptions{
      FormSelectOption{state.bilingual(ExpensesText::none), kExpenseNoneValue}};
  supplierOptions << expenseLookupOptions(suppliers);
  // An empty supplier or branch draft starts on the "None" option rather than on a prompt.
  auto *supplier = new FormSelect(
      _supplier.isEmpty() ? kExpenseNoneValue : _supplier,
      state.bilingual(ExpensesText::selectSupplier), supplierOptions,
      [this](const QString &value) { _supplier = value == kExpenseNoneValue ? QString() : value; },
      QStringLiteral("expense-supplier"));
  QList<FormSelectOption> branchOptions{
      FormSelectOption{state.bilingual(ExpensesText::none), kExpenseNoneValue}};
  branchOptions << expenseLookupOptions(branches);
  auto *branch = new FormSelect(
      _branch.isEmpty() ? kExpenseNoneValue : _branch, state.bilingual(ExpensesText::selectBranch),
      branchOptions,
      [this](const QString &value) { _branch = value == kExpenseNoneValue ? QString() : value; },
      QStringLiteral("expense-branch"));

  auto *amountBox = new QWidget;
  auto *amountLine = new QHBoxLayout(amountBox);
  amountLine->setContentsMargins(0, 0, 0, 0);
  amountLine->setSpacing(Spacing::xs);
  auto *prefix = new QLabel(QStringLiteral("৳ "), amountBox);
  prefix->setObjectName(QStringLiteral("expense-amount-prefix"));
  setInk(prefix, ColorRole::secondaryText);
  amountLine->addWidget(prefix);
  amountLine->addWidget(_amount, 1);

  // Yields the help text only when show is true; it is used to explain an empty category or
  // payment method list.
  const auto help = [](bool show, const QString &text) {
    return show ? std::optional<QString>(text) : std::nullopt;
  };
  auto *grid = new FieldGrid(
      {new ExpenseField(state.bilingual(ExpensesText::expenseNumber), _number, false, std::nullopt,
                        state.bilingual(ExpensesText::numberHelp)),
       new ExpenseField(state.bilingual(ExpensesText::expenseDate), _dateButton, true),
       new ExpenseField(
           state.bilingual(ExpensesText::category), category, true, std::nullopt,
           help(categories.isEmpty(), state.bilingual(ExpensesText::noCategoriesHelp))),
       new ExpenseField(state.bilingual(ExpensesText::amount), amountBox, true),
       new ExpenseField(
           state.bilingual(ExpensesText::paymentMethod), payment, true, std::nullopt,
           help(paymentMethods.isEmpty(), state.bilingual(ExpensesText::noPaymentMethodsHelp))),
       new ExpenseField(state.bilingual(ExpensesText::status), status),
       new ExpenseField(state.bilingual(ExpensesText::supplier), supplier),
       new ExpenseField(state.bilingual(ExpensesText::branch), branch),
       new ExpenseField(state.bilingual(ExpensesText::vendorName), _vendor),
       new ExpenseField(state.bilingual(ExpensesText::referenceNumber), _reference)});

  // The receipt callback stores the new path in the draft and sets it back on the field, if both
  // still exist.
  _receipt = new ReceiptUploadField(
      state, _receiptPath,
      [self](const std::optional<QString> &path) {
        if (!self) return;
        self->_receiptPath = path;
        if (self->_receipt) self->_receipt->setValue(path);
      },
      state.bilingual(ExpensesText::receipt));

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(FieldGrid::defaultSpacing);
  column->addWidget(grid);
  column->addWidget(new ExpenseField(state.bilingual(ExpensesText::description), _description));
  column->addWidget(_receipt);
}

// Drawn on first use and kept, so every later call returns the same suggestion.
QString ExpenseFormBody::blankNumber() {
  if (_blankNumber.isEmpty()) _blankNumber = suggestExpenseNumber();
  return _blankNumber;
}

ExpensePayloadInput ExpenseFormBody::input() const {
  ExpensePayloadInput input;
  input.amount = _amount->text();
  input.branch = _branch;
  input.description = _description->toPlainText();
  input.category = _category;
  input.date = _date;
  input.number = _number->text();
  input.paymentMethod = _paymentMethod;
  input.receiptPath = _receiptPath;
  input.reference = _reference->text();
  input.status = _status;
  input.supplier = _supplier;
  input.vendor = _vendor->text();
  return input;
}

void ExpenseFormBody::_showDate() {
  _dateButton->setValue(_date.isEmpty() ? std::nullopt
                                        : std::optional<QString>(formatExpenseDay(_date)));
}

QCoro::Task<> ExpenseFormBody::_pickDate() {
  QPointer<ExpenseFormBody> self(this);
  const QDateTime now = Clock::now();
  const QDate today = now.date();
  QDate initial = QDate::fromString(_date, Qt::ISODate);
  // An unreadable draft, or one whose day starts after now, opens the picker on today.
  if (!initial.isValid() || initial.startOfDay() > now) initial = today;
  // When today falls in year Y, the earliest pickable day is 1 January of year Y−5; today is the
  // latest.
  const QDate first(today.year() - 5, 1, 1);
  const std::optional<QDate> picked = co_await showDayPicker(this, first, initial, today);
  // Nothing changes when the picker is dismissed or the body was destroyed during it.
  if (!self || !picked) co_return;
  // Stored as zero-padded year-month-day, so month 3 and day 5 become "03" and "05".
  _date = QStringLiteral("%1-%2-%3")
              .arg(picked->year(), 4, 10, QLatin1Char('0'))
              .arg(picked->month(), 2, 10, QLatin1Char('0'))
              .arg(picked->day(), 2, 10, QLatin1Char('0'));
  _showDate();
}

} // namespace detail

QCoro::Task<std::optional<QString>>
ExpenseFormSheet(QWidget *context, ExpenseFormLists lists, std::optional<Expense> editing,
                 std::optional<QString> lockedMessage, FormDeleteButton::OnDelete onDelete,
                 bool deleteEnabled, AppState &state,
                 std::function<void(const QString &number)> onLateSuccess) {
  // Taken from the context, so the save's messages go to the page that opened the sheet.
  const Messenger messenger = messengerOf(context);
  std::optional<qint64> id;
  if (editing) id = editing->id;
  const bool wide = isAtLeast(context, WindowSize::medium);
  auto *body = new detail::ExpenseFormBody(state, editing, lists.categories, lists.paymentMethods,
                                           lists.suppliers, lists.branches);
  FormSheet::Params params =
      expenseFormParams(state, body, id.has_value(), expenseFormPath(id), std::move(lockedMessage),
                        std::move(onDelete), QStringLiteral("expense-form-delete"), deleteEnabled);
  params.title = state.bilingual(editing ? ExpensesText::editExpense : ExpensesText::addExpense);
  params.subtitle = state.bilingual(ExpensesText::expenseFormSubtitle);
  params.submitLabel =
      state.bilingual(editing ? (wide ? ExpensesText::updateExpense : ExpensesText::update)
                              : (wide ? ExpensesText::saveExpense : ExpensesText::save));
  // Shared between the submit callback and saveRecordSheet, which reads it as the result after a
  // successful save.
  auto savedNumber = std::make_shared<QString>();
  params.onSubmit = [s = &state, held = QPointer<detail::ExpenseFormBody>(body), id, messenger,
                     savedNumber](OperationKey key) {
    return saveExpense(*s, held, id, messenger, savedNumber, key);
  };
  co_return co_await saveRecordSheet(context, std::move(params), nullptr, savedNumber,
                                     std::move(onLateSuccess));
}

QCoro::Task<bool> showExpenseForm(QWidget *context, QList<ExpenseLookup> branches,
                                  QList<ExpenseCategory> categories, std::optional<Expense> editing,
                                  std::optional<QString> lockedMessage,
                                  FormDeleteButton::OnDelete onDelete,
                                  QList<ExpenseLookup> paymentMethods, AppState &state,
                                  QList<ExpenseLookup> suppliers,
                                  std::function<void()> onLateSuccess) {
  const Messenger messenger = messengerOf(context);
  // One message serves both the normal result and the late success, chosen by whether an expense
  // is being edited.
  const QString done =
      state.bilingual(editing ? ExpensesText::expenseUpdated : ExpensesText::expenseRecorded);
  // A save that finishes after dismissal shows the same message with its number, then runs the
  // caller's callback.
  std::function<void(const QString &)> late = [messenger, done,
                                               onLateSuccess](const QString &number) {
    showSnackOn(messenger, done + QStringLiteral(" · ") + number);
    if (onLateSuccess) onLateSuccess();
  };
  ExpenseFormLists lists{std::move(branches), std::move(categories), std::move(paymentMethods),
                         std::move(suppliers)};
  const std::optional<QString> number =
      co_await ExpenseFormSheet(context, std::move(lists), std::move(editing),
                                std::move(lockedMessage), std::move(onDelete), true, state, late);
  // No number means the sheet closed without a save, so nothing is announced.
  if (!number) co_return false;
  showSnackOn(messenger, done + QStringLiteral(" · ") + *number);
  co_return true;
}

} // namespace kordal

#include "moc_expense_form_sheet.cpp"
