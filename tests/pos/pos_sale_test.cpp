// The till's sale against the fake tenant API, a real SQLite outbox and the print layer's
// stand-in print system.
#include "features/pos/pos_checkout_sheet.h"
#include "features/pos/pos_screen_state.h"

#include "core/async.h"
#include "features/printing/printing_label_print.h"
#include "features/printing/printing_printers.h"
#include "features/printing/printing_receipt_printer.h"
#include "pos_sale_fixture.h"
#include "printing/printing_fake_queue.h"
#include "state/state_test_fixture.h"
#include "support/event_wait.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_messages.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <sqlite3.h>

#include <functional>

namespace kordal {
namespace {

// Shows the sheet and records its result; saved is written before closed, so a test that waits for
// closed can then read saved.
QCoro::Task<> showSheet(QWidget *context, FormSheet *sheet, bool *closed, bool *saved) {
  const bool result = co_await showFormSheet(context, sheet);
  *saved = result;
  *closed = true;
}

// Sales on the till fixture; sell() adds two of item 105 and confirms with the cash provider.
class PosSale : public PosTillTest {
protected:
  // A paid cash sale of two Singara.
  bool sell(bool paid = true) {
    till().addToCart(CartKey{105, std::nullopt, QString()}, 2);
    PosPaymentOutcome outcome;
    outcome.paid = paid;
    outcome.provider = QStringLiteral("cash");
    // Resolves true when the sale completes, online or queued offline. It resolves false for a
    // refusal, a server error, a second confirm while one is running, or a failed outbox write.
    return await(till()._createOrder(outcome));
  }
};

TEST_F(PosSale, TheReceiptKeepsItsOwnNumberWhenAnotherTillSellsInBetween) {
  // With these store settings the receipt number must be ORD- plus id + 4000, and the refreshed
  // list's newest order must be id + 1, not this sale.
  server.withStore([](Json &store) {
    store["orderNumberOffset"] = 4000;
    store["otherTillOrders"] = 1;
  });
  ASSERT_TRUE(sell());
  const JsonPtr created = state->lastCreatedOrder();
  ASSERT_TRUE(created);
  const qint64 id = displayId(*created);
  // The receipt takes its number from this sale's own id, not from the newest order in the list.
  const QString own = QStringLiteral("ORD-") + QString::number(id + 4000);
  ASSERT_TRUE(till().lastReceipt());
  EXPECT_EQ(till().lastReceipt()->orderNumber, own);
  // An online sale has a server number and no offline reference.
  EXPECT_EQ(till().lastReceipt()->offlineRef, std::nullopt);
  // The refreshed list's newest order is the other till's.
  ASSERT_TRUE(state->orders() && !state->orders()->empty());
  EXPECT_EQ(displayId(state->orders()->front()), id + 1);
  EXPECT_TRUE(till().cart().isEmpty());
  EXPECT_FALSE(till().busy());
  EXPECT_TRUE(shown(QStringLiteral("Payment received")));
}

// The shell asks before a sign-out that would clear the cart: the till tells it how many
// items are in the cart, and none once the sale is made.
TEST_F(PosSale, TheShellKnowsHowManyItemsTheCartHolds) {
  // The count is of quantities, not lines: one line of 3 reports 3, and disposing the till reports
  // 0 even with a line still in the cart.
  EXPECT_EQ(state->openCartItems(), 0);
  till().addToCart(CartKey{105, std::nullopt, QString()}, 3);
  EXPECT_EQ(state->openCartItems(), 3);
  PosPaymentOutcome outcome;
  outcome.paid = true;
  outcome.provider = QStringLiteral("cash");
  ASSERT_TRUE(await(till()._createOrder(outcome)));
  EXPECT_EQ(state->openCartItems(), 0);
  till().addToCart(CartKey{105, std::nullopt, QString()}, 1);
  till().dispose();
  EXPECT_EQ(state->openCartItems(), 0);
}

TEST_F(PosSale, AConnectionDroppedAfterTheServerAppliedIsOneQueuedSaleAndOneOrder) {
  startSync();
  const std::size_t before = server.storeCopy()["orders"].size();
  // The server creates the order but the response is lost, so the till cannot tell the sale went
  // through and queues it.
  server.addFault("POST", "/api/tenant/orders", fake::Fault::dropAfterApply());
  ASSERT_TRUE(sell(false));
  EXPECT_TRUE(shown(QStringLiteral("Saved offline—will sync automatically")));
  ASSERT_TRUE(till().lastReceipt());
  EXPECT_EQ(till().lastReceipt()->orderNumber, std::nullopt);
  // A queued sale gets a local reference starting with T- in place of a server number.
  ASSERT_TRUE(till().lastReceipt()->offlineRef);
  EXPECT_TRUE(till().lastReceipt()->offlineRef->startsWith(QStringLiteral("T-")));
  EXPECT_EQ(state->pendingCount(), 1);
  EXPECT_TRUE(till().cart().isEmpty());

  server.clearFaults();
  // After the outbox drains, the server holds just one new order, so replaying the already applied
  // sale did not create a second.
  await(state->flushQueue());
  ASSERT_TRUE(waitUntil([&] { return state->pendingCount() == 0; }));
  EXPECT_EQ(server.storeCopy()["orders"].size(), before + 1);
}

TEST_F(PosSale, ARefusalKeepsTheSheetTheCartAndTheServersMessage) {
  // A 422 with a message is a refusal: its text is shown and kept as lastError, and the sale stays
  // on the sheet for another try.
  server.addFault("POST", "/api/tenant/orders",
                  fake::Fault::answer(422, R"({"message":"The selected table is taken."})"));
  till().addToCart(CartKey{105, std::nullopt, QString()}, 2);
  PosCheckoutParams params;
  params.appState = state.get();
  params.totals = till().currentTotals();
  PosScreenState *p = &till();
  // Confirming the sheet calls the till's _createOrder with the chosen outcome.
  params.onConfirm = [p](PosPaymentOutcome outcome) { return p->_createOrder(outcome); };
  FormSheet *sheet = PosCheckoutSheet::build(params);
  QPointer<FormSheet> guard(sheet);
  bool closed = false;
  bool saved = true;
  fireAndForget(showSheet(screen.get(), sheet, &closed, &saved), QStringLiteral("test"));
  ASSERT_TRUE(waitUntil([&] { return guard && guard->isOpen(); }));
  guard->findChild<QPushButton *>(QStringLiteral("form-sheet-save"))->click();
  ASSERT_TRUE(shown(QStringLiteral("The selected table is taken.")));
  // Both the till and the sheet must finish being busy before the open state is checked; otherwise
  // the check could run before the failure is handled.
  ASSERT_TRUE(waitUntil([&] { return !till().busy() && guard && !guard->busy(); }));
  EXPECT_TRUE(guard && guard->isOpen());
  EXPECT_FALSE(closed);
  EXPECT_EQ(till().cartItemCount(), 2);
  EXPECT_EQ(state->lastError(), QStringLiteral("The selected table is taken."));
  // Dismissing after a refusal closes the sheet with a false result.
  guard->dismiss();
  ASSERT_TRUE(waitUntil([&] { return closed; }));
  EXPECT_FALSE(saved);
}

TEST_F(PosSale, TwoFastConfirmsSendOnePost) {
  till().addToCart(CartKey{105, std::nullopt, QString()}, 1);
  PosPaymentOutcome outcome;
  outcome.paid = true;
  // The second call starts while the first is still running; it resolves false, and only the first
  // posts.
  QCoro::Task<bool> first = till()._createOrder(outcome);
  QCoro::Task<bool> second = till()._createOrder(outcome);
  EXPECT_TRUE(till().busy());
  EXPECT_FALSE(await(std::move(second)));
  EXPECT_TRUE(await(std::move(first)));
  EXPECT_EQ(requestCount("POST", "/api/tenant/orders"), 1u);
  EXPECT_FALSE(till().busy());
}

// A 5xx after the server made the order, then the sale ends: the next customer's identical
// cart is a sale of its own, with a key of its own.
TEST_F(PosSale, AnIdenticalCartAfterARefusedButAppliedSaleIsANewOrder) {
  const CartKey singara{105, std::nullopt, QString()};
  struct Case {
    const char *name;
    std::function<void(PosScreenState &)> endSale;
  };
  const Case cases[] = {
      {"cart emptied", [&](PosScreenState &till) { till._setQty(singara, 0); }},
      {"cart cleared", [](PosScreenState &till) { till._resetCart(); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    const std::size_t before = server.storeCopy()["orders"].size();
    // The server creates the order yet answers 500, so the till treats the sale as failed while
    // the store already holds it.
    server.addFault("POST", "/api/tenant/orders",
                    fake::Fault::answerAfterApply(500, R"({"message":"Server Error"})", {}, 1));
    EXPECT_FALSE(sell());
    EXPECT_EQ(server.storeCopy()["orders"].size(), before + 1);
    // Each way of ending a sale, setting the only line to 0 or resetting the cart, must drop the
    // failed sale's key.
    c.endSale(till());
    ASSERT_TRUE(till().cart().isEmpty());

    EXPECT_TRUE(sell());
    EXPECT_EQ(server.storeCopy()["orders"].size(), before + 2) << "the new sale got the old order";
    const auto posts = server.requestsTo("POST", "/api/tenant/orders");
    ASSERT_EQ(posts.size(), 2u);
    // A reused key would hand the new sale the earlier order; distinct keys give each sale its
    // own.
    EXPECT_NE(posts[0].header("x-idempotency-key"), posts[1].header("x-idempotency-key"));
  }
}

TEST_F(PosSale, AFailedOutboxWriteKeepsTheCartAndClearsBusy) {
  // Offline, the sale must go to the outbox, which the trigger below makes refuse every insert.
  goOffline();
  // The outbox refuses every new row, as a full or failing disk would.
  sqlite3 *file = nullptr;
  // Opens the till's database file directly, next to the app's own connection, to add a trigger
  // that aborts each outbox insert.
  ASSERT_EQ(
      sqlite3_open_v2(QDir(folder.path()).filePath(LocalDatabase::fileName).toUtf8().constData(),
                      &file, SQLITE_OPEN_READWRITE, nullptr),
      SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(file,
                         "CREATE TRIGGER refuse_rows BEFORE INSERT ON outbox "
                         "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close_v2(file);
  till().addToCart(CartKey{105, std::nullopt, QString()}, 1);
  PosPaymentOutcome outcome;
  EXPECT_FALSE(await(till()._createOrder(outcome)));
  EXPECT_FALSE(till().busy());
  EXPECT_EQ(till().cartItemCount(), 1);
  // The message arrives through the message area, so the test waits for it before reading the last
  // one.
  ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty(); }));
  EXPECT_TRUE(messages.last().startsWith(QStringLiteral("Something went wrong · ")))
      << messages.last().toStdString();
  EXPECT_FALSE(till().lastReceipt());
}

// ---- printing after a sale, with this PC's printers on the stand-in print system

class PosPrinting : public PosSale {
protected:
  // Drops autoPrintKitchenIds from the menu and republishes it, then saves a receipt printer in
  // escpos mode and a label printer for this tenant.
  void SetUp() override {
    PosSale::SetUp();
    tenant = state->tenantKey();
    menu.erase("autoPrintKitchenIds");
    AppStateProbe(*state).setPosMenu(menu);
    ConfiguredPrinter receipt(QStringLiteral("Counter XP-80"));
    receipt.mode = PrintMode::escpos;
    ConfiguredPrinter label(QStringLiteral("Label Q"), PrinterRole::label);
    saveConfiguredPrinters(*preferences, tenant, {receipt, label});
  }
  // Replaces the store's printer settings with a single branch-1 row whose autoPrint flag the
  // cases switch.
  void settings(bool autoPrint) {
    server.withStore([autoPrint](Json &store) {
      store["printerSettings"] =
          Json::array({Json{{"id", 1}, {"branchId", 1}, {"autoPrint", autoPrint}}});
    });
  }
  // A sale numbered 77 with one item, two at 40, from kitchen 2; every expected job title ends in
  // 77 because of this number.
  ReceiptData sale(bool paid) const {
    ReceiptData data;
    data.orderNumber = QStringLiteral("77");
    data.paid = paid;
    data.createdAt = QDateTime(QDate(2026, 3, 1), QTime(12, 30));
    ReceiptItem tea;
    tea.name = QStringLiteral("Masala Cha");
    tea.quantity = 2;
    tea.unitPrice = 40;
    tea.kitchenId = 2;
    data.items = {tea};
    return data;
  }
  // Titles of the jobs the queue has finished, in finish order.
  QStringList jobNames() const {
    QStringList names;
    for (const testing::FakeQueueJob &job : queue.finishedJobs())
      names << QString::fromUtf8(job.title);
    return names;
  }

  testing::FakePrintQueue queue;
  QString tenant;
};

TEST_F(PosPrinting, PrintsWhatThisPcIsSetUpForInOrder) {
  struct Case {
    const char *name;
    bool kot;
    bool autoPrint;
    bool paid;
    QStringList jobs;
  };
  // With KOT printing on, an unpaid sale prints the kitchen ticket but no receipt; with it off,
  // the receipt prints even when unpaid. Labels print in each case with autoPrint on. Nothing
  // prints with both off, even for a paid sale. Jobs come in the order ticket, receipt, labels.
  const QList<Case> cases = {
      {"kot, paid, auto receipts",
       true,
       true,
       true,
       {QStringLiteral("KOT 77"), QStringLiteral("Receipt 77"), QStringLiteral("Labels 77")}},
      {"kot, unpaid, auto receipts",
       true,
       true,
       false,
       {QStringLiteral("KOT 77"), QStringLiteral("Labels 77")}},
      {"no kot, auto receipts, unpaid",
       false,
       true,
       false,
       {QStringLiteral("Receipt 77"), QStringLiteral("Labels 77")}},
      {"nothing on", false, false, true, {}},
  };
  // The queue keeps every finished job across the loop, so before skips the jobs from earlier
  // cases.
  int before = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    setKotPrintingEnabled(*preferences, tenant, c.kot);
    settings(c.autoPrint);
    await(till().printAfterSale(sale(c.paid)));
    QStringList names = jobNames().mid(before);
    before = int(queue.finishedJobs().size());
    for (QString &name : names) name = name.trimmed();
    // The ticket's job name ends with its station.
    if (!names.isEmpty() && names.first().startsWith(QStringLiteral("KOT 77")))
      names.first() = QStringLiteral("KOT 77");
    EXPECT_EQ(names, c.jobs);
  }
  // No case may show a message, so none of these prints may fail.
  EXPECT_TRUE(messages.isEmpty()) << messages.join(QStringLiteral(" | ")).toStdString();
}

TEST_F(PosPrinting, LabelsWaitForAPrinterThatPrintsByItselfButTheButtonPrintsThem) {
  ConfiguredPrinter receipt(QStringLiteral("Counter XP-80"));
  receipt.mode = PrintMode::escpos;
  ConfiguredPrinter label(QStringLiteral("Label Q"), PrinterRole::label);
  label.autoPrint = false;
  saveConfiguredPrinters(*preferences, tenant, {receipt, label});
  setKotPrintingEnabled(*preferences, tenant, false);
  settings(true);
  await(till().printAfterSale(sale(true)));
  // The label printer's autoPrint false holds its labels back after the sale, while the receipt
  // still prints.
  EXPECT_EQ(jobNames(), QStringList{QStringLiteral("Receipt 77")});
  till().setLastReceipt(sale(true));
  // The reprint-labels action prints them anyway, from the last receipt.
  await(till()._reprintLabels());
  EXPECT_EQ(jobNames().last(), QStringLiteral("Labels 77"));
}

TEST_F(PosPrinting, TwoIdenticalFailuresGiveOneMessage) {
  setKotPrintingEnabled(*preferences, tenant, true);
  settings(true);
  ConfiguredPrinter receipt(QStringLiteral("Counter XP-80"));
  receipt.mode = PrintMode::escpos;
  saveConfiguredPrinters(*preferences, tenant, {receipt});
  // Open fails, so both the ticket and the receipt fail in the same way.
  queue.failAt(testing::FakePrintQueue::Step::open, 5);
  await(till().printAfterSale(sale(true)));
  settleEvents(5);
  ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty(); }));
  settleEvents(5);
  // Shown and still-queued messages are counted together, so a duplicate waiting behind the first
  // would still fail the test.
  EXPECT_EQ(messages.size() + MessageArea::of(screen.get())->queuedTexts().size(), 1)
      << messages.join(QStringLiteral(" | ")).toStdString();
}

TEST_F(PosPrinting, ABuiltInMethodNamesTheReceiptAndDecidesTheCashOnlyDrawer) {
  ConfiguredPrinter receipt(QStringLiteral("Counter XP-80"));
  receipt.mode = PrintMode::escpos;
  // The drawer opens only for cash sales, so the bKash sale must print without the pulse.
  receipt.drawer = CashDrawer::cash;
  saveConfiguredPrinters(*preferences, tenant, {receipt});
  setKotPrintingEnabled(*preferences, tenant, false);
  settings(true);
  // The restaurant has no active method: the checkout offers the five built-in ones.
  menu["paymentMethods"] = Json::array();
  AppStateProbe(*state).setPosMenu(menu);
  struct Case {
    const char *tile;
    const char *method;
    bool drawer;
  };
  // Tile names carry the method id, so -1 and -2 pick the built-in Cash and bKash.
  const QList<Case> cases = {{"pos-pay-method--1", "Cash", true},
                             {"pos-pay-method--2", "bKash", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.method);
    const qsizetype before = queue.finishedJobs().size();
    till().addToCart(CartKey{105, std::nullopt, QString()}, 1);
    fireAndForget(till().openCheckout(), QStringLiteral("test"));
    QPointer<FormSheet> sheet;
    ASSERT_TRUE(waitUntil([&] {
      sheet = screen->findChild<FormSheet *>();
      return sheet && sheet->isOpen();
    }));
    auto *tile = sheet->findChild<QToolButton *>(QString::fromUtf8(c.tile));
    ASSERT_NE(tile, nullptr);
    tile->click();
    sheet->findChild<QPushButton *>(QStringLiteral("form-sheet-save"))->click();
    ASSERT_TRUE(waitUntil([&] { return queue.finishedJobs().size() == before + 1; }));
    ASSERT_TRUE(till().lastReceipt());
    EXPECT_EQ(till().lastReceipt()->paymentMethod, QString::fromUtf8(c.method));
    const testing::FakeQueueJob job = queue.finishedJobs().last();
    EXPECT_TRUE(job.title.startsWith("Receipt"));
    // The pulse follows the printer's reset when the drawer opens.
    EXPECT_EQ(job.bytes.mid(5, 10) == QByteArray("\x1b\x70\x00\x19\xfa\x1b\x70\x01\x19\xfa", 10),
              c.drawer);
    // The receipt content rebuilt from the last receipt must name the chosen method in its Payment
    // Method row.
    const ReceiptContent content = await(receiptContent(*state, *till().lastReceipt()));
    const auto method =
        std::find_if(content.rows.begin(), content.rows.end(), [](const ReceiptRow &row) {
          return row.text == QStringLiteral("Payment Method");
        });
    ASSERT_NE(method, content.rows.end());
    EXPECT_EQ(method->right, QString::fromUtf8(c.method));
    // Waiting for the sheet to close keeps the next case from finding this one's sheet.
    ASSERT_TRUE(waitUntil([&] { return !sheet; }));
  }
}

TEST_F(PosPrinting, PrintLastReceiptUsesTheBranchSettingsAndAlwaysSaysHowItWent) {
  setKotPrintingEnabled(*preferences, tenant, false);
  // Branch 1 matches the printerSettings row below, whose printCopies of 2 the reprint must
  // follow.
  AppStateProbe(*state).setBranch(QStringLiteral("1"));
  server.withStore([](Json &store) {
    store["printerSettings"] =
        Json::array({Json{{"id", 1}, {"branchId", 1}, {"autoPrint", false}, {"printCopies", 2}}});
  });
  // Nothing sold yet: nothing to print, nothing said.
  await(till()._reprint());
  settleEvents(5);
  EXPECT_TRUE(queue.jobs().isEmpty());
  EXPECT_TRUE(messages.isEmpty());

  till().setLastReceipt(sale(true));
  await(till()._reprint());
  ASSERT_TRUE(shown(QStringLiteral("Receipt sent to the printer")));
  // Both copies go out as one job.
  ASSERT_EQ(queue.finishedJobs().size(), 1);
  const testing::FakeQueueJob job = queue.finishedJobs().first();
  EXPECT_EQ(job.title, QByteArray("Receipt 77"));
  // Two copies of the same slip, as the branch's settings ask; the cash drawer opens once.
  const QByteArray pulse("\x1bp\x00\x19\xfa\x1bp\x01\x19\xfa", 10);
  const QByteArray bytes = job.bytes;
  EXPECT_EQ(bytes.count(pulse), 1);
  QByteArray slips = bytes;
  // Removing the single pulse must leave two identical halves, one per copy.
  slips.remove(slips.indexOf(pulse), pulse.size());
  ASSERT_EQ(slips.size() % 2, 0);
  EXPECT_EQ(slips.left(slips.size() / 2), slips.mid(slips.size() / 2));
  EXPECT_TRUE(bytes.startsWith(QByteArray("\x1b\x40", 2)));

  // A failing open must be reported as well, since a reprint always says how it went.
  queue.failAt(testing::FakePrintQueue::Step::open, 5);
  await(till()._reprint());
  EXPECT_TRUE(shown(QStringLiteral("Printing failed. Check the printer is on and has paper.")));
}

} // namespace
} // namespace kordal
