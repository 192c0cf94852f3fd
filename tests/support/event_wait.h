#pragma once
// Event-loop waits for tests: spin until a condition holds, or let queued work run a few turns.

#include <QEventLoop>
#include <QTimer>

#include <chrono>

namespace kordal {

// Runs the event loop until the condition holds; false after maxMs.
template <typename Condition> bool waitUntil(Condition condition, int maxMs = 10000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    QEventLoop loop;
    QTimer::singleShot(2, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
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
