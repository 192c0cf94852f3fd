// The fake tenant API's reports: every catalogue id answers, and the sales report follows the
// asked period and the branch.
#include "features/reports/model/reports_catalog.h"
#include "state/state_test_fixture.h"

#include <gtest/gtest.h>

namespace kordal {
namespace {

class ReportsFakeApiTest : public StateTest {
protected:
  Json read(const QString &path) {
    return await(state->cachedRead(QStringLiteral("report-test"), path));
  }
};

TEST_F(ReportsFakeApiTest, EveryCatalogueReportAnswersAnObject) {
  signIn(fake::kAdminEmail);
  for (const ReportDefinition &entry : reportCatalogue()) {
    const Json body = read(entry.endpoint + QStringLiteral("?from=2025-06-01&to=2025-06-30"));
    EXPECT_TRUE(body.is_object()) << qPrintable(entry.id);
  }
}

TEST_F(ReportsFakeApiTest, SalesFollowsThePeriodAndTheBranch) {
  signIn(fake::kAdminEmail);
  const Json june = read(QStringLiteral("/api/tenant/reports/sales?from=2025-06-01&to=2025-06-01"));
  const Json &totals = june.at("totals");
  // The demo's four orders of 1 June, none cancelled.
  EXPECT_EQ(totals.at("orders"), 4);
  double byDay = 0;
  for (const Json &row : june.at("byDay")) byDay += row.at("total").get<double>();
  EXPECT_DOUBLE_EQ(byDay, totals.at("sales").get<double>());
  EXPECT_NEAR(totals.at("collected").get<double>() + totals.at("due").get<double>(),
              totals.at("sales").get<double>(), 0.011);
  EXPECT_EQ(totals.at("dueOrders"), 3);
  EXPECT_FALSE(june.at("topItems").empty());
  ASSERT_EQ(june.at("byMarketplace").size(), 1u);
  for (const char *key : {"byOrderType", "byPaymentMethod"}) EXPECT_TRUE(june.at(key).is_array());

  const Json may = read(QStringLiteral("/api/tenant/reports/sales?from=2025-05-01&to=2025-05-31"));
  EXPECT_EQ(may.at("totals").at("orders"), 0);
  EXPECT_TRUE(may.at("byDay").empty());

  AppStateProbe(*state).setBranch(QStringLiteral("2"));
  state->sessionStore().setBranchId(QStringLiteral("2"));
  const Json gulshan =
      read(QStringLiteral("/api/tenant/reports/sales?from=2025-06-01&to=2025-06-01"));
  EXPECT_EQ(gulshan.at("totals").at("orders"), 1);
}

} // namespace
} // namespace kordal
