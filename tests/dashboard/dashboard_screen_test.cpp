/*
 * Drives the dashboard screen widget with snapshots placed straight into the app state, and checks
 * what it builds by looking up widgets by object name. The fixture signs in an admin and owns a
 * top-level window. open() puts a DashboardScreen into that window at a chosen width, and
 * setSnapshot swaps the snapshot and sends a change notice so the screen reacts. The lookups all,
 * one and texts count only widgets visible to the window, so hidden widgets never match. The tests
 * cover metric cards, loading placeholders, the by-user table, recent orders, navigation buttons,
 * F5 refresh, rebuild rules and the outlet cash card.
 */
#include "features/dashboard/dashboard.h"
#include "features/reports/report_screen.h"
#include "features/reports/reports_outlet_cash.h"
#include "state/state_test_fixture.h"
#include "ui/ui_charts.h"
#include "ui/ui_motion.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_skeleton.h"
#include "ui/ui_spinner.h"
#include "ui/ui_text_label.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace kordal;

namespace {

// Builds QStrings from UTF-8 literals, for expected texts that hold the taka sign or arrows.
QString u8(const char *text) { return QString::fromUtf8(text); }

class DashboardPage : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    if (HasFatalFailure()) return;
    signIn(fake::kAdminEmail);
    window = std::make_unique<QWidget>();
  }
  // The window goes first, so the screen and its children are destroyed while the state still
  // exists; the settle passes then run pending events before the base tears the state down.
  void TearDown() override {
    window.reset();
    settleEvents(3);
    StateTest::TearDown();
  }
  // The screen is a child of window, so TearDown deletes it along with the window. The two settle
  // passes let layout and the first build finish before the test inspects anything.
  DashboardScreen *open(int width = 1280) {
    window->resize(width, 900);
    screen = new DashboardScreen(*state, window.get());
    screen->resize(window->size());
    window->show();
    screen->show();
    settleEvents(2);
    return screen;
  }
  // Setting the value through the probe sends no notice by itself, so notifyChanged is what makes
  // the screen see the new snapshot.
  void setSnapshot(const char *json) {
    AppStateProbe(*state).setDashboard(parseJson(std::string_view(json)));
    state->notifyChanged();
    settleEvents(1);
  }
  // findChildren searches recursively and returns matches in child order; the tests index into
  // that order, for example chips[0] for revenue and chips[1] for orders.
  template <typename W = QWidget> QList<W *> all(const char *key) const {
    QList<W *> shown;
    for (W *w : window->findChildren<W *>(QString::fromLatin1(key)))
      if (w->isVisibleTo(window.get())) shown.append(w);
    return shown;
  }
  template <typename W = QWidget> W *one(const char *key) const {
    const QList<W *> found = all<W>(key);
    return found.isEmpty() ? nullptr : found.first();
  }
  // ElidedLabel is tried before QLabel. A visible widget of any other type with the name adds
  // nothing to the list.
  QStringList texts(const char *key, QWidget *under = nullptr) const {
    QStringList out;
    QWidget *root = under ? under : window.get();
    for (QWidget *w : root->findChildren<QWidget *>(QString::fromLatin1(key))) {
      if (!w->isVisibleTo(window.get())) continue;
      if (auto *k = qobject_cast<ElidedLabel *>(w))
        out << k->text();
      else if (auto *l = qobject_cast<QLabel *>(w))
        out << l->text();
    }
    return out;
  }
  // Returns the first empty-state text inside the panel, an empty string when the panel shows
  // none, and the marker <no panel> when the panel is absent, so comparisons fail with a readable
  // value.
  QString panelEmpty(const char *panel) const {
    QWidget *p = one(panel);
    if (!p) return QStringLiteral("<no panel>");
    const QStringList found = texts("dashboard-empty", p);
    return found.isEmpty() ? QString() : found.first();
  }

  std::unique_ptr<QWidget> window;
  DashboardScreen *screen = nullptr;
};

TEST_F(DashboardPage, EmptySnapshotWithoutRefreshShowsZerosAndEmptyTexts) {
  AppStateProbe(*state).setDashboard(Json::object());
  open();
  // An empty object with no refresh running: the cards read zero, there are no delta chips, the
  // sparkline is 14 flat points, and the by-user and cash panels are left out entirely.
  EXPECT_FALSE(screen->loading());
  EXPECT_EQ(texts("dashboard-metric-value"), (QStringList{u8("৳0"), "0", "0", "0"}));
  EXPECT_EQ(
      texts("dashboard-metric-hint"),
      (QStringList{"vs yesterday", "Total 0", "Pending, confirmed & preparing", "0 menu items"}));
  EXPECT_TRUE(all("dashboard-delta-chip").isEmpty());
  ASSERT_NE(one<Sparkline>("dashboard-sparkline"), nullptr);
  EXPECT_EQ(one<Sparkline>("dashboard-sparkline")->values(), std::vector<double>(14, 0.0));
  EXPECT_EQ(one("dashboard-panel-by-user"), nullptr);
  EXPECT_EQ(one("dashboard-outlet-cash"), nullptr);
  EXPECT_EQ(panelEmpty("dashboard-panel-trend"), "No sales data for this period.");
  EXPECT_EQ(panelEmpty("dashboard-panel-status"), "No data yet.");
  EXPECT_EQ(panelEmpty("dashboard-panel-types"), "No data yet.");
  EXPECT_EQ(panelEmpty("dashboard-panel-top-items"), "No data yet.");
  EXPECT_EQ(panelEmpty("dashboard-panel-recent"), "No recent orders in the offline cache.");
  // An empty object name matches every Skeleton, so this checks that no placeholder block of any
  // name is visible.
  EXPECT_TRUE(all<Skeleton>("").isEmpty());
}

TEST_F(DashboardPage, EmptySnapshotDuringRefreshShowsPlaceholdersUnderOneTheme) {
  AppStateProbe(*state).setDashboard(Json::object());
  AppStateProbe(*state).setRefreshing(true);
  open();
  // While a refresh runs, the same empty snapshot yields placeholders, and the by-user and cash
  // panels appear as well.
  EXPECT_TRUE(screen->loading());
  EXPECT_EQ(all("dashboard-metric-skeleton").size(), 4);
  EXPECT_TRUE(all("dashboard-metric-value").isEmpty());
  EXPECT_NE(one("dashboard-outlet-cash"), nullptr);
  ASSERT_NE(one("dashboard-panel-by-user"), nullptr);
  EXPECT_TRUE(all("dashboard-empty").isEmpty());
  const QList<SkeletonList *> lists = one("dashboard-panel-recent")->findChildren<SkeletonList *>();
  ASSERT_EQ(lists.size(), 1);
  EXPECT_EQ(lists.first()->count(), 4);
  // Recent orders get four placeholder rows and the by-user panel three.
  EXPECT_EQ(one("dashboard-panel-by-user")->findChildren<SkeletonList *>().first()->count(), 3);
  // Every block follows the page's one shimmer.
  QVariantAnimation *shared = nullptr;
  for (Skeleton *block : one("dashboard-content")->findChildren<Skeleton *>()) {
    if (!block->isVisibleTo(window.get())) continue;
    SkeletonTheme *theme = SkeletonTheme::of(block);
    ASSERT_NE(theme, nullptr);
    // Blocks whose theme is a SkeletonList are skipped. Every other visible block must report the
    // same animation controller as the first one seen.
    if (!qobject_cast<SkeletonList *>(theme)) {
      if (!shared) shared = theme->controller();
      EXPECT_EQ(theme->controller(), shared);
    }
  }
  EXPECT_NE(shared, nullptr);
  EXPECT_TRUE(one<Spinner>("dashboard-refresh-spinner") != nullptr);
  // Cleared so that the fixture does not tear down a state still marked as refreshing.
  AppStateProbe(*state).setRefreshing(false);
}

TEST_F(DashboardPage, MetricCardsAndChips) {
  setSnapshot(R"({"stats": {"todayRevenue": 150, "yesterdayRevenue": 100, "todayOrders": 3,
      "yesterdayOrders": 4, "totalOrders": 1234, "totalCustomers": 56, "totalMenuItems": 7},
      "statusDistribution": {"pending": 2, "ready": 3, "served": 5}})");
  open();
  EXPECT_EQ(texts("dashboard-metric-value"), (QStringList{u8("৳150"), "3", "5", "56"}));
  EXPECT_EQ(texts("dashboard-metric-hint")[1], "Total 1234");
  // (150 − 100) / 100 gives up 50%, and (3 − 4) / 4 gives down 25%; the chip's up property follows
  // the sign.
  EXPECT_EQ(texts("dashboard-delta-text"), (QStringList{u8("↑ 50%"), u8("↓ 25%")}));
  const QList<QWidget *> chips = all("dashboard-delta-chip");
  ASSERT_EQ(chips.size(), 2);
  EXPECT_TRUE(chips[0]->property("up").toBool());
  EXPECT_FALSE(chips[1]->property("up").toBool());
}

TEST_F(DashboardPage, ByUserCardEmptyAndAbsent) {
  setSnapshot(R"({"byUser": []})");
  open();
  // An empty array shows the panel with its empty text. A byUser that is not an array removes the
  // panel.
  EXPECT_EQ(panelEmpty("dashboard-panel-by-user"), "No bills yet today.");
  setSnapshot(R"({"byUser": {"a": 1}})");
  EXPECT_EQ(one("dashboard-panel-by-user"), nullptr);
}

TEST_F(DashboardPage, ByUserTableCellsAndTotals) {
  setSnapshot(R"({"byUser": [
      {"userId": 3, "name": "Karim", "bills": 4, "total": 100, "paid": 10.25, "cash": 100,
       "due": 0, "cancelled": 2},
      {"userId": 7, "name": "  ", "bills": 1, "total": 250.5, "cash": 0, "due": 0.5},
      {"userId": 0, "name": "Web", "bills": 2, "total": 0, "cash": 0, "due": 0, "cancelled": 1}
  ]})");
  open(1280);
  ASSERT_NE(one("dashboard-by-user-table"), nullptr);
  EXPECT_TRUE(one("dashboard-by-user-table")->property("wide").toBool());
  // A blank name falls back to #7, built from userId. userId 0 reads as the online row and is the
  // one row with a globe, and a Total row closes the table.
  EXPECT_EQ(texts("by-user-name"), (QStringList{"Karim", "#7", "Online / unassigned", "Total"}));
  // One fractional value (250.5) puts every cell into two decimals: 100 + 250.5 + 0 = 350.50.
  EXPECT_EQ(texts("by-user-total"),
            (QStringList{u8("৳100.00"), u8("৳250.50"), u8("৳0.00"), u8("৳350.50")}));
  EXPECT_EQ(texts("by-user-bills"), (QStringList{"4", "1", "2", "7"}));
  // Bills total 4 + 1 + 2 = 7. The row without a cancelled field shows no cancelled line, and the
  // total row shows 2 + 1 = 3.
  EXPECT_EQ(texts("by-user-cancelled"), (QStringList{"2 cancelled", "1 cancelled", "3 cancelled"}));
  EXPECT_EQ(all("by-user-globe").size(), 1);
  const QList<QWidget *> dues = all("by-user-due");
  ASSERT_EQ(dues.size(), 4);
  // A zero due and a nonzero due (0.5) take different text colours.
  EXPECT_EQ(dues[0]->palette().color(QPalette::WindowText), QColor(0x6C, 0x77, 0x6F));
  EXPECT_EQ(dues[1]->palette().color(QPalette::WindowText), QColor(0xA8, 0x58, 0x2A));
  EXPECT_FALSE(texts("by-user-heading-user").isEmpty());

  // A paid of 10.25 alone keeps whole taka.
  setSnapshot(R"({"byUser": [{"userId": 3, "name": "Karim", "total": 100, "paid": 10.25}]})");
  // Two texts here: the user row and the total row.
  EXPECT_EQ(texts("by-user-total"), (QStringList{u8("৳100"), u8("৳100")}));
}

TEST_F(DashboardPage, NarrowByUserHeadingHasNoUser) {
  setSnapshot(R"({"byUser": [{"userId": 3, "name": "Karim", "bills": 1, "total": 5,
      "cancelled": 1}]})");
  open(480);
  ASSERT_NE(one("dashboard-by-user-table"), nullptr);
  // At 480 wide the table drops its wide form and the user heading. The single row's one cancelled
  // appears again in the total row.
  EXPECT_FALSE(one("dashboard-by-user-table")->property("wide").toBool());
  EXPECT_TRUE(texts("by-user-heading-user").isEmpty());
  EXPECT_EQ(texts("by-user-heading-bills"), QStringList{"Bills"});
  EXPECT_EQ(texts("by-user-cancelled"), (QStringList{"1 cancelled", "1 cancelled"}));
  EXPECT_EQ(one("dashboard-new-order"), nullptr); // below medium
}

TEST_F(DashboardPage, RecentOrdersShowEightWithoutTheLastDivider) {
  Json orders = Json::array();
  for (int i = 1; i <= 12; ++i) orders.push_back({{"id", i}, {"total", 10 * i}});
  orders[0]["status"] = "Cancelled";
  orders[0]["orderType"] = "takeaway";
  orders[1]["status"] = "cancelled";
  orders[1]["customerName"] = "Mina";
  orders[2]["status"] = "out_for_delivery";
  AppStateProbe(*state).setDashboard(Json{{"recentOrders", orders}});
  open();
  const QList<QWidget *> rows = all("dashboard-order-row");
  // Twelve orders are given but only eight rows show. A divider sits between rows, so there are
  // seven dividers and none below the last.
  ASSERT_EQ(rows.size(), 8);
  EXPECT_EQ(all("dashboard-order-divider").size(), 7);
  EXPECT_TRUE(
      rows.last()->findChildren<QWidget *>(QStringLiteral("dashboard-order-divider")).isEmpty());
  EXPECT_EQ(texts("dashboard-order-number").first(), "#1");
  EXPECT_EQ(texts("dashboard-order-customer").mid(0, 4),
            (QStringList{"takeaway", "Mina", "Walk-in", "Walk-in"}));
  const QList<StatusBadge *> pills = all<StatusBadge>("dashboard-order-status");
  ASSERT_EQ(pills.size(), 8);
  EXPECT_EQ(pills[0]->label(), "CANCELLED");
  EXPECT_EQ(pills[0]->color(), QColor(0xA8, 0x58, 0x2A));
  EXPECT_EQ(pills[1]->color(), QColor(0xB8, 0x46, 0x35));
  // Status labels are upper-cased with underscores turned to spaces, and an order with no status
  // reads PENDING.
  EXPECT_EQ(pills[2]->label(), "OUT FOR DELIVERY");
  EXPECT_EQ(pills[3]->label(), "PENDING");
  EXPECT_EQ(texts("dashboard-order-total").first(), u8("৳10"));
}

TEST_F(DashboardPage, QuickActionsAndNewOrderSwitchPages) {
  open(1280);
  const struct {
    const char *key;
    int page;
  } cases[] = {{"dashboard-action-pos", 2},
               {"dashboard-action-orders", 1},
               {"dashboard-action-modules", 4},
               {"dashboard-new-order", 2},
               {"dashboard-view-all", 1}};
  for (const auto &c : cases) {
    // Each button is clicked from page 0 and must move the state to the listed index; the key is
    // streamed so a failure names the button.
    AppStateProbe(*state).setPage(0);
    auto *button = one<QPushButton>(c.key);
    ASSERT_NE(button, nullptr) << c.key;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(state->pageIndex(), c.page) << c.key;
  }
}

TEST_F(DashboardPage, F5RefreshesOnceWhileTheSpinnerTurns) {
  server.addFault("GET", "/api/tenant/dashboard", fake::Fault::delay(400));
  open();
  // The dashboard GET is delayed 400 ms, so the second F5 lands while the first refresh is still
  // in flight. The count starts after open(), so only F5 requests count, and exactly one extra GET
  // proves the second press sent nothing.
  const std::size_t before = requestCount("GET", "/api/tenant/dashboard");
  screen->setFocus();
  QTest::keyClick(screen, Qt::Key_F5);
  ASSERT_TRUE(waitUntil([&] { return state->refreshing(); }));
  settleEvents(1);
  EXPECT_TRUE(waitUntil([&] { return one<Spinner>("dashboard-refresh-spinner") != nullptr; }));
  QTest::keyClick(screen, Qt::Key_F5);
  ASSERT_TRUE(waitUntil([&] { return !state->refreshing(); }, 5000));
  settleEvents(2);
  EXPECT_EQ(requestCount("GET", "/api/tenant/dashboard"), before + 1);
  EXPECT_EQ(one<Spinner>("dashboard-refresh-spinner"), nullptr);
  EXPECT_FALSE(texts("dashboard-metric-value").isEmpty());
}

TEST_F(DashboardPage, OtherStateChangesDoNotRebuild) {
  setSnapshot(R"({"stats": {}})");
  open();
  // builds() counts the screen's rebuilds. An orders change sent through the same notice must
  // leave it unchanged.
  const int builds = screen->builds();
  AppStateProbe(*state).setOrders(Json::array({Json{{"id", 1}}}));
  state->notifyChanged();
  settleEvents(1);
  EXPECT_EQ(screen->builds(), builds);
  setSnapshot(R"({"stats": {}})"); // a new object rebuilds
  EXPECT_EQ(screen->builds(), builds + 1);
}

// A refresh rebuilds the page: the new outlet blocks take the columns of the old ones at once
// instead of starting wide and folding after the first resize.
TEST_F(DashboardPage, ARefreshDoesNotReLayTheOutletBlocks) {
  const char *snapshot = R"({"outletCash": {"day": "2025-06-15", "settlementEnabled": true,
      "outlets": [{"branchId": 1, "name": "Dhanmondi", "drawer": 1200},
                  {"branchId": 2, "name": "Gulshan", "drawer": 80},
                  {"branchId": 3, "name": "Banani", "drawer": 40}]}})";
  setSnapshot(snapshot);
  open(720);
  OutletCashBlocks *blocks = nullptr;
  // Waits until the blocks have a width and have settled on the column count that width calls for,
  // because the first layout may not yet have applied it.
  ASSERT_TRUE(waitUntil([&] {
    blocks = one<OutletCashBlocks>("outlet-cash-blocks");
    return blocks && blocks->width() > 0 &&
           blocks->columns() == blocks->columnsFor(blocks->width());
  }));
  const int columns = blocks->columns();
  ASSERT_LT(columns, 3) << "the window is narrow enough to fold the blocks";
  // The QPointer goes null once the old blocks are deleted, which tells the wait below that the
  // rebuild replaced them.
  const QPointer<OutletCashBlocks> before(blocks);
  setSnapshot(snapshot);
  ASSERT_TRUE(waitUntil([&] {
    // Deferred deletions are flushed on each poll, so a widget already scheduled for deletion is
    // gone before the lookup.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    blocks = one<OutletCashBlocks>("outlet-cash-blocks");
    return !before && blocks && blocks->width() > 0;
  }));
  settleEvents(3);
  EXPECT_EQ(blocks->columns(), columns);
  // One arrangement means the new blocks laid out once at the inherited column count, not once
  // wide and again folded.
  EXPECT_EQ(blocks->arrangements(), 1);
}

TEST_F(DashboardPage, CardsEnterOncePerPage) {
  setSnapshot(R"({"recentOrders": [{"id": 1}, {"id": 2}]})");
  open();
  // The later snapshot builds rows without any StaggerIn. Flushing deferred deletions clears the
  // first build's ones before the count.
  EXPECT_EQ(window->findChildren<StaggerIn *>().size(), 6); // four metric cards, two rows
  setSnapshot(R"({"recentOrders": [{"id": 3}]})");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(texts("dashboard-order-number"), QStringList{"#3"});
  EXPECT_TRUE(window->findChildren<StaggerIn *>().isEmpty());
}

TEST_F(DashboardPage, TopItemSlotsLastAsLongAsThePage) {
  setSnapshot(R"({"topItems": [{"name": "A", "quantity": 5}, {"name": "B", "quantity": 4},
      {"name": "C", "quantity": 3}]})");
  open();
  setSnapshot(R"({"topItems": [{"name": "N", "quantity": 9}, {"name": "A", "quantity": 5},
      {"name": "C", "quantity": 3}]})");
  auto *donut = one<DonutChart>("dashboard-top-donut");
  ASSERT_NE(donut, nullptr);
  // After the swap, N takes the slot that B freed (1), while A keeps 0 and C keeps 2. The palette
  // is read with a null widget.
  const ChartPalette &palette = ChartPalette::of(static_cast<const QWidget *>(nullptr));
  ASSERT_EQ(donut->segments().size(), 3u);
  EXPECT_EQ(donut->segments()[0].color, palette.series[1]); // B's freed slot
  EXPECT_EQ(donut->segments()[1].color, palette.series[0]);
  EXPECT_EQ(donut->segments()[2].color, palette.series[2]);
  EXPECT_EQ(donut->shownCaption(), "sold across the top 3");
}

class DashboardCashCard : public DashboardPage {};

TEST_F(DashboardCashCard, ShowsTheSnapshotsBlocksAndOpensTheSettlementReport) {
  // The screen sits under a Navigator, so the settlement button has a stack to push the report
  // page onto.
  auto *root = new QWidget;
  window->resize(1280, 900);
  auto *navigator = new Navigator(root, window.get());
  navigator->resize(1280, 900);
  screen = new DashboardScreen(*state, root);
  screen->resize(1280, 900);
  window->show();
  navigator->show();
  setSnapshot(R"({"outletCash": {"day": "2025-06-15", "settlementEnabled": true,
      "outlets": [{"branchId": 1, "name": "Dhanmondi", "drawer": 1200},
                  {"branchId": 2, "name": "Gulshan", "drawer": -80}]}})");
  // Flushes deferred deletions before each lookup, so a card from an earlier snapshot cannot
  // match.
  auto cardOf = [this] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return one("dashboard-outlet-cash");
  };
  QWidget *card = cardOf();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(texts("dashboard-panel-title", card), QStringList{u8("Cash & settlement — today")});
  // A negative drawer keeps its sign in front of the currency: -80 reads -৳80.
  EXPECT_EQ(texts("outlet-cash-drawer-2", card), QStringList{u8("-৳80")});
  auto *settlement = card->findChild<QPushButton *>(QStringLiteral("outlet-cash-settlement"));
  ASSERT_NE(settlement, nullptr);
  settlement->click();
  // canPop turns true once the report page is pushed above the dashboard.
  ASSERT_TRUE(waitUntil([navigator] { return navigator->canPop(); }));
  auto *report = qobject_cast<ReportScreen *>(navigator->currentPage());
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->report().id, QStringLiteral("outlet-settlement"));
  // Popping back makes the later snapshots act on the dashboard page again.
  navigator->pop();
  settleEvents(3);

  // Without settlement: the drawer's own title and no button.
  setSnapshot(R"({"outletCash": {"settlementEnabled": false, "singleOutlet": true,
      "outlets": [{"branchId": 1, "name": "Dhanmondi"}]}})");
  card = cardOf();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(texts("dashboard-panel-title", card), QStringList{u8("Cash in drawer — today")});
  EXPECT_FALSE(card->findChild<QPushButton *>(QStringLiteral("outlet-cash-settlement")));
  // An unreadable snapshot: no card once loaded.
  setSnapshot(R"({"outletCash": {"outlets": [{"branchId": 0}]}})");
  EXPECT_EQ(cardOf(), nullptr);
}

} // namespace
