#pragma once
// The product logo ("assets/kordal-logo.webp", built in as ":/kordal/assets/kordal-logo.webp").

#include <QColor>
#include <QPixmap>

namespace kordal {

inline constexpr const char *kordalLogoResource = ":/kordal/assets/kordal-logo.webp";

// The logo scaled to size × size logical pixels for the device pixel ratio; a null pixmap
// when the image cannot be read (callers then show their fallback).
QPixmap kordalLogo(int size, qreal devicePixelRatio = 1.0);
// The logo in a rounded square of side × side with the corner radius; the square is filled
// with the fallback colour when the image cannot be read.
QPixmap roundedKordalLogo(int side, int radius, qreal devicePixelRatio, const QColor &fallback);

} // namespace kordal
