// The fake tenant API's reports: every catalogue id answers, and the sales report follows the
// asked period and the branch.
#include "features/reports/model/report_views.h"
#include "features/reports/model/reports_catalog.h"
#include "state/state_test_fixture.h"

#include <gtest/gtest.h>

namespace kordal {
namespace {

// Fixture over the shared state test base. Each test here signs in as the fake admin before it
// reads any report.
class ReportsFakeApiTest : public StateTest {
protected:
  // Reads a report path through the state's cached read under one fixed cache key and waits on it
  // with await, so each check gets the parsed body directly.
  Json read(const QString &path) {
    return await(state->cachedRead(QStringLiteral("report-test"), path));
  }
};

// Walks the whole catalogue with one June 2025 month range and checks only that each body is a
// JSON object. The failure message carries the entry id, so a report without an answer names
// itself.
TEST_F(ReportsFakeApiTest, EveryCatalogueReportAnswersAnObject) {
  signIn(fake::kAdminEmail);
  for (const ReportDefinition &entry : reportCatalogue()) {
    const Json body = read(entry.endpoint + QStringLiteral("?from=2025-06-01&to=2025-06-30"));
    EXPECT_TRUE(body.is_object()) << qPrintable(entry.id);
  }
}

// Checks the sales report against the demo data three ways: one busy day, an empty month, and the
// same day on a second branch.
TEST_F(ReportsFakeApiTest, SalesFollowsThePeriodAndTheBranch) {
  signIn(fake::kAdminEmail);
  const Json june = read(QStringLiteral("/api/tenant/reports/sales?from=2025-06-01&to=2025-06-01"));
  const Json &totals = june.at("totals");
  // The demo's four orders of 1 June, none cancelled.
  EXPECT_EQ(totals.at("orders"), 4);
  // The per-day totals must add up to the sales total.
  double byDay = 0;
  for (const Json &row : june.at("byDay")) byDay += row.at("total").get<double>();
  EXPECT_DOUBLE_EQ(byDay, totals.at("sales").get<double>());
  // Collected plus due may differ from sales by rounding, so the check allows just over one
  // hundredth.
  EXPECT_NEAR(totals.at("collected").get<double>() + totals.at("due").get<double>(),
              totals.at("sales").get<double>(), 0.011);
  // Three of the four orders still owe money.
  EXPECT_EQ(totals.at("dueOrders"), 3);
  EXPECT_FALSE(june.at("topItems").empty());
  // The day's orders come through exactly one delivery channel row.
  ASSERT_EQ(june.at("byMarketplace").size(), 1u);
  for (const char *key : {"byOrderType", "byPaymentMethod"}) EXPECT_TRUE(june.at(key).is_array());

  // A month without demo orders gives zero orders and no per-day rows at all, not rows of zeros.
  const Json may = read(QStringLiteral("/api/tenant/reports/sales?from=2025-05-01&to=2025-05-31"));
  EXPECT_EQ(may.at("totals").at("orders"), 0);
  EXPECT_TRUE(may.at("byDay").empty());

  // The branch is switched both in the probed app state and in the session store before the same
  // day is read again, and that branch has a single order.
  AppStateProbe(*state).setBranch(QStringLiteral("2"));
  state->sessionStore().setBranchId(QStringLiteral("2"));
  const Json gulshan =
      read(QStringLiteral("/api/tenant/reports/sales?from=2025-06-01&to=2025-06-01"));
  EXPECT_EQ(gulshan.at("totals").at("orders"), 1);
}

// Picks the English side of each bilingual text, so built content can be compared with English
// strings.
const ReportTexts kFakeEnglish = [](const BilingualText &text) { return text.english(); };

// The reports with fixtures and the keys of their bodies.
const struct {
  // Catalogue id of a report with a fixture; it forms the endpoint path and is also the id given
  // to buildReportContent.
  const char *id;
  // Top-level keys the fixture body must contain.
  std::vector<const char *> keys;
} kFixtures[] = {
    {"daily-sales", {"totals", "days"}},
    {"items", {"items", "categories"}},
    {"kitchen-sales", {"kitchens"}},
    {"food-cost", {"totals", "byOutlet", "topIngredients", "recipes"}},
    {"stock-ledger", {"totals", "truncated", "rows", "byType"}},
    {"adjustments",
     {"totals", "discounts", "cancellations", "discountsTruncated", "cancellationsTruncated"}},
    {"shifts", {"shifts"}},
    {"covers", {"summary", "byPeriod", "byDate"}},
    {"table-sales", {"tables"}},
    {"staff", {"staff"}},
    {"service-charge", {"totals", "byDay", "byOrderType"}},
    {"cash-register", {"totals", "byMethod", "byDay"}},
    {"day-close", {"date", "summary", "cash", "byPaymentMethod", "byOrderType", "byPaymentStatus"}},
    {"purchase", {"totals", "bySupplier", "byStatus", "byDay", "rows"}},
    {"stock", {"totals", "byCategory", "items"}},
    {"expenses", {"totals", "byCategory", "byDay"}},
    {"profit-loss", {"summary", "revenueBreakdown", "expenseBreakdown"}},
};

// For each fixture, a week in March 2026 must carry its keys, build without a notice and fill
// every sheet. A single day inside that week must then give different headline figures, which
// shows that the fake server follows the asked period.
TEST_F(ReportsFakeApiTest, FixturesFillEveryTableAndFollowThePeriod) {
  signIn(fake::kAdminEmail);
  for (const auto &fixture : kFixtures) {
    const QString path = QStringLiteral("/api/tenant/reports/") + QLatin1String(fixture.id);
    const Json week = read(path + QStringLiteral("?from=2026-03-02&to=2026-03-08"));
    for (const char *key : fixture.keys)
      EXPECT_TRUE(week.contains(key)) << fixture.id << " " << key;
    const ReportContent content = buildReportContent(kFakeEnglish, fixture.id, week);
    EXPECT_FALSE(content.notice) << fixture.id;
    for (const ReportSheet &sheet : content.sheets)
      EXPECT_FALSE(sheet.rows.empty()) << fixture.id << " " << qPrintable(sheet.title);
    // Its figures cannot follow a date, so the day comparison is skipped.
    if (QLatin1String(fixture.id) == QLatin1String("stock")) continue; // undated
    // The single day is asked with date= instead of from/to. 7 March falls inside the week read
    // above.
    const Json day = read(path + QStringLiteral("?date=2026-03-07"));
    const ReportContent oneDay = buildReportContent(kFakeEnglish, fixture.id, day);
    QStringList weekFigures, dayFigures;
    for (const ReportStat &stat : content.stats) weekFigures << stat.value;
    for (const ReportStat &stat : oneDay.stats) dayFigures << stat.value;
    // Compared as whole lists of shown values, so one differing figure is enough to pass.
    EXPECT_NE(weekFigures, dayFigures) << fixture.id;
  }
}

// The fake server's store holds a variant name per report that changes the body it serves. Each
// check picks a variant and inspects the built English content.
TEST_F(ReportsFakeApiTest, FixtureVariantsOnRequest) {
  signIn(fake::kAdminEmail);
  // Writes the variant for one id into the server store, then reads that report for 5 March 2026
  // and builds content from it. Each call overwrites that id's entry, so an empty variant is used
  // to go back to the plain fixture.
  const auto withVariant = [this](const char *id, const char *variant) {
    server.withStore([&](Json &store) { store["reportVariants"][id] = variant; });
    return buildReportContent(kFakeEnglish, id,
                              read(QStringLiteral("/api/tenant/reports/") + QLatin1String(id) +
                                   QStringLiteral("?date=2026-03-05")));
  };
  // The no-cash day-close must lead with the Date figure. With a null opening amount, the first
  // figure must read Not set. The plain fixture must give ten figures.
  EXPECT_EQ(withVariant("day-close", "no-cash").stats.front().label, QStringLiteral("Date"));
  EXPECT_EQ(withVariant("day-close", "opening-null").stats.front().value,
            QStringLiteral("Not set"));
  EXPECT_EQ(withVariant("day-close", "").stats.size(), 10u);
  // This variant must yield a notice instead of figures alone, and its message opens with the
  // number of dine-in bills.
  const ReportContent covers = withVariant("covers", "no-covers");
  ASSERT_TRUE(covers.notice);
  EXPECT_TRUE(covers.notice->message.startsWith(QStringLiteral("None of the 12 dine-in bills")));
  // Recipes sent as a map must still give four rows on the third sheet.
  EXPECT_EQ(withVariant("food-cost", "recipes-map").sheets[2].rows.size(), 4u);
  // The truncated variants must add a note to the affected sheet, and the plain stock ledger must
  // have none.
  EXPECT_TRUE(withVariant("stock-ledger", "truncated").sheets[0].note);
  EXPECT_FALSE(withVariant("stock-ledger", "").sheets[0].note);
  EXPECT_TRUE(withVariant("adjustments", "truncated")
                  .sheets[1]
                  .note->endsWith(QStringLiteral("cover the whole period.")));
  // The variant can also be passed in the query. The empty staff variant must answer an empty JSON
  // object.
  const Json empty =
      read(QStringLiteral("/api/tenant/reports/staff?from=2026-03-01&to=2026-03-02&variant=empty"));
  EXPECT_TRUE(empty.is_object() && empty.empty());
}

} // namespace
} // namespace kordal
