// Leave: applications and their review, leave types, the yearly balances, and each signed-in
// user's own leave with apply and cancel. Days are counted over calendar dates.
#include "support/fake_api/fake_api_internal.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace kordal::fake::detail {

namespace {

// Gives the store's list under key, first replacing a missing or non-array value with an empty
// array.
Json &leaveList(Json &store, const char *key) {
  Json &rows = store[key];
  if (!rows.is_array()) rows = Json::array();
  return rows;
}

// The {id} segment is read as numeric text; anything else reads as 0.
long long leavePathId(const RecordedRequest &request) { return integer(Json(request.param("id"))); }

// Trims spaces, tabs and line breaks at both ends; non-strings and blank texts give "", so "
// Fever " becomes "Fever".
std::string leaveText(const Json &value) {
  if (!value.is_string()) return {};
  std::string text = value.get<std::string>();
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Days since 1970-01-01 of a "yyyy-MM-dd" text; false when it is no date.
bool civilDay(const std::string &text, long long &day) {
  // The text must be exactly ten characters with three numbers read; the day is checked only
  // against 1 to 31, so "2025-02-30" passes and counts as 2025-03-02.
  int y = 0, m = 0, d = 0;
  if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3) return false;
  if (m < 1 || m > 12 || d < 1 || d > 31) return false;
  // January and February are counted in the year before, so each counted year runs from March to
  // February and a leap day falls at its end.
  y -= m <= 2;
  // era is the 400-year cycle, rounded down for negative years; yoe is the year inside that cycle,
  // from 0 to 399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  // doy counts days from March 1, e.g. March 1 gives 0 and January 1 gives 306.
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 moves the count from 0000-03-01 to 1970-01-01, so "1970-01-01" gives 0 (era 4, doe
  // 135080).
  day = era * 146097 + doe - 719468;
  return true;
}

// "isActive", else "is_active"; true without either.
bool typeActive(const Json &type) {
  // The camelCase key wins when both keys are booleans; a non-boolean value is skipped, and a type
  // with neither key counts as active.
  if (type.contains("isActive") && type["isActive"].is_boolean())
    return type["isActive"].get<bool>();
  if (type.contains("is_active") && type["is_active"].is_boolean())
    return type["is_active"].get<bool>();
  return true;
}

std::string typeNameOf(const Json &store, long long typeId) {
  // A type that is missing, or has no name, gives "".
  const Json types = store.value("leaveTypes", Json::array());
  const Json *type = rowById(types, typeId);
  return type ? type->value("name", std::string()) : std::string();
}

// One balance of a user and a type over the applications of the year.
Json balanceOf(const Json &store, const Json &user, const Json &type, const std::string &year) {
  const long long userId = integer(user.value("id", Json()));
  const long long typeId = integer(type.value("id", Json()));
  double approved = 0;
  double pending = 0;
  for (const Json &row : store.value("leaveApplications", Json::array())) {
    if (integer(row.value("userId", Json())) != userId ||
        integer(row.value("leaveTypeId", Json())) != typeId)
      continue;
    // rfind(year, 0) == 0 tests whether the start date begins with year, so a leave from
    // 2024-12-30 to 2025-01-02 counts wholly in 2024.
    if (row.value("startDate", std::string()).rfind(year, 0) != 0) continue;
    const std::string status = row.value("status", std::string());
    if (status == "approved") approved += number(row.value("days", Json()));
    if (status == "pending") pending += number(row.value("days", Json()));
  }
  // Only "daysPerYear" is read; when allowed is 0 (e.g. Unpaid leave), remaining is null rather
  // than 0.
  const double allowed = number(type.value("daysPerYear", Json()));
  // remaining is clamped at 0, e.g. 10 allowed with 12 approved gives 0; "used" repeats approved
  // and "name" repeats leaveTypeName.
  return Json{{"userId", userId},
              {"userName", user.value("name", Json())},
              {"leaveTypeId", typeId},
              {"leaveTypeName", type.value("name", Json())},
              {"name", type.value("name", Json())},
              {"isPaid", type.value("isPaid", true)},
              {"allowed", allowed},
              {"approved", approved},
              {"used", approved},
              {"pending", pending},
              {"remaining", allowed > 0 ? Json(std::max(0.0, allowed - approved)) : Json()}};
}

// The query's year is used as given, without checks, as the start-date prefix; without one the
// year is "2025".
std::string currentYear(const RecordedRequest &request) {
  const std::string year = request.queryValue("year");
  return year.empty() ? std::string("2025") : year;
}

// The create and the update both use this check, so an update must also send a non-blank name.
std::optional<Reply> typeWriteRefusal(const Json &body) {
  if (!body.is_object() || leaveText(body.value("name", Json())).empty())
    return Reply::error(422, "The name field is required.");
  return std::nullopt;
}

// All four members are overwritten: an absent daysPerYear becomes 0 and an absent isPaid or
// isActive becomes true, and other members of the body are dropped. It relies on typeWriteRefusal
// having passed, because that is what ensures "name" is present for body["name"].
void mergeType(Json &row, const Json &body) {
  row["name"] = leaveText(body["name"]);
  row["daysPerYear"] = integer(body.value("daysPerYear", Json(0)));
  row["isPaid"] = body.value("isPaid", true);
  row["isActive"] = body.value("isActive", true);
}

} // namespace

void installLeaveRoutes(FakeApi &api) {
  api.tenantRoute(
      "GET", "/api/tenant/leave-applications", [](const RecordedRequest &, Json &store) {
        return Reply::json(Json{{"data", store.value("leaveApplications", Json::array())}});
      });
  api.tenantRoute("POST", "/api/tenant/leave-applications/{id}/review",
                  [](const RecordedRequest &request, Json &store) {
                    const Json body = request.json();
                    // A body that is not an object, or that has no action, counts as an empty
                    // action and is refused.
                    const std::string action =
                        body.is_object() ? body.value("action", std::string()) : "";
                    if (action != "approve" && action != "reject")
                      return Reply::error(422, "The selected action is invalid.");
                    Json *row =
                        rowById(leaveList(store, "leaveApplications"), leavePathId(request));
                    if (!row) return Reply::error(404, "Leave application not found.");
                    // A row without a status counts as pending; once approved, rejected or
                    // cancelled it cannot be reviewed again.
                    if (row->value("status", std::string("pending")) != "pending")
                      return Reply::error(422, "Only pending applications can be reviewed.");
                    (*row)["status"] = action == "approve" ? "approved" : "rejected";
                    (*row)["adminNote"] = body.value("note", Json());
                    return Reply::json(Json{{"data", *row}});
                  });
  // The list includes inactive types; only the balance and own-leave routes leave them out.
  api.tenantRoute("GET", "/api/tenant/leave-types", [](const RecordedRequest &, Json &store) {
    return Reply::json(Json{{"data", store.value("leaveTypes", Json::array())}});
  });
  api.tenantRoute("POST", "/api/tenant/leave-types",
                  [](const RecordedRequest &request, Json &store) {
                    const Json body = request.json();
                    if (auto refusal = typeWriteRefusal(body)) return *refusal;
                    Json &rows = leaveList(store, "leaveTypes");
                    long long id = 0;
                    // The new type's id is the highest id plus one.
                    for (const Json &row : rows)
                      id = std::max(id, integer(row.value("id", Json())));
                    Json row{{"id", id + 1}};
                    mergeType(row, body);
                    rows.push_back(row);
                    return Reply::json(Json{{"data", row}}, 201);
                  });
  api.tenantRoute("PUT", "/api/tenant/leave-types/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    const Json body = request.json();
                    if (auto refusal = typeWriteRefusal(body)) return *refusal;
                    Json *row = rowById(leaveList(store, "leaveTypes"), leavePathId(request));
                    if (!row) return Reply::error(404, "Leave type not found.");
                    mergeType(*row, body);
                    return Reply::json(Json{{"data", *row}});
                  });
  api.tenantRoute("DELETE", "/api/tenant/leave-types/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    Json &rows = leaveList(store, "leaveTypes");
                    const long long id = leavePathId(request);
                    // Applications that name a deleted type are kept; in /leaves/me they then get
                    // an empty leaveTypeName.
                    if (!rowById(rows, id)) return Reply::error(404, "Leave type not found.");
                    rows.erase(std::remove_if(rows.begin(), rows.end(),
                                              [id](const Json &row) {
                                                return integer(row.value("id", Json())) == id;
                                              }),
                               rows.end());
                    return Reply::json(Json{{"message", "Leave type deleted."}});
                  });
  api.tenantRoute("GET", "/api/tenant/leave-balances",
                  [](const RecordedRequest &request, Json &store) {
                    const std::string year = currentYear(request);
                    Json balances = Json::array();
                    // One row is made for each pair of employee and active type, so an employee
                    // with no applications still gets rows of zeros.
                    for (const Json &user : store.value("employees", Json::array()))
                      for (const Json &type : store.value("leaveTypes", Json::array()))
                        if (typeActive(type))
                          balances.push_back(balanceOf(store, user, type, year));
                    return Reply::json(Json{{"year", year}, {"balances", balances}});
                  });
  api.tenantRoute("GET", "/api/tenant/leaves/me", [](const RecordedRequest &request, Json &store) {
    const Json user = signedInUser(request, store);
    // When the signed-in user has no id it reads as 0, which matches only applications whose
    // userId also reads as 0.
    const long long userId = integer(user.value("id", Json()));
    Json applications = Json::array();
    // Each row is copied by value, so adding leaveTypeName does not change the stored application.
    for (Json row : store.value("leaveApplications", Json::array())) {
      if (integer(row.value("userId", Json())) != userId) continue;
      row["leaveTypeName"] = typeNameOf(store, integer(row.value("leaveTypeId", Json())));
      applications.push_back(row);
    }
    Json types = Json::array();
    Json balances = Json::array();
    for (const Json &type : store.value("leaveTypes", Json::array())) {
      if (!typeActive(type)) continue;
      types.push_back(type);
      // Unlike /leave-balances, these balances always use the year "2025"; the query's year is not
      // read here.
      balances.push_back(balanceOf(store, user, type, "2025"));
    }
    return Reply::json(
        Json{{"applications", applications}, {"types", types}, {"balances", balances}});
  });
  api.tenantRoute("POST", "/api/tenant/leaves/apply",
                  [](const RecordedRequest &request, Json &store) {
                    const Json body = request.json();
                    if (!body.is_object()) return Reply::error(422, "The given data was invalid.");
                    const long long typeId = integer(body.value("leaveTypeId", Json()));
                    const Json types = store.value("leaveTypes", Json::array());
                    // Only the type's existence is checked, so an inactive type is accepted.
                    if (!rowById(types, typeId))
                      return Reply::error(422, "The selected leave type is invalid.");
                    const std::string start = body.value("startDate", std::string());
                    const std::string end = body.value("endDate", std::string());
                    long long from = 0;
                    long long to = 0;
                    // Both dates must parse and the end must not come before the start; every
                    // failure gets the same message.
                    if (!civilDay(start, from) || !civilDay(end, to) || to < from)
                      return Reply::error(422, "The end date must be on or after the start date.");
                    const Json user = signedInUser(request, store);
                    Json &rows = leaveList(store, "leaveApplications");
                    long long id = 0;
                    for (const Json &row : rows)
                      id = std::max(id, integer(row.value("id", Json())));
                    // A missing, non-string or blank reason is stored as null.
                    const std::string reason = leaveText(body.value("reason", Json()));
                    // days counts calendar days inclusively, weekends included; e.g. 2025-03-10 to
                    // 2025-03-11 gives 2.
                    Json row{{"id", id + 1},
                             {"userId", user.value("id", Json())},
                             {"leaveTypeId", typeId},
                             {"startDate", start},
                             {"endDate", end},
                             {"days", to - from + 1},
                             {"reason", reason.empty() ? Json() : Json(reason)},
                             {"status", "pending"},
                             {"adminNote", nullptr}};
                    rows.push_back(row);
                    return Reply::json(Json{{"data", row}}, 201);
                  });
  api.tenantRoute(
      "POST", "/api/tenant/leaves/{id}/cancel", [](const RecordedRequest &request, Json &store) {
        const Json user = signedInUser(request, store);
        Json *row = rowById(leaveList(store, "leaveApplications"), leavePathId(request));
        // Another user's application gets the same 404 as a missing one.
        if (!row || integer(row->value("userId", Json())) != integer(user.value("id", Json())))
          return Reply::error(404, "Leave application not found.");
        // Only a pending application, or one without a status, can be cancelled.
        if (row->value("status", std::string("pending")) != "pending")
          return Reply::error(422, "Only pending applications can be cancelled.");
        (*row)["status"] = "cancelled";
        return Reply::json(Json{{"data", *row}});
      });
}

void addLeaveDemo(Json &store) {
  // Study leave uses only snake_case keys and is inactive: typeActive reads its is_active, so it
  // is left out of balances and own types.
  store["leaveTypes"] = parseJson(std::string_view(R"([
    {"id": 1, "name": "Casual leave", "daysPerYear": 10, "isPaid": true, "isActive": true},
    {"id": 2, "name": "Sick leave", "daysPerYear": 14, "isPaid": true, "isActive": true},
    {"id": 3, "name": "Unpaid leave", "daysPerYear": 0, "isPaid": false, "isActive": true},
    {"id": 4, "name": "Study leave", "days_per_year": 5, "is_paid": false, "is_active": false}
  ])"));
  store["leaveApplications"] = parseJson(std::string_view(R"([
    {"id": 1, "userId": 2, "leaveTypeId": 1, "startDate": "2025-03-10", "endDate": "2025-03-11",
     "days": 2, "reason": "Family wedding", "status": "pending", "adminNote": null},
    {"id": 2, "userId": 13, "leaveTypeId": 2, "startDate": "2025-02-03", "endDate": "2025-02-05",
     "days": 3, "reason": "Fever", "status": "approved", "adminNote": "Get well soon"},
    {"id": 3, "userId": 12, "leaveTypeId": 3, "startDate": "2025-04-01", "endDate": "2025-04-01",
     "days": 1, "reason": null, "status": "rejected", "adminNote": "Busy week"},
    {"id": 4, "userId": 3, "leaveTypeId": 1, "startDate": "2025-01-20", "endDate": "2025-01-20",
     "days": 1, "reason": "Bank work", "status": "cancelled", "adminNote": null},
    {"id": 5, "userId": 1, "leaveTypeId": 2, "startDate": "2025-05-05", "endDate": "2025-05-06",
     "days": 2, "reason": "Check-up", "status": "pending", "adminNote": null}
  ])"));
}

} // namespace kordal::fake::detail
