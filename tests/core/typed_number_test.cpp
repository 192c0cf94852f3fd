/*
 * Checks readTypedNumber, which reads a whole typed text as a number under a rule or refuses it,
 * along with typedNumberBlank and paisaOf. Each case pairs a text and a rule with the expected
 * value, where an empty optional means refused. The loop runs every case under a trace of its
 * text, so a failing case names itself.
 */
#include "core/typed_number.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace kordal {
namespace {

struct TypedCase {
  const char *typed;
  TypedNumberRule rule;
  std::optional<double> expected; // nothing: refused
};

// Two rules built in place: kSigned lets negatives through, kSmall refuses anything above 500.
constexpr TypedNumberRule kSigned{2, -1e6, 1e6};
constexpr TypedNumberRule kSmall{2, 0, 500};

std::vector<TypedCase> typedCases() {
  // An empty optional, read by the test as refused.
  const std::optional<double> refused;
  return {
      // grouping commas only in threes
      {"1,500", kTypedMoney, 1500},
      {"1,500.50", kTypedMoney, 1500.5},
      {"12,345,678", kTypedMoney, 12345678},
      {"1500", kTypedMoney, 1500},
      {"  1,000 ", kTypedMoney, 1000},
      {"1,50", kTypedMoney, refused},
      {"1,5000", kTypedMoney, refused},
      {"1500,000", kTypedMoney, refused},
      {",500", kTypedMoney, refused},
      {"1,,500", kTypedMoney, refused},
      {"1,500,", kTypedMoney, refused},
      {"12,5", kTypedPercent, refused},
      {"1.500,00", kTypedMoney, refused},
      // one decimal point, at most two decimals for money, three for stock
      {"12.5", kTypedPercent, 12.5},
      {"0.10", kTypedMoney, 0.1},
      {".5", kTypedMoney, 0.5},
      {"0.004", kTypedMoney, refused},
      {"0.004", kTypedQuantity, 0.004},
      {"2.5005", kTypedQuantity, refused},
      {"1.2.3", kTypedMoney, refused},
      {"5.", kTypedMoney, 5},
      {"1,500.", kTypedMoney, 1500},
      {".", kTypedMoney, refused},
      {"3.5", kTypedCount, refused},
      {"12", kTypedCount, 12},
      // Bengali digits, alone and with grouping
      {"১,৫০০", kTypedMoney, 1500},
      {"১২.৫", kTypedPercent, 12.5},
      {"০.১০", kTypedMoney, 0.1},
      {"১,৫০", kTypedMoney, refused},
      {"১২৩৪৫৬৭৮৯০", kTypedMoney, 1234567890},
      // never read in part
      {"12abc", kTypedMoney, refused},
      {"৳1,500", kTypedMoney, refused},
      {"1 500", kTypedMoney, refused},
      {"1e3", kTypedMoney, refused},
      {"Infinity", kTypedMoney, refused},
      {"NaN", kTypedMoney, refused},
      {"0x10", kTypedMoney, refused},
      {"+5", kTypedMoney, refused},
      {"", kTypedMoney, refused},
      {"   ", kTypedMoney, refused},
      // within the field's range
      {"-5", kTypedMoney, refused},
      {"-5", kSigned, -5},
      {"-1,250.75", kSigned, -1250.75},
      {"--5", kSigned, refused},
      {"500", kSmall, 500},
      {"500.01", kSmall, refused},
      {"100", kTypedPercent, 100},
      {"100.5", kTypedPercent, refused},
      {"0", kTypedMoney, 0},
      {"0", kTypedPositiveMoney, refused},
      {"0.00", kTypedPositiveMoney, refused},
      {"0.01", kTypedPositiveMoney, 0.01},
  };
}

TEST(TypedNumberTest, ReadsTheWholeTextOrRefusesIt) {
  for (const TypedCase &c : typedCases()) {
    SCOPED_TRACE(c.typed);
    const std::optional<double> got = readTypedNumber(QString::fromUtf8(c.typed), c.rule);
    // Presence is checked first so a refused case never dereferences an empty optional.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so 0.1 read from text matches the
    // literal.
    if (got) EXPECT_DOUBLE_EQ(*got, *c.expected);
  }
}

// 310 nines are far beyond the largest double, so even a rule whose upper bound is near that
// maximum must refuse them rather than accept an infinite value; the same holds for 310 copies of
// a Bengali digit.
TEST(TypedNumberTest, ThreeHundredTenDigitsAreRefusedNotInfinite) {
  const QString digits(310, QLatin1Char('9'));
  EXPECT_FALSE(readTypedNumber(digits, {2, 0, 1.7e308}).has_value());
  EXPECT_FALSE(readTypedNumber(digits, kTypedMoney).has_value());
  EXPECT_FALSE(readTypedNumber(QString(310, QChar(u'\u09EF')), kTypedMoney).has_value());
}

TEST(TypedNumberTest, BlankIsTellable) {
  // Only whitespace counts as blank; a zero is a value.
  EXPECT_TRUE(typedNumberBlank(QStringLiteral("  ")));
  EXPECT_FALSE(typedNumberBlank(QStringLiteral(" 0 ")));
}

// The cases require rounding to whole paisa, half away from zero, on the decimal value meant:
// 1.005, held in binary just below itself, must still give 101, 0.1 + 0.2 must give 30, and
// -16.665 gives -1667.
TEST(TypedNumberTest, PaisaOfAmounts) {
  struct PaisaCase {
    double amount;
    long long paisa;
  };
  const std::vector<PaisaCase> cases = {
      {15000.30, 1500030}, {15000 + 0.20 + 0.10, 1500030},
      {2312.5, 231250},    {38437.5, 3843750},
      {0.004, 0},          {0.005, 1},
      {-2.5, -250},        {0.1 + 0.2, 30},
      {1.005, 101},        {0.5 * 33.33, 1667},
      {-16.665, -1667},    {0, 0},
  };
  for (const PaisaCase &c : cases) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(paisaOf(c.amount), c.paisa);
  }
}

} // namespace
} // namespace kordal
