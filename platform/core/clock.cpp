/*
 * Supplies the local time and the time spent suspended, from the installed source or, while none
 * is installed, from the system clock. Both getters test the same pointer on each call, so
 * swapping it redirects them together. The test clock does its arithmetic by turning calendar
 * fields into seconds and back, which carries any overflow into the larger fields.
 */
#include "platform/core/clock.h"

#include <sys/time.h>
#include <time.h>

#include <ctime>
#include <utility>

namespace platform {
namespace {

LocalTime FromBrokenDown(const std::tm& tm) {
  LocalTime t;
  t.Year = tm.tm_year + 1900;
  t.Month = tm.tm_mon + 1;
  t.Day = tm.tm_mday;
  t.DayOfWeek = tm.tm_wday;
  t.Hour = tm.tm_hour;
  t.Minute = tm.tm_min;
  t.Second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second stays in its minute
  return t;
}

class SystemClock : public TimeSource {
 public:
  LocalTime Read() override {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    std::tm tm{};
    localtime_r(&tv.tv_sec, &tm);
    LocalTime t = FromBrokenDown(tm);
    t.Hundredths = static_cast<int>(tv.tv_usec / 10000);
    return t;
  }

  long long SuspendedMilliseconds() override {
    timespec boot{};
    timespec monotonic{};
    if (clock_gettime(CLOCK_BOOTTIME, &boot) != 0 ||
        clock_gettime(CLOCK_MONOTONIC, &monotonic) != 0)
      return 0;
    // The nanosecond difference can be negative and then takes back part of the whole seconds:
    // 100.2 s against 90.9 s gives 10000 - 700 = 9300.
    return (boot.tv_sec - monotonic.tv_sec) * 1000LL + (boot.tv_nsec - monotonic.tv_nsec) / 1000000;
  }
};

SystemClock systemClock;
TimeSource* installed = nullptr;

// The test clock counts in a proleptic calendar without time zones, so that
// stepping across a daylight-saving change never skips or repeats an hour.
LocalTime FromCalendarSeconds(long long seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return FromBrokenDown(tm);
}

long long ToCalendarSeconds(const LocalTime& l) {
  std::tm tm{};
  tm.tm_year = l.Year - 1900;
  tm.tm_mon = l.Month - 1;
  tm.tm_mday = l.Day;
  tm.tm_hour = l.Hour;
  tm.tm_min = l.Minute;
  tm.tm_sec = l.Second;
  return static_cast<long long>(timegm(&tm));
}

}  // namespace

LocalTime GetLocalTime() { return installed ? installed->Read() : systemClock.Read(); }

TimeSource* SetTimeSource(TimeSource* source) { return std::exchange(installed, source); }

long long GetSuspendedMilliseconds() {
  return installed ? installed->SuspendedMilliseconds() : systemClock.SuspendedMilliseconds();
}

TestClock::TestClock(int year, int month, int day, int hour, int minute, int second) {
  Set(year, month, day, hour, minute, second);
}

void TestClock::Set(int year, int month, int day, int hour, int minute, int second) {
  LocalTime l;
  l.Year = year;
  l.Month = month;
  l.Day = day;
  l.Hour = hour;
  l.Minute = minute;
  l.Second = second;
  // The round trip through seconds fills in DayOfWeek and normalises the fields: 30 February 2023
  // becomes 2 March. The suspended total is left alone.
  now_ = FromCalendarSeconds(ToCalendarSeconds(l));
}

void TestClock::AdvanceSeconds(long long seconds) {
  now_ = FromCalendarSeconds(ToCalendarSeconds(now_) + seconds);
}

ScopedTestClock::ScopedTestClock(int year, int month, int day, int hour, int minute, int second)
    : clock_(year, month, day, hour, minute, second), previous_(SetTimeSource(&clock_)) {}

// The body runs before clock_ is destroyed, so the pointer to it is replaced in time. Nested
// scopes must end in reverse order, or an older source comes back too early.
ScopedTestClock::~ScopedTestClock() { SetTimeSource(previous_); }

}  // namespace platform
