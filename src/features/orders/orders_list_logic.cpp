/*
 * Filtering, labels and CSV export for the orders list. visibleOrders puts the outbox queue,
 * newest first, ahead of the fetched rows and keeps only the rows that pass the status, type,
 * payment and date filters. Date filters compare each order's stamp as a UTC instant against UTC
 * midnights from dateFilterStart or a custom range. The remaining helpers build bilingual labels,
 * search matches, the waiting count and the offline print message.
 */
#include "features/orders/orders_list_logic.h"

#include "app_state/app_state.h"
#include "core/report_export.h"
#include "features/orders/orders_screen.h"
#include "features/orders/orders_texts.h"
#include "ui/ui_list_page.h"

#include <QTimeZone>

#include <algorithm>

namespace kordal {

namespace {

QDateTime utcMidnight(QDate date) { return QDateTime(date, QTime(0, 0), Qt::UTC); }

// Year, month and day as calendar arithmetic reads them: month 0 is December of the year
// before, day 0 the last day of the month before, and so on.
QDate carriedDate(int year, int month, int day) {
  int m = month - 1; // 0-based
  // C++ division truncates toward zero, so negative months use (m - 11) / 12 to floor. For month
  // 0, m is -1, the year drops by one and m becomes 11, which is December.
  year += m >= 0 ? m / 12 : (m - 11) / 12;
  m = ((m % 12) + 12) % 12;
  // Days outside the month are carried. Day 5 minus 7 is day -2, which becomes the month's 1st
  // moved back 3 days, exactly 7 days earlier.
  return QDate(year, m + 1, 1).addDays(day - 1);
}

bool keeps(const QString &filter, const QString &value) {
  // "all" passes every value. Any other filter needs an exact match.
  return filter == QLatin1String("all") || filter == value;
}

} // namespace

QString orderText(const AppState &state, const OrderText &text) {
  return state.bilingual(text.en, text.bn);
}

QString orderText(const AppState &state, const OrderLabel &label) {
  return state.bilingual(label.en, label.bn);
}

// Week starts 7 days back. Month starts on the same day of the previous month, carried forward
// when that day is missing, so the 31st after a 30-day month gives the 1st of this month. All and
// custom return a null QDateTime.
QDateTime dateFilterStart(DateFilter filter, QDate today) {
  switch (filter) {
  case DateFilter::today: return utcMidnight(today);
  case DateFilter::week:
    return utcMidnight(carriedDate(today.year(), today.month(), today.day() - 7));
  case DateFilter::month:
    return utcMidnight(carriedDate(today.year(), today.month() - 1, today.day()));
  case DateFilter::all:
  case DateFilter::custom: break;
  }
  return {};
}

bool matchesDateFilter(const std::optional<QString> &createdAt, DateFilter filter,
                       const std::optional<DateRange> &range, QDate today) {
  if (filter == DateFilter::all) return true;
  // Under any filter but all, a missing, empty or unparsable stamp hides the row.
  if (!createdAt || createdAt->isEmpty()) return false;
  const std::optional<QDateTime> parsed = parseIsoDateTime(*createdAt);
  if (!parsed) return false;
  const QDateTime instant = parsed->toUTC();
  if (filter == DateFilter::custom) {
    // A custom filter with no range passes everything. A set range runs inclusively from the start
    // day's UTC midnight to the last millisecond of the end day.
    if (!range) return true;
    const QDateTime end = utcMidnight(range->end).addMSecs(24LL * 3600 * 1000 - 1);
    return instant >= utcMidnight(range->start) && instant <= end;
  }
  return instant >= dateFilterStart(filter, today);
}

Json visibleOrders(const Json &queuedOldestFirst, const Json &fetched, const OrdersFilters &filters,
                   QDate today) {
  Json rows = Json::array();
  const Json &queued = jsonListRef(queuedOldestFirst);
  // The queue is stored oldest first, so walking it in reverse puts the newest queued sale at the
  // top, above every fetched row.
  for (auto it = queued.rbegin(); it != queued.rend(); ++it) rows.push_back(jsonMap(*it));
  for (const Json &entry : jsonListRef(fetched)) rows.push_back(jsonMap(entry));
  Json kept = Json::array();
  for (Json &row : rows) {
    if (!keeps(filters.status, orderStatus(row))) continue;
    if (!keeps(filters.type, orderTypeOf(row))) continue;
    if (!keeps(filters.payment, orderPaymentStatus(row))) continue;
    if (!matchesDateFilter(orderCreatedAt(row), filters.date, filters.range, today)) continue;
    kept.push_back(std::move(row));
  }
  return kept;
}

Json visibleOrders(const AppState &state, const OrdersFilters &filters, QDate today) {
  Json queued = Json::array();
  for (const QueuedOrder &order : state.queuedOrders()) queued.push_back(order.row);
  const JsonPtr &fetched = state.orders();
  return visibleOrders(queued, fetched ? *fetched : Json::array(), filters, today);
}

bool orderNumberMatches(const Json &row, const QString &query) {
  // Rows with an offline reference never match. Only the first '#' is removed and the rest must
  // equal the number's text exactly, so "#12" matches 12 but "012" does not.
  if (orderOfflineRef(row)) return false;
  QString wanted = query;
  const qsizetype hash = wanted.indexOf(u'#');
  if (hash >= 0) wanted.remove(hash, 1);
  return QString::number(orderNumber(row)) == wanted;
}

// Gives "name · id", or the name alone when the id is empty. With no name there is no text at all.
std::optional<QString> orderMarketplaceText(const Json &row) {
  const Json &marketplace = jsonMapRef(jsonAt(row, "marketplace"));
  const Json &name = jsonAt(marketplace, "name");
  if (name.is_null()) return std::nullopt;
  const QString nameText = jsonText(name);
  if (nameText.isEmpty()) return std::nullopt;
  const Json id = jsonFirst(marketplace, {"order_id", "orderId"});
  const QString idText = id.is_null() ? QString() : jsonText(id);
  if (idText.isEmpty()) return nameText;
  return nameText + QStringLiteral(" · ") + idText;
}

// The larger of the pending count and the listed queued order changes plus payments. A missing
// list counts as zero.
int ordersWaitingCount(const AppState &state) {
  const auto &orders = state.queuedOrderMutations();
  const auto &payments = state.queuedPayments();
  const int listed = int(orders ? orders->size() : 0) + int(payments ? payments->size() : 0);
  return std::max(state.pendingCount(), listed);
}

bool orderIsPaidWithItems(const Json &order) {
  const Json &items = jsonAt(order, "items");
  return orderPaymentStatus(order) == QLatin1String("paid") && items.is_array() && !items.empty();
}

QString offlineItemsMessage(const AppState &state, bool autoPrint) {
  if (autoPrint)
    return state.bilingual(
        QStringLiteral("Offline — the receipt did not print: this order’s items are not saved on "
                       "this device. Print it once back online."),
        QStringLiteral("অফলাইন — রিসিট প্রিন্ট হয়নি: এই অর্ডারের আইটেম এই ডিভাইসে সেভ নেই। "
                       "অনলাইনে ফিরে প্রিন্ট করুন।"));
  return state.bilingual(
      QStringLiteral("Offline — this order’s items are not saved on this device. Print it once "
                     "back online."),
      QStringLiteral("অফলাইন — এই অর্ডারের আইটেম এই ডিভাইসে সেভ নেই। অনলাইনে ফিরে প্রিন্ট করুন।"));
}

QString dateChipLabel(const AppState &state, DateFilter filter) {
  switch (filter) {
  case DateFilter::all: return state.bilingual(OrdersText::allTime);
  case DateFilter::today: return state.bilingual(OrdersText::today);
  case DateFilter::week: return state.bilingual(OrdersText::thisWeek);
  case DateFilter::month: return state.bilingual(OrdersText::thisMonth);
  case DateFilter::custom: break;
  }
  return state.bilingual(OrdersText::customRange);
}

QString dateFilterLabel(const AppState &state, DateFilter filter,
                        const std::optional<DateRange> &range) {
  if (filter == DateFilter::custom && range) {
    const QString pattern = QStringLiteral("yyyy-MM-dd");
    return range->start.toString(pattern) + QStringLiteral(" → ") + range->end.toString(pattern);
  }
  return dateChipLabel(state, filter);
}

// Lists the label of each filter that is not "all", joined by " · ". It is empty when all three
// are "all", and the date filter is never included.
QString filterSummary(const AppState &state, const OrdersFilters &filters) {
  QStringList parts;
  if (filters.status != QLatin1String("all"))
    parts << orderText(state, orderStatusLabel(filters.status));
  if (filters.type != QLatin1String("all")) parts << orderText(state, orderTypeLabel(filters.type));
  if (filters.payment != QLatin1String("all"))
    parts << orderText(state, paymentStatusLabel(filters.payment));
  return parts.join(QStringLiteral(" · "));
}

// The rows become one sheet titled with the orders text, and the filter summary is passed to
// reportCsv as its filter.
QString ordersCsv(AppState &state, const Json &rows, const QString &summary,
                  const QString &dateLabel) {
  const QString title = state.bilingual(OrdersText::orders);
  ReportContent content;
  content.sheets.push_back(columnsSheet(title, orderColumns(state), rows));
  ReportCsvOptions options;
  options.filter = summary;
  return reportCsv(content, dateLabel, state.bilingual(OrdersText::summary), title, options);
}

} // namespace kordal
