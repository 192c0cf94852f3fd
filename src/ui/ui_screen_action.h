#pragma once
// One user action of a screen (pay, delete, export, print …) with the frame every action
// repeats: refused while the same action runs, refused with a message when guarded, the
// window's message area taken before the first await, the failure's text shown there, a
// message on success, and the page reloaded after success — also after a late success, when
// the action outlived its time limit.
//
//   // member: ScreenAction _deleting;
//   ScreenActionSteps steps;
//   steps.guard = _writeLock(QStringLiteral("DELETE"), path);   // shown instead of running
//   steps.busyChanged = [self](bool) { if (self) self->_updateButtons(); };
//   steps.reload = [self] { if (self) self->_reload(); };
//   std::function<QCoro::Task<>()> work = [&state, id, key = _deleting.key()] {
//     return deleteOrder(state, id, key);
//   };
//   fireAndForget(_deleting.run(this, std::move(work), std::move(steps)),
//                 QStringLiteral("Order delete"));
//
// Inside a coroutine, name the work before `co_await _deleting.run(…)`: g++ 12 miscompiles a
// lambda with owning captures written inside a co_await expression.
// `work` starts the action's task; it is called only when the action may run. Callbacks are
// called only while the screen lives. The action's state is shared with its running frame, so
// the screen may close while it runs.

#include "core/operation_key.h"
#include "ui/ui_messages.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace kordal {

struct ScreenActionSteps {
  // A refusal shown instead of running (the demo's write lock, an offline refusal).
  std::optional<QString> guard;
  // Shown after success.
  std::optional<QString> successText;
  // Put before " · " and the error's text on failure ("Something went wrong").
  std::optional<QString> failureHead;
  // After the busy flag changed.
  std::function<void(bool busy)> busyChanged;
  // After success or a late success.
  std::function<void()> reload;
  // A time limit: past it the action is no longer busy and shows timeoutText; the work is
  // not cancelled, and its late success still reloads.
  std::optional<int> timeoutMs;
  QString timeoutText;
};

enum class ScreenActionOutcome {
  refused,  // busy already, or guarded
  done,     // succeeded
  failed,   // threw; its text was shown
  timedOut, // still running past the limit
};

// Copies share one busy flag, so a running frame may hold a copy.
class ScreenAction {
public:
  ScreenAction();

  bool busy() const;
  // The key of the action's writes: the same for every press until the action succeeds (or
  // what it sends changes), a new one after.
  OperationKey key() const;

  // Runs the action once at a time for the screen. Never throws.
  QCoro::Task<ScreenActionOutcome> run(QWidget *screen, std::function<QCoro::Task<>()> work,
                                       ScreenActionSteps steps);

  struct Shared;

private:
  std::shared_ptr<Shared> _shared;
};

} // namespace kordal
