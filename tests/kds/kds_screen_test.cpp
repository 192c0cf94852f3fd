// The kitchen and customer displays by their element keys over a real state and the fake
// API: the lock, stations, columns, the error panel, advance texts and the one-advance rule,
// chimes, full screen, and the ages and clocks under Asia/Dhaka.

#include "core/clock.h"
#include "features/kds/kds_cds_screen.h"
#include "features/kds/kds_display_board.h"
#include "features/kds/kds_screen.h"
#include "features/kds/kds_ticket.h"
#include "features/printing/printing_printers.h"
#include "platform/alert_sound.h"
#include "platform/window_control.h"
#include "state/state_test_fixture.h"
#include "support/cashier_session.h"
#include "support/fake_api/fake_api_internal.h"
#include "ui/ui_messages.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>

namespace kordal {
namespace {

// Paths the fake server counts and scripts. The kitchen board reads the first. The customer
// board's ready list reads the second, and its preparing list reads the first, as the customer
// tests answer them.
const std::string kScreenKdsPath = "/api/tenant/kds/orders";
const std::string kCdsPath = "/api/tenant/cds/orders";

// Signs in as admin, shows a 1400×900 host window and records each text its message area shows, in
// order. Screens are parented to that window and held by QPointer, so a test may delete one early.
class KdsScreenTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    // A failed base setup leaves no state to sign in with, so the rest is skipped.
    if (HasFatalFailure()) return;
    admin = signIn(fake::kAdminEmail);
    window.resize(1400, 900);
    window.show();
    // Tests search messages with contains, so the wait ends as soon as the bar's text has been
    // shown once.
    QObject::connect(MessageArea::of(&window), &MessageArea::messageShown,
                     [this](const QString &t) { messages << t; });
  }
  void TearDown() override {
    // A screen a test already deleted has left its QPointer null, and deleting null does nothing.
    delete kds;
    delete cds;
    StateTest::TearDown();
  }
  // Replaces the signed-in session with one built from the admin's session, these permissions and
  // the demo flag. Tests call it before opening a screen.
  void asUser(QStringList permissions, bool demo = false) {
    AppStateProbe(*state).setSession(cashierSession(admin, std::move(permissions), demo));
  }
  // Each call overwrites kds. A screen that was not deleted first stays parented to the window and
  // is not reached by TearDown.
  KdsScreen *openKds() {
    kds = new KdsScreen(*state, &window);
    kds->resize(1400, 900);
    kds->show();
    return kds;
  }
  CdsScreen *openCds() {
    cds = new CdsScreen(*state, &window);
    cds->resize(1400, 900);
    cds->show();
    return cds;
  }
  // The read ended and the widgets it added are shown (a layout shows them on the next turn).
  bool loaded(DisplayBoard *board, int generation = 1) {
    const bool ended =
        waitUntil([&] { return board->generation() >= generation && !board->busy(); });
    settleEvents(3);
    return ended;
  }
  // Linear search over the shown tickets. Returns nullptr once the order has left the list or the
  // station filter hides it.
  KdsTicket *ticket(qint64 id) {
    for (KdsTicket *t : kds->tickets())
      if (t->orderId() == id) return t;
    return nullptr;
  }
  // Keeps the order of kds->tickets(), so comparing with a list checks the display order too, e.g.
  // 1002, 1004, 1003.
  QList<qint64> ticketIds() {
    QList<qint64> ids;
    for (KdsTicket *t : kds->tickets()) ids << t->orderId();
    return ids;
  }
  // Returns the first child with that object name that is visible relative to root. Hidden
  // children with the same key are skipped, so nullptr means none is on screen.
  template <typename T = QWidget> T *shown(QWidget *root, const QString &key) {
    for (T *w : root->findChildren<T *>(key))
      if (w->isVisibleTo(root)) return w;
    return nullptr;
  }
  // Scripts GETs on path to answer 200 with {"data": rows}. Tests pass times = 1 when a later
  // answer must take over for the next read.
  void answer(const std::string &path, const Json &rows, int times = -1) {
    server.addFault("GET", path, fake::Fault::answer(200, dumpJson(Json{{"data", rows}}), times));
  }

  AuthSession admin;
  QWidget window;
  QStringList messages;
  QPointer<KdsScreen> kds;
  QPointer<CdsScreen> cds;
  // Chimes are checked only through sound.count().
  CountingAlertSound sound;
};

// Only orders.create is granted, so neither board may read orders.
TEST_F(KdsScreenTest, WithoutOrdersViewTheBoardIsLockedAndReadsNothing) {
  asUser({"orders.create"});
  openKds();
  QLabel *message = nullptr;
  // The locked label may appear after the first event turn, so it is waited for rather than looked
  // up once.
  ASSERT_TRUE(waitUntil([&] {
    return (message = kds->findChild<QLabel *>(QStringLiteral("board-locked"))) != nullptr;
  }));
  // Ten turns give any stray read time to go out before the count is checked.
  settleEvents(10); // and no read goes out
  EXPECT_EQ(message->text(), QStringLiteral("You do not have permission to see orders. Ask an "
                                            "admin for the \"orders.view\" permission."));
  EXPECT_EQ(requestCount("GET", kScreenKdsPath), 0u);
  // A locked board starts no polling timer.
  EXPECT_EQ(kds->board()->timer(), nullptr);
  openCds();
  EXPECT_TRUE(waitUntil(
      [&] { return cds->findChild<QLabel *>(QStringLiteral("board-locked")) != nullptr; }));
  settleEvents(10);
  // The customer board is locked the same way and reads neither of its two paths.
  EXPECT_EQ(requestCount("GET", kScreenKdsPath) + requestCount("GET", kCdsPath), 0u);
}

TEST_F(KdsScreenTest, AStationFiltersLinesAndOrdersWhileOthersStillChime) {
  openKds();
  ASSERT_TRUE(loaded(kds->board()));
  // The seeded store shows these three orders in this display order.
  EXPECT_EQ(ticketIds(), (QList<qint64>{1002, 1004, 1003}));
  EXPECT_EQ(sound.count(), 0) << "the first read never chimes";
  // The station list arrives after the tickets, and setStation is only tried once the menu is
  // shown.
  ASSERT_TRUE(waitUntil([&] { return shown(kds, QStringLiteral("kds-station")) != nullptr; }));
  kds->setStation(2);
  // Station 2 keeps only orders that have a line for it. The rest leave the list.
  EXPECT_EQ(ticketIds(), QList<qint64>{1004}) << "only 1004 has a Tea & drinks line";
  ASSERT_NE(ticket(1004), nullptr);
  // The filtered ticket carries one station badge.
  EXPECT_EQ(ticket(1004)->findChildren<QWidget *>(QRegularExpression("^kds-station-badge-")).size(),
            1);
  // The status line counts the filtered orders. left(15) keeps just the "N active orders" part.
  EXPECT_EQ(kds->findChild<QLabel *>(QStringLiteral("kds-status-line"))->text().left(15),
            QStringLiteral("1 active orders"));
  // A new order with kitchen lines only.
  server.withStore([](Json &store) {
    // Menu item 105 gives the new order kitchen lines only, so station 2 hides it.
    fake::detail::createOrder(
        store,
        Json::parse(R"({"items": [{"menuItemId": 105, "quantity": 2}], "orderType": "takeaway",
                        "status": "pending", "paymentStatus": "unpaid", "branchId": 1})"),
        "", "2025-06-01T14:00:00.000000Z");
  });
  const int generation = kds->board()->generation();
  // Awaiting the refresh means the new list is applied before the checks. The generation must have
  // risen.
  await(kds->board()->refresh(true));
  ASSERT_GT(kds->board()->generation(), generation);
  // The chime counts even though the station filter hides the new order.
  EXPECT_EQ(sound.count(), 1) << "new orders of every station chime";
  EXPECT_EQ(ticketIds(), QList<qint64>{1004});
  kds->setStation(std::nullopt);
  // Clearing the filter shows 3 seeded orders + 1 new = 4.
  EXPECT_EQ(ticketIds().size(), 4);
}

TEST_F(KdsScreenTest, ATicketIsKeptAcrossRebuildsAndTakesItsNewLines) {
  openKds();
  ASSERT_TRUE(loaded(kds->board()));
  // The same widget pointer must survive each rebuild, to show a ticket is updated in place and
  // not replaced.
  KdsTicket *kept = ticket(1004);
  ASSERT_NE(kept, nullptr);
  // Every line of the order, taken before filtering, to compare against after the filter is
  // cleared.
  const QStringList all = kept->lines()->lineTexts();
  ASSERT_GT(all.size(), 1);
  // Object names of the badges visible in the kept ticket. The count must shrink under the filter
  // and come back after it.
  const auto badges = [&] {
    QStringList keys;
    for (QWidget *w : kept->findChildren<QWidget *>(QRegularExpression("^kds-station-badge-")))
      if (w->isVisibleTo(kept)) keys << w->objectName();
    return keys;
  };
  const int before = badges().size();
  // The station list has arrived (it would pick the station again).
  ASSERT_TRUE(waitUntil([&] { return shown(kds, QStringLiteral("kds-station")) != nullptr; }));
  kds->setStation(2);
  // The rebuild may land on a later turn, hence the wait. The failure message prints the lines
  // actually shown.
  EXPECT_TRUE(waitUntil([&] {
    return kept->lines()->lineTexts() == QStringList{QStringLiteral("3× Masala Cha")} &&
           badges().size() == 1;
  })) << kept->lines()->lineTexts().join(u'|').toStdString();
  EXPECT_EQ(ticket(1004), kept);
  kds->setStation(std::nullopt);
  EXPECT_TRUE(
      waitUntil([&] { return kept->lines()->lineTexts() == all && badges().size() == before; }));
  EXPECT_EQ(ticket(1004), kept);
  // The line area has a real height again after growing back.
  EXPECT_GT(kept->lines()->height(), 0);
}

TEST_F(KdsScreenTest, NoStatusIsNewAndReadyCountsInNoColumn) {
  // Three orders: one with no status, one ready, one preparing.
  answer(kScreenKdsPath, Json::parse(R"([{"id": 1, "order_number": 11, "items": []},
                                   {"id": 2, "order_number": 12, "status": "ready"},
                                   {"id": 3, "order_number": 13, "status": "preparing"}])"));
  openKds();
  ASSERT_TRUE(loaded(kds->board()));
  // A missing status counts as new. A ready order gets no kitchen column but still counts in the
  // status line: 3 active, 2 tickets.
  EXPECT_EQ(ticketIds(), (QList<qint64>{1, 3}));
  EXPECT_EQ(kds->findChild<QLabel *>(QStringLiteral("kds-status-line"))->text().left(15),
            QStringLiteral("3 active orders"));
  auto *fresh = shown(kds, QStringLiteral("kds-column-box-new"));
  ASSERT_NE(fresh, nullptr);
  // Order 1 sits in the new column's box.
  EXPECT_NE(fresh->findChild<KdsTicket *>(QStringLiteral("kds-ticket-1")), nullptr);
  // The button names the next step: a new order goes to preparing, a preparing one to ready.
  EXPECT_EQ(ticket(1)->advanceButton()->text(), QStringLiteral("Start preparing"));
  EXPECT_EQ(ticket(3)->advanceButton()->text(), QStringLiteral("Mark ready"));
}

TEST_F(KdsScreenTest, TheErrorPanelShowsOnlyWithoutTickets) {
  // Only the first read fails (times 1). It ends with no tickets, so the error panel shows.
  server.addFault("GET", kScreenKdsPath, fake::Fault::answer(500, R"({"message":"Down"})", 1));
  openKds();
  ASSERT_TRUE(loaded(kds->board()));
  EXPECT_NE(shown(kds, QStringLiteral("kds-error")), nullptr);
  EXPECT_TRUE(kds->tickets().isEmpty());
  // The scripted failure is used up, so this read gets the three seeded orders.
  await(kds->board()->refresh());
  EXPECT_EQ(kds->tickets().size(), 3);
  server.addFault("GET", kScreenKdsPath, fake::Fault::answer(500, R"({"message":"Down"})", 1));
  await(kds->board()->refresh(true));
  // error() keeps the server's message from the second failure.
  EXPECT_EQ(kds->board()->error(), QStringLiteral("Down"));
  settleEvents(3);
  // With tickets on screen, the error panel stays hidden and the last tickets remain.
  EXPECT_EQ(shown(kds, QStringLiteral("kds-error")), nullptr);
  EXPECT_EQ(kds->tickets().size(), 3) << "the last tickets stay";
}

TEST_F(KdsScreenTest, BlockTextsFollowTheDemoAndThePermission) {
  // A copy of the admin session with only the demo flag set.
  AuthSession demo = admin;
  demo.demo = true;
  AppStateProbe(*state).setSession(demo);
  openKds();
  ASSERT_TRUE(loaded(kds->board()));
  // _advanceBlock gives nullopt when an advance is allowed, and otherwise the refusal text.
  EXPECT_EQ(kds->_advanceBlock(1004), std::nullopt) << "the demo may advance tickets";
  EXPECT_TRUE(ticket(1004)->advanceButton()->isEnabled());
  // Deleted so the next open starts fresh under the new session. The QPointer goes null.
  delete kds;
  asUser({"orders.view"});
  openKds();
  ASSERT_TRUE(loaded(kds->board()));
  const QString refusal = QStringLiteral("You do not have permission to change an order. Ask an "
                                         "admin for the \"orders.edit\" permission.");
  EXPECT_EQ(kds->_advanceBlock(1004), refusal);
  // The refusal replaces the button's text and disables the button.
  EXPECT_EQ(ticket(1004)->advanceButton()->text(), refusal);
  EXPECT_FALSE(ticket(1004)->advanceButton()->isEnabled());
}

TEST_F(KdsScreenTest, AnAdvanceMovesTheTicketAndSaysSo) {
  openKds();
  ASSERT_TRUE(loaded(kds->board()));
  // The first advance of a new order posts the preparing status and says so in a message bar with
  // the order number.
  ticket(1004)->advanceButton()->click();
  ASSERT_TRUE(waitUntil([&] {
    return messages.contains(QStringLiteral("Started preparing · #1004"));
  })) << messages.join(u'|').toStdString();
  ASSERT_NE(ticket(1004), nullptr);
  EXPECT_EQ(ticket(1004)->advanceButton()->text(), QStringLiteral("Mark ready"));
  EXPECT_EQ(server.requestsTo("POST", "/api/tenant/orders/1004/update-status").at(0).json(),
            Json({{"status", "preparing"}}));
  // The second advance marks the order ready.
  ticket(1004)->advanceButton()->click();
  ASSERT_TRUE(waitUntil([&] { return messages.contains(QStringLiteral("Order ready · #1004")); }));
  // Ready orders leave the kitchen list.
  EXPECT_EQ(ticket(1004), nullptr) << "a ready order leaves the kitchen list";
  openCds();
  // The customer board's ready list then shows the same order.
  ASSERT_TRUE(loaded(cds->readyBoard()));
  EXPECT_NE(cds->findChild<QWidget *>(QStringLiteral("cds-ready-1004")), nullptr);
}

TEST_F(KdsScreenTest, ASecondAdvanceStaysDisabledUntilItsOwnAnswer) {
  // Delays of 300 ms and 1200 ms make 1002's answer arrive while 1004's request is still running.
  server.addFault("POST", "/api/tenant/orders/1002/update-status", fake::Fault::delay(300, 1));
  server.addFault("POST", "/api/tenant/orders/1004/update-status", fake::Fault::delay(1200, 1));
  openKds();
  ASSERT_TRUE(loaded(kds->board()));
  ticket(1002)->advanceButton()->click();
  // The button is disabled at the click, before any answer.
  EXPECT_FALSE(ticket(1002)->advanceButton()->isEnabled());
  ticket(1004)->advanceButton()->click();
  // One id is tracked. The second click replaces 1002 with 1004, so 1002's button is enabled again
  // while its request still runs.
  EXPECT_EQ(kds->advancingId(), 1004);
  EXPECT_TRUE(ticket(1002)->advanceButton()->isEnabled()) << "only one advance is tracked";
  ASSERT_TRUE(
      waitUntil([&] { return messages.contains(QStringLiteral("Started preparing · #1002")); }));
  // 1002's answer must not clear the tracked id, which belongs to 1004.
  EXPECT_EQ(kds->advancingId(), 1004);
  ASSERT_NE(ticket(1004), nullptr);
  EXPECT_FALSE(ticket(1004)->advanceButton()->isEnabled())
      << "the first answer must not re-enable the ticket whose request runs";
  ASSERT_TRUE(
      waitUntil([&] { return messages.contains(QStringLiteral("Started preparing · #1004")); }));
  // Only the tracked request's own answer clears the id and re-enables its button.
  EXPECT_EQ(kds->advancingId(), std::nullopt);
  EXPECT_TRUE(ticket(1004)->advanceButton()->isEnabled());
}

TEST_F(KdsScreenTest, TheCustomerBoardTakesEachListItsOwnStatus) {
  // Each path gets one ready and one preparing order.
  answer(kCdsPath, Json::parse(R"([{"id": 1, "order_number": 21, "status": "ready"},
                                   {"id": 2, "order_number": 22, "status": "preparing"}])"));
  answer(kScreenKdsPath, Json::parse(R"([{"id": 3, "order_number": 23, "status": "ready"},
                                   {"id": 4, "order_number": 24, "status": "preparing",
                                    "token_number": 7}])"));
  openCds();
  ASSERT_TRUE(loaded(cds->readyBoard()));
  ASSERT_TRUE(loaded(cds->preparingBoard()));
  // The ready list keeps only ready rows from the customer path (1, not 2). The preparing list
  // keeps only preparing rows from the kitchen path (4, not 3).
  EXPECT_EQ(boardOrderIds(cds->readyOrders()), QList<qint64>{1});
  EXPECT_EQ(boardOrderIds(cds->preparingOrders()), QList<qint64>{4});
  EXPECT_NE(cds->findChild<QWidget *>(QStringLiteral("cds-ready-1")), nullptr);
  EXPECT_NE(cds->findChild<QWidget *>(QStringLiteral("cds-preparing-4")), nullptr);
  // None of the rows with the other status shows in either list.
  for (const char *key : {"cds-ready-2", "cds-ready-3", "cds-preparing-2", "cds-preparing-3"})
    EXPECT_EQ(shown(cds, QString::fromLatin1(key)), nullptr) << key;
  EXPECT_EQ(sound.count(), 0) << "the first read never chimes";
}

TEST_F(KdsScreenTest, TheCustomerBoardChimesOnceForNewReadyOrders) {
  // Each scripted answer serves one read, so each later refresh meets the next answer.
  answer(kCdsPath, Json::parse(R"([{"id": 1, "status": "ready"}])"), 1);
  answer(kScreenKdsPath, Json::parse(R"([{"id": 5, "status": "preparing"}])"), 1);
  openCds();
  ASSERT_TRUE(loaded(cds->readyBoard()));
  ASSERT_TRUE(loaded(cds->preparingBoard()));
  EXPECT_EQ(sound.count(), 0);
  // Order 6 is new but preparing.
  answer(kScreenKdsPath, Json::parse(R"([{"id": 5, "status": "preparing"},
                                   {"id": 6, "status": "preparing"}])"),
         1);
  await(cds->preparingBoard()->refresh(true));
  EXPECT_EQ(sound.count(), 0) << "preparing orders never chime";
  // Orders 7 and 8 are both new and ready in the same read.
  answer(kCdsPath, Json::parse(R"([{"id": 1, "status": "ready"}, {"id": 7, "status": "ready"},
                                   {"id": 8, "status": "ready"}])"),
         1);
  await(cds->readyBoard()->refresh(true));
  // New ready orders in one read give a single chime, not one per order.
  EXPECT_EQ(sound.count(), 1) << "two new ready orders, one chime";
  // The empty placeholder is gone once ready orders are listed.
  EXPECT_EQ(cds->findChild<QWidget *>(QStringLiteral("cds-empty")), nullptr);
}

TEST_F(KdsScreenTest, ClosingRestoresTheWindowsFullScreenStateBothWays) {
  // Drives the host window's full-screen state, so each opening starts from a known state.
  auto *control = new WindowControl(window.windowHandle(), &window);
  // Both starting states: the screen records the state at opening, the button enters full screen,
  // and closing restores the starting state.
  for (const bool before : {false, true}) {
    control->setFullScreen(before);
    openKds();
    ASSERT_TRUE(waitUntil([&] { return shown(kds, QStringLiteral("kds-fullscreen")) != nullptr; }));
    EXPECT_EQ(kds->fullscreen().wasFullscreen(), before);
    shown<QToolButton>(kds, QStringLiteral("kds-fullscreen"))->click();
    EXPECT_TRUE(kds->fullscreen().isFullscreen());
    EXPECT_TRUE(control->isFullScreen());
    EXPECT_EQ(shown<QToolButton>(kds, QStringLiteral("kds-fullscreen"))->toolTip(),
              QStringLiteral("Exit fullscreen"));
    delete kds;
    // Coming from false, closing leaves full screen. Coming from true, the window stays full
    // screen.
    EXPECT_EQ(control->isFullScreen(), before) << before;
  }
  // A board that left full screen itself changes nothing on closing.
  control->setFullScreen(true);
  openCds();
  ASSERT_TRUE(waitUntil([&] { return shown(cds, QStringLiteral("cds-fullscreen")) != nullptr; }));
  auto *button = shown<QToolButton>(cds, QStringLiteral("cds-fullscreen"));
  // After the two clicks the window is out of full screen. Closing keeps it so, even though it was
  // full screen at opening.
  button->click();
  button->click();
  EXPECT_FALSE(control->isFullScreen());
  delete cds;
  EXPECT_FALSE(control->isFullScreen());
}

// Run under TZ=Asia/Dhaka (UTC+6): stamps carry the wall clock labelled "Z".
// ---- header controls, highlight, printers dot, kitchen list

TEST_F(KdsScreenTest, TheIntervalMenuShowsTheBoardsIntervalAndStoresAChoice) {
  // 7000 ms is stored, which is not among the menu's choices.
  saveBoardOption(*preferences, QStringLiteral("kds-interval"), qint64(7000));
  openKds();
  ASSERT_TRUE(loaded(kds->board()));
  auto *menu = shown<QComboBox>(kds, QStringLiteral("kds-interval"));
  ASSERT_NE(menu, nullptr);
  QStringList labels;
  for (int i = 0; i < menu->count(); ++i) labels << menu->itemText(i);
  EXPECT_EQ(labels, (QStringList{"5s", "10s", "15s", "30s"}));
  EXPECT_EQ(kds->board()->intervalMs(), 7000) << "a stored interval outside the menu still runs";
  // The board keeps running 7000 ms while the menu falls back to its first entry.
  EXPECT_EQ(menu->currentText(), QStringLiteral("5s"));
  menu->setCurrentIndex(3);
  // setCurrentIndex does not emit activated in Qt, so the test emits it to act as a user's choice.
  Q_EMIT menu->activated(3);
  EXPECT_EQ(kds->board()->intervalMs(), 30000);
  // The choice is stored as 30000 ms. 0 is only the fallback for a missing value.
  EXPECT_EQ(readBoardInterval(*preferences, QStringLiteral("kds-interval"), 0), 30000);
  EXPECT_EQ(menu->currentText(), QStringLiteral("30s"));
}

TEST_F(KdsScreenTest, PauseAndRefreshNowFollowTheBoard) {
  openKds();
  ASSERT_TRUE(loaded(kds->board()));
  // Finds the pause and refresh buttons plus the status line. All three must exist before they are
  // used.
  auto *pause = shown<BoardButton>(kds, QStringLiteral("kds-pause"));
  auto *refresh = shown<BoardButton>(kds, QStringLiteral("kds-refresh"));
  auto *status = kds->findChild<QLabel *>(QStringLiteral("kds-status-line"));
  ASSERT_TRUE(pause && refresh && status);
  EXPECT_EQ(pause->toolTip(), QStringLiteral("Pause auto-refresh"));
  EXPECT_FALSE(pause->selected());
  // Pausing drops the polling timer, flips the tooltip and selection, and marks the status line.
  pause->click();
  EXPECT_TRUE(kds->board()->paused());
  EXPECT_EQ(kds->board()->timer(), nullptr);
  EXPECT_EQ(pause->toolTip(), QStringLiteral("Resume auto-refresh"));
  EXPECT_TRUE(pause->selected());
  EXPECT_TRUE(status->text().endsWith(QStringLiteral(" · Paused"))) << status->text().toStdString();
  // A second click undoes each of these.
  pause->click();
  EXPECT_FALSE(kds->board()->paused());
  EXPECT_EQ(pause->toolTip(), QStringLiteral("Pause auto-refresh"));
  EXPECT_FALSE(pause->selected());

  // "Refresh now" is a silent read; it stays disabled until the read ends.
  EXPECT_EQ(refresh->toolTip(), QStringLiteral("Refresh now"));
  EXPECT_TRUE(refresh->isEnabled());
  const std::size_t reads = requestCount("GET", kScreenKdsPath);
  // The next read is delayed 400 ms so its disabled state can be seen.
  server.addFault("GET", kScreenKdsPath, fake::Fault::delay(400, 1));
  refresh->click();
  ASSERT_TRUE(waitUntil([&] { return kds->board()->refreshing(); }));
  EXPECT_FALSE(refresh->isEnabled());
  // A silent read shows no loading skeleton over the tickets.
  EXPECT_FALSE(shown(kds, QStringLiteral("kds-skeleton"))) << "a silent read keeps the tickets";
  ASSERT_TRUE(waitUntil([&] { return !kds->board()->busy(); }));
  EXPECT_TRUE(refresh->isEnabled());
  // The click caused exactly one read.
  EXPECT_EQ(requestCount("GET", kScreenKdsPath), reads + 1);
}

TEST_F(KdsScreenTest, TheSoundToggleChimesOnceAtOnceWhenTurnedOn) {
  openKds();
  ASSERT_TRUE(loaded(kds->board()));
  // The sound starts on: selected, with the "Sound on" tooltip.
  auto *toggle = shown<BoardButton>(kds, QStringLiteral("kds-sound"));
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->toolTip(), QStringLiteral("Sound on"));
  EXPECT_TRUE(toggle->selected());
  toggle->click();
  EXPECT_FALSE(kds->soundOn());
  EXPECT_EQ(toggle->toolTip(), QStringLiteral("Sound off"));
  EXPECT_FALSE(toggle->selected());
  // Turning the sound off stores false and plays nothing.
  EXPECT_EQ(sound.count(), 0) << "turning the sound off is silent";
  // The fallback is true, so reading false proves false was stored.
  EXPECT_FALSE(readBoardFlag(*preferences, QStringLiteral("kds-sound"), true));
  toggle->click();
  // Turning it on chimes once, synchronously within the click.
  EXPECT_EQ(sound.count(), 1) << "one chime, before any event turn";
  // The fallback is false, so reading true proves true was stored.
  EXPECT_TRUE(readBoardFlag(*preferences, QStringLiteral("kds-sound"), false));
  settleEvents(5);
  // Settling event turns adds no second chime.
  EXPECT_EQ(sound.count(), 1);
}

TEST_F(KdsScreenTest, TheTextFactorIsSetOnTheBoardNotTheWindow) {
  struct Case {
    int width;
    bool large;
    int bodyPixels; // 14 × the factor, rounded
  };
  // Cases run in order. Both a wider screen and large text raise the size: 14, 17, 18, 21 px.
  const Case cases[] = {{1400, false, 14}, {1400, true, 17}, {1700, false, 18}, {1700, true, 21}};
  const QFont windowFont = window.font();
  openKds();
  ASSERT_TRUE(loaded(kds->board()));
  // The font and style sheet land on the kds-board child. The window and the screen stay
  // untouched.
  auto *board = kds->findChild<QWidget *>(QStringLiteral("kds-board"));
  auto *toggle = shown<BoardButton>(kds, QStringLiteral("kds-large-font"));
  ASSERT_TRUE(board && toggle);
  EXPECT_EQ(toggle->toolTip(), QStringLiteral("Large text"));
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << (c.large ? " large" : ""));
    window.resize(c.width, 900);
    kds->resize(c.width, 900);
    // The toggle is clicked only when its state differs, so each case flips it at most once.
    if (kds->largeText() != c.large) toggle->click();
    EXPECT_TRUE(waitUntil([&] {
      return toggle->selected() == c.large && board->font().pixelSize() == c.bodyPixels;
    })) << board->font().pixelSize();
    // A style sheet is set on the board only when the size differs from the plain 14 px.
    EXPECT_EQ(board->styleSheet().isEmpty(), c.bodyPixels == 14);
    EXPECT_EQ(window.font(), windowFont);
    EXPECT_TRUE(window.styleSheet().isEmpty());
    EXPECT_TRUE(kds->styleSheet().isEmpty());
    EXPECT_FALSE(kds->tickets().isEmpty());
  }
  // The last case left large text on, and that is stored.
  EXPECT_TRUE(readBoardFlag(*preferences, QStringLiteral("kds-large-font"), false));
}

TEST_F(KdsScreenTest, NewOrdersGlowFor2400MsAndClosingMeanwhileIsSafe) {
  openKds();
  ASSERT_TRUE(loaded(kds->board()));
  // Ids before the new order, to find the one the next read adds.
  const QList<qint64> before = ticketIds();
  const auto addOrder = [this] {
    server.withStore([](Json &store) {
      fake::detail::createOrder(
          store,
          Json::parse(R"({"items": [{"menuItemId": 105, "quantity": 1}], "orderType": "takeaway",
                          "status": "pending", "paymentStatus": "unpaid", "branchId": 1})"),
          "", "2025-06-01T14:00:00.000000Z");
    });
  };
  addOrder();
  QElapsedTimer clock;
  clock.start();
  await(kds->board()->refresh(true));
  // The time at which the awaited read had applied the list and started the glow.
  const qint64 shownAt = clock.elapsed();
  qint64 fresh = 0;
  // The new id is the one missing from before.
  for (qint64 id : ticketIds())
    if (!before.contains(id)) fresh = id;
  ASSERT_NE(fresh, 0);
  // Only the new order is highlighted, and it gets a graphics effect. The older tickets do not.
  EXPECT_EQ(kds->highlighted(), QSet<qint64>{fresh});
  ASSERT_NE(ticket(fresh), nullptr);
  EXPECT_TRUE(ticket(fresh)->highlighted());
  EXPECT_NE(ticket(fresh)->graphicsEffect(), nullptr);
  for (qint64 id : before) EXPECT_FALSE(ticket(id)->highlighted()) << id;
  // The glow began after the clock started, so an end seen before 2.4 s on it is too early.
  bool endedEarly = false;
  ASSERT_TRUE(waitUntil(
      [&] {
        const bool glowing = ticket(fresh)->highlighted();
        if (!glowing && clock.elapsed() < 2400) endedEarly = true;
        return !glowing;
      },
      6000));
  EXPECT_FALSE(endedEarly) << "the glow ended before 2.4 s";
  // The glow must also end within 3400 ms of the read, 1 s beyond 2.4 s for event delays.
  EXPECT_LT(clock.elapsed() - shownAt, 3400);
  EXPECT_TRUE(kds->highlighted().isEmpty());
  // The graphics effect is removed with the glow.
  EXPECT_EQ(ticket(fresh)->graphicsEffect(), nullptr);

  // A highlight pending when the screen closes fires into nothing.
  addOrder();
  await(kds->board()->refresh(true));
  ASSERT_EQ(kds->highlighted().size(), 1);
  // The screen is deleted while the new highlight's end is still pending.
  delete kds;
  // The condition is never true, so this just waits the full 2700 ms for the pending end to fire.
  waitUntil([] { return false; }, 2700);
  EXPECT_TRUE(kds.isNull());
}

TEST_F(KdsScreenTest, ThePrintersDotFollowsTheKitchenPrintService) {
  // 60 s backoff and no-printer pause keep the service from retrying within the test.
  KitchenPrintTimings timings = kitchen->timings();
  timings.firstBackoff = std::chrono::seconds(60);
  timings.noPrinterPause = std::chrono::seconds(60);
  kitchen->setTimings(timings);
  ConfiguredPrinter printer(QString(), PrinterRole::kitchen);
  printer.name = QStringLiteral("Kitchen 1");
  printer.kitchenId = 1;
  printer.host = QStringLiteral("127.0.0.1");
  printer.port = 1; // no print is ever claimed
  // The printer is stored for the demo tenant, the tenant the service is then started with.
  const QString tenant = QString::fromUtf8(fake::kDemoTenantId);
  saveConfiguredPrinters(*preferences, tenant, {printer});
  openKds();
  ASSERT_TRUE(loaded(kds->board()));
  auto *printers = shown<BoardButton>(kds, QStringLiteral("kds-printers"));
  ASSERT_NE(printers, nullptr);
  EXPECT_EQ(printers->toolTip(), QStringLiteral("Kitchen printers"));
  // With the service not started, the button shows no dot and is not selected.
  EXPECT_FALSE(printers->selected());
  EXPECT_FALSE(printers->dot());
  // The build count lets the test prove the dot changes without rebuilding the tickets.
  const int builds = kds->builds();
  // Every claim fails with 500, which drives the service to offline.
  server.addFault("POST", "/api/tenant/print-jobs/claim",
                  fake::Fault::answer(500, R"({"message":"Server error"})"));
  kitchen->start(tenant);
  ASSERT_TRUE(waitUntil([&] { return kitchen->state() == KitchenPrintState::offline; }));
  EXPECT_TRUE(printers->dot());
  EXPECT_FALSE(printers->selected());
  kitchen->stop();
  EXPECT_EQ(kitchen->state(), KitchenPrintState::stopped);
  // Stopping the service clears the dot again.
  EXPECT_FALSE(printers->dot());
  EXPECT_EQ(kds->builds(), builds) << "the dot changes without rebuilding the tickets";
}

TEST_F(KdsScreenTest, AFailedKitchenListLeavesTheStationMenuHidden) {
  // Every kitchens read fails.
  server.addFault("GET", "/api/tenant/kitchens", fake::Fault::answer(500, R"({"message":"Down"})"));
  openKds();
  ASSERT_TRUE(loaded(kds->board()));
  EXPECT_TRUE(waitUntil([&] { return requestCount("GET", "/api/tenant/kitchens") >= 1; }));
  settleEvents(10); // its failure is taken in
  // Without kitchens the station menu stays hidden.
  EXPECT_EQ(shown(kds, QStringLiteral("kds-station")), nullptr);
  EXPECT_TRUE(kds->kitchens().empty());
  // The failure shows no error panel and no message bar, and the tickets remain.
  EXPECT_EQ(shown(kds, QStringLiteral("kds-error")), nullptr);
  EXPECT_EQ(ticketIds(), (QList<qint64>{1002, 1004, 1003}));
  EXPECT_TRUE(messages.isEmpty());
}

// A separate fixture name so this test can be run alone under TZ=Asia/Dhaka.
class KdsScreenDhaka : public KdsScreenTest {};

TEST_F(KdsScreenDhaka, AgesAndTheCustomerClockFollowTheLocalWallClock) {
  const QDateTime placed = QDateTime::currentDateTime();
  // The clock is pinned so the order is stamped at placed.
  Clock::setOverride([placed] { return placed; });
  const Json made = await(state->sendMutation(
      QStringLiteral("/api/tenant/orders"),
      Json::parse(R"({"items": [{"menuItemId": 105, "quantity": 1}], "orderType": "takeaway",
                      "status": "pending", "paymentStatus": "unpaid"})"),
      QStringLiteral("POST"), OperationKey()));
  const qint64 id = jsonInt(jsonAt(jsonMap(made), "id"));
  ASSERT_GT(id, 0) << dumpJson(made);
  // 65 s later, so the ticket's age reads 1 min 5 s.
  const QDateTime later = placed.addSecs(65);
  Clock::setOverride([later] { return later; });
  openKds();
  ASSERT_TRUE(loaded(kds->board()));
  // _tick is called directly so the timer text is updated without waiting for the clock timer.
  kds->_tick();
  ASSERT_NE(ticket(id), nullptr);
  EXPECT_EQ(ticket(id)->timerText(), QStringLiteral("01:05"));

  // 08:00 UTC is 14:00 in UTC+6, which the customer clock shows as 2:00 PM.
  const QDateTime eight(QDate(2025, 6, 1), QTime(8, 0), Qt::UTC);
  Clock::setOverride([eight] { return eight; });
  openCds();
  cds->_tick();
  EXPECT_EQ(cds->findChild<QLabel *>(QStringLiteral("cds-clock"))->text(),
            QStringLiteral("2:00 PM"));
  // An empty function clears the override.
  Clock::setOverride({});
}

// The customer display's body is near-black whatever the theme: the scrolled holder between
// the panels lets it through instead of painting the light window colour.
TEST_F(KdsScreenTest, CustomerDisplayBodyIsNearBlackInTheLightTheme) {
  // The light theme is required, since that is where a window-coloured holder would show.
  ASSERT_EQ(state->themeMode(), ThemeMode::Light);
  openCds();
  QScrollArea *scroll = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    scroll = cds->findChild<QScrollArea *>();
    return scroll && scroll->widget() && scroll->widget()->isVisible();
  }));
  settleEvents(3);
  const QImage picture = cds->grab().toImage();
  // A point 3 px inside the scroll holder, in the screen's coordinates, so the pixel is the
  // holder's background and not a panel's.
  const QPoint gap = scroll->widget()->mapTo(cds.data(), QPoint(3, 3));
  // Lightness under 60 of 255 counts as near-black.
  EXPECT_LT(QColor(picture.pixel(gap)).lightness(), 60)
      << QColor(picture.pixel(gap)).name().toStdString();
}

} // namespace
} // namespace kordal
