/*
 * Sets up the waiter screen tests. After the base state setup, it signs in as the admin and copies
 * the fake store's menu items, categories, tables and waiters into the POS menu, with the guest
 * count off. It then shows a sized navigator and collects every message bar text in messages.
 * Tests open pages with push or openOrder, which wait until the page is visible and, for an order,
 * until its outlet rule has loaded. They then drive widgets found by object name. The push's
 * outcome lands in result, and orderPosts reads the sent order bodies back from the fake's request
 * log.
 */
#pragma once
// The waiter screens over a real state and the fake API's demo restaurant, signed in as the
// admin, inside a navigator whose message bars are recorded.

#include "features/waiter/waiter_order_screen.h"
#include "features/waiter/waiter_screen.h"
#include "state/state_test_fixture.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"

#include <QPushButton>

#include <memory>

namespace kordal {

// Runs the push as a coroutine so push can return at once; when the navigator's push completes,
// its Result is stored through result, which stays empty until then.
inline QCoro::Task<> waiterPushPage(Navigator *navigator, QWidget *page,
                                    std::optional<Navigator::Result> *result) {
  Navigator::Result value = co_await navigator->push(page);
  result->emplace(value);
}

class WaiterTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    // A fatal failure in the base setup leaves no state to build on, so the rest is skipped.
    if (HasFatalFailure()) return;
    admin = signIn(fake::kAdminEmail);
    const Json store = server.storeCopy();
    // The waiter screens read this POS menu rather than the store; requireGuestCount starts false,
    // so sends only stop for guests when a test turns it on through setMenu.
    menu = Json{{"items", store["menuItems"]},
                {"categories", store["categories"]},
                {"tables", store["tables"]},
                {"waiters", store["waiters"]},
                {"requireGuestCount", false}};
    AppStateProbe(*state).setPosMenu(menu);
    navigator = std::make_unique<Navigator>(new QWidget);
    navigator->resize(1200, 820);
    // The navigator is shown so that the isVisible waits in push can become true.
    navigator->show();
    QObject::connect(MessageArea::of(navigator.get()), &MessageArea::messageShown,
                     [this](const QString &text) { messages << text; });
  }
  void TearDown() override {
    // The navigator and its pages are destroyed before pending events are drained and the base
    // state is torn down.
    navigator.reset();
    settleEvents(3);
    StateTest::TearDown();
  }
  void setMenu(const std::function<void(Json &)> &change) {
    change(menu);
    AppStateProbe(*state).setPosMenu(menu);
    // notifyChanged lets a screen that is already open pick up the changed menu.
    state->notifyChanged();
  }
  // Pushes the page and waits until it is shown.
  template <typename Page> Page *push(Page *page) {
    pushed = waiterPushPage(navigator.get(), page, &result);
    EXPECT_TRUE(waitUntil([&] { return page->isVisible(); }));
    settleEvents(3);
    return page;
  }
  WaiterOrderScreen *openOrder(std::optional<Json> table, std::optional<qint64> waiter = {}) {
    order = push(new WaiterOrderScreen(*state, std::move(table), waiter));
    // The screen must have loaded its outlet rule before a test checks takesPaymentFirst or sends.
    EXPECT_TRUE(waitUntil([&] { return order->kotTriggerLoaded(); }));
    return order;
  }
  template <typename T = QWidget> T *find(const QString &key) const {
    return navigator->findChild<T *>(key);
  }
  bool shown(const QString &text) {
    return waitUntil([&] { return messages.contains(text); });
  }
  void click(const QString &key) {
    auto *button = find<QAbstractButton>(key);
    ASSERT_NE(button, nullptr) << key.toStdString();
    // These ASSERTs end only click itself; the calling test goes on unless it checks for a fatal
    // failure.
    ASSERT_TRUE(button->isEnabled()) << key.toStdString();
    button->click();
    settleEvents(2);
  }
  Json table(qint64 id) const {
    const Json &tables = jsonAt(menu, "tables");
    if (tables.is_array())
      for (const Json &row : tables)
        if (jsonInt(jsonAt(row, "id")) == id) return row;
    // A null Json when no table has the id; openOrder passes it on as the table.
    return Json();
  }
  std::vector<Json> orderPosts() const {
    std::vector<Json> bodies;
    // Bodies come back in the order the fake server logged them.
    for (const auto &request : server.requestsTo("POST", "/api/tenant/orders"))
      bodies.push_back(request.json());
    return bodies;
  }

  AuthSession admin;
  Json menu;
  std::unique_ptr<Navigator> navigator;
  WaiterOrderScreen *order = nullptr;
  QCoro::Task<> pushed;
  std::optional<Navigator::Result> result;
  QStringList messages;
};

} // namespace kordal
