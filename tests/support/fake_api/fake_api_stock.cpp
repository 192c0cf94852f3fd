// Stock items (read one, create, update, delete) and stock documents: wastages and productions with
// their line records under separate items paths, listed as {"data": rows}, read one by one,
// created, updated (members merged) and deleted. The header POST answers the new id in the shape
// the store's "stockIdShape" names: "id" (default) {"id": n}, "data" {"data": {"id": n}},
// "insertId" {"insertId": n}, "none" {}. A line POST answers {"data": row}; one whose "quantity"
// equals the store's "refuseLineQuantity" is refused with 422.
#include "support/fake_api/fake_api_internal.h"

#include <algorithm>

namespace kordal::fake::detail {

namespace {

Json &rowsOf(Json &store, const std::string &key) {
  Json &rows = store[key];
  if (!rows.is_array()) rows = Json::array();
  return rows;
}

long long nextId(const Json &rows) {
  long long id = 0;
  for (const Json &row : rows) id = std::max(id, integer(row.value("id", Json())));
  return id + 1;
}

void installRecords(FakeApi &api, const std::string &path, const std::string &key,
                    const std::string &noun, bool header, bool list = true) {
  if (list) {
    api.tenantRoute("GET", path, [key](const RecordedRequest &, Json &store) {
      return Reply::json(Json{{"data", rowsOf(store, key)}});
    });
  }
  api.tenantRoute("GET", path + "/{id}", [key, noun](const RecordedRequest &request, Json &store) {
    const Json *row = rowById(rowsOf(store, key), integer(Json(request.param("id"))));
    if (!row) return Reply::error(404, noun + " not found.");
    return Reply::json(Json{{"data", *row}});
  });
  api.tenantRoute("POST", path, [key, header](const RecordedRequest &request, Json &store) {
    const Json body = request.json();
    if (!body.is_object()) return Reply::error(422, "The given data was invalid.");
    if (!header && store.contains("refuseLineQuantity") &&
        body.value("quantity", Json()) == store["refuseLineQuantity"])
      return Reply::error(422, "The quantity is not accepted.");
    Json &rows = rowsOf(store, key);
    const long long id = nextId(rows);
    Json row{{"id", id}};
    for (auto it = body.begin(); it != body.end(); ++it)
      if (it.key() != "id") row[it.key()] = it.value();
    rows.push_back(row);
    if (!header) return Reply::json(Json{{"data", row}}, 201);
    const std::string shape = store.value("stockIdShape", Json("id")).is_string()
                                  ? store.value("stockIdShape", std::string("id"))
                                  : std::string("id");
    if (shape == "data") return Reply::json(Json{{"data", {{"id", id}}}}, 201);
    if (shape == "insertId") return Reply::json(Json{{"insertId", id}}, 201);
    if (shape == "none") return Reply::json(Json::object(), 201);
    return Reply::json(Json{{"id", id}}, 201);
  });
  api.tenantRoute("PUT", path + "/{id}", [key, noun](const RecordedRequest &request, Json &store) {
    const Json body = request.json();
    if (!body.is_object()) return Reply::error(422, "The given data was invalid.");
    Json *row = rowById(rowsOf(store, key), integer(Json(request.param("id"))));
    if (!row) return Reply::error(404, noun + " not found.");
    for (auto it = body.begin(); it != body.end(); ++it)
      if (it.key() != "id") (*row)[it.key()] = it.value();
    return Reply::json(Json{{"data", *row}});
  });
  api.tenantRoute("DELETE", path + "/{id}",
                  [key, noun](const RecordedRequest &request, Json &store) {
                    Json &rows = rowsOf(store, key);
                    const long long id = integer(Json(request.param("id")));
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

void installStockDocumentRoutes(FakeApi &api) {
  // The list of stock items stays the branch-filtered plain list.
  installRecords(api, "/api/tenant/inventory-items", "inventoryItems", "Inventory item", false,
                 false);
  installRecords(api, "/api/tenant/wastages", "wastages", "Wastage", true);
  installRecords(api, "/api/tenant/wastage-items", "wastageItems", "Wastage item", false);
  installRecords(api, "/api/tenant/productions", "productions", "Production", true);
  installRecords(api, "/api/tenant/production-items", "productionItems", "Production item", false);
}

void addStockDocumentDemo(Json &store) {
  store["wastages"] = Json::parse(R"([
    {"id": 1, "wastageNumber": "WST-20250528-0001", "wastageDate": "2025-05-28",
     "reason": "expired", "status": "recorded", "notes": "Past the use-by date"},
    {"id": 2, "wastageNumber": "WST-20250530-0002", "wastageDate": "2025-05-30",
     "reason": "damaged", "status": "pending", "notes": null},
    {"id": 3, "wastageNumber": "WST-20250531-0003", "wastageDate": "2025-05-31",
     "reason": null, "status": "draft", "notes": null}
  ])");
  store["wastageItems"] = Json::parse(R"([
    {"id": 1, "wastageId": 1, "inventoryItemId": 2, "quantity": "1.50", "unitCost": "260.00",
     "totalCost": "390.00", "notes": "Smelled off"},
    {"id": 2, "wastageId": 1, "inventoryItemId": 1, "quantity": "2.00", "unitCost": "140.00",
     "totalCost": "280.00", "notes": null},
    {"id": 3, "wastageId": 2, "inventoryItemId": 3, "quantity": "0.75", "unitCost": "1100.00",
     "totalCost": "825.00", "notes": "Dropped in the cold room"}
  ])");
  store["productions"] = Json::parse(R"([
    {"id": 1, "productionNumber": "PRD-20250529-0001", "productionDate": "2025-05-29",
     "status": "completed", "notes": "Biryani base for the weekend"},
    {"id": 2, "productionNumber": "PRD-20250601-0002", "productionDate": "2025-06-01",
     "status": "draft", "notes": null}
  ])");
  store["productionItems"] = Json::parse(R"([
    {"id": 1, "productionId": 1, "inventoryItemId": 1, "quantity": "5.00", "unitCost": "140.00",
     "totalCost": "700.00"},
    {"id": 2, "productionId": 1, "inventoryItemId": 2, "quantity": "3.00", "unitCost": "260.00",
     "totalCost": "780.00"},
    {"id": 3, "productionId": 2, "inventoryItemId": 4, "quantity": "1.00", "unitCost": "180.00",
     "totalCost": "180.00"}
  ])");
}

} // namespace kordal::fake::detail
