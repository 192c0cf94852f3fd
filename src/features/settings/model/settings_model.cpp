#include "features/settings/model/settings_model.h"

#include "core/number_format.h"

#include <algorithm>
#include <cmath>

namespace kordal {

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

bool lenientBool(const QString &text) {
  return text == QLatin1String("1") ||
         text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

SettingsMap readSettingsAnswer(const Json &answer) {
  SettingsMap map;
  const Json &settings = jsonAt(answer, "settings");
  if (!settings.is_object()) return map;
  for (const auto &[key, value] : settings.items())
    map.insert(QString::fromStdString(key), jsonText(value));
  return map;
}

Json settingsBody(const SettingsWrites &writes) {
  Json body = Json::object();
  for (const auto &[key, text] : writes) body[key.toStdString()] = text.toStdString();
  return body;
}

QString settingsFlagText(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

Json redactStoredSecrets(const QString &path, Json body) {
  QString bare = path;
  if (const int q = bare.indexOf(QLatin1Char('?')); q >= 0) bare.truncate(q);
  while (bare.endsWith(QLatin1Char('/'))) bare.chop(1);
  if (bare != QLatin1String("/api/tenant/marketplaces")) return body;
  const auto redactRow = [](Json &row) {
    if (!row.is_object()) return;
    for (const char *key : {"apiKey", "apiSecret"}) {
      const auto it = row.find(key);
      if (it == row.end()) continue;
      const bool set = !jsonText(*it).isEmpty();
      row.erase(it);
      row[std::string(key) + "Set"] = set;
    }
  };
  const auto redactList = [&](Json &list) {
    if (!list.is_array()) return;
    for (Json &row : list) redactRow(row);
  };
  if (body.is_array()) {
    redactList(body);
  } else if (body.is_object()) {
    for (const char *key : {"data", "marketplaces", "items"}) {
      const auto it = body.find(key);
      if (it != body.end()) redactList(*it);
    }
  }
  return body;
}

QString loyaltyRateText(const QString &text) {
  return formatPlainNumber(looseDouble(Json(text.toStdString())));
}

double loyaltyMaxPercent(const QString &text) {
  return std::clamp(looseDouble(Json(text.toStdString())), 0.0, 100.0);
}

QString loyaltyEarnedPoints(const QString &earnText) {
  const double rate = looseDouble(Json(earnText.toStdString()));
  return formatPlainNumber(std::floor(70.0 * rate / 100.0));
}

QString loyaltyMaxTaka(const QString &maxText) {
  return formatPlainNumber(std::round(500.0 * loyaltyMaxPercent(maxText) / 100.0));
}

SettingsWrites loyaltyWrites(bool enabled, const QString &earnText, const QString &redeemText,
                             const QString &maxText) {
  return {{kLoyaltyEnabledKey, settingsFlagText(enabled)},
          {kLoyaltyEarnRateKey, loyaltyRateText(earnText)},
          {kLoyaltyRedeemRateKey, loyaltyRateText(redeemText)},
          {kLoyaltyMaxDiscountKey, formatPlainNumber(loyaltyMaxPercent(maxText))}};
}

} // namespace kordal
