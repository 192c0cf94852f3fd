// The operations shell on a real application state over the fake API: layouts by window size,
// pages by generation, deep links, the branch switcher, the refresh button, the sync strip,
// the sidebar and the page switch.

#include "shell/operations_shell.h"
#include "shell/shell_branch_switcher.h"
#include "shell/shell_page_fade.h"
#include "shell/shell_page_registry.h"
#include "shell/shell_pages.h"
#include "shell/shell_sidebar.h"
#include "shell/shell_status_texts.h"
#include "shell/shell_sync_strip.h"
#include "shell/shell_ticker_switch.h"
#include "shell/shell_top_bars.h"
#include "shell/shell_widgets.h"
#include "support/wait_assert.h"

#include "core/async.h"
#include "core/startup_log.h"
#include "features/modules/modules_catalogue.h"
#include "platform/motion_policy.h"
#include "state/state_test_fixture.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace kordal {
namespace {

// Drives an OperationsShell inside a Navigator over a signed-in application state and checks what
// the user sees: which bars appear at each window size, which pages survive a resize or a refresh
// generation, where queued notification routes lead, and how the branch switcher, refresh button,
// sync strip, sidebar search, top-bar buttons, app menu and sign-out behave. SetUp registers
// counting test screens for POS, dashboard and order detail, so a test can tell a rebuilt page
// from a kept one by counters, pointers and object names. Each test calls open first, which signs
// in, builds the shell and shows the window; resizeTo then changes the size and settles events
// before checks read the layout. TearDown deletes the navigator and settles events before the
// registry and the motion override are cleared.
class ShellTest : public StateTest {
protected:
  // Every test starts from an empty shell registry with reduced motion forced on, so page switches
  // are immediate unless a test turns motion back on; the builders below record what they build
  // into posBuilds and openedOrders for later checks.
  void SetUp() override {
    StateTest::SetUp();
    // Clearing before registering means only the screens below, plus any a test registers itself,
    // are known to the shell.
    clearShellRegistry();
    // Forced reduced motion keeps a page switch from running a fade that a check could catch half
    // way; PageSwitchFadesOnlyOnAChangeWithMotion turns it off for itself.
    setReducedMotionOverride(true);
    registerShellPart(ShellPart::pos, [this](AppState &) {
      ++posBuilds;
      // A line edit gives the POS page text a test can set and read back, proving the same widget
      // survived a resize or a refresh.
      auto *cart = new QLineEdit;
      cart->setObjectName(QStringLiteral("test-pos-cart"));
      return cart;
    });
    registerShellPart(ShellPart::dashboard, [](AppState &) {
      auto *page = new QLineEdit;
      page->setObjectName(QStringLiteral("test-dashboard"));
      return page;
    });
    // Records each id the deep-link handling asks for; DeepLinksOpenPagesOrdersAndModules expects
    // only 42.
    registerOrderDetailPage([this](AppState &, qint64 id) {
      openedOrders.append(id);
      auto *page = new QWidget;
      // The object name carries the id, for example test-order-42, which the deep-link test reads
      // from the navigator's current page.
      page->setObjectName(QStringLiteral("test-order-") + QString::number(id));
      return page;
    });
  }

  void TearDown() override {
    delete navigator;
    // Settling events after the delete lets work queued by it run while the state still exists.
    settleEvents(3);
    clearShellRegistry();
    // std::nullopt clears the override rather than forcing motion on, so nothing set here leaks
    // into the next test beyond its own SetUp.
    setReducedMotionOverride(std::nullopt);
    StateTest::TearDown();
  }

  // Signs in with the given account, the admin by default, before the shell is built, so the shell
  // starts from a signed-in state; the shell is placed in a Navigator that is resized and shown so
  // layout choices run on a real window size.
  OperationsShell *open(QSize size, const char *email = fake::kAdminEmail) {
    signIn(email);
    shell = new OperationsShell(*state);
    // Tests reach the message area, dialogs and pushed pages through navigator, so it is kept as a
    // member.
    navigator = new Navigator(shell);
    navigator->resize(size);
    navigator->show();
    settleEvents(3);
    return shell;
  }

  // Settling events after the resize lets the shell finish its layout change before a check reads
  // bars, heights or labels.
  void resizeTo(QSize size) {
    navigator->resize(size);
    settleEvents(3);
  }

  OperationsShell *shell = nullptr;
  Navigator *navigator = nullptr;
  // Incremented by the POS builder in SetUp; a value of one means the POS page was never rebuilt.
  int posBuilds = 0;
  // Ids passed to the order detail builder, in call order.
  QList<qint64> openedOrders;
};

// A 599-wide window is compact with bottom and mobile top bars; 600 switches to a rail, 1200 to
// the desktop sidebar and top bar. Going back to 500 wide must reuse every page host, keep the POS
// text and the selected page, and never rebuild POS.
TEST_F(ShellTest, LayoutFollowsTheWindowAndKeepsEveryPage) {
  open(QSize(599, 900));
  EXPECT_EQ(shell->shellLayout().kind, ShellLayoutKind::compact);
  EXPECT_TRUE(shell->bottomBar());
  EXPECT_TRUE(shell->mobileTopBar());
  EXPECT_FALSE(shell->navRail());
  EXPECT_FALSE(shell->sidebar());
  EXPECT_EQ(shell->bottomBar()->height(), kDefaultBottomBarHeight);

  QList<QWidget *> hosts;
  // Host pointers are saved now so that, after several layout changes, each host can be shown to
  // be the same object and not a recreated one.
  for (int i = 0; i < kShellPageCount; ++i) hosts.append(shell->pageHost(i));
  // This text marks the POS instance; it must still read the same after the resize round trip.
  static_cast<QLineEdit *>(shell->page(kPosPage))->setText(QStringLiteral("2 × tea"));
  state->selectPage(kPosPage);
  settleEvents(2);

  resizeTo(QSize(600, 900));
  ASSERT_TRUE(shell->navRail());
  EXPECT_FALSE(shell->bottomBar());
  // At 600×900 the rail hides its destination labels; 840 wide is the first width in this test
  // that shows them.
  EXPECT_FALSE(shell->navRail()->destinations()[0]->labelShown());
  resizeTo(QSize(840, 900));
  EXPECT_TRUE(shell->navRail()->destinations()[0]->labelShown());
  // Same width, shorter window: the labels hide again and the mobile top bar is 50 high, against
  // 62 at 1199×900, so height as well as width picks these sizes.
  resizeTo(QSize(840, 779));
  EXPECT_FALSE(shell->navRail()->destinations()[0]->labelShown());
  EXPECT_EQ(shell->mobileTopBar()->height(), 50);
  resizeTo(QSize(1199, 900));
  EXPECT_TRUE(shell->navRail());
  EXPECT_EQ(shell->mobileTopBar()->height(), 62);

  resizeTo(QSize(1200, 900));
  ASSERT_TRUE(shell->sidebar());
  ASSERT_TRUE(shell->desktopTopBar());
  EXPECT_FALSE(shell->mobileTopBar());
  EXPECT_FALSE(shell->navRail());
  // POS was selected before the resizes, so the desktop title reads POS.
  EXPECT_EQ(shell->desktopTopBar()->title(), "POS");
  EXPECT_EQ(shell->desktopTopBar()->height(), 64);
  // A 700-high window takes the desktop top bar from 64 down to 56.
  resizeTo(QSize(1300, 700));
  EXPECT_EQ(shell->desktopTopBar()->height(), 56);

  resizeTo(QSize(500, 900));
  // The streamed index names which host failed.
  for (int i = 0; i < kShellPageCount; ++i) EXPECT_EQ(shell->pageHost(i), hosts[i]) << i;
  EXPECT_EQ(static_cast<QLineEdit *>(shell->page(kPosPage))->text(), "2 × tea");
  EXPECT_EQ(shell->pageStack()->currentIndex(), kPosPage);
  // One build in all: none of the layout changes rebuilt POS.
  EXPECT_EQ(posBuilds, 1);
}

// With the app text scale at 1.15, a 1600-wide window multiplies the shell's factor by 1.3 and
// 1599 takes it back off. The sidebar width follows the same product: 256 × 1.15 × 1.3 = 382.72,
// rounded to 383.
TEST_F(ShellTest, ExtraLargeWindowsDrawTheShellTextAtOnePointThree) {
  await(state->setTextScale(1.15));
  open(QSize(1599, 900));
  // The expected base factor goes through textScaleFactor with the system scale, so the check
  // holds whatever the machine's own text setting is.
  const double app = kordal::textScaleFactor(systemTextScale(), 1.15);
  EXPECT_DOUBLE_EQ(shell->textScaleFactor(), app);
  // Bar height at the regular factor, compared after the switch to show that larger text makes the
  // bar taller.
  const int regular = shell->desktopTopBar()->height();
  resizeTo(QSize(1600, 900));
  EXPECT_DOUBLE_EQ(shell->textScaleFactor(), app * 1.3);
  EXPECT_EQ(shell->font().pixelSize(), scaledFontPixels(TextSize::bodyMedium, app * 1.3));
  EXPECT_GT(shell->desktopTopBar()->height(), regular);
  EXPECT_EQ(shell->sidebar()->targetWidth(), static_cast<int>(std::lround(256 * 1.15 * 1.3)));
  resizeTo(QSize(1599, 900));
  EXPECT_DOUBLE_EQ(shell->textScaleFactor(), app);
}

// Generation 0 names the generation-built hosts dashboard-0, orders-0, alerts-0 and modules-0,
// while the POS host has no suffix. A manual refresh must move the shell to generation 1, delete
// the old dashboard and alerts widgets, name the new hosts with -1, and keep the POS widget, its
// text and the selected Alerts page, with POS built once.
TEST_F(ShellTest, ARefreshGenerationRebuildsFourPagesAndKeepsPos) {
  open(QSize(1300, 900));
  EXPECT_EQ(shell->builtGeneration(), 0);
  EXPECT_EQ(shell->pageHost(kDashboardPage)->objectName(), "dashboard-0");
  EXPECT_EQ(shell->pageHost(kOrdersPage)->objectName(), "orders-0");
  EXPECT_EQ(shell->pageHost(kAlertsPage)->objectName(), "alerts-0");
  EXPECT_EQ(shell->pageHost(kMorePage)->objectName(), "modules-0");
  EXPECT_EQ(shell->pageHost(kPosPage)->objectName(), "pos");
  // Pages whose screens are not registered show the placeholder.
  EXPECT_EQ(shell->page(kOrdersPage)->objectName(), "shell-placeholder");

  // QPointer turns null when its widget is deleted, which is how the test sees the old generation
  // go without touching freed memory.
  QPointer<QWidget> oldDashboard = shell->page(kDashboardPage);
  QWidget *pos = shell->page(kPosPage);
  static_cast<QLineEdit *>(pos)->setText(QStringLiteral("open bill"));
  state->selectPage(kAlertsPage);
  settleEvents(2);
  // The alerts host, not only its page, is tracked: the whole host is expected to be replaced.
  QPointer<QWidget> oldAlerts = shell->pageHost(kAlertsPage);

  // manualRefresh resolves to true on success here; settling afterwards gives the shell the chance
  // to act on the new generation.
  EXPECT_TRUE(await(state->manualRefresh()));
  settleEvents(3);
  EXPECT_TRUE(waitForEqual([&] { return shell->builtGeneration(); }, 1));
  // The pages of the old generation go with their deferred deletes.
  EXPECT_TRUE(
      waitFor("the old pages to go", [&] { return oldDashboard.isNull() && oldAlerts.isNull(); }));
  EXPECT_EQ(shell->pageHost(kDashboardPage)->objectName(), "dashboard-1");
  EXPECT_EQ(shell->pageHost(kMorePage)->objectName(), "modules-1");
  EXPECT_TRUE(oldDashboard.isNull());
  EXPECT_TRUE(oldAlerts.isNull());
  // Same pointer, so POS was carried into the new generation rather than rebuilt.
  EXPECT_EQ(shell->page(kPosPage), pos);
  EXPECT_EQ(static_cast<QLineEdit *>(pos)->text(), "open bill");
  EXPECT_EQ(posBuilds, 1);
  EXPECT_EQ(shell->pageStack()->currentIndex(), kAlertsPage);

  // A page switch or a language change builds nothing.
  QWidget *dashboard = shell->pageHost(kDashboardPage);
  state->selectPage(kDashboardPage);
  // Toggling the locale, like selecting a page, must leave the dashboard host pointer unchanged.
  await(state->toggleLocale());
  settleEvents(2);
  EXPECT_EQ(shell->pageHost(kDashboardPage), dashboard);
}

// An order route with a zero-padded id opens the order detail for 42 on the Orders page; the
// deliveries route opens the rider module screen under More; a route the rider may not see pushes
// nothing, and an unrecognised route lands on Alerts.
TEST_F(ShellTest, DeepLinksOpenPagesOrdersAndModules) {
  // Registered before open so the rider module screen exists by the time the deliveries route is
  // handled.
  registerModuleScreen(QStringLiteral("rider"), [](AppState &) {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("test-rider-desk"));
    return page;
  });
  // Signing in as the rider matters for the inventory route below, which that account may not see.
  open(QSize(1300, 900), fake::kRiderEmail);
  // The leading zeros in 0042 must still give order id 42, as openedOrders shows.
  state->queueNotificationRoute(QStringLiteral("/restaurant/orders/0042"));
  ASSERT_TRUE(waitUntil([&] { return navigator->pages().size() == 1; }));
  EXPECT_EQ(openedOrders, QList<qint64>{42});
  EXPECT_EQ(state->pageIndex(), kOrdersPage);
  EXPECT_EQ(navigator->currentPage()->objectName(), "test-order-42");
  // The route was consumed, so it will not be handled a second time.
  EXPECT_FALSE(state->pendingRoute());
  // Popping leaves the navigator with no pushed pages, which the next route's wait relies on since
  // it waits for exactly one page.
  navigator->pop();
  settleEvents(3);

  state->queueNotificationRoute(QStringLiteral("/restaurant/deliveries"));
  ASSERT_TRUE(waitUntil([&] { return navigator->pages().size() == 1; }));
  EXPECT_EQ(state->pageIndex(), kMorePage);
  EXPECT_EQ(navigator->currentPage()->objectName(), "test-rider-desk");
  navigator->pop();
  settleEvents(3);
  registerModuleScreen(QStringLiteral("rider"), {});

  // An inventory link for a rider, who may not see Inventory: More stays, nothing opens.
  state->queueNotificationRoute(QStringLiteral("/restaurant/inventory-items"));
  // Nothing is awaited because nothing should change; five rounds of events give a wrong
  // navigation the chance to show.
  settleEvents(5);
  EXPECT_EQ(state->pageIndex(), kMorePage);
  EXPECT_TRUE(navigator->pages().isEmpty());

  // The kds route is expected to land on Orders and an unknown route on Alerts.
  state->queueNotificationRoute(QStringLiteral("/restaurant/kds"));
  ASSERT_TRUE(waitUntil([&] { return state->pageIndex() == kOrdersPage; }));
  state->queueNotificationRoute(QStringLiteral("/restaurant/unknown"));
  ASSERT_TRUE(waitUntil([&] { return state->pageIndex() == kAlertsPage; }));
}

// The store returns two branches, so the switcher shows with All branches selected; picking branch
// 2 in the dialog changes the state's branch id and then the button label.
TEST_F(ShellTest, BranchSwitcherShowsFromTwoBranches) {
  open(QSize(1300, 900));
  detail::BranchSwitcher *switcher = shell->desktopTopBar()->branchSwitcher();
  ASSERT_TRUE(waitUntil([&] { return switcher->loaded(); }));
  ASSERT_EQ(switcher->branches().size(), 2);
  EXPECT_TRUE(switcher->isVisible());
  EXPECT_EQ(switcher->button()->text(), "All branches");

  // _pick is started without awaiting it so the test can go on to find the dialog and click an
  // option in it.
  fireAndForget(switcher->_pick(), QStringLiteral("test"));
  ASSERT_TRUE(waitUntil([&] { return switcher->dialog() != nullptr; }));
  // Options are found by object name, branch-option-<id>, with branch-option-all for every branch.
  auto *option = navigator->findChild<QAbstractButton *>(QStringLiteral("branch-option-2"));
  ASSERT_TRUE(option);
  ASSERT_TRUE(navigator->findChild<QAbstractButton *>(QStringLiteral("branch-option-all")));
  option->click();
  // The state changes first; the label is checked separately below.
  ASSERT_TRUE(waitUntil([&] { return state->branchId() == QStringLiteral("2"); }));
  // The label follows the state's notification, which comes after the cached data reload.
  EXPECT_TRUE(waitUntil([&] { return switcher->button()->text() == QStringLiteral("Gulshan"); }))
      << switcher->button()->text().toStdString();
}

// Qt reads "&" in a button's text as a shortcut mark: the button and the dialog's row show
// the name whole and take no shortcut from it.
TEST_F(ShellTest, ABranchNameWithAnAmpersandShowsWholeOnTheSwitcher) {
  // The second branch in the store gets a name with an ampersand, and branch 2 is selected before
  // open so the button starts showing that name.
  server.withStore([](Json &store) { store["branches"][1]["name"] = "Rice & Biryani"; });
  AppStateProbe(*state).setBranch(QStringLiteral("2"));
  open(QSize(1300, 900));
  detail::BranchSwitcher *switcher = shell->desktopTopBar()->branchSwitcher();
  ASSERT_TRUE(waitUntil([&] { return switcher->loaded(); }));
  EXPECT_TRUE(waitUntil([&] {
    // The text doubles the ampersand so Qt draws one literal &, while the accessible name keeps
    // the single one.
    return switcher->button()->text() == QStringLiteral("Rice && Biryani");
  })) << switcher->button()->text().toStdString();
  EXPECT_EQ(switcher->button()->accessibleName(), QStringLiteral("Rice & Biryani"));
  // An empty shortcut shows Qt took no mnemonic from the name.
  EXPECT_TRUE(switcher->button()->shortcut().isEmpty());

  fireAndForget(switcher->_pick(), QStringLiteral("test"));
  ASSERT_TRUE(waitUntil([&] { return switcher->dialog() != nullptr; }));
  auto *option = navigator->findChild<QAbstractButton *>(QStringLiteral("branch-option-2"));
  ASSERT_TRUE(option);
  EXPECT_EQ(option->text(), QStringLiteral("Rice && Biryani"));
  EXPECT_EQ(option->accessibleName(), QStringLiteral("Rice & Biryani"));
  EXPECT_TRUE(option->shortcut().isEmpty());
}

TEST_F(ShellTest, BranchSwitcherHidesBelowTwoBranches) {
  // erase(1) removes the second branch, leaving one, so the switcher loads but stays hidden.
  server.withStore([](Json &store) { store["branches"].erase(1); });
  open(QSize(1300, 900));
  detail::BranchSwitcher *switcher = shell->desktopTopBar()->branchSwitcher();
  ASSERT_TRUE(waitUntil([&] { return switcher->loaded(); }));
  EXPECT_EQ(switcher->branches().size(), 1);
  EXPECT_FALSE(switcher->isVisible());
}

TEST_F(ShellTest, AStoredBranchThatIsGoneFallsBackToAll) {
  // Branch 9 is stored but not among the loaded branches, so the selection falls back to none,
  // which the button shows as All branches.
  AppStateProbe(*state).setBranch(QStringLiteral("9"));
  open(QSize(1300, 900));
  detail::BranchSwitcher *switcher = shell->desktopTopBar()->branchSwitcher();
  ASSERT_TRUE(waitUntil([&] { return switcher->loaded(); }));
  ASSERT_TRUE(waitUntil([&] { return !state->branchId().has_value(); }));
  // The label follows the state's notification, which comes after the cached data reload.
  EXPECT_TRUE(waitUntil([&] {
    return switcher->button()->text() == QStringLiteral("All branches");
  })) << switcher->button()->text().toStdString();
}

// With the branch list answering 500, the switcher counts as loaded with no branches and stays
// hidden, yet the stored branch 9 is kept: a failed load is not taken as proof that the branch is
// gone.
TEST_F(ShellTest, AFailedBranchLoadLeavesTheSelectionAlone) {
  AppStateProbe(*state).setBranch(QStringLiteral("9"));
  server.addFault("GET", "/api/tenant/branches", fake::Fault::answer(500));
  open(QSize(1300, 900));
  detail::BranchSwitcher *switcher = shell->desktopTopBar()->branchSwitcher();
  ASSERT_TRUE(waitUntil([&] { return switcher->loaded(); }));
  EXPECT_TRUE(switcher->branches().isEmpty());
  EXPECT_FALSE(switcher->isVisible());
  EXPECT_EQ(state->branchId(), QStringLiteral("9"));
}

// The strip joins connection state, last sync time and queued count with " · "; syncStripText is
// called directly with a saved time to check the formatting in both locales, and singular and
// plural wording is checked with counts of 1 and 2.
TEST_F(ShellTest, SyncStripTexts) {
  open(QSize(1300, 900));
  EXPECT_EQ(shell->syncStrip()->text(), "Connected · Not synced yet");
  // 14:05 is written as 2:05 PM with a short month and no year.
  const QDateTime saved(QDate(2025, 3, 4), QTime(14, 5));
  EXPECT_EQ(syncStripText(*state, false, saved, 3),
            "Offline billing ready · Last sync: Mar 4, 2:05 PM · 3 queued");
  EXPECT_EQ(syncStripText(*state, true, saved, 0), "Connected · Last sync: Mar 4, 2:05 PM");
  EXPECT_EQ(signInAgainText(*state, 1), "Sign in again to send 1 queued change");
  EXPECT_EQ(signInAgainText(*state, 2), "Sign in again to send 2 queued changes");
  // The first toggle switches to Bengali; the second one below restores English for the rest of
  // the test.
  await(state->toggleLocale());
  // Bengali throughout: the month, the half of the day and the queue.
  EXPECT_EQ(syncStripText(*state, false, saved, 3),
            QStringLiteral("অফলাইন বিলিং প্রস্তুত · শেষ সিঙ্ক: মার্চ 4, 2:05 অপরাহ্ণ · 3টি অপেক্ষমাণ"));
  EXPECT_EQ(signInAgainText(*state, 1),
            QStringLiteral("অপেক্ষমাণ 1টি পরিবর্তন পাঠাতে আবার সাইন ইন করুন"));
  await(state->toggleLocale());

  // Going offline changes the live strip to the offline wording, still with no sync time.
  goOffline();
  settleEvents(3);
  EXPECT_TRUE(waitUntil([&] { return !(shell->syncStrip()->showsOnline()); }));
  EXPECT_EQ(shell->syncStrip()->text(), "Offline billing ready · Not synced yet");
}

// A sale whose send gets no answer turns the strip offline at once with its queued count; the
// probe brings it back online and the sale goes out once.
TEST_F(ShellTest, SyncStripTurnsOfflineOnTheFirstUnansweredSale) {
  open(QSize(1300, 900));
  // A short sync interval keeps the wait for recovery below brief.
  sync->setInterval(std::chrono::milliseconds(40));
  startSync();
  // Both the order post and the /api/app/latest request are dropped until clearFaults, so no
  // request brings the state back online early.
  server.addFault("POST", "/api/tenant/orders", fake::Fault::drop(-1));
  server.addFault("GET", "/api/app/latest", fake::Fault::drop(-1));
  // createOrder still succeeds: the sale is queued and counted as pending, and the state is
  // already offline when the call returns.
  ASSERT_TRUE(await(state->createOrder(
      Json{{"orderType", "takeaway"},
           {"items", Json::array({Json{{"menuItemId", 104}, {"quantity", 1}}})}})));
  EXPECT_FALSE(state->isOnline());
  EXPECT_TRUE(waitForEqual([&] { return shell->syncStrip()->text(); },
                           QStringLiteral("Offline billing ready · Not synced yet · 1 queued")));
  EXPECT_FALSE(shell->syncStrip()->showsOnline());
  EXPECT_EQ(state->pendingCount(), 1);
  await(state->toggleLocale());
  EXPECT_TRUE(waitForEqual([&] { return shell->syncStrip()->text(); },
                           QStringLiteral("অফলাইন বিলিং প্রস্তুত · এখনো সিঙ্ক হয়নি · 1টি অপেক্ষমাণ")));
  await(state->toggleLocale());
  // Nothing more goes out while offline (a dropped connection may carry the first try twice).
  const std::size_t tried = server.requestsTo("POST", "/api/tenant/orders").size();
  ASSERT_GE(tried, 1u);
  EXPECT_EQ(state->pendingCount(), 1);

  // With the faults cleared the state can come back online, and the queued sale is sent.
  server.clearFaults();
  EXPECT_TRUE(waitFor("the sale sent and the strip online", [&] {
    return state->pendingCount() == 0 && shell->syncStrip()->showsOnline() &&
           !shell->syncStrip()->text().contains(QStringLiteral("queued"));
  }));
  EXPECT_TRUE(shell->syncStrip()->text().startsWith(QStringLiteral("Connected · ")));
  // Exactly one more post than before recovery: the sale went out once.
  EXPECT_EQ(server.requestsTo("POST", "/api/tenant/orders").size(), tried + 1);
}

// The server refused the token while the outbox was sent: the strip asks for a new sign-in,
// and the queued sales go out after it.
TEST_F(ShellTest, SyncStripAsksToSignInAgainWhenTheTokenIsRefused) {
  open(QSize(1300, 900));
  // Offline, both sales below are queued locally.
  goOffline();
  ASSERT_TRUE(await(state->createOrder(
      Json{{"orderType", "takeaway"},
           {"items", Json::array({Json{{"menuItemId", 104}, {"quantity", 1}}})}})));
  ASSERT_TRUE(await(state->createOrder(
      Json{{"orderType", "takeaway"},
           {"items", Json::array({Json{{"menuItemId", 104}, {"quantity", 2}}})}})));
  const std::string token = state->session()->token.toStdString();
  // Removing the session token from the server store makes the next send be refused.
  server.withStore([&](Json &store) { store["tokens"].erase(token); });

  // Coming back online is what starts the send here.
  connectivity.setOnline(true);
  // Waiting for syncing to stop as well keeps the text check from racing a send still in progress.
  ASSERT_TRUE(waitUntil([&] { return state->syncNeedsSignIn() && !state->isSyncing(); }));
  settleEvents(3);
  EXPECT_TRUE(waitForEqual(
      [&] { return shell->syncStrip()->text(); },
      QStringLiteral("Connected · Not synced yet · Sign in again to send 2 queued changes")));
  EXPECT_EQ(state->pendingCount(), 2);
  await(state->toggleLocale());
  settleEvents(2);
  EXPECT_TRUE(waitForEqual(
      [&] { return shell->syncStrip()->text(); },
      QStringLiteral("অনলাইন · এখনো সিঙ্ক হয়নি · অপেক্ষমাণ 2টি পরিবর্তন পাঠাতে আবার সাইন ইন করুন")));
  await(state->toggleLocale());

  // A fresh sign-in and an explicit flush send both queued sales, and the strip drops the sign-in
  // wording.
  signIn(fake::kAdminEmail);
  await(state->flushQueue());
  settleEvents(3);
  EXPECT_TRUE(waitUntil([&] { return !(state->syncNeedsSignIn()); }));
  EXPECT_EQ(state->pendingCount(), 0);
  EXPECT_EQ(shell->syncStrip()->text(), "Connected · Not synced yet");
}

// A successful refresh shows the up-to-date message and moves the refresh generation to 1; with no
// last error the failure text falls back to the unreachable-server wording; offline, a click
// reports the offline text.
TEST_F(ShellTest, RefreshButtonReportsItsThreeOutcomes) {
  open(QSize(1300, 900));
  detail::RefreshButton *button = shell->desktopTopBar()->refreshButton();
  MessageArea *messages = MessageArea::of(navigator);
  // A long display time keeps the first message on screen, so a later one may wait in the queue
  // instead of being shown; the checks below accept either.
  messages->setDisplayTime(60000);
  QStringList shown;
  // Collects every text as it is shown, in order.
  QObject::connect(messages, &MessageArea::messageShown, [&](const QString &t) { shown << t; });

  button->click();
  ASSERT_TRUE(waitUntil([&] { return shown.size() == 1; }));
  EXPECT_EQ(shown[0], "Refreshed — everything is up to date");
  EXPECT_EQ(state->refreshGeneration(), 1);

  // Online but failed: the last error, else the fallback text.
  EXPECT_EQ(refreshOutcomeText(*state, false),
            "Could not reach the server — showing what this PC saved");

  goOffline();
  settleEvents(2);
  // Waits for the button to be enabled again before the second click.
  ASSERT_TRUE(waitUntil([&] { return button->isEnabled(); }));
  button->click();
  // Either a second message is queued behind the first or it has already been shown.
  ASSERT_TRUE(
      waitUntil([&] { return messages->queuedTexts().size() + 1 == 2 || shown.size() == 2; }));
  ASSERT_TRUE(waitUntil([&] {
    return messages->queuedTexts().contains(
               QStringLiteral("Offline — showing what this PC saved")) ||
           shown.contains(QStringLiteral("Offline — showing what this PC saved"));
  }));
}

TEST_F(ShellTest, RefreshTextShowsTheLastErrorWhenOnline) {
  AppStateProbe(*state).fillEverything(); // lastError "an old failure", locale bn
  // Online with a stored error, the failure text is that error itself rather than the fallback;
  // success gives the Bengali text because of the locale the probe set.
  EXPECT_EQ(refreshOutcomeText(*state, false), "an old failure");
  EXPECT_EQ(refreshOutcomeText(*state, true), QStringLiteral("রিফ্রেশ হয়েছে — সব তথ্য হালনাগাদ"));
}

// Whitespace-only queries keep the navigation list, a matching query shows hit rows named
// nav-search-<label>, and a query with no match shows nav-search-empty. Collapsing is stored under
// kSidebarCollapsedKey, so the sidebar at desktop width after a smaller window starts collapsed at
// 72 wide instead of 256.
TEST_F(ShellTest, SidebarCollapseIsRememberedAndSearchReplacesTheList) {
  open(QSize(1300, 900));
  detail::DesktopSidebar *sidebar = shell->sidebar();
  ASSERT_TRUE(sidebar);
  EXPECT_FALSE(sidebar->collapsed());
  EXPECT_EQ(sidebar->targetWidth(), 256);
  ASSERT_TRUE(sidebar->findChild<QWidget *>(QStringLiteral("sidebar-nav")));
  // No reports visible: Reports is an ordinary module item.
  EXPECT_TRUE(sidebar->findChild<QWidget *>(QStringLiteral("nav-reports")));
  EXPECT_TRUE(sidebar->findChild<QWidget *>(QStringLiteral("nav-group-inventory")));

  // Three spaces count as an empty query.
  sidebar->searchField()->setText(QStringLiteral("   "));
  settleEvents(2);
  EXPECT_TRUE(
      waitUntil([&] { return sidebar->findChild<QWidget *>(QStringLiteral("sidebar-nav")); }));
  EXPECT_FALSE(sidebar->findChild<QWidget *>(QStringLiteral("nav-search-empty")));
  sidebar->searchField()->setText(QStringLiteral("ord"));
  settleEvents(2);
  EXPECT_TRUE(waitUntil(
      [&] { return sidebar->findChild<QWidget *>(QStringLiteral("nav-search-Orders")); }));
  sidebar->searchField()->setText(QStringLiteral("zzzz"));
  settleEvents(2);
  EXPECT_TRUE(
      waitUntil([&] { return sidebar->findChild<QWidget *>(QStringLiteral("nav-search-empty")); }));
  // Clearing before collapsing leaves the sidebar showing its navigation list again.
  sidebar->searchField()->clear();

  sidebar->_toggleCollapsed();
  EXPECT_TRUE(sidebar->collapsed());
  EXPECT_EQ(preferences->boolean(QString::fromLatin1(kSidebarCollapsedKey)), true);
  // A trip through a narrower window and back; the sidebar at 1300 must still read as collapsed.
  resizeTo(QSize(900, 900));
  resizeTo(QSize(1300, 900));
  ASSERT_TRUE(shell->sidebar());
  EXPECT_TRUE(shell->sidebar()->collapsed());
  EXPECT_EQ(shell->sidebar()->targetWidth(), 72);
}

// Enter in the field opens the first hit and resets the search; Down moves focus from the field to
// the first hit row and then the next, Up moves back to the field, and the focused row draws
// differently, checked by comparing grabbed images.
TEST_F(ShellTest, SearchTakesDownAndEnterFromTheKeyboard) {
  open(QSize(1300, 900));
  state->selectPage(kDashboardPage);
  detail::DesktopSidebar *sidebar = shell->sidebar();
  ASSERT_TRUE(sidebar);
  QLineEdit *search = sidebar->searchField();
  // Enter in the field opens the first hit.
  search->setText(QStringLiteral("ord"));
  settleEvents(2);
  ASSERT_TRUE(waitUntil([&] { return !(sidebar->hits().isEmpty()); }));
  EXPECT_EQ(sidebar->hits().first().label, QStringLiteral("Orders"));
  // Return on the field opens the first hit, Orders.
  QTest::keyClick(search, Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return state->pageIndex() == kOrdersPage; }));
  // Opening a hit clears the query and brings the navigation list back.
  EXPECT_EQ(search->text(), QString());
  EXPECT_TRUE(sidebar->hits().isEmpty());
  EXPECT_TRUE(waitFor("the navigation list after a hit was opened", [&] {
    return sidebar->findChild<QWidget *>(QStringLiteral("sidebar-nav"));
  }));

  // Down walks from the field into the hits and along them, drawing the row it is on; Up
  // walks back; Enter opens.
  state->selectPage(kDashboardPage);
  search->setText(QStringLiteral("o"));
  settleEvents(2);
  ASSERT_TRUE(waitUntil([&] { return sidebar->hits().size() >= 2; }));
  // Only direct children are taken, so the list holds the result rows themselves in order.
  const QList<QAbstractButton *> rows =
      sidebar->findChild<QWidget *>(QStringLiteral("sidebar-search-results"))
          ->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly);
  ASSERT_GE(rows.size(), 2);
  // Images of the unfocused rows, compared after each key to see which row draws its focus.
  const QImage plainFirst = rows[0]->grab().toImage();
  const QImage plainSecond = rows[1]->grab().toImage();
  QTest::keyClick(search, Qt::Key_Down);
  QWidget *first = sidebar->window()->focusWidget();
  ASSERT_EQ(first, rows[0]);
  EXPECT_NE(rows[0]->grab().toImage(), plainFirst);
  QTest::keyClick(first, Qt::Key_Down);
  QWidget *second = sidebar->window()->focusWidget();
  EXPECT_EQ(second, rows[1]);
  EXPECT_NE(rows[1]->grab().toImage(), plainSecond);
  // The first row is back to its plain look once focus has moved on.
  EXPECT_EQ(rows[0]->grab().toImage(), plainFirst);
  QTest::keyClick(second, Qt::Key_Up);
  EXPECT_EQ(sidebar->window()->focusWidget(), first);
  QTest::keyClick(first, Qt::Key_Up);
  EXPECT_EQ(sidebar->window()->focusWidget(), search);
  // Enter is only tried when Orders is the first hit, since this test does not fix the hit order
  // for "o".
  if (sidebar->hits().first().label == QStringLiteral("Orders")) {
    QTest::keyClick(search, Qt::Key_Down);
    // Key_Enter here and Key_Return above: both open a hit.
    QTest::keyClick(sidebar->window()->focusWidget(), Qt::Key_Enter);
    ASSERT_TRUE(waitUntil([&] { return state->pageIndex() == kOrdersPage; }));
  }
  search->clear();
}

// 42 unread and one read notification: the badge counts only the 42, on the desktop alerts button
// and on the rail's Alerts destination at 700 wide; clicking the button selects Alerts.
TEST_F(ShellTest, AlertsBadgeCountsUnreadNotifications) {
  AppStateProbe probe(*state);
  Json rows = Json::array();
  for (int i = 0; i < 42; ++i) rows.push_back(Json{{"id", i}, {"isRead", false}});
  rows.push_back(Json{{"id", 99}, {"isRead", true}});
  probe.setNotifications(rows);
  open(QSize(1300, 900));
  EXPECT_EQ(shell->desktopTopBar()->alertsButton()->badge(), 42);
  shell->desktopTopBar()->alertsButton()->click();
  EXPECT_EQ(state->pageIndex(), kAlertsPage);
  resizeTo(QSize(700, 900));
  // The rail's destinations are indexed by page, so kAlertsPage picks the Alerts item.
  EXPECT_EQ(shell->navRail()->destinations()[kAlertsPage]->badge(), 42);
}

// With motion allowed, selecting the page already shown starts no fade while a change does, and
// the fade value reaches 1.0 when done; with reduced motion a change switches at once.
TEST_F(ShellTest, PageSwitchFadesOnlyOnAChangeWithMotion) {
  setReducedMotionOverride(false);
  open(QSize(1300, 900));
  EXPECT_FALSE(shell->pageArea()->running());
  state->selectPage(kDashboardPage);
  settleEvents(1);
  EXPECT_FALSE(shell->pageArea()->running()); // the page already shown
  state->selectPage(kPosPage);
  EXPECT_TRUE(shell->pageArea()->running());
  EXPECT_LT(shell->pageArea()->value(), 1.0);
  ASSERT_TRUE(waitUntil([&] { return !shell->pageArea()->running(); }));
  EXPECT_EQ(shell->pageArea()->value(), 1.0);

  setReducedMotionOverride(true);
  state->selectPage(kDashboardPage);
  EXPECT_FALSE(shell->pageArea()->running());
  // fadeAt(1.0) is 1.0 and slideAt(0.0) is 0.012, the values at the two ends of the switch.
  EXPECT_EQ(PageFadeThrough::fadeAt(1.0), 1.0);
  EXPECT_DOUBLE_EQ(PageFadeThrough::slideAt(0.0), 0.012);
}

// A timer parented to the dashboard page stops when another page is selected and restarts when the
// dashboard returns; the host's kTickerActiveProperty reads false while it is hidden.
TEST_F(ShellTest, HiddenPagesPauseTheirTimers) {
  open(QSize(1300, 900));
  // 100000 ms keeps the timer from firing during the test; only whether it is active matters.
  auto *timer = new QTimer(shell->page(kDashboardPage));
  timer->start(100000);
  state->selectPage(kOrdersPage);
  settleEvents(2);
  EXPECT_TRUE(waitUntil([&] { return !(timer->isActive()); }));
  EXPECT_FALSE(shell->pageHost(kDashboardPage)->property(kTickerActiveProperty).toBool());
  state->selectPage(kDashboardPage);
  settleEvents(2);
  EXPECT_TRUE(waitUntil([&] { return timer->isActive(); }));
}

// The theme tooltip names the theme a click switches to, the text-size menu stores 1.15 under
// kordal_text_scale and marks that entry when reopened, the fullscreen tooltip flips with each
// toggle, and the language button leads with the current language, showing only EN on the mobile
// bar in Bengali.
TEST_F(ShellTest, TopBarButtonsAndTexts) {
  open(QSize(1300, 900));
  detail::DesktopTopBar *bar = shell->desktopTopBar();
  EXPECT_EQ(bar->languageButton()->text(), "EN / বাংলা");
  EXPECT_EQ(bar->themeButton()->toolTip(), "Dark theme");
  bar->themeButton()->click();
  settleEvents(2);
  EXPECT_TRUE(waitForEqual([&] { return state->themeMode(); }, ThemeMode::Dark));
  EXPECT_EQ(bar->themeButton()->toolTip(), "Light theme");

  bar->textSizeButton()->openMenu();
  QMenu *menu = bar->textSizeButton()->menu();
  ASSERT_TRUE(menu);
  QAction *large = menu->findChild<QAction *>(QStringLiteral("text-size-1.15"));
  ASSERT_TRUE(large);
  EXPECT_FALSE(large->isChecked());
  large->trigger();
  ASSERT_TRUE(waitUntil([&] { return state->textScale() == 1.15; }));
  EXPECT_EQ(preferences->number(QStringLiteral("kordal_text_scale")), 1.15);
  // The reopened menu must mark 1.15 as checked.
  bar->textSizeButton()->openMenu();
  EXPECT_TRUE(bar->textSizeButton()
                  ->menu()
                  ->findChild<QAction *>(QStringLiteral("text-size-1.15"))
                  ->isChecked());
  bar->textSizeButton()->menu()->close();

  detail::FullscreenButton *full = bar->fullscreenButton();
  EXPECT_EQ(full->toolTip(), "Fullscreen");
  // Each _toggle flips the tooltip; the window itself is checked in
  // TheFullScreenButtonSwitchesTheWindow.
  full->_toggle();
  EXPECT_EQ(full->toolTip(), "Exit fullscreen");
  full->_toggle();
  EXPECT_EQ(full->toolTip(), "Fullscreen");

  bar->languageButton()->click();
  settleEvents(2);
  EXPECT_TRUE(waitForEqual([&] { return state->locale(); }, "bn"));
  EXPECT_EQ(shell->desktopTopBar()->languageButton()->text(), "বাংলা / EN");
  resizeTo(QSize(700, 900));
  EXPECT_EQ(shell->mobileTopBar()->languageButton()->text(), "EN");
  EXPECT_EQ(shell->mobileTopBar()->restaurantName(), "Kordal");
}

// The about screen is registered so the About entry has a page to push, and one queued change is
// put in the outbox so the exit dialog has something to report. Menu labels are checked in both
// locales.
TEST_F(ShellTest, TheAppMenuOpensAboutMinimizesAndAsksBeforeExit) {
  registerShellPart(ShellPart::about, [](AppState &) {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("test-about"));
    return page;
  });
  open(QSize(1300, 900));
  await(db->enqueue(Json{{"items", Json::array()}}, QStringLiteral("/api/tenant/orders"),
                    state->tenantKey()));
  await(state->reloadOutboxState());
  ASSERT_EQ(state->pendingCount(), 1);

  // Each case gives a locale and the menu entries expected in it, in order.
  struct Case {
    const char *locale;
    QStringList labels;
  };
  const Case cases[] = {
      {"bn",
       {QStringLiteral("কর্ডাল সম্পর্কে"), QStringLiteral("মিনিমাইজ"), QStringLiteral("বন্ধ করুন")}},
      {"en", {QStringLiteral("About Kordal"), QStringLiteral("Minimize"), QStringLiteral("Exit")}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.locale);
    // Toggling only when the locale differs makes the loop work whichever locale the state started
    // in.
    if (state->locale() != QLatin1String(c.locale)) await(state->toggleLocale());
    settleEvents(2);
    detail::AppMenu *menu = shell->desktopTopBar()->appMenu();
    menu->openMenu();
    ASSERT_TRUE(menu->menu());
    QStringList labels;
    for (QAction *action : menu->menu()->actions()) labels.append(action->text());
    EXPECT_EQ(labels, c.labels);
    menu->menu()->close();
  }

  detail::AppMenu *menu = shell->desktopTopBar()->appMenu();
  menu->openMenu();
  // About pushes the registered test-about screen on the navigator.
  menu->menu()->findChild<QAction *>(QStringLiteral("app-menu-about"))->trigger();
  ASSERT_TRUE(waitUntil([&] {
    return navigator->currentPage() && navigator->currentPage()->objectName() == "test-about";
  }));
  navigator->pop();
  ASSERT_TRUE(waitUntil([&] { return navigator->pages().isEmpty(); }));

  // Exit asks first, with what still waits to sync; staying keeps the window.
  menu = shell->desktopTopBar()->appMenu();
  menu->openMenu();
  menu->menu()->findChild<QAction *>(QStringLiteral("app-menu-exit"))->trigger();
  ASSERT_TRUE(waitUntil(
      [&] { return navigator->findChild<QLabel *>(QStringLiteral("exit-dialog-message")); }));
  EXPECT_TRUE(navigator->findChild<QLabel *>(QStringLiteral("exit-dialog-message"))
                  ->text()
                  .startsWith(QStringLiteral("1 change is still waiting to sync.")));
  // Choosing to stay closes the dialog and leaves the window visible and not minimized.
  navigator->findChild<QPushButton *>(QStringLiteral("exit-stay"))->click();
  settleEvents(5);
  EXPECT_TRUE(navigator->isVisible());
  EXPECT_FALSE(navigator->isMinimized());

  // Minimize never asks.
  menu = shell->desktopTopBar()->appMenu();
  menu->openMenu();
  menu->menu()->findChild<QAction *>(QStringLiteral("app-menu-minimize"))->trigger();
  ASSERT_TRUE(waitUntil([&] { return navigator->isMinimized(); }));
  // No exit dialog appears for minimize.
  EXPECT_FALSE(navigator->findChild<QWidget *>(QStringLiteral("exit-dialog")));
}

// Clicks make the window full screen and back, with the button's state and tooltip following; a
// button created while the window is already full screen reads that state when it is shown, not
// when it is constructed.
TEST_F(ShellTest, TheFullScreenButtonSwitchesTheWindow) {
  open(QSize(1300, 900));
  detail::FullscreenButton *full = shell->desktopTopBar()->fullscreenButton();
  ASSERT_FALSE(navigator->isFullScreen());
  // Both presses in one turn of the event loop: a full-screen window may change the layout,
  // and the bar with it.
  full->click();
  EXPECT_TRUE(navigator->isFullScreen());
  EXPECT_TRUE(full->fullscreen());
  EXPECT_EQ(full->toolTip(), "Exit fullscreen");
  full->click();
  EXPECT_FALSE(navigator->isFullScreen());
  EXPECT_FALSE(full->fullscreen());
  EXPECT_EQ(full->toolTip(), "Fullscreen");
  settleEvents(5);

  // A button made while the window is full screen (a new desktop bar) takes the window's state.
  navigator->setWindowState(navigator->windowState() | Qt::WindowFullScreen);
  // Built after the window entered full screen; before it is shown it still reports false.
  auto *fresh = new detail::FullscreenButton(*state, navigator);
  EXPECT_FALSE(fresh->fullscreen());
  fresh->show();
  EXPECT_TRUE(fresh->fullscreen());
  EXPECT_EQ(fresh->toolTip(), "Exit fullscreen");
  // Its click leaves full screen, so it acts on the window's real state.
  fresh->click();
  EXPECT_FALSE(navigator->isFullScreen());
  delete fresh;
}

// A secure-store removal that fails during sign-out must still sign out, show the store's reason
// in a single message, and add no "Uncaught" line to the startup log.
TEST_F(ShellTest, ASignOutTheStoreCannotCompleteShowsWhyOnce) {
  open(QSize(1300, 900));
  secureStore.setRemoveFailure(QStringLiteral("The keyring is locked"));
  // Counted before the click so only new Uncaught lines would change the number.
  const int uncaughtBefore =
      int(StartupLog::instance().lines().filter(QStringLiteral("Uncaught")).size());
  auto *logout = shell->findChild<QToolButton *>(QStringLiteral("sidebar-logout"));
  ASSERT_TRUE(logout);
  QStringList shown;
  MessageArea *area = MessageArea::of(navigator);
  QObject::connect(area, &MessageArea::messageShown, area,
                   [&](const QString &text) { shown.append(text); });
  logout->click();
  ASSERT_TRUE(waitUntil([&] { return !state->signedIn() && !shown.isEmpty(); }));
  settleEvents(5);
  // Comparing the whole list catches a second copy of the message.
  EXPECT_TRUE(
      waitForEqual([&] { return shown; },
                   QStringList{QStringLiteral("The stored sign-in could not be removed from this "
                                              "PC's secure store: The keyring is locked")}));
  EXPECT_EQ(StartupLog::instance().lines().filter(QStringLiteral("Uncaught")).size(),
            uncaughtBefore);
}

// A sign-out that would clear a cart or leave changes queued asks first and says what happens
// to each; staying signed in keeps everything.
TEST_F(ShellTest, SignOutAsksFirstWhenTheCartHasItemsOrChangesAreQueued) {
  open(QSize(1300, 900));
  // One queued change and two cart items give the dialog both cases to explain.
  await(db->enqueue(Json{{"items", Json::array()}}, QStringLiteral("/api/tenant/orders"),
                    state->tenantKey()));
  await(state->reloadOutboxState());
  ASSERT_EQ(state->pendingCount(), 1);
  // Captured while signed in, for the database check after sign-out.
  const QString tenant = state->tenantKey();
  state->setOpenCartItems(2);
  auto *logout = shell->findChild<QToolButton *>(QStringLiteral("sidebar-logout"));
  ASSERT_TRUE(logout);
  // Looked up on each call, since the dialog may be gone or replaced between clicks.
  const auto dialog = [&] { return navigator->findChild<ConfirmDialog *>("confirm-dialog"); };

  logout->click();
  ASSERT_TRUE(waitUntil([&] { return dialog() && dialog()->isOpen(); }));
  EXPECT_EQ(dialog()->findChild<QLabel *>("confirm-dialog-title")->text(), "Log out?");
  EXPECT_EQ(dialog()->findChild<QLabel *>("confirm-dialog-message")->text(),
            "2 items in the cart are not a sale yet and will be cleared.\n"
            "1 queued change stays saved on this PC and is sent after the next sign-in to this "
            "restaurant.");
  auto *stay = dialog()->findChild<QPushButton *>("confirm-dialog-cancel");
  ASSERT_TRUE(stay);
  EXPECT_EQ(stay->text(), "Stay signed in");
  // Staying keeps the session and the queued change.
  stay->click();
  ASSERT_TRUE(waitUntil([&] { return !dialog() || !dialog()->isOpen(); }));
  settleEvents(5);
  EXPECT_TRUE(state->signedIn());
  EXPECT_EQ(state->pendingCount(), 1);

  logout->click();
  ASSERT_TRUE(waitUntil([&] { return dialog() && dialog()->isOpen(); }));
  // The confirm button is found by the name sidebar-logout-confirm.
  auto *confirm = dialog()->findChild<QPushButton *>("sidebar-logout-confirm");
  ASSERT_TRUE(confirm);
  EXPECT_EQ(confirm->text(), "Log out");
  confirm->click();
  ASSERT_TRUE(waitUntil([&] { return !state->signedIn(); }));
  // The queued row is kept for the next sign-in.
  EXPECT_EQ(await(db->pendingCount(tenant)), 1);
}

} // namespace
} // namespace kordal
