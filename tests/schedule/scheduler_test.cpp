#include "schedule/scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/core/clock.h"
#include "platform/core/cp1252literal.h"
#include "platform/core/file.h"
#include "platform/core/launcher.h"
#include "schedule/datafile.h"
#include "schedule/entry.h"
#include "schedule/entrylist.h"
#include "schedule/timestamp.h"
#include "support/scripted_launcher.h"
#include "support/scripted_ui.h"
#include "support/stamps.h"
#include "support/temp_dir.h"

namespace {

using schedule::CheckEntries;
using schedule::Compare;
using schedule::TEntry;
using schedule::TEntryList;
using schedule::TTimeStamp;
using testsupport::ReadFileBytes;
using testsupport::ScriptedUserInterface;

enum class Kind { Program, Message };
enum class CatchUp { All, Last, None };
enum Unit : int16_t { Once = 0, Minutes = 1, Hours = 2, Days = 3 };

const std::string Header = "Deroziri Protokolldatei\r\n\r\n";

struct EntrySpec {
  std::string Description;
  Kind What = Kind::Program;
  TTimeStamp NextRun;
  int16_t Unit = Days;
  CatchUp Mode = CatchUp::All;
  const char* Weekdays = "1111111";  // Monday first
  std::string Command = "";          // the description when empty
};

std::unique_ptr<TEntry> MakeEntry(const EntrySpec& s) {
  auto e = std::make_unique<TEntry>();
  const std::string command = s.Command.empty() ? s.Description : s.Command;
  std::snprintf(e->Description, sizeof e->Description, "%s", s.Description.c_str());
  std::snprintf(e->Command, sizeof e->Command, "%s", command.c_str());
  for (int d = 0; d < 7; ++d) e->Days[d] = s.Weekdays[d] == '1';
  e->CatchUpAll = s.Mode == CatchUp::All;
  e->CatchUpLast = s.Mode == CatchUp::Last;
  e->CatchUpNone = s.Mode == CatchUp::None;
  e->IsMessage = s.What == Kind::Message;
  e->IsProgram = s.What == Kind::Program;
  e->IntervalCount = 1;
  e->IntervalUnit = s.Unit;
  e->FirstRun = s.NextRun;
  e->NextRun = s.NextRun;
  return e;
}

TTimeStamp At(int day, int hour, int minute) {  // in April 1993; the 5th is a Monday
  return TTimeStamp(static_cast<int16_t>(day), 4, 1993, static_cast<int16_t>(hour),
                    static_cast<int16_t>(minute), 0);
}

std::string EntryBytes(const TEntry& e) {
  schedule::MemoryDevice memory;
  schedule::ObjectStream stream(memory, schedule::DataFileTypes());
  stream.Put(&e);
  return memory.Bytes();
}

std::string LogLine(const char* weekday, const std::string& dateTime, char kind,
                    const std::string& text, bool failed = false) {
  return std::string(failed ? "- " : "  ") + weekday + " " + dateTime + " " + kind + " " + text +
         "\r\n";
}

class Scheduler : public ::testing::Test {
 protected:
  TEntry& Add(const EntrySpec& spec) {
    auto entry = MakeEntry(spec);
    TEntry& e = *entry;
    EXPECT_TRUE(list_.Append(std::move(entry)));
    return e;
  }
  // One tick of the timer: the check for the minute of `now`.
  void Tick(const TTimeStamp& now) {
    CheckEntries(context_, now.DayOfWeek(), now.Day, now.Month, now.Year, now.Hour, now.Minute);
  }
  std::string Log() const { return ReadFileBytes(log_); }
  bool Saved() const { return platform::FileExists(data_); }

  testsupport::TempDir dir_;
  std::string data_ = dir_.File("deroziri.DAT");
  std::string log_ = dir_.File("deroziri.LOG");
  TEntryList list_;
  ScriptedUserInterface boxes_;
  schedule::TSchedulerContext context_{&boxes_, list_, data_, log_, true};
  testsupport::ScriptedLauncher launcher_;
};

TEST_F(Scheduler, NothingIsDueInAnEmptyListOrWithAZeroNextRun) {
  Tick(At(5, 10, 0));
  Add({.Description = "never", .NextRun = TTimeStamp()});
  Add({.Description = "never either", .What = Kind::Message, .NextRun = TTimeStamp()});
  Tick(At(5, 10, 0));
  EXPECT_TRUE(launcher_.Launches.empty());
  EXPECT_TRUE(boxes_.Boxes.empty());
  EXPECT_FALSE(Saved());
  EXPECT_FALSE(platform::FileExists(log_));
}

TEST_F(Scheduler, DueProgramRunsOnceInItsMinuteIsLoggedAndSaved) {
  TEntry& e = Add({.Description = "Editor", .NextRun = At(5, 10, 0), .Command = "notepad a.txt"});
  TEntry& later = Add({.Description = "later", .NextRun = At(5, 10, 1)});
  e.Minimized = 1;
  Tick(At(5, 9, 59));
  EXPECT_TRUE(launcher_.Launches.empty());

  Tick(At(5, 10, 0));  // the first tick of 10:00:xx
  ASSERT_EQ(launcher_.Launches.size(), 1u);
  EXPECT_EQ(launcher_.Launches[0].CommandLine, "notepad a.txt");
  EXPECT_EQ(launcher_.Launches[0].Show, platform::SW_SHOWMINNOACTIVE);
  EXPECT_EQ(e.NextRun, At(6, 10, 0));
  EXPECT_EQ(e.LastRun, At(5, 10, 0));
  EXPECT_EQ(later.NextRun, At(5, 10, 1));
  EXPECT_EQ(Log(), Header + LogLine("Mo", "05.04.1993 10:00:00", 'P', "notepad a.txt"));
  EXPECT_EQ(ReadFileBytes(data_).size(), 8u + 223u * 2u);
  const auto loaded = schedule::LoadEntries(data_);
  ASSERT_EQ(loaded->Count(), 2);
  EXPECT_EQ(loaded->EntryAt(0)->NextRun, At(6, 10, 0));
  EXPECT_EQ(loaded->EntryAt(0)->LastRun, At(5, 10, 0));

  Tick(At(5, 10, 0));  // 10:00:01
  EXPECT_EQ(launcher_.Launches.size(), 1u);
  Tick(At(5, 10, 1));
  ASSERT_EQ(launcher_.Launches.size(), 2u);
  EXPECT_EQ(launcher_.Launches[1].Show, platform::SW_SHOWNORMAL);
}

TEST_F(Scheduler, MissedRunsAreCaughtUpByTheirMode) {
  // Every minute from 9:58: at 10:00 three runs are due (9:58, 9:59, 10:00).
  struct Case {
    CatchUp Mode;
    int RunsPerTick[4];
    TTimeStamp NextRunAfter;
  } cases[] = {
      {CatchUp::All, {1, 1, 1, 0}, At(5, 10, 1)},
      {CatchUp::Last, {1, 0, 0, 0}, At(5, 10, 1)},
      {CatchUp::None, {1, 1, 1, 0}, At(5, 10, 1)},  // while running, None is like All
  };
  for (const auto& c : cases) {
    list_.RemoveByDescription("every minute");
    launcher_.Launches.clear();
    std::remove(log_.c_str());
    TEntry& e = Add(
        {.Description = "every minute", .NextRun = At(5, 9, 58), .Unit = Minutes, .Mode = c.Mode});
    std::string expectedLog = Header;
    for (int tick = 0; tick < 4; ++tick) {
      const std::size_t before = launcher_.Launches.size();
      Tick(At(5, 10, 0));
      EXPECT_EQ(launcher_.Launches.size() - before, std::size_t(c.RunsPerTick[tick]))
          << "mode " << int(c.Mode) << " tick " << tick;
      if (c.RunsPerTick[tick])
        expectedLog += LogLine("Mo", "05.04.1993 10:00:00", 'P', "every minute");
    }
    EXPECT_EQ(e.NextRun, c.NextRunAfter) << int(c.Mode);
    EXPECT_EQ(e.LastRun, At(5, 10, 0));
    EXPECT_EQ(Log(), expectedLog) << int(c.Mode);
  }
}

TEST_F(Scheduler, SkipMissedRunsMovesOnlyRepeatingNoneEntries) {
  struct Case {
    CatchUp Mode;
    int16_t Unit;
    int StartSecond;
    TTimeStamp NextRunAfter;
    const char* Name;
  } cases[] = {
      {CatchUp::None, Minutes, 0, At(5, 10, 0), "start-up minute at second 0 stays due"},
      {CatchUp::None, Minutes, 1, At(5, 10, 1), "start-up minute at second 1 is skipped"},
      {CatchUp::All, Minutes, 30, At(1, 10, 0), "All is left due"},
      {CatchUp::Last, Minutes, 30, At(1, 10, 0), "Last is left due"},
      {CatchUp::None, Once, 30, At(1, 10, 0), "a one-time entry is left due"},
  };
  for (const auto& c : cases) {
    // Four days off: the None entry's runs before the start-up second are gone.
    TEntryList list;
    auto e =
        MakeEntry({.Description = "x", .NextRun = At(1, 10, 0), .Unit = c.Unit, .Mode = c.Mode});
    TEntry& entry = *e;
    list.Append(std::move(e));
    platform::ScopedTestClock clock(1993, 4, 5, 10, 0, c.StartSecond);
    schedule::SkipMissedRuns(list);
    EXPECT_EQ(entry.NextRun, c.NextRunAfter) << c.Name;
    EXPECT_TRUE(entry.LastRun.IsZero()) << c.Name;
  }
  EXPECT_FALSE(Saved());
}

TEST_F(Scheduler, OneTimeNoneEntryWhoseTimePassedRunsAtTheFirstTick) {
  TEntry& e =
      Add({.Description = "once", .NextRun = At(2, 8, 0), .Unit = Once, .Mode = CatchUp::None});
  {
    platform::ScopedTestClock clock(1993, 4, 5, 10, 0, 30);
    schedule::SkipMissedRuns(list_);
  }
  Tick(At(5, 10, 0));
  EXPECT_EQ(launcher_.Launches.size(), 1u);
  EXPECT_TRUE(e.NextRun.IsZero());
  EXPECT_EQ(e.LastRun, At(5, 10, 0));
  Tick(At(5, 10, 1));
  Tick(At(9, 10, 0));
  EXPECT_EQ(launcher_.Launches.size(), 1u);
}

TEST_F(Scheduler, WeekdayFlagsFollowTheWeekdayMap) {
  // One daily entry per weekday flag; a week of ticks from Sunday 4 April.
  const char* flags[] = {"1000000", "0100000", "0010000", "0001000",
                         "0000100", "0000010", "0000001"};
  for (int d = 0; d < 7; ++d) {
    Add({.Description = std::to_string(d), .NextRun = At(4, 10, 0), .Weekdays = flags[d]});
  }
  std::string ran;
  for (int day = 4; day <= 10; ++day) {
    launcher_.Launches.clear();
    Tick(At(day, 10, 0));
    ASSERT_EQ(launcher_.Launches.size(), 1u) << "day " << day;
    ran += launcher_.Launches[0].CommandLine;
  }
  // Sunday uses Days[6], Monday Days[0] ... Saturday Days[5].
  EXPECT_EQ(ran, "6012345");
}

TEST_F(Scheduler, DayNotSelectedAdvancesWithoutRunningLoggingOrSaving) {
  TEntry& e = Add({.Description = "weekdays only", .NextRun = At(3, 10, 0), .Weekdays = "1111100"});
  TEntry& never = Add(
      {.Description = "no day", .NextRun = At(3, 10, 0), .Unit = Minutes, .Weekdays = "0000000"});
  e.LastRun = At(2, 10, 0);
  Tick(At(3, 10, 0));  // Saturday
  EXPECT_EQ(e.NextRun, At(4, 10, 0));
  EXPECT_EQ(e.LastRun, At(2, 10, 0));
  EXPECT_TRUE(launcher_.Launches.empty());
  EXPECT_FALSE(platform::FileExists(log_));
  EXPECT_FALSE(Saved());

  // Caught up on Monday, the run of Sunday uses Monday's flag.
  Tick(At(5, 10, 0));
  ASSERT_EQ(launcher_.Launches.size(), 1u);
  EXPECT_EQ(e.NextRun, At(5, 10, 0));
  EXPECT_EQ(e.LastRun, At(5, 10, 0));
  for (int i = 0; i < 5; ++i) Tick(At(5, 10, 0));
  EXPECT_EQ(launcher_.Launches.size(), 2u);
  EXPECT_EQ(never.NextRun, At(3, 10, 7));  // one minute further per tick, never run
  EXPECT_TRUE(never.LastRun.IsZero());
}

TEST_F(Scheduler, FailedLaunchIsLoggedThenShownThenSaved) {
  TEntry& e = Add({.Description = "broken", .NextRun = At(5, 10, 0), .Command = "gibtsnicht.exe"});
  launcher_.Answers = {2};
  boxes_.OnShow = [&](const ScriptedUserInterface::Shown&) {
    EXPECT_EQ(Log(), Header + LogLine("Mo", "05.04.1993 10:00:00", 'P', "gibtsnicht.exe", true));
    EXPECT_FALSE(Saved());
  };
  Tick(At(5, 10, 0));
  ASSERT_EQ(boxes_.Boxes.size(), 1u);
  EXPECT_EQ(boxes_.Boxes[0].Text, "Befehl: gibtsnicht.exe\r\rDatei nicht gefunden.");
  EXPECT_EQ(boxes_.Boxes[0].Caption, "Deroziri - Ausführungsfehler"_cp);
  EXPECT_EQ(boxes_.Boxes[0].Style, platform::MB_ICONERROR);
  EXPECT_TRUE(Saved());
  EXPECT_EQ(e.NextRun, At(6, 10, 0));
  Tick(At(5, 10, 1));
  EXPECT_EQ(launcher_.Launches.size(), 1u);  // not retried
}

// Nobody at the screen: a program that cannot start, due every minute and
// catching up a day of missed runs, opens one error box per tick, each inside
// the last one's message loop. The runs go on; the boxes stop at the limit.
TEST_F(Scheduler, ErrorBoxesOfRunsCaughtUpUnattendedStopAtTheNestingLimit) {
  Add({.Description = "broken", .NextRun = At(4, 10, 0), .Unit = Minutes, .Command = "x"});
  launcher_.Answers.assign(2000, 2);
  int ticks = 0;
  boxes_.OnShow = [&](const ScriptedUserInterface::Shown&) {
    ++ticks;
    Tick(At(5, 10, 0));  // the next second's tick, inside the open box
  };
  Tick(At(5, 10, 0));
  EXPECT_EQ(boxes_.Boxes.size(), static_cast<size_t>(ScriptedUserInterface::kNestingLimit));
  EXPECT_EQ(launcher_.Launches.size(),
            static_cast<size_t>(ScriptedUserInterface::kNestingLimit) + 1);
  EXPECT_EQ(ticks, ScriptedUserInterface::kNestingLimit);
}

TEST(LaunchErrorText, EveryResultHasItsText) {
  struct Case {
    int Result;
    const char* Text;
  } cases[] = {
      {0, "Zu wenig freier Speicher."},
      {2, "Datei nicht gefunden."},
      {3, "Pfad nicht gefunden."},
      {5, "Versuch, eine Task dynamisch einzubinden."},
      {6, "Bibliothek erfordert getrennte Datensegmente für jede Task."_cp},
      {10, "Falsche Windows-Version."},
      {11,
       "Ungültige .EXE-Datei (Keine Windows-.EXE- Datei oder Fehler  im .EXE- "
       "Darstellungsformat)."_cp},
      {12, "OS/2-Anwendung."},
      {13, "DOS 4.0-Anwendung."},
      {14, "Unbekannter .EXE-Typ."},
      {15,
       "Versuch, im Protected Mode (Standardmodus oder erweiterter 386-Modus) eine für "
       "frühere Windows-Versionen erstellte .EXE-Datei zu laden"_cp},
      {1, "Der Fehler mit der Nummer 1 ist nicht identifizierbar"},
      {31, "Der Fehler mit der Nummer 31 ist nicht identifizierbar"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(schedule::LaunchErrorText("a b", c.Result), std::string("Befehl: a b\r\r") + c.Text)
        << c.Result;
  }
}

TEST_F(Scheduler, MessageIsLoggedAfterItsBoxWithTheMinuteItCameDue) {
  TEntry& e = Add({.Description = "Pause",
                   .What = Kind::Message,
                   .NextRun = At(5, 12, 30),
                   .Command = "Mittagspause ü"_cp});
  boxes_.OnShow = [&](const ScriptedUserInterface::Shown&) {
    EXPECT_FALSE(platform::FileExists(log_));
    Tick(At(5, 12, 31));  // the box stays open into the next minute
  };
  Tick(At(5, 12, 30));
  ASSERT_EQ(boxes_.Boxes.size(), 1u);
  EXPECT_EQ(boxes_.Boxes[0].Text, "Mittagspause ü"_cp);
  EXPECT_EQ(boxes_.Boxes[0].Caption, "Deroziri - Nachricht");
  EXPECT_EQ(boxes_.Boxes[0].Style, platform::MB_ICONINFORMATION);
  EXPECT_EQ(Log(), Header + LogLine("Mo", "05.04.1993 12:30:00", 'N', "Mittagspause ü"_cp));
  EXPECT_TRUE(Saved());
  EXPECT_EQ(e.LastRun, At(5, 12, 30));

  // A box that could not be shown is logged as failed, and the list saved.
  boxes_.OnShow = nullptr;
  boxes_.Answers = {0};
  std::remove(data_.c_str());
  Tick(At(6, 12, 30));
  EXPECT_EQ(Log(), Header + LogLine("Mo", "05.04.1993 12:30:00", 'N', "Mittagspause ü"_cp) +
                       LogLine("Di", "06.04.1993 12:30:00", 'N', "Mittagspause ü"_cp, true));
  EXPECT_TRUE(Saved());
}

TEST_F(Scheduler, SecondMessageOfTheMinuteOpensOnTopOfTheFirstByTheNextTick) {
  Add({.Description = "first", .What = Kind::Message, .NextRun = At(5, 10, 0)});
  Add({.Description = "second", .What = Kind::Message, .NextRun = At(5, 10, 0)});
  std::vector<std::pair<std::string, int>> shown;  // text, boxes open with it
  boxes_.OnShow = [&](const ScriptedUserInterface::Shown& box) {
    shown.emplace_back(box.Text, boxes_.OpenCount);
    if (box.Text == "first") Tick(At(5, 10, 0));  // one second later
  };
  Tick(At(5, 10, 0));
  const std::vector<std::pair<std::string, int>> expected = {{"first", 1}, {"second", 2}};
  EXPECT_EQ(shown, expected);
  // The second box closes first, so its line comes first.
  EXPECT_EQ(Log(), Header + LogLine("Mo", "05.04.1993 10:00:00", 'N', "second") +
                       LogLine("Mo", "05.04.1993 10:00:00", 'N', "first"));
  Tick(At(5, 10, 0));
  EXPECT_EQ(boxes_.Boxes.size(), 2u);
}

TEST_F(Scheduler, MessagesWaitBeyondTheNestingLimitAndProgramsDoNot) {
  const int limit = schedule::MaxOpenMessageBoxes;
  const int messages = limit + 4;
  for (int i = 0; i < messages; ++i) {
    Add({.Description = "m" + std::to_string(i), .What = Kind::Message, .NextRun = At(5, 10, 0)});
  }
  TEntry& program = Add({.Description = "p", .NextRun = At(5, 10, 0)});
  int deepest = 0;
  bool checkedAtLimit = false;
  // Every box stays open while the next tick arrives.
  boxes_.OnShow = [&](const ScriptedUserInterface::Shown&) {
    deepest = std::max(deepest, boxes_.OpenCount);
    Tick(At(5, 10, 0));
    if (boxes_.OpenCount < limit || checkedAtLimit) return;
    checkedAtLimit = true;
    EXPECT_EQ(launcher_.Launches.size(), 1u);  // the program was not held back
    EXPECT_EQ(program.LastRun, At(5, 10, 0));
    for (int i = limit; i < messages; ++i) {
      const TEntry* e = list_.EntryAt(i);
      EXPECT_EQ(e->NextRun, At(5, 10, 0)) << i;  // left due and untouched
      EXPECT_TRUE(e->LastRun.IsZero()) << i;
    }
  };
  Tick(At(5, 10, 0));
  EXPECT_TRUE(checkedAtLimit);
  EXPECT_EQ(deepest, limit);
  // As the boxes close, the walks that go on take the waiting ones up.
  EXPECT_EQ(boxes_.Boxes.size(), std::size_t(messages));
  EXPECT_EQ(launcher_.Launches.size(), 1u);
  for (int i = 0; i < messages; ++i) EXPECT_EQ(list_.EntryAt(i)->LastRun, At(5, 10, 0)) << i;
}

TEST_F(Scheduler, ListChangedWhileAMessageBoxIsOpen) {
  // While the box of "msg" is open the user deletes entries in the execution
  // list (the shown one among them) and may add some; a tick may run meanwhile.
  struct Case {
    std::vector<std::string> Removed;
    bool Adds;
    bool NestedTick;
    std::vector<std::string> Ran;  // over this tick and the next, "msg" first
    const char* Name;
  } cases[] = {
      {{"msg", "prog1"}, true, true, {"msg", "prog2", "prog3", "added"}, "shown and next"},
      {{"msg", "prog1", "prog2", "prog3"}, true, true, {"msg", "added"}, "all, then adds"},
      {{"prog3", "prog2", "prog1", "msg"}, false, true, {"msg"}, "all from the end"},
      {{"prog3", "prog2", "prog1", "msg"}, false, false, {"msg"}, "all, no tick"},
      // prog1 moves up past the walk's position and waits for the next tick.
      {{"msg"}, false, false, {"msg", "prog1", "prog2", "prog3"}, "shown only, no tick"},
  };
  for (const auto& c : cases) {
    while (list_.Count() > 0) list_.RemoveByDescription(list_.EntryAt(0)->Description);
    boxes_.Boxes.clear();
    launcher_.Launches.clear();
    std::remove(log_.c_str());
    Add({.Description = "msg", .What = Kind::Message, .NextRun = At(5, 10, 0)});
    for (const char* name : {"prog1", "prog2", "prog3"}) {
      Add({.Description = name, .NextRun = At(5, 10, 0)});
    }
    boxes_.OnShow = [&](const ScriptedUserInterface::Shown& box) {
      if (box.Text != "msg") return;
      for (const auto& name : c.Removed) EXPECT_TRUE(list_.RemoveByDescription(name)) << name;
      if (c.Adds) {
        for (int i = 0; i < 30; ++i) {  // enough to move the list's storage
          Add({.Description = "added" + std::to_string(i), .NextRun = At(9, 10, 0)});
        }
        Add({.Description = "added", .What = Kind::Message, .NextRun = At(5, 10, 0)});
      }
      if (c.NestedTick) Tick(At(5, 10, 0));
    };
    Tick(At(5, 10, 0));
    // The log line of the deleted entry still names its text.
    EXPECT_NE(Log().find(LogLine("Mo", "05.04.1993 10:00:00", 'N', "msg")), std::string::npos)
        << c.Name;
    Tick(At(5, 10, 0));
    std::vector<std::string> ran;
    for (const auto& b : boxes_.Boxes) ran.push_back(b.Text);
    for (const auto& l : launcher_.Launches) ran.push_back(l.CommandLine);
    std::vector<std::string> expected = c.Ran;
    ASSERT_FALSE(ran.empty()) << c.Name;
    EXPECT_EQ(ran.front(), "msg") << c.Name;
    std::sort(ran.begin() + 1, ran.end());
    std::sort(expected.begin() + 1, expected.end());
    EXPECT_EQ(ran, expected) << c.Name;
  }
}

TEST_F(Scheduler, LogWithKeepLogOffHoldsOnlyItsHeader) {
  context_.KeepLog = false;
  Add({.Description = "a", .NextRun = At(5, 10, 0)});
  Add({.Description = "b", .What = Kind::Message, .NextRun = At(5, 10, 0)});
  Tick(At(5, 10, 0));
  EXPECT_EQ(launcher_.Launches.size(), 1u);
  EXPECT_EQ(boxes_.Boxes.size(), 1u);
  EXPECT_EQ(Log(), Header);
  EXPECT_TRUE(Saved());
}

}  // namespace

namespace {

// Told to end while a box of the check is open (SIGTERM, the end of the
// session, Close from the box's message loop): the box goes, and nothing
// after it is started, shown or logged; what ran is saved.
TEST_F(Scheduler, NothingRunsShowsOrLogsOnceTheEndCameWhileABoxWasOpen) {
  TEntry& message = Add({.Description = "m", .What = Kind::Message, .NextRun = At(5, 10, 0)});
  Add({.Description = "p", .NextRun = At(5, 10, 0)});
  Add({.Description = "broken", .NextRun = At(5, 10, 0), .Command = "x"});
  launcher_.Answers = {2};
  boxes_.OnShow = [&](const ScriptedUserInterface::Shown&) {
    boxes_.Ended = true;
    Tick(At(5, 10, 0));  // a tick still queued behind the end
  };
  Tick(At(5, 10, 0));
  EXPECT_EQ(boxes_.Boxes.size(), 1u);
  EXPECT_TRUE(launcher_.Launches.empty());
  EXPECT_FALSE(platform::FileExists(log_));
  const auto saved = schedule::LoadEntries(data_);
  ASSERT_EQ(saved->Count(), 3);
  EXPECT_EQ(saved->EntryAt(0)->NextRun, message.NextRun);  // shown, so saved as run
  EXPECT_EQ(saved->EntryAt(0)->LastRun, At(5, 10, 0));
  EXPECT_EQ(saved->EntryAt(1)->NextRun, At(5, 10, 0));
  Tick(At(5, 10, 1));
  EXPECT_TRUE(launcher_.Launches.empty());

  // The end inside a failed start's log box: no error box, no save box.
  boxes_.Ended = false;
  boxes_.Boxes.clear();
  list_.RemoveByDescription("m");
  list_.RemoveByDescription("p");
  std::remove(log_.c_str());
  log_ = dir_.File("no-dir/deroziri.LOG");
  boxes_.OnShow = [&](const ScriptedUserInterface::Shown&) { boxes_.Ended = true; };
  Tick(At(5, 10, 1));
  ASSERT_EQ(boxes_.Boxes.size(), 1u);
  EXPECT_EQ(boxes_.Boxes[0].Caption, "Deroziri - Fehlerinformation");
  EXPECT_EQ(launcher_.Launches.size(), 1u);
}

// A program failing every minute while nobody is at the screen keeps its
// error boxes open, each inside the last; the one-time reminder that comes
// due meanwhile waits while no further box can open, and is shown (not
// logged as failed) once one can.
TEST_F(Scheduler, ReminderWaitsWhileBoxesAreRefusedInsteadOfBeingLost) {
  boxes_.NestingLimit = 3;
  Add({.Description = "broken", .NextRun = At(5, 10, 0), .Unit = Minutes, .Command = "x"});
  TEntry& reminder = Add({.Description = "Zahnarzt",
                          .What = Kind::Message,
                          .NextRun = At(5, 10, 2),
                          .Unit = Once,
                          .Command = "Zahnarzt um 14 Uhr"});
  launcher_.Answers.assign(10, 2);
  int minute = 0;
  bool checkedWhileRefused = false;
  boxes_.OnShow = [&](const ScriptedUserInterface::Shown& box) {
    if (box.Text == "Zahnarzt um 14 Uhr") return;
    Tick(At(5, 10, ++minute));  // a minute later, the box still open
    if (boxes_.OpenCount == boxes_.NestingLimit && !checkedWhileRefused) {
      checkedWhileRefused = true;
      EXPECT_EQ(reminder.NextRun, At(5, 10, 2));  // due and untouched
      EXPECT_TRUE(reminder.LastRun.IsZero());
    }
  };
  Tick(At(5, 10, 0));
  EXPECT_TRUE(checkedWhileRefused);
  const auto shown = std::count_if(boxes_.Boxes.begin(), boxes_.Boxes.end(),
                                   [](const auto& b) { return b.Text == "Zahnarzt um 14 Uhr"; });
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(reminder.NextRun.IsZero());
  EXPECT_NE(Log().find(LogLine("Mo", "05.04.1993 10:02:00", 'N', "Zahnarzt um 14 Uhr")),
            std::string::npos);
  EXPECT_EQ(Log().find("- Mo 05.04.1993 10:03:00 N"), std::string::npos);
}

// A damaged data file's entry (no interval, or an unknown unit) runs at most
// once in the minute it is due in and then never again; its other bytes stay.
TEST_F(Scheduler, DamagedIntervalRunsOnceAndThenNeverAgain) {
  struct Case {
    int16_t Count;
    int16_t Unit;
    CatchUp Mode;
    const char* Name;
  } cases[] = {
      {0, Days, CatchUp::All, "count 0"},   {-3, Minutes, CatchUp::Last, "negative count, Last"},
      {1, 6, CatchUp::All, "unit 6"},       {5, -1, CatchUp::None, "unit -1, None"},
      {-32768, 100, CatchUp::Last, "both"},
  };
  for (const auto& c : cases) {
    while (list_.Count() > 0) list_.RemoveByDescription(list_.EntryAt(0)->Description);
    launcher_.Launches.clear();
    TEntry& e = Add({.Description = c.Name, .NextRun = At(5, 9, 58), .Mode = c.Mode});
    e.IntervalCount = c.Count;
    e.IntervalUnit = c.Unit;
    TEntry read = e;
    {
      platform::ScopedTestClock clock(1993, 4, 5, 10, 0, 30);
      schedule::SkipMissedRuns(list_);
    }
    for (int second = 0; second < 10; ++second) Tick(At(5, 10, 0));
    Tick(At(5, 10, 1));
    Tick(At(6, 10, 0));
    EXPECT_EQ(launcher_.Launches.size(), 1u) << c.Name;
    EXPECT_TRUE(e.NextRun.IsZero()) << c.Name;
    EXPECT_EQ(e.LastRun, At(5, 10, 0)) << c.Name;
    read.NextRun = e.NextRun;
    read.LastRun = e.LastRun;
    EXPECT_EQ(EntryBytes(e), EntryBytes(read)) << c.Name;
  }
}

}  // namespace
