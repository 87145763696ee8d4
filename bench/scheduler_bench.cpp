// The scheduler's two walks over the list: the check of every second, and
// the start-up skip of the runs missed while the program was not running.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/launcher.h"
#include "schedule/entry.h"
#include "schedule/entrylist.h"
#include "schedule/scheduler.h"
#include "schedule/timestamp.h"
// Counts allocations, so that the check's "allocates nothing" shows as a figure.
#include "tests/support/counting_new.h"
#include "tests/support/scripted_launcher.h"

namespace {

using testsupport::allocations;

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
void FillNoneDue(TEntryList& list) {
  for (int i = 0; i < TEntryList::kMaxCount; ++i) {
    list.Append(
        MinuteEntry(TTimeStamp(5, 4, 1993, 10, static_cast<int16_t>(1 + i % 50), 0), false));
  }
}
const std::string kNoData = "/nonexistent/deroziri.DAT";
const std::string kNoLog = "/nonexistent/deroziri.LOG";

void BM_CheckEntriesNoneDue(benchmark::State& state) {
  TEntryList list;
  FillNoneDue(list);
  testsupport::ScriptedLauncher launcher;
  const long before = allocations;
  for (auto _ : state) {
    const schedule::TSchedulerContext context{nullptr, list, kNoData, kNoLog, true};
    schedule::CheckEntries(context, 1, 5, 4, 1993, 10, 0);
  }
  state.counters["allocs_per_tick"] =
      benchmark::Counter(static_cast<double>(allocations - before) / state.iterations());
  state.counters["entries"] = TEntryList::kMaxCount;
  if (!launcher.Launches.empty()) state.SkipWithError("an entry ran");
}
BENCHMARK(BM_CheckEntriesNoneDue)->Unit(benchmark::kMicrosecond);

// Evicts the caches (64 MB written and read, far above the last level's size;
// about 10 ms, so the cold benchmarks run a fixed number of iterations),
// so that the next call starts cold as a tick does after a second of idling.
void EvictCaches() {
  static std::vector<uint64_t> buffer(8u << 20);
  uint64_t sum = 0;
  for (auto& word : buffer) sum += ++word;
  benchmark::DoNotOptimize(sum);
}

template <class F>
void TimeCold(benchmark::State& state, F&& call) {
  for (auto _ : state) {
    EvictCaches();
    const auto start = std::chrono::steady_clock::now();
    call();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

// The same tick with the caches cold.
void BM_CheckEntriesNoneDueCold(benchmark::State& state) {
  TEntryList list;
  FillNoneDue(list);
  testsupport::ScriptedLauncher launcher;
  const schedule::TSchedulerContext context{nullptr, list, kNoData, kNoLog, true};
  schedule::CheckEntries(context, 1, 5, 4, 1993, 10, 0);
  TimeCold(state, [&] { schedule::CheckEntries(context, 1, 5, 4, 1993, 10, 0); });
  if (!launcher.Launches.empty()) state.SkipWithError("an entry ran");
}
BENCHMARK(BM_CheckEntriesNoneDueCold)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

// The limit: one walk over a packed array of 16380 64-bit next-run keys,
// cache cold.
void BM_LimitPackedKeysCold(benchmark::State& state) {
  std::vector<uint64_t> keys(TEntryList::kMaxCount);
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = 1000 + i % 50;
  TimeCold(state, [&] {
    int due = 0;
    for (const uint64_t key : keys) due += key <= 999;
    benchmark::DoNotOptimize(due);
  });
}
BENCHMARK(BM_LimitPackedKeysCold)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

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
