#pragma once
// Size classes of the window and the layout sizes that follow from them. The widget-side
// readers (windowSizeOf, textScaleOf) live in the UI kit; these take the values directly.

#include <QString>

namespace kordal {

enum class WindowSize { compact, medium, expanded, large, extraLarge };

// The smallest window width, in logical pixels, of the class.
double minimumWidth(WindowSize size);
// The largest class whose minimum width is not above width.
WindowSize windowSizeForWidth(double width);
// "WindowSize.compact", "WindowSize.extraLarge", ...
QString toString(WindowSize size);

// True when current is the given class or a larger one.
bool isAtLeast(WindowSize current, WindowSize size);
// size × the larger of textScale and 1: sizes grow with large text, never shrink.
double scaledSize(double size, double textScale);
// The page margin: 24 from expanded up, else 16, scaled with the text.
double pagePadding(WindowSize current, double textScale);
// 1.3 on extra-large windows, else 1.0.
double largeScreenScale(WindowSize current);
// available ÷ tile rounded half away from zero, clamped to [min, max].
int gridColumns(double available, double tile, int min = 1, int max = 8);

} // namespace kordal
