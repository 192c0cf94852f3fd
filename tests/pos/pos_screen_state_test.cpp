/*
 * Checks how PosScreenState and its free helpers turn a POS menu into kitchen entries, filters,
 * cart lines and charges, and how the state loads its lookups. The PosState fixture signs in as
 * the admin, writes the menu straight into the app state without a change notice, and builds the
 * screen state lazily on the first till() call. Tests that need a fresh start over a different
 * menu, store or branch reset pos, so the next till() builds a new state that reads everything
 * again.
 */
#include "features/pos/pos_screen_state.h"

#include "state/state_test_fixture.h"

namespace kordal {
namespace {

// Menu item in the camelCase form with a fixed final price of 10; only the id, kitchen and
// category vary between tests.
Json item(qint64 id, qint64 kitchen, qint64 category, const char *name = "Dish") {
  return Json{{"id", id},
              {"name", name},
              {"kitchenId", kitchen},
              {"categoryId", category},
              {"finalPrice", 10}};
}

TEST(PosKitchenFilter, EntriesAndTheEffectiveKitchen) {
  // Item 5 names its kitchen the other way: a snake_case string id "7" and a nested kitchen whose
  // name keeps its spaces, so the reader must parse the string and trim " Bar " to "Bar".
  const Json items =
      Json::array({item(1, 3, 10), item(2, 1, 11), item(3, 2, 12), item(4, 9, 13),
                   Json{{"id", 5}, {"kitchen_id", "7"}, {"kitchen", Json{{"name", " Bar "}}}}});
  // Without a menu list: fetched and option rows name them, item-only kitchens follow ascending.
  const Json fetched = Json::array({Json{{"id", "2"}, {"name", "Grill"}},
                                    Json{{"id", 1}, {"name", "Main"}, {"is_active", "0"}}});
  // Kitchen 1 is inactive in the fetched list ("is_active" "0"), so it is left out although item 2
  // cooks there; kitchen 9 has no name anywhere and gets an empty one.
  const QList<PosKitchenEntry> entries =
      posKitchenEntries(items, Json(), fetched, {PosKitchenEntry{3, QStringLiteral("Tandoor")}});
  EXPECT_EQ(entries, (QList<PosKitchenEntry>{{2, QStringLiteral("Grill")},
                                             {3, QStringLiteral("Tandoor")},
                                             {7, QStringLiteral("Bar")},
                                             {9, QString()}}));
  // A menu list restricts: kitchens named only on the items never pass.
  const Json listed =
      Json::array({Json{{"id", 3}, {"name", "Tandoor"}}, Json{{"id", 2}, {"name", "Grill"}}});
  // The menu list sets both the members and their order (3 before 2), so kitchens 1, 7 and 9,
  // known only from the items, are dropped.
  EXPECT_EQ(posKitchenEntries(items, listed, Json(), {}),
            (QList<PosKitchenEntry>{{3, QStringLiteral("Tandoor")}, {2, QStringLiteral("Grill")}}));

  // In these cases 0 means all kitchens and -1 means the user's own kitchens; an empty choice
  // means the user has not picked one yet.
  struct Case {
    const char *name;
    QSet<qint64> mine;
    QList<PosKitchenEntry> entries;
    std::optional<qint64> choice;
    qint64 effective;
  };
  const QList<PosKitchenEntry> two = {{2, {}}, {3, {}}};
  // Traced: with one entry the filter has nothing to narrow, so even a choice of 2 gives 0;
  // unchosen with mine {3, 8} keeps only 3, because 8 is not an entry.
  const QList<Case> cases = {
      {"one entry is always all", {2}, {{2, {}}}, 2, 0},
      {"all", {2}, two, 0, 0},
      {"unchosen, one of mine", {3, 8}, two, std::nullopt, 3},
      {"unchosen, two of mine", {2, 3}, two, std::nullopt, -1},
      {"my kitchens, none among the entries", {8}, two, -1, 0},
      {"a listed kitchen", {}, two, 2, 2},
      {"a kitchen that dropped out", {}, two, 5, 0},
  };
  for (const Case &c : cases) {
    // Names the failing case in the output, since all cases share one assertion.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(effectiveKitchen(c.mine, c.entries, c.choice), c.effective);
  }
  // All kitchens gives no set at all, meaning no category restriction, rather than every category.
  EXPECT_EQ(categoriesOfKitchen(items, 0, {}), std::nullopt);
  EXPECT_EQ(categoriesOfKitchen(items, 2, {}), (QSet<qint64>{12}));
  // -1 takes the union over my kitchens: kitchen 1 has item 2 (category 11) and kitchen 3 has item
  // 1 (category 10).
  EXPECT_EQ(categoriesOfKitchen(items, -1, {1, 3}), (QSet<qint64>{10, 11}));
}

class PosState : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    signIn(fake::kAdminEmail);
  }
  // The screen state was built over *state, so it is destroyed before the base fixture tears the
  // app state down.
  void TearDown() override {
    pos.reset();
    StateTest::TearDown();
  }
  // Unlike the screen fixture, no notifyChanged follows, so these tests rely on the state reading
  // the menu when asked.
  void setMenu(Json menu) { AppStateProbe(*state).setPosMenu(std::move(menu)); }
  // Builds on first use, so a menu set beforehand is already in place when the state is
  // constructed.
  PosScreenState &till() {
    if (!pos) pos = std::make_unique<PosScreenState>(*state);
    return *pos;
  }
  std::unique_ptr<PosScreenState> pos;
};

TEST_F(PosState, OrderTypeAndResetRules) {
  setMenu(Json{{"items", Json::array({item(1, 1, 1)})},
               {"vat", Json{{"isServiceChargeEnabled", true}, {"serviceChargePercentage", 7.5}}}});
  PosScreenState &s = till();
  s.addToCart(CartKey{1, std::nullopt, QString()}, 2);
  s.setTable(4);
  s.setWaiter(5);
  s.setGuestCountText(QStringLiteral("3"));
  // Takeaway has no table, so it clears the table, the waiter and the guest count set above.
  s._setOrderType(QStringLiteral("takeaway"));
  EXPECT_EQ(s.tableId(), std::nullopt);
  EXPECT_EQ(s.waiterId(), std::nullopt);
  EXPECT_EQ(s.guestCountText(), QString());
  s._setOrderType(QStringLiteral("delivery"));
  s.setMarketplace(2);
  s.setMarketplaceOrderIdText(QStringLiteral("FP-1"));
  s.setMarketplace(3); // another marketplace clears its order id
  EXPECT_EQ(s.marketplaceOrderIdText(), QString());
  s.setMarketplaceOrderIdText(QStringLiteral("FP-2"));
  // Leaving delivery drops both the marketplace and its order id.
  s._setOrderType(QStringLiteral("dine-in"));
  EXPECT_EQ(s.marketplaceId(), std::nullopt);
  EXPECT_EQ(s.marketplaceOrderIdText(), QString());

  ReceiptData last;
  last.orderNumber = QStringLiteral("9");
  s.setLastReceipt(last);
  s.setDiscountText(QStringLiteral("5"));
  s.setDiscountType(QStringLiteral("percentage"));
  s.setCategory(4);
  // A cart reset clears the discount and puts the type back to "fixed" and the service charge back
  // to the menu's 7.5, but keeps the last receipt and the chosen category.
  s._resetCart();
  EXPECT_TRUE(s.cart().isEmpty());
  EXPECT_EQ(s.discountText(), QString());
  EXPECT_EQ(s.discountType(), QStringLiteral("fixed"));
  EXPECT_EQ(s.serviceChargeText(), QStringLiteral("7.5"));
  EXPECT_TRUE(s.hasLastReceipt());
  EXPECT_EQ(s.categoryId(), 4);
}

TEST_F(PosState, VariationChangesMergeLines) {
  setMenu(Json{{"items", Json::array({item(1, 1, 1)})}});
  PosScreenState &s = till();
  s.addToCart(CartKey{1, 10, QStringLiteral("3")}, 2);
  s.addToCart(CartKey{1, 11, QStringLiteral("3")}, 1);
  // The two lines differ only in variation, so moving 10 to 11 gives the second line's key and the
  // quantities merge: 2 + 1 = 3 on one line.
  s._setVariation(CartKey{1, 10, QStringLiteral("3")}, 11);
  ASSERT_EQ(s.cart().size(), 1);
  EXPECT_EQ(s.cart().quantityOf(CartKey{1, 11, QStringLiteral("3")}), 3);
  EXPECT_EQ(s.cartQuantityOf(1), 3);
  EXPECT_EQ(s.cartItemCount(), 3);
}

TEST_F(PosState, MemosRecomputeOnlyForNewObjects) {
  setMenu(Json{
      {"items", Json::array({item(1, 1, 1), item(2, 2, 2)})},
      {"kitchens", Json::array({Json{{"id", 1}, {"name", "A"}}, Json{{"id", 2}, {"name", "B"}}})}});
  PosScreenState &s = till();
  const PosJsonPtr items = s.menuItems();
  const QList<PosKitchenEntry> *entries = &s.kitchenEntries();
  const QList<PosKitchenEntry> copy = *entries;
  EXPECT_EQ(s.menuItems().get(), items.get());
  EXPECT_EQ(s.kitchenEntries(), copy);
  // isSharedWith shows the list is the same implicitly shared data, not an equal list built again.
  EXPECT_TRUE(s.kitchenEntries().isSharedWith(copy)); // not recomputed
  // An equal but new menu object gives new lists.
  setMenu(Json{
      {"items", Json::array({item(1, 1, 1), item(2, 2, 2)})},
      {"kitchens", Json::array({Json{{"id", 1}, {"name", "A"}}, Json{{"id", 2}, {"name", "B"}}})}});
  // The memos are keyed by the menu object's identity, so an equal menu still gives a new items
  // pointer and a new list with the same contents.
  EXPECT_NE(s.menuItems().get(), items.get());
  EXPECT_FALSE(s.kitchenEntries().isSharedWith(copy));
  EXPECT_EQ(s.kitchenEntries(), copy);
}

TEST_F(PosState, VisibleItemsFollowKitchenCategoryAndSearch) {
  setMenu(Json{
      {"items",
       Json::array({item(1, 1, 1, "Kacchi"), item(2, 2, 2, "Cha"), item(3, 2, 3, "Lassi")})},
      {"kitchens", Json::array({Json{{"id", 1}, {"name", "A"}}, Json{{"id", 2}, {"name", "B"}}})}});
  PosScreenState &s = till();
  s.setMyKitchenIds({2});
  // Only one of the user's kitchens is present and nothing is chosen, so the state opens on
  // kitchen 2 and shows its items 2 and 3.
  EXPECT_EQ(s.effectiveKitchen(), 2); // one of mine: opens on it
  EXPECT_EQ(s.visibleItems().size(), 2u);
  s.setCategory(1);
  s._pickKitchen(2); // category 1 is not this kitchen's
  EXPECT_EQ(s.categoryId(), std::nullopt);
  s.setSearch(QStringLiteral("LAS"));
  ASSERT_EQ(s.visibleItems().size(), 1u);
  // The search ignores case: "LAS" finds Lassi, the only kitchen-2 item in category 3.
  EXPECT_EQ(displayId(s.visibleItems()[0]), 3);
  s._pickKitchen(0);
  s.setSearch(QString());
  EXPECT_EQ(s.visibleItems().size(), 3u);
}

TEST_F(PosState, AutoPrintKitchensFromTheMenuOrTheKitchensRead) {
  setMenu(Json{{"items", Json::array()},
               {"kitchens", Json::array()},
               {"autoPrintKitchenIds", Json::array({3, "4", 0, -1})}});
  till().start();
  EXPECT_EQ(till().autoPrintKitchenIds(), (QSet<qint64>{3, 4}));
  // A fresh state over a menu without autoPrintKitchenIds must take the rules from the kitchens
  // read instead.
  pos.reset();
  server.withStore([](Json &store) {
    // Kitchen 2 uses a string id and a snake_case flag of 1; kitchen 3 is inactive and kitchen 4
    // is off, so only 1 and 2 print on their own.
    store["kitchens"] =
        Json::array({Json{{"id", 1}, {"autoPrint", true}}, Json{{"id", "2"}, {"auto_print", 1}},
                     Json{{"id", 3}, {"autoPrint", true}, {"isActive", false}},
                     Json{{"id", 4}, {"autoPrint", false}}});
  });
  setMenu(Json{{"items", Json::array()}});
  server.clearRequests();
  till().start();
  ASSERT_TRUE(waitUntil([&] { return till().autoPrintKitchenIds() == QSet<qint64>{1, 2}; }));
  // The fetched list keeps all four kitchens, the inactive one too; only the print rule leaves it
  // out.
  ASSERT_TRUE(waitUntil([&] { return till().fetchedKitchens()->size() == 4; }));
  // _loadKitchens and _loadPrintRules share one read.
  EXPECT_EQ(requestCount("GET", "/api/tenant/kitchens"), 1u);
  // Two more generations: still one read.
  await(state->manualRefresh());
  await(state->manualRefresh());
  ASSERT_TRUE(waitUntil([&] { return till().generation() == state->refreshGeneration(); }));
  settleEvents(10);
  EXPECT_EQ(requestCount("GET", "/api/tenant/kitchens"), 1u);
  // The outlets are read again for each generation (the start plus the two refreshes), while the
  // kitchens read is not repeated.
  EXPECT_GE(requestCount("GET", "/api/tenant/outlets"), 3u);
}

TEST_F(PosState, CustomersAndMarketplacesReadAsListsOrPagedAnswers) {
  // The demo API answers both as {"data": [...]}; a plain list reads the same.
  setMenu(Json{{"items", Json::array()}, {"autoPrintKitchenIds", Json::array()}});
  till().start();
  ASSERT_TRUE(
      waitUntil([&] { return !till().customers()->empty() && !till().marketplaces()->empty(); }));
  const std::size_t customers = server.storeCopy()["customers"].size();
  EXPECT_EQ(till().customers()->size(), customers);

  pos.reset();
  // Answers with a bare array instead of the paged object, to show both shapes give the same
  // count.
  server.route("GET", "/api/tenant/customers", [](const fake::RecordedRequest &, Json &store) {
    return fake::Reply::json(store["customers"]);
  });
  till().start();
  ASSERT_TRUE(waitUntil([&] { return till().customers()->size() == customers; }));
}

TEST_F(PosState, KitchenTicketsOnPaymentFollowTheSelectedBranch) {
  server.withStore([](Json &store) {
    store["outlets"] = Json{
        {"enabled", true},
        {"outlets", Json::array({Json{{"id", 1}, {"config", Json{{"kotTrigger", "on_payment"}}}},
                                 Json{{"id", 2}, {"config", Json{{"kotTrigger", "on_order"}}}}})}};
  });
  setMenu(Json{{"items", Json::array()}, {"autoPrintKitchenIds", Json::array()}});
  // All branches: no outlet matches.
  till().start();
  // Waits for the outlets answer and lets it apply, so the false below reflects the rule and not a
  // read still in flight.
  settleEvents(5);
  ASSERT_TRUE(waitUntil([&] { return requestCount("GET", "/api/tenant/outlets") >= 1; }));
  settleEvents(10);
  EXPECT_FALSE(till().kotOnPayment());
  pos.reset();
  // A branch set before the state is built; outlet 1 triggers kitchen tickets on payment.
  AppStateProbe(*state).setBranch(QStringLiteral("1"));
  till().start();
  ASSERT_TRUE(waitUntil([&] { return till().kotOnPayment(); }));

  // Switching to branch 2 reads the customers and the outlet rule again.
  server.clearRequests();
  // Outlet 2 triggers on order, so the flag must go back to false.
  await(state->selectBranch(QStringLiteral("2")));
  ASSERT_TRUE(waitUntil([&] { return !till().kotOnPayment(); }));
  // The two reads run side by side: the customers may go out after the outlet rule is in.
  EXPECT_TRUE(waitUntil([&] { return requestCount("GET", "/api/tenant/customers") >= 1; }));
  EXPECT_GE(requestCount("GET", "/api/tenant/outlets"), 1u);
}

} // namespace
} // namespace kordal
