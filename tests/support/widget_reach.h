#pragma once
// Whether a user can reach a widget with the mouse: shown, wholly inside its window, and the
// widget a press at its centre lands on.

#include <QString>
#include <QWidget>

namespace kordal {

// Empty when reachable, else what is wrong.
inline QString unreachableReason(const QWidget *widget) {
  if (!widget) return QStringLiteral("missing");
  if (!widget->isVisible()) return QStringLiteral("hidden");
  const QWidget *window = widget->window();
  const QRect box(widget->mapTo(window, QPoint(0, 0)), widget->size());
  if (!window->rect().contains(box))
    return QStringLiteral("at %1,%2 %3x%4 outside the %5x%6 window")
        .arg(box.x())
        .arg(box.y())
        .arg(box.width())
        .arg(box.height())
        .arg(window->width())
        .arg(window->height());
  const QWidget *hit = window->childAt(box.center());
  if (hit != widget && !widget->isAncestorOf(hit))
    return QStringLiteral("covered by %1").arg(hit ? hit->objectName() : QStringLiteral("nothing"));
  return {};
}

} // namespace kordal
