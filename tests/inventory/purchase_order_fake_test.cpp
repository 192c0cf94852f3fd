// The fake tenant API's purchase orders: record-payment adds one payment and moves the paid
// amount and payment status, and a resend under the same idempotency key adds nothing.
#include "app_state/app_state.h"
#include "core/async.h"
#include "state/state_test_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kordal {
namespace {

// Signs in as admin and replaces the store's orders with a single unpaid order 4 of 1000 with no
// payments; body builds a record-payment body with a fixed date, so only the amount varies.
class PurchaseOrderFakeTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    if (HasFatalFailure()) return;
    signIn(fake::kAdminEmail);
    server.withStore([](Json &store) {
      store["purchaseOrders"] = Json::parse(R"([{"id": 4, "orderNumber": "PO-4", "supplierId": 1,
        "total": "1000.00", "paidAmount": "0.00", "status": "pending",
        "paymentStatus": "unpaid"}])");
      store["purchaseOrderPayments"] = Json::array();
    });
  }
  Json order() const { return server.storeCopy()["purchaseOrders"][0]; }
  std::size_t payments() const { return server.storeCopy()["purchaseOrderPayments"].size(); }
  Json body(double amount) const {
    return Json{{"amount", amount},
                {"paymentMethodId", nullptr},
                {"paymentDate", "2025-06-02"},
                {"reference", nullptr},
                {"notes", nullptr}};
  }
  const QString path = QStringLiteral("/api/tenant/purchase-orders/4/record-payment");
};

// Payments add up on the order: 250.5 gives "250.50" and partial, another 749.5 reaches the 1000
// total and paid, and a further 200 is still accepted, giving "1200.00" and staying paid; each
// send uses a fresh OperationKey, so each one counts.
TEST_F(PurchaseOrderFakeTest, PaymentsMoveThePaidAmountAndStatus) {
  struct Step {
    double amount;
    const char *paid;
    const char *status;
  };
  for (const Step step : {Step{250.5, "250.50", "partial"}, Step{749.5, "1000.00", "paid"},
                          Step{200, "1200.00", "paid"}}) {
    await(state->sendMutation(path, body(step.amount), QStringLiteral("POST"), OperationKey()));
    EXPECT_EQ(order()["paidAmount"], step.paid);
    EXPECT_EQ(order()["paymentStatus"], step.status);
  }
  EXPECT_EQ(payments(), 3u);
  // Amounts are stored as two-decimal strings.
  EXPECT_EQ(server.storeCopy()["purchaseOrderPayments"][0]["amount"], "250.50");
}

// The first answer is dropped after the payment is applied; neither the network layer's resend nor
// a second send under the same key adds a payment, while a new key adds a second one.
TEST_F(PurchaseOrderFakeTest, ALostAnswerResentUnderTheSameKeyAddsOnePayment) {
  server.addFault("POST", "/api/tenant/purchase-orders/{id}/record-payment",
                  fake::Fault::dropAfterApply(1));
  const OperationKey key;
  // The network layer resends the dropped POST under its key.
  await(state->sendMutation(path, body(100), QStringLiteral("POST"), key));
  // The original POST and its resend.
  EXPECT_EQ(requestCount("POST", path.toStdString()), 2u);
  EXPECT_EQ(payments(), 1u);
  // Save pressed again after the lost answer.
  await(state->sendMutation(path, body(100), QStringLiteral("POST"), key));
  EXPECT_EQ(payments(), 1u);
  EXPECT_EQ(order()["paidAmount"], "100.00");
  // A new key is a new payment.
  await(state->sendMutation(path, body(100), QStringLiteral("POST"), OperationKey()));
  EXPECT_EQ(payments(), 2u);
}

} // namespace
} // namespace kordal

// Demo requisitions cover the four statuses; deleting one drops its lines and no others.
TEST_F(PurchaseOrderFakeTest, DeletingARequisitionDropsItsLines) {
  // Relies on the requisitions the store starts with, which SetUp leaves untouched; requisition 1
  // has two lines, so deleting it removes exactly two lines and one requisition.
  const Json before = server.storeCopy();
  std::set<std::string> statuses;
  for (const Json &row : before["requisitions"]) statuses.insert(row["status"].get<std::string>());
  EXPECT_EQ(statuses, (std::set<std::string>{"approved", "converted", "pending", "rejected"}));
  const auto linesOf = [this](long long id) {
    int count = 0;
    const Json store = server.storeCopy();
    for (const Json &row : store["requisitionItems"])
      count += row["requisitionId"].get<long long>() == id;
    return count;
  };
  ASSERT_EQ(linesOf(1), 2);
  const std::size_t allLines = before["requisitionItems"].size();
  await(state->sendMutation(QStringLiteral("/api/tenant/requisitions/1"), std::nullopt,
                            QStringLiteral("DELETE"), OperationKey()));
  EXPECT_EQ(linesOf(1), 0);
  EXPECT_EQ(server.storeCopy()["requisitionItems"].size(), allLines - 2);
  EXPECT_EQ(server.storeCopy()["requisitions"].size(), before["requisitions"].size() - 1);
}
