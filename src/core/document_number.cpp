/*
 * Builds stock and purchasing document numbers from today's local date and four base-36
 * characters, each kind with its own prefix.
 */
#include "core/document_number.h"

#include "core/iso_date.h"

#include <QRandomGenerator>

namespace kordal {

namespace {
constexpr quint32 kDrawLimit = 36u * 36u * 36u * 36u;
} // namespace

QString documentNumberSuffix(const DocumentNumberDraw &draw) {
  quint32 value = 0;
  if (draw) {
    // The modulo keeps any injected draw below 36^4, so the base-36 text never exceeds four
    // characters.
    value = draw() % kDrawLimit;
  } else {
    QRandomGenerator generator(QRandomGenerator::global()->generate());
    value = generator.bounded(kDrawLimit);
  }
  // Short values are padded on the left: 35 gives Z, then 000Z.
  QString digits = QString::number(value, 36).toUpper().rightJustified(4, QLatin1Char('0'));
  return isoDate().remove(QLatin1Char('-')) + QLatin1Char('-') + digits;
}

QString newWastageNumber() { return QStringLiteral("WST-") + documentNumberSuffix(); }
QString newProductionNumber() { return QStringLiteral("PRD-") + documentNumberSuffix(); }
QString newPurchaseOrderNumber() { return QStringLiteral("PO-") + documentNumberSuffix(); }
QString newRequisitionNumber() { return QStringLiteral("REQ-") + documentNumberSuffix(); }

} // namespace kordal
