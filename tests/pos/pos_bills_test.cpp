// Unpaid bills on the till and editing an order, against the fake tenant API.
#include "features/pos/pos_order_edit_page.h"
#include "features/pos/pos_screen.h"
#include "features/pos/pos_screen_state.h"

#include "core/async.h"
#include "core/clock.h"
#include "pos_sale_fixture.h"
#include "pos_screen_fixture.h"
#include "state/state_test_fixture.h"
#include "support/event_wait.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"

#include <QAbstractButton>
#include <QPushButton>

#include <algorithm>
#include <set>

namespace kordal {
namespace {

// Drives the till's open-bill flow against a fake tenant server whose store and request log the
// tests seed and read back. Bills are pushed into the store, loaded into the till's cart, then
// finished, cancelled, detached or edited, and the recorded non-GET requests show what reached the
// server. PosBills supplies the seeding and log helpers, PosRailScreen checks the bill rail on a
// real screen, and PosEditPage checks the separate order-edit page. Several tests inject server
// faults to check that retries reuse their idempotency keys and never pay twice. Calls that wait
// on a dialog or a navigator are started with fireAndForget and followed with waitUntil; the rest
// are awaited.
const CartKey kSingara{105, std::nullopt, QString()};
// Menu item 104 with no variation and no add-ons, the key of a seeded bill's second line.
const CartKey kRoast{104, std::nullopt, QString()};

// Current clock time in UTC, moved back by secondsAgo and written as ISO text; isoNow(600) is ten
// minutes ago and becomes the orders' created_at.
std::string isoNow(qint64 secondsAgo = 0) {
  return Clock::now().toUTC().addSecs(-secondsAgo).toString(Qt::ISODate).toStdString();
}

// Till fixture that seeds bills in the fake server's store and reads back what the till sent for
// them.
class PosBills : public PosTillTest {
protected:
  // An unpaid bill of two Singara (and one Chicken Roast) on the server.
  void addBill(qint64 id, const char *status, const char *payment = "unpaid") {
    server.withStore([&](Json &store) {
      // The order number is the id plus 100, so bill 501 shows as 601, which the receipt and
      // message checks rely on; subtotal and total are fixed at 250 whatever the lines.
      Json order{{"id", id},
                 {"order_number", std::to_string(id + 100)},
                 {"status", status},
                 {"payment_status", payment},
                 {"order_type", "dine-in"},
                 {"subtotal", 250},
                 {"total", 250},
                 {"created_at", isoNow(600)},
                 {"items",
                  Json::array({Json{{"menu_item_id", 105}, {"quantity", 2}, {"notes", "crisp"}},
                               Json{{"menu_item_id", 104}, {"quantity", 1}, {"notes", nullptr}}})}};
      // Appended, so the bill added last is store["orders"].back(), which later tests read and
      // edit.
      store["orders"].push_back(order);
    });
  }
  void pick(qint64 id) {
    // Reads the bill through the app state, the same fetch a pick from the rail gets.
    const Json order = await(state->orderDetails(id));
    // Both seeded lines must be on the menu; a failed ASSERT here only returns from this helper,
    // so the calling test keeps running.
    const auto [kept, dropped] = till().loadBillIntoCart(order);
    ASSERT_EQ(kept, 2);
    ASSERT_EQ(dropped, 0);
  }
  // A set, so a size of 1 means every request to that endpoint carried one idempotency key,
  // however often it was sent.
  std::set<std::string> keysSentTo(const std::string &method, const std::string &path) const {
    std::set<std::string> keys;
    for (const auto &r : server.requestsTo(method, path))
      keys.insert(r.header("x-idempotency-key"));
    return keys;
  }
  std::vector<fake::RecordedRequest> writes(qint64 id) {
    std::vector<fake::RecordedRequest> found;
    // Prefix of every endpoint of this order, so /items, /mark-paid and /update-status all count.
    const std::string base = "/api/tenant/orders/" + std::to_string(id);
    for (const fake::RecordedRequest &r : server.requests())
      if (r.method != "GET" && r.path.rfind(base, 0) == 0) found.push_back(r);
    return found;
  }
};

// One row of the finish table: the bill's status, the payment outcome handed to the till, and what
// the server should then receive.
struct FinishCase {
  const char *name;
  const char *status;
  bool paid;
  // Goes to PosPaymentOutcome::sendToKitchen.
  bool kitchen;
  const char *provider;
  const char *reference;
  // Expected: the mark-paid notes ("-" none sent, "" null) and the status posted ("" none).
  std::string notes;
  std::string posted;
};

TEST_F(PosBills, FinishingSendsItemsThenPaymentThenStatusAsTheBillNeeds) {
  // 300 characters, more than the 255 kept in the payment notes: "BKASH · Ref " is 12 characters,
  // leaving 243 of the reference.
  const std::string longRef(300, 'x');
  // Example: a ready bill sent to the kitchen with no reference expects the notes "BKASH" and a
  // status post of confirmed, while an already confirmed bill expects no status post at all.
  const std::vector<FinishCase> cases{
      {"unpaid pending, kitchen", "pending", false, true, "cash", "", "-", "confirmed"},
      {"paid pending, no kitchen", "pending", true, false, "cash", "", "", "completed"},
      {"confirmed again to the kitchen", "confirmed", true, true, "bkash", "TX9", "BKASH · Ref TX9",
       ""},
      {"ready with the kitchen", "ready", true, true, "bkash", "", "BKASH", "confirmed"},
      {"a long reference is cut", "confirmed", true, true, "bkash", longRef.c_str(),
       QString::fromStdString("BKASH · Ref " + longRef).left(255).toStdString(), ""},
  };
  // Each case gets its own bill id, 501 for the first, and a new window.
  qint64 id = 500;
  for (const FinishCase &c : cases) {
    SCOPED_TRACE(c.name);
    ++id;
    newWindow();
    addBill(id, c.status);
    pick(id);
    // Clearing after the pick keeps only the finish's writes in the log, and clearing messages
    // lets the toast check see only this case.
    server.clearRequests();
    messages.clear();
    PosPaymentOutcome outcome;
    outcome.paid = c.paid;
    outcome.sendToKitchen = c.kitchen;
    outcome.provider = QString::fromUtf8(c.provider);
    outcome.reference = QString::fromUtf8(c.reference);
    ASSERT_TRUE(await(till().finishOpenBill(outcome)));
    const auto sent = writes(id);
    std::vector<std::string> paths;
    for (const auto &r : sent) paths.push_back(r.method + " " + r.path);
    // The items are always saved first; the payment and then the status follow only when the case
    // expects them.
    std::vector<std::string> expected{"PUT /api/tenant/orders/" + std::to_string(id) + "/items"};
    if (c.notes != "-")
      expected.push_back("POST /api/tenant/orders/" + std::to_string(id) + "/mark-paid");
    if (!c.posted.empty())
      expected.push_back("POST /api/tenant/orders/" + std::to_string(id) + "/update-status");
    EXPECT_EQ(paths, expected);
    // The items keep the fetched notes of their lines.
    const Json items = sent.at(0).json()["items"];
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].value("notes", Json()), "crisp");
    EXPECT_FALSE(items[1].contains("notes"));
    if (c.notes != "-") {
      // Index 1 is the mark-paid request, since the items PUT always comes first.
      const Json body = sent.at(1).json();
      if (c.notes.empty())
        EXPECT_TRUE(body["paymentNotes"].is_null());
      else
        EXPECT_EQ(body["paymentNotes"], c.notes);
    }
    if (!c.posted.empty()) {
      // When a status is posted it is the last write.
      EXPECT_EQ(sent.back().json()["status"], c.posted);
    }
    // A successful finish empties the cart, drops the bill and leaves a receipt numbered like the
    // bill, 601 for bill 501.
    EXPECT_TRUE(till().cart().isEmpty());
    EXPECT_FALSE(till().bill());
    EXPECT_FALSE(till().busy());
    ASSERT_TRUE(till().lastReceipt());
    EXPECT_EQ(till().lastReceipt()->orderNumber, QString::number(id + 100));
    // The payment toast must show within 300 for a paid outcome; for an unpaid one waitUntil runs
    // out and returns false.
    const bool toast = waitUntil(
        [&] {
          for (const QString &m : messages)
            if (m.startsWith(QStringLiteral("Payment received · #"))) return true;
          return false;
        },
        300);
    EXPECT_EQ(toast, c.paid);
  }
}

TEST_F(PosBills, ARefusedPaymentKeepsTheBillAndARetryNeverPaysTwice) {
  addBill(601, "pending");
  pick(601);
  PosPaymentOutcome outcome;
  outcome.paid = true;
  outcome.provider = QStringLiteral("cash");

  // The server refuses the payment after the items were saved.
  server.addFault("POST", "/api/tenant/orders/601/mark-paid",
                  fake::Fault::answer(422, R"({"message":"Payment gateway down."})", 1));
  // Refused: the finish returns false, shows the server's message and keeps the bill with both its
  // lines for a retry.
  EXPECT_FALSE(await(till().finishOpenBill(outcome)));
  EXPECT_TRUE(shown(QStringLiteral("Payment gateway down.")));
  EXPECT_FALSE(till().busy());
  ASSERT_TRUE(till().bill());
  EXPECT_EQ(till().cart().size(), 2);

  // Now the payment is applied but its answer is lost (also when Qt sends it again).
  server.addFault("POST", "/api/tenant/orders/601/mark-paid", fake::Fault::dropAfterApply());
  EXPECT_FALSE(await(till().finishOpenBill(outcome)));
  ASSERT_TRUE(till().bill());
  // The store shows the bill paid although the till saw a failure.
  EXPECT_EQ(server.storeCopy()["orders"].back()["payment_status"], "paid");

  // The retry reads the bill again and does not send the payment a second time.
  server.clearRequests();
  EXPECT_TRUE(await(till().finishOpenBill(outcome)));
  EXPECT_TRUE(server.requestsTo("POST", "/api/tenant/orders/601/mark-paid").empty());
  // The bill is read from the server before anything is sent again.
  const auto log = server.requests();
  // The first request to the bill itself must be a GET, read before anything is written.
  const auto first = std::find_if(log.begin(), log.end(), [](const fake::RecordedRequest &r) {
    return r.path == "/api/tenant/orders/601";
  });
  ASSERT_NE(first, log.end());
  EXPECT_EQ(first->method, "GET");
  // The items are still saved once on this retry, and the pending bill ends confirmed.
  EXPECT_EQ(server.requestsTo("PUT", "/api/tenant/orders/601/items").size(), 1u);
  EXPECT_EQ(server.storeCopy()["orders"].back()["status"], "confirmed");
  EXPECT_FALSE(till().bill());
}

TEST_F(PosBills, ARetriedFinishSendsItsPaymentAndStatusUnderTheirFirstKeys) {
  addBill(602, "pending");
  pick(602);
  PosPaymentOutcome outcome;
  outcome.paid = true;
  outcome.provider = QStringLiteral("cash");
  const std::string paid = "/api/tenant/orders/602/mark-paid";
  const std::string status = "/api/tenant/orders/602/update-status";

  // The payment never reaches the server.
  server.addFault("POST", paid, fake::Fault::drop());
  EXPECT_FALSE(await(till().finishOpenBill(outcome)));
  // A dropped request is still recorded, so the key it carried is known.
  const auto paidKeys = keysSentTo("POST", paid);
  ASSERT_EQ(paidKeys.size(), 1u);
  // With the payment failed, the status change is never attempted.
  EXPECT_TRUE(server.requestsTo("POST", status).empty());

  // The retry pays under the same key; now the status change is lost on its way.
  server.clearFaults();
  server.addFault("POST", status, fake::Fault::drop());
  EXPECT_FALSE(await(till().finishOpenBill(outcome)));
  // Equal sets: the retry paid under the key of the lost attempt.
  EXPECT_EQ(keysSentTo("POST", paid), paidKeys);
  const auto statusKeys = keysSentTo("POST", status);
  ASSERT_EQ(statusKeys.size(), 1u);

  server.clearFaults();
  EXPECT_TRUE(await(till().finishOpenBill(outcome)));
  // The third attempt reuses both earlier keys.
  EXPECT_EQ(keysSentTo("POST", status), statusKeys);
  EXPECT_EQ(keysSentTo("POST", paid), paidKeys);
  // The items, sent again by each of the three attempts, went under one key as well.
  EXPECT_EQ(server.requestsTo("PUT", "/api/tenant/orders/602/items").size(), 3u);
  EXPECT_EQ(keysSentTo("PUT", "/api/tenant/orders/602/items").size(), 1u);
  const Json order = server.storeCopy()["orders"].back();
  EXPECT_EQ(order["payment_status"], "paid");
  // One transaction: the payment was applied once over all three attempts.
  EXPECT_EQ(order["transactions"].size(), 1u);
  EXPECT_EQ(order["status"], "confirmed");

  // The next finish of the bill is a change of its own.
  addBill(603, "pending");
  pick(603);
  EXPECT_TRUE(await(till().finishOpenBill(outcome)));
  const auto nextKeys = keysSentTo("POST", "/api/tenant/orders/603/mark-paid");
  ASSERT_EQ(nextKeys.size(), 1u);
  // Each set holds one key, so comparing their first elements shows that another bill's finish
  // gets a key of its own.
  EXPECT_NE(*nextKeys.begin(), *paidKeys.begin());
}

TEST_F(PosBills, OfflineNothingIsSentAndTheRailStopsLoading) {
  addBill(701, "pending");
  pick(701);
  goOffline();
  server.clearRequests();
  PosPaymentOutcome outcome;
  outcome.paid = true;
  // The offline finish is refused with a message before any request is made.
  EXPECT_FALSE(await(till().finishOpenBill(outcome)));
  EXPECT_TRUE(shown(QStringLiteral("You're offline — reconnect to finish this bill, or detach it "
                                   "to ring it up as a new order.")));
  // Cancel and pick are called directly, without a confirmation, and both are refused while
  // offline.
  await(till()._cancelBill(Json{{"id", 701}}));
  EXPECT_TRUE(shown(QStringLiteral("Reconnect to cancel a bill — it lives on the server")));
  await(till()._pickBill(Json{{"id", 701}}));
  EXPECT_TRUE(shown(QStringLiteral("Reconnect to pick up a bill — it lives on the server")));
  // The rail stays in its loading state while offline until a refresh is awaited.
  EXPECT_TRUE(till().billsLoading());
  await(till()._refreshBills());
  EXPECT_FALSE(till().billsLoading());
  // Nothing was written for the bill, and the cart keeps its two lines.
  EXPECT_TRUE(writes(701).empty());
  EXPECT_EQ(till().cart().size(), 2);
}

TEST_F(PosBills, TheRailListsTheServersOpenBillsHighestNumberFirst) {
  addBill(801, "pending");
  addBill(802, "confirmed");
  // The third bill is paid, so only its payment status sets it apart from the first.
  addBill(803, "pending", "paid");
  server.withStore([](Json &store) { store["orders"].back()["status"] = "pending"; });
  await(till()._refreshBills());
  EXPECT_FALSE(till().billsLoading());
  std::vector<qint64> ids;
  for (const Json &row : *till().bills()) ids.push_back(jsonInt(row["id"]));
  // The paid bill is left out, and 802 (number 902) comes before 801 (number 901).
  EXPECT_EQ(ids, (std::vector<qint64>{802, 801}));
}

TEST_F(PosBills, PickingLoadsTheBillAndDropsLinesThatLeftTheMenu) {
  addBill(901, "pending");
  server.withStore([](Json &store) {
    // Menu item 999 is not on the menu, so this line is dropped on pick.
    store["orders"].back()["items"].push_back(Json{{"menu_item_id", 999}, {"quantity", 1}});
    store["orders"].back()["table"] = Json{{"id", 3}, {"table_number", "3"}};
    store["orders"].back()["discount_type"] = "percentage";
    store["orders"].back()["discount_amount"] = 25;
  });
  // Five Roast already in the cart before the pick.
  till().addToCart(kRoast, 5);
  await(till()._pickBill(Json{{"id", 901}}));
  EXPECT_TRUE(shown(
      QStringLiteral("Bill loaded — some lines are no longer on the menu and were left out")));
  ASSERT_TRUE(till().bill());
  // 1001 is bill 901 plus 100.
  EXPECT_EQ(till().bill()->number, QStringLiteral("1001"));
  EXPECT_EQ(till().cart().quantityOf(kSingara), 2);
  EXPECT_EQ(till().cart().quantityOf(kRoast), 1); // the cart was replaced
  EXPECT_EQ(till().tableId(), 3);
  EXPECT_EQ(till().discountType(), QStringLiteral("percentage"));
  // 25 out of the bill's 250 subtotal is 10 percent, the text expected here.
  EXPECT_EQ(till().discountText(), QStringLiteral("10"));
  // No pick is in progress once the load is done.
  EXPECT_FALSE(till().pickingBillId());

  // Every line gone: nothing changes.
  addBill(902, "pending");
  server.withStore([](Json &store) {
    // Every line replaced by one off the menu.
    store["orders"].back()["items"] = Json::array({Json{{"menu_item_id", 998}, {"quantity", 1}}});
  });
  await(till()._pickBill(Json{{"id", 902}}));
  EXPECT_TRUE(shown(
      QStringLiteral("Nothing to load — none of this order's dishes are on the menu any more")));
  // The refused pick leaves bill 901 loaded.
  EXPECT_EQ(till().bill()->id, 901);
}

TEST_F(PosBills, CancellingLooksAtTheServerFirstAndClearsOnlyItsOwnCart) {
  addBill(1101, "pending");
  addBill(1102, "pending");
  addBill(1103, "pending");
  pick(1101);
  // The cancel does not finish until its confirmation dialog is answered, so it is started without
  // waiting and the dialog's button is clicked once visible.
  auto confirmCancel = [&](qint64 id) {
    fireAndForget(till()._cancelBill(Json{{"id", id}, {"order_number", std::to_string(id + 100)}}),
                  QStringLiteral("test"));
    QPushButton *ok = nullptr;
    EXPECT_TRUE(waitUntil([&] {
      ok = screen->window()->findChild<QPushButton *>(QStringLiteral("confirm-dialog-confirm"));
      return ok && ok->isVisible();
    }));
    // Clicks only when found; the failed expectation above already reports a missing dialog.
    if (ok) ok->click();
  };
  // Paid elsewhere meanwhile: nothing is sent.
  server.withStore(
      [](Json &store) { store["orders"][store["orders"].size() - 2]["payment_status"] = "paid"; });
  confirmCancel(1102);
  EXPECT_TRUE(
      shown(QStringLiteral("Bill #1202 was paid or cancelled meanwhile — it was left as it is.")));
  EXPECT_TRUE(writes(1102).empty());
  // Another bill: the cart stays.
  confirmCancel(1103);
  EXPECT_TRUE(shown(QStringLiteral("Bill #1203 cancelled")));
  // 1103 is not the bill in the cart, so the two lines of 1101 stay.
  EXPECT_EQ(till().cart().size(), 2);
  // The bill in the cart: the cart is cleared.
  confirmCancel(1101);
  EXPECT_TRUE(shown(QStringLiteral("Bill #1201 cancelled")));
  EXPECT_TRUE(till().cart().isEmpty());
  EXPECT_FALSE(till().bill());
  // One write, the cancel itself.
  EXPECT_EQ(writes(1101).size(), 1u);
}

TEST_F(PosBills, ANewOrderFromAChangedBillAsksAndLeavesTheServerAlone) {
  addBill(1201, "pending");
  pick(1201);
  // Unchanged: no question.
  await(till()._newOrderFromBill());
  EXPECT_FALSE(till().bill());
  pick(1201);
  // One more Singara changes the bill, so a new order now asks first.
  till().addToCart(kSingara, 1);
  // Waits on the confirmation dialog, so it is started without waiting and the button is clicked
  // below.
  fireAndForget(till()._newOrderFromBill(), QStringLiteral("test"));
  QPushButton *ok = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    ok = screen->window()->findChild<QPushButton *>(QStringLiteral("pos-new-order-confirm"));
    return ok && ok->isVisible();
  }));
  ok->click();
  ASSERT_TRUE(waitUntil([&] { return !till().bill(); }));
  EXPECT_TRUE(till().cart().isEmpty());
  // Starting a new order only clears the till; nothing is written for the bill.
  EXPECT_TRUE(writes(1201).empty());
}

// Screen fixture that shows the real POS widget.
class PosRailScreen : public PosScreenTest {};

TEST_F(PosRailScreen, TheWideTillShowsTheRailAndAPickedBillLandsInTheCart) {
  server.withStore([](Json &store) {
    store["orders"].push_back(
        Json{{"id", 41},
             {"order_number", "2041"},
             {"status", "pending"},
             {"payment_status", "unpaid"},
             {"total", 30},
             {"created_at", isoNow(60)},
             {"items", Json::array({Json{{"menu_item_id", 105}, {"quantity", 2}}})}});
  });
  setMenu(demoMenu());
  // 1280 wide is wide enough for the bill rail.
  open(1280, 800);
  ASSERT_TRUE(waitUntil([&] { return !pos().billsLoading(); }));
  ASSERT_TRUE(shown("pos-bills-open"));
  click("pos-bills-open");
  ASSERT_TRUE(waitUntil([&] { return shown("pos-bill-41"); }));
  // Opening the rail is saved as a preference.
  EXPECT_TRUE(
      state->preferences().boolean(QStringLiteral("kordal_pos_bills_open")).value_or(false));
  EXPECT_TRUE(widget("pos-bill-cancel-41")); // the admin may edit orders
  QTest::mouseClick(widget("pos-bill-41"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return pos().bill().has_value(); }));
  // The picked bill's number and its two Singara land in the cart.
  EXPECT_EQ(pos().bill()->number, QStringLiteral("2041"));
  EXPECT_EQ(pos().cart().quantityOf(kSingara), 2);
  // The cart panel's bill buttons: detach keeps the cart.
  click("pos-bill-detach");
  EXPECT_FALSE(pos().bill());
  EXPECT_EQ(pos().cart().quantityOf(kSingara), 2);

  // A narrow window has no rail.
  screen->resize(700, 800);
  // At 700 wide neither the rail nor its toggle is shown.
  ASSERT_TRUE(waitUntil([&] { return !shown("pos-bills") && !shown("pos-bills-open"); }));
}

// Edit-page tests reuse the seeding and write-log helpers of PosBills.
class PosEditPage : public PosBills {};

TEST_F(PosEditPage, SavingSendsOnePutAndClosesWithTrue) {
  addBill(1301, "confirmed");
  const Json order = await(state->orderDetails(1301));
  // The page sits in a Navigator so its close result can be read.
  auto *root = new QWidget;
  Navigator navigator(root);
  navigator.resize(1280, 800);
  navigator.show();
  // Collects messages from the navigator's message area so shown() sees them.
  QObject::connect(MessageArea::of(&navigator), &MessageArea::messageShown,
                   [this](const QString &text) { messages << text; });
  // editOrderRoute builds the edit page for the fetched order.
  auto *page = static_cast<PosOrderEditPage *>(editOrderRoute(*state, order));
  std::optional<Navigator::Result> result;
  // push completes only when the page closes, so this coroutine runs with fireAndForget and the
  // test polls the stored result.
  auto wait = [](Navigator &n, QWidget *p, std::optional<Navigator::Result> *out) -> QCoro::Task<> {
    *out = co_await n.push(p);
  };
  fireAndForget(wait(navigator, page, &result), QStringLiteral("test"));
  ASSERT_TRUE(waitUntil([&] { return page->isVisible(); }));
  PosScreenState &edit = page->screen()->state();
  EXPECT_TRUE(edit.editing());
  EXPECT_EQ(edit.cart().quantityOf(kSingara), 2);
  // The edit page shows no bill rail.
  EXPECT_FALSE(page->screen()->rail());

  // An empty cart is not saved.
  edit._setQty(kSingara, 0);
  edit._setQty(kRoast, 0);
  server.clearRequests();
  await(edit._submit());
  EXPECT_TRUE(shown(QStringLiteral("An order needs at least one item.")));
  EXPECT_TRUE(writes(1301).empty());

  // Offline the page stays with the refusal.
  edit.addToCart(kSingara, 3);
  goOffline();
  await(edit._submit());
  // The offline submit leaves the page open and not busy, with nothing written.
  EXPECT_FALSE(edit.busy());
  EXPECT_TRUE(writes(1301).empty());
  EXPECT_FALSE(result);
  connectivity.setOnline(true);
  // Waits until the app state has seen the connection return.
  ASSERT_TRUE(waitUntil([&] { return state->isOnline(); }));

  fireAndForget(edit._submit(), QStringLiteral("test"));
  ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
  ASSERT_TRUE(*result);
  // The page closed with true.
  EXPECT_TRUE((*result)->toBool());
  const auto sent = writes(1301);
  ASSERT_EQ(sent.size(), 1u);
  // Exact body with camelCase keys: only the three Singara with their fetched note, since the
  // Roast line was removed earlier.
  EXPECT_EQ(sent[0].json().dump(),
            R"({"items":[{"menuItemId":105,"quantity":3,"notes":"crisp"}]})");
}

// ---- a branch switch

TEST_F(PosBills, ABranchSwitchLeavesNoChoiceOfTheOldBranchInTheNextSale) {
  struct Case {
    const char *name;
    const char *type;
    bool bill;
  };
  const QList<Case> cases = {
      {"a loaded bill with its customer, table and waiter", "dine-in", true},
      {"dine-in with customer, table and waiter", "dine-in", false},
      {"delivery with customer and marketplace", "delivery", false},
  };
  // A branch switch reads the branch's cached menu (none here) and downloads it: a bill is
  // picked, and a sale made, once the branch's own menu is in.
  const auto menuOfBranchIn = [&] {
    // Both a finished refresh and a non-empty menu are needed to show the branch's own menu is in.
    return waitUntil([&] { return !state->refreshing() && !till().menuItems()->empty(); });
  };
  addBill(1401, "pending");
  // Branch 1 is selected before start so the till begins on it.
  await(state->selectBranch(QStringLiteral("1")));
  till().start();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts back on branch 1 with its menu loaded.
    await(state->selectBranch(QStringLiteral("1")));
    ASSERT_TRUE(menuOfBranchIn());
    const QString type = QString::fromUtf8(c.type);
    // Only the bill case loads bill 1401, whose lines come with it.
    if (c.bill) pick(1401);
    till()._setOrderType(type);
    till().setCustomer(2);
    if (type == QLatin1String("dine-in")) {
      till().setTable(1);
      till().setWaiter(11);
      till().setGuestCountText(QStringLiteral("2"));
    } else {
      till().setMarketplace(1);
      till().setMarketplaceOrderIdText(QStringLiteral("FP-77"));
    }
    if (!c.bill) till().addToCart(kSingara, 1);

    await(state->selectBranch(QStringLiteral("2")));
    // The customer is cleared after the switch returns, so wait for it before checking the rest.
    ASSERT_TRUE(waitUntil([&] { return !till().customerId(); }));
    EXPECT_EQ(till().tableId(), std::nullopt);
    EXPECT_EQ(till().waiterId(), std::nullopt);
    EXPECT_EQ(till().marketplaceId(), std::nullopt);
    EXPECT_TRUE(till().marketplaceOrderIdText().isEmpty());
    EXPECT_FALSE(till().bill().has_value());
    // A plain cart keeps its dishes; a bill's lines leave with the bill.
    EXPECT_EQ(till().cart().isEmpty(), c.bill);

    ASSERT_TRUE(menuOfBranchIn());
    server.clearRequests();
    // Refills the cart that a bill's lines left empty.
    if (till().cart().isEmpty()) till().addToCart(kSingara, 1);
    // Sets the type again in case the switch changed it.
    if (till().orderType() != type) till()._setOrderType(type);
    PosPaymentOutcome outcome;
    outcome.paid = true;
    outcome.provider = QStringLiteral("cash");
    // The sale must carry none of branch 1's choices and must name branch 2.
    ASSERT_TRUE(await(till()._createOrder(outcome)));
    const auto posts = server.requestsTo("POST", "/api/tenant/orders");
    ASSERT_EQ(posts.size(), 1u);
    Json body = posts[0].json();
    EXPECT_TRUE(body["customerId"].is_null()) << body.dump();
    EXPECT_TRUE(body["customerName"].is_null()) << body.dump();
    EXPECT_TRUE(body["tableId"].is_null()) << body.dump();
    EXPECT_TRUE(body["waiterId"].is_null()) << body.dump();
    EXPECT_TRUE(body["marketplaceId"].is_null()) << body.dump();
    EXPECT_TRUE(body["marketplaceOrderId"].is_null()) << body.dump();
    EXPECT_EQ(body["branchId"], 2) << body.dump();
    // Bill 1401 is untouched by the switch and the sale.
    EXPECT_TRUE(writes(1401).empty());
  }
}

// A new sale and a finished bill both send and print the customer, table and waiter chosen.
TEST_F(PosBills, ASaleAndAFinishedBillCarryTheChosenCustomerTableAndWaiter) {
  addBill(1501, "pending");
  till().start();
  // Customers must be loaded before setCustomer so the name reaches both the body and the receipt.
  ASSERT_TRUE(waitUntil([&] { return till().customers() && !till().customers()->empty(); }));
  // false makes a new sale, true finishes the seeded bill.
  for (const bool bill : {false, true}) {
    SCOPED_TRACE(bill ? "finished bill" : "new sale");
    server.clearRequests();
    if (bill)
      pick(1501);
    else
      till().addToCart(kSingara, 1);
    till()._setOrderType(QStringLiteral("dine-in"));
    till().setCustomer(2);
    till().setTable(1);
    till().setWaiter(11);
    till().setGuestCountText(QStringLiteral("2"));
    PosPaymentOutcome outcome;
    outcome.paid = true;
    outcome.provider = QStringLiteral("cash");
    ASSERT_TRUE(await(bill ? till().finishOpenBill(outcome) : till()._createOrder(outcome)));
    // Only a new sale posts to /orders; a finished bill uses its own endpoints, as the first test
    // shows.
    if (!bill) {
      const auto posts = server.requestsTo("POST", "/api/tenant/orders");
      ASSERT_EQ(posts.size(), 1u);
      const Json body = posts[0].json();
      EXPECT_EQ(body["customerId"], 2) << body.dump();
      EXPECT_EQ(body["customerName"], "Tanvir Ahmed") << body.dump();
      EXPECT_EQ(body["waiterId"], 11) << body.dump();
    }
    const std::optional<ReceiptData> &receipt = till().lastReceipt();
    ASSERT_TRUE(receipt);
    EXPECT_EQ(receipt->customerName, QStringLiteral("Tanvir Ahmed"));
    EXPECT_EQ(receipt->customerPhone, QStringLiteral("01911000002"));
    EXPECT_EQ(receipt->waiterName, QStringLiteral("Sohel Rana"));
    // The receipt's table is text that contains the chosen table 1.
    EXPECT_TRUE(receipt->table && receipt->table->contains(QLatin1Char('1')));
    // The receipt lists the bill's two lines or the sale's one.
    EXPECT_EQ(receipt->items.size(), bill ? 2 : 1);
  }
}

} // namespace
} // namespace kordal
