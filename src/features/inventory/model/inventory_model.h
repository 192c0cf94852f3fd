#pragma once
// Stock records as the tenant API sends them, their vocabularies and the low-stock test.
// Readers take any JSON value and never throw: keys are tried in order, the first one present
// and not null wins; a row that is not an object reads as defaults.

#include "core/json.h"
#include "features/orders/model/orders_model.h"
#include "features/purchasing/model/purchasing_model.h"

#include <QString>

#include <optional>

namespace kordal {

struct InventoryItem {
  qint64 id = 0;
  std::optional<qint64> inventoryCategoryId;
  std::optional<qint64> supplierId;
  QString name;
  std::optional<QString> sku;
  QString unit;
  double currentStock = 0;
  double minimumStock = 0;
  double unitCost = 0;
  bool isActive = true;

  static InventoryItem fromJson(const Json &row);
};

struct Supplier {
  qint64 id = 0;
  QString name;
  std::optional<QString> contactPerson;
  std::optional<QString> phone;
  std::optional<QString> email;
  std::optional<QString> address;
  bool isActive = true;

  static Supplier fromJson(const Json &row);
};

struct InventoryCategory {
  qint64 id = 0;
  QString name;
  std::optional<QString> description;
  bool isActive = true;

  static InventoryCategory fromJson(const Json &row);
};

struct Wastage {
  qint64 id = 0;
  QString wastageNumber;
  QString wastageDate;
  std::optional<QString> reason;
  QString status = QStringLiteral("draft");
  std::optional<QString> notes;

  static Wastage fromJson(const Json &row);
};

// A wastage line keeps no cost.
struct WastageItem {
  qint64 id = 0;
  qint64 wastageId = 0;
  qint64 inventoryItemId = 0;
  double quantity = 0;
  std::optional<QString> notes;

  static WastageItem fromJson(const Json &row);
};

struct Production {
  qint64 id = 0;
  QString productionNumber;
  QString productionDate;
  QString status = QStringLiteral("draft");
  std::optional<QString> notes;

  static Production fromJson(const Json &row);
};

// A line's total is quantity × unit cost, not stored.
struct ProductionItem {
  qint64 id = 0;
  qint64 productionId = 0;
  qint64 inventoryItemId = 0;
  double quantity = 0;
  double unitCost = 0;

  static ProductionItem fromJson(const Json &row);
};

// Low when the minimum is above 0 and the stock is at or below it (no rounding).
bool isLowStock(const InventoryItem &item);

// --- Vocabularies ----------------------------------------------------------
// A value outside a vocabulary comes back as itself in both languages, neutral.

// "kg", "g", "lbs", ... "unit"; the label is the value itself, "kg" the default of a new item.
const QStringList &inventoryUnits();
// draft, pending, completed, recorded, cancelled.
OrderLabel stockStatusLabel(const QString &status);
// expired, damaged, spoiled, other (neutral); null or empty gives "-".
OrderLabel wastageReasonLabel(const std::optional<QString> &reason);
// The statuses a wastage and a production offer, in order.
const QStringList &wastageStatuses();
const QStringList &productionStatuses();
const QStringList &wastageReasons();

// The cache key of an inventory path; a path outside the table is its own key.
QString inventoryCacheKey(const QString &path);

} // namespace kordal
