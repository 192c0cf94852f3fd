/*
 * Lower-cases and trims a text, then walks it by code point, keeping letters and numbers and
 * turning each run of anything else into one hyphen. slugify adds a clock-based name when nothing
 * is kept.
 */
#include "core/slug.h"

#include "core/clock.h"

#include <QChar>

namespace kordal {

namespace {

bool slugKeeps(char32_t codePoint) {
  switch (QChar::category(codePoint)) {
  case QChar::Letter_Uppercase:
  case QChar::Letter_Lowercase:
  case QChar::Letter_Titlecase:
  case QChar::Letter_Modifier:
  case QChar::Letter_Other:
  case QChar::Number_DecimalDigit:
  case QChar::Number_Letter:
  case QChar::Number_Other: return true;
  default: return false;
  }
}

} // namespace

QString slugWords(const QString &text) {
  const QString lowered = text.toLower().trimmed();
  QString slug;
  slug.reserve(lowered.size());
  bool gap = false;
  for (qsizetype i = 0; i < lowered.size(); ++i) {
    char32_t codePoint = lowered.at(i).unicode();
    qsizetype width = 1;
    // A high surrogate followed by a low one is read as one code point, so letters outside the BMP
    // are kept whole.
    if (QChar::isHighSurrogate(codePoint) && i + 1 < lowered.size() &&
        lowered.at(i + 1).isLowSurrogate()) {
      codePoint = QChar::surrogateToUcs4(lowered.at(i), lowered.at(i + 1));
      width = 2;
    }
    if (slugKeeps(codePoint)) {
      // A hyphen is added only before a kept character that follows a gap, so gaps at either end
      // add none: "  Dhaka — North! " gives "dhaka-north".
      if (gap && !slug.isEmpty()) slug += QLatin1Char('-');
      gap = false;
      slug += lowered.mid(i, width);
    } else {
      gap = true;
    }
    // Skips the low surrogate already consumed.
    i += width - 1;
  }
  return slug;
}

QString slugify(const QString &text) {
  const QString slug = slugWords(text);
  if (!slug.isEmpty()) return slug;
  return QStringLiteral("item-") + QString::number(Clock::nowMs(), 36);
}

} // namespace kordal
