/*
 * Converts the signed-in user and session to and from JSON, and answers permission questions from
 * the session's role, user type and permission list. Optional texts map to JSON null and back, so
 * a session written by toJson reads back with the same absent values.
 */
#include "data/auth_session.h"

namespace kordal {

namespace {

// The text of a member; none when the member is absent or null.
std::optional<QString> optionalText(const Json &object, std::string_view key) {
  const Json &value = jsonAt(object, key);
  // Null and absent are treated alike; an empty string is kept as a present, empty text.
  if (value.is_null()) return std::nullopt;
  return jsonText(value);
}

Json textOrNull(const std::optional<QString> &text) {
  return text ? Json(text->toStdString()) : Json(nullptr);
}

} // namespace

AuthUser AuthUser::fromJson(const Json &value) {
  const Json map = jsonMap(value);
  AuthUser user;
  user.id = jsonInt(jsonAt(map, "id"));
  user.name = jsonText(jsonAt(map, "name"));
  user.email = jsonText(jsonAt(map, "email"));
  user.type = optionalText(map, "type");
  return user;
}

Json AuthUser::toJson() const {
  Json out = Json::object();
  out["id"] = id;
  out["name"] = name.toStdString();
  out["email"] = email.toStdString();
  out["type"] = textOrNull(type);
  return out;
}

AuthSession AuthSession::fromJson(const Json &value) {
  const Json map = jsonMap(value);
  AuthSession session;
  session.role = jsonText(jsonAt(map, "role"));
  session.token = jsonText(jsonAt(map, "token"));
  session.tenantId = optionalText(map, "tenantId");
  session.userType = optionalText(map, "userType");
  const Json &permissions = jsonAt(map, "permissions");
  // A permissions member that is not a list leaves the list empty rather than failing.
  if (permissions.is_array()) {
    for (const Json &entry : permissions) session.permissions.append(jsonText(entry));
  }
  session.user = AuthUser::fromJson(jsonAt(map, "user"));
  session.demo = jsonBool(jsonAt(map, "demo"));
  return session;
}

Json AuthSession::toJson() const {
  Json out = Json::object();
  out["role"] = role.toStdString();
  out["token"] = token.toStdString();
  out["tenantId"] = textOrNull(tenantId);
  out["userType"] = textOrNull(userType);
  Json list = Json::array();
  for (const QString &permission : permissions) list.push_back(permission.toStdString());
  out["permissions"] = std::move(list);
  out["user"] = user.toJson();
  out["demo"] = demo;
  return out;
}

std::optional<QString> AuthSession::effectiveUserType() const {
  // The session's own type wins: a userType of "admin" with a user type of "rider" gives "admin".
  return userType ? userType : user.type;
}

bool AuthSession::can(const QString &permission) const {
  // Both checks come before the list, so a superadmin or an admin is granted permissions that are
  // not listed; a missing type compares unequal to "admin".
  if (role == QLatin1String("superadmin")) return true;
  if (effectiveUserType() == QStringLiteral("admin")) return true;
  return permissions.contains(permission, Qt::CaseSensitive);
}

bool AuthSession::isRider() const { return effectiveUserType() == QStringLiteral("rider"); }

} // namespace kordal
