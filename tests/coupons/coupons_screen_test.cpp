/*
 * Drives the coupons screen against the fake server of StateTest: the list shown as a table or as
 * cards, the lock for a demo session and the checker that asks the server whether a code applies.
 * It also covers creating, editing and deleting through the form sheet and confirm dialog, CSV
 * export, and dropping an older load that answers last. The fixture signs in as an admin, builds a
 * window whose MessageArea reports every message into a list, and opens the screen on demand.
 * Helpers find visible widgets by object name, type, pick in drop-downs, count requests and wait
 * for coroutine tasks.
 */
#include "core/clock.h"
#include "features/coupons/coupon_checker.h"
#include "features/coupons/coupons_screen.h"
#include "features/coupons/model/coupons_model.h"
#include "state/state_test_fixture.h"
#include "support/applied_faults.h"
#include "support/task_run.h"
#include "ui/ui_data_table.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_list_page.h"
#include "ui/ui_messages.h"
#include "ui/ui_overlay.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_text_label.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace kordal {
namespace {

const QString kDemoText = QStringLiteral(
    "The public demo cannot change settings. Sign in to your own restaurant to edit them.");

class CouponsTest : public StateTest {
protected:
  // Signs in before the window exists so the screen opened later reads the admin session; messages
  // are gathered from then on so a test can find one shown before it looks.
  void SetUp() override {
    StateTest::SetUp();
    // After a fatal failure in the base setup there is no state to build on.
    if (HasFatalFailure()) return;
    admin = signIn(fake::kAdminEmail);
    window = std::make_unique<QWidget>();
    window->resize(1280, 860);
    MessageArea *area = MessageArea::of(window.get());
    QObject::connect(area, &MessageArea::messageShown, area,
                     [this](const QString &text) { messages << text; });
  }
  // The window goes first, taking the screen with it, and pending events settle before the base
  // fixture tears down the state the screen used.
  void TearDown() override {
    window.reset();
    settleEvents(3);
    StateTest::TearDown();
  }

  // Turns the admin session into a cashier holding only the given permissions, then notifies so
  // open screens update.
  void asUser(QStringList permissions) {
    AuthSession session = admin;
    session.userType = QStringLiteral("cashier");
    session.user.type = QStringLiteral("cashier");
    session.permissions = std::move(permissions);
    AppStateProbe(*state).setSession(session);
    state->notifyChanged();
  }
  // The same admin with the demo flag set, which locks writes.
  void asDemo() {
    AuthSession session = admin;
    session.demo = true;
    AppStateProbe(*state).setSession(session);
    state->notifyChanged();
  }

  // The screen is a child of the window and is deleted with it; the wait covers its first load,
  // then layout is given time to settle.
  CouponsScreen *openPage(int width = 1280) {
    window->resize(width, 860);
    screen = new CouponsScreen(*state, window.get());
    screen->resize(window->size());
    screen->show();
    window->show();
    EXPECT_TRUE(waitUntil([this] { return !screen->loading(); }));
    settleEvents(2);
    return screen;
  }

  template <typename W> W *find(const char *key) const {
    // Posted deletions are delivered first so a widget being replaced is not found in place of its
    // new copy.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Only a widget visible within the window counts, so one hidden by a narrow layout or a closed
    // sheet is skipped.
    for (W *w : window->findChildren<W *>(QString::fromLatin1(key)))
      if (w->isVisibleTo(window.get())) return w;
    return nullptr;
  }
  QMap<QString, QToolButton *> actionsOf(const Json &row) {
    QMap<QString, QToolButton *> keyed;
    // _rowActions builds new buttons on each call; reparenting them to holder keeps them alive and
    // out of the window.
    for (QWidget *w : screen->_rowActions(row)) {
      w->setParent(&holder);
      keyed.insert(w->objectName(), qobject_cast<QToolButton *>(w));
    }
    return keyed;
  }
  // An empty object when no row has that id.
  Json couponRow(qint64 id) const {
    for (const Json &row : screen->rows())
      if (couponId(row) == id) return row;
    return Json::object();
  }
  // The header label holding the count, such as 3 total.
  QString subtitle() const {
    auto *header = qobject_cast<PageHeader *>(screen->frame()->header());
    if (!header) return QString();
    for (QLabel *label : header->findChildren<QLabel *>())
      if (label->text().contains(QStringLiteral("total"))) return label->text();
    return QString();
  }
  // A sheet or dialog is open while any overlay sits on top of the window.
  bool formOpen() const { return Overlay::topmostOf(window.get()) != nullptr; }
  FormSheet *sheet() const { return window->findChild<FormSheet *>(); }
  void type(const char *key, const QString &text) {
    QLineEdit *field = find<QLineEdit>(key);
    ASSERT_NE(field, nullptr) << key;
    // Selecting first makes the typed text replace the field's text instead of adding to it.
    field->selectAll();
    QTest::keyClicks(field, text);
  }
  // A pick in the drop-down as the user makes it.
  void choose(const char *key, int index) {
    QComboBox *box = find<QComboBox>(key);
    ASSERT_NE(box, nullptr) << key;
    box->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which is the signal for a user's pick.
    Q_EMIT box->activated(index);
    settleEvents(2);
  }
  void save() {
    QPushButton *button = find<QPushButton>("form-sheet-save");
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // A message may still wait in the area's queue behind another, so both the gathered list and the
  // queue are searched until one holds it.
  bool sawMessage(const QString &text) {
    return waitUntil([&] {
      if (messages.contains(text)) return true;
      if (MessageArea *area = MessageArea::find(window.get()))
        return area->queuedTexts().contains(text);
      return false;
    });
  }
  // No waiting, so it can show that a message never came.
  bool sawAnyMessage(const QString &part) const {
    for (const QString &m : messages)
      if (m.contains(part)) return true;
    if (MessageArea *area = MessageArea::find(window.get()))
      for (const QString &m : area->queuedTexts())
        if (m.contains(part)) return true;
    return false;
  }
  // How many times the list was read from the server.
  std::size_t reads() const { return server.requestsTo("GET", "/api/tenant/coupons").size(); }
  Json lastBody(const std::string &method, const std::string &path) const {
    const auto requests = server.requestsTo(method, path);
    return requests.empty() ? Json() : requests.back().json();
  }
  // The task's value once it has ended; one still running fails the test at the caller.
  template <typename T>
  T finish(QCoro::Task<T> &task, std::source_location where = std::source_location::current()) {
    // The source location is passed on so a task still running reports at the test line that
    // called finish.
    return kordal::tasks::runSync(task, kordal::tasks::kTaskWaitMs, where);
  }
  void finish(QCoro::Task<> &task, std::source_location where = std::source_location::current()) {
    kordal::tasks::runSync(task, kordal::tasks::kTaskWaitMs, where);
  }
  // The confirm dialog opens asynchronously, so its button is awaited before the click.
  void answerConfirm() {
    QPushButton *button = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (button = find<QPushButton>("confirm-dialog-confirm")) != nullptr; }));
    button->click();
  }

  AuthSession admin;
  std::unique_ptr<QWidget> window;
  CouponsScreen *screen = nullptr;
  // Parent for row action buttons built outside the screen.
  QWidget holder;
  QStringList messages;
};

// The fake store holds three coupons; an admin gets export and add enabled and no lock notice.
TEST_F(CouponsTest, PageOfAnAdmin) {
  openPage(1280);
  EXPECT_EQ(screen->rows().size(), 3u);
  EXPECT_EQ(subtitle(), QStringLiteral("3 total"));
  ASSERT_NE(find<QPushButton>("coupon-export"), nullptr);
  EXPECT_TRUE(find<QPushButton>("coupon-export")->isEnabled());
  ASSERT_NE(find<QPushButton>("coupon-add"), nullptr);
  EXPECT_TRUE(find<QPushButton>("coupon-add")->isEnabled());
  EXPECT_EQ(find<QWidget>("coupons-lock-notice"), nullptr);

  // The list shows the stored lower-case code in capitals; the values keep it as stored.
  const QList<AdminColumn> columns = couponColumns(*state);
  const Json eid = couponRow(3);
  EXPECT_EQ(columns[0].text(eid), QStringLiteral("eid25"));
  EXPECT_EQ(columns[4].text(eid), QStringLiteral("1,200 / 5,000"));
  EXPECT_EQ(columns[5].text(eid), QStringLiteral("Inactive"));
  // Searching narrows the table's rows to the one eid25 coupon.
  screen->table()->searchField()->setText(QStringLiteral("eid"));
  EXPECT_TRUE(waitUntil([&] { return screen->table()->logic().searched().size() == 1u; }));

  const auto actions = actionsOf(eid);
  ASSERT_TRUE(actions.contains(QStringLiteral("coupon-edit-3")));
  ASSERT_TRUE(actions.contains(QStringLiteral("coupon-delete-3")));
  EXPECT_EQ(actions[QStringLiteral("coupon-edit-3")]->toolTip(), QStringLiteral("Edit"));
  EXPECT_TRUE(actions[QStringLiteral("coupon-delete-3")]->isEnabled());
}

// At 480 wide the list becomes cards and the add button moves to a floating button.
TEST_F(CouponsTest, CardsOnANarrowWindow) {
  openPage(480);
  EXPECT_EQ(find<QPushButton>("coupon-add"), nullptr);
  ASSERT_NE(screen->frame()->fab(), nullptr);
  EXPECT_TRUE(screen->frame()->fab()->isEnabled());
  QWidget *card = find<QWidget>("row-1");
  ASSERT_NE(card, nullptr);
  auto text = [](QWidget *card, const char *key) {
    auto *label = card->findChild<KitLabel *>(QString::fromLatin1(key));
    return label ? label->text() : QString();
  };
  EXPECT_EQ(text(card, "coupon-value-line"), QStringLiteral("10% · min ৳500.00"));
  EXPECT_EQ(text(card, "coupon-used-line"), QStringLiteral("Used: 3 / 100"));
  QWidget *flat = find<QWidget>("row-2");
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(text(flat, "coupon-value-line"), QStringLiteral("৳50.00"));
  EXPECT_EQ(text(flat, "coupon-used-line"), QStringLiteral("Used: 12"));
  QWidget *eid = find<QWidget>("row-3");
  ASSERT_NE(eid, nullptr);
  // The card shows the code in capitals, unlike the table column.
  EXPECT_EQ(text(eid, "coupon-code-text"), QStringLiteral("EID25"));
}

// An answer whose data is not a list reads as no coupons, so the empty state appears with its own
// add button and export is disabled.
TEST_F(CouponsTest, AnswerThatIsNoListShowsTheEmptyState) {
  server.addFault("GET", "/api/tenant/coupons", fake::Fault::answer(200, R"({"data": 5})"));
  openPage();
  EXPECT_TRUE(screen->rows().empty());
  EXPECT_EQ(subtitle(), QStringLiteral("0 total"));
  EXPECT_NE(screen->table()->emptyState(), nullptr);
  EXPECT_FALSE(find<QPushButton>("coupon-export")->isEnabled());
  EXPECT_NE(find<QPushButton>("coupon-empty-add"), nullptr);
}

// A demo session sees the lock text; add and delete are disabled with that text as tooltip, while
// edit stays enabled so the form can still be viewed.
TEST_F(CouponsTest, DemoSeesTheLockAndMayStillCheck) {
  asDemo();
  openPage(1280);
  QWidget *notice = find<QWidget>("coupons-lock-notice");
  ASSERT_NE(notice, nullptr);
  bool shown = false;
  for (QLabel *label : notice->findChildren<QLabel *>()) shown |= label->text() == kDemoText;
  EXPECT_TRUE(shown);
  EXPECT_FALSE(find<QPushButton>("coupon-add")->isEnabled());
  const auto actions = actionsOf(couponRow(1));
  EXPECT_TRUE(actions[QStringLiteral("coupon-edit-1")]->isEnabled());
  EXPECT_FALSE(actions[QStringLiteral("coupon-delete-1")]->isEnabled());
  EXPECT_EQ(actions[QStringLiteral("coupon-delete-1")]->toolTip(), kDemoText);

  // The edit form is locked, its Delete disabled.
  QCoro::Task<> form = screen->_openForm(couponRow(1));
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  EXPECT_EQ(sheet()->lockText(), kDemoText);
  EXPECT_FALSE(find<QPushButton>("form-sheet-save")->isEnabled());
  ASSERT_NE(find<QPushButton>("coupon-form-delete"), nullptr);
  EXPECT_FALSE(find<QPushButton>("coupon-form-delete")->isEnabled());
  sheet()->dismiss();
  finish(form);

  // The checker's write is the demo's too.
  type("coupon-check-code", QStringLiteral("welcome10"));
  // The code field turns typed text into capitals.
  EXPECT_EQ(find<QLineEdit>("coupon-check-code")->text(), QStringLiteral("WELCOME10"));
  find<QPushButton>("coupon-check")->click();
  ASSERT_TRUE(waitUntil([&] { return screen->checker()->result().has_value(); }));
  // The amount field was left as it opened, and 500 is sent.
  EXPECT_EQ(lastBody("POST", "/api/tenant/coupons/validate").dump(),
            R"({"code":"WELCOME10","amount":500.0})");
  StatusBadge *badge = nullptr;
  ASSERT_TRUE(
      waitUntil([&] { return (badge = find<StatusBadge>("coupon-check-badge")) != nullptr; }));
  EXPECT_EQ(badge->label(), QStringLiteral("Valid"));
  EXPECT_EQ(find<KitLabel>("coupon-check-message")->text(),
            QStringLiteral("Coupon applied. · ৳50.00"));
}

// Each refusal is shown as Not valid with the server's message; while a check runs, the button
// reads Checking... and is disabled.
TEST_F(CouponsTest, CheckerShowsRefusalsAsNotValid) {
  openPage();
  CouponChecker *checker = screen->checker();
  const struct {
    const char *code;
    const char *amount;
    bool offline;
    const char *message;
  } cases[] = {
      {"WELCOME10", "499", false, "Minimum order amount is ৳500.00."},
      {"EID25", "2000", false, "This coupon is not active."},
      {"", "500", false, "Coupon not found."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.code);
    find<QLineEdit>("coupon-check-code")->setText(QString::fromLatin1(c.code));
    find<QLineEdit>("coupon-check-amount")->setText(QString::fromLatin1(c.amount));
    // Starting the task runs it to its first suspension, so busy is already set when the call
    // returns.
    QCoro::Task<> check = checker->_check();
    EXPECT_TRUE(checker->busy());
    EXPECT_EQ(find<QPushButton>("coupon-check")->text(), QStringLiteral("Checking..."));
    EXPECT_FALSE(find<QPushButton>("coupon-check")->isEnabled());
    finish(check);
    EXPECT_EQ(find<StatusBadge>("coupon-check-badge")->label(), QStringLiteral("Not valid"));
    EXPECT_EQ(find<KitLabel>("coupon-check-message")->text(), QString::fromUtf8(c.message));
    EXPECT_EQ(find<QPushButton>("coupon-check")->text(), QStringLiteral("Check"));
  }
  // A percentage held at its cap.
  find<QLineEdit>("coupon-check-code")->setText(QStringLiteral("WELCOME10"));
  find<QLineEdit>("coupon-check-amount")->setText(QStringLiteral("5000"));
  QCoro::Task<> capped = checker->_check();
  finish(capped);
  // Ten percent of 5000 would be 500; the discount shown is the cap of 150.
  EXPECT_EQ(find<KitLabel>("coupon-check-message")->text(),
            QStringLiteral("Coupon applied. · ৳150.00"));

  // A failed send reads as not valid with the failure's text.
  server.addFault("POST", "/api/tenant/coupons/validate",
                  fake::Fault::answer(500, R"({"message":"Server Error"})"));
  QCoro::Task<> failed = checker->_check();
  finish(failed);
  EXPECT_EQ(find<StatusBadge>("coupon-check-badge")->label(), QStringLiteral("Not valid"));
  EXPECT_EQ(find<KitLabel>("coupon-check-message")->text(), QStringLiteral("Server Error"));

  // Offline the send is refused at once, shown the same way.
  goOffline();
  QCoro::Task<> offline = checker->_check();
  finish(offline);
  EXPECT_EQ(find<StatusBadge>("coupon-check-badge")->label(), QStringLiteral("Not valid"));
  EXPECT_EQ(find<KitLabel>("coupon-check-message")->text(),
            state->offlineRefusalText(QStringLiteral("/api/tenant/coupons/validate")));
}

// Save checks the form before sending: each bad value shows its message, and no POST goes out
// until every field reads. Fixed shows a taka prefix and no maximum field, and percentage shows a
// percent prefix and adds the maximum.
TEST_F(CouponsTest, NewCouponIsCheckedThenSent) {
  openPage();
  const std::size_t before = reads();
  find<QPushButton>("coupon-add")->click();
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  EXPECT_EQ(find<QLabel>("coupon-value-prefix")->text(), QStringLiteral("৳ "));
  EXPECT_EQ(find<QLineEdit>("coupon-max"), nullptr); // fixed: no maximum
  save();
  EXPECT_TRUE(sawMessage(QStringLiteral("Code is required")));
  type("coupon-code", QStringLiteral(" new5 "));
  // The field capitalises but keeps the spaces; trimming happens when the body is built.
  EXPECT_EQ(find<QLineEdit>("coupon-code")->text(), QStringLiteral(" NEW5 "));
  for (const char *value : {"0", "-1", "abc", "1e400", "1,50", "5 taka"}) {
    SCOPED_TRACE(value);
    messages.clear();
    type("coupon-value", QString::fromLatin1(value));
    save();
    EXPECT_TRUE(sawMessage(QStringLiteral("Value must be greater than 0")));
  }
  EXPECT_TRUE(server.requestsTo("POST", "/api/tenant/coupons").empty());

  // Index 1 is percentage in the type drop-down.
  choose("coupon-type", 1);
  EXPECT_TRUE(waitUntil([&] {
    QLabel *prefix = find<QLabel>("coupon-value-prefix");
    return prefix && prefix->text() == QStringLiteral("% ") && find<QLineEdit>("coupon-max");
  }));
  type("coupon-value", QStringLiteral("15"));
  // The minimum still holds its valid 0 here, so usage is the field reported.
  type("coupon-usage", QStringLiteral("1e30"));
  save();
  EXPECT_TRUE(sawMessage(QStringLiteral("Usage limit must be a number such as 1,500 or 12.5")));
  // With usage now valid, the bad minimum is the one reported.
  type("coupon-min", QStringLiteral("1,50"));
  type("coupon-usage", QStringLiteral("1,000"));
  save();
  EXPECT_TRUE(
      sawMessage(QStringLiteral("Min order amount must be a number such as 1,500 or 12.5")));
  EXPECT_TRUE(server.requestsTo("POST", "/api/tenant/coupons").empty());
  type("coupon-min", QStringLiteral("1,500"));
  save();
  EXPECT_TRUE(sawMessage(QStringLiteral("Coupon created · NEW5")));
  EXPECT_EQ(lastBody("POST", "/api/tenant/coupons").dump(),
            R"({"code":"NEW5","type":"percentage","value":15.0,"minOrderAmount":1500.0,)"
            R"("maxDiscount":null,"usageLimit":1000,"startsAt":null,)"
            R"("expiresAt":null,"isActive":true})");
  // Creating reloads the list once, giving four rows.
  EXPECT_TRUE(waitUntil([&] { return screen->rows().size() == 4u; }));
  EXPECT_EQ(reads(), before + 1);
}

// Editing fills the fields with the stored lower-case code and whole numbers as they came.
// Clearing the start date hides its clear button and sends null, while the expiry goes back
// unchanged.
TEST_F(CouponsTest, EditingSendsTheCodeInCapitalsAndClearedDates) {
  openPage();
  QCoro::Task<> form = screen->_openForm(couponRow(3));
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  EXPECT_EQ(find<QLineEdit>("coupon-code")->text(), QStringLiteral("eid25"));
  EXPECT_EQ(find<QLineEdit>("coupon-min")->text(), QStringLiteral("1000"));
  EXPECT_EQ(find<QLineEdit>("coupon-usage")->text(), QStringLiteral("5000"));
  ASSERT_NE(find<QToolButton>("coupon-starts-at-clear"), nullptr);
  EXPECT_EQ(find<QToolButton>("coupon-starts-at-clear")->toolTip(), QStringLiteral("Clear"));
  find<QToolButton>("coupon-starts-at-clear")->click();
  EXPECT_TRUE(waitUntil([&] { return find<QToolButton>("coupon-starts-at-clear") == nullptr; }));
  type("coupon-max", QStringLiteral("300"));
  // Switched to fixed: no maximum is sent whatever the field held.
  choose("coupon-type", 0);
  save();
  EXPECT_TRUE(sawMessage(QStringLiteral("Coupon updated · EID25")));
  // The form task ends once the sheet closes after the save.
  finish(form);
  EXPECT_EQ(lastBody("PUT", "/api/tenant/coupons/3").dump(),
            R"({"code":"EID25","type":"fixed","value":25.0,"minOrderAmount":1000.0,)"
            R"("maxDiscount":null,"usageLimit":5000,"startsAt":null,)"
            R"("expiresAt":"2025-04-05","isActive":false})");
}

// Delete in the form closes the sheet and reports only the delete; no updated message may follow.
TEST_F(CouponsTest, FormDeleteClosesWithoutAnUpdateMessage) {
  openPage();
  QCoro::Task<> form = screen->_openForm(couponRow(3));
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  find<QPushButton>("coupon-form-delete")->click();
  finish(form);
  EXPECT_TRUE(waitUntil([&] { return !formOpen(); }));
  EXPECT_EQ(server.requestsTo("DELETE", "/api/tenant/coupons/3").size(), 1u);
  EXPECT_TRUE(sawMessage(QStringLiteral("Delete · eid25")));
  EXPECT_TRUE(waitUntil([&] { return screen->rows().size() == 2u; }));
  // Events settle before checking absence so a late message would have arrived.
  settleEvents(3);
  EXPECT_FALSE(sawAnyMessage(QStringLiteral("Coupon updated")));
}

// _confirmDelete asks first and gives true once the server deleted; _delete skips the question,
// and offline it gives false with the failure message.
TEST_F(CouponsTest, RowDeleteAsksFirst) {
  openPage();
  QCoro::Task<bool> deleting = screen->_confirmDelete(couponRow(3));
  answerConfirm();
  EXPECT_TRUE(finish(deleting));
  EXPECT_EQ(server.requestsTo("DELETE", "/api/tenant/coupons/3").size(), 1u);
  EXPECT_TRUE(sawMessage(QStringLiteral("Delete · eid25")));

  goOffline();
  QCoro::Task<bool> offline = screen->_delete(couponRow(1));
  EXPECT_FALSE(finish(offline));
  EXPECT_TRUE(sawMessage(QStringLiteral("Something went wrong · ") +
                         state->offlineRefusalText(QStringLiteral("/api/tenant/coupons/1"))));
}

// Each applied fault lets the server store the coupon while the client sees a failure, so the form
// stays open. The second save must carry the first send's key, leaving the store with one new
// coupon.
TEST_F(CouponsTest, SaveAgainAfterAnAppliedFailureCreatesOneCoupon) {
  openPage();
  for (const fake::AppliedFault &f : fake::appliedFaults()) {
    SCOPED_TRACE(f.name);
    // Counted per fault, since each pass adds one coupon and then removes it.
    const std::size_t before = server.storeCopy()["coupons"].size();
    server.clearRequests();
    server.addFault("POST", "/api/tenant/coupons", f.fault);
    find<QPushButton>("coupon-add")->click();
    ASSERT_TRUE(waitUntil([&] { return formOpen() && sheet(); }));
    type("coupon-code", QStringLiteral("RAIN10"));
    type("coupon-value", QStringLiteral("10"));
    save();
    // The wait covers the send and the sheet leaving its busy state, when the failure has been
    // handled.
    ASSERT_TRUE(waitUntil([&] {
      return !server.requestsTo("POST", "/api/tenant/coupons").empty() && sheet() &&
             !sheet()->busy();
    }));
    EXPECT_TRUE(formOpen());
    // The server already holds the new coupon though the client saw a failure.
    EXPECT_EQ(server.storeCopy()["coupons"].size(), before + 1);
    server.clearFaults();
    save();
    EXPECT_TRUE(sawMessage(QStringLiteral("Coupon created · RAIN10")));
    ASSERT_TRUE(waitUntil([&] { return !formOpen(); }));
    EXPECT_EQ(server.storeCopy()["coupons"].size(), before + 1);
    const auto sent = server.requestsTo("POST", "/api/tenant/coupons");
    EXPECT_GE(sent.size(), 2u);
    EXPECT_EQ(fake::keysOf(sent).size(), 1u);
    // Removes the coupon added at index before, so the next fault starts from the same store.
    server.withStore([before](Json &store) { store["coupons"].erase(before); });
    messages.clear();
  }
}

// Deleting again after the server deleted the coupon but the answer was lost: the same delete,
// answered as the first, not "not found".
TEST_F(CouponsTest, DeletingAgainAfterAnAppliedFailureDeletesOnce) {
  // The store is restored and the screen rebuilt for every fault, so each pass deletes the same
  // coupon from the full list.
  const Json kept = server.storeCopy()["coupons"];
  for (const fake::AppliedFault &f : fake::appliedFaults()) {
    SCOPED_TRACE(f.name);
    server.withStore([kept](Json &store) { store["coupons"] = kept; });
    // On the first pass screen is null and deleting it does nothing; later passes drop the
    // previous screen.
    delete screen;
    openPage();
    ASSERT_EQ(couponId(couponRow(3)), 3);
    server.clearRequests();
    server.addFault("DELETE", "/api/tenant/coupons/3", f.fault);
    QCoro::Task<bool> first = screen->_confirmDelete(couponRow(3));
    answerConfirm();
    // The first delete reads as failed though the server removed the coupon.
    EXPECT_FALSE(finish(first));
    EXPECT_EQ(server.storeCopy()["coupons"].size(), kept.size() - 1);
    server.clearFaults();
    messages.clear();
    QCoro::Task<bool> again = screen->_confirmDelete(couponRow(3));
    answerConfirm();
    EXPECT_TRUE(finish(again));
    EXPECT_TRUE(sawMessage(QStringLiteral("Delete · eid25")));
    EXPECT_EQ(server.storeCopy()["coupons"].size(), kept.size() - 1);
    const auto sent = server.requestsTo("DELETE", "/api/tenant/coupons/3");
    EXPECT_GE(sent.size(), 2u);
    // Both DELETEs carried one key, so the second is answered as the first was, not as not found.
    EXPECT_EQ(fake::keysOf(sent).size(), 1u);
  }
}

// A save still in flight when the sheet is dismissed still reports success and reloads the list
// exactly once.
TEST_F(CouponsTest, SaveEndingAfterDismissalReportsAndReloadsOnce) {
  openPage();
  find<QPushButton>("coupon-add")->click();
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  // The POST answer is held back so the sheet can be dismissed before it lands.
  server.addFault("POST", "/api/tenant/coupons", fake::Fault::delay(300, 1));
  type("coupon-code", QStringLiteral("late1"));
  type("coupon-value", QStringLiteral("20"));
  save();
  ASSERT_TRUE(waitUntil([&] { return !server.requestsTo("POST", "/api/tenant/coupons").empty(); }));
  const std::size_t before = reads();
  sheet()->dismiss();
  EXPECT_TRUE(sawMessage(QStringLiteral("Coupon created · LATE1")));
  EXPECT_TRUE(waitUntil([&] { return screen->rows().size() == 4u; }));
  // Several rounds settle so a second reload, if any, would be counted.
  settleEvents(5);
  EXPECT_EQ(reads(), before + 1);
}

// The clock is fixed so the file name carries a known date, and the export holds every coupon even
// with a search narrowing the table. The file starts with a byte order mark, uses CR LF and quotes
// a cell holding commas. Codes appear as stored, with dashes for missing dates.
TEST_F(CouponsTest, ExportHoldsEveryCouponWhateverTheSearch) {
  Clock::setOverride([] { return QDateTime(QDate(2026, 3, 4), QTime(10, 0)); });
  openPage();
  screen->table()->searchField()->setText(QStringLiteral("FLAT"));
  settleEvents(3);
  QCoro::Task<> exporting = screen->_export();
  finish(exporting);
  // The override is cleared before any check, so a failure leaves no fixed clock behind.
  Clock::setOverride({});
  const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                           .filePath(QStringLiteral("coupons_2026-03-04.csv"));
  EXPECT_TRUE(sawMessage(QStringLiteral("Saved to ") + path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
  EXPECT_EQ(
      file.readAll(),
      QStringLiteral("\uFEFFCoupons\r\n\r\n\r\nCoupons\r\n"
                     "Code,Type,Value,Min order,Used,Status,Starts at,Expires at\r\n"
                     "WELCOME10,Percentage,10.0,500.0,3 / 100,Active,2025-01-01,2025-12-31\r\n"
                     "FLAT50,Fixed,50.0,0.0,12,Active,-,-\r\n"
                     "eid25,Percentage,25.0,1000.0,\"1,200 / 5,000\",Inactive,2025-03-28,"
                     "2025-04-05")
          .toUtf8());
  file.close();
  // Removes the file from the real downloads folder.
  QFile::remove(path);
}

// Two loads overlap: the older is held by the server while the newer runs after one coupon is
// removed. Only the newest load's answer is kept.
TEST_F(CouponsTest, AnOlderLoadAnsweringLastIsDropped) {
  openPage();
  server.addFault("GET", "/api/tenant/coupons", fake::Fault::delay(400, 1));
  const std::size_t before = reads();
  QCoro::Task<> older = screen->_load();
  // The held read has to reach the server before the store changes.
  ASSERT_TRUE(waitUntil([&] { return reads() > before; }));
  server.withStore([](Json &store) { store["coupons"].erase(0); });
  QCoro::Task<> newer = screen->_load();
  finish(newer);
  EXPECT_EQ(screen->rows().size(), 2u);
  // The held read answers after this, with three rows.
  server.withStore([](Json &store) { store["coupons"].push_back(Json{{"id", 9}, {"code", "X"}}); });
  finish(older);
  EXPECT_EQ(screen->rows().size(), 2u);
  // The dropped answer still leaves the screen out of its loading state.
  EXPECT_FALSE(screen->loading());
}

// A cashier with only view and delete gets no floating add button and no lock notice. Rows get a
// delete action but no edit, and a tap on a row does nothing.
TEST_F(CouponsTest, PermissionsDecideTheControls) {
  asUser({QStringLiteral("coupons.view"), QStringLiteral("coupons.delete")});
  openPage(480);
  EXPECT_EQ(screen->frame()->fab(), nullptr);
  EXPECT_EQ(find<QWidget>("coupons-lock-notice"), nullptr);
  const auto actions = actionsOf(couponRow(1));
  EXPECT_FALSE(actions.contains(QStringLiteral("coupon-edit-1")));
  EXPECT_TRUE(actions.contains(QStringLiteral("coupon-delete-1")));
  EXPECT_FALSE(static_cast<bool>(screen->table()->fields().onRowTap));
}

} // namespace
} // namespace kordal
