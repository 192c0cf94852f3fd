/*
 * Checks the staff model's pure helpers with hand-written JSON rows and texts, with no widgets or
 * server involved. The first tests format server times, days, months, durations and money. Later
 * ones map codes to two-language labels with tones, read rows that may use camelCase or snake_case
 * keys, and unwrap lists. The last ones cover leave records, role names, page figures, per-row
 * permission rules, form validation and the JSON payload built from form values. Across the
 * readers, blank, "null" and zero values are treated as missing rather than as data.
 */
#include "features/staff/model/staff_model.h"

#include <gtest/gtest.h>

using namespace kordal;
using namespace kordal::staff;

namespace {

// Parses a JSON literal so each case can be written inline.
Json row(const char *json) { return parseJson(std::string_view(json)); }
// Expected texts hold the taka sign and Bengali, so they are read as UTF-8.
QString u8(const char *text) { return QString::fromUtf8(text); }

struct ClockCase {
  const char *text;
  const char *clock;
};

// Zoneless texts keep their written time in every zone; zoned ones show in UTC.
const ClockCase kClockCases[] = {
    {"2025-03-01 09:05:00", "09:05 AM"},
    {"2025-03-01T09:05:00", "09:05 AM"},
    {"2025-03-01T09:05:00Z", "09:05 AM"},
    {"2025-03-01T09:05:00+06:00", "03:05 AM"},
    {"2025-03-01T21:40:59.9", "09:40 PM"},
    {"garbage", "garbage"},
    {"null", "-"},
    {"", "-"},
    {"   ", "-"},
};

// Shared by two suites, so the same table, including the UTC conversions, must hold in each run.
void checkClockTexts() {
  for (const ClockCase &c : kClockCases) {
    SCOPED_TRACE(c.text);
    // A +06:00 stamp at 09:05 shows as 03:05 AM in UTC. Fractional seconds are dropped, so
    // 21:40:59.9 gives 09:40 PM. Unparseable text comes back unchanged, while "null" and blanks
    // give "-".
    EXPECT_EQ(clockText(u8(c.text)), u8(c.clock));
  }
  // The time of day uses the 24-hour clock with seconds; the zoned case converts 23:59:07+06:00 to
  // 17:59:07.
  EXPECT_EQ(timeOfDayText(QStringLiteral("2025-03-01 23:59:07")), u"23:59:07");
  EXPECT_EQ(timeOfDayText(QStringLiteral("2025-03-01T23:59:07+06:00")), u"17:59:07");
  // Unlike clockText, this helper gives nothing, rather than echoing, for unparseable or missing
  // input.
  EXPECT_EQ(serverClockText(QStringLiteral("x")), std::nullopt);
  EXPECT_EQ(serverClockText(std::nullopt), std::nullopt);
  // A zoned date shows its UTC day; a zoneless one its written day.
  EXPECT_EQ(dayText(QStringLiteral("2025-03-01T02:00:00+06:00")), u"Feb 28, 2025");
  // Zoneless, so 23:30 keeps its written day.
  EXPECT_EQ(dayText(QStringLiteral("2025-03-01 23:30:00")), u"Mar 1, 2025");
}

TEST(StaffFormats, ServerTimes) { checkClockTexts(); }
TEST(StaffFormatsDhaka, ServerTimes) { checkClockTexts(); }

// dayText and staffDayLabel must agree on every case. A timestamp uses only its date, missing or
// "null" gives "-", and unparseable text is echoed.
TEST(StaffFormats, DaysAndMonths) {
  const struct {
    std::optional<QString> text;
    const char *day;
  } days[] = {
      {QStringLiteral("2025-03-01"), "Mar 1, 2025"},
      {QStringLiteral("2025-12-25T10:00:00"), "Dec 25, 2025"},
      {std::nullopt, "-"},
      {QStringLiteral(""), "-"},
      {QStringLiteral("null"), "-"},
      {QStringLiteral("soon"), "soon"},
  };
  for (const auto &c : days) {
    SCOPED_TRACE(c.day);
    EXPECT_EQ(dayText(c.text), u8(c.day));
    EXPECT_EQ(staffDayLabel(c.text), u8(c.day));
  }
  // The row form adds the weekday, and unparseable text is echoed.
  EXPECT_EQ(rowDateText(QStringLiteral("2025-03-01")), u"Sat, 1 Mar 2025");
  EXPECT_EQ(rowDateText(QStringLiteral("later")), u"later");

  // Only an exact year-month after trimming is named. Month 13, month 00 and an unpadded month are
  // echoed, and empty gives "-".
  const struct {
    const char *text;
    const char *month;
  } months[] = {
      {"2025-03", "March 2025"}, {" 2025-12 ", "December 2025"}, {"2025-13", "2025-13"},
      {"2025-00", "2025-00"},    {"2025-3", "2025-3"},           {"", "-"},
  };
  for (const auto &c : months) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(monthText(u8(c.text)), u8(c.month));
    EXPECT_EQ(staffMonthLabel(u8(c.text)), u8(c.month));
  }
  // The year is zero-padded to four digits, so 987 gives "0987".
  EXPECT_EQ(isoDayOf(QDateTime(QDate(987, 2, 3), QTime(23, 59))), u"0987-02-03");
}

// Minutes are rounded to whole minutes before splitting, so 125.5 becomes 126, that is 2h 6m, and
// 59.6 becomes 1h. A zero minute part is left out. Negative values clamp to 0m.
TEST(StaffFormats, WorkedTime) {
  const struct {
    double minutes;
    const char *text;
  } cases[] = {
      {0, "0m"},    {59, "59m"}, {60, "1h"},  {61, "1h 1m"}, {125.5, "2h 6m"},
      {59.6, "1h"}, {480, "8h"}, {-10, "0m"}, {-0.4, "0m"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.minutes);
    EXPECT_EQ(workedText(c.minutes), u8(c.text));
  }
}

TEST(StaffFormats, NumbersAndMoney) {
  // Numeric strings are accepted; output has the taka sign, thousands grouping and two decimals.
  EXPECT_EQ(moneyText(Json("1234.5")), u8("৳1,234.50"));
  // A negative sign goes after the currency sign.
  EXPECT_EQ(moneyText(Json(-5)), u8("৳-5.00"));
  EXPECT_EQ(moneyText(Json()), u8("৳0.00"));
  EXPECT_EQ(countText(Json(1234)), u"1,234");
  // A string that is not wholly numeric counts as 0.
  EXPECT_EQ(countText(Json("abc12")), u"0");
  // The plain amount has no grouping and no padded decimals.
  EXPECT_EQ(amountText(25000), u"25000");
  EXPECT_EQ(amountText(12.5), u"12.5");
}

TEST(StaffLabels, CodesAndTones) {
  // Known codes map to fixed labels in both languages. An empty code reads as present, and both
  // halfday spellings match. Unknown codes keep their text in both languages, sentence-cased, with
  // a neutral tone.
  const struct {
    const char *code;
    const char *en;
    const char *bn;
    OrderTone tone;
  } attendance[] = {
      {"present", "Present", "উপস্থিত", OrderTone::success},
      {"", "Present", "উপস্থিত", OrderTone::success},
      {"halfday", "Half day", "হাফ ডে", OrderTone::info},
      {"half-day", "Half day", "হাফ ডে", OrderTone::info},
      {"absent", "Absent", "অনুপস্থিত", OrderTone::danger},
      {"holiday", "Holiday", "ছুটির দিন", OrderTone::neutral},
      {"on_duty", "On duty", "On duty", OrderTone::neutral},
      {"Late", "Late", "Late", OrderTone::neutral},
  };
  for (const auto &c : attendance) {
    SCOPED_TRACE(c.code);
    const OrderLabel label = attendanceStatusLabel(u8(c.code));
    EXPECT_EQ(label.en, u8(c.en));
    EXPECT_EQ(label.bn, u8(c.bn));
    EXPECT_EQ(label.tone, c.tone);
  }

  const struct {
    std::optional<QString> type;
    const char *en;
    OrderTone tone;
  } types[] = {
      {std::nullopt, "Staff", OrderTone::neutral},
      {QStringLiteral(""), "Staff", OrderTone::neutral},
      {QStringLiteral("admin"), "Admin", OrderTone::primary},
      {QStringLiteral("Admin"), "Admin", OrderTone::neutral},
      {QStringLiteral("chef"), "Chef", OrderTone::warning},
      {QStringLiteral("rider"), "Rider", OrderTone::success},
      {QStringLiteral("on_call"), "On call", OrderTone::neutral},
  };
  for (const auto &c : types) {
    SCOPED_TRACE(c.en);
    EXPECT_EQ(userTypeLabel(c.type).en, u8(c.en));
    EXPECT_EQ(userTypeLabel(c.type).tone, c.tone);
  }
  EXPECT_EQ(userTypeLabel(QStringLiteral("waiter")).bn, u8("ওয়েটার"));

  EXPECT_EQ(codeToSentence(QStringLiteral("on_call")), u"On call");
  // Surrounding spaces and dashes are stripped, underscores become spaces and only the first
  // letter is capitalised.
  EXPECT_EQ(codeToSentence(QStringLiteral(" -night_shift- ")), u"Night shift");
  EXPECT_EQ(leaveStatusLabel(QStringLiteral("cancelled")).bn, u8("বাতিল"));
  EXPECT_EQ(leaveStatusLabel(QStringLiteral("cancelled")).tone, OrderTone::muted);
  // An unknown leave status keeps its raw code, unlike codeToSentence, and gets a neutral tone.
  EXPECT_EQ(leaveStatusLabel(QStringLiteral("on_hold")).en, u"on_hold");
  EXPECT_EQ(leaveStatusLabel(QStringLiteral("on_hold")).tone, OrderTone::neutral);
  EXPECT_EQ(toneOf(salaryStatusTones(), QStringLiteral("partial")), OrderTone::info);
}

TEST(StaffReaders, AttendanceAndEmployeeRows) {
  // One row mixes key styles and blanks on purpose: the string id is parsed, both blank names fall
  // back to "#12", and the check-in text is trimmed.
  const Json a = row(R"({"user_id": "12", "userName": null, "user_name": "  ",
      "check_in_at": " 2025-03-01 09:05:00 ", "workMinutes": "", "status": " "})");
  EXPECT_EQ(attendanceUserId(a), 12);
  EXPECT_EQ(attendanceDisplayName(a), u"#12");
  EXPECT_EQ(attendanceCheckIn(a), u"2025-03-01 09:05:00");
  EXPECT_EQ(attendanceCheckOut(a), std::nullopt);
  // An empty work-minutes string counts as missing, while a real 0 on the next line is kept.
  EXPECT_EQ(attendanceWorkMinutes(a), std::nullopt);
  // A blank status reads as present.
  EXPECT_EQ(attendanceStatusOf(a), u"present");
  EXPECT_EQ(attendanceWorkMinutes(row(R"({"work_minutes": 0})")), Json(0));

  // With no flag at all a member counts as active.
  EXPECT_TRUE(employeeActive(row(R"({"name": "A"})")));
  EXPECT_FALSE(employeeActive(row(R"({"is_active": 0})")));
  // A null camelCase flag falls through to the snake_case one.
  EXPECT_FALSE(employeeActive(row(R"({"isActive": null, "is_active": false})")));
  // A non-null camelCase flag wins over the snake_case one, and the string "true" counts as true.
  EXPECT_TRUE(employeeActive(row(R"({"isActive": "true", "is_active": false})")));

  // Name is trimmed. An email of "null" reads as an empty string, but a blank phone reads as
  // missing. Image id 0 reads as no image. Kitchen ids keep numbers and numeric strings in their
  // given order, and drop 0, negatives and non-numbers, leaving [3, 1].
  const Json e = row(R"({"id": 7, "name": " Mitu ", "email": "null", "phone": " ",
      "role_id": "3", "imageId": 0, "kitchen_ids": [3, "1", 0, -2, "x"],
      "joining_date": "2024-01-02", "salary": 25000.0})");
  EXPECT_EQ(employeeId(e), 7);
  EXPECT_EQ(employeeNameOf(e), u"Mitu");
  EXPECT_EQ(employeeEmail(e), u"");
  EXPECT_EQ(employeePhone(e), std::nullopt);
  EXPECT_EQ(employeeRoleId(e), 3);
  EXPECT_EQ(employeeImageId(e), std::nullopt);
  EXPECT_EQ(employeeKitchenIds(e), (QList<qint64>{3, 1}));
  EXPECT_EQ(employeeJoiningDate(e), u"2024-01-02");
}

TEST(StaffRows, ListHelpers) {
  // Entries that are not objects become empty objects, so the list keeps its length.
  EXPECT_EQ(rowsOf(row(R"([{"id": 1}, 2])")), row(R"([{"id": 1}, {}])"));
  EXPECT_EQ(staffRows(row(R"({"data": [{"id": 1}]})")), row(R"([{"id": 1}])"));
  // A "data" holding an object rather than an array gives an empty list.
  EXPECT_EQ(rowsOf(row(R"({"data": {"id": 1}})")), Json::array());
  EXPECT_EQ(rowsOf(Json()), Json::array());
  EXPECT_EQ(mapsAt(row(R"({"types": [{"id": 1}, null]})"), "types"), row(R"([{"id": 1}, {}])"));
  EXPECT_EQ(rowsAt(row(R"({"types": {}})"), "types"), Json::array());

  // A later duplicate id replaces an earlier one and names are trimmed, so id 1 maps to "B".
  const auto names = idNameMap(row(R"([{"id": 1, "name": "A"}, {"id": "2"}, {"id": 1,
      "name": " B "}])"));
  EXPECT_EQ(names.value(1), u"B");
  // An id with no name shows as "#" plus the number.
  EXPECT_EQ(nameForId(names, 2), u"#2");
  EXPECT_EQ(nameOrNumber(nameById(Json::array()), 9), u"#9");

  EXPECT_EQ(optionalId(Json()), std::nullopt);
  EXPECT_EQ(optionalId(Json("")), std::nullopt);
  // Zero counts as no id, the same as null and "".
  EXPECT_EQ(optionalId(Json(0)), std::nullopt);
  EXPECT_EQ(optionalId(Json("5")), 5);

  // Takes the first letters of the first two words in upper case. A single word gives its first
  // two letters and a single letter stays one letter. Blank gives "?".
  const struct {
    const char *name;
    const char *initials;
  } initials[] = {
      {"amina  lopez", "AL"}, {" rahim ", "RA"},         {"r", "R"}, {"", "?"},
      {"   ", "?"},           {"Sohel Rana Khan", "SR"},
  };
  for (const auto &c : initials) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(initialsOf(u8(c.name)), u8(c.initials));
  }
}

TEST(StaffLeave, Vocabulary) {
  // An empty status reads as pending, and the row mixes snake_case and camelCase keys.
  const Json app = row(R"({"id": 4, "status": "", "leave_type_id": "2", "start_date": "2025-03-01",
      "endDate": "2025-03-03", "userId": 11, "reason": " "})");
  EXPECT_EQ(leaveStatusOf(app), u"pending");
  EXPECT_EQ(leaveTypeIdOf(app), 2);
  EXPECT_EQ(leaveStartDate(app), u"2025-03-01");
  // No days field is given, and the result is 1 even though the dates span three days.
  EXPECT_EQ(leaveDays(app), 1.0);
  EXPECT_EQ(leaveReason(app), std::nullopt);
  QMap<qint64, QString> people{{11, QStringLiteral("Sohel")}};
  EXPECT_EQ(who(app, people), u"Sohel");
  EXPECT_EQ(typeOf(app, {{2, QStringLiteral("Sick")}}), u"Sick");
  EXPECT_EQ(typeOf(app, {}), u"-");
  EXPECT_EQ(leaveTypeIdOf(row(R"({"leaveTypeId": 0})")), std::nullopt);
  // A fractional days-per-year value of 2.5 comes out as 3, and a missing one as 0.
  EXPECT_EQ(leaveTypeDays(row(R"({"days_per_year": "2.5"})")), 3);
  EXPECT_EQ(leaveTypeDays(row(R"({})")), 0);
  // A leave type with no paid flag counts as paid.
  EXPECT_TRUE(leaveTypePaid(row(R"({})")));
  EXPECT_FALSE(leaveTypePaid(row(R"({"is_paid": false})")));
  // The span counts both ends and crosses the month end: 27 and 28 February and 1 March 2025 make
  // 3. A reversed or unparseable range gives 0.
  EXPECT_EQ(leaveSpanDays(QStringLiteral("2025-02-27"), QStringLiteral("2025-03-01")), 3);
  EXPECT_EQ(leaveSpanDays(QStringLiteral("2025-03-02"), QStringLiteral("2025-03-01")), 0);
  EXPECT_EQ(leaveSpanDays(QStringLiteral("x"), QStringLiteral("2025-03-01")), 0);
}

TEST(StaffPage, RolesAndFigures) {
  // The first role has a blank displayName, so the snake_case display_name is used. The second has
  // "null", so name is used. Id 3.9 becomes 3 with no name, and id "x" reads as 0 under "Broken".
  const Json roles = row(R"([{"id": 1, "displayName": " ", "display_name": "Kitchen lead",
      "name": "kitchen"}, {"id": "2", "displayName": "null", "name": "Floor"},
      {"id": 3.9}, {"id": "x", "name": "Broken"}])");
  const auto names = roleNames(roles);
  EXPECT_EQ(names.value(1), u"Kitchen lead");
  EXPECT_EQ(names.value(2), u"Floor");
  EXPECT_TRUE(names.contains(3));
  EXPECT_EQ(names.value(3), u"");
  EXPECT_EQ(names.value(0), u"Broken");
  // A known role with an empty name gives an empty text, not nothing. An unknown id gives nothing,
  // and so does 0, even though the map holds a key 0.
  EXPECT_EQ(roleNameOf(row(R"({"roleId": 3})"), names), u"");
  EXPECT_EQ(roleNameOf(row(R"({"roleId": 9})"), names), std::nullopt);
  EXPECT_EQ(roleNameOf(row(R"({"roleId": 0})"), names), std::nullopt);

  // No flag counts as active; inactive salaries are left out; "" adds 0.
  const StaffFigures figures = staffFigures(row(R"([
      {"salary": "12000.50"}, {"salary": 3000, "isActive": true},
      {"salary": 9999, "isActive": false}, {"salary": ""}, {}])"));
  // All five rows count toward the total.
  EXPECT_EQ(figures.total, 5);
  // Only the explicit false is inactive.
  EXPECT_EQ(figures.active, 4);
  // 12000.50 plus 3000, with the empty salary and the missing one adding 0, gives 15000.5.
  EXPECT_DOUBLE_EQ(figures.payroll, 15000.5);
}

TEST(StaffPage, RowRules) {
  const Json own = row(R"({"id": 3, "type": "staff"})");
  const Json adminRow = row(R"({"id": 1, "type": "admin"})");
  const Json waiter = row(R"({"id": 11, "type": "waiter"})");
  // Going by the cases, the viewer's first two flags act as edit and delete permissions, the third
  // marks an admin, and the last is the viewer's own id. The expected rules are reset, edit and
  // remove. Reset follows edit, nobody removes their own row, and only an admin may touch an admin
  // row.
  const struct {
    const char *name;
    StaffViewer viewer;
    Json row;
    StaffRowRules rules;
  } cases[] = {
      {"own row", {true, true, false, 3}, own, {false, true, false}},
      {"admin row, manager", {true, true, false, 3}, adminRow, {false, false, false}},
      {"admin row, admin", {true, true, true, 3}, adminRow, {true, true, true}},
      {"own admin row, admin", {true, true, true, 1}, adminRow, {false, true, false}},
      {"edit only", {true, false, false, 3}, waiter, {true, true, false}},
      {"delete only", {false, true, false, 3}, waiter, {false, false, true}},
      {"signed out", {false, false, false, std::nullopt}, waiter, {false, false, false}},
      {"no own id", {true, true, false, std::nullopt}, waiter, {true, true, true}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const StaffRowRules rules = staffRowRules(c.viewer, c.row);
    EXPECT_EQ(rules.reset, c.rules.reset);
    EXPECT_EQ(rules.edit, c.rules.edit);
    EXPECT_EQ(rules.remove, c.rules.remove);
  }
}

TEST(StaffForm, Validation) {
  const struct {
    const char *name;
    bool isNew;
    const char *fullName;
    const char *email;
    const char *password;
    std::optional<StaffFieldError> nameError;
    std::optional<StaffFieldError> emailError;
    std::optional<StaffFieldError> passwordError;
  } cases[] = {
      {"all empty, new", true, " ", "", "", StaffFieldError::required, StaffFieldError::required,
       StaffFieldError::required},
      {"no dot after @", true, "A", "a@b", "12345678", {}, StaffFieldError::invalidEmail, {}},
      {"two @", true, "A", "a@b@c.com", "12345678", {}, StaffFieldError::invalidEmail, {}},
      {"inner space", true, "A", "a b@c.com", "12345678", {}, StaffFieldError::invalidEmail, {}},
      {"spaces around", true, "A", "  a@b.co  ", "12345678", {}, {}, {}},
      {"seven in spaces",
       true,
       "A",
       "a@b.co",
       "  1234567  ",
       {},
       {},
       StaffFieldError::passwordTooShort},
      {"eight", true, "A", "a@b.co", "12345678", {}, {}, {}},
      {"edit, none", false, "A", "a@b.co", "", {}, {}, {}},
      {"edit, short", false, "A", "a@b.co", "abc", {}, {}, StaffFieldError::passwordTooShort},
      {"edit, blanks", false, "A", "a@b.co", "    ", {}, {}, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    StaffFormValues v;
    v.isNew = c.isNew;
    v.name = u8(c.fullName);
    v.email = u8(c.email);
    v.password = u8(c.password);
    const StaffFormErrors errors = validateStaffForm(v);
    EXPECT_EQ(errors.name, c.nameError);
    EXPECT_EQ(errors.email, c.emailError);
    EXPECT_EQ(errors.password, c.passwordError);
  }
  // The reset dialog applies the same eight-character minimum after trimming.
  EXPECT_FALSE(resetPasswordAccepted(QStringLiteral("  1234567 ")));
  EXPECT_TRUE(resetPasswordAccepted(QStringLiteral(" 12345678 ")));
}

TEST(StaffForm, PayloadText) {
  const Json chef = row(R"({"id": 21, "name": "Mitu", "email": "mitu@demo.test",
      "type": "chef", "kitchenIds": [3, 1], "roleId": 2, "salary": 25000.0,
      "monthly_working_hours": 130, "imageId": 9, "image": "staff/9.png", "isActive": false})");
  // Salary keeps the row's decimal text "25000.0", and the inactive flag is carried over.
  StaffFormValues edit = staffFormValues(chef);
  EXPECT_EQ(edit.salary, u"25000.0");
  EXPECT_EQ(edit.monthlyHours, u"130");
  EXPECT_EQ(edit.roleId, u"2");
  EXPECT_FALSE(edit.isActive);
  // Empty phone, address and joining date go out as null. Role id becomes a number, while salary
  // and hours stay strings. A chef's kitchen ids are sorted, so [3, 1] becomes [1,3].
  EXPECT_EQ(dumpJson(staffPayload(edit)),
            R"({"name":"Mitu","email":"mitu@demo.test","type":"chef","phone":null,)"
            R"("address":null,"roleId":2,"salary":"25000.0","monthlyWorkingHours":"130",)"
            R"("joiningDate":null,"isActive":false,"imageId":9,"image":"staff/9.png",)"
            R"("kitchenIds":[1,3]})");

  edit.type = QStringLiteral("waiter");
  edit.roleId = QString();
  // A waiter sends an empty kitchen list even though the values still hold [3, 1], and an empty
  // role goes out as null.
  EXPECT_EQ(dumpJson(staffPayload(edit)),
            R"({"name":"Mitu","email":"mitu@demo.test","type":"waiter","phone":null,)"
            R"("address":null,"roleId":null,"salary":"25000.0","monthlyWorkingHours":"130",)"
            R"("joiningDate":null,"isActive":false,"imageId":9,"image":"staff/9.png",)"
            R"("kitchenIds":[]})");

  StaffFormValues fresh = staffFormValues(std::nullopt);
  fresh.name = QStringLiteral(" New Waiter ");
  fresh.email = QStringLiteral(" new@demo.test ");
  fresh.password = QStringLiteral("  secret12  ");
  fresh.phone = QStringLiteral(" 01711 ");
  fresh.salary = QStringLiteral("15000");
  fresh.monthlyHours = QStringLiteral("130");
  fresh.roleId = QStringLiteral("x");
  fresh.type = QStringLiteral("waiter");
  fresh.joiningDate = QStringLiteral("2025-03-09");
  fresh.imageId = 4; // never sent for a new member
  // Texts are trimmed. A role id that is not a number goes out as null, a new member defaults to
  // active, and the image fields are null. The password is appended last. This new waiter's
  // payload has no kitchenIds key at all, unlike the edited waiter's empty list.
  EXPECT_EQ(dumpJson(staffPayload(fresh)),
            R"({"name":"New Waiter","email":"new@demo.test","type":"waiter","phone":"01711",)"
            R"("address":null,"roleId":null,"salary":"15000","monthlyWorkingHours":"130",)"
            R"("joiningDate":"2025-03-09","isActive":true,"imageId":null,"image":null,)"
            R"("password":"secret12"})");

  // A chef without a kitchen sends an empty list; chosen ones go out ascending.
  fresh.type = QStringLiteral("chef");
  EXPECT_EQ(staffPayload(fresh)["kitchenIds"], Json::array());
  fresh.kitchenIds = {9, 3, 27, 1, 14, 8, 120, 5};
  EXPECT_EQ(dumpJson(staffPayload(fresh)["kitchenIds"]), "[1,3,5,8,9,14,27,120]");
}

TEST(StaffForm, OfferedRolesAndTypes) {
  // Role 2 is inactive through camelCase isActive, while role 3 is marked active through the
  // snake_case key.
  const Json roles = row(R"([{"id": 1, "name": "Cook"}, {"id": 2, "name": "Old", "isActive": false},
      {"id": 3, "name": "Host", "is_active": true}])");
  EXPECT_EQ(offeredRoles(roles, std::nullopt),
            (QList<StaffRoleOption>{{QStringLiteral("Cook"), QStringLiteral("1")},
                                    {QStringLiteral("Host"), QStringLiteral("3")}}));
  // An inactive role is still offered when it is the member's current role, and it keeps its place
  // in the list.
  EXPECT_EQ(offeredRoles(roles, 2),
            (QList<StaffRoleOption>{{QStringLiteral("Cook"), QStringLiteral("1")},
                                    {QStringLiteral("Old"), QStringLiteral("2")},
                                    {QStringLiteral("Host"), QStringLiteral("3")}}));
  // Admin is offered, first, only when the flag is true.
  EXPECT_EQ(offeredUserTypes(false), (QStringList{"waiter", "chef", "staff", "rider"}));
  EXPECT_EQ(offeredUserTypes(true), (QStringList{"admin", "waiter", "chef", "staff", "rider"}));
}

} // namespace
