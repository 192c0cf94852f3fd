#pragma once
// Rules of the unpaid-bills rail: which orders are open bills, the query that lists them,
// their order on the rail and the texts of a bill row. Pure.

#include "core/json.h"

#include <QDateTime>
#include <QString>

namespace kordal {

class AppState;

// "/api/tenant/orders?payment_status=unpaid&exclude_status=cancelled&from=<now-3d>&to=<now+1d>&perPage=200"
// (dates "yyyy-MM-dd" of the local clock).
QString openBillsPath(const QDateTime &now);
// Unpaid (absent counts as unpaid) and not cancelled (absent status is "pending").
bool isUnpaidOpen(const Json &order);
// isUnpaidOpen, and created_at (else createdAt) parses and is not before now, cut to the
// whole second, minus 48 hours.
bool isOpenBill(const Json &order, const QDateTime &now);
// jsonInt of order_number, else orderNumber; 0 when absent.
qint64 billNumber(const Json &row);
// "#" and the bill number, or the id when the number is below 1.
QString billLabel(const Json &row);
// The rail's rows of a server answer: a map gives its "data", a list its elements as maps;
// the open bills at now, highest number first (bills without a number last).
Json openBillRows(const Json &answer, const QDateTime &now);
// "-" and "_" become spaces; each word capitalised, joined by one space ("dine-in": "Dine In").
QString titleCaseWords(const QString &text);
// The stamp's time "hh:mm a" of its parsed fields (no zone conversion); "Yesterday " before
// it for yesterday, "MMM d, hh:mm a" for older days; "" when absent or unparsable.
QString billTimeLabel(const AppState &appState, const Json &stamp, const QDateTime &now);
// The second line of a bill row: type, "Table <t>", customer name, joined by " · ".
QString billDetailsText(const AppState &appState, const Json &row);

} // namespace kordal
