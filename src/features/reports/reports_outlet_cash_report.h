#pragma once
// The outlet reports on the page: their figures and sheets in the user's language, the
// "Settle" and "Delete" row actions by the session's rights and the cash card on top.

#include "core/report_export.h"

#include <optional>

namespace kordal {

class AppState;

// The content of "outlet-revenue" and "outlet-settlement"; none for any other id.
std::optional<ReportContent> outletReportContent(AppState &state, const QString &reportId,
                                                 const Json &data);

} // namespace kordal
