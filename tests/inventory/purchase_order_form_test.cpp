// The purchase order form on the fake tenant API: the bodies it sends, the item price fill, the
// edit-mode line sync and load guards, a failed save retried without a second order, and a new
// order made from a requisition, which is marked converted once the lines are saved.
#include "features/inventory/purchase_order_form.h"
#include "support/wait_assert.h"

#include "core/iso_date.h"
#include "features/inventory/inventory_document.h"
#include "features/inventory/inventory_texts.h"
#include "features/inventory/purchase_order_detail.h"
#include "inventory_fixture.h"
#include "support/applied_faults.h"
#include "support/task_wait.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_text_label.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace kordal {
namespace {

// Routes used to pick the order and line requests out of the recorded ones.
constexpr const char *kOrders = "/api/tenant/purchase-orders";
constexpr const char *kOrderItems = "/api/tenant/purchase-order-items";

// Seeds item 7 and the prices for the fill checks, order 9 for editing, and two approved
// requisitions for the prefills; the helpers open a form, fill lines by index, press save and
// count the writes that reach the server.
class PurchaseOrderFormTest : public CatalogTest {
protected:
  void SetUp() override {
    CatalogTest::SetUp();
    if (HasFatalFailure()) return;
    navigator = new Navigator(new QWidget, window.get());
    navigator->resize(window->size());
    window->show();
    // Item 7 costs 45.5; item 3 costs 120; order 9 holds the lines 5 and 6.
    server.withStore([](Json &store) {
      store["inventoryItems"].push_back(Json{{"id", 7},
                                             {"name", "Seven"},
                                             {"unit", "kg"},
                                             {"unitCost", 45.5},
                                             {"currentStock", 1},
                                             {"branchId", 1}});
      for (Json &item : store["inventoryItems"])
        if (item["id"] == 3) item["unitCost"] = 120;
      // Order 9's total of 300.00 matches its lines, 100 + 200, and 50.00 of it is paid.
      store["purchaseOrders"].push_back(Json::parse(R"({"id": 9, "orderNumber": "PO-9",
        "supplierId": 2, "paymentMethodId": 1, "orderDate": "2025-06-09", "total": "300.00",
        "paidAmount": "50.00", "status": "ordered", "paymentStatus": "partial",
        "notes": "Keep cold"})"));
      store["purchaseOrderItems"].push_back(Json::parse(R"({"id": 5, "purchaseOrderId": 9,
        "inventoryItemId": 1, "quantity": "1.00", "unitPrice": "100.00", "total": "100.00"})"));
      store["purchaseOrderItems"].push_back(Json::parse(R"({"id": 6, "purchaseOrderId": 9,
        "inventoryItemId": 2, "quantity": "2.00", "unitPrice": "100.00", "total": "200.00"})"));
      // Requisition 2 has an empty number and no date, so the form shows it as "#2"; requisition 1
      // asks for 2.5 of item 3 and 4 of item 9.
      store["requisitions"] = Json::parse(R"([{"id": 1, "requisitionNumber": "REQ-1",
        "status": "approved", "requisitionDate": "2025-06-01"},
        {"id": 2, "requisitionNumber": "", "status": "approved"}])");
      store["requisitionItems"] = Json::parse(R"([
        {"id": 1, "requisitionId": 1, "inventoryItemId": 3, "quantity": "2.50"},
        {"id": 2, "requisitionId": 2, "inventoryItemId": 1, "quantity": "1.00"},
        {"id": 3, "requisitionId": 1, "inventoryItemId": 9, "quantity": "4.00"}])");
    });
  }

  // Opens a new order, the edit of orderId, or a new order from requisitionId, keeps the push task
  // in closed, and waits for loading to end.
  PurchaseOrderFormScreen *openForm(std::optional<qint64> orderId = std::nullopt,
                                    std::optional<qint64> requisitionId = std::nullopt) {
    auto *form = new PurchaseOrderFormScreen(*state, orderId, requisitionId);
    closed = std::make_unique<QCoro::Task<Navigator::Result>>(navigator->push(form));
    EXPECT_TRUE(waitUntil([form] { return !form->loading(); }));
    settleEvents(3);
    return form;
  }
  QLineEdit *edit(const QString &key) const { return find<QLineEdit>(key); }
  void setText(const QString &key, const QString &text) {
    QLineEdit *field = edit(key);
    ASSERT_NE(field, nullptr) << key.toStdString();
    field->setText(text);
  }
  // Each call adds at most one line, so indexes must be filled in order; an empty item leaves the
  // line without one.
  void line(PurchaseOrderFormScreen *form, int index, const char *item, const char *quantity,
            const char *price) {
    if (index >= static_cast<int>(form->lines().size())) {
      find<QPushButton>("po-add-line")->click();
      settleEvents(2);
    }
    // The item is picked before the price is typed, so the typed price wins over any price the
    // item fills in.
    if (*item) form->_pickItem(index, QString::fromLatin1(item));
    settleEvents(2);
    setText(QStringLiteral("po-qty-") + QString::number(index), QString::fromLatin1(quantity));
    setText(QStringLiteral("po-price-") + QString::number(index), QString::fromLatin1(price));
  }
  void pressSave(PurchaseOrderFormScreen *form) {
    form->scaffold()->saveButton()->click();
    settleEvents(1);
  }
  // True only when the pushed page has finished with a result whose bool equals expected; false on
  // a timeout or an empty result.
  bool closedWith(bool expected) {
    if (!waitUntil([this] { return closed && closed->isReady(); })) return false;
    const Navigator::Result result = kordal::testing::runSync(*closed);
    return result && result->toBool() == expected;
  }
  // Counts writes only; GET requests are skipped.
  std::size_t sent() const {
    std::size_t n = 0;
    for (const auto &request : server.requests())
      if (request.method != "GET") ++n;
    return n;
  }
  std::size_t orderCount() const { return server.storeCopy()["purchaseOrders"].size(); }

  Navigator *navigator = nullptr;
  std::unique_ptr<QCoro::Task<Navigator::Result>> closed;
};

// Quantity and price are read as typed, including grouping commas and Bengali digits, sent with
// two decimals, and the total is rounded once from the parsed numbers: 1200 × 1500.50 =
// 1800600.00, 0.5 × 33.33 = 16.665 → "16.67", and an empty price reads as 0.
TEST(PurchaseOrderBodies, LinesAreReadAsTypedAndRoundedOnce) {
  struct Case {
    const char *quantity;
    const char *price;
    const char *body;
  };
  const Case cases[] = {
      {"1", "0.13",
       R"({"purchaseOrderId":4,"inventoryItemId":3,"quantity":"1.00","unitPrice":"0.13",)"
       R"("total":"0.13"})"},
      {"1,200", "1,500.50",
       R"({"purchaseOrderId":4,"inventoryItemId":3,"quantity":"1200.00","unitPrice":"1500.50",)"
       R"("total":"1800600.00"})"},
      {"2.5", "",
       R"({"purchaseOrderId":4,"inventoryItemId":3,"quantity":"2.50","unitPrice":"0.00",)"
       R"("total":"0.00"})"},
      {"০.৫", "৩৩.৩৩",
       R"({"purchaseOrderId":4,"inventoryItemId":3,"quantity":"0.50","unitPrice":"33.33",)"
       R"("total":"16.67"})"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(dumpJson(buildPurchaseOrderLinePayload(
                  4, PurchaseOrderLine{std::nullopt, QStringLiteral("3"),
                                       QString::fromUtf8(c.quantity), QString::fromUtf8(c.price)})),
              c.body)
        << c.quantity;
  // An unreadable value makes a line incomplete.
  EXPECT_FALSE(lineIsComplete(QStringLiteral("3"), QStringLiteral(".")));
  EXPECT_FALSE(lineIsComplete(QStringLiteral("3"), QStringLiteral("1.2.3")));
  // The blank number is replaced by a generated "PO-" number, the unreadable supplier becomes 0,
  // the empty date becomes today, "1,500.5" is sent as "1500.50", and blank notes are sent as
  // null.
  const Json header = buildPurchaseOrderPayload(
      QStringLiteral(" "), QStringLiteral("x"), QStringLiteral("2"), QString(), 0.25,
      QStringLiteral("1,500.5"), QStringLiteral("received"), QStringLiteral("paid"),
      QStringLiteral("  "));
  EXPECT_TRUE(QString::fromStdString(header["orderNumber"].get<std::string>())
                  .startsWith(QStringLiteral("PO-")));
  EXPECT_EQ(header["supplierId"], 0);
  EXPECT_EQ(header["paymentMethodId"], 2);
  EXPECT_EQ(header["orderDate"], isoDate().toStdString());
  EXPECT_EQ(header["total"], "0.25");
  EXPECT_EQ(header["paidAmount"], "1500.50");
  EXPECT_TRUE(header["notes"].is_null());
}

TEST(PurchaseOrderBodies, TheTotalCountsOnlyTheLinesThatAreSaved) {
  const auto lineOf = [](const char *item, const char *quantity, const char *price) {
    return PurchaseOrderLine{std::nullopt, QString::fromLatin1(item), QString::fromUtf8(quantity),
                             QString::fromUtf8(price)};
  };
  // A line with a price but no item is not saved, so it is not in the total either.
  EXPECT_EQ(purchaseOrderTotal({lineOf("3", "2", "100"), lineOf("", "1", "500")}), 200.0);
  // Each saved line is rounded before summing: 0.5 × 33.33 = 16.665 → 16.67, twice, gives 33.34,
  // where summing first would give 33.33.
  EXPECT_EQ(purchaseOrderTotal({lineOf("3", "0", "100"), lineOf("4", "3", "0.10")}), 0.30);
  EXPECT_EQ(purchaseOrderTotal({lineOf("3", "0.5", "33.33"), lineOf("4", "0.5", "33.33")}), 33.34);

  // A quantity takes up to three decimals and a price up to two ("0.125" passes as a quantity but
  // fails as a price), commas must split groups of three, and an empty quantity is unreadable; a
  // line without an item is not checked at all, so ("", "abc", "1,5") passes.
  const struct {
    const char *item;
    const char *quantity;
    const char *price;
    bool readable;
  } cases[] = {
      {"3", "2", "1,500.50", true}, {"3", "0.125", "10", true}, {"", "abc", "1,5", true},
      {"3", "1.2.3", "10", false},  {"3", "2", "0.125", false}, {"3", "2", "1,50", false},
      {"3", "1.2345", "10", false}, {"3", "", "10", false},     {"3", "২", "১০", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.item) + "|" + c.quantity + "|" + c.price);
    EXPECT_EQ(purchaseOrderLineReadable(lineOf(c.item, c.quantity, c.price)), c.readable);
  }
}

// A new form starts with paid "0", today's date, no payment method and one empty line; saving
// without a supplier is refused before the lines are looked at, in either locale, and nothing is
// written.
TEST_F(PurchaseOrderFormTest, ASupplierIsRequiredBeforeAnythingElse) {
  auto *form = openForm();
  EXPECT_EQ(edit("po-paid")->text(), QStringLiteral("0"));
  EXPECT_EQ(form->orderDate(), isoDate());
  EXPECT_EQ(form->paymentMethodId(), QStringLiteral("none"));
  ASSERT_EQ(form->lines().size(), 1u);
  EXPECT_EQ(find<QLabel>("po-grand-total")->text(), QStringLiteral("৳0.00"));
  // The only line counts nothing (no item), yet the supplier is asked for first.
  server.clearRequests();
  pressSave(form);
  EXPECT_TRUE(sawMessage(QStringLiteral("Supplier is required")));
  EXPECT_FALSE(form->saving());
  // The same check after switching locale shows the Bengali message.
  await(state->toggleLocale());
  pressSave(form);
  EXPECT_TRUE(sawMessage(QStringLiteral("সাপ্লায়ার আবশ্যক")));
  EXPECT_EQ(sent(), 0u);
}

// A price with three decimals blocks the whole save with the number-format message; once it is
// fixed, two lines of 0.13 give the 0.26 total, the header and two lines are posted, and the new
// order's page replaces the form.
TEST_F(PurchaseOrderFormTest, ANewOrderSendsItsBodiesAndIsReplacedByItsPage) {
  auto *form = openForm();
  setText(QStringLiteral("po-number"), QStringLiteral("PO-T1"));
  form->_setSupplier(QStringLiteral("1"));
  line(form, 0, "1", "1", "0.125");
  line(form, 1, "2", "1", "0.13");
  line(form, 2, "", "2", "10"); // no item: not sent, so not in the total
  server.clearRequests();
  pressSave(form);
  EXPECT_TRUE(sawMessage(QStringLiteral(
      "Enter quantities and prices as numbers, e.g. 1,500.50 (quantities up to 3 decimals)")));
  EXPECT_EQ(sent(), 0u);
  line(form, 0, "1", "1", "0.13");
  EXPECT_EQ(find<QLabel>("po-grand-total")->text(), QStringLiteral("৳0.26"));
  EXPECT_EQ(find<QLabel>("po-sticky-total")->text(), QStringLiteral("৳0.26"));
  pressSave(form);
  ASSERT_TRUE(closedWith(true));
  const auto headers = bodiesOf("POST", kOrders);
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(dumpJson(headers[0]),
            R"({"orderNumber":"PO-T1","supplierId":1,"paymentMethodId":null,"orderDate":")" +
                isoDate().toStdString() +
                R"(","total":"0.26","paidAmount":"0.00","status":"pending",)"
                R"("paymentStatus":"unpaid","notes":null})");
  const auto lines = bodiesOf("POST", kOrderItems);
  ASSERT_EQ(lines.size(), 2u);
  for (const Json &body : lines) {
    EXPECT_EQ(body["unitPrice"], "0.13");
    EXPECT_EQ(body["total"], "0.13");
  }
  EXPECT_TRUE(sawMessage(QStringLiteral("Purchase order created · PO-T1")));
  // The order page took the form's place.
  ASSERT_EQ(navigator->pages().size(), 1);
  auto *page = qobject_cast<PurchaseOrderDetailScreen *>(navigator->pages().last());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->orderId(), headers.empty() ? 0 : lines[0].value("purchaseOrderId", 0LL));
  // A plain new order converts no requisition.
  EXPECT_TRUE(server.requestsTo("PUT", "/api/tenant/requisitions/1").empty());
}

// Picking an item replaces the price with the item's cost only when the price is exactly "0";
// "0.00", "12" and an empty price stay as they are.
TEST_F(PurchaseOrderFormTest, AnItemFillsOnlyTheUntouchedZeroPrice) {
  auto *form = openForm();
  struct Case {
    const char *price;
    const char *after;
  };
  const Case cases[] = {{"0", "45.5"}, {"0.00", "0.00"}, {"12", "12"}, {"", ""}};
  for (const Case &c : cases) {
    setText(QStringLiteral("po-price-0"), QString::fromLatin1(c.price));
    form->_pickItem(0, QStringLiteral("7"));
    settleEvents(2);
    EXPECT_TRUE(
        waitForEqual([&] { return edit("po-price-0")->text(); }, QString::fromLatin1(c.after)))
        << c.price;
  }
  // A later item keeps the price the first one filled in.
  setText(QStringLiteral("po-price-0"), QStringLiteral("0"));
  form->_pickItem(0, QStringLiteral("7"));
  settleEvents(2);
  // After the fill the price reads 45.5 and is no longer "0", so picking item 1 changes the item
  // but keeps the price.
  form->_pickItem(0, QStringLiteral("1"));
  settleEvents(2);
  EXPECT_TRUE(waitForEqual([&] { return edit("po-price-0")->text(); }, QStringLiteral("45.5")));
  EXPECT_EQ(form->lines()[0].inventoryItemId, QStringLiteral("1"));
}

// Typed commas stay in the line's fields, so "1,500" is read whole and never as 1500 digits
// pasted together or as 1.
TEST_F(PurchaseOrderFormTest, TypedGroupingCommasStayAndAreReadWhole) {
  // A total of 1,500 × 1,250.50 = 1,875,750.00 shows that both commas were read as grouping.
  auto *form = openForm();
  form->_pickItem(0, QStringLiteral("1"));
  settleEvents(2);
  edit("po-qty-0")->clear();
  QTest::keyClicks(edit("po-qty-0"), QStringLiteral("1,500"));
  edit("po-price-0")->clear();
  QTest::keyClicks(edit("po-price-0"), QStringLiteral("1,250.50"));
  EXPECT_EQ(edit("po-qty-0")->text(), QStringLiteral("1,500"));
  EXPECT_EQ(edit("po-price-0")->text(), QStringLiteral("1,250.50"));
  EXPECT_TRUE(waitForEqual([&] { return find<QLabel>("po-grand-total")->text(); },
                           QStringLiteral("৳1,875,750.00")));
}

TEST_F(PurchaseOrderFormTest, AnEditDeletesTheRemovedLineThenUpdatesTheKeptOne) {
  auto *form = openForm(9);
  EXPECT_EQ(edit("po-number")->text(), QStringLiteral("PO-9"));
  EXPECT_EQ(edit("po-paid")->text(), QStringLiteral("50"));
  EXPECT_EQ(form->notes(), QStringLiteral("Keep cold"));
  EXPECT_EQ(form->supplierId(), QStringLiteral("2"));
  EXPECT_EQ(form->paymentMethodId(), QStringLiteral("1"));
  EXPECT_EQ(form->status(), QStringLiteral("ordered"));
  ASSERT_EQ(form->lines().size(), 2u);
  form->_removeLine(1);
  settleEvents(2);
  server.clearRequests();
  pressSave(form);
  ASSERT_TRUE(closedWith(true));
  std::vector<std::string> writes;
  for (const auto &request : server.requests())
    if (request.method != "GET") writes.push_back(request.method + " " + request.path);
  EXPECT_EQ(writes, (std::vector<std::string>{"PUT /api/tenant/purchase-orders/9",
                                              "DELETE /api/tenant/purchase-order-items/6",
                                              "PUT /api/tenant/purchase-order-items/5"}));
  EXPECT_TRUE(sawMessage(QStringLiteral("Purchase order updated · PO-9")));
}

// A payment recorded on the server while the form is open is kept; a paid amount the user
// changed as well is reported instead of written over it.
TEST_F(PurchaseOrderFormTest, APaymentRecordedMeanwhileIsNotUndone) {
  // Writes a payment into the store after the form has loaded, as if it were recorded elsewhere.
  const auto paymentRecorded = [this] {
    server.withStore([](Json &store) {
      for (Json &order : store["purchaseOrders"])
        if (order["id"] == 9) {
          order["paidAmount"] = "300.00";
          order["paymentStatus"] = "paid";
        }
    });
  };
  const auto storedOrder = [this] {
    const Json store = server.storeCopy();
    for (const Json &order : store["purchaseOrders"])
      if (order["id"] == 9) return order;
    return Json();
  };

  auto *form = openForm(9);
  paymentRecorded();
  server.clearRequests();
  pressSave(form);
  ASSERT_TRUE(closedWith(true));
  const auto puts = server.requestsTo("PUT", "/api/tenant/purchase-orders/9");
  ASSERT_EQ(puts.size(), 1u);
  // The form loaded 50.00 and left it unchanged, so its PUT carries the server's 300.00 and paid
  // status.
  EXPECT_EQ(puts[0].json()["paidAmount"], "300.00");
  EXPECT_EQ(puts[0].json()["paymentStatus"], "paid");
  EXPECT_EQ(storedOrder()["paidAmount"], "300.00");
}

// The user changed paid from 50 to 120 while the server moved it to 300; the save is refused with
// the conflict message and nothing is written.
TEST_F(PurchaseOrderFormTest, AnEditedPaymentThatChangedOnTheServerIsReported) {
  auto *form = openForm(9);
  setText(QStringLiteral("po-paid"), QStringLiteral("120"));
  server.withStore([](Json &store) {
    for (Json &order : store["purchaseOrders"])
      if (order["id"] == 9) order["paidAmount"] = "300.00";
  });
  server.clearRequests();
  pressSave(form);
  EXPECT_TRUE(
      sawMessage(QStringLiteral("Changed on the server since you opened it — reload to see it")));
  EXPECT_EQ(sent(), 0u);
}

// The first line POST answers 500 after the header was created and its id kept in saveState;
// saving again updates that order with a PUT instead of posting a second one, so only one order is
// added.
TEST_F(PurchaseOrderFormTest, ALineFailingAfterTheHeaderIsRetriedOnTheSameOrder) {
  auto *form = openForm();
  const std::size_t before = orderCount();
  setText(QStringLiteral("po-number"), QStringLiteral("PO-R1"));
  form->_setSupplier(QStringLiteral("1"));
  line(form, 0, "1", "2", "5");
  server.addFault("POST", kOrderItems, fake::Fault::answer(500, R"({"message":"Line down"})", 1));
  pressSave(form);
  EXPECT_TRUE(sawMessage(QStringLiteral("Something went wrong · Line down")));
  ASSERT_TRUE(waitUntil([form] { return !form->saving(); }));
  ASSERT_TRUE(form->saveState().createdId.has_value());
  const long long id = *form->saveState().createdId;
  server.clearRequests();
  pressSave(form);
  ASSERT_TRUE(closedWith(true));
  EXPECT_TRUE(server.requestsTo("POST", kOrders).empty());
  EXPECT_EQ(server.requestsTo("PUT", std::string(kOrders) + "/" + std::to_string(id)).size(), 1u);
  EXPECT_EQ(orderCount(), before + 1);
  EXPECT_TRUE(sawMessage(QStringLiteral("Purchase order created · PO-R1")));
}

// The header create applied at the server but its answer lost (or a 5xx instead): saving again
// sends the same create under the same key, also with a blank number (drawn once), and the lines
// go onto that one order.
TEST_F(PurchaseOrderFormTest, SaveAgainAfterAnAppliedHeaderFailureMakesOneOrder) {
  struct Number {
    const char *name;
    const char *typed;
  };
  // Each applied fault is tried with a typed number and with a blank one; after the failed save
  // the order exists but no line has been posted, and the second save reuses the same key, so
  // there is still one order and one new line.
  for (const fake::AppliedFault &f : fake::appliedFaults()) {
    for (const Number n : {Number{"typed number", "PO-K1"}, Number{"blank number", ""}}) {
      SCOPED_TRACE(std::string(f.name) + ", " + n.name);
      auto *form = openForm();
      const std::size_t before = orderCount();
      const std::size_t linesBefore = server.storeCopy()["purchaseOrderItems"].size();
      setText(QStringLiteral("po-number"), QString::fromLatin1(n.typed));
      form->_setSupplier(QStringLiteral("1"));
      line(form, 0, "1", "2", "5");
      server.clearRequests();
      server.addFault("POST", kOrders, f.fault);
      pressSave(form);
      ASSERT_TRUE(waitUntil(
          [&] { return !server.requestsTo("POST", kOrders).empty() && !form->saving(); }));
      EXPECT_EQ(orderCount(), before + 1);
      EXPECT_TRUE(server.requestsTo("POST", kOrderItems).empty());
      server.clearFaults();
      pressSave(form);
      ASSERT_TRUE(closedWith(true));
      EXPECT_EQ(orderCount(), before + 1);
      const auto headers = server.requestsTo("POST", kOrders);
      // At least two, since the network layer may also resend.
      EXPECT_GE(headers.size(), 2u);
      EXPECT_EQ(fake::keysOf(headers).size(), 1u);
      EXPECT_EQ(server.storeCopy()["purchaseOrderItems"].size(), linesBefore + 1);
      // Pops the page so the next round starts from an empty navigator.
      navigator->popPage(navigator->pages().last());
      ASSERT_TRUE(waitUntil([this] { return navigator->pages().isEmpty(); }));
    }
  }
}

// Each load fault leaves the edit incomplete, so the blocked reason is set and save is disabled;
// only a failed order GET shows the error panel, while an empty order or failed lines do not.
TEST_F(PurchaseOrderFormTest, AnIncompleteEditLoadDisablesSave) {
  struct Case {
    const char *name;
    const char *method;
    const char *path;
    fake::Fault fault;
    bool errorPanel;
  };
  const Case cases[] = {
      {"order fails", "GET", "/api/tenant/purchase-orders/{id}",
       fake::Fault::answer(500, R"({"message":"Order down"})"), true},
      {"order empty", "GET", "/api/tenant/purchase-orders/{id}", fake::Fault::answer(200, "{}"),
       false},
      {"lines fail", "GET", kOrderItems, fake::Fault::answer(500, R"({"message":"No lines"})"),
       false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the previous case's fault before adding this one.
    server.clearFaults();
    server.addFault(c.method, c.path, c.fault);
    auto *form = openForm(9);
    EXPECT_EQ(form->blockedReason(), state->bilingual(InventoryText::loadIncomplete));
    EXPECT_FALSE(form->scaffold()->saveButton()->isEnabled());
    EXPECT_EQ(find<DataError>("po-load-error") != nullptr, c.errorPanel);
    navigator->popPage(form);
    settleEvents(2);
  }
}

// Requisition 1's lines fill the form with their quantities ("2.50" shown as "2.5") and item 3's
// cost of 120, while item 9 gets "0"; the save posts the order and two lines, then sends the
// requisition PUT marking it converted with the new order's id.
TEST_F(PurchaseOrderFormTest, ARequisitionPrefillsTheLinesAndIsConvertedAfterThem) {
  auto *form = openForm(std::nullopt, 1);
  ASSERT_EQ(form->lines().size(), 2u);
  EXPECT_EQ(form->lines()[0].inventoryItemId, QStringLiteral("3"));
  EXPECT_EQ(edit("po-qty-0")->text(), QStringLiteral("2.5"));
  EXPECT_EQ(edit("po-price-0")->text(), QStringLiteral("120"));
  EXPECT_EQ(form->lines()[1].inventoryItemId, QStringLiteral("9"));
  EXPECT_EQ(edit("po-qty-1")->text(), QStringLiteral("4"));
  EXPECT_EQ(edit("po-price-1")->text(), QStringLiteral("0"));
  EXPECT_EQ(form->notes(), QStringLiteral("Requisition REQ-1"));
  auto *notice = window->findChild<detail::Notice *>(QStringLiteral("purchasing-notice"));
  ASSERT_NE(notice, nullptr);
  ASSERT_NE(notice->findChild<KitLabel *>(), nullptr);
  EXPECT_EQ(notice->findChild<KitLabel *>()->text(),
            QStringLiteral("Prefilled from requisition REQ-1 — it will be marked as converted "
                           "when you save."));
  form->_setSupplier(QStringLiteral("1"));
  // The form filled in the number itself, and it must appear in the success message.
  const QString number = edit("po-number")->text();
  server.clearRequests();
  pressSave(form);
  ASSERT_TRUE(closedWith(true));
  std::vector<std::string> writes;
  for (const auto &request : server.requests())
    if (request.method != "GET") writes.push_back(request.method + " " + request.path);
  ASSERT_EQ(writes.size(), 4u);
  // The conversion is the last write, after both lines.
  EXPECT_EQ(writes[3], "PUT /api/tenant/requisitions/1");
  const long long id = bodiesOf("POST", kOrderItems)[0].value("purchaseOrderId", 0LL);
  EXPECT_EQ(dumpJson(server.requestsTo("PUT", "/api/tenant/requisitions/1")[0].json()),
            R"({"status":"converted","purchaseOrderId":)" + std::to_string(id) + "}");
  EXPECT_TRUE(sawMessage(QStringLiteral("Purchase order created · ") + number));
}

// An empty requisition number falls back to '#' and the id, both in the form and in its notes.
TEST_F(PurchaseOrderFormTest, ARequisitionWithoutNumberShowsItsId) {
  auto *form = openForm(std::nullopt, 2);
  EXPECT_EQ(form->sourceRequisitionNumber(), QStringLiteral("#2"));
  EXPECT_EQ(form->notes(), QStringLiteral("Requisition #2"));
  ASSERT_EQ(form->lines().size(), 1u);
  EXPECT_EQ(edit("po-price-0")->text(), QStringLiteral("140"));
}

// The first line POST is held back and the form is popped meanwhile; the requisition PUT is still
// sent, and the store ends up converted.
TEST_F(PurchaseOrderFormTest, TheConversionIsSentAlsoWhenThePageHasClosed) {
  auto *form = openForm(std::nullopt, 1);
  form->_setSupplier(QStringLiteral("1"));
  server.addFault("POST", kOrderItems, fake::Fault::delay(300, 1));
  server.clearRequests();
  pressSave(form);
  ASSERT_TRUE(waitUntil([this] { return !server.requestsTo("POST", kOrders).empty(); }));
  navigator->popPage(form);
  ASSERT_TRUE(waitUntil(
      [this] { return !server.requestsTo("PUT", "/api/tenant/requisitions/1").empty(); }));
  // The request is recorded as it arrives; the store changes once the server has handled it.
  EXPECT_TRUE(waitForEqual([this] { return server.storeCopy()["requisitions"][0]["status"]; },
                           Json("converted")));
}

// The order is saved and success is reported while the conversion fails, either through a server
// error on the PUT or because the app is offline by then; the failure reason is shown and the
// requisition stays approved.
TEST_F(PurchaseOrderFormTest, AFailedConversionStillSavesAndSaysSo) {
  struct Case {
    const char *name;
    bool offline;
  };
  // Offline: the requisition PUT finds the app offline once the lines are saved.
  for (const Case c : {Case{"server error", false}, Case{"offline", true}}) {
    SCOPED_TRACE(c.name);
    auto *form = openForm(std::nullopt, 1);
    setText(QStringLiteral("po-number"), QStringLiteral("PO-C1"));
    form->_setSupplier(QStringLiteral("1"));
    server.clearFaults();
    if (c.offline)
      server.addFault("POST", kOrderItems, fake::Fault::delay(300));
    else
      server.addFault("PUT", "/api/tenant/requisitions/{id}",
                      fake::Fault::answer(500, R"({"message":"Requisition locked"})"));
    server.clearRequests();
    pressSave(form);
    if (c.offline) {
      // Both lines are on their way; the second is still held.
      ASSERT_TRUE(waitUntil([this] { return server.requestsTo("POST", kOrderItems).size() == 2; }));
      goOffline();
    }
    ASSERT_TRUE(closedWith(true));
    EXPECT_TRUE(sawMessage(QStringLiteral("Purchase order created · PO-C1")));
    const QString failure =
        c.offline ? state->offlineRefusalText(QStringLiteral("/api/tenant/requisitions/1"))
                  : QStringLiteral("Requisition locked");
    EXPECT_TRUE(
        sawMessage(QStringLiteral("The requisition was not marked as converted · ") + failure));
    EXPECT_EQ(server.storeCopy()["requisitions"][0]["status"], "approved");
    // Pops the page and goes back online so the next case starts fresh.
    navigator->popPage(navigator->pages().last());
    connectivity.setOnline(true);
    settleEvents(3);
  }
}

} // namespace
} // namespace kordal
