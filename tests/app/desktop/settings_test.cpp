/*
 * Checks how the clock's settings, hand and background colours, icon position and menu switches
 * are read from and written to an INI file. The fixture points the configuration directory at a
 * temporary one, Write puts raw bytes there, and Load reads them into junk-filled members that the
 * tests then compare. The writer tests go the other way: they save, then inspect the file as text
 * or load it back. Write has to come before Load wherever file content matters, since Load reads
 * whatever is there at that moment. The menu switch cases at the end use a test home of their own
 * instead of the fixture.
 */
#include "app/desktop/settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <set>
#include <sstream>

#include "platform/core/cp1252literal.h"
#include "platform/core/file.h"
#include "platform/core/paths.h"
#include "platform/ui/window/cursor.h"
#include "support/home.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using iconclock::TClockSettings;
using iconclock::TColorTable;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

const char kIni[] = "deroziri.INI";

// Each test gets its own settings directory; the settings file is opened by
// its bare name, as the main window does.
class SettingsFile : public testing::Test {
 protected:
  // The bare name in kIni has to resolve to this same path: env_ points XDG_CONFIG_HOME at dir_,
  // and the program's files lie in the deroziri directory below it.
  std::string Path() const { return dir_.File("deroziri/deroziri.INI"); }
  void Write(const std::string& bytes) {
    // A fresh temporary directory has no deroziri directory yet. The table tests call Write once
    // per row, so one that already exists must be no error, and the new bytes must replace the old
    // ones.
    platform::MakeDirectories(dir_.File("deroziri"));
    WriteFileBytes(Path(), bytes);
  }
  // Loads into a record full of junk, so that every field is seen to be set.
  void Load() {
    // A 16-bit field that the loader misses is left at 0x5555, which is 21845 and matches none of
    // the values expected from loading. Filling by memset works only while the record stays a
    // plain struct.
    std::memset(&settings_, 0x55, sizeof settings_);
    for (auto& e : colors_.Entries) e = {0x55, 0x55, 0x55, 0x55};
    iconX_ = iconY_ = 0x5555;
    app::LoadSettings(kIni, settings_, colors_, iconX_, iconY_);
  }

  // dir_ has to be declared before env_, whose initialiser reads dir_.Path(). Members are
  // destroyed in reverse, so env_ goes while the directory still exists.
  testsupport::TempDir dir_;
  testsupport::ScopedEnv env_{"XDG_CONFIG_HOME", dir_.Path()};
  TClockSettings settings_{};
  TColorTable colors_;
  int16_t iconX_ = 0;
  int16_t iconY_ = 0;
};

TEST_F(SettingsFile, MissingFileGivesTheDefaults) {
  // No Write before this, so neither the file nor its directory exists.
  Load();
  const TClockSettings& s = settings_;
  EXPECT_EQ(s.HourStart.Position, -5);
  EXPECT_EQ(s.MinuteStart.Position, -5);
  EXPECT_EQ(s.SecondStart.Position, -5);
  EXPECT_EQ(s.HourEnd.Position, 13);
  EXPECT_EQ(s.MinuteEnd.Position, 17);
  EXPECT_EQ(s.SecondEnd.Position, 17);
  EXPECT_EQ(s.HourWidth.Position, 1);
  EXPECT_EQ(s.MinuteWidth.Position, 1);
  EXPECT_EQ(s.SecondWidth.Position, 1);
  EXPECT_EQ(s.HourLine, 1);
  EXPECT_EQ(s.HourTriangle, 0);
  EXPECT_EQ(s.MinuteLine, 1);
  EXPECT_EQ(s.MinuteTriangle, 0);
  EXPECT_EQ(s.SecondLine, 1);
  EXPECT_EQ(s.SecondTriangle, 0);
  EXPECT_EQ(s.ShowSeconds, 1);
  EXPECT_EQ(s.RememberIconPos, 0);
  EXPECT_EQ(s.ShowClock, 1);
  EXPECT_EQ(s.Autostart, 0);
  EXPECT_EQ(s.KeepLog, 0);
  EXPECT_EQ(iconX_, 0);
  EXPECT_EQ(iconY_, 0);
  // One row of red, green and blue per colour entry. Row 3 is the background, the entry that the
  // [HINTERGRUND] test reads, and its default of 127 turns up there again.
  const int expected[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {127, 127, 127}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(colors_.Entries[i].Red, expected[i][0]) << i;
    EXPECT_EQ(colors_.Entries[i].Green, expected[i][1]) << i;
    EXPECT_EQ(colors_.Entries[i].Blue, expected[i][2]) << i;
    EXPECT_EQ(colors_.Entries[i].Flags, 0x55) << "flags are the colour table's own";
  }
  // Low and High belong to the sizing rule.
  EXPECT_EQ(s.HourStart.Low, 0x5555);
  EXPECT_EQ(s.SecondWidth.High, 0x5555);
  EXPECT_FALSE(platform::FileExists(Path())) << "reading creates nothing";
}

TEST_F(SettingsFile, NumbersThatDoNotParseGiveTheDefault) {
  // 13 is the default of this key, so it marks a refused value. A "$" starts a hexadecimal number:
  // $1F is 16 + 15 = 31 and -$10 is -16. $8000 is 32768, one more than 16 signed bits hold, and is
  // refused instead of wrapping to -32768. Blanks around the number are dropped, but one inside it
  // or after the sign spoils it. The key's letter case does not matter, and a line starting with
  // ";" is no entry.
  struct {
    const char* Line;
    int16_t Expected;
  } cases[] = {
      {"Ende=abc", 13},        {"Ende=", 13},
      {"Ende=12x", 13},        {"Ende=   12", 12},
      {"Ende=-3", -3},         {"Ende=+7", 7},
      {"Ende=$1F", 31},        {"Ende=$1f", 31},
      {"Ende=-$10", -16},      {"Ende=$", 13},
      {"Ende=-", 13},          {"Ende=1 2", 13},
      {"Ende=- 3", 13},        {"Ende=32767", 32767},
      {"Ende=-32768", -32768}, {"Ende=32768", 13},
      {"Ende=-32769", 13},     {"Ende=$8000", 13},
      {"Ende=70000", 13},      {"Ende=99999999999999999999", 13},
      {"Ende=0012", 12},       {"ende=5", 5},
      {"Ende=12\t", 12},       {"; Ende=5", 13},
  };
  // Load refills the record with junk for each row, so a row cannot pass on the value left by the
  // one before.
  for (const auto& c : cases) {
    Write(std::string("[Stundenzeiger]\n") + c.Line + "\n");
    Load();
    EXPECT_EQ(settings_.HourEnd.Position, c.Expected) << c.Line;
  }
}

TEST_F(SettingsFile, YesNoIsExactlyJaOrNein) {
  // The two keys have opposite defaults, so a value that is not understood shows as the pair 0, 1,
  // while "Ja" gives 1, 1 and "Nein" gives 0, 0. Surrounding blanks are trimmed before the
  // comparison, which is why " Ja " counts and "Jaa" does not.
  struct {
    const char* Value;
    uint16_t RememberIconPos;  // default Nein
    uint16_t ShowClock;        // default Ja
  } cases[] = {
      {"Ja", 1, 1}, {"Nein", 0, 0}, {"ja", 0, 1},  {"JA", 0, 1}, {"nein", 0, 1},
      {"", 0, 1},   {" Ja ", 1, 1}, {"Jaa", 0, 1}, {"1", 0, 1},  {"Yes", 0, 1},
  };
  for (const auto& c : cases) {
    Write(std::string("[Allgemeines]\nBenutzerXY=") + c.Value + "\nAnzeigen=" + c.Value + "\n");
    Load();
    EXPECT_EQ(settings_.RememberIconPos, c.RememberIconPos) << '"' << c.Value << '"';
    EXPECT_EQ(settings_.ShowClock, c.ShowClock) << '"' << c.Value << '"';
  }
}

TEST_F(SettingsFile, StyleIsLineTriangleOrNone) {
  // A missing entry and an unknown value differ: without the entry the hand gets the default line,
  // but with a value that is neither "Linie" nor "Dreieck" both flags are 0 and the hand has no
  // style. The key is matched in any letter case, the value only exactly, after trimming.
  struct {
    const char* Entry;  // the whole line, or "" for no entry
    uint16_t Line;
    uint16_t Triangle;
  } cases[] = {
      {"Darstellung=Dreieck", 0, 1},   {"Darstellung=dreieck", 0, 0},
      {"Darstellung=", 0, 0},          {"", 1, 0},
      {"Darstellung=Linie", 1, 0},     {"Darstellung=LINIE", 0, 0},
      {"DARSTELLUNG= Dreieck ", 0, 1},
  };
  for (const auto& c : cases) {
    Write(std::string("[Minutenzeiger]\n") + c.Entry + "\n");
    Load();
    EXPECT_EQ(settings_.MinuteLine, c.Line) << c.Entry;
    EXPECT_EQ(settings_.MinuteTriangle, c.Triangle) << c.Entry;
    EXPECT_EQ(settings_.HourLine, 1) << "other hands keep the default";
  }
}

TEST_F(SettingsFile, ColourKeepsTheLowEightBits) {
  // The number is first read as a 16-bit one and then cut to its low byte: 300 - 256 = 44, and -1
  // becomes 255. 70000 does not fit 16 bits, so it gives the default 127 and not its own low byte,
  // 112.
  struct {
    const char* Value;
    uint8_t Expected;
  } cases[] = {{"300", 44}, {"-1", 255}, {"256", 0}, {"$FF", 255}, {"70000", 127}, {"x", 127}};
  for (const auto& c : cases) {
    // The key "Grün" in Windows-1252, in the file's own letter case.
    Write(std::string("[HINTERGRUND]\nGRÜN="_cp) + c.Value + "\n");
    Load();
    EXPECT_EQ(colors_.Entries[3].Green, c.Expected) << c.Value;
  }
}

// Every key the writers write, as "section/key".
std::set<std::string> KeysIn(const std::string& bytes) {
  std::set<std::string> keys;
  std::istringstream in(bytes);
  std::string line, section;
  // Sections and keys are kept spelled as they stand in the file, so the tests also see whether a
  // writer reused the user's spelling. Being a set, the result counts a key repeated in one
  // section once.
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      // For "[Fremd]" the bracket is found at 6, so 5 characters are taken from position 1.
      section = line.substr(1, line.find(']') - 1);
    } else if (line.find('=') != std::string::npos) {
      keys.insert(section + "/" + line.substr(0, line.find('=')));
    }
  }
  return keys;
}

// Combines each key with the three hand sections: {"Rot"} gives Stundenzeiger/Rot,
// Minutenzeiger/Rot and Sekundenzeiger/Rot.
std::set<std::string> HandKeys(std::initializer_list<const char*> keys) {
  std::set<std::string> out;
  for (const char* section : {"Stundenzeiger", "Minutenzeiger", "Sekundenzeiger"}) {
    for (const char* key : keys) out.insert(std::string(section) + "/" + key);
  }
  return out;
}

// A file edited by hand: comments, a lower-case section name, a key and a section the program does
// not know. X and Y hold values unlike the 40 and -7 of the test's icon source, so a rewritten
// position can be told from one left alone.
const char kUserLines[] =
    "; Meine Uhr\n"
    "[allgemeines]\n"
    "; von Hand\n"
    "Eigenes=1\n"
    "X=111\n"
    "Y=222\n"
    "\n"
    "[Fremd]\n"
    "a=b\n";

TEST_F(SettingsFile, EachWriterWritesExactlyItsKeysAndKeepsTheUsersLines) {
  TClockSettings settings{};
  // Each hand needs a style here: for a hand with neither flag set SaveSettings leaves Darstellung
  // alone, and the expected key would be missing from the file.
  settings.HourLine = settings.MinuteTriangle = settings.SecondLine = 1;
  TColorTable colors;
  int calls = 0;
  platform::Cursor cursorDuringSave = platform::Cursor::Arrow;
  // Counts how often a writer asks for the position and notes which cursor is showing at that
  // moment.
  const app::IconPositionSource icon = [&] {
    ++calls;
    cursorDuringSave = platform::CurrentCursor();
    return app::TScreenPoint{40, -7};
  };

  std::set<std::string> settingsKeys = HandKeys({"Anfang", "Ende", "Stärke"_cp, "Darstellung"});
  for (const char* key : {"BenutzerXY", "Anzeigen", "Autostart", "Protokoll"}) {
    settingsKeys.insert(std::string("allgemeines/") + key);
  }
  // Among the hand sections this one alone has Anzeigen, so it cannot come from HandKeys.
  settingsKeys.insert("Sekundenzeiger/Anzeigen");
  std::set<std::string> colorKeys = HandKeys({"Rot", "Grün"_cp, "Blau"});
  for (const char* key : {"Rot", "Grün"_cp, "Blau"})
    colorKeys.insert(std::string("Hintergrund/") + key);
  const std::set<std::string> positionKeys = {"allgemeines/X", "allgemeines/Y"};
  std::set<std::string> withPosition = settingsKeys;
  withPosition.insert(positionKeys.begin(), positionKeys.end());

  struct {
    const char* Name;
    std::function<void()> Writer;
    std::set<std::string> Keys;
    const char* X;  // the X line after the writer
    int IconCalls;
    platform::Cursor CursorAtIcon;  // SaveIconPosition alone shows no hourglass
  } writers[] = {
      {"SaveSettings, position not remembered",
       [&] { app::SaveSettings(kIni, settings, icon, "/opt/deroziri"); }, settingsKeys, "X=111", 0,
       platform::Cursor::Arrow},
      {"SaveSettings, position remembered",
       [&] {
         // The rows share one settings record by reference, so the flag is put back to keep the
         // rows independent of their order.
         settings.RememberIconPos = 1;
         app::SaveSettings(kIni, settings, icon, "/opt/deroziri");
         settings.RememberIconPos = 0;
       },
       withPosition, "X=40", 1, platform::Cursor::Wait},
      {"SaveColors", [&] { app::SaveColors(kIni, colors); }, colorKeys, "X=111", 0,
       platform::Cursor::Arrow},
      {"SaveIconPosition", [&] { app::SaveIconPosition(kIni, icon); }, positionKeys, "X=40", 1,
       platform::Cursor::Arrow},
  };
  // X and Y are in the file before any writer runs, so the key sets cannot show whether they were
  // rewritten. The X line compared further down does that.
  const std::set<std::string> userKeys = {"allgemeines/Eigenes", "allgemeines/X", "allgemeines/Y",
                                          "Fremd/a"};
  for (const auto& w : writers) {
    Write(kUserLines);
    calls = 0;
    // Where the icon source is not called, the cursor compared below is just this starting value.
    cursorDuringSave = platform::Cursor::Arrow;
    w.Writer();
    const std::string after = ReadFileBytes(Path());
    std::set<std::string> written = KeysIn(after);
    std::set<std::string> expected = w.Keys;
    expected.insert(userKeys.begin(), userKeys.end());
    EXPECT_EQ(written, expected) << w.Name;
    EXPECT_EQ(calls, w.IconCalls) << w.Name;
    // The user's first lines must stay together and in order, so new keys may only go in after
    // them.
    EXPECT_THAT(after, testing::StartsWith("; Meine Uhr\n[allgemeines]\n; von Hand\nEigenes=1\n"))
        << w.Name;
    EXPECT_THAT(after, testing::HasSubstr("\n" + std::string(w.X) + "\n")) << w.Name;
    EXPECT_THAT(after, testing::HasSubstr("\n[Fremd]\na=b\n")) << w.Name;
    EXPECT_EQ(cursorDuringSave, w.CursorAtIcon) << w.Name;
    EXPECT_EQ(platform::CurrentCursor(), platform::Cursor::Arrow) << w.Name;
  }
}

TEST_F(SettingsFile, SaveSettingsWithoutRememberingLeavesXAndY) {
  Write("[Allgemeines]\nBenutzerXY=Ja\nX=111\nY=222\n");
  Load();
  settings_.RememberIconPos = 0;
  app::SaveSettings(
      kIni, settings_,
      [] {
        // Had the source been used, X=1 and Y=2 would stand in the file.
        return app::TScreenPoint{1, 2};
      },
      "/opt/deroziri");
  const std::string after = ReadFileBytes(Path());
  // The old value is replaced in its own line, so the three lines stay neighbours.
  EXPECT_THAT(after, testing::HasSubstr("BenutzerXY=Nein\nX=111\nY=222\n"));
}

TEST_F(SettingsFile, SavedSettingsLoadBackUnchanged) {
  TClockSettings saved{};
  saved.HourStart.Position = -17;
  saved.HourEnd.Position = 9;
  saved.HourWidth.Position = 10;
  saved.MinuteStart.Position = 3;
  // Both ends of the 16-bit range have to survive the way through text.
  saved.MinuteEnd.Position = -32768;
  saved.MinuteWidth.Position = 32767;
  saved.SecondStart.Position = 0;
  saved.SecondEnd.Position = 17;
  saved.SecondWidth.Position = 2;
  saved.HourTriangle = 1;
  saved.MinuteLine = 1;
  saved.SecondTriangle = 1;
  saved.ShowSeconds = 0;
  saved.RememberIconPos = 1;
  saved.ShowClock = 0;
  saved.Autostart = 0;
  saved.KeepLog = 1;
  TColorTable colors;
  colors.Entries[0] = {1, 2, 3, iconclock::PC_RESERVED};
  colors.Entries[1] = {255, 254, 253, iconclock::PC_RESERVED};
  colors.Entries[2] = {0, 128, 0, iconclock::PC_RESERVED};
  colors.Entries[3] = {9, 99, 199, iconclock::PC_RESERVED};
  app::SaveSettings(
      kIni, saved,
      [] {
        // Outside the 16-bit range on both sides, to show what is loaded back for such a position.
        return app::TScreenPoint{-40000, 40000};
      },
      "/opt/deroziri");
  app::SaveColors(kIni, colors);

  Load();
  // Low and High are not stored in the file: they are 0 in saved and still junk in settings_.
  // Clearing them in both lets memcmp compare the whole record, so a new field that is not loaded
  // would fail here.
  for (TClockSettings* s : {&saved, &settings_}) {
    for (iconclock::TScrollBarData* bar :
         {&s->HourStart, &s->HourEnd, &s->HourWidth, &s->MinuteStart, &s->MinuteEnd,
          &s->MinuteWidth, &s->SecondStart, &s->SecondEnd, &s->SecondWidth}) {
      bar->Low = bar->High = 0;
    }
  }
  EXPECT_EQ(std::memcmp(&saved, &settings_, sizeof saved), 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(colors_.Entries[i].Red, colors.Entries[i].Red) << i;
    EXPECT_EQ(colors_.Entries[i].Green, colors.Entries[i].Green) << i;
    EXPECT_EQ(colors_.Entries[i].Blue, colors.Entries[i].Blue) << i;
  }
  EXPECT_EQ(iconX_, -32768) << "clamped to the 16-bit range";
  EXPECT_EQ(iconY_, 32767);
}

TEST_F(SettingsFile, HandWithoutStyleKeepsItsEntry) {
  Write("[Stundenzeiger]\nDarstellung=Dreieck\n[Minutenzeiger]\nDarstellung=Quatsch\n");
  TClockSettings settings{};
  settings.SecondLine = 1;
  settings.SecondTriangle = 1;  // never made by the dialog
  // The position source may be left empty because RememberIconPos is 0.
  app::SaveSettings(kIni, settings, {}, "/opt/deroziri");
  Load();
  EXPECT_EQ(settings_.HourTriangle, 1);
  // "Quatsch" has to be still there: had the entry been removed, the default line would make this
  // sum 1.
  EXPECT_EQ(settings_.MinuteLine + settings_.MinuteTriangle, 0);
  // "Linie" is written first, "Dreieck" after it: the triangle stands.
  EXPECT_EQ(settings_.SecondLine, 0);
  EXPECT_EQ(settings_.SecondTriangle, 1);
}

// File is the whole content of the settings file, the three flags are what must be read from it.
struct SwitchesCase {
  const char* Name;
  const char* File;
  bool Notify, ReportMissed, Tray;
};

// A failing row names itself.
void PrintTo(const SwitchesCase& row, std::ostream* os) { *os << row.Name; }

class MenuSwitchesTest : public testing::TestWithParam<SwitchesCase> {};

TEST_P(MenuSwitchesTest, ReadAsYesNo) {
  // The home has to exist before the switches are loaded, as they too are opened by the bare file
  // name.
  testsupport::Home home;
  testsupport::WriteFileBytes(home.Config() + "deroziri.INI", GetParam().File);
  const app::TMenuSwitches s = app::LoadMenuSwitches("deroziri.INI");
  EXPECT_EQ(s.Notify, GetParam().Notify);
  EXPECT_EQ(s.ReportMissed, GetParam().ReportMissed);
  EXPECT_EQ(s.Tray, GetParam().Tray);
}

// The defaults are false, true, false. "All" turns each of them round, and the other rows must
// come out at the defaults. Name also becomes part of the test's name, so it may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, MenuSwitchesTest,
    testing::Values(SwitchesCase{"Missing", "", false, true, false},
                    SwitchesCase{"All",
                                 "[Allgemeines]\r\nBenachrichtigung=Ja\r\nVerpasst=Nein\r\n"
                                 "Systembereich=Ja\r\n",
                                 true, false, true},
                    // Only "Ja" and "Nein" with case count.
                    SwitchesCase{"Junk",
                                 "[Allgemeines]\r\nBenachrichtigung=ja\r\nVerpasst=0\r\n"
                                 "Systembereich=JA\r\n",
                                 false, true, false},
                    // In another section it is not the switch.
                    SwitchesCase{"Elsewhere", "[Sekundenzeiger]\r\nSystembereich=Ja\r\n", false,
                                 true, false}),
    [](const testing::TestParamInfo<SwitchesCase>& row) { return std::string(row.param.Name); });

}  // namespace
