// Lenient reading of a large orders answer: decode, take the rows, read every field the way
// the order readers do (numbers sometimes sent as texts, camelCase or snake_case keys); the same
// answer decoded on the worker thread (with what it costs the GUI thread); and, when simdjson is
// installed, the same value built from simdjson's DOM.
#include "core/decode_worker.h"
#include "core/json.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>

#ifdef KORDAL_HAVE_SIMDJSON
#include <simdjson.h>
#endif

using namespace kordal;

namespace {

// About 5 MiB of orders; generation stops after the order that reaches this size.
constexpr size_t kTargetBytes = 5 * 1024 * 1024;

// Coin flips choose camelCase or snake_case keys and number or text forms of productId, quantity
// and unitPrice. These are the shapes readOrders has to accept.
Json makeItem(std::mt19937 &rng, int id) {
  std::uniform_int_distribution<int> coin(0, 1), qty(1, 6), cents(100, 250000);
  const bool camel = coin(rng);
  const double price = cents(rng) / 100.0;
  Json item = Json::object();
  item["id"] = id;
  item[camel ? "productId" : "product_id"] =
      coin(rng) ? Json(id % 500) : Json(std::to_string(id % 500));
  item["name"] = "Chicken biryani (full) " + std::to_string(id % 97);
  // The coin is drawn before qty, so the draw order, and with it the whole payload, is fixed for
  // seed 42.
  item["quantity"] = coin(rng) ? Json(qty(rng)) : Json(std::to_string(qty(rng)));
  // A price is sent either as a double or as text with two decimals, for example 1234.5 as
  // "1234.50".
  item[camel ? "unitPrice" : "unit_price"] =
      coin(rng) ? Json(price) : Json(QString::number(price, 'f', 2).toStdString());
  item["note"] = coin(rng) ? Json(nullptr) : Json("less spicy");
  item["addons"] = Json::array({Json{{"name", "Extra raita"}, {"price", "30.00"}}});
  return item;
}

// itemId is passed by reference, so item ids keep rising across orders. Each order holds between 1
// and 8 items.
Json makeOrder(std::mt19937 &rng, int id, int &itemId) {
  std::uniform_int_distribution<int> coin(0, 1), count(1, 8), cents(1000, 900000);
  const bool camel = coin(rng);
  Json order = Json::object();
  order["id"] = coin(rng) ? Json(id) : Json(std::to_string(id));
  order[camel ? "orderNumber" : "order_number"] = "ORD-" + std::to_string(100000 + id);
  order["status"] = coin(rng) ? "completed" : "pending";
  order[camel ? "orderType" : "order_type"] = coin(rng) ? "dine_in" : "takeaway";
  const double total = cents(rng) / 100.0;
  order[camel ? "totalAmount" : "total_amount"] =
      coin(rng) ? Json(total) : Json(QString::number(total, 'f', 2).toStdString());
  order[camel ? "paidAmount" : "paid_amount"] = coin(rng) ? Json(nullptr) : Json(total);
  order[camel ? "createdAt" : "created_at"] = "2025-03-04T09:15:02.123Z";
  order["customer"] = Json{{"id", id % 300}, {"name", "Rahim Uddin"}, {"phone", "+8801711000000"}};
  Json items = Json::array();
  // count(rng) is drawn once, as the loop's starting value.
  for (int i = count(rng); i > 0; --i) items.push_back(makeItem(rng, ++itemId));
  order["items"] = std::move(items);
  return order;
}

// Built once on first use as a function-local static. With seed 42, every benchmark and every run
// sees the same bytes.
const std::string &payload() {
  static const std::string text = [] {
    std::mt19937 rng(42);
    Json orders = Json::array();
    size_t bytes = 0;
    int itemId = 0;
    for (int id = 1; bytes < kTargetBytes; ++id) {
      Json order = makeOrder(rng, id, itemId);
      // The +1 counts the comma between array elements, so bytes tracks the growing array's
      // length.
      bytes += order.dump().size() + 1;
      orders.push_back(std::move(order));
    }
    Json answer = Json::object();
    answer["data"] = std::move(orders);
    // Reads the size after the move into "data", so total equals the order count.
    answer["meta"] = Json{{"total", answer["data"].size()}, {"page", 1}};
    std::string out = answer.dump();
    std::fprintf(stderr, "payload: %zu bytes, %zu orders\n", out.size(), answer["data"].size());
    return out;
  }();
  return text;
}

// Accumulates across every iteration, so the reads feed a live result and cannot be dropped as
// dead code.
struct Totals {
  qint64 ids = 0, quantity = 0, products = 0;
  double amount = 0, paid = 0, lines = 0;
  qsizetype numberChars = 0;
};

// Sums ids, amounts, the text lengths of number, status and item names, quantities, product ids
// and line totals. Both key spellings are passed because the payload uses either one.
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
      // The line total is quantity times unit price, accumulated as a double.
      t.lines += qty * jsonDouble(jsonFirst(item, {"unitPrice", "unit_price"}));
      t.numberChars += rowName(item).size();
    }
  }
}

// Decoding only; the bytes processed turn the time into throughput.
void BM_Parse(benchmark::State &state) {
  const std::string &text = payload();
  for (auto _ : state) benchmark::DoNotOptimize(parseJson(text));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// Decoding plus taking the rows, which isolates what jsonRows adds over BM_Parse.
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

// The rows are decoded once outside the loop, so only the field reads are timed.
void BM_ReadFields(benchmark::State &state) {
  const Json rows = jsonRows(parseJson(payload()));
  Totals t;
  for (auto _ : state) {
    readOrders(rows, t);
    benchmark::DoNotOptimize(t);
  }
  state.counters["orders"] = double(rows.size());
}

// CPU time used by the calling thread alone, in milliseconds. Work done on the worker thread is
// not counted here.
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Quits the loop once the decoded value is stored, which is what lets loop.exec return.
QCoro::Task<> decodeOnWorker(QByteArray text, Json *out, QEventLoop *loop) {
  *out = co_await decodeAnswerBodyAsync(true, std::move(text));
  loop->quit();
}

// The answer decoded on the worker while this (GUI) thread runs its event loop. /0: gui_cpu_ms
// is this thread's CPU time per answer. /1: with a 1 ms timer on this thread, longest_gap_ms is
// the longest it waited (the time the GUI thread could not react; a loaded machine adds to it).
void BM_ParseOffThread(benchmark::State &state) {
  const QByteArray text = QByteArray::fromStdString(payload());
  double guiMs = 0, longestGap = 0;
  for (auto _ : state) {
    Json out;
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 last = 0, gap = 0;
    QTimer ticker;
    ticker.setInterval(1);
    // Each tick records the longest interval since the previous tick. With a 1 ms interval, a 15
    // ms gap means this thread could not run the timer for about that long.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      gap = std::max(gap, clock.elapsed() - last);
      last = clock.elapsed();
    });
    // The ticker runs only for /1, so the /0 CPU figure does not include tick handling.
    if (state.range(0)) ticker.start();
    clock.start();
    const double cpu = threadCpuMs();
    // The task stays alive until loop.exec returns, because the coroutine writes out and quits the
    // loop from it.
    QCoro::Task<> task = decodeOnWorker(text, &out, &loop);
    loop.exec();
    guiMs += threadCpuMs() - cpu;
    // Also counts the tail from the last tick to the end of the decode.
    longestGap = std::max(longestGap, double(std::max(gap, clock.elapsed() - last)));
    benchmark::DoNotOptimize(out);
  }
  if (state.range(0))
    state.counters["longest_gap_ms"] = longestGap;
  else
    state.counters["gui_cpu_ms"] = guiMs / double(state.iterations());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

#ifdef KORDAL_HAVE_SIMDJSON
// The same value as parseJson gives, built from simdjson's DOM: member order, first position
// and last value of a repeated key, non-negative integers unsigned. false for what this builder
// does not reproduce (-0 is read as a double by simdjson, an integer by nlohmann).
bool buildJson(simdjson::dom::element element, Json &out) {
  using Type = simdjson::dom::element_type;
  // Recurses over the DOM. Any nested value it cannot reproduce makes the whole build return
  // false.
  switch (element.type()) {
  case Type::OBJECT: {
    out = Json::object();
    auto &map = out.get_ref<Json::object_t &>();
    const simdjson::dom::object object = element.get_object().value_unsafe();
    map.reserve(object.size());
    for (const simdjson::dom::key_value_pair field : object)
      if (!buildJson(field.value, map[std::string(field.key)])) return false;
    return true;
  }
  case Type::ARRAY: {
    out = Json::array();
    auto &list = out.get_ref<Json::array_t &>();
    const simdjson::dom::array array = element.get_array().value_unsafe();
    list.reserve(array.size());
    for (const simdjson::dom::element item : array) {
      // The element is appended first and then filled in place, so the array order follows the
      // source.
      list.emplace_back();
      if (!buildJson(item, list.back())) return false;
    }
    return true;
  }
  case Type::STRING: out = std::string(element.get_string().value_unsafe()); return true;
  case Type::INT64: {
    const int64_t v = element.get_int64().value_unsafe();
    if (v >= 0)
      out = uint64_t(v);
    else
      out = v;
    return true;
  }
  case Type::UINT64: out = element.get_uint64().value_unsafe(); return true;
  case Type::DOUBLE: {
    const double v = element.get_double().value_unsafe();
    // Negative zero is rejected so the caller falls back to parseJson; positive zero is kept as a
    // double.
    if (v == 0 && std::signbit(v)) return false;
    out = v;
    return true;
  }
  case Type::BOOL: out = element.get_bool().value_unsafe(); return true;
  case Type::NULL_VALUE: out = nullptr; return true;
  }
  // Reached only for an element type not handled above.
  return false;
}

// On a simdjson error or an unreproduced value it returns parseJson's result instead, so the
// output matches parseJson either way.
Json parseWithSimdjson(simdjson::dom::parser &parser, const std::string &text) {
  simdjson::dom::element root;
  Json out;
  if (parser.parse(text).get(root) != simdjson::SUCCESS || !buildJson(root, out))
    return parseJson(text);
  return out;
}

void BM_BuildFromSimdjson(benchmark::State &state) {
  const std::string &text = payload();
  simdjson::dom::parser parser;
  // Checks once, untimed, that both builds dump identically, and skips the benchmark if they
  // differ.
  if (dumpJson(parseWithSimdjson(parser, text)) != dumpJson(parseJson(text))) {
    state.SkipWithError("simdjson build differs from parseJson");
    return;
  }
  // The parser is reused across iterations, so its buffers are allocated only once.
  for (auto _ : state) benchmark::DoNotOptimize(parseWithSimdjson(parser, text));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// simdjson's own DOM, without building Json: the floor of any build from it.
void BM_SimdjsonDomOnly(benchmark::State &state) {
  const std::string &text = payload();
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element root;
    benchmark::DoNotOptimize(parser.parse(text).get(root));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
#endif

} // namespace

BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);
// Arg 0 reports GUI-thread CPU and Arg 1 the longest gap. Real time is used because the decode
// runs on another thread.
BENCHMARK(BM_ParseOffThread)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
#ifdef KORDAL_HAVE_SIMDJSON
BENCHMARK(BM_BuildFromSimdjson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimdjsonDomOnly)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(BM_ParseRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseRowsRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFields)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv); // the worker hands its results back through the event loop
  benchmark::Initialize(&argc, argv);
  // Returns 1 when an argument is not a benchmark option.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
