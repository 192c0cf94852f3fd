/*
 * Reads typed numbers strictly: after trimming, a leading minus is taken only when the rule allows
 * negatives, and the text is split at its first point. The integer part is checked for comma
 * groups and its digits turned into ASCII, the fraction is checked against the rule's decimals,
 * and the joined text is parsed with std::from_chars and then checked against the range. paisaOf
 * turns an amount into whole paisa by rounding its shortest decimal text, not its binary value.
 */
#include "core/typed_number.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace kordal {

namespace {

// 0-9 for a Western or Bengali digit, -1 for anything else.
int typedDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  // Bengali digits ০ to ৯ are the contiguous range U+09E6 to U+09EF.
  if (u >= u'\u09E6' && u <= u'\u09EF') return u - u'\u09E6';
  return -1;
}

// The integer part in ASCII digits, or nothing when its commas are not in groups of three.
std::optional<std::string> typedIntegerDigits(QStringView part) {
  // "1,500" gives "1500", a part with no comma gives its digits as they are, and an empty part
  // gives "".
  std::string digits;
  const bool grouped = part.contains(u',');
  qsizetype sinceComma = 0;
  qsizetype firstGroup = -1;
  for (const QChar c : part) {
    if (c == u',') {
      if (firstGroup < 0) {
        // The first group has one to three digits, so ",500" and "1234,567" are refused.
        if (sinceComma < 1 || sinceComma > 3) return std::nullopt;
        firstGroup = sinceComma;
      } else if (sinceComma != 3) {
        return std::nullopt;
      }
      sinceComma = 0;
      continue;
    }
    const int d = typedDigit(c);
    if (d < 0) return std::nullopt;
    digits.push_back(static_cast<char>('0' + d));
    ++sinceComma;
  }
  // The last group also needs three digits, which refuses "1,50".
  if (grouped && sinceComma != 3) return std::nullopt;
  return digits;
}

} // namespace

bool typedNumberBlank(const QString &text) { return text.trimmed().isEmpty(); }

std::optional<double> readTypedNumber(const QString &text, const TypedNumberRule &rule) {
  QStringView rest = QStringView(text).trimmed();
  if (rest.isEmpty()) return std::nullopt;
  bool negative = false;
  if (rest.front() == u'-') {
    // With a minimum of 0 or more, "-5" is refused rather than read and then checked against the
    // range.
    if (rule.minimum >= 0) return std::nullopt;
    negative = true;
    rest = rest.mid(1);
  }
  // Only the first point splits the text; a second one lands in the fraction and fails as a
  // non-digit.
  const qsizetype point = rest.indexOf(u'.');
  const QStringView integerPart = point < 0 ? rest : rest.left(point);
  const QStringView fractionPart = point < 0 ? QStringView() : rest.mid(point + 1);
  if (integerPart.isEmpty() && fractionPart.isEmpty()) return std::nullopt;
  if (point >= 0 && fractionPart.isEmpty() && integerPart.isEmpty()) return std::nullopt;
  // Bengali digits are single UTF-16 units, so size counts digits: "1.005" under two decimals is
  // refused here.
  if (fractionPart.size() > rule.decimals) return std::nullopt;

  const std::optional<std::string> whole = typedIntegerDigits(integerPart);
  if (!whole) return std::nullopt;
  // An empty integer part reads as zero, so ".5" is parsed as "0.5".
  std::string ascii = whole->empty() ? std::string("0") : *whole;
  if (!fractionPart.isEmpty()) {
    ascii.push_back('.');
    for (const QChar c : fractionPart) {
      const int d = typedDigit(c);
      if (d < 0) return std::nullopt;
      ascii.push_back(static_cast<char>('0' + d));
    }
  }

  double value = 0;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  // Far too many digits make from_chars report out of range, which refuses the text instead of
  // giving infinity.
  if (error != std::errc() || end != ascii.data() + ascii.size()) return std::nullopt;
  if (!std::isfinite(value)) return std::nullopt;
  if (negative) value = -value;
  if (value < rule.minimum || value > rule.maximum) return std::nullopt;
  // With minimumExclusive, "0" and "0.00" pass the inclusive check above but are refused here.
  if (rule.minimumExclusive && value <= rule.minimum) return std::nullopt;
  return value == 0 ? 0.0 : value; // never -0
}

long long paisaOf(double amount) {
  if (!std::isfinite(amount)) return 0;
  constexpr double limit = 9e15; // paisa stay exact in a double and a long long below this
  // Amounts of 9e13 or more in magnitude give ±9e15 paisa.
  if (std::fabs(amount) >= limit / 100) return static_cast<long long>(std::copysign(limit, amount));
  // Rounded on the shortest decimal text of the amount, as formatMoney rounds: 16.665 (stored
  // as 16.66499…) gives 1667, 1.005 gives 101.
  char buf[64];
  // Fixed format without a precision gives the shortest text that reads back as the same double,
  // so 16.665 prints as "16.665".
  const auto result =
      std::to_chars(buf, buf + sizeof buf, std::fabs(amount), std::chars_format::fixed);
  const std::string_view text(buf, static_cast<size_t>(result.ptr - buf));
  const size_t point = text.find('.');
  long long paisa = 0;
  for (const char c : text.substr(0, point)) paisa = paisa * 10 + (c - '0');
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  // The first two fraction digits are padded with zeros: "3.1" gives 310.
  for (size_t i = 0; i < 2; ++i) paisa = paisa * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
  // The third fraction digit rounds the magnitude, which the sign then follows: -1.005 gives -101.
  if (fraction.size() > 2 && fraction[2] >= '5') ++paisa;
  return amount < 0 ? -paisa : paisa;
}

} // namespace kordal
