/*
 * Selects and formats the unpaid orders shown on the bills rail. openBillsPath builds the server
 * query over a local-date window from three days back to tomorrow. openBillRows filters that
 * answer again with isOpenBill, which keeps unpaid, uncancelled orders created in the last 48
 * hours, and orders them by bill number. billLabel, billTimeLabel and billDetailsText produce the
 * texts of one row, using AppState only for bilingual fixed words.
 */
#include "features/pos/pos_open_bills.h"
#include "features/pos/pos_texts.h"

#include "app_state/app_state.h"
#include "features/orders/model/orders_model.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>

namespace kordal {

namespace {

// 48 hours in milliseconds: 48 × 60 × 60 × 1000 = 172800000.
constexpr qint64 kOpenWindowMs = 48LL * 60 * 60 * 1000;

// Milliseconds since the epoch cut down to the whole second (also before 1970).
qint64 wholeSecondMs(const QDateTime &time) {
  const qint64 ms = time.toMSecsSinceEpoch();
  qint64 seconds = ms / 1000;
  // C++ division truncates toward zero, so negative times need one step down. For -1500 ms, the
  // quotient -1 and remainder -500 become -2 s, giving -2000 ms.
  if (ms % 1000 < 0) --seconds;
  return seconds * 1000;
}

const QLocale &usEnglish() {
  // A fixed US English locale keeps month names and the AM/PM marker in English whatever the
  // system locale is.
  static const QLocale locale(QLocale::English, QLocale::UnitedStates);
  return locale;
}

} // namespace

QString openBillsPath(const QDateTime &now) {
  const QDateTime local = now.toLocalTime();
  const QString format = QStringLiteral("yyyy-MM-dd");
  // The date window is wider than the 48-hour rule, so the server returns a superset that
  // isOpenBill then trims. With now on the 10th, the query asks from the 7th to the 11th.
  return QStringLiteral("/api/tenant/orders?payment_status=unpaid&exclude_status=cancelled&from=") +
         local.addDays(-3).date().toString(format) + QStringLiteral("&to=") +
         local.addDays(1).date().toString(format) + QStringLiteral("&perPage=200");
}

bool isUnpaidOpen(const Json &order) {
  return orderPaymentStatus(order) == u"unpaid" && orderStatus(order) != u"cancelled";
}

bool isOpenBill(const Json &order, const QDateTime &now) {
  if (!isUnpaidOpen(order)) return false;
  const std::optional<QString> stamp = orderCreatedAt(order);
  if (!stamp) return false;
  const std::optional<QDateTime> created = parseIsoDateTime(*stamp);
  if (!created) return false;
  // The cutoff moves back to the start of its second. With now at 12:00:00.700, orders created
  // from 12:00:00.000 two days earlier are still kept.
  return created->toMSecsSinceEpoch() >= wholeSecondMs(now) - kOpenWindowMs;
}

qint64 billNumber(const Json &row) { return orderNumber(row); }

QString billLabel(const Json &row) {
  const qint64 number = billNumber(row);
  // A bill without a positive number falls back to the order id: number 0 and id 57 give "#57".
  return QStringLiteral("#") + QString::number(number >= 1 ? number : orderId(row));
}

Json openBillRows(const Json &answer, const QDateTime &now) {
  const Json rows = jsonRows(answer);
  // The pointers refer into the local rows, which live until the copies into sorted are made.
  std::vector<std::pair<qint64, const Json *>> open;
  for (const Json &row : rows) {
    if (isOpenBill(row, now)) open.emplace_back(billNumber(row), &row);
  }
  // The stable sort keeps the server order among equal numbers; bills numbered 0 come after every
  // positively numbered one.
  std::stable_sort(open.begin(), open.end(),
                   [](const auto &a, const auto &b) { return a.first > b.first; });
  Json sorted = Json::array();
  for (const auto &entry : open) sorted.push_back(*entry.second);
  return sorted;
}

QString titleCaseWords(const QString &text) {
  QString spaced = text;
  spaced.replace(QLatin1Char('-'), QLatin1Char(' ')).replace(QLatin1Char('_'), QLatin1Char(' '));
  // Empty parts are skipped, so each word has a first character to capitalise, and only that
  // character changes: "take__away" gives "Take Away".
  QStringList words = spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (QString &word : words) word[0] = word[0].toUpper();
  return words.join(QLatin1Char(' '));
}

QString billTimeLabel(const AppState &appState, const Json &stamp, const QDateTime &now) {
  const std::optional<QString> text = jsonTextOrNull(stamp);
  if (!text) return {};
  const std::optional<QDateTime> time = parseIsoDateTime(*text);
  if (!time) return {};
  // The parsed fields as they are: a zoned stamp reads in UTC, a plain one as written.
  const QDate day = time->date();
  const QString clock = usEnglish().toString(time->time(), QStringLiteral("hh:mm AP"));
  // Today and yesterday are judged by the local date of now, while day comes from the stamp's own
  // fields.
  const QDate today = now.toLocalTime().date();
  if (day == today) return clock;
  if (day == today.addDays(-1)) return appState.bilingual(PosText::yesterdayPrefix) + clock;
  return usEnglish().toString(day, QStringLiteral("MMM d, ")) + clock;
}

QString billDetailsText(const AppState &appState, const Json &row) {
  QStringList parts;
  const QString type = titleCaseWords(jsonText(jsonFirst(row, {"order_type", "orderType"})));
  if (!type.isEmpty()) parts << type;
  const Json &tableValue = jsonAt(row, "table");
  const QString table =
      (tableValue.is_object() ? jsonText(jsonAt(tableValue, "table_number")) : jsonText(tableValue))
          .trimmed();
  if (!table.isEmpty()) parts << appState.bilingual(PosText::table) + QLatin1Char(' ') + table;
  const QString customer = jsonText(jsonAt(jsonAt(row, "customer"), "name")).trimmed();
  if (!customer.isEmpty()) parts << customer;
  // Empty parts were left out above, so no separator is ever doubled or left dangling.
  return parts.join(QStringLiteral(" · "));
}

} // namespace kordal
