#pragma once
// Size class and text scale of the window a widget is in.

#include "core/responsive.h"

class QWidget;

namespace kordal {

// The name of the window property that holds the app's text scale factor.
inline constexpr char kTextScaleProperty[] = "kordalTextScale";

// The class of the width of w's window; compact without a widget.
WindowSize windowSizeOf(const QWidget *w);
// The text scale set on w's window (property "kordalTextScale"); 1.0 when unset or invalid.
double textScaleOf(const QWidget *w);

bool isAtLeast(const QWidget *w, WindowSize size);
double scaledSize(const QWidget *w, double size);
double pagePadding(const QWidget *w);
double largeScreenScale(const QWidget *w);

} // namespace kordal
