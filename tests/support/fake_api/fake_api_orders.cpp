// Orders of the fake API: create with server-side pricing, list, details and payments.
#include "support/fake_api/fake_api_internal.h"

#include "core/clock.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace kordal::fake::detail {

namespace {

// Builds a 422 reply whose body has the message plus an errors object with one key. For example,
// invalid("items", "X") gives errors.items = ["X"].
Reply invalid(const std::string &field, const std::string &message) {
  return Reply::json(Json{{"message", message}, {"errors", {{field, Json::array({message})}}}},
                     422);
}

// A stored 150 counts as 100 and -5 counts as 0, so no percentage step can remove more than the
// whole amount.
double clampPercent(double value) { return std::clamp(value, 0.0, 100.0); }

// Only negatives are changed, to 0, so a discount larger than what it applies to leaves 0 rather
// than a negative amount.
double floorZero(double value) { return value < 0 ? 0.0 : value; }

// Counts as on only for true, the number 1 (1 or 1.0), or the strings "1" and "true". Everything
// else, including null, 0, "yes" and "TRUE", is off.
bool enabledFlag(const Json &value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) return value.get<double>() == 1.0;
  if (value.is_string()) return value == "1" || value == "true";
  return false;
}

// A missing row gives JSON null rather than an object with null members, so order fields such as
// "waiter" read null when nothing was chosen.
Json nameRef(const Json *row) {
  if (!row) return nullptr;
  return Json{{"id", row->value("id", Json())}, {"name", row->value("name", "")}};
}

// Top-level members are created up front: adding one later moves the others, and the
// pointers into them taken while pricing would dangle.
bool prepareStore(Json &store) {
  // A non-object store cannot be indexed by key; both callers turn false into a 500 reply.
  if (!store.is_object()) return false;
  for (const char *key : {"orders", "branches", "menuItems", "customers", "tables", "waiters",
                          "paymentMethods", "marketplaces"}) {
    // A key of the wrong type is replaced, not merged. For example, "orders": null becomes an
    // empty list.
    if (!store[key].is_array()) store[key] = Json::array();
  }
  for (const char *key : {"counters", "vat", "deliveryFee"}) {
    if (!store[key].is_object()) store[key] = Json::object();
  }
  return true;
}

// Order times as the tenant API writes them: the restaurant's wall clock labelled UTC (the
// apps show an order's UTC fields). The fake's restaurant is in this PC's zone.
std::string orderTimestamp() {
  // For example, 14:30:05 local time is written as "…T14:30:05.000000Z". The sub-second part is
  // always six zeros.
  return Clock::now()
             .toLocalTime()
             .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.000000"))
             .toStdString() +
         "Z";
}

// Gives the text the list filters compare. Strings are returned as they are and integers in
// decimal. Floats, booleans and null give "", so a branch_id stored as 3.0 does not equal the
// header "3".
std::string text(const Json &value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return std::to_string(value.get<long long>());
  return {};
}

} // namespace

// Reads amounts leniently. JSON numbers pass through. Strings are parsed by std::stod from their
// leading numeric part, so "12.5abc" gives 12.5. Unparseable, out-of-range, infinite or NaN input
// gives 0, as do null, booleans and containers.
double number(const Json &value) {
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) {
    try {
      std::size_t used = 0;
      const std::string s = value.get<std::string>();
      const double d = std::stod(s, &used);
      return std::isfinite(d) ? d : 0.0;
    } catch (const std::exception &) {
      return 0.0;
    }
  }
  return 0.0;
}

// Reads ids and quantities leniently. Floats are cut toward zero (2.9 → 2). Strings are parsed
// from their leading digits by std::stoll ("7x" → 7). Failures, null and booleans give 0, so a
// missing id looks up id 0.
long long integer(const Json &value) {
  if (value.is_number_integer()) return value.get<long long>();
  if (value.is_number()) return static_cast<long long>(value.get<double>());
  if (value.is_string()) {
    try {
      return std::stoll(value.get<std::string>());
    } catch (const std::exception &) {
      return 0;
    }
  }
  return 0;
}

// Rounds to cents with std::round, which takes halves away from zero. For example, 3.456 → 345.6 →
// 346 → 3.46. DBL_EPSILON is added before scaling.
double roundMoney(double value) {
  return std::round((value + 2.220446049250313e-16) * 100.0) / 100.0;
}

// Linear scan that returns a pointer into the array for the first object whose id, read by
// integer(), equals `id`. This makes "5", 5 and 5.0 all match 5. Non-object rows are skipped, and
// a non-array gives null. The pointer holds only while the array keeps its shape.
Json *rowById(Json &rows, long long id) {
  if (!rows.is_array()) return nullptr;
  for (Json &row : rows) {
    if (row.is_object() && integer(row.value("id", Json())) == id) return &row;
  }
  return nullptr;
}

// Reuses the mutable scan but only reads, so callers of a const array get a const pointer to the
// same element.
const Json *rowById(const Json &rows, long long id) {
  return rowById(const_cast<Json &>(rows), id);
}

// Counters live under store.counters, keyed by name. A missing counter reads 0, so the first id is
// 1. Each call stores the incremented value, so successive calls give 1, 2, 3 for that name.
long long nextId(Json &store, const std::string &counter) {
  Json &counters = store["counters"];
  if (!counters.is_object()) counters = Json::object();
  const long long next = integer(counters.value(counter, Json(0))) + 1;
  counters[counter] = next;
  return next;
}

// The list view is the whole stored order, totals included, minus the items and transactions
// arrays.
Json orderListRow(const Json &order) {
  Json row = order;
  row.erase("items");
  row.erase("transactions");
  return row;
}

// Validates the body against the store and prices each line from the store's menu, ignoring client
// prices. It then appends the order to store.orders and returns it, or returns a refusal Reply. A
// refusal after some lines were priced leaves their orderItem ids consumed. The order id itself is
// drawn only after every check passes.
std::variant<Json, Reply> createOrder(Json &store, const Json &body,
                                      const std::string &branchHeader,
                                      const std::string &createdAt) {
  if (!prepareStore(store)) return Reply::error(500, "The store is not an object.");
  if (!body.is_object()) return Reply::error(422, "The order must be a JSON object.");
  const Json &items = body.value("items", Json());
  // An absent, non-array or empty items list is refused before any branch or pricing work.
  if (!items.is_array() || items.empty()) return invalid("items", "The items field is required.");
  // An absent orderType means dine-in. A present but non-string value, null included, becomes ""
  // and fails the check below.
  const std::string orderType = body.value("orderType", Json("dine-in")).is_string()
                                    ? body.value("orderType", std::string("dine-in"))
                                    : std::string();
  if (orderType != "dine-in" && orderType != "takeaway" && orderType != "delivery")
    return invalid("orderType", "The selected order type is invalid.");

  // Branch: the body's, else the selected one, else the main branch.
  const Json &branches = store["branches"];
  const Json *branch = nullptr;
  // An explicit branchId must exist. A header branch that is not found, or not numeric (read as
  // 0), falls through quietly to the main branch.
  if (!body.value("branchId", Json()).is_null()) {
    branch = rowById(branches, integer(body.value("branchId", Json())));
    if (!branch) return invalid("branchId", "The selected branch is invalid.");
  } else if (!branchHeader.empty()) {
    branch = rowById(branches, integer(Json(branchHeader)));
  }
  // The loop does not stop, so the last row flagged isMain wins. With none flagged the first
  // branch is used, and with no branches the order has a null branch.
  if (!branch && branches.is_array()) {
    for (const Json &b : branches) {
      if (b.value("isMain", false)) branch = &b;
    }
    if (!branch && !branches.empty()) branch = &branches[0];
  }

  const Json &menu = store["menuItems"];
  Json lines = Json::array();
  double subtotal = 0;
  double scheduledSum = 0;
  for (const Json &item : items) {
    if (!item.is_object()) return invalid("items", "Each item must be an object.");
    // Each item must name an existing menu item. A missing or non-numeric quantity reads 0 and is
    // refused like any quantity under 1.
    const Json *menuItem = rowById(menu, integer(item.value("menuItemId", Json())));
    if (!menuItem) return invalid("items", "The selected menu item is invalid.");
    const long long quantity = integer(item.value("quantity", Json()));
    if (quantity < 1) return invalid("items", "The quantity must be at least 1.");

    double price = 0;
    Json variationId = nullptr;
    Json variationName = nullptr;
    const Json &variations = menuItem->value("variations", Json::array());
    // With variations, an explicit menuVariationId must exist. Otherwise the first variation
    // flagged isDefault is used, else the first variation. Its finalPrice is used when the key
    // exists, else its price.
    if (variations.is_array() && !variations.empty()) {
      const Json *variation = nullptr;
      const Json &wanted = item.value("menuVariationId", Json());
      if (!wanted.is_null()) {
        variation = rowById(variations, integer(wanted));
        if (!variation) return invalid("items", "The selected variation is invalid.");
      } else {
        for (const Json &v : variations) {
          // The !variation test keeps the first default when several are flagged.
          if (v.value("isDefault", false) && !variation) variation = &v;
        }
        if (!variation) variation = &variations[0];
      }
      price = variation->contains("finalPrice") ? number((*variation)["finalPrice"])
                                                : number(variation->value("price", Json()));
      variationId = variation->value("id", Json());
      variationName = variation->value("name", "");
    } else {
      // Without variations, the price is finalPrice when the key exists, even if null (which reads
      // 0), else regularPrice.
      price = menuItem->contains("finalPrice") ? number((*menuItem)["finalPrice"])
                                               : number(menuItem->value("regularPrice", Json()));
    }

    Json addons = Json::array();
    const Json &chosen = item.value("addons", Json::array());
    const Json &offered = menuItem->value("addons", Json::array());
    if (chosen.is_array()) {
      for (const Json &a : chosen) {
        // Add-ons may be bare ids or objects with an id. Each must be among the menu item's own
        // add-ons, and its price is added per unit. The same add-on sent twice is charged twice.
        const long long addonId = integer(a.is_object() ? a.value("id", Json()) : a);
        const Json *addon = rowById(offered, addonId);
        if (!addon) return invalid("items", "The selected add-on is invalid.");
        price += number(addon->value("price", Json()));
        addons.push_back({{"id", addonId},
                          {"name", addon->value("name", "")},
                          {"price", number(addon->value("price", Json()))}});
      }
    }
    // The unit price and line total are each rounded. For example, 2.50 plus a 0.75 add-on gives
    // 3.25, and quantity 3 gives 9.75.
    const double unitPrice = roundMoney(price);
    const double lineTotal = roundMoney(unitPrice * static_cast<double>(quantity));
    subtotal += lineTotal;
    // The scheduled discount is worked out and rounded per line, using that item's clamped
    // percentage. For example, a 12.00 line at 12.5% adds 1.50.
    scheduledSum += roundMoney(
        lineTotal * clampPercent(number(menuItem->value("scheduledDiscountPercentage", Json()))) /
        100.0);
    std::string name = menuItem->value("name", "");
    // A non-empty variation name is appended in brackets, so "Burger" with "Large" becomes "Burger
    // (Large)".
    if (variationName.is_string() && !variationName.get<std::string>().empty())
      name += " (" + variationName.get<std::string>() + ")";
    lines.push_back({{"id", nextId(store, "orderItem")},
                     {"menu_item_id", menuItem->value("id", Json())},
                     {"menu_variation_id", variationId},
                     {"name", name},
                     {"variation_name", variationName},
                     {"quantity", quantity},
                     {"unit_price", unitPrice},
                     {"total", lineTotal},
                     {"notes", item.value("notes", Json())},
                     {"addons", addons},
                     {"kitchen_id", menuItem->value("kitchenId", Json())}});
  }

  // Totals in the same steps and roundings as the till.
  subtotal = roundMoney(subtotal);
  // The scheduled discount never exceeds the subtotal. Worked run: subtotal 200 with 20 scheduled
  // leaves 180.
  const double scheduled = roundMoney(std::min(scheduledSum, subtotal));
  const double afterScheduled = roundMoney(floorZero(subtotal - scheduled));
  // Only the exact string "percentage" selects a percentage discount. Absent or any other value
  // means fixed.
  const std::string discountType =
      body.value("discountType", Json()) == "percentage" ? "percentage" : "fixed";
  const double discountInput = floorZero(number(body.value("discountAmount", Json())));
  // A percentage is capped at 100 and a fixed amount at what remains. With 180 left, a fixed 30
  // leaves 150, while 50% would take 90.
  const double discount = roundMoney(discountType == "percentage"
                                         ? afterScheduled * std::min(discountInput, 100.0) / 100.0
                                         : std::min(discountInput, afterScheduled));
  const double afterManual = roundMoney(floorZero(afterScheduled - discount));
  const Json *marketplace = nullptr;
  // Only delivery orders look up a marketplace; other types ignore marketplaceId. A delivery
  // without one gets no marketplace discount.
  if (orderType == "delivery" && !body.value("marketplaceId", Json()).is_null()) {
    marketplace = rowById(store["marketplaces"], integer(body.value("marketplaceId", Json())));
    if (!marketplace) return invalid("marketplaceId", "The selected marketplace is invalid.");
  }
  const double marketplacePercent =
      marketplace ? clampPercent(number(marketplace->value("discountPercentage", Json()))) : 0.0;
  const double marketplaceDiscount = roundMoney(afterManual * marketplacePercent / 100.0);
  // The marketplace percentage applies after the manual discount. Base is what service charge and
  // VAT are worked on.
  const double base = roundMoney(floorZero(afterManual - marketplaceDiscount));

  const Json &vat = store["vat"];
  double servicePercent = 0;
  // A serviceChargePercentage key in the body overrides the store, even when the store's charge is
  // off. A present null reads 0 and turns the charge off.
  if (body.contains("serviceChargePercentage"))
    servicePercent = floorZero(number(body.value("serviceChargePercentage", Json())));
  else if (vat.is_object() && vat.value("isServiceChargeEnabled", false))
    servicePercent = floorZero(number(vat.value("serviceChargePercentage", Json())));
  const double vatPercent = vat.is_object() && vat.value("isVatEnabled", false)
                                ? floorZero(number(vat.value("vatPercentage", Json())))
                                : 0.0;
  const double serviceCharge = roundMoney(servicePercent * base / 100.0);
  // VAT is charged on the base plus the service charge. Continuing with base 150: service at 10%
  // is 15, and VAT at 10% of 165 is 16.50.
  const double tax = roundMoney(vatPercent * (base + serviceCharge) / 100.0);
  double deliveryFee = 0;
  const Json &fee = store["deliveryFee"];
  // The fee applies only to delivery orders whose store flag is on. A freeAbove of 0 means no
  // threshold. With freeAbove 500, a base of 500 or more pays no fee. The fee is neither
  // discounted nor taxed.
  if (orderType == "delivery" && fee.is_object() && enabledFlag(fee.value("enabled", Json()))) {
    const double amount = floorZero(number(fee.value("amount", Json())));
    const double freeAbove = floorZero(number(fee.value("freeAbove", Json())));
    if (amount > 0 && !(freeAbove > 0 && base >= freeAbove)) deliveryFee = roundMoney(amount);
  }
  // Continuing the run: 150 + 15 + 16.50 + 0 = 181.50.
  const double total = roundMoney(base + serviceCharge + tax + deliveryFee);

  const Json *customer = nullptr;
  // A given customer, table (dine-in only) or payment method must exist. An unknown waiterId is
  // not refused; it just leaves the waiter null.
  if (!body.value("customerId", Json()).is_null()) {
    customer = rowById(store["customers"], integer(body.value("customerId", Json())));
    if (!customer) return invalid("customerId", "The selected customer is invalid.");
  }
  const Json *table = nullptr;
  if (orderType == "dine-in" && !body.value("tableId", Json()).is_null()) {
    table = rowById(store["tables"], integer(body.value("tableId", Json())));
    if (!table) return invalid("tableId", "The selected table is invalid.");
  }
  const Json *waiter = nullptr;
  if (!body.value("waiterId", Json()).is_null())
    waiter = rowById(store["waiters"], integer(body.value("waiterId", Json())));
  const Json *method = nullptr;
  if (!body.value("paymentMethodId", Json()).is_null()) {
    method = rowById(store["paymentMethods"], integer(body.value("paymentMethodId", Json())));
    if (!method) return invalid("paymentMethodId", "The selected payment method is invalid.");
  }

  // Only paymentStatus "paid" marks the order paid. Anything else is unpaid with the whole total
  // due, so creation never yields "partial".
  const bool paid = body.value("paymentStatus", Json()) == "paid";
  const long long id = nextId(store, "order");
  Json customerName = body.value("customerName", Json());
  // A customerName or customerPhone in the body, if given, wins over the customer row. The row
  // fills in only absent or null values.
  if (customerName.is_null() && customer) customerName = customer->value("name", Json());
  Json customerPhone = body.value("customerPhone", Json());
  if (customerPhone.is_null() && customer) customerPhone = customer->value("phoneNumber", Json());
  Json marketplaceRef = nameRef(marketplace);
  // The marketplace order id is kept only when a marketplace was chosen.
  if (marketplace) marketplaceRef["order_id"] = body.value("marketplaceOrderId", Json());

  // Status comes from the body when it is a string, else "pending". Coupon and loyalty discounts
  // are always 0 here.
  Json order{
      {"id", id},
      // "orderNumberOffset" in the store numbers orders unlike their ids.
      {"order_number",
       "ORD-" + std::to_string(id + integer(store.value("orderNumberOffset", Json(0))))},
      {"status",
       body.value("status", Json()).is_string() ? body.value("status", Json()) : Json("pending")},
      {"order_type", orderType},
      {"payment_status", paid ? "paid" : "unpaid"},
      {"branch_id", branch ? branch->value("id", Json()) : Json()},
      {"branch", nameRef(branch)},
      {"table_id", table ? table->value("id", Json()) : Json()},
      {"table", table ? Json{{"id", table->value("id", Json())},
                             {"name", table->value("name", "")},
                             {"table_number", table->value("tableNumber", Json())}}
                      : Json()},
      {"guest_count", body.value("guestCount", Json())},
      {"waiter_id", waiter ? waiter->value("id", Json()) : Json()},
      {"waiter", nameRef(waiter)},
      {"customer_id", customer ? customer->value("id", Json()) : Json()},
      {"customer", customer ? Json{{"id", customer->value("id", Json())},
                                   {"name", customer->value("name", "")},
                                   {"phone", customer->value("phoneNumber", "")}}
                            : Json()},
      {"customer_name", customerName},
      {"customer_phone", customerPhone},
      {"marketplace_id", marketplace ? marketplace->value("id", Json()) : Json()},
      {"marketplace", marketplaceRef},
      {"subtotal", subtotal},
      {"scheduled_discount_amount", scheduled},
      {"discount_type", discountType},
      {"discount_amount", discount},
      {"marketplace_discount_percentage", marketplacePercent},
      {"marketplace_discount_amount", marketplaceDiscount},
      {"coupon_discount", 0.0},
      {"loyalty_discount", 0.0},
      {"service_charge_percentage", servicePercent},
      {"service_charge_amount", serviceCharge},
      {"tax_amount", tax},
      {"delivery_fee", deliveryFee},
      {"total", total},
      {"paid_amount", paid ? total : 0.0},
      {"due_amount", paid ? 0.0 : total},
      {"payment_method_id", method ? method->value("id", Json()) : Json()},
      {"payment_method", nameRef(method)},
      {"notes", body.value("notes", Json())},
      {"edit_count", 0},
      {"created_at", createdAt},
      {"updated_at", createdAt},
      {"items", lines},
      {"transactions", Json::array()},
  };
  // A paid order starts with one transaction for the full total, carrying the order's payment
  // method and its notes.
  if (paid) {
    order["transactions"].push_back({{"id", nextId(store, "transaction")},
                                     {"amount", total},
                                     {"payment_method_id", order["payment_method_id"]},
                                     {"payment_method", order["payment_method"]},
                                     {"note", body.value("notes", Json())},
                                     {"created_at", createdAt}});
  }
  if (!store["orders"].is_array()) store["orders"] = Json::array();
  // Orders are appended, so the list route, which reads them in reverse, shows the newest first.
  store["orders"].push_back(order);
  return order;
}

// Adds a payment to a stored order, in place. Paid amounts add up and are rounded, due never drops
// below 0, and overpaying is accepted. Example: total 181.50, pay 100 → due 81.50, "partial"; pay
// 81.50 more → due 0, "paid".
std::variant<Json, Reply> recordPayment(Json &store, long long orderId, const Json &body,
                                        const std::string &createdAt) {
  if (!prepareStore(store)) return Reply::error(500, "The store is not an object.");
  Json *order = rowById(store["orders"], orderId);
  // The order is looked up before the body is checked, so a bad body for a missing order still
  // gives 404.
  if (!order) return Reply::error(404, "Order not found.");
  if (!body.is_object()) return Reply::error(422, "The payment must be a JSON object.");
  const double amount = number(body.value("amount", Json()));
  // A missing, zero, negative or non-numeric amount reads as 0 or less and is refused.
  if (!(amount > 0)) return invalid("amount", "The amount must be greater than 0.");
  const Json *method = nullptr;
  if (!body.value("paymentMethodId", Json()).is_null()) {
    method = rowById(store["paymentMethods"], integer(body.value("paymentMethodId", Json())));
    if (!method) return invalid("paymentMethodId", "The selected payment method is invalid.");
  }
  const double total = number(order->value("total", Json()));
  const double paid = roundMoney(number(order->value("paid_amount", Json())) + amount);
  (*order)["paid_amount"] = paid;
  (*order)["due_amount"] = std::max(0.0, roundMoney(total - paid));
  (*order)["payment_status"] = paid >= total - 0.009 ? "paid" : "partial";
  // A given method replaces the order's method. Without one, the order keeps its method and this
  // transaction's method is null.
  if (method) {
    (*order)["payment_method_id"] = method->value("id", Json());
    (*order)["payment_method"] = nameRef(method);
  }
  (*order)["updated_at"] = createdAt;
  if (!(*order)["transactions"].is_array()) (*order)["transactions"] = Json::array();
  (*order)["transactions"].push_back(
      {{"id", nextId(store, "transaction")},
       {"amount", roundMoney(amount)},
       {"payment_method_id", method ? method->value("id", Json()) : Json()},
       {"payment_method", nameRef(method)},
       {"note", body.value("note", Json())},
       {"created_at", createdAt}});
  // Returns a copy of the updated stored order.
  return *order;
}

// Each handler gets the request and the shared store, which it reads and changes.
void installOrderRoutes(FakeApi &api) {
  api.tenantRoute("GET", "/api/tenant/orders", [](const RecordedRequest &request, Json &store) {
    // When the x-branch-id header is present, only orders whose branch_id text equals it exactly
    // are listed.
    const std::string branch = request.header("x-branch-id");
    // Splits a comma list into a set. An absent value gives an empty set, meaning no filter.
    // "paid,partial" gives {paid, partial}, and a trailing comma also adds "".
    auto listed = [&request](const std::string &key) {
      std::set<std::string> values;
      const std::string raw = request.queryValue(key);
      std::size_t start = 0;
      while (!raw.empty() && start <= raw.size()) {
        const std::size_t comma = raw.find(',', start);
        values.insert(
            raw.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
      return values;
    };
    const std::set<std::string> payment = listed("payment_status");
    const std::set<std::string> status = listed("status");
    const std::set<std::string> excluded = listed("exclude_status");
    const std::string from = request.queryValue("from");
    const std::string to = request.queryValue("to");
    // "search": a case-insensitive part of the order number, customer name or customer phone.
    const std::string search = lowered(request.queryValue("search"));
    // A field as text, snake_case else camelCase; `fallback` when absent or null.
    auto field = [](const Json &order, const char *snake, const char *camel,
                    const std::string &fallback) {
      Json value = order.value(snake, Json());
      if (value.is_null()) value = order.value(camel, Json());
      // The fallback is used only when both keys are absent or null. A float or boolean value
      // gives "" through text().
      return value.is_null() ? fallback : text(value);
    };
    // A stamp without a leading yyyy-MM-dd is listed whatever the dates asked.
    auto dayOf = [&field](const Json &order) {
      const std::string stamp = field(order, "created_at", "createdAt", "");
      // The first ten characters must be digits and dashes, with dashes at positions 4 and 7.
      const bool dated = stamp.size() >= 10 && stamp[4] == '-' && stamp[7] == '-' &&
                         std::all_of(stamp.begin(), stamp.begin() + 10,
                                     [](char c) { return c == '-' || (c >= '0' && c <= '9'); });
      return dated ? stamp.substr(0, 10) : std::string();
    };
    Json rows = Json::array();
    const Json &orders = store["orders"];
    // Walks from the last stored order back, so rows come out newest first.
    for (auto it = orders.rbegin(); orders.is_array() && it != orders.rend(); ++it) {
      const Json &order = *it;
      if (!order.is_object()) continue;
      if (!branch.empty() && text(order.value("branch_id", Json())) != branch) continue;
      // An order without a payment status is filtered as "unpaid".
      if (!payment.empty() &&
          !payment.count(field(order, "payment_status", "paymentStatus", "unpaid")))
        continue;
      const std::string orderStatus = field(order, "status", "status", "");
      if (!status.empty() && !status.count(orderStatus)) continue;
      // exclude_status is applied even when a status list is also given.
      if (excluded.count(orderStatus)) continue;
      const std::string day = dayOf(order);
      // Both bounds are inclusive and compared as text, which orders correctly only when from and
      // to are also yyyy-MM-dd.
      if (!day.empty() && !from.empty() && day < from) continue;
      if (!day.empty() && !to.empty() && day > to) continue;
      if (!search.empty()) {
        const Json &customer = order.value("customer", Json());
        // Fields are joined with newlines, so a search without a newline cannot match across two
        // fields.
        const std::string haystack =
            lowered(field(order, "order_number", "orderNumber", "") + "\n" +
                    field(order, "customer_name", "customerName", "") + "\n" +
                    field(order, "customer_phone", "customerPhone", "") + "\n" +
                    (customer.is_object() ? field(customer, "phone", "phone", "") : ""));
        if (haystack.find(search) == std::string::npos) continue;
      }
      rows.push_back(orderListRow(order));
    }
    // Paging sees only the filtered, newest-first rows.
    return Reply::json(pagedRows(request, rows));
  });

  api.tenantRoute("POST", "/api/tenant/orders", [](const RecordedRequest &request, Json &store) {
    auto result =
        createOrder(store, request.json(), request.header("x-branch-id"), orderTimestamp());
    // Refusals from createOrder go back unchanged and nothing else happens.
    if (auto *refusal = std::get_if<Reply>(&result)) return *refusal;
    // The creating user, read by the dashboard's bills per user.
    const Json creator = signedInUser(request, store);
    // created_by is set on the stored order only, so the 201 body below, a copy made earlier,
    // lacks it.
    Json *stored = rowById(store["orders"], std::get<Json>(result).value("id", 0LL));
    if (stored && creator.is_object()) (*stored)["created_by"] = creator.value("id", Json());
    // "otherTillOrders": that many orders of another till are made right after this one, so
    // the list the client reads next has a newer order than its own.
    const long long others = integer(store.value("otherTillOrders", Json(0)));
    // Each POST makes at most one extra order and lowers the count by one, so 2 spreads over the
    // next two POSTs. The extra order reuses this request's body. Its result, refusal or not, is
    // ignored, and it gets no created_by.
    if (others > 0) {
      store["otherTillOrders"] = others - 1;
      createOrder(store, request.json(), request.header("x-branch-id"), orderTimestamp());
    }
    return Reply::json(std::get<Json>(result), 201);
  });

  // The outlets switch and each branch's outlet rules: "outlets" of the store, else off.
  api.tenantRoute("GET", "/api/tenant/outlets", [](const RecordedRequest &, Json &store) {
    // Any non-object "outlets" value, including absent, reports the feature off with no outlets.
    const Json outlets = store.value("outlets", Json());
    if (outlets.is_object()) return Reply::json(outlets);
    return Reply::json(Json{{"enabled", false}, {"outlets", Json::array()}});
  });

  api.tenantRoute("GET", "/api/tenant/orders/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    const std::string id = request.param("id");
                    // Only all-digit ids are looked up, so "abc" and "-1" give 404. An empty id
                    // reads as 0.
                    const Json *order = id.find_first_not_of("0123456789") == std::string::npos
                                            ? rowById(store["orders"], integer(Json(id)))
                                            : nullptr;
                    if (!order) return Reply::error(404, "Order not found.");
                    return Reply::json(*order);
                  });

  api.tenantRoute(
      "POST", "/api/tenant/orders/{id}/pay", [](const RecordedRequest &request, Json &store) {
        const std::string id = request.param("id");
        // Uses the same digits-only check as the details route before touching the store.
        if (id.find_first_not_of("0123456789") != std::string::npos)
          return Reply::error(404, "Order not found.");
        auto result = recordPayment(store, integer(Json(id)), request.json(), orderTimestamp());
        if (auto *refusal = std::get_if<Reply>(&result)) return *refusal;
        return Reply::json(std::get<Json>(result));
      });
}

} // namespace kordal::fake::detail
