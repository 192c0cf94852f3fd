// The fake API's default routes: sign-in, the release manifest, and the restaurant's data.
#include "support/fake_api/fake_api_internal.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <random>
#include <variant>

namespace kordal::fake {

using detail::idText;
using detail::integer;
using detail::lowered;
using detail::number;
using detail::roundMoney;
using detail::rowById;

namespace {

// A member by reference (value() copies); null when absent.
const Json &member(const Json &object, const char *key) {
  // The function-local static null lets absent keys still return a reference that outlives the
  // call.
  static const Json none;
  if (!object.is_object()) return none;
  const auto it = object.find(key);
  return it == object.end() ? none : *it;
}

// Matches a tenant by its id as text or by its subdomain, and returns the first match. A numeric
// id 7 matches "7".
const Json *tenantById(const Json &store, const std::string &idOrSubdomain) {
  const Json &tenants = member(store, "tenants");
  if (!tenants.is_array()) return nullptr;
  for (const Json &t : tenants) {
    if (idText(t.value("id", Json())) == idOrSubdomain || t.value("subdomain", "") == idOrSubdomain)
      return &t;
  }
  return nullptr;
}

// The entry shown when the user must pick one of several restaurants. It has no token.
Json restaurantChoice(const Json &tenant) {
  return Json{{"tenantId", tenant.value("id", Json())},
              {"name", tenant.value("name", "")},
              {"subdomain", tenant.value("subdomain", Json())}};
}

// A session answer, a restaurant choice, or the refusal.
std::variant<Json, Reply> signIn(Json &store, const std::string &identifier,
                                 const std::string *password, const std::string &tenantId) {
  // Unknown user, wrong password, foreign tenant and no tenant all get this same reply, so a
  // caller cannot tell them apart.
  const Reply refused = Reply::error(422, "Invalid credentials.");
  if (!store.is_object()) return refused;
  // The token map is made ready even if the sign-in is later refused.
  if (!store["tokens"].is_object()) store["tokens"] = Json::object();
  const Json &users = member(store, "users");
  if (!users.is_array()) return refused;
  const Json *user = nullptr;
  // The first user wins whose email matches case-insensitively, or whose phone equals a non-empty
  // identifier exactly.
  for (const Json &u : users) {
    if (!u.is_object()) continue;
    if (lowered(u.value("email", "")) == lowered(identifier) ||
        (!identifier.empty() && u.value("phone", "") == identifier)) {
      user = &u;
      break;
    }
  }
  if (!user) return refused;
  // A null password skips the check. sessionFor and demo-login sign in this way.
  if (password) {
    const Json &stored = user->value("password", Json());
    if (!stored.is_string() || stored.get<std::string>() != *password) return refused;
  }

  std::vector<const Json *> memberOf;
  // Tenant ids that match no stored tenant are silently dropped from the user's memberships.
  for (const Json &id : user->value("tenants", Json::array())) {
    if (const Json *t = tenantById(store, idText(id))) memberOf.push_back(t);
  }
  const Json *tenant = nullptr;
  // An asked-for tenant must be one of the memberships. Without one, several memberships return a
  // choice with no token, exactly one is used directly, and none is refused.
  if (!tenantId.empty()) {
    const Json *wanted = tenantById(store, tenantId);
    if (!wanted || std::find(memberOf.begin(), memberOf.end(), wanted) == memberOf.end())
      return refused;
    tenant = wanted;
  } else if (memberOf.size() > 1) {
    Json restaurants = Json::array();
    for (const Json *t : memberOf) restaurants.push_back(restaurantChoice(*t));
    return Json{{"needsRestaurantChoice", true}, {"restaurants", restaurants}};
  } else if (memberOf.size() == 1) {
    tenant = memberOf.front();
  }
  if (!tenant) return refused;

  // The token maps to the user and tenant. signedInUser reads it back to authenticate later
  // requests.
  const std::string token = detail::newToken("fake-");
  const Json tenantValue = tenant->value("id", Json());
  store["tokens"][token] = {{"userId", user->value("id", Json())}, {"tenantId", tenantValue}};
  // When the user record lacks them, "role" defaults to "tenant", "permissions" to an empty array
  // and "demo" to false.
  return Json{{"role", user->value("role", "tenant")},
              {"token", token},
              {"tenantId", tenantValue},
              {"userType", user->value("type", Json())},
              {"permissions", user->value("permissions", Json::array())},
              {"user",
               {{"id", user->value("id", Json())},
                {"name", user->value("name", "")},
                {"email", user->value("email", "")},
                {"type", user->value("type", Json())}}},
              {"demo", user->value("demo", false)}};
}

// Rows of a list, only those of the selected branch when the rows carry one.
Json branchRows(const RecordedRequest &request, const Json &rows) {
  // With no branch header, every row is kept. Rows without a "branchId", or with a null one, are
  // shown for every branch.
  const std::string branch = request.header("x-branch-id");
  Json out = Json::array();
  if (!rows.is_array()) return out;
  for (const Json &row : rows) {
    if (!branch.empty() && row.is_object() && row.contains("branchId") &&
        !row["branchId"].is_null() && idText(row["branchId"]) != branch)
      continue;
    out.push_back(row);
  }
  return out;
}

// Unlike branchRows, this reads "branch_id", and an order without one is dropped whenever a branch
// is selected, because its id text is empty.
Json ordersOfBranch(const RecordedRequest &request, const Json &store) {
  const std::string branch = request.header("x-branch-id");
  Json out = Json::array();
  for (const Json &order : store.value("orders", Json::array())) {
    if (branch.empty() || idText(order.value("branch_id", Json())) == branch) out.push_back(order);
  }
  return out;
}

// Expects YYYY-MM-DD. It subtracts one from the day and lets mktime normalise, so day 01 becomes
// the last day of the month before, and day 01 of January becomes the last day of December of the
// year before. Noon keeps a one-hour clock shift from moving the result into another day.
std::string dayBefore(const std::string &isoDay) {
  std::tm day{};
  day.tm_year = std::stoi(isoDay.substr(0, 4)) - 1900;
  day.tm_mon = std::stoi(isoDay.substr(5, 2)) - 1;
  day.tm_mday = std::stoi(isoDay.substr(8, 2)) - 1;
  day.tm_hour = 12;
  std::mktime(&day);
  char text[16];
  std::strftime(text, sizeof(text), "%Y-%m-%d", &day);
  return text;
}

// Sums the branch's orders in one pass for today's and yesterday's figures, per-day and per-type
// totals, a status count and the best-selling items. Then it adds the recent orders and the
// optional parts.
Json dashboard(const RecordedRequest &request, const Json &store) {
  const Json orders = ordersOfBranch(request, store);
  // Today is the day part of the API clock's timestamp, so it follows the same clock the orders
  // are stamped with.
  const std::string today = apiTimestamp().substr(0, 10);
  const std::string yesterday = dayBefore(today);
  double todayRevenue = 0, yesterdayRevenue = 0;
  int todayOrders = 0, yesterdayOrders = 0;
  std::map<std::string, std::pair<double, int>> byDay, byType;
  std::map<std::string, std::pair<long long, double>> items;
  Json statuses = Json::object();
  for (const Json &order : orders) {
    const std::string day = order.value("created_at", "").substr(0, 10);
    const double total = number(order.value("total", Json()));
    const std::string status = order.value("status", "pending");
    // Statuses are counted before cancelled orders are skipped, so cancelled orders show in the
    // distribution but in no revenue.
    statuses[status] = integer(statuses.value(status, Json(0))) + 1;
    if (status == "cancelled") continue;
    // Only exact day matches count for today and yesterday. Older days appear only in
    // "salesByDay".
    if (day == today) {
      todayRevenue += total;
      ++todayOrders;
    } else if (day == yesterday) {
      yesterdayRevenue += total;
      ++yesterdayOrders;
    }
    byDay[day].first += total;
    ++byDay[day].second;
    byType[order.value("order_type", "")].first += total;
    ++byType[order.value("order_type", "")].second;
    for (const Json &item : order.value("items", Json::array())) {
      auto &entry = items[item.value("name", "")];
      // Quantities are summed as integers here. The sales report sums them as numbers.
      entry.first += integer(item.value("quantity", Json()));
      entry.second += number(item.value("total", Json()));
    }
  }
  Json salesByDay = Json::array();
  for (const auto &[day, sum] : byDay)
    salesByDay.push_back({{"date", day}, {"total", roundMoney(sum.first)}, {"count", sum.second}});
  Json orderTypes = Json::array();
  for (const auto &[type, sum] : byType)
    orderTypes.push_back(
        {{"orderType", type}, {"total", roundMoney(sum.first)}, {"count", sum.second}});
  std::vector<std::pair<std::string, std::pair<long long, double>>> ranked(items.begin(),
                                                                           items.end());
  // Sorts by quantity, highest first, with ties left in name order, and keeps at most five items.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto &a, const auto &b) { return a.second.first > b.second.first; });
  Json topItems = Json::array();
  for (std::size_t i = 0; i < ranked.size() && i < 5; ++i)
    topItems.push_back({{"name", ranked[i].first},
                        {"quantity", ranked[i].second.first},
                        {"revenue", roundMoney(ranked[i].second.second)}});
  Json recent = Json::array();
  // Walks the branch's orders from the end of the store array, taking at most eight, last first.
  for (auto it = orders.rbegin(); it != orders.rend() && recent.size() < 8; ++it)
    recent.push_back(detail::orderListRow(*it));
  const Json &tenant = store.value("tenant", Json::object());
  // "dashboardEmpty": an empty snapshot; "dashboardNoByUser": the snapshot without "byUser".
  if (store.value("dashboardEmpty", false)) return Json::object();
  Json snapshot{
      {"tenant", {{"id", tenant.value("id", Json())}, {"name", tenant.value("name", "")}}},
      {"stats",
       {{"todayRevenue", roundMoney(todayRevenue)},
        {"yesterdayRevenue", roundMoney(yesterdayRevenue)},
        {"todayOrders", todayOrders},
        {"yesterdayOrders", yesterdayOrders},
        {"totalOrders", orders.size()},
        {"totalCustomers", store.value("customers", Json::array()).size()},
        {"totalMenuItems", store.value("menuItems", Json::array()).size()}}},
      {"recentOrders", recent},
      {"salesByDay", salesByDay},
      {"statusDistribution", statuses},
      {"byOrderType", orderTypes},
      {"topItems", topItems},
  };
  if (!store.value("dashboardNoByUser", false))
    snapshot["byUser"] = detail::dashboardByUser(orders, today, store);
  // "outletCash" is added only when the helper gives a non-null snapshot.
  if (Json cash = detail::outletCashSnapshot(store, today); !cash.is_null())
    snapshot["outletCash"] = std::move(cash);
  return snapshot;
}

// Items and payment methods count as available or active unless they say false. Kitchens are
// auto-print only when they say true. Of all the lists here, only the tables are filtered by
// branch.
Json posMenu(const RecordedRequest &request, const Json &store) {
  Json items = Json::array();
  for (const Json &item : store.value("menuItems", Json::array())) {
    if (item.value("isAvailable", true)) items.push_back(item);
  }
  Json autoPrint = Json::array();
  for (const Json &kitchen : store.value("kitchens", Json::array())) {
    if (kitchen.value("autoPrint", false)) autoPrint.push_back(kitchen.value("id", Json()));
  }
  Json methods = Json::array();
  for (const Json &method : store.value("paymentMethods", Json::array())) {
    if (method.value("isActive", true)) methods.push_back(method);
  }
  return Json{{"categories", store.value("categories", Json::array())},
              {"items", items},
              {"kitchens", store.value("kitchens", Json::array())},
              {"tables", branchRows(request, store.value("tables", Json::array()))},
              {"waiters", store.value("waiters", Json::array())},
              {"vat", store.value("vat", Json::object())},
              {"deliveryFee", store.value("deliveryFee", Json::object())},
              {"paymentMethods", methods},
              {"autoPrintKitchenIds", autoPrint},
              {"requireGuestCount", store.value("requireGuestCount", false)}};
}

} // namespace

// Needs an "authorization" header of "Bearer " (any case) followed by at least one character, and
// a token known to the store. Returns the user without its password plus the token's tenant id, or
// null Json on any failure.
Json signedInUser(const RecordedRequest &request, const Json &store) {
  const std::string authorization = request.header("authorization");
  if (authorization.size() <= 7 || lowered(authorization.substr(0, 7)) != "bearer ") return nullptr;
  const std::string token = authorization.substr(7);
  if (!store.is_object() || !store.contains("tokens") || !store["tokens"].is_object())
    return nullptr;
  const auto entry = store["tokens"].find(token);
  if (entry == store["tokens"].end()) return nullptr;
  const Json *user = rowById(member(store, "users"), integer(entry->value("userId", Json())));
  if (!user) return nullptr;
  Json out = *user;
  out.erase("password");
  out["tenantId"] = entry->value("tenantId", Json());
  return out;
}

// Answers 401 without a signed-in user. It answers 403 unless the "x-tenant-id" header equals both
// the token's tenant and the served tenant, compared as text. Otherwise it returns nothing,
// meaning the request may go on.
std::optional<Reply> tenantRefusal(const RecordedRequest &request, const Json &store) {
  const Json user = signedInUser(request, store);
  if (user.is_null()) return Reply::error(401, "Unauthenticated.");
  const std::string tenant = request.header("x-tenant-id");
  const std::string served = idText(store.value("tenant", Json::object()).value("id", Json()));
  if (tenant.empty() || tenant != idText(user["tenantId"]) || tenant != served)
    return Reply::error(403, "This account has no access to that restaurant.");
  return std::nullopt;
}

// Signs in without a password under the store lock. It returns only an answer that carries a
// token. A restaurant choice or a refusal leaves the result null.
Json FakeApi::sessionFor(const std::string &identifier, const std::string &tenantId) {
  Json session;
  withStore([&](Json &store) {
    auto result = signIn(store, identifier, nullptr, tenantId);
    if (Json *answer = std::get_if<Json>(&result); answer && answer->contains("token"))
      session = *answer;
  });
  return session;
}

void FakeApi::installDefaultRoutes() {
  // "identifier" wins over "email". A non-string value in either field counts as absent.
  route("POST", "/api/auth/login", [](const RecordedRequest &request, Json &store) {
    const Json body = request.json();
    if (!body.is_object())
      return Reply::error(422, "The identifier and password fields are required.");
    const std::string identifier =
        body.value("identifier", Json()).is_string() ? body.value("identifier", std::string())
        : body.value("email", Json()).is_string()    ? body.value("email", std::string())
                                                     : std::string();
    const std::string password =
        body.value("password", Json()).is_string() ? body.value("password", std::string()) : "";
    if (identifier.empty() || password.empty())
      return Reply::error(422, "The identifier and password fields are required.");
    // A numeric or string tenant id becomes text. Any other type gives "" and so no explicit
    // choice.
    const std::string tenantId = idText(body.value("tenantId", Json()));
    auto result = signIn(store, identifier, &password, tenantId);
    if (auto *refusal = std::get_if<Reply>(&result)) return *refusal;
    return Reply::json(std::get<Json>(result));
  });

  // Uses the first user marked demo. If that user's sign-in is refused, the refusal is returned
  // and no later demo user is tried.
  route("POST", "/api/auth/demo-login", [](const RecordedRequest &, Json &store) {
    for (const Json &user : store.value("users", Json::array())) {
      if (!user.value("demo", false)) continue;
      auto result = signIn(store, user.value("email", ""), nullptr, {});
      if (auto *refusal = std::get_if<Reply>(&result)) return *refusal;
      return Reply::json(std::get<Json>(result));
    }
    return Reply::error(503, "The demo is not available right now.");
  });

  // A release is served only for platform=windows, and only when the stored release is an object.
  route("GET", "/api/app/latest", [](const RecordedRequest &request, Json &store) {
    const Json &release = store.value("appRelease", Json());
    if (request.queryValue("platform") != "windows" || !release.is_object())
      return Reply::error(404, "No release for this platform.");
    return Reply::json(release);
  });

  tenantRoute("GET", "/api/tenant/pos/menu", [](const RecordedRequest &request, Json &store) {
    return Reply::json(posMenu(request, store));
  });
  tenantRoute("GET", "/api/tenant/settings/all", [](const RecordedRequest &, Json &store) {
    return Reply::json(store.value("settings", Json::object()));
  });
  tenantRoute("GET", "/api/tenant/dashboard", [](const RecordedRequest &request, Json &store) {
    return Reply::json(dashboard(request, store));
  });

  // Plain lists: {"data": rows}, rows of other branches left out.
  const std::pair<const char *, const char *> lists[] = {
      {"/api/tenant/branches", "branches"},
      {"/api/tenant/categories", "categories"},
      {"/api/tenant/menu-items", "menuItems"},
      {"/api/tenant/tables", "tables"},
      {"/api/tenant/floors", "floors"},
      {"/api/tenant/customers", "customers"},
      {"/api/tenant/inventory-items", "inventoryItems"},
      {"/api/tenant/employees", "employees"},
      {"/api/tenant/reservations", "reservations"},
      {"/api/tenant/expenses", "expenses"},
      {"/api/tenant/printer-settings", "printerSettings"},
  };
  // The store key is copied into a std::string and captured by value, so each route keeps its own
  // key.
  for (const auto &[path, key] : lists) {
    const std::string storeKey = key;
    tenantRoute("GET", path, [storeKey](const RecordedRequest &request, Json &store) {
      return Reply::json(Json{{"data", branchRows(request, store.value(storeKey, Json::array()))}});
    });
  }

  // Keeps the attendance rows whose "userId" equals the signed-in user's id.
  tenantRoute("GET", "/api/tenant/attendance/me", [](const RecordedRequest &request, Json &store) {
    const Json user = signedInUser(request, store);
    Json rows = Json::array();
    for (const Json &row : store.value("attendance", Json::array())) {
      if (integer(row.value("userId", Json())) == integer(user.value("id", Json())))
        rows.push_back(row);
    }
    return Reply::json(Json{{"data", rows}});
  });

  // The signed-in rider's deliveries: "active" the open ones not yet delivered, "history" the
  // delivered ones. While the store's "riderOrdersHold" names the scope, its reads wait (up to
  // 10 s) until the hold is cleared.
  longPollRoute(
      "GET", "/api/tenant/rider/orders",
      [](const RecordedRequest &request, const Json &store) {
        // Answers a wait of 10000 ms only while the hold names this request's scope, and 0
        // otherwise.
        const Json &held = store.value("riderOrdersHold", Json());
        return held.is_string() && held.get<std::string>() == request.queryValue("scope") ? 10000
                                                                                          : 0;
      },
      [](const RecordedRequest &request, Json &store) {
        // The tenant check runs inside the handler before the rider's id is read from the
        // signed-in user.
        if (std::optional<Reply> refusal = tenantRefusal(request, store)) return *refusal;
        const long long riderId = integer(signedInUser(request, store).value("id", Json()));
        const bool history = request.queryValue("scope") == "history";
        Json rows = Json::array();
        for (const Json &order : store.value("orders", Json::array())) {
          if (integer(order.value("rider_id", Json())) != riderId) continue;
          const std::string status = order.value("status", "");
          // An order counts as delivered if either its delivery status or its order status says
          // so. History lists delivered orders. Active lists the rest, except completed and
          // cancelled ones.
          const bool delivered =
              order.value("delivery_status", Json()) == "delivered" || status == "delivered";
          if (history != delivered) continue;
          if (!history && (status == "completed" || status == "cancelled")) continue;
          rows.push_back(order);
        }
        return Reply::json(Json{{"data", rows}});
      });

  tenantRoute("GET", "/api/tenant/notifications", [](const RecordedRequest &request, Json &store) {
    Json rows = Json::array();
    const Json &all = store.value("notifications", Json::array());
    // Rows are copied in reverse store order, so the last stored notification comes first, and
    // then they are paged.
    for (auto it = all.rbegin(); it != all.rend(); ++it) rows.push_back(*it);
    return Reply::json(pagedRows(request, rows));
  });
  tenantRoute(
      "POST", "/api/tenant/notifications/{id}/read",
      [](const RecordedRequest &request, Json &store) {
        // The path id is matched against the stored notifications. The found row is changed in
        // place, so later list reads show it as read.
        Json *row = rowById(store["notifications"], integer(Json(request.param("id"))));
        if (!row) return Reply::error(404, "Notification not found.");
        (*row)["isRead"] = true;
        return Reply::json(Json{{"message", "Notification marked as read."}, {"data", *row}});
      });

  detail::installOrderRoutes(*this);
  detail::installAuthRoutes(*this);
  detail::installUpdateRoutes(*this);
  detail::installPrintingRoutes(*this);
  detail::installOrderPageRoutes(*this);
  detail::installPrintJobRoutes(*this);
  detail::installBillRoutes(*this);
  detail::installMenuRoutes(*this);
  detail::installBoardRoutes(*this);
  detail::installDeliveryRoutes(*this);
  detail::installBranchRoutes(*this);
  detail::installFloorRoutes(*this);
  detail::installCouponRoutes(*this);
  detail::installReservationRoutes(*this);
  detail::installCustomerRoutes(*this);
  detail::installTableRoutes(*this);
  detail::installInventoryCatalogRoutes(*this);
  detail::installReportRoutes(*this);
  detail::installDiscountRoutes(*this);
  detail::installSettingsRoutes(*this);
  detail::installExpenseRoutes(*this);
  detail::installSupportRoutes(*this);
  detail::installTenantContextRoutes(*this);
  detail::installStockDocumentRoutes(*this);
  detail::installFeedbackRoutes(*this);
  detail::installGeneralSettingsRoutes(*this);
  detail::installPaymentMethodRoutes(*this);
  detail::installPurchaseOrderRoutes(*this);
  detail::installSettingsKitchenRoutes(*this);
  detail::installStaffRoutes(*this);
  detail::installLeaveRoutes(*this);
  detail::installAttendanceRoutes(*this);
  detail::installOutletCashRoutes(*this);
  detail::installRolesAndMarketplacesRoutes(*this);
  detail::installWebsiteSettingsRoutes(*this);
  detail::installSalaryRoutes(*this);
}

namespace detail {

// A string is returned as is and an integer as decimal text, so 7 and "7" compare equal. Any other
// value, such as null or a float, gives "".
std::string idText(const Json &value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return std::to_string(value.get<long long>());
  return {};
}

// Appends 40 hex digits to the prefix, so "fake-" gives a 45-character token. The engine is seeded
// once and shared, and the mutex serialises draws from it across threads.
std::string newToken(const std::string &prefix) {
  static std::mutex mutex;
  static std::mt19937_64 engine{std::random_device{}()};
  std::lock_guard lock(mutex);
  static const char digits[] = "0123456789abcdef";
  std::string token = prefix;
  for (int i = 0; i < 40; ++i) token += digits[engine() % 16];
  return token;
}

} // namespace detail

} // namespace kordal::fake
