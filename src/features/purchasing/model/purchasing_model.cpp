/*
 * Turns the tenant API's purchasing rows into plain structs and maps their status values to
 * labels. Each fromJson first takes the row as a map with jsonMapRef. It then reads each field
 * with the record_read helpers, which try the camelCase key first and the snake_case key after it,
 * so rows in either spelling read the same. The three status tables supply English and Bengali
 * labels and a tone through lookupLabel, and the status lists give each vocabulary in a fixed
 * order. purchasingCacheKeys names the cache entry of each purchasing read path.
 */
#include "features/purchasing/model/purchasing_model.h"

#include "core/typed_number.h"

namespace kordal {

namespace {

using namespace record_read;
using Entry = LabelEntry;

// Statuses are matched by exact value, and the first match wins. A value missing from a table is
// shown as itself with a neutral tone.
constexpr Entry kOrderStatuses[] = {
    {"pending", "Pending", "অপেক্ষমাণ", OrderTone::warning},
    {"approved", "Approved", "অনুমোদিত", OrderTone::info},
    {"ordered", "Ordered", "অর্ডার করা হয়েছে", OrderTone::info},
    {"received", "Received", "গৃহীত", OrderTone::success},
    {"cancelled", "Cancelled", "বাতিল", OrderTone::danger},
};

constexpr Entry kPaymentStatuses[] = {
    {"unpaid", "Unpaid", "অপরিশোধিত", OrderTone::danger},
    {"partial", "Partial", "আংশিক", OrderTone::warning},
    {"paid", "Paid", "পরিশোধিত", OrderTone::success},
};

// Here "converted" is labelled "PO created", not a literal rendering of its value.
constexpr Entry kRequisitionStatuses[] = {
    {"pending", "Pending", "পেন্ডিং", OrderTone::warning},
    {"approved", "Approved", "অনুমোদিত", OrderTone::info},
    {"rejected", "Rejected", "প্রত্যাখ্যাত", OrderTone::danger},
    {"converted", "PO created", "PO তৈরি", OrderTone::success},
};

} // namespace

// A missing or null status reads as "pending", and a missing or null payment status reads as
// "unpaid". These match the struct's own defaults.
PurchaseOrder PurchaseOrder::fromJson(const Json &value) {
  const Json &row = jsonMapRef(value);
  PurchaseOrder r;
  r.id = integer(row, {"id"});
  r.orderNumber = text(row, {"orderNumber", "order_number"});
  // Supplier and payment method are optional, so a row without them keeps none rather than 0.
  r.supplierId = optionalInteger(row, {"supplierId", "supplier_id"});
  r.paymentMethodId = optionalInteger(row, {"paymentMethodId", "payment_method_id"});
  r.orderDate = text(row, {"orderDate", "order_date"});
  r.total = number(row, {"total"});
  r.paidAmount = number(row, {"paidAmount", "paid_amount"});
  r.status = text(row, {"status"}, QStringLiteral("pending"));
  r.paymentStatus = text(row, {"paymentStatus", "payment_status"}, QStringLiteral("unpaid"));
  r.notes = optionalText(row, {"notes"});
  return r;
}

PurchaseOrderItem PurchaseOrderItem::fromJson(const Json &value) {
  const Json &row = jsonMapRef(value);
  PurchaseOrderItem r;
  r.id = integer(row, {"id"});
  r.purchaseOrderId = integer(row, {"purchaseOrderId", "purchase_order_id"});
  r.inventoryItemId = integer(row, {"inventoryItemId", "inventory_item_id"});
  r.quantity = number(row, {"quantity"});
  r.unitPrice = number(row, {"unitPrice", "unit_price"});
  r.total = number(row, {"total"});
  return r;
}

// The reader sets no id, because PurchaseOrderPayment has no id field.
PurchaseOrderPayment PurchaseOrderPayment::fromJson(const Json &value) {
  const Json &row = jsonMapRef(value);
  PurchaseOrderPayment r;
  r.purchaseOrderId = integer(row, {"purchaseOrderId", "purchase_order_id"});
  r.paymentMethodId = optionalInteger(row, {"paymentMethodId", "payment_method_id"});
  r.amount = number(row, {"amount"});
  r.paymentDate = text(row, {"paymentDate", "payment_date"});
  r.reference = optionalText(row, {"reference"});
  r.notes = optionalText(row, {"notes"});
  return r;
}

// One reader serves several kinds of row, so each field simply keeps its default when a row lacks
// it. A supplier row, for example, leaves unitCost and currentStock at 0.
Lookup Lookup::fromJson(const Json &value) {
  const Json &row = jsonMapRef(value);
  Lookup r;
  r.id = integer(row, {"id"});
  r.name = text(row, {"name"});
  r.sku = optionalText(row, {"sku"});
  r.unit = text(row, {"unit"});
  // The keys are tried in order, as the record_read helpers do. A stock row carrying only
  // "unit_price": 40 yields a unitCost of 40, and a row carrying only "quantity" fills
  // currentStock.
  r.unitCost = number(row, {"unitCost", "unit_cost", "unit_price"});
  r.currentStock = number(row, {"currentStock", "current_stock", "quantity"});
  r.contactPerson = optionalText(row, {"contactPerson", "contact_person"});
  r.phone = optionalText(row, {"phone"});
  r.email = optionalText(row, {"email"});
  return r;
}

Requisition Requisition::fromJson(const Json &value) {
  const Json &row = jsonMapRef(value);
  Requisition r;
  r.id = integer(row, {"id"});
  r.branchId = optionalInteger(row, {"branchId", "branch_id"});
  r.requisitionNumber = text(row, {"requisitionNumber", "requisition_number"});
  r.requestedBy = optionalInteger(row, {"requestedBy", "requested_by"});
  r.requisitionDate = text(row, {"requisitionDate", "requisition_date"});
  r.status = text(row, {"status"}, QStringLiteral("pending"));
  r.purchaseOrderId = optionalInteger(row, {"purchaseOrderId", "purchase_order_id"});
  r.notes = optionalText(row, {"notes"});
  return r;
}

RequisitionItem RequisitionItem::fromJson(const Json &value) {
  const Json &row = jsonMapRef(value);
  RequisitionItem r;
  r.id = integer(row, {"id"});
  r.requisitionId = integer(row, {"requisitionId", "requisition_id"});
  r.inventoryItemId = integer(row, {"inventoryItemId", "inventory_item_id"});
  r.quantity = number(row, {"quantity"});
  r.notes = optionalText(row, {"notes"});
  return r;
}

OrderLabel purchaseOrderStatusLabel(const QString &status) {
  return lookupLabel(kOrderStatuses, status);
}

OrderLabel purchasePaymentStatusLabel(const QString &status) {
  return lookupLabel(kPaymentStatuses, status);
}

OrderLabel requisitionStatusLabel(const QString &status) {
  return lookupLabel(kRequisitionStatuses, status);
}

// The labels come from the same table as the OrderLabel overload, with Bengali or English chosen
// by the flag.
QString requisitionStatusLabel(const QString &status, bool bengali) {
  const OrderLabel label = requisitionStatusLabel(status);
  return bengali ? label.bn : label.en;
}

// Each list is built once on first call and then returned by reference. Its order matches the
// status table above.
const QStringList &purchaseOrderStatuses() {
  static const QStringList values = {QStringLiteral("pending"), QStringLiteral("approved"),
                                     QStringLiteral("ordered"), QStringLiteral("received"),
                                     QStringLiteral("cancelled")};
  return values;
}

const QStringList &purchasePaymentStatuses() {
  static const QStringList values = {QStringLiteral("unpaid"), QStringLiteral("partial"),
                                     QStringLiteral("paid")};
  return values;
}

const QStringList &requisitionStatuses() {
  static const QStringList values = {QStringLiteral("pending"), QStringLiteral("approved"),
                                     QStringLiteral("rejected"), QStringLiteral("converted")};
  return values;
}

// Only exact paths match. "/api/tenant/purchase-orders/5", for example, is not in the table and so
// is returned as its own key. Inventory items map to the key "inventory".
QString purchasingCacheKeys(const QString &path) {
  static const std::pair<const char *, const char *> table[] = {
      {"/api/tenant/purchase-orders", "purchase-orders"},
      {"/api/tenant/purchase-order-items", "purchase-order-items"},
      {"/api/tenant/purchase-order-payments", "purchase-order-payments"},
      {"/api/tenant/requisitions", "requisitions"},
      {"/api/tenant/requisition-items", "requisition-items"},
      {"/api/tenant/suppliers", "suppliers"},
      {"/api/tenant/inventory-items", "inventory"},
      {"/api/tenant/payment-methods", "payment-methods"},
      {"/api/tenant/employees", "employees"},
  };
  for (const auto &[p, key] : table)
    if (path == QLatin1String(p)) return QString::fromLatin1(key);
  return path;
}

// The comparison is made in whole paisa: a paidAmount of 0 gives true, and 50 gives false.
bool purchaseOrderDeletable(const PurchaseOrder &order) { return paisaOf(order.paidAmount) == 0; }

} // namespace kordal
