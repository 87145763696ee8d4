// The system clock changes while the program runs: set forward by eight
// hours, back by one, and across both changes of summer time in
// Europe/Berlin (the program sees local wall-clock time). Each catch-up mode
// does what it should; no run happens twice, none is lost for good.
#include <gtest/gtest.h>

#include "running_window.h"

namespace {

using schedule::IntervalUnit;
using testrun::Mode;
using testrun::RunningWindow;

constexpr Mode kModes[] = {Mode::All, Mode::Last, Mode::None};

std::string Name(const char* what, Mode mode) {
  return std::string(what) + "-" + testrun::ModeName(mode);
}

struct Expected {
  const char* What;
  int All, Last, None;
};

void ExpectStarts(const RunningWindow& run, std::initializer_list<Expected> rows) {
  int total = 0;
  for (const Expected& row : rows) {
    EXPECT_EQ(run.Starts(Name(row.What, Mode::All)), row.All) << row.What;
    EXPECT_EQ(run.Starts(Name(row.What, Mode::Last)), row.Last) << row.What;
    EXPECT_EQ(run.Starts(Name(row.What, Mode::None)), row.None) << row.What;
    total += row.All + row.Last + row.None;
  }
  EXPECT_EQ(static_cast<int>(run.launcher.Launches.size()), total);
  EXPECT_EQ(run.LogLines(), total);
}

TEST(ClockChange, ForwardByEightHours) {
  RunningWindow run(2026, 12, 21, 10, 0, 0);
  run.Start([](schedule::TEntryList& list) {
    for (Mode m : kModes) {
      list.Append(testrun::Entry(Name("hourly", m), m, IntervalUnit::Hours, 2026, 12, 21, 10, 0));
      list.Append(testrun::Entry(Name("daily", m), m, IntervalUnit::Days, 2026, 12, 21, 14, 0));
    }
  });
  run.Tick();
  run.TickFor(30);
  ExpectStarts(run, {{"hourly", 1, 1, 1}, {"daily", 0, 0, 0}});

  // 11:00 to 18:00 are missed: All and None catch up one per tick, Last once.
  run.Clock().Set(2026, 12, 21, 18, 0, 30);
  run.TickFor(20);
  ExpectStarts(run, {{"hourly", 9, 2, 9}, {"daily", 1, 1, 1}});
  run.TickFor(3600, 5);
  ExpectStarts(run, {{"hourly", 10, 3, 10}, {"daily", 1, 1, 1}});
}

TEST(ClockChange, BackByOneHour) {
  RunningWindow run(2026, 12, 21, 10, 0, 0);
  run.Start([](schedule::TEntryList& list) {
    for (Mode m : kModes) {
      list.Append(
          testrun::Entry(Name("minutely", m), m, IntervalUnit::Minutes, 2026, 12, 21, 10, 0));
      list.Append(testrun::Entry(Name("hourly", m), m, IntervalUnit::Hours, 2026, 12, 21, 10, 0));
    }
  });
  run.Tick();
  run.TickFor(1800, 5);  // to 10:30:00
  ExpectStarts(run, {{"minutely", 31, 31, 31}, {"hourly", 1, 1, 1}});

  // The hour from 09:30 comes again: nothing runs a second time, and the
  // runs go on from 10:31 and 11:00.
  run.Clock().Set(2026, 12, 21, 9, 30, 0);
  run.TickFor(3600, 5);
  ExpectStarts(run, {{"minutely", 31, 31, 31}, {"hourly", 1, 1, 1}});
  run.TickFor(1800, 5);  // to 11:00:00
  ExpectStarts(run, {{"minutely", 61, 61, 61}, {"hourly", 2, 2, 2}});
}

// Sunday 29 March 2026: at 02:00 the clocks go to 03:00.
TEST(ClockChange, SummerTimeBegins) {
  RunningWindow run(2026, 3, 29, 1, 59, 0);
  run.Start([](schedule::TEntryList& list) {
    for (Mode m : kModes) {
      list.Append(testrun::Entry(Name("hourly", m), m, IntervalUnit::Hours, 2026, 3, 29, 2, 0));
      list.Append(testrun::Entry(Name("daily", m), m, IntervalUnit::Days, 2026, 3, 29, 2, 30));
    }
  });
  run.TickFor(59);  // to 01:59:59
  ExpectStarts(run, {{"hourly", 0, 0, 0}, {"daily", 0, 0, 0}});

  // 02:00 and 02:30 never come on the wall clock: caught up at 03:00.
  run.Clock().Set(2026, 3, 29, 3, 0, 0);
  run.Tick();
  run.TickFor(30);
  ExpectStarts(run, {{"hourly", 2, 1, 2}, {"daily", 1, 1, 1}});
  run.TickFor(3600, 5);  // to 04:00:30
  ExpectStarts(run, {{"hourly", 3, 2, 3}, {"daily", 1, 1, 1}});
}

// Sunday 25 October 2026: at 03:00 the clocks go back to 02:00.
TEST(ClockChange, SummerTimeEnds) {
  RunningWindow run(2026, 10, 25, 1, 59, 0);
  run.Start([](schedule::TEntryList& list) {
    for (Mode m : kModes) {
      list.Append(
          testrun::Entry(Name("minutely", m), m, IntervalUnit::Minutes, 2026, 10, 25, 2, 0));
      list.Append(testrun::Entry(Name("hourly", m), m, IntervalUnit::Hours, 2026, 10, 25, 2, 0));
      list.Append(testrun::Entry(Name("daily", m), m, IntervalUnit::Days, 2026, 10, 25, 2, 30));
    }
  });
  run.TickFor(3655, 5);  // to 02:59:55
  ExpectStarts(run, {{"minutely", 60, 60, 60}, {"hourly", 1, 1, 1}, {"daily", 1, 1, 1}});

  // The hour from 02:00 comes again: nothing of it runs twice.
  run.Clock().Set(2026, 10, 25, 2, 0, 0);
  run.Tick();
  run.TickFor(3595, 5);  // to 02:59:55
  ExpectStarts(run, {{"minutely", 60, 60, 60}, {"hourly", 1, 1, 1}, {"daily", 1, 1, 1}});
  run.TickFor(10, 5);  // 03:00:05
  ExpectStarts(run, {{"minutely", 61, 61, 61}, {"hourly", 2, 2, 2}, {"daily", 1, 1, 1}});
}

}  // namespace
