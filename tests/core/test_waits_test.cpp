// The waits every test program uses: each one ends within its bound and says what it waited
// for, a task that throws gives its error, and a task still running after a failed wait can
// end later without touching the caller's stack.
// GoogleTest's headers first: once kordal::testing exists, a file of the same batch that says
// "using namespace kordal" makes their "testing::" ambiguous.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/event_wait.h"
#include "support/task_wait.h"
#include "support/wait_assert.h"

#include <QCoroTimer>
#include <QStringList>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace kordal {
namespace {

using std::chrono::milliseconds;

QCoro::Task<int> valueLater(int ms, int value, std::shared_ptr<int> ended) {
  co_await QCoro::sleepFor(milliseconds(ms));
  ++*ended;
  co_return value;
}

QCoro::Task<> failLater(int ms) {
  co_await QCoro::sleepFor(milliseconds(ms));
  throw std::runtime_error("printer gone");
}

TEST(TestWaits, RunSyncGivesTheValueOfAReadyOrALaterTask) {
  auto ended = std::make_shared<int>(0);
  EXPECT_EQ(testing::runSync(valueLater(5, 7, ended)), 7);
  QCoro::Task<int> later = valueLater(5, 8, ended);
  EXPECT_EQ(testing::runSync(later), 8);
  EXPECT_EQ(*ended, 2);
}

TEST(TestWaits, RunSyncRethrowsTheTaskError) {
  EXPECT_THROW(testing::runSync(failLater(5)), std::runtime_error);
  QCoro::Task<> failed = failLater(1);
  ASSERT_TRUE(waitUntil([&] { return failed.isReady(); }));
  EXPECT_THROW(testing::runSync(failed), std::runtime_error);
}

TEST(TestWaits, RunSyncOfATaskThatRunsOnFailsAtTheCallerAndStops) {
  auto ended = std::make_shared<int>(0);
  bool stopped = false;
  EXPECT_NONFATAL_FAILURE(
      {
        try {
          testing::runSync(valueLater(300, 1, ended), 30);
        } catch (const testing::WaitTimedOut &) {
          stopped = true;
        }
      },
      "waited 30 ms for a task that did not finish");
  EXPECT_TRUE(stopped);
  EXPECT_EQ(*ended, 0);
  // The task ends later; its driver writes only to state it shares, not to the gone frame.
  EXPECT_TRUE(waitFor("the abandoned task to end", [&] { return *ended == 1; }));
}

TEST(TestWaits, WaitForSaysWhatItWaitedFor) {
  const ::testing::AssertionResult never = waitFor(
      "the offline strip", [] { return false; }, 20);
  EXPECT_FALSE(never);
  EXPECT_THAT(never.message(), ::testing::HasSubstr("waited 20 ms for: the offline strip"));
  int turns = 0;
  EXPECT_TRUE(waitFor(
      "three turns", [&] { return ++turns >= 3; }, 1000));
}

TEST(TestWaits, WaitForEqualShowsTheExpectedAndTheLastValue) {
  const QStringList shown{QStringLiteral("Manual")};
  const ::testing::AssertionResult differs =
      waitForEqual([&] { return shown; },
                   QStringList{QStringLiteral("10.0.0.5:9100"), QStringLiteral("Manual")}, 20);
  EXPECT_FALSE(differs);
  EXPECT_THAT(differs.message(),
              ::testing::HasSubstr(R"({ "10.0.0.5:9100", "Manual" }, still { "Manual" })"));
  int reads = 0;
  EXPECT_TRUE(waitForEqual([&] { return ++reads; }, 4, 1000));
}

} // namespace
} // namespace kordal
