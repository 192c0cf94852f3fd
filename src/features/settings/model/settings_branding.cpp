/*
 * Builds the brand kit from the settings and the domains answer, scores how complete it is, makes
 * per-tenant storage keys, converts ticked lists to and from stored text, and fills kit values
 * into guide texts. storefrontAddress supplies the kit's website value inside brandKitValues. The
 * resulting BrandKit is the shared input of brandKitCompleteness, fillBrandPlaceholders and
 * brandingFieldValue. A stored ticked list is read with readTickedPositions, changed with
 * toggledPosition and written back with storedTickedPositions.
 */
#include "features/settings/model/settings_branding.h"

#include <QRegularExpression>

#include <cmath>

namespace kordal {

QString storefrontAddress(const Json &domainsAnswer, const QString &tenantId,
                          const QString &storefrontDomain) {
  const Json answer = jsonMap(domainsAnswer);
  // A missing "domains" key gives an empty array, so the loops below do nothing and the subdomain
  // fallbacks decide.
  const Json domains = answer.contains("domains") ? jsonList(answer["domains"]) : Json::array();
  Json active = Json::array();
  for (const Json &entry : domains) {
    const Json row = jsonMap(entry);
    // Only a string status equal to "active" counts; any other value, or a non-string one, leaves
    // the row out.
    if (row.contains("status") && row["status"].is_string() && row["status"] == "active")
      active.push_back(row);
  }
  if (!active.empty()) {
    // The pointer aims into active, which is not changed after this point, so it stays valid. With
    // no primary row, the first active row is kept.
    const Json *chosen = &active.front();
    for (const Json &row : active) {
      // The first active row with a true isPrimary wins, and any later primary rows are ignored.
      if (row.contains("isPrimary") && jsonBool(row["isPrimary"])) {
        chosen = &row;
        break;
      }
    }
    QString domain = chosen->contains("domain") ? jsonText((*chosen)["domain"]) : QString();
    for (const QLatin1String scheme : {QLatin1String("http://"), QLatin1String("https://")}) {
      if (domain.startsWith(scheme)) {
        domain = domain.mid(scheme.size());
        break;
      }
    }
    // An empty domain on the chosen row does not move on to the other active rows; it falls
    // through to the subdomain.
    if (!domain.isEmpty()) return QStringLiteral("https://") + domain;
  }
  const QString subdomain =
      answer.contains("subdomainUrl") ? jsonText(answer["subdomainUrl"]) : QString();
  // The subdomain URL is returned as given, with no scheme added or removed.
  if (!subdomain.isEmpty()) return subdomain;
  if (!tenantId.isEmpty())
    return QStringLiteral("https://") + tenantId + QLatin1Char('.') + storefrontDomain;
  return {};
}

BrandKit brandKitValues(const SettingsMap &settings, const Json &domainsAnswer,
                        const QString &tenantId, const QString &storefrontDomain) {
  return {{QStringLiteral("name"), settings.value(QStringLiteral("website_name"))},
          {QStringLiteral("website"), storefrontAddress(domainsAnswer, tenantId, storefrontDomain)},
          {QStringLiteral("phone"), settings.value(QStringLiteral("phone"))},
          {QStringLiteral("address"), settings.value(QStringLiteral("address"))},
          {QStringLiteral("email"), settings.value(QStringLiteral("email"))}};
}

int checklistProgress(qsizetype done, qsizetype total) {
  if (total <= 0) return 0;
  // Worked example: 2 of 3 gives 66.67, which rounds to 67, and 1 of 3 gives 33. A zero or
  // negative total returns 0 instead of dividing.
  return int(std::lround(double(done) * 100.0 / double(total)));
}

int brandKitCompleteness(const BrandKit &values) {
  qsizetype filled = 0;
  // Each of the five kit keys counts once when its value is non-empty, so four filled values give
  // 80.
  for (const QString &key : kBrandKitKeys)
    if (!values.value(key).isEmpty()) ++filled;
  return checklistProgress(filled, kBrandKitKeys.size());
}

namespace {
QString tenantOrUnknown(const QString &tenantId) {
  // Gives an empty tenant one shared, named key instead of a key that ends at the prefix.
  return tenantId.isEmpty() ? QStringLiteral("unknown-tenant") : tenantId;
}
} // namespace

QString brandingChecklistKey(const QString &tenantId) {
  return QStringLiteral("kordal_branding_checklist_") + tenantOrUnknown(tenantId);
}

// For example, tenant "abc" with guide "facebook" gives "kordal_branding_channel_abc_facebook".
QString brandingChannelKey(const QString &tenantId, const QString &guideId) {
  return QStringLiteral("kordal_branding_channel_") + tenantOrUnknown(tenantId) + QLatin1Char('_') +
         guideId;
}

QList<int> readTickedPositions(const QStringList &stored) {
  // At most nine digits keeps toInt within int range, since 999999999 fits. Signs, spaces and
  // empty texts fail the match, and "007" is read as 7.
  static const QRegularExpression whole(QStringLiteral("^[0-9]{1,9}$"));
  QList<int> out;
  for (const QString &text : stored) {
    if (!whole.match(text).hasMatch()) continue;
    const int position = text.toInt();
    // A repeated number keeps only its first place, so the stored list "3", "1", "3" reads as 3,
    // 1.
    if (!out.contains(position)) out.append(position);
  }
  return out;
}

QList<int> toggledPosition(QList<int> ticked, int position) {
  // removeAll returns how many entries it dropped. Zero means the position was not ticked, so it
  // is appended at the end. Every copy of a ticked position goes in one call.
  if (!ticked.removeAll(position)) ticked.append(position);
  return ticked;
}

QStringList storedTickedPositions(const QList<int> &ticked) {
  QStringList out;
  // Non-negative positions of up to nine digits read back unchanged through readTickedPositions.
  for (const int position : ticked) out.append(QString::number(position));
  return out;
}

QString fillBrandPlaceholders(const QString &text, const BrandKit &values) {
  // Only these five lower-case names match, so "{menu}" or "{Name}" stay as written.
  static const QRegularExpression placeholder(
      QStringLiteral("\\{(name|website|phone|address|email)\\}"));
  QString out;
  qsizetype from = 0;
  for (auto it = placeholder.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    // Copies the text between the previous match's end and this match, then appends the kit value;
    // a name absent from the kit adds nothing. For example, "Hi {name}!" with name "Spice" gives
    // "Hi Spice!".
    out += text.mid(from, match.capturedStart() - from);
    out += values.value(match.captured(1));
    from = match.capturedEnd();
  }
  // Appends the tail after the last match, or the whole text when nothing matched.
  out += text.mid(from);
  return out;
}

QString brandingFieldValue(const BrandingFieldGuide &field, const BrandKit &values, bool bengali) {
  // A non-null key wins even when its kit value is empty; the fixed value is not used as a
  // fallback.
  if (field.valueKey) return values.value(QString::fromLatin1(field.valueKey));
  // hasText looks only at the English pointer, so a left-out pair gives an empty result.
  if (hasText(field.fixedValue))
    return bengali ? field.fixedValue.bengali() : field.fixedValue.english();
  return {};
}

QStringList photoReadinessLines(const QString &guideId) {
  // Ids are compared exactly. Any other id, including the two Google guides and WhatsApp, gets the
  // general restaurant lines at the end.
  if (guideId == QLatin1String("instagram"))
    return {QStringLiteral("1080 × 1350 feed"), QStringLiteral("1080 × 1920 story"),
            QStringLiteral("Square profile logo")};
  if (guideId == QLatin1String("facebook") || guideId == QLatin1String("linkedin"))
    return {QStringLiteral("Square profile logo"), QStringLiteral("Wide cover photo"),
            QStringLiteral("6–10 food photos")};
  return {QStringLiteral("Square logo"), QStringLiteral("Storefront & entrance"),
          QStringLiteral("8–10 dish photos")};
}

} // namespace kordal
