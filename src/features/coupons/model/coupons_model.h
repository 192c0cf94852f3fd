#pragma once
// Readers of coupon records (JSON objects as the tenant API sends them, camelCase keys only), the
// texts the list and cards show, and the pure parts of the coupon form and checker: the fields'
// first texts, the checks, the save and check bodies, the date picker's range and the checker's
// result line. Nothing here throws.

#include "core/json.h"

#include <QDate>
#include <QString>

#include <optional>

namespace kordal {

inline const QString kCouponsPath = QStringLiteral("/api/tenant/coupons");
inline const QString kCouponValidatePath = QStringLiteral("/api/tenant/coupons/validate");

// jsonInt of "id".
qint64 couponId(const Json &row);
// The text of "code" as stored; "" when absent.
QString couponCode(const Json &row);
// "percentage" when "type" is exactly that, else "fixed".
QString couponType(const Json &row);
bool couponIsPercentage(const Json &row);
double couponValue(const Json &row);
double couponMinOrderAmount(const Json &row);
// None when "maxDiscount" is absent or null.
std::optional<double> couponMaxDiscount(const Json &row);
double couponUsedCount(const Json &row);
// None when "usageLimit" is absent or null.
std::optional<qint64> couponUsageLimit(const Json &row);
bool couponIsActive(const Json &row);
QString couponStartsAt(const Json &row);
QString couponExpiresAt(const Json &row);

// The value's text; "" for null, empty or "null"; the first 10 characters of a longer text.
QString couponDateText(const Json &value);

// "12.5%" for a percentage, "৳50.00" for a fixed amount.
QString couponValueText(const Json &row);
// "3", or "1,200 / 5,000" with a limit.
QString couponUsageLabel(const Json &row);
// "৳500.00" when the minimum is above 0, else "-".
QString couponMinText(const Json &row);
// The card's value line: the value, then " · <minWord> ৳500.00" when the minimum is above 0.
QString couponValueLine(const Json &row, const QString &minWord);

// A number typed in a form field, read whole (readTypedNumber); 0 when blank or refused.
double couponNumber(const QString &text);

// What the coupon form edits.
struct CouponForm {
  QString code;
  QString type = QStringLiteral("fixed");
  QString value;
  QString minOrderAmount = QStringLiteral("0");
  QString maxDiscount;
  QString usageLimit;
  QString startsAt; // "yyyy-MM-dd" or ""
  QString expiresAt;
  bool isActive = true;
};
// The form's first entries for a new coupon (none) or the record.
CouponForm couponFormFor(const std::optional<Json> &record);

// The first entry that cannot be saved: a missing code, a value that is not above 0 (or above
// 100 for a percentage), then a minimum, maximum or usage limit that is not read whole (amounts
// with at most two decimals, the limit a whole count; blank is allowed for those three).
enum class CouponFormProblem {
  none,
  codeRequired,
  valueNotPositive,
  minInvalid,
  maxInvalid,
  usageInvalid
};
CouponFormProblem couponFormProblem(const CouponForm &form);
// The code as saved: trimmed, upper-cased.
QString couponSavedCode(const QString &code);
// The save body, keys in the order the server reads them.
Json couponSaveBody(const CouponForm &form);
// {"code": trimmed, "amount": the amount read whole, blank as 0}; none when the amount is refused.
std::optional<Json> couponCheckBody(const QString &code, const QString &amount);

// The date picker's bounds and first date.
struct CouponDateRange {
  QDate earliest;
  QDate initial;
  QDate latest;
};
// For Expires at (expiry true) a start date that reads as a date is the earliest; otherwise
// 1 January of last year. The latest is 1 January five years ahead.
CouponDateRange couponDateRange(bool expiry, const QString &startsAt, const QString &current,
                                QDate today);

// The checker's line beside the badge: valid gives "<message> · ৳<discount>", invalid the
// message alone ("" when absent).
bool couponCheckValid(const Json &result);
QString couponCheckDetail(const Json &result);

} // namespace kordal
