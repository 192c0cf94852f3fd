// The VAT and service-charge rows (the first one is the POS menu's "vat") and the payment
// gateways with write-only secrets; "gatewaysEchoSecrets" makes the read send them back too.
#include "support/fake_api/fake_api_internal.h"

#include <algorithm>
#include <vector>

namespace kordal::fake::detail {

namespace {

// The stored rows; made from the older single "vat" object the first time.
Json &vatRows(Json &store) {
  // Once "vatSettings" holds an array it is returned untouched, so the conversion from the single
  // "vat" object runs only while that key is not yet an array.
  Json &rows = store["vatSettings"];
  if (rows.is_array()) return rows;
  rows = Json::array();
  const Json &vat = store["vat"];
  // An absent or empty "vat" leaves the list empty instead of making a row with no fields.
  if (vat.is_object() && !vat.empty()) {
    Json row = vat;
    // The converted row takes id 1, so PUT /vat-settings/1 addresses it and a later POST numbers
    // from 2.
    row["id"] = 1;
    rows.push_back(row);
  }
  return rows;
}

// The four fields of a write, as they were sent.
Reply writeVatRow(Json &store, Json &row, const Json &body) {
  // A non-object body is rejected before the row is touched, so a failed PUT leaves the stored row
  // as it was.
  if (!body.is_object()) return Reply::error(422, "The VAT settings must be an object.");
  for (const char *key :
       {"isVatEnabled", "vatPercentage", "isServiceChargeEnabled", "serviceChargePercentage"}) {
    // Only these four keys are copied; any other member of the body is ignored, and a key the body
    // leaves out keeps the row's earlier value.
    if (body.contains(key)) row[key] = body[key];
  }
  // The reply is built from a copy taken before the store is read again, so it shows the row
  // exactly as written here.
  Json copy = row;
  const Json &rows = vatRows(store);
  // Keeps "vat" equal to the first row. On a POST the new row is not in the list yet, so the POST
  // handler refreshes the mirror again after pushing it.
  if (!rows.empty()) store["vat"] = rows.front();
  return Reply::json(copy);
}

// A provider the PUT route accepts, with the credential keys that count as secrets for it.
struct FakeGateway {
  const char *provider;
  std::vector<const char *> secrets;
};

const std::vector<FakeGateway> &fakeGateways() {
  // Card and cod list no secrets, so their rows always report configured and always show every
  // saved credential.
  static const std::vector<FakeGateway> gateways{
      {"bkash", {"appKey", "appSecret", "username", "password"}},
      {"nagad", {"merchantId", "merchantNumber", "publicKey", "privateKey"}},
      {"card", {}},
      {"cod", {}},
  };
  return gateways;
}

// Returns nullptr for a provider not in the table; PUT answers that with 422 and gatewayView
// treats such a row as having no secrets.
const FakeGateway *fakeGateway(const std::string &provider) {
  for (const FakeGateway &gateway : fakeGateways())
    if (provider == gateway.provider) return &gateway;
  return nullptr;
}

// Exact, case-sensitive comparison of the credential key with each secret name.
bool isFakeSecret(const FakeGateway &gateway, const std::string &key) {
  return std::any_of(gateway.secrets.begin(), gateway.secrets.end(),
                     [&](const char *secret) { return key == secret; });
}

// The server's rows with every saved value; a bKash row in sandbox and cash on delivery first.
Json &gatewayRows(Json &store) {
  // The seeded bKash row saves appKey and appSecret but not username or password, so its view
  // reports configured false until both are saved.
  Json &rows = store["paymentGateways"];
  if (rows.is_array()) return rows;
  rows = parseJson(std::string_view(R"([
    {"provider": "bkash", "isActive": true, "isLive": false,
     "credentials": {"appKey": "bk-demo-app-key-4d21", "appSecret": "bk-demo-app-secret-9c7e",
                     "baseUrl": "https://tokenized.sandbox.bka.sh/v1.2.0-beta"},
     "config": {"label": "bKash", "instructions": "Approve the payment in your bKash app."}},
    {"provider": "cod", "isActive": true, "isLive": true, "credentials": {},
     "config": {"label": "Cash on Delivery", "instructions": ""}}
  ])"));
  return rows;
}

// A row as the server shows it: secrets only as "<key>_set" (unless echoing).
Json gatewayView(const Json &row, bool echo) {
  const FakeGateway *gateway = fakeGateway(row.value("provider", ""));
  const Json &saved = row.contains("credentials") && row["credentials"].is_object()
                          ? row["credentials"]
                          : Json::object();
  Json credentials = Json::object();
  Json status = Json::object();
  Json secretKeys = Json::array();
  // Starts true, so a provider with no secrets, or one not in the table, reports configured.
  bool configured = true;
  if (gateway) {
    for (const char *key : gateway->secrets) {
      // A secret counts as set only when it is a non-empty string; null, a number or "" all report
      // false.
      const bool set =
          saved.contains(key) && saved[key].is_string() && !saved[key].get<std::string>().empty();
      // For the seeded bKash row this gives appKey_set and appSecret_set true, username_set and
      // password_set false, and so configured false.
      status[std::string(key) + "_set"] = set;
      secretKeys.push_back(key);
      configured = configured && set;
    }
  }
  for (auto it = saved.begin(); it != saved.end(); ++it) {
    // Non-secret keys such as baseUrl are always shown. Secret values appear only when echoing,
    // and every key is shown for an unknown provider.
    if (echo || !gateway || !isFakeSecret(*gateway, it.key())) credentials[it.key()] = it.value();
  }
  // isActive and isLive fall back to false when the row lacks them.
  return Json{{"provider", row.value("provider", "")},
              {"isActive", row.value("isActive", Json(false))},
              {"isLive", row.value("isLive", Json(false))},
              {"configured", configured},
              {"secretKeys", secretKeys},
              {"credentialStatus", status},
              {"credentials", credentials},
              {"config", row.value("config", Json::object())}};
}

} // namespace

void installGeneralSettingsRoutes(FakeApi &api) {
  api.tenantRoute("GET", "/api/tenant/vat-settings",
                  [](const RecordedRequest &, Json &store) { return Reply::json(vatRows(store)); });
  api.tenantRoute("POST", "/api/tenant/vat-settings",
                  [](const RecordedRequest &request, Json &store) {
                    Json &rows = vatRows(store);
                    // The new id is one above the highest stored id; an empty list gives id 1.
                    long long id = 0;
                    for (const Json &row : rows)
                      id = std::max(id, integer(row.value("id", Json())));
                    Json row{{"id", id + 1}};
                    // Validation runs on the unsaved row, so an error returns before anything is
                    // added to the list.
                    Reply reply = writeVatRow(store, row, request.json());
                    if (reply.status != 200) return reply;
                    vatRows(store).push_back(row);
                    // If the list was empty, the new row is now first and becomes the "vat"
                    // mirror.
                    store["vat"] = vatRows(store).front();
                    return Reply::json(row, 201);
                  });
  api.tenantRoute("PUT", "/api/tenant/vat-settings/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    // An id that matches no row, including one that does not parse as a number,
                    // gives 404.
                    Json *row = rowById(vatRows(store), integer(Json(request.param("id"))));
                    if (!row) return Reply::error(404, "VAT settings not found.");
                    return writeVatRow(store, *row, request.json());
                  });

  api.tenantRoute("GET", "/api/tenant/payment-gateways", [](const RecordedRequest &, Json &store) {
    // The flag is read on each request, so a test can switch echoing on or off between calls.
    const bool echo = store.value("gatewaysEchoSecrets", false);
    Json data = Json::array();
    for (const Json &row : gatewayRows(store)) data.push_back(gatewayView(row, echo));
    return Reply::json(Json{{"data", data}});
  });
  api.tenantRoute(
      "PUT", "/api/tenant/payment-gateways", [](const RecordedRequest &request, Json &store) {
        const Json body = request.json();
        // A non-object body yields an empty provider, which fails the lookup and gets the 422
        // below.
        const std::string provider =
            body.is_object() ? body.value("provider", std::string()) : std::string();
        const FakeGateway *gateway = fakeGateway(provider);
        if (!gateway) return Reply::error(422, "The selected provider is invalid.");
        Json &rows = gatewayRows(store);
        auto it = std::find_if(rows.begin(), rows.end(), [&](const Json &row) {
          return row.value("provider", "") == provider;
        });
        if (it == rows.end()) {
          // An accepted provider that has no stored row yet is appended with empty credentials.
          rows.push_back(Json{{"provider", provider}, {"credentials", Json::object()}});
          it = rows.end() - 1;
        }
        Json &row = *it;
        // Both switches are overwritten on every save and become false when the body omits them.
        row["isActive"] = body.value("isActive", Json(false));
        row["isLive"] = body.value("isLive", Json(false));
        if (!row["credentials"].is_object()) row["credentials"] = Json::object();
        const Json credentials = body.value("credentials", Json::object());
        for (auto c = credentials.begin(); c != credentials.end(); ++c) {
          // Credential values that are not strings are dropped without an error.
          if (!c->is_string()) continue;
          // An empty secret is skipped so a blank field keeps the saved value, while an empty
          // non-secret overwrites the old one. For example, bkash with appSecret "" and baseUrl ""
          // keeps appSecret and clears baseUrl.
          if (isFakeSecret(*gateway, c.key()) && c->get<std::string>().empty()) continue;
          row["credentials"][c.key()] = *c;
        }
        // The config object is replaced as a whole, not merged.
        row["config"] = body.value("config", Json::object());
        return Reply::json(
            Json{{"message", "Payment gateway saved"},
                 {"data", gatewayView(row, store.value("gatewaysEchoSecrets", false))}});
      });
}

} // namespace kordal::fake::detail
