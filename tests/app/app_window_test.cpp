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
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace kordal {
namespace {

// Calling winId() first makes the widget create its native window, so windowHandle() is not null
// when the WindowControl is built over it. The control is parented to the widget, so it is deleted
// along with the window.
struct WindowFixture {
  WindowFixture() {
    window.winId();
    control = new WindowControl(window.windowHandle(), &window);
  }
  QWidget window;
  WindowControl *control;
};

// Counts the window's shows and notes what its first paint held.
class FirstFrameProbe : public QObject {
public:
  // Both widgets get the same filter, so one probe sees the window's Show events and the first
  // Paint of either widget.
  FirstFrameProbe(QWidget *window, QWidget *content) : _window(window), _content(content) {
    window->installEventFilter(this);
    content->installEventFilter(this);
  }
  int shows = 0;
  bool painted = false;
  bool contentInFirstFrame = false;
  QSize sizeAtFirstFrame;

protected:
  // Always returns false, so the probe only watches and every event still reaches its widget.
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == _window && event->type() == QEvent::Show) ++shows;
    // Only the first paint of either watched widget is recorded. The content counts as drawn in
    // that frame only if it is visible, is a child of the window and fills the window's whole
    // rect.
    if (event->type() == QEvent::Paint && !painted) {
      painted = true;
      contentInFirstFrame = _content->isVisible() && _content->parentWidget() == _window &&
                            _content->geometry() == _window->rect();
      sizeAtFirstFrame = _window->size();
    }
    return false;
  }

private:
  QWidget *_window;
  QWidget *_content;
};

// The window is prepared as startup step 5, which logs a start line and an ok line around it and
// leaves the window hidden at its 960x680 minimum. Then showWindowWith shows it exactly once at
// 1360x860 with the content already in place.
TEST(WindowStepTest, TheWindowStaysHiddenUntilItsContentIsLaidOutThenShowsOnce) {
  WindowFixture f;
  // The zero-margin layout lets the content's geometry equal the window's rect, which the probe
  // requires.
  new QVBoxLayout(&f.window);
  f.window.layout()->setContentsMargins(0, 0, 0, 0);
  QTemporaryDir folder;
  StartupLog log(folder.path());
  const AppState::StartupAction prepare = [&f] { return prepareWindow(f.control); };
  testing::runSync(
      AppState::runStartupStep(5, prepare, QStringLiteral("Preparing the window"), log));
  // The pause lets any queued show run before the window is checked as still hidden.
  QTest::qWait(50);
  EXPECT_FALSE(f.window.isVisible());
  QWindow *w = f.window.windowHandle();
  EXPECT_EQ(w->minimumSize(), QSize(960, 680));
  EXPECT_EQ(w->title(), QStringLiteral("Kordal"));
  EXPECT_EQ(WindowControl::of(w), f.control);
  EXPECT_TRUE(log.lines()[0].endsWith(QStringLiteral("  > Preparing the window")));
  EXPECT_TRUE(log.lines()[1].contains(QStringLiteral("  ok Preparing the window (")));

  auto *launch = new QWidget;
  launch->setObjectName(QStringLiteral("launch"));
  FirstFrameProbe probe(&f.window, launch);
  showWindowWith(&f.window, f.control, launch);
  ASSERT_TRUE(waitUntil([&] { return probe.painted; }));
  // Waiting past the first paint gives a second show time to arrive and be counted.
  QTest::qWait(50);
  EXPECT_EQ(probe.shows, 1);
  EXPECT_TRUE(probe.contentInFirstFrame);
  EXPECT_EQ(probe.sizeAtFirstFrame, QSize(1360, 860));
  EXPECT_EQ(w->size(), QSize(1360, 860));
}

TEST(WindowStepTest, HeaderNamesTheVersionAndTheSystem) {
  EXPECT_EQ(startupHeader(),
            QStringLiteral("==== Kordal 1.3.2 starting on linux ") + QSysInfo::productVersion());
}

// hiddenChanged arrives after minimize() returns, so the spy is polled; its first argument must be
// true.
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

// With close prevention on, a close event sent to the QWindow only emits closeRequested, and the
// window stays visible. destroy() then hides the window without raising a second request.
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
