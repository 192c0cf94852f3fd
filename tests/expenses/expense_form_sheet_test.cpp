// The expense form over a shown page, a signed-in state and the fake tenant API: the checks in
// their order, the exact request bodies, the edited expense's first values, the lock, offline,
// and the date picker's limits.
#include "core/clock.h"
#include "features/expenses/expense_form_sheet.h"
#include "features/expenses/expense_receipt_upload_field.h"

#include "state/state_test_fixture.h"
#include "support/applied_faults.h"
#include "ui/ui_file_picker.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_messages.h"
#include "ui/ui_overlay.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace kordal {
namespace {

// Builds a QString from a UTF-8 literal, so labels and messages such as "Expense recorded · EXP-7"
// compare correctly with their non-ASCII separator.
QString formText(const char *text) { return QString::fromUtf8(text); }

// Runs one form sheet as a coroutine over fixed lookups and reports through two flags: *saved gets
// the form's result first, and only then is *closed set. Tests wait on closed and then read saved,
// so this order matters.
QCoro::Task<> runExpenseForm(QWidget *context, AppState *state, std::optional<Expense> editing,
                             std::optional<QString> locked, bool *saved, bool *closed) {
  // The list includes "Bazar" (id 2), which is inactive, and the new-expense test picks it.
  // Category 99 and supplier 42, used by the edit test, are deliberately left out of these lists.
  const QList<ExpenseCategory> categories{
      ExpenseCategory::fromJson(Json{{"id", 1}, {"name", "Utilities"}}),
      ExpenseCategory::fromJson(Json{{"id", 2}, {"name", "Bazar"}, {"isActive", false}})};
  const QList<ExpenseLookup> methods{ExpenseLookup::fromJson(Json{{"id", 1}, {"name", "Cash"}}),
                                     ExpenseLookup::fromJson(Json{{"id", 3}, {"name", "bKash"}})};
  const QList<ExpenseLookup> suppliers{
      ExpenseLookup::fromJson(Json{{"id", 4}, {"name", "Dhaka Wholesale Co."}})};
  const QList<ExpenseLookup> branches{
      ExpenseLookup::fromJson(Json{{"id", 1}, {"name", "Dhanmondi"}}),
      ExpenseLookup::fromJson(Json{{"id", 2}, {"name", "Gulshan"}})};
  *saved = co_await showExpenseForm(context, branches, categories, std::move(editing),
                                    std::move(locked), {}, methods, *state, suppliers);
  *closed = true;
}

// Signs in each test as the admin, pins the clock and shows a 1280 by 900 window. It records every
// message the window's message area shows, in order.
class ExpenseFormTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    // If the base fixture failed fatally, no window is built, and TearDown then only runs the base
    // teardown.
    if (HasFatalFailure()) return;
    signIn(fake::kAdminEmail);
    // Pins "today" to 2025-06-10 at noon, so the default expense date, numbers drawn as
    // EXP-20250610-…, and the date picker's upper limit are the same on every run.
    Clock::setOverride([] { return QDateTime(QDate(2025, 6, 10), QTime(12, 0)); });
    window = std::make_unique<QWidget>();
    // At this width the save button shows its full label, for example "Update expense". The
    // compact test shrinks the window to 420 to get "Save".
    window->resize(1280, 900);
    MessageArea *area = MessageArea::of(window.get());
    // The area is also the connection's context, so the lambda stops firing once the area is
    // destroyed. Texts still waiting in the queue are not recorded here, and lastMessage reads
    // them separately.
    QObject::connect(area, &MessageArea::messageShown, area,
                     [this](const QString &text) { messages << text; });
    window->show();
  }
  // A sheet still open is dismissed so showExpenseForm can return. The task is destroyed only
  // after closed is set, so it is never dropped while suspended inside the form.
  void TearDown() override {
    if (running && !closed)
      for (FormSheet *sheet : window->findChildren<FormSheet *>()) sheet->dismiss();
    if (running) {
      EXPECT_TRUE(waitUntil([this] { return closed; }));
    }
    running.reset();
    window.reset();
    // Lets pending events and deferred deletions run after the window goes, and before the clock
    // override is cleared and the base fixture tears down.
    settleEvents(3);
    Clock::setOverride({});
    StateTest::TearDown();
  }

  // Starts a fresh sheet: it clears both flags, keeps the coroutine alive in running, and returns
  // once the save button is visible. A failed wait ends only this helper, not the calling test.
  void open(std::optional<Expense> editing = std::nullopt,
            std::optional<QString> locked = std::nullopt) {
    saved = false;
    closed = false;
    running.emplace(runExpenseForm(window.get(), state.get(), std::move(editing), std::move(locked),
                                   &saved, &closed));
    ASSERT_TRUE(waitUntil([this] { return find<QPushButton>("form-sheet-save") != nullptr; }));
  }
  // Returns the first child with that object name that is visible relative to the window, or
  // nullptr. Hidden widgets are skipped, so nullptr also means "not shown now", and the date tests
  // use this to see the calendar close.
  template <typename W> W *find(const char *key) const {
    for (W *w : window->findChildren<W *>(QString::fromLatin1(key)))
      if (w->isVisibleTo(window.get())) return w;
    return nullptr;
  }
  // Selects an item by its shown text. It also emits activated, because setCurrentIndex alone
  // emits only currentIndexChanged, and activated is the signal a user's choice would send.
  void choose(const char *key, const QString &label) {
    auto *box = find<QComboBox>(key);
    ASSERT_NE(box, nullptr) << key;
    const int index = box->findText(label);
    ASSERT_GE(index, 0) << label.toStdString();
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
  }
  // Types key by key instead of calling setText, so the text passes through the field's own
  // filtering. For example, "1,5a00" reaches the amount field as "1500".
  void setText(const char *key, const QString &text) {
    auto *line = find<QLineEdit>(key);
    ASSERT_NE(line, nullptr) << key;
    line->clear();
    QTest::keyClicks(line, text);
  }
  // Queued texts are newer than any text already shown, so the last queued one wins. It falls back
  // to the last recorded message, or to an empty string when there is none.
  QString lastMessage() const {
    if (MessageArea *area = MessageArea::find(window.get()))
      if (!area->queuedTexts().isEmpty()) return area->queuedTexts().last();
    return messages.isEmpty() ? QString() : messages.last();
  }
  // Presses the submit button and waits until the save step ended.
  void submit() {
    auto *button = find<QPushButton>("form-sheet-save");
    ASSERT_NE(button, nullptr);
    // The baseline adds shown and queued texts. A message that moves from the queue to the screen
    // therefore does not count twice, and only a new message, or the sheet closing, ends the wait.
    const qsizetype count = messages.size() + queued();
    button->click();
    ASSERT_TRUE(waitUntil([&] { return messages.size() + queued() > count || closed; }));
    // Gives the handlers that run after the message or close a few more event rounds before the
    // test inspects the sheet.
    settleEvents(2);
  }
  qsizetype queued() const {
    MessageArea *area = MessageArea::find(window.get());
    return area ? area->queuedTexts().size() : 0;
  }
  // Gathers expense saves only: POSTs to the collection, plus PUTs whose path starts with
  // "/api/tenant/expenses/" (rfind at 0 is a prefix test). Uploads to /api/tenant/media are
  // excluded, so a pending receipt upload is not taken for a save.
  std::vector<fake::RecordedRequest> writes() const {
    auto posts = server.requestsTo("POST", "/api/tenant/expenses");
    for (const auto &put : server.requests())
      if (put.method == "PUT" && put.path.rfind("/api/tenant/expenses/", 0) == 0)
        posts.push_back(put);
    return posts;
  }
  // Fills the three values the checks require: category, payment method and amount.
  void fillRequired(const QString &amount) {
    choose("expense-category", formText("Utilities"));
    choose("expense-payment-method", formText("Cash"));
    setText("expense-amount", amount);
  }

  std::unique_ptr<QWidget> window;
  // Owns the running form coroutine. Resetting it destroys the task, which tests do only after
  // closed is true.
  std::optional<QCoro::Task<>> running;
  bool saved = false;
  bool closed = false;
  QStringList messages;
};

// One sheet takes every case in turn, so choices made in an earlier case remain selected in later
// ones. Each case retypes the amount and expects the first failing check's message. For example,
// "amount only" still reports the missing category first.
TEST_F(ExpenseFormTest, ChecksStopAtTheFirstMissingValue) {
  struct Case {
    const char *what;
    bool category;
    bool method;
    const char *amount;
    const char *message;
  };
  // The cases cover empty, zero, a lone ".", 0.004 (below 0.01), three decimals and two points.
  // All of them fail the amount check with the same text.
  const Case cases[] = {
      {"nothing", false, false, "", "Category is required"},
      {"amount only", false, false, "50", "Category is required"},
      {"no payment method", true, false, "50", "Payment method is required"},
      {"empty amount", true, true, "", "Enter an amount greater than zero"},
      {"zero", true, true, "0", "Enter an amount greater than zero"},
      {"lone point", true, true, ".", "Enter an amount greater than zero"},
      {"below a paisa", true, true, "0.004", "Enter an amount greater than zero"},
      {"three decimals", true, true, "125.125", "Enter an amount greater than zero"},
      {"two points", true, true, "12.5.0", "Enter an amount greater than zero"},
  };
  open();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    if (c.category) choose("expense-category", formText("Utilities"));
    if (c.method) choose("expense-payment-method", formText("Cash"));
    setText("expense-amount", formText(c.amount));
    submit();
    EXPECT_EQ(lastMessage(), formText(c.message));
    EXPECT_FALSE(closed);
  }
  // No case may reach the server.
  EXPECT_TRUE(writes().empty());
}

// Opens a new sheet for each typed amount and compares the whole request body as a string, so
// field order, trimming and nulls all count.
TEST_F(ExpenseFormTest, NewExpenseSendsTheExactBody) {
  struct Case {
    const char *typed;
    const char *sent;
  };
  // The field keeps only digits and points; the amount goes with two decimals as text.
  const Case cases[] = {{".5", "0.50"}, {"125.12", "125.12"}, {"1,5a00", "1500.00"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed);
    // Clears the requests so that writes() sees only this case's save.
    server.clearRequests();
    open();
    setText("expense-number", formText("  EXP-7  "));
    choose("expense-category", formText("Bazar")); // inactive ones are offered too
    choose("expense-payment-method", formText("bKash"));
    setText("expense-amount", formText(c.typed));
    choose("expense-status", formText("Paid"));
    choose("expense-supplier", formText("Dhaka Wholesale Co."));
    // Picking a supplier and then "None" must send supplierId as null, not 4.
    choose("expense-supplier", formText("None"));
    choose("expense-branch", formText("Gulshan"));
    setText("expense-vendor", formText("  City Power  "));
    // A reference made only of spaces is sent as null, and the number, vendor and description are
    // sent trimmed.
    setText("expense-reference", formText("   "));
    find<QPlainTextEdit>("expense-description")->setPlainText(formText(" May bill \n"));
    submit();
    ASSERT_TRUE(waitUntil([this] { return closed; }));
    EXPECT_TRUE(saved);
    const auto sent = writes();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(
        sent[0].body,
        std::string(R"({"expenseNumber":"EXP-7","expenseCategoryId":2,"paymentMethodId":3,)") +
            R"("supplierId":null,"branchId":2,"amount":")" + c.sent +
            R"(","expenseDate":"2025-06-10","vendorName":"City Power",)" +
            R"("referenceNumber":null,"description":"May bill","receiptPath":null,)" +
            R"("status":"paid"})");
    EXPECT_EQ(lastMessage(), formText("Expense recorded · EXP-7"));
    // Drops the finished task before the next case opens another sheet in the same window.
    running.reset();
  }
}

// A blank number is replaced by EXP-, the pinned date 20250610, a dash and four digits or capital
// letters. The success message names the number that was drawn.
TEST_F(ExpenseFormTest, BlankNumberSendsAFreshOneAndNamesIt) {
  open();
  setText("expense-number", formText("   "));
  fillRequired(formText("20"));
  submit();
  ASSERT_TRUE(waitUntil([this] { return closed; }));
  const Json body = writes().at(0).json();
  const QString number = jsonText(body["expenseNumber"]);
  EXPECT_TRUE(QRegularExpression(formText("^EXP-20250610-[0-9A-Z]{4}$")).match(number).hasMatch())
      << number.toStdString();
  EXPECT_EQ(lastMessage(), formText("Expense recorded · ") + number);
}

// Saved again after the server applied the first press (its answer lost, or a 5xx instead):
// one expense, every request under one key; also with a blank number, which is drawn once.
TEST_F(ExpenseFormTest, SaveAgainAfterAnAppliedFailureRecordsOneExpense) {
  struct Number {
    const char *name;
    const char *typed;
  };
  // For each fault that applies the write and then fails the answer, the test runs once with a
  // typed number and once with a blank one.
  for (const fake::AppliedFault &f : fake::appliedFaults()) {
    for (const Number n : {Number{"typed number", "EXP-9"}, Number{"blank number", "  "}}) {
      SCOPED_TRACE(std::string(f.name) + ", " + n.name);
      // Counts the stored expenses so the test can show that exactly one was added in total.
      const std::size_t before = server.storeCopy()["expenses"].size();
      server.clearRequests();
      server.addFault("POST", "/api/tenant/expenses", f.fault);
      open();
      setText("expense-number", formText(n.typed));
      fillRequired(formText("120"));
      submit();
      EXPECT_FALSE(closed);
      // The first press fails from the sheet's point of view, so the sheet stays open, but the
      // server has already stored the expense.
      EXPECT_EQ(server.storeCopy()["expenses"].size(), before + 1);
      server.clearFaults();
      submit();
      ASSERT_TRUE(waitUntil([this] { return closed; }));
      EXPECT_TRUE(saved);
      // After a successful second press the store still holds only one new expense. The retry did
      // not create a duplicate.
      EXPECT_EQ(server.storeCopy()["expenses"].size(), before + 1);
      const auto sent = server.requestsTo("POST", "/api/tenant/expenses");
      EXPECT_GE(sent.size(), 2u);
      const auto keys = fake::keysOf(sent);
      // Every POST of this save carried the same non-empty idempotency key. With a blank number,
      // this also requires the drawn number to stay the same between presses.
      ASSERT_EQ(keys.size(), 1u);
      EXPECT_FALSE(keys.begin()->empty());
      running.reset();
    }
  }
}

// A changed amount is another expense: its own key.
TEST_F(ExpenseFormTest, AChangedFormAfterAFailureIsSentUnderANewKey) {
  // The first POST is applied and then answered with status 500, as the comment above the test
  // describes.
  server.addFault("POST", "/api/tenant/expenses", fake::Fault::answerAfterApply(500, {}, {}, 1));
  open();
  fillRequired(formText("120"));
  submit();
  EXPECT_FALSE(closed);
  // After the amount changes from 120 to 125, the second POST must carry a different key from the
  // first.
  setText("expense-amount", formText("125"));
  submit();
  ASSERT_TRUE(waitUntil([this] { return closed; }));
  const auto sent = server.requestsTo("POST", "/api/tenant/expenses");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_NE(sent[0].header("x-idempotency-key"), sent[1].header("x-idempotency-key"));
}

// The stored expense names category 99 and supplier 42, which are not in the offered lists. The
// combos show their hint, with index -1, yet the PUT still sends 99 and 42.
TEST_F(ExpenseFormTest, EditKeepsWhatItCannotShowAndSendsNotesAsDescription) {
  const Expense editing = Expense::fromJson(Json::parse(R"({
    "id": 7, "expenseNumber": "EXP-OLD", "expenseCategoryId": 99, "paymentMethodId": 3,
    "supplierId": 42, "branchId": 1, "amount": 1500, "expenseDate": "2025-05-02",
    "vendorName": "Titas", "referenceNumber": "R-1", "description": null,
    "notes": "Paid at the counter", "receiptPath": "receipts/old.pdf", "status": "approved"})"));
  // Seeds expense 7 in the fake store so that the PUT to /api/tenant/expenses/7 has something to
  // update.
  server.withStore([](Json &store) { store["expenses"].push_back(Json{{"id", 7}}); });
  open(editing);
  // The numeric amount 1500 is shown as "1500" and sent as the text "1500.00".
  EXPECT_EQ(find<QLineEdit>("expense-amount")->text(), formText("1500"));
  EXPECT_EQ(find<QPlainTextEdit>("expense-description")->toPlainText(),
            formText("Paid at the counter"));
  EXPECT_EQ(find<QComboBox>("expense-category")->currentIndex(), -1); // the hint shows
  EXPECT_EQ(find<QComboBox>("expense-supplier")->currentIndex(), -1);
  EXPECT_EQ(find<QPushButton>("form-sheet-save")->text(), formText("Update expense"));
  submit();
  ASSERT_TRUE(waitUntil([this] { return closed; }));
  EXPECT_TRUE(saved);
  const auto sent = server.requestsTo("PUT", "/api/tenant/expenses/7");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(
      sent[0].body,
      std::string(R"({"expenseNumber":"EXP-OLD","expenseCategoryId":99,"paymentMethodId":3,)") +
          R"("supplierId":42,"branchId":1,"amount":"1500.00","expenseDate":"2025-05-02",)" +
          R"("vendorName":"Titas","referenceNumber":"R-1","description":"Paid at the counter",)" +
          R"("receiptPath":"receipts/old.pdf","status":"approved"})");
  EXPECT_EQ(lastMessage(), formText("Expense updated · EXP-OLD"));
}

// Editing starts with a stored receipt path. After Remove, the PUT must send receiptPath as null.
TEST_F(ExpenseFormTest, RemovedReceiptIsSentAsNull) {
  Expense editing = Expense::fromJson(Json::parse(R"({"id": 3, "expenseNumber": "EXP-3",
    "expenseCategoryId": 1, "paymentMethodId": 1, "amount": 5, "expenseDate": "2025-06-01",
    "receiptPath": "receipts/x.png"})"));
  server.withStore([](Json &store) {
    store["expenses"].push_back(Json{{"id", 3}, {"expenseNumber", "EXP-3"}});
  });
  open(editing);
  find<QPushButton>("receipt-remove")->click();
  submit();
  ASSERT_TRUE(waitUntil([this] { return closed; }));
  EXPECT_TRUE(
      server.requestsTo("PUT", "/api/tenant/expenses/3").at(0).json()["receiptPath"].is_null());
}

// A save pressed while the receipt uploads waits for it and sends the stored path.
TEST_F(ExpenseFormTest, SaveWaitsForTheRunningReceiptUpload) {
  // A real file in a temporary directory, returned by a replaced file picker, lets Attach start a
  // real upload to the fake server.
  QTemporaryDir files;
  const QString path = files.filePath(formText("bill.pdf"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("%PDF-1.4");
  file.close();
  const FilePicker previous =
      setFilePickerForTests([path](const FilePickRequest &) { return std::optional(path); });
  // With mediaHeld set, the fake holds the upload unanswered until the flag is cleared.
  server.withStore([](Json &store) { store["mediaHeld"] = true; });
  open();
  fillRequired(formText("12"));
  find<QPushButton>("receipt-attach")->click();
  ASSERT_TRUE(waitUntil([&] { return !server.requestsTo("POST", "/api/tenant/media").empty(); }));
  // Clicks save directly instead of calling submit, because no message arrives while the save is
  // waiting.
  find<QPushButton>("form-sheet-save")->click();
  settleEvents(10);
  // While the upload is held, the save must send nothing.
  EXPECT_TRUE(writes().empty());
  server.withStore([](Json &store) { store["mediaHeld"] = false; });
  ASSERT_TRUE(waitUntil([this] { return closed; }));
  EXPECT_TRUE(saved);
  ASSERT_EQ(writes().size(), 1u);
  // The save sends the path from the upload's answer.
  EXPECT_EQ(writes()[0].json()["receiptPath"], "/storage/media/1-bill.pdf");
  setFilePickerForTests(previous);
}

// Offline, the save shows an error with text after the prefix. The sheet stays open with the typed
// amount still there, and nothing is sent.
TEST_F(ExpenseFormTest, OfflineRefusalKeepsTheSheetOpen) {
  goOffline();
  open();
  fillRequired(formText("75"));
  submit();
  EXPECT_TRUE(lastMessage().startsWith(formText("Something went wrong · ")));
  EXPECT_GT(lastMessage().size(), formText("Something went wrong · ").size());
  EXPECT_FALSE(closed);
  EXPECT_EQ(find<QLineEdit>("expense-amount")->text(), formText("75"));
  EXPECT_TRUE(writes().empty());
}

// With a lock reason, save is disabled and its tooltip is the reason. Cancel still closes the
// sheet, with saved false and no request.
TEST_F(ExpenseFormTest, LockedFormCannotBeSubmittedAndCancelCloses) {
  const QString demo = formText("The public demo cannot change expenses. Sign in to your own "
                                "restaurant to record what you spend.");
  open(std::nullopt, demo);
  auto *save = find<QPushButton>("form-sheet-save");
  EXPECT_FALSE(save->isEnabled());
  EXPECT_EQ(save->toolTip(), demo);
  find<QPushButton>("form-sheet-cancel")->click();
  ASSERT_TRUE(waitUntil([this] { return closed; }));
  EXPECT_FALSE(saved);
  EXPECT_TRUE(writes().empty());
}

// At a width of 420 the save button uses the short label.
TEST_F(ExpenseFormTest, CompactWindowsSayShortSubmitLabels) {
  window->resize(420, 800);
  open();
  EXPECT_EQ(find<QPushButton>("form-sheet-save")->text(), formText("Save"));
}

// The picker runs from 1 January five years back to today and opens on the draft date, or on
// today when that lies in the future; the stored date stays unless one is picked.
TEST_F(ExpenseFormTest, DatePickerLimits) {
  struct Case {
    const char *stored;
    QDate initial;
  };
  // 2025-03-04 lies in the past, so the picker opens on it. 2025-07-01 lies after the pinned
  // today, 2025-06-10, so the picker opens on today instead.
  const Case cases[] = {{"2025-03-04", QDate(2025, 3, 4)}, {"2025-07-01", QDate(2025, 6, 10)}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.stored);
    Expense editing = Expense::fromJson(Json{{"id", 5}, {"expenseDate", c.stored}});
    open(editing);
    find<QPushButton>("expense-date")->click();
    QCalendarWidget *calendar = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (calendar = find<QCalendarWidget>("picker-calendar")) != nullptr; }));
    // One January five years before 2025 is 2020-01-01, and the maximum is the pinned today.
    EXPECT_EQ(calendar->minimumDate(), QDate(2020, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(2025, 6, 10));
    EXPECT_EQ(calendar->selectedDate(), c.initial);
    // The picker must sit in an overlay on the window.
    Overlay *top = Overlay::topmostOf(window.get());
    ASSERT_NE(top, nullptr);
    // Escape closes the calendar without picking, so the date button still shows the stored day.
    QTest::keyClick(calendar, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return find<QCalendarWidget>("picker-calendar") == nullptr; }));
    EXPECT_EQ(find<PickerButton>("expense-date")->shownText(),
              formatExpenseDay(formText(c.stored)));
    // Closes the sheet directly, so no pick and no save happens before the next case.
    for (FormSheet *sheet : window->findChildren<FormSheet *>()) sheet->dismiss();
    ASSERT_TRUE(waitUntil([this] { return closed; }));
    running.reset();
  }
}

// A day picked in the date picker is a change of the sheet, as a typed field is: Escape asks
// before the sheet goes. The picker confirmed on the day already shown changes nothing.
TEST_F(ExpenseFormTest, APickedDateMakesTheSheetAskBeforeItCloses) {
  struct Case {
    const char *name;
    QDate picked;
    bool changed;
  };
  // Picking 2025-06-03 counts as a change. Confirming 2025-06-10, the day already shown, does not.
  const Case cases[] = {{"another day", QDate(2025, 6, 3), true},
                        {"the shown day again", QDate(2025, 6, 10), false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    open();
    FormSheet *sheet = window->findChild<FormSheet *>();
    ASSERT_NE(sheet, nullptr);
    // A freshly opened sheet starts with no changes.
    ASSERT_FALSE(sheet->hasChanges());
    find<QPushButton>("expense-date")->click();
    QCalendarWidget *calendar = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (calendar = find<QCalendarWidget>("picker-calendar")) != nullptr; }));
    ASSERT_EQ(calendar->selectedDate(), QDate(2025, 6, 10));
    calendar->setSelectedDate(c.picked);
    find<QPushButton>("picker-ok")->click();
    // Waits until the calendar has gone and the button shows the picked day, so hasChanges is read
    // after the pick took effect.
    ASSERT_TRUE(waitUntil([&] {
      return find<QCalendarWidget>("picker-calendar") == nullptr &&
             find<PickerButton>("expense-date")->shownText() ==
                 formatExpenseDay(c.picked.toString(Qt::ISODate));
    }));
    EXPECT_EQ(sheet->hasChanges(), c.changed);
    Overlay *top = Overlay::topmostOf(window.get());
    ASSERT_NE(top, nullptr);
    // Escape goes to the topmost overlay. With changes it opens a confirmation that offers
    // discard, and without changes it closes the sheet at once.
    QTest::keyClick(top, Qt::Key_Escape);
    if (c.changed) {
      QPushButton *back = nullptr;
      ASSERT_TRUE(waitUntil([&] {
        back = find<QPushButton>("confirm-dialog-cancel");
        return back != nullptr && find<QPushButton>("form-sheet-discard") != nullptr;
      }));
      EXPECT_FALSE(closed);
      // Going back from the confirmation keeps the sheet open, so the test then dismisses it
      // directly.
      back->click();
      ASSERT_TRUE(waitUntil([&] { return find<QPushButton>("form-sheet-discard") == nullptr; }));
      EXPECT_TRUE(sheet->isOpen());
      EXPECT_FALSE(closed);
      sheet->dismiss();
    }
    ASSERT_TRUE(waitUntil([this] { return closed; }));
    EXPECT_FALSE(saved);
    running.reset();
  }
}

} // namespace
} // namespace kordal
