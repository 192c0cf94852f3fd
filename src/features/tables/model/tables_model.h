#pragma once
// Readers of table rows (JSON objects from "/api/tenant/tables"), the status and type
// vocabularies, and the order of the table board. Where two keys are named, the camelCase one
// is read first and the snake_case one only when it is missing or null. Nothing here throws.

#include "core/json.h"
#include "features/branches/model/branches_model.h"

#include <QList>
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

// ---- the table form

// What the table form sends, as its fields and choices hold it.
struct TableFormValues {
  QString branchId;
  QString floorId;
  QString name;
  QString tableNumber;
  QString capacity;
  QString type;
  QString status;
  QString minCharge;
  bool isBookable = true;
  bool isActive = true;
  QString sortOrder;
};

// The branch and floor chosen in the table form, as decimal texts ("" for none).
struct TablePlace {
  QString branchId;
  QString floorId;
};

// A floor chosen: the floor is taken; its branch too when the floor is among the floors and has
// one.
TablePlace tablePlaceAfterFloor(const TablePlace &place, const QString &floorId,
                                const Json &floors);
// A branch chosen: the chosen floor stays only when it is among the floors and belongs to it.
TablePlace tablePlaceAfterBranch(const TablePlace &place, const QString &branchId,
                                 const Json &floors);
// The floors a branch offers: all for "", else those whose branch id is it.
Json floorsOfBranch(const Json &floors, const QString &branchId);
// The branch a table is sent with: the chosen one read as an integer, else the branch of the
// chosen floor among the floors; none when neither gives one.
std::optional<qint64> tableSubmitBranch(const TablePlace &place, const Json &floors);
// The body of a table create or update, keys in the form's order: the floor id (null when it is
// not an integer), the branch, the trimmed name, the trimmed number or else the name, the
// capacity (0 when unreadable, at least 1), type, status, the minimum charge (null when blank,
// else the amount read whole, 0 when refused), the flags and the sort order (0 when
// unreadable).
Json tablePayload(const TableFormValues &values, qint64 branchId);
// A blank minimum charge or one read whole as money ("1,500", not "1,50" or "12abc").
bool tableMinChargeReadable(const QString &text);
// The minimum charge as the form shows it: the number with ".0" kept for whole amounts; "" for
// none.
QString tableMinChargeText(const Json &row);

// ---- the tables page

// The tables that pass every filter that is not "all": the branch id, the floor id (both as
// decimal text, "null" for none) and the status; in loaded order.
Json visibleTables(const Json &tables, const QString &branchFilter, const QString &floorFilter,
                   const QString &statusFilter);

// A group of the board: the floor id (none for tables without one) and its tables in board
// order.
struct TableFloorGroup {
  std::optional<qint64> floorId;
  Json tables = Json::array();
};
// The visible tables grouped by floor, each group sorted with compareTablesForBoard, the groups
// ordered by orderOf over the loaded floors (ties keep the order of their first table).
QList<TableFloorGroup> tableFloorGroups(const Json &visible, const Json &floors);

} // namespace kordal
