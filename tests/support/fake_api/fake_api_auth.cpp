// Google sign-in and the user's own profile. The password and demo sign-in live with the
// default routes.
#include "support/fake_api/fake_api_internal.h"
#include "support/fake_api/fake_google.h"

#include <algorithm>
#include <cctype>
#include <random>

namespace kordal::fake::detail {

namespace {

// Returns a pointer into the store's users array, not a copy, so callers can edit the row in
// place. Emails are compared after both sides go through lowered, and the first matching row wins.
// Answers nullptr when there is no users array.
Json *userByEmail(Json &store, const std::string &email) {
  if (!store["users"].is_array()) return nullptr;
  for (Json &user : store["users"]) {
    if (user.is_object() && lowered(user.value("email", "")) == lowered(email)) return &user;
  }
  return nullptr;
}

// A tenant matches either by its id as text or by its subdomain. Because new tenants get the same
// slug for both, one lookup serves either form. The contains check comes first because reading a
// missing key from a const object is not allowed.
const Json *tenantById(const Json &store, const std::string &idOrSubdomain) {
  if (!store.contains("tenants") || !store["tenants"].is_array()) return nullptr;
  for (const Json &t : store["tenants"]) {
    if (idText(t.value("id", Json())) == idOrSubdomain || t.value("subdomain", "") == idOrSubdomain)
      return &t;
  }
  return nullptr;
}

// Writes the new token into store["tokens"], which is created if missing, mapped to the user and
// tenant ids. It then builds the sign-in answer. Missing fields fall back: role to "tenant",
// permissions to an empty array, demo to false.
Json issueSession(Json &store, const Json &user, const Json &tenant) {
  if (!store["tokens"].is_object()) store["tokens"] = Json::object();
  const std::string token = newToken("fake-g-");
  store["tokens"][token] = {{"userId", user.value("id", Json())},
                            {"tenantId", tenant.value("id", Json())}};
  return Json{{"role", user.value("role", "tenant")},
              {"token", token},
              {"tenantId", tenant.value("id", Json())},
              {"userType", user.value("type", Json())},
              {"permissions", user.value("permissions", Json::array())},
              {"user",
               {{"id", user.value("id", Json())},
                {"name", user.value("name", "")},
                {"email", user.value("email", "")},
                {"type", user.value("type", Json())}}},
              {"demo", user.value("demo", false)}};
}

// Lowercase letters and digits are kept, and each run of other characters becomes one hyphen,
// never a leading one. For example, "The Spice Hut!" becomes "the-spice-hut". A name with no
// letters or digits gives "restaurant".
std::string slug(const std::string &name) {
  std::string out;
  for (unsigned char c : name) {
    if (std::isalnum(c))
      out += static_cast<char>(std::tolower(c));
    else if (!out.empty() && out.back() != '-')
      out += '-';
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out.empty() ? "restaurant" : out;
}

// Strips spaces, tabs, CR and LF from both ends, so "  Bistro \n" becomes "Bistro". Empty or
// all-blank text gives "".
std::string trimmed(const std::string &text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Only these six fields are answered, so the stored password never leaves. A field the row lacks
// comes back as null.
Json profileOf(const Json &user) {
  return Json{{"id", user.value("id", Json())},           {"name", user.value("name", Json())},
              {"email", user.value("email", Json())},     {"phone", user.value("phone", Json())},
              {"address", user.value("address", Json())}, {"type", user.value("type", Json())}};
}

// signedInUser yields a value. Looking the id up again in store["users"] gives the live row the
// profile routes edit. Answers nullptr when nobody is signed in or the row is gone.
Json *signedInRow(const RecordedRequest &request, Json &store) {
  const Json user = signedInUser(request, store);
  if (user.is_null()) return nullptr;
  return rowById(store["users"], integer(user.value("id", Json())));
}

Reply googleSignIn(const RecordedRequest &request, Json &store) {
  const Json body = request.json();
  const std::string idToken = body.is_object() ? body.value("idToken", "") : "";
  const std::string prefix = "firebase-id:";
  // Starts-with test: the token must be "firebase-id:" followed by at least one character, which
  // is taken as the email.
  if (idToken.rfind(prefix, 0) != 0 || idToken.size() == prefix.size())
    return Reply::error(401, "The Google sign-in could not be verified.");
  const std::string email = idToken.substr(prefix.size());
  const std::string tenantId = idText(body.value("tenantId", Json()));
  const std::string restaurantName = trimmed(body.value("restaurantName", ""));
  const Json profile = {{"email", email}, {"name", email.substr(0, email.find('@'))}};

  Json *user = userByEmail(store, email);
  if (!user) {
    // An unknown email needs a restaurant name of at least two characters after trimming. Until
    // then the caller gets the prompt and the derived profile.
    if (restaurantName.size() < 2)
      return Reply::json(Json{{"needsRestaurantName", true}, {"profile", profile}});
    std::string id = slug(restaurantName);
    while (tenantById(store, id)) id += "-2";
    const Json tenant = {{"id", id}, {"name", restaurantName}, {"subdomain", id}};
    store["tenants"].push_back(tenant);
    // The new account is the admin of its new tenant only. It has no password, so the password
    // route's current-password check can never pass for it.
    Json created = {{"id", nextId(store, "users")},
                    {"name", profile["name"]},
                    {"email", email},
                    {"phone", ""},
                    {"password", nullptr},
                    {"role", "tenant"},
                    {"type", "admin"},
                    {"permissions", Json::array()},
                    {"demo", false},
                    {"tenants", Json::array({id})}};
    store["users"].push_back(created);
    Json answer = issueSession(store, created, tenant);
    answer["profile"] = profile;
    return Reply::json(answer);
  }

  // Tenant ids on the user that match no stored tenant are skipped.
  std::vector<const Json *> memberOf;
  for (const Json &id : user->value("tenants", Json::array())) {
    if (const Json *t = tenantById(store, idText(id))) memberOf.push_back(t);
  }
  const Json *tenant = nullptr;
  // An explicit tenantId must resolve to one of the user's own tenants; the check compares
  // pointers into the store. Otherwise the reply is 403.
  if (!tenantId.empty()) {
    const Json *wanted = tenantById(store, tenantId);
    if (!wanted || std::find(memberOf.begin(), memberOf.end(), wanted) == memberOf.end())
      return Reply::error(403, "This account has no access to that restaurant.");
    tenant = wanted;
  } else if (memberOf.size() > 1) {
    Json restaurants = Json::array();
    for (const Json *t : memberOf)
      restaurants.push_back({{"tenantId", t->value("id", Json())},
                             {"name", t->value("name", "")},
                             {"subdomain", t->value("subdomain", Json())}});
    return Reply::json(
        Json{{"needsRestaurantChoice", true}, {"restaurants", restaurants}, {"profile", profile}});
  } else if (memberOf.size() == 1) {
    tenant = memberOf.front();
  }
  // A known user with no usable tenant gets the same restaurant-name prompt as a new account.
  if (!tenant) return Reply::json(Json{{"needsRestaurantName", true}, {"profile", profile}});
  // issueSession writes into the store, so it is handed copies rather than pointers into it.
  const Json tenantCopy = *tenant;
  const Json userCopy = *user;
  Json answer = issueSession(store, userCopy, tenantCopy);
  answer["profile"] = profile;
  return Reply::json(answer);
}

} // namespace

// Registers the Google routes first, then the sign-in route, which is not a tenant route, and the
// three profile routes.
void installAuthRoutes(FakeApi &api) {
  installGoogleRoutes(api);
  api.route("POST", "/api/auth/google", googleSignIn);

  api.tenantRoute("GET", "/api/tenant/profile", [](const RecordedRequest &request, Json &store) {
    Json *user = signedInRow(request, store);
    if (!user) return Reply::error(401, "Unauthenticated.");
    return Reply::json(profileOf(*user));
  });

  // Name must be a non-blank string. After that, only name, email, phone and address are copied,
  // exactly as sent, including nulls. Any other key is ignored.
  api.tenantRoute("PUT", "/api/tenant/profile", [](const RecordedRequest &request, Json &store) {
    Json *user = signedInRow(request, store);
    if (!user) return Reply::error(401, "Unauthenticated.");
    const Json body = request.json();
    if (!body.is_object() || !body.value("name", Json()).is_string() ||
        trimmed(body.value("name", "")).empty())
      return Reply::error(422, "The name field is required.");
    for (const char *key : {"name", "email", "phone", "address"}) {
      if (body.contains(key)) (*user)[key] = body[key];
    }
    return Reply::json(profileOf(*user));
  });

  // The current password must be a string equal to the stored value. The new one must be a string
  // of at least 8 bytes.
  api.tenantRoute(
      "POST", "/api/tenant/profile/password", [](const RecordedRequest &request, Json &store) {
        Json *user = signedInRow(request, store);
        if (!user) return Reply::error(401, "Unauthenticated.");
        const Json body = request.json();
        const Json current = body.is_object() ? body.value("currentPassword", Json()) : Json();
        const Json next = body.is_object() ? body.value("newPassword", Json()) : Json();
        if (!current.is_string() || user->value("password", Json()) != current)
          return Reply::error(422, "The current password is incorrect.");
        if (!next.is_string() || next.get<std::string>().size() < 8)
          return Reply::error(422, "The new password must be at least 8 characters.");
        (*user)["password"] = next;
        return Reply::json(Json{{"message", "Password updated."}});
      });
}

} // namespace kordal::fake::detail
