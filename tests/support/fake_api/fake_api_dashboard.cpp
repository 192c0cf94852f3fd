// The dashboard's bills per user: today's orders grouped by the user who created them, the
// orders no user created (online ones) in a last row without a user.

#include "support/fake_api/fake_api_internal.h"

#include <vector>

namespace kordal::fake::detail {

namespace {

// One accumulator per creator. userId stays a null Json in the row collecting orders that have no
// creator.
struct UserDay {
  Json userId;
  long long bills = 0;
  double total = 0, paid = 0, cash = 0, due = 0;
  long long cancelled = 0;
};

// Only a payment_method object whose name lowercases to "cash" counts; a bare id or a string never
// does.
bool paidInCash(const Json &order) {
  const Json &method = order.value("payment_method", Json());
  return method.is_object() && lowered(method.value("name", "")) == "cash";
}

} // namespace

Json dashboardByUser(const Json &orders, const std::string &today, const Json &store) {
  std::vector<UserDay> users;
  UserDay unassigned;
  bool anyUnassigned = false;
  for (const Json &order : orders) {
    // The first ten characters of created_at must equal today, so today is expected in the stamp's
    // date-only form.
    if (order.value("created_at", "").substr(0, 10) != today) continue;
    const long long creator = integer(order.value("created_by", Json()));
    UserDay *row = &unassigned;
    if (creator > 0) {
      row = nullptr;
      // Users are kept in order of their first order, found by a linear search. The pointer is
      // looked up again for each order, so growth of the vector cannot leave it stale.
      for (UserDay &user : users)
        if (integer(user.userId) == creator) row = &user;
      if (!row) row = &users.emplace_back(UserDay{creator});
    } else {
      anyUnassigned = true;
    }
    // Cancelled orders only raise the cancelled count; they add nothing to bills or amounts.
    if (order.value("status", "") == "cancelled") {
      ++row->cancelled;
      continue;
    }
    ++row->bills;
    row->total += number(order.value("total", Json()));
    const double paid = number(order.value("paid_amount", Json()));
    row->paid += paid;
    // Cash adds the amount paid, not the order total.
    if (paidInCash(order)) row->cash += paid;
    row->due += number(order.value("due_amount", Json()));
  }
  // The row for orders with no creator comes last, and only when such an order was seen.
  if (anyUnassigned) users.push_back(unassigned);
  const Json noUsers = Json::array();
  const Json &storeUsers = store.contains("users") ? store["users"] : noUsers;
  Json out = Json::array();
  for (const UserDay &user : users) {
    const Json *known = rowById(storeUsers, integer(user.userId));
    out.push_back({{"userId", user.userId},
                   {"name", known ? known->value("name", Json()) : Json()},
                   {"bills", user.bills},
                   {"total", roundMoney(user.total)},
                   {"paid", roundMoney(user.paid)},
                   {"cash", roundMoney(user.cash)},
                   {"due", roundMoney(user.due)},
                   {"cancelled", user.cancelled}});
  }
  return out;
}

} // namespace kordal::fake::detail
