/*
 * Tests the dashboard snapshot that the app state fetches from the test server, with an admin
 * signed in before each test. Each test edits the server's JSON store through withStore, and
 * snapshot() then awaits refreshDashboard, so every store edit shows up in the next answer. The
 * cases cover the per-creator byUser summary of today's orders, the store flags that drop byUser
 * or empty the whole snapshot, and the creator recorded on an order placed through the API.
 */
#include "state/state_test_fixture.h"

#include <gtest/gtest.h>

using namespace kordal;

namespace {

class DashboardFakeApi : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    if (HasFatalFailure()) return;
    signIn(fake::kAdminEmail);
  }
  // Awaits a full refresh before reading, so earlier store edits are in the answer; with no
  // dashboard at all it returns a null Json instead of dereferencing an empty result.
  Json snapshot() {
    await(state->refreshDashboard());
    return state->dashboard() ? *state->dashboard() : Json();
  }
  // Today's UTC date as yyyy-MM-dd, the prefix written into the orders' created_at strings below.
  static std::string today() {
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
  }
};

TEST_F(DashboardFakeApi, ByUserGroupsTodaysBillsByTheirCreator) {
  const std::string now = today() + "T10:00:00.000000Z";
  server.withStore([&](Json &store) {
    Json &orders = store["orders"];
    const Json cash{{"id", 1}, {"name", "Cash"}};
    orders.push_back({{"id", 9001},
                      {"status", "completed"},
                      {"total", 100.5},
                      {"paid_amount", 100.5},
                      {"due_amount", 0},
                      {"payment_method", cash},
                      {"created_at", now},
                      {"created_by", 2}});
    orders.push_back({{"id", 9002},
                      {"status", "pending"},
                      {"total", 50},
                      {"paid_amount", 0},
                      {"due_amount", 50},
                      {"created_at", now},
                      {"created_by", 2}});
    orders.push_back({{"id", 9003},
                      {"status", "cancelled"},
                      {"total", 70},
                      {"created_at", now},
                      {"created_by", 2}});
    // Has no created_by, so it forms its own group whose userId and name are null; with no
    // payment_method its 80 counts as paid but not as cash.
    orders.push_back({{"id", 9004},
                      {"status", "completed"},
                      {"total", 80},
                      {"paid_amount", 80},
                      {"due_amount", 0},
                      {"created_at", now}});
    // Completed but dated 2020, so it is not one of today's bills and appears in no group.
    orders.push_back({{"id", 9005},
                      {"status", "completed"},
                      {"total", 999},
                      {"created_at", "2020-01-01T10:00:00.000000Z"},
                      {"created_by", 3}});
  });
  // Worked through: creator 2 has bills 9001 and 9002, so 100.5 + 50 = 150.5 total, 100.5 paid and
  // cash from 9001, 50 due from 9002, and 9003 counted only as one cancelled.
  const Json byUser = jsonAt(snapshot(), "byUser");
  const Json expected = Json::parse(R"([
      {"userId": 2, "name": "Nusrat Jahan", "bills": 2, "total": 150.5, "paid": 100.5,
       "cash": 100.5, "due": 50.0, "cancelled": 1},
      {"userId": null, "name": null, "bills": 1, "total": 80.0, "paid": 80.0, "cash": 0.0,
       "due": 0.0, "cancelled": 0}])");
  EXPECT_EQ(byUser, expected) << byUser.dump();
}

TEST_F(DashboardFakeApi, EmptySnapshotAndByUserMissingOnRequest) {
  EXPECT_TRUE(jsonAt(snapshot(), "byUser").is_array());
  // The first flag keeps stats but omits byUser; the second turns the whole dashboard into an
  // empty object.
  server.withStore([](Json &store) { store["dashboardNoByUser"] = true; });
  const Json without = snapshot();
  EXPECT_TRUE(without.contains("stats"));
  EXPECT_FALSE(without.contains("byUser"));
  server.withStore([](Json &store) { store["dashboardEmpty"] = true; });
  EXPECT_EQ(snapshot(), Json::object());
}

TEST_F(DashboardFakeApi, CreatedOrdersRecordTheirCreator) {
  server.withStore([](Json &store) { store["orders"] = Json::array(); });
  const Json body = Json::parse(R"({"items": [{"menuItemId": 101, "quantity": 1}],
      "orderType": "takeaway"})");
  RequestOptions post;
  post.method = QStringLiteral("POST");
  post.data = body;
  await(state->api().requestJson(QStringLiteral("/api/tenant/orders"), post));
  const Json orders = server.storeCopy()["orders"];
  ASSERT_EQ(orders.size(), 1u);
  // The store is emptied first, so the one order created here is orders[0]; 1 is the id expected
  // for the admin that SetUp signs in.
  EXPECT_EQ(orders[0].value("created_by", Json()), Json(1));
}

} // namespace
