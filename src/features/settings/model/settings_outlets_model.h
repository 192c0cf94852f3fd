#pragma once
// Multi-outlet (food court) settings as the outlets settings page reads and writes them: the
// three row types, their normalisers, the save body and the stations whose owner changed.

#include "core/json.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace kordal {

inline const QString kOutletsPath = QStringLiteral("/api/tenant/outlets");
inline const QString kOutletsCacheKey = QStringLiteral("outlets");

// "item_value" for exactly that text, else "proportional".
QString normalizeBasis(const Json &value);
// "pay_first" for exactly that text, else "pay_later".
QString normalizeOutletMode(const Json &value);
// "on_payment" for exactly that text, else "on_confirm".
QString normalizeKotTrigger(const Json &value);

struct OutletConfigRow {
  qint64 id = 0;
  QString name;
  bool isActive = false;
  bool isMain = false;
  QString mode = QStringLiteral("pay_later");
  QString kotTrigger = QStringLiteral("on_confirm");
  static OutletConfigRow fromJson(const Json &row);
  bool operator==(const OutletConfigRow &) const = default;
};

struct OutletKitchen {
  qint64 id = 0;
  QString name;
  std::optional<qint64> branchId;
  bool isActive = false;
  static OutletKitchen fromJson(const Json &row);
  bool operator==(const OutletKitchen &) const = default;
};

struct OutletsSettings {
  bool enabled = false;
  QString basis = QStringLiteral("proportional");
  bool perOutletStock = false;
  bool autoTableStatus = false;
  QList<OutletConfigRow> outlets;
  QList<OutletKitchen> kitchens;
  // The answer through jsonMap: a missing or malformed answer gives every default.
  static OutletsSettings fromJson(const Json &answer);
  bool operator==(const OutletsSettings &) const = default;
};

using KitchenOwners = QMap<qint64, std::optional<qint64>>;
// Each station's owner as loaded.
KitchenOwners kitchenOwnersOf(const QList<OutletKitchen> &kitchens);
// The save body: enabled, basis, perOutletStock, autoTableStatus and each outlet's id, mode and
// kotTrigger in list order.
Json outletsPayload(const OutletsSettings &settings);
// The stations, in list order, whose owner differs from the one loaded (none recorded: none).
QList<OutletKitchen> changedKitchenOwners(const QList<OutletKitchen> &kitchens,
                                          const KitchenOwners &ownersAtLoad);
// "" gives no owner; any other text a decimal integer, or no owner when it is none.
std::optional<qint64> kitchenOwnerFromChoice(const QString &value);

} // namespace kordal
