// The inventory catalogs: categories and suppliers, listed as {"data": rows}, created, updated
// (members merged) and deleted; a blank name is refused.
#include "support/fake_api/fake_api_internal.h"

#include <algorithm>

namespace kordal::fake::detail {

namespace {

// Gives the named list of the store, first replacing a missing or non-array value with an empty
// array.
Json &listOf(Json &store, const std::string &key) {
  Json &rows = store[key];
  if (!rows.is_array()) rows = Json::array();
  return rows;
}

bool blankName(const Json &value) {
  if (!value.is_string()) return true;
  const std::string name = value.get<std::string>();
  return name.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Registers the list, create, update and delete routes of one catalog on path, kept in the store
// under key; noun fills the messages, e.g. "Supplier not found." and "Supplier deleted.".
void installCatalog(FakeApi &api, const std::string &path, const std::string &key,
                    const std::string &noun) {
  api.tenantRoute("GET", path, [key](const RecordedRequest &, Json &store) {
    // Even a GET writes to the store, because listOf creates an empty list under key when none is
    // there.
    return Reply::json(Json{{"data", listOf(store, key)}});
  });
  api.tenantRoute("POST", path, [key](const RecordedRequest &request, Json &store) {
    const Json body = request.json();
    // A body that is not an object, or whose name is missing, not a string or only whitespace, is
    // refused before anything is stored.
    if (!body.is_object() || blankName(body.value("name", Json())))
      return Reply::error(422, "The name field is required.");
    Json &rows = listOf(store, key);
    long long id = 0;
    // The new id is the highest id plus one, e.g. ids 1, 2 and 4 give 5; ids freed by deletes at
    // the top are given out again.
    for (const Json &row : rows) id = std::max(id, integer(row.value("id", Json())));
    // isActive starts true, but the body may override it and add any other member; only the body's
    // "id" is ignored.
    Json row{{"id", id + 1}, {"isActive", true}};
    for (auto it = body.begin(); it != body.end(); ++it)
      if (it.key() != "id") row[it.key()] = it.value();
    rows.push_back(row);
    return Reply::json(Json{{"data", row}}, 201);
  });
  api.tenantRoute("PUT", path + "/{id}", [key, noun](const RecordedRequest &request, Json &store) {
    const Json body = request.json();
    if (!body.is_object()) return Reply::error(422, "The given data was invalid.");
    // The update is partial: the name is checked only when present, and members the body leaves
    // out keep their stored values.
    if (body.contains("name") && blankName(body["name"]))
      return Reply::error(422, "The name field is required.");
    // The path id is read as text by integer, so a segment that is not a number reads as 0.
    Json *row = rowById(listOf(store, key), integer(Json(request.param("id"))));
    if (!row) return Reply::error(404, noun + " not found.");
    for (auto it = body.begin(); it != body.end(); ++it)
      if (it.key() != "id") (*row)[it.key()] = it.value();
    return Reply::json(Json{{"data", *row}});
  });
  api.tenantRoute("DELETE", path + "/{id}",
                  [key, noun](const RecordedRequest &request, Json &store) {
                    Json &rows = listOf(store, key);
                    const long long id = integer(Json(request.param("id")));
                    // An unknown id is answered with 404 before any row is touched; otherwise
                    // every row with that id is removed.
                    if (!rowById(rows, id)) return Reply::error(404, noun + " not found.");
                    rows.erase(std::remove_if(rows.begin(), rows.end(),
                                              [id](const Json &row) {
                                                return integer(row.value("id", Json())) == id;
                                              }),
                               rows.end());
                    return Reply::json(Json{{"message", noun + " deleted."}});
                  });
}

} // namespace

// Both catalogs have the same routes and rules; they differ only in path, store key and message
// noun.
void installInventoryCatalogRoutes(FakeApi &api) {
  installCatalog(api, "/api/tenant/inventory-categories", "inventoryCategories", "Category");
  installCatalog(api, "/api/tenant/suppliers", "suppliers", "Supplier");
}

void addInventoryDemo(Json &store) {
  // Replaces any existing rows wholesale; ids are 1 to 4, so the next create in each catalog gets
  // 5.
  store["inventoryCategories"] = Json::parse(R"([
    {"id": 1, "name": "Dry Goods", "description": "Rice, flour, lentils and spices",
     "isActive": true},
    {"id": 2, "name": "Dairy", "description": "Milk, yoghurt, ghee and paneer", "isActive": true},
    {"id": 3, "name": "Vegetables", "description": null, "isActive": true},
    {"id": 4, "name": "Seasonal", "description": "Mango and hilsa season stock",
     "isActive": false}
  ])");
  store["suppliers"] = Json::parse(R"json([
    {"id": 1, "name": "Dhaka Wholesale Co.", "contactPerson": "Rahim Uddin",
     "phone": "01711000001", "email": "orders@dhakawholesale.test",
     "address": "Kawran Bazar, Dhaka", "isActive": true},
    {"id": 2, "name": "Fresh Farm Dairy", "contactPerson": "Nasima Akter",
     "phone": "01811000002", "email": null, "address": null, "isActive": true},
    {"id": 3, "name": "Old Town Spices", "contactPerson": null, "phone": "01911000003",
     "email": "spices@oldtown.test", "address": "Chawkbazar, Dhaka", "isActive": false},
    {"id": 4, "name": "=HYPERLINK(\"http://example.test\",\"Click\")", "contactPerson": null,
     "phone": null, "email": null, "address": null, "isActive": true}
  ])json");
}

} // namespace kordal::fake::detail
