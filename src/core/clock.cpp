#include "core/clock.h"

namespace kordal {
namespace {
std::function<QDateTime()> &source() {
  static std::function<QDateTime()> s;
  return s;
}
} // namespace

QDateTime Clock::now() {
  const auto &s = source();
  return s ? s() : QDateTime::currentDateTime();
}

qint64 Clock::nowMs() { return now().toMSecsSinceEpoch(); }

void Clock::setOverride(std::function<QDateTime()> s) { source() = std::move(s); }

} // namespace kordal
