// ScreenAction: once at a time, guarded, the failure's text on the window's message area taken
// before the await, and a reload after success or a late success.
#include "ui/ui_screen_action.h"

#include "data/api_client.h"
#include "ui/ui_messages.h"

#include "support/event_wait.h"
#include "support/task_wait.h"

#include <QCoroTimer>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace kordal {
namespace {

using testing::runSync;

// Work that waits, then fails or succeeds; it counts its starts and its ends.
struct Work {
  int started = 0;
  int finished = 0;
};

// The start is counted before the first suspension, so a refused run leaves started at 0. The end
// is counted after the sleep and before the optional throw, so a failing run still counts as
// finished. The 422 failure's message is the text the action shows.
QCoro::Task<> sleepThen(std::shared_ptr<Work> work, int ms, bool fail) {
  ++work->started;
  co_await QCoro::sleepFor(std::chrono::milliseconds(ms));
  ++work->finished;
  if (fail) throw ApiFailure(QStringLiteral("The cart is empty."), 422);
}

class ScreenActionTest : public ::testing::Test {
protected:
  // The message area is looked up from the window, not the screen, so messages still arrive after
  // the screen is deleted.
  void SetUp() override {
    window.resize(400, 300);
    screen = new QWidget(&window);
    QObject::connect(MessageArea::of(&window), &MessageArea::messageShown,
                     [this](const QString &t) { messages << t; });
    window.show();
  }

  // Steps that record the busy flags and the reloads.
  ScreenActionSteps recordingSteps() {
    ScreenActionSteps steps;
    steps.busyChanged = [this](bool busy) { busyFlags << busy; };
    steps.reload = [this] { ++reloads; };
    return steps;
  }

  // Each call returns a factory that shares the fixture's counters. The task starts only when the
  // action calls the factory, which a refused run never does.
  std::function<QCoro::Task<>()> work(int ms, bool fail = false) {
    std::shared_ptr<Work> w = counts;
    return [w, ms, fail] { return sleepThen(w, ms, fail); };
  }

  QWidget window;
  // Held in a QPointer so it turns null when the last test deletes the screen mid-run.
  QPointer<QWidget> screen;
  ScreenAction action;
  // Shared with every work factory, so the counts are still updated after a timed-out run has
  // returned.
  std::shared_ptr<Work> counts = std::make_shared<Work>();
  QStringList messages;
  QList<bool> busyFlags;
  int reloads = 0;
};

TEST_F(ScreenActionTest, AGuardIsShownAndNothingRuns) {
  ScreenActionSteps steps = recordingSteps();
  steps.guard = QStringLiteral("Have a look around — saving is switched off in the demo.");
  EXPECT_EQ(runSync(action.run(screen, work(0), std::move(steps))), ScreenActionOutcome::refused);
  EXPECT_EQ(counts->started, 0);
  EXPECT_EQ(messages, QStringList{QStringLiteral(
                          "Have a look around — saving is switched off in the demo.")});
  EXPECT_TRUE(busyFlags.isEmpty());
  EXPECT_EQ(reloads, 0);
}

TEST_F(ScreenActionTest, RunsOnceAtATimeThenShowsSuccessAndReloads) {
  ScreenActionSteps steps = recordingSteps();
  steps.successText = QStringLiteral("Delete · #1023");
  // The first run is kept without being awaited. It marks the action busy at once, so the second
  // run is refused without its work ever being called.
  QCoro::Task<ScreenActionOutcome> first = action.run(screen, work(30), std::move(steps));
  EXPECT_TRUE(action.busy());
  EXPECT_EQ(runSync(action.run(screen, work(0), recordingSteps())), ScreenActionOutcome::refused);
  EXPECT_EQ(runSync(std::move(first)), ScreenActionOutcome::done);
  EXPECT_EQ(counts->started, 1);
  EXPECT_FALSE(action.busy());
  // Busy is raised once and dropped once; the refused run adds no flags.
  EXPECT_EQ(busyFlags, (QList<bool>{true, false}));
  EXPECT_EQ(messages, QStringList{QStringLiteral("Delete · #1023")});
  EXPECT_EQ(reloads, 1);
}

TEST_F(ScreenActionTest, AFailureShowsItsTextAndDoesNotReload) {
  ScreenActionSteps steps = recordingSteps();
  steps.failureHead = QStringLiteral("কিছু ভুল হয়েছে");
  steps.successText = QStringLiteral("never shown");
  EXPECT_EQ(runSync(action.run(screen, work(5, true), std::move(steps))),
            ScreenActionOutcome::failed);
  // The failure head and the ApiFailure message are joined with " · ", and the success text is not
  // shown.
  EXPECT_EQ(messages, QStringList{QStringLiteral("কিছু ভুল হয়েছে · The cart is empty.")});
  EXPECT_EQ(busyFlags, (QList<bool>{true, false}));
  EXPECT_EQ(reloads, 0);
  // Free again after a failure.
  EXPECT_EQ(runSync(action.run(screen, work(0), recordingSteps())), ScreenActionOutcome::done);
}

TEST_F(ScreenActionTest, ALateSuccessStillReloads) {
  ScreenActionSteps steps = recordingSteps();
  // With a 10 ms timeout and 150 ms of work, the run returns timedOut while the work still sleeps,
  // and the action is free again. The work's later success still triggers the reload.
  steps.timeoutMs = 10;
  steps.timeoutText = QStringLiteral("Still saving — the list updates when it is done.");
  EXPECT_EQ(runSync(action.run(screen, work(150), std::move(steps))),
            ScreenActionOutcome::timedOut);
  EXPECT_FALSE(action.busy());
  EXPECT_EQ(counts->finished, 0);
  EXPECT_EQ(reloads, 0);
  EXPECT_EQ(messages,
            QStringList{QStringLiteral("Still saving — the list updates when it is done.")});
  ASSERT_TRUE(waitUntil([&] { return counts->finished == 1; }));
  EXPECT_EQ(reloads, 1);
}

// A failure that arrives after the timeout neither reloads nor adds a message, so only the timeout
// text remains.
TEST_F(ScreenActionTest, ALateFailureIsDropped) {
  ScreenActionSteps steps = recordingSteps();
  steps.timeoutMs = 10;
  steps.timeoutText = QStringLiteral("Still saving");
  EXPECT_EQ(runSync(action.run(screen, work(60, true), std::move(steps))),
            ScreenActionOutcome::timedOut);
  ASSERT_TRUE(waitUntil([&] { return counts->finished == 1; }));
  // Lets any events the late failure left pending run before the test checks that nothing more was
  // shown.
  settleEvents();
  EXPECT_EQ(reloads, 0);
  EXPECT_EQ(messages, QStringList{QStringLiteral("Still saving")});
}

TEST_F(ScreenActionTest, TheMessageReachesTheWindowAfterTheScreenCloses) {
  ScreenActionSteps steps = recordingSteps();
  QCoro::Task<ScreenActionOutcome> running = action.run(screen, work(20, true), std::move(steps));
  // Deleting the screen mid-run turns the QPointer null. The failure text still reaches the
  // window's area, here without a head because none was set.
  delete screen.data();
  EXPECT_EQ(runSync(std::move(running)), ScreenActionOutcome::failed);
  EXPECT_EQ(messages, QStringList{QStringLiteral("The cart is empty.")});
  // Callbacks stop with the screen.
  EXPECT_EQ(busyFlags, (QList<bool>{true}));
  EXPECT_EQ(reloads, 0);
}

} // namespace
} // namespace kordal
