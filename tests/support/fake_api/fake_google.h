#pragma once
// A stand-in for Google's token endpoint ("/token") and the Identity Toolkit
// ("/v1/accounts:signInWithIdp"), served by the fake API next to the tenant routes.
//
// A browser that follows the authorisation page registers the code it hands to the app
// (registerGoogleCode) with the code challenge and redirect URI of that page; the token
// endpoint then checks the client, the redirect URI and the PKCE verifier against it and
// answers a Google ID token "google-id:" + e-mail. The Identity Toolkit checks the web API key
// and answers the Firebase ID token "firebase-id:" + e-mail, which "/api/auth/google" accepts.

#include "support/fake_api/fake_api.h"

#include <string>

namespace kordal::fake {

inline constexpr const char *kGoogleClientId = "fake-client.apps.googleusercontent.com";
inline constexpr const char *kGoogleClientSecret = "fake-client-secret-0123456789abcdefg";
inline constexpr const char *kFirebaseApiKey = "AIzaFakeWebApiKey_0123456789-abcdefghij";

// A code that the token endpoint accepts once for the e-mail.
void registerGoogleCode(FakeApi &api, const std::string &code, const std::string &email,
                        const std::string &codeChallenge, const std::string &redirectUri);
// The Firebase ID token that the fake Identity Toolkit gives for the e-mail.
std::string firebaseIdTokenFor(const std::string &email);

namespace detail {
void installGoogleRoutes(FakeApi &api);
}

} // namespace kordal::fake
