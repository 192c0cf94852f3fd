#pragma once
// Readers of the dashboard snapshot (the object of GET "/api/tenant/dashboard") and the pure
// rules of its cards: the 14 days, the day figures per user, the metric changes, the order
// stages and types, the top items with their colour slots, the money texts and the column
// counts by width. Every reader is lenient: a missing key or a value of the wrong type gives
// an empty list or 0, a number that is not finite ("1e400") reads as 0; nothing here throws.

#include "core/json.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kordal {

// One calendar day of the 14-day series.
struct DaySales {
  QDateTime date; // local midnight
  double total = 0;
  qint64 count = 0;
  bool operator==(const DaySales &) const = default;
};

// One set of day figures; + adds whole counts and rounds each money sum to whole paisa.
struct DayFigures {
  qint64 bills = 0;
  double total = 0;
  double paid = 0;
  double cash = 0;
  double due = 0;
  qint64 cancelled = 0;
  DayFigures operator+(const DayFigures &other) const;
  bool operator==(const DayFigures &) const = default;
};

// The day figures of one "byUser" entry. userId is none for a missing id or one below 1 (bills
// no user created, such as online orders); name is trimmed, none when blank.
struct UserDayRow : DayFigures {
  std::optional<qint64> userId;
  std::optional<QString> name;
  bool operator==(const UserDayRow &) const = default;
};

// The number of the key leniently: jsonDouble, 0 when not finite.
double dashboardNumber(const Json &value);

// The 14 days ending today (Clock::now), oldest first, from "salesByDay". An entry is indexed
// by the first 10 characters of its "date" text (shorter ones are skipped); a later entry for
// the same day wins; days without an entry give 0 and 0.
QList<DaySales> dailySales(const Json &snapshot);
// The rows of "byUser" in order (elements that are not objects skipped); none when "byUser" is
// not an array.
std::optional<QList<UserDayRow>> userDayRows(const Json &snapshot);
// The sum of the rows, starting from zeros.
DayFigures dayFiguresTotal(const QList<UserDayRow> &rows);

// The "stats" object's values.
struct DashboardStats {
  double todayRevenue = 0;
  double yesterdayRevenue = 0;
  qint64 todayOrders = 0;
  qint64 yesterdayOrders = 0;
  qint64 totalOrders = 0;
  qint64 totalCustomers = 0;
  qint64 totalMenuItems = 0;
};
DashboardStats dashboardStats(const Json &snapshot);
// (today − yesterday) / yesterday when yesterday > 0, else none.
std::optional<double> dayChange(double today, double yesterday);
// The change chip: up when change ≥ 0; text |change| × 100 rounded, then "%" (0.125 "13%").
struct DeltaChip {
  bool up = true;
  QString text;
};
DeltaChip deltaChip(double change);
// "pending" + "confirmed" + "preparing" + "ready" of "statusDistribution".
qint64 activeOrderCount(const Json &snapshot);

enum class OrderStage { active, ready, done, cancelled, other };
// "OrderStage.active" … "OrderStage.other".
QString toString(OrderStage stage);
// The stage of a status, compared exactly ("Pending" is other).
OrderStage orderStageByStatus(const QString &status);
struct StageCount {
  qint64 count = 0;
  OrderStage stage = OrderStage::other;
  bool operator==(const StageCount &) const = default;
};
// The counts of "statusDistribution" by stage, in stage order, only those above 0.
QList<StageCount> orderStageCounts(const Json &snapshot);

struct OrderTypeTotal {
  qint64 count = 0;
  double total = 0;
  QString type;
  bool operator==(const OrderTypeTotal &) const = default;
};
// "byOrderType" entries with a total or a count above 0, highest total first (stable).
QList<OrderTypeTotal> orderTypeTotals(const Json &snapshot);
// The label of an order type: the three known types and the empty one are translated by the
// page; any other type is shown as it is with "-" and "_" turned into spaces.
struct OrderTypeLabel {
  enum Kind { dineIn, takeaway, delivery, other, asIs } kind = asIs;
  QString text; // for asIs
  bool operator==(const OrderTypeLabel &) const = default;
};
OrderTypeLabel dashboardOrderTypeLabel(const QString &type);

// One slice of the top items chart; slot -1 is the gathered rest (key "__other__").
struct SeriesSlice {
  QString key;
  QString label;
  double quantity = 0;
  int slot = -1;
  double revenue = 0;
  bool operator==(const SeriesSlice &) const = default;
};

// The colour slots 0 to 4 of the top items: an item keeps its slot while it stays in the list;
// one that drops out frees its slot for the next new item; the rest get -1.
class SlotAssigner {
public:
  QList<int> assign(const QStringList &names);

private:
  QHash<QString, int> _slots;
};
inline constexpr int kTopItemSlots = 5;

// The slices of "topItems" (quantity above 0), the items without a slot gathered last under
// otherText. An empty list leaves the assigner untouched.
QList<SeriesSlice> topItemSlices(const Json &snapshot, SlotAssigner &slots,
                                 const QString &otherText);

// "৳" and the value formatted "#,##0".
QString dashboardTaka(double value);
// ৳1.2K, ৳2.5M: the unit is chosen on the value, the division rounded to one decimal and every
// ".0" dropped (999 960 gives ৳1000K); below 1 000 dashboardTaka.
QString compactTaka(double value);

// The recent order's number: "orderNumber", else "order_number", else "id" (the first not
// null), as text.
QString recentOrderNumber(const Json &order);
// "customerName", else "orderType"; none when neither is given (the page shows "Walk-in").
std::optional<QString> recentOrderCustomer(const Json &order);
// "status" as text, "pending" when absent.
QString recentOrderStatus(const Json &order);
enum class PillTone { green, red, amber };
// Exact: completed, delivered and ready green; cancelled red; anything else amber.
PillTone statusTone(const QString &status);
// The status with "_" as spaces, in upper case.
QString statusPillText(const QString &status);

// The by-user table shows two decimals when any row's total, cash or due has cents.
bool byUserHasCents(const QList<UserDayRow> &rows);
// "৳" and the value "#,##0.00" with cents, else "#,##0"; no sign handling of its own.
QString byUserMoney(double value, bool cents);

// Columns of the metric grid (tile 240, 2 to 4), of the three-card row (tile 360, 1 to 3).
int metricColumns(double width, double textScale);
int threeCardColumns(double width, double textScale);
// The sales trend and order status cards stand side by side from the expanded class up.
bool trendRowSideBySide(double width);
// The wide by-user table from a width of 520 (scaled).
bool byUserWide(double width, double textScale);

} // namespace kordal
