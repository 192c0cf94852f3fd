// Daily sales, items, kitchen sales, table sales, staff and service charge.
#include "features/reports/model/report_format.h"
#include "features/reports/model/report_views_builders.h"
#include "features/reports/report_views_texts.h"
#include "features/reports/reports_texts.h"

#include <algorithm>
#include <cmath>

namespace kordal {

namespace {

namespace R = ReportsText;
namespace V = ReportViewsText;

// Revenue over orders, ৳0 below one order.
QString perOrderText(const Json &row) {
  // Divides revenue by the order count: revenue 1500 over 4 orders gives 375. A count below one
  // returns zero instead of dividing by zero or by a negative number.
  const qint64 orders = jsonInt(jsonAt(row, "orders"));
  if (orders < 1) return takaText(0.0);
  return takaText(jsonDouble(jsonAt(row, "revenue")) / static_cast<double>(orders));
}

} // namespace

// Six headline figures from "totals" and one ledger sheet with a row for each entry of "days".
ReportContent dailySalesReport(const ReportTexts &t, const Json &data) {
  const SharedReportColumns shared = sharedReportColumns(t);
  const Json &totals = jsonMapRef(jsonAt(data, "totals"));
  ReportContent content;
  content.stats = {
      {t(R::orders), countText(jsonAt(totals, "orders"))},
      {t(V::gross), takaText(jsonAt(totals, "gross"))},
      {t(V::discounts), takaText(jsonAt(totals, "discount"))},
      {t(V::serviceCharge), takaText(jsonAt(totals, "serviceCharge"))},
      {t(V::vat), takaText(jsonAt(totals, "vat"))},
      {t(V::netSales), takaText(jsonAt(totals, "net"))},
  };
  content.sheets.push_back(
      table(t(V::dailyLedger),
            {shared.date, shared.orders, keyColumn(t(V::gross), "gross", takaText, true),
             keyColumn(t(V::discounts), "discount", takaText, true),
             keyColumn(t(V::serviceCharge), "serviceCharge", takaText, true),
             keyColumn(t(V::vat), "vat", takaText, true),
             keyColumn(t(V::netSales), "net", takaText, true)},
            rowsOf(jsonAt(data, "days"))));
  return content;
}

// Unlike the reports that read a "totals" object, these stats are summed from the item rows
// themselves.
ReportContent itemsReport(const ReportTexts &t, const Json &data) {
  const SharedReportColumns shared = sharedReportColumns(t);
  // Kept as a local so the stats below can sum it before it is moved into the sheet; moving it
  // earlier would leave the sums with no rows.
  std::vector<Json> items = rowsOf(jsonAt(data, "items"));
  ReportContent content;
  content.stats = {
      {t(V::itemsSold), quantityText(Json(sumOf(items, "quantity"))), t(V::totalUnitsSold)},
      {t(V::totalRevenue), takaText(sumOf(items, "revenue"))},
      {t(V::distinctItems), countText(Json(static_cast<qint64>(items.size())))},
  };
  content.sheets.push_back(
      table(t(V::bestSellingItems),
            {keyColumn(t(R::item), "name", textOrDash),
             keyColumn(t(V::productCode), "productCode", textOrDash),
             keyColumn(t(R::quantity), "quantity", quantityText, true), shared.orders,
             keyColumn(t(R::revenue), "revenue", takaText, true)},
            std::move(items)));
  // The category sheet is added only when "categories" is an array, so data without it yields a
  // report with a single sheet.
  if (jsonAt(data, "categories").is_array()) {
    std::vector<Json> categories = rowsOf(jsonAt(data, "categories"));
    // Sorts categories by revenue, highest first; stable_sort keeps the incoming order for equal
    // revenues.
    std::stable_sort(categories.begin(), categories.end(), [](const Json &a, const Json &b) {
      return jsonDouble(jsonAt(a, "revenue")) > jsonDouble(jsonAt(b, "revenue"));
    });
    const QString uncategorised = t(V::uncategorised);
    const ReportColumn category{t(V::category), [uncategorised](const Json &row) {
                                  const QString name = textOrDash(jsonAt(row, "category"));
                                  // The literal name "Uncategorised" coming from the data is
                                  // swapped for the translated label; any other name is shown as
                                  // sent.
                                  return name == QLatin1String("Uncategorised") ? uncategorised
                                                                                : name;
                                }};
    ReportSheet sheet =
        table(t(V::salesByCategory),
              {category, keyColumn(t(V::quantitySold), "quantity", quantityText, true),
               keyColumn(t(R::revenue), "revenue", takaText, true),
               keyColumn(t(R::share), "share", percentText, true), shared.orders,
               keyColumn(t(V::items), "items", countText, true)},
              std::move(categories));
    sheet.note = t(V::categoriesNote);
    content.sheets.push_back(std::move(sheet));
  }
  return content;
}

ReportContent kitchenSalesReport(const ReportTexts &t, const Json &data) {
  const SharedReportColumns shared = sharedReportColumns(t);
  // The stats below come from these rows: the kitchen count is the row count, and quantity and
  // revenue are sums over the rows.
  std::vector<Json> kitchens = rowsOf(jsonAt(data, "kitchens"));
  ReportContent content;
  content.stats = {
      {t(V::kitchens), countText(Json(static_cast<qint64>(kitchens.size())))},
      {t(V::itemsSold), quantityText(Json(sumOf(kitchens, "quantity")))},
      {t(R::revenue), takaText(sumOf(kitchens, "revenue"))},
  };
  // The per-order average is computed from each row's revenue and orders rather than read from the
  // data.
  content.sheets.push_back(
      table(t(V::kitchenBreakdown),
            {keyColumn(t(V::kitchen), "kitchen", textOrDash),
             keyColumn(t(R::quantity), "quantity", quantityText, true), shared.orders,
             keyColumn(t(R::revenue), "revenue", takaText, true),
             ReportColumn{t(V::avgPerOrder), perOrderText, true}},
            std::move(kitchens)));
  return content;
}

ReportContent tableSalesReport(const ReportTexts &t, const Json &data) {
  const SharedReportColumns shared = sharedReportColumns(t);
  std::vector<Json> tables = rowsOf(jsonAt(data, "tables"));
  // Finds the row with the highest sales; the strict comparison keeps the earliest row on ties.
  // The pointer points into tables, so it must be used before tables is moved into the sheet
  // below.
  const Json *best = nullptr;
  for (const Json &row : tables)
    if (!best || jsonDouble(jsonAt(row, "sales")) > jsonDouble(jsonAt(*best, "sales"))) best = &row;
  ReportContent content;
  // With no table rows the best-table stat shows a dash and no hint.
  content.stats = {
      {t(V::tablesUsed), countText(Json(static_cast<qint64>(tables.size())))},
      {t(V::dineInSales), takaText(sumOf(tables, "sales"))},
      best ? ReportStat{t(V::bestTable), textOrDash(jsonAt(*best, "table")),
                        takaText(jsonAt(*best, "sales"))}
           : ReportStat{t(V::bestTable), QStringLiteral("—")},
  };
  // Tables is moved only here, after the best-table stat has already copied its text out of the
  // row.
  content.sheets.push_back(table(t(V::salesByTable),
                                 {keyColumn(t(V::table), "table", textOrDash),
                                  keyColumn(t(V::floor), "floor", textOrDash), shared.orders,
                                  keyColumn(t(V::sales), "sales", takaText, true),
                                  keyColumn(t(V::avgPerOrder), "avgOrder", takaText, true)},
                                 std::move(tables)));
  return content;
}

ReportContent staffReport(const ReportTexts &t, const Json &data) {
  const SharedReportColumns shared = sharedReportColumns(t);
  std::vector<Json> staff = rowsOf(jsonAt(data, "staff"));
  ReportContent content;
  // The waiter count is the number of staff rows, and the orders and sales figures are sums over
  // those same rows.
  content.stats = {
      {t(V::waiters), countText(Json(static_cast<qint64>(staff.size())))},
      {t(V::waiterAssignedOrders), wholeNumberText(sumOf(staff, "orders"))},
      {t(V::totalSales), takaText(sumOf(staff, "sales"))},
  };
  content.sheets.push_back(table(t(V::staffPerformance),
                                 {keyColumn(t(V::waiter), "name", textOrDash), shared.orders,
                                  keyColumn(t(V::sales), "sales", takaText, true)},
                                 std::move(staff)));
  return content;
}

// Four stats from "totals" and two sheets, by day and by order type, that share one amount column.
ReportContent serviceChargeReport(const ReportTexts &t, const Json &data) {
  const SharedReportColumns shared = sharedReportColumns(t);
  const Json &totals = jsonMapRef(jsonAt(data, "totals"));
  const ReportColumn amount = keyColumn(t(V::amount), "amount", takaText, true);
  ReportContent content;
  content.stats = {
      {t(V::serviceChargeCollected), takaText(jsonAt(totals, "amount"))},
      {t(V::ordersCharged), countText(jsonAt(totals, "charged")),
       filled(t(V::ordersTotal), countText(jsonAt(totals, "orders")))},
      {t(V::totalSales), takaText(jsonAt(totals, "sales"))},
      {t(V::shareOfSales), percentText(jsonAt(totals, "shareOfSales"))},
  };
  content.sheets.push_back(table(t(V::collectedByDay), {shared.date, shared.orders, amount},
                                 rowsOf(jsonAt(data, "byDay"))));
  // Order types go through readableLabel, so codes are shown in readable form rather than
  // translated from a fixed list.
  content.sheets.push_back(
      table(t(V::byOrderType),
            {keyColumn(t(R::orderType), "orderType", readableLabel), shared.orders, amount},
            rowsOf(jsonAt(data, "byOrderType"))));
  return content;
}

} // namespace kordal
