/*
 * Reads ISO-8601 texts with a small hand-written scanner and formats dates for lists and pickers.
 * parseIsoDateTime tries year widths from six digits down to four, lets scanAfterYear read the
 * rest into IsoFields from a fresh scanner each time, then checks the calendar and builds a UTC or
 * local QDateTime.
 */
#include "core/iso_date.h"

#include "core/clock.h"

#include <QDate>
#include <QLocale>
#include <QStringList>
#include <QTime>

#include <algorithm>

namespace kordal {

namespace {

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A read position over a view of the text; copies are cheap, so callers try an optional part on a
// copy and keep it only when it matches.
class IsoScanner {
public:
  explicit IsoScanner(QStringView text, qsizetype pos = 0) : _text(text), _pos(pos) {}

  bool atEnd() const { return _pos == _text.size(); }
  qsizetype pos() const { return _pos; }
  bool peek(char16_t c) const { return _pos < _text.size() && _text[_pos] == QChar(c); }
  bool take(char16_t c) {
    if (!peek(c)) return false;
    ++_pos;
    return true;
  }
  bool peekDigit() const { return _pos < _text.size() && isAsciiDigit(_text[_pos]); }
  // Exactly two digits.
  bool twoDigits(int &out) {
    if (_pos + 2 > _text.size() || !isAsciiDigit(_text[_pos]) || !isAsciiDigit(_text[_pos + 1]))
      return false;
    out = (_text[_pos].unicode() - u'0') * 10 + (_text[_pos + 1].unicode() - u'0');
    _pos += 2;
    return true;
  }
  // A run of digits; the first three are the milliseconds, the rest is dropped.
  bool fraction(int &millis) {
    if (!peekDigit()) return false;
    millis = 0;
    int used = 0;
    while (peekDigit()) {
      if (used < 3) {
        millis = millis * 10 + (_text[_pos].unicode() - u'0');
        ++used;
      }
      ++_pos;
    }
    // Pads to three digits: a fraction of .5 becomes 500 milliseconds, and .123456 keeps 123.
    for (; used < 3; ++used) millis *= 10;
    return true;
  }

private:
  QStringView _text;
  qsizetype _pos;
};

struct IsoFields {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millis = 0;
  bool zoned = false;
  int offsetSeconds = 0;
};

// Everything after the year's digits.
bool scanAfterYear(IsoScanner s, IsoFields &f) {
  // Separators are optional, so 2025-03-14 and 20250314 give the same fields.
  s.take(u'-');
  if (!s.twoDigits(f.month)) return false;
  s.take(u'-');
  if (!s.twoDigits(f.day)) return false;
  if (s.atEnd()) return true;
  if (!s.take(u' ') && !s.take(u'T')) return false;
  if (!s.twoDigits(f.hour)) return false;
  {
    // Minutes and seconds are each tried on a copy, so a failed read leaves the position after the
    // hour for the zone.
    IsoScanner minutes = s;
    minutes.take(u':');
    if (minutes.twoDigits(f.minute)) {
      s = minutes;
      IsoScanner seconds = s;
      seconds.take(u':');
      if (seconds.twoDigits(f.second)) {
        s = seconds;
        IsoScanner frac = s;
        if ((frac.take(u'.') || frac.take(u',')) && frac.fraction(f.millis)) s = frac;
      }
    }
  }
  if (s.atEnd()) return true;
  s.take(u' ');
  if (s.take(u'Z') || s.take(u'z')) {
    f.zoned = true;
  } else {
    int sign = 0;
    if (s.take(u'+'))
      sign = 1;
    else if (s.take(u'-'))
      sign = -1;
    else
      return false;
    int hours = 0;
    int minutes = 0;
    if (!s.twoDigits(hours)) return false;
    IsoScanner rest = s;
    rest.take(u':');
    if (rest.twoDigits(minutes)) s = rest;
    // Minutes default to 0, so +05 means five hours; offsets beyond 23:59 are refused.
    if (hours > 23 || minutes > 59) return false;
    f.zoned = true;
    f.offsetSeconds = sign * (hours * 3600 + minutes * 60);
  }
  return s.atEnd();
}

} // namespace

std::optional<QDateTime> parseIsoDateTime(QStringView text) {
  IsoScanner s(text);
  const bool negative = s.peek(u'-');
  if (!s.take(u'+')) s.take(u'-');
  const qsizetype yearStart = s.pos();
  qsizetype digits = 0;
  while (yearStart + digits < text.size() && isAsciiDigit(text[yearStart + digits])) ++digits;
  if (digits < 4) return std::nullopt;

  // The year takes as many digits (up to six) as still leave a date after it.
  IsoFields f;
  bool matched = false;
  // Example: 20250314 fails with six year digits (202503, month 14, no day left) and with five,
  // then matches as 2025-03-14 with four.
  for (qsizetype yearDigits = std::min<qsizetype>(digits, 6); yearDigits >= 4 && !matched;
       --yearDigits) {
    f = IsoFields{};
    if (!scanAfterYear(IsoScanner(text, yearStart + yearDigits), f)) continue;
    int year = 0;
    for (qsizetype i = 0; i < yearDigits; ++i)
      year = year * 10 + (text[yearStart + i].unicode() - u'0');
    f.year = negative ? -year : year;
    matched = true;
  }
  if (!matched) return std::nullopt;

  // Calendar years have no year 0: ISO 0000 is 1 BC.
  const QDate date(f.year > 0 ? f.year : f.year - 1, f.month, f.day);
  if (!date.isValid() || f.hour > 23 || f.minute > 59 || f.second > 59) return std::nullopt;
  const QTime time(f.hour, f.minute, f.second, f.millis);
  if (f.zoned) {
    // The offset is subtracted from fields read as UTC: 10:00+05:30 becomes 04:30 UTC.
    return QDateTime(date, time, Qt::UTC).addSecs(-f.offsetSeconds);
  }
  const QDateTime local(date, time, Qt::LocalTime);
  if (!local.isValid()) return std::nullopt;
  return local;
}

QString formatDocumentDate(const QString &text) {
  if (text.isEmpty()) return QStringLiteral("-");
  const std::optional<QDateTime> time = parseIsoDateTime(text);
  if (!time) return text;
  // A zoned text is in UTC and an unzoned one in local time: either way its own fields.
  static const QLocale english(QLocale::English, QLocale::UnitedStates);
  // A fixed English locale keeps the month names independent of the system language.
  return english.toString(time->date(), QStringLiteral("MMM d, yyyy"));
}

QString isoDate(const std::optional<QDateTime> &time) {
  const QDateTime at = time ? *time : Clock::now();
  // Converting to local time first means a UTC time can give the next or previous local date.
  return at.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

QTime pickerTimeOrNoon(const QString &text) {
  const QStringList parts = text.split(u':');
  // Only a text with exactly one colon gets past here: 12 alone or 12:30:00 gives noon.
  if (parts.size() != 2) return QTime(12, 0);
  bool ok = false;
  int hour = parts[0].toInt(&ok);
  if (!ok) hour = 12;
  int minute = parts[1].toInt(&ok);
  if (!ok) minute = 0;
  return QTime(hour, minute);
}

} // namespace kordal
