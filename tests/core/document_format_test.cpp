// Texts of stock and purchasing documents: two-decimal bodies, number fields, quantities,
// document dates, the local calendar date and document numbers.
#include "core/clock.h"
#include "core/document_number.h"
#include "core/iso_date.h"
#include "core/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kordal;

namespace {

// One input value and the exact text expected for it.
struct NumberCase {
  double value;
  const char *text;
};

// Fixes Clock::now to one moment for its own lifetime and clears the override in its destructor,
// so later tests see the real clock.
class FixedClock {
public:
  explicit FixedClock(const QDateTime &at) {
    Clock::setOverride([at] { return at; });
  }
  ~FixedClock() { Clock::setOverride({}); }
};

} // namespace

TEST(DocumentFormats, Fixed2RoundsTheShortestFormHalfAwayFromZero) {
  // 0.5 * 2.01 is not exactly 1.005 as a double, yet it formats as 1.01. The value is rounded from
  // its shortest text, 1.005, half away from zero. -0.001 rounds to 0.00 without a minus sign.
  const NumberCase cases[] = {
      {0.125, "0.13"},       {2.5, "2.50"},    {0.5 * 2.01, "1.01"},
      {1234.567, "1234.57"}, {0, "0.00"},      {12.5, "12.50"},
      {-0.125, "-0.13"},     {-0.001, "0.00"}, {1234567.891, "1234567.89"},
  };
  for (const auto &c : cases) EXPECT_EQ(formatFixed2(c.value), c.text) << c.value;
  // What a form shows as money is what it sends.
  EXPECT_EQ(formatMoney(0.5 * 2.01), QString::fromUtf8("৳1.01"));
}

TEST(DocumentFormats, FieldNumberDropsDecimalsOfWholeValuesBelow1e15) {
  // Whole values up to 999999999999999 print without decimals. From 1e15, a whole value keeps .0;
  // very large and very small values switch to exponent form, and NaN prints as NaN.
  const NumberCase cases[] = {
      {3.0, "3"},
      {2.5, "2.5"},
      {-4.0, "-4"},
      {0, "0"},
      {0.333, "0.333"},
      {999999999999999.0, "999999999999999"},
      {1e15, "1000000000000000.0"},
      {1e21, "1e+21"},
      {1e-7, "1e-7"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
  };
  for (const auto &c : cases) EXPECT_EQ(formatFieldNumber(c.value), c.text) << c.value;
}

TEST(DocumentFormats, QuantityGroupsThousandsWithAtMostThreeDecimals) {
  // 0.12345 is cut to three decimals as 0.123, and a whole 2 prints with no decimals.
  const NumberCase cases[] = {
      {1234.5, "1,234.5"}, {2, "2"}, {0.125, "0.125"}, {0.12345, "0.123"}, {-1500, "-1,500"},
  };
  for (const auto &c : cases) EXPECT_EQ(formatQuantity(c.value), c.text) << c.value;
}

TEST(DocumentFormats, DocumentDateShowsTheWrittenDay) {
  const struct {
    const char *text;
    const char *shown;
  } cases[] = {
      {"", "-"},
      {"2025-03-14", "Mar 14, 2025"},
      {"14/03/2025", "14/03/2025"},
      {"2025-03-14T20:30:00Z", "Mar 14, 2025"},
      {"2025-03-14 23:59:00", "Mar 14, 2025"},
  };
  // Texts in another form pass through unchanged, and an empty text shows a dash. The time part of
  // a timestamp does not change the shown day.
  for (const auto &c : cases)
    EXPECT_EQ(formatDocumentDate(QString::fromLatin1(c.text)), c.shown) << c.text;
}

TEST(DocumentFormats, IsoDateIsTheLocalCalendarDay) {
  EXPECT_EQ(isoDate(QDateTime(QDate(2025, 3, 15), QTime(0, 30))), "2025-03-15");
  // A picked day is local midnight.
  EXPECT_EQ(isoDate(QDateTime(QDate(2025, 3, 14), QTime(0, 0))), "2025-03-14");
  // At 23:59 local time the day is still the 2nd.
  const FixedClock clock(QDateTime(QDate(2026, 1, 2), QTime(23, 59)));
  EXPECT_EQ(isoDate(), "2026-01-02");
}

TEST(DocumentFormats, NumbersAreTodayAndTheDrawInBase36) {
  const FixedClock clock(QDateTime(QDate(2025, 3, 15), QTime(0, 30)));
  const struct {
    quint32 draw;
    const char *suffix;
  } cases[] = {
      {26135, "20250315-0K5Z"},
      {35, "20250315-000Z"},
      {0, "20250315-0000"},
      {1679615, "20250315-ZZZZ"},
  };
  // The suffix is the date, a dash and the draw in four base-36 digits. 26135 is 20 × 1296 + 5 ×
  // 36 + 35, giving 0, K, 5, Z. 1679615 is 36^4 − 1, the largest four-digit value, ZZZZ.
  for (const auto &c : cases)
    EXPECT_EQ(documentNumberSuffix([&c] { return c.draw; }), c.suffix) << c.draw;

  // Without a given draw, the suffix still has four base-36 digits after today's date, and each
  // document kind puts its own prefix before it.
  const QRegularExpression shape(QStringLiteral("^20250315-[0-9A-Z]{4}$"));
  EXPECT_TRUE(shape.match(documentNumberSuffix()).hasMatch());
  EXPECT_TRUE(newWastageNumber().startsWith(u"WST-20250315-"));
  EXPECT_TRUE(newProductionNumber().startsWith(u"PRD-20250315-"));
  EXPECT_TRUE(newPurchaseOrderNumber().startsWith(u"PO-20250315-"));
  EXPECT_TRUE(newRequisitionNumber().startsWith(u"REQ-20250315-"));
}

// Runs only in the TZ=Asia/Dhaka entry (UTC+6).
TEST(DocumentFormatsDhaka, ZonedTextsShowTheirUtcDayAndLocalDatesStayLocal) {
  // The assertion stops the test when the local zone is not six hours ahead of UTC.
  ASSERT_EQ(QDateTime(QDate(2025, 3, 1), QTime(0, 0)).offsetFromUtc(), 6 * 3600)
      << "this suite needs TZ=Asia/Dhaka";
  // 20:30 UTC is 02:30 on the 15th in Dhaka; the list still shows the 14th.
  EXPECT_EQ(formatDocumentDate(QStringLiteral("2025-03-14T20:30:00Z")), "Mar 14, 2025");
  EXPECT_EQ(formatDocumentDate(QStringLiteral("2025-03-14")), "Mar 14, 2025");
  // 00:30 local is 18:30 UTC of the day before.
  EXPECT_EQ(isoDate(QDateTime(QDate(2025, 3, 15), QTime(0, 30))), "2025-03-15");
}
