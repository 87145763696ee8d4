// The scheduler's two walks over the list: the check of every second, and
// the start-up skip of the runs missed while the program was not running.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "platform/clock.h"
#include "platform/launcher.h"
#include "schedule/entry.h"
#include "schedule/entrylist.h"
#include "schedule/scheduler.h"
#include "schedule/timestamp.h"

namespace {
long allocations = 0;
}

// Counts allocations, so that the check's "allocates nothing" shows as a figure.
// GCC takes the malloc/free pair behind new and delete for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using schedule::TEntry;
using schedule::TEntryList;
using schedule::TTimeStamp;

std::unique_ptr<TEntry> MinuteEntry(const TTimeStamp& next, bool none) {
  auto e = std::make_unique<TEntry>();
  e->IsProgram = 1;
  e->CatchUpNone = none;
  e->CatchUpAll = !none;
  e->IntervalCount = 1;
  e->IntervalUnit = static_cast<int16_t>(schedule::IntervalUnit::Minutes);
  for (auto& d : e->Days) d = 1;
  e->FirstRun = next;
  e->NextRun = next;
  return e;
}

// A full list (16380 entries) of which none is due at 10:00 on 5 April 1993.
void BM_CheckEntriesNoneDue(benchmark::State& state) {
  TEntryList list;
  for (int i = 0; i < TEntryList::kMaxCount; ++i) {
    list.Append(
        MinuteEntry(TTimeStamp(5, 4, 1993, 10, static_cast<int16_t>(1 + i % 50), 0), false));
  }
  const std::string data = "/nonexistent/deroziri.DAT";
  const std::string log = "/nonexistent/deroziri.LOG";
  platform::ScriptedLauncher launcher;
  const long before = allocations;
  for (auto _ : state) {
    const schedule::TSchedulerContext context{nullptr, list, data, log, true};
    schedule::CheckEntries(context, 1, 5, 4, 1993, 10, 0);
  }
  state.counters["allocs_per_tick"] =
      benchmark::Counter(static_cast<double>(allocations - before) / state.iterations());
  state.counters["entries"] = TEntryList::kMaxCount;
  if (!launcher.Launches.empty()) state.SkipWithError("an entry ran");
}
BENCHMARK(BM_CheckEntriesNoneDue)->Unit(benchmark::kMicrosecond);

// 1000 entries every minute, catch-up None, last due 30 days before the start.
void BM_SkipMissedRuns30Days(benchmark::State& state) {
  const TTimeStamp lastDue(6, 3, 1993, 10, 0, 0);
  TEntryList list;
  for (int i = 0; i < 1000; ++i) list.Append(MinuteEntry(lastDue, true));
  platform::ScopedTestClock clock(1993, 4, 5, 10, 0, 30);
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < list.Count(); ++i) list.EntryAt(i)->NextRun = lastDue;
    state.ResumeTiming();
    schedule::SkipMissedRuns(list);
  }
  if (!(list.EntryAt(0)->NextRun == TTimeStamp(5, 4, 1993, 10, 1, 0))) {
    state.SkipWithError("entries not moved to the next minute");
  }
  state.counters["entries"] = list.Count();
}
BENCHMARK(BM_SkipMissedRuns30Days)->Unit(benchmark::kMillisecond);

}  // namespace
