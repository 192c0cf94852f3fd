// What this PC prints after a sale, and the reprints of the last receipt.
#include "features/pos/pos_screen_state.h"

#include "app_state/app_state.h"

namespace kordal {

QCoro::Task<> PosScreenState::printAfterSale(ReceiptData, std::optional<ReceiptData>, bool, bool) {
  co_return;
}
QCoro::Task<> PosScreenState::printItemLabels(ReceiptData) { co_return; }
QCoro::Task<> PosScreenState::_reprint() { co_return; }
QCoro::Task<> PosScreenState::_reprintLabels() { co_return; }
void PosScreenState::_reportPrintResult(PrintResult, QPointer<QWidget>, bool) {}

} // namespace kordal
