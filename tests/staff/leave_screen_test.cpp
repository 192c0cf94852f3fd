// The managers' leave page and its review and type sheets against the fake tenant API.
#include "staff_fixture.h"
#include "support/wait_assert.h"

#include "core/clock.h"
#include "features/staff/leave_screen.h"
#include "features/staff/leave_sheets.h"
#include "ui/ui_list_page.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_text_label.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>

namespace kordal {
namespace {

// The same refusal text as on the staff list; the leave page and its sheets use it too.
const QString kLeaveDemoText =
    QStringLiteral("The public demo cannot change staff records. Sign in to your own restaurant "
                   "to manage your team.");

// A fixture for the managers' leave page. It pins the clock, builds a LeaveScreen inside the
// window and offers readers for the figures, tables, row actions and exported files.
class LeaveScreenTest : public StaffTest {
protected:
  void SetUp() override {
    StaffTest::SetUp();
    // The demo's applications are of 2025; the page takes its year when it is made.
    Clock::setOverride([] { return QDateTime(QDate(2025, 6, 2), QTime(10, 0)); });
  }
  // Deletes the screen before the base teardown runs, while the state and window it was built on
  // still exist. Deleting null is a no-op when no test opened a page.
  void TearDown() override {
    delete leave;
    leave = nullptr;
    Clock::setOverride({});
    StaffTest::TearDown();
  }

  // Builds the screen at the given width, shows it and waits for its first load to end. It then
  // lets queued events run so the tables and figures are filled.
  LeaveScreen *openLeave(int width = 1280) {
    window->resize(width, 860);
    leave = new LeaveScreen(*state, window.get());
    leave->resize(window->size());
    leave->show();
    window->show();
    EXPECT_TRUE(waitUntil([this] { return !leave->loading(); }));
    settleEvents(2);
    return leave;
  }
  // Lets a test rebuild the page under another session. The null pointer keeps TearDown from
  // deleting the screen twice.
  void closeLeave() {
    delete leave;
    leave = nullptr;
  }

  // The same card reader as in the staff test, pointed at the leave page's figures.
  QString figure(const char *key) const {
    auto *card = leave->figures()->findChild<StatCard *>(QString::fromLatin1(key));
    if (!card) return QStringLiteral("<none>");
    auto *value = card->findChild<QLabel *>(QStringLiteral("stat-card-value"));
    return value ? value->text() : QStringLiteral("<no value>");
  }
  // The ids of the rows that the tab's table holds now, after its filter, in table order.
  std::vector<qint64> shownIds(LeaveTab tab) const {
    std::vector<qint64> ids;
    for (const Json &row : leave->table(tab)->fields().rows) ids.push_back(jsonInt(row["id"]));
    return ids;
  }
  // Finds a row by id in a list the screen holds. An empty object is returned for an id that is
  // not there.
  Json rowOf(const Json &rows, qint64 id) const {
    for (const Json &row : rows)
      if (jsonInt(jsonAt(row, "id")) == id) return row;
    return Json::object();
  }
  // The action widgets are reparented onto holder so that something owns and deletes them. The
  // cast gives null for any widget that is not a tool button.
  QList<QToolButton *> held(const QList<QWidget *> &widgets) {
    QList<QToolButton *> buttons;
    for (QWidget *w : widgets) {
      w->setParent(&holder);
      buttons << qobject_cast<QToolButton *>(w);
    }
    return buttons;
  }
  // Signs in with leaves.view, and adds leaves.manage when manage is true.
  void manager(bool manage) {
    QStringList permissions{QStringLiteral("leaves.view")};
    if (manage) permissions << QStringLiteral("leaves.manage");
    asUser(permissions);
  }
  // Counts reads of the application list, to show how many reloads an action caused.
  std::size_t applicationReads() const {
    return server.requestsTo("GET", "/api/tenant/leave-applications").size();
  }
  // Reads an exported file from the download folder. A missing file gives a marker with the name
  // in it, so the failing comparison shows which file it was.
  QString readCsv(const QString &name) const {
    QFile file(
        QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)).filePath(name));
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("<missing ") + name + u'>';
    return QString::fromUtf8(file.readAll());
  }

  LeaveScreen *leave = nullptr;
};

// The page opens on the applications tab filtered to pending, while the figures count every
// application.
TEST_F(LeaveScreenTest, OpensOnPendingWhileTheFiguresCountAll) {
  openLeave();
  // The first tab is applications, and its filter keeps only the pending ids 1 and 5.
  EXPECT_EQ(leave->tab(), LeaveTab::applications);
  EXPECT_EQ(shownIds(LeaveTab::applications), (std::vector<qint64>{1, 5}));
  // Two pending; 3 approved days of a cancelled, a rejected and an approved one; four types.
  EXPECT_EQ(figure("leave-figure-pending"), QStringLiteral("2"));
  EXPECT_EQ(figure("leave-figure-approved"), QStringLiteral("3"));
  EXPECT_EQ(figure("leave-figure-types"), QStringLiteral("4"));
  EXPECT_EQ(leave->figures()->findChild<StatCard *>("leave-figure-pending")->tone(),
            StatusTone::warning);

  // The table updates after the filter is picked, hence the wait for the shown ids.
  leave->table(LeaveTab::applications)->pickFilter(QStringLiteral("status"), QStringLiteral("all"));
  settleEvents(2);
  EXPECT_TRUE(waitForEqual([&] { return shownIds(LeaveTab::applications); },
                           std::vector<qint64>{1, 2, 3, 4, 5}));
  leave->table(LeaveTab::applications)
      ->pickFilter(QStringLiteral("status"), QStringLiteral("rejected"));
  settleEvents(2);
  // "rejected" leaves one row, and the pending figure does not follow the filter.
  EXPECT_TRUE(
      waitForEqual([&] { return shownIds(LeaveTab::applications); }, std::vector<qint64>{3}));
  EXPECT_EQ(figure("leave-figure-pending"), QStringLiteral("2"));

  // A tab switch shows its table and reads nothing.
  const std::size_t reads = applicationReads();
  find<QPushButton>("leave-tab-balances")->click();
  settleEvents(2);
  EXPECT_TRUE(waitForEqual([&] { return leave->tab(); }, LeaveTab::balances));
  // The other table is hidden, not removed, so the switch needs no new read.
  EXPECT_TRUE(leave->table(LeaveTab::balances)->isVisibleTo(window.get()));
  EXPECT_FALSE(leave->table(LeaveTab::applications)->isVisibleTo(window.get()));
  EXPECT_EQ(applicationReads(), reads);
  // The search hint of the balances tab names the year taken from the pinned clock, and the
  // balances request asks for that same year.
  EXPECT_EQ(*leave->table(LeaveTab::balances)->fields().searchHint,
            QStringLiteral("Search employee or leave type · 2025"));
  EXPECT_EQ(server.requestsTo("GET", "/api/tenant/leave-balances").at(0).queryValue("year"),
            "2025");
}

// Replaces the stored applications with one whose applicant and type are unknown and a cancelled
// one with a blank reason. It also adds a type with fractional days, then reads each column's
// text.
TEST_F(LeaveScreenTest, CellsReadTheRowsAsSent) {
  server.withStore([](Json &store) {
    store["leaveApplications"] = parseJson(std::string_view(R"([
      {"id": 7, "userId": 77, "leaveTypeId": 99, "startDate": "2025-03-10",
       "endDate": "2025-03-10", "status": "pending"},
      {"id": 8, "userId": 2, "leaveTypeId": 1, "startDate": "2025-03-12",
       "endDate": "2025-03-13", "days": 2, "status": "cancelled", "reason": "  "}
    ])"));
    store["leaveTypes"].push_back(
        Json{{"id", 9}, {"name", "Long leave"}, {"daysPerYear", 12.6}, {"isActive", true}});
  });
  openLeave();
  // Shows every status, so the cancelled row is in the table too.
  leave->setStatusFilter(QStringLiteral("all"));
  const QList<AdminColumn> &columns = leave->table(LeaveTab::applications)->fields().columns;
  const Json unknown = rowOf(leave->applications(), 7);
  // No "days" is one day; an unknown type "-"; an unknown applicant "#" and the id.
  EXPECT_EQ(columns[0].text(unknown), QStringLiteral("#77"));
  EXPECT_EQ(columns[1].text(unknown), QStringLiteral("-"));
  // Dates show as start → end even when both are the same day; a blank or missing reason shows
  // "-".
  EXPECT_EQ(columns[2].text(unknown), QStringLiteral("Mar 10, 2025 → Mar 10, 2025"));
  EXPECT_EQ(columns[3].text(unknown), QStringLiteral("1.0"));
  EXPECT_EQ(columns[4].text(unknown), QStringLiteral("-"));
  EXPECT_EQ(columns[5].text(unknown), QStringLiteral("Pending"));
  const Json cancelled = rowOf(leave->applications(), 8);
  EXPECT_EQ(columns[0].text(cancelled), QStringLiteral("Nusrat Jahan"));
  EXPECT_EQ(columns[5].text(cancelled), QStringLiteral("Cancelled"));
  // A pending row gets two review actions; a cancelled row gets none.
  EXPECT_EQ(held(leave->_applicationActions(unknown)).size(), 2);
  EXPECT_TRUE(held(leave->_applicationActions(cancelled)).isEmpty());

  const QList<AdminColumn> &types = leave->table(LeaveTab::types)->fields().columns;
  // A type without a yearly limit shows words rather than 0, and 12.6 days show rounded to 13.
  const struct {
    qint64 id;
    const char *days;
    const char *paid;
    const char *active;
  } typeRows[] = {
      {1, "10", "Paid", "Active"},
      {3, "No yearly limit", "Unpaid", "Active"},
      {4, "5", "Unpaid", "Inactive"},
      {9, "13", "Paid", "Active"},
  };
  for (const auto &t : typeRows) {
    SCOPED_TRACE(t.id);
    const Json row = rowOf(leave->types(), t.id);
    EXPECT_EQ(types[1].text(row), QString::fromUtf8(t.days));
    EXPECT_EQ(types[2].text(row), QString::fromUtf8(t.paid));
    EXPECT_EQ(types[3].text(row), QString::fromUtf8(t.active));
  }
}

// Replaces the balances route so that one row has an allowance of 0 and a null remaining. The
// table writes "No yearly limit" and ∞ for that row, while the row with limits shows its numbers.
TEST_F(LeaveScreenTest, BalancesShowNoLimitAsInfinity) {
  server.tenantRoute("GET", "/api/tenant/leave-balances",
                     [](const fake::RecordedRequest &, Json &) {
                       return fake::Reply::json(parseJson(std::string_view(R"({"balances": [
      {"userId": 2, "userName": "Nusrat Jahan", "leaveTypeId": 3, "leaveTypeName": "Unpaid leave",
       "allowed": 0, "approved": 1, "pending": 0.5, "remaining": null},
      {"user_id": 13, "user_name": "Babul Sheikh", "leave_type_id": 1,
       "leave_type_name": "Casual leave", "allowed": 10, "approved": 2.5, "pending": 0,
       "remaining": 7.5}
    ]})")));
                     });
  openLeave();
  const QList<AdminColumn> &columns = leave->table(LeaveTab::balances)->fields().columns;
  const Json &rows = leave->balances();
  ASSERT_EQ(rows.size(), 2u);
  const QStringList unlimited{columns[0].text(rows[0]), columns[1].text(rows[0]),
                              columns[2].text(rows[0]), columns[3].text(rows[0]),
                              columns[4].text(rows[0]), columns[5].text(rows[0])};
  EXPECT_EQ(unlimited, (QStringList{"Nusrat Jahan", "Unpaid leave", "No yearly limit", "1", "0.5",
                                    QString::fromUtf8("∞")}));
  EXPECT_EQ(columns[2].text(rows[1]), QStringLiteral("10"));
  EXPECT_EQ(columns[5].text(rows[1]), QStringLiteral("7.5"));
  // rowId joins the snake-case user id and type id.
  EXPECT_EQ(leave->table(LeaveTab::balances)->fields().rowId(rows[1]), QStringLiteral("13-1"));

  // The card says "∞" where the table says "No yearly limit".
  std::unique_ptr<QWidget> card(leave->_balanceCard(rows[0]));
  // The allowance block holds a caption and a value label, read here in child order.
  auto *allowance = card->findChild<QWidget *>(QStringLiteral("leave-balance-allowance"));
  ASSERT_NE(allowance, nullptr);
  QStringList texts;
  for (auto *label : allowance->findChildren<KitLabel *>()) texts << label->text();
  EXPECT_EQ(texts, (QStringList{"Allowance", QString::fromUtf8("∞")}));
  auto *badge = card->findChild<StatusBadge *>(QStringLiteral("leave-balance-remaining"));
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->label(), QString::fromUtf8("∞ remaining"));
}

// A failed balances read empties only the balances. The other three lists still load, and the page
// names the failure in its error panel.
TEST_F(LeaveScreenTest, AFailedReadEmptiesItsListAndNamesTheFailure) {
  server.addFault("GET", "/api/tenant/leave-balances",
                  fake::Fault::answer(500, R"({"message":"Balances broke"})"));
  openLeave();
  // Balances that were never loaded are empty, not left unset.
  EXPECT_TRUE(leave->balances().empty());
  EXPECT_EQ(leave->applications().size(), 5u);
  EXPECT_EQ(leave->types().size(), 4u);
  EXPECT_EQ(leave->employees().size(), 7u);
  EXPECT_EQ(leave->error(), QStringLiteral("Balances broke"));
  ASSERT_NE(leave->frame()->errorPanel(), nullptr);

  // The next load that reads everything clears the panel.
  server.clearFaults();
  // _load reads every list again. With the faults cleared it succeeds and resets the error to
  // nullopt.
  QCoro::Task<> again = leave->_load();
  finish(again);
  EXPECT_EQ(leave->error(), std::nullopt);
  EXPECT_FALSE(leave->balances().empty());
}

// The same race as on the staff page. The older load's delayed one-row answer must replace neither
// the newer five-row list nor the pending ids shown.
TEST_F(LeaveScreenTest, AnOlderLoadAnsweringLastIsDropped) {
  openLeave();
  fake::Fault stale = fake::Fault::answer(
      200, R"({"data":[{"id":90,"userId":1,"leaveTypeId":1,"status":"pending"}]})", 1);
  stale.delayMs = 400;
  server.addFault("GET", "/api/tenant/leave-applications", stale);
  const std::size_t reads = applicationReads();
  QCoro::Task<> older = leave->_load();
  // Waits until the older read has reached the server before the newer load starts.
  ASSERT_TRUE(waitUntil([&] { return applicationReads() == reads + 1; }));
  QCoro::Task<> newer = leave->_load();
  finish(newer);
  finish(older);
  EXPECT_EQ(leave->applications().size(), 5u);
  EXPECT_EQ(shownIds(LeaveTab::applications), (std::vector<qint64>{1, 5}));
}

// Without leaves.manage there are no review actions, no tap, row actions or empty action on types,
// no create button and no floating button. With leaves.manage all of them appear.
TEST_F(LeaveScreenTest, WithoutManageThereAreNoActions) {
  manager(false);
  openLeave();
  EXPECT_TRUE(held(leave->_applicationActions(rowOf(leave->applications(), 1))).isEmpty());
  leave->setTab(LeaveTab::types);
  settleEvents(2);
  const AdminDataTableFields &types = leave->table(LeaveTab::types)->fields();
  EXPECT_FALSE(types.onRowTap);
  EXPECT_FALSE(types.rowActions);
  EXPECT_FALSE(types.emptyAction);
  EXPECT_EQ(find<QPushButton>("leave-type-create"), nullptr);
  // Without manage rights the frame offers no floating button either.
  EXPECT_EQ(leave->frame()->fab(), nullptr);
  closeLeave();

  manager(true);
  openLeave();
  const QList<QToolButton *> review =
      held(leave->_applicationActions(rowOf(leave->applications(), 1)));
  QStringList keys;
  for (QToolButton *b : review) keys << b->objectName();
  EXPECT_EQ(keys, (QStringList{"leave-approve-1", "leave-reject-1"}));
  for (QToolButton *b : review) EXPECT_TRUE(b->isEnabled());
  // The add button shows only on the types tab.
  EXPECT_EQ(find<QPushButton>("leave-type-create"), nullptr);
  leave->setTab(LeaveTab::types);
  settleEvents(2);
  // The create button only exists after the switch to the types tab, so the test waits for it.
  EXPECT_TRUE(waitUntil([&] { return find<QPushButton>("leave-type-create") != nullptr; }));
  EXPECT_NE(leave->frame()->fab(), nullptr);
  ASSERT_TRUE(leave->table(LeaveTab::types)->fields().onRowTap);
  // A tap on type 2 opens its form filled with that type's name.
  leave->table(LeaveTab::types)->fields().onRowTap(rowOf(leave->types(), 2));
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  EXPECT_EQ(find<QLineEdit>("leave-type-name")->text(), QStringLiteral("Sick leave"));
}

// In the demo, the review buttons and a type's second action are disabled with the demo tooltip.
// Editing stays reachable but opens a locked sheet.
TEST_F(LeaveScreenTest, TheDemoDisablesWritesAndLocksTheSheets) {
  asDemo();
  openLeave();
  const QList<QToolButton *> review =
      held(leave->_applicationActions(rowOf(leave->applications(), 1)));
  ASSERT_EQ(review.size(), 2);
  for (QToolButton *b : review) {
    EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(b->toolTip(), kLeaveDemoText);
  }
  const QList<QToolButton *> typeActions = held(leave->_typeActions(rowOf(leave->types(), 1)));
  ASSERT_EQ(typeActions.size(), 2);
  EXPECT_TRUE(typeActions[0]->isEnabled());
  EXPECT_FALSE(typeActions[1]->isEnabled());
  EXPECT_EQ(typeActions[1]->toolTip(), kLeaveDemoText);

  leave->setTab(LeaveTab::types);
  settleEvents(2);
  // Create shows the demo text as a message and opens no sheet.
  find<QPushButton>("leave-type-create")->click();
  EXPECT_TRUE(sawMessage(kLeaveDemoText));
  EXPECT_FALSE(formOpen());

  // Editing opens locked, with the footer's Delete disabled by its own lock.
  QCoro::Task<bool> edit = leave->_openTypeForm(rowOf(leave->types(), 1));
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  // The sheet opens, but with the demo text as its lock.
  EXPECT_EQ(sheet()->lockText(), kLeaveDemoText);
  auto *remove = find<QPushButton>("leave-type-form-delete");
  ASSERT_NE(remove, nullptr);
  EXPECT_FALSE(remove->isEnabled());
  EXPECT_EQ(remove->toolTip(), kLeaveDemoText);
  // Dismissing the locked sheet ends the edit task with false.
  sheet()->dismiss();
  EXPECT_FALSE(finish(edit));
}

// Each review opens a sheet whose save button is named after the action and sends the trimmed note
// or null. It then shows a message naming the applicant and reloads the applications once.
TEST_F(LeaveScreenTest, ReviewSendsTheTrimmedNoteAndReloads) {
  openLeave();
  const struct {
    const char *action;
    qint64 id;
    const char *note;
    const char *body;
    const char *message;
  } cases[] = {
      {"approve", 1, "   ", R"({"action":"approve","note":null})", "Leave approved · Nusrat Jahan"},
      {"reject", 5, "  Busy week \n", R"({"action":"reject","note":"Busy week"})",
       "Leave rejected · Rahim Uddin"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.action);
    server.clearRequests();
    QCoro::Task<bool> review =
        leave->_openReview(rowOf(leave->applications(), c.id), QString::fromLatin1(c.action));
    ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
    // The save button reads Approve or Reject to match the action.
    EXPECT_EQ(find<QPushButton>("form-sheet-save")->text(),
              c.id == 1 ? QStringLiteral("Approve") : QStringLiteral("Reject"));
    find<QPlainTextEdit>("leave-review-note")->setPlainText(QString::fromUtf8(c.note));
    save();
    EXPECT_TRUE(finish(review));
    const auto bodies =
        bodiesOf("POST", "/api/tenant/leave-applications/" + std::to_string(c.id) + "/review");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(dumpJson(bodies[0]), c.body);
    EXPECT_TRUE(sawMessage(QString::fromUtf8(c.message)));
    // Exactly one read, because requests were cleared at the start of this case.
    EXPECT_EQ(applicationReads(), 1u);
    // Waits for the sheet to close before the next case opens one.
    waitUntil([&] { return !formOpen(); });
  }
  // Both pending applications are now reviewed, so pending is 0 and its tone is neutral instead of
  // warning. Approved grows from 3 to 5 by the approved application's 2 days.
  EXPECT_EQ(figure("leave-figure-pending"), QStringLiteral("0"));
  EXPECT_EQ(leave->figures()->findChild<StatCard *>("leave-figure-pending")->tone(),
            StatusTone::neutral);
  EXPECT_EQ(figure("leave-figure-approved"), QStringLiteral("5"));
}

// An application without days still says 1 day in the review subtitle.
TEST_F(LeaveScreenTest, ReviewSubtitleCountsAMissingDayAsOne) {
  server.withStore([](Json &store) {
    store["leaveApplications"] = parseJson(std::string_view(R"([
      {"id": 7, "userId": 2, "leaveTypeId": 1, "startDate": "2025-03-10",
       "endDate": "2025-03-10", "status": "pending"}])"));
  });
  openLeave();
  QCoro::Task<bool> review =
      leave->_openReview(rowOf(leave->applications(), 7), QStringLiteral("approve"));
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  QStringList texts;
  // The subtitle is searched for among all of the sheet's labels. On failure, their texts are
  // printed joined by |.
  for (QLabel *label : sheet()->findChildren<QLabel *>()) texts << label->text();
  EXPECT_TRUE(texts.contains(QStringLiteral("Nusrat Jahan · Mar 10, 2025 → Mar 10, 2025 (1 day)")))
      << texts.join(u'|').toStdString();
  sheet()->dismiss();
  EXPECT_FALSE(finish(review));
}

// The new-type form starts with 0 days, paid and active. It refuses a name that is blank after
// trimming without sending anything, and clears its error on the next keystroke.
TEST_F(LeaveScreenTest, TypeFormChecksTheNameAndSendsTheDraft) {
  openLeave();
  server.clearRequests();
  QCoro::Task<bool> add = leave->_openTypeForm(std::nullopt);
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  auto *body = sheet()->findChild<detail::LeaveTypeBody *>();
  ASSERT_NE(body, nullptr);
  // A new type: "0" days, paid and active.
  EXPECT_EQ(find<QLineEdit>("leave-type-days")->text(), QStringLiteral("0"));
  // A new type starts with both switches on.
  EXPECT_TRUE(body->isPaid());
  EXPECT_TRUE(body->isActive());
  type("leave-type-name", QStringLiteral("   "));
  save();
  ASSERT_TRUE(waitUntil([&] { return body->error().has_value(); }));
  EXPECT_EQ(*body->error(), QStringLiteral("Type name is required"));
  EXPECT_TRUE(server.requestsTo("POST", "/api/tenant/leave-types").empty());
  QTest::keyClicks(find<QLineEdit>("leave-type-name"), QStringLiteral("M"));
  EXPECT_EQ(body->error(), std::nullopt);

  // The days field takes digits only.
  type("leave-type-days", QStringLiteral("-1a2.5"));
  // Every character that is not a digit is dropped, so -1a2.5 leaves 125.
  EXPECT_EQ(find<QLineEdit>("leave-type-days")->text(), QStringLiteral("125"));
  // Emptied days are sent as 0.
  type("leave-type-days", QString());
  type("leave-type-name", QStringLiteral("  Maternity  "));
  // One click turns paid off, so the body sends isPaid false.
  find<QCheckBox>("leave-type-paid")->click();
  save();
  EXPECT_TRUE(finish(add));
  const auto bodies = bodiesOf("POST", "/api/tenant/leave-types");
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(dumpJson(bodies[0]),
            R"({"name":"Maternity","daysPerYear":0,"isPaid":false,"isActive":true})");
  EXPECT_TRUE(sawMessage(QStringLiteral("Leave type added · Maternity")));
  // The add reloads the list, which now has five types.
  EXPECT_EQ(leave->types().size(), 5u);

  // A type without "isPaid" opens with the switch on; an unpaid one with it off.
  waitUntil([&] { return !formOpen(); });
  for (const qint64 id : {qint64(3), qint64(4)}) {
    QCoro::Task<bool> edit = leave->_openTypeForm(rowOf(leave->types(), id));
    ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
    EXPECT_FALSE(sheet()->findChild<detail::LeaveTypeBody *>()->isPaid()) << id;
    sheet()->dismiss();
    EXPECT_FALSE(finish(edit));
  }
  // Removes isPaid from type 1 in the store and reloads. The form then opens with the switch on,
  // and the update sends true.
  server.withStore([](Json &store) { store["leaveTypes"][0].erase("isPaid"); });
  QCoro::Task<> again = leave->_load();
  finish(again);
  QCoro::Task<bool> edit = leave->_openTypeForm(rowOf(leave->types(), 1));
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  EXPECT_TRUE(sheet()->findChild<detail::LeaveTypeBody *>()->isPaid());
  // An edit names the save button Update and sends a PUT to the type's own path with every field.
  EXPECT_EQ(find<QPushButton>("form-sheet-save")->text(), QStringLiteral("Update"));
  type("leave-type-days", QStringLiteral("12"));
  save();
  EXPECT_TRUE(finish(edit));
  EXPECT_EQ(dumpJson(bodiesOf("PUT", "/api/tenant/leave-types/1").at(0)),
            R"({"name":"Casual leave","daysPerYear":12,"isPaid":true,"isActive":true})");
  EXPECT_TRUE(sawMessage(QStringLiteral("Leave type updated · Casual leave")));
}

// Delete in the edit sheet's footer asks for confirmation, sends one DELETE, reloads the types
// once and closes the sheet, so the edit task returns false.
TEST_F(LeaveScreenTest, FooterDeleteClosesWithFalseAfterOneReload) {
  openLeave();
  QCoro::Task<bool> edit = leave->_openTypeForm(rowOf(leave->types(), 2));
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  server.clearRequests();
  auto *remove = find<QPushButton>("leave-type-form-delete");
  ASSERT_NE(remove, nullptr);
  ASSERT_TRUE(remove->isEnabled());
  remove->click();
  answerConfirm(true);
  // The sheet closed through delete, not save, so the task reports false.
  EXPECT_FALSE(finish(edit));
  EXPECT_FALSE(formOpen());
  EXPECT_EQ(server.requestsTo("DELETE", "/api/tenant/leave-types/2").size(), 1u);
  // Requests were cleared after the sheet opened, so this single GET is the reload.
  EXPECT_EQ(server.requestsTo("GET", "/api/tenant/leave-types").size(), 1u);
  EXPECT_TRUE(sawMessage(QStringLiteral("Delete · Sick leave")));
  EXPECT_EQ(leave->types().size(), 3u);

  // The row's Delete asks first; a refusal leaves the list.
  server.addFault("DELETE", "/api/tenant/leave-types/1",
                  fake::Fault::answer(422, R"({"message":"Type in use"})"));
  // The server refuses with 422. The failure message carries the server's text and the three types
  // stay.
  QCoro::Task<bool> failed = leave->_deleteType(rowOf(leave->types(), 1));
  answerConfirm(true);
  EXPECT_FALSE(finish(failed));
  EXPECT_TRUE(sawMessage(QStringLiteral("Something went wrong · Type in use")));
  EXPECT_EQ(leave->types().size(), 3u);
}

// Until the first load ends, the pending figure shows a dash and the table shows its loading
// state. A later reload keeps the old figures and rows and leaves the table's loading flag off.
TEST_F(LeaveScreenTest, FiguresWaitOnlyDuringTheFirstLoad) {
  fake::Fault slow;
  slow.kind = fake::Fault::Kind::Delay;
  slow.delayMs = 500;
  // Every application read is delayed by 500 ms, so the first load is still running when it is
  // checked.
  server.addFault("GET", "/api/tenant/leave-applications", slow);
  window->resize(1280, 860);
  // Built by hand instead of through openLeave, which would wait for the load to end.
  leave = new LeaveScreen(*state, window.get());
  leave->resize(window->size());
  window->show();
  settleEvents(2);
  // The dash stands in for the count while nothing has loaded.
  EXPECT_EQ(figure("leave-figure-pending"), QString::fromUtf8("—"));
  EXPECT_TRUE(leave->table(LeaveTab::applications)->fields().loading);
  ASSERT_TRUE(waitUntil([&] { return !leave->loading(); }));
  EXPECT_EQ(figure("leave-figure-pending"), QStringLiteral("2"));
  // A reload keeps the rows and figures on screen.
  QCoro::Task<> again = leave->_load();
  settleEvents(2);
  // The screen reports loading during the reload even though the table does not.
  EXPECT_TRUE(leave->loading());
  EXPECT_EQ(figure("leave-figure-pending"), QStringLiteral("2"));
  EXPECT_FALSE(leave->table(LeaveTab::applications)->fields().loading);
  finish(again);
}

// The POST is delayed by 400 ms, and the sheet is dismissed while it is pending. The task returns
// false, yet the save still lands and the reload brings in the new type as id 5.
TEST_F(LeaveScreenTest, ASaveEndingAfterTheSheetClosedStillReloads) {
  openLeave();
  fake::Fault slow;
  slow.kind = fake::Fault::Kind::Delay;
  slow.delayMs = 400;
  slow.times = 1;
  server.addFault("POST", "/api/tenant/leave-types", slow);
  QCoro::Task<bool> add = leave->_openTypeForm(std::nullopt);
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  type("leave-type-name", QStringLiteral("Hajj leave"));
  server.clearRequests();
  save();
  ASSERT_TRUE(
      waitUntil([&] { return !server.requestsTo("POST", "/api/tenant/leave-types").empty(); }));
  sheet()->dismiss();
  EXPECT_FALSE(finish(add));
  // The reload after the late save is what brings the count to five.
  ASSERT_TRUE(waitUntil([&] { return leave->types().size() == 5u; }));
  EXPECT_EQ(rowOf(leave->types(), 5).value("name", std::string()), "Hajj leave");
}

// The export writes a file named after the current tab and the pinned date. The head of the
// applications file names the filter, the balances file names the year, and the types file names
// neither.
TEST_F(LeaveScreenTest, ExportWritesTheCurrentTab) {
  openLeave();
  QCoro::Task<> pending = leave->_export();
  finish(pending);
  const QString applications = readCsv(QStringLiteral("leave_applications_2025-06-02.csv"));
  // Only the two pending rows appear, because the export follows the status filter. Date ranges
  // that contain a comma are quoted.
  EXPECT_EQ(
      applications,
      QString::fromUtf8("\uFEFFLeave applications\r\n\r\nPending\r\n\r\nLeave applications\r\n"
                        "Employee,Leave type,Dates,Days,Reason,Status\r\n"
                        "Nusrat Jahan,Casual leave,\"Mar 10, 2025 → Mar 11, 2025\",2.0,"
                        "Family wedding,Pending\r\n"
                        "Rahim Uddin,Sick leave,\"May 5, 2025 → May 6, 2025\",2.0,Check-up,"
                        "Pending"));
  leave->setStatusFilter(QStringLiteral("all"));
  // exportText gives the same text without writing a file, so the head for the all filter can be
  // checked on its own.
  const QString unfiltered = leave->exportText();
  // No filter line for "all".
  const QString head = QString(QChar(0xFEFF)) +
                       QStringLiteral("Leave applications\r\n\r\n\r\nLeave applications\r\n");
  EXPECT_EQ(unfiltered.left(head.size()), head);

  leave->setTab(LeaveTab::balances);
  QCoro::Task<> balances = leave->_export();
  finish(balances);
  const QString balanceText = readCsv(QStringLiteral("leave_balances_2025-06-02.csv"));
  EXPECT_TRUE(balanceText.startsWith(
      QString::fromUtf8("\uFEFFLeave balances\r\n2025\r\n\r\nLeave balances\r\n"
                        "Employee,Leave type,Allowance,Approved,Pending,Remaining\r\n")))
      << balanceText.left(160).toStdString();
  // A balance row: 14 allowed, 3 approved, 0 pending, 11 remaining.
  EXPECT_TRUE(balanceText.contains(QStringLiteral("Babul Sheikh,Sick leave,14,3,0,11\r\n")));

  leave->setTab(LeaveTab::types);
  QCoro::Task<> types = leave->_export();
  finish(types);
  // Types list every type in store order, the inactive one included. A type without a limit shows
  // the same words as the table.
  EXPECT_EQ(readCsv(QStringLiteral("leave_types_2025-06-02.csv")),
            QString::fromUtf8("\uFEFFLeave types\r\n\r\n\r\nLeave types\r\n"
                              "Name,Days / year,Paid,Status\r\n"
                              "Casual leave,10,Paid,Active\r\n"
                              "Sick leave,14,Paid,Active\r\n"
                              "Unpaid leave,No yearly limit,Unpaid,Active\r\n"
                              "Study leave,5,Unpaid,Inactive"));
}

} // namespace
} // namespace kordal
