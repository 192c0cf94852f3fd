#pragma once
// The shared vocabulary of the staff screens. Staff rows stay the server's JSON objects and are
// read only through these readers: a field is looked up under its camelCase key first and under
// its snake_case key when that is absent or null. Also the number, date and time texts (English
// patterns in both languages), the labels and tones of attendance statuses, user types and leave
// statuses, the list helpers, and the pure rules of the staff accounts page and its form.
// Nothing here throws.

#include "core/json.h"
#include "features/orders/model/orders_model.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>
#include <string_view>

namespace kordal::staff {

// --- Attendance record ---------------------------------------------------

qint64 attendanceUserId(const Json &row);
// "" when absent.
QString attendanceUserName(const Json &row);
// The user name; "#" and the user id when it is empty.
QString attendanceDisplayName(const Json &row);
std::optional<QString> attendanceUserType(const Json &row);
// yyyy-MM-dd as sent; "" when absent.
QString attendanceDate(const Json &row);
std::optional<QString> attendanceBranch(const Json &row);
std::optional<QString> attendanceCheckIn(const Json &row);
std::optional<QString> attendanceCheckOut(const Json &row);
// The raw value; none when absent, null or the empty text.
std::optional<Json> attendanceWorkMinutes(const Json &row);
// The status code; "present" when absent or blank.
QString attendanceStatusOf(const Json &row);

// --- Employee and salary rows -------------------------------------------

qint64 employeeId(const Json &row);
qint64 salaryId(const Json &row);
// The trimmed "name"; "" when absent.
QString employeeNameOf(const Json &row);
// True when neither "isActive" nor "is_active" is there, else jsonBool of it.
bool employeeActive(const Json &row);
// The trimmed "month" (yyyy-MM); "" when absent.
QString salaryMonth(const Json &row);

// Staff account fields: "email" ("" when none), "phone", "type", "address", "image",
// "joiningDate" (texts, none when blank or "null"), "roleId" and "imageId" (optionalId), the
// kitchen ids (ids above 0 of the list), "salary" and "monthlyWorkingHours" (raw values).
QString employeeEmail(const Json &row);
std::optional<QString> employeePhone(const Json &row);
std::optional<QString> employeeType(const Json &row);
std::optional<QString> employeeAddress(const Json &row);
std::optional<QString> employeeImage(const Json &row);
std::optional<QString> employeeJoiningDate(const Json &row);
std::optional<qint64> employeeRoleId(const Json &row);
std::optional<qint64> employeeImageId(const Json &row);
QList<qint64> employeeKitchenIds(const Json &row);
Json employeeSalary(const Json &row);
Json employeeMonthlyHours(const Json &row);

// --- Formats -------------------------------------------------------------

// The server's date-time (a space before the time read as "T"): a zoned text as that instant in
// UTC; a zoneless one as UTC with the written fields (no local time), seconds kept, fractions
// dropped. None for none, blank, "null" or a text that does not parse.
std::optional<QDateTime> parseServerTime(const std::optional<QString> &text);
// "hh:mm AM"; "-" for blank or "null"; the text itself when it does not parse.
QString clockText(const QString &text);
// "MMM d, y"; "-" for none, blank or "null"; the text itself when it does not parse.
QString dayText(const std::optional<QString> &text);
// "EEE, d MMM yyyy"; the text itself when it does not parse.
QString rowDateText(const QString &text);
// "MMMM y" for a trimmed "yyyy-MM" of month 1 to 12; "-" for the empty text; else the text.
QString monthText(const QString &text);
// "<h>h <m>m", "<h>h" or "<m>m" of the minutes rounded half away from zero, never below 0.
QString workedText(double minutes);
// "#,##0" of looseDouble.
QString countText(const Json &value);
// "৳" and "#,##0.00" of looseDouble; a minus stands after the taka sign.
QString moneyText(const Json &value);
// The local date "yyyy-MM-dd" (now when none is given).
QString isoDayOf(const std::optional<QDateTime> &time = std::nullopt);
// "HH:mm:ss" of the server time's time of day; none when absent or unparsable.
std::optional<QString> timeOfDayText(const std::optional<QString> &text);
// A whole value below 10^15 without decimals, else its shortest decimal text.
QString amountText(double value);

inline QString staffDayLabel(const std::optional<QString> &text) { return dayText(text); }
inline QString staffDateText(const std::optional<QDateTime> &time = std::nullopt) {
  return isoDayOf(time);
}
inline std::optional<QString> serverClockText(const std::optional<QString> &text) {
  return timeOfDayText(text);
}
inline QString staffMonthLabel(const QString &text) { return monthText(text); }

// --- Labels and tones ----------------------------------------------------

// "-" and "_" as spaces, trimmed, the first character upper-cased ("on_call" gives "On call").
QString codeToSentence(const QString &code);

const QMap<QString, OrderTone> &attendanceStatusTones();
const QMap<QString, OrderTone> &userTypeTones();
const QMap<QString, OrderTone> &leaveStatusTones();
const QMap<QString, OrderTone> &salaryStatusTones();
// The code's tone in the map; neutral for any other code.
OrderTone toneOf(const QMap<QString, OrderTone> &tones, const QString &code);

// The label in both languages with the status's tone; other codes through codeToSentence (the
// empty code as "present").
OrderLabel attendanceStatusLabel(const QString &status);
// Admin, Waiter, Chef, Staff, Rider; none or empty gives Staff; others through codeToSentence.
OrderLabel userTypeLabel(const std::optional<QString> &type);
// Pending, Approved, Rejected, Cancelled; any other status as it is.
OrderLabel leaveStatusLabel(const QString &status);

// --- Lists ---------------------------------------------------------------

// A list, or an object's "data" list, each element through jsonMap; else an empty list.
Json rowsOf(const Json &value);
inline Json staffRows(const Json &value) { return rowsOf(value); }
// The list under key, each element through jsonMap; an empty list otherwise.
Json mapsAt(const Json &map, std::string_view key);
inline Json rowsAt(const Json &map, std::string_view key) { return mapsAt(map, key); }
// jsonInt of "id" to the trimmed "name" ("" when absent); a later row replaces an earlier one.
QMap<qint64, QString> idNameMap(const Json &rows);
inline QMap<qint64, QString> nameById(const Json &rows) { return idNameMap(rows); }
// The non-empty name of the id, else "#" and the id.
QString nameForId(const QMap<qint64, QString> &names, qint64 id);
inline QString nameOrNumber(const QMap<qint64, QString> &names, qint64 id) {
  return nameForId(names, id);
}
// None for null and the empty text; else jsonInt, none when that is 0.
std::optional<qint64> optionalId(const Json &value);
// The trimmed name's initials, upper-cased: first letters of its first two words, else its first
// two characters; "?" for an empty name.
QString initialsOf(const QString &name);

// --- Leave vocabulary ----------------------------------------------------

qint64 leaveId(const Json &row);
// "pending" when absent or blank.
QString leaveStatusOf(const Json &row);
// None when absent, the empty text or 0.
std::optional<qint64> leaveTypeIdOf(const Json &row);
QString leaveStartDate(const Json &row);
QString leaveEndDate(const Json &row);
// looseDouble of "days"; 1 when absent or null.
double leaveDays(const Json &row);
std::optional<QString> leaveReason(const Json &row);
// nameForId of the applicant ("userId").
QString who(const Json &row, const QMap<qint64, QString> &names);
// The type name of leaveTypeIdOf; "-" when none or not among the types.
QString typeOf(const Json &row, const QMap<qint64, QString> &typeNames);
qint64 leaveTypeRowId(const Json &row);
QString leaveTypeName(const Json &row);
// "daysPerYear" rounded half away from zero; 0 when absent (0 or less: no yearly limit).
qint64 leaveTypeDays(const Json &row);
// "isPaid"; true when absent.
bool leaveTypePaid(const Json &row);
inline bool leaveTypeActive(const Json &row) { return employeeActive(row); }
// Calendar days from start to end, both included; 0 when either is no date or end < start.
qint64 leaveSpanDays(const QString &start, const QString &end);

// --- Staff accounts page -------------------------------------------------

// Role id to name ("displayName", else "display_name", else "name"; "" when none); a later row
// with the same id replaces an earlier one.
QMap<qint64, QString> roleNames(const Json &roles);
// The role's name when the row's role id is among the names (it may be ""); none otherwise, so
// the caller shows the user-type label.
std::optional<QString> roleNameOf(const Json &row, const QMap<qint64, QString> &names);

struct StaffFigures {
  qint64 total = 0;
  qint64 active = 0;
  // The salaries of the active members only.
  double payroll = 0;
};
StaffFigures staffFigures(const Json &rows);

// Who looks at the page.
struct StaffViewer {
  bool canEdit = false;
  bool canDelete = false;
  bool isAdmin = false;
  std::optional<qint64> ownId;
};
// Which of a row's actions exist: Edit (also the row tap) needs the edit permission and, for an
// "admin" row, an admin viewer; Reset password the same and not the viewer's own row; Delete the
// delete permission, not the own row, and for an "admin" row an admin viewer.
struct StaffRowRules {
  bool reset = false;
  bool edit = false;
  bool remove = false;
};
StaffRowRules staffRowRules(const StaffViewer &viewer, const Json &row);

// --- Staff form ----------------------------------------------------------

// ^[^\s@]+@[^\s@]+\.[^\s@]+$ on the trimmed text.
bool isStaffEmail(const QString &email);
// "admin" (only for an admin), "waiter", "chef", "staff", "rider".
QStringList offeredUserTypes(bool isAdmin);

struct StaffRoleOption {
  QString label;
  QString value;
  bool operator==(const StaffRoleOption &) const = default;
};
// The active roles in order, and the one with the member's role id whatever its state; the value
// is the id as decimal text, the label its name.
QList<StaffRoleOption> offeredRoles(const Json &roles, std::optional<qint64> memberRoleId);

// The form as typed; texts are trimmed when checked and sent.
struct StaffFormValues {
  bool isNew = true;
  QString name;
  QString email;
  QString password;
  QString phone;
  QString address;
  QString salary;
  QString monthlyHours;
  QString roleId;
  QString type = QStringLiteral("staff");
  QString joiningDate;
  bool isActive = true;
  QSet<qint64> kitchenIds;
  // Whether the member had kitchen ids when the form opened.
  bool hadKitchens = false;
  std::optional<qint64> imageId;
  std::optional<QString> image;
};

// The draft of an existing member (none: a new member).
StaffFormValues staffFormValues(const std::optional<Json> &editing);

enum class StaffFieldError { required, invalidEmail, passwordTooShort };
struct StaffFormErrors {
  std::optional<StaffFieldError> name;
  std::optional<StaffFieldError> email;
  std::optional<StaffFieldError> password;
  bool any() const { return name || email || password; }
};
// All three at once.
StaffFormErrors validateStaffForm(const StaffFormValues &values);
// The body of the POST or PUT, keys in their order; the password only when one is typed.
Json staffPayload(const StaffFormValues &values);
// A reset password of at least 8 characters after trimming.
bool resetPasswordAccepted(const QString &password);

} // namespace kordal::staff
