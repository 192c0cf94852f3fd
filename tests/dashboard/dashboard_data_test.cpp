/*
 * Tests for the dashboard readers, which turn a loosely typed JSON snapshot into typed figures,
 * plus the money formatters and width-to-column rules. Snapshots are literal JSON parsed by snap.
 * Most mix in malformed entries (strings for numbers, non-objects, missing keys, 1e400) to pin
 * down which are skipped and which become zero. DashboardClock fixes the current time so the
 * day-based readers are deterministic. SlotAssigner keeps state across topItemSlices calls, so the
 * slot tests depend on call order.
 */
#include "core/clock.h"
#include "core/number_format.h"
#include "features/dashboard/model/dashboard_data.h"

#include <gtest/gtest.h>

using namespace kordal;

namespace {

// Parses a JSON literal into the Json value that the readers take.
Json snap(const char *json) { return parseJson(std::string_view(json)); }

class DashboardClock : public ::testing::Test {
protected:
  // Fixes the clock at 15:30 on the given day; the readers still report days at midnight.
  void at(int y, int m, int d) {
    Clock::setOverride([y, m, d] { return QDateTime(QDate(y, m, d), QTime(15, 30)); });
  }
  // Clears the override so later tests see the real clock.
  void TearDown() override { Clock::setOverride({}); }
};

// The 14 days end today and start 13 days back. From 1 March 2023 that is 16 February; in leap
// year 2024 it is 17 February, because of 29 February. An empty snapshot gives zero for every day.
TEST_F(DashboardClock, DailySalesRunsThirteenCalendarDaysBack) {
  const struct {
    int year;
    QDate first;
  } cases[] = {{2023, QDate(2023, 2, 16)}, {2024, QDate(2024, 2, 17)}};
  for (const auto &c : cases) {
    at(c.year, 3, 1);
    const QList<DaySales> days = dailySales(Json::object());
    ASSERT_EQ(days.size(), 14);
    EXPECT_EQ(days.front().date, QDateTime(c.first, QTime(0, 0))) << c.year;
    EXPECT_EQ(days.back().date, QDateTime(QDate(c.year, 3, 1), QTime(0, 0))) << c.year;
    for (qsizetype i = 1; i < days.size(); ++i)
      EXPECT_EQ(days[i - 1].date.date().addDays(1), days[i].date.date());
    for (const DaySales &day : days) EXPECT_EQ(day.total + day.count, 0);
  }
}

// Entries match a day by their first ten characters, so the ISO timestamp lands on 5 December and
// overrides the earlier plain entry there. Strings parse as numbers, a non-finite total becomes 0
// while its count is kept, and a missing count is 0. Entries without a date, non-objects and days
// outside 1 to 14 December are ignored. The sum is 40 + 250.5 = 290.5.
TEST_F(DashboardClock, DailySalesIndexesTenCharacterDatesLaterWins) {
  at(2024, 12, 14);
  const Json s = snap(R"({"salesByDay": [
      {"date": "2024-12-05", "total": 100, "count": 1},
      {"date": "2024-12-05T00:00:00Z", "total": "250.5", "count": "3"},
      {"date": "2024-12-6", "total": 999, "count": 9},
      {"date": "2024-11-24", "total": 777, "count": 7},
      {"total": 555, "count": 5},
      5,
      {"date": "2024-12-14", "total": "1e400", "count": 2},
      {"date": "2024-12-01", "total": 40}
  ]})");
  const QList<DaySales> days = dailySales(s);
  ASSERT_EQ(days.size(), 14);
  EXPECT_EQ(days[0].date.date(), QDate(2024, 12, 1));
  EXPECT_EQ(days[0].total, 40);
  EXPECT_EQ(days[0].count, 0);
  EXPECT_EQ(days[4].total, 250.5); // 5 December
  EXPECT_EQ(days[4].count, 3);
  EXPECT_EQ(days[5].total, 0);  // "2024-12-6" is too short
  EXPECT_EQ(days[13].total, 0); // not finite
  EXPECT_EQ(days[13].count, 2);
  double sum = 0;
  for (const DaySales &day : days) sum += day.total;
  EXPECT_EQ(sum, 290.5); // 24 November (20 days back) is outside
  // A salesByDay that is an object rather than an array contributes nothing.
  EXPECT_EQ(dailySales(snap(R"({"salesByDay": {"date": "2024-12-14"}})"))[13].total, 0);
}

// A missing, null or object byUser gives nullopt, while an empty array gives an empty list. Of the
// five entries, the non-object 12 is dropped, leaving four. Names are trimmed and a blank one
// becomes nullopt, a numeric name becomes text, and userIds of 0 or below become nullopt while "3"
// parses. A non-finite total becomes 0.
TEST(DashboardReaders, UserDayRows) {
  EXPECT_EQ(userDayRows(Json::object()), std::nullopt);
  EXPECT_EQ(userDayRows(snap(R"({"byUser": {"0": {}}})")), std::nullopt);
  EXPECT_EQ(userDayRows(snap(R"({"byUser": null})")), std::nullopt);
  EXPECT_EQ(userDayRows(snap(R"({"byUser": []})")), QList<UserDayRow>{});

  const auto rows = userDayRows(snap(R"({"byUser": [
      {"userId": 7, "name": "  Rina  ", "bills": 4, "total": 1250.5, "paid": "1000",
       "cash": 800, "due": 250.5, "cancelled": 1},
      12,
      {"userId": 0, "name": "   ", "bills": "2", "total": "1e400"},
      {"userId": "3", "name": 42},
      {"userId": -4}
  ]})"));
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 4);
  const UserDayRow &a = (*rows)[0];
  EXPECT_EQ(a.userId, 7);
  EXPECT_EQ(a.name, QStringLiteral("Rina"));
  EXPECT_EQ(a.bills, 4);
  EXPECT_EQ(a.total, 1250.5);
  EXPECT_EQ(a.paid, 1000);
  EXPECT_EQ(a.cash, 800);
  EXPECT_EQ(a.due, 250.5);
  EXPECT_EQ(a.cancelled, 1);
  EXPECT_EQ((*rows)[1].userId, std::nullopt);
  EXPECT_EQ((*rows)[1].name, std::nullopt);
  EXPECT_EQ((*rows)[1].bills, 2);
  EXPECT_EQ((*rows)[1].total, 0);
  EXPECT_EQ((*rows)[2].userId, 3);
  EXPECT_EQ((*rows)[2].name, QStringLiteral("42"));
  EXPECT_EQ((*rows)[3].userId, std::nullopt);
}

// Money fields add in whole paisa, so 0.1 + 0.2 equals 0.3 exactly as a double, and the counts add
// as plain integers.
TEST(DashboardReaders, DayFiguresAddInWholePaisa) {
  DayFigures a;
  a.bills = 2;
  a.total = 0.1;
  a.paid = 0.1;
  a.cash = 1.005;
  a.due = -0.1;
  a.cancelled = 1;
  UserDayRow b;
  b.userId = 3;
  b.bills = 3;
  b.total = 0.2;
  b.paid = 0.2;
  b.cash = 0;
  b.due = -0.2;
  b.cancelled = 2;
  const DayFigures sum = a + b;
  EXPECT_EQ(sum.bills, 5);
  EXPECT_EQ(sum.total, 0.3);
  EXPECT_EQ(sum.paid, 0.3);
  EXPECT_EQ(sum.due, -0.3);
  // 1.005 is held just below the half paisa: the sum is one taka.
  EXPECT_EQ(sum.cash, 1.0);
  DayFigures tenPaisa;
  tenPaisa.cash = 0.1;
  UserDayRow twentyPaisa;
  twentyPaisa.cash = 0.2;
  EXPECT_EQ((tenPaisa + twentyPaisa).cash, 0.3);
  EXPECT_EQ(sum.cancelled, 3);
  // Three rows of 0.2 total 0.6, and an empty list gives default figures.
  EXPECT_EQ(dayFiguresTotal({b, b, b}).total, 0.6);
  EXPECT_EQ(dayFiguresTotal({}), DayFigures{});
}

// roundCents rounds halves away from zero, so ±0.125 becomes ±0.13. hasCents is true when the
// value rounded to paisa has a fraction: 0.004 rounds to 0.00 and is false, while 0.005 is true.
TEST(DashboardReaders, RoundCentsAndTheCentsTest) {
  EXPECT_EQ(roundCents(0.1 + 0.2), 0.3);
  EXPECT_EQ(roundCents(-0.125), -0.13);
  EXPECT_EQ(roundCents(0.125), 0.13);
  const struct {
    double value;
    bool cents;
  } cases[] = {{100, false},   {250.5, true}, {-0.5, true},  {-3, false},
               {0.004, false}, {0.005, true}, {10.25, true}, {0, false}};
  for (const auto &c : cases) EXPECT_EQ(hasCents(c.value), c.cents) << c.value;
}

// Numeric strings parse, "x" and missing keys give 0, 3.9 truncates to 3, and stats that are not
// an object give zeros.
TEST(DashboardReaders, StatsChangesAndActiveOrders) {
  const DashboardStats s = dashboardStats(snap(R"({"stats": {"todayRevenue": "1500.5",
      "yesterdayRevenue": "x", "todayOrders": 3.9, "totalOrders": "12", "totalMenuItems": 40}})"));
  EXPECT_EQ(s.todayRevenue, 1500.5);
  EXPECT_EQ(s.yesterdayRevenue, 0);
  EXPECT_EQ(s.todayOrders, 3);
  EXPECT_EQ(s.totalOrders, 12);
  EXPECT_EQ(s.totalCustomers, 0);
  EXPECT_EQ(s.totalMenuItems, 40);
  EXPECT_EQ(dashboardStats(snap(R"({"stats": [1]})")).todayOrders, 0);

  // pending 2 + ready 3 = 5, so served is not active.
  EXPECT_EQ(
      activeOrderCount(snap(R"({"statusDistribution": {"pending": 2, "ready": 3, "served": 5}})")),
      5);
  // confirmed "4" + preparing 1 = 5; capitalised Pending does not match and is ignored.
  EXPECT_EQ(activeOrderCount(snap(R"({"statusDistribution": {"confirmed": "4",
      "preparing": 1, "Pending": 9}})")),
            5);
  EXPECT_EQ(activeOrderCount(snap(R"({"statusDistribution": [2]})")), 0);
}

// dayChange is (today − yesterday) / yesterday and is absent when yesterday is 0 or negative.
// deltaChip is up for zero or more and shows the absolute percentage rounded, so 3 against 4 is
// −0.25, giving 25% down.
TEST(DashboardReaders, ChangeChips) {
  const struct {
    double today, yesterday;
    bool chip;
    bool up;
    const char *text;
  } cases[] = {
      {150, 100, true, true, "50%"}, {0, 100, true, false, "100%"}, {100, 100, true, true, "0%"},
      {50, 0, false, true, ""},      {3, 4, true, false, "25%"},    {112.5, 100, true, true, "13%"},
      {60, 100, true, false, "40%"}, {5, -5, false, true, ""},
  };
  for (const auto &c : cases) {
    const std::optional<double> change = dayChange(c.today, c.yesterday);
    ASSERT_EQ(change.has_value(), c.chip) << c.today << "/" << c.yesterday;
    if (!change) continue;
    const DeltaChip chip = deltaChip(*change);
    EXPECT_EQ(chip.up, c.up) << c.today << "/" << c.yesterday;
    EXPECT_EQ(chip.text, QString::fromUtf8(c.text)) << c.today << "/" << c.yesterday;
  }
  EXPECT_EQ(deltaChip(0.125).text, QStringLiteral("13%"));
  EXPECT_EQ(deltaChip(-0.4).text, QStringLiteral("40%"));
}

TEST(DashboardReaders, MoneyTexts) {
  const struct {
    double value;
    const char *compact;
  } cases[] = {
      {950, "৳950"},      {1000, "৳1K"},     {1240, "৳1.2K"},     {15000, "৳15K"},
      {1e6, "৳1M"},       {2.5e6, "৳2.5M"},  {999940, "৳999.9K"}, {999960, "৳1000K"},
      {-5000, "৳-5,000"}, {999.6, "৳1,000"}, {10000000, "৳10M"},  {0, "৳0"},
  };
  for (const auto &c : cases) EXPECT_EQ(compactTaka(c.value), QString::fromUtf8(c.compact));
  EXPECT_EQ(dashboardTaka(1234567.5), QStringLiteral("৳1,234,568"));
  EXPECT_EQ(byUserMoney(100, true), QStringLiteral("৳100.00"));
  EXPECT_EQ(byUserMoney(1250.5, true), QStringLiteral("৳1,250.50"));
  EXPECT_EQ(byUserMoney(1250.5, false), QStringLiteral("৳1,251"));
  EXPECT_EQ(byUserMoney(-5, false), QStringLiteral("৳-5"));
  EXPECT_EQ(byUserMoney(-0.5, true), QStringLiteral("৳-0.50"));
}

// Only total, cash and due are checked for cents, so paid of 10.25 alone gives false. An empty
// list gives false.
TEST(DashboardReaders, ByUserCentsLookAtTotalCashAndDue) {
  auto row = [](double total, double paid, double cash, double due) {
    UserDayRow r;
    r.total = total;
    r.paid = paid;
    r.cash = cash;
    r.due = due;
    return r;
  };
  EXPECT_TRUE(byUserHasCents({row(100, 0, 0, 0), row(250.5, 0, 0, 0)}));
  EXPECT_FALSE(byUserHasCents({row(100, 10.25, 100, 0)}));
  EXPECT_TRUE(byUserHasCents({row(100, 0, 99.5, 0)}));
  EXPECT_TRUE(byUserHasCents({row(100, 0, 0, 0.5)}));
  EXPECT_FALSE(byUserHasCents({}));
}

// pending + preparing = 3 count as active and served counts as ready. completed 1 + delivered "2"
// = 3 count as done. Unmatched keys such as on_hold and capitalised Pending fall into other. Zero
// buckets are omitted and a non-object gives an empty list.
TEST(DashboardReaders, OrderStages) {
  const QList<StageCount> counts = orderStageCounts(snap(R"({"statusDistribution":
      {"pending": 2, "preparing": 1, "served": 4, "on_hold": 1, "cancelled": 0}})"));
  const QList<StageCount> expected{
      {3, OrderStage::active}, {4, OrderStage::ready}, {1, OrderStage::other}};
  EXPECT_EQ(counts, expected);
  EXPECT_EQ(orderStageCounts(snap(R"({"statusDistribution": {"Pending": 2, "completed": 1,
      "delivered": "2", "cancelled": 3}})")),
            (QList<StageCount>{
                {3, OrderStage::done}, {3, OrderStage::cancelled}, {2, OrderStage::other}}));
  EXPECT_TRUE(orderStageCounts(snap(R"({"statusDistribution": "x"})")).isEmpty());
  EXPECT_EQ(toString(OrderStage::done), QStringLiteral("OrderStage.done"));
}

// Rows are ordered by total descending; a row with zero total and zero count is dropped, a row
// with no type keeps an empty type, and non-objects are skipped. For labels, both dine-in
// spellings map to dineIn and an empty type maps to other. Any other type passes through asIs with
// underscores and hyphens turned into spaces; the match is case-sensitive.
TEST(DashboardReaders, OrderTypeTotals) {
  const QList<OrderTypeTotal> totals = orderTypeTotals(snap(R"({"byOrderType": [
      {"orderType": "dine_in", "total": 500, "count": 5},
      {"orderType": "takeaway", "total": 800, "count": 3},
      {"orderType": "online", "total": 0, "count": 0},
      {"orderType": "room_service", "total": 500, "count": 1},
      {"total": 0, "count": 2},
      "x"
  ]})"));
  const QList<OrderTypeTotal> expected{
      {3, 800, "takeaway"}, {5, 500, "dine_in"}, {1, 500, "room_service"}, {2, 0, ""}};
  EXPECT_EQ(totals, expected);
  const struct {
    const char *type;
    OrderTypeLabel label;
  } labels[] = {
      {"dine-in", {OrderTypeLabel::dineIn, {}}},
      {"dine_in", {OrderTypeLabel::dineIn, {}}},
      {"takeaway", {OrderTypeLabel::takeaway, {}}},
      {"delivery", {OrderTypeLabel::delivery, {}}},
      {"", {OrderTypeLabel::other, {}}},
      {"room_service", {OrderTypeLabel::asIs, "room service"}},
      {"Dine-In", {OrderTypeLabel::asIs, "Dine In"}},
  };
  for (const auto &c : labels)
    EXPECT_EQ(dashboardOrderTypeLabel(QString::fromUtf8(c.type)), c.label);
}

// Revenue counts up 10, 20, 30… in list order, so the sixth and seventh items carry 60 and 70.
Json topItems(std::initializer_list<std::pair<const char *, double>> items) {
  Json list = Json::array();
  double revenue = 10;
  for (const auto &[name, quantity] : items) {
    list.push_back({{"name", name}, {"quantity", quantity}, {"revenue", revenue}});
    revenue += 10;
  }
  return Json{{"topItems", list}};
}

QList<int> slotsOf(const QList<SeriesSlice> &slices) {
  QList<int> slots;
  for (const SeriesSlice &s : slices) slots.append(s.slot);
  return slots;
}

QStringList labelsOf(const QList<SeriesSlice> &slices) {
  QStringList labels;
  for (const SeriesSlice &s : slices) labels.append(s.label);
  return labels;
}

// The top five take slots 0 to 4. F and G merge into one slice with the given label, id __other__,
// slot −1, quantity 4 + 3 = 7 and revenue 60 + 70 = 130.
TEST(DashboardTopItems, SevenItemsTakeFiveSlotsAndOther) {
  SlotAssigner slots;
  const QList<SeriesSlice> slices = topItemSlices(
      topItems({{"A", 9}, {"B", 8}, {"C", 7}, {"D", 6}, {"E", 5}, {"F", 4}, {"G", 3}}), slots,
      QStringLiteral("Other"));
  ASSERT_EQ(slices.size(), 6); // "sold across the top 6"
  EXPECT_EQ(slotsOf(slices), (QList<int>{0, 1, 2, 3, 4, -1}));
  EXPECT_EQ(slices.last(), (SeriesSlice{"__other__", "Other", 7, -1, 130}));
  EXPECT_EQ(slices[0], (SeriesSlice{"A", "A", 9, 0, 10}));
}

TEST(DashboardTopItems, SlotsFollowItemsAcrossSnapshots) {
  SlotAssigner slots;
  const QString other = QStringLiteral("Other");
  topItemSlices(topItems({{"A", 9}, {"B", 8}, {"C", 7}, {"D", 6}, {"E", 5}}), slots, other);

  // C drops out; the newcomer at the top takes its slot 2.
  QList<SeriesSlice> next =
      topItemSlices(topItems({{"N", 20}, {"A", 9}, {"B", 8}, {"D", 6}, {"E", 5}}), slots, other);
  EXPECT_EQ(labelsOf(next), (QStringList{"N", "A", "B", "D", "E"}));
  // N takes C's freed slot 2 while the others keep theirs.
  EXPECT_EQ(slotsOf(next), (QList<int>{2, 0, 1, 3, 4}));

  // All five slots held: a newcomer on top joins "Other".
  next = topItemSlices(topItems({{"X", 30}, {"N", 20}, {"A", 9}, {"B", 8}, {"D", 6}, {"E", 5}}),
                       slots, other);
  EXPECT_EQ(slotsOf(next), (QList<int>{2, 0, 1, 3, 4, -1}));
  EXPECT_EQ(next.last().quantity, 30);

  // An empty snapshot leaves the slots; the next one finds them again.
  EXPECT_TRUE(topItemSlices(Json::object(), slots, other).isEmpty());
  // Items with zero or negative quantity are dropped, so this snapshot is empty too.
  EXPECT_TRUE(topItemSlices(topItems({{"A", 0}, {"B", -1}}), slots, other).isEmpty());
  next = topItemSlices(topItems({{"E", 5}, {"N", 20}, {"D", 6}, {"A", 9}, {"B", 8}}), slots, other);
  // Slots follow the item names, whatever their order in the snapshot.
  EXPECT_EQ(slotsOf(next), (QList<int>{4, 2, 3, 0, 1}));

  // A new assigner (a new page) starts empty.
  SlotAssigner fresh;
  next = topItemSlices(topItems({{"E", 5}, {"N", 20}}), fresh, other);
  EXPECT_EQ(slotsOf(next), (QList<int>{0, 1}));
}

// Zero and negative quantities are dropped, and a string quantity parses. The nameless item gets
// an empty id, the given label and the next free slot. Both Rice rows keep slot 0, a bad revenue
// is 0, and non-objects are skipped.
TEST(DashboardTopItems, QuantityNamesAndRevenue) {
  SlotAssigner slots;
  const Json s = snap(R"({"topItems": [
      {"name": "Tea", "quantity": 0, "revenue": 5},
      {"name": "Rice", "quantity": "2.5", "revenue": "100"},
      {"quantity": 3, "revenue": 30},
      {"name": "Dal", "quantity": -1},
      {"name": "Rice", "quantity": 1, "revenue": "x"},
      7
  ]})");
  const QList<SeriesSlice> slices = topItemSlices(s, slots, QStringLiteral("অন্যান্য"));
  const QList<SeriesSlice> expected{
      {"Rice", "Rice", 2.5, 0, 100}, {"", "অন্যান্য", 3, 1, 30}, {"Rice", "Rice", 1, 0, 0}};
  EXPECT_EQ(slices, expected);
}

// The number falls back from orderNumber to order_number to id, skipping null. The customer falls
// back to the order type and otherwise gives nullopt. The status defaults to pending. Tones are
// case-sensitive: only lowercase cancelled is red. Pill text is uppercased with underscores as
// spaces.
TEST(DashboardReaders, RecentOrderFields) {
  EXPECT_EQ(recentOrderNumber(snap(R"({"orderNumber": "A-1", "id": 4})")), QStringLiteral("A-1"));
  EXPECT_EQ(recentOrderNumber(snap(R"({"orderNumber": null, "order_number": 17, "id": 4})")),
            QStringLiteral("17"));
  EXPECT_EQ(recentOrderNumber(snap(R"({"id": 4})")), QStringLiteral("4"));
  EXPECT_EQ(recentOrderCustomer(snap(R"({"customerName": "Mina", "orderType": "dine_in"})")),
            QStringLiteral("Mina"));
  EXPECT_EQ(recentOrderCustomer(snap(R"({"orderType": "takeaway"})")), QStringLiteral("takeaway"));
  EXPECT_EQ(recentOrderCustomer(snap(R"({"customerName": null})")), std::nullopt);
  EXPECT_EQ(recentOrderStatus(snap(R"({})")), QStringLiteral("pending"));
  const struct {
    const char *status;
    PillTone tone;
    const char *pill;
  } cases[] = {
      {"completed", PillTone::green, "COMPLETED"},
      {"delivered", PillTone::green, "DELIVERED"},
      {"ready", PillTone::green, "READY"},
      {"cancelled", PillTone::red, "CANCELLED"},
      {"Cancelled", PillTone::amber, "CANCELLED"},
      {"out_for_delivery", PillTone::amber, "OUT FOR DELIVERY"},
      {"pending", PillTone::amber, "PENDING"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(statusTone(QString::fromUtf8(c.status)), c.tone) << c.status;
    EXPECT_EQ(statusPillText(QString::fromUtf8(c.status)), QString::fromUtf8(c.pill));
  }
}

// Card columns are 1 below 540, 2 up to 899 and 3 from 900. The second argument divides the width:
// metricColumns(1000, 2) acts as 500 and gives 2, and byUserWide(600, 1.2) acts as 500, below 520,
// and gives false.
TEST(DashboardReaders, ColumnsByWidth) {
  const struct {
    double width;
    int metric;
    int cards;
  } cases[] = {{400, 2, 1}, {539, 2, 1}, {540, 2, 2},  {700, 3, 2},
               {899, 4, 2}, {900, 4, 3}, {1000, 4, 3}, {200, 2, 1}};
  for (const auto &c : cases) {
    EXPECT_EQ(metricColumns(c.width, 1), c.metric) << c.width;
    EXPECT_EQ(threeCardColumns(c.width, 1), c.cards) << c.width;
  }
  EXPECT_EQ(metricColumns(1000, 2), 2);
  EXPECT_EQ(threeCardColumns(900, 0.8), 3);
  EXPECT_FALSE(trendRowSideBySide(839));
  EXPECT_TRUE(trendRowSideBySide(840));
  EXPECT_FALSE(byUserWide(519, 1));
  EXPECT_TRUE(byUserWide(520, 1));
  EXPECT_FALSE(byUserWide(600, 1.2));
}

} // namespace
