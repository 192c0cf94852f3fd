/*
 * Drives the staff list screen against the fake tenant server that the StaffTest fixture provides.
 * Each test sets a session, opens the page, acts through its table, buttons, sheets or coroutine
 * entry points, and then checks the figures, cell texts, recorded requests and messages shown.
 * employeeReads counts recorded reads of the employee list, so a test can prove how many reloads
 * one action caused. figure reads one stat card's value by object name. Sessions are swapped
 * through asUser, asDemo or AppStateProbe before openPage, so the rows are built for that session.
 */
#include "staff_fixture.h"

#include "ui/ui_elided_label.h"

#include "core/clock.h"
#include "features/staff/staff_common.h"
#include "ui/ui_list_page.h"
#include "ui/ui_page_blocks.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>

namespace kordal {
namespace {

// The refusal text of the demo session. The tests expect these same words as the message on a
// refused click, as the tooltip of a disabled button and as the lock text of a sheet.
const QString kDemoText =
    QStringLiteral("The public demo cannot change staff records. Sign in to your own restaurant "
                   "to manage your team.");

class StaffScreenTest : public StaffTest {
protected:
  // Counts every recorded GET of the employee list since the last clearRequests. A test that
  // clears first therefore sees only the reads its own action caused, for example 1 after a
  // delete.
  std::size_t employeeReads() const {
    return server.requestsTo("GET", "/api/tenant/employees").size();
  }
  // Returns the text of the value label of the card named key. A missing card or label gives a
  // marker that no real figure can equal, so a wrong key fails the comparison instead of
  // dereferencing null.
  QString figure(const char *key) const {
    auto *card = screen->figures()->findChild<StatCard *>(QString::fromLatin1(key));
    if (!card) return QStringLiteral("<none>");
    auto *value = card->findChild<QLabel *>(QStringLiteral("stat-card-value"));
    return value ? value->text() : QStringLiteral("<no value>");
  }
};

// staffWriteBlock returns the text that refuses a write, or nullopt when the write may go ahead.
// This test pins which refusal wins when several apply.
TEST_F(StaffScreenTest, WriteGuardOrder) {
  const QString path = QStringLiteral("/api/tenant/users/2");
  const QString method = QStringLiteral("DELETE");
  const QString missing = QStringLiteral("You do not have permission to make this change. Ask an "
                                         "admin for the \"employees.delete\" permission.");
  // A user with view rights only is refused a delete that names employees.delete, and the text
  // quotes that permission.
  asUser({QStringLiteral("employees.view")});
  EXPECT_EQ(staff::staffWriteBlock(*state, method, path, QStringLiteral("employees.delete")),
            missing);
  // Without a permission only the demo is refused.
  EXPECT_EQ(staff::staffWriteBlock(*state, method, path), std::nullopt);
  // A demo session made from the admin one, as a manager with no permissions. Both the demo check
  // and the permission check would refuse it.
  AuthSession demo = admin;
  demo.demo = true;
  demo.userType = QStringLiteral("manager");
  demo.user.type = QStringLiteral("manager");
  demo.permissions = {};
  AppStateProbe(*state).setSession(demo);
  // The demo's text comes first, even with the permission missing too.
  EXPECT_EQ(staff::staffWriteBlock(*state, method, path, QStringLiteral("employees.delete")),
            kDemoText);
  // The demo is refused even on a leave route, with no permission named at all.
  EXPECT_EQ(staff::staffWriteBlock(*state, QStringLiteral("POST"),
                                   QStringLiteral("/api/tenant/leaves/apply")),
            kDemoText);
  // With no session the permission refusal comes back, so a missing session is not treated as the
  // demo.
  AppStateProbe(*state).setSession(std::nullopt);
  EXPECT_EQ(staff::staffWriteBlock(*state, method, path, QStringLiteral("employees.delete")),
            missing);
  // The admin session passes the same call that the other sessions were refused.
  AppStateProbe(*state).setSession(admin);
  EXPECT_EQ(staff::staffWriteBlock(*state, method, path, QStringLiteral("employees.delete")),
            std::nullopt);
}

// Each case sets a session, rebuilds the page and checks which action buttons one member's row
// gets and whether a tap on that row opens the form.
TEST_F(StaffScreenTest, RowActionsFollowTheRules) {
  const QStringList all{"employees.view", "employees.create", "employees.edit", "employees.delete"};
  // Reading the cases: the own-row case offers only edit, the admin's row offers nothing to a
  // manager and only edit to the admin, and reset comes with the edit permission, not with delete.
  const struct {
    const char *name;
    std::optional<QStringList> permissions; // none: the admin (user 1)
    qint64 row;
    QStringList keys;
    // In every case below this is true exactly when a staff-edit key is expected.
    bool tapOpens;
  } cases[] = {
      {"own row", all, 3, {"staff-edit-3"}, true},
      {"admin row, manager", all, 1, {}, false},
      {"admin row, admin", std::nullopt, 1, {"staff-edit-1"}, true},
      {"waiter row, admin",
       std::nullopt,
       11,
       {"staff-reset-11", "staff-edit-11", "staff-delete-11"},
       true},
      {"edit only",
       QStringList{"employees.view", "employees.edit"},
       11,
       {"staff-reset-11", "staff-edit-11"},
       true},
      {"delete only",
       QStringList{"employees.view", "employees.delete"},
       11,
       {"staff-delete-11"},
       false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // A case with a permission list signs in with exactly that list; nullopt selects the admin
    // session.
    if (c.permissions)
      asUser(*c.permissions);
    else
      AppStateProbe(*state).setSession(admin);
    // Announces the swapped session before openPage builds the rows.
    state->notifyChanged();
    openPage();
    const QList<QToolButton *> actions = actionsOf(member(c.row));
    EXPECT_EQ(keysOf(actions), c.keys);
    // None of these sessions is the demo, so every button shown must be enabled. The failure
    // output names the button that was not.
    for (QToolButton *b : actions) EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    const AdminDataTableFields &fields = screen->table()->fields();
    // Calls the table's tap handler directly, when one is set, rather than clicking a row widget.
    if (fields.onRowTap) fields.onRowTap(member(c.row));
    // Waits at most 300 ms. A case that expects no form sits through the whole wait before it gets
    // false.
    EXPECT_EQ(waitUntil([&] { return formOpen(); }, 300), c.tapOpens);
    // Dismisses an open sheet and waits for it to close, so the next case starts with no form.
    if (FormSheet *open = sheet()) {
      open->dismiss();
      waitUntil([&] { return !formOpen(); });
    }
    // Closing the page lets the next case build it again under its own session.
    closePage();
  }
}

// In the demo, reset and delete are disabled and carry the demo text as tooltip. Edit stays
// enabled because the sheet it opens is locked instead.
TEST_F(StaffScreenTest, TheDemoDisablesWritesAndLocksTheForm) {
  asDemo();
  openPage();
  const QList<QToolButton *> actions = actionsOf(member(11));
  // ASSERT rather than EXPECT, because the index reads below rely on exactly three buttons in the
  // order reset, edit, delete.
  ASSERT_EQ(keysOf(actions), (QStringList{"staff-reset-11", "staff-edit-11", "staff-delete-11"}));
  EXPECT_FALSE(actions[0]->isEnabled());
  EXPECT_EQ(actions[0]->toolTip(), kDemoText);
  EXPECT_TRUE(actions[1]->isEnabled());
  EXPECT_FALSE(actions[2]->isEnabled());
  EXPECT_EQ(actions[2]->toolTip(), kDemoText);

  // In the wide layout the create button opens no form in the demo; it shows the demo text as a
  // message.
  find<QPushButton>("staff-create")->click();
  EXPECT_TRUE(sawMessage(kDemoText));
  EXPECT_FALSE(formOpen());

  // The floating button of narrow windows opens the sheet, locked.
  closePage();
  // At width 700 the frame has a floating button. Unlike the create button, it opens the sheet,
  // with save disabled by the lock.
  openPage(700);
  ASSERT_NE(screen->frame()->fab(), nullptr);
  screen->frame()->fab()->click();
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  EXPECT_EQ(sheet()->lockText(), kDemoText);
  EXPECT_FALSE(find<QPushButton>("form-sheet-save")->isEnabled());
}

// Checks the three stat cards over the seven members and the texts of the role, phone and status
// columns.
TEST_F(StaffScreenTest, FiguresAndCells) {
  openPage();
  ASSERT_EQ(screen->employees().size(), 7u);
  // Mitu has no "isActive" of the camel key but "is_active"; Sohel is inactive; Mitu's "" adds 0.
  EXPECT_EQ(figure("staff-figure-total"), QStringLiteral("7"));
  // Seven members less the one inactive member gives 6.
  EXPECT_EQ(figure("staff-figure-active"), QStringLiteral("6"));
  // Payroll adds the salaries of the active members only: 60000 + 25000 + 45000 + 15000 + 0 +
  // 32000.5 = 177000.5. The inactive member's 18000 would have made it 195000.5.
  EXPECT_EQ(figure("staff-figure-payroll"), QString::fromUtf8("৳177,000.50"));

  // Column 1 is read as role, 2 as phone and 4 as status; column 3 is the salary cell checked
  // below.
  const QList<AdminColumn> &columns = screen->table()->fields().columns;
  ASSERT_EQ(columns.size(), 5);
  // Member 13 has no phone, which the column shows as N/A. The role names come from the role list;
  // the next test shows the fallback labels used without it.
  const struct {
    qint64 id;
    const char *role;
    const char *phone;
    const char *status;
  } rows[] = {
      {1, "Admin", "01711000001", "Active"}, {2, "Cashier", "01711000002", "Active"},
      {4, "Rider", "01711000004", "Active"}, {11, "Floor staff", "01711000011", "Inactive"},
      {13, "Head chef", "N/A", "Active"},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.id);
    EXPECT_EQ(columns[1].text(member(r.id)), QString::fromUtf8(r.role));
    EXPECT_EQ(columns[2].text(member(r.id)), QString::fromUtf8(r.phone));
    EXPECT_EQ(columns[4].text(member(r.id)), QString::fromUtf8(r.status));
  }
  // An absent or "" salary shows "N/A" in its cell.
  std::unique_ptr<QWidget> cell(columns[3].cell(member(12)));
  // The unique_ptr owns the widget that cell returns. The cast checks that the widget is itself an
  // ElidedLabel.
  auto *label = qobject_cast<ElidedLabel *>(cell.get());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), QStringLiteral("N/A"));
}

// A failed roles read is not a page error. The employees still load, the role list stays empty and
// the role column falls back to a label from the member's type, e.g. Staff for member 2 and Chef
// for member 13.
TEST_F(StaffScreenTest, FailedRolesFallBackToTypeLabels) {
  server.addFault("GET", "/api/tenant/roles", fake::Fault::answer(500, R"({"message":"Boom"})"));
  openPage();
  EXPECT_EQ(screen->error(), std::nullopt);
  EXPECT_EQ(screen->employees().size(), 7u);
  EXPECT_TRUE(screen->roles().empty());
  const QList<AdminColumn> &columns = screen->table()->fields().columns;
  EXPECT_EQ(columns[1].text(member(2)), QStringLiteral("Staff"));
  EXPECT_EQ(columns[1].text(member(13)), QStringLiteral("Chef"));
}

// A failed reload sets the error and shows the panel. The employees, roles and kitchens from the
// earlier load are kept, not cleared.
TEST_F(StaffScreenTest, AFailedStaffReadKeepsTheLists) {
  openPage();
  ASSERT_EQ(screen->employees().size(), 7u);
  ASSERT_FALSE(screen->roles().empty());
  server.addFault("GET", "/api/tenant/employees",
                  fake::Fault::answer(500, R"({"message":"Server Error"})"));
  // _load returns a coroutine task; finish runs it to its end before the checks below.
  QCoro::Task<> again = screen->_load();
  finish(again);
  EXPECT_EQ(screen->error(), QStringLiteral("Server Error"));
  ASSERT_NE(screen->frame()->errorPanel(), nullptr);
  EXPECT_EQ(screen->employees().size(), 7u);
  EXPECT_FALSE(screen->roles().empty());
  EXPECT_FALSE(screen->kitchens().empty());
}

// The export ignores the search text. With the table searched down to one name, the file still
// lists all seven members.
TEST_F(StaffScreenTest, ExportHoldsEveryMemberWhateverTheSearch) {
  // Pins the clock so that the file name carries a known date. The override is cleared right after
  // the export so later code sees real time again.
  Clock::setOverride([] { return QDateTime(QDate(2026, 3, 4), QTime(10, 0)); });
  openPage();
  screen->table()->searchField()->setText(QStringLiteral("Babul"));
  settleEvents(3);
  QCoro::Task<> exporting = screen->_export();
  // While the task is suspended the screen reports exporting and the export button is disabled, so
  // it cannot be clicked for a second export.
  EXPECT_TRUE(screen->exporting());
  EXPECT_FALSE(find<QPushButton>("staff-export")->isEnabled());
  finish(exporting);
  Clock::setOverride({});
  const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                           .filePath(QStringLiteral("staff_2026-03-04.csv"));
  EXPECT_TRUE(sawMessage(QStringLiteral("Saved to ") + path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
  // The text opens with a byte order mark, its lines end in CRLF and the last row has no line
  // break. Salaries keep one decimal, the member without a phone shows N/A, and no line of the
  // head carries the search text.
  EXPECT_EQ(file.readAll(),
            QStringLiteral("\uFEFFStaff\r\n\r\n\r\nStaff\r\n"
                           "Name,Role,Phone,Salary,Status\r\n"
                           "Rahim Uddin,Admin,01711000001,60000.0,Active\r\n"
                           "Nusrat Jahan,Cashier,01711000002,25000.0,Active\r\n"
                           "Karim Hossain,Branch manager,01711000003,45000.0,Active\r\n"
                           "Jamal Mia,Rider,01711000004,15000.0,Active\r\n"
                           "Sohel Rana,Floor staff,01711000011,18000.0,Inactive\r\n"
                           "Mitu Akter,Floor staff,01711000012,0.0,Active\r\n"
                           "Babul Sheikh,Head chef,N/A,32000.5,Active")
                .toUtf8());
}

// With no employees the export button stays disabled, and the empty state offers its own create
// button.
TEST_F(StaffScreenTest, TheExportWaitsForRows) {
  server.withStore([](Json &store) { store["employees"] = Json::array(); });
  openPage();
  EXPECT_FALSE(find<QPushButton>("staff-export")->isEnabled());
  EXPECT_NE(find<QPushButton>("staff-empty-create"), nullptr);
}

// The reset password is checked after trimming, and it is posted, trimmed, only once it passes.
TEST_F(StaffScreenTest, ResetRefusesShortPasswordsAndSendsTheTrimmedOne) {
  openPage();
  QCoro::Task<bool> reset = screen->_openReset(member(11));
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  server.clearRequests();
  // Seven characters once trimmed, one short of the eight required, so save keeps the sheet open
  // and shows the error.
  type("staff-reset-password", QStringLiteral("  1234567  "));
  save();
  ASSERT_TRUE(waitUntil([&] {
    auto *body = sheet()->findChild<detail::StaffResetBody *>();
    return body && body->error();
  }));
  EXPECT_EQ(*sheet()->findChild<detail::StaffResetBody *>()->error(),
            QStringLiteral("Password must be at least 8 characters"));
  EXPECT_TRUE(formOpen());
  // Nine characters after trimming, which is accepted; the body sends them without the spaces.
  type("staff-reset-password", QStringLiteral(" secret-88 "));
  save();
  EXPECT_TRUE(finish(reset));
  const auto bodies = bodiesOf("POST", "/api/tenant/users/11/reset-password");
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(dumpJson(bodies[0]), R"({"newPassword":"secret-88"})");
  EXPECT_TRUE(sawMessage(QStringLiteral("Password updated · Sohel Rana")));
  // No reload after a reset.
  EXPECT_TRUE(server.requestsTo("GET", "/api/tenant/employees").empty());
}

// The first call is cancelled at the confirm and sends nothing. The second sends one DELETE,
// reloads the list once and leaves six members.
TEST_F(StaffScreenTest, DeleteSendsOneRequestAndReloadsOnce) {
  openPage();
  server.clearRequests();
  QCoro::Task<bool> cancelled = screen->_confirmDelete(member(11));
  answerConfirm(false);
  EXPECT_FALSE(finish(cancelled));
  EXPECT_TRUE(server.requestsTo("DELETE", "/api/tenant/users/11").empty());

  QCoro::Task<bool> confirmed = screen->_confirmDelete(member(11));
  answerConfirm(true);
  EXPECT_TRUE(finish(confirmed));
  EXPECT_EQ(server.requestsTo("DELETE", "/api/tenant/users/11").size(), 1u);
  // employeeReads counts from the clearRequests above, so 1 means a single reload across both
  // calls.
  EXPECT_EQ(employeeReads(), 1u);
  EXPECT_TRUE(sawMessage(QStringLiteral("Delete · Sohel Rana")));
  EXPECT_EQ(screen->employees().size(), 6u);
}

// Offline, the delete is refused before any request is made. The task returns false, the message
// joins the generic prefix with the state's refusal text for that path, and the server records no
// DELETE.
TEST_F(StaffScreenTest, OfflineShowsTheNoticeAndRefusesWrites) {
  openPage();
  goOffline();
  ASSERT_TRUE(waitUntil([&] { return find<QWidget>("staff-offline-notice") != nullptr; }));
  server.clearRequests();
  QCoro::Task<bool> confirmed = screen->_confirmDelete(member(11));
  answerConfirm(true);
  EXPECT_FALSE(finish(confirmed));
  EXPECT_TRUE(sawMessage(QStringLiteral("Something went wrong · ") +
                         state->offlineRefusalText(QStringLiteral("/api/tenant/users/11"))));
  // Lets queued events run, so a late request would show up before the check that none was sent.
  settleEvents(3);
  EXPECT_TRUE(server.requestsTo("DELETE", "/api/tenant/users/11").empty());
}

// Two overlapping loads. The older one gets a delayed two-row reply; if that reply were applied
// last, the count would drop from seven to two.
TEST_F(StaffScreenTest, AnOlderLoadAnsweringLastIsDropped) {
  openPage();
  // This delayed reply goes to the older load's read. The newer load still gets the full list, as
  // its count of seven shows.
  fake::Fault stale = fake::Fault::answer(
      200, R"({"data":[{"id":1,"name":"Rahim Uddin"},{"id":99,"name":"Gone"}]})", 1);
  stale.delayMs = 400;
  server.addFault("GET", "/api/tenant/employees", stale);
  const std::size_t reads = employeeReads();
  QCoro::Task<> older = screen->_load();
  // Waits until the older load's request has reached the server, so the newer load is sent after
  // it.
  ASSERT_TRUE(waitUntil([&] { return employeeReads() == reads + 1; }));
  QCoro::Task<> newer = screen->_load();
  finish(newer);
  EXPECT_EQ(screen->employees().size(), 7u);
  // The older task ends after the newer one. settleEvents gives any late update the chance to land
  // before the count is checked again.
  finish(older);
  settleEvents(2);
  EXPECT_EQ(screen->employees().size(), 7u);
}

} // namespace
} // namespace kordal
