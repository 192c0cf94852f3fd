/*
 * Turns the dashboard snapshot Json into the plain value types declared in the header and formats
 * the money and chip texts the cards display. Each reader looks keys up through jsonAt and the
 * lenient number helpers, so malformed input degrades to zeros or empty lists. SlotAssigner is the
 * one stateful piece: topItemSlices passes the same assigner on every refresh, so an item keeps
 * its colour slot across snapshots. The remaining functions map status and type strings to enums
 * and derive grid column counts from a width.
 */
#include "features/dashboard/model/dashboard_data.h"

#include "core/clock.h"
#include "core/number_format.h"
#include "core/responsive.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace kordal {
namespace {

// An element read as an object with text keys (ordered_json keys are always text).
const Json &dashboardEntry(const Json &value) { return jsonMapRef(value); }

// Builds a four-digit year with a two-digit month and day, joined by dashes and zero-padded. This
// matches the 10-character prefix that dailySales keeps from each "date" text.
QString dayKey(QDate day) {
  return QStringLiteral("%1-%2-%3")
      .arg(day.year(), 4, 10, QLatin1Char('0'))
      .arg(day.month(), 2, 10, QLatin1Char('0'))
      .arg(day.day(), 2, 10, QLatin1Char('0'));
}

// The first of the keys that is present and not null.
const Json *firstPresent(const Json &object, std::initializer_list<std::string_view> keys) {
  // Keys are tried in the given order, so earlier keys take priority. A key that is present but
  // null counts as absent. The result points into object and returns nullptr when none of the keys
  // has a value.
  for (const std::string_view key : keys) {
    const Json &value = jsonAt(object, key);
    if (!value.is_null()) return &value;
  }
  return nullptr;
}

// Puts a comma before each digit whose remaining digit count is a multiple of three. For "1234567"
// (n = 7), commas go before i = 1 and i = 4, giving "1,234,567". The input must be digits only;
// callers pass an unsigned number.
QString dashboardGrouped(const QString &digits) {
  QString out;
  const qsizetype n = digits.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(',');
    out += digits[i];
  }
  return out;
}

// "#,##0.00", halves away from zero.
QString twoDecimalText(double value) {
  // Rounds the absolute value, which makes halves round away from zero for either sign. For
  // 1234.567: cents = 123457, whole = 1234, fraction = 57, giving "1,234.57".
  const double cents = std::round(std::fabs(value) * 100);
  const double whole = std::floor(cents / 100);
  const int fraction = static_cast<int>(cents - whole * 100);
  QString text = dashboardGrouped(QString::number(whole, 'f', 0)) + QLatin1Char('.') +
                 QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
  // The minus sign depends on the rounded cents, so a tiny negative such as −0.004 prints as
  // "0.00", not "-0.00".
  return value < 0 && cents != 0 ? QLatin1Char('-') + text : text;
}

QString compactUnit(double value, double unit, QChar suffix) {
  QString text = QString::number(value / unit, 'f', 1);
  // remove drops every ".0" in the text. 2000 / 1000 gives "2.0", then "2", so "৳2K"; 1500 stays
  // "1.5", giving "৳1.5K".
  text.remove(QStringLiteral(".0"));
  return QStringLiteral("৳") + text + suffix;
}

} // namespace

// NaN and ±infinity from jsonDouble become 0, so they cannot spread into sums or chart values.
double dashboardNumber(const Json &value) {
  const double number = jsonDouble(value);
  return std::isfinite(number) ? number : 0.0;
}

// Rounds each money field to cents after every addition, so folding many rows keeps two-decimal
// values. The counts are added as integers.
DayFigures DayFigures::operator+(const DayFigures &other) const {
  DayFigures sum;
  sum.bills = bills + other.bills;
  sum.total = roundCents(total + other.total);
  sum.paid = roundCents(paid + other.paid);
  sum.cash = roundCents(cash + other.cash);
  sum.due = roundCents(due + other.due);
  sum.cancelled = cancelled + other.cancelled;
  return sum;
}

QList<DaySales> dailySales(const Json &snapshot) {
  // Holds pointers into snapshot's own elements, which stay alive for this call. If two entries
  // share a day, the later insert replaces the earlier one.
  QHash<QString, const Json *> byDay;
  for (const Json &element : jsonListRef(jsonAt(snapshot, "salesByDay"))) {
    const Json &entry = dashboardEntry(element);
    if (!entry.contains("date")) continue;
    const QString date = jsonText(entry["date"]);
    // A date text shorter than 10 characters cannot hold a full day key, so it is skipped. A
    // longer timestamp keeps only its first 10 characters.
    if (date.size() < 10) continue;
    byDay.insert(date.left(10), &entry);
  }
  const QDate today = Clock::now().date();
  QList<DaySales> days;
  days.reserve(14);
  // Counts back from 13 to 0, producing exactly 14 days, oldest first and ending today.
  for (int back = 13; back >= 0; --back) {
    const QDate day = today.addDays(-back);
    DaySales sales;
    sales.date = QDateTime(day, QTime(0, 0));
    // QHash::value returns nullptr for a day with no entry, so that day keeps its default total
    // and count of 0.
    if (const Json *entry = byDay.value(dayKey(day))) {
      sales.total = dashboardNumber(jsonAt(*entry, "total"));
      sales.count = jsonInt(jsonAt(*entry, "count"));
    }
    days.append(sales);
  }
  return days;
}

std::optional<QList<UserDayRow>> userDayRows(const Json &snapshot) {
  const Json &list = jsonAt(snapshot, "byUser");
  // Returning nullopt here lets the caller tell a snapshot without "byUser" apart from one whose
  // list is empty.
  if (!list.is_array()) return std::nullopt;
  QList<UserDayRow> rows;
  for (const Json &entry : list) {
    if (!entry.is_object()) continue;
    UserDayRow row;
    const qint64 id = jsonInt(jsonAt(entry, "userId"));
    // An id of 0 or a negative id leaves userId empty; such rows are the unassigned bills.
    if (id >= 1) row.userId = id;
    const Json &name = jsonAt(entry, "name");
    if (!name.is_null()) {
      const QString trimmed = jsonText(name).trimmed();
      if (!trimmed.isEmpty()) row.name = trimmed;
    }
    row.bills = jsonInt(jsonAt(entry, "bills"));
    row.total = dashboardNumber(jsonAt(entry, "total"));
    row.paid = dashboardNumber(jsonAt(entry, "paid"));
    row.cash = dashboardNumber(jsonAt(entry, "cash"));
    row.due = dashboardNumber(jsonAt(entry, "due"));
    row.cancelled = jsonInt(jsonAt(entry, "cancelled"));
    rows.append(std::move(row));
  }
  return rows;
}

DayFigures dayFiguresTotal(const QList<UserDayRow> &rows) {
  DayFigures sum;
  // Each UserDayRow is used through its DayFigures base, so operator+ sums only the figures and
  // the user fields are dropped.
  for (const UserDayRow &row : rows) sum = sum + row;
  return sum;
}

DashboardStats dashboardStats(const Json &snapshot) {
  const Json &stats = jsonAt(snapshot, "stats");
  DashboardStats s;
  s.todayRevenue = dashboardNumber(jsonAt(stats, "todayRevenue"));
  s.yesterdayRevenue = dashboardNumber(jsonAt(stats, "yesterdayRevenue"));
  s.todayOrders = jsonInt(jsonAt(stats, "todayOrders"));
  s.yesterdayOrders = jsonInt(jsonAt(stats, "yesterdayOrders"));
  s.totalOrders = jsonInt(jsonAt(stats, "totalOrders"));
  s.totalCustomers = jsonInt(jsonAt(stats, "totalCustomers"));
  s.totalMenuItems = jsonInt(jsonAt(stats, "totalMenuItems"));
  return s;
}

std::optional<double> dayChange(double today, double yesterday) {
  // The negated comparison also rejects NaN, so a zero, negative or NaN yesterday gives no change.
  if (!(yesterday > 0)) return std::nullopt;
  return (today - yesterday) / yesterday;
}

DeltaChip deltaChip(double change) {
  DeltaChip chip;
  // A change of exactly 0 counts as up. The text shows the magnitude only: −0.256 gives up = false
  // and "26%".
  chip.up = change >= 0;
  chip.text =
      QString::number(static_cast<qint64>(std::round(std::fabs(change) * 100))) + QLatin1Char('%');
  return chip;
}

qint64 activeOrderCount(const Json &snapshot) {
  const Json &counts = jsonAt(snapshot, "statusDistribution");
  qint64 sum = 0;
  // The sum counts "ready" along with the three earlier stages, each read with jsonInt.
  for (const char *status : {"pending", "confirmed", "preparing", "ready"})
    sum += jsonInt(jsonAt(counts, status));
  return sum;
}

QString toString(OrderStage stage) {
  // The array is indexed by the enum's value, so its order must match the OrderStage declaration.
  static const char *const names[] = {"active", "ready", "done", "cancelled", "other"};
  return QStringLiteral("OrderStage.") + QLatin1String(names[static_cast<int>(stage)]);
}

OrderStage orderStageByStatus(const QString &status) {
  if (status == QLatin1String("pending") || status == QLatin1String("confirmed") ||
      status == QLatin1String("preparing"))
    return OrderStage::active;
  if (status == QLatin1String("ready") || status == QLatin1String("served"))
    return OrderStage::ready;
  if (status == QLatin1String("delivered") || status == QLatin1String("completed"))
    return OrderStage::done;
  if (status == QLatin1String("cancelled")) return OrderStage::cancelled;
  return OrderStage::other;
}

QList<StageCount> orderStageCounts(const Json &snapshot) {
  // One counter per OrderStage, indexed by its enum value. A status that is not recognised adds to
  // other.
  qint64 counts[5] = {};
  for (const auto &[status, value] : jsonMapRef(jsonAt(snapshot, "statusDistribution")).items())
    counts[static_cast<int>(orderStageByStatus(QString::fromStdString(status)))] += jsonInt(value);
  QList<StageCount> list;
  // Walks the counters in stage order and keeps only stages whose total is above 0.
  for (int i = 0; i < 5; ++i)
    if (counts[i] > 0) list.append({counts[i], static_cast<OrderStage>(i)});
  return list;
}

QList<OrderTypeTotal> orderTypeTotals(const Json &snapshot) {
  QList<OrderTypeTotal> totals;
  for (const Json &element : jsonListRef(jsonAt(snapshot, "byOrderType"))) {
    const Json &entry = dashboardEntry(element);
    OrderTypeTotal t;
    const Json &type = jsonAt(entry, "orderType");
    t.type = type.is_null() ? QString() : jsonText(type);
    t.total = dashboardNumber(jsonAt(entry, "total"));
    t.count = jsonInt(jsonAt(entry, "count"));
    // An entry with neither a positive total nor a positive count is dropped before sorting.
    if (t.total > 0 || t.count > 0) totals.append(std::move(t));
  }
  // The stable sort keeps the snapshot order among types with equal totals.
  std::stable_sort(
      totals.begin(), totals.end(),
      [](const OrderTypeTotal &a, const OrderTypeTotal &b) { return a.total > b.total; });
  return totals;
}

OrderTypeLabel dashboardOrderTypeLabel(const QString &type) {
  // Accepts both the dashed and the underscored spelling of dine-in.
  if (type == QLatin1String("dine-in") || type == QLatin1String("dine_in"))
    return {OrderTypeLabel::dineIn, {}};
  if (type == QLatin1String("takeaway")) return {OrderTypeLabel::takeaway, {}};
  if (type == QLatin1String("delivery")) return {OrderTypeLabel::delivery, {}};
  if (type.isEmpty()) return {OrderTypeLabel::other, {}};
  QString text = type;
  // Each dash or underscore becomes a space, so "pick_up-counter" shows as "pick up counter".
  text.replace(QLatin1Char('-'), QLatin1Char(' ')).replace(QLatin1Char('_'), QLatin1Char(' '));
  return {OrderTypeLabel::asIs, text};
}

// Works in three passes. First it forgets names no longer given, then it gathers the slots still
// held, then it hands each name its old slot or the lowest free one below kTopItemSlots. Example:
// held {A:0, B:1, C:2} with names [B, D, A]. C is dropped, freeing slot 2, so B gets 1, D gets 2
// and A gets 0, returning [1, 2, 0]. A repeated name finds the slot its first occurrence took.
QList<int> SlotAssigner::assign(const QStringList &names) {
  const QSet<QString> given(names.cbegin(), names.cend());
  // The erase must happen before allocation, so a slot freed by a dropped item is available to a
  // new item in this same call.
  for (auto it = _slots.begin(); it != _slots.end();) {
    if (given.contains(it.key()))
      ++it;
    else
      it = _slots.erase(it);
  }
  QSet<int> held;
  for (const int slot : std::as_const(_slots)) held.insert(slot);
  QList<int> result;
  result.reserve(names.size());
  for (const QString &name : names) {
    const auto found = _slots.constFind(name);
    if (found != _slots.constEnd()) {
      result.append(*found);
      continue;
    }
    int free = 0;
    while (held.contains(free)) ++free;
    if (free < kTopItemSlots) {
      held.insert(free);
      _slots.insert(name, free);
      result.append(free);
    } else {
      // A name that gets -1 is not stored, so it competes for a free slot again on the next call.
      result.append(-1);
    }
  }
  return result;
}

QList<SeriesSlice> topItemSlices(const Json &snapshot, SlotAssigner &slots,
                                 const QString &otherText) {
  QList<const Json *> kept;
  for (const Json &element : jsonListRef(jsonAt(snapshot, "topItems"))) {
    const Json &entry = dashboardEntry(element);
    // Items with a quantity of 0 or less are removed before slot assignment, so they never hold a
    // colour.
    if (dashboardNumber(jsonAt(entry, "quantity")) > 0) kept.append(&entry);
  }
  if (kept.isEmpty()) return {};
  QStringList names;
  names.reserve(kept.size());
  for (const Json *entry : kept) {
    const Json &name = jsonAt(*entry, "name");
    // A null name becomes the empty string, so all nameless items share the one empty key and its
    // slot.
    names.append(name.is_null() ? QString() : jsonText(name));
  }
  const QList<int> assigned = slots.assign(names);
  QList<SeriesSlice> slices;
  double restQuantity = 0;
  double restRevenue = 0;
  for (qsizetype i = 0; i < kept.size(); ++i) {
    const double quantity = dashboardNumber(jsonAt(*kept[i], "quantity"));
    const double revenue = dashboardNumber(jsonAt(*kept[i], "revenue"));
    // Items without a slot add their quantity and revenue to the gathered rest instead of getting
    // their own slice.
    if (assigned[i] == -1) {
      restQuantity += quantity;
      restRevenue += revenue;
      continue;
    }
    slices.append(
        {names[i], names[i].isEmpty() ? otherText : names[i], quantity, assigned[i], revenue});
  }
  // The rest slice always comes last and only appears when some unslotted quantity was gathered.
  if (restQuantity > 0)
    slices.append({QStringLiteral("__other__"), otherText, restQuantity, -1, restRevenue});
  return slices;
}

QString dashboardTaka(double value) { return QStringLiteral("৳") + wholeNumberText(value); }

// Thresholds are checked from largest to smallest, so exactly 1000 gives "৳1K". Values below 1000,
// negatives included, use the plain "#,##0" form.
QString compactTaka(double value) {
  if (value >= 1000000) return compactUnit(value, 1000000, QLatin1Char('M'));
  if (value >= 1000) return compactUnit(value, 1000, QLatin1Char('K'));
  return dashboardTaka(value);
}

QString recentOrderNumber(const Json &order) {
  const Json *number = firstPresent(order, {"orderNumber", "order_number", "id"});
  return number ? jsonText(*number) : QString();
}

std::optional<QString> recentOrderCustomer(const Json &order) {
  // When there is no customer name, the order type text is shown in its place.
  const Json *customer = firstPresent(order, {"customerName", "orderType"});
  if (!customer) return std::nullopt;
  return jsonText(*customer);
}

QString recentOrderStatus(const Json &order) {
  const Json &status = jsonAt(order, "status");
  // A missing or null status reads as "pending", which orderStageByStatus counts as active and
  // statusTone shows as amber.
  return status.is_null() ? QStringLiteral("pending") : jsonText(status);
}

PillTone statusTone(const QString &status) {
  if (status == QLatin1String("completed") || status == QLatin1String("delivered") ||
      status == QLatin1String("ready"))
    return PillTone::green;
  if (status == QLatin1String("cancelled")) return PillTone::red;
  return PillTone::amber;
}

QString statusPillText(const QString &status) {
  QString text = status;
  // replace works on the local copy, so "on_the_way" becomes "ON THE WAY".
  return text.replace(QLatin1Char('_'), QLatin1Char(' ')).toUpper();
}

bool byUserHasCents(const QList<UserDayRow> &rows) {
  // Only total, cash and due are checked; a fractional "paid" alone does not switch the table to
  // two decimals.
  return std::any_of(rows.cbegin(), rows.cend(), [](const UserDayRow &row) {
    return hasCents(row.total) || hasCents(row.cash) || hasCents(row.due);
  });
}

QString byUserMoney(double value, bool cents) {
  // With cents, twoDecimalText writes the sign itself; without them, wholeNumberText formats the
  // value.
  return QStringLiteral("৳") + (cents ? twoDecimalText(value) : wholeNumberText(value));
}

int metricColumns(double width, double textScale) {
  return gridColumns(width, scaledSize(240, textScale), 2, 4);
}

int threeCardColumns(double width, double textScale) {
  return gridColumns(width, scaledSize(360, textScale), 1, 3);
}

bool trendRowSideBySide(double width) {
  return isAtLeast(windowSizeForWidth(width), WindowSize::expanded);
}

// The threshold grows with textScale through scaledSize, so larger text switches to the wide table
// only at a wider width.
bool byUserWide(double width, double textScale) { return width >= scaledSize(520, textScale); }

} // namespace kordal
