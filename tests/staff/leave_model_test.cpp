/*
 * Unit tests for the leave helpers of the staff model. They cover figures and status filters over
 * application lists, readers that accept camel-case and snake-case keys, the text written to CSV,
 * and the JSON bodies built from form input. Each test parses literal JSON through leaveRow and
 * compares a helper's result, so no server or widget is involved. The last group depends on the
 * process time zone and expects the zone named in its comment.
 */
#include "features/staff/model/leave_model.h"
#include "features/staff/model/staff_model.h"

#include <gtest/gtest.h>

using namespace kordal;
using namespace kordal::staff;

namespace leave_model_test {

// Parses any JSON literal, arrays and the empty object included, not just one row.
Json leaveRow(const char *json) { return parseJson(std::string_view(json)); }

// Six applications that mix userId with user_id and include a missing status, missing days and
// string days, so the readers below meet each spelling.
const char *const kLeaveApplications = R"([
  {"id": 1, "userId": 5, "leaveTypeId": 2, "status": "pending", "days": 2},
  {"id": 2, "userId": 6, "leaveTypeId": 9, "status": "approved"},
  {"id": 3, "user_id": 7, "status": "approved", "days": "2.5"},
  {"id": 4, "userId": 5, "status": "cancelled", "days": 4},
  {"id": 5, "userId": 5, "days": 3},
  {"id": 6, "userId": 5, "status": "rejected", "days": 1}
])";

TEST(LeaveModel, FiguresCountEveryApplicationWhateverTheFilter) {
  const Json all = leaveRow(kLeaveApplications);
  const LeaveFigures figures = leaveFigures(all);
  // No status reads as pending; no "days" counts as one day.
  EXPECT_EQ(figures.pending, 2);
  // Only approved rows add days. The row without days counts 1, plus 2.5 read from the string
  // "2.5", gives 3.5; the cancelled and rejected rows are left out.
  EXPECT_DOUBLE_EQ(figures.approvedDays, 3.5);
  // An empty object, which is not a list, gives zero pending.
  EXPECT_EQ(leaveFigures(leaveRow("{}")).pending, 0);
}

TEST(LeaveModel, StatusFilterKeepsOnlyItsRows) {
  const Json all = leaveRow(kLeaveApplications);
  struct Case {
    const char *status;
    std::vector<qint64> ids;
  };
  // "all" keeps every row in its order. An unknown status keeps none; it does not fall back to
  // all.
  const Case cases[] = {
      {"pending", {1, 5}}, {"approved", {2, 3}},        {"cancelled", {4}},
      {"rejected", {6}},   {"all", {1, 2, 3, 4, 5, 6}}, {"unknown", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.status);
    std::vector<qint64> ids;
    for (const Json &r : filterLeaveApplications(all, QString::fromUtf8(c.status)))
      ids.push_back(leaveId(r));
    EXPECT_EQ(ids, c.ids);
  }
}

// A type id that is missing, or absent from the map, reads as "-". An applicant missing from the
// people map reads as # and the id, taken here from the snake-case user_id.
TEST(LeaveModel, ApplicationReadersNameUnknownTypesAndApplicants) {
  const Json all = leaveRow(kLeaveApplications);
  const QMap<qint64, QString> types{{2, QStringLiteral("Casual")}};
  const QMap<qint64, QString> people{{5, QStringLiteral("Rina")}};
  EXPECT_EQ(typeOf(all[0], types), u"Casual");
  EXPECT_EQ(typeOf(all[1], types), u"-");
  EXPECT_EQ(typeOf(all[2], types), u"-");
  EXPECT_EQ(who(all[0], people), u"Rina");
  EXPECT_EQ(who(all[2], people), u"#7");
  // A row with no days counts as one day.
  EXPECT_DOUBLE_EQ(leaveDays(all[1]), 1.0);
}

// Whole numbers keep one decimal for the CSV. Missing, null and numeric-string days follow the
// same rules as leaveDays.
TEST(LeaveModel, ExportDaysKeepOneDecimalForWholeNumbers) {
  struct Case {
    const char *row;
    const char *text;
  };
  const Case cases[] = {
      {R"({"days": 2})", "2.0"},    {R"({})", "1.0"},
      {R"({"days": null})", "1.0"}, {R"({"days": 2.5})", "2.5"},
      {R"({"days": "3"})", "3.0"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(leaveDaysCsvText(leaveRow(c.row)), QString::fromUtf8(c.text));
  }
}

// The balance readers accept both key spellings and trim names. A missing name reads as empty
// text.
TEST(LeaveModel, BalanceRowsShowTheServersFigures) {
  const Json limited = leaveRow(R"({"userId": 5, "leaveTypeId": 2, "userName": " Rina ",
      "leaveTypeName": "Casual", "allowed": 12, "approved": 2.5, "pending": 1, "remaining": 8.5})");
  const Json open = leaveRow(R"({"user_id": 6, "leave_type_id": 3, "user_name": "Sumon",
      "leave_type_name": "Unpaid", "allowed": 0, "remaining": null})");
  // The row id joins the user id and the type id with a dash.
  EXPECT_EQ(leaveBalanceRowId(limited), u"5-2");
  EXPECT_EQ(leaveBalanceRowId(open), u"6-3");
  EXPECT_EQ(leaveBalanceUserName(limited), u"Rina");
  EXPECT_EQ(leaveBalanceTypeName(open), u"Unpaid");
  EXPECT_EQ(leaveBalanceUserName(leaveRow("{}")), u"");
  EXPECT_EQ(leaveBalanceAllowed(limited), 12.0);
  // An allowance of 0 means no yearly limit, so it reads as nullopt, just as -1 does.
  EXPECT_EQ(leaveBalanceAllowed(open), std::nullopt);
  EXPECT_EQ(leaveBalanceAllowed(leaveRow(R"({"allowed": -1})")), std::nullopt);
  EXPECT_EQ(leaveBalanceRemaining(limited), 8.5);
  EXPECT_EQ(leaveBalanceRemaining(open), std::nullopt);
  EXPECT_EQ(leaveBalanceRemaining(leaveRow("{}")), std::nullopt);
  // Unlike the allowance, a remaining of 0 is a real figure, not a missing one.
  EXPECT_EQ(leaveBalanceRemaining(leaveRow(R"({"remaining": 0})")), 0.0);
  EXPECT_EQ(leaveBalanceFigure(limited, "approved"), u"2.5");
  // A missing figure prints as 0, and figures print without a trailing .0.
  EXPECT_EQ(leaveBalanceFigure(open, "pending"), u"0");
}

// Days per year round to the nearest whole number, so 12.6 gives 13. A missing value is 0, and
// paid defaults to true when neither paid key is present.
TEST(LeaveModel, TypeDaysRoundAndPaidDefaultsOn) {
  struct Case {
    const char *row;
    qint64 days;
    bool paid;
  };
  const Case cases[] = {
      {R"({"daysPerYear": 12.6})", 13, true},
      {R"({"daysPerYear": 0, "isPaid": false})", 0, false},
      {R"({"days_per_year": "10", "is_paid": true})", 10, true},
      {R"({})", 0, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(leaveTypeDays(leaveRow(c.row)), c.days);
    EXPECT_EQ(leaveTypePaid(leaveRow(c.row)), c.paid);
  }
}

// A note that is blank after trimming is sent as JSON null; any other note is sent as its trimmed
// text.
TEST(LeaveModel, ReviewBodySendsTheTrimmedNoteOrNull) {
  EXPECT_EQ(dumpJson(leaveReviewBody(QStringLiteral("approve"), QStringLiteral("  "))),
            R"({"action":"approve","note":null})");
  EXPECT_EQ(dumpJson(leaveReviewBody(QStringLiteral("reject"), QStringLiteral(" too busy "))),
            R"({"action":"reject","note":"too busy"})");
}

// Empty text sends 0 and still counts as readable. Fractions, negatives, letters and trailing
// words are unreadable and send 0. Grouping commas are accepted, and so are the digits of another
// script, as the rows expecting 0 and 14 show.
TEST(LeaveModel, TypeBodyReadsTheWholeDaysText) {
  struct Case {
    const char *days;
    qint64 sent;
    bool readable;
  };
  const Case cases[] = {{"", 0, true},    {"7", 7, true},        {"০", 0, true},
                        {"১৪", 14, true}, {"1,000", 1000, true}, {"12.5", 0, false},
                        {"-3", 0, false}, {"abc", 0, false},     {"14 days", 0, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.days);
    EXPECT_EQ(leaveTypeDaysFromText(QString::fromUtf8(c.days)), c.sent);
    EXPECT_EQ(leaveTypeDaysReadable(QString::fromUtf8(c.days)), c.readable);
  }
  // The type body trims the name and sends daysPerYear as an integer, followed by both flags.
  EXPECT_EQ(dumpJson(leaveTypeBody(QStringLiteral("  Sick "), QStringLiteral("14"), false, true)),
            R"({"name":"Sick","daysPerYear":14,"isPaid":false,"isActive":true})");
}

// A type id text that is not a number becomes null, and so does a reason that is blank after
// trimming. The dates pass through unchanged.
TEST(LeaveModel, ApplyBodyNullsUnreadableTypeAndBlankReason) {
  EXPECT_EQ(
      dumpJson(leaveApplyBody(QStringLiteral("abc"), QStringLiteral("2025-03-30"),
                              QStringLiteral("2025-03-31"), QStringLiteral("   "))),
      R"({"leaveTypeId":null,"startDate":"2025-03-30","endDate":"2025-03-31","reason":null})");
  EXPECT_EQ(
      dumpJson(leaveApplyBody(QStringLiteral("3"), QStringLiteral("2025-04-01"),
                              QStringLiteral("2025-04-02"), QStringLiteral(" family "))),
      R"({"leaveTypeId":3,"startDate":"2025-04-01","endDate":"2025-04-02","reason":"family"})");
}

// Both ends count, so equal dates give 1. An end before the start gives 0, and so does an
// unreadable date. A span that crosses a 28-day February's end gives 4.
TEST(LeaveModel, SpanDaysCountCalendarDates) {
  struct Case {
    const char *start;
    const char *end;
    qint64 days;
  };
  const Case cases[] = {
      {"2025-03-10", "2025-03-10", 1}, {"2025-03-10", "2025-03-09", 0},
      {"x", "2025-03-10", 0},          {"2025-03-30", "2025-03-31", 2},
      {"2025-02-27", "2025-03-02", 4}, {"2024-12-31", "2025-01-01", 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.end);
    EXPECT_EQ(leaveSpanDays(QString::fromUtf8(c.start), QString::fromUtf8(c.end)), c.days);
  }
}

// A later start moves the end up to it. An end already on or after the start stays where it is.
TEST(LeaveModel, LaterStartMovesTheEnd) {
  EXPECT_EQ(endAfterStart(QStringLiteral("2025-03-12"), QStringLiteral("2025-03-10")),
            u"2025-03-12");
  EXPECT_EQ(endAfterStart(QStringLiteral("2025-03-08"), QStringLiteral("2025-03-10")),
            u"2025-03-10");
}

// The type name prefers the row's own trimmed name over the lookup by id. The note prefers a
// non-blank admin note over the reason, and both blank or missing give nullopt.
TEST(LeaveModel, OwnLeaveRowsNameTheTypeAndNote) {
  const QMap<qint64, QString> types{{2, QStringLiteral("Casual")}};
  struct Case {
    const char *row;
    const char *type;
    std::optional<const char *> note;
  };
  const Case cases[] = {
      {R"({"leaveTypeName": " Sick ", "leaveTypeId": 2, "adminNote": " ok ", "reason": "flu"})",
       "Sick", "ok"},
      {R"({"leave_type_id": 2, "admin_note": " ", "reason": " flu "})", "Casual", "flu"},
      {R"({"leaveTypeId": 9})", "-", std::nullopt},
      {R"({})", "-", std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(myLeaveTypeName(leaveRow(c.row), types), QString::fromUtf8(c.type));
    const auto note = myLeaveNote(leaveRow(c.row));
    if (c.note) {
      EXPECT_EQ(note, QString::fromUtf8(*c.note));
    } else {
      EXPECT_EQ(note, std::nullopt);
    }
  }
}

// The first balance with a given type id wins, so type 1 gives 2.5 and not 9. A null remaining and
// an absent type both give nullopt.
TEST(LeaveModel, OwnBalancesGiveRemainingAndPaid) {
  const Json balances = leaveRow(R"([
    {"leaveTypeId": 1, "remaining": 2.5, "isPaid": true},
    {"leave_type_id": 2, "remaining": null, "is_paid": false},
    {"leaveTypeId": 1, "remaining": 9}
  ])");
  EXPECT_EQ(remainingForType(balances, 1), 2.5);
  EXPECT_EQ(remainingForType(balances, 2), std::nullopt);
  EXPECT_EQ(remainingForType(balances, 3), std::nullopt);
  EXPECT_TRUE(myBalancePaid(balances[0]));
  EXPECT_FALSE(myBalancePaid(balances[1]));
}

} // namespace leave_model_test

namespace leave_model_test {

// Runs with TZ=Europe/Berlin where the zoned entries exist: a change of summer time between the
// two dates adds no day and takes none.
TEST(LeaveSpanBerlin, SummerTimeChangesCountWholeDays) {
  // Each span is two calendar days even though one of the local days lasts 23 or 25 hours, so a
  // count made from elapsed hours would be off by one.
  EXPECT_EQ(leaveSpanDays(QStringLiteral("2025-03-30"), QStringLiteral("2025-03-31")), 2);
  EXPECT_EQ(leaveSpanDays(QStringLiteral("2025-03-29"), QStringLiteral("2025-03-30")), 2);
  EXPECT_EQ(leaveSpanDays(QStringLiteral("2025-10-26"), QStringLiteral("2025-10-27")), 2);
}

} // namespace leave_model_test
