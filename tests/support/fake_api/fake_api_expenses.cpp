// The expense categories: a list, creates, updates that merge, and deletes. A category that
// still has expenses is deleted too; the server is the one to refuse, and this one does not.
#include "support/fake_api/fake_api_internal.h"

#include <algorithm>

namespace kordal::fake::detail {

namespace {

Json &expenseCategoryList(Json &store) {
  Json &rows = store["expenseCategories"];
  if (!rows.is_array()) rows = Json::array();
  return rows;
}

long long expenseCategoryPathId(const RecordedRequest &request) {
  return integer(Json(request.param("id")));
}

bool expenseCategoryNamed(const Json &body) {
  return body.is_object() && body.value("name", Json()).is_string() &&
         !body.value("name", std::string()).empty();
}

} // namespace

void installExpenseRoutes(FakeApi &api) {
  api.tenantRoute("GET", "/api/tenant/expense-categories",
                  [](const RecordedRequest &, Json &store) {
                    const Json &rows = expenseCategoryList(store);
                    if (store.value("expenseCategoriesAsList", false)) return Reply::json(rows);
                    return Reply::json(Json{{"data", rows}});
                  });
  api.tenantRoute("POST", "/api/tenant/expense-categories",
                  [](const RecordedRequest &request, Json &store) {
                    const Json body = request.json();
                    if (!expenseCategoryNamed(body))
                      return Reply::error(422, "The name field is required.");
                    Json &rows = expenseCategoryList(store);
                    long long id = 0;
                    for (const Json &row : rows)
                      id = std::max(id, integer(row.value("id", Json())));
                    Json row = body;
                    row["id"] = id + 1;
                    row["expensesCount"] = 0;
                    rows.push_back(row);
                    return Reply::json(Json{{"data", row}}, 201);
                  });
  api.tenantRoute("PUT", "/api/tenant/expense-categories/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    const Json body = request.json();
                    if (!expenseCategoryNamed(body))
                      return Reply::error(422, "The name field is required.");
                    Json *row = rowById(expenseCategoryList(store), expenseCategoryPathId(request));
                    if (!row) return Reply::error(404, "Expense category not found.");
                    for (auto it = body.begin(); it != body.end(); ++it)
                      if (it.key() != "id") (*row)[it.key()] = it.value();
                    return Reply::json(Json{{"data", *row}});
                  });
  api.tenantRoute("DELETE", "/api/tenant/expense-categories/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    Json &rows = expenseCategoryList(store);
                    const long long id = expenseCategoryPathId(request);
                    if (!rowById(rows, id)) return Reply::error(404, "Expense category not found.");
                    rows.erase(std::remove_if(rows.begin(), rows.end(),
                                              [id](const Json &row) {
                                                return integer(row.value("id", Json())) == id;
                                              }),
                               rows.end());
                    return Reply::json(Json{{"message", "Expense category deleted."}});
                  });
}

} // namespace kordal::fake::detail
