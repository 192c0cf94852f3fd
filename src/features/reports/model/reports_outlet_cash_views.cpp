/*
 * Turns the server's outlet report data into ReportContent. That content holds stat cards, and
 * sheets whose columns each read one key from every JSON row. For settlement it can also hold row
 * actions and a lead widget. Both reports first check the mode flag and return only the off notice
 * when it is false. Revenue totals prefer the server's reconciliation figures over row sums.
 * Settlement combines the balance pairs, the payout history fetched through the catalogue's
 * "history" path, an optional today-cash sheet built from data["outletCash"], and the hooks its
 * caller passes in.
 */
#include "features/reports/model/reports_outlet_cash_views.h"

#include "features/reports/model/report_format.h"
#include "features/reports/reports_outlet_cash_texts.h"
#include "features/reports/reports_texts.h"

namespace kordal {

namespace {

namespace C = OutletCashText;

// Only an explicit JSON false turns the mode off. A missing or non-boolean "enabled" keeps the
// reports on.
bool outletModeOff(const Json &data) {
  const Json &enabled = jsonAt(data, "enabled");
  return enabled.is_boolean() && !enabled.get<bool>();
}

// The content has no stats and no sheets, only the notice with an empty icon.
ReportContent outletModeOffContent(const ReportTexts &t, const BilingualText &message) {
  ReportContent content;
  content.notice = ReportNotice{QIcon(), t(C::multiOutletOff), t(message)};
  return content;
}

ReportColumn outletTakaColumn(QString label, const char *key) {
  return ReportColumn{std::move(label),
                      [key](const Json &row) { return takaText(jsonAt(row, key)); }, true};
}

// t is captured by value, so the formatter keeps working after the caller's texts are gone.
ReportColumn outletNameColumn(const ReportTexts &t, QString label, const char *key) {
  return ReportColumn{std::move(label),
                      [t, key](const Json &row) { return outletLabel(t, jsonAt(row, key)); }};
}

// This column shows both outlet labels in one cell, as "A → B".
ReportColumn outletPairColumn(const ReportTexts &t) {
  return ReportColumn{t(C::fromToOutlet), [t](const Json &row) {
                        QString text = outletLabel(t, jsonAt(row, "fromName"));
                        text.append(QStringLiteral(" → "));
                        text.append(outletLabel(t, jsonAt(row, "toName")));
                        return text;
                      }};
}

ReportSheet outletSheet(QString title, QString note, std::vector<ReportColumn> columns,
                        std::vector<Json> rows) {
  ReportSheet sheet = table(std::move(title), std::move(columns), std::move(rows));
  sheet.note = std::move(note);
  return sheet;
}

} // namespace

ReportContent outletRevenueReport(const ReportTexts &t, const Json &data) {
  if (outletModeOff(data)) return outletModeOffContent(t, C::revenueOffMessage);
  const std::vector<Json> outlets = rowsOf(jsonAt(data, "outlets"));
  const Json &reconciliation = jsonAt(data, "reconciliation");
  // A reconciliation key that is present wins over the rows. With {"ownSalesTotal":500} the card
  // shows 500 even if the rows sum to 480. Without the key, the card sums "ownSales" over the
  // rows.
  auto total = [&](const char *reconciliationKey, const char *rowKey) {
    if (reconciliation.is_object() && reconciliation.contains(reconciliationKey))
      return takaText(reconciliation[reconciliationKey]);
    return takaText(sumOf(outlets, rowKey));
  };
  ReportContent content;
  content.stats = {
      {t(C::ownSalesTotal), total("ownSalesTotal", "ownSales"), t(C::ownSalesHint)},
      {t(C::collectedTotal), total("collectedTotal", "collected"), t(C::collectedHint)},
      {t(C::payableTotal), total("payableTotal", "payable"), t(C::payableHint)},
      {t(C::receivableTotal), total("receivableTotal", "receivable"), t(C::receivableHint)},
  };
  const SharedReportColumns shared = sharedReportColumns(t);
  // Only "item_value" picks the item-value note, and any other or missing basis gives the
  // proportional note.
  const bool itemValue = jsonText(jsonAt(data, "basis")) == QLatin1String("item_value");
  content.sheets.push_back(outletSheet(
      t(C::byOutlet), t(itemValue ? C::itemValueNote : C::proportionalNote),
      {outletNameColumn(t, t(ReportsText::outlet), "name"),
       outletTakaColumn(t(C::ownSales), "ownSales"), outletTakaColumn(t(C::collected), "collected"),
       outletTakaColumn(t(C::payableToOthers), "payable"),
       outletTakaColumn(t(C::receivableFromOthers), "receivable"),
       outletTakaColumn(t(C::netPayable), "netPayable"),
       outletTakaColumn(t(C::netReceivable), "netReceivable")},
      outlets));
  // A row whose oldest order date cannot be read shows "—" instead of a day count.
  const ReportColumn ageDays{t(C::ageDays),
                             [](const Json &row) {
                               const std::optional<qint64> days =
                                   daysSince(jsonAt(row, "oldestOrderAt"));
                               return days ? QString::number(*days) : QStringLiteral("—");
                             },
                             true};
  content.sheets.push_back(
      outletSheet(t(C::whoOwesWhom), t(C::whoOwesWhomNote),
                  {outletNameColumn(t, t(C::collectedBy), "fromName"),
                   outletNameColumn(t, t(C::owedTo), "toName"), shared.orders,
                   outletTakaColumn(t(C::owed), "owed"), outletTakaColumn(t(C::settled), "settled"),
                   outletTakaColumn(t(C::outstanding), "outstanding"), ageDays},
                  rowsOf(jsonAt(data, "pairs"))));
  content.sheets.push_back(
      outletSheet(t(C::wholeDishSoldWhere), t(C::matrixNote),
                  {outletNameColumn(t, t(C::ownerOutlet), "ownerName"),
                   outletNameColumn(t, t(C::soldFrom), "sourceName"), shared.orders,
                   outletTakaColumn(t(C::billedValue), "billed")},
                  rowsOf(jsonAt(data, "matrix"))));
  return content;
}

ReportContent outletSettlementReport(const ReportTexts &t, const Json &data,
                                     const OutletSettlementHooks &hooks) {
  if (outletModeOff(data)) return outletModeOffContent(t, C::settlementOffMessage);
  const std::vector<Json> pairs = rowsOf(jsonAt(data, "pairs"));
  // Payouts sit one level down, under the history answer's "data" array. A missing history gives
  // no rows.
  const std::vector<Json> payouts = rowsOf(jsonAt(jsonAt(data, "history"), "data"));
  const Json &historyError = jsonAt(data, "historyError");
  // This single sum feeds both the first card's figure and its tint.
  const double outstanding = sumOf(pairs, "outstanding");

  QString basis =
      t(jsonText(jsonAt(data, "basis")) == QLatin1String("item_value") ? C::itemValueBasis
                                                                       : C::proportionalBasis);
  const Json &balanceFrom = jsonAt(data, "balanceFrom");
  // A non-null balanceFrom wraps the basis text with that date, and the date is passed as the
  // second argument.
  if (!balanceFrom.is_null()) basis = t(C::balanceSince).arg(basis, dateText(balanceFrom));

  const std::optional<OutletCash> cash = OutletCash::fromJson(jsonAt(data, "outletCash"));

  ReportContent content;
  ReportStat owing{t(C::outstanding), takaText(outstanding), t(C::stillToHandOver)};
  // The card is tinted only when something is still owed, so zero or a negative total keeps the
  // default look.
  if (outstanding > 0) owing.tone = QColor::fromRgb(0xA8, 0x58, 0x2A);
  content.stats = {
      std::move(owing),
      {t(C::owedInRange), takaText(sumOf(pairs, "owedInRange")), t(C::owedInRangeHint)},
      {t(C::settledToDate), takaText(sumOf(pairs, "settled")),
       t(pluralOf(double(payouts.size()), C::onePayoutRecorded, C::payoutsRecorded))
           .arg(payouts.size())},
      {t(C::outletPairs), countText(Json(pairs.size())), t(C::outletPairsHint)},
  };

  // The today sheet comes before the balances only when the snapshot passed fromJson.
  if (cash) content.sheets.push_back(outletCashTodaySheet(t, *cash));

  const SharedReportColumns shared = sharedReportColumns(t);
  const QString dayUnit = t(C::ageInDays);
  const ReportColumn age{t(C::age),
                         [dayUnit](const Json &row) {
                           const std::optional<qint64> days =
                               daysSince(jsonAt(row, "oldestOrderAt"));
                           // The translated unit text takes the day count as its argument.
                           return days ? QString(dayUnit).arg(*days) : QStringLiteral("—");
                         },
                         true};
  ReportSheet open =
      outletSheet(t(C::outstanding), basis,
                  {outletPairColumn(t), shared.orders, outletTakaColumn(t(C::owed), "owed"),
                   outletTakaColumn(t(C::settled), "settled"),
                   outletTakaColumn(t(C::outstanding), "outstanding"),
                   outletTakaColumn(t(C::owedInRange), "owedInRange"), age},
                  pairs);
  // Actions are added only when the caller supplied them, so readers without rights see plain
  // rows.
  if (hooks.settle) open.actions.push_back(*hooks.settle);
  content.sheets.push_back(std::move(open));

  const QString historyNote =
      historyError.is_string() ? jsonText(historyError) : t(C::payoutsAlreadyMade);
  ReportSheet history = outletSheet(
      t(C::settlementHistory), historyNote,
      {ReportColumn{t(ReportsText::date),
                    [](const Json &row) { return dateTimeText(jsonAt(row, "createdAt")); }},
       outletPairColumn(t), outletTakaColumn(t(C::amount), "amount"),
       ReportColumn{t(C::coversUpTo),
                    [](const Json &row) { return dateText(jsonAt(row, "settledThrough")); }},
       ReportColumn{t(C::note), [](const Json &row) { return textOrDash(jsonAt(row, "note")); }},
       ReportColumn{t(C::recordedBy),
                    [](const Json &row) { return textOrDash(jsonAt(row, "createdByName")); }}},
      payouts);
  if (hooks.remove) history.actions.push_back(*hooks.remove);
  content.sheets.push_back(std::move(history));

  // A lead exists only when both the snapshot and the hook do. The snapshot and hook are copied
  // into the closure so it outlives this call, and the widget is built later with the page's
  // reload.
  if (cash && hooks.lead) {
    const OutletCash snapshot = *cash;
    const auto lead = hooks.lead;
    content.lead = [snapshot, lead](std::function<void()> reload) {
      return lead(snapshot, std::move(reload));
    };
  }
  return content;
}

} // namespace kordal
