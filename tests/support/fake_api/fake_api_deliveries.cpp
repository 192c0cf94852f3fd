// Routes of the deliveries screen: the riders list, a dispatcher's rider assignment and the
// rider's delivery steps and rejections, all on the order store, so the order list and the
// rider's lists follow each write. The store's "ridersBareList" switch answers the riders as a
// bare list with "activeDeliveries" instead of {"data": rows} with "active_deliveries".
#include "support/fake_api/fake_api_internal.h"

#include "core/clock.h"

namespace kordal::fake::detail {

namespace {

// This is the only forward path the status route walks. Any other delivery_status, such as
// "rejected", cannot advance.
const char *const kDeliverySteps[] = {"assigned", "picked_up", "on_the_way", "delivered"};

// Formats the local time of Clock::now() as yyyy-MM-ddTHH:mm:ss, adds six zero fraction digits and
// appends a literal "Z".
std::string deliveryStamp() {
  return Clock::now()
             .toLocalTime()
             .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.000000"))
             .toStdString() +
         "Z";
}

std::string textOf(const Json &value, const std::string &fallback = {}) {
  return value.is_string() ? value.get<std::string>() : fallback;
}

Json *deliveryOrderOf(const RecordedRequest &request, Json &store) {
  const std::string id = request.param("id");
  // The id must be non-empty and all digits, so "12a" or "-1" ends as a 404 without a lookup.
  if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) return nullptr;
  // Indexing adds "orders" when it is absent; a value that is not an array means no order is
  // found.
  if (!store["orders"].is_array()) return nullptr;
  return rowById(store["orders"], integer(Json(id)));
}

// A rider is a user of type "rider" whose tenants list holds the current tenant id.
bool isRider(const Json &user, const std::string &tenant) {
  if (!user.is_object() || user.value("type", Json()) != "rider") return false;
  for (const Json &id : user.value("tenants", Json::array()))
    if (id == tenant) return true;
  return false;
}

bool closedOrder(const Json &order) {
  // A missing status counts as "pending", so such an order is open.
  const std::string status = textOf(order.value("status", Json()), "pending");
  return status == "delivered" || status == "completed" || status == "cancelled";
}

long long riderOf(const Json &order) { return integer(order.value("rider_id", Json())); }

// Counts open orders held by the rider whose delivery step is not yet "delivered". Example: a
// rider with one "assigned" order, one "on_the_way" order and one order whose status is
// "delivered" has 2.
long long activeDeliveries(const Json &store, long long riderId) {
  long long count = 0;
  for (const Json &order : store.value("orders", Json::array())) {
    if (riderOf(order) != riderId || closedOrder(order)) continue;
    if (order.value("delivery_status", Json()) == "delivered") continue;
    ++count;
  }
  return count;
}

void clearRider(Json &order) {
  // The keys are set to null rather than erased, so list rows still show rider_id: null.
  order["rider_id"] = nullptr;
  order["rider"] = nullptr;
}

// The order of the signed-in rider named by the path; null when it is not theirs.
Json *ridersOwnOrder(const RecordedRequest &request, Json &store) {
  Json *order = deliveryOrderOf(request, store);
  const long long riderId = integer(signedInUser(request, store).value("id", Json()));
  // An order held by another rider, or a request with no signed-in id, answers as not found.
  if (!order || riderId <= 0 || riderOf(*order) != riderId) return nullptr;
  return order;
}

} // namespace

void installDeliveryRoutes(FakeApi &api) {
  api.tenantRoute("GET", "/api/tenant/riders", [](const RecordedRequest &, Json &store) {
    // The tenant id is read from the store's "tenant" object; a non-string id becomes "".
    const std::string tenant = textOf(store["tenant"].value("id", Json()));
    const bool bare = store.value("ridersBareList", false);
    Json rows = Json::array();
    for (const Json &user : store.value("users", Json::array())) {
      if (!isRider(user, tenant)) continue;
      const long long id = integer(user.value("id", Json()));
      rows.push_back(
          Json{{"id", id},
               {"name", user.value("name", Json())},
               {"phone", user.value("phone", Json())},
               {bare ? "activeDeliveries" : "active_deliveries", activeDeliveries(store, id)}});
    }
    if (bare) return Reply::json(rows);
    return Reply::json(Json{{"data", rows}});
  });

  // {"riderId": a rider's id} assigns the rider; {"riderId": null} takes the rider off.
  api.tenantRoute(
      "POST", "/api/tenant/orders/{id}/assign-rider",
      [](const RecordedRequest &request, Json &store) {
        Json *order = deliveryOrderOf(request, store);
        if (!order) return Reply::error(404, "Order not found.");
        if (order->value("order_type", Json()) != "delivery")
          return Reply::error(422, "Only delivery orders have a rider.");
        // Checks run in this order: order found, delivery type, still open, then the body. So an
        // unknown order answers 404 whatever the body holds.
        if (closedOrder(*order)) return Reply::error(422, "A closed order cannot be reassigned.");
        const Json body = request.json();
        if (!body.is_object() || !body.contains("riderId"))
          return Reply::error(422, "The rider id field is required.");
        const Json riderId = body["riderId"];
        // A null riderId takes the rider off and drops delivery_status entirely.
        if (riderId.is_null()) {
          clearRider(*order);
          order->erase("delivery_status");
        } else {
          const std::string tenant = textOf(store["tenant"].value("id", Json()));
          const Json *user = rowById(store["users"], integer(riderId));
          // The id must name a rider of this tenant; otherwise the reply is 422 and the order is
          // left unchanged.
          if (!user || !isRider(*user, tenant))
            return Reply::error(422, "The selected rider is not valid.");
          (*order)["rider_id"] = integer(riderId);
          (*order)["rider"] = {{"id", integer(riderId)},
                               {"name", user->value("name", Json())},
                               {"phone", user->value("phone", Json())}};
          (*order)["delivery_status"] = "assigned";
        }
        (*order)["updated_at"] = deliveryStamp();
        // Assignment always resets the step to "assigned", even for an order already on the way.
        // The reply's data is the order rebuilt by orderListRow after the edits.
        return Reply::json(Json{{"message", "Rider updated."}, {"data", orderListRow(*order)}});
      });

  // {"status": the next step}: one step at a time, else 422.
  api.tenantRoute(
      "POST", "/api/tenant/rider/orders/{id}/delivery-status",
      [](const RecordedRequest &request, Json &store) {
        Json *order = ridersOwnOrder(request, store);
        if (!order) return Reply::error(404, "Delivery not found.");
        const Json body = request.json();
        const std::string wanted = body.is_object() ? textOf(body.value("status", Json())) : "";
        // A missing step counts as "assigned", and the loop finds the step after the current one.
        // From "picked_up" only "on_the_way" is accepted and "delivered" answers 422. From
        // "delivered" or an unknown step, next stays empty and every request answers 422.
        const std::string current = textOf(order->value("delivery_status", Json()), "assigned");
        std::string next;
        for (std::size_t i = 0; i + 1 < std::size(kDeliverySteps); ++i)
          if (current == kDeliverySteps[i]) next = kDeliverySteps[i + 1];
        if (next.empty() || wanted != next)
          return Reply::error(422, "A delivery moves one step at a time.");
        (*order)["delivery_status"] = next;
        (*order)["updated_at"] = deliveryStamp();
        // Only delivery_status and updated_at change; the order's own status is left as it was.
        return Reply::json(Json{{"message", "Delivery updated."}, {"data", orderListRow(*order)}});
      });

  // {"reason": text} or {}: the rider hands the delivery back.
  api.tenantRoute(
      "POST", "/api/tenant/rider/orders/{id}/reject",
      [](const RecordedRequest &request, Json &store) {
        Json *order = ridersOwnOrder(request, store);
        if (!order) return Reply::error(404, "Delivery not found.");
        const Json body = request.json();
        // A reason is optional; when it is absent, reject_reason is stored as null.
        if (!body.is_object()) return Reply::error(422, "The body must be a map.");
        (*order)["delivery_status"] = "rejected";
        (*order)["reject_reason"] = body.value("reason", Json());
        // The rejection is accepted from any step. Clearing the rider drops the order from the
        // rider's active count and from later ridersOwnOrder checks, so a second reject by the
        // same rider answers 404.
        clearRider(*order);
        (*order)["updated_at"] = deliveryStamp();
        return Reply::json(Json{{"message", "Delivery rejected."}, {"data", orderListRow(*order)}});
      });
}

} // namespace kordal::fake::detail
