#pragma once
// Printing an order's receipt from a screen: the preview with the no-printer notice when no
// printer was found, else the outcome in a message bar (nothing for a done automatic print).

#include "core/json.h"
#include "features/printing/printing_receipt.h"
#include "features/printing/printing_transport.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace kordal {

class AppState;

// A layout failure counts as failed. Answers the print's result.
QCoro::Task<PrintResult> printOrderReceipt(QPointer<QWidget> context, AppState &state, Json order,
                                           bool autoPrint = false,
                                           std::optional<PrinterSettings> config = std::nullopt);

} // namespace kordal
