/*
 * Drives the scheduled-discounts screen against the fixture's fake server, signed in as an admin
 * unless a test switches to a demo or limited session. The fixture opens the screen in a sized
 * window, waits for its first load and records every message the window's MessageArea emits.
 * Widgets are found by object name among those visible, so tests act as a user would. Coroutine
 * entry points such as _load, _toggle, _openForm and _delete run to completion through finish,
 * after which the server's request log is checked for counts and exact raw bodies.
 */
#include "core/clock.h"
#include "features/discounts/discounts_screen.h"
#include "features/discounts/model/discounts_model.h"
#include "state/state_test_fixture.h"
#include "support/task_run.h"
#include "support/wait_assert.h"
#include "ui/ui_data_table.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_list_page.h"
#include "ui/ui_messages.h"
#include "ui/ui_overlay.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_text_label.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <memory>

namespace kordal {
namespace {

// Compared exactly in the lock notice and on the tooltips of disabled writes.
const QString kDemoText = QStringLiteral(
    "The public demo cannot change settings. Sign in to your own restaurant to edit them.");
// Collection path; single records are requested at this path plus "/" and the id.
const std::string kPath = "/api/tenant/discount-campaigns";

class DiscountsTest : public StateTest {
protected:
  // Returns early when the base setup failed fatally, so no session or window is built on it.
  // Every shown message is recorded, so checks still see messages that have already left the
  // screen.
  void SetUp() override {
    StateTest::SetUp();
    if (HasFatalFailure()) return;
    admin = signIn(fake::kAdminEmail);
    window = std::make_unique<QWidget>();
    window->resize(1280, 860);
    MessageArea *area = MessageArea::of(window.get());
    QObject::connect(area, &MessageArea::messageShown, area,
                     [this](const QString &text) { messages << text; });
  }
  // The window goes first, taking the screen it parents with it, and events are then settled so
  // deferred deletions run before the base fixture tears down.
  void TearDown() override {
    window.reset();
    settleEvents(3);
    StateTest::TearDown();
  }

  // Copies the admin session as a cashier with only the given permissions and notifies listeners,
  // so an open screen rebuilds its controls.
  void asUser(QStringList permissions) {
    AuthSession session = admin;
    session.userType = QStringLiteral("cashier");
    session.user.type = QStringLiteral("cashier");
    session.permissions = std::move(permissions);
    AppStateProbe(*state).setSession(session);
    state->notifyChanged();
  }
  // The admin session flagged as demo, which the screen answers with its lock notice and disabled
  // writes.
  void asDemo() {
    AuthSession session = admin;
    session.demo = true;
    AppStateProbe(*state).setSession(session);
    state->notifyChanged();
  }

  // The screen is parented to the window, so window.reset() destroys it. The call waits for the
  // first load to end and settles events so rows and layout are in place before tests read them.
  DiscountCampaignsScreen *openPage(int width = 1280) {
    window->resize(width, 860);
    screen = new DiscountCampaignsScreen(*state, window.get());
    screen->resize(window->size());
    screen->show();
    window->show();
    EXPECT_TRUE(waitUntil([this] { return !screen->loading(); }));
    settleEvents(2);
    return screen;
  }

  // Pending deferred deletions run first, so widgets from a closed dialog cannot match. Only
  // widgets visible within the window count, and the first match is used.
  template <typename W> W *find(const QString &key) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (W *w : window->findChildren<W *>(key))
      if (w->isVisibleTo(window.get())) return w;
    return nullptr;
  }
  template <typename W> W *find(const char *key) const { return find<W>(QString::fromLatin1(key)); }
  // Reparenting into holder gives the action widgets an owner that deletes them with the fixture.
  // The map is keyed by object name, so a missing action reads as a null button.
  QMap<QString, QToolButton *> actionsOf(const Json &row) {
    QMap<QString, QToolButton *> keyed;
    for (QWidget *w : screen->_rowActions(row)) {
      w->setParent(&holder);
      keyed.insert(w->objectName(), qobject_cast<QToolButton *>(w));
    }
    return keyed;
  }
  Json discountRow(qint64 id) const {
    for (const Json &row : screen->rows())
      if (discountId(row) == id) return row;
    return Json::object();
  }
  // The form counts as open while any overlay is on top of the window.
  bool formOpen() const { return Overlay::topmostOf(window.get()) != nullptr; }
  FormSheet *sheet() const { return window->findChild<FormSheet *>(); }
  // Selecting first makes the typed text replace the field's content instead of adding to it.
  void type(const char *key, const QString &text) {
    QLineEdit *field = find<QLineEdit>(key);
    ASSERT_NE(field, nullptr) << key;
    field->selectAll();
    QTest::keyClicks(field, text);
  }
  // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so it
  // is emitted here for the screen to react as it would to a pick.
  void choose(const char *key, int index) {
    QComboBox *box = find<QComboBox>(key);
    ASSERT_NE(box, nullptr) << key;
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
    settleEvents(2);
  }
  void click(const QString &key) {
    QAbstractButton *button = find<QAbstractButton>(key);
    ASSERT_NE(button, nullptr) << qPrintable(key);
    button->click();
    settleEvents(1);
  }
  // A real mouse click, so saving goes through the same event path as a user's press.
  void save() {
    QPushButton *button = find<QPushButton>("form-sheet-save");
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // Waits until the text has been shown or is still queued in the area behind another message.
  bool sawMessage(const QString &text) {
    return waitUntil([&] {
      if (messages.contains(text)) return true;
      if (MessageArea *area = MessageArea::find(window.get()))
        return area->queuedTexts().contains(text);
      return false;
    });
  }
  // Looks for part of any recorded or queued message without waiting, for checks that a message
  // did not appear.
  bool sawAnyMessage(const QString &part) const {
    for (const QString &m : messages)
      if (m.contains(part)) return true;
    if (MessageArea *area = MessageArea::find(window.get()))
      for (const QString &m : area->queuedTexts())
        if (m.contains(part)) return true;
    return false;
  }
  // Counts the GETs of the campaign list so far; tests compare counts taken before and after an
  // action.
  std::size_t reads() const { return server.requestsTo("GET", kPath).size(); }
  // Returns null Json or empty text when the path was never requested, so a missing request fails
  // the comparison.
  Json lastBody(const std::string &method, const std::string &path) const {
    const auto requests = server.requestsTo(method, path);
    return requests.empty() ? Json() : requests.back().json();
  }
  std::string lastRawBody(const std::string &method, const std::string &path) const {
    const auto requests = server.requestsTo(method, path);
    return requests.empty() ? std::string() : requests.back().body;
  }
  // The task's value once it has ended; one still running fails the test at the caller.
  template <typename T>
  T finish(QCoro::Task<T> &task, std::source_location where = std::source_location::current()) {
    return kordal::tasks::runSync(task, kordal::tasks::kTaskWaitMs, where);
  }
  void finish(QCoro::Task<> &task, std::source_location where = std::source_location::current()) {
    kordal::tasks::runSync(task, kordal::tasks::kTaskWaitMs, where);
  }
  void answerConfirm() {
    QPushButton *button = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (button = find<QPushButton>("confirm-dialog-confirm")) != nullptr; }));
    button->click();
  }

  // Kept so asUser and asDemo build their sessions from it.
  AuthSession admin;
  std::unique_ptr<QWidget> window;
  DiscountCampaignsScreen *screen = nullptr;
  // Owner of the row action widgets taken out by actionsOf.
  QWidget holder;
  // Every text the MessageArea emitted, in order; tests clear it before checks that need a fresh
  // message.
  QStringList messages;
};

// The fake server holds four campaigns, five categories and ten menu items.
TEST_F(DiscountsTest, PageOfAnAdmin) {
  openPage(1280);
  ASSERT_EQ(screen->rows().size(), 4u);
  EXPECT_EQ(screen->categoryRows().size(), 5u);
  EXPECT_EQ(screen->menuItemRows().size(), 10u);
  ASSERT_NE(find<QPushButton>("discount-add"), nullptr);
  EXPECT_TRUE(find<QPushButton>("discount-add")->isEnabled());
  EXPECT_EQ(find<QWidget>("discounts-lock-notice"), nullptr);
  // The floating button gives way to the header's on a wide window.
  EXPECT_TRUE(!screen->frame()->fab() || !screen->frame()->fab()->isVisibleTo(window.get()));

  // Column 2 is the scope text, 3 the schedule and 4 the status of a record.
  const QList<AdminColumn> columns = discountColumns(*state);
  const Json weekend = discountRow(2);
  EXPECT_EQ(columns[2].text(weekend), QStringLiteral("2 items"));
  EXPECT_EQ(columns[3].text(weekend), QStringLiteral("Fri, Sat · 16:00–19:00 · 2025-01-01 – …"));
  EXPECT_EQ(columns[4].text(discountRow(3)), QStringLiteral("Inactive"));

  // The Discount column sorts by number: 9, 10, 12.5, 20.
  DataTableLogic logic;
  // Text order would put 9 after 20, so the ids 3, 4, 2, 1 show that the sort is numeric.
  logic.setColumns(columns);
  logic.setRows(screen->rows());
  logic.tapHeader(QStringLiteral("percentage"));
  QList<qint64> order;
  for (const int index : logic.sorted()) order << discountId(logic.row(index));
  EXPECT_EQ(order, (QList<qint64>{3, 4, 2, 1}));

  // Each row offers toggle, edit and delete, keyed by id. The toggle's tooltip names the change it
  // would make, so active row 1 shows Deactivate and inactive row 3 shows Activate.
  const auto actions = actionsOf(discountRow(1));
  ASSERT_EQ(actions.size(), 3);
  QToolButton *toggle = actions[QStringLiteral("discount-toggle-1")];
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->isEnabled());
  EXPECT_EQ(toggle->toolTip(), QStringLiteral("Deactivate"));
  EXPECT_EQ(actionsOf(discountRow(3))[QStringLiteral("discount-toggle-3")]->toolTip(),
            QStringLiteral("Activate"));
  EXPECT_EQ(actions[QStringLiteral("discount-edit-1")]->toolTip(), QStringLiteral("Edit"));
  EXPECT_TRUE(actions[QStringLiteral("discount-delete-1")]->isEnabled());
}

TEST_F(DiscountsTest, StatusFilterNarrowsWithoutAReload) {
  openPage();
  // The status filter works on the rows already loaded: each value leaves two rows and the read
  // count stays the same.
  const std::size_t before = reads();
  const QList<DataTableFilter> &filters = screen->table()->fields().filters;
  ASSERT_EQ(filters.size(), 1);
  EXPECT_EQ(filters[0].label, QStringLiteral("All statuses"));
  filters[0].onChanged(QStringLiteral("inactive"));
  settleEvents(3);
  EXPECT_TRUE(waitForEqual([&] { return screen->table()->logic().rows().size(); }, 2u));
  EXPECT_EQ(discountId(screen->table()->logic().row(0)), 3);
  screen->table()->fields().filters[0].onChanged(QStringLiteral("active"));
  settleEvents(3);
  EXPECT_TRUE(waitForEqual([&] { return screen->table()->logic().rows().size(); }, 2u));
  EXPECT_EQ(discountId(screen->table()->logic().row(1)), 2);
  EXPECT_EQ(reads(), before);

  // F5 loads again.
  QTest::keyClick(screen, Qt::Key_F5);
  EXPECT_TRUE(waitUntil([&] { return reads() == before + 1 && !screen->loading(); }));
}

// At 480 pixels the header's add button is hidden, the floating button takes its place, and each
// row becomes a card whose labels carry the summary and schedule texts.
TEST_F(DiscountsTest, CardsOnANarrowWindow) {
  openPage(480);
  EXPECT_EQ(find<QPushButton>("discount-add"), nullptr);
  ASSERT_NE(screen->frame()->fab(), nullptr);
  EXPECT_TRUE(screen->frame()->fab()->isEnabled());
  QWidget *card = find<QWidget>("row-3");
  ASSERT_NE(card, nullptr);
  auto text = [](QWidget *card, const char *key) {
    auto *label = card->findChild<KitLabel *>(QString::fromLatin1(key));
    return label ? label->text() : QString();
  };
  EXPECT_EQ(text(card, "discount-card-summary"), QStringLiteral("9% · 1 category"));
  EXPECT_EQ(text(card, "discount-card-schedule"),
            QStringLiteral("Wed, Mon · All day · … – 2025-12-31"));
  EXPECT_EQ(text(find<QWidget>("row-1"), "discount-card-summary"),
            QStringLiteral("20% · All items"));
}

// A 200 answer whose data is not a list counts as no campaigns rather than an error. The empty
// state has its own add button, and export stays enabled.
TEST_F(DiscountsTest, AnswerThatIsNoListShowsTheEmptyState) {
  server.addFault("GET", kPath, fake::Fault::answer(200, R"({"data": 5})"));
  openPage();
  EXPECT_TRUE(screen->rows().empty());
  EXPECT_FALSE(screen->error().has_value());
  EXPECT_NE(screen->table()->emptyState(), nullptr);
  EXPECT_TRUE(find<QPushButton>("discount-export")->isEnabled());
  EXPECT_NE(find<QPushButton>("discount-empty-add"), nullptr);
}

// A failed menu-items read still leaves the page loaded with that list empty. The items scope,
// index 1, then shows its empty label and no select-all box.
TEST_F(DiscountsTest, OnlyTheCampaignsReadFailsTheLoad) {
  server.addFault("GET", "/api/tenant/menu-items",
                  fake::Fault::answer(500, R"({"message":"Server Error"})"));
  openPage();
  EXPECT_FALSE(screen->error().has_value());
  EXPECT_EQ(screen->rows().size(), 4u);
  EXPECT_TRUE(screen->menuItemRows().empty());
  EXPECT_EQ(screen->categoryRows().size(), 5u);

  QCoro::Task<> form = screen->_openForm(std::nullopt);
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  choose("discount-scope", 1);
  ASSERT_NE(find<QLabel>("discount-selection-empty"), nullptr);
  EXPECT_EQ(find<QLabel>("discount-selection-empty")->text(),
            QStringLiteral("No menu items found"));
  EXPECT_EQ(find<QCheckBox>("discount-select-all"), nullptr);
  sheet()->dismiss();
  finish(form);

  // A failed campaigns read keeps the rows and shows the error.
  server.addFault("GET", kPath, fake::Fault::answer(500, R"({"message":"Server Error"})", 1));
  QCoro::Task<> load = screen->_load();
  finish(load);
  EXPECT_EQ(screen->error(), std::optional<QString>(QStringLiteral("Server Error")));
  EXPECT_EQ(screen->rows().size(), 4u);
  // The fault covers one read only, so the next load succeeds and clears the error.
  QCoro::Task<> again = screen->_load();
  finish(again);
  EXPECT_FALSE(screen->error().has_value());
}

// A demo session can still open a record, so edit stays enabled, while every write is disabled and
// carries the demo text as its tooltip or lock.
TEST_F(DiscountsTest, DemoSeesTheLockAndDisabledWrites) {
  asDemo();
  openPage(1280);
  QWidget *notice = find<QWidget>("discounts-lock-notice");
  ASSERT_NE(notice, nullptr);
  bool shown = false;
  for (QLabel *label : notice->findChildren<QLabel *>()) shown |= label->text() == kDemoText;
  EXPECT_TRUE(shown);
  EXPECT_FALSE(find<QPushButton>("discount-add")->isEnabled());
  EXPECT_EQ(find<QPushButton>("discount-empty-add"), nullptr);
  const auto actions = actionsOf(discountRow(1));
  EXPECT_FALSE(actions[QStringLiteral("discount-toggle-1")]->isEnabled());
  EXPECT_EQ(actions[QStringLiteral("discount-toggle-1")]->toolTip(), kDemoText);
  EXPECT_TRUE(actions[QStringLiteral("discount-edit-1")]->isEnabled());
  EXPECT_FALSE(actions[QStringLiteral("discount-delete-1")]->isEnabled());
  EXPECT_EQ(actions[QStringLiteral("discount-delete-1")]->toolTip(), kDemoText);

  QCoro::Task<> form = screen->_openForm(discountRow(1));
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  EXPECT_EQ(sheet()->lockText(), kDemoText);
  EXPECT_FALSE(find<QPushButton>("form-sheet-save")->isEnabled());
  ASSERT_NE(find<QPushButton>("discount-form-delete"), nullptr);
  EXPECT_FALSE(find<QPushButton>("discount-form-delete")->isEnabled());
  sheet()->dismiss();
  finish(form);
}

TEST_F(DiscountsTest, SwitchSendsTheLoadedRecordBack) {
  openPage();
  const std::size_t before = reads();
  // Another key the page does not read, in the server's place.
  server.withStore([](Json &store) {
    Json &row = store["discountCampaigns"][0];
    row["createdAt"] = "2025-01-01T00:00:00.000Z";
  });
  QCoro::Task<> load = screen->_load();
  finish(load);
  // The PUT carries the unread createdAt key unchanged and differs from the stored record only in
  // isActive; a successful toggle shows no message.
  QCoro::Task<> toggle = screen->_toggle(discountRow(1));
  finish(toggle);
  EXPECT_EQ(lastRawBody("PUT", kPath + "/1"),
            R"({"id":1,"name":"Lunch offer","percentage":20.0,"scopeType":"all",)"
            R"("menuItemIds":[],"categoryIds":[],"weekdays":[],"startDate":null,"endDate":null,)"
            R"("startTime":"12:00","endTime":"14:00","isActive":false,)"
            R"("createdAt":"2025-01-01T00:00:00.000Z"})");
  // The explicit load plus one more read during the toggle.
  EXPECT_EQ(reads(), before + 2);
  EXPECT_FALSE(discountIsActive(discountRow(1)));
  settleEvents(3);
  EXPECT_TRUE(messages.isEmpty());

  // Offline, the toggle reports the state's refusal text for the record's path after the generic
  // failure prefix.
  goOffline();
  QCoro::Task<> offline = screen->_toggle(discountRow(1));
  finish(offline);
  EXPECT_TRUE(
      sawMessage(QStringLiteral("Something went wrong · ") +
                 state->offlineRefusalText(QStringLiteral("/api/tenant/discount-campaigns/1"))));
}

// Another manager's change made after the list was read is not written over by the switch.
TEST_F(DiscountsTest, SwitchSendsTheRecordAsTheServerHasItNow) {
  // The body carries the store's new name and percentage, which the page never loaded, so the
  // toggle starts from the record as the server holds it.
  openPage();
  server.withStore([](Json &store) {
    Json &row = store["discountCampaigns"][0];
    row["name"] = "Lunch offer (weekdays)";
    row["percentage"] = 30;
  });
  QCoro::Task<> toggle = screen->_toggle(discountRow(1));
  finish(toggle);
  const Json body = lastBody("PUT", kPath + "/1");
  EXPECT_EQ(body.value("name", Json()), Json("Lunch offer (weekdays)"));
  EXPECT_EQ(body.value("percentage", Json()), Json(30));
  EXPECT_EQ(body.value("isActive", Json()), Json(false));

  // Switched on the server meanwhile: reported, nothing sent.
  QCoro::Task<> load = screen->_load();
  finish(load);
  // The page now holds the record as inactive while the store says active. clearRequests leaves
  // only what this toggle sends.
  server.withStore([](Json &store) { store["discountCampaigns"][0]["isActive"] = true; });
  server.clearRequests();
  QCoro::Task<> again = screen->_toggle(discountRow(1));
  finish(again);
  EXPECT_TRUE(
      sawMessage(QStringLiteral("Changed on the server since you opened it — reload to see it")));
  EXPECT_TRUE(server.requestsTo("PUT", kPath + "/1").empty());
}

// Each broken rule is reported by its message in the order the model checks them, and nothing is
// posted until all pass. Scope index 1 is items and 2 is categories.
TEST_F(DiscountsTest, NewDiscountIsCheckedThenSent) {
  openPage();
  const std::size_t before = reads();
  find<QPushButton>("discount-add")->click();
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  save();
  EXPECT_TRUE(sawMessage(QStringLiteral("Discount name is required")));
  type("discount-name", QStringLiteral("  Snack hour "));
  for (const char *value : {"0", "0.005", "100.5", "abc", "1e400"}) {
    SCOPED_TRACE(value);
    messages.clear();
    type("discount-percentage", QString::fromLatin1(value));
    save();
    EXPECT_TRUE(sawMessage(QStringLiteral("Enter a discount from 0.01% to 100%")));
  }
  type("discount-percentage", QStringLiteral("100"));
  choose("discount-scope", 1);
  messages.clear();
  save();
  EXPECT_TRUE(sawMessage(QStringLiteral("Select at least one menu item")));
  choose("discount-scope", 2);
  messages.clear();
  save();
  EXPECT_TRUE(sawMessage(QStringLiteral("Select at least one category")));
  EXPECT_TRUE(server.requestsTo("POST", kPath).empty());

  // Categories 5 then 2, Saturday then Monday.
  click(QStringLiteral("discount-option-5"));
  click(QStringLiteral("discount-option-2"));
  EXPECT_EQ(find<QLabel>("discount-selected-count")->text(), QStringLiteral("2 selected"));
  click(QStringLiteral("discount-day-sat"));
  click(QStringLiteral("discount-day-mon"));
  EXPECT_TRUE(find<QPushButton>("discount-day-sat")->isChecked());
  type("discount-percentage", QStringLiteral("0.01"));
  save();
  EXPECT_TRUE(sawMessage(QStringLiteral("Discount created · Snack hour")));
  // Ids and days are sorted whatever the order of the picks, menuItemIds stays empty under the
  // categories scope, and 0.01 keeps both decimals.
  EXPECT_EQ(lastRawBody("POST", kPath),
            R"({"name":"Snack hour","percentage":0.01,"scopeType":"categories",)"
            R"("startDate":null,"endDate":null,"weekdays":[1,6],"startTime":null,)"
            R"("endTime":null,"isActive":true,"menuItemIds":[],"categoryIds":[2,5]})");
  // One more read after the create brings in the new row.
  EXPECT_TRUE(waitUntil([&] { return screen->rows().size() == 5u; }));
  EXPECT_EQ(reads(), before + 1);
}

TEST_F(DiscountsTest, EditingKeepsStoredTimesAndSendsOnlyTheScopesIds) {
  // Campaign 2 gets a three-part start time, an end time and a start date that the form must carry
  // through unchanged.
  server.withStore([](Json &store) {
    Json &row = store["discountCampaigns"][1];
    row["startTime"] = "09:00:00";
    row["endTime"] = "18:30";
    row["startDate"] = "2026-06-01";
  });
  openPage();
  QCoro::Task<> form = screen->_openForm(discountRow(2));
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  // An items-scope record shows only the item list, and the save button reads Update for an
  // existing record.
  EXPECT_EQ(find<QLineEdit>("discount-name")->text(), QStringLiteral("Weekend snacks"));
  EXPECT_EQ(find<QLineEdit>("discount-percentage")->text(), QStringLiteral("12.5"));
  ASSERT_NE(find<QWidget>("discount-items"), nullptr);
  EXPECT_EQ(find<QWidget>("discount-categories"), nullptr);
  EXPECT_EQ(find<QPushButton>("form-sheet-save")->text(), QStringLiteral("Update"));

  // A stored time in three parts opens the picker at 12:00; cancelling keeps the text.
  click(QStringLiteral("discount-start-time"));
  ASSERT_TRUE(waitUntil([&] { return find<QTimeEdit>("time-picker-edit") != nullptr; }));
  EXPECT_EQ(find<QTimeEdit>("time-picker-edit")->time(), QTime(12, 0));
  click(QStringLiteral("picker-cancel"));
  ASSERT_TRUE(waitUntil([&] { return find<QTimeEdit>("time-picker-edit") == nullptr; }));
  EXPECT_EQ(find<PickerButton>("discount-start-time")->shownText(), QStringLiteral("09:00:00"));
  // The end date offers no day before the start date.
  click(QStringLiteral("discount-end-date"));
  ASSERT_TRUE(waitUntil([&] { return find<QCalendarWidget>("picker-calendar") != nullptr; }));
  EXPECT_EQ(find<QCalendarWidget>("picker-calendar")->minimumDate(), QDate(2026, 6, 1));
  click(QStringLiteral("picker-cancel"));
  ASSERT_TRUE(waitUntil([&] { return find<QCalendarWidget>("picker-calendar") == nullptr; }));
  EXPECT_EQ(find<PickerButton>("discount-end-date")->shownText(), QStringLiteral("—"));

  // The count holds ids the query hides; Select all shown adds only the matches.
  type("discount-selection-search", QStringLiteral("bi"));
  settleEvents(2);
  EXPECT_TRUE(waitForEqual([&] { return find<QLabel>("discount-selected-count")->text(); },
                           QStringLiteral("2 selected")));
  EXPECT_NE(find<QCheckBox>("discount-option-101"), nullptr);
  EXPECT_EQ(find<QCheckBox>("discount-option-105"), nullptr);
  EXPECT_FALSE(find<QCheckBox>("discount-select-all")->isChecked());
  click(QStringLiteral("discount-select-all"));
  EXPECT_EQ(find<QLabel>("discount-selected-count")->text(), QStringLiteral("3 selected"));
  EXPECT_TRUE(find<QCheckBox>("discount-select-all")->isChecked());
  // A query that matches nothing shows the empty label in place of the options.
  type("discount-selection-search", QStringLiteral("zzz"));
  settleEvents(2);
  EXPECT_TRUE(waitForEqual([&] { return find<QLabel>("discount-selection-empty")->text(); },
                           QStringLiteral("No menu items found")));

  // All seven days mean every day; the end date cleared.
  for (const char *day : {"sun", "mon", "tue", "wed", "thu"})
    click(QStringLiteral("discount-day-") + QString::fromLatin1(day));
  // Clearing the start date removes its clear button, which exists only while a value is set; the
  // start time keeps its own button.
  click(QStringLiteral("discount-start-date-clear"));
  EXPECT_EQ(find<QToolButton>("discount-start-date-clear"), nullptr);
  EXPECT_EQ(find<QToolButton>("discount-start-time-clear")->toolTip(), QStringLiteral("Clear"));
  save();
  EXPECT_TRUE(sawMessage(QStringLiteral("Discount updated · Weekend snacks")));
  finish(form);
  // The stored three-part time goes back unchanged, and only the items list is filled.
  EXPECT_EQ(lastRawBody("PUT", kPath + "/2"),
            R"({"name":"Weekend snacks","percentage":12.5,"scopeType":"items",)"
            R"("startDate":null,"endDate":null,"weekdays":[],"startTime":"09:00:00",)"
            R"("endTime":"18:30","isActive":true,"menuItemIds":[101,105,106],"categoryIds":[]})");

  // Switched to all items, the chosen ids stay unsent.
  ASSERT_TRUE(waitUntil([&] { return discountWeekdays(discountRow(2)).isEmpty(); }));
  QCoro::Task<> second = screen->_openForm(discountRow(2));
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  choose("discount-scope", 0);
  EXPECT_EQ(find<QWidget>("discount-items"), nullptr);
  // Clearing one time alone is refused before any request. Clearing the other as well sends both
  // as null, with both id lists empty under "all".
  click(QStringLiteral("discount-start-time-clear"));
  save();
  EXPECT_TRUE(sawMessage(QStringLiteral("Set both start and end times, or leave both empty")));
  click(QStringLiteral("discount-end-time-clear"));
  save();
  finish(second);
  EXPECT_EQ(lastRawBody("PUT", kPath + "/2"),
            R"({"name":"Weekend snacks","percentage":12.5,"scopeType":"all",)"
            R"("startDate":null,"endDate":null,"weekdays":[],"startTime":null,)"
            R"("endTime":null,"isActive":true,"menuItemIds":[],"categoryIds":[]})");
}

// Deleting from the open form closes it, sends one DELETE and reports only the deletion; no update
// message may follow.
TEST_F(DiscountsTest, FormDeleteClosesWithoutAnUpdateMessage) {
  openPage();
  QCoro::Task<> form = screen->_openForm(discountRow(3));
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  find<QPushButton>("discount-form-delete")->click();
  finish(form);
  EXPECT_TRUE(waitUntil([&] { return !formOpen(); }));
  EXPECT_EQ(server.requestsTo("DELETE", kPath + "/3").size(), 1u);
  EXPECT_TRUE(sawMessage(QStringLiteral("Delete · Dessert days")));
  EXPECT_TRUE(waitUntil([&] { return screen->rows().size() == 3u; }));
  settleEvents(3);
  EXPECT_FALSE(sawAnyMessage(QStringLiteral("Discount updated")));
}

// The row path asks for confirmation first, and accepting returns true once the DELETE is sent.
TEST_F(DiscountsTest, RowDeleteAsksFirst) {
  openPage();
  QCoro::Task<bool> deleting = screen->_confirmDelete(discountRow(3));
  ASSERT_TRUE(waitUntil([&] { return find<QWidget>("confirm-dialog-confirm") != nullptr; }));
  bool asked = false;
  for (QLabel *label : window->findChildren<QLabel *>())
    asked |= label->text() == QStringLiteral("Delete this scheduled discount?");
  EXPECT_TRUE(asked);
  answerConfirm();
  EXPECT_TRUE(finish(deleting));
  EXPECT_EQ(server.requestsTo("DELETE", kPath + "/3").size(), 1u);
  EXPECT_TRUE(sawMessage(QStringLiteral("Delete · Dessert days")));

  // Offline, _delete returns false and shows the refusal text.
  goOffline();
  QCoro::Task<bool> offline = screen->_delete(discountRow(1));
  EXPECT_FALSE(finish(offline));
  EXPECT_TRUE(
      sawMessage(QStringLiteral("Something went wrong · ") +
                 state->offlineRefusalText(QStringLiteral("/api/tenant/discount-campaigns/1"))));
}

// The POST is delayed by 300 ms once, and the sheet is dismissed while it is pending. The save
// still ends by reporting the creation and reloading the list exactly once.
TEST_F(DiscountsTest, SaveEndingAfterDismissalReportsAndReloadsOnce) {
  openPage();
  find<QPushButton>("discount-add")->click();
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  server.addFault("POST", kPath, fake::Fault::delay(300, 1));
  type("discount-name", QStringLiteral("Late one"));
  type("discount-percentage", QStringLiteral("15"));
  save();
  ASSERT_TRUE(waitUntil([&] { return !server.requestsTo("POST", kPath).empty(); }));
  const std::size_t before = reads();
  sheet()->dismiss();
  EXPECT_TRUE(sawMessage(QStringLiteral("Discount created · Late one")));
  EXPECT_TRUE(waitUntil([&] { return screen->rows().size() == 5u; }));
  settleEvents(5);
  EXPECT_EQ(reads(), before + 1);
}

TEST_F(DiscountsTest, ExportHoldsTheFilteredRowsWhateverTheSearch) {
  // The override fixes the day in the file name and is cleared right after the export, so later
  // code sees the real clock.
  Clock::setOverride([] { return QDateTime(QDate(2026, 3, 4), QTime(10, 0)); });
  openPage();
  screen->setStatusFilter(QStringLiteral("active"));
  screen->table()->searchField()->setText(QStringLiteral("Lunch"));
  settleEvents(3);
  QCoro::Task<> exporting = screen->_export();
  finish(exporting);
  Clock::setOverride({});
  const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                           .filePath(QStringLiteral("discounts_2026-03-04.csv"));
  EXPECT_TRUE(sawMessage(QStringLiteral("Saved to ") + path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
  // The CSV starts with a byte-order mark, lists the status filter under the title, ends lines
  // with CRLF, writes the percentage with one decimal and quotes the schedule that contains
  // commas. Both active rows appear even though the search "Lunch" matches only one of them.
  EXPECT_EQ(
      file.readAll(),
      QStringLiteral("\uFEFFScheduled discounts\r\n\r\nActive\r\n\r\n"
                     "Scheduled discounts\r\n"
                     "Name,Discount,Applies to,Schedule,Status\r\n"
                     "Lunch offer,20.0,All items,Every day · 12:00–14:00,Active\r\n"
                     "Weekend snacks,12.5,2 items,\"Fri, Sat · 16:00–19:00 · 2025-01-01 – …\","
                     "Active")
          .toUtf8());
  file.close();
  QFile::remove(path);
}

// With view and delete only, there is no floating button, no toggle or edit action and no row tap;
// delete remains.
TEST_F(DiscountsTest, PermissionsDecideTheControls) {
  asUser({QStringLiteral("settings.view"), QStringLiteral("settings.delete")});
  openPage(480);
  EXPECT_EQ(screen->frame()->fab(), nullptr);
  EXPECT_EQ(find<QWidget>("discounts-lock-notice"), nullptr);
  const auto actions = actionsOf(discountRow(1));
  EXPECT_FALSE(actions.contains(QStringLiteral("discount-toggle-1")));
  EXPECT_FALSE(actions.contains(QStringLiteral("discount-edit-1")));
  EXPECT_TRUE(actions.contains(QStringLiteral("discount-delete-1")));
  EXPECT_FALSE(static_cast<bool>(screen->table()->fields().onRowTap));

  // Dropping delete removes the row actions once the session change reaches the screen, while
  // export, which only reads, stays enabled.
  asUser({QStringLiteral("settings.view")});
  settleEvents(2);
  EXPECT_TRUE(
      waitUntil([&] { return !(static_cast<bool>(screen->table()->fields().rowActions)); }));
  EXPECT_TRUE(find<QPushButton>("discount-export")->isEnabled());
}

} // namespace
} // namespace kordal
