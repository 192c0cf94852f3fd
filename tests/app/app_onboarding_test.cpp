// The first-run introduction: once per PC, its steps, and what the choices write.

#include "app_startup_fixture.h"

#include "features/onboarding/onboarding_gate.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace kordal {
namespace {

class OnboardingTest : public StartupTest {
protected:
  void SetUp() override {
    StartupTest::SetUp();
    bootstrap();
  }
  std::unique_ptr<OnboardingGate> openGate() {
    auto gate = std::make_unique<OnboardingGate>(*state, new QLabel(QStringLiteral("shell")));
    gate->resize(1200, 800);
    gate->show();
    settleEvents(3);
    return gate;
  }
  template <typename T = QPushButton> T *find(OnboardingGate &gate, const char *key) {
    return gate.findChild<T *>(QString::fromLatin1(key));
  }
};

TEST_F(OnboardingTest, ShownOncePerPc) {
  {
    auto gate = openGate();
    ASSERT_TRUE(gate->showing());
    ASSERT_TRUE(gate->flow() && gate->flow()->isVisible());
    EXPECT_EQ(find<QLabel>(*gate, "onboarding-title")->text(), QStringLiteral("Welcome to Kordal 👋"));
    QTest::mouseClick(find(*gate, "onboarding-skip"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !gate->showing(); }));
    EXPECT_EQ(state->preferences().boolean(OnboardingGate::preferenceKey), true);
  }
  // Another sign-in on this PC.
  auto again = openGate();
  EXPECT_FALSE(again->showing());
  EXPECT_EQ(again->flow(), nullptr);
}

// The flow is opaque: over a loud page it looks exactly as over an empty one, at every step
// (an earlier step never shows through a later one).
TEST_F(OnboardingTest, TheFlowHidesThePageBelowAtEveryStep) {
  const auto picture = [&](bool loud, int step) {
    auto *below = new QLabel(loud ? QStringLiteral("Sign in · email · password") : QString());
    below->setAutoFillBackground(true);
    QPalette palette = below->palette();
    palette.setColor(QPalette::Window, loud ? Qt::red : Qt::white);
    below->setPalette(palette);
    below->setAlignment(Qt::AlignCenter);
    OnboardingGate gate(*state, below);
    gate.resize(1000, 700);
    gate.show();
    settleEvents(3);
    EXPECT_TRUE(gate.flow() != nullptr);
    if (!gate.flow()) return QImage();
    for (int i = 0; i < step; ++i) gate.flow()->_next();
    settleEvents(3);
    return gate.grab().toImage();
  };
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    const QImage overLoud = picture(true, step);
    const QImage overEmpty = picture(false, step);
    ASSERT_FALSE(overLoud.isNull());
    EXPECT_EQ(overLoud, overEmpty);
  }
}

TEST_F(OnboardingTest, TheStepsEndWithStart) {
  auto gate = openGate();
  QPushButton *next = find(*gate, "onboarding-next");
  EXPECT_EQ(next->text(), QStringLiteral("Next"));
  // Choosing the language already in force writes nothing.
  QTest::mouseClick(find<QWidget>(*gate, "onboarding-english"), Qt::LeftButton);
  EXPECT_FALSE(state->preferences().contains(QStringLiteral("kordal_locale")));
  QTest::mouseClick(next, Qt::LeftButton);
  EXPECT_EQ(gate->flow()->step(), 1);
  EXPECT_EQ(find<QLabel>(*gate, "onboarding-title")->text(), QStringLiteral("Pick your look"));
  QTest::mouseClick(find<QWidget>(*gate, "onboarding-dark"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return state->themeMode() == ThemeMode::Dark; }));
  EXPECT_EQ(state->preferences().boolean(QStringLiteral("kordal_dark_mode")), true);
  QTest::mouseClick(next, Qt::LeftButton);
  EXPECT_EQ(next->text(), QStringLiteral("Start"));
  EXPECT_EQ(find<QLabel>(*gate, "onboarding-title")->text(), QStringLiteral("Get ready for offline"));
  QTest::mouseClick(next, Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !gate->showing(); }));
  EXPECT_EQ(state->preferences().boolean(OnboardingGate::preferenceKey), true);
}

TEST_F(OnboardingTest, BengaliChoiceSwitchesTheFlowItself) {
  auto gate = openGate();
  QTest::mouseClick(find<QWidget>(*gate, "onboarding-bangla"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return state->locale() == QStringLiteral("bn"); }));
  EXPECT_EQ(find<QLabel>(*gate, "onboarding-title")->text(), QStringLiteral("কর্ডালতে স্বাগতম 👋"));
  EXPECT_EQ(find(*gate, "onboarding-skip")->text(), QStringLiteral("বাদ দিন"));
}

TEST_F(OnboardingTest, OfflineTheLastStepOnlyNotesIt) {
  auto gate = openGate();
  gate->flow()->_next();
  gate->flow()->_next();
  connectivity.setOnline(false);
  testing::runSync(state->sync().start(state->tenantKey()));
  state->notifyChanged();
  settleEvents(3);
  ASSERT_FALSE(state->isOnline());
  EXPECT_TRUE(find<QWidget>(*gate, "onboarding-offline-note")->isVisible());
  EXPECT_FALSE(find<QWidget>(*gate, "onboarding-download")->isVisible());
  QTest::mouseClick(find(*gate, "onboarding-next"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !gate->showing(); }));
}

} // namespace
} // namespace kordal
