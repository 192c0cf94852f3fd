#pragma once
// Text contrast on the theme's colours, and the readable ink of each badge tone.

#include "ui/ui_theme.h"

#include <QColor>

namespace kordal {

// The contrast ratio of two opaque colours by their relative luminance (1 … 21).
double contrastRatio(const QColor &a, const QColor &b);
// top (with its alpha) painted over the opaque bottom.
QColor blendOver(const QColor &top, const QColor &bottom);
// What a badge of the tone is filled with over the background: the tone at 12 % opacity.
QColor badgeFill(StatusTone tone, ThemeMode mode, const QColor &background);
// The text and dot colour of a badge: the tone's colour, darkened on the light theme and
// lightened on the dark one until it reads at 4.5:1 on its fill over the page background and
// over the surface.
QColor badgeInk(StatusTone tone, ThemeMode mode);
QColor badgeInk(StatusTone tone);
// A tone's colour as text on the page or a card: as badgeInk, on the page background and on the
// surface themselves.
QColor toneTextInk(StatusTone tone, ThemeMode mode);

} // namespace kordal
