// The purchase orders list on the fake tenant API: the row actions by payment status and user,
// the status filter against the subtitle, unknown suppliers, delete, the newest load winning,
// a payment from a row, and a new order whose page replaces the form.
#include "features/inventory/purchase_orders_screen.h"

#include "features/inventory/inventory_document.h"
#include "features/inventory/purchase_order_detail.h"
#include "features/inventory/purchase_order_form.h"
#include "features/purchasing/purchasing_texts.h"
#include "inventory_fixture.h"
#include "support/task_wait.h"
#include "ui/ui_list_page.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace kordal {
namespace {

// Path of the order list read. `listReads` counts GET requests to it, and the delay fault in
// `OnlyTheNewestLoadApplies` is registered against it.
constexpr const char *kOrderList = "/api/tenant/purchase-orders";

// Fixture for the purchase orders list. It puts a `Navigator` over the base fixture's window and
// adds order 4 to the fake store, so each test starts with four orders.
class PurchaseOrdersListTest : public CatalogTest {
protected:
  void SetUp() override {
    CatalogTest::SetUp();
    // Stops when the base setup already failed fatally, before `window`, `state` or `server` are
    // used.
    if (HasFatalFailure()) return;
    navigator = new Navigator(new QWidget, window.get());
    // The navigator is sized to the window, so pushed pages lay out at the window's width.
    navigator->resize(window->size());
    window->show();
    // The demo's unpaid 1, partial 2 and paid 3, and an archived 4 of an unknown supplier.
    server.withStore([](Json &store) {
      // Supplier 7 has no record in the catalog, so `_supplierName` falls back to "#7". The
      // archived status means order 4 appears only under the "all" filter, while its unpaid
      // payment status still earns it every row action.
      store["purchaseOrders"].push_back(Json::parse(R"({"id": 4, "orderNumber": "PO-4",
        "supplierId": 7, "orderDate": "2025-06-07", "total": "10.00", "paidAmount": "0.00",
        "status": "archived", "paymentStatus": "unpaid"})"));
    });
  }

  // Pushes a fresh screen and keeps the push task in `listClosed`, so it lives as long as the
  // fixture. It then waits until loading ends with at least one row; a list that loads no orders
  // makes the expectation fail on timeout.
  PurchaseOrdersScreen *openList() {
    auto *list = new PurchaseOrdersScreen(*state);
    listClosed = std::make_unique<QCoro::Task<Navigator::Result>>(navigator->push(list));
    EXPECT_TRUE(waitUntil([list] { return !list->loading() && !list->orders().empty(); }));
    settleEvents(3);
    return list;
  }
  // A linear search by id. A missing id returns one shared, default-built `PurchaseOrder`, so a
  // field check on an absent order compares against defaults instead of failing on a null.
  const PurchaseOrder &order(PurchaseOrdersScreen *list, qint64 id) const {
    for (const PurchaseOrder &o : list->orders())
      if (o.id == id) return o;
    static const PurchaseOrder none;
    return none;
  }
  // Builds a new set of row widgets on each call, so tests call it again after a payment to see
  // the changed set. Each widget is reparented to `holder` so it is owned and destroyed with it. A
  // widget that is not a `QToolButton` is stored under its name as a null.
  QMap<QString, QToolButton *> actions(PurchaseOrdersScreen *list, qint64 id) {
    QMap<QString, QToolButton *> keyed;
    for (QWidget *w : list->_rowActions(order(list, id))) {
      w->setParent(&holder);
      keyed.insert(w->objectName(), qobject_cast<QToolButton *>(w));
    }
    return keyed;
  }
  // Returns an empty string when the header has no subtitle label, so a missing label fails the
  // comparison instead of dereferencing null.
  QString subtitle(PurchaseOrdersScreen *list) const {
    auto *label =
        list->frame()->header()->findChild<QLabel *>(QStringLiteral("page-header-subtitle"));
    return label ? label->text() : QString();
  }
  // Counts only the GET requests recorded since the last `clearRequests`, which is what lets the
  // last test expect exactly one reload.
  std::size_t listReads() const { return server.requestsTo("GET", kOrderList).size(); }

  Navigator *navigator = nullptr;
  std::unique_ptr<QCoro::Task<Navigator::Result>> listClosed;
};

TEST_F(PurchaseOrdersListTest, RowActionsFollowThePaymentStatusAndTheUser) {
  struct Case {
    const char *who;
    qint64 id;
    QStringList keys;
  };
  // Builds the expected object names "po-<action>-<id>" and sorts them, so each case can list
  // actions in any order; `keysOf(2, {"pay", "view"})` gives "po-pay-2" and "po-view-2".
  const auto keysOf = [](qint64 id, QStringList names) {
    QStringList keys;
    for (const QString &name : names)
      keys << QStringLiteral("po-") + name + u'-' + QString::number(id);
    keys.sort();
    return keys;
  };
  // The cases stay grouped by user, because the list is reopened only when the user changes. Order
  // 3 (paid) loses both pay and delete. Order 4 keeps all four actions although it is archived,
  // because only payment status and rights decide them.
  const Case cases[] = {
      {"admin", 1, keysOf(1, {"pay", "view", "edit", "delete"})},
      // Delete only while nothing is paid.
      {"admin", 2, keysOf(2, {"pay", "view", "edit"})},
      {"admin", 3, keysOf(3, {"view", "edit"})},
      {"admin", 4, keysOf(4, {"pay", "view", "edit", "delete"})},
      {"edit only", 1, keysOf(1, {"pay", "view", "edit"})},
      {"edit only", 3, keysOf(3, {"view", "edit"})},
      {"create only", 2, keysOf(2, {"view"})},
  };
  QString who;
  PurchaseOrdersScreen *list = nullptr;
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.who) + " " + std::to_string(c.id));
    // A new user pops the old list and opens a new one, so the row actions and the New button are
    // built under that user's rights. The admin cases use the fixture's default user.
    if (who != QString::fromLatin1(c.who)) {
      who = QString::fromLatin1(c.who);
      if (who == u"edit only") asUser({QStringLiteral("purchase-orders.edit")});
      if (who == u"create only") asUser({QStringLiteral("purchase-orders.create")});
      if (list) navigator->popPage(list);
      list = openList();
      // The New button is expected for admin and for the create-only user, and not for the
      // edit-only user.
      const bool create = who != u"edit only";
      EXPECT_EQ(find<QPushButton>("po-new") != nullptr, create);
    }
    QStringList keys = actions(list, c.id).keys();
    keys.sort();
    EXPECT_EQ(keys, c.keys);
  }
}

// The demo user still gets the pay and delete buttons, but disabled and with the purchasing demo
// text as tooltip; view stays enabled.
TEST_F(PurchaseOrdersListTest, TheDemoSeesPaymentAndDeleteDisabledWithItsText) {
  asDemo();
  auto *list = openList();
  const auto keyed = actions(list, 1);
  const QString demo = state->bilingual(PurchasingText::demoCannotChangePurchasing);
  for (const char *key : {"po-pay-1", "po-delete-1"}) {
    QToolButton *button = keyed.value(QString::fromLatin1(key));
    // An ASSERT here stops the test before a missing button would be dereferenced below.
    ASSERT_NE(button, nullptr) << key;
    EXPECT_FALSE(button->isEnabled()) << key;
    EXPECT_EQ(button->toolTip(), demo) << key;
  }
  EXPECT_TRUE(keyed.value(QStringLiteral("po-view-1"))->isEnabled());
}

// The subtitle keeps the total of all four orders whatever the filter hides. Only the visible rows
// change: order 4 shows only under "all".
TEST_F(PurchaseOrdersListTest, TheFilterNarrowsTheRowsNotTheCount) {
  auto *list = openList();
  EXPECT_EQ(subtitle(list), QStringLiteral("4 total"));
  EXPECT_EQ(list->_supplierName(order(list, 4)), QStringLiteral("#7"));
  EXPECT_EQ(list->_supplierName(order(list, 1)), QStringLiteral("Dhaka Wholesale Co."));
  struct Case {
    const char *filter;
    std::vector<long long> ids;
  };
  const Case cases[] = {{"received", {2, 3}}, {"pending", {1}}, {"all", {1, 2, 3, 4}}};
  for (const Case &c : cases) {
    list->setStatusFilter(QString::fromLatin1(c.filter));
    std::vector<long long> ids;
    for (const Json &row : list->visibleRows()) ids.push_back(row.value("id", 0LL));
    EXPECT_EQ(ids, c.ids) << c.filter;
    EXPECT_EQ(subtitle(list), QStringLiteral("4 total")) << c.filter;
  }
}

TEST_F(PurchaseOrdersListTest, DeleteAsksThenRemovesTheOrderAndNamesIt) {
  auto *list = openList();
  // The task is kept in a local so the coroutine stays alive while the confirm dialog waits for
  // `answerConfirm`.
  QCoro::Task<> task = list->_confirmDelete(order(list, 1));
  answerConfirm(true);
  // The confirmation message names the demo order's number, not its id.
  EXPECT_TRUE(sawMessage(QStringLiteral("Delete · PO-20250601-0001")));
  // One DELETE removes order 1, taking the list from four rows to three.
  ASSERT_TRUE(waitUntil([list] { return list->orders().size() == 3; }));
  EXPECT_EQ(server.requestsTo("DELETE", "/api/tenant/purchase-orders/1").size(), 1u);
}

// Paying 0.01 turns the unpaid order 1 partial. The rebuilt row actions then lack delete but keep
// edit.
TEST_F(PurchaseOrdersListTest, APaymentTakesDeleteAwayFromTheRow) {
  auto *list = openList();
  ASSERT_NE(actions(list, 1).value(QStringLiteral("po-delete-1")), nullptr);
  actions(list, 1).value(QStringLiteral("po-pay-1"))->click();
  QLineEdit *amount = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (amount = find<QLineEdit>("payment-amount")) != nullptr; }));
  amount->setText(QStringLiteral("0.01"));
  save();
  ASSERT_TRUE(waitUntil([&] { return order(list, 1).paymentStatus == u"partial"; }));
  EXPECT_EQ(actions(list, 1).value(QStringLiteral("po-delete-1")), nullptr);
  EXPECT_NE(actions(list, 1).value(QStringLiteral("po-edit-1")), nullptr);
}

TEST_F(PurchaseOrdersListTest, OnlyTheNewestLoadApplies) {
  auto *list = openList();
  // The first reload is held and answers the old rows after the second one.
  server.addFault("GET", kOrderList, fake::Fault::delay(400, 1));
  // The delayed reload starts first; `listReads` reaching 2 (the opening read plus this one)
  // proves it was sent before the store loses its first order.
  QCoro::Task<> slow = list->_refresh();
  ASSERT_TRUE(waitUntil([this] { return listReads() >= 2; }));
  server.withStore([](Json &store) { store["purchaseOrders"].erase(0); });
  await(list->_refresh());
  // The second reload answers three rows. After the held first reload finishes with the old four,
  // the list must still hold three and not be left loading.
  EXPECT_EQ(list->orders().size(), 3u);
  EXPECT_TRUE(waitUntil([&slow] { return slow.isReady(); }));
  settleEvents(2);
  EXPECT_EQ(list->orders().size(), 3u);
  EXPECT_FALSE(list->loading());
}

// Order 2 is partial. The amount field is prefilled with its balance, 1600, and after paying it
// `paidAmount` is 2600, which is the earlier 1000 plus 1600.
TEST_F(PurchaseOrdersListTest, APaymentFromARowShowsTheNewPaidAmount) {
  auto *list = openList();
  actions(list, 2).value(QStringLiteral("po-pay-2"))->click();
  QLineEdit *amount = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (amount = find<QLineEdit>("payment-amount")) != nullptr; }));
  EXPECT_EQ(amount->text(), QStringLiteral("1600"));
  save();
  // The payment form closes before the row's new status is awaited.
  ASSERT_TRUE(waitUntil([this] { return !formOpen(); }));
  ASSERT_TRUE(waitUntil([&] { return order(list, 2).paymentStatus == u"paid"; }));
  EXPECT_EQ(order(list, 2).paidAmount, 2600);
}

// A saved new order puts its detail page in the form's place on the stack. Returning to the list
// then reads the list once and shows five orders, the four from setup plus the new one.
TEST_F(PurchaseOrdersListTest, ANewOrderReplacesItsFormAndTheListReloadsOnce) {
  auto *list = openList();
  find<QPushButton>("po-new")->click();
  PurchaseOrderFormScreen *form = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    form = qobject_cast<PurchaseOrderFormScreen *>(navigator->currentPage());
    return form && !form->loading();
  }));
  settleEvents(3);
  form->_setSupplier(QStringLiteral("1"));
  form->_pickItem(0, QStringLiteral("1"));
  settleEvents(2);
  // Clears the log just before Save, so the POST counts and the single list read below cover only
  // the save and the return.
  server.clearRequests();
  form->scaffold()->saveButton()->click();
  PurchaseOrderDetailScreen *page = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    page = qobject_cast<PurchaseOrderDetailScreen *>(navigator->currentPage());
    return page && page->order().has_value();
  }));
  // The stack holds only the list and the detail page, so the form was replaced rather than left
  // underneath.
  EXPECT_EQ(navigator->pages(), (QList<QWidget *>{list, page}));
  EXPECT_EQ(bodiesOf("POST", kOrderList).size(), 1u);
  EXPECT_EQ(bodiesOf("POST", "/api/tenant/purchase-order-items").size(), 1u);
  navigator->popPage(page);
  ASSERT_TRUE(waitUntil([&] { return navigator->currentPage() == list && !list->loading(); }));
  settleEvents(5);
  EXPECT_EQ(list->orders().size(), 5u);
  EXPECT_EQ(listReads(), 1u);
}

} // namespace
} // namespace kordal
