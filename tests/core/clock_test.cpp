/*
 * Checks that a Clock override fixes both now and nowMs, and that clearing it with an empty
 * function returns to the real time within two seconds.
 */
#include "core/clock.h"

#include <gtest/gtest.h>

using kordal::Clock;

TEST(Clock, OverrideAndRestore) {
  const QDateTime fixed(QDate(2026, 3, 4), QTime(9, 15, 2, 123));
  Clock::setOverride([fixed] { return fixed; });
  EXPECT_EQ(Clock::now(), fixed);
  EXPECT_EQ(Clock::nowMs(), fixed.toMSecsSinceEpoch());
  Clock::setOverride({});
  EXPECT_LE(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())), 2);
}
