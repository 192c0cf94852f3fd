/*
 * Reads branch, floor and table rows and builds the bodies the branch and floor forms send. Text
 * readers go through branchText, which reads one key, or a camelCase and snake_case pair, and
 * passes the value to jsonTextOrNull. Flags go through parseFlag with a fallback chosen per field.
 * The payload builders trim texts, turn blank ones into JSON null, derive an empty slug with
 * slugify and give unreadable integers a default. Apart from the weekday list built once on first
 * use, no state is shared.
 */
#include "features/branches/model/branches_model.h"

#include "core/slug.h"

namespace kordal {

namespace branches {

// Checks run in order: bool, then number, then text. For example 0.5 gives true, "TRUE" gives
// true, "yes" gives false, and a list or object falls through to the last line and gives true.
bool parseFlag(const Json &value, bool fallback) {
  if (value.is_boolean()) return value.get<bool>();
  // Comparing as a double covers both integers and fractions; 0 and -0.0 both read as false.
  if (value.is_number()) return value.get<double>() != 0.0;
  if (value.is_string()) {
    const QString text = QString::fromStdString(value.get_ref<const std::string &>());
    return text == QLatin1String("1") || text.toLower() == QLatin1String("true");
  }
  // A discarded value, the one a failed parse leaves, counts as missing and takes the fallback.
  if (value.is_null() || value.is_discarded()) return fallback;
  return true;
}

} // namespace branches

namespace {

std::optional<QString> branchText(const Json &row, std::string_view camel,
                                  std::string_view snake = {}) {
  // An empty snake key means the field has a single name, so only that key is read.
  if (snake.empty()) return jsonTextOrNull(jsonAt(row, camel));
  return jsonTextOrNull(jsonFirst(row, {camel, snake}));
}

// A text of only spaces becomes null, so the server gets no value instead of whitespace.
Json branchTextOrNull(const QString &text) {
  const QString trimmed = text.trimmed();
  return trimmed.isEmpty() ? Json() : Json(trimmed.toStdString());
}

} // namespace

std::optional<QString> branchSlug(const Json &row) { return branchText(row, "slug"); }
std::optional<QString> branchLocation(const Json &row) { return branchText(row, "location"); }
std::optional<QString> branchPhone(const Json &row) { return branchText(row, "phone"); }
std::optional<QString> branchEmail(const Json &row) { return branchText(row, "email"); }
std::optional<QString> branchManagerName(const Json &row) {
  return branchText(row, "managerName", "manager_name");
}
std::optional<QString> branchManagerPhone(const Json &row) {
  return branchText(row, "managerPhone", "manager_phone");
}
std::optional<QString> branchOpeningTime(const Json &row) {
  return branchText(row, "openingTime", "opening_time");
}
std::optional<QString> branchClosingTime(const Json &row) {
  return branchText(row, "closingTime", "closing_time");
}

// The function-local static is built once, on the first call, and then returned by reference, so
// callers must not hold onto it expecting a fresh copy.
const QStringList &weekDayKeys() {
  static const QStringList keys{QStringLiteral("monday"),    QStringLiteral("tuesday"),
                                QStringLiteral("wednesday"), QStringLiteral("thursday"),
                                QStringLiteral("friday"),    QStringLiteral("saturday"),
                                QStringLiteral("sunday")};
  return keys;
}

QStringList branchWorkingDays(const Json &row) {
  const Json value = jsonFirst(row, {"workingDays", "working_days"});
  QStringList days;
  // Array elements are kept as written, not trimmed; only the text form below is cleaned up.
  if (value.is_array()) {
    for (const Json &element : value) {
      const QString text = jsonText(element);
      if (!text.isEmpty()) days << text;
    }
    return days;
  }
  QString text = jsonText(value).trimmed();
  // Only one bracket comes off each end. For example ` ["monday", "friday"] ` becomes `"monday",
  // "friday"`, which splits into monday and friday.
  if (text.startsWith(u'[')) text.remove(0, 1);
  if (text.endsWith(u']')) text.chop(1);
  for (const QString &piece : text.split(u',')) {
    QString day = piece.trimmed();
    day.remove(u'"');
    if (!day.isEmpty()) days << day;
  }
  return days;
}

bool branchIsMain(const Json &row) {
  return branches::parseFlag(jsonFirst(row, {"isMain", "is_main"}), false);
}

bool branchIsActive(const Json &row) {
  return branches::parseFlag(jsonFirst(row, {"isActive", "is_active"}), true);
}

qint64 sortOrderOf(const Json &row) { return jsonInt(jsonFirst(row, {"sortOrder", "sort_order"})); }

qint64 floorNumberOf(const Json &row) {
  return jsonInt(jsonFirst(row, {"floorNumber", "floor_number"}));
}

qint64 tableCapacity(const Json &row) { return jsonInt(jsonAt(row, "capacity")); }

std::optional<qint64> branchIdOf(const Json &row) {
  const Json value = jsonFirst(row, {"branchId", "branch_id"});
  if (value.is_null()) return std::nullopt;
  const qint64 id = jsonInt(value);
  // An id of 0 reads the same as no branch, so the floor goes to the unassigned group.
  if (id == 0) return std::nullopt;
  return id;
}

QMap<qint64, QString> namesById(const Json &rows) {
  QMap<qint64, QString> names;
  // QMap::insert replaces an existing key, so with duplicate ids the last row's name is kept.
  for (const Json &row : jsonListRef(rows)) names.insert(displayId(row), rowName(row));
  return names;
}

QString defaultBranchId(const Json &rows) {
  const Json &list = jsonListRef(rows);
  if (list.empty()) return QString();
  for (const Json &row : list)
    if (branchIsMain(row)) return QString::number(branchId(row));
  return QString::number(branchId(list.front()));
}

QString dayShortLabel(const QString &key) {
  QString label = key.left(3);
  // Keys shorter than three characters stay short: "su" gives "Su", and "" stays "".
  if (!label.isEmpty()) label[0] = label[0].toUpper();
  return label;
}

QTime pickerStartTime(const QString &text) {
  const QStringList parts = text.split(u':');
  if (parts.size() != 2) return QTime(8, 0);
  bool hourOk = false;
  bool minuteOk = false;
  int hour = parts[0].trimmed().toInt(&hourOk);
  int minute = parts[1].trimmed().toInt(&minuteOk);
  if (!hourOk) hour = 8;
  if (!minuteOk) minute = 0;
  // "9:30" gives 09:30 and "9:xx" gives 09:00; "25:00" builds an invalid QTime and falls back to
  // 08:00.
  const QTime start(hour, minute);
  return start.isValid() ? start : QTime(8, 0);
}

QString pickedTimeText(const QTime &time) { return time.toString(QStringLiteral("HH:mm")); }

Json branchPayload(const BranchFormValues &values) {
  const QString name = values.name.trimmed();
  const QString slug = values.slug.trimmed();
  Json days = Json::array();
  for (const QString &day : values.workingDays) days.push_back(day.toStdString());
  bool sortOk = false;
  const qint64 sort = values.sortOrder.trimmed().toLongLong(&sortOk);
  Json body = Json::object();
  body["name"] = name.toStdString();
  // The slug comes from values.name as the form holds it; slugify receives the untrimmed name.
  body["slug"] = (slug.isEmpty() ? slugify(values.name) : slug).toStdString();
  body["location"] = branchTextOrNull(values.location);
  body["phone"] = branchTextOrNull(values.phone);
  body["email"] = branchTextOrNull(values.email);
  body["managerName"] = branchTextOrNull(values.managerName);
  body["managerPhone"] = branchTextOrNull(values.managerPhone);
  // The times are checked only for emptiness, not trimmed, because they come from the picker as
  // "HH:mm".
  body["openingTime"] =
      values.openingTime.isEmpty() ? Json() : Json(values.openingTime.toStdString());
  body["closingTime"] =
      values.closingTime.isEmpty() ? Json() : Json(values.closingTime.toStdString());
  body["workingDays"] = std::move(days);
  body["isMain"] = values.isMain;
  body["isActive"] = values.isActive;
  // A sort order of "abc" or "" fails toLongLong and is sent as 0.
  body["sortOrder"] = sortOk ? sort : 0;
  return body;
}

bool floorIsDefault(const Json &row) {
  return branches::parseFlag(jsonFirst(row, {"isDefault", "is_default"}), false);
}

std::optional<QString> floorDescription(const Json &row) { return branchText(row, "description"); }

Json floorPayload(const FloorFormValues &values) {
  const QString name = values.name.trimmed();
  const QString slug = values.slug.trimmed();
  // Returns null when the trimmed text is not an integer. The callers decide whether null is sent
  // as it is or replaced by 0.
  auto integerOr = [](const QString &text) -> Json {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? Json(value) : Json();
  };
  const Json branch = integerOr(values.branchId);
  const Json number = integerOr(values.floorNumber);
  const Json sort = integerOr(values.sortOrder);
  Json body = Json::object();
  // The branch id stays null when it does not parse; only the floor number and sort order fall
  // back to 0.
  body["branchId"] = branch;
  body["name"] = name.toStdString();
  body["slug"] = (slug.isEmpty() ? slugify(name) : slug).toStdString();
  // For example "2" is sent as 2, while "  " or "2nd" gives null here and is sent as 0.
  body["floorNumber"] = number.is_null() ? Json(0) : number;
  body["description"] = branchTextOrNull(values.description);
  body["isDefault"] = values.isDefault;
  body["isActive"] = values.isActive;
  body["sortOrder"] = sort.is_null() ? Json(0) : sort;
  return body;
}

} // namespace kordal
