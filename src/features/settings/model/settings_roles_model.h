#pragma once
// Roles and their permission catalogue as the roles page reads and writes them: the lenient
// readers of a role row, the grouping of the catalogue by module, the selection rules of a
// group, the role key typed in the form and the body that is sent. Nothing here throws.

#include "core/json.h"

#include <QList>
#include <QString>

#include <utility>

namespace kordal {

inline const QString kRolesPath = QStringLiteral("/api/tenant/roles");
inline const QString kRolesCacheKey = QStringLiteral("roles");
inline const QString kPermissionsPath = QStringLiteral("/api/tenant/permissions");
inline const QString kPermissionsCacheKey = QStringLiteral("permissions");

// "/api/tenant/roles/<id>".
QString roleRowPath(qint64 id);
// The "displayName" text, "" when absent.
QString roleDisplayName(const Json &row);
// The "description" text, "" when absent.
QString roleDescription(const Json &row);
// lenientBool of "isActive" (absent is false).
bool roleIsActive(const Json &row);
// "permissionIds" when it is a list, else "permissions" (objects give their "id"), else none;
// each element through jsonInt, the ones that read as 0 dropped, in list order.
QList<qint64> rolePermissionIds(const Json &row);

// The "group" text of a catalogue entry, "general" when missing or empty.
QString permissionGroupKey(const Json &entry);
// The entries by group key: keys in ascending text order, entries in catalogue order.
QList<std::pair<QString, Json>> groupPermissions(const Json &catalogue);

// The ids of the entries, in their order.
QList<qint64> permissionIdsOf(const Json &entries);
// Every entry's id is selected (false for an empty group).
bool groupFullySelected(const QList<qint64> &selection, const Json &entries);
// How many of the entries' ids are selected.
int groupSelectedCount(const QList<qint64> &selection, const Json &entries);
// Ticking appends the group's missing ids at the end; clearing removes all of them.
QList<qint64> setGroupSelected(const QList<qint64> &selection, const Json &entries, bool on);
// Adds the id at the end, or removes it when it is there.
QList<qint64> togglePermission(const QList<qint64> &selection, qint64 id);

// Trimmed, lower-cased, each run of white space made "-", then only a–z, 0–9, "_" and "-" kept.
QString roleKeyOf(const QString &text);

// name (roleKeyOf), displayName (trimmed), description (trimmed, null when empty), isActive,
// permissionIds and permissions (the same ids twice, in selection order).
Json roleBody(const QString &displayName, const QString &key, const QString &description,
              bool active, const QList<qint64> &selection);

} // namespace kordal
