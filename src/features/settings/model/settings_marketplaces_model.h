#pragma once
// Delivery marketplaces as their page reads and writes them: the readers of a stored row (its
// credentials are only "set" flags), the four ready-made partners, the slug, the checks of
// the form and the bodies that are sent. Nothing here throws.

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace kordal {

inline const QString kMarketplacesPath = QStringLiteral("/api/tenant/marketplaces");
inline const QString kMarketplacesCacheKey = QStringLiteral("marketplaces");

// "/api/tenant/marketplaces/<id>".
QString marketplaceRowPath(qint64 id);
qint64 marketplaceId(const Json &row);
QString marketplaceName(const Json &row);
QString marketplaceSlugOf(const Json &row);
// looseDouble of "discountPercentage" (0 when absent).
double marketplaceDiscount(const Json &row);
// lenientBool of "isActive" (absent is false).
bool marketplaceIsActive(const Json &row);
// The stored copy says whether a key or secret is set: "apiKeySet" / "apiSecretSet".
bool marketplaceApiKeySet(const Json &row);
bool marketplaceApiSecretSet(const Json &row);
// The row's "settings" as JSON indented by two blanks, members in their order; "" for none.
QString marketplaceSettingsText(const Json &row);

// The rows of a list answer: the array's elements, each an object (anything else {}); an
// answer that is not an array gives none.
Json marketplaceRows(const Json &answer);

struct MarketplacePreset {
  QString name;
  QString slug;
};
// Foodpanda, Pathao, Shohoz Food, Steadfast, in that order.
const QList<MarketplacePreset> &marketplacePresets();
// The presets whose slug no row has, in preset order.
QList<MarketplacePreset> presetsLeft(const Json &rows);
// name, slug, no credentials, discount 0, active, no settings.
Json presetBody(const MarketplacePreset &preset);

// Trimmed, lower-cased, each run of white space made "-", then only a–z, 0–9 and "-" kept.
QString marketplaceSlug(const QString &text);

// The discount field: blank is 0, else the text read whole (NaN when refused, "12,5" or "5%").
double marketplaceDiscountOf(const QString &text);
bool marketplaceDiscountInRange(double percent);

// The settings field read: blank gives none; a JSON value (also "null") gives it as an object
// ({} when it is not one); text that is not JSON is invalid.
struct MarketplaceSettingsRead {
  bool valid = true;
  std::optional<Json> settings;
};
MarketplaceSettingsRead readMarketplaceSettings(const QString &text);

// What the form holds when it is saved. A credential typed is sent trimmed; a blank one is
// sent as null for a new marketplace and left out of an edit (the server keeps it), unless
// it was removed, which sends null.
struct MarketplaceFormValues {
  QString name;
  QString slug;
  QString apiKey;
  QString apiSecret;
  bool apiKeyRemoved = false;
  bool apiSecretRemoved = false;
  QString discount;
  QString settings;
  bool active = true;
};

struct MarketplaceFormCheck {
  bool nameMissing = false;
  bool slugMissing = false;
  bool discountOutOfRange = false;
  bool settingsInvalid = false;
  // The slug sent: marketplaceSlug of the slug field, or of the name when that is blank.
  QString slug;
  double discount = 0;
  std::optional<Json> settings;
  bool ok() const {
    return !nameMissing && !slugMissing && !discountOutOfRange && !settingsInvalid;
  }
};
MarketplaceFormCheck checkMarketplaceForm(const MarketplaceFormValues &values);

// name, slug, apiKey, apiSecret, discountPercentage, isActive, settings, in that order.
Json marketplaceBody(const MarketplaceFormValues &values, const MarketplaceFormCheck &check,
                     bool isNew);

} // namespace kordal
