#pragma once

#include "features/pos/pos_screen_state.h"

#include <vector>

namespace kordal {

// The order fields a sale sends and prints, read once when it starts so that later edits of
// the till do not reach it.
struct PosSaleSnapshot {
  std::vector<CartKey> keys;
  PosCart cart;
  PosTotals totals;
  Json customer;
  PosJsonPtr items;
  Json table;
  Json waiter;
  Json marketplace;
  QString orderType;
};

PosSaleSnapshot posSaleSnapshot(PosScreenState &state);

} // namespace kordal
