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
    window.reset();
    StartupTest::TearDown();
  }

  QPushButton *button(const char *key) const {
    return window->findChild<QPushButton *>(QString::fromLatin1(key));
  }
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
    QCloseEvent event;
    QCoreApplication::sendEvent(window->windowHandle(), &event);
    return event.isAccepted();
  }

  std::unique_ptr<QWidget> window;
  WindowControl *control = nullptr;
};

TEST_F(ExitTest, TheTextSaysHowManyChangesWait) {
  const QString tail = QStringLiteral(
      " change is still waiting to sync. It stays saved on this device and uploads the next "
      "time you open Kordal online — nothing is lost.");
  EXPECT_EQ(exitDialogText(*state, 0, 0), QStringLiteral("Everything is synced. You can close safely."));
  EXPECT_EQ(exitDialogText(*state, 1, 0), QStringLiteral("1") + tail);
  EXPECT_EQ(exitDialogText(*state, 5, 2), QStringLiteral("5") + tail);
  // Failed rows are not "synced".
  EXPECT_EQ(exitDialogText(*state, 0, 3), QStringLiteral("3 queued change needs review"));
  testing::runSync(state->toggleLocale());
  EXPECT_EQ(exitDialogText(*state, 0, 0),
            QStringLiteral("সবকিছু সিঙ্ক হয়ে গেছে। নিশ্চিন্তে বন্ধ করতে পারেন।"));
  EXPECT_TRUE(exitDialogText(*state, 5, 0).startsWith(QStringLiteral("5টি পরিবর্তন এখনো সিঙ্ক হয়নি।")));
  EXPECT_EQ(exitDialogText(*state, 0, 1), QStringLiteral("1 queued change needs review"));
}

TEST_F(ExitTest, FailedOutboxRowsAreCountedWhenTheDialogOpens) {
  OfflineMutation row = testing::runSync(state->database().enqueue(
      Json{{"total", 5}}, QStringLiteral("/api/tenant/orders"), state->tenantKey()));
  testing::runSync(state->database().markFailed(row, QStringLiteral("422")));
  fireAndForget(confirmExit(window.get(), *state), QStringLiteral("test"));
  ASSERT_TRUE(waitUntil([&] { return asking(); }));
  EXPECT_EQ(message(), QStringLiteral("1 queued change needs review"));
  QTest::mouseClick(button("exit-stay"), Qt::LeftButton);
}

TEST_F(ExitTest, StayMinimiseAndClose) {
  AppStateProbe(*state).setPendingCount(5);
  fireAndForget(confirmExit(window.get(), *state), QStringLiteral("test"));
  ASSERT_TRUE(waitUntil([&] { return asking(); }));
  EXPECT_TRUE(message().startsWith(QStringLiteral("5 change is still waiting to sync.")));
  EXPECT_EQ(button("exit-stay")->text(), QStringLiteral("Stay"));
  EXPECT_EQ(button("exit-minimize")->text(), QStringLiteral("Minimize instead"));
  EXPECT_EQ(button("exit-close")->text(), QStringLiteral("Close app"));
  QTest::mouseClick(button("exit-stay"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !asking(); }));
  EXPECT_TRUE(window->isVisible());

  fireAndForget(confirmExit(window.get(), *state), QStringLiteral("test"));
  ASSERT_TRUE(waitUntil([&] { return asking(); }));
  QTest::mouseClick(button("exit-minimize"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return control->isMinimized(); }));
  EXPECT_TRUE(window->isVisible());
  control->restore();

  control->setPreventClose(true);
  fireAndForget(confirmExit(window.get(), *state), QStringLiteral("test"));
  ASSERT_TRUE(waitUntil([&] { return asking(); }));
  QTest::mouseClick(button("exit-close"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !window->isVisible(); }));
}

TEST_F(ExitTest, TheGuardAsksOnCloseWhileItIsShown) {
  EXPECT_TRUE(closeButton()) << "without a guard the window closes";
  window->show();
  auto *guard = new ExitGuard(*state, window.get());
  guard->show();
  EXPECT_TRUE(control->preventClose());
  EXPECT_FALSE(closeButton());
  EXPECT_TRUE(window->isVisible());
  ASSERT_TRUE(waitUntil([&] { return asking(); }));
  QTest::mouseClick(button("exit-stay"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !asking(); }));

  delete guard; // sign-out removes the shell and its guard
  EXPECT_FALSE(control->preventClose());
  EXPECT_TRUE(closeButton());
}

} // namespace
} // namespace kordal
