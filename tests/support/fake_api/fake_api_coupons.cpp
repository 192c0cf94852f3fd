// The coupons: a list, creates, updates that merge, deletes, and a code check with a small rule
// (an unknown or inactive code, a bill below the minimum, a percentage held at its cap).
#include "support/fake_api/fake_api_internal.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace kordal::fake::detail {

namespace {

// A missing or non-array "coupons" becomes an empty array, so the list route answers [] rather
// than null.
Json &couponList(Json &store) {
  Json &rows = store["coupons"];
  if (!rows.is_array()) rows = Json::array();
  return rows;
}

long long couponPathId(const RecordedRequest &request) {
  return integer(Json(request.param("id")));
}

// Uppercasing both sides makes code matching case-insensitive, so "save10" finds a coupon stored
// as "SAVE10".
std::string couponUpper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// Numbers pass through. Strings go through atof, so "12.5abc" gives 12.5 and non-numeric text
// gives 0. Anything else is 0.
double couponAmount(const Json &value) {
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) return std::atof(value.get<std::string>().c_str());
  return 0;
}

// Formats with two decimals after the taka sign: 150 gives "৳150.00".
std::string couponTaka(double amount) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", amount);
  return std::string("৳") + text;
}

// Checks run in a fixed order: unknown code, inactive coupon, bill below minimum, then the
// discount. The first failure answers valid false with a zero discount. An empty code is never
// valid, and the first row with a matching code is used.
Json couponCheck(const Json &store, const Json &body) {
  const std::string code = couponUpper(body.value("code", std::string()));
  const double amount = couponAmount(body.value("amount", Json()));
  const Json &rows = store.value("coupons", Json::array());
  const auto it = std::find_if(rows.begin(), rows.end(), [&code](const Json &row) {
    return row.is_object() && couponUpper(row.value("code", std::string())) == code;
  });
  if (code.empty() || it == rows.end())
    return Json{{"valid", false}, {"discount", 0}, {"message", "Coupon not found."}};
  const Json &coupon = *it;
  // Only isActive of exactly true passes. A missing flag counts as inactive.
  if (coupon.value("isActive", Json()) != Json(true))
    return Json{{"valid", false}, {"discount", 0}, {"message", "This coupon is not active."}};
  const double minimum = couponAmount(coupon.value("minOrderAmount", Json()));
  // A missing amount reads as 0, so any positive minimum rejects it.
  if (amount < minimum)
    return Json{{"valid", false},
                {"discount", 0},
                {"message", "Minimum order amount is " + couponTaka(minimum) + "."}};
  const double value = couponAmount(coupon.value("value", Json()));
  double discount = 0;
  // A percentage is rounded to cents: amount 123.45 at 10 gives round(1234.5)/100 = 12.35. A
  // non-null maxDiscount then caps it. A fixed value is capped at the bill: 100 off a bill of 60
  // gives 60.
  if (coupon.value("type", std::string()) == "percentage") {
    discount = std::round(amount * value) / 100.0;
    const Json &cap = coupon.value("maxDiscount", Json());
    if (!cap.is_null()) discount = std::min(discount, couponAmount(cap));
  } else {
    discount = std::min(value, amount);
  }
  return Json{{"valid", true}, {"discount", discount}, {"message", "Coupon applied."}};
}

} // namespace

void installCouponRoutes(FakeApi &api) {
  api.tenantRoute("GET", "/api/tenant/coupons", [](const RecordedRequest &, Json &store) {
    return Reply::json(Json{{"data", couponList(store)}});
  });
  // The body is stored as sent, with id set to the highest id plus one and usedCount reset to 0.
  // Duplicate codes are not refused.
  api.tenantRoute("POST", "/api/tenant/coupons", [](const RecordedRequest &request, Json &store) {
    const Json body = request.json();
    if (!body.is_object() || body.value("code", std::string()).empty())
      return Reply::error(422, "The code field is required.");
    Json &rows = couponList(store);
    long long id = 0;
    for (const Json &row : rows) id = std::max(id, integer(row.value("id", Json())));
    Json row = body;
    row["id"] = id + 1;
    row["usedCount"] = 0;
    rows.push_back(row);
    return Reply::json(Json{{"data", row}}, 201);
  });
  // Always answers 200. Whether the coupon applies is carried by the valid flag in the body.
  api.tenantRoute("POST", "/api/tenant/coupons/validate",
                  [](const RecordedRequest &request, Json &store) {
                    return Reply::json(couponCheck(store, request.json()));
                  });
  // Merges every body member except id into the row. Unknown keys are kept too.
  api.tenantRoute("PUT", "/api/tenant/coupons/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    const Json body = request.json();
                    if (!body.is_object()) return Reply::error(422, "The given data was invalid.");
                    Json *row = rowById(couponList(store), couponPathId(request));
                    if (!row) return Reply::error(404, "Coupon not found.");
                    for (auto it = body.begin(); it != body.end(); ++it)
                      if (it.key() != "id") (*row)[it.key()] = it.value();
                    return Reply::json(Json{{"data", *row}});
                  });
  // Answers 404 before erasing when no row has the id. Otherwise every row with that id is
  // removed.
  api.tenantRoute("DELETE", "/api/tenant/coupons/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    Json &rows = couponList(store);
                    const long long id = couponPathId(request);
                    if (!rowById(rows, id)) return Reply::error(404, "Coupon not found.");
                    rows.erase(std::remove_if(rows.begin(), rows.end(),
                                              [id](const Json &row) {
                                                return integer(row.value("id", Json())) == id;
                                              }),
                               rows.end());
                    return Reply::json(Json{{"message", "Coupon deleted."}});
                  });
}

} // namespace kordal::fake::detail
