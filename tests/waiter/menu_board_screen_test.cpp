// The menu board by its element keys: the groups it shows, the subtitle, the empty state and
// its sync button, and full screen on closing.

#include "features/menu_board/menu_board_screen.h"
#include "platform/window_control.h"
#include "state/state_test_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace kordal {
namespace {

class MenuBoardScreenTest : public StateTest {
protected:
  // Signs in as the fake admin and shows a 1200 × 800 host window; the early return skips this
  // when the base SetUp has already failed fatally.
  void SetUp() override {
    StateTest::SetUp();
    if (HasFatalFailure()) return;
    signIn(fake::kAdminEmail);
    window.resize(1200, 800);
    window.show();
  }
  void TearDown() override {
    // Deletes the board while the base fixture's state still exists. Tests that delete it
    // themselves reset the pointer, so this is then a no-op.
    delete board;
    StateTest::TearDown();
  }
  // Each call builds a new board filling the host window and lets a few event rounds pass, so it
  // is laid out before the test reads it.
  MenuBoardScreen *open() {
    board = new MenuBoardScreen(*state, &window);
    board->resize(window.size());
    board->show();
    settleEvents(3);
    return board;
  }
  QStringList titles() const {
    QStringList out;
    for (const MenuBoardGroup &group : board->board()->groups()) out << group.title;
    return out;
  }
  QWidget window;
  MenuBoardScreen *board = nullptr;
};

TEST_F(MenuBoardScreenTest, ShowsTheCachedMenuGroupedWithMore) {
  // Adds a dish whose category 77 does not exist and a Seasonal category with no dishes: the dish
  // must land in More, and Seasonal must not appear.
  const Json store = server.storeCopy();
  Json items = store["menuItems"];
  items.push_back(Json{{"id", 999}, {"name", "Chef's special"}, {"categoryId", 77}});
  Json categories = store["categories"];
  categories.push_back(Json{{"id", 6}, {"name", "Seasonal"}});
  AppStateProbe(*state).setPosMenu(Json{{"items", items}, {"categories", categories}});
  open();
  EXPECT_FALSE(board->showsEmptyState());
  EXPECT_EQ(titles(), (QStringList{QStringLiteral("Rice & Biryani"), QStringLiteral("Curries"),
                                   QStringLiteral("Snacks"), QStringLiteral("Drinks"),
                                   QStringLiteral("Desserts"), QStringLiteral("More")}));
  EXPECT_EQ(board->subtitle(), QStringLiteral("Cached menu"));
  EXPECT_EQ(board->findChild<QLabel *>(QStringLiteral("menu-board-title"))->text(),
            QStringLiteral("Menu"));
  const int width = board->board()->viewport()->width();
  // The expected count comes from gridColumns over the board's own viewport width, so the check
  // holds at any window size.
  EXPECT_EQ(board->board()->layout().columns, gridColumns(width, 440, 1, 4));
  EXPECT_GT(board->board()->contentHeight(), 0);
  // The language switch retitles the last group.
  await(state->toggleLocale());
  // After the locale toggle, the last group's title and the subtitle are expected in Bengali.
  EXPECT_TRUE(waitUntil([&] { return titles().last() == QStringLiteral("অন্যান্য"); }))
      << titles().last().toStdString();
  EXPECT_EQ(board->subtitle(), QStringLiteral("ক্যাশ করা মেনু"));
}

TEST_F(MenuBoardScreenTest, EmptyStateSyncsOnlyOnlineAndGivesWayToTheMenu) {
  open();
  EXPECT_TRUE(board->showsEmptyState());
  auto *sync = board->findChild<QPushButton *>(QStringLiteral("menu-board-sync"));
  ASSERT_NE(sync, nullptr);
  EXPECT_EQ(sync->text(), QStringLiteral("Sync offline data"));
  goOffline();
  // Going offline must disable the sync button; it is expected enabled again only after the state
  // reports online.
  EXPECT_TRUE(waitUntil([&] { return !sync->isEnabled(); }));
  connectivity.setOnline(true);
  ASSERT_TRUE(waitUntil([&] { return state->isOnline(); }));
  EXPECT_TRUE(waitUntil([&] { return sync->isEnabled(); }));
  server.clearRequests();
  sync->click();
  // The click must fetch the POS menu, after which the empty state gives way to groups and a
  // saved-snapshot subtitle.
  ASSERT_TRUE(waitUntil([&] { return !board->showsEmptyState(); }, 20000));
  EXPECT_FALSE(server.requestsTo("GET", "/api/tenant/pos/menu").empty());
  EXPECT_TRUE(board->subtitle().startsWith(QStringLiteral("Saved snapshot · ")))
      << board->subtitle().toStdString();
  EXPECT_FALSE(titles().isEmpty());
}

TEST_F(MenuBoardScreenTest, ClosingLeavesFullScreenOnlyAfterTheBoardEnteredIt) {
  AppStateProbe(*state).setPosMenu(Json{{"items", server.storeCopy()["menuItems"]}});
  // Full screen is read and set through this WindowControl on the host window's handle.
  auto *control = new WindowControl(window.windowHandle(), &window);
  const auto button = [&] {
    return board->findChild<QToolButton *>(QStringLiteral("menu-board-fullscreen"));
  };
  // Windowed, entered, closed: windowed again.
  open();
  // A board records at creation whether the window was already full screen. Only a board that
  // found it windowed and entered full screen leaves it on deletion.
  EXPECT_FALSE(board->fullscreen().wasFullscreen());
  button()->click();
  EXPECT_TRUE(control->isFullScreen());
  EXPECT_EQ(button()->toolTip(), QStringLiteral("Fullscreen"));
  delete board;
  board = nullptr;
  EXPECT_FALSE(control->isFullScreen());
  // Entered and left before closing: nothing on close.
  control->setFullScreen(true);
  open();
  EXPECT_TRUE(board->fullscreen().wasFullscreen());
  EXPECT_FALSE(board->fullscreen().isFullscreen()) << "the flag starts false";
  button()->click();
  // The board's flag starts false, so the first click enters full screen and the second leaves it,
  // ending windowed.
  button()->click();
  EXPECT_FALSE(control->isFullScreen());
  control->setFullScreen(true);
  delete board;
  board = nullptr;
  EXPECT_TRUE(control->isFullScreen()) << "the board left full screen itself: no change";
  // Already full screen, entered again, closed: stays full screen.
  open();
  // The window was full screen when this board opened, so closing it changes nothing.
  button()->click();
  delete board;
  board = nullptr;
  EXPECT_TRUE(control->isFullScreen());
}

} // namespace
} // namespace kordal
