#pragma once
// The staff form (a new account or an edit: credentials, phone, role, type, pay, a chef's
// kitchens, working hours, joining date, address, the active switch) and the password reset
// sheet. Both send through the state's write and answer true when the change was made. The
// passwords they carry are never logged, shown or kept after the sheet closes.

#include "core/json.h"
#include "features/staff/model/staff_model.h"
#include "ui/ui_form_fields.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kordal {

class AppState;
class StaffDateField;
class StaffField;
class StaffSelect;
class StaffSwitchRow;

namespace detail {

// The form's body: the seven text fields and the draft (role, type, joining date, active,
// kitchens, the three errors). The sheet's submit reads it.
class StaffFormBody : public QWidget {
  Q_OBJECT
public:
  StaffFormBody(AppState &state, const std::optional<Json> &editing, const Json &roles,
                const Json &kitchens, bool isAdmin, QWidget *parent = nullptr);

  // The form as typed, with the draft.
  staff::StaffFormValues values() const;
  const staff::StaffFormErrors &errors() const { return _errors; }
  // Shows each error under its field (none clears it).
  void setErrors(const staff::StaffFormErrors &errors);
  // Selecting adds the kitchen, clearing removes it.
  void setKitchen(qint64 id, bool selected);
  void setType(const QString &type);

  QLineEdit *nameField() const { return _name; }
  // The kitchens field; shown only while the type is "chef".
  QWidget *kitchensField() const { return _kitchensField; }

private:
  void _showErrors();
  QString _errorText(const std::optional<staff::StaffFieldError> &error) const;

  AppState &_state;
  staff::StaffFormValues _draft;
  staff::StaffFormErrors _errors;
  QLineEdit *_name = nullptr;
  QLineEdit *_email = nullptr;
  QLineEdit *_password = nullptr;
  QLineEdit *_phone = nullptr;
  QPlainTextEdit *_address = nullptr;
  QLineEdit *_salary = nullptr;
  QLineEdit *_hours = nullptr;
  StaffField *_nameRow = nullptr;
  StaffField *_emailRow = nullptr;
  StaffField *_passwordRow = nullptr;
  QWidget *_kitchensField = nullptr;
  QList<QPair<qint64, QPushButton *>> _kitchenChips;
  StaffDateField *_joining = nullptr;
  StaffSwitchRow *_active = nullptr;
};

// The reset sheet's body: the new password and its error.
class StaffResetBody : public QWidget {
  Q_OBJECT
public:
  explicit StaffResetBody(AppState &state, QWidget *parent = nullptr);
  QString password() const;
  QLineEdit *passwordField() const { return _password; }
  void setError(const std::optional<QString> &error);
  const std::optional<QString> &error() const { return _error; }

private:
  QLineEdit *_password = nullptr;
  StaffField *_row = nullptr;
  std::optional<QString> _error;
};

} // namespace detail

struct StaffFormSheet {
  // ^[^\s@]+@[^\s@]+\.[^\s@]+$
  static const QRegularExpression &emailPattern();

  // Presents the form over the page. lockedMessage: the page's refusal of this write, shown as
  // the sheet's lock. onDelete: the page's delete of the member (the footer's Delete button),
  // disabled with deleteBlock as its tooltip when that is given. onLateSuccess runs when a save
  // ends after the sheet was dismissed.
  static QCoro::Task<bool> open(QWidget *context, std::optional<Json> editing, bool isAdmin,
                                Json kitchens, std::optional<QString> lockedMessage,
                                FormDeleteButton::OnDelete onDelete,
                                std::optional<QString> deleteBlock, Json roles, AppState &state,
                                std::function<void()> onLateSuccess = {});

  // The reset sheet of the member; lockedMessage: the refusal of the reset.
  static QCoro::Task<bool> openReset(QWidget *context, Json row,
                                     std::optional<QString> lockedMessage, AppState &state);
};

} // namespace kordal
