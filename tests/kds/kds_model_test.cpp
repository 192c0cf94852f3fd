// The display boards' pure logic: new-order detection, ticket timers and priorities, columns,
// stations, readers and tiles per row, with expected values written out.

#include "core/clock.h"
#include "features/kds/model/kds_model.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace kordal {
namespace {

// A fixed UTC instant that every age below is measured against, so no result depends on the real
// clock.
const QDateTime kNow(QDate(2025, 6, 1), QTime(14, 30, 0), Qt::UTC);

// Writes the placed time with microseconds and a Z suffix; a negative count gives a time in the
// future.
std::optional<QString> placedSecondsAgo(qint64 seconds) {
  return kNow.addSecs(-seconds).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.000000Z"));
}

// diff names the ids missing from the previous read, in read order and once each, then remembers
// this read. After {5, 6, 7}, the read {9, 5, 8, 9, 6} names 9 and 8. After {5, 6}, the 9 in {9,
// 5} is new again.
TEST(KdsNewOrderWatch, NamesOnlyIdsThePreviousReadDidNotHave) {
  NewOrderWatch watch;
  EXPECT_FALSE(watch.hasRead());
  EXPECT_EQ(watch.diff({5, 6, 7}), QList<qint64>{}) << "the first read never alerts";
  EXPECT_TRUE(watch.hasRead());
  EXPECT_EQ(watch.diff({9, 5, 8, 9, 6}), (QList<qint64>{9, 8})) << "new ids in read order, once";
  EXPECT_EQ(watch.diff({5, 6}), QList<qint64>{});
  EXPECT_EQ(watch.diff({9, 5}), QList<qint64>{9}) << "an id that left and came back is new";
  EXPECT_EQ(watch.diff({}), QList<qint64>{});
  EXPECT_EQ(watch.diff({5, 6}), (QList<qint64>{5, 6})) << "after an empty read all are new";
}

// An empty first read still counts as the first read, so every id in the next read is new, unlike
// after a non-empty first read.
TEST(KdsNewOrderWatch, AnEmptyFirstReadMakesEveryLaterOrderNew) {
  NewOrderWatch watch;
  EXPECT_EQ(watch.diff({}), QList<qint64>{});
  EXPECT_EQ(watch.diff({3, 4}), (QList<qint64>{3, 4}));
}

// Under an hour the text is mm:ss, so 425 s gives 07:05. From 3600 s it is hours and padded
// minutes, and from 86400 s it is the stale text passed in. Future, epoch-era, unparsable, empty
// or missing times all give 00:00.
TEST(KdsTicketTimer, TextsAtTheEdges) {
  const struct {
    std::optional<QString> placed;
    const char *text;
  } cases[] = {
      {placedSecondsAgo(59), "00:59"},
      {placedSecondsAgo(60), "01:00"},
      {placedSecondsAgo(425), "07:05"},
      {placedSecondsAgo(3599), "59:59"},
      {placedSecondsAgo(3600), "1h 00m"},
      {placedSecondsAgo(65 * 60), "1h 05m"},
      {placedSecondsAgo(86399), "23h 59m"},
      {placedSecondsAgo(86400), "Stale"},
      {placedSecondsAgo(0), "00:00"},
      {placedSecondsAgo(-120), "00:00"},
      {QStringLiteral("1970-01-01T00:05:00Z"), "00:00"},
      {QStringLiteral("1970-12-31T23:59:59Z"), "00:00"},
      {QStringLiteral("not a time"), "00:00"},
      {QString(), "00:00"},
      {std::nullopt, "00:00"},
  };
  // The failure message prints the placed text, so a failing row can be found.
  for (const auto &c : cases)
    EXPECT_EQ(ticketTimerText(c.placed, kNow, QStringLiteral("Stale")), QLatin1String(c.text))
        << c.placed.value_or(QStringLiteral("(none)")).toStdString();
}

// Age is whole minutes rounded down, so 479 s is 7. Priority is low below 8 minutes, medium from 8
// to 14, and high from 15. A future time gives age 0 and low priority.
TEST(KdsTicketTimer, AgeAndPriorityAtTheirLimits) {
  const struct {
    qint64 seconds;
    qint64 minutes;
    DisplayPriority priority;
  } cases[] = {
      {7 * 60 + 59, 7, DisplayPriority::low},
      {8 * 60, 8, DisplayPriority::medium},
      {14 * 60 + 59, 14, DisplayPriority::medium},
      {15 * 60, 15, DisplayPriority::high},
      {-300, 0, DisplayPriority::low},
  };
  for (const auto &c : cases) {
    const qint64 age = ticketAgeMinutes(placedSecondsAgo(c.seconds), kNow);
    EXPECT_EQ(age, c.minutes) << c.seconds;
    EXPECT_EQ(displayPriority(age), c.priority) << c.seconds;
  }
  // A missing or unparsable placed time ages as 0.
  EXPECT_EQ(ticketAgeMinutes(std::nullopt, kNow), 0);
  EXPECT_EQ(ticketAgeMinutes(QStringLiteral("soon"), kNow), 0);
}

// Very narrow widths, 200 and 100 here, still give one tile per row, and the larger factor at
// width 1000 gives fewer tickets per row than 1.0.
TEST(KdsTiles, PerRowCountsClampedToTheirMaximum) {
  EXPECT_EQ(kdsTicketsPerRow(1000, 1.0), 3);
  EXPECT_EQ(kdsTicketsPerRow(2000, 1.0), 4);
  EXPECT_EQ(kdsTicketsPerRow(200, 1.0), 1);
  EXPECT_EQ(kdsTicketsPerRow(1000, 1.3), 2);
  EXPECT_EQ(cdsCardsPerRow(1000, 260), 4);
  EXPECT_EQ(cdsCardsPerRow(1200, 170), 6);
  EXPECT_EQ(cdsCardsPerRow(100, 260), 1);
}

// No status counts as pending and goes to the fresh column, like confirmed; ready belongs to no
// kitchen column. A token number wins over the order number in either spelling, a null
// order_number falls through to orderNumber, and with neither present both read as 0.
TEST(KdsReaders, StatusNumbersAndColumns) {
  const Json bare{{"id", 7}};
  EXPECT_EQ(kdsColumnOf(QStringLiteral("pending")), KdsColumn::fresh);
  EXPECT_TRUE(kdsIsNew(bare)) << "no status reads as pending";
  EXPECT_EQ(kdsColumnOf(QStringLiteral("confirmed")), KdsColumn::fresh);
  EXPECT_EQ(kdsColumnOf(QStringLiteral("preparing")), KdsColumn::preparing);
  EXPECT_EQ(kdsColumnOf(QStringLiteral("ready")), std::nullopt);
  EXPECT_EQ(boardOrderNumber(bare), 0);
  EXPECT_EQ(tokenNumber(bare), 0);
  EXPECT_EQ(tokenNumber(Json{{"orderNumber", 41}}), 41);
  EXPECT_EQ(tokenNumber(Json{{"order_number", "41"}, {"tokenNumber", 3}}), 3);
  EXPECT_EQ(boardOrderNumber(Json{{"order_number", nullptr}, {"orderNumber", 12}}), 12);

  const Json orders = Json::array({Json{{"id", 1}, {"status", "ready"}}, bare,
                                   Json{{"id", 2}, {"status", "preparing"}},
                                   Json{{"id", 3}, {"status", "confirmed"}}});
  // Column filters keep the array's order, so the bare order 7 comes before order 3.
  EXPECT_EQ(boardOrderIds(kdsColumnOrders(orders, KdsColumn::fresh)), (QList<qint64>{7, 3}));
  EXPECT_EQ(boardOrderIds(kdsColumnOrders(orders, KdsColumn::preparing)), QList<qint64>{2});
  EXPECT_EQ(boardOrderIds(ordersWithStatus(orders, QStringLiteral("ready"))), QList<qint64>{1});
  EXPECT_EQ(boardIntervalShown(15000), 15000);
  EXPECT_EQ(boardIntervalShown(7000), 5000);
  EXPECT_EQ(boardIntervalLabel(30000), QStringLiteral("30s"));
}

// Fields are read from either spelling and trimmed. A blank customer becomes absent. Addons keep
// non-blank strings and names and drop empty strings, numbers and blank names. The string
// kitchenId "2" reads as station 2, and the token falls back to the order number.
TEST(KdsReaders, TicketFieldsFromEitherSpelling) {
  const Json order = Json::parse(R"({
    "id": 9, "orderNumber": 1009, "orderType": "takeaway", "tableNumber": " 4 ",
    "customer_name": "  ", "waiterName": "Rafiq", "createdAt": "2025-06-01T14:00:00Z",
    "items": [
      {"id": 1, "menuItemName": "Kacchi", "quantity": 2, "variationName": " Full ",
       "addons": [" Raita ", {"name": "Borhani"}, "", 5, {"name": " "}],
       "special_instructions": " less oil ", "kitchenId": "2"},
      {"id": 2, "name": "Lassi", "notes": "", "kitchen_id": null}
    ]})");
  const KdsOrder ticket = kdsOrder(order);
  EXPECT_EQ(ticket.number, 1009);
  EXPECT_EQ(ticket.token, 1009);
  EXPECT_EQ(ticket.type, QStringLiteral("takeaway"));
  EXPECT_EQ(ticket.table, QStringLiteral("4"));
  EXPECT_EQ(ticket.customer, std::nullopt);
  EXPECT_EQ(ticket.waiter, QStringLiteral("Rafiq"));
  EXPECT_EQ(ticket.placedAt, QStringLiteral("2025-06-01T14:00:00Z"));
  ASSERT_EQ(ticket.items.size(), 2);
  const KdsItem &first = ticket.items[0];
  EXPECT_EQ(first.name, QStringLiteral("Kacchi"));
  EXPECT_EQ(first.quantity, 2);
  EXPECT_EQ(first.variation, QStringLiteral("Full"));
  EXPECT_EQ(first.addons, (QStringList{"Raita", "Borhani"}));
  EXPECT_EQ(first.note, QStringLiteral("less oil"));
  EXPECT_EQ(first.station, 2);
  const KdsItem &second = ticket.items[1];
  // An empty note string reads as no note, and a null kitchen_id as no station.
  EXPECT_EQ(second.quantity, 1) << "no quantity counts as one";
  EXPECT_EQ(second.note, std::nullopt);
  EXPECT_EQ(second.station, std::nullopt);
  // A missing orderType reads as dine-in, and items that are not an array read as no items.
  EXPECT_EQ(kdsOrder(Json{{"id", 1}, {"items", "x"}}).type, QStringLiteral("dine-in"));
  EXPECT_TRUE(kdsOrder(Json{{"id", 1}, {"items", "x"}}).items.isEmpty());
}

// Without a station the board comes back whole. With one, each order keeps only that station's
// lines in either spelling, and orders left without lines are dropped.
TEST(KdsStations, AStationKeepsItsLinesAndDropsOrdersWithoutThem) {
  const Json orders = Json::parse(R"([
    {"id": 1, "items": [{"id": 11, "kitchen_id": 1}, {"id": 12, "kitchen_id": 2}]},
    {"id": 2, "items": [{"id": 21, "kitchen_id": 1}]},
    {"id": 3, "items": [{"id": 31}]},
    {"id": 4, "items": [{"id": 41, "kitchenId": 2}, {"id": 42, "kitchen_id": 2}]}
  ])");
  EXPECT_EQ(stationOrders(orders, std::nullopt), orders);
  const Json two = stationOrders(orders, 2);
  EXPECT_EQ(boardOrderIds(two), (QList<qint64>{1, 4}));
  EXPECT_EQ(boardOrderIds(two[0]["items"]), QList<qint64>{12});
  EXPECT_EQ(boardOrderIds(two[1]["items"]), (QList<qint64>{41, 42}));
  // Filtering works on a copy, so the input's items stay as they were.
  EXPECT_EQ(boardOrderIds(orders[0]["items"]), (QList<qint64>{11, 12})) << "the board is unchanged";
  EXPECT_TRUE(stationOrders(orders, 9).empty());
}

// Run under TZ=Asia/Dhaka (UTC+6).
TEST(KdsClockDhaka, SavedTimesShowLocalTimeAndTheWallClockItsOwnFields) {
  // 08:00:05 UTC is 2:00:05 PM at UTC+6, and the text is the same whether the time is passed in
  // UTC or in local time.
  const QDateTime saved(QDate(2025, 6, 1), QTime(8, 0, 5), Qt::UTC);
  EXPECT_EQ(boardTime(saved), QStringLiteral("2:00:05 PM"));
  EXPECT_EQ(boardTime(saved.toLocalTime()), QStringLiteral("2:00:05 PM"));
  // The override makes wallClockAsUtc see the saved instant. It is cleared before the checks, so a
  // failed check cannot leave it set for later tests.
  Clock::setOverride([saved] { return saved; });
  const QDateTime wall = wallClockAsUtc();
  Clock::setOverride({});
  EXPECT_EQ(wall.timeSpec(), Qt::UTC);
  // The local wall fields, 14:00:05, come back stamped as UTC rather than converted.
  EXPECT_EQ(wall.time(), QTime(14, 0, 5));
  // The clock text drops the seconds.
  EXPECT_EQ(boardClockText(wall), QStringLiteral("2:00 PM"));
}

} // namespace
} // namespace kordal
