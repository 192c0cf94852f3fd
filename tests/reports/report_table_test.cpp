// The report table: at most 300 rows at full height with the full count under a cut sheet,
// numeric cells at the end edge, blocks on a narrow window, and row actions that reload the
// report once when the row changed, never otherwise, and not at all once the table has gone.
#include "features/reports/model/report_views.h"
#include "features/reports/report_table.h"
#include "state/state_test_fixture.h"
#include "support/event_wait.h"
#include "ui/ui_elided_label.h"

#include <QCoroTimer>
#include <QHeaderView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kordal {
namespace {

// Builds one sheet of `rows` rows, each named "Dish i" with revenue i, in two columns. The `true`
// on Revenue marks it as the column the tests check for right alignment.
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

// A row action that counts its taps, optionally waits `delayMs` on a single-shot timer, and then
// reports whether the row changed. The timer lives in the coroutine frame across the wait.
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

// The two parents pick the layout: 1280 wide gives a table, 480 wide gives one block per row.
class ReportTableTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    wide.resize(1280, 800);
    narrow.resize(480, 800);
  }
  // Empty when the table has no footer, that is, when every row is shown.
  static QString footerOf(const ReportTable &table) {
    auto *footer = table.findChild<ElidedLabel *>(QStringLiteral("report-table-footer"));
    return footer ? footer->text() : QString();
  }
  QWidget wide, narrow;
};

// 300 rows are shown whole with no footer. 301 and 12000 are cut to 300, and the footer gives the
// full count.
TEST_F(ReportTableTest, ShowsAtMostThreeHundredRowsAtFullHeight) {
  const struct {
    int rows;
    const char *footer;
  } cases[] = {{300, ""},
               {301, "Showing the first 300 of 301 rows."},
               {12000, "Showing the first 300 of 12000 rows."}};
  for (const auto &c : cases) {
    const int rows = c.rows;
    ReportTable table(*state, sheetOf(rows), {}, &wide);
    ASSERT_TRUE(table.table()) << rows;
    EXPECT_EQ(footerOf(table), QString::fromUtf8(c.footer)) << rows;
    EXPECT_EQ(table.table()->rowCount(), std::min(rows, 300)) << rows;
    EXPECT_EQ(table.table()->columnCount(), 2) << rows;
    // Without a vertical scroll bar, the height check below shows that every row gets its full
    // height.
    EXPECT_EQ(table.table()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    if (rows > 0) {
      EXPECT_GE(table.table()->height(), table.table()->rowHeight(0) * std::min(rows, 300));
      // The Revenue column is aligned to the end edge; the name column is not.
      EXPECT_TRUE(table.table()->item(0, 1)->textAlignment() & Qt::AlignRight);
      EXPECT_FALSE(table.table()->item(0, 0)->textAlignment() & Qt::AlignRight);
    }
  }
}

// The page's filter hands a built table the rows to show in place of its own: each place shows
// its row's cells, cut to 300 with the count of the rows kept; a table without rows to show is
// built again.
TEST_F(ReportTableTest, ShownRowsReplaceTheCellsInPlaceCutAndCounted) {
  const ReportSheet sheet = sheetOf(420);
  ReportTable table(*state, sheet, {}, &wide);
  // Kept so each step can check that the same view is reused.
  QTableWidget *view = table.table();
  ASSERT_TRUE(view);
  const auto column = [&](int c, int count) {
    QStringList texts;
    for (int r = 0; r < std::min(count, view->rowCount()); ++r)
      texts << (view->item(r, c) ? view->item(r, c)->text() : QStringLiteral("<none>"));
    return texts;
  };
  const auto range = [](int from, int to) {
    std::vector<int> out;
    for (int i = from; i < to; ++i) out.push_back(i);
    return out;
  };
  const struct {
    std::vector<int> rows;
    int shown;
    QStringList names;    // the first names shown
    QStringList revenues; // the first revenues shown
    // `range(100, 420)` is 320 rows: 300 are shown and the footer counts 320. `range(0, 300)` is
    // exactly 300, so there is no footer.
    const char *footer;
  } steps[] = {
      {{5, 7, 9}, 3, {"Dish 5", "Dish 7", "Dish 9"}, {"5", "7", "9"}, ""},
      {{7, 5, 9, 11}, 4, {"Dish 7", "Dish 5", "Dish 9", "Dish 11"}, {"7", "5", "9", "11"}, ""},
      {range(100, 420),
       300,
       {"Dish 100", "Dish 101"},
       {"100", "101"},
       "Showing the first 300 of 320 rows."},
      {{419}, 1, {"Dish 419"}, {"419"}, ""},
      {range(0, 300), 300, {"Dish 0", "Dish 1"}, {"0", "1"}, ""},
  };
  for (const auto &step : steps) {
    SCOPED_TRACE(step.shown);
    // The third argument is the number of kept rows, which the footer counts.
    ASSERT_TRUE(table.showRows(sheet, step.rows, int(step.rows.size())));
    EXPECT_EQ(table.table(), view);
    ASSERT_EQ(view->rowCount(), step.shown);
    EXPECT_EQ(column(0, int(step.names.size())), step.names);
    EXPECT_EQ(column(1, int(step.revenues.size())), step.revenues);
    // The last shown row is `rows[shown - 1]`; for `range(100, 420)` that is `rows[299]`, or "Dish
    // 399".
    EXPECT_EQ(column(0, step.shown).last(),
              QStringLiteral("Dish %1").arg(step.rows[std::size_t(step.shown - 1)]));
    EXPECT_TRUE(view->item(step.shown - 1, 1)->textAlignment() & Qt::AlignRight);
    EXPECT_EQ(footerOf(table), QString::fromUtf8(step.footer));
    EXPECT_GE(view->height(), view->rowHeight(0) * step.shown);
  }
  // With no rows to show, `showRows` declines and the view keeps its 300 rows; the caller builds
  // the table again.
  EXPECT_FALSE(table.showRows(sheet, {}, 0));
  EXPECT_EQ(view->rowCount(), 300);
}

// Thirteen columns do not fit a wide window at their headers' width: each keeps its header
// whole and the table scrolls sideways.
TEST_F(ReportTableTest, ManyColumnsKeepTheirHeadersWholeAndScrollSideways) {
  // One shift through the shifts report gives thirteen columns; this picker uses the English text.
  const ReportContent shifts = buildReportContent(
      [](const BilingualText &text) { return text.english(); }, QStringLiteral("shifts"),
      Json{{"shifts", Json::array({Json{{"id", 1}, {"covers", 2}, {"coveredBills", 1}}})}});
  ASSERT_EQ(shifts.sheets.at(0).columns.size(), 13u);
  wide.show();
  // A layout gives the table the window's width, so the header widths are those of real use.
  auto *layout = new QVBoxLayout(&wide);
  auto *table = new ReportTable(*state, shifts.sheets[0], {}, &wide);
  layout->addWidget(table);
  QHeaderView *headers = table->table()->horizontalHeader();
  int widest = 0;
  // The widest header hint; every section must be at least this wide.
  for (int c = 0; c < 13; ++c) widest = std::max(widest, headers->sectionSizeHint(c));
  EXPECT_TRUE(waitUntil([&] {
    for (int c = 0; c < 13; ++c)
      if (headers->sectionSize(c) < widest) return false;
    return headers->length() > table->table()->viewport()->width();
  }));
  for (int c = 0; c < 13; ++c) EXPECT_GE(headers->sectionSize(c), widest) << c;
  EXPECT_GT(headers->length(), table->table()->viewport()->width());
  wide.hide();
}

// Runs once with an action that changed its row and once with one that did not.
TEST_F(ReportTableTest, AnActionThatChangedTheRowReloadsOnceAndOtherwiseNever) {
  for (bool changed : {true, false}) {
    int taps = 0, reloads = 0;
    ReportSheet sheet = sheetOf(2);
    sheet.actions.push_back(ReportRowAction{
        QStringLiteral("Settle"), QIcon(), false,
        [&taps, changed](QWidget *, Json) { return reportTestTap(&taps, changed, 0); }});
    ReportTable table(
        *state, sheet, [&reloads] { ++reloads; }, &wide);
    // Row actions add a third column, headed "Actions".
    ASSERT_EQ(table.table()->columnCount(), 3);
    EXPECT_EQ(table.table()->horizontalHeaderItem(2)->text(), QStringLiteral("Actions"));
    // Buttons are named by row, then action: this is row 1, action 0.
    auto *button = table.findChild<QToolButton *>(QStringLiteral("report-action-1-0"));
    ASSERT_TRUE(button);
    button->click();
    if (changed) {
      EXPECT_TRUE(waitUntil([&reloads] { return reloads == 1; }));
    }
    // Settling shows that no second reload follows.
    settleEvents(5); // and nothing more
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(reloads, changed ? 1 : 0) << changed;
  }
}

// The action takes 100 ms, and the table is deleted before it ends.
TEST_F(ReportTableTest, AnActionEndingAfterTheTableWentReloadsNothing) {
  int taps = 0, reloads = 0;
  ReportSheet sheet = sheetOf(1);
  sheet.actions.push_back(
      ReportRowAction{QStringLiteral("Settle"), QIcon(), false,
                      [&taps](QWidget *, Json) { return reportTestTap(&taps, true, 100); }});
  auto *table = new ReportTable(
      *state, sheet, [&reloads] { ++reloads; }, &wide);
  table->findChild<QToolButton *>(QStringLiteral("report-action-0-0"))->click();
  delete table;
  // 200 ms outlasts the action; the reload must not run for a table that is gone.
  QTest::qWait(200);
  settleEvents(5);
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(reloads, 0);
}

TEST_F(ReportTableTest, ASheetWithoutRowsSaysSoUnderItsTitleAndNote) {
  ReportSheet sheet = sheetOf(0);
  sheet.note = QStringLiteral("Until the last close");
  // Both the table layout and the block layout show the same empty state.
  for (QWidget *context : {&wide, &narrow}) {
    ReportTable table(*state, sheet, {}, context);
    EXPECT_FALSE(table.table());
    EXPECT_TRUE(table.blocks().isEmpty());
    auto *none = table.findChild<ElidedLabel *>(QStringLiteral("report-table-empty"));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->text(), QStringLiteral("No data available"));
    EXPECT_TRUE(table.findChild<QLabel *>()) << "the note";
  }
}

// 301 rows on a narrow window give 300 blocks, and the footer counts 301. In each block, the first
// column is the heading and the others are "header: value" fields.
TEST_F(ReportTableTest, ANarrowWindowShowsEachRowAsAWrappingBlock) {
  ReportSheet sheet = sheetOf(301);
  int taps = 0;
  sheet.actions.push_back(
      ReportRowAction{QStringLiteral("Settle"), QIcon(), false,
                      [&taps](QWidget *, Json) { return reportTestTap(&taps, false, 0); }});
  ReportTable table(*state, sheet, {}, &narrow);
  EXPECT_FALSE(table.table());
  ASSERT_EQ(table.blocks().size(), 300);
  QWidget *block = table.blocks()[7];
  auto *heading = block->findChild<ElidedLabel *>(QStringLiteral("report-block-heading"));
  ASSERT_TRUE(heading);
  EXPECT_EQ(heading->text(), QStringLiteral("Dish 7"));
  QStringList fields;
  for (auto *field : block->findChildren<ElidedLabel *>(QStringLiteral("report-block-field")))
    fields << field->text();
  EXPECT_EQ(fields, QStringList{QStringLiteral("Revenue: 7")});
  auto *actions = block->findChild<QWidget *>(QStringLiteral("report-block-actions"));
  ASSERT_TRUE(actions);
  // Each block carries its row's action buttons, named the same way as in the table.
  EXPECT_TRUE(actions->findChild<QToolButton *>(QStringLiteral("report-action-7-0")));
  EXPECT_EQ(footerOf(table), QStringLiteral("Showing the first 300 of 301 rows."));
  // Without actions a block has no button row.
  ReportTable plain(*state, sheetOf(2), {}, &narrow);
  EXPECT_FALSE(plain.findChild<QWidget *>(QStringLiteral("report-block-actions")));
}

} // namespace
} // namespace kordal
