#pragma once
// Readers of scheduled discount records (JSON objects as the tenant API sends them, camelCase keys
// only), the schedule, scope and weekday texts, and the pure parts of the discount form: its
// first values, the checks, the save body, the pickers' starting points and the selection list.
// Nothing here throws.

#include "core/bilingual_text.h"
#include "core/json.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include <functional>
#include <optional>
#include <set>

namespace kordal {

inline const QString kDiscountsPath = QStringLiteral("/api/tenant/discount-campaigns");

namespace DiscountModelText {
inline constexpr BilingualText everyDay{"Every day", "প্রতিদিন"};
inline constexpr BilingualText allDay{"All day", "সারাদিন"};
inline constexpr BilingualText allItems{"All items", "সব আইটেম"};
inline constexpr BilingualText categoryCount{"%1 category", "%1টি ক্যাটাগরি"};
inline constexpr BilingualText categoriesCount{"%1 categories", "%1টি ক্যাটাগরি"};
inline constexpr BilingualText itemCount{"%1 item", "%1টি আইটেম"};
inline constexpr BilingualText itemsCount{"%1 items", "%1টি আইটেম"};
inline constexpr BilingualText sun{"Sun", "রবি"};
inline constexpr BilingualText mon{"Mon", "সোম"};
inline constexpr BilingualText tue{"Tue", "মঙ্গল"};
inline constexpr BilingualText wed{"Wed", "বুধ"};
inline constexpr BilingualText thu{"Thu", "বৃহ"};
inline constexpr BilingualText fri{"Fri", "শুক্র"};
inline constexpr BilingualText sat{"Sat", "শনি"};
} // namespace DiscountModelText

// Picks the text of the shown language (AppState::bilingual).
using DiscountPick = std::function<QString(const BilingualText &)>;

qint64 discountId(const Json &row);
QString discountName(const Json &row);
double discountPercentage(const Json &row);
// "all", "items" or "categories"; any other text (or none) is "all".
QString discountScopeType(const Json &row);
QList<qint64> discountMenuItemIds(const Json &row);
QList<qint64> discountCategoryIds(const Json &row);
// 0 (Sunday) … 6 (Saturday) in the value's order; others dropped, unreadable entries as 0.
QList<int> discountWeekdays(const Json &row);
std::optional<QString> discountStartDate(const Json &row);
std::optional<QString> discountEndDate(const Json &row);
std::optional<QString> discountStartTime(const Json &row);
std::optional<QString> discountEndTime(const Json &row);
bool discountIsActive(const Json &row);

// Whole numbers above 0 of a list: numbers truncated, other entries parsed as decimal whole
// numbers (dropped when that fails); duplicates stay. Not a list: empty.
QList<qint64> discountIdList(const Json &value);

// "Sun" … "Sat"; another number as its decimal text.
QString weekdayShortName(const DiscountPick &pick, int weekday);
// Days, times and dates joined by " · ": "Every day · 12:00–14:00", "Mon · All day · … –
// 2025-12-31".
QString discountScheduleText(const DiscountPick &pick, const Json &row);
// "All items", "<n> categories" or "<n> items" ("1 category", "1 item" for one).
QString discountScopeText(const DiscountPick &pick, const Json &row);
// The card's line: "20% · All items".
QString discountSummaryLine(const DiscountPick &pick, const Json &row);

// The rows' ids (jsonInt of "id") and names in load order, for the form's selection lists.
struct DiscountOption {
  qint64 id = 0;
  QString name;
};
QList<DiscountOption> discountOptions(const Json &rows);
// The options whose lower-cased name holds the trimmed, lower-cased query (all for none).
QList<DiscountOption> discountShownOptions(const QList<DiscountOption> &options,
                                           const QString &query);
// "Select all shown": removes the shown ids when all are selected, else adds them.
std::set<qint64> discountToggleShown(const std::set<qint64> &selected,
                                     const QList<DiscountOption> &shown);
bool discountAllShownSelected(const std::set<qint64> &selected, const QList<DiscountOption> &shown);

// What the discount form edits.
struct DiscountDraft {
  QString name;
  QString percentage;
  QString scope = QStringLiteral("all");
  QString startDate; // "yyyy-MM-dd" or ""
  QString endDate;
  QString startTime; // "HH:mm" or "" (a stored text stays as it was)
  QString endTime;
  std::set<int> weekdays;
  std::set<qint64> menuItemIds;
  std::set<qint64> categoryIds;
  bool active = true;
};
DiscountDraft discountDraftFor(const std::optional<Json> &record);

// The percentage field read whole ("12.5"; "12,5", "12.5%" and "150" are refused): 0 when
// refused, which the range check then refuses.
double discountPercentValue(const QString &text);

enum class DiscountProblem {
  none,
  nameRequired,
  percentageRange,
  oneTimeOnly,
  noItems,
  noCategories
};
// The first failing check, in the order the form reports them.
DiscountProblem discountProblem(const DiscountDraft &draft);
// The save body, keys in the order the server reads them.
Json discountSaveBody(const DiscountDraft &draft);
// The loaded record with "isActive" turned over; every other key as loaded.
Json discountToggleBody(const Json &row);

// The time picker's first time: "HH:mm" split in two (hour 12 and minute 0 when unreadable),
// else 12:00. An hour or minute out of range gives an invalid time.
QTime discountPickerTime(const QString &value);

struct DiscountDateRange {
  QDate earliest;
  QDate initial;
  QDate latest;
};
// For the end date (end true) a start date that reads as a date is the earliest; otherwise
// 1 January of last year. The latest is 1 January five years ahead.
DiscountDateRange discountDateRange(bool end, const QString &startDate, const QString &current,
                                    QDate today);

} // namespace kordal
