/*
 * Copies the cart, its keys in cart order, the totals, the customer, table, waiter and marketplace
 * rows, the menu items and the order type out of the screen state into one value used by the sale.
 */
#include "features/pos/pos_sale_snapshot.h"

namespace kordal {

PosSaleSnapshot posSaleSnapshot(PosScreenState &state) {
  PosSaleSnapshot sale;
  for (const PosCart::Line &line : state.cart().lines()) sale.keys.push_back(line.key);
  sale.cart = state.cart();
  sale.totals = state.currentTotals();
  sale.customer = rowById(*state.customers(), state.customerId());
  sale.items = state.menuItems();
  sale.table = rowById(state.tables(), state.tableId());
  sale.waiter = rowById(state.waiters(), state.waiterId());
  sale.marketplace = state._selectedMarketplace();
  sale.orderType = state.orderType();
  return sale;
}

} // namespace kordal
