#include "features/pos/pos_order_edit.h"

#include <algorithm>

namespace kordal {

const Json *fetchedLine(const PosFetchedLines &lines, const CartKey &key) {
  for (const auto &entry : lines)
    if (entry.first == key) return &entry.second;
  return nullptr;
}

void moveFetchedLine(PosFetchedLines &lines, const CartKey &from, const CartKey &to) {
  if (from == to) return;
  auto it = std::find_if(lines.begin(), lines.end(), [&](const auto &e) { return e.first == from; });
  if (it == lines.end()) return;
  Json line = std::move(it->second);
  lines.erase(it);
  if (!fetchedLine(lines, to)) lines.emplace_back(to, std::move(line));
}

} // namespace kordal
