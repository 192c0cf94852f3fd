// The requisitions list on the fake tenant API: the row actions by status, user and demo, the
// stat cards, approve and reject, delete, offline writes, requesters, the newest load winning,
// the print busy flag, the detail dialog, and a purchase order made from a requisition.
#include "features/inventory/requisitions_screen.h"
#include "support/wait_assert.h"

#include "features/inventory/purchase_order_detail.h"
#include "features/inventory/purchase_order_form.h"
#include "features/inventory/purchasing_form_kit.h"
#include "features/printing_ui/print_dialog.h"
#include "features/purchasing/purchasing_texts.h"
#include "inventory_fixture.h"
#include "printing/printing_fake_queue.h"
#include "support/task_wait.h"
#include "ui/ui_elided_label.h"
#include "ui/ui_list_page.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"

#include <QLabel>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QToolButton>

namespace kordal {
namespace {

// The list endpoint. Reads of it are counted to show how often the screen reloads.
constexpr const char *kList = "/api/tenant/requisitions";

class RequisitionsListTest : public CatalogTest {
protected:
  void SetUp() override {
    CatalogTest::SetUp();
    if (HasFatalFailure()) return;
    navigator = new Navigator(new QWidget, window.get());
    navigator->resize(window->size());
    window->show();
    // The demo's approved 1, pending 2, rejected 3 and converted 4; a "draft" 5 without a
    // requester and a pending 6 of an unknown one.
    server.withStore([](Json &store) {
      // Adds a draft with no requester and a pending one whose requester id 99 matches no
      // employee. The list then holds six rows, two of them pending: ids 2 and 6.
      store["requisitions"].push_back(Json::parse(R"({"id": 5, "branchId": 1,
        "requisitionNumber": "REQ-5", "requestedBy": null, "requisitionDate": "2025-06-08",
        "status": "draft", "purchaseOrderId": null, "notes": null})"));
      store["requisitions"].push_back(Json::parse(R"({"id": 6, "branchId": 1,
        "requisitionNumber": "REQ-6", "requestedBy": 99, "requisitionDate": "2025-06-09",
        "status": "pending", "purchaseOrderId": null, "notes": null})"));
    });
  }
  // Clears the dialog script so that no later dialog runs a lambda tied to a finished test.
  void TearDown() override {
    setPrintDialogScript({});
    CatalogTest::TearDown();
  }

  // Keeps the navigator's task in a member so it outlives this call. It then waits until loading
  // ends with at least one row.
  RequisitionsScreen *openList() {
    auto *list = new RequisitionsScreen(*state);
    listClosed = std::make_unique<QCoro::Task<Navigator::Result>>(navigator->push(list));
    EXPECT_TRUE(waitUntil([list] { return !list->loading() && !list->requisitions().empty(); }));
    settleEvents(3);
    return list;
  }
  // An unknown id returns a default requisition.
  static Requisition requisition(RequisitionsScreen *list, qint64 id) {
    for (const Requisition &r : list->requisitions())
      if (r.id == id) return r;
    return {};
  }
  // The row's buttons by key, in the order the row shows them.
  std::vector<std::pair<QString, QToolButton *>> actions(RequisitionsScreen *list, qint64 id) {
    std::vector<std::pair<QString, QToolButton *>> keyed;
    // Each call builds fresh buttons. They are reparented to holder so they have an owner, and are
    // not the buttons shown in the table.
    for (QWidget *w : list->_rowActions(requisition(list, id))) {
      w->setParent(&holder);
      // Anything other than a tool button comes back null, and the callers assert against that.
      keyed.emplace_back(w->objectName(), qobject_cast<QToolButton *>(w));
    }
    return keyed;
  }
  QToolButton *action(RequisitionsScreen *list, const QString &key) {
    // The id is the text after the last dash: "req-po-1" gives 1.
    const qint64 id = key.section(u'-', -1).toLongLong();
    for (const auto &[name, button] : actions(list, id))
      if (name == key) return button;
    return nullptr;
  }
  QString statValue(const char *key) const {
    auto *card = find<StatCard>(key);
    // Separate sentinel texts tell a missing card from a card that has no value label.
    if (!card) return QStringLiteral("(no card)");
    auto *value = card->findChild<QLabel *>(QStringLiteral("stat-card-value"));
    return value ? value->text() : QStringLiteral("(no value)");
  }
  std::size_t listReads() const { return server.requestsTo("GET", kList).size(); }
  // The print dialog's choice of queue, then accept.
  static void choose(QPrintDialog *dialog, const QString &queue) {
    QPrinter *printer = dialog->printer();
    printer->setOutputFileName(QString());
    printer->setPrinterName(queue);
    if (printer->printerName() != queue)
      printer->printEngine()->setProperty(QPrintEngine::PPK_PrinterName, queue);
    dialog->done(QDialog::Accepted);
  }

  Navigator *navigator = nullptr;
  std::unique_ptr<QCoro::Task<Navigator::Result>> listClosed;
};

// Admin sees the status rules. Pending 2 gets approve, reject, edit and delete. Approved 1 gets po
// and delete, rejected 3 and draft 5 get delete, and converted 4 only view and print. Each single
// permission unlocks only its own buttons. The demo sees the admin's buttons but with some
// disabled.
TEST_F(RequisitionsListTest, RowActionsFollowTheStatusTheUserAndTheDemo) {
  struct Case {
    const char *who;
    qint64 id;
    QStringList names; // in the row's order
  };
  const Case cases[] = {
      {"admin", 2, {"view", "print", "approve", "reject", "edit", "delete"}},
      {"admin", 1, {"view", "print", "po", "delete"}},
      {"admin", 3, {"view", "print", "delete"}},
      {"admin", 4, {"view", "print"}},
      {"admin", 5, {"view", "print", "delete"}},
      {"edit", 2, {"view", "print", "approve", "reject", "edit"}},
      {"edit", 1, {"view", "print"}},
      {"delete", 2, {"view", "print", "delete"}},
      {"delete", 4, {"view", "print"}},
      {"po", 1, {"view", "print", "po"}},
      {"po", 2, {"view", "print"}},
      {"demo", 2, {"view", "print", "approve", "reject", "edit", "delete"}},
      {"demo", 1, {"view", "print", "po", "delete"}},
  };
  const QString demoText = state->bilingual(PurchasingText::demoCannotChangePurchasing);
  QString who;
  RequisitionsScreen *list = nullptr;
  // Cases are grouped by user, so the list is reopened only when the user changes. Their order
  // matters.
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.who) + " " + std::to_string(c.id));
    if (who != QString::fromLatin1(c.who)) {
      who = QString::fromLatin1(c.who);
      // The user changes before the old list is closed and a new one opened, so that the new row
      // actions follow the new rights.
      if (who == u"edit") asUser({QStringLiteral("requisitions.edit")});
      if (who == u"delete") asUser({QStringLiteral("requisitions.delete")});
      if (who == u"po") asUser({QStringLiteral("purchase-orders.create")});
      if (who == u"demo") asDemo();
      if (list) navigator->popPage(list);
      list = openList();
    }
    QStringList keys;
    for (const auto &[key, button] : actions(list, c.id)) {
      keys << key;
      ASSERT_NE(button, nullptr) << key.toStdString();
      // The demo may not approve, reject or delete: disabled, its text as the label.
      const bool refused = who == u"demo" && (key.startsWith(QStringLiteral("req-approve")) ||
                                              key.startsWith(QStringLiteral("req-reject")) ||
                                              key.startsWith(QStringLiteral("req-delete")));
      EXPECT_EQ(button->isEnabled(), !refused) << key.toStdString();
      if (refused) EXPECT_EQ(button->toolTip(), demoText) << key.toStdString();
    }
    QStringList expected;
    for (const QString &name : c.names)
      expected << QStringLiteral("req-") + name + u'-' + QString::number(c.id);
    EXPECT_EQ(keys, expected);
  }
}

TEST_F(RequisitionsListTest, RowLabelsFollowTheLanguage) {
  auto *list = openList();
  struct Case {
    const char *key;
    const char *en;
    const char *bn;
  };
  const Case cases[] = {
      {"req-view-2", "View", "দেখুন"},
      {"req-print-2", "Print", "প্রিন্ট"},
      {"req-approve-2", "Approve", "অনুমোদন"},
      {"req-reject-2", "Reject", "প্রত্যাখ্যান"},
      {"req-edit-2", "Edit", "এডিট"},
      {"req-delete-2", "Delete", "মুছুন"},
      {"req-po-1", "Create purchase order", "পারচেজ অর্ডার বানান"},
  };
  for (const bool bn : {false, true}) {
    // The same list is reused. Since action builds new buttons on each call, their tooltips follow
    // the current locale.
    if (bn) testing::runSync(state->toggleLocale());
    for (const Case &c : cases) {
      QToolButton *button = action(list, QString::fromLatin1(c.key));
      ASSERT_NE(button, nullptr) << c.key;
      EXPECT_EQ(button->toolTip(), QString::fromUtf8(bn ? c.bn : c.en)) << c.key;
    }
  }
}

TEST_F(RequisitionsListTest, StatCardsCountAllRowsAndShowADashWhileLoading) {
  // Delays the list read so that the cards can be seen while loading.
  server.addFault("GET", kList, fake::Fault::delay(400, 1));
  auto *list = new RequisitionsScreen(*state);
  listClosed = std::make_unique<QCoro::Task<Navigator::Result>>(navigator->push(list));
  ASSERT_TRUE(waitUntil([this] { return listReads() == 1; }));
  settleEvents(2);
  // Every card shows an em dash until the rows arrive.
  for (const char *key : {"req-stat-total", "req-stat-pending", "req-stat-converted"})
    EXPECT_EQ(statValue(key), QStringLiteral("—")) << key;
  ASSERT_TRUE(waitUntil([list] { return !list->loading(); }));
  settleEvents(2);
  // The draft counts in the total only; the filter changes no count.
  for (const char *filter : {"all", "rejected"}) {
    list->setStatusFilter(QString::fromLatin1(filter));
    EXPECT_EQ(statValue("req-stat-total"), QStringLiteral("6")) << filter;
    EXPECT_EQ(statValue("req-stat-pending"), QStringLiteral("2")) << filter;
    EXPECT_EQ(statValue("req-stat-converted"), QStringLiteral("1")) << filter;
    EXPECT_EQ(find<StatCard>("req-stat-pending")->tone(), StatusTone::warning) << filter;
  }
  // The last filter set, "rejected", leaves only requisition 3 visible.
  EXPECT_EQ(list->visibleRows().size(), 1u);

  // No pending one: 0 in a neutral card; no rejected one: the table's empty state.
  server.withStore([](Json &store) {
    for (Json &row : store["requisitions"])
      if (row["status"] == "pending" || row["status"] == "rejected") row["status"] = "approved";
  });
  await(list->_refresh());
  settleEvents(2);
  EXPECT_TRUE(waitForEqual([&] { return statValue("req-stat-pending"); }, QStringLiteral("0")));
  EXPECT_EQ(find<StatCard>("req-stat-pending")->tone(), StatusTone::neutral);
  EXPECT_TRUE(list->visibleRows().empty());
  EXPECT_EQ(list->table()->fields().emptyTitle, QStringLiteral("No requisitions yet"));
}

// Each change sends one PUT holding only the status and reloads the list exactly once. The message
// joins the status label to the requisition's number.
TEST_F(RequisitionsListTest, ApproveAndRejectSendTheStatusReloadOnceAndNameTheRequisition) {
  struct Case {
    bool bengali;
    const char *status;
    const char *label;
  };
  const Case cases[] = {
      {false, "approved", "Approved"},
      {true, "approved", "অনুমোদিত"},
      {false, "rejected", "Rejected"},
  };
  auto *list = openList();
  // The cases run in order on the same row 2: approved, approved again in Bengali, then rejected.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.status);
    // The locale toggles only when it differs from the case's, since toggling flips it.
    if (c.bengali != (state->locale() == u"bn")) testing::runSync(state->toggleLocale());
    server.clearRequests();
    messages.clear();
    await(list->_setStatus(requisition(list, 2), QString::fromLatin1(c.status)));
    const auto puts = server.requestsTo("PUT", "/api/tenant/requisitions/2");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].body, std::string(R"({"status":")") + c.status + "\"}");
    EXPECT_EQ(listReads(), 1u);
    EXPECT_TRUE(sawMessage(QString::fromUtf8(c.label) + QStringLiteral(" · REQ-20250604-0002")));
    EXPECT_EQ(requisition(list, 2).status, QString::fromLatin1(c.status));
  }
}

TEST_F(RequisitionsListTest, DeleteAsksThenSendsOneDelete) {
  auto *list = openList();
  server.clearRequests();
  QCoro::Task<> dismissed = list->_confirmDelete(requisition(list, 3));
  // Declining the confirm sends no DELETE.
  answerConfirm(false);
  finish(dismissed);
  EXPECT_TRUE(server.requestsTo("DELETE", "/api/tenant/requisitions/3").empty());

  QCoro::Task<> confirmed = list->_confirmDelete(requisition(list, 3));
  answerConfirm(true);
  EXPECT_TRUE(sawMessage(QStringLiteral("Delete · REQ-20250605-0003")));
  // Six rows less the deleted one leave five. No DELETE is sent for its requisition item.
  ASSERT_TRUE(waitUntil([list] { return list->requisitions().size() == 5; }));
  EXPECT_EQ(server.requestsTo("DELETE", "/api/tenant/requisitions/3").size(), 1u);
  EXPECT_TRUE(server.requestsTo("DELETE", "/api/tenant/requisition-items/4").empty());
}

TEST_F(RequisitionsListTest, OfflineEveryWriteIsRefusedWithTheOfflineText) {
  auto *list = openList();
  goOffline();
  server.clearRequests();
  // Approve and delete both use the path of requisition 2, so both refusals carry the same text.
  const QString approveRefusal =
      QStringLiteral("Something went wrong · ") +
      state->offlineRefusalText(QStringLiteral("/api/tenant/requisitions/2"));
  await(list->_setStatus(requisition(list, 2), QStringLiteral("approved")));
  EXPECT_TRUE(sawMessage(approveRefusal));
  messages.clear();
  QCoro::Task<> deleting = list->_confirmDelete(requisition(list, 2));
  answerConfirm(true);
  EXPECT_TRUE(sawMessage(approveRefusal));
  EXPECT_TRUE(server.requestsTo("PUT", "/api/tenant/requisitions/2").empty());
  EXPECT_TRUE(server.requestsTo("DELETE", "/api/tenant/requisitions/2").empty());
  // No request leaves while offline, and the row keeps its pending status.
  EXPECT_EQ(requisition(list, 2).status, QStringLiteral("pending"));
}

TEST_F(RequisitionsListTest, RequestersAndLineCounts) {
  auto *list = openList();
  struct Case {
    qint64 id;
    const char *requester;
    int lines;
  };
  // Requisition 1 has a known requester. The draft's null requester shows "-", the unknown id 99
  // shows "#99", and for 2 only the line count is checked.
  const Case cases[] = {{1, "Rahim Uddin", 2}, {5, "-", 0}, {6, "#99", 0}, {2, nullptr, 1}};
  for (const Case &c : cases) {
    if (c.requester)
      EXPECT_EQ(list->_requesterName(requisition(list, c.id)), QString::fromUtf8(c.requester))
          << c.id;
    EXPECT_EQ(list->linesOf(c.id).size(), c.lines) << c.id;
  }
  // Lines, items and employees that cannot be read leave the requisitions shown, without names.
  server.addFault("GET", "/api/tenant/requisition-items", fake::Fault::answer(500, "{}"));
  server.addFault("GET", "/api/tenant/employees", fake::Fault::answer(500, "{}"));
  await(list->_refresh());
  EXPECT_FALSE(list->error().has_value());
  EXPECT_EQ(list->requisitions().size(), 6u);
  EXPECT_TRUE(list->linesOf(1).isEmpty());
  EXPECT_EQ(list->_requesterName(requisition(list, 1)), QStringLiteral("#1"));
}

TEST_F(RequisitionsListTest, AFailedReadKeepsTheRowsAndOnlyTheNewestLoadApplies) {
  auto *list = openList();
  // A failed read shows the server's message and keeps the rows already shown.
  server.addFault("GET", kList, fake::Fault::answer(500, R"({"message":"Database busy"})", 1));
  await(list->_refresh());
  EXPECT_EQ(list->error(), QStringLiteral("Database busy"));
  EXPECT_EQ(list->requisitions().size(), 6u);

  // The first reload is held and answers the old rows after the second one.
  fake::Fault held = fake::Fault::answer(200, server.storeCopy()["requisitions"].dump(), 1);
  held.delayMs = 400;
  server.addFault("GET", kList, held);
  const std::size_t before = listReads();
  QCoro::Task<> slow = list->_refresh();
  // Waits until the slow read has reached the server before the store changes, so the slow read
  // answers with the old rows.
  ASSERT_TRUE(waitUntil([&] { return listReads() > before; }));
  server.withStore([](Json &store) { store["requisitions"].erase(0); });
  await(list->_refresh());
  EXPECT_EQ(list->requisitions().size(), 5u);
  EXPECT_FALSE(list->error().has_value());
  EXPECT_TRUE(waitUntil([&slow] { return slow.isReady(); }));
  settleEvents(2);
  // The slow read finishes after the newer one, and its six rows must not replace the five.
  EXPECT_EQ(list->requisitions().size(), 5u);
  EXPECT_FALSE(list->loading());
}

TEST_F(RequisitionsListTest, PrintingDisablesPrintRefusesASecondAndReportsAFailure) {
  testing::FakePrintQueue queue;
  auto *list = openList();
  int dialogs = 0;
  QPointer<QPrintDialog> held;
  // The first dialog is held open; any later one is cancelled at once.
  setPrintDialogScript([&](QPrintDialog *d) {
    // Any dialog after the first is cancelled at once. The first is kept so the test can answer it
    // later.
    if (++dialogs > 1) return d->reject();
    held = d;
  });
  QCoro::Task<> first = list->_print(requisition(list, 1));
  ASSERT_TRUE(waitUntil([&] { return held != nullptr; }));
  EXPECT_TRUE(list->printing());
  // This is the table's own print button, found on screen, not one rebuilt by action.
  QToolButton *rowPrint = find<QToolButton>("req-print-2");
  ASSERT_NE(rowPrint, nullptr);
  EXPECT_FALSE(rowPrint->isEnabled());
  // A second print while one runs does nothing.
  await(list->_print(requisition(list, 2)));
  EXPECT_EQ(dialogs, 1);
  choose(held, QStringLiteral("store-room"));
  finish(first);
  EXPECT_FALSE(list->printing());
  EXPECT_TRUE(find<QToolButton>("req-print-2")->isEnabled());
  ASSERT_EQ(queue.finishedJobs().size(), 1u);
  EXPECT_EQ(queue.finishedJobs()[0].title, "Requisition #REQ-20250602-0001");

  // A refused job: its text after "Could not print", and printing ends.
  queue.failAt(testing::FakePrintQueue::Step::createJob, 1234);
  setPrintDialogScript([](QPrintDialog *d) { choose(d, QStringLiteral("store-room")); });
  await(list->_print(requisition(list, 1)));
  EXPECT_TRUE(sawMessage(
      QStringLiteral("Could not print · Starting the print job failed (CUPS error 1234)")));
  EXPECT_FALSE(list->printing());
}

TEST_F(RequisitionsListTest, TheDetailDialogPrintsStaysOpenAndOpensTheOrderWithoutAReload) {
  testing::FakePrintQueue queue;
  auto *list = openList();
  setPrintDialogScript([](QPrintDialog *d) { d->reject(); });
  // Converted requisition 4 has a purchase order, so its detail shows a view button and no create
  // button. Its line reads "10 kg".
  QCoro::Task<> detail = list->_openDetail(requisition(list, 4));
  QPushButton *print = nullptr;
  ASSERT_TRUE(
      waitUntil([&] { return (print = find<QPushButton>("req-detail-print")) != nullptr; }));
  EXPECT_EQ(find<QPushButton>("req-detail-create-po"), nullptr);
  auto *quantity = find<ElidedLabel>("req-detail-line-quantity");
  ASSERT_NE(quantity, nullptr);
  EXPECT_EQ(quantity->text(), QStringLiteral("10 kg"));
  // The print dialog is cancelled. No job is queued and the detail stays open.
  print->click();
  ASSERT_TRUE(waitUntil([list] { return !list->printing(); }));
  settleEvents(3);
  EXPECT_TRUE(queue.jobs().isEmpty());
  ASSERT_NE(find<QPushButton>("req-detail-print"), nullptr);

  const std::size_t reads = listReads();
  QPushButton *viewOrder = find<QPushButton>("req-detail-view-po");
  ASSERT_NE(viewOrder, nullptr);
  EXPECT_EQ(viewOrder->text(), QStringLiteral("View purchase order"));
  viewOrder->click();
  PurchaseOrderDetailScreen *page = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    page = qobject_cast<PurchaseOrderDetailScreen *>(navigator->currentPage());
    return page != nullptr;
  }));
  // Opening the order closes the detail dialog.
  EXPECT_EQ(find<QPushButton>("req-detail-print"), nullptr);
  navigator->popPage(page);
  finish(detail);
  settleEvents(5);
  // Coming back from the order causes no list reload.
  EXPECT_EQ(listReads(), reads);
}

TEST_F(RequisitionsListTest, APurchaseOrderFromARequisitionConvertsIt) {
  auto *list = openList();
  // From the dialog of the approved one: the form opens with its lines.
  QCoro::Task<> detail = list->_openDetail(requisition(list, 1));
  QPushButton *create = nullptr;
  ASSERT_TRUE(
      waitUntil([&] { return (create = find<QPushButton>("req-detail-create-po")) != nullptr; }));
  EXPECT_EQ(find<QPushButton>("req-detail-view-po"), nullptr);
  create->click();
  PurchaseOrderFormScreen *form = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    form = qobject_cast<PurchaseOrderFormScreen *>(navigator->currentPage());
    return form && !form->loading();
  }));
  settleEvents(3);
  // The form takes the requisition's two lines and its number as the source.
  EXPECT_TRUE(waitForEqual([&] { return form->lines().size(); }, 2u));
  EXPECT_EQ(form->sourceRequisitionNumber(), QStringLiteral("REQ-20250602-0001"));
  form->_setSupplier(QStringLiteral("1"));
  settleEvents(2);
  form->scaffold()->saveButton()->click();
  PurchaseOrderDetailScreen *page = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    page = qobject_cast<PurchaseOrderDetailScreen *>(navigator->currentPage());
    return page != nullptr;
  }));
  finish(detail);
  navigator->popPage(page);
  // Saving the order converts the requisition and records the order's id. Its row then keeps only
  // view and print and shows a "PO created" badge.
  ASSERT_TRUE(waitUntil([&] { return requisition(list, 1).status == u"converted"; }));
  EXPECT_EQ(requisition(list, 1).purchaseOrderId.has_value(), true);
  QStringList keys;
  for (const auto &[key, button] : actions(list, 1)) keys << key;
  EXPECT_EQ(keys, (QStringList{"req-view-1", "req-print-1"}));
  QString shown;
  // Looks for the badge with the "PO created" name among all status badges in the table.
  for (auto *badge : list->table()->findChildren<StatusBadge *>(QStringLiteral("req-status-badge")))
    if (badge->accessibleName() == u"PO created") shown = badge->accessibleName();
  EXPECT_EQ(shown, QStringLiteral("PO created"));
}

TEST_F(RequisitionsListTest, AFailedConversionLeavesTheRequisitionApproved) {
  auto *list = openList();
  // Only the requisition's update fails. The order itself still saves and its detail page opens.
  server.addFault("PUT", "/api/tenant/requisitions/{id}",
                  fake::Fault::answer(500, R"({"message":"Requisition locked"})"));
  // A button rebuilt by action still starts the purchase order form when clicked.
  action(list, QStringLiteral("req-po-1"))->click();
  PurchaseOrderFormScreen *form = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    form = qobject_cast<PurchaseOrderFormScreen *>(navigator->currentPage());
    return form && !form->loading();
  }));
  settleEvents(3);
  form->_setSupplier(QStringLiteral("1"));
  settleEvents(2);
  form->scaffold()->saveButton()->click();
  PurchaseOrderDetailScreen *page = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    page = qobject_cast<PurchaseOrderDetailScreen *>(navigator->currentPage());
    return page != nullptr;
  }));
  navigator->popPage(page);
  ASSERT_TRUE(waitUntil([&] { return navigator->currentPage() == list && !list->loading(); }));
  settleEvents(5);
  // After the failed update the requisition stays approved and keeps its po and delete actions.
  EXPECT_TRUE(
      waitForEqual([&] { return requisition(list, 1).status; }, QStringLiteral("approved")));
  QStringList keys;
  for (const auto &[key, button] : actions(list, 1)) keys << key;
  EXPECT_EQ(keys, (QStringList{"req-view-1", "req-print-1", "req-po-1", "req-delete-1"}));
}

} // namespace
} // namespace kordal
