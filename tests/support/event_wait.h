#pragma once
// Event-loop waits for tests. Every wait has a bound: `waitUntil` gives false when it runs out,
// `waitFor` fails with what it waited for, and `settleEvents` only lets queued work run (use it
// before asserting that something did not happen, never before asserting that something did).

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <string>

namespace kordal {

// How long a wait lasts before it gives up, unless the caller says otherwise.
inline constexpr int kTestWaitMs = 10000;

// Runs the event loop until the condition holds; false after maxMs.
template <typename Condition> bool waitUntil(Condition condition, int maxMs = kTestWaitMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return condition();
    QEventLoop loop;
    QTimer::singleShot(2, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

// waitUntil for an assertion: `ASSERT_TRUE(waitFor("the strip shows", [&] { ... }))` fails with
// the description and the time waited.
template <typename Condition>
::testing::AssertionResult waitFor(const std::string &what, Condition condition,
                                   int maxMs = kTestWaitMs) {
  if (waitUntil(condition, maxMs)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "waited " << maxMs << " ms for: " << what;
}

namespace detail {
inline std::string waitText(const QString &text) { return '"' + text.toStdString() + '"'; }
inline std::string waitText(const QStringList &texts) {
  std::string out = "{";
  for (const QString &text : texts) out += (out.size() > 1 ? ", " : " ") + waitText(text);
  return out + " }";
}
template <typename T> std::string waitText(const T &value) {
  return ::testing::PrintToString(value);
}
} // namespace detail

// Waits until read() equals expected: `EXPECT_TRUE(waitForEqual([&] { return f(); }, v))`
// fails with both values when it never does.
template <typename Read, typename T>
::testing::AssertionResult waitForEqual(Read read, const T &expected, int maxMs = kTestWaitMs) {
  if (waitUntil([&] { return read() == expected; }, maxMs)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "waited " << maxMs << " ms for " << detail::waitText(expected) << ", still "
         << detail::waitText(read());
}

// Lets queued work run for a few turns of the event loop.
inline void settleEvents(int turns = 20) {
  for (int i = 0; i < turns; ++i) {
    QEventLoop loop;
    QTimer::singleShot(2, &loop, &QEventLoop::quit);
    loop.exec();
  }
}

} // namespace kordal
