/*
 * Shows one support ticket as a DetailPage: a header with badges, an error panel, an offline strip
 * and a body that holds a TicketThread. _update builds a JSON signature for each part, compares it
 * with the one last shown and rebuilds only the parts whose signature changed; after that it
 * pushes the messages and the send state into the thread. _load bumps a generation counter, so
 * only the newest read applies its result. _send posts the reply, reloads the ticket without the
 * placeholder, then clears the draft of whichever thread is current by then.
 */
#include "features/support/support_ticket_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "features/support/support_access.h"
#include "features/support/support_parts.h"
#include "features/support/support_texts.h"
#include "features/support/support_thread.h"
#include "ui/ui_button_text.h"
#include "ui/ui_error_text.h"
#include "ui/ui_icons.h"
#include "ui/ui_list_page.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_skeleton.h"
#include "ui/ui_theme.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kordal {

namespace {

// Sums up what the header shows of a ticket. Each message counts only by its id and its number of
// attachments, so a changed message text leaves the signature equal. Two loads of the same ticket
// give equal signatures, and _update then keeps the header it has.
Json supportTicketSignature(const SupportTicket &t) {
  Json messages = Json::array();
  for (const SupportMessage &m : t.messages)
    messages.push_back(Json{{"id", m.id}, {"n", m.attachments.size()}});
  return Json{{"id", t.id},
              {"subject", t.subject.toStdString()},
              {"status", t.status.toStdString()},
              {"priority", t.priority.toStdString()},
              {"department", t.department.toStdString()},
              {"createdAt", t.createdAt.value_or(QString()).toStdString()},
              {"messages", messages}};
}

} // namespace

SupportTicketScreen::SupportTicketScreen(AppState &state, qint64 ticketId, QWidget *parent)
    : DetailPage(state, QStringLiteral("Support ticket load"), FirstLoad::byPage, parent),
      _id(ticketId) {
  setObjectName(QStringLiteral("support-ticket-screen"));
  // The first callback clears both the header and body signatures, so both rebuild on the next
  // _update; the second callback clears only the body's.
  _watch(
      {.online = true, .session = false},
      [this] {
        _headerShown = Json();
        _bodyShown = Json();
        _update();
      },
      [this] {
        _bodyShown = Json();
        _update();
      });
  _update();
  // _update has already run with _loading at its initial true, so the placeholder shows before the
  // read finishes.
  fireAndForget(_load(), QStringLiteral("Support ticket load"));
}

SupportTicketScreen::~SupportTicketScreen() = default;

QString SupportTicketScreen::messagesPath() const {
  return QString::fromLatin1(kSupportTicketsPath) + u'/' + QString::number(_id) +
         QStringLiteral("/messages");
}

QWidget *SupportTicketScreen::_buildHeader() {
  // Whether the page sits on a navigator; this enables the back button, the first crumb's tap and
  // the header's back action.
  const bool closable = _onNavigator();
  // Without a ticket there is no header while loading; otherwise only a back button is shown,
  // which is disabled off a navigator, above the error panel.
  if (!_ticket) {
    if (_loading) return nullptr;
    QPushButton *back =
        headerButton(KitIcon::arrowBack, ColorRole::onSurface,
                     buttonText(_state.bilingual(SupportText::supportTickets)),
                     QStringLiteral("support-ticket-back"), ButtonKind::text, _popAction());
    back->setEnabled(closable);
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(back);
    line->addStretch(1);
    return box;
  }
  const SupportTicket &t = *_ticket;
  const QString locale = _state.locale();
  PageHeader::Fields fields;
  fields.title = t.subject;
  fields.subtitle =
      u'#' + QString::number(t.id) + QStringLiteral(" · ") + relativeTime(t.createdAt, locale);
  // The list crumb taps back only when the page can be popped; the subject crumb has no action.
  Crumb list{_state.bilingual(SupportText::supportTickets), {}};
  if (closable) list.onTap = _popAction();
  fields.crumbs = {list, Crumb{t.subject, {}}};
  auto *status = new StatusBadge(supportVocabLabel(supportStatuses(), t.status, locale),
                                 supportTone(supportStatusTone(t.status)), BadgeSize::md, true);
  status->setObjectName(QStringLiteral("support-ticket-status"));
  auto *priority =
      new StatusBadge(supportVocabLabel(supportPriorities(), t.priority, locale),
                      supportTone(supportPriorityTone(t.priority)), BadgeSize::md, true);
  priority->setObjectName(QStringLiteral("support-ticket-priority"));
  auto *department =
      new StatusBadge(supportDepartmentEmoji(t.department) + u' ' +
                          supportVocabLabel(supportDepartments(), t.department, locale),
                      StatusTone::neutral, BadgeSize::md, false);
  department->setObjectName(QStringLiteral("support-ticket-department"));
  fields.actions = {status, priority, department};
  fields.icon = KitIcon::supportAgent;
  if (closable) fields.onBack = _popAction();
  auto *header = new PageHeader(std::move(fields));
  header->setObjectName(QStringLiteral("support-ticket-header"));
  return header;
}

QWidget *SupportTicketScreen::_buildBody() {
  // Without a ticket the body is skeleton bars while loading, else null, so the error panel stands
  // alone.
  if (!_ticket) {
    if (!_loading) return nullptr;
    auto *bars = new QWidget;
    auto *column = new QVBoxLayout(bars);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(24);
    column->addWidget(new Skeleton(96, 18), 0, Qt::AlignLeft);
    column->addWidget(new Skeleton(288, 18), 0, Qt::AlignLeft);
    column->addStretch(1);
    auto *theme = new SkeletonTheme(bars);
    theme->setObjectName(QStringLiteral("support-ticket-placeholder"));
    return theme;
  }
  auto *card = new SupportPanel(18);
  card->setObjectName(QStringLiteral("support-thread-card"));
  // Inner padding is 24 from the medium size class up, 16 below it.
  const int inner = isAtLeast(this, WindowSize::medium) ? 24 : 16;
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(inner, inner, inner, inner);
  // The thread keeps the send action and may call it after the screen is gone; through the
  // QPointer such a call returns nothingDone() instead of using the destroyed screen.
  QPointer<SupportTicketScreen> self(this);
  TicketThread::SendAction send = [self](QString text, QList<SupportAttachment> attachments) {
    return self ? self->_send(std::move(text), std::move(attachments)) : nothingDone();
  };
  auto *thread = new TicketThread(_state, std::move(send), card);
  // A rebuild (size class, language, connection) keeps the reply being written.
  if (_thread) thread->restoreDraft(_thread->replyField()->toPlainText(), _thread->attachments());
  // Until this assignment _thread still names the old thread, which is why its draft could be read
  // above.
  _thread = thread;
  column->addWidget(_thread);
  return card;
}

void SupportTicketScreen::_update() {
  const std::string locale = _state.locale().toStdString();
  const Json ticket = _ticket ? supportTicketSignature(*_ticket) : Json();
  // Any change in locale, ticket signature, loading state or back availability rebuilds the whole
  // header.
  const Json header{
      {"locale", locale}, {"ticket", ticket}, {"loading", _loading}, {"back", _onNavigator()}};
  if (header != _headerShown) {
    _headerShown = header;
    _frame->setHeader(_buildHeader());
  }
  // Without a ticket the error panel says why: the error, or "Ticket not found".
  std::optional<QString> error = _error;
  if (!_ticket && !_loading && !error) error = _state.bilingual(SupportText::ticketNotFound);
  // The locale is part of the signature, so a language change sets the translated "not found" text
  // again.
  const Json errorShown{{"locale", locale}, {"error", error ? Json(error->toStdString()) : Json()}};
  if (errorShown != _errorShown) {
    _errorShown = errorShown;
    _frame->setError(error);
  }
  const bool offline = !_state.isOnline();
  // The offline strip appears only when there is a ticket to show from the cache.
  const Json strip{{"locale", locale}, {"offline", offline && _ticket.has_value()}};
  if (strip != _stripShown) {
    _stripShown = strip;
    QList<QWidget *> strips;
    if (offline && _ticket) {
      QWidget *notice = noticeStrip(kitIcon(KitIcon::wifiOff, ColorRole::secondary),
                                    _state.bilingual(SupportText::ticketOffline));
      notice->setObjectName(QStringLiteral("support-offline-notice"));
      strips << notice;
    }
    _frame->setStrips(strips);
  }
  // The body is rebuilt only on a language change or a move among placeholder, thread and nothing.
  // New messages do not rebuild it; they reach the thread through setFields below.
  const Json body{{"locale", locale},
                  {"hasTicket", _ticket.has_value()},
                  {"placeholder", !_ticket && _loading}};
  if (body != _bodyShown) {
    _bodyShown = body;
    _frame->setBody(_buildBody());
  }
  // Runs on every _update, so the thread always gets the current messages, sending flag and write
  // block.
  if (_ticket && _thread) {
    TicketThread::Fields fields;
    fields.messages = _ticket->messages;
    fields.sending = _sending;
    // Only the exact status "resolved" turns on the resolved notice.
    fields.resolved = _ticket->status == QLatin1String("resolved");
    fields.blockedReason = supportWriteBlock(_state, messagesPath());
    _thread->setFields(std::move(fields));
  }
}

// The override used for page loads always shows the placeholder.
QCoro::Task<> SupportTicketScreen::_load() { return _load(true); }

QCoro::Task<> SupportTicketScreen::_load(bool showSpinner) {
  QPointer<SupportTicketScreen> self(this);
  AppState &state = _state;
  // A load that finishes after a newer one started drops its result at the check below. This keeps
  // a slow earlier read from overwriting a fresher one.
  const quint64 generation = ++_generation;
  // With showSpinner false, as after a send, _loading stays false and the thread stays on screen
  // instead of the skeleton.
  if (showSpinner) {
    _loading = true;
    _update();
  }
  QString failure;
  Json reply;
  try {
    reply = co_await state.cachedRead(QStringLiteral("support-ticket-") + QString::number(_id),
                                      QString::fromLatin1(kSupportTicketsPath) + u'/' +
                                          QString::number(_id));
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  // self is checked first, because _generation lives in the screen.
  if (!self || generation != _generation) co_return;
  if (failure.isNull()) {
    // A null reply clears the ticket, and _update then shows "Ticket not found".
    if (reply.is_null())
      _ticket.reset();
    else
      _ticket = SupportTicket::fromJson(reply);
    _error.reset();
  } else {
    // A failed read keeps the previous _ticket, so the last copy stays visible with the error set.
    _error = failure;
  }
  _loading = false;
  _update();
}

// Returns true once the post succeeded, even if the screen is gone by then. Returns false after
// showing a snack on failure; the thread then keeps its draft.
QCoro::Task<bool> SupportTicketScreen::_send(QString text, QList<SupportAttachment> attachments) {
  // Taken before any await, so the failure snack can still show after the screen is destroyed.
  const Messenger messenger = messengerOf(this);
  QPointer<SupportTicketScreen> self(this);
  AppState &state = _state;
  // Set before the request so the thread shows the sending state at once.
  _sending = true;
  _update();
  Json body = Json::object();
  // The message is sent trimmed; the attachments follow as their toJson forms, in the given order.
  body["message"] = text.trimmed().toStdString();
  Json list = Json::array();
  for (const SupportAttachment &a : attachments) list.push_back(a.toJson());
  body["attachments"] = list;
  QString failure;
  try {
    co_await sendRowWrite(state, messagesPath(), body, QStringLiteral("POST"));
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!failure.isNull()) {
    showSnackOn(messenger, errorSnackText(state, failure));
    if (self) {
      _sending = false;
      _update();
    }
    co_return false;
  }
  // Reloads without the placeholder. self is checked again after this await, because the reload
  // can outlast the screen.
  if (self) co_await self->_load(false);
  if (!self) co_return true;
  _sending = false;
  _update();
  // The thread that sent may have been rebuilt meanwhile, its draft taken over by this one.
  if (_thread) _thread->clearDraft();
  co_return true;
}

} // namespace kordal

#include "moc_support_ticket_screen.cpp"
