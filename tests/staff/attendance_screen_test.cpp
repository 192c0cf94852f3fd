// The attendance page and its correction sheet over the fake tenant API: the opening loads and
// the range controls, the rights on the rows, the correction's body and the export.
#include "staff_fixture.h"
#include "support/wait_assert.h"

#include "core/clock.h"
#include "features/staff/attendance_screen.h"
#include "features/staff/attendance_sheet.h"
#include "features/staff/staff_fields.h"
#include "ui/ui_elided_label.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_list_page.h"
#include "ui/ui_page_blocks.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <QTimeEdit>

namespace kordal {
namespace {

const QString kAttendanceDemoText =
    QStringLiteral("The public demo cannot change staff records. Sign in to your own restaurant "
                   "to manage your team.");

QString aq(const char *text) { return QString::fromUtf8(text); }

class AttendanceScreenTest : public StaffTest {
protected:
  // The day is pinned before the base SetUp runs, so anything the base setup reads from the clock
  // already sees 14 March 2025 at 10:00.
  void SetUp() override {
    setDay(QDate(2025, 3, 14));
    StaffTest::SetUp();
  }
  // The page pointer is dropped before the base teardown runs, and the clock override is cleared
  // last so a pinned day does not carry into the next test.
  void TearDown() override {
    page = nullptr;
    StaffTest::TearDown();
    Clock::setOverride({});
  }
  // Every read of Clock then returns the given day at 10:00. Tests call this again mid-test to
  // move today, and each page opened afterwards takes its default range and roster day from the
  // new day.
  static void setDay(QDate day) {
    Clock::setOverride([day] { return QDateTime(day, QTime(10, 0)); });
  }

  // The window is sized before the page is built so the page starts at the chosen width (one test
  // passes 600 to check the card layout). The helper waits until both loads settle, then runs two
  // more event rounds so the tables hold the loaded rows before any check.
  AttendanceScreen *openAttendance(int width = 1280) {
    window->resize(width, 860);
    page = new AttendanceScreen(*state, window.get());
    page->resize(window->size());
    page->show();
    window->show();
    EXPECT_TRUE(waitUntil([this] { return idle(); }));
    settleEvents(2);
    return page;
  }
  // Idle means that neither the day's summary nor the range's report is loading.
  bool idle() const { return !page->summaryLoading() && !page->reportLoading(); }
  // One event round before the wait lets a load started by the preceding call begin; without it
  // idle() could already be true before the new read starts. The round after lets the result reach
  // the widgets.
  void waitIdle() {
    settleEvents(1);
    ASSERT_TRUE(waitUntil([this] { return idle(); }));
    settleEvents(1);
  }

  // The query texts of the reads of a path, in their order.
  std::vector<std::string> queries(const std::string &path) const {
    std::vector<std::string> out;
    for (const auto &request : server.requestsTo("GET", path)) out.push_back(request.query);
    return out;
  }
  // Counts every GET to the three attendance-related paths; the no-permission test expects zero.
  std::size_t attendanceReads() const {
    return server.requestsTo("GET", "/api/tenant/attendance").size() +
           server.requestsTo("GET", "/api/tenant/attendance/summary").size() +
           server.requestsTo("GET", "/api/tenant/employees").size();
  }

  // Ids come from the table's own rowId, so unsaved rows appear under the ids the table derives
  // for them, in table order.
  static QStringList ids(AdminDataTable *table) {
    QStringList out;
    for (const Json &row : table->fields().rows) out << table->fields().rowId(row);
    return out;
  }
  static QString cell(AdminDataTable *table, const QString &id, const char *key) {
    for (const Json &row : table->fields().rows) {
      if (table->fields().rowId(row) != id) continue;
      for (const AdminColumn &column : table->fields().columns)
        if (column.key == QLatin1String(key)) return column.text(row);
    }
    return QStringLiteral("<none>");
  }
  // An empty JSON object means no row has the id; callers check it with empty() before using it.
  static Json rowOf(AdminDataTable *table, const QString &id) {
    for (const Json &row : table->fields().rows)
      if (table->fields().rowId(row) == id) return row;
    return Json::object();
  }
  // Lists the checked preset chips in a fixed order, so several chips that share a range compare
  // as one ordered list; a chip that is not found is skipped.
  QStringList checkedChips() const {
    QStringList out;
    for (const char *name :
         {"today", "yesterday", "thisWeek", "thisMonth", "lastMonth", "thisYear"}) {
      auto *chip = find<QPushButton>(QStringLiteral("attendance-preset-") + QLatin1String(name));
      if (chip && chip->isChecked()) out << QLatin1String(name);
    }
    return out;
  }
  // Builds the row's action widgets directly and reparents them to holder, so the fixture frees
  // them. A widget that is not a QToolButton becomes a null entry, which keeps the count equal to
  // the number of widgets.
  QList<QToolButton *> actionsOfRecord(const Json &row) {
    QList<QToolButton *> buttons;
    for (QWidget *w : page->_rowActions(row)) {
      w->setParent(&holder);
      buttons << qobject_cast<QToolButton *>(w);
    }
    return buttons;
  }

  // Searched from the window rather than from the page; null while no sheet is open.
  detail::AttendanceEditBody *editBody() const {
    return window->findChild<detail::AttendanceEditBody *>();
  }
  // Opens the sheet of the record and waits for its body.
  QCoro::Task<bool> openSheet(const Json &record) {
    // The task starts before the wait. Tests then expect it to finish true after a save and false
    // after a dismiss.
    QCoro::Task<bool> task = page->_openEdit(record);
    EXPECT_TRUE(waitUntil([&] { return editBody() != nullptr; }));
    return task;
  }
  // Picks the time in the check-in's (true) or check-out's picker; the picker's start as it
  // opened.
  QTime pick(bool checkIn, QTime time) {
    QTest::mouseClick(editBody()->timeButton(checkIn), Qt::LeftButton);
    QTimeEdit *edit = nullptr;
    EXPECT_TRUE(waitUntil([&] { return (edit = find<QTimeEdit>("time-picker-edit")) != nullptr; }));
    // A picker that never appears yields a null QTime, which fails the caller's comparison with
    // the start time.
    if (!edit) return {};
    const QTime start = edit->time();
    edit->setTime(time);
    find<QPushButton>("picker-ok")->click();
    EXPECT_TRUE(waitUntil([&] { return find<QTimeEdit>("time-picker-edit") == nullptr; }));
    settleEvents(1);
    return start;
  }
  // One body per PUT to the record's path, in order; an empty list means that no correction was
  // sent.
  std::vector<Json> corrections(qint64 id) const {
    return bodiesOf("PUT", "/api/tenant/attendance/" + std::to_string(id));
  }

  // Built with window as its parent. Tests that open a second page delete the current one first.
  AttendanceScreen *page = nullptr;
};

// On 14 March the page reads the summary for that day, the report from the 1st through the 14th,
// and the employee list once. Only thisMonth is checked, since 1–14 March equals no other preset's
// range.
TEST_F(AttendanceScreenTest, OpensOnTheDayAndTheMonthSoFar) {
  openAttendance();
  EXPECT_EQ(queries("/api/tenant/attendance/summary"),
            std::vector<std::string>({"date=2025-03-14"}));
  EXPECT_EQ(queries("/api/tenant/attendance"),
            std::vector<std::string>({"from=2025-03-01&to=2025-03-14"}));
  EXPECT_EQ(server.requestsTo("GET", "/api/tenant/employees").size(), 1u);
  EXPECT_EQ(checkedChips(), QStringList({aq("thisMonth")}));

  // The day's roster: saved records by id, the unsaved absence by its user id.
  EXPECT_EQ(ids(page->rosterTable()), QStringList({aq("104"), aq("105"), aq("1")}));
  // The roster shows a check-in without a check-out as Working, and the unsaved absence, which has
  // no check-out, as a dash.
  EXPECT_EQ(cell(page->rosterTable(), aq("104"), "checkOut"), aq("Working"));
  EXPECT_EQ(cell(page->rosterTable(), aq("1"), "checkOut"), aq("—"));
  EXPECT_EQ(cell(page->rosterTable(), aq("105"), "worked"), aq("8h 15m"));
  // The range's records: the unsaved one as "<user id>-<date>", a check-in without check-out
  // as a dash.
  EXPECT_EQ(ids(page->recordsTable()), QStringList({aq("101"), aq("102"), aq("103"), aq("104"),
                                                    aq("105"), aq("1-2025-03-14"), aq("106")}));
  EXPECT_EQ(cell(page->recordsTable(), aq("104"), "out"), aq("—"));
  // Record 101 is stored as "2025-03-01 09:05:30" and is shown in 12-hour form with the seconds
  // dropped.
  EXPECT_EQ(cell(page->recordsTable(), aq("101"), "in"), aq("09:05 AM"));
  // Zoned times show in UTC.
  EXPECT_EQ(cell(page->recordsTable(), aq("102"), "in"), aq("03:05 AM"));
  // User 12 gets a row in the by-employee table even without a name, and the name cell falls back
  // to the unknown text.
  EXPECT_EQ(ids(page->employeeTable()),
            QStringList({aq("1"), aq("2"), aq("3"), aq("4"), aq("12")}));
  EXPECT_EQ(cell(page->employeeTable(), aq("12"), "name"), aq("Unknown employee"));
  EXPECT_EQ(cell(page->employeeTable(), aq("3"), "totalHours"), aq("16h 10m"));
  // Export is enabled because the range has rows; a later test checks that an empty report
  // disables it.
  EXPECT_TRUE(find<QPushButton>("attendance-export")->isEnabled());
}

// Record 106 and the by-employee row of user 12 have no name: the page says so in the
// language, never "#12".
TEST_F(AttendanceScreenTest, AnEmployeeWithoutANameIsShownAsUnknown) {
  // One case per language, English first. The locale is toggled only when it differs from the
  // case, and the page is rebuilt each time so that it reads and labels in that language.
  const struct {
    bool bengali;
    const char *unknown;
    const char *updated;
  } cases[] = {{false, "Unknown employee", "Attendance updated"},
               {true, "অজানা কর্মী", "হাজিরা আপডেট হয়েছে"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.unknown);
    if ((state->locale() == aq("bn")) != c.bengali) await(state->toggleLocale());
    // In the first round no page is open yet, so nothing is deleted.
    if (page) delete page;
    openAttendance();
    const QString unknown = aq(c.unknown);
    EXPECT_EQ(cell(page->employeeTable(), aq("12"), "name"), unknown);
    const Json record = rowOf(page->recordsTable(), aq("106"));
    ASSERT_FALSE(record.empty());
    // The card is built with no actions and given to holder, which frees it if an assertion stops
    // the round early.
    QWidget *card = page->_recordCard(record, {}, false);
    card->setParent(&holder);
    QStringList texts;
    // Texts are gathered from both ElidedLabel and QLabel children, since the name may sit in
    // either kind.
    for (ElidedLabel *label : card->findChildren<ElidedLabel *>()) texts << label->text();
    for (QLabel *label : card->findChildren<QLabel *>()) texts << label->text();
    EXPECT_TRUE(texts.contains(unknown)) << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.join(u'|').contains(aq("#12"))) << texts.join(u'|').toStdString();
    delete card;

    // The sheet is saved without changes. It still sends a PUT, and the resulting message puts the
    // unknown name after " · ".
    QCoro::Task<bool> task = openSheet(record);
    auto *subtitle = find<QLabel>("form-sheet-subtitle");
    ASSERT_NE(subtitle, nullptr);
    EXPECT_TRUE(subtitle->text().startsWith(unknown + aq(" · "))) << subtitle->text().toStdString();
    save();
    EXPECT_TRUE(finish(task));
    EXPECT_TRUE(sawMessage(aq(c.updated) + aq(" · ") + unknown));
    // Lets the reload after the save finish before the next language is set.
    waitIdle();
  }
}

// Every chip whose range equals the current range is checked. On 1 March, today and this month are
// both 1–1 March. On 1 January this year joins them. On Monday 10 March this week is 10–10, but
// the default range is this month, 1–10, so only that chip is checked.
TEST_F(AttendanceScreenTest, ChipsThatShareTheRangeShowSelectedTogether) {
  const struct {
    QDate day;
    const char *from;
    QStringList checked;
  } cases[] = {
      {QDate(2025, 3, 1), "2025-03-01", {aq("today"), aq("thisMonth")}},
      {QDate(2025, 1, 1), "2025-01-01", {aq("today"), aq("thisMonth"), aq("thisYear")}},
      // A Monday: this week is the day alone, this month is longer.
      {QDate(2025, 3, 10), "2025-03-01", {aq("thisMonth")}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
    setDay(c.day);
    openAttendance();
    EXPECT_EQ(page->range(), (staff::AttendanceRange{aq(c.from), c.day.toString(Qt::ISODate)}));
    EXPECT_TRUE(waitForEqual([&] { return checkedChips(); }, c.checked));
    // The page is deleted by hand and nulled so the next round and TearDown never see a dangling
    // pointer.
    delete page;
    page = nullptr;
  }
  setDay(QDate(2025, 3, 10));
  openAttendance();
  // On that Monday this week is 10–10, the same range as today, so both chips turn on.
  page->choosePreset(AttendanceScreen::RangePreset::thisWeek);
  waitIdle();
  EXPECT_TRUE(
      waitForEqual([&] { return checkedChips(); }, QStringList({aq("today"), aq("thisWeek")})));
}

// The report query carries from and to, plus userId only when a single employee is chosen. None of
// these steps reads the summary.
TEST_F(AttendanceScreenTest, RangeAndEmployeeShapeTheReportRead) {
  openAttendance();
  // Clears the request log so the checks below see only the reads made by these steps.
  server.clearRequests();
  // From picked after To (through the field's picker) moves To along.
  QTest::mouseClick(find<StaffDateField>("attendance-from"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return find<QCalendarWidget>("picker-calendar") != nullptr; }));
  find<QCalendarWidget>("picker-calendar")->setSelectedDate(QDate(2025, 3, 20));
  find<QPushButton>("picker-ok")->click();
  waitIdle();
  // A From of 20 March after the To of 14 March pulls To along to 20 March. No preset has that
  // range, so no chip stays checked.
  EXPECT_EQ(page->range(), (staff::AttendanceRange{aq("2025-03-20"), aq("2025-03-20")}));
  EXPECT_TRUE(checkedChips().isEmpty());
  // An earlier To keeps From and is sent as it is.
  page->pickFrom(aq("2025-03-14"));
  waitIdle();
  page->pickTo(aq("2025-03-10"));
  waitIdle();
  page->chooseEmployee(aq("7"));
  waitIdle();
  page->chooseEmployee(aq("all"));
  waitIdle();
  EXPECT_EQ(queries("/api/tenant/attendance"),
            std::vector<std::string>(
                {"from=2025-03-20&to=2025-03-20", "from=2025-03-14&to=2025-03-20",
                 "from=2025-03-14&to=2025-03-10", "from=2025-03-14&to=2025-03-10&userId=7",
                 "from=2025-03-14&to=2025-03-10"}));
  EXPECT_TRUE(queries("/api/tenant/attendance/summary").empty());

  // The select offers every loaded employee after "All employees"; a pick filters the report.
  QComboBox *box = find<QComboBox>("attendance-employee");
  ASSERT_NE(box, nullptr);
  ASSERT_GT(box->count(), 2);
  EXPECT_EQ(box->itemText(0), aq("All employees"));
  ASSERT_GE(box->findText(aq("Nusrat Jahan")), 0);
  server.clearRequests();
  page->choosePreset(AttendanceScreen::RangePreset::thisMonth);
  waitIdle();
  box = find<QComboBox>("attendance-employee");
  box->setCurrentIndex(box->findText(aq("Nusrat Jahan")));
  // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a user's pick
  // would emit it.
  Q_EMIT box->activated(box->currentIndex());
  waitIdle();
  // The select's item data is the user id, 2, while the item text is the name.
  EXPECT_EQ(page->employeeFilter(), aq("2"));
  EXPECT_EQ(queries("/api/tenant/attendance").back(), "from=2025-03-01&to=2025-03-14&userId=2");
  // Only the chosen employee's records in the range remain: 101 and 104.
  EXPECT_EQ(ids(page->recordsTable()), QStringList({aq("101"), aq("104")}));
  EXPECT_EQ(checkedChips(), QStringList({aq("thisMonth")}));

  // The roster day: a picked date, then Today.
  server.clearRequests();
  // The roster day is independent of the range. Only the summary is read, and the roster lists
  // that day's records.
  page->setRosterDay(aq("2025-03-01"));
  waitIdle();
  EXPECT_EQ(ids(page->rosterTable()), QStringList({aq("101"), aq("102")}));
  // Today puts the roster back on the clock's day, so the second summary read is for 14 March.
  find<QPushButton>("attendance-today")->click();
  waitIdle();
  EXPECT_EQ(queries("/api/tenant/attendance/summary"),
            std::vector<std::string>({"date=2025-03-01", "date=2025-03-14"}));
}

// F5 reads the roster's day and the range again. A failed range read keeps the records shown and
// says why in the range's section, not in the page's panel; its retry reads the range alone.
TEST_F(AttendanceScreenTest, ReloadAndAFailedRangeRead) {
  using Queries = std::vector<std::string>;
  openAttendance();
  server.clearRequests();
  // Runs the page's load again, as a reload does: one summary read for the roster day and one
  // report read for the range.
  page->frame()->runLoad();
  waitIdle();
  EXPECT_EQ(queries("/api/tenant/attendance/summary"), Queries({"date=2025-03-14"}));
  EXPECT_EQ(queries("/api/tenant/attendance"), Queries({"from=2025-03-01&to=2025-03-14"}));

  const QStringList march = ids(page->recordsTable());
  // The fault makes the next report read answer 500. The retry's read succeeds, as the second
  // February read below shows.
  server.addFault("GET", "/api/tenant/attendance",
                  fake::Fault::answer(500, R"({"message":"Server Error"})", 1));
  server.clearRequests();
  page->choosePreset(AttendanceScreen::RangePreset::lastMonth);
  waitIdle();
  // The error panel sits in the range's section. The frame's page-level panel stays empty, and the
  // table keeps March's rows.
  auto *panel = find<DataError>("attendance-report-error");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(page->frame()->errorPanel(), nullptr);
  EXPECT_TRUE(page->reportError().has_value());
  EXPECT_EQ(ids(page->recordsTable()), march);

  panel->retryButton()->click();
  ASSERT_TRUE(waitFor("the range's error panel to go",
                      [&] { return find<DataError>("attendance-report-error") == nullptr; }));
  waitIdle();
  const std::string february = "from=2025-02-01&to=2025-02-28";
  // Two February reads: the failed one and the retry. The retry does not read the summary.
  EXPECT_EQ(queries("/api/tenant/attendance"), Queries({february, february}));
  EXPECT_TRUE(queries("/api/tenant/attendance/summary").empty());
  EXPECT_FALSE(page->reportError().has_value());
  EXPECT_NE(ids(page->recordsTable()), march);
}

// With manage but not view, the page makes no reads and shows the no-access widget. It builds
// neither Export nor the records table. The loading flags stay false, so openAttendance's wait for
// idle still succeeds.
TEST_F(AttendanceScreenTest, WithoutTheViewPermissionNothingIsRead) {
  asUser({aq("attendance.manage")});
  server.clearRequests();
  openAttendance();
  settleEvents(3);
  EXPECT_EQ(attendanceReads(), 0u);
  EXPECT_FALSE(page->summaryLoading());
  EXPECT_FALSE(page->reportLoading());
  EXPECT_NE(find<QWidget>("attendance-no-access"), nullptr);
  EXPECT_EQ(find<QPushButton>("attendance-export"), nullptr);
  EXPECT_EQ(page->recordsTable(), nullptr);
}

// The Export button follows the session while the page stays open.
TEST_F(AttendanceScreenTest, ExportFollowsTheViewPermissionOfTheSession) {
  openAttendance();
  ASSERT_NE(find<QPushButton>("attendance-export"), nullptr);
  // The session's rights change while the page stays open. The button is removed and later created
  // again, not merely disabled.
  asUser({aq("attendance.manage")});
  EXPECT_TRUE(
      waitFor("Export to go", [&] { return find<QPushButton>("attendance-export") == nullptr; }));
  asUser({aq("attendance.view")});
  EXPECT_TRUE(waitFor("Export to come back",
                      [&] { return find<QPushButton>("attendance-export") != nullptr; }));
}

// Only the last-month read is delayed, so the later read for today answers first.
TEST_F(AttendanceScreenTest, AnOlderReportArrivingLateIsDropped) {
  openAttendance();
  server.addFault("GET", "/api/tenant/attendance", fake::Fault::delay(700, 1));
  page->choosePreset(AttendanceScreen::RangePreset::lastMonth);
  settleEvents(2);
  page->choosePreset(AttendanceScreen::RangePreset::today);
  // Three report reads in all: the opening one, last month and today.
  ASSERT_TRUE(
      waitUntil([&] { return server.requestsTo("GET", "/api/tenant/attendance").size() >= 3; }));
  // The slow answer for February has to arrive after the one for today.
  ASSERT_TRUE(waitUntil([&] { return !page->reportLoading(); }));
  settleEvents(2);
  // Waits longer than the injected delay so that the February answer arrives. The page still shows
  // today's range and rows, so the late answer was dropped.
  QTest::qWait(900);
  settleEvents(2);
  EXPECT_EQ(page->range(), (staff::AttendanceRange{aq("2025-03-14"), aq("2025-03-14")}));
  EXPECT_EQ(ids(page->recordsTable()),
            QStringList({aq("104"), aq("105"), aq("1-2025-03-14"), aq("106")}));
  EXPECT_FALSE(page->reportLoading());
}

TEST_F(AttendanceScreenTest, RightsOnTheRows) {
  // A saved record has a nonzero id. Id 0 marks the unsaved absence, which gets no edit action.
  const Json saved{{"id", 104}, {"userId", 2}, {"attendanceDate", "2025-03-14"}};
  const Json unsaved{{"id", 0}, {"userId", 1}, {"attendanceDate", "2025-03-14"}};

  // Viewing only: no edit button anywhere and no tap.
  asUser({aq("attendance.view")});
  openAttendance();
  // With view only, the tables get neither a row-actions callback nor a tap handler.
  EXPECT_FALSE(page->recordsTable()->fields().rowActions);
  EXPECT_FALSE(page->rosterTable()->fields().rowActions);
  EXPECT_FALSE(page->recordsTable()->fields().onRowTap);
  EXPECT_EQ(find<QToolButton>("attendance-edit-104"), nullptr);
  // Each rights level runs on a fresh page, so the page is deleted before the session changes.
  delete page;

  // Managing: one edit button per saved record; none for id 0, and its tap opens nothing.
  asUser({aq("attendance.view"), aq("attendance.manage")});
  openAttendance();
  EXPECT_NE(find<QToolButton>("attendance-edit-104"), nullptr);
  EXPECT_EQ(keysOf(actionsOfRecord(saved)), QStringList({aq("attendance-edit-104")}));
  EXPECT_TRUE(actionsOfRecord(unsaved).isEmpty());
  // Tapping the unsaved row, whose id is 0, opens no form.
  page->recordsTable()->fields().onRowTap(rowOf(page->recordsTable(), aq("1-2025-03-14")));
  settleEvents(3);
  EXPECT_FALSE(formOpen());
  delete page;

  // The public demo: the refusal as tooltip and, pressed, as the message.
  asDemo();
  openAttendance();
  QList<QToolButton *> buttons = actionsOfRecord(saved);
  ASSERT_EQ(buttons.size(), 1);
  EXPECT_EQ(buttons[0]->toolTip(), kAttendanceDemoText);
  EXPECT_TRUE(buttons[0]->isEnabled());
  buttons[0]->click();
  EXPECT_TRUE(sawMessage(kAttendanceDemoText));
  EXPECT_FALSE(formOpen());
}

TEST_F(AttendanceScreenTest, NarrowCardsShowWorkingAndTheEditButton) {
  // At a width of 600 the records table shows a card list. The roster card of the working record
  // shows Working, the type label, and the edit button passed in from _rowActions.
  openAttendance(600);
  const Json working = rowOf(page->rosterTable(), aq("104"));
  auto *roster = page->_recordCard(working, page->_rowActions(working), true);
  roster->setParent(&holder);
  QStringList texts;
  for (QLabel *label : roster->findChildren<QLabel *>()) texts << label->text();
  for (ElidedLabel *label : roster->findChildren<ElidedLabel *>()) texts << label->text();
  EXPECT_TRUE(texts.contains(aq("Working"))) << texts.join(u'|').toStdString();
  EXPECT_TRUE(texts.contains(aq("Staff")));
  EXPECT_NE(roster->findChild<QToolButton *>(aq("attendance-edit-104")), nullptr);
  EXPECT_NE(page->recordsTable()->cardList(), nullptr);
}

// Each record opened, changed as listed and saved; the body sent.
TEST_F(AttendanceScreenTest, CorrectionSendsUntouchedTimesAsReceived) {
  // Each record is opened and saved without a change. Times that were not touched go back exactly
  // as received: local with seconds, UTC with Z, a bare time, or an overnight pair.
  openAttendance();
  struct Case {
    qint64 id;
    const char *shownIn;
    const char *shownOut;
    const char *in;
    const char *out;
  };
  const Case cases[] = {
      {101, "09:05 · Mar 1", "17:00 · Mar 1", "2025-03-01 09:05:30", "2025-03-01 17:00:00"},
      {102, "03:05 · Mar 1", "11:00 · Mar 1", "2025-03-01T03:05:00Z", "2025-03-01T11:00:00Z"},
      // The bare time does not parse: shown as not recorded, yet sent back.
      {105, "Not recorded", "17:30 · Mar 14", "09:15:00", "2025-03-14T17:30:00"},
      // The overnight shift saves untouched, the date beside each time.
      {103, "22:00 · Mar 13", "06:00 · Mar 14", "2025-03-13 22:00:00", "2025-03-14 06:00:00"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.id);
    QCoro::Task<bool> task = openSheet(rowOf(page->recordsTable(), QString::number(c.id)));
    EXPECT_EQ(editBody()->timeButton(true)->shownText(), aq(c.shownIn));
    EXPECT_EQ(editBody()->timeButton(false)->shownText(), aq(c.shownOut));
    // The check-in's clear button shows only when a check-in time is shown. Record 105's bare time
    // is shown as not recorded, so its clear button is hidden.
    EXPECT_EQ(editBody()->clearButton(true)->isVisibleTo(editBody()), c.id != 105);
    save();
    EXPECT_TRUE(finish(task));
    ASSERT_EQ(corrections(c.id).size(), 1u);
    EXPECT_EQ(corrections(c.id)[0]["checkInAt"], c.in);
    EXPECT_EQ(corrections(c.id)[0]["checkOutAt"], c.out);
    waitIdle();
  }
  // The update message names the record's employee after " · ".
  EXPECT_TRUE(sawMessage(aq("Attendance updated · Nusrat Jahan")));
}

TEST_F(AttendanceScreenTest, CorrectionPicksClearsAndChecksTheOrder) {
  openAttendance();
  // A record without a date is corrected on the roster day; the picker starts at 09:00.
  page->setRosterDay(aq("2025-03-12"));
  waitIdle();
  const Json undated = rowOf(page->recordsTable(), aq("106"));
  QCoro::Task<bool> task = openSheet(undated);
  EXPECT_EQ(editBody()->timeButton(true)->shownText(), aq("Not recorded"));
  EXPECT_FALSE(editBody()->clearButton(true)->isVisibleTo(editBody()));
  // With no check-in set, the picker starts at 09:00. Picking 22:00 puts the check-in at 22:00 on
  // 12 March.
  EXPECT_EQ(pick(true, QTime(22, 0)), QTime(9, 0));
  EXPECT_EQ(editBody()->timeButton(true)->shownText(), aq("22:00 · Mar 12"));
  // A check-out earlier than the check-in is the next morning: a night shift.
  EXPECT_EQ(pick(false, QTime(6, 0)), QTime(9, 0));
  EXPECT_EQ(editBody()->timeButton(false)->shownText(), aq("06:00 · Mar 13"));
  // The next pick starts at the value.
  EXPECT_EQ(pick(false, QTime(6, 30)), QTime(6, 0));
  EXPECT_EQ(editBody()->timeButton(false)->shownText(), aq("06:30 · Mar 13"));
  save();
  EXPECT_TRUE(finish(task));
  ASSERT_EQ(corrections(106).size(), 1u);
  // The body holds only the two times, in local "date time" form, and the record's unchanged
  // status.
  EXPECT_EQ(
      corrections(106)[0].dump(),
      R"({"checkInAt":"2025-03-12 22:00:00","checkOutAt":"2025-03-13 06:30:00","status":"leave"})");

  // A check-in picked after the stored check-out of the same day is refused.
  waitIdle();
  // Record 101 checks out at 17:00 on 1 March. A check-in at 18:30 on the same day is later, so
  // the save sets the draft's error, sends no PUT and leaves the sheet open.
  task = openSheet(rowOf(page->recordsTable(), aq("101")));
  EXPECT_EQ(pick(true, QTime(18, 30)), QTime(9, 5));
  save();
  ASSERT_TRUE(waitUntil([&] { return editBody()->draft().error.has_value(); }));
  EXPECT_EQ(*editBody()->draft().error, aq("Check-out cannot be earlier than check-in"));
  EXPECT_TRUE(corrections(101).empty());
  EXPECT_TRUE(formOpen());
  // A change of a time clears the error; clearing the check-out sends "", the status pick goes
  // along.
  editBody()->clearButton(false)->click();
  EXPECT_FALSE(editBody()->draft().error);
  EXPECT_EQ(editBody()->timeButton(false)->shownText(), aq("Not recorded"));
  QComboBox *status = find<QComboBox>("attendance-status");
  // The shown "Half day" goes out as "half-day"; activated is emitted by hand as before.
  status->setCurrentIndex(status->findText(aq("Half day")));
  Q_EMIT status->activated(status->currentIndex());
  save();
  EXPECT_TRUE(finish(task));
  ASSERT_EQ(corrections(101).size(), 1u);
  EXPECT_EQ(corrections(101)[0].dump(),
            R"({"checkInAt":"2025-03-01 18:30:00","checkOutAt":"","status":"half-day"})");
  // The saved correction reloads the page.
  waitIdle();
  // After the reload, 101's out column is a dash, matching the cleared check-out.
  EXPECT_EQ(cell(page->recordsTable(), aq("101"), "out"), aq("—"));
}

TEST_F(AttendanceScreenTest, OfflineCorrectionShowsTheAttendanceText) {
  openAttendance();
  // The offline notice must appear before the sheet opens, so the save runs against the offline
  // state.
  goOffline();
  settleEvents(2);
  EXPECT_TRUE(waitUntil([&] { return find<QWidget>("staff-offline-notice") != nullptr; }));
  QCoro::Task<bool> task = openSheet(rowOf(page->recordsTable(), aq("101")));
  // The log is cleared after the sheet has opened, so the check below sees only what the save
  // would send.
  server.clearRequests();
  save();
  ASSERT_TRUE(waitUntil([&] { return editBody()->draft().error.has_value(); }));
  // The error is the state's own refusal text for the record's path, and for attendance it begins
  // with the server-clock sentence.
  EXPECT_EQ(*editBody()->draft().error,
            state->offlineRefusalText(aq("/api/tenant/attendance/101")));
  EXPECT_TRUE(
      editBody()->draft().error->startsWith(aq("Attendance is stamped by the server clock")));
  EXPECT_TRUE(corrections(101).empty());
  // Dismissing the sheet ends the task with false.
  sheet()->dismiss();
  EXPECT_FALSE(finish(task));
}

TEST_F(AttendanceScreenTest, ExportWritesTheRangeRecords) {
  openAttendance();
  // The search text narrows only the table. The file below still holds every record of the range.
  page->recordsTable()->searchField()->setText(aq("Karim"));
  settleEvents(2);
  QCoro::Task<> exporting = page->_export();
  // exporting is already true once the task has started, before it is finished.
  EXPECT_TRUE(page->exporting());
  finish(exporting);
  // The file name is built from the range's from and to dates, under the downloads location.
  const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                           .filePath(aq("attendance_2025-03-01_to_2025-03-14.csv"));
  EXPECT_TRUE(sawMessage(aq("Saved to ") + path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
  // The expected file uses CRLF line ends. It starts with a heading of title, range and employee
  // filter, then a blank line, then the table. Times are in 12-hour form, a bare time stays as
  // stored, and the nameless record is written as "#12", not as the unknown text.
  EXPECT_EQ(file.readAll(),
            QByteArray("\xEF\xBB\xBF") +
                aq("Attendance\r\n2025-03-01 → 2025-03-14\r\nAll employees\r\n\r\nAttendance\r\n"
                   "Date,Employee,Type,Branch,Check In,Check Out,Worked,Status\r\n"
                   "2025-03-01,Nusrat Jahan,Staff,Gulshan,09:05 AM,05:00 PM,7h 55m,Present\r\n"
                   "2025-03-01,Karim Hossain,Staff,Gulshan,03:05 AM,11:00 AM,7h 55m,Late\r\n"
                   "2025-03-13,Jamal Mia,Rider,,10:00 PM,06:00 AM,8h,Present\r\n"
                   "2025-03-14,Nusrat Jahan,Staff,Gulshan,03:00 AM,,,Present\r\n"
                   "2025-03-14,Karim Hossain,Staff,Banani,09:15:00,05:30 PM,8h 15m,Late\r\n"
                   "2025-03-14,Rahim Uddin,Admin,,,,,Absent\r\n"
                   ",#12,,,,,,Leave")
                    .toUtf8());
}

TEST_F(AttendanceScreenTest, ExportNamesTheEmployeeAndWaitsForRows) {
  openAttendance();
  const struct {
    const char *filter;
    const char *line;
  } cases[] = {{"2", "Nusrat Jahan"}, {"7", "#7"}};
  // The filter line, the third of the file, names the employee when loaded and falls back to "#7"
  // for an id with no loaded employee.
  for (const auto &c : cases) {
    page->chooseEmployee(aq(c.filter));
    waitIdle();
    QCoro::Task<> exporting = page->_export();
    finish(exporting);
    QFile file(QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                   .filePath(aq("attendance_2025-03-01_to_2025-03-14.csv")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(aq("\r\n"));
    ASSERT_GT(lines.size(), 3);
    EXPECT_EQ(lines[2], aq(c.line));
  }
  // Nusrat has no record in February.
  page->chooseEmployee(aq("2"));
  page->choosePreset(AttendanceScreen::RangePreset::lastMonth);
  waitIdle();
  EXPECT_TRUE(page->report().at("rows").empty());
  EXPECT_FALSE(find<QPushButton>("attendance-export")->isEnabled());
}

// In Bengali the export headings stay English, while the status and type cells are translated. 95
// worked minutes format as 1h 35m.
TEST_F(AttendanceScreenTest, ExportHeadingsStayEnglishInBengali) {
  await(state->toggleLocale());
  ASSERT_EQ(state->locale(), aq("bn"));
  const QList<AdminColumn> columns = attendanceExportColumns(*state);
  QStringList labels;
  for (const AdminColumn &column : columns) labels << column.label;
  EXPECT_EQ(labels, QStringList({aq("Date"), aq("Employee"), aq("Type"), aq("Branch"),
                                 aq("Check In"), aq("Check Out"), aq("Worked"), aq("Status")}));
  const Json row{{"status", "late"}, {"userType", "rider"}, {"workMinutes", 95}};
  EXPECT_EQ(columns[7].text(row), aq("দেরি"));
  EXPECT_EQ(columns[2].text(row), aq("রাইডার"));
  EXPECT_EQ(columns[6].text(row), aq("1h 35m"));
}

} // namespace
} // namespace kordal
