#include "core/async.h"

#include "core/startup_log.h"

namespace kordal {
namespace {

QCoro::Task<> guarded(QCoro::Task<> task, QString tag) {
  try {
    co_await task;
  } catch (...) {
    const QString text = exceptionText(std::current_exception());
    StartupLog::instance().error(QStringLiteral("Uncaught"),
                                 tag.isEmpty() ? text : QString(tag + QStringLiteral(": ") + text));
  }
}

} // namespace

QString exceptionText(const std::exception_ptr &error) {
  if (!error) return QStringLiteral("Unknown error");
  try {
    std::rethrow_exception(error);
  } catch (const std::exception &e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
  }
  return QStringLiteral("Unknown error");
}

void fireAndForget(QCoro::Task<> task, QString tag) {
  // The returned task may be dropped: its frame lives on until the guarded await ends.
  guarded(std::move(task), std::move(tag));
}

namespace {
QCoro::Task<> dropAnswer(QCoro::Task<bool> task) { co_await task; }
} // namespace

void fireAndForget(QCoro::Task<bool> task, QString tag) {
  fireAndForget(dropAnswer(std::move(task)), std::move(tag));
}

QCoro::Task<bool> nothingDone() { co_return false; }

RunningTasks::Run::~Run() {
  if (!_state || --_state->count > 0 || !_state->waiter) return;
  // Resumed later: the task that ends here still has its own frame to finish.
  QTimer::singleShot(0, [h = std::exchange(_state->waiter, {})] { h.resume(); });
}

QCoro::Task<> RunningTasks::idle() {
  const std::shared_ptr<State> state = _state;
  while (state->count > 0) {
    Awaiter ended{state.get()};
    co_await ended;
  }
}

} // namespace kordal
