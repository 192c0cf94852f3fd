// Writes of the tables: a create, a partial update that merges, and a delete.
#include "support/fake_api/fake_api_internal.h"

#include <algorithm>

namespace kordal::fake::detail {

namespace {

Json &tableList(Json &store) {
  Json &rows = store["tables"];
  if (!rows.is_array()) rows = Json::array();
  return rows;
}

long long tablePathId(const RecordedRequest &request) { return integer(Json(request.param("id"))); }

bool blankTableName(const Json &value) {
  if (!value.is_string()) return true;
  const std::string name = value.get<std::string>();
  return name.find_first_not_of(" \t\r\n") == std::string::npos;
}

void mergeTable(Json &row, const Json &body) {
  for (auto it = body.begin(); it != body.end(); ++it)
    if (it.key() != "id") row[it.key()] = it.value();
}

} // namespace

void installTableRoutes(FakeApi &api) {
  api.tenantRoute("POST", "/api/tenant/tables", [](const RecordedRequest &request, Json &store) {
    const Json body = request.json();
    if (!body.is_object() || blankTableName(body.value("name", Json())))
      return Reply::error(422, "The name field is required.");
    if (integer(body.value("floorId", Json())) == 0)
      return Reply::error(422, "The floor id field is required.");
    Json &rows = tableList(store);
    long long id = 0;
    for (const Json &row : rows) id = std::max(id, integer(row.value("id", Json())));
    Json row{{"id", id + 1},       {"status", "available"}, {"type", "regular"},
             {"isBookable", true}, {"isActive", true},      {"sortOrder", 0}};
    mergeTable(row, body);
    rows.push_back(row);
    return Reply::json(Json{{"data", row}}, 201);
  });
  api.tenantRoute("PUT", "/api/tenant/tables/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    const Json body = request.json();
                    if (!body.is_object()) return Reply::error(422, "The given data was invalid.");
                    if (body.contains("name") && blankTableName(body["name"]))
                      return Reply::error(422, "The name field is required.");
                    Json *row = rowById(tableList(store), tablePathId(request));
                    if (!row) return Reply::error(404, "Table not found.");
                    mergeTable(*row, body);
                    return Reply::json(Json{{"data", *row}});
                  });
  api.tenantRoute("DELETE", "/api/tenant/tables/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    Json &rows = tableList(store);
                    const long long id = tablePathId(request);
                    if (!rowById(rows, id)) return Reply::error(404, "Table not found.");
                    rows.erase(std::remove_if(rows.begin(), rows.end(),
                                              [id](const Json &row) {
                                                return integer(row.value("id", Json())) == id;
                                              }),
                               rows.end());
                    return Reply::json(Json{{"message", "Table deleted."}});
                  });
}

} // namespace kordal::fake::detail
