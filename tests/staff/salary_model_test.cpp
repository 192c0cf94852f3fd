/*
 * Checks the pure salary model on literal values and JSON. It turns typed form text into the exact
 * request body, with totals, caps, status and paid date. It refuses amounts that can only be read
 * in part, and turns stored rows into form text. It builds and matches prefill requests and fills,
 * writes panel lines in English and Bengali, filters the payroll list, sums it and picks its
 * months, and labels statuses and overtime. Each case traces concrete numbers through one function
 * and compares the exact output.
 */
#include "features/staff/model/salary_model.h"
#include "features/staff/model/staff_model.h"

#include <gtest/gtest.h>

#include <string>

using namespace kordal;
using namespace kordal::staff;

namespace salary_model_test {

Json parsed(const char *json) { return parseJson(std::string_view(json)); }

// Every case uses employee "7" and a month padded with spaces, so each payload also shows the
// month trimmed to "2025-05".
SalaryFormValues typed(const char *base, const char *bonuses, const char *overtime,
                       const char *deductions, const char *paid) {
  SalaryFormValues values;
  values.employeeId = QStringLiteral("7");
  values.month = QStringLiteral(" 2025-05 ");
  values.base = QString::fromUtf8(base);
  values.bonuses = QString::fromUtf8(bonuses);
  values.overtimeAmount = QString::fromUtf8(overtime);
  values.deductions = QString::fromUtf8(deductions);
  values.paidAmount = QString::fromUtf8(paid);
  return values;
}

TEST(SalaryModel, PayloadIsTheExactBodyText) {
  struct Case {
    const char *name;
    SalaryFormValues values;
    const char *paidAt;
    const char *json;
  };
  SalaryFormValues picked = typed("100", "0", "0", "500", "300");
  picked.paidAt = QStringLiteral("2025-05-20");
  SalaryFormValues capped = typed("20000", "1000", "500", "1500", "25000");
  capped.paymentMethodId = QStringLiteral("3");
  capped.paidAt = QStringLiteral(" 2025-05-28 ");
  capped.notes = QStringLiteral("  May pay ");
  // Partial: 20000 + 1000 + 500 − 1500 gives 20000. Paying 5000 leaves 15000, and paidAt falls
  // back to the given date 2025-06-01 because none was picked. Capped: the 25000 paid is cut to
  // the 20000 total, and paidAt and notes are trimmed. Picked: a 500 deduction on a base of 100
  // makes the total 0, so the 300 paid drops to 0. The status is then pending and paidAt is null
  // despite the picked date.
  const Case cases[] = {
      {"partial", typed("20000", "1000", "500", "1500", "5000"), "",
       R"({"employeeId":7,"month":"2025-05","baseSalary":"20000.00","deductions":"1500.00",)"
       R"("bonuses":"1000.00","overtimeAmount":"500.00","totalAmount":"20000.00",)"
       R"("paidAmount":"5000.00","remainingAmount":"15000.00","status":"partial",)"
       R"("paymentMethodId":null,"paidAt":"2025-06-01","notes":null})"},
      {"paid above the total", capped, "",
       R"({"employeeId":7,"month":"2025-05","baseSalary":"20000.00","deductions":"1500.00",)"
       R"("bonuses":"1000.00","overtimeAmount":"500.00","totalAmount":"20000.00",)"
       R"("paidAmount":"20000.00","remainingAmount":"0.00","status":"paid",)"
       R"("paymentMethodId":3,"paidAt":"2025-05-28","notes":"May pay"})"},
      {"deductions above the rest", picked, "",
       R"({"employeeId":7,"month":"2025-05","baseSalary":"100.00","deductions":"500.00",)"
       R"("bonuses":"0.00","overtimeAmount":"0.00","totalAmount":"0.00",)"
       R"("paidAmount":"0.00","remainingAmount":"0.00","status":"pending",)"
       R"("paymentMethodId":null,"paidAt":null,"notes":null})"},
      {"grouped thousands", typed("15,000", "1,000.50", "", "500", "1,000"), "",
       R"({"employeeId":7,"month":"2025-05","baseSalary":"15000.00","deductions":"500.00",)"
       R"("bonuses":"1000.50","overtimeAmount":"0.00","totalAmount":"15500.50",)"
       R"("paidAmount":"1000.00","remainingAmount":"14500.50","status":"partial",)"
       R"("paymentMethodId":null,"paidAt":"2025-06-01","notes":null})"},
      {"fully paid with paisa", typed("15000", "0.20", "0.10", "0", "15000.30"), "",
       R"({"employeeId":7,"month":"2025-05","baseSalary":"15000.00","deductions":"0.00",)"
       R"("bonuses":"0.20","overtimeAmount":"0.10","totalAmount":"15000.30",)"
       R"("paidAmount":"15000.30","remainingAmount":"0.00","status":"paid",)"
       R"("paymentMethodId":null,"paidAt":"2025-06-01","notes":null})"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dumpJson(salaryPayload(c.values, QStringLiteral("2025-06-01"))), c.json);
  }
  // Ids that are not numbers become null instead of failing the payload.
  SalaryFormValues noEmployee = typed("1", "0", "0", "0", "0");
  noEmployee.employeeId = QStringLiteral("x");
  noEmployee.paymentMethodId = QStringLiteral("cash");
  const Json body = salaryPayload(noEmployee, QStringLiteral("2025-06-01"));
  EXPECT_TRUE(body["employeeId"].is_null());
  EXPECT_TRUE(body["paymentMethodId"].is_null());
}

TEST(SalaryModel, PaidInFullWhenPaisaAddUp) {
  // Every base, bonus and overtime of these paid exactly their sum: each is "paid".
  const char *bases[] = {"15000", "12500.50", "9999.99", "20000.10"};
  const char *bonuses[] = {"0.20", "0.10", "0.30", "0.70", "1.10"};
  const char *overtimes[] = {"0.10", "0.20", "0.40", "0.60"};
  for (const char *base : bases)
    for (const char *bonus : bonuses)
      for (const char *overtime : overtimes) {
        const double sum = std::stod(base) + std::stod(bonus) + std::stod(overtime);
        const QString paid = QString::number(sum, 'f', 2);
        SCOPED_TRACE(QStringLiteral("%1 + %2 + %3 paid %4")
                         .arg(QString::fromUtf8(base), QString::fromUtf8(bonus),
                              QString::fromUtf8(overtime), paid)
                         .toStdString());
        const SalaryFigures figures =
            salaryFigures(typed(base, bonus, overtime, "0", paid.toUtf8().constData()));
        EXPECT_EQ(figures.status, QStringLiteral("paid"));
        EXPECT_EQ(figures.remaining, 0.0);
      }
  // One paisa less: partial, with 0.01 remaining.
  const SalaryFigures oneShort = salaryFigures(typed("15000", "0.20", "0.10", "0", "15000.29"));
  EXPECT_EQ(oneShort.status, QStringLiteral("partial"));
  EXPECT_DOUBLE_EQ(oneShort.remaining, 0.01);
}

TEST(SalaryModel, AmountsAreReadWholeOrTheFormRefuses) {
  struct Case {
    const char *base;
    const char *bonus;
    const char *paid;
    bool readable;
  };
  const QString digits310(310, QLatin1Char('9'));
  // Readable: grouped thousands, Bengali digits with grouping and paisa, and all fields empty.
  // Refused: a bad grouping, two points, a lone point, letters, three decimals, and a minus sign.
  const Case cases[] = {
      {"15,000", "0", "0", true},   {"১৫,০০০.৫০", "", "0", true},    {"", "", "", true},
      {"1,50", "0", "0", false},    {"15000", "12.5.3", "0", false}, {".", "0", "0", false},
      {"15000", "0", "abc", false}, {"15000", "0.004", "0", false},  {"-5", "0", "0", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.base);
    EXPECT_EQ(salaryAmountsReadable(typed(c.base, c.bonus, "0", "0", c.paid)), c.readable);
  }
  const SalaryFormValues huge = typed("0", "0", "0", "0", "0");
  SalaryFormValues pasted = huge;
  // A 310-digit paste is refused, and the payload writes that base as "0.00" rather than some huge
  // figure.
  pasted.base = digits310;
  EXPECT_FALSE(salaryAmountsReadable(pasted));
  EXPECT_EQ(dumpJson(salaryPayload(pasted, QStringLiteral("2025-06-01"))["baseSalary"]),
            R"("0.00")");
}

TEST(SalaryModel, StoredRecordOpensWithWholeAmountsWithoutDecimals) {
  // The row mixes camelCase and snake_case keys, numbers and strings, and a null.
  const Json row = parsed(R"({"id": 4, "employee_id": 9, "month": "2025-03",
    "baseSalary": "25000.00", "bonuses": 1250.5, "deductions": null, "overtime_amount": "0.00",
    "paidAmount": "10000.00", "paymentMethodId": "2", "paidAt": "2025-03-30",
    "notes": " late "})");
  // The row's own month wins over the 2026-12 passed in. The null deductions open as "0", and the
  // notes are trimmed.
  const SalaryFormValues values = salaryFormValues(row, QStringLiteral("2026-12"));
  EXPECT_EQ(values.employeeId, u"9");
  EXPECT_EQ(values.month, u"2025-03");
  EXPECT_EQ(values.base, u"25000");
  EXPECT_EQ(values.bonuses, u"1250.5");
  EXPECT_EQ(values.deductions, u"0");
  EXPECT_EQ(values.overtimeAmount, u"0");
  EXPECT_EQ(values.paidAmount, u"10000");
  EXPECT_EQ(values.paymentMethodId, u"2");
  EXPECT_EQ(values.paidAt, u"2025-03-30");
  EXPECT_EQ(values.notes, u"late");

  // With no record the month comes from the argument, the base is blank, and deductions and paid
  // open as "0".
  const SalaryFormValues fresh = salaryFormValues(std::nullopt, QStringLiteral("2026-12"));
  EXPECT_EQ(fresh.employeeId, u"");
  EXPECT_EQ(fresh.month, u"2026-12");
  EXPECT_EQ(fresh.base, u"");
  EXPECT_EQ(fresh.deductions, u"0");
  EXPECT_EQ(fresh.paidAmount, u"0");
}

TEST(SalaryModel, PrefillRequestNeedsAnEmployeeAndAWellFormedMonth) {
  const auto request = salaryPrefillRequest(QStringLiteral("7"), QStringLiteral(" 2025-05 "));
  ASSERT_TRUE(request);
  // The key joins the employee and the trimmed month with an underscore.
  EXPECT_EQ(request->cacheKey, u"salary-prefill-7_2025-05");
  EXPECT_EQ(request->path, u"/api/tenant/salaries/prefill?employeeId=7&month=2025-05");
  EXPECT_TRUE(salaryPrefillMatches(*request, QStringLiteral("7"), QStringLiteral("2025-05")));
  EXPECT_FALSE(salaryPrefillMatches(*request, QStringLiteral("9"), QStringLiteral("2025-05")));
  EXPECT_FALSE(salaryPrefillMatches(*request, QStringLiteral("7"), QStringLiteral("2025-06")));
  // Refused: a month without its zero pad, an empty month, no employee, employee 0, an employee
  // that is not a number, and a full date.
  const char *const refused[][2] = {
      {"7", "2025-5"},  {"7", ""},        {"", "2025-05"},
      {"0", "2025-05"}, {"x", "2025-05"}, {"7", "2025-05-01"},
  };
  for (const auto &r : refused) {
    SCOPED_TRACE(std::string(r[0]) + "/" + r[1]);
    EXPECT_FALSE(salaryPrefillRequest(QString::fromUtf8(r[0]), QString::fromUtf8(r[1])));
  }
}

TEST(SalaryModel, PrefillFillsBaseAboveZeroAndDeductionsOnlyWhenHourBased) {
  struct Case {
    const char *answer;
    std::optional<QString> base;
    std::optional<QString> deductions;
  };
  // A numeric base fills "20000", and the suggestion fills deductions when hourBased. A string
  // base "18000.00" fills "18000", and deductions become "0" when no suggestion is given. A zero
  // base fills nothing, and a 900 suggestion is ignored when not hour-based. An empty answer fills
  // nothing.
  const Case cases[] = {
      {R"({"baseSalary": 20000, "hourBased": true, "suggestedDeduction": 1200.5})",
       QStringLiteral("20000"), QStringLiteral("1200.5")},
      {R"({"baseSalary": "18000.00", "hourBased": true})", QStringLiteral("18000"),
       QStringLiteral("0")},
      {R"({"baseSalary": 0, "hourBased": false, "suggestedDeduction": 900})", std::nullopt,
       std::nullopt},
      {R"({})", std::nullopt, std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.answer);
    const SalaryPrefillFill fill = salaryPrefillFill(parsed(c.answer));
    EXPECT_EQ(fill.base, c.base);
    EXPECT_EQ(fill.deductions, c.deductions);
  }
}

TEST(SalaryModel, PanelLinesLeaveOutAnEmptyPaidLeaveCredit) {
  const Json withLeave = parsed(R"({"hourBased": true, "effectiveHours": 150.5,
    "expectedHours": 160, "daysInMonth": 31, "workedHours": 142.5, "paidLeaveHours": 8,
    "paidLeaveDays": 1, "proratedSalary": 18800, "suggestedDeduction": 1200.5})");
  const SalaryPanelLines lines = salaryPanelLines(withLeave, false);
  EXPECT_EQ(lines.hours, u"Hours: 150.5 / 160 (expected for 31 days)");
  EXPECT_EQ(lines.worked, u"Worked: 142.5h · Paid leave credit: 8h (1 day) · Suggested base "
                          u"pay: ৳18,800.00");
  EXPECT_EQ(lines.deduction, u"Auto deduction: ৳1,200.50 (auto-filled below — you can change it)");

  // With zero paid-leave hours the credit clause is left out. A zero suggestion reads "Required
  // hours completed.", and a string prorated salary is still written with grouping.
  const Json complete = parsed(R"({"hourBased": true, "effectiveHours": 160,
    "expectedHours": 160, "daysInMonth": 30, "workedHours": 160, "paidLeaveHours": 0,
    "proratedSalary": "20000", "suggestedDeduction": 0})");
  const SalaryPanelLines done = salaryPanelLines(complete, false);
  EXPECT_EQ(done.worked, u"Worked: 160h · Suggested base pay: ৳20,000.00");
  EXPECT_EQ(done.deduction, u"Required hours completed. (auto-filled below — you can change it)");
  EXPECT_EQ(salaryPanelLines(complete, true).hours, u"ঘণ্টা: 160 / 160 (প্রত্যাশিত — 30 দিন)");
}

TEST(SalaryModel, PaidLeaveDaysTakeTheNounOfTheirNumber) {
  const struct {
    const char *days;
    bool bengali;
    const char *credit;
  } cases[] = {
      {"1", false, "Paid leave credit: 8h (1 day)"},
      {"2", false, "Paid leave credit: 8h (2 days)"},
      {"0.5", false, "Paid leave credit: 8h (0.5 days)"},
      {"1", true, "সবেতন ছুটির ক্রেডিট: 8h (1 দিন)"},
      {"2", true, "সবেতন ছুটির ক্রেডিট: 8h (2 দিন)"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.days);
    const std::string text =
        std::string(R"({"hourBased": true, "paidLeaveHours": 8, "paidLeaveDays": )") + c.days + "}";
    const Json answer = parsed(text.c_str());
    EXPECT_TRUE(salaryPanelLines(answer, c.bengali).worked.contains(QString::fromUtf8(c.credit)))
        << salaryPanelLines(answer, c.bengali).worked.toStdString();
  }
}

// Record 3 has no status. Record 4 has an empty month and snake_case amount keys. Record 5 has
// 0.001 paid. Record 6 has a blank status and only a total.
const char *const kSalaries = R"([
  {"id": 1, "employeeId": 7, "month": "2025-03", "status": "partial", "totalAmount": "1500.00",
   "paidAmount": "500.00", "remainingAmount": "1000.00"},
  {"id": 2, "employeeId": 9, "month": "2025-03", "status": "paid", "totalAmount": 2000,
   "paidAmount": 2000, "remainingAmount": 0},
  {"id": 3, "employeeId": 7, "month": "2025-05", "totalAmount": "900", "paidAmount": "0.00",
   "remainingAmount": "900"},
  {"id": 4, "employeeId": 9, "month": "", "status": "partial", "total_amount": "300",
   "paid_amount": "100", "remaining_amount": "200"},
  {"id": 5, "employeeId": 8, "month": "2024-12", "status": "partial", "totalAmount": "40",
   "paidAmount": "0.001", "remainingAmount": "39.999"},
  {"id": 6, "employeeId": 8, "month": "2025-03", "status": " ", "totalAmount": "10"}
])";

TEST(SalaryModel, PageFiltersFiguresAndMonthOptions) {
  const Json rows = parsed(kSalaries);
  // Distinct months, newest first, with record 4's empty month left out.
  EXPECT_EQ(salaryMonthOptions(rows),
            QStringList(
                {QStringLiteral("2025-05"), QStringLiteral("2025-03"), QStringLiteral("2024-12")}));
  struct Case {
    const char *month;
    const char *status;
    std::vector<qint64> ids;
    double total, paid, remaining;
  };
  // Record 6's blank status counts as pending, so pending covers ids 3 and 6: total 900 + 10 =
  // 910, and its missing remaining counts as 0. Partial sums 1500 + 300 + 40 = 1840 in total and
  // 500 + 100 + 0.001 = 600.001 paid. Record 4's snake_case amounts count here.
  const Case cases[] = {
      {"2025-03", "partial", {1}, 1500, 500, 1000},
      {"all", "pending", {3, 6}, 910, 0, 900},
      {"2025-03", "all", {1, 2, 6}, 3510, 2500, 1000},
      {"all", "partial", {1, 4, 5}, 1840, 600.001, 1239.999},
      {"2026-01", "all", {}, 0, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.month) + " " + c.status);
    const Json kept = filterSalaries(rows, QString::fromUtf8(c.month), QString::fromUtf8(c.status));
    std::vector<qint64> ids;
    for (const Json &row : kept) ids.push_back(salaryId(row));
    EXPECT_EQ(ids, c.ids);
    const SalaryTotals totals = salaryTotals(kept);
    EXPECT_DOUBLE_EQ(totals.total, c.total);
    EXPECT_DOUBLE_EQ(totals.paid, c.paid);
    EXPECT_DOUBLE_EQ(totals.remaining, c.remaining);
  }
  // Delete only while nothing at all is paid.
  EXPECT_FALSE(salaryNothingPaid(rows[0]));
  EXPECT_TRUE(salaryNothingPaid(rows[2]));
  EXPECT_FALSE(salaryNothingPaid(rows[4]));
  EXPECT_TRUE(salaryNothingPaid(rows[5]));
  // "1500.00" is written as 1500.0, while 39.999 keeps all its decimals.
  EXPECT_EQ(salaryCsvAmount(salaryTotal(rows[0])), u"1500.0");
  EXPECT_EQ(salaryCsvAmount(salaryRemaining(rows[4])), u"39.999");
}

TEST(SalaryModel, StatusLabelsAndOvertimeTexts) {
  // A null status is pending. An unknown status such as "held" shows as its own text with a
  // neutral tone.
  EXPECT_EQ(salaryStatusLabel(salaryStatusOf(parsed(R"({"status": null})"))).en, u"Pending");
  EXPECT_EQ(salaryStatusLabel(QStringLiteral("pending")).bn, u"অপেক্ষমাণ");
  EXPECT_EQ(salaryStatusLabel(QStringLiteral("partial")).en, u"Partial");
  EXPECT_EQ(salaryStatusLabel(QStringLiteral("paid")).bn, u"পরিশোধিত");
  EXPECT_EQ(salaryStatusLabel(QStringLiteral("held")).en, u"held");
  EXPECT_EQ(salaryStatusLabel(QStringLiteral("held")).tone, OrderTone::neutral);
  struct Case {
    const char *row;
    const char *text;
  };
  // An empty row gives "0h". Minutes under an hour still show "0h". The snake_case key is read,
  // and a zero amount is left off while a nonzero one is added after a dot.
  const Case cases[] = {
      {R"({})", "0h"},
      {R"({"overtimeMinutes": 45})", "0h 45m"},
      {R"({"overtime_minutes": 135, "overtimeAmount": "0.00"})", "2h 15m"},
      {R"({"overtimeMinutes": 90, "overtimeAmount": 500})", "1h 30m · ৳500.00"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(salaryOvertimeText(parsed(c.row)), QString::fromUtf8(c.text));
  }
}

} // namespace salary_model_test
