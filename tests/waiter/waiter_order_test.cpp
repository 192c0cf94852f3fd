// The order entry by its element keys over the fake API: the cart's lines and keys, the options
// and review sheets, the body sent (from the fake's request log), the outlet rule, the guest
// count, one send per press, offline and refused sends.

#include "waiter_fixture.h"

#include "features/pos/pos_guest_count.h"
#include "features/waiter/waiter_item_grid.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>

namespace kordal {
namespace {

// Dish 7 defaults to Half at 200, with add-ons Egg 25 (id 10) and Beef 80 (id 9). Dish 8 claims
// variations but lists none. Dish 12's 10 percent discount prices it at 45. The grid shows them in
// the order 7, 8, 12.
const char *kOptionsMenu = R"({
  "categories": [{"id": 1, "name": "Mains"}, {"id": 2, "name": "Sides"}],
  "items": [
    {"id": 7, "name": "Bhuna Khichuri", "categoryId": 1, "hasVariations": true,
     "finalPrice": 200,
     "variations": [{"id": 3, "name": "Half", "price": 200, "finalPrice": 200, "isDefault": true},
                    {"id": 4, "name": " Full ", "price": 350, "finalPrice": 350}],
     "addons": [{"id": 10, "name": "Egg", "price": 25}, {"id": 9, "name": "Beef", "price": 80}]},
    {"id": 8, "name": "Plain Rice", "categoryId": 2, "hasVariations": true, "finalPrice": 60,
     "variations": [], "addons": []},
    {"id": 12, "name": "Dal", "categoryId": 2, "finalPrice": 50, "regularPrice": 55,
     "scheduledDiscountPercentage": 10}
  ],
  "tables": [{"id": 1, "name": "T1", "tableNumber": "1"}],
  "requireGuestCount": false})";

class WaiterOrderTest : public WaiterTest {
protected:
  // Stores the menu without notifyChanged, so each test calls it before openOrder and the screen
  // reads this menu as it opens.
  void useOptionsMenu() {
    menu = Json::parse(kOptionsMenu);
    AppStateProbe(*state).setPosMenu(menu);
  }
  void tap(qint64 id) {
    WaiterItemGrid *grid = order->grid();
    // Rows are looked up by the key "waiter-item-<id>"; a missing dish fails here instead of
    // tapping row −1.
    const int row = grid->model()->rowOfKey(QStringLiteral("waiter-item-%1").arg(id));
    ASSERT_GE(row, 0) << id;
    grid->tapRow(row);
    settleEvents(3);
  }
  std::vector<std::pair<QString, int>> lines() const {
    std::vector<std::pair<QString, int>> out;
    // Each line becomes its line key and quantity, in the cart's order.
    for (const PosCart::Line &line : order->cart().lines())
      out.emplace_back(waiterLineKey(line.key), line.quantity);
    return out;
  }
  void review() {
    click(QStringLiteral("waiter-review"));
    // The review sheet counts as open once its send button exists, and the guests field is only
    // found while it is open.
    ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("waiter-send")) != nullptr; }));
  }
  void typeGuests(const QString &text) {
    auto *field = find<PosGuestCountField>(QStringLiteral("waiter-guests"));
    ASSERT_NE(field, nullptr);
    field->edit()->setText(text);
    settleEvents(1);
  }
  QString optionPrice() const {
    // The sheet's running price is the unit price with add-ons times the chosen quantity.
    return find<QLabel>(QStringLiteral("waiter-option-price"))->text();
  }
};

using Lines = std::vector<std::pair<QString, int>>;

TEST_F(WaiterOrderTest, PlainTapsMergeAndOptionsMakeTheirOwnLines) {
  useOptionsMenu();
  openOrder(table(1));
  for (int i = 0; i < 3; ++i) tap(12);
  EXPECT_EQ(lines(), (Lines{{QStringLiteral("12-null-"), 3}}));
  // Row 2 is dish 12, after 7 and 8, and its badge shows the three merged taps.
  EXPECT_EQ(order->grid()->model()->data(order->grid()->model()->index(2),
                                         WaiterItemGridModel::QuantityRole),
            3);
  // Add-ons in either order are one line; another variation is another.
  order->_addToCart(7, 3, {10, 9}, 1);
  order->_addToCart(7, 3, {9, 10}, 2);
  order->_addToCart(7, 4, {9, 10}, 1);
  order->_addToCart(7, 3, {}, 1);
  EXPECT_EQ(lines(), (Lines{{QStringLiteral("12-null-"), 3},
                            {QStringLiteral("7-3-9,10"), 3},
                            {QStringLiteral("7-4-9,10"), 1},
                            {QStringLiteral("7-3-"), 1}}));
  // The cell's badge sums every line of the dish.
  EXPECT_EQ(order->grid()->model()->data(order->grid()->model()->index(0),
                                         WaiterItemGridModel::QuantityRole),
            5);
  // "&&" is Qt's escape for one ampersand. The 8 is 3 + 3 + 1 + 1 units. The total is 3 × 45 + 3 ×
  // 305 + 455 + 200 = 1,705, where 305 is Half 200 + Egg 25 + Beef 80 and 455 is Full 350 + 105.
  EXPECT_EQ(find<QPushButton>(QStringLiteral("waiter-review"))->text(),
            QStringLiteral("Review && send · 8 · ") + QStringLiteral("৳1,705.00"));
}

TEST_F(WaiterOrderTest, OptionsSheetPricesTheChoiceAndAddsIt) {
  useOptionsMenu();
  openOrder(table(1));
  tap(7);
  ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("waiter-option-add")) != nullptr; }));
  // The sheet opens on the default variation at quantity 1, where minus is disabled.
  EXPECT_EQ(optionPrice(), QStringLiteral("৳200.00")) << "the default variation";
  EXPECT_FALSE(find<QPushButton>(QStringLiteral("waiter-option-minus"))->isEnabled());
  click(QStringLiteral("waiter-variation-4"));
  EXPECT_EQ(optionPrice(), QStringLiteral("৳350.00"));
  click(QStringLiteral("waiter-addon-10"));
  click(QStringLiteral("waiter-addon-9"));
  // Full 350 + Egg 25 + Beef 80 = 455.
  EXPECT_EQ(optionPrice(), QStringLiteral("৳455.00"));
  click(QStringLiteral("waiter-option-plus"));
  // Two units double it to 910.
  EXPECT_EQ(optionPrice(), QStringLiteral("৳910.00"));
  EXPECT_TRUE(find<QPushButton>(QStringLiteral("waiter-option-minus"))->isEnabled());
  click(QStringLiteral("waiter-addon-10"));
  // A second press takes the egg off again: (350 + 80) × 2 = 860.
  EXPECT_EQ(optionPrice(), QStringLiteral("৳860.00"));
  click(QStringLiteral("waiter-variation-4"));
  EXPECT_TRUE(find<QPushButton>(QStringLiteral("waiter-variation-4"))->isChecked())
      << "a chosen size stays chosen";
  click(QStringLiteral("waiter-option-add"));
  ASSERT_TRUE(waitUntil([&] { return !order->cart().isEmpty(); }));
  // The line keeps variation 4 and only Beef (id 9), at quantity 2.
  EXPECT_EQ(lines(), (Lines{{QStringLiteral("7-4-9"), 2}}));

  // A dish marked with variations but without any offers only the quantity; dismissing adds
  // nothing.
  tap(8);
  ASSERT_TRUE(waitUntil([&] { return order->optionsSheet() != nullptr; }));
  detail::WaiterOptionsSheet *sheet = order->optionsSheet();
  EXPECT_TRUE(sheet->findChildren<QPushButton *>(QRegularExpression("^waiter-(variation|addon)-"))
                  .isEmpty());
  // Without a variation the sheet prices the dish's final price, 60.
  EXPECT_EQ(optionPrice(), QStringLiteral("৳60.00"));
  sheet->dismiss();
  settleEvents(3);
  EXPECT_EQ(lines(), (Lines{{QStringLiteral("7-4-9"), 2}}));
}

TEST_F(WaiterOrderTest, ReviewStepsLinesAndKeepsTheSheetOpenWhenEmpty) {
  useOptionsMenu();
  openOrder(table(1));
  tap(12);
  order->_addToCart(7, 3, {10, 9}, 1);
  EXPECT_FALSE(find<QPushButton>(QStringLiteral("waiter-review"))->text().isEmpty());
  review();
  // Step buttons are named "waiter-minus-" or "waiter-plus-" followed by the line key.
  EXPECT_NE(find(QStringLiteral("waiter-minus-12-null-")), nullptr);
  EXPECT_NE(find(QStringLiteral("waiter-plus-7-3-9,10")), nullptr);
  click(QStringLiteral("waiter-plus-7-3-9,10"));
  EXPECT_EQ(lines(), (Lines{{QStringLiteral("12-null-"), 1}, {QStringLiteral("7-3-9,10"), 2}}));
  // 45 for the discounted dal, 2 × 305 for the khichuri.
  EXPECT_EQ(find<QLabel>(QStringLiteral("waiter-total"))->text(), QStringLiteral("৳655.00"));
  click(QStringLiteral("waiter-minus-12-null-"));
  // Stepping a line down from 1 removes the line and its buttons.
  EXPECT_EQ(find(QStringLiteral("waiter-minus-12-null-")), nullptr);
  click(QStringLiteral("waiter-minus-7-3-9,10"));
  click(QStringLiteral("waiter-minus-7-3-9,10"));
  EXPECT_TRUE(order->cart().isEmpty());
  auto *send = find<QPushButton>(QStringLiteral("waiter-send"));
  ASSERT_NE(send, nullptr);
  EXPECT_TRUE(send->isVisible()) << "the sheet stays open";
  EXPECT_FALSE(send->isEnabled());
  auto *bar = find<QPushButton>(QStringLiteral("waiter-review"));
  EXPECT_FALSE(bar->isEnabled());
  EXPECT_EQ(bar->text(), QStringLiteral("Tap items to start an order"));
}

TEST_F(WaiterOrderTest, SearchCategoriesAndEmptyTexts) {
  useOptionsMenu();
  openOrder(std::nullopt);
  QAbstractItemModelTester tester(order->grid()->model(),
                                  QAbstractItemModelTester::FailureReportingMode::Fatal);
  // Without a table the title falls back to "New order".
  EXPECT_EQ(order->title(), QStringLiteral("New order"));
  auto visible = [&] {
    std::vector<qint64> ids;
    for (const WaiterGridItem &item : order->grid()->model()->items()) ids.push_back(item.id);
    return ids;
  };
  using Ids = std::vector<qint64>;
  EXPECT_EQ(visible(), (Ids{7, 8, 12}));
  click(QStringLiteral("waiter-category-2"));
  EXPECT_EQ(visible(), (Ids{8, 12}));
  click(QStringLiteral("waiter-category-2"));
  EXPECT_EQ(order->selectedCategory(), 2) << "selecting again keeps it";
  find<QLineEdit>(QStringLiteral("waiter-search"))->setText(QStringLiteral("RICE"));
  // The search ignores case and applies within the chosen category.
  EXPECT_EQ(visible(), (Ids{8}));
  find<QLineEdit>(QStringLiteral("waiter-search"))->setText(QStringLiteral("zzz"));
  // When nothing matches, the grid is hidden and the empty text shows in its place.
  EXPECT_FALSE(order->grid()->isVisible());
  EXPECT_EQ(find<QLabel>(QStringLiteral("waiter-no-items"))->text(),
            QStringLiteral("Nothing matches"));
  click(QStringLiteral("waiter-category-all"));
  find<QLineEdit>(QStringLiteral("waiter-search"))->clear();
  EXPECT_EQ(visible(), (Ids{7, 8, 12}));
  // The cell's price is the first variation's, as on the till's card.
  EXPECT_EQ(order->grid()->model()->items()[0].price, QStringLiteral("৳200.00"));
  // An empty menu, announced through notifyChanged, swaps the empty text for the sync hint and
  // hides the category strip.
  AppStateProbe(*state).setPosMenu(Json::object());
  state->notifyChanged();
  EXPECT_EQ(find<QLabel>(QStringLiteral("waiter-no-items"))->text(),
            QStringLiteral("Sync the device once while online to download the menu."));
  EXPECT_FALSE(find(QStringLiteral("waiter-categories"))->isVisible());
}

// The pad prices a dish as the till's card does: the first variation's price even when another
// one is the default, else the dish's final price, else its regular price.
TEST_F(WaiterOrderTest, CellPricesFollowTheTillsCardRule) {
  menu = Json::parse(R"({
    "categories": [{"id": 1, "name": "Biryani"}],
    "items": [
      {"id": 101, "name": "Kacchi Biryani", "categoryId": 1, "hasVariations": true,
       "regularPrice": 320, "finalPrice": 320,
       "variations": [{"id": 1001, "name": "Half", "price": 320, "finalPrice": 320},
                      {"id": 1002, "name": "Full", "price": 580, "finalPrice": 580,
                       "isDefault": true}]},
      {"id": 102, "name": "Morog Polao", "categoryId": 1, "regularPrice": 300, "finalPrice": 280},
      {"id": 103, "name": "Borhani", "categoryId": 1, "regularPrice": 60}
    ]})");
  AppStateProbe(*state).setPosMenu(menu);
  openOrder(std::nullopt);
  std::vector<std::pair<qint64, QString>> prices;
  for (const WaiterGridItem &item : order->grid()->model()->items())
    prices.emplace_back(item.id, item.price);
  EXPECT_EQ(prices, (std::vector<std::pair<qint64, QString>>{{101, QStringLiteral("৳320.00")},
                                                             {102, QStringLiteral("৳280.00")},
                                                             {103, QStringLiteral("৳60.00")}}));
}

TEST_F(WaiterOrderTest, SendsTheExactBodyAndClosesWithTrue) {
  // Branch "1" is sent as the numeric branchId 1.
  AppStateProbe(*state).setBranch(QStringLiteral("1"));
  openOrder(table(3), 12);
  // Table 3 comes from the menu copied from the fake store at setup, and its name becomes the
  // title.
  EXPECT_EQ(order->title(), QStringLiteral("T3"));
  order->_addToCart(104, std::nullopt, {}, 1);
  order->_addToCart(101, 1002, {202, 201}, 2);
  review();
  typeGuests(QStringLiteral("3"));
  click(QStringLiteral("waiter-send"));
  ASSERT_TRUE(shown(QStringLiteral("Sent to kitchen")));
  // Closing with true is seen through result, which is filled when the pushed page completes.
  ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
  ASSERT_TRUE(result->has_value());
  EXPECT_TRUE((*result)->toBool());
  const std::vector<Json> posts = orderPosts();
  ASSERT_EQ(posts.size(), 1u);
  // Lines keep cart order, and add-on ids are sorted, so {202, 201} goes out as 201, 202. Notes go
  // as null, and the order goes as dine-in, confirmed and unpaid.
  EXPECT_EQ(dumpJson(posts[0]),
            R"({"items":[{"menuItemId":104,"menuVariationId":null,"quantity":1,"notes":null,)"
            R"("addons":[]},{"menuItemId":101,"menuVariationId":1002,"quantity":2,"notes":null,)"
            R"("addons":[{"id":201},{"id":202}]}],"orderType":"dine-in","customerId":null,)"
            R"("customerName":null,"customerPhone":null,"tableId":3,"guestCount":3,"waiterId":12,)"
            R"("marketplaceId":null,"marketplaceOrderId":null,"discountAmount":0.0,)"
            R"("discountType":"fixed","paymentMethodId":null,"status":"confirmed",)"
            R"("paymentStatus":"unpaid","branchId":1})");
  // Each order post carries a non-empty idempotency key header.
  EXPECT_FALSE(
      server.requestsTo("POST", "/api/tenant/orders")[0].header("x-idempotency-key").empty());
}

TEST_F(WaiterOrderTest, WithoutTableOrGuestsTheBodyCarriesNulls) {
  openOrder(std::nullopt);
  order->_addToCart(105, std::nullopt, {}, 2);
  review();
  // Blank guest input means no count and is sent as null.
  typeGuests(QStringLiteral("  "));
  click(QStringLiteral("waiter-send"));
  ASSERT_TRUE(shown(QStringLiteral("Sent to kitchen")));
  const std::vector<Json> posts = orderPosts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_TRUE(posts[0]["tableId"].is_null());
  EXPECT_TRUE(posts[0]["guestCount"].is_null());
  EXPECT_TRUE(posts[0]["waiterId"].is_null());
  // notes and serviceChargePercentage are absent from the body, while tableId, guestCount and
  // waiterId are present as null.
  EXPECT_FALSE(posts[0].contains("notes"));
  EXPECT_FALSE(posts[0].contains("serviceChargePercentage"));
  EXPECT_FALSE(posts[0].contains("branchId")) << "no branch selected";
}

TEST_F(WaiterOrderTest, ARequiredGuestCountKeepsTheSheetOpenUntilGiven) {
  setMenu([](Json &m) { m["requireGuestCount"] = true; });
  openOrder(table(1));
  order->_addToCart(104, std::nullopt, {}, 1);
  review();
  EXPECT_TRUE(find<PosGuestCountField>(QStringLiteral("waiter-guests"))->required());
  // Sending with the required count blank sets the field's error, keeps the sheet open and posts
  // nothing.
  click(QStringLiteral("waiter-send"));
  const QString required =
      QStringLiteral("Enter how many guests are at the table before placing this order.");
  EXPECT_EQ(order->guestError(), required);
  EXPECT_TRUE(find(QStringLiteral("waiter-send"))->isVisible());
  EXPECT_TRUE(orderPosts().empty());
  typeGuests(QStringLiteral("3"));
  click(QStringLiteral("waiter-send"));
  ASSERT_TRUE(shown(QStringLiteral("Sent to kitchen")));
  ASSERT_EQ(orderPosts().size(), 1u);
  EXPECT_EQ(orderPosts()[0]["guestCount"], 3);
}

TEST_F(WaiterOrderTest, APaymentFirstOutletRefusesAndKeepsTheCart) {
  AppStateProbe(*state).setBranch(QStringLiteral("1"));
  server.withStore([](Json &store) {
    store["outlets"] = Json::parse(R"({"enabled": true, "outlets": [
      {"id": 2, "config": {"kotTrigger": "on_confirm"}},
      {"id": 1, "config": {"kotTrigger": "on_payment"}}]})");
  });
  openOrder(table(1));
  // Branch 1's outlet is on_payment, and the rule is loaded before openOrder returns.
  EXPECT_TRUE(order->takesPaymentFirst());
  order->_addToCart(104, std::nullopt, {}, 1);
  review();
  click(QStringLiteral("waiter-send"));
  // The refusal comes before any request is made, keeps the cart and leaves the screen open.
  ASSERT_TRUE(shown(QStringLiteral("This outlet takes payment first — bill it at the till")));
  EXPECT_TRUE(orderPosts().empty());
  EXPECT_EQ(order->cart().itemCount(), 1);
  EXPECT_FALSE(result.has_value());
}

TEST_F(WaiterOrderTest, OtherOutletRulesAndUnreadableOnesLetOrdersThrough) {
  AppStateProbe(*state).setBranch(QStringLiteral("2"));
  server.withStore([](Json &store) {
    store["outlets"] = Json::parse(
        R"({"enabled": true, "outlets": [{"id": 1, "config": {"kotTrigger": "on_payment"}}]})");
  });
  openOrder(table(1));
  EXPECT_FALSE(order->takesPaymentFirst()) << "this branch has no outlet entry";
  // Closing the first screen lets a second one load the outlet rule again, this time with its
  // request failing.
  navigator->pop();
  settleEvents(3);
  // A failing outlets request leaves the rule off, so the order still goes through.
  server.addFault("GET", "/api/tenant/outlets", fake::Fault::answer(500));
  openOrder(table(1));
  EXPECT_FALSE(order->takesPaymentFirst());
  order->_addToCart(104, std::nullopt, {}, 1);
  review();
  click(QStringLiteral("waiter-send"));
  ASSERT_TRUE(shown(QStringLiteral("Sent to kitchen")));
}

TEST_F(WaiterOrderTest, ASecondPressWhileSendingSendsNothing) {
  // The POST is held for 400 ms so the later press lands while the first send is in flight.
  server.addFault("POST", "/api/tenant/orders", fake::Fault::delay(400));
  openOrder(table(1));
  order->_addToCart(104, std::nullopt, {}, 1);
  review();
  click(QStringLiteral("waiter-send"));
  EXPECT_TRUE(order->sending());
  // The bar stays enabled; a sheet opened meanwhile has its send disabled.
  review();
  auto *send = find<QPushButton>(QStringLiteral("waiter-send"));
  ASSERT_NE(send, nullptr);
  EXPECT_FALSE(send->isEnabled());
  // Calling the handler directly goes around the disabled button; the sending state still keeps it
  // from posting.
  order->_sendPressed();
  ASSERT_TRUE(shown(QStringLiteral("Sent to kitchen")));
  // The extra settling gives a stray second post time to reach the log before the count is
  // checked.
  settleEvents(10);
  EXPECT_EQ(orderPosts().size(), 1u);
}

TEST_F(WaiterOrderTest, OfflineTheOrderIsQueuedAndTheScreenCloses) {
  // Offline, no request reaches the fake; the order is queued under a reference starting "T-", the
  // message ends with it, and the screen still closes with true.
  goOffline();
  openOrder(table(2), 11);
  order->_addToCart(104, std::nullopt, {}, 2);
  review();
  click(QStringLiteral("waiter-send"));
  ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
  ASSERT_TRUE(state->lastOfflineRef().has_value());
  EXPECT_TRUE(state->lastOfflineRef()->startsWith(QStringLiteral("T-")));
  EXPECT_TRUE(shown(QStringLiteral("Saved offline — it will be sent when the line is back · ") +
                    *state->lastOfflineRef()));
  EXPECT_TRUE((*result)->toBool());
  EXPECT_TRUE(orderPosts().empty());
}

TEST_F(WaiterOrderTest, ANetworkFailureWhileSendingIsAnnouncedAsSavedOffline) {
  // A dropped request is reported as saved offline, with a reference, and the screen closes; the
  // wait allows up to 30000 ms for the failure.
  server.addFault("POST", "/api/tenant/orders", fake::Fault::drop());
  openOrder(table(2));
  order->_addToCart(104, std::nullopt, {}, 1);
  review();
  click(QStringLiteral("waiter-send"));
  ASSERT_TRUE(waitUntil([&] { return result.has_value(); }, 30000));
  ASSERT_TRUE(state->lastOfflineRef().has_value());
  EXPECT_TRUE(shown(QStringLiteral("Saved offline — it will be sent when the line is back · ") +
                    *state->lastOfflineRef()));
}

TEST_F(WaiterOrderTest, ARefusalShowsTheServersTextAndKeepsTheCart) {
  // A 422 refusal puts the server's message into lastError and the last message bar, while the
  // cart keeps its line and the screen stays open.
  server.addFault("POST", "/api/tenant/orders",
                  fake::Fault::answer(422, R"({"message":"The selected table is taken."})"));
  openOrder(table(2));
  order->_addToCart(104, std::nullopt, {}, 1);
  review();
  click(QStringLiteral("waiter-send"));
  // The refusal is complete once sending has ended and a message has been shown.
  ASSERT_TRUE(waitUntil([&] { return !order->sending() && !messages.isEmpty(); }));
  ASSERT_TRUE(state->lastError().has_value());
  EXPECT_EQ(messages.last(), *state->lastError());
  EXPECT_TRUE(messages.last().contains(QStringLiteral("The selected table is taken.")));
  EXPECT_EQ(order->cart().itemCount(), 1);
  EXPECT_FALSE(result.has_value());
}

} // namespace
} // namespace kordal
