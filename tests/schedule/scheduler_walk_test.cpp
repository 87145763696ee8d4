// The check passes over entries by their packed next-run keys. Here it is run
// side by side with the plain walk over every entry (the check as it reads
// without keys) on many random lists, with the clock moving both ways, edits
// between ticks and inside the boxes, and nested ticks: both must make the
// same runs in the same order and leave the same list behind.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/launcher.h"
#include "schedule/datafile.h"
#include "schedule/entry.h"
#include "schedule/entrylist.h"
#include "schedule/eventlog.h"
#include "schedule/outlook.h"
#include "schedule/scheduler.h"
#include "schedule/timestamp.h"
#include "support/scripted_ui.h"
#include "support/stamps.h"

namespace {

using schedule::Compare;
using schedule::TEntry;
using schedule::TEntryList;
using schedule::TSchedulerContext;
using schedule::TTimeStamp;

// The check without keys: every position read through EntryAt. Now is a copy,
// as the check's own: nested ticks move the test's clock.
void PlainCheck(const TSchedulerContext& Context, int DayOfWeek, TTimeStamp Now,
                int& openMessages) {
  if (Context.Owner->Ending()) return;
  TEntryList& List = Context.EntryList;
  const int n = List.Count();
  for (int i = 0; i < n && !Context.Owner->Ending(); ++i) {
    TEntry* E = List.EntryAt(i);
    if (!E) break;
    if (Compare(Now, E->NextRun) < 0 || E->NextRun.IsZero()) continue;
    if (E->IsMessage) {
      if (openMessages >= schedule::MaxOpenMessageBoxes || !Context.Owner->CanOpenMessageBox()) {
        continue;
      }
    } else if (!E->IsProgram) {
      continue;
    }
    E->Advance();
    if (E->IntervalCount < 1 || E->IntervalUnit < 0 || E->IntervalUnit > 5) E->NextRun.SetZero();
    if (E->CatchUpLast && E->IntervalUnit != 0) E->AdvancePast(Now, true);
    static constexpr int DayFlag[7] = {6, 0, 1, 2, 3, 4, 5};
    if (DayOfWeek < 0 || DayOfWeek > 6 || !E->Days[DayFlag[DayOfWeek]]) continue;
    CopyStamp(E->LastRun, Now);
    const std::string command(E->Command, strnlen(E->Command, sizeof E->Command));
    if (E->IsMessage) {
      ++openMessages;
      const int result = Context.Owner->MessageBox(command, schedule::MessageCaption(),
                                                   platform::MB_ICONINFORMATION);
      --openMessages;
      if (Context.Owner->Ending()) {
        schedule::SaveEntries(Context.Owner, List, Context.DataFileName);
        continue;
      }
      schedule::WriteLog(Context.Owner, Context.LogFileName, Context.KeepLog, Now, command, true,
                         result == 0);
    } else {
      const int result = platform::WinExec(command, E->Minimized ? 7 : 1);
      schedule::WriteLog(Context.Owner, Context.LogFileName, Context.KeepLog, Now, command, false,
                         result < 32);
      if (result < 32 && !Context.Owner->Ending()) {
        Context.Owner->MessageBox(schedule::LaunchErrorText(command, result),
                                  schedule::LaunchErrorCaption(), platform::MB_ICONERROR);
      }
    }
    schedule::SaveEntries(Context.Owner, List, Context.DataFileName);
  }
}

std::string ListBytes(const TEntryList& list) { return schedule::EntryFileBytes(list); }

// The list read back from its bytes, as the load reads the file.
std::unique_ptr<TEntryList> ReadBack(const std::string& bytes) {
  schedule::MemoryDevice memory(bytes);
  schedule::ObjectStream stream(memory, schedule::DataFileTypes());
  return stream.GetRequired<TEntryList>();
}

// One random world, replayed identically for either walk.
// The start-up skip without keys: every entry read through EntryAt.
void PlainSkip(TEntryList& List) {
  const TTimeStamp Now = schedule::StampOf(platform::GetLocalTime());
  for (int i = 0; i < List.Count(); ++i) {
    TEntry* E = List.EntryAt(i);
    if (E->CatchUpNone && E->IntervalUnit != 0) E->AdvancePast(Now, false);
  }
}

class World : public platform::LauncherHandler {
 public:
  World(unsigned seed, bool plain) : random_(seed), plain_(plain) {
    ui_.OnShow = [this](const auto& box) { InsideBox(box); };
    // No file is written: saves and log lines fail quietly (KeepLog off, the
    // save box answered with Cancel) and cost no disk time.
    platform::SetLauncherHandler(this);
  }
  ~World() override { platform::SetLauncherHandler(nullptr); }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  int Launch(const std::string& commandLine, int show) override {
    events_.push_back("launch " + commandLine + " " + std::to_string(show));
    return ++launches_ % 7 == 3 ? 2 : 33;  // now and then a start fails
  }

  std::string Run() {
    now_ = TTimeStamp(5, 4, 1993, 10, 0, 0);
    const int entries = Pick(0, 40);
    for (int i = 0; i < entries; ++i) Add();
    for (int tick = 0; tick < 120; ++tick) {
      Tick();
      if (Pick(0, 9) == 0) Edit();
      // Now and then the list as the program reads it at start: keyed by
      // the load, then the skip.
      if (Pick(0, 14) == 0) {
        list_ = std::move(*ReadBack(ListBytes(list_)));
        Skip();
      }
      MoveClock();
    }
    std::string record;
    for (const auto& e : events_) record += e + "\n";
    return record + ListBytes(list_);
  }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  void Tick() {
    events_.push_back("tick " + now_.DateText() + " " + now_.TimeText());
    const int day = now_.DayOfWeek();
    if (plain_) {
      PlainCheck(context_, day, now_, openMessages_);
    } else {
      schedule::CheckEntries(context_, day, now_.Day, now_.Month, now_.Year, now_.Hour,
                             now_.Minute);
    }
  }

  void Skip() {
    platform::ScopedTestClock clock(now_.Year, now_.Month, now_.Day, now_.Hour, now_.Minute,
                                    Pick(0, 59));
    if (plain_) {
      PlainSkip(list_);
    } else {
      schedule::SkipMissedRuns(list_);
    }
  }

  TTimeStamp RandomStamp() {
    switch (Pick(0, 9)) {
      case 0:
        return TTimeStamp();
      case 1: {  // no calendar stamp (only a damaged file holds one), near now
        TTimeStamp s = now_;
        s.AddDays(static_cast<int16_t>(Pick(-2, 2)));
        switch (Pick(0, 3)) {
          case 0:
            s.Minute = static_cast<int16_t>(Pick(60, 70));
            break;
          case 1:
            s.Minute = static_cast<int16_t>(-Pick(1, 5));
            break;
          case 2:
            s.Hour = static_cast<int16_t>(Pick(24, 40));
            break;
          default:
            s.Second = static_cast<int16_t>(Pick(60, 70));
            break;
        }
        return s;
      }
      default: {
        TTimeStamp s = now_;
        s.Second = 0;
        s.AddMinutes(static_cast<int16_t>(Pick(-180, 180)));
        if (Pick(0, 3) == 0) s.AddDays(static_cast<int16_t>(Pick(-3, 3)));
        return s;
      }
    }
  }

  void Add() {
    auto e = std::make_unique<TEntry>();
    std::snprintf(e->Description, sizeof e->Description, "e%d", serial_);
    std::snprintf(e->Command, sizeof e->Command, "c%d", serial_++);
    for (auto& d : e->Days) d = Pick(0, 5) != 0;
    const int mode = Pick(0, 2);
    e->CatchUpAll = mode == 0;
    e->CatchUpLast = mode == 1;
    e->CatchUpNone = mode == 2;
    const int kind = Pick(0, 9);
    e->IsMessage = kind < 3 || kind == 9;
    e->IsProgram = kind >= 3;
    e->IntervalUnit = static_cast<int16_t>(Pick(0, 19) == 0 ? Pick(-1, 7) : Pick(0, 5));
    e->IntervalCount = static_cast<int16_t>(Pick(0, 19) == 0 ? Pick(-2, 0) : Pick(1, 90));
    e->FirstRun = e->NextRun = RandomStamp();
    list_.Append(std::move(e));
  }

  // Between ticks or inside a box: through the list's own members only.
  void Edit() {
    switch (Pick(0, 4)) {
      case 0:
        Add();
        break;
      case 1:
        if (list_.Count() > 0) {
          const TEntry* e = list_.EntryAt(Pick(0, list_.Count() - 1));
          list_.RemoveByDescription(e->Description);
        }
        break;
      case 2:
        if (list_.Count() > 0) list_.EntryAt(Pick(0, list_.Count() - 1))->NextRun = RandomStamp();
        break;
      case 3:
        if (list_.Count() > 0) {
          TEntry* e = list_.FindByDescription("e" + std::to_string(Pick(0, serial_)));
          if (e) e->NextRun = RandomStamp();
        }
        break;
      default: {
        Skip();
        break;
      }
    }
  }

  void MoveClock() {
    switch (Pick(0, 19)) {
      case 0:
        now_.AddDays(static_cast<int16_t>(Pick(1, 40)));
        break;
      case 1:
        now_.AddMinutes(static_cast<int16_t>(-Pick(1, 300)));  // the clock set back
        break;
      case 2:
        now_.AddHours(static_cast<int16_t>(Pick(1, 30)));
        break;
      default:
        if (Pick(0, 2) == 0) now_.AddMinutes(1);  // else the next second, same minute
        break;
    }
  }

  void InsideBox(const testsupport::ScriptedUserInterface::Shown& box) {
    events_.push_back("box " + box.Caption + ": " + box.Text);
    if (ui_.OpenCount > 6) return;
    if (Pick(0, 4) == 0) Edit();
    if (Pick(0, 2) == 0) {
      now_.AddMinutes(static_cast<int16_t>(Pick(0, 1)));
      Tick();
    }
  }

  std::mt19937 random_;
  bool plain_;
  testsupport::ScriptedUserInterface ui_;
  TEntryList list_;
  TTimeStamp now_;
  int serial_ = 0;
  int launches_ = 0;
  int openMessages_ = 0;
  const std::string data_ = "/nonexistent/deroziri.DAT";
  const std::string log_ = "/nonexistent/deroziri.LOG";
  TSchedulerContext context_{&ui_, list_, data_, log_, false};
  std::vector<std::string> events_;
};

TEST(SchedulerWalk, KeysGiveTheSameRunsInTheSameOrderAsThePlainWalk) {
  for (unsigned seed = 1; seed <= 150; ++seed) {
    std::string runs[2];
    for (const bool plain : {false, true}) runs[plain] = World(seed, plain).Run();
    ASSERT_EQ(runs[0], runs[1]) << "seed " << seed;
  }
}

}  // namespace
