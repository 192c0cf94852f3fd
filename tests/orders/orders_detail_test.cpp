// The order detail page: a queued order, the totals rows, the payment count rule offline, the
// resend texts and a failed refresh that keeps the order shown.

#include "features/orders/orders_detail_screen.h"
#include "features/printing_ui/printing_preview_dialog.h"
#include "state/state_test_fixture.h"
#include "ui/ui_theme.h"

#include "support/fake_api/fake_api_internal.h"
#include "ui/ui_messages.h"
#include <QApplication>

#include <QLabel>
#include <QScrollArea>
#include <QToolButton>

#include <algorithm>

namespace kordal {
namespace {

// Fixture for the order detail page. Each test starts signed in as the fake admin with a 1000×800
// host window shown. Teardown deletes whatever `page` still points to, so a test that deletes a
// page itself either sets `page` to nullptr or replaces it through show() before it ends.
class OrderDetailTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    // A fatal failure in the base setup returns here before sign-in, and gtest then skips the test
    // body.
    if (HasFatalFailure()) return;
    signIn(fake::kAdminEmail);
    window.resize(1000, 800);
    window.show();
  }
  void TearDown() override {
    // Deleting nullptr does nothing, so tests that never show a page, such as ResendTexts, end
    // here too.
    delete page;
    StateTest::TearDown();
  }
  // The page is parented to the window and kept in `page` for teardown. The tests pass a queued
  // row (id 0) as the order itself; the queued-order test checks that no request reaches the fake
  // server for it.
  OrderDetailScreen *show(qint64 id, std::optional<Json> queued = std::nullopt) {
    page = new OrderDetailScreen(*state, id, std::move(queued), &window);
    page->show();
    return page;
  }
  // The order, its edits and payments are in, and the page shows them: Qt shows what a rebuild
  // adds to the shown page on a later turn of the event loop.
  bool loaded() {
    // Polls until three things are in: the order, either the edit history or its unavailable flag,
    // and either the transactions or their unavailable flag. It then also waits for a visible
    // scroll area, because the rebuilt widgets appear on a later turn of the event loop.
    return waitUntil([&] {
      if (!page->order() || !(page->editHistory() || page->editHistoryUnavailable()) ||
          !(page->transactions() || page->transactionsUnavailable()))
        return false;
      const QList<QScrollArea *> shown = page->findChildren<QScrollArea *>();
      return std::any_of(shown.begin(), shown.end(), [](QScrollArea *s) { return s->isVisible(); });
    });
  }
  // The shown texts of the labels of that name in the card, in order.
  QStringList texts(const char *card, const char *name) {
    // Flushing deferred deletes first keeps labels from an earlier rebuild, still waiting on
    // deleteLater, out of findChildren, where they would add stale texts to the result.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList out;
    auto *frame = page->findChild<QWidget *>(QString::fromLatin1(card));
    // A missing card returns a marker instead of an empty list, so an expected empty list cannot
    // pass when the card itself is absent.
    if (!frame) return {QStringLiteral("<no card>")};
    for (auto *label : frame->findChildren<QLabel *>(QString::fromLatin1(name)))
      out << label->text();
    return out;
  }
  QWidget window;
  MessageArea *area = nullptr;
  OrderDetailScreen *page = nullptr;
};

TEST_F(OrderDetailTest, AQueuedOrderShowsItsRowWithoutResend) {
  // The error text holds markup so the test can check that it is shown as plain text. paid_amount
  // 20 with no payment list drives the payment count asserted below.
  const Json row{{"id", 0},
                 {"order_number", "T-1A2B3C4D"},
                 {"offline_ref", "T-1A2B3C4D"},
                 {"offline_failed", true},
                 {"offline_error", "<b>Refused</b>"},
                 {"total", 50},
                 {"paid_amount", 20},
                 {"items", Json::array()}};
  show(0, row);
  ASSERT_TRUE(loaded());
  EXPECT_EQ(page->title(), QStringLiteral("Order #T-1A2B3C4D"));
  // A queued order gets no kitchen resend button but still gets a preview.
  EXPECT_EQ(page->findChild<QWidget *>(QStringLiteral("order-print-kitchen")), nullptr);
  EXPECT_NE(page->findChild<QWidget *>(QStringLiteral("order-preview")), nullptr);
  auto *error = page->findChild<QLabel *>(QStringLiteral("order-queued-error"));
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->textFormat(), Qt::PlainText);
  EXPECT_EQ(texts("order-edits-card", "order-edits-none"),
            QStringList{"This order has not been edited."});
  EXPECT_EQ(texts("order-edits-card", "order-card-count"), QStringList{"0"});
  // No transactions were fetched, yet the paid amount counts as one payment, shown as the payment
  // taken with the order.
  EXPECT_EQ(texts("order-payments-card", "order-card-count"), QStringList{"1"});
  EXPECT_NE(page->findChild<QWidget *>(QStringLiteral("order-payment-with-order")), nullptr);
  // The whole page is built from the queued row; not one request reaches the fake server.
  EXPECT_EQ(server.requests().size(), 0u);
}

TEST_F(OrderDetailTest, TotalsRowsForAZeroTotalAndAFullyPaidOrder) {
  Json zero{{"id", 0}, {"offline_ref", "T-00000000"}, {"total", 0}, {"subtotal", 0}};
  show(0, zero);
  ASSERT_TRUE(loaded());
  // With a zero total and no paid amount, only Subtotal and Total rows appear, with no Paid or Due
  // rows.
  EXPECT_EQ(texts("order-items-card", "order-total-label"), (QStringList{"Subtotal", "Total"}));
  EXPECT_EQ(texts("order-payments-card", "order-payments-none"),
            QStringList{"No payments recorded yet."});
  delete page;
  // payment_status "paid" with no paid_amount makes Paid equal the total (120) and Due 0. The
  // blank coupon code leaves the label as plain "Coupon", and the percentage goes into the service
  // charge label.
  Json paid{{"id", 0},
            {"offline_ref", "T-00000001"},
            {"total", 120},
            {"subtotal", 100},
            {"payment_status", "paid"},
            {"coupon_discount", 5},
            {"coupon_code", "  "},
            {"service_charge_amount", 10},
            {"service_charge_percentage", 12.5}};
  show(0, paid);
  ASSERT_TRUE(loaded());
  EXPECT_EQ(texts("order-items-card", "order-total-label"),
            (QStringList{"Subtotal", "Coupon", "Service charge (12.5%)", "Total", "Paid", "Due"}));
  // The coupon shows as a negative amount. Due is 120 − 120 = 0.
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
  // The edit history is fetched exactly once for one page load.
  EXPECT_EQ(requestCount("GET", "/api/tenant/orders/1003/edit-history"), 1u);
  delete page;
  page = nullptr;

  // Offline, order 1001 is known from the cached list only: no cached payments, count 0
  // although it was paid.
  await(state->refreshOrders());
  goOffline();
  show(1001);
  ASSERT_TRUE(loaded());
  // An order known only from the cached list loads without an error.
  EXPECT_EQ(page->error(), std::nullopt);
  EXPECT_TRUE(page->transactionsUnavailable());
  EXPECT_EQ(texts("order-payments-card", "order-payments-unavailable"),
            QStringList{"Payment history is unavailable offline."});
  EXPECT_EQ(texts("order-payments-card", "order-card-count"), QStringList{"0"});
  // The edits card also shows its unavailable label offline, just once.
  EXPECT_EQ(texts("order-edits-card", "order-edits-unavailable").size(), 1);
}

// The lines' label column is as wide as its widest label, in both languages and at the
// largest text size: no label is cut ("Payment method", "Marketplace order", Bengali).
TEST_F(OrderDetailTest, LineLabelsShowWholeInBothLanguagesAndLargeText) {
  for (const char *locale : {"en", "bn"}) {
    for (const double scale : {1.0, 1.15}) {
      SCOPED_TRACE(std::string(locale) + " " + std::to_string(scale));
      // toggleLocale flips the language, so it is only called when the current locale differs from
      // the one this pass wants.
      if (state->locale() != QLatin1String(locale)) await(state->toggleLocale());
      // A scale of 1.15 enlarges the text. The last line of the test puts it back to 1.0 so later
      // tests see the default size.
      applyTheme(*qApp, ThemeMode::Light, scale);
      show(1003);
      ASSERT_TRUE(loaded());
      // Fails as soon as one visible label is narrower than the advance of its full text. It also
      // needs at least three visible labels, so a page that is not yet laid out cannot pass.
      const auto labelsFit = [&] {
        int fitting = 0;
        for (QLabel *label : page->findChildren<QLabel *>(QStringLiteral("order-line-label"))) {
          if (!label->isVisible()) continue;
          if (label->width() < label->fontMetrics().horizontalAdvance(label->text())) return false;
          ++fitting;
        }
        return fitting >= 3;
      };
      // Label widths settle only after layout passes on later event loop turns, hence the wait.
      EXPECT_TRUE(waitUntil(labelsFit));
      const QList<QLabel *> labels =
          page->findChildren<QLabel *>(QStringLiteral("order-line-label"));
      ASSERT_GE(labels.size(), 3);
      for (QLabel *label : labels) {
        if (!label->isVisible()) continue;
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
        // One column per card: the labels of a card line up.
        for (QLabel *other : labels) {
          // Two labels with the same grandparent widget are treated as one card and must have
          // equal widths.
          if (other->isVisible() &&
              other->parentWidget()->parentWidget() == label->parentWidget()->parentWidget()) {
            EXPECT_EQ(other->width(), label->width());
          }
        }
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
  // The next fetch of order 1002 answers 500 with a JSON message.
  server.addFault("GET", "/api/tenant/orders/1002",
                  fake::Fault::answer(500, R"({"message":"Server down"})"));
  // Calls the load directly and awaits it, so the failure is seen before the asserts run.
  await(page->_load());
  EXPECT_TRUE(page->order().has_value());
  // The page's error is the server's message field, while the order loaded before stays shown.
  EXPECT_EQ(page->error(), QStringLiteral("Server down"));
  EXPECT_NE(page->findChild<QWidget *>(QStringLiteral("order-items-card")), nullptr);
}

TEST_F(OrderDetailTest, ResendTexts) {
  // The queued count goes into the text: 2 gives "Sent to 2 kitchen printers".
  EXPECT_EQ(resendMessage(*state, Json{{"queued", 2}}),
            QStringLiteral("Sent to 2 kitchen printers"));
  // With nothing queued, the skipped names are trimmed, the empty one is dropped, and the rest are
  // joined with "; " in brackets after the hint.
  EXPECT_EQ(
      resendMessage(*state,
                    Json{{"queued", 0}, {"skipped", Json::array({"", "  No kitchen  ", "Off"})}}),
      QStringLiteral(
          "Nothing sent to a kitchen printer. Check the dishes have a kitchen (Menu → item → "
          "Kitchen) and the kitchen prints by itself (Settings → Kitchens). (No kitchen; Off)"));
  // A null table_number falls back to tableNumber. An empty string as the table gives no label.
  EXPECT_EQ(orderTableLabel(Json{{"table", {{"table_number", Json()}, {"tableNumber", "T4"}}}}),
            QStringLiteral("T4"));
  EXPECT_EQ(orderTableLabel(Json{{"table", ""}}), std::nullopt);
  // With no transaction list and a true second argument the count is 0. With an empty list, false
  // and 50 it is 1, the case the queued-order test shows as a payment taken with the order.
  EXPECT_EQ(paymentCount(std::nullopt, true, 50), 0);
  EXPECT_EQ(paymentCount(QList<PaymentTransaction>{}, false, 50), 1);
}

// The labels of the card, in order.
QStringList cardTexts(QWidget *page, const char *card) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QStringList out;
  if (auto *frame = page->findChild<QWidget *>(QString::fromLatin1(card)))
    for (auto *label : frame->findChildren<QLabel *>()) out << label->text();
  return out;
}

TEST_F(OrderDetailTest, EditHistoryEntriesShowSummaryEditorAndBothSnapshots) {
  // Puts two entries on stored order 1002. The first uses snake_case keys and full snapshots. The
  // second uses camelCase keys with an empty editor, a null time and a before snapshot that is a
  // string.
  server.withStore([](Json &store) {
    (*fake::detail::rowById(store["orders"], 1002))["edit_history"] = Json::array(
        {Json{
             {"id", 71},
             {"summary", "Added 1 × Singara"},
             {"editor_name", "Sohel Rana"},
             {"created_at", "2025-06-01T13:20:00.000Z"},
             {"before_state",
              Json{{"items",
                    Json::array({Json{{"name", "Kacchi"}, {"quantity", 2}, {"total", 700}}})},
                   {"totals", Json{{"total", 700}}}}},
             {"after_state",
              Json{{"items", Json::array({Json{{"name", "Kacchi"}, {"quantity", 2}, {"total", 700}},
                                          Json{{"name", ""}, {"quantity", 1}, {"total", 30}}})},
                   {"totals", Json{{"total", 730}}}}}},
         Json{{"id", 72},
              {"summary", "Discount changed"},
              {"editorName", ""},
              {"createdAt", nullptr},
              {"beforeState", "not a map"},
              {"afterState", Json{{"totals", Json{{"total", 650}}}}}}});
  });
  show(1002);
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(page->editHistory());
  ASSERT_EQ(page->editHistory()->size(), 2);
  EXPECT_EQ(texts("order-edits-card", "order-card-count"), QStringList{"2"});
  EXPECT_EQ(texts("order-edits-card", "order-edit-summary"),
            (QStringList{"Added 1 × Singara", "Discount changed"}));
  // The first entry's time is formatted with a month name and a 12-hour clock. An empty editor
  // reads "Unknown staff" and a null time "-".
  EXPECT_EQ(texts("order-edits-card", "order-edit-meta"),
            (QStringList{"Sohel Rana · Jun 1, 2025, 01:20 PM", "Unknown staff · -"}));

  // Collapsed until opened; then before and after with their lines and totals.
  auto *tile = page->findChild<QWidget *>(QStringLiteral("order-edit-71"));
  ASSERT_NE(tile, nullptr);
  auto *snapshots = tile->findChild<QWidget *>(QStringLiteral("order-edit-snapshots"));
  ASSERT_NE(snapshots, nullptr);
  // isVisibleTo(page) checks visibility relative to the page, independent of whether the window is
  // exposed.
  EXPECT_FALSE(snapshots->isVisibleTo(page));
  tile->findChild<QToolButton *>(QStringLiteral("order-edit-toggle"))->click();
  EXPECT_TRUE(snapshots->isVisibleTo(page));
  QStringList shown;
  for (auto *label : snapshots->findChildren<QLabel *>()) shown << label->text();
  // Each snapshot lists "quantity × name" and the line total, then its total. The nameless item
  // reads "Item".
  EXPECT_EQ(shown,
            (QStringList{"BEFORE", "2 × Kacchi", "৳700.00", "Total", "৳700.00", "AFTER",
                         "2 × Kacchi", "৳700.00", "1 × Item", "৳30.00", "Total", "৳730.00"}));
  // A snapshot that is not a map reads as empty.
  QStringList second;
  for (auto *label : page->findChild<QWidget *>(QStringLiteral("order-edit-72"))
                         ->findChild<QWidget *>(QStringLiteral("order-edit-snapshots"))
                         ->findChildren<QLabel *>())
    second << label->text();
  // The non-map before snapshot has no lines and a total of 0.
  EXPECT_EQ(second, (QStringList{"BEFORE", "Total", "৳0.00", "AFTER", "Total", "৳650.00"}));
}

TEST_F(OrderDetailTest, ItemLinesShowNameQuantityAddonsNotesAndTotal) {
  const Json row{
      {"id", 0},
      {"offline_ref", "T-0000ITEM"},
      {"total", 545},
      {"subtotal", 545},
      {"items", Json::array({Json{{"name", "Kacchi"},
                                  {"quantity", 2},
                                  {"unit_price", 350},
                                  {"total", 700},
                                  {"addons", Json::array({Json{{"name", "Egg"}, {"price", 20}},
                                                          Json{{"price", 15}}})},
                                  {"notes", "  less oil  "}},
                             Json{{"menu_item_name", "Borhani"},
                                  {"quantity", "2.5"},
                                  {"unitPrice", 60},
                                  {"total", 150},
                                  {"notes", "   "}},
                             Json{{"unit_price", 25}, {"total", 25}}})}};
  show(0, row);
  ASSERT_TRUE(loaded());
  // The third item has no name or quantity but still counts.
  EXPECT_EQ(texts("order-items-card", "order-card-count"), QStringList{"3"});
  // The name falls back from name to menu_item_name, then to "Item".
  EXPECT_EQ(texts("order-items-card", "order-item-name"),
            (QStringList{"Kacchi", "Borhani", "Item"}));
  // The text quantity "2.5" reads as a number and a missing quantity as 1. unitPrice answers when
  // unit_price is absent.
  EXPECT_EQ(texts("order-items-card", "order-item-quantity"),
            (QStringList{"2 × ৳350.00", "2.5 × ৳60.00", "1 × ৳25.00"}));
  // Only the first item has addons, so there is one label. The nameless addon keeps an empty name
  // before its price, and addons are joined with ", ".
  EXPECT_EQ(texts("order-items-card", "order-item-addons"),
            QStringList{"Egg (+৳20.00),  (+৳15.00)"});
  // Notes are trimmed. The second item's whitespace-only notes give no label.
  EXPECT_EQ(texts("order-items-card", "order-item-notes"), QStringList{"Notes: less oil"});
}

TEST_F(OrderDetailTest, TheRiderCardOfADelivery) {
  struct Case {
    const char *name;
    Json changes;
    QStringList lines;
  };
  // The first case leaves stored order 1003 as it is, with its assigned rider. The second clears
  // the rider and marks the delivery rejected with a note.
  const QList<Case> cases = {
      {"rider assigned", Json::object(), {"Delivery rider", "Rider", "Jamal Mia"}},
      {"rejected with a note, no rider",
       Json{{"delivery_status", "rejected"},
            {"deliveryNote", "Gate 2, call first"},
            {"rider", nullptr},
            {"rider_id", nullptr}},
       {"Delivery rider", "The rider rejected this delivery — assign another rider.",
        "Gate 2, call first", "No rider assigned"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Applies each change key by key onto stored order 1003. The changes stay in the store, so
    // later cases build on earlier ones.
    server.withStore([&](Json &store) {
      Json &order = *fake::detail::rowById(store["orders"], 1003);
      for (auto it = c.changes.begin(); it != c.changes.end(); ++it) order[it.key()] = it.value();
    });
    show(1003);
    ASSERT_TRUE(loaded());
    QStringList lines = cardTexts(page, "order-rider-card");
    // Blank label texts are dropped before comparing, so only lines with words are checked.
    lines.removeAll(QString());
    EXPECT_EQ(lines, c.lines);
    delete page;
    page = nullptr;
  }
  // Not a delivery: no rider card.
  show(1002);
  ASSERT_TRUE(loaded());
  EXPECT_EQ(page->findChild<QWidget *>(QStringLiteral("order-rider-card")), nullptr);
}

TEST_F(OrderDetailTest, ResendSendsToTheKitchenAndReportsTheAnswerOrTheFailure) {
  // Messages reach the test through the window's message area and its messageShown signal.
  area = MessageArea::of(&window);
  QStringList messages;
  QObject::connect(area, &MessageArea::messageShown, [&](const QString &t) { messages << t; });
  show(1002);
  ASSERT_TRUE(loaded());
  server.withStore([](Json &store) {
    // Sets what the fake server answers to a kitchen resend.
    store["kitchenResend"] = Json{{"queued", 3}, {"skipped", Json::array()}};
  });
  page->findChild<QToolButton *>(QStringLiteral("order-print-kitchen"))->click();
  ASSERT_TRUE(
      waitUntil([&] { return messages.contains(QStringLiteral("Sent to 3 kitchen printers")); }));
  const auto sent = server.requestsTo("POST", "/api/tenant/orders/1002/print-kitchen");
  ASSERT_EQ(sent.size(), 1u);
  // The resend posts an empty JSON object.
  EXPECT_EQ(sent[0].json(), Json::object());

  // The next resend answers 422. Its message field becomes the shown message, and the order stays
  // loaded.
  server.addFault("POST", "/api/tenant/orders/1002/print-kitchen",
                  fake::Fault::answer(422, R"({"message":"No kitchen printer is online."})"));
  page->resend();
  ASSERT_TRUE(waitUntil(
      [&] { return messages.contains(QStringLiteral("No kitchen printer is online.")); }));
  EXPECT_TRUE(page->order().has_value());
}

TEST_F(OrderDetailTest, ThePrintGuardStopsAServerOrderWithoutItems) {
  area = MessageArea::of(&window);
  QStringList messages;
  QObject::connect(area, &MessageArea::messageShown, [&](const QString &t) { messages << t; });
  // Removing items from stored order 1002 makes the print guard stop its preview and print.
  server.withStore(
      [](Json &store) { fake::detail::rowById(store["orders"], 1002)->erase("items"); });
  show(1002);
  ASSERT_TRUE(loaded());
  const QString guard = QStringLiteral(
      "Offline — this order’s items are not saved on this device. Print it once back online.");
  page->preview();
  ASSERT_TRUE(waitUntil([&] { return messages.contains(guard); }));
  EXPECT_EQ(window.findChild<ReceiptPreviewDialog *>(), nullptr);
  messages.clear();
  page->print();
  ASSERT_TRUE(waitUntil([&] { return messages.contains(guard); }));
  // Lets pending events run so any late dialog would exist before its absence is checked.
  settleEvents(10);
  EXPECT_EQ(window.findChild<ReceiptPreviewDialog *>(), nullptr);

  // A queued order always passes: its preview opens.
  delete page;
  page = nullptr;
  // A queued order with no items still opens its preview.
  show(0, Json{{"id", 0}, {"offline_ref", "T-00000009"}, {"total", 10}});
  ASSERT_TRUE(loaded());
  page->preview();
  EXPECT_NE(window.findChild<ReceiptPreviewDialog *>(), nullptr);
}

} // namespace
} // namespace kordal
