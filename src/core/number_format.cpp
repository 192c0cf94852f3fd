#include "core/number_format.h"

#include <cmath>

namespace kordal {
namespace {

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
QString fixedText(double value, int decimals) {
  if (!std::isfinite(value)) return QStringLiteral("0");
  const double scale = decimals == 0 ? 1.0 : std::pow(10.0, decimals);
  const double scaled = std::round(std::fabs(value) * scale);
  const double whole = std::floor(scaled / scale);
  const qint64 fraction = static_cast<qint64>(scaled - whole * scale);
  QString text = grouped(QString::number(whole, 'f', 0));
  if (fraction != 0) {
    QString digits = QStringLiteral("%1").arg(fraction, decimals, 10, QLatin1Char('0'));
    while (digits.endsWith(QLatin1Char('0'))) digits.chop(1);
    text += QLatin1Char('.') + digits;
  }
  return value < 0 && scaled != 0 ? QLatin1Char('-') + text : text;
}

} // namespace

QString wholeNumberText(double value) { return fixedText(value, 0); }

QString looseNumberText(double value) { return fixedText(value, 2); }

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

} // namespace kordal
