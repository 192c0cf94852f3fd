#pragma once
// 1-bit rasters and the ESC/POS job that prints them: packing RGBA into dots, the raster job
// with its bands, feed, cut, copies and drawer pulse, and the logo's error-diffusion dither.
// Pure functions; bad input throws std::invalid_argument and builds nothing.

#include <QByteArray>

namespace kordal {

// Rows of ceil(width / 8) bytes, most significant bit leftmost; a dot where the BT.601 grey
// over white is below 160.
QByteArray packMonochrome(const QByteArray &rgba, int width, int height);
QByteArray packMonochrome(const uchar *rgba, qsizetype length, int width, int height);

// ESC @, ESC a 0, GS v 0 bands of at most 64 rows, then ESC d 2 + GS V 66 0 (cut) or ESC d 4;
// repeated per copy, with the drawer pulse after the first copy's first 5 bytes.
QByteArray escposRasterJob(const QByteArray &raster, int bytesPerRow, int copies, bool cut,
                           bool drawer);

// ESC d n.
QByteArray escFeed(int lines);

// The two drawer pulses (pins 2 and 5).
QByteArray cashDrawerPulse();

// Black-and-white, fully opaque RGBA of the same size, by Floyd–Steinberg after a contrast stretch.
QByteArray ditherLogo(const QByteArray &rgba, int width, int height);

} // namespace kordal
