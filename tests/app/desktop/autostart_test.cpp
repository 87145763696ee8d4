/*
 * Switches autostart on and off through UpdateAutostartEntry and checks both places it writes: the
 * load line of WIN.INI and a desktop entry in the autostart directory. The fixture points
 * XDG_CONFIG_HOME at a temporary directory, so both land there. The load-line tests write a
 * WIN.INI first, make the call and then compare raw bytes, which keeps blanks and neighbouring
 * lines visible.
 */
#include "app/desktop/autostart.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/autostart.h"
#include "platform/core/cp1252literal.h"
#include "platform/core/file.h"
#include "platform/core/paths.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

class Autostart : public testing::Test {
 protected:
  std::string WinIni() const { return dir_.File("deroziri/WIN.INI"); }
  void WriteLoadLine(const std::string& load) {
    platform::MakeDirectories(dir_.File("deroziri"));
    WriteFileBytes(WinIni(), "[windows]\nrun=x.exe\nload=" + load + "\nNullPort=None\n");
  }
  // Needs a lower-case "load=" in the file, as WriteLoadLine puts it. The result runs to the
  // line's end and keeps the trailing blank that the expected values contain.
  std::string LoadLineInFile() const {
    const std::string bytes = ReadFileBytes(WinIni());
    const auto start = bytes.find("load=") + 5;
    return bytes.substr(start, bytes.find('\n', start) - start);
  }

  testsupport::TempDir dir_;
  // Declared after dir_, whose path it needs while being constructed; it is also destroyed before
  // the directory.
  testsupport::ScopedEnv env_{"XDG_CONFIG_HOME", dir_.Path()};
};

TEST_F(Autostart, LoadLineDropsEveryOwnEntryAndAppendsThePath) {
  // Own entries are recognised by file name without directory, case or extension: DEROZIRI.PIF and
  // deroziri.bak go, DEROZIRI2.EXE and derozir.exe stay. In the second row the old D:\APPS entry
  // is dropped, the double blank shrinks to one, and the new path follows at the end with a blank
  // after it.
  struct {
    const char* Load;
    bool On;
    const char* Program;
    const char* Expected;
  } cases[] = {
      {"notepad.exe  D:\\APPS\\DEROZIRI.EXE clock.exe", false, "D:\\NEW\\DEROZIRI.EXE",
       "notepad.exe clock.exe "},
      {"notepad.exe  D:\\APPS\\DEROZIRI.EXE clock.exe", true, "D:\\NEW\\DEROZIRI.EXE",
       "notepad.exe clock.exe D:\\NEW\\DEROZIRI.EXE "},
      {"", false, "D:\\NEW\\DEROZIRI.EXE", ""},
      {"", true, "/opt/deroziri", "/opt/deroziri "},
      {"   ", false, "/opt/deroziri", ""},
      {"DEROZIRI2.EXE a", false, "D:\\NEW\\DEROZIRI.EXE", "a "},
      {"D:\\X\\DEROZIRI.EXE deroziri E:\\DEROZIRI.PIF x", false, "/usr/bin/deroziri", "x "},
      {"a /usr/bin/deroziri b", true, "/usr/bin/deroziri", "a b /usr/bin/deroziri "},
      {"derozir.exe deroziri.bak", false, "/usr/bin/deroziri", "derozir.exe "},
      // Our own path with a blank is written in quotes and read back as one word.
      {"a", true, "/home/u/my dir/deroziri", "a \"/home/u/my dir/deroziri\" "},
      {"a \"/home/u/my dir/deroziri\" b", true, "/home/u/my dir/deroziri",
       "a b \"/home/u/my dir/deroziri\" "},
      {"a \"/old place/DEROZIRI.EXE\" b", false, "/usr/bin/deroziri", "a b "},
      // The load line is Windows-1252, the system's path UTF-8.
      {"x", true, "/home/jörg/deroziri", "x /home/jörg/deroziri "_cp},
      // Without a name of its own the program removes nothing.
      {"C:\\ d:", true, "", "C:\\ d: "},
  };
  for (const auto& c : cases) {
    WriteLoadLine(c.Load);
    app::UpdateAutostartEntry(c.On, c.Program);
    EXPECT_EQ(LoadLineInFile(), c.Expected) << '"' << c.Load << "\" " << c.On;
    // The lines around the value must come through unchanged, including the lower-case spelling of
    // section and key.
    EXPECT_THAT(ReadFileBytes(WinIni()), testing::StartsWith("[windows]\nrun=x.exe\nload="));
    EXPECT_THAT(ReadFileBytes(WinIni()), testing::EndsWith("\nNullPort=None\n"));
  }
}

TEST_F(Autostart, LongLoadLineIsKeptWhole) {
  // Each entry takes 172 or 173 characters, so the 40 of them make a line of 6910, which would
  // show any fixed buffer cutting it short.
  std::string load;
  for (int i = 0; i < 40; ++i)
    load += "C:\\PROGRAMS\\TOOL" + std::to_string(i) + std::string(150, 'x') + ".EXE ";
  WriteLoadLine(load + "D:\\APPS\\DEROZIRI.EXE");
  app::UpdateAutostartEntry(true, "/opt/deroziri");
  EXPECT_EQ(LoadLineInFile(), load + "/opt/deroziri ");
}

TEST_F(Autostart, MissingWinIniIsCreated) {
  // Even switching off creates the file, here with an empty value. The key is in capitals, so the
  // whole file is compared instead of using LoadLineInFile.
  app::UpdateAutostartEntry(false, "/opt/deroziri");
  EXPECT_EQ(ReadFileBytes(WinIni()), "[WINDOWS]\nLOAD=\n");
}

TEST_F(Autostart, DesktopEntryFollowsTheSwitch) {
  const std::string entry = platform::AutostartEntryPath();
  EXPECT_EQ(entry, dir_.File("autostart/deroziri.desktop"));
  app::UpdateAutostartEntry(true, "/home/u/my dir/deroziri");
  ASSERT_TRUE(platform::FileExists(entry));
  EXPECT_THAT(ReadFileBytes(entry), testing::HasSubstr("\nExec=\"/home/u/my dir/deroziri\"\n"));
  app::UpdateAutostartEntry(false, "/home/u/my dir/deroziri");
  EXPECT_FALSE(platform::FileExists(entry));

  // A copy under another name has an entry of its own and leaves ours alone.
  app::UpdateAutostartEntry(true, "/opt/deroziri");
  // The entry is named after the program file without its extension: /opt/uhr.bin gives
  // uhr.desktop.
  const std::string copyEntry = dir_.File("autostart/uhr.desktop");
  app::UpdateAutostartEntry(true, "/opt/uhr.bin");
  EXPECT_THAT(ReadFileBytes(copyEntry), testing::HasSubstr("\nExec=/opt/uhr.bin\n"));
  EXPECT_THAT(ReadFileBytes(entry), testing::HasSubstr("\nExec=/opt/deroziri\n"));
  app::UpdateAutostartEntry(false, "/opt/uhr.bin");
  EXPECT_FALSE(platform::FileExists(copyEntry));
  EXPECT_TRUE(platform::FileExists(entry));
}

}  // namespace
