/*
 * Builds the settings page for API keys: a getting-started card with the public base address, a
 * documentation link and a sample request, above a card that holds the key table. ApiAccessScreen
 * builds on ListScreen, which reads the list through _read and calls the hooks defined here.
 * _updateParts then rebuilds the two cards from a small fingerprint of locale, row count and
 * error. Creating a key opens ApiKeyDialog, which posts the name and then switches to showing the
 * returned token; the list reloads when the dialog ends. Revoking runs inside a confirmation
 * dialog and reloads the list on success.
 */
#include "features/settings/settings_api_access_screen.h"

#include "core/async.h"
#include "data/app_config.h"
#include "data/error_text.h"
#include "features/orders/model/orders_model.h"
#include "features/settings/settings_domains_texts.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_guard.h"
#include "features/settings/settings_list_parts.h"
#include "features/settings/settings_texts.h"
#include "ui/ui_button_text.h"
#include "ui/ui_card_surface.h"
#include "ui/ui_completion.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_data_table.h"
#include "ui/ui_elided_label.h"
#include "ui/ui_list_page.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_overlay.h"
#include "ui/ui_overlay_layer.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"
#include "ui/ui_web_address.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kordal {

namespace {

namespace DT = SettingsDomainsText;

// Weights follow QFont's 100–900 scale: the default 400 is regular, and 600 and 700 are used for
// the token and the base address.
QFont apiMonospace(int weight = 400) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setWeight(QFont::Weight(weight));
  return font;
}

// Plain-text format stops translated text from being read as rich-text markup, and word wrap lets
// long lines break in narrow layouts.
QLabel *apiTextLine(const QString &text, TextRole role, QWidget *parent = nullptr) {
  auto *label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  setTextRole(label, role);
  return label;
}

// A rounded box in the surface colour with a divider border, or tinted with the primary colour.
class ApiTile : public QWidget {
public:
  explicit ApiTile(bool tinted = false, QWidget *parent = nullptr)
      : QWidget(parent), _tinted(tinted) {}

protected:
  // The untinted tile uses the page background colour; the tinted one uses the primary colour at
  // 8% opacity, so the token box stands out without hiding its text.
  void paintEvent(QPaintEvent *) override {
    QColor fill = themeColor(_tinted ? ColorRole::primary : ColorRole::pageBackground);
    if (_tinted) fill.setAlphaF(0.08);
    paintCardSurface(this, Radius::md, fill);
  }

private:
  bool _tinted;
};

// The layout is installed on the tile itself, so widgets added to it sit inside the rounded box
// with md padding on every side.
QVBoxLayout *apiTileColumn(QWidget *tile) {
  auto *column = new QVBoxLayout(tile);
  column->setContentsMargins(Spacing::md, Spacing::md, Spacing::md, Spacing::md);
  column->setSpacing(Spacing::xs);
  return column;
}

// The full key of a new key, or "" when the answer has none; raises on failure.
QCoro::Task<QString> createApiKey(AppState &state, QString name, OperationKey key) {
  Json body = Json::object();
  body["name"] = name.toStdString();
  const Json answer =
      co_await state.sendMutation(kApiKeysPath, std::move(body), QStringLiteral("POST"), key);
  // Reached only when sendMutation returns without raising, so a failed attempt leaves the key
  // that later presses share unsettled.
  key.settle();
  // Without a token the dialog still switches to its key view, showing an empty field.
  co_return jsonText(jsonAt(answer, "token"));
}

// Raises on failure, so the confirmation stays open.
QCoro::Task<> revokeApiKey(AppState &state, QString path) {
  // revoke builds the path as <keys path>/<id>/revoke; the body is an empty object.
  co_await sendRowWrite(state, path, Json::object(), QStringLiteral("POST"));
}

// Zero-margin row with stretch 1, so the cell widget takes the column width and is centred
// vertically.
QWidget *apiCellBox(QWidget *content) {
  auto *box = new QWidget;
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(content, 1, Qt::AlignVCenter);
  return box;
}

// Builds the name, key, created, last-used and status columns. Each value lambda yields the cell's
// text as JSON, and name, key and status also build a cell widget. Some lambdas capture a raw
// AppState pointer, so the state must outlive the table that holds them.
QList<AdminColumn> apiKeyColumns(AppState &state) {
  AppState *s = &state;
  QList<AdminColumn> columns;
  AdminColumn name;
  name.key = QStringLiteral("name");
  name.label = state.bilingual(DT::keyName);
  name.value = [](const Json &row) { return Json(ApiKeyRow::fromJson(row).name.toStdString()); };
  name.cell = [](const Json &row) -> QWidget * {
    auto *label = new ElidedLabel(ApiKeyRow::fromJson(row).name);
    setKitFont(label, TextSize::bodyMedium, 700);
    return apiCellBox(label);
  };
  name.flex = 2;
  columns << name;

  AdminColumn key;
  key.key = QStringLiteral("key");
  key.label = state.bilingual(DT::keyColumn);
  // Only the stored prefix is ever shown, followed by an ellipsis: the prefix "abc" shows as
  // "abc…".
  key.value = [](const Json &row) {
    return Json(QString(ApiKeyRow::fromJson(row).keyPrefix + QStringLiteral("…")).toStdString());
  };
  key.cell = [](const Json &row) -> QWidget * {
    auto *label = new ElidedLabel(ApiKeyRow::fromJson(row).keyPrefix + QStringLiteral("…"));
    label->setFont(apiMonospace());
    return apiCellBox(label);
  };
  columns << key;

  AdminColumn created;
  created.key = QStringLiteral("created");
  created.label = state.bilingual(DT::keyCreated);
  created.value = [](const Json &row) {
    return Json(formatStamp(ApiKeyRow::fromJson(row).createdAt).toStdString());
  };
  columns << created;

  AdminColumn lastUsed;
  lastUsed.key = QStringLiteral("lastUsed");
  lastUsed.label = state.bilingual(DT::lastUsed);
  // An absent or empty last-used stamp shows the never text instead of a formatted stamp.
  lastUsed.value = [s](const Json &row) {
    const std::optional<QString> used = ApiKeyRow::fromJson(row).lastUsedAt;
    const QString text = used && !used->isEmpty() ? formatStamp(used) : s->bilingual(DT::never);
    return Json(text.toStdString());
  };
  columns << lastUsed;

  AdminColumn status;
  status.key = QStringLiteral("status");
  status.label = state.bilingual(DT::keyStatus);
  status.value = [s](const Json &row) {
    return Json(s->bilingual(ApiKeyRow::fromJson(row).revoked() ? DT::revoked : DT::keyActive)
                    .toStdString());
  };
  // The badge is left-aligned with a trailing stretch, so it keeps its natural width instead of
  // filling the cell.
  status.cell = [s](const Json &row) -> QWidget * {
    const bool revoked = ApiKeyRow::fromJson(row).revoked();
    auto *badge =
        new StatusBadge(s->bilingual(revoked ? DT::revoked : DT::keyActive),
                        revoked ? StatusTone::danger : StatusTone::success, BadgeSize::sm);
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(badge, 0, Qt::AlignLeft | Qt::AlignVCenter);
    line->addStretch(1);
    return box;
  };
  columns << status;
  return columns;
}

} // namespace

// Both addresses are read from the current app configuration on each call, so an origin O gives
// O/v1 and O/docs.
QString publicApiBaseUrl() { return AppConfig::current().apiOrigin + QStringLiteral("/v1"); }
QString publicApiDocsUrl() { return AppConfig::current().apiOrigin + QStringLiteral("/docs"); }

// ---------------------------------------------------------------------------- create dialog

ApiKeyDialog::ApiKeyDialog(AppState &state, Create create, Copy copy, QWidget *parent)
    : QWidget(parent), _state(state), _onCreate(std::move(create)), _onCopy(std::move(copy)) {
  setObjectName(QStringLiteral("api-key-dialog"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(Spacing::xl, Spacing::xl, Spacing::xl, Spacing::xl);
  column->setSpacing(Spacing::md);
  _title = apiTextLine(state.bilingual(DT::createKey), TextRole::section);
  _title->setObjectName(QStringLiteral("api-key-dialog-title"));
  column->addWidget(_title);

  _form = new QWidget;
  auto *form = new QVBoxLayout(_form);
  form->setContentsMargins(0, 0, 0, 0);
  form->setSpacing(Spacing::md);
  form->addWidget(apiTextLine(state.bilingual(DT::nameLine), TextRole::body));
  _name = new QLineEdit;
  _name->setObjectName(QStringLiteral("api-key-name"));
  _name->setMaxLength(maxNameLength);
  _name->setPlaceholderText(state.bilingual(DT::nameHint));
  form->addWidget(_name);
  auto *buttons = new QHBoxLayout;
  buttons->setSpacing(Spacing::sm);
  buttons->addStretch(1);
  auto *cancel = new QPushButton(buttonText(state.bilingual(UiText::cancel)));
  cancel->setObjectName(QStringLiteral("api-key-cancel"));
  setButtonKind(cancel, ButtonKind::text);
  _generate = new QPushButton(buttonText(state.bilingual(DT::generate)));
  _generate->setObjectName(QStringLiteral("api-key-generate"));
  setButtonKind(_generate, ButtonKind::primary);
  buttons->addWidget(cancel);
  buttons->addWidget(_generate);
  form->addLayout(buttons);
  column->addWidget(_form);

  // Cancel and Done both go through close. Generate and Enter in the name field both start
  // _create, which ignores repeats while a request runs or once a key exists.
  connect(cancel, &QPushButton::clicked, this, &ApiKeyDialog::close);
  connect(_generate, &QPushButton::clicked, this,
          [this] { fireAndForget(_create(), QStringLiteral("API key create")); });
  connect(_name, &QLineEdit::returnPressed, this,
          [this] { fireAndForget(_create(), QStringLiteral("API key create")); });
  // Re-evaluates Generate on every edit; the call after this sets the initial disabled state for
  // the empty field.
  connect(_name, &QLineEdit::textChanged, this, [this] { _refresh(); });
  _refresh();
}

ApiKeyDialog::~ApiKeyDialog() = default;

QCoro::Task<> ApiKeyDialog::show(QWidget *context, ApiKeyDialog *dialog) {
  // The overlay is remembered so that close can hide and delete it.
  Overlay *overlay = dialogLayerHolding(context, dialog, QStringLiteral("api-key-layer"), 440);
  dialog->_overlay = overlay;
  // A press outside and Escape leave it open: only Cancel and Done close it.
  const Completion<bool> ended;
  // Either signal ends the wait: closed when close runs, destroyed if the dialog goes away another
  // way. The capture is const inside the lambda, so it is copied to a local before settle is
  // called.
  connect(dialog, &QObject::destroyed, [ended] {
    Completion<bool> result = ended;
    result.settle(true);
  });
  connect(dialog, &ApiKeyDialog::closed, [ended] {
    Completion<bool> result = ended;
    result.settle(true);
  });
  overlay->open(dialog->_name);
  // The task resumes only after the dialog closes or is destroyed, not when a key is created.
  co_await ended.wait();
}

// Repeat calls from Done, Cancel or the screen's destructor do nothing after the first. Clearing
// _key drops the token text. The key view and the overlay are deleted later rather than at once,
// because close can be running inside one of their button handlers.
void ApiKeyDialog::close() {
  if (_closed) return;
  _closed = true;
  _key.reset();
  if (_made) _made->deleteLater();
  _made = nullptr;
  if (_overlay) {
    _overlay->hideLayer();
    _overlay->deleteLater();
  }
  Q_EMIT closed();
}

void ApiKeyDialog::_refresh() {
  _generate->setEnabled(!_busy && !_name->text().trimmed().isEmpty());
}

// A blank name, a request in flight, or a key already made return at once. The callback, the state
// and the message target are copied to locals before the await, because the dialog may be
// destroyed while the request runs; afterwards, self and _closed decide whether members may still
// be touched. On failure the error goes to a snack and the form stays for another try; on success
// the key is kept and the view switches.
QCoro::Task<> ApiKeyDialog::_create() {
  const QString name = _name->text().trimmed();
  if (name.isEmpty() || _busy || _key) co_return;
  QPointer<ApiKeyDialog> self(this);
  AppState &state = _state;
  const Messenger host = messengerOf(this);
  const Create create = _onCreate;
  _busy = true;
  _refresh();
  std::optional<QString> key;
  std::optional<QString> failure;
  try {
    key = co_await create(name);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  // A dialog closed during the request discards the result, including a key that was just made.
  if (!self || self->_closed) co_return;
  if (failure) {
    showSnackOn(host, errorSnackText(state, *failure));
  } else {
    _key = std::move(key);
    _showKey();
  }
  _busy = false;
  _refresh();
}

// Replaces the form with the key view: the title changes, the form is hidden, and the new widget
// is appended to the dialog's own column below it.
void ApiKeyDialog::_showKey() {
  _title->setText(_state.bilingual(DT::keyMade));
  _form->hide();
  _made = new QWidget;
  auto *column = new QVBoxLayout(_made);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::md);
  column->addWidget(apiTextLine(_state.bilingual(DT::copyNow), TextRole::body));

  auto *box = new ApiTile(true);
  auto *line = new QHBoxLayout(box);
  line->setContentsMargins(Spacing::md, Spacing::sm, Spacing::sm, Spacing::sm);
  line->setSpacing(Spacing::sm);
  auto *token = new QLineEdit(_key.value_or(QString()));
  token->setObjectName(QStringLiteral("api-key-token"));
  token->setReadOnly(true);
  token->setFrame(false);
  token->setFont(apiMonospace(600));
  token->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
  // Cursor at 0 keeps the start of a long token visible in the field.
  token->setCursorPosition(0);
  line->addWidget(token, 1);
  auto *copy = new QPushButton(buttonText(_state.bilingual(DT::copy)));
  copy->setObjectName(QStringLiteral("api-key-copy-token"));
  // Copying goes through the screen's callback; nothing is copied when no key is held.
  connect(copy, &QPushButton::clicked, this, [this] {
    if (_key && _onCopy) _onCopy(*_key);
  });
  line->addWidget(copy);
  column->addWidget(box);

  auto *warning = new QHBoxLayout;
  warning->setSpacing(Spacing::sm);
  auto *shield = new QLabel;
  shield->setPixmap(kitIcon(KitIcon::verifiedUser, ColorRole::secondaryText).pixmap(18, 18));
  warning->addWidget(shield, 0, Qt::AlignTop);
  auto *note = apiTextLine(_state.bilingual(DT::likePassword), TextRole::caption);
  setInk(note, ColorRole::secondaryText);
  warning->addWidget(note, 1);
  column->addLayout(warning);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto *done = new QPushButton(buttonText(_state.bilingual(DT::done)));
  done->setObjectName(QStringLiteral("api-key-done"));
  setButtonKind(done, ButtonKind::primary);
  connect(done, &QPushButton::clicked, this, &ApiKeyDialog::close);
  buttons->addWidget(done);
  column->addLayout(buttons);
  layout()->addWidget(_made);
  // Focus moves to Done because the field that held it is now hidden.
  done->setFocus();
}

// ---------------------------------------------------------------------------- screen

namespace {

// List settings for this page. Export is off, and the shared error panel is off because
// _updateParts puts the error inside the keys card. rowPath gives <keys path>/<id>, so id 7 ends
// in /7.
ListScreen::Fields apiKeysListFields() {
  ListScreen::Fields f;
  f.itemKey = QStringLiteral("api-key");
  f.listKey = QStringLiteral("api-keys");
  f.listName = QStringLiteral("API keys");
  f.itemName = QStringLiteral("API key");
  f.addText = DT::createKey;
  f.addWord = QStringLiteral("create");
  f.exports = false;
  f.rowPath = [](const Json &row) {
    return QStringLiteral("%1/%2").arg(kApiKeysPath).arg(ApiKeyRow::fromJson(row).id);
  };
  f.rowName = [](const Json &row) { return ApiKeyRow::fromJson(row).name; };
  f.rowId = [](const Json &row) { return QString::number(ApiKeyRow::fromJson(row).id); };
  f.lockKey = QStringLiteral("api-access-lock");
  f.addFrom = WindowSize::compact;
  f.errorPanel = false;
  return f;
}

} // namespace

// _makeTable runs first because _updateParts later places table() in the keys card. The
// getting-started slot sits above the keys slot; both start empty and are filled by _updateParts.
// The finished body is handed to ListScreen through _start.
ApiAccessScreen::ApiAccessScreen(AppState &state, QWidget *parent)
    : ListScreen(state, apiKeysListFields(), parent) {
  setObjectName(QStringLiteral("settings-api-access"));
  _makeTable();
  auto *body = new QWidget;
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::lg);
  _keysSlot = new QVBoxLayout;
  _keysSlot->setContentsMargins(0, 0, 0, 0);
  _startSlot = new QVBoxLayout;
  _startSlot->setContentsMargins(0, 0, 0, 0);
  column->addLayout(_startSlot);
  column->addLayout(_keysSlot);
  column->addStretch(1);
  _start(body);
}

// An open dialog is closed, so its overlay does not outlive the screen and the wait in openCreate
// ends.
ApiAccessScreen::~ApiAccessScreen() {
  if (_dialog) _dialog->close();
}

QWidget *ApiAccessScreen::route(AppState &state) { return new ApiAccessScreen(state); }

// The method is ignored: every write on this page is checked as a POST to the keys path with
// settings.edit, which covers both creating and revoking.
std::optional<QString> ApiAccessScreen::writeBlock(const QString &method) const {
  Q_UNUSED(method);
  return settingsWriteBlock(_state, QStringLiteral("POST"), kApiKeysPath,
                            QStringLiteral("settings.edit"));
}

bool ApiAccessScreen::_mayCreate() const { return canEditSettings(_state); }
bool ApiAccessScreen::_mayEdit() const { return canEditSettings(_state); }
// Rows are never deleted here; the revoke row action takes the place of delete.
bool ApiAccessScreen::_mayDelete() const { return false; }

std::optional<QString> ApiAccessScreen::_lockText() const {
  return writeBlock(QStringLiteral("POST"));
}

ListScreen::AddPlaces ApiAccessScreen::_addPlaces() const {
  AddPlaces places = ListScreen::_addPlaces();
  places.fab = false;
  return places;
}

// Reads through the page cache key; an absent failure becomes an empty text in ListRead.
QCoro::Task<ListRead> ApiAccessScreen::_read() {
  PageRead read = co_await readForPage(_state, kApiKeysCacheKey, kApiKeysPath);
  co_return ListRead{std::move(read.reply), read.failure.value_or(QString())};
}

PageHeader::Fields ApiAccessScreen::_headerTexts() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(SettingsText::apiAccess);
  fields.subtitle = _state.bilingual(SettingsText::apiAccessAbout);
  fields.icon = KitIcon::key;
  return fields;
}

QCoro::Task<> ApiAccessScreen::_export() { co_return; }

// Keys are never edited, so an edit request does nothing; only a new key opens the create dialog.
QCoro::Task<> ApiAccessScreen::_openForm(std::optional<Json> editing) {
  if (editing) co_return;
  co_await openCreate();
}

// No card view: _setTableFields clears the card builder, so narrow windows also show the table.
QWidget *ApiAccessScreen::_card(const Json &row, const QList<QWidget *> &actions) {
  Q_UNUSED(row);
  Q_UNUSED(actions);
  return nullptr;
}

// Returns at once when writing is blocked or a dialog is already open. The Copy callback checks
// through a QPointer that the screen still exists. After the dialog ends, whether or not a key was
// made, the list reloads so a new key appears.
QCoro::Task<> ApiAccessScreen::openCreate() {
  if (writeBlock(QStringLiteral("POST")) || dialog()) co_return;
  QPointer<ApiAccessScreen> self(this);
  AppState *state = &_state;
  // One key for the dialog: every press of Create until one succeeds.
  ApiKeyDialog::Create create = [state, key = OperationKey()](QString name) {
    return createApiKey(*state, std::move(name), key);
  };
  ApiKeyDialog::Copy copy = [self](const QString &text) {
    if (self) self->_copy(text);
  };
  auto *dialog = new ApiKeyDialog(_state, std::move(create), std::move(copy));
  _dialog = dialog;
  co_await ApiKeyDialog::show(this, dialog);
  if (!self) co_return;
  co_await self->_load();
}

// Revoked rows and blocked writes return at once. The post runs inside the confirmation, so a
// failure keeps that dialog open; only a confirmed, finished revoke shows the snack and reloads.
// Example: id 12 named "POS" gives a title from revokeTitle with "POS" in place of its %1, and a
// post to …/12/revoke.
QCoro::Task<> ApiAccessScreen::revoke(ApiKeyRow row) {
  if (writeBlock(QStringLiteral("POST")) || row.revoked()) co_return;
  QPointer<ApiAccessScreen> self(this);
  AppState &state = _state;
  const Messenger host = messengerOf(this);
  AppState *s = &state;
  const QString path =
      kApiKeysPath + QLatin1Char('/') + QString::number(row.id) + QStringLiteral("/revoke");
  ConfirmDialog::Action action = [s, path] { return revokeApiKey(*s, path); };
  ConfirmOptions options;
  options.confirmKey = QStringLiteral("api-key-revoke-confirm");
  const bool confirmed = co_await showConfirmDialog(
      this, state, state.bilingual(DT::revokeTitle).arg(row.name),
      state.bilingual(DT::revokeMessage), state.bilingual(DT::revoke), action, options);
  if (!confirmed || !self) co_return;
  showSnackOn(host, state.bilingual(DT::keyRevoked));
  co_await self->_load();
}

void ApiAccessScreen::_copy(const QString &text) {
  QApplication::clipboard()->setText(text);
  showSnack(this, _state.bilingual(DT::copied));
}

// Rebuilds the cards only when the fingerprint of locale, row count, error text and failure flag
// differs from the last one shown; an equal fingerprint returns early. The getting-started card
// depends only on texts, so it is replaced only when the locale changes, including the first call,
// when nothing has been shown. The keys card is rebuilt every time, since its title carries the
// count: three rows give the yourKeys text followed by " (3)".
void ApiAccessScreen::_updateParts() {
  const std::optional<QString> &failure = error();
  const qsizetype count = ListScreen::rows().size();
  const Json cards{{"locale", _state.locale().toStdString()},
                   {"count", count},
                   {"error", failure.value_or(QString()).toStdString()},
                   {"failed", failure.has_value()}};
  if (cards == _cardShown) return;
  const bool localeChanged = !_cardShown.is_object() || _cardShown["locale"] != cards["locale"];
  _cardShown = cards;
  if (localeChanged) {
    QWidget *start = _gettingStarted();
    if (_gettingStartedCard) {
      _startSlot->removeWidget(_gettingStartedCard);
      _gettingStartedCard->hide();
      _gettingStartedCard->deleteLater();
    }
    _gettingStartedCard = start;
    _startSlot->addWidget(start);
  }
  if (_keysCard) {
    // The table outlives the card that held it.
    table()->setParent(this);
    // The table stays hidden while detached; content->show below makes it visible again inside the
    // new card.
    table()->hide();
    _keysSlot->removeWidget(_keysCard);
    _keysCard->hide();
    _keysCard->deleteLater();
  }
  const QString title = _state.bilingual(DT::yourKeys) + QStringLiteral(" (") +
                        QString::number(count) + QLatin1Char(')');
  QWidget *content = nullptr;
  // On failure the card holds a DataError whose retry reloads the list through a guarded pointer;
  // otherwise it holds the table.
  if (failure) {
    QPointer<ApiAccessScreen> self(this);
    content = new DataError(_state, failure, [self] {
      if (self) fireAndForget(self->_load(), QStringLiteral("API keys load"));
    });
    content->setObjectName(QStringLiteral("api-keys-error"));
  } else {
    content = table();
  }
  auto *card = new SettingsCard(title, std::nullopt, KitIcon::key, {content});
  card->setObjectName(QStringLiteral("api-keys-card"));
  content->show();
  _keysCard = card;
  _keysSlot->addWidget(card);
}

// Two tiles are paired side by side by fieldPair: the base address with its copy button, and the
// documentation line with its open button. The sample request spans two lines: curl with the base
// address plus /orders, then an x-api-key header carrying the sample key.
QWidget *ApiAccessScreen::_gettingStarted() {
  QList<QWidget *> children;
  children << apiTextLine(_state.bilingual(DT::gettingStartedText), TextRole::body);

  auto *base = new ApiTile;
  QVBoxLayout *baseColumn = apiTileColumn(base);
  auto *baseCaption = apiTextLine(_state.bilingual(DT::baseUrl), TextRole::caption);
  setInk(baseCaption, ColorRole::secondaryText);
  baseColumn->addWidget(baseCaption);
  auto *baseLine = new QHBoxLayout;
  baseLine->setSpacing(Spacing::sm);
  auto *address = new ElidedLabel(publicApiBaseUrl());
  address->setObjectName(QStringLiteral("api-base-url"));
  address->setFont(apiMonospace(700));
  baseLine->addWidget(address, 1);
  auto *copy = new QPushButton(buttonText(_state.bilingual(DT::copy)));
  copy->setObjectName(QStringLiteral("api-copy-base-url"));
  copy->setToolTip(_state.bilingual(DT::copy));
  connect(copy, &QPushButton::clicked, this, [this] { _copy(publicApiBaseUrl()); });
  baseLine->addWidget(copy);
  baseColumn->addLayout(baseLine);

  auto *docs = new ApiTile;
  QVBoxLayout *docsColumn = apiTileColumn(docs);
  auto *docsCaption = apiTextLine(_state.bilingual(DT::documentation), TextRole::caption);
  setInk(docsCaption, ColorRole::secondaryText);
  docsColumn->addWidget(docsCaption);
  auto *docsLine = new QHBoxLayout;
  docsLine->setSpacing(Spacing::sm);
  docsLine->addWidget(apiTextLine(_state.bilingual(DT::swaggerLine), TextRole::body), 1);
  auto *open = new QPushButton(kitIcon(KitIcon::web, ColorRole::primary),
                               buttonText(_state.bilingual(DT::openDocs)));
  open->setObjectName(QStringLiteral("api-open-docs"));
  connect(open, &QPushButton::clicked, this, [] { openWebAddress(publicApiDocsUrl()); });
  docsLine->addWidget(open);
  docsColumn->addLayout(docsLine);
  children << fieldPair(this, base, docs);

  auto *sample = new QPlainTextEdit(QStringLiteral("curl ") + publicApiBaseUrl() +
                                    QStringLiteral("/orders \\\n  -H \"x-api-key: ") +
                                    QString::fromLatin1(DT::sampleKey) + QLatin1Char('"'));
  sample->setObjectName(QStringLiteral("api-sample"));
  sample->setReadOnly(true);
  sample->setLineWrapMode(QPlainTextEdit::NoWrap);
  sample->setFont(apiMonospace());
  sample->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #0F172A; color: #E2E8F0; "
                                       "border: none; border-radius: 12px; padding: 8px; }"));
  // The height fits two text lines plus four md spacings for the stylesheet padding; with NoWrap,
  // the long first line scrolls sideways instead of adding lines.
  sample->setFixedHeight(sample->fontMetrics().lineSpacing() * 2 + 4 * Spacing::md);
  children << sample;
  auto *card = new SettingsCard(_state.bilingual(DT::gettingStarted), std::nullopt,
                                KitIcon::infoOutline, children);
  card->setObjectName(QStringLiteral("api-getting-started"));
  return card;
}

// The table has no search, uses key-specific empty-state texts and its height is capped at 560.
void ApiAccessScreen::_setTableFields() {
  AdminDataTableFields fields = _tableBasics();
  fields.columns = apiKeyColumns(_state);
  // A key is not edited: no row tap; narrow windows show the table too.
  fields.onRowTap = {};
  fields.cardBuilder = {};
  fields.searchable = false;
  fields.emptyTitle = _state.bilingual(DT::noKeys);
  fields.emptyMessage = _state.bilingual(DT::noKeysLine);
  fields.maxTableHeight = 560;
  table()->setFields(std::move(fields));
}

// Revoked keys get no action. When writes are blocked the button is still built but with an empty
// action; otherwise it starts revoke on a copy of the row through a guarded pointer. The object
// name carries the id, so id 7 gives api-key-revoke-7.
QList<QWidget *> ApiAccessScreen::_rowActions(const Json &record) {
  const ApiKeyRow row = ApiKeyRow::fromJson(record);
  if (row.revoked()) return {};
  QPointer<ApiAccessScreen> self(this);
  std::function<void()> action;
  if (!writeBlock(QStringLiteral("POST")))
    action = [self, row] {
      if (self) fireAndForget(self->revoke(row), QStringLiteral("API key revoke"));
    };
  return {rowActionButton(kitIcon(KitIcon::bin, ColorRole::error),
                          QStringLiteral("api-key-revoke-") + QString::number(row.id),
                          _state.bilingual(DT::revoke), std::move(action),
                          themeColor(ColorRole::error))};
}

} // namespace kordal

#include "moc_settings_api_access_screen.cpp"
