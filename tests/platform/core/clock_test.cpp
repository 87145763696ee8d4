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

// Boot time minus monotonic time grows only by a suspend: the test clock
// sleeps, a clock set or moved by hand does not.
TEST(SleepWatch, WakesOnceAfterASuspendBeyondTheThreshold) {
  platform::ScopedTestClock clock(2026, 12, 21, 10, 0);
  platform::SleepWatch watch;
  EXPECT_FALSE(watch.Woke());
  clock->AdvanceSeconds(3 * 3600);
  clock->Set(2027, 1, 1, 0, 0);
  EXPECT_FALSE(watch.Woke());
  clock->Suspend(5);  // the threshold itself is no sleep
  EXPECT_FALSE(watch.Woke());
  clock->Suspend(6);
  EXPECT_TRUE(watch.Woke());
  EXPECT_FALSE(watch.Woke());  // told once
  EXPECT_EQ(platform::GetLocalTime().Second, 11);
  EXPECT_EQ(platform::GetSuspendedMilliseconds(), 11000);
}

TEST(SleepWatch, TheSystemClocksAreReadWithoutASleep) {
  // Both clocks read one after the other: apart by far less than a suspend.
  const long long first = platform::GetSuspendedMilliseconds();
  EXPECT_GE(first, 0);
  platform::SleepWatch watch;
  EXPECT_FALSE(watch.Woke());
  EXPECT_LE(platform::GetSuspendedMilliseconds() - first,
            platform::SleepWatch::kThresholdMilliseconds);
}

}  // namespace
