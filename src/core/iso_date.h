#pragma once
// ISO-8601 dates: the lenient reader, the document date of lists and the local calendar date.

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace kordal {

// The lenient ISO-8601 date or date-time: [+-]yyyy(yy)[-]MM[-]dd, then optionally
// " " or "T", HH[[:]mm[[:]ss[(.|,)fraction]]] and a zone ([ ]Z, z, ±HH[[:]mm]).
// A text with a zone comes back in UTC, one without in local time. Calendar fields
// out of range (month 13, Feb 30, 25:00) do not parse.
std::optional<QDateTime> parseIsoDateTime(QStringView text);

// "MMM d, y" in English of the date as written, without a zone change (a zoned text shows
// its UTC day): "2025-03-14" gives "Mar 14, 2025"; "-" for an empty text; a text that does
// not parse comes back unchanged.
QString formatDocumentDate(const QString &text);

// The local calendar date as "yyyy-MM-dd"; Clock::now() when no time is given.
QString isoDate(const std::optional<QDateTime> &time = std::nullopt);

// Where a time picker starts for an "HH:mm" text: noon unless the text has two parts; an hour
// that does not read counts as 12, a minute as 0; out of range ("25:00") the time is invalid.
QTime pickerTimeOrNoon(const QString &text);

} // namespace kordal
