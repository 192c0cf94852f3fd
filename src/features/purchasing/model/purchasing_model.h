#pragma once
// Purchasing records as the tenant API sends them, their vocabularies and the cache keys of
// the purchasing reads. Readers follow the stock records' rules (inventory_model.h is not
// used: purchasing stays below inventory).

#include "core/json.h"
#include "features/orders/model/orders_model.h"

#include <QString>

#include <initializer_list>
#include <optional>
#include <string_view>

namespace kordal {

struct PurchaseOrder {
  qint64 id = 0;
  QString orderNumber;
  std::optional<qint64> supplierId;
  std::optional<qint64> paymentMethodId;
  QString orderDate;
  double total = 0;
  double paidAmount = 0;
  QString status = QStringLiteral("pending");
  QString paymentStatus = QStringLiteral("unpaid");
  std::optional<QString> notes;

  static PurchaseOrder fromJson(const Json &row);
};

// An order may be deleted only while nothing is paid on it (its paid amount is 0 in paisa).
bool purchaseOrderDeletable(const PurchaseOrder &order);

struct PurchaseOrderItem {
  qint64 id = 0;
  qint64 purchaseOrderId = 0;
  qint64 inventoryItemId = 0;
  double quantity = 0;
  double unitPrice = 0;
  double total = 0;

  static PurchaseOrderItem fromJson(const Json &row);
};

// A payment keeps no id of its own.
struct PurchaseOrderPayment {
  qint64 purchaseOrderId = 0;
  std::optional<qint64> paymentMethodId;
  double amount = 0;
  QString paymentDate;
  std::optional<QString> reference;
  std::optional<QString> notes;

  static PurchaseOrderPayment fromJson(const Json &row);
};

// One row of a pick list or name table (suppliers, stock items, payment methods, employees,
// branches), each using the fields its rows carry.
struct Lookup {
  qint64 id = 0;
  QString name;
  std::optional<QString> sku;
  QString unit;
  double unitCost = 0;
  double currentStock = 0;
  std::optional<QString> contactPerson;
  std::optional<QString> phone;
  std::optional<QString> email;

  static Lookup fromJson(const Json &row);
};

struct Requisition {
  qint64 id = 0;
  std::optional<qint64> branchId;
  QString requisitionNumber;
  std::optional<qint64> requestedBy;
  QString requisitionDate;
  QString status = QStringLiteral("pending");
  std::optional<qint64> purchaseOrderId;
  std::optional<QString> notes;

  static Requisition fromJson(const Json &row);
};

struct RequisitionItem {
  qint64 id = 0;
  qint64 requisitionId = 0;
  qint64 inventoryItemId = 0;
  double quantity = 0;
  std::optional<QString> notes;

  static RequisitionItem fromJson(const Json &row);
};

// --- Vocabularies (a value outside one comes back as itself, neutral) -------

// pending, approved, ordered, received, cancelled.
OrderLabel purchaseOrderStatusLabel(const QString &status);
// unpaid, partial, paid.
OrderLabel purchasePaymentStatusLabel(const QString &status);
// pending ("পেন্ডিং"), approved, rejected, converted ("PO created").
OrderLabel requisitionStatusLabel(const QString &status);
// The label of the language: Bengali when `bengali`, else English.
QString requisitionStatusLabel(const QString &status, bool bengali);
const QStringList &purchaseOrderStatuses();
const QStringList &purchasePaymentStatuses();
const QStringList &requisitionStatuses();

// The cache key of a purchasing path; a path outside the table is its own key.
QString purchasingCacheKeys(const QString &path);

// --- Shared reading rules (the inventory records read the same way) ------

namespace record_read {
using Keys = std::initializer_list<std::string_view>;
// The text of the first key present and not null; "" when none.
inline QString text(const Json &row, Keys keys, const QString &fallback = {}) {
  const Json value = jsonFirst(row, keys);
  return value.is_null() ? fallback : jsonText(value);
}
// The same, none when no key is present and not null (an empty text stays "").
inline std::optional<QString> optionalText(const Json &row, Keys keys) {
  const Json value = jsonFirst(row, keys);
  if (value.is_null()) return std::nullopt;
  return jsonText(value);
}
// jsonOptionalText: none when absent, null or empty.
inline std::optional<QString> optionalNonEmpty(const Json &row, Keys keys) {
  return jsonOptionalText(jsonFirst(row, keys));
}
inline qint64 integer(const Json &row, Keys keys) { return jsonInt(jsonFirst(row, keys)); }
inline std::optional<qint64> optionalInteger(const Json &row, Keys keys) {
  return jsonOptionalInt(jsonFirst(row, keys));
}
inline double number(const Json &row, Keys keys) { return jsonDouble(jsonFirst(row, keys)); }
// jsonBool of the value; true when absent or null.
inline bool flagDefaultTrue(const Json &row, Keys keys) {
  const Json value = jsonFirst(row, keys);
  return value.is_null() ? true : jsonBool(value);
}
} // namespace record_read

// One row of a status table: the value, its two labels and its tone.
struct LabelEntry {
  const char *value;
  const char *en;
  const char *bn;
  OrderTone tone;
};

// The entry of the value; an unknown value is its own label, neutral.
template <size_t N> OrderLabel lookupLabel(const LabelEntry (&table)[N], const QString &value) {
  for (const LabelEntry &e : table) {
    if (value == QLatin1String(e.value))
      return {QString::fromUtf8(e.en), QString::fromUtf8(e.bn), e.tone};
  }
  return {value, value, OrderTone::neutral};
}

} // namespace kordal
