// Lenient reading of a large orders answer: decode, take the rows, read every field the way
// the order readers do (numbers sometimes sent as texts, camelCase or snake_case keys).
#include "core/json.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

using namespace kordal;

namespace {

constexpr size_t kTargetBytes = 5 * 1024 * 1024;

Json makeItem(std::mt19937 &rng, int id) {
  std::uniform_int_distribution<int> coin(0, 1), qty(1, 6), cents(100, 250000);
  const bool camel = coin(rng);
  const double price = cents(rng) / 100.0;
  Json item = Json::object();
  item["id"] = id;
  item[camel ? "productId" : "product_id"] = coin(rng) ? Json(id % 500) : Json(std::to_string(id % 500));
  item["name"] = "Chicken biryani (full) " + std::to_string(id % 97);
  item["quantity"] = coin(rng) ? Json(qty(rng)) : Json(std::to_string(qty(rng)));
  item[camel ? "unitPrice" : "unit_price"] = coin(rng) ? Json(price) : Json(QString::number(price, 'f', 2).toStdString());
  item["note"] = coin(rng) ? Json(nullptr) : Json("less spicy");
  item["addons"] = Json::array({Json{{"name", "Extra raita"}, {"price", "30.00"}}});
  return item;
}

Json makeOrder(std::mt19937 &rng, int id, int &itemId) {
  std::uniform_int_distribution<int> coin(0, 1), count(1, 8), cents(1000, 900000);
  const bool camel = coin(rng);
  Json order = Json::object();
  order["id"] = coin(rng) ? Json(id) : Json(std::to_string(id));
  order[camel ? "orderNumber" : "order_number"] = "ORD-" + std::to_string(100000 + id);
  order["status"] = coin(rng) ? "completed" : "pending";
  order[camel ? "orderType" : "order_type"] = coin(rng) ? "dine_in" : "takeaway";
  const double total = cents(rng) / 100.0;
  order[camel ? "totalAmount" : "total_amount"] = coin(rng) ? Json(total) : Json(QString::number(total, 'f', 2).toStdString());
  order[camel ? "paidAmount" : "paid_amount"] = coin(rng) ? Json(nullptr) : Json(total);
  order[camel ? "createdAt" : "created_at"] = "2025-03-04T09:15:02.123Z";
  order["customer"] = Json{{"id", id % 300}, {"name", "Rahim Uddin"}, {"phone", "+8801711000000"}};
  Json items = Json::array();
  for (int i = count(rng); i > 0; --i) items.push_back(makeItem(rng, ++itemId));
  order["items"] = std::move(items);
  return order;
}

const std::string &payload() {
  static const std::string text = [] {
    std::mt19937 rng(42);
    Json orders = Json::array();
    size_t bytes = 0;
    int itemId = 0;
    for (int id = 1; bytes < kTargetBytes; ++id) {
      Json order = makeOrder(rng, id, itemId);
      bytes += order.dump().size() + 1;
      orders.push_back(std::move(order));
    }
    Json answer = Json::object();
    answer["data"] = std::move(orders);
    answer["meta"] = Json{{"total", answer["data"].size()}, {"page", 1}};
    std::string out = answer.dump();
    std::fprintf(stderr, "payload: %zu bytes, %zu orders\n", out.size(), answer["data"].size());
    return out;
  }();
  return text;
}

struct Totals {
  qint64 ids = 0, quantity = 0, products = 0;
  double amount = 0, paid = 0, lines = 0;
  qsizetype numberChars = 0;
};

void readOrders(const Json &rows, Totals &t) {
  for (const Json &order : rows) {
    t.ids += displayId(order);
    t.amount += jsonDouble(jsonFirst(order, {"totalAmount", "total_amount"}));
    t.paid += jsonDouble(jsonFirst(order, {"paidAmount", "paid_amount"}));
    t.numberChars += jsonText(jsonFirst(order, {"orderNumber", "order_number"})).size();
    t.numberChars += jsonText(jsonAt(order, "status")).size();
    for (const Json &item : jsonRows(jsonAt(order, "items"))) {
      const qint64 qty = jsonInt(jsonAt(item, "quantity"));
      t.quantity += qty;
      t.products += jsonInt(jsonFirst(item, {"productId", "product_id"}));
      t.lines += qty * jsonDouble(jsonFirst(item, {"unitPrice", "unit_price"}));
      t.numberChars += rowName(item).size();
    }
  }
}

void BM_Parse(benchmark::State &state) {
  const std::string &text = payload();
  for (auto _ : state) benchmark::DoNotOptimize(parseJson(text));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_ParseRows(benchmark::State &state) {
  const std::string &text = payload();
  for (auto _ : state) benchmark::DoNotOptimize(jsonRows(parseJson(text)));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_ParseRowsRead(benchmark::State &state) {
  const std::string &text = payload();
  Totals t;
  for (auto _ : state) {
    const Json rows = jsonRows(parseJson(text));
    readOrders(rows, t);
    benchmark::DoNotOptimize(t);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_ReadFields(benchmark::State &state) {
  const Json rows = jsonRows(parseJson(payload()));
  Totals t;
  for (auto _ : state) {
    readOrders(rows, t);
    benchmark::DoNotOptimize(t);
  }
  state.counters["orders"] = double(rows.size());
}

} // namespace

BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseRowsRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFields)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
