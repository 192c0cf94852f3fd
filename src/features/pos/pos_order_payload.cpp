/*
 * Builds the JSON body that creates an order from a cart, plus the payment note and the
 * guest-count checks around it. buildOrderPayload writes each cart line as an item, reading its
 * add-on ids back from the cart key. It then fills the order-level fields, sending null for those
 * that do not apply to the order type. paymentNotes supplies the optional notes field, and
 * parseGuestCount with guestCountMissing decide whether a dine-in order may be sent.
 */
#include "features/pos/pos_order_payload.h"
#include "features/pos/pos_texts.h"

#include "app_state/app_state.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace kordal {

namespace {

Json optionalInt(const std::optional<qint64> &value) { return value ? Json(*value) : Json(); }

// Negative, zero, NaN and infinite values all become 0, since JSON numbers cannot carry NaN or
// infinity.
double floorAtZero(double value) { return std::isfinite(value) && value > 0 ? value : 0.0; }

} // namespace

Json buildOrderPayload(const PosCart &cart, bool paid, const QString &orderType,
                       std::optional<qint64> tableId, std::optional<qint64> waiterId,
                       const OrderPayloadOptions &options) {
  const bool dineIn = orderType == QLatin1String("dine-in");
  const bool delivery = orderType == QLatin1String("delivery");

  Json items = Json::array();
  for (const PosCart::Line &line : cart.lines()) {
    Json addons = Json::array();
    // Non-numeric parts of the add-on key are dropped; an empty key gives an empty add-on list,
    // never a missing one.
    for (const QString &part : line.key.addonKey.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      bool ok = false;
      const qint64 id = part.trimmed().toLongLong(&ok);
      if (ok) addons.push_back(Json{{"id", id}});
    }
    Json item = Json::object();
    item["menuItemId"] = line.key.menuItemId;
    item["menuVariationId"] = optionalInt(line.key.variationId);
    item["quantity"] = line.quantity;
    item["notes"] = nullptr;
    item["addons"] = std::move(addons);
    items.push_back(std::move(item));
  }

  Json body = Json::object();
  body["items"] = std::move(items);
  body["orderType"] = orderType.toStdString();
  body["customerId"] = optionalInt(options.customerId);
  body["customerName"] = options.customerName;
  body["customerPhone"] = options.customerPhone;
  // Table, guest count and waiter apply only to dine-in orders and go out as null for other types;
  // a guest count below 1 is also sent as null.
  body["tableId"] = dineIn ? optionalInt(tableId) : Json();
  body["guestCount"] =
      dineIn && options.guestCount && *options.guestCount >= 1 ? Json(*options.guestCount) : Json();
  body["waiterId"] = dineIn ? optionalInt(waiterId) : Json();
  body["marketplaceId"] = delivery ? optionalInt(options.marketplaceId) : Json();
  Json marketplaceOrderId;
  // The marketplace order id is sent only for delivery with a marketplace chosen, trimmed and cut
  // to 191 characters; blank text stays null.
  if (delivery && options.marketplaceId) {
    const QString text = cutText(options.marketplaceOrderId.trimmed(), 191);
    if (!text.isEmpty()) marketplaceOrderId = text.toStdString();
  }
  body["marketplaceOrderId"] = marketplaceOrderId;
  body["discountAmount"] = floorAtZero(options.discountAmount);
  body["discountType"] =
      options.discountType == QLatin1String("percentage") ? "percentage" : "fixed";
  if (options.serviceChargePercentage)
    body["serviceChargePercentage"] = floorAtZero(*options.serviceChargePercentage);
  body["paymentMethodId"] = options.paymentMethodId && *options.paymentMethodId >= 1
                                ? Json(*options.paymentMethodId)
                                : Json();
  // Sending to the kitchen creates a confirmed order; otherwise the order is created as already
  // completed.
  body["status"] = options.sendToKitchen ? "confirmed" : "completed";
  body["paymentStatus"] = paid ? "paid" : "unpaid";
  if (const std::optional<QString> notes = paymentNotes(paid, options.provider, options.reference))
    body["notes"] = notes->toStdString();
  return body;
}

std::optional<QString> paymentNotes(bool paid, const QString &provider, const QString &reference) {
  const QString kind = provider.trimmed();
  // Unpaid orders and blank or cash providers get no note, with cash compared case-insensitively,
  // so "Cash" also gives none.
  if (!paid || kind.isEmpty() || kind.toLower() == QLatin1String("cash")) return std::nullopt;
  QString note = kind.toUpper();
  const QString ref = reference.trimmed();
  // Provider " card " with reference "A12" gives "CARD · Ref A12"; the whole note is then cut to
  // 255 characters.
  if (!ref.isEmpty()) note += QStringLiteral(" · Ref ") + ref;
  return cutText(note, 255);
}

std::optional<int> parseGuestCount(const QString &text) {
  bool ok = false;
  const qint64 value = text.trimmed().toLongLong(&ok);
  if (!ok || value < 1) return std::nullopt;
  // Values above 500 are clamped, so "900" gives 500, while "0", "-2" and "abc" give none.
  return int(std::min<qint64>(value, 500));
}

bool requiresGuestCount(const Json &posMenu) {
  return jsonBool(jsonAt(posMenu, "requireGuestCount"));
}

bool guestCountMissing(const Json &posMenu, std::optional<int> guestCount,
                       const QString &orderType) {
  // All three conditions must hold; takeaway or delivery orders never need a guest count.
  return orderType == QLatin1String("dine-in") && !guestCount && requiresGuestCount(posMenu);
}

QString guestCountRequiredText(const AppState &appState) {
  return appState.bilingual(PosText::enterHowManyGuests);
}

} // namespace kordal
