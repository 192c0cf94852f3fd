// The fake tenant API's attendance records: the day summary, the range report with its
// employee filter, and a correction that the next read shows.
#include "features/staff/model/attendance_model.h"
#include "state/state_test_fixture.h"

#include <gtest/gtest.h>

namespace kordal {
namespace {

using namespace kordal::staff;

class AttendanceFakeApiTest : public StateTest {
protected:
  // Every read goes through the state's cached read, always under the key "t".
  Json read(const QString &path) { return await(state->cachedRead(QStringLiteral("t"), path)); }
  // Lists displayId of each row in row order, so the tests can compare both order and membership.
  static QList<qint64> ids(const Json &rows) {
    QList<qint64> out;
    for (const Json &row : rows) out << displayId(row);
    return out;
  }
};

TEST_F(AttendanceFakeApiTest, SummaryCountsTheDay) {
  signIn(fake::kAdminEmail);
  const Json day = read(attendanceSummaryPath(QStringLiteral("2025-03-14")));
  EXPECT_EQ(day.at("date"), "2025-03-14");
  // The day has three records; the one with id 0 has no saved record. The counts are checked
  // separately from the records.
  EXPECT_EQ(ids(day.at("records")), QList<qint64>({104, 105, 0}));
  EXPECT_EQ(day.at("checkedIn"), 2);
  EXPECT_EQ(day.at("stillWorking"), 1);
  EXPECT_EQ(day.at("late"), 1);
  EXPECT_EQ(day.at("absent"), 1);
  EXPECT_GT(day.at("totalStaff").get<int>(), 0);
}

TEST_F(AttendanceFakeApiTest, ReportFollowsTheRangeAndTheEmployee) {
  signIn(fake::kAdminEmail);
  const QString from = QStringLiteral("2025-03-01"), to = QStringLiteral("2025-03-14");
  const Json all = read(attendanceReportPath(from, to, QStringLiteral("all")));
  // Totals for the whole range: 7 records and 2 late, with 475 + 475 + 480 + 495 = 1925 minutes
  // worked.
  EXPECT_EQ(ids(all.at("rows")), QList<qint64>({101, 102, 103, 104, 105, 0, 106}));
  EXPECT_EQ(all.at("totals").at("records"), 7);
  EXPECT_EQ(all.at("totals").at("late"), 2);
  EXPECT_EQ(all.at("totals").at("totalMinutes"), 475 + 475 + 480 + 495);

  // Filtering by user id "2" keeps that employee's two rows and a single per-employee entry.
  const Json nusrat = read(attendanceReportPath(from, to, QStringLiteral("2")));
  EXPECT_EQ(ids(nusrat.at("rows")), QList<qint64>({101, 104}));
  ASSERT_EQ(nusrat.at("byEmployee").size(), 1u);
  EXPECT_EQ(nusrat.at("byEmployee")[0].at("name"), "Nusrat Jahan");
  EXPECT_EQ(nusrat.at("byEmployee")[0].at("daysPresent"), 2);

  // A range of one day returns only the three records dated 2025-03-01.
  const Json firstDay = read(attendanceReportPath(from, from, QStringLiteral("all")));
  EXPECT_EQ(ids(firstDay.at("rows")), QList<qint64>({101, 102, 106}));
}

TEST_F(AttendanceFakeApiTest, CorrectionIsReadBack) {
  signIn(fake::kAdminEmail);
  // A correction to record 104 adds a check-out time, so the next summary no longer counts that
  // record as still working.
  await(state->sendMutation(attendanceRecordPath(104),
                            Json{{"checkInAt", "2025-03-14 09:00:00"},
                                 {"checkOutAt", "2025-03-14 18:30:00"},
                                 {"status", "late"}},
                            QStringLiteral("PUT"), OperationKey()));
  const Json day = read(attendanceSummaryPath(QStringLiteral("2025-03-14")));
  const Json &row = day.at("records")[0];
  EXPECT_EQ(row.at("checkOutAt"), "2025-03-14 18:30:00");
  EXPECT_EQ(row.at("status"), "late");
  EXPECT_EQ(day.at("stillWorking"), 0);
  // A correction for an id the fake API does not have makes the mutation throw.
  EXPECT_THROW(await(state->sendMutation(attendanceRecordPath(999), Json{{"status", "late"}},
                                         QStringLiteral("PUT"), OperationKey())),
               std::exception);
}

} // namespace
} // namespace kordal
