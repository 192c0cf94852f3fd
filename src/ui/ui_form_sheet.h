#pragma once
// The frame of every create and edit form: header with a close button, a scrolling body, and an
// action bar with Cancel and Save; the busy state while the caller's submit step runs; and the
// lock of writes the demo account or the caller's guard refuses. showFormSheet presents it over
// the window (a centred dialog on expanded windows, a bottom sheet otherwise) and resolves to
// whether the form was saved.
//
// A sheet whose fields the user changed is not dismissed by a tap outside (a message bar says
// the changes are still here), and Escape, Cancel or Close on it ask first; an unchanged sheet
// closes at once.
//
// The sheet may be dismissed at any time, also while saving: it then resolves to false at once,
// the running save goes on (report its outcome through showSnackOn with a messenger taken
// before the first await), and when that save succeeds the sheet emits lateSuccess() before it
// goes, so the opener can reload as for true.

#include "core/operation_key.h"
#include "ui/ui_completion.h"
#include "ui/ui_overlay.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kordal {

class AppState;
class FormChangeWatch;

class FormSheet : public QWidget {
  Q_OBJECT
public:
  // Runs the save; true when it was saved. Return the task of a member coroutine or a free
  // function (a lambda that calls one is fine); never make the lambda itself a coroutine.
  // Every write of the save is sent with the key (or its steps): the sheet makes it when it
  // opens and keeps it for every press until a save succeeds.
  using Submit = std::function<QCoro::Task<bool>(OperationKey key)>;

  struct Params {
    AppState *appState = nullptr;
    QString title{};
    QString subtitle{};      // always shown, may be empty
    QWidget *body = nullptr; // the sheet takes ownership
    Submit onSubmit{};
    std::optional<QString> submitLabel{}; // "Save" when absent
    QWidget *footer = nullptr;            // left of the action bar; the sheet takes ownership
    QString guardMethod{};
    QString guardPath{};
    std::optional<QString> lockedMessage{};
    // A tap outside never closes the sheet, changed or not (a sheet that decides a sale).
    bool keepOnOutsideClick = false;
  };

  explicit FormSheet(Params params, QWidget *parent = nullptr);
  ~FormSheet() override;

  // The lock text: the caller's refusal, else the demo refusal of the guarded write, else none.
  std::optional<QString> lockText() const;
  bool locked() const { return lockText().has_value(); }
  bool busy() const { return _busy; }
  // Shown and not yet closed.
  bool isOpen() const;

  // The widget that takes the keyboard focus when the sheet opens.
  void setInitialFocus(QWidget *widget) { _initialFocus = widget; }

  // Closes the sheet with false (the system's back action, a deleted record), changed or not.
  void dismiss();
  // Whether the user changed a field under the body since the sheet was made.
  bool hasChanges() const;
  FormChangeWatch *changes() const { return _changes; }

  QWidget *body() const { return _body; }
  // The key of the sheet's save, shared with the running save.
  OperationKey operationKey() const { return _key; }

Q_SIGNALS:
  // A save that was running when the sheet was dismissed has succeeded.
  void lateSuccess();

private:
  friend QCoro::Task<bool> showFormSheet(QWidget *context, FormSheet *sheet);

  QCoro::Task<> _submit();
  void _refresh();
  void _close(bool saved);
  void _releaseAfterSave();
  void _onDismissRequest(Overlay::DismissCause cause);
  void _onCancel();
  QCoro::Task<> _askDiscard();

  Params _p;
  OperationKey _key;
  bool _busy = false;
  bool _closed = false;
  Completion<bool> _result;
  QPointer<Overlay> _overlay;
  QPointer<QWidget> _initialFocus;
  std::optional<QString> _shownLock;

  QWidget *_body = nullptr;
  QLabel *_title = nullptr;
  QLabel *_subtitle = nullptr;
  QToolButton *_closeButton = nullptr;
  QVBoxLayout *_content = nullptr;
  QWidget *_lockBox = nullptr;
  QWidget *_bodyFrame = nullptr;
  QPushButton *_cancel = nullptr;
  QPushButton *_save = nullptr;
  FormChangeWatch *_changes = nullptr;
};

// Presents the sheet (taking ownership) over the context's window: a dialog at most 640 px wide
// on expanded and wider windows, a bottom sheet otherwise. True after a successful save; false
// in every other case.
QCoro::Task<bool> showFormSheet(QWidget *context, FormSheet *sheet);

} // namespace kordal
