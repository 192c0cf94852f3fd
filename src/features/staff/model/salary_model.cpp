/*
 * Reads salary rows into typed values, then filters and totals them for the payroll page. It also
 * turns the salary form into live figures and a request body. Form amounts go through fieldPaisa,
 * so figures and body are computed in whole paisa and only turned back into decimals at the end.
 * salaryFigures feeds both the form's display and salaryPayload, which keeps the sent total, paid
 * amount and status in step. The prefill part builds a request from the form's employee and month;
 * salaryPrefillMatches lets the caller drop an answer that arrives after those fields changed, and
 * salaryPrefillFill and salaryPanelLines read that answer.
 */
#include "features/staff/model/salary_model.h"

#include "core/number_format.h"
#include "core/typed_number.h"
#include "features/staff/model/staff_model.h"
#include "features/staff/salary_texts.h"

#include <QRegularExpression>

#include <algorithm>

namespace kordal::staff {

namespace {

// An empty snake key means the field has a single spelling and is read directly.
Json salaryField(const Json &row, std::string_view camel, std::string_view snake = {}) {
  if (snake.empty()) return jsonAt(row, camel);
  return jsonFirst(row, {camel, snake});
}

// A null amount becomes the text "0"; any other value, number or text, passes through unchanged
// for the caller to read.
Json rawAmount(const Json &row, std::string_view camel, std::string_view snake = {}) {
  Json value = salaryField(row, camel, snake);
  if (value.is_null()) return Json("0");
  return value;
}

std::optional<QString> salaryText(const Json &row, std::string_view camel,
                                  std::string_view snake = {}) {
  return jsonTextOrNull(salaryField(row, camel, snake));
}

// A whole number typed or stored as text; none when it is not one.
std::optional<qint64> wholeNumberOf(const QString &text) {
  // toLongLong refuses "12.0", "12a" and empty text after trimming, and accepts a sign, so "-3"
  // gives -3.
  bool ok = false;
  const qint64 value = text.trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return value;
}

// A typed amount in whole paisa: blank is 0, a text the reader refuses counts as 0 (the form
// refuses to save it; see salaryAmountsReadable).
long long fieldPaisa(const QString &text) {
  return paisaOf(readTypedNumber(text, kTypedMoney).value_or(0.0));
}

// Goes through whole paisa first, so amounts sent in the body are rounded the same way as the
// figures.
double fieldNumber(const QString &text) { return static_cast<double>(fieldPaisa(text)) / 100; }

QString pick(const BilingualText &text, bool bengali) {
  return bengali ? text.bengali() : text.english();
}

} // namespace

// --- Salary rows ---------------------------------------------------------

qint64 salaryEmployeeId(const Json &row) {
  return jsonInt(salaryField(row, "employeeId", "employee_id"));
}
Json salaryBase(const Json &row) { return rawAmount(row, "baseSalary", "base_salary"); }
Json salaryBonuses(const Json &row) { return rawAmount(row, "bonuses"); }
Json salaryDeductions(const Json &row) { return rawAmount(row, "deductions"); }
Json salaryOvertimeAmount(const Json &row) {
  return rawAmount(row, "overtimeAmount", "overtime_amount");
}
Json salaryTotal(const Json &row) { return rawAmount(row, "totalAmount", "total_amount"); }
Json salaryPaid(const Json &row) { return rawAmount(row, "paidAmount", "paid_amount"); }
Json salaryRemaining(const Json &row) {
  return rawAmount(row, "remainingAmount", "remaining_amount");
}
qint64 salaryOvertimeMinutes(const Json &row) {
  return jsonInt(salaryField(row, "overtimeMinutes", "overtime_minutes"));
}
// Any status text present is kept as written, so an unknown status still filters and labels as
// itself.
QString salaryStatusOf(const Json &row) {
  return salaryText(row, "status").value_or(QStringLiteral("pending"));
}
// optionalId turns a null, empty text or 0 id into none.
std::optional<qint64> salaryPaymentMethodId(const Json &row) {
  return optionalId(salaryField(row, "paymentMethodId", "payment_method_id"));
}
std::optional<QString> salaryPaidAt(const Json &row) {
  return salaryText(row, "paidAt", "paid_at");
}
std::optional<QString> salaryNotes(const Json &row) { return salaryText(row, "notes"); }

// The tone is looked up first, so a status outside the three known ones gets neutral through
// toneOf and shows its raw code in both languages.
OrderLabel salaryStatusLabel(const QString &status) {
  const OrderTone tone = toneOf(salaryStatusTones(), status);
  const auto label = [tone](const BilingualText &text) {
    return OrderLabel{text.english(), text.bengali(), tone};
  };
  if (status == u"paid") return label(SalaryText::paid);
  if (status == u"partial") return label(SalaryText::partial);
  if (status == u"pending") return label(SalaryText::pending);
  return {status, status, tone};
}

// Uses integer division and remainder, so negative minutes give negative parts: -75 gives "-1h
// -15m".
QString overtimeHoursText(qint64 minutes) {
  const qint64 hours = minutes / 60;
  const qint64 rest = minutes % 60;
  QString text = QString::number(hours) + u'h';
  if (rest != 0) text += u' ' + QString::number(rest) + u'm';
  return text;
}

// The amount suffix is left out when looseDouble reads 0 or below, so 90 minutes with amount "0"
// reads "1h 30m".
QString salaryOvertimeText(const Json &row) {
  QString text = overtimeHoursText(salaryOvertimeMinutes(row));
  const Json amount = salaryOvertimeAmount(row);
  if (looseDouble(amount) > 0) text += QStringLiteral(" · ") + moneyText(amount);
  return text;
}

// --- Payroll page --------------------------------------------------------

Json filterSalaries(const Json &rows, const QString &month, const QString &status) {
  // A row must pass both filters. The month is the row's month text compared exactly.
  Json kept = Json::array();
  if (!rows.is_array()) return kept;
  for (const Json &row : rows) {
    if (month != u"all" && salaryMonth(row) != month) continue;
    if (status != u"all" && salaryStatusOf(row) != status) continue;
    kept.push_back(row);
  }
  return kept;
}

// Keeps each month once in order of first appearance, then sorts in descending text order, which
// for yyyy-MM puts the newest first.
QStringList salaryMonthOptions(const Json &rows) {
  QStringList months;
  if (!rows.is_array()) return months;
  for (const Json &row : rows) {
    const QString month = salaryMonth(row);
    if (!month.isEmpty() && !months.contains(month)) months.push_back(month);
  }
  std::sort(months.begin(), months.end(), std::greater<QString>());
  return months;
}

// Sums the doubles as read; unlike the form's figures, these totals are not rounded to whole
// paisa.
SalaryTotals salaryTotals(const Json &rows) {
  SalaryTotals totals;
  if (!rows.is_array()) return totals;
  for (const Json &row : rows) {
    totals.total += looseDouble(salaryTotal(row));
    totals.paid += looseDouble(salaryPaid(row));
    totals.remaining += looseDouble(salaryRemaining(row));
  }
  return totals;
}

// An exact comparison with 0, so any positive or negative paid amount blocks deletion.
bool salaryNothingPaid(const Json &row) { return looseDouble(salaryPaid(row)) == 0; }

QString salaryCsvAmount(const Json &amount) { return dartDoubleText(looseDouble(amount)); }

// --- Salary form ---------------------------------------------------------

SalaryFormValues salaryFormValues(const std::optional<Json> &editing, const QString &newMonth) {
  // A new record keeps the struct's defaults (a blank base and "0" in the other four amounts) and
  // takes only the month.
  SalaryFormValues values;
  if (!editing) {
    values.month = newMonth;
    return values;
  }
  const Json &row = *editing;
  values.employeeId = QString::number(salaryEmployeeId(row));
  values.month = salaryMonth(row);
  // A missing or 0 payment method leaves the field blank rather than showing "0".
  if (const auto method = salaryPaymentMethodId(row))
    values.paymentMethodId = QString::number(*method);
  values.paidAt = salaryPaidAt(row).value_or(QString());
  // Amounts go through looseDouble and amountText, so a stored amount is shown in the form's
  // number format rather than as sent.
  values.base = amountText(looseDouble(salaryBase(row)));
  values.deductions = amountText(looseDouble(salaryDeductions(row)));
  values.bonuses = amountText(looseDouble(salaryBonuses(row)));
  values.overtimeAmount = amountText(looseDouble(salaryOvertimeAmount(row)));
  values.paidAmount = amountText(looseDouble(salaryPaid(row)));
  values.notes = salaryNotes(row).value_or(QString());
  return values;
}

SalaryFigures salaryFigures(const SalaryFormValues &values) {
  // Sums in paisa and clamps at 0: base 1000 with deductions 1200 gives total 0. Paid is then
  // capped at the total: paid 500 against a total of 800 leaves 300 and gives partial, while paid
  // 900 is capped to 800, leaves 0 and gives paid. A negative paid amount stays negative, counts
  // as pending and makes the remaining exceed the total.
  const long long total =
      std::max(0LL, fieldPaisa(values.base) + fieldPaisa(values.bonuses) +
                        fieldPaisa(values.overtimeAmount) - fieldPaisa(values.deductions));
  const long long paid = std::min(fieldPaisa(values.paidAmount), total);
  const long long remaining = total - paid;
  SalaryFigures figures;
  figures.total = static_cast<double>(total) / 100;
  figures.paid = static_cast<double>(paid) / 100;
  figures.remaining = static_cast<double>(remaining) / 100;
  if (paid > 0)
    figures.status = remaining > 0 ? QStringLiteral("partial") : QStringLiteral("paid");
  else
    figures.status = QStringLiteral("pending");
  return figures;
}

// Blank fields pass, and every other amount must be read by readTypedNumber as money. The ids,
// month, date and notes are not checked here.
bool salaryAmountsReadable(const SalaryFormValues &values) {
  for (const QString *text : {&values.base, &values.bonuses, &values.overtimeAmount,
                              &values.deductions, &values.paidAmount}) {
    if (!typedNumberBlank(*text) && !readTypedNumber(*text, kTypedMoney)) return false;
  }
  return true;
}

// Each amount is sent as a two-decimal text from formatFixed2, never as a JSON number. Total, paid
// and remaining come from salaryFigures rather than from the typed fields, so a paid amount above
// the total is sent capped.
Json salaryPayload(const SalaryFormValues &values, const QString &today) {
  const SalaryFigures figures = salaryFigures(values);
  const auto text = [](const QString &value) { return Json(value.toStdString()); };
  const auto idOrNull = [](const QString &value) {
    const auto id = wholeNumberOf(value);
    return id ? Json(*id) : Json(nullptr);
  };
  Json body = Json::object();
  body["employeeId"] = idOrNull(values.employeeId);
  // The month is trimmed but its shape is not checked.
  body["month"] = text(values.month.trimmed());
  body["baseSalary"] = text(formatFixed2(fieldNumber(values.base)));
  body["deductions"] = text(formatFixed2(fieldNumber(values.deductions)));
  body["bonuses"] = text(formatFixed2(fieldNumber(values.bonuses)));
  body["overtimeAmount"] = text(formatFixed2(fieldNumber(values.overtimeAmount)));
  body["totalAmount"] = text(formatFixed2(figures.total));
  body["paidAmount"] = text(formatFixed2(figures.paid));
  body["remainingAmount"] = text(formatFixed2(figures.remaining));
  body["status"] = text(figures.status);
  body["paymentMethodId"] = idOrNull(values.paymentMethodId);
  // Depends on the capped paid figure: with a total of 0, any typed paid amount becomes 0, and
  // paidAt is null even when a day was picked.
  if (figures.paid > 0) {
    const QString day = values.paidAt.trimmed();
    body["paidAt"] = text(day.isEmpty() ? today : day);
  } else {
    body["paidAt"] = nullptr;
  }
  const QString notes = values.notes.trimmed();
  body["notes"] = notes.isEmpty() ? Json(nullptr) : text(notes);
  return body;
}

// --- Prefill -------------------------------------------------------------

std::optional<SalaryPrefillRequest> salaryPrefillRequest(const QString &employeeId,
                                                         const QString &month) {
  // An id text that is not a whole number becomes 0 and is refused just like an explicit 0.
  const qint64 id = wholeNumberOf(employeeId).value_or(0);
  const QString trimmed = month.trimmed();
  // The pattern checks the shape only, so a month part such as 99 still passes.
  static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d{2}$"));
  if (id == 0 || !pattern.match(trimmed).hasMatch()) return std::nullopt;
  SalaryPrefillRequest request;
  request.employeeId = id;
  request.month = trimmed;
  // Both the key and the path carry the parsed id and the trimmed month, so a cached answer is
  // reused only for the same employee and month.
  request.cacheKey = QStringLiteral("salary-prefill-%1_%2").arg(id).arg(trimmed);
  request.path =
      QStringLiteral("/api/tenant/salaries/prefill?employeeId=%1&month=%2").arg(id).arg(trimmed);
  return request;
}

bool salaryPrefillMatches(const SalaryPrefillRequest &request, const QString &employeeId,
                          const QString &month) {
  // Compares the parsed id, so " 7" and "7" both match a request for 7. An answer to an earlier
  // choice of employee or month fails this check.
  return wholeNumberOf(employeeId).value_or(0) == request.employeeId &&
         month.trimmed() == request.month;
}

bool salaryPrefillHourBased(const Json &answer) { return jsonBool(jsonAt(answer, "hourBased")); }

qint64 salaryPrefillOvertimeMinutes(const Json &answer) {
  return jsonInt(jsonAt(answer, "overtimeMinutes"));
}

// The base is filled only when it is positive, so a missing or 0 base leaves the typed base alone.
// The deductions are written whenever hourBased is true, possibly as 0.
SalaryPrefillFill salaryPrefillFill(const Json &answer) {
  SalaryPrefillFill fill;
  const double base = looseDouble(jsonAt(answer, "baseSalary"));
  if (base > 0) fill.base = amountText(base);
  if (salaryPrefillHourBased(answer))
    fill.deductions = amountText(looseDouble(jsonAt(answer, "suggestedDeduction")));
  return fill;
}

// Builds the three lines from the answer's numbers through amountText and moneyText. The hours
// line reads as hours label, effective / expected, then the expected-for label with daysInMonth
// and a day unit chosen by pluralOf on that count.
SalaryPanelLines salaryPanelLines(const Json &answer, bool bengali) {
  const auto amount = [&answer](std::string_view key) {
    return amountText(looseDouble(jsonAt(answer, key)));
  };
  const auto days = [bengali](double count) {
    return pick(pluralOf(count, SalaryText::dayUnit, SalaryText::daysUnit), bengali);
  };
  SalaryPanelLines lines;
  lines.hours = pick(SalaryText::hours, bengali) + QStringLiteral(": ") + amount("effectiveHours") +
                QStringLiteral(" / ") + amount("expectedHours") + QStringLiteral(" (") +
                pick(SalaryText::expectedFor, bengali) + u' ' +
                QString::number(jsonInt(jsonAt(answer, "daysInMonth"))) + u' ' +
                days(double(jsonInt(jsonAt(answer, "daysInMonth")))) + u')';
  lines.worked =
      pick(SalaryText::worked, bengali) + QStringLiteral(": ") + amount("workedHours") + u'h';
  // The paid-leave part appears only when paidLeaveHours is above 0, and its unit is chosen by
  // pluralOf on paidLeaveDays.
  if (looseDouble(jsonAt(answer, "paidLeaveHours")) > 0) {
    lines.worked += QStringLiteral(" · ") + pick(SalaryText::paidLeaveCredit, bengali) +
                    QStringLiteral(": ") + amount("paidLeaveHours") + QStringLiteral("h (") +
                    amount("paidLeaveDays") + u' ' +
                    days(looseDouble(jsonAt(answer, "paidLeaveDays"))) + u')';
  }
  lines.worked += QStringLiteral(" · ") + pick(SalaryText::suggestedBase, bengali) +
                  QStringLiteral(": ") + moneyText(jsonAt(answer, "proratedSalary"));
  const Json deduction = jsonAt(answer, "suggestedDeduction");
  // A deduction above 0 shows its amount; otherwise the hours-completed text is shown. The
  // auto-filled note is appended in both cases.
  lines.deduction = looseDouble(deduction) > 0 ? pick(SalaryText::autoDeduction, bengali) +
                                                     QStringLiteral(": ") + moneyText(deduction)
                                               : pick(SalaryText::hoursCompleted, bengali);
  lines.deduction += u' ' + pick(SalaryText::autoFilled, bengali);
  return lines;
}

} // namespace kordal::staff
