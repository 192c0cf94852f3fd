#pragma once
// The money figures of a sale: every step rounded to cents in a fixed order, so the till, the
// waiter screen and queued-order rows agree to the paisa. Pure functions, no state.

#include "core/json.h"

#include <QString>

#include <optional>
#include <vector>

namespace kordal {

struct PosCartLine {
  double unitPrice = 0; // one unit with its variation and add-ons, already in cents
  int quantity = 0;
  double scheduledDiscountPercentage = 0;
};

struct PosTotals {
  int itemCount = 0;
  double subtotal = 0;
  double discount = 0;
  double scheduledDiscount = 0;
  double marketplacePercentage = 0;
  double marketplaceDiscount = 0;
  double couponDiscount = 0;
  double loyaltyDiscount = 0;
  double serviceCharge = 0;
  double vat = 0;
  double deliveryFee = 0;
  double total = 0;
};

// The order-level inputs of computePosTotals, with their defaults. Non-finite numbers count as 0.
struct PosPricingInputs {
  std::optional<double> carriedLoyalty{}; // none: no loyalty discount
  double coupon = 0;
  Json deliveryFee{}; // the delivery-fee settings ("enabled", "amount", "freeAbove"); null: none
  double discountAmount = 0;
  QString discountType = QStringLiteral("fixed");
  double marketplaceDiscountPercentage = 0;
  QString orderType{};
  double serviceChargePercentage = 0;
  double vatPercentage = 0;
};

// To cents: (x + 2^-52) × 100 to the nearest integer, halves away from zero, over 100.
double roundMoney(double x);

// A percentage read leniently (non-finite gives 0), limited to 0..100.
double clampPercent(const Json &value);
double clampPercent(double value);

// The manual discount on base: a "percentage" (capped at 100 %) or a fixed amount (capped at
// the base); amount and base are floored at 0.
double manualDiscountAmount(const QString &discountType, double base, double amount);

// The delivery fee of an order: only for a "delivery" order with the fee enabled, and 0 once
// base reaches a positive "freeAbove".
double posDeliveryFee(const Json &settings, const QString &orderType, double base);

PosTotals computePosTotals(const std::vector<PosCartLine> &lines,
                           const PosPricingInputs &inputs = {});

} // namespace kordal
