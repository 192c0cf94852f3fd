/*
 * Turns tenant API rows into the stock record structs, holds the fixed vocabularies for units,
 * stock statuses and wastage reasons, and maps inventory API paths to cache keys. Every fromJson
 * reads through the record_read helpers, each given an ordered list of accepted key names, so
 * camelCase, snake_case and older field names all land in the same member. Label lookups go
 * through lookupLabel with the private entry tables below. The returned lists are function-local
 * statics built once on first call.
 */
#include "features/inventory/model/inventory_model.h"

namespace kordal {

using namespace record_read;

// Stock level, minimum and cost each accept a third, older name. For example, a row carrying only
// "quantity" still fills currentStock, and "unit_price" fills unitCost.
InventoryItem InventoryItem::fromJson(const Json &value) {
  const Json &row = jsonMapRef(value);
  InventoryItem r;
  r.id = integer(row, {"id"});
  r.inventoryCategoryId = optionalInteger(row, {"inventoryCategoryId", "inventory_category_id"});
  r.supplierId = optionalInteger(row, {"supplierId", "supplier_id"});
  r.name = text(row, {"name"});
  r.sku = optionalNonEmpty(row, {"sku"});
  r.unit = text(row, {"unit"});
  r.currentStock = number(row, {"currentStock", "current_stock", "quantity"});
  r.minimumStock = number(row, {"minimumStock", "minimum_stock", "min_stock_level"});
  r.unitCost = number(row, {"unitCost", "unit_cost", "unit_price"});
  // A missing or null active flag reads as true, so rows that omit it count as active.
  r.isActive = flagDefaultTrue(row, {"isActive", "is_active"});
  return r;
}

Supplier Supplier::fromJson(const Json &value) {
  const Json &row = jsonMapRef(value);
  Supplier r;
  r.id = integer(row, {"id"});
  r.name = text(row, {"name"});
  r.contactPerson = optionalNonEmpty(row, {"contactPerson", "contact_person"});
  r.phone = optionalNonEmpty(row, {"phone"});
  r.email = optionalNonEmpty(row, {"email"});
  r.address = optionalNonEmpty(row, {"address"});
  r.isActive = flagDefaultTrue(row, {"isActive", "is_active"});
  return r;
}

InventoryCategory InventoryCategory::fromJson(const Json &value) {
  const Json &row = jsonMapRef(value);
  InventoryCategory r;
  r.id = integer(row, {"id"});
  r.name = text(row, {"name"});
  r.description = optionalNonEmpty(row, {"description"});
  r.isActive = flagDefaultTrue(row, {"isActive", "is_active"});
  return r;
}

Wastage Wastage::fromJson(const Json &value) {
  const Json &row = jsonMapRef(value);
  Wastage r;
  r.id = integer(row, {"id"});
  // Falls back to "reference_number" when neither number key is present, the same alias Production
  // uses.
  r.wastageNumber = text(row, {"wastageNumber", "wastage_number", "reference_number"});
  r.wastageDate = text(row, {"wastageDate", "wastage_date"});
  r.reason = optionalNonEmpty(row, {"reason"});
  // A row without a status reads as "draft", matching the struct's own default.
  r.status = text(row, {"status"}, QStringLiteral("draft"));
  r.notes = optionalNonEmpty(row, {"notes"});
  return r;
}

WastageItem WastageItem::fromJson(const Json &value) {
  const Json &row = jsonMapRef(value);
  WastageItem r;
  r.id = integer(row, {"id"});
  r.wastageId = integer(row, {"wastageId", "wastage_id"});
  r.inventoryItemId = integer(row, {"inventoryItemId", "inventory_item_id"});
  r.quantity = number(row, {"quantity"});
  r.notes = optionalNonEmpty(row, {"notes"});
  return r;
}

Production Production::fromJson(const Json &value) {
  const Json &row = jsonMapRef(value);
  Production r;
  r.id = integer(row, {"id"});
  r.productionNumber = text(row, {"productionNumber", "production_number", "reference_number"});
  r.productionDate = text(row, {"productionDate", "production_date"});
  r.status = text(row, {"status"}, QStringLiteral("draft"));
  r.notes = optionalNonEmpty(row, {"notes"});
  return r;
}

ProductionItem ProductionItem::fromJson(const Json &value) {
  const Json &row = jsonMapRef(value);
  ProductionItem r;
  r.id = integer(row, {"id"});
  r.productionId = integer(row, {"productionId", "production_id"});
  r.inventoryItemId = integer(row, {"inventoryItemId", "inventory_item_id"});
  r.quantity = number(row, {"quantity"});
  r.unitCost = number(row, {"unitCost", "unit_cost"});
  return r;
}

// Worked cases: minimum 5 with stock 5 is low; minimum 5 with stock 5.001 is not; minimum 0 with
// stock 0 is never low, because a zero minimum switches the test off.
bool isLowStock(const InventoryItem &item) {
  return item.minimumStock > 0 && item.currentStock <= item.minimumStock;
}

namespace {

using Entry = LabelEntry;

// One table serves both documents: "recorded" is a wastage status and "completed" a production
// status. Each has a success tone, so a finished document of either kind shows green.
constexpr Entry kStockStatuses[] = {
    {"draft", "Draft", "খসড়া", OrderTone::neutral},
    {"pending", "Pending", "অপেক্ষমাণ", OrderTone::warning},
    {"completed", "Completed", "সম্পন্ন", OrderTone::success},
    {"recorded", "Recorded", "রেকর্ডকৃত", OrderTone::success},
    {"cancelled", "Cancelled", "বাতিল", OrderTone::danger},
};

// Every reason shares the neutral tone, so a reason badge never signals a warning.
constexpr Entry kWastageReasons[] = {
    {"expired", "Expired", "মেয়াদোত্তীর্ণ", OrderTone::neutral},
    {"damaged", "Damaged", "ক্ষতিগ্রস্ত", OrderTone::neutral},
    {"spoiled", "Spoiled", "নষ্ট", OrderTone::neutral},
    {"other", "Other", "অন্যান্য", OrderTone::neutral},
};

} // namespace

// A function-local static is built once on first call, and C++ makes that first build thread-safe.
// Callers get a reference, never a copy.
const QStringList &inventoryUnits() {
  static const QStringList units = {
      QStringLiteral("kg"),   QStringLiteral("g"),      QStringLiteral("lbs"),
      QStringLiteral("oz"),   QStringLiteral("l"),      QStringLiteral("ml"),
      QStringLiteral("gal"),  QStringLiteral("pcs"),    QStringLiteral("box"),
      QStringLiteral("pack"), QStringLiteral("bottle"), QStringLiteral("can"),
      QStringLiteral("bag"),  QStringLiteral("unit")};
  return units;
}

OrderLabel stockStatusLabel(const QString &status) { return lookupLabel(kStockStatuses, status); }

OrderLabel wastageReasonLabel(const std::optional<QString> &reason) {
  // Null and empty are treated the same and give "-" in both languages, so a blank reason never
  // reaches lookupLabel.
  if (!reason || reason->isEmpty()) return {QStringLiteral("-"), QStringLiteral("-")};
  return lookupLabel(kWastageReasons, *reason);
}

// The third value is the one that differs between the two documents: "recorded" here, and
// "completed" for productions.
const QStringList &wastageStatuses() {
  static const QStringList values = {QStringLiteral("draft"), QStringLiteral("pending"),
                                     QStringLiteral("recorded"), QStringLiteral("cancelled")};
  return values;
}

const QStringList &productionStatuses() {
  static const QStringList values = {QStringLiteral("draft"), QStringLiteral("pending"),
                                     QStringLiteral("completed"), QStringLiteral("cancelled")};
  return values;
}

const QStringList &wastageReasons() {
  static const QStringList values = {QStringLiteral("expired"), QStringLiteral("damaged"),
                                     QStringLiteral("spoiled"), QStringLiteral("other")};
  return values;
}

// Only an exact path match is mapped. For example, "/api/tenant/inventory-items" becomes
// "inventory", while "/api/tenant/inventory-items/5" or a path with a query string is returned
// unchanged as its own key.
QString inventoryCacheKey(const QString &path) {
  static const std::pair<const char *, const char *> table[] = {
      {"/api/tenant/inventory-items", "inventory"},
      {"/api/tenant/inventory-categories", "inventory-categories"},
      {"/api/tenant/suppliers", "suppliers"},
      {"/api/tenant/wastages", "wastages"},
      {"/api/tenant/wastage-items", "wastage-items"},
      {"/api/tenant/productions", "productions"},
      {"/api/tenant/production-items", "production-items"},
  };
  for (const auto &[p, key] : table)
    if (path == QLatin1String(p)) return QString::fromLatin1(key);
  return path;
}

} // namespace kordal
