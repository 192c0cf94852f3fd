// The sale of the till: checkout, order creation and what follows it.
#include "features/pos/pos_screen_state.h"

#include "app_state/app_state.h"

namespace kordal {

QCoro::Task<> PosScreenState::_submit() { co_await openCheckout(); }
QCoro::Task<> PosScreenState::openCheckout() { co_return; }
QCoro::Task<bool> PosScreenState::_createOrder(PosPaymentOutcome) { co_return false; }
bool PosScreenState::_needsGuestCount() const { return false; }
void PosScreenState::_showGuestCountRequired() {}
void PosScreenState::_toast(const QString &, const QString &) {}

} // namespace kordal
