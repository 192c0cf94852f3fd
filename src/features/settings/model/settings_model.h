#pragma once
// The tenant's key/value settings as the settings screens read and write them, the flag reader
// they share, the arithmetic of the cost-of-goods and loyalty forms, and the pass that keeps
// marketplace secrets out of the local copy. Nothing here throws.

#include "core/json.h"

#include <QList>
#include <QMap>
#include <QString>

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
// "/api/tenant/marketplaces" rows lose "apiKey"/"apiSecret" and say "apiKeySet"/"apiSecretSet".
Json redactStoredSecrets(const QString &path, Json body);

// Cost of goods: the stored switch.
inline const QString kCogsEnabledKey = QStringLiteral("cogs_recipe_enabled");

// Loyalty keys, in the order they are written.
inline const QString kLoyaltyEnabledKey = QStringLiteral("loyalty_enabled");
inline const QString kLoyaltyEarnRateKey = QStringLiteral("loyalty_earn_rate");
inline const QString kLoyaltyRedeemRateKey = QStringLiteral("loyalty_redeem_rate");
inline const QString kLoyaltyMaxDiscountKey = QStringLiteral("loyalty_max_discount_percent");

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

} // namespace kordal
