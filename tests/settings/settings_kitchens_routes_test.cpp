/*
 * Checks the fake tenant API's kitchens and outlets routes through the settings fixture's state.
 * Each test seeds the server store with withStore, drives reads and mutations through state and
 * await, and checks either the answer or a storeCopy of the store. The first test covers the
 * kitchens list read after a branch is chosen, then create and delete and the failures each can
 * raise. The second covers the kitchen print-status parse, and an outlets PUT followed by a
 * kitchen branch change, read back through the outlets route.
 */
#include "settings_page_fixture.h"

#include "data/api_client.h"
#include "features/settings/model/settings_kitchens_model.h"

#include <gtest/gtest.h>

using namespace kordal;

namespace {

// Adds nothing to the settings fixture; it only groups these tests under their own name.
class KitchenRoutesTest : public SettingsPageTest {};

// The seeded store already holds kitchens 1 and 2, as the id check below shows. Pushing a branch-2
// kitchen makes three rows, and all three still come back after branch 1 is selected.
TEST_F(KitchenRoutesTest, StationsAreOnePlainTenantWideList) {
  server.withStore([](Json &store) {
    store["kitchens"].push_back(Json{{"id", 9}, {"name", "Food court grill"}, {"branchId", 2}});
  });
  await(state->selectBranch(QStringLiteral("1")));
  const Json list = await(state->cachedRead(kKitchensCacheKey, kKitchensPath));
  ASSERT_TRUE(list.is_array()) << list.dump();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2]["name"], "Food court grill");

  const Json created = await(state->sendMutation(
      kKitchensPath, Json{{"name", "Bar"}, {"isActive", true}, {"printerHost", nullptr}}, "POST",
      OperationKey()));
  // The expected 10 is one past the largest seeded id, 9. The server also stamps createdAt as a
  // string.
  EXPECT_EQ(created["data"]["id"], 10);
  EXPECT_TRUE(created["data"]["createdAt"].is_string());
  await(state->sendMutation(kitchenPath(1), std::nullopt, "DELETE", OperationKey()));
  Json ids = Json::array();
  const Json store = server.storeCopy();
  // Collects ids in store order, so one check shows both that id 1 is gone and that id 10 was
  // appended.
  for (const Json &row : store["kitchens"]) ids.push_back(row["id"]);
  EXPECT_EQ(ids, Json::array({2, 9, 10}));
  // A second delete of id 1 finds no row, and sendMutation surfaces the error answer as
  // ApiFailure.
  EXPECT_THROW(await(state->sendMutation(kitchenPath(1), std::nullopt, "DELETE", OperationKey())),
               ApiFailure);
  EXPECT_THROW(
      await(state->sendMutation(kKitchensPath, Json{{"name", ""}}, "POST", OperationKey())),
      ApiFailure);
}

// Kitchen 1 should report the live device bound to it, and kitchen 2 its failed status. Only
// outlet 2 is sent in the PUT, so outlet 1 must keep its seeded config.
TEST_F(KitchenRoutesTest, PrintStatusAndOutletOwners) {
  server.withStore([](Json &store) {
    store["kitchenDevices"] = Json::parse(R"([{"live": true, "name": "PC", "kitchenIds": [1]}])");
    store["kitchenPrintStatus"] = Json::parse(R"([{"kitchenId": 2, "status": "failed"}])");
    store["outlets"] = Json::parse(R"({"enabled": false, "outlets": [
      {"id": 1, "name": "Main", "config": {"mode": "pay_later", "kotTrigger": "on_confirm"}},
      {"id": 2, "name": "Juice", "config": {}}]})");
  });
  // The parser keys the map by kitchen id. value() gives a default entry for ids the answer lacks.
  const KitchenPrintStatusMap status =
      parseKitchenPrintStatus(await(state->api().requestJson(kKitchensPrintStatusPath)));
  EXPECT_EQ(status.value(1).liveDevices, QStringList{"PC"});
  EXPECT_EQ(status.value(2).status, "failed");

  await(state->sendMutation(QStringLiteral("/api/tenant/outlets"),
                            Json::parse(R"({"enabled": true, "basis": "item_value",
                              "perOutletStock": true, "autoTableStatus": false, "outlets": [
                              {"id": 2, "mode": "pay_first", "kotTrigger": "on_payment"}]})"),
                            "PUT", OperationKey()));
  await(state->sendMutation(kitchenPath(2), Json{{"branchId", 2}}, "PUT", OperationKey()));
  const Json outlets = await(state->api().requestJson(QStringLiteral("/api/tenant/outlets")));
  EXPECT_EQ(outlets["enabled"], true);
  EXPECT_EQ(outlets["basis"], "item_value");
  EXPECT_EQ(outlets["outlets"][1]["config"],
            Json::parse(R"({"mode": "pay_first", "kotTrigger": "on_payment"})"));
  EXPECT_EQ(outlets["outlets"][0]["config"]["mode"], "pay_later");
  // The outlets answer also lists the tenant's kitchens. Only kitchen 2 was given a branch, so
  // kitchen 1's branchId stays null.
  ASSERT_EQ(outlets["kitchens"].size(), 2u);
  EXPECT_TRUE(outlets["kitchens"][0]["branchId"].is_null());
  EXPECT_EQ(outlets["kitchens"][1]["branchId"], 2);
}

} // namespace
