/*
 * Reads marketplace rows, offers the preset marketplaces not yet added, and checks and builds the
 * save body of the marketplace form. marketplaceBody takes the slug, discount and parsed settings
 * from a MarketplaceFormCheck made by checkMarketplaceForm, and only the name, secrets and active
 * flag from the raw values. The slug comes from the typed slug or, when that is blank, from the
 * name. The discount text goes through the typed-number rules, and the settings text goes through
 * parseJson.
 */
#include "features/settings/model/settings_marketplaces_model.h"

#include "core/typed_number.h"
#include "features/settings/model/settings_model.h"

#include <cmath>
#include <limits>

namespace kordal {

QString marketplaceRowPath(qint64 id) { return kMarketplacesPath + u'/' + QString::number(id); }

qint64 marketplaceId(const Json &row) { return displayId(row); }

QString marketplaceName(const Json &row) { return rowName(row); }

QString marketplaceSlugOf(const Json &row) { return jsonText(jsonAt(row, "slug")); }

double marketplaceDiscount(const Json &row) {
  return looseDouble(jsonAt(row, "discountPercentage"));
}

bool marketplaceIsActive(const Json &row) { return lenientBool(jsonAt(row, "isActive")); }

bool marketplaceApiKeySet(const Json &row) { return lenientBool(jsonAt(row, "apiKeySet")); }

bool marketplaceApiSecretSet(const Json &row) { return lenientBool(jsonAt(row, "apiSecretSet")); }

QString marketplaceSettingsText(const Json &row) {
  const Json &settings = jsonAt(row, "settings");
  // Null or absent settings give an empty text rather than "null".
  if (settings.is_null()) return {};
  // Indented by two spaces; the replace handler substitutes invalid UTF-8 instead of throwing.
  return QString::fromStdString(settings.dump(2, ' ', false, Json::error_handler_t::replace));
}

Json marketplaceRows(const Json &answer) {
  Json rows = Json::array();
  if (!answer.is_array()) return rows;
  // A non-array answer gives no rows; every element of an array adds one row.
  for (const Json &element : answer) rows.push_back(jsonMap(element));
  return rows;
}

const QList<MarketplacePreset> &marketplacePresets() {
  static const QList<MarketplacePreset> presets = {
      {QStringLiteral("Foodpanda"), QStringLiteral("foodpanda")},
      {QStringLiteral("Pathao"), QStringLiteral("pathao")},
      {QStringLiteral("Shohoz Food"), QStringLiteral("shohoz-food")},
      {QStringLiteral("Steadfast"), QStringLiteral("steadfast")},
  };
  return presets;
}

QList<MarketplacePreset> presetsLeft(const Json &rows) {
  QList<MarketplacePreset> left;
  for (const MarketplacePreset &preset : marketplacePresets()) {
    bool taken = false;
    // A preset is taken when any row's slug matches it exactly; when rows is not an array, every
    // preset is left.
    if (rows.is_array())
      for (const Json &row : rows)
        if (marketplaceSlugOf(row) == preset.slug) taken = true;
    if (!taken) left << preset;
  }
  return left;
}

Json presetBody(const MarketplacePreset &preset) {
  Json body = Json::object();
  body["name"] = preset.name.toStdString();
  body["slug"] = preset.slug.toStdString();
  body["apiKey"] = nullptr;
  body["apiSecret"] = nullptr;
  // A preset is added active, with no discount, secrets or settings.
  body["discountPercentage"] = 0;
  body["isActive"] = true;
  body["settings"] = nullptr;
  return body;
}

QString marketplaceSlug(const QString &text) {
  const QString lowered = text.trimmed().toLower();
  QString slug;
  bool inSpace = false;
  // Example: "  Shohoz  Food! " lowers and trims to "shohoz  food!"; the double space becomes one
  // hyphen and "!" is dropped, giving "shohoz-food". Letters outside a–z are dropped too, so a
  // non-Latin name gives an empty slug.
  for (const QChar c : lowered) {
    if (c.isSpace()) {
      if (!inSpace) slug += u'-';
      inSpace = true;
      continue;
    }
    inSpace = false;
    const char16_t u = c.unicode();
    if ((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-') slug += c;
  }
  return slug;
}

double marketplaceDiscountOf(const QString &text) {
  // An empty discount field counts as 0.
  if (typedNumberBlank(text)) return 0;
  // A negative one is read so that the range check names it; any other refusal is NaN.
  constexpr TypedNumberRule signedPercent{2, -1e9, 1e9};
  return readTypedNumber(text, signedPercent).value_or(std::numeric_limits<double>::quiet_NaN());
}

// NaN fails both comparisons, so any refused discount text is out of range.
bool marketplaceDiscountInRange(double percent) { return percent >= 0 && percent <= 100; }

MarketplaceSettingsRead readMarketplaceSettings(const QString &text) {
  MarketplaceSettingsRead read;
  const QString trimmed = text.trimmed();
  // Blank text returns the default read without parsing.
  if (trimmed.isEmpty()) return read;
  const std::string utf8 = trimmed.toStdString();
  const Json parsed = parseJson(utf8);
  // parseJson gives null for bad text too; only the text "null" is the value null.
  if (parsed.is_null() && utf8 != "null") {
    read.valid = false;
    return read;
  }
  // The text "null" also reaches jsonMap here.
  read.settings = jsonMap(parsed);
  return read;
}

MarketplaceFormCheck checkMarketplaceForm(const MarketplaceFormValues &values) {
  MarketplaceFormCheck check;
  check.nameMissing = values.name.trimmed().isEmpty();
  // Example: name "Pathao Food" with a blank slug gives "pathao-food".
  const QString slugSource = values.slug.trimmed().isEmpty() ? values.name : values.slug;
  check.slug = marketplaceSlug(slugSource);
  check.slugMissing = check.slug.isEmpty();
  check.discount = marketplaceDiscountOf(values.discount);
  check.discountOutOfRange = !marketplaceDiscountInRange(check.discount);
  const MarketplaceSettingsRead settings = readMarketplaceSettings(values.settings);
  check.settingsInvalid = !settings.valid;
  check.settings = settings.settings;
  return check;
}

namespace {

void putMarketplaceSecret(Json &body, const char *key, const QString &typed, bool removed,
                          bool isNew) {
  const QString value = typed.trimmed();
  // A typed value is always sent. A blank one is sent as null only for a new marketplace or after
  // a removal; otherwise the key is left out of the body.
  if (!value.isEmpty())
    body[key] = value.toStdString();
  else if (isNew || removed)
    body[key] = nullptr;
}

} // namespace

Json marketplaceBody(const MarketplaceFormValues &values, const MarketplaceFormCheck &check,
                     bool isNew) {
  Json body = Json::object();
  body["name"] = values.name.trimmed().toStdString();
  body["slug"] = check.slug.toStdString();
  putMarketplaceSecret(body, "apiKey", values.apiKey, values.apiKeyRemoved, isNew);
  putMarketplaceSecret(body, "apiSecret", values.apiSecret, values.apiSecretRemoved, isNew);
  body["discountPercentage"] = check.discount;
  body["isActive"] = values.active;
  // Without parsed settings, null is sent.
  body["settings"] = check.settings ? *check.settings : Json();
  return body;
}

} // namespace kordal
