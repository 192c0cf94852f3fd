#pragma once
// The new-ticket form: subject, department, priority, what happened and screenshots. Sends the
// ticket and answers the created ticket's id (none when nothing was created or the answer named
// no id).

#include "features/support/model/support_model.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace kordal {

class AppState;
class AttachmentPicker;
class FormSelect;

namespace detail {

// The form's state and fields; the sheet's submit reads it.
class NewTicketBody : public QWidget {
  Q_OBJECT
public:
  NewTicketBody(AppState &state, QWidget *parent = nullptr);

  QLineEdit *subjectField() const { return _subject; }
  QPlainTextEdit *messageField() const { return _message; }
  AttachmentPicker *picker() const { return _picker; }
  const QString &department() const { return _department; }
  const QString &priority() const { return _priority; }
  const QList<SupportAttachment> &attachments() const { return _attachments; }
  // {"subject", "department", "priority", "message", "attachments"}, texts trimmed.
  Json payload() const;

private:
  void _changed();

  AppState &_state;
  QString _department = QStringLiteral("general");
  QString _priority = QStringLiteral("normal");
  QList<SupportAttachment> _attachments;
  QLineEdit *_subject = nullptr;
  QPlainTextEdit *_message = nullptr;
  AttachmentPicker *_picker = nullptr;
  QLabel *_priorityNote = nullptr;
};

} // namespace detail

// Presents the form over the context's window. lockedMessage: the refusal worked out at opening.
// onLateSuccess runs when a send ends after the sheet was dismissed.
QCoro::Task<std::optional<qint64>> showNewTicketSheet(QWidget *context, AppState &state,
                                                      std::optional<QString> lockedMessage,
                                                      std::function<void()> onLateSuccess = {});

} // namespace kordal
