#pragma once
// Decodes QR symbols with zbar (binary mode, so UTF-8 compares byte for byte). Tests that
// include this link PkgConfig::ZBAR.

#include "features/printing/printing_qr.h"

#include <QByteArray>
#include <QImage>

#include <zbar.h>

#include <vector>

namespace kordal::testing {

// The bytes of every QR symbol found in the picture (turned grey; give it a white margin).
inline std::vector<QByteArray> decodeQrImage(const QImage &picture) {
  using namespace zbar;
  const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
  const int width = grey.width(), height = grey.height();
  std::vector<unsigned char> pixels(std::size_t(width) * height);
  for (int y = 0; y < height; ++y)
    std::copy_n(grey.constScanLine(y), width, pixels.begin() + std::ptrdiff_t(y) * width);
  zbar_image_scanner_t *scanner = zbar_image_scanner_create();
  zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
  zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
  zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);
  zbar_image_t *image = zbar_image_create();
  zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
  zbar_image_set_size(image, unsigned(width), unsigned(height));
  zbar_image_set_data(image, pixels.data(), pixels.size(), nullptr);
  std::vector<QByteArray> found;
  if (zbar_scan_image(scanner, image) > 0) {
    for (const zbar_symbol_t *s = zbar_image_first_symbol(image); s; s = zbar_symbol_next(s))
      found.emplace_back(zbar_symbol_get_data(s), int(zbar_symbol_get_data_length(s)));
  }
  zbar_image_destroy(image);
  zbar_image_scanner_destroy(scanner);
  return found;
}

// A matrix drawn 4 pixels a module with a 4-module quiet zone, decoded.
inline std::vector<QByteArray> decodeQrMatrix(const QrMatrix &m) {
  const int scale = 4, quiet = 4;
  const int side = (m.size + 2 * quiet) * scale;
  QImage picture(side, side, QImage::Format_Grayscale8);
  picture.fill(255);
  for (int r = 0; r < m.size; ++r)
    for (int c = 0; c < m.size; ++c)
      if (m.dark(r, c))
        for (int y = 0; y < scale; ++y)
          for (int x = 0; x < scale; ++x)
            picture.scanLine((r + quiet) * scale + y)[(c + quiet) * scale + x] = 0;
  return decodeQrImage(picture);
}

} // namespace kordal::testing
