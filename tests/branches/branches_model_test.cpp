/*
 * Checks the readers that turn loosely typed branch rows into values, and the form helpers that
 * build the branch save body. The readers tested here read the camelCase key and fall back to the
 * snake_case key when it is missing or null. They coerce strings, numbers and other JSON types
 * into flags, ids, texts and lists. The cases are tables of an input row and its expected reading.
 * The clock is pinned so that the fallback slug is repeatable.
 */
#include "core/clock.h"
#include "core/slug.h"
#include "features/branches/model/branches_model.h"

#include <gtest/gtest.h>

using namespace kordal;

namespace {

// Parses a JSON literal into the row every case reads.
Json row(const char *json) { return parseJson(std::string_view(json)); }

// A missing isActive reads true. Strings read true only for "true" in any letter case or "1", so a
// leading space makes it false. Non-zero numbers, objects and arrays read true. A non-null
// camelCase value wins over the snake_case one.
TEST(BranchReaders, ActiveAndMainFlags) {
  const struct {
    const char *row;
    bool active;
    bool main;
  } cases[] = {
      {R"({})", true, false},
      {R"({"isActive": null, "is_active": 0})", false, false},
      {R"({"isActive": "yes"})", false, false},
      {R"({"isActive": "TRUE"})", true, false},
      {R"({"isActive": "True"})", true, false},
      {R"({"isActive": " true"})", false, false},
      {R"({"isActive": "1"})", true, false},
      {R"({"isActive": 2})", true, false},
      {R"({"isActive": 0.0})", false, false},
      {R"({"isActive": {"a": 1}})", true, false},
      {R"({"isActive": []})", true, false},
      {R"({"isActive": false, "is_active": true})", false, false},
      {R"({"isMain": null, "is_main": "true"})", true, true},
      {R"({"is_main": 1})", true, true},
      {R"({"isMain": "0"})", true, false},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(branchIsActive(row(c.row)), c.active) << c.row;
    EXPECT_EQ(branchIsMain(row(c.row)), c.main) << c.row;
  }
  // A row that is not an object reads as an empty one.
  EXPECT_TRUE(branchIsActive(Json(5)));
  EXPECT_FALSE(branchIsMain(Json::array()));
}

// An empty string is a value, not a missing key, so it reads false even with a true fallback.
TEST(BranchReaders, ParseFlagFallsBackOnlyForMissingOrNull) {
  EXPECT_TRUE(branches::parseFlag(Json(), true));
  EXPECT_FALSE(branches::parseFlag(Json()));
  EXPECT_FALSE(branches::parseFlag(Json(""), true));
  EXPECT_FALSE(branches::parseFlag(Json(false), true));
}

// A string is read as a JSON array or split on commas with each part trimmed, and a blank string
// gives no days. Array entries are kept as given, spaces included, and only empty ones are
// dropped.
TEST(BranchReaders, WorkingDays) {
  const struct {
    const char *row;
    QStringList days;
  } cases[] = {
      {R"({"workingDays": "[\"monday\",\"tuesday\"]"})", {"monday", "tuesday"}},
      {R"({"workingDays": "monday,friday"})", {"monday", "friday"}},
      {R"({"workingDays": "monday, friday"})", {"monday", "friday"}},
      {R"({"working_days": "   "})", {}},
      {R"({"workingDays": ["Monday", ""]})", {"Monday"}},
      {R"({"workingDays": [" friday", "sunday"]})", {" friday", "sunday"}},
      {R"({"workingDays": null, "working_days": ["sunday", "monday"]})", {"sunday", "monday"}},
      {R"({"workingDays": "[]"})", {}},
      {R"({})", {}},
  };
  for (const auto &c : cases) EXPECT_EQ(branchWorkingDays(row(c.row)), c.days) << c.row;
}

// Numeric strings parse, non-numeric ones give 0, and 7.9 truncates to 7. A branch id of "0"
// counts as none. A numeric name becomes text, and names are not trimmed. A location of "null" or
// blanks is absent, and the phone is trimmed.
TEST(BranchReaders, IdsNamesAndTexts) {
  EXPECT_EQ(branchId(row(R"({"id": "12"})")), 12);
  EXPECT_EQ(branchId(row(R"({"id": "x"})")), 0);
  EXPECT_EQ(tableRowId(row(R"({"id": 7.9})")), 7);
  EXPECT_EQ(branchIdOf(row(R"({"branch_id": "0"})")), std::nullopt);
  EXPECT_EQ(branchIdOf(row(R"({"branchId": null, "branch_id": 7})")), 7);
  EXPECT_EQ(branchIdOf(row(R"({})")), std::nullopt);
  EXPECT_EQ(branchName(row(R"({"name": 5})")), QStringLiteral("5"));
  EXPECT_EQ(floorName(row(R"({"name": "  Roof  "})")), QStringLiteral("  Roof  "));
  EXPECT_EQ(branchName(row(R"({"name": null})")), QString());
  EXPECT_EQ(branchLocation(row(R"({"location": "null"})")), std::nullopt);
  EXPECT_EQ(branchLocation(row(R"({"location": "   "})")), std::nullopt);
  EXPECT_EQ(branchPhone(row(R"({"phone": " 017 "})")), QStringLiteral("017"));
  EXPECT_EQ(branchManagerName(row(R"({"managerName": null, "manager_name": "Rafi"})")),
            QStringLiteral("Rafi"));
  EXPECT_EQ(branchOpeningTime(row(R"({"opening_time": "09:00:00"})")), QStringLiteral("09:00:00"));
  EXPECT_EQ(sortOrderOf(row(R"({"sort_order": "3"})")), 3);
  EXPECT_EQ(floorNumberOf(row(R"({"floorNumber": 2})")), 2);
  EXPECT_EQ(tableCapacity(row(R"({"capacity": "4"})")), 4);
}

// Rows are taken from a top-level array or from an array under data. Entries that are not objects
// become {}, and a data value that is not an array gives no rows.
TEST(BranchReaders, RowsFromAnswers) {
  EXPECT_EQ(rowsFrom(row(R"({"data": {}})")), Json::array());
  EXPECT_EQ(rowsFrom(row(R"({"rows": []})")), Json::array());
  EXPECT_EQ(rowsFrom(row(R"([1, {"id": 2}])")), row(R"([{}, {"id": 2}])"));
  EXPECT_EQ(rowsFrom(row(R"({"data": [{"id": 3}]})")), row(R"([{"id": 3}])"));
}

// A later duplicate id overwrites the earlier name, as B replaces A. The default branch is the
// first main row by either key, else the first row, else an empty string.
TEST(BranchReaders, NamesByIdAndDefaultBranch) {
  const QMap<qint64, QString> names =
      namesById(row(R"([{"id": 1, "name": "A"}, {"id": 2}, {"id": 1, "name": "B"}])"));
  EXPECT_EQ(names, (QMap<qint64, QString>{{1, QStringLiteral("B")}, {2, QString()}}));

  const struct {
    const char *rows;
    const char *id;
  } cases[] = {
      {R"([{"id": 4}, {"id": 5, "isMain": true}, {"id": 6, "is_main": 1}])", "5"},
      {R"([{"id": 4}, {"id": 5}])", "4"},
      {R"([])", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(defaultBranchId(row(c.rows)), QString::fromLatin1(c.id)) << c.rows;
}

// Short labels keep the first three characters with the first one capitalised. The picker reads
// HH:mm only: a three-part time or an hour past 23 starts at 8:00, an unreadable hour becomes 8
// while the minutes are kept, and unreadable minutes become 0.
TEST(BranchForm, DayLabelsAndPickerStart) {
  EXPECT_EQ(weekDayKeys(), (QStringList{"monday", "tuesday", "wednesday", "thursday", "friday",
                                        "saturday", "sunday"}));
  const struct {
    const char *key;
    const char *label;
  } labels[] = {{"monday", "Mon"}, {"sunday", "Sun"}, {"fr", "Fr"}, {"", ""}};
  for (const auto &c : labels)
    EXPECT_EQ(dayShortLabel(QString::fromLatin1(c.key)), QString::fromLatin1(c.label));

  const struct {
    const char *stored;
    QTime start;
  } starts[] = {
      {"21:30", QTime(21, 30)}, {"09:00:00", QTime(8, 0)}, {"", QTime(8, 0)},
      {"x:15", QTime(8, 15)},   {"10:yy", QTime(10, 0)},   {"25:00", QTime(8, 0)},
  };
  for (const auto &c : starts)
    EXPECT_EQ(pickerStartTime(QString::fromLatin1(c.stored)), c.start) << c.stored;
  EXPECT_EQ(pickedTimeText(QTime(21, 30)), QStringLiteral("21:30"));
  EXPECT_EQ(pickedTimeText(QTime(7, 5)), QStringLiteral("07:05"));
}

// The name and phone are trimmed, and a blank location or empty closing time is sent as null. Days
// keep their given order, and an empty sort field is sent as 0.
TEST(BranchForm, PayloadKeysInOrderWithNulls) {
  BranchFormValues values;
  values.name = QStringLiteral("  Gulshan Branch ");
  values.location = QStringLiteral("   ");
  values.phone = QStringLiteral(" 01711 ");
  values.openingTime = QStringLiteral("08:00");
  values.closingTime = QString();
  values.workingDays = {QStringLiteral("friday"), QStringLiteral("monday")};
  values.sortOrder = QString();
  EXPECT_EQ(dumpJson(branchPayload(values)),
            R"({"name":"Gulshan Branch","slug":"gulshan-branch","location":null,)"
            R"("phone":"01711","email":null,"managerName":null,"managerPhone":null,)"
            R"("openingTime":"08:00","closingTime":null,"workingDays":["friday","monday"],)"
            R"("isMain":false,"isActive":true,"sortOrder":0})");

  // A given slug is trimmed, a blank one comes from the name, and a sort field that is not numeric
  // is sent as 0.
  const struct {
    const char *slug;
    const char *sort;
    const char *sentSlug;
    qint64 sentSort;
  } cases[] = {
      {" My Branch ", "12", "My Branch", 12},
      {"", " 7 ", "gulshan-branch", 7},
      {"", "abc", "gulshan-branch", 0},
  };
  for (const auto &c : cases) {
    values.slug = QString::fromLatin1(c.slug);
    values.sortOrder = QString::fromLatin1(c.sort);
    const Json body = branchPayload(values);
    EXPECT_EQ(body["slug"], c.sentSlug) << c.slug;
    EXPECT_EQ(body["sortOrder"], c.sentSort) << c.sort;
  }
  values.workingDays.clear();
  EXPECT_EQ(branchPayload(values)["workingDays"], Json::array());

  // A name with no letters or digits cannot produce a slug, so the expected value holds only under
  // this pinned clock.
  Clock::setOverride([] { return QDateTime::fromMSecsSinceEpoch(1'700'000'000'000LL); });
  values.name = QStringLiteral("!!!");
  values.slug.clear();
  EXPECT_EQ(branchPayload(values)["slug"], "item-loyw3v28");
  // Clearing the override keeps later tests on the real clock.
  Clock::setOverride({});
}

// Slugs are lowercase, with each run of other characters (spaces, punctuation, underscores)
// collapsed to one hyphen and trimmed at the ends. Bengali letters and digits are kept, while its
// vowel signs act as separators.
TEST(BranchForm, SlugsOfBranchNames) {
  const struct {
    const char *text;
    const char *slug;
  } cases[] = {
      {"Gulshan Branch", "gulshan-branch"},
      {"Branch #2 (North)", "branch-2-north"},
      {"Main_Branch", "main-branch"},
      {"গুলশান", "গ-লশ-ন"},
      {"শাখা ১২", "শ-খ-১২"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(slugify(QString::fromUtf8(c.text)), QString::fromUtf8(c.slug)) << c.text;
}

} // namespace
