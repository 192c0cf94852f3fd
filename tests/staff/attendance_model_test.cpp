/*
 * Tests the attendance model helpers without a server: cache keys and request paths, date range
 * editing, row ids, export names and the time picker's start. Most cases concern the time draft,
 * which holds a check-in or check-out between the text the server sent and the text sent back. A
 * draft is made from the sent value and may be picked or cleared. It is then turned back into text
 * for a given date, and two drafts are compared by the order check before the correction body is
 * built.
 */
#include "features/staff/model/attendance_model.h"

#include <gtest/gtest.h>

using namespace kordal;
using namespace kordal::staff;

namespace {

Json attendanceRow(const char *json) { return parseJson(std::string_view(json)); }
QString q(const char *text) { return QString::fromUtf8(text); }
// Turns a null pointer into nullopt, so a case table can stand for a missing value.
std::optional<QString> maybe(const char *text) {
  return text ? std::optional<QString>(q(text)) : std::nullopt;
}

TEST(AttendanceModel, ReadKeysAndPaths) {
  EXPECT_EQ(attendanceSummaryKey(q("2025-03-14")), q("attendance-summary-2025-03-14"));
  EXPECT_EQ(attendanceSummaryPath(q("2025-03-14")),
            q("/api/tenant/attendance/summary?date=2025-03-14"));
  const QString from = q("2025-03-01"), to = q("2025-03-14");
  // The filter "all" leaves the user id out of both the key and the path; any other filter adds
  // "_7" to the key and "&userId=7" to the path.
  EXPECT_EQ(attendanceReportKey(from, to, q("all")), q("attendance-report-2025-03-01_2025-03-14"));
  EXPECT_EQ(attendanceReportPath(from, to, q("all")),
            q("/api/tenant/attendance?from=2025-03-01&to=2025-03-14"));
  EXPECT_EQ(attendanceReportKey(from, to, q("7")), q("attendance-report-2025-03-01_2025-03-14_7"));
  EXPECT_EQ(attendanceReportPath(from, to, q("7")),
            q("/api/tenant/attendance?from=2025-03-01&to=2025-03-14&userId=7"));
}

TEST(AttendanceModel, FromMovesAnEarlierToButToMovesNothing) {
  // A from date later than the current to date carries to along with it. A to date earlier than
  // from is kept as given, leaving an inverted range.
  const AttendanceRange march{q("2025-03-14"), q("2025-03-14")};
  EXPECT_EQ(attendanceWithFrom(march, q("2025-03-20")),
            (AttendanceRange{q("2025-03-20"), q("2025-03-20")}));
  EXPECT_EQ(attendanceWithFrom(march, q("2025-03-01")),
            (AttendanceRange{q("2025-03-01"), q("2025-03-14")}));
  EXPECT_EQ(attendanceWithTo(march, q("2025-03-10")),
            (AttendanceRange{q("2025-03-14"), q("2025-03-10")}));
}

TEST(AttendanceModel, RowIdsAndExportNames) {
  const Json saved = attendanceRow(R"({"id": 41, "userId": 12, "attendanceDate": "2025-03-14"})");
  // A row with id 0 counts as unsaved, so its ids fall back to the user id and, for a record, the
  // user id plus the date. The snake_case keys are read as well as the camelCase ones.
  const Json unsaved =
      attendanceRow(R"({"id": 0, "user_id": 12, "attendance_date": "2025-03-14"})");
  EXPECT_EQ(attendanceRosterRowId(saved), q("41"));
  EXPECT_EQ(attendanceRecordRowId(saved), q("41"));
  EXPECT_EQ(attendanceRosterRowId(unsaved), q("12"));
  EXPECT_EQ(attendanceRecordRowId(unsaved), q("12-2025-03-14"));
  EXPECT_EQ(attendanceEmployeeRowId(attendanceRow(R"({"user_id": 9, "name": "Rafi"})")), q("9"));
  EXPECT_EQ(attendanceRecordPath(41), q("/api/tenant/attendance/41"));
  EXPECT_EQ(attendanceExportFileName(q("2025-03-01"), q("2025-03-14")),
            q("attendance_2025-03-01_to_2025-03-14.csv"));
  EXPECT_EQ(attendancePeriodText(q("2025-03-01"), q("2025-03-14")), q("2025-03-01 → 2025-03-14"));
  EXPECT_EQ(attendanceFilterId(q("12")), 12);
  // The filter "all" gives id 0.
  EXPECT_EQ(attendanceFilterId(q("all")), 0);
}

TEST(AttendanceModel, PickerStartIsAlwaysAValidTime) {
  // The hour and the minute fall back separately, to 9 and 0. For example, "25:10:00" keeps its
  // minute and gives 09:10, "10:75:00" keeps its hour and gives 10:00, and "0930" has no colon and
  // gives 09:00.
  const struct {
    const char *value;
    QTime start;
  } cases[] = {
      {nullptr, QTime(9, 0)},  {"", QTime(9, 0)},          {"0930", QTime(9, 0)},
      {"ab:30", QTime(9, 30)}, {"14:xx", QTime(14, 0)},    {"18:45:00", QTime(18, 45)},
      {"07:05", QTime(7, 5)},  {"25:10:00", QTime(9, 10)}, {"10:75:00", QTime(10, 0)},
      {"-1:-1", QTime(9, 0)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value ? c.value : "none");
    const QTime start = attendancePickStart(maybe(c.value));
    EXPECT_TRUE(start.isValid());
    EXPECT_EQ(start, c.start);
  }
  // The picked text always ends in ":00", so the seconds of the picked time are dropped.
  EXPECT_EQ(attendancePickedText(QTime(18, 30, 42)), q("18:30:00"));
  EXPECT_EQ(attendancePickedText(QTime(7, 5)), q("07:05:00"));
}

enum class Edit { none, pick, clear };

// One sent value, an optional edit to it, and the date used to turn the draft back into text.
struct SentCase {
  const char *sent;
  Edit edit;
  QTime picked;
  const char *date;
  const char *shown;    // the time of day the sheet opens with
  const char *expected; // the text sent back
};

// Untouched times go back as the server sent them; only a pick or a clear changes one.
const SentCase kSentCases[] = {
    {"2025-03-01 09:05:30", Edit::none, {}, "2025-03-01", "09:05:30", "2025-03-01 09:05:30"},
    {"2025-03-01T03:05:00Z", Edit::none, {}, "2025-03-01", "03:05:00", "2025-03-01T03:05:00Z"},
    {"2025-03-01T09:05:00+06:00",
     Edit::none,
     {},
     "2025-03-01",
     "03:05:00",
     "2025-03-01T09:05:00+06:00"},
    {"09:15:00", Edit::none, {}, "2025-03-01", nullptr, "09:15:00"},
    {nullptr, Edit::none, {}, "2025-03-01", nullptr, ""},
    {"2025-03-01 17:00:00", Edit::clear, {}, "2025-03-01", "17:00:00", ""},
    {nullptr, Edit::pick, QTime(18, 30), "2025-03-14", nullptr, "2025-03-14 18:30:00"},
    {"2025-03-01T03:05:00Z", Edit::pick, QTime(4, 0), "2025-03-01", "03:05:00",
     "2025-03-01 04:00:00"},
};

TEST(AttendanceModel, SentTimes) {
  for (const SentCase &c : kSentCases) {
    SCOPED_TRACE(c.sent ? c.sent : "none");
    AttendanceTimeDraft draft = attendanceTimeDraft(maybe(c.sent));
    // A zoned value is shown as its UTC time of day: 09:05+06:00 shows as 03:05. A bare time has
    // no shown value.
    EXPECT_EQ(draft.value, maybe(c.shown));
    if (c.edit == Edit::pick) pickAttendanceTime(draft, c.picked);
    if (c.edit == Edit::clear) clearAttendanceTime(draft);
    EXPECT_EQ(attendanceSentTime(draft, q(c.date)), q(c.expected));
  }
}

// Sent check-in and check-out values, the times picked for each (an invalid QTime means no pick),
// and whether the order check accepts the pair.
struct OrderCase {
  const char *in;
  const char *out;
  QTime pickIn;
  QTime pickOut;
  bool accepted;
};

TEST(AttendanceModel, OrderCheckComparesTheSentDateTimes) {
  const OrderCase cases[] = {
      {nullptr, nullptr, QTime(9, 0), QTime(8, 59), false},
      {nullptr, nullptr, QTime(9, 0), QTime(9, 0), true},
      {nullptr, nullptr, QTime(9, 0), QTime(17, 0), true},
      {nullptr, nullptr, QTime(9, 0), QTime(), true},
      // An overnight shift saved untouched.
      {"2025-03-01 22:00:00", "2025-03-02 06:00:00", QTime(), QTime(), true},
      // Only the check-in picked, still before the next morning's check-out.
      {"2025-03-01 22:00:00", "2025-03-02 06:00:00", QTime(23, 0), QTime(), true},
      // A zoned check-out read as its instant: 10:00+06:00 is 04:00 UTC, before 09:00.
      {"2025-03-01 09:00:00", "2025-03-01T10:00:00+06:00", QTime(), QTime(), false},
      // A bare time cannot be read: no check.
      {"2025-03-01 09:00:00", "08:00:00", QTime(), QTime(), true},
  };
  for (const OrderCase &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.in ? c.in : "none") << " / " << (c.out ? c.out : "none") << " "
                 << c.pickIn.toString().toStdString() << " " << c.pickOut.toString().toStdString());
    AttendanceTimeDraft in = attendanceTimeDraft(maybe(c.in));
    AttendanceTimeDraft out = attendanceTimeDraft(maybe(c.out));
    if (c.pickIn.isValid()) pickAttendanceTime(in, c.pickIn);
    if (c.pickOut.isValid()) pickAttendanceTime(out, c.pickOut);
    // With a date of 2025-03-01, a check-in picked at 09:00 and a check-out picked at 08:59 is
    // refused; an equal check-out or an unpicked, empty one is accepted.
    EXPECT_EQ(attendanceOrderAccepted(in, out, q("2025-03-01")), c.accepted);
  }
}

TEST(AttendanceModel, CorrectionBodyKeepsItsKeyOrder) {
  AttendanceTimeDraft in = attendanceTimeDraft(q("2025-03-01 09:05:30"));
  AttendanceTimeDraft out = attendanceTimeDraft(q("2025-03-01 17:00:00"));
  clearAttendanceTime(out);
  EXPECT_EQ(attendanceCorrectionBody(in, out, q("late"), q("2025-03-01")).dump(),
            R"({"checkInAt":"2025-03-01 09:05:30","checkOutAt":"","status":"late"})");
  // The status choices are compared as an ordered list, so reordering them fails this test as
  // well.
  EXPECT_EQ(attendanceStatusChoices(), QStringList({q("present"), q("late"), q("half-day"),
                                                    q("absent"), q("leave"), q("holiday")}));
}

} // namespace
