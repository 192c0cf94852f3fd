/*
 * Turns a fetched order into an editable cart and back into requests. PosOrderEdit::fromOrder
 * reads the order's lines into a PosCart keyed by item, variation and add-on set. It keeps the
 * first raw line per key so that buildItemsUpdateBody can carry that line's notes into the
 * replacement item list, and moveFetchedLine keeps the raw lines in step when a cart line changes
 * key. addedQuantities compares the cart before and after an edit, and kitchenDeltaReceipt turns
 * the increases into a kitchen ticket once the order is in the kitchen. orderDiscount recovers the
 * manual discount in the form the cart edits it.
 */
#include "features/pos/pos_order_edit.h"

#include "app_state/app_state.h"
#include "features/orders/model/orders_model.h"
#include "features/pos/pos_sale_receipt.h"

#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>

namespace kordal {

namespace {

// The variation id of an order line: none when absent, else a lenient integer (0 when not one).
std::optional<qint64> lineVariationId(const Json &line) {
  const Json value = jsonFirst(line, {"menu_variation_id", "menuVariationId"});
  if (value.is_null()) return std::nullopt;
  return jsonInt(value);
}

// The add-on ids of a line become the cart's key text. Add-ons without a positive id are ignored,
// and no add-on list gives an empty key, the same key as a plain item.
QString lineAddonKey(const Json &line) {
  const Json &addons = jsonAt(line, "addons");
  if (!addons.is_array()) return {};
  std::vector<qint64> ids;
  for (const Json &entry : addons) {
    const qint64 id = jsonInt(jsonAt(jsonMapRef(entry), "id"));
    if (id > 0) ids.push_back(id);
  }
  return cartAddonKey(std::move(ids));
}

// Reverses the add-on key: it splits on commas and keeps each part that parses as an integer, so
// "3, 7,x" gives 3 and 7.
std::vector<qint64> addonIdsOf(const QString &addonKey) {
  std::vector<qint64> ids;
  for (const QString &part : addonKey.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const qint64 id = part.trimmed().toLongLong(&ok);
    if (ok) ids.push_back(id);
  }
  return ids;
}

double firstDouble(const Json &order, std::string_view snake, std::string_view camel) {
  return jsonDouble(jsonFirst(order, {snake, camel}));
}

} // namespace

// A linear search; fromOrder and moveFetchedLine keep at most one entry per key.
const Json *fetchedLine(const PosFetchedLines &lines, const CartKey &key) {
  for (const auto &entry : lines)
    if (entry.first == key) return &entry.second;
  return nullptr;
}

void moveFetchedLine(PosFetchedLines &lines, const CartKey &from, const CartKey &to) {
  // Same key: nothing to do. Without this return, the entry would be erased and re-added at the
  // end, changing its place in the order.
  if (from == to) return;
  auto it =
      std::find_if(lines.begin(), lines.end(), [&](const auto &e) { return e.first == from; });
  if (it == lines.end()) return;
  Json line = std::move(it->second);
  lines.erase(it);
  // When to already has an entry, that entry stays and from's line is dropped, keeping one line
  // per key.
  if (!fetchedLine(lines, to)) lines.emplace_back(to, std::move(line));
}

PosOrderDiscount orderDiscount(const Json &order) {
  const Json type = jsonFirst(order, {"discount_type", "discountType"});
  // Only the exact text "percentage" selects a percentage; any other or absent type is read as a
  // fixed amount.
  const bool percentage = !type.is_null() && jsonText(type) == QLatin1String("percentage");
  const double amount =
      std::max(0.0, looseDouble(jsonFirst(order, {"discount_amount", "discountAmount"})));
  if (!percentage) return {QStringLiteral("fixed"), amount};
  // The base is the subtotal minus the scheduled discount, floored at 0.
  const double base = std::max(0.0, looseDouble(jsonAt(order, "subtotal")) -
                                        looseDouble(jsonFirst(order, {"scheduled_discount_amount",
                                                                      "scheduledDiscountAmount"})));
  double percent = 0;
  // std::round takes halves away from zero.
  if (base != 0) percent = std::min(100.0, std::round(amount / base * 10000) / 100);
  return {QStringLiteral("percentage"), percent};
}

PosOrderEdit PosOrderEdit::fromOrder(const AppState &appState, const Json &order) {
  PosOrderEdit edit;
  const Json &items = jsonAt(order, "items");
  if (items.is_array()) {
    for (const Json &entry : items) {
      Json line = jsonMap(entry);
      CartKey key;
      key.menuItemId = jsonInt(jsonFirst(line, {"menu_item_id", "menuItemId"}));
      // Lines without a positive menu item id cannot form a cart key and are skipped.
      if (key.menuItemId < 1) continue;
      key.variationId = lineVariationId(line);
      key.addonKey = lineAddonKey(line);
      const qint64 quantity = jsonInt(jsonAt(line, "quantity"));
      // Quantities below 1 count as 1 and large ones are clamped to INT_MAX; lines with the same
      // key add up in the cart.
      edit.cart.add(key, quantity < 1 ? 1 : static_cast<int>(std::min<qint64>(quantity, INT_MAX)));
      // Only the first raw line of a repeated key is kept, so its notes are the ones sent back.
      if (!fetchedLine(edit.lines, key)) edit.lines.emplace_back(key, std::move(line));
    }
  }
  edit.id = jsonInt(jsonAt(order, "id"));
  edit.orderNumber = orderNumberText(order);
  edit.status = orderStatus(order);
  edit.orderType = orderTypeOf(order);
  const Json &table = jsonAt(order, "table");
  // A table given as a plain value rather than an object leaves tableId unset.
  if (table.is_object()) edit.tableId = jsonInt(jsonAt(table, "id"));
  const OrderText customer = orderCustomerName(order);
  edit.customerName = appState.bilingual(customer.en, customer.bn);
  const OrderLabel type = orderTypeLabel(edit.orderType);
  edit.typeLabel = appState.bilingual(type.en, type.bn);
  const OrderLabel payment = paymentStatusLabel(orderPaymentStatus(order));
  edit.paymentLabel = appState.bilingual(payment.en, payment.bn);
  const PosOrderDiscount discount = orderDiscount(order);
  edit.discountAmount = discount.value;
  edit.discountType = discount.type;
  edit.serviceChargePercentage =
      firstDouble(order, "service_charge_percentage", "serviceChargePercentage");
  edit.marketplaceDiscountPercentage =
      firstDouble(order, "marketplace_discount_percentage", "marketplaceDiscountPercentage");
  edit.couponDiscount = firstDouble(order, "coupon_discount", "couponDiscount");
  edit.loyaltyDiscount = firstDouble(order, "loyalty_discount", "loyaltyDiscount");
  return edit;
}

Json buildItemsUpdateBody(const PosCart &cart, const PosFetchedLines &lines,
                          const ItemsUpdateOptions &options) {
  Json body = Json::object();
  // Discount fields are sent only when an amount is given. A negative amount goes out as 0, and
  // any type other than "percentage" goes out as fixed.
  if (options.discountAmount) {
    body["discountAmount"] = std::max(0.0, *options.discountAmount);
    body["discountType"] =
        options.discountType == QLatin1String("percentage") ? "percentage" : "fixed";
  }
  if (options.serviceChargePercentage)
    body["serviceChargePercentage"] = std::max(0.0, *options.serviceChargePercentage);
  Json items = Json::array();
  for (const PosCart::Line &cartLine : cart.lines()) {
    const CartKey &key = cartLine.key;
    Json item = Json::object();
    item["menuItemId"] = key.menuItemId;
    // Without a variation the key is left out, not sent as null.
    if (key.variationId) item["menuVariationId"] = *key.variationId;
    item["quantity"] = cartLine.quantity;
    // Notes come from the fetched line of the same key; new keys, and fetched lines whose notes
    // are null, send no notes.
    if (const Json *fetched = fetchedLine(lines, key)) {
      const Json &notes = jsonAt(*fetched, "notes");
      if (!notes.is_null()) item["notes"] = notes;
    }
    if (!key.addonKey.isEmpty()) {
      Json addons = Json::array();
      // Add-on ids are read back from the key text, so a part that is not an integer is dropped.
      for (qint64 id : addonIdsOf(key.addonKey)) addons.push_back(Json{{"id", id}});
      item["addons"] = std::move(addons);
    }
    items.push_back(std::move(item));
  }
  body["items"] = std::move(items);
  return body;
}

PosCart addedQuantities(const PosCart &before, const PosCart &cart) {
  PosCart added;
  for (const PosCart::Line &line : cart.lines()) {
    // Two before and five now add 3; a decrease or no change adds nothing.
    const int increase = line.quantity - before.quantityOf(line.key);
    if (increase >= 1) added.add(line.key, increase);
  }
  return added;
}

std::optional<ReceiptData> kitchenDeltaReceipt(const PosCart &cart, const PosCart &before,
                                               const QString &orderNumber, const QString &orderType,
                                               const QString &status, std::optional<qint64> tableId,
                                               std::optional<QString> waiterName,
                                               const Json &menuItems, const Json &tables) {
  // Only these statuses count as already in the kitchen; for others, such as "pending" or
  // "completed", no delta ticket is made.
  static const QStringList cooking{QStringLiteral("confirmed"), QStringLiteral("preparing"),
                                   QStringLiteral("ready"), QStringLiteral("served")};
  if (!cooking.contains(status)) return std::nullopt;
  const PosCart added = addedQuantities(before, cart);
  if (added.isEmpty()) return std::nullopt;
  // Keys are passed in the added cart's order, so the ticket follows cart order.
  std::vector<CartKey> keys;
  keys.reserve(added.lines().size());
  for (const PosCart::Line &line : added.lines()) keys.push_back(line.key);
  // The ticket carries only the added quantities, not the whole order.
  return receiptDataFromCart(keys, menuItems, orderNumber, orderType, added,
                             rowById(tables, tableId), std::move(waiterName));
}

} // namespace kordal
