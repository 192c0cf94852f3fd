#include "features/settings/settings_marketplaces_screen.h"

#include "core/async.h"
#include "core/number_format.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_general_texts.h"
#include "features/settings/settings_guard.h"
#include "features/settings/settings_marketplaces_texts.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_data_table.h"
#include "ui/ui_divider.h"
#include "ui/ui_error_text.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_list_page.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdint>
#include <memory>

namespace kordal {

namespace {

const QString kSettingsDelete = QStringLiteral("settings.delete");

QWidget *marketplaceTile(QWidget *parent = nullptr) {
  auto *tile = new IconSquare(
      KitIcon::storefront, [] { return themeColor(ColorRole::primary); }, 36, Radius::md, 0.12, 18,
      parent);
  tile->setFixedSize(36, 36);
  return tile;
}

KitLabel *marketplaceLine(const QString &text, TextRole role, ColorRole ink,
                          QWidget *parent = nullptr) {
  auto *label = new KitLabel(text, role, parent);
  setInk(label, ink);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

QWidget *marketplaceNameBlock(const Json &row, QWidget *parent = nullptr) {
  auto *box = new QWidget(parent);
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::xxs);
  KitLabel *name = marketplaceLine(marketplaceName(row), TextRole::body, ColorRole::onSurface, box);
  setKitFont(name, TextSize::bodyMedium, 700);
  column->addWidget(name);
  column->addWidget(
      marketplaceLine(marketplaceSlugOf(row), TextRole::caption, ColorRole::secondaryText, box));
  return box;
}

QWidget *marketplaceCell(QWidget *content) {
  auto *box = new QWidget;
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(content, 0, Qt::AlignLeft | Qt::AlignVCenter);
  row->addStretch(1);
  return box;
}

QWidget *marketplaceStatusBadge(const AppState &state, const Json &row) {
  const bool active = marketplaceIsActive(row);
  return new StatusBadge(
      state.bilingual(active ? MarketplacesText::active : MarketplacesText::inactive),
      active ? StatusTone::success : StatusTone::muted, BadgeSize::sm, true);
}

QWidget *marketplaceKeyCell(const AppState &state, const Json &row) {
  if (marketplaceApiKeySet(row)) {
    auto *badge = new StatusBadge(state.bilingual(MarketplacesText::connected), StatusTone::info,
                                  BadgeSize::sm);
    badge->setObjectName(QStringLiteral("marketplace-connected"));
    return badge;
  }
  return marketplaceLine(state.bilingual(MarketplacesText::notConnected), TextRole::body,
                         ColorRole::secondaryText);
}

QString marketplacePercentText(const Json &row) {
  return formatPlainNumber(marketplaceDiscount(row)) + u'%';
}

class MarketplaceCardFrame : public QWidget {
public:
  using QWidget::QWidget;

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radius::lg, Radius::lg);
    painter.fillPath(path, themeColor(ColorRole::surface));
    painter.setPen(QPen(themeColor(ColorRole::divider), 1));
    painter.drawPath(path);
  }
};

QList<AdminColumn> marketplaceColumns(AppState &state) {
  AppState *s = &state;
  QList<AdminColumn> columns;
  AdminColumn name;
  name.key = QStringLiteral("name");
  name.label = state.bilingual(MarketplacesText::name);
  name.cell = [](const Json &row) -> QWidget * {
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Spacing::sm);
    line->addWidget(marketplaceTile(box), 0, Qt::AlignVCenter);
    line->addWidget(marketplaceNameBlock(row, box), 1);
    return box;
  };
  name.value = [](const Json &row) { return Json(marketplaceName(row).toStdString()); };
  name.sortable = true;
  name.flex = 2;
  columns << name;

  AdminColumn key;
  key.key = QStringLiteral("apiKey");
  key.label = state.bilingual(MarketplacesText::apiKey);
  key.cell = [s](const Json &row) -> QWidget * {
    return marketplaceCell(marketplaceKeyCell(*s, row));
  };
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
    return marketplaceCell(marketplaceStatusBadge(*s, row));
  };
  columns << status;
  return columns;
}

QLineEdit *marketplaceField(const QString &key, const QString &text, const QString &hint) {
  auto *field = new QLineEdit(text);
  field->setObjectName(key);
  field->setPlaceholderText(hint);
  return field;
}

QCoro::Task<bool> submitMarketplaceForm(AppState &state, QPointer<detail::MarketplaceFormBody> body,
                                        std::optional<qint64> id,
                                        std::shared_ptr<QString> savedName, OperationKey key) {
  if (!body) co_return false;
  const Messenger messenger = messengerOf(body);
  MarketplaceFormCheck check;
  if (!body->validate(check)) co_return false;
  const MarketplaceFormValues values = body->values();
  const Json payload = marketplaceBody(values, check, !id);
  // Named first: a conditional that copies into a temporary inside co_await is freed twice.
  const QString path = id ? marketplaceRowPath(*id) : kMarketplacesPath;
  const QString method = id ? QStringLiteral("PUT") : QStringLiteral("POST");
  QString failure;
  try {
    co_await state.sendMutation(path, payload, method, key);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!failure.isNull()) {
    showSnackOn(messenger, errorSnackText(state, failure));
    co_return false;
  }
  *savedName = values.name.trimmed();
  co_return true;
}

} // namespace

// ---------------------------------------------------------------------------- form body

namespace detail {

MarketplaceFormBody::MarketplaceFormBody(AppState &state, const std::optional<Json> &editing,
                                         QWidget *parent)
    : QWidget(parent), _state(state) {
  const Json row = editing ? jsonMap(*editing) : Json::object();
  _isNew = !editing;
  _slugEdited = !_isNew;
  _active = _isNew || marketplaceIsActive(row);
  _keySet = marketplaceApiKeySet(row);
  _secretSet = marketplaceApiSecretSet(row);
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
  _discount = new SettingsNumberField(
      _isNew ? QStringLiteral("0") : formatPlainNumber(marketplaceDiscount(row)), KitIcon::percent,
      [this](const QString &) {
        if (!_discountError) return;
        _discountError.reset();
        _changed();
      },
      std::nullopt, QStringLiteral("marketplace-discount"));
  _settings = new QPlainTextEdit(marketplaceSettingsText(row));
  _settings->setObjectName(QStringLiteral("marketplace-settings"));
  _settings->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  _settings->setPlaceholderText(QStringLiteral("{\n  \"storeId\": \"12345\"\n}"));
  _settings->setFixedHeight(_settings->fontMetrics().lineSpacing() * 4 + 3 * Spacing::lg);

  _nameRow = new SettingsField(state.bilingual(MarketplacesText::name), _name, true);
  _slugRow = new SettingsField(state.bilingual(MarketplacesText::slug), _slug, true);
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
  if (_isNew) {
    auto *presets = new QWidget;
    auto *flow = new FlowLayout(presets, Spacing::sm, Spacing::sm);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const MarketplacePreset &preset : marketplacePresets()) {
      auto *button =
          new QPushButton(kitIcon(KitIcon::storefront, ColorRole::primary), preset.name, presets);
      button->setObjectName(QStringLiteral("marketplace-form-preset-") + preset.slug);
      setButtonKind(button, ButtonKind::outlined);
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

  connect(_name, &QLineEdit::textEdited, this, [this](const QString &text) {
    _nameError.reset();
    if (!_slugEdited) _slug->setText(marketplaceSlug(text));
    _changed();
  });
  connect(_slug, &QLineEdit::textEdited, this, [this] {
    _slugEdited = true;
    _slugError.reset();
    _changed();
  });
  connect(_settings, &QPlainTextEdit::textChanged, this, [this] {
    if (!_settingsError) return;
    _settingsError.reset();
    _changed();
  });
  connect(_keyRemove, &QPushButton::clicked, this, [this] {
    _keyRemoved = true;
    _changed();
  });
  connect(_secretRemove, &QPushButton::clicked, this, [this] {
    _secretRemoved = true;
    _changed();
  });
  _changed();
}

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

void MarketplaceFormBody::choosePreset(const MarketplacePreset &preset) {
  _name->setText(preset.name);
  _slug->setText(preset.slug);
  _slugEdited = true;
  _nameError.reset();
  _slugError.reset();
  _changed();
}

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

MarketplacesScreen::MarketplacesScreen(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("settings-marketplaces"));
  QPointer<MarketplacesScreen> self(this);
  _frame = new ListPage(
      state,
      [self] {
        if (self) fireAndForget(self->_load(), QStringLiteral("Marketplaces load"));
      },
      this);
  _table = new AdminDataTable(state, AdminDataTableFields{});
  _table->setObjectName(QStringLiteral("marketplaces-table"));
  _frame->setBody(_table);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(_frame);
  connect(&state, &AppState::changed, this, [this] { _update(); });
  new SizeClassWatch(this, [this](WindowSize) { _update(); });
  _update();
  fireAndForget(_load(), QStringLiteral("Marketplaces load"));
}

MarketplacesScreen::~MarketplacesScreen() = default;

QWidget *MarketplacesScreen::route(AppState &state) { return new MarketplacesScreen(state); }

std::optional<QString> MarketplacesScreen::marketplaceWriteBlock(const QString &method,
                                                                 const QString &permission) const {
  return settingsWriteBlock(_state, method, kMarketplacesPath, permission);
}

void MarketplacesScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  _update();
}

QWidget *MarketplacesScreen::_buildHeader() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(SettingsText::marketplaces);
  fields.subtitle = _state.bilingual(SettingsText::marketplacesAbout);
  fields.icon = KitIcon::storefront;
  QPointer<MarketplacesScreen> self(this);
  if (canEditSettings(_state) && isAtLeast(this, WindowSize::expanded)) {
    auto *add = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                _state.bilingual(MarketplacesText::addMarketplace));
    add->setObjectName(QStringLiteral("marketplace-add"));
    setButtonKind(add, ButtonKind::primary);
    add->setEnabled(!marketplaceWriteBlock(QStringLiteral("POST")));
    connect(add, &QPushButton::clicked, this, [self] {
      if (self) self->addMarketplace();
    });
    fields.actions << add;
  }
  Navigator *navigator = Navigator::of(this);
  if (navigator && navigator->pages().contains(this)) {
    fields.onBack = [self] {
      if (!self) return;
      if (Navigator *n = Navigator::of(self)) n->popPage(self);
    };
  }
  return new PageHeader(std::move(fields));
}

QWidget *MarketplacesScreen::_buildQuickAdd() {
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
  QPointer<MarketplacesScreen> self(this);
  for (const MarketplacePreset &preset : presetsLeft(_rows)) {
    auto *button =
        new QPushButton(kitIcon(KitIcon::storefront, ColorRole::primary), preset.name, buttons);
    button->setObjectName(QStringLiteral("marketplace-preset-") + preset.slug);
    setButtonKind(button, ButtonKind::outlined);
    button->setEnabled(!_quickAdding.contains(preset.slug));
    connect(button, &QPushButton::clicked, this, [self, preset] {
      if (self && !self->_quickAdding.contains(preset.slug))
        fireAndForget(self->_quickAdd(preset), QStringLiteral("Marketplace quick add"));
    });
    flow->addWidget(button);
  }
  column->addWidget(buttons);
  return panel;
}

void MarketplacesScreen::_update() {
  const std::string locale = _state.locale().toStdString();
  const auto sessionId = reinterpret_cast<std::uintptr_t>(_state.sessionHandle().get());
  const auto postBlock = marketplaceWriteBlock(QStringLiteral("POST"));
  const std::string blockText = postBlock.value_or(QString()).toStdString();
  const bool mayEdit = canEditSettings(_state);
  Navigator *navigator = Navigator::of(this);
  const Json header{{"locale", locale},
                    {"session", sessionId},
                    {"block", blockText},
                    {"wide", isAtLeast(this, WindowSize::expanded)},
                    {"back", navigator && navigator->pages().contains(this)}};
  if (header != _headerShown) {
    _headerShown = header;
    _frame->setHeader(_buildHeader());
  }

  const bool quick = mayEdit && !postBlock && !_loading && !presetsLeft(_rows).isEmpty();
  Json busy = Json::array();
  for (const QString &slug : _quickAdding) busy.push_back(slug.toStdString());
  const Json strip{
      {"locale", locale}, {"block", blockText}, {"quick", quick}, {"rows", _rows}, {"busy", busy}};
  if (strip != _stripShown) {
    _stripShown = strip;
    QList<QWidget *> lock;
    if (postBlock) {
      QWidget *notice = lockNotice(*postBlock);
      notice->setObjectName(QStringLiteral("marketplace-lock"));
      lock << notice;
    }
    _frame->setStrips(lock, ListPage::StripPlace::beforeError);
    QList<QWidget *> after;
    if (quick) after << _buildQuickAdd();
    _frame->setStrips(after);
  }
  _frame->setError(_error);

  const Json table{{"locale", locale},
                   {"rows", _rows},
                   {"loading", _loading},
                   {"session", sessionId},
                   {"block", blockText}};
  if (table != _tableShown) {
    _tableShown = table;
    _setTableFields();
  }

  const Json fab{{"locale", locale}, {"edit", mayEdit}, {"block", blockText}};
  if (fab != _fabShown) {
    _fabShown = fab;
    if (mayEdit) {
      QPointer<MarketplacesScreen> self(this);
      _frame->setFab(_state.bilingual(MarketplacesText::addMarketplace),
                     QStringLiteral("marketplace-fab"), [self] {
                       if (self) self->addMarketplace();
                     });
      if (Fab *button = _frame->fab()) button->setEnabled(!postBlock);
    } else {
      _frame->clearFab();
    }
  }
}

void MarketplacesScreen::_setTableFields() {
  QPointer<MarketplacesScreen> self(this);
  const bool mayEdit = canEditSettings(_state);
  AdminDataTableFields fields;
  fields.columns = marketplaceColumns(_state);
  fields.rows = _rows;
  fields.loading = _loading;
  fields.rowId = [](const Json &row) { return QString::number(marketplaceId(row)); };
  if (mayEdit || canDeleteSettings(_state))
    fields.rowActions = [self](const Json &row) {
      return self ? self->_rowActions(row) : QList<QWidget *>{};
    };
  if (mayEdit)
    fields.onRowTap = [self](const Json &row) {
      if (self) fireAndForget(self->_openForm(row), QStringLiteral("Marketplace form"));
    };
  fields.searchable = true;
  fields.searchHint = _state.bilingual(MarketplacesText::searchMarketplaces);
  fields.pageSize = 15;
  fields.cardBuilder = [self](const Json &row, const QList<QWidget *> &actions) -> QWidget * {
    return self ? self->_marketplaceCard(row, actions) : nullptr;
  };
  fields.emptyTitle = _state.bilingual(MarketplacesText::noMarketplaces);
  fields.emptyMessage = _state.bilingual(MarketplacesText::noMarketplacesMessage);
  if (mayEdit && !marketplaceWriteBlock(QStringLiteral("POST"))) {
    AppState *state = &_state;
    fields.emptyAction = [self, state]() -> QWidget * {
      auto *button = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                     state->bilingual(MarketplacesText::addMarketplace));
      button->setObjectName(QStringLiteral("marketplace-empty-add"));
      setButtonKind(button, ButtonKind::primary);
      QObject::connect(button, &QPushButton::clicked, [self] {
        if (self) self->addMarketplace();
      });
      return button;
    };
  }
  fields.maxTableHeight = 560;
  _table->setFields(std::move(fields));
}

QList<QWidget *> MarketplacesScreen::_rowActions(const Json &row) {
  QPointer<MarketplacesScreen> self(this);
  const QString id = QString::number(marketplaceId(row));
  QList<QWidget *> actions;
  if (canEditSettings(_state)) {
    const bool active = marketplaceIsActive(row);
    const QColor power =
        active ? themeColor(ColorRole::primary) : themeColor(ColorRole::secondaryText);
    const bool putAllowed = !marketplaceWriteBlock(QStringLiteral("PUT"));
    actions << rowActionButton(
        kitIcon(KitIcon::power, power), QStringLiteral("marketplace-toggle-") + id,
        _state.bilingual(active ? MarketplacesText::deactivate : MarketplacesText::activate),
        putAllowed ? std::function<void()>([self, row] {
          if (self) fireAndForget(self->_toggle(row), QStringLiteral("Marketplace toggle"));
        })
                   : std::function<void()>{},
        power);
    actions << rowActionButton(
        kitIcon(KitIcon::pencil, ColorRole::onSurface), QStringLiteral("marketplace-edit-") + id,
        _state.bilingual(MarketplacesText::edit), [self, row] {
          if (self) fireAndForget(self->_openForm(row), QStringLiteral("Marketplace form"));
        });
  }
  if (canDeleteSettings(_state))
    actions << rowDeleteButton(
        _state, QStringLiteral("marketplace-delete-") + id,
        marketplaceWriteBlock(QStringLiteral("DELETE"), kSettingsDelete), [self, row] {
          if (self) fireAndForget(self->_confirmDelete(row), QStringLiteral("Marketplace delete"));
        });
  return actions;
}

QWidget *MarketplacesScreen::_marketplaceCard(const Json &row, const QList<QWidget *> &actions) {
  auto *card = new MarketplaceCardFrame;
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md);
  column->setSpacing(Spacing::sm);
  auto *top = new QHBoxLayout;
  top->setSpacing(Spacing::md);
  top->addWidget(marketplaceTile(card), 0, Qt::AlignTop);
  top->addWidget(marketplaceNameBlock(row, card), 1);
  top->addWidget(marketplaceStatusBadge(_state, row), 0, Qt::AlignTop);
  column->addLayout(top);
  auto *facts = new QHBoxLayout;
  facts->addWidget(marketplaceKeyCell(_state, row));
  facts->addWidget(
      metaLine(kitIcon(KitIcon::percent, ColorRole::secondaryText), marketplacePercentText(row)));
  facts->addStretch(1);
  column->addLayout(facts);
  if (!actions.isEmpty()) {
    column->addWidget(new Divider(Qt::Horizontal, card));
    auto *line = new QHBoxLayout;
    line->addStretch(1);
    for (QWidget *action : actions) line->addWidget(action);
    column->addLayout(line);
  }
  return card;
}

QCoro::Task<> MarketplacesScreen::_load() {
  QPointer<MarketplacesScreen> self(this);
  AppState &state = _state;
  const quint64 generation = ++_loadGeneration;
  _loading = true;
  _update();
  QString failure;
  Json reply;
  try {
    reply = co_await state.cachedRead(kMarketplacesCacheKey, kMarketplacesPath);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!self || generation != self->_loadGeneration) co_return;
  if (failure.isNull()) {
    _rows = marketplaceRows(reply);
    _error.reset();
  } else {
    _error = failure;
  }
  _loading = false;
  _update();
}

void MarketplacesScreen::addMarketplace() {
  if (const auto block = marketplaceWriteBlock(QStringLiteral("POST"))) {
    showSnack(this, *block);
    return;
  }
  fireAndForget(_openForm(std::nullopt), QStringLiteral("Marketplace form"));
}

QCoro::Task<bool> MarketplacesScreen::_openForm(std::optional<Json> editing) {
  QPointer<MarketplacesScreen> self(this);
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
  std::optional<qint64> id;
  if (editing) id = marketplaceId(*editing);
  const QString method = id ? QStringLiteral("PUT") : QStringLiteral("POST");
  auto *body = new detail::MarketplaceFormBody(state, editing);
  FormSheet::Params params;
  params.appState = &state;
  params.title =
      state.bilingual(id ? MarketplacesText::editMarketplace : MarketplacesText::addMarketplace);
  params.subtitle = state.bilingual(MarketplacesText::formSubtitle);
  params.submitLabel = state.bilingual(id ? MarketplacesText::update : UiText::save);
  params.body = body;
  params.guardMethod = method;
  params.guardPath = id ? marketplaceRowPath(*id) : kMarketplacesPath;
  params.lockedMessage = marketplaceWriteBlock(method);
  if (editing && canDeleteSettings(_state)) {
    const Json row = *editing;
    FormDeleteButton::OnDelete onDelete = [self, row] {
      return self ? self->_delete(row) : nothingDone();
    };
    params.footer =
        new FormDeleteButton(std::move(onDelete), state.bilingual(UiText::deleteText),
                             QStringLiteral("marketplace-form-delete"),
                             !marketplaceWriteBlock(QStringLiteral("DELETE"), kSettingsDelete));
  }
  AppState *s = &state;
  QPointer<detail::MarketplaceFormBody> held(body);
  auto savedName = std::make_shared<QString>();
  params.onSubmit = [s, held, id, savedName](OperationKey key) {
    return submitMarketplaceForm(*s, held, id, savedName, key);
  };
  auto *sheet = new FormSheet(std::move(params));
  sheet->setInitialFocus(body->nameField());
  QObject::connect(sheet, &FormSheet::lateSuccess, this, [self] {
    if (self) fireAndForget(self->_load(), QStringLiteral("Marketplaces load"));
  });
  const bool saved = co_await showFormSheet(this, sheet);
  if (saved && self) {
    showSnackOn(messenger, state.bilingual(id ? MarketplacesText::marketplaceUpdated
                                              : MarketplacesText::marketplaceCreated) +
                               QStringLiteral(" · ") + *savedName);
    co_await self->_load();
  }
  co_return saved;
}

QCoro::Task<> MarketplacesScreen::_toggle(Json row) {
  if (marketplaceWriteBlock(QStringLiteral("PUT"))) co_return;
  QPointer<MarketplacesScreen> self(this);
  AppState &state = _state;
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
  if (self) co_await self->_load();
}

QCoro::Task<bool> MarketplacesScreen::_delete(Json row) {
  QPointer<MarketplacesScreen> self(this);
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
  std::function<QCoro::Task<>()> reload = [self] { return self->_load(); };
  const bool deleted = co_await deleteRowNow(state, self, marketplaceRowPath(marketplaceId(row)),
                                             marketplaceName(row), messenger, std::move(reload));
  co_return deleted;
}

namespace {
QCoro::Task<> marketplaceDeleteStep(QPointer<MarketplacesScreen> screen, Json row) {
  if (screen) co_await screen->_delete(std::move(row));
}
} // namespace

QCoro::Task<bool> MarketplacesScreen::_confirmDelete(Json row) {
  AppState &state = _state;
  QPointer<MarketplacesScreen> self(this);
  ConfirmDialog::Action action = [self, row] { return marketplaceDeleteStep(self, row); };
  const bool confirmed =
      co_await showConfirmDialog(this, state, state.bilingual(MarketplacesText::areYouSure),
                                 state.bilingual(MarketplacesText::deleteMessage),
                                 state.bilingual(UiText::deleteText), action);
  co_return confirmed;
}

QCoro::Task<> MarketplacesScreen::_quickAdd(MarketplacePreset preset) {
  if (marketplaceWriteBlock(QStringLiteral("POST"))) co_return;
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
  if (!self) co_return;
  _quickAdding.remove(preset.slug);
  _update();
}

} // namespace kordal
