#pragma once

#include <cstddef>
#include <cstdint>

#include "clock/clocksettings.h"

namespace dialogs {

using iconclock::TScrollBarData;

// The entry dialog's transfer record: its controls' values in their creation
// order, 216 bytes without gaps.
#pragma pack(push, 1)
struct TEntryDialogData {
  char CommandLabel[16];  // 142
  char Description[41];   // 110
  char Command[81];       // 111
  char HourText[3];       // 112
  char MinuteText[3];     // 114
  char DayText[3];        // 116
  char YearText[5];       // 119
  char CountText[4];      // 128
  TScrollBarData HourSpin;
  TScrollBarData MinuteSpin;
  TScrollBarData DaySpin;
  TScrollBarData YearSpin;
  TScrollBarData CountSpin;
  uint16_t Days[7];  // 121..127, Monday first
  uint16_t CatchUpAll;
  uint16_t CatchUpLast;
  uint16_t CatchUpNone;
  uint16_t IsMessage;
  uint16_t IsProgram;
  uint16_t Minimized;
  int16_t MonthIndex;  // 118: month - 1
  int16_t UnitIndex;   // 130: the interval unit
};

// The entry view's record: nine texts of 51 bytes, controls 100 to 108.
struct TViewDialogData {
  char KindLabel[51];
  char Description[51];
  char Command[51];
  char FirstRunText[51];
  char IntervalText[51];
  char DaysText[51];
  char LastRunText[51];
  char NextRunText[51];
  char KindText[51];
};
#pragma pack(pop)
static_assert(sizeof(TEntryDialogData) == 216);
static_assert(offsetof(TEntryDialogData, HourSpin) == 156);
static_assert(offsetof(TEntryDialogData, Days) == 186);
static_assert(offsetof(TEntryDialogData, UnitIndex) == 214);
static_assert(sizeof(TViewDialogData) == 459);

}  // namespace dialogs
