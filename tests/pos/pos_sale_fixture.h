#pragma once
// The till's state over the fake tenant API's demo restaurant, signed in as the admin, with its
// POS menu and a shown window whose message bars are recorded.

#include "features/pos/pos_screen_state.h"
#include "state/state_test_fixture.h"
#include "support/event_wait.h"
#include "ui/ui_messages.h"

#include <memory>

namespace kordal {

class PosTillTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    signIn(fake::kAdminEmail);
    const Json store = server.storeCopy();
    menu = Json{{"items", store["menuItems"]},
                {"kitchens", store["kitchens"]},
                {"tables", store["tables"]},
                {"waiters", store.value("waiters", Json::array())},
                {"paymentMethods", store["paymentMethods"]},
                // The server's charges, so the till prices a sale as the server does.
                {"vat", store.value("vat", Json::object())},
                {"deliveryFee", store.value("deliveryFee", Json::object())}};
    AppStateProbe(*state).setPosMenu(menu);
    newWindow();
  }
  void TearDown() override {
    pos.reset();
    screen.reset();
    StateTest::TearDown();
  }
  // A fresh window (and till): the message bars of earlier steps do not queue before new ones.
  void newWindow() {
    pos.reset();
    screen = std::make_unique<QWidget>();
    screen->resize(900, 700);
    screen->show();
    QObject::connect(MessageArea::of(screen.get()), &MessageArea::messageShown,
                     [this](const QString &text) { messages << text; });
  }
  PosScreenState &till() {
    if (!pos) {
      pos = std::make_unique<PosScreenState>(*state);
      pos->setScreen(screen.get());
    }
    return *pos;
  }
  bool shown(const QString &text) {
    return waitUntil([&] { return messages.contains(text); });
  }

  Json menu;
  std::unique_ptr<QWidget> screen;
  std::unique_ptr<PosScreenState> pos;
  QStringList messages;
};

} // namespace kordal
