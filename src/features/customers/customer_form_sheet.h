#pragma once
// The sheet that adds a customer or edits one: phone (required, at least six digits), name,
// e-mail, date of birth and address. It sends a POST for a new customer or a PUT of the edited
// one and answers true when saved.

#include "core/json.h"
#include "features/customers/model/customers_model.h"
#include "ui/ui_form_fields.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace kordal {

class AppState;

namespace detail {

// The form's body; the sheet's submit reads it.
class CustomerFormBody : public QWidget {
  Q_OBJECT
public:
  CustomerFormBody(AppState &state, const std::optional<Json> &editing, QWidget *parent = nullptr);

  CustomerFormValues values() const;
  QLineEdit *phoneField() const { return _phone; }
  const QString &dob() const { return _dob; }
  const std::optional<QString> &phoneError() const { return _phoneError; }
  void setPhoneError(const std::optional<QString> &error);

  // Opens the day picker (1 January 120 years back to today) and keeps a pick.
  QCoro::Task<> _pickDob();

private:
  void _changed();

  AppState &_state;
  QString _dob;
  std::optional<QString> _phoneError;
  QLineEdit *_phone = nullptr;
  QLineEdit *_name = nullptr;
  QLineEdit *_email = nullptr;
  QPlainTextEdit *_address = nullptr;
  FieldRow *_phoneRow = nullptr;
  PickerButton *_dobButton = nullptr;
};

} // namespace detail

// Presents the form over the page. lockedMessage: the page's refusal of this write. onDelete:
// the page's delete of the edited customer (the footer's Delete button); none without one.
// onLateSuccess runs when a save ends after the sheet was dismissed.
QCoro::Task<bool> CustomerFormSheet(QWidget *context, std::optional<Json> editing,
                                    std::optional<QString> lockedMessage, AppState &state,
                                    FormDeleteButton::OnDelete onDelete = {},
                                    std::function<void()> onLateSuccess = {});

} // namespace kordal
