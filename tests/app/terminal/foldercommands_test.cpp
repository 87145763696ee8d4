#include "app/terminal/foldercommands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/common/calendarfolder.h"
#include "app/common/filenames.h"
#include "app/terminal/changecommands.h"
#include "app/terminal/terminalcall.h"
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

  testsupport::Home home;
  app::TFileNames names;
  std::string folder;
  std::ostringstream out, err;
};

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
  EXPECT_EQ(Files().size(), 4u);
  request.Action = app::TEntryRequest::Verb::Remove;
  request.Form.Description = "Zahnarzt";
  EXPECT_EQ(app::RunEntryRequest(request, names, "deroziri", o, e), 0) << e.str();
  EXPECT_FALSE(fs::exists(folder + "/a.ics"));
}

TEST(CalendarFolder, TheStateLivesBesideTheDataFile) {
  app::TFileNames names;
  names.DataFileName = "/home/anna/.local/share/deroziri/deroziri.DAT";
  EXPECT_EQ(app::CalendarStateFileName(names), "/home/anna/.local/share/deroziri/deroziri.KAL");
  names.DataFileName = "/home/an.na/daten";
  EXPECT_EQ(app::CalendarStateFileName(names), "/home/an.na/daten.KAL");
}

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
