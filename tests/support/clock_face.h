#pragma once

// The icon clock without a window, as the benchmarks and the picture tool
// draw it: a host that stays where it is on a 640 x 480 screen, and the
// settings and four colours the pictures use.

#include "clock/clockface.h"
#include "clock/clocksettings.h"

namespace testsupport {

class StillHost : public iconclock::TClockHost {
 public:
  iconclock::TSize ScreenSize() override { return {640, 480}; }
  iconclock::TSize ClientSize() override { return {36, 36}; }
  void MoveWindow(int, int, int, int) override {}
  void ShowClassIcon() override {}
  void SaveIconPosition() override {}
};

// Hands from -5 to 13 (hour) and 17 (minute, second), drawn as lines of
// width 1 or as triangles of width 2, the seconds shown.
inline iconclock::TClockSettings PictureSettings(bool triangles) {
  iconclock::TClockSettings settings{};
  settings.HourStart.Position = settings.MinuteStart.Position = settings.SecondStart.Position = -5;
  settings.HourEnd.Position = 13;
  settings.MinuteEnd.Position = settings.SecondEnd.Position = 17;
  settings.HourWidth.Position = settings.MinuteWidth.Position = settings.SecondWidth.Position =
      triangles ? 2 : 1;
  (triangles ? settings.HourTriangle : settings.HourLine) = 1;
  (triangles ? settings.MinuteTriangle : settings.MinuteLine) = 1;
  (triangles ? settings.SecondTriangle : settings.SecondLine) = 1;
  settings.ShowSeconds = settings.ShowClock = 1;
  return settings;
}

// Red, green and blue hands on grey.
inline iconclock::TColorTable PictureColors() {
  iconclock::TColorTable colors;
  colors.Entries[0] = {255, 0, 0, iconclock::PC_RESERVED};
  colors.Entries[1] = {0, 255, 0, iconclock::PC_RESERVED};
  colors.Entries[2] = {0, 0, 255, iconclock::PC_RESERVED};
  colors.Entries[3] = {127, 127, 127, iconclock::PC_RESERVED};
  return colors;
}

}  // namespace testsupport
