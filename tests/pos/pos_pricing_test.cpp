/*
 * Pins the till's price arithmetic with worked numbers. computePosTotals turns cart lines (price,
 * quantity, scheduled discount percent) and pricing inputs into a PosTotals breakdown, checked
 * here along with its helpers for rounding, percent reading, the manual discount and the delivery
 * fee. The cases trace the order of steps: the scheduled discount comes off the subtotal, then the
 * manual discount. The marketplace, coupon and loyalty discounts come off what is left. Then come
 * the service charge, then VAT on the discounted base plus service, and the delivery fee last.
 * Each step is rounded to cents before the next, and non-finite or negative inputs mostly count as
 * zero.
 */
#include "features/pos/model/pos_pricing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kordal {
namespace {

// Parses literal JSON text into the Json values the helpers read.
Json j(std::string_view text) { return Json::parse(text); }

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Compares every field, so a case that sets only some expected fields still checks that the rest
// keep their defaults, which the all-zero case shows are zero.
void expectTotals(const PosTotals &got, const PosTotals &want) {
  EXPECT_EQ(got.itemCount, want.itemCount);
  EXPECT_DOUBLE_EQ(got.subtotal, want.subtotal);
  EXPECT_DOUBLE_EQ(got.discount, want.discount);
  EXPECT_DOUBLE_EQ(got.scheduledDiscount, want.scheduledDiscount);
  EXPECT_DOUBLE_EQ(got.marketplacePercentage, want.marketplacePercentage);
  EXPECT_DOUBLE_EQ(got.marketplaceDiscount, want.marketplaceDiscount);
  EXPECT_DOUBLE_EQ(got.couponDiscount, want.couponDiscount);
  EXPECT_DOUBLE_EQ(got.loyaltyDiscount, want.loyaltyDiscount);
  EXPECT_DOUBLE_EQ(got.serviceCharge, want.serviceCharge);
  EXPECT_DOUBLE_EQ(got.vat, want.vat);
  EXPECT_DOUBLE_EQ(got.deliveryFee, want.deliveryFee);
  EXPECT_DOUBLE_EQ(got.total, want.total);
}

struct TotalsCase {
  const char *name;
  std::vector<PosCartLine> lines;
  PosPricingInputs inputs;
  PosTotals expected;
};

// Shared delivery settings: a fee of 60, waived once the base reaches 500.
const Json kDelivery = j(R"({"enabled": true, "amount": 60, "freeAbove": 500})");

std::vector<TotalsCase> totalsCases() {
  // In the delivery case a fixed 50 off 500 leaves 450, and the 15 % marketplace share of that is
  // 67.50. VAT is 7.5 % of 382.50 = 28.6875, which rounds to 28.69. The fee of 60 applies because
  // 382.50 is under 500, giving 471.19. In the non-finite case the NaN and infinite prices count
  // as 0, yet their quantities still add up to itemCount 4.
  return {
      {"scheduled, percent manual, coupon, service and VAT",
       {{125.50, 2, 10}, {99.99, 1, 0}},
       {.coupon = 20,
        .discountAmount = 5,
        .discountType = QStringLiteral("percentage"),
        .serviceChargePercentage = 10,
        .vatPercentage = 5},
       {.itemCount = 3,
        .subtotal = 350.99,
        .discount = 16.29,
        .scheduledDiscount = 25.10,
        .couponDiscount = 20,
        .serviceCharge = 28.96,
        .vat = 15.93,
        .total = 334.49}},
      {"delivery with marketplace and fee",
       {{250, 2, 0}},
       {.deliveryFee = kDelivery,
        .discountAmount = 50,
        .marketplaceDiscountPercentage = 15,
        .orderType = QStringLiteral("delivery"),
        .vatPercentage = 7.5},
       {.itemCount = 2,
        .subtotal = 500,
        .discount = 50,
        .marketplacePercentage = 15,
        .marketplaceDiscount = 67.50,
        .vat = 28.69,
        .deliveryFee = 60,
        .total = 471.19}},
      {"fixed discount above the subtotal",
       {{100, 1, 0}},
       {.discountAmount = 150},
       {.itemCount = 1, .subtotal = 100, .discount = 100, .total = 0}},
      {"percentage discount above 100 counts as 100",
       {{80, 1, 0}},
       {.discountAmount = 150, .discountType = QStringLiteral("percentage")},
       {.itemCount = 1, .subtotal = 80, .discount = 80, .total = 0}},
      {"unknown discount type is fixed",
       {{80, 1, 0}},
       {.discountAmount = 30, .discountType = QStringLiteral("Percentage")},
       {.itemCount = 1, .subtotal = 80, .discount = 30, .total = 50}},
      {"scheduled discounts cut to the subtotal",
       {{10, 1, 100}, {20, 1, 250}},
       {},
       {.itemCount = 2, .subtotal = 30, .scheduledDiscount = 30, .total = 0}},
      {"negative scheduled percentage counts as 0",
       {{10, 1, -20}},
       {},
       {.itemCount = 1, .subtotal = 10, .total = 10}},
      {"coupon and loyalty cut to what is left",
       {{50, 1, 0}},
       {.carriedLoyalty = 40, .coupon = 30},
       {.itemCount = 1, .subtotal = 50, .couponDiscount = 30, .loyaltyDiscount = 20, .total = 0}},
      {"negative coupon and loyalty count as 0",
       {{50, 1, 0}},
       {.carriedLoyalty = -5, .coupon = -10},
       {.itemCount = 1, .subtotal = 50, .total = 50}},
      {"service and VAT above 100 applied unchanged",
       {{100, 1, 0}},
       {.serviceChargePercentage = 150, .vatPercentage = 200},
       {.itemCount = 1, .subtotal = 100, .serviceCharge = 150, .vat = 500, .total = 750}},
      {"negative service and VAT count as 0",
       {{100, 1, 0}},
       {.serviceChargePercentage = -10, .vatPercentage = -5},
       {.itemCount = 1, .subtotal = 100, .total = 100}},
      {"marketplace percentage clamped to 100",
       {{100, 1, 0}},
       {.marketplaceDiscountPercentage = 120},
       {.itemCount = 1,
        .subtotal = 100,
        .marketplacePercentage = 100,
        .marketplaceDiscount = 100,
        .total = 0}},
      {"empty cart of a delivery order still pays the fee",
       {},
       {.deliveryFee = kDelivery, .orderType = QStringLiteral("delivery"), .vatPercentage = 5},
       {.deliveryFee = 60, .total = 60}},
      {"empty cart without delivery is all zero", {}, {.vatPercentage = 5}, {}},
      {"negative prices are not clamped in lines and subtotal",
       {{-20, 1, 0}, {5, 1, 0}},
       {},
       // the scheduled cap follows the subtotal down; everything after it is floored
       {.itemCount = 2, .subtotal = -15, .scheduledDiscount = -15, .total = 0}},
      {"non-finite inputs count as 0",
       {{kNaN, 2, kNaN}, {kInf, 1, 0}, {10, 1, kInf}},
       {.carriedLoyalty = kNaN,
        .coupon = kInf,
        .discountAmount = kNaN,
        .marketplaceDiscountPercentage = kNaN,
        .serviceChargePercentage = kInf,
        .vatPercentage = kNaN},
       {.itemCount = 4, .subtotal = 10, .total = 10}},
  };
}

TEST(PosTotals, WorkedExamples) {
  for (const TotalsCase &c : totalsCases()) {
    SCOPED_TRACE(c.name);
    expectTotals(computePosTotals(c.lines, c.inputs), c.expected);
  }
}

TEST(PosTotals, EachStepIsRoundedBeforeTheNext) {
  // Three lines of 0.335: each line total rounds up to 0.34 before they are summed (1.02,
  // not roundMoney(1.005) = 1.01), and each 50 % scheduled discount rounds to 0.17.
  const PosTotals t = computePosTotals({{0.335, 1, 50}, {0.335, 1, 50}, {0.335, 1, 50}});
  EXPECT_DOUBLE_EQ(t.subtotal, 1.02);
  EXPECT_DOUBLE_EQ(t.scheduledDiscount, 0.51);
  // With no charges the total is 1.02 - 0.51, so a change to per-line rounding would move all
  // three values.
  EXPECT_DOUBLE_EQ(t.total, 0.51);
}

struct RoundCase {
  double in;
  double out;
};

TEST(RoundMoney, HalvesGoAwayFromZeroAndStoredHalvesGoUp) {
  // Halves such as 1.005 and 2.675, which a double holds slightly below the half, must still round
  // up. 10.0049999 shows that values genuinely below a half stay down. Negatives move away from
  // zero, and a value near 1e12 keeps its cents.
  const RoundCase cases[] = {
      {1.005, 1.01},
      {2.675, 2.68},
      {0.125, 0.13},
      {0.375, 0.38},
      {10.0049999, 10.00},
      {0.5, 0.5},
      {2.5, 2.5},
      {12.344, 12.34},
      {12.345, 12.35},
      {16.2945, 16.29},
      {28.6875, 28.69},
      {-1.236, -1.24},
      {-1.234, -1.23},
      {0, 0},
      {1e12 + 0.125, 1e12 + 0.13},
  };
  for (const RoundCase &c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_DOUBLE_EQ(roundMoney(c.in), c.out);
  }
}

TEST(PosPricingHelpers, ClampPercentReadsLeniently) {
  // Text with a trailing percent sign is read as its number. Non-numeric text, or text that parses
  // to infinity, gives 0, and the result is clamped to 0–100.
  EXPECT_DOUBLE_EQ(clampPercent(j("\"12.5%\"")), 12.5);
  EXPECT_DOUBLE_EQ(clampPercent(j("\"abc\"")), 0);
  EXPECT_DOUBLE_EQ(clampPercent(j("\"1e999\"")), 0); // infinite text
  EXPECT_DOUBLE_EQ(clampPercent(j("150")), 100);
  EXPECT_DOUBLE_EQ(clampPercent(j("-3")), 0);
  EXPECT_DOUBLE_EQ(clampPercent(j("null")), 0);
}

TEST(PosPricingHelpers, ManualDiscountCaps) {
  const QString pct = QStringLiteral("percentage");
  const QString fixed = QStringLiteral("fixed");
  // A percentage is capped at the whole base, so 150 % of 200 gives 200, and the result is
  // rounded: 12.5 % of 99.99 is 12.49875, which becomes 12.5. A fixed amount is capped at the
  // base, and a negative base allows no discount.
  EXPECT_DOUBLE_EQ(manualDiscountAmount(pct, 200, 150), 200);
  EXPECT_DOUBLE_EQ(manualDiscountAmount(pct, 99.99, 12.5), 12.5); // 12.49875
  EXPECT_DOUBLE_EQ(manualDiscountAmount(pct, 100, -5), 0);
  EXPECT_DOUBLE_EQ(manualDiscountAmount(fixed, 100, 150), 100);
  EXPECT_DOUBLE_EQ(manualDiscountAmount(fixed, 100, 40.005), 40.01);
  EXPECT_DOUBLE_EQ(manualDiscountAmount(fixed, -10, 40), 0);
}

struct FeeCase {
  const char *settings;
  const char *orderType;
  double base;
  double fee;
};

TEST(PosPricingHelpers, DeliveryFeeOnlyForDeliveryAndFreeAboveTheThreshold) {
  // The fee applies only to the exact lowercase order type delivery, and is waived when the base
  // is at or above freeAbove; a freeAbove of zero or less never waives it. enabled accepts true,
  // "true", "1" and 1, but not "TRUE" or 2. A text amount is read and rounded, so 60.005 becomes
  // 60.01. A negative, infinite or non-numeric amount, a missing enabled key, or settings that are
  // not an object give no fee.
  const FeeCase cases[] = {
      {R"({"enabled": true, "amount": 60, "freeAbove": 500})", "delivery", 499.99, 60},
      {R"({"enabled": true, "amount": 60, "freeAbove": 500})", "delivery", 500, 0},
      {R"({"enabled": true, "amount": 60, "freeAbove": 500})", "delivery", 800, 0},
      {R"({"enabled": true, "amount": 60, "freeAbove": 500})", "dine_in", 100, 0},
      {R"({"enabled": true, "amount": 60, "freeAbove": 500})", "takeaway", 100, 0},
      {R"({"enabled": true, "amount": 60, "freeAbove": 500})", "Delivery", 100, 0},
      {R"({"enabled": true, "amount": 60, "freeAbove": 0})", "delivery", 100000, 60},
      {R"({"enabled": true, "amount": 60, "freeAbove": -5})", "delivery", 100000, 60},
      {R"({"enabled": "TRUE", "amount": 60})", "delivery", 100, 0},
      {R"({"enabled": "true", "amount": "60.005"})", "delivery", 100, 60.01},
      {R"({"enabled": "1", "amount": 60})", "delivery", 100, 60},
      {R"({"enabled": 1, "amount": 60})", "delivery", 100, 60},
      {R"({"enabled": 2, "amount": 60})", "delivery", 100, 0},
      {R"({"enabled": false, "amount": 60})", "delivery", 100, 0},
      {R"({"amount": 60})", "delivery", 100, 0},
      {R"({"enabled": true, "amount": -60})", "delivery", 100, 0},
      {R"({"enabled": true, "amount": "1e999"})", "delivery", 100, 0},
      {R"({"enabled": true, "amount": "abc"})", "delivery", 100, 0},
      {R"(null)", "delivery", 100, 0},
      {R"([1, 2])", "delivery", 100, 0},
  };
  for (const FeeCase &c : cases) {
    SCOPED_TRACE(std::string(c.settings) + " " + c.orderType);
    EXPECT_DOUBLE_EQ(posDeliveryFee(j(c.settings), QString::fromLatin1(c.orderType), c.base),
                     c.fee);
  }
}

TEST(PosTotals, DeliveryFeeIsComparedWithTheBaseBeforeServiceAndVat) {
  // Base 480 stays under 500 even though service and VAT take the total above it.
  const PosTotals t = computePosTotals({{480, 1, 0}}, {.deliveryFee = kDelivery,
                                                       .orderType = QStringLiteral("delivery"),
                                                       .serviceChargePercentage = 10,
                                                       .vatPercentage = 10});
  // Service is 10 % of 480 = 48, and VAT is 10 % of 528 = 52.8. The total is 480 + 48 + 52.8 + 60
  // = 640.8, so VAT is not charged on the fee.
  EXPECT_DOUBLE_EQ(t.serviceCharge, 48);
  EXPECT_DOUBLE_EQ(t.vat, 52.8);
  EXPECT_DOUBLE_EQ(t.deliveryFee, 60);
  EXPECT_DOUBLE_EQ(t.total, 640.8);
}

} // namespace
} // namespace kordal
