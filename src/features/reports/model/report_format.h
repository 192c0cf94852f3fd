#pragma once
// The formatters of the report views. Numbers use ASCII digits, "," between thousands and "."
// for decimals in both languages, rounded halves away from zero; a value that is not finite
// counts as 0. Dates are shown with English month names, as written in the server's text.

#include "core/json.h"
#include "core/number_format.h" // percentText

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>
#include <vector>

namespace kordal {

// "৳" and the whole number of jsonDouble(value): 1234.5 gives ৳1,235, a missing value ৳0,
// -1234 gives ৳-1,234.
QString takaText(const Json &value);
QString takaText(double value);
// The value rounded to a whole n; "-" and takaText(-n) when n is negative, else takaText(n):
// -1234.6 gives -৳1,235, -0.4 gives ৳0.
QString signedTakaText(const Json &value);
// "#,##0" of jsonInt(value): 1204 gives 1,204.
QString countText(const Json &value);
// "#,##0.##" of jsonDouble(value): 2.5, 1,200, 0.33.
QString quantityText(const Json &value);
// The trimmed text; "—" when missing or blank.
QString textOrDash(const Json &value);
// textOrDash with every "_" a blank and the first character upper-cased: dine_in gives Dine in.
QString readableLabel(const Json &value);

// A date or date-time as its text writes it: the zone, when there is one, is not applied.
struct WrittenDateTime {
  QDate date;
  std::optional<QTime> time;
};
// "yyyy-MM-dd", then optionally "T" or " ", "HH:mm", ":ss", fractions and a zone ("Z", "+06:00",
// "+0600"); none for anything else or an impossible date.
std::optional<WrittenDateTime> parseWrittenDateTime(const Json &value);
// "d MMM" (5 Jan), "d MMM yyyy" (5 Jan 2025), "d MMM yyyy, HH:mm" (5 Jan 2025, 14:05; a date
// alone shows 00:00); textOrDash when the value does not parse.
QString dayMonthText(const Json &value);
QString dateText(const Json &value);
QString dateTimeText(const Json &value);
// quantityText of the quantity, "+" before a positive one when signed, then " " and the trimmed
// unit when it is not empty: +12 kg, -0.5 litre, 3.
QString quantityWithUnit(const Json &quantity, const Json &unit, bool withSign);
// Whole days from the written date to Clock's today, never below 0; none when the value is
// missing or does not parse.
std::optional<qint64> daysSince(const Json &value);
// The sum of jsonDouble of row[key] over the rows.
double sumOf(const std::vector<Json> &rows, const char *key);
// Every element through jsonMap when the value is a list; else no rows.
std::vector<Json> rowsOf(const Json &value);

} // namespace kordal
