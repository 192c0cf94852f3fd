/*
 * Checks how AppConfig::fromSources picks each setting: a non-blank environment variable wins,
 * then the value from the parsed file, then the built-in default. Values come back trimmed of
 * surrounding spaces, and the origin also loses its trailing slashes.
 */
#include "data/app_config.h"

#include <gtest/gtest.h>

using namespace kordal;

TEST(AppConfig, OriginFromEnvironmentThenFileThenDefault) {
  const Json file = Json::parse(R"({"apiOrigin": "https://tenant.example.test/"})");
  QProcessEnvironment environment;
  EXPECT_EQ(AppConfig::fromSources(file, environment).apiOrigin, "https://tenant.example.test");

  environment.insert(QStringLiteral("KORDAL_API_ORIGIN"),
                     QStringLiteral(" http://127.0.0.1:8080// "));
  EXPECT_EQ(AppConfig::fromSources(file, environment).apiOrigin, "http://127.0.0.1:8080");

  // A variable holding only spaces counts as unset, so the file's origin is used again.
  environment.insert(QStringLiteral("KORDAL_API_ORIGIN"), QStringLiteral("  "));
  EXPECT_EQ(AppConfig::fromSources(file, environment).apiOrigin, "https://tenant.example.test");
  // Input that is not a JSON object, or an empty origin inside one, falls through to the default.
  EXPECT_EQ(AppConfig::fromSources(Json("not an object"), environment).apiOrigin,
            AppConfig::defaultApiOrigin);
  EXPECT_EQ(
      AppConfig::fromSources(Json::parse(R"({"apiOrigin": ""})"), QProcessEnvironment()).apiOrigin,
      AppConfig::defaultApiOrigin);
}

TEST(AppConfig, StorefrontDomainFromEnvironmentThenFileThenDefault) {
  const Json file = Json::parse(R"({"storefrontDomain": " shop.example.test "})");
  QProcessEnvironment environment;
  EXPECT_EQ(AppConfig::fromSources(file, environment).storefrontDomain, "shop.example.test");
  environment.insert(QStringLiteral("KORDAL_STOREFRONT_DOMAIN"), QStringLiteral("menu.test"));
  EXPECT_EQ(AppConfig::fromSources(file, environment).storefrontDomain, "menu.test");
  EXPECT_EQ(AppConfig::fromSources(Json::object(), QProcessEnvironment()).storefrontDomain,
            AppConfig::defaultStorefrontDomain);
}
