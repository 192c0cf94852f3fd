#pragma once
// The sheets of the leave pages: the review of an application (approve or reject with a note),
// the leave type form (add, edit, and delete from its footer) and the leave application of the
// own leave page. Each sends through the state's write and answers true when the change was made.

#include "core/json.h"
#include "ui/ui_form_fields.h"

#include <QCoroTask>
#include <QMap>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace kordal {

class AppState;
class StaffDateField;
class StaffField;
class StaffSwitchRow;

namespace detail {

// The review's note.
class LeaveNoteBody : public QWidget {
  Q_OBJECT
public:
  explicit LeaveNoteBody(AppState &state, QWidget *parent = nullptr);
  QString note() const;
  QPlainTextEdit *noteField() const { return _note; }

private:
  QPlainTextEdit *_note = nullptr;
};

// The leave type form: name, days a year, paid and active; the name's error lives until the
// next key typed in the name.
class LeaveTypeBody : public QWidget {
  Q_OBJECT
public:
  LeaveTypeBody(AppState &state, const std::optional<Json> &editing, QWidget *parent = nullptr);
  QString name() const;
  QString daysText() const;
  bool isPaid() const { return _isPaid; }
  bool isActive() const { return _isActive; }
  const std::optional<QString> &error() const { return _error; }
  void setError(const std::optional<QString> &error);
  QLineEdit *nameField() const { return _name; }

private:
  QLineEdit *_name = nullptr;
  QLineEdit *_days = nullptr;
  StaffField *_nameRow = nullptr;
  bool _isPaid = true;
  bool _isActive = true;
  std::optional<QString> _error;
};

// The leave application: the type, the two dates with their day count, the reason, and the
// form's error above them.
class LeaveApplyBody : public QWidget {
  Q_OBJECT
public:
  LeaveApplyBody(AppState &state, const Json &types, const Json &balances,
                 QWidget *parent = nullptr);
  QString typeId() const { return _typeId; }
  QString startDate() const { return _start; }
  QString endDate() const { return _end; }
  QString reason() const;
  const std::optional<QString> &error() const { return _error; }
  QString totalDaysText() const;

  // As the user's choices: a start later than the end moves the end along; each clears the error.
  void setType(const QString &id);
  void setStart(const QString &date);
  void setEnd(const QString &date);
  void setError(const std::optional<QString> &error);

private:
  void _refresh();

  AppState &_state;
  QString _typeId;
  QString _start;
  QString _end;
  std::optional<QString> _error;
  QVBoxLayout *_errorSlot = nullptr;
  QWidget *_errorBox = nullptr;
  QVBoxLayout *_summarySlot = nullptr;
  QWidget *_summary = nullptr;
  StaffDateField *_endField = nullptr;
  QPlainTextEdit *_reason = nullptr;
};

} // namespace detail

struct LeaveReviewSheet {
  // action: "approve" or "reject"; names: the employees' names for the applicant.
  static QCoro::Task<bool> open(QWidget *context, QString action, Json row,
                                QMap<qint64, QString> names, std::optional<QString> lockedMessage,
                                AppState &state, std::function<void()> onLateSuccess = {});
};

struct LeaveTypeFormSheet {
  // onDelete: the page's delete of the type (the footer's Delete), disabled with deleteBlock as
  // its tooltip when that is given.
  static QCoro::Task<bool> open(QWidget *context, std::optional<Json> editing,
                                std::optional<QString> lockedMessage,
                                FormDeleteButton::OnDelete onDelete,
                                std::optional<QString> deleteBlock, AppState &state,
                                std::function<void()> onLateSuccess = {});
};

struct LeaveApplySheet {
  static QCoro::Task<bool> open(QWidget *context, Json balances,
                                std::optional<QString> lockedMessage, AppState &state, Json types,
                                std::function<void()> onLateSuccess = {});
};

} // namespace kordal
