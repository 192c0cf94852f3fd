#include "ui_kit_layer_fixture.h"

#include "ui/ui_navigator.h"

#include <QLabel>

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
