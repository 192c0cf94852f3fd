/*
 * Tests Navigator, which stacks pages over a root shell page. push returns an awaitable that
 * resolves with the result passed to pop, popPage or replace, or with no value when the page is
 * closed without one, is deleted or the navigator is destroyed. The fixture builds the navigator
 * over the whole page with a label as shell. One test compares the rendered page with the window
 * system's buffer to prove that no fade cover or stale content is left after a transition.
 */
#include "ui_kit_layer_fixture.h"

#include "platform/motion_policy.h"
#include "ui/ui_motion.h"
#include "ui/ui_navigator.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kordal {
namespace {

class NavigatorTest : public KitLayerTest {
protected:
  void SetUp() override {
    KitLayerTest::SetUp();
    shell = new QLabel(QStringLiteral("shell"));
    // The shell is the root page; it is never popped and is not listed in pages().
    navigator = new Navigator(shell, page);
    navigator->setGeometry(page->rect());
    navigator->show();
  }

  QWidget *makePage(const char *name) {
    auto *p = new QLabel(QString::fromLatin1(name));
    p->setObjectName(QString::fromLatin1(name));
    return p;
  }

  // The part of the window's painted buffer under the widget: what the screen shows.
  static QImage onScreen(QWidget *widget) {
    QWidget *top = widget->window();
    const QPoint at = widget->mapTo(top, QPoint(0, 0));
    return top->screen()
        ->grabWindow(top->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }
  static QImage picture(QWidget *widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  // A PageFade child exists only while a transition is running.
  bool fading() const { return !navigator->findChildren<PageFade *>().isEmpty(); }

  QLabel *shell = nullptr;
  Navigator *navigator = nullptr;
};

TEST_F(NavigatorTest, PushThenPopWithAResult) {
  QWidget *detail = makePage("order-detail");
  QPointer<QWidget> alive(detail);
  // closed resolves when the page leaves the stack; the fixture's finish waits for it.
  auto closed = navigator->push(detail);
  EXPECT_EQ(navigator->currentPage(), detail);
  EXPECT_TRUE(navigator->canPop());
  EXPECT_EQ(Navigator::of(detail), navigator);
  EXPECT_TRUE(detail->isVisible());
  // The shell is hidden, not destroyed, so its state survives the push.
  EXPECT_FALSE(shell->isVisible()); // kept underneath with its state

  EXPECT_TRUE(navigator->pop(QVariant(true)));
  const Navigator::Result result = finish(closed);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, QVariant(true));
  EXPECT_EQ(navigator->currentPage(), shell);
  EXPECT_FALSE(navigator->canPop());
  // pop on the root returns false and changes nothing.
  EXPECT_FALSE(navigator->pop());
  // The popped page is destroyed but not necessarily at once, hence the wait.
  EXPECT_TRUE(waitUntil([&] { return alive.isNull(); }));
}

// A pushed or uncovered page fills the navigator once the fade ends or is skipped: the window
// shows the page itself, with no cover left over, and a click lands on the page's button.
TEST_F(NavigatorTest, PushedAndUncoveredPagesShowWholeAfterTheFade) {
  // An opaque shell makes its picture comparable with what the window shows.
  shell->setAutoFillBackground(true);
  // The same steps run with motion, where a fade plays, and without, where it is skipped.
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "with motion");
    setReducedMotionOverride(reduced);
    settleEvents(5);

    auto *printers = new QWidget;
    printers->setObjectName(QStringLiteral("printers"));
    printers->setAutoFillBackground(true);
    QPalette palette = printers->palette();
    // A distinct background makes any left-over shell or cover show up in the pixel comparisons.
    palette.setColor(QPalette::Window, QColor(0x20, 0x60, 0xa0));
    printers->setPalette(palette);
    auto *column = new QVBoxLayout(printers);
    auto *add = new QPushButton(QStringLiteral("Add printer"));
    column->addStretch(1);
    column->addWidget(add);
    int clicks = 0;
    QObject::connect(add, &QPushButton::clicked, [&clicks] { ++clicks; });

    auto closed = navigator->push(printers);
    // Sized at once: the layout has already been laid out when the page is shown.
    EXPECT_EQ(printers->geometry(), navigator->rect());
    EXPECT_EQ(fading(), !reduced);
    ASSERT_TRUE(waitUntil([&] { return !fading(); }, 3000));
    settleEvents(10);
    EXPECT_EQ(printers->geometry(), navigator->rect());
    EXPECT_EQ(picture(navigator), picture(printers));
    // Both the rendered navigator and the screen must match the page alone.
    EXPECT_EQ(onScreen(navigator), picture(printers));
    const QPoint centre = add->mapTo(window.get(), add->rect().center());
    // The click must reach the button itself, so no transparent cover may remain above it.
    EXPECT_EQ(window->childAt(centre), add);
    QTest::mouseClick(window->childAt(centre), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);

    ASSERT_TRUE(navigator->pop());
    EXPECT_EQ(fading(), !reduced);
    ASSERT_TRUE(waitUntil([&] { return !fading(); }, 3000));
    settleEvents(10);
    EXPECT_EQ(shell->geometry(), navigator->rect());
    EXPECT_EQ(picture(navigator), picture(shell));
    EXPECT_EQ(onScreen(navigator), picture(shell));
    finish(closed);
  }
  // Restores the system's motion setting for the tests that follow.
  setReducedMotionOverride(std::nullopt);
}

TEST_F(NavigatorTest, PopWithoutResultAndRemovedPagesResolveToNone) {
  auto first = navigator->push(makePage("report"));
  navigator->pop();
  EXPECT_FALSE(finish(first).has_value());

  QWidget *page2 = makePage("settings");
  auto second = navigator->push(page2);
  // Deleting a pushed page removes it from the stack, resolves its awaiter with no value and
  // uncovers the shell.
  delete page2;
  EXPECT_FALSE(finish(second).has_value());
  EXPECT_EQ(navigator->currentPage(), shell);
}

TEST_F(NavigatorTest, ReplaceCompletesTheOriginalAwaiterAtOnce) {
  QWidget *list = makePage("purchase-orders");
  auto listClosed = navigator->push(list);
  QWidget *form = makePage("purchase-order-form");
  auto formClosed = navigator->push(form);

  QWidget *detail = makePage("purchase-order-detail");
  // replace swaps form for detail in place and completes form's awaiter with the given value at
  // once.
  ASSERT_TRUE(navigator->replace(form, detail, QVariant(true)));
  const Navigator::Result formResult = finish(formClosed);
  ASSERT_TRUE(formResult.has_value());
  EXPECT_EQ(*formResult, QVariant(true));
  EXPECT_EQ(navigator->currentPage(), detail);
  EXPECT_EQ(navigator->pages(), (QList<QWidget *>{list, detail}));

  // Back from the new page leads to the page that opened the form.
  navigator->pop();
  EXPECT_EQ(navigator->currentPage(), list);
  // Popping detail does not resolve list's awaiter, which waits for list's own pop.
  EXPECT_FALSE(listClosed.isReady());
  navigator->pop(QVariant(QStringLiteral("done")));
  EXPECT_EQ(*finish(listClosed), QVariant(QStringLiteral("done")));

  // A page that is not in the stack is not replaced; the replacement is dropped.
  QPointer<QWidget> stray(makePage("stray"));
  // The shell is not in pages(), so the replace is refused, and the page offered in its place is
  // deleted.
  EXPECT_FALSE(navigator->replace(shell, stray));
  EXPECT_TRUE(stray.isNull());
}

TEST_F(NavigatorTest, PopPageClosesThePagesAboveIt) {
  QWidget *a = makePage("a");
  auto aClosed = navigator->push(a);
  auto bClosed = navigator->push(makePage("b"));
  // b, above a, closes with no value, while a receives 7.
  EXPECT_TRUE(navigator->popPage(a, QVariant(7)));
  EXPECT_FALSE(finish(bClosed).has_value());
  EXPECT_EQ(*finish(aClosed), QVariant(7));
  EXPECT_EQ(navigator->currentPage(), shell);
}

TEST_F(NavigatorTest, DestroyingTheNavigatorResolvesItsAwaiters) {
  auto closed = navigator->push(makePage("kds"));
  // Destruction resolves pending awaiters with no value instead of leaving them hanging.
  delete navigator;
  navigator = nullptr;
  EXPECT_FALSE(finish(closed).has_value());
}

} // namespace
} // namespace kordal
