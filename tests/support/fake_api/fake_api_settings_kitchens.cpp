// Kitchen stations and the outlet settings of the settings pages. The kitchens list is a plain
// array of every station of the tenant (an outlet's station names its outlet in "branchId", so
// the list is not narrowed by branch). POST adds a station, DELETE removes one; the print status
// answers the store's "kitchenDevices" and "kitchenPrintStatus" as "devices" and "data". The
// outlets read gains the stations with their owners, and PUT keeps the switches and each
// outlet's "mode" and "kotTrigger".
#include "support/fake_api/fake_api_internal.h"

#include <algorithm>

namespace kordal::fake::detail {

namespace {

Json &outletsObject(Json &store) {
  Json &outlets = store["outlets"];
  // Writes the default shape into the store when "outlets" is missing or not an object, so the PUT
  // below always has an object to modify.
  if (!outlets.is_object()) outlets = Json{{"enabled", false}, {"outlets", Json::array()}};
  return outlets;
}

// Produces the station list attached to the outlet answers: each object entry becomes its id,
// name, branchId and isActive, with isActive defaulting to true. Entries that are not objects are
// skipped.
Json outletKitchens(const Json &store) {
  Json kitchens = Json::array();
  for (const Json &kitchen : store.value("kitchens", Json::array())) {
    if (!kitchen.is_object()) continue;
    kitchens.push_back(Json{{"id", kitchen.value("id", Json())},
                            {"name", kitchen.value("name", Json(""))},
                            {"branchId", kitchen.value("branchId", Json())},
                            {"isActive", kitchen.value("isActive", Json(true))}});
  }
  return kitchens;
}

} // namespace

void installSettingsKitchenRoutes(FakeApi &api) {
  api.tenantRoute("GET", "/api/tenant/kitchens", [](const RecordedRequest &, Json &store) {
    const Json kitchens = store.value("kitchens", Json::array());
    // A stored value that is not an array is answered as an empty array without being written
    // back.
    return Reply::json(kitchens.is_array() ? kitchens : Json::array());
  });

  api.tenantRoute("POST", "/api/tenant/kitchens", [](const RecordedRequest &request, Json &store) {
    const Json body = request.json();
    if (!body.is_object()) return Reply::error(422, "The kitchen must be an object.");
    // The name must be a non-empty string, but a name made only of spaces passes.
    const Json &name = body.contains("name") ? body["name"] : Json();
    if (!name.is_string() || name.get<std::string>().empty())
      return Reply::error(422, "The name field is required.");
    Json &rows = store["kitchens"];
    if (!rows.is_array()) rows = Json::array();
    // Above every stored id, demo stations included.
    long long id = 0;
    for (const Json &row : rows) id = std::max(id, integer(row.value("id", Json())));
    // Every member of the body is kept, and any id the client sent is overwritten on the next
    // line.
    Json kitchen = body;
    kitchen["id"] = id + 1;
    // A station is active unless the body says otherwise.
    if (!kitchen.contains("isActive")) kitchen["isActive"] = true;
    kitchen["createdAt"] = apiTimestamp();
    rows.push_back(kitchen);
    return Reply::json(Json{{"message", "Kitchen created."}, {"data", kitchen}}, 201);
  });

  api.tenantRoute("DELETE", "/api/tenant/kitchens/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    Json &rows = store["kitchens"];
                    const long long id = integer(Json(request.param("id")));
                    // Answers 404 before erasing when "kitchens" is not an array or holds no row
                    // with that id.
                    if (!rows.is_array() || !rowById(rows, id))
                      return Reply::error(404, "Kitchen not found.");
                    // Removes only the first row with the id and stops, since the iterator is no
                    // longer valid after erase.
                    for (auto it = rows.begin(); it != rows.end(); ++it) {
                      if (integer(it->value("id", Json())) == id) {
                        rows.erase(it);
                        break;
                      }
                    }
                    return Reply::json(Json{{"message", "Kitchen deleted."}});
                  });

  api.tenantRoute(
      "GET", "/api/tenant/kitchens/print-status", [](const RecordedRequest &, Json &store) {
        // Missing keys are answered as empty arrays.
        return Reply::json(Json{{"devices", store.value("kitchenDevices", Json::array())},
                                {"data", store.value("kitchenPrintStatus", Json::array())}});
      });

  api.tenantRoute("GET", "/api/tenant/outlets", [](const RecordedRequest &, Json &store) {
    // Works on a copy, so a read never creates or changes the store's "outlets" object, unlike the
    // PUT below.
    Json outlets = store.value("outlets", Json());
    if (!outlets.is_object()) outlets = Json{{"enabled", false}, {"outlets", Json::array()}};
    outlets["kitchens"] = outletKitchens(store);
    return Reply::json(outlets);
  });

  api.tenantRoute("PUT", "/api/tenant/outlets", [](const RecordedRequest &request, Json &store) {
    const Json body = request.json();
    if (!body.is_object()) return Reply::error(422, "The outlet settings must be an object.");
    Json &outlets = outletsObject(store);
    // Only these four switches are taken from the body; absent ones keep their stored values.
    for (const char *key : {"enabled", "basis", "perOutletStock", "autoTableStatus"}) {
      if (body.contains(key)) outlets[key] = body[key];
    }
    Json &rows = outlets["outlets"];
    if (!rows.is_array()) rows = Json::array();
    // Changes are applied only to outlets that already exist. An entry whose id matches no row, or
    // which is not an object, is skipped without an error.
    for (const Json &change : body.value("outlets", Json::array())) {
      if (!change.is_object()) continue;
      Json *row = rowById(rows, integer(change.value("id", Json())));
      if (!row) continue;
      // mode and kotTrigger are kept under the outlet's "config", which is created if it is
      // missing.
      Json &config = (*row)["config"];
      if (!config.is_object()) config = Json::object();
      for (const char *key : {"mode", "kotTrigger"}) {
        if (change.contains(key)) config[key] = change[key];
      }
    }
    Json answer = outlets;
    answer["kitchens"] = outletKitchens(store);
    return Reply::json(Json{{"message", "Outlet settings saved."}, {"data", answer}});
  });
}

} // namespace kordal::fake::detail
