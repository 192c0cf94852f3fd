#pragma once
// An existing order turned into a POS cart (for editing its items or finishing an unpaid
// bill), the request body that replaces its items, and the kitchen ticket of what an edit
// added. Pure.

#include "core/json.h"
#include "core/operation_key.h"
#include "features/pos/model/pos_cart_model.h"
#include "features/printing/printing_receipt.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace kordal {

class AppState;

// The order lines as fetched, the first line of each cart key, in cart order.
using PosFetchedLines = std::vector<std::pair<CartKey, Json>>;

// The fetched line of a key; null when none.
const Json *fetchedLine(const PosFetchedLines &lines, const CartKey &key);
// Moves the entry of from to to, unless to already has one (then from's entry is dropped).
void moveFetchedLine(PosFetchedLines &lines, const CartKey &from, const CartKey &to);

struct PosOrderDiscount {
  QString type; // "fixed" or "percentage"
  double value = 0;
};

// The order's manual discount: a fixed amount, or a percentage of the subtotal after the
// scheduled discount turned back from the money value the order carries (2 decimals, at
// most 100).
PosOrderDiscount orderDiscount(const Json &order);

struct PosOrderEdit {
  qint64 id = 0;
  QString orderNumber;
  QString status;
  QString orderType;
  std::optional<qint64> tableId;
  QString customerName;
  QString typeLabel;
  QString paymentLabel;
  double discountAmount = 0;
  QString discountType = QStringLiteral("fixed");
  double serviceChargePercentage = 0;
  double marketplaceDiscountPercentage = 0;
  double couponDiscount = 0;
  double loyaltyDiscount = 0;
  PosCart cart;
  OperationKey saveKey; // every press of Save while the order is being edited, until one succeeds
  PosFetchedLines lines;

  static PosOrderEdit fromOrder(const AppState &appState, const Json &order);
};

struct ItemsUpdateOptions {
  std::optional<double> discountAmount{};
  QString discountType{};
  std::optional<double> serviceChargePercentage{};
};

// The body of PUT /api/tenant/orders/<id>/items (ordered keys).
Json buildItemsUpdateBody(const PosCart &cart, const PosFetchedLines &lines,
                          const ItemsUpdateOptions &options = {});
// Per cart key in cart order, the increase over before; only increases of at least 1.
PosCart addedQuantities(const PosCart &before, const PosCart &cart);
// The kitchen ticket of the dishes added to an order already in the kitchen ("confirmed",
// "preparing", "ready", "served"); none otherwise or when nothing was added.
std::optional<ReceiptData> kitchenDeltaReceipt(const PosCart &cart, const PosCart &before,
                                               const QString &orderNumber, const QString &orderType,
                                               const QString &status, std::optional<qint64> tableId,
                                               std::optional<QString> waiterName,
                                               const Json &menuItems, const Json &tables);

} // namespace kordal
