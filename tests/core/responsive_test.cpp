/*
 * Checks how a window width maps to a size class, each class's minimum width and name, the
 * ordering used by isAtLeast, and the sizing helpers. The helpers cover page padding and size
 * scaling by a text scale factor, the large-screen scale, and the number of grid columns that fit
 * tiles into an available width.
 */
#include "core/responsive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kordal;

// Each class starts at its minimum and runs to just below the next. Negative and NaN widths fall
// to compact.
TEST(Responsive, WidthBoundaries) {
  const struct {
    double width;
    WindowSize size;
  } cases[] = {
      {0, WindowSize::compact},       {599.9, WindowSize::compact},
      {600, WindowSize::medium},      {839.9, WindowSize::medium},
      {840, WindowSize::expanded},    {1199.9, WindowSize::expanded},
      {1200, WindowSize::large},      {1599.9, WindowSize::large},
      {1600, WindowSize::extraLarge}, {3840, WindowSize::extraLarge},
      {-1, WindowSize::compact},      {std::nan(""), WindowSize::compact},
  };
  for (const auto &c : cases) EXPECT_EQ(windowSizeForWidth(c.width), c.size) << c.width;
}

TEST(Responsive, MinimumWidthsAndNames) {
  const struct {
    WindowSize size;
    double minimum;
    const char *text;
  } cases[] = {
      {WindowSize::compact, 0, "WindowSize.compact"},
      {WindowSize::medium, 600, "WindowSize.medium"},
      {WindowSize::expanded, 840, "WindowSize.expanded"},
      {WindowSize::large, 1200, "WindowSize.large"},
      {WindowSize::extraLarge, 1600, "WindowSize.extraLarge"},
  };
  // Feeding each minimum back in proves the boundaries are inclusive at the bottom.
  for (const auto &c : cases) {
    EXPECT_EQ(minimumWidth(c.size), c.minimum);
    EXPECT_EQ(toString(c.size), c.text);
    EXPECT_EQ(windowSizeForWidth(c.minimum), c.size);
  }
}

TEST(Responsive, IsAtLeast) {
  const WindowSize all[] = {WindowSize::compact, WindowSize::medium, WindowSize::expanded,
                            WindowSize::large, WindowSize::extraLarge};
  for (WindowSize current : all) {
    EXPECT_TRUE(isAtLeast(current, WindowSize::compact));
    EXPECT_TRUE(isAtLeast(current, current));
  }
  EXPECT_FALSE(isAtLeast(WindowSize::medium, WindowSize::expanded));
  EXPECT_TRUE(isAtLeast(WindowSize::extraLarge, WindowSize::large));
  EXPECT_FALSE(isAtLeast(WindowSize::large, WindowSize::extraLarge));
}

// Expanded and extraLarge pad 24 and medium pads 16. A scale below 1 leaves padding as is, while
// 1.15 gives 27.6. scaledSize never shrinks, so 10 at 0.5 stays 10 and at 1.3 becomes 13.
TEST(Responsive, ScaledSizeAndPadding) {
  EXPECT_DOUBLE_EQ(pagePadding(WindowSize::expanded, 0.85), 24);
  EXPECT_DOUBLE_EQ(pagePadding(WindowSize::expanded, 1.15), 27.6);
  EXPECT_DOUBLE_EQ(pagePadding(WindowSize::medium, 1.0), 16);
  EXPECT_DOUBLE_EQ(pagePadding(WindowSize::compact, 1.5), 24);
  EXPECT_DOUBLE_EQ(pagePadding(WindowSize::extraLarge, 1.0), 24);
  EXPECT_DOUBLE_EQ(scaledSize(10, 0.5), 10);
  EXPECT_DOUBLE_EQ(scaledSize(10, 1.3), 13);
}

// Only extraLarge scales up, to 1.3. The other sizes keep 1.0.
TEST(Responsive, LargeScreenScale) {
  EXPECT_DOUBLE_EQ(largeScreenScale(WindowSize::extraLarge), 1.3);
  EXPECT_DOUBLE_EQ(largeScreenScale(WindowSize::large), 1.0);
  EXPECT_DOUBLE_EQ(largeScreenScale(WindowSize::compact), 1.0);
}

// Columns are the available width over the tile width, rounded half up, then clamped to the min
// and max bounds. 1000 over 0 is infinite and so gives max, while 0 over 0, a negative tile and a
// NaN width give min.
TEST(Responsive, GridColumns) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double available, tile;
    int min, max, columns;
  } cases[] = {
      {1000, 240, 1, 8, 4}, // 4.17
      {1100, 200, 1, 8, 6}, // 5.5 rounds up
      {100, 400, 1, 8, 1},  // 0.25 rounds to 0
      {5000, 200, 1, 8, 8}, // 25
      {900, 200, 1, 8, 5},  // 4.5 rounds up
      {700, 200, 1, 8, 4},  // 3.5
      {600, 200, 2, 3, 3},  {100, 200, 2, 3, 2},
      {1000, 0, 1, 8, 8}, // no tile width: as many as allowed
      {0, 0, 1, 8, 1},      {1000, -100, 1, 8, 1},
      {inf, 100, 1, 8, 8},  {std::nan(""), 100, 2, 8, 2},
  };
  for (const auto &c : cases)
    EXPECT_EQ(gridColumns(c.available, c.tile, c.min, c.max), c.columns)
        << c.available << " / " << c.tile;
  // With the default bounds, 1000 over 240 still gives 4.
  EXPECT_EQ(gridColumns(1000, 240), 4);
}
