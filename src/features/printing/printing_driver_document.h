#pragma once
// The document a printer driver prints: the receipt raster on pages of the size the driver
// really offers (asked through a driver query), else plain PDF pages of the paper width with
// the receipt picture, made by the PDF writer.

#include "features/printing/printing_driver_page.h"
#include "features/printing/printing_receipt.h"
#include "features/printing/printing_receipt_rows.h"

#include <QByteArray>
#include <QCoroTask>

#include <functional>
#include <optional>
#include <utility>

namespace kordal {

// A driver's page for (width, length) in tenths of a millimetre, or none.
using DriverQuery = std::function<QCoro::Task<std::optional<DriverPage>>(int, int)>;

using DriverDocument = std::pair<QByteArray, DriverPageFormat>;

// The driver path: none when no page or no fit is found.
QCoro::Task<std::optional<DriverDocument>>
driverDocument(int copies, DriverQuery query, std::optional<QByteArray> logo,
               QList<ReceiptQr> codes, QList<ReceiptRow> rows, PrinterSettings settings, bool slip);

// The driver path when a query is given, else (or when it gives none or fails) the plain pages.
QCoro::Task<DriverDocument> buildDriverDocument(QList<ReceiptRow> rows, PrinterSettings settings,
                                                std::optional<int> copies = std::nullopt,
                                                DriverQuery driver = {},
                                                std::optional<QByteArray> logo = std::nullopt,
                                                QList<ReceiptQr> qrCodes = {}, bool slip = false);

// A slip without logo or QR codes on plain PDF pages of the paper width, as the plain pages of
// buildDriverDocument lay it out, with the rows painted as text (the fonts embedded as subsets)
// and shapes instead of a picture; the settings' copies, clamped to 1..10.
DriverDocument buildSlipPdf(const QList<ReceiptRow> &rows, const PrinterSettings &settings);

// The page query of a system queue (CUPS media by size and resolution; the driver's device
// context under _WIN32), on a print-call thread, within printCallLimits().pageQuery; none for a
// blank name, a time-out, an unusable page or any error.
DriverQuery queueDriverQuery(const QString &queue);

// The blocking read behind queueDriverQuery (queue, width, length in tenths of a millimetre);
// empty restores the print system's. Tests stand in for a driver with it.
using DriverPageSource = std::function<std::optional<DriverPage>(const QString &, int, int)>;
void setDriverPageSource(DriverPageSource source);

} // namespace kordal
