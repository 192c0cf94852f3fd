/*
 * Builds the page content of the two outlet reports from the report data, and adds per-row Settle
 * and Delete actions plus a cash card on top of the settlement report. outletReportContent picks
 * the report by id and attaches each action only when the session's rights allow it. Each action
 * runs a coroutine that shows a sheet or a confirmation and, when something changed, asks the app
 * state to refresh.
 */
#include "features/reports/reports_outlet_cash_report.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "features/reports/model/reports_outlet_cash_views.h"
#include "features/reports/outlet_payouts.h"
#include "features/reports/reports_outlet_cash.h"
#include "features/reports/reports_outlet_cash_texts.h"
#include "ui/ui_icons.h"
#include "ui/ui_texts.h"

namespace kordal {

namespace {

// A payout moves the day's cash: the dashboard's today figures are read again too.
void refreshAfterPayout(AppState *state, bool changed) {
  // Only a write that changed something starts a refresh; a dismissed sheet or a cancelled delete
  // leaves the data as it is.
  if (changed) fireAndForget(state->refreshAfterWrite(), QStringLiteral("Refresh"));
}

// The state pointer is used again after the co_await, so the AppState must outlive the open sheet.
// The returned flag tells the caller whether to reload the table.
QCoro::Task<bool> outletSettleTap(AppState *state, std::optional<QString> endDate, QWidget *page,
                                  Json row) {
  const bool changed = co_await showPayoutSheet(page, std::move(row), *state, std::move(endDate));
  refreshAfterPayout(state, changed);
  co_return changed;
}

QCoro::Task<bool> outletDeleteTap(AppState *state, QWidget *page, Json row) {
  const bool changed = co_await confirmDeletePayout(page, std::move(row), *state);
  refreshAfterPayout(state, changed);
  co_return changed;
}

} // namespace

std::optional<ReportContent> outletReportContent(AppState &state, const QString &reportId,
                                                 const Json &data) {
  const bool revenue = reportId == QLatin1String("outlet-revenue");
  if (!revenue && reportId != QLatin1String("outlet-settlement")) return std::nullopt;
  const ReportTexts t = [&state](const BilingualText &text) { return state.bilingual(text); };
  const Json &map = jsonMapRef(data);
  ReportContent content;
  if (revenue) {
    content = outletRevenueReport(t, map);
  } else {
    AppState *s = &state;
    OutletSettlementHooks hooks;
    const std::shared_ptr<const AuthSession> &session = state.sessionHandle();
    if (session && session->can(QStringLiteral("settings.edit"))) {
      // The end date comes from the report's filters.to and is captured by value. The Settle
      // action therefore keeps the date the report was built with. A null filter leaves it empty.
      const Json &to = jsonAt(jsonAt(map, "filters"), "to");
      std::optional<QString> endDate;
      if (!to.is_null()) endDate = jsonText(to);
      hooks.settle = ReportRowAction{state.bilingual(OutletCashText::settle),
                                     kitIcon(KitIcon::payments, ColorRole::onSurface), false,
                                     [s, endDate](QWidget *page, Json row) {
                                       return outletSettleTap(s, endDate, page, std::move(row));
                                     }};
    }
    if (canDeletePayouts(state))
      hooks.remove = ReportRowAction{
          state.bilingual(UiText::deleteText), kitIcon(KitIcon::bin, ColorRole::error), true,
          [s](QWidget *page, Json row) { return outletDeleteTap(s, page, std::move(row)); }};
    hooks.lead = [s](const OutletCash &cash, std::function<void()> reload) {
      return outletCashSummaryCard(*s, cash, std::move(reload));
    };
    content = outletSettlementReport(t, map, hooks);
  }
  // Whichever report produced a notice, its icon is replaced here with the storefront icon.
  if (content.notice) content.notice->icon = kitIcon(KitIcon::storefront, ColorRole::onSurface);
  return content;
}

} // namespace kordal
