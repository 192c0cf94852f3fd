/*
 * Exercises the staff form's field widgets on their own, built directly rather than through a
 * page. The range helpers are checked against a fixed today of 2026-12-16. Each widget is then
 * built, read back through its accessors or child widgets, and driven through its signals. The two
 * grids are checked for how they pair fields, and for the columns and height they give at a set
 * width.
 */
#include "features/staff/staff_fields.h"

#include "state/state_test_fixture.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace kordal {
namespace {

// Short constructor so each table row stays readable.
QDate d(int y, int m, int day) { return QDate(y, m, day); }

TEST(StaffDateFields, PickerRanges) {
  const QDate today = d(2026, 12, 16);
  // Empty or unparseable text opens on today. Dates outside 1966-01-01 to 2031-01-01 are pulled to
  // the nearer end. When a last allowed day is given, as in the roster case, it becomes the shown
  // end, and a later value such as 2026-12-20 moves back to it.
  const struct {
    const char *name;
    const char *value;
    std::optional<QDate> last;
    QDate first;
    QDate initial;
    QDate lastShown;
  } cases[] = {
      {"empty opens on today", "", std::nullopt, d(1966, 1, 1), today, d(2031, 1, 1)},
      {"not a date", "soon", std::nullopt, d(1966, 1, 1), today, d(2031, 1, 1)},
      {"a date", "2025-03-07", std::nullopt, d(1966, 1, 1), d(2025, 3, 7), d(2031, 1, 1)},
      {"1950 moves to the first day", "1950-06-01", std::nullopt, d(1966, 1, 1), d(1966, 1, 1),
       d(2031, 1, 1)},
      {"far ahead moves to the last day", "2040-02-02", std::nullopt, d(1966, 1, 1), d(2031, 1, 1),
       d(2031, 1, 1)},
      {"roster ends today", "2026-12-20", today, d(1966, 1, 1), today, today},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const StaffDateRange range = staffDateRange(QString::fromLatin1(c.value), c.last, today);
    EXPECT_EQ(range.first, c.first);
    EXPECT_EQ(range.initial, c.initial);
    EXPECT_EQ(range.last, c.lastShown);
  }

  // Only the padded year-month form is read. "2025-3", an empty text and month 13 all open on the
  // first of today's month, 2026-12-01.
  const struct {
    const char *value;
    QDate initial;
  } months[] = {
      {"2025-03", d(2025, 3, 1)},
      {"2025-3", d(2026, 12, 1)},
      {"", d(2026, 12, 1)},
      {"2025-13", d(2026, 12, 1)},
  };
  for (const auto &c : months) {
    SCOPED_TRACE(c.value);
    const StaffDateRange range = staffMonthRange(QString::fromLatin1(c.value), today);
    // The month window is the same for every value, 2016-01 to 2028-12, whatever the text.
    EXPECT_EQ(range.first, d(2016, 1, 1));
    EXPECT_EQ(range.initial, c.initial);
    EXPECT_EQ(range.last, d(2028, 12, 1));
  }
}

// A set date shows in the short written form and an empty one shows the placeholder. The month
// field shows its raw text and is disabled when built with false as its last argument.
TEST(StaffDateFields, ShownTexts) {
  StaffDateField dated(QStringLiteral("k"), QStringLiteral("2025-03-07"),
                       QStringLiteral("Pick a date"), {});
  EXPECT_EQ(dated.shownText(), QStringLiteral("Mar 7, 2025"));
  EXPECT_FALSE(dated.showsPlaceholder());
  StaffDateField empty(QStringLiteral("k"), QString(), QStringLiteral("Pick a date"), {});
  EXPECT_EQ(empty.shownText(), QStringLiteral("Pick a date"));
  EXPECT_TRUE(empty.showsPlaceholder());
  StaffMonthField month(QStringLiteral("salary-month"), QStringLiteral("2025-03"), {}, false);
  EXPECT_EQ(month.shownText(), QStringLiteral("2025-03"));
  EXPECT_FALSE(month.isEnabled());
}

TEST(StaffFieldParts, SelectFieldAndGrid) {
  QString picked;
  // The stored value "9" matches neither option, so nothing is selected.
  StaffSelect select(QStringLiteral("staff-role"), QStringLiteral("9"), QStringLiteral("Select"),
                     {{QStringLiteral("Cook"), QStringLiteral("1")},
                      {QStringLiteral("Host"), QStringLiteral("3")}},
                     [&](const QString &value) { picked = value; });
  // A value no option has (a deleted role) shows the hint.
  EXPECT_EQ(select.shownValue(), std::nullopt);
  EXPECT_EQ(select.control()->currentIndex(), -1);
  // Emitting activated for index 1 picks "Host", and the callback receives that option's value
  // "3", not its label.
  select.control()->activated(1);
  EXPECT_EQ(picked, QStringLiteral("3"));
  // Built with no hint and false as the last argument, the box is disabled but still reports its
  // matching value "1".
  StaffSelect off(
      QStringLiteral("k"), QStringLiteral("1"), std::nullopt,
      {{QStringLiteral("Cook"), QStringLiteral("1")}}, [&](const QString &) {}, false);
  EXPECT_FALSE(off.control()->isEnabled());
  EXPECT_EQ(off.shownValue(), QStringLiteral("1"));

  // The unit is appended to the label in parentheses.
  EXPECT_EQ(StaffField::labelText(QStringLiteral("Salary"), QString::fromUtf8("৳")),
            QString::fromUtf8("Salary (৳)"));
  // The wrapper takes ownership of the line edit as a child, so it is found below through
  // findChildren.
  StaffField salary(QStringLiteral("Salary"), new QLineEdit, true, std::nullopt,
                    QStringLiteral("Monthly"), QString::fromUtf8("৳"));
  QStringList texts;
  for (QLabel *label : salary.findChildren<QLabel *>()) texts << label->text();
  EXPECT_TRUE(texts.contains(QString::fromUtf8("Salary (৳)")));
  // The required marker is found by its object name, not by its text.
  EXPECT_NE(salary.findChild<QLabel *>(QStringLiteral("settings-field-required")), nullptr);
  EXPECT_EQ(salary.noteLabel()->text(), QStringLiteral("Monthly"));
  // An error replaces the note in the same label rather than adding a second one.
  salary.setError(QStringLiteral("Too much"));
  EXPECT_EQ(salary.noteLabel()->text(), QStringLiteral("Too much"));

  QWidget context;
  context.resize(1280, 800);
  // Three fields make two pairs: the first two share a row and the third gets an empty partner.
  StaffFieldGrid grid(&context, {new QLineEdit, new QLineEdit, new QLineEdit});
  ASSERT_EQ(grid.pairs().size(), 2);
  // The lone last field gets an empty partner.
  EXPECT_EQ(grid.pairs()[1]->findChildren<QLineEdit *>().size(), 1);
}

TEST(StaffFieldParts, StatGridColumns) {
  auto cards = [](int n) {
    QList<StatCard *> list;
    for (int i = 0; i < n; ++i) list << new StatCard(StatCard::Fields{});
    return list;
  };
  // Arguments are the cards, the column limit of 4, the tile height 134 and 250; at 1300 wide the
  // columns stop at the limit.
  StaffStatGrid four(cards(4), 4, 134, 250);
  four.resize(1300, 200); // room for five tiles
  EXPECT_EQ(four.columns(), 4);
  four.resize(300, 200);
  // At 300 wide only one column fits, so four tiles stack into four rows.
  EXPECT_EQ(four.columns(), 1);
  // Four rows of 134 with three gaps between them.
  EXPECT_EQ(four.heightForWidth(300), 4 * 134 + 3 * StaffStatGrid::gap);
  StaffStatGrid three(cards(3), 3, 134, 250);
  three.resize(600, 200);
  EXPECT_EQ(three.columns(), 2);
  // Three tiles at 600 wide take two columns, hence two rows and one gap.
  EXPECT_EQ(three.heightForWidth(600), 2 * 134 + StaffStatGrid::gap);
}

} // namespace
} // namespace kordal
