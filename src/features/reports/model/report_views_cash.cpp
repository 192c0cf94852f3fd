// Cash register, day close, expenses, profit and loss and customer dues.
#include "features/reports/model/report_format.h"
#include "features/reports/model/report_views_builders.h"
#include "features/reports/report_views_texts.h"
#include "features/reports/reports_texts.h"

#include <QLocale>

#include <cmath>

namespace kordal {

namespace {

namespace R = ReportsText;
namespace V = ReportViewsText;

// Green for a profit, red for a loss; the optional fills the tone slot of a ReportStat.
std::optional<QColor> toneOf(bool profit) {
  return profit ? ReportViewTone::green : ReportViewTone::red;
}

} // namespace

QString weekdayDateText(const Json &value) {
  // Built once; the fixed locale keeps weekday and month abbreviations in English whatever the
  // system locale.
  static const QLocale english(QLocale::English, QLocale::UnitedStates);
  const auto written = parseWrittenDateTime(value);
  if (!written) return textOrDash(value);
  return english.toString(written->date, QStringLiteral("ddd, d MMM yyyy"));
}

// Four cards from totals, then a payment-method table and a daily table. The paid and unpaid hints
// fill "%1" with the formatted counts.
ReportContent cashRegisterReport(const ReportTexts &t, const Json &data) {
  const SharedReportColumns shared = sharedReportColumns(t);
  const Json &totals = jsonMapRef(jsonAt(data, "totals"));
  ReportContent content;
  content.stats = {
      {t(R::collected), takaText(jsonAt(totals, "collected")),
       filled(t(V::paidOrders), countText(jsonAt(totals, "collectedCount")))},
      {t(V::cash), takaText(jsonAt(totals, "cash"))},
      {t(V::nonCash), takaText(jsonAt(totals, "nonCash"))},
      {t(V::dues), takaText(jsonAt(totals, "dueAmount")),
       filled(t(V::unpaidOrdersHint), countText(jsonAt(totals, "dueCount")))},
  };
  content.sheets.push_back(
      table(t(V::paymentMethodDetails),
            {keyColumn(t(R::method), "method", textOrDash),
             keyColumn(t(V::type), "type", readableLabel), shared.count, shared.total},
            rowsOf(jsonAt(data, "byMethod"))));
  content.sheets.push_back(table(t(V::collectedByDay), {shared.date, shared.count, shared.total},
                                 rowsOf(jsonAt(data, "byDay"))));
  return content;
}

// The drawer cards come first and only when cash is an object. The six sales cards follow, so
// without a cash block the cards start at the date.
ReportContent dayCloseReport(const ReportTexts &t, const Json &data) {
  const SharedReportColumns shared = sharedReportColumns(t);
  const Json &summary = jsonMapRef(jsonAt(data, "summary"));
  const Json &cash = jsonAt(data, "cash");
  // Adds the named summary keys as doubles: a discount of 50, a coupon of 20 and loyalty of 0 show
  // takaText(70) on the discounts card.
  const auto sum = [&summary](std::initializer_list<const char *> keys) {
    double total = 0;
    for (const char *key : keys) total += jsonDouble(jsonAt(summary, key));
    return total;
  };

  ReportContent content;
  if (cash.is_object()) {
    const Json &opening = jsonAt(cash, "opening");
    const QString note = textOrDash(jsonAt(cash, "openingNote"));
    const Json &paidOut = jsonAt(cash, "paidOut");
    // The drawer's sum is shown in whole taka only while no figure of it has paisa; otherwise
    // every figure shows two decimals, so the figures add up as shown.
    bool cents = false;
    // Example: opening 1000, sales 2500.50, paidOut 300 and expected 3200.50. Sales has paisa, so
    // all four drawer cards show two decimals through formatMoney, not whole taka.
    for (const char *key : {"opening", "sales", "paidOut", "expected"})
      cents = cents || hasCents(jsonDouble(jsonAt(cash, key)));
    const auto drawer = [cents](const Json &value) {
      const double n = jsonDouble(value);
      // In the decimal form a non-finite figure shows as 0. In whole-taka form the raw value goes
      // to takaText.
      return cents ? formatMoney(std::isfinite(n) ? n : 0.0) : takaText(value);
    };
    // A null opening shows the not-set text, and a note that textOrDash turned into a dash is
    // replaced by the prompt to set the opening cash. A null paidOut shows a dash with the hint
    // that expenses are not per outlet.
    content.stats = {
        {t(R::openingCash), opening.is_null() ? t(V::notSet) : drawer(opening),
         note == QStringLiteral("—") ? t(V::setOpeningCash) : note},
        {t(V::plusCashSales), drawer(jsonAt(cash, "sales"))},
        paidOut.is_null()
            ? ReportStat{t(V::minusCashPaidOut), QStringLiteral("—"), t(V::expensesNotPerOutlet)}
            : ReportStat{t(V::minusCashPaidOut), drawer(paidOut)},
        {t(V::equalsCashInDrawer), drawer(jsonAt(cash, "expected")), t(V::countTheDrawer)},
    };
  }
  const std::vector<ReportStat> sales = {
      {t(R::date), weekdayDateText(jsonAt(data, "date")), t(V::endOfDayReconciliation)},
      {t(R::orders), countText(jsonAt(summary, "orders"))},
      {t(V::gross), takaText(jsonAt(summary, "gross")), t(V::subtotalBeforeDiscounts)},
      {t(V::discounts), takaText(sum({"discount", "coupon", "loyalty"})),
       t(V::discountCouponLoyalty)},
      {t(V::serviceAndVat), takaText(sum({"serviceCharge", "vat"}))},
      {t(V::netSales), takaText(jsonAt(summary, "net")), t(V::totalCollectable)},
  };
  // Appended rather than assigned, so the drawer cards set above stay first.
  content.stats.insert(content.stats.end(), sales.begin(), sales.end());

  content.sheets.push_back(
      table(t(V::byPaymentMethod),
            {keyColumn(t(R::method), "method", textOrDash), shared.count, shared.total},
            rowsOf(jsonAt(data, "byPaymentMethod"))));
  content.sheets.push_back(
      table(t(V::byOrderType),
            {keyColumn(t(R::orderType), "type", readableLabel), shared.count, shared.total},
            rowsOf(jsonAt(data, "byOrderType"))));
  content.sheets.push_back(
      table(t(V::byPaymentStatus),
            {keyColumn(t(V::paymentStatus), "status", readableLabel), shared.count, shared.total},
            rowsOf(jsonAt(data, "byPaymentStatus"))));
  return content;
}

// The categories are counted for the third card before they move into the table, so the card
// matches the table's row count.
ReportContent expensesReport(const ReportTexts &t, const Json &data) {
  const SharedReportColumns shared = sharedReportColumns(t);
  const Json &totals = jsonMapRef(jsonAt(data, "totals"));
  std::vector<Json> categories = rowsOf(jsonAt(data, "byCategory"));
  ReportContent content;
  content.stats = {
      {t(V::totalExpenses), takaText(jsonAt(totals, "expenses"))},
      {t(V::recordedExpenses), countText(jsonAt(totals, "count"))},
      {t(V::categories), countText(Json(static_cast<qint64>(categories.size())))},
  };
  content.sheets.push_back(
      table(t(V::expensesByCategory),
            {keyColumn(t(V::category), "category", textOrDash), shared.count, shared.total},
            std::move(categories)));
  content.sheets.push_back(table(t(V::dailyExpenses), {shared.date, shared.count, shared.total},
                                 rowsOf(jsonAt(data, "byDay"))));
  return content;
}

// A net below zero is a loss: the label switches and the figure shows the absolute value, so −500
// reads as a loss of takaText(500). Zero and NaN both count as a profit, since !(net < 0) holds
// for each.
ReportContent profitLossReport(const ReportTexts &t, const Json &data) {
  const Json &summary = jsonMapRef(jsonAt(data, "summary"));
  const Json &breakdown = jsonMapRef(jsonAt(data, "revenueBreakdown"));
  const double net = jsonDouble(jsonAt(summary, "netProfit"));
  const bool profit = !(net < 0);
  ReportContent content;
  content.stats = {
      {t(V::totalRevenue), takaText(jsonAt(summary, "totalRevenue"))},
      {t(V::operatingExpenses), takaText(jsonAt(summary, "totalExpenses"))},
      {t(V::payrollStaff), takaText(jsonAt(summary, "totalSalaries"))},
      {t(V::totalCosts), takaText(jsonAt(summary, "totalCosts"))},
      {profit ? t(V::netProfit) : t(V::netLoss), takaText(std::fabs(net)), t(V::revenueMinusCosts),
       toneOf(profit)},
      {t(V::profitMargin), percentText(jsonAt(summary, "profitMargin")), std::nullopt,
       toneOf(profit)},
  };

  // Rebuilt as rows of a translated label and the breakdown's amount for four fixed keys. This
  // table always has these four rows in this order, even when the map lacks some of the keys.
  std::vector<Json> revenue;
  const struct {
    const BilingualText *label;
    const char *key;
  } kRevenueRows[] = {{&V::subtotal, "subtotal"},
                      {&V::serviceCharge, "serviceCharge"},
                      {&V::taxVat, "tax"},
                      {&R::total, "total"}};
  for (const auto &line : kRevenueRows)
    revenue.push_back(
        Json{{"label", t(*line.label).toStdString()}, {"amount", jsonAt(breakdown, line.key)}});
  const ReportColumn category = keyColumn(t(V::category), "category", textOrDash);
  const ReportColumn amount = keyColumn(t(V::amount), "amount", takaText, true);
  // This table reads "label" while the expense table reads "category"; both show the same category
  // heading.
  content.sheets.push_back(table(t(V::revenueBreakdown),
                                 {keyColumn(t(V::category), "label", textOrDash), amount},
                                 std::move(revenue)));
  content.sheets.push_back(
      table(t(V::expenseBreakdown), {category, amount}, rowsOf(jsonAt(data, "expenseBreakdown"))));
  return content;
}

// The three cards are read from the same dues rows before they move into the table, so the cards
// describe the listed customers.
ReportContent customerDuesReport(const ReportTexts &t, const Json &data) {
  const SharedReportColumns shared = sharedReportColumns(t);
  std::vector<Json> dues = rowsOf(jsonAt(data, "dues"));
  ReportContent content;
  content.stats = {
      {t(V::customersWithDues), countText(Json(static_cast<qint64>(dues.size())))},
      {t(V::totalOutstanding), takaText(sumOf(dues, "totalDue"))},
      {t(V::unpaidOrders), wholeNumberText(sumOf(dues, "orders"))},
  };
  content.sheets.push_back(table(t(V::outstandingBalances),
                                 {keyColumn(t(V::customer), "name", textOrDash),
                                  keyColumn(t(V::phone), "phone", textOrDash), shared.orders,
                                  keyColumn(t(V::outstanding), "totalDue", takaText, true),
                                  keyColumn(t(V::lastOrder), "lastOrderAt", dayMonthText)},
                                 std::move(dues)));
  return content;
}

} // namespace kordal
