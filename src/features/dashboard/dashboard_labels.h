#pragma once
// The translated labels of order stages and order types.

#include "core/bilingual_text.h"
#include "features/dashboard/model/dashboard_data.h"

namespace kordal {

class AppState;

// In progress, Ready, Completed, Cancelled, Other.
const BilingualText &stageLabel(OrderStage stage);
// Dine-in, Takeaway, Delivery, Other for the empty type; any other type as it is.
QString dashboardOrderType(const AppState &state, const QString &type);

} // namespace kordal
