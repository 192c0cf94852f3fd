// Writes of the floors: a create, a partial update that merges (a floor made default is the
// only default one of its branch), and a delete that refuses while tables stand on the floor.
#include "support/fake_api/fake_api_internal.h"

#include <algorithm>

namespace kordal::fake::detail {

namespace {

// Gives the store's "floors" list, first replacing a missing or non-array value with an empty
// array, so the loops and push_back below always work on an array.
Json &floorList(Json &store) {
  Json &rows = store["floors"];
  if (!rows.is_array()) rows = Json::array();
  return rows;
}

// The {id} segment is wrapped as a JSON string and read by integer, which accepts numeric text; a
// segment that is not a number reads as 0.
long long floorPathId(const RecordedRequest &request) { return integer(Json(request.param("id"))); }

// Missing, non-string, empty and whitespace-only names all count as blank; "  \t" is blank, " A "
// is not.
bool blankFloorName(const Json &value) {
  if (!value.is_string()) return true;
  const std::string name = value.get<std::string>();
  return name.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Copies the body's members onto the row (never its id); a default floor clears the others of
// its branch.
void mergeFloor(Json &rows, Json &row, const Json &body) {
  // Any member of the body is copied, including branchId and isDefault; only "id" is skipped, so
  // the stored id never changes.
  for (auto it = body.begin(); it != body.end(); ++it)
    if (it.key() != "id") row[it.key()] = it.value();
  // Only a JSON true starts the clearing; the string "true" compares unequal and leaves the other
  // floors alone.
  if (row.value("isDefault", Json()) != Json(true)) return;
  const long long id = integer(row.value("id", Json()));
  const long long branch = integer(row.value("branchId", Json()));
  // Example: branch 2 has floor 1 (default) and floor 3; making floor 3 default sets floor 1's
  // isDefault to false, while floors of other branches keep theirs.
  for (Json &other : rows)
    if (other.is_object() && integer(other.value("id", Json())) != id &&
        integer(other.value("branchId", Json())) == branch)
      other["isDefault"] = false;
}

// When "tables" is missing or is not an array, no floor counts as having tables, so the delete
// goes ahead.
bool floorHasTables(const Json &store, long long floor) {
  const Json &tables = store.value("tables", Json::array());
  if (!tables.is_array()) return false;
  return std::any_of(tables.begin(), tables.end(), [floor](const Json &table) {
    return table.is_object() && integer(table.value("floorId", Json())) == floor;
  });
}

} // namespace

void installFloorRoutes(FakeApi &api) {
  api.tenantRoute("POST", "/api/tenant/floors", [](const RecordedRequest &request, Json &store) {
    const Json body = request.json();
    if (!body.is_object() || blankFloorName(body.value("name", Json())))
      return Reply::error(422, "The name field is required.");
    // A missing, zero or non-numeric branchId all read as 0 and are refused.
    if (integer(body.value("branchId", Json())) == 0)
      return Reply::error(422, "The branch id field is required.");
    Json &rows = floorList(store);
    long long id = 0;
    // The new id is the highest id plus one, e.g. ids 1, 2 and 5 give 6; after the highest row is
    // deleted its id is given out again.
    for (const Json &row : rows) id = std::max(id, integer(row.value("id", Json())));
    // The row is pushed before the merge so that mergeFloor works on the element inside the list
    // and its clearing loop skips the new floor by its id; the body's members override these
    // defaults.
    Json row{{"id", id + 1}, {"isDefault", false}, {"isActive", true}, {"sortOrder", 0}};
    rows.push_back(row);
    mergeFloor(rows, rows.back(), body);
    return Reply::json(Json{{"data", rows.back()}}, 201);
  });
  api.tenantRoute("PUT", "/api/tenant/floors/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    const Json body = request.json();
                    if (!body.is_object()) return Reply::error(422, "The given data was invalid.");
                    // The update is partial: the name is checked only when the body sends one.
                    if (body.contains("name") && blankFloorName(body["name"]))
                      return Reply::error(422, "The name field is required.");
                    Json &rows = floorList(store);
                    Json *row = rowById(rows, floorPathId(request));
                    if (!row) return Reply::error(404, "Floor not found.");
                    mergeFloor(rows, *row, body);
                    return Reply::json(Json{{"data", *row}});
                  });
  api.tenantRoute("DELETE", "/api/tenant/floors/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    Json &rows = floorList(store);
                    const long long id = floorPathId(request);
                    if (!rowById(rows, id)) return Reply::error(404, "Floor not found.");
                    // The 404 for an unknown floor comes before the 409, so a missing floor is
                    // never reported as having tables.
                    if (floorHasTables(store, id))
                      return Reply::error(409, "This floor still has tables.");
                    // Every row with the matching id is removed, duplicates included.
                    rows.erase(std::remove_if(rows.begin(), rows.end(),
                                              [id](const Json &row) {
                                                return integer(row.value("id", Json())) == id;
                                              }),
                               rows.end());
                    return Reply::json(Json{{"message", "Floor deleted."}});
                  });
}

} // namespace kordal::fake::detail
