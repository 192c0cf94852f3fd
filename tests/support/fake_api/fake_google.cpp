#include "support/fake_api/fake_google.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace kordal::fake {

namespace {

// A form field of the request body, decoded.
std::string formValue(const RecordedRequest &request, const std::string &name) {
  RecordedRequest form;
  form.query = request.body;
  return form.queryValue(name);
}

std::string s256(const std::string &verifier) {
  const QByteArray digest =
      QCryptographicHash::hash(QByteArray::fromStdString(verifier), QCryptographicHash::Sha256);
  return digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
      .toStdString();
}

Reply googleError(int status, const std::string &error, const std::string &description) {
  return Reply::json(Json{{"error", error}, {"error_description", description}}, status);
}

Reply identityError(int status, const std::string &message) {
  return Reply::json(Json{{"error", {{"code", status}, {"message", message}}}}, status);
}

} // namespace

void registerGoogleCode(FakeApi &api, const std::string &code, const std::string &email,
                        const std::string &codeChallenge, const std::string &redirectUri) {
  api.withStore([&](Json &store) {
    store["googleCodes"][code] = {
        {"email", email}, {"challenge", codeChallenge}, {"redirectUri", redirectUri}};
  });
}

std::string firebaseIdTokenFor(const std::string &email) { return "firebase-id:" + email; }

namespace detail {

void installGoogleRoutes(FakeApi &api) {
  api.route("POST", "/token", [](const RecordedRequest &request, Json &store) {
    if (request.header("content-type").rfind("application/x-www-form-urlencoded", 0) != 0)
      return googleError(400, "invalid_request", "Expected a form body.");
    if (formValue(request, "client_id") != kGoogleClientId ||
        formValue(request, "client_secret") != kGoogleClientSecret)
      return googleError(401, "invalid_client", "The OAuth client was not found.");
    if (formValue(request, "grant_type") != "authorization_code")
      return googleError(400, "unsupported_grant_type", "Invalid grant_type.");
    Json &codes = store["googleCodes"];
    const std::string code = formValue(request, "code");
    if (!codes.is_object() || !codes.contains(code))
      return googleError(400, "invalid_grant", "Malformed auth code.");
    const Json entry = codes[code];
    codes.erase(code);
    if (entry.value("redirectUri", "") != formValue(request, "redirect_uri"))
      return googleError(400, "redirect_uri_mismatch", "Bad Request");
    if (entry.value("challenge", "") != s256(formValue(request, "code_verifier")))
      return googleError(400, "invalid_grant", "Invalid code verifier.");
    return Reply::json(Json{{"access_token", "fake-access"},
                            {"id_token", "google-id:" + entry.value("email", "")},
                            {"token_type", "Bearer"}});
  });

  api.route("POST", "/v1/accounts:signInWithIdp", [](const RecordedRequest &request, Json &) {
    if (request.queryValue("key") != kFirebaseApiKey)
      return identityError(400, "API key not valid. Please pass a valid API key.");
    const Json body = request.json();
    if (!body.is_object() || body.value("requestUri", "") != "http://127.0.0.1" ||
        body.value("returnSecureToken", Json()) != Json("true"))
      return identityError(400, "INVALID_REQUEST");
    RecordedRequest post;
    post.query = body.value("postBody", "");
    const std::string idToken = post.queryValue("id_token");
    if (post.queryValue("providerId") != "google.com" || idToken.rfind("google-id:", 0) != 0)
      return identityError(400, "INVALID_IDP_RESPONSE");
    const std::string email = idToken.substr(10);
    return Reply::json(Json{{"kind", "identitytoolkit#VerifyAssertionResponse"},
                            {"email", email},
                            {"idToken", firebaseIdTokenFor(email)}});
  });
}

} // namespace detail

} // namespace kordal::fake
