// Roles with the permission catalogue, and the delivery marketplaces: both lists are plain
// arrays; creates take the body, updates merge the given members (null clears one, an absent
// one stays), deletes remove the row.
#include "support/fake_api/fake_api_internal.h"

#include <algorithm>
#include <vector>

namespace kordal::fake::detail {

namespace {

Json &settingsRows(Json &store, const char *key) {
  Json &rows = store[key];
  // Replaces a missing or non-array value with an empty array so writes can push and erase.
  if (!rows.is_array()) rows = Json::array();
  return rows;
}

bool blankSettingsText(const Json &value) {
  // A non-string counts as blank, as does a string made only of spaces, tabs or line breaks.
  if (!value.is_string()) return true;
  const std::string text = value.get<std::string>();
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

void mergeSettingsRow(Json &row, const Json &body) {
  // The body's id is never copied, so the stored id cannot change. A member sent as null is stored
  // as null.
  for (auto it = body.begin(); it != body.end(); ++it)
    if (it.key() != "id") row[it.key()] = it.value();
}

// Create, merge and delete of one list; required names the members a create must have.
void installSettingsListWrites(FakeApi &api, const std::string &path, const char *key,
                               std::vector<std::string> required, std::string missing) {
  api.tenantRoute("POST", path,
                  [key, required, missing](const RecordedRequest &request, Json &store) {
                    const Json body = request.json();
                    if (!body.is_object()) return Reply::error(422, "The given data was invalid.");
                    // Members are checked in the given order, and the first blank one is named in
                    // the error.
                    for (const std::string &member : required)
                      if (blankSettingsText(body.value(member, Json())))
                        return Reply::error(422, "The " + member + " field is required.");
                    Json &rows = settingsRows(store, key);
                    long long id = 0;
                    for (const Json &row : rows)
                      id = std::max(id, integer(row.value("id", Json())));
                    // The id is set before the merge, and the merge skips id, so a client id
                    // cannot override it.
                    Json row{{"id", id + 1}};
                    mergeSettingsRow(row, body);
                    rows.push_back(row);
                    return Reply::json(Json{{"data", rows.back()}}, 201);
                  });
  api.tenantRoute(
      "PUT", path + "/{id}", [key, missing](const RecordedRequest &request, Json &store) {
        const Json body = request.json();
        if (!body.is_object()) return Reply::error(422, "The given data was invalid.");
        // A non-object body is rejected before the id lookup, so it gets 422 even for an unknown
        // id.
        Json *row = rowById(settingsRows(store, key), integer(Json(request.param("id"))));
        if (!row) return Reply::error(404, missing);
        mergeSettingsRow(*row, body);
        return Reply::json(Json{{"data", *row}});
      });
  api.tenantRoute("DELETE", path + "/{id}",
                  [key, missing](const RecordedRequest &request, Json &store) {
                    Json &rows = settingsRows(store, key);
                    const long long id = integer(Json(request.param("id")));
                    // The 404 check runs first; remove_if then drops every row with that id, not
                    // just the first.
                    if (!rowById(rows, id)) return Reply::error(404, missing);
                    rows.erase(std::remove_if(rows.begin(), rows.end(),
                                              [id](const Json &row) {
                                                return integer(row.value("id", Json())) == id;
                                              }),
                               rows.end());
                    return Reply::json(Json{{"message", "Deleted"}});
                  });
}

} // namespace

void installRolesAndMarketplacesRoutes(FakeApi &api) {
  // A role create needs non-blank name and displayName; a marketplace create needs name and slug.
  installSettingsListWrites(api, "/api/tenant/roles", "roles", {"name", "displayName"},
                            "Role not found.");
  api.tenantRoute("GET", "/api/tenant/permissions", [](const RecordedRequest &, Json &store) {
    // The permission catalogue is read-only here, and a missing catalogue is answered as an empty
    // array.
    return Reply::json(store.value("permissions", Json::array()));
  });
  api.tenantRoute("GET", "/api/tenant/marketplaces", [](const RecordedRequest &, Json &store) {
    return Reply::json(store.value("marketplaces", Json::array()));
  });
  installSettingsListWrites(api, "/api/tenant/marketplaces", "marketplaces", {"name", "slug"},
                            "Marketplace not found.");
}

void addRolesDemo(Json &store) {
  // Replaces any stored catalogue. Entry 5 has an empty displayName and entry 10 has no group.
  store["permissions"] = Json::parse(R"([
    {"id": 1, "name": "dashboard.view", "displayName": "View dashboard", "group": "dashboard"},
    {"id": 2, "name": "orders.view", "displayName": "View orders", "group": "orders"},
    {"id": 3, "name": "orders.create", "displayName": "Take orders", "group": "orders"},
    {"id": 4, "name": "orders.edit", "displayName": "Edit orders",
     "description": "Change items and status of open orders", "group": "orders"},
    {"id": 5, "name": "menu-items.edit", "displayName": "", "group": "menu-items"},
    {"id": 6, "name": "employees.view", "displayName": "View staff", "group": "employees"},
    {"id": 7, "name": "settings.edit", "displayName": "Change settings", "group": "settings"},
    {"id": 8, "name": "settings.delete", "displayName": "Delete settings", "group": "settings"},
    {"id": 9, "name": "roles.manage", "displayName": "Manage roles", "group": "settings"},
    {"id": 10, "name": "attendance.self", "displayName": "Own attendance"}
  ])");
  // Adds demo permissions to roles 1 to 3 by id; other roles are left unchanged.
  for (Json &role : store["roles"]) {
    const long long id = integer(role.value("id", Json()));
    if (id == 1) {
      role["description"] = "Runs the branch day to day";
      role["permissionIds"] = Json::array({1, 2, 3, 4, 5, 6, 7});
    } else if (id == 2) {
      role["permissionIds"] = Json::array({2, 3});
    } else if (id == 3) {
      // Role 3 uses a "permissions" array of objects instead of the "permissionIds" list used by
      // roles 1 and 2.
      role["permissions"] = Json::array({Json{{"id", 2}}, Json{{"id", 3}}, Json{{"id", 10}}});
    }
  }
}

} // namespace kordal::fake::detail
