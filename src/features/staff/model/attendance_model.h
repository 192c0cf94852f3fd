#pragma once
// The pure rules of the attendance page and its correction sheet: the read keys and paths, the
// range controls, the row ids, the export's file name and period, and the correction draft with
// its start time for the picker, its order check and its body. Nothing here throws.

#include "core/json.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace kordal::staff {

// --- Reads ---------------------------------------------------------------

QString attendanceSummaryKey(const QString &day);
QString attendanceSummaryPath(const QString &day);
// filter is "all" or a user id as text; one employee adds "_<id>" to the key and
// "&userId=<id>" to the path.
QString attendanceReportKey(const QString &from, const QString &to, const QString &filter);
QString attendanceReportPath(const QString &from, const QString &to, const QString &filter);

// --- Range controls ------------------------------------------------------

struct AttendanceRange {
  QString from;
  QString to;
  bool operator==(const AttendanceRange &) const = default;
};
// A picked From also moves To up to it when To is earlier (texts compared as text).
AttendanceRange attendanceWithFrom(AttendanceRange range, const QString &from);
// A picked To sets To only, even before From.
AttendanceRange attendanceWithTo(AttendanceRange range, const QString &to);

// --- Rows ----------------------------------------------------------------

qint64 attendanceId(const Json &row);
// The record id; the user id when the id is 0.
QString attendanceRosterRowId(const Json &row);
// The record id; "<user id>-<attendance date>" when the id is 0.
QString attendanceRecordRowId(const Json &row);
// The user id of a by-employee row ("userId" or "user_id").
QString attendanceEmployeeRowId(const Json &row);
// "/api/tenant/attendance/<id>".
QString attendanceRecordPath(qint64 id);

// "attendance_<from>_to_<to>.csv".
QString attendanceExportFileName(const QString &from, const QString &to);
// "<from> → <to>".
QString attendancePeriodText(const QString &from, const QString &to);
// The filter read as a whole number; 0 when it is not one.
qint64 attendanceFilterId(const QString &filter);

// --- Correction ----------------------------------------------------------

// present, late, half-day, absent, leave, holiday.
const QStringList &attendanceStatusChoices();

// One of the two times of a record: the text as the server sent it, and the time of day the
// sheet shows ("HH:mm:ss"), which a pick or a clear replaces.
struct AttendanceTimeDraft {
  std::optional<QString> sent;
  std::optional<QString> value;
  bool touched = false;
};
AttendanceTimeDraft attendanceTimeDraft(const std::optional<QString> &sent);
void pickAttendanceTime(AttendanceTimeDraft &draft, const QTime &picked);
void clearAttendanceTime(AttendanceTimeDraft &draft);

// The picker's start from the value split at ":": the hour from the first part (9 when it is
// no hour of the day), the minute from the second (0 when it is no minute); 09:00 with fewer
// than two parts. Always a valid time.
QTime attendancePickStart(const std::optional<QString> &value);
// "HH:mm:00".
QString attendancePickedText(const QTime &picked);

// The text a time is sent as: untouched, as the server sent it ("" when absent); picked, the
// date, a blank and the time; cleared, "".
QString attendanceSentTime(const AttendanceTimeDraft &draft, const QString &date);

// The text the check-out is sent as: attendanceSentTime, except that a picked check-out goes on
// the check-in's day (the date given when the check-in has none) and, when that is earlier than
// the check-in, on the day after: 22:00 in and 06:30 out is a night shift.
QString attendanceSentCheckOut(const AttendanceTimeDraft &in, const AttendanceTimeDraft &out,
                               const QString &date);
// The calendar day of a sent time; none when it has no date or does not parse.
std::optional<QDate> attendanceSentDay(const QString &sent);

// False when both full date-times that would be sent parse and the check-out is before the
// check-in; a time that cannot be read skips the check.
bool attendanceOrderAccepted(const AttendanceTimeDraft &in, const AttendanceTimeDraft &out,
                             const QString &date);
// {"checkInAt", "checkOutAt", "status"} in this order.
Json attendanceCorrectionBody(const AttendanceTimeDraft &in, const AttendanceTimeDraft &out,
                              const QString &status, const QString &date);

} // namespace kordal::staff
