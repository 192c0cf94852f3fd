/*
 * Decides whether a customers write may go ahead, and paints the rounded card panel. The demo
 * refusal is checked first, so in the demo it wins over a missing permission.
 */
#include "features/customers/customers_parts.h"

#include "app_state/app_state.h"
#include "features/customers/customers_texts.h"
#include "ui/ui_card_surface.h"

namespace kordal {

std::optional<QString> customersWriteGuard(const AppState &state, const QString &method,
                                           const QString &path,
                                           const std::optional<QString> &permission) {
  if (!state.demoMayWrite(method, path))
    return state.bilingual(CustomersText::demoCannotChangeCustomers);
  const auto &session = state.sessionHandle();
  // With no permission given, only the demo rule applies. With one given, a missing session
  // refuses just as a session without that right does.
  if (permission && !(session && session->can(*permission)))
    return state.bilingual(CustomersText::noPermission).arg(*permission);
  return std::nullopt;
}

CustomerPanel::CustomerPanel(int radius, QWidget *parent) : QWidget(parent), _radius(radius) {}

void CustomerPanel::paintEvent(QPaintEvent *) { paintCardSurface(this, _radius); }

} // namespace kordal

#include "moc_customers_parts.cpp"
