/*
 * Turns priced cart lines and the order's inputs into the till's totals. Each step rounds to
 * hundredths and is floored at zero. The subtotal and the per-line scheduled discounts come first,
 * then the manual discount, the marketplace percentage, the coupon and any carried loyalty are
 * taken off in that order, each capped by what remains. Service charge and VAT are then added on
 * that remainder, and the delivery fee is decided on that same remainder.
 */
#include "features/pos/model/pos_pricing.h"

#include <algorithm>
#include <cmath>

namespace kordal {

namespace {

// 2^-52, added before scaling so values stored just below a half cent go up.
constexpr double kRoundingNudge = 2.220446049250313e-16;

double finite(double x) { return std::isfinite(x) ? x : 0.0; }

// looseDouble reads "1e999" as infinity; money cannot be taken to cents from it.
double looseFinite(const Json &value) { return finite(looseDouble(value)); }

double floorZero(double x) { return x < 0 ? 0.0 : x; }

// The settings' "enabled": only true, 1, "1" and "true" (exactly) switch the fee on.
bool deliveryEnabled(const Json &value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) return value.get<double>() == 1.0;
  if (value.is_string()) {
    const auto &s = value.get_ref<const std::string &>();
    return s == "1" || s == "true";
  }
  return false;
}

} // namespace

// Rounds to hundredths, with halves going away from zero: 12.344 scales to 1234.4 and gives 12.34.
double roundMoney(double x) {
  const double scaled = (x + kRoundingNudge) * 100.0;
  return std::round(scaled) / 100.0;
}

// NaN and infinity become 0 before the clamp, so 150 gives 100 and -5 gives 0.
double clampPercent(double value) { return std::clamp(finite(value), 0.0, 100.0); }

double clampPercent(const Json &value) { return clampPercent(looseDouble(value)); }

// Any type other than "percentage" is a fixed amount. On a base of 500, a percentage of 10 takes
// 50, while a fixed 700 is capped at 500.
double manualDiscountAmount(const QString &discountType, double base, double amount) {
  const double a = floorZero(finite(amount));
  const double b = floorZero(finite(base));
  double discount;
  if (discountType == QLatin1String("percentage"))
    discount = b * std::min(a, 100.0) / 100.0;
  else
    discount = std::min(a, b);
  return roundMoney(discount);
}

// With an amount of 60 and freeAbove of 1000, a base of 1200 pays nothing and a base of 800 pays
// 60; a freeAbove of 0 never waives the fee.
double posDeliveryFee(const Json &settings, const QString &orderType, double base) {
  if (settings.is_null() || orderType != QLatin1String("delivery")) return 0;
  if (!deliveryEnabled(jsonAt(settings, "enabled"))) return 0;
  const double amount = floorZero(looseFinite(jsonAt(settings, "amount")));
  if (!(amount > 0)) return 0;
  const double freeAbove = floorZero(looseFinite(jsonAt(settings, "freeAbove")));
  if (freeAbove > 0 && finite(base) >= freeAbove) return 0;
  return roundMoney(amount);
}

PosTotals computePosTotals(const std::vector<PosCartLine> &lines, const PosPricingInputs &in) {
  PosTotals t;
  double sum = 0.0;
  double scheduledSum = 0.0;
  for (const PosCartLine &line : lines) {
    const double lineTotal = roundMoney(finite(line.unitPrice) * line.quantity);
    sum += lineTotal;
    t.itemCount += line.quantity;
    // Each line's scheduled discount is rounded before it is summed: a line of 3 at 120 with 10%
    // gives 36.
    scheduledSum += roundMoney(lineTotal * clampPercent(line.scheduledDiscountPercentage) / 100.0);
  }
  t.subtotal = roundMoney(sum);
  t.scheduledDiscount = roundMoney(std::min(scheduledSum, t.subtotal));

  const double afterScheduled = roundMoney(floorZero(t.subtotal - t.scheduledDiscount));
  t.discount = manualDiscountAmount(in.discountType, afterScheduled, in.discountAmount);
  const double afterManual = roundMoney(floorZero(afterScheduled - t.discount));

  t.marketplacePercentage = clampPercent(in.marketplaceDiscountPercentage);
  t.marketplaceDiscount = roundMoney(afterManual * t.marketplacePercentage / 100.0);
  const double afterMarketplace = roundMoney(floorZero(afterManual - t.marketplaceDiscount));

  // The coupon is an amount, not a percentage, and it is capped by what is left after the
  // marketplace discount.
  t.couponDiscount = roundMoney(floorZero(std::min(finite(in.coupon), afterMarketplace)));
  const double afterCoupon = roundMoney(floorZero(afterMarketplace - t.couponDiscount));

  if (in.carriedLoyalty)
    t.loyaltyDiscount = roundMoney(floorZero(std::min(finite(*in.carriedLoyalty), afterCoupon)));
  const double base = roundMoney(floorZero(afterCoupon - t.loyaltyDiscount));

  const double servicePercent = floorZero(finite(in.serviceChargePercentage));
  // Service charge is worked on the discounted base, and VAT on the base plus service: with a base
  // of 1000, 5% service gives 50 and 15% VAT gives 157.5.
  t.serviceCharge = roundMoney(servicePercent * base / 100.0);
  const double vatPercent = floorZero(finite(in.vatPercentage));
  t.vat = roundMoney(vatPercent * (base + t.serviceCharge) / 100.0);

  // The free-delivery threshold is checked against the discounted base, not the subtotal.
  t.deliveryFee = posDeliveryFee(in.deliveryFee, in.orderType, base);
  t.total = floorZero(roundMoney(base + t.serviceCharge + t.vat + t.deliveryFee));
  return t;
}

} // namespace kordal
