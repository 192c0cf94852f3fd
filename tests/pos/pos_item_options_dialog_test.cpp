/*
 * Drives the item options dialog that showItemOptionsDialog opens. It returns a coroutine task
 * that resolves to the picked options, or to nullopt when closed without adding. Each test starts
 * the task, finds the dialog's rows and buttons by object name while it is pending, clicks them,
 * and reads the answer with finish. kBurger holds two variations and two addons, with cent prices,
 * so price sums and rounding can be traced. One test then feeds the answer to a PosCart to check
 * that a pick becomes one cart line.
 */
#include "ui/ui_kit_layer_fixture.h"

#include "features/pos/pos_item_options_dialog.h"

#include <QLabel>
#include <QPushButton>

namespace kordal::detail {
namespace {

Json j(std::string_view text) { return Json::parse(text); }

// Variation 2 is the default at 300. Variation 1 is priced by finalPrice 200.4. The addons cost
// 50.25 and 30, so totals carry cents.
const char *const kBurger = R"({
  "id": 7, "name": "Burger", "hasVariations": true,
  "variations": [
    {"id": 1, "name": "Small", "finalPrice": 200.4},
    {"id": 2, "name": "Regular", "price": 300, "isDefault": true}
  ],
  "addons": [
    {"id": 12, "name": "Bacon", "price": 50.25},
    {"id": 3, "name": "Cheese", "price": 30}
  ]
})";

class ItemOptionsDialogTest : public KitLayerTest {
protected:
  // The task stays pending while the dialog is open; callers keep it and pass it to finish.
  QCoro::Task<std::optional<PosItemOptions>> open(const char *item) {
    return showItemOptionsDialog(page, *state, j(item));
  }
  ItemOptionsDialog *dialog() const { return find<ItemOptionsDialog>("pos-item-options"); }
  QWidget *row(const char *key) const { return find<QWidget>(key); }
  QPushButton *button(const char *key) const { return find<QPushButton>(key); }
  // Clicks just inside the row's top-left corner; a missing row fails the helper with its key.
  void tap(const char *key) {
    QWidget *w = row(key);
    ASSERT_NE(w, nullptr) << key;
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, 8));
  }
};

TEST_F(ItemOptionsDialogTest, PickBecomesOneCartLine) {
  auto answer = open(kBurger);
  ASSERT_NE(dialog(), nullptr);
  for (const char *key :
       {"pos-option-variation-1", "pos-option-variation-2", "pos-option-addon-12",
        "pos-option-addon-3", "pos-option-less", "pos-option-more", "pos-option-add"})
    EXPECT_NE(row(key), nullptr) << key;
  EXPECT_EQ(dialog()->selectedVariation(), 2); // the default is preselected
  // At quantity 1 the decrease button is disabled, and the button shows the default variation's
  // 300.
  EXPECT_FALSE(button("pos-option-less")->isEnabled());
  EXPECT_EQ(button("pos-option-less")->toolTip(), QStringLiteral("Decrease quantity"));
  EXPECT_EQ(button("pos-option-more")->toolTip(), QStringLiteral("Increase quantity"));
  EXPECT_TRUE(button("pos-option-add")->text().endsWith(QStringLiteral("৳300")));

  tap("pos-option-variation-1");
  tap("pos-option-addon-12");
  tap("pos-option-addon-3");
  // The second tap on addon 3 turns it off and the third turns it back on, so addon 3 ends
  // selected.
  tap("pos-option-addon-3"); // off again
  tap("pos-option-addon-3");
  QTest::mouseClick(button("pos-option-more"), Qt::LeftButton);
  QTest::mouseClick(button("pos-option-more"), Qt::LeftButton);
  EXPECT_TRUE(button("pos-option-less")->isEnabled());
  EXPECT_EQ(dialog()->quantity(), 3);
  // (200.40 + 50.25 + 30) × 3 = 841.95, shown in whole taka.
  EXPECT_DOUBLE_EQ(dialog()->unitPrice(), 280.65);
  const QString addText = button("pos-option-add")->text();
  EXPECT_TRUE(addText.startsWith(QStringLiteral("Add to order"))) << addText.toStdString();
  EXPECT_TRUE(addText.endsWith(QStringLiteral("৳842"))) << addText.toStdString();

  QTest::mouseClick(button("pos-option-add"), Qt::LeftButton);
  const std::optional<PosItemOptions> picked = finish(answer);
  ASSERT_TRUE(picked.has_value());
  EXPECT_EQ(displayId(picked->variation), 1);
  // Addon ids come back in ascending order even though addon 12 was tapped first.
  EXPECT_EQ(picked->addonIds, (std::vector<qint64>{3, 12}));
  EXPECT_EQ(picked->quantity, 3);
  EXPECT_TRUE(waitUntil([&] { return topLayer() == nullptr; }));

  PosCart cart;
  const Json item = j(kBurger);
  // The cart key's addon part joins the sorted ids with commas. The cart's unit price matches the
  // dialog's.
  const CartKey key = cart.addItem(item, picked->variation, picked->addonIds, picked->quantity);
  EXPECT_EQ(key, (CartKey{7, 1, QStringLiteral("3,12")}));
  ASSERT_EQ(cart.size(), 1);
  EXPECT_EQ(cart.quantityOf(key), 3);
  EXPECT_DOUBLE_EQ(cartUnitPrice(item, key.variationId, key.addonKey), 280.65);
}

TEST_F(ItemOptionsDialogTest, ClosingWithoutAddingGivesNothing) {
  // Tapping outside and pressing Escape both resolve to nullopt and remove the dialog.
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way);
    auto answer = open(kBurger);
    ASSERT_NE(dialog(), nullptr);
    if (way == 0) tapOutside();
    if (way == 1) QTest::keyClick(dialog(), Qt::Key_Escape);
    EXPECT_FALSE(finish(answer).has_value());
    EXPECT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
  }
}

// hasVariations is set but the list is empty. So there are no variation rows and nothing is
// preselected, and Add is enabled at once.
TEST_F(ItemOptionsDialogTest, FlaggedItemWithoutVariationsAddsAtOnce) {
  auto answer = open(R"({"id": 5, "name": "Tea", "finalPrice": 20, "hasVariations": true,
                         "variations": [], "addons": [{"id": 1, "name": "Milk", "price": 5}]})");
  EXPECT_EQ(row("pos-option-variation-1"), nullptr);
  EXPECT_NE(row("pos-option-addon-1"), nullptr);
  EXPECT_EQ(dialog()->selectedVariation(), std::nullopt);
  EXPECT_TRUE(button("pos-option-add")->isEnabled());
  QTest::mouseClick(button("pos-option-add"), Qt::LeftButton);
  const auto picked = finish(answer);
  ASSERT_TRUE(picked.has_value());
  // Milk was never tapped, so no addon is sent, and the missing variation comes back as JSON null.
  EXPECT_TRUE(picked->variation.is_null());
  EXPECT_TRUE(picked->addonIds.empty());
  EXPECT_EQ(picked->quantity, 1);
}

TEST_F(ItemOptionsDialogTest, TextsFollowTheLanguage) {
  auto answer = open(kBurger);
  // Changing the locale while the dialog is open relabels its button and tooltips in place.
  gallery.setLocale(QStringLiteral("bn"));
  EXPECT_TRUE(waitUntil([&] {
    return button("pos-option-add")->text().startsWith(QStringLiteral("অর্ডারে যোগ করুন"));
  })) << button("pos-option-add")->text().toStdString();
  EXPECT_EQ(button("pos-option-more")->toolTip(), QStringLiteral("পরিমাণ বাড়ান"));
  // Dismissing from code resolves the task to nullopt, the same as closing by hand.
  dialog()->dismiss();
  EXPECT_FALSE(finish(answer).has_value());
}

} // namespace
} // namespace kordal::detail
