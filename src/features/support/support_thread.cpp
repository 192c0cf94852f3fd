/*
 * Builds the conversation view of one support ticket: a column of message rows, a one-pixel end
 * anchor, a resolved notice and a composer with a reply box, attachment picker and send button.
 * The owner pushes state in through setFields, which rebuilds the rows only when the messages
 * differ and refreshes the composer every time. The enclosing QScrollArea is scrolled to the
 * anchor when the message count changes and on first show. Sending goes through the SendAction
 * given to the constructor, and the draft is cleared only when that action reports success.
 * _updateComposer derives every enabled and visible state from _fields and the draft, so each path
 * that changes either calls it.
 */
#include "features/support/support_thread.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "features/support/support_attachment_picker.h"
#include "features/support/support_parts.h"
#include "features/support/support_texts.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"
#include "ui/ui_web_address.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace kordal {

namespace {

// The widest a bubble may be in pixels; bubbleLimit takes 85% of the thread's width and caps it
// here, e.g. width 600 gives 510 while width 1000 gives 850, capped to 672.
constexpr double kBubbleCap = 672;

// The round avatar: support's verified mark in the primary colour, everyone else's storefront.
class SupportAvatar : public QWidget {
public:
  // Fixed at 32×32 and has no text, so the spoken name is all that accessibility tools get.
  SupportAvatar(bool support, const QString &spoken, QWidget *parent)
      : QWidget(parent), _support(support) {
    setFixedSize(32, 32);
    setAccessibleName(spoken);
  }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The fill is the ink colour at 12% alpha, so the disc is a faint tint of the icon's own
    // colour.
    QColor ink = _support ? themeColor(ColorRole::primary) : QColor::fromRgba(kSecondaryTextGrey);
    QColor fill = ink;
    fill.setAlphaF(0.12f);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QRectF(rect()));
    // A 17px icon centred in the 32px disc: the offset is (32 − 17) / 2 = 7.5 on each axis.
    const double s = 17;
    paintKitIcon(p, _support ? KitIcon::verifiedUser : KitIcon::storefront,
                 QRectF((width() - s) / 2, (height() - s) / 2, s, s), ink);
  }

private:
  bool _support;
};

// Caption-sized label at weight 400 in secondary ink, used for each message's age and the
// attachment count.
KitLabel *supportMuted(const QString &text, double size, QWidget *parent) {
  auto *label = new KitLabel(text, TextRole::caption, parent);
  setKitFont(label, size, 400);
  setInk(label, ColorRole::secondaryText);
  return label;
}

} // namespace

// Top to bottom: messages box, end anchor, resolved notice, a 16px gap, composer. Everything
// except the message rows is built once here; setFields only toggles and refills it.
TicketThread::TicketThread(AppState &state, SendAction send, QWidget *parent)
    : QWidget(parent), _state(state), _sendAction(std::move(send)) {
  setObjectName(QStringLiteral("support-thread"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  _messagesBox = new QWidget(this);
  _messagesColumn = new QVBoxLayout(_messagesBox);
  _messagesColumn->setContentsMargins(0, 0, 0, 0);
  _messagesColumn->setSpacing(16);
  column->addWidget(_messagesBox);
  // Measured by _scrollToEnd to find where the thread ends; _rebuildMessages gives it height 1, or
  // 0 when there are no messages.
  _anchor = new QWidget(this);
  _anchor->setObjectName(QStringLiteral("support-thread-end"));
  column->addWidget(_anchor);

  // Visibility follows _fields.resolved through _updateComposer.
  _resolvedNotice = new QWidget(this);
  auto *resolvedColumn = new QVBoxLayout(_resolvedNotice);
  resolvedColumn->setContentsMargins(0, 4, 0, 0);
  auto *resolved = new SupportPanel(Radius::md, _resolvedNotice);
  resolved->setObjectName(QStringLiteral("support-resolved-notice"));
  resolved->setTint(ColorRole::primary, 0.10, 0.25);
  auto *resolvedLine = new QHBoxLayout(resolved);
  resolvedLine->setContentsMargins(Spacing::md, Spacing::sm, Spacing::md, Spacing::sm);
  auto *resolvedIcon = new QLabel(resolved);
  resolvedIcon->setPixmap(kitIcon(KitIcon::checkCircle, ColorRole::primary).pixmap(18, 18));
  resolvedLine->addWidget(resolvedIcon, 0, Qt::AlignTop);
  auto *resolvedText = new QLabel(state.bilingual(SupportText::resolvedNotice), resolved);
  resolvedText->setObjectName(QStringLiteral("support-resolved-text"));
  resolvedText->setWordWrap(true);
  resolvedText->setTextFormat(Qt::PlainText);
  setInk(resolvedText, StatusTone::success);
  resolvedLine->addWidget(resolvedText, 1);
  resolvedColumn->addWidget(resolved);
  column->addWidget(_resolvedNotice);
  column->addSpacing(16);

  auto *composer = new SupportPanel(14, this);
  composer->setObjectName(QStringLiteral("support-composer"));
  auto *inner = new QVBoxLayout(composer);
  inner->setContentsMargins(12, 12, 12, 12);
  inner->setSpacing(10);
  // The row that shows the block reason above the reply box; it is visible only while a reason is
  // set.
  _lock = new QWidget(composer);
  _lock->setObjectName(QStringLiteral("support-composer-blocked"));
  auto *lockLine = new QHBoxLayout(_lock);
  lockLine->setContentsMargins(0, 0, 0, 0);
  lockLine->setSpacing(Spacing::sm);
  auto *lockIcon = new QLabel(_lock);
  lockIcon->setPixmap(kitIcon(KitIcon::lock, themeColor(ColorRole::secondary)).pixmap(16, 16));
  lockLine->addWidget(lockIcon, 0, Qt::AlignTop);
  _lockText = new KitLabel(QString(), TextRole::caption, _lock);
  setKitFont(_lockText, 12.5, 600);
  setInk(_lockText, StatusTone::warning);
  lockLine->addWidget(_lockText, 1);
  inner->addWidget(_lock);

  _reply = new QPlainTextEdit(composer);
  _reply->setObjectName(QStringLiteral("support-reply-body"));
  _reply->setPlaceholderText(state.bilingual(SupportText::replyHint));
  // The reply box grows between 3 and 6 lines of its font plus padding, e.g. a 20px line spacing
  // gives 60 to 120 pixels plus Spacing::md.
  const int line = QFontMetrics(_reply->font()).lineSpacing();
  _reply->setMinimumHeight(line * 3 + Spacing::md);
  _reply->setMaximumHeight(line * 6 + Spacing::md);
  inner->addWidget(_reply);

  auto *actions = new QWidget(composer);
  auto *actionRow = new QHBoxLayout(actions);
  actionRow->setContentsMargins(0, 0, 0, 0);
  actionRow->setSpacing(10);
  // The send handler checks this guard before starting the coroutine, so a click arriving while
  // the thread is torn down does nothing.
  QPointer<TicketThread> self(this);
  // The picker gets the address of _attachments and a callback that reruns _updateComposer, so the
  // send button and count line follow its changes.
  _picker = AttachmentPicker::keeping(
      state, this, &_attachments, [self] { self->_updateComposer(); }, actions);
  actionRow->addWidget(_picker, 1, Qt::AlignBottom);
  // A disabled button shows no tooltip: the wrap carries it.
  _sendWrap = new QWidget(actions);
  auto *wrapLine = new QHBoxLayout(_sendWrap);
  wrapLine->setContentsMargins(0, 0, 0, 0);
  _send = new QPushButton(kitIcon(KitIcon::send, ColorRole::onPrimary),
                          state.bilingual(SupportText::send), _sendWrap);
  _send->setObjectName(QStringLiteral("support-reply-send"));
  setButtonKind(_send, ButtonKind::primary);
  wrapLine->addWidget(_send);
  actionRow->addWidget(_sendWrap, 0, Qt::AlignBottom);
  inner->addWidget(actions);

  // An "n/max" line with a clip icon, hidden while there are no attachments.
  _countLine = new QWidget(composer);
  auto *countRow = new QHBoxLayout(_countLine);
  countRow->setContentsMargins(0, 0, 0, 0);
  countRow->setSpacing(Spacing::xs);
  auto *clip = new QLabel(_countLine);
  clip->setPixmap(kitIcon(KitIcon::attach, ColorRole::secondaryText).pixmap(14, 14));
  countRow->addWidget(clip);
  _count = supportMuted(QString(), 12, _countLine);
  _count->setObjectName(QStringLiteral("support-reply-count"));
  countRow->addWidget(_count);
  countRow->addStretch(1);
  inner->addWidget(_countLine);
  column->addWidget(composer);

  // Rechecks the composer on every keystroke, so the send button enables as soon as the text stops
  // being blank.
  connect(_reply, &QPlainTextEdit::textChanged, this, [this] { _updateComposer(); });
  // The click starts _submit without awaiting it; fireAndForget gets a label for the task.
  connect(_send, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->_submit(), QStringLiteral("Support reply"));
  });
  // Runs with empty fields: no rows, anchor height 0, messages box hidden.
  _rebuildMessages();
  _updateComposer();
}

double TicketThread::bubbleLimit(double width) { return std::min(0.85 * width, kBubbleCap); }

double TicketThread::currentBubbleLimit() const { return bubbleLimit(width()); }

// Compares the new messages with the old ones field by field; attachments are compared only by
// count, so new URLs with the same count do not rebuild. The composer is always refreshed, and the
// view scrolls only when the count changed, so a message edited in place does not move it.
void TicketThread::setFields(Fields fields) {
  const bool countChanged = fields.messages.size() != _fields.messages.size();
  bool messagesChanged = countChanged;
  if (!messagesChanged)
    for (qsizetype i = 0; i < fields.messages.size(); ++i) {
      const SupportMessage &a = fields.messages[i];
      const SupportMessage &b = _fields.messages[i];
      if (a.id != b.id || a.body != b.body || a.createdAt != b.createdAt ||
          a.attachments.size() != b.attachments.size() || a.authorName != b.authorName ||
          a.authorType != b.authorType) {
        messagesChanged = true;
        break;
      }
    }
  // Assigned only after the comparison, which reads the old messages.
  _fields = std::move(fields);
  if (messagesChanged) _rebuildMessages();
  _updateComposer();
  if (countChanged) _scrollToEndSoon();
}

void TicketThread::_rebuildMessages() {
  // Old rows go through deleteLater and stay alive until control returns to the event loop, while
  // their layout items are deleted at once.
  while (QLayoutItem *item = _messagesColumn->takeAt(0)) {
    if (QWidget *w = item->widget()) w->deleteLater();
    delete item;
  }
  _bubbles.clear();
  // The thumbnail side, 96 or 128, is chosen once per rebuild; resizing only reapplies the bubble
  // cap, so crossing a size class keeps the old side until the next rebuild.
  const bool compact = windowSizeOf(this) == WindowSize::compact;
  const int thumbSide = compact ? 96 : 128;
  for (const SupportMessage &message : _fields.messages) {
    // A message is drawn as its own when its author type equals ownAuthorType; the support styling
    // is chosen separately by the literal "support".
    const bool mine = message.authorType == _fields.ownAuthorType;
    const bool support = message.authorType == QLatin1String("support");
    auto *row = new QWidget(_messagesBox);
    row->setObjectName(QStringLiteral("support-message-") + QString::number(message.id));
    // Right-to-left puts the avatar on the right for one's own messages; the body is set back to
    // left-to-right so its contents read normally.
    row->setLayoutDirection(mine ? Qt::RightToLeft : Qt::LeftToRight);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    auto *avatarBox = new QWidget(row);
    auto *avatarColumn = new QVBoxLayout(avatarBox);
    avatarColumn->setContentsMargins(0, 2, 0, 0);
    avatarColumn->addWidget(new SupportAvatar(
        support, _state.bilingual(support ? SupportText::kordalSupport : SupportText::restaurant),
        avatarBox));
    avatarColumn->addStretch(1);
    line->addWidget(avatarBox, 0, Qt::AlignTop);
    auto *body = new QWidget(row);
    body->setLayoutDirection(Qt::LeftToRight);
    auto *texts = new QVBoxLayout(body);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    auto *header = new QWidget(body);
    auto *headerLine = new QHBoxLayout(header);
    headerLine->setContentsMargins(0, 0, 0, 0);
    headerLine->setSpacing(8);
    auto *author =
        new KitLabel(message.authorName.value_or(QStringLiteral("—")), TextRole::caption, header);
    author->setObjectName(QStringLiteral("support-message-author"));
    setKitFont(author, 12, 600);
    setInk(author, ColorRole::onSurface);
    KitLabel *age = supportMuted(relativeTime(message.createdAt, _state.locale()), 12, header);
    // The stretch goes before the header for one's own messages and after it for others, pushing
    // the author and age to the matching side.
    if (mine) headerLine->addStretch(1);
    headerLine->addWidget(author);
    headerLine->addWidget(age);
    if (!mine) headerLine->addStretch(1);
    texts->addWidget(header);
    // An empty body adds no bubble, so an attachment-only message shows just its header and
    // thumbnails.
    if (!message.body.isEmpty()) {
      texts->addSpacing(6);
      auto *bubble = new SupportPanel(16, body);
      bubble->setObjectName(QStringLiteral("support-bubble"));
      if (support)
        bubble->setTint(ColorRole::primary, 0.08, 0.15);
      else
        bubble->setMuted();
      auto *bubbleLine = new QVBoxLayout(bubble);
      bubbleLine->setContentsMargins(14, 10, 14, 10);
      auto *text = new QLabel(message.body, bubble);
      text->setObjectName(QStringLiteral("support-bubble-text"));
      text->setTextFormat(Qt::PlainText);
      text->setWordWrap(true);
      text->setAlignment(Qt::AlignLeft);
      text->setTextInteractionFlags(Qt::TextSelectableByMouse);
      setKitFont(text, 14, 400);
      bubbleLine->addWidget(text);
      // A row with a stretch on the far side, not an aligned item: an aligned item gets its
      // one-line size hint, and the wrapped text would be cut.
      auto *bubbleRow = new QHBoxLayout;
      bubbleRow->setContentsMargins(0, 0, 0, 0);
      if (mine) bubbleRow->addStretch(1);
      bubbleRow->addWidget(bubble);
      if (!mine) bubbleRow->addStretch(1);
      texts->addLayout(bubbleRow);
      // Kept so _applyBubbleLimit can recap widths on resize without a rebuild.
      _bubbles << bubble;
    }
    if (!message.attachments.isEmpty()) {
      texts->addSpacing(8);
      auto *thumbs = new QWidget(body);
      thumbs->setLayoutDirection(mine ? Qt::RightToLeft : Qt::LeftToRight);
      auto *flow = new FlowLayout(thumbs, 8, 8);
      flow->setContentsMargins(0, 0, 0, 0);
      for (const SupportAttachment &attachment : message.attachments) {
        // Each thumbnail's lambda holds its own copy of the URL, so it opens that image and not
        // the loop's last one.
        const QString url = attachment.url;
        flow->addWidget(new SupportThumbnail(
            attachment, thumbSide, [url] { openWebAddress(url); }, thumbs));
      }
      texts->addWidget(thumbs);
    }
    line->addWidget(body, 1);
    _messagesColumn->addWidget(row);
  }
  // An empty thread takes no height: the anchor shrinks to 0 and the messages box is hidden.
  _anchor->setFixedHeight(_fields.messages.isEmpty() ? 0 : 1);
  _messagesBox->setVisible(!_fields.messages.isEmpty());
  _applyBubbleLimit();
}

void TicketThread::_applyBubbleLimit() {
  // The max with 1 covers a zero width before the first layout, where 0.85 × 0 = 0.
  const int limit = static_cast<int>(currentBubbleLimit());
  for (const QPointer<QWidget> &bubble : _bubbles)
    if (bubble) bubble->setMaximumWidth(std::max(limit, 1));
}

// Needs no send in flight, no block reason, and either non-blank text or at least one attachment;
// e.g. "   " with nothing attached gives false.
bool TicketThread::submitAllowed() const {
  return !_fields.sending && !_fields.blockedReason &&
         (!_reply->toPlainText().trimmed().isEmpty() || !_attachments.isEmpty());
}

void TicketThread::_updateComposer() {
  const bool disabled = _fields.blockedReason.has_value() || _fields.sending;
  _resolvedNotice->setVisible(_fields.resolved);
  _lock->setVisible(_fields.blockedReason.has_value());
  _lockText->setText(_fields.blockedReason.value_or(QString()));
  // The reply box is made both read-only and disabled while blocked or sending.
  _reply->setReadOnly(disabled);
  _reply->setEnabled(!disabled);
  _picker->setPickerEnabled(!disabled);
  // An empty string clears the tooltip once the block is lifted.
  _sendWrap->setToolTip(_fields.blockedReason.value_or(QString()));
  _send->setEnabled(submitAllowed());
  _countLine->setVisible(!_attachments.isEmpty());
  _count->setText(QString::number(_attachments.size()) + u'/' +
                  QString::number(kSupportMaxAttachments));
}

QCoro::Task<> TicketThread::_submit() {
  // Checked again here because the state may have changed between the click and this run.
  if (!submitAllowed() || !_sendAction) co_return;
  QPointer<TicketThread> self(this);
  const QString text = _reply->toPlainText().trimmed();
  // Text and attachments are copied before the await; after a true result the whole draft is
  // cleared, including anything typed meanwhile.
  const QList<SupportAttachment> attachments = _attachments;
  const bool sent = co_await _sendAction(text, attachments);
  // A false result keeps the draft for another try; the guard stops the clear if the widget was
  // destroyed during the await.
  if (!sent || !self) co_return;
  clearDraft();
}

// Setting the text fires textChanged, and the picker is given the same list so that its display
// matches _attachments.
void TicketThread::restoreDraft(const QString &text, const QList<SupportAttachment> &attachments) {
  _reply->setPlainText(text);
  _attachments = attachments;
  _picker->setAttachments(attachments);
  _updateComposer();
}

void TicketThread::clearDraft() { restoreDraft(QString(), {}); }

void TicketThread::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  _applyBubbleLimit();
}

// Only the first show scrolls to the end; _built keeps later shows, such as returning to the page,
// where they are.
void TicketThread::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (_built) return;
  _built = true;
  _scrollToEndSoon();
}

void TicketThread::_scrollToEndSoon() {
  QPointer<TicketThread> self(this);
  // After the next drawn frame, so the rows have their sizes.
  QTimer::singleShot(0, this, [self] {
    if (self) self->_scrollToEnd();
  });
}

void TicketThread::_scrollToEnd() {
  // Rows just built may still have layout passes queued (wrapped texts take their height in a
  // second one): settle them, so the anchor is measured where it will be drawn.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  // No scroll when the anchor is hidden or the thread is not yet in a shown window.
  if (!_anchor->isVisibleTo(window())) return;
  QScrollArea *area = nullptr;
  // Walks up to the nearest ancestor QScrollArea; with none, or with one that has no content
  // widget, nothing scrolls.
  for (QWidget *w = parentWidget(); w && !area; w = w->parentWidget())
    area = qobject_cast<QScrollArea *>(w);
  if (!area || !area->widget()) return;
  QScrollBar *bar = area->verticalScrollBar();
  // The anchor's bottom in the scroll content's coordinates; the target puts it at the viewport's
  // bottom, e.g. a bottom of 1500 with a 600px viewport gives 900, clamped to the bar's range.
  const int anchorBottom = _anchor->mapTo(area->widget(), QPoint(0, _anchor->height())).y();
  const int target =
      std::clamp(anchorBottom - area->viewport()->height(), bar->minimum(), bar->maximum());
  // Parented to the bar and deleted when it stops, so repeated scrolls leave no animations behind.
  auto *animation = new QPropertyAnimation(bar, "value", bar);
  animation->setDuration(250);
  animation->setEndValue(target);
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace kordal

#include "moc_support_thread.cpp"
