// The waiter's order entry and the menu board offscreen with a 5 000-dish POS menu: the first
// painted frame of each, and one search keystroke of the order entry (filter, grid relayout,
// paint). Prints its figures.
#include "bench_pos_menu.h"
#include "features/menu_board/menu_board_screen.h"
#include "features/waiter/waiter_item_grid.h"
#include "features/waiter/waiter_order_screen.h"
#include "gallery_state.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdio>

int main(int argc, char **argv) {
  // Must be set before the QApplication is built, so the windows are never shown on a real
  // display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  using namespace kordal;
  GalleryState gallery;
  const Json items = benchMenuItems();
  Json categories = Json::array();
  for (int c = 1; c <= 12; ++c)
    categories.push_back(Json{{"id", c}, {"name", "Category " + std::to_string(c)}});
  // The generated menu and twelve categories are put in the state before either screen is
  // constructed.
  AppStateProbe(gallery.state()).setPosMenu(Json{{"items", items}, {"categories", categories}});

  QElapsedTimer timer;
  timer.start();
  // The first-frame time covers construction, show and grab. grab renders the widget at once, so
  // the figure includes one full paint.
  WaiterOrderScreen entry(gallery.state(), Json{{"id", 1}, {"name", "T1"}}, std::nullopt);
  entry.resize(1280, 800);
  entry.show();
  QImage entryFrame = entry.grab().toImage();
  const double entryFirst = timer.nsecsElapsed() / 1e6;

  auto *search = entry.findChild<QLineEdit *>(QStringLiteral("waiter-search"));
  const char *keys = "dish 12";
  double total = 0, worst = 0;
  int n = 0;
  // Five rounds of the seven characters in "dish 12" give n = 35 timed keystrokes. Clearing the
  // field resets the filter and is not timed.
  for (int round = 0; round < 5; ++round) {
    search->clear();
    for (const char *k = keys; *k; ++k) {
      timer.restart();
      // The key is delivered synchronously, and repainting the grid's viewport forces its paint
      // inside the timed span.
      QTest::keyClick(search, *k);
      entry.grid()->viewport()->repaint();
      const double ms = timer.nsecsElapsed() / 1e6;
      total += ms;
      worst = std::max(worst, ms);
      ++n;
    }
  }
  entry.hide();

  timer.restart();
  MenuBoardScreen board(gallery.state());
  board.resize(1920, 1080);
  board.show();
  QImage boardFrame = board.grab().toImage();
  const double boardFirst = timer.nsecsElapsed() / 1e6;

  std::printf("order entry first painted frame: %.1f ms (5000 items)\n", entryFirst);
  std::printf("order entry search keystroke: mean %.2f ms, worst %.2f ms over %d keys\n", total / n,
              worst, n);
  std::printf("grid cells after '%s': %d\n", keys, entry.grid()->model()->rowCount());
  std::printf("menu board first painted frame: %.1f ms (5000 items, 12 groups)\n", boardFirst);
  // Exits with 1 if either grab produced an empty image.
  return entryFrame.isNull() || boardFrame.isNull() ? 1 : 0;
}
