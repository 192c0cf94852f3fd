// Stock and purchasing records read from the API's rows, their vocabularies and the low-stock
// test, without a window.
#include "features/inventory/model/inventory_model.h"
#include "features/purchasing/model/purchasing_model.h"

#include <gtest/gtest.h>

using namespace kordal;

namespace {
// Checks, without a window, how the records read API rows: each fromJson turns any JSON value into
// a record with defaults, trying several key names in order. Alongside are the low-stock
// predicate, the bilingual status vocabularies and the cache keys both families map paths to; row
// parses a literal into Json for these cases.
Json row(const char *text) { return parseJson(std::string_view(text)); }
} // namespace

TEST(InventoryRecords, ARowThatIsNoObjectReadsAsDefaults) {
  // Null, a number, a text and an array all read as defaults: zero id, empty texts, no optional
  // values, active, and each record's starting status.
  for (const Json &value : {Json(), Json(5), Json("x"), Json::array({1, 2})}) {
    const InventoryItem item = InventoryItem::fromJson(value);
    EXPECT_EQ(item.id, 0);
    EXPECT_EQ(item.name, "");
    EXPECT_EQ(item.unit, "");
    EXPECT_FALSE(item.sku.has_value());
    EXPECT_FALSE(item.supplierId.has_value());
    EXPECT_EQ(item.currentStock, 0);
    EXPECT_TRUE(item.isActive);
    EXPECT_EQ(Wastage::fromJson(value).status, "draft");
    EXPECT_EQ(Production::fromJson(value).status, "draft");
    EXPECT_EQ(PurchaseOrder::fromJson(value).status, "pending");
    EXPECT_EQ(PurchaseOrder::fromJson(value).paymentStatus, "unpaid");
    EXPECT_EQ(Requisition::fromJson(value).status, "pending");
    EXPECT_TRUE(Supplier::fromJson(value).isActive);
    EXPECT_TRUE(InventoryCategory::fromJson(value).isActive);
  }
}

TEST(InventoryRecords, ItemKeysFallThroughInOrderPastNulls) {
  const struct {
    const char *json;
    double stock;
    double cost;
    double minimum;
  } cases[] = {
      {R"({"quantity": 5})", 5, 0, 0},
      {R"({"current_stock": null, "quantity": 3})", 3, 0, 0},
      {R"({"currentStock": 2, "current_stock": 9, "quantity": 8})", 2, 0, 0},
      {R"({"unit_price": 7.5})", 0, 7.5, 0},
      {R"({"unitCost": "4.25", "unit_cost": 1, "unit_price": 2})", 0, 4.25, 0},
      {R"({"min_stock_level": 6})", 0, 0, 6},
      {R"({"minimumStock": null, "minimum_stock": 4, "min_stock_level": 6})", 0, 0, 4},
  };
  // Keys are tried camelCase, then snake_case, then the other name, and a null moves on to the
  // next key: a null current_stock falls to quantity 3, while currentStock 2 wins over the rest. A
  // numeric text such as 4.25 is read as a number.
  for (const auto &c : cases) {
    const InventoryItem item = InventoryItem::fromJson(row(c.json));
    EXPECT_EQ(item.currentStock, c.stock) << c.json;
    EXPECT_EQ(item.unitCost, c.cost) << c.json;
    EXPECT_EQ(item.minimumStock, c.minimum) << c.json;
  }
}

TEST(InventoryRecords, ActiveFlagIsTrueOnlyForTrueLikeValuesOrWhenAbsent) {
  const struct {
    const char *json;
    bool active;
  } cases[] = {
      {R"({"isActive": "TRUE"})", true}, {R"({"isActive": "yes"})", false},
      {R"({"isActive": null})", true},   {R"({})", true},
      {R"({"isActive": 1})", true},      {R"({"isActive": 0})", false},
      {R"({"isActive": false})", false}, {R"({"isActive": null, "is_active": false})", false},
  };
  // The text TRUE counts as true but yes does not, 1 and 0 read as true and false, and a null
  // isActive falls through to is_active; all three records share the rule.
  for (const auto &c : cases) {
    EXPECT_EQ(InventoryItem::fromJson(row(c.json)).isActive, c.active) << c.json;
    EXPECT_EQ(Supplier::fromJson(row(c.json)).isActive, c.active) << c.json;
    EXPECT_EQ(InventoryCategory::fromJson(row(c.json)).isActive, c.active) << c.json;
  }
}

TEST(InventoryRecords, OptionalIdsAndTexts) {
  // An empty id is no id, but 0 is kept as id 0; ids are read from numbers, numeric texts and
  // snake_case keys, and an empty SKU is no SKU.
  EXPECT_FALSE(InventoryItem::fromJson(row(R"({"supplierId": ""})")).supplierId.has_value());
  EXPECT_EQ(InventoryItem::fromJson(row(R"({"supplierId": "0"})")).supplierId, 0);
  EXPECT_EQ(InventoryItem::fromJson(row(R"({"supplier_id": 12})")).supplierId, 12);
  EXPECT_EQ(InventoryItem::fromJson(row(R"({"inventory_category_id": "3"})")).inventoryCategoryId,
            3);
  EXPECT_FALSE(InventoryItem::fromJson(row(R"({"sku": ""})")).sku.has_value());

  // "text?" keeps an empty text; "text?e" drops it.
  EXPECT_EQ(PurchaseOrder::fromJson(row(R"({"notes": ""})")).notes, QString());
  EXPECT_TRUE(PurchaseOrder::fromJson(row(R"({"notes": ""})")).notes.has_value());
  EXPECT_FALSE(PurchaseOrder::fromJson(row(R"({"notes": null})")).notes.has_value());
  // Wastage notes and supplier phones drop empty texts, unlike purchase order notes.
  EXPECT_FALSE(Wastage::fromJson(row(R"({"notes": ""})")).notes.has_value());
  EXPECT_FALSE(Supplier::fromJson(row(R"({"phone": ""})")).phone.has_value());
  EXPECT_EQ(Lookup::fromJson(row(R"({"sku": ""})")).sku, QString());

  // Alternate key names map onto the record fields, such as reference_number onto each record's
  // own number.
  const Wastage wastage = Wastage::fromJson(row(R"({"reference_number": "W-7"})"));
  EXPECT_EQ(wastage.wastageNumber, "W-7");
  EXPECT_EQ(Production::fromJson(row(R"({"reference_number": "P-2"})")).productionNumber, "P-2");
  EXPECT_EQ(Supplier::fromJson(row(R"({"contact_person": "Rahim"})")).contactPerson, "Rahim");
  EXPECT_EQ(Requisition::fromJson(row(R"({"purchase_order_id": 4})")).purchaseOrderId, 4);
  EXPECT_EQ(PurchaseOrder::fromJson(row(R"({"payment_status": "paid"})")).paymentStatus, "paid");
}

TEST(InventoryRecords, LowStockNeedsAMinimumAboveZero) {
  const struct {
    double stock;
    double minimum;
    bool low;
  } cases[] = {
      {0, 0, false}, {5, 5, true}, {5.001, 5, false}, {-1, 0, false}, {4.999, 5, true},
  };
  // Low means a minimum above zero and stock at or below it: 5 at 5 and 4.999 at 5 are low, 5.001
  // is not, and a zero minimum never is, even at 0 or -1 stock.
  for (const auto &c : cases) {
    InventoryItem item;
    item.currentStock = c.stock;
    item.minimumStock = c.minimum;
    EXPECT_EQ(isLowStock(item), c.low) << c.stock << " / " << c.minimum;
  }
}

TEST(InventoryRecords, VocabulariesGiveLabelsAndTones) {
  EXPECT_EQ(stockStatusLabel(QStringLiteral("recorded")).en, "Recorded");
  EXPECT_EQ(stockStatusLabel(QStringLiteral("recorded")).tone, OrderTone::success);
  EXPECT_EQ(stockStatusLabel(QStringLiteral("pending")).tone, OrderTone::warning);
  // An unknown status shows its raw value in both languages with the neutral tone.
  const OrderLabel archived = stockStatusLabel(QStringLiteral("archived"));
  EXPECT_EQ(archived.en, "archived");
  EXPECT_EQ(archived.bn, "archived");
  EXPECT_EQ(archived.tone, OrderTone::neutral);
  // No reason, or an empty one, shows a dash.
  EXPECT_EQ(wastageReasonLabel(std::nullopt).en, "-");
  EXPECT_EQ(wastageReasonLabel(QString()).en, "-");
  EXPECT_EQ(wastageReasonLabel(QStringLiteral("spoiled")).bn, QString::fromUtf8("নষ্ট"));
  EXPECT_EQ(purchaseOrderStatusLabel(QStringLiteral("ordered")).tone, OrderTone::info);
  EXPECT_EQ(purchasePaymentStatusLabel(QStringLiteral("unpaid")).tone, OrderTone::danger);
  // The requisition labels take a flag choosing the Bengali text and return the text alone.
  EXPECT_EQ(requisitionStatusLabel(QStringLiteral("converted"), false), "PO created");
  EXPECT_EQ(requisitionStatusLabel(QStringLiteral("converted"), true),
            QString::fromUtf8("PO তৈরি"));
  // The requisitions' pending differs from the other vocabularies on purpose.
  EXPECT_EQ(requisitionStatusLabel(QStringLiteral("pending"), true), QString::fromUtf8("পেন্ডিং"));
  EXPECT_EQ(purchaseOrderStatusLabel(QStringLiteral("pending")).bn, QString::fromUtf8("অপেক্ষমাণ"));
  // The unit list starts with kg, the unit the item form shows for an empty or new item.
  EXPECT_EQ(inventoryUnits().front(), "kg");
  EXPECT_EQ(inventoryUnits().size(), 14);
}

TEST(InventoryRecords, CacheKeysOfBothFamilies) {
  // Items map to the shared inventory key and suppliers to their own, the same in both families;
  // categories get their own key, and a path with no family key is its own key, as units and
  // wastages show.
  EXPECT_EQ(inventoryCacheKey(QStringLiteral("/api/tenant/inventory-items")), "inventory");
  EXPECT_EQ(purchasingCacheKeys(QStringLiteral("/api/tenant/inventory-items")), "inventory");
  EXPECT_EQ(inventoryCacheKey(QStringLiteral("/api/tenant/suppliers")), "suppliers");
  EXPECT_EQ(purchasingCacheKeys(QStringLiteral("/api/tenant/suppliers")), "suppliers");
  EXPECT_EQ(inventoryCacheKey(QStringLiteral("/api/tenant/inventory-categories")),
            "inventory-categories");
  EXPECT_EQ(inventoryCacheKey(QStringLiteral("/api/tenant/units")), "/api/tenant/units");
  EXPECT_EQ(purchasingCacheKeys(QStringLiteral("/api/tenant/wastages")), "/api/tenant/wastages");
}
