/*
 * Builds the display texts for numbers and money. fixedText rounds the magnitude scaled by a power
 * of ten and groups the whole part, and it backs the grouped helpers and formatQuantity. centsOf
 * rounds on the digits of the shortest decimal form, as a string, and it backs formatMoney and
 * formatFixed2. Plain and field texts fall back on dartDoubleText and numberText when a value is
 * not a whole number below 10^15, and a result that rounds to zero is written without a minus
 * sign.
 */
#include "core/number_format.h"

#include <charconv>
#include <cmath>
#include <string>

namespace kordal {
namespace {

// Puts a comma before every digit that has a multiple of three digits after it: "1234567" (n = 7)
// gets one before index 1 and one before index 4, giving "1,234,567". It expects bare digits with
// no sign.
QString grouped(const QString &digits) {
  QString out;
  const qsizetype n = digits.size();
  out.reserve(n + n / 3);
  for (qsizetype i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(',');
    out += digits[i];
  }
  return out;
}

// The value rounded to `decimals` places (halves away from zero), grouped, trailing zeros dropped.
QString fixedText(double value, int decimals, bool group = true) {
  if (!std::isfinite(value)) return QStringLiteral("0");
  // The scale turns the kept decimals into an integer count: 12.5 with 3 decimals gives scaled
  // 12500, whole 12 and fraction 500, which is shown as "12.5" once the zeros are chopped.
  const double scale = decimals == 0 ? 1.0 : std::pow(10.0, decimals);
  const double scaled = std::round(std::fabs(value) * scale);
  const double whole = std::floor(scaled / scale);
  const qint64 fraction = static_cast<qint64>(scaled - whole * scale);
  const QString wholeDigits = QString::number(whole, 'f', 0);
  QString text = group ? grouped(wholeDigits) : wholeDigits;
  if (fraction != 0) {
    // Padding to `decimals` digits keeps the fraction's leading zeros: 0.005 with 3 decimals gives
    // fraction 5, written "005".
    QString digits = QStringLiteral("%1").arg(fraction, decimals, 10, QLatin1Char('0'));
    while (digits.endsWith(QLatin1Char('0'))) digits.chop(1);
    text += QLatin1Char('.') + digits;
  }
  // The sign goes only on a nonzero rounded value, so -0.0004 with 3 decimals gives "0", not "-0".
  return value < 0 && scaled != 0 ? QLatin1Char('-') + text : text;
}

} // namespace

QString wholeNumberText(double value) { return fixedText(value, 0); }

QString looseNumberText(double value) { return fixedText(value, 2); }

QString plainNumberText(double value) { return fixedText(value, 3); }

QString plainFieldText(double value) { return fixedText(value, 3, false); }

QString percentText(const Json &value) {
  return looseNumberText(jsonDouble(value)) + QLatin1Char('%');
}

QString countWithNoun(qint64 count, const QString &one, const QString &many) {
  return QString::number(count) + QLatin1Char(' ') + (count == 1 ? one : many);
}

QString formatPlainNumber(double value) {
  if (!std::isfinite(value)) return QStringLiteral("0");
  if (value == std::trunc(value) && std::fabs(value) < 1e15)
    return QString::number(static_cast<qint64>(value));
  return dartDoubleText(value);
}

double roundCents(double value) { return std::round(value * 100) / 100; }

bool hasCents(double value) { return std::fmod(std::round(value * 100), 100.0) != 0; }

namespace {

// The unsigned whole and two-decimal parts of the amount's shortest decimal form, rounded half
// away from zero; `zero` when both are all zeros.
struct Cents {
  std::string whole;
  std::string fraction;
  bool zero = true;
};

Cents centsOf(double amount) {
  char buf[512];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(amount), std::chars_format::fixed);
  const std::string fixed(buf, r.ptr);
  const size_t dot = fixed.find('.');
  std::string whole = fixed.substr(0, dot);
  std::string fraction = dot == std::string::npos ? std::string() : fixed.substr(dot + 1);
  // Only the third decimal digit decides, and it is read from the shortest decimal text rather
  // than from the binary value, so "1.005" rounds up to 1.01.
  const bool up = fraction.size() > 2 && fraction[2] >= '5';
  fraction.resize(2, '0');
  std::string cents = whole + fraction;
  // Carries the increment leftward through the digits, and a carry out of the first digit prepends
  // "1": "999" from 9.995 becomes "1000", which splits into whole "10" and fraction "00".
  if (up) {
    size_t i = cents.size();
    while (i > 0) {
      --i;
      if (cents[i] == '9') {
        cents[i] = '0';
      } else {
        ++cents[i];
        break;
      }
      if (i == 0) cents.insert(cents.begin(), '1');
    }
  }
  Cents out;
  out.whole = cents.substr(0, cents.size() - 2);
  out.fraction = cents.substr(cents.size() - 2);
  out.zero = cents.find_first_not_of('0') == std::string::npos;
  return out;
}

} // namespace

QString formatMoney(double amount) {
  const QString taka = QStringLiteral("৳");
  if (std::isnan(amount)) return taka + u"NaN";
  if (std::isinf(amount)) return taka + (amount < 0 ? u"-∞" : u"∞");

  const Cents cents = centsOf(amount);
  std::string grouped;
  grouped.reserve(cents.whole.size() + cents.whole.size() / 3);
  for (size_t i = 0; i < cents.whole.size(); ++i) {
    if (i > 0 && (cents.whole.size() - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(cents.whole[i]);
  }
  // -0.004 rounds to all zeros, so it is written "৳0.00" with no sign.
  const std::string sign = amount < 0 && !cents.zero ? "-" : "";
  return taka + QString::fromLatin1(sign + grouped + "." + cents.fraction);
}

QString formatFixed2(double value) {
  if (!std::isfinite(value)) return dartDoubleText(value);
  const Cents cents = centsOf(value);
  const std::string sign = value < 0 && !cents.zero ? "-" : "";
  return QString::fromLatin1(sign + cents.whole + "." + cents.fraction);
}

QString formatFieldNumber(double value) {
  if (std::isfinite(value) && value == std::round(value) && std::fabs(value) < 1e15)
    return numberText(value);
  return dartDoubleText(value);
}

QString formatQuantity(double value) { return fixedText(value, 3); }

} // namespace kordal
