#pragma once
// The one question asked before anything that cannot be taken back. The dialog runs the
// confirmed action itself, reads "Saving..." while it runs, and closes with true only when the
// action has finished; an action that throws leaves it open and enabled again (the error goes
// on to the handler of uncaught errors). A tap outside, Escape or Cancel gives false; a tap
// outside while the action runs closes it and the action goes on to its end.

#include "ui/ui_completion.h"

#include <QCoroTask>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace kordal {

class AppState;
class Overlay;

class ConfirmDialog : public QWidget {
  Q_OBJECT
public:
  // The confirmed work. Return the task of a member coroutine or a free function; never make
  // a capturing lambda itself a coroutine. A task with a value can be passed through
  // withoutValue().
  using Action = std::function<QCoro::Task<>()>;

  struct Params {
    AppState *appState = nullptr;
    Action onConfirm{};
    QString title{};
    QString message{};
    QString confirmLabel{};
    std::optional<QString> cancelLabel{}; // "Cancel" when absent
    bool destructive = true;
    QIcon icon{};         // none: the warning sign when destructive, else no badge
    QString confirmKey{}; // the confirm button's element key; "confirm-dialog-confirm" when empty
  };

  explicit ConfirmDialog(Params params, QWidget *parent = nullptr);
  ~ConfirmDialog() override;

  bool busy() const { return _busy; }
  bool isOpen() const;
  // Whether a badge is shown, and its accent colour.
  bool hasBadge() const { return _badge != nullptr; }
  QColor badgeAccent() const;

  // Closes with false.
  void dismiss();

private:
  friend QCoro::Task<bool> showConfirmDialog(QWidget *, ConfirmDialog *);

  QCoro::Task<> _confirm();
  void _refresh();
  void _close(bool confirmed);

  Params _p;
  bool _busy = false;
  bool _closed = false;
  Completion<bool> _result;
  QPointer<Overlay> _overlay;

  QWidget *_badge = nullptr;
  QPushButton *_cancel = nullptr;
  QPushButton *_ok = nullptr;
};

// Opens the dialog (taking ownership) over the context's window as a modal layer.
QCoro::Task<bool> showConfirmDialog(QWidget *context, ConfirmDialog *dialog);

struct ConfirmOptions {
  std::optional<QString> cancelLabel{};
  bool destructive = true;
  QIcon icon{};
  QString confirmKey{};
};

// The usual call: true when confirmed and the action completed without throwing.
QCoro::Task<bool> showConfirmDialog(QWidget *context, AppState &appState, QString title,
                                    QString message, QString confirmLabel,
                                    ConfirmDialog::Action onConfirm, ConfirmOptions options = {});

// Awaits a task and drops its value, for actions whose result the dialog does not use.
template <typename T> QCoro::Task<> withoutValue(QCoro::Task<T> task) { co_await std::move(task); }

} // namespace kordal
