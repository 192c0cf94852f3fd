#pragma once
// Lenient readers over decoded JSON. None of them throws: missing or malformed
// values become an empty object or list, 0, false, an empty text or null.

#include <QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <initializer_list>
#include <string_view>

namespace kordal {

using Json = nlohmann::ordered_json;

// Decodes JSON text; null when the text is not valid JSON.
Json parseJson(std::string_view text);
Json parseJson(const QByteArray &text);
// Encodes to compact JSON text; an empty string when the value cannot be encoded.
std::string dumpJson(const Json &value);
QByteArray dumpJsonBytes(const Json &value);

// The ordinary text of a value: strings as they are, 12 for 12, true for true, empty for null.
QString jsonText(const Json &value);

Json jsonMap(const Json &value);
// The value itself when it is an object, else a shared empty object. Only for
// values that outlive the reference (never pass a temporary).
const Json &jsonMapRef(const Json &value);
Json jsonList(const Json &value);
const Json &jsonListRef(const Json &value);
Json jsonRows(const Json &value);
qint64 jsonInt(const Json &value);
std::optional<qint64> jsonOptionalInt(const Json &value);
double jsonDouble(const Json &value);
bool jsonBool(const Json &value);
Json jsonFirst(const Json &object, std::initializer_list<std::string_view> keys);
std::optional<QString> jsonTextOrNull(const Json &value);
std::optional<QString> jsonOptionalText(const Json &value);

// Member access that never throws; null when absent or when the value is not an object.
const Json &jsonAt(const Json &object, std::string_view key);

qint64 displayId(const Json &object);
inline qint64 orderId(const Json &object) { return displayId(object); }
QString rowName(const Json &object);

double looseDouble(const Json &value);
double parseLeadingDouble(const QString &text);
QString numberText(double value);
bool sameJson(const Json &a, const Json &b);

} // namespace kordal
