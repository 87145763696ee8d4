#pragma once

// The names of the program's dialog templates and the ids of their controls,
// shared by the templates, the dialog classes and the tests. Each dialog's
// ids are an unscoped enum in a struct of their own, so they read as
// EntryIds::Month and still pass where the platform takes an int id.

namespace resources {

// The names under which the program's dialogs find their templates.
inline constexpr char ListDialogName[] = "PROGRAMMLISTE";
inline constexpr char EntryDialogName[] = "HINZUDLG";
inline constexpr char ViewDialogName[] = "ZEIGEEINTRAG";
inline constexpr char SettingsDialogName[] = "EINSTELLUNG";
inline constexpr char MissedRunsDialogName[] = "VERPASST";

// The execution list.
struct ListIds {
  enum : int { Lines = 101, Add = 102, Change = 103, Delete = 104, Heading = 105 };
};

// The entry dialog.
struct EntryIds {
  enum : int {
    Description = 110,
    Command = 111,
    Hour = 112,
    HourSpin = 113,
    Minute = 114,
    MinuteSpin = 115,
    Day = 116,
    DaySpin = 117,
    Month = 118,
    Year = 119,
    YearSpin = 120,
    Monday = 121,  // the weekdays follow in order up to Sunday
    Tuesday = 122,
    Wednesday = 123,
    Thursday = 124,
    Friday = 125,
    Saturday = 126,
    Sunday = 127,
    Count = 128,
    CountSpin = 129,
    Unit = 130,
    Browse = 131,
    FirstRunBox = 132,
    DaysBox = 133,
    IntervalBox = 134,
    CatchUpBox = 135,
    CatchUpAll = 136,
    CatchUpLast = 137,
    CatchUpNone = 138,
    Message = 139,
    Program = 140,
    KindBox = 141,
    CommandLabel = 142,
    Minimized = 143,
  };
};

// The entry view: the label of the second row and the value texts.
struct ViewIds {
  enum : int {
    KindLabel = 100,
    Description = 101,
    Command = 102,
    FirstRun = 103,
    Interval = 104,
    Days = 105,
    LastRun = 106,
    NextRun = 107,
    Kind = 108,
  };
};

// The settings dialog. Each spin's number text has the spin's id plus 10.
struct SettingsIds {
  enum : int {
    HourStart = 101,
    HourEnd = 102,
    HourWidth = 103,
    MinuteStart = 104,
    MinuteEnd = 105,
    MinuteWidth = 106,
    SecondStart = 107,
    SecondEnd = 108,
    SecondWidth = 109,
    HourStartNumber = 111,
    HourEndNumber = 112,
    HourWidthNumber = 113,
    MinuteStartNumber = 114,
    MinuteEndNumber = 115,
    MinuteWidthNumber = 116,
    SecondStartNumber = 117,
    SecondEndNumber = 118,
    SecondWidthNumber = 119,
    MoreBox = 120,
    HourLine = 121,
    HourTriangle = 122,
    MinuteLine = 124,
    MinuteTriangle = 125,
    SecondLine = 127,
    SecondTriangle = 128,
    HourBox = 131,
    MinuteBox = 132,
    SecondBox = 133,
    ShowSeconds = 134,
    RememberIconPos = 136,
    ShowClock = 138,
    Autostart = 140,
    KeepLog = 141,
  };
};

// What was skipped while the program was away: a line per entry.
struct MissedIds {
  enum : int { Heading = 101, Lines = 102 };
};

}  // namespace resources
