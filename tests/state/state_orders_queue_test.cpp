// The outbox summary and the queued orders built from it: rows shaped like the server's list,
// totals from the POS menu, kept until the fetched list holds the sent order.
#include "state_test_fixture.h"

#include "core/clock.h"
#include "features/orders/model/orders_model.h"

#include <QTimeZone>

namespace kordal {
namespace {

// Tests how queued orders are built from outbox rows and tracked. Rows are created offline through
// createOrder, or written directly with db->enqueue and picked up with reloadOutboxState.
// queuedOrders then shapes each row like a server list row and prices it against the POS menu set
// through AppStateProbe. The menu fixture has one item with variations and add-ons and one with a
// scheduled discount given as text, plus VAT, a service charge and a delivery fee. Further tests
// follow a queued order through sending, list refreshes and permanent failure. Others check that
// list identity is kept and that overlapping reloads end on the newest outbox.
const std::string kQueueOrders = "/api/tenant/orders";
const QString kQueueTenant = QStringLiteral("demo-restaurant");

// Item 101's default variation is "Full" at 580. Item 103 has no variations, a final price of 350
// and a scheduled discount written as the string "10", which still yields 35 off. Delivery is 60,
// free above 1500.
Json demoLikeMenu() {
  return Json{
      {"items",
       Json::array(
           {Json{{"id", 101},
                 {"name", "Kacchi Biryani"},
                 {"finalPrice", 320},
                 {"scheduledDiscountPercentage", 0},
                 {"variations",
                  Json::array(
                      {Json{{"id", 1001}, {"name", "Half"}, {"price", 320}},
                       Json{{"id", 1002}, {"name", "Full"}, {"price", 580}, {"isDefault", true}}})},
                 {"addons", Json::array({Json{{"id", 201}, {"name", "Extra egg"}, {"price", 30}},
                                         Json{{"id", 202}, {"name", "Borhani"}, {"price", 60}}})}},
            Json{{"id", 103},
                 {"name", "Beef Rezala"},
                 {"finalPrice", 350},
                 {"scheduledDiscountPercentage", "10"},
                 {"variations", Json::array()},
                 {"addons", Json::array()}}})},
      {"vat", Json{{"isVatEnabled", true},
                   {"vatPercentage", 5},
                   {"isServiceChargeEnabled", true},
                   {"serviceChargePercentage", 10}}},
      {"deliveryFee", Json{{"enabled", true}, {"amount", 60}, {"freeAbove", 1500}}}};
}

// Add-ons are passed as bare ids and wrapped into {"id": …} objects. Notes default to null.
Json line(qint64 item, Json variation, Json addons, int quantity, Json notes = nullptr) {
  Json a = Json::array();
  for (const Json &id : addons) a.push_back(Json{{"id", id}});
  return Json{{"menuItemId", item},
              {"menuVariationId", variation},
              {"addons", a},
              {"quantity", quantity},
              {"notes", notes}};
}

class OrdersQueueTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    signIn(fake::kAdminEmail);
    startSync();
    server.clearRequests();
  }
  // Reports a failure unless there is exactly one queued order, and returns an empty QueuedOrder
  // when there is none, so later checks fail instead of indexing an empty list.
  QueuedOrder onlyQueued() {
    const QList<QueuedOrder> q = state->queuedOrders();
    EXPECT_EQ(q.size(), 1);
    return q.isEmpty() ? QueuedOrder{} : q[0];
  }
};

TEST_F(OrdersQueueTest, QueuedRowHasTheListShapeAndRecomputedTotals) {
  AppStateProbe(*state).setPosMenu(demoLikeMenu());
  goOffline();
  // Item 999 is not on the menu, so it is dropped from the row. Item 101 is priced as Full 580
  // plus the egg add-on 30, which is 610 each.
  const Json payload{{"orderType", "dine-in"},
                     {"items", Json::array({line(101, 1002, Json::array({201}), 2, "less spicy"),
                                            line(999, nullptr, Json::array(), 1), // left the menu
                                            line(103, nullptr, Json::array(), 1)})},
                     {"discountType", "percentage"},
                     {"discountAmount", 10},
                     {"customerName", "Farhana"},
                     {"customerPhone", "01819000001"},
                     {"paymentMethodId", 2},
                     {"notes", "table by the window"}};
  ASSERT_TRUE(await(state->createOrder(payload)));
  const QueuedOrder q = onlyQueued();
  const Json &row = q.row;

  // Keys are collected in iteration order, and Json keeps insertion order, so the expected list
  // fixes the field order as well as the field names.
  std::vector<std::string> keys;
  for (auto it = row.begin(); it != row.end(); ++it) keys.push_back(it.key());
  const std::vector<std::string> expected = {"id",
                                             "order_number",
                                             "offline_ref",
                                             "offline_id",
                                             "offline_failed",
                                             "offline_error",
                                             "status",
                                             "order_type",
                                             "payment_status",
                                             "created_at",
                                             "customer_name",
                                             "customer_phone",
                                             "payment_method_id",
                                             "notes",
                                             "items",
                                             "subtotal",
                                             "discount_amount",
                                             "scheduled_discount_amount",
                                             "service_charge_amount",
                                             "tax_amount",
                                             "delivery_fee",
                                             "total",
                                             "service_charge_percentage",
                                             "paid_amount"};
  EXPECT_EQ(keys, expected);

  EXPECT_EQ(row["offline_id"], q.mutation.id.toStdString());
  EXPECT_EQ(row["offline_failed"], false);
  EXPECT_TRUE(row["offline_error"].is_null());
  EXPECT_EQ(row["status"], "pending");
  EXPECT_EQ(row["order_type"], "dine-in");
  EXPECT_EQ(row["payment_status"], "unpaid");
  EXPECT_EQ(row["customer_name"], "Farhana");
  EXPECT_EQ(row["payment_method_id"], 2);

  // Two items, not three: the line for 999 is gone.
  ASSERT_EQ(row["items"].size(), 2u);
  const Json &biryani = row["items"][0];
  // Unit price is 580 + 30 = 610, and the total is 2 × 610 = 1220; the variation name is appended
  // in parentheses.
  EXPECT_EQ(biryani, (Json{{"name", "Kacchi Biryani (Full)"},
                           {"variation_name", "Full"},
                           {"quantity", 2},
                           {"unit_price", 610.0},
                           {"total", 1220.0},
                           {"notes", "less spicy"},
                           {"addons", Json::array({Json{{"name", "Extra egg"}, {"price", 30}}})}}));
  EXPECT_EQ(row["items"][1]["name"], "Beef Rezala");
  EXPECT_TRUE(row["items"][1]["variation_name"].is_null());

  // 1220 + 350 = 1570; scheduled 10 % of 350 = 35; 10 % off 1535 = 153.5; base 1381.5;
  // service 10 % = 138.15; VAT 5 % of 1519.65 = 75.98; no delivery fee for dine-in.
  EXPECT_DOUBLE_EQ(row["subtotal"].get<double>(), 1570);
  EXPECT_DOUBLE_EQ(row["scheduled_discount_amount"].get<double>(), 35);
  EXPECT_DOUBLE_EQ(row["discount_amount"].get<double>(), 153.5);
  EXPECT_DOUBLE_EQ(row["service_charge_amount"].get<double>(), 138.15);
  EXPECT_DOUBLE_EQ(row["tax_amount"].get<double>(), 75.98);
  EXPECT_DOUBLE_EQ(row["delivery_fee"].get<double>(), 0);
  EXPECT_DOUBLE_EQ(row["total"].get<double>(), 1595.63);
  // The percentage comes from the menu because the payload gives none.
  EXPECT_DOUBLE_EQ(row["service_charge_percentage"].get<double>(), 10);
  EXPECT_DOUBLE_EQ(row["paid_amount"].get<double>(), 0);
}

TEST_F(OrdersQueueTest, PayloadServiceChargeAndPaidStatusWin) {
  AppStateProbe(*state).setPosMenu(demoLikeMenu());
  goOffline();
  // An explicit null service charge in the payload means 0, overriding the menu's 10.
  Json payload{{"orderType", "takeaway"},
               {"items", Json::array({line(103, nullptr, Json::array(), 2)})},
               {"serviceChargePercentage", nullptr},
               {"paymentStatus", "paid"},
               {"status", "completed"}};
  ASSERT_TRUE(await(state->createOrder(payload)));
  Json row = onlyQueued().row;
  EXPECT_DOUBLE_EQ(row["service_charge_percentage"].get<double>(), 0);
  EXPECT_DOUBLE_EQ(row["service_charge_amount"].get<double>(), 0);
  // 700 - 70 scheduled = 630, VAT 31.5.
  EXPECT_DOUBLE_EQ(row["total"].get<double>(), 661.5);
  // A paid payload sets paid_amount to the full total.
  EXPECT_DOUBLE_EQ(row["paid_amount"].get<double>(), 661.5);
  EXPECT_EQ(row["payment_status"], "paid");
  EXPECT_EQ(row["status"], "completed");
}

TEST_F(OrdersQueueTest, PaidPayloadWithNothingLeftInTheMenuIsUnpaid) {
  // With no item left the total is 0, so "paid" falls back to "unpaid"; a missing order type
  // becomes "takeaway".
  goOffline(); // empty POS menu: every item is gone, the total is 0
  Json payload{{"items", Json::array({line(103, nullptr, Json::array(), 1)})},
               {"paymentStatus", "paid"}};
  ASSERT_TRUE(await(state->createOrder(payload)));
  const Json row = onlyQueued().row;
  EXPECT_TRUE(row["items"].empty());
  EXPECT_EQ(row["total"], 0.0);
  EXPECT_EQ(row["payment_status"], "unpaid");
  EXPECT_EQ(row["order_type"], "takeaway");
}

TEST_F(OrdersQueueTest, MalformedPayloadsNeverFail) {
  goOffline();
  AppStateProbe(*state).setPosMenu(demoLikeMenu());
  // Rows written straight to the database skip createOrder, so malformed values reach the row
  // builder.
  await(db->enqueue(Json{{"items", "not a list"}, {"discountAmount", "x"}},
                    QString::fromStdString(kQueueOrders), kQueueTenant));
  // The bare number 42 is skipped as a line. The strings "101" and "3" parse as an item id and a
  // quantity.
  await(db->enqueue(Json{{"items", Json::array({42, Json{{"menuItemId", "101"},
                                                         {"menuVariationId", "zz"},
                                                         {"quantity", "3"}}})}},
                    QString::fromStdString(kQueueOrders), kQueueTenant));
  await(state->reloadOutboxState());
  const QList<QueuedOrder> q = state->queuedOrders();
  ASSERT_EQ(q.size(), 2);
  // An "items" value that is not a list gives no items, and the discount "x" causes no failure.
  EXPECT_TRUE(q[0].row["items"].empty());
  ASSERT_EQ(q[1].row["items"].size(), 1u);
  // A variation id that does not parse is 0: no such variation, so the default one prices it.
  EXPECT_EQ(q[1].row["items"][0]["quantity"], 3);
  EXPECT_EQ(q[1].row["items"][0]["unit_price"], 580.0);
}

TEST_F(OrdersQueueTest, SentOrderStaysListedUntilTheFetchedListHoldsIt) {
  // With the POST dropped, createOrder queues the sale and still succeeds; lastOfflineRef then
  // holds its reference.
  server.addFault("POST", kQueueOrders, fake::Fault::drop());
  ASSERT_TRUE(await(state->createOrder(Json{
      {"orderType", "takeaway"}, {"items", Json::array({line(104, nullptr, Json::array(), 1)})}})));
  const QString ref = *state->lastOfflineRef();
  ASSERT_EQ(state->queuedOrderMutations()->size(), 1);

  // Sent, but the list cannot be fetched yet.
  server.clearFaults();
  // The flush sends the order, but the list fetch that follows answers 500.
  server.addFault("GET", kQueueOrders, fake::Fault::answer(500));
  await(state->flushQueue());
  ASSERT_TRUE(waitUntil([&] { return !state->refreshing(); }));
  EXPECT_EQ(state->pendingCount(), 0);
  ASSERT_EQ(state->queuedOrders().size(), 1) << "a sent order vanished before the list held it";
  // Until the server's list holds it, the queued row shows the offline reference as its order
  // number.
  EXPECT_EQ(state->queuedOrders()[0].row["order_number"], ref.toStdString());

  // A list without it (a branch with no orders) keeps it too.
  server.clearFaults();
  // Both the state and the session store get branch 99, so refreshOrders fetches that branch's
  // empty list.
  AppStateProbe(*state).setBranch(QStringLiteral("99"));
  state->sessionStore().setBranchId(QStringLiteral("99"));
  await(state->refreshOrders());
  EXPECT_EQ(state->queuedOrders().size(), 1);

  AppStateProbe(*state).setBranch(std::nullopt);
  state->sessionStore().setBranchId(std::nullopt);
  // Without a branch the fetched list holds the sent order, and the queued row is dropped.
  await(state->refreshOrders());
  EXPECT_TRUE(state->queuedOrders().isEmpty());
}

TEST_F(OrdersQueueTest, OrderFailedForGoodStaysListedAndStopsCounting) {
  goOffline();
  ASSERT_TRUE(await(state->createOrder(Json{
      {"orderType", "takeaway"}, {"items", Json::array({line(999, nullptr, Json::array(), 1)})}})));
  EXPECT_EQ(state->pendingCount(), 1);
  // Going online starts an immediate flush; the fake server refuses item 999 with a 422.
  connectivity.setOnline(true); // the engine sends at once; the fake refuses the item
  // A row that failed for good stops counting as pending, yet stays in the queued list.
  ASSERT_TRUE(waitUntil([&] { return !sync->flushing() && state->pendingCount() == 0; }));
  const QueuedOrder q = onlyQueued();
  EXPECT_EQ(q.row["offline_failed"], true);
  // The error text is the status code, a colon, then the server's message.
  EXPECT_EQ(q.row["offline_error"], "422: The selected menu item is invalid.");
}

TEST_F(OrdersQueueTest, UnchangedOutboxKeepsTheListsIdentity) {
  goOffline();
  ASSERT_TRUE(await(
      state->createOrder(Json{{"items", Json::array({line(104, nullptr, Json::array(), 1)})}})));
  const auto orders = state->queuedOrderMutations();
  const auto payments = state->queuedPayments();
  await(state->reloadOutboxState());
  // Pointer comparisons: a reload with nothing changed must keep the same list objects.
  EXPECT_EQ(state->queuedOrderMutations(), orders);
  EXPECT_EQ(state->queuedPayments(), payments);

  ASSERT_TRUE(
      await(state->recordOrderPayment(std::nullopt, orders->at(0).id, 10, 1, std::nullopt)));
  EXPECT_EQ(state->queuedOrderMutations(), orders);
  EXPECT_NE(state->queuedPayments(), payments);
  EXPECT_EQ(state->queuedPayments()->size(), 1);
}

TEST_F(OrdersQueueTest, OverlappingReloadsEndWithTheNewestOutbox) {
  goOffline();
  // The first reload starts before the enqueue and the second after it; the second is awaited
  // first. The older reload, finishing last, must not replace the newer outbox with its empty
  // snapshot.
  auto first = state->reloadOutboxState();
  await(db->enqueue(Json{{"items", Json::array()}}, QString::fromStdString(kQueueOrders),
                    kQueueTenant));
  auto second = state->reloadOutboxState();
  await(std::move(second));
  await(std::move(first));
  EXPECT_EQ(state->pendingCount(), 1);
  EXPECT_EQ(state->queuedOrderMutations()->size(), 1);
}

// A queued order and a server order made at the same moment show the same wall clock.
class OrdersTimeDhaka : public OrdersQueueTest {
protected:
  // Clears the clock override after the base teardown so later tests see the real clock.
  void TearDown() override {
    OrdersQueueTest::TearDown();
    Clock::setOverride({});
  }
};

TEST_F(OrdersTimeDhaka, QueuedOrderShowsTheSameTimeAsAServerOrder) {
  // The expected texts assume a local offset of +6 hours, so the test is skipped under any other
  // offset.
  if (QDateTime::currentDateTime().offsetFromUtc() != 6 * 3600)
    GTEST_SKIP() << "runs with TZ=Asia/Dhaka";
  // Late evening: the UTC date is still the same, the UTC hour is six hours earlier.
  const QDateTime moment(QDate(2025, 1, 5), QTime(23, 30, 12));
  Clock::setOverride([moment] { return moment; });

  const Json payload{{"orderType", "takeaway"},
                     {"items", Json::array({line(104, nullptr, Json::array(), 1)})}};
  // Created online, so the order reaches the fake server's store; back() is the newest order
  // there.
  ASSERT_TRUE(await(state->createOrder(payload)));
  Json server0;
  server.withStore([&](Json &s) { server0 = s["orders"].back(); });

  goOffline();
  ASSERT_TRUE(await(state->createOrder(payload)));
  const Json queued = onlyQueued().row;

  const std::optional<QString> serverText = orderCreatedAt(server0);
  const std::optional<QString> queuedText = orderCreatedAt(queued);
  ASSERT_TRUE(serverText && queuedText);
  // The queued stamp keeps the local wall time 23:30 with a "Z", not the UTC hour 17:30; the
  // checks below require its formatted stamp and day to match the server order's.
  EXPECT_EQ(*queuedText, QStringLiteral("2025-01-05T23:30:12.000Z"));
  EXPECT_EQ(formatStamp(queuedText), formatStamp(serverText));
  EXPECT_EQ(formatDay(queuedText), formatDay(serverText));
  EXPECT_EQ(formatClock(queuedText), QStringLiteral("11:30 PM"));
}

} // namespace
} // namespace kordal
