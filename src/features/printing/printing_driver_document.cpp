/*
 * Builds the PDF that a printer driver receives for a receipt, sized to the page the driver
 * reports. buildDriverDocument tries driverDocument first. That path lays out the receipt, asks
 * the query for the driver's page at the receipt's size in tenths of a millimetre, and fits the
 * layout to that page, asking again when the fit wants a different size. It relays out at the
 * fitted dot width if needed and rasterises strips into the PDF. Any nullopt or exception on that
 * path falls back to plainPages, a picture scaled into pages measured in points. queueDriverQuery
 * turns a queue name into such a query, which runs a replaceable page source (CUPS or the Windows
 * spooler by default) through awaitPrintCall.
 */
#include "features/printing/printing_driver_document.h"

#include "core/async.h"
#include "features/printing/printing_receipt_renderer.h"
#include "features/printing/printing_system_printers.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#ifdef _WIN32
#include "platform/win32/win32_spooler.h"
#else
#include <cups/cups.h>
#endif

#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>
#include <stdexcept>

namespace kordal {

namespace {

// 72 points per inch over 25.4 mm per inch; 80 mm paper is about 226.8 points.
constexpr double kPointsPerMm = 72 / 25.4;

// An exception from the query becomes nullopt, so driverDocument returns nullopt and the caller
// falls back.
QCoro::Task<std::optional<DriverPage>> askPage(DriverQuery query, int width, int length) {
  try {
    std::optional<DriverPage> page = co_await query(width, length);
    co_return page;
  } catch (...) {
    co_return std::nullopt;
  }
}

// A PDF of pages format.width × format.height points with equal margins; one device unit per
// point, as the rows were laid out. paint draws the pages on the writer.
QByteArray pagedPointPdf(const DriverPageFormat &format, double margin,
                         const std::function<void(QPdfWriter &)> &paint) {
  QByteArray pdf;
  QBuffer buffer(&pdf);
  buffer.open(QIODevice::WriteOnly);
  {
    // The writer lives in its own scope, so it is gone before pdf is returned.
    QPdfWriter writer(&buffer);
    // At 72 dpi one device unit is one point, which matches the sizes in points that the callers
    // lay out.
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(
        QPageSize(QSizeF(format.width, format.height), QPageSize::Point), QPageLayout::Portrait,
        QMarginsF(margin, margin, margin, margin), QPageLayout::Point));
    paint(writer);
  }
  return pdf;
}

DriverDocument plainPages(const QList<ReceiptRow> &rows, const PrinterSettings &settings,
                          int copies, const std::optional<QByteArray> &logo,
                          const QList<ReceiptQr> &codes, bool slip) {
  const double paper = paperWidthMm(settings);
  const double pageWidth = paper * kPointsPerMm;
  const double margin = receiptMarginMm(paper) * kPointsPerMm;
  const double content = pageWidth - 2 * margin;
  std::pair<QByteArray, double> picture;
  // Slips and receipts with QR codes are drawn by receiptPng together with the logo. Otherwise
  // logo rows are dropped and the rest are drawn by rowsPng at the content width.
  if (slip || !codes.isEmpty()) {
    picture = receiptPng(logo, codes, rows, settings, slip);
  } else {
    QList<ReceiptRow> plain;
    for (const ReceiptRow &row : rows)
      if (row.kind != ReceiptRowKind::logo) plain.append(row);
    picture = rowsPng(plain, content, settings.fontSize, receiptDots(paper) / content);
  }
  const QImage image = QImage::fromData(picture.first, "PNG");
  const double h = picture.second;
  // The page is the picture's height plus both margins plus 1 point, so each copy fits on one
  // page.
  const DriverPageFormat format{pageWidth, 2 * margin + h + 1};
  const QByteArray pdf = pagedPointPdf(format, margin, [&](QPdfWriter &writer) {
    QPainter painter(&writer);
    for (int copy = 0; copy < copies; ++copy) {
      if (copy > 0) writer.newPage();
      // The picture fitted into content × h without distortion, centred; the painter's origin
      // is the top-left corner inside the margins.
      const double k =
          std::min(content / std::max(1, image.width()), h / std::max(1, image.height()));
      const double w = image.width() * k, ih = image.height() * k;
      painter.drawImage(QRectF((content - w) / 2, (h - ih) / 2, w, ih), image);
    }
  });
  return {pdf, format};
}

} // namespace

DriverDocument buildSlipPdf(const QList<ReceiptRow> &rows, const PrinterSettings &settings) {
  const double paper = paperWidthMm(settings);
  const double pageWidth = paper * kPointsPerMm;
  const double margin = receiptMarginMm(paper) * kPointsPerMm;
  const PreparedReceipt prepared = prepareReceipt(rows, settings, std::nullopt, true);
  const PaintedReceipt painted = layoutReceipt(std::nullopt, {}, prepared.rows, prepared.slip,
                                               prepared.base, prepared.printable, prepared.scale);
  const DriverPageFormat format{pageWidth, 2 * margin + painted.height + 1};
  // The copy count from settings is clamped to 1..10.
  const int copies = std::clamp(settings.printCopies, 1, 10);
  const QByteArray pdf = pagedPointPdf(format, margin, [&](QPdfWriter &writer) {
    QPainter painter;
    // Painter and page failures are thrown instead of returning a truncated PDF.
    if (!painter.begin(&writer)) throw std::runtime_error("The PDF could not be started");
    for (int copy = 0; copy < copies; ++copy) {
      if (copy > 0 && !writer.newPage())
        throw std::runtime_error("A new PDF page could not be started");
      painted.paint(painter, 0, painted.height);
    }
    if (!painter.end()) throw std::runtime_error("The PDF could not be written");
  });
  return {pdf, format};
}

QCoro::Task<std::optional<DriverDocument>> driverDocument(int copies, DriverQuery query,
                                                          std::optional<QByteArray> logo,
                                                          QList<ReceiptQr> codes,
                                                          QList<ReceiptRow> rows,
                                                          PrinterSettings settings, bool slip) {
  // With no query there is no driver page to fit, so the caller falls back to plainPages.
  if (!query) co_return std::nullopt;
  const double paper = paperWidthMm(settings);
  const double margin = receiptMarginMm(paper);
  const int thermalDots = receiptDots(paper);
  PreparedReceipt prepared = prepareReceipt(rows, settings, logo, slip);
  PaintedReceipt painted = layoutReceipt(prepared.art, codes, prepared.rows, prepared.slip,
                                         prepared.base, prepared.printable, prepared.scale);
  const int width = pointsToTenthMm(paper * kPointsPerMm);
  // Lengths are in tenths of a millimetre and capped at 32767.
  int length = std::min(pointsToTenthMm(2 * margin * kPointsPerMm + painted.height + 1), 32767);
  std::optional<DriverPage> page = co_await askPage(query, width, length);
  if (!page) co_return std::nullopt;
  std::optional<DriverFit> fit = fitDriverPage(*page, length, painted.breaks, thermalDots, margin,
                                               painted.height, prepared.printable);
  if (!fit) co_return std::nullopt;
  const QPair<int, int> own = fit->pageSizeTenthMm();
  // When the fit wants another page size, the driver is asked again at that size. The second
  // answer is adopted only if it differs from the first and a refit succeeds; otherwise the first
  // page and fit stay.
  if (own != qMakePair(width, length)) {
    const std::optional<DriverPage> again = co_await askPage(query, own.first, own.second);
    if (again && *again != *page) {
      std::optional<DriverFit> refit =
          fitDriverPage(*again, own.second, painted.breaks, thermalDots, margin, painted.height,
                        prepared.printable);
      if (refit) {
        page = again;
        fit = refit;
        length = own.second;
      }
    }
  }
  // If the fitted dot width differs from the one the layout was prepared at, the receipt is
  // prepared again at that width and refitted. This fit must succeed, or the whole path gives
  // nullopt.
  if (fit->dots != prepared.dots) {
    prepared = prepareReceipt(rows, settings, logo, slip, fit->dots);
    painted = layoutReceipt(prepared.art, codes, prepared.rows, prepared.slip, prepared.base,
                            prepared.printable, prepared.scale);
    fit = fitDriverPage(*page, length, painted.breaks, thermalDots, margin, painted.height,
                        prepared.printable);
    if (!fit) co_return std::nullopt;
  }
  const QByteArray raster = renderStrips(painted, fit->dots, fit->scaleX, fit->scaleY);
  co_return DriverDocument{buildDriverPdf(*fit, raster, copies), fit->pageFormat()};
}

QCoro::Task<DriverDocument> buildDriverDocument(QList<ReceiptRow> rows, PrinterSettings settings,
                                                std::optional<int> copies, DriverQuery driver,
                                                std::optional<QByteArray> logo,
                                                QList<ReceiptQr> qrCodes, bool slip) {
  // An explicit copy count is passed through unclamped; only the count taken from settings is
  // clamped to 1..10.
  const int count = copies ? *copies : std::clamp(settings.printCopies, 1, 10);
  if (driver) {
    std::optional<DriverDocument> document;
    try {
      document = co_await driverDocument(count, driver, logo, qrCodes, rows, settings, slip);
    } catch (...) {
      document.reset();
    }
    // Any exception or nullopt from the driver path drops through to the plain pages below.
    if (document) co_return std::move(*document);
  }
  // max(count, 1) turns an explicit count of zero or less into one copy.
  co_return plainPages(rows, settings, std::max(count, 1), logo, qrCodes, slip);
}

namespace {

#ifndef _WIN32
std::optional<DriverPage> cupsPage(const QString &queue, int widthTenths, int lengthTenths) {
  const QByteArray name = queue.toUtf8();
  cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
  if (!dest) return std::nullopt;
  std::optional<DriverPage> page;
  if (cups_dinfo_t *info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
    cups_size_t size{};
    // The CUPS media lookup takes hundredths of a millimetre, hence the factor of 10 on the
    // tenths.
    if (cupsGetDestMediaBySize(CUPS_HTTP_DEFAULT, dest, info, widthTenths * 10, lengthTenths * 10,
                               CUPS_MEDIA_FLAGS_DEFAULT, &size)) {
      // Used when the printer reports no resolution.
      int dpi = 203;
      if (ipp_attribute_t *res =
              cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution")) {
        int y = 0;
        ipp_res_t units{};
        const int x = ippGetResolution(res, 0, &y, &units);
        // A resolution given per centimetre is converted to per inch by multiplying by 2.54.
        if (x > 0) dpi = units == IPP_RES_PER_CM ? int(std::lround(x * 2.54)) : x;
      }
      // Hundredths of a millimetre to device pixels, each rounded once.
      auto px = [dpi](int hmm) { return int(std::lround(hmm * double(dpi) / 2540.0)); };
      DriverPage p{dpi,
                   dpi,
                   px(size.width),
                   px(size.length),
                   px(size.width - size.left - size.right),
                   px(size.length - size.top - size.bottom),
                   px(size.left),
                   px(size.top)};
      // A page that fails isValid() is dropped, and the function returns nullopt.
      if (p.isValid()) page = p;
    }
    cupsFreeDestInfo(info);
  }
  // Freed on every path once the lookup has found the destination.
  cupsFreeDests(1, dest);
  return page;
}
#else
// The driver's own page for the custom paper (GetDeviceCaps of its device context).
std::optional<DriverPage> spoolerPage(const QString &queue, int widthTenths, int lengthTenths) {
  const std::optional<win32::DevicePage> caps =
      win32::QueryDriverPage(queue.toStdWString(), widthTenths, lengthTenths);
  if (!caps) return std::nullopt;
  const DriverPage page{caps->dpiX,        caps->dpiY,           caps->paperWidth,
                        caps->paperHeight, caps->printableWidth, caps->printableHeight,
                        caps->offsetX,     caps->offsetY};
  if (!page.isValid()) return std::nullopt;
  return page;
}
#endif

// Guards the source slot, so setDriverPageSource and concurrent queries never read and write it at
// the same time.
std::mutex &pageSourceMutex() {
  static std::mutex mutex;
  return mutex;
}
DriverPageSource &pageSourceSlot() {
  static DriverPageSource source;
  return source;
}

QCoro::Task<std::optional<DriverPage>> limitedPageQuery(QString queue, int width, int length) {
  if (queue.trimmed().isEmpty()) co_return std::nullopt;
  // The source is copied under the lock and called outside it, so a slow driver call does not hold
  // the mutex.
  DriverPageSource source;
  {
    std::lock_guard lock(pageSourceMutex());
    source = pageSourceSlot();
  }
#ifdef _WIN32
  if (!source) source = &spoolerPage;
#else
  if (!source) source = &cupsPage;
#endif
  try {
    QFuture<std::optional<DriverPage>> future = runPrintCall<std::optional<DriverPage>>(
        [source, queue, width, length] { return source(queue, width, length); });
    std::optional<std::optional<DriverPage>> answer =
        co_await awaitPrintCall(future, printCallLimits().pageQuery);
    // No answer from awaitPrintCall under the pageQuery limit gives nullopt, like a failed lookup.
    if (!answer) co_return std::nullopt;
    co_return *answer;
  } catch (...) {
    co_return std::nullopt;
  }
}

} // namespace

// An empty source restores the platform default at the next query.
void setDriverPageSource(DriverPageSource source) {
  std::lock_guard lock(pageSourceMutex());
  pageSourceSlot() = std::move(source);
}

// Captures the queue by value; each call starts a fresh limitedPageQuery.
DriverQuery queueDriverQuery(const QString &queue) {
  return [queue](int width, int length) { return limitedPageQuery(queue, width, length); };
}

} // namespace kordal
