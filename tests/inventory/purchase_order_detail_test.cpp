// The purchase order page and the payment sheet on the fake tenant API: the due, the payments
// newest first, names of unknown items, a reload that fails, the amount rules of the sheet, its
// body, and a payment whose answer was lost that lands once.
#include "features/inventory/purchase_order_detail.h"
#include "support/wait_assert.h"

#include "core/iso_date.h"
#include "features/purchasing/purchasing_texts.h"
#include "inventory_fixture.h"
#include "support/task_wait.h"
#include "ui/ui_elided_label.h"
#include "ui/ui_list_page.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <cmath>
#include <set>

namespace kordal {
namespace {

class PurchaseOrderPageTest : public CatalogTest {
protected:
  void SetUp() override {
    CatalogTest::SetUp();
    if (HasFatalFailure()) return;
    navigator = new Navigator(new QWidget, window.get());
    navigator->resize(window->size());
    window->show();
    // Order 20 is overpaid; order 21 has 250.5 due; order 22 nothing due.
    server.withStore([](Json &store) {
      // Order 22 leaves out paymentMethodId, orderDate and notes, so the page must load an order
      // with those keys absent; order 21's due is 350.50 − 100.00 = 250.50.
      store["purchaseOrders"] = Json::parse(R"([
        {"id": 20, "orderNumber": "PO-20", "supplierId": 7, "paymentMethodId": 2,
         "orderDate": "2025-03-02", "total": "1000.00", "paidAmount": "1200.00",
         "status": "received", "paymentStatus": "paid", "notes": "Paid twice"},
        {"id": 21, "orderNumber": "PO-21", "supplierId": 1, "paymentMethodId": null,
         "orderDate": "2025-03-03", "total": "350.50", "paidAmount": "100.00",
         "status": "ordered", "paymentStatus": "partial", "notes": null},
        {"id": 22, "orderNumber": "PO-22", "supplierId": 1, "total": "0.00",
         "paidAmount": "0.00", "status": "pending", "paymentStatus": "unpaid"}])");
      // Item 99 is not in the catalog, so its line shows as "#99"; order 20's lines add up to 230
      // against a total of 1000, which lets the grand-total check tell the two apart.
      store["purchaseOrderItems"] = Json::parse(R"([
        {"id": 1, "purchaseOrderId": 20, "inventoryItemId": 1, "quantity": "2.00",
         "unitPrice": "100.00", "total": "200.00"},
        {"id": 2, "purchaseOrderId": 21, "inventoryItemId": 1, "quantity": "1.00",
         "unitPrice": "1.00", "total": "1.00"},
        {"id": 3, "purchaseOrderId": 20, "inventoryItemId": 99, "quantity": "3.00",
         "unitPrice": "10.00", "total": "30.00"}])");
      // Order 20's payments are stored with 2025-02-15 before 2025-03-01, so showing the March one
      // first proves the page sorts by date rather than keeping store order; the 1000 payment has
      // no method, so it shows the "Payment method" placeholder.
      store["purchaseOrderPayments"] = Json::parse(R"([
        {"purchaseOrderId": 20, "paymentMethodId": 2, "amount": "200.00",
         "paymentDate": "2025-02-15", "reference": "CHQ-7", "notes": null},
        {"purchaseOrderId": 21, "paymentMethodId": 1, "amount": "100.00",
         "paymentDate": "2025-03-04", "reference": null, "notes": null},
        {"purchaseOrderId": 20, "paymentMethodId": null, "amount": "1000.00",
         "paymentDate": "2025-03-01", "reference": null, "notes": "Main payment"}])");
    });
  }

  // Keeps the task the push returns in closed, then waits until the order is loaded and loading
  // has ended; a timeout is recorded as a failure, but the page is still returned.
  PurchaseOrderDetailScreen *openPage(qint64 id) {
    auto *page = new PurchaseOrderDetailScreen(*state, id);
    closed = std::make_unique<QCoro::Task<Navigator::Result>>(navigator->push(page));
    EXPECT_TRUE(waitUntil([page] { return page->order().has_value() && !page->loading(); }));
    settleEvents(3);
    return page;
  }
  QString shown(const char *key) const {
    if (auto *label = find<ElidedLabel>(key)) return label->text();
    return QStringLiteral("<none>");
  }
  // Joins the text of every ElidedLabel under the row with '|', in findChildren order, e.g.
  // "Basmati rice|2 kg|৳100.00|৳200.00".
  QString rowText(const QString &key) const {
    QWidget *row = find<QWidget>(key);
    if (!row) return QStringLiteral("<none>");
    QStringList texts;
    for (ElidedLabel *label : row->findChildren<ElidedLabel *>()) texts << label->text();
    return texts.join(u'|');
  }

  // The sheet of order 21 (250.5 due) opened over its page.
  void openSheet() {
    page = openPage(21);
    QPushButton *pay = find<QPushButton>("po-detail-pay");
    ASSERT_NE(pay, nullptr);
    pay->click();
    ASSERT_TRUE(waitUntil([this] { return find<QLineEdit>("payment-amount") != nullptr; }));
    settleEvents(2);
  }
  QLineEdit *amount() const { return find<QLineEdit>("payment-amount"); }
  QString sheetError() const {
    auto *label = find<ElidedLabel>("payment-error");
    return label ? label->text() : QString();
  }
  bool warningShown() const { return find<QWidget>("payment-over-due") != nullptr; }
  // After saving, waits until the sheet has closed or is no longer busy, so the assertions that
  // follow see the settled outcome and not a request in flight.
  void submit() {
    save();
    settleEvents(2);
    waitUntil([this] { return !sheet() || !sheet()->busy(); });
    settleEvents(1);
  }

  Navigator *navigator = nullptr;
  PurchaseOrderDetailScreen *page = nullptr;
  std::unique_ptr<QCoro::Task<Navigator::Result>> closed;
};

// parsePaymentAmount takes the whole text or nothing: blank reads 0, outer spaces are trimmed,
// commas must split groups of three ("1,00" fails), Bengali digits count, and four decimals, a
// second dot, a lone dot, trailing letters or a minus sign give NaN; purchaseOrderDue is total
// minus paid floored at zero (1000 − 1200 gives 0, 1000 − 749.5 gives 250.5); recordPaymentBody
// turns blank text into null and passes the amount through unrounded.
TEST(PurchaseOrderAmounts, TheWholeTextIsTheNumber) {
  struct Case {
    const char *text;
    double value; // NaN: not a number
  };
  const double nan = std::nan("");
  const Case cases[] = {{"", 0},         {"  ", 0},         {" 12.5 ", 12.5}, {"1,500.50", 1500.5},
                        {"১,০০০", 1000}, {"250.5009", nan}, {"1.2.3", nan},   {".", nan},
                        {"12a", nan},    {"1,00", nan},     {"-5", nan}};
  for (const Case &c : cases) {
    const double value = parsePaymentAmount(QString::fromUtf8(c.text));
    if (std::isnan(c.value))
      EXPECT_TRUE(std::isnan(value)) << c.text;
    else
      EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  }
  PurchaseOrder order;
  order.total = 1000;
  order.paidAmount = 1200;
  EXPECT_EQ(purchaseOrderDue(order), 0);
  order.paidAmount = 749.5;
  EXPECT_EQ(purchaseOrderDue(order), 250.5);
  EXPECT_EQ(dumpJson(recordPaymentBody(QStringLiteral(" "), QStringLiteral("2025-03-05"), 3,
                                       QStringLiteral("  "), 250.5009)),
            R"({"amount":250.5009,"paymentMethodId":3,"paymentDate":"2025-03-05",)"
            R"("reference":null,"notes":null})");
}

TEST_F(PurchaseOrderPageTest, AnOverpaidOrderOwesNothingAndListsItsPaymentsNewestFirst) {
  openPage(20);
  // 1000 − 1200 would be −200; the due is floored at ৳0.00.
  EXPECT_EQ(shown("po-due"), QStringLiteral("৳0.00"));
  // With nothing due there is no record button at all, unlike the demo case, where it exists but
  // is disabled.
  EXPECT_EQ(find<QPushButton>("po-detail-pay"), nullptr);
  EXPECT_NE(find<QPushButton>("po-detail-edit"), nullptr);
  // Supplier 7 is unknown; the method 2 is the demo's "Card".
  EXPECT_EQ(shown("po-detail-supplier"), QStringLiteral("-"));
  EXPECT_EQ(shown("po-detail-method"), QStringLiteral("Card"));
  // A payment with no method shows the placeholder followed by its notes.
  EXPECT_EQ(rowText(QStringLiteral("po-payment-0")),
            QStringLiteral("Mar 1, 2025|Payment method|Main payment|৳1,000.00"));
  EXPECT_EQ(rowText(QStringLiteral("po-payment-1")),
            QStringLiteral("Feb 15, 2025|Card · CHQ-7|৳200.00"));
  EXPECT_EQ(rowText(QStringLiteral("po-detail-line-0")),
            QStringLiteral("Basmati rice|2 kg|৳100.00|৳200.00"));
  // The unknown item shows as '#' and its id, and its quantity has no unit.
  EXPECT_EQ(rowText(QStringLiteral("po-detail-line-1")), QStringLiteral("#99|3|৳10.00|৳30.00"));
  // The order's total, not the sum of its lines.
  EXPECT_EQ(shown("po-detail-grand-total"), QStringLiteral("৳1,000.00"));
}

// Reloads a page that already holds order 21 while the order GET answers 500: the earlier order
// stays, the server's message becomes error(), the frame shows its error panel and the due still
// reads 250.50.
TEST_F(PurchaseOrderPageTest, AFailedReloadKeepsTheOrder) {
  auto *shownPage = openPage(21);
  server.addFault("GET", "/api/tenant/purchase-orders/{id}",
                  fake::Fault::answer(500, R"({"message":"Server down"})"));
  await(shownPage->_load());
  settleEvents(2);
  ASSERT_TRUE(shownPage->order().has_value());
  EXPECT_EQ(shownPage->order()->orderNumber, QStringLiteral("PO-21"));
  EXPECT_EQ(shownPage->error(), QStringLiteral("Server down"));
  EXPECT_NE(shownPage->frame()->errorPanel(), nullptr);
  EXPECT_EQ(shown("po-due"), QStringLiteral("৳250.50"));
}

TEST_F(PurchaseOrderPageTest, TheDemoSeesTheRecordButtonDisabledWithItsReason) {
  asDemo();
  openPage(21);
  QPushButton *pay = find<QPushButton>("po-detail-pay");
  ASSERT_NE(pay, nullptr);
  // The demo keeps the button visible but disabled, with the bilingual reason as its text.
  EXPECT_FALSE(pay->isEnabled());
  EXPECT_EQ(pay->text(), state->bilingual(PurchasingText::demoCannotChangePurchasing));
}

// The sheet of order 21 starts with the due, 250.50, shown as "250.5"; each refused amount keeps
// its text and sends nothing, then exactly the due goes through and the page shows the order as
// paid.
TEST_F(PurchaseOrderPageTest, TheSheetChecksTheAmountAgainstTheDue) {
  openSheet();
  EXPECT_EQ(amount()->text(), QStringLiteral("250.5"));
  struct Case {
    const char *text;
    bool warning;
    const char *error;
  };
  // "250.51" is readable and above the due, so it warns and is refused; "250.502" is not readable,
  // so it gets no warning even though it is above 250.5, and it gets the same message as "" and
  // ".".
  const Case cases[] = {
      {"250.51", true, "Amount cannot be more than the remaining due."},
      {"250.502", false, "Enter an amount greater than 0"},
      {"", false, "Enter an amount greater than 0"},
      {".", false, "Enter an amount greater than 0"},
  };
  for (const Case &c : cases) {
    amount()->setText(QString::fromLatin1(c.text));
    settleEvents(1);
    EXPECT_TRUE(waitForEqual([&] { return warningShown(); }, c.warning)) << c.text;
    submit();
    EXPECT_EQ(sheetError(), QString::fromUtf8(c.error)) << c.text;
    // The input stays as typed.
    EXPECT_EQ(amount()->text(), QString::fromLatin1(c.text));
  }
  EXPECT_TRUE(server.requestsTo("POST", "/api/tenant/purchase-orders/21/record-payment").empty());
  amount()->setText(QStringLiteral("250.50"));
  settleEvents(1);
  EXPECT_TRUE(waitUntil([&] { return !(warningShown()); }));
  // A reference made only of spaces is sent as null.
  find<QLineEdit>("payment-reference")->setText(QStringLiteral("   "));
  submit();
  ASSERT_TRUE(waitUntil([this] { return !formOpen(); }));
  const auto bodies = bodiesOf("POST", "/api/tenant/purchase-orders/21/record-payment");
  ASSERT_EQ(bodies.size(), 1u);
  // Order 21 has no payment method, so paymentMethodId is null, and the date is today's.
  EXPECT_EQ(dumpJson(bodies[0]), R"({"amount":250.5,"paymentMethodId":null,"paymentDate":")" +
                                     isoDate().toStdString() +
                                     R"(","reference":null,"notes":null})");
  // The page shows the new paid amount and status.
  ASSERT_TRUE(
      waitUntil([this] { return page->order() && page->order()->paymentStatus == "paid"; }));
  settleEvents(2);
  EXPECT_TRUE(waitForEqual([&] { return shown("po-due"); }, QStringLiteral("৳0.00")));
  EXPECT_EQ(find<QPushButton>("po-detail-pay"), nullptr);
}

// Order 22 has nothing due, so the sheet opens with an empty amount, has no full-due button and
// shows no over-due warning even at 5000; it is opened directly through RecordPaymentSheet::open,
// and its task must finish after the save.
TEST_F(PurchaseOrderPageTest, WithNothingDueAnyPositiveAmountIsTaken) {
  auto *shownPage = openPage(22);
  ASSERT_TRUE(shownPage->order().has_value());
  auto task = RecordPaymentSheet::open(shownPage, *shownPage->order(), *state);
  ASSERT_TRUE(waitUntil([this] { return amount() != nullptr; }));
  EXPECT_EQ(amount()->text(), QString());
  EXPECT_EQ(find<QPushButton>("payment-full-due"), nullptr);
  amount()->setText(QStringLiteral("5000"));
  settleEvents(1);
  EXPECT_TRUE(waitUntil([&] { return !(warningShown()); }));
  submit();
  EXPECT_TRUE(finish(task));
  EXPECT_EQ(bodiesOf("POST", "/api/tenant/purchase-orders/22/record-payment").size(), 1u);
}

// Each answer to the record POST is dropped after the payment is applied, so the first save shows
// an error and keeps "50"; saving again once the fault is cleared closes the sheet, and the store
// gains only one payment because every attempt carried one idempotency key.
TEST_F(PurchaseOrderPageTest, APaymentWhoseAnswerWasLostLandsOnce) {
  openSheet();
  // Every answer is lost after the payment was applied, also the network layer's resend.
  server.addFault("POST", "/api/tenant/purchase-orders/{id}/record-payment",
                  fake::Fault::dropAfterApply());
  amount()->setText(QStringLiteral("50"));
  submit();
  EXPECT_FALSE(sheetError().isEmpty());
  EXPECT_EQ(amount()->text(), QStringLiteral("50"));
  server.clearFaults();
  submit();
  ASSERT_TRUE(waitUntil([this] { return !formOpen(); }));
  std::size_t payments = 0;
  const Json store = server.storeCopy();
  for (const Json &row : store["purchaseOrderPayments"])
    if (row.value("purchaseOrderId", 0) == 21) ++payments;
  EXPECT_EQ(payments, 2u); // the demo's one and this one
  // Index 1 is order 21 in the seeded array: 100.00 + 50 = 150.00, where a second 50 would have
  // made it 200.00.
  EXPECT_EQ(store["purchaseOrders"][1]["paidAmount"], "150.00");
  // Every attempt carried the same key.
  std::set<std::string> keys;
  for (const auto &request :
       server.requestsTo("POST", "/api/tenant/purchase-orders/21/record-payment"))
    keys.insert(request.header("x-idempotency-key"));
  EXPECT_EQ(keys.size(), 1u);
  ASSERT_TRUE(waitUntil([this] { return page->order() && page->order()->paidAmount == 150; }));
}

} // namespace
} // namespace kordal
