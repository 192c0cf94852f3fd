#pragma once
// The pure logic of the display boards: the order readers the boards share, the board clock
// texts, new-order detection, ticket ages and timers, the kitchen columns and stations, and
// the tiles per row. Stateless except NewOrderWatch; nothing here throws.
//
// Times: `now` is wallClockAsUtc() (the local wall clock labelled UTC), which the server's
// order stamps (the restaurant's wall clock labelled "Z") are compared with directly.

#include "core/json.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <optional>

namespace kordal {

// ---- order readers (orderStatus is the orders model's: "pending" when absent)

// "order_number", else "orderNumber", read with jsonInt; 0 when both are absent.
qint64 boardOrderNumber(const Json &order);
// "token_number", else "tokenNumber", read with jsonInt; boardOrderNumber when both are absent.
qint64 tokenNumber(const Json &order);
// The ids (displayId) of a list of order maps, in list order.
QList<qint64> boardOrderIds(const Json &orders);

// ---- clock texts

// "h:mm:ss AM" of a real instant (the board's saved time) in local time.
QString boardTime(const QDateTime &time);
// "h:mm AM" of a wallClockAsUtc() value: its UTC fields, which are the local wall clock.
QString boardClockText(const QDateTime &wallClock);

// ---- new orders

// Remembers the ids of the previous read and names the new ones.
class NewOrderWatch {
public:
  // The ids of this read that the previous read did not have, in the order of this read
  // (first occurrences); none on the first read. After an empty read every id is new.
  QList<qint64> diff(const QList<qint64> &ids);
  bool hasRead() const { return _last.has_value(); }

private:
  std::optional<QSet<qint64>> _last;
};

// ---- ticket age and timer

enum class DisplayPriority { low, medium, high };

// Whole minutes from the placed time to now; 0 for none, an unparsable text or a future time.
qint64 ticketAgeMinutes(const std::optional<QString> &placedAt, const QDateTime &now);
// Below 8 minutes low, below 15 medium, else high.
DisplayPriority displayPriority(qint64 ageMinutes);
// "mm:ss" below an hour, "Hh MMm" below a day, else the stale text; "00:00" for none, an
// unparsable text, a time in 1970 or before (UTC), or a time not before now.
QString ticketTimerText(const std::optional<QString> &placedAt, const QDateTime &now,
                        const QString &staleText);

// ---- interval menu

inline constexpr std::array<int, 4> kBoardIntervals{5000, 10000, 15000, 30000};
// The interval when it is one of the four menu values, else 5 000.
int boardIntervalShown(qint64 intervalMs);
// "5s" for 5 000.
QString boardIntervalLabel(int intervalMs);

// ---- kitchen display

enum class KdsColumn { fresh, preparing };
inline constexpr std::array<KdsColumn, 2> kKdsColumns{KdsColumn::fresh, KdsColumn::preparing};
// "new" or "preparing".
QString kdsColumnId(KdsColumn column);
// "pending" and "confirmed" are new, "preparing" preparing; other statuses sit in no column.
std::optional<KdsColumn> kdsColumnOf(const QString &status);
bool kdsIsNew(const Json &order);

struct KdsItem {
  qint64 id = 0;
  QString name;
  qint64 quantity = 1;
  std::optional<QString> variation;
  QStringList addons;
  std::optional<QString> note;
  std::optional<qint64> station;
  bool operator==(const KdsItem &) const = default;
};

struct KdsOrder {
  qint64 id = 0;
  qint64 number = 0;
  qint64 token = 0;
  QString type;
  std::optional<QString> table;
  std::optional<QString> customer;
  std::optional<QString> waiter;
  std::optional<QString> placedAt;
  QList<KdsItem> items;
  bool operator==(const KdsOrder &) const = default;
};

// One element of "items": each field from the first present of its keys.
KdsItem kdsItem(const Json &item);
// The order as a ticket shows it.
KdsOrder kdsOrder(const Json &order);

// With no station the orders as they are; otherwise each order keeps only its items of the
// station (an item without a station never matches) and orders left without items go.
Json stationOrders(const Json &orders, std::optional<qint64> stationId);
// Orders of one column, in board order.
Json kdsColumnOrders(const Json &orders, KdsColumn column);

// Tickets per row in a column: gridColumns(width, 380 × scale, 1, 4).
int kdsTicketsPerRow(double columnWidth, double scale);

// ---- customer display

// The orders whose orderStatus is the status, in board order.
Json ordersWithStatus(const Json &orders, const QString &status);
// Cards per row in a panel: gridColumns(width, card width, 1, 6).
int cdsCardsPerRow(double width, double cardWidth);

} // namespace kordal
