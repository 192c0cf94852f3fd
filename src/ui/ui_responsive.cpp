/*
 * Reads the size class and text scale from the top-level window that holds a widget, and hands
 * them to the width- and scale-based helpers.
 */
#include "ui/ui_responsive.h"

#include <QVariant>
#include <QWidget>

#include <cmath>

namespace kordal {

WindowSize windowSizeOf(const QWidget *w) {
  if (!w) return WindowSize::compact;
  return windowSizeForWidth(w->window()->width());
}

double textScaleOf(const QWidget *w) {
  if (!w) return 1.0;
  bool ok = false;
  const double scale = w->window()->property(kTextScaleProperty).toDouble(&ok);
  // A missing, non-numeric, NaN, infinite, zero or negative value falls back to 1.0, so a stray 0
  // cannot shrink every scaled size to nothing.
  return ok && std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

bool isAtLeast(const QWidget *w, WindowSize size) { return isAtLeast(windowSizeOf(w), size); }

double scaledSize(const QWidget *w, double size) { return scaledSize(size, textScaleOf(w)); }

double pagePadding(const QWidget *w) { return pagePadding(windowSizeOf(w), textScaleOf(w)); }

double largeScreenScale(const QWidget *w) { return largeScreenScale(windowSizeOf(w)); }

} // namespace kordal
