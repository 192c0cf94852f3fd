#pragma once
// The 5 000-dish POS menu the screen benches share, set on a state without a download.
#include "app_state/app_state.h"

#include <memory>
#include <string>

namespace kordal {

class AppStateProbe {
public:
  explicit AppStateProbe(AppState &state) : _s(state) {}
  void setPosMenu(Json menu) { _s._posMenu = std::make_shared<const Json>(std::move(menu)); }

private:
  AppState &_s;
};

// Dishes 1…5000 in twelve categories over three kitchens, no variations.
inline Json benchMenuItems() {
  Json items = Json::array();
  for (int i = 1; i <= 5000; ++i)
    items.push_back(Json{{"id", i},
                         {"name", "Dish " + std::to_string(i) + (i % 7 ? " curry" : " rice")},
                         {"categoryId", 1 + i % 12},
                         {"kitchenId", 1 + i % 3},
                         {"finalPrice", 10 + i % 400},
                         {"variations", Json::array()}});
  return items;
}

} // namespace kordal
