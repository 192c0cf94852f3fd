/*
 * Reads scheduled discount records out of JSON rows, builds their schedule, scope and summary
 * texts, and carries the pure steps of the discount form. Each reader goes through discountMember
 * and falls back to a default when a key is missing or of the wrong kind, so bad rows give empty
 * or default values instead of errors. The form path runs discountDraftFor to fill a
 * DiscountDraft, discountProblem to check it, then discountSaveBody to build what is sent. The
 * selection helpers and discountDateRange serve the form's pickers.
 */
#include "features/discounts/model/discounts_model.h"

#include "core/iso_date.h"
#include "core/number_format.h"
#include "core/typed_number.h"

#include <QDateTime>

#include <cmath>

namespace kordal {

namespace {

const Json &discountMember(const Json &row, const char *key) { return jsonAt(row, key); }

// Null becomes an empty text and a JSON string is taken as its raw characters; any other kind,
// such as a number, is left to jsonText.
QString discountValueString(const Json &value) {
  if (value.is_null()) return QString();
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  return jsonText(value);
}

// Tries a plain ISO date first; if that fails, a full ISO date-time text is read and only its date
// part kept. Anything else gives an invalid QDate, which discountDateRange checks for.
QDate discountDate(const QString &text) {
  const QDate day = QDate::fromString(text, Qt::ISODate);
  if (day.isValid()) return day;
  return QDateTime::fromString(text, Qt::ISODate).date();
}

// Empty fields are sent as JSON null, not as an empty string.
Json discountTextOrNull(const QString &text) {
  return text.isEmpty() ? Json() : Json(text.toStdString());
}

// std::set iterates in ascending order, so the list comes out sorted and without duplicates.
template <typename T> Json discountSortedList(const std::set<T> &values) {
  Json list = Json::array();
  for (const T value : values) list.push_back(value);
  return list;
}

} // namespace

qint64 discountId(const Json &row) { return jsonInt(discountMember(row, "id")); }

QString discountName(const Json &row) { return discountValueString(discountMember(row, "name")); }

double discountPercentage(const Json &row) { return jsonDouble(discountMember(row, "percentage")); }

QString discountScopeType(const Json &row) {
  const Json &value = discountMember(row, "scopeType");
  if (value.is_string()) {
    const std::string &scope = value.get_ref<const std::string &>();
    if (scope == "items" || scope == "categories") return QString::fromStdString(scope);
  }
  return QStringLiteral("all");
}

QList<qint64> discountMenuItemIds(const Json &row) {
  return discountIdList(discountMember(row, "menuItemIds"));
}

QList<qint64> discountCategoryIds(const Json &row) {
  return discountIdList(discountMember(row, "categoryIds"));
}

QList<int> discountWeekdays(const Json &row) {
  const Json &value = discountMember(row, "weekdays");
  QList<int> days;
  if (!value.is_array()) return days;
  for (const Json &entry : value) {
    const qint64 day = jsonInt(entry);
    // A value outside 0 to 6 is dropped rather than clamped, so a stray 7 never reaches
    // weekdayShortName's table.
    if (day >= 0 && day <= 6) days << static_cast<int>(day);
  }
  return days;
}

std::optional<QString> discountStartDate(const Json &row) {
  return jsonTextOrNull(discountMember(row, "startDate"));
}

std::optional<QString> discountEndDate(const Json &row) {
  return jsonTextOrNull(discountMember(row, "endDate"));
}

std::optional<QString> discountStartTime(const Json &row) {
  return jsonTextOrNull(discountMember(row, "startTime"));
}

std::optional<QString> discountEndTime(const Json &row) {
  return jsonTextOrNull(discountMember(row, "endTime"));
}

bool discountIsActive(const Json &row) { return jsonBool(discountMember(row, "isActive")); }

QList<qint64> discountIdList(const Json &value) {
  QList<qint64> ids;
  if (!value.is_array()) return ids;
  for (const Json &entry : value) {
    qint64 id = 0;
    if (entry.is_number()) {
      id = jsonInt(entry);
    } else {
      bool ok = false;
      id = discountValueString(entry).toLongLong(&ok, 10);
      if (!ok) continue;
    }
    if (id >= 1) ids << id;
  }
  return ids;
}

QString weekdayShortName(const DiscountPick &pick, int weekday) {
  using namespace DiscountModelText;
  static const BilingualText *const names[] = {&sun, &mon, &tue, &wed, &thu, &fri, &sat};
  // Checked before indexing so an out-of-range number cannot read past the seven-entry table.
  if (weekday < 0 || weekday > 6) return QString::number(weekday);
  return pick(*names[weekday]);
}

QString discountScheduleText(const DiscountPick &pick, const Json &row) {
  QStringList parts;
  const QList<int> days = discountWeekdays(row);
  if (days.isEmpty()) {
    parts << pick(DiscountModelText::everyDay);
  } else {
    QStringList names;
    for (const int day : days) names << weekdayShortName(pick, day);
    parts << names.join(QStringLiteral(", "));
  }
  const auto start = discountStartTime(row);
  const auto end = discountEndTime(row);
  // A time range is shown only when both ends are present; with one or none this part reads
  // allDay. Example: weekdays [1], times 12:00 and 14:00 and no dates give "Mon · 12:00–14:00".
  parts << (start && end ? *start + QStringLiteral("–") + *end : pick(DiscountModelText::allDay));
  const auto from = discountStartDate(row);
  const auto to = discountEndDate(row);
  // The date part appears when either end is set, and a missing end is drawn as an ellipsis so an
  // open range still reads as a range.
  if (from || to)
    parts << from.value_or(QStringLiteral("…")) + QStringLiteral(" – ") +
                 to.value_or(QStringLiteral("…"));
  return parts.join(QStringLiteral(" · "));
}

QString discountScopeText(const DiscountPick &pick, const Json &row) {
  const QString scope = discountScopeType(row);
  using namespace DiscountModelText;
  if (scope == u"categories") {
    const qsizetype n = discountCategoryIds(row).size();
    // The count includes duplicate ids, since discountIdList keeps them; n is handed to pluralOf
    // with the singular and plural texts, and arg puts n in the chosen text's %1.
    return pick(pluralOf(double(n), categoryCount, categoriesCount)).arg(n);
  }
  if (scope == u"items") {
    const qsizetype n = discountMenuItemIds(row).size();
    return pick(pluralOf(double(n), itemCount, itemsCount)).arg(n);
  }
  return pick(DiscountModelText::allItems);
}

QString discountSummaryLine(const DiscountPick &pick, const Json &row) {
  return formatPlainNumber(discountPercentage(row)) + QStringLiteral("% · ") +
         discountScopeText(pick, row);
}

QList<DiscountOption> discountOptions(const Json &rows) {
  QList<DiscountOption> options;
  for (const Json &row : jsonListRef(rows))
    options << DiscountOption{jsonInt(jsonAt(row, "id")), discountValueString(jsonAt(row, "name"))};
  return options;
}

QList<DiscountOption> discountShownOptions(const QList<DiscountOption> &options,
                                           const QString &query) {
  const QString needle = query.trimmed().toLower();
  // A blank or all-space query returns the full list unchanged; otherwise " Rice " becomes "rice"
  // and matches a name such as "Fried Rice".
  if (needle.isEmpty()) return options;
  QList<DiscountOption> shown;
  for (const DiscountOption &option : options)
    if (option.name.toLower().contains(needle)) shown << option;
  return shown;
}

bool discountAllShownSelected(const std::set<qint64> &selected,
                              const QList<DiscountOption> &shown) {
  for (const DiscountOption &option : shown)
    if (!selected.count(option.id)) return false;
  return true;
}

std::set<qint64> discountToggleShown(const std::set<qint64> &selected,
                                     const QList<DiscountOption> &shown) {
  std::set<qint64> next = selected;
  // Decided once, before changing anything: with selected {1} and shown {1, 2} the call adds 2; a
  // second call finds both selected and removes both.
  const bool all = discountAllShownSelected(selected, shown);
  for (const DiscountOption &option : shown) {
    if (all)
      next.erase(option.id);
    else
      next.insert(option.id);
  }
  return next;
}

DiscountDraft discountDraftFor(const std::optional<Json> &record) {
  DiscountDraft draft;
  // No record means a new discount: the struct's own defaults apply, scope "all" and active true.
  if (!record) return draft;
  const Json &row = *record;
  draft.name = discountName(row);
  // The stored number is turned back into text so the field can be edited and read again by
  // discountPercentValue.
  draft.percentage = formatPlainNumber(discountPercentage(row));
  draft.scope = discountScopeType(row);
  draft.startDate = discountStartDate(row).value_or(QString());
  draft.endDate = discountEndDate(row).value_or(QString());
  draft.startTime = discountStartTime(row).value_or(QString());
  draft.endTime = discountEndTime(row).value_or(QString());
  for (const int day : discountWeekdays(row)) draft.weekdays.insert(day);
  for (const qint64 id : discountMenuItemIds(row)) draft.menuItemIds.insert(id);
  for (const qint64 id : discountCategoryIds(row)) draft.categoryIds.insert(id);
  draft.active = discountIsActive(row);
  return draft;
}

double discountPercentValue(const QString &text) {
  return readTypedNumber(text, kTypedPercent).value_or(0.0);
}

DiscountProblem discountProblem(const DiscountDraft &draft) {
  if (draft.name.trimmed().isEmpty()) return DiscountProblem::nameRequired;
  const double percentage = discountPercentValue(draft.percentage);
  // An unreadable percentage reads as 0 and so lands here, below the 0.01 floor.
  if (percentage < 0.01 || percentage > 100) return DiscountProblem::percentageRange;
  // Fails when exactly one of the two times is filled, e.g. start "12:00" with an empty end.
  if (draft.startTime.isEmpty() != draft.endTime.isEmpty()) return DiscountProblem::oneTimeOnly;
  if (draft.scope == u"items" && draft.menuItemIds.empty()) return DiscountProblem::noItems;
  if (draft.scope == u"categories" && draft.categoryIds.empty())
    return DiscountProblem::noCategories;
  return DiscountProblem::none;
}

Json discountSaveBody(const DiscountDraft &draft) {
  Json body = Json::object();
  body["name"] = draft.name.trimmed().toStdString();
  body["percentage"] = discountPercentValue(draft.percentage);
  body["scopeType"] = draft.scope.toStdString();
  body["startDate"] = discountTextOrNull(draft.startDate);
  body["endDate"] = discountTextOrNull(draft.endDate);
  // All seven days ticked is saved as an empty list, the same form the readers render as everyDay.
  body["weekdays"] =
      draft.weekdays.size() >= 7 ? Json::array() : discountSortedList(draft.weekdays);
  body["startTime"] = discountTextOrNull(draft.startTime);
  body["endTime"] = discountTextOrNull(draft.endTime);
  body["isActive"] = draft.active;
  // The id list of the scope not chosen is sent empty, so switching scope in the form drops the
  // other selection from the saved record.
  body["menuItemIds"] =
      draft.scope == u"items" ? discountSortedList(draft.menuItemIds) : Json::array();
  body["categoryIds"] =
      draft.scope == u"categories" ? discountSortedList(draft.categoryIds) : Json::array();
  return body;
}

Json discountToggleBody(const Json &row) {
  Json body = jsonMap(row);
  body["isActive"] = !discountIsActive(row);
  return body;
}

QTime discountPickerTime(const QString &value) { return pickerTimeOrNoon(value); }

DiscountDateRange discountDateRange(bool end, const QString &startDate, const QString &current,
                                    QDate today) {
  DiscountDateRange range;
  // Today in year Y gives a default window from 1 January of Y−1 to 1 January of Y+5.
  range.earliest = QDate(today.year() - 1, 1, 1);
  if (end) {
    const QDate start = discountDate(startDate);
    if (start.isValid()) range.earliest = start;
  }
  range.latest = QDate(today.year() + 5, 1, 1);
  const QDate shown = discountDate(current);
  range.initial = shown.isValid() ? shown : today;
  // The initial day is raised to the earliest when it falls before it, e.g. an end picker opened
  // with no end date and a start later than today starts on that start date.
  if (range.initial < range.earliest) range.initial = range.earliest;
  return range;
}

} // namespace kordal
