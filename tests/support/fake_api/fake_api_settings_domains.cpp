// Custom domains (add, verify, remove) and the tenant's API keys (list, create, revoke). A
// domain verifies only when its name is in the store's "pointedDomains"; a name in
// "takenDomains" belongs to another store. The full key of a new API key is in the create
// answer only.
#include "support/fake_api/fake_api_internal.h"

#include <QDateTime>

#include <algorithm>
#include <cctype>

namespace kordal::fake::detail {

namespace {

// Gives the current UTC time as ISO 8601 text with milliseconds, used for verifiedAt, created_at
// and revoked_at.
std::string stampNow() {
  return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
}

// Makes sure the store's "domains" value is an object holding a "domains" array, creating empty
// subdomainUrl and serverIp when the object is missing. It returns a reference into the store.
Json &domainsAnswer(Json &store) {
  Json &answer = store["domains"];
  if (!answer.is_object())
    answer = Json{{"subdomainUrl", ""}, {"serverIp", ""}, {"domains", Json::array()}};
  if (!answer["domains"].is_array()) answer["domains"] = Json::array();
  return answer;
}

// Matches rows by the idText form of their id against the path text. The returned pointer aims
// into the array, so a later push or erase on it leaves the pointer unusable.
Json *domainById(Json &rows, const std::string &id) {
  for (Json &row : rows)
    if (row.is_object() && idText(row.value("id", Json())) == id) return &row;
  return nullptr;
}

// True only when list is an array containing a string element exactly equal to text. A missing key
// reads as null and gives false.
bool listHolds(const Json &list, const std::string &text) {
  if (!list.is_array()) return false;
  return std::any_of(list.begin(), list.end(), [&text](const Json &item) {
    return item.is_string() && item.get<std::string>() == text;
  });
}

// Needs at least one dot, no leading or trailing dot, and only letters, digits, dots and hyphens.
// For example, "shop.example.com" passes, while "localhost" and ".com" fail.
bool validDomain(const std::string &name) {
  if (name.empty() || name.find('.') == std::string::npos) return false;
  if (name.front() == '.' || name.back() == '.') return false;
  return std::all_of(name.begin(), name.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '-'; });
}

std::string textOf(const Json &object, const char *key) {
  const Json value = object.value(key, Json());
  return value.is_string() ? value.get<std::string>() : std::string();
}

// Returns one above the largest id among the object rows, so an empty array gives 1.
long long nextRowId(const Json &rows) {
  long long id = 0;
  for (const Json &row : rows)
    if (row.is_object()) id = std::max(id, integer(row.value("id", Json())));
  return id + 1;
}

Json &apiKeyList(Json &store) {
  Json &rows = store["apiKeys"];
  if (!rows.is_array()) rows = Json::array();
  return rows;
}

} // namespace

void installDomainsSettingsRoutes(FakeApi &api) {
  api.tenantRoute("POST", "/api/tenant/domains", [](const RecordedRequest &request, Json &store) {
    const Json body = request.json();
    const Json name = body.is_object() ? body.value("domain", Json()) : Json();
    // The name is lowercased before validation and comparison, so mixed-case input collides with
    // an existing lowercase entry.
    const std::string domain = name.is_string() ? lowered(name.get<std::string>()) : "";
    if (!validDomain(domain)) return Reply::error(422, "The domain field format is invalid.");
    Json &answer = domainsAnswer(store);
    Json &rows = answer["domains"];
    const bool connected = std::any_of(rows.begin(), rows.end(), [&domain](const Json &row) {
      return row.is_object() && row.value("domain", Json()) == Json(domain);
    });
    // A name is refused with 409 both when this store already has it and when "takenDomains" lists
    // it.
    if (connected || listHolds(store.value("takenDomains", Json()), domain))
      return Reply::error(409, "The domain has already been taken.");
    Json row{{"id", nextRowId(rows)}, {"domain", domain},   {"status", "pending"},
             {"sslStatus", "none"},   {"isPrimary", false}, {"verifiedAt", nullptr},
             {"lastError", nullptr}};
    rows.push_back(row);
    // The DNS instructions quote serverIp, which is empty text until the store sets one.
    const std::string ip = textOf(answer, "serverIp");
    Json dns{
        {"type", "A"},
        {"host", "@"},
        {"value", ip},
        {"instructions", Json::array({"Sign in to the provider where you bought " + domain + ".",
                                      "Create an A record for @ pointing to " + ip + ".",
                                      "Wait for DNS to update, then press Verify."})}};
    return Reply::json(Json{{"data", row}, {"dns", dns}}, 201);
  });
  api.tenantRoute("DELETE", "/api/tenant/domains/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    Json &rows = domainsAnswer(store)["domains"];
                    const Json *row = domainById(rows, request.param("id"));
                    if (!row) return Reply::error(404, "Domain not found.");
                    // Converts the pointer into an index by its offset from the first element,
                    // which works because array elements sit in one contiguous vector.
                    rows.erase(rows.begin() + (row - &rows[0]));
                    return Reply::json(Json{{"message", "Domain removed."}});
                  });
  api.tenantRoute("POST", "/api/tenant/domains/{id}/verify",
                  [](const RecordedRequest &request, Json &store) {
                    Json &answer = domainsAnswer(store);
                    Json *row = domainById(answer["domains"], request.param("id"));
                    if (!row) return Reply::error(404, "Domain not found.");
                    const std::string domain = textOf(*row, "domain");
                    // A failed check still writes "failed" and lastError into the stored row
                    // before answering 409. A later successful verify clears lastError again.
                    if (!listHolds(store.value("pointedDomains", Json()), domain)) {
                      const std::string ip = textOf(answer, "serverIp");
                      (*row)["status"] = "failed";
                      (*row)["lastError"] = "The A record does not point to " + ip + " yet.";
                      return Reply::error(409, "DNS for " + domain + " does not point here yet.");
                    }
                    (*row)["status"] = "active";
                    (*row)["sslStatus"] = "issued";
                    (*row)["verifiedAt"] = stampNow();
                    (*row)["lastError"] = nullptr;
                    return Reply::json(Json{{"message", domain + " is live."}, {"data", *row}});
                  });

  api.tenantRoute("GET", "/api/tenant/api-keys", [](const RecordedRequest &, Json &store) {
    return Reply::json(Json{{"data", apiKeyList(store)}});
  });
  api.tenantRoute("POST", "/api/tenant/api-keys", [](const RecordedRequest &request, Json &store) {
    const Json body = request.json();
    const Json name = body.is_object() ? body.value("name", Json()) : Json();
    // The name must be a string with at least one character other than space or tab, so "  " is
    // refused.
    if (!name.is_string() || name.get<std::string>().find_first_not_of(" \t") == std::string::npos)
      return Reply::error(422, "The name field is required.");
    // The limit counts bytes, not characters, because it uses std::string size.
    if (name.get<std::string>().size() > 100)
      return Reply::error(422, "The name may not be greater than 100 characters.");
    // Only the first 12 characters are stored as key_prefix. The full token appears in this reply
    // alone and is never saved.
    const std::string token = newToken("kd_live_");
    Json &keys = apiKeyList(store);
    Json row{
        {"id", nextRowId(keys)},   {"name", name},          {"key_prefix", token.substr(0, 12)},
        {"last_used_at", nullptr}, {"revoked_at", nullptr}, {"created_at", stampNow()}};
    keys.push_back(row);
    return Reply::json(Json{{"data", row}, {"token", token}}, 201);
  });
  api.tenantRoute("POST", "/api/tenant/api-keys/{id}/revoke",
                  [](const RecordedRequest &request, Json &store) {
                    Json *row = rowById(apiKeyList(store), integer(Json(request.param("id"))));
                    if (!row) return Reply::error(404, "API key not found.");
                    const Json revoked = row->value("revoked_at", Json());
                    // Revoking sets revoked_at only when it is null, missing or empty. A repeated
                    // revoke keeps the first timestamp and still answers with the row.
                    if (revoked.is_null() || revoked == Json("")) (*row)["revoked_at"] = stampNow();
                    return Reply::json(Json{{"data", *row}});
                  });
}

// Seeds one domain that verifies, one name held by another store, and two API keys, one of which
// is already revoked.
void addDomainsSettingsDemo(Json &store) {
  store["pointedDomains"] = Json::array({"order.shaplakitchen.com"});
  store["takenDomains"] = Json::array({"biryanihouse.com.bd"});
  store["apiKeys"] = Json::parse(R"([
    {"id": 1, "name": "Shapla website", "key_prefix": "kd_live_3f9a", "created_at":
     "2025-04-02T09:30:00.000000Z", "last_used_at": "2025-06-01T11:42:00.000000Z",
     "revoked_at": null},
    {"id": 2, "name": "Old Zapier flow", "key_prefix": "kd_live_a71c", "created_at":
     "2025-02-11T15:05:00.000000Z", "last_used_at": null,
     "revoked_at": "2025-05-10T08:00:00.000000Z"}
  ])");
}

} // namespace kordal::fake::detail
