#pragma once
// The main window as the app drives it: size, centre, minimum size, title, show and focus,
// the full-screen, maximised and minimised queries, minimise and destroy, and close
// prevention: while it is on, the window's close button only emits closeRequested().
// The control lives as a child of the window it drives, so any widget of that window finds it
// through WindowControl::of().

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWindow>

namespace kordal {

class WindowControl : public QObject {
  Q_OBJECT
public:
  // Drives the window; the window owns the control. content: the object shown as the window
  // (a top-level widget), whose "size", "minimumSize", "pos" and "windowTitle" are set instead
  // of the window's own, so the widget does not undo them when it is shown.
  explicit WindowControl(QWindow *window, QObject *content = nullptr);
  ~WindowControl() override;

  // The control of a window; null when it has none.
  static WindowControl *of(const QWindow *window);

  QWindow *window() const { return _window; }

  void setSize(const QSize &size);
  // Centres the window on the screen it is on (the primary screen when it has none).
  void centre();
  void setMinimumSize(const QSize &size);
  void setTitle(const QString &title);
  // Shows the window as the active one.
  void show();
  void focus();

  bool isFullScreen() const;
  bool isMaximized() const;
  bool isMinimized() const;
  // Hidden or minimised.
  bool isHidden() const;
  void leaveFullScreen();
  // Puts the window into full screen or takes it out; nothing without a window.
  void setFullScreen(bool on);
  void unmaximize();
  void restore();
  void minimize();
  // Closes the window without a close request.
  void destroy();

  void setPreventClose(bool prevent);
  bool preventClose() const { return _preventClose; }

Q_SIGNALS:
  // The close button was used while close prevention is on.
  void closeRequested();
  // The window was hidden or minimised, or came back.
  void hiddenChanged(bool hidden);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void _visibilityChanged();

  QPointer<QWindow> _window;
  QPointer<QObject> _content;
  bool _preventClose = false;
  bool _destroying = false;
  bool _hidden = false;
};

} // namespace kordal
