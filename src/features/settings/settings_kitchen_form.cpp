/*
 * Presents the add and edit form of a kitchen station in a sheet and sends it. KitchenFormBody
 * holds the inputs: text fields are read live in draft(), while the active, auto-print and paper
 * choices live in its _draft, and _changed copies that state back onto the widgets.
 * KitchenFormSheet fills the sheet parameters and hands submission to submitKitchenForm, which
 * checks the name, sends a POST for a new station or a PUT for an existing one, shows a snack and
 * writes the saved name into a pointer it shares with saveRecordSheet.
 */
#include "features/settings/settings_kitchen_form.h"

#include "app_state/app_state.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_kitchens_texts.h"
#include "features/settings/settings_list_parts.h"
#include "ui/ui_error_text.h"
#include "ui/ui_form_save.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_messages.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>

namespace kordal {

namespace {

// Checks the name, sends the station and reports on the host taken before the send.
QCoro::Task<bool> submitKitchenForm(AppState &state, QPointer<detail::KitchenFormBody> body,
                                    std::optional<qint64> id, std::shared_ptr<QString> savedName,
                                    OperationKey key) {
  // The body can be gone if the sheet was closed before submit ran; the QPointer then reads null
  // and nothing is sent.
  if (!body) co_return false;
  // Taken before the await, so the success snack can still be shown through it after the send,
  // when the body may already be destroyed.
  const Messenger messenger = messengerOf(body);
  const KitchenDraft draft = body->draft();
  // A name of only spaces counts as empty: the error goes on the name row and no request is made.
  if (draft.name.trimmed().isEmpty()) {
    body->setNameError(state.bilingual(KitchensText::fieldRequired));
    co_return false;
  }
  const Json payload = kitchenPayload(draft);
  // Named before the await: a temporary of a conditional inside co_await is freed twice.
  const QString path = id ? kitchenPath(*id) : kKitchensPath;
  const QString method = id ? QStringLiteral("PUT") : QStringLiteral("POST");
  // A false result ends the submit with no snack and leaves savedName untouched.
  const bool sent = co_await sendSettingsWrite(state, path, payload, method, key, messenger);
  if (!sent) co_return false;
  showSnackOn(messenger,
              state.bilingual(id ? KitchensText::kitchenUpdated : KitchensText::kitchenCreated) +
                  QStringLiteral(" · ") + draft.name.trimmed());
  *savedName = draft.name.trimmed();
  co_return true;
}

} // namespace

namespace detail {

KitchenFormBody::KitchenFormBody(AppState &state, const std::optional<Json> &editing,
                                 QWidget *parent)
    : QWidget(parent), _state(state), _draft(kitchenDraftOf(editing)) {
  using namespace KitchensText;
  // The text inputs start from the draft but are read back from the widgets in draft(), so typing
  // never updates _draft itself.
  _name = new QLineEdit(_draft.name);
  _name->setObjectName(QStringLiteral("kitchen-name"));
  _name->setPlaceholderText(state.bilingual(nameHint));
  _description = new QPlainTextEdit(_draft.description);
  _description->setObjectName(QStringLiteral("kitchen-description"));
  _description->setPlaceholderText(state.bilingual(descriptionHint));
  _description->setTabChangesFocus(true);
  // Three lines of the current font plus 16 pixels of room for the frame and margins.
  _description->setFixedHeight(_description->fontMetrics().lineSpacing() * 3 + 16);
  _host = new QLineEdit(_draft.host);
  _host->setObjectName(QStringLiteral("kitchen-printer-host"));
  _host->setPlaceholderText(QStringLiteral("192.168.1.50"));
  _host->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoPredictiveText |
                             Qt::ImhNoAutoUppercase);
  _port = new QLineEdit(_draft.port);
  _port->setObjectName(QStringLiteral("kitchen-printer-port"));
  _port->setPlaceholderText(QStringLiteral("9100"));
  _port->setInputMethodHints(Qt::ImhDigitsOnly);
  _port->setFixedWidth(96);

  // The switches write into _draft, the only place their state is kept, and then run _changed so
  // the widgets match it.
  _active = new SwitchRow(
      state.bilingual(active), state.bilingual(activeLine), _draft.active,
      [this](bool on) {
        _draft.active = on;
        _changed();
      },
      QStringLiteral("kitchen-active"));
  _autoPrint = new SwitchRow(
      state.bilingual(autoPrint), state.bilingual(autoPrintLine), _draft.autoPrint,
      [this](bool on) {
        _draft.autoPrint = on;
        _changed();
      },
      QStringLiteral("kitchen-auto-print"));

  auto *address = new QWidget;
  auto *addressLine = new QHBoxLayout(address);
  addressLine->setContentsMargins(0, 0, 0, 0);
  addressLine->setSpacing(Spacing::sm);
  addressLine->addWidget(_host, 1);
  addressLine->addWidget(_port);

  auto *paperBox = new QWidget;
  auto *paperLine = new QHBoxLayout(paperBox);
  paperLine->setContentsMargins(0, 0, 0, 0);
  paperLine->setSpacing(Spacing::sm);
  // Each button's text doubles as the stored paper value, since _changed marks the button whose
  // text equals _draft.paper.
  for (const QString &paper : {QStringLiteral("80mm"), QStringLiteral("58mm")}) {
    auto *choice = new QPushButton(paper, paperBox);
    choice->setObjectName(QStringLiteral("kitchen-paper-") + paper);
    choice->setCheckable(true);
    connect(choice, &QPushButton::clicked, this, [this, paper] { choosePaper(paper); });
    paperLine->addWidget(choice);
    _papers << choice;
  }
  paperLine->addStretch(1);

  auto *help = new QLabel(state.bilingual(printerHelp));
  help->setTextFormat(Qt::PlainText);
  help->setWordWrap(true);
  setTextRole(help, TextRole::caption);
  setInk(help, ColorRole::secondaryText);

  _nameRow = new FieldRow(state.bilingual(name), _name, true);
  _paperRow = new FieldRow(state.bilingual(rollWidth), paperBox);
  // The roll width shows once an address is typed; its room is kept so the sheet does not
  // grow and move its buttons while the address is typed.
  QSizePolicy paperPolicy = _paperRow->sizePolicy();
  paperPolicy.setRetainSizeWhenHidden(true);
  _paperRow->setSizePolicy(paperPolicy);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::md);
  column->addWidget(_nameRow);
  column->addWidget(new FieldRow(state.bilingual(description), _description));
  column->addWidget(_active);
  column->addWidget(_autoPrint);
  column->addWidget(new FieldRow(state.bilingual(printerAddress), address));
  column->addWidget(help);
  column->addWidget(_paperRow);

  // textEdited fires only on user edits, so setting the text from code never clears a name error.
  connect(_name, &QLineEdit::textEdited, this, [this] {
    if (_nameError) setNameError(std::nullopt);
  });
  // textChanged rather than textEdited, so a host set from code also shows or hides the roll-width
  // row.
  connect(_host, &QLineEdit::textChanged, this, [this] { _changed(); });
  // Brings the error row, switches, paper row and paper buttons in line with the initial draft.
  _changed();
}

// Merges the live text of the four inputs into a copy of _draft, which supplies the switch and
// paper values.
KitchenDraft KitchenFormBody::draft() const {
  KitchenDraft draft = _draft;
  draft.name = _name->text();
  draft.description = _description->toPlainText();
  draft.host = _host->text();
  draft.port = _port->text();
  return draft;
}

void KitchenFormBody::setNameError(const std::optional<QString> &error) {
  _nameError = error;
  _changed();
}

void KitchenFormBody::choosePaper(const QString &paper) {
  _draft.paper = paper;
  _changed();
}

void KitchenFormBody::_changed() {
  _nameRow->setError(_nameError);
  _active->setValue(_draft.active);
  _autoPrint->setValue(_draft.autoPrint);
  // An address made only of spaces counts as empty and keeps the roll-width row hidden.
  _paperRow->setVisible(!_host->text().trimmed().isEmpty());
  for (QPushButton *choice : std::as_const(_papers)) {
    const bool on = choice->text() == _draft.paper;
    choice->setChecked(on);
    // Repolishes only when setButtonKind returns true, so unchanged buttons are not styled again
    // on every call.
    if (setButtonKind(choice, on ? ButtonKind::primary : ButtonKind::outlined)) repolish(choice);
  }
}

} // namespace detail

QCoro::Task<std::optional<QString>>
KitchenFormSheet(QWidget *context, std::optional<Json> editing,
                 std::optional<QString> lockedMessage, FormDeleteButton::OnDelete onDelete,
                 AppState &state, std::function<void(const QString &)> onLateSuccess) {
  // id is set whenever a record is being edited and stays empty for a new station.
  std::optional<qint64> id;
  if (editing) id = kitchenId(*editing);
  auto *body = new detail::KitchenFormBody(state, editing);
  FormSheet::Params params;
  params.appState = &state;
  params.title = state.bilingual(editing ? KitchensText::editKitchen : KitchensText::addKitchen);
  params.subtitle = state.bilingual(KitchensText::formSubtitle);
  params.submitLabel = state.bilingual(editing ? KitchensText::update : UiText::save);
  params.body = body;
  // The guard's method and path match what submitKitchenForm sends: PUT on kitchenPath(id) when
  // editing, POST on kKitchensPath otherwise.
  params.guardMethod = editing ? QStringLiteral("PUT") : QStringLiteral("POST");
  params.guardPath = id ? kitchenPath(*id) : kKitchensPath;
  params.lockedMessage = std::move(lockedMessage);
  addFormDelete(params, state, std::move(onDelete), QStringLiteral("kitchen-form-delete"), true);
  AppState *s = &state;
  // Guarded so the submit closure can tell when the body has been destroyed.
  QPointer<detail::KitchenFormBody> held(body);
  auto savedName = std::make_shared<QString>();
  // Captures a raw pointer to state, so the AppState has to outlive the sheet and any submit it
  // starts.
  params.onSubmit = [s, held, id, savedName](OperationKey key) {
    return submitKitchenForm(*s, held, id, savedName, key);
  };
  co_return co_await saveRecordSheet(context, std::move(params), body->nameField(), savedName,
                                     std::move(onLateSuccess));
}

} // namespace kordal

#include "moc_settings_kitchen_form.cpp"
