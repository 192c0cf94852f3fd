/*
 * Builds the payment gateway settings screen: one GatewayCard per entry of gatewaySpecs(), each
 * filled from its matching row of the last loaded answer. load reads that answer, bumps the
 * revision and clears the build key, so the next _update rebuilds every card; until the first
 * answer arrives, _update shows a skeleton instead. Each card keeps its own switch flags and text
 * fields and turns them into a JSON body. On Save, a card hands that body through its onSave
 * callback to the screen's saveGateway, which sends a PUT, shows a snack and reloads. A card can
 * save only when the user may edit, no write block applies, an answer has been loaded and it came
 * from the server.
 */
#include "features/settings/settings_gateways_screen.h"

#include "core/async.h"
#include "data/error_text.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_general_texts.h"
#include "features/settings/settings_guard.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace kordal {

namespace {

// Picks the kit icon for the card header. Card and cash share the payments icon, and the trailing
// return covers any enum value outside the listed cases.
KitIcon gatewayKitIcon(GatewayIcon icon) {
  switch (icon) {
  case GatewayIcon::phone: return KitIcon::wallet;
  case GatewayIcon::card: return KitIcon::payments;
  case GatewayIcon::cash: return KitIcon::payments;
  }
  return KitIcon::payments;
}

// An unknown provider key is shown as the raw key, so a provider added to the catalogue without a
// text, e.g. "paypal", still gets a title.
QString gatewayName(const AppState &state, const QString &provider) {
  using namespace SettingsGeneralText;
  static const QMap<QString, BilingualText> names{{QStringLiteral("bkash"), bkash},
                                                  {QStringLiteral("nagad"), nagad},
                                                  {QStringLiteral("card"), card},
                                                  {QStringLiteral("cod"), cod},
                                                  {QStringLiteral("rocket"), rocket}};
  const auto it = names.constFind(provider);
  return it == names.constEnd() ? provider : state.bilingual(*it);
}

// An unknown provider gets an empty description. "rocket" has a name above but no entry here, so
// it would also get an empty string.
QString gatewayDescription(const AppState &state, const QString &provider) {
  using namespace SettingsGeneralText;
  static const QMap<QString, BilingualText> about{{QStringLiteral("bkash"), bkashAbout},
                                                  {QStringLiteral("nagad"), nagadAbout},
                                                  {QStringLiteral("card"), cardAbout},
                                                  {QStringLiteral("cod"), codAbout}};
  const auto it = about.constFind(provider);
  return it == about.constEnd() ? QString() : state.bilingual(*it);
}

// An unknown field key falls back to the key itself, so a credential field without a text still
// shows a label.
QString gatewayFieldLabel(const AppState &state, const QString &key) {
  using namespace SettingsGeneralText;
  static const QMap<QString, BilingualText> labels{
      {QStringLiteral("appKey"), appKey},
      {QStringLiteral("appSecret"), appSecret},
      {QStringLiteral("username"), username},
      {QStringLiteral("password"), password},
      {QStringLiteral("baseUrl"), baseUrl},
      {QStringLiteral("merchantId"), merchantId},
      {QStringLiteral("merchantNumber"), merchantNumber},
      {QStringLiteral("publicKey"), publicKey},
      {QStringLiteral("privateKey"), privateKey},
      {QStringLiteral("label"), displayLabel},
      {QStringLiteral("instructions"), instructions}};
  const auto it = labels.constFind(key);
  return it == labels.constEnd() ? key : state.bilingual(*it);
}

// Renders the pixmap at the device pixel ratio of context, so the icon stays sharp on high-density
// screens. context is dereferenced and must not be null.
QLabel *gatewayIconLabel(KitIcon icon, const QColor &color, int size, QWidget *context) {
  auto *label = new QLabel;
  label->setPixmap(kitIconPixmap(icon, color, size, context->devicePixelRatioF()));
  label->setFixedSize(size, size);
  return label;
}

// Plain text format keeps caption text from being parsed as rich text.
QLabel *gatewayCaption(const QString &text, ColorRole ink) {
  auto *label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  setTextRole(label, TextRole::caption);
  setInk(label, ink);
  return label;
}

// An icon, an optional title and a wrapped text in a soft box.
QWidget *gatewayNote(QWidget *context, KitIcon icon, const std::optional<QString> &title,
                     const QString &text, const QString &key) {
  auto *note = new QWidget;
  // The object name is the caller's key, e.g. "gateway-security-note", so the note can be found by
  // name.
  note->setObjectName(key);
  auto *row = new QHBoxLayout(note);
  row->setContentsMargins(Spacing::md, Spacing::md, Spacing::md, Spacing::md);
  row->setSpacing(Spacing::md);
  // The icon is top-aligned so it stays level with the first line when the text wraps to several
  // lines.
  row->addWidget(gatewayIconLabel(icon, themeColor(ColorRole::primary), 18, context), 0,
                 Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xxs);
  if (title) {
    auto *head = new QLabel(*title);
    head->setTextFormat(Qt::PlainText);
    setTextRole(head, TextRole::section);
    texts->addWidget(head);
  }
  texts->addWidget(gatewayCaption(text, ColorRole::secondaryText));
  row->addLayout(texts, 1);
  return note;
}

// A small round dot in the success or muted colour.
class GatewayDot : public QWidget {
public:
  explicit GatewayDot(QWidget *parent = nullptr) : QWidget(parent) { setFixedSize(8, 8); }
  // Stores the flag and schedules a repaint; the colour is chosen only in paintEvent.
  void setOn(bool on) {
    _on = on;
    update();
  }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(_on ? toneColor(StatusTone::success) : themeColor(ColorRole::secondaryText));
    p.drawEllipse(rect());
  }

private:
  bool _on = false;
};

} // namespace

// ---------------------------------------------------------------------------- card

GatewayCard::GatewayCard(Fields fields, QWidget *parent) : QWidget(parent), _f(std::move(fields)) {
  using namespace SettingsGeneralText;
  // appState is dereferenced unchecked, so Fields must carry an AppState that outlives the card.
  AppState &state = *_f.appState;
  const QString provider = _f.gateway.provider;
  // Every child's object name starts with this prefix, e.g. "gateway-bkash-active" or
  // "gateway-bkash-save".
  const QString prefix = QStringLiteral("gateway-") + provider;
  const Json &row = _f.row;
  // The initial switch flags come from the row. After that, the members are the only source of
  // truth: the switches, dot, footer text and body() all read them.
  _activeOn = lenientBool(jsonAt(row, "isActive"));
  _liveOn = lenientBool(jsonAt(row, "isLive"));

  QList<QWidget *> children;
  const bool configuredRow = lenientBool(jsonAt(row, "configured"));
  StatusBadge *badge = nullptr;
  // Providers that need a secret show "configured" or "not set" from the row's configured flag.
  // Providers without a secret always show "no keys needed" in the success tone.
  if (_f.gateway.hasSecret())
    badge =
        new StatusBadge(state.bilingual(configuredRow ? configured : notSet),
                        configuredRow ? StatusTone::success : StatusTone::warning, BadgeSize::sm);
  else
    badge = new StatusBadge(state.bilingual(noKeysNeeded), StatusTone::success, BadgeSize::sm);
  badge->setObjectName(prefix + QStringLiteral("-status"));
  auto *badgeRow = new QWidget;
  auto *badgeLayout = new QHBoxLayout(badgeRow);
  badgeLayout->setContentsMargins(0, 0, 0, 0);
  badgeLayout->addWidget(badge);
  badgeLayout->addStretch(1);
  children << badgeRow;

  // Each switch callback stores its flag and calls _update. _update also relabels the live switch,
  // and body() then carries the new flag, so changed() sees the toggle.
  _active = new SwitchRow(
      state.bilingual(active), state.bilingual(activeLine), _activeOn,
      [this](bool on) {
        _activeOn = on;
        _update();
      },
      prefix + QStringLiteral("-active"));
  _live = new SwitchRow(
      state.bilingual(_liveOn ? liveMode : sandboxMode),
      state.bilingual(_liveOn ? liveLine : sandboxLine), _liveOn,
      [this](bool on) {
        _liveOn = on;
        _update();
      },
      prefix + QStringLiteral("-live"));
  children << _active << _live;

  // The credentials box is built only when the spec lists fields. Otherwise _credentials stays
  // empty and the body carries no credential texts.
  if (!_f.gateway.fields.isEmpty()) {
    auto *box = new QWidget;
    box->setObjectName(prefix + QStringLiteral("-credentials"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Spacing::md);
    auto *head = new QHBoxLayout;
    head->setSpacing(Spacing::xs);
    head->addWidget(
        gatewayIconLabel(KitIcon::lock, themeColor(ColorRole::secondaryText), 14, this));
    head->addWidget(new SectionLabel(state.bilingual(credentials)), 1);
    column->addLayout(head);
    const Json &saved = jsonAt(row, "credentials");
    for (const GatewayField &field : _f.gateway.fields) {
      auto *edit = new QLineEdit;
      edit->setObjectName(prefix + QLatin1Char('-') + field.key);
      // body() and _update reach every credential edit through this map, keyed by field key.
      _credentials.insert(field.key, edit);
      QWidget *input = edit;
      if (field.secret) {
        // Write-only: a saved secret is never put back into the field.
        edit->setEchoMode(QLineEdit::Password);
        edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData |
                                  Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
        // Whether the server holds a value only changes the placeholder dots, the icon and the
        // help text. The edit itself starts empty, so the saved secret never reaches the widget.
        const bool set = isCredentialSet(row, field.key);
        edit->setPlaceholderText(set ? QStringLiteral("••••••••") : state.bilingual(enterValue));
        auto *wrap = new QWidget;
        auto *stack = new QVBoxLayout(wrap);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(Spacing::xxs);
        stack->addWidget(edit);
        auto *help = new QHBoxLayout;
        help->setSpacing(Spacing::xs);
        help->addWidget(gatewayIconLabel(
            set ? KitIcon::checkCircle : KitIcon::close,
            set ? toneColor(StatusTone::success) : themeColor(ColorRole::secondaryText), 14, this));
        QLabel *helpText = gatewayCaption(state.bilingual(set ? secretSetHelp : secretUnsetHelp),
                                          ColorRole::secondaryText);
        helpText->setObjectName(prefix + QLatin1Char('-') + field.key + QStringLiteral("-help"));
        help->addWidget(helpText, 1);
        stack->addLayout(help);
        input = wrap;
      } else {
        // Non-secret fields are prefilled from the row's credentials object under the same key.
        edit->setText(jsonText(jsonAt(saved, field.key.toStdString())));
        edit->setInputMethodHints(Qt::ImhUrlCharactersOnly);
        // A spec default, when present, is shown only as a placeholder, not as text. An empty
        // field therefore stays empty in the body.
        edit->setPlaceholderText(field.defaultValue.value_or(QString()));
      }
      column->addWidget(new SettingsField(gatewayFieldLabel(state, field.key), input));
    }
    children << box;
  }

  const Json &config = jsonAt(row, "config");
  // The label and instructions are read from the row's config object.
  _label = new QLineEdit(jsonText(jsonAt(config, "label")));
  _label->setObjectName(prefix + QStringLiteral("-cfg-label"));
  _label->setPlaceholderText(gatewayName(state, provider));
  _instructions = new QPlainTextEdit(jsonText(jsonAt(config, "instructions")));
  _instructions->setObjectName(prefix + QStringLiteral("-cfg-instructions"));
  _instructions->setTabChangesFocus(true);
  _instructions->setInputMethodHints(Qt::ImhMultiLine);
  _instructions->setPlaceholderText(state.bilingual(instructionsHint));
  // Fits two text lines plus 16 pixels of frame. For example, a line spacing of 18 gives a height
  // of 52 px.
  _instructions->setFixedHeight(_instructions->fontMetrics().lineSpacing() * 2 + 16);
  children << new SettingsField(gatewayFieldLabel(state, QStringLiteral("label")), _label)
           << new SettingsField(gatewayFieldLabel(state, QStringLiteral("instructions")),
                                _instructions);

  // Without edit rights there is no footer. _dot, _footerText and _saveButton then stay null, and
  // _update checks for that before using them.
  if (_f.mayEdit) {
    auto *footer = new QWidget;
    auto *line = new QHBoxLayout(footer);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Spacing::sm);
    _dot = new GatewayDot;
    line->addWidget(_dot, 0, Qt::AlignVCenter);
    auto *state_ = new QLabel;
    state_->setObjectName(prefix + QStringLiteral("-state"));
    state_->setTextFormat(Qt::PlainText);
    setTextRole(state_, TextRole::caption);
    setInk(state_, ColorRole::secondaryText);
    _footerText = state_;
    line->addWidget(state_, 1);
    _saveButton = new QPushButton;
    _saveButton->setObjectName(prefix + QStringLiteral("-save"));
    setButtonKind(_saveButton, ButtonKind::primary);
    // The click lambda checks the QPointer before starting save. The returned task then runs
    // detached under the given log name.
    QPointer<GatewayCard> self(this);
    connect(_saveButton, &QPushButton::clicked, this, [self] {
      if (self) fireAndForget(self->save(), QStringLiteral("Payment gateway save"));
    });
    line->addWidget(_saveButton);
    children << footer;
  }

  auto *card = new SettingsCard(gatewayName(state, provider), gatewayDescription(state, provider),
                                gatewayKitIcon(_f.gateway.icon), children);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(card);
  // Taken after every field is filled, this is the baseline that changed() compares against. A
  // card rebuilt after a reload gets a new baseline.
  _startBody = body();
  _update();
}

// Collects the current text of each credential edit by key, then passes it with both flags, the
// label and the instructions to gatewaySaveBody. Secret edits contribute whatever was typed, which
// is often empty.
Json GatewayCard::body() const {
  QMap<QString, QString> texts;
  for (auto it = _credentials.cbegin(); it != _credentials.cend(); ++it)
    texts.insert(it.key(), it.value()->text());
  return gatewaySaveBody(_f.gateway, _activeOn, _liveOn, texts, _label->text(),
                         _instructions->toPlainText());
}

QCoro::Task<> GatewayCard::save() {
  // Uses the same editable rule as _update, and also requires a server-fresh answer, no save in
  // flight and a save action. A second click during a save returns at once.
  const bool editable = _f.mayEdit && !_f.refusal && _f.loaded;
  if (!editable || !_f.fresh || _saving || !_f.onSave) co_return;
  // The action, spec and payload are copied before the await. Saving reloads the screen, which
  // rebuilds the cards, so this card may be gone afterwards; only self is checked before members
  // are touched again.
  QPointer<GatewayCard> self(this);
  const SaveAction action = _f.onSave;
  const GatewaySpec gateway = _f.gateway;
  Json payload = body();
  _saving = true;
  _update();
  // The action's bool result is ignored, and the saving flag clears whether the write succeeded or
  // failed.
  co_await action(gateway, std::move(payload));
  if (!self) co_return;
  _saving = false;
  _update();
}

void GatewayCard::_update() {
  using namespace SettingsGeneralText;
  AppState &state = *_f.appState;
  const bool editable = _f.mayEdit && !_f.refusal && _f.loaded;
  _active->setValue(_activeOn);
  _live->setValue(_liveOn);
  // The live switch's title and subtitle (its first two labels) follow the flag.
  const QList<QLabel *> liveTexts = _live->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
  if (liveTexts.size() >= 2) {
    liveTexts[0]->setText(state.bilingual(_liveOn ? liveMode : sandboxMode));
    liveTexts[1]->setText(state.bilingual(_liveOn ? liveLine : sandboxLine));
  }
  // Without edit rights, every control is disabled but still shows the loaded flags and texts.
  _active->control()->setEnabled(editable);
  _live->control()->setEnabled(editable);
  for (QLineEdit *edit : std::as_const(_credentials)) edit->setEnabled(editable);
  _label->setEnabled(editable);
  _instructions->setEnabled(editable);
  if (_dot) static_cast<GatewayDot *>(_dot)->setOn(_activeOn);
  if (auto *text = qobject_cast<QLabel *>(_footerText))
    text->setText(state.bilingual(_activeOn ? activeAtCheckout : disabled));
  if (_saveButton) {
    _saveButton->setText(SettingsScaffold::saveText(state, _saving));
    _saveButton->setIcon(
        kitIcon(_saving ? KitIcon::hourglass : KitIcon::save, ColorRole::onPrimary));
    // Save is enabled only when the card is editable, its answer is server-fresh and no save runs.
    // The tooltip carries the refusal text, or nothing.
    _saveButton->setEnabled(editable && _f.fresh && !_saving);
    _saveButton->setToolTip(_f.refusal.value_or(QString()));
  }
}

// ---------------------------------------------------------------------------- screen

PaymentGatewaysScreen::PaymentGatewaysScreen(AppState &state, QWidget *parent)
    : SettingsPage(state, QStringLiteral("settings-payment-gateways"), parent) {
  using namespace SettingsGeneralText;
  // saves is false: this page has no page-level Save, because each card saves its own provider.
  // Three skeleton cards show during the first load.
  _buildFrame({.icon = KitIcon::lock,
               .title = state.bilingual(gatewaysTitle),
               .subtitle = state.bilingual(gatewaysSubtitle),
               .logName = QStringLiteral("Payment gateways"),
               .saves = false,
               .skeletonCards = 3});
  QWidget *security =
      gatewayNote(this, KitIcon::infoOutline, std::nullopt, state.bilingual(securityNote),
                  QStringLiteral("gateway-security-note"));
  // An empty host between the security note and the Rocket note. _buildCards puts a new cards
  // widget into it each time it rebuilds.
  _cardsHost = new QWidget;
  auto *host = new QVBoxLayout(_cardsHost);
  host->setContentsMargins(0, 0, 0, 0);
  _start(settingsStack(
      {security, _cardsHost,
       gatewayNote(this, KitIcon::wallet, state.bilingual(rocket), state.bilingual(rocketNote),
                   QStringLiteral("gateway-rocket-note"))},
      Spacing::lg));
}

// Reports unsaved edits when any card's body differs from its baseline. It is false before any
// cards exist.
bool PaymentGatewaysScreen::_hasChanges() const {
  if (!_cards) return false;
  for (const GatewayCard *card : _cards->findChildren<GatewayCard *>())
    if (card->changed()) return true;
  return false;
}

QWidget *PaymentGatewaysScreen::route(AppState &state) { return new PaymentGatewaysScreen(state); }

// Returns no reason when the user cannot edit settings at all. Otherwise it returns the write
// block for a PUT on the gateways path, if one applies.
std::optional<QString> PaymentGatewaysScreen::_lockReason() const {
  if (!canEditSettings(_state)) return std::nullopt;
  return settingsWriteBlock(_state, QStringLiteral("PUT"), kGatewaysPath,
                            QStringLiteral("settings.edit"));
}

QCoro::Task<> PaymentGatewaysScreen::load() {
  QPointer<PaymentGatewaysScreen> self(this);
  AppState &state = _state;
  // The generation number drops a result that arrives after a newer load has started, or after the
  // screen is gone.
  const int generation = _status.beginLoad();
  _update();
  SettingsSourcedRead read = co_await readSourcedForPage(state, kGatewaysCacheKey, kGatewaysPath);
  if (!self || generation != _status.loadGeneration) co_return;
  // A null body means nothing answered, for example offline with no stored copy.
  const bool answered = !read.body.is_null();
  if (!read.failure) {
    // Nothing answered (offline without a copy) leaves the cards on what they had.
    if (answered) _response = std::move(read.body);
    // On a read without failure, the bumped revision and cleared build key make the next _update
    // rebuild every card. That discards unsaved edits and empties the secret fields, even when the
    // answer itself is unchanged.
    ++_revision;
    _builtWith.reset();
  }
  _status.endLoad(read.failure, answered, read.fresh);
  _update();
}

// The write block and server freshness are checked again here, because a card's own copies of them
// can be older than the screen's.
QCoro::Task<bool> PaymentGatewaysScreen::saveGateway(GatewaySpec gateway, Json body) {
  AppState &state = _state;
  if (settingsWriteBlock(state, QStringLiteral("PUT"), kGatewaysPath,
                         QStringLiteral("settings.edit")) ||
      !_status.fromServer)
    co_return false;
  QPointer<PaymentGatewaysScreen> self(this);
  // The messenger is taken before the await and used for both the error and the success message.
  const Messenger host = messengerOf(this);
  std::optional<QString> failure;
  try {
    // Any exception from the write becomes the error text. The method then returns false without
    // reloading.
    co_await sendRowWrite(state, kGatewaysPath, std::move(body), QStringLiteral("PUT"));
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (failure) {
    showSettingsError(host, state, *failure);
    co_return false;
  }
  // The snack inserts the provider's display name into the saved text.
  showSnackOn(
      host,
      state.bilingual(SettingsGeneralText::gatewaySaved).arg(gatewayName(state, gateway.provider)));
  // Reloads only while the screen exists. True is still returned when it has gone, because the
  // write itself succeeded.
  if (self) co_await load();
  co_return true;
}

// Rebuilds the cards only when the build key changes. The key joins the edit right, whether an
// answer exists and the refusal text, e.g. "1|1|-" for an editor with data and no block. Repeated
// _update calls with the same key keep the existing cards and their edits.
void PaymentGatewaysScreen::_buildCards() {
  const bool mayEdit = canEditSettings(_state);
  const std::optional<QString> refusal = settingsWriteBlock(
      _state, QStringLiteral("PUT"), kGatewaysPath, QStringLiteral("settings.edit"));
  const QString with = QString::number(mayEdit) + QLatin1Char('|') +
                       QString::number(_response.has_value()) + QLatin1Char('|') +
                       refusal.value_or(QStringLiteral("-"));
  if (_builtWith == with) return;
  _builtWith = with;
  // deleteLater defers deletion to the event loop. A card whose save coroutine led here through
  // saveGateway and load is therefore not destroyed while that code is still running.
  if (_cards) _cards->deleteLater();
  QPointer<PaymentGatewaysScreen> self(this);
  // With no answer yet, an empty Json is passed, so each gatewayRowFor lookup has nothing to find.
  const Json response = _response.value_or(Json());
  QList<QWidget *> cards;
  for (const GatewaySpec &gateway : gatewaySpecs()) {
    GatewayCard::Fields fields;
    fields.appState = &_state;
    fields.gateway = gateway;
    fields.row = gatewayRowFor(response, gateway);
    fields.mayEdit = mayEdit;
    fields.refusal = refusal;
    fields.loaded = _response.has_value();
    fields.fresh = _status.fromServer;
    // The callback holds only a QPointer to the screen. If the screen is gone, it returns
    // nothingDone() instead of calling saveGateway.
    fields.onSave = [self](const GatewaySpec &which, Json body) -> QCoro::Task<bool> {
      if (!self) return nothingDone();
      return self->saveGateway(which, std::move(body));
    };
    auto *card = new GatewayCard(std::move(fields));
    // The revision in the name, e.g. "gateway-bkash-2", tells a rebuilt card apart from the one it
    // replaced.
    card->setObjectName(QStringLiteral("gateway-%1-%2").arg(gateway.provider).arg(_revision));
    cards << card;
  }
  _cards = twoColumnCards(this, cards);
  _cardsHost->layout()->addWidget(_cards);
}

void PaymentGatewaysScreen::_update() {
  _status.showOn(*_frame, _lockReason());
  // The skeleton shows only while loading with no answer at all. Once any answer exists, reloads
  // keep the cards visible and call _buildCards.
  const bool skeleton = _status.loading && !_response;
  _skeleton->setVisible(skeleton);
  _body->setVisible(!skeleton);
  if (!skeleton) _buildCards();
}

} // namespace kordal

#include "moc_settings_gateways_screen.cpp"
