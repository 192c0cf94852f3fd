/*
 * Tests the pure discount helpers: readers of campaign JSON, English and Bengali display texts,
 * and the form path from a loaded record to a draft, its validation and the save or toggle body.
 * Rows are built from JSON literals, and table cases use SCOPED_TRACE so a failure names its
 * input.
 */
#include "features/discounts/model/discounts_model.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kordal;

namespace {

// A row may be any JSON value, not only an object, so the readers' handling of wrong shapes can be
// tested.
Json row(const char *json) { return parseJson(std::string_view(json)); }
QString u8(const char *text) { return QString::fromUtf8(text); }
// Language picks passed to the text helpers; each returns one side of a BilingualText, so one call
// yields either language.
const DiscountPick english = [](const BilingualText &text) { return text.english(); };
const DiscountPick bengali = [](const BilingualText &text) { return text.bengali(); };

// In the second case 3.9 and "2.5" are dropped as not whole, null and true as not numbers, " 8" is
// trimmed to 8, and the repeated 3 stays, so order and duplicates are kept. A string or object in
// place of an array gives an empty list.
TEST(DiscountReaders, IdListsKeepWholeNumbersAboveZero) {
  const struct {
    const char *value;
    QList<qint64> ids;
  } cases[] = {
      {R"([4, "7", "x", 0, -2])", {4, 7}},
      {R"([3.9, "12", 3, null, true, "2.5", " 8"])", {3, 12, 3, 8}},
      {R"("1,2")", {}},
      {R"({"0": 1})", {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(discountIdList(row(c.value)), c.ids);
  }
  const Json r = row(R"({"menuItemIds": [5, "6"], "categoryIds": ["x", 9]})");
  EXPECT_EQ(discountMenuItemIds(r), (QList<qint64>{5, 6}));
  EXPECT_EQ(discountCategoryIds(r), (QList<qint64>{9}));
}

// Snake-case keys are ignored, so endTime stays empty and the scope falls back to "all". Dates are
// trimmed, and the text "null" or an empty string reads as no value.
TEST(DiscountReaders, FieldsReadCamelCaseOnly) {
  const Json r = row(R"({"id": "12", "name": "Lunch", "percentage": "12.5", "isActive": 1,
                        "startDate": " 2025-01-01 ", "endDate": "null", "startTime": "",
                        "end_time": "14:00", "scope_type": "items"})");
  EXPECT_EQ(discountId(r), 12);
  EXPECT_EQ(discountName(r), "Lunch");
  EXPECT_EQ(discountPercentage(r), 12.5);
  EXPECT_TRUE(discountIsActive(r));
  EXPECT_EQ(discountStartDate(r), std::optional<QString>(QStringLiteral("2025-01-01")));
  EXPECT_EQ(discountEndDate(r), std::nullopt);
  EXPECT_EQ(discountStartTime(r), std::nullopt);
  EXPECT_EQ(discountEndTime(r), std::nullopt);
  EXPECT_EQ(discountScopeType(r), "all");
  // An unparsable percentage reads as 0, and a record without isActive reads as inactive.
  EXPECT_EQ(discountPercentage(row(R"({"percentage": "abc"})")), 0);
  EXPECT_FALSE(discountIsActive(row(R"({})")));
}

// Days run from 0 for Sunday to 6 for Saturday and are listed in stored order with repeats kept.
// Out-of-range and non-numeric entries are dropped, and when none are left the text says every
// day. Times show only when both ends are set; dates show when either is set, with an ellipsis on
// the open side.
TEST(DiscountTexts, ScheduleJoinsDaysTimesAndDates) {
  const struct {
    const char *row;
    const char *text;
  } cases[] = {
      {R"({"startTime": "12:00", "endTime": "14:00"})", "Every day · 12:00–14:00"},
      {R"({"weekdays": [3, 1]})", "Wed, Mon · All day"},
      {R"({"weekdays": [7, -1]})", "Every day · All day"},
      {R"({"weekdays": ["2"]})", "Tue · All day"},
      {R"({"weekdays": ["x", 6, 6]})", "Sun, Sat, Sat · All day"},
      {R"({"weekdays": "1,2"})", "Every day · All day"},
      {R"({"startTime": "12:00"})", "Every day · All day"},
      {R"({"endTime": "14:00"})", "Every day · All day"},
      {R"({"endDate": "2025-12-31"})", "Every day · All day · … – 2025-12-31"},
      {R"({"weekdays": [1, 3], "startDate": "2025-01-01"})", "Mon, Wed · All day · 2025-01-01 – …"},
      {R"({"weekdays": [5, 6], "startTime": "18:00", "endTime": "22:00",
           "startDate": "2025-01-01", "endDate": "2025-03-31"})",
       "Fri, Sat · 18:00–22:00 · 2025-01-01 – 2025-03-31"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(discountScheduleText(english, row(c.row)), u8(c.text));
  }
  EXPECT_EQ(discountScheduleText(bengali, row(R"({"weekdays": [0, 4]})")), u8("রবি, বৃহ · সারাদিন"));
  // Out of range, the short name is the number itself as text.
  EXPECT_EQ(weekdayShortName(english, 7), "7");
  EXPECT_EQ(weekdayShortName(english, -1), "-1");
}

// Only the list that matches the scope is counted, so "all" and an unmatched value such as "Items"
// show all items whatever ids are stored. [1, 1, "x"] counts 2: the repeat is kept and "x" is
// dropped. The summary drops a trailing ".0", so 20.0 shows as "20%" and a missing value as "0%".
TEST(DiscountTexts, ScopeCountsTheIdsOfItsOwnList) {
  const struct {
    const char *row;
    const char *english;
    const char *bengali;
    const char *line;
  } cases[] = {
      {R"({"percentage": 20.0})", "All items", "সব আইটেম", "20% · All items"},
      {R"({"scopeType": "Items", "menuItemIds": [1, 2], "percentage": 12.5})", "All items",
       "সব আইটেম", "12.5% · All items"},
      {R"({"scopeType": "all", "menuItemIds": [1, 2]})", "All items", "সব আইটেম", "0% · All items"},
      {R"({"scopeType": "categories", "categoryIds": [4], "menuItemIds": [1, 2]})", "1 category",
       "1টি ক্যাটাগরি", "0% · 1 category"},
      {R"({"scopeType": "categories", "categoryIds": [4, 5]})", "2 categories", "2টি ক্যাটাগরি",
       "0% · 2 categories"},
      {R"({"scopeType": "categories", "categoryIds": []})", "0 categories", "0টি ক্যাটাগরি",
       "0% · 0 categories"},
      {R"({"scopeType": "items", "menuItemIds": [1, 1, "x"]})", "2 items", "2টি আইটেম",
       "0% · 2 items"},
      {R"({"scopeType": "items", "menuItemIds": [7]})", "1 item", "1টি আইটেম", "0% · 1 item"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(discountScopeText(english, row(c.row)), u8(c.english));
    EXPECT_EQ(discountScopeText(bengali, row(c.row)), u8(c.bengali));
    EXPECT_EQ(discountSummaryLine(english, row(c.row)), u8(c.line));
  }
}

// Without a record the draft starts active with scope "all" and no percentage. From a record, an
// unknown scope becomes "all", [6, 1, 1] collapses to the set {1, 6}, a stored time keeps its
// seconds, a missing time is empty text, and 20.0 is written back as "20".
TEST(DiscountForm, FirstValuesOfARecord) {
  const DiscountDraft none = discountDraftFor(std::nullopt);
  EXPECT_EQ(none.scope, "all");
  EXPECT_TRUE(none.active);
  EXPECT_TRUE(none.percentage.isEmpty());

  const DiscountDraft draft = discountDraftFor(row(
      R"({"id": 3, "name": "Lunch", "percentage": 20.0, "scopeType": "odd", "weekdays": [6, 1, 1],
          "menuItemIds": [2], "categoryIds": [5, 4], "startTime": "09:00:00", "isActive": false})"));
  EXPECT_EQ(draft.name, "Lunch");
  EXPECT_EQ(draft.percentage, "20");
  EXPECT_EQ(draft.scope, "all");
  EXPECT_EQ(draft.weekdays, (std::set<int>{1, 6}));
  EXPECT_EQ(draft.menuItemIds, (std::set<qint64>{2}));
  EXPECT_EQ(draft.categoryIds, (std::set<qint64>{4, 5}));
  EXPECT_EQ(draft.startTime, "09:00:00");
  EXPECT_EQ(draft.endTime, "");
  EXPECT_FALSE(draft.active);
  EXPECT_EQ(discountDraftFor(row(R"({"percentage": 12.5})")).percentage, "12.5");
}

TEST(DiscountForm, ChecksInOrder) {
  auto draft = [](const char *name, const char *percentage) {
    DiscountDraft d;
    d.name = QString::fromUtf8(name);
    d.percentage = QString::fromUtf8(percentage);
    return d;
  };
  // The valid range is 0.01 to 100 inclusive, and Bengali digits are accepted. A comma decimal, a
  // percent sign, 0.005, 1e400 (infinite as a double) and empty text all fail.
  const struct {
    const char *percentage;
    DiscountProblem problem;
  } percentages[] = {
      {"0.01", DiscountProblem::none},
      {"100", DiscountProblem::none},
      {"12.5", DiscountProblem::none},
      {"১২.৫", DiscountProblem::none},
      {"12,5", DiscountProblem::percentageRange},
      {"12.5%", DiscountProblem::percentageRange},
      {"0", DiscountProblem::percentageRange},
      {"0.005", DiscountProblem::percentageRange},
      {"100.5", DiscountProblem::percentageRange},
      {"abc", DiscountProblem::percentageRange},
      {"1e400", DiscountProblem::percentageRange},
      {"-5", DiscountProblem::percentageRange},
      {"", DiscountProblem::percentageRange},
  };
  for (const auto &c : percentages) {
    SCOPED_TRACE(c.percentage);
    EXPECT_EQ(discountProblem(draft("Lunch", c.percentage)), c.problem);
  }
  // The name is checked first, so a blank name is reported even when the percentage is also bad.
  EXPECT_EQ(discountProblem(draft("   ", "abc")), DiscountProblem::nameRequired);

  // Times are checked before the scope lists. Category ids do not satisfy the items scope; only
  // switching to categories makes them count.
  DiscountDraft times = draft("Lunch", "10");
  times.startTime = QStringLiteral("12:00");
  times.scope = QStringLiteral("items");
  EXPECT_EQ(discountProblem(times), DiscountProblem::oneTimeOnly);
  times.endTime = QStringLiteral("14:00");
  EXPECT_EQ(discountProblem(times), DiscountProblem::noItems);
  times.categoryIds = {1};
  EXPECT_EQ(discountProblem(times), DiscountProblem::noItems);
  times.scope = QStringLiteral("categories");
  EXPECT_EQ(discountProblem(times), DiscountProblem::none);
  times.categoryIds.clear();
  EXPECT_EQ(discountProblem(times), DiscountProblem::noCategories);
}

// Keys come in a fixed order, the name is trimmed, and weekdays and ids are sorted. Only the
// chosen scope's list is filled, and unset dates and times go as null.
TEST(DiscountForm, SaveBodyKeysValuesAndOrder) {
  DiscountDraft d;
  d.name = QStringLiteral("  Lunch offer ");
  d.percentage = QStringLiteral("20");
  d.scope = QStringLiteral("items");
  d.weekdays = {6, 1};
  d.menuItemIds = {9, 2, 5};
  d.categoryIds = {3};
  d.startDate = QStringLiteral("2025-03-01");
  EXPECT_EQ(discountSaveBody(d).dump(),
            R"({"name":"Lunch offer","percentage":20.0,"scopeType":"items",)"
            R"("startDate":"2025-03-01","endDate":null,"weekdays":[1,6],"startTime":null,)"
            R"("endTime":null,"isActive":true,"menuItemIds":[2,5,9],"categoryIds":[]})");

  // Every day chosen is sent as none; "all" sends both lists empty; a stored time unchanged.
  d.weekdays = {0, 1, 2, 3, 4, 5, 6};
  d.scope = QStringLiteral("all");
  d.startTime = QStringLiteral("09:00:00");
  d.endTime = QStringLiteral("17:00");
  d.percentage = QStringLiteral("12.5");
  d.active = false;
  EXPECT_EQ(discountSaveBody(d).dump(),
            R"({"name":"Lunch offer","percentage":12.5,"scopeType":"all",)"
            R"("startDate":"2025-03-01","endDate":null,"weekdays":[],"startTime":"09:00:00",)"
            R"("endTime":"17:00","isActive":false,"menuItemIds":[],"categoryIds":[]})");

  // An infinite reading is 0, never the null an infinite double would encode to.
  d.percentage = QStringLiteral("1e400");
  EXPECT_EQ(discountSaveBody(d).at("percentage").dump(), "0.0");
}

// Keys and values, unknown ones included, pass through in loaded order and only isActive flips. A
// non-boolean such as "no" counts as false, so it becomes true.
TEST(DiscountForm, ToggleBodyIsTheLoadedRecordTurnedOver) {
  const Json loaded = row(R"({"name": "Lunch", "id": 3, "percentage": 20.0, "isActive": true,
                             "extra": {"b": 1, "a": [2]}, "weekdays": "x"})");
  EXPECT_EQ(discountToggleBody(loaded).dump(),
            R"({"name":"Lunch","id":3,"percentage":20.0,"isActive":false,)"
            R"("extra":{"b":1,"a":[2]},"weekdays":"x"})");
  EXPECT_EQ(discountToggleBody(row(R"({"id": 4, "isActive": "no"})")).dump(),
            R"({"id":4,"isActive":true})");
}

// Empty or three-part text opens at 12:00. A part that does not parse takes the default, so "x:30"
// gives 12:30 and "7:y" gives 7:00, while hour 25 gives an invalid time.
TEST(DiscountForm, PickerStartingPoints) {
  const struct {
    const char *value;
    QTime time;
  } times[] = {
      {"", QTime(12, 0)},      {"09:05", QTime(9, 5)}, {"09:00:00", QTime(12, 0)},
      {"x:30", QTime(12, 30)}, {"7:y", QTime(7, 0)},   {"25:00", QTime()},
  };
  for (const auto &c : times) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(discountPickerTime(QString::fromLatin1(c.value)), c.time);
  }
  EXPECT_FALSE(discountPickerTime(QStringLiteral("25:00")).isValid());

  // The start picker, with no value of its own, opens on today within a fixed floor and ceiling.
  const QDate today(2026, 6, 15);
  DiscountDateRange start =
      discountDateRange(false, QStringLiteral("2026-07-01"), QString(), today);
  EXPECT_EQ(start.earliest, QDate(2025, 1, 1));
  EXPECT_EQ(start.initial, today);
  EXPECT_EQ(start.latest, QDate(2031, 1, 1));
  // The end picker starts at the start date, which is read even when it has a time suffix. An
  // unreadable start leaves the floor as earliest, and an own value below the floor is raised to
  // it.
  DiscountDateRange end =
      discountDateRange(true, QStringLiteral("2026-07-01T00:00:00Z"), QString(), today);
  EXPECT_EQ(end.earliest, QDate(2026, 7, 1));
  EXPECT_EQ(end.initial, QDate(2026, 7, 1));
  end = discountDateRange(true, QStringLiteral("soon"), QStringLiteral("2024-05-05"), today);
  EXPECT_EQ(end.earliest, QDate(2025, 1, 1));
  EXPECT_EQ(end.initial, QDate(2025, 1, 1));
}

// Each array element becomes an option in order, duplicates and the bare 5 included. A missing id
// reads as 0, a string id is converted, and a missing name is empty.
TEST(DiscountForm, SelectionListShowsMatchesAndTogglesOnlyThem) {
  const QList<DiscountOption> options = discountOptions(row(
      R"([{"id": 3, "name": "Chicken Biryani"}, {"id": "1", "name": "Beef Tehari"},
          {"name": "Nameless"}, {"id": 3, "name": "Chicken Biryani"}, 5])"));
  ASSERT_EQ(options.size(), 5);
  EXPECT_EQ(options[1].id, 1);
  EXPECT_EQ(options[2].id, 0);
  EXPECT_EQ(options[4].name, "");

  // The query is trimmed and matched without regard to case, so "  CHICK " finds both Chicken
  // Biryani entries.
  const QList<DiscountOption> shown = discountShownOptions(options, QStringLiteral("  CHICK "));
  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(discountShownOptions(options, QString()).size(), 5);

  // Toggling adds every shown id unless all are already selected, in which case it removes them.
  // Ids that are not shown, here 1 and 42, stay as they are.
  std::set<qint64> selected{1, 42};
  EXPECT_FALSE(discountAllShownSelected(selected, shown));
  selected = discountToggleShown(selected, shown);
  EXPECT_EQ(selected, (std::set<qint64>{1, 3, 42}));
  EXPECT_TRUE(discountAllShownSelected(selected, shown));
  selected = discountToggleShown(selected, shown);
  EXPECT_EQ(selected, (std::set<qint64>{1, 42}));
}

} // namespace
