#pragma once
// The two outlet reports: "outlet-revenue" (whose dishes were sold, who took the money, who owes
// whom) and "outlet-settlement" (balances still to hand over, the payouts made and today's cash
// per outlet). Both give only the "Multi-outlet mode is off" notice (without an icon) when
// data["enabled"] is the JSON false.

#include "core/report_export.h"
#include "features/reports/model/report_views.h"
#include "features/reports/model/reports_outlet_cash.h"

#include <QIcon>

#include <functional>

namespace kordal {

ReportContent outletRevenueReport(const ReportTexts &t, const Json &data);

// What the settlement report offers beyond its figures: the row actions its reader may use and
// the card on top of the page. Empty hooks give neither.
struct OutletSettlementHooks {
  // On each "Outstanding" row when set (the session may edit settings).
  std::optional<ReportRowAction> settle;
  // On each "Settlement history" row when set (payouts may be deleted).
  std::optional<ReportRowAction> remove;
  // The page's lead for a snapshot, given the page's reload.
  std::function<QWidget *(const OutletCash &, std::function<void()>)> lead;
};

ReportContent outletSettlementReport(const ReportTexts &t, const Json &data,
                                     const OutletSettlementHooks &hooks = {});

} // namespace kordal
