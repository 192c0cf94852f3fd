// The salary form over the fake tenant API: the live figures, the prefill and its late answers,
// the checks, and the bodies it sends.
#include "features/staff/salary_form.h"
#include "features/staff/staff_fields.h"
#include "staff_fixture.h"
#include "support/applied_faults.h"

#include <QComboBox>
#include <QLabel>

#include "ui/ui_elided_label.h"

namespace kordal {

// Opens the salary sheet over the window and reads its body, fields and labels by object name,
// counting prefill requests on the fake server.
class SalaryFormTest : public StaffTest {
protected:
  // Loads employees and payment methods through the same cached reads the app uses, so the form
  // gets the server's lists. Requests are then cleared so each test counts only the form's own
  // calls.
  void SetUp() override {
    StaffTest::SetUp();
    if (HasFatalFailure()) return;
    window->show();
    employees = staff::rowsOf(await(
        state->cachedRead(QStringLiteral("employees"), QStringLiteral("/api/tenant/employees"))));
    methods = staff::rowsOf(await(state->cachedRead(
        QStringLiteral("payment-methods"), QStringLiteral("/api/tenant/payment-methods"))));
    server.clearRequests();
  }

  // With no record to edit, the sheet opens for a new salary. In the tests below the task ends
  // true after a save and false after a dismiss.
  QCoro::Task<bool> openForm(std::optional<Json> editing = std::nullopt,
                             FormDeleteButton::OnDelete onDelete = {},
                             std::optional<QString> deleteBlock = std::nullopt) {
    return SalaryFormSheet::open(window.get(), std::move(editing), employees, std::nullopt,
                                 std::move(onDelete), std::move(deleteBlock), methods, *state);
  }
  // Null before the sheet opens and after it closes.
  detail::SalaryBody *body() const { return window->findChild<detail::SalaryBody *>(); }
  QString text(const char *key) const {
    if (auto *field = find<QLineEdit>(key)) return field->text();
    return QStringLiteral("<none>");
  }
  QString label(const char *key) const {
    if (auto *line = find<QLabel>(key)) return line->text();
    return QStringLiteral("<none>");
  }
  // Counts prefill GETs for any query string.
  std::size_t prefillReads() const {
    return server.requestsTo("GET", "/api/tenant/salaries/prefill").size();
  }
  // Returns whether the wait succeeded, so callers can assert on it before reading prefilled
  // fields.
  bool settled() {
    const bool done = waitUntil([this] { return body() && !body()->prefilling(); });
    settleEvents(2);
    return done;
  }
  bool loadingShown() const {
    return window->findChild<QLabel *>(QStringLiteral("salary-prefill-loading")) != nullptr;
  }

  Json employees;
  Json methods;
};

TEST_F(SalaryFormTest, NewRecordTakesThePrefillAndSendsTheLiveFigures) {
  QCoro::Task<bool> form = openForm();
  ASSERT_TRUE(waitUntil([&] { return formOpen() && body(); }));
  // Without an employee nothing is asked; the month is this month.
  EXPECT_EQ(prefillReads(), 0u);
  // The default month is the first seven characters of today's ISO date, in the form yyyy-MM.
  EXPECT_EQ(body()->values().month, staff::isoDayOf().left(7));
  EXPECT_EQ(text("salary-base"), u"");
  EXPECT_EQ(text("salary-deductions"), u"0");
  // Saving with no employee chosen keeps the form open and sets the error.
  save();
  ASSERT_TRUE(waitUntil([&] { return body()->error().has_value(); }));
  EXPECT_EQ(*body()->error(), u"Select an employee");

  body()->setMonth(QStringLiteral("2025-5"));
  body()->setEmployee(QStringLiteral("2"));
  // The pieces show what was picked.
  ASSERT_FALSE(body()->findChildren<StaffSelect *>().isEmpty());
  EXPECT_EQ(body()->findChildren<StaffSelect *>()[0]->shownValue(), u"2");
  ASSERT_NE(body()->findChild<StaffMonthField *>(), nullptr);
  EXPECT_EQ(body()->findChild<StaffMonthField *>()->value(), u"2025-5");
  // Picking an employee clears the earlier error.
  EXPECT_EQ(body()->error(), std::nullopt);
  // The pick fills the base from the stored salary; a month not yyyy-MM asks nothing.
  EXPECT_EQ(text("salary-base"), u"25000");
  EXPECT_EQ(prefillReads(), 0u);
  EXPECT_FALSE(loadingShown());

  // The typed 1 is there to show that the prefill later overwrites it. Fixing the month sends the
  // request, and the loading label shows at once.
  type("salary-base", QStringLiteral("1"));
  body()->setMonth(QStringLiteral("2025-05"));
  EXPECT_TRUE(loadingShown());
  ASSERT_TRUE(settled());
  ASSERT_EQ(prefillReads(), 1u);
  EXPECT_EQ(server.requestsTo("GET", "/api/tenant/salaries/prefill")[0].query,
            "employeeId=2&month=2025-05");
  // The server's base pay overwrites what was typed; the suggested deduction fills deductions.
  EXPECT_EQ(text("salary-base"), u"25000");
  EXPECT_EQ(text("salary-deductions"), u"1382.21");
  // 196.5 of 208 expected hours leaves 25000 − 25000 × 196.5 / 208 = 1382.21 as the deduction.
  EXPECT_EQ(label("salary-prefill-hours"), u"Hours: 196.5 / 208 (expected for 31 days)");
  EXPECT_EQ(label("salary-prefill-deduction"),
            u"Auto deduction: ৳1,382.21 (auto-filled below — you can change it)");
  EXPECT_FALSE(loadingShown());
  // The paid-at field stays hidden while the paid amount is zero.
  EXPECT_EQ(find<QWidget>("salary-paid-at"), nullptr);

  // The bonuses cancel the deduction, so the total is 25000 − 1382.21 + 1382.21 = 25000. Paying
  // 5000 leaves 20000, with status partial and paidAt today.
  type("salary-bonuses", QStringLiteral("1382.21"));
  type("salary-paid", QStringLiteral("5000"));
  settleEvents(2);
  EXPECT_TRUE(waitUntil([&] { return find<QWidget>("salary-paid-at") != nullptr; }));
  save();
  EXPECT_TRUE(finish(form));
  const auto bodies = bodiesOf("POST", "/api/tenant/salaries");
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(dumpJson(bodies[0]),
            R"({"employeeId":2,"month":"2025-05","baseSalary":"25000.00",)"
            R"("deductions":"1382.21","bonuses":"1382.21","overtimeAmount":"0.00",)"
            R"("totalAmount":"25000.00","paidAmount":"5000.00","remainingAmount":"20000.00",)"
            R"("status":"partial","paymentMethodId":null,"paidAt":")" +
                staff::isoDayOf().toStdString() + R"(","notes":null})");
  EXPECT_TRUE(sawMessage(QStringLiteral("Salary recorded · Nusrat Jahan · May 2025")));
}

TEST_F(SalaryFormTest, ALateAnswerForTheEarlierEmployeeIsDropped) {
  // The fake server holds back employee 2's prefill answer by 600 ms.
  server.withStore([](Json &store) {
    store["salaryPrefillDelay"] = Json{{"employeeId", 2}, {"delayMs", 600}};
  });
  QCoro::Task<bool> form = openForm();
  ASSERT_TRUE(waitUntil([&] { return formOpen() && body(); }));
  body()->setMonth(QStringLiteral("2025-05"));
  body()->setEmployee(QStringLiteral("2"));
  // Waits until employee 2's request has actually gone out before switching employees.
  ASSERT_TRUE(server.waitForRequests(1, 2000));
  body()->setEmployee(QStringLiteral("3"));
  // Employee 3 answers at once: no working hours, so deductions stay as typed.
  ASSERT_TRUE(waitUntil([&] { return find<QLabel>("salary-prefill-note") != nullptr; }));
  EXPECT_EQ(text("salary-base"), u"45000");
  type("salary-deductions", QStringLiteral("250"));
  // The answer for employee 2 arrives later and changes nothing.
  ASSERT_TRUE(waitUntil([&] { return prefillReads() == 2u; }));
  // 900 ms outlasts the 600 ms delay, so the stale answer has certainly arrived by the checks
  // below.
  QTest::qWait(900);
  EXPECT_FALSE(body()->prefilling());
  EXPECT_EQ(text("salary-base"), u"45000");
  EXPECT_EQ(text("salary-deductions"), u"250");
  EXPECT_EQ(find<QWidget>("salary-prefill-panel"), nullptr);
  // The stored prefill is still employee 3's answer, not employee 2's.
  EXPECT_FALSE(staff::salaryPrefillHourBased(*body()->prefill()));
  sheet()->dismiss();
  // A dismissed sheet ends the task with false.
  EXPECT_FALSE(finish(form));
}

TEST_F(SalaryFormTest, AnEditedRecordKeepsItsPeopleAndIsNeverPrefilled) {
  // The stored status says pending while the paid amount is 0.00. The save below recomputes the
  // status from the figures.
  const Json record = parseJson(std::string_view(R"({"id": 1, "employeeId": 2,
    "month": "2025-03", "baseSalary": "25000.00", "deductions": "0.00", "bonuses": "1000.00",
    "overtimeAmount": "500.00", "overtimeMinutes": 90, "totalAmount": "26500.00",
    "paidAmount": "0.00", "remainingAmount": "26500.00", "status": "pending",
    "paymentMethodId": 1, "paidAt": "2025-03-31", "notes": "Rest after Eid"})"));
  // Because a block text is given, the delete button is disabled, so this callback must never run.
  bool asked = false;
  auto onDelete = [&asked]() -> QCoro::Task<bool> {
    asked = true;
    co_return false;
  };
  QCoro::Task<bool> form =
      openForm(record, onDelete, QStringLiteral("Demo accounts cannot delete"));
  ASSERT_TRUE(waitUntil([&] { return formOpen() && body(); }));
  settleEvents(2);
  EXPECT_EQ(prefillReads(), 0u);
  // Stored amounts open without trailing ".00".
  EXPECT_EQ(text("salary-base"), u"25000");
  EXPECT_EQ(text("salary-bonuses"), u"1000");
  EXPECT_EQ(text("salary-overtime-amount"), u"500");
  EXPECT_EQ(label("salary-last-paid"), u"Last paid: Mar 31, 2025");
  // A saved record keeps its employee and month: both fields are locked.
  EXPECT_FALSE(find<QWidget>("salary-employee")->isEnabled());
  EXPECT_FALSE(find<QWidget>("salary-month")->isEnabled());
  auto *remove = find<QPushButton>("salary-form-delete");
  ASSERT_NE(remove, nullptr);
  EXPECT_FALSE(remove->isEnabled());
  EXPECT_EQ(remove->toolTip(), u"Demo accounts cannot delete");
  auto *overtime = find<QWidget>("salary-attendance-overtime");
  ASSERT_NE(overtime, nullptr);
  auto *minutes = overtime->findChild<ElidedLabel *>(QStringLiteral("staff-summary-value"));
  ASSERT_NE(minutes, nullptr);
  EXPECT_EQ(minutes->text(), u"1h 30m");

  // 30000 is more than the 26500 total, so it is capped. Paid becomes 26500, remaining 0 and
  // status paid, and the stored paidAt, method and notes go through unchanged.
  type("salary-paid", QStringLiteral("30000"));
  save();
  EXPECT_TRUE(finish(form));
  const auto bodies = bodiesOf("PUT", "/api/tenant/salaries/1");
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(
      dumpJson(bodies[0]),
      R"({"employeeId":2,"month":"2025-03","baseSalary":"25000.00",)"
      R"("deductions":"0.00","bonuses":"1000.00","overtimeAmount":"500.00",)"
      R"("totalAmount":"26500.00","paidAmount":"26500.00","remainingAmount":"0.00",)"
      R"("status":"paid","paymentMethodId":1,"paidAt":"2025-03-31","notes":"Rest after Eid"})");
  EXPECT_TRUE(sawMessage(QStringLiteral("Salary updated · Nusrat Jahan · March 2025")));
  EXPECT_FALSE(asked);
}

TEST_F(SalaryFormTest, AnAmountNotReadWholeIsRefusedNotSentInPart) {
  QCoro::Task<bool> form = openForm();
  ASSERT_TRUE(waitUntil([&] { return formOpen() && body(); }));
  body()->setEmployee(QStringLiteral("4"));
  ASSERT_TRUE(settled());
  // A grouping comma in the base is read as 15000. With 0.20 and 0.10 the total is 15000.30.
  type("salary-base", QStringLiteral("15,000"));
  type("salary-bonuses", QStringLiteral("0.20"));
  type("salary-overtime-amount", QStringLiteral("0.10"));
  // The field keeps digits of both sets, points and commas; the rest is the reader's to refuse.
  for (const char *paid : {"1,50", "15000.305", "15.000.30"}) {
    // "1,50" does not group three digits, "15000.305" has three decimals, and "15.000.30" has two
    // points. Each one is refused with the same error.
    SCOPED_TRACE(paid);
    type("salary-paid", QString::fromUtf8(paid));
    save();
    ASSERT_TRUE(waitUntil([&] { return !formOpen() || (body() && body()->error()); }));
    ASSERT_TRUE(formOpen() && body());
    EXPECT_EQ(*body()->error(), u"Enter each amount as a number, e.g. 15,000.50");
    // Cleared so the next pass waits for a fresh error.
    body()->setError(std::nullopt);
  }
  EXPECT_TRUE(bodiesOf("POST", "/api/tenant/salaries").empty());
  // Bengali digits through the field's validator (key clicks know only ASCII).
  QLineEdit *paid = find<QLineEdit>("salary-paid");
  ASSERT_NE(paid, nullptr);
  paid->selectAll();
  // Bengali digits with a grouping comma read as 15000.30, exactly the total, so the record is
  // paid in full.
  paid->insert(QStringLiteral("১৫,০০০.৩০"));
  ASSERT_EQ(paid->text(), QStringLiteral("১৫,০০০.৩০"));
  save();
  EXPECT_TRUE(finish(form));
  const auto bodies = bodiesOf("POST", "/api/tenant/salaries");
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0]["baseSalary"], "15000.00");
  EXPECT_EQ(bodies[0]["totalAmount"], "15000.30");
  EXPECT_EQ(bodies[0]["paidAmount"], "15000.30");
  EXPECT_EQ(bodies[0]["remainingAmount"], "0.00");
  EXPECT_EQ(bodies[0]["status"], "paid");
}

TEST_F(SalaryFormTest, SaveAgainAfterAnAppliedFailureRecordsOneSalary) {
  // For each fault the server stores the salary, yet the form stays open as if the save failed.
  for (const fake::AppliedFault &f : fake::appliedFaults()) {
    SCOPED_TRACE(f.name);
    const std::size_t before = server.storeCopy()["salaries"].size();
    server.clearRequests();
    server.addFault("POST", "/api/tenant/salaries", f.fault);
    QCoro::Task<bool> form = openForm();
    ASSERT_TRUE(waitUntil([&] { return formOpen() && body(); }));
    body()->setEmployee(QStringLiteral("4"));
    ASSERT_TRUE(settled());
    save();
    ASSERT_TRUE(waitUntil([&] {
      return !server.requestsTo("POST", "/api/tenant/salaries").empty() && sheet() &&
             !sheet()->busy();
    }));
    EXPECT_TRUE(formOpen());
    // The first attempt already added one salary.
    EXPECT_EQ(server.storeCopy()["salaries"].size(), before + 1);
    server.clearFaults();
    // Saving again with the faults cleared must not add a second row. Every POST carries one and
    // the same operation key, and the store still grows by only one.
    save();
    const bool closed = waitUntil([&] { return !formOpen(); });
    // Dismissed when not closed, so finish(form) does not wait forever.
    if (!closed && sheet()) sheet()->dismiss();
    EXPECT_TRUE(closed);
    EXPECT_EQ(finish(form), closed);
    EXPECT_EQ(server.storeCopy()["salaries"].size(), before + 1);
    const auto sent = server.requestsTo("POST", "/api/tenant/salaries");
    EXPECT_GE(sent.size(), 2u);
    EXPECT_EQ(fake::keysOf(sent).size(), 1u);
    // Removes the row added at index before, so the next fault starts from the same store.
    server.withStore([before](Json &store) { store["salaries"].erase(before); });
  }
}

TEST_F(SalaryFormTest, ARefusedSaveKeepsTheEntries) {
  server.addFault("POST", "/api/tenant/salaries",
                  fake::Fault::answer(422, R"({"message":"Payroll is closed"})", 1));
  QCoro::Task<bool> form = openForm();
  ASSERT_TRUE(waitUntil([&] { return formOpen() && body(); }));
  body()->setEmployee(QStringLiteral("4"));
  ASSERT_TRUE(settled());
  save();
  // The server's message is shown, and the entries from employee 4's prefill and pick stay in
  // place.
  EXPECT_TRUE(sawMessage(QStringLiteral("Something went wrong · Payroll is closed")));
  EXPECT_TRUE(formOpen());
  EXPECT_EQ(text("salary-base"), u"15000");
  EXPECT_EQ(body()->values().employeeId, u"4");
  sheet()->dismiss();
  EXPECT_FALSE(finish(form));
}

} // namespace kordal
