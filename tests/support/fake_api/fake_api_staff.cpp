// Staff accounts: the roles list (a plain array), a create and an update that keep the row
// without its password, a delete, and the password reset (at least 8 characters; a member who
// can sign in gets the new password).
#include "support/fake_api/fake_api_internal.h"

#include <algorithm>

namespace kordal::fake::detail {

namespace {

Json &staffList(Json &store) {
  Json &rows = store["employees"];
  // Replaces a missing or non-array value with an empty array so creates can push.
  if (!rows.is_array()) rows = Json::array();
  return rows;
}

// An id that does not parse gives whatever integer() returns, which then matches no row in the
// handlers below.
long long staffPathId(const RecordedRequest &request) { return integer(Json(request.param("id"))); }

bool blankStaffText(const Json &value) {
  // A non-string counts as blank, as does a string made only of spaces, tabs or line breaks.
  if (!value.is_string()) return true;
  const std::string text = value.get<std::string>();
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Copies the body's members onto the row, never its id or a password.
void mergeStaff(Json &row, const Json &body) {
  for (auto it = body.begin(); it != body.end(); ++it)
    if (it.key() != "id" && it.key() != "password") row[it.key()] = it.value();
}

} // namespace

void installStaffRoutes(FakeApi &api) {
  api.tenantRoute("GET", "/api/tenant/roles", [](const RecordedRequest &, Json &store) {
    return Reply::json(store.value("roles", Json::array()));
  });
  api.tenantRoute("POST", "/api/tenant/users", [](const RecordedRequest &request, Json &store) {
    const Json body = request.json();
    // Checks run in the order name, email, password, and the first failure is the one reported.
    if (!body.is_object() || blankStaffText(body.value("name", Json())))
      return Reply::error(422, "The name field is required.");
    if (blankStaffText(body.value("email", Json())))
      return Reply::error(422, "The email field is required.");
    // The password only has to be a string; an empty one is accepted.
    if (!body.value("password", Json()).is_string())
      return Reply::error(422, "The password field is required.");
    Json &rows = staffList(store);
    // Duplicate emails are found by exact value comparison, so a difference in letter case counts
    // as a different email.
    for (const Json &row : rows)
      if (row.value("email", Json()) == body["email"])
        return Reply::error(422, "The email has already been taken.");
    long long id = 0;
    for (const Json &row : rows) id = std::max(id, integer(row.value("id", Json())));
    // New members start active, but the body can override isActive through the merge.
    Json row{{"id", id + 1}, {"isActive", true}};
    // The password is checked above but never stored on the staff row.
    mergeStaff(row, body);
    rows.push_back(row);
    return Reply::json(Json{{"data", rows.back()}}, 201);
  });
  api.tenantRoute("PUT", "/api/tenant/users/{id}", [](const RecordedRequest &request, Json &store) {
    const Json body = request.json();
    if (!body.is_object()) return Reply::error(422, "The given data was invalid.");
    // On an update the name is checked only when the body sends it.
    if (body.contains("name") && blankStaffText(body["name"]))
      return Reply::error(422, "The name field is required.");
    Json *row = rowById(staffList(store), staffPathId(request));
    if (!row) return Reply::error(404, "User not found.");
    mergeStaff(*row, body);
    return Reply::json(Json{{"data", *row}});
  });
  api.tenantRoute("DELETE", "/api/tenant/users/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    Json &rows = staffList(store);
                    const long long id = staffPathId(request);
                    // The 404 check runs first; remove_if then drops every row with that id.
                    if (!rowById(rows, id)) return Reply::error(404, "User not found.");
                    rows.erase(std::remove_if(rows.begin(), rows.end(),
                                              [id](const Json &row) {
                                                return integer(row.value("id", Json())) == id;
                                              }),
                               rows.end());
                    return Reply::json(Json{{"message", "User deleted."}});
                  });
  api.tenantRoute("POST", "/api/tenant/users/{id}/reset-password",
                  [](const RecordedRequest &request, Json &store) {
                    const Json body = request.json();
                    const Json password =
                        body.is_object() ? body.value("newPassword", Json()) : Json();
                    // The length check counts bytes, so multi-byte characters count more than
                    // once.
                    if (!password.is_string() || password.get<std::string>().size() < 8)
                      return Reply::error(422, "The new password must be at least 8 characters.");
                    const long long id = staffPathId(request);
                    // The member must exist in the staff list even when a matching "users" row
                    // exists.
                    if (!rowById(staffList(store), id)) return Reply::error(404, "User not found.");
                    // Only a "users" row with the same id gets the new password. A staff member
                    // without one still gets the success message.
                    if (Json *user = rowById(store["users"], id)) (*user)["password"] = password;
                    return Reply::json(Json{{"message", "Password updated."}});
                  });
}

} // namespace kordal::fake::detail
