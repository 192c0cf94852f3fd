#pragma once
// Pure rules of the leave pages: the figures and filter of the applications, the readers of
// balance rows and own-leave rows, and the bodies the leave sheets send. Nothing here throws.

#include "core/json.h"

#include <QMap>
#include <QString>

#include <optional>

namespace kordal::staff {

// Over all applications: the pending ones, and the days of the approved ones.
struct LeaveFigures {
  qint64 pending = 0;
  double approvedDays = 0;
};
LeaveFigures leaveFigures(const Json &applications);

// The applications whose status equals the filter; all of them for "all".
Json filterLeaveApplications(const Json &applications, const QString &status);

// The days of an application in the export: a decimal text, ".0" for whole numbers.
QString leaveDaysCsvText(const Json &row);

// --- Balance rows ----------------------------------------------------------

// The user id, "-" and the leave type id.
QString leaveBalanceRowId(const Json &row);
// The trimmed user name and leave type name; "" when absent.
QString leaveBalanceUserName(const Json &row);
QString leaveBalanceTypeName(const Json &row);
// numberText of looseDouble; 0 when absent.
QString leaveBalanceFigure(const Json &row, std::string_view key);
// The allowed days above 0; none when there is no yearly limit.
std::optional<double> leaveBalanceAllowed(const Json &row);
// "remaining"; none when absent or null (no limit).
std::optional<double> leaveBalanceRemaining(const Json &row);

// --- Own leave -----------------------------------------------------------

// The trimmed "leaveTypeName", else the name of the type id among the types, else "-".
QString myLeaveTypeName(const Json &row, const QMap<qint64, QString> &typeNames);
// The trimmed "adminNote", else the reason; none without either.
std::optional<QString> myLeaveNote(const Json &row);
// "isPaid" (else "is_paid") of a balance through jsonBool.
bool myBalancePaid(const Json &balance);
// The remaining days of the first balance of the type; none when absent or null.
std::optional<double> remainingForType(const Json &balances, qint64 typeId);
// The end date after a new start: the start when the end is earlier (as text), else the end.
QString endAfterStart(const QString &start, const QString &end);

// --- Sheet bodies --------------------------------------------------------

// {"action", "note"}: the trimmed note, null when empty.
Json leaveReviewBody(const QString &action, const QString &note);
// The days of the type form read whole as a count; 0 when blank or refused.
qint64 leaveTypeDaysFromText(const QString &text);
// A blank days field or a whole count ("12", "১২"; not "12.5", "-1" or "12 days").
bool leaveTypeDaysReadable(const QString &text);
// {"name", "daysPerYear", "isPaid", "isActive"}.
Json leaveTypeBody(const QString &name, const QString &daysText, bool isPaid, bool isActive);
// {"leaveTypeId" (null when not a whole number), "startDate", "endDate", "reason" (null when
// blank)}.
Json leaveApplyBody(const QString &typeId, const QString &start, const QString &end,
                    const QString &reason);

} // namespace kordal::staff
