/*
 * Watches the widget and its current top-level window with one event filter. A show or parent
 * change on the widget retargets the window filter and re-reads the class; a window resize
 * re-reads it. The callback runs only when the class differs from the stored one.
 */
#include "ui/ui_size_class_watch.h"

#include "ui/ui_responsive.h"

#include <QEvent>

namespace kordal {

SizeClassWatch::SizeClassWatch(QWidget *widget, std::function<void(WindowSize)> onChange)
    : QObject(widget), _widget(widget), _onChange(std::move(onChange)),
      _size(windowSizeOf(widget)) {
  widget->installEventFilter(this);
  rehook();
}

void SizeClassWatch::rehook() {
  QWidget *window = _widget ? _widget->window() : nullptr;
  if (window == _window) return;
  // When the widget is its own window, the filter installed by the constructor stays on it.
  if (_window && _window != _widget) _window->removeEventFilter(this);
  _window = window;
  if (_window && _window != _widget) _window->installEventFilter(this);
}

void SizeClassWatch::recheck() {
  const WindowSize now = windowSizeOf(_widget);
  if (now == _size) return;
  _size = now;
  if (_onChange) _onChange(now);
}

bool SizeClassWatch::eventFilter(QObject *watched, QEvent *event) {
  switch (event->type()) {
  case QEvent::ParentChange:
  case QEvent::Show:
    if (watched == _widget) {
      rehook();
      recheck();
    }
    break;
  case QEvent::Resize:
    if (watched == _window) recheck();
    break;
  default: break;
  }
  return QObject::eventFilter(watched, event);
}

} // namespace kordal

#include "moc_ui_size_class_watch.cpp"
