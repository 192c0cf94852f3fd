/*
 * Tests the kit's message layer on the KitLayerTest fixture, which supplies the window, its page,
 * the locale gallery, the app state and the window's MessageArea. Snack texts are checked in both
 * locales, then the bar's queue, its self-hiding and its place among the window's children and
 * above an open sheet's buttons. A Messenger taken from a screen keeps working after the screen
 * goes but not after the window. The file ends with plain-text notice strips, row action buttons
 * and the FieldPair layout that follows the window's width. Tests that wait for a bar first set a
 * short or long display time to match the wait.
 */
#include "ui_kit_layer_fixture.h"

#include "support/wait_assert.h"
#include "ui/ui_icons.h"
#include "ui/ui_theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>

namespace kordal {
namespace {

using MessagesTest = KitLayerTest;

TEST_F(MessagesTest, ErrorSnackTexts) {
  // Each case gives the locale, the detail and the snack text; the text is the generic error, " ·
  // ", then the detail, so an empty detail still keeps the separator ("Something went wrong · ").
  struct Case {
    bool bengali;
    QString detail;
    QString expected;
  };
  const Case cases[] = {
      {false, QStringLiteral("Connection refused"),
       QStringLiteral("Something went wrong · Connection refused")},
      {false, QString(), QStringLiteral("Something went wrong · ")},
      {true, QStringLiteral("timeout"), QStringLiteral("কিছু ভুল হয়েছে · timeout")},
      {true, QString(), QStringLiteral("কিছু ভুল হয়েছে · ")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.expected.toStdString());
    // The locale is switched before each case, so the generic text below must follow it.
    gallery.setLocale(c.bengali ? QStringLiteral("bn") : QStringLiteral("en"));
    EXPECT_EQ(genericErrorText(*state),
              c.bengali ? QStringLiteral("কিছু ভুল হয়েছে") : QStringLiteral("Something went wrong"));
    EXPECT_EQ(errorSnackText(*state, c.detail), c.expected);
    // The spy is made before the snack is shown so that the first emission is caught.
    QSignalSpy shown(messages, &MessageArea::messageShown);
    // A short display time lets this case's bar clear before the next case shows its own; without
    // the wait at the end of the loop the next bar would queue behind this one.
    messages->setDisplayTime(1);
    showErrorSnack(page, *state, c.detail);
    ASSERT_TRUE(waitUntil([&] { return !shown.isEmpty(); }));
    // first().first() is the first emission's first argument: the text the bar showed.
    EXPECT_EQ(shown.first().first().toString(), c.expected);
    ASSERT_TRUE(waitUntil([&] { return messages->currentText().isEmpty(); }));
  }
}

TEST_F(MessagesTest, BarsQueueInOrderAndHideByThemselves) {
  // Both bars must pass within the waits below, so display time is kept short.
  messages->setDisplayTime(20);
  QSignalSpy shown(messages, &MessageArea::messageShown);
  showSnack(page, QStringLiteral("Saved"));
  showSnack(page, QStringLiteral("<b>Copied</b>"));
  // While "Saved" is shown, the second snack waits in the queue, which holds only texts not yet
  // shown.
  EXPECT_EQ(messages->currentText(), QStringLiteral("Saved"));
  EXPECT_EQ(messages->queuedTexts(), QStringList{QStringLiteral("<b>Copied</b>")});
  EXPECT_TRUE(messages->isVisible());
  // Outside text is never read as markup.
  auto *label = messages->findChild<QLabel *>(QStringLiteral("message-bar-text"));
  // The tags in "<b>Copied</b>" must therefore show as literal characters later.
  EXPECT_EQ(label->textFormat(), Qt::PlainText);

  // A second emission means the queued bar took over, reusing the same label.
  ASSERT_TRUE(waitUntil([&] { return shown.size() == 2; }));
  EXPECT_EQ(label->text(), QStringLiteral("<b>Copied</b>"));
  // Once the queue is empty the area hides itself and clears its current text.
  ASSERT_TRUE(waitUntil([&] { return !messages->isVisible(); }));
  EXPECT_TRUE(messages->currentText().isEmpty());
  // The bar sits at the bottom of the window, inside it.
  EXPECT_TRUE(window->rect().contains(messages->geometry()));
}

TEST_F(MessagesTest, CapturedMessengerOutlivesTheScreen) {
  auto *screen = new QWidget(page);
  // The messenger refers to the window's MessageArea and not to the screen it was taken from.
  const Messenger messenger = messengerOf(screen);
  EXPECT_EQ(messenger.data(), messages);
  // Deleting the screen leaves the messenger pointing at the area, so the next snack still shows.
  delete screen;
  showSnackOn(messenger, QStringLiteral("Purchase order created"));
  EXPECT_EQ(messages->currentText(), QStringLiteral("Purchase order created"));

  // A messenger whose window has gone shows nothing and does not crash.
  window.reset();
  // After the window goes the messenger reads as null, like a guarded pointer.
  EXPECT_TRUE(messenger.isNull());
  // No expectation follows: the test passes if this call neither shows anything nor crashes.
  showSnackOn(messenger, QStringLiteral("late"));
}

TEST_F(MessagesTest, MessageBarStaysAboveAnOpenLayer) {
  Overlay layer(page);
  layer.open();
  showSnack(page, QStringLiteral("Saved"));
  // A widget's place in its parent's children list is its stacking order, and raising moves it to
  // the end; so a higher index means the bar is drawn above the layer.
  const QObjectList order = window->children();
  EXPECT_GT(order.indexOf(messages), order.indexOf(&layer));
}

// A bar shown over an open sheet stands above its buttons instead of covering Save.
TEST_F(MessagesTest, MessageBarStandsAboveTheButtonsOfAnOpenLayer) {
  // A bottom sheet whose panel holds a field and a centred Save button.
  Overlay layer(page, Overlay::Placement::BottomSheet);
  auto *column = new QVBoxLayout(layer.panel());
  column->addWidget(new QLineEdit);
  auto *save = new QPushButton(QStringLiteral("Save"));
  column->addWidget(save, 0, Qt::AlignHCenter);
  layer.open();
  // The sheet may animate in, so the test waits for Save to be visible before measuring it.
  ASSERT_TRUE(waitFor("the sheet", [&] { return save->isVisible(); }));
  // Save's rectangle in window coordinates, to compare with the bar's geometry.
  const QRect saveBox(save->mapTo(window.get(), QPoint(0, 0)), save->size());
  // Where a bar stands without a layer: 24 px above the bottom, 560 px wide at the centre.
  ASSERT_TRUE(saveBox.intersects(QRect(360, window->height() - 24 - 40, 560, 40)));
  // A long display time keeps the bar on screen while its geometry is checked.
  messages->setDisplayTime(60000);
  showSnack(page, QStringLiteral("Receipt uploaded"));
  ASSERT_TRUE(waitFor("the bar", [&] { return messages->isVisible(); }));
  EXPECT_FALSE(messages->geometry().intersects(saveBox));
  // The bar ends above Save's top edge and is not pushed above the window's top.
  EXPECT_LT(messages->geometry().bottom(), saveBox.top());
  EXPECT_GE(messages->geometry().top(), 0);
}

TEST_F(MessagesTest, NoticeBoxesShowPlainWrappedText) {
  // The text holds "<i>" tags so that the check below shows markup is not interpreted.
  const QString longText = QStringLiteral(
      "Offline — showing the last synced tickets. Kordal Support can only be reached online. "
      "<i>Try again</i> when the connection is back, and your drafts stay on this PC.");
  std::unique_ptr<QWidget> strip(noticeStrip(kitIcon(KitIcon::infoOutline, Qt::black), longText));
  auto *text = strip->findChild<QLabel *>(QStringLiteral("notice-text"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), longText);
  EXPECT_EQ(text->textFormat(), Qt::PlainText);
  EXPECT_TRUE(text->wordWrap());
  ASSERT_TRUE(strip->layout()->hasHeightForWidth());
  // A wrapping label reports a taller height for a narrower width; this proves the wrap reaches
  // the strip's layout.
  EXPECT_GT(strip->layout()->totalHeightForWidth(260), strip->layout()->totalHeightForWidth(900));

  std::unique_ptr<QWidget> lock(lockNotice(QStringLiteral("Only managers can edit roles.")));
  EXPECT_EQ(lock->objectName(), QStringLiteral("lock-notice"));
  EXPECT_EQ(lock->findChild<QLabel *>(QStringLiteral("notice-text"))->text(),
            QStringLiteral("Only managers can edit roles."));
  // lockNotice takes no icon argument yet still shows one.
  EXPECT_FALSE(lock->findChild<QLabel *>(QStringLiteral("notice-icon"))->pixmap().isNull());
}

TEST_F(MessagesTest, RowActionButtonCarriesKeyLabelAndAction) {
  int pressed = 0;
  // rowActionButton takes the icon, the object name, the label for tooltip and accessible name,
  // the action and, optionally, a tint.
  std::unique_ptr<QToolButton> edit(rowActionButton(kitIcon(KitIcon::add, Qt::black),
                                                    QStringLiteral("customer-edit-42"),
                                                    QStringLiteral("Edit"), [&] { ++pressed; }));
  EXPECT_EQ(edit->objectName(), QStringLiteral("customer-edit-42"));
  EXPECT_EQ(edit->toolTip(), QStringLiteral("Edit"));
  EXPECT_EQ(edit->accessibleName(), QStringLiteral("Edit"));
  EXPECT_EQ(edit->iconSize(), QSize(20, 20));
  edit->show();
  // A click runs the action once.
  QTest::mouseClick(edit.get(), Qt::LeftButton);
  EXPECT_EQ(pressed, 1);

  std::unique_ptr<QToolButton> remove(
      rowActionButton(kitIcon(KitIcon::close, Qt::black), QStringLiteral("customer-delete-42"),
                      QStringLiteral("Delete"), {}, themeColor(ColorRole::error)));
  // With an empty action the button is created disabled.
  EXPECT_FALSE(remove->isEnabled());
  // The tint reaches the drawn icon.
  const QImage drawn = remove->icon().pixmap(20, 20).toImage();
  // Scans for one fully opaque pixel whose colour is exactly the error colour, stopping at the
  // first found.
  bool tinted = false;
  for (int y = 0; y < drawn.height() && !tinted; ++y)
    for (int x = 0; x < drawn.width() && !tinted; ++x) {
      const QColor c = drawn.pixelColor(x, y);
      tinted = c.alpha() == 255 && c.rgb() == themeColor(ColorRole::error).rgb();
    }
  EXPECT_TRUE(tinted);
}

TEST_F(MessagesTest, FieldPairStacksOnCompactWindowsAndPairsFromMedium) {
  // At 500 px wide the pair stacks; at 900 it sits side by side; at 599 it stacks again.
  window->resize(500, 700);
  auto *first = new QLineEdit;
  auto *second = new QLineEdit;
  FieldPair *pair = fieldPair(page, first, second);
  // The mode is fixed at construction from the window the page belongs to, before the pair is put
  // in any layout.
  EXPECT_FALSE(pair->sideBySide()); // decided by the context's window before placement
  auto *column = new QVBoxLayout(page);
  column->addWidget(pair);
  column->addStretch(1);
  page->setGeometry(window->rect());
  // Layout and resize events are delivered only when the event loop runs.
  settleEvents(2);

  EXPECT_FALSE(pair->sideBySide());
  EXPECT_EQ(first->width(), pair->width());
  EXPECT_EQ(second->width(), pair->width());
  // QRect::bottom() is y + height − 1, so the field below starts at bottom + 1 plus the gap.
  EXPECT_EQ(second->y(), first->geometry().bottom() + 1 + FieldPair::gap);

  window->resize(900, 700);
  page->setGeometry(window->rect());
  settleEvents(2);
  EXPECT_TRUE(waitUntil([&] { return pair->sideBySide(); }));
  EXPECT_EQ(first->y(), second->y());
  // Splitting an odd width can leave the halves one pixel apart.
  EXPECT_LE(std::abs(first->width() - second->width()), 1);
  EXPECT_EQ(second->x(), first->geometry().right() + 1 + FieldPair::gap);

  window->resize(599, 700);
  page->setGeometry(window->rect());
  settleEvents(2);
  // The switch back may follow a later resize event, hence the wait.
  EXPECT_TRUE(waitUntil([&] { return !(pair->sideBySide()); }));
  EXPECT_GT(second->y(), first->y());
}

} // namespace
} // namespace kordal
