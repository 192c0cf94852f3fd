/*
 * Turns an order stage or an order type string into dashboard label text. Stages give a
 * BilingualText reference, while types are resolved to a QString in the current language through
 * AppState.
 */
#include "features/dashboard/dashboard_labels.h"

#include "app_state/app_state.h"
#include "features/dashboard/dashboard_texts.h"

namespace kordal {

const BilingualText &stageLabel(OrderStage stage) {
  switch (stage) {
  case OrderStage::active: return DashboardText::inProgress;
  case OrderStage::ready: return DashboardText::ready;
  case OrderStage::done: return DashboardText::completed;
  case OrderStage::cancelled: return DashboardText::cancelled;
  // The other stage leaves the switch and shares the fallback label below.
  case OrderStage::other: break;
  }
  return DashboardText::other;
}

QString dashboardOrderType(const AppState &state, const QString &type) {
  const OrderTypeLabel label = dashboardOrderTypeLabel(type);
  switch (label.kind) {
  case OrderTypeLabel::dineIn: return state.bilingual(DashboardText::dineIn);
  case OrderTypeLabel::takeaway: return state.bilingual(DashboardText::takeaway);
  case OrderTypeLabel::delivery: return state.bilingual(DashboardText::delivery);
  case OrderTypeLabel::other: return state.bilingual(DashboardText::other);
  case OrderTypeLabel::asIs: break;
  }
  // asIs keeps the text that dashboardOrderTypeLabel returned.
  return label.text;
}

} // namespace kordal
