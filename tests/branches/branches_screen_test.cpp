/*
 * Drives the branches list screen against the fixture's fake server and checks, for each action,
 * the request bodies sent, the messages shown and the rows that follow. The helpers here let a
 * test see results without reading widgets by hand. The header's count label is read as text. List
 * fetches are counted to prove a reload did or did not happen. The confirmation dialog is answered
 * once it appears, and a pending coroutine task is run to its end. Tests usually open the page,
 * then either click a row action or call one of the screen's underscore-prefixed steps directly so
 * they can hold its task.
 */
#include "branches_fixture.h"
#include "support/task_run.h"

#include "core/clock.h"
#include "features/branches/model/branches_model.h"
#include "ui/ui_list_page.h"
#include "ui/ui_page_blocks.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>

namespace kordal {
namespace {

// The refusal text that demo-blocked actions carry, both as a disabled button's tooltip and as the
// message a blocked click shows; it is compared exactly.
const QString kDemoText = QStringLiteral(
    "The public demo cannot change branches. Sign in to your own restaurant to manage them.");

class BranchesScreenTest : public BranchesTest {
protected:
  // Finds the header label holding the counts by its middle-dot separator, e.g. "2 branches · 1
  // active". It returns an empty string when there is no header or no such label, which is what a
  // test expects while the first load is still running.
  QString subtitle() const {
    auto *header = screen->frame()->header();
    if (!header) return QString();
    for (QLabel *label : header->findChildren<QLabel *>())
      if (label->text().contains(QStringLiteral(" · "))) return label->text();
    return QString();
  }
  // Counts every GET of the branch list so far. Tests take it before an action and compare
  // afterwards, to prove exactly one reload happened (reads + 1) or none did.
  std::size_t branchReads() const {
    return server.requestsTo("GET", "/api/tenant/branches").size();
  }
  // Clicks the confirmation's button once it shows.
  void answerConfirm(bool confirm) {
    QPushButton *button = nullptr;
    // Polls because the dialog opens only after the caller has started the delete task. The
    // assignment inside the lambda keeps the found button for the click, and a timeout stops the
    // test before the null button would be used.
    ASSERT_TRUE(waitUntil([&] {
      return (button = find<QPushButton>(confirm ? "confirm-dialog-confirm"
                                                 : "confirm-dialog-cancel")) != nullptr;
    }));
    button->click();
  }
  // The task's value once it has ended; one still running fails the test at the caller.
  template <typename T>
  T finish(QCoro::Task<T> &task, std::source_location where = std::source_location::current()) {
    return kordal::tasks::runSync(task, kordal::tasks::kTaskWaitMs, where);
  }
};

// Each case checks which action buttons each row gets. The main branch never gets set-main. A row
// tap comes only with edit rights, and view-only has neither an actions column nor a row tap.
TEST_F(BranchesScreenTest, ActionsFollowThePermissions) {
  const struct {
    const char *name;
    QStringList permissions;
    QStringList mainRow;  // branch 1, the main one
    QStringList otherRow; // branch 2
    bool actionsColumn;
    bool rowTap;
  } cases[] = {
      {"admin",
       {},
       {"branch-toggle-active-1", "branch-edit-1", "branch-delete-1"},
       {"branch-set-main-2", "branch-toggle-active-2", "branch-edit-2", "branch-delete-2"},
       true,
       true},
      {"delete only",
       {"branches.view", "branches.delete"},
       {"branch-delete-1"},
       {"branch-delete-2"},
       true,
       false},
      {"edit only",
       {"branches.view", "branches.edit"},
       {"branch-toggle-active-1", "branch-edit-1"},
       {"branch-set-main-2", "branch-toggle-active-2", "branch-edit-2"},
       true,
       true},
      {"view only", {"branches.view"}, {}, {}, false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // An empty list keeps the fixture's default user, which is the admin case. The other cases
    // switch user before the page opens, so the screen reads the new permissions.
    if (!c.permissions.isEmpty()) asUser(c.permissions);
    openPage();
    QStringList mainRow = c.mainRow;
    QStringList otherRow = c.otherRow;
    // Sorting makes the comparison ignore the order written in the case table; the order on screen
    // is checked by the next test.
    mainRow.sort();
    otherRow.sort();
    EXPECT_EQ(actionsOf(branchRow(1)).keys(), mainRow);
    EXPECT_EQ(actionsOf(branchRow(2)).keys(), otherRow);
    const AdminDataTableFields &fields = screen->table()->fields();
    EXPECT_EQ(bool(fields.rowActions), c.actionsColumn);
    EXPECT_EQ(bool(fields.onRowTap), c.rowTap);
    // Deleted and nulled so the next case's openPage builds a fresh screen for the newly chosen
    // user.
    delete screen;
    screen = nullptr;
  }
}

// actionsOf gives the keys sorted; the order on screen is the row's own.
TEST_F(BranchesScreenTest, RowActionsComeInTheirOrderWithTheirLabels) {
  openPage();
  QStringList keys;
  QStringList tips;
  // Reparenting each built widget to the fixture's holder gives it a Qt parent, so it is freed
  // along with the holder.
  for (QWidget *w : screen->_rowActions(branchRow(2))) {
    w->setParent(&holder);
    keys << w->objectName();
    tips << w->toolTip();
  }
  EXPECT_EQ(keys, (QStringList{"branch-set-main-2", "branch-toggle-active-2", "branch-edit-2",
                               "branch-delete-2"}));
  // Branch 2 starts active, so its toggle offers Deactivate.
  EXPECT_EQ(tips, (QStringList{"Set as main", "Deactivate", "Edit", "Delete"}));
}

// In demo mode the write actions stay visible but are disabled, with the demo text as their
// tooltip; Edit stays enabled but only opens a read-only form.
TEST_F(BranchesScreenTest, DemoDisablesTheWritesAndLocksTheForm) {
  asDemo();
  openPage();
  const auto actions = actionsOf(branchRow(2));
  for (const char *key : {"branch-set-main-2", "branch-toggle-active-2", "branch-delete-2"}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(actions.contains(QString::fromLatin1(key)));
    EXPECT_FALSE(actions[QString::fromLatin1(key)]->isEnabled());
    EXPECT_EQ(actions[QString::fromLatin1(key)]->toolTip(), kDemoText);
  }
  ASSERT_TRUE(actions.contains(QStringLiteral("branch-edit-2")));
  EXPECT_TRUE(actions[QStringLiteral("branch-edit-2")]->isEnabled());

  // Edit opens the form locked with the same text, without a Delete button.
  QCoro::Task<bool> shown = screen->openForm(branchRow(2));
  // The form task stays pending until the sheet closes, so it is kept and finished after the
  // dismiss.
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  ASSERT_NE(sheet(), nullptr);
  EXPECT_EQ(sheet()->lockText(), kDemoText);
  EXPECT_FALSE(find<QPushButton>("form-sheet-save")->isEnabled());
  EXPECT_EQ(find<QPushButton>("branch-form-delete"), nullptr);
  sheet()->dismiss();
  // A dismissed form resolves to false, meaning nothing was saved.
  EXPECT_FALSE(finish(shown));

  // Add branch shows the text and opens nothing.
  find<QPushButton>("branch-create")->click();
  EXPECT_TRUE(sawMessage(kDemoText));
  // Gives any form that might still open time to appear, so the check that none did is meaningful.
  settleEvents(3);
  EXPECT_FALSE(formOpen());
  EXPECT_TRUE(server.requestsTo("PUT", "/api/tenant/branches/2").empty());
}

// At 1280 wide the header's Add button is used and the floating button is hidden. At 480 the Add
// button is gone and the floating button opens the form. A view-only user gets no floating button
// at all.
TEST_F(BranchesScreenTest, AddControlsFollowTheWindowAndThePermission) {
  openPage(1280);
  EXPECT_NE(find<QPushButton>("branch-create"), nullptr);
  EXPECT_FALSE(screen->frame()->fab()->isVisible());
  delete screen;
  openPage(480);
  EXPECT_EQ(find<QPushButton>("branch-create"), nullptr);
  ASSERT_NE(screen->frame()->fab(), nullptr);
  EXPECT_TRUE(screen->frame()->fab()->isVisible());
  screen->frame()->fab()->click();
  EXPECT_TRUE(waitUntil([&] { return formOpen(); }));
  sheet()->dismiss();
  settleEvents(3);
  delete screen;
  asUser({"branches.view"});
  openPage(480);
  EXPECT_EQ(screen->frame()->fab(), nullptr);
}

TEST_F(BranchesScreenTest, SetAsMainSendsOnlyTheNewMainAndReloads) {
  openPage();
  const std::size_t reads = branchReads();
  actionsOf(branchRow(2))[QStringLiteral("branch-set-main-2")]->click();
  EXPECT_TRUE(sawMessage(QStringLiteral("Set as main branch · Gulshan")));
  const auto puts = bodiesOf("PUT", "/api/tenant/branches/2");
  ASSERT_EQ(puts.size(), 1u);
  // The body carries only the flag, not the whole branch.
  EXPECT_EQ(dumpJson(puts[0]), R"({"isMain":true})");
  // The old main is never written by the client; clearing it is left to the server.
  EXPECT_TRUE(server.requestsTo("PUT", "/api/tenant/branches/1").empty());
  // Exactly one list read follows the write.
  EXPECT_EQ(branchReads(), reads + 1);
  // The list shows what the server keeps: one main branch.
  EXPECT_TRUE(branchIsMain(branchRow(2)));
  EXPECT_FALSE(branchIsMain(branchRow(1)));
}

// Branch 2 starts active, so the first click sends false. The second click, made on the reloaded
// row, sends true. In between, the subtitle drops to one active out of two.
TEST_F(BranchesScreenTest, ToggleSendsTheOppositeFlag) {
  openPage();
  actionsOf(branchRow(2))[QStringLiteral("branch-toggle-active-2")]->click();
  EXPECT_TRUE(sawMessage(QStringLiteral("Deactivate · Gulshan")));
  ASSERT_EQ(bodiesOf("PUT", "/api/tenant/branches/2").size(), 1u);
  EXPECT_EQ(dumpJson(bodiesOf("PUT", "/api/tenant/branches/2")[0]), R"({"isActive":false})");
  EXPECT_FALSE(branchIsActive(branchRow(2)));
  EXPECT_EQ(subtitle(), QStringLiteral("2 branches · 1 active"));
  actionsOf(branchRow(2))[QStringLiteral("branch-toggle-active-2")]->click();
  EXPECT_TRUE(sawMessage(QStringLiteral("Activate · Gulshan")));
  // Index 1 is the second PUT, because requests are not cleared between the two clicks.
  EXPECT_EQ(dumpJson(bodiesOf("PUT", "/api/tenant/branches/2")[1]), R"({"isActive":true})");
}

TEST_F(BranchesScreenTest, OfflineWritesShowTheRefusalAndSendNothing) {
  openPage();
  goOffline();
  ASSERT_TRUE(waitUntil([&] { return find<QWidget>("branches-offline-strip") != nullptr; }));
  // Drops the page's own load traffic, so that any request after the click would show up.
  server.clearRequests();
  actionsOf(branchRow(2))[QStringLiteral("branch-set-main-2")]->click();
  // The refusal text comes from the state for the exact path the write would have used, placed
  // after the generic prefix.
  EXPECT_TRUE(sawMessage(QStringLiteral("Something went wrong · ") +
                         state->offlineRefusalText(QStringLiteral("/api/tenant/branches/2"))));
  settleEvents(3);
  // No request of any kind reached the server, not only no PUT.
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(BranchesScreenTest, DeleteSendsOneRequestOnlyWhenConfirmed) {
  state->setRefreshWaitStep(std::chrono::milliseconds(1));
  // Branch 2 is selected first so the test can later see the selection cleared when that branch is
  // deleted.
  await(state->selectBranch(QStringLiteral("2")));
  openPage();
  server.clearRequests();

  // Called directly rather than through the row button, so the test holds the task and learns
  // whether the delete went ahead.
  QCoro::Task<bool> cancelled = screen->_confirmDelete(branchRow(2));
  answerConfirm(false);
  EXPECT_FALSE(finish(cancelled));
  EXPECT_TRUE(server.requestsTo("DELETE", "/api/tenant/branches/2").empty());

  QCoro::Task<bool> confirmed = screen->_confirmDelete(branchRow(2));
  answerConfirm(true);
  EXPECT_TRUE(finish(confirmed));
  EXPECT_EQ(server.requestsTo("DELETE", "/api/tenant/branches/2").size(), 1u);
  EXPECT_TRUE(sawMessage(QStringLiteral("Delete · Gulshan")));
  // The deleted row is gone, leaving one.
  EXPECT_EQ(screen->rows().size(), 1u);
  // The server took the branch's floors and tables with it.
  const Json store = server.storeCopy();
  for (const char *key : {"floors", "tables"})
    for (const Json &row : store[key]) EXPECT_NE(row.value("branchId", 0), 2) << key;
  // The deleted branch was selected: all branches are now.
  EXPECT_EQ(state->branchId(), std::nullopt);
}

TEST_F(BranchesScreenTest, AnOlderLoadAnsweringLastNeverBringsItsRowsBack) {
  openPage();
  // The first of two loads gets an old list with a branch since deleted, and gets it last.
  fake::Fault stale = fake::Fault::answer(
      200, R"({"data":[{"id":1,"name":"Main"},{"id":2,"name":"Gulshan"},{"id":9,"name":"Gone"}]})",
      1);
  // The delay makes this first answer arrive after the second load has already finished.
  stale.delayMs = 400;
  server.addFault("GET", "/api/tenant/branches", stale);
  const std::size_t reads = branchReads();
  QCoro::Task<> older = screen->_load();
  // Waiting until the read reaches the server fixes which load takes the stale answer: the first
  // one.
  ASSERT_TRUE(waitUntil([&] { return branchReads() == reads + 1; }));
  QCoro::Task<> newer = screen->_load();
  ASSERT_TRUE(waitUntil([&] { return newer.isReady(); }));
  // The newer load has finished with the normal two rows.
  EXPECT_EQ(screen->rows().size(), 2u);
  ASSERT_TRUE(waitUntil([&] { return older.isReady(); }));
  settleEvents(2);
  // Still two rows after the stale three-row answer has arrived, and the older load ending last
  // does not leave loading switched on.
  EXPECT_EQ(screen->rows().size(), 2u);
  EXPECT_FALSE(screen->loading());
}

// On a 409 the task reports false, the server's message follows the generic prefix, and there is
// no reload and no row removal.
TEST_F(BranchesScreenTest, FailedDeleteChangesNothing) {
  openPage();
  server.addFault("DELETE", "/api/tenant/branches/2",
                  fake::Fault::answer(409, R"({"message":"Branch has open orders."})"));
  const std::size_t reads = branchReads();
  QCoro::Task<bool> deleting = screen->_confirmDelete(branchRow(2));
  answerConfirm(true);
  EXPECT_FALSE(finish(deleting));
  EXPECT_TRUE(sawMessage(QStringLiteral("Something went wrong · Branch has open orders.")));
  EXPECT_EQ(branchReads(), reads);
  EXPECT_EQ(screen->rows().size(), 2u);
}

TEST_F(BranchesScreenTest, ASaveThroughThePageReportsOnceAfterTheReload) {
  openPage();
  QCoro::Task<bool> shown = screen->openForm(branchRow(2));
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  type("branch-name", QStringLiteral("Gulshan North"));
  save();
  EXPECT_TRUE(finish(shown));
  // The list was read again before the step ended.
  EXPECT_EQ(branchName(branchRow(2)), QStringLiteral("Gulshan North"));
  const QString done = QStringLiteral("Branch updated · Gulshan North");
  EXPECT_TRUE(sawMessage(done));
  settleEvents(5);
  MessageArea *area = MessageArea::find(window.get());
  // Messages may still wait in the area's queue, so both places are counted; with no area the
  // queue counts as 0. A total of exactly one catches a duplicate report.
  const auto queued = area ? area->queuedTexts().count(done) : 0;
  EXPECT_EQ(messages.count(done) + queued, 1);
}

// Deleting from inside the form resolves the form's task to false, sends one DELETE and then
// closes the sheet.
TEST_F(BranchesScreenTest, DeleteFromTheFormClosesItAsNotSaved) {
  openPage();
  QCoro::Task<bool> shown = screen->openForm(branchRow(2));
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  find<QPushButton>("branch-form-delete")->click();
  answerConfirm(true);
  EXPECT_FALSE(finish(shown));
  EXPECT_EQ(server.requestsTo("DELETE", "/api/tenant/branches/2").size(), 1u);
  EXPECT_TRUE(waitUntil([&] { return !formOpen(); }));
}

TEST_F(BranchesScreenTest, HeaderSubtitleAndTheFailedFirstLoad) {
  // Delays the first list read so the loading state can be observed.
  server.addFault("GET", "/api/tenant/branches", fake::Fault::delay(300, 1));
  openPage(1280, false);
  EXPECT_TRUE(screen->loading());
  // While the load runs there is no subtitle at all, not a zero count.
  EXPECT_EQ(subtitle(), QString());
  EXPECT_TRUE(screen->table()->fields().loading);
  ASSERT_TRUE(waitUntil([&] { return !screen->loading(); }));
  EXPECT_EQ(subtitle(), QStringLiteral("2 branches · 2 active"));
  delete screen;

  server.clearFaults();
  // On a 500 for the list read, the subtitle shows zero counts and the error panel shows the
  // server's message.
  server.addFault("GET", "/api/tenant/branches",
                  fake::Fault::answer(500, R"({"message":"Server Error"})"));
  openPage();
  EXPECT_EQ(subtitle(), QStringLiteral("0 branches · 0 active"));
  ASSERT_NE(screen->frame()->errorPanel(), nullptr);
  EXPECT_EQ(screen->frame()->errorPanel()->messageLabel()->text(), QStringLiteral("Server Error"));
  // Its retry loads again and the rows come.
  server.clearFaults();
  screen->frame()->errorPanel()->retryButton()->click();
  EXPECT_TRUE(waitUntil([&] { return screen->rows().size() == 2; }));
  // The panel is removed once the rows arrive.
  EXPECT_TRUE(waitUntil([&] { return screen->frame()->errorPanel() == nullptr; }));
}

TEST_F(BranchesScreenTest, CardsShowTheirDetailLines) {
  server.withStore([](Json &store) {
    // The second stored branch, shown as row-2, keeps its opening time but loses its closing time
    // and manager name.
    store["branches"][1]["closingTime"] = nullptr;
    store["branches"][1]["managerName"] = nullptr;
    store["branches"][1]["managerPhone"] = "01911000000";
  });
  // The narrow width shows the branches as cards, where the hours line and the main marker are
  // looked up by object name.
  openPage(480);
  QWidget *main = find<QWidget>("row-1");
  QWidget *other = find<QWidget>("row-2");
  ASSERT_TRUE(main && other);
  EXPECT_NE(main->findChild<QWidget *>(QStringLiteral("branch-hours")), nullptr);
  EXPECT_NE(main->findChild<QWidget *>(QStringLiteral("branch-main-marker")), nullptr);
  // An opening time without a closing time: no hours line.
  EXPECT_EQ(other->findChild<QWidget *>(QStringLiteral("branch-hours")), nullptr);
  EXPECT_EQ(other->findChild<QWidget *>(QStringLiteral("branch-main-marker")), nullptr);
  // Without a manager's name the column says N/A, also with a manager's phone.
  EXPECT_EQ(branchColumns(*state)[3].text(branchRow(2)), QStringLiteral("N/A"));
}

TEST_F(BranchesScreenTest, ExportHoldsEveryBranchWhateverTheSearch) {
  // A fixed clock makes the file name predictable.
  Clock::setOverride([] { return QDateTime(QDate(2026, 3, 4), QTime(10, 0)); });
  server.withStore([](Json &store) {
    store["branches"][1]["phone"] = nullptr;
    // A name beginning with = checks the escaping: the expected cell is prefixed with an
    // apostrophe and its quotes are doubled.
    store["branches"][1]["name"] = "=HYPERLINK(\"x\")";
  });
  openPage();
  // The search narrows the view to one branch, yet the export must still hold both.
  screen->table()->searchField()->setText(QStringLiteral("Dhanmondi"));
  settleEvents(3);
  QCoro::Task<> exporting = screen->_export();
  // While the export runs, the screen reports exporting and its export button is disabled.
  EXPECT_TRUE(screen->exporting());
  EXPECT_FALSE(find<QPushButton>("branches-export")->isEnabled());
  finish(exporting);
  // Restores the real clock for the tests that follow.
  Clock::setOverride({});
  const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                           .filePath(QStringLiteral("branches_2026-03-04.csv"));
  EXPECT_TRUE(sawMessage(QStringLiteral("Saved to ") + path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
  // The expected bytes are a UTF-8 byte order mark, the title, blank lines, then the header row
  // and one row per branch, all separated by CRLF. Cells containing commas are quoted, and the
  // missing phone and manager print as N/A.
  EXPECT_EQ(file.readAll(),
            QStringLiteral("\uFEFFBranches\r\n\r\n\r\nBranches\r\n"
                           "Name,Location,Phone,Manager,Main,Status\r\n"
                           "Dhanmondi,\"House 12, Road 5, Dhanmondi, Dhaka 1205\",+8801711000100,"
                           "Karim Hossain,true,true\r\n"
                           "\"'=HYPERLINK(\"\"x\"\")\",\"Plot 45, Gulshan Avenue, Dhaka 1212\","
                           "N/A,N/A,false,true")
                .toUtf8());
  EXPECT_TRUE(waitUntil([&] { return find<QPushButton>("branches-export")->isEnabled(); }));
  file.close();
  // Removes the file so a later run cannot pass on an old export.
  QFile::remove(path);
}

// The window must be active for the key press to reach the page; F5 on the scroll area triggers
// exactly one list read.
TEST_F(BranchesScreenTest, F5RunsTheLoad) {
  openPage();
  const std::size_t reads = branchReads();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QTest::keyClick(screen->frame()->scrollArea(), Qt::Key_F5);
  EXPECT_TRUE(waitUntil([&] { return branchReads() == reads + 1 && !screen->loading(); }));
}

} // namespace
} // namespace kordal
