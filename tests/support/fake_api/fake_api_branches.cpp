// Writes of the branches: a create, a partial update that merges (a branch made main is the
// only main one), and a delete that also removes the branch's floors and tables.
#include "support/fake_api/fake_api_internal.h"

#include <algorithm>

namespace kordal::fake::detail {

namespace {

// Replaces a missing or non-array "branches" with an empty array, so the push_back and erase calls
// below always act on an array.
Json &branchList(Json &store) {
  Json &rows = store["branches"];
  if (!rows.is_array()) rows = Json::array();
  return rows;
}

long long branchPathId(const RecordedRequest &request) {
  return integer(Json(request.param("id")));
}

// Counts a non-string value, an empty string or whitespace-only text as blank.
bool blankBranchName(const Json &value) {
  if (!value.is_string()) return true;
  const std::string name = value.get<std::string>();
  return name.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Copies the body's members onto the row (never its id); a branch made main clears the others.
void mergeBranch(Json &rows, Json &row, const Json &body) {
  // Every body member except id overwrites the row, including isMain, isActive and sortOrder.
  for (auto it = body.begin(); it != body.end(); ++it)
    if (it.key() != "id") row[it.key()] = it.value();
  // Only an isMain of exactly true clears the flag on the other rows. The row itself is spared
  // because rows are compared by id.
  if (row.value("isMain", Json()) == Json(true)) {
    const long long id = integer(row.value("id", Json()));
    for (Json &other : rows)
      if (other.is_object() && integer(other.value("id", Json())) != id) other["isMain"] = false;
  }
}

// Removes, in one pass, every row of store[key] whose branchId equals the deleted branch. A key
// that is missing or not an array is left alone.
void dropOfBranch(Json &store, const char *key, long long branch) {
  Json &rows = store[key];
  if (!rows.is_array()) return;
  rows.erase(std::remove_if(rows.begin(), rows.end(),
                            [branch](const Json &row) {
                              return row.is_object() &&
                                     integer(row.value("branchId", Json())) == branch;
                            }),
             rows.end());
}

} // namespace

void installBranchRoutes(FakeApi &api) {
  // The new id is one more than the highest existing id: ids 2 and 5 give 6, and an empty list
  // gives 1. The defaults are written first, so the body can override them, but never the id.
  api.tenantRoute("POST", "/api/tenant/branches", [](const RecordedRequest &request, Json &store) {
    const Json body = request.json();
    if (!body.is_object() || blankBranchName(body.value("name", Json())))
      return Reply::error(422, "The name field is required.");
    Json &rows = branchList(store);
    long long id = 0;
    for (const Json &row : rows) id = std::max(id, integer(row.value("id", Json())));
    Json row{{"id", id + 1}, {"isMain", false}, {"isActive", true}, {"sortOrder", 0}};
    rows.push_back(row);
    // The merge runs after the push so that rows.back() is already in the list when other branches
    // lose isMain.
    mergeBranch(rows, rows.back(), body);
    return Reply::json(Json{{"data", rows.back()}}, 201);
  });
  // A partial update: name is checked only when the body sends it.
  api.tenantRoute("PUT", "/api/tenant/branches/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    const Json body = request.json();
                    if (!body.is_object()) return Reply::error(422, "The given data was invalid.");
                    if (body.contains("name") && blankBranchName(body["name"]))
                      return Reply::error(422, "The name field is required.");
                    Json &rows = branchList(store);
                    Json *row = rowById(rows, branchPathId(request));
                    if (!row) return Reply::error(404, "Branch not found.");
                    mergeBranch(rows, *row, body);
                    return Reply::json(Json{{"data", *row}});
                  });
  // Deleting a branch also deletes its floors and tables, so none of them points at a missing
  // branch.
  api.tenantRoute("DELETE", "/api/tenant/branches/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    Json &rows = branchList(store);
                    const long long id = branchPathId(request);
                    if (!rowById(rows, id)) return Reply::error(404, "Branch not found.");
                    rows.erase(std::remove_if(rows.begin(), rows.end(),
                                              [id](const Json &row) {
                                                return integer(row.value("id", Json())) == id;
                                              }),
                               rows.end());
                    dropOfBranch(store, "floors", id);
                    dropOfBranch(store, "tables", id);
                    return Reply::json(Json{{"message", "Branch deleted."}});
                  });
}

} // namespace kordal::fake::detail
