// The scheduled discounts: a list, creates, updates that merge, deletes.
#include "support/fake_api/fake_api_internal.h"

#include <algorithm>

namespace kordal::fake::detail {

namespace {

// Returns the store's "discountCampaigns" array by reference, first replacing a missing or
// non-array value with an empty array, so every route can iterate, push and erase on it without
// type checks; that replacement stays in the store.
Json &discountList(Json &store) {
  Json &rows = store["discountCampaigns"];
  if (!rows.is_array()) rows = Json::array();
  return rows;
}

// Turns the "{id}" path parameter into a number through integer, so lookups compare against the
// numeric ids that the create route assigns.
long long discountPathId(const RecordedRequest &request) {
  return integer(Json(request.param("id")));
}

} // namespace

void installDiscountRoutes(FakeApi &api) {
  api.tenantRoute("GET", "/api/tenant/discount-campaigns",
                  [](const RecordedRequest &, Json &store) {
                    return Reply::json(Json{{"data", discountList(store)}});
                  });
  api.tenantRoute("POST", "/api/tenant/discount-campaigns",
                  [](const RecordedRequest &request, Json &store) {
                    const Json body = request.json();
                    // A body that is not an object, or whose name is absent or empty, gets a 422
                    // before the store is touched.
                    if (!body.is_object() || body.value("name", std::string()).empty())
                      return Reply::error(422, "The name field is required.");
                    Json &rows = discountList(store);
                    // The new id is one past the largest stored id: with ids 2 and 7 the new row
                    // gets 8, and an empty list gives 1. Deleting the row with the top id lets the
                    // next create reuse that id.
                    long long id = 0;
                    for (const Json &row : rows)
                      id = std::max(id, integer(row.value("id", Json())));
                    Json row = Json{{"id", id + 1}};
                    // Every body key except "id" is copied, so a sent id cannot replace the
                    // assigned one.
                    for (auto it = body.begin(); it != body.end(); ++it)
                      if (it.key() != "id") row[it.key()] = it.value();
                    rows.push_back(row);
                    return Reply::json(Json{{"data", row}}, 201);
                  });
  api.tenantRoute("GET", "/api/tenant/discount-campaigns/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    const Json *row = rowById(discountList(store), discountPathId(request));
                    if (!row) return Reply::error(404, "Discount campaign not found.");
                    return Reply::json(Json{{"data", *row}});
                  });
  api.tenantRoute("PUT", "/api/tenant/discount-campaigns/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    const Json body = request.json();
                    // The body is checked before the lookup, so a non-object body answers 422 even
                    // when the id is unknown.
                    if (!body.is_object()) return Reply::error(422, "The given data was invalid.");
                    Json *row = rowById(discountList(store), discountPathId(request));
                    if (!row) return Reply::error(404, "Discount campaign not found.");
                    // Only the sent keys overwrite stored values; keys missing from the body keep
                    // their old values, and "id" never changes.
                    for (auto it = body.begin(); it != body.end(); ++it)
                      if (it.key() != "id") (*row)[it.key()] = it.value();
                    return Reply::json(Json{{"data", *row}});
                  });
  api.tenantRoute("DELETE", "/api/tenant/discount-campaigns/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    Json &rows = discountList(store);
                    const long long id = discountPathId(request);
                    // An unknown id answers 404 here instead of falling through to an erase that
                    // removes nothing.
                    if (!rowById(rows, id))
                      return Reply::error(404, "Discount campaign not found.");
                    // Erase-remove drops every row whose id matches, so rows that share an id all
                    // go at once.
                    rows.erase(std::remove_if(rows.begin(), rows.end(),
                                              [id](const Json &row) {
                                                return integer(row.value("id", Json())) == id;
                                              }),
                               rows.end());
                    return Reply::json(Json{{"message", "Discount campaign deleted."}});
                  });
}

} // namespace kordal::fake::detail
