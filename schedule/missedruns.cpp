#include "schedule/missedruns.h"

#include <cstring>
#include <numeric>

#include "schedule/entry.h"

namespace schedule {
namespace {

constexpr long long kMinutesPerWeek = 7 * 1440;

long long FloorDiv(long long a, long long b) {
  const long long q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool IsCalendarStamp(const TTimeStamp& s) {
  return s.Second == 0 && s.Minute >= 0 && s.Minute < 60 && s.Hour >= 0 && s.Hour < 24 &&
         s.Month >= 1 && s.Month <= 12 && s.Day >= 1 && s.Day <= MonthLength(s.Month, s.Year);
}

// A stamp `minutes` after `from` (a calendar stamp), by the steps that carry
// as Advance does.
TTimeStamp MinutesAfter(TTimeStamp from, long long minutes) {
  while (minutes > 0) {
    const long long days = minutes / 1440;
    if (days > 0) {
      const int16_t n = static_cast<int16_t>(days > 30000 ? 30000 : days);
      from.AddDays(n);
      minutes -= n * 1440LL;
    } else {
      from.AddMinutes(static_cast<int16_t>(minutes));
      minutes = 0;
    }
  }
  return from;
}

// Runs at equal steps: run k lies at `from` + k * `step` minutes, for k below
// `runs`. Their weekdays repeat after a week's worth of steps, so a long gap
// is counted by whole weeks.
TMissedRuns EvenRuns(const TEntry& E, long long step, long long runs) {
  TMissedRuns missed;
  const long long from = MinuteNumber(E.NextRun);
  const int firstDay = E.NextRun.DayOfWeek();
  const auto runsOn = [&](long long k) {
    const long long days = FloorDiv(from + k * step, 1440) - FloorDiv(from, 1440);
    return RunsOnDay(E, static_cast<int>((firstDay + days % 7 + 7) % 7));
  };
  const long long period = kMinutesPerWeek / std::gcd(step, kMinutesPerWeek);
  long long perPeriod = 0;
  for (long long k = 0; k < period && k < runs; ++k) perPeriod += runsOn(k) ? 1 : 0;
  if (perPeriod == 0) return missed;
  long long count = runs / period * perPeriod;
  for (long long k = runs / period * period; k < runs; ++k) count += runsOn(k) ? 1 : 0;
  long long first = 0;
  while (!runsOn(first)) ++first;
  long long last = runs - 1;
  while (!runsOn(last)) --last;
  missed.Count = count;
  missed.First = MinutesAfter(E.NextRun, first * step);
  missed.Last = MinutesAfter(E.NextRun, last * step);
  return missed;
}

}  // namespace

bool RunsOnDay(const TEntry& E, int DayOfWeek) {
  // DayOfWeek counts from Sunday, Days from Monday.
  static constexpr int DayFlag[7] = {6, 0, 1, 2, 3, 4, 5};
  return DayOfWeek >= 0 && DayOfWeek <= 6 && E.Days[DayFlag[DayOfWeek]] != 0;
}

TMissedRuns RunsBefore(const TEntry& E, const TTimeStamp& Now, bool OrEqual) {
  TMissedRuns missed;
  if (E.NextRun.IsZero() || E.IntervalCount < 1) return missed;
  const auto before = [&](const TTimeStamp& run) {
    const int16_t c = Compare(run, Now);
    return OrEqual ? c <= 0 : c < 0;
  };
  if (const long long step = StepMinutes(E);
      step > 0 && IsCalendarStamp(E.NextRun) &&
      IsCalendarStamp({Now.Day, Now.Month, Now.Year, Now.Hour, Now.Minute, 0})) {
    // Runs have second 0: one in Now's minute is before Now once a second of
    // it has passed.
    const long long from = MinuteNumber(E.NextRun);
    const long long end = MinuteNumber(Now) + (OrEqual || Now.Second > 0 ? 1 : 0);
    if (from < end) missed = EvenRuns(E, step, (end - from - 1) / step + 1);
  } else {
    // Months and years (and stamps of a damaged file): step by step, as far
    // as the scheduler's own skip would go.
    TEntry walk;
    walk.IntervalCount = E.IntervalCount;
    walk.IntervalUnit = E.IntervalUnit;
    walk.NextRun = E.NextRun;
    for (long steps = 0; steps < TEntry::kMaxSingleSteps && before(walk.NextRun); ++steps) {
      if (RunsOnDay(E, walk.NextRun.DayOfWeek())) {
        if (missed.Count++ == 0) missed.First = walk.NextRun;
        missed.Last = walk.NextRun;
      }
      const TTimeStamp was = walk.NextRun;
      walk.Advance();
      if (walk.NextRun.IsZero() || Compare(walk.NextRun, was) <= 0) break;
    }
  }
  if (missed.Count > 0)
    missed.Description.assign(E.Description, strnlen(E.Description, sizeof E.Description));
  return missed;
}

void MergeMissedRuns(TMissedReport& Report, const TMissedReport& More) {
  for (const TMissedRuns& runs : More) {
    TMissedRuns* listed = nullptr;
    for (TMissedRuns& r : Report) {
      if (r.Description == runs.Description) listed = &r;
    }
    if (!listed) {
      Report.push_back(runs);
      continue;
    }
    listed->Count += runs.Count;
    if (Compare(runs.First, listed->First) < 0) listed->First = runs.First;
    if (Compare(runs.Last, listed->Last) > 0) listed->Last = runs.Last;
  }
}

}  // namespace schedule
