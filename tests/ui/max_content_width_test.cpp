/*
 * Checks that MaxContentWidth caps its child at 1600 pixels wide and centres it in the spare width
 * once the top-level window is wide enough. The cases cover a wrapper that fills the window, one
 * beside a fixed panel, one inside a scroll area and one that is itself the window. The
 * scroll-area case shows that the window's size class decides whether the cap applies, not the
 * wrapper's own width. The last test covers the size-class and text-scale helpers, which read
 * their inputs from a widget's top-level window.
 */
#include "ui/max_content_width.h"
#include "ui/ui_responsive.h"

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QVBoxLayout>

using namespace kordal;

namespace {

// A top-level window whose whole area is a MaxContentWidth.
struct Window {
  Window() {
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    content = new QWidget;
    wrapper = new MaxContentWidth(content);
    layout->addWidget(wrapper);
  }
  // Shows the window only on the first call. Activating the layout afterwards applies the new
  // geometry at once, so the checks read settled sizes without running the event loop.
  void resize(int width) {
    window.resize(width, 700);
    if (!window.isVisible()) window.show();
    window.layout()->activate();
  }
  QWidget window;
  QWidget *content;
  MaxContentWidth *wrapper;
};

} // namespace

TEST(MaxContentWidth, LimitsAndCentresOnExtraLargeWindows) {
  // Each case gives the window width and the expected x and width of the content. The spare width
  // is split evenly: 1920 gives (1920 − 1600) / 2 = 160, and 2561 gives 480 once the odd pixel is
  // dropped.
  const struct {
    int window, x, width;
  } cases[] = {
      {1920, 160, 1600}, {1600, 0, 1600}, {1599, 0, 1599}, {1360, 0, 1360}, {2561, 480, 1600},
  };
  Window w;
  for (const auto &c : cases) {
    w.resize(c.window);
    ASSERT_EQ(w.window.width(), c.window);
    EXPECT_EQ(w.wrapper->width(), c.window);
    EXPECT_EQ(w.content->geometry(), QRect(c.x, 0, c.width, 700)) << c.window;
  }
  EXPECT_EQ(w.wrapper->child(), w.content);
}

TEST(MaxContentWidth, BesideAPanel) {
  QWidget window;
  auto *row = new QHBoxLayout(&window);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto *panel = new QWidget;
  panel->setFixedWidth(300);
  auto *content = new QWidget;
  auto *wrapper = new MaxContentWidth(content);
  row->addWidget(panel);
  row->addWidget(wrapper);
  window.resize(2300, 600);
  window.show();
  window.layout()->activate();
  // The 300-pixel panel leaves 2000 of the 2300 for the wrapper, so the content sits at (2000 −
  // 1600) / 2 = 200.
  EXPECT_EQ(wrapper->width(), 2000);
  EXPECT_EQ(content->geometry(), QRect(200, 0, 1600, 600));
}

TEST(MaxContentWidth, FollowsTheWindowNotItsOwnWidth) {
  // A wide wrapper in a scroll area: the window's class alone decides whether the limit
  // applies, also when the window changes class while the wrapper keeps its width.
  QWidget window;
  auto *layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *scroll = new QScrollArea;
  layout->addWidget(scroll);
  auto *content = new QWidget;
  auto *wrapper = new MaxContentWidth(content);
  wrapper->setFixedSize(2000, 400);
  scroll->setWidget(wrapper);
  window.resize(1500, 600);
  window.show();
  window.layout()->activate();
  wrapper->layout()->activate();
  // At a 1500-pixel window the cap does not apply, so the content fills the wrapper's full fixed
  // 2000 pixels.
  EXPECT_EQ(content->geometry(), QRect(0, 0, 2000, 400));

  // Only the window changes here. The wrapper stays 2000 wide, yet the content is now capped and
  // centred.
  window.resize(1700, 600);
  EXPECT_EQ(wrapper->width(), 2000);
  EXPECT_EQ(content->geometry(), QRect(200, 0, 1600, 400));
  window.resize(1500, 600);
  EXPECT_EQ(content->geometry(), QRect(0, 0, 2000, 400));
}

TEST(MaxContentWidth, ItsOwnWindow) {
  auto *content = new QWidget;
  MaxContentWidth wrapper(content);
  wrapper.resize(1800, 500);
  wrapper.show();
  wrapper.layout()->activate();
  EXPECT_EQ(content->geometry(), QRect(100, 0, 1600, 500));
}

TEST(UiResponsive, WindowSizeAndTextScaleComeFromTheWindow) {
  QWidget window;
  auto *inner = new QWidget(&window);
  inner->resize(100, 100);
  window.resize(1250, 800);
  EXPECT_EQ(windowSizeOf(inner), WindowSize::large);
  EXPECT_EQ(windowSizeOf(nullptr), WindowSize::compact);
  EXPECT_DOUBLE_EQ(textScaleOf(inner), 1.0);
  window.setProperty(kTextScaleProperty, 1.15);
  EXPECT_DOUBLE_EQ(textScaleOf(inner), 1.15);
  // 27.6 equals 24 × 1.15, so the padding grows with the text scale.
  EXPECT_DOUBLE_EQ(pagePadding(inner), 27.6);
  EXPECT_TRUE(isAtLeast(inner, WindowSize::expanded));
  EXPECT_DOUBLE_EQ(largeScreenScale(inner), 1.0);
  // A property value that is not a number makes the scale fall back to 1.0.
  window.setProperty(kTextScaleProperty, QStringLiteral("bad"));
  EXPECT_DOUBLE_EQ(textScaleOf(inner), 1.0);
  window.resize(1700, 800);
  EXPECT_DOUBLE_EQ(largeScreenScale(inner), 1.3);
  // scaledSize still gives 10 for 10 although largeScreenScale is 1.3 at this width.
  EXPECT_DOUBLE_EQ(scaledSize(inner, 10), 10);
}
