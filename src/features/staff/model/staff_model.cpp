/*
 * Holds the shared readers, formats, labels and form rules of the staff feature, which the
 * attendance, leave and salary models call. Row readers accept camelCase keys with snake_case
 * fallbacks through staffField and staffText. The formats parse server times through
 * parseServerTime and print with a fixed US English locale, so the output does not follow the
 * system locale. Status and type labels pair a tone map with bilingual texts and fall back to a
 * sentence built from the code. The account part derives the page figures and per-row permissions,
 * and moves the form's values from staffFormValues through validateStaffForm to staffPayload.
 */
#include "features/staff/model/staff_model.h"

#include "core/iso_date.h"
#include "core/number_format.h"
#include "features/staff/staff_texts.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace kordal::staff {

namespace {

// A function-local static built once on first use, so month and day names stay English whatever
// the system locale.
const QLocale &staffEnglish() {
  static const QLocale locale(QLocale::English, QLocale::UnitedStates);
  return locale;
}

// The camelCase key's value, else the snake_case key's; null when neither has one.
Json staffField(const Json &row, std::string_view camel, std::string_view snake = {}) {
  if (snake.empty()) return jsonAt(row, camel);
  return jsonFirst(row, {camel, snake});
}

std::optional<QString> staffText(const Json &row, std::string_view camel,
                                 std::string_view snake = {}) {
  return jsonTextOrNull(staffField(row, camel, snake));
}

OrderLabel staffLabel(const BilingualText &text, OrderTone tone) {
  return {text.english(), text.bengali(), tone};
}

OrderLabel staffSameLabel(const QString &text, OrderTone tone) { return {text, text, tone}; }

// The first character (a surrogate pair counts as one) of the text.
QString staffFirstChar(const QString &text) {
  // A high surrogate at the end, or one not followed by a low surrogate, is taken as a single
  // unit.
  if (text.isEmpty()) return QString();
  if (text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate())
    return text.left(2);
  return text.left(1);
}

// The first count characters (surrogate pairs kept whole).
QString staffLeadingChars(const QString &text, int count) {
  // The count is of characters, not UTF-16 units: with count 2, a text starting with an emoji pair
  // and then a letter yields all three units.
  QString out;
  int taken = 0;
  for (int i = 0; i < text.size() && taken < count; ++i) {
    out += text.at(i);
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
      out += text.at(++i);
    ++taken;
  }
  return out;
}

// Counts code points through UCS-4, so an emoji counts once while combining marks still count
// separately.
qsizetype staffCharCount(const QString &text) { return text.toUcs4().size(); }

} // namespace

// --- Attendance record ---------------------------------------------------

qint64 attendanceUserId(const Json &row) { return jsonInt(staffField(row, "userId", "user_id")); }

QString attendanceUserName(const Json &row) {
  return staffText(row, "userName", "user_name").value_or(QString());
}

// Falls back to "#" and the user id, so a row without a name for user 5 shows "#5".
QString attendanceDisplayName(const Json &row) {
  const QString name = attendanceUserName(row);
  return name.isEmpty() ? u'#' + QString::number(attendanceUserId(row)) : name;
}

std::optional<QString> attendanceUserType(const Json &row) {
  return staffText(row, "userType", "user_type");
}

QString attendanceDate(const Json &row) {
  return staffText(row, "attendanceDate", "attendance_date").value_or(QString());
}

std::optional<QString> attendanceBranch(const Json &row) { return staffText(row, "branch"); }

std::optional<QString> attendanceCheckIn(const Json &row) {
  return staffText(row, "checkInAt", "check_in_at");
}

std::optional<QString> attendanceCheckOut(const Json &row) {
  return staffText(row, "checkOutAt", "check_out_at");
}

// Null and empty text both mean no minutes; any other value, including 0 or non-numeric text, is
// returned raw for the caller to read.
std::optional<Json> attendanceWorkMinutes(const Json &row) {
  const Json value = staffField(row, "workMinutes", "work_minutes");
  if (value.is_null()) return std::nullopt;
  if (value.is_string() && value.get_ref<const std::string &>().empty()) return std::nullopt;
  return value;
}

// A missing status counts as present, whereas leave and salary rows default to pending.
QString attendanceStatusOf(const Json &row) {
  return staffText(row, "status").value_or(QStringLiteral("present"));
}

// --- Employee and salary rows -------------------------------------------

qint64 employeeId(const Json &row) { return displayId(row); }
qint64 salaryId(const Json &row) { return displayId(row); }

QString employeeNameOf(const Json &row) { return staffText(row, "name").value_or(QString()); }

// A missing flag means active; only a value that jsonBool reads as false makes the row inactive.
// offeredRoles applies the same rule to roles.
bool employeeActive(const Json &row) {
  const Json value = staffField(row, "isActive", "is_active");
  return value.is_null() || jsonBool(value);
}

QString salaryMonth(const Json &row) { return staffText(row, "month").value_or(QString()); }

QString employeeEmail(const Json &row) { return staffText(row, "email").value_or(QString()); }
std::optional<QString> employeePhone(const Json &row) { return staffText(row, "phone"); }
std::optional<QString> employeeType(const Json &row) { return staffText(row, "type"); }
std::optional<QString> employeeAddress(const Json &row) { return staffText(row, "address"); }
std::optional<QString> employeeImage(const Json &row) { return staffText(row, "image"); }
std::optional<QString> employeeJoiningDate(const Json &row) {
  return staffText(row, "joiningDate", "joining_date");
}
std::optional<qint64> employeeRoleId(const Json &row) {
  return optionalId(staffField(row, "roleId", "role_id"));
}
std::optional<qint64> employeeImageId(const Json &row) {
  return optionalId(staffField(row, "imageId", "image_id"));
}

// Ids that jsonInt reads as 0 or below are dropped.
QList<qint64> employeeKitchenIds(const Json &row) {
  QList<qint64> ids;
  const Json value = staffField(row, "kitchenIds", "kitchen_ids");
  if (!value.is_array()) return ids;
  for (const Json &item : value) {
    const qint64 id = jsonInt(item);
    if (id > 0) ids << id;
  }
  return ids;
}

Json employeeSalary(const Json &row) { return jsonAt(row, "salary"); }
Json employeeMonthlyHours(const Json &row) {
  return staffField(row, "monthlyWorkingHours", "monthly_working_hours");
}

// --- Formats -------------------------------------------------------------

std::optional<QDateTime> parseServerTime(const std::optional<QString> &text) {
  // None, blank text and the text "null" all give no time.
  if (!text) return std::nullopt;
  QString written = text->trimmed();
  if (written.isEmpty() || written == u"null") return std::nullopt;
  // Only the first space is replaced, which turns "yyyy-MM-dd HH:mm:ss" into the ISO form with
  // "T".
  const qsizetype space = written.indexOf(u' ');
  if (space >= 0) written[space] = u'T';
  const std::optional<QDateTime> parsed = parseIsoDateTime(written);
  if (!parsed) return std::nullopt;
  // The parser answers a zoned text in UTC and a zoneless one in local time.
  if (parsed->timeSpec() == Qt::UTC) return parsed->toUTC();
  // A zoneless time is relabelled as UTC with the same wall-clock fields and its milliseconds
  // dropped, not converted, so a written 09:30 stays 09:30 whatever the machine's zone. A zoned
  // time is converted to UTC.
  const QTime time = parsed->time();
  return QDateTime(parsed->date(), QTime(time.hour(), time.minute(), time.second()), Qt::UTC);
}

// Hands the untrimmed text to parseServerTime, which trims it itself, and returns an unparsable
// text as given. The output is 12-hour: "14:05:00" gives "02:05 PM".
QString clockText(const QString &text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty() || trimmed == u"null") return QStringLiteral("-");
  const auto time = parseServerTime(text);
  if (!time) return text;
  return staffEnglish().toString(*time, QStringLiteral("hh:mm AP"));
}

// Like clockText for an optional text, but prints only the date; an unparsable text is returned
// unchanged.
QString dayText(const std::optional<QString> &text) {
  if (!text) return QStringLiteral("-");
  const QString trimmed = text->trimmed();
  if (trimmed.isEmpty() || trimmed == u"null") return QStringLiteral("-");
  const auto time = parseServerTime(text);
  if (!time) return *text;
  return staffEnglish().toString(time->date(), QStringLiteral("MMM d, yyyy"));
}

// There is no blank check: an empty or "null" text fails to parse and comes back as it is, not as
// "-".
QString rowDateText(const QString &text) {
  const auto time = parseServerTime(text);
  if (!time) return text;
  return staffEnglish().toString(time->date(), QStringLiteral("ddd, d MMM yyyy"));
}

// Only yyyy-MM with a month from 01 to 12 is reformatted, as the full month name and year; any
// other non-blank text comes back as given.
QString monthText(const QString &text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return QStringLiteral("-");
  static const QRegularExpression month(QStringLiteral("^([0-9]{4})-([0-9]{2})$"));
  const QRegularExpressionMatch match = month.match(trimmed);
  if (!match.hasMatch()) return text;
  const int m = match.captured(2).toInt();
  if (m < 1 || m > 12) return text;
  return staffEnglish().toString(QDate(match.captured(1).toInt(), m, 1),
                                 QStringLiteral("MMMM yyyy"));
}

// Rounds to whole minutes and treats NaN, infinities and negatives as 0. It caps the value at 9e15
// before the cast so it fits qint64. 125.4 gives "2h 5m", 59.6 rounds to 60 and gives "1h", and 0
// gives "0m".
QString workedText(double minutes) {
  double rounded = std::isfinite(minutes) ? std::round(minutes) : 0;
  if (rounded < 0) rounded = 0;
  const auto total = static_cast<qint64>(std::min(rounded, 9.0e15));
  const qint64 hours = total / 60;
  const qint64 rest = total % 60;
  if (hours > 0 && rest > 0)
    return QString::number(hours) + QStringLiteral("h ") + QString::number(rest) + u'm';
  if (hours > 0) return QString::number(hours) + u'h';
  return QString::number(rest) + u'm';
}

QString countText(const Json &value) { return wholeNumberText(looseDouble(value)); }

QString moneyText(const Json &value) { return formatMoney(looseDouble(value)); }

QString isoDayOf(const std::optional<QDateTime> &time) { return isoDate(time); }

// Follows parseServerTime: a zoned text gives its UTC time of day, a zoneless one its time as
// written.
std::optional<QString> timeOfDayText(const std::optional<QString> &text) {
  const auto time = parseServerTime(text);
  if (!time) return std::nullopt;
  return time->time().toString(QStringLiteral("HH:mm:ss"));
}

QString amountText(double value) { return formatFieldNumber(value); }

// --- Labels and tones ----------------------------------------------------

QString codeToSentence(const QString &code) {
  // Hyphens and underscores become spaces before trimming, so "_late_" gives "Late" and "--" gives
  // "". Only the first character is uppercased; the rest keep their case.
  QString text = code;
  text.replace(u'-', u' ').replace(u'_', u' ');
  text = text.trimmed();
  if (text.isEmpty()) return text;
  const QString first = staffFirstChar(text);
  return first.toUpper() + text.mid(first.size());
}

// "half-day" and "halfday" share the info tone; any code outside the map gets neutral through
// toneOf.
const QMap<QString, OrderTone> &attendanceStatusTones() {
  static const QMap<QString, OrderTone> tones{
      {QStringLiteral("present"), OrderTone::success},
      {QStringLiteral("late"), OrderTone::warning},
      {QStringLiteral("absent"), OrderTone::danger},
      {QStringLiteral("half-day"), OrderTone::info},
      {QStringLiteral("halfday"), OrderTone::info},
      {QStringLiteral("leave"), OrderTone::info},
      {QStringLiteral("holiday"), OrderTone::neutral},
  };
  return tones;
}

const QMap<QString, OrderTone> &userTypeTones() {
  static const QMap<QString, OrderTone> tones{
      {QStringLiteral("admin"), OrderTone::primary}, {QStringLiteral("waiter"), OrderTone::info},
      {QStringLiteral("chef"), OrderTone::warning},  {QStringLiteral("staff"), OrderTone::neutral},
      {QStringLiteral("rider"), OrderTone::success},
  };
  return tones;
}

const QMap<QString, OrderTone> &leaveStatusTones() {
  static const QMap<QString, OrderTone> tones{
      {QStringLiteral("pending"), OrderTone::warning},
      {QStringLiteral("approved"), OrderTone::success},
      {QStringLiteral("rejected"), OrderTone::danger},
      {QStringLiteral("cancelled"), OrderTone::muted},
  };
  return tones;
}

const QMap<QString, OrderTone> &salaryStatusTones() {
  static const QMap<QString, OrderTone> tones{
      {QStringLiteral("pending"), OrderTone::warning},
      {QStringLiteral("partial"), OrderTone::info},
      {QStringLiteral("paid"), OrderTone::success},
  };
  return tones;
}

// An unknown or empty code gives neutral.
OrderTone toneOf(const QMap<QString, OrderTone> &tones, const QString &code) {
  return tones.value(code, OrderTone::neutral);
}

OrderLabel attendanceStatusLabel(const QString &status) {
  // Only an empty status is read as present. A status of spaces falls through to codeToSentence,
  // which gives "".
  const QString code = status.isEmpty() ? QStringLiteral("present") : status;
  const OrderTone tone = toneOf(attendanceStatusTones(), code);
  if (code == u"present") return staffLabel(StaffText::present, tone);
  if (code == u"late") return staffLabel(StaffText::late, tone);
  if (code == u"half-day" || code == u"halfday") return staffLabel(StaffText::halfDay, tone);
  if (code == u"absent") return staffLabel(StaffText::absent, tone);
  if (code == u"leave") return staffLabel(StaffText::leave, tone);
  if (code == u"holiday") return staffLabel(StaffText::holiday, tone);
  return staffSameLabel(codeToSentence(code), tone);
}

OrderLabel userTypeLabel(const std::optional<QString> &type) {
  const QString code = type.value_or(QString());
  const OrderTone tone = toneOf(userTypeTones(), code);
  // An absent or empty type is labelled as staff.
  if (code.isEmpty()) return staffLabel(StaffText::staff, tone);
  if (code == u"admin") return staffLabel(StaffText::admin, tone);
  if (code == u"waiter") return staffLabel(StaffText::waiter, tone);
  if (code == u"chef") return staffLabel(StaffText::chef, tone);
  if (code == u"staff") return staffLabel(StaffText::staff, tone);
  if (code == u"rider") return staffLabel(StaffText::rider, tone);
  return staffSameLabel(codeToSentence(code), tone);
}

OrderLabel leaveStatusLabel(const QString &status) {
  const OrderTone tone = toneOf(leaveStatusTones(), status);
  if (status == u"pending") return staffLabel(StaffText::pending, tone);
  if (status == u"approved") return staffLabel(StaffText::approved, tone);
  if (status == u"rejected") return staffLabel(StaffText::rejected, tone);
  if (status == u"cancelled") return staffLabel(StaffText::cancelled, tone);
  // An unknown leave status is shown exactly as sent, without sentence conversion.
  return staffSameLabel(status, tone);
}

// --- Lists ---------------------------------------------------------------

Json rowsOf(const Json &value) { return jsonRows(value); }

// A value that is not an array gives an empty list; each element goes through jsonMap.
Json mapsAt(const Json &map, std::string_view key) {
  const Json &value = jsonAt(map, key);
  Json rows = Json::array();
  if (!value.is_array()) return rows;
  for (const Json &item : value) rows.push_back(jsonMap(item));
  return rows;
}

// A later row with the same id replaces an earlier one, and a row without a name maps its id to
// "".
QMap<qint64, QString> idNameMap(const Json &rows) {
  QMap<qint64, QString> names;
  if (!rows.is_array()) return names;
  for (const Json &row : rows)
    names.insert(jsonInt(jsonAt(row, "id")), staffText(row, "name").value_or(QString()));
  return names;
}

// An empty name and a missing id both fall back to "#<id>", so idNameMap's "" entries also show as
// ids.
QString nameForId(const QMap<qint64, QString> &names, qint64 id) {
  const QString name = names.value(id);
  return name.isEmpty() ? u'#' + QString::number(id) : name;
}

// Null, empty text and anything jsonInt reads as 0 give none, so 0 is never returned as an id.
std::optional<qint64> optionalId(const Json &value) {
  if (value.is_null()) return std::nullopt;
  if (value.is_string() && value.get_ref<const std::string &>().empty()) return std::nullopt;
  const qint64 id = jsonInt(value);
  if (id == 0) return std::nullopt;
  return id;
}

// Two or more words take the first character of each of the first two words, and a single word
// takes its first two characters: "head chef" gives "HC" and "rider" gives "RI".
QString initialsOf(const QString &name) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) return QStringLiteral("?");
  static const QRegularExpression space(QStringLiteral("\\s+"));
  const QStringList words = trimmed.split(space, Qt::SkipEmptyParts);
  if (words.size() >= 2) return (staffFirstChar(words[0]) + staffFirstChar(words[1])).toUpper();
  return staffLeadingChars(trimmed, 2).toUpper();
}

// --- Leave vocabulary ----------------------------------------------------

qint64 leaveId(const Json &row) { return displayId(row); }

// A missing status counts as pending.
QString leaveStatusOf(const Json &row) {
  return staffText(row, "status").value_or(QStringLiteral("pending"));
}

std::optional<qint64> leaveTypeIdOf(const Json &row) {
  return optionalId(staffField(row, "leaveTypeId", "leave_type_id"));
}

QString leaveStartDate(const Json &row) {
  return staffText(row, "startDate", "start_date").value_or(QString());
}

QString leaveEndDate(const Json &row) {
  return staffText(row, "endDate", "end_date").value_or(QString());
}

// A missing days value counts as one day, so rows without it still add to the approved totals.
double leaveDays(const Json &row) {
  const Json &value = jsonAt(row, "days");
  return value.is_null() ? 1.0 : looseDouble(value);
}

std::optional<QString> leaveReason(const Json &row) { return staffText(row, "reason"); }

QString who(const Json &row, const QMap<qint64, QString> &names) {
  return nameForId(names, jsonInt(staffField(row, "userId", "user_id")));
}

// Unlike myLeaveTypeName, reads only the map: a type id absent from it gives "-", and one present
// with an empty name gives "".
QString typeOf(const Json &row, const QMap<qint64, QString> &typeNames) {
  const auto id = leaveTypeIdOf(row);
  if (!id || !typeNames.contains(*id)) return QStringLiteral("-");
  return typeNames.value(*id);
}

qint64 leaveTypeRowId(const Json &row) { return displayId(row); }

// Reads "name", the same key as employees.
QString leaveTypeName(const Json &row) { return employeeNameOf(row); }

// Rounds to the nearest whole day, so 12.5 gives 13. A null, non-finite or out-of-range value
// beyond 9e15 gives 0, which keeps the cast from overflowing.
qint64 leaveTypeDays(const Json &row) {
  const Json value = staffField(row, "daysPerYear", "days_per_year");
  if (value.is_null()) return 0;
  const double days = std::round(looseDouble(value));
  if (!std::isfinite(days) || std::abs(days) > 9.0e15) return 0;
  return static_cast<qint64>(days);
}

// A missing flag counts as paid.
bool leaveTypePaid(const Json &row) {
  const Json value = staffField(row, "isPaid", "is_paid");
  return value.is_null() || jsonBool(value);
}

// Counts both ends: the same start and end give 1, and an end one day later gives 2. An unparsable
// date or an end before the start gives 0.
qint64 leaveSpanDays(const QString &start, const QString &end) {
  const QDate from = QDate::fromString(start.trimmed(), QStringLiteral("yyyy-MM-dd"));
  const QDate to = QDate::fromString(end.trimmed(), QStringLiteral("yyyy-MM-dd"));
  if (!from.isValid() || !to.isValid() || to < from) return 0;
  return from.daysTo(to) + 1;
}

// --- Staff accounts page -------------------------------------------------

QMap<qint64, QString> roleNames(const Json &roles) {
  // For each role, takes displayName, then display_name, then name; a role with none of them maps
  // its id to "". A later role with the same id replaces an earlier one.
  QMap<qint64, QString> names;
  if (!roles.is_array()) return names;
  for (const Json &role : roles) {
    const qint64 id = jsonInt(jsonAt(role, "id"));
    std::optional<QString> name = staffText(role, "displayName");
    if (!name) name = staffText(role, "display_name");
    if (!name) name = staffText(role, "name");
    names.insert(id, name.value_or(QString()));
  }
  return names;
}

// None when the row has no role id or the id is not among the roles; a role with an empty name
// gives "".
std::optional<QString> roleNameOf(const Json &row, const QMap<qint64, QString> &names) {
  const auto id = employeeRoleId(row);
  if (!id || !names.contains(*id)) return std::nullopt;
  return names.value(*id);
}

// Every row counts toward the total. Only active rows add to active and to payroll, which sums
// their salary through looseDouble.
StaffFigures staffFigures(const Json &rows) {
  StaffFigures figures;
  if (!rows.is_array()) return figures;
  for (const Json &row : rows) {
    ++figures.total;
    if (!employeeActive(row)) continue;
    ++figures.active;
    figures.payroll += looseDouble(employeeSalary(row));
  }
  return figures;
}

// Admin rows can be touched only by an admin viewer. Reset needs edit and is barred on the
// viewer's own row. Removal needs the delete right, independent of edit, and is also barred on
// one's own row. With no ownId, no row counts as own.
StaffRowRules staffRowRules(const StaffViewer &viewer, const Json &row) {
  const bool adminRow = employeeType(row) == QStringLiteral("admin");
  const bool mayTouch = !adminRow || viewer.isAdmin;
  const bool own = viewer.ownId && *viewer.ownId == employeeId(row);
  StaffRowRules rules;
  rules.edit = viewer.canEdit && mayTouch;
  rules.reset = rules.edit && !own;
  rules.remove = viewer.canDelete && mayTouch && !own;
  return rules;
}

// --- Staff form ----------------------------------------------------------

bool isStaffEmail(const QString &email) {
  // Checks the shape only, on the trimmed text: exactly one "@", no spaces, and a dot inside the
  // domain part.
  static const QRegularExpression pattern(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"));
  return pattern.match(email.trimmed()).hasMatch();
}

// The admin type is offered only to an admin viewer, and then comes first.
QStringList offeredUserTypes(bool isAdmin) {
  QStringList types;
  if (isAdmin) types << QStringLiteral("admin");
  types << QStringLiteral("waiter") << QStringLiteral("chef") << QStringLiteral("staff")
        << QStringLiteral("rider");
  return types;
}

// Inactive roles are left out, except the member's current role, so a member keeps a role that is
// no longer active. Labels come from roleNames, so its display-name fallback applies.
QList<StaffRoleOption> offeredRoles(const Json &roles, std::optional<qint64> memberRoleId) {
  QList<StaffRoleOption> options;
  if (!roles.is_array()) return options;
  const QMap<qint64, QString> names = roleNames(roles);
  for (const Json &role : roles) {
    const qint64 id = jsonInt(jsonAt(role, "id"));
    if (!employeeActive(role) && !(memberRoleId && *memberRoleId == id)) continue;
    options << StaffRoleOption{names.value(id), QString::number(id)};
  }
  return options;
}

StaffFormValues staffFormValues(const std::optional<Json> &editing) {
  StaffFormValues values;
  // A new record keeps the struct's defaults.
  if (!editing) return values;
  const Json &row = *editing;
  values.isNew = false;
  values.name = employeeNameOf(row);
  values.email = employeeEmail(row);
  values.phone = employeePhone(row).value_or(QString());
  values.address = employeeAddress(row).value_or(QString());
  values.salary = jsonText(employeeSalary(row));
  values.monthlyHours = jsonText(employeeMonthlyHours(row));
  if (const auto role = employeeRoleId(row)) values.roleId = QString::number(*role);
  // A missing type becomes staff.
  values.type = employeeType(row).value_or(QStringLiteral("staff"));
  values.joiningDate = employeeJoiningDate(row).value_or(QString());
  values.isActive = employeeActive(row);
  const QList<qint64> kitchens = employeeKitchenIds(row);
  values.kitchenIds = QSet<qint64>(kitchens.begin(), kitchens.end());
  // Records that the member started with kitchens; staffPayload uses this to send an empty list
  // when the type is no longer chef.
  values.hadKitchens = !kitchens.isEmpty();
  values.imageId = employeeImageId(row);
  values.image = employeeImage(row);
  return values;
}

StaffFormErrors validateStaffForm(const StaffFormValues &values) {
  StaffFormErrors errors;
  // Each field's error is set independently, and the email is checked for being required before
  // its shape.
  if (values.name.trimmed().isEmpty()) errors.name = StaffFieldError::required;
  const QString email = values.email.trimmed();
  if (email.isEmpty())
    errors.email = StaffFieldError::required;
  else if (!isStaffEmail(email))
    errors.email = StaffFieldError::invalidEmail;
  // A blank password is required only for a new record; when editing, staffPayload leaves it out.
  // A non-blank one needs at least 8 code points after trimming.
  const QString password = values.password.trimmed();
  if (password.isEmpty()) {
    if (values.isNew) errors.password = StaffFieldError::required;
  } else if (staffCharCount(password) < 8) {
    errors.password = StaffFieldError::passwordTooShort;
  }
  return errors;
}

Json staffPayload(const StaffFormValues &values) {
  // Blank optional texts become null. The name and email are trimmed but sent even when empty.
  auto textOrNull = [](const QString &text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? Json() : Json(trimmed.toStdString());
  };
  Json body = Json::object();
  body["name"] = values.name.trimmed().toStdString();
  body["email"] = values.email.trimmed().toStdString();
  body["type"] = values.type.toStdString();
  body["phone"] = textOrNull(values.phone);
  body["address"] = textOrNull(values.address);
  bool roleOk = false;
  // A role id that is not a whole number after trimming is sent as null.
  const qint64 role = values.roleId.trimmed().toLongLong(&roleOk);
  body["roleId"] = roleOk ? Json(role) : Json();
  body["salary"] = textOrNull(values.salary);
  body["monthlyWorkingHours"] = textOrNull(values.monthlyHours);
  body["joiningDate"] = textOrNull(values.joiningDate);
  body["isActive"] = values.isActive;
  // The image fields carry values only for an existing record; a new one always sends null for
  // both.
  body["imageId"] = !values.isNew && values.imageId ? Json(*values.imageId) : Json();
  body["image"] = !values.isNew && values.image ? Json(values.image->toStdString()) : Json();
  const QString password = values.password.trimmed();
  // The key is left out when the password is blank, so an edit without a password sends none.
  if (!password.isEmpty()) body["password"] = password.toStdString();
  // A chef sends the kitchen ids from the set, so without duplicates, sorted ascending. Any other
  // type sends an empty list only when the member had kitchens, to clear them, and otherwise
  // leaves the key out.
  if (values.type == u"chef") {
    QList<qint64> ids(values.kitchenIds.begin(), values.kitchenIds.end());
    std::sort(ids.begin(), ids.end());
    Json list = Json::array();
    for (qint64 id : ids) list.push_back(id);
    body["kitchenIds"] = list;
  } else if (values.hadKitchens) {
    body["kitchenIds"] = Json::array();
  }
  return body;
}

// Applies the form's 8-code-point rule to the trimmed text.
bool resetPasswordAccepted(const QString &password) {
  return staffCharCount(password.trimmed()) >= 8;
}

} // namespace kordal::staff
