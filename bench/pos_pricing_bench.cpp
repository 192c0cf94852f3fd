// Prices a 200-line cart with add-on prices, scheduled discounts, a coupon and loyalty.
#include "features/pos/model/pos_cart_model.h"
#include "features/pos/model/pos_pricing.h"

#include <benchmark/benchmark.h>

namespace {

// 200 dishes, each with two sizes and three add-ons, one cart line per dish with two add-ons.
std::vector<kordal::PosCartLine> bigCart() {
  // Collects every dish so `posCartLines` can resolve each cart line against the menu.
  kordal::Json menu = kordal::Json::array();
  kordal::PosCart cart;
  for (int i = 1; i <= 200; ++i) {
    // Every fifth dish carries a 10% scheduled discount. Variation 1 has a `finalPrice` while
    // variation 2 has only a `price` and is the default. The add-on prices mix fractional numbers
    // and a string.
    kordal::Json item = {{"id", i},
                         {"scheduledDiscountPercentage", i % 5 == 0 ? 10 : 0},
                         {"variations",
                          {{{"id", 1}, {"finalPrice", 120.0 + i * 1.37}},
                           {{"id", 2}, {"price", 180.0 + i}, {"isDefault", true}}}},
                         {"addons",
                          {{{"id", 1}, {"price", 15.005}},
                           {{"id", 2}, {"price", "20.5"}},
                           {{"id", 3}, {"price", 33.333}}}}};
    // The variation is picked by `i % 2` and the quantity is `1 + i % 4`. For example, i = 6 takes
    // the first variation with quantity 3, and i = 7 takes the second with quantity 4.
    cart.addItem(item, item["variations"][i % 2], {3, 1}, 1 + i % 4);
    menu.push_back(std::move(item));
  }
  return kordal::posCartLines(cart, menu);
}

void BM_ComputePosTotals(benchmark::State &state) {
  // The cart is built once, outside the loop, so only `computePosTotals` is timed.
  const auto lines = bigCart();
  const kordal::PosPricingInputs inputs{
      .carriedLoyalty = 75,
      .coupon = 120,
      .deliveryFee = kordal::Json::parse(R"({"enabled": true, "amount": 60, "freeAbove": 50000})"),
      .discountAmount = 5,
      .discountType = QStringLiteral("percentage"),
      .marketplaceDiscountPercentage = 12.5,
      .orderType = QStringLiteral("delivery"),
      .serviceChargePercentage = 10,
      .vatPercentage = 7.5};
  for (auto _ : state) {
    kordal::PosTotals t = kordal::computePosTotals(lines, inputs);
    // Keeps the totals alive so the call is not optimised away.
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_ComputePosTotals)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
