#pragma once
// The tenant's key/value settings as the settings screens read and write them, the flag reader
// they share, the arithmetic of the cost-of-goods, loyalty, general and VAT forms, the payment
// gateway catalogue, and the pass that keeps marketplace and gateway secrets out of the local
// copy. Nothing here throws.

#include "core/json.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace kordal {

inline const QString kSettingsReadPath = QStringLiteral("/api/tenant/settings/all");
inline const QString kSettingsWritePath = QStringLiteral("/api/tenant/settings");
inline const QString kSettingsCacheKey = QStringLiteral("settings");

// Key → text, as read.
using SettingsMap = QMap<QString, QString>;
// Key → text in the order they are sent.
using SettingsWrites = QList<std::pair<QString, QString>>;

// A boolean as it is; a number true when not 0; a text true for "1" or "true" in any letter
// case; anything else false.
bool lenientBool(const Json &value);
// lenientBool of a stored text.
bool lenientBool(const QString &text);

// The "settings" object of the answer, each value as its text; null (and no object) gives "".
SettingsMap readSettingsAnswer(const Json &answer);
// The body of the write: an object of key → text, in the given order.
Json settingsBody(const SettingsWrites &writes);

// "1" or "0".
QString settingsFlagText(bool on);

// The answer with the secrets of the path taken out before it is stored or handed on:
// "/api/tenant/marketplaces" rows lose "apiKey"/"apiSecret" and say "apiKeySet"/"apiSecretSet";
// "/api/tenant/payment-gateways" rows keep in "credentials" only their provider's non-secret
// keys (none for a provider the catalogue does not know).
Json redactStoredSecrets(const QString &path, Json body);

// Cost of goods: the stored switch.
inline const QString kCogsEnabledKey = QStringLiteral("cogs_recipe_enabled");

// Loyalty keys, in the order they are written.
inline const QString kLoyaltyEnabledKey = QStringLiteral("loyalty_enabled");
inline const QString kLoyaltyEarnRateKey = QStringLiteral("loyalty_earn_rate");
inline const QString kLoyaltyRedeemRateKey = QStringLiteral("loyalty_redeem_rate");
inline const QString kLoyaltyMaxDiscountKey = QStringLiteral("loyalty_max_discount_percent");

// A blank field, or one read whole (readTypedNumber): a percentage 0–100 (percent), else an
// amount or rate with at most two decimals. A save refuses any other text.
bool settingsNumberReadable(const QString &text, bool percent);

// formatPlainNumber of looseDouble of the text: how a rate is written and shown after a load.
QString loyaltyRateText(const QString &text);
// The maximum percent clamped to 0–100.
double loyaltyMaxPercent(const QString &text);
// Points a ৳70 order earns at the rate: 70 × rate / 100 rounded down.
QString loyaltyEarnedPoints(const QString &earnText);
// Taka that points may pay of a ৳500 order: 500 × clamped percent / 100, halves away from 0.
QString loyaltyMaxTaka(const QString &maxText);
// The four entries of the loyalty save.
SettingsWrites loyaltyWrites(bool enabled, const QString &earnText, const QString &redeemText,
                             const QString &maxText);

// General settings: the seventeen keys in the order they are sent.
const QStringList &generalSettingsKeys();
// The value a key shows and saves when the stored one is missing or empty ("BDT" for
// "currency", "bn" for "default_language"); none for the other keys.
std::optional<QString> generalSettingsDefault(const QString &key);
// The stored value of the key, else its default, else "".
QString generalSettingsValue(const SettingsMap &stored, const QString &key);
// Exactly the seventeen keys in table order, each the given value as it is ("" when missing).
SettingsWrites generalSettingsWrites(const SettingsMap &values);

// VAT and service charge: the row resource and the Mushak keys.
inline const QString kVatSettingsPath = QStringLiteral("/api/tenant/vat-settings");
inline const QString kVatSettingsCacheKey = QStringLiteral("vat-settings");
inline const QString kMushakEnabledKey = QStringLiteral("mushak_enabled");
inline const QString kVatBinKey = QStringLiteral("vat_bin");
inline const QString kVatRegNameKey = QStringLiteral("vat_reg_name");
inline const QString kVatRegAddressKey = QStringLiteral("vat_reg_address");

// The first element of a list answer as an object; an empty object otherwise.
Json firstVatRow(const Json &answer);
// The row's id when it has a non-null "id"; none otherwise.
std::optional<qint64> vatRowId(const Json &row);
// formatPlainNumber of looseDouble: how a percentage is shown after a load; a typed one is
// read whole (0 when blank or refused: the save refuses it first).
QString vatPercentText(const Json &value);
QString vatPercentText(const QString &typed);
// The write of the row: "/api/tenant/vat-settings", or ".../<id>" with an id.
QString vatRowPath(std::optional<qint64> id);
// The four fields, percentages as vatPercentText of the typed texts (also while off).
Json vatRowBody(bool vatOn, const QString &vatText, bool serviceOn, const QString &serviceText);
// The four Mushak keys: the flag as "1"/"0", the texts trimmed.
SettingsWrites mushakWrites(bool on, const QString &bin, const QString &name,
                            const QString &address);
// The figures of a ৳1,000 order; a rate counts only while its switch is on.
struct VatExample {
  double subtotal = 1000;
  double service = 0;
  double vat = 0;
  double total = 1000;
};
VatExample vatExample(bool serviceOn, const QString &serviceText, bool vatOn,
                      const QString &vatText);
// looseDouble of the typed text equals the preset exactly.
bool vatPresetChosen(const QString &typed, double preset);

// Payment gateways: the fixed catalogue of providers and their credential fields.
inline const QString kGatewaysPath = QStringLiteral("/api/tenant/payment-gateways");
inline const QString kGatewaysCacheKey = QStringLiteral("payment-gateways");

enum class GatewayIcon { phone, card, cash };

struct GatewayField {
  QString key;
  bool secret = false;
  std::optional<QString> defaultValue; // a hint, never sent
};

struct GatewaySpec {
  QString provider;
  GatewayIcon icon = GatewayIcon::phone;
  QList<GatewayField> fields;
  bool hasSecret() const;
};

// bKash, Nagad, card, cash on delivery, in that order.
const QList<GatewaySpec> &gatewaySpecs();
// The catalogue entry of the provider; null for an unknown one.
const GatewaySpec *gatewaySpecFor(const QString &provider);
// The "label" and "instructions" keys of every card.
const QStringList &gatewayConfigKeys();

// The row of the gateway's provider in the answer's "data" list (members re-keyed as texts), else
// the fallback row: inactive, sandbox, configured only without secret fields, empty maps.
Json gatewayRowFor(const Json &response, const GatewaySpec &gateway);
// lenientBool of the row's "credentialStatus" member "<key>_set".
bool isCredentialSet(const Json &row, const QString &key);
// The save body: provider, the flags, the credentials (trimmed; non-secret always, a secret
// only when not blank) and both config texts trimmed.
Json gatewaySaveBody(const GatewaySpec &gateway, bool active, bool live,
                     const QMap<QString, QString> &fieldTexts, const QString &label,
                     const QString &instructions);

} // namespace kordal
