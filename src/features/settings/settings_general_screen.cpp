/*
 * Builds the general settings page: restaurant, contact, social and SEO cards of text fields, a
 * logo image field, and currency and language selects, above a globe note. Each text input is
 * registered in _inputs under its setting key as it is made. _values reads those inputs plus the
 * currency, language and logo members into one SettingsMap, and _apply writes a loaded map back
 * and records the result as _loadedValues. save waits for any running logo upload, then puts the
 * writes and updates the shown restaurant name. _update enables or disables every control from the
 * edit block and pushes the select members back into their widgets.
 */
#include "features/settings/settings_general_screen.h"

#include "features/menu/menu_image_field.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_general_texts.h"
#include "features/settings/settings_store.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

#include <utility>

namespace kordal {

namespace {

// How one setting key is shown. lines above 1 gives a taller input (address and meta_description
// use 3), and help becomes the field's help line.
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
  // An unlisted key gets the default info: an empty label, one line, no hints and not required.
  return fields.value(key, GeneralFieldInfo{});
}

const QString kGeneralLogoKey = QStringLiteral("website_logo");
const QString kGeneralCurrencyKey = QStringLiteral("currency");
const QString kGeneralLanguageKey = QStringLiteral("default_language");

// An empty logo leaves url unset, so the image field shows no image instead of an empty address.
MenuImageValue generalLogoValue(const QString &logo) {
  MenuImageValue value;
  if (!logo.isEmpty()) value.url = logo;
  return value;
}

} // namespace

// Currency and language start from their defaults, or empty when no default exists, until _apply
// sets them from a load.
GeneralSettingsScreen::GeneralSettingsScreen(AppState &state, QWidget *parent)
    : SettingsPage(state, QStringLiteral("settings-general"), parent),
      _currency(generalSettingsDefault(kGeneralCurrencyKey).value_or(QString())),
      _language(generalSettingsDefault(kGeneralLanguageKey).value_or(QString())) {
  using namespace SettingsGeneralText;
  _buildFrame({.icon = KitIcon::settings,
               .title = state.bilingual(title),
               .subtitle = state.bilingual(subtitle),
               .logName = QStringLiteral("General settings"),
               .skeletonCards = 2});

  _logoField = new MenuImageField(state, QStringLiteral("branding"), MenuImageValue(),
                                  state.bilingual(SettingsGeneralText::logo));
  _logoField->setObjectName(QStringLiteral("setting-website_logo"));
  // The logo member follows the field's changed signal, and a cleared image becomes an empty
  // string. A running upload is handled separately in save.
  connect(_logoField, &MenuImageField::changed, this,
          [this](const MenuImageValue &value) { _logo = value.url.value_or(QString()); });
  // Each option pairs a shown text with the stored code. Picking one only sets the member; _update
  // later pushes the member back into the select.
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

  // Each call builds an input and registers it in _inputs, so only keys placed on a card here are
  // read, loaded and saved.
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

  _start(settingsStack({twoColumnCards(this, {restaurant, contact, social, seo}), globe},
                       Spacing::lg));
}

QWidget *GeneralSettingsScreen::route(AppState &state) { return new GeneralSettingsScreen(state); }

// The line count from the key's info decides the input, e.g. three lines for "address". The input
// is stored under the key, and that map drives _values, _apply and _update.
QWidget *GeneralSettingsScreen::_textField(const QString &key) {
  const GeneralFieldInfo info = generalFieldInfo(key);
  QWidget *input = settingsTextInput(info.lines);
  input->setObjectName(QStringLiteral("setting-") + key);
  input->setInputMethodHints(info.hints);
  _inputs.insert(key, input);
  std::optional<QString> help;
  if (info.help) help = _state.bilingual(*info.help);
  return new SettingsField(_state.bilingual(info.label), input, info.required, std::nullopt, help);
}

// The fixed keys are inserted after the text inputs, so currency, language and logo always come
// from the members rather than from any input.
SettingsMap GeneralSettingsScreen::_values() const {
  SettingsMap values;
  for (auto it = _inputs.cbegin(); it != _inputs.cend(); ++it)
    values.insert(it.key(), settingsInputText(it.value()));
  values.insert(kGeneralCurrencyKey, _currency);
  values.insert(kGeneralLanguageKey, _language);
  values.insert(kGeneralLogoKey, _logo);
  return values;
}

// A key missing from the map gives an empty text. _loadedValues is read back through _values after
// all members are set, so it matches what an untouched page would send.
void GeneralSettingsScreen::_apply(const SettingsMap &map) {
  for (auto it = _inputs.cbegin(); it != _inputs.cend(); ++it)
    setSettingsInputText(it.value(), map.value(it.key()));
  _logo = map.value(kGeneralLogoKey);
  _logoField->setValue(generalLogoValue(_logo));
  _currency = generalSettingsValue(map, kGeneralCurrencyKey);
  _language = generalSettingsValue(map, kGeneralLanguageKey);
  _loadedValues = _values();
}

QCoro::Task<> GeneralSettingsScreen::save() {
  AppState &state = _state;
  // Returns without doing anything when maySave refuses, given the current edit block.
  if (!_status.maySave(settingsEditBlock(state))) co_return;
  QPointer<GeneralSettingsScreen> self(this);
  // The put is prepared with the success message before the upload wait.
  SettingsPagePut put = _putTakenNow(state.bilingual(SettingsGeneralText::saved));
  _status.saving = true;
  _update();
  SettingsMap values = _values();
  // An upload still running decides the logo that is sent, even when the page closes meanwhile.
  if (_logoField->uploading()) {
    QCoro::Task<MenuImageValue> upload = _logoField->settled();
    // The settled upload's address replaces the logo in values; an upload with no address sends an
    // empty logo.
    const MenuImageValue settled = co_await std::move(upload);
    values.insert(kGeneralLogoKey, settled.url.value_or(QString()));
  }
  const bool saved =
      co_await _putMapAfterWait(self.data(), std::move(put), generalSettingsWrites(values));
  // The sidebar and the report headers show the saved name at once.
  if (saved) state.showRestaurantName(values.value(QStringLiteral("website_name")).trimmed());
}

void GeneralSettingsScreen::_update() {
  // One lock disables every text input, both selects and the logo field, which is also dimmed.
  const std::optional<QString> lock = settingsEditBlock(_state);
  _showStatus(lock);
  for (QWidget *input : std::as_const(_inputs)) input->setEnabled(!lock);
  // Re-pushing the members makes values set by _apply or by a select callback show in the widgets.
  _currencySelect->setValue(_currency);
  _languageSelect->setValue(_language);
  _currencySelect->control()->setEnabled(!lock);
  _languageSelect->control()->setEnabled(!lock);
  setEnabledOrDimmed(_logoField, !lock);
}

} // namespace kordal

#include "moc_settings_general_screen.cpp"
