#pragma once

#include <cstddef>
#include <cstdint>

namespace iconclock {

// One scroll bar's range and value as the settings dialog exchanges it.
struct TScrollBarData {
  int16_t Low;
  int16_t High;
  int16_t Position;
};

// The settings record. Its field order is the order of the settings
// dialog's controls, because it is that dialog's transfer record: the bytes
// are laid out exactly, 76 in all. Every field is 16 bits wide, so the
// natural layout is that one without packing (checked below).
struct TClockSettings {
  TScrollBarData HourStart;    // 101
  TScrollBarData HourEnd;      // 102
  TScrollBarData HourWidth;    // 103
  TScrollBarData MinuteStart;  // 104
  TScrollBarData MinuteEnd;    // 105
  TScrollBarData MinuteWidth;  // 106
  TScrollBarData SecondStart;  // 107
  TScrollBarData SecondEnd;    // 108
  TScrollBarData SecondWidth;  // 109
  uint16_t HourLine;           // 121
  uint16_t HourTriangle;       // 122
  uint16_t MinuteLine;         // 124
  uint16_t MinuteTriangle;     // 125
  uint16_t SecondLine;         // 127
  uint16_t SecondTriangle;     // 128
  uint16_t ShowSeconds;        // 134
  uint16_t RememberIconPos;    // 136
  uint16_t ShowClock;          // 138
  uint16_t Autostart;          // 140
  uint16_t KeepLog;            // 141
};
static_assert(sizeof(TScrollBarData) == 6);
static_assert(sizeof(TClockSettings) == 76);
static_assert(offsetof(TClockSettings, HourStart) == 0);
static_assert(offsetof(TClockSettings, HourWidth) == 12);
static_assert(offsetof(TClockSettings, MinuteStart) == 18);
static_assert(offsetof(TClockSettings, SecondStart) == 36);
static_assert(offsetof(TClockSettings, SecondWidth) == 48);
static_assert(offsetof(TClockSettings, HourLine) == 54);
static_assert(offsetof(TClockSettings, SecondTriangle) == 64);
static_assert(offsetof(TClockSettings, ShowSeconds) == 66);
static_assert(offsetof(TClockSettings, KeepLog) == 74);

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
