// The fake API's leave routes as the leave pages use them, through the app state.
#include "features/staff/model/leave_model.h"
#include "features/staff/model/staff_model.h"
#include "state/state_test_fixture.h"

#include <gtest/gtest.h>

namespace kordal {

// Requests go through the app state's cachedRead and sendMutation to the fake API, with no screen
// built.
class LeaveRoutesTest : public StateTest {};

TEST_F(LeaveRoutesTest, OwnLeaveIsPerUserAndApplyCountsCalendarDays) {
  signIn(fake::kCashierEmail);
  const Json before = await(
      state->cachedRead(QStringLiteral("leaves-me~2"), QStringLiteral("/api/tenant/leaves/me")));
  // mapsAt pulls the named list out of the answer. The cashier has one application, still pending.
  const Json applications = staff::mapsAt(before, "applications");
  ASSERT_EQ(applications.size(), 1u);
  EXPECT_EQ(staff::leaveStatusOf(applications[0]), u"pending");
  // An empty type map still gives the name, because the application carries its own type name.
  EXPECT_EQ(staff::myLeaveTypeName(applications[0], {}), u"Casual leave");
  // Inactive types are not offered; unlimited ones have no remaining days.
  EXPECT_EQ(staff::mapsAt(before, "types").size(), 3u);
  EXPECT_EQ(staff::remainingForType(staff::mapsAt(before, "balances"), 3), std::nullopt);

  // An empty reason is allowed. The two dates span two calendar days, which the server counts in
  // its answer.
  const Json body = staff::leaveApplyBody(QStringLiteral("1"), QStringLiteral("2025-03-30"),
                                          QStringLiteral("2025-03-31"), QString());
  const Json sent = await(state->sendMutation(QStringLiteral("/api/tenant/leaves/apply"), body,
                                              QStringLiteral("POST"), OperationKey()));
  // The server's day count matches leaveSpanDays for the same two dates.
  EXPECT_EQ(staff::leaveDays(jsonAt(sent, "data")), 2.0);
  const qint64 id = staff::leaveId(jsonAt(sent, "data"));
  // Another user's application cannot be cancelled.
  EXPECT_THROW(await(state->sendMutation(QStringLiteral("/api/tenant/leaves/5/cancel"),
                                         Json::object(), QStringLiteral("POST"), OperationKey())),
               std::exception);
  // The id comes from the apply answer; cancelling one's own new application succeeds.
  await(state->sendMutation(QStringLiteral("/api/tenant/leaves/%1/cancel").arg(id), Json::object(),
                            QStringLiteral("POST"), OperationKey()));
  const Json review = staff::leaveReviewBody(QStringLiteral("approve"), QStringLiteral(" ok "));
  // The review route refuses this user and the await throws.
  EXPECT_THROW(
      await(state->sendMutation(QStringLiteral("/api/tenant/leave-applications/%1/review").arg(id),
                                review, QStringLiteral("POST"), OperationKey())),
      std::exception);
}

// Approving application 1 moves its days into balance row 2-1 for the year: 2 approved out of an
// allowance of 10 leaves 8.
TEST_F(LeaveRoutesTest, ApprovalMovesTheYearlyBalance) {
  signIn(fake::kAdminEmail);
  await(state->sendMutation(QStringLiteral("/api/tenant/leave-applications/1/review"),
                            staff::leaveReviewBody(QStringLiteral("approve"), QString()),
                            QStringLiteral("POST"), OperationKey()));
  const Json answer =
      await(state->cachedRead(QStringLiteral("leave-balances-2025"),
                              QStringLiteral("/api/tenant/leave-balances?year=2025")));
  // seen makes the test fail when the row is missing, rather than pass with no checks run.
  bool seen = false;
  for (const Json &balance : staff::mapsAt(answer, "balances")) {
    if (staff::leaveBalanceRowId(balance) != u"2-1") continue;
    seen = true;
    EXPECT_EQ(staff::leaveBalanceFigure(balance, "approved"), u"2");
    EXPECT_EQ(staff::leaveBalanceRemaining(balance), 8.0);
  }
  EXPECT_TRUE(seen);
}

} // namespace kordal
