/*
 * Tests the motion helpers: the reduced-motion policy and its readers of system settings,
 * motionDuration, the StaggerIn entrance, HoverTap scaling and the PageFade cross-fade. The policy
 * answer is cached, so tests either force it with setReducedMotionOverride or reset the cache
 * after changing the environment. The fixture clears both afterwards, and the other tests then
 * read the system setting again. Under reduced motion each effect skips its animation and lands on
 * its end state at once.
 */
#include "platform/motion_policy.h"
#include "ui/ui_motion.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QTest>

using namespace kordal;

namespace {

// Runs each test with a fixed reduced-motion answer and the system's again afterwards.
class MotionTest : public ::testing::Test {
protected:
  // Clearing the override alone would leave a cached answer behind; both are reset.
  void TearDown() override {
    setReducedMotionOverride(std::nullopt);
    resetReducedMotionCache();
  }
};

// Sends Enter and Leave as plain events and mouse events at (5, 5) with the left button. A release
// reports no buttons held, matching a real release.
void send(QWidget *target, QEvent::Type type) {
  if (type == QEvent::Enter || type == QEvent::Leave) {
    QEvent event(type);
    QApplication::sendEvent(target, &event);
    return;
  }
  QMouseEvent event(type, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

} // namespace

TEST_F(MotionTest, DurationIsZeroUnderReducedMotion) {
  setReducedMotionOverride(true);
  // Forced reduced motion turns every duration into 0; without it each duration comes back
  // unchanged, and 0 stays 0.
  for (int ms : {130, 160, 290, 1400}) EXPECT_EQ(motionDuration(ms), 0) << ms;
  setReducedMotionOverride(false);
  for (int ms : {130, 160, 290, 1400}) EXPECT_EQ(motionDuration(ms), ms) << ms;
  EXPECT_EQ(motionDuration(0), 0);
}

TEST_F(MotionTest, EnvironmentVariableDecides) {
  qputenv("KORDAL_REDUCED_MOTION", "1");
  // The variable is read only when the cache is reset, so each change is followed by a reset.
  resetReducedMotionCache();
  EXPECT_TRUE(reducedMotion());
  EXPECT_EQ(motionDuration(160), 0);
  qputenv("KORDAL_REDUCED_MOTION", "false");
  resetReducedMotionCache();
  EXPECT_FALSE(reducedMotion());
  // The answer is kept until the cache is reset.
  qputenv("KORDAL_REDUCED_MOTION", "true");
  // The variable now says true, but the cached false answer stands until the reset below.
  EXPECT_FALSE(reducedMotion());
  resetReducedMotionCache();
  EXPECT_TRUE(reducedMotion());
  qputenv("KORDAL_REDUCED_MOTION", "1");
}

// The readers return nullopt when the setting gives no answer, so the caller can try the next
// source.
TEST(MotionPolicy, ReadersOfTheSystemSettings) {
  const struct {
    const char *value;
    std::optional<bool> reduced;
  } env[] = {{"1", true},      {"true", true},     {" TRUE ", true},     {"0", false},
             {"false", false}, {"", std::nullopt}, {"yes", std::nullopt}};
  for (const auto &c : env)
    EXPECT_EQ(reducedMotionFromEnvironmentValue(QString::fromLatin1(c.value)), c.reduced)
        << c.value;

  // The GNOME value is an animations-enabled flag, so it is inverted: "false" means reduced. Any
  // other text, such as an error message, gives no answer.
  EXPECT_EQ(reducedMotionFromGnome(QStringLiteral("false\n")), true);
  EXPECT_EQ(reducedMotionFromGnome(QStringLiteral("true\n")), false);
  EXPECT_EQ(reducedMotionFromGnome(QStringLiteral("No such schema")), std::nullopt);

  const struct {
    const char *text;
    std::optional<bool> reduced;
  } kde[] = {
      {"[KDE]\nAnimationDurationFactor=0\n", true},
      {"[General]\nfoo=1\n[KDE]\nLookAndFeelPackage=x\nAnimationDurationFactor=0.0\n", true},
      {"[KDE]\nAnimationDurationFactor=0.5\n", false},
      {"[General]\nAnimationDurationFactor=0\n", std::nullopt},
      {"[KDE]\nSingleClick=false\n", std::nullopt},
  };
  for (const auto &c : kde)
    EXPECT_EQ(reducedMotionFromKdeGlobals(QString::fromLatin1(c.text)), c.reduced) << c.text;
}

TEST(StaggerIn, DurationTable) {
  const struct {
    // The duration is 170 ms plus 30 ms per index, with the index held between 0 and 4: −3 gives
    // 170, 2 gives 230, and 10 gives 290 like 4.
    int index, ms;
  } cases[] = {{-3, 170}, {0, 170}, {1, 200}, {2, 230}, {3, 260}, {4, 290}, {5, 290}, {10, 290}};
  for (const auto &c : cases) EXPECT_EQ(StaggerIn::staggerDuration(c.index), c.ms) << c.index;
  // The offset moves from 9 at progress 0 to 0 at progress 1.
  EXPECT_DOUBLE_EQ(StaggerIn::staggerOffset(0.0), 9.0);
  EXPECT_DOUBLE_EQ(StaggerIn::staggerOffset(1.0), 0.0);
}

TEST_F(MotionTest, StaggerInAppearsAtOnceUnderReducedMotion) {
  setReducedMotionOverride(true);
  // StaggerIn takes the item's index and the child it wraps.
  StaggerIn item(2, new QLabel(QStringLiteral("Row")));
  item.show();
  EXPECT_FALSE(item.running());
  // Under reduced motion the item starts at its end value 1.0 and shows the child at once.
  EXPECT_DOUBLE_EQ(item.value(), 1.0);
  EXPECT_TRUE(item.child()->isVisible());
}

TEST_F(MotionTest, StaggerInRunsOnceAndHandsBackTheRealItem) {
  setReducedMotionOverride(false);
  StaggerIn item(0, new QLabel(QStringLiteral("Row")));
  item.resize(200, 40);
  item.show();
  // With motion, showing the item starts the entrance at once.
  ASSERT_TRUE(item.running());
  // The item keeps its place while the snapshot is drawn.
  EXPECT_FALSE(item.child()->isVisible());
  EXPECT_EQ(item.child()->width(), 200);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !item.running(); }, 5000));
  EXPECT_DOUBLE_EQ(item.value(), 1.0);
  EXPECT_TRUE(item.child()->isVisible());
  // Hiding and showing again does not replay the entrance: it runs once.
  item.hide();
  item.show();
  EXPECT_FALSE(item.running());
}

TEST_F(MotionTest, HoverTapScalesFollowPointerRules) {
  // With reduced motion each scale change lands at once, so the values can be checked right after
  // each event.
  setReducedMotionOverride(true); // scales jump without animating
  QWidget card;
  card.resize(100, 100);
  // HoverTap takes the widget, the hover scale and the press scale.
  HoverTap tap(&card, 1.02, 0.95);
  EXPECT_EQ(tap.scale(), 1.0);

  send(&card, QEvent::Enter);
  EXPECT_DOUBLE_EQ(tap.scale(), 1.02);
  send(&card, QEvent::MouseButtonPress);
  EXPECT_DOUBLE_EQ(tap.scale(), 0.95);
  send(&card, QEvent::MouseButtonRelease);
  EXPECT_DOUBLE_EQ(tap.scale(), 1.02);

  // Leaving while the button is held returns to 1.0; the release afterwards changes nothing.
  send(&card, QEvent::MouseButtonPress);
  send(&card, QEvent::Leave);
  EXPECT_DOUBLE_EQ(tap.scale(), 1.0);
  // Leaving clears the pressed state, so the later release is ignored.
  EXPECT_FALSE(tap.pressed());
  send(&card, QEvent::MouseButtonRelease);
  EXPECT_DOUBLE_EQ(tap.scale(), 1.0);

  // Dragging out while pressed (the pointer stays grabbed) counts as leaving.
  send(&card, QEvent::Enter);
  send(&card, QEvent::MouseButtonPress);
  // x = 150 is outside the 100-px card; the move reports the left button still held.
  QMouseEvent drag(QEvent::MouseMove, QPointF(150, 5), QPointF(150, 5), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&card, &drag);
  EXPECT_DOUBLE_EQ(tap.scale(), 1.0);
}

TEST_F(MotionTest, HoverTapWithoutHoverReturnsToOne) {
  setReducedMotionOverride(true);
  QWidget tile;
  HoverTap tap(&tile, 1.02, 0.97);
  // A press without a prior Enter still scales down; the release returns to 1.0 because the
  // pointer is not hovering.
  send(&tile, QEvent::MouseButtonPress);
  EXPECT_DOUBLE_EQ(tap.scale(), 0.97);
  send(&tile, QEvent::MouseButtonRelease);
  EXPECT_DOUBLE_EQ(tap.scale(), 1.0);
}

TEST_F(MotionTest, HoverTapAnimatesWhenMotionIsAllowed) {
  setReducedMotionOverride(false);
  QWidget card;
  HoverTap tap(&card, 1.02, 0.95);
  send(&card, QEvent::Enter);
  // The target is set at once while the shown scale is still animating below it; the exact
  // comparison holds once the animation reaches its end value.
  EXPECT_DOUBLE_EQ(tap.targetScale(), 1.02);
  EXPECT_LT(tap.scale(), 1.02);
  ASSERT_TRUE(QTest::qWaitFor([&] { return tap.scale() == 1.02; }, 5000));
}

TEST_F(MotionTest, PageFadeIsDroppedUnderReducedMotion) {
  QWidget host;
  host.resize(200, 100);
  QPixmap below(200, 100), page(200, 100);
  below.fill(Qt::white);
  page.fill(Qt::black);
  setReducedMotionOverride(true);
  // Under reduced motion start creates no fade, returns nullptr and leaves no child behind.
  EXPECT_EQ(PageFade::start(&host, below, page), nullptr);
  EXPECT_TRUE(host.findChildren<PageFade *>().isEmpty());

  setReducedMotionOverride(false);
  host.show();
  // The fade covers the whole host and lets mouse events pass through to the page below it.
  PageFade *fade = PageFade::start(&host, below, page);
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->geometry(), host.rect());
  EXPECT_TRUE(fade->testAttribute(Qt::WA_TransparentForMouseEvents));
  bool finished = false;
  QObject::connect(fade, &PageFade::finished, [&] { finished = true; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 5000));

  // The first argument is progress from 0 to 1; with the second argument true the page's opacity
  // runs from 1 down to 0 instead.
  EXPECT_DOUBLE_EQ(PageFade::pageOpacity(0, false), 0.0);
  EXPECT_DOUBLE_EQ(PageFade::pageOpacity(1, false), 1.0);
  EXPECT_DOUBLE_EQ(PageFade::pageOpacity(0, true), 1.0);
  EXPECT_DOUBLE_EQ(PageFade::pageOpacity(1, true), 0.0);
  // Ease-out: past half opacity before half the time.
  EXPECT_GT(PageFade::pageOpacity(0.3, false), 0.5);
}
