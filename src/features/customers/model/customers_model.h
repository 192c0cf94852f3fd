#pragma once
// Readers of customer rows (JSON objects as the tenant API sends them), their display texts,
// the dues report rows, the form's phone check and payload, and the CSV import parser. Where a
// field has several keys they are tried in order and a later one is read only when every
// earlier one is missing or null (a blank text does not fall through). Nothing here throws.

#include "core/json.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kordal {

// jsonInt of "id".
qint64 customerId(const Json &row);
// Trimmed texts; none when missing, null, blank or "null".
std::optional<QString> customerNameOf(const Json &row);
// "phoneNumber", "phone_number", "phone".
std::optional<QString> customerPhoneOf(const Json &row);
std::optional<QString> customerEmailOf(const Json &row);
std::optional<QString> customerDobOf(const Json &row);
std::optional<QString> customerAddressOf(const Json &row);
// "createdAt", "created_at".
std::optional<QString> customerCreatedAtOf(const Json &row);
// "loyaltyPoints"/"loyalty_points", "totalOrders"/"total_orders": 0 when missing.
qint64 customerLoyaltyPoints(const Json &row);
qint64 customerTotalOrders(const Json &row);
// "ordersSumTotal"/"orders_sum_total", "ordersCount"/"orders_count": none when both keys are
// missing or null; a malformed value reads as 0.
std::optional<double> customerOrdersSumTotal(const Json &row);
std::optional<qint64> customerOrdersCount(const Json &row);

// The name, else the phone, else "#" and the id. Never empty.
QString customerLabel(const Json &row);
// The rows of a list answer: a list, or the "data" list of an object; elements as objects.
inline Json customerRows(const Json &reply) { return jsonRows(reply); }
inline Json customerRows(Json &&reply) { return jsonRows(std::move(reply)); }
// The round badge's letters: the first letters of the label's first two words; else the first
// two code units of a longer label; else the label; upper-cased.
QString customerInitials(const Json &row);

// "-" for none or ""; the text unchanged when it is not an ISO date or date-time; else "MMM d, y"
// of its calendar date: the UTC date for a text with a zone, the written date for one without.
QString customerDateText(const std::optional<QString> &text);
// "#,##0" of a whole number.
QString customerCountText(qint64 count);

// One row of the customer-dues report.
struct CustomerDue {
  qint64 customerId = 0;
  QString name;
  qint64 orders = 0;
  double totalDue = 0;
};
// "customerId"/"customer_id", "name" as it is ("—" when missing or null), "orders",
// "totalDue"/"total_due".
CustomerDue customerDueOf(const Json &row);
// A list, or the "dues" list of an object; else no rows.
QList<CustomerDue> customerDuesOf(const Json &reply);

// ---- the form

// At least 6 ASCII digits 0-9 once everything else is removed.
bool isValidPhone(const QString &text);

struct CustomerFormValues {
  QString phone;
  QString name;
  QString email;
  QString dob;
  QString address;
};
// {"name", "phoneNumber", "email", "dob", "address"}: trimmed, empty optional fields as null.
Json customerPayload(const CustomerFormValues &values);
// Where the date-of-birth picker opens and what it offers, for today's date.
struct DobPickerRange {
  QDate initial;
  QDate first;
  QDate last;
};
// First: 1 January 120 years back; last: today; initial: the stored "yyyy-MM-dd" date when it
// parses (brought inside the range), else 25 years back (29 February gives 28 February).
DobPickerRange dobPickerRange(const QString &storedDob, const QDate &today);
// "yyyy-MM-dd", zero-padded.
QString dobText(const QDate &date);

// ---- CSV import

struct CustomerImportRow {
  QString name;
  QString phone;
  QString email;
  bool operator==(const CustomerImportRow &) const = default;
};
// Trims Unicode whitespace and U+FEFF from both ends.
QString trimCsvText(QStringView text);
// The cells of one line: quotes group (also from mid-cell), "" inside quotes is one quote, a
// comma ends a cell; an open quote ends with the line; every cell trimmed.
QStringList splitCsvLine(QStringView line);
enum class CustomerImportProblem { noPhone, controlCharacter };
struct CustomerImportSkip {
  int line = 0; // in the text, counted from 1 with blank lines
  CustomerImportProblem problem = CustomerImportProblem::noPhone;
  bool operator==(const CustomerImportSkip &) const = default;
};
struct CustomerImportParse {
  QList<CustomerImportRow> rows;
  QList<CustomerImportSkip> skipped;
  bool headerDetected = false;
};
// The rows with a phone, in line order; a first line with a header word places the columns.
// A row without a phone, or with a control character (NUL, escape…) in a cell, is left out
// with its line and why.
CustomerImportParse parseCustomerImport(const QString &text);
QList<CustomerImportRow> parseCustomerCsv(const QString &text);
// {"customers": [{"name", "phone", "email"}, …]}.
Json customerImportPayload(const QList<CustomerImportRow> &rows);

// "/api/tenant/orders?search=<phone as a URI component>&perPage=100".
QString customerOrdersPath(const QString &phone);
// The customer's orders out of a list answer: its "customer" id matches, or its phone is the
// customer's exactly; greatest created-at text first (missing as "").
Json customerOrdersOf(const Json &reply, qint64 customerId, const QString &phone);

} // namespace kordal
