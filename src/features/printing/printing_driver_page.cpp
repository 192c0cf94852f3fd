/*
 * Decides how a receipt raster sits on the page a printer driver reports, and packs it for that
 * driver. fitDriverPage rescales the receipt's dot width to the driver's resolution and counts the
 * raster rows. It then either sizes one sheet to the content or splits the rows over several
 * sheets at the receipt's cut positions. buildDriverPdf turns that fit and a packed 1-bit raster
 * into a PDF with one image per sheet, repeated for each copy, and devModeFor builds the Windows
 * device mode that asks for a custom paper size. DriverPage lengths are device pixels, and sizes
 * exchanged with drivers are tenths of a millimetre.
 */
#include "features/printing/printing_driver_page.h"

#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kordal {

bool DriverPage::isValid() const {
  // fitDriverPage turns down any page that fails this: both resolutions and the printable area
  // must be positive, the offsets must not be negative, and the paper must hold the printable area
  // at its offset.
  return dpiX > 0 && dpiY > 0 && printableWidth > 0 && printableHeight > 0 && offsetX >= 0 &&
         offsetY >= 0 && paperWidth >= printableWidth + offsetX &&
         paperHeight >= printableHeight + offsetY;
}

QString DriverPage::toString() const {
  return QStringLiteral("DriverPage(%1x%2 dpi, paper %3x%4, printable %5x%6 at %7,%8)")
      .arg(dpiX)
      .arg(dpiY)
      .arg(paperWidth)
      .arg(paperHeight)
      .arg(printableWidth)
      .arg(printableHeight)
      .arg(offsetX)
      .arg(offsetY);
}

DriverPageFormat DriverFit::pageFormat() const {
  // Device pixels become points by 72 / dpi, after adding 0.05 pixel to each length. Example: 576
  // px at 203 dpi gives 576.05 × 72 / 203 ≈ 204.31 pt.
  return {(page.paperWidth + 0.05) * 72.0 / page.dpiX, (sheetLength + 0.05) * 72.0 / page.dpiY};
}

// Example: 204.31 pt × 254 / 72 ≈ 720.76, rounded to 721 tenths of a millimetre.
int pointsToTenthMm(double points) { return int(std::lround(points * 254.0 / 72.0)); }

// Built on pageFormat, so the sizes keep its 0.05-pixel pad before they are rounded.
QPair<int, int> DriverFit::pageSizeTenthMm() const {
  const DriverPageFormat format = pageFormat();
  return {pointsToTenthMm(format.width), pointsToTenthMm(format.height)};
}

QString DriverFit::toString() const {
  QStringList parts;
  for (const auto &[a, b] : sheets) parts.append(QStringLiteral("(%1, %2)").arg(a).arg(b));
  return QStringLiteral("DriverFit(%1: %2x%3 dots x%4/%5, sheets of %6: [%7])")
      .arg(page.toString())
      .arg(dots)
      .arg(rows)
      .arg(pixelX)
      .arg(pixelY)
      .arg(sheetLength)
      .arg(parts.join(QStringLiteral(", ")));
}

std::optional<DriverFit> fitDriverPage(const DriverPage &page, int requestedTenthMm,
                                       const QList<double> &breaks, int dots, double marginMm,
                                       double contentHeight, double printableWidth) {
  // The !(x > 0) tests also turn down NaN, so a fit never has a zero or undefined scale.
  if (!page.isValid() || dots <= 0 || !(printableWidth > 0) || !(contentHeight > 0))
    return std::nullopt;
  DriverFit fit;
  fit.page = page;
  // One raster pixel covers ceil(dpi / 600) device pixels, so the raster never goes above 600 per
  // inch: 1200 dpi gives 2, while 203 or 600 dpi give 1.
  fit.pixelX = (page.dpiX + 599) / 600;
  fit.pixelY = (page.dpiY + 599) / 600;
  const double dpiXr = double(page.dpiX) / fit.pixelX;
  const double dpiYr = double(page.dpiY) / fit.pixelY;
  // The receipt's dots are laid out at 203 per inch. They are rescaled to the effective resolution
  // and capped at the printable width in raster pixels. Example: 576 dots at 600 dpi give
  // lround(600 × 576 / 203) = 1702, which fits a 4800-pixel printable width.
  fit.dots = std::min(page.printableWidth / fit.pixelX, int(std::lround(dpiXr * dots / 203.0)));
  if (fit.dots <= 0) return std::nullopt;
  // scaleX maps content points across the printable width to dots. scaleY keeps the aspect through
  // the ratio of the effective resolutions, so it equals scaleX when dpiX and dpiY match.
  fit.scaleX = fit.dots / printableWidth;
  fit.scaleY = dpiYr * fit.scaleX / dpiXr;
  // Rounded up so a last partial row of content is kept.
  fit.rows = int(std::ceil(contentHeight * fit.scaleY));
  // The larger of the driver's unprintable bottom and the requested margin in device rows.
  // Example: 5 mm at 203 dpi is lround(39.96) = 40.
  const int bottom = std::max(page.bottomMargin(), int(std::lround(marginMm / 25.4 * page.dpiY)));
  // Every sheet must be at least one device pixel longer than the paper is wide, counted in
  // vertical pixels. Both branches below hold to this.
  const int shortest = int(std::ceil(double(page.paperWidth) * page.dpiY / page.dpiX)) + 1;
  // The cap on any sheet: a fixed factor times dpiY.
  const int longest = int(std::floor(129.00393700787401 * page.dpiY));
  // The full length the content needs: the top offset, every raster row in device pixels and the
  // bottom margin. qint64 keeps the product from overflowing int.
  const qint64 needed = qint64(page.offsetY) + qint64(fit.pixelY) * fit.rows + bottom;
  // True when the reported paper height is more than 1 mm away from the length asked for. Example:
  // asking 3000 tenths at 203 dpi is 2397.6 px, so a reported 2400 is within the 8 px allowed.
  const bool ignored =
      std::fabs(page.paperHeight - requestedTenthMm * double(page.dpiY) / 254.0) > page.dpiY / 25.4;
  // The rows are split over sheets when the content passes the cap, or when it passes the page and
  // the driver kept a length of its own. Otherwise a single sheet is sized to what is needed.
  if (needed > longest || (needed > page.paperHeight && ignored)) {
    fit.sheetLength = std::min(page.paperHeight, longest);
    // The raster rows that fit between the top offset and the bottom margin. The split is refused
    // when a sheet is below the minimum length or holds less than half an inch of rows.
    const int perSheet = (fit.sheetLength - page.offsetY - bottom) / fit.pixelY;
    if (fit.sheetLength < shortest || fit.pixelY * perSheet < page.dpiY / 2) return std::nullopt;
    QList<int> cuts;
    for (double y : breaks) {
      const int row = int(std::lround(y * fit.scaleY));
      // Cuts at row 0 or at the end, or beyond them, would make empty sheets, so they are dropped.
      if (row > 0 && row < fit.rows) cuts.append(row);
    }
    std::sort(cuts.begin(), cuts.end());
    int start = 0;
    // Example: perSheet 1000, rows 2500 and cuts at 800 and 1700 give the sheets [0,800),
    // [800,1700) and [1700,2500).
    while (fit.rows - start > perSheet) {
      // The last break in (start, start + perSheet], else a full sheet.
      int end = start + perSheet;
      for (auto it = cuts.crbegin(); it != cuts.crend(); ++it) {
        if (*it > start && *it <= start + perSheet) {
          end = *it;
          break;
        }
      }
      fit.sheets.append({start, end});
      start = end;
    }
    // The rest, at most perSheet rows, fills the last sheet.
    fit.sheets.append({start, fit.rows});
  } else {
    // needed clamped between the shortest and longest allowed lengths.
    fit.sheetLength = int(std::min<qint64>(std::max<qint64>(needed, shortest), longest));
    fit.sheets.append({0, fit.rows});
  }
  return fit;
}

namespace {

// Fixed notation with five decimals: with 'f', QByteArray::number never writes an exponent, and
// PDF numbers cannot carry one.
QByteArray real(double value) { return QByteArray::number(value, 'f', 5); }

QByteArray zlibStream(const QByteArray &data) {
  // qCompress gives a 4-byte length, then the zlib stream (window 15, memory level 8).
  return qCompress(data, 6).mid(4);
}

} // namespace

// Objects are numbered in the order they are written. 1 is the catalog and 2 the page tree. Each
// sheet then gets an image (3 + 2i) and a content stream (4 + 2i), and the pages follow from 2 ×
// sheets + 3. Kids and resource references are computed from this order ahead of time, so the
// write order must stay as it is.
QByteArray buildDriverPdf(const DriverFit &fit, const QByteArray &raster, int copies) {
  const int stride = (fit.dots + 7) / 8;
  // stride is whole bytes per row. Example: 1702 dots give 213 bytes.
  const qint64 needed = qint64(stride) * fit.rows;
  if (raster.size() < needed)
    throw std::invalid_argument(QStringLiteral("%1 bytes is not %2 x %3")
                                    .arg(raster.size())
                                    .arg(stride)
                                    .arg(fit.rows)
                                    .toStdString());
  const int sheetCount = int(fit.sheets.size());
  const int pages = std::max(copies, 1) * sheetCount;
  QByteArray pdf("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  QList<qsizetype> offsets;
  // The byte offset is recorded for the xref before the object is written, so the object number is
  // the 1-based count of offsets.
  auto object = [&](const QByteArray &dictionary, const QByteArray *stream = nullptr) {
    offsets.append(pdf.size());
    pdf += QByteArray::number(offsets.size()) + " 0 obj\n" + dictionary + "\n";
    if (stream) pdf += "stream\n" + *stream + "\nendstream\n";
    pdf += "endobj\n";
  };
  object("<< /Type /Catalog /Pages 2 0 R >>");
  QByteArrayList kids;
  // Example: 2 sheets and 3 copies give 6 pages, numbered 7 to 12.
  for (int k = 2 * sheetCount + 3; k <= 2 * sheetCount + 2 + pages; ++k)
    kids.append(QByteArray::number(k) + " 0 R");
  object("<< /Type /Pages /Count " + QByteArray::number(pages) + " /Kids [" + kids.join(' ') +
         "] >>");
  const double px = 72.0 / fit.page.dpiX;
  const double py = 72.0 / fit.page.dpiY;
  for (const auto &[a, b] : fit.sheets) {
    // Each sheet's rows [a, b) are cut from the packed raster as whole rows.
    const QByteArray data =
        zlibStream(raster.mid(qsizetype(a) * stride, qsizetype(b - a) * stride));
    // With /Decode [1 0] a set bit paints black on DeviceGray.
    object("<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(fit.dots) +
               " /Height " + QByteArray::number(b - a) +
               " /ColorSpace /DeviceGray /BitsPerComponent 1 /Decode [1 0] /Filter /FlateDecode "
               "/Length " +
               QByteArray::number(data.size()) + " >>",
           &data);
    // k is the sheet's height in device pixels. Width and height are converted to points, and y is
    // measured up from the page bottom, so it is the page height minus the top offset and the
    // image height.
    const double k = double(b - a) * fit.pixelY;
    const double w = (fit.dots * fit.pixelX - 0.5) * px;
    const double h = (k - 0.5) * py;
    const double x = (fit.page.offsetX + 0.25) * px;
    const double y = (fit.sheetLength + 0.05) * py - (fit.page.offsetY + k - 0.25) * py;
    // cm scales the unit image to w × h and moves it to (x, y).
    const QByteArray content =
        "q " + real(w) + " 0 0 " + real(h) + " " + real(x) + " " + real(y) + " cm /Im Do Q";
    object("<< /Length " + QByteArray::number(content.size()) + " >>", &content);
  }
  const DriverPageFormat format = fit.pageFormat();
  for (int j = 0; j < pages; ++j) {
    // Pages cycle through the sheets, so every copy of a sheet points to the same image and
    // content objects.
    const int i = j % sheetCount;
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + real(format.width) + " " +
           real(format.height) + "] /Resources << /XObject << /Im " +
           QByteArray::number(3 + 2 * i) + " 0 R >> >> /Contents " + QByteArray::number(4 + 2 * i) +
           " 0 R >>");
  }
  const qsizetype xref = pdf.size();
  // Entry 0 heads the free list. Each entry is 20 bytes, as the xref format requires: a 10-digit
  // offset, the generation, n, and CR LF.
  pdf += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f\r\n";
  for (qsizetype offset : offsets)
    pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n\r\n";
  pdf += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  return pdf;
}

// In the DEVMODEW layout these offsets are dmSize, dmDriverExtra, dmFields, dmOrientation,
// dmPaperSize, dmPaperLength and dmPaperWidth. The longer side goes to the length, and landscape
// is chosen when the width is the larger. Example: 800 × 3000 gives portrait, with length 3000 and
// width 800.
QByteArray devModeFor(int widthTenthMm, int lengthTenthMm, int extra) {
  // A negative extra counts as none.
  QByteArray mode(220 + std::max(extra, 0), '\0');
  auto *p = reinterpret_cast<uchar *>(mode.data());
  qToLittleEndian<quint16>(220, p + 68);
  qToLittleEndian<quint16>(quint16(std::max(extra, 0)), p + 70);
  qToLittleEndian<quint32>(15, p + 72);
  qToLittleEndian<quint16>(widthTenthMm > lengthTenthMm ? 2 : 1, p + 76);
  qToLittleEndian<quint16>(0, p + 78);
  qToLittleEndian<quint16>(quint16(std::max(widthTenthMm, lengthTenthMm)), p + 80);
  qToLittleEndian<quint16>(quint16(std::min(widthTenthMm, lengthTenthMm)), p + 82);
  return mode;
}

} // namespace kordal
