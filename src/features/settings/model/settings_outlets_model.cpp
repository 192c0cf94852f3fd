/*
 * Reads the outlets answer into typed rows, normalising each mode-like text to one of two values,
 * builds the save body, and tracks which kitchen stations moved to another outlet.
 * OutletsSettings::fromJson calls the row readers for each list element. kitchenOwnersOf records
 * owners at load time, so changedKitchenOwners can later compare edited stations against that
 * record.
 */
#include "features/settings/model/settings_outlets_model.h"

#include "features/settings/model/settings_model.h"

#include <string_view>

namespace kordal {

namespace {

bool isExactly(const Json &value, const char *text) {
  // Must be a JSON string with exactly this text; a different letter case or a non-string does not
  // match.
  return value.is_string() && value.get<std::string>() == text;
}

const Json &outletField(const Json &row, std::string_view camel, std::string_view snake) {
  // The camelCase member wins whenever it is present, even if null. Only in its absence is the
  // snake_case member read.
  if (row.is_object() && row.contains(camel)) return jsonAt(row, camel);
  return jsonAt(row, snake);
}

} // namespace

QString normalizeBasis(const Json &value) {
  // Any other value, including null or a missing member, falls back to "proportional". The other
  // two normalisers behave the same way.
  return isExactly(value, "item_value") ? QStringLiteral("item_value")
                                        : QStringLiteral("proportional");
}

QString normalizeOutletMode(const Json &value) {
  return isExactly(value, "pay_first") ? QStringLiteral("pay_first") : QStringLiteral("pay_later");
}

QString normalizeKotTrigger(const Json &value) {
  return isExactly(value, "on_payment") ? QStringLiteral("on_payment")
                                        : QStringLiteral("on_confirm");
}

OutletConfigRow OutletConfigRow::fromJson(const Json &row) {
  OutletConfigRow outlet;
  outlet.id = jsonInt(jsonAt(row, "id"));
  outlet.name = jsonText(jsonAt(row, "name"));
  outlet.isActive = lenientBool(jsonAt(row, "isActive"));
  outlet.isMain = lenientBool(jsonAt(row, "isMain"));
  // A missing or non-object config leaves the defaults "pay_later" and "on_confirm".
  const Json config = jsonMap(jsonAt(row, "config"));
  outlet.mode = normalizeOutletMode(jsonAt(config, "mode"));
  outlet.kotTrigger = normalizeKotTrigger(jsonAt(config, "kotTrigger"));
  return outlet;
}

OutletKitchen OutletKitchen::fromJson(const Json &row) {
  OutletKitchen kitchen;
  kitchen.id = jsonInt(jsonAt(row, "id"));
  kitchen.name = jsonText(jsonAt(row, "name"));
  const Json &branch = jsonAt(row, "branchId");
  // A null or missing branchId leaves the station without an owner.
  if (!branch.is_null()) kitchen.branchId = jsonInt(branch);
  kitchen.isActive = lenientBool(jsonAt(row, "isActive"));
  return kitchen;
}

OutletsSettings OutletsSettings::fromJson(const Json &answer) {
  const Json map = jsonMap(answer);
  OutletsSettings settings;
  settings.enabled = sharedFlag(jsonAt(map, "enabled"));
  settings.basis = normalizeBasis(jsonAt(map, "basis"));
  settings.perOutletStock = lenientBool(outletField(map, "perOutletStock", "per_outlet_stock"));
  settings.autoTableStatus = lenientBool(outletField(map, "autoTableStatus", "auto_table_status"));
  const Json &outlets = jsonAt(map, "outlets");
  // A missing or non-array list stays empty. Each element goes through jsonMap before it is read.
  if (outlets.is_array()) {
    for (const Json &row : outlets) settings.outlets << OutletConfigRow::fromJson(jsonMap(row));
  }
  const Json &kitchens = jsonAt(map, "kitchens");
  if (kitchens.is_array()) {
    for (const Json &row : kitchens) settings.kitchens << OutletKitchen::fromJson(jsonMap(row));
  }
  return settings;
}

KitchenOwners kitchenOwnersOf(const QList<OutletKitchen> &kitchens) {
  KitchenOwners owners;
  // If two stations share an id, the later one's owner is the one recorded.
  for (const OutletKitchen &kitchen : kitchens) owners.insert(kitchen.id, kitchen.branchId);
  return owners;
}

Json outletsPayload(const OutletsSettings &settings) {
  Json body = Json::object();
  body["enabled"] = settings.enabled;
  // Basis is re-normalised on write, so any text other than "item_value" is sent as
  // "proportional".
  body["basis"] = settings.basis == QLatin1String("item_value") ? "item_value" : "proportional";
  body["perOutletStock"] = settings.perOutletStock;
  body["autoTableStatus"] = settings.autoTableStatus;
  Json outlets = Json::array();
  // Outlet names and flags are not sent, and neither are the kitchens; only id, mode and trigger
  // are.
  for (const OutletConfigRow &outlet : settings.outlets) {
    outlets.push_back(Json{{"id", outlet.id},
                           {"mode", outlet.mode.toStdString()},
                           {"kotTrigger", outlet.kotTrigger.toStdString()}});
  }
  body["outlets"] = outlets;
  return body;
}

QList<OutletKitchen> changedKitchenOwners(const QList<OutletKitchen> &kitchens,
                                          const KitchenOwners &ownersAtLoad) {
  QList<OutletKitchen> changed;
  for (const OutletKitchen &kitchen : kitchens) {
    // A station missing from the load record is compared against no owner, so it counts as changed
    // only if it now has one.
    if (kitchen.branchId != ownersAtLoad.value(kitchen.id, std::nullopt)) changed << kitchen;
  }
  return changed;
}

std::optional<qint64> kitchenOwnerFromChoice(const QString &value) {
  if (value.isEmpty()) return std::nullopt;
  bool ok = false;
  // Base-10 parse: "12" gives 12, while "x" or "1.5" fails and gives no owner.
  const qint64 id = value.toLongLong(&ok, 10);
  return ok ? std::optional<qint64>(id) : std::nullopt;
}

} // namespace kordal
