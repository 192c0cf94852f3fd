#pragma once
// Item labels on this PC's label printer: one 203-dpi sticker picture per PDF page of the label
// size, sent to the label printer's queue.

#include "features/printing/printing_driver_page.h"
#include "features/printing/printing_label.h"
#include "features/printing/printing_transport.h"

#include <QByteArray>
#include <QCoroTask>
#include <QSizeF>

#include <optional>
#include <utility>

namespace kordal {

class AppState;
class Preferences;

inline constexpr double kPointsPerMm = 2.834645669291339;
inline constexpr double kStickerDotsPerPoint = 2.8194444444444446; // 203 dpi

// The first enabled label printer of this PC.
std::optional<ConfiguredPrinter> labelPrinter(Preferences &preferences, const QString &tenant);
// The label size in points (a height not above 0 counts as 30 mm).
QSizeF labelPageSize(const ConfiguredPrinter &printer);
// One sticker as a PNG at the dots per point.
QByteArray paintSticker(const LabelSticker &sticker, const ConfiguredPrinter &printer, double width,
                        double height, double dotsPerPoint);
// A PDF with one page per sticker, no margins, and its page format.
std::pair<QByteArray, DriverPageFormat> labelDocument(const ConfiguredPrinter &printer,
                                                      const QList<LabelSticker> &stickers);
// "Labels " + order number, else offline reference, trimmed.
QString labelJobName(const ReceiptData &data);

QCoro::Task<PrintResult> printOrderLabels(AppState &state, ReceiptData data,
                                          std::optional<ConfiguredPrinter> printer = std::nullopt);

} // namespace kordal
