// The window layer and the window step: size, centre, limits, title, show, minimise, hidden,
// and close prevention.

#include "app/app_main.h"
#include "app_state/app_state.h"
#include "core/startup_log.h"
#include "platform/window_control.h"
#include "support/event_wait.h"
#include "support/task_wait.h"

#include <QCloseEvent>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace kordal {
namespace {

struct WindowFixture {
  WindowFixture() {
    window.winId();
    control = new WindowControl(window.windowHandle(), &window);
  }
  QWidget window;
  WindowControl *control;
};

TEST(WindowStepTest, PreparesAndShowsTheWindow) {
  WindowFixture f;
  QTemporaryDir folder;
  StartupLog log(folder.path());
  const AppState::StartupAction prepare = [&f] { return prepareWindow(f.control); };
  testing::runSync(
      AppState::runStartupStep(5, prepare, QStringLiteral("Preparing the window"), log));
  ASSERT_TRUE(waitUntil([&] { return f.window.isVisible(); }));
  QWindow *w = f.window.windowHandle();
  EXPECT_EQ(w->size(), QSize(1360, 860));
  EXPECT_EQ(w->minimumSize(), QSize(960, 680));
  EXPECT_EQ(w->title(), QStringLiteral("Kordal"));
  EXPECT_EQ(WindowControl::of(w), f.control);
  EXPECT_TRUE(log.lines()[0].endsWith(QStringLiteral("  > Preparing the window")));
  EXPECT_TRUE(log.lines()[1].contains(QStringLiteral("  ok Preparing the window (")));
}

TEST(WindowStepTest, HeaderNamesTheVersionAndTheSystem) {
  EXPECT_EQ(startupHeader(),
            QStringLiteral("==== Kordal 1.3.2 starting on linux ") + QSysInfo::productVersion());
}

TEST(WindowControlTest, MinimiseReportsTheWindowHidden) {
  WindowFixture f;
  f.window.show();
  ASSERT_TRUE(waitUntil([&] { return f.window.isVisible(); }));
  QSignalSpy hidden(f.control, &WindowControl::hiddenChanged);
  EXPECT_FALSE(f.control->isHidden());
  f.control->minimize();
  EXPECT_TRUE(f.control->isMinimized());
  ASSERT_TRUE(waitUntil([&] { return !hidden.isEmpty(); }));
  EXPECT_EQ(hidden.first().first().toBool(), true);
  f.control->restore();
  EXPECT_FALSE(f.control->isMinimized());
}

TEST(WindowControlTest, ClosePreventionTurnsTheCloseButtonIntoARequest) {
  WindowFixture f;
  f.window.show();
  QSignalSpy requests(f.control, &WindowControl::closeRequested);
  f.control->setPreventClose(true);
  QCloseEvent first;
  QCoreApplication::sendEvent(f.window.windowHandle(), &first);
  EXPECT_EQ(requests.size(), 1);
  EXPECT_TRUE(f.window.isVisible());
  f.control->destroy();
  EXPECT_FALSE(f.window.isVisible());
  EXPECT_EQ(requests.size(), 1);
}

} // namespace
} // namespace kordal
