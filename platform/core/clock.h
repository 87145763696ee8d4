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
  // Milliseconds the machine has spent suspended since it booted.
  virtual long long SuspendedMilliseconds() { return 0; }
};

// The local date and time, from the installed source (the system clock unless
// a test replaced it).
LocalTime GetLocalTime();

// Installs a source for GetLocalTime (nullptr: the system clock) and returns
// the one it replaces. The caller keeps ownership and must put the old one
// back before the source dies.
TimeSource* SetTimeSource(TimeSource* source);

// From the installed source: the system's boot-time clock runs on through a
// suspend while its monotonic clock stops, so their difference grows by each
// time asleep and by nothing else (a clock set by hand moves neither).
long long GetSuspendedMilliseconds();

// Tells a tick that the machine slept since the tick before.
class SleepWatch {
 public:
  // Less than this is the two clocks' reading apart, not a suspend.
  static constexpr long long kThresholdMilliseconds = 5000;

  SleepWatch() : last_(GetSuspendedMilliseconds()) {}
  // True once after the suspended time grew by more than the threshold.
  bool Woke() {
    const long long now = GetSuspendedMilliseconds();
    const bool woke = now - last_ > kThresholdMilliseconds;
    last_ = now;
    return woke;
  }

 private:
  long long last_;
};

// A clock that stands still until a test moves it.
class TestClock : public TimeSource {
 public:
  TestClock(int year, int month, int day, int hour, int minute, int second = 0);
  LocalTime Read() override { return now_; }

  void Set(int year, int month, int day, int hour, int minute, int second = 0);
  void AdvanceSeconds(long long seconds);
  void AdvanceDays(int days) { AdvanceSeconds(days * 86400LL); }
  // The machine sleeps: the time moves on, and the time asleep with it.
  void Suspend(long long seconds) {
    AdvanceSeconds(seconds);
    suspended_ += seconds * 1000;
  }
  long long SuspendedMilliseconds() override { return suspended_; }

 private:
  LocalTime now_;
  long long suspended_ = 0;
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
