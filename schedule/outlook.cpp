#include "schedule/outlook.h"

#include <algorithm>
#include <numeric>

#include "platform/core/cp1252literal.h"
#include "schedule/entrytexts.h"

namespace schedule {
namespace {

using Units = schedule::IntervalUnit;

constexpr long long kMinutesPerDay = 1440;
constexpr long long kMinutesPerWeek = 7 * kMinutesPerDay;

// The tick's weekday map: DayOfWeek 0 is Sunday, Days[0] Monday.
bool TickedOn(const TEntry& entry, uint8_t dayOfWeek) {
  return dayOfWeek < 7 && entry.Days[(dayOfWeek + 6) % 7];
}

TTimeStamp MinuteOf(const TTimeStamp& s) {
  return TTimeStamp(s.Day, s.Month, s.Year, s.Hour, s.Minute, 0);
}

// Steps after which the weekdays of the runs repeat: fixed steps come back to
// the same minute of the week, month steps at the latest after a 28-year
// round of the calendar (336 months, with room for the day carried past a
// short month's end), year steps after 28 years.
long long WeekdayRound(const TEntry& entry) {
  if (const long long step = StepMinutes(entry); step > 0) {
    return kMinutesPerWeek / std::gcd(step, kMinutesPerWeek);
  }
  return entry.IntervalUnit == static_cast<int16_t>(Units::Years) ? 28 : 2 * 336;
}

}  // namespace

TTimeStamp StampOf(const platform::LocalTime& t) {
  return TTimeStamp(static_cast<int16_t>(t.Day), static_cast<int16_t>(t.Month),
                    static_cast<int16_t>(t.Year), static_cast<int16_t>(t.Hour),
                    static_cast<int16_t>(t.Minute), static_cast<int16_t>(t.Second));
}

std::string TimeLeftText(const TTimeStamp& now, const TTimeStamp& then) {
  if (then.IsZero()) return "-";
  const long long seconds =
      (MinuteNumber(then) - MinuteNumber(now)) * 60 + (then.Second - now.Second);
  if (seconds <= 0) return "fällig"_cp;
  const long long minutes = (seconds + 59) / 60;
  const long long days = minutes / kMinutesPerDay;
  const long long hours = minutes % kMinutesPerDay / 60;
  std::string text = "in";
  // Piece by piece: GCC 12 at -O3 (a Release build) takes " " + std::to_string(n)
  // for an overlapping copy (-Wrestrict, a false alarm).
  const auto add = [&text](long long count, const char* unit) {
    text += ' ';
    text += std::to_string(count);
    text += unit;
  };
  if (days > 0) add(days, days == 1 ? " Tag" : " Tagen");
  if (hours > 0) add(hours, " Std.");
  if (minutes % 60 > 0) add(minutes % 60, " Min.");
  return text;
}

std::optional<TTimeStamp> NextExecution(const TEntry& entry, const TTimeStamp& now) {
  if (entry.NextRun.IsZero() || !(entry.IsMessage || entry.IsProgram)) return std::nullopt;
  if (std::none_of(std::begin(entry.Days), std::end(entry.Days), [](uint8_t d) { return d; })) {
    return std::nullopt;
  }
  const TTimeStamp minute = MinuteOf(now);
  TEntry next = entry;
  if (Compare(next.NextRun, minute) <= 0) {
    if (TickedOn(next, minute.DayOfWeek())) return minute;
    // The ticks of today advance it past the current minute without running it.
    if (next.IntervalUnit == static_cast<int16_t>(Units::Once)) return std::nullopt;
    next.AdvancePast(minute, true);
    if (Compare(next.NextRun, minute) <= 0) return std::nullopt;
  }
  const long long step = StepMinutes(next);
  // Steps shorter than a day reach every coming day, so a week of days decides.
  const long long rounds = step > 0 && step < kMinutesPerDay ? 7 : WeekdayRound(next);
  for (long long i = 0; i <= rounds; ++i) {
    if (TickedOn(next, next.NextRun.DayOfWeek())) return next.NextRun;
    const TTimeStamp before = next.NextRun;
    if (step > 0 && step < kMinutesPerDay) {
      TTimeStamp nextDay(before.Day, before.Month, before.Year, 0, 0, 0);
      nextDay.AddDays(1);
      next.AdvancePast(nextDay, false);
    } else {
      next.Advance();
    }
    if (Compare(next.NextRun, before) <= 0) return std::nullopt;
  }
  return std::nullopt;
}

std::string ToolTipText(const TEntryList& list, const TTimeStamp& now) {
  std::string text = now.LongText("") + "\n";
  const TEntry* first = nullptr;
  TTimeStamp when;
  int others = 0;
  for (int i = 0; i < list.Count(); ++i) {
    const TEntry& entry = list.At(i);
    const std::optional<TTimeStamp> run = NextExecution(entry, now);
    if (!run) continue;
    const int16_t order = first ? Compare(*run, when) : -1;
    if (order < 0) {
      first = &entry;
      when = *run;
      others = 0;
    } else if (order == 0) {
      ++others;
    }
  }
  if (!first) return text + kNothingPlanned;
  text += "Nächste Ausführung: "_cp + FieldText(first->Description) + "\n" + when.LongText("") +
          " (" + TimeLeftText(now, when) + ")";
  if (others > 0) text += "\nund " + std::to_string(others) + " weitere";
  return text;
}

std::vector<TPlannedRun> ByNextExecution(const TEntryList& list, const TTimeStamp& now) {
  std::vector<TPlannedRun> runs;
  runs.reserve(static_cast<std::size_t>(list.Count()));
  for (int i = 0; i < list.Count(); ++i) {
    const TEntry& entry = list.At(i);
    runs.push_back({&entry, NextExecution(entry, now)});
  }
  std::stable_sort(runs.begin(), runs.end(), [](const TPlannedRun& a, const TPlannedRun& b) {
    if (!a.Run || !b.Run) return a.Run && !b.Run;
    return Compare(*a.Run, *b.Run) < 0;
  });
  return runs;
}

}  // namespace schedule
