#pragma once
// The thread of a ticket with its composer: messages as bubbles (the restaurant's own on the
// end side), their image thumbnails, an optional resolved notice, and the reply field with the
// image picker and Send. The reply's text and images stay until a send succeeds.

#include "features/support/model/support_model.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace kordal {

class AppState;
class AttachmentPicker;
class KitLabel;

class TicketThread : public QWidget {
  Q_OBJECT
public:
  using SendAction =
      std::function<QCoro::Task<bool>(QString text, QList<SupportAttachment> attachments)>;

  struct Fields {
    QList<SupportMessage> messages;
    QString ownAuthorType = QStringLiteral("tenant");
    bool sending = false;
    bool resolved = false; // shows the resolved notice above the composer
    std::optional<QString> blockedReason;
  };

  TicketThread(AppState &state, SendAction send, QWidget *parent = nullptr);

  // Rebuilds the messages when they changed; the reply being written stays.
  void setFields(Fields fields);
  const Fields &fields() const { return _fields; }

  // The widest a bubble may be for a thread of this width: 0.85 × width, at most 672.
  static double bubbleLimit(double width);
  double currentBubbleLimit() const;

  QPlainTextEdit *replyField() const { return _reply; }
  QPushButton *sendButton() const { return _send; }
  AttachmentPicker *picker() const { return _picker; }
  const QList<SupportAttachment> &attachments() const { return _attachments; }
  bool submitAllowed() const;
  // The unsent reply and its images, as a rebuilt thread takes them over.
  void restoreDraft(const QString &text, const QList<SupportAttachment> &attachments);
  void clearDraft();

  QCoro::Task<> _submit();

protected:
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;

private:
  void _rebuildMessages();
  void _updateComposer();
  void _applyBubbleLimit();
  void _scrollToEndSoon();
  void _scrollToEnd();

  AppState &_state;
  SendAction _sendAction;
  Fields _fields;
  bool _built = false;
  QList<SupportAttachment> _attachments;
  QVBoxLayout *_messagesColumn = nullptr;
  QWidget *_messagesBox = nullptr;
  QWidget *_anchor = nullptr;
  QWidget *_resolvedNotice = nullptr;
  QWidget *_lock = nullptr;
  KitLabel *_lockText = nullptr;
  QPlainTextEdit *_reply = nullptr;
  AttachmentPicker *_picker = nullptr;
  QWidget *_sendWrap = nullptr;
  QPushButton *_send = nullptr;
  KitLabel *_count = nullptr;
  QWidget *_countLine = nullptr;
  QList<QPointer<QWidget>> _bubbles;
};

} // namespace kordal
