// The own leave page and the leave application against the fake tenant API.
#include "staff_fixture.h"

#include "core/clock.h"
#include "features/staff/leave_sheets.h"
#include "features/staff/my_leave_screen.h"
#include "ui/ui_elided_label.h"
#include "ui/ui_list_page.h"
#include "ui/ui_page_blocks.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStandardPaths>

namespace kordal {
namespace {

const QString kMyLeaveDemoText =
    QStringLiteral("The public demo cannot change staff records. Sign in to your own restaurant "
                   "to manage your team.");

class MyLeaveScreenTest : public StaffTest {
protected:
  void SetUp() override {
    StaffTest::SetUp();
    // Pins the clock to 2 June 2025 at 10:00, so the apply form's default dates (2025-06-02) and
    // the export file name my_leave_2025-06-02.csv are fixed for every test.
    Clock::setOverride([] { return QDateTime(QDate(2025, 6, 2), QTime(10, 0)); });
  }
  void TearDown() override {
    // The screen is deleted before the clock override is cleared and the base fixture tears down;
    // deleting a null pointer does nothing when a test has already closed it.
    delete mine;
    mine = nullptr;
    Clock::setOverride({});
    StaffTest::TearDown();
  }

  // The window is sized before the screen is built so the screen starts at that width; with
  // waitForLoad false the caller can still see the loading state, and events are settled either
  // way.
  MyLeaveScreen *openMine(int width = 1280, bool waitForLoad = true) {
    window->resize(width, 860);
    // Each call builds a new screen, so a previous one must be closed first or this pointer is
    // overwritten while that screen stays a child of the window.
    mine = new MyLeaveScreen(*state, window.get());
    mine->resize(window->size());
    mine->show();
    window->show();
    if (waitForLoad) {
      EXPECT_TRUE(waitUntil([this] { return !mine->loading(); }));
    }
    settleEvents(2);
    return mine;
  }
  void closeMine() {
    delete mine;
    mine = nullptr;
  }
  std::vector<qint64> ids() const {
    std::vector<qint64> out;
    // Ids come out in the order the screen holds its applications, so comparisons against a vector
    // also check ordering.
    for (const Json &row : mine->applications()) out.push_back(jsonInt(jsonAt(row, "id")));
    return out;
  }
  Json application(qint64 id) const {
    for (const Json &row : mine->applications())
      if (jsonInt(jsonAt(row, "id")) == id) return row;
    // An id with no matching row yields an empty object rather than failing.
    return Json::object();
  }
  QList<QToolButton *> held(const QList<QWidget *> &widgets) {
    QList<QToolButton *> buttons;
    for (QWidget *w : widgets) {
      // Reparenting to holder gives the returned action widgets an owner for the rest of the test;
      // a widget that is not a QToolButton shows up as a null entry.
      w->setParent(&holder);
      buttons << qobject_cast<QToolButton *>(w);
    }
    return buttons;
  }
  // Counts reads of the own-leave list; tests use it to prove that offline opens reuse the cache
  // and that cancel and apply reload exactly once.
  std::size_t ownReads() const { return server.requestsTo("GET", "/api/tenant/leaves/me").size(); }
  detail::LeaveApplyBody *applyBody() const {
    // Null when no sheet is open or the open sheet has no apply body.
    return sheet() ? sheet()->findChild<detail::LeaveApplyBody *>() : nullptr;
  }

  MyLeaveScreen *mine = nullptr;
};

TEST_F(MyLeaveScreenTest, EachUserOfflineSeesTheirOwnCopy) {
  openMine();
  // The cache key ends in the user id ("~1" for the admin, "~2" below for the second user), so
  // each signed-in user keeps a separate cached list.
  EXPECT_EQ(mine->cacheKey(), QStringLiteral("leaves-me~1"));
  EXPECT_EQ(ids(), (std::vector<qint64>{5}));
  closeMine();
  AuthSession waiter = signIn(fake::kCashierEmail);
  waiter.userType = QStringLiteral("waiter");
  waiter.user.type = QStringLiteral("waiter");
  AppStateProbe(*state).setSession(waiter);
  openMine();
  EXPECT_EQ(mine->cacheKey(), QStringLiteral("leaves-me~2"));
  EXPECT_EQ(ids(), (std::vector<qint64>{1}));
  closeMine();

  goOffline();
  // Taken after going offline; the final check shows that both offline opens were served from the
  // per-user caches with no new reads.
  const std::size_t reads = ownReads();
  AppStateProbe(*state).setSession(admin);
  openMine();
  EXPECT_EQ(ids(), (std::vector<qint64>{5}));
  EXPECT_NE(find<QWidget>("staff-offline-notice"), nullptr);
  closeMine();
  AppStateProbe(*state).setSession(waiter);
  openMine();
  EXPECT_EQ(ids(), (std::vector<qint64>{1}));
  EXPECT_EQ(ownReads(), reads);
}

// With every type inactive and no applications, each route to apply is closed: disabled button, no
// empty-state action, no floating button, disabled export and no balance tiles.
TEST_F(MyLeaveScreenTest, WithoutTypesThereIsNoWayToApply) {
  server.withStore([](Json &store) {
    for (Json &type : store["leaveTypes"]) type["isActive"] = false;
    store["leaveApplications"] = Json::array();
  });
  openMine();
  EXPECT_NE(find<QWidget>("my-leave-no-types"), nullptr);
  ASSERT_NE(find<QPushButton>("my-leave-apply"), nullptr);
  EXPECT_FALSE(find<QPushButton>("my-leave-apply")->isEnabled());
  EXPECT_FALSE(mine->table()->fields().emptyAction);
  EXPECT_EQ(mine->frame()->fab(), nullptr);
  EXPECT_FALSE(find<QPushButton>("my-leave-export")->isEnabled());
  EXPECT_EQ(mine->balanceGrid(), nullptr);
}

TEST_F(MyLeaveScreenTest, WhileTheFirstLoadRunsApplyWaits) {
  fake::Fault slow;
  slow.kind = fake::Fault::Kind::Delay;
  slow.delayMs = 600;
  slow.times = 1;
  // Delays only the first own-leave read by 600 ms, so the screen can be checked mid-load before
  // the later assertions wait for it to finish.
  server.addFault("GET", "/api/tenant/leaves/me", slow);
  openMine(1280, false);
  EXPECT_TRUE(mine->loading());
  EXPECT_TRUE(mine->table()->fields().loading);
  // The no-types notice stays hidden while types are still unknown, yet apply is disabled until
  // the load ends.
  EXPECT_EQ(find<QWidget>("my-leave-no-types"), nullptr);
  ASSERT_NE(find<QPushButton>("my-leave-apply"), nullptr);
  EXPECT_FALSE(find<QPushButton>("my-leave-apply")->isEnabled());
  ASSERT_TRUE(waitUntil([&] { return !mine->loading(); }));
  EXPECT_TRUE(find<QPushButton>("my-leave-apply")->isEnabled());
  EXPECT_NE(mine->frame()->fab(), nullptr);
}

TEST_F(MyLeaveScreenTest, TilesTableAndActions) {
  server.withStore([](Json &store) {
    store["leaveApplications"].push_back(parseJson(std::string_view(R"(
      {"id": 20, "userId": 1, "leaveTypeId": 1, "startDate": "2025-01-06",
       "endDate": "2025-01-13", "days": 7.5, "status": "approved", "reason": "Trip",
       "adminNote": "  Enjoy  "})")));
    store["leaveApplications"].push_back(parseJson(std::string_view(R"(
      {"id": 21, "userId": 1, "leaveTypeId": 3, "startDate": "2025-02-06",
       "endDate": "2025-02-06", "reason": "  "})")));
  });
  openMine();
  const struct {
    int index;
    const char *label;
    const char *value;
    const char *hint;
  } tiles[] = {
      {0, "Casual leave", "7.5 / 10 days", "2.5 remaining · Paid"},
      {2, "Unpaid leave", "0 / ∞ days", "No yearly limit · Unpaid"},
  };
  for (const auto &t : tiles) {
    SCOPED_TRACE(t.label);
    auto *card = mine->balanceGrid()->findChild<StatCard *>(
        QStringLiteral("my-leave-balance-%1").arg(t.index));
    ASSERT_NE(card, nullptr);
    auto *label = card->findChild<ElidedLabel *>(QStringLiteral("stat-card-label"));
    auto *value = card->findChild<QLabel *>(QStringLiteral("stat-card-value"));
    auto *hint = card->findChild<QLabel *>(QStringLiteral("stat-card-hint"));
    ASSERT_TRUE(label && value && hint);
    EXPECT_EQ(label->text(), QString::fromUtf8(t.label));
    EXPECT_EQ(value->text(), QString::fromUtf8(t.value));
    EXPECT_EQ(hint->text(), QString::fromUtf8(t.hint));
  }

  const QList<AdminColumn> &columns = mine->table()->fields().columns;
  // Application 20's admin note "  Enjoy  " is trimmed, and 21 has a blank reason, no status and
  // no days, so it exercises each fallback.
  const Json approved = application(20);
  const Json unnamed = application(21);
  // The admin's note over the reason; no status is pending; no days is one.
  EXPECT_EQ(columns[4].text(approved), QStringLiteral("Enjoy"));
  EXPECT_EQ(columns[4].text(application(5)), QStringLiteral("Check-up"));
  EXPECT_EQ(columns[4].text(unnamed), QStringLiteral("-"));
  EXPECT_EQ(columns[3].text(unnamed), QStringLiteral("Pending"));
  EXPECT_EQ(columns[0].text(unnamed), QStringLiteral("Unpaid leave"));
  EXPECT_EQ(columns[2].text(unnamed), QStringLiteral("1.0"));
  // An approved row gets no actions; only the pending row 21 offers one cancel button, named with
  // its id.
  EXPECT_TRUE(held(mine->_rowActions(approved)).isEmpty());
  const QList<QToolButton *> cancel = held(mine->_rowActions(unnamed));
  ASSERT_EQ(cancel.size(), 1);
  EXPECT_EQ(cancel[0]->objectName(), QStringLiteral("my-leave-cancel-21"));
  EXPECT_EQ(cancel[0]->toolTip(), QStringLiteral("Cancel application"));
  EXPECT_TRUE(cancel[0]->isEnabled());
  EXPECT_FALSE(mine->table()->fields().onRowTap);
}

TEST_F(MyLeaveScreenTest, CancelSendsAnEmptyObjectAndReloadsBeforeItsMessage) {
  openMine();
  std::optional<std::size_t> readsAtMessage;
  MessageArea *area = MessageArea::of(window.get());
  QObject::connect(area, &MessageArea::messageShown, area, [&](const QString &text) {
    if (text == u"Application cancelled") readsAtMessage = ownReads();
  });
  // Cleared here so the read counted when the message appears is only the reload caused by the
  // cancel.
  server.clearRequests();
  QCoro::Task<bool> kept = mine->_cancel(application(5));
  // The cancel task is started first and then waits on the confirm dialog, which this answers;
  // declining returns false and sends nothing.
  answerConfirm(false);
  EXPECT_FALSE(finish(kept));
  EXPECT_TRUE(server.requestsTo("POST", "/api/tenant/leaves/5/cancel").empty());

  QCoro::Task<bool> cancelled = mine->_cancel(application(5));
  answerConfirm(true);
  EXPECT_TRUE(finish(cancelled));
  const auto bodies = bodiesOf("POST", "/api/tenant/leaves/5/cancel");
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(dumpJson(bodies[0]), "{}");
  EXPECT_TRUE(sawMessage(QStringLiteral("Application cancelled")));
  // One read has already happened when "Application cancelled" is shown, proving the list reloads
  // before the message.
  EXPECT_EQ(readsAtMessage, std::optional<std::size_t>(1));
  EXPECT_EQ(mine->table()->fields().columns[3].text(application(5)), QStringLiteral("Cancelled"));

  // A refused cancel says so and leaves the row.
  QCoro::Task<bool> again = mine->_cancel(application(5));
  answerConfirm(true);
  // Row 5 is now cancelled, so the server refuses a second cancel; the task returns false and the
  // refusal text follows the generic prefix.
  EXPECT_FALSE(finish(again));
  EXPECT_TRUE(sawMessage(
      QStringLiteral("Something went wrong · Only pending applications can be cancelled.")));
}

TEST_F(MyLeaveScreenTest, TheDemoDisablesCancelAndLocksTheSheet) {
  asDemo();
  openMine();
  // Under the demo the cancel button is still shown but disabled, carrying the demo text as its
  // tooltip.
  const QList<QToolButton *> cancel = held(mine->_rowActions(application(5)));
  ASSERT_EQ(cancel.size(), 1);
  EXPECT_FALSE(cancel[0]->isEnabled());
  EXPECT_EQ(cancel[0]->toolTip(), kMyLeaveDemoText);
  find<QPushButton>("my-leave-apply")->click();
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  EXPECT_EQ(sheet()->lockText(), kMyLeaveDemoText);
  EXPECT_FALSE(find<QPushButton>("form-sheet-save")->isEnabled());
}

TEST_F(MyLeaveScreenTest, ApplicationChecksTheDatesAndSends) {
  server.withStore([](Json &store) {
    store["leaveApplications"].push_back(parseJson(std::string_view(R"(
      {"id": 20, "userId": 1, "leaveTypeId": 1, "startDate": "2025-01-06",
       "endDate": "2025-01-13", "days": 7.5, "status": "approved"})")));
  });
  openMine();
  server.clearRequests();
  // This task stays pending through the client-side refusal and the 422 and only completes after
  // the successful save further down.
  QCoro::Task<bool> apply = mine->_openApply();
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  detail::LeaveApplyBody *body = applyBody();
  ASSERT_NE(body, nullptr);
  // The first type, today to today.
  EXPECT_EQ(body->typeId(), QStringLiteral("1"));
  EXPECT_EQ(body->startDate(), QStringLiteral("2025-06-02"));
  EXPECT_EQ(body->endDate(), QStringLiteral("2025-06-02"));
  // Start and end on the same day count as 1 day, so day counts include both ends.
  EXPECT_EQ(body->totalDaysText(), QStringLiteral("1"));
  auto *select = find<QWidget>("my-leave-type");
  ASSERT_NE(select, nullptr);
  auto *box = qobject_cast<QComboBox *>(select);
  if (!box) box = select->findChild<QComboBox *>();
  ASSERT_NE(box, nullptr);
  QStringList labels;
  for (int i = 0; i < box->count(); ++i) labels << box->itemText(i);
  labels.removeAll(QStringLiteral("Select leave type"));
  // The labels reflect the balances: Casual 10 − 7.5 = 2.5 left, Sick 14 left, and Unpaid has no
  // limit, so it gets no suffix.
  EXPECT_EQ(labels,
            (QStringList{"Casual leave (2.5 left)", "Sick leave (14 left)", "Unpaid leave"}));

  // A later start moves the end along; an earlier end gives 0 days and is refused.
  body->setStart(QStringLiteral("2025-06-10"));
  EXPECT_EQ(body->endDate(), QStringLiteral("2025-06-10"));
  body->setEnd(QStringLiteral("2025-06-12"));
  // A later start only moves the end when the end would fall before it; here 06-11 is before
  // 06-12, so the end stays and 11 to 12 gives 2 days.
  body->setStart(QStringLiteral("2025-06-11"));
  EXPECT_EQ(body->endDate(), QStringLiteral("2025-06-12"));
  EXPECT_EQ(body->totalDaysText(), QStringLiteral("2"));
  body->setEnd(QStringLiteral("2025-06-09"));
  EXPECT_EQ(body->totalDaysText(), QStringLiteral("0"));
  save();
  ASSERT_TRUE(waitUntil([&] { return body->error().has_value(); }));
  EXPECT_EQ(*body->error(), QStringLiteral("End date must be on or after the start date"));
  EXPECT_NE(sheet()->findChild<QWidget *>(QStringLiteral("staff-form-error")), nullptr);
  body->setEnd(QStringLiteral("2025-06-12"));
  // Changing a date clears the date error straight away, before another save.
  EXPECT_EQ(body->error(), std::nullopt);

  // A refused send is the form's error and the sheet stays.
  server.addFault("POST", "/api/tenant/leaves/apply",
                  fake::Fault::answer(422, R"({"message":"Overlaps another application"})", 1));
  // A whitespace-only reason is sent as null, as the final request body shows.
  find<QPlainTextEdit>("my-leave-reason")->setPlainText(QStringLiteral("   "));
  save();
  ASSERT_TRUE(waitUntil([&] { return body->error().has_value(); }));
  EXPECT_EQ(*body->error(), QStringLiteral("Overlaps another application"));
  EXPECT_TRUE(formOpen());

  save();
  EXPECT_TRUE(finish(apply));
  const auto bodies = bodiesOf("POST", "/api/tenant/leaves/apply");
  // Two bodies: the 422 attempt and the successful one; the date refusal never reached the server.
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(dumpJson(bodies[1]),
            R"({"leaveTypeId":1,"startDate":"2025-06-11","endDate":"2025-06-12","reason":null})");
  EXPECT_TRUE(sawMessage(QStringLiteral("Leave application submitted")));
  EXPECT_EQ(ownReads(), 1u);
  // After one reload the list holds application 5, application 20 and the newly submitted one.
  EXPECT_EQ(mine->applications().size(), 3u);
}

TEST_F(MyLeaveScreenTest, ExportWritesEveryApplication) {
  openMine();
  QCoro::Task<> exporting = mine->_export();
  finish(exporting);
  const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                           .filePath(QStringLiteral("my_leave_2025-06-02.csv"));
  EXPECT_TRUE(sawMessage(QStringLiteral("Saved to ") + path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
  EXPECT_EQ(file.readAll(),
            QStringLiteral("\uFEFFMy leave\r\n\r\n\r\nMy leave\r\n"
                           "Leave type,Dates,Days,Status,Note\r\n"
                           "Sick leave,\"May 5, 2025 → May 6, 2025\",2.0,Pending,Check-up")
                .toUtf8());
}

} // namespace
} // namespace kordal
