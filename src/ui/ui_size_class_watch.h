#pragma once
// Tells a widget when the size class of the window it is in changes (also when it moves to
// another window). The callback runs with the new class; sizeClass() is the class now.

#include "core/responsive.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace kordal {

class SizeClassWatch : public QObject {
  Q_OBJECT
public:
  SizeClassWatch(QWidget *widget, std::function<void(WindowSize)> onChange);

  WindowSize sizeClass() const { return _size; }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void rehook();
  void recheck();

  QPointer<QWidget> _widget;
  QPointer<QWidget> _window;
  std::function<void(WindowSize)> _onChange;
  WindowSize _size;
};

} // namespace kordal
