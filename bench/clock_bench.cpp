// One normal tick of the icon clock (copy the cached stage back, draw the
// second hand) against a full rebuild of both cached stages.
#include <benchmark/benchmark.h>

#include <QImage>
#include <memory>

#include "clock/clockface.h"
#include "platform/core/clock.h"

namespace {

using namespace iconclock;

class Host : public TClockHost {
 public:
  TSize ScreenSize() override { return {640, 480}; }
  TSize ClientSize() override { return {36, 36}; }
  void MoveWindow(int, int, int, int) override {}
  void ShowClassIcon() override {}
  void SaveIconPosition() override {}
};

struct Clock {
  explicit Clock(bool triangles) : image(36, 36, QImage::Format_RGB32) {
    settings.HourStart.Position = settings.MinuteStart.Position = settings.SecondStart.Position =
        -5;
    settings.HourEnd.Position = 13;
    settings.MinuteEnd.Position = settings.SecondEnd.Position = 17;
    settings.HourWidth.Position = settings.MinuteWidth.Position = settings.SecondWidth.Position =
        triangles ? 2 : 1;
    (triangles ? settings.HourTriangle : settings.HourLine) = 1;
    (triangles ? settings.MinuteTriangle : settings.MinuteLine) = 1;
    (triangles ? settings.SecondTriangle : settings.SecondLine) = 1;
    settings.ShowSeconds = settings.ShowClock = 1;
    colors.Entries[0] = {255, 0, 0, PC_RESERVED};
    colors.Entries[1] = {0, 255, 0, PC_RESERVED};
    colors.Entries[2] = {0, 0, 255, PC_RESERVED};
    colors.Entries[3] = {127, 127, 127, PC_RESERVED};
    face.SetWindowDC(std::make_unique<platform::DC>(image));
    face.WMSize();
  }
  platform::ScopedTestClock time{1993, 12, 5, 8, 5, 30};
  TClockSettings settings{};
  TColorTable colors;
  int16_t x = 0;
  int16_t y = 0;
  Host host;
  QImage image;
  TClockFace face{settings, colors, x, y, host};
};

void BM_NormalTick(benchmark::State& state) {
  Clock clock(state.range(0) != 0);
  for (auto _ : state) {
    clock.face.PaintClock();
    benchmark::DoNotOptimize(clock.image.constBits());
  }
}
BENCHMARK(BM_NormalTick)->ArgName("triangles")->Arg(0)->Arg(1);

void BM_FullRebuild(benchmark::State& state) {
  Clock clock(state.range(0) != 0);
  for (auto _ : state) {
    clock.face.ResetCache();
    clock.face.PaintClock();
    benchmark::DoNotOptimize(clock.image.constBits());
  }
}
BENCHMARK(BM_FullRebuild)->ArgName("triangles")->Arg(0)->Arg(1);

}  // namespace
