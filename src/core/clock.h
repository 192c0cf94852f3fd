#pragma once
// The one clock of the app. Tests replace it to run ages and deadlines without sleeping.

#include <QDateTime>
#include <functional>

namespace kordal {

class Clock {
public:
  // Local date and time.
  static QDateTime now();
  // Milliseconds since the Unix epoch.
  static qint64 nowMs();
  // Replaces the clock; an empty function restores the system clock.
  static void setOverride(std::function<QDateTime()> source);
};

} // namespace kordal
