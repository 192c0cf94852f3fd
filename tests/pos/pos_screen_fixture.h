#pragma once
// The POS screen over a real state: the fake tenant API's demo restaurant signed in as the
// admin, its POS menu in the state, the screen as a shown window.

#include "features/pos/pos_cart_panel.h"
#include "features/pos/pos_item_grid.h"
#include "features/pos/pos_screen.h"
#include "state/state_test_fixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace kordal {

class PosScreenTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    if (HasFatalFailure()) return;
    signIn(fake::kAdminEmail);
  }

  void TearDown() override {
    screen.reset();
    settleEvents(3);
    StateTest::TearDown();
  }

  // The demo restaurant's POS menu as the server gives it.
  Json demoMenu() {
    return await(state->api().requestJson(QStringLiteral("/api/tenant/pos/menu")));
  }

  void setMenu(Json menu) {
    AppStateProbe(*state).setPosMenu(std::move(menu));
    state->notifyChanged();
  }

  // Opens the screen in a window of the size.
  void open(int width = 1280, int height = 800) {
    screen = std::make_unique<PosScreen>(*state);
    screen->resize(width, height);
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    settleEvents(3);
  }

  template <typename W> W *find(const QString &key) const { return screen->findChild<W *>(key); }
  QWidget *widget(const char *key) const { return find<QWidget>(QString::fromLatin1(key)); }
  // Shown on screen (itself and every parent).
  bool shown(const char *key) const {
    QWidget *w = widget(key);
    return w && w->isVisibleTo(screen.get());
  }
  void click(const char *key) {
    auto *button = find<QAbstractButton>(QString::fromLatin1(key));
    ASSERT_NE(button, nullptr) << key;
    ASSERT_TRUE(button->isEnabled()) << key;
    button->click();
  }
  PosScreenState &pos() const { return screen->state(); }
  // The screen's lookups (customers, marketplaces, open bills) have answered.
  bool lookupsLoaded() const {
    return pos().customers() && pos().marketplaces() && pos().bills() && !pos().billsLoading();
  }
  PosItemGridModel *gridModel() const { return screen->grid()->model(); }
  QStringList gridKeys() const {
    QStringList keys;
    for (int row = 0; row < gridModel()->rowCount(); ++row)
      keys << gridModel()->index(row).data(PosItemGridModel::KeyRole).toString();
    return keys;
  }
  // Taps the tile with the key in the grid.
  void tapTile(const QString &key) {
    const int row = gridModel()->rowOfKey(key);
    ASSERT_GE(row, 0) << key.toStdString();
    const QRect rect = screen->grid()->tileRect(row);
    QTest::mouseClick(screen->grid()->viewport(), Qt::LeftButton, {}, rect.center());
  }

  std::unique_ptr<PosScreen> screen;
};

} // namespace kordal
