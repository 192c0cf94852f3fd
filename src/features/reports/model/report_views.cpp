/*
 * Turns a loaded JSON report into ReportContent, then cuts that content down for the page's
 * search. buildReportContent looks the id up in a table of builders; of these only the sales
 * builder is defined here, and the shared columns, labels and pay-mode rows serve the other
 * builders too. Filtering works either cell by cell over each column's formatted text, or over a
 * ReportSearchIndex that extendReportSearchIndex fills a budget of rows at a time. An index must
 * be whole and built from the same content before it is used. reportRowMatches yields row indices,
 * which reportContentOfMatches turns back into content, optionally capped per sheet.
 */
#include "features/reports/model/report_views.h"

#include "features/reports/model/report_format.h"
#include "features/reports/model/report_views_builders.h"
#include "features/reports/reports_texts.h"

#include <algorithm>
#include <limits>

namespace kordal {

namespace {

namespace T = ReportsText;

// The lambda keeps the key pointer itself, so the string must outlive the column; every call in
// this file passes a literal.
ReportColumn reportColumn(QString label, const char *key, QString (*format)(const Json &),
                          bool numeric = false) {
  return ReportColumn{std::move(label),
                      [key, format](const Json &row) { return format(jsonAt(row, key)); }, numeric};
}

// A pay-mode row's average: its own figure when not 0, else revenue over orders.
QString payModeAverageText(const Json &row) {
  const double average = jsonDouble(jsonAt(row, "avgOrderValue"));
  if (average != 0) return takaText(average);
  // Example: avgOrderValue 0, revenue 1500 and orders 4 give takaText(375). Orders below one stop
  // here with 0 rather than dividing.
  const qint64 orders = jsonInt(jsonAt(row, "orders"));
  if (orders < 1) return takaText(0.0);
  return takaText(jsonDouble(jsonAt(row, "revenue")) / static_cast<double>(orders));
}

// Reads totals once for the stat cards, then adds one table per breakdown array. The two pay-mode
// tables are added only when payModes is an array, so data without it yields five sheets.
ReportContent salesReport(const ReportTexts &t, const Json &data) {
  const SharedReportColumns shared = sharedReportColumns(t);
  const Json &totals = jsonMapRef(jsonAt(data, "totals"));
  const qint64 orders = jsonInt(jsonAt(totals, "orders"));
  const double sales = jsonDouble(jsonAt(totals, "sales"));
  const qint64 dueOrders = jsonInt(jsonAt(totals, "dueOrders"));

  ReportContent content;
  // The due card's hint names the unpaid order count. The average is sales over orders, and 0 when
  // orders is below one: sales 12000 over 30 orders shows takaText(400).
  content.stats = {
      {t(T::billed), takaText(sales), t(T::invoicedThisPeriod)},
      {t(T::collected), takaText(jsonAt(totals, "collected")), t(T::moneyActuallyTaken)},
      {t(T::due), takaText(jsonAt(totals, "due")),
       dueOrders < 1 ? t(T::everythingSettled)
                     : t(T::unpaid).replace(QStringLiteral("%1"), QString::number(dueOrders))},
      {t(T::orders), countText(jsonAt(totals, "orders"))},
      {t(T::avgOrderValue), orders < 1 ? takaText(0.0) : takaText(sales / double(orders))},
  };

  content.sheets.push_back(table(t(T::dailySales), {shared.date, shared.count, shared.total},
                                 rowsOf(jsonAt(data, "byDay"))));
  content.sheets.push_back(
      table(t(T::salesByOrderType),
            {reportColumn(t(T::orderType), "orderType", readableLabel), shared.count, shared.total},
            rowsOf(jsonAt(data, "byOrderType"))));
  content.sheets.push_back(
      table(t(T::salesByPaymentMethod),
            {reportColumn(t(T::method), "paymentMethod", textOrDash), shared.count, shared.total},
            rowsOf(jsonAt(data, "byPaymentMethod"))));
  content.sheets.push_back(table(t(T::topSellingItems),
                                 {reportColumn(t(T::item), "name", textOrDash),
                                  reportColumn(t(T::quantity), "quantity", quantityText, true),
                                  reportColumn(t(T::revenue), "revenue", takaText, true)},
                                 rowsOf(jsonAt(data, "topItems"))));
  content.sheets.push_back(
      table(t(T::deliveryChannels),
            {reportColumn(t(T::channel), "channel", textOrDash), shared.count, shared.total},
            rowsOf(jsonAt(data, "byMarketplace"))));

  if (jsonAt(data, "payModes").is_array()) {
    const ReportColumn flow{t(T::orderFlow),
                            [t](const Json &row) { return payModeLabel(t, jsonAt(row, "mode")); }};
    const ReportColumn revenue = reportColumn(t(T::revenue), "revenue", takaText, true);
    const ReportColumn average{t(T::avgOrderValue), payModeAverageText, true};
    ReportSheet modes = table(t(T::payFirstVsLater),
                              {flow, shared.orders, revenue, average,
                               reportColumn(t(T::share), "share", percentText, true)},
                              rowsOf(jsonAt(data, "payModes")));
    modes.note = t(T::payModesNote);
    content.sheets.push_back(std::move(modes));
    const ReportColumn outlet{
        t(T::outlet), [t](const Json &row) { return outletLabel(t, jsonAt(row, "outlet")); }};
    // The outlet table reuses the flow, orders, revenue and average columns but drops share and
    // leads with the outlet.
    content.sheets.push_back(table(t(T::payFirstVsLaterByOutlet),
                                   {outlet, flow, shared.orders, revenue, average},
                                   payModeOutletRows(data)));
  }
  return content;
}

using ReportBuilder = ReportContent (*)(const ReportTexts &, const Json &);

// Dispatch in catalogue order; the builders of the other reports fill their entries.
struct ReportBranch {
  const char *id;
  ReportBuilder build;
};
// Searched front to back. An entry with a null builder gives an empty ReportContent, the same as
// an id not listed.
constexpr ReportBranch kReportBranches[] = {
    {"sales", salesReport},
    {"daily-sales", dailySalesReport},
    {"items", itemsReport},
    {"kitchen-sales", kitchenSalesReport},
    {"outlet-revenue", nullptr},
    {"outlet-settlement", nullptr},
    {"food-cost", foodCostReport},
    {"stock-ledger", stockLedgerReport},
    {"adjustments", adjustmentsReport},
    {"shifts", shiftsReport},
    {"covers", coversReport},
    {"table-sales", tableSalesReport},
    {"staff", staffReport},
    {"service-charge", serviceChargeReport},
    {"cash-register", cashRegisterReport},
    {"day-close", dayCloseReport},
    {"purchase", purchaseReport},
    {"stock", stockReport},
    {"expenses", expensesReport},
    {"profit-loss", profitLossReport},
    {"customer-dues", customerDuesReport},
};

} // namespace

ReportContent buildReportContent(const ReportTexts &t, const QString &reportId, const Json &data) {
  const Json &map = jsonMapRef(data);
  for (const ReportBranch &branch : kReportBranches) {
    if (reportId != QLatin1String(branch.id)) continue;
    // The first entry whose id equals reportId decides; later entries are never tried.
    return branch.build ? branch.build(t, map) : ReportContent{};
  }
  return {};
}

ReportSheet table(QString title, std::vector<ReportColumn> columns, std::vector<Json> rows) {
  return ReportSheet{std::move(title), std::move(columns), std::move(rows)};
}

SharedReportColumns sharedReportColumns(const ReportTexts &t) {
  return {reportColumn(t(T::date), "date", dayMonthText),
          reportColumn(t(T::orders), "orders", countText, true),
          reportColumn(t(T::count), "count", countText, true),
          reportColumn(t(T::total), "total", takaText, true)};
}

QString payModeLabel(const ReportTexts &t, const Json &mode) {
  const QString code = jsonText(mode);
  if (code == QLatin1String("pay_first")) return t(T::payFirst);
  if (code == QLatin1String("pay_later")) return t(T::payLater);
  return t(T::notConfigured);
}

QString outletLabel(const ReportTexts &t, const Json &value) {
  const QString text = textOrDash(value);
  if (text == QLatin1String("Unassigned")) return t(T::unassigned);
  if (text == QLatin1String("Shared store")) return t(T::sharedStore);
  return text;
}

std::vector<Json> payModeOutletRows(const Json &data) {
  std::vector<Json> rows = rowsOf(jsonAt(data, "payModeOutlets"));
  if (rows.empty()) {
    for (const Json &mode : rowsOf(jsonAt(data, "payModes"))) {
      for (const Json &outlet : rowsOf(jsonAt(mode, "outlets"))) {
        Json row = Json::object();
        row["mode"] = jsonAt(mode, "mode");
        // The mode is written first and each outlet key after it, so an outlet key named "mode"
        // would replace it.
        for (const auto &[key, value] : outlet.items()) row[key] = value;
        rows.push_back(std::move(row));
      }
    }
  }
  // stable_sort keeps the incoming order among rows of equal revenue.
  std::stable_sort(rows.begin(), rows.end(), [](const Json &a, const Json &b) {
    return jsonDouble(jsonAt(a, "revenue")) > jsonDouble(jsonAt(b, "revenue"));
  });
  return rows;
}

ReportContent filterReportContent(const ReportContent &content, const QString &filter) {
  const QString q = filter.trimmed().toLower();
  // A blank or whitespace-only filter returns a copy of the content unchanged.
  if (q.isEmpty()) return content;
  ReportContent filtered;
  filtered.stats = content.stats;
  filtered.notice = content.notice;
  filtered.lead = content.lead;
  filtered.sheets.reserve(content.sheets.size());
  // Matching runs on each column's formatted text, so it sees what the table shows rather than the
  // raw JSON. A sheet with no matching row is still kept with empty rows, so the sheet count and
  // order match the input.
  for (const ReportSheet &sheet : content.sheets) {
    ReportSheet kept{sheet.title, sheet.columns, {}, sheet.onScreen, sheet.note, sheet.actions};
    for (const Json &row : sheet.rows) {
      const bool matches =
          std::any_of(sheet.columns.begin(), sheet.columns.end(), [&](const ReportColumn &column) {
            return column.value(row).toLower().contains(q);
          });
      if (matches) kept.rows.push_back(row);
    }
    filtered.sheets.push_back(std::move(kept));
  }
  return filtered;
}

ReportSearchIndex reportSearchIndex(const ReportContent &content) {
  ReportSearchIndex index;
  // A budget of INT_MAX rows builds the whole index in one call for any content below that many
  // rows; the result flag is not needed here.
  extendReportSearchIndex(index, content, std::numeric_limits<int>::max());
  return index;
}

// Resumable because the index's shape records progress: rows.size() is the number of sheets begun,
// and the last vector's size is the rows done in it. The same content must be passed on every
// call. Example with sheets of 3 and 2 rows and a budget of 4: the first call indexes sheet 0,
// then one row of sheet 1, and returns false; the next call indexes the last row, finds no sheet
// left and returns true. Opening a sheet, even an empty one, costs no budget.
bool extendReportSearchIndex(ReportSearchIndex &index, const ReportContent &content, int rows) {
  int budget = rows;
  for (;;) {
    // The sheet being built is the last one begun, until it has all its rows.
    const bool sheetDone =
        index.rows.empty() ||
        index.rows.back().size() >= content.sheets[index.rows.size() - 1].rows.size();
    if (sheetDone) {
      if (index.rows.size() >= content.sheets.size()) return true;
      index.rows.emplace_back();
      index.rows.back().reserve(content.sheets[index.rows.size() - 1].rows.size());
      continue;
    }
    if (budget <= 0) return false;
    const ReportSheet &sheet = content.sheets[index.rows.size() - 1];
    std::vector<QString> &texts = index.rows.back();
    for (; budget > 0 && texts.size() < sheet.rows.size(); --budget) {
      QString text;
      for (const ReportColumn &column : sheet.columns) {
        // The separator is added only once the text is non-empty, so empty leading cells add none.
        // Filters holding '\n' never reach this text.
        if (!text.isEmpty()) text += QLatin1Char('\n');
        text += column.value(sheet.rows[texts.size()]).toLower();
      }
      texts.push_back(std::move(text));
    }
  }
}

ReportContent filterReportContent(const ReportContent &content, const QString &filter,
                                  const ReportSearchIndex &index) {
  const QString q = filter.trimmed().toLower();
  // A filter holding the separator could match across two cells: cell by cell instead.
  if (q.isEmpty() || q.contains(QLatin1Char('\n')) || index.rows.size() != content.sheets.size())
    return filterReportContent(content, filter);
  ReportContent filtered;
  filtered.stats = content.stats;
  filtered.notice = content.notice;
  filtered.lead = content.lead;
  filtered.sheets.reserve(content.sheets.size());
  for (std::size_t s = 0; s < content.sheets.size(); ++s) {
    const ReportSheet &sheet = content.sheets[s];
    const std::vector<QString> &texts = index.rows[s];
    ReportSheet kept{sheet.title, sheet.columns, {}, sheet.onScreen, sheet.note, sheet.actions};
    // Only rows the index covers for this sheet can match.
    for (std::size_t r = 0; r < sheet.rows.size() && r < texts.size(); ++r)
      if (texts[r].contains(q)) kept.rows.push_back(sheet.rows[r]);
    filtered.sheets.push_back(std::move(kept));
  }
  return filtered;
}

// Indices rather than rows let a narrowing search pass its previous result as within: after "ch",
// typing "chi" retests only the rows "ch" kept. An empty filter keeps every candidate row.
ReportRowMatches reportRowMatches(const ReportContent &content, const QString &filter,
                                  const ReportSearchIndex &index, const ReportRowMatches *within) {
  const QString q = filter.trimmed().toLower();
  ReportRowMatches matches(content.sheets.size());
  // A filter holding the separator could match across two cells: cell by cell instead.
  const bool byCell = q.contains(QLatin1Char('\n')) || index.rows.size() != content.sheets.size();
  for (std::size_t s = 0; s < content.sheets.size(); ++s) {
    const ReportSheet &sheet = content.sheets[s];
    // Decides one row: an empty filter passes it; otherwise the joined index text is used unless
    // byCell is set, in which case each cell is formatted and tested.
    const auto keeps = [&](std::size_t r) {
      if (q.isEmpty()) return true;
      if (!byCell) return r < index.rows[s].size() && index.rows[s][r].contains(q);
      return std::any_of(sheet.columns.begin(), sheet.columns.end(),
                         [&](const ReportColumn &column) {
                           return column.value(sheet.rows[r]).toLower().contains(q);
                         });
    };
    std::vector<int> &kept = matches[s];
    // Indices from within that lie past the sheet are skipped, and sheets beyond within's length
    // are scanned in full.
    if (within && s < within->size()) {
      for (const int r : (*within)[s])
        if (std::size_t(r) < sheet.rows.size() && keeps(std::size_t(r))) kept.push_back(r);
    } else {
      for (std::size_t r = 0; r < sheet.rows.size(); ++r)
        if (keeps(r)) kept.push_back(int(r));
    }
  }
  return matches;
}

ReportSheet sheetOfMatches(const ReportSheet &sheet, const std::vector<int> &matches,
                           std::size_t limit) {
  ReportSheet kept{sheet.title, sheet.columns, {}, sheet.onScreen, sheet.note, sheet.actions};
  // The default limit size_t(-1) keeps every match. The indices are not range-checked here, so
  // they must come from this same sheet.
  const std::size_t count = std::min(limit, matches.size());
  kept.rows.reserve(count);
  for (std::size_t i = 0; i < count; ++i) kept.rows.push_back(sheet.rows[std::size_t(matches[i])]);
  return kept;
}

ReportContent reportContentOfMatches(const ReportContent &content, const ReportRowMatches &matches,
                                     std::size_t limit) {
  ReportContent cut;
  cut.stats = content.stats;
  cut.notice = content.notice;
  cut.lead = content.lead;
  cut.sheets.reserve(content.sheets.size());
  // Sheets past the end of matches take this empty list and so come out with no rows.
  static const std::vector<int> none;
  for (std::size_t s = 0; s < content.sheets.size(); ++s)
    cut.sheets.push_back(
        sheetOfMatches(content.sheets[s], s < matches.size() ? matches[s] : none, limit));
  return cut;
}

bool reportContentIsEmpty(const ReportContent &content) {
  // A notice counts as empty even when sheets hold rows.
  if (content.notice) return true;
  return std::none_of(content.sheets.begin(), content.sheets.end(),
                      [](const ReportSheet &sheet) { return !sheet.rows.empty(); });
}

// Each unit truncates: 59 seconds is just now, 3599 seconds is 59 minutes, and 90000 seconds is
// 1500 minutes, that is 25 hours, and so shows 1 day.
QString reportAgeText(const ReportTexts &t, const QDateTime &savedAt, const QDateTime &now) {
  const qint64 seconds = savedAt.secsTo(now);
  const qint64 minutes = seconds / 60;
  if (minutes < 1) return t(T::justNow);
  if (minutes < 60) return t(T::minutesAgo).replace(QStringLiteral("%1"), QString::number(minutes));
  const qint64 hours = minutes / 60;
  if (hours < 24) return t(T::hoursAgo).replace(QStringLiteral("%1"), QString::number(hours));
  return t(T::daysAgo).replace(QStringLiteral("%1"), QString::number(seconds / 86400));
}

} // namespace kordal
