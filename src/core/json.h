#pragma once
// Lenient readers over decoded JSON. None of them throws: missing or malformed
// values become an empty object or list, 0, false, an empty text or null.

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace kordal {

using Json = nlohmann::ordered_json;

// Decodes JSON text; null when the text is not valid JSON.
Json parseJson(std::string_view text);
Json parseJson(const QByteArray &text);
// Encodes to compact JSON text. Invalid UTF-8 in strings becomes U+FFFD and a
// non-finite number becomes null; an empty string when the value cannot be encoded at all.
std::string dumpJson(const Json &value);
QByteArray dumpJsonBytes(const Json &value);

// The ordinary text of a value: strings as they are, 12 for 12, 12.0 for the double 12,
// true for true, empty for null; objects and lists as their JSON text.
QString jsonText(const Json &value);

// An object unchanged; anything else gives an empty object.
Json jsonMap(const Json &value);
Json jsonMap(Json &&value);
// The value itself when it is an object, else a shared empty object. Only for
// values that outlive the reference (never pass a temporary).
const Json &jsonMapRef(const Json &value);
// A list unchanged; anything else gives an empty list.
Json jsonList(const Json &value);
Json jsonList(Json &&value);
const Json &jsonListRef(const Json &value);
// A list, or the "data" list of an object, each element through jsonMap; else an empty list.
Json jsonRows(const Json &value);
Json jsonRows(Json &&value);

// Numbers truncated toward zero (0 when not finite or outside the 64-bit range);
// texts read as integers: blanks around, a sign and a 0x prefix allowed; else 0.
qint64 jsonInt(const Json &value);
// A record id: a whole number above 0 that fits in 64 bits, or a text of one; none otherwise
// (12.5, true, an object, a list, 0, negatives, 1e23).
std::optional<qint64> recordId(const Json &value);
// The record a create answered with: the answer when it is an object with a record id, else
// its "data" object when that has one; none for anything else (a page of text, an empty body,
// an object without an id).
std::optional<Json> createdRecord(const Json &answer);
// Null for null and for the empty text, else jsonInt.
std::optional<qint64> jsonOptionalInt(const Json &value);
// Numbers as they are; texts read as decimal floating-point numbers; else 0.
double jsonDouble(const Json &value);
// True for true, a number equal to 1, or a text that is "true" in any letter case.
bool jsonBool(const Json &value);
// The on/off fields that Settings writes and the till reads (VAT and service charge, a
// kitchen's automatic printing and activity, the outlets switch): true for true, a number
// other than 0, or the text "1" or "true" in any letter case.
bool sharedFlag(const Json &value);
// The first of the keys whose value is not null; null when none has one.
Json jsonFirst(const Json &object, std::initializer_list<std::string_view> keys);
// The trimmed text; null for null, a blank text or the text "null".
std::optional<QString> jsonTextOrNull(const Json &value);
// The text as it is; null for null or an empty text.
std::optional<QString> jsonOptionalText(const Json &value);

// Member access that never throws; null when absent or when the value is not an object.
const Json &jsonAt(const Json &object, std::string_view key);

// jsonInt of the "id" member.
qint64 displayId(const Json &object);
inline qint64 orderId(const Json &object) { return displayId(object); }
// The text of the "name" member.
QString rowName(const Json &object);

// A finite number as it is, a text through parseLeadingDouble, anything else 0.
double looseDouble(const Json &value);
// The number at the start of the text ("12.5 kg" gives 12.5); 0 when there is none.
double parseLeadingDouble(const QString &text);
double parseLeadingDouble(std::string_view utf8);
// Integral values without decimals (2.0 gives "2"), others in the shortest
// text that reads back as the same double. "NaN", "Infinity", "-Infinity" when not finite.
QString numberText(double value);
// The shortest round-trip text with Dart's layout: "12.0", "0.1", "1e+21", "1.5e-7".
QString dartDoubleText(double value);
// True when both encode to the same JSON text (member order counts); false when
// either cannot be encoded (invalid UTF-8, a non-finite number).
bool sameJson(const Json &a, const Json &b);

} // namespace kordal
