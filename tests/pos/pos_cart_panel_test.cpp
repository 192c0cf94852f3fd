// The cart panel over the demo restaurant: the order controls per order type, the guest-count
// rules, the totals rows and their texts, the submit label, the fields that keep their focus
// while the screen rebuilds, and the panel over an order being edited.

#include "pos_screen_fixture.h"

#include "features/pos/pos_guest_count.h"
#include "features/pos/pos_order_edit.h"
#include "features/pos/pos_screen_state.h"
#include "features/pos/pos_totals_rows.h"
#include "features/printing/printing_receipt.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace kordal {
namespace {

// Typed as a person would, through the input method: Bengali digits have no key code.
void typeInto(QWidget *field, const QString &text) {
  // The text reaches the field as one input-method event, so the field's filters see the whole
  // string at once, where QTest::keyClicks would send one key per character.
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(field, &event);
}

// Each case is one edit from before to after through the guest-count formatters. Zero, a leading
// zero, a count over 500 and a 20-digit paste are refused, and the text stays as it was before.
// Letters are stripped rather than refusing the edit, and clearing is allowed.
TEST(PosGuestCountRules, EditsKeepOnlyCountsTheRulesAllow) {
  struct Case {
    const char *before;
    const char *after;
    const char *kept;
  } cases[] = {
      {"", "0", ""},      {"", "05", ""},         {"", "501", ""},
      {"", "500", "500"}, {"500", "5005", "500"}, {"", "1a2", "12"},
      {"12", "", ""},     {"4", "4x", "4"},       {"", "12345678901234567890", ""},
      {"9", "90", "90"},
  };
  // The streamed before and after name the failing case in the test output.
  for (const Case &c : cases) {
    EXPECT_EQ(applyInputRules(posGuestCountFormatters(), QString::fromUtf8(c.before),
                              QString::fromUtf8(c.after)),
              QString::fromUtf8(c.kept))
        << c.before << " -> " << c.after;
  }
  // The decimal formatters strip letters and the percent sign but keep the point, so "1a2.5%"
  // becomes "12.5".
  EXPECT_EQ(applyInputRules(posDecimalFormatters(), QString(), QStringLiteral("1a2.5%")),
            QStringLiteral("12.5"));
  // posGuestCount reads trimmed text and gives no count for zero. It caps at 500, so "900" reads
  // as 500 even though the field refuses an edit past 500.
  EXPECT_EQ(posGuestCount(QStringLiteral(" 7 ")), 7);
  EXPECT_EQ(posGuestCount(QStringLiteral("0")), std::nullopt);
  EXPECT_EQ(posGuestCount(QStringLiteral("900")), 500);
}

// The amount formatters allow twelve whole digits and two decimals. A thirteenth digit, a third
// decimal or a second point refuses the edit and keeps the text before it. Letters and the taka
// sign are stripped, and a leading point and clearing are accepted.
TEST(PosAmountRules, ATenderedAmountStaysWithinTheTillsLimit) {
  const struct {
    const char *before, *after, *kept;
  } cases[] = {
      {"", "500", "500"},
      {"", "12345678901234567890", ""},                  // 20 digits pasted: refused
      {"999999999999", "9999999999999", "999999999999"}, // the 13th digit
      {"", "999999999999.99", "999999999999.99"},
      {"12.5", "12.55", "12.55"},
      {"12.55", "12.555", "12.55"},
      {"12.5", "12.5.", "12.5"},
      {"", "1a2.5৳", "12.5"},
      {"", ".5", ".5"},
      {"7", "", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(applyInputRules(posAmountFormatters(), QString::fromUtf8(c.before),
                              QString::fromUtf8(c.after)),
              QString::fromUtf8(c.kept))
        << c.before << " -> " << c.after;
}

// The till's number fields let in what a person types, commas and Bengali digits included,
// and read it whole: "1,500" is 1500, "1,50" and "12,5" are refused, never read as 1 and 12.
TEST(PosTypedNumbers, CommasAndBengaliDigitsAreReadWholeOrRefused) {
  // amount and percent are what posTypedAmount and posTypedPercent are expected to read, with
  // nullopt meaning refused. The percent reader takes no commas at all, so "1,500" is an amount
  // but not a percent. Both readers refuse "1.234" and "1..5".
  const struct {
    const char *typed;
    std::optional<double> amount, percent;
  } cases[] = {
      {"1,500", 1500, std::nullopt},
      {"১,৫০০", 1500, std::nullopt},
      {"1,000", 1000, std::nullopt},
      {"1,50", std::nullopt, std::nullopt},
      {"12,5", std::nullopt, std::nullopt},
      {"12.5", 12.5, 12.5},
      {"১২.৫", 12.5, 12.5},
      {"1,500.25", 1500.25, std::nullopt},
      {"1.234", std::nullopt, std::nullopt},
      {"1..5", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const auto &c : cases) {
    const QString typed = QString::fromUtf8(c.typed);
    EXPECT_EQ(posTypedAmount(typed), c.amount) << c.typed;
    EXPECT_EQ(posTypedPercent(typed), c.percent) << c.typed;
    // A field counts as refused when it holds text that reads as no amount. Empty text is never
    // refused, so an untouched field does not hold the sale back.
    EXPECT_EQ(posTypedRefused(typed, false), !typed.isEmpty() && !c.amount) << c.typed;
    // The fields' filters keep the text as typed, so what is read is what was typed.
    EXPECT_EQ(applyInputRules(posDecimalFormatters(), QString(), typed), typed) << c.typed;
  }
  // Commas and Bengali digits pass the amount formatters unchanged, so the text reaches
  // posTypedAmount exactly as typed.
  EXPECT_EQ(applyInputRules(posAmountFormatters(), QString(), QStringLiteral("1,500")),
            QStringLiteral("1,500"));
  EXPECT_EQ(applyInputRules(posAmountFormatters(), QString(), QStringLiteral("১,৫০০.৫০")),
            QStringLiteral("১,৫০০.৫০"));
  // Grouping commas do not count towards the twelve digits of the till's limit.
  EXPECT_EQ(applyInputRules(posAmountFormatters(), QString(), QStringLiteral("999,999,999,999")),
            QStringLiteral("999,999,999,999"));
  // A service percentage the reader refuses, such as "12,5", prices as zero rather than as 12 or
  // 125.
  EXPECT_EQ(posServicePercentage(QStringLiteral("12,5")), 0);
  EXPECT_EQ(posServicePercentage(QStringLiteral("12.5")), 12.5);
}

class PosCartPanelTest : public PosScreenTest {
protected:
  detail::Cart *cart() const { return screen->cartPanel(); }
  QString text(const char *key) const {
    auto *label = cart()->findChild<QLabel *>(QString::fromLatin1(key));
    return label ? label->text() : QStringLiteral("<none>");
  }
  bool visible(const char *key) const {
    QWidget *w = cart()->findChild<QWidget *>(QString::fromLatin1(key));
    // isVisibleTo(cart()) judges the widget against the panel, so a field hidden by any ancestor
    // up to the panel counts as not visible.
    return w && w->isVisibleTo(cart());
  }
  QLineEdit *guests() const { return cart()->guestField()->edit(); }
  // The lookups answered as plain lists, the form the state reads.
  void serveLists() {
    // Customers and marketplaces are served from the fake store's arrays, or as an empty array
    // when the store has none.
    for (const char *key : {"customers", "marketplaces"}) {
      // storeKey is copied into the handler because the route outlives this loop iteration.
      const std::string storeKey = key;
      server.tenantRoute("GET", "/api/tenant/" + storeKey,
                         [storeKey](const fake::RecordedRequest &, Json &store) {
                           return fake::Reply::json(store.value(storeKey, Json::array()));
                         });
    }
  }
  // Waits until both lists have arrived and hold at least one entry, which the marketplace tiles
  // clicked later need.
  void waitLoaded() {
    ASSERT_TRUE(waitUntil([&] {
      return pos().customers() && !pos().customers()->empty() && pos().marketplaces() &&
             !pos().marketplaces()->empty();
    }));
  }
};

TEST_F(PosCartPanelTest, OrderControlsFollowTheOrderType) {
  Json menu = demoMenu();
  // With the table list emptied, dine-in shows the "No table" note in place of the table picker.
  menu["tables"] = Json::array();
  setMenu(menu);
  serveLists();
  open();
  waitLoaded();
  // Dine-in without tables: the note, the waiter picker and the guest field.
  EXPECT_TRUE(visible("pos-table-empty"));
  EXPECT_EQ(text("pos-table-empty"), QStringLiteral("No table"));
  EXPECT_FALSE(visible("pos-table"));
  auto *waiter = cart()->findChild<QComboBox *>(QStringLiteral("pos-waiter"));
  ASSERT_TRUE(waiter->isVisibleTo(cart()));
  EXPECT_EQ(waiter->itemText(0), QStringLiteral("Unassigned"));
  EXPECT_TRUE(visible("pos-guests"));
  EXPECT_TRUE(visible("pos-customer"));
  EXPECT_FALSE(visible("pos-marketplace"));

  // Index 0 is "Unassigned", so index 1 is the first waiter from the menu, expected to carry id
  // 11.
  waiter->setCurrentIndex(1);
  EXPECT_EQ(pos().waiterId(), 11);
  QTest::keyClicks(guests(), QStringLiteral("3"));
  EXPECT_EQ(pos().guestCountText(), QStringLiteral("3"));

  // Takeaway clears the dine-in fields; switching back shows them empty.
  click("pos-type-takeaway");
  EXPECT_EQ(pos().orderType(), QStringLiteral("takeaway"));
  EXPECT_FALSE(visible("pos-guests"));
  EXPECT_FALSE(visible("pos-waiter"));
  click("pos-type-dine-in");
  EXPECT_EQ(waiter->currentIndex(), 0);
  EXPECT_EQ(guests()->text(), QString());

  // Delivery: the marketplace group; a marketplace reveals the order id, "Direct" clears it.
  click("pos-type-delivery");
  ASSERT_TRUE(visible("pos-marketplace"));
  EXPECT_FALSE(visible("pos-marketplace-order-id"));
  // Marketplace tiles are named by id, so "pos-marketplace-1" selects marketplace 1 and reveals
  // the order id field.
  click("pos-marketplace-1");
  EXPECT_EQ(pos().marketplaceId(), 1);
  ASSERT_TRUE(visible("pos-marketplace-order-id"));
  auto *orderId = cart()->findChild<QLineEdit *>(QStringLiteral("pos-marketplace-order-id"));
  EXPECT_EQ(orderId->maxLength(), 191);
  QTest::keyClicks(orderId, QStringLiteral("FP-1"));
  EXPECT_EQ(pos().marketplaceOrderIdText(), QStringLiteral("FP-1"));
  // "Direct" clears both the field's text and the state's copy, so the hidden field keeps no
  // marketplace order id.
  click("pos-marketplace-direct");
  EXPECT_EQ(pos().marketplaceId(), std::nullopt);
  EXPECT_FALSE(visible("pos-marketplace-order-id"));
  EXPECT_EQ(orderId->text(), QString());
  EXPECT_EQ(pos().marketplaceOrderIdText(), QString());
}

TEST_F(PosCartPanelTest, TakeawayWithoutCustomersShowsOnlyTheTypePicker) {
  // The store's customer list is emptied before the screen opens, so the customer lookup answers
  // with nothing.
  server.withStore([](Json &store) { store["customers"] = Json::array(); });
  setMenu(demoMenu());
  open();
  click("pos-type-takeaway");
  // The empty customer list has arrived.
  ASSERT_TRUE(waitUntil([&] { return pos().customers() && pos().customers()->empty(); }));
  // Checked only after the empty list has arrived, so the controls are not hidden merely because
  // the lookup is still pending.
  EXPECT_TRUE(visible("pos-type-picker"));
  for (const char *key : {"pos-table", "pos-table-empty", "pos-waiter", "pos-guests",
                          "pos-customer", "pos-marketplace"})
    EXPECT_FALSE(visible(key)) << key;
}

TEST_F(PosCartPanelTest, GuestFieldRefusesWhatTheRulesRefuse) {
  Json menu = demoMenu();
  // requireGuestCount marks the label with an asterisk and makes an empty field count as missing.
  menu["requireGuestCount"] = true;
  setMenu(menu);
  open();
  PosGuestCountField *field = cart()->guestField();
  EXPECT_EQ(field->labelText(), QStringLiteral("Guests *"));
  EXPECT_TRUE(field->missing());

  // Typed key by key, each keystroke is one edit.
  const std::pair<const char *, const char *> typedCases[] = {
      {"0", ""}, {"05", "5"}, {"501", "50"}};
  // Key by key, "05" is "0" refused and then "5" accepted. "501" stops at "50" because the third
  // key would pass 500.
  for (const auto &[typed, kept] : typedCases) {
    guests()->clear();
    QTest::keyClicks(guests(), QString::fromLatin1(typed));
    EXPECT_EQ(guests()->text(), QString::fromLatin1(kept)) << typed;
  }
  // Pasted whole: refused as one edit.
  for (const char *pasted : {"0", "05", "501"}) {
    guests()->clear();
    QApplication::clipboard()->setText(QString::fromLatin1(pasted));
    guests()->paste();
    EXPECT_EQ(guests()->text(), QString()) << pasted;
  }
  // A paste with letters is stripped, not refused: "1a2" keeps "12".
  guests()->clear();
  QApplication::clipboard()->setText(QStringLiteral("1a2"));
  guests()->paste();
  EXPECT_EQ(guests()->text(), QStringLiteral("12"));
  guests()->clear();
  QTest::keyClicks(guests(), QStringLiteral("500"));
  EXPECT_EQ(guests()->text(), QStringLiteral("500"));
  // "5001" is over 500, so the extra key is refused and both the field and the state keep "500".
  QTest::keyClicks(guests(), QStringLiteral("1"));
  EXPECT_EQ(guests()->text(), QStringLiteral("500"));
  EXPECT_EQ(pos().guestCountText(), QStringLiteral("500"));
  EXPECT_FALSE(field->missing());
  // Clearing the field makes the required count missing again, and any digit typed afterwards
  // fills it.
  guests()->selectAll();
  QTest::keyClick(guests(), Qt::Key_Backspace);
  EXPECT_EQ(guests()->text(), QString());
  EXPECT_TRUE(field->missing());
  QTest::keyClicks(guests(), QStringLiteral("2"));
  EXPECT_FALSE(field->missing());
}

TEST_F(PosCartPanelTest, LinesCountUnitsAndTheSubmitFollowsTheState) {
  setMenu(demoMenu());
  open();
  EXPECT_EQ(text("pos-cart-title"), QStringLiteral("Current order"));
  EXPECT_EQ(text("pos-cart-count"), QStringLiteral("0 items"));
  EXPECT_TRUE(visible("pos-cart-empty"));
  EXPECT_EQ(text("pos-cart-empty"), QStringLiteral("Tap a menu item to add it."));
  auto *submit = cart()->findChild<QPushButton *>(QStringLiteral("pos-submit"));
  EXPECT_FALSE(submit->isEnabled());

  pos().addToCart(CartKey{104, std::nullopt, {}}, 2);
  pos().addToCart(CartKey{105, std::nullopt, {}}, 3);
  EXPECT_EQ(text("pos-cart-count"), QStringLiteral("5 items"));
  EXPECT_EQ(text("pos-line-0-title"), QStringLiteral("Chicken Roast"));
  EXPECT_EQ(text("pos-line-1-quantity"), QStringLiteral("3"));
  EXPECT_FALSE(visible("pos-cart-empty"));
  click("pos-line-1-minus");
  EXPECT_EQ(pos().cartItemCount(), 4);
  click("pos-line-0-plus");
  EXPECT_EQ(text("pos-line-0-quantity"), QStringLiteral("3"));
  EXPECT_TRUE(submit->isEnabled());
  // The label depends on connectivity, and only online does it name the order type, so the type
  // switches are checked only then.
  EXPECT_EQ(submit->text(), state->isOnline() ? QStringLiteral("Create dine-in order")
                                              : QStringLiteral("Save order offline"));
  if (state->isOnline()) {
    click("pos-type-delivery");
    EXPECT_EQ(submit->text(), QStringLiteral("Create delivery order"));
    click("pos-type-takeaway");
    EXPECT_EQ(submit->text(), QStringLiteral("Create takeaway order"));
  }
  goOffline();
  // The label changes once the screen sees the state go offline, so it is polled rather than read
  // at once.
  EXPECT_TRUE(waitUntil([&] { return submit->text() == QStringLiteral("Save order offline"); }));

  // Reprint and labels appear together once there is a last receipt.
  EXPECT_FALSE(visible("pos-reprint"));
  // An empty ReceiptData is enough to reveal both reprint buttons.
  pos().setLastReceipt(ReceiptData{});
  EXPECT_TRUE(visible("pos-reprint"));
  EXPECT_TRUE(visible("pos-reprint-labels"));
  EXPECT_EQ(cart()->findChild<QPushButton *>(QStringLiteral("pos-reprint"))->text(),
            QStringLiteral("Print last receipt"));
}

// posTotalsRows takes the totals, a service percentage and a VAT rate. With no service charge it
// yields three rows: subtotal, discount and VAT, and no row for the total.
TEST_F(PosCartPanelTest, TotalsRowsShowWholeTakaAndPercentages) {
  open();
  PosTotals totals;
  totals.subtotal = 1234.5;
  totals.discount = 123.45;
  totals.vat = 55.57;
  totals.total = 1166.62;
  auto rows = posTotalsRows(*state, totals, 0, 7.5);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].label, QStringLiteral("Subtotal"));
  // Amounts are whole taka with grouping: 1234.5 shows as "৳1,235" and 123.45 as 123.
  EXPECT_EQ(rows[0].amount, QStringLiteral("৳1,235"));
  // Deductions carry the U+2212 minus sign rather than a hyphen, and the deduction flag.
  EXPECT_EQ(rows[1].amount, QStringLiteral("\u2212৳123"));
  EXPECT_TRUE(rows[1].deduction);
  EXPECT_EQ(rows[2].label, QStringLiteral("VAT (7.5%)"));
  // The rate is shown without trailing zeros: 7.5 as "7.5%" and 5 as "5%".
  EXPECT_EQ(posTotalsRows(*state, totals, 0, 5)[2].label, QStringLiteral("VAT (5%)"));

  // Resetting the totals zeroes the discount and VAT, so their rows drop out and four rows remain.
  totals = PosTotals{};
  totals.subtotal = 100;
  totals.marketplacePercentage = 12.5;
  totals.marketplaceDiscount = 12.5;
  totals.serviceCharge = 10;
  totals.deliveryFee = 60;
  // " 10 " is trimmed to 10, which labels the service charge row. The marketplace row takes its
  // percentage from totals.marketplacePercentage.
  rows = posTotalsRows(*state, totals, posServicePercentage(QStringLiteral(" 10 ")), 0);
  QStringList labels;
  for (const PosTotalsRow &row : rows) labels << row.label;
  EXPECT_EQ(labels, (QStringList{"Subtotal", "Marketplace discount (12.5%)", "Service charge (10%)",
                                 "Delivery fee"}));
  // Negative and non-numeric percentages both read as 0.
  EXPECT_EQ(posServicePercentage(QStringLiteral("-3")), 0);
  EXPECT_EQ(posServicePercentage(QStringLiteral("abc")), 0);
}

TEST_F(PosCartPanelTest, TypingInTheDiscountKeepsFocusWhileTotalsChange) {
  setMenu(demoMenu());
  open();
  pos().addToCart(CartKey{103, std::nullopt, {}}, 4); // 4 × 350, 10 % scheduled
  auto *discount = cart()->findChild<QLineEdit *>(QStringLiteral("pos-discount"));
  auto *total = cart()->findChild<QLabel *>(QStringLiteral("pos-total"));
  const QString before = total->text();
  screen->activateWindow();
  discount->setFocus();
  // Focus arrives through the window system, so it is waited for before typing.
  ASSERT_TRUE(waitUntil([&] { return discount->hasFocus(); }));
  // The "x" is refused as the keys arrive, leaving "100" with the cursor after the last digit.
  QTest::keyClicks(discount, QStringLiteral("1x00"));
  EXPECT_EQ(discount->text(), QStringLiteral("100"));
  EXPECT_EQ(pos().discountText(), QStringLiteral("100"));
  // Each keystroke changes the totals, and the same line edit found before the typing still holds
  // focus and cursor afterwards.
  EXPECT_NE(total->text(), before);
  EXPECT_TRUE(discount->hasFocus());
  EXPECT_EQ(discount->cursorPosition(), 3);
  // A cursor in the middle stays where it is across a rebuild from elsewhere.
  discount->setCursorPosition(1);
  pos().addToCart(CartKey{104, std::nullopt, {}}, 1);
  EXPECT_TRUE(discount->hasFocus());
  EXPECT_EQ(discount->cursorPosition(), 1);
  // Typing at position 1 inserts between "1" and "00", giving "1500".
  QTest::keyClicks(discount, QStringLiteral("5"));
  EXPECT_EQ(discount->text(), QStringLiteral("1500"));
  EXPECT_TRUE(cart()
                  ->findChild<QLabel *>(QStringLiteral("pos-total-discount"))
                  ->text()
                  .startsWith(QStringLiteral("\u2212৳")));
  // The type button writes the discount type into the state.
  click("pos-discount-type-percentage");
  EXPECT_EQ(pos().discountType(), QStringLiteral("percentage"));
}

// A discount typed with a grouping comma prices the whole amount; one the till cannot read
// whole holds the sale back and says why, rather than pricing a part of it.
TEST_F(PosCartPanelTest, TypedDiscountAndServiceChargeAreReadWholeOrHoldTheSale) {
  setMenu(demoMenu());
  open();
  pos().addToCart(CartKey{103, std::nullopt, {}}, 4);
  auto *discount = cart()->findChild<QLineEdit *>(QStringLiteral("pos-discount"));
  auto *service = cart()->findChild<QLineEdit *>(QStringLiteral("pos-service-charge"));
  auto *submit = cart()->findChild<QPushButton *>(QStringLiteral("pos-submit"));
  ASSERT_TRUE(discount && service && submit);
  const QString ready = submit->text();
  // "1,000" is kept in the state as typed but priced whole as 1000, and the submit label stays as
  // it was.
  QTest::keyClicks(discount, QStringLiteral("1,000"));
  EXPECT_EQ(pos().discountText(), QStringLiteral("1,000"));
  EXPECT_EQ(pos().currentTotals().discount, 1000);
  EXPECT_TRUE(submit->isEnabled());
  EXPECT_EQ(submit->text(), ready);

  discount->clear();
  // "1,00" is not thousands grouping, so the discount prices as 0. The submit is disabled and
  // shows the typing hint in place of its label.
  QTest::keyClicks(discount, QStringLiteral("1,00"));
  EXPECT_EQ(pos().currentTotals().discount, 0);
  EXPECT_TRUE(pos().typedFieldRefused());
  EXPECT_FALSE(submit->isEnabled());
  EXPECT_EQ(submit->text(), QStringLiteral("Type a number such as 1,500 or 12.5"));
  discount->clear();
  // Bengali digits are sent through the input method. "১০০" prices as 100 and enables the submit
  // again.
  typeInto(discount, QStringLiteral("১০০"));
  EXPECT_EQ(pos().currentTotals().discount, 100);
  EXPECT_TRUE(submit->isEnabled());

  // A refused service charge holds the sale just as a refused discount does, and a readable value
  // brings back the original label.
  QTest::keyClicks(service, QStringLiteral("12,5"));
  EXPECT_TRUE(pos().typedFieldRefused());
  EXPECT_FALSE(submit->isEnabled());
  service->clear();
  QTest::keyClicks(service, QStringLiteral("10"));
  EXPECT_FALSE(pos().typedFieldRefused());
  EXPECT_EQ(submit->text(), ready);
}

// Staff marked inactive are not offered as the table's waiter.
TEST_F(PosCartPanelTest, TheWaiterPickerOffersOnlyActiveStaff) {
  Json menu = demoMenu();
  // Four waiters cover the active flag in both spellings and its absence. isActive false and
  // is_active 0 are left out, while a waiter with no flag is offered.
  menu["waiters"] = Json::array({Json{{"id", 11}, {"name", "Sohel Rana"}, {"isActive", true}},
                                 Json{{"id", 12}, {"name", "Mitu Akter"}, {"isActive", false}},
                                 Json{{"id", 13}, {"name", "Rafi Hasan"}, {"is_active", 0}},
                                 Json{{"id", 14}, {"name", "Nila Das"}}});
  setMenu(menu);
  open();
  auto *waiter = cart()->findChild<QComboBox *>(QStringLiteral("pos-waiter"));
  ASSERT_NE(waiter, nullptr);
  // The waiters load after the screen opens, so the test waits for entries past "Unassigned".
  ASSERT_TRUE(waitUntil([&] { return waiter->count() > 1; }));
  QStringList offered;
  for (int i = 0; i < waiter->count(); ++i) offered << waiter->itemText(i);
  EXPECT_EQ(offered, (QStringList{QStringLiteral("Unassigned"), QStringLiteral("Sohel Rana"),
                                  QStringLiteral("Nila Das")}));
}

// At the window's smallest size the order fields fold into one summary line, so the first
// three cart lines stay in view; pressing the line shows the fields again.
TEST_F(PosCartPanelTest, AtTheSmallestWindowTheLinesKeepThreeRowsAndTheFieldsFold) {
  setMenu(demoMenu());
  serveLists();
  open(960, 600); // the till's page in a 960 × 680 window, under the top bar and the sync strip
  waitLoaded();
  // Lines are added only after the panel has settled out of its tall layout, so the checks below
  // measure the short one.
  ASSERT_TRUE(waitUntil([&] { return cart()->isVisible() && !cart()->tall(); }));
  for (qint64 id : {103, 104, 105, 106}) pos().addToCart(CartKey{id, std::nullopt, {}}, 1);
  auto *list = cart()->findChild<QScrollArea *>(QStringLiteral("pos-cart-list"));
  ASSERT_NE(list, nullptr);
  // A line is in view when it is shown and its whole rectangle, mapped into the list's viewport,
  // lies between the viewport's top and bottom.
  const auto inView = [&](int line) {
    QWidget *row = widget(("pos-line-" + std::to_string(line)).c_str());
    if (!row || !row->isVisibleTo(cart())) return false;
    const QRect at(row->mapTo(list->viewport(), QPoint()), row->size());
    return at.top() >= 0 && at.bottom() < list->viewport()->height();
  };
  // The viewport height is printed on failure to show how much room the lines had.
  EXPECT_TRUE(waitUntil([&] { return inView(0) && inView(1) && inView(2); }))
      << "viewport " << list->viewport()->height();
  EXPECT_FALSE(visible("pos-waiter"));
  EXPECT_FALSE(visible("pos-type-picker"));
  ASSERT_TRUE(visible("pos-order-fields"));
  // The folded summary is a button whose tooltip describes the fields, starting with the order
  // type.
  auto *fields = cart()->findChild<QPushButton *>(QStringLiteral("pos-order-fields"));
  EXPECT_TRUE(fields->toolTip().startsWith(QStringLiteral("Dine-in")))
      << fields->toolTip().toStdString();

  // The button toggles: one press opens the fields and the next folds them again.
  click("pos-order-fields");
  EXPECT_TRUE(cart()->fieldsOpen());
  EXPECT_TRUE(visible("pos-type-picker"));
  EXPECT_TRUE(visible("pos-waiter"));
  click("pos-order-fields");
  EXPECT_FALSE(visible("pos-waiter"));
  // A guest count the sale needs opens the fields at the guest field.
  Q_EMIT pos().guestFocusRequested();
  EXPECT_TRUE(cart()->fieldsOpen());
  EXPECT_TRUE(visible("pos-guests"));
}

// The panel over a state that edits an existing order.
class PosCartEditTest : public PosScreenTest {
protected:
  // The panel holds a reference to editState, so it is destroyed first. Both go before the base
  // fixture tears down the app state they were built over.
  void TearDown() override {
    panel.reset();
    editState.reset();
    PosScreenTest::TearDown();
  }

  // Builds an edit from the order JSON, a separate screen state over it and a stand-alone cart
  // panel. The panel is updated on each changed signal from editState, and its submit callback
  // counts submits.
  void openEdit(const char *orderText, int height = 800) {
    edit = std::make_shared<PosOrderEdit>(
        PosOrderEdit::fromOrder(*state, parseJson(std::string_view(orderText))));
    editState = std::make_unique<PosScreenState>(*state, edit);
    panel = std::make_unique<detail::Cart>(*editState, [this] { ++submits; });
    QObject::connect(editState.get(), &PosScreenState::changed, panel.get(),
                     [this] { panel->update(); });
    panel->resize(420, height);
    panel->show();
    // Waiting for exposure and a few event rounds lets the layout settle before widgets are
    // checked.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    settleEvents(3);
  }
  // Looks up children of the stand-alone panel, not of the screen's cart.
  template <typename W = QWidget> W *at(const QString &key) const {
    return panel->findChild<W *>(key);
  }
  QString text(const char *key) const {
    auto *label = at<QLabel>(QString::fromLatin1(key));
    return label ? label->text() : QStringLiteral("<none>");
  }
  bool visible(const char *key) const {
    QWidget *w = at(QString::fromLatin1(key));
    return w && w->isVisibleTo(panel.get());
  }
  QPushButton *submit() const { return at<QPushButton>(QStringLiteral("pos-submit")); }

  std::shared_ptr<PosOrderEdit> edit;
  std::unique_ptr<PosScreenState> editState;
  std::unique_ptr<detail::Cart> panel;
  int submits = 0;
};

// Four lines give 5 units: a variation with notes, a plain item, and two ids the demo menu lacks,
// one with a name and one without. The 7.5% service charge and the fixed discount of 40 price the
// preview.
constexpr const char *kEditedOrder = R"js({"id": 9, "order_number": "1042", "status": "preparing",
  "order_type": "takeaway", "customer": {"name": "Farhana Islam"}, "payment_status": "partial",
  "service_charge_percentage": 7.5, "discount_type": "fixed", "discount_amount": 40,
  "items": [
    {"menu_item_id": 101, "menu_variation_id": 1001, "quantity": 2, "notes": "no onion",
     "name": "Kacchi (order)"},
    {"menu_item_id": 104, "quantity": 1, "name": "Roast (order)"},
    {"menu_item_id": 999, "quantity": 1, "name": "Old Dish"},
    {"menu_item_id": 998, "quantity": 1}
  ]})js";

TEST_F(PosCartPanelTest, TypingADiscountOrServiceChargeKeepsTheFieldsInPlace) {
  setMenu(demoMenu());
  open();
  // Nothing arriving later moves the fields.
  ASSERT_TRUE(waitUntil([&] { return lookupsLoaded(); }));
  pos().addToCart(CartKey{104, std::nullopt, {}}, 2);
  ASSERT_TRUE(waitUntil([&] { return visible("pos-submit"); }));
  settleEvents(3); // laid out before measuring
  const struct {
    const char *field, *row;
  } cases[] = {{"pos-discount", "pos-total-discount"}, {"pos-service-charge", "pos-total-service"}};
  for (const auto &c : cases) {
    auto *field = cart()->findChild<QLineEdit *>(QString::fromLatin1(c.field));
    ASSERT_NE(field, nullptr) << c.field;
    // Positions are mapped into screen coordinates, so a shift anywhere above the field, such as a
    // new totals row, shows up.
    const int before = field->mapTo(screen.get(), QPoint()).y();
    const int submit = widget("pos-submit")->mapTo(screen.get(), QPoint()).y();
    // Typing "10" makes the matching totals row appear, which is the change that could push the
    // field or the submit down.
    QTest::keyClicks(field, QStringLiteral("10"));
    ASSERT_TRUE(waitUntil([&] { return visible(c.row); })) << c.row;
    settleEvents(3); // and nothing has moved once laid out
    EXPECT_EQ(field->mapTo(screen.get(), QPoint()).y(), before) << c.field;
    EXPECT_EQ(widget("pos-submit")->mapTo(screen.get(), QPoint()).y(), submit) << c.field;
  }
}

TEST_F(PosCartEditTest, HeaderBottomAndSaveButtonOfAnEditedOrder) {
  setMenu(demoMenu());
  for (int height : {500, 900}) { // short and tall panels alike
    SCOPED_TRACE(height);
    // Each pass rebuilds the edit, the state and the panel at the given height.
    openEdit(kEditedOrder, height);
    EXPECT_EQ(text("pos-cart-title"), QStringLiteral("Order #1042"));
    EXPECT_TRUE(visible("pos-cart-subtitle"));
    // The subtitle joins the customer's name, the order type and the payment status from the
    // order.
    EXPECT_EQ(text("pos-cart-subtitle"), QStringLiteral("Farhana Islam · Takeaway · Partial"));
    // 2 + 1 + 1 + 1 units from kEditedOrder.
    EXPECT_EQ(text("pos-cart-count"), QStringLiteral("5 items"));
    for (const char *key : {"pos-type-picker", "pos-type-takeaway", "pos-table", "pos-table-empty",
                            "pos-waiter", "pos-guests", "pos-customer", "pos-marketplace",
                            "pos-discount", "pos-discount-type-fixed", "pos-service-charge",
                            "pos-new-order", "pos-bill-detach", "pos-reprint"})
      EXPECT_FALSE(visible(key)) << key;
    // The preview is priced from the edited order: its discount and service percentage.
    EXPECT_TRUE(visible("pos-total-discount"));
    EXPECT_EQ(text("pos-total-service-label"), QStringLiteral("Service charge (7.5%)"));
    EXPECT_TRUE(visible("pos-edit-preview-note"));
    EXPECT_EQ(text("pos-edit-preview-note"),
              QStringLiteral("A preview — the server re-prices the bill when you save."));
    EXPECT_EQ(submit()->text(), QStringLiteral("Save changes"));
    // submitLabel is static and takes the app state and the edit state, so the label can be
    // checked without the panel.
    EXPECT_EQ(detail::Cart::submitLabel(*state, *editState), QStringLiteral("Save changes"));
    ASSERT_TRUE(submit()->isEnabled());
    submit()->click();
    EXPECT_EQ(submits, 1);
    // Reset so that the next height counts only its own click.
    submits = 0;
  }

  // Offline the label stays; Bengali follows the language.
  goOffline();
  EXPECT_EQ(detail::Cart::submitLabel(*state, *editState), QStringLiteral("Save changes"));
  await(state->toggleLocale());
  // The panel follows only editState's changed signal, so it is updated by hand after the locale
  // switch.
  panel->update();
  EXPECT_EQ(text("pos-cart-title"), QStringLiteral("অর্ডার #1042"));
  EXPECT_EQ(submit()->text(), QStringLiteral("পরিবর্তন সংরক্ষণ করুন"));
}

TEST_F(PosCartEditTest, LinesOffTheMenuKeepTheOrdersNameAndAnEmptyCartCannotBeSaved) {
  setMenu(demoMenu());
  openEdit(kEditedOrder);
  // The menu's name wins; a dish that left the menu shows the name it was ordered with.
  EXPECT_EQ(text("pos-line-0-title"), QStringLiteral("Kacchi Biryani"));
  EXPECT_EQ(text("pos-line-1-title"), QStringLiteral("Chicken Roast"));
  EXPECT_EQ(text("pos-line-2-title"), QStringLiteral("Old Dish"));
  // Item 998 has no name in the order and is absent from the menu, so its title is empty.
  EXPECT_EQ(text("pos-line-3-title"), QString());
  EXPECT_FALSE(visible("pos-cart-empty"));

  auto *minus = at<QAbstractButton>(QStringLiteral("pos-line-0-minus"));
  // Bounded at ten clicks, so a minus that stops emptying the cart ends the loop and fails the
  // next check rather than hanging.
  for (int i = 0; i < 10 && !editState->cart().isEmpty(); ++i) minus->click();
  EXPECT_TRUE(editState->cart().isEmpty());
  EXPECT_TRUE(visible("pos-cart-empty"));
  EXPECT_EQ(text("pos-cart-empty"), QStringLiteral("No items — add at least one from the menu."));
  // An edited order with no lines cannot be saved: the button is disabled and a click calls no
  // submit.
  EXPECT_FALSE(submit()->isEnabled());
  submit()->click();
  EXPECT_EQ(submits, 0);
}

TEST_F(PosCartEditTest, VariationPickerMovesTheLineAndItsFetchedOrderLine) {
  setMenu(demoMenu());
  // Item 107 carries variation 5555, which the test expects that item not to have.
  openEdit(R"({"id": 9, "items": [
    {"menu_item_id": 101, "menu_variation_id": 1001, "quantity": 2, "notes": "no onion"},
    {"menu_item_id": 104, "quantity": 1},
    {"menu_item_id": 107, "menu_variation_id": 5555, "quantity": 1}]})");
  auto *picker = at<QComboBox>(QStringLiteral("pos-line-0-variation"));
  ASSERT_NE(picker, nullptr);
  ASSERT_TRUE(picker->isVisibleTo(panel.get()));
  ASSERT_EQ(picker->count(), 2);
  // Each choice shows the variation name and its price.
  EXPECT_EQ(picker->itemText(0), QStringLiteral("Half · ৳320"));
  EXPECT_EQ(picker->itemText(1), QStringLiteral("Full · ৳580"));
  EXPECT_EQ(picker->currentIndex(), 0);
  EXPECT_EQ(picker->placeholderText(), QStringLiteral("Size / Variation"));
  EXPECT_FALSE(visible("pos-line-1-variation")); // no variations
  // A variation the item does not have shows the hint.
  auto *lassi = at<QComboBox>(QStringLiteral("pos-line-2-variation"));
  ASSERT_TRUE(lassi->isVisibleTo(panel.get()));
  EXPECT_EQ(lassi->currentIndex(), -1);

  picker->setFocus();
  // Down moves from Half to Full, variation 1002, which moves the existing line rather than adding
  // one.
  QTest::keyClick(picker, Qt::Key_Down);
  const CartKey half{101, 1001, {}};
  const CartKey full{101, 1002, {}};
  // The cart line and its fetched order line both move to the Full key with quantity and notes
  // kept, while edit->cart, the order as loaded, still holds Half.
  EXPECT_FALSE(editState->cart().contains(half));
  EXPECT_EQ(editState->cart().quantityOf(full), 2);
  EXPECT_EQ(fetchedLine(edit->lines, half), nullptr);
  ASSERT_NE(fetchedLine(edit->lines, full), nullptr);
  EXPECT_EQ(jsonText(jsonAt(*fetchedLine(edit->lines, full), "notes")), QStringLiteral("no onion"));
  EXPECT_TRUE(edit->cart.contains(half)); // what the order had stays as it was
  // The moved line is last now, showing its new variation and price.
  EXPECT_EQ(text("pos-line-2-title"), QStringLiteral("Kacchi Biryani"));
  EXPECT_EQ(at<QComboBox>(QStringLiteral("pos-line-2-variation"))->currentIndex(), 1);
  EXPECT_EQ(text("pos-line-2-price"), QStringLiteral("৳580"));
}

TEST_F(PosCartPanelTest, NewOrdersOfferNoVariationPicker) {
  setMenu(demoMenu());
  open();
  // Even an item ordered with a variation gets no picker in a new order.
  pos().addToCart(CartKey{101, 1002, {}}, 1);
  EXPECT_FALSE(visible("pos-line-0-variation"));
  EXPECT_FALSE(visible("pos-cart-subtitle"));
  EXPECT_FALSE(visible("pos-edit-preview-note"));
}

} // namespace
} // namespace kordal
