#include "data/app_config.h"

#include <QFile>

namespace kordal {

namespace {
const QString builtInFile = QStringLiteral(":/kordal/config/firebase.json");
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
  return config;
}

AppConfig AppConfig::load() {
  Json file = Json::object();
  QFile resource(builtInFile);
  if (resource.open(QIODevice::ReadOnly)) file = parseJson(resource.readAll());
  return fromSources(file, QProcessEnvironment::systemEnvironment());
}

const AppConfig &AppConfig::current() {
  static const AppConfig config = load();
  return config;
}

} // namespace kordal
