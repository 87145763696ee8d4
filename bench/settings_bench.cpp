// The settings file is read once for all values of a load and replaced whole
// for each write; these show what that costs for a full settings file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/desktop/settings.h"
#include "platform/core/profile.h"

namespace {

class ConfigHome {
 public:
  ConfigHome() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "deroziri-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
  }
  ~ConfigHome() { std::filesystem::remove_all(path_); }

 private:
  std::string path_;
};

const char kIni[] = "deroziri.INI";

void WriteFullFile() {
  iconclock::TClockSettings settings{};
  settings.HourLine = settings.MinuteLine = settings.SecondLine = 1;
  settings.RememberIconPos = 1;
  app::SaveSettings(
      kIni, settings,
      [] {
        return app::TScreenPoint{100, 200};
      },
      "/opt/deroziri");
  app::SaveColors(kIni, iconclock::TColorTable{});
}

void BM_LoadSettings(benchmark::State& state) {
  ConfigHome home;
  WriteFullFile();
  iconclock::TClockSettings settings{};
  iconclock::TColorTable colors;
  int16_t x = 0, y = 0;
  for (auto _ : state) {
    app::LoadSettings(kIni, settings, colors, x, y);
    benchmark::DoNotOptimize(settings);
  }
}
BENCHMARK(BM_LoadSettings);

// The largest settings file still read (1 MiB of keys, the settings last):
// start-up reads it once for all thirty-one values.
void BM_LoadSettingsLargestFile(benchmark::State& state) {
  ConfigHome home;
  std::string bytes = "[Allgemeines]\n";
  for (int i = 0; bytes.size() < platform::MaxProfileFileSize - 1000; ++i) {
    bytes += "K" + std::to_string(i) + "=1\n";
  }
  FILE* file = std::fopen(platform::ProfileFilePath(kIni).c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  WriteFullFile();
  iconclock::TClockSettings settings{};
  iconclock::TColorTable colors;
  int16_t x = 0, y = 0;
  for (auto _ : state) {
    app::LoadSettings(kIni, settings, colors, x, y);
    benchmark::DoNotOptimize(settings);
  }
}
BENCHMARK(BM_LoadSettingsLargestFile)->Unit(benchmark::kMillisecond);

// Every repaint of a remembered icon saves its position; unchanged, the file
// is left alone.
void BM_SaveIconPositionUnchanged(benchmark::State& state) {
  ConfigHome home;
  WriteFullFile();
  for (auto _ : state) app::SaveIconPosition(kIni, [] { return app::TScreenPoint{100, 200}; });
}
BENCHMARK(BM_SaveIconPositionUnchanged);

void BM_SaveIconPositionMoved(benchmark::State& state) {
  ConfigHome home;
  WriteFullFile();
  int x = 0;
  for (auto _ : state) {
    app::SaveIconPosition(kIni, [&] { return app::TScreenPoint{++x % 1000, 200}; });
  }
}
BENCHMARK(BM_SaveIconPositionMoved);

void BM_SaveColors(benchmark::State& state) {
  ConfigHome home;
  WriteFullFile();
  iconclock::TColorTable colors;
  uint8_t value = 0;
  for (auto _ : state) {
    colors.Entries[0].Red = ++value;
    app::SaveColors(kIni, colors);
  }
}
BENCHMARK(BM_SaveColors);

}  // namespace
