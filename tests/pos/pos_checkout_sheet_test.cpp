/*
 * Tests the payment sheet that PosCheckoutSheet::build makes for the till: its subtitle, the
 * payment-method tiles, cash tendering and change, reference entry, comma-grouped and Bengali
 * amounts, a layout that stays in place, and the starting paid and kitchen answers per order type.
 * The PosCheckout fixture builds each sheet with the app state and a confirm handler that records
 * every PosPaymentOutcome and answers false. Tests confirm the same sheet more than once.
 * confirmNow presses save and waits for a recorded outcome and a sheet that is no longer busy. The
 * fixture owns the sheet and deletes it in TearDown, unless the overlay layer has already deleted
 * it.
 */
#include "features/pos/pos_checkout_sheet.h"

#include "state/state_test_fixture.h"
#include "support/event_wait.h"
#include "support/task_run.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_overlay.h"

#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QValidator>

namespace kordal {
namespace {

// Typed as a person would, through the input method: Bengali digits have no key code.
void commitTyped(QWidget *field, const QString &text) {
  // The field receives the whole string in one event, so its validator checks it at once.
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(field, &event);
}

// Builds a payment method entry in the JSON form the sheet reads from params.methods.
Json method(qint64 id, const char *name, const char *type) {
  return Json{{"id", id}, {"name", name}, {"type", type}};
}

class PosCheckout : public StateTest {
protected:
  void TearDown() override {
    delete sheet;
    StateTest::TearDown();
  }
  FormSheet *open(PosCheckoutParams params) {
    params.appState = state.get();
    // Each confirm is routed to the fixture's coroutine, which records the outcome.
    params.onConfirm = [this](PosPaymentOutcome outcome) { return confirm(this, outcome); };
    sheet = PosCheckoutSheet::build(std::move(params));
    return sheet;
  }
  static QCoro::Task<bool> confirm(PosCheckout *test, PosPaymentOutcome outcome) {
    test->outcomes.push_back(outcome);
    // Answers false after recording, and the tests go on using the open sheet.
    co_return false;
  }
  template <typename T> T *key(const char *name) const {
    return sheet->findChild<T *>(QString::fromLatin1(name));
  }
  PosPaymentOutcome confirmNow() {
    key<QPushButton>("form-sheet-save")->click();
    // Confirming is asynchronous, so it waits for an outcome and for the sheet to stop being busy
    // before reading the last outcome.
    EXPECT_TRUE(waitUntil([&] { return !outcomes.empty() && !sheet->busy(); }));
    PosPaymentOutcome last = outcomes.back();
    return last;
  }

  FormSheet *sheet = nullptr;
  std::vector<PosPaymentOutcome> outcomes;
};

TEST_F(PosCheckout, SubtitleCountsTheItemsWithTheNounOfTheirNumber) {
  const struct {
    int count;
    bool bengali;
    const char *subtitle;
  } cases[] = {
      {1, false, "1 item · Payable ৳10.00"},
      {2, false, "2 items · Payable ৳10.00"},
      {1, true, "1 আইটেম · প্রদেয় ৳10.00"},
      {2, true, "2 আইটেম · প্রদেয় ৳10.00"},
  };
  for (const auto &c : cases) {
    // The locale is toggled only when it differs from the case's, so each case runs in its own
    // language.
    if ((state->locale() == QStringLiteral("bn")) != c.bengali)
      tasks::runSync(state->toggleLocale());
    PosCheckoutParams params;
    params.totals.itemCount = c.count;
    params.totals.total = 10;
    // The previous case's sheet is deleted before a new one replaces it.
    delete sheet;
    open(params);
    EXPECT_EQ(key<QLabel>("form-sheet-subtitle")->text(), QString::fromUtf8(c.subtitle));
  }
}

TEST_F(PosCheckout, BuiltInMethodsWithCashPreselectedAndNoMethodId) {
  PosTotals totals;
  totals.itemCount = 3;
  totals.total = 334.49;
  PosCheckoutParams params;
  params.totals = totals;
  open(params);
  EXPECT_EQ(key<QLabel>("form-sheet-subtitle")->text(),
            QStringLiteral("3 items · Payable ৳334.49"));
  // With no methods given, the sheet offers five built-in tiles with ids -1 to -5. Tile -1 is cash
  // and starts checked.
  for (int id = -1; id >= -5; --id)
    EXPECT_TRUE(
        sheet->findChild<QToolButton *>(QStringLiteral("pos-pay-method-") + QString::number(id)));
  EXPECT_TRUE(key<QToolButton>("pos-pay-method--1")->isChecked());
  const PosPaymentOutcome outcome = confirmNow();
  // A built-in method sends no payment method id, only its provider.
  EXPECT_EQ(outcome.paymentMethodId, std::nullopt);
  EXPECT_EQ(outcome.provider, QStringLiteral("cash"));
  EXPECT_TRUE(outcome.paid);
  EXPECT_TRUE(outcome.sendToKitchen);
}

TEST_F(PosCheckout, CashHelpForATotalOf334_49) {
  PosTotals totals;
  totals.total = 334.49;
  PosCheckoutParams params;
  params.totals = totals;
  params.methods = Json::array({method(4, "Card", "card"), method(7, "Cash", "cash")});
  open(params);
  // The cash-type method, id 7, is preselected even though it is listed second.
  EXPECT_TRUE(key<QToolButton>("pos-pay-method-7")->isChecked());
  QLineEdit *tendered = key<QLineEdit>("pos-tendered");
  ASSERT_TRUE(tendered);
  // The placeholder is the total rounded up to whole taka: 334.49 becomes 335.
  EXPECT_EQ(tendered->placeholderText(), QStringLiteral("335"));
  QLabel *label = key<QLabel>("pos-change-label");
  QLabel *amount = key<QLabel>("pos-change-amount");
  EXPECT_EQ(label->text(), QStringLiteral("Change due"));
  EXPECT_EQ(amount->text(), QStringLiteral("৳0.00"));
  // Exact fills in that rounded amount, so the change is 335 − 334.49 = 0.51.
  key<QPushButton>("pos-tender-exact")->click();
  EXPECT_EQ(tendered->text(), QStringLiteral("335"));
  EXPECT_EQ(amount->text(), QStringLiteral("৳0.51"));
  // Below the total the label turns to "Short by", showing 334.49 − 300 = 34.49.
  tendered->setText(QStringLiteral("300"));
  EXPECT_EQ(label->text(), QStringLiteral("Short by"));
  EXPECT_EQ(amount->text(), QStringLiteral("৳34.49"));
  QStringList chips;
  // The chips are round amounts above the total, each shown with grouping and two decimals.
  for (const char *k : {"pos-tender-350", "pos-tender-400", "pos-tender-500", "pos-tender-1000"}) {
    QPushButton *chip = key<QPushButton>(k);
    ASSERT_TRUE(chip) << k;
    chips << chip->text();
  }
  EXPECT_EQ(chips, (QStringList{QStringLiteral("৳350.00"), QStringLiteral("৳400.00"),
                                QStringLiteral("৳500.00"), QStringLiteral("৳1,000.00")}));
  // 500 − 334.49 leaves 165.51 change.
  key<QPushButton>("pos-tender-500")->click();
  EXPECT_EQ(tendered->text(), QStringLiteral("500"));
  EXPECT_EQ(label->text(), QStringLiteral("Change due"));
  EXPECT_EQ(amount->text(), QStringLiteral("৳165.51"));
  // Typed past the till's limit: the digits beyond it are refused.
  tendered->clear();
  QTest::keyClicks(tendered, QStringLiteral("12345678901234567890"));
  EXPECT_EQ(tendered->text(), QStringLiteral("123456789012"));
  // The validator lets only digits and a point in: other characters are dropped.
  QString typed = QStringLiteral("12a");
  int at = 3;
  // The validator is called directly, and of "12a" only "12" survives.
  tendered->validator()->validate(typed, at);
  EXPECT_EQ(typed, QStringLiteral("12"));
}

TEST_F(PosCheckout, AMethodSwitchClearsTheReference) {
  PosCheckoutParams params;
  params.totals.total = 100;
  params.methods = Json::array(
      {method(2, "bKash", "bkash"), method(1, "Cash", "cash"), method(9, "Bank transfer", "bank")});
  open(params);
  // A bkash-type method shows the reference field and hides the cash block.
  key<QToolButton>("pos-pay-method-2")->click();
  QLineEdit *reference = key<QLineEdit>("pos-reference");
  ASSERT_TRUE(reference && !reference->isHidden());
  EXPECT_TRUE(key<QWidget>("pos-cash-block")->isHidden());
  reference->setText(QStringLiteral(" 8N7A1B2C3D "));
  PosPaymentOutcome outcome = confirmNow();
  // The reference is trimmed of surrounding spaces before it reaches the outcome.
  EXPECT_EQ(outcome.reference, QStringLiteral("8N7A1B2C3D"));
  EXPECT_EQ(outcome.provider, QStringLiteral("bkash"));
  EXPECT_EQ(outcome.paymentMethodId, 2);
  // Leaving the method and coming back clears the reference, so one payment's reference does not
  // carry into the next confirm.
  key<QToolButton>("pos-pay-method-1")->click();
  key<QToolButton>("pos-pay-method-2")->click();
  EXPECT_EQ(reference->text(), QString());
  EXPECT_EQ(confirmNow().reference, QString());
  // A "bank" type shows neither the cash nor the reference block and is reported with the provider
  // "other".
  key<QToolButton>("pos-pay-method-9")->click();
  EXPECT_TRUE(key<QWidget>("pos-cash-block")->isHidden());
  EXPECT_TRUE(key<QWidget>("pos-reference-block")->isHidden());
  EXPECT_EQ(confirmNow().provider, QStringLiteral("other"));
}

// The tendered amount is read whole: "1,500" is ৳1,500, and "1,50" is refused with a reason
// and no confirm, never read as ৳1.
TEST_F(PosCheckout, ATenderedAmountWithACommaIsReadWholeOrRefused) {
  PosCheckoutParams params;
  params.totals.total = 334.49;
  params.methods = Json::array({method(7, "Cash", "cash")});
  open(params);
  QLineEdit *tendered = key<QLineEdit>("pos-tendered");
  QLabel *label = key<QLabel>("pos-change-label");
  QLabel *amount = key<QLabel>("pos-change-amount");
  // Change is 1500 − 334.49 = 1,165.51, and for the Bengali 1,000 it is 665.51.
  QTest::keyClicks(tendered, QStringLiteral("1,500"));
  EXPECT_EQ(tendered->text(), QStringLiteral("1,500"));
  EXPECT_EQ(label->text(), QStringLiteral("Change due"));
  EXPECT_EQ(amount->text(), QStringLiteral("৳1,165.51"));
  tendered->clear();
  commitTyped(tendered, QStringLiteral("১,০০০"));
  EXPECT_EQ(amount->text(), QStringLiteral("৳665.51"));
  tendered->clear();
  // "1,50" is not thousands grouping, so the label shows the typing hint and the amount is blank.
  // Pressing Confirm then records no outcome.
  QTest::keyClicks(tendered, QStringLiteral("1,50"));
  EXPECT_EQ(label->text(), QStringLiteral("Type a number such as 1,500 or 12.5"));
  EXPECT_EQ(amount->text(), QString());
  key<QPushButton>("form-sheet-save")->click();
  ASSERT_TRUE(waitUntil([&] { return !sheet->busy(); }));
  EXPECT_TRUE(outcomes.empty()) << "a refused amount was confirmed";
}

// Sets closed once showFormSheet returns, that is, once the sheet is no longer being shown.
QCoro::Task<> showCheckout(QWidget *context, FormSheet *sheet, bool *closed) {
  co_await showFormSheet(context, sheet);
  *closed = true;
}

// Over the window's smallest size: a change of method keeps Confirm where it was, and a click
// outside the sheet (where Confirm was before, or anywhere) never ends the checkout.
TEST_F(PosCheckout, ConfirmStaysInPlaceAcrossMethodsAndAClickOutsideKeepsTheSheet) {
  QWidget window;
  window.resize(960, 680);
  window.show();
  PosCheckoutParams params;
  params.totals.total = 334.49;
  params.methods = Json::array(
      {method(1, "Cash", "cash"), method(2, "Card", "card"), method(9, "Bank", "bank")});
  open(params);
  // The overlay may delete the sheet, so a QPointer tracks whether it still exists.
  QPointer<FormSheet> guard(sheet);
  bool closed = false;
  fireAndForget(showCheckout(&window, sheet, &closed), QStringLiteral("test"));
  ASSERT_TRUE(waitUntil([&] { return guard && guard->isOpen() && guard->isVisible(); }));
  QPushButton *confirm = key<QPushButton>("form-sheet-save");
  const auto place = [&] { return confirm->mapTo(&window, QPoint()); };
  ASSERT_TRUE(waitUntil([&] { return confirm->isVisible(); }));
  settleEvents(3); // laid out before measuring
  // The place and size measured with cash selected are what the other methods are compared
  // against.
  const QPoint atCash = place();
  const QSize sizeAtCash = sheet->size();
  // Nothing changed yet: a click on the scrim, where a moved Confirm would have been, leaves
  // the checkout open.
  Overlay *layer = Overlay::topmostOf(&window);
  ASSERT_NE(layer, nullptr);
  ASSERT_FALSE(sheet->hasChanges());
  // Point (4, 4) is on the overlay, outside the sheet. With no changes made, the click still
  // leaves the checkout open.
  QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(4, 4));
  settleEvents(3);
  ASSERT_TRUE(guard && guard->isOpen());
  EXPECT_FALSE(closed);
  // Card, bank and back to cash each change the blocks shown, yet Confirm's place and the sheet's
  // size stay as they were measured with cash.
  for (const char *tile : {"pos-pay-method-2", "pos-pay-method-9", "pos-pay-method-1"}) {
    key<QToolButton>(tile)->click();
    settleEvents(3); // and nothing has moved once laid out
    EXPECT_EQ(place(), atCash) << tile;
    EXPECT_EQ(sheet->size(), sizeAtCash) << tile;
  }

  guard->dismiss();
  ASSERT_TRUE(waitUntil([&] { return closed; }));
  // Nulled so that TearDown does not delete the sheet a second time.
  sheet = nullptr; // the layer deleted it
}

TEST_F(PosCheckout, StartingAnswersByOrderType) {
  struct Case {
    const char *name;
    const char *orderType;
    bool marketplace;
    bool payFirst;
    bool kitchenDefault;
    bool paid;
    bool paidEnabled;
    bool kitchen;
  };
  // The columns after the type are marketplace delivery, pay first and the kitchen default, then
  // the expected paid check, whether it can be changed, and the kitchen check. Marketplace
  // delivery starts unpaid, pay first makes it paid and locked, and takeaway goes to the kitchen
  // only when sendToKitchenDefault is set.
  const Case cases[] = {
      {"marketplace delivery starts unpaid", "delivery", true, false, false, false, true, true},
      {"pay first locks it on", "delivery", true, true, false, true, false, true},
      {"takeaway without a self-printing kitchen", "takeaway", false, false, false, true, true,
       false},
      {"takeaway with one", "takeaway", false, false, true, true, true, true},
      {"dine-in", "dine-in", false, false, false, true, true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    delete sheet;
    PosCheckoutParams params;
    params.orderType = QString::fromLatin1(c.orderType);
    params.marketplaceDelivery = c.marketplace;
    params.payFirst = c.payFirst;
    params.sendToKitchenDefault = c.kitchenDefault;
    open(params);
    EXPECT_EQ(key<QCheckBox>("pos-mark-paid")->isChecked(), c.paid);
    EXPECT_EQ(key<QCheckBox>("pos-mark-paid")->isEnabled(), c.paidEnabled);
    EXPECT_EQ(key<QCheckBox>("pos-send-to-kitchen")->isChecked(), c.kitchen);
  }
  // This acts on the last case's dine-in sheet. Unticking the kitchen box changes its subtitle,
  // and the outcome then does not send the order to the kitchen.
  key<QCheckBox>("pos-send-to-kitchen")->click();
  EXPECT_EQ(key<QLabel>("pos-send-to-kitchen-subtitle")->text(),
            QStringLiteral("Closes the order right away — nothing to cook"));
  EXPECT_FALSE(confirmNow().sendToKitchen);
}

} // namespace
} // namespace kordal
