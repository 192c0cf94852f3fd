/*
 * Builds the deployment settings from the built-in JSON resource and the process environment. For
 * most values a non-blank, trimmed environment variable wins over the file's member, which wins
 * over a built-in default. fromSources does the merging for any file and environment, load
 * supplies the real ones, and current keeps the first result for the rest of the process.
 */
#include "data/app_config.h"

#include <QFile>

namespace kordal {

namespace {
const QString builtInFile = QStringLiteral(":/kordal/config/firebase.json");
}

namespace {
// The environment's non-blank value, else the file's text, else the fallback; trimmed.
QString setting(const QProcessEnvironment &environment, const char *variable, const Json &object,
                std::string_view key, const QString &fallback = QString()) {
  QString value = environment.value(QString::fromLatin1(variable)).trimmed();
  if (value.isEmpty()) value = jsonText(jsonAt(object, key)).trimmed();
  if (value.isEmpty()) value = fallback;
  return value;
}
} // namespace

// Each option is required: one blank value, such as a file without "projectId", makes the whole
// set unconfigured.
bool AppConfig::FirebaseOptions::configured() const {
  return !apiKey.isEmpty() && !appId.isEmpty() && !messagingSenderId.isEmpty() &&
         !projectId.isEmpty() && !authDomain.isEmpty();
}

QString withoutTrailingSlashes(QString text) {
  while (text.endsWith(QLatin1Char('/'))) text.chop(1);
  return text;
}

AppConfig AppConfig::fromSources(const Json &file, const QProcessEnvironment &environment) {
  AppConfig config;
  config.file = jsonMap(file);
  QString origin = environment.value(QStringLiteral("KORDAL_API_ORIGIN")).trimmed();
  if (origin.isEmpty()) origin = jsonText(jsonAt(config.file, "apiOrigin")).trimmed();
  if (origin.isEmpty()) origin = defaultApiOrigin;
  config.apiOrigin = withoutTrailingSlashes(origin);
  // The same order as setting, but over config.file; these three addresses keep any trailing
  // slash.
  auto addressSetting = [&](const char *variable, const char *key, const QString &fallback) {
    QString value = environment.value(QString::fromLatin1(variable)).trimmed();
    if (value.isEmpty()) value = jsonText(jsonAt(config.file, key)).trimmed();
    return value.isEmpty() ? fallback : value;
  };
  config.websiteUrl = addressSetting("KORDAL_WEBSITE_URL", "websiteUrl", defaultWebsiteUrl);
  config.webPanelUrl = addressSetting("KORDAL_WEB_PANEL_URL", "webPanelUrl", defaultWebPanelUrl);
  config.storefrontDomain =
      addressSetting("KORDAL_STOREFRONT_DOMAIN", "storefrontDomain", defaultStorefrontDomain);

  const Json &google = jsonMapRef(jsonAt(config.file, "google"));
  // clientId and clientSecret have no default, so they stay empty unless the variable or the file
  // gives them.
  config.googleClientId = setting(environment, "KORDAL_GOOGLE_CLIENT_ID", google, "clientId");
  config.googleClientSecret =
      setting(environment, "KORDAL_GOOGLE_CLIENT_SECRET", google, "clientSecret");
  config.googleAuthHost =
      setting(environment, "KORDAL_GOOGLE_AUTH_HOST", google, "authHost", defaultGoogleAuthHost);
  config.googleTokenOrigin = withoutTrailingSlashes(setting(
      environment, "KORDAL_GOOGLE_TOKEN_ORIGIN", google, "tokenOrigin", defaultGoogleTokenOrigin));
  config.identityOrigin = withoutTrailingSlashes(setting(
      environment, "KORDAL_IDENTITY_ORIGIN", config.file, "identityOrigin", defaultIdentityOrigin));

  const Json &firebase = jsonMapRef(jsonAt(config.file, "firebase"));
  // An empty environment leaves the file and the default as the only sources for the settings read
  // with it; of the Firebase options only the API key can be overridden.
  const QProcessEnvironment none;
  config.firebase.apiKey = setting(environment, "KORDAL_GOOGLE_API_KEY", firebase, "apiKey");
  config.firebase.appId = setting(none, "", firebase, "appId");
  config.firebase.messagingSenderId = setting(none, "", firebase, "messagingSenderId");
  config.firebase.projectId = setting(none, "", firebase, "projectId");
  config.firebase.authDomain = setting(none, "", firebase, "authDomain");
  config.webOrigin =
      withoutTrailingSlashes(setting(none, "", config.file, "webOrigin", defaultWebOrigin));
  return config;
}

AppConfig AppConfig::load() {
  Json file = Json::object();
  QFile resource(builtInFile);
  // When the resource cannot be opened, the empty object stays, so only the environment and the
  // defaults apply.
  if (resource.open(QIODevice::ReadOnly)) file = parseJson(resource.readAll());
  return fromSources(file, QProcessEnvironment::systemEnvironment());
}

const AppConfig &AppConfig::current() {
  // A function-local static, built once on the first call with C++'s thread-safe initialisation;
  // later changes to the environment are not seen.
  static const AppConfig config = load();
  return config;
}

} // namespace kordal
