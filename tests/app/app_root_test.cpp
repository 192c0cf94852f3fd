// The root of the UI over a real start-up: the launch screen with its step label and problem
// panel, the switch to the login screen or the signed-in shell, and Copy details.

#include "app_startup_fixture.h"

#include "app/app_kordal_app.h"
#include "app/app_launch_screen.h"
#include "features/onboarding/onboarding_gate.h"
#include "ui/ui_messages.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace kordal {
namespace {

class RootTest : public StartupTest {
protected:
  void SetUp() override {
    StartupTest::SetUp();
    RootScreens screens;
    screens.login = [this](AppState &, QWidget *parent) {
      ++loginBuilds;
      auto *login = new QLabel(QStringLiteral("login"), parent);
      return static_cast<QWidget *>(login);
    };
    screens.shell = [this](AppState &, QWidget *parent) {
      ++shellBuilds;
      return new QWidget(parent);
    };
    root = std::make_unique<KordalApp>(*state, screens);
    root->resize(1200, 800);
    root->show();
  }
  void TearDown() override {
    root.reset();
    StartupTest::TearDown();
  }

  template <typename T = QWidget> T *find(const char *key) const {
    return root->findChild<T *>(QString::fromLatin1(key));
  }
  bool shown(const char *key) const {
    QWidget *w = find(key);
    return w && w->isVisibleTo(root.get());
  }

  std::unique_ptr<KordalApp> root;
  int loginBuilds = 0;
  int shellBuilds = 0;
};

TEST_F(RootTest, TheLaunchScreenFollowsTheStepsThenTheLoginScreenShows) {
  EXPECT_EQ(root->currentKey(), QStringLiteral("launch"));
  QStringList labels;
  QObject::connect(state.get(), &AppState::changed, root.get(), [&] {
    if (auto *step = find<QLabel>("launch-step"); step && step->isVisibleTo(root.get()))
      labels.append(step->text());
  });
  bootstrap();
  ASSERT_FALSE(labels.isEmpty());
  EXPECT_EQ(labels.first(), QStringLiteral("Opening the local database…"));
  EXPECT_EQ(root->currentKey(), QStringLiteral("login"));
  EXPECT_EQ(root->switchCount(), 1);
  EXPECT_EQ(loginBuilds, 1);

  // Rebuilds within a case keep the screen.
  QWidget *login = root->currentScreen();
  state->notifyChanged();
  EXPECT_EQ(root->currentScreen(), login);
  EXPECT_EQ(root->switchCount(), 1);
}

TEST_F(RootTest, ASessionShowsTheShellBehindTheOnboardingGate) {
  secureStore.setValue(
      SessionStore::sessionKey,
      QStringLiteral(R"({"token":"t-1","role":"admin","tenantId":"demo-restaurant",)"
                     R"("user":{"id":1,"name":"Admin","email":"a@demo.test"}})"));
  bootstrap();
  EXPECT_EQ(root->currentKey(), QStringLiteral("shell"));
  EXPECT_EQ(shellBuilds, 1);
  EXPECT_NE(qobject_cast<OnboardingGate *>(root->currentScreen()), nullptr);
}

TEST_F(RootTest, ASignOutTheStoreCannotCompleteStillShowsTheLoginScreen) {
  secureStore.setValue(
      SessionStore::sessionKey,
      QStringLiteral(R"({"token":"t-1","role":"admin","tenantId":"demo-restaurant",)"
                     R"("user":{"id":1,"name":"Admin","email":"a@demo.test"}})"));
  bootstrap();
  ASSERT_EQ(root->currentKey(), QStringLiteral("shell"));
  secureStore.setRemoveFailure(QStringLiteral("The keyring is locked"));
  EXPECT_THROW(testing::runSync(state->logout()), SignOutError);
  EXPECT_EQ(root->currentKey(), QStringLiteral("login"));
  EXPECT_EQ(loginBuilds, 1);
}

TEST_F(RootTest, AStopShowsTheProblemPanelWithTheReason) {
  Completion<bool> hang = never;
  state->setDatabaseOpener([hang] { return neverAnswers(hang); });
  bootstrap();
  ASSERT_EQ(root->currentKey(), QStringLiteral("launch"));
  ASSERT_TRUE(shown("launch-problem"));
  EXPECT_FALSE(shown("launch-step"));
  EXPECT_EQ(find<QLabel>("launch-problem-reason")->text(),
            QStringLiteral("The local database could not be opened: No answer within 20 s"));
  EXPECT_EQ(find<QLabel>("launch-problem-log")->text(),
            QStringLiteral("Startup log: ") + *log->filePath());
  EXPECT_TRUE(shown("launch-open-log"));
  EXPECT_EQ(find<QPushButton>("launch-retry")->text(), QStringLiteral("Retry"));

  // Retry: the panel gives way to the steps, the stop comes back the same way.
  state->setDatabaseOpener({});
  QTest::mouseClick(find<QPushButton>("launch-retry"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return state->ready(); }));
  EXPECT_EQ(root->currentKey(), QStringLiteral("login"));
}

TEST_F(RootTest, TheOpenLogFolderButtonOpensTheLogsFolder) {
  QString opened;
  detail::StartupProblem::setFolderOpener([&](const QString &folder) { opened = folder; });
  state->failStartup(QStringLiteral("The local database could not be opened"), QStringLiteral("x"));
  QTest::mouseClick(find<QPushButton>("launch-open-log"), Qt::LeftButton);
  detail::StartupProblem::setFolderOpener({});
  EXPECT_EQ(opened, *log->folderPath());
}

TEST_F(RootTest, CopyDetailsHoldsTheReasonTheLogAndNoSecret) {
  log->write(
      QStringLiteral("request failed: Authorization: Bearer eyJhbGciOi.eyJzdWIi.c2lnbmF0dXJl"));
  log->write(QStringLiteral(R"(body {"token":"tok-123","password":"hunter2","email":"a@b.test"})"));
  state->failStartup(QStringLiteral("The local database could not be opened"),
                     QStringLiteral("disk"));
  QTest::mouseClick(find<QPushButton>("launch-copy"), Qt::LeftButton);

  const QString copied = QGuiApplication::clipboard()->text();
  const QStringList lines = copied.split('\n');
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines[0], QStringLiteral("The local database could not be opened: disk"));
  EXPECT_EQ(lines[1], QStringLiteral("Log: ") + *log->filePath());
  EXPECT_TRUE(copied.contains(QStringLiteral("Stopped — The local database could not be opened")));
  EXPECT_TRUE(copied.contains(QStringLiteral("a@b.test")));
  for (const char *secret : {"eyJhbGciOi", "c2lnbmF0dXJl", "tok-123", "hunter2"})
    EXPECT_FALSE(copied.contains(QString::fromLatin1(secret))) << secret;
  ASSERT_TRUE(waitUntil([&] {
    MessageArea *area = MessageArea::find(root.get());
    return area && area->currentText() == QStringLiteral("Copied — paste it to Kordal support");
  }));
}

TEST_F(RootTest, StartFreshAsksFirstAndCancelChangesNothing) {
  bootstrap();
  state->failStartup(QStringLiteral("The local database could not be opened"), QStringLiteral("x"));
  LaunchScreen launch(*state);
  launch.resize(1000, 700);
  launch.show();
  auto *fresh = launch.findChild<QPushButton *>(QStringLiteral("launch-start-fresh"));
  ASSERT_TRUE(fresh && fresh->isVisibleTo(&launch));
  EXPECT_EQ(fresh->text(), QStringLiteral("Start fresh"));
  QTest::mouseClick(fresh, Qt::LeftButton);
  QPushButton *confirm = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    confirm = launch.findChild<QPushButton *>(QStringLiteral("launch-start-fresh-confirm"));
    return confirm && confirm->isVisible();
  }));
  auto *cancel = launch.findChild<QPushButton *>(QStringLiteral("confirm-dialog-cancel"));
  ASSERT_TRUE(cancel);
  EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
  QTest::mouseClick(cancel, Qt::LeftButton);
  settleEvents(5);
  EXPECT_TRUE(QFileInfo::exists(dataPath("kordal-offline.db")));
  EXPECT_FALSE(hasPrefix(QStringLiteral("Start fresh")));

  QTest::mouseClick(fresh, Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] {
    confirm = launch.findChild<QPushButton *>(QStringLiteral("launch-start-fresh-confirm"));
    return confirm && confirm->isVisible();
  }));
  const int before = int(texts().size());
  QTest::mouseClick(confirm, Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] {
    const QStringList after = texts().mid(before);
    return !after.isEmpty() && after.last().startsWith(QStringLiteral("Ready"));
  }));
  EXPECT_TRUE(hasPrefix(QStringLiteral("Start fresh — moved aside: ")));
}

TEST(WithoutSecretsTest, HidesTokensPasswordsAndKeys) {
  struct Case {
    const char *in;
    const char *secret;
  };
  const Case cases[] = {
      {"Authorization: Bearer abc.def-ghi", "abc.def-ghi"},
      {"GET /x?token=abc123&x=1", "abc123"},
      {R"({"accessToken": "zzz-1", "name": "Rina"})", "zzz-1"},
      {"client_secret: s3cr3t", "s3cr3t"},
      {"id eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.sig", "eyJzdWIiOiIxIn0"},
  };
  for (const Case &c : cases) {
    const QString out = withoutSecrets(QString::fromUtf8(c.in));
    EXPECT_FALSE(out.contains(QString::fromUtf8(c.secret))) << c.in;
    EXPECT_TRUE(out.contains(QStringLiteral("[hidden]"))) << c.in;
  }
  EXPECT_EQ(withoutSecrets(QStringLiteral("  ok Opening the local database (12 ms)")),
            QStringLiteral("  ok Opening the local database (12 ms)"));
  EXPECT_TRUE(
      withoutSecrets(QStringLiteral(R"({"name":"Rina"})")).contains(QStringLiteral("Rina")));
}

} // namespace
} // namespace kordal
