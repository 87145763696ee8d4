/*
 * Checks how a folder of .ics files and the entry list are kept in step, from the terminal command
 * down to single events. The fixture makes a home with file names and a calendar folder; tests
 * enter the folder in the ini file, write events into it and run the command, or drive
 * app::TCalendarMirror directly with a list of their own. What one round has to know of an earlier
 * one passes through the data file and the state file beside it. The last two tests need no
 * folder: they check the state file's name and the taking of one event.
 */
#include "app/terminal/foldercommands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/common/calendarfolder.h"
#include "app/common/filenames.h"
#include "app/terminal/changecommands.h"
#include "app/terminal/terminalcall.h"
#include "calendar/mirrorstate.h"
#include "platform/core/codepage.h"
#include "platform/core/paths.h"
#include "platform/core/profile.h"
#include "schedule/datafile.h"
#include "schedule/entrylist.h"
#include "support/home.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

std::string Event(const std::string& uid, const std::string& lines) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:" + uid + "\r\n" + lines +
         "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

class FolderCommand : public testing::Test {
 protected:
  FolderCommand() {
    names = app::MakeFileNames("/usr/bin/deroziri", platform::DataDirectory());
    folder = home.Data() + "../../kalender";
    // Resolves the ".." parts, which works although the folder is only made on the next line. The
    // tests then have a plain full path, as the setting requires.
    folder = fs::weakly_canonical(folder).string();
    fs::create_directories(folder);
  }
  void SetFolder(const std::string& path) {
    ASSERT_TRUE(platform::WritePrivateProfileString(
        "Kalender", "Ordner", platform::Utf8ToCp1252(path), names.IniFileName));
  }
  int Run() {
    out.str({});
    err.str({});
    const std::vector<std::string> values;
    const std::string program = "deroziri";
    return app::RunCalendarFolder({values, names, program, out, err});
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(folder)) found.push_back(e.path().filename());
    return found;
  }

  // Declared first, so that it is set up before the constructor asks platform::DataDirectory() for
  // the place of the files and destroyed after the other members.
  testsupport::Home home;
  app::TFileNames names;
  std::string folder;
  std::ostringstream out, err;
};

// The status tells the cases apart: 1 when no folder is set or the folder cannot be read, 2 when
// the setting itself is not a full path. "~/kalender" counts as the latter, as the tilde is not
// expanded.
TEST_F(FolderCommand, RefusesNoFolderAndOneThatIsNoFullPath) {
  EXPECT_EQ(Run(), 1);
  EXPECT_THAT(err.str(), HasSubstr("Kein Kalenderordner eingestellt"));
  for (const char* path : {"kalender", "~/kalender", "./k"}) {
    SetFolder(path);
    EXPECT_EQ(Run(), 2) << path;
    EXPECT_THAT(err.str(), HasSubstr("vollständiger Pfad")) << path;
  }
  SetFolder(folder + "/fehlt");
  EXPECT_EQ(Run(), 1);
  EXPECT_THAT(err.str(), HasSubstr("lässt sich nicht lesen"));
}

// Of three events only the timed one of 2030 becomes an entry; the all-day one and the one of 2100
// are skipped with a message, and the status is still 0. The second run is silent, so skipped
// files must be remembered between runs.
TEST_F(FolderCommand, TakesTheFolderInAndChangesFromHereGoOut) {
  SetFolder(folder);
  WriteFileBytes(folder + "/a.ics", Event("a", "DTSTART:20300105T093000\r\nSUMMARY:Zahnarzt\r\n"));
  WriteFileBytes(folder + "/b.ics",
                 Event("b", "DTSTART;VALUE=DATE:20300105\r\nSUMMARY:Urlaub\r\n"));
  // Dialog's ranges: a year beyond 2099 is refused as if typed.
  WriteFileBytes(folder + "/c.ics", Event("c", "DTSTART:21000105T093000\r\nSUMMARY:Fern\r\n"));
  EXPECT_EQ(Run(), 0);
  EXPECT_THAT(out.str(), HasSubstr("Aus dem Kalender: „Zahnarzt“"));
  EXPECT_THAT(err.str(), HasSubstr("\"Urlaub\": Der Termin ist ganztägig"));
  EXPECT_THAT(err.str(), HasSubstr("\"Fern\""));
  schedule::TEntryFileReading reading = schedule::ReadEntryFile(names.DataFileName);
  ASSERT_EQ(reading.List->Count(), 1);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(err.str(), "") << "each skipped file is named once";

  // A change made here without a desktop program reaches the folder at once.
  std::ostringstream o, e;
  app::TEntryRequest request;
  request.Form.Description = "Pause";
  request.Form.Command = "Zeit für die Pause";
  request.Form.IsMessage = true;
  EXPECT_EQ(app::RunEntryRequest(request, names, "deroziri", o, e), 0) << e.str();
  // The three files from the start and a new one for "Pause". Removing "Zahnarzt" afterwards
  // deletes a.ics, the file its entry came from.
  EXPECT_EQ(Files().size(), 4u);
  request.Action = app::TEntryRequest::Verb::Remove;
  request.Form.Description = "Zahnarzt";
  EXPECT_EQ(app::RunEntryRequest(request, names, "deroziri", o, e), 0) << e.str();
  EXPECT_FALSE(fs::exists(folder + "/a.ics"));
}

// A rename here is kept with the state once the data file holds it: the
// program may stop before a round carries it out (or after one that found no
// folder), and a change there of the old file still makes one entry, the one
// renamed here.
TEST_F(FolderCommand, ARenameOutlivesAStopBeforeItsRoundIsKept) {
  enum class Before { Nothing, RoundWithoutFolder };
  SetFolder(folder);
  const std::string stateFile = app::CalendarStateFileName(names);
  // Makes a new mirror for each round, as a new start of the program would, so what it knows of
  // earlier rounds can only come from the state file.
  const auto round = [&](schedule::TEntryList& list) {
    app::TCalendarMirror mirror(folder, stateFile);
    return mirror.Sync(list, platform::GetLocalTime(), nullptr, names.LogFileName, false);
  };
  for (const Before before : {Before::Nothing, Before::RoundWithoutFolder}) {
    SCOPED_TRACE(static_cast<int>(before));
    // Files() returns a finished list, so removing files in the loop does not disturb a running
    // directory iterator.
    for (const std::string& name : Files()) fs::remove(folder + "/" + name);
    fs::remove(stateFile);
    fs::remove(names.DataFileName);
    WriteFileBytes(folder + "/a.ics",
                   Event("a", "DTSTART:20300105T093000\r\nSUMMARY:Zahnarzt\r\n"));
    ASSERT_EQ(Run(), 0);
    schedule::TEntryFileReading reading = schedule::ReadEntryFile(names.DataFileName);
    ASSERT_EQ(reading.List->Count(), 1);
    schedule::TEntryList& list = *reading.List;
    {
      // Stands for a program that renames and then stops: the block ends without a call of Sync.
      // The data file is written before Renamed and ListSaved, because the rename may be kept only
      // once the data file holds the new name.
      app::TCalendarMirror mirror(folder, stateFile);
      std::unique_ptr<schedule::TEntry> entry = list.RemoveByDescription("Zahnarzt");
      ASSERT_NE(entry, nullptr);
      std::snprintf(entry->Description, sizeof entry->Description, "%s", "Praxis");
      list.Append(std::move(entry));
      ASSERT_EQ(schedule::WriteEntries(list, names.DataFileName), 0);
      mirror.Renamed("Zahnarzt", "Praxis");
      ASSERT_TRUE(mirror.ListSaved());
    }
    // Now both sides have changed: the entry here has a new name, the event there moves from 09:30
    // to 10:30 under the old one. Without the kept rename, "Zahnarzt" could come in as a second
    // entry.
    WriteFileBytes(folder + "/a.ics",
                   Event("a", "DTSTART:20300105T103000\r\nSUMMARY:Zahnarzt\r\n"));
    if (before == Before::RoundWithoutFolder) {
      const std::string away = folder + ".weg";
      fs::rename(folder, away);
      EXPECT_FALSE(round(list).Available);
      fs::rename(away, folder);
    }

    app::TCalendarMirror mirror(folder, stateFile);
    // Does the work of round() with a mirror that lives on, since Keep() is called on it further
    // down.
    const calendar::TMirrorReport report =
        mirror.Sync(list, platform::GetLocalTime(), nullptr, names.LogFileName, false);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_NE(list.FindByDescription("Praxis"), nullptr);
    EXPECT_EQ(report.Conflicts, std::vector<std::string>{"Praxis"});
    EXPECT_THAT(report.Skipped, testing::IsEmpty());
    ASSERT_EQ(Files().size(), 1u);
    EXPECT_THAT(ReadFileBytes(folder + "/" + Files()[0]), HasSubstr("SUMMARY:Praxis\r\n"));
    ASSERT_TRUE(mirror.Keep());
    ASSERT_EQ(schedule::WriteEntries(list, names.DataFileName), 0);
    // Carried out, the rename is no longer kept: the next start changes nothing.
    const calendar::TMirrorReport next = round(list);
    EXPECT_FALSE(next.ListChanged());
    EXPECT_EQ(next.Written + next.Deleted, 0);
    EXPECT_TRUE(calendar::TMirrorState::Parse(ReadFileBytes(stateFile), folder).Renamed.empty());
  }
}

// The extension of the data file is replaced by .KAL, or added if there is none. The dot in the
// directory "an.na" must not be taken for the start of an extension.
TEST(CalendarFolder, TheStateLivesBesideTheDataFile) {
  app::TFileNames names;
  names.DataFileName = "/home/anna/.local/share/deroziri/deroziri.DAT";
  EXPECT_EQ(app::CalendarStateFileName(names), "/home/anna/.local/share/deroziri/deroziri.KAL");
  names.DataFileName = "/home/an.na/daten";
  EXPECT_EQ(app::CalendarStateFileName(names), "/home/an.na/daten.KAL");
}

// The result holds either the new entry or a text with the reason for refusing. Once "Pause" is in
// the list, the same event is refused, but taken when "Pause" is named as the entry to replace. A
// count of 1000 is refused with a text that names 999.
TEST(CalendarFolder, AnEventIsTakenAsImportTakesIt) {
  schedule::TEntryList list;
  const platform::LocalTime now{2026, 12, 21, 1, 10, 0, 0, 0};
  schedule::TCalendarEntry e;
  e.Summary = "Pause";
  e.Command = "Zeit";
  e.FirstRun = schedule::TTimeStamp(21, 12, 2026, 12, 30, 0);
  e.Unit = 3;
  auto taken = app::TakeCalendarEvent(e, list, "", now);
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<schedule::TEntry>>(taken));
  list.Append(std::move(std::get<0>(taken)));
  // Taken already, unless it is the one to be replaced.
  EXPECT_TRUE(std::holds_alternative<std::string>(app::TakeCalendarEvent(e, list, "", now)));
  EXPECT_FALSE(std::holds_alternative<std::string>(app::TakeCalendarEvent(e, list, "Pause", now)));
  e.Count = 1000;
  EXPECT_THAT(std::get<std::string>(app::TakeCalendarEvent(e, list, "Pause", now)),
              HasSubstr("999"));
}

}  // namespace
