// What the till charges and prints with follows the POS menu the server gives, and a sale whose
// server total differs from the payable shown says so before the receipt.
#include "features/pos/pos_checkout_sheet.h"
#include "features/pos/pos_screen_state.h"

#include "core/async.h"
#include "pos_sale_fixture.h"
#include "state/state_test_fixture.h"
#include "support/event_wait.h"
#include "ui/ui_confirm_dialog.h"

#include <QLabel>
#include <QPushButton>

namespace kordal {
namespace {

// Id of the extra dish SetUp adds to the server's menu: regular and final price 650, with no
// variations or add-ons.
constexpr qint64 kDish = 901; // ৳650

// Flags are taken as Json so a test can pass strings, numbers, bools or null as the server might
// send them.
Json charges(Json vatOn, double vat, Json serviceOn, double service) {
  return Json{{"isVatEnabled", std::move(vatOn)},
              {"vatPercentage", vat},
              {"isServiceChargeEnabled", std::move(serviceOn)},
              {"serviceChargePercentage", service}};
}

// Runs a paid cash sale and reports through the two flags; done is set last, so a wait on done
// also sees created. The caller keeps the task and both flags alive until done is true.
QCoro::Task<> sellInBackground(PosScreenState *till, bool *done, bool *created) {
  PosPaymentOutcome outcome;
  outcome.paid = true;
  outcome.provider = QStringLiteral("cash");
  *created = co_await till->_createOrder(outcome);
  *done = true;
}

class PosTillCurrent : public PosTillTest {
protected:
  // The server charges 7.5 % VAT and a 5 % service charge on the added dish.
  void SetUp() override {
    PosTillTest::SetUp();
    server.withStore([](Json &store) {
      Json dish = store["menuItems"][0];
      dish["id"] = kDish;
      dish["name"] = "Beef Tehari Platter";
      dish["regularPrice"] = 650;
      dish["finalPrice"] = 650;
      dish["hasVariations"] = false;
      dish["variations"] = Json::array();
      dish["addons"] = Json::array();
      store["menuItems"].push_back(dish);
      store["vat"] = charges(true, 7.5, true, 5);
    });
  }
  // The till as just after a sign-in: no menu yet, then the server's.
  void startWithServerMenu() {
    // An empty menu first, as just after sign-in; refreshTill then brings in the server's menu and
    // charges.
    AppStateProbe(*state).setPosMenu(Json::object());
    till().start();
    await(state->refreshTill());
  }
  // Looks up the server's copy of the last created order by id, so totals are checked against what
  // the server recorded.
  Json storedOrder() {
    const Json created = state->lastCreatedOrder() ? *state->lastCreatedOrder() : Json();
    const Json store = server.storeCopy();
    for (const Json &order : store["orders"])
      if (order.value("id", Json()) == created.value("id", Json())) return order;
    return Json();
  }
  // First visible label in the screen's window whose text contains part, or nullptr when there is
  // none.
  QLabel *labelWith(const QString &part) {
    for (QLabel *label : screen->window()->findChildren<QLabel *>())
      if (label->isVisible() && label->text().contains(part)) return label;
    return nullptr;
  }
};

TEST_F(PosTillCurrent, TheFirstSaleAfterSignInChargesTheServiceTheBooksRecord) {
  startWithServerMenu();
  // A charge text of 5 shows the server's menu has reached the till.
  ASSERT_TRUE(waitUntil([&] { return till().serviceChargeText() == QLatin1String("5"); }));
  till().addToCart(CartKey{kDish, std::nullopt, QString()}, 1);
  // 650 + 32.50 service = 682.50; VAT 7.5 % of that is 51.19, so the total is 733.69.
  EXPECT_DOUBLE_EQ(till().currentTotals().total, 733.69);

  bool done = false;
  bool created = false;
  QCoro::Task<> sale = sellInBackground(&till(), &done, &created);
  ASSERT_TRUE(waitUntil([&] { return done; }));
  ASSERT_TRUE(created);
  EXPECT_DOUBLE_EQ(storedOrder().value("total", 0.0), 733.69);
  // The server's total matches the one shown, so no difference is kept.
  EXPECT_FALSE(till().totalDifference());

  // A raised charge reaches the next cart without a Sync.
  server.withStore([](Json &store) { store["vat"] = charges(true, 7.5, true, 10); });
  await(state->refreshTill());
  ASSERT_TRUE(waitUntil([&] { return till().serviceChargeText() == QLatin1String("10"); }));
  // The sale emptied the cart, so this is again a single dish, now at the 10 % charge.
  till().addToCart(CartKey{kDish, std::nullopt, QString()}, 1);
  // 650 + 65 service, VAT 7.5 % of 715 = 53.63.
  EXPECT_DOUBLE_EQ(till().currentTotals().total, 768.63);
}

TEST_F(PosTillCurrent, ATypedChargeOutlastsMenuLoadsAndAnEmptiedOneIsSentAsNone) {
  startWithServerMenu();
  ASSERT_TRUE(waitUntil([&] { return till().serviceChargeText() == QLatin1String("5"); }));
  // The cashier clears the charge field; the refresh below must not refill it with the server's 8.
  till().setServiceChargeText(QString());
  server.withStore([](Json &store) { store["vat"] = charges(true, 7.5, true, 8); });
  await(state->refreshTill());
  // Waits for the refresh's menu to load, so the empty text is checked after it and not before.
  ASSERT_TRUE(waitUntil([&] { return state->tillGeneration() >= 2; }));
  EXPECT_EQ(till().serviceChargeText(), QString());

  till().addToCart(CartKey{kDish, std::nullopt, QString()}, 1);
  // No charge: 650 + 48.75 VAT.
  EXPECT_DOUBLE_EQ(till().currentTotals().total, 698.75);
  bool done = false;
  bool created = false;
  QCoro::Task<> sale = sellInBackground(&till(), &done, &created);
  ASSERT_TRUE(waitUntil([&] { return done; }));
  ASSERT_TRUE(created);
  // The server records 698.75, so the emptied field went out as no service charge and not as the
  // menu's default.
  EXPECT_DOUBLE_EQ(storedOrder().value("total", 0.0), 698.75);
}

TEST_F(PosTillCurrent, AServerTotalThatDiffersIsShownBeforeTheReceipt) {
  // The till's stored menu predates the service charge the server applies.
  Json old = menu;
  old["items"] = server.storeCopy()["menuItems"];
  old["vat"] = charges(true, 7.5, false, 0);
  AppStateProbe(*state).setPosMenu(old);
  till().addToCart(CartKey{kDish, std::nullopt, QString()}, 1);
  // Without the service charge: 650 + 48.75 VAT = 698.75, while the server will record 733.69.
  ASSERT_DOUBLE_EQ(till().currentTotals().total, 698.75);

  bool done = false;
  bool created = false;
  QCoro::Task<> sale = sellInBackground(&till(), &done, &created);
  // The sale pauses on a notice; 733.69 − 698.75 = 34.94 more to collect.
  ASSERT_TRUE(waitUntil([&] { return labelWith(QStringLiteral("Collect ৳34.94 more")); }));
  QLabel *text = labelWith(QStringLiteral("Collect ৳34.94 more"));
  EXPECT_TRUE(text->text().contains(QStringLiteral("৳698.75")));
  EXPECT_TRUE(text->text().contains(QStringLiteral("৳733.69")));
  // Nothing is printed or announced as paid while the cashier reads it.
  EXPECT_FALSE(done);
  EXPECT_FALSE(till().lastReceipt());
  EXPECT_FALSE(messages.contains(QStringLiteral("Payment received")));

  QPushButton *ok = screen->window()->findChild<QPushButton *>("pos-total-difference-ok");
  ASSERT_TRUE(ok);
  // Only this confirmation lets the sale finish with the receipt.
  ok->click();
  ASSERT_TRUE(waitUntil([&] { return done; }));
  EXPECT_TRUE(created);
  ASSERT_TRUE(till().lastReceipt());
  // The receipt carries the server's total, and the pair keeps the shown total first and the
  // recorded one second.
  EXPECT_DOUBLE_EQ(till().lastReceipt()->total(), 733.69);
  ASSERT_TRUE(till().totalDifference());
  EXPECT_DOUBLE_EQ(till().totalDifference()->first, 698.75);
  EXPECT_DOUBLE_EQ(till().totalDifference()->second, 733.69);
}

TEST_F(PosTillCurrent, TheDifferenceReadsInBothLanguages) {
  struct Case {
    const char *locale;
    double shown;
    double recorded;
    const char *text;
  };
  const Case cases[] = {
      {"en", 698.75, 733.69,
       "Payable shown at checkout: ৳698.75\nRecorded by the server: ৳733.69\n"
       "Collect ৳34.94 more from the customer."},
      {"en", 700, 650.5,
       "Payable shown at checkout: ৳700.00\nRecorded by the server: ৳650.50\n"
       "Return ৳49.50 to the customer."},
      {"bn", 698.75, 733.69,
       "চেকআউটে দেখানো প্রদেয়: ৳698.75\nসার্ভারে রেকর্ড করা: ৳733.69\n"
       "গ্রাহকের কাছ থেকে আরও ৳34.94 নিন।"},
      {"bn", 1200, 1199.99,
       "চেকআউটে দেখানো প্রদেয়: ৳1,200.00\nসার্ভারে রেকর্ড করা: ৳1,199.99\n"
       "গ্রাহককে ৳0.01 ফেরত দিন।"},
  };
  for (const Case &c : cases) {
    // Toggles only when the locale differs, since toggleLocale switches between the two languages.
    if (state->locale() != QLatin1String(c.locale)) await(state->toggleLocale());
    // A recorded total above the shown one asks to collect the gap and a lower one asks to return
    // it; Bengali amounts are grouped, as in 1,200.00.
    EXPECT_EQ(totalDifferenceText(*state, c.shown, c.recorded), QString::fromUtf8(c.text))
        << c.locale << " " << c.shown;
  }
}

TEST_F(PosTillCurrent, MenuAndKitchenWritesReachTheTillWithoutASync) {
  startWithServerMenu();
  // At the start only kitchen 1 is set to print on its own in the server's store.
  ASSERT_TRUE(waitUntil([&] { return till().autoPrintKitchenIds() == QSet<qint64>{1}; }));

  Json dish{{"name", "Shorshe Ilish"}, {"categoryId", 2}, {"regularPrice", 480}};
  // Each write goes through the app state's mutation path, and the waits show the till refreshed
  // from it without a manual sync.
  await(state->sendMutation(QStringLiteral("/api/tenant/menu-items"), dish, QStringLiteral("POST"),
                            OperationKey()));
  EXPECT_TRUE(waitUntil([&] {
    for (const Json &item : *till().menuItems())
      if (item.value("name", "") == "Shorshe Ilish") return true;
    return false;
  }));

  await(state->sendMutation(QStringLiteral("/api/tenant/kitchens/2"), Json{{"autoPrint", true}},
                            QStringLiteral("PUT"), OperationKey()));
  EXPECT_TRUE(waitUntil([&] { return till().autoPrintKitchenIds() == QSet<qint64>{1, 2}; }));

  await(state->sendMutation(QStringLiteral("/api/tenant/vat-settings/1"),
                            charges(true, 7.5, true, 12), QStringLiteral("PUT"), OperationKey()));
  EXPECT_TRUE(waitUntil([&] { return till().serviceChargeText() == QLatin1String("12"); }));
}

TEST_F(PosTillCurrent, OnlyWritesToWhatTheTillUsesRefreshIt) {
  struct Case {
    const char *path;
    bool till;
  };
  const Case cases[] = {
      {"/api/tenant/menu-items", true},
      {"/api/tenant/menu-items/12", true},
      {"/api/tenant/menu-variations/3", true},
      {"/api/tenant/categories", true},
      {"/api/tenant/addons/4", true},
      {"/api/tenant/vat-settings/1", true},
      {"/api/tenant/kitchens/2", true},
      {"/api/tenant/payment-methods", true},
      {"/api/tenant/discount-campaigns/7", true},
      {"/api/tenant/outlets", true},
      {"/api/tenant/settings", true},
      {"/api/tenant/tables", true},
      {"/api/tenant/tables/9", true},
      {"/api/tenant/kitchens/print-status", false},
      {"/api/tenant/payment-methods/transfer", false},
      {"/api/tenant/orders", false},
      {"/api/tenant/customers/5", false},
      {"/api/tenant/menu-itemsx", false},
      {"/api/tenant/tablesx", false},
  };
  // Matching works on whole path segments: "menu-itemsx" and "tablesx" are not counted, and some
  // subpaths of till collections are left out, such as kitchens/print-status.
  for (const Case &c : cases)
    EXPECT_EQ(AppState::changesTill(QString::fromUtf8(c.path)), c.till) << c.path;
}

TEST_F(PosTillCurrent, TheTillReadsSettingsFlagsAsSettingsDoes) {
  struct Case {
    Json flag;
    bool on;
  };
  // "TRUE" counts as on regardless of case, while null counts as off.
  const Case cases[] = {{"1", true},      {"true", true},  {1, true},  {true, true},
                        {"TRUE", true},   {"0", false},    {0, false}, {false, false},
                        {"false", false}, {nullptr, false}};
  for (const Case &c : cases) {
    Json withFlags = menu;
    withFlags["vat"] = charges(c.flag, 15, c.flag, 10);
    withFlags.erase("autoPrintKitchenIds");
    AppStateProbe(*state).setPosMenu(withFlags);
    // An off flag makes the VAT rate and the default service charge zero, whatever percentage is
    // sent.
    EXPECT_DOUBLE_EQ(till().currentVatPercentage(), c.on ? 15 : 0) << c.flag.dump();
    EXPECT_DOUBLE_EQ(till().defaultServiceCharge(), c.on ? 10 : 0) << c.flag.dump();
  }
}

} // namespace
} // namespace kordal
