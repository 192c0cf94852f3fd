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
  // Microseconds since the Unix epoch (the system clock's own precision; an override's
  // milliseconds times 1000 unless the override counts microseconds).
  static qint64 nowUs();
  // Replaces the clock; an empty function restores the system clock.
  static void setOverride(std::function<QDateTime()> source);
  // Replaces the clock with one that counts microseconds since the Unix epoch.
  static void setOverrideUs(std::function<qint64()> source);
};

// The local wall clock of Clock::now() labelled UTC: its UTC fields are the local date and
// time (whole milliseconds). The display boards' clocks and ticket ages use it, since the
// server's order stamps carry the restaurant's wall clock labelled "Z".
QDateTime wallClockAsUtc();

// The local date and time of Clock::now() rebuilt from its fields down to the millisecond, so
// nothing finer than a millisecond is left.
QDateTime nowToMillisecond();

} // namespace kordal
