// The order detail page: a queued order, the totals rows, the payment count rule offline, the
// resend texts and a failed refresh that keeps the order shown.

#include "features/orders/orders_detail_screen.h"
#include "state/state_test_fixture.h"
#include "ui/ui_theme.h"

#include <QApplication>

#include <QLabel>

namespace kordal {
namespace {

class OrderDetailTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    if (HasFatalFailure()) return;
    signIn(fake::kAdminEmail);
    window.resize(1000, 800);
    window.show();
  }
  void TearDown() override {
    delete page;
    StateTest::TearDown();
  }
  OrderDetailScreen *show(qint64 id, std::optional<Json> queued = std::nullopt) {
    page = new OrderDetailScreen(*state, id, std::move(queued), &window);
    page->show();
    return page;
  }
  bool loaded() {
    return waitUntil([&] {
      return page->order() && (page->editHistory() || page->editHistoryUnavailable()) &&
             (page->transactions() || page->transactionsUnavailable());
    });
  }
  // The shown texts of the labels of that name in the card, in order.
  QStringList texts(const char *card, const char *name) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList out;
    auto *frame = page->findChild<QWidget *>(QString::fromLatin1(card));
    if (!frame) return {QStringLiteral("<no card>")};
    for (auto *label : frame->findChildren<QLabel *>(QString::fromLatin1(name))) out << label->text();
    return out;
  }
  QWidget window;
  OrderDetailScreen *page = nullptr;
};

TEST_F(OrderDetailTest, AQueuedOrderShowsItsRowWithoutResend) {
  const Json row{{"id", 0}, {"order_number", "T-1A2B3C4D"}, {"offline_ref", "T-1A2B3C4D"},
                 {"offline_failed", true}, {"offline_error", "<b>Refused</b>"}, {"total", 50},
                 {"paid_amount", 20}, {"items", Json::array()}};
  show(0, row);
  ASSERT_TRUE(loaded());
  EXPECT_EQ(page->title(), QStringLiteral("Order #T-1A2B3C4D"));
  EXPECT_EQ(page->findChild<QWidget *>(QStringLiteral("order-print-kitchen")), nullptr);
  EXPECT_NE(page->findChild<QWidget *>(QStringLiteral("order-preview")), nullptr);
  auto *error = page->findChild<QLabel *>(QStringLiteral("order-queued-error"));
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->textFormat(), Qt::PlainText);
  EXPECT_EQ(texts("order-edits-card", "order-edits-none"), QStringList{"This order has not been edited."});
  EXPECT_EQ(texts("order-edits-card", "order-card-count"), QStringList{"0"});
  EXPECT_EQ(texts("order-payments-card", "order-card-count"), QStringList{"1"});
  EXPECT_NE(page->findChild<QWidget *>(QStringLiteral("order-payment-with-order")), nullptr);
  EXPECT_EQ(server.requests().size(), 0u);
}

TEST_F(OrderDetailTest, TotalsRowsForAZeroTotalAndAFullyPaidOrder) {
  Json zero{{"id", 0}, {"offline_ref", "T-00000000"}, {"total", 0}, {"subtotal", 0}};
  show(0, zero);
  ASSERT_TRUE(loaded());
  EXPECT_EQ(texts("order-items-card", "order-total-label"), (QStringList{"Subtotal", "Total"}));
  EXPECT_EQ(texts("order-payments-card", "order-payments-none"), QStringList{"No payments recorded yet."});
  delete page;
  Json paid{{"id", 0}, {"offline_ref", "T-00000001"}, {"total", 120}, {"subtotal", 100},
            {"payment_status", "paid"}, {"coupon_discount", 5}, {"coupon_code", "  "},
            {"service_charge_amount", 10}, {"service_charge_percentage", 12.5}};
  show(0, paid);
  ASSERT_TRUE(loaded());
  EXPECT_EQ(texts("order-items-card", "order-total-label"),
            (QStringList{"Subtotal", "Coupon", "Service charge (12.5%)", "Total", "Paid", "Due"}));
  EXPECT_EQ(texts("order-items-card", "order-total-value"),
            (QStringList{"৳100.00", "-৳5.00", "৳10.00", "৳120.00", "৳120.00", "৳0.00"}));
}

TEST_F(OrderDetailTest, AServerOrderLoadsItsPaymentsAndOfflineWithoutCachedPaymentsCountsZero) {
  show(1003);
  ASSERT_TRUE(loaded());
  EXPECT_EQ(page->title(), QStringLiteral("Order #ORD-1003"));
  ASSERT_TRUE(page->transactions());
  ASSERT_EQ(page->transactions()->size(), 1);
  EXPECT_EQ(page->transactions()->first().methodName, QStringLiteral("bKash"));
  EXPECT_NE(page->findChild<QWidget *>(QStringLiteral("order-print-kitchen")), nullptr);
  EXPECT_EQ(requestCount("GET", "/api/tenant/orders/1003/edit-history"), 1u);
  delete page;
  page = nullptr;

  // Offline, order 1001 is known from the cached list only: no cached payments, count 0
  // although it was paid.
  await(state->refreshOrders());
  goOffline();
  show(1001);
  ASSERT_TRUE(loaded());
  EXPECT_EQ(page->error(), std::nullopt);
  EXPECT_TRUE(page->transactionsUnavailable());
  EXPECT_EQ(texts("order-payments-card", "order-payments-unavailable"),
            QStringList{"Payment history is unavailable offline."});
  EXPECT_EQ(texts("order-payments-card", "order-card-count"), QStringList{"0"});
  EXPECT_EQ(texts("order-edits-card", "order-edits-unavailable").size(), 1);
}

// The lines' label column is as wide as its widest label, in both languages and at the
// largest text size: no label is cut ("Payment method", "Marketplace order", Bengali).
TEST_F(OrderDetailTest, LineLabelsShowWholeInBothLanguagesAndLargeText) {
  for (const char *locale : {"en", "bn"}) {
    for (const double scale : {1.0, 1.15}) {
      SCOPED_TRACE(std::string(locale) + " " + std::to_string(scale));
      if (state->locale() != QLatin1String(locale)) await(state->toggleLocale());
      applyTheme(*qApp, ThemeMode::Light, scale);
      show(1003);
      ASSERT_TRUE(loaded());
      settleEvents(5);
      const QList<QLabel *> labels = page->findChildren<QLabel *>(QStringLiteral("order-line-label"));
      ASSERT_GE(labels.size(), 3);
      for (QLabel *label : labels) {
        if (!label->isVisible()) continue;
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
        // One column per card: the labels of a card line up.
        for (QLabel *other : labels)
          if (other->isVisible() && other->parentWidget()->parentWidget() == label->parentWidget()->parentWidget())
            EXPECT_EQ(other->width(), label->width());
      }
      delete page;
      page = nullptr;
    }
  }
  applyTheme(*qApp, ThemeMode::Light, 1.0);
}

TEST_F(OrderDetailTest, AFailedRefreshKeepsTheOrderShown) {
  show(1002);
  ASSERT_TRUE(loaded());
  server.addFault("GET", "/api/tenant/orders/1002", fake::Fault::answer(500, R"({"message":"Server down"})"));
  await(page->_load());
  EXPECT_TRUE(page->order().has_value());
  EXPECT_EQ(page->error(), QStringLiteral("Server down"));
  EXPECT_NE(page->findChild<QWidget *>(QStringLiteral("order-items-card")), nullptr);
}

TEST_F(OrderDetailTest, ResendTexts) {
  EXPECT_EQ(resendMessage(*state, Json{{"queued", 2}}), QStringLiteral("Sent to 2 kitchen printer(s)"));
  EXPECT_EQ(resendMessage(*state, Json{{"queued", 0}, {"skipped", Json::array({"", "  No kitchen  ", "Off"})}}),
            QStringLiteral("Nothing sent to a kitchen printer. Check the dishes have a kitchen (Menu → item → "
                           "Kitchen) and the kitchen prints by itself (Settings → Kitchens). (No kitchen; Off)"));
  EXPECT_EQ(orderTableLabel(Json{{"table", {{"table_number", Json()}, {"tableNumber", "T4"}}}}), QStringLiteral("T4"));
  EXPECT_EQ(orderTableLabel(Json{{"table", ""}}), std::nullopt);
  EXPECT_EQ(paymentCount(std::nullopt, true, 50), 0);
  EXPECT_EQ(paymentCount(QList<PaymentTransaction>{}, false, 50), 1);
}

} // namespace
} // namespace kordal
