/*
 * Computes the leave pages' figures, filters, balance readers and request bodies from JSON rows,
 * keeping no state between calls. Each reader takes a camelCase key and falls back to its
 * snake_case form through firstOf. The shared row readers (leaveStatusOf, leaveDays, leaveReason,
 * leaveTypeIdOf) come from the staff model, so a change there also changes the counts and filters
 * here. The body builders trim free text and send null for a blank note or reason.
 */
#include "features/staff/model/leave_model.h"

#include "core/typed_number.h"

#include "features/staff/model/staff_model.h"

#include <cmath>

namespace kordal::staff {

namespace {

// Hands both spellings to jsonFirst in camel-then-snake order, so the camelCase key is tried
// first.
Json firstOf(const Json &row, std::string_view camel, std::string_view snake) {
  return jsonFirst(row, {camel, snake});
}

// Gives an empty text rather than none when jsonTextOrNull finds nothing, so display callers need
// no optional handling.
QString trimmedOr(const Json &value) { return jsonTextOrNull(value).value_or(QString()); }

} // namespace

// One pass over the rows; a status that is neither pending nor approved counts nowhere. Approved
// days come from leaveDays, which gives 1 for a row without days, so two approved rows with days
// 2.5 and none add up to 3.5. A non-array input gives zero figures.
LeaveFigures leaveFigures(const Json &applications) {
  LeaveFigures figures;
  if (!applications.is_array()) return figures;
  for (const Json &row : applications) {
    const QString status = leaveStatusOf(row);
    if (status == u"pending") ++figures.pending;
    if (status == u"approved") figures.approvedDays += leaveDays(row);
  }
  return figures;
}

// Keeps the rows in their order. The filter is compared exactly, so "all" is the only wildcard and
// a status in another case matches nothing.
Json filterLeaveApplications(const Json &applications, const QString &status) {
  Json rows = Json::array();
  if (!applications.is_array()) return rows;
  for (const Json &row : applications) {
    if (status == u"all" || leaveStatusOf(row) == status) rows.push_back(row);
  }
  return rows;
}

// Uses leaveDays, so a row without days exports as the text for 1.
QString leaveDaysCsvText(const Json &row) { return dartDoubleText(leaveDays(row)); }

// Missing ids go through jsonInt, so a row with user 7 and no type id yields "7-0".
QString leaveBalanceRowId(const Json &row) {
  return QString::number(jsonInt(firstOf(row, "userId", "user_id"))) + u'-' +
         QString::number(jsonInt(firstOf(row, "leaveTypeId", "leave_type_id")));
}

QString leaveBalanceUserName(const Json &row) {
  return trimmedOr(firstOf(row, "userName", "user_name"));
}

QString leaveBalanceTypeName(const Json &row) {
  return trimmedOr(firstOf(row, "leaveTypeName", "leave_type_name"));
}

QString leaveBalanceFigure(const Json &row, std::string_view key) {
  return numberText(looseDouble(jsonAt(row, key)));
}

// The negated comparison also turns NaN into none, not only 0 and negative values.
std::optional<double> leaveBalanceAllowed(const Json &row) {
  const double allowed = looseDouble(jsonAt(row, "allowed"));
  if (!(allowed > 0)) return std::nullopt;
  return allowed;
}

// Only a null value gives none; any other value, text included, is converted through looseDouble.
std::optional<double> leaveBalanceRemaining(const Json &row) {
  const Json &value = jsonAt(row, "remaining");
  if (value.is_null()) return std::nullopt;
  return looseDouble(value);
}

// A name sent in the row wins over the lookup. The map is consulted only when the row has no name
// and the type id is set, and an id mapped to an empty name still falls to "-".
QString myLeaveTypeName(const Json &row, const QMap<qint64, QString> &typeNames) {
  if (auto name = jsonTextOrNull(firstOf(row, "leaveTypeName", "leave_type_name"))) return *name;
  const auto id = leaveTypeIdOf(row);
  if (id && !typeNames.value(*id).isEmpty()) return typeNames.value(*id);
  return QStringLiteral("-");
}

// The admin's note takes precedence; the applicant's reason is shown only when there is no note
// text.
std::optional<QString> myLeaveNote(const Json &row) {
  if (auto note = jsonTextOrNull(firstOf(row, "adminNote", "admin_note"))) return note;
  return leaveReason(row);
}

bool myBalancePaid(const Json &balance) { return jsonBool(firstOf(balance, "isPaid", "is_paid")); }

// Stops at the first balance whose type id matches, even when its remaining is null, so a later
// balance of the same type is never read.
std::optional<double> remainingForType(const Json &balances, qint64 typeId) {
  if (!balances.is_array()) return std::nullopt;
  for (const Json &balance : balances) {
    if (jsonInt(firstOf(balance, "leaveTypeId", "leave_type_id")) != typeId) continue;
    return leaveBalanceRemaining(balance);
  }
  return std::nullopt;
}

// Compares as text, which orders yyyy-MM-dd dates by day: an end one day before the new start
// becomes the start.
QString endAfterStart(const QString &start, const QString &end) {
  return end < start ? start : end;
}

// The action is passed through as given; only the note is trimmed.
Json leaveReviewBody(const QString &action, const QString &note) {
  Json body = Json::object();
  body["action"] = action.toStdString();
  const QString trimmed = note.trimmed();
  body["note"] = trimmed.isEmpty() ? Json() : Json(trimmed.toStdString());
  return body;
}

// The cast truncates toward zero, and a blank or refused text both give 0. Use
// leaveTypeDaysReadable to tell the two apart before saving.
qint64 leaveTypeDaysFromText(const QString &text) {
  return static_cast<qint64>(readTypedNumber(text, kTypedCount).value_or(0.0));
}

bool leaveTypeDaysReadable(const QString &text) {
  return typedNumberBlank(text) || readTypedNumber(text, kTypedCount).has_value();
}

// daysPerYear is always a number (0 for a blank field). The name is trimmed but is sent even when
// empty; no field is null.
Json leaveTypeBody(const QString &name, const QString &daysText, bool isPaid, bool isActive) {
  Json body = Json::object();
  body["name"] = name.trimmed().toStdString();
  body["daysPerYear"] = leaveTypeDaysFromText(daysText);
  body["isPaid"] = isPaid;
  body["isActive"] = isActive;
  return body;
}

// A type id that is not a whole number after trimming ("", "3a") is sent as null rather than 0.
// The dates are sent as given, untrimmed.
Json leaveApplyBody(const QString &typeId, const QString &start, const QString &end,
                    const QString &reason) {
  Json body = Json::object();
  bool whole = false;
  const qint64 id = typeId.trimmed().toLongLong(&whole);
  body["leaveTypeId"] = whole ? Json(id) : Json();
  body["startDate"] = start.toStdString();
  body["endDate"] = end.toStdString();
  const QString trimmed = reason.trimmed();
  body["reason"] = trimmed.isEmpty() ? Json() : Json(trimmed.toStdString());
  return body;
}

} // namespace kordal::staff
