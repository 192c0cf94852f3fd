// The inventory and purchasing reads over the fake tenant API, and both write checks.
#include "features/inventory/inventory_reads.h"
#include "features/purchasing/purchasing_reads.h"
#include "state/state_test_fixture.h"

#include <gtest/gtest.h>

namespace kordal {
namespace {

// Exercises the row readers and write checks of both families against the fake server, signed in
// as an admin in SetUp. answer replaces a GET reply through the server's fault hook, and asUser
// and asDemo install copies of the admin session turned into a cashier with the given permissions
// or into the demo. Each reader is called with the shared state and awaited.
constexpr const char *kCategoryPath = "/api/tenant/inventory-categories";

class InventoryReadsTest : public StateTest {
protected:
  // Stops when the base setup failed fatally, so no sign-in runs on a broken fixture.
  void SetUp() override {
    StateTest::SetUp();
    if (HasFatalFailure()) return;
    admin = signIn(fake::kAdminEmail);
  }
  void answer(const char *path, int status, const std::string &body) {
    server.addFault("GET", path, fake::Fault::answer(status, body));
  }
  // Both type fields are set to cashier so the checks are decided by the given permission list.
  void asUser(QStringList permissions) {
    AuthSession session = admin;
    session.userType = QStringLiteral("cashier");
    session.user.type = QStringLiteral("cashier");
    session.permissions = std::move(permissions);
    AppStateProbe(*state).setSession(session);
  }
  void asDemo() {
    AuthSession session = admin;
    session.demo = true;
    AppStateProbe(*state).setSession(session);
  }
  AuthSession admin;
};

TEST_F(InventoryReadsTest, AnswersOfAnyShapeGiveObjectRows) {
  const struct {
    std::string body;
    Json rows;
  } cases[] = {
      {R"({"data": [{"id": 1}, 5]})", Json::array({Json{{"id", 1}}, Json::object()})},
      {R"({"data": {"id": 1}})", Json::array()},
      {R"([{"id": 2}])", Json::array({Json{{"id", 2}}})},
      {R"(7)", Json::array()},
  };
  // A data array keeps objects and turns the 5 into an empty object; data holding one object, or a
  // bare number, gives no rows; a bare array is used as is. Both families read the same way.
  for (const auto &c : cases) {
    // Only the current case's answer may apply.
    server.clearFaults();
    answer(kCategoryPath, 200, c.body);
    const Json rows = await(inventoryRows(*state, QString::fromLatin1(kCategoryPath)));
    EXPECT_EQ(rows, c.rows) << c.body;
    const Json purchased = await(purchasingRows(*state, QString::fromLatin1(kCategoryPath)));
    EXPECT_EQ(purchased, c.rows) << c.body;
  }
  EXPECT_EQ(responseRows(Json()), Json::array());
}

TEST_F(InventoryReadsTest, AServerErrorIsEmptyWhenSoftAndThrownOtherwise) {
  answer(kCategoryPath, 500, R"({"message": "boom"})");
  // The true flag makes a failed read give no rows; without it the failure is thrown.
  EXPECT_EQ(await(inventoryRows(*state, QString::fromLatin1(kCategoryPath), true)), Json::array());
  EXPECT_EQ(await(purchasingRows(*state, QString::fromLatin1(kCategoryPath), true)), Json::array());
  EXPECT_ANY_THROW(await(inventoryRows(*state, QString::fromLatin1(kCategoryPath))));
  EXPECT_ANY_THROW(await(purchasingRows(*state, QString::fromLatin1(kCategoryPath))));
}

TEST_F(InventoryReadsTest, OfflineReadsAnswerTheCopyKeptUnderTheFamilyKey) {
  answer("/api/tenant/suppliers", 200, R"([{"id": 9, "name": "Kept"}])");
  (void)await(inventoryRows(*state, QStringLiteral("/api/tenant/suppliers")));
  goOffline();
  // Both families share the suppliers' key.
  const Json rows = await(purchasingRows(*state, QStringLiteral("/api/tenant/suppliers")));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["name"], "Kept");
  // Nothing kept: no rows, no failure.
  EXPECT_EQ(await(inventoryRows(*state, QStringLiteral("/api/tenant/wastages"))), Json::array());
}

TEST_F(InventoryReadsTest, WriteChecksAnswerDemoFirstThenPermission) {
  const QString post = QStringLiteral("POST");
  const QString path = QString::fromLatin1(kCategoryPath);
  const QString demoInventory = QStringLiteral(
      "The public demo cannot change inventory. Sign in to your own restaurant to track stock.");
  const QString demoPurchasing = QStringLiteral(
      "The public demo cannot change purchasing. Sign in to your own restaurant to raise "
      "purchase orders and requisitions.");
  const QString missing = QStringLiteral("You do not have permission to make this change. Ask an "
                                         "admin for the \"inventory.create\" permission.");

  EXPECT_EQ(inventoryWriteBlock(*state, post, path, QStringLiteral("inventory.create")),
            std::nullopt);
  EXPECT_EQ(purchasingWriteBlock(*state, post, path), std::nullopt);

  // A cashier with only edit lacks create, and the message names the missing permission; the
  // purchasing check asks for nothing unless given one.
  asUser({QStringLiteral("inventory.edit")});
  EXPECT_EQ(inventoryWriteBlock(*state, post, path, QStringLiteral("inventory.create")), missing);
  EXPECT_EQ(inventoryWriteBlock(*state, post, path, QStringLiteral("inventory.edit")),
            std::nullopt);
  EXPECT_EQ(purchasingWriteBlock(*state, post, path), std::nullopt);
  EXPECT_EQ(purchasingWriteBlock(*state, post, path, QStringLiteral("inventory.create")), missing);

  // The demo copy is still an admin, yet both checks refuse with their family's demo message.
  asDemo();
  EXPECT_EQ(inventoryWriteBlock(*state, post, path, QStringLiteral("inventory.create")),
            demoInventory);
  EXPECT_EQ(purchasingWriteBlock(*state, post, path), demoPurchasing);

  // With no session the inventory check still reports the missing permission, while purchasing
  // without a permission passes.
  AppStateProbe(*state).setSession(std::nullopt);
  EXPECT_EQ(inventoryWriteBlock(*state, post, path, QStringLiteral("inventory.create")), missing);
  EXPECT_EQ(purchasingWriteBlock(*state, post, path), std::nullopt);
  EXPECT_EQ(purchasingWriteBlock(*state, post, path, QStringLiteral("inventory.create")), missing);
}

} // namespace
} // namespace kordal
