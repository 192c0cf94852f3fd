#pragma once
// The salary form: one employee's salary for one month, with the live total, remaining amount and
// status, and for a new record the server's hour-based prefill of the base and deductions. An
// answer of the prefill applies only while the employee and month still match its request.

#include "core/json.h"
#include "features/staff/model/salary_model.h"
#include "ui/ui_form_fields.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace kordal {

class AppState;
class StaffMonthField;
class StaffSelect;

namespace detail {

class SalaryBody : public QWidget {
  Q_OBJECT
public:
  SalaryBody(AppState &state, const std::optional<Json> &editing, const Json &employees,
             const Json &paymentMethods, QWidget *parent = nullptr);

  bool isNew() const { return !_editing; }
  staff::SalaryFormValues values() const;
  const std::optional<QString> &error() const { return _error; }
  const std::optional<Json> &prefill() const { return _prefill; }
  bool prefilling() const { return _prefilling; }

  // As the user's choices; each clears the error and runs the prefill.
  void setEmployee(const QString &id);
  void setMonth(const QString &month);
  void setPaymentMethod(const QString &value);
  void setPaidAt(const QString &day);
  void setError(const std::optional<QString> &error);

  // Starts the prefill for the current employee and month (new records only).
  void runPrefill();
  // The answer (none: failed or no copy) of a prefill started as generation.
  void prefillFinished(const staff::SalaryPrefillRequest &request, quint64 generation,
                       const std::optional<Json> &answer);

private:
  void _refresh();

  AppState &_state;
  std::optional<Json> _editing;
  Json _employees;
  QString _employeeId;
  QString _month;
  QString _methodId;
  QString _paidAt;
  std::optional<QString> _error;
  std::optional<Json> _prefill;
  bool _prefilling = false;
  quint64 _prefillGeneration = 0;

  StaffSelect *_employeeSelect = nullptr;
  StaffMonthField *_monthField = nullptr;
  QLineEdit *_base = nullptr;
  QLineEdit *_overtime = nullptr;
  QLineEdit *_bonuses = nullptr;
  QLineEdit *_deductions = nullptr;
  QLineEdit *_paid = nullptr;
  QPlainTextEdit *_notes = nullptr;
  QVBoxLayout *_errorSlot = nullptr;
  QWidget *_errorBox = nullptr;
  QVBoxLayout *_prefillSlot = nullptr;
  QWidget *_prefillBox = nullptr;
  QVBoxLayout *_summarySlot = nullptr;
  QWidget *_summary = nullptr;
  QLabel *_remaining = nullptr;
  QVBoxLayout *_badgeSlot = nullptr;
  QWidget *_badge = nullptr;
  QWidget *_paidAtRow = nullptr;
};

} // namespace detail

struct SalaryFormSheet {
  // editing: the record (none: a new one); onDelete: the page's delete of the record, disabled
  // with deleteBlock as its tooltip when that is given.
  static QCoro::Task<bool> open(QWidget *context, std::optional<Json> editing, Json employees,
                                std::optional<QString> lockedMessage,
                                FormDeleteButton::OnDelete onDelete,
                                std::optional<QString> deleteBlock, Json paymentMethods,
                                AppState &state, std::function<void()> onLateSuccess = {});
};

} // namespace kordal
