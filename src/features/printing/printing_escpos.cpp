/*
 * Turns RGBA images into the printer's 1-bit raster and wraps packed rows in an ESC/POS job.
 * packMonochrome lays each pixel's grey over white and sets one bit when it is dark enough.
 * ditherLogo spreads the threshold error to its neighbours so a logo keeps its shades. Its output
 * is opaque black-and-white RGBA, which packMonochrome packs unchanged. escposRasterJob adds the
 * initialisation, the bands, the feed or cut, the copies and the drawer pulse.
 */
#include "features/printing/printing_escpos.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace kordal {

namespace {

[[noreturn]] void badImage(qsizetype length, int width, int height) {
  throw std::invalid_argument(QStringLiteral("image is %1 bytes, not %2 x %3 RGBA")
                                  .arg(length)
                                  .arg(width)
                                  .arg(height)
                                  .toStdString());
}

void checkImage(qsizetype length, int width, int height) {
  // Dividing the length instead of multiplying width × height × 4 cannot overflow. Example: 400
  // bytes at width 10 hold 10 rows, so height 10 passes and 11 throws.
  if (width < 1 || height < 1 || length / 4 / width < height) badImage(length, width, height);
}

} // namespace

QByteArray packMonochrome(const uchar *rgba, qsizetype length, int width, int height) {
  checkImage(length, width, height);
  const int stride = (width + 7) / 8;
  QByteArray out(qsizetype(stride) * height, '\0');
  auto *dst = reinterpret_cast<uchar *>(out.data());
  for (int y = 0; y < height; ++y) {
    // qsizetype keeps y × width × 4 from overflowing int on large images.
    const uchar *row = rgba + qsizetype(y) * width * 4;
    uchar *line = dst + qsizetype(y) * stride;
    for (int x = 0; x < width; ++x) {
      const uchar *p = row + x * 4;
      const int a = p[3];
      // A fully transparent pixel is paper, so it gets no dot.
      if (a == 0) continue;
      const int grey = (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000;
      // Grey laid over white. Example: black at alpha 128 gives (0 + 255 × 127) / 255 = 127, which
      // is below 160, so it prints.
      const int over = (grey * a + 255 * (255 - a)) / 255;
      // Example: x = 9 sets mask 0x40 in byte 1.
      if (over < 160) line[x >> 3] |= uchar(0x80 >> (x & 7));
    }
  }
  return out;
}

QByteArray packMonochrome(const QByteArray &rgba, int width, int height) {
  return packMonochrome(reinterpret_cast<const uchar *>(rgba.constData()), rgba.size(), width,
                        height);
}

QByteArray escFeed(int lines) { return QByteArray("\x1b\x64", 2) + char(uchar(lines)); }

QByteArray cashDrawerPulse() { return QByteArray("\x1b\x70\x00\x19\xfa\x1b\x70\x01\x19\xfa", 10); }

QByteArray escposRasterJob(const QByteArray &raster, int w, int copies, bool cut, bool drawer) {
  // w is bytes per row. The raster must be whole rows, and w ≤ 0 is rejected before it could
  // divide by zero.
  if (w <= 0 || raster.size() % w != 0)
    throw std::invalid_argument(
        QStringLiteral("%1 bytes is not rows of %2").arg(raster.size()).arg(w).toStdString());
  const qsizetype rows = raster.size() / w;
  QByteArray copy;
  // Room for the raster, one 8-byte header per band, the 5 setup bytes and the feed and cut.
  copy.reserve(raster.size() + (rows / 64 + 1) * 8 + 16);
  copy.append("\x1b\x40\x1b\x61\x00", 5);
  // Each band has its own GS v 0 header with the width in bytes and the band height, low byte
  // first. Example: 150 rows give bands of 64, 64 and 22.
  for (qsizetype r = 0; r < rows; r += 64) {
    const int band = int(std::min<qsizetype>(64, rows - r));
    const char header[] = {'\x1d',           '\x76',          '\x30',
                           '\x00',           char(w % 256),   char((w / 256) % 256),
                           char(band % 256), char(band / 256)};
    copy.append(header, 8);
    copy.append(raster.constData() + r * w, qsizetype(band) * w);
  }
  if (cut) {
    copy.append(escFeed(2));
    copy.append("\x1d\x56\x42\x00", 4);
  } else {
    copy.append(escFeed(4));
  }
  // One copy without a drawer needs no second buffer.
  if (copies <= 1 && !drawer) return copy;
  QByteArray job;
  const int count = std::max(copies, 1);
  job.reserve(copy.size() * count + 10);
  for (int i = 0; i < count; ++i) {
    // The pulse goes after the first copy's initialisation and alignment, so the drawer opens once
    // per job, not once per copy.
    if (i == 0 && drawer) {
      job.append(copy.left(5));
      job.append(cashDrawerPulse());
      job.append(copy.mid(5));
    } else {
      job.append(copy);
    }
  }
  return job;
}

QByteArray ditherLogo(const QByteArray &rgba, int width, int height) {
  checkImage(rgba.size(), width, height);
  const auto *src = reinterpret_cast<const uchar *>(rgba.constData());
  const qsizetype count = qsizetype(width) * height;
  std::vector<float> values(static_cast<std::size_t>(count));
  for (qsizetype i = 0; i < count; ++i) {
    const uchar *p = src + i * 4;
    const double a = p[3];
    const double l =
        ((299.0 * p[0] + 587.0 * p[1] + 114.0 * p[2]) / 1000.0 * a + 65025.0 - 255.0 * a) / 255.0;
    // Contrast stretch: 70 and below turns black, 200 and above turns white, and values in between
    // are linear. Example: 135 becomes 127.5.
    const double stretched = std::clamp((l - 70.0) / 130.0 * 255.0, 0.0, 255.0);
    values[i] = static_cast<float>(stretched);
  }
  QByteArray out(count * 4, '\0');
  auto *dst = reinterpret_cast<uchar *>(out.data());
  auto spread = [&](qsizetype index, double error, double share) {
    values[index] = static_cast<float>(double(values[index]) + error * share);
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const qsizetype i = qsizetype(y) * width + x;
      const double value = values[i];
      // A NaN value is taken as white and passes on no error.
      const double level = std::isnan(value) ? 255.0 : (value < 128.0 ? 0.0 : 255.0);
      uchar *p = dst + i * 4;
      p[0] = p[1] = p[2] = uchar(level);
      p[3] = 255;
      const double error = std::isnan(value) ? 0.0 : value - level;
      // Error goes only to pixels that have not been output yet: the next one in the row and three
      // in the row below.
      if (x + 1 < width) spread(i + 1, error, 7.0 / 16.0);
      if (y + 1 < height) {
        if (x > 0) spread(i + width - 1, error, 3.0 / 16.0);
        spread(i + width, error, 5.0 / 16.0);
        if (x + 1 < width) spread(i + width + 1, error, 1.0 / 16.0);
      }
    }
  }
  return out;
}

} // namespace kordal
