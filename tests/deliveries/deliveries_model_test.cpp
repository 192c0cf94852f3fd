// The deliveries screen's pure rules: riders list shapes, an order's rider, the dispatcher's
// rows and figures under each filter, the rider's next step, the reject body and card lines.

#include "features/deliveries/model/deliveries_model.h"

#include <gtest/gtest.h>

namespace kordal {
namespace {

Json parse(const char *text) { return Json::parse(text); }

// riderOptions reads a bare array or the array under "data", and anything else yields an empty
// list. A string id such as "6" reads as 6. An empty phone becomes no phone. The snake-case count
// wins when both are present, so 1 is kept over 9. An entry that is not a map still yields one
// default RiderOption rather than being skipped.
TEST(DeliveriesModel, RidersComeFromAListOrItsDataAndNothingElse) {
  const struct {
    const char *what;
    const char *body;
    QList<RiderOption> expected;
  } cases[] = {
      {"bare list, camel count",
       R"([{"id": 4, "name": "Jamal", "phone": "017", "activeDeliveries": 2}])",
       {RiderOption{4, QStringLiteral("Jamal"), QStringLiteral("017"), 2}}},
      {"data list, snake count first",
       R"({"data": [{"id": "6", "name": "Rafiq", "phone": "", "active_deliveries": 1, "activeDeliveries": 9}]})",
       {RiderOption{6, QStringLiteral("Rafiq"), std::nullopt, 1}}},
      {"an entry that is not a map reads as empty", R"([7])", {RiderOption{}}},
      {"a map without data", R"({"riders": [{"id": 1}]})", {}},
      {"data that is not a list", R"({"data": {"id": 1}})", {}},
      {"a text", R"("riders")", {}},
      {"null", "null", {}},
  };
  // SCOPED_TRACE tags each failure with the case's description, because every case runs through
  // the same EXPECT_EQ.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(riderOptions(parse(c.body)), c.expected);
  }
}

// The keys are tried in order: rider_id, then riderId, then rider.id. A present value below one
// ends the search as no rider; it does not fall through. So {"rider_id": 0, "riderId": 5} gives
// none. A null rider_id is treated as absent, so {"rider_id": null, "rider": {"id": 3}} gives 3.
TEST(DeliveriesModel, RiderIdReadsThreeKeysAndCountsBelowOneAsNone) {
  const struct {
    const char *order;
    std::optional<qint64> expected;
  } cases[] = {
      {R"({"rider_id": 4, "riderId": 5, "rider": {"id": 6}})", 4},
      {R"({"riderId": "5", "rider": {"id": 6}})", 5},
      {R"({"rider": {"id": 6}})", 6},
      {R"({"rider_id": 0, "riderId": 5})", std::nullopt},
      {R"({"rider_id": -1})", std::nullopt},
      {R"({"rider_id": null, "rider": {"id": 3}})", 3},
      {R"({"rider": null})", std::nullopt},
      {R"({})", std::nullopt},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.order);
    EXPECT_EQ(orderRiderId(parse(c.order)), c.expected);
  }
}

// An order takes a rider when its type, under either order_type or orderType, is "delivery" and
// its status is not delivered, completed or cancelled. A missing status or "on_hold" still counts
// as open. A missing type counts as not a delivery.
TEST(DeliveriesModel, OnlyOpenDeliveriesTakeARider) {
  const struct {
    const char *order;
    bool expected;
  } cases[] = {
      {R"({"order_type": "delivery", "status": "ready"})", true},
      {R"({"order_type": "delivery"})", true},
      {R"({"orderType": "delivery", "status": "on_hold"})", true},
      {R"({"order_type": "delivery", "status": "delivered"})", false},
      {R"({"order_type": "delivery", "status": "completed"})", false},
      {R"({"order_type": "delivery", "status": "cancelled"})", false},
      {R"({"order_type": "takeaway", "status": "ready"})", false},
      {R"({"status": "ready"})", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.order);
    EXPECT_EQ(canAssignRider(parse(c.order)), c.expected);
  }
}

// Deliveries 1–6 and two orders that are not deliveries.
const char *kOrders = R"([
  {"id": 1, "order_type": "delivery", "rider_id": 4},
  {"id": 2, "order_type": "delivery", "delivery_status": "assigned", "rider_id": 4},
  {"id": 3, "order_type": "delivery", "deliveryStatus": "assigned"},
  {"id": 4, "order_type": "delivery", "delivery_status": "out_for_pickup", "rider": {"id": 6}},
  {"id": 5, "order_type": "delivery", "delivery_status": "rejected", "rider_id": 0},
  {"id": 6, "orderType": "delivery", "delivery_status": ""},
  {"id": 7, "delivery_status": "assigned", "rider_id": 4},
  {"id": 8, "order_type": "dine-in", "rider_id": 4},
  "not an order"
])";

// The ids are kept in row order, so comparing against an expected list also checks that the filter
// preserves the source order.
QList<qint64> ids(const Json &rows) {
  QList<qint64> out;
  for (const Json &row : rows) out << orderId(row);
  return out;
}

// Only orders 1–6 are kept: 7 has no type, 8 is dine-in, and the string entry is not an order. The
// second figure counts rows without a rider id of one or more. Under "all" those are 3, 5 (its
// rider_id is 0) and 6, giving {6, 3]. Order 6's empty delivery_status counts as no state, so it
// lands under "unassigned". Order 3's camel-case deliveryStatus puts it under "assigned". A filter
// naming any other state keeps the rows with exactly that state, as with 4 under "out_for_pickup".
TEST(DeliveriesModel, TheFilterKeepsDeliveriesByStateAndFiguresCountRiderIds) {
  const struct {
    const char *filter;
    QList<qint64> rows;
    DeliveryFigures figures;
  } cases[] = {
      {"all", {1, 2, 3, 4, 5, 6}, {6, 3}},
      // A rider without a delivery state is still unassigned; the figure counts rider ids.
      {"unassigned", {1, 6}, {2, 1}},
      {"assigned", {2, 3}, {2, 1}},
      {"rejected", {5}, {1, 1}},
      {"picked_up", {}, {0, 0}},
      // A state the app does not know is listed only under "all".
      {"out_for_pickup", {4}, {1, 0}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.filter);
    const Json rows = deliveryOrders(parse(kOrders), QString::fromLatin1(c.filter));
    EXPECT_EQ(ids(rows), c.rows);
    EXPECT_EQ(deliveryFigures(rows), c.figures);
  }
  // A wrapper holding an empty list yields no rows at all, not one empty row.
  EXPECT_TRUE(deliveryOrders(parse(R"({"data": []})"), QStringLiteral("all")).empty());
}

// The chain runs none/assigned → picked_up → on_the_way → delivered. Each terminal or unknown
// state gives no next step. Matching is case-sensitive, so "Assigned" gives none.
TEST(DeliveriesModel, EachStepHasOneNextStep) {
  const struct {
    std::optional<QString> state;
    std::optional<QString> next;
  } cases[] = {
      {std::nullopt, QStringLiteral("picked_up")},
      {QStringLiteral("assigned"), QStringLiteral("picked_up")},
      {QStringLiteral("picked_up"), QStringLiteral("on_the_way")},
      {QStringLiteral("on_the_way"), QStringLiteral("delivered")},
      {QStringLiteral("delivered"), std::nullopt},
      {QStringLiteral("rejected"), std::nullopt},
      {QStringLiteral("returned_to_shop"), std::nullopt},
      {QStringLiteral("Assigned"), std::nullopt},
  };
  for (const auto &c : cases) {
    // A missing state is traced as "(none)", because SCOPED_TRACE needs text to print.
    SCOPED_TRACE(c.state.value_or(QStringLiteral("(none)")).toStdString());
    EXPECT_EQ(nextDeliveryStatus(c.state), c.next);
  }
}

// The reason is trimmed of spaces, tabs and newlines. An empty result drops the "reason" key and
// leaves {}, rather than sending an empty string. Non-Latin text passes through unchanged once it
// is read with fromUtf8.
TEST(DeliveriesModel, TheRejectBodyCarriesOnlyATrimmedReason) {
  const struct {
    const char *reason;
    Json body;
  } cases[] = {
      {"   ", Json::object()},
      {"", Json::object()},
      {" late ", Json{{"reason", "late"}}},
      {"\n  Customer not home\t", Json{{"reason", "Customer not home"}}},
      {"রাস্তা বন্ধ", Json{{"reason", "রাস্তা বন্ধ"}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.reason);
    EXPECT_EQ(rejectBody(QString::fromUtf8(c.reason)), c.body);
  }
}

// Only the first six of nine items become lines. A fractional quantity is cut down, so 1.9 reads
// 1. A numeric string reads as its number, so "3" reads 3. An unreadable or missing quantity reads
// 0. A missing name leaves nothing after "× ".
TEST(DeliveriesModel, ACardListsTheFirstSixItems) {
  const Json nine = parse(R"({"items": [
    {"quantity": 2, "name": "Kacchi"}, {"quantity": 1.9, "name": "Lassi"},
    {"quantity": "3", "name": "Singara"}, {"quantity": "x", "name": "Cha"},
    {"name": "Fuchka"}, {"quantity": 1}, {"quantity": 7, "name": "Seven"},
    {"quantity": 8, "name": "Eight"}, {"quantity": 9, "name": "Nine"}]})");
  EXPECT_EQ(riderItemLines(nine),
            (QStringList{QStringLiteral("2 × Kacchi"), QStringLiteral("1 × Lassi"),
                         QStringLiteral("3 × Singara"), QStringLiteral("0 × Cha"),
                         QStringLiteral("0 × Fuchka"), QStringLiteral("1 × ")}));
  // When "items" is not a list, there are no lines.
  EXPECT_TRUE(riderItemLines(parse(R"({"items": "none"})")).isEmpty());
}

// The phone and "N <word>" are joined with " · ". Each part is dropped when it is missing: no
// phone, or a count of zero or below. With both gone, the line is empty.
TEST(DeliveriesModel, APickerLineJoinsThePhoneAndTheActiveCount) {
  const struct {
    RiderOption rider;
    const char *expected;
  } cases[] = {
      {{4, QStringLiteral("Jamal"), QStringLiteral("01711000004"), 2}, "01711000004 · 2 active"},
      {{4, QStringLiteral("Jamal"), std::nullopt, 3}, "3 active"},
      {{4, QStringLiteral("Jamal"), QStringLiteral("017"), 0}, "017"},
      {{4, QStringLiteral("Jamal"), std::nullopt, -1}, ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(riderOptionDetail(c.rider, QStringLiteral("active")), QString::fromUtf8(c.expected));
}

} // namespace
} // namespace kordal
