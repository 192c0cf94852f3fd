#pragma once
// What the orders list computes without a window: the rows it shows under its filters and
// date chips, the exact order-number search, the export text and its labels, and the texts
// used when an order's items are not on this PC.

#include "core/json.h"
#include "features/orders/model/orders_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace kordal {

class AppState;

enum class DateFilter { all, today, week, month, custom };

// Two picked calendar dates; each stands for 00:00:00 UTC of that date.
struct DateRange {
  QDate start;
  QDate end;
  bool operator==(const DateRange &) const = default;
};

struct OrdersFilters {
  QString status = QStringLiteral("all");
  QString type = QStringLiteral("all");
  QString payment = QStringLiteral("all");
  DateFilter date = DateFilter::all;
  std::optional<DateRange> range = std::nullopt;
  bool operator==(const OrdersFilters &) const = default;
};

// 00:00:00 UTC of the chip's first date for the local date today: today Y-M-D, week
// Y-M-(D-7), month Y-(M-1)-D, out-of-range months and days carried over as calendars do
// (31 March less a month is 3 March, 2 March in a leap year). Invalid for all and custom.
QDateTime dateFilterStart(DateFilter filter, QDate today);

// Whether an order created at createdAt is kept by the date chip. Anything but All Time drops
// a missing or unparsable time; the chips have no upper bound; a custom range keeps instants
// from 00:00 UTC of its first date through 23:59:59.999 UTC of its last.
bool matchesDateFilter(const std::optional<QString> &createdAt, DateFilter filter,
                       const std::optional<DateRange> &range, QDate today = QDate::currentDate());

// The queued rows newest first, then the fetched orders, kept by the filters.
Json visibleOrders(const Json &queuedOldestFirst, const Json &fetched, const OrdersFilters &filters,
                   QDate today = QDate::currentDate());
// The same over the state's queued orders and fetched list.
Json visibleOrders(const AppState &state, const OrdersFilters &filters,
                   QDate today = QDate::currentDate());

// The exact-match test of the Order # column: a server row whose order number's text equals
// the query without its first "#".
bool orderNumberMatches(const Json &row, const QString &query);

// The marketplace's name, with " · " and its own order id when it has one; none without a name.
std::optional<QString> orderMarketplaceText(const Json &row);

// The larger of the pending outbox count and the queued orders plus queued payments.
int ordersWaitingCount(const AppState &state);

// Paid, with a non-empty list of items.
bool orderIsPaidWithItems(const Json &order);

// The text shown when an order's items are not saved on this PC; autoPrint for the automatic
// receipt after a payment.
QString offlineItemsMessage(const AppState &state, bool autoPrint = false);

// The export's date line: the chip's label, or the custom range as yyyy-MM-dd → yyyy-MM-dd.
QString dateFilterLabel(const AppState &state, DateFilter filter,
                        const std::optional<DateRange> &range);
// The labels of the filters that are set, joined by " · "; empty when none is.
QString filterSummary(const AppState &state, const OrdersFilters &filters);

// The orders export: title, date label, the filter line when set, then the Orders sheet with
// the seven columns of the list (value texts, totals as 1250.0), through the guarded CSV writer.
QString ordersCsv(AppState &state, const Json &rows, const QString &filterSummary,
                  const QString &dateLabel);

// The label of a chip ("All Time", "Today", ...); "Custom range" for custom.
QString dateChipLabel(const AppState &state, DateFilter filter);

// A bilingual text of the orders model in the state's language.
QString orderText(const AppState &state, const OrderText &text);
QString orderText(const AppState &state, const OrderLabel &label);

} // namespace kordal
