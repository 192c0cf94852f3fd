// The table board by its element keys: the access notice, tiles free and busy, their lines,
// seats and titles, the picker, the offline banner, the empty box, the orders watcher, and an
// order entry opened from a tile.

#include "waiter_fixture.h"

#include "support/wait_assert.h"
#include "ui/ui_page_blocks.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>

namespace kordal {
namespace {

class WaiterBoardTest : public WaiterTest {
protected:
  // Pushes a new WaiterScreen onto the fixture's navigator and keeps it for the test body.
  WaiterScreen *openBoard() {
    board = push(new WaiterScreen(*state));
    return board;
  }
  // Finds a table's tile by its object name, waiter-table-<id>; null when the board has no tile
  // for that id.
  detail::TableTile *tile(qint64 id) const {
    return navigator->findChild<detail::TableTile *>(QStringLiteral("waiter-table-%1").arg(id));
  }
  WaiterScreen *board = nullptr;
};

// Builds an order as the board reads it. order_number is 2000 + id as text, so order 1 is "2001".
// A null table or status leaves that key out, while an empty table string still writes
// table_number "".
Json waiterOrder(int id, const char *table, const char *status, double total = 100) {
  Json order{{"id", id}, {"order_number", std::to_string(2000 + id)}, {"total", total}};
  if (table) order["table"] = Json{{"table_number", table}};
  if (status) order["status"] = status;
  return order;
}

// Every status chip of a busy tile shows its whole word inside the tile, from one column of
// tiles to six, in both languages.
TEST_F(WaiterBoardTest, StatusChipsShowTheirWholeWordInsideTheTile) {
  setMenu([](Json &m) {
    m["tables"] = Json::parse(R"([{"id": 1, "name": "T1", "tableNumber": "1"},
                                  {"id": 2, "name": "T2", "tableNumber": "2"}])");
  });
  AppStateProbe(*state).setOrders(Json::array({
      waiterOrder(1, "1", "confirmed", 123456.75),
      waiterOrder(2, "1", "preparing", 98765.5),
      waiterOrder(3, "2", "pending", 250),
  }));
  openBoard();
  ASSERT_NE(tile(1), nullptr);
  // The locale is set directly and the change announced by hand, so every width below is checked
  // in each language.
  for (const char *locale : {"en", "bn"}) {
    AppStateProbe(*state).setLocale(QString::fromLatin1(locale));
    state->notifyChanged();
    for (const int width : {420, 760, 1200, 1500}) {
      SCOPED_TRACE(std::string(locale) + " " + std::to_string(width));
      navigator->resize(width, 820);
      for (const qint64 id : {1, 2}) {
        // Waits until every visible chip has a nonzero width, which means the tile has been laid
        // out at this width, before measuring.
        ASSERT_TRUE(waitFor("the tile's chips laid out", [&] {
          for (StatusBadge *badge : tile(id)->findChildren<StatusBadge *>())
            if (badge->isVisibleTo(tile(id)) && badge->width() == 0) return false;
          return true;
        }));
        int chips = 0;
        for (StatusBadge *badge : tile(id)->findChildren<StatusBadge *>()) {
          if (!badge->isVisibleTo(tile(id))) continue;
          ++chips;
          // A shownLabel equal to label means the chip's word was not cut short.
          EXPECT_EQ(badge->shownLabel(), badge->label());
          // Maps the chip's corner into tile coordinates so its box can be tested against the
          // tile's own rect.
          const QRect box(badge->mapTo(tile(id), QPoint(0, 0)), badge->size());
          EXPECT_TRUE(tile(id)->rect().contains(box)) << badge->label().toStdString();
        }
        // Table 1 has two open orders and table 2 has one, so the expected count of visible chips
        // differs per tile.
        EXPECT_EQ(chips, id == 1 ? 2 : 1);
      }
    }
  }
}

// Under "All branches", a table just added in a new branch gets its tile: the write brings
// the POS menu the board reads up to date.
TEST_F(WaiterBoardTest, ATableAddedInANewBranchShowsUnderAllBranches) {
  // No branch is chosen, which is the All branches view.
  ASSERT_FALSE(state->branchId().has_value());
  server.withStore([](Json &store) {
    store["branches"].push_back({{"id", 9}, {"name", "Uttara"}});
  });
  openBoard();
  const auto titles = [&] {
    QStringList out;
    for (detail::TableTile *t : navigator->findChildren<detail::TableTile *>())
      out << t->titleText();
    return out;
  };
  ASSERT_FALSE(titles().isEmpty());
  ASSERT_FALSE(titles().contains(QStringLiteral("Uttara 1")));
  const Json body{{"name", "Uttara 1"},
                  {"tableNumber", "U1"},
                  {"capacity", 4},
                  {"floorId", 1},
                  {"branchId", 9}};
  // Runs the POST through the state's mutation path to completion, so the tile only has to follow
  // what that write changed.
  tasks::runSync(state->sendMutation(QStringLiteral("/api/tenant/tables"), body,
                                     QStringLiteral("POST"), OperationKey()));
  EXPECT_TRUE(waitFor("the new table's tile",
                      [&] { return titles().contains(QStringLiteral("Uttara 1")); }));
}

TEST_F(WaiterBoardTest, WithoutOrdersCreateOnlyTheNoticeShows) {
  AuthSession cashier = admin;
  cashier.userType = QStringLiteral("cashier");
  cashier.user.type = QStringLiteral("cashier");
  cashier.permissions = {QStringLiteral("orders.view")};
  AppStateProbe(*state).setSession(cashier);
  openBoard();
  auto *notice = find<QLabel>(QStringLiteral("waiter-locked"));
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->text(), QStringLiteral("You do not have permission to take orders. Ask an "
                                           "admin for the \"orders.create\" permission."));
  EXPECT_EQ(find(QStringLiteral("waiter-table-1")), nullptr);
  EXPECT_EQ(find(QStringLiteral("waiter-no-table")), nullptr);
  // Without orders.create the board starts no orders watch.
  EXPECT_EQ(state->orderWatchers(), 0);

  // With no session at all, the board stays locked.
  AppStateProbe(*state).setSession(std::nullopt);
  state->notifyChanged();
  EXPECT_TRUE(board->locked());
  // Given the permission, the board replaces the notice.
  cashier.permissions << QStringLiteral("orders.create");
  AppStateProbe(*state).setSession(cashier);
  state->notifyChanged();
  // Granting orders.create unlocks the board on the next change notification and builds the tiles.
  EXPECT_TRUE(waitUntil([&] { return !board->locked() && tile(1) != nullptr; }));
}

TEST_F(WaiterBoardTest, TilesShowTitlesSeatsAndBusyOrFree) {
  setMenu([](Json &m) {
    m["tables"] = Json::parse(R"([
      {"id": 1, "name": "T1", "tableNumber": "1", "capacity": 4},
      {"id": 5, "name": "", "tableNumber": "5", "capacity": 0},
      {"id": 6, "name": "  Patio ", "tableNumber": "", "capacity": "x"},
      {"id": 7, "capacity": null},
      {"id": 8, "name": "Bar", "tableNumber": "8"}
    ])");
  });
  // Orders 1–4 are open on table 1, orders 5 and 6 name a blank table or none, and orders 7–9 are
  // on table 8 with closed statuses.
  AppStateProbe(*state).setOrders(Json::array({
      waiterOrder(1, "1", "pending", 250),
      waiterOrder(2, "1", "confirmed", 1200.5),
      waiterOrder(3, "1", "preparing"),
      waiterOrder(4, "1", "ready"),
      waiterOrder(5, "", "pending"),
      waiterOrder(6, nullptr, "pending"),
      waiterOrder(7, "8", "delivered"),
      waiterOrder(8, "8", "completed"),
      waiterOrder(9, "8", "cancelled"),
  }));
  openBoard();
  ASSERT_NE(tile(1), nullptr);
  // Four open orders: two lines, nothing about the rest.
  EXPECT_TRUE(tile(1)->busy());
  // Each line reads "#number · amount status", with the amount in taka, thousands grouped and two
  // decimals.
  EXPECT_EQ(tile(1)->orderLines(), (QStringList{QStringLiteral("#2001 · ৳250.00 Pending"),
                                                QStringLiteral("#2002 · ৳1,200.50 Confirmed")}));
  EXPECT_EQ(tile(1)->seatsText(), QStringLiteral("4 seats"));
  EXPECT_EQ(tile(1)->titleText(), QStringLiteral("T1"));
  // Closed statuses never make a table busy.
  EXPECT_FALSE(tile(8)->busy());
  EXPECT_TRUE(tile(8)->orderLines().isEmpty());
  // Blank and missing numbers are free although orders name "" or nothing.
  EXPECT_FALSE(tile(6)->busy());
  EXPECT_FALSE(tile(7)->busy());
  const std::pair<qint64, const char *> titles[] = {
      {5, "Table 5"}, {6, "Patio"}, {7, "Table"}, {8, "Bar"}};
  // An empty name falls back to "Table " plus the number, and a padded name is trimmed. With
  // neither a name nor a number the title is "Table". A capacity of 0, a non-number, null or a
  // missing capacity shows no seats line.
  for (const auto &[id, title] : titles) {
    EXPECT_EQ(tile(id)->titleText(), QString::fromUtf8(title)) << id;
    EXPECT_EQ(tile(id)->seatsText(), QString()) << id << ": no seats line";
  }
  auto *freeBadge = tile(8)->findChild<StatusBadge *>();
  ASSERT_NE(freeBadge, nullptr);
  EXPECT_EQ(freeBadge->label(), QStringLiteral("Free"));
  EXPECT_EQ(freeBadge->tone(), StatusTone::muted);
  // The busy tile's badges carry the board's tones.
  QList<StatusTone> tones;
  for (StatusBadge *badge : tile(1)->findChildren<StatusBadge *>())
    if (badge->isVisibleTo(tile(1))) tones << badge->tone();
  // Only visible badges count; table 1's visible badges are expected as warning then info.
  EXPECT_EQ(tones, (QList<StatusTone>{StatusTone::warning, StatusTone::info}));
}

TEST_F(WaiterBoardTest, TilesChangeInPlaceWhenOrdersArrive) {
  openBoard();
  // tileBuilds counts full rebuilds of the tile set. A change that only touches orders must leave
  // both the count and the tile objects as they are.
  const int builds = board->board()->tileBuilds();
  detail::TableTile *first = tile(1);
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->busy());
  AppStateProbe(*state).setOrders(Json::array({waiterOrder(1, "1", "preparing")}));
  state->notifyChanged();
  EXPECT_TRUE(first->busy());
  EXPECT_EQ(tile(1), first);
  EXPECT_EQ(board->board()->tileBuilds(), builds);
  // Another table list builds the tiles again.
  setMenu([](Json &m) { m["tables"].erase(m["tables"].begin()); });
  EXPECT_EQ(tile(1), nullptr);
  EXPECT_EQ(board->board()->tileBuilds(), builds + 1);
}

TEST_F(WaiterBoardTest, ColumnsFollowTheTileAreaWidth) {
  openBoard();
  auto *tiles = board->board();
  // The count steps from one column to two between 284 and 285 px, reaches six at 1045 px, and
  // stays at six beyond that.
  const std::pair<int, int> cases[] = {{284, 1}, {285, 2}, {1044, 5}, {1045, 6}, {3000, 6}};
  for (const auto &[width, columns] : cases) EXPECT_EQ(tiles->columnsFor(width), columns) << width;
  // The grid takes the count of the area it is laid out in.
  navigator->resize(700, 800);
  // Laid out at the new width: the count follows the area and the first row is one row.
  EXPECT_TRUE(waitUntil([&] {
    // The tile area is narrower than the navigator, so the column count must match the area's own
    // width.
    const int area = find(QStringLiteral("waiter-tiles"))->width();
    return area < 700 && tiles->columns() == tiles->columnsFor(area) &&
           tile(1)->parentWidget()->geometry().top() == tile(2)->parentWidget()->geometry().top();
  }));
  const int area = find(QStringLiteral("waiter-tiles"))->width();
  EXPECT_EQ(tiles->columns(), tiles->columnsFor(area));
  const QRect a = tile(1)->parentWidget()->geometry();
  const QRect b = tile(2)->parentWidget()->geometry();
  if (tiles->columns() > 1) {
    EXPECT_EQ(a.top(), b.top());
    // QRect::right() is left + width − 1, so b.left() − a.right() − 1 is the pixel gap between
    // neighbouring tiles, expected at 12 ± 1.
    EXPECT_NEAR(b.left() - a.right() - 1, 12, 1);
  }
}

TEST_F(WaiterBoardTest, PickerOffersWaitersAndKeepsTheChoiceInMemory) {
  setMenu([](Json &m) {
    m["waiters"] =
        Json::parse(R"([{"id": 11, "name": "Sohel Rana"}, {"id": "w-3", "name": "Rafi"}])");
  });
  openBoard();
  auto *picker = find<QComboBox>(QStringLiteral("waiter-picker"));
  ASSERT_NE(picker, nullptr);
  // Index 0 is the "Select waiter" placeholder, followed by one item per waiter in menu order.
  ASSERT_EQ(picker->count(), 3);
  EXPECT_EQ(picker->itemText(0), QStringLiteral("Select waiter"));
  EXPECT_EQ(picker->itemText(2), QStringLiteral("Rafi"));
  // The id "w-3" is not a number, so Rafi's item data is 0.
  EXPECT_EQ(picker->itemData(2).toLongLong(), 0);
  picker->setCurrentIndex(1);
  // activated is emitted directly, as a user's choice would emit it. The placeholder clears the
  // selection to nullopt, and the non-numeric waiter selects 0.
  Q_EMIT picker->activated(1);
  EXPECT_EQ(board->board()->selectedWaiter(), 11);
  Q_EMIT picker->activated(0);
  EXPECT_EQ(board->board()->selectedWaiter(), std::nullopt);
  Q_EMIT picker->activated(2);
  EXPECT_EQ(board->board()->selectedWaiter(), 0);

  setMenu([](Json &m) { m["waiters"] = Json::array(); });
  // With no waiters, the picker's container is hidden.
  EXPECT_FALSE(picker->parentWidget()->isVisible());
}

TEST_F(WaiterBoardTest, OfflineBannerAndEmptyBoxKeepTheNoTableButton) {
  // A menu without a tables key shows the empty box but keeps the order-without-table button
  // visible.
  setMenu([](Json &m) { m.erase("tables"); });
  openBoard();
  EXPECT_TRUE(find(QStringLiteral("waiter-no-tables"))->isVisible());
  EXPECT_FALSE(find(QStringLiteral("waiter-offline"))->isVisible());
  EXPECT_TRUE(find(QStringLiteral("waiter-no-table"))->isVisible());
  goOffline();
  EXPECT_TRUE(waitUntil([&] {
    QWidget *offline = find(QStringLiteral("waiter-offline"));
    return offline && offline->isVisible();
  }));
  // A tables value that is not a list is treated like having no tables.
  setMenu([](Json &m) { m["tables"] = "not a list"; });
  EXPECT_TRUE(find(QStringLiteral("waiter-no-tables"))->isVisible());
}

TEST_F(WaiterBoardTest, WatchesOrdersOnceWhileShownAndReleasesOnClose) {
  EXPECT_EQ(state->orderWatchers(), 0);
  openBoard();
  EXPECT_EQ(state->orderWatchers(), 1);
  // Hiding and showing the board again must not add a second watch.
  board->hide();
  board->show();
  settleEvents(2);
  EXPECT_EQ(state->orderWatchers(), 1);
  navigator->pop();
  // Popping the board ends its navigation with a result, and the watch is released after that.
  ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
  EXPECT_TRUE(waitUntil([&] { return state->orderWatchers() == 0; }));
}

TEST_F(WaiterBoardTest, ATileOpensTheOrderEntryWithTheTableAndWaiter) {
  openBoard();
  // Picks the third picker item; the expected id 12 comes from the fixture's default waiters.
  Q_EMIT find<QComboBox>(QStringLiteral("waiter-picker"))->activated(2);
  // Calling tapped opens the order entry for table 3 with the chosen waiter.
  tile(3)->tapped();
  ASSERT_TRUE(waitUntil([&] { return navigator->findChild<WaiterOrderScreen *>() != nullptr; }));
  auto *entry = navigator->findChild<WaiterOrderScreen *>();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->title(), QStringLiteral("T3"));
  navigator->pop();
  ASSERT_TRUE(waitUntil([&] { return navigator->findChild<WaiterOrderScreen *>() == nullptr; }));
  EXPECT_EQ(board->board()->selectedWaiter(), 12) << "the choice survives the order entry";
  // The order-without-table button opens an entry titled "New order".
  click(QStringLiteral("waiter-no-table"));
  ASSERT_TRUE(waitUntil([&] { return navigator->findChild<WaiterOrderScreen *>() != nullptr; }));
  EXPECT_EQ(navigator->findChild<WaiterOrderScreen *>()->title(), QStringLiteral("New order"));
}

TEST_F(WaiterBoardTest, AnOrderPlacedFromATileReachesTheServerAndTurnsItBusy) {
  openBoard();
  ASSERT_FALSE(tile(3)->busy());
  tile(3)->tapped();
  ASSERT_TRUE(waitUntil([&] { return navigator->findChild<WaiterOrderScreen *>() != nullptr; }));
  auto *entry = navigator->findChild<WaiterOrderScreen *>();
  // The cart is filled only after kotTriggerLoaded reports true.
  ASSERT_TRUE(waitUntil([&] { return entry->kotTriggerLoaded(); }));
  // Puts dish 104 into the cart directly instead of through the menu widgets.
  entry->_addToCart(104, std::nullopt, {}, 2);
  click(QStringLiteral("waiter-review"));
  click(QStringLiteral("waiter-send"));
  ASSERT_TRUE(shown(QStringLiteral("Sent to kitchen")));
  // The tile turns busy from the new order without a manual refresh.
  ASSERT_TRUE(waitUntil([&] { return tile(3)->busy(); }));
  const Json stored = server.storeCopy()["orders"].back();
  // The stored order carries the tapped table's id.
  EXPECT_EQ(stored["table_id"], 3);
  EXPECT_EQ(tile(3)->orderLines().size(), 1);
  EXPECT_TRUE(tile(3)->orderLines()[0].endsWith(QStringLiteral("Confirmed")));
}

TEST_F(WaiterBoardTest, DemoTablesOfTheSecondBranchShowTheirEdgeCases) {
  // Branch 2's demo tables are loaded by an offline sync before the board opens.
  AppStateProbe(*state).setBranch(QStringLiteral("2"));
  await(state->syncOfflineData());
  openBoard();
  ASSERT_NE(tile(5), nullptr);
  EXPECT_EQ(tile(5)->titleText(), QStringLiteral("Window"));
  EXPECT_EQ(tile(5)->seatsText(), QString());
  EXPECT_EQ(tile(6)->seatsText(), QString());
  EXPECT_EQ(tile(7)->titleText(), QStringLiteral("Table R7"));
  EXPECT_EQ(tile(7)->seatsText(), QString());
  auto *picker = find<QComboBox>(QStringLiteral("waiter-picker"));
  ASSERT_NE(picker, nullptr);
  // The last waiter's id is the non-numeric "w-3", so its item data is 0.
  EXPECT_EQ(picker->itemData(picker->count() - 1).toLongLong(), 0) << "the waiter \"w-3\"";
}

TEST_F(WaiterBoardTest, TheLanguageSwitchRetitlesTheBoardAndItsTiles) {
  setMenu([](Json &m) { m["tables"] = Json::parse(R"([{"id": 9, "tableNumber": "9"}])"); });
  openBoard();
  EXPECT_EQ(tile(9)->titleText(), QStringLiteral("Table 9"));
  await(state->toggleLocale());
  // Waits for the retitled tile: tile titles and badges must follow the locale switch.
  ASSERT_TRUE(
      waitUntil([&] { return tile(9) && tile(9)->titleText() == QStringLiteral("টেবিল 9"); }));
  EXPECT_EQ(tile(9)->findChild<StatusBadge *>()->label(), QStringLiteral("খালি"));
  EXPECT_EQ(find<QPushButton>(QStringLiteral("waiter-no-table"))->text(),
            QStringLiteral("টেবিল ছাড়া অর্ডার"));
}

TEST_F(WaiterBoardTest, F5RefreshesTheAppsData) {
  openBoard();
  server.clearRequests();
  // The navigator is made the active window and the board given focus, so the F5 key press reaches
  // the board.
  QApplication::setActiveWindow(navigator.get());
  board->board()->setFocus();
  QTest::keyClick(board->board(), Qt::Key_F5);
  // F5 must lead to a fresh orders request to the server.
  EXPECT_TRUE(waitUntil([&] { return !server.requestsTo("GET", "/api/tenant/orders").empty(); }));
}

} // namespace
} // namespace kordal
