// Salaries: the monthly records with their writes, and the hour-based prefill of a new record.
// While "salaryPrefillDelay" holds {"employeeId", "delayMs"}, prefills of that employee answer
// that much later. Worked hours come from "salaryWorkedHours" (employee id to hours).
#include "support/fake_api/fake_api_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kordal::fake::detail {

namespace {

// Returns the store's "salaries" array by reference. A missing or non-array value is first
// replaced with an empty array, so callers can iterate, push and erase without type checks, and
// their writes land in the store itself.
Json &salaryList(Json &store) {
  Json &rows = store["salaries"];
  if (!rows.is_array()) rows = Json::array();
  return rows;
}

// Converts the {id} path text through integer(), so route lookups compare ids the same way the
// stored "id" fields are read.
long long salaryPathId(const RecordedRequest &request) {
  return integer(Json(request.param("id")));
}

// Needs exactly seven characters that parse as a four-digit year and a two-digit month in 1..12.
// For example, "2025-03" gives year 2025 and m 3, "2025-3" fails the length check, and "2025-13"
// fails the range check.
bool wellFormedMonth(const std::string &month, int &year, int &m) {
  return month.size() == 7 && std::sscanf(month.c_str(), "%4d-%2d", &year, &m) == 2 && m >= 1 &&
         m <= 12;
}

// Gregorian month length, where month must already be in 1..12 because it indexes days[month - 1]
// directly. February 2024 gives 29, since 2024 divides by 4 but not by 100. February 1900 gives
// 28, and February 2000 gives 29.
int daysIn(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

// Shared by the create and update routes. It returns the reply to send, or nullopt when the body
// may be written. The checks run in this order, all as 422, and the first failure wins: the body
// is an object, employeeId names a row in "employees", and month is yyyy-MM.
std::optional<Reply> salaryRefusal(const Json &body, const Json &store) {
  if (!body.is_object()) return Reply::error(422, "The given data was invalid.");
  const long long employee = integer(body.value("employeeId", Json()));
  if (!rowById(store.value("employees", Json::array()), employee))
    return Reply::error(422, "The selected employee is invalid.");
  int year = 0, month = 0;
  if (!wellFormedMonth(body.value("month", std::string()), year, month))
    return Reply::error(422, "The month must be in the format yyyy-MM.");
  return std::nullopt;
}

// Copies only the listed keys: present ones overwrite the row and absent ones leave it unchanged.
// Body keys outside the list, such as id or overtimeMinutes, are ignored, so a write can never
// change a record's id.
void mergeSalary(Json &row, const Json &body) {
  for (const char *key : {"employeeId", "month", "baseSalary", "deductions", "bonuses",
                          "overtimeAmount", "totalAmount", "paidAmount", "remainingAmount",
                          "status", "paymentMethodId", "paidAt", "notes"}) {
    if (body.contains(key)) row[key] = body[key];
  }
}

// Paid leave days of the employee approved in the month.
double paidLeaveDays(const Json &store, long long employee, const std::string &month) {
  double days = 0;
  const Json types = store.value("leaveTypes", Json::array());
  for (const Json &row : store.value("leaveApplications", Json::array())) {
    if (integer(row.value("userId", Json())) != employee) continue;
    if (row.value("status", std::string()) != "approved") continue;
    // A leave counts toward a month only when its startDate text begins with that month. A leave
    // starting on the last days of March therefore counts wholly in March, even if it runs into
    // April.
    if (row.value("startDate", std::string()).rfind(month, 0) != 0) continue;
    const Json *type = rowById(types, integer(row.value("leaveTypeId", Json())));
    // A leave whose type row is missing is skipped, while a type without an "isPaid" field counts
    // as paid.
    if (!type || !type->value("isPaid", true)) continue;
    // A leave row without "days" counts as one day.
    days += number(row.value("days", Json(1)));
  }
  return days;
}

// Builds the suggested figures for a new record from the employee's salary, expected monthly
// hours, worked hours and paid leave. For example, with base 20000, expected 160, a 30-day month,
// 120 worked hours and 3 leave days: leave hours are 3*160/30 = 16, effective hours are 136, the
// prorated salary is 20000*136/160 = 17000, and the suggested deduction is 3000.
Json prefillOf(const Json &store, long long employeeId, const std::string &month) {
  const Json employees = store.value("employees", Json::array());
  const Json *employee = rowById(employees, employeeId);
  const double base = employee ? number(employee->value("salary", Json())) : 0;
  double expected = 0;
  if (employee) {
    expected = number(employee->value("monthlyWorkingHours", Json()));
    // The snake_case key is read only when the camelCase one gives zero, whether it is missing or
    // set to 0.
    if (expected == 0) expected = number(employee->value("monthly_working_hours", Json()));
  }
  Json answer{{"employeeId", employeeId}, {"month", month}, {"baseSalary", base}};
  // Without positive expected hours, the answer carries only employee, month, base and hourBased
  // false, so there is no proration.
  if (expected <= 0) {
    answer["hourBased"] = false;
    return answer;
  }
  int year = 0, m = 0;
  // The result is not checked here; the prefill route has already rejected malformed months before
  // calling this.
  wellFormedMonth(month, year, m);
  const int days = daysIn(year, m);
  const Json worked = store.value("salaryWorkedHours", Json::object());
  // Worked hours are keyed by the employee id as text. An employee with no entry counts 0 worked
  // hours, leaving only paid leave toward effective hours.
  const double workedHours = number(worked.value(std::to_string(employeeId), Json(0)));
  const double leaveDays = paidLeaveDays(store, employeeId, month);
  const double leaveHours = roundMoney(leaveDays * expected / days);
  const double effective = roundMoney(workedHours + leaveHours);
  // The ratio is capped at 1, so extra hours never raise the salary above base; they show up as
  // overtimeMinutes instead.
  const double prorated = roundMoney(base * std::min(1.0, effective / expected));
  answer["hourBased"] = true;
  answer["expectedHours"] = expected;
  answer["effectiveHours"] = effective;
  answer["workedHours"] = workedHours;
  answer["daysInMonth"] = days;
  answer["paidLeaveHours"] = leaveHours;
  answer["paidLeaveDays"] = leaveDays;
  answer["proratedSalary"] = prorated;
  answer["suggestedDeduction"] = roundMoney(std::max(0.0, base - prorated));
  // Overtime is the hours above expected, turned into whole minutes. For example, 170 effective
  // hours against 160 expected gives 600.
  answer["overtimeMinutes"] =
      static_cast<long long>(std::llround(std::max(0.0, effective - expected) * 60));
  return answer;
}

} // namespace

// Registers listing, the held prefill, create, update and delete. Every handler reads and writes
// the same store passed in by the routes.
void installSalaryRoutes(FakeApi &api) {
  api.tenantRoute("GET", "/api/tenant/salaries", [](const RecordedRequest &, Json &store) {
    return Reply::json(Json{{"data", store.value("salaries", Json::array())}});
  });
  // Gives the hold in milliseconds for the prefill route. It is 0 when the tenant check refuses
  // the request, when "salaryPrefillDelay" is not an object, or when the query's employeeId
  // differs from the setting's; otherwise it is delayMs, or 0 if that is absent. For example, the
  // setting {"employeeId": 2, "delayMs": 1500} holds employeeId=2 for 1500 and answers
  // employeeId=3 at once.
  const FakeApi::HoldFor delay = [](const RecordedRequest &request, const Json &store) {
    if (tenantRefusal(request, store)) return 0;
    const Json setting = store.value("salaryPrefillDelay", Json());
    if (!setting.is_object()) return 0;
    if (integer(Json(request.queryValue("employeeId"))) !=
        integer(setting.value("employeeId", Json())))
      return 0;
    return static_cast<int>(integer(setting.value("delayMs", Json(0))));
  };
  api.longPollRoute("GET", "/api/tenant/salaries/prefill", delay,
                    [](const RecordedRequest &request, Json &store) {
                      // The checks run in this order: tenant refusal, then a malformed month as
                      // 422, then an unknown employee as 404.
                      if (std::optional<Reply> refusal = tenantRefusal(request, store))
                        return *refusal;
                      const long long employee = integer(Json(request.queryValue("employeeId")));
                      const std::string month = request.queryValue("month");
                      int year = 0, m = 0;
                      if (!wellFormedMonth(month, year, m))
                        return Reply::error(422, "The month must be in the format yyyy-MM.");
                      if (!rowById(store.value("employees", Json::array()), employee))
                        return Reply::error(404, "Employee not found.");
                      return Reply::json(prefillOf(store, employee, month));
                    });
  api.tenantRoute("POST", "/api/tenant/salaries", [](const RecordedRequest &request, Json &store) {
    const Json body = request.json();
    if (auto refusal = salaryRefusal(body, store)) return *refusal;
    Json &rows = salaryList(store);
    const long long employee = integer(body.value("employeeId", Json()));
    // Only one record is allowed per employee and month, with months compared as exact text.
    for (const Json &row : rows) {
      if (integer(row.value("employeeId", Json())) == employee &&
          row.value("month", std::string()) == body.value("month", std::string()))
        return Reply::error(422, "A salary for this employee and month already exists.");
    }
    long long id = 0;
    // The new id is one above the largest stored id, so an empty list starts at 1. Deleting the
    // top record lets its id be given out again.
    for (const Json &row : rows) id = std::max(id, integer(row.value("id", Json())));
    // overtimeMinutes starts at 0 and mergeSalary never overwrites it, because that key is not in
    // its copied list.
    Json row{{"id", id + 1}, {"overtimeMinutes", 0}};
    mergeSalary(row, body);
    rows.push_back(row);
    return Reply::json(Json{{"data", row}}, 201);
  });
  api.tenantRoute("PUT", "/api/tenant/salaries/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    const Json body = request.json();
                    // Updates pass the same validation as creates, so a PUT body must always carry
                    // a valid employeeId and month.
                    if (auto refusal = salaryRefusal(body, store)) return *refusal;
                    Json *row = rowById(salaryList(store), salaryPathId(request));
                    if (!row) return Reply::error(404, "Salary record not found.");
                    mergeSalary(*row, body);
                    return Reply::json(Json{{"data", *row}});
                  });
  api.tenantRoute(
      "DELETE", "/api/tenant/salaries/{id}", [](const RecordedRequest &request, Json &store) {
        Json &rows = salaryList(store);
        const long long id = salaryPathId(request);
        const Json *row = rowById(rows, id);
        if (!row) return Reply::error(404, "Salary record not found.");
        // Deletion is refused while paidAmount reads as nonzero; a missing paidAmount counts as 0.
        if (number(row->value("paidAmount", Json(0))) != 0)
          return Reply::error(422, "A salary with payments cannot be deleted.");
        // Erase-remove drops every row carrying this id, not just the one found above.
        rows.erase(
            std::remove_if(rows.begin(), rows.end(),
                           [id](const Json &r) { return integer(r.value("id", Json())) == id; }),
            rows.end());
        return Reply::json(Json{{"message", "Salary record deleted."}});
      });
}

// Replaces any existing "salaries" value with four demo rows and sets worked hours for employees 2
// and 13, which the prefill reads.
void addSalaryDemo(Json &store) {
  store["salaries"] = parseJson(std::string_view(R"([
    {"id": 1, "employeeId": 2, "month": "2025-03", "baseSalary": "25000.00",
     "deductions": "0.00", "bonuses": "1000.00", "overtimeAmount": "500.00",
     "overtimeMinutes": 90, "totalAmount": "26500.00", "paidAmount": "15000.00",
     "remainingAmount": "11500.00", "status": "partial", "paymentMethodId": 1,
     "paidAt": "2025-03-31", "notes": "Rest after Eid"},
    {"id": 2, "employeeId": 3, "month": "2025-03", "baseSalary": "45000.00",
     "deductions": "0.00", "bonuses": "0.00", "overtimeAmount": "0.00", "overtimeMinutes": 0,
     "totalAmount": "45000.00", "paidAmount": "45000.00", "remainingAmount": "0.00",
     "status": "paid", "paymentMethodId": 3, "paidAt": "2025-03-30", "notes": null},
    {"id": 3, "employee_id": 13, "month": "2025-04", "base_salary": "32000.50",
     "deductions": "1200.50", "bonuses": "0", "overtime_amount": "0", "overtime_minutes": 45,
     "total_amount": "30800.00", "paid_amount": "0.00", "remaining_amount": "30800.00",
     "status": "pending", "payment_method_id": null, "paid_at": null, "notes": null},
    {"id": 4, "employeeId": 4, "month": "2025-05", "baseSalary": 15000, "deductions": 0,
     "bonuses": 0, "overtimeAmount": 0, "totalAmount": 15000, "paidAmount": 0,
     "remainingAmount": 15000, "paymentMethodId": null, "paidAt": null, "notes": null}
  ])"));
  store["salaryWorkedHours"] = parseJson(std::string_view(R"({"2": 196.5, "13": 130})"));
}

} // namespace kordal::fake::detail
