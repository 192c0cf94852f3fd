/*
 * Reads role rows and the permission catalogue, groups permissions for display, edits the set of
 * selected permission ids, and builds the role save body. The selection helpers return a new list
 * and leave their input untouched. The groups from groupPermissions feed the per-group checks and
 * toggles, which all read ids through permissionIdsOf.
 */
#include "features/settings/model/settings_roles_model.h"

#include "features/settings/model/settings_model.h"

#include <algorithm>

namespace kordal {

// For example, id 4 gives kRolesPath followed by "/4".
QString roleRowPath(qint64 id) { return kRolesPath + u'/' + QString::number(id); }

QString roleDisplayName(const Json &row) { return jsonText(jsonAt(row, "displayName")); }

QString roleDescription(const Json &row) { return jsonText(jsonAt(row, "description")); }

bool roleIsActive(const Json &row) { return lenientBool(jsonAt(row, "isActive")); }

QList<qint64> rolePermissionIds(const Json &row) {
  QList<qint64> ids;
  const Json &direct = jsonAt(row, "permissionIds");
  const Json &objects = jsonAt(row, "permissions");
  // "permissionIds" is used when it is an array. Otherwise ids come from "permissions", whose
  // object elements give their "id" and whose other elements are read directly.
  const bool fromObjects = !direct.is_array();
  const Json &list = fromObjects ? objects : direct;
  if (!list.is_array()) return ids;
  for (const Json &element : list) {
    const qint64 id = jsonInt(fromObjects && element.is_object() ? jsonAt(element, "id") : element);
    // Ids that read as 0 are dropped. Duplicates are kept.
    if (id != 0) ids << id;
  }
  return ids;
}

QString permissionGroupKey(const Json &entry) {
  const QString key = jsonText(jsonAt(entry, "group"));
  // An empty or missing group falls back to "general".
  return key.isEmpty() ? QStringLiteral("general") : key;
}

QList<std::pair<QString, Json>> groupPermissions(const Json &catalogue) {
  QList<std::pair<QString, Json>> groups;
  if (!catalogue.is_array()) return groups;
  for (const Json &entry : catalogue) {
    const QString key = permissionGroupKey(entry);
    // Linear search, so groups are created in first-seen order and each group keeps its entries in
    // catalogue order.
    auto it = std::find_if(groups.begin(), groups.end(),
                           [&key](const auto &group) { return group.first == key; });
    if (it == groups.end()) {
      groups.append({key, Json::array()});
      // append may reallocate, so the iterator is taken again from the new end.
      it = groups.end() - 1;
    }
    it->second.push_back(entry);
  }
  // The sort is by key, using QString's case-sensitive comparison. Being stable, it leaves entry
  // order within each group untouched.
  std::stable_sort(groups.begin(), groups.end(),
                   [](const auto &a, const auto &b) { return a.first < b.first; });
  return groups;
}

QList<qint64> permissionIdsOf(const Json &entries) {
  QList<qint64> ids;
  if (!entries.is_array()) return ids;
  for (const Json &entry : entries) ids << jsonInt(jsonAt(entry, "id"));
  return ids;
}

bool groupFullySelected(const QList<qint64> &selection, const Json &entries) {
  const QList<qint64> ids = permissionIdsOf(entries);
  // An empty group is never fully selected.
  return !ids.isEmpty() && std::all_of(ids.begin(), ids.end(),
                                       [&selection](qint64 id) { return selection.contains(id); });
}

int groupSelectedCount(const QList<qint64> &selection, const Json &entries) {
  int count = 0;
  for (const qint64 id : permissionIdsOf(entries))
    if (selection.contains(id)) ++count;
  return count;
}

QList<qint64> setGroupSelected(const QList<qint64> &selection, const Json &entries, bool on) {
  QList<qint64> next = selection;
  for (const qint64 id : permissionIdsOf(entries)) {
    // Turning a group on appends its missing ids after the existing ones. Turning it off removes
    // every copy of each id.
    if (on && !next.contains(id)) next << id;
    if (!on) next.removeAll(id);
  }
  return next;
}

QList<qint64> togglePermission(const QList<qint64> &selection, qint64 id) {
  QList<qint64> next = selection;
  // removeAll also clears duplicates of the id.
  if (next.contains(id))
    next.removeAll(id);
  else
    next << id;
  return next;
}

QString roleKeyOf(const QString &text) {
  const QString lowered = text.trimmed().toLower();
  QString dashed;
  bool inSpace = false;
  // Trims and lower-cases, then turns each run of white space into one "-", then keeps only a–z,
  // 0–9, "_" and "-". For example, "Head  Chef!" gives "head-chef", and "Café" gives "caf".
  for (const QChar c : lowered) {
    if (c.isSpace()) {
      if (!inSpace) dashed += u'-';
      inSpace = true;
      continue;
    }
    inSpace = false;
    dashed += c;
  }
  QString key;
  for (const QChar c : dashed) {
    const char16_t u = c.unicode();
    if ((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'_' || u == u'-') key += c;
  }
  return key;
}

Json roleBody(const QString &displayName, const QString &key, const QString &description,
              bool active, const QList<qint64> &selection) {
  Json ids = Json::array();
  for (const qint64 id : selection) ids.push_back(id);
  const QString about = description.trimmed();
  Json body = Json::object();
  // The key is re-run through roleKeyOf, so a raw typed key is accepted. The display name is only
  // trimmed.
  body["name"] = roleKeyOf(key).toStdString();
  body["displayName"] = displayName.trimmed().toStdString();
  // A blank description is sent as null.
  body["description"] = about.isEmpty() ? Json() : Json(about.toStdString());
  body["isActive"] = active;
  body["permissionIds"] = ids;
  // The same id array is sent under both "permissionIds" and "permissions".
  body["permissions"] = ids;
  return body;
}

} // namespace kordal
