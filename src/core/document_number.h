#pragma once
// Numbers of new stock and purchasing documents: today's date, "-" and four base-36 characters.

#include <QString>

#include <functional>

namespace kordal {

// Draws an integer from 0 to 1,679,615 (below 36^4).
using DocumentNumberDraw = std::function<quint32()>;

// "yyyyMMdd" of isoDate(), "-" and the draw in base 36 (0-9, A-Z), padded to four characters
// with "0": a draw of 26135 gives "…-0K5Z". Without a draw a fresh generator seeded from the
// process-wide one draws uniformly; numbers are not checked for uniqueness.
QString documentNumberSuffix(const DocumentNumberDraw &draw = {});

QString newWastageNumber();       // "WST-" and the suffix
QString newProductionNumber();    // "PRD-" and the suffix
QString newPurchaseOrderNumber(); // "PO-" and the suffix
QString newRequisitionNumber();   // "REQ-" and the suffix

} // namespace kordal
