/*
 * Checks the report model piece by piece. It covers how money, counts, labels and server dates are
 * formatted; the catalogue of report definitions; date presets, selected chips, queries and export
 * file names; how sales content is built from loose JSON; row filtering through a plain scan, a
 * search index built whole or in parts, and match lists narrowed from a shorter query; CSV export;
 * and age text. Tests that depend on the current time set a Clock override and clear it in
 * TearDown. Several tests build content once and compare the indexed and the plain filter row for
 * row.
 */
#include "core/clock.h"
#include "features/reports/model/report_format.h"
#include "features/reports/model/report_periods.h"
#include "features/reports/model/report_views.h"
#include "features/reports/model/reports_catalog.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QTimeZone>

using namespace kordal;

namespace {

// Parses a JSON literal from the case tables, so null, strings and numbers reach the formatters as
// parsed values.
Json parsed(const char *json) { return parseJson(std::string_view(json)); }
// Reads case strings as UTF-8, since they hold the taka sign, dashes and Bengali text.
QString u8(const char *text) { return QString::fromUtf8(text); }

// The two language pickers passed to content builders and age text; each returns one side of a
// bilingual text.
const ReportTexts kEnglish = [](const BilingualText &text) { return text.english(); };
const ReportTexts kBengali = [](const BilingualText &text) { return text.bengali(); };

// takaText rounds to whole taka with halves going up (999.5 gives 1,000), groups thousands, and
// reads numeric strings. Null, unparsable text and out-of-range strings such as 1e400 all give
// zero, and -0.4 rounds to a zero with no sign. signedTakaText differs only for negatives, putting
// the minus before the taka sign instead of after it.
TEST(ReportFormat, MoneyCountsAndQuantities) {
  const struct {
    const char *json;
    const char *taka;
    const char *signedTaka;
  } money[] = {
      {"999.5", "৳1,000", "৳1,000"},
      {"1234.5", "৳1,235", "৳1,235"},
      {"null", "৳0", "৳0"},
      {"-1234", "৳-1,234", "-৳1,234"},
      {"-1234.6", "৳-1,235", "-৳1,235"},
      {"-0.4", "৳0", "৳0"},
      {"56", "৳56", "৳56"},
      {"\"1e400\"", "৳0", "৳0"},
      {"\"-1e400\"", "৳0", "৳0"},
      {"\"abc\"", "৳0", "৳0"},
      {"\"2500.75\"", "৳2,501", "৳2,501"},
  };
  for (const auto &c : money) {
    EXPECT_EQ(takaText(parsed(c.json)), u8(c.taka)) << c.json;
    EXPECT_EQ(signedTakaText(parsed(c.json)), u8(c.signedTaka)) << c.json;
  }
  // Counts group thousands, and null gives 0. Quantities keep at most two decimals without
  // trailing zeros (1/3 gives 0.33, 2.5 stays 2.5). Percentages follow the same rule with a
  // percent sign, read numeric strings, and show null as 0%.
  EXPECT_EQ(countText(Json(1204)), QStringLiteral("1,204"));
  EXPECT_EQ(countText(Json()), QStringLiteral("0"));
  EXPECT_EQ(quantityText(Json(2.5)), QStringLiteral("2.5"));
  EXPECT_EQ(quantityText(Json(1200)), QStringLiteral("1,200"));
  EXPECT_EQ(quantityText(Json(1.0 / 3)), QStringLiteral("0.33"));
  EXPECT_EQ(quantityText(Json("1e400")), QStringLiteral("0"));
  EXPECT_EQ(percentText(Json(33.333)), QStringLiteral("33.33%"));
  EXPECT_EQ(percentText(Json("7.5")), QStringLiteral("7.5%"));
  EXPECT_EQ(percentText(Json(100)), QStringLiteral("100%"));
  EXPECT_EQ(percentText(Json()), QStringLiteral("0%"));
}

// textOrDash trims, and shows a dash for empty, blank or null values. readableLabel also turns
// snake_case into words with only the first letter capital, leaves single words as they are, and
// passes numbers through as text.
TEST(ReportFormat, LabelsAndUnits) {
  const struct {
    const char *json;
    const char *orDash;
    const char *readable;
  } cases[] = {
      {"\"online_payment\"", "online_payment", "Online payment"},
      {"\"dine_in\"", "dine_in", "Dine in"},
      {"\"takeaway\"", "takeaway", "Takeaway"},
      {"\"  Bkash  \"", "Bkash", "Bkash"},
      {"\"\"", "—", "—"},
      {"\"   \"", "—", "—"},
      {"null", "—", "—"},
      {"12", "12", "12"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(textOrDash(parsed(c.json)), u8(c.orDash)) << c.json;
    EXPECT_EQ(readableLabel(parsed(c.json)), u8(c.readable)) << c.json;
  }
  // quantityWithUnit trims the unit. When asked for a sign it prefixes + to positives only, so
  // zero stays bare. An empty or null unit leaves just the number.
  EXPECT_EQ(quantityWithUnit(Json(12), Json(" kg "), true), QStringLiteral("+12 kg"));
  EXPECT_EQ(quantityWithUnit(Json(-0.5), Json("litre"), true), QStringLiteral("-0.5 litre"));
  EXPECT_EQ(quantityWithUnit(Json(3), Json(""), true), QStringLiteral("+3"));
  EXPECT_EQ(quantityWithUnit(Json(3), Json(), false), QStringLiteral("3"));
  EXPECT_EQ(quantityWithUnit(Json(0), Json("pcs"), true), QStringLiteral("0 pcs"));
}

// rowsOf keeps every element of an array and turns non-objects into empty objects, so row
// positions still line up. Objects, numbers and null give no rows. sumOf reads numeric strings and
// adds 10 + 2.5 = 12.5 here, with the missing totals counting as zero.
TEST(ReportFormat, RowsAndSums) {
  const std::vector<Json> rows = rowsOf(parsed(R"([{"total":10},5,{"total":"2.5"},null])"));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_TRUE(rows[1].is_object() && rows[1].empty());
  EXPECT_DOUBLE_EQ(sumOf(rows, "total"), 12.5);
  EXPECT_DOUBLE_EQ(sumOf({}, "total"), 0);
  EXPECT_TRUE(rowsOf(parsed(R"({"a":1})")).empty());
  EXPECT_TRUE(rowsOf(Json(3)).empty());
  EXPECT_TRUE(rowsOf(Json()).empty());
}

// Dates are shown as the server wrote them, whatever the zone of the text or of the machine.
TEST(ReportWrittenDatesDhaka, KeepTheWrittenDateAndClock) {
  // A Z, +06:00 or -0800 offset never moves 23:30 to another day. A bare date shows midnight. An
  // impossible date such as 30 February, or any unparsable text, comes back unchanged, and an
  // empty string shows a dash.
  const struct {
    const char *text;
    const char *dayMonth;
    const char *date;
    const char *dateTime;
  } cases[] = {
      {"2025-01-05T23:30:00Z", "5 Jan", "5 Jan 2025", "5 Jan 2025, 23:30"},
      {"2025-01-05T23:30:00+06:00", "5 Jan", "5 Jan 2025", "5 Jan 2025, 23:30"},
      {"2025-01-05T23:30:00.123-0800", "5 Jan", "5 Jan 2025", "5 Jan 2025, 23:30"},
      {"2025-12-31 14:05", "31 Dec", "31 Dec 2025", "31 Dec 2025, 14:05"},
      {"2025-01-05", "5 Jan", "5 Jan 2025", "5 Jan 2025, 00:00"},
      {"2025-02-30", "2025-02-30", "2025-02-30", "2025-02-30"},
      {"soon", "soon", "soon", "soon"},
      {"", "—", "—", "—"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(dayMonthText(Json(c.text)), u8(c.dayMonth)) << c.text;
    EXPECT_EQ(dateText(Json(c.text)), u8(c.date)) << c.text;
    EXPECT_EQ(dateTimeText(Json(c.text)), u8(c.dateTime)) << c.text;
  }
  // A null value gets the same dash as an empty string.
  EXPECT_EQ(dateText(Json()), QStringLiteral("—"));
}

// Fixes the time Clock reports for one test. TearDown clears the override, so later tests do not
// inherit the fixed time.
class ReportClock : public ::testing::Test {
protected:
  void at(const QDateTime &now) {
    Clock::setOverride([now] { return now; });
  }
  void TearDown() override { Clock::setOverride({}); }
};

// With the clock at 00:30 on 15 March 2025, a stamp at 23:59 the evening before is one calendar
// day ago although only 31 minutes passed. 13 February is 15 + 15 = 30 days back. A future date
// gives 0, not a negative number, and null or unparsable input gives no value.
TEST_F(ReportClock, DaysSinceCountsCalendarDaysAndNeverGoesNegative) {
  at(QDateTime(QDate(2025, 3, 15), QTime(0, 30)));
  EXPECT_EQ(daysSince(Json("2025-03-14T23:59:00Z")), 1);
  EXPECT_EQ(daysSince(Json("2025-03-15T23:59:00+06:00")), 0);
  EXPECT_EQ(daysSince(Json("2025-02-13")), 30);
  EXPECT_EQ(daysSince(Json("2025-04-01")), 0);
  EXPECT_EQ(daysSince(Json()), std::nullopt);
  EXPECT_EQ(daysSince(Json("yesterday")), std::nullopt);
}

// The catalogue must hold these twenty-one ids in this order. Each id maps to the tenant reports
// path plus the id and needs reports.view. findReport must return the address of the entry itself,
// not a copy. Only outlet-settlement carries an extra endpoint, its settlement history.
TEST(ReportCatalogue, TwentyOneEntriesInListOrder) {
  const QStringList ids = {"sales",         "daily-sales",    "items",
                           "kitchen-sales", "outlet-revenue", "outlet-settlement",
                           "food-cost",     "stock-ledger",   "adjustments",
                           "shifts",        "covers",         "table-sales",
                           "staff",         "service-charge", "cash-register",
                           "day-close",     "purchase",       "stock",
                           "expenses",      "profit-loss",    "customer-dues"};
  const auto catalogue = reportCatalogue();
  ASSERT_EQ(catalogue.size(), std::size_t(ids.size()));
  // Icons of every entry but staff, gathered in a set to prove they are all distinct.
  QSet<int> icons;
  for (qsizetype i = 0; i < ids.size(); ++i) {
    const ReportDefinition &entry = catalogue[i];
    EXPECT_EQ(entry.id, ids[i]);
    EXPECT_EQ(entry.endpoint, QStringLiteral("/api/tenant/reports/") + ids[i]);
    EXPECT_EQ(entry.permission, QStringLiteral("reports.view"));
    EXPECT_EQ(findReport(ids[i]), &entry);
    EXPECT_EQ(entry.extra.empty(), entry.id != QStringLiteral("outlet-settlement"))
        << qPrintable(entry.id);
    if (entry.id != QStringLiteral("staff")) icons.insert(int(entry.icon));
  }
  // Every entry has its own drawing but staff, which shares the covers' people.
  EXPECT_EQ(icons.size(), ids.size() - 1);
  EXPECT_EQ(findReport("staff")->icon, findReport("covers")->icon);
  const auto &extra = findReport("outlet-settlement")->extra;
  ASSERT_EQ(extra.size(), 1u);
  EXPECT_EQ(extra[0].first, QStringLiteral("history"));
  EXPECT_EQ(extra[0].second, QStringLiteral("/api/tenant/outlet-settlements?limit=100"));
  EXPECT_EQ(findReport("adjustments")->titleBn, u8("ছাড় ও বাতিল"));
  EXPECT_EQ(findReport("profit-loss")->title, QStringLiteral("Profit & loss"));
  // An unknown id gives a null pointer rather than some fallback entry.
  EXPECT_EQ(findReport("nope"), nullptr);
}

// A fixed mid-afternoon time on the given day, so the presets depend only on the date.
QDateTime on(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(15, 20)); }

// Last month covers the whole previous month, including 29 days in February 2024 and crossing into
// the previous year in January. This week starts on Monday: Sunday 9 March gives 3 to 9 March, and
// Monday 10 March gives a single day. This month and this year run from their first day to today.
TEST(ReportPeriods, PresetRanges) {
  const struct {
    QDateTime now;
    ReportPreset preset;
    QDate from;
    QDate to;
  } cases[] = {
      {on(2025, 1, 15), ReportPreset::lastMonth, QDate(2024, 12, 1), QDate(2024, 12, 31)},
      {on(2024, 3, 10), ReportPreset::lastMonth, QDate(2024, 2, 1), QDate(2024, 2, 29)},
      {on(2025, 3, 9), ReportPreset::thisWeek, QDate(2025, 3, 3), QDate(2025, 3, 9)},
      {on(2025, 3, 10), ReportPreset::thisWeek, QDate(2025, 3, 10), QDate(2025, 3, 10)},
      {on(2025, 3, 1), ReportPreset::yesterday, QDate(2025, 2, 28), QDate(2025, 2, 28)},
      {on(2025, 1, 1), ReportPreset::yesterday, QDate(2024, 12, 31), QDate(2024, 12, 31)},
      {on(2025, 3, 15), ReportPreset::today, QDate(2025, 3, 15), QDate(2025, 3, 15)},
      {on(2025, 3, 15), ReportPreset::thisMonth, QDate(2025, 3, 1), QDate(2025, 3, 15)},
      {on(2025, 3, 15), ReportPreset::thisYear, QDate(2025, 1, 1), QDate(2025, 3, 15)},
  };
  for (const auto &c : cases) {
    const ReportRange range = presetRange(c.preset, c.now);
    EXPECT_EQ(range.from, c.from) << c.now.toString(Qt::ISODate).toStdString() << int(c.preset);
    EXPECT_EQ(range.to, c.to) << c.now.toString(Qt::ISODate).toStdString() << int(c.preset);
  }
}

// Friday 14 March 2025, and the days where a week, month or year begins.
TEST(ReportPeriods, PresetRangesAroundFriday) {
  using P = ReportPreset;
  // Runs each preset on one ordinary Friday, then on 1 January, where today, this month and this
  // year collapse to a single day while this week reaches back to Monday 30 December. It also
  // covers a Sunday that ends its week, and both edges of a day.
  const struct {
    QDateTime now;
    P preset;
    QDate from;
    QDate to;
  } cases[] = {
      {on(2025, 3, 14), P::today, QDate(2025, 3, 14), QDate(2025, 3, 14)},
      {on(2025, 3, 14), P::yesterday, QDate(2025, 3, 13), QDate(2025, 3, 13)},
      {on(2025, 3, 14), P::thisWeek, QDate(2025, 3, 10), QDate(2025, 3, 14)},
      {on(2025, 3, 14), P::thisMonth, QDate(2025, 3, 1), QDate(2025, 3, 14)},
      {on(2025, 3, 14), P::lastMonth, QDate(2025, 2, 1), QDate(2025, 2, 28)},
      {on(2025, 3, 14), P::thisYear, QDate(2025, 1, 1), QDate(2025, 3, 14)},
      {on(2025, 1, 1), P::today, QDate(2025, 1, 1), QDate(2025, 1, 1)},
      {on(2025, 1, 1), P::thisMonth, QDate(2025, 1, 1), QDate(2025, 1, 1)},
      {on(2025, 1, 1), P::thisYear, QDate(2025, 1, 1), QDate(2025, 1, 1)},
      {on(2025, 1, 1), P::thisWeek, QDate(2024, 12, 30), QDate(2025, 1, 1)},
      {on(2025, 3, 16), P::thisWeek, QDate(2025, 3, 10), QDate(2025, 3, 16)},
      {QDateTime(QDate(2025, 3, 14), QTime(0, 0)), P::yesterday, QDate(2025, 3, 13),
       QDate(2025, 3, 13)},
      {QDateTime(QDate(2025, 3, 14), QTime(23, 59, 59)), P::thisWeek, QDate(2025, 3, 10),
       QDate(2025, 3, 14)},
  };
  for (const auto &c : cases) {
    const ReportRange range = presetRange(c.preset, c.now);
    EXPECT_EQ(range.from, c.from) << c.now.toString(Qt::ISODate).toStdString() << int(c.preset);
    EXPECT_EQ(range.to, c.to) << c.now.toString(Qt::ISODate).toStdString() << int(c.preset);
  }
}

// Days are counted on the calendar: the day after the change to summer time is not 25 hours
// back from midnight.
TEST(ReportPeriodsBerlin, YesterdayAfterSummerTimeBegins) {
  // The assert fails the test unless the local zone is two hours ahead of UTC on that date, which
  // the cases below rely on.
  const QDateTime now(QDate(2025, 3, 31), QTime(0, 30));
  ASSERT_EQ(now.offsetFromUtc(), 7200);
  // Yesterday is 30 March by the calendar, although that day was shorter than 24 hours.
  const ReportRange yesterday = presetRange(ReportPreset::yesterday, now);
  EXPECT_EQ(yesterday.from, QDate(2025, 3, 30));
  EXPECT_EQ(yesterday.to, QDate(2025, 3, 30));
  // The week start is also found by calendar. Tuesday 1 April reaches back to Monday 31 March, and
  // Sunday 30 March, the day of the change, belongs to the week of 24 March.
  const ReportRange week =
      presetRange(ReportPreset::thisWeek, QDateTime(QDate(2025, 4, 1), QTime(0, 0)));
  EXPECT_EQ(week.from, QDate(2025, 3, 31));
  const ReportRange lastWeek =
      presetRange(ReportPreset::thisWeek, QDateTime(QDate(2025, 3, 30), QTime(12, 0)));
  EXPECT_EQ(lastWeek.from, QDate(2025, 3, 24));
}

// Collects every preset that presetSelected accepts for this range, in kReportPresets order, so a
// test can compare the whole set of lit chips at once.
QList<ReportPreset> selectedChips(const ReportRange &range, const QDateTime &now) {
  QList<ReportPreset> selected;
  for (ReportPreset preset : kReportPresets)
    if (presetSelected(preset, range, now)) selected << preset;
  return selected;
}

// On Monday 10 March, today and this week give the same single day, so both chips light. On 1
// April, today equals this month, and on 1 January, today, this month and this year all coincide.
// A range that no preset produces lights nothing.
TEST(ReportPeriods, ChipsThatGiveTheSameDatesAreSelectedTogether) {
  using P = ReportPreset;
  const QDateTime monday = on(2025, 3, 10);
  EXPECT_EQ(selectedChips(presetRange(P::today, monday), monday),
            QList<P>({P::today, P::thisWeek}));
  const QDateTime first = on(2025, 4, 1); // a Tuesday
  EXPECT_EQ(selectedChips(presetRange(P::today, first), first), QList<P>({P::today, P::thisMonth}));
  const QDateTime newYear = on(2025, 1, 1); // a Wednesday
  EXPECT_EQ(selectedChips(presetRange(P::today, newYear), newYear),
            QList<P>({P::today, P::thisMonth, P::thisYear}));
  const QDateTime midMonth = on(2025, 3, 12);
  EXPECT_EQ(selectedChips(presetRange(P::lastMonth, midMonth), midMonth), QList<P>({P::lastMonth}));
  EXPECT_TRUE(selectedChips({QDate(2025, 3, 2), QDate(2025, 3, 5)}, midMonth).isEmpty());
}

// initialReportDates picks each report's starting dates: month to date as from/to for sales, a
// single date for day-close, and none for the live reports. The export file name uses the id and
// the bounds, with today's date standing in when a report has no dates. The period text shows the
// range, the day, or the given snapshot wording.
TEST(ReportPeriods, QueriesFileNamesAndPeriodLines) {
  const QDateTime now = on(2025, 3, 15);
  const struct {
    const char *id;
    const char *query;
    const char *fileName;
    const char *period;
  } cases[] = {
      {"sales", "?from=2025-03-01&to=2025-03-15", "sales_2025-03-01_to_2025-03-15.csv",
       "1 Mar 2025 – 15 Mar 2025"},
      {"day-close", "?date=2025-03-15", "day-close_2025-03-15.csv", "15 Mar 2025"},
      {"stock", "", "stock_2025-03-15.csv", "Live snapshot"},
      {"customer-dues", "", "customer-dues_2025-03-15.csv", "Live snapshot"},
  };
  for (const auto &c : cases) {
    const ReportDates dates = initialReportDates(c.id, now);
    EXPECT_EQ(reportQuery(dates), u8(c.query)) << c.id;
    EXPECT_EQ(reportExportFileName(c.id, reportPeriodBounds(dates, now.date())), u8(c.fileName))
        << c.id;
    EXPECT_EQ(reportPeriodText(dates, QStringLiteral("Live snapshot")), u8(c.period)) << c.id;
  }
  // Narrowing sales to a single day collapses the file name to one date instead of from_to_to.
  ReportDates oneDay = initialReportDates("sales", now);
  oneDay.range = presetRange(ReportPreset::today, now);
  EXPECT_EQ(reportExportFileName("sales", reportPeriodBounds(oneDay, now.date())),
            QStringLiteral("sales_2025-03-15.csv"));
  // The filter is trimmed into the given template, and a blank filter gives no line.
  EXPECT_EQ(reportFilterLine("  bkash ", u8("Filter: %1")), u8("Filter: bkash"));
  EXPECT_EQ(reportFilterLine("   ", u8("Filter: %1")), std::nullopt);
}

// Picking a from later than to pulls to along with it, and picking a to earlier than from pulls
// from along, so the range never inverts. Otherwise only the picked end changes.
TEST(ReportPeriods, PickedDatesKeepTheRangeInOrder) {
  const ReportRange march{QDate(2025, 3, 1), QDate(2025, 3, 15)};
  const ReportRange laterFrom = withFrom(march, QDate(2025, 3, 20));
  EXPECT_EQ(laterFrom.from, QDate(2025, 3, 20));
  EXPECT_EQ(laterFrom.to, QDate(2025, 3, 20));
  const ReportRange earlyFrom = withFrom(march, QDate(2025, 2, 20));
  EXPECT_EQ(earlyFrom.from, QDate(2025, 2, 20));
  EXPECT_EQ(earlyFrom.to, QDate(2025, 3, 15));
  const ReportRange earlierTo = withTo(march, QDate(2025, 2, 10));
  EXPECT_EQ(earlierTo.from, QDate(2025, 2, 10));
  EXPECT_EQ(earlierTo.to, QDate(2025, 2, 10));
  const ReportRange laterTo = withTo(march, QDate(2025, 3, 31));
  EXPECT_EQ(laterTo.from, QDate(2025, 3, 1));
  EXPECT_EQ(laterTo.to, QDate(2025, 3, 31));
}

// Label, value and hint of a figure, with a marker in place of a missing hint, so all three
// compare as one list.
QStringList statLine(const ReportStat &stat) {
  return {stat.label, stat.value, stat.hint.value_or(QStringLiteral("<none>"))};
}

QStringList sheetTitles(const ReportContent &content) {
  QStringList titles;
  for (const ReportSheet &sheet : content.sheets) titles << sheet.title;
  return titles;
}

// Renders one row through every column's value function, giving the texts exactly as shown on
// screen.
QStringList cells(const ReportSheet &sheet, std::size_t row) {
  QStringList texts;
  for (const ReportColumn &column : sheet.columns) texts << column.value(sheet.rows.at(row));
  return texts;
}

// An empty object, null and an array all build the same skeleton: five zero figures with fixed
// hints and five empty sheets, each shown on screen, with no note, notice or lead.
TEST(SalesReport, EmptyMapGivesFiveFiguresAndFiveTables) {
  for (const Json &data : {Json::object(), Json(), parsed("[1,2]")}) {
    const ReportContent content = buildReportContent(kEnglish, "sales", data);
    ASSERT_EQ(content.stats.size(), 5u);
    EXPECT_EQ(statLine(content.stats[0]),
              QStringList({"Billed", u8("৳0"), "Invoiced this period"}));
    EXPECT_EQ(statLine(content.stats[1]),
              QStringList({"Collected", u8("৳0"), "Money actually taken"}));
    // With nothing due, the hint says everything is settled instead of counting unpaid orders.
    EXPECT_EQ(statLine(content.stats[2]), QStringList({"Due", u8("৳0"), "Everything is settled"}));
    EXPECT_EQ(statLine(content.stats[3]), QStringList({"Orders", "0", "<none>"}));
    EXPECT_EQ(statLine(content.stats[4]), QStringList({"Avg order value", u8("৳0"), "<none>"}));
    // None of the zero figures carries a tone.
    for (const ReportStat &stat : content.stats) EXPECT_FALSE(stat.tone);
    EXPECT_EQ(sheetTitles(content),
              QStringList({"Daily sales", "Sales by order type", "Sales by payment method",
                           "Top selling items", "Delivery channels"}));
    for (const ReportSheet &sheet : content.sheets) {
      EXPECT_TRUE(sheet.rows.empty());
      EXPECT_TRUE(sheet.onScreen);
      EXPECT_FALSE(sheet.note);
    }
    EXPECT_FALSE(content.notice);
    EXPECT_FALSE(content.lead);
  }
}

// Collected "700.4" shows as ৳700, due 299.6 as ৳300, and the due hint counts dueOrders. The body
// has no average, and 1000 / 3 = 333.33 shows as ৳333. Every sheet is one label column then two
// numeric columns, and an empty payment method shows a dash.
TEST(SalesReport, FiguresAndTables) {
  const Json data = parsed(R"({
    "totals": {"orders": 3, "sales": 1000, "collected": "700.4", "due": 299.6, "dueOrders": 3},
    "byDay": [{"date": "2025-03-02", "count": 1204, "total": 1234.6}],
    "byOrderType": [{"orderType": "dine_in", "count": 2, "total": 800}],
    "byPaymentMethod": [{"paymentMethod": "", "count": 1, "total": 200}],
    "topItems": [{"name": "Kacchi", "quantity": 2.5, "revenue": 999.5}],
    "byMarketplace": [{"channel": "Foodpanda", "count": 1, "total": 50}]
  })");
  const ReportContent content = buildReportContent(kEnglish, "sales", data);
  ASSERT_EQ(content.stats.size(), 5u);
  EXPECT_EQ(content.stats[1].value, u8("৳700"));
  EXPECT_EQ(statLine(content.stats[2]), QStringList({"Due", u8("৳300"), "3 unpaid"}));
  EXPECT_EQ(content.stats[3].value, QStringLiteral("3"));
  EXPECT_EQ(content.stats[4].value, u8("৳333"));
  ASSERT_EQ(content.sheets.size(), 5u);
  EXPECT_EQ(cells(content.sheets[0], 0), QStringList({"2 Mar", "1,204", u8("৳1,235")}));
  EXPECT_EQ(cells(content.sheets[1], 0), QStringList({"Dine in", "2", u8("৳800")}));
  EXPECT_EQ(cells(content.sheets[2], 0), QStringList({u8("—"), "1", u8("৳200")}));
  EXPECT_EQ(cells(content.sheets[3], 0), QStringList({"Kacchi", "2.5", u8("৳1,000")}));
  EXPECT_EQ(cells(content.sheets[4], 0), QStringList({"Foodpanda", "1", u8("৳50")}));
  const std::vector<bool> numeric = {false, true, true};
  for (const ReportSheet &sheet : content.sheets) {
    ASSERT_EQ(sheet.columns.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(sheet.columns[i].numeric, numeric[i]);
  }
  // The Bengali picker changes labels and hint wording, while the digits and taka figures stay as
  // in English.
  const ReportContent bengali = buildReportContent(kBengali, "sales", data);
  EXPECT_EQ(statLine(bengali.stats[2]),
            QStringList({u8("বকেয়া"), u8("৳300"), u8("3টি অপরিশোধিত")}));
  EXPECT_EQ(bengali.sheets[3].title, u8("সর্বাধিক বিক্রীত আইটেম"));
}

// The two pay-mode sheets are added only when payModes is an array, even an empty one; an object
// leaves the usual five sheets. The first of the two carries an explanatory note and the second
// none.
TEST(SalesReport, PayModeTablesOnlyForAList) {
  EXPECT_EQ(
      buildReportContent(kEnglish, "sales", parsed(R"({"payModes": {"a": 1}})")).sheets.size(), 5u);
  const ReportContent empty = buildReportContent(kEnglish, "sales", parsed(R"({"payModes": []})"));
  ASSERT_EQ(empty.sheets.size(), 7u);
  EXPECT_EQ(empty.sheets[5].title, QStringLiteral("Pay first vs pay later"));
  EXPECT_TRUE(empty.sheets[5].note && empty.sheets[5].note->startsWith("Sales split by the order"));
  EXPECT_EQ(empty.sheets[6].title, QStringLiteral("Pay first vs pay later by outlet"));
  EXPECT_FALSE(empty.sheets[6].note);
  EXPECT_TRUE(empty.sheets[5].rows.empty() && empty.sheets[6].rows.empty());
}

// Mode rows keep the body's order, and a row without a mode reads Not configured. Pay first shows
// 1000 / 3 = ৳333 although its body gives 0. Without payModeOutlets, the outlet sheet flattens
// every mode's outlets, sorted by revenue from highest. Each outlet takes its mode row's mode
// unless it names its own, the stray 7 becomes a dashed row of zeros, and Grill averages 300 / 2 =
// ৳150.
TEST(SalesReport, PayModeRowsAndFlattenedOutlets) {
  const Json data = parsed(R"({"payModes": [
    {"mode": "pay_first", "orders": 3, "revenue": 1000, "avgOrderValue": 0, "share": 33.333,
     "outlets": [{"outlet": "Grill", "orders": 2, "revenue": 300},
                 {"outlet": "Unassigned", "orders": 1, "revenue": 700, "mode": "pay_later"}]},
    {"mode": "pay_later", "orders": 0, "revenue": 0, "share": 0,
     "outlets": [{"outlet": "Shared store", "orders": 1, "revenue": 500}, 7]},
    {"orders": 2, "revenue": 90, "avgOrderValue": 45.4, "share": 9}
  ]})");
  const ReportContent content = buildReportContent(kEnglish, "sales", data);
  ASSERT_EQ(content.sheets.size(), 7u);
  const ReportSheet &modes = content.sheets[5];
  ASSERT_EQ(modes.rows.size(), 3u);
  EXPECT_EQ(cells(modes, 0), QStringList({"Pay first", "3", u8("৳1,000"), u8("৳333"), "33.33%"}));
  EXPECT_EQ(cells(modes, 1), QStringList({"Pay later", "0", u8("৳0"), u8("৳0"), "0%"}));
  EXPECT_EQ(cells(modes, 2), QStringList({"Not configured", "2", u8("৳90"), u8("৳45"), "9%"}));
  const ReportSheet &outlets = content.sheets[6];
  ASSERT_EQ(outlets.rows.size(), 4u);
  // The outlet's own "mode" wins over its mode row's.
  EXPECT_EQ(cells(outlets, 0),
            QStringList({"Unassigned", "Pay later", "1", u8("৳700"), u8("৳700")}));
  EXPECT_EQ(cells(outlets, 1),
            QStringList({"Shared store", "Pay later", "1", u8("৳500"), u8("৳500")}));
  EXPECT_EQ(cells(outlets, 2), QStringList({"Grill", "Pay first", "2", u8("৳300"), u8("৳150")}));
  EXPECT_EQ(cells(outlets, 3), QStringList({u8("—"), "Pay later", "0", u8("৳0"), u8("৳0")}));
  // In Bengali the fixed outlet names Unassigned and Shared store are translated.
  const ReportContent bengali = buildReportContent(kBengali, "sales", data);
  EXPECT_EQ(cells(bengali.sheets[6], 0)[0], u8("অনির্ধারিত"));
  EXPECT_EQ(cells(bengali.sheets[6], 1)[0], u8("শেয়ার্ড স্টোর"));
  // Given outlet rows are used as they come, sorted by revenue.
  const ReportContent given = buildReportContent(kEnglish, "sales", parsed(R"({
    "payModes": [{"mode": "pay_first", "outlets": [{"outlet": "Ignored", "revenue": 1}]}],
    "payModeOutlets": [{"outlet": "A", "revenue": 5}, {"outlet": "B", "revenue": "50"}]})"));
  // B's revenue string "50" sorts above A's 5. The payModes outlets are left out, and an outlet
  // row without a mode shows Not configured.
  ASSERT_EQ(given.sheets[6].rows.size(), 2u);
  EXPECT_EQ(cells(given.sheets[6], 0)[0], QStringLiteral("B"));
  EXPECT_EQ(cells(given.sheets[6], 1)[1], QStringLiteral("Not configured"));
}

// Ids must match exactly: case, a trailing space and underscores for hyphens all miss. A missed id
// builds wholly empty content even when the body has totals.
TEST(ReportViews, IdsOutsideTheCatalogueGiveNoContent) {
  for (const char *id : {"nope", "", "Sales", "day-close ", "customer_dues"}) {
    const ReportContent content = buildReportContent(kEnglish, id, parsed(R"({"totals":{}})"));
    EXPECT_TRUE(content.stats.empty()) << id;
    EXPECT_TRUE(content.sheets.empty()) << id;
    EXPECT_FALSE(content.notice) << id;
    EXPECT_FALSE(content.lead) << id;
  }
}

// A sales body with count numbered dishes, each at revenue 1234.6 and shown as ৳1,235, plus one
// payment-method row. Queries can then hit the items sheet, the payment sheet, or both.
Json salesWithItems(int count) {
  Json items = Json::array();
  for (int i = 0; i < count; ++i)
    items.push_back(
        Json{{"name", "Dish " + std::to_string(i)}, {"quantity", 1}, {"revenue", 1234.6}});
  return Json{{"topItems", items},
              {"byPaymentMethod",
               Json::array({Json{{"paymentMethod", "Bkash"}, {"count", 2}, {"total", 10}}})}};
}

// The filter trims and ignores case, cuts rows in every sheet, and keeps all five figures. Content
// that keeps its figures but no rows counts as empty, and a blank filter keeps every row.
TEST(ReportFilter, CutsRowsByAnyColumnTextAndKeepsFigures) {
  const Json data = salesWithItems(3);
  const ReportContent content = buildReportContent(kEnglish, "sales", data);
  const ReportContent bkash = filterReportContent(content, "  BKASH ");
  EXPECT_EQ(bkash.stats.size(), 5u);
  ASSERT_EQ(bkash.sheets.size(), 5u);
  EXPECT_EQ(bkash.sheets[2].rows.size(), 1u);
  EXPECT_TRUE(bkash.sheets[3].rows.empty());
  EXPECT_FALSE(reportContentIsEmpty(bkash));
  // A formatted cell is searched as shown.
  EXPECT_EQ(filterReportContent(content, u8("৳1,235")).sheets[3].rows.size(), 3u);
  EXPECT_EQ(filterReportContent(content, "dish 2").sheets[3].rows.size(), 1u);
  const ReportContent none = filterReportContent(content, "zzz");
  EXPECT_EQ(none.stats.size(), 5u);
  EXPECT_TRUE(reportContentIsEmpty(none));
  EXPECT_EQ(filterReportContent(content, "   ").sheets[3].rows.size(), 3u);
}

// For each query, the prebuilt index must give exactly the rows the plain filter keeps.
TEST(ReportFilter, TheIndexCutsTheSameRowsAndNeverMatchesAcrossTwoCells) {
  const ReportContent content = buildReportContent(kEnglish, "sales", salesWithItems(3));
  const ReportSearchIndex index = reportSearchIndex(content);
  for (const char *query : {"  BKASH ", "dish 2", "zzz", "   ", "1,235"}) {
    const ReportContent plain = filterReportContent(content, query);
    const ReportContent indexed = filterReportContent(content, query, index);
    ASSERT_EQ(indexed.sheets.size(), plain.sheets.size()) << query;
    EXPECT_EQ(indexed.stats.size(), plain.stats.size()) << query;
    for (std::size_t s = 0; s < plain.sheets.size(); ++s)
      EXPECT_EQ(indexed.sheets[s].rows, plain.sheets[s].rows) << query << " sheet " << s;
  }
  // "Dish 2" is followed by its quantity 1: the two cells do not make "dish 21".
  EXPECT_TRUE(filterReportContent(content, "dish 21", index).sheets[3].rows.empty());
  EXPECT_EQ(filterReportContent(content, u8("৳1,235"), index).sheets[3].rows.size(), 3u);
}

// Built a few rows a call, the index stays unusable until whole and then cuts as the plain
// filter does; empty sheets and empty content are whole at once.
TEST(ReportFilter, AnIndexBuiltInPartsIsWholeOnlyAtTheEnd) {
  // Seven dishes plus the payment row give eight rows across the sheets, more than one call's
  // share.
  const ReportContent content = buildReportContent(kEnglish, "sales", salesWithItems(7));
  std::size_t total = 0;
  for (const ReportSheet &sheet : content.sheets) total += sheet.rows.size();
  ASSERT_GT(total, 7u);
  ReportSearchIndex index;
  std::size_t calls = 0;
  while (!extendReportSearchIndex(index, content, 3)) ++calls;
  // With 8 rows, (8 + 2) / 3 - 1 = 2 unfinished calls come before the third one finishes.
  EXPECT_EQ(calls, (total + 2) / 3 - 1); // three rows a call, the last call ends it
  // Once whole, a further call just reports true again.
  EXPECT_TRUE(extendReportSearchIndex(index, content, 3));
  ASSERT_EQ(index.rows.size(), content.sheets.size());
  for (std::size_t s = 0; s < content.sheets.size(); ++s)
    EXPECT_EQ(index.rows[s].size(), content.sheets[s].rows.size()) << s;
  for (const char *query : {"dish 2", "bkash", "zzz"}) {
    const ReportContent plain = filterReportContent(content, query);
    const ReportContent indexed = filterReportContent(content, query, index);
    for (std::size_t s = 0; s < plain.sheets.size(); ++s)
      EXPECT_EQ(indexed.sheets[s].rows, plain.sheets[s].rows) << query << " sheet " << s;
  }

  // With no sheets, or with only empty sheets, the first call finishes even with a budget of zero,
  // and still makes one slot per sheet.
  ReportSearchIndex none;
  EXPECT_TRUE(extendReportSearchIndex(none, ReportContent{}, 0));
  ReportContent blank;
  blank.sheets.resize(2);
  ReportSearchIndex two;
  EXPECT_TRUE(extendReportSearchIndex(two, blank, 0));
  EXPECT_EQ(two.rows.size(), 2u);
}

// The matches as indices are the rows the filter keeps; narrowed from a shorter filter's
// matches they are the same; cut to a limit, each sheet keeps its first matches.
TEST(ReportFilter, MatchesAreTheKeptRowsAndNarrowFromAShorterFilter) {
  // Thirty dishes give the names Dish 0 to Dish 29, so a prefix such as dish 2 also matches the
  // two-digit names.
  const ReportContent content = buildReportContent(kEnglish, "sales", salesWithItems(30));
  const ReportSearchIndex index = reportSearchIndex(content);
  struct Case {
    const char *query;
    const char *within;      // a filter this one holds, or none
    std::vector<int> dishes; // the matched rows of the items sheet
  };
  // Narrowing from a shorter query's matches must give what a fresh search gives: dish 21 within
  // dish 2 or within dish, and sh 1 within h. Leading spaces and case never change the matches.
  const Case cases[] = {
      {"dish 2", nullptr, {2, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29}},
      {" DISH 2", nullptr, {2, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29}},
      {"dish 21", "dish 2", {21}},
      {"dish 21", "dish", {21}},
      {"sh 1", "h", {1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
      {"dish 2\n1", nullptr, {}}, // never across two cells
      {"zzz", "z", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.query);
    ReportRowMatches shorter;
    // The shorter query's matches are computed first and handed in as the set to narrow.
    if (c.within) shorter = reportRowMatches(content, c.within, index);
    const ReportRowMatches matches =
        reportRowMatches(content, c.query, index, c.within ? &shorter : nullptr);
    ASSERT_EQ(matches.size(), content.sheets.size());
    EXPECT_EQ(matches[3], c.dishes);
    const ReportContent plain = filterReportContent(content, c.query);
    // Rebuilding content from the match indices must give the plain filter's rows in every sheet,
    // and the same figures.
    const ReportContent cut = reportContentOfMatches(content, matches);
    for (std::size_t s = 0; s < plain.sheets.size(); ++s)
      EXPECT_EQ(cut.sheets[s].rows, plain.sheets[s].rows) << "sheet " << s;
    EXPECT_EQ(cut.stats.size(), plain.stats.size());
  }
  // With a limit of 4, each sheet keeps at most its first four matches in order. The payment sheet
  // has no dish match and stays empty.
  const ReportRowMatches all = reportRowMatches(content, "dish", index);
  const ReportContent first = reportContentOfMatches(content, all, 4);
  ASSERT_EQ(first.sheets[3].rows.size(), 4u);
  EXPECT_EQ(first.sheets[3].rows[3], content.sheets[3].rows[3]);
  EXPECT_EQ(first.sheets[2].rows.size(), 0u);
}

// Content counts as empty when it has no rows, and also as soon as a notice is set, even if rows
// remain.
TEST(ReportFilter, EmptyContentCannotBePrintedOrExported) {
  EXPECT_TRUE(reportContentIsEmpty(ReportContent{}));
  EXPECT_TRUE(reportContentIsEmpty(buildReportContent(kEnglish, "sales", Json::object())));
  ReportContent notice = buildReportContent(kEnglish, "sales", salesWithItems(1));
  EXPECT_FALSE(reportContentIsEmpty(notice));
  notice.notice = ReportNotice{QIcon(), "Off", "Multi-outlet mode is off"};
  EXPECT_TRUE(reportContentIsEmpty(notice));
}

// The CSV takes every sheet, including one hidden from screen, and all 301 item rows. Figures
// appear as plain whole numbers: 1234.6 becomes 1235, with no grouping and no taka sign.
TEST(ReportExport, CsvHoldsHiddenSheetsAllRowsAndRawFigures) {
  ReportContent content = buildReportContent(kEnglish, "sales", salesWithItems(301));
  content.sheets[2].onScreen = false;
  const QString csv =
      reportCsv(content, "1 Mar 2025 – 15 Mar 2025", "Summary", "Sales", {std::nullopt, true});
  // Each item row names one dish, so 301 hits proves that no row was cut.
  EXPECT_EQ(csv.count(QStringLiteral("Dish ")), 301);
  EXPECT_TRUE(csv.contains(QStringLiteral("Dish 300,1,1235")));
  EXPECT_TRUE(csv.contains(QStringLiteral("Bkash,2,10")));
  EXPECT_FALSE(csv.contains(u8("৳1,235")));
}

// Anything under a minute, and any future time, reads just now. Below an hour the age counts whole
// minutes, below a day whole hours, and after that whole days, always rounding down, so three days
// less a second is 2 d. Both languages keep the same numbers.
TEST(ReportAge, MinutesHoursAndDays) {
  const QDateTime now(QDate(2025, 3, 15), QTime(12, 0));
  const struct {
    qint64 secondsAgo;
    const char *en;
    const char *bn;
  } cases[] = {
      {59, "just now", "এইমাত্র"},          {-3600, "just now", "এইমাত্র"},
      {60, "1 min ago", "1 মিনিট আগে"},    {59 * 60 + 59, "59 min ago", "59 মিনিট আগে"},
      {60 * 60, "1 h ago", "1 ঘণ্টা আগে"},  {23 * 3600 + 59 * 60, "23 h ago", "23 ঘণ্টা আগে"},
      {24 * 3600, "1 d ago", "1 দিন আগে"}, {3 * 86400 - 1, "2 d ago", "2 দিন আগে"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(reportAgeText(kEnglish, now.addSecs(-c.secondsAgo), now), u8(c.en)) << c.secondsAgo;
    EXPECT_EQ(reportAgeText(kBengali, now.addSecs(-c.secondsAgo), now), u8(c.bn)) << c.secondsAgo;
  }
}

} // namespace
