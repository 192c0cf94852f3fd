#pragma once
// Readers of branch, floor and table rows (JSON objects as the tenant API sends them), and the
// pure parts of the branch form: day labels, the time picker's start, the payload. Where two
// keys are named, the camelCase one is read first and the snake_case one when it is missing or
// null. A row that is not an object reads as an empty one; nothing here throws.

#include "core/json.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace kordal {

namespace branches {
// The flag rule of these rows: a boolean as it is; a number true unless 0; a text true when
// it is "1" or lower-cases to "true" (not trimmed: " true" is false); missing or null gives
// the fallback; a list or an object gives true.
bool parseFlag(const Json &value, bool fallback = false);
} // namespace branches

// The rows of a list answer: jsonRows.
inline Json rowsFrom(const Json &response) { return jsonRows(response); }
// jsonInt of "id".
inline qint64 branchId(const Json &row) { return displayId(row); }
inline qint64 tableRowId(const Json &row) { return displayId(row); }
// The text of "name" as it is; "" when missing or null.
inline QString branchName(const Json &row) { return rowName(row); }
inline QString floorName(const Json &row) { return rowName(row); }

// Trimmed texts; none when missing, null, blank or "null".
std::optional<QString> branchSlug(const Json &row);
std::optional<QString> branchLocation(const Json &row);
std::optional<QString> branchPhone(const Json &row);
std::optional<QString> branchEmail(const Json &row);
std::optional<QString> branchManagerName(const Json &row);
std::optional<QString> branchManagerPhone(const Json &row);
std::optional<QString> branchOpeningTime(const Json &row);
std::optional<QString> branchClosingTime(const Json &row);

// "monday" … "sunday", in this order.
const QStringList &weekDayKeys();
// An array: each element's text, empty ones dropped, in order, exactly as written. A text:
// trimmed, one "[" and one "]" taken off its ends, split at ",", each piece trimmed and rid of
// '"', empty pieces dropped.
QStringList branchWorkingDays(const Json &row);

// parseFlag of "isMain"/"is_main", false when missing.
bool branchIsMain(const Json &row);
// parseFlag of "isActive"/"is_active", true when missing (branch, floor and table rows).
bool branchIsActive(const Json &row);
// jsonInt of "sortOrder"/"sort_order".
qint64 sortOrderOf(const Json &row);
// jsonInt of "floorNumber"/"floor_number".
qint64 floorNumberOf(const Json &row);
// jsonInt of "capacity".
qint64 tableCapacity(const Json &row);
// jsonInt of "branchId"/"branch_id"; none when missing or 0.
std::optional<qint64> branchIdOf(const Json &row);

// jsonInt of "id" to the text of "name" ("" when missing); a later row with the same id wins.
QMap<qint64, QString> namesById(const Json &rows);
// The decimal id of the first main row, else of the first row; "" for no rows.
QString defaultBranchId(const Json &rows);

// parseFlag of "isDefault"/"is_default", false when missing.
bool floorIsDefault(const Json &row);
// Trimmed "description"; none when missing, blank or "null".
std::optional<QString> floorDescription(const Json &row);

// ---- the branch form

// The first three characters of the key with the first upper-cased ("monday" gives "Mon").
QString dayShortLabel(const QString &key);
// Where the time picker starts for a stored time: "H:M" with two parts, the hour 8 and the
// minute 0 where a part does not read as a number; 08:00 for any other shape ("09:00:00").
// An hour or minute out of range also starts at 08:00.
QTime pickerStartTime(const QString &text);
// "HH:mm", 24-hour, zero-padded.
QString pickedTimeText(const QTime &time);

// What the branch form sends, as its fields hold it.
struct BranchFormValues {
  QString name;
  QString slug;
  QString location;
  QString phone;
  QString email;
  QString managerName;
  QString managerPhone;
  QString openingTime;
  QString closingTime;
  QStringList workingDays;
  bool isMain = false;
  bool isActive = true;
  QString sortOrder;
};

// The body of a branch create or update, keys in the form's order: the trimmed name; the slug
// trimmed as typed, else slugify of the name; trimmed texts or null; the times or null when
// empty; the days as a list; the flags; the sort order as an integer (0 when blank or not a
// number).
Json branchPayload(const BranchFormValues &values);

// ---- the floor form

struct FloorFormValues {
  QString branchId;
  QString name;
  QString slug;
  QString floorNumber;
  QString description;
  bool isDefault = false;
  bool isActive = true;
  QString sortOrder;
};

// The body of a floor create or update: the branch id as an integer (null when it does not
// parse), the trimmed name, the trimmed slug else slugify of the name, the floor number (0 when
// blank or not a number), the trimmed description or null, the flags, the sort order (0 when
// blank or not a number).
Json floorPayload(const FloorFormValues &values);

} // namespace kordal
