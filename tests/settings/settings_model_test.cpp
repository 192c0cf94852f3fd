/*
 * Unit tests for the pure settings helpers. They cover the lenient readers that turn loose JSON
 * into numbers, booleans and text maps, and the path-keyed redaction of stored marketplace and
 * gateway secrets. They also cover the gateway catalogue and its save body, the general, VAT,
 * Mushak and loyalty write lists, and the figures shown in the help examples. Each test parses
 * literal JSON through j() and compares the result with expected JSON or dumped text, so key order
 * in a dump is part of what is checked. The tests share no state.
 */
#include "features/settings/model/settings_model.h"

#include "core/number_format.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kordal;

namespace {

// Parses literal text with parseJson, so each case can be written as a JSON string instead of
// being built object by object.
Json j(const char *json) { return parseJson(std::string_view(json)); }

// Strings read their longest leading number after surrounding spaces: "15%" gives 15, "1.2.3"
// gives 1.2 and "2abc" gives 2. Text with no leading number, an empty string, null and any value
// that overflows to infinity ("1e400", or an infinite double) read as 0. Finite numbers pass
// through unchanged.
TEST(SettingsReaders, LooseDoubleReadsTheLeadingNumber) {
  const struct {
    Json value;
    double expected;
  } cases[] = {
      {Json(" 7.5 "), 7.5},
      {Json("15%"), 15},
      {Json("-.5"), -0.5},
      {Json("1.2.3"), 1.2},
      {Json("abc"), 0},
      {Json("1e400"), 0},
      {Json("-1e400"), 0},
      {Json(), 0},
      {Json(12), 12.0},
      {Json("2abc"), 2},
      {Json(""), 0},
      {Json("+3e2"), 300},
      {Json(std::numeric_limits<double>::infinity()), 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value.dump());
    // Exact double equality holds because each expected value is the same decimal the reader
    // parses, so both round to the same double.
    EXPECT_EQ(looseDouble(c.value), c.expected);
  }
}

// Booleans pass as they are and any nonzero number is true, including 2.5. A string is true only
// for "1" or "true" in any letter case. "2", " 1" with a leading space, "yes", an empty string,
// null and arrays are all false.
TEST(SettingsReaders, LenientBool) {
  const struct {
    const char *value;
    bool expected;
  } cases[] = {
      {"true", true},     {"1", true},      {"2.5", true},    {"\"1\"", true},   {"\"TRUE\"", true},
      {"\"True\"", true}, {"false", false}, {"0", false},     {"\"0\"", false},  {"\"yes\"", false},
      {"\"\"", false},    {"null", false},  {"\"2\"", false}, {"\" 1\"", false}, {"[1]", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(lenientBool(j(c.value)), c.expected);
  }
}

// Values under "settings" become text. Null becomes an empty string, numbers and booleans keep
// their JSON spelling (12.5 gives "12.5", true gives "true") and strings pass as they are. An
// array answer, a non-object "settings" or a null answer gives an empty map.
TEST(SettingsReaders, AnswerBecomesTexts) {
  const SettingsMap map = readSettingsAnswer(
      j(R"({"settings": {"a": null, "b": 5, "c": true, "d": 12.5, "e": "BDT"}})"));
  const SettingsMap expected{{"a", ""}, {"b", "5"}, {"c", "true"}, {"d", "12.5"}, {"e", "BDT"}};
  EXPECT_EQ(map, expected);
  EXPECT_TRUE(readSettingsAnswer(j(R"([1, 2])")).isEmpty());
  EXPECT_TRUE(readSettingsAnswer(j(R"({"settings": "x"})")).isEmpty());
  EXPECT_TRUE(readSettingsAnswer(Json()).isEmpty());
}

// The body keeps insertion order rather than sorting keys, and the values stay strings, so "1" is
// not turned into the number 1.
TEST(SettingsReaders, BodyKeepsTheOrderAndTexts) {
  const Json body = settingsBody({{"loyalty_enabled", "1"}, {"b", "2"}, {"a", "0"}});
  EXPECT_EQ(body.dump(), R"({"loyalty_enabled":"1","b":"2","a":"0"})");
}

// On marketplace paths (any query string is ignored), apiKey and apiSecret are swapped for
// apiKeySet and apiSecretSet flags. A flag is true for a non-empty value and false for an empty
// string or null. A row without those keys gains no flags. A bare array is handled like a {"data":
// [...]} answer.
TEST(SettingsSecrets, MarketplaceRowsLoseTheirKeys) {
  const Json body = j(R"({"data": [
      {"id": 1, "name": "Foodpanda", "apiKey": "fp-key", "apiSecret": "fp-secret"},
      {"id": 2, "name": "Pathao", "apiKey": "", "apiSecret": null},
      {"id": 3, "name": "Own"}]})");
  const Json expected = j(R"({"data": [
      {"id": 1, "name": "Foodpanda", "apiKeySet": true, "apiSecretSet": true},
      {"id": 2, "name": "Pathao", "apiKeySet": false, "apiSecretSet": false},
      {"id": 3, "name": "Own"}]})");
  EXPECT_EQ(redactStoredSecrets(QStringLiteral("/api/tenant/marketplaces"), body), expected);
  EXPECT_EQ(redactStoredSecrets(QStringLiteral("/api/tenant/marketplaces?page=1"), body), expected);
  const Json list = j(R"([{"id": 1, "apiKey": "k"}])");
  EXPECT_EQ(redactStoredSecrets(QStringLiteral("/api/tenant/marketplaces"), list),
            j(R"([{"id": 1, "apiKeySet": true}])"));
  // Other paths pass unchanged.
  EXPECT_EQ(redactStoredSecrets(QStringLiteral("/api/tenant/payment-methods"), body), body);
}

// On gateway paths, including a trailing slash or a query, credentials keep only the non-secret
// catalogue field baseUrl, even when it is empty. Secrets and unknown keys such as "extra" are
// dropped. A provider outside the catalogue keeps nothing, so "rocket" loses its baseUrl.
// credentialStatus, rows without credentials and non-object entries pass through untouched.
TEST(SettingsSecrets, GatewayRowsKeepOnlyTheirNonSecretCredentials) {
  const Json body = j(R"({"data": [
      {"provider": "bkash", "isActive": true,
       "credentials": {"appKey": "bk-app-key", "appSecret": "bk-secret", "username": "u1",
                       "password": "pw", "baseUrl": "https://bk.example", "extra": "x"},
       "credentialStatus": {"appKey_set": true}},
      {"provider": "nagad", "credentials": {"privateKey": "ng-private", "merchantId": "m1"}},
      {"provider": "card", "credentials": {"baseUrl": "", "apiSecret": "card-secret"}},
      {"provider": "cod", "credentials": {"token": "cod-token"}},
      {"provider": "rocket", "credentials": {"baseUrl": "https://r.example"}},
      {"provider": "bkash"},
      "not a row"]})");
  const Json expected = j(R"({"data": [
      {"provider": "bkash", "isActive": true,
       "credentials": {"baseUrl": "https://bk.example"},
       "credentialStatus": {"appKey_set": true}},
      {"provider": "nagad", "credentials": {}},
      {"provider": "card", "credentials": {"baseUrl": ""}},
      {"provider": "cod", "credentials": {}},
      {"provider": "rocket", "credentials": {}},
      {"provider": "bkash"},
      "not a row"]})");
  for (const char *path : {"/api/tenant/payment-gateways", "/api/tenant/payment-gateways/?x=1"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(redactStoredSecrets(QString::fromLatin1(path), body), expected);
  }
  // Credentials that are not an object are replaced by an empty object.
  EXPECT_EQ(redactStoredSecrets(QStringLiteral("/api/tenant/payment-gateways"),
                                j(R"([{"provider": "nagad", "credentials": "publicKey"}])")),
            j(R"([{"provider": "nagad", "credentials": {}}])"));
  // The marketplace rule does not touch gateway rows, nor this rule marketplace rows.
  EXPECT_EQ(redactStoredSecrets(QStringLiteral("/api/tenant/marketplaces"), body), body);
}

// The catalogue is flattened to "key" or "key*" for secret fields. The first two providers have
// four secrets plus baseUrl, the third has only baseUrl and the last has no fields. Only baseUrl
// fields carry a default value, and an unknown provider looks up as nullptr.
TEST(SettingsGateways, CatalogueInOrder) {
  QStringList providers;
  QStringList fields;
  for (const GatewaySpec &gateway : gatewaySpecs()) {
    providers << gateway.provider;
    QStringList keys;
    for (const GatewayField &field : gateway.fields)
      keys << field.key + (field.secret ? QStringLiteral("*") : QString());
    fields << keys.join(u',');
  }
  EXPECT_EQ(providers, (QStringList{"bkash", "nagad", "card", "cod"}));
  EXPECT_EQ(fields, (QStringList{"appKey*,appSecret*,username*,password*,baseUrl",
                                 "merchantId*,merchantNumber*,publicKey*,privateKey*,baseUrl",
                                 "baseUrl", ""}));
  for (const GatewaySpec &gateway : gatewaySpecs())
    for (const GatewayField &field : gateway.fields)
      EXPECT_EQ(field.defaultValue.has_value(), field.key == QLatin1String("baseUrl"));
  EXPECT_EQ(gatewaySpecFor(QStringLiteral("rocket")), nullptr);
}

// The first row whose provider matches is returned unchanged. Here the bkash row with isActive 1
// wins, and the later duplicate is ignored.
TEST(SettingsGateways, RowForTheProviderElseTheFallback) {
  const Json answer = j(R"({"data": [{"provider": "nagad", "isActive": "TRUE"},
                                     {"provider": "bkash", "isActive": 1, "configured": true},
                                     {"provider": "bkash", "isActive": 0}]})");
  const GatewaySpec &bkash = gatewaySpecs()[0];
  const GatewaySpec &card = gatewaySpecs()[2];
  EXPECT_EQ(gatewayRowFor(answer, bkash),
            j(R"({"provider": "bkash", "isActive": 1, "configured": true})"));
  // The fallback row has every flag false and empty containers. Only "configured" varies: it is
  // false for the first catalogue entry and true for the third.
  const auto fallback = [](const char *provider, bool configured) {
    return Json{{"provider", provider},
                {"isActive", false},
                {"isLive", false},
                {"configured", configured},
                {"secretKeys", Json::array()},
                {"credentialStatus", Json::object()},
                {"credentials", Json::object()},
                {"config", Json::object()}};
  };
  // Falling back covers four cases: no answer, a "data" that is not an array, an answer that is
  // itself an array, and an answer with no row for the provider.
  for (const Json &none : {Json(), j(R"({"data": {"provider": "bkash"}})"), j(R"([1])"),
                           j(R"({"data": [{"provider": "cod"}]})")}) {
    SCOPED_TRACE(none.dump());
    EXPECT_EQ(gatewayRowFor(none, bkash), fallback("bkash", false));
    EXPECT_EQ(gatewayRowFor(none, card), fallback("card", true));
  }
  // isCredentialSet reads "<key>_set" under credentialStatus with the lenientBool rules, so "1"
  // counts but "yes" does not. A missing key is false.
  const Json status = j(R"({"credentialStatus": {"appKey_set": true, "appSecret_set": "1",
                                                  "username_set": "yes"}})");
  EXPECT_TRUE(isCredentialSet(status, QStringLiteral("appKey")));
  EXPECT_TRUE(isCredentialSet(status, QStringLiteral("appSecret")));
  EXPECT_FALSE(isCredentialSet(status, QStringLiteral("username")));
  EXPECT_FALSE(isCredentialSet(status, QStringLiteral("password")));
}

// Each typed text is trimmed. A secret left blank or holding only whitespace is left out of
// credentials, while baseUrl is always sent, blank as "". Credentials follow the catalogue's field
// order, and the label and instructions are trimmed too.
TEST(SettingsGateways, SaveBodyLeavesBlankSecretsOut) {
  const GatewaySpec &bkash = gatewaySpecs()[0];
  const struct {
    const char *what;
    QMap<QString, QString> texts;
    const char *credentials;
  } cases[] = {
      {"all blank", {}, R"({"baseUrl":""})"},
      {"spaces only",
       {{"appKey", "   "}, {"password", "\t"}, {"baseUrl", "  "}},
       R"({"baseUrl":""})"},
      {"typed",
       {{"appSecret", " s3 "}, {"appKey", "k1"}, {"baseUrl", " https://x.test "}},
       R"({"appKey":"k1","appSecret":"s3","baseUrl":"https://x.test"})"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const Json body =
        gatewaySaveBody(bkash, true, false, c.texts, QStringLiteral(" bKash "), QString());
    EXPECT_EQ(body.dump(), std::string(R"({"provider":"bkash","isActive":true,"isLive":false,)") +
                               R"("credentials":)" + c.credentials +
                               R"(,"config":{"label":"bKash","instructions":""}})");
  }
  // The cod entry has no catalogue fields, so the unknown "x" text is ignored and credentials stay
  // empty.
  EXPECT_EQ(gatewaySaveBody(gatewaySpecs()[3], false, true, {{"x", "y"}}, QString(),
                            QStringLiteral(" Pay at the door "))
                .dump(),
            R"({"provider":"cod","isActive":false,"isLive":true,"credentials":{},)"
            R"("config":{"label":"","instructions":"Pay at the door"}})");
}

// Exactly seventeen keys come out in a fixed order. Unknown inputs such as "other" are dropped,
// missing keys become "", and values are not trimmed.
TEST(SettingsGeneral, SeventeenKeysInOrderWithDefaults) {
  const SettingsWrites writes =
      generalSettingsWrites({{"address", "  Dhaka  "}, {"currency", "JPY"}, {"other", "x"}});
  QStringList keys;
  for (const auto &[key, value] : writes) keys << key;
  EXPECT_EQ(keys, (QStringList{"website_name", "website_logo", "email", "phone", "address",
                               "facebook", "instagram", "twitter", "youtube", "linkedin",
                               "whatsapp", "meta_title", "meta_description", "meta_keywords",
                               "google_analytics", "currency", "default_language"}));
  // Indices 4, 15 and 16 are address, currency and default_language in the list above.
  EXPECT_EQ(writes[4].second, "  Dhaka  ");
  EXPECT_EQ(writes[15].second, "JPY");
  EXPECT_EQ(writes[16].second, "");
  // For display, an empty or missing currency shows "BDT" and an empty default_language shows
  // "bn". Other keys show the stored text untrimmed, or "" when it is missing.
  const struct {
    const char *key;
    std::optional<const char *> stored;
    const char *shown;
  } cases[] = {
      {"currency", std::nullopt, "BDT"},
      {"currency", "", "BDT"},
      {"currency", "USD", "USD"},
      {"default_language", "", "bn"},
      {"default_language", "en", "en"},
      {"email", std::nullopt, ""},
      {"email", " a@b.test ", " a@b.test "},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.key);
    SettingsMap stored;
    if (c.stored) stored.insert(QString::fromLatin1(c.key), QString::fromUtf8(*c.stored));
    EXPECT_EQ(generalSettingsValue(stored, QString::fromLatin1(c.key)), c.shown);
  }
}

// Service is a percentage of the 1000 subtotal, and VAT is a percentage of subtotal plus service.
// For example, 10% gives 100, then 15% of 1100 gives 165, for a total of 1265. A disabled part
// adds 0, and unreadable or overflowing rates read as 0. With 0.333% on both parts, service is
// 3.33 and VAT is 3.341, shown as 3.34, for a total of 1006.67.
TEST(SettingsVat, ExampleOnAThousand) {
  const struct {
    bool serviceOn;
    const char *service;
    bool vatOn;
    const char *vat;
    const char *shown[3];
  } cases[] = {
      {true, "10", true, "15", {"৳100.00", "৳165.00", "৳1,265.00"}},
      {false, "10", true, "7.5", {"৳0.00", "৳75.00", "৳1,075.00"}},
      {true, "abc", true, "1e400", {"৳0.00", "৳0.00", "৳1,000.00"}},
      {true, "2.5", false, "15", {"৳25.00", "৳0.00", "৳1,025.00"}},
      {true, "0.333", true, "0.333", {"৳3.33", "৳3.34", "৳1,006.67"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.service) + "/" + c.vat);
    const VatExample e = vatExample(c.serviceOn, c.service, c.vatOn, c.vat);
    EXPECT_EQ(formatMoney(e.subtotal), "৳1,000.00");
    EXPECT_EQ(formatMoney(e.service), c.shown[0]);
    EXPECT_EQ(formatMoney(e.vat), c.shown[1]);
    EXPECT_EQ(formatMoney(e.total), c.shown[2]);
  }
}

// Percentages are sent as plain number text after looseDouble, so "7.50" becomes "7.5" and " 15 "
// becomes "15". Unreadable or overflowing text becomes "0". vatPercentText applies the same rule
// to a stored Json value, with null giving "0".
TEST(SettingsVat, RowBodyPresetsAndMushak) {
  EXPECT_EQ(vatRowBody(true, "7.50", false, "abc").dump(),
            R"({"isVatEnabled":true,"vatPercentage":"7.5","isServiceChargeEnabled":false,)"
            R"("serviceChargePercentage":"0"})");
  EXPECT_EQ(vatRowBody(false, " 15 ", true, "1e400").dump(),
            R"({"isVatEnabled":false,"vatPercentage":"15","isServiceChargeEnabled":true,)"
            R"("serviceChargePercentage":"0"})");
  EXPECT_EQ(vatPercentText(j("\"12.50\"")), "12.5");
  EXPECT_EQ(vatPercentText(j("5")), "5");
  EXPECT_EQ(vatPercentText(Json()), "0");
  // An id is appended to the path only when one is known.
  EXPECT_EQ(vatRowPath(std::nullopt), "/api/tenant/vat-settings");
  EXPECT_EQ(vatRowPath(7), "/api/tenant/vat-settings/7");
  const struct {
    const char *typed;
    double preset;
    bool chosen;
  } presets[] = {{"7.5", 7.5, true},  {"7.50", 7.5, true},  {" 7.5 ", 7.5, true},
                 {"7.5%", 7.5, true}, {"7.49", 7.5, false}, {"", 5, false},
                 {"15", 15, true}};
  // A preset is chosen when the typed text reads as the same number: "7.50", " 7.5 " and "7.5%"
  // all match 7.5, while "7.49" does not, and blank reads 0, which does not match 5.
  for (const auto &c : presets) EXPECT_EQ(vatPresetChosen(c.typed, c.preset), c.chosen) << c.typed;
  EXPECT_EQ(firstVatRow(j(R"([{"id": 3}, {"id": 4}])")), j(R"({"id": 3})"));
  // Only an array whose first element is an object yields a row. Any other answer gives an empty
  // object.
  for (const char *none : {"[]", R"({"id": 3})", "[5]", "null"})
    EXPECT_EQ(firstVatRow(j(none)), Json::object()) << none;
  // A string id is read as a number, and a null id gives no id.
  EXPECT_EQ(vatRowId(j(R"({"id": "9"})")), 9);
  EXPECT_EQ(vatRowId(j(R"({"id": null})")), std::nullopt);
  // The flag becomes "1" or "0", and the three texts are trimmed of spaces, tabs and newlines.
  const SettingsWrites mushak = mushakWrites(true, " 0001 ", " Shapla ", "\tDhaka\n");
  const SettingsWrites expected{{"mushak_enabled", "1"},
                                {"vat_bin", "0001"},
                                {"vat_reg_name", "Shapla"},
                                {"vat_reg_address", "Dhaka"}};
  EXPECT_EQ(mushak, expected);
  EXPECT_EQ(mushakWrites(false, "", "", "")[0].second, "0");
}

// The rate text is the looseDouble value, so "2abc" shows as "2". Points grow with the rate with
// any fraction dropped: 10 gives 7, 100 gives 70, 1.5 gives 1 and 0.1 gives 0. The maximum percent
// is clamped to 0–100 (150 gives 100, -5 gives 0). The taka figure is five times that percent with
// a half rounded up: 12.5 gives 63 and 0.1 gives 1.
TEST(SettingsLoyalty, HelpFiguresAndWrites) {
  const struct {
    const char *earn;
    const char *max;
    const char *rateShown;
    const char *points;
    const char *percent;
    const char *taka;
  } cases[] = {
      {"1.5", "12.5", "1.5", "1", "12.5", "63"}, {"10", "150", "10", "7", "100", "500"},
      {"2abc", "-5", "2", "1", "0", "0"},        {"", "", "0", "0", "0", "0"},
      {"0.1", "0.1", "0.1", "0", "0.1", "1"},    {"100", "50", "100", "70", "50", "250"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.earn);
    EXPECT_EQ(loyaltyRateText(QString::fromUtf8(c.earn)), c.rateShown);
    EXPECT_EQ(loyaltyEarnedPoints(QString::fromUtf8(c.earn)), c.points);
    EXPECT_EQ(formatPlainNumber(loyaltyMaxPercent(QString::fromUtf8(c.max))), c.percent);
    EXPECT_EQ(loyaltyMaxTaka(QString::fromUtf8(c.max)), c.taka);
  }
  // In the writes, the earn rate is normalised the same way and the maximum is clamped, so 150 is
  // sent as "100".
  const SettingsWrites writes = loyaltyWrites(false, "2abc", "5", "150");
  const SettingsWrites expected{{"loyalty_enabled", "0"},
                                {"loyalty_earn_rate", "2"},
                                {"loyalty_redeem_rate", "5"},
                                {"loyalty_max_discount_percent", "100"}};
  EXPECT_EQ(writes, expected);
}

} // namespace
