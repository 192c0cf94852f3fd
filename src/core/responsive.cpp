/*
 * Maps a window width onto one of five size classes through a table kept in enum order, and
 * derives layout sizes from the class and the text scale. classOf indexes the table by the enum's
 * value, so both the table order and each entry's size must match the enum.
 */
#include "core/responsive.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kordal {
namespace {

struct SizeClass {
  WindowSize size;
  double minimumWidth;
  const char *name;
};

// Entries stay in enum order with rising minimum widths, since classOf indexes by enum value and
// windowSizeForWidth scans from the end.
constexpr std::array<SizeClass, 5> kClasses = {{
    {WindowSize::compact, 0, "compact"},
    {WindowSize::medium, 600, "medium"},
    {WindowSize::expanded, 840, "expanded"},
    {WindowSize::large, 1200, "large"},
    {WindowSize::extraLarge, 1600, "extraLarge"},
}};

const SizeClass &classOf(WindowSize size) { return kClasses[static_cast<size_t>(size)]; }

} // namespace

double minimumWidth(WindowSize size) { return classOf(size).minimumWidth; }

// Scans from the widest class down: a width of 900 passes 1600 and 1200 and stops at expanded
// (840). A NaN compares false with every minimum and falls through.
WindowSize windowSizeForWidth(double width) {
  for (auto it = kClasses.rbegin(); it != kClasses.rend(); ++it)
    if (it->minimumWidth <= width) return it->size;
  return WindowSize::compact; // negative or NaN widths
}

QString toString(WindowSize size) {
  return QStringLiteral("WindowSize.") + QLatin1String(classOf(size).name);
}

bool isAtLeast(WindowSize current, WindowSize size) {
  return static_cast<int>(current) >= static_cast<int>(size);
}

// A textScale of 0.8 counts as 1, so 16 stays 16; 1.5 turns 16 into 24.
double scaledSize(double size, double textScale) { return size * std::max(textScale, 1.0); }

double pagePadding(WindowSize current, double textScale) {
  return scaledSize(isAtLeast(current, WindowSize::expanded) ? 24 : 16, textScale);
}

double largeScreenScale(WindowSize current) {
  return current == WindowSize::extraLarge ? 1.3 : 1.0;
}

// available 1000 and tile 280 give a ratio of 3.57, which rounds to 4 columns; a zero tile under a
// positive width gives infinity, which takes max.
int gridColumns(double available, double tile, int min, int max) {
  const double ratio = available / tile;
  int columns = min;
  // A zero or negative tile, or a NaN width, gives a ratio with no whole number: the bounds.
  if (!std::isnan(ratio)) {
    const double rounded = std::round(ratio);
    if (rounded >= max)
      columns = max;
    else if (rounded > min)
      columns = static_cast<int>(rounded);
  }
  return std::max(min, std::min(columns, max));
}

} // namespace kordal
