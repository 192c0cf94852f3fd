#pragma once
// A sale's receipt made from the cart without asking the server, the order number it carries,
// and the plan of what this PC prints after a sale. Pure.

#include "core/json.h"
#include "features/pos/model/pos_cart_model.h"
#include "features/pos/model/pos_pricing.h"
#include "features/printing/printing_receipt.h"

#include <QString>

#include <optional>
#include <vector>

namespace kordal {

// The named values of receiptDataFromCart.
struct SaleReceiptOptions {
  Json customer{}; // the customer row; null for none
  std::optional<QString> marketplace{};
  std::optional<QString> offlineRef{};
  bool paid = false;
  std::optional<QString> paymentMethod{};
  std::optional<PosTotals> totals{};
};

ReceiptData receiptDataFromCart(const std::vector<CartKey> &keys, const Json &menuItems,
                                std::optional<QString> orderNumber, const QString &orderType,
                                const PosCart &cart, const Json &tableRow,
                                std::optional<QString> waiterName,
                                const SaleReceiptOptions &options = {});

// The number of the order the server just created: "order_number", else "orderNumber" of the
// answer (or of its "data"), else the number of the listed order with the answer's id; none
// otherwise. Never the newest order of the list, which may be another till's.
std::optional<QString> saleOrderNumber(const Json &createAnswer, const Json &orders);

// What printing after a sale does, in its order: ticket, settings, receipt, labels.
struct SalePrintPlan {
  enum class Part { none, whole, added };
  Part ticket = Part::none;
  bool loadSettings = false;
  bool receipt = false;
  Part labels = Part::none;
  bool operator==(const SalePrintPlan &) const = default;
};

// kot: this PC prints kitchen tickets; autoPrint: the branch prints receipts by itself (false
// until the settings are loaded); hasAdded: added lines were given and have at least one item.
SalePrintPlan salePrintPlan(bool kot, bool autoPrint, bool paid, bool hasAdded, bool bill,
                            bool cooked);

} // namespace kordal
