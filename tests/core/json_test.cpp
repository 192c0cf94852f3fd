/*
 * Pins down the lenient readers that turn loosely typed server JSON into integers, doubles, flags,
 * text, maps and row lists without throwing, along with the parse and dump codec and the number
 * formatters used for display. Most reader tests are value-parameterized, so every case is parsed
 * once by parseJson on the calling thread and once by DecodeWorker's shared parser, waited on
 * synchronously. The global parsePath, set in the fixture's SetUp, picks the path j() takes, and
 * TearDown resets it, so plain TESTs that call j() always parse here. Most cases are tables of
 * JSON text and expected results, and a failure reports its input.
 */
#include "core/bilingual_text.h"
#include "core/decode_worker.h"
#include "core/json.h"
#include "core/number_format.h"
#include "support/task_wait.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kordal;

namespace {

// Where the readers' cases are decoded: here, or on the decoding thread as large answers are.
enum class ParsePath { here, worker };
// Read by j() on every call. Only the JsonReaders fixture changes it, and it resets it after each
// test.
ParsePath parsePath = ParsePath::here;

// Builds a value from JSON text, so cases read as the payloads they stand for.
Json j(std::string_view text) {
  // runSync blocks until the worker's parse task has finished and returns its result, so both
  // paths hand the same kind of Json to the assertions.
  if (parsePath == ParsePath::worker)
    return kordal::testing::runSync(DecodeWorker::shared().parse(std::string(text)));
  return parseJson(text);
}

// Each TEST_P on this fixture runs once per ParsePath value given in the instantiation below.
class JsonReaders : public ::testing::TestWithParam<ParsePath> {
protected:
  void SetUp() override { parsePath = GetParam(); }
  // Without this reset, a worker-path test would leave later non-parameterized tests parsing on
  // the worker.
  void TearDown() override { parsePath = ParsePath::here; }
};

struct IntCase {
  const char *json;
  qint64 expected;
};

// Expected jsonInt results. Numbers truncate toward zero, so 3.9 gives 3 and -3.9 gives -3.
// Strings are trimmed of ASCII and Unicode spaces and may carry a sign or a 0x prefix. A decimal
// string such as "3.9", a digit separator, an inner space, a bare sign, booleans, null and
// containers all read as 0. 9223372036854774784.0 is the largest double below 2^63, so it fits and
// reads exactly.
const IntCase kIntCases[] = {
    {"3.9", 3},
    {"-3.9", -3},
    {"\"3.9\"", 0},
    {"\"  42  \"", 42},
    {"\"\\t42\\n\"", 42},
    {"\"\\u00a042\\u3000\"", 42},
    {"\"+7\"", 7},
    {"\"-7\"", -7},
    {"\"0x1F\"", 31},
    {"\"-0X10\"", -16},
    {"\"0x\"", 0},
    {"\"1_000\"", 0},
    {"\"12 3\"", 0},
    {"\"abc\"", 0},
    {"\"\"", 0},
    {"\"+\"", 0},
    {"null", 0},
    {"true", 0},
    {"[1]", 0},
    {"{\"a\":1}", 0},
    {"42", 42},
    {"-9223372036854775808", std::numeric_limits<qint64>::min()},
    {"9223372036854775807", std::numeric_limits<qint64>::max()},
    // Numbers outside the 64-bit range are no integer, never the nearest end of the range.
    {"9223372036854775808", 0},
    {"18446744073709551615", 0},
    {"99999999999999999999999", 0},
    {"1e300", 0},
    {"-1e300", 0},
    {"9223372036854775807.0", 0}, // 2^63 as a double
    {"9223372036854774784.0", 9223372036854774784},
    {"\"9223372036854775807\"", std::numeric_limits<qint64>::max()},
    {"\"-9223372036854775808\"", std::numeric_limits<qint64>::min()},
    {"\"9223372036854775808\"", 0},
    {"\"0x8000000000000000\"", 0},
};

} // namespace

// The name lambda makes the test names end in Here or Worker, so a failure shows which parse path
// broke.
INSTANTIATE_TEST_SUITE_P(BothParsePaths, JsonReaders,
                         ::testing::Values(ParsePath::here, ParsePath::worker),
                         [](const ::testing::TestParamInfo<ParsePath> &info) {
                           return info.param == ParsePath::here ? "Here" : "Worker";
                         });

TEST_P(JsonReaders, IntCases) {
  // The JSON text is streamed after the assertion so a failing row can be identified.
  for (const auto &c : kIntCases) EXPECT_EQ(jsonInt(j(c.json)), c.expected) << c.json;
}

// What a create's answer must hold to count as the record made.
TEST(JsonRecords, CreatedRecordNeedsAPositiveIdThatFits) {
  // createdRecord tries the top-level id first and falls back to an object under data, as the id 0
  // case with data.id 8 shows. An id counts only if it is a positive whole number within qint64,
  // given as a number or as numeric text; 3.0 counts but 12.5 does not. A list under data, a
  // top-level list, bare HTML text and null give no record.
  const struct {
    const char *answer;
    std::optional<qint64> id; // of the record found; none when there is none
  } cases[] = {
      {R"({"id": 42, "order_number": "A-1"})", 42},
      {R"({"data": {"id": 7}})", 7},
      {R"({"id": "15"})", 15},
      {R"({"id": 3.0})", 3},
      {R"({"id": 9223372036854775807})", 9223372036854775807},
      {R"({"id": 0, "data": {"id": 8}})", 8},
      {R"({"id": 0})", std::nullopt},
      {R"({"id": -4})", std::nullopt},
      {R"({"id": 12.5})", std::nullopt},
      {R"({"id": true})", std::nullopt},
      {R"({"id": {"value": 5}})", std::nullopt},
      {R"({"id": [5]})", std::nullopt},
      {R"({"id": null})", std::nullopt},
      {R"({"id": "abc"})", std::nullopt},
      {R"({"id": 99999999999999999999999})", std::nullopt},
      {R"({"id": 9223372036854775808})", std::nullopt},
      {R"({"id": 1e23})", std::nullopt},
      {R"({"data": [{"id": 5}]})", std::nullopt},
      {R"({"ok": true})", std::nullopt},
      {R"([{"id": 5}])", std::nullopt},
      {R"("<html><body>Log in to the Wi-Fi</body></html>")", std::nullopt},
      {R"(null)", std::nullopt},
  };
  for (const auto &c : cases) {
    // The record returned is the object that held the valid id, so for the data fallback the id
    // read below is the inner one.
    const std::optional<Json> record = createdRecord(j(c.answer));
    // ASSERT stops the whole test on a mismatch, so recordId is never read from an absent record.
    ASSERT_EQ(record.has_value(), c.id.has_value()) << c.answer;
    if (record) {
      EXPECT_EQ(recordId(jsonAt(*record, "id")), c.id) << c.answer;
    }
  }
}

// Non-finite doubles have no integer value, so jsonInt gives 0 instead of converting them.
TEST(JsonNumbers, IntOfNonFiniteDoubleIsZero) {
  EXPECT_EQ(jsonInt(Json(std::nan(""))), 0);
  EXPECT_EQ(jsonInt(Json(std::numeric_limits<double>::infinity())), 0);
  EXPECT_EQ(jsonInt(Json(-std::numeric_limits<double>::infinity())), 0);
}

// Null and the empty string are absent, but a string of one space is present and reads as 0.
TEST_P(JsonReaders, OptionalInt) {
  EXPECT_EQ(jsonOptionalInt(j("\"\"")), std::nullopt);
  EXPECT_EQ(jsonOptionalInt(j("null")), std::nullopt);
  EXPECT_EQ(jsonOptionalInt(j("\" \"")), 0);
  EXPECT_EQ(jsonOptionalInt(j("0")), 0);
  EXPECT_EQ(jsonOptionalInt(j("\"12\"")), 12);
}

// A string must be a whole decimal number once trimmed. Trailing units, a comma decimal, the words
// nan and inf, hex, and a bare exponent marker all give 0. Exponent overflow gives signed infinity
// and underflow gives 0. A bare integer beyond qint64 still reads as its nearest double.
TEST_P(JsonReaders, DoubleCases) {
  const struct {
    const char *json;
    double expected;
  } cases[] = {
      {"\"1e3\"", 1000},
      {"\"\"", 0},
      {"null", 0},
      {"7", 7.0},
      {"\" -2.5 \"", -2.5},
      {"\"+.5\"", 0.5},
      {"\"7.\"", 7},
      {"\"1E-2\"", 0.01},
      {"\"12.5 kg\"", 0},
      {"\"3,5\"", 0},
      {"\"nan\"", 0},
      {"\"inf\"", 0},
      {"\"0x10\"", 0},
      {"true", 0},
      {"[2]", 0},
      {"\"1e\"", 0},
      {"\"1e999\"", std::numeric_limits<double>::infinity()},
      {"\"-1e999\"", -std::numeric_limits<double>::infinity()},
      {"\"1e-999\"", 0},
      {"18446744073709551615", 18446744073709551615.0},
  };
  for (const auto &c : cases) EXPECT_EQ(jsonDouble(j(c.json)), c.expected) << c.json;
  EXPECT_TRUE(jsonDouble(j("7")) == 7.0);
}

// jsonBool is strict. Only true, the word true in any letter case with no padding, and the number
// one (1 or 1.0) are true; the string "1", 2 and containers are false.
TEST_P(JsonReaders, BoolCases) {
  const struct {
    const char *json;
    bool expected;
  } cases[] = {
      {"true", true},       {"\"TRUE\"", true}, {"\"True\"", true}, {"1.0", true},
      {"1", true},          {"false", false},   {"null", false},    {"0", false},
      {"2", false},         {"\"1\"", false},   {"\"yes\"", false}, {"\" true\"", false},
      {"\"true \"", false}, {"[true]", false},  {"{}", false},
  };
  for (const auto &c : cases) EXPECT_EQ(jsonBool(j(c.json)), c.expected) << c.json;
}

// The flags Settings writes and the till reads: whatever either side took as on is on.
TEST_P(JsonReaders, SharedFlagCases) {
  const struct {
    const char *json;
    bool expected;
  } cases[] = {
      {"\"1\"", true},    {"\"true\"", true}, {"1", true},          {"true", true},
      {"\"TRUE\"", true}, {"1.0", true},      {"2", true},          {"\"0\"", false},
      {"0", false},       {"false", false},   {"\"false\"", false}, {"null", false},
      {"\"yes\"", false}, {"\" 1\"", false},  {"[true]", false},    {"{}", false},
  };
  for (const auto &c : cases) EXPECT_EQ(sharedFlag(j(c.json)), c.expected) << c.json;
}

// jsonMap and jsonList return copies, empty of the requested kind on a mismatch. The Ref forms
// return the argument itself when its kind matches, which the address comparisons check, and
// otherwise an empty object or array.
TEST_P(JsonReaders, MapAndList) {
  for (const char *text : {"[1]", "\"a\"", "null", "3"}) {
    EXPECT_EQ(jsonMap(j(text)), Json::object()) << text;
    EXPECT_TRUE(jsonMapRef(j(text)).is_object());
  }
  const Json object = j(R"({"b":1,"a":2})");
  // The dump keeps the keys in their source order, b before a, so objects are not sorted.
  EXPECT_EQ(jsonMap(object).dump(), R"({"b":1,"a":2})");
  EXPECT_EQ(&jsonMapRef(object), &object);
  EXPECT_EQ(jsonList(object), Json::array());
  EXPECT_TRUE(jsonListRef(object).is_array() && jsonListRef(object).empty());
  const Json list = j("[1,2]");
  EXPECT_EQ(&jsonListRef(list), &list);
  EXPECT_EQ(jsonList(list), list);
}

// jsonRows takes a top-level array or an array under data, and turns each non-object element into
// {}. An object under data, other keys such as rows, null and text all give [].
TEST_P(JsonReaders, Rows) {
  const struct {
    const char *json;
    const char *rows;
  } cases[] = {
      {R"({"data":{"a":1}})", "[]"},
      {R"([1,{"a":1}])", R"([{},{"a":1}])"},
      {R"({"data":[{"id":1},"x"]})", R"([{"id":1},{}])"},
      {R"({"rows":[{"id":1}]})", "[]"},
      {"null", "[]"},
      {"\"data\"", "[]"},
  };
  for (const auto &c : cases) {
    const Json value = j(c.json);
    EXPECT_EQ(jsonRows(value).dump(), c.rows) << c.json;
    // The rvalue overload, given a temporary copy, must produce the same rows as the const
    // reference one.
    EXPECT_EQ(jsonRows(Json(value)).dump(), c.rows) << c.json << " (moved)";
  }
}

// The rows are a copy even when the input is already a list of objects, so editing them leaves the
// caller's list unchanged.
TEST_P(JsonReaders, RowsNeverHandsBackTheCallersList) {
  const Json list = j(R"([{"id":1}])");
  Json rows = jsonRows(list);
  rows[0]["id"] = 2;
  EXPECT_EQ(list[0]["id"], 1);
}

// jsonFirst returns the value of the first listed key that is not null, so an empty string stops
// the search. No match, or a non-object row, gives null.
TEST_P(JsonReaders, FirstSkipsNullButNotEmptyText) {
  const Json row = j(R"({"paidAmount":null,"paid_amount":"12","note":"","notes":"x"})");
  EXPECT_EQ(jsonFirst(row, {"paidAmount", "paid_amount"}), "12");
  EXPECT_EQ(jsonFirst(row, {"note", "notes"}), "");
  EXPECT_TRUE(jsonFirst(row, {"missing", "paidAmount"}).is_null());
  EXPECT_TRUE(jsonFirst(j("[1]"), {"a"}).is_null());
}

// jsonTextOrNull trims, and treats empty text, blank text and the word null with any padding as
// absent. jsonOptionalText keeps the text as given and drops only null and the empty string.
// Numbers and booleans become their JSON text, and 12.0 keeps its point.
TEST_P(JsonReaders, TextOrNullAndOptionalText) {
  const struct {
    const char *json;
    std::optional<QString> orNull;
    std::optional<QString> optional;
  } cases[] = {
      {"null", std::nullopt, std::nullopt},
      {"\"  null  \"", std::nullopt, QStringLiteral("  null  ")},
      {"\"  a  \"", QStringLiteral("a"), QStringLiteral("  a  ")},
      {"\"   \"", std::nullopt, QStringLiteral("   ")},
      {"\"\"", std::nullopt, std::nullopt},
      {"0", QStringLiteral("0"), QStringLiteral("0")},
      {"12.0", QStringLiteral("12.0"), QStringLiteral("12.0")},
      {"false", QStringLiteral("false"), QStringLiteral("false")},
      {"\"Dhaka \\u09a2\"", QStringLiteral("Dhaka \u09a2"), QStringLiteral("Dhaka \u09a2")},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(jsonTextOrNull(j(c.json)), c.orNull) << c.json;
    EXPECT_EQ(jsonOptionalText(j(c.json)), c.optional) << c.json;
  }
}

// Strings come back unquoted, null gives empty text, and other values are dumped, so an object
// yields compact JSON.
TEST_P(JsonReaders, TextOfValues) {
  EXPECT_EQ(jsonText(j("12")), "12");
  EXPECT_EQ(jsonText(j("20.0")), "20.0");
  EXPECT_EQ(jsonText(j("true")), "true");
  EXPECT_EQ(jsonText(j("null")), "");
  EXPECT_EQ(jsonText(j("\"a b\"")), "a b");
  EXPECT_EQ(jsonText(j(R"({"a":[1]})")), R"({"a":[1]})");
}

// displayId and orderId read the row's id like jsonInt: numeric text parses and a number
// truncates. rowName gives the name's text, a number's digits, or empty text for null or a
// non-object row.
TEST_P(JsonReaders, IdAndName) {
  EXPECT_EQ(displayId(j(R"({"id":"42"})")), 42);
  EXPECT_EQ(orderId(j(R"({"id":7.9})")), 7);
  EXPECT_EQ(displayId(j(R"({"name":"x"})")), 0);
  EXPECT_EQ(displayId(j("[1]")), 0);
  EXPECT_EQ(rowName(j(R"({"name":"Main hall"})")), "Main hall");
  EXPECT_EQ(rowName(j(R"({"name":null})")), "");
  EXPECT_EQ(rowName(j(R"({"name":5})")), "5");
  EXPECT_EQ(rowName(j("null")), "");
}

// jsonAt gives null for a missing key or a non-object value, so lookups can be chained without
// checks.
TEST_P(JsonReaders, AtNeverThrows) {
  const Json row = j(R"({"a":{"b":1}})");
  EXPECT_EQ(jsonAt(jsonAt(row, "a"), "b"), 1);
  EXPECT_TRUE(jsonAt(row, "x").is_null());
  EXPECT_TRUE(jsonAt(j("[1,2]"), "a").is_null());
  EXPECT_TRUE(jsonAt(j("\"a\""), "a").is_null());
}

// parseLeadingDouble skips leading whitespace, including the no-break space, reads the longest
// number prefix and ignores the rest. An exponent marker without digits is dropped, so 1e and 1e+
// give 1, and a second point ends the number, so 1.5.5 gives 1.5. A sign or point followed by a
// space gives 0. The QString and string_view overloads must agree.
TEST(JsonNumbers, LeadingDouble) {
  const struct {
    const char *text;
    double expected;
  } cases[] = {
      {"12.5 kg", 12.5}, {"  -3", -3}, {".5", 0.5}, {"7.", 7},      {"1e3x", 1000}, {"1e", 1},
      {"kg 12", 0},      {"", 0},      {"3,5", 3},  {"+2e-1", 0.2}, {"-.5e1", -5},  {". 5", 0},
      {"- 5", 0},        {"\t\n8", 8}, {"1e+", 1},  {"\u00a09", 9}, {"1.5.5", 1.5},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(parseLeadingDouble(QString::fromUtf8(c.text)), c.expected) << c.text;
    EXPECT_EQ(parseLeadingDouble(std::string_view(c.text)), c.expected) << c.text;
  }
}

// Unlike jsonDouble, a string contributes its leading number, so "3,5" is 3 and "12.5 kg" is 12.5.
// Booleans, lists, null and non-finite doubles give 0.
TEST_P(JsonReaders, LooseDouble) {
  EXPECT_EQ(looseDouble(j("\"3,5\"")), 3);
  EXPECT_EQ(looseDouble(j("true")), 0);
  EXPECT_EQ(looseDouble(j("[1]")), 0);
  EXPECT_EQ(looseDouble(j("null")), 0);
  EXPECT_EQ(looseDouble(j("2.5")), 2.5);
  EXPECT_EQ(looseDouble(j("\"12.5 kg\"")), 12.5);
  EXPECT_EQ(looseDouble(Json(std::nan(""))), 0);
  EXPECT_EQ(looseDouble(Json(std::numeric_limits<double>::infinity())), 0);
}

// numberText writes the shortest digits that read back, so 0.1 + 0.2 shows all seventeen. It drops
// the point of whole values and the sign of -0. It uses exponent form for small values such as
// 1.5e-7, while 1e21 stays in full digits.
TEST(JsonNumbers, NumberText) {
  const struct {
    double value;
    const char *text;
  } cases[] = {
      {2.0, "2"},
      {2.25, "2.25"},
      {12.0, "12"},
      {-3.0, "-3"},
      {-0.0, "0"},
      {12.5, "12.5"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e21, "1000000000000000000000"},
      {-1e16, "-10000000000000000"},
      {1.5e-7, "1.5e-7"},
      {123456.789, "123456.789"},
      {std::nan(""), "NaN"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  for (const auto &c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.text;
}

// Whole values keep a trailing .0 and -0.0 keeps its sign. Per the table, exponent form starts at
// 1e21 (with an explicit plus) and below 1e-6, while 1e-6 itself is written in full.
TEST(JsonNumbers, DartDoubleText) {
  const struct {
    double value;
    const char *text;
  } cases[] = {
      {12.0, "12.0"},
      {0.1, "0.1"},
      {1e21, "1e+21"},
      {1.5e-7, "1.5e-7"},
      {1e-6, "0.000001"},
      {1e-7, "1e-7"},
      {123e18, "123000000000000000000.0"},
      {1.2345e21, "1.2345e+21"},
      {-2.5, "-2.5"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {1e15, "1000000000000000.0"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {std::nan(""), "NaN"},
  };
  for (const auto &c : cases) EXPECT_EQ(dartDoubleText(c.value), c.text) << c.text;
}

// Round trip: each text, parsed back by jsonDouble as a JSON string, must equal the original
// double exactly.
TEST(JsonNumbers, TextsReadBack) {
  for (double v : {0.1, 1.0 / 3, 2.0 / 3e10, 6.02214076e23, 1e-300, 123.456e-9}) {
    EXPECT_EQ(jsonDouble(Json(numberText(v).toStdString())), v) << v;
    EXPECT_EQ(jsonDouble(Json(dartDoubleText(v).toStdString())), v) << v;
  }
}

// Empty, truncated or malformed text, trailing junk, invalid UTF-8, an overflowing number and a
// control byte all give a null Json instead of throwing. The QByteArray overload behaves the same
// and keeps key order.
TEST(JsonCodec, ParseNeverThrows) {
  for (const char *bad : {"", "{", "[1,]", "nul", "{\"a\":1}x", "\"\xff\"", "1e999", "\x01"}) {
    EXPECT_TRUE(parseJson(std::string_view(bad)).is_null()) << bad;
  }
  EXPECT_TRUE(parseJson(QByteArray("{\"a\"")).is_null());
  EXPECT_EQ(parseJson(QByteArray(R"({"z":1,"a":[true,null]})")).dump(),
            R"({"z":1,"a":[true,null]})");
}

// Keys keep their source order, 2.0 keeps its point, and non-ASCII is written as raw UTF-8. An
// invalid byte in a string is replaced instead of throwing, and a discarded value dumps as empty
// text.
TEST(JsonCodec, DumpKeepsOrderAndNeverThrows) {
  EXPECT_EQ(dumpJson(j(R"({"z":1, "a":2.0, "m":"\u00e9"})")),
            "{\"z\":1,\"a\":2.0,\"m\":\"\xc3\xa9\"}");
  EXPECT_EQ(dumpJson(Json(std::string("a\xff"))), "\"a\xef\xbf\xbd\"");
  EXPECT_EQ(dumpJsonBytes(Json::array({1, 2})), QByteArray("[1,2]"));
  EXPECT_EQ(dumpJson(Json(Json::value_t::discarded)), "");
}

// Whitespace does not matter, but key order and 1 against 1.0 do. A value holding invalid UTF-8 or
// NaN is never the same as anything, itself included.
TEST(JsonCodec, SameJson) {
  EXPECT_TRUE(sameJson(j("[1,2,3]"), j("[1, 2, 3]")));
  EXPECT_FALSE(sameJson(j(R"({"a":1,"b":2})"), j(R"({"b":2,"a":1})")));
  EXPECT_FALSE(sameJson(j("[1]"), j("[1.0]")));
  EXPECT_TRUE(sameJson(j("null"), j("null")));
  const Json invalid = std::string("\xff");
  EXPECT_FALSE(sameJson(invalid, invalid));
  const Json nan = Json::array({std::nan("")});
  EXPECT_FALSE(sameJson(nan, nan));
  EXPECT_FALSE(sameJson(Json::array({nullptr}), nan));
}

// wholeNumberText rounds to an integer and looseNumberText to at most two decimals, both half away
// from zero, with comma grouping and trailing zeros dropped. 2.675 gives 2.68 even though its
// double lies just below 2.675, and -0.004 shows as 0 with no sign.
TEST(NumberFormat, GroupsAndRoundsHalvesAwayFromZero) {
  struct Case {
    double value;
    const char *whole;
    const char *loose;
  };
  const Case cases[] = {
      {0, "0", "0"},
      {1234.5, "1,235", "1,234.5"},
      {-1234.5, "-1,235", "-1,234.5"},
      {1200, "1,200", "1,200"},
      {1.0 / 3.0, "0", "0.33"},
      {2.675, "3", "2.68"},
      {-0.004, "0", "0"},
      {1234567.125, "1,234,567", "1,234,567.13"},
      {999.999, "1,000", "1,000"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(kordal::wholeNumberText(c.value), QString::fromUtf8(c.whole)) << c.value;
    EXPECT_EQ(kordal::looseNumberText(c.value), QString::fromUtf8(c.loose)) << c.value;
  }
}

// Both round to three decimals and drop trailing zeros. plainNumberText groups thousands and
// plainFieldText does not. 999.9996 carries into 1000, and 0.0005 rounds up to 0.001.
TEST(NumberFormat, PlainTextKeepsThreeDecimals) {
  struct Case {
    double value;
    const char *plain;
    const char *field;
  };
  const Case cases[] = {
      {1500, "1,500", "1500"},
      {12.5, "12.5", "12.5"},
      {2, "2", "2"},
      {0.1234, "0.123", "0.123"},
      {0.0005, "0.001", "0.001"},
      {-1234567.5, "-1,234,567.5", "-1234567.5"},
      {0, "0", "0"},
      {999.9996, "1,000", "1000"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(kordal::plainNumberText(c.value), QString::fromUtf8(c.plain)) << c.value;
    EXPECT_EQ(kordal::plainFieldText(c.value), QString::fromUtf8(c.field)) << c.value;
  }
}

// The value is read loosely, so numeric text works and null counts as 0. It is written with up to
// two decimals and grouping, then a percent sign.
TEST(NumberFormat, PercentTextReadsLeniently) {
  using kordal::Json;
  EXPECT_EQ(kordal::percentText(Json(12.5)), QStringLiteral("12.5%"));
  EXPECT_EQ(kordal::percentText(Json(33.333)), QStringLiteral("33.33%"));
  EXPECT_EQ(kordal::percentText(Json(1234)), QStringLiteral("1,234%"));
  EXPECT_EQ(kordal::percentText(Json(-4.5)), QStringLiteral("-4.5%"));
  EXPECT_EQ(kordal::percentText(Json("7.5")), QStringLiteral("7.5%"));
  EXPECT_EQ(kordal::percentText(Json()), QStringLiteral("0%"));
}

// Non-finite input is written as 0, including text such as 1e400 that reads as infinity.
TEST(NumberFormat, NonFiniteValuesAreWrittenAsZero) {
  using kordal::Json;
  const double inf = std::numeric_limits<double>::infinity();
  for (double value : {inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(kordal::wholeNumberText(value), QStringLiteral("0")) << value;
    EXPECT_EQ(kordal::looseNumberText(value), QStringLiteral("0")) << value;
  }
  EXPECT_EQ(kordal::percentText(Json("1e400")), QStringLiteral("0%"));
}

// The point is dropped only from whole values below 1e15. From 1e15 up, and for tiny or huge
// values, the double text keeps its point or exponent. Non-finite values give 0.
TEST(NumberFormat, PlainNumberDropsThePointOfWholeValuesOnly) {
  const struct {
    double value;
    const char *text;
  } cases[] = {
      {15, "15"},
      {-3, "-3"},
      {0, "0"},
      {-0.0, "0"},
      {12.5, "12.5"},
      {0.25, "0.25"},
      {999999999999999, "999999999999999"},
      {1e15, "1000000000000000.0"},
      {1e-7, "1e-7"},
      {1.5e21, "1.5e+21"},
      {std::numeric_limits<double>::quiet_NaN(), "0"},
      {std::numeric_limits<double>::infinity(), "0"},
      {-std::numeric_limits<double>::infinity(), "0"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(kordal::formatPlainNumber(c.value), QString::fromUtf8(c.text)) << c.value;
}

// Only a count of exactly one takes the singular. The Bengali rows pass the same word for both
// forms.
TEST(NumberFormat, CountWithNounTakesTheSingularForOneOnly) {
  const struct {
    qint64 count;
    const char *one, *many, *shown;
  } cases[] = {
      {1, "order", "orders", "1 order"},  {0, "order", "orders", "0 orders"},
      {2, "order", "orders", "2 orders"}, {11, "item", "items", "11 items"},
      {-1, "item", "items", "-1 items"},  {21, "item", "items", "21 items"},
      {1, "অর্ডার", "অর্ডার", "1 অর্ডার"},   {3, "আইটেম", "আইটেম", "3 আইটেম"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(kordal::countWithNoun(c.count, QString::fromUtf8(c.one), QString::fromUtf8(c.many)),
              QString::fromUtf8(c.shown));
}

TEST(NumberFormat, PluralOfTakesTheEnglishSingularForOneAndOneBengaliForm) {
  // The Bengali of `many` differs here so that a rule picking it in Bengali shows.
  constexpr kordal::BilingualText one{"%1 day", "%1 দিন"};
  constexpr kordal::BilingualText many{"%1 days", "%1 days (bn)"};
  const struct {
    double count;
    const char *english, *bengali;
  } cases[] = {
      {1, "%1 day", "%1 দিন"},    {0, "%1 days", "%1 দিন"},  {2, "%1 days", "%1 দিন"},
      {21, "%1 days", "%1 দিন"},  {-1, "%1 days", "%1 দিন"}, {0.5, "%1 days", "%1 দিন"},
      {1.5, "%1 days", "%1 দিন"},
  };
  // English takes the singular only at exactly 1, so 0.5 and 1.5 are plural. Bengali always comes
  // from one.
  for (const auto &c : cases) {
    const kordal::BilingualText shown = kordal::pluralOf(c.count, one, many);
    EXPECT_EQ(shown.english(), QString::fromUtf8(c.english)) << c.count;
    EXPECT_EQ(shown.bengali(), QString::fromUtf8(c.bengali)) << c.count;
  }
}
