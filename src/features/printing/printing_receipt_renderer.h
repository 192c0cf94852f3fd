#pragma once
// Receipt rows laid out in points on a strip as wide as the paper's printable area and painted
// as pictures: 1-bit strips for ESC/POS and driver pages, PNGs for the preview and plain PDF
// pages. Text uses the embedded fonts (Inter, then Noto Sans Bengali), which the program
// registers at start, so a receipt looks the same on every machine.

#include "features/printing/printing_receipt.h"
#include "features/printing/printing_receipt_rows.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QPainter;

namespace kordal {

// The receipt's text font at a size in layout points: the embedded families first.
QFont receiptFont(double size, bool bold);

// Proportional sizing of customer receipts: every size is a multiple of unit.
struct ReceiptSlip {
  double unit = 0.675; // (paper − 2 × margin) × 0.75 / paper
  bool compact = false;
  static ReceiptSlip fromSettings(const PrinterSettings &settings);
};

// 4 mm on paper of 70 mm or more, else 5 mm.
double receiptMarginMm(double paperMm);
// 576 dots on paper of 70 mm or more, else 384.
int receiptDots(double paperMm);
// (paper − 2 × margin) × 72 / 25.4 points.
double receiptPrintableWidth(double paperMm);

struct LogoArt {
  QImage image; // black and white, at the raster's resolution
  double pixelScale = 1;
  double width = 0;  // points
  double height = 0; // points
};

// The logo drawn to fit (within the height limit when given, else 60 % of the width and 27 %
// of it in height), dithered; none when the bytes do not decode.
std::optional<LogoArt> makeLogoArt(const QByteArray &bytes, std::optional<double> heightLimit,
                                   double printable, double scale);

// One laid-out row: its height, its painter (canvas, top) and where a page may end inside it.
struct LaidRow {
  double height = 0;
  std::function<void(QPainter &, double)> paint;
  QList<double> breaks;
};

// A laid-out receipt; paint draws the rows that touch [from, to].
struct PaintedReceipt {
  double height = 0;
  std::function<void(QPainter &, double, double)> paint;
  QList<double> breaks;
};

struct PreparedReceipt {
  std::optional<LogoArt> art;
  double base = 12;
  int dots = 576;
  double printable = 0;
  QList<ReceiptRow> rows;
  double scale = 1;
  std::optional<ReceiptSlip> slip;
};

// Rows are laid out with text lines at lineHeight × the font size (0: the font's own height).
LaidRow layRow(const ReceiptRow &row, const std::optional<LogoArt> &art, double printable,
               double base, const std::optional<ReceiptSlip> &slip, double lineHeight);
LaidRow layQrBlock(const QList<ReceiptQr> &codes, const std::optional<ReceiptSlip> &slip,
                   double printable, double base, double pixelScale);

PreparedReceipt prepareReceipt(const QList<ReceiptRow> &rows, const PrinterSettings &settings,
                               const std::optional<QByteArray> &logo, bool slip,
                               std::optional<int> dots = std::nullopt);
PaintedReceipt layoutReceipt(const std::optional<LogoArt> &art, const QList<ReceiptQr> &codes,
                             const QList<ReceiptRow> &rows, const std::optional<ReceiptSlip> &slip,
                             double base, double printable, double scale);

// The packed 1-bit raster of ceil(height × scaleY) rows, painted in strips of at most 1024
// rows; each strip is reported to the observer (start row, rows) when one is given.
inline constexpr int kStripRows = 1024;
QByteArray renderStrips(const PaintedReceipt &receipt, int width, double scaleX, double scaleY,
                        const std::function<void(int, int)> &stripObserver = {});

// The whole receipt as a PNG at the prepared dots and scale, with its height in points.
std::pair<QByteArray, double> receiptPng(const std::optional<QByteArray> &logo,
                                         const QList<ReceiptQr> &codes,
                                         const QList<ReceiptRow> &rows,
                                         const PrinterSettings &settings, bool slip);
// Rows alone (no logo, slip or QR), stacked with gaps of 0.34 × base, as a PNG.
std::pair<QByteArray, double> rowsPng(const QList<ReceiptRow> &rows, double printable, double base,
                                      double scale);
inline std::pair<QByteArray, double> rasterizeRows(const QList<ReceiptRow> &rows, double width,
                                                   double fontSize, double dotsPerPoint) {
  return rowsPng(rows, width, fontSize, dotsPerPoint);
}

// The ESC/POS bytes of a receipt or ticket: prepared, laid out and rendered at the printer's
// dots, copies clamped to 1..10 (the settings' copies when none is given).
QByteArray escposJob(std::optional<int> copies, bool cut, const QList<ReceiptRow> &rows,
                     const PrinterSettings &settings, bool drawer = false,
                     const std::optional<QByteArray> &logo = std::nullopt,
                     const QList<ReceiptQr> &codes = {}, bool slip = false);

} // namespace kordal
