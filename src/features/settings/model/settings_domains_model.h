#pragma once
// Rows of the custom domains page and of the API access page, the domain input's cleaning and
// the status and certificate badges. Nothing here throws.

#include "core/bilingual_text.h"
#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace kordal {

// Badge tone. Same names and order as the UI kit's StatusTone, which this library does not see.
enum class DomainTone { neutral, primary, success, warning, danger, info, muted };

struct DomainBadge {
  BilingualText text;
  DomainTone tone = DomainTone::neutral;
};

struct DomainRow {
  Json id = 0; // as sent: a number or a text
  QString domain;
  QString status = QStringLiteral("pending");
  QString sslStatus = QStringLiteral("none");
  bool isPrimary = false;
  std::optional<QString> verifiedAt;
  std::optional<QString> lastError;

  // One entry of the answer's "domains"; anything but an object reads as an empty one.
  static DomainRow fromJson(const Json &object);
  // The id as written into a path: 7 for the number 7, a text id unchanged.
  QString idText() const;
  bool active() const { return status == QLatin1String("active"); }
};

struct DomainsAnswer {
  QString subdomainUrl;
  QString serverIp;
  QList<DomainRow> rows;
};
DomainsAnswer readDomains(const Json &answer);

// Trimmed, lower case, without a leading http:// or https://, cut at the first "/", and with
// every blank removed.
QString normalizeDomain(const QString &input);

DomainBadge domainStatusBadge(const QString &status);
DomainBadge domainSslBadge(const QString &sslStatus);
// True when a row still waits for its DNS: "pending", "verifying" or "failed".
bool domainNeedsDns(const DomainRow &row);
// The address a live domain opens: https:// before the name unless it already has a scheme.
QString domainWebAddress(const QString &domain);
// The answer's "dns" "instructions", each as text; empty when there are none.
QStringList dnsInstructions(const Json &addAnswer);

struct ApiKeyRow {
  qint64 id = 0;
  QString name;
  QString keyPrefix;
  std::optional<QString> lastUsedAt;
  std::optional<QString> revokedAt;
  std::optional<QString> createdAt;

  static ApiKeyRow fromJson(const Json &object);
  bool revoked() const { return revokedAt && !revokedAt->isEmpty(); }
};
// The "data" list of an object; anything else is no rows.
QList<ApiKeyRow> readApiKeys(const Json &answer);

} // namespace kordal
