// The exit question: its texts, its three answers, and the close prevention of the guard.

#include "app_startup_fixture.h"

#include "core/async.h"

#include "platform/window_control.h"
#include "shell/exit_guard.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace kordal {
namespace {

// Each test gets a bootstrapped state and a shown 1000 × 700 window whose native handle exists
// before WindowControl is built on it.
class ExitTest : public StartupTest {
protected:
  void SetUp() override {
    StartupTest::SetUp();
    bootstrap();
    window = std::make_unique<QWidget>();
    window->resize(1000, 700);
    window->winId();
    control = new WindowControl(window->windowHandle());
    window->show();
  }
  void TearDown() override {
    // The window and its dialog are destroyed before the base fixture's teardown runs.
    window.reset();
    StartupTest::TearDown();
  }

  QPushButton *button(const char *key) const {
    return window->findChild<QPushButton *>(QString::fromLatin1(key));
  }
  // The question counts as open while its Close button exists under the window and is visible.
  bool asking() const {
    QPushButton *close = button("exit-close");
    return close && close->isVisible();
  }
  QString message() const {
    auto *label = window->findChild<QLabel *>(QStringLiteral("exit-dialog-message"));
    return label ? label->text() : QString();
  }
  // Sends the window's close button.
  bool closeButton() {
    // A QCloseEvent starts accepted; it is sent to the QWindow rather than the widget, so any
    // refusal comes from what handles the native window's close.
    QCloseEvent event;
    QCoreApplication::sendEvent(window->windowHandle(), &event);
    return event.isAccepted();
  }

  std::unique_ptr<QWidget> window;
  WindowControl *control = nullptr;
};

TEST_F(ExitTest, TheTextSaysHowManyChangesWait) {
  const struct {
    int pending, failed;
    const char *english;
    const char *bengaliStart;
  } cases[] = {
      {0, 0, "Everything is synced. You can close safely.", "সবকিছু সিঙ্ক হয়ে গেছে।"},
      {1, 0,
       "1 change is still waiting to sync. It stays saved on this device and uploads the next time "
       "you open Kordal online — nothing is lost.",
       "1টি পরিবর্তন এখনো সিঙ্ক হয়নি।"},
      {5, 2,
       "5 changes are still waiting to sync. They stay saved on this device and upload the next "
       "time you open Kordal online — nothing is lost.",
       "5টি পরিবর্তন এখনো সিঙ্ক হয়নি।"},
      {2, 0, "2 changes are still waiting to sync.", "2টি পরিবর্তন"},
      // Failed rows are not "synced"; the phrase is English in both languages.
      {0, 3, "3 queued change needs review", "3 queued change needs review"},
      {0, 1, "1 queued change needs review", "1 queued change needs review"},
  };
  // Pending changes take priority over failed ones: 5 pending and 2 failed give the pending text.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.english);
    const QString english = exitDialogText(*state, c.pending, c.failed);
    EXPECT_TRUE(english.startsWith(QString::fromUtf8(c.english))) << english.toStdString();
    // Compared exactly only when the expected text is complete, ending in "lost." or having no
    // pending changes; otherwise just its start is checked.
    if (QString::fromUtf8(c.english).endsWith(QStringLiteral("lost.")) || c.pending == 0) {
      EXPECT_EQ(english, QString::fromUtf8(c.english));
    }
  }
  // After switching locale, only each text's start is compared; the failed-only cases expect the
  // English phrase unchanged.
  testing::runSync(state->toggleLocale());
  for (const auto &c : cases) {
    SCOPED_TRACE(c.bengaliStart);
    EXPECT_TRUE(
        exitDialogText(*state, c.pending, c.failed).startsWith(QString::fromUtf8(c.bengaliStart)));
  }
}

TEST_F(ExitTest, FailedOutboxRowsAreCountedWhenTheDialogOpens) {
  // One outbox row is queued for the tenant and then marked failed, so the dialog counts it as
  // failed rather than pending.
  OfflineMutation row = testing::runSync(state->database().enqueue(
      Json{{"total", 5}}, QStringLiteral("/api/tenant/orders"), state->tenantKey()));
  testing::runSync(state->database().markFailed(row, QStringLiteral("422")));
  // confirmExit runs asynchronously and is not awaited, so the test waits until the question
  // appears.
  fireAndForget(confirmExit(window.get(), *state), QStringLiteral("test"));
  ASSERT_TRUE(waitUntil([&] { return asking(); }));
  EXPECT_EQ(message(), QStringLiteral("1 queued change needs review"));
  // Answering Stay closes the question before teardown.
  QTest::mouseClick(button("exit-stay"), Qt::LeftButton);
}

TEST_F(ExitTest, StayMinimiseAndClose) {
  // Five pending changes give the plural waiting text.
  AppStateProbe(*state).setPendingCount(5);
  fireAndForget(confirmExit(window.get(), *state), QStringLiteral("test"));
  ASSERT_TRUE(waitUntil([&] { return asking(); }));
  EXPECT_TRUE(message().startsWith(QStringLiteral("5 changes are still waiting to sync.")));
  EXPECT_EQ(button("exit-stay")->text(), QStringLiteral("Stay"));
  EXPECT_EQ(button("exit-minimize")->text(), QStringLiteral("Minimize instead"));
  EXPECT_EQ(button("exit-close")->text(), QStringLiteral("Close app"));
  QTest::mouseClick(button("exit-stay"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !asking(); }));
  EXPECT_TRUE(window->isVisible());

  fireAndForget(confirmExit(window.get(), *state), QStringLiteral("test"));
  ASSERT_TRUE(waitUntil([&] { return asking(); }));
  QTest::mouseClick(button("exit-minimize"), Qt::LeftButton);
  // Minimising leaves the window visible; it is restored before the third round.
  ASSERT_TRUE(waitUntil([&] { return control->isMinimized(); }));
  EXPECT_TRUE(window->isVisible());
  control->restore();

  // Even with close prevention on, answering "Close app" closes the window.
  control->setPreventClose(true);
  fireAndForget(confirmExit(window.get(), *state), QStringLiteral("test"));
  ASSERT_TRUE(waitUntil([&] { return asking(); }));
  QTest::mouseClick(button("exit-close"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !window->isVisible(); }));
}

TEST_F(ExitTest, TheGuardAsksOnCloseWhileItIsShown) {
  // Without a guard the close is accepted; the window is then shown again before the guard is
  // added.
  EXPECT_TRUE(closeButton()) << "without a guard the window closes";
  window->show();
  // Shown, the guard turns close prevention on, so the close event is refused and the question
  // opens instead.
  auto *guard = new ExitGuard(*state, window.get());
  guard->show();
  EXPECT_TRUE(control->preventClose());
  EXPECT_FALSE(closeButton());
  EXPECT_TRUE(window->isVisible());
  ASSERT_TRUE(waitUntil([&] { return asking(); }));
  QTest::mouseClick(button("exit-stay"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !asking(); }));

  delete guard; // sign-out removes the shell and its guard
  // Deleting the guard turns prevention off again, so the next close is accepted.
  EXPECT_FALSE(control->preventClose());
  EXPECT_TRUE(closeButton());
}

} // namespace
} // namespace kordal
