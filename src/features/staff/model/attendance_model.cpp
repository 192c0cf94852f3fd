/*
 * Holds helpers for the attendance pages. They build cache keys and API paths for the day summary
 * and the date-range report, keep a from/to range in order, and derive row ids. They also turn
 * time-picker drafts into the strings sent to the server. An AttendanceTimeDraft holds the
 * server's time, the edited value and a touched flag. attendanceSentTime and
 * attendanceSentCheckOut read it to decide whether to resend the original time, clear it, or send
 * a value stamped with a date. The correction body and the order check both use these two
 * functions.
 */
#include "features/staff/model/attendance_model.h"

#include "features/staff/model/staff_model.h"

namespace kordal::staff {

namespace {

// "all" means every employee; any other value narrows the report to one user id.
bool attendanceOneEmployee(const QString &filter) { return filter != u"all"; }

// The part read as a whole number within [0, limit]; none otherwise.
std::optional<int> attendanceClockPart(const QString &part, int limit) {
  bool ok = false;
  const int value = part.trimmed().toInt(&ok);
  // For example, "24" with a limit of 23, or "ab", gives none.
  if (!ok || value < 0 || value > limit) return std::nullopt;
  return value;
}

} // namespace

QString attendanceSummaryKey(const QString &day) {
  return QStringLiteral("attendance-summary-") + day;
}

QString attendanceSummaryPath(const QString &day) {
  return QStringLiteral("/api/tenant/attendance/summary?date=") + day;
}

QString attendanceReportKey(const QString &from, const QString &to, const QString &filter) {
  // The key grows an "_<filter>" suffix only when one employee is chosen, so each filter has its
  // own cache entry.
  QString key = QStringLiteral("attendance-report-") + from + u'_' + to;
  if (attendanceOneEmployee(filter)) key += u'_' + filter;
  return key;
}

QString attendanceReportPath(const QString &from, const QString &to, const QString &filter) {
  QString path =
      QStringLiteral("/api/tenant/attendance?from=") + from + QStringLiteral("&to=") + to;
  if (attendanceOneEmployee(filter)) path += QStringLiteral("&userId=") + filter;
  return path;
}

AttendanceRange attendanceWithFrom(AttendanceRange range, const QString &from) {
  range.from = from;
  // from and to are compared as strings, which orders yyyy-MM-dd days correctly. A later from
  // pulls to along with it.
  if (range.to < from) range.to = from;
  return range;
}

AttendanceRange attendanceWithTo(AttendanceRange range, const QString &to) {
  // Setting to never moves from, so this range can end before it starts.
  range.to = to;
  return range;
}

qint64 attendanceId(const Json &row) { return displayId(row); }

QString attendanceRosterRowId(const Json &row) {
  const qint64 id = attendanceId(row);
  // A roster row without a record id (0) falls back to the user id.
  return QString::number(id != 0 ? id : attendanceUserId(row));
}

QString attendanceRecordRowId(const Json &row) {
  const qint64 id = attendanceId(row);
  if (id != 0) return QString::number(id);
  // Without a record id, the row id becomes "<userId>-<date>", which stays distinct per employee
  // and day.
  return QString::number(attendanceUserId(row)) + u'-' + attendanceDate(row);
}

QString attendanceEmployeeRowId(const Json &row) { return QString::number(attendanceUserId(row)); }

QString attendanceRecordPath(qint64 id) {
  return QStringLiteral("/api/tenant/attendance/") + QString::number(id);
}

QString attendanceExportFileName(const QString &from, const QString &to) {
  return QStringLiteral("attendance_") + from + QStringLiteral("_to_") + to +
         QStringLiteral(".csv");
}

QString attendancePeriodText(const QString &from, const QString &to) {
  return from + QStringLiteral(" → ") + to;
}

qint64 attendanceFilterId(const QString &filter) {
  bool ok = false;
  const qint64 id = filter.trimmed().toLongLong(&ok);
  // A filter that is not a number, such as "all", gives 0.
  return ok ? id : 0;
}

const QStringList &attendanceStatusChoices() {
  static const QStringList choices{QStringLiteral("present"),  QStringLiteral("late"),
                                   QStringLiteral("half-day"), QStringLiteral("absent"),
                                   QStringLiteral("leave"),    QStringLiteral("holiday")};
  return choices;
}

AttendanceTimeDraft attendanceTimeDraft(const std::optional<QString> &sent) {
  return {sent, timeOfDayText(sent), false};
}

void pickAttendanceTime(AttendanceTimeDraft &draft, const QTime &picked) {
  draft.value = attendancePickedText(picked);
  draft.touched = true;
}

void clearAttendanceTime(AttendanceTimeDraft &draft) {
  draft.value.reset();
  draft.touched = true;
}

QTime attendancePickStart(const std::optional<QString> &value) {
  const QStringList parts = value.value_or(QString()).split(u':');
  // A value missing its minutes picks 09:00. Otherwise the hour and minutes fall back separately,
  // to 9 and 0.
  if (parts.size() < 2) return QTime(9, 0);
  return QTime(attendanceClockPart(parts[0], 23).value_or(9),
               attendanceClockPart(parts[1], 59).value_or(0));
}

QString attendancePickedText(const QTime &picked) {
  // The picker gives hours and minutes, and ":00" adds the seconds, as in "14:30:00".
  return picked.toString(QStringLiteral("HH:mm")) + QStringLiteral(":00");
}

QString attendanceSentTime(const AttendanceTimeDraft &draft, const QString &date) {
  // An untouched draft resends the server's value. A touched draft that was cleared sends an empty
  // string.
  if (!draft.touched) return draft.sent.value_or(QString());
  if (!draft.value) return {};
  return date + u' ' + *draft.value;
}

QString attendanceSentCheckOut(const AttendanceTimeDraft &in, const AttendanceTimeDraft &out,
                               const QString &date) {
  // Check-out is moved to the next day when, on the same day, it would come before check-in. A
  // check-in at 22:00:00 and a check-out at 06:00:00 send the check-out on the following day.
  if (!out.touched || !out.value) return attendanceSentTime(out, date);
  const auto checkIn = parseServerTime(attendanceSentTime(in, date));
  QDate day = checkIn ? checkIn->date() : QDate::fromString(date, Qt::ISODate);
  if (!day.isValid()) return attendanceSentTime(out, date);
  const auto onDay = [&out](QDate d) -> QString {
    return d.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + *out.value;
  };
  const auto sameDay = parseServerTime(onDay(day));
  if (checkIn && sameDay && *sameDay < *checkIn) day = day.addDays(1);
  return onDay(day);
}

std::optional<QDate> attendanceSentDay(const QString &sent) {
  const auto time = parseServerTime(sent);
  if (!time) return std::nullopt;
  return time->date();
}

bool attendanceOrderAccepted(const AttendanceTimeDraft &in, const AttendanceTimeDraft &out,
                             const QString &date) {
  const auto checkIn = parseServerTime(attendanceSentTime(in, date));
  const auto checkOut = parseServerTime(attendanceSentCheckOut(in, out, date));
  // If either time cannot be parsed, the order is not checked.
  if (!checkIn || !checkOut) return true;
  return *checkOut >= *checkIn;
}

Json attendanceCorrectionBody(const AttendanceTimeDraft &in, const AttendanceTimeDraft &out,
                              const QString &status, const QString &date) {
  Json body = Json::object();
  body["checkInAt"] = attendanceSentTime(in, date).toStdString();
  body["checkOutAt"] = attendanceSentCheckOut(in, out, date).toStdString();
  body["status"] = status.toStdString();
  return body;
}

} // namespace kordal::staff
