/*
 * Reads reservation rows, table lists and branch lists held as JSON and turns them into labels,
 * picker values and the body of a save request. Most field readers accept both camelCase and
 * snake_case keys, trying camelCase first. The place helpers keep the chosen table and branch
 * consistent with each other. reservationPayload writes camelCase keys only and sends null for an
 * absent branch, table, email or special requests.
 */
#include "features/reservations/model/reservations_model.h"

#include "core/iso_date.h"
#include "features/branches/model/branches_model.h"
#include "features/orders/model/orders_model.h"
#include "features/tables/model/tables_model.h"

#include <QLocale>

#include <algorithm>

namespace kordal {

namespace {

// A null camelCase value counts as missing, so the snake_case key is read next, and that lookup
// decides the result.
Json reservationField(const Json &row, std::string_view camel, std::string_view snake) {
  const Json &first = jsonAt(row, camel);
  if (!first.is_null()) return first;
  return jsonAt(row, snake);
}

std::optional<QString> reservationText(const Json &row, std::string_view camel,
                                       std::string_view snake) {
  return jsonTextOrNull(reservationField(row, camel, snake));
}

qint64 reservationTableBranch(const Json &table) {
  return jsonInt(jsonFirst(table, {"branchId", "branch_id"}));
}

// Matches by the id's decimal text, so a value like 07 finds no table with id 7. With duplicate
// ids the first match wins.
const Json *reservationTableById(const Json &tables, const QString &id) {
  for (const Json &table : jsonListRef(tables))
    if (QString::number(jsonInt(jsonAt(table, "id"))) == id) return &table;
  return nullptr;
}

// Whitespace around the number is ignored, so " 12 " gives 12, while "3.5", "" or "abc" give no
// value.
std::optional<qint64> reservationWholeNumber(const QString &text) {
  bool ok = false;
  const qint64 value = text.trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return value;
}

// Blank or whitespace-only text becomes JSON null rather than an empty string.
Json reservationTextOrNull(const QString &text) {
  const QString trimmed = text.trimmed();
  return trimmed.isEmpty() ? Json() : Json(trimmed.toStdString());
}

} // namespace

// An id of 0 is treated like a missing one, so a row with tableId 0 reads as having no table.
std::optional<qint64> optionalId(const Json &value) {
  if (value.is_null()) return std::nullopt;
  const qint64 id = jsonInt(value);
  if (id == 0) return std::nullopt;
  return id;
}

qint64 reservationId(const Json &row) { return jsonInt(jsonAt(row, "id")); }

QString reservationCustomerName(const Json &row) {
  return reservationText(row, "customerName", "customer_name").value_or(QString());
}
std::optional<QString> reservationCustomerPhone(const Json &row) {
  return reservationText(row, "customerPhone", "customer_phone");
}
std::optional<QString> reservationCustomerEmail(const Json &row) {
  return reservationText(row, "customerEmail", "customer_email");
}
std::optional<QString> reservationDate(const Json &row) {
  return reservationText(row, "reservationDate", "reservation_date");
}
std::optional<QString> reservationTime(const Json &row) {
  return reservationText(row, "reservationTime", "reservation_time");
}
std::optional<QString> reservationSpecialRequests(const Json &row) {
  return reservationText(row, "specialRequests", "special_requests");
}
qint64 reservationPartySize(const Json &row) {
  return jsonInt(reservationField(row, "partySize", "party_size"));
}
QString reservationStatus(const Json &row) {
  return jsonTextOrNull(jsonAt(row, "status")).value_or(QStringLiteral("pending"));
}
std::optional<qint64> reservationTableId(const Json &row) {
  return optionalId(reservationField(row, "tableId", "table_id"));
}
std::optional<qint64> reservationBranchId(const Json &row) {
  return optionalId(reservationField(row, "branchId", "branch_id"));
}

// Missing parts become empty, so a row with neither date nor time gives a single space.
QString reservationWhen(const Json &row) {
  return reservationDate(row).value_or(QString()) + u' ' + reservationTime(row).value_or(QString());
}

const QStringList &reservationStatuses() {
  static const QStringList statuses{QStringLiteral("pending"), QStringLiteral("confirmed"),
                                    QStringLiteral("cancelled")};
  return statuses;
}

// Known statuses get fixed English and Bengali labels, and an empty status gives a default
// ReservationText. Any other status is humanized and used for both languages alike.
ReservationText reservationStatusText(const QString &status) {
  if (status == QLatin1String("pending"))
    return {QStringLiteral("Pending"), QString::fromUtf8("অপেক্ষমাণ")};
  if (status == QLatin1String("confirmed"))
    return {QStringLiteral("Confirmed"), QString::fromUtf8("নিশ্চিত")};
  if (status == QLatin1String("cancelled"))
    return {QStringLiteral("Cancelled"), QString::fromUtf8("বাতিল")};
  if (status.isEmpty()) return {};
  const QString label = humanize(status);
  return {label, label};
}

// Labels prefer the table number, then the name, then tableWord and the id. For example, a table
// with id 7 and neither number nor name, under tableWord Table, reads "Table 7". With duplicate
// ids, QMap::insert keeps the later table's label.
QMap<qint64, QString> tableLabelsById(const Json &tables, const QString &tableWord) {
  QMap<qint64, QString> labels;
  for (const Json &table : jsonListRef(tables)) {
    const qint64 id = jsonInt(jsonAt(table, "id"));
    QString label;
    if (const auto number = tableNumberOf(table))
      label = *number;
    else if (const auto name = jsonTextOrNull(jsonAt(table, "name")))
      label = *name;
    else
      label = tableWord + u' ' + QString::number(id);
    labels.insert(id, label);
  }
  return labels;
}

std::optional<QString> tableDisplay(const Json &row, const QMap<qint64, QString> &labels,
                                    const QString &tableWord) {
  const auto id = reservationTableId(row);
  if (!id) return std::nullopt;
  const auto found = labels.constFind(*id);
  if (found != labels.constEnd()) return *found;
  return tableWord + u' ' + QString::number(*id);
}

QString reservationDayText(const std::optional<QString> &text) {
  if (!text) return QStringLiteral("—");
  // Only the first ten characters are parsed, which drops any time part after the date. Text that
  // does not parse is shown as it is. The output is always formatted with a US English locale,
  // whatever the app's language.
  const auto parsed = parseIsoDateTime(QStringView(*text).left(10));
  if (!parsed) return *text;
  return QLocale(QLocale::English, QLocale::UnitedStates)
      .toString(parsed->date(), QStringLiteral("MMM d, yyyy"));
}

// Number and name are joined with a middle dot, and the name is dropped when it equals the number;
// with neither, the label is # and the id. A table numbered 5, named Patio, with capacity 4 gives
// "5 · Patio (4)"; one numbered 5 and named 5 gives "5 (4)".
QString tableOptionLabel(const Json &table) {
  const QString number = tableNumberOf(table).value_or(QString());
  const QString name = jsonTextOrNull(jsonAt(table, "name")).value_or(QString());
  QStringList parts;
  if (!number.isEmpty()) parts << number;
  if (!name.isEmpty() && name != number) parts << name;
  QString label = parts.join(QStringLiteral(" · "));
  if (label.isEmpty()) label = u'#' + QString::number(jsonInt(jsonAt(table, "id")));
  return label + QStringLiteral(" (") + QString::number(jsonInt(jsonAt(table, "capacity"))) + u')';
}

QList<ReservationOption> reservationTableOptions(const Json &tables, const QString &branchId) {
  std::vector<const Json *> kept;
  // An empty branchId keeps every table. Otherwise a table is kept only when its branch id, as
  // text, equals branchId.
  for (const Json &table : jsonListRef(tables))
    if (branchId.isEmpty() || QString::number(reservationTableBranch(table)) == branchId)
      kept.push_back(&table);
  auto bookable = [](const Json *table) {
    return jsonBool(jsonFirst(*table, {"isBookable", "is_bookable"}));
  };
  // Bookable tables come first, then tables by ascending capacity, and stable_sort keeps the list
  // order for tables equal on both. For example, an unbookable 3-seat table, a bookable 6 and a
  // bookable 2 sort as 2, 6, 3.
  std::stable_sort(kept.begin(), kept.end(), [&](const Json *a, const Json *b) {
    const bool ba = bookable(a);
    const bool bb = bookable(b);
    if (ba != bb) return ba;
    return tableCapacity(*a) < tableCapacity(*b);
  });
  QList<ReservationOption> options;
  for (const Json *table : kept)
    options.push_back({QString::number(jsonInt(jsonAt(*table, "id"))), tableOptionLabel(*table)});
  return options;
}

QString reservationDefaultBranchId(const Json &branches) {
  const Json &rows = jsonListRef(branches);
  // The first branch flagged as main wins. With none flagged, the first listed branch is used, and
  // an empty list gives an empty id.
  for (const Json &branch : rows)
    if (jsonBool(jsonFirst(branch, {"isMain", "is_main"})))
      return QString::number(jsonInt(jsonAt(branch, "id")));
  if (rows.empty()) return QString();
  return QString::number(jsonInt(jsonAt(rows.front(), "id")));
}

ReservationPlace withTableChosen(const ReservationPlace &place, const QString &value,
                                 const Json &tables) {
  ReservationPlace next = place;
  next.tableId = value;
  // Choosing no table leaves the branch as it was. A known table moves the branch to the table's
  // own branch, unless that branch id is 0.
  if (value == QLatin1String("none")) return next;
  if (const Json *table = reservationTableById(tables, value)) {
    const qint64 branch = reservationTableBranch(*table);
    if (branch != 0) next.branchId = QString::number(branch);
  }
  return next;
}

ReservationPlace withBranchChosen(const ReservationPlace &place, const QString &value,
                                  const Json &tables) {
  bool keep = false;
  // The table is kept only when it is known and already belongs to the new branch; otherwise it is
  // reset to none. A branch change therefore never leaves a table from another branch selected.
  if (place.tableId != QLatin1String("none"))
    if (const Json *table = reservationTableById(tables, place.tableId))
      keep = QString::number(reservationTableBranch(*table)) == value;
  ReservationPlace next = place;
  next.branchId = value;
  if (!keep) next.tableId = QStringLiteral("none");
  return next;
}

QTime reservationPickerTime(const QString &text) { return pickerTimeOrNoon(text); }

QDate reservationPickerDay(const QString &text, const QDate &today) {
  if (text.isEmpty()) return today;
  const auto parsed = parseIsoDateTime(text);
  return parsed ? parsed->date() : today;
}

std::pair<QDate, QDate> reservationDayRange(const QDate &today) {
  // Spans from the first day of last year up to the first day of the year three years ahead.
  return {QDate(today.year() - 1, 1, 1), QDate(today.year() + 3, 1, 1)};
}

QString pickedDayText(const QDate &day) {
  // Pads the year to four digits and the month and day to two, giving a yyyy-MM-dd text.
  return QStringLiteral("%1-%2-%3")
      .arg(day.year(), 4, 10, QLatin1Char('0'))
      .arg(day.month(), 2, 10, QLatin1Char('0'))
      .arg(day.day(), 2, 10, QLatin1Char('0'));
}

Json reservationPayload(const ReservationFormValues &values) {
  Json body = Json::object();
  // Name and phone are trimmed but stay strings, so blank ones go out as empty strings, not null.
  body["customerName"] = values.customerName.trimmed().toStdString();
  body["customerPhone"] = values.customerPhone.trimmed().toStdString();
  body["customerEmail"] = reservationTextOrNull(values.customerEmail);
  const auto party = reservationWholeNumber(values.partySize);
  // A party size that is missing, not a whole number or below 1 is sent as 1, so "0" and "four"
  // both become 1.
  body["partySize"] = party && *party >= 1 ? *party : 1;
  body["reservationDate"] = values.date.toStdString();
  body["reservationTime"] = values.time.toStdString();
  const auto branch =
      values.branchId.isEmpty() ? std::nullopt : reservationWholeNumber(values.branchId);
  body["branchId"] = branch ? Json(*branch) : Json();
  // The none choice, or a table id that is not a whole number, sends a null tableId.
  const auto table = values.tableId == QLatin1String("none")
                         ? std::nullopt
                         : reservationWholeNumber(values.tableId);
  body["tableId"] = table ? Json(*table) : Json();
  body["status"] = values.status.toStdString();
  body["specialRequests"] = reservationTextOrNull(values.specialRequests);
  return body;
}

} // namespace kordal
