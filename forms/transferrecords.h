#pragma once

// The records of the entry dialog and the entry view; each dialog binds its
// controls to the fields. A text field of length n is a zero-terminated
// char[n], a check box or radio button a 16-bit word, a scroll bar a
// TScrollBarData, an index combo box a signed 16-bit index. (TClockSettings,
// the settings dialog's record, is in clock/clocksettings.h.)

#include <cstdint>

#include "platform/core/scrollbardata.h"

namespace forms {

using TScrollBarData = platform::ScrollBarData;

struct TEntryDialogData {
  char CommandLabel[16];
  char Description[41];
  char Command[81];
  char HourText[3];
  char MinuteText[3];
  char DayText[3];
  char YearText[5];
  char CountText[4];
  TScrollBarData HourSpin;
  TScrollBarData MinuteSpin;
  TScrollBarData DaySpin;
  TScrollBarData YearSpin;
  TScrollBarData CountSpin;
  uint16_t Days[7];  // Monday first
  uint16_t CatchUpAll;
  uint16_t CatchUpLast;
  uint16_t CatchUpNone;
  uint16_t IsMessage;
  uint16_t IsProgram;
  uint16_t Minimized;
  int16_t MonthIndex;  // month - 1
  int16_t UnitIndex;   // the IntervalUnit
};

// Nine texts of at most 50 characters, one for each of the view's value
// texts and the label of its second row.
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

}  // namespace forms
