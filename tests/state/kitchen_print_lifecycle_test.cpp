// Kitchen printing on this PC: construction, start with the device registration, stop,
// unregistration and the device id.
#include "state_test_fixture.h"

#include <QRegularExpression>
#include <QSignalSpy>

namespace kordal {
namespace {

// Every test here starts signed in as admin with both device routes stubbed.
class KitchenPrintTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    signIn(fake::kAdminEmail);
    server.route("POST", "/api/tenant/print-devices/register",
                 // A copy: a registration still on its way when the test ends is answered after
                 // this fixture's members are gone.
                 [reply = answer](const fake::RecordedRequest &, Json &) {
                   return fake::Reply::json(reply);
                 });
    server.route("POST", "/api/tenant/print-devices/unregister",
                 [](const fake::RecordedRequest &, Json &) {
                   return fake::Reply::json(Json{{"ok", true}});
                 });
    // Clearing drops the sign-in's requests so the counters below start from zero.
    server.clearRequests();
  }
  std::size_t registrations() const {
    return requestCount("POST", "/api/tenant/print-devices/register");
  }
  std::size_t unregistrations() const {
    return requestCount("POST", "/api/tenant/print-devices/unregister");
  }
  // The answer deliberately mixes good and bad entries. The ids 3 and "4" survive; 0, -2 and "x"
  // do not. Kitchen "5" is kept with a trimmed name and auto_print 1 read as true. Kitchen 6 keeps
  // autoPrint false over auto_print true. The zero id, the blank name and the non-object are
  // dropped.
  Json answer = Json{
      {"kitchenIds", Json::array({3, "4", 0, -2, "x"})},
      {"kitchens", Json::array({
                       Json{{"id", "5"}, {"name", "  Grill "}, {"auto_print", 1}},
                       Json{{"id", 6}, {"name", "Tea"}, {"autoPrint", false}, {"auto_print", true}},
                       Json{{"id", 0}, {"name", "Nowhere"}},
                       Json{{"id", 7}, {"name", "  "}},
                       Json("not a kitchen"),
                   })}};
};

TEST_F(KitchenPrintTest, ConstructionIsQuietAndStopped) {
  // A freshly built service does nothing until started. It sends no request, writes no device id
  // and keeps the 3000 ms backoff. Its agentId is "kordal-app:", the local device name, a colon
  // and 8 hex digits.
  PrintingKitchenService service(state->api(), *preferences);
  EXPECT_EQ(service.state(), KitchenPrintState::stopped);
  EXPECT_FALSE(service.tenant().has_value());
  EXPECT_TRUE(service.kitchens().isEmpty());
  EXPECT_EQ(service.backoff(), std::chrono::milliseconds(3000));
  EXPECT_EQ(service.printedCount(), 0);
  EXPECT_FALSE(service.registered());
  EXPECT_FALSE(service.claimed());
  EXPECT_FALSE(service.isBengali());
  static const QRegularExpression agent(QStringLiteral("^kordal-app:.+:[0-9a-f]{8}$"));
  EXPECT_TRUE(agent.match(service.agentId()).hasMatch()) << service.agentId().toStdString();
  EXPECT_TRUE(service.agentId().startsWith(QStringLiteral("kordal-app:") + localDeviceName() +
                                           QLatin1Char(':')));
  settleEvents(5);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_FALSE(preferences->contains(DeviceIdentity::preferenceKey));
}

TEST_F(KitchenPrintTest, StartRegistersThisPcAndReadsItsKitchens) {
  // Starting sends one registration whose body has exactly three keys in this order: the stored
  // device id, the device name and "windows". The id was written to preferences by this first use.
  kitchen->start(QStringLiteral("demo-restaurant"));
  ASSERT_TRUE(waitUntil([&] { return kitchen->registered(); }));
  const auto sent = server.requestsTo("POST", "/api/tenant/print-devices/register");
  ASSERT_EQ(sent.size(), 1u);
  const Json body = sent[0].json();
  ASSERT_EQ(body.size(), 3u);
  auto it = body.begin();
  EXPECT_EQ(it.key(), "device");
  EXPECT_EQ(it.value(), preferences->string(DeviceIdentity::preferenceKey)->toStdString());
  EXPECT_EQ((++it).key(), "deviceName");
  EXPECT_EQ(it.value(), localDeviceName().toStdString());
  EXPECT_EQ((++it).key(), "platform");
  EXPECT_EQ(it.value(), "windows");

  EXPECT_EQ(kitchen->kitchenIds(), (QList<qint64>{3, 4}));
  const QList<KitchenOption> expected = {{5, QStringLiteral("Grill"), true},
                                         {6, QStringLiteral("Tea"), false}};
  EXPECT_EQ(kitchen->kitchens(), expected);
  EXPECT_EQ(kitchen->tenant(), QStringLiteral("demo-restaurant"));
  // With nothing claimed yet, the loop is left waiting.
  EXPECT_TRUE(kitchen->pausing());
}

TEST_F(KitchenPrintTest, StartForTheSameTenantKeepsTheRun) {
  // A start for the tenant already served keeps the generation and sends one registration. A
  // different tenant advances the generation by 2 and empties the kitchen list at once, before its
  // own registration goes out.
  kitchen->start(QStringLiteral("demo-restaurant"));
  const int generation = kitchen->generation();
  kitchen->start(QStringLiteral("demo-restaurant"));
  EXPECT_EQ(kitchen->generation(), generation);
  ASSERT_TRUE(waitUntil([&] { return kitchen->registered(); }));
  settleEvents(10);
  EXPECT_EQ(registrations(), 1u);

  kitchen->start(QStringLiteral("padma-grill"));
  EXPECT_EQ(kitchen->generation(), generation + 2);
  EXPECT_TRUE(kitchen->kitchens().isEmpty()); // cleared before serving the new tenant
  EXPECT_TRUE(waitUntil([&] { return registrations() == 2; }));
}

TEST_F(KitchenPrintTest, StopEndsTheRunAndDropsALateRegistration) {
  // The registration is delayed 100 ms. Stop emits changed once and clears the tenant and the
  // pause. The answer arriving during the 80 ms settle is then ignored, so registered stays false
  // and no kitchens appear. A second stop still emits.
  server.addFault("POST", "/api/tenant/print-devices/register", fake::Fault::delay(100));
  kitchen->start(QStringLiteral("demo-restaurant"));
  ASSERT_TRUE(waitUntil([&] { return registrations() == 1; }));
  QSignalSpy spy(kitchen, &KitchenPrintService::changed);
  kitchen->stop();
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(kitchen->state(), KitchenPrintState::stopped);
  EXPECT_FALSE(kitchen->tenant().has_value());
  EXPECT_FALSE(kitchen->pausing());
  settleEvents(80); // the answer arrives after the stop
  EXPECT_FALSE(kitchen->registered());
  EXPECT_TRUE(kitchen->kitchens().isEmpty());
  kitchen->stop(); // safe when stopped
  EXPECT_EQ(spy.count(), 2);
}

TEST_F(KitchenPrintTest, StopKeepsTheRegistrationForTheUnregistration) {
  // Stop leaves registered set so unregisterDevice can still send the body holding only the device
  // id. That send clears the flag, so a second call sends nothing.
  kitchen->start(QStringLiteral("demo-restaurant"));
  ASSERT_TRUE(waitUntil([&] { return kitchen->registered(); }));
  kitchen->stop();
  EXPECT_TRUE(kitchen->registered());
  await(kitchen->unregisterDevice());
  EXPECT_FALSE(kitchen->registered());
  ASSERT_EQ(unregistrations(), 1u);
  EXPECT_EQ(server.requestsTo("POST", "/api/tenant/print-devices/unregister")[0].json(),
            (Json{{"device", preferences->string(DeviceIdentity::preferenceKey)->toStdString()}}));
  await(kitchen->unregisterDevice()); // nothing left to unregister
  EXPECT_EQ(unregistrations(), 1u);
}

TEST_F(KitchenPrintTest, UnregisterWithoutRegistrationSendsNothing) {
  // Without a registration nothing is sent, even after events settle.
  await(kitchen->unregisterDevice());
  settleEvents(5);
  EXPECT_EQ(unregistrations(), 0u);
}

TEST_F(KitchenPrintTest, UnregisterIgnoresFailuresAndSlowServers) {
  // A 500 answer is swallowed. A hanging server is abandoned after the 30 ms limit, and registered
  // is cleared either way.
  kitchen->start(QStringLiteral("demo-restaurant"));
  ASSERT_TRUE(waitUntil([&] { return kitchen->registered(); }));
  server.addFault("POST", "/api/tenant/print-devices/unregister", fake::Fault::answer(500));
  EXPECT_NO_THROW(await(kitchen->unregisterDevice()));
  EXPECT_EQ(unregistrations(), 1u);

  kitchen->stop();
  kitchen->start(QStringLiteral("demo-restaurant"));
  ASSERT_TRUE(waitUntil([&] { return kitchen->registered(); }));
  server.addFault("POST", "/api/tenant/print-devices/unregister", fake::Fault::hang(0));
  kitchen->setUnregisterLimit(std::chrono::milliseconds(30));
  EXPECT_NO_THROW(await(kitchen->unregisterDevice()));
  EXPECT_FALSE(kitchen->registered());
  // The send given up on ends once its connection closes, while its client still exists.
  server.stop();
  settleEvents(20);
}

TEST_F(KitchenPrintTest, WakeNowNeedsATenant) {
  // wakeNow with no tenant starts nothing. With a tenant it runs the loop once, finds nothing and
  // waits again at the unchanged 3000 ms backoff.
  await(kitchen->wakeNow());
  EXPECT_FALSE(kitchen->pausing());
  kitchen->start(QStringLiteral("demo-restaurant"));
  EXPECT_TRUE(kitchen->pausing());
  await(kitchen->wakeNow());
  // The loop has nothing to claim yet and waits again.
  EXPECT_TRUE(kitchen->pausing());
  EXPECT_EQ(kitchen->backoff(), std::chrono::milliseconds(3000));
}

TEST_F(KitchenPrintTest, DeviceIdIsStoredOnceAndKept) {
  // With no stored id, DeviceIdentity makes a version-4 UUID and stores it. Each object caches its
  // id, so later preference edits don't reach it. A new object reads the stored value as is,
  // padding included, but a blank value is replaced by a new stored UUID.
  DeviceIdentity fresh(*preferences);
  const QString id = await(fresh.id());
  static const QRegularExpression uuid(
      QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
  EXPECT_TRUE(uuid.match(id).hasMatch()) << id.toStdString();
  EXPECT_EQ(preferences->string(DeviceIdentity::preferenceKey), id);
  preferences->setString(DeviceIdentity::preferenceKey, QStringLiteral("changed later"));
  EXPECT_EQ(await(fresh.id()), id); // kept for the run
  EXPECT_EQ(await(fresh.id()), id);

  DeviceIdentity stored(*preferences);
  EXPECT_EQ(await(stored.id()), QStringLiteral("changed later"));

  preferences->setString(DeviceIdentity::preferenceKey, QStringLiteral("  pc-7 "));
  DeviceIdentity padded(*preferences);
  EXPECT_EQ(await(padded.id()), QStringLiteral("  pc-7 ")); // as stored

  preferences->setString(DeviceIdentity::preferenceKey, QStringLiteral("   "));
  DeviceIdentity blank(*preferences);
  const QString replaced = await(blank.id());
  EXPECT_TRUE(uuid.match(replaced).hasMatch());
  EXPECT_EQ(preferences->string(DeviceIdentity::preferenceKey), replaced);
}

TEST(KitchenOptionJson, ReadsLeniently) {
  // fromJson accepts a string id, trims the name, and reads auto_print 1 or autoPrint "true" as
  // true. A non-object gives id 0, an empty name and false.
  EXPECT_EQ(KitchenOption::fromJson(Json{{"id", "5"}, {"name", " Grill "}, {"auto_print", 1}}),
            (KitchenOption{5, QStringLiteral("Grill"), true}));
  EXPECT_EQ(KitchenOption::fromJson(Json{{"id", 2}, {"autoPrint", "true"}}),
            (KitchenOption{2, QString(), true}));
  EXPECT_EQ(KitchenOption::fromJson(Json::array()), (KitchenOption{0, QString(), false}));
}

} // namespace
} // namespace kordal
