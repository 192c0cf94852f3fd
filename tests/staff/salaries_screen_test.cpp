// The payroll page over the fake tenant API: filters, figures, row actions, export and delete.
#include "features/staff/model/salary_model.h"
#include "features/staff/salaries_screen.h"
#include "staff_fixture.h"

namespace kordal {

class SalariesScreenTest : public StaffTest {
protected:
  // Builds the screen on the fixture state and shows it. It then waits for loading to end and
  // drains two rounds of events, so records() holds the fake server's rows before any test reads
  // them.
  SalariesScreen *openPayroll() {
    page = new SalariesScreen(*state, window.get());
    page->resize(window->size());
    page->show();
    window->show();
    EXPECT_TRUE(waitUntil([this] { return !page->loading(); }));
    settleEvents(2);
    return page;
  }
  // Scans the loaded rows by salary id. When no row matches it returns an empty object rather than
  // failing, so a wrong id shows up as empty text or missing buttons.
  Json record(qint64 id) const {
    for (const Json &row : page->records())
      if (staff::salaryId(row) == id) return row;
    return Json::object();
  }
  // Moves each widget from _rowActions under holder, so the fixture owns and later destroys them.
  // qobject_cast puts a null in the list for any widget that is not a QToolButton.
  QList<QToolButton *> actionsOfRecord(const Json &row) {
    QList<QToolButton *> buttons;
    for (QWidget *w : page->_rowActions(row)) {
      w->setParent(&holder);
      buttons << qobject_cast<QToolButton *>(w);
    }
    return buttons;
  }
  SalariesScreen *page = nullptr;
};

TEST_F(SalariesScreenTest, FiltersFiguresAndExportFollowTheMonthAndStatus) {
  openPayroll();
  ASSERT_EQ(page->records().size(), 4u);
  page->setMonthFilter(QStringLiteral("2025-03"));
  page->setStatusFilter(QStringLiteral("partial"));
  const Json shown = page->filtered();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(staff::salaryId(shown[0]), 1);
  // The CSV takes the filtered rows with the current month and status. Record 1's total of
  // 26500.00 is written as 26500.0, and its 90 overtime minutes with 500 taka as "1h 30m ·
  // ৳500.00".
  const QString csv =
      salariesCsv(*state, shown, page->employees(), page->monthFilter(), page->statusFilter());
  EXPECT_TRUE(csv.contains(u"March 2025")) << csv.toStdString();
  EXPECT_TRUE(csv.contains(u"Partial")) << csv.toStdString();
  EXPECT_TRUE(csv.contains(u"26500.0")) << csv.toStdString();
  EXPECT_TRUE(csv.contains(u"1h 30m · ৳500.00")) << csv.toStdString();
  // A record without status is pending.
  page->setMonthFilter(QStringLiteral("all"));
  page->setStatusFilter(QStringLiteral("pending"));
  QList<qint64> ids;
  for (const Json &row : page->filtered()) ids << staff::salaryId(row);
  EXPECT_EQ(ids, (QList<qint64>{3, 4}));
}

TEST_F(SalariesScreenTest, DeleteIsOfferedOnlyWhileNothingIsPaid) {
  openPayroll();
  // Record 1 has money paid, so only edit is offered. Record 4 has nothing paid, so delete follows
  // edit.
  EXPECT_EQ(keysOf(actionsOfRecord(record(1))), QStringList{"salary-edit-1"});
  EXPECT_EQ(keysOf(actionsOfRecord(record(4))), (QStringList{"salary-edit-4", "salary-delete-4"}));
  // For a demo account the delete button stays in place but is disabled, with a tooltip saying
  // why.
  asDemo();
  const QList<QToolButton *> demo = actionsOfRecord(record(4));
  ASSERT_EQ(demo.size(), 2);
  EXPECT_FALSE(demo[1]->isEnabled());
  EXPECT_FALSE(demo[1]->toolTip().isEmpty());
}

TEST_F(SalariesScreenTest, ConfirmedDeleteReloadsAndNamesTheRecord) {
  openPayroll();
  // Cleared so the DELETE count below counts only this removal.
  server.clearRequests();
  // The coroutine waits on the confirm dialog. answerConfirm accepts it, and finish drives the
  // task to its result.
  QCoro::Task<bool> removal = page->_confirmDelete(record(3));
  answerConfirm(true);
  EXPECT_TRUE(finish(removal));
  EXPECT_EQ(server.requestsTo("DELETE", "/api/tenant/salaries/3").size(), 1u);
  EXPECT_TRUE(sawMessage(QStringLiteral("Delete · Babul Sheikh · April 2025")));
  EXPECT_EQ(page->records().size(), 3u);
}

} // namespace kordal
