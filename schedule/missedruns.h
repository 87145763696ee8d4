#pragma once

#include <string>
#include <vector>

#include "schedule/timestamp.h"

namespace schedule {

class TEntry;

// The runs of one entry that were left out while the program was not
// running or the machine slept: skipped (catch-up None) or folded into the
// one run carried out (catch-up Last, whose latest run is that one).
struct TMissedRuns {
  std::string Description;  // Windows-1252
  long long Count = 0;
  TTimeStamp First;
  TTimeStamp Last;
};
using TMissedReport = std::vector<TMissedRuns>;

// True when the entry's day flag for `DayOfWeek` (0 = Sunday) is set.
bool RunsOnDay(const TEntry& E, int DayOfWeek);

// The runs of E from its NextRun on that lie before `Now` (not after it with
// `OrEqual`), counted on the entry's weekdays only: on the others nothing
// would have run. Count 0 when there are none.
TMissedRuns RunsBefore(const TEntry& E, const TTimeStamp& Now, bool OrEqual);

// Adds `More` to `Report`: an entry already listed counts on and keeps its
// first run; new ones are appended in their order.
void MergeMissedRuns(TMissedReport& Report, const TMissedReport& More);

}  // namespace schedule
