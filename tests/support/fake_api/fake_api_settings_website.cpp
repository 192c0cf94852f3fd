// The storefront: the domains answer (free address, server IP, connected domains) and the
// demo's three storefront settings entries.
#include "support/fake_api/fake_api_internal.h"

namespace kordal::fake::detail {

void installWebsiteSettingsRoutes(FakeApi &api) {
  api.tenantRoute("GET", "/api/tenant/domains", [](const RecordedRequest &, Json &store) {
    // Binding to the returned value is valid because a const reference extends the temporary's
    // lifetime.
    const Json &domains = store.value("domains", Json());
    // A stored object is returned as it is; anything else gives the empty shape with no subdomain,
    // IP or domains.
    if (domains.is_object()) return Reply::json(domains);
    return Reply::json(Json{{"subdomainUrl", ""}, {"serverIp", ""}, {"domains", Json::array()}});
  });
}

void addWebsiteDemo(Json &store) {
  // Replaces any stored domains answer: one active primary domain with an issued certificate and
  // one pending domain with no verification time.
  store["domains"] = Json::parse(R"({
    "subdomainUrl": "https://shapla-kitchen.kordal.app",
    "serverIp": "203.0.113.24",
    "domains": [
      {"id": 1, "domain": "shaplakitchen.com.bd", "status": "active", "sslStatus": "issued",
       "isPrimary": true, "verifiedAt": "2025-05-20T10:15:00.000000Z", "lastError": null},
      {"id": 2, "domain": "order.shaplakitchen.com", "status": "pending", "sslStatus": "none",
       "isPrimary": false, "verifiedAt": null, "lastError": null}
    ]})");
  const Json content = Json::parse(R"({
    "heroTitle": "Slow-Cooked Biryani, Charcoal Kebabs",
    "heroSubtitle": "Fragrant basmati and flame-grilled kebabs from Dhanmondi.",
    "heroImage": "", "heroCtaText": "Order Biryani",
    "aboutTitle": "Our Story",
    "aboutBody": "Shapla Kitchen has cooked kacchi on dum for the neighbourhood since 2009.",
    "aboutImage": "", "gallery": [],
    "features": [{"title": "Authentic Kacchi", "description": "Slow-cooked on dum."},
                 {"title": "Family Platters", "description": "Built for the whole table."}],
    "hours": [{"day": "Sat–Thu", "time": "12:00 PM – 11:00 PM"},
              {"day": "Friday", "time": "1:00 PM – 11:30 PM"}],
    "testimonials": [{"name": "Farhana Rahman", "role": "Regular since 2015",
                      "quote": "Nothing in Dhaka comes close."}],
    "announcement": "Friday special: ৳100 off every kacchi platter!"})");
  // Creates the nested "settings"/"settings" object if it is missing, and sets only these three
  // keys in it.
  Json &settings = store["settings"]["settings"];
  settings["storefront_theme"] = "sunset";
  settings["storefront_primary"] = "#c2410c";
  // The content is stored as a serialized JSON string rather than an object, so a reader must
  // parse it again.
  settings["storefront_content"] = content.dump();
}

} // namespace kordal::fake::detail
