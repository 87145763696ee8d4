#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/cp1252literal.h"
#include "schedule/entry.h"
#include "schedule/entrylist.h"
#include "schedule/timestamp.h"

// What the schedule will do next, for the icon's tooltip and the terminal.
// Windows-1252 texts, as everywhere in the program.
namespace schedule {

inline constexpr const auto& kNothingPlanned = "keine Ausführung geplant"_cp_array;

// A reading of the clock as a stamp, seconds included.
TTimeStamp StampOf(const platform::LocalTime& t);

// How long from `now` until `then`, in whole minutes rounded up:
// "in 2 Std. 5 Min.", "in 1 Tag 3 Min.", "in 3 Tagen"; "fällig" (due) when `then`
// is not later than `now`; "-" for the zero stamp.
std::string TimeLeftText(const TTimeStamp& now, const TTimeStamp& then);

// The minute in which the scheduler, running from `now` on, will next execute
// the entry, or nothing when it will not (no next run, neither a message nor
// a program, no weekday ticked, or no ticked weekday among its coming runs).
// A run already due counts as `now`'s minute when today is ticked; otherwise
// the ticks pass it by, and the search starts after `now`.
std::optional<TTimeStamp> NextExecution(const TEntry& entry, const TTimeStamp& now);

// The icon's tooltip: `now` as LongText, then the entry that runs next (the
// first in list order among those due in the same minute) with its time and
// the time left, and "und n weitere" for the others of that minute; or
// "keine Ausführung geplant". Lines end in '\n'.
std::string ToolTipText(const TEntryList& list, const TTimeStamp& now);

// An entry and the minute of its next execution from some moment on.
struct TPlannedRun {
  const TEntry* Entry;
  std::optional<TTimeStamp> Run;  // none: it will not run again
};

// The entries ordered by NextExecution from `now`, earliest first, those
// that will not run again last; equal runs keep their list order.
std::vector<TPlannedRun> ByNextExecution(const TEntryList& list, const TTimeStamp& now);

}  // namespace schedule
