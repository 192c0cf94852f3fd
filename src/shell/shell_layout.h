#pragma once
// The shell's layout by window size: which navigation surrounds the pages, the bar heights
// and the text scale of the whole shell. Pure, so the thresholds are tested without a window.

#include "core/responsive.h"

#include <QSizeF>

namespace kordal {

enum class ShellLayoutKind {
  compact, // mobile top bar above, bottom navigation bar below
  medium,  // mobile top bar above, navigation rail on the left
  large,   // desktop sidebar on the left, desktop top bar in the content column
};

inline constexpr double kShortWindowHeight = 780;
// The toolkit's default height of a bottom navigation bar.
inline constexpr int kDefaultBottomBarHeight = 80;

// Height below 780 logical pixels (780 itself is not short).
bool isShortWindow(double height);

struct ShellLayout {
  ShellLayoutKind kind = ShellLayoutKind::compact;
  WindowSize sizeClass = WindowSize::compact;
  bool shortWindow = false;
  // Medium layout: the rail shows its labels (expanded width and not short).
  bool railExtended = false;
  // The text scale inside the shell: the app's, times 1.3 on extra-large windows.
  double textScale = 1.0;
  // scaledSize(50) when short, else scaledSize(62), at the app's text scale.
  double mobileBarHeight = 62;
  // 56 when short, else the toolkit's default.
  int bottomBarHeight = kDefaultBottomBarHeight;
  // scaledSize(56) when short, else scaledSize(64), at the shell's text scale.
  double desktopBarHeight = 64;

  bool operator==(const ShellLayout &) const = default;
};

// The layout for a window of the size (logical pixels) at the app's text scale factor.
ShellLayout shellLayoutFor(QSizeF windowSize, double appTextScale);

} // namespace kordal
