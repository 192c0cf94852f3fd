#include "ui_kit_layer_fixture.h"

#include "platform/motion_policy.h"
#include "ui/ui_motion.h"
#include "ui/ui_navigator.h"

#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace kordal {
namespace {

class NavigatorTest : public KitLayerTest {
protected:
  void SetUp() override {
    KitLayerTest::SetUp();
    shell = new QLabel(QStringLiteral("shell"));
    navigator = new Navigator(shell, page);
    navigator->setGeometry(page->rect());
    navigator->show();
  }

  QWidget *makePage(const char *name) {
    auto *p = new QLabel(QString::fromLatin1(name));
    p->setObjectName(QString::fromLatin1(name));
    return p;
  }

  // The part of the window's painted buffer under the widget.
  static QImage onScreen(QWidget *widget) {
    QWidget *top = widget->window();
    const QPoint at = widget->mapTo(top, QPoint(0, 0));
    return top->screen()
        ->grabWindow(top->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }
  static QImage picture(QWidget *widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

  QLabel *shell = nullptr;
  Navigator *navigator = nullptr;
};

TEST_F(NavigatorTest, PushThenPopWithAResult) {
  QWidget *detail = makePage("order-detail");
  QPointer<QWidget> alive(detail);
  auto closed = navigator->push(detail);
  EXPECT_EQ(navigator->currentPage(), detail);
  EXPECT_TRUE(navigator->canPop());
  EXPECT_EQ(Navigator::of(detail), navigator);
  EXPECT_TRUE(detail->isVisible());
  EXPECT_FALSE(shell->isVisible()); // kept underneath with its state

  EXPECT_TRUE(navigator->pop(QVariant(true)));
  const Navigator::Result result = finish(closed);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, QVariant(true));
  EXPECT_EQ(navigator->currentPage(), shell);
  EXPECT_FALSE(navigator->canPop());
  EXPECT_FALSE(navigator->pop());
  EXPECT_TRUE(waitUntil([&] { return alive.isNull(); }));
}

// A pushed or uncovered page is what the navigator shows once the fade ends or is skipped:
// its picture is the page's own, with nothing of the fade or the page below left over, also
// when the page changed while it faded in.
TEST_F(NavigatorTest, PushedAndUncoveredPagesShowAtOnceAfterTheFade) {
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "with motion");
    setReducedMotionOverride(reduced);
    auto *printers = new QLabel(QStringLiteral("Printers"));
    printers->setObjectName(QStringLiteral("printers"));
    printers->setAutoFillBackground(true);
    auto closed = navigator->push(printers);
    if (reduced) {
      EXPECT_TRUE(navigator->findChildren<PageFade *>().isEmpty());
    }
    QTimer::singleShot(40, printers, [printers] { printers->setText(QStringLiteral("Printers · loaded")); });
    ASSERT_TRUE(waitUntil([&] { return navigator->findChildren<PageFade *>().isEmpty(); }, 3000));
    settleEvents(10);
    EXPECT_EQ(printers->text(), QStringLiteral("Printers · loaded"));
    EXPECT_EQ(picture(navigator), picture(printers));
    // What the window really shows (its painted buffer), not only a fresh rendering.
    EXPECT_EQ(onScreen(navigator), picture(printers));

    ASSERT_TRUE(navigator->pop());
    ASSERT_TRUE(waitUntil([&] { return navigator->findChildren<PageFade *>().isEmpty(); }, 3000));
    settleEvents(10);
    EXPECT_EQ(picture(navigator), picture(shell));
    EXPECT_EQ(onScreen(navigator), picture(shell));
    finish(closed);
  }
  setReducedMotionOverride(std::nullopt);
}

TEST_F(NavigatorTest, PopWithoutResultAndRemovedPagesResolveToNone) {
  auto first = navigator->push(makePage("report"));
  navigator->pop();
  EXPECT_FALSE(finish(first).has_value());

  QWidget *page2 = makePage("settings");
  auto second = navigator->push(page2);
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
  ASSERT_TRUE(navigator->replace(form, detail, QVariant(true)));
  const Navigator::Result formResult = finish(formClosed);
  ASSERT_TRUE(formResult.has_value());
  EXPECT_EQ(*formResult, QVariant(true));
  EXPECT_EQ(navigator->currentPage(), detail);
  EXPECT_EQ(navigator->pages(), (QList<QWidget *>{list, detail}));

  // Back from the new page leads to the page that opened the form.
  navigator->pop();
  EXPECT_EQ(navigator->currentPage(), list);
  EXPECT_FALSE(listClosed.isReady());
  navigator->pop(QVariant(QStringLiteral("done")));
  EXPECT_EQ(*finish(listClosed), QVariant(QStringLiteral("done")));

  // A page that is not in the stack is not replaced; the replacement is dropped.
  QPointer<QWidget> stray(makePage("stray"));
  EXPECT_FALSE(navigator->replace(shell, stray));
  EXPECT_TRUE(stray.isNull());
}

TEST_F(NavigatorTest, PopPageClosesThePagesAboveIt) {
  QWidget *a = makePage("a");
  auto aClosed = navigator->push(a);
  auto bClosed = navigator->push(makePage("b"));
  EXPECT_TRUE(navigator->popPage(a, QVariant(7)));
  EXPECT_FALSE(finish(bClosed).has_value());
  EXPECT_EQ(*finish(aClosed), QVariant(7));
  EXPECT_EQ(navigator->currentPage(), shell);
}

TEST_F(NavigatorTest, DestroyingTheNavigatorResolvesItsAwaiters) {
  auto closed = navigator->push(makePage("kds"));
  delete navigator;
  navigator = nullptr;
  EXPECT_FALSE(finish(closed).has_value());
}

} // namespace
} // namespace kordal
