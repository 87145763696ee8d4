#pragma once

// The transfer records of the entry dialog and the entry view. A dialog's
// controls with the transfer flag own consecutive stretches of its record in
// the order the dialog creates them: a text field of length n takes n bytes
// (zero-terminated), a check box or radio button a 16-bit word, a scroll bar a
// TScrollBarData, an index combo box a signed 16-bit index; no gaps, no
// padding. Every field here is 1 or 2 bytes wide and starts at an offset its
// width divides, so the plain layout is the packed one; the asserts hold it.
// (TClockSettings, the settings dialog's record, is in clock/clocksettings.h.)

#include <cstddef>
#include <cstdint>

#include "clock/clocksettings.h"

namespace dialogs {

using iconclock::TScrollBarData;

struct TEntryDialogData {
  char CommandLabel[16];      // 142
  char Description[41];       // 110
  char Command[81];           // 111
  char HourText[3];           // 112
  char MinuteText[3];         // 114
  char DayText[3];            // 116
  char YearText[5];           // 119
  char CountText[4];          // 128
  TScrollBarData HourSpin;    // 113
  TScrollBarData MinuteSpin;  // 115
  TScrollBarData DaySpin;     // 117
  TScrollBarData YearSpin;    // 120
  TScrollBarData CountSpin;   // 129
  uint16_t Days[7];           // 121 .. 127, Monday first
  uint16_t CatchUpAll;        // 136
  uint16_t CatchUpLast;       // 137
  uint16_t CatchUpNone;       // 138
  uint16_t IsMessage;         // 139
  uint16_t IsProgram;         // 140
  uint16_t Minimized;         // 143
  int16_t MonthIndex;         // 118: month - 1
  int16_t UnitIndex;          // 130: the IntervalUnit
};

static_assert(sizeof(TScrollBarData) == 6);
static_assert(sizeof(TEntryDialogData) == 216);
static_assert(offsetof(TEntryDialogData, Description) == 16);
static_assert(offsetof(TEntryDialogData, Command) == 57);
static_assert(offsetof(TEntryDialogData, HourText) == 138);
static_assert(offsetof(TEntryDialogData, MinuteText) == 141);
static_assert(offsetof(TEntryDialogData, DayText) == 144);
static_assert(offsetof(TEntryDialogData, YearText) == 147);
static_assert(offsetof(TEntryDialogData, CountText) == 152);
static_assert(offsetof(TEntryDialogData, HourSpin) == 156);
static_assert(offsetof(TEntryDialogData, MinuteSpin) == 162);
static_assert(offsetof(TEntryDialogData, DaySpin) == 168);
static_assert(offsetof(TEntryDialogData, YearSpin) == 174);
static_assert(offsetof(TEntryDialogData, CountSpin) == 180);
static_assert(offsetof(TEntryDialogData, Days) == 186);
static_assert(offsetof(TEntryDialogData, CatchUpAll) == 200);
static_assert(offsetof(TEntryDialogData, CatchUpLast) == 202);
static_assert(offsetof(TEntryDialogData, CatchUpNone) == 204);
static_assert(offsetof(TEntryDialogData, IsMessage) == 206);
static_assert(offsetof(TEntryDialogData, IsProgram) == 208);
static_assert(offsetof(TEntryDialogData, Minimized) == 210);
static_assert(offsetof(TEntryDialogData, MonthIndex) == 212);
static_assert(offsetof(TEntryDialogData, UnitIndex) == 214);

// Nine texts of at most 50 characters, in the creation order of the view's
// static texts 100 to 108.
struct TViewDialogData {
  char KindLabel[51];     // 100
  char Description[51];   // 101
  char Command[51];       // 102
  char FirstRunText[51];  // 103
  char IntervalText[51];  // 104
  char DaysText[51];      // 105
  char LastRunText[51];   // 106
  char NextRunText[51];   // 107
  char KindText[51];      // 108
};

static_assert(sizeof(TViewDialogData) == 459);
static_assert(offsetof(TViewDialogData, KindText) == 8 * 51);

}  // namespace dialogs
