// Writes of the reservations: a create, a partial update that merges, and a delete.
#include "support/fake_api/fake_api_internal.h"

#include <algorithm>

namespace kordal::fake::detail {

namespace {

// Creates the list when it is absent, and replaces any non-array value with an empty array, so the
// routes can always iterate and push.
Json &reservationList(Json &store) {
  Json &rows = store["reservations"];
  if (!rows.is_array()) rows = Json::array();
  return rows;
}

// The path id goes through the same integer conversion as stored ids, so that rowById compares
// like with like.
long long reservationPathId(const RecordedRequest &request) {
  return integer(Json(request.param("id")));
}

// A value that is missing, is not a string, or holds only spaces, tabs or line breaks counts as
// blank.
bool blankReservationText(const Json &value) {
  if (!value.is_string()) return true;
  const std::string text = value.get<std::string>();
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Copies every body key onto the row, replacing whole values with no deep merge. "id" is never
// copied, so the server-assigned or path id is kept.
void mergeReservation(Json &row, const Json &body) {
  for (auto it = body.begin(); it != body.end(); ++it)
    if (it.key() != "id") row[it.key()] = it.value();
}

} // namespace

void installReservationRoutes(FakeApi &api) {
  // The customer name is checked before the phone, so a body missing both gets the name error.
  api.tenantRoute(
      "POST", "/api/tenant/reservations", [](const RecordedRequest &request, Json &store) {
        const Json body = request.json();
        if (!body.is_object() || blankReservationText(body.value("customerName", Json())))
          return Reply::error(422, "The customer name field is required.");
        if (blankReservationText(body.value("customerPhone", Json())))
          return Reply::error(422, "The customer phone field is required.");
        Json &rows = reservationList(store);
        long long id = 0;
        // The new id is the largest stored id plus one: 1 for an empty list, 6 when the ids are 2
        // and 5. Deleting the highest row lets its id be handed out again.
        for (const Json &row : rows) id = std::max(id, integer(row.value("id", Json())));
        // "pending" is only a default. The merge runs afterwards, so a body "status" replaces it.
        Json row{{"id", id + 1}, {"status", "pending"}};
        mergeReservation(row, body);
        rows.push_back(row);
        return Reply::json(Json{{"data", row}}, 201);
      });
  // The row is found by the path id. Any "id" in the body is ignored by the merge.
  api.tenantRoute("PUT", "/api/tenant/reservations/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    const Json body = request.json();
                    if (!body.is_object()) return Reply::error(422, "The given data was invalid.");
                    Json *row = rowById(reservationList(store), reservationPathId(request));
                    if (!row) return Reply::error(404, "Reservation not found.");
                    mergeReservation(*row, body);
                    return Reply::json(Json{{"data", *row}});
                  });
  // The row is looked up first so a missing id answers 404. The erase then removes every row
  // carrying that id.
  api.tenantRoute("DELETE", "/api/tenant/reservations/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    Json &rows = reservationList(store);
                    const long long id = reservationPathId(request);
                    if (!rowById(rows, id)) return Reply::error(404, "Reservation not found.");
                    rows.erase(std::remove_if(rows.begin(), rows.end(),
                                              [id](const Json &row) {
                                                return integer(row.value("id", Json())) == id;
                                              }),
                               rows.end());
                    return Reply::json(Json{{"message", "Reservation deleted."}});
                  });
}

} // namespace kordal::fake::detail
