#pragma once
// Runs a task to its end in a nested event loop and gives its value or rethrows its error
// (QCoro::waitFor never returns when the task throws).

#include <QCoroTask>
#include <QEventLoop>

#include <exception>
#include <optional>

namespace kordal::test {

namespace detail {

template <typename T>
QCoro::Task<> settle(QCoro::Task<T> task, std::optional<T> &value, std::exception_ptr &error,
                     bool &done, QEventLoop &loop) {
  try {
    value.emplace(co_await std::move(task));
  } catch (...) {
    error = std::current_exception();
  }
  done = true;
  loop.quit();
}

inline QCoro::Task<> settleVoid(QCoro::Task<> task, std::exception_ptr &error, bool &done,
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

template <typename T> T wait(QCoro::Task<T> &&task) {
  QEventLoop loop;
  bool done = false;
  std::exception_ptr error;
  std::optional<T> value;
  auto driver = detail::settle<T>(std::move(task), value, error, done, loop);
  if (!done) loop.exec();
  if (error) std::rethrow_exception(error);
  return std::move(*value);
}

inline void wait(QCoro::Task<> &&task) {
  QEventLoop loop;
  bool done = false;
  std::exception_ptr error;
  auto driver = detail::settleVoid(std::move(task), error, done, loop);
  if (!done) loop.exec();
  if (error) std::rethrow_exception(error);
}

} // namespace kordal::test
