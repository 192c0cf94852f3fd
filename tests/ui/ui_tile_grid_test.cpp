#include "ui/ui_tile_grid.h"

#include <gtest/gtest.h>

#include <QSpacerItem>

#include <vector>

using namespace kordal;

namespace {

// A layout of fixed-height tiles (spacers: no widgets needed) with a set number of columns.
struct TileGrid {
  TileGrid(int columns, int gap, std::vector<int> heights)
      : layout([columns](int) { return columns; }, gap, 200) {
    for (int h : heights) add(h);
  }
  void add(int height) { layout.addItem(new QSpacerItem(10, height)); }
  QRect tile(int index) const { return layout.itemAt(index)->geometry(); }
  TileGridLayout layout;
};

struct Arrangement {
  const char *name;
  int width;
  int columns;
  int gap;
  std::vector<int> heights;
  std::vector<QRect> tiles;
  int height;
  int tileWidth;
};

// Each row is as tall as its tallest tile; tiles share the width less the gaps; a columns
// count below one still lays out one column.
TEST(TileGridLayout, PlacesTilesInRowsOfTheColumnsTheWidthGives) {
  const std::vector<Arrangement> cases = {
      {"two columns",
       300,
       2,
       10,
       {40, 60, 30},
       {QRect(0, 0, 145, 60), QRect(155, 0, 145, 60), QRect(0, 70, 145, 30)},
       100,
       145},
      {"three columns, a fraction of a pixel each",
       101,
       3,
       12,
       {20, 20, 20},
       {QRect(0, 0, 25, 20), QRect(37, 0, 25, 20), QRect(75, 0, 25, 20)},
       20,
       25},
      {"no columns asked",
       120,
       0,
       8,
       {15, 25},
       {QRect(0, 0, 120, 15), QRect(0, 23, 120, 25)},
       48,
       120},
      {"no tiles", 300, 2, 10, {}, {}, 0, 145},
  };
  for (const Arrangement &c : cases) {
    SCOPED_TRACE(c.name);
    TileGrid grid(c.columns, c.gap, c.heights);
    EXPECT_EQ(grid.layout.heightForWidth(c.width), c.height);
    grid.layout.setGeometry(QRect(0, 0, c.width, c.height));
    for (int i = 0; i < int(c.tiles.size()); ++i) EXPECT_EQ(grid.tile(i), c.tiles[size_t(i)]) << i;
    EXPECT_EQ(grid.layout.columns(), std::max(1, c.columns));
    EXPECT_EQ(grid.layout.tileWidth(), c.tileWidth);
  }
}

// The measured height is kept per width, and a tile added or taken, or an invalidation, measures
// it again.
TEST(TileGridLayout, HeightFollowsTheTilesAfterItWasMeasured) {
  TileGrid grid(2, 10, {40, 60});
  EXPECT_EQ(grid.layout.heightForWidth(300), 60);
  grid.add(30);
  EXPECT_EQ(grid.layout.heightForWidth(300), 100);
  delete grid.layout.takeAt(2);
  EXPECT_EQ(grid.layout.heightForWidth(300), 60);
  static_cast<QSpacerItem *>(grid.layout.itemAt(1))->changeSize(10, 90);
  grid.layout.invalidate();
  EXPECT_EQ(grid.layout.heightForWidth(300), 90);
  EXPECT_EQ(grid.layout.sizeHint(), QSize(200, 90));
}

} // namespace
