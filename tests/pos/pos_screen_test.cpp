// The POS screen over the demo restaurant: what the body shows, search and the two filters,
// the kitchen filter's entries, wide and narrow arrangements, and which changes rebuild it.

#include "pos_screen_fixture.h"

#include "core/async.h"
#include "features/pos/pos_categories.h"
#include "features/pos/pos_item_grid.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_responsive.h"
#include "ui/ui_skeleton.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

namespace kordal {
namespace {

class PosScreenLayoutTest : public PosScreenTest {
protected:
  QWidget *bodyPage() const { return screen->findChild<QStackedWidget *>()->currentWidget(); }
  QString noMatchText() const {
    auto *label = find<QLabel>(QStringLiteral("pos-no-match"));
    return label ? label->text() : QStringLiteral("<none>");
  }
};

TEST_F(PosScreenLayoutTest, BodyFollowsItemsMenuAndLoading) {
  // No menu, nothing running: the offline empty state with its sync button.
  setMenu(Json::object());
  open();
  EXPECT_EQ(bodyPage()->objectName(), QStringLiteral("pos-offline-empty"));
  auto *sync = find<QPushButton>(QStringLiteral("pos-offline-sync"));
  ASSERT_NE(sync, nullptr);
  EXPECT_EQ(sync->text(), QStringLiteral("Sync offline data"));
  EXPECT_EQ(sync->isEnabled(), state->isOnline());

  // A refresh runs: the placeholder grid with the grid's columns.
  AppStateProbe(*state).setRefreshing(true);
  state->notifyChanged();
  auto *skeleton = dynamic_cast<SkeletonGrid *>(bodyPage());
  ASSERT_NE(skeleton, nullptr);
  EXPECT_EQ(skeleton->count(), 8);
  EXPECT_EQ(skeleton->columns(), screen->grid()->metrics().columns);
  AppStateProbe(*state).setRefreshing(false);

  // The menu arrives: the grid in menu order.
  setMenu(demoMenu());
  EXPECT_EQ(bodyPage(), screen->grid());
  ASSERT_EQ(gridModel()->rowCount(), 10);
  EXPECT_EQ(gridKeys().front(), QStringLiteral("pos-item-101"));

  // Filters leave nothing: no match, even while a refresh runs.
  AppStateProbe(*state).setRefreshing(true);
  state->notifyChanged();
  QTest::keyClicks(find<QLineEdit>(QStringLiteral("pos-search")), QStringLiteral("zzz"));
  EXPECT_EQ(bodyPage(), widget("pos-no-match")->parentWidget());
  // Two kitchens: the filter is on screen and the text names it.
  EXPECT_EQ(noMatchText(),
            QStringLiteral("No dishes match. Try another kitchen, category or search."));
  AppStateProbe(*state).setRefreshing(false);
}

TEST_F(PosScreenLayoutTest, OfflineEmptyButtonIsDisabledOffline) {
  setMenu(Json::object());
  goOffline();
  open();
  auto *sync = find<QPushButton>(QStringLiteral("pos-offline-sync"));
  ASSERT_NE(sync, nullptr);
  EXPECT_FALSE(sync->isEnabled());
  EXPECT_EQ(find<QLabel>(QStringLiteral("pos-status"))->text(),
            QStringLiteral("Offline menu & queue active"));
}

TEST_F(PosScreenLayoutTest, OneKitchenHasNoFilterAndAPlainNoMatchText) {
  Json menu = demoMenu();
  menu["kitchens"] = Json::array({menu["kitchens"][0]});
  Json items = Json::array();
  for (const Json &item : menu["items"])
    if (item["kitchenId"] == 1) items.push_back(item);
  menu["items"] = items;
  setMenu(menu);
  open();
  EXPECT_FALSE(shown("pos-kitchen"));
  QTest::keyClicks(find<QLineEdit>(QStringLiteral("pos-search")), QStringLiteral("zzz"));
  EXPECT_EQ(noMatchText(), QStringLiteral("No dishes match. Try another category or search."));
}

TEST_F(PosScreenLayoutTest, SearchKitchenAndCategoryFilterTheGrid) {
  setMenu(demoMenu());
  open();
  auto *search = find<QLineEdit>(QStringLiteral("pos-search"));
  QTest::keyClicks(search, QStringLiteral("BIRY"));
  EXPECT_EQ(gridKeys(), QStringList{QStringLiteral("pos-item-101")});
  EXPECT_EQ(pos().search(), QStringLiteral("BIRY"));
  search->clear();
  QTest::keyClicks(search, QStringLiteral(" "));
  // Only names with a space.
  EXPECT_EQ(gridKeys(), (QStringList{"pos-item-101", "pos-item-102", "pos-item-103", "pos-item-104",
                                     "pos-item-107", "pos-item-108", "pos-item-110"}));
  search->clear();
  pos().setSearch({});

  // The kitchen filter: all, then one entry per kitchen (no "My kitchens").
  ASSERT_TRUE(shown("pos-kitchen"));
  auto *filter = find<detail::KitchenFilter>(QStringLiteral("pos-kitchen"));
  QStringList actions;
  for (QAction *action : filter->entryMenu()->actions()) actions << action->objectName();
  EXPECT_EQ(actions, (QStringList{"pos-kitchen-0", "pos-kitchen-1", "pos-kitchen-2"}));
  EXPECT_EQ(filter->toolTip(), QStringLiteral("Filter by kitchen"));
  filter->entryMenu()->actions()[2]->trigger();
  EXPECT_EQ(pos().kitchenFilter(), 2);
  EXPECT_EQ(gridKeys(), (QStringList{"pos-item-107", "pos-item-108", "pos-item-110"}));
  EXPECT_TRUE(filter->entryMenu()->actions()[2]->isChecked());
  // Only the drinks kitchen's category is offered.
  QStringList chips;
  for (QPushButton *chip : screen->findChild<detail::Categories *>()->chipButtons())
    chips << chip->objectName();
  EXPECT_EQ(chips, (QStringList{"pos-category-all", "pos-category-4"}));

  // Back to all kitchens, then a category chip.
  filter->entryMenu()->actions()[0]->trigger();
  click("pos-category-3");
  EXPECT_EQ(pos().categoryId(), 3);
  EXPECT_EQ(gridKeys(), (QStringList{"pos-item-105", "pos-item-106"}));
  // A kitchen without that category drops the chosen category.
  filter->entryMenu()->actions()[2]->trigger();
  EXPECT_EQ(pos().categoryId(), std::nullopt);
  click("pos-category-all");
  EXPECT_EQ(gridModel()->rowCount(), 3);
}

TEST_F(PosScreenLayoutTest, OutsideNamesWithAnAmpersandShowWholeOnButtonsAndMenus) {
  // Categories, kitchens and marketplaces of the demo plus a payment method, all with "&".
  Json menu = demoMenu();
  menu["paymentMethods"] =
      Json::array({Json{{"id", 7}, {"name", "Cash & Card"}, {"type", "cash"}, {"isActive", true}}});
  server.withStore([](Json &store) { store["marketplaces"][0]["name"] = "Food & Co"; });
  setMenu(menu);
  open();
  auto *category = find<QPushButton>(QStringLiteral("pos-category-1"));
  ASSERT_NE(category, nullptr);
  EXPECT_EQ(category->text(), QStringLiteral("Rice && Biryani"));
  auto *filter = find<detail::KitchenFilter>(QStringLiteral("pos-kitchen"));
  ASSERT_NE(filter, nullptr);
  QAction *tea = nullptr;
  for (QAction *action : filter->entryMenu()->actions())
    if (action->objectName() == QLatin1String("pos-kitchen-2")) tea = action;
  ASSERT_NE(tea, nullptr);
  EXPECT_EQ(tea->text(), QStringLiteral("Tea && drinks"));

  click("pos-type-delivery");
  QPushButton *marketplace = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    marketplace = find<QPushButton>(QStringLiteral("pos-marketplace-1"));
    return marketplace != nullptr;
  }));
  EXPECT_EQ(marketplace->text(), QStringLiteral("Food && Co"));

  pos().addToCart(CartKey{105, std::nullopt, QString()}, 1);
  fireAndForget(pos().openCheckout(), QStringLiteral("test"));
  QPointer<FormSheet> sheet;
  ASSERT_TRUE(waitUntil([&] {
    sheet = screen->findChild<FormSheet *>();
    return sheet && sheet->isOpen();
  }));
  auto *tile = sheet->findChild<QToolButton *>(QStringLiteral("pos-pay-method-7"));
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->text(), QStringLiteral("Cash && Card"));
  EXPECT_EQ(tile->accessibleName(), QStringLiteral("Cash & Card"));
  sheet->dismiss();
  ASSERT_TRUE(waitUntil([&] { return !sheet; }));
}

TEST_F(PosScreenLayoutTest, KitchenFilterEntriesAndLabels) {
  open();
  detail::KitchenFilter filter(*state);
  const QList<PosKitchenEntry> entries = {{3, QStringLiteral("Grill")}, {7, QString()}};
  filter.setEntries(entries, true, -1);
  QStringList labels;
  for (QAction *action : filter.entryMenu()->actions()) labels << action->text();
  EXPECT_EQ(labels, (QStringList{"All kitchens", "My kitchens", "Grill", "Kitchen 7"}));
  EXPECT_TRUE(filter.entryMenu()->actions()[1]->isChecked());
  EXPECT_TRUE(filter.property("active").toBool());
  // A value no entry has shows all kitchens, drawn plain.
  filter.setEntries(entries, false, 9);
  EXPECT_EQ(filter.entryMenu()->actions().size(), 3);
  EXPECT_TRUE(filter.entryMenu()->actions()[0]->isChecked());
  EXPECT_FALSE(filter.property("active").toBool());
  await(state->toggleLocale());
  filter.setEntries(entries, false, 7);
  EXPECT_EQ(filter.entryMenu()->actions()[2]->text(), QStringLiteral("কিচেন 7"));
  EXPECT_EQ(filter.entryMenu()->actions()[0]->text(), QStringLiteral("সব কিচেন"));

  // The user's kitchens among the entries, for the state's filter.
  EXPECT_EQ(PosScreen::myKitchensAmong({7, 8}, entries), (QSet<qint64>{7}));
  EXPECT_EQ(PosScreen::myKitchensAmong({}, entries), QSet<qint64>{});
}

TEST_F(PosScreenLayoutTest, CrossingTheExpandedWidthMovesTheCartAndKeepsIt) {
  setMenu(demoMenu());
  open(1280, 800);
  EXPECT_TRUE(screen->wide());
  EXPECT_TRUE(screen->cartPanel()->isVisible());
  EXPECT_FALSE(shown("pos-cart-button"));
  EXPECT_FALSE(shown("pos-bills-rail-slot"));

  screen->resize(700, 800);
  auto *button = find<QPushButton>(QStringLiteral("pos-cart-button"));
  ASSERT_TRUE(waitUntil(
      [&] { return !screen->wide() && !screen->cartPanel()->isVisible() && button->isVisible(); }));
  EXPECT_FALSE(button->isEnabled()); // empty cart
  tapTile(QStringLiteral("pos-item-104"));
  tapTile(QStringLiteral("pos-item-104"));
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(button->text(), QStringLiteral("2 · ৳462"));

  // The sheet shows the same cart and follows it.
  button->click();
  ASSERT_NE(screen->sheetCart(), nullptr);
  EXPECT_EQ(screen->sheetCart()->findChild<QLabel *>(QStringLiteral("pos-cart-count"))->text(),
            QStringLiteral("2 items"));
  tapTile(QStringLiteral("pos-item-104"));
  EXPECT_EQ(screen->sheetCart()->findChild<QLabel *>(QStringLiteral("pos-cart-count"))->text(),
            QStringLiteral("3 items"));

  // Wide again: the sheet goes, the panel shows the same lines.
  screen->resize(1280, 800);
  ASSERT_TRUE(waitUntil([&] {
    return screen->wide() && screen->sheetCart() == nullptr && screen->cartPanel()->isVisible();
  }));
  EXPECT_EQ(screen->cartPanel()->findChild<QLabel *>(QStringLiteral("pos-cart-count"))->text(),
            QStringLiteral("3 items"));
  EXPECT_FALSE(button->isVisible());
}

TEST_F(PosScreenLayoutTest, OpeningTheBillsRailKeepsTheGridsColumns) {
  setMenu(demoMenu());
  // A 1440 window less the sidebar: 780 beside the strip and the cart, 544 with the rail open.
  open(1184, 800);
  const PosGridMetrics closed = screen->grid()->metrics();
  const QRect firstClosed = screen->grid()->tileRect(1);
  click("pos-bills-open");
  ASSERT_TRUE(waitUntil([&] {
    return shown("pos-bills") && screen->grid()->metrics().tileWidth != closed.tileWidth;
  }));
  const PosGridMetrics opened = screen->grid()->metrics();
  EXPECT_EQ(closed.columns, 3);
  EXPECT_EQ(opened.columns, closed.columns);
  // The second tile stays on the first row, only narrower.
  EXPECT_EQ(screen->grid()->tileRect(1).top(), firstClosed.top());
  EXPECT_LT(opened.tileWidth, closed.tileWidth);
  click("pos-bills-close");
  ASSERT_TRUE(waitUntil([&] { return screen->grid()->metrics().tileWidth == closed.tileWidth; }));
  EXPECT_EQ(screen->grid()->metrics().columns, closed.columns);
}

TEST_F(PosScreenLayoutTest, TheSmallestWindowKeepsTheCartAndTheSearchWhole) {
  setMenu(demoMenu());
  // The 960 window less the collapsed sidebar, at both text sizes.
  for (const double scale : {1.0, 1.15}) {
    await(state->setTextScale(scale));
    open(872, 680);
    screen->setProperty(kTextScaleProperty, scale);
    screen->resize(873, 680);
    screen->resize(872, 680);
    click("pos-bills-open");
    const auto cartBox = [&] {
      return QRect(screen->cartPanel()->mapTo(screen.get(), QPoint()), screen->cartPanel()->size());
    };
    ASSERT_TRUE(waitUntil([&] { return shown("pos-bills") && screen->rect().contains(cartBox()); }))
        << scale << " cart at " << cartBox().x() << "+" << cartBox().width();
    for (const char *key :
         {"pos-discount", "pos-service-charge", "pos-submit", "pos-type-delivery"}) {
      QWidget *w = widget(key);
      ASSERT_NE(w, nullptr) << key;
      const QRect box(w->mapTo(screen.get(), QPoint()), w->size());
      EXPECT_TRUE(screen->rect().contains(box)) << scale << " " << key;
    }
    const QWidget *search = widget("pos-search");
    const QWidget *printers = widget("pos-printers");
    EXPECT_FALSE(search->geometry().intersects(printers->geometry())) << scale;
    EXPECT_GE(search->width(), static_cast<int>(scaledSize(120, scale))) << scale;
    screen.reset();
    settleEvents(2);
  }
}

TEST_F(PosScreenLayoutTest, OnlyTheFiveValuesRebuildTheScreen) {
  setMenu(demoMenu());
  open();
  // The screen's own loaders finish first.
  ASSERT_TRUE(waitUntil([&] { return lookupsLoaded(); }));
  int settled = -1;
  while (settled != screen->rebuildCount()) {
    settled = screen->rebuildCount();
    settleEvents(30);
  }
  const int before = screen->rebuildCount();
  // An orders poll and a notification change other fields of the state.
  AppStateProbe(*state).setOrders(Json::array({Json{{"id", 9}}}));
  state->notifyChanged();
  AppStateProbe(*state).setNotifications(Json::array({Json{{"id", 3}}}));
  state->notifyChanged();
  settleEvents(3);
  EXPECT_EQ(screen->rebuildCount(), before);
  // Kitchen print notifications that leave its kitchens as they were change nothing either.
  for (int i = 0; i < 10; ++i) Q_EMIT state->kitchenPrint().changed();
  settleEvents(3);
  EXPECT_EQ(screen->rebuildCount(), before);

  // The language is one of them: every label changes at once.
  await(state->toggleLocale());
  EXPECT_GT(screen->rebuildCount(), before);
  EXPECT_EQ(find<QLabel>(QStringLiteral("pos-title"))->text(), QStringLiteral("পয়েন্ট অব সেল"));
  EXPECT_EQ(find<QLineEdit>(QStringLiteral("pos-search"))->placeholderText(),
            QStringLiteral("আইটেম খুঁজুন"));
  EXPECT_EQ(find<QPushButton>(QStringLiteral("pos-category-all"))->text(), QStringLiteral("সব"));
}

TEST_F(PosScreenLayoutTest, ATapAddsADishOrOpensItsOptions) {
  setMenu(demoMenu());
  open();
  tapTile(QStringLiteral("pos-item-103")); // no options
  EXPECT_EQ(pos().cartQuantityOf(103), 1);
  const int row = gridModel()->rowOfKey(QStringLiteral("pos-item-103"));
  EXPECT_EQ(gridModel()->index(row).data(PosItemGridModel::QuantityRole).toInt(), 1);

  tapTile(QStringLiteral("pos-item-101")); // variations and add-ons
  EXPECT_TRUE(waitUntil([&] { return widget("pos-item-options") != nullptr; }));
  EXPECT_EQ(pos().cartQuantityOf(101), 0);
  click("pos-option-add");
  EXPECT_TRUE(waitUntil([&] { return pos().cartQuantityOf(101) == 1; }));
  EXPECT_EQ(pos().cart().lines().back().key, (CartKey{101, 1002, QString()}));
}

} // namespace
} // namespace kordal
