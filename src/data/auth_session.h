#pragma once
// The signed-in user: the API's bearer token, the tenant, and the user's role, type and
// permissions. Read leniently from a sign-in answer or from the stored copy.

#include "core/json.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kordal {

struct AuthUser {
  qint64 id = 0;
  QString name;
  QString email;
  std::optional<QString> type;

  // Anything that is not an object reads as a user with id 0 and empty texts.
  static AuthUser fromJson(const Json &value);
  // {"id", "name", "email", "type"} in this order; a missing type is null.
  Json toJson() const;

  bool operator==(const AuthUser &) const = default;
};

struct AuthSession {
  QString role;
  QString token;
  std::optional<QString> tenantId;
  std::optional<QString> userType;
  QStringList permissions;
  AuthUser user;
  bool demo = false;

  // Anything that is not an object reads as an empty session.
  static AuthSession fromJson(const Json &value);
  // {"role", "token", "tenantId", "userType", "permissions", "user", "demo"} in this order.
  Json toJson() const;

  // userType, else the user's own type.
  std::optional<QString> effectiveUserType() const;
  // True for the superadmin role and for admins; otherwise whether the permission
  // ("module.action", exact case) is in the list.
  bool can(const QString &permission) const;
  bool isRider() const;

  bool operator==(const AuthSession &) const = default;
};

} // namespace kordal
