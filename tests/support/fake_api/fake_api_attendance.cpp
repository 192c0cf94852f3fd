// Attendance records for the back office: the day summary, the range report (rows, a summary by
// employee and totals) and the correction of one record. The records live under
// "attendanceRecords", apart from the self-service "attendance" rows.
#include "support/fake_api/fake_api_internal.h"

#include <map>

namespace kordal::fake::detail {

namespace {

// Returns the list by reference and, when the key is missing or holds anything but an array, first
// replaces it with an empty array, so even the GET routes below write an empty "attendanceRecords"
// into the store.
Json &attendanceRecordList(Json &store) {
  Json &rows = store["attendanceRecords"];
  if (!rows.is_array()) rows = Json::array();
  return rows;
}

// A missing key, a null (an open "checkOutAt") and a non-string value all come back as empty text,
// so callers cannot tell them apart from "".
std::string attendanceText(const Json &row, const char *key) {
  const Json value = row.value(key, Json());
  return value.is_string() ? value.get<std::string>() : std::string();
}

// True only for a non-empty string; a null or missing time counts as not set.
bool attendanceHas(const Json &row, const char *key) { return !attendanceText(row, key).empty(); }

// A null or missing "workMinutes" (a shift still open) adds 0 to any sum.
long long attendanceMinutes(const Json &row) {
  const Json value = row.value("workMinutes", Json());
  return value.is_number() ? value.get<long long>() : 0;
}

// Only an explicit false for "isActive" leaves an employee out; a row without the key counts, and
// a store without "employees" gives 0.
long long activeStaffCount(const Json &store) {
  long long count = 0;
  for (const Json &row : store.value("employees", Json::array()))
    if (row.value("isActive", Json(true)) != Json(false)) ++count;
  return count;
}

} // namespace

void installAttendanceRoutes(FakeApi &api) {
  // Matches "attendanceDate" by exact text, so a request without "date" matches the dateless rows
  // only. For 2025-03-14 in the demo data: records 104, 105 and the id 0 absence; checkedIn 2,
  // stillWorking 1 (104 has no check-out), late 1, absent 1.
  api.tenantRoute("GET", "/api/tenant/attendance/summary",
                  [](const RecordedRequest &request, Json &store) {
                    const std::string date = request.queryValue("date");
                    Json records = Json::array();
                    long long checkedIn = 0, working = 0, late = 0, absent = 0;
                    for (const Json &row : attendanceRecordList(store)) {
                      if (attendanceText(row, "attendanceDate") != date) continue;
                      records.push_back(row);
                      if (attendanceHas(row, "checkInAt")) ++checkedIn;
                      if (attendanceHas(row, "checkInAt") && !attendanceHas(row, "checkOutAt"))
                        ++working;
                      if (attendanceText(row, "status") == "late") ++late;
                      if (attendanceText(row, "status") == "absent") ++absent;
                    }
                    return Reply::json(Json{{"date", date},
                                            {"totalStaff", activeStaffCount(store)},
                                            {"checkedIn", checkedIn},
                                            {"stillWorking", working},
                                            {"late", late},
                                            {"absent", absent},
                                            {"records", records}});
                  });
  // "from" and "to" are compared as text, which orders ISO dates correctly; a missing "to" is
  // empty, so every dated row is later than it and only dateless rows remain.
  api.tenantRoute("GET", "/api/tenant/attendance", [](const RecordedRequest &request, Json &store) {
    const std::string from = request.queryValue("from");
    const std::string to = request.queryValue("to");
    const std::string user = request.queryValue("userId");
    Json rows = Json::array();
    std::map<long long, Json> people;
    Json totals{{"records", 0}, {"present", 0}, {"late", 0}, {"totalMinutes", 0}};
    for (const Json &row : attendanceRecordList(store)) {
      const std::string date = attendanceText(row, "attendanceDate");
      // A bare record without a date counts in every range.
      if (!date.empty() && (date < from || date > to)) continue;
      // The "userId" filter compares the decimal text of the record's id, so "02" matches nothing.
      const long long userId = integer(row.value("userId", Json()));
      if (!user.empty() && std::to_string(userId) != user) continue;
      rows.push_back(row);
      const std::string status = attendanceText(row, "status");
      // Any other status, including an empty one, counts as a present day.
      const bool present = status != "absent" && status != "leave" && status != "holiday";
      // Keyed by userId, so "byEmployee" comes out in ascending id order; name and type come from
      // the user's first matching row. For 2025-03-14..2025-03-14 the rows are 104, 105, id 0 and
      // the dateless 106: totals records 4, present 2, late 1, totalMinutes 495.
      Json &person = people[userId];
      if (person.is_null())
        person = Json{{"userId", userId},
                      {"name", row.value("userName", Json(""))},
                      {"type", row.value("userType", Json())},
                      {"daysPresent", 0},
                      {"lateDays", 0},
                      {"totalMinutes", 0}};
      person["daysPresent"] = person["daysPresent"].get<long long>() + (present ? 1 : 0);
      person["lateDays"] = person["lateDays"].get<long long>() + (status == "late" ? 1 : 0);
      person["totalMinutes"] = person["totalMinutes"].get<long long>() + attendanceMinutes(row);
      totals["records"] = totals["records"].get<long long>() + 1;
      totals["present"] = totals["present"].get<long long>() + (present ? 1 : 0);
      totals["late"] = totals["late"].get<long long>() + (status == "late" ? 1 : 0);
      totals["totalMinutes"] = totals["totalMinutes"].get<long long>() + attendanceMinutes(row);
    }
    Json byEmployee = Json::array();
    for (auto &[id, person] : people) byEmployee.push_back(person);
    return Reply::json(Json{{"rows", rows}, {"byEmployee", byEmployee}, {"totals", totals}});
  });
  api.tenantRoute(
      "PUT", "/api/tenant/attendance/{id}", [](const RecordedRequest &request, Json &store) {
        const Json body = request.json();
        // A body that is not a JSON object is refused before the record is looked up, so a bad
        // body on an unknown id gives 422, not 404.
        if (!body.is_object()) return Reply::error(422, "The given data was invalid.");
        Json *row = rowById(attendanceRecordList(store), integer(Json(request.param("id"))));
        if (!row) return Reply::error(404, "Attendance record not found.");
        // Only these three keys are copied; "workMinutes" and the other fields keep their stored
        // values even when the times change.
        for (const char *key : {"checkInAt", "checkOutAt", "status"})
          if (body.contains(key)) (*row)[key] = body[key];
        return Reply::json(Json{{"data", *row}});
      });
}

// March 2025 around Friday the 14th: zoneless, "T", "Z" and "+06:00" times, a bare time, an
// overnight shift, one still working, an unsaved absence (id 0) and a record without a date.
void addAttendanceDemo(Json &store) {
  // Assigns through attendanceRecordList, so any records already in the store are replaced rather
  // than added to.
  attendanceRecordList(store) = Json::parse(R"([
    {"id": 101, "userId": 2, "userName": "Nusrat Jahan", "userType": "staff",
     "attendanceDate": "2025-03-01", "branch": "Gulshan", "checkInAt": "2025-03-01 09:05:30",
     "checkOutAt": "2025-03-01 17:00:00", "workMinutes": 475, "status": "present"},
    {"id": 102, "userId": 3, "userName": "Karim Hossain", "userType": "staff",
     "attendanceDate": "2025-03-01", "branch": "Gulshan", "checkInAt": "2025-03-01T03:05:00Z",
     "checkOutAt": "2025-03-01T11:00:00Z", "workMinutes": 475, "status": "late"},
    {"id": 103, "userId": 4, "userName": "Jamal Mia", "userType": "rider",
     "attendanceDate": "2025-03-13", "checkInAt": "2025-03-13 22:00:00",
     "checkOutAt": "2025-03-14 06:00:00", "workMinutes": 480, "status": "present"},
    {"id": 104, "userId": 2, "userName": "Nusrat Jahan", "userType": "staff",
     "attendanceDate": "2025-03-14", "branch": "Gulshan", "checkInAt": "2025-03-14T09:00:00+06:00",
     "checkOutAt": null, "workMinutes": null, "status": "present"},
    {"id": 105, "userId": 3, "userName": "Karim Hossain", "userType": "staff",
     "attendanceDate": "2025-03-14", "branch": "Banani", "checkInAt": "09:15:00",
     "checkOutAt": "2025-03-14T17:30:00", "workMinutes": 495, "status": "late"},
    {"id": 0, "userId": 1, "userName": "Rahim Uddin", "userType": "admin",
     "attendanceDate": "2025-03-14", "checkInAt": null, "checkOutAt": null, "status": "absent"},
    {"id": 106, "userId": 12, "userName": "", "attendanceDate": "", "checkInAt": null,
     "checkOutAt": null, "status": "leave"}
  ])");
}

} // namespace kordal::fake::detail
