#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/scrollbardata.h"

namespace iconclock {

// One scroll bar's range and value, as the settings dialog's spins show them.
using TScrollBarData = platform::ScrollBarData;

// The settings record; the settings dialog edits it in place, a control for
// each field.
struct TClockSettings {
  TScrollBarData HourStart;
  TScrollBarData HourEnd;
  TScrollBarData HourWidth;
  TScrollBarData MinuteStart;
  TScrollBarData MinuteEnd;
  TScrollBarData MinuteWidth;
  TScrollBarData SecondStart;
  TScrollBarData SecondEnd;
  TScrollBarData SecondWidth;
  uint16_t HourLine;
  uint16_t HourTriangle;
  uint16_t MinuteLine;
  uint16_t MinuteTriangle;
  uint16_t SecondLine;
  uint16_t SecondTriangle;
  uint16_t ShowSeconds;
  uint16_t RememberIconPos;
  uint16_t ShowClock;
  uint16_t Autostart;
  uint16_t KeepLog;
};

// The four colours as a logical palette in the old palette layout:
// version 0x300, 4 entries of red, green, blue, flags (PC_RESERVED).
// Entry 0 hour hand, 1 minute hand, 2 second hand, 3 background.
struct TPaletteEntry {
  uint8_t Red;
  uint8_t Green;
  uint8_t Blue;
  uint8_t Flags;
};

inline constexpr uint8_t PC_RESERVED = 1;

struct TColorTable {
  uint16_t Version = 0x300;
  uint16_t Count = 4;
  TPaletteEntry Entries[4] = {{0, 0, 0, PC_RESERVED},
                              {0, 0, 0, PC_RESERVED},
                              {0, 0, 0, PC_RESERVED},
                              {0, 0, 0, PC_RESERVED}};
};
// The old allocation was 24 bytes: the header with one entry declared, plus
// four. Unpacked, the layout is the same.
static_assert(sizeof(TColorTable) == 4 + 4 * 4);
static_assert(offsetof(TColorTable, Count) == 2);
static_assert(offsetof(TColorTable, Entries) == 4);

enum ColorIndex : int { HourColor = 0, MinuteColor = 1, SecondColor = 2, BackgroundColor = 3 };

}  // namespace iconclock
