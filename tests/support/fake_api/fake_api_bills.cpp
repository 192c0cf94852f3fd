// Routes of open bills and order editing: replacing an order's items (priced again from the
// menu), marking it paid, and changing its status.
#include "support/fake_api/fake_api_internal.h"

#include "core/clock.h"

#include <cmath>
#include <set>

namespace kordal::fake::detail {

namespace {

const std::set<std::string> kStatuses{"pending", "confirmed", "preparing", "ready",
                                      "served",  "completed", "cancelled"};

Reply invalid(const std::string &field, const std::string &message) {
  return Reply::json(Json{{"message", message}, {"errors", {{field, Json::array({message})}}}},
                     422);
}

// The restaurant's wall clock labelled UTC, as the order routes stamp orders.
std::string stamp() {
  return Clock::now()
             .toLocalTime()
             .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.000000"))
             .toStdString() +
         "Z";
}

Json *orderOf(const RecordedRequest &request, Json &store) {
  const std::string id = request.param("id");
  if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) return nullptr;
  if (!store["orders"].is_array()) return nullptr;
  return rowById(store["orders"], integer(Json(id)));
}

std::string statusOf(const Json &order) {
  const Json status = order.value("status", Json());
  return status.is_string() ? status.get<std::string>() : std::string("pending");
}

// Whether the store's list `key` holds a row with that id.
bool listed(const Json &store, const char *key, const Json &id) {
  if (id.is_null() || !store.contains(key)) return false;
  return rowById(store[key], integer(id)) != nullptr;
}

bool present(const Json &body, const char *key) {
  return body.contains(key) && !body[key].is_null();
}

// The create body that prices `items` for this order: its type, branch and marketplace, the
// discount and service charge of the request, else the order's own.
Json pricingBody(const Json &order, const Json &body, const Json &store) {
  Json priced{{"items", body["items"]}, {"paymentStatus", "unpaid"}};
  const Json type = order.value("order_type", Json());
  priced["orderType"] = type == "takeaway" || type == "delivery" ? type : Json("dine-in");
  const Json branchId = order.value("branch_id", Json());
  if (listed(store, "branches", branchId)) priced["branchId"] = branchId;
  const Json marketplaceId = order.value("marketplace_id", Json());
  if (type == "delivery" && listed(store, "marketplaces", marketplaceId))
    priced["marketplaceId"] = marketplaceId;

  if (present(body, "discountAmount")) {
    priced["discountAmount"] = body["discountAmount"];
    priced["discountType"] = body.value("discountType", Json("fixed"));
  } else if (order.value("discount_type", Json()) == "percentage") {
    // The order keeps the money of a percentage discount; its percentage carries over.
    const double base = number(order.value("subtotal", Json())) -
                        number(order.value("scheduled_discount_amount", Json()));
    const double amount = number(order.value("discount_amount", Json()));
    priced["discountType"] = "percentage";
    priced["discountAmount"] = base > 0 ? std::round(amount / base * 10000.0) / 100.0 : 0.0;
  } else {
    priced["discountType"] = "fixed";
    priced["discountAmount"] = number(order.value("discount_amount", Json()));
  }
  priced["serviceChargePercentage"] =
      present(body, "serviceChargePercentage")
          ? body["serviceChargePercentage"]
          : Json(number(order.value("service_charge_percentage", Json())));
  return priced;
}

// Paid amount against a new total: "paid" when covered, "partial" when short, else as it was.
void settleAgainstTotal(Json &order) {
  const double total = number(order.value("total", Json()));
  const double paid = number(order.value("paid_amount", Json()));
  order["due_amount"] = std::max(0.0, roundMoney(total - paid));
  if (paid > 0) order["payment_status"] = paid >= total - 0.009 ? "paid" : "partial";
}

} // namespace

void installBillRoutes(FakeApi &api) {
  // Replaces the items and prices the order again; answers the order.
  api.tenantRoute(
      "PUT", "/api/tenant/orders/{id}/items", [](const RecordedRequest &request, Json &store) {
        Json *order = orderOf(request, store);
        if (!order) return Reply::error(404, "Order not found.");
        if (statusOf(*order) == "cancelled") return Reply::error(422, "Order is cancelled.");
        const Json body = request.json();
        if (!body.is_object()) return Reply::error(422, "The items must be a JSON object.");
        const Json items = body.value("items", Json());
        if (!items.is_array() || items.empty())
          return invalid("items", "The items field is required.");

        // Priced by the create route's code on a scratch store that shares the
        // menu, the price settings and the id counters.
        Json scratch = Json::object();
        for (const char *key :
             {"menuItems", "branches", "marketplaces", "vat", "deliveryFee", "counters"}) {
          if (store.contains(key)) scratch[key] = store[key];
        }
        auto result = createOrder(scratch, pricingBody(*order, body, store), {}, stamp());
        if (auto *refusal = std::get_if<Reply>(&result)) return *refusal;
        const Json &priced = std::get<Json>(result);
        // Adding a member to the store may move its orders: look the order up again.
        store["counters"]["orderItem"] = scratch["counters"]["orderItem"];

        order = orderOf(request, store);
        for (const char *key : {"items", "subtotal", "scheduled_discount_amount", "discount_type",
                                "discount_amount", "marketplace_discount_percentage",
                                "marketplace_discount_amount", "service_charge_percentage",
                                "service_charge_amount", "tax_amount", "delivery_fee", "total"})
          (*order)[key] = priced[key];
        settleAgainstTotal(*order);
        (*order)["edit_count"] = integer(order->value("edit_count", Json(0))) + 1;
        (*order)["updated_at"] = priced["created_at"];
        return Reply::json(*order);
      });

  // Settles what is due in one payment of the chosen method; answers the order.
  api.tenantRoute(
      "POST", "/api/tenant/orders/{id}/mark-paid", [](const RecordedRequest &request, Json &store) {
        Json *order = orderOf(request, store);
        if (!order) return Reply::error(404, "Order not found.");
        if (statusOf(*order) == "cancelled") return Reply::error(422, "Order is cancelled.");
        if (order->value("payment_status", Json()) == "paid")
          return Reply::error(422, "Order is already paid.");
        Json body = request.json();
        if (!body.is_object()) body = Json::object();
        const Json methodId = body.value("paymentMethodId", Json());
        if (!methodId.is_null() && !listed(store, "paymentMethods", methodId))
          return invalid("paymentMethodId", "The selected payment method is invalid.");
        const Json notes = body.value("paymentNotes", Json());
        const std::string now = stamp();
        const long long id = integer(order->value("id", Json()));
        const double total = number(order->value("total", Json()));
        const double due = roundMoney(total - number(order->value("paid_amount", Json())));
        if (due > 0) {
          auto paid = recordPayment(
              store, id, Json{{"amount", due}, {"paymentMethodId", methodId}, {"note", notes}},
              now);
          if (auto *refusal = std::get_if<Reply>(&paid)) return *refusal;
          order = rowById(store["orders"], id);
        }
        (*order)["payment_status"] = "paid";
        (*order)["paid_amount"] = total;
        (*order)["due_amount"] = 0.0;
        (*order)["payment_notes"] = notes;
        (*order)["updated_at"] = now;
        return Reply::json(*order);
      });

  // {"status": one of the order statuses}; answers the order.
  api.tenantRoute("POST", "/api/tenant/orders/{id}/update-status",
                  [](const RecordedRequest &request, Json &store) {
                    Json *order = orderOf(request, store);
                    if (!order) return Reply::error(404, "Order not found.");
                    const Json body = request.json();
                    const Json status = body.is_object() ? body.value("status", Json()) : Json();
                    if (!status.is_string() || !kStatuses.count(status.get<std::string>()))
                      return invalid("status", "The selected status is invalid.");
                    (*order)["status"] = status;
                    (*order)["updated_at"] = stamp();
                    return Reply::json(*order);
                  });
}

} // namespace kordal::fake::detail
