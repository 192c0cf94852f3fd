#pragma once
// Finished PDF pages through a printer driver that takes no PDF (Windows): each page rendered
// with Qt PDF at the printer's resolution and painted at its own size on the full sheet, so the
// driver's unprintable margins fall where the document placed them, as a CUPS queue prints the
// PDF unscaled. The same path runs on every platform (a CUPS queue, a PDF file).

#include <QByteArray>
#include <QString>

#include <optional>

class QPrinter;

namespace kordal {

// Paints every page onto the printer as one job of max(copies, 1) collated copies, each sheet
// the size of its page; the printer's name, output file and document name are the caller's.
// Safe on a worker thread. None on success, else why not ("The PDF could not be read", "The
// printer could not start the job").
std::optional<QString> paintPdfOnPrinter(QPrinter &printer, const QByteArray &pdf, int copies);

// One job named jobName on the named queue, at the queue's resolution (dpi when given).
std::optional<QString> printPdfRendered(const QString &queue, const QByteArray &pdf,
                                        const QString &jobName, int copies,
                                        std::optional<int> dpi = std::nullopt);

// Makes printPdfRendered the transport's path for queues that take no PDF.
void installRenderedPdfPrinting();

} // namespace kordal
