/*
 * Turns the tenant settings answers into maps and request bodies, reads flags leniently, computes
 * the sample figures shown on the loyalty and VAT forms, holds the payment gateway catalogue, and
 * strips credentials from marketplace and gateway answers before they are kept. Most functions are
 * pure: they take typed texts or a JSON answer and return a new value. The key lists and the
 * gateway catalogue are function-local statics built on first call and returned by reference, so
 * the pointer gatewaySpecFor hands out stays valid. redactStoredSecrets relies on gatewaySpecFor
 * to learn which gateway credential keys are secret.
 */
#include "features/settings/model/settings_model.h"

#include "core/typed_number.h"

#include "core/number_format.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kordal {

// Strings go through the text overload, so "1", "true" and "TRUE" are true, but " true" and "yes"
// are false. Numbers compare as doubles, so 0.5 is true. Null, objects and arrays are false.
bool lenientBool(const Json &value) {
  switch (value.type()) {
  case Json::value_t::boolean: return value.get<bool>();
  case Json::value_t::number_integer:
  case Json::value_t::number_unsigned:
  case Json::value_t::number_float: return value.get<double>() != 0.0;
  case Json::value_t::string: return lenientBool(jsonText(value));
  default: return false;
  }
}

// Exact text only, with no trimming: "01" and "1 " are false.
bool lenientBool(const QString &text) {
  return text == QLatin1String("1") ||
         text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

SettingsMap readSettingsAnswer(const Json &answer) {
  SettingsMap map;
  const Json &settings = jsonAt(answer, "settings");
  // An answer without a "settings" object gives an empty map rather than an error.
  if (!settings.is_object()) return map;
  for (const auto &[key, value] : settings.items())
    map.insert(QString::fromStdString(key), jsonText(value));
  return map;
}

Json settingsBody(const SettingsWrites &writes) {
  Json body = Json::object();
  // Assignment by key, so a key repeated in the writes keeps its last text.
  for (const auto &[key, text] : writes) body[key.toStdString()] = text.toStdString();
  return body;
}

QString settingsFlagText(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

namespace {

// Each of "apiKey" and "apiSecret" that is present is removed and replaced by a boolean
// "<key>Set", true when its text is not empty. An absent key adds no flag. Rows that are not
// objects are left as they are.
void redactMarketplaceRow(Json &row) {
  if (!row.is_object()) return;
  for (const char *key : {"apiKey", "apiSecret"}) {
    const auto it = row.find(key);
    if (it == row.end()) continue;
    const bool set = !jsonText(*it).isEmpty();
    row.erase(it);
    row[std::string(key) + "Set"] = set;
  }
}

// Only the provider's non-secret keys stay; an unknown provider keeps none.
void redactGatewayRow(Json &row) {
  if (!row.is_object()) return;
  const auto it = row.find("credentials");
  if (it == row.end()) return;
  // An unknown provider gives null, so "credentials" becomes {}. A "credentials" value that is not
  // an object also becomes {}.
  const GatewaySpec *gateway = gatewaySpecFor(jsonText(jsonAt(row, "provider")));
  Json kept = Json::object();
  if (gateway && it->is_object()) {
    for (const GatewayField &field : gateway->fields) {
      if (field.secret) continue;
      const std::string key = field.key.toStdString();
      // Only non-secret keys that are actually present are copied. Secret keys are dropped even
      // when they carry values.
      if (const auto value = it->find(key); value != it->end()) kept[key] = *value;
    }
  }
  *it = std::move(kept);
}

} // namespace

// The path is compared bare: the query is cut and trailing slashes are removed, so
// "/api/tenant/marketplaces/?page=2" matches. A row path such as ".../marketplaces/5" does not
// match and is returned unchanged.
Json redactStoredSecrets(const QString &path, Json body) {
  QString bare = path;
  if (const int q = bare.indexOf(QLatin1Char('?')); q >= 0) bare.truncate(q);
  while (bare.endsWith(QLatin1Char('/'))) bare.chop(1);
  void (*redactRow)(Json &) = nullptr;
  // Gateway lists are looked for only under "data". Marketplace lists may also sit under
  // "marketplaces" or "items".
  std::vector<const char *> listKeys{"data"};
  if (bare == QLatin1String("/api/tenant/marketplaces")) {
    redactRow = &redactMarketplaceRow;
    listKeys = {"data", "marketplaces", "items"};
  } else if (bare == kGatewaysPath) {
    redactRow = &redactGatewayRow;
  } else {
    return body;
  }
  const auto redactList = [&](Json &list) {
    if (!list.is_array()) return;
    for (Json &row : list) redactRow(row);
  };
  // A bare array answer is redacted directly. For an object answer, each wrapper key holding an
  // array is redacted, and deeper nesting is not searched.
  if (body.is_array()) {
    redactList(body);
  } else if (body.is_object()) {
    for (const char *key : listKeys) {
      const auto it = body.find(key);
      if (it != body.end()) redactList(*it);
    }
  }
  return body;
}

bool settingsNumberReadable(const QString &text, bool percent) {
  // A blank field passes. Otherwise the text must parse whole as the percent or money kind.
  return typedNumberBlank(text) ||
         readTypedNumber(text, percent ? kTypedPercent : kTypedMoney).has_value();
}

QString loyaltyRateText(const QString &text) {
  // The text is wrapped as a JSON string so that looseDouble's string reading applies.
  return formatPlainNumber(looseDouble(Json(text.toStdString())));
}

double loyaltyMaxPercent(const QString &text) {
  // For example, "150" gives 100 and "-5" gives 0.
  return std::clamp(looseDouble(Json(text.toStdString())), 0.0, 100.0);
}

QString loyaltyEarnedPoints(const QString &earnText) {
  const double rate = looseDouble(Json(earnText.toStdString()));
  // For example, rate "15" gives 70 × 15 / 100 = 10.5, floored to "10".
  return formatPlainNumber(std::floor(70.0 * rate / 100.0));
}

QString loyaltyMaxTaka(const QString &maxText) {
  // For example, "25" gives 125, and "150" is clamped to 100 and gives 500. "0.1" gives 0.5, which
  // rounds up to 1.
  return formatPlainNumber(std::round(500.0 * loyaltyMaxPercent(maxText) / 100.0));
}

SettingsWrites loyaltyWrites(bool enabled, const QString &earnText, const QString &redeemText,
                             const QString &maxText) {
  // The maximum discount is stored clamped, so a typed 120 is saved as 100. The two rates are not
  // clamped.
  return {{kLoyaltyEnabledKey, settingsFlagText(enabled)},
          {kLoyaltyEarnRateKey, loyaltyRateText(earnText)},
          {kLoyaltyRedeemRateKey, loyaltyRateText(redeemText)},
          {kLoyaltyMaxDiscountKey, formatPlainNumber(loyaltyMaxPercent(maxText))}};
}

// ---------------------------------------------------------------------------- general

const QStringList &generalSettingsKeys() {
  // This order is the order generalSettingsWrites sends the keys in.
  static const QStringList keys{QStringLiteral("website_name"),
                                QStringLiteral("website_logo"),
                                QStringLiteral("email"),
                                QStringLiteral("phone"),
                                QStringLiteral("address"),
                                QStringLiteral("facebook"),
                                QStringLiteral("instagram"),
                                QStringLiteral("twitter"),
                                QStringLiteral("youtube"),
                                QStringLiteral("linkedin"),
                                QStringLiteral("whatsapp"),
                                QStringLiteral("meta_title"),
                                QStringLiteral("meta_description"),
                                QStringLiteral("meta_keywords"),
                                QStringLiteral("google_analytics"),
                                QStringLiteral("currency"),
                                QStringLiteral("default_language")};
  return keys;
}

std::optional<QString> generalSettingsDefault(const QString &key) {
  static const QMap<QString, QString> defaults{
      {QStringLiteral("currency"), QStringLiteral("BDT")},
      {QStringLiteral("default_language"), QStringLiteral("bn")}};
  const auto it = defaults.constFind(key);
  if (it == defaults.constEnd()) return std::nullopt;
  return *it;
}

QString generalSettingsValue(const SettingsMap &stored, const QString &key) {
  const QString value = stored.value(key);
  // An empty stored value counts as missing, so a stored "" currency shows "BDT".
  if (!value.isEmpty()) return value;
  return generalSettingsDefault(key).value_or(QString());
}

SettingsWrites generalSettingsWrites(const SettingsMap &values) {
  SettingsWrites writes;
  // Defaults are not applied here: a key absent from the values is written as "".
  for (const QString &key : generalSettingsKeys()) writes.append({key, values.value(key)});
  return writes;
}

// ---------------------------------------------------------------------------- VAT

Json firstVatRow(const Json &answer) {
  // Only an array answer yields a row; an object answer gives {}.
  if (!answer.is_array() || answer.empty()) return Json::object();
  return jsonMap(answer.front());
}

std::optional<qint64> vatRowId(const Json &row) {
  const Json &id = jsonAt(row, "id");
  // A missing or null id means the row is new, which makes vatRowPath return the collection path.
  if (id.is_null()) return std::nullopt;
  return jsonInt(id);
}

QString vatPercentText(const Json &value) { return formatPlainNumber(looseDouble(value)); }

QString vatPercentText(const QString &typed) {
  // Blank or refused text gives 0, which is written "0".
  return formatPlainNumber(readTypedNumber(typed, kTypedPercent).value_or(0.0));
}

QString vatRowPath(std::optional<qint64> id) {
  if (!id) return kVatSettingsPath;
  // For example, id 12 gives "/api/tenant/vat-settings/12".
  return kVatSettingsPath + QLatin1Char('/') + QString::number(*id);
}

Json vatRowBody(bool vatOn, const QString &vatText, bool serviceOn, const QString &serviceText) {
  // Percentages are sent as texts, and they are sent even while their switch is off.
  return Json{{"isVatEnabled", vatOn},
              {"vatPercentage", vatPercentText(vatText).toStdString()},
              {"isServiceChargeEnabled", serviceOn},
              {"serviceChargePercentage", vatPercentText(serviceText).toStdString()}};
}

SettingsWrites mushakWrites(bool on, const QString &bin, const QString &name,
                            const QString &address) {
  return {{kMushakEnabledKey, settingsFlagText(on)},
          {kVatBinKey, bin.trimmed()},
          {kVatRegNameKey, name.trimmed()},
          {kVatRegAddressKey, address.trimmed()}};
}

VatExample vatExample(bool serviceOn, const QString &serviceText, bool vatOn,
                      const QString &vatText) {
  const double s = serviceOn ? looseDouble(Json(serviceText.toStdString())) : 0.0;
  const double v = vatOn ? looseDouble(Json(vatText.toStdString())) : 0.0;
  VatExample example;
  // VAT is charged on the subtotal plus service. For example, service on at 10 and VAT on at 15
  // give service 100, VAT 1100 × 15 / 100 = 165, and total 1265. A switched-off rate counts as 0.
  // The subtotal keeps its default of 1000.
  example.service = roundCents(1000.0 * s / 100.0);
  example.vat = roundCents((1000.0 + example.service) * v / 100.0);
  example.total = roundCents(1000.0 + example.service + example.vat);
  return example;
}

bool vatPresetChosen(const QString &typed, double preset) {
  // Exact double comparison, so "15.5" does not match a preset of 15.
  return looseDouble(Json(typed.toStdString())) == preset;
}

// ---------------------------------------------------------------------------- gateways

bool GatewaySpec::hasSecret() const {
  // Card and cash on delivery have no secret field, so their fallback rows count as configured.
  return std::any_of(fields.begin(), fields.end(),
                     [](const GatewayField &field) { return field.secret; });
}

const QList<GatewaySpec> &gatewaySpecs() {
  // Secret fields carry no hint. The one non-secret field, "baseUrl", carries its hint as
  // defaultValue, which is shown but never sent.
  const auto secret = [](const char *key) {
    return GatewayField{QString::fromLatin1(key), true, std::nullopt};
  };
  const auto baseUrl = [](const char *hint) {
    return GatewayField{QStringLiteral("baseUrl"), false, QString::fromLatin1(hint)};
  };
  static const QList<GatewaySpec> gateways{
      {QStringLiteral("bkash"),
       GatewayIcon::phone,
       {secret("appKey"), secret("appSecret"), secret("username"), secret("password"),
        baseUrl("https://tokenized.pay.bka.sh/v1.2.0-beta")}},
      {QStringLiteral("nagad"),
       GatewayIcon::phone,
       {secret("merchantId"), secret("merchantNumber"), secret("publicKey"), secret("privateKey"),
        baseUrl("https://api.mynagad.com/api/dfs")}},
      {QStringLiteral("card"), GatewayIcon::card, {baseUrl("https://pay.your-gateway.example")}},
      {QStringLiteral("cod"), GatewayIcon::cash, {}},
  };
  return gateways;
}

const GatewaySpec *gatewaySpecFor(const QString &provider) {
  // Linear search with exact, case-sensitive matching; the first entry wins.
  for (const GatewaySpec &gateway : gatewaySpecs())
    if (gateway.provider == provider) return &gateway;
  return nullptr;
}

const QStringList &gatewayConfigKeys() {
  static const QStringList keys{QStringLiteral("label"), QStringLiteral("instructions")};
  return keys;
}

Json gatewayRowFor(const Json &response, const GatewaySpec &gateway) {
  // Each element passes through jsonMap, so a non-object element becomes {} and never matches. The
  // first row whose provider matches is returned.
  const Json &data = jsonAt(jsonMapRef(response), "data");
  if (data.is_array()) {
    for (const Json &element : data) {
      Json row = jsonMap(element);
      if (jsonText(jsonAt(row, "provider")) == gateway.provider) return row;
    }
  }
  // A synthetic row for a provider the server has not returned. It is "configured" only when the
  // provider has no secret fields.
  return Json{{"provider", gateway.provider.toStdString()},
              {"isActive", false},
              {"isLive", false},
              {"configured", !gateway.hasSecret()},
              {"secretKeys", Json::array()},
              {"credentialStatus", Json::object()},
              {"credentials", Json::object()},
              {"config", Json::object()}};
}

bool isCredentialSet(const Json &row, const QString &key) {
  const Json &status = jsonAt(row, "credentialStatus");
  // For example, key "appKey" reads credentialStatus["appKey_set"].
  return lenientBool(jsonAt(status, QString(key + QStringLiteral("_set")).toStdString()));
}

Json gatewaySaveBody(const GatewaySpec &gateway, bool active, bool live,
                     const QMap<QString, QString> &fieldTexts, const QString &label,
                     const QString &instructions) {
  Json credentials = Json::object();
  // Only catalogue fields are sent; any extra keys in fieldTexts are ignored.
  for (const GatewayField &field : gateway.fields) {
    const QString text = fieldTexts.value(field.key).trimmed();
    // A blank secret is left out of the body entirely, while a blank non-secret field is sent as
    // "".
    if (field.secret && text.isEmpty()) continue;
    credentials[field.key.toStdString()] = text.toStdString();
  }
  return Json{{"provider", gateway.provider.toStdString()},
              {"isActive", active},
              {"isLive", live},
              {"credentials", std::move(credentials)},
              {"config", Json{{"label", label.trimmed().toStdString()},
                              {"instructions", instructions.trimmed().toStdString()}}}};
}

} // namespace kordal
