/*
 * Runs one screen action behind a busy flag that all copies share. runAction refuses the press or
 * starts the work through runWork, then waits on a Meeting until the work ends or a timer marks a
 * timeout, whichever comes first. After a timeout, only runWork deals with the result: a late
 * success settles the key and reloads. Both coroutines hold the Meeting and the Shared state by
 * shared_ptr, so neither depends on the other's frame or on the ScreenAction object.
 */
#include "ui/ui_screen_action.h"

#include "core/async.h"
#include "ui/ui_error_text.h"

#include <QTimer>

#include <coroutine>

namespace kordal {

// Held by every copy of ScreenAction and by each running frame, so busy stays true for any run
// still in progress.
struct ScreenAction::Shared {
  bool busy = false;
  OperationKey key;
};

namespace {

// Where the work's end meets the waiting action; the later of the two reads it.
struct Meeting {
  bool ended = false;    // the work finished or failed
  bool timedOut = false; // the limit passed first
  std::exception_ptr error;
  std::coroutine_handle<> waiter;
  QPointer<QWidget> screen;
  std::function<void()> reload;
  OperationKey key;

  // The handle is cleared before resuming, so the waiter is resumed at most once.
  void wake() {
    if (auto h = std::exchange(waiter, {})) h.resume();
  }
};

// Awaited as a named local: GCC 12 destroys a temporary awaiter of a co_await twice.
struct MeetingAwaiter {
  Meeting *meeting;
  // When the outcome is already known, the coroutine does not suspend and no handle is stored.
  bool await_ready() const noexcept { return meeting->ended || meeting->timedOut; }
  void await_suspend(std::coroutine_handle<> h) noexcept { meeting->waiter = h; }
  void await_resume() const noexcept {}
};

QCoro::Task<> runWork(QCoro::Task<> work, std::shared_ptr<Meeting> meeting) {
  std::exception_ptr error;
  try {
    co_await work;
  } catch (...) {
    error = std::current_exception();
  }
  if (meeting->timedOut) {
    // A late success: the page still shows what it saved.
    if (!error) meeting->key.settle();
    if (!error && meeting->screen && meeting->reload) meeting->reload();
    co_return;
  }
  // The outcome is stored before waking, so runAction can read error and ended as soon as it
  // resumes.
  meeting->error = error;
  meeting->ended = true;
  meeting->wake();
}

void setBusy(ScreenAction::Shared &shared, const QPointer<QWidget> &screen,
             const ScreenActionSteps &steps, bool busy) {
  shared.busy = busy;
  if (screen && steps.busyChanged) steps.busyChanged(busy);
}

QCoro::Task<ScreenActionOutcome> runAction(std::shared_ptr<ScreenAction::Shared> shared,
                                           QPointer<QWidget> screen,
                                           std::function<QCoro::Task<>()> work,
                                           ScreenActionSteps steps) {
  // Resolved once, before any suspension; every later message reuses it and does not ask the
  // screen again.
  const Messenger messenger = messengerOf(screen);
  // Checked before the guard, so a busy action refuses without a message while a guarded one shows
  // its text.
  if (shared->busy) co_return ScreenActionOutcome::refused;
  if (steps.guard) {
    showSnackOn(messenger, *steps.guard);
    co_return ScreenActionOutcome::refused;
  }
  setBusy(*shared, screen, steps, true);
  auto meeting = std::make_shared<Meeting>();
  meeting->screen = screen;
  meeting->reload = steps.reload;
  meeting->key = shared->key;
  try {
    // The runner only touches the shared meeting, so it may outlive this frame.
    fireAndForget(runWork(work(), meeting), QStringLiteral("Screen action"));
  } catch (...) {
    // If work() or its start throws without suspending, the failure is recorded here and no wait
    // follows.
    meeting->error = std::current_exception();
    meeting->ended = true;
  }
  // When the work has already ended here, there is no timer and no suspension.
  if (!meeting->ended) {
    if (steps.timeoutMs) {
      QTimer::singleShot(*steps.timeoutMs, [meeting] {
        // Does nothing when the work ended first; otherwise it marks the timeout and resumes
        // runAction, which leaves the work running.
        if (meeting->ended || meeting->timedOut) return;
        meeting->timedOut = true;
        meeting->wake();
      });
    }
    MeetingAwaiter awaiter{meeting.get()};
    co_await awaiter;
  }
  // If ended is still false after resuming, the timer woke this frame: busy is cleared now, and
  // runWork handles the result later.
  if (!meeting->ended) {
    setBusy(*shared, screen, steps, false);
    showSnackOn(messenger, steps.timeoutText);
    co_return ScreenActionOutcome::timedOut;
  }
  setBusy(*shared, screen, steps, false);
  if (meeting->error) {
    const QString text = errorText(meeting->error);
    showSnackOn(messenger,
                steps.failureHead ? *steps.failureHead + QStringLiteral(" · ") + text : text);
    co_return ScreenActionOutcome::failed;
  }
  // Only success settles the key, so a failed press retries with the same key.
  shared->key.settle();
  if (steps.successText) showSnackOn(messenger, *steps.successText);
  if (screen && steps.reload) steps.reload();
  co_return ScreenActionOutcome::done;
}

} // namespace

ScreenAction::ScreenAction() : _shared(std::make_shared<Shared>()) {}

bool ScreenAction::busy() const { return _shared->busy; }

OperationKey ScreenAction::key() const { return _shared->key; }

QCoro::Task<ScreenActionOutcome>
ScreenAction::run(QWidget *screen, std::function<QCoro::Task<>()> work, ScreenActionSteps steps) {
  return runAction(_shared, QPointer<QWidget>(screen), std::move(work), std::move(steps));
}

} // namespace kordal
