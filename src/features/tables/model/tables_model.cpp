/*
 * Reads table rows with defaults, maps status and type codes to bilingual labels, orders tables
 * for the board, keeps the form's branch and floor choices consistent, and builds the body sent
 * for a table. On the tables page, visibleTables filters the rows first. tableFloorGroups then
 * groups them by floor, sorts each group with compareTablesForBoard and orders the groups by
 * orderOf.
 */
#include "features/tables/model/tables_model.h"

#include "core/typed_number.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kordal {

namespace tables {

namespace {

// One row feeds both the code lists and the labels, so adding a row adds a code and its two labels
// together.
struct Entry {
  const char *code;
  const char *en;
  const char *bn;
};

constexpr Entry kStatuses[] = {
    {"available", "Available", "খালি"},
    {"occupied", "Occupied", "ব্যবহৃত"},
    {"reserved", "Reserved", "রিজার্ভড"},
    {"maintenance", "Maintenance", "মেইনটেন্যান্স"},
};

constexpr Entry kTypes[] = {
    {"regular", "Regular", "সাধারণ"}, {"vip", "VIP", "ভিআইপি"},    {"family", "Family", "ফ্যামিলি"},
    {"couple", "Couple", "কাপল"},     {"party", "Party", "পার্টি"},
};

// Codes come out in array order.
template <std::size_t N> QStringList codesOf(const Entry (&entries)[N]) {
  QStringList codes;
  for (const Entry &entry : entries) codes << QString::fromUtf8(entry.code);
  return codes;
}

template <std::size_t N> TableText textOf(const Entry (&entries)[N], const QString &code) {
  for (const Entry &entry : entries)
    if (code == QLatin1String(entry.code))
      return {QString::fromUtf8(entry.en), QString::fromUtf8(entry.bn)};
  // Example: an unknown "patio" becomes "Patio" in both languages; an empty code stays empty.
  QString label = code;
  if (!label.isEmpty()) label[0] = label[0].toUpper();
  return {label, label};
}

} // namespace

const QStringList &tableStatuses() {
  // Built once, on the first call.
  static const QStringList codes = codesOf(kStatuses);
  return codes;
}

const QStringList &tableTypes() {
  static const QStringList codes = codesOf(kTypes);
  return codes;
}

TableText tableStatusText(const QString &status) { return textOf(kStatuses, status); }
TableText tableTypeText(const QString &type) { return textOf(kTypes, type); }

} // namespace tables

namespace {

// Only a null value gives the fallback; any other value, even empty text, goes through jsonText.
QString textOr(const Json &row, std::string_view key, const char *fallback) {
  const Json &value = jsonAt(row, key);
  if (value.is_null()) return QString::fromLatin1(fallback);
  return jsonText(value);
}

// The parts of a natural compare: maximal runs of ASCII digits and of anything else.
QList<QStringView> naturalParts(const QString &text) {
  QList<QStringView> parts;
  const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
  qsizetype start = 0;
  for (qsizetype i = 1; i <= text.size(); ++i) {
    if (i == text.size() || isDigit(text[i]) != isDigit(text[start])) {
      parts << QStringView(text).mid(start, i - start);
      start = i;
    }
  }
  return parts;
}

// A digit run too long for qint64 fails toLongLong and then compares as text.
std::optional<qint64> digitRun(QStringView part) {
  if (part.isEmpty() || part.front() < u'0' || part.front() > u'9') return std::nullopt;
  bool ok = false;
  const qint64 value = part.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return value;
}

// Reduces compare results of any size to -1, 0 or 1.
int sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

} // namespace

std::optional<QString> tableNumberOf(const Json &row) {
  return jsonTextOrNull(jsonFirst(row, {"tableNumber", "table_number"}));
}

QString tableLabel(const Json &row) {
  if (const auto number = tableNumberOf(row)) return *number;
  const QString name = rowName(row).trimmed();
  if (!name.isEmpty()) return name;
  return QString::number(tableRowId(row));
}

QString tableStatus(const Json &row) { return textOr(row, "status", "available"); }
QString tableType(const Json &row) { return textOr(row, "type", "regular"); }

std::optional<double> tableMinCharge(const Json &row) {
  const Json value = jsonFirst(row, {"minCharge", "min_charge"});
  // Blank text such as "  " counts as no minimum charge.
  if (value.is_null() || jsonText(value).trimmed().isEmpty()) return std::nullopt;
  return jsonDouble(value);
}

std::optional<qint64> tableFloorId(const Json &row) {
  const Json value = jsonFirst(row, {"floorId", "floor_id"});
  if (value.is_null()) return std::nullopt;
  const qint64 id = jsonInt(value);
  // A floor id of 0 counts as no floor.
  if (id == 0) return std::nullopt;
  return id;
}

bool tableIsBookable(const Json &row) {
  return branches::parseFlag(jsonFirst(row, {"isBookable", "is_bookable"}), true);
}

// Example: "T007" vs "T7" splits into "T","007" and "T","7"; 7 equals 7, so the result is 0. "10"
// vs "A" mixes a number with text, so they compare as text, and "1" comes before "A".
int compareNatural(const QString &a, const QString &b) {
  const QList<QStringView> left = naturalParts(a);
  const QList<QStringView> right = naturalParts(b);
  const qsizetype shared = std::min(left.size(), right.size());
  for (qsizetype i = 0; i < shared; ++i) {
    const auto x = digitRun(left[i]);
    const auto y = digitRun(right[i]);
    if (x && y) {
      if (*x != *y) return *x < *y ? -1 : 1;
      continue;
    }
    const int byText = sign(left[i].compare(right[i], Qt::CaseSensitive));
    if (byText != 0) return byText;
  }
  // Example: "A" vs "A1": the shared part is equal, so the one with fewer parts, "A", comes first.
  if (left.size() == right.size()) return 0;
  return left.size() < right.size() ? -1 : 1;
}

int compareTablesForBoard(const Json &a, const Json &b) {
  const qint64 x = sortOrderOf(a);
  const qint64 y = sortOrderOf(b);
  if (x != y) return x < y ? -1 : 1;
  const int byNumber =
      compareNatural(tableNumberOf(a).value_or(QString()), tableNumberOf(b).value_or(QString()));
  if (byNumber != 0) return byNumber;
  return sign(rowName(a).compare(rowName(b), Qt::CaseSensitive));
}

// Example: sortOrder 2 and floorNumber 3 give 2003. Groups without a known floor get infinity and
// so come last.
double orderOf(std::optional<qint64> floorId, const QMap<qint64, Json> &floorsById) {
  if (!floorId) return std::numeric_limits<double>::infinity();
  const auto floor = floorsById.constFind(*floorId);
  if (floor == floorsById.constEnd()) return std::numeric_limits<double>::infinity();
  return double(sortOrderOf(*floor)) * 1000.0 + double(floorNumberOf(*floor));
}

TablePlace tablePlaceAfterFloor(const TablePlace &place, const QString &floorId,
                                const Json &floors) {
  // The floor is always taken; the branch changes only when the floor is found and has a branch.
  TablePlace next = place;
  next.floorId = floorId;
  for (const Json &floor : jsonListRef(floors))
    if (QString::number(displayId(floor)) == floorId) {
      if (const auto branch = branchIdOf(floor)) next.branchId = QString::number(*branch);
      break;
    }
  return next;
}

TablePlace tablePlaceAfterBranch(const TablePlace &place, const QString &branchId,
                                 const Json &floors) {
  // stays remains false when no floor is chosen or the chosen floor is not among the floors.
  bool stays = false;
  if (!place.floorId.isEmpty())
    for (const Json &floor : jsonListRef(floors))
      if (QString::number(displayId(floor)) == place.floorId) {
        const auto branch = branchIdOf(floor);
        stays = branch && QString::number(*branch) == branchId;
        break;
      }
  TablePlace next;
  next.branchId = branchId;
  next.floorId = stays ? place.floorId : QString();
  return next;
}

Json floorsOfBranch(const Json &floors, const QString &branchId) {
  Json rows = Json::array();
  for (const Json &floor : jsonListRef(floors)) {
    // An empty branchId keeps every floor.
    if (!branchId.isEmpty()) {
      const auto branch = branchIdOf(floor);
      if (!branch || QString::number(*branch) != branchId) continue;
    }
    rows.push_back(floor);
  }
  return rows;
}

std::optional<qint64> tableSubmitBranch(const TablePlace &place, const Json &floors) {
  // A chosen branch that does not parse gives none, with no fallback to the floor's branch.
  if (!place.branchId.isEmpty()) {
    bool ok = false;
    const qint64 id = place.branchId.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return id;
  }
  for (const Json &floor : jsonListRef(floors))
    if (QString::number(displayId(floor)) == place.floorId) return branchIdOf(floor);
  return std::nullopt;
}

bool tableMinChargeReadable(const QString &text) {
  return typedNumberBlank(text) || readTypedNumber(text, kTypedMoney).has_value();
}

Json tablePayload(const TableFormValues &values, qint64 branchId) {
  // Example for capacity: "" and "-3" both end as 1, and " 8 " ends as 8.
  auto integerOr = [](const QString &text) -> std::optional<qint64> {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return value;
  };
  const QString name = values.name.trimmed();
  const QString number = values.tableNumber.trimmed();
  const auto floor = integerOr(values.floorId);
  const qint64 capacity = std::max<qint64>(integerOr(values.capacity).value_or(0), 1);
  const QString charge = values.minCharge.trimmed();
  Json minCharge;
  if (!charge.isEmpty()) {
    // A non-blank charge that cannot be read is sent as 0, not null.
    minCharge = readTypedNumber(charge, kTypedMoney).value_or(0.0);
  }
  Json body = Json::object();
  body["floorId"] = floor ? Json(*floor) : Json();
  body["branchId"] = branchId;
  body["name"] = name.toStdString();
  // The number falls back to the trimmed name, so it is empty only when both are blank.
  body["tableNumber"] = (number.isEmpty() ? name : number).toStdString();
  body["capacity"] = capacity;
  body["type"] = values.type.toStdString();
  body["status"] = values.status.toStdString();
  body["minCharge"] = minCharge;
  body["isBookable"] = values.isBookable;
  body["isActive"] = values.isActive;
  body["sortOrder"] = integerOr(values.sortOrder).value_or(0);
  return body;
}

QString tableMinChargeText(const Json &row) {
  const auto charge = tableMinCharge(row);
  return charge ? dartDoubleText(*charge) : QString();
}

Json visibleTables(const Json &tables, const QString &branchFilter, const QString &floorFilter,
                   const QString &statusFilter) {
  const QLatin1String all("all");
  // Turns a missing id into "null", so a filter of "null" selects the rows without a branch or
  // floor.
  auto idText = [](const std::optional<qint64> &id) {
    return id ? QString::number(*id) : QStringLiteral("null");
  };
  Json rows = Json::array();
  for (const Json &table : jsonListRef(tables)) {
    if (branchFilter != all && idText(branchIdOf(table)) != branchFilter) continue;
    if (floorFilter != all && idText(tableFloorId(table)) != floorFilter) continue;
    if (statusFilter != all && tableStatus(table) != statusFilter) continue;
    rows.push_back(table);
  }
  return rows;
}

QList<TableFloorGroup> tableFloorGroups(const Json &visible, const Json &floors) {
  QList<TableFloorGroup> groups;
  QHash<qint64, qsizetype> indexOf;
  // Index of the one group of tables without a floor; -1 until such a table appears.
  qsizetype unassigned = -1;
  for (const Json &table : jsonListRef(visible)) {
    const auto floor = tableFloorId(table);
    qsizetype at = -1;
    if (floor) {
      const auto found = indexOf.constFind(*floor);
      if (found != indexOf.constEnd()) at = *found;
    } else {
      at = unassigned;
    }
    // Groups are created in the order their first table appears.
    if (at < 0) {
      at = groups.size();
      groups.append(TableFloorGroup{floor, Json::array()});
      if (floor)
        indexOf.insert(*floor, at);
      else
        unassigned = at;
    }
    groups[at].tables.push_back(table);
  }
  QMap<qint64, Json> floorsById;
  for (const Json &floor : jsonListRef(floors)) floorsById.insert(displayId(floor), floor);
  for (TableFloorGroup &group : groups) {
    // stable_sort needs random-access iterators, so the rows are copied into a vector and put
    // back.
    std::vector<Json> rows(group.tables.begin(), group.tables.end());
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Json &a, const Json &b) { return compareTablesForBoard(a, b) < 0; });
    group.tables = Json(std::move(rows));
  }
  // Each key is paired with the group's index, so the stable sort keeps first-seen order among
  // equal keys, such as two unknown floors that both get infinity.
  std::vector<std::pair<double, qsizetype>> keys;
  keys.reserve(std::size_t(groups.size()));
  for (qsizetype i = 0; i < groups.size(); ++i)
    keys.emplace_back(orderOf(groups[i].floorId, floorsById), i);
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto &a, const auto &b) { return a.first < b.first; });
  QList<TableFloorGroup> ordered;
  ordered.reserve(groups.size());
  // Moving is fine because groups is not read after this loop.
  for (const auto &key : keys) ordered.append(std::move(groups[key.second]));
  return ordered;
}

} // namespace kordal
