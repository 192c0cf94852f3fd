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
  // The built-in file as decoded (an empty object when there is none or it is not JSON).
  Json file = Json::object();

  static inline const QString defaultApiOrigin = QStringLiteral("https://api.kordal.app");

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
