#pragma once
// Helpers for tasks that are started without being awaited by their starter, and for
// waiting on a task with a time limit.

#include <QCoroTask>
#include <QString>
#include <QTimer>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace kordal {

// Starts a task that nobody awaits. Its exception, if any, is written to the start-up log
// under "Uncaught" (with the tag in front of the error text) instead of being lost.
void fireAndForget(QCoro::Task<> task, QString tag);
// The same for a task whose answer nobody needs (a sheet or a delete started from a button).
void fireAndForget(QCoro::Task<bool> task, QString tag);
// False at once: the answer of an action that can no longer run (its page has gone).
QCoro::Task<bool> nothingDone();

// The text of an exception for logs: what() of a std::exception, else "Unknown error".
QString exceptionText(const std::exception_ptr &error);

namespace detail {

template <typename T> struct TimeoutState {
  std::optional<T> value;
  std::exception_ptr error;
  bool settled = false; // finished or timed out, whichever came first
  std::coroutine_handle<> waiter;

  void settle() {
    if (settled) return;
    settled = true;
    if (auto h = std::exchange(waiter, {})) h.resume();
  }
};

struct Unit {};

// Awaited as a named local: GCC 12 destroys a temporary awaiter of a co_await twice.
template <typename T> struct TimeoutAwaiter {
  TimeoutState<T> *state;
  bool await_ready() const noexcept { return state->settled; }
  void await_suspend(std::coroutine_handle<> h) noexcept { state->waiter = h; }
  void await_resume() const noexcept {}
};

// Holds the task in its own frame; only the shared state is touched when it ends, so a late
// result cannot reach a waiter that has gone.
template <typename T>
QCoro::Task<> runForTimeout(QCoro::Task<T> task, std::shared_ptr<TimeoutState<T>> state) {
  try {
    auto v = co_await task;
    if (!state->settled) state->value.emplace(std::move(v));
  } catch (...) {
    if (!state->settled) state->error = std::current_exception();
  }
  state->settle();
}

inline QCoro::Task<Unit> asUnit(QCoro::Task<> task) {
  co_await task;
  co_return Unit{};
}

template <typename T> QCoro::Task<std::optional<T>> waitWithTimeout(QCoro::Task<T> task, int ms) {
  auto state = std::make_shared<TimeoutState<T>>();
  QCoro::Task<> runner = runForTimeout<T>(std::move(task), state);
  if (!state->settled) {
    QTimer::singleShot(ms, [state] { state->settle(); });
    TimeoutAwaiter<T> awaiter{state.get()};
    co_await awaiter;
  }
  if (state->error) std::rethrow_exception(state->error);
  co_return std::move(state->value);
}

} // namespace detail

// Waits for the task at most ms milliseconds: its value, or nullopt after a time-out. The
// task is not cancelled; a late result or error is dropped. An error before the limit is
// raised here.
template <typename T> QCoro::Task<std::optional<T>> withTimeout(QCoro::Task<T> task, int ms) {
  return detail::waitWithTimeout<T>(std::move(task), ms);
}

// Counts the tasks of an owner while they run, so the owner can wait until none runs before it
// lets go of what they use. A Run that outlives its owner touches nothing of it.
class RunningTasks {
  struct State {
    int count = 0;
    std::coroutine_handle<> waiter;
  };

public:
  class Run {
  public:
    explicit Run(std::shared_ptr<State> state) : _state(std::move(state)) { ++_state->count; }
    Run(Run &&) noexcept = default;
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;
    Run &operator=(Run &&) = delete;
    ~Run();

  private:
    std::shared_ptr<State> _state;
  };

  Run enter() { return Run(_state); }
  int count() const { return _state->count; }
  // Ends once no task runs. The waiter resumes from the event loop, after the last task's
  // frame has finished. One waiter at a time.
  QCoro::Task<> idle();

private:
  struct Awaiter {
    State *state;
    bool await_ready() const noexcept { return state->count == 0; }
    void await_suspend(std::coroutine_handle<> h) noexcept { state->waiter = h; }
    void await_resume() const noexcept {}
  };

  std::shared_ptr<State> _state = std::make_shared<State>();
};

// The same for a task without a value: true when it finished in time.
inline QCoro::Task<bool> withTimeout(QCoro::Task<> task, int ms) {
  auto done = co_await detail::waitWithTimeout<detail::Unit>(detail::asUnit(std::move(task)), ms);
  co_return done.has_value();
}

} // namespace kordal
