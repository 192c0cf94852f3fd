#pragma once
// The reports of the back office: the catalogue of server reports, the entries the signed-in
// user may open and the report views in the user's language.

#include "features/reports/model/report_views.h"
#include "features/reports/model/reports_catalog.h"
// Outlet cash, opening cash, outlet reports and payouts.
#include "features/reports/model/reports_outlet_cash_views.h"
#include "features/reports/outlet_payouts.h"
#include "features/reports/reports_outlet_cash.h"

#include <vector>

namespace kordal {

class AppState;

// The catalogue entries the signed-in user may open, in catalogue order; none when signed out.
std::vector<const ReportDefinition *> visibleReports(const AppState &state);
// The entry's title in the state's language.
QString reportTitle(const AppState &state, const ReportDefinition &report);
// The report views with the state's language.
ReportContent buildReportContent(const AppState &state, const QString &reportId, const Json &data);
// The same with the session's row actions and the lead card of the outlet settlement report.
ReportContent buildReportContent(AppState &state, const QString &reportId, const Json &data);

} // namespace kordal
