/*
 * Renders a finished PDF page by page with Qt PDF and paints each page as an image over the whole
 * sheet of a QPrinter, so a driver that takes no PDF still gets the document at its own size.
 * paintPdfOnPrinter loads the bytes, settles copies, margins and the first page's size, then keeps
 * one painter open for the whole job and changes the page size before each new page.
 * printPdfRendered opens a named queue and hands over to it. installRenderedPdfPrinting registers
 * printPdfRendered as the transport's path for queues that take no PDF.
 */
#include "features/printing_ui/print_rendered.h"

#include "features/printing/printing_transport.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace kordal {

namespace {

// A page is rendered whole; one larger than this many pixels (A4 beyond 600 dpi) is rendered at
// the resolution that fits and drawn over the sheet, so a job never holds more than ~160 MB.
constexpr qint64 kMaxPixels = 40'000'000;

QPageSize pageSizeOf(const QPdfDocument &document, int page) {
  return QPageSize(document.pagePointSize(page), QPageSize::Point, QString(),
                   QPageSize::ExactMatch);
}

// One page over the full sheet, at the printer's resolution where it fits.
void paintPage(QPainter &painter, QPdfDocument &document, int page, const QRect &sheet) {
  QSize size = sheet.size();
  const qint64 pixels = qint64(size.width()) * size.height();
  if (pixels > kMaxPixels) {
    // The factor shrinks both sides by the same amount. For example, a sheet of 8000 by 6000
    // pixels (48,000,000) gives sqrt(40/48), about 0.913, so the page is rendered at 7303 by 5477,
    // just under the limit; the cast to int rounds down.
    const double factor = std::sqrt(double(kMaxPixels) / double(pixels));
    size = QSize(int(size.width() * factor), int(size.height() * factor));
  }
  const QImage image = document.render(page, size);
  if (image.isNull()) return;
  // Smoothing is only worth its cost when the image is smaller than the sheet and gets stretched
  // onto it.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, size != sheet.size());
  painter.drawImage(sheet, image);
}

} // namespace

std::optional<QString> paintPdfOnPrinter(QPrinter &printer, const QByteArray &pdf, int copies) {
  // QBuffer needs a non-const byte array, so it reads from a local copy and leaves the caller's
  // bytes untouched.
  QByteArray bytes = pdf;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QPdfDocument document;
  document.load(&buffer);
  if (document.status() != QPdfDocument::Status::Ready || document.pageCount() < 1)
    return QStringLiteral("The PDF could not be read");

  const int count = std::max(copies, 1);
  // The driver makes the copies where it can; otherwise each copy is painted.
  printer.setCopyCount(count);
  printer.setCollateCopies(true);
  // Where the driver makes the copies itself, one set is painted; otherwise the loop paints count
  // full sets in order, which is what makes them collated.
  const int painted = printer.supportsMultipleCopies() ? 1 : count;
  printer.setFullPage(true);
  printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
  // painter.begin starts the first sheet, so the first page's size must be set before it; every
  // later page sets its size before newPage.
  printer.setPageSize(pageSizeOf(document, 0));

  QPainter painter;
  if (!painter.begin(&printer)) return QStringLiteral("The printer could not start the job");
  for (int copy = 0; copy < painted; ++copy) {
    for (int page = 0; page < document.pageCount(); ++page) {
      // The first page of the first set already has the sheet that begin opened; every other page
      // needs a new one.
      if (copy > 0 || page > 0) {
        printer.setPageSize(pageSizeOf(document, page));
        if (!printer.newPage()) {
          painter.end();
          return QStringLiteral("The printer could not start a new page");
        }
      }
      // With full-page mode and zero margins, the paper rect in device pixels is the whole sheet,
      // so the page image covers it edge to edge.
      paintPage(painter, document, page, printer.paperRect(QPrinter::DevicePixel).toRect());
    }
  }
  if (!painter.end()) return QStringLiteral("The printer did not take the job");
  return std::nullopt;
}

std::optional<QString> printPdfRendered(const QString &queue, const QByteArray &pdf,
                                        const QString &jobName, int copies,
                                        std::optional<int> dpi) {
  if (queue.trimmed().isEmpty()) return QStringLiteral("No printer chosen");
  QPrinter printer(QPrinter::HighResolution);
  printer.setPrinterName(queue);
  // The check refuses a printer whose name did not take or that does not print natively to a
  // queue.
  if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName() != queue)
    return QStringLiteral("Opening printer \"%1\" failed").arg(queue);
  printer.setDocName(jobName);
  if (dpi) printer.setResolution(*dpi);
  return paintPdfOnPrinter(printer, pdf, copies);
}

void installRenderedPdfPrinting() {
  setRenderedPdfPrinter([](const QString &queue, const QByteArray &pdf, const QString &jobName,
                           int copies) { return printPdfRendered(queue, pdf, jobName, copies); });
}

} // namespace kordal
