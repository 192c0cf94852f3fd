#pragma once
// Deployment settings: built in at build time from config/firebase.json when that file exists,
// with environment overrides for trial runs. Values here may be secrets: never log them.

#include "core/json.h"

#include <QProcessEnvironment>
#include <QString>

namespace kordal {

struct AppConfig {
  // The tenant API's origin, without trailing "/".
  QString apiOrigin;
  // The product website and the web panel ("websiteUrl", "webPanelUrl" of the file, or
  // KORDAL_WEBSITE_URL / KORDAL_WEB_PANEL_URL).
  QString websiteUrl;
  QString webPanelUrl;
  // The host under which every restaurant's storefront has its own subdomain
  // ("storefrontDomain", or KORDAL_STOREFRONT_DOMAIN).
  QString storefrontDomain;
  // The built-in file as decoded (an empty object when there is none or it is not JSON).
  Json file = Json::object();

  // Desktop Google sign-in: "google" {"clientId", "clientSecret", "authHost", "tokenOrigin"}
  // of the file, overridden by KORDAL_GOOGLE_CLIENT_ID, KORDAL_GOOGLE_CLIENT_SECRET,
  // KORDAL_GOOGLE_AUTH_HOST and KORDAL_GOOGLE_TOKEN_ORIGIN.
  QString googleClientId;
  QString googleClientSecret;
  QString googleAuthHost;    // host of the authorisation page (always https)
  QString googleTokenOrigin; // scheme and host of the token endpoint
  // Scheme and host of the Identity Toolkit: "identityOrigin", or KORDAL_IDENTITY_ORIGIN.
  QString identityOrigin;
  // The Firebase project options: "firebase" {"apiKey", "appId", "messagingSenderId",
  // "projectId", "authDomain"}; the web API key may be overridden by KORDAL_GOOGLE_API_KEY.
  struct FirebaseOptions {
    QString apiKey;
    QString appId;
    QString messagingSenderId;
    QString projectId;
    QString authDomain;
    // Every option has a value.
    bool configured() const;
  };
  FirebaseOptions firebase;
  // The service's web site ("webOrigin"); the registration page is its "/register".
  QString webOrigin;
  QString registerUrl() const { return webOrigin + QStringLiteral("/register"); }

  static inline const QString defaultGoogleAuthHost = QStringLiteral("accounts.google.com");
  static inline const QString defaultGoogleTokenOrigin =
      QStringLiteral("https://oauth2.googleapis.com");
  static inline const QString defaultIdentityOrigin =
      QStringLiteral("https://identitytoolkit.googleapis.com");
  static inline const QString defaultWebOrigin = QStringLiteral("https://kordal.app");

  static inline const QString defaultApiOrigin = QStringLiteral("https://api.kordal.app");
  static inline const QString defaultWebsiteUrl = QStringLiteral("https://kordal.app");
  static inline const QString defaultWebPanelUrl = QStringLiteral("https://app.kordal.app");
  static inline const QString defaultStorefrontDomain = QStringLiteral("kordal.store");

  // The built-in file with the overrides of the process environment.
  static AppConfig load();
  // From a decoded file and an environment: "apiOrigin" of the file, overridden by a
  // non-blank KORDAL_API_ORIGIN, else the default origin.
  static AppConfig fromSources(const Json &file, const QProcessEnvironment &environment);
  // Loaded once on first use.
  static const AppConfig &current();
};

// The text without any trailing "/".
QString withoutTrailingSlashes(QString text);

} // namespace kordal
