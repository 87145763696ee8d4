// One normal tick of the icon clock (copy the cached stage back, draw the
// second hand) against a full rebuild of both cached stages.
#include <benchmark/benchmark.h>

#include <QImage>
#include <memory>

#include "clock/clockface.h"
#include "platform/core/clock.h"
#include "tests/support/clock_face.h"

namespace {

using namespace iconclock;

struct Clock {
  explicit Clock(bool triangles)
      : settings(testsupport::PictureSettings(triangles)), image(36, 36, QImage::Format_RGB32) {
    face.SetWindowDC(std::make_unique<platform::DC>(image));
    face.WMSize();
  }
  platform::ScopedTestClock time{1993, 12, 5, 8, 5, 30};
  TClockSettings settings;
  TColorTable colors = testsupport::PictureColors();
  int16_t x = 0;
  int16_t y = 0;
  testsupport::StillHost host;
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
