#pragma once
// Runs a task to its end on the GUI thread's event loop; a failure gives the fallback.

#include <QCoreApplication>
#include <QEventLoop>

#include <QCoroTask>

#include <utility>

template <typename T> QCoro::Task<> benchStore(QCoro::Task<T> task, T *out, bool *done) {
  try {
    *out = co_await task;
  } catch (...) {
  }
  *done = true;
}

template <typename T> T benchRun(QCoro::Task<T> task, T fallback) {
  bool done = false;
  T value = fallback;
  QCoro::Task<> runner = benchStore<T>(std::move(task), &value, &done);
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return value;
}
