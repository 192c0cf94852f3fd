// The expenses page over a signed-in state, the fake tenant API and a real cache file: the
// month's figures, filters and export, actions per right and for the demo, delete, the date
// bar's picker limits, the form's reloads and the newest load winning.
#include "core/clock.h"
#include "features/expenses/expenses_screen.h"
#include "features/expenses/expenses_services.h"
#include "support/task_run.h"

#include "state/state_test_fixture.h"
#include "ui/ui_data_table.h"
#include "ui/ui_elided_label.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_list_page.h"
#include "ui/ui_messages.h"
#include "ui/ui_overlay.h"
#include "ui/ui_page_blocks.h"

#include <QCalendarWidget>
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

// Converts UTF-8 literals so that taka amounts, arrows and Bengali text compare correctly against
// QString values.
QString screenText(const char *text) { return QString::fromUtf8(text); }

// The tooltip the row actions carry while the session is the public demo.
const QString kDemoRefusal =
    QStringLiteral("The public demo cannot change expenses. Sign in to your own restaurant to "
                   "record what you spend.");

class ExpensesScreenTest : public StateTest {
protected:
  // Signs in as admin and pins the clock to 2025-06-10 12:00, which the exported file name and the
  // date limits depend on. It then records every message the window's message area shows.
  void SetUp() override {
    StateTest::SetUp();
    // If the base fixture failed, there is no usable state, so the rest of the setup is skipped.
    if (HasFatalFailure()) return;
    admin = signIn(fake::kAdminEmail);
    Clock::setOverride([] { return QDateTime(QDate(2025, 6, 10), QTime(12, 0)); });
    window = std::make_unique<QWidget>();
    window->resize(1280, 860);
    MessageArea *area = MessageArea::of(window.get());
    QObject::connect(area, &MessageArea::messageShown, area,
                     [this](const QString &text) { messages << text; });
  }
  // Sheets are dismissed first so that pending form tasks can end. The window is then destroyed
  // while the state still exists, and only afterwards are the clock and the base fixture reset.
  void TearDown() override {
    for (FormSheet *sheet : window->findChildren<FormSheet *>()) sheet->dismiss();
    settleEvents(3);
    window.reset();
    settleEvents(3);
    Clock::setOverride({});
    StateTest::TearDown();
  }

  // Each call starts from a copy of the admin session, so changes never add up. A later asUser
  // call therefore also clears an earlier demo flag. notifyChanged lets the screen rebuild for the
  // new session.
  void asSession(const std::function<void(AuthSession &)> &change) {
    AuthSession session = admin;
    change(session);
    AppStateProbe(*state).setSession(session);
    state->notifyChanged();
  }
  // A cashier session holding only the given permissions, used to check each right on its own.
  void asUser(QStringList permissions) {
    asSession([&](AuthSession &s) {
      s.role = QStringLiteral("staff");
      s.userType = QStringLiteral("cashier");
      s.user.type = QStringLiteral("cashier");
      s.permissions = std::move(permissions);
    });
  }

  // Uses EXPECT rather than ASSERT, so a timed-out first load is reported while the test still
  // receives the screen.
  ExpensesScreen *openPage(int width = 1280) {
    window->resize(width, 860);
    screen = new ExpensesScreen(*state, window.get());
    screen->resize(window->size());
    screen->show();
    window->show();
    EXPECT_TRUE(waitUntil([this] { return !screen->loading(); }));
    settleEvents(2);
    return screen;
  }
  // Deferred deletes are flushed first, so closed dialogs and removed buttons are gone. The result
  // is the first visible match, or nullptr, which tests use to prove that something is absent.
  template <typename W> W *find(const char *key) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (W *w : window->findChildren<W *>(QString::fromLatin1(key)))
      if (w->isVisibleTo(window.get())) return w;
    return nullptr;
  }
  // Searches only the rows the table currently shows. A row removed by filters or search gives an
  // empty object.
  Json rowOf(qint64 id) const {
    for (const Json &row : screen->table()->fields().rows)
      if (jsonInt(jsonAt(row, "id")) == id) return row;
    return Json::object();
  }
  // The built action widgets are reparented to holder, which deletes them with the fixture. They
  // are keyed by object name, and a widget that is not a tool button maps to null.
  QMap<QString, QToolButton *> actionsOf(qint64 id) {
    QMap<QString, QToolButton *> keyed;
    for (QWidget *w : screen->_rowActions(rowOf(id))) {
      w->setParent(&holder);
      keyed.insert(w->objectName(), qobject_cast<QToolButton *>(w));
    }
    return keyed;
  }
  // shownIds reads the table after filters and search, while loadedIds reads every expense the
  // screen loaded.
  QList<qint64> shownIds() const {
    QList<qint64> ids;
    for (const Json &row : screen->table()->fields().rows) ids << jsonInt(jsonAt(row, "id"));
    return ids;
  }
  QList<qint64> loadedIds() const {
    QList<qint64> ids;
    for (const Expense &e : screen->expenses()) ids << e.id;
    return ids;
  }
  // Joins the text property of every child of the card with '|', so checks can look for a value
  // inside it.
  QString figure(const char *key) const {
    auto *card = find<StatCard>(key);
    if (!card) return {};
    QStringList texts;
    for (QObject *child : card->findChildren<QObject *>()) {
      const QVariant text = child->property("text");
      if (text.isValid()) texts << text.toString();
    }
    return texts.join(u'|');
  }
  // Messages may still be waiting in the area's queue, so both the shown and the queued texts
  // count.
  bool sawMessage(const QString &text) {
    return waitUntil([&] {
      if (messages.contains(text)) return true;
      if (MessageArea *area = MessageArea::find(window.get()))
        return area->queuedTexts().contains(text);
      return false;
    });
  }
  // Waits for the "Saved to" message with the Downloads path, reads the file, then deletes it.
  // Without the delete, a later export under the same date-based name could be read stale.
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
  // The number of list reads the fake server has seen; tests count reloads by its change.
  std::size_t reads() const { return server.requestsTo("GET", "/api/tenant/expenses").size(); }
  // ASSERT inside this void helper only leaves the helper, so callers go on to wait on their task.
  void answerConfirm() {
    QPushButton *button = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (button = find<QPushButton>("confirm-dialog-confirm")) != nullptr; }));
    button->click();
  }

  // The signed-in admin session; asSession builds every other session from it.
  AuthSession admin;
  std::unique_ptr<QWidget> window;
  ExpensesScreen *screen = nullptr;
  // Owns row action widgets built outside the table so they are deleted with the fixture.
  QWidget holder;
  QStringList messages;
};

// A non-empty vendor name wins, and an empty one falls back to the supplier's name. A supplier
// with an empty name, an unknown supplier or no supplier gives the fallback text.
TEST(ExpenseTexts, RangeVendorAndDayLimits) {
  const ExpenseNames suppliers{{1, screenText("Dhaka Wholesale Co.")}, {2, QString()}};
  struct VendorCase {
    const char *json;
    const char *text;
  };
  const VendorCase vendors[] = {
      {R"({"vendorName": "Titas", "supplierId": 1})", "Titas"},
      {R"({"vendorName": "", "supplierId": 1})", "Dhaka Wholesale Co."},
      {R"({"supplierId": 2})", "N/A"},
      {R"({"supplierId": 9})", "N/A"},
      {R"({})", "N/A"},
  };
  for (const VendorCase &c : vendors)
    EXPECT_EQ(
        expenseVendorText(Expense::fromJson(Json::parse(c.json)), screenText("N/A"), suppliers),
        screenText(c.text))
        << c.json;

  // A plain test has no fixture clock, so now is passed in and matches the fixture's pinned time.
  const QDateTime now(QDate(2025, 6, 10), QTime(12, 0));
  struct LimitCase {
    const char *what;
    bool from;
    const char *fromText;
    const char *toText;
    ExpenseDayLimits limits;
  };
  // Each limit is {first, initial, last}. In every case here, From's earliest day is 2020-01-01
  // and its latest is 2026-01-01 unless a To caps it. An own value after To is dropped in favour
  // of the first day. To starts from a readable From and otherwise opens on today.
  const LimitCase cases[] = {
      // To today: its midnight lies before now, so From opens on its first day.
      {"from, to today",
       true,
       "",
       "2025-06-10",
       {QDate(2020, 1, 1), QDate(2020, 1, 1), QDate(2025, 6, 10)}},
      {"from, open", true, "", "", {QDate(2020, 1, 1), QDate(2025, 6, 10), QDate(2026, 1, 1)}},
      {"from, own value",
       true,
       "2024-02-03",
       "",
       {QDate(2020, 1, 1), QDate(2024, 2, 3), QDate(2026, 1, 1)}},
      {"from, own value after to",
       true,
       "2025-05-01",
       "2025-04-01",
       {QDate(2020, 1, 1), QDate(2020, 1, 1), QDate(2025, 4, 1)}},
      {"to, after from",
       false,
       "2025-03-01",
       "",
       {QDate(2025, 3, 1), QDate(2025, 6, 10), QDate(2026, 1, 1)}},
      {"to, unreadable from",
       false,
       "soon",
       "2019-01-01",
       {QDate(2020, 1, 1), QDate(2025, 6, 10), QDate(2026, 1, 1)}},
  };
  for (const LimitCase &c : cases) {
    SCOPED_TRACE(c.what);
    const ExpenseDayLimits got =
        c.from ? expenseFromLimits(screenText(c.fromText), screenText(c.toText), now)
               : expenseToLimits(screenText(c.fromText), screenText(c.toText), now);
    EXPECT_EQ(got.first, c.limits.first);
    EXPECT_EQ(got.initial, c.limits.initial);
    EXPECT_EQ(got.last, c.limits.last);
  }
}

// The figures count every loaded expense, whatever the filters and the search leave.
TEST_F(ExpensesScreenTest, FiguresIgnoreFiltersAndSearch) {
  openPage();
  EXPECT_EQ(loadedIds(), (QList<qint64>{1, 2, 3, 4, 5, 6}));
  const QString total = figure("expenses-stat-month-total");
  // The month total counts all six loaded expenses whatever their status filter.
  EXPECT_TRUE(total.contains(screenText("৳4,500.00"))) << total.toStdString();
  EXPECT_TRUE(figure("expenses-stat-month-count").contains(screenText("|1|")) ||
              figure("expenses-stat-month-count").contains(screenText("1")));
  // With pending expenses loaded, the pending card uses the warning tone.
  auto *pending = find<StatCard>("expenses-stat-pending");
  ASSERT_NE(pending, nullptr);
  EXPECT_EQ(pending->tone(), StatusTone::warning);

  // The filter and search change the table to row 3 only, and the figures below must stay as they
  // were.
  screen->setStatusFilter(screenText("paid"));
  screen->table()->searchField()->setText(screenText("zzz"));
  EXPECT_TRUE(waitUntil([&] { return shownIds() == QList<qint64>{3}; }));
  EXPECT_TRUE(figure("expenses-stat-month-total").contains(screenText("৳4,500.00")));
  EXPECT_EQ(find<StatCard>("expenses-stat-pending")->tone(), StatusTone::warning);
}

TEST_F(ExpensesScreenTest, FiltersNamesAndUnknownValues) {
  openPage();
  const QList<AdminColumn> &columns = screen->table()->fields().columns;
  QStringList keys;
  for (const AdminColumn &c : columns) keys << c.key;
  // The table columns in display order; the column at index 4 is the vendor.
  EXPECT_EQ(keys, (QStringList{"expenseNumber", "category", "amount", "expenseDate", "vendor",
                               "paymentMethod", "status"}));
  // Unknown category, payment method and supplier show N/A; an unknown status as it is.
  const Json unknown = rowOf(6);
  QStringList texts;
  for (const AdminColumn &c : columns) texts << c.text(unknown);
  // A missing number and date show "-", and the amount shows as plain number text.
  EXPECT_EQ(texts, (QStringList{"-", "N/A", "310.75", "-", "N/A", "N/A", "on_hold"}));
  // Its badge reads as words; a known status keeps its own label.
  EXPECT_EQ(expenseStatusLabel(*state, screenText("on_hold")), screenText("On Hold"));
  EXPECT_EQ(expenseStatusLabel(*state, screenText("paid")), screenText("Paid"));
  // A supplier's name stands in for a missing vendor.
  EXPECT_EQ(columns[4].text(rowOf(2)), screenText("Dhaka Wholesale Co."));

  screen->setCategoryFilter(screenText("3"));
  EXPECT_EQ(shownIds(), (QList<qint64>{3}));
  screen->setCategoryFilter(screenText("all"));
  screen->setStatusFilter(screenText("approved"));
  EXPECT_EQ(shownIds(), (QList<qint64>{1, 5}));
  screen->setStatusFilter(screenText("all"));
  // A one-day range keeps both expenses dated 2025-06-01.
  screen->setRange(screenText("2025-06-01"), screenText("2025-06-01"));
  EXPECT_EQ(shownIds(), (QList<qint64>{1, 2}));
  ASSERT_NE(find<QPushButton>("expenses-date-reset"), nullptr);
  // Reset clears both ends and then hides itself, so find returns nullptr.
  find<QPushButton>("expenses-date-reset")->click();
  EXPECT_TRUE(screen->from().isEmpty() && screen->to().isEmpty());
  EXPECT_EQ(find<QPushButton>("expenses-date-reset"), nullptr);
  screen->setRange(QString(), screenText("2025-05-25"));
  EXPECT_EQ(shownIds(), (QList<qint64>{4, 5, 6})); // an empty date passes a lone To
}

// The export writes the rows the filters let through (not the search), amounts as numbers.
TEST_F(ExpensesScreenTest, ExportFollowsFiltersNotSearch) {
  struct Case {
    const char *what;
    const char *category;
    const char *status;
    const char *from;
    const char *lines;
  };
  // The head lines are the title, the range ("All time" or "from → …"), the label of each chosen
  // filter, then a blank line. After them come the section title, the column header and the rows.
  const Case cases[] = {
      {"a category", "3", "all", "",
       "Expenses\r\nAll time\r\nRent\r\n\r\nExpenses\r\n"
       "Expense #,Category,Amount,Date,Vendor,Payment method,Status\r\n"
       "EXP-20250528-E5F6,Rent,85000.0,2025-05-28,Rahman Properties,Card,paid"},
      {"a status and a from date", "all", "pending", "2025-06-01",
       "Expenses\r\n2025-06-01 → …\r\nPending\r\n\r\nExpenses\r\n"
       "Expense #,Category,Amount,Date,Vendor,Payment method,Status\r\n"
       "EXP-20250601-C3D4,Bazar,2350.5,2025-06-01,Dhaka Wholesale Co.,Cash,pending"},
      {"nothing chosen, unknown names", "all", "all", "", nullptr},
  };
  openPage();
  // The search stays "Titas" for every case, yet the Rent row and others are written, which shows
  // the export ignores the search.
  screen->table()->searchField()->setText(screenText("Titas"));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    screen->setCategoryFilter(screenText(c.category));
    screen->setStatusFilter(screenText(c.status));
    screen->setRange(screenText(c.from), QString());
    QCoro::Task<> task = screen->_export();
    ASSERT_TRUE(waitUntil([&] { return task.isReady(); }));
    // The name comes from the pinned date. exported deletes the file each time, so each case reads
    // its own file.
    const QByteArray raw = exported(screenText("expenses_2025-06-10.csv"));
    // The file starts with the UTF-8 byte order mark. It is converted back to U+FEFF and then
    // skipped by mid(1).
    ASSERT_TRUE(raw.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(raw.mid(3)).prepend(QChar(0xFEFF));
    if (c.lines) {
      EXPECT_EQ(text.mid(1), screenText(c.lines));
    } else {
      EXPECT_TRUE(text.mid(1).startsWith(screenText("Expenses\r\nAll time\r\n\r\nExpenses\r\n")));
      EXPECT_TRUE(text.contains(screenText("\r\n-,N/A,310.75,-,N/A,N/A,on_hold")));
      EXPECT_TRUE(text.contains(screenText(",4500.0,2025-06-01,Titas Gas,Cash,approved")));
      EXPECT_EQ(text.count(screenText("\r\n")), 4 + 6); // four head lines, six rows
    }
  }
}

TEST_F(ExpensesScreenTest, ActionsFollowTheRightsAndTheDemo) {
  openPage();
  // As admin, edit and delete are both present and enabled.
  auto actions = actionsOf(1);
  ASSERT_TRUE(actions.contains(screenText("expense-edit-1")));
  ASSERT_TRUE(actions.contains(screenText("expense-delete-1")));
  EXPECT_TRUE(actions[screenText("expense-edit-1")]->isEnabled());
  EXPECT_EQ(actions[screenText("expense-edit-1")]->toolTip(), screenText("Edit"));
  EXPECT_TRUE(actions[screenText("expense-delete-1")]->isEnabled());
  EXPECT_NE(find<QPushButton>("expenses-new"), nullptr);

  // In the demo, edit stays enabled but explains the refusal, while delete is disabled with the
  // same text.
  asSession([](AuthSession &s) { s.demo = true; });
  settleEvents(2);
  actions = actionsOf(1);
  EXPECT_TRUE(actions[screenText("expense-edit-1")]->isEnabled());
  EXPECT_EQ(actions[screenText("expense-edit-1")]->toolTip(), kDemoRefusal);
  EXPECT_FALSE(actions[screenText("expense-delete-1")]->isEnabled());
  EXPECT_EQ(actions[screenText("expense-delete-1")]->toolTip(), kDemoRefusal);

  struct Case {
    QStringList permissions;
    bool edit;
    bool remove;
    bool add;
  };
  const Case cases[] = {
      {{"expenses.view"}, false, false, false},
      {{"expenses.view", "expenses.edit"}, true, false, false},
      {{"expenses.view", "expenses.delete"}, false, true, false},
      {{"expenses.view", "expenses.create"}, false, false, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.permissions.join(u',').toStdString());
    // asUser starts from the admin copy, so the demo flag set above no longer applies.
    asUser(c.permissions);
    settleEvents(2);
    const AdminDataTableFields &fields = screen->table()->fields();
    // Row actions exist only with edit or delete, and tapping a row opens it only with edit. The
    // Add button, the floating button and the empty-state action appear only with create.
    EXPECT_EQ(bool(fields.rowActions), c.edit || c.remove);
    EXPECT_EQ(bool(fields.onRowTap), c.edit);
    if (fields.rowActions) {
      actions = actionsOf(1);
      EXPECT_EQ(actions.contains(screenText("expense-edit-1")), c.edit);
      EXPECT_EQ(actions.contains(screenText("expense-delete-1")), c.remove);
    }
    EXPECT_EQ(find<QPushButton>("expenses-new") != nullptr, c.add);
    EXPECT_EQ(screen->frame()->fab() != nullptr, c.add);
    EXPECT_EQ(bool(fields.emptyAction), c.add);
  }
}

TEST_F(ExpensesScreenTest, DeleteAsksDeletesAndReloadsOnlyOnSuccess) {
  openPage();
  const std::size_t before = reads();
  // After confirmation, one DELETE is sent and one list read follows. The row is then gone, and a
  // message names the deleted expense's number.
  QCoro::Task<bool> task = screen->confirmDeleteExpense(Expense::fromJson(rowOf(1)));
  answerConfirm();
  ASSERT_TRUE(waitUntil([&] { return task.isReady(); }));
  // The task is already ready here, so runSync only takes its result.
  EXPECT_TRUE(kordal::tasks::runSync(task));
  EXPECT_EQ(server.requestsTo("DELETE", "/api/tenant/expenses/1").size(), 1u);
  EXPECT_EQ(reads(), before + 1);
  EXPECT_FALSE(loadedIds().contains(1));
  EXPECT_TRUE(sawMessage(screenText("Delete · EXP-20250601-A1B2")));

  // With a failing delete, the result is false, no reload happens, and the server's message is
  // shown after the generic text.
  server.addFault("DELETE", "/api/tenant/expenses/{id}",
                  fake::Fault::answer(500, R"({"message":"Locked period"})"));
  QCoro::Task<bool> failed = screen->confirmDeleteExpense(Expense::fromJson(rowOf(2)));
  answerConfirm();
  ASSERT_TRUE(waitUntil([&] { return failed.isReady(); }));
  EXPECT_FALSE(kordal::tasks::runSync(failed));
  EXPECT_EQ(reads(), before + 1);
  EXPECT_TRUE(sawMessage(screenText("Something went wrong · Locked period")));
}

// The form's save reloads once, also when it ends after the sheet was dismissed.
TEST_F(ExpensesScreenTest, SavedFormReloadsOnceEvenWhenDismissedMidSave) {
  openPage();
  const std::size_t before = reads();
  // Delays the next create so the sheet can be dismissed while the save is still in flight.
  server.addFault("POST", "/api/tenant/expenses", fake::Fault::delay(400, 1));
  QCoro::Task<> form = screen->openExpenseForm();
  QComboBox *category = nullptr;
  ASSERT_TRUE(
      waitUntil([&] { return (category = find<QComboBox>("expense-category")) != nullptr; }));
  // setCurrentIndex does not emit activated, so the signal is emitted by hand as a user choice
  // would.
  category->setCurrentIndex(0);
  Q_EMIT category->activated(0);
  auto *method = find<QComboBox>("expense-payment-method");
  method->setCurrentIndex(0);
  Q_EMIT method->activated(0);
  QTest::keyClicks(find<QLineEdit>("expense-amount"), screenText("99"));
  find<QPushButton>("form-sheet-save")->click();
  ASSERT_TRUE(
      waitUntil([&] { return !server.requestsTo("POST", "/api/tenant/expenses").empty(); }));
  // Dismissed only after the POST reached the server, so the save ends after the sheet is gone.
  for (FormSheet *sheet : window->findChildren<FormSheet *>()) sheet->dismiss();
  ASSERT_TRUE(waitUntil([&] { return form.isReady(); }));
  ASSERT_TRUE(waitUntil([&] { return reads() == before + 1 && !screen->loading(); }));
  // Extra event rounds give any second reload time to show up before the count is checked; the new
  // expense makes seven.
  settleEvents(10);
  EXPECT_EQ(reads(), before + 1);
  EXPECT_EQ(loadedIds().size(), 7);
}

TEST_F(ExpensesScreenTest, FromPickerOpensFiveYearsBackWhenToIsToday) {
  openPage();
  // With To set to today, the From picker follows the "from, to today" limits: it opens on the
  // first allowed day, 2020-01-01.
  screen->setRange(QString(), screenText("2025-06-10"));
  find<QPushButton>("expenses-date-from")->click();
  QCalendarWidget *calendar = nullptr;
  ASSERT_TRUE(
      waitUntil([&] { return (calendar = find<QCalendarWidget>("picker-calendar")) != nullptr; }));
  EXPECT_EQ(calendar->selectedDate(), QDate(2020, 1, 1));
  EXPECT_EQ(calendar->minimumDate(), QDate(2020, 1, 1));
  EXPECT_EQ(calendar->maximumDate(), QDate(2025, 6, 10));
  // Escape closes the picker without choosing, so From stays empty.
  QTest::keyClick(calendar, Qt::Key_Escape);
  ASSERT_TRUE(waitUntil([&] { return find<QCalendarWidget>("picker-calendar") == nullptr; }));
  EXPECT_TRUE(screen->from().isEmpty());
}

// A slow older load that ends last does not bring back a row a newer load no longer has.
TEST_F(ExpensesScreenTest, NewestLoadWins) {
  openPage();
  // A snapshot of the current expenses, returned later after a 600 ms delay by the older load.
  const Json stale = Json{{"data", server.storeCopy()["expenses"]}};
  fake::Fault slow = fake::Fault::answer(200, dumpJson(stale), 1);
  slow.delayMs = 600;
  server.addFault("GET", "/api/tenant/expenses", slow);
  const std::size_t before = reads();
  QCoro::Task<> older = screen->_load();
  // The older request must reach the server before row 1 is removed and the newer load starts, so
  // the two overlap.
  ASSERT_TRUE(waitUntil([&] { return reads() == before + 1; }));
  server.withStore([](Json &store) { store["expenses"].erase(0); });
  QCoro::Task<> newer = screen->_load();
  ASSERT_TRUE(waitUntil([&] { return newer.isReady(); }));
  ASSERT_TRUE(waitUntil([&] { return older.isReady(); }));
  // The older load ends last with its stale rows, yet row 1 stays gone and loading stays false.
  EXPECT_FALSE(loadedIds().contains(1));
  EXPECT_FALSE(screen->loading());
}

TEST_F(ExpensesScreenTest, LoadFailureKeepsRowsAndOfflineReadsTheCopy) {
  openPage();
  // A failed load shows the server's message and the error panel while keeping the six loaded
  // rows.
  server.addFault("GET", "/api/tenant/expenses", fake::Fault::answer(500, R"({"message":"Down"})"));
  QCoro::Task<> failed = screen->_load();
  ASSERT_TRUE(waitUntil([&] { return failed.isReady(); }));
  EXPECT_EQ(screen->error(), screenText("Down"));
  EXPECT_EQ(loadedIds().size(), 6);
  ASSERT_NE(screen->frame()->errorPanel(), nullptr);
  server.clearFaults();
  // Offline, the load reads the cached copy: no error, the six expenses and five categories.
  goOffline();
  QCoro::Task<> offline = screen->_load();
  ASSERT_TRUE(waitUntil([&] { return offline.isReady(); }));
  EXPECT_FALSE(screen->error());
  EXPECT_EQ(loadedIds().size(), 6);
  EXPECT_EQ(screen->categories().size(), 5);
}

TEST_F(ExpensesScreenTest, PlainListAndNarrowCards) {
  // The fake server's expensesAsList flag changes the response form, and the page still loads all
  // six rows.
  server.withStore([](Json &store) { store["expensesAsList"] = true; });
  openPage(480);
  // At 480 wide the page shows a card list instead of a table, and Add moves from the header to
  // the floating button.
  EXPECT_EQ(loadedIds().size(), 6);
  EXPECT_FALSE(screen->table()->tableLayout());
  EXPECT_EQ(find<QPushButton>("expenses-new"), nullptr);
  EXPECT_NE(screen->frame()->fab(), nullptr);
  ASSERT_NE(screen->table()->cardList(), nullptr);
  // The unique_ptr deletes the card after its labels are read.
  std::unique_ptr<QWidget> card(screen->_card(rowOf(2), {}));
  QStringList texts;
  for (ElidedLabel *label : card->findChildren<ElidedLabel *>()) texts << label->text();
  // The card shows number, day, formatted amount, category, method, then vendor, here the
  // supplier's name as fallback.
  EXPECT_EQ(texts, (QStringList{"EXP-20250601-C3D4", "Jun 1, 2025", "৳2,350.50", "Bazar", "Cash",
                                "Dhaka Wholesale Co."}));
}

// On a medium window the header holds Add beside Export and Categories. The delete question
// names the expense, from the row's Delete and from the form's, which asks before it deletes.
TEST_F(ExpensesScreenTest, MediumHeaderAndTheDeleteQuestionNameTheExpense) {
  openPage(700);
  EXPECT_NE(find<QPushButton>("expenses-export"), nullptr);
  EXPECT_NE(find<QPushButton>("expenses-categories"), nullptr);
  EXPECT_NE(find<QPushButton>("expenses-new"), nullptr);
  // Waits for the dialog, checks its wording, cancels, and waits until it is gone. ASSERT in the
  // lambda only leaves the lambda.
  const auto question = [this](const char *text) {
    QLabel *message = nullptr;
    EXPECT_TRUE(
        waitUntil([&] { return (message = find<QLabel>("confirm-dialog-message")) != nullptr; }));
    if (message) EXPECT_EQ(message->text(), screenText(text));
    QPushButton *cancel = find<QPushButton>("confirm-dialog-cancel");
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    EXPECT_TRUE(waitUntil([&] { return find<QPushButton>("confirm-dialog-cancel") == nullptr; }));
  };
  QCoro::Task<bool> asked = screen->confirmDeleteExpense(Expense::fromJson(rowOf(1)));
  question("This will permanently delete expense EXP-20250601-A1B2.");
  // Cancelling makes the confirm task end with false.
  EXPECT_FALSE(kordal::tasks::runSync(asked));

  QCoro::Task<> form = screen->openExpenseForm(Expense::fromJson(rowOf(2)));
  QPushButton *formDelete = nullptr;
  ASSERT_TRUE(waitUntil(
      [&] { return (formDelete = find<QPushButton>("expense-form-delete")) != nullptr; }));
  formDelete->click();
  question("This will permanently delete expense EXP-20250601-C3D4.");
  // After the cancel, the form stays open with its Delete button, and no delete request was sent.
  settleEvents(3);
  EXPECT_NE(find<QPushButton>("expense-form-delete"), nullptr);
  EXPECT_TRUE(server.requestsTo("DELETE", "/api/tenant/expenses/1").empty());
  EXPECT_TRUE(server.requestsTo("DELETE", "/api/tenant/expenses/2").empty());
  // Dismissing the sheet lets the form task end before runSync waits on it.
  for (FormSheet *sheet : window->findChildren<FormSheet *>()) sheet->dismiss();
  kordal::tasks::runSync(form);
}

} // namespace
} // namespace kordal
