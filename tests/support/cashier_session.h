#pragma once
// A signed-in admin's session turned into a cashier's, for tests of what a role may do.

#include "data/auth_session.h"

#include <QStringList>

#include <utility>

namespace kordal {

// The admin's session as a cashier with exactly these permissions, in the demo or not.
inline AuthSession cashierSession(AuthSession admin, QStringList permissions, bool demo = false) {
  admin.userType = QStringLiteral("cashier");
  admin.user.type = QStringLiteral("cashier");
  admin.permissions = std::move(permissions);
  admin.demo = demo;
  return admin;
}

} // namespace kordal
