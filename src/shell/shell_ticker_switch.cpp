/*
 * Pauses running animations and stops active timers under a page on setActive(false), remembering
 * each as a guarded pointer, then on setActive(true) resumes or restarts only those still alive
 * and still idle, while the page's dynamic property mirrors the flag.
 */
#include "shell/shell_ticker_switch.h"

#include <QAbstractAnimation>
#include <QTimer>

namespace kordal {

TickerSwitch::TickerSwitch(QWidget *page) : QObject(page), _page(page) {
  if (page) page->setProperty(kTickerActiveProperty, true);
}

void TickerSwitch::setActive(bool active) {
  // Repeated values are ignored, so a second deactivation cannot overwrite the recorded lists.
  if (active == _active || !_page) return;
  _active = active;
  _page->setProperty(kTickerActiveProperty, active);
  if (!active) {
    for (QAbstractAnimation *animation : _page->findChildren<QAbstractAnimation *>()) {
      if (animation->state() != QAbstractAnimation::Running) continue;
      animation->pause();
      _paused.append(animation);
    }
    for (QTimer *timer : _page->findChildren<QTimer *>()) {
      if (!timer->isActive()) continue;
      timer->stop();
      _stopped.append(timer);
    }
    return;
  }
  for (const QPointer<QAbstractAnimation> &animation : std::exchange(_paused, {}))
    if (animation && animation->state() == QAbstractAnimation::Paused) animation->resume();
  for (const QPointer<QTimer> &timer : std::exchange(_stopped, {}))
    if (timer && !timer->isActive()) timer->start();
}

} // namespace kordal

#include "moc_shell_ticker_switch.cpp"
