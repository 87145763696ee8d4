#include "schedule/scheduler.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/core/clock.h"
#include "platform/core/cp1252literal.h"
#include "platform/core/launcher.h"
#include "platform/core/program.h"
#include "schedule/datafile.h"
#include "schedule/entry.h"
#include "schedule/entrylist.h"
#include "schedule/eventlog.h"
#include "schedule/missedruns.h"
#include "schedule/outlook.h"
#include "schedule/timestamp.h"
#include "schedule/userinterface.h"

namespace schedule {
namespace {

// Message boxes of the check open right now, over all nested calls.
int openMessageBoxes = 0;

class OpenMessageBox {
 public:
  OpenMessageBox() { ++openMessageBoxes; }
  ~OpenMessageBox() { --openMessageBoxes; }
  OpenMessageBox(const OpenMessageBox&) = delete;
  OpenMessageBox& operator=(const OpenMessageBox&) = delete;
};

bool Ending(const TSchedulerContext& Context) { return Context.Owner && Context.Owner->Ending(); }

// A message entry shows its text even when its program flag is set too, so
// the limit on open boxes applies to every entry with the message flag. A
// message whose box would be refused waits, as beyond the limit.
bool TakenUp(const TSchedulerContext& Context, const TEntry& E) {
  if (E.IsMessage) {
    return openMessageBoxes < MaxOpenMessageBoxes && Context.Owner &&
           Context.Owner->CanOpenMessageBox();
  }
  return E.IsProgram != 0;
}

// Only a damaged file holds these; Advance would leave such an entry due for
// ever (or move it back), so it runs for its minute and then no more.
bool HasInterval(const TEntry& E) {
  return E.IntervalCount >= 1 && E.IntervalUnit >= static_cast<int16_t>(IntervalUnit::Once) &&
         E.IntervalUnit <= static_cast<int16_t>(IntervalUnit::Years);
}

bool RepeatsEver(const TEntry& E) {
  return E.IntervalUnit != static_cast<int16_t>(IntervalUnit::Once);
}

// The check's only writes of NextRun: one interval on, then past the current
// minute for catch-up Last.
void MoveOn(TEntry& E, const TTimeStamp& Now) {
  E.Advance();
  if (!HasInterval(E)) E.NextRun.SetZero();
  if (E.CatchUpLast && RepeatsEver(E)) E.AdvancePast(Now, true);
}

const char* LaunchFailureText(int Result) {
  switch (Result) {
    case 0:
      return "Zu wenig freier Speicher.";
    case 2:
      return "Datei nicht gefunden.";
    case 3:
      return "Pfad nicht gefunden.";
    case 5:
      return "Versuch, eine Task dynamisch einzubinden.";
    case 6:
      return "Bibliothek erfordert getrennte Datensegmente für jede Task."_cp;
    case 10:
      return "Falsche Windows-Version.";
    case 11:
      return "Ungültige .EXE-Datei (Keine Windows-.EXE- Datei oder Fehler"
             "  im .EXE- Darstellungsformat)."_cp;
    case 12:
      return "OS/2-Anwendung.";
    case 13:
      return "DOS 4.0-Anwendung.";
    case 14:
      return "Unbekannter .EXE-Typ.";
    case 15:
      return "Versuch, im Protected Mode (Standardmodus oder erweiterter "
             "386-Modus) eine für frühere Windows-Versionen erstellte .EXE-Datei zu laden"_cp;
    default:
      return nullptr;
  }
}

// The box of a message entry, counted among the open ones; 0 when it could
// not be shown.
int ShowMessage(UserInterface* Owner, const std::string& Text) {
  OpenMessageBox open;
  return ShowMessageBox(Owner, Text, MessageCaption(),
                        platform::MB_ICONINFORMATION | platform::MB_OK);
}

// Carries out one entry whose LastRun is already set. Every box opened from
// here runs a message loop in which the user may delete the entry, so the
// entry is read before the first of them and never touched after it.
void Execute(const TSchedulerContext& Context, const TEntry& E, const TTimeStamp& Now) {
  const std::string command(E.Command, strnlen(E.Command, sizeof E.Command));
  if (E.IsMessage) {
    // A notification is logged when the desktop has shown it; where it could
    // not, the box follows at once. The entry is saved as run meanwhile.
    UserInterface* const owner = Context.Owner;
    const auto notified = [owner, log = Context.LogFileName, keepLog = Context.KeepLog, Now,
                           command](bool shown) {
      if (owner->Ending()) return;
      const bool failed = !shown && ShowMessage(owner, command) == 0;
      if (owner->Ending()) return;
      WriteLog(owner, log, keepLog, Now, command, true, failed);
    };
    if (owner && owner->ShowNotification(command, notified)) {
      SaveEntries(Context.Owner, Context.EntryList, Context.DataFileName);
      return;
    }
    const int result = ShowMessage(owner, command);
    // The end closed the box: shown is run, but nothing is logged after it.
    if (Ending(Context)) {
      SaveEntries(Context.Owner, Context.EntryList, Context.DataFileName);
      return;
    }
    WriteLog(Context.Owner, Context.LogFileName, Context.KeepLog, Now, command, true, result == 0);
  } else {
    const int show = E.Minimized ? platform::SW_SHOWMINNOACTIVE : platform::SW_SHOWNORMAL;
    const int result = platform::WinExec(command, show);
    WriteLog(Context.Owner, Context.LogFileName, Context.KeepLog, Now, command, false, result < 32);
    if (result < 32) {
      ShowMessageBox(Context.Owner, LaunchErrorText(command, result), LaunchErrorCaption(),
                     platform::MB_ICONERROR | platform::MB_OK);
    }
  }
  SaveEntries(Context.Owner, Context.EntryList, Context.DataFileName);
}

}  // namespace

std::string MessageCaption() { return platform::Program().Name + " - Nachricht"; }

std::string LaunchErrorCaption() { return platform::Program().Name + " - Ausführungsfehler"_cp; }

std::string LaunchErrorText(const std::string& Command, int Result) {
  std::string text = "Befehl: " + Command + "\r\r";
  if (const char* known = LaunchFailureText(Result)) {
    text += known;
  } else {
    char unknown[80];
    std::snprintf(unknown, sizeof unknown, "Der Fehler mit der Nummer %d ist nicht identifizierbar",
                  Result);
    text += unknown;
  }
  return text;
}

void CheckEntries(const TSchedulerContext& Context, int DayOfWeek, int Day, int Month, int Year,
                  int Hour, int Minute) {
  platform::ReapChildren();
  if (Ending(Context)) return;
  const TTimeStamp Now(static_cast<int16_t>(Day), static_cast<int16_t>(Month),
                       static_cast<int16_t>(Year), static_cast<int16_t>(Hour),
                       static_cast<int16_t>(Minute), 0);
  TEntryList& List = Context.EntryList;
  // The packed keys pass over the entries that cannot be due (with none due,
  // all of them at once); the exact test below decides.
  const uint64_t nowKey = NowKey(Now);
  if (List.NoneDue(nowKey)) return;
  const int n = List.Count();
  // The bound is taken once: entries appended during the walk wait for the
  // next tick. Boxes of the walk may also shrink the list, so each position
  // is checked against the list as it is now; after a removal the walk goes
  // on, and an entry that moved up past the position waits a tick.
  for (int i = 0; i < n && i < List.Count() && !Ending(Context); ++i) {
    TEntry* E = List.DueCandidate(i, nowKey);
    if (!E) continue;
    if (Compare(Now, E->NextRun) < 0 || E->NextRun.IsZero()) continue;
    if (!TakenUp(Context, *E)) continue;
    MoveOn(*E, Now);
    List.RunMovedOn(i);
    // Today's weekday decides, also for a run caught up from an earlier day.
    if (!RunsOnDay(*E, static_cast<int16_t>(DayOfWeek))) continue;
    CopyStamp(E->LastRun, Now);
    Execute(Context, *E, Now);
  }
}

void SkipMissedRuns(TEntryList& List) { SkipMissedRuns(List, StampOf(platform::GetLocalTime())); }

void SkipMissedRuns(TEntryList& List, const TTimeStamp& Now, TMissedReport* Report) {
  // Only an entry due by now can have runs to skip; the keys tell which.
  const uint64_t nowKey = NowKey(Now);
  if (List.NoneDue(nowKey)) return;
  // The check that folds the runs of catch-up Last works by the minute.
  const TTimeStamp minute(Now.Day, Now.Month, Now.Year, Now.Hour, Now.Minute, 0);
  const int n = List.Count();
  for (int i = 0; i < n; ++i) {
    TEntry* E = List.DueCandidate(i, nowKey);
    if (!E || !RepeatsEver(*E)) continue;
    if (E->CatchUpNone) {
      if (Report) {
        if (TMissedRuns skipped = RunsBefore(*E, Now, false); skipped.Count > 0)
          Report->push_back(std::move(skipped));
      }
      E->AdvancePast(Now, false);
      List.RunMovedOn(i);
    } else if (E->CatchUpLast && Report) {
      // The latest run is carried out; those before it are folded into it.
      const TMissedRuns due = RunsBefore(*E, minute, true);
      if (due.Count < 2) continue;
      if (TMissedRuns folded = RunsBefore(*E, due.Last, false); folded.Count > 0)
        Report->push_back(std::move(folded));
    }
  }
}

}  // namespace schedule
