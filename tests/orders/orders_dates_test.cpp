/*
 * Checks the lenient ISO-8601 parser behind order dates and the three order date formatters built
 * on it. parseIsoDateTime accepts basic and extended dates, an optional time with a fraction, and
 * a Z or ±hh[:mm] offset. Zoned text comes back as a UTC QDateTime already shifted by its offset,
 * and zone-less text comes back as local time. formatStamp, formatDay and formatClock show both
 * kinds on the UTC wall clock, give "-" or "" for missing text, and return unparsable stamps and
 * days unchanged. Some fixtures set the process zone through TZ, because zone-less results depend
 * on it.
 */
#include "features/orders/model/orders_model.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

#include <ctime>

using namespace kordal;

namespace {

// Builds the expected value for a zoned text: a UTC date-time.
QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

// Builds the expected value for a zone-less text. Its instant depends on the process zone, which
// is why the loop compares instants together with time specs.
QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
}

struct Accepted {
  const char *text;
  QDateTime expected;
};

TEST(OrderIsoParser, AcceptsTheLenientForms) {
  // Offsets are subtracted to reach UTC. For example, 16:30+06:00 becomes 10:30, 16:30 -05:30
  // becomes 22:00, and 02:00+06:00 falls back to the previous day at 20:00. Fractions are kept to
  // milliseconds, so ".5" gives 500 and ",123456789" gives 123.
  const Accepted cases[] = {
      {"2025-01-05", local(2025, 1, 5)},
      {"20250105", local(2025, 1, 5)},
      {"2025-0105", local(2025, 1, 5)},
      {"2025-01-05 16:30:00", local(2025, 1, 5, 16, 30)},
      {"2025-01-05T16", local(2025, 1, 5, 16)},
      {"2025-01-05T1630", local(2025, 1, 5, 16, 30)},
      {"2025-01-05T16:3045", local(2025, 1, 5, 16, 30, 45)},
      {"2025-01-05T16:30:45.5", local(2025, 1, 5, 16, 30, 45, 500)},
      {"2025-01-05T16:30:45,123456789", local(2025, 1, 5, 16, 30, 45, 123)},
      {"20250105T163045", local(2025, 1, 5, 16, 30, 45)},
      {"+2025-01-05", local(2025, 1, 5)},
      {"002025-01-05", local(2025, 1, 5)},
      {"2024-02-29", local(2024, 2, 29)},
      {"2025-01-05T16:30:00.000Z", utc(2025, 1, 5, 16, 30)},
      {"2025-01-05T16:30z", utc(2025, 1, 5, 16, 30)},
      {"2025-01-05T16:30:00 Z", utc(2025, 1, 5, 16, 30)},
      {"2025-01-05T16Z", utc(2025, 1, 5, 16)},
      {"2025-01-05T16:30:00+06:00", utc(2025, 1, 5, 10, 30)},
      {"2025-01-05T16:30:00+0600", utc(2025, 1, 5, 10, 30)},
      {"2025-01-05T16:30:00+06", utc(2025, 1, 5, 10, 30)},
      {"2025-01-05T16:30:00 -05:30", utc(2025, 1, 5, 22, 0)},
      {"2025-01-05 02:00+06:00", utc(2025, 1, 4, 20, 0)},
  };
  for (const Accepted &c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<QDateTime> parsed = parseIsoDateTime(QString::fromLatin1(c.text));
    ASSERT_TRUE(parsed.has_value());
    // Checking the time spec as well means a zoned text cannot pass as local time with the same
    // instant.
    EXPECT_EQ(parsed->toMSecsSinceEpoch(), c.expected.toMSecsSinceEpoch());
    EXPECT_EQ(parsed->timeSpec(), c.expected.timeSpec());
  }
}

TEST(OrderIsoParser, RefusesEverythingElse) {
  // Refused forms include wrong digit counts, other separators, a dangling T or fraction, a zone
  // without a time, short offsets, named zones, stray or doubled spaces, a lowercase t (a
  // lowercase z is accepted), out-of-range fields such as 24:00, second 60 and Feb 29 in 2025, an
  // offset of 24:00, and a seven-digit year, while six digits are accepted.
  const char *const cases[] = {
      "",
      "yesterday",
      "2025",
      "25-01-05",
      "2025-1-5",
      "2025/01/05",
      "2025-01-05T",
      "2025-01-05T1",
      "2025-01-05T16:3",
      "2025-01-05T16:30:4",
      "2025-01-05T16:30:45.",
      "2025-01-05T16:30.5", // a fraction needs seconds
      "2025-01-05Z",        // a zone needs a time
      "2025-01-05T16:30+6",
      "2025-01-05T16:30+06:0",
      "2025-01-05T16:30 UTC",
      " 2025-01-05",
      "2025-01-05 ",
      "2025-01-05t16:30",
      "2025-01-05  16:30",
      "2025-13-01",
      "2025-02-29",
      "2025-01-00",
      "2025-01-05T24:00",
      "2025-01-05T16:60",
      "2025-01-05T16:30:60",
      "2025-01-05T16:30+24:00",
      "1234567-01-05",
  };
  for (const char *text : cases) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parseIsoDateTime(QString::fromLatin1(text)).has_value());
  }
  // Only ASCII digits count.
  EXPECT_FALSE(parseIsoDateTime(u"২০২৫-০১-০৫").has_value());
}

// Zoned text is returned as UTC with its date and time already shifted, while zone-less text keeps
// its wall clock as local time.
TEST(OrderIsoParser, ZonedTextIsUtcAndZoneLessIsLocal) {
  const auto zoned = parseIsoDateTime(u"2025-01-05T16:30:00+06:00");
  ASSERT_TRUE(zoned);
  EXPECT_EQ(zoned->timeSpec(), Qt::UTC);
  EXPECT_EQ(zoned->date(), QDate(2025, 1, 5));
  EXPECT_EQ(zoned->time(), QTime(10, 30));

  const auto plain = parseIsoDateTime(u"2025-01-05 16:30:00");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->timeSpec(), Qt::LocalTime);
  EXPECT_EQ(plain->time(), QTime(16, 30));
}

// A sign allows six-digit years. QDate has no year 0, so ISO year 0000 maps to QDate year -1 and
// -0001 maps to -2.
TEST(OrderIsoParser, SignedAndLongYears) {
  const auto far = parseIsoDateTime(u"+123456-03-01T00:00Z");
  ASSERT_TRUE(far);
  EXPECT_EQ(far->date(), QDate(123456, 3, 1));
  // ISO year 0 is 1 BC, -0001 is 2 BC.
  const auto zero = parseIsoDateTime(u"0000-01-01T00:00Z");
  ASSERT_TRUE(zero);
  EXPECT_EQ(zero->date(), QDate(-1, 1, 1));
  const auto before = parseIsoDateTime(u"-0001-01-01T00:00Z");
  ASSERT_TRUE(before);
  EXPECT_EQ(before->date(), QDate(-2, 1, 1));
}

// Zoned texts are shown at UTC time, not at their own offset. 16:30+06:00 shows 10:30 AM,
// 23:59:59-01:00 on Dec 31 rolls into the next year at 12:59 AM, and 00:10+01:00 falls on the
// previous day. The 12-hour clock pads the hour and shows hour 0 as 12 AM.
TEST(OrderDateTexts, ZonedTextsShowTheUtcWallClock) {
  EXPECT_EQ(formatStamp(QStringLiteral("2025-01-05T16:30:00.000Z")), "Jan 5, 2025, 04:30 PM");
  EXPECT_EQ(formatStamp(QStringLiteral("2025-01-05T16:30:00+06:00")), "Jan 5, 2025, 10:30 AM");
  EXPECT_EQ(formatStamp(QStringLiteral("2025-12-31T23:59:59-01:00")), "Jan 1, 2026, 12:59 AM");
  EXPECT_EQ(formatDay(QStringLiteral("2025-09-05T00:10+01:00")), "Sep 4, 2025");
  EXPECT_EQ(formatClock(QStringLiteral("2025-01-05T00:05:00Z")), "12:05 AM");
  EXPECT_EQ(formatClock(QStringLiteral("2025-01-05T12:05:00Z")), "12:05 PM");
}

// Missing or empty text gives "-" for stamps and days and "" for clocks. Text that does not parse,
// including the impossible Feb 30, is returned as given by formatStamp and formatDay, while
// formatClock gives "".
TEST(OrderDateTexts, MissingAndUnparsedTexts) {
  EXPECT_EQ(formatStamp(std::nullopt), "-");
  EXPECT_EQ(formatStamp(QString()), "-");
  EXPECT_EQ(formatDay(QStringLiteral("")), "-");
  EXPECT_EQ(formatStamp(QStringLiteral("yesterday")), "yesterday");
  EXPECT_EQ(formatDay(QStringLiteral("2025-02-30")), "2025-02-30");
  EXPECT_EQ(formatClock(std::nullopt), "");
  EXPECT_EQ(formatClock(QStringLiteral("")), "");
  EXPECT_EQ(formatClock(QStringLiteral("yesterday")), "");
}

// The PC's zone is UTC for the suite's tests, whatever zone the program started in.
class OrderDatesAtUtc : public ::testing::Test {
protected:
  // Saves TZ and whether it was set at all, switches to UTC, and calls tzset so the C runtime
  // rereads TZ.
  void SetUp() override {
    _zone = qgetenv("TZ");
    // Whether TZ is set is kept separately, because qgetenv returns an empty array both when TZ is
    // unset and when it is empty.
    _hadZone = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "UTC");
    tzset();
  }
  // Puts back the saved TZ, or removes it when it was not set, and calls tzset again.
  void TearDown() override {
    if (_hadZone)
      qputenv("TZ", _zone);
    else
      qunsetenv("TZ");
    tzset();
  }

private:
  QByteArray _zone;
  bool _hadZone = false;
};

TEST_F(OrderDatesAtUtc, ZoneLessMidnightShowsItsOwnDay) {
  // This guards that the switch to UTC took effect before the formatting checks run.
  ASSERT_EQ(local(2025, 3, 1).offsetFromUtc(), 0);
  EXPECT_EQ(formatDay(QStringLiteral("2025-03-01")), "Mar 1, 2025");
  EXPECT_EQ(formatStamp(QStringLiteral("2025-01-05 16:30:00")), "Jan 5, 2025, 04:30 PM");
}

// Runs only in the TZ=Asia/Dhaka entry (UTC+6, no daylight saving).
TEST(OrderDatesDhaka, ZoneLessTextsShiftByTheLocalOffset) {
  // At UTC+6, a zone-less midnight on Mar 1 is 18:00 UTC on Feb 28, so the day shows Feb 28. A
  // local 16:30 shows 10:30 AM, and a local 05:59 is 23:59 UTC on the day before.
  ASSERT_EQ(local(2025, 3, 1).offsetFromUtc(), 6 * 3600) << "this suite needs TZ=Asia/Dhaka";
  EXPECT_EQ(formatDay(QStringLiteral("2025-03-01")), "Feb 28, 2025");
  EXPECT_EQ(formatStamp(QStringLiteral("2025-01-05 16:30:00")), "Jan 5, 2025, 10:30 AM");
  EXPECT_EQ(formatClock(QStringLiteral("2025-01-05T05:59")), "11:59 PM");
  EXPECT_EQ(formatDay(QStringLiteral("2025-01-05T05:59")), "Jan 4, 2025");
}

// Zoned texts give the same output at UTC+6 as at UTC, and they parse to UTC.
TEST(OrderDatesDhaka, ZonedTextsDoNotDependOnThePc) {
  ASSERT_EQ(local(2025, 3, 1).offsetFromUtc(), 6 * 3600) << "this suite needs TZ=Asia/Dhaka";
  EXPECT_EQ(formatStamp(QStringLiteral("2025-01-05T16:30:00.000Z")), "Jan 5, 2025, 04:30 PM");
  EXPECT_EQ(formatStamp(QStringLiteral("2025-01-05T16:30:00+06:00")), "Jan 5, 2025, 10:30 AM");
  const auto zoned = parseIsoDateTime(u"2025-01-05T16:30:00+06:00");
  ASSERT_TRUE(zoned);
  EXPECT_EQ(zoned->timeSpec(), Qt::UTC);
  EXPECT_EQ(zoned->time(), QTime(10, 30));
}

} // namespace
