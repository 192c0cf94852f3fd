/*
 * Unit tests for the expense model's helpers: the JSON readers for expenses, lookups and
 * categories, amount parsing, the status vocabulary, day formatting, the list filter, the month
 * figures, suggested expense numbers and category slugs. Inputs are inline JSON texts parsed by
 * small helpers and checked field by field, mostly through case tables where SCOPED_TRACE names
 * the failing input. Tests that depend on today use the FixedClock fixture, which pins the clock
 * before each test and clears the override after it.
 */
#include "core/clock.h"
#include "features/expenses/model/expenses_model.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <limits>

using namespace kordal;

namespace {

// Parses inline JSON text; every reader test builds its input through this helper.
Json row(const char *json) { return parseJson(std::string_view(json)); }
// Converts UTF-8 literals so Bengali text and symbols compare correctly against QString values.
QString u8(const char *text) { return QString::fromUtf8(text); }

class FixedClock : public ::testing::Test {
protected:
  void SetUp() override {
    Clock::setOverride([] { return QDateTime(QDate(2025, 3, 15), QTime(10, 30)); });
  }
  // Clearing the override returns the clock to real time, so the pinned date cannot leak into
  // later tests.
  void TearDown() override { Clock::setOverride({}); }
};

// When both spellings are present, the camelCase key wins unless its value is null, as with
// expenseCategoryId, which falls through to the snake key's "4". Empty strings read as absent,
// unreadable numbers such as "abc" read as 0, and the timestamp is cut to its date part.
TEST(ExpenseReader, FieldsAndFallbacks) {
  const Expense e = Expense::fromJson(row(R"({
      "id": "12", "branch_id": 3, "expenseCategoryId": null, "expense_category_id": "4",
      "paymentMethodId": "", "supplier_id": "abc", "expense_number": "EXP-1",
      "amount": " 12.5 ", "expenseDate": "2025-03-01T23:30:00+06:00",
      "expense_date": "2024-01-01", "vendor_name": "", "referenceNumber": "R-9",
      "description": null, "notes": "n", "receipt_path": "r/1.png"})"));
  EXPECT_EQ(e.id, 12);
  EXPECT_EQ(e.branchId, 3);
  EXPECT_EQ(e.expenseCategoryId, 4);
  EXPECT_EQ(e.paymentMethodId, std::nullopt);
  EXPECT_EQ(e.supplierId, 0);
  EXPECT_EQ(e.expenseNumber, u"EXP-1");
  EXPECT_DOUBLE_EQ(e.amount, 12.5);
  EXPECT_EQ(e.expenseDate, u"2025-03-01");
  EXPECT_EQ(e.vendorName, std::nullopt);
  EXPECT_EQ(e.referenceNumber, u"R-9");
  EXPECT_EQ(e.description, std::nullopt);
  EXPECT_EQ(e.notes, u"n");
  EXPECT_EQ(e.receiptPath, u"r/1.png");
  // No status key is given, so the reader supplies pending.
  EXPECT_EQ(e.status, u"pending");

  EXPECT_EQ(Expense::fromJson(row(R"({"expense_date": "2025-02-03 08:00:00"})")).expenseDate,
            u"2025-02-03");
  // An empty status is kept as written, but a null one gets the pending default.
  EXPECT_EQ(Expense::fromJson(row(R"({"status": ""})")).status, u"");
  EXPECT_EQ(Expense::fromJson(row(R"({"status": null})")).status, u"pending");
  // An array is not an object, so every field keeps its default.
  const Expense empty = Expense::fromJson(row("[1, 2]"));
  EXPECT_EQ(empty.id, 0);
  EXPECT_EQ(empty.expenseDate, u"");
  EXPECT_EQ(empty.status, u"pending");
  EXPECT_EQ(empty.branchId, std::nullopt);
}

// Only a trimmed numeric string or a finite JSON number reads as an amount. Overflow to infinity,
// thousands separators, currency signs, trailing units, empty text and booleans all read as 0.
TEST(ExpenseReader, Amounts) {
  const struct {
    Json value;
    double amount;
  } cases[] = {
      {Json(" 12.5 "), 12.5}, {Json("-3"), -3},
      {Json("1e3"), 1000},    {Json(".5"), 0.5},
      {Json(42), 42},         {Json(7.25), 7.25},
      {Json("abc"), 0},       {Json(), 0},
      {Json("1e400"), 0},     {Json(std::numeric_limits<double>::infinity()), 0},
      {Json("1,000"), 0},     {Json("৳100"), 0},
      {Json("12.5kg"), 0},    {Json(""), 0},
      {Json(true), 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value.dump());
    EXPECT_DOUBLE_EQ(readExpenseAmount(c.value), c.amount);
  }
}

// The name is tried first, then tableNumber before table_number, where a numeric table number
// becomes text. Failing those, the name falls back to "#" plus the id. A present empty name is
// kept, and a null row gives id 0 and "#0".
TEST(ExpenseReader, Lookups) {
  const struct {
    const char *json;
    qint64 id;
    const char *name;
  } cases[] = {
      {R"({"id": 2, "name": "Cash"})", 2, "Cash"},
      {R"({"id": 3, "name": null, "tableNumber": "T4", "table_number": "x"})", 3, "T4"},
      {R"({"id": 5, "table_number": 9})", 5, "9"},
      {R"({"id": 7})", 7, "#7"},
      {R"({"id": 8, "name": ""})", 8, ""},
      {"null", 0, "#0"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.json);
    const ExpenseLookup lookup = ExpenseLookup::fromJson(row(c.json));
    EXPECT_EQ(lookup.id, c.id);
    EXPECT_EQ(lookup.name, u8(c.name));
  }
}

// The camelCase isActive false outranks the snake is_active true, and the string count "3" reads
// as the number 3.
TEST(ExpenseReader, Categories) {
  const ExpenseCategory full = ExpenseCategory::fromJson(row(R"({"id": 4, "name": "Rent",
      "slug": "rent", "description": "Monthly", "isActive": false, "is_active": true,
      "expensesCount": "3"})"));
  EXPECT_EQ(full.id, 4);
  EXPECT_EQ(full.name, u"Rent");
  EXPECT_EQ(full.slug, u"rent");
  EXPECT_EQ(full.description, u"Monthly");
  EXPECT_FALSE(full.isActive);
  EXPECT_EQ(full.expensesCount, 3);

  const ExpenseCategory snake = ExpenseCategory::fromJson(
      row(R"({"id": 5, "slug": "", "is_active": false, "expenses_count": "many"})"));
  // Only snake keys are given here; the empty slug reads as absent and the unreadable count reads
  // as 0.
  EXPECT_FALSE(snake.isActive);
  EXPECT_EQ(snake.slug, std::nullopt);
  EXPECT_EQ(snake.expensesCount, 0);

  // A bare number gives defaults: the category counts as active and its count is absent.
  const ExpenseCategory bare = ExpenseCategory::fromJson(row("5"));
  EXPECT_EQ(bare.id, 0);
  EXPECT_EQ(bare.name, u"");
  EXPECT_TRUE(bare.isActive);
  EXPECT_EQ(bare.expensesCount, std::nullopt);
  // A null camel value falls through to the snake key, where 0 reads as false.
  EXPECT_EQ(ExpenseCategory::fromJson(row(R"({"isActive": null, "is_active": 0})")).isActive,
            false);
  // An empty count string stays absent rather than becoming 0.
  EXPECT_EQ(ExpenseCategory::fromJson(row(R"({"expensesCount": ""})")).expensesCount, std::nullopt);
}

// Labels are looked up by exact, case-sensitive status text, so "Paid" and unknown words find
// nothing.
TEST(ExpenseStatuses, VocabularyAndLabels) {
  EXPECT_EQ(expenseStatuses(),
            QStringList({u8("pending"), u8("approved"), u8("paid"), u8("rejected")}));
  EXPECT_EQ(QString::fromUtf8(expenseStatusText(u8("approved"))->en), u"Approved");
  EXPECT_EQ(QString::fromUtf8(expenseStatusText(u8("rejected"))->bn), u8("প্রত্যাখ্যাত"));
  EXPECT_FALSE(expenseStatusText(u8("void")).has_value());
  EXPECT_FALSE(expenseStatusText(u8("")).has_value());
  EXPECT_FALSE(expenseStatusText(u8("Paid")).has_value());
}

// Dates are shown from their written date part, which is why 23:59Z stays on Dec 31. Empty text
// shows "-", and text that does not read as a date, such as month 13, is returned unchanged.
TEST(ExpenseDays, Format) {
  const struct {
    const char *text;
    const char *shown;
  } cases[] = {
      {"", "-"},
      {"2025-03-05", "Mar 5, 2025"},
      {"2025-12-31T23:59:00Z", "Dec 31, 2025"},
      {"2025-07-04T08:00:00.000+06:00", "Jul 4, 2025"},
      {"yesterday", "yesterday"},
      {"2025-13-01", "2025-13-01"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(formatExpenseDay(u8(c.text)), u8(c.shown));
  }
}

// The suffix is four base-36 digits taken from the random draw. For example, 0 gives "0000", bound
// − 1 gives "ZZZZ", and 36 gives "0010" (one 36 and no units).
TEST_F(FixedClock, TodayMonthStartAndNumbers) {
  EXPECT_EQ(todayText(), u"2025-03-15");
  EXPECT_EQ(monthStartText(), u"2025-03-01");
  EXPECT_EQ(suggestExpenseNumber([](quint32) { return 0u; }), u"EXP-20250315-0000");
  EXPECT_EQ(suggestExpenseNumber([](quint32 bound) { return bound - 1; }), u"EXP-20250315-ZZZZ");
  EXPECT_EQ(suggestExpenseNumber([](quint32) { return 36u; }), u"EXP-20250315-0010");
  quint32 seen = 0;
  suggestExpenseNumber([&seen](quint32 bound) {
    seen = bound;
    return 0u;
  });
  // The bound is 36^4 = 1679616, so a single draw covers every four-digit suffix.
  EXPECT_EQ(seen, 1679616u);
  EXPECT_TRUE(suggestExpenseNumber().contains(
      QRegularExpression(QStringLiteral("^EXP-20250315-[0-9A-Z]{4}$"))));
}

TEST_F(FixedClock, MonthStartPadsEarlyYears) {
  // Year 987 is zero-padded to four digits, matching the ISO date layout.
  Clock::setOverride([] { return QDateTime(QDate(987, 1, 9), QTime(1, 0)); });
  EXPECT_EQ(monthStartText(), u"0987-01-01");
}

// Builds expenses from JSON array text, one fromJson per element in order.
QList<Expense> expenses(const char *json) {
  QList<Expense> list;
  for (const Json &element : row(json)) list << Expense::fromJson(element);
  return list;
}

QList<qint64> ids(const QList<Expense> &list) {
  QList<qint64> out;
  for (const Expense &e : list) out << e.id;
  return out;
}

// The expectations match plain text comparison of dates. With From 2025-03-01, both the empty date
// and "2025-03" sort below it and are dropped. With only a To, they sort below it and pass. A
// category of "" keeps only the row that has no category.
TEST(ExpenseFilter, CategoryStatusAndDates) {
  const QList<Expense> list = expenses(R"([
      {"id": 1, "expenseCategoryId": 2, "status": "paid", "expenseDate": "2025-03-01"},
      {"id": 2, "expenseCategoryId": 3, "status": "pending", "expenseDate": "2025-03-10"},
      {"id": 3, "status": "paid", "expenseDate": ""},
      {"id": 4, "expenseCategoryId": 2, "status": "approved", "expenseDate": "2025-03-31"},
      {"id": 5, "expenseCategoryId": 2, "status": "paid", "expenseDate": "2025-03"}])");
  const struct {
    const char *category, *from, *status, *to;
    QList<qint64> kept;
  } cases[] = {
      {"all", "", "all", "", {1, 2, 3, 4, 5}},
      {"2", "", "all", "", {1, 4, 5}},
      {"", "", "all", "", {3}},
      {"all", "", "paid", "", {1, 3, 5}},
      {"all", "2025-03-01", "all", "", {1, 2, 4}},
      {"all", "", "all", "2025-03-10", {1, 2, 3, 5}},
      {"all", "2025-03-01", "all", "2025-03-10", {1, 2}},
      {"2", "2025-03-02", "approved", "2025-03-31", {4}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.category) + "|" + c.from + "|" + c.status + "|" + c.to);
    EXPECT_EQ(ids(filterExpenses(list, u8(c.category), u8(c.from), u8(c.status), u8(c.to))),
              c.kept);
  }
}

TEST_F(FixedClock, MonthStats) {
  // Under the fixed 2025-03-15 clock, count and total take ids 2 and 3 (250.5 + 40), the approved
  // or paid rows dated from the month start on. The April row counts, but the February and
  // rejected rows do not. Pending counts ids 1, 6 and 7 whatever their date; id 7 gets there
  // through its default status.
  const ExpenseMonthStats stats = expenseMonthStats(expenses(R"([
      {"id": 1, "status": "pending", "expenseDate": "2024-01-05", "amount": 100},
      {"id": 2, "status": "approved", "expenseDate": "2025-04-02", "amount": 250.5},
      {"id": 3, "status": "paid", "expenseDate": "2025-03-01", "amount": "40"},
      {"id": 4, "status": "paid", "expenseDate": "2025-02-28", "amount": 999},
      {"id": 5, "status": "rejected", "expenseDate": "2025-03-05", "amount": 70},
      {"id": 6, "status": "pending", "expenseDate": "2025-03-05", "amount": 30},
      {"id": 7, "expenseDate": "2025-03-06"}])"));
  EXPECT_EQ(stats.count, 2);
  EXPECT_DOUBLE_EQ(stats.total, 290.5);
  EXPECT_EQ(stats.pending, 3);
}

// Separators and punctuation collapse to single hyphens and are trimmed at both ends. Text is
// lowercased, and Bengali letters and digits are kept. A name left empty after this falls back to
// "category-" plus a suffix that follows the pinned clock.
TEST_F(FixedClock, CategorySlugs) {
  Clock::setOverride([] { return QDateTime::fromMSecsSinceEpoch(1700000000000); });
  const struct {
    const char *name;
    const char *slug;
  } cases[] = {
      {"Office Rent & Bills", "office-rent-bills"},
      {"  --Café 24/7!  ", "café-24-7"},
      {"Gas \xF0\x90\x90\x80 bill", "gas-\xF0\x90\x90\xA8-bill"},
      {"\xF0\x9D\x90\x80x", "\xF0\x9D\x90\x80x"},
      {"বাজার খরচ", "ব-জ-র-খরচ"},
      {"২০২৫ Rent", "২০২৫-rent"},
      {"", "category-loyw3v28"},
      {"!!! ---", "category-loyw3v28"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(categorySlug(u8(c.name)), u8(c.slug));
  }
}

} // namespace
