/*
 * Builds the new-ticket form and sends it. NewTicketBody holds the fields and the chosen
 * department, priority and attachments, and payload() turns them into the request body.
 * showNewTicketSheet places that body in a FormSheet whose submit action runs submitNewTicket.
 * That action checks the texts, posts the ticket and writes the created id into a shared slot. The
 * sheet's caller reads the slot once the sheet has closed.
 */
#include "features/support/support_new_ticket_sheet.h"

#include "app_state/app_state.h"
#include "features/support/support_access.h"
#include "features/support/support_attachment_picker.h"
#include "features/support/support_texts.h"
#include "ui/ui_error_text.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_messages.h"
#include "ui/ui_responsive.h"
#include "ui/ui_theme.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace kordal {

namespace {

constexpr int kSubjectMax = 160;

QList<FormSelectOption> supportOptions(const AppState &state, SupportVocabList list, bool emoji) {
  QList<FormSelectOption> options;
  for (const SupportVocab &entry : list) {
    QString label = state.bilingual(entry.label);
    // Only the department list asks for emoji, so its labels read as emoji, a space, then the
    // label.
    if (emoji) label = QString::fromUtf8(entry.emoji) + u' ' + label;
    options << FormSelectOption{label, QString::fromLatin1(entry.code)};
  }
  return options;
}

// The id of a create answer as a whole number; none when absent, null or not a number.
std::optional<qint64> supportCreatedId(const Json &answer) {
  const Json &id = jsonAt(answer, "id");
  // A missing or null id gives none. Otherwise the id's text, trimmed, must parse as a whole
  // number, so " 42 " gives 42 and "abc" gives none.
  if (id.is_null()) return std::nullopt;
  bool ok = false;
  const qint64 value = jsonText(id).trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return value;
}

QCoro::Task<bool> submitNewTicket(AppState &state, QPointer<detail::NewTicketBody> body,
                                  Messenger messenger,
                                  std::shared_ptr<std::optional<qint64>> created,
                                  OperationKey key) {
  // The body can be gone by the time the sheet submits, and then nothing is sent.
  if (!body) co_return false;
  const Json payload = body->payload();
  // payload() has already trimmed both texts, so a subject of only spaces counts as empty here.
  if (payload["subject"].get<std::string>().empty()) {
    showSnackOn(messenger, state.bilingual(SupportText::addSubject));
    co_return false;
  }
  if (payload["message"].get<std::string>().empty()) {
    showSnackOn(messenger, state.bilingual(SupportText::describeProblem));
    co_return false;
  }
  const QString subject = QString::fromStdString(payload["subject"].get<std::string>());
  QString failure;
  Json answer;
  try {
    // The sheet's operation key is passed through with the POST.
    answer = co_await state.sendMutation(QString::fromLatin1(kSupportTicketsPath), payload,
                                         QStringLiteral("POST"), key);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  // A send failure shows the error snack and answers false. created is left as it was.
  if (!failure.isNull()) {
    showSnackOn(messenger, errorSnackText(state, failure));
    co_return false;
  }
  *created = supportCreatedId(answer);
  showSnackOn(messenger,
              state.bilingual(SupportText::ticketSent) + QStringLiteral(" · ") + subject);
  co_return true;
}

QWidget *supportField(const QString &label, QWidget *control, bool required,
                      QLabel *note = nullptr) {
  auto *box = new QWidget;
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The control goes in a labelled row, with the optional note 4 below it.
  column->addWidget(new FieldRow(label, control, required));
  if (note) {
    column->addSpacing(4);
    column->addWidget(note);
  }
  return box;
}

QLabel *supportNote(const QString &text) {
  auto *note = new QLabel(text);
  note->setWordWrap(true);
  // Plain text, so note texts are never read as markup.
  note->setTextFormat(Qt::PlainText);
  setKitFont(note, 11, 400);
  setInk(note, ColorRole::secondaryText);
  return note;
}

} // namespace

namespace detail {

NewTicketBody::NewTicketBody(AppState &state, QWidget *parent) : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("support-new-ticket"));
  _subject = new QLineEdit;
  _subject->setObjectName(QStringLiteral("support-subject"));
  // The field stops input at 160 characters, so the counter never reads above 160/160.
  _subject->setMaxLength(kSubjectMax);
  _subject->setPlaceholderText(state.bilingual(SupportText::subjectHint));
  auto *counter = supportNote(QStringLiteral("0/%1").arg(kSubjectMax));
  counter->setObjectName(QStringLiteral("support-subject-counter"));
  counter->setAlignment(Qt::AlignRight);
  connect(_subject, &QLineEdit::textChanged, counter, [counter](const QString &text) {
    // For example, a 12-character subject shows "12/160".
    counter->setText(QStringLiteral("%1/%2").arg(text.size()).arg(kSubjectMax));
  });

  QPointer<NewTicketBody> self(this);
  auto *department = new FormSelect(
      _department, std::nullopt, supportOptions(state, supportDepartments(), true),
      [self](const QString &value) {
        // Department changes only store the value. The priority note does not depend on the
        // department.
        if (self) self->_department = value;
      },
      QStringLiteral("support-department"));
  auto *priority = new FormSelect(
      _priority, std::nullopt, supportOptions(state, supportPriorities(), false),
      [self](const QString &value) {
        if (!self) return;
        self->_priority = value;
        self->_changed();
      },
      QStringLiteral("support-priority"));
  _priorityNote = supportNote(QString());
  _priorityNote->setObjectName(QStringLiteral("support-priority-note"));

  _message = new QPlainTextEdit;
  _message->setObjectName(QStringLiteral("support-message"));
  _message->setPlaceholderText(state.bilingual(SupportText::messageHint));
  _message->setTabChangesFocus(true);
  const int line = QFontMetrics(_message->font()).lineSpacing();
  // The message box grows from four to eight lines of its own font, plus medium padding.
  _message->setMinimumHeight(line * 4 + Spacing::md);
  _message->setMaximumHeight(line * 8 + Spacing::md);

  // The picker writes into _attachments for as long as this body lives. It has no parent until the
  // layout below takes it in.
  _picker = AttachmentPicker::keeping(state, this, &_attachments, {}, nullptr);

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::lg);
  column->addWidget(supportField(state.bilingual(SupportText::subject), _subject, true, counter));
  column->addWidget(new FieldPair(
      supportField(state.bilingual(SupportText::department), department, false),
      supportField(state.bilingual(SupportText::priority), priority, false, _priorityNote), this));
  column->addWidget(supportField(state.bilingual(SupportText::whatHappened), _message, true));
  column->addWidget(supportField(state.bilingual(SupportText::screenshots), _picker, false,
                                 supportNote(state.bilingual(SupportText::screenshotsHelp))));
  // Sets the priority note for the starting priority, "normal".
  _changed();
}

Json NewTicketBody::payload() const {
  Json body = Json::object();
  body["subject"] = _subject->text().trimmed().toStdString();
  body["department"] = _department.toStdString();
  body["priority"] = _priority.toStdString();
  body["message"] = _message->toPlainText().trimmed().toStdString();
  Json list = Json::array();
  // Always present, as an empty array when no image was attached.
  for (const SupportAttachment &a : _attachments) list.push_back(a.toJson());
  body["attachments"] = list;
  return body;
}

void NewTicketBody::_changed() {
  // Only "urgent" switches the note to its warning text in the error colour.
  const bool urgent = _priority == QLatin1String("urgent");
  _priorityNote->setText(
      _state.bilingual(urgent ? SupportText::urgentHelp : SupportText::priorityHelp));
  setInk(_priorityNote, urgent ? ColorRole::error : ColorRole::secondaryText);
}

} // namespace detail

QCoro::Task<std::optional<qint64>> showNewTicketSheet(QWidget *context, AppState &state,
                                                      std::optional<QString> lockedMessage,
                                                      std::function<void()> onLateSuccess) {
  const Messenger messenger = messengerOf(context);
  auto *body = new detail::NewTicketBody(state);
  FormSheet::Params params;
  params.appState = &state;
  params.title = state.bilingual(SupportText::newTicket);
  params.subtitle = state.bilingual(SupportText::newTicketSubtitle);
  // Windows of medium size or larger get the longer submit label.
  params.submitLabel = state.bilingual(
      isAtLeast(context, WindowSize::medium) ? SupportText::sendToSupport : SupportText::send);
  params.body = body;
  // The sheet guards a POST to the tickets path, the same request submitNewTicket sends.
  params.guardMethod = QStringLiteral("POST");
  params.guardPath = QString::fromLatin1(kSupportTicketsPath);
  params.lockedMessage = std::move(lockedMessage);
  AppState *s = &state;
  // A QPointer, so a submit that arrives after the body is destroyed answers false instead of
  // reading freed memory.
  QPointer<detail::NewTicketBody> held(body);
  // The form state outlives the sheet: the id is read after it has closed.
  auto created = std::make_shared<std::optional<qint64>>();
  // The lambda copies the state pointer, the body pointer, the messenger and the shared slot, so
  // it does not depend on this coroutine's frame.
  params.onSubmit = [s, held, messenger, created](OperationKey key) {
    return submitNewTicket(*s, held, messenger, created, key);
  };
  auto *sheet = new FormSheet(std::move(params));
  sheet->setInitialFocus(body->subjectField());
  if (onLateSuccess)
    QObject::connect(sheet, &FormSheet::lateSuccess, sheet, std::move(onLateSuccess));
  const bool saved = co_await showFormSheet(context, sheet);
  Q_UNUSED(saved);
  // Only the slot decides the result. The slot is still none if the sheet closed before a send
  // succeeded; a send that finishes later is reported through onLateSuccess.
  const std::optional<qint64> id = *created;
  co_return id;
}

} // namespace kordal

#include "moc_support_new_ticket_sheet.cpp"
