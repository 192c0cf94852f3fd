#pragma once
// Readers of table rows (JSON objects from "/api/tenant/tables"), the status and type
// vocabularies, and the order of the table board. Where two keys are named, the camelCase one
// is read first and the snake_case one only when it is missing or null. Nothing here throws.

#include "core/json.h"
#include "features/branches/model/branches_model.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace kordal {

namespace tables {

// A visible text in both languages; the caller picks one (AppState::bilingual).
struct TableText {
  QString en;
  QString bn;
};

// "available", "occupied", "reserved", "maintenance", in this order.
const QStringList &tableStatuses();
// "regular", "vip", "family", "couple", "party", in this order.
const QStringList &tableTypes();
// The label of a code (compared exactly); an unknown code is itself with its first character
// upper-cased, the same in both languages.
TableText tableStatusText(const QString &status);
TableText tableTypeText(const QString &type);

} // namespace tables

// Trimmed "tableNumber"/"table_number"; none when missing, blank or "null".
std::optional<QString> tableNumberOf(const Json &row);
// The table number, else the trimmed name when not blank, else the id in decimal.
QString tableLabel(const Json &row);
// The text of "status", "available" when missing.
QString tableStatus(const Json &row);
// The text of "type", "regular" when missing.
QString tableType(const Json &row);
// jsonDouble of "minCharge"/"min_charge"; none when missing or its text is blank.
std::optional<double> tableMinCharge(const Json &row);
// jsonInt of "floorId"/"floor_id"; none when missing or 0.
std::optional<qint64> tableFloorId(const Json &row);
// parseFlag of "isBookable"/"is_bookable", true when missing.
bool tableIsBookable(const Json &row);

// Natural order: runs of ASCII digits that fit in 64 bits compare as integers ("T007" equals
// "T7"), all other runs as UTF-16 code units; with all runs equal, fewer runs come first.
// Negative, zero or positive.
int compareNatural(const QString &a, const QString &b);
// Tables inside one floor of the board: sort order, then compareNatural of the table numbers
// (none as ""), then the names by code units. Sort with std::stable_sort so ties keep the
// loaded order.
int compareTablesForBoard(const Json &a, const Json &b);
// The board key of a floor group: sortOrder × 1000 + floorNumber of its floor; +infinity for
// no floor or a floor not among the loaded ones. Equal keys keep their first table's order.
double orderOf(std::optional<qint64> floorId, const QMap<qint64, Json> &floorsById);

} // namespace kordal
