#pragma once
// Readers of reservation rows (JSON objects from "/api/tenant/reservations"), the status
// vocabulary, table labels and options, the day text, and the pure parts of the reservation
// form: the branch and table choices, the pickers' starts and the payload. Where two keys are
// named, the camelCase one is read first and the snake_case one when it is missing or null.
// Nothing here throws.

#include "core/json.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace kordal {

// None when the value is missing or null, or when jsonInt of it is 0.
std::optional<qint64> optionalId(const Json &value);

qint64 reservationId(const Json &row);
// Trimmed; "" when missing, blank or "null".
QString reservationCustomerName(const Json &row);
// Trimmed texts; none when missing, blank or "null".
std::optional<QString> reservationCustomerPhone(const Json &row);
std::optional<QString> reservationCustomerEmail(const Json &row);
std::optional<QString> reservationDate(const Json &row);
std::optional<QString> reservationTime(const Json &row);
std::optional<QString> reservationSpecialRequests(const Json &row);
// jsonInt of "partySize"/"party_size"; 0 when missing.
qint64 reservationPartySize(const Json &row);
// Trimmed "status"; "pending" when missing, blank or "null".
QString reservationStatus(const Json &row);
std::optional<qint64> reservationTableId(const Json &row);
std::optional<qint64> reservationBranchId(const Json &row);
// The date, a space, the time; a missing part counts as "".
QString reservationWhen(const Json &row);

// "pending", "confirmed", "cancelled", in this order.
const QStringList &reservationStatuses();

struct ReservationText {
  QString en;
  QString bn;
};
// The label of a status (compared exactly); any other text humanized ("no_show" is "No Show"),
// the same in both languages; "" stays "".
ReservationText reservationStatusText(const QString &status);

// Table id to its label: the table number, else the trimmed name, else the word for a table
// ("Table"), a blank and the id. A later row with the same id wins.
QMap<qint64, QString> tableLabelsById(const Json &tables, const QString &tableWord);
// None without a table; else its label, or the word for a table, a blank and the id when no
// loaded table has it ("Table 42").
std::optional<QString> tableDisplay(const Json &row, const QMap<qint64, QString> &labels,
                                    const QString &tableWord);

// The first ten characters read as an ISO date, written "MMM d, yyyy" in US English; a text
// that does not read stays as it is; none gives "—".
QString reservationDayText(const std::optional<QString> &text);

// The table number and the name (once when equal) joined by " · ", else "#" and the id, then
// the capacity in brackets: "T3 · Window (4)".
QString tableOptionLabel(const Json &table);

struct ReservationOption {
  QString value;
  QString label;
  bool operator==(const ReservationOption &) const = default;
};
// The tables of the branch (all tables when branchId is ""), bookable ones first (jsonBool of
// "isBookable"/"is_bookable"), then by capacity; ties keep the loaded order.
QList<ReservationOption> reservationTableOptions(const Json &tables, const QString &branchId);

// The decimal id of the first branch whose "isMain"/"is_main" is true by jsonBool, else of the
// first branch; "" without branches.
QString reservationDefaultBranchId(const Json &branches);

// The form's branch and table choice: a branch id in decimal or ""; a table id or "none".
struct ReservationPlace {
  QString branchId;
  QString tableId = QStringLiteral("none");
  bool operator==(const ReservationPlace &) const = default;
};
// A table chosen: a loaded table with a branch moves the branch to it.
ReservationPlace withTableChosen(const ReservationPlace &place, const QString &value,
                                 const Json &tables);
// A branch chosen: the table stays only when it is loaded and of that branch.
ReservationPlace withBranchChosen(const ReservationPlace &place, const QString &value,
                                  const Json &tables);

// Where the time picker starts: "H:M" with exactly two parts (hour 12 and minute 0 where a
// part does not read as a number); 12:00 for any other shape.
QTime reservationPickerTime(const QString &text);
// The draft date as a day; today when it is empty or does not read.
QDate reservationPickerDay(const QString &text, const QDate &today);
// 1 January of the year before today's to 1 January three years after it.
std::pair<QDate, QDate> reservationDayRange(const QDate &today);
// "yyyy-MM-dd", the year with at least four digits.
QString pickedDayText(const QDate &day);

// What the form sends, as its fields and draft hold it.
struct ReservationFormValues {
  QString customerName;
  QString customerPhone;
  QString customerEmail;
  QString partySize;
  QString date;
  QString time;
  QString branchId;
  QString tableId = QStringLiteral("none");
  QString status = QStringLiteral("pending");
  QString specialRequests;
};

// The body of a create or update, every key present, in the form's order: trimmed texts (the
// e-mail and requests null when blank), the party size (1 when it does not read or is below 1),
// the date and time as they are, the branch and table ids as integers or null, the status.
Json reservationPayload(const ReservationFormValues &values);

} // namespace kordal
