#pragma once
// The reports of the back office: the catalogue of server reports, the entries the signed-in
// user may open and the report views in the user's language.

#include "features/reports/model/report_views.h"
#include "features/reports/model/reports_catalog.h"

#include <vector>

namespace kordal {

class AppState;

// The catalogue entries the signed-in user may open, in catalogue order; none when signed out.
std::vector<const ReportDefinition *> visibleReports(const AppState &state);
// The entry's title in the state's language.
QString reportTitle(const AppState &state, const ReportDefinition &report);
// The report views with the state's language.
ReportContent buildReportContent(const AppState &state, const QString &reportId, const Json &data);

} // namespace kordal
