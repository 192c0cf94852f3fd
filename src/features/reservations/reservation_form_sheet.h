#pragma once
// The sheet that takes a new booking or changes one: the guest's name, phone and e-mail, the
// party size, the day and time, the branch and table, the status and special requests. It
// sends the booking as a POST for a new one or a PUT of the edited one.

#include "core/json.h"
#include "features/reservations/model/reservations_model.h"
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

// What the form holds besides its text fields; every change redraws the parts that show it.
struct ReservationDraft {
  QString date;
  QString time;
  ReservationPlace place;
  QString status = QStringLiteral("pending");
  std::optional<QString> nameError;
  std::optional<QString> phoneError;
  std::optional<QString> dateError;
  std::optional<QString> timeError;
};

// The form's body; the sheet's submit reads it.
class ReservationFormBody : public QWidget {
  Q_OBJECT
public:
  ReservationFormBody(AppState &state, Json branches, Json tables,
                      const std::optional<Json> &editing, QWidget *parent = nullptr);

  const ReservationDraft &draft() const { return _draft; }
  ReservationFormValues values() const;
  QLineEdit *nameField() const { return _name; }
  // None without two or more branches.
  FormSelect *branchSelect() const { return _branchSelect; }
  FormSelect *tableSelect() const { return _tableSelect; }
  FormSelect *statusSelect() const { return _statusSelect; }
  PickerButton *dateButton() const { return _date; }
  PickerButton *timeButton() const { return _time; }

  void setErrors(const std::optional<QString> &name, const std::optional<QString> &phone);
  // Under the date and the time; picking one clears its own.
  void setPickErrors(const std::optional<QString> &date, const std::optional<QString> &time);
  void _onBranchChanged(const QString &value);
  void _onTableChanged(const QString &value);

  QCoro::Task<> _pickTime();
  QCoro::Task<> _pickDate();

private:
  void _changed();
  void _setTableSelect();

  AppState &_state;
  Json _branches;
  Json _tables;
  ReservationDraft _draft;
  QLineEdit *_name = nullptr;
  QLineEdit *_phone = nullptr;
  QLineEdit *_email = nullptr;
  QLineEdit *_party = nullptr;
  QPlainTextEdit *_requests = nullptr;
  FieldRow *_nameRow = nullptr;
  FieldRow *_phoneRow = nullptr;
  PickerButton *_date = nullptr;
  PickerButton *_time = nullptr;
  FieldRow *_dateRow = nullptr;
  FieldRow *_timeRow = nullptr;
  FormSelect *_branchSelect = nullptr;
  FormSelect *_tableSelect = nullptr;
  FormSelect *_statusSelect = nullptr;
  QWidget *_tableBox = nullptr;
  QList<ReservationOption> _tableOptionsShown;
  bool _tableShownOnce = false;
};

} // namespace detail

// Presents the form over the page and answers the saved guest's name, or none when it closed
// without a save; the save reports itself. lockedMessage: the page's refusal of this write,
// shown as the sheet's lock. onDelete: the page's delete of the edited booking (the footer's
// Delete button); none without one. onLateSuccess gets the name of a save that ended after the
// sheet was dismissed.
QCoro::Task<std::optional<QString>>
ReservationFormSheet(QWidget *context, AppState &state, Json branches, Json tables,
                     std::optional<Json> editing, std::optional<QString> lockedMessage,
                     FormDeleteButton::OnDelete onDelete,
                     std::function<void(const QString &name)> onLateSuccess = {});

} // namespace kordal
