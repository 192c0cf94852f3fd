// The first-run introduction: once per PC, its steps, and what the choices write.

#include "app_startup_fixture.h"

#include "features/onboarding/onboarding_gate.h"
#include "support/fake_api/fake_api.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace kordal {
namespace {

class OnboardingTest : public StartupTest {
protected:
  void SetUp() override {
    ASSERT_TRUE(server.start());
    apiOrigin = server.origin();
    StartupTest::SetUp();
    bootstrap();
  }
  // Signed in at the fake API, as after a sign-in on this PC.
  void signIn() {
    const AuthSession session = AuthSession::fromJson(server.sessionFor(fake::kAdminEmail));
    testing::runSync(state->sessionStore().save(session));
    AppStateProbe(*state).setSession(session);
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
  fake::FakeApi server;
};

TEST_F(OnboardingTest, ShownOncePerPc) {
  {
    auto gate = openGate();
    ASSERT_TRUE(gate->showing());
    ASSERT_TRUE(gate->flow() && gate->flow()->isVisible());
    EXPECT_EQ(find<QLabel>(*gate, "onboarding-title")->text(),
              QStringLiteral("Welcome to Kordal 👋"));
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
    EXPECT_TRUE(waitUntil([&] { return gate.flow() != nullptr; }));
    if (!gate.flow()) return QImage();
    for (int i = 0; i < step; ++i) gate.flow()->_next();
    settleEvents(3);
    // A grab's format follows the widget's alpha; compare pixels only.
    return gate.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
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
  EXPECT_EQ(find<QLabel>(*gate, "onboarding-title")->text(),
            QStringLiteral("Get ready for offline"));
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

TEST_F(OnboardingTest, TheDownloadShowsItsProgressAndAFailureKeepsTheButton) {
  signIn();
  auto gate = openGate();
  gate->flow()->_next();
  gate->flow()->_next();
  QPushButton *download = find(*gate, "onboarding-download");
  QPushButton *start = find(*gate, "onboarding-next");
  QPushButton *skip = find(*gate, "onboarding-skip");
  ASSERT_TRUE(download && start && skip);
  EXPECT_EQ(download->text(), QStringLiteral("Download for offline"));

  // The menu is held, then the connection closes without an answer.
  server.addFault("GET", "/api/tenant/pos/menu", fake::Fault::hang(400));
  QTest::mouseClick(download, Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !server.requestsTo("GET", "/api/tenant/pos/menu").empty(); }));
  EXPECT_TRUE(gate->flow()->busy());
  EXPECT_EQ(download->text(), QStringLiteral("Downloading…"));
  EXPECT_FALSE(download->isEnabled());
  EXPECT_FALSE(start->isEnabled());
  EXPECT_TRUE(skip->isEnabled());

  ASSERT_TRUE(waitUntil([&] { return !gate->flow()->busy(); }, 10000));
  EXPECT_FALSE(gate->flow()->done());
  EXPECT_TRUE(state->lastError().has_value());
  EXPECT_FALSE(state->offlineSavedAt().has_value());
  EXPECT_TRUE(download->isVisible());
  EXPECT_TRUE(download->isEnabled());
  EXPECT_EQ(download->text(), QStringLiteral("Download for offline"));
  EXPECT_FALSE(find<QWidget>(*gate, "onboarding-done-note")->isVisible());
  EXPECT_TRUE(start->isEnabled());

  // A second try that gets its answers saves the restaurant on this PC.
  server.clearFaults();
  QTest::mouseClick(download, Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return gate->flow()->done(); }, 10000));
  EXPECT_FALSE(gate->flow()->busy());
  EXPECT_TRUE(state->offlineSavedAt().has_value());
  EXPECT_TRUE(find<QWidget>(*gate, "onboarding-done-note")->isVisible());
  EXPECT_FALSE(download->isVisible());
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
