#pragma once
// The body that creates an order from a cart (POST "/api/tenant/orders"), its payment note,
// and the guest-count rule that can stop a dine-in order. Pure; the till, the finishing of an
// unpaid bill and the waiter screen share them.

#include "core/json.h"
#include "core/text_cut.h"
#include "features/pos/model/pos_cart_model.h"

#include <QString>

#include <optional>

namespace kordal {

class AppState;

// The named values of buildOrderPayload, with their defaults.
struct OrderPayloadOptions {
  std::optional<qint64> customerId{};
  Json customerName{};  // the customer row's "name" as stored; null for none
  Json customerPhone{}; // the customer row's "phoneNumber" as stored; null for none
  double discountAmount = 0;
  QString discountType = QStringLiteral("fixed");
  std::optional<int> guestCount{};
  std::optional<qint64> marketplaceId{};
  QString marketplaceOrderId{};
  std::optional<qint64> paymentMethodId{};
  QString provider{};
  QString reference{};
  bool sendToKitchen = true;
  std::optional<double> serviceChargePercentage{}; // none leaves the key out
};

// Keys in a fixed order; keys that are always sent are sent as null when they have no value.
Json buildOrderPayload(const PosCart &cart, bool paid, const QString &orderType,
                       std::optional<qint64> tableId, std::optional<qint64> waiterId,
                       const OrderPayloadOptions &options = {});

// For a paid order whose provider is neither empty nor cash: "BKASH", then " · Ref " and the
// reference when one was typed; cut to 255 characters. None otherwise.
std::optional<QString> paymentNotes(bool paid, const QString &provider, const QString &reference);

// The trimmed text as an integer; none when it is not one or below 1; at most 500.
std::optional<int> parseGuestCount(const QString &text);
// Whether the POS menu asks for a guest count ("requireGuestCount").
bool requiresGuestCount(const Json &posMenu);
// A dine-in order without a guest count where the POS menu asks for one.
bool guestCountMissing(const Json &posMenu, std::optional<int> guestCount,
                       const QString &orderType);
QString guestCountRequiredText(const AppState &appState);

} // namespace kordal
