// The report table: at most 300 rows at full height, numeric cells at the end edge, and row
// actions that reload the report once when the row changed, never otherwise, and not at all
// once the table has gone.
#include "features/reports/model/report_views.h"
#include "features/reports/report_table.h"
#include "state/state_test_fixture.h"
#include "support/event_wait.h"

#include <QCoroTimer>
#include <QHeaderView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kordal {
namespace {

ReportSheet sheetOf(int rows) {
  std::vector<Json> list;
  for (int i = 0; i < rows; ++i)
    list.push_back(Json{{"name", "Dish " + std::to_string(i)}, {"revenue", i}});
  return table(QStringLiteral("Top selling items"),
               {{QStringLiteral("Item"), [](const Json &r) { return jsonText(jsonAt(r, "name")); }},
                {QStringLiteral("Revenue"),
                 [](const Json &r) { return jsonText(jsonAt(r, "revenue")); }, true}},
               std::move(list));
}

QCoro::Task<bool> reportTestTap(int *taps, bool changed, int delayMs) {
  ++*taps;
  if (delayMs > 0) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(delayMs);
    co_await timer;
  }
  co_return changed;
}

class ReportTableTest : public StateTest {};

TEST_F(ReportTableTest, ShowsAtMostThreeHundredRowsAtFullHeight) {
  for (int rows : {0, 300, 301, 12000}) {
    ReportTable table(*state, sheetOf(rows), {});
    EXPECT_EQ(table.table()->rowCount(), std::min(rows, 300)) << rows;
    EXPECT_EQ(table.table()->columnCount(), 2) << rows;
    EXPECT_EQ(table.table()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    if (rows > 0) {
      EXPECT_GE(table.table()->height(), table.table()->rowHeight(0) * std::min(rows, 300));
      EXPECT_TRUE(table.table()->item(0, 1)->textAlignment() & Qt::AlignRight);
      EXPECT_FALSE(table.table()->item(0, 0)->textAlignment() & Qt::AlignRight);
    }
  }
}

TEST_F(ReportTableTest, AnActionThatChangedTheRowReloadsOnceAndOtherwiseNever) {
  for (bool changed : {true, false}) {
    int taps = 0, reloads = 0;
    ReportSheet sheet = sheetOf(2);
    sheet.actions.push_back(ReportRowAction{
        QStringLiteral("Settle"), QIcon(), false,
        [&taps, changed](QWidget *, Json) { return reportTestTap(&taps, changed, 0); }});
    ReportTable table(*state, sheet, [&reloads] { ++reloads; });
    ASSERT_EQ(table.table()->columnCount(), 3);
    EXPECT_EQ(table.table()->horizontalHeaderItem(2)->text(), QStringLiteral("Actions"));
    auto *button = table.findChild<QToolButton *>(QStringLiteral("report-action-1-0"));
    ASSERT_TRUE(button);
    button->click();
    settleEvents(5);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(reloads, changed ? 1 : 0) << changed;
  }
}

TEST_F(ReportTableTest, AnActionEndingAfterTheTableWentReloadsNothing) {
  int taps = 0, reloads = 0;
  ReportSheet sheet = sheetOf(1);
  sheet.actions.push_back(
      ReportRowAction{QStringLiteral("Settle"), QIcon(), false,
                      [&taps](QWidget *, Json) { return reportTestTap(&taps, true, 100); }});
  auto *table = new ReportTable(*state, sheet, [&reloads] { ++reloads; });
  table->findChild<QToolButton *>(QStringLiteral("report-action-0-0"))->click();
  delete table;
  QTest::qWait(200);
  settleEvents(5);
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(reloads, 0);
}

} // namespace
} // namespace kordal
