/*
 * Reads loosely typed JSON values into Qt and C++ values and writes numbers back as text. Parsing
 * and dumping do not throw to callers: failures become null or an empty string. The accessors
 * dispatch on the value's type and read strings through shared helpers that trim Unicode white
 * space and parse integer and decimal text by hand, so odd input gives a fixed default such as 0,
 * false or nothing.
 */
#include "core/json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace kordal {
namespace {

// Function-local statics, built on first use, give jsonAt, jsonMapRef and jsonListRef something to
// return by reference when the value has no such member.
const Json &nullJson() {
  static const Json value;
  return value;
}

const Json &emptyObject() {
  static const Json value = Json::object();
  return value;
}

const Json &emptyList() {
  static const Json value = Json::array();
  return value;
}

QString fromUtf8(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

bool isAsciiSpace(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0d); }

// UTF-8 forms of the non-ASCII white space that String.trim-style trimming removes.
constexpr std::array<std::string_view, 19> kWideSpaces = {
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
    "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
    "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
    "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
};
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Length of the white-space character at the start of s, 0 when there is none.
// withNel: U+0085 counts (trimming does, the regular expression class \s does not).
size_t leadingSpace(std::string_view s, bool withNel) {
  if (s.empty()) return 0;
  // A single ASCII byte settles it; the table and the mark hold only multi-byte sequences, so they
  // are searched only for a byte of 0x80 or above.
  if (isAsciiSpace(static_cast<unsigned char>(s[0]))) return 1;
  if (static_cast<unsigned char>(s[0]) < 0x80) return 0;
  for (std::string_view w : kWideSpaces) {
    if (!withNel && w == "\xC2\x85") continue;
    if (s.starts_with(w)) return w.size();
  }
  // The byte-order mark is skipped as white space too, after the table.
  return s.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
}

size_t trailingSpace(std::string_view s) {
  if (s.empty()) return 0;
  if (isAsciiSpace(static_cast<unsigned char>(s.back()))) return 1;
  if (static_cast<unsigned char>(s.back()) < 0x80) return 0;
  for (std::string_view w : kWideSpaces)
    if (s.ends_with(w)) return w.size();
  return s.ends_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
}

std::string_view trimSpace(std::string_view s) {
  while (size_t n = leadingSpace(s, true)) s.remove_prefix(n);
  while (size_t n = trailingSpace(s)) s.remove_suffix(n);
  return s;
}

// The ordinary text of a value as UTF-8.
std::string scalarText(const Json &value) {
  switch (value.type()) {
  case Json::value_t::null: return {};
  case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
  case Json::value_t::number_integer: return std::to_string(value.get<qint64>());
  case Json::value_t::number_unsigned: return std::to_string(value.get<quint64>());
  // Floats go through dartDoubleText, so 3.0 reads back as 3.0, not 3.
  case Json::value_t::number_float: return dartDoubleText(value.get<double>()).toStdString();
  case Json::value_t::string: return value.get_ref<const std::string &>();
  // Objects, lists and other kinds fall back to their compact JSON text.
  default: return dumpJson(value);
  }
}

// Runs f on the text of value without copying when it is a string.
template <typename F> auto withText(const Json &value, F &&f) {
  if (value.is_string()) return f(std::string_view(value.get_ref<const std::string &>()));
  const std::string text = scalarText(value);
  return f(std::string_view(text));
}

int digitValue(char c, int base) {
  int d = -1;
  if (c >= '0' && c <= '9')
    d = c - '0';
  else if (c >= 'a' && c <= 'f')
    d = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    d = c - 'A' + 10;
  // Letters beyond the base are refused: a in a decimal text gives 10, which is not below 10, so
  // -1.
  return d < base ? d : -1;
}

// An integer text: blanks around, an optional sign, then decimal digits or 0x and hex digits.
// Values outside the 64-bit range do not parse.
std::optional<qint64> parseIntegerText(std::string_view s) {
  s = trimSpace(s);
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return std::nullopt;
  // The limit is one larger for negatives, so the digits of 2^63 parse with a minus and not
  // without.
  const quint64 limit = negative ? quint64(1) << 63 : (quint64(1) << 63) - 1;
  quint64 v = 0;
  for (char c : s) {
    const int d = digitValue(c, base);
    if (d < 0) return std::nullopt;
    // The check comes before multiplying: v may grow only while v*base+d stays within the limit,
    // so no step wraps.
    if (v > (limit - quint64(d)) / quint64(base)) return std::nullopt;
    v = v * quint64(base) + quint64(d);
  }
  if (!negative) return static_cast<qint64>(v);
  // The magnitude 2^63 has no positive qint64, so it maps straight to the minimum instead of being
  // negated.
  return v == (quint64(1) << 63) ? std::numeric_limits<qint64>::min() : -static_cast<qint64>(v);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the longest prefix of s matching [+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?; 0 when none.
size_t decimalHead(std::string_view s) {
  // Example: 12.5kg gives 4; 1e gives 1, since an exponent without digits is left off; .5 gives 2
  // and a lone point gives 0.
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const size_t start = i;
  while (i < s.size() && isDigit(s[i])) ++i;
  if (i > start) {
    if (i < s.size() && s[i] == '.') {
      ++i;
      while (i < s.size() && isDigit(s[i])) ++i;
    }
  } else {
    if (i + 1 < s.size() && s[i] == '.' && isDigit(s[i + 1])) {
      i += 2;
      while (i < s.size() && isDigit(s[i])) ++i;
    } else {
      return 0;
    }
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    const size_t digits = j;
    while (j < s.size() && isDigit(s[j])) ++j;
    if (j > digits) i = j;
  }
  return i;
}

// For a decimal text (no sign) whose conversion is out of range: true when it overflows,
// false when it underflows.
bool overflows(std::string_view s) {
  qint64 exponent = 0;
  size_t i = 0;
  qint64 position = 0; // decimal exponent of the first significant digit, plus one
  bool seenPoint = false, seenDigit = false;
  for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
    if (s[i] == '.') {
      seenPoint = true;
      continue;
    }
    if (!seenDigit && s[i] == '0') {
      if (seenPoint) --position;
      continue;
    }
    if (!seenDigit) seenDigit = true;
    if (!seenPoint) ++position;
  }
  if (!seenDigit) return false;
  if (i < s.size()) {
    ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    for (; i < s.size(); ++i)
      exponent = std::min<qint64>(exponent * 10 + (s[i] - '0'), qint64(1) << 40);
    if (negative) exponent = -exponent;
  }
  // Example: 5e400 has position 1 and exponent 400, sum 401, so it overflows; 0.0012e-400 has
  // position -2 and gives false.
  return position + exponent > 0;
}

// A whole decimal floating-point text (already trimmed); nothing when it is not one.
std::optional<double> parseDecimalText(std::string_view s) {
  if (s.empty() || decimalHead(s) != s.size()) return std::nullopt;
  // The sign comes off before from_chars, which does not take a plus, and goes back on the result,
  // so -1e999 gives negative infinity.
  const bool negative = s[0] == '-';
  if (s[0] == '+' || s[0] == '-') s.remove_prefix(1);
  double v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec == std::errc::result_out_of_range)
    v = overflows(s) ? std::numeric_limits<double>::infinity() : 0.0;
  else if (r.ec != std::errc() || r.ptr != s.data() + s.size())
    return std::nullopt;
  return negative ? -v : v;
}

// A number that does not fit is no integer: 0, never the nearest end of the range.
qint64 truncateToInt(double d) {
  if (!std::isfinite(d)) return 0;
  constexpr double two63 = 9223372036854775808.0;
  // Values from 2^63 upward or below -2^63 have no qint64, so they give 0 instead of being cast.
  if (d >= two63 || d < -two63) return 0;
  return static_cast<qint64>(d); // truncates toward zero
}

// Shortest round-trip digits of a finite, non-zero magnitude and the decimal exponent
// of the first digit (d.ddd × 10^exponent).
void shortestDigits(double magnitude, std::string &digits, int &exponent) {
  char buf[64];
  // Scientific to_chars without a precision gives the shortest text that reads back to the same
  // double: 125 gives 1.25e+02, so digits 125 and exponent 2.
  const auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
  const std::string_view text(buf, static_cast<size_t>(r.ptr - buf));
  const size_t e = text.find('e');
  digits.clear();
  for (char c : text.substr(0, e))
    if (c != '.') digits.push_back(c);
  exponent = 0;
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                  exponent);
}

bool encodable(const Json &value) {
  switch (value.type()) {
  // NaN and infinity have no JSON text, nor do binary or discarded values; containers are checked
  // item by item.
  case Json::value_t::number_float: return std::isfinite(value.get<double>());
  case Json::value_t::binary:
  case Json::value_t::discarded: return false;
  case Json::value_t::array:
  case Json::value_t::object:
    for (const auto &item : value)
      if (!encodable(item)) return false;
    return true;
  default: return true;
  }
}

// Moves each item into the new list, turning non-objects into empty objects, so large rows are not
// copied.
Json rowsOf(Json &&list) {
  Json rows = Json::array();
  rows.get_ref<Json::array_t &>().reserve(list.size());
  for (auto &item : list) rows.push_back(jsonMap(std::move(item)));
  return rows;
}

} // namespace

Json parseJson(std::string_view text) {
  try {
    // The last argument turns parse exceptions off, so bad or empty text gives a discarded value,
    // returned as null.
    Json value = Json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) return nullptr;
    return value;
  } catch (...) {
    return nullptr;
  }
}

Json parseJson(const QByteArray &text) {
  return parseJson(std::string_view(text.constData(), static_cast<size_t>(text.size())));
}

std::string dumpJson(const Json &value) {
  if (value.is_discarded()) return {};
  try {
    // Compact output without ASCII escaping; invalid UTF-8 in strings is replaced rather than
    // thrown on.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
  } catch (...) {
    return {};
  }
}

QByteArray dumpJsonBytes(const Json &value) {
  const std::string text = dumpJson(value);
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

QString jsonText(const Json &value) {
  if (value.is_string()) return fromUtf8(value.get_ref<const std::string &>());
  return fromUtf8(scalarText(value));
}

Json jsonMap(const Json &value) { return value.is_object() ? value : Json::object(); }

Json jsonMap(Json &&value) { return value.is_object() ? std::move(value) : Json::object(); }

// The Ref forms return the argument or a shared static empty without copying; the && forms move an
// object or list out.
const Json &jsonMapRef(const Json &value) { return value.is_object() ? value : emptyObject(); }

Json jsonList(const Json &value) { return value.is_array() ? value : Json::array(); }

Json jsonList(Json &&value) { return value.is_array() ? std::move(value) : Json::array(); }

const Json &jsonListRef(const Json &value) { return value.is_array() ? value : emptyList(); }

Json jsonRows(const Json &value) {
  // Accepts a bare list or an object with a list under data; anything else gives an empty list,
  // and each row that is not an object becomes {}.
  const Json &list = value.is_array() ? value : jsonListRef(jsonAt(value, "data"));
  Json rows = Json::array();
  rows.get_ref<Json::array_t &>().reserve(list.size());
  for (const auto &item : list) rows.push_back(jsonMap(item));
  return rows;
}

Json jsonRows(Json &&value) {
  if (value.is_array()) return rowsOf(std::move(value));
  if (value.is_object()) {
    // Moving out of the found member avoids copying the rows; the answer object keeps a moved-from
    // value there.
    const auto it = value.find("data");
    if (it != value.end() && it->is_array()) return rowsOf(std::move(*it));
  }
  return Json::array();
}

qint64 jsonInt(const Json &value) {
  switch (value.type()) {
  case Json::value_t::number_integer: return value.get<qint64>();
  case Json::value_t::number_unsigned: {
    const auto u = value.get<quint64>();
    return u > quint64(std::numeric_limits<qint64>::max()) ? 0 : static_cast<qint64>(u);
  }
  case Json::value_t::number_float: return truncateToInt(value.get<double>());
  case Json::value_t::string:
    // Integer text only: 12.5 as a string gives 0, while " 0x1F " gives 31.
    return parseIntegerText(value.get_ref<const std::string &>()).value_or(0);
  default: return 0; // null, booleans, objects and lists have no integer text
  }
}

std::optional<qint64> recordId(const Json &value) {
  switch (value.type()) {
  case Json::value_t::number_integer:
  case Json::value_t::number_unsigned: {
    const qint64 id = jsonInt(value);
    if (id > 0) return id;
    return std::nullopt;
  }
  case Json::value_t::number_float: {
    const double d = value.get<double>();
    // A float counts only when whole and at least 1, so 42.0 gives 42 and 42.5 nothing.
    if (d >= 1 && d < 9223372036854775808.0 && std::trunc(d) == d) return static_cast<qint64>(d);
    return std::nullopt;
  }
  case Json::value_t::string: {
    const std::optional<qint64> id = parseIntegerText(value.get_ref<const std::string &>());
    if (id && *id > 0) return id;
    return std::nullopt;
  }
  default: return std::nullopt;
  }
}

std::optional<Json> createdRecord(const Json &answer) {
  if (!answer.is_object()) return std::nullopt;
  // The record may be the answer itself or nested under data; the top level is tried first.
  if (recordId(jsonAt(answer, "id"))) return answer;
  const Json &data = jsonAt(answer, "data");
  if (data.is_object() && recordId(jsonAt(data, "id"))) return data;
  return std::nullopt;
}

std::optional<qint64> jsonOptionalInt(const Json &value) {
  if (value.is_null()) return std::nullopt;
  // Null and an empty string mean no value; any other text that does not read gives 0 through
  // jsonInt.
  if (value.is_string() && value.get_ref<const std::string &>().empty()) return std::nullopt;
  return jsonInt(value);
}

double jsonDouble(const Json &value) {
  switch (value.type()) {
  case Json::value_t::number_integer:
  case Json::value_t::number_unsigned:
  case Json::value_t::number_float: return value.get<double>();
  case Json::value_t::string:
    // Strings must be whole decimal texts after trimming: " 2.5 " gives 2.5, while 2.5kg and 0x10
    // give 0.
    return parseDecimalText(trimSpace(value.get_ref<const std::string &>())).value_or(0.0);
  default: return 0.0;
  }
}

bool sharedFlag(const Json &value) {
  switch (value.type()) {
  case Json::value_t::boolean: return value.get<bool>();
  case Json::value_t::number_integer:
  case Json::value_t::number_unsigned:
  // Any non-zero number is set, so 2 and -0.5 count as true here, unlike jsonBool.
  case Json::value_t::number_float: return value.get<double>() != 0.0;
  case Json::value_t::string: {
    const QString text = QString::fromStdString(value.get_ref<const std::string &>());
    // Besides 1, only true matches, in any letter case: TRUE and True count, yes does not.
    return text == QLatin1String("1") ||
           text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
  }
  default: return false;
  }
}

bool jsonBool(const Json &value) {
  switch (value.type()) {
  case Json::value_t::boolean: return value.get<bool>();
  case Json::value_t::number_integer:
  case Json::value_t::number_unsigned:
  case Json::value_t::number_float: return value.get<double>() == 1.0;
  case Json::value_t::string: {
    const auto &s = value.get_ref<const std::string &>();
    // An ASCII case-insensitive match of exactly the four letters of true, with no trimming, so "
    // true" is false.
    if (s.size() != 4) return false;
    for (size_t i = 0; i < 4; ++i) {
      char c = s[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != "true"[i]) return false;
    }
    return true;
  }
  default: return false;
  }
}

Json jsonFirst(const Json &object, std::initializer_list<std::string_view> keys) {
  for (std::string_view key : keys) {
    const Json &v = jsonAt(object, key);
    // A key counts as present when its value is not null, so an explicit null falls through to the
    // next key.
    if (!v.is_null()) return v;
  }
  return nullptr;
}

std::optional<QString> jsonTextOrNull(const Json &value) {
  if (value.is_null()) return std::nullopt;
  return withText(value, [](std::string_view text) -> std::optional<QString> {
    text = trimSpace(text);
    // After trimming, blank text and the word null both count as no value; numbers and booleans
    // are read through scalarText, so 0 gives "0".
    if (text.empty() || text == "null") return std::nullopt;
    return fromUtf8(text);
  });
}

std::optional<QString> jsonOptionalText(const Json &value) {
  if (value.is_null()) return std::nullopt;
  return withText(value, [](std::string_view text) -> std::optional<QString> {
    if (text.empty()) return std::nullopt;
    return fromUtf8(text);
  });
}

const Json &jsonAt(const Json &object, std::string_view key) {
  // Non-objects and missing keys give the shared static null, so the reference stays valid after
  // the call.
  if (!object.is_object()) return nullJson();
  const auto it = object.find(key);
  return it == object.end() ? nullJson() : *it;
}

qint64 displayId(const Json &object) { return jsonInt(jsonAt(object, "id")); }

QString rowName(const Json &object) { return jsonText(jsonAt(object, "name")); }

double looseDouble(const Json &value) {
  if (value.is_number()) {
    const double d = value.get<double>();
    return std::isfinite(d) ? d : 0.0;
  }
  if (value.is_string()) {
    // A head too large for a double ("1e400") reads as 0, as a number that is not finite does.
    const double d = parseLeadingDouble(value.get_ref<const std::string &>());
    return std::isfinite(d) ? d : 0.0;
  }
  return 0.0;
}

double parseLeadingDouble(std::string_view utf8) {
  while (size_t n = leadingSpace(utf8, false)) utf8.remove_prefix(n);
  const size_t head = decimalHead(utf8);
  if (head == 0) return 0.0;
  return parseDecimalText(utf8.substr(0, head)).value_or(0.0);
}

double parseLeadingDouble(const QString &text) {
  const QByteArray utf8 = text.toUtf8();
  return parseLeadingDouble(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

QString numberText(double value) {
  if (!std::isfinite(value)) return dartDoubleText(value);
  // Fractional and non-finite values keep dartDoubleText's form, as 2.5; whole ones print without
  // .0.
  if (value != std::round(value)) return dartDoubleText(value);
  if (std::fabs(value) < 9223372036854775808.0)
    return QString::number(static_cast<qint64>(value)); // also gives "0" for -0.0
  // Whole values beyond the qint64 range print every digit in fixed notation; 400 bytes hold the
  // largest double's 309 digits.
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  return QString::fromLatin1(buf, static_cast<qsizetype>(r.ptr - buf));
}

QString dartDoubleText(double value) {
  if (std::isnan(value)) return QStringLiteral("NaN");
  if (std::isinf(value))
    return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
  if (value == 0) return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");

  std::string digits;
  int exponent = 0;
  shortestDigits(std::fabs(value), digits, exponent);
  const int k = static_cast<int>(digits.size());
  const int n = exponent + 1; // digits before the decimal point
  std::string out = value < 0 ? "-" : "";
  // Example: 1e20 has digits 1 and n 21, giving 1 and twenty zeros then .0; 1e21 has n 22 and
  // takes the exponent form 1e+21.
  if (k <= n && n <= 21) {
    out += digits;
    out.append(static_cast<size_t>(n - k), '0');
    out += ".0";
  } else if (0 < n && n <= 21) {
    out += digits.substr(0, static_cast<size_t>(n));
    out += '.';
    out += digits.substr(static_cast<size_t>(n));
  } else if (-6 < n && n <= 0) {
    out += "0.";
    out.append(static_cast<size_t>(-n), '0');
    out += digits;
  } else {
    // Example: 1.5e-7 has n -6, which falls here, giving 1.5e-7.
    out += digits[0];
    if (k > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += n - 1 >= 0 ? "e+" : "e-";
    out += std::to_string(std::abs(n - 1));
  }
  return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

bool sameJson(const Json &a, const Json &b) {
  // Values holding non-finite numbers or binary data never compare equal, even to themselves.
  if (!encodable(a) || !encodable(b)) return false;
  try {
    return a.dump() == b.dump(); // strict: invalid UTF-8 throws and counts as not encodable
  } catch (...) {
    return false;
  }
}

} // namespace kordal
