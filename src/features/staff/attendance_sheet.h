#pragma once
// The correction sheet of one attendance record: its check-in and check-out times (picked or
// cleared) and its status, sent back in one PUT; the server recomputes the worked minutes.

#include "core/json.h"
#include "features/staff/model/attendance_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QToolButton;

namespace kordal {

class AppState;
class PickerButton;
class StaffSelect;

namespace detail {

// The form state of the sheet; the body redraws on every change.
struct AttendanceEditDraft {
  staff::AttendanceTimeDraft checkIn;
  staff::AttendanceTimeDraft checkOut;
  QString status;
  std::optional<QString> error;
};

// The sheet's body: the error, the two time buttons with their clear buttons, the status select
// and the note.
class AttendanceEditBody : public QWidget {
  Q_OBJECT
public:
  // date: the day (yyyy-MM-dd) the record is corrected on.
  AttendanceEditBody(AppState &state, const Json &record, QString date, QWidget *parent = nullptr);

  const AttendanceEditDraft &draft() const { return _draft; }
  void setError(const std::optional<QString> &error);
  void setStatus(const QString &status);
  // Opens the time picker of the check-in (true) or the check-out; a pick replaces that time.
  QCoro::Task<> pickTime(bool checkIn);
  void clearTime(bool checkIn);

  PickerButton *timeButton(bool checkIn) const { return checkIn ? _inButton : _outButton; }
  QToolButton *clearButton(bool checkIn) const { return checkIn ? _inClear : _outClear; }

private:
  void _refresh();

  AppState &_state;
  QString _date;
  AttendanceEditDraft _draft;
  QWidget *_errorBox = nullptr;
  PickerButton *_inButton = nullptr;
  PickerButton *_outButton = nullptr;
  QToolButton *_inClear = nullptr;
  QToolButton *_outClear = nullptr;
  StaffSelect *_status = nullptr;
};

} // namespace detail

struct AttendanceEditSheet {
  // Presents the sheet over context for the record on the date (yyyy-MM-dd) it is corrected
  // on; lockedMessage: the refusal of the write. True when a correction was saved.
  static QCoro::Task<bool> open(QWidget *context, QString date,
                                std::optional<QString> lockedMessage, Json record, AppState &state);
};

} // namespace kordal
