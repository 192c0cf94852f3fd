#pragma once
// Pure rules of the payroll page and its salary form: the readers of salary rows, the filters and
// figures of the page, the live figures and body of the form, and the hour-based prefill (which
// request to make, what its answer fills in, the panel's lines). Nothing here throws.

#include "core/json.h"
#include "features/orders/model/orders_model.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kordal::staff {

// --- Salary rows ---------------------------------------------------------

// "employeeId", else "employee_id"; 0 when absent.
qint64 salaryEmployeeId(const Json &row);
// The raw amounts; the text "0" when absent.
Json salaryBase(const Json &row);
Json salaryBonuses(const Json &row);
Json salaryDeductions(const Json &row);
Json salaryOvertimeAmount(const Json &row);
Json salaryTotal(const Json &row);
Json salaryPaid(const Json &row);
Json salaryRemaining(const Json &row);
qint64 salaryOvertimeMinutes(const Json &row);
// The trimmed status; "pending" when absent, blank or "null".
QString salaryStatusOf(const Json &row);
std::optional<qint64> salaryPaymentMethodId(const Json &row);
std::optional<QString> salaryPaidAt(const Json &row);
std::optional<QString> salaryNotes(const Json &row);

// Paid, Partial, Pending; any other status as it is.
OrderLabel salaryStatusLabel(const QString &status);
// Whole hours and "h", then " <m>m" when minutes remain: 0 gives "0h", 135 "2h 15m".
QString overtimeHoursText(qint64 minutes);
// overtimeHoursText of the row's minutes, then " · " and moneyText of the amount above 0.
QString salaryOvertimeText(const Json &row);

// --- Payroll page --------------------------------------------------------

// The rows, in order, of the month (unless "all") and of the status (unless "all").
Json filterSalaries(const Json &rows, const QString &month, const QString &status);
// The distinct non-empty months of all rows, newest first.
QStringList salaryMonthOptions(const Json &rows);

struct SalaryTotals {
  double total = 0;
  double paid = 0;
  double remaining = 0;
};
SalaryTotals salaryTotals(const Json &rows);
// A row may be deleted only while its paid amount is exactly 0.
bool salaryNothingPaid(const Json &row);
// An amount in the export: a decimal text, ".0" for whole numbers (1500 gives "1500.0").
QString salaryCsvAmount(const Json &amount);

// --- Salary form ---------------------------------------------------------

// The form as typed; amounts are read whole (readTypedNumber), figures in whole paisa.
struct SalaryFormValues {
  QString employeeId;
  QString month;
  QString paymentMethodId;
  QString paidAt;
  QString base;
  QString deductions = QStringLiteral("0");
  QString bonuses = QStringLiteral("0");
  QString overtimeAmount = QStringLiteral("0");
  QString paidAmount = QStringLiteral("0");
  QString notes;
};
// The draft of a record (none: a new record for the month given).
SalaryFormValues salaryFormValues(const std::optional<Json> &editing, const QString &newMonth);

// Total = base + bonuses + overtime - deductions (0 when below); paid never above the total.
struct SalaryFigures {
  double total = 0;
  double paid = 0;
  double remaining = 0;
  // "pending", "partial" or "paid".
  QString status;
};
SalaryFigures salaryFigures(const SalaryFormValues &values);
// False when an amount field holds text the typed-number reader refuses (blank is 0).
bool salaryAmountsReadable(const SalaryFormValues &values);
// The body of the POST or PUT, keys in their order; "paidAt" is the picked day or today while
// something is paid, else null.
Json salaryPayload(const SalaryFormValues &values, const QString &today);

// --- Prefill -------------------------------------------------------------

struct SalaryPrefillRequest {
  qint64 employeeId = 0;
  QString month;
  QString cacheKey;
  QString path;
};
// The request for the employee id text and month; none when the id is not a number above 0 or
// the trimmed month is not yyyy-MM.
std::optional<SalaryPrefillRequest> salaryPrefillRequest(const QString &employeeId,
                                                         const QString &month);
// Whether an answer to the request still belongs to the form's employee and month.
bool salaryPrefillMatches(const SalaryPrefillRequest &request, const QString &employeeId,
                          const QString &month);

// What an answer writes into the form: the base when "baseSalary" is above 0, the deductions
// ("suggestedDeduction", 0 when absent) when "hourBased" is true.
struct SalaryPrefillFill {
  std::optional<QString> base;
  std::optional<QString> deductions;
};
SalaryPrefillFill salaryPrefillFill(const Json &answer);
bool salaryPrefillHourBased(const Json &answer);
qint64 salaryPrefillOvertimeMinutes(const Json &answer);

// The hour-based panel's three lines in English or Bengali.
struct SalaryPanelLines {
  QString hours;
  QString worked;
  QString deduction;
};
SalaryPanelLines salaryPanelLines(const Json &answer, bool bengali);

} // namespace kordal::staff
