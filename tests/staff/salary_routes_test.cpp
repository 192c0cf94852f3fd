// The fake API's salary routes as the payroll page and its form use them, through the app state.
#include "features/staff/model/salary_model.h"
#include "features/staff/model/staff_model.h"
#include "state/state_test_fixture.h"

#include <gtest/gtest.h>

namespace kordal {

class SalaryRoutesTest : public StateTest {};

TEST_F(SalaryRoutesTest, PrefillIsHourBasedOnlyWithMonthlyHours) {
  // Signs in as admin so the tenant routes answer.
  signIn(fake::kAdminEmail);
  const auto hours = staff::salaryPrefillRequest(QStringLiteral("2"), QStringLiteral("2025-05"));
  ASSERT_TRUE(hours);
  const Json answer = await(state->cachedRead(hours->cacheKey, hours->path));
  EXPECT_TRUE(staff::salaryPrefillHourBased(answer));
  // Employee 2 in May 2025 is expected to work 208 hours over 31 days.
  EXPECT_EQ(looseDouble(jsonAt(answer, "expectedHours")), 208);
  EXPECT_EQ(jsonInt(jsonAt(answer, "daysInMonth")), 31);
  // 196.5 of 208 hours: 25000 × 196.5 / 208 = 23617.79 paid, the rest suggested as deduction.
  const staff::SalaryPrefillFill fill = staff::salaryPrefillFill(answer);
  // The fill keeps the full base pay and puts the shortfall into deductions.
  EXPECT_EQ(fill.base, u"25000");
  EXPECT_EQ(fill.deductions, u"1382.21");

  // Employee 3 is not hour-based: the base fills 45000 and deductions are left alone.
  const auto plain = staff::salaryPrefillRequest(QStringLiteral("3"), QStringLiteral("2025-05"));
  const Json without = await(state->cachedRead(plain->cacheKey, plain->path));
  EXPECT_FALSE(staff::salaryPrefillHourBased(without));
  EXPECT_EQ(staff::salaryPrefillFill(without).base, u"45000");
  EXPECT_EQ(staff::salaryPrefillFill(without).deductions, std::nullopt);
}

TEST_F(SalaryRoutesTest, WritesKeepOneRecordPerMonthAndDeleteOnlyUnpaid) {
  signIn(fake::kAdminEmail);
  staff::SalaryFormValues values;
  values.employeeId = QStringLiteral("12");
  values.month = QStringLiteral("2025-05");
  values.base = QStringLiteral("18000");
  // Only employee, month and base are set, and the server records the salary as pending.
  const Json body = staff::salaryPayload(values, QStringLiteral("2025-05-31"));
  const Json created =
      jsonAt(await(state->sendMutation(QStringLiteral("/api/tenant/salaries"), body,
                                       QStringLiteral("POST"), OperationKey())),
             "data");
  const qint64 id = staff::salaryId(created);
  EXPECT_EQ(staff::salaryStatusOf(created), u"pending");
  // Posting the same employee and month again is refused: one record per month.
  EXPECT_THROW(await(state->sendMutation(QStringLiteral("/api/tenant/salaries"), body,
                                         QStringLiteral("POST"), OperationKey())),
               std::exception);

  // Paying 5000 of 18000 makes the record partial. The DELETE below then fails because something
  // is paid.
  values.paidAmount = QStringLiteral("5000");
  const QString path = QStringLiteral("/api/tenant/salaries/%1").arg(id);
  await(state->sendMutation(path, staff::salaryPayload(values, QStringLiteral("2025-05-31")),
                            QStringLiteral("PUT"), OperationKey()));
  EXPECT_THROW(
      await(state->sendMutation(path, std::nullopt, QStringLiteral("DELETE"), OperationKey())),
      std::exception);
  const Json listed = staff::rowsOf(
      await(state->cachedRead(QStringLiteral("salaries"), QStringLiteral("/api/tenant/salaries"))));
  const Json mine =
      staff::filterSalaries(listed, QStringLiteral("2025-05"), QStringLiteral("partial"));
  ASSERT_EQ(mine.size(), 1u);
  // The paid amount is stored with two decimals, and paidAt is the date handed to salaryPayload.
  EXPECT_EQ(jsonText(staff::salaryPaid(mine[0])), u"5000.00");
  EXPECT_EQ(jsonText(jsonAt(mine[0], "paidAt")), u"2025-05-31");
  // The demo holds every status, the unpaid one may go.
  const QStringList statuses{QStringLiteral("paid"), QStringLiteral("partial"),
                             QStringLiteral("pending")};
  for (const QString &status : statuses)
    EXPECT_FALSE(staff::filterSalaries(listed, QStringLiteral("all"), status).empty())
        << status.toStdString();
  // Record 4 has nothing paid, so its delete succeeds without throwing.
  await(state->sendMutation(QStringLiteral("/api/tenant/salaries/4"), std::nullopt,
                            QStringLiteral("DELETE"), OperationKey()));
}

} // namespace kordal
