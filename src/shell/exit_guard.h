#pragma once
// The question before the signed-in app closes: how many changes still wait to sync, with the
// choice to stay, to minimise instead, or to close. ExitGuard, placed once in the signed-in
// layout, switches the window's close prevention on while it exists and answers the window's
// close requests with confirmExit; the app menu's exit entry calls confirmExit directly.

#include "platform/window_control.h"

#include <QCoroTask>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace kordal {

class AppState;

enum class ExitChoice { stay, minimize, close };

// The dialog's text for n pending changes and, when none is pending, f failed ones.
QString exitDialogText(const AppState &state, int pending, int failed);

// Shows the dialog over the context's window and acts on the answer: minimises the window or
// destroys it. A dismissed dialog counts as Stay.
QCoro::Task<> confirmExit(QWidget *context, AppState &state);
// Minimises the context's window.
QCoro::Task<> minimizeWindow(QWidget *context);

class ExitGuard : public QWidget {
  Q_OBJECT
public:
  explicit ExitGuard(AppState &state, QWidget *parent = nullptr);
  ~ExitGuard() override;

  // The close request of the window.
  void onWindowClose();

protected:
  void showEvent(QShowEvent *event) override;

private:
  AppState &_state;
  QPointer<WindowControl> _control;
  QMetaObject::Connection _listener;
};

} // namespace kordal
