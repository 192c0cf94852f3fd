/*
 * Keeps the two replaceable time sources behind Clock in function-local statics, and each setter
 * clears the other, so at most one override is active at a time. now and nowUs ask the microsecond
 * source first, then the QDateTime one, then the system clock, and nowMs goes through now. The
 * free functions rebuild now()'s local fields, either labelled UTC or cut to whole milliseconds.
 */
#include "core/clock.h"

#include <chrono>

namespace kordal {
namespace {
std::function<QDateTime()> &source() {
  static std::function<QDateTime()> s;
  return s;
}
std::function<qint64()> &sourceUs() {
  static std::function<qint64()> s;
  return s;
}
// Floor division, so times before the epoch keep a fraction between 0 and 999.
qint64 floorDiv(qint64 value, qint64 by) { return value / by - (value % by < 0 ? 1 : 0); }
} // namespace

QDateTime Clock::now() {
  // Example: an override returning -1500 microseconds gives -2 milliseconds here, where plain
  // division would give -1.
  if (const auto &us = sourceUs()) return QDateTime::fromMSecsSinceEpoch(floorDiv(us(), 1000));
  const auto &s = source();
  return s ? s() : QDateTime::currentDateTime();
}

qint64 Clock::nowMs() { return now().toMSecsSinceEpoch(); }

qint64 Clock::nowUs() {
  if (const auto &us = sourceUs()) return us();
  if (const auto &s = source()) return s().toMSecsSinceEpoch() * 1000;
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

void Clock::setOverride(std::function<QDateTime()> s) {
  sourceUs() = nullptr;
  source() = std::move(s);
}

void Clock::setOverrideUs(std::function<qint64()> s) {
  source() = nullptr;
  sourceUs() = std::move(s);
}

QDateTime wallClockAsUtc() {
  const QDateTime local = Clock::now().toLocalTime();
  return QDateTime(local.date(), local.time(), Qt::UTC);
}

QDateTime nowToMillisecond() {
  const QDateTime local = Clock::now().toLocalTime();
  const QTime t = local.time();
  return QDateTime(local.date(), QTime(t.hour(), t.minute(), t.second(), t.msec()));
}

} // namespace kordal
