// The tenant context: the signed-in restaurant's storefront subdomain.
#include "support/fake_api/fake_api_internal.h"

namespace kordal::fake::detail {

void installTenantContextRoutes(FakeApi &api) {
  api.tenantRoute("GET", "/api/tenant/context", [](const RecordedRequest &request, Json &store) {
    const std::string id = request.header("x-tenant-id");
    const Json &tenants = store.value("tenants", Json::array());
    for (const Json &tenant : tenants)
      if (tenant.is_object() && idText(tenant.value("id", Json())) == id)
        return Reply::json(Json{{"subdomain", tenant.value("subdomain", Json())}});
    return Reply::error(404, "Tenant not found.");
  });
}

} // namespace kordal::fake::detail
