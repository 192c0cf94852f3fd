#pragma once
// Waits as GoogleTest assertions: each one fails with what it waited for. `settleEvents` (in
// event_wait.h) only lets queued work run: use it before asserting that something did not
// happen, never before asserting that something did.

#include "event_wait.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <string>

namespace kordal {

// How long an assertion waits unless the caller says otherwise.
inline constexpr int kTestWaitMs = 10000;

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

} // namespace kordal
