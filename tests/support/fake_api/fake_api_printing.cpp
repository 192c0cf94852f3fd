// Printer settings of the demo restaurant: one row per branch, as the server keeps them.
// GET answers every row (the app picks its branch's row by "branchId"); the shape of the answer
// follows the store's "printerSettingsShape": "data" (default), "rows" or "list".
// PUT writes a body onto the row with its "id", else onto the row of its "branchId", else
// stores it as a new row.
// Kitchens: PUT "/api/tenant/kitchens/{id}" changes the stored kitchen's fields (not its id);
// POST ".../{id}/test-print" queues a test job for that kitchen in "printJobs", where the
// print-job routes hand it to a claiming device.

#include "support/fake_api/fake_api_internal.h"

#include <QByteArray>

#include <algorithm>

namespace kordal::fake::detail {

void installPrintingRoutes(FakeApi &api) {
  api.tenantRoute("GET", "/api/tenant/printer-settings", [](const RecordedRequest &, Json &store) {
    const Json rows = store.value("printerSettings", Json::array());
    const std::string shape = store.value("printerSettingsShape", std::string("data"));
    if (shape == "list") return Reply::json(rows);
    return Reply::json(Json{{shape == "rows" ? "rows" : "data", rows}});
  });

  api.tenantRoute(
      "PUT", "/api/tenant/printer-settings", [](const RecordedRequest &request, Json &store) {
        const Json body = request.json();
        if (!body.is_object()) return Reply::error(422, "The settings must be an object.");
        Json &rows = store["printerSettings"];
        if (!rows.is_array()) rows = Json::array();
        Json *target = nullptr;
        if (body.contains("id") && !body["id"].is_null()) {
          target = rowById(rows, integer(body["id"]));
          if (!target) return Reply::error(404, "Printer settings not found.");
        } else if (body.contains("branchId") && !body["branchId"].is_null()) {
          for (Json &row : rows)
            if (row.is_object() &&
                integer(row.value("branchId", Json())) == integer(body["branchId"]))
              target = &row;
        }
        if (!target) {
          Json row = Json::object();
          long long id = 0;
          for (const Json &existing : rows)
            id = std::max(id, integer(existing.value("id", Json())));
          row["id"] = id + 1;
          rows.push_back(row);
          target = &rows.back();
        }
        for (const auto &[key, value] : body.items())
          if (key != "id") (*target)[key] = value;
        return Reply::json(Json{{"message", "Printer settings saved."}, {"data", *target}});
      });

  api.tenantRoute("PUT", "/api/tenant/kitchens/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    const Json body = request.json();
                    if (!body.is_object())
                      return Reply::error(422, "The kitchen must be an object.");
                    Json *kitchen = rowById(store["kitchens"], integer(Json(request.param("id"))));
                    if (!kitchen) return Reply::error(404, "Kitchen not found.");
                    for (const auto &[key, value] : body.items())
                      if (key != "id") (*kitchen)[key] = value;
                    return Reply::json(Json{{"message", "Kitchen updated."}, {"data", *kitchen}});
                  });

  api.tenantRoute(
      "POST", "/api/tenant/kitchens/{id}/test-print",
      [](const RecordedRequest &request, Json &store) {
        const Json *kitchen = rowById(store["kitchens"], integer(Json(request.param("id"))));
        if (!kitchen) return Reply::error(404, "Kitchen not found.");
        const std::string name = kitchen->value("name", std::string("Kitchen"));
        Json &jobs = store["printJobs"];
        if (!jobs.is_array()) jobs = Json::array();
        // A real slip, as the server renders one: reset, centred bold title, the station, feed,
        // cut.
        std::string slip = "\x1b"
                           "@"
                           "\x1b"
                           "a"
                           "\x01"
                           "\x1b"
                           "E"
                           "\x01"
                           "TEST PRINT\n";
        slip += std::string("\x1b"
                            "E"
                            "\0",
                            3) +
                name + "\nKitchen printing works.\n\n\n\n";
        slip += std::string("\x1d"
                            "V"
                            "\0",
                            3);
        Json job{{"id", nextId(store, "printJobs")},
                 {"kitchen_id", kitchen->value("id", Json())},
                 {"kitchen", name},
                 {"ticket", {{"kind", "test"}, {"station", name}, {"lines", Json::array()}}},
                 {"escpos_base64", QByteArray::fromStdString(slip).toBase64().toStdString()}};
        jobs.push_back(job);
        return Reply::json(Json{{"message", "Test slip queued."}, {"data", job}});
      });
}

} // namespace kordal::fake::detail
