// The calendar folder with the largest schedule: its mirror written into an
// empty folder, 16,380 files taken in at a start, and the round after a
// save when nothing changed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/common/calendarfolder.h"
#include "calendar/mirror.h"
#include "platform/core/clock.h"
#include "schedule/entry.h"
#include "schedule/entrylist.h"
#include "schedule/outlook.h"
#include "tests/support/temp_dir.h"

namespace {

using schedule::TEntryList;

// A Monday, 10:00 in Berlin, which in winter is the 09:00 UTC of the stamp in Context.
const platform::LocalTime kNow{2026, 12, 21, 1, 10, 0, 0, 0};

// The numbers keep names and messages distinct. Every entry first runs on 1 January 2027 at 08:00,
// after kNow, so none is overdue.
std::unique_ptr<TEntryList> FullList() {
  auto list = std::make_unique<TEntryList>();
  for (int i = 0; i < TEntryList::kMaxCount; ++i) {
    list->Append(std::make_unique<schedule::TEntry>(
        "Eintrag " + std::to_string(i), "Nachricht Nummer " + std::to_string(i), 8, 0, 1, 1, 2027,
        true, true, true, true, true, false, false, false, true, false, true, false, true, 1, 3));
  }
  return list;
}

// Stamp and time are fixed, so rounds differ only in the folder, the list and the mirror state
// they are given.
calendar::TMirrorContext Context(const std::string& folder) {
  calendar::TMirrorContext context;
  context.Folder = folder;
  context.Zone = {"Europe/Berlin", ""};
  context.Stamp = "20261221T090000Z";
  context.Now = schedule::StampOf(kNow);
  context.Take = [](const schedule::TCalendarEntry& e, const TEntryList& list,
                    const std::string& replacing) {
    return app::TakeCalendarEvent(e, list, replacing, kNow);
  };
  return context;
}

// Each round needs its own empty folder (k0, k1, ...) and a new state; with files or state left
// over, fewer than 16,380 would be written and the check would fail. Creating and removing the
// folder stays outside the timing.
void BM_WriteMirror16380(benchmark::State& state) {
  const auto list = FullList();
  testsupport::TempDir dir;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string folder = dir.File("k" + std::to_string(round++));
    std::filesystem::create_directory(folder);
    calendar::TMirrorState mirror;
    state.ResumeTiming();
    const auto report = calendar::SyncMirror(*list, mirror, Context(folder));
    if (report.Written != TEntryList::kMaxCount) state.SkipWithError("not every file written");
    state.PauseTiming();
    std::filesystem::remove_all(folder);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WriteMirror16380)->Unit(benchmark::kMillisecond)->Iterations(3);

// The folder is filled once, untimed, and read again in each round.
void BM_TakeIn16380Files(benchmark::State& state) {
  testsupport::TempDir dir;
  const std::string folder = dir.File("k");
  std::filesystem::create_directory(folder);
  {
    // The block frees the full list and its state before the first round.
    auto full = FullList();
    calendar::TMirrorState written;
    calendar::SyncMirror(*full, written, Context(folder));
  }
  for (auto _ : state) {
    state.PauseTiming();
    // List and state start empty each time, as at a program start, so that every file counts as
    // new and lands in Added.
    TEntryList empty;
    calendar::TMirrorState fresh;
    state.ResumeTiming();
    const auto report = calendar::SyncMirror(empty, fresh, Context(folder));
    if (static_cast<int>(report.Added.size()) != TEntryList::kMaxCount)
      state.SkipWithError("not every file taken");
  }
}
BENCHMARK(BM_TakeIn16380Files)->Unit(benchmark::kMillisecond)->Iterations(3);

// Here list, folder and state are kept across the rounds, since the comparison that finds nothing
// to do is what is timed.
void BM_RoundInStep16380(benchmark::State& state) {
  const auto list = FullList();
  testsupport::TempDir dir;
  const std::string folder = dir.File("k");
  std::filesystem::create_directory(folder);
  calendar::TMirrorState mirror;
  // This first, untimed call writes all files and fills the state; without it the first round
  // would write 16,380 files and fail the check.
  calendar::SyncMirror(*list, mirror, Context(folder));
  for (auto _ : state) {
    const auto report = calendar::SyncMirror(*list, mirror, Context(folder));
    // A write or a change to the list would mean that the round timed more than the comparison.
    if (report.Written != 0 || report.ListChanged()) state.SkipWithError("not in step");
  }
}
BENCHMARK(BM_RoundInStep16380)->Unit(benchmark::kMillisecond);

}  // namespace
