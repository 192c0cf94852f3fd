/*
 * Filters the report catalogue down to what the current session may open, and builds a report's
 * content from its data, rendering texts in the app state's language. The non-const builder tries
 * outlet reports first and passes every other report to the const builder.
 */
#include "features/reports/reports.h"

#include "app_state/app_state.h"
#include "features/reports/reports_outlet_cash_report.h"
#include "ui/ui_icons.h"

#include <utility>

namespace kordal {

std::vector<const ReportDefinition *> visibleReports(const AppState &state) {
  std::vector<const ReportDefinition *> visible;
  const std::shared_ptr<const AuthSession> &session = state.sessionHandle();
  // With no session nothing is visible, so a signed-out state yields an empty list.
  if (!session) return visible;
  for (const ReportDefinition &entry : reportCatalogue())
    if (session->can(entry.permission)) visible.push_back(&entry);
  return visible;
}

QString reportTitle(const AppState &state, const ReportDefinition &report) {
  return state.bilingual(report.title, report.titleBn);
}

ReportContent buildReportContent(const AppState &state, const QString &reportId, const Json &data) {
  ReportContent content = buildReportContent(
      [&state](const BilingualText &text) { return state.bilingual(text); }, reportId, data);
  // The views hold no drawings; the kit gives the notice its icon.
  if (content.notice && content.notice->icon.isNull() && reportId == QLatin1String("covers"))
    content.notice->icon = kitIcon(KitIcon::people, ColorRole::secondaryText);
  return content;
}

ReportContent buildReportContent(AppState &state, const QString &reportId, const Json &data) {
  if (std::optional<ReportContent> outlet = outletReportContent(state, reportId, data))
    return std::move(*outlet);
  // std::as_const selects the const overload; without it, this call would pick this same overload
  // again and recurse without end.
  return buildReportContent(std::as_const(state), reportId, data);
}

} // namespace kordal
