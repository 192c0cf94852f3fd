#pragma once
// Runs a task to its end in a nested event loop and gives its value or rethrows its error.
// (QCoro::waitFor never returns when the task throws.) Shared by every test program.

#include <QCoroTask>
#include <QEventLoop>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace kordal::testing {

namespace detail {

template <typename T>
QCoro::Task<> driveTask(QCoro::Task<T> task, std::optional<T> &value, std::exception_ptr &error,
                        bool &done, QEventLoop &loop) {
  try {
    value.emplace(co_await std::move(task));
  } catch (...) {
    error = std::current_exception();
  }
  done = true;
  loop.quit();
}

inline QCoro::Task<> driveVoidTask(QCoro::Task<> task, std::exception_ptr &error, bool &done,
                                   QEventLoop &loop) {
  try {
    co_await std::move(task);
  } catch (...) {
    error = std::current_exception();
  }
  done = true;
  loop.quit();
}

} // namespace detail

template <typename T> T runSync(QCoro::Task<T> &&task) {
  QEventLoop loop;
  bool done = false;
  std::exception_ptr error;
  if constexpr (std::is_void_v<T>) {
    auto driver = detail::driveVoidTask(std::move(task), error, done, loop);
    if (!done) loop.exec();
    if (error) std::rethrow_exception(error);
  } else {
    std::optional<T> value;
    auto driver = detail::driveTask<T>(std::move(task), value, error, done, loop);
    if (!done) loop.exec();
    if (error) std::rethrow_exception(error);
    return std::move(*value);
  }
}

} // namespace kordal::testing
