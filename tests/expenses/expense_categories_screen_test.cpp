/*
 * Drives the expense categories screen against a fake server and app state, covering the write
 * guard, the row reader, CSV export, the create, edit and delete flows, and which controls each
 * session sees. ExpenseCategoriesTest signs in as admin in SetUp and gives each test a sized
 * window whose MessageArea texts are collected into `messages`. Its helpers swap the session, open
 * the screen, find visible widgets by object name and run coroutines to completion. A test usually
 * seeds store rows or faults on `server` first, then opens the page or calls the screen's
 * underscore methods, then asserts on shown rows, sent bodies and messages.
 */
#include "core/clock.h"
#include "features/expenses/expense_categories_screen.h"
#include "features/expenses/expense_category_form_sheet.h"
#include "features/expenses/expenses_services.h"
#include "state/state_test_fixture.h"
#include "support/task_run.h"
#include "ui/ui_data_table.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_list_page.h"
#include "ui/ui_messages.h"
#include "ui/ui_overlay.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_text_label.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace kordal {
namespace {

// Refusal text expected for any write in a demo session; it is compared against tooltips, the
// form's lock text and the guard's result.
const QString kDemoText =
    QStringLiteral("The public demo cannot change expenses. Sign in to your own restaurant to "
                   "record what you spend.");
// Collection endpoint; row routes append "/<id>", and GETs to this exact path are what reads()
// counts.
const std::string kPath = "/api/tenant/expense-categories";

// Fixture shared by every test here; it holds the admin session, the window, the opened screen and
// the captured messages.
class ExpenseCategoriesTest : public StateTest {
protected:
  // Returns early on a fatal base failure so no sign-in runs on a broken fixture; the connection
  // uses the area as context, so it ends when the area is destroyed with the window.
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
  // The window goes first so the screen and its children are deleted before the base fixture tears
  // down; settling lets deferred deletes run, and clearing the override gives the next test the
  // real clock.
  void TearDown() override {
    window.reset();
    settleEvents(3);
    Clock::setOverride({});
    StateTest::TearDown();
  }

  // Starts from a fresh copy of the admin session each call, so changes never accumulate;
  // notifyChanged lets an open screen react to the new session.
  void asSession(const std::function<void(AuthSession &)> &change) {
    AuthSession session = admin;
    change(session);
    AppStateProbe(*state).setSession(session);
    state->notifyChanged();
  }
  // Makes the user a staff cashier holding exactly the given permissions, so no admin role can
  // grant anything.
  void asUser(QStringList permissions) {
    asSession([&](AuthSession &s) {
      s.role = QStringLiteral("staff");
      s.userType = QStringLiteral("cashier");
      s.user.type = QStringLiteral("cashier");
      s.permissions = std::move(permissions);
    });
  }
  // Keeps admin rights and adds the demo flag; WriteGuard shows the demo refusal wins over the
  // role.
  void asDemo() {
    asSession([](AuthSession &s) { s.demo = true; });
  }

  // Width picks the layout: 1280 gives the table with header buttons, 480 gives cards and a
  // floating button. A first load that never ends is recorded as a failure without stopping the
  // test; settling afterwards lets row widgets exist before assertions.
  ExpenseCategoriesScreen *openPage(int width = 1280) {
    window->resize(width, 860);
    screen = new ExpenseCategoriesScreen(*state, window.get());
    screen->resize(window->size());
    screen->show();
    window->show();
    EXPECT_TRUE(waitUntil([this] { return !screen->loading(); }));
    settleEvents(2);
    return screen;
  }

  // Flushes pending deferred deletes so closed dialogs no longer match, then returns the first
  // child with that name that is visible within the window, or null.
  template <typename W> W *find(const char *key) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (W *w : window->findChildren<W *>(QString::fromLatin1(key)))
      if (w->isVisibleTo(window.get())) return w;
    return nullptr;
  }
  // Builds the row's action widgets anew and reparents them to holder, which keeps them alive
  // until the fixture ends; keys look like "expense-category-delete-<id>", and a widget that is
  // not a tool button maps to null.
  QMap<QString, QToolButton *> actionsOf(qint64 id) {
    QMap<QString, QToolButton *> keyed;
    for (QWidget *w : screen->_rowActions(rowOf(id))) {
      w->setParent(&holder);
      keyed.insert(w->objectName(), qobject_cast<QToolButton *>(w));
    }
    return keyed;
  }
  // Searches the table's current rows, so rows hidden by a filter are not found; an absent id
  // gives an empty object.
  Json rowOf(qint64 id) const {
    for (const Json &row : screen->table()->fields().rows)
      if (jsonInt(jsonAt(row, "id")) == id) return row;
    return Json::object();
  }
  // Searches the screen's loaded categories rather than the filtered table rows; an absent id
  // gives a default category.
  ExpenseCategory categoryOf(qint64 id) const {
    for (const ExpenseCategory &c : screen->categories())
      if (c.id == id) return c;
    return ExpenseCategory{};
  }
  // Keys in display order; the count column appears only when some row carries a count.
  QStringList columnKeys() const {
    QStringList keys;
    for (const AdminColumn &c : screen->table()->fields().columns) keys << c.key;
    return keys;
  }
  QList<qint64> shownIds() const {
    QList<qint64> ids;
    for (const Json &row : screen->table()->fields().rows) ids << jsonInt(jsonAt(row, "id"));
    return ids;
  }
  // Any overlay on the window counts, so an open confirm dialog also reads as an open form.
  bool formOpen() const { return Overlay::topmostOf(window.get()) != nullptr; }
  FormSheet *sheet() const { return window->findChild<FormSheet *>(); }
  QLineEdit *field(const char *key) const { return find<QLineEdit>(key); }
  // Key clicks append to the text already there, so typing " Shop" into an edit form whose name is
  // "Rent" gives "Rent Shop".
  void type(const char *key, const QString &text) {
    QLineEdit *line = field(key);
    ASSERT_NE(line, nullptr) << key;
    QTest::keyClicks(line, text);
  }
  // Saving is asynchronous, so callers check its effect through messages and request bodies rather
  // than right after the click.
  void save() {
    QPushButton *button = find<QPushButton>("form-sheet-save");
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // A message counts whether the signal already delivered it or the area still holds it in its
  // queue; polling stops when waitUntil times out.
  bool sawMessage(const QString &text) {
    return waitUntil([&] {
      if (messages.contains(text)) return true;
      if (MessageArea *area = MessageArea::find(window.get()))
        return area->queuedTexts().contains(text);
      return false;
    });
  }
  // GETs of the category list so far; tests compare it before and after an action to prove exactly
  // one reload.
  std::size_t reads() const { return server.requestsTo("GET", kPath).size(); }
  // Body of the most recent matching request, or a null Json when none was sent.
  Json lastBody(const std::string &method, const std::string &path) const {
    const auto requests = server.requestsTo(method, path);
    return requests.empty() ? Json() : requests.back().json();
  }
  // The task's value once it has ended; one still running fails the test at the caller.
  template <typename T>
  T finish(QCoro::Task<T> &task, std::source_location where = std::source_location::current()) {
    // `where` makes a timeout failure point at the test line that called finish rather than at
    // this helper.
    return kordal::tasks::runSync(task, kordal::tasks::kTaskWaitMs, where);
  }
  // Same as above for tasks that return no value.
  void finish(QCoro::Task<> &task, std::source_location where = std::source_location::current()) {
    kordal::tasks::runSync(task, kordal::tasks::kTaskWaitMs, where);
  }
  // The confirm dialog opens asynchronously after a delete is asked, so its button is polled for;
  // a failed assertion leaves only this helper.
  void answerConfirm() {
    QPushButton *button = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (button = find<QPushButton>("confirm-dialog-confirm")) != nullptr; }));
    button->click();
  }
  // Replaces the store's categories wholesale; the screen sees them only on its next load.
  void setCategories(const char *json) {
    const Json rows = parseJson(std::string_view(json));
    server.withStore([&rows](Json &store) { store["expenseCategories"] = rows; });
  }
  // The export lands in the downloads folder and announces "Saved to <path>"; the file is read
  // after that message and then removed, so a later export with the same dated name starts clean.
  QByteArray exported(const QString &name) {
    const QString path =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)).filePath(name);
    EXPECT_TRUE(sawMessage(QStringLiteral("Saved to ") + path));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    const QByteArray text = file.readAll();
    file.close();
    QFile::remove(path);
    return text;
  }

  // Signed-in admin session, the base that asSession copies.
  AuthSession admin;
  std::unique_ptr<QWidget> window;
  // Owned by window as its Qt parent; set by openPage.
  ExpenseCategoriesScreen *screen = nullptr;
  // Parent for widgets taken out of the screen, such as row actions and cards.
  QWidget holder;
  // Every text the window's MessageArea has signalled as shown.
  QStringList messages;
};

// Turns a throw from the strict reader into a true result, so the test can assert that a failed
// read throws when not made soft.
QCoro::Task<bool> expenseRowsThrow(AppState &state, QString path) {
  bool threw = false;
  try {
    co_await loadExpenseRows(state, path);
  } catch (...) {
    threw = true;
  }
  co_return threw;
}

// The guard: the demo's text first, whatever is asked; then the permission.
TEST_F(ExpenseCategoriesTest, WriteGuard) {
  // Row route for category 3, used for the PUT and DELETE checks.
  const QString path = QString::fromStdString(kPath);
  const QString row = path + QStringLiteral("/3");
  const QString create = QStringLiteral("expenses.create");
  const QString refusal = QStringLiteral("You do not have permission to make this change. Ask an "
                                         "admin for the \"expenses.create\" permission.");
  // An admin session gets no block and may create.
  EXPECT_EQ(expenseWriteBlock(*state, QStringLiteral("POST"), path, create), std::nullopt);
  EXPECT_TRUE(mayCreateExpenses(*state));

  // A view-only user is refused creation with the missing permission named, yet a DELETE given no
  // permission passes the guard while mayDeleteExpenses is false, so the guard checks only the
  // permission it is handed.
  asUser({QStringLiteral("expenses.view")});
  EXPECT_EQ(expenseWriteBlock(*state, QStringLiteral("POST"), path, create), refusal);
  EXPECT_EQ(expenseWriteBlock(*state, QStringLiteral("DELETE"), row), std::nullopt);
  EXPECT_FALSE(mayCreateExpenses(*state));
  EXPECT_FALSE(mayDeleteExpenses(*state));

  // A superadmin with an empty permission list is let through and may delete, so the role alone is
  // enough.
  asSession([](AuthSession &s) {
    s.role = QStringLiteral("superadmin");
    s.userType = QStringLiteral("cashier");
    s.user.type = QStringLiteral("cashier");
    s.permissions = {};
  });
  EXPECT_EQ(expenseWriteBlock(*state, QStringLiteral("PUT"), row, QStringLiteral("expenses.edit")),
            std::nullopt);
  EXPECT_TRUE(mayDeleteExpenses(*state));

  // Demo refuses every write with its own text but lets a GET pass.
  asDemo();
  EXPECT_EQ(expenseWriteBlock(*state, QStringLiteral("DELETE"), row), kDemoText);
  EXPECT_EQ(expenseWriteBlock(*state, QStringLiteral("POST"), path, create), kDemoText);
  EXPECT_EQ(expenseWriteBlock(*state, QStringLiteral("GET"), path, std::nullopt), std::nullopt);

  // With no session at all, the refusal names the permission that was asked for.
  AppStateProbe(*state).setSession(std::nullopt);
  EXPECT_EQ(expenseWriteBlock(*state, QStringLiteral("PUT"), row, QStringLiteral("expenses.edit")),
            QStringLiteral("You do not have permission to make this change. Ask an admin for the "
                           "\"expenses.edit\" permission."));
  EXPECT_FALSE(mayEditExpenses(*state));
}

// Arrays are read at the top level or under "data", non-object elements become empty objects, and
// any other shape gives an empty list: [{"id":1},5] becomes [{"id":1},{}], while {"data":{"id":1}}
// becomes [].
TEST_F(ExpenseCategoriesTest, RowsReader) {
  const struct {
    const char *reply;
    const char *rows;
  } cases[] = {
      {R"([{"id": 1}, 5])", R"([{"id":1},{}])"},
      {R"({"data": [{"id": 2}, "x"]})", R"([{"id":2},{}])"},
      {R"({"data": {"id": 1}})", "[]"},
      {"null", "[]"},
      {"7", "[]"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.reply);
    // Clearing first means only this case's reply is served.
    server.clearFaults();
    server.addFault("GET", "/api/tenant/suppliers", fake::Fault::answer(200, c.reply));
    QCoro::Task<Json> task = loadExpenseRows(*state, QStringLiteral("/api/tenant/suppliers"));
    EXPECT_EQ(finish(task).dump(), c.rows);
  }
  // Known tenant paths map to their last segment; any other path is its own key.
  EXPECT_EQ(expenseCacheKey(QStringLiteral("/api/tenant/payment-methods")), u"payment-methods");
  EXPECT_EQ(expenseCacheKey(QStringLiteral("/api/tenant/expenses")), u"expenses");
  EXPECT_EQ(expenseCacheKey(QStringLiteral("/api/tenant/other")), u"/api/tenant/other");

  // With the soft flag a 500 reply gives an empty list; the same reply without it throws.
  server.clearFaults();
  server.addFault("GET", "/api/tenant/suppliers",
                  fake::Fault::answer(500, R"({"message":"Server Error"})"));
  QCoro::Task<Json> soft = loadExpenseRows(*state, QStringLiteral("/api/tenant/suppliers"), true);
  EXPECT_EQ(finish(soft).dump(), "[]");
  QCoro::Task<bool> hard = expenseRowsThrow(*state, QStringLiteral("/api/tenant/suppliers"));
  EXPECT_TRUE(finish(hard));
}

// Cells are keyed by column position as strings "0", "1", "2"; a missing value or a column without
// a value function gives "-", and a number becomes its text.
TEST_F(ExpenseCategoriesTest, SheetOfColumnsByPosition) {
  AdminColumn named;
  named.label = QStringLiteral("Name");
  named.value = [](const Json &row) { return jsonAt(row, "name"); };
  AdminColumn bare;
  bare.label = QStringLiteral("Note");
  AdminColumn flag;
  flag.label = QStringLiteral("On");
  flag.value = [](const Json &row) { return Json(jsonBool(jsonAt(row, "on")) ? 1 : 0); };
  const Json rows = parseJson(std::string_view(R"([{"name": "A, B", "on": true}, {"on": false}])"));
  const ReportSheet sheet = columnsToReportSheet(rows, {named, bare, flag}, QStringLiteral("T"));
  EXPECT_EQ(sheet.title, u"T");
  ASSERT_EQ(sheet.columns.size(), 3u);
  EXPECT_FALSE(sheet.columns[0].numeric);
  ASSERT_EQ(sheet.rows.size(), 2u);
  // The comma stays inside the cell; quoting happens when the CSV is written, as the export test
  // shows.
  EXPECT_EQ(sheet.rows[0].dump(), R"({"0":"A, B","1":"-","2":"1"})");
  EXPECT_EQ(sheet.rows[1].dump(), R"({"0":"-","1":"-","2":"0"})");
  EXPECT_EQ(sheet.columns[2].value(sheet.rows[1]), u"0");
  // A column with no value function gives empty text for a row lacking the cell, not "-".
  EXPECT_EQ(sheet.columns[1].value(Json::object()), u"");
}

// The default store holds five categories; id 4 is inactive and id 5 has neither a slug nor any
// expenses.
TEST_F(ExpenseCategoriesTest, PageListsFiltersAndCounts) {
  openPage(1280);
  EXPECT_EQ(shownIds(), (QList<qint64>{1, 2, 3, 4, 5}));
  EXPECT_EQ(columnKeys(),
            QStringList({QStringLiteral("name"), QStringLiteral("slug"),
                         QStringLiteral("expensesCount"), QStringLiteral("isActive")}));
  const QList<AdminColumn> columns = screen->table()->fields().columns;
  // Missing count shows "0", missing slug shows "-", and an inactive row's status column shows
  // "0".
  EXPECT_EQ(columns[2].text(rowOf(5)), u"0");
  EXPECT_EQ(columns[1].text(rowOf(5)), u"-");
  EXPECT_EQ(columns[3].text(rowOf(4)), u"0");
  EXPECT_TRUE(columns[0].sortable);
  EXPECT_FALSE(columns[1].sortable || columns[2].sortable || columns[3].sortable);
  EXPECT_FALSE(categoryOf(4).isActive);
  EXPECT_EQ(screen->table()->fields().pageSize, 15);
  EXPECT_EQ(screen->table()->fields().searchHint, u"Search categories…");
  ASSERT_NE(find<QPushButton>("expense-categories-new"), nullptr);
  ASSERT_NE(find<QPushButton>("expense-categories-export"), nullptr);
  auto *header = qobject_cast<PageHeader *>(screen->frame()->header());
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->title(), u"Expense Categories");
  EXPECT_EQ(header->crumbWidgets().size(), 2);
  EXPECT_EQ(header->backButton(), nullptr);

  // The single status filter's callback behaves like setStatusFilter; "active" shows every row but
  // 4.
  ASSERT_EQ(screen->table()->fields().filters.size(), 1);
  screen->table()->fields().filters[0].onChanged(QStringLiteral("inactive"));
  EXPECT_TRUE(waitUntil([&] { return shownIds() == QList<qint64>{4}; }));
  screen->setStatusFilter(QStringLiteral("active"));
  EXPECT_EQ(shownIds(), (QList<qint64>{1, 2, 3, 5}));

  // Without any count the column goes; one count brings it back for every row.
  setCategories(R"([{"id": 1, "name": "A"}, {"id": 2, "name": "B", "is_active": false}])");
  // Snake-case "is_active" is read too, as category 2 loading inactive shows.
  screen->setStatusFilter(QStringLiteral("all"));
  QCoro::Task<> load = screen->_load();
  finish(load);
  EXPECT_FALSE(columnKeys().contains(QStringLiteral("expensesCount")));
  EXPECT_FALSE(categoryOf(2).isActive);
  // One row with "expenses_count" brings the column back; both rows are active, so the inactive
  // filter shows nothing.
  setCategories(R"([{"id": 1, "name": "A"}, {"id": 2, "name": "B", "expenses_count": 4}])");
  screen->setStatusFilter(QStringLiteral("inactive"));
  QCoro::Task<> again = screen->_load();
  finish(again);
  EXPECT_TRUE(shownIds().isEmpty());
  EXPECT_TRUE(columnKeys().contains(QStringLiteral("expensesCount")));
}

// Narrow layout swaps the header button for a floating one; a card shows "<n> expenses" only when
// a count exists and a description line only when one is given.
TEST_F(ExpenseCategoriesTest, CardsOnANarrowWindow) {
  setCategories(R"([{"id": 1, "name": "Rent", "description": "Shop", "expensesCount": 7},
                    {"id": 2, "name": "Tips"}])");
  openPage(480);
  EXPECT_EQ(find<QPushButton>("expense-categories-new"), nullptr);
  ASSERT_NE(screen->frame()->fab(), nullptr);
  EXPECT_EQ(screen->frame()->fab()->objectName(), u"expense-categories-new-fab");
  QWidget *first = screen->_card(rowOf(1), {});
  first->setParent(&holder);
  auto *count = first->findChild<KitLabel *>(QStringLiteral("expense-category-card-count"));
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->text(), u"7 expenses");
  QWidget *second = screen->_card(rowOf(2), {});
  second->setParent(&holder);
  EXPECT_EQ(second->findChild<KitLabel *>(QStringLiteral("expense-category-card-count")), nullptr);
  EXPECT_EQ(second->findChild<KitLabel *>(QStringLiteral("expense-category-card-description")),
            nullptr);
}

// The fixed clock makes the dated file name known; the export follows the status filter but not
// the search text, so with "Utilities" typed the inactive export still holds Repairs.
TEST_F(ExpenseCategoriesTest, ExportOfTheStatusFilter) {
  Clock::setOverride([] { return QDateTime(QDate(2026, 3, 4), QTime(10, 0)); });
  openPage();
  screen->table()->searchField()->setText(QStringLiteral("Utilities"));
  screen->setStatusFilter(QStringLiteral("inactive"));
  QCoro::Task<> inactive = screen->_export();
  finish(inactive);
  // Layout: byte order mark, title, blank line, filter label, blank line, sheet title, header,
  // then rows, all CRLF with no line break after the last row; status is written as 1 or 0.
  EXPECT_EQ(exported(QStringLiteral("expense-categories_2026-03-04.csv")),
            QStringLiteral("\uFEFFExpense Categories\r\n\r\nInactive\r\n\r\nExpense Categories\r\n"
                           "Name,Slug,Expenses,Status\r\n"
                           "Repairs,repairs,0,0")
                .toUtf8());

  // No row has a count, so the Expenses column drops from the file too; "all" leaves the filter
  // line empty, the comma name is quoted and the missing slug is "-".
  setCategories(R"([{"id": 1, "name": "Gas, water", "isActive": true},
                    {"id": 2, "name": "Tips", "slug": "tips", "isActive": false}])");
  QCoro::Task<> load = screen->_load();
  finish(load);
  screen->setStatusFilter(QStringLiteral("all"));
  QCoro::Task<> all = screen->_export();
  finish(all);
  EXPECT_EQ(exported(QStringLiteral("expense-categories_2026-03-04.csv")),
            QStringLiteral("\uFEFFExpense Categories\r\n\r\n\r\nExpense Categories\r\n"
                           "Name,Slug,Status\r\n"
                           "\"Gas, water\",-,1\r\n"
                           "Tips,tips,0")
                .toUtf8());
}

// Demo disables row delete with the demo tooltip but leaves edit enabled; the opened form shows
// the lock text with save disabled, and dismissing it sends no PUT.
TEST_F(ExpenseCategoriesTest, DemoDeleteIsDisabledAndEditIsLocked) {
  asDemo();
  openPage();
  const auto actions = actionsOf(2);
  ASSERT_TRUE(actions.contains(QStringLiteral("expense-category-edit-2")));
  ASSERT_TRUE(actions.contains(QStringLiteral("expense-category-delete-2")));
  EXPECT_TRUE(actions[QStringLiteral("expense-category-edit-2")]->isEnabled());
  EXPECT_FALSE(actions[QStringLiteral("expense-category-delete-2")]->isEnabled());
  EXPECT_EQ(actions[QStringLiteral("expense-category-delete-2")]->toolTip(), kDemoText);

  QCoro::Task<> form = screen->_openForm(categoryOf(2));
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  EXPECT_EQ(sheet()->lockText(), kDemoText);
  EXPECT_FALSE(find<QPushButton>("form-sheet-save")->isEnabled());
  sheet()->dismiss();
  finish(form);
  EXPECT_TRUE(server.requestsTo("PUT", kPath + "/2").empty());
}

// The slug follows the name until the user types into the slug; an empty name falls back to a slug
// built from the overridden clock, and saving without a name shows the error and keeps the form
// open.
TEST_F(ExpenseCategoriesTest, NewCategoryFillsTheSlugUntilTyped) {
  Clock::setOverride([] { return QDateTime::fromMSecsSinceEpoch(1700000000000); });
  openPage();
  find<QPushButton>("expense-categories-new")->click();
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  EXPECT_EQ(find<QPushButton>("form-sheet-save")->text(), u"Create category");
  EXPECT_EQ(find<QPushButton>("expense-category-form-delete"), nullptr);

  save();
  EXPECT_TRUE(sawMessage(QStringLiteral("Category name is required")));
  EXPECT_TRUE(formOpen());

  type("expense-category-name", QStringLiteral("Office Rent & Bills"));
  // Lower-cased, with the run " & " turned into one hyphen: "Office Rent & Bills" gives
  // "office-rent-bills".
  EXPECT_EQ(field("expense-category-slug")->text(), u"office-rent-bills");
  field("expense-category-name")->clear();
  EXPECT_EQ(field("expense-category-slug")->text(), u"category-loyw3v28");
  // Typing and then clearing still marks the slug as user-typed, so the name typed next leaves it
  // alone.
  type("expense-category-slug", QStringLiteral("x"));
  field("expense-category-slug")->clear();
  type("expense-category-slug", QStringLiteral("  My Slug "));
  type("expense-category-name", QStringLiteral(" Staff Tea "));
  EXPECT_EQ(field("expense-category-slug")->text(), u"  My Slug ");
  // Unchecking the default-on box makes the body send isActive false.
  find<QCheckBox>("expense-category-active")->click();
  save();
  EXPECT_TRUE(sawMessage(QStringLiteral("Category created · Staff Tea")));
  // Name and slug are trimmed before sending, and an empty description is sent as null.
  EXPECT_EQ(lastBody("POST", kPath).dump(),
            R"({"name":"Staff Tea","slug":"My Slug","description":null,"isActive":false})");
  EXPECT_TRUE(waitUntil([&] { return screen->categories().size() == 6; }));
  EXPECT_FALSE(formOpen());
}

// Clearing the slug sends one derived from the name: leading hyphens go, the accented letter
// stays, and "/" and "!" become separators, so "--Café 24/7!" gives "café-24-7". The narrow save
// label is just "Create", and the description is trimmed.
TEST_F(ExpenseCategoriesTest, EmptySlugSendsTheSlugOfTheName) {
  openPage(480);
  screen->frame()->fab()->click();
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  EXPECT_EQ(find<QPushButton>("form-sheet-save")->text(), u"Create");
  field("expense-category-name")->setText(QStringLiteral("--Café 24/7!"));
  EXPECT_EQ(field("expense-category-slug")->text(), u"café-24-7");
  field("expense-category-slug")->clear();
  auto *description = find<QPlainTextEdit>("expense-category-description");
  ASSERT_NE(description, nullptr);
  description->setPlainText(QStringLiteral("  Hot drinks  "));
  save();
  EXPECT_TRUE(sawMessage(QStringLiteral("Category created · --Café 24/7!")));
  EXPECT_EQ(
      lastBody("POST", kPath).dump(),
      R"({"name":"--Café 24/7!","slug":"café-24-7","description":"Hot drinks","isActive":true})");
}

// An edit keeps the stored slug even as the name changes; the first PUT fails once with 422, the
// message is shown and the form stays open, and the second save succeeds and updates the loaded
// row.
TEST_F(ExpenseCategoriesTest, EditKeepsTheSlugAndReportsFailures) {
  openPage();
  QCoro::Task<> form = screen->_openForm(categoryOf(3));
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  EXPECT_EQ(find<QPushButton>("form-sheet-save")->text(), u"Update category");
  ASSERT_NE(find<QPushButton>("expense-category-form-delete"), nullptr);
  EXPECT_EQ(field("expense-category-slug")->text(), u"rent");
  type("expense-category-name", QStringLiteral(" Shop"));
  EXPECT_EQ(field("expense-category-slug")->text(), u"rent");

  server.addFault("PUT", kPath + "/3",
                  fake::Fault::answer(422, R"({"message":"The slug has already been taken."})", 1));
  save();
  EXPECT_TRUE(
      sawMessage(QStringLiteral("Something went wrong · The slug has already been taken.")));
  EXPECT_TRUE(formOpen());
  save();
  EXPECT_TRUE(sawMessage(QStringLiteral("Category updated · Rent Shop")));
  finish(form);
  EXPECT_EQ(lastBody("PUT", kPath + "/3").dump(),
            R"({"name":"Rent Shop","slug":"rent","description":null,"isActive":true})");
  EXPECT_EQ(categoryOf(3).name, u"Rent Shop");
}

// Row delete asks first; a 409 reply returns false, shows the message and keeps all five rows,
// while a successful delete returns true and reloads exactly once.
TEST_F(ExpenseCategoriesTest, RowDeleteAsksDeletesAndReloads) {
  openPage();
  const auto actions = actionsOf(4);
  ASSERT_TRUE(actions[QStringLiteral("expense-category-delete-4")]->isEnabled());
  // The fault is added after the task starts, since no DELETE is sent until the dialog is
  // confirmed.
  QCoro::Task<bool> refused = screen->_confirmDelete(categoryOf(4));
  server.addFault("DELETE", kPath + "/4",
                  fake::Fault::answer(409, R"({"message":"Category has expenses."})", 1));
  answerConfirm();
  EXPECT_FALSE(finish(refused));
  EXPECT_TRUE(sawMessage(QStringLiteral("Something went wrong · Category has expenses.")));
  EXPECT_EQ(screen->categories().size(), 5);

  const std::size_t before = reads();
  QCoro::Task<bool> deleted = screen->_confirmDelete(categoryOf(4));
  ASSERT_TRUE(waitUntil([&] { return find<QPushButton>("confirm-dialog-confirm") != nullptr; }));
  // The delete message must not appear while the dialog is still waiting for an answer.
  EXPECT_TRUE(messages.isEmpty() || !messages.contains(QStringLiteral("Delete · Repairs")));
  answerConfirm();
  EXPECT_TRUE(finish(deleted));
  EXPECT_TRUE(sawMessage(QStringLiteral("Delete · Repairs")));
  EXPECT_EQ(reads(), before + 1);
  EXPECT_EQ(screen->categories().size(), 4);
}

// Cancelling the confirm dialog keeps the sheet open; confirming deletes, closes the sheet and
// shows no update message.
TEST_F(ExpenseCategoriesTest, FormDeleteClosesOnlyAfterADelete) {
  openPage();
  QCoro::Task<> form = screen->_openForm(categoryOf(5));
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  find<QPushButton>("expense-category-form-delete")->click();
  QPushButton *cancel = nullptr;
  ASSERT_TRUE(
      waitUntil([&] { return (cancel = find<QPushButton>("confirm-dialog-cancel")) != nullptr; }));
  cancel->click();
  settleEvents(5);
  EXPECT_TRUE(sheet() && sheet()->isOpen());

  find<QPushButton>("expense-category-form-delete")->click();
  answerConfirm();
  finish(form);
  EXPECT_FALSE(formOpen());
  EXPECT_EQ(screen->categories().size(), 4);
  EXPECT_FALSE(messages.contains(QStringLiteral("Category updated · Staff meals")));
}

// The POST is held for 300 ms and the sheet dismissed meanwhile; the create still finishes, its
// message shows and the list reloads exactly once.
TEST_F(ExpenseCategoriesTest, SaveEndingAfterDismissalReloadsOnce) {
  openPage();
  find<QPushButton>("expense-categories-new")->click();
  ASSERT_TRUE(waitUntil([&] { return formOpen(); }));
  server.addFault("POST", kPath, fake::Fault::delay(300, 1));
  type("expense-category-name", QStringLiteral("Late"));
  save();
  ASSERT_TRUE(waitUntil([&] { return !server.requestsTo("POST", kPath).empty(); }));
  const std::size_t before = reads();
  sheet()->dismiss();
  EXPECT_TRUE(sawMessage(QStringLiteral("Category created · Late")));
  EXPECT_TRUE(waitUntil([&] { return screen->categories().size() == 6; }));
  settleEvents(5);
  EXPECT_EQ(reads(), before + 1);
}

// The first load is held while a newer one finishes; when the older read answers last with the
// deleted row back, its rows are dropped and loading stays off.
TEST_F(ExpenseCategoriesTest, AnOlderLoadAnsweringLastIsDropped) {
  openPage();
  server.addFault("GET", kPath, fake::Fault::delay(400, 1));
  const std::size_t before = reads();
  QCoro::Task<> older = screen->_load();
  ASSERT_TRUE(waitUntil([&] { return reads() > before; }));
  server.withStore([](Json &store) { store["expenseCategories"].erase(0); });
  QCoro::Task<> newer = screen->_load();
  finish(newer);
  EXPECT_EQ(screen->categories().size(), 4);
  // The held read answers after this one with the deleted row back.
  server.withStore([](Json &store) {
    store["expenseCategories"].push_back(Json{{"id", 1}, {"name", "Utilities"}});
  });
  finish(older);
  EXPECT_EQ(screen->categories().size(), 4);
  EXPECT_FALSE(screen->loading());
}

// A failed load keeps the previous five rows and sets the error, and the next success clears it;
// offline, the load reads the cached copy rather than the emptied store.
TEST_F(ExpenseCategoriesTest, LoadFailureKeepsRowsAndOfflineReadsTheCopy) {
  openPage();
  server.addFault("GET", kPath, fake::Fault::answer(500, R"({"message":"Server Error"})", 1));
  QCoro::Task<> failed = screen->_load();
  finish(failed);
  EXPECT_EQ(screen->error(), QStringLiteral("Server Error"));
  EXPECT_EQ(screen->categories().size(), 5);
  QCoro::Task<> fine = screen->_load();
  finish(fine);
  EXPECT_EQ(screen->error(), std::nullopt);

  server.withStore([](Json &store) { store["expenseCategories"] = Json::array(); });
  goOffline();
  QCoro::Task<> offline = screen->_load();
  finish(offline);
  EXPECT_EQ(screen->error(), std::nullopt);
  EXPECT_EQ(screen->categories().size(), 5);
}

// The store flag makes the server answer with a bare array; a user who may view and delete gets no
// create buttons, no edit action, no row tap and no empty-state action.
TEST_F(ExpenseCategoriesTest, PlainListAndPermissions) {
  server.withStore([](Json &store) { store["expenseCategoriesAsList"] = true; });
  asUser({QStringLiteral("expenses.view"), QStringLiteral("expenses.delete")});
  openPage(1280);
  EXPECT_EQ(screen->categories().size(), 5);
  EXPECT_EQ(find<QPushButton>("expense-categories-new"), nullptr);
  EXPECT_EQ(screen->frame()->fab(), nullptr);
  const auto actions = actionsOf(1);
  EXPECT_FALSE(actions.contains(QStringLiteral("expense-category-edit-1")));
  EXPECT_TRUE(actions.contains(QStringLiteral("expense-category-delete-1")));
  EXPECT_FALSE(static_cast<bool>(screen->table()->fields().onRowTap));
  EXPECT_FALSE(static_cast<bool>(screen->table()->fields().emptyAction));
}

// Value "9" matches no option, so nothing is shown, the index is -1 and the placeholder appears;
// setValue from code changes the choice without calling the callback.
TEST_F(ExpenseCategoriesTest, SelectWithAStaleValueShowsItsHint) {
  QStringList chosen;
  ExpenseSelect select(
      QStringLiteral("9"), QStringLiteral("Choose category"),
      {{QStringLiteral("Rent"), QStringLiteral("3")},
       {QStringLiteral("Bazar"), QStringLiteral("2")}},
      [&chosen](const QString &value) { chosen << value; }, QStringLiteral("expense-category"));
  EXPECT_EQ(select.shownValue(), std::nullopt);
  EXPECT_EQ(select.control()->currentIndex(), -1);
  EXPECT_EQ(select.control()->placeholderText(), u"Choose category");
  select.setValue(QStringLiteral("2"));
  EXPECT_EQ(select.shownValue(), QStringLiteral("2"));
  EXPECT_EQ(select.control()->currentText(), u"Bazar");
  EXPECT_TRUE(chosen.isEmpty());
}

} // namespace
} // namespace kordal
