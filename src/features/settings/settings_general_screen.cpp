#include "features/settings/settings_general_screen.h"

#include "core/async.h"
#include "data/error_text.h"
#include "features/menu/menu_image_field.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_general_texts.h"
#include "features/settings/settings_guard.h"
#include "features/settings/settings_page_status.h"
#include "features/settings/settings_store.h"
#include "ui/ui_theme.h"

#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <utility>

namespace kordal {

namespace {

struct GeneralFieldInfo {
  BilingualText label;
  int lines = 1;
  Qt::InputMethodHints hints = Qt::ImhNone;
  bool required = false;
  std::optional<BilingualText> help = std::nullopt;
};

GeneralFieldInfo generalFieldInfo(const QString &key) {
  using namespace SettingsGeneralText;
  static const QMap<QString, GeneralFieldInfo> fields{
      {QStringLiteral("website_name"), {restaurantName, 1, Qt::ImhNone, true}},
      {QStringLiteral("email"), {email, 1, Qt::ImhEmailCharactersOnly}},
      {QStringLiteral("phone"), {phone, 1, Qt::ImhDialableCharactersOnly}},
      {QStringLiteral("address"), {address, 3, Qt::ImhMultiLine}},
      {QStringLiteral("facebook"), {facebook}},
      {QStringLiteral("instagram"), {instagram}},
      {QStringLiteral("twitter"), {twitter}},
      {QStringLiteral("youtube"), {youtube}},
      {QStringLiteral("linkedin"), {linkedin}},
      {QStringLiteral("whatsapp"), {whatsapp, 1, Qt::ImhDialableCharactersOnly}},
      {QStringLiteral("meta_title"), {metaTitle}},
      {QStringLiteral("meta_description"), {metaDescription, 3, Qt::ImhMultiLine}},
      {QStringLiteral("meta_keywords"), {metaKeywords, 1, Qt::ImhNone, false, metaKeywordsHelp}},
      {QStringLiteral("google_analytics"), {googleAnalytics}},
  };
  return fields.value(key, GeneralFieldInfo{});
}

const QString kGeneralLogoKey = QStringLiteral("website_logo");
const QString kGeneralCurrencyKey = QStringLiteral("currency");
const QString kGeneralLanguageKey = QStringLiteral("default_language");

std::optional<QString> generalWriteBlock(const AppState &state) {
  return settingsWriteBlock(state, QStringLiteral("PUT"), kSettingsWritePath,
                            QStringLiteral("settings.edit"));
}

MenuImageValue generalLogoValue(const QString &logo) {
  MenuImageValue value;
  if (!logo.isEmpty()) value.url = logo;
  return value;
}

} // namespace

GeneralSettingsScreen::GeneralSettingsScreen(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state),
      _currency(generalSettingsDefault(kGeneralCurrencyKey).value_or(QString())),
      _language(generalSettingsDefault(kGeneralLanguageKey).value_or(QString())) {
  using namespace SettingsGeneralText;
  setObjectName(QStringLiteral("settings-general"));
  QPointer<GeneralSettingsScreen> self(this);
  SettingsScaffold::Fields fields;
  fields.appState = &state;
  fields.icon = KitIcon::settings;
  fields.title = state.bilingual(title);
  fields.subtitle = state.bilingual(subtitle);
  fields.onRetry = [self] {
    if (self) fireAndForget(self->load(), QStringLiteral("General settings load"));
  };
  fields.onSave = [self] {
    if (self) fireAndForget(self->save(), QStringLiteral("General settings save"));
  };
  fields.hasChanges = [self] { return self && self->_loadedValues != self->_values(); };
  _frame = new SettingsScaffold(std::move(fields));
  _skeleton = settingsFormSkeleton(2);

  _logoField = new MenuImageField(state, QStringLiteral("branding"), MenuImageValue(),
                                  state.bilingual(SettingsGeneralText::logo));
  _logoField->setObjectName(QStringLiteral("setting-website_logo"));
  connect(_logoField, &MenuImageField::changed, this,
          [this](const MenuImageValue &value) { _logo = value.url.value_or(QString()); });
  _currencySelect = new FormSelect(
      _currency, std::nullopt,
      {{QStringLiteral("৳ BDT — Bangladeshi Taka"), QStringLiteral("BDT")},
       {QStringLiteral("$ USD — US Dollar"), QStringLiteral("USD")},
       {QStringLiteral("₹ INR — Indian Rupee"), QStringLiteral("INR")},
       {QStringLiteral("€ EUR — Euro"), QStringLiteral("EUR")}},
      [this](const QString &value) { _currency = value; }, QStringLiteral("setting-currency"));
  _languageSelect = new FormSelect(
      _language, std::nullopt,
      {{QStringLiteral("বাংলা (Bengali)"), QStringLiteral("bn")},
       {QStringLiteral("English"), QStringLiteral("en")}},
      [this](const QString &value) { _language = value; },
      QStringLiteral("setting-default_language"));
  auto *currencyRow = new SettingsField(state.bilingual(currency), _currencySelect, false,
                                        std::nullopt, state.bilingual(currencyHelp));
  auto *languageRow = new SettingsField(state.bilingual(defaultLanguage), _languageSelect);

  const auto field = [this](const char *key) { return _textField(QString::fromLatin1(key)); };
  auto *restaurant = new SettingsCard(
      state.bilingual(restaurantCard), state.bilingual(restaurantCardLine), KitIcon::imageOutline,
      {field("website_name"), _logoField, new FieldGrid({currencyRow, languageRow})});
  auto *contact = new SettingsCard(
      state.bilingual(contactCard), state.bilingual(contactCardLine), KitIcon::people,
      {field("email"), field("phone"), field("whatsapp"), field("address")});
  auto *social =
      new SettingsCard(state.bilingual(socialCard), state.bilingual(socialCardLine), KitIcon::web,
                       {new FieldGrid({field("facebook"), field("instagram")}),
                        new FieldGrid({field("twitter"), field("youtube")}), field("linkedin")});
  auto *seo =
      new SettingsCard(state.bilingual(seoCard), state.bilingual(seoCardLine), KitIcon::search,
                       {field("meta_title"), field("meta_description"), field("meta_keywords"),
                        field("google_analytics")});

  auto *globe = new QWidget;
  auto *globeRow = new QHBoxLayout(globe);
  globeRow->setContentsMargins(0, 0, 0, 0);
  globeRow->setSpacing(Spacing::sm);
  auto *globeIcon = new QLabel;
  globeIcon->setPixmap(
      kitIconPixmap(KitIcon::globe, themeColor(ColorRole::secondaryText), 16, devicePixelRatioF()));
  auto *globeText = new QLabel(state.bilingual(globeLine));
  globeText->setObjectName(QStringLiteral("settings-general-globe"));
  globeText->setTextFormat(Qt::PlainText);
  globeText->setWordWrap(true);
  setTextRole(globeText, TextRole::caption);
  setInk(globeText, ColorRole::secondaryText);
  globeRow->addWidget(globeIcon, 0, Qt::AlignTop);
  globeRow->addWidget(globeText, 1);

  _body = new QWidget;
  auto *bodyLayout = new QVBoxLayout(_body);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  bodyLayout->setSpacing(Spacing::lg);
  bodyLayout->addWidget(twoColumnCards(this, {restaurant, contact, social, seo}));
  bodyLayout->addWidget(globe);
  _frame->addBody(_skeleton);
  _frame->addBody(_body);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(_frame);
  connect(&state, &AppState::changed, this, [this] { _update(); });
  _update();
  fireAndForget(load(), QStringLiteral("General settings load"));
}

QWidget *GeneralSettingsScreen::route(AppState &state) { return new GeneralSettingsScreen(state); }

QWidget *GeneralSettingsScreen::_textField(const QString &key) {
  const GeneralFieldInfo info = generalFieldInfo(key);
  QWidget *input = nullptr;
  if (info.lines > 1) {
    auto *area = new QPlainTextEdit;
    area->setTabChangesFocus(true);
    area->setFixedHeight(area->fontMetrics().lineSpacing() * info.lines + 16);
    input = area;
  } else {
    input = new QLineEdit;
  }
  input->setObjectName(QStringLiteral("setting-") + key);
  input->setInputMethodHints(info.hints);
  _inputs.insert(key, input);
  std::optional<QString> help;
  if (info.help) help = _state.bilingual(*info.help);
  return new SettingsField(_state.bilingual(info.label), input, info.required, std::nullopt, help);
}

QString GeneralSettingsScreen::_text(const QString &key) const {
  QWidget *input = _inputs.value(key);
  if (auto *line = qobject_cast<QLineEdit *>(input)) return line->text();
  if (auto *area = qobject_cast<QPlainTextEdit *>(input)) return area->toPlainText();
  return QString();
}

void GeneralSettingsScreen::_setText(const QString &key, const QString &text) {
  QWidget *input = _inputs.value(key);
  if (auto *line = qobject_cast<QLineEdit *>(input)) {
    if (line->text() != text) line->setText(text);
  } else if (auto *area = qobject_cast<QPlainTextEdit *>(input)) {
    if (area->toPlainText() != text) area->setPlainText(text);
  }
}

SettingsMap GeneralSettingsScreen::_values() const {
  SettingsMap values;
  for (auto it = _inputs.cbegin(); it != _inputs.cend(); ++it)
    values.insert(it.key(), _text(it.key()));
  values.insert(kGeneralCurrencyKey, _currency);
  values.insert(kGeneralLanguageKey, _language);
  values.insert(kGeneralLogoKey, _logo);
  return values;
}

QCoro::Task<> GeneralSettingsScreen::load() {
  QPointer<GeneralSettingsScreen> self(this);
  AppState &state = _state;
  const int generation = _status.beginLoad();
  _update();
  const SettingsPageRead read = co_await readSettingsForPage(state);
  if (!self || generation != _status.loadGeneration) co_return;
  if (read.map && !read.failure) {
    const SettingsMap *map = &*read.map;
    for (auto it = _inputs.cbegin(); it != _inputs.cend(); ++it)
      _setText(it.key(), map->value(it.key()));
    _logo = map->value(kGeneralLogoKey);
    _logoField->setValue(generalLogoValue(_logo));
    _currency = generalSettingsValue(*map, kGeneralCurrencyKey);
    _language = generalSettingsValue(*map, kGeneralLanguageKey);
    _loadedValues = _values();
  }
  _status.endLoad(read);
  _update();
}

QCoro::Task<> GeneralSettingsScreen::save() {
  AppState &state = _state;
  if (!_status.maySave(generalWriteBlock(state))) co_return;
  QPointer<GeneralSettingsScreen> self(this);
  const Messenger host = messengerOf(this);
  _status.saving = true;
  _update();
  SettingsMap values;
  for (auto it = _inputs.cbegin(); it != _inputs.cend(); ++it)
    values.insert(it.key(), _text(it.key()));
  values.insert(kGeneralCurrencyKey, _currency);
  values.insert(kGeneralLanguageKey, _language);
  // An upload still running decides the logo that is sent.
  QString logo = _logo;
  if (_logoField->uploading()) {
    const MenuImageValue settled = co_await _logoField->settled();
    logo = settled.url.value_or(QString());
  }
  values.insert(kGeneralLogoKey, logo);
  const bool saved =
      co_await putSettingsForPage(state, host, generalSettingsWrites(values), _status.saveKey,
                                  state.bilingual(SettingsGeneralText::saved));
  // The sidebar and the report headers show the saved name at once.
  if (saved) state.showRestaurantName(values.value(QStringLiteral("website_name")).trimmed());
  if (!self) co_return;
  _status.saving = false;
  _update();
}

void GeneralSettingsScreen::_update() {
  const std::optional<QString> lock = generalWriteBlock(_state);
  _status.showOn(*_frame, lock);
  _skeleton->setVisible(_status.loading);
  _body->setVisible(!_status.loading);
  for (QWidget *input : std::as_const(_inputs)) input->setEnabled(!lock);
  _currencySelect->setValue(_currency);
  _languageSelect->setValue(_language);
  _currencySelect->control()->setEnabled(!lock);
  _languageSelect->control()->setEnabled(!lock);
  // Locked: drawn at 55 % and inert.
  _logoField->setEnabled(!lock);
  if (lock && !_logoField->graphicsEffect()) {
    auto *dim = new QGraphicsOpacityEffect(_logoField);
    dim->setOpacity(0.55);
    _logoField->setGraphicsEffect(dim);
  } else if (!lock && _logoField->graphicsEffect()) {
    _logoField->setGraphicsEffect(nullptr);
  }
}

} // namespace kordal

#include "moc_settings_general_screen.cpp"
