/*
 * Lists the store's marketplaces as a table or as cards. It offers a form sheet to add or edit
 * one, a power toggle on each row, and a quick-add panel of presets not yet present.
 * MarketplacesScreen plugs into ListScreen through overrides: _read fetches rows, _take stores
 * them, _setTableFields and _card render them, and _rowActions puts the toggle before the
 * inherited actions. MarketplaceFormBody holds the form's widgets and error state. openForm wraps
 * the body in a FormSheet whose submit callback runs submitMarketplaceForm, which validates,
 * builds the payload and sends a POST or PUT. writeBlock gates every write, choosing the delete or
 * the edit permission from the HTTP method.
 */
#include "features/settings/settings_marketplaces_screen.h"

#include "core/async.h"
#include "core/number_format.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_general_texts.h"
#include "features/settings/settings_guard.h"
#include "features/settings/settings_list_parts.h"
#include "features/settings/settings_marketplaces_texts.h"
#include "ui/ui_data_table.h"
#include "ui/ui_error_text.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_form_save.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdint>
#include <memory>

namespace kordal {

namespace {

// Success tone with the active text, or muted tone with the inactive text, decided by
// marketplaceIsActive alone.
QWidget *marketplaceStatusBadge(const AppState &state, const Json &row) {
  const bool active = marketplaceIsActive(row);
  return new StatusBadge(
      state.bilingual(active ? MarketplacesText::active : MarketplacesText::inactive),
      active ? StatusTone::success : StatusTone::muted, BadgeSize::sm, true);
}

// Shows only whether a key is stored, never the key itself. A row without a key gets plain
// secondary text instead of a badge.
QWidget *marketplaceKeyCell(const AppState &state, const Json &row) {
  if (marketplaceApiKeySet(row)) {
    auto *badge = new StatusBadge(state.bilingual(MarketplacesText::connected), StatusTone::info,
                                  BadgeSize::sm);
    badge->setObjectName(QStringLiteral("marketplace-connected"));
    return badge;
  }
  return listTextLine(state.bilingual(MarketplacesText::notConnected), TextRole::body,
                      ColorRole::secondaryText);
}

// The table cell and the card both use this, so they show the same percentage text.
QString marketplacePercentText(const Json &row) {
  return formatPlainNumber(marketplaceDiscount(row)) + u'%';
}

QList<AdminColumn> marketplaceColumns(AppState &state) {
  // The cell lambdas run long after this returns, so they hold a pointer to the state; that state
  // must outlive the table.
  AppState *s = &state;
  QList<AdminColumn> columns;
  AdminColumn name;
  name.key = QStringLiteral("name");
  name.label = state.bilingual(MarketplacesText::name);
  name.cell = [](const Json &row) -> QWidget * {
    return settingsNameCell(KitIcon::storefront, marketplaceName(row), marketplaceSlugOf(row));
  };
  // The value function supplies the sort key. Only name and discount provide one, and name is the
  // only column marked sortable here.
  name.value = [](const Json &row) { return Json(marketplaceName(row).toStdString()); };
  name.sortable = true;
  // Gets a flex weight of 2, while the other columns leave theirs unset.
  name.flex = 2;
  columns << name;

  AdminColumn key;
  key.key = QStringLiteral("apiKey");
  key.label = state.bilingual(MarketplacesText::apiKey);
  key.cell = [s](const Json &row) -> QWidget * { return listCell(marketplaceKeyCell(*s, row)); };
  columns << key;

  AdminColumn discount;
  discount.key = QStringLiteral("discountPercentage");
  discount.label = state.bilingual(MarketplacesText::orderDiscount);
  discount.cell = [](const Json &row) -> QWidget * {
    QWidget *line =
        metaLine(kitIcon(KitIcon::percent, ColorRole::secondaryText), marketplacePercentText(row));
    line->setObjectName(QStringLiteral("marketplace-discount-cell"));
    return line;
  };
  discount.value = [](const Json &row) { return Json(marketplaceDiscount(row)); };
  discount.numeric = true;
  columns << discount;

  AdminColumn status;
  status.key = QStringLiteral("isActive");
  status.label = state.bilingual(MarketplacesText::status);
  status.cell = [s](const Json &row) -> QWidget * {
    return listCell(marketplaceStatusBadge(*s, row));
  };
  columns << status;
  return columns;
}

// The key becomes the object name and the hint becomes the placeholder; text prefills the field.
QLineEdit *marketplaceField(const QString &key, const QString &text, const QString &hint) {
  auto *field = new QLineEdit(text);
  field->setObjectName(key);
  field->setPlaceholderText(hint);
  return field;
}

// This is the sheet's submit step. body is a QPointer because the body can be deleted while this
// coroutine waits, and a null body ends with false.
QCoro::Task<bool> submitMarketplaceForm(AppState &state, QPointer<detail::MarketplaceFormBody> body,
                                        std::optional<qint64> id,
                                        std::shared_ptr<QString> savedName, OperationKey key) {
  if (!body) co_return false;
  // Taken before any await, while body is known to be alive.
  const Messenger messenger = messengerOf(body);
  MarketplaceFormCheck check;
  // Validation also paints the field errors, so after a false return they stay visible.
  if (!body->validate(check)) co_return false;
  const MarketplaceFormValues values = body->values();
  // !id marks a create, so the payload builder can tell a new row from an edited one.
  const Json payload = marketplaceBody(values, check, !id);
  // Named first: a conditional that copies into a temporary inside co_await is freed twice.
  const QString path = id ? marketplaceRowPath(*id) : kMarketplacesPath;
  const QString method = id ? QStringLiteral("PUT") : QStringLiteral("POST");
  // On failure sendSettingsWrite has already shown the error; here only false is returned.
  const bool sent = co_await sendSettingsWrite(state, path, payload, method, key, messenger);
  if (!sent) co_return false;
  *savedName = values.name.trimmed();
  co_return true;
}

} // namespace

// ---------------------------------------------------------------------------- form body

namespace detail {

// Builds an empty form when editing is absent; otherwise the form is prefilled from that row.
MarketplaceFormBody::MarketplaceFormBody(AppState &state, const std::optional<Json> &editing,
                                         QWidget *parent)
    : QWidget(parent), _state(state) {
  const Json row = editing ? jsonMap(*editing) : Json::object();
  _isNew = !editing;
  // On an existing record the slug counts as already edited, so typing a new name never rewrites
  // it. On a new record the slug follows the name until the user types in it directly.
  _slugEdited = !_isNew;
  // A new marketplace starts active; an edited one keeps its stored state.
  _active = _isNew || marketplaceIsActive(row);
  _keySet = marketplaceApiKeySet(row);
  _secretSet = marketplaceApiSecretSet(row);
  // Placeholder dots for the key and secret fields, shown instead of any stored value.
  const QString dots = QStringLiteral("••••••••");

  _name = marketplaceField(QStringLiteral("marketplace-name"), marketplaceName(row),
                           state.bilingual(MarketplacesText::nameHint));
  _slug = marketplaceField(QStringLiteral("marketplace-slug"), marketplaceSlugOf(row),
                           QStringLiteral("foodpanda"));
  // Write-only: a stored credential never comes back into the form.
  _apiKey = marketplaceField(QStringLiteral("marketplace-api-key"), QString(), dots);
  _apiSecret = marketplaceField(QStringLiteral("marketplace-api-secret"), QString(), dots);
  for (QLineEdit *secret : {_apiKey, _apiSecret}) {
    secret->setEchoMode(QLineEdit::Password);
    secret->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                                Qt::ImhNoAutoUppercase);
  }
  // A new record starts its discount at "0". The callback clears a shown range error on the first
  // keystroke after validation and does nothing otherwise.
  _discount = new SettingsNumberField(
      _isNew ? QStringLiteral("0") : formatPlainNumber(marketplaceDiscount(row)), KitIcon::percent,
      [this](const QString &) {
        if (!_discountError) return;
        _discountError.reset();
        _changed();
      },
      std::nullopt, QStringLiteral("marketplace-discount"));
  // Prefilled with the row's settings text; validation flags it through check.settingsInvalid.
  _settings = new QPlainTextEdit(marketplaceSettingsText(row));
  _settings->setObjectName(QStringLiteral("marketplace-settings"));
  _settings->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  _settings->setPlaceholderText(QStringLiteral("{\n  \"storeId\": \"12345\"\n}"));
  // The height fits four text lines plus three large spacings of padding.
  _settings->setFixedHeight(_settings->fontMetrics().lineSpacing() * 4 + 3 * Spacing::lg);

  _nameRow = new SettingsField(state.bilingual(MarketplacesText::name), _name, true);
  _slugRow = new SettingsField(state.bilingual(MarketplacesText::slug), _slug, true);
  // Wraps a secret field with a Remove button. The button is returned through the reference so
  // _changed can later show or hide it.
  const auto secretBox = [&state, this](QLineEdit *field, const char *removeKey,
                                        QPushButton *&remove) {
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Spacing::sm);
    line->addWidget(field, 1);
    remove = new QPushButton(state.bilingual(MarketplacesText::remove), box);
    remove->setObjectName(QString::fromLatin1(removeKey));
    line->addWidget(remove);
    Q_UNUSED(this);
    return box;
  };
  // The help saying a value is stored is attached only to rows whose secret exists.
  const std::optional<QString> setHelp = state.bilingual(SettingsGeneralText::secretSetHelp);
  _keyRow = new SettingsField(state.bilingual(MarketplacesText::apiKey),
                              secretBox(_apiKey, "marketplace-api-key-remove", _keyRemove), false,
                              std::nullopt, _keySet ? setHelp : std::nullopt);
  _secretRow =
      new SettingsField(state.bilingual(MarketplacesText::apiSecret),
                        secretBox(_apiSecret, "marketplace-api-secret-remove", _secretRemove),
                        false, std::nullopt, _secretSet ? setHelp : std::nullopt);
  _discountRow =
      new SettingsField(state.bilingual(MarketplacesText::discountLabel), _discount, false,
                        std::nullopt, state.bilingual(MarketplacesText::discountHelp));
  _settingsRow =
      new SettingsField(state.bilingual(MarketplacesText::settingsLabel), _settings, false,
                        std::nullopt, state.bilingual(MarketplacesText::settingsHelp));
  _activeRow = new SwitchRow(
      state.bilingual(MarketplacesText::active), state.bilingual(MarketplacesText::receiveOrders),
      _active,
      [this](bool on) {
        _active = on;
        _changed();
      },
      QStringLiteral("marketplace-active"));

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::md);
  // Preset buttons appear only on a new record; each one fills the name and slug through
  // choosePreset.
  if (_isNew) {
    auto *presets = new QWidget;
    auto *flow = new FlowLayout(presets, Spacing::sm, Spacing::sm);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const MarketplacePreset &preset : marketplacePresets()) {
      auto *button =
          new QPushButton(kitIcon(KitIcon::storefront, ColorRole::primary), preset.name, presets);
      button->setObjectName(QStringLiteral("marketplace-form-preset-") + preset.slug);
      setButtonKind(button, ButtonKind::outlined);
      // The preset is copied into the lambda, so each button keeps its own name and slug.
      connect(button, &QPushButton::clicked, this, [this, preset] { choosePreset(preset); });
      flow->addWidget(button);
    }
    column->addWidget(presets);
  }
  column->addWidget(fieldPair(this, _nameRow, _slugRow));
  column->addWidget(fieldPair(this, _keyRow, _secretRow));
  column->addWidget(_discountRow);
  column->addWidget(_settingsRow);
  column->addWidget(_activeRow);

  // textEdited fires only for user typing, not for setText. So the slug update here, and the texts
  // set in choosePreset, never mark the slug as edited.
  connect(_name, &QLineEdit::textEdited, this, [this](const QString &text) {
    _nameError.reset();
    if (!_slugEdited) _slug->setText(marketplaceSlug(text));
    _changed();
  });
  // Once the user types in the slug, it is no longer derived from the name.
  connect(_slug, &QLineEdit::textEdited, this, [this] {
    _slugEdited = true;
    _slugError.reset();
    _changed();
  });
  // Only the first change after a failed validation clears the error; later changes skip the
  // repaint.
  connect(_settings, &QPlainTextEdit::textChanged, this, [this] {
    if (!_settingsError) return;
    _settingsError.reset();
    _changed();
  });
  // Removal only sets a flag that values() carries; nothing is sent until submit.
  connect(_keyRemove, &QPushButton::clicked, this, [this] {
    _keyRemoved = true;
    _changed();
  });
  connect(_secretRemove, &QPushButton::clicked, this, [this] {
    _secretRemoved = true;
    _changed();
  });
  // Runs once so the errors, the switch, the remove buttons and the help lines match the starting
  // state.
  _changed();
}

// Raw, untrimmed field texts, together with the removal flags and the switch state.
MarketplaceFormValues MarketplaceFormBody::values() const {
  MarketplaceFormValues v;
  v.name = _name->text();
  v.slug = _slug->text();
  v.apiKey = _apiKey->text();
  v.apiSecret = _apiSecret->text();
  v.apiKeyRemoved = _keyRemoved;
  v.apiSecretRemoved = _secretRemoved;
  v.discount = _discount->text();
  v.settings = _settings->toPlainText();
  v.active = _active;
  return v;
}

// Recomputes every error from scratch, so errors fixed since the last try disappear and new ones
// appear. The check is also handed back through the parameter for building the payload.
bool MarketplaceFormBody::validate(MarketplaceFormCheck &check) {
  check = checkMarketplaceForm(values());
  const auto when = [this](bool wrong, const BilingualText &text) {
    return wrong ? std::optional<QString>(_state.bilingual(text)) : std::nullopt;
  };
  _nameError = when(check.nameMissing, MarketplacesText::fieldRequired);
  _slugError = when(check.slugMissing, MarketplacesText::fieldRequired);
  _discountError = when(check.discountOutOfRange, MarketplacesText::discountRange);
  _settingsError = when(check.settingsInvalid, MarketplacesText::settingsInvalid);
  _changed();
  return check.ok();
}

// setText does not fire textEdited, so the errors and the edited flag are handled here directly.
// Marking the slug as edited keeps the preset's slug when the name is typed over later.
void MarketplaceFormBody::choosePreset(const MarketplacePreset &preset) {
  _name->setText(preset.name);
  _slug->setText(preset.slug);
  _slugEdited = true;
  _nameError.reset();
  _slugError.reset();
  _changed();
}

// The one repaint of all derived state, called after every flag change. The Remove button and the
// stored-value help show only while a secret is stored and not yet marked for removal.
void MarketplaceFormBody::_changed() {
  _nameRow->setError(_nameError);
  _slugRow->setError(_slugError);
  _discountRow->setError(_discountError);
  _settingsRow->setError(_settingsError);
  _activeRow->setValue(_active);
  const std::optional<QString> setHelp = _state.bilingual(SettingsGeneralText::secretSetHelp);
  _keyRemove->setVisible(_keySet && !_keyRemoved);
  _secretRemove->setVisible(_secretSet && !_secretRemoved);
  _keyRow->setHelp(_keySet && !_keyRemoved ? setHelp : std::nullopt);
  _secretRow->setHelp(_secretSet && !_secretRemoved ? setHelp : std::nullopt);
}

} // namespace detail

// ---------------------------------------------------------------------------- screen

namespace {

// Static texts and row accessors for ListScreen; rows are addressed and identified by
// marketplaceId.
ListScreen::Fields marketplacesListFields() {
  ListScreen::Fields f;
  f.itemKey = QStringLiteral("marketplace");
  f.listKey = QStringLiteral("marketplaces");
  f.listName = QStringLiteral("Marketplaces");
  f.itemName = QStringLiteral("Marketplace");
  f.addText = MarketplacesText::addMarketplace;
  f.exports = false;
  f.editText = MarketplacesText::edit;
  f.deleteTitle = MarketplacesText::areYouSure;
  f.deleteMessage = MarketplacesText::deleteMessage;
  f.rowPath = [](const Json &row) { return marketplaceRowPath(marketplaceId(row)); };
  f.rowName = &marketplaceName;
  f.rowId = [](const Json &row) { return QString::number(marketplaceId(row)); };
  f.lockKey = QStringLiteral("marketplace-lock");
  return f;
}

} // namespace

MarketplacesScreen::MarketplacesScreen(AppState &state, QWidget *parent)
    : ListScreen(state, marketplacesListFields(), parent) {
  setObjectName(QStringLiteral("settings-marketplaces"));
  _start(_makeTable());
}

MarketplacesScreen::~MarketplacesScreen() = default;

QWidget *MarketplacesScreen::route(AppState &state) { return new MarketplacesScreen(state); }

// DELETE needs the delete permission and any other method needs the edit permission; both are
// checked against the collection path.
std::optional<QString> MarketplacesScreen::writeBlock(const QString &method) const {
  const QString permission =
      method == u"DELETE" ? QStringLiteral("settings.delete") : QStringLiteral("settings.edit");
  return settingsWriteBlock(_state, method, kMarketplacesPath, permission);
}

bool MarketplacesScreen::_mayCreate() const { return canEditSettings(_state); }
bool MarketplacesScreen::_mayEdit() const { return canEditSettings(_state); }
bool MarketplacesScreen::_mayDelete() const { return canDeleteSettings(_state); }

// The demo's refusal shows even to a user who may not edit.
std::optional<QString> MarketplacesScreen::_lockText() const {
  return writeBlock(QStringLiteral("POST"));
}

QCoro::Task<ListRead> MarketplacesScreen::_read() {
  PageRead read = co_await readForPage(_state, kMarketplacesCacheKey, kMarketplacesPath);
  // When there is no failure, ListRead gets a null QString.
  co_return ListRead{std::move(read.reply), read.failure.value_or(QString())};
}

void MarketplacesScreen::_take(Json reply) { _setRows(marketplaceRows(reply)); }

PageHeader::Fields MarketplacesScreen::_headerTexts() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(SettingsText::marketplaces);
  fields.subtitle = _state.bilingual(SettingsText::marketplacesAbout);
  fields.icon = KitIcon::storefront;
  return fields;
}

QCoro::Task<> MarketplacesScreen::_export() { co_return; }

// The quick-add panel needs edit rights, no POST block, a finished load, and at least one preset
// not already among the rows.
bool MarketplacesScreen::_quickShown() const {
  return canEditSettings(_state) && !writeBlock(QStringLiteral("POST")) && !loading() &&
         !presetsLeft(rows()).isEmpty();
}

// Combines the panel's visibility, the address (not the contents) of the current shared row list,
// and the slugs being added into one value. A change in any of these changes the result.
Json MarketplacesScreen::_stripInputs() const {
  Json busy = Json::array();
  for (const QString &slug : _quickAdding) busy.push_back(slug.toStdString());
  return Json{{"quick", _quickShown()},
              {"rows", reinterpret_cast<std::uintptr_t>(sharedRows().get())},
              {"busy", busy}};
}

QList<QWidget *> MarketplacesScreen::_strips(ListPage::StripPlace place) {
  // Only the after-error slot gets the panel; other places, and a hidden panel, give nothing.
  if (place != ListPage::StripPlace::afterError) return {};
  if (!_quickShown()) return {};
  auto *panel = new QWidget;
  panel->setObjectName(QStringLiteral("marketplace-quick-add"));
  auto *column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::sm);
  auto *title = new QHBoxLayout;
  auto *icon = new QLabel(panel);
  icon->setPixmap(kitIcon(KitIcon::star, ColorRole::primary).pixmap(QSize(16, 16)));
  title->addWidget(icon);
  auto *text = new QLabel(_state.bilingual(MarketplacesText::quickAdd), panel);
  setKitFont(text, TextSize::bodyMedium, 600);
  title->addWidget(text);
  title->addStretch(1);
  column->addLayout(title);
  auto *buttons = new QWidget(panel);
  auto *flow = new FlowLayout(buttons, Spacing::sm, Spacing::sm);
  flow->setContentsMargins(0, 0, 0, 0);
  // Clicks go through a guarded pointer, which is null once the screen is gone.
  QPointer<MarketplacesScreen> self(this);
  for (const MarketplacePreset &preset : presetsLeft(rows())) {
    auto *button =
        new QPushButton(kitIcon(KitIcon::storefront, ColorRole::primary), preset.name, buttons);
    button->setObjectName(QStringLiteral("marketplace-preset-") + preset.slug);
    setButtonKind(button, ButtonKind::outlined);
    // A preset that is being added shows as disabled. The click handler checks the same set again,
    // so an outdated button still cannot send twice.
    button->setEnabled(!_quickAdding.contains(preset.slug));
    connect(button, &QPushButton::clicked, this, [self, preset] {
      if (self && !self->_quickAdding.contains(preset.slug))
        fireAndForget(self->_quickAdd(preset), QStringLiteral("Marketplace quick add"));
    });
    flow->addWidget(button);
  }
  column->addWidget(buttons);
  return {panel};
}

void MarketplacesScreen::_setTableFields() {
  AdminDataTableFields fields = _tableBasics();
  fields.columns = marketplaceColumns(_state);
  fields.searchHint = _state.bilingual(MarketplacesText::searchMarketplaces);
  fields.emptyTitle = _state.bilingual(MarketplacesText::noMarketplaces);
  fields.emptyMessage = _state.bilingual(MarketplacesText::noMarketplacesMessage);
  fields.maxTableHeight = 560;
  table()->setFields(std::move(fields));
}

// The toggle comes first, then the inherited actions. It is left out without edit rights, and
// shown with no callback while PUT is blocked.
QList<QWidget *> MarketplacesScreen::_rowActions(const Json &row) {
  QPointer<MarketplacesScreen> self(this);
  const QString id = QString::number(marketplaceId(row));
  QList<QWidget *> actions;
  if (canEditSettings(_state)) {
    const bool active = marketplaceIsActive(row);
    // The icon tint shows the state: primary when active, secondary text when inactive.
    const QColor power =
        active ? themeColor(ColorRole::primary) : themeColor(ColorRole::secondaryText);
    const bool putAllowed = !writeBlock(QStringLiteral("PUT"));
    actions << rowActionButton(
        kitIcon(KitIcon::power, power), QStringLiteral("marketplace-toggle-") + id,
        _state.bilingual(active ? MarketplacesText::deactivate : MarketplacesText::activate),
        putAllowed ? std::function<void()>([self, row] {
          // row is copied into the lambda, so the toggle flips the state seen when the actions
          // were built.
          if (self) fireAndForget(self->_toggle(row), QStringLiteral("Marketplace toggle"));
        })
                   : std::function<void()>{},
        power);
  }
  return actions + ListScreen::_rowActions(row);
}

QWidget *MarketplacesScreen::_card(const Json &row, const QList<QWidget *> &actions) {
  // Set by settingsRowCard to the card's main layout.
  QVBoxLayout *column = nullptr;
  ListRowCard *card =
      settingsRowCard(KitIcon::storefront, marketplaceName(row), marketplaceSlugOf(row),
                      marketplaceStatusBadge(_state, row), column);
  auto *facts = new QHBoxLayout;
  facts->addWidget(marketplaceKeyCell(_state, row));
  facts->addWidget(
      metaLine(kitIcon(KitIcon::percent, ColorRole::secondaryText), marketplacePercentText(row)));
  facts->addStretch(1);
  column->addLayout(facts);
  // The actions go last, below the facts line.
  addCardActions(column, card, actions);
  return card;
}

QCoro::Task<> MarketplacesScreen::_openForm(std::optional<Json> editing) {
  const bool saved = co_await openForm(std::move(editing));
  Q_UNUSED(saved);
}

// Resolves true only when the sheet reports a saved name.
QCoro::Task<bool> MarketplacesScreen::openForm(std::optional<Json> editing) {
  QPointer<MarketplacesScreen> self(this);
  AppState &state = _state;
  FormParts parts = _formParts(editing, MarketplacesText::marketplaceCreated,
                               MarketplacesText::marketplaceUpdated);
  std::optional<qint64> id;
  if (editing) id = marketplaceId(*editing);
  auto *body = new detail::MarketplaceFormBody(state, editing);
  FormSheet::Params params;
  params.appState = &state;
  params.title =
      state.bilingual(id ? MarketplacesText::editMarketplace : MarketplacesText::addMarketplace);
  params.subtitle = state.bilingual(MarketplacesText::formSubtitle);
  params.submitLabel = state.bilingual(id ? MarketplacesText::update : UiText::save);
  params.body = body;
  // The sheet guards the same method and path that the submit will use: PUT on the row for an
  // edit, POST on the collection for a new record.
  params.guardMethod = id ? QStringLiteral("PUT") : QStringLiteral("POST");
  params.guardPath = id ? marketplaceRowPath(*id) : kMarketplacesPath;
  params.lockedMessage = parts.locked;
  addFormDelete(params, state, parts.onDelete, QStringLiteral("marketplace-form-delete"),
                parts.deleteEnabled);
  AppState *s = &state;
  // The submit callback reaches the body through a QPointer, so it sees null if the body is
  // destroyed first.
  QPointer<detail::MarketplaceFormBody> held(body);
  auto savedName = std::make_shared<QString>();
  // Everything is captured by value, because the callback runs after this coroutine has suspended.
  params.onSubmit = [s, held, id, savedName](OperationKey key) {
    return submitMarketplaceForm(*s, held, id, savedName, key);
  };
  const std::optional<QString> name = co_await saveRecordSheet(
      this, std::move(params), body->nameField(), savedName, parts.onLateSuccess);
  // self is checked because the screen may close while the sheet is open.
  if (self) self->_formClosed(parts, name);
  co_return name.has_value();
}

// Flips isActive from the row as last loaded, then reloads. A failed write shows a snack and skips
// the reload.
QCoro::Task<> MarketplacesScreen::_toggle(Json row) {
  if (writeBlock(QStringLiteral("PUT"))) co_return;
  QPointer<MarketplacesScreen> self(this);
  AppState &state = _state;
  // Taken before the await, while this is known to be alive.
  const Messenger messenger = messengerOf(this);
  Json change = Json::object();
  change["isActive"] = !marketplaceIsActive(row);
  QString failure;
  try {
    co_await sendRowWrite(state, marketplaceRowPath(marketplaceId(row)), change,
                          QStringLiteral("PUT"));
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!failure.isNull()) {
    showSnackOn(messenger, errorSnackText(state, failure));
    co_return;
  }
  // Reloads only if the screen still exists.
  if (self) co_await self->_load();
}

// Marks the slug busy and redraws so its button disables, posts the preset, and reloads on
// success. Example: two quick clicks send only once, because the second finds the slug already in
// _quickAdding.
QCoro::Task<> MarketplacesScreen::_quickAdd(MarketplacePreset preset) {
  if (writeBlock(QStringLiteral("POST"))) co_return;
  QPointer<MarketplacesScreen> self(this);
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
  _quickAdding.insert(preset.slug);
  _update();
  QString failure;
  try {
    co_await sendRowWrite(state, kMarketplacesPath, presetBody(preset), QStringLiteral("POST"));
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!failure.isNull()) {
    showSnackOn(messenger, errorSnackText(state, failure));
  } else {
    showSnackOn(messenger, state.bilingual(MarketplacesText::marketplaceCreated) +
                               QStringLiteral(" · ") + preset.name);
    if (self) co_await self->_load();
  }
  // The busy mark is cleared only if the screen survived, since the members are gone otherwise.
  if (!self) co_return;
  _quickAdding.remove(preset.slug);
  _update();
}

} // namespace kordal

#include "moc_settings_marketplaces_screen.cpp"
