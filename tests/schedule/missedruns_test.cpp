#include "schedule/missedruns.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>

#include "schedule/entry.h"
#include "schedule/entrylist.h"
#include "schedule/scheduler.h"
#include "support/stamps.h"

namespace schedule {
namespace {

using testsupport::Stamp;

enum class Mode { All, Last, None };

// An entry whose NextRun is `next`, repeating by `count` `unit`, on the
// weekdays of `days` (Monday first).
std::unique_ptr<TEntry> Repeating(const char* name, IntervalUnit unit, int count,
                                  const TTimeStamp& next, Mode mode = Mode::None,
                                  const char* days = "1111111") {
  auto e = std::make_unique<TEntry>();
  std::snprintf(e->Description, sizeof e->Description, "%s", name);
  for (int d = 0; d < 7; ++d) e->Days[d] = days[d] == '1';
  e->CatchUpAll = mode == Mode::All;
  e->CatchUpLast = mode == Mode::Last;
  e->CatchUpNone = mode == Mode::None;
  e->IsProgram = 1;
  e->IntervalCount = static_cast<int16_t>(count);
  e->IntervalUnit = static_cast<int16_t>(unit);
  e->FirstRun = e->NextRun = next;
  return e;
}

struct RunsCase {
  const char* Name;
  IntervalUnit Unit;
  int Count;
  const char* Days;
  TTimeStamp Next, Now;
  bool OrEqual;
  long long Expected;
  TTimeStamp First, Last;
};

// A failing row names itself.
void PrintTo(const RunsCase& row, std::ostream* os) { *os << row.Name; }

class RunsBeforeTest : public testing::TestWithParam<RunsCase> {};

TEST_P(RunsBeforeTest, CountsTheRunsOnTheEntrysDays) {
  const RunsCase& c = GetParam();
  const auto e = Repeating(c.Name, c.Unit, c.Count, c.Next, Mode::None, c.Days);
  const TMissedRuns runs = RunsBefore(*e, c.Now, c.OrEqual);
  EXPECT_EQ(runs.Count, c.Expected);
  if (c.Expected == 0) {
    EXPECT_EQ(runs.Description, "");
    return;
  }
  EXPECT_EQ(runs.Description, c.Name);
  EXPECT_EQ(runs.First, c.First);
  EXPECT_EQ(runs.Last, c.Last);
}

const TTimeStamp kNone;

// Monday 21 December 2026.
INSTANTIATE_TEST_SUITE_P(
    Gaps, RunsBeforeTest,
    testing::Values(
        // Two hours asleep from 10:00:30: 10:01 to 12:00.
        RunsCase{"minutely", IntervalUnit::Minutes, 1, "1111111", Stamp(21, 12, 2026, 10, 1),
                 Stamp(21, 12, 2026, 12, 0, 30), false, 120, Stamp(21, 12, 2026, 10, 1),
                 Stamp(21, 12, 2026, 12, 0)},
        // At second 0 the run of the minute is not yet before now.
        RunsCase{"second0", IntervalUnit::Minutes, 1, "1111111", Stamp(21, 12, 2026, 10, 1),
                 Stamp(21, 12, 2026, 12, 0, 0), false, 119, Stamp(21, 12, 2026, 10, 1),
                 Stamp(21, 12, 2026, 11, 59)},
        RunsCase{"orEqual", IntervalUnit::Minutes, 1, "1111111", Stamp(21, 12, 2026, 10, 1),
                 Stamp(21, 12, 2026, 12, 0, 0), true, 120, Stamp(21, 12, 2026, 10, 1),
                 Stamp(21, 12, 2026, 12, 0)},
        RunsCase{"nothing", IntervalUnit::Minutes, 1, "1111111", Stamp(21, 12, 2026, 12, 1),
                 Stamp(21, 12, 2026, 12, 0, 30), false, 0, kNone, kNone},
        // Across a month end and a year end by 90 minutes.
        RunsCase{"ninety", IntervalUnit::Minutes, 90, "1111111", Stamp(31, 12, 2026, 23, 0),
                 Stamp(1, 1, 2027, 3, 0, 0), false, 3, Stamp(31, 12, 2026, 23, 0),
                 Stamp(1, 1, 2027, 2, 0)},
        // Weekdays only: Friday 25 to Monday 28 December at 09:00, the
        // weekend left out.
        RunsCase{"workdays", IntervalUnit::Days, 1, "1111100", Stamp(25, 12, 2026, 9, 0),
                 Stamp(28, 12, 2026, 10, 0, 0), false, 2, Stamp(25, 12, 2026, 9, 0),
                 Stamp(28, 12, 2026, 9, 0)},
        // Hourly on Sundays only, over a fortnight: 24 a Sunday, two Sundays.
        RunsCase{"sundays", IntervalUnit::Hours, 1, "0000001", Stamp(21, 12, 2026, 0, 0),
                 Stamp(4, 1, 2027, 0, 0, 0), false, 48, Stamp(27, 12, 2026, 0, 0),
                 Stamp(3, 1, 2027, 23, 0)},
        // A year of minutes is counted without stepping through it.
        RunsCase{"year", IntervalUnit::Minutes, 1, "1111111", Stamp(1, 1, 2026, 0, 0),
                 Stamp(1, 1, 2027, 0, 0, 0), false, 365LL * 1440, Stamp(1, 1, 2026, 0, 0),
                 Stamp(31, 12, 2026, 23, 59)},
        // No weekday ticked: nothing would have run.
        RunsCase{"nodays", IntervalUnit::Minutes, 1, "0000000", Stamp(21, 12, 2026, 10, 1),
                 Stamp(21, 12, 2026, 12, 0, 30), false, 0, kNone, kNone},
        // Months step by step, with the carry of 31 January.
        RunsCase{"monthly", IntervalUnit::Months, 1, "1111111", Stamp(31, 1, 2026, 8, 0),
                 Stamp(1, 6, 2026, 0, 0, 0), false, 4, Stamp(31, 1, 2026, 8, 0),
                 Stamp(3, 5, 2026, 8, 0)}),
    [](const testing::TestParamInfo<RunsCase>& row) { return std::string(row.param.Name); });

TEST(SkipMissedRuns, ReportsWhatNoneSkipsAndLastFolds) {
  TEntryList list;
  const TTimeStamp next = Stamp(21, 12, 2026, 10, 1);
  list.Append(Repeating("none", IntervalUnit::Minutes, 1, next, Mode::None));
  list.Append(Repeating("last", IntervalUnit::Minutes, 1, next, Mode::Last));
  list.Append(Repeating("all", IntervalUnit::Minutes, 1, next, Mode::All));
  list.Append(
      Repeating("last-one", IntervalUnit::Hours, 1, Stamp(21, 12, 2026, 12, 0), Mode::Last));
  TMissedReport report;
  SkipMissedRuns(list, Stamp(21, 12, 2026, 12, 0, 30), &report);

  // None: 10:01 to 12:00 skipped, next at 12:01. Last: 12:00 will run, the
  // 119 before it are folded into it; left due. A single due run of Last
  // and anything of All are not reported.
  ASSERT_EQ(report.size(), 2u);
  EXPECT_EQ(report[0].Description, "none");
  EXPECT_EQ(report[0].Count, 120);
  EXPECT_EQ(report[0].First, next);
  EXPECT_EQ(report[0].Last, Stamp(21, 12, 2026, 12, 0));
  EXPECT_EQ(report[1].Description, "last");
  EXPECT_EQ(report[1].Count, 119);
  EXPECT_EQ(report[1].First, next);
  EXPECT_EQ(report[1].Last, Stamp(21, 12, 2026, 11, 59));
  EXPECT_EQ(list.EntryAt(0)->NextRun, Stamp(21, 12, 2026, 12, 1));
  EXPECT_EQ(list.EntryAt(1)->NextRun, next);
  EXPECT_EQ(list.EntryAt(2)->NextRun, next);
}

TEST(SkipMissedRuns, WithoutAReportMovesTheSameWay) {
  TEntryList reported, quiet;
  for (TEntryList* list : {&reported, &quiet})
    list->Append(Repeating("none", IntervalUnit::Minutes, 7, Stamp(1, 1, 2026, 0, 0)));
  TMissedReport report;
  SkipMissedRuns(reported, Stamp(21, 12, 2026, 12, 0, 30), &report);
  SkipMissedRuns(quiet, Stamp(21, 12, 2026, 12, 0, 30));
  EXPECT_EQ(reported.EntryAt(0)->NextRun, quiet.EntryAt(0)->NextRun);
  ASSERT_EQ(report.size(), 1u);
  EXPECT_EQ(report[0].Last, Stamp(21, 12, 2026, 11, 55));  // 12:02 is the next
  EXPECT_EQ(quiet.EntryAt(0)->NextRun, Stamp(21, 12, 2026, 12, 2));
}

TEST(MergeMissedRuns, AnEntryListedCountsOnAndKeepsItsFirstRun) {
  TMissedReport report{{"a", 3, Stamp(1, 1, 2026, 1, 0), Stamp(1, 1, 2026, 3, 0)}};
  MergeMissedRuns(report, {{"b", 1, Stamp(2, 1, 2026, 0, 0), Stamp(2, 1, 2026, 0, 0)},
                           {"a", 2, Stamp(2, 1, 2026, 5, 0), Stamp(2, 1, 2026, 6, 0)}});
  ASSERT_EQ(report.size(), 2u);
  EXPECT_EQ(report[0].Count, 5);
  EXPECT_EQ(report[0].First, Stamp(1, 1, 2026, 1, 0));
  EXPECT_EQ(report[0].Last, Stamp(2, 1, 2026, 6, 0));
  EXPECT_EQ(report[1].Description, "b");
}

}  // namespace
}  // namespace schedule
