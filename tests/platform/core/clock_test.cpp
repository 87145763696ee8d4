#include "platform/core/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(TestClock, ReplacesTheSystemClockAndMovesOnWithCarries) {
  {
    platform::ScopedTestClock clock(1993, 12, 5, 8, 5);
    auto t = platform::GetLocalTime();
    EXPECT_EQ(t.Year, 1993);
    EXPECT_EQ(t.Month, 12);
    EXPECT_EQ(t.Day, 5);
    EXPECT_EQ(t.DayOfWeek, 0);  // a Sunday
    EXPECT_EQ(t.Hour, 8);
    EXPECT_EQ(t.Minute, 5);
    EXPECT_EQ(t.Second, 0);

    clock->Set(1993, 12, 31, 23, 59, 59);
    clock->AdvanceSeconds(1);
    t = platform::GetLocalTime();
    EXPECT_EQ(t.Year, 1994);
    EXPECT_EQ(t.Month, 1);
    EXPECT_EQ(t.Day, 1);
    EXPECT_EQ(t.Hour, 0);
    EXPECT_EQ(t.DayOfWeek, 6);

    clock->AdvanceDays(59);
    t = platform::GetLocalTime();
    EXPECT_EQ(t.Month, 3);
    EXPECT_EQ(t.Day, 1);
  }
  // Restored: the system clock is far past 1994.
  EXPECT_GT(platform::GetLocalTime().Year, 2000);
}

}  // namespace
