/*
 * Turns the custom-domain and API-key answers into rows, and derives from them what the domains
 * page shows. readDomains sends each entry of "domains" through DomainRow::fromJson, and
 * readApiKeys does the same with "data" through ApiKeyRow::fromJson. The free functions each work
 * on one row or one string: normalizeDomain cleans typed input, the two badge functions map a
 * status text to a label pair and a tone, and domainNeedsDns and domainWebAddress are read from a
 * row's status and name.
 */
#include "features/settings/model/settings_domains_model.h"

namespace kordal {

namespace {

// Text of a member; none when absent or null.
std::optional<QString> optionalText(const Json &object, std::string_view key) {
  const Json &value = jsonAt(object, key);
  // Only null is tested, so a present empty string stays a present empty text rather than none.
  if (value.is_null()) return std::nullopt;
  return jsonText(value);
}

QString textOr(const Json &object, std::string_view key, const QString &fallback) {
  const Json &value = jsonAt(object, key);
  // Falls back only on null; a value of any other type still goes through jsonText instead of the
  // fallback.
  return value.is_null() ? fallback : jsonText(value);
}

} // namespace

DomainRow DomainRow::fromJson(const Json &object) {
  const Json &map = jsonMapRef(object);
  DomainRow row;
  // The id keeps its JSON form and stays 0 when null or absent, so idText then gives "0".
  if (const Json &id = jsonAt(map, "id"); !id.is_null()) row.id = id;
  row.domain = textOr(map, "domain", QString());
  // Passing the field's own default keeps "pending" or "none" on null, so such a row shows
  // Awaiting DNS and SSL pending.
  row.status = textOr(map, "status", row.status);
  row.sslStatus = textOr(map, "sslStatus", row.sslStatus);
  row.isPrimary = jsonBool(jsonAt(map, "isPrimary"));
  row.verifiedAt = optionalText(map, "verifiedAt");
  row.lastError = optionalText(map, "lastError");
  return row;
}

QString DomainRow::idText() const { return jsonText(id); }

DomainsAnswer readDomains(const Json &answer) {
  const Json &map = jsonMapRef(answer);
  DomainsAnswer read;
  read.subdomainUrl = jsonText(jsonAt(map, "subdomainUrl"));
  read.serverIp = jsonText(jsonAt(map, "serverIp"));
  // Each entry adds one row; an entry that is not an object still adds a row with the defaults.
  for (const Json &entry : jsonListRef(jsonAt(map, "domains")))
    read.rows.append(DomainRow::fromJson(entry));
  return read;
}

QString normalizeDomain(const QString &input) {
  QString text = input.trimmed().toLower();
  for (const QLatin1String scheme : {QLatin1String("http://"), QLatin1String("https://")}) {
    if (text.startsWith(scheme)) {
      text.remove(0, scheme.size());
      break;
    }
  }
  if (const qsizetype slash = text.indexOf(QLatin1Char('/')); slash >= 0) text.truncate(slash);
  // Blanks are removed after the cut, so "my shop.com" becomes "myshop.com".
  text.removeIf([](QChar c) { return c.isSpace(); });
  return text;
}

DomainBadge domainStatusBadge(const QString &status) {
  if (status == QLatin1String("active")) return {{"Live", "লাইভ"}, DomainTone::success};
  if (status == QLatin1String("verifying")) return {{"Verifying", "যাচাই হচ্ছে"}, DomainTone::info};
  if (status == QLatin1String("failed")) return {{"Failed", "ব্যর্থ"}, DomainTone::danger};
  // Matching is exact; "pending" and any unknown status share this neutral badge.
  return {{"Awaiting DNS", "DNS-এর অপেক্ষায়"}, DomainTone::neutral};
}

DomainBadge domainSslBadge(const QString &sslStatus) {
  if (sslStatus == QLatin1String("issued")) return {{"SSL ✓", "SSL ✓"}, DomainTone::success};
  if (sslStatus == QLatin1String("error")) return {{"SSL error", "SSL ত্রুটি"}, DomainTone::warning};
  // Any other text, including the default "none", reads as pending.
  return {{"SSL pending", "SSL অপেক্ষমাণ"}, DomainTone::muted};
}

bool domainNeedsDns(const DomainRow &row) {
  // An unknown status text gets the neutral badge but false here.
  return row.status == QLatin1String("pending") || row.status == QLatin1String("verifying") ||
         row.status == QLatin1String("failed");
}

QString domainWebAddress(const QString &domain) {
  if (domain.startsWith(QLatin1String("http://")) || domain.startsWith(QLatin1String("https://")))
    return domain;
  return QStringLiteral("https://") + domain;
}

QStringList dnsInstructions(const Json &addAnswer) {
  QStringList steps;
  const Json &dns = jsonMapRef(jsonAt(addAnswer, "dns"));
  const Json &list = jsonAt(dns, "instructions");
  if (!list.is_array()) return steps;
  for (const Json &item : list) steps.append(jsonText(item));
  return steps;
}

ApiKeyRow ApiKeyRow::fromJson(const Json &object) {
  const Json &map = jsonMapRef(object);
  ApiKeyRow row;
  // This answer uses snake_case keys, unlike the camelCase domain fields.
  row.id = jsonInt(jsonAt(map, "id"));
  row.name = jsonText(jsonAt(map, "name"));
  row.keyPrefix = jsonText(jsonAt(map, "key_prefix"));
  row.lastUsedAt = optionalText(map, "last_used_at");
  row.revokedAt = optionalText(map, "revoked_at");
  row.createdAt = optionalText(map, "created_at");
  return row;
}

QList<ApiKeyRow> readApiKeys(const Json &answer) {
  QList<ApiKeyRow> rows;
  for (const Json &entry : jsonListRef(jsonAt(answer, "data")))
    rows.append(ApiKeyRow::fromJson(entry));
  return rows;
}

} // namespace kordal
