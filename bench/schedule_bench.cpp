// Loading and saving the largest data file, and the next-run rule.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "schedule/datafile.h"
#include "schedule/entry.h"
#include "schedule/entrylist.h"
#include "tests/support/temp_dir.h"

namespace {

using schedule::TEntry;
using schedule::TEntryList;
using schedule::TTimeStamp;

int16_t Unit(schedule::IntervalUnit unit) { return static_cast<int16_t>(unit); }

std::unique_ptr<TEntry> Entry(int i, int16_t count, schedule::IntervalUnit unit) {
  return std::make_unique<TEntry>("Eintrag " + std::to_string(i), "xterm -e top", 8, 0, 1, 1, 1994,
                                  true, true, true, true, true, true, true, false, false, true,
                                  false, true, false, count, Unit(unit));
}

std::unique_ptr<TEntryList> FullList() {
  platform::ScopedTestClock clock(1993, 12, 5, 8, 5);
  auto list = std::make_unique<TEntryList>();
  for (int i = 0; i < TEntryList::kMaxCount; ++i) {
    list->Append(Entry(i, 1, schedule::IntervalUnit::Days));
  }
  return list;
}

void BM_SaveEntries16380(benchmark::State& state) {
  const auto list = FullList();
  testsupport::TempDir dir;
  const std::string path = dir.File("deroziri.DAT");
  for (auto _ : state) benchmark::DoNotOptimize(schedule::SaveEntries(nullptr, *list, path));
  state.SetBytesProcessed(state.iterations() * (8 + 223LL * TEntryList::kMaxCount));
}
BENCHMARK(BM_SaveEntries16380)->Unit(benchmark::kMillisecond);

// The list as the program saves it most of the time: loaded at start, its
// entries side by side.
void BM_SaveLoadedEntries16380(benchmark::State& state) {
  testsupport::TempDir dir;
  const std::string path = dir.File("deroziri.DAT");
  schedule::SaveEntries(nullptr, *FullList(), path);
  const auto list = schedule::LoadEntries(path);
  for (auto _ : state) benchmark::DoNotOptimize(schedule::SaveEntries(nullptr, *list, path));
  state.SetBytesProcessed(state.iterations() * (8 + 223LL * TEntryList::kMaxCount));
}
BENCHMARK(BM_SaveLoadedEntries16380)->Unit(benchmark::kMillisecond);

void BM_LoadEntries16380(benchmark::State& state) {
  testsupport::TempDir dir;
  const std::string path = dir.File("deroziri.DAT");
  schedule::SaveEntries(nullptr, *FullList(), path);
  for (auto _ : state) {
    auto list = schedule::LoadEntries(path);
    if (list->Count() != TEntryList::kMaxCount) state.SkipWithError("short load");
    benchmark::DoNotOptimize(list);
    // The program frees its list only at the end.
    state.PauseTiming();
    list.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * (8 + 223LL * TEntryList::kMaxCount));
}
BENCHMARK(BM_LoadEntries16380)->Unit(benchmark::kMillisecond);

// The limits in the same run. Loading: reading the file and copying each
// 223-byte record once. Both buffers are mapped before the timing starts and
// used again in every round, as the entries' slots are after the first load:
// the limit is the read and the copy, not the kernel's page faults (whether a
// freed 3.65 MB block came back fresh from the kernel depended on which
// benchmarks had run before). tools/fresh_load compares the two in fresh
// processes, as at start-up.
void BM_LimitReadAndCopy16380(benchmark::State& state) {
  testsupport::TempDir dir;
  const std::string path = dir.File("deroziri.DAT");
  schedule::SaveEntries(nullptr, *FullList(), path);
  struct Record {
    char Bytes[TEntry::kRecordSize];
  };
  const std::size_t size = 8 + TEntry::kRecordSize * TEntryList::kMaxCount;
  const auto bytes = std::make_unique_for_overwrite<char[]>(size);
  const auto records = std::make_unique_for_overwrite<Record[]>(TEntryList::kMaxCount);
  const auto readAndCopy = [&] {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (pread(fd, bytes.get(), size, 0) != static_cast<ssize_t>(size)) {
      state.SkipWithError("short read");
    }
    close(fd);
    for (std::size_t i = 0; i < TEntryList::kMaxCount; ++i) {
      std::memcpy(records[i].Bytes, bytes.get() + 8 + TEntry::kRecordSize * i,
                  sizeof records[i].Bytes);
    }
    benchmark::DoNotOptimize(records.get());
  };
  readAndCopy();
  for (auto _ : state) readAndCopy();
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(size));
}
BENCHMARK(BM_LimitReadAndCopy16380)->Unit(benchmark::kMillisecond);

// Saving: writing the same bytes beside, fsync, rename; with `syncDirectory`
// the directory is synced after the rename too, as the save does so that the
// rename itself survives a crash.
void ReplaceWithSameBytes(benchmark::State& state, bool syncDirectory) {
  testsupport::TempDir dir;
  const std::string path = dir.File("deroziri.DAT");
  const std::string beside = path + ".new";
  const std::string bytes = schedule::EntryFileBytes(*FullList());
  for (auto _ : state) {
    const int fd = open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        fsync(fd) != 0 || close(fd) != 0 || std::rename(beside.c_str(), path.c_str()) != 0) {
      state.SkipWithError("write failed");
    }
    if (syncDirectory) {
      const int directory = open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      fsync(directory);
      close(directory);
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(bytes.size()));
}

void BM_LimitWriteFsyncRename16380(benchmark::State& state) { ReplaceWithSameBytes(state, false); }
BENCHMARK(BM_LimitWriteFsyncRename16380)->Unit(benchmark::kMillisecond);

void BM_LimitWriteFsyncRenameSyncDir16380(benchmark::State& state) {
  ReplaceWithSameBytes(state, true);
}
BENCHMARK(BM_LimitWriteFsyncRenameSyncDir16380)->Unit(benchmark::kMillisecond);

// One step of the next-run rule per unit; 90 minutes and 31 January monthly
// carry through the calendar.
void BM_Advance(benchmark::State& state) {
  platform::ScopedTestClock clock(1993, 12, 5, 8, 5);
  const auto unit = static_cast<schedule::IntervalUnit>(state.range(0));
  auto e = Entry(0, unit == schedule::IntervalUnit::Minutes ? 90 : 1, unit);
  e->NextRun = TTimeStamp(31, 1, 1994, 23, 0, 0);
  for (auto _ : state) {
    e->Advance();
    benchmark::DoNotOptimize(e->NextRun);
    if (e->NextRun.Year > 30000) e->NextRun.Year = 1994;
  }
}
BENCHMARK(BM_Advance)->DenseRange(1, 5)->ArgName("unit");

// The start-up skip: 1000 entries due every minute, not run for 30 days
// (43,200 steps each one by one).
void BM_StartUpSkip1000Minutely30Days(benchmark::State& state) {
  platform::ScopedTestClock clock(1993, 12, 5, 8, 5);
  TEntryList list;
  for (int i = 0; i < 1000; ++i) list.Append(Entry(i, 1, schedule::IntervalUnit::Minutes));
  const TTimeStamp start(1, 1, 1994, 8, 0, 0);
  const TTimeStamp now(31, 1, 1994, 8, 0, 30);
  for (auto _ : state) {
    for (int i = 0; i < list.Count(); ++i) {
      list.EntryAt(i)->NextRun = start;
      list.EntryAt(i)->AdvancePast(now, false);
    }
    benchmark::DoNotOptimize(list.EntryAt(0)->NextRun);
  }
}
BENCHMARK(BM_StartUpSkip1000Minutely30Days)->Unit(benchmark::kMicrosecond);

// The same entries stepped one by one, for comparison.
void BM_StartUpSkipSingleSteps(benchmark::State& state) {
  auto e = Entry(0, 1, schedule::IntervalUnit::Minutes);
  const TTimeStamp start(1, 1, 1994, 8, 0, 0);
  const TTimeStamp now(31, 1, 1994, 8, 0, 30);
  for (auto _ : state) {
    e->NextRun = start;
    while (schedule::Compare(e->NextRun, now) < 0) e->Advance();
    benchmark::DoNotOptimize(e->NextRun);
  }
  state.SetLabel("one entry");
}
BENCHMARK(BM_StartUpSkipSingleSteps)->Unit(benchmark::kMicrosecond);

// Monthly on day 31 and yearly on 29 February, 300 years behind.
void BM_AdvancePastMonthsYears(benchmark::State& state) {
  const auto unit = static_cast<schedule::IntervalUnit>(state.range(0));
  platform::ScopedTestClock clock(1993, 12, 5, 8, 5);
  auto e = Entry(0, 1, unit);
  const TTimeStamp start(31, 1, 1700, 8, 0, 0);
  const TTimeStamp now(5, 12, 2000, 8, 5, 0);
  for (auto _ : state) {
    e->NextRun = start;
    e->AdvancePast(now, false);
    benchmark::DoNotOptimize(e->NextRun);
  }
}
BENCHMARK(BM_AdvancePastMonthsYears)->DenseRange(4, 5)->ArgName("unit");

}  // namespace
