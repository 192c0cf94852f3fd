/*
 * Sends window commands either to the properties of a content object or to the QWindow itself, and
 * tracks whether the window is hidden or minimised. The constructor makes the control a child of
 * the window, filters the window's events and listens to its visibility and state changes.
 * _visibilityChanged compares against the cached _hidden, so hiddenChanged fires only when that
 * state really changes. The event filter swallows close events while prevention is on, except the
 * close issued by destroy(). Both pointers are QPointer, so every method copes with the window or
 * the content having gone.
 */
#include "platform/window_control.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace kordal {

WindowControl::WindowControl(QWindow *window, QObject *content)
    : QObject(window), _window(window), _content(content) {
  setObjectName(QStringLiteral("kordal-window-control"));
  window->installEventFilter(this);
  connect(window, &QWindow::visibilityChanged, this, &WindowControl::_visibilityChanged);
  connect(window, &QWindow::windowStateChanged, this, &WindowControl::_visibilityChanged);
  // Seeds the cache, so the first hiddenChanged reports a real transition and not the starting
  // state.
  _hidden = isHidden();
}

WindowControl::~WindowControl() {
  // When the window deletes the control as its child, the QPointer may already read null, and the
  // removal is then skipped.
  if (_window) _window->removeEventFilter(this);
}

WindowControl *WindowControl::of(const QWindow *window) {
  if (!window) return nullptr;
  // Looks only at direct children, which is where the constructor's QObject(window) puts the
  // control.
  return window->findChild<WindowControl *>(QString(), Qt::FindDirectChildrenOnly);
}

void WindowControl::setSize(const QSize &size) {
  if (_content)
    _content->setProperty("size", size);
  else if (_window)
    _window->resize(size);
}

void WindowControl::centre() {
  if (!_window) return;
  QScreen *screen = _window->screen() ? _window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = _window->frameGeometry();
  // Before the window is shown the frame can be empty. The client rectangle is used instead, which
  // makes the offset below zero.
  if (frame.isEmpty()) frame = QRect(_window->position(), _window->size());
  // The gap between the client origin and the frame corner. For example, a frame at (100,70) and a
  // client at (108,100) give (8,30). It is added back after centring because setPosition places
  // the client area.
  const QPoint topLeftOffset = _window->position() - frame.topLeft();
  // With a content object, its own "size" is centred and its "pos" receives the frame corner
  // directly, without the offset.
  if (_content) frame.setSize(_content->property("size").toSize());
  frame.moveCenter(screen->availableGeometry().center());
  if (_content)
    _content->setProperty("pos", frame.topLeft());
  else
    _window->setPosition(frame.topLeft() + topLeftOffset);
}

void WindowControl::setMinimumSize(const QSize &size) {
  if (_content)
    _content->setProperty("minimumSize", size);
  else if (_window)
    _window->setMinimumSize(size);
}

void WindowControl::setTitle(const QString &title) {
  if (_content)
    _content->setProperty("windowTitle", title);
  else if (_window)
    _window->setTitle(title);
}

void WindowControl::show() {
  if (!_window) return;
  _window->show();
  _window->raise();
}

void WindowControl::focus() {
  if (_window) _window->requestActivate();
}

bool WindowControl::isFullScreen() const {
  return _window && _window->windowStates().testFlag(Qt::WindowFullScreen);
}

bool WindowControl::isMaximized() const {
  return _window && _window->windowStates().testFlag(Qt::WindowMaximized);
}

bool WindowControl::isMinimized() const {
  return _window && _window->windowStates().testFlag(Qt::WindowMinimized);
}

bool WindowControl::isHidden() const { return !_window || !_window->isVisible() || isMinimized(); }

void WindowControl::leaveFullScreen() {
  if (_window) _window->setWindowStates(_window->windowStates() & ~Qt::WindowFullScreen);
}

void WindowControl::setFullScreen(bool on) {
  if (!_window) return;
  const Qt::WindowStates states = _window->windowStates();
  _window->setWindowStates(on ? states | Qt::WindowFullScreen : states & ~Qt::WindowFullScreen);
}

void WindowControl::unmaximize() {
  if (_window) _window->setWindowStates(_window->windowStates() & ~Qt::WindowMaximized);
}

void WindowControl::restore() {
  if (_window) _window->setWindowStates(_window->windowStates() & ~Qt::WindowMinimized);
}

void WindowControl::minimize() {
  if (!_window) return;
  _window->setWindowStates(_window->windowStates() | Qt::WindowMinimized);
  // Emits hiddenChanged now instead of waiting for windowStateChanged. When that signal arrives
  // later, the cached _hidden stops a second emission.
  _visibilityChanged();
}

void WindowControl::destroy() {
  if (!_window) return;
  // The flag is set only for the duration of the synchronous close(), so the filter lets this one
  // close event through. Close events delivered later are filtered again.
  _destroying = true;
  _window->close();
  _destroying = false;
}

void WindowControl::setPreventClose(bool prevent) { _preventClose = prevent; }

bool WindowControl::eventFilter(QObject *watched, QEvent *event) {
  // ignore() leaves the window open, and returning true stops the event from going further. The
  // request becomes the closeRequested signal instead.
  if (watched == _window && event->type() == QEvent::Close && _preventClose && !_destroying) {
    event->ignore();
    Q_EMIT closeRequested();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void WindowControl::_visibilityChanged() {
  const bool hidden = isHidden();
  if (hidden == _hidden) return;
  _hidden = hidden;
  Q_EMIT hiddenChanged(hidden);
}

} // namespace kordal

#include "moc_window_control.cpp"
