/*
 * Checks the pure coupon helpers: readers that turn a coupon row from JSON into cell texts, fields
 * and dates, the form check and request body built from a CouponForm, and the form's first entries
 * for a new or existing coupon. It also covers the date picker range and the checker's request
 * body and result text. Rows are parsed from JSON literals through row, and most tests run a table
 * of cases under SCOPED_TRACE. Together they pin how loose server values are read and how typed
 * text is refused before anything is sent.
 */
#include "features/coupons/model/coupons_model.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kordal;

namespace {

Json row(const char *json) { return parseJson(std::string_view(json)); }
QString u8(const char *text) { return QString::fromUtf8(text); }

// Only the exact lower-case percentage counts as percentage, and any other type reads as fixed.
// Numbers stored as strings are read, while text that is no number reads as zero. Usage shows the
// count alone unless the limit holds a number, even zero. A minimum of zero or below shows a dash,
// and counts above 999 are grouped with commas.
TEST(CouponReaders, CellTexts) {
  const struct {
    const char *row;
    const char *type;
    const char *value;
    const char *usage;
    const char *minimum;
    const char *line;
  } cases[] = {
      {R"({"value": 50})", "fixed", "৳50.00", "0", "-", "৳50.00"},
      {R"({"type": "Percentage", "value": 10})", "fixed", "৳10.00", "0", "-", "৳10.00"},
      {R"({"type": "percentage", "value": 12.5, "usedCount": 3})", "percentage", "12.5%", "3", "-",
       "12.5%"},
      {R"({"type": "percentage", "value": "10", "minOrderAmount": 500, "usedCount": 3,
          "usageLimit": 100})",
       "percentage", "10%", "3 / 100", "৳500.00", "10% · min ৳500.00"},
      {R"({"value": 1500, "usedCount": 3, "usageLimit": 0, "minOrderAmount": -20})", "fixed",
       "৳1,500.00", "3 / 0", "-", "৳1,500.00"},
      {R"({"value": 20, "usedCount": 1200, "usageLimit": 5000, "minOrderAmount": 0})", "fixed",
       "৳20.00", "1,200 / 5,000", "-", "৳20.00"},
      {R"({"value": "abc", "usedCount": "7", "usageLimit": null})", "fixed", "৳0.00", "7", "-",
       "৳0.00"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.row);
    const Json r = row(c.row);
    EXPECT_EQ(couponType(r), QString::fromLatin1(c.type));
    EXPECT_EQ(couponValueText(r), u8(c.value));
    EXPECT_EQ(couponUsageLabel(r), u8(c.usage));
    EXPECT_EQ(couponMinText(r), u8(c.minimum));
    // The word for the minimum is passed in, and the line adds a middle dot and the minimum only
    // when there is one.
    EXPECT_EQ(couponValueLine(r, QStringLiteral("min")), u8(c.line));
  }
}

// id and maxDiscount are read from strings and isActive from a nonzero number, with a missing
// isActive reading as false. A timestamp keeps its date part as written, with no time-zone shift.
TEST(CouponReaders, FieldsAndDates) {
  const Json r = row(R"({"id": "7", "code": "welcome10", "maxDiscount": "150",
                        "isActive": 1, "startsAt": "2025-03-01T18:30:00.000Z",
                        "expiresAt": "null"})");
  EXPECT_EQ(couponId(r), 7);
  EXPECT_EQ(couponCode(r), "welcome10"); // as stored
  EXPECT_EQ(couponMaxDiscount(r), std::optional<double>(150));
  EXPECT_EQ(couponMaxDiscount(row(R"({"maxDiscount": null})")), std::nullopt);
  EXPECT_EQ(couponUsageLimit(row(R"({})")), std::nullopt);
  EXPECT_TRUE(couponIsActive(r));
  EXPECT_FALSE(couponIsActive(row(R"({})")));
  EXPECT_EQ(couponStartsAt(r), "2025-03-01");
  // The text null reads as no date, like a real null.
  EXPECT_EQ(couponExpiresAt(r), "");
  EXPECT_EQ(couponDateText(Json()), "");
  EXPECT_EQ(couponDateText(Json("2025-3-1")), "2025-3-1");
  EXPECT_EQ(couponDateText(Json("2025-03-01")), "2025-03-01");
  // A row that is not an object gives empty text.
  EXPECT_EQ(couponCode(Json::array()), "");
}

// A form that passes the check: a code with spaces around it, value 10, and every other field as a
// default CouponForm has it.
CouponForm filled() {
  CouponForm form;
  form.code = QStringLiteral("  welcome10 ");
  form.value = QStringLiteral("10");
  return form;
}

// Code is checked before value, so a blank code is reported even when the value is also bad. The
// value must read as money, with commas only in threes, at most two decimals and no units, and be
// above zero.
TEST(CouponForm, ChecksInOrder) {
  const struct {
    const char *code;
    const char *value;
    CouponFormProblem problem;
  } cases[] = {
      {"  ", "10", CouponFormProblem::codeRequired},
      {"", "0", CouponFormProblem::codeRequired},
      {"A", "0", CouponFormProblem::valueNotPositive},
      {"A", "-1", CouponFormProblem::valueNotPositive},
      {"A", "abc", CouponFormProblem::valueNotPositive},
      {"A", "1e400", CouponFormProblem::valueNotPositive},
      {"A", "", CouponFormProblem::valueNotPositive},
      {"A", "0.01", CouponFormProblem::none},
      {"A", "1,500", CouponFormProblem::none},
      {"A", "১,৫০০", CouponFormProblem::none},
      {"A", "5 taka", CouponFormProblem::valueNotPositive},
      {"A", "1,50", CouponFormProblem::valueNotPositive},
      {"A", "0.005", CouponFormProblem::valueNotPositive},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.code) + "|" + c.value);
    CouponForm form;
    form.code = QString::fromLatin1(c.code);
    form.value = QString::fromUtf8(c.value);
    EXPECT_EQ(couponFormProblem(form), c.problem);
  }
}

// Every optional field is read whole: a percentage over 100 or with a comma decimal is refused,
// and an empty minimum passes while a negative one does not. The maximum is checked only for a
// percentage, so the letter O in 2OO fails there but not for fixed. Usage must be a whole number.
TEST(CouponForm, EveryNumberIsReadWholeOrRefused) {
  const struct {
    const char *type;
    const char *value;
    const char *min;
    const char *max;
    const char *usage;
    CouponFormProblem problem;
  } cases[] = {
      {"percentage", "12.5", "1,500", "200", "100", CouponFormProblem::none},
      {"percentage", "12,5", "0", "", "", CouponFormProblem::valueNotPositive},
      {"percentage", "100.5", "0", "", "", CouponFormProblem::valueNotPositive},
      {"fixed", "150", "1,50", "", "", CouponFormProblem::minInvalid},
      {"fixed", "150", "-50", "", "", CouponFormProblem::minInvalid},
      {"fixed", "150", "", "", "", CouponFormProblem::none},
      {"percentage", "10", "0", "2OO", "", CouponFormProblem::maxInvalid},
      {"fixed", "10", "0", "2OO", "", CouponFormProblem::none}, // no maximum for a fixed value
      {"fixed", "10", "0", "", "12.9", CouponFormProblem::usageInvalid},
      {"fixed", "10", "0", "", "1e30", CouponFormProblem::usageInvalid},
      {"fixed", "10", "0", "", "১,০০০", CouponFormProblem::none},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.type) + "|" + c.value + "|" + c.min + "|" + c.max + "|" + c.usage);
    CouponForm form;
    form.code = QStringLiteral("A");
    form.type = QString::fromLatin1(c.type);
    form.value = QString::fromUtf8(c.value);
    form.minOrderAmount = QString::fromUtf8(c.min);
    form.maxDiscount = QString::fromUtf8(c.max);
    form.usageLimit = QString::fromUtf8(c.usage);
    EXPECT_EQ(couponFormProblem(form), c.problem);
  }
}

// The body trims and capitalises the code and sends amounts as doubles but usageLimit as an
// integer. Blank optional fields and dates go as null.
TEST(CouponForm, SaveBody) {
  CouponForm form = filled();
  form.type = QStringLiteral("percentage");
  form.minOrderAmount = QStringLiteral("1,500");
  form.maxDiscount = QStringLiteral("  ");
  form.usageLimit = QStringLiteral("12");
  form.startsAt = QStringLiteral("2025-03-01");
  form.isActive = false;
  // The expected string fixes the key order as well as the values.
  EXPECT_EQ(couponSaveBody(form).dump(),
            R"({"code":"WELCOME10","type":"percentage","value":10.0,"minOrderAmount":1500.0,)"
            R"("maxDiscount":null,"usageLimit":12,"startsAt":"2025-03-01","expiresAt":null,)"
            R"("isActive":false})");

  // A negative maximum or usage is sent as zero, and a maximum only for percentage. Any type but
  // percentage goes as fixed, so an unreadable maximum under another type is simply dropped.
  const struct {
    const char *type;
    const char *max;
    const char *usage;
    Json maxDiscount;
    Json usageLimit;
  } cases[] = {
      {"percentage", "-5", "-3", 0.0, 0},
      {"percentage", "150", "", 150.0, nullptr},
      {"fixed", "150", "7", nullptr, 7},
      {"other", "1,50", "1,000", nullptr, 1000},
      {"percentage", "1,250.50", "৫০", 1250.5, 50},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.type) + "|" + c.max + "|" + c.usage);
    CouponForm f = filled();
    f.type = QString::fromLatin1(c.type);
    f.maxDiscount = QString::fromUtf8(c.max);
    f.usageLimit = QString::fromUtf8(c.usage);
    const Json body = couponSaveBody(f);
    EXPECT_EQ(body["maxDiscount"], c.maxDiscount);
    EXPECT_EQ(body["usageLimit"], c.usageLimit);
    EXPECT_EQ(body["type"], f.type == u"percentage" ? "percentage" : "fixed");
  }
}

// Without a row the form starts as a fixed, active coupon with an empty value and a minimum of 0.
// From a row, numbers become their shortest text, missing dates stay empty and a timestamp keeps
// only its date.
TEST(CouponForm, FirstEntries) {
  const CouponForm fresh = couponFormFor(std::nullopt);
  EXPECT_EQ(fresh.type, "fixed");
  EXPECT_EQ(fresh.value, "");
  EXPECT_EQ(fresh.minOrderAmount, "0");
  EXPECT_TRUE(fresh.isActive);

  const CouponForm edited = couponFormFor(row(
      R"({"code": "save5", "type": "percentage", "value": 12.5, "minOrderAmount": 1500,
          "maxDiscount": 200.25, "usageLimit": 100, "isActive": false,
          "expiresAt": "2026-01-31T00:00:00.000Z"})"));
  EXPECT_EQ(edited.code, "save5");
  EXPECT_EQ(edited.type, "percentage");
  EXPECT_EQ(edited.value, "12.5");
  EXPECT_EQ(edited.minOrderAmount, "1500");
  EXPECT_EQ(edited.maxDiscount, "200.25");
  EXPECT_EQ(edited.usageLimit, "100");
  EXPECT_EQ(edited.startsAt, "");
  EXPECT_EQ(edited.expiresAt, "2026-01-31");
  EXPECT_FALSE(edited.isActive);
  // 1500 goes back as it came.
  EXPECT_EQ(couponSaveBody(edited)["minOrderAmount"], 1500.0);
  // The code is stored lower-case but sent in capitals.
  EXPECT_EQ(couponSaveBody(edited)["code"], "SAVE5");
}

// For the start picker the earliest date is a fixed floor; for the expiry picker it is the start
// date when that parses, else the same floor. The picker opens on the current value, or today when
// there is none, raised to the earliest date if below it. The latest date is the same in every
// case.
TEST(CouponForm, DateRange) {
  const QDate today(2026, 6, 15);
  const struct {
    bool expiry;
    const char *start;
    const char *current;
    QDate earliest;
    QDate initial;
  } cases[] = {
      {false, "", "", QDate(2025, 1, 1), today},
      {false, "2026-07-01", "2024-02-02", QDate(2025, 1, 1), QDate(2025, 1, 1)},
      {true, "2026-07-01", "", QDate(2026, 7, 1), QDate(2026, 7, 1)},
      {true, "2026-07-01", "2026-08-09", QDate(2026, 7, 1), QDate(2026, 8, 9)},
      {true, "soon", "2026-03-01", QDate(2025, 1, 1), QDate(2026, 3, 1)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.start) + "|" + c.current);
    const CouponDateRange range = couponDateRange(c.expiry, QString::fromLatin1(c.start),
                                                  QString::fromLatin1(c.current), today);
    EXPECT_EQ(range.earliest, c.earliest);
    EXPECT_EQ(range.initial, c.initial);
    EXPECT_EQ(range.latest, QDate(2031, 1, 1));
  }
}

// The code is trimmed but keeps its case, a blank amount reads as zero, and an amount that is not
// valid money gives no body at all.
TEST(CouponChecker, BodyAndResult) {
  EXPECT_EQ(couponCheckBody(QStringLiteral(" save5 "), QStringLiteral("1,500"))->dump(),
            R"({"code":"save5","amount":1500.0})");
  EXPECT_EQ(couponCheckBody(QString(), QStringLiteral(" "))->dump(), R"({"code":"","amount":0.0})");
  EXPECT_EQ((*couponCheckBody(QStringLiteral("A"), QStringLiteral("500")))["amount"], 500.0);
  for (const char *refused : {"-20", "abc", "1e400", "1,00", "1,000 taka"}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(couponCheckBody(QStringLiteral("A"), QString::fromLatin1(refused)).has_value());
  }

  // Only valid true counts. The detail is the message, then a middle dot and the discount as money
  // only for a valid result, so a valid result without a message starts with the separator.
  const struct {
    const char *result;
    bool valid;
    const char *detail;
  } cases[] = {
      {R"({"valid": true, "discount": 50, "message": "M"})", true, "M · ৳50.00"},
      {R"({"valid": true, "discount": "50"})", true, " · ৳50.00"},
      {R"({"valid": false, "discount": 50, "message": "M"})", false, "M"},
      {R"({"discount": 50})", false, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.result);
    EXPECT_EQ(couponCheckValid(row(c.result)), c.valid);
    EXPECT_EQ(couponCheckDetail(row(c.result)), u8(c.detail));
  }
}

} // namespace
