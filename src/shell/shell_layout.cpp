/*
 * Turns a window's logical size and the app's text scale into a ShellLayout: the width picks the
 * size class and navigation kind, and the height picks the short flag and the bar heights.
 */
#include "shell/shell_layout.h"

namespace kordal {

bool isShortWindow(double height) { return height < kShortWindowHeight; }

ShellLayout shellLayoutFor(QSizeF windowSize, double appTextScale) {
  ShellLayout layout;
  layout.sizeClass = windowSizeForWidth(windowSize.width());
  layout.shortWindow = isShortWindow(windowSize.height());
  if (isAtLeast(layout.sizeClass, WindowSize::large))
    layout.kind = ShellLayoutKind::large;
  else if (isAtLeast(layout.sizeClass, WindowSize::medium))
    layout.kind = ShellLayoutKind::medium;
  else
    layout.kind = ShellLayoutKind::compact;
  layout.railExtended = layout.kind == ShellLayoutKind::medium &&
                        isAtLeast(layout.sizeClass, WindowSize::expanded) && !layout.shortWindow;
  layout.textScale = appTextScale * largeScreenScale(layout.sizeClass);
  // The mobile bar scales by the app's factor only, while the desktop bar scales by the shell's,
  // which adds the extra-large factor.
  layout.mobileBarHeight = scaledSize(layout.shortWindow ? 50 : 62, appTextScale);
  layout.bottomBarHeight = layout.shortWindow ? 56 : kDefaultBottomBarHeight;
  layout.desktopBarHeight = scaledSize(layout.shortWindow ? 56 : 64, layout.textScale);
  return layout;
}

} // namespace kordal
