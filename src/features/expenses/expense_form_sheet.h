#pragma once
// The sheet that records an expense or changes one: number, date, category, amount, payment
// method, status, supplier, branch, vendor, reference, description and the receipt. It sends the
// expense as a POST for a new one or a PUT of the edited one.

#include "core/json.h"
#include "features/expenses/model/expenses_form.h"
#include "features/expenses/model/expenses_model.h"
#include "ui/ui_form_fields.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace kordal {

class AppState;
class ReceiptUploadField;

namespace detail {

// The form's body: the typed fields and the draft of the picked values.
class ExpenseFormBody : public QWidget {
  Q_OBJECT
public:
  ExpenseFormBody(AppState &state, const std::optional<Expense> &editing,
                  const QList<ExpenseCategory> &categories,
                  const QList<ExpenseLookup> &paymentMethods, const QList<ExpenseLookup> &suppliers,
                  const QList<ExpenseLookup> &branches, QWidget *parent = nullptr);

  // The values of the fields and the draft.
  ExpensePayloadInput input() const;
  // The number a blank number field sends: drawn once, so a second press sends the same body.
  QString blankNumber();
  const QString &draftDate() const { return _date; }
  ReceiptUploadField *receiptField() const { return _receipt; }

  // The date field's picker: 1 January five years back to today, opening on the draft date (on
  // today when it is empty, unreadable or later than now).
  QCoro::Task<> _pickDate();

private:
  QString _blankNumber;
  void _showDate();

  AppState &_state;
  QString _category;
  QString _paymentMethod;
  QString _supplier;
  QString _branch;
  QString _date;
  QString _status;
  std::optional<QString> _receiptPath;
  QLineEdit *_number = nullptr;
  QLineEdit *_amount = nullptr;
  QLineEdit *_vendor = nullptr;
  QLineEdit *_reference = nullptr;
  QPlainTextEdit *_description = nullptr;
  PickerButton *_dateButton = nullptr;
  ReceiptUploadField *_receipt = nullptr;
};

} // namespace detail

// The lists the form picks from.
struct ExpenseFormLists {
  QList<ExpenseLookup> branches;
  QList<ExpenseCategory> categories;
  QList<ExpenseLookup> paymentMethods;
  QList<ExpenseLookup> suppliers;
};

// Presents the form and answers the saved expense's number (none when it was closed without a
// save, also after the footer's delete). lockedMessage: the guard's refusal of the save.
// onDelete: the page's delete of the edited expense (the footer's Delete, enabled or not).
// onLateSuccess gets the number of a save that ended after a dismissal. A save waits for a
// receipt that is still uploading.
QCoro::Task<std::optional<QString>>
ExpenseFormSheet(QWidget *context, ExpenseFormLists lists, std::optional<Expense> editing,
                 std::optional<QString> lockedMessage, FormDeleteButton::OnDelete onDelete,
                 bool deleteEnabled, AppState &state,
                 std::function<void(const QString &number)> onLateSuccess = {});

// The same form reporting its save itself ("Expense recorded · <number>" on the context's
// messages), answering true after a save; onLateSuccess runs after that message when a save
// ends after the sheet was dismissed.
QCoro::Task<bool> showExpenseForm(QWidget *context, QList<ExpenseLookup> branches,
                                  QList<ExpenseCategory> categories, std::optional<Expense> editing,
                                  std::optional<QString> lockedMessage,
                                  FormDeleteButton::OnDelete onDelete,
                                  QList<ExpenseLookup> paymentMethods, AppState &state,
                                  QList<ExpenseLookup> suppliers,
                                  std::function<void()> onLateSuccess = {});

} // namespace kordal
