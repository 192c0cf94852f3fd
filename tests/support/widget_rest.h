#pragma once
// Where a widget stands in its window, and where it comes to rest, for "did it move" checks.

#include "support/event_wait.h"

#include <gtest/gtest.h>

#include <QRect>
#include <QWidget>

#include <chrono>

namespace kordal {

// The position of a widget in the window.
inline QRect placeInWindow(const QWidget *w) {
  return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// The place once the window has come to rest: the same for 300 ms and ten looks in a row.
inline QRect restingPlace(QWidget *w) {
  QRect last = placeInWindow(w);
  int looks = 0;
  auto since = std::chrono::steady_clock::now();
  const bool rested = waitUntil([&] {
    const QRect now = placeInWindow(w);
    if (now != last) {
      last = now;
      looks = 0;
      since = std::chrono::steady_clock::now();
      return false;
    }
    return ++looks >= 10 &&
           std::chrono::steady_clock::now() - since >= std::chrono::milliseconds(300);
  });
  if (!rested) ADD_FAILURE() << "the widget did not come to rest";
  return last;
}

} // namespace kordal
