// The expense categories: a list, creates, updates that merge, and deletes. A category that
// still has expenses is deleted too; the server is the one to refuse, and this one does not.
// The expenses: a list, creates, updates that replace the sent keys, and deletes. Stored files
// under "/storage/", and a redirect of "/storage/moved/…" to another server.
#include "support/fake_api/fake_api_internal.h"

#include <algorithm>
#include <optional>

namespace kordal::fake::detail {

namespace {

// Same pattern as the other lists: the "expenseCategories" array is created empty in the store
// when it is absent or not an array.
Json &expenseCategoryList(Json &store) {
  Json &rows = store["expenseCategories"];
  if (!rows.is_array()) rows = Json::array();
  return rows;
}

long long expenseCategoryPathId(const RecordedRequest &request) {
  return integer(Json(request.param("id")));
}

// The is_string check runs first, so the string read of "name" only happens on a string; a
// numeric, null or empty name makes this false.
bool expenseCategoryNamed(const Json &body) {
  return body.is_object() && body.value("name", Json()).is_string() &&
         !body.value("name", std::string()).empty();
}

// The "expenses" array, created empty in the store when it is absent or not an array.
Json &expenseList(Json &store) {
  Json &rows = store["expenses"];
  if (!rows.is_array()) rows = Json::array();
  return rows;
}

// The answer to a write body that misses what the server requires; none when it is complete.
std::optional<Reply> expenseInvalid(const Json &body) {
  // The checks run in order, so a body missing both ids reports only the category id. Each id must
  // come out above zero through integer.
  if (!body.is_object()) return Reply::error(422, "The given data was invalid.");
  if (integer(body.value("expenseCategoryId", Json())) <= 0)
    return Reply::error(422, "The expense category id field is required.");
  if (integer(body.value("paymentMethodId", Json())) <= 0)
    return Reply::error(422, "The payment method id field is required.");
  return std::nullopt;
}

// The rows of the request's branch (rows without a branch stay).
Json expenseBranchRows(const RecordedRequest &request, const Json &rows) {
  // With no "x-branch-id" header nothing is filtered. Otherwise a row is dropped only when it has
  // a non-null branchId whose text differs from the header. With header "3", a row with branchId 3
  // stays, one with 5 is dropped, and one without branchId stays. The value() check guarantees the
  // key exists before row["branchId"] reads it.
  const std::string branch = request.header("x-branch-id");
  Json out = Json::array();
  for (const Json &row : rows) {
    if (!branch.empty() && row.is_object() && !row.value("branchId", Json()).is_null() &&
        idText(row["branchId"]) != branch)
      continue;
    out.push_back(row);
  }
  return out;
}

const char *expenseStorageType(const std::string &path) {
  // The type comes from the suffix of the lowered path. For example "a.pdf" gives application/pdf
  // and "notes.txt" falls back to application/octet-stream.
  const std::string name = lowered(path);
  const auto ends = [&name](const char *ext) {
    const std::string e(ext);
    // The size check keeps compare from starting before the name's first character when the name
    // is shorter than the extension.
    return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
  };
  if (ends(".png")) return "image/png";
  if (ends(".jpg") || ends(".jpeg")) return "image/jpeg";
  if (ends(".gif")) return "image/gif";
  if (ends(".webp")) return "image/webp";
  if (ends(".svg")) return "image/svg+xml";
  if (ends(".pdf")) return "application/pdf";
  return "application/octet-stream";
}

void installExpenseListRoutes(FakeApi &api) {
  api.tenantRoute("GET", "/api/tenant/expenses", [](const RecordedRequest &request, Json &store) {
    const Json rows = expenseBranchRows(request, expenseList(store));
    // The store flag "expensesAsList" switches the answer to a bare array instead of {"data": …},
    // so both response shapes can be driven from the store.
    if (store.value("expensesAsList", false)) return Reply::json(rows);
    return Reply::json(Json{{"data", rows}});
  });
  api.tenantRoute("POST", "/api/tenant/expenses", [](const RecordedRequest &request, Json &store) {
    const Json body = request.json();
    if (std::optional<Reply> refusal = expenseInvalid(body)) return *refusal;
    Json &rows = expenseList(store);
    long long id = 0;
    // The next id is one past the largest stored id, as in the other create routes.
    for (const Json &existing : rows) id = std::max(id, integer(existing.value("id", Json())));
    Json row{{"id", id + 1}};
    // Every body key is copied, "id" included, so a sent id replaces the computed one.
    for (auto it = body.begin(); it != body.end(); ++it) row[it.key()] = it.value();
    rows.push_back(row);
    return Reply::json(Json{{"data", row}}, 201);
  });
  api.tenantRoute("PUT", "/api/tenant/expenses/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    const Json body = request.json();
                    // An update needs both ids just like a create, so a body that lacks them is
                    // refused with 422 before the lookup.
                    if (std::optional<Reply> refusal = expenseInvalid(body)) return *refusal;
                    Json *row = rowById(expenseList(store), integer(Json(request.param("id"))));
                    if (!row) return Reply::error(404, "Expense not found.");
                    // The sent keys are merged into the stored row; "id" is skipped.
                    for (auto it = body.begin(); it != body.end(); ++it)
                      if (it.key() != "id") (*row)[it.key()] = it.value();
                    return Reply::json(Json{{"data", *row}});
                  });
  api.tenantRoute("DELETE", "/api/tenant/expenses/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    Json &rows = expenseList(store);
                    const long long id = integer(Json(request.param("id")));
                    if (!rowById(rows, id)) return Reply::error(404, "Expense not found.");
                    rows.erase(std::remove_if(rows.begin(), rows.end(),
                                              [id](const Json &row) {
                                                return integer(row.value("id", Json())) == id;
                                              }),
                               rows.end());
                    return Reply::json(Json{{"message", "Expense deleted."}});
                  });
}

// Files kept under the store's "storageFiles" (path → bytes), without any sign-in; and
// "/storage/moved/<path>" answered with a redirect to the store's "storageRedirectOrigin" +
// "/storage/<path>".
void installStorageRoutes(FakeApi &api) {
  api.route("GET", "/storage/*", [](const RecordedRequest &request, Json &store) {
    // The path is what follows "/storage/": "/storage/a/b.png" gives "a/b.png".
    const std::string path = request.path.substr(std::string("/storage/").size());
    const std::string moved = "moved/";
    // "moved/x.png" is answered with a Location of the stored origin + "/storage/x.png". With no
    // "storageRedirectOrigin" set, the location is just "/storage/x.png".
    if (path.compare(0, moved.size(), moved) == 0) {
      Reply reply;
      reply.status = 302;
      reply.contentType = "text/plain";
      reply.headers.emplace_back("Location", store.value("storageRedirectOrigin", std::string()) +
                                                 "/storage/" + path.substr(moved.size()));
      return reply;
    }
    const auto files = store.find("storageFiles");
    // A missing or non-object "storageFiles", a missing entry, or an entry that is not binary all
    // answer 404.
    if (files == store.end() || !files->is_object()) return Reply::error(404, "Not found.");
    const auto file = files->find(path);
    if (file == files->end() || !file->is_binary()) return Reply::error(404, "Not found.");
    const auto &bytes = file->get_binary();
    Reply reply;
    // The stored bytes are copied into the reply body, and the content type is taken from the
    // path's extension.
    reply.body.assign(bytes.begin(), bytes.end());
    reply.contentType = expenseStorageType(path);
    return reply;
  });
}

} // namespace

void installExpenseRoutes(FakeApi &api) {
  // The expense and storage routes are installed first, then the category routes below.
  installExpenseListRoutes(api);
  installStorageRoutes(api);
  api.tenantRoute("GET", "/api/tenant/expense-categories",
                  [](const RecordedRequest &, Json &store) {
                    const Json &rows = expenseCategoryList(store);
                    // The store flag "expenseCategoriesAsList" returns the bare array instead of
                    // wrapping it in "data".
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
                    // The whole body is copied, then "id" and "expensesCount" are set, so those
                    // two override any sent values and a new category always starts with a count
                    // of 0.
                    Json row = body;
                    row["id"] = id + 1;
                    row["expensesCount"] = 0;
                    rows.push_back(row);
                    return Reply::json(Json{{"data", row}}, 201);
                  });
  api.tenantRoute("PUT", "/api/tenant/expense-categories/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    const Json body = request.json();
                    // An update needs a non-empty string name too, not just the keys being
                    // changed.
                    if (!expenseCategoryNamed(body))
                      return Reply::error(422, "The name field is required.");
                    Json *row = rowById(expenseCategoryList(store), expenseCategoryPathId(request));
                    if (!row) return Reply::error(404, "Expense category not found.");
                    // Only "id" is skipped, so a body can overwrite "expensesCount" as well.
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
