#pragma once
// The requisition slip: receipt rows laid out as one 80 mm PDF page and handed to the system
// print dialog, ending with signature lines for the requester, the approver and the receiver.

#include "features/printing/printing_receipt_rows.h"
#include "features/purchasing/model/purchasing_model.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

class QWidget;

namespace kordal {

class AppState;

// The restaurant's "website_name" ("" when missing) and "address" from the settings; ("", none)
// on any failure.
QCoro::Task<std::pair<QString, std::optional<QString>>> requisitionPrintHeader(AppState &state);
// The name of the branch with that id among the branches; none without an id, for an unknown
// one and on any failure.
QCoro::Task<std::optional<QString>> requisitionOutletName(AppState &state,
                                                          std::optional<qint64> branchId);

// "Mar 5, 2026" for a plain yyyy-MM-dd date, English always; else formatDocumentDate.
QString requisitionPrintDate(const QString &text);
// The item's name, or "#" and the item id; the line's note on a second line.
QString requisitionLineText(const RequisitionItem &line, const std::optional<Lookup> &item);

QList<ReceiptRow> buildRequisitionRows(const std::optional<QString> &address, bool bn,
                                       const QHash<qint64, Lookup> &items,
                                       const QList<RequisitionItem> &lines,
                                       const std::optional<QString> &outletName,
                                       const QDateTime &printTime, const QString &requesterName,
                                       const Requisition &requisition,
                                       const QString &restaurantName);

// Lays out the slip and opens the print dialog over the context's window; completes when the
// dialog closed. Failures (layout, PDF, the queue or file) are thrown.
QCoro::Task<> printRequisition(AppState &state, QWidget *context, QHash<qint64, Lookup> items,
                               QList<RequisitionItem> lines, QString requesterName,
                               Requisition requisition);

} // namespace kordal
