#pragma once
// Runs a task to its end in a nested event loop and gives its value or rethrows its error.
// (QCoro::waitFor never returns when the task throws.) Shared by every test program; its own
// namespace keeps `testing::` naming GoogleTest in the tests that include only this header.
//
// Every run has a bound. A task still running then is reported as a test failure at the
// caller's line and WaitTimedOut is thrown, so the test stops instead of hanging the program.
// The still-running frames stay valid: the driver keeps what it writes in shared state, and a
// task whose owner goes away with the test frees itself when (if ever) it ends.

#include <QCoroTask>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <source_location>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace kordal::tasks {

// How long runSync waits for a task unless the caller says otherwise.
inline constexpr int kTaskWaitMs = 30000;

// Thrown by a wait that ran out, once the failure has been reported.
class WaitTimedOut : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Reports a wait that ran out; the test main points it at a GoogleTest failure.
using WaitTimeoutReporter = void (*)(const char *file, int line, const std::string &what);
inline WaitTimeoutReporter waitTimeoutReporter = nullptr;

[[noreturn]] inline void failWait(const std::string &what, const std::source_location &where) {
  if (waitTimeoutReporter) waitTimeoutReporter(where.file_name(), int(where.line()), what);
  throw WaitTimedOut(what + " (" + where.file_name() + ":" + std::to_string(where.line()) + ")");
}

namespace detail {

template <typename T> struct TaskRun {
  std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
  std::exception_ptr error;
  bool done = false;
  QEventLoop *loop = nullptr;
};

// Takes the task by reference: only the awaiter made before the first suspension uses it.
template <typename T>
QCoro::Task<> driveTask(QCoro::Task<T> &task, std::shared_ptr<TaskRun<T>> run) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await task;
    } else {
      run->value.emplace(co_await task);
    }
  } catch (...) {
    run->error = std::current_exception();
  }
  run->done = true;
  if (run->loop) run->loop->quit();
}

} // namespace detail

// The task's value (or its error rethrown) once it has ended, within maxMs.
template <typename T>
T runSync(QCoro::Task<T> &task, int maxMs = kTaskWaitMs,
          std::source_location where = std::source_location::current()) {
  auto run = std::make_shared<detail::TaskRun<T>>();
  QCoro::Task<> driver = detail::driveTask<T>(task, run);
  if (!run->done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    run->loop = &loop;
    // Another quit (the application's) may end a turn early: go on until the bound.
    while (!run->done) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      limit.start(int(left.count()));
      loop.exec();
    }
    run->loop = nullptr;
    if (!run->done)
      failWait("waited " + std::to_string(maxMs) + " ms for a task that did not finish", where);
  }
  if (run->error) std::rethrow_exception(run->error);
  if constexpr (!std::is_void_v<T>) return std::move(*run->value);
}

template <typename T>
T runSync(QCoro::Task<T> &&task, int maxMs = kTaskWaitMs,
          std::source_location where = std::source_location::current()) {
  return runSync<T>(task, maxMs, where);
}

} // namespace kordal::tasks
