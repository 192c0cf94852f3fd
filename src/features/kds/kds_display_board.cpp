/*
 * Polls one endpoint for a display board's orders and reports each state change through the
 * changed signal. start runs one visible refresh and arms a repeating timer whose ticks run silent
 * refreshes; setInterval and setPaused rebuild that timer. refresh is a coroutine guarded by
 * _busy, so a tick that lands during a read is dropped rather than queued. Each completion clears
 * loading, bumps the generation and notifies. After dispose no timer runs and no signal is
 * emitted. The free functions wrap preference reads and writes, so a failing store is ignored or
 * falls back to a default.
 */
#include "features/kds/kds_display_board.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "data/error_text.h"
#include "data/preferences.h"

#include <QPointer>
#include <QTimer>

#include <limits>

namespace kordal {

DisplayBoard::DisplayBoard(AppState &appState, QString key, QString path, int intervalMs,
                           QObject *parent)
    : QObject(parent), _appState(appState), _key(std::move(key)), _path(std::move(path)),
      _intervalMs(intervalMs) {}

DisplayBoard::~DisplayBoard() { _disposed = true; }

void DisplayBoard::start() {
  fireAndForget(refresh(false), QStringLiteral("Display board"));
  _schedule();
}

QCoro::Task<> DisplayBoard::refresh(bool silent) {
  // A tick that fires while a read is still running returns here without reading.
  if (_busy || _disposed) co_return;
  // The board may be deleted while suspended. self is checked after each await, and the state, key
  // and path are copied to locals so the read never needs the board.
  QPointer<DisplayBoard> self(this);
  AppState &state = _appState;
  const QString key = _key;
  const QString path = _path;
  _busy = true;
  // Only silent refreshes announce their start. The first refresh from start is not silent, so
  // loading stays true and refreshing stays false until it ends.
  if (silent) {
    _refreshing = true;
    _notify();
  }
  std::exception_ptr failure;
  Json body;
  std::optional<QDateTime> savedAt;
  try {
    body = co_await state.cachedRead(key, path);
    if (self && !_disposed) savedAt = co_await state.moduleCachedAt(key);
  } catch (...) {
    failure = std::current_exception();
  }
  // If the board was deleted, no member may be touched. Otherwise _busy is released even when
  // disposed.
  if (!self) co_return;
  _busy = false;
  if (_disposed) co_return;
  // On failure the previous orders and saved time are kept and only the error is set; a success
  // clears the error.
  if (failure) {
    _error = errorText(failure);
  } else {
    _orders = jsonRows(std::move(body));
    _savedAt = savedAt;
    _error.reset();
  }
  _refreshing = false;
  _loading = false;
  // Bumped after success and after failure alike, so the generation counts completed refreshes.
  ++_generation;
  _notify();
}

void DisplayBoard::setInterval(int ms) {
  // An unchanged value keeps the running timer. A new one restarts it, so the next tick comes a
  // full interval from now.
  if (ms == _intervalMs) return;
  _intervalMs = ms;
  _schedule();
  _notify();
}

void DisplayBoard::setPaused(bool paused) {
  if (paused == _paused) return;
  _paused = paused;
  _schedule();
  _notify();
}

void DisplayBoard::dispose() {
  _disposed = true;
  // Deleting the timer stops the polls. A refresh already in flight still finishes but emits
  // nothing.
  delete _timer;
  _timer = nullptr;
}

void DisplayBoard::_schedule() {
  // The timer is replaced rather than reset. When paused or disposed, no timer is left at all.
  delete _timer;
  _timer = nullptr;
  if (_paused || _disposed) return;
  _timer = new QTimer(this);
  _timer->setInterval(_intervalMs);
  connect(_timer, &QTimer::timeout, this,
          [this] { fireAndForget(refresh(true), QStringLiteral("Display board")); });
  _timer->start();
}

void DisplayBoard::_notify() {
  if (!_disposed) Q_EMIT changed();
}

bool canViewBoard(const AppState &appState) {
  const std::optional<AuthSession> session = appState.session();
  // Needs both a session and the "orders.view" permission; no session means no view.
  return session && session->can(QStringLiteral("orders.view"));
}

void saveBoardOption(Preferences &preferences, const QString &key, bool value) {
  // Write failures are dropped, so the option simply stays as it was stored.
  try {
    preferences.setBoolean(key, value);
  } catch (...) {
  }
}

void saveBoardOption(Preferences &preferences, const QString &key, qint64 value) {
  try {
    preferences.setInteger(key, value);
  } catch (...) {
  }
}

bool readBoardFlag(Preferences &preferences, const QString &key, bool fallback) {
  try {
    return preferences.boolean(key).value_or(fallback);
  } catch (...) {
    return fallback;
  }
}

qint64 readBoardInt(Preferences &preferences, const QString &key, qint64 fallback) {
  try {
    return preferences.integer(key).value_or(fallback);
  } catch (...) {
    return fallback;
  }
}

int readBoardInterval(Preferences &preferences, const QString &key, int fallback) {
  const qint64 stored = readBoardInt(preferences, key, fallback);
  // Example: a missing key gives the fallback through readBoardInt, stored 0 or -5 gives the
  // fallback, and stored 10000 gives 10000. Values above int's range also fall back rather than
  // wrap.
  if (stored <= 0 || stored > std::numeric_limits<int>::max()) return fallback;
  return int(stored);
}

} // namespace kordal

#include "moc_kds_display_board.cpp"
