/*
 * Checks the two coroutine helpers from core/async. fireAndForget runs a task nobody holds and
 * logs any exception it throws to the StartupLog as "ERROR Uncaught: tag: message", or "Unknown
 * error" for a non-standard throw. withTimeout gives an optional of the task's value, or for a
 * void task a bool, telling whether it ended within the bound. The small tasks sleep and then
 * return, set a flag or throw, and run drives one to its end, keeping either its value or its
 * error. An error in time reaches the waiter; a late value or error is dropped, and the abandoned
 * task still finishes.
 */
#include "core/async.h"
#include "core/startup_log.h"
#include "support/task_run.h"

#include <gtest/gtest.h>

#include <QCoroTimer>
#include <QEventLoop>
#include <QTest>

#include <chrono>
#include <memory>
#include <stdexcept>

using kordal::fireAndForget;
using kordal::StartupLog;
using kordal::withTimeout;

namespace {

using std::chrono::milliseconds;

QCoro::Task<int> valueAfter(int ms, int value, std::shared_ptr<bool> finished = {}) {
  co_await QCoro::sleepFor(milliseconds(ms));
  if (finished) *finished = true;
  co_return value;
}

QCoro::Task<int> failAfter(int ms) {
  co_await QCoro::sleepFor(milliseconds(ms));
  throw std::runtime_error("kitchen printer gone");
}

QCoro::Task<> voidAfter(int ms, std::shared_ptr<bool> finished) {
  co_await QCoro::sleepFor(milliseconds(ms));
  *finished = true;
}

QCoro::Task<> throwAfter(int ms, std::shared_ptr<bool> reached) {
  co_await QCoro::sleepFor(milliseconds(ms));
  *reached = true;
  throw std::runtime_error("outbox row vanished");
}

QCoro::Task<> throwNonStd() {
  co_await QCoro::sleepFor(milliseconds(1));
  throw 42;
}

// Runs a task to its end in a nested loop and keeps its value or error.
template <typename T> struct Outcome {
  // An empty value with a set error means the task threw; a value without an error means it
  // returned.
  std::optional<T> value;
  std::exception_ptr error;
};

// A task still running after runSync's bound fails the test at the caller's line.
template <typename T>
Outcome<T> run(QCoro::Task<T> task, std::source_location where = std::source_location::current()) {
  Outcome<T> out;
  try {
    out.value.emplace(kordal::tasks::runSync(task, kordal::tasks::kTaskWaitMs, where));
  } catch (const kordal::tasks::WaitTimedOut &) {
    // A timed-out wait is rethrown rather than stored, so a hung task fails the test instead of
    // passing as an error result.
    throw;
  } catch (...) {
    out.error = std::current_exception();
  }
  return out;
}

// Matches a fragment anywhere in any logged line.
bool logHas(const QString &text) {
  for (const QString &line : StartupLog::instance().lines()) {
    if (line.contains(text)) return true;
  }
  return false;
}

TEST(FireAndForget, ExceptionOfTheTaskIsLoggedAsUncaughtWithTheTag) {
  auto reached = std::make_shared<bool>(false);
  fireAndForget(throwAfter(5, reached), QStringLiteral("Sync"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return logHas(QStringLiteral("outbox row vanished")); }, 5000));
  EXPECT_TRUE(*reached);
  EXPECT_TRUE(logHas(QStringLiteral("ERROR Uncaught: Sync: outbox row vanished")));
}

TEST(FireAndForget, ErrorThatIsNoStdExceptionIsLoggedToo) {
  fireAndForget(throwNonStd(), QStringLiteral("Odd"));
  EXPECT_TRUE(QTest::qWaitFor(
      [] { return logHas(QStringLiteral("ERROR Uncaught: Odd: Unknown error")); }, 5000));
}

TEST(FireAndForget, TaskRunsToItsEndWithoutAnyoneHoldingIt) {
  auto finished = std::make_shared<bool>(false);
  // The log size is taken first, so a quiet end shows as no line being added.
  const int before = StartupLog::instance().lines().size();
  fireAndForget(voidAfter(5, finished), QStringLiteral("Quiet"));
  EXPECT_FALSE(*finished);
  ASSERT_TRUE(QTest::qWaitFor([&] { return *finished; }, 5000));
  EXPECT_EQ(StartupLog::instance().lines().size(), before);
}

TEST(WithTimeout, ValueInTimeIsGiven) {
  const auto out = run(withTimeout(valueAfter(1, 7), 5000));
  ASSERT_FALSE(out.error);
  ASSERT_TRUE(out.value.has_value());
  // withTimeout wraps the value: out.value holds optional<int>(7). A late result would instead
  // show as an empty inner optional.
  EXPECT_EQ(*out.value, std::optional<int>(7));
}

TEST(WithTimeout, TaskAlreadyFinishedGivesItsValue) {
  auto ready = []() -> QCoro::Task<int> { co_return 3; };
  // Even a bound of 0 ms returns the value of a task that has already finished.
  const auto out = run(withTimeout(ready(), 0));
  ASSERT_TRUE(out.value.has_value());
  EXPECT_EQ(*out.value, std::optional<int>(3));
}

TEST(WithTimeout, LateResultIsDroppedAndDoesNotTouchTheWaiter) {
  auto finished = std::make_shared<bool>(false);
  const auto out = run(withTimeout(valueAfter(60, 7, finished), 5));
  ASSERT_FALSE(out.error);
  ASSERT_TRUE(out.value.has_value());
  EXPECT_EQ(*out.value, std::nullopt);
  // Right after the 5 ms bound, the 60 ms task has not ended, so its flag is still false.
  EXPECT_FALSE(*finished);
  // The abandoned task still ends, without anyone waiting for it.
  EXPECT_TRUE(QTest::qWaitFor([&] { return *finished; }, 5000));
}

TEST(WithTimeout, ErrorInTimeIsRaisedLateErrorIsDropped) {
  const auto early = run(withTimeout(failAfter(1), 5000));
  ASSERT_TRUE(early.error);
  EXPECT_THROW(std::rethrow_exception(early.error), std::runtime_error);

  const int before = StartupLog::instance().lines().size();
  const auto late = run(withTimeout(failAfter(40), 5));
  EXPECT_FALSE(late.error);
  ASSERT_TRUE(late.value.has_value());
  EXPECT_EQ(*late.value, std::nullopt);
  // Waiting past the 40 ms task's end gives its late error time to surface, yet the log stays the
  // same length.
  QTest::qWait(60);
  EXPECT_EQ(StartupLog::instance().lines().size(), before);
}

TEST(WithTimeout, VoidTaskTellsWhetherItFinishedInTime) {
  auto quick = std::make_shared<bool>(false);
  const auto inTime = run(withTimeout(voidAfter(1, quick), 5000));
  EXPECT_EQ(inTime.value, std::optional<bool>(true));
  EXPECT_TRUE(*quick);

  auto slow = std::make_shared<bool>(false);
  const auto late = run(withTimeout(voidAfter(60, slow), 5));
  EXPECT_EQ(late.value, std::optional<bool>(false));
  EXPECT_TRUE(QTest::qWaitFor([&] { return *slow; }, 5000));
}

} // namespace
