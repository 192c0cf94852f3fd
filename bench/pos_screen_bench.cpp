// The POS screen offscreen with a 5 000-dish menu: the first painted frame, and one search
// keystroke (filter, grid relayout, paint). Prints its figures.
#include "bench_pos_menu.h"
#include "features/pos/pos_item_grid.h"
#include "features/pos/pos_screen.h"
#include "gallery_state.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <cstdio>

int main(int argc, char **argv) {
  // The offscreen platform is set before the application is created, so no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  using namespace kordal;
  GalleryState gallery;
  const Json items = benchMenuItems();
  // The menu is installed before the screen is built, so the first frame already holds all 5 000
  // dishes.
  AppStateProbe(gallery.state()).setPosMenu(Json{{"items", items}});

  QElapsedTimer timer;
  timer.start();
  PosScreen screen(gallery.state());
  screen.resize(1280, 800);
  screen.show();
  // Grabbing forces a paint, so the first-frame time covers construction through the painted
  // image.
  QImage frame = screen.grab().toImage();
  const double firstFrame = timer.nsecsElapsed() / 1e6;

  auto *search = screen.findChild<QLineEdit *>(QStringLiteral("pos-search"));
  const char *keys = "dish 12";
  double total = 0, worst = 0;
  int n = 0;
  for (int round = 0; round < 5; ++round) {
    // Both the field and the state's search are reset, so each of the five rounds filters from the
    // full menu again.
    search->clear();
    screen.state().setSearch({});
    for (const char *k = keys; *k; ++k) {
      timer.restart();
      QTest::keyClick(search, *k);
      // A synchronous repaint puts the paint inside each keystroke's time.
      screen.grid()->viewport()->repaint();
      const double ms = timer.nsecsElapsed() / 1e6;
      total += ms;
      worst = std::max(worst, ms);
      ++n;
    }
  }
  std::printf("first painted frame: %.1f ms (5000 items)\n", firstFrame);
  std::printf("search keystroke: mean %.2f ms, worst %.2f ms over %d keys\n", total / n, worst, n);
  std::printf("grid rows after '%s': %d\n", keys, screen.grid()->model()->rowCount());
  // Exits with 1 if the first frame came back empty.
  return frame.isNull() ? 1 : 0;
}
