/*
 * Turns raw JSON report values into display texts for money, counts, quantities, labels and dates.
 * Numbers pass through finiteOrZero before they are formatted. The three date formatters share
 * parseWrittenDateTime and fall back to textOrDash when the text does not parse. They print with a
 * fixed US English locale, so month names do not follow the app's language.
 */
#include "features/reports/model/report_format.h"

#include "core/clock.h"
#include "core/number_format.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace kordal {

namespace {

double finiteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }

const QLocale &reportDateLocale() {
  static const QLocale locale(QLocale::English, QLocale::UnitedStates);
  return locale;
}

} // namespace

QString takaText(double value) {
  return QStringLiteral("৳") + wholeNumberText(finiteOrZero(value));
}

QString takaText(const Json &value) { return takaText(jsonDouble(value)); }

QString signedTakaText(const Json &value) {
  // Rounding before the sign test keeps -0.4 from showing as -৳0: it rounds to -0, which is not
  // below 0.
  const double n = std::round(finiteOrZero(jsonDouble(value)));
  return n < 0 ? QLatin1Char('-') + takaText(-n) : takaText(n);
}

QString countText(const Json &value) {
  return wholeNumberText(static_cast<double>(jsonInt(value)));
}

QString quantityText(const Json &value) { return looseNumberText(finiteOrZero(jsonDouble(value))); }

QString textOrDash(const Json &value) {
  const QString text = jsonText(value).trimmed();
  return text.isEmpty() ? QStringLiteral("—") : text;
}

QString readableLabel(const Json &value) {
  const QString text = jsonText(value).trimmed();
  if (text.isEmpty()) return QStringLiteral("—");
  QString label = text;
  label.replace(QLatin1Char('_'), QLatin1Char(' '));
  // Index 0 exists because the trimmed text is not empty. Underscores are replaced after the trim,
  // so a leading one becomes a blank first character that upper-casing leaves unchanged.
  label[0] = label[0].toUpper();
  return label;
}

std::optional<WrittenDateTime> parseWrittenDateTime(const Json &value) {
  // The pattern is static, so it is compiled once. A fraction or a zone is matched only so that it
  // is accepted, and is then dropped.
  static const QRegularExpression pattern(
      QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,]\d+)?)?)?)"
                     R"((?:Z|z|[+-]\d{2}(?::?\d{2})?)?$)"));
  if (!value.is_string()) return std::nullopt;
  const QRegularExpressionMatch match = pattern.match(jsonText(value).trimmed());
  if (!match.hasMatch()) return std::nullopt;
  const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
  // QDate rejects impossible days such as 2025-02-30, which the pattern alone lets through.
  if (!date.isValid()) return std::nullopt;
  WrittenDateTime written{date, std::nullopt};
  if (match.hasCaptured(4)) {
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(),
                     match.hasCaptured(6) ? match.captured(6).toInt() : 0);
    // An impossible time such as 25:00 fails the whole value, not just its time part.
    if (!time.isValid()) return std::nullopt;
    written.time = time;
  }
  return written;
}

QString dayMonthText(const Json &value) {
  const auto written = parseWrittenDateTime(value);
  if (!written) return textOrDash(value);
  return reportDateLocale().toString(written->date, QStringLiteral("d MMM"));
}

QString dateText(const Json &value) {
  const auto written = parseWrittenDateTime(value);
  if (!written) return textOrDash(value);
  return reportDateLocale().toString(written->date, QStringLiteral("d MMM yyyy"));
}

QString dateTimeText(const Json &value) {
  const auto written = parseWrittenDateTime(value);
  if (!written) return textOrDash(value);
  return reportDateLocale().toString(written->date, QStringLiteral("d MMM yyyy")) +
         QStringLiteral(", ") +
         written->time.value_or(QTime(0, 0)).toString(QStringLiteral("HH:mm"));
}

QString quantityWithUnit(const Json &quantity, const Json &unit, bool withSign) {
  QString text = quantityText(quantity);
  // The sign test uses the finite value, so a non-finite quantity shows 0 without a plus.
  if (withSign && finiteOrZero(jsonDouble(quantity)) > 0) text.prepend(QLatin1Char('+'));
  const QString unitText = jsonText(unit).trimmed();
  if (!unitText.isEmpty()) text += QLatin1Char(' ') + unitText;
  return text;
}

std::optional<qint64> daysSince(const Json &value) {
  const auto written = parseWrittenDateTime(value);
  if (!written) return std::nullopt;
  // Only the date counts, not the time. A future date gives 0 rather than a negative count:
  // tomorrow gives max(0, -1) = 0.
  return std::max<qint64>(0, written->date.daysTo(Clock::now().date()));
}

double sumOf(const std::vector<Json> &rows, const char *key) {
  double sum = 0;
  for (const Json &row : rows) sum += jsonDouble(jsonAt(row, key));
  return sum;
}

std::vector<Json> rowsOf(const Json &value) {
  std::vector<Json> rows;
  if (!value.is_array()) return rows;
  rows.reserve(value.size());
  // Every element adds one row, whatever its type.
  for (const Json &element : value) rows.push_back(jsonMap(element));
  return rows;
}

} // namespace kordal
