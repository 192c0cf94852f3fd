#pragma once
// A one-shot result that one coroutine awaits and another part of the UI settles: the answer
// of a dialog, a sheet or a pushed page. The first settle wins; the waiter is resumed from the
// event loop, never from inside the call that settled it, so the code that closed a dialog
// finishes before its opener goes on.

#include <QCoreApplication>
#include <QCoroTask>
#include <QMetaObject>

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

namespace kordal {

template <typename T> class Completion {
  struct State {
    std::optional<T> value;
    std::coroutine_handle<> waiter;
    bool resumeQueued = false;
  };

  // Holds a plain pointer: the waiting frame keeps the state alive, and a temporary that owns
  // nothing is safe inside a co_await expression on every compiler.
  struct Awaiter {
    State *state;
    bool await_ready() const noexcept { return state->value.has_value(); }
    void await_suspend(std::coroutine_handle<> h) noexcept { state->waiter = h; }
    T await_resume() { return std::move(*state->value); }
  };

  static QCoro::Task<T> waitFor(std::shared_ptr<State> state) {
    T value = co_await Awaiter{state.get()};
    co_return value;
  }

public:
  Completion() : _state(std::make_shared<State>()) {}

  bool settled() const { return _state->value.has_value(); }

  // Sets the result unless one was set before; true when this call set it.
  bool settle(T value) {
    if (_state->value) return false;
    _state->value.emplace(std::move(value));
    if (_state->waiter && !_state->resumeQueued) {
      _state->resumeQueued = true;
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [state = _state] {
            if (auto h = std::exchange(state->waiter, {})) h.resume();
          },
          Qt::QueuedConnection);
    }
    return true;
  }

  // The task that ends with the result. Await it once.
  QCoro::Task<T> wait() const { return waitFor(_state); }

private:
  std::shared_ptr<State> _state;
};

} // namespace kordal
