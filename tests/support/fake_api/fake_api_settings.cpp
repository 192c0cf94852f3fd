// The write of the tenant's key/value settings: the sent keys change, the others stay.
#include "support/fake_api/fake_api_internal.h"

namespace kordal::fake::detail {

void installSettingsRoutes(FakeApi &api) {
  api.tenantRoute("PUT", "/api/tenant/settings", [](const RecordedRequest &request, Json &store) {
    const Json body = request.json();
    if (!body.is_object()) return Reply::error(422, "The settings must be an object.");
    Json &answer = store["settings"];
    if (!answer.is_object()) answer = Json::object();
    Json &settings = answer["settings"];
    if (!settings.is_object()) settings = Json::object();
    for (auto it = body.begin(); it != body.end(); ++it) settings[it.key()] = it.value();
    return Reply::json(Json{{"message", "Settings updated"}, {"settings", settings}});
  });
}

} // namespace kordal::fake::detail
