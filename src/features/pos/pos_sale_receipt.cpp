/*
 * Builds a sale's receipt data from the cart keys, the menu rows and the snapshot's table, waiter
 * and totals, without asking the server. It also finds the created order's number, first in the
 * create answer and then by id in the order list. Finally it turns the till's flags into a print
 * plan that printAfterSale follows: kitchen ticket, settings load, receipt, labels.
 */
#include "features/pos/pos_sale_receipt.h"

#include "core/clock.h"
#include "features/pos/pos_screen_state.h"

namespace kordal {

namespace {

// Null and empty text both give none, so the receipt shows no blank customer fields.
std::optional<QString> textOrNull(const Json &value) {
  if (value.is_null()) return std::nullopt;
  QString text = jsonText(value);
  if (text.isEmpty()) return std::nullopt;
  return text;
}

// The snake-case key is tried before the camel-case one.
std::optional<QString> numberOf(const Json &order) {
  for (const char *key : {"order_number", "orderNumber"}) {
    const std::optional<QString> text = jsonTextOrNull(jsonAt(order, key));
    if (text) return text;
  }
  return std::nullopt;
}

} // namespace

ReceiptData receiptDataFromCart(const std::vector<CartKey> &keys, const Json &menuItems,
                                std::optional<QString> orderNumber, const QString &orderType,
                                const PosCart &cart, const Json &tableRow,
                                std::optional<QString> waiterName,
                                const SaleReceiptOptions &options) {
  ReceiptData data;
  for (const CartKey &key : keys) {
    // A key whose menu item is missing still yields a line, read from an empty map: an empty name,
    // and whatever price and variation those helpers give for an empty row.
    const Json found = rowById(menuItems, key.menuItemId);
    const Json &item = found.is_object() ? found : jsonMapRef(Json());
    ReceiptItem line;
    line.name = jsonText(jsonAt(item, "name"));
    line.quantity = cart.quantityOf(key);
    line.unitPrice = cartUnitPrice(item, key.variationId, key.addonKey);
    line.variation = variationName(item, key.variationId);
    QSet<qint64> addonIds;
    // The addon key is a comma list of ids. Parts that do not parse are skipped, so "3, 7,,x"
    // gives {3, 7}.
    for (const QString &part : key.addonKey.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      bool ok = false;
      const qint64 id = part.trimmed().toLongLong(&ok);
      if (ok) addonIds.insert(id);
    }
    const Json &addons = jsonAt(item, "addons");
    if (addons.is_array()) {
      // Addon names follow the order of the menu item's "addons" list, not the order of the key.
      for (const Json &addon : addons)
        if (addonIds.contains(jsonInt(jsonAt(addon, "id"))))
          line.addons.append(jsonText(jsonAt(addon, "name")));
    }
    const qint64 kitchen = itemKitchenId(item);
    // Kitchen ids below 1 are left off the line.
    if (kitchen >= 1) line.kitchenId = kitchen;
    data.items.append(std::move(line));
  }
  data.createdAt = Clock::now();
  data.orderNumber = std::move(orderNumber);
  data.offlineRef = options.offlineRef;
  data.orderType = orderType;
  if (options.customer.is_object()) {
    data.customerName = textOrNull(jsonAt(options.customer, "name"));
    data.customerPhone = textOrNull(jsonAt(options.customer, "phoneNumber"));
  }
  data.waiterName = std::move(waiterName);
  if (tableRow.is_object()) data.table = jsonText(jsonFirst(tableRow, {"tableNumber", "name"}));
  data.paid = options.paid;
  // Totals are copied only when given. Without them, the receipt keeps ReceiptData's own defaults
  // for every amount.
  if (const std::optional<PosTotals> &totals = options.totals) {
    data.discount = totals->discount;
    data.scheduledDiscount = totals->scheduledDiscount;
    data.marketplaceDiscount = totals->marketplaceDiscount;
    data.couponDiscount = totals->couponDiscount;
    data.loyaltyDiscount = totals->loyaltyDiscount;
    data.deliveryFee = totals->deliveryFee;
    data.serviceCharge = totals->serviceCharge;
    data.tax = totals->vat;
    data.marketplaceDiscountPercentage = totals->marketplacePercentage;
    data.storedSubtotal = totals->subtotal;
    data.storedTotal = totals->total;
  }
  data.serviceChargePercentage = 0;
  data.marketplace = options.marketplace;
  // An unpaid sale never prints a payment method, even when one was passed.
  if (options.paid) data.paymentMethod = options.paymentMethod;
  return data;
}

std::optional<QString> saleOrderNumber(const Json &createAnswer, const Json &orders) {
  const Json &answer = jsonMapRef(createAnswer);
  const Json &data = jsonAt(answer, "data");
  // An object under "data" takes precedence over the top-level answer.
  const Json &order = data.is_object() ? data : answer;
  if (std::optional<QString> number = numberOf(order)) return number;
  const qint64 id = displayId(order);
  // An order with no positive id cannot be matched, and neither can a list that is not an array.
  if (id <= 0 || !orders.is_array()) return std::nullopt;
  for (const Json &row : orders) {
    if (displayId(row) != id) continue;
    for (const char *key : {"orderNumber", "order_number"}) {
      const std::optional<QString> text = jsonTextOrNull(jsonAt(row, key));
      if (text) return text;
    }
    // Only the first row with the id is looked at. If it has no number, the result is none, even
    // when a later row with the same id would have one.
    return std::nullopt;
  }
  return std::nullopt;
}

// Example: kot, paid, auto-print, not cooked gives a whole ticket, loaded settings, a receipt and
// whole labels. With no kot, a cooked bill with added lines, unpaid and auto-print on, the result
// is no ticket, settings loaded because of the added lines, no receipt, and labels for the added
// lines.
SalePrintPlan salePrintPlan(bool kot, bool autoPrint, bool paid, bool hasAdded, bool bill,
                            bool cooked) {
  using Part = SalePrintPlan::Part;
  SalePrintPlan plan;
  const bool fullKot = kot && !cooked;
  const bool added = cooked && hasAdded;
  if (fullKot)
    plan.ticket = Part::whole;
  else if (kot && added)
    plan.ticket = Part::added;
  plan.loadSettings = paid || (!fullKot && !bill) || (!fullKot && !cooked) || (added && !kot);
  const bool autoOn = plan.loadSettings && autoPrint;
  plan.receipt = autoOn && (paid || (!fullKot && !bill));
  // A full kitchen ticket always brings whole labels, whatever the auto-print setting.
  if (fullKot || (autoOn && !cooked))
    plan.labels = Part::whole;
  else if (added && (kot || autoOn))
    plan.labels = Part::added;
  return plan;
}

} // namespace kordal
