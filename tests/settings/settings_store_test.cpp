// The tenant settings read and write over the state, and the marketplace secrets kept off disk.
#include "data/api_client.h"
#include "features/settings/settings_store.h"
#include "state/state_test_fixture.h"

#include <QFile>

namespace kordal {
namespace {

// This is the same refusal text the screens test expects. putSettings raises it as a network
// failure.
const QString kOfflineText = QStringLiteral(
    "This change is written straight to the server and is not saved on this device, so it "
    "needs an internet connection. Sales and payments are the ones that keep working offline.");

// Each test starts with the fake admin signed in. setSettings writes the map that the tenant
// settings endpoints read.
class SettingsStoreTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    if (HasFatalFailure()) return;
    signIn(fake::kAdminEmail);
  }
  void setSettings(Json settings) {
    server.withStore([&](Json &store) { store["settings"]["settings"] = std::move(settings); });
  }
};

TEST_F(SettingsStoreTest, EveryValueReadsAsText) {
  // In the loaded map, null reads as empty text, and numbers and booleans read as their JSON text.
  // The whole map costs one GET.
  setSettings(parseJson(std::string_view(R"({"a": null, "b": 5, "c": true, "d": 12.5})")));
  const SettingsMap map = await(loadSettingsMap(*state));
  EXPECT_EQ(map, (SettingsMap{{"a", ""}, {"b", "5"}, {"c", "true"}, {"d", "12.5"}}));
  EXPECT_EQ(requestCount("GET", "/api/tenant/settings/all"), 1u);
}

TEST_F(SettingsStoreTest, OfflineAnswersFromTheStoredCopyElseNothing) {
  // With sync started and the app offline before any read, there is no stored copy.
  // readSettingsMap then gives nullopt and loadSettingsMap an empty map.
  startSync();
  goOffline();
  EXPECT_EQ(await(readSettingsMap(*state)), std::nullopt);
  EXPECT_TRUE(await(loadSettingsMap(*state)).isEmpty());

  connectivity.setOnline(true);
  ASSERT_TRUE(waitUntil([&] { return state->isOnline(); }));
  // An online load keeps a copy of the map. After going offline, the server's change to "0" is not
  // seen and the stored "1" comes back.
  setSettings(Json{{"loyalty_enabled", "1"}});
  EXPECT_EQ(await(loadSettingsMap(*state)), (SettingsMap{{"loyalty_enabled", "1"}}));
  connectivity.setOnline(false);
  ASSERT_TRUE(waitUntil([&] { return !state->isOnline(); }));
  setSettings(Json{{"loyalty_enabled", "0"}});
  EXPECT_EQ(await(readSettingsMap(*state)), (SettingsMap{{"loyalty_enabled", "1"}}));
}

TEST_F(SettingsStoreTest, ServerFailureIsRaised) {
  // A 500 reply is raised as an ApiFailure carrying that status, not marked as a network failure.
  server.addFault("GET", "/api/tenant/settings/all", fake::Fault::answer(500));
  try {
    await(loadSettingsMap(*state));
    FAIL() << "no failure";
  } catch (const ApiFailure &failure) {
    EXPECT_EQ(failure.statusCode(), 500);
    EXPECT_FALSE(failure.isNetwork());
  }
}

TEST_F(SettingsStoreTest, PutSendsTextsAndIsRefusedOffline) {
  // The body holds exactly the sent keys as text. The server merges them, so keys that were not
  // sent remain.
  await(
      putSettings(*state, {{"loyalty_enabled", "1"}, {"loyalty_earn_rate", "2"}}, OperationKey()));
  const auto puts = server.requestsTo("PUT", "/api/tenant/settings");
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0].body, R"({"loyalty_enabled":"1","loyalty_earn_rate":"2"})");
  const SettingsMap map = await(loadSettingsMap(*state));
  EXPECT_EQ(map.value("loyalty_earn_rate"), "2");
  EXPECT_EQ(map.value("website_name"), "Shapla Kitchen"); // other keys stay

  // Offline, the put is refused before anything is sent, so the PUT count stays at 1.
  goOffline();
  try {
    await(putSettings(*state, {{"cogs_recipe_enabled", "0"}}, OperationKey()));
    FAIL() << "no refusal";
  } catch (const ApiFailure &failure) {
    EXPECT_TRUE(failure.isNetwork());
    EXPECT_EQ(failure.message(), kOfflineText);
  }
  EXPECT_EQ(server.requestsTo("PUT", "/api/tenant/settings").size(), 1u);
}

TEST_F(SettingsStoreTest, MarketplaceSecretsNeverReachTheDisk) {
  // The read already replaces the key and the secret with apiKeySet and apiSecretSet flags.
  // syncOfflineData reads the list again, and then the database file is scanned as raw bytes for
  // the secret values.
  const Json read = await(state->cachedRead(QStringLiteral("marketplaces"),
                                            QStringLiteral("/api/tenant/marketplaces")));
  const Json first = jsonRows(read).at(0);
  EXPECT_EQ(first.value("apiKeySet", Json()), Json(true));
  EXPECT_EQ(first.value("apiSecretSet", Json()), Json(true));
  EXPECT_FALSE(first.contains("apiKey"));
  EXPECT_FALSE(first.contains("apiSecret"));
  await(state->syncOfflineData());
  ASSERT_GE(requestCount("GET", "/api/tenant/marketplaces"), 2u);

  const QString file = folder.filePath(QStringLiteral("kordal-offline.db"));
  QByteArray bytes;
  // The write-ahead log file is read as well, because recent SQLite writes can sit in the -wal
  // file before they reach the main database.
  for (const QString &path : QStringList{file, file + QStringLiteral("-wal")}) {
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) bytes += f.readAll();
  }
  ASSERT_TRUE(bytes.contains("Foodpanda")); // the rows are stored
  EXPECT_FALSE(bytes.contains("fp-demo-key-7f3a9c"));
  EXPECT_FALSE(bytes.contains("fp-demo-secret-51e0b2"));
  EXPECT_TRUE(bytes.contains("apiKeySet"));
}

TEST_F(SettingsStoreTest, GatewaySecretsEchoedByTheServerNeverReachTheDisk) {
  // The fake server is made to echo gateway credentials. Reads, both online and from the offline
  // copy, must drop the credential values but keep the baseUrl, and only one GET may be made.
  server.withStore([](Json &store) {
    store["gatewaysEchoSecrets"] = true;
    store["paymentGateways"] = parseJson(std::string_view(R"([
      {"provider": "bkash", "isActive": true,
       "credentials": {"appKey": "bk-key-5150", "password": "bk-pass-7781",
                       "baseUrl": "https://bk.sandbox.test"}},
      {"provider": "nagad", "credentials": {"privateKey": "ng-private-3321"}}])"));
  });
  const QString key = QStringLiteral("payment-gateways");
  const QString path = QStringLiteral("/api/tenant/payment-gateways");
  const auto rowsHoldNoSecret = [](const Json &read) {
    const std::string text = read.dump();
    EXPECT_NE(text.find("https://bk.sandbox.test"), std::string::npos) << text;
    for (const char *secret : {"bk-key-5150", "bk-pass-7781", "ng-private-3321"})
      EXPECT_EQ(text.find(secret), std::string::npos) << secret;
  };
  rowsHoldNoSecret(await(state->cachedRead(key, path)));
  startSync();
  goOffline();
  rowsHoldNoSecret(await(state->cachedRead(key, path)));
  EXPECT_EQ(requestCount("GET", "/api/tenant/payment-gateways"), 1u);

  const QString file = folder.filePath(QStringLiteral("kordal-offline.db"));
  QByteArray bytes;
  for (const QString &stored : QStringList{file, file + QStringLiteral("-wal")}) {
    QFile f(stored);
    if (f.open(QIODevice::ReadOnly)) bytes += f.readAll();
  }
  ASSERT_TRUE(bytes.contains("https://bk.sandbox.test")); // the rows are stored
  for (const char *secret : {"bk-key-5150", "bk-pass-7781", "ng-private-3321"})
    EXPECT_FALSE(bytes.contains(secret)) << secret;
}

} // namespace
} // namespace kordal
