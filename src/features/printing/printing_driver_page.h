#pragma once
// A receipt on a printer driver's own page: the page the driver reports (DriverPage), the
// placement of the raster on one or more sheets of it (DriverFit), the device mode that asks
// for a custom paper size, and the PDF 1.4 document of 1-bit images that carries it.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace kordal {

struct DriverPage {
  int dpiX = 0;
  int dpiY = 0;
  int paperWidth = 0;
  int paperHeight = 0;
  int printableWidth = 0;
  int printableHeight = 0;
  int offsetX = 0;
  int offsetY = 0;

  bool isValid() const;
  int bottomMargin() const { return paperHeight - offsetY - printableHeight; }
  // "DriverPage(203x203 dpi, paper 576x800, printable 560x780 at 8,10)"
  QString toString() const;
  bool operator==(const DriverPage &) const = default;
};

// A page size in points, with no margins.
struct DriverPageFormat {
  double width = 0;
  double height = 0;
  bool operator==(const DriverPageFormat &) const = default;
};

struct DriverFit {
  DriverPage page;
  int dots = 0;
  int pixelX = 1; // device pixels per raster pixel across
  int pixelY = 1; // device pixels per raster row
  double scaleX = 0;
  double scaleY = 0;
  int rows = 0;
  int sheetLength = 0;
  QList<QPair<int, int>> sheets; // [first row, end row)

  DriverPageFormat pageFormat() const;
  // Width and length in tenths of a millimetre, each rounded.
  QPair<int, int> pageSizeTenthMm() const;
  QString toString() const;
};

// round(points × 254 / 72).
int pointsToTenthMm(double points);

// The placement of a receipt of the given height on the page, or none. The page was asked for
// with the given length (tenths of a millimetre); breaks are the receipt's cut positions (points).
std::optional<DriverFit> fitDriverPage(const DriverPage &page, int requestedTenthMm,
                                       const QList<double> &breaks, int dots, double marginMm,
                                       double contentHeight, double printableWidth);

// The PDF: one 1-bit image per sheet, max(copies, 1) × sheets pages. Throws
// std::invalid_argument when the raster is shorter than ceil(dots / 8) × rows.
QByteArray buildDriverPdf(const DriverFit &fit, const QByteArray &raster, int copies);

// DEVMODEW asking for a custom paper of width × length tenths of a millimetre, with the
// driver's private area (extra bytes) left zero.
QByteArray devModeFor(int widthTenthMm, int lengthTenthMm, int extra);

} // namespace kordal
