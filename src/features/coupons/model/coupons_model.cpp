/*
 * Reads coupon rows from JSON leniently and turns them into display text, form drafts, validation
 * results and request bodies. Every field read goes through couponMember, which yields a null Json
 * for a non-object row or a missing key. The edit path runs from couponFormFor (row to text draft)
 * through couponFormProblem (first failing check) to couponSaveBody (draft to JSON). The
 * date-range and checker helpers serve the date picker and the server-side code check.
 */
#include "features/coupons/model/coupons_model.h"

#include "core/number_format.h"
#include "core/typed_number.h"
#include "features/orders/model/orders_model.h"

#include <cmath>
#include <limits>

namespace kordal {

namespace {

const Json &couponMember(const Json &row, const char *key) {
  // A reference to this static is returned, so callers never hold a reference to a temporary.
  static const Json none;
  if (!row.is_object()) return none;
  const auto it = row.find(key);
  return it == row.end() ? none : *it;
}

QString couponValueString(const Json &value) {
  // Null becomes an empty string, and a string is used unquoted; any other kind, such as a numeric
  // code, goes through jsonText.
  if (value.is_null()) return QString();
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  return jsonText(value);
}

// A blank field or one the rule reads whole.
bool couponFieldReads(const QString &text, const TypedNumberRule &rule) {
  // A blank field passes; a filled field passes only when the rule reads the whole text.
  return typedNumberBlank(text) || readTypedNumber(text, rule).has_value();
}

// Text that does not read gives 0 through couponNumber, and a negative reading is clamped to 0.
double couponNonNegative(const QString &text) { return std::max(0.0, couponNumber(text)); }

} // namespace

qint64 couponId(const Json &row) { return jsonInt(couponMember(row, "id")); }

QString couponCode(const Json &row) { return couponValueString(couponMember(row, "code")); }

QString couponType(const Json &row) {
  // Normalises the type to one of two strings, so a draft built from a row holds only "percentage"
  // or "fixed".
  return couponIsPercentage(row) ? QStringLiteral("percentage") : QStringLiteral("fixed");
}

bool couponIsPercentage(const Json &row) {
  const Json &type = couponMember(row, "type");
  return type.is_string() && type.get<std::string>() == "percentage";
}

double couponValue(const Json &row) { return looseDouble(couponMember(row, "value")); }

double couponMinOrderAmount(const Json &row) {
  return looseDouble(couponMember(row, "minOrderAmount"));
}

std::optional<double> couponMaxDiscount(const Json &row) {
  const Json &value = couponMember(row, "maxDiscount");
  // A missing key also lands here, because couponMember returns null for it; both mean no cap.
  if (value.is_null()) return std::nullopt;
  return looseDouble(value);
}

double couponUsedCount(const Json &row) { return looseDouble(couponMember(row, "usedCount")); }

std::optional<qint64> couponUsageLimit(const Json &row) {
  const Json &value = couponMember(row, "usageLimit");
  if (value.is_null()) return std::nullopt;
  return jsonInt(value);
}

bool couponIsActive(const Json &row) { return jsonBool(couponMember(row, "isActive")); }

QString couponStartsAt(const Json &row) { return couponDateText(couponMember(row, "startsAt")); }

QString couponExpiresAt(const Json &row) { return couponDateText(couponMember(row, "expiresAt")); }

QString couponDateText(const Json &value) {
  const QString text = couponValueString(value);
  // A literal "null" string counts as no date, just as an empty value does.
  if (text.isEmpty() || text == u"null") return QString();
  // Keeps the first ten characters, so a date followed by a time part is shown as the date alone;
  // shorter text is kept as it is.
  return text.size() >= 10 ? text.left(10) : text;
}

QString couponValueText(const Json &row) {
  const double value = couponValue(row);
  // Percentages are shown as a plain number with a % sign; any other type is shown as money.
  if (couponIsPercentage(row)) return plainNumberText(value) + u'%';
  return formatMoney(value);
}

QString couponUsageLabel(const Json &row) {
  QString text = plainNumberText(couponUsedCount(row));
  if (const auto limit = couponUsageLimit(row))
    text += QStringLiteral(" / ") + plainNumberText(static_cast<double>(*limit));
  return text;
}

QString couponMinText(const Json &row) {
  const double minimum = couponMinOrderAmount(row);
  // A minimum of zero or less is shown as "-".
  return minimum > 0 ? formatMoney(minimum) : QStringLiteral("-");
}

QString couponValueLine(const Json &row, const QString &minWord) {
  QString line = couponValueText(row);
  const double minimum = couponMinOrderAmount(row);
  // The minimum is added only when it is above zero, joined by " · " and the minWord given by the
  // caller.
  if (minimum > 0) line += QStringLiteral(" · ") + minWord + u' ' + formatMoney(minimum);
  return line;
}

double couponNumber(const QString &text) {
  // Reads under the money rule; text that does not read gives 0.
  return readTypedNumber(text, kTypedMoney).value_or(0.0);
}

CouponForm couponFormFor(const std::optional<Json> &record) {
  CouponForm form;
  // With no record, the default draft is returned for a new coupon.
  if (!record) return form;
  const Json &row = *record;
  form.type = couponType(row);
  form.startsAt = couponStartsAt(row);
  form.expiresAt = couponExpiresAt(row);
  form.isActive = couponIsActive(row);
  form.code = couponCode(row);
  form.value = plainFieldText(couponValue(row));
  form.minOrderAmount = plainFieldText(couponMinOrderAmount(row));
  // A null cap or limit leaves the field at its default, so the form shows it blank.
  if (const auto max = couponMaxDiscount(row)) form.maxDiscount = plainFieldText(*max);
  if (const auto limit = couponUsageLimit(row)) form.usageLimit = QString::number(*limit);
  return form;
}

CouponFormProblem couponFormProblem(const CouponForm &form) {
  // Checks run in order and the first failure is returned, so at most one problem is reported.
  if (form.code.trimmed().isEmpty()) return CouponFormProblem::codeRequired;
  const bool percentage = form.type == u"percentage";
  // A percentage value is capped at 100, any other type at the money maximum.
  const TypedNumberRule valueRule{2, 0, percentage ? 100.0 : kTypedMoney.maximum, true};
  if (!readTypedNumber(form.value, valueRule)) return CouponFormProblem::valueNotPositive;
  if (!couponFieldReads(form.minOrderAmount, kTypedMoney)) return CouponFormProblem::minInvalid;
  // The maximum discount is checked only for percentage coupons, so text left in it for a fixed
  // coupon is not validated.
  if (percentage && !couponFieldReads(form.maxDiscount, kTypedMoney))
    return CouponFormProblem::maxInvalid;
  if (!couponFieldReads(form.usageLimit, kTypedCount)) return CouponFormProblem::usageInvalid;
  return CouponFormProblem::none;
}

// Trims the code and upper-cases it, so " welcome10 " is saved as "WELCOME10".
QString couponSavedCode(const QString &code) { return code.trimmed().toUpper(); }

Json couponSaveBody(const CouponForm &form) {
  const bool percentage = form.type == u"percentage";
  Json body = Json::object();
  body["code"] = couponSavedCode(form.code).toStdString();
  body["type"] = percentage ? "percentage" : "fixed";
  body["value"] = couponNumber(form.value);
  body["minOrderAmount"] = couponNonNegative(form.minOrderAmount);
  // The cap is sent only for a percentage coupon with a non-blank field; otherwise an explicit
  // null is sent.
  if (percentage && !form.maxDiscount.trimmed().isEmpty())
    body["maxDiscount"] = couponNonNegative(form.maxDiscount);
  else
    body["maxDiscount"] = nullptr;
  if (!form.usageLimit.trimmed().isEmpty()) {
    body["usageLimit"] =
        static_cast<qint64>(readTypedNumber(form.usageLimit, kTypedCount).value_or(0.0));
  } else {
    body["usageLimit"] = nullptr;
  }
  // An empty date is sent as JSON null rather than as an empty string.
  body["startsAt"] = form.startsAt.isEmpty() ? Json() : Json(form.startsAt.toStdString());
  body["expiresAt"] = form.expiresAt.isEmpty() ? Json() : Json(form.expiresAt.toStdString());
  body["isActive"] = form.isActive;
  return body;
}

std::optional<Json> couponCheckBody(const QString &code, const QString &amount) {
  // Returns none only when a filled amount does not read; a blank amount passes and is sent as 0.
  if (!couponFieldReads(amount, kTypedMoney)) return std::nullopt;
  Json body = Json::object();
  // The code is trimmed here but, unlike couponSavedCode, not upper-cased.
  body["code"] = code.trimmed().toStdString();
  body["amount"] = couponNonNegative(amount);
  return body;
}

CouponDateRange couponDateRange(bool expiry, const QString &startsAt, const QString &current,
                                QDate today) {
  CouponDateRange range;
  // By default the earliest allowed date is 1 January of last year, and the latest below is 1
  // January five years ahead.
  range.earliest = QDate(today.year() - 1, 1, 1);
  if (expiry) {
    const QDate start = QDate::fromString(startsAt, Qt::ISODate);
    // For the expiry picker, a valid start date replaces the default earliest date, whether it
    // falls earlier or later than that default.
    if (start.isValid()) range.earliest = start;
  }
  range.latest = QDate(today.year() + 5, 1, 1);
  const QDate shown = QDate::fromString(current, Qt::ISODate);
  range.initial = shown.isValid() ? shown : today;
  // The initial date is the current value when it parses, else today, raised to the earliest date;
  // e.g. with no current value and a start date in a later month, the picker opens on the start
  // date.
  if (range.initial < range.earliest) range.initial = range.earliest;
  return range;
}

bool couponCheckValid(const Json &result) { return jsonBool(couponMember(result, "valid")); }

QString couponCheckDetail(const Json &result) {
  const QString message = couponValueString(couponMember(result, "message"));
  // An invalid result shows the server message alone; a valid one adds " · " and the discount
  // formatted as money.
  if (!couponCheckValid(result)) return message;
  return message + QStringLiteral(" · ") +
         formatMoney(looseDouble(couponMember(result, "discount")));
}

} // namespace kordal
