// The schedule at a glance: `deroziri --liste` over the largest data file,
// `deroziri --protokoll` over a long log, and the icon's tooltip text, which
// is computed on each hover.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>

#include "app/common/identity.h"
#include "app/terminal/commandline.h"
#include "platform/core/clock.h"
#include "platform/core/program.h"
#include "schedule/datafile.h"
#include "schedule/entry.h"
#include "schedule/entrylist.h"
#include "schedule/outlook.h"
#include "tests/support/temp_dir.h"

namespace {

// The program's directories, named as main names them.
const bool kNamed = (platform::SetProgramIdentity(app::Identity()), true);

using schedule::TEntry;
using schedule::TEntryList;

// Counts what would reach the terminal and drops it.
class CountingBuffer : public std::streambuf {
 public:
  long long Bytes = 0;

 protected:
  int overflow(int c) override {
    ++Bytes;
    return c;
  }
  std::streamsize xsputn(const char*, std::streamsize n) override {
    Bytes += n;
    return n;
  }
};

// Every unit, kind and catch-up mode, weekdays Monday to Friday, next runs
// spread over a year, a few entries that will not run again.
std::unique_ptr<TEntryList> FullList() {
  platform::ScopedTestClock clock(2026, 12, 20, 10, 25);
  auto list = std::make_unique<TEntryList>();
  for (int i = 0; i < TEntryList::kMaxCount; ++i) {
    const auto unit = static_cast<int16_t>(i % 6);
    auto e = std::make_unique<TEntry>(
        "Eintrag " + std::to_string(i), "xterm -e \"top -d " + std::to_string(i % 9 + 1) + "\"",
        static_cast<uint8_t>(i % 24), static_cast<uint8_t>(i % 60),
        static_cast<int16_t>(i % 28 + 1), static_cast<int16_t>(i % 12 + 1), 2027, true, true, true,
        true, true, false, false, i % 3 == 0, i % 3 == 1, i % 3 == 2, i % 2 == 0, i % 2 == 1,
        i % 4 == 1, static_cast<int16_t>(i % 5 + 1), unit);
    if (i % 100 == 0) e->NextRun.SetZero();
    list->Append(std::move(e));
  }
  return list;
}

void BM_ListeCommand16380(benchmark::State& state) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.File("deroziri"));
  setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
  schedule::SaveEntries(nullptr, *FullList(), dir.File("deroziri/deroziri.DAT"));
  CountingBuffer out, err;
  std::ostream outStream(&out), errStream(&err);
  for (auto _ : state) {
    if (app::RunCommandLine({"--liste"}, "/usr/bin/deroziri", outStream, errStream) != 0) {
      state.SkipWithError("--liste failed");
    }
  }
  state.counters["output_bytes"] = static_cast<double>(out.Bytes / state.iterations());
  unsetenv("XDG_DATA_HOME");
}
BENCHMARK(BM_ListeCommand16380)->Unit(benchmark::kMillisecond);

// A log of 32 MB, some 600,000 lines; the argument is the lines asked for.
void BM_ProtokollCommand32MB(benchmark::State& state) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.File("deroziri"));
  setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
  {
    std::ofstream log(dir.File("deroziri/deroziri.LOG"), std::ios::binary);
    log << "Deroziri Protokolldatei\r\n\r\n";
    for (int i = 0; log.tellp() < 32 * 1024 * 1024; ++i)
      log << "  Mo 21.12.2026 10:00:00 P xterm -e \"top -d " << i << "\"\r\n";
  }
  CountingBuffer out, err;
  std::ostream outStream(&out), errStream(&err);
  const std::string lines = std::to_string(state.range(0));
  for (auto _ : state) {
    if (app::RunCommandLine({"--protokoll", lines}, "/usr/bin/deroziri", outStream, errStream) !=
        0) {
      state.SkipWithError("--protokoll failed");
    }
  }
  state.counters["output_bytes"] = static_cast<double>(out.Bytes / state.iterations());
  unsetenv("XDG_DATA_HOME");
}
BENCHMARK(BM_ProtokollCommand32MB)->Arg(20)->Arg(10000000)->Unit(benchmark::kMillisecond);

void BM_ToolTipText16380(benchmark::State& state) {
  const auto list = FullList();
  const schedule::TTimeStamp now(20, 12, 2026, 10, 25, 30);
  for (auto _ : state) benchmark::DoNotOptimize(schedule::ToolTipText(*list, now));
}
BENCHMARK(BM_ToolTipText16380)->Unit(benchmark::kMillisecond);

void BM_ToolTipTextEmpty(benchmark::State& state) {
  const TEntryList list;
  const schedule::TTimeStamp now(20, 12, 2026, 10, 25, 30);
  for (auto _ : state) benchmark::DoNotOptimize(schedule::ToolTipText(list, now));
}
BENCHMARK(BM_ToolTipTextEmpty);

}  // namespace
