#include "features/settings/model/settings_model.h"

#include "core/number_format.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kordal;

namespace {

Json j(const char *json) { return parseJson(std::string_view(json)); }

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
    EXPECT_EQ(looseDouble(c.value), c.expected);
  }
}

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

TEST(SettingsReaders, AnswerBecomesTexts) {
  const SettingsMap map = readSettingsAnswer(
      j(R"({"settings": {"a": null, "b": 5, "c": true, "d": 12.5, "e": "BDT"}})"));
  const SettingsMap expected{{"a", ""}, {"b", "5"}, {"c", "true"}, {"d", "12.5"}, {"e", "BDT"}};
  EXPECT_EQ(map, expected);
  EXPECT_TRUE(readSettingsAnswer(j(R"([1, 2])")).isEmpty());
  EXPECT_TRUE(readSettingsAnswer(j(R"({"settings": "x"})")).isEmpty());
  EXPECT_TRUE(readSettingsAnswer(Json()).isEmpty());
}

TEST(SettingsReaders, BodyKeepsTheOrderAndTexts) {
  const Json body = settingsBody({{"loyalty_enabled", "1"}, {"b", "2"}, {"a", "0"}});
  EXPECT_EQ(body.dump(), R"({"loyalty_enabled":"1","b":"2","a":"0"})");
}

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
  const SettingsWrites writes = loyaltyWrites(false, "2abc", "5", "150");
  const SettingsWrites expected{{"loyalty_enabled", "0"},
                                {"loyalty_earn_rate", "2"},
                                {"loyalty_redeem_rate", "5"},
                                {"loyalty_max_discount_percent", "100"}};
  EXPECT_EQ(writes, expected);
}

} // namespace
