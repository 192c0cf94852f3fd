#pragma once
// A selection of the application state that calls back only when the selected value changes.
// The selector runs again on every changed() of the state; the callback runs when the new
// value differs (==) from the last one. Select a std::tuple of fields to watch several; list
// and map fields are shared pointers and compare by identity, which holds because the state
// replaces them instead of changing them in place.
//
// The connection belongs to the owner: it ends when the owner is destroyed, when the slice is
// destroyed, or when the state goes, whichever comes first.

#include "app_state/app_state.h"

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace kordal {

template <typename T> class StateSlice {
public:
  using Select = std::function<T(const AppState &)>;
  using OnChange = std::function<void(const T &)>;

  StateSlice(QObject *owner, const AppState &state, Select select, OnChange onChange)
      : _state(&state), _select(std::move(select)), _onChange(std::move(onChange)),
        _value(_select(state)) {
    _connection = QObject::connect(&state, &AppState::changed, owner, [this] { reread(); });
  }
  ~StateSlice() { QObject::disconnect(_connection); }
  StateSlice(const StateSlice &) = delete;
  StateSlice &operator=(const StateSlice &) = delete;

  // The last selected value.
  const T &value() const { return _value; }

private:
  void reread() {
    T next = _select(*_state);
    if (next == _value) return;
    _value = std::move(next);
    if (_onChange) _onChange(_value);
  }

  const AppState *_state;
  Select _select;
  OnChange _onChange;
  T _value;
  QMetaObject::Connection _connection;
};

// A slice that lives as long as the owner (or the state): for owners that keep no member.
// The callback takes the new value or nothing.
template <typename SelectFn, typename OnChangeFn>
QMetaObject::Connection followState(QObject *owner, const AppState &state, SelectFn select,
                                    OnChangeFn onChange) {
  using T = std::decay_t<std::invoke_result_t<SelectFn &, const AppState &>>;
  struct Held {
    SelectFn select;
    OnChangeFn onChange;
    T value;
  };
  auto held = std::make_shared<Held>(Held{select, std::move(onChange), select(state)});
  const AppState *source = &state;
  return QObject::connect(&state, &AppState::changed, owner, [held, source] {
    T next = held->select(*source);
    if (next == held->value) return;
    held->value = std::move(next);
    if constexpr (std::is_invocable_v<OnChangeFn &, const T &>)
      held->onChange(held->value);
    else
      held->onChange();
  });
}

} // namespace kordal
