#pragma once

#include <memory>

namespace platform {

// One reading of the local clock: date and time always belong together, so a
// tick at midnight never pairs one day's time with the next day's date.
struct LocalTime {
  int Year = 0;
  int Month = 0;      // 1..12
  int Day = 0;        // 1..31
  int DayOfWeek = 0;  // 0 = Sunday .. 6 = Saturday
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Hundredths = 0;
};

class TimeSource {
 public:
  virtual ~TimeSource() = default;
  virtual LocalTime Read() = 0;
};

// The local date and time, from the installed source (the system clock unless
// a test replaced it).
LocalTime GetLocalTime();

// Installs a source for GetLocalTime (nullptr: the system clock) and returns
// the one it replaces. The caller keeps ownership and must put the old one
// back before the source dies.
TimeSource* SetTimeSource(TimeSource* source);

// A clock that stands still until a test moves it.
class TestClock : public TimeSource {
 public:
  TestClock(int year, int month, int day, int hour, int minute, int second = 0);
  LocalTime Read() override { return now_; }

  void Set(int year, int month, int day, int hour, int minute, int second = 0);
  void AdvanceSeconds(long long seconds);
  void AdvanceDays(int days) { AdvanceSeconds(days * 86400LL); }

 private:
  LocalTime now_;
};

// Installs a TestClock for the lifetime of the object, then puts back the
// source that was there before.
class ScopedTestClock {
 public:
  ScopedTestClock(int year, int month, int day, int hour, int minute, int second = 0);
  ~ScopedTestClock();
  ScopedTestClock(const ScopedTestClock&) = delete;
  ScopedTestClock& operator=(const ScopedTestClock&) = delete;
  TestClock& operator*() { return clock_; }
  TestClock* operator->() { return &clock_; }

 private:
  TestClock clock_;
  TimeSource* previous_;
};

}  // namespace platform
