#include "support/fake_api/fake_api_internal.h"

namespace kordal::fake::detail {

// Installer downloads: any path under /files/ answers the store's "appDownloadBody" bytes.
void installUpdateRoutes(FakeApi &api) {
  api.route("GET", "/files/*", [](const RecordedRequest &, Json &store) {
    const Json &body = store.value("appDownloadBody", Json());
    if (!body.is_string()) return Reply::error(404, "No such file.");
    Reply reply;
    reply.body = body.get<std::string>();
    reply.contentType = "application/octet-stream";
    return reply;
  });
}

} // namespace kordal::fake::detail
