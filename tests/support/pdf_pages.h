#pragma once
// A PDF read back by Qt PDF: its pages as pictures and as the text a reader selects, and a
// comparison of two pictures that tolerates the antialiased edges of glyphs. Tests that include
// this link Qt6::Pdf.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QString>

#include <cmath>
#include <cstdlib>

namespace kordal::testing {

class PdfPages {
public:
  explicit PdfPages(const QByteArray &pdf) : _bytes(pdf), _buffer(&_bytes) {
    _buffer.open(QIODevice::ReadOnly);
    _document.load(&_buffer);
  }
  int count() const {
    return _document.status() == QPdfDocument::Status::Ready ? _document.pageCount() : 0;
  }
  QSizeF size(int page) const { return _document.pagePointSize(page); }
  // The page (from 0) at the given pixels per point, on white.
  QImage picture(int page, double scale) {
    const QSizeF points = size(page);
    const QSize pixels(int(std::lround(points.width() * scale)),
                       int(std::lround(points.height() * scale)));
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(QPoint(0, 0), _document.render(page, pixels));
    painter.end();
    return image;
  }
  // The page at the given width in pixels (its height in proportion), on white.
  QImage pictureAtWidth(int page, int width) {
    const QSizeF points = size(page);
    return picture(page, points.width() > 0 ? width / points.width() : 1.0);
  }
  // Every text of the page as a PDF reader selects it.
  QString text(int page) { return _document.getAllText(page).text(); }

private:
  QByteArray _bytes;
  QBuffer _buffer;
  QPdfDocument _document;
};

// The share of places whose grey levels differ by more than a quarter of the range, the
// pictures seen at 1/shrink of their size (coarser for pages that were pictures, whose small
// text antialiases differently).
inline double differingShare(const QImage &a, const QImage &b, int shrink = 2) {
  if (a.size() != b.size()) return 1;
  const QSize seen = a.size() / shrink;
  const QImage left = a.scaled(seen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                          .convertToFormat(QImage::Format_Grayscale8);
  const QImage right = b.scaled(seen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_Grayscale8);
  qint64 differing = 0;
  for (int y = 0; y < left.height(); ++y) {
    const uchar *one = left.constScanLine(y);
    const uchar *other = right.constScanLine(y);
    for (int x = 0; x < left.width(); ++x)
      if (std::abs(int(one[x]) - int(other[x])) > 64) ++differing;
  }
  return double(differing) / (double(left.width()) * left.height());
}

// Pixels darker than light grey.
inline double inkShare(const QImage &image) {
  const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  qint64 dark = 0;
  for (int y = 0; y < grey.height(); ++y) {
    const uchar *row = grey.constScanLine(y);
    for (int x = 0; x < grey.width(); ++x)
      if (row[x] < 192) ++dark;
  }
  return double(dark) / (double(grey.width()) * grey.height());
}

// The picture drawn again moved by (dx, dy) pixels, on white.
inline QImage shiftedPicture(const QImage &image, double dx, double dy) {
  QImage out(image.size(), QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter painter(&out);
  painter.drawImage(QPointF(dx, dy), image);
  painter.end();
  return out;
}

} // namespace kordal::testing
