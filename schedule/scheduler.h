#pragma once

#include <string>

#include "schedule/missedruns.h"

namespace schedule {

class TEntryList;
class TTimeStamp;
class UserInterface;

// What the check works with, all owned by the main window. Only references:
// building one per tick costs nothing.
struct TSchedulerContext {
  UserInterface* Owner;  // shows the check's message boxes; without it messages wait
  TEntryList& EntryList;
  const std::string& DataFileName;
  const std::string& LogFileName;
  bool KeepLog;
};

// How many message boxes of the check may be open at once, nested inside each
// other's message loops. A further due message entry waits (stays due,
// untouched) until one is closed; program entries never wait. Each level
// costs a modal event loop's stack (a few kilobytes), far below a thread's.
inline constexpr int MaxOpenMessageBoxes = 16;

// The captions of a message entry's box and of a program that failed to start.
std::string MessageCaption();
std::string LaunchErrorCaption();

// Runs every entry that is due in the given minute, in list order: advance,
// catch-up, weekday filter, LastRun, message or program, log line, save.
// DayOfWeek is 0 for Sunday. Called once per second; re-entered from inside
// its own message boxes. A message entry whose box could not open now stays
// due and untouched. Once the user interface is ending nothing more is
// started, shown or logged; a message shown up to the end is saved as run.
void CheckEntries(const TSchedulerContext& Context, int DayOfWeek, int Day, int Month, int Year,
                  int Hour, int Minute);

// At start-up: moves every repeating entry with catch-up mode None past the
// runs missed while the program was not running (compared to the second).
// The list is not saved here.
void SkipMissedRuns(TEntryList& List);
// The same as of `Now`: a list read later than the program's start is moved
// as of that start, and one after the machine slept as of its waking (the
// time asleep is a time the program was not running). With `Report`, each
// entry whose runs were skipped (None) or folded into one (Last) is added to
// it.
void SkipMissedRuns(TEntryList& List, const TTimeStamp& Now, TMissedReport* Report = nullptr);

// The text of the box for a failed start: "Befehl: ", the command, two
// carriage returns, the text for the launcher's result.
std::string LaunchErrorText(const std::string& Command, int Result);

}  // namespace schedule
