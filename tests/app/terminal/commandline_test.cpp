/*
 * Checks deroziri's terminal options in two ways: by calling app::RunCommandLine inside the test
 * process and, when DEROZIRI_EXE is defined, by starting the built program as a child. The fixture
 * points XDG_DATA_HOME into a temporary directory and fixes the clock; a test then puts a data
 * file or log there, makes a call and compares status, output and error text. Status 1 means that
 * a file or the output failed, 2 that the call was wrong. Texts lie on disk in CP1252 and are
 * expected in UTF-8. Tests must make the data directory themselves, since the calls under test
 * create nothing.
 */
#include "app/terminal/commandline.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/cp1252literal.h"
#include "platform/core/instancelock.h"
#include "schedule/datafile.h"
#include "schedule/eventlog.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

using schedule::TEntry;
using schedule::TEntryList;
using schedule::TTimeStamp;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// The last part of this path gives the files their names, deroziri.DAT and deroziri.LOG, as data_
// and log_ expect them. Another program name leads to other files.
constexpr char kProgram[] = "/opt/bin/deroziri";

TTimeStamp At(int day, int month, int year, int hour, int minute) {
  return TTimeStamp(static_cast<int16_t>(day), static_cast<int16_t>(month),
                    static_cast<int16_t>(year), static_cast<int16_t>(hour),
                    static_cast<int16_t>(minute), 0);
}

// Builds an entry that repeats daily from Monday to Friday or, when next is zero, a one-time entry
// with no coming run. FirstRun is then taken from last. In the listing the first kind shows "1
// Tage", the second "einmalig".
std::unique_ptr<TEntry> Entry(const char* description, const char* command, TTimeStamp next,
                              bool message = false, TTimeStamp last = {}) {
  auto e = std::make_unique<TEntry>();
  // snprintf cuts a text that is too long for the fixed buffer and still ends it with a zero byte.
  // Texts are stored as given, so umlauts need the _cp suffix.
  std::snprintf(e->Description, sizeof e->Description, "%s", description);
  std::snprintf(e->Command, sizeof e->Command, "%s", command);
  std::fill(e->Days, e->Days + 5, 1);  // Monday to Friday
  e->CatchUpLast = 1;
  e->IsMessage = message;
  e->IsProgram = !message;
  e->IntervalCount = next.IsZero() ? 0 : 1;
  e->IntervalUnit = next.IsZero() ? 0 : 3;
  e->FirstRun = next.IsZero() ? last : next;
  e->LastRun = last;
  e->NextRun = next;
  return e;
}

// Status is the exit status. RunProgram also puts 128 plus the signal number there, or -1 for a
// child that could not be started.
struct Result {
  int Status;
  std::string Out, Err;
};

std::size_t Lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// A fresh data directory and a clock standing at Sunday 20 December 2026, 10:25.
class CommandLine : public ::testing::Test {
 protected:
  // Has to stay the first member: dataHome_, data_ and log_ call dir_.File() in their
  // initializers, and members are initialized in the order of their declaration.
  testsupport::TempDir dir_;
  testsupport::ScopedEnv dataHome_{"XDG_DATA_HOME", dir_.File("data")};
  // Fixes what the listing works out from the present time, such as "in 1 Tag 35 Min." up to
  // Monday 11:00.
  platform::ScopedTestClock clock_{2026, 12, 20, 10, 25};
  const std::string data_ = dir_.File("data/deroziri/deroziri.DAT");
  const std::string log_ = dir_.File("data/deroziri/deroziri.LOG");

  void MakeDataDirectory() { std::filesystem::create_directories(dir_.File("data/deroziri")); }
  // A failed ASSERT_TRUE leaves only this function. The test that called it is marked as failed
  // but goes on.
  void Save(const TEntryList& list) {
    MakeDataDirectory();
    ASSERT_TRUE(schedule::SaveEntries(nullptr, list, data_));
  }
  Result Call(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    const int status = app::RunCommandLine(arguments, kProgram, out, err);
    return {status, out.str(), err.str()};
  }
};

// An unknown option, a surplus value and a bad line count each give status 2, one message and the
// hint at --hilfe, with nothing on the output. Options are matched whole and by case: -V is known,
// -v and --versions are not.
TEST_F(CommandLine, OptionsAndWrongCalls) {
  const std::string help = "Hilfe: deroziri --hilfe\n";
  struct Row {
    std::vector<std::string> Arguments;
    int Status;
    std::string Err;  // for status 0: empty
  } rows[] = {
      {{"--hilfe"}, 0, ""},
      {{"--help"}, 0, ""},
      {{"--liste"}, 0, ""},
      {{"--foo"}, 2, "deroziri: Unbekannte Option: \"--foo\"\n" + help},
      {{"liste"}, 2, "deroziri: Unbekannte Option: \"liste\"\n" + help},
      {{"--ü"}, 2, "deroziri: Unbekannte Option: \"--ü\"\n" + help},
      {{"-h"}, 0, ""},
      {{"--version"}, 0, ""},
      {{"-V"}, 0, ""},
      {{"-v"}, 2, "deroziri: Unbekannte Option: \"-v\"\n" + help},
      {{"-H"}, 2, "deroziri: Unbekannte Option: \"-H\"\n" + help},
      {{"--versions"}, 2, "deroziri: Unbekannte Option: \"--versions\"\n" + help},
      {{"--version", "1"}, 2, "deroziri: Zu viele Angaben nach --version\n" + help},
      {{"-h", "--liste"}, 2, "deroziri: Zu viele Angaben nach -h\n" + help},
      {{"--liste", "--protokoll"}, 2, "deroziri: Zu viele Angaben nach --liste\n" + help},
      {{"--hilfe", "x"}, 2, "deroziri: Zu viele Angaben nach --hilfe\n" + help},
      {{"--protokoll", "5", "6"}, 2, "deroziri: Zu viele Angaben nach --protokoll\n" + help},
      {{"--protokoll", "abc"}, 2, "deroziri: Keine Zeilenzahl: \"abc\"\n" + help},
      {{"--protokoll", "-3"}, 2, "deroziri: Keine Zeilenzahl: \"-3\"\n" + help},
      {{"--protokoll", "3x"}, 2, "deroziri: Keine Zeilenzahl: \"3x\"\n" + help},
      {{"--protokoll", ""}, 2, "deroziri: Keine Zeilenzahl: \"\"\n" + help},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Arguments[0]);
    const Result run = Call(r.Arguments);
    EXPECT_EQ(run.Status, r.Status);
    EXPECT_EQ(run.Err, r.Err);
    if (r.Status == 2) {
      EXPECT_EQ(run.Out, "");
    }
  }
  const Result help1 = Call({"--hilfe"});
  EXPECT_EQ(help1.Out.rfind("Aufruf: deroziri [OPTION]\n", 0), 0u) << help1.Out;
  EXPECT_NE(
      help1.Out.find("  --protokoll [N]   die letzten N Zeilen des Protokolls (ohne N: 20)\n"),
      std::string::npos);
  EXPECT_EQ(Call({"--help"}).Out, help1.Out);
  EXPECT_EQ(Call({"-h"}).Out, help1.Out);
  for (const char* option : {"--liste", "--protokoll [N]", "--version", "-V", "-h", "-session"})
    EXPECT_NE(help1.Out.find(option), std::string::npos) << option;
  // The name and the version the project is built as, nothing else.
  EXPECT_EQ(Call({"--version"}).Out, std::string("Deroziri ") + DEROZIRI_VERSION + "\n");
  EXPECT_EQ(Call({"-V"}).Out, Call({"--version"}).Out);
  EXPECT_TRUE(std::regex_match(DEROZIRI_VERSION, std::regex("[0-9]+(\\.[0-9]+)+")))
      << DEROZIRI_VERSION;
}

// Having no entries is no error: a missing data file gives the same text as a saved list without
// entries, and the latter is also checked for status 0 and no message.
TEST_F(CommandLine, ListOfNoEntries) {
  EXPECT_EQ(Call({"--liste"}).Out, "Keine Einträge\n");  // no data file
  MakeDataDirectory();
  WriteFileBytes(data_, "");
  EXPECT_EQ(Call({"--liste"}).Out, "Keine Einträge\n");
  Save(TEntryList());
  const Result run = Call({"--liste"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, "Keine Einträge\n");
  EXPECT_EQ(run.Err, "");
}

// Compares the whole table, so order, wording and column widths are all fixed here. On Sunday
// 10:25, "Werktags", stored for Sunday 11:00, moves to Monday 11:00, 1 day 35 minutes away;
// "Pause" at 12:30 and "Notiz" at 17:00 follow. The two entries without a coming run stand last,
// in the order they were appended.
TEST_F(CommandLine, ListSortedByNextRunInTheEntryViewsTexts) {
  TEntryList list;
  // Sorted by when they will run: no weekday ticked is never, today's Sunday
  // run is passed by until Monday.
  auto noDay = Entry("Ohne Tage", "true", At(20, 12, 2026, 10, 30));
  std::fill(std::begin(noDay->Days), std::end(noDay->Days), 0);
  list.Append(std::move(noDay));
  // The empty stamp makes next zero: an entry that ran once on 14 December and has only a last run
  // to show.
  list.Append(Entry("Erinnerung", "Zahnarzt anrufen", {}, true, At(14, 12, 2026, 9, 0)));
  list.Append(Entry("Notiz", "gedit /home/jürgen/Notiz.txt"_cp, At(21, 12, 2026, 17, 0)));
  list.Append(
      Entry("Pause", "Mittagspause", At(21, 12, 2026, 12, 30), true, At(18, 12, 2026, 12, 30)));
  list.Append(Entry("Werktags", "make", At(20, 12, 2026, 11, 0)));
  Save(list);
  const Result run = Call({"--liste"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(run.Out,
            "Nächste Ausführung                    Verbleibend              "
            "Letzte Ausführung                      Abstand                              "
            "    Tage                  Art                         Beschreibung  Befehl / "
            "Nachricht\n"
            "Montag, 21. Dezember 2026  11:00 Uhr  in 1 Tag 35 Min.         -- bisher noch "
            "nicht ausgeführt --     1 Tage -- letzte Ausführung nachholen    Mo  "
            "Di  Mi  Do  Fr    Programm, nicht als Symbol  Werktags      make\n"
            "Montag, 21. Dezember 2026  12:30 Uhr  in 1 Tag 2 Std. 5 Min.   Freitag, 18. "
            "Dezember 2026  12:30 Uhr  1 Tage -- letzte Ausführung nachholen    Mo  Di  "
            "Mi  Do  Fr    Nachricht                   Pause         Mittagspause\n"
            "Montag, 21. Dezember 2026  17:00 Uhr  in 1 Tag 6 Std. 35 Min.  -- bisher noch "
            "nicht ausgeführt --     1 Tage -- letzte Ausführung nachholen    Mo  "
            "Di  Mi  Do  Fr    Programm, nicht als Symbol  Notiz         gedit "
            "/home/jürgen/Notiz.txt\n"
            "-- wird nicht wieder ausgeführt --    -                        -- bisher noch "
            "nicht ausgeführt --     1 Tage -- letzte Ausführung nachholen        "
            "                  Programm, nicht als Symbol  Ohne Tage     true\n"
            "-- wird nicht wieder ausgeführt --    -                        Montag, 14. "
            "Dezember 2026  09:00 Uhr   einmalig -- letzte Ausführung nachholen  Mo  Di  "
            "Mi  Do  Fr    Nachricht                   Erinnerung    Zahnarzt anrufen\n"
            "5 Einträge\n");
}

TEST_F(CommandLine, ListOfTheLargestFile) {
  TEntryList list;
  for (int i = 0; i < TEntryList::kMaxCount; ++i) {
    // Later entries run sooner, so the order must come from sorting.
    TTimeStamp next = At(1, 1, 2027, 0, 0);
    // Entry i is set kMaxCount - i minutes after midnight: E0 at 16380 minutes, the last one,
    // E16379, at 1 minute, which puts it in the first row as 00:01. The remainder keeps the number
    // inside int16_t, whose largest value is 32767.
    next.AddMinutes(static_cast<int16_t>((TEntryList::kMaxCount - i) % 30000));
    const std::string name = "E" + std::to_string(i);
    ASSERT_TRUE(list.Append(Entry(name.c_str(), "true", next)));
  }
  Save(list);
  const Result run = Call({"--liste"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(Lines(run.Out), 1u + TEntryList::kMaxCount + 1u);
  std::istringstream lines(run.Out);
  std::string head, first;
  std::getline(lines, head);
  std::getline(lines, first);
  EXPECT_EQ(first.rfind("Freitag, 1. Januar 2027  00:01 Uhr", 0), 0u) << first;
  EXPECT_NE(first.find(" E16379  "), std::string::npos) << first;
  EXPECT_TRUE(run.Out.ends_with("\n16380 Einträge\n"));
}

// Damage gives status 1 and a message with the number of entries read, while those in front of it
// are still listed. The three entries share one run time, so sorting must leave them in file
// order.
TEST_F(CommandLine, DamagedFileListsItsIntactPart) {
  TEntryList list;
  for (const char* name : {"eins", "zwei", "drei"})
    list.Append(Entry(name, "true", At(21, 12, 2026, 9, 0)));
  Save(list);
  const std::string whole = ReadFileBytes(data_);
  // The offsets rest on the stored layout: 8 bytes of list header, then 223 bytes for each entry.
  // So 8 + 2 * 223 + 100 = 554 bytes keep two entries whole and cut the third. The last row
  // overwrites two bytes at offset 181 of the second entry with E8 03, 1000 in little-endian
  // order, without changing the length; only "eins" in front of it is listed.
  struct Row {
    const char* Name;
    std::string Bytes;
    std::string Entries;  // the description column, in order
  } rows[] = {
      {"cut in the third entry", whole.substr(0, 8 + 2 * 223 + 100), "eins zwei"},
      {"cut in the first stamp of the first", whole.substr(0, 8 + 190), ""},
      {"cut in the list header", whole.substr(0, 5), ""},
      {"not a list", "\x00\x00" + whole.substr(2), ""},
      {"an entry where a stamp belongs",
       whole.substr(0, 8 + 223 + 181) + "è\x03"_cp + whole.substr(8 + 223 + 183), "eins"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    WriteFileBytes(data_, r.Bytes);
    const Result run = Call({"--liste"});
    EXPECT_EQ(run.Status, 1);
    // Single spaces separate the expected names, so "eins zwei" gives 1 + 1 = 2. The message needs
    // the number also to choose between "Eintrag" and "Einträge".
    const int count =
        r.Entries.empty()
            ? 0
            : static_cast<int>(std::count(r.Entries.begin(), r.Entries.end(), ' ')) + 1;
    EXPECT_EQ(run.Err,
              "deroziri: Die Datendatei ist beschädigt, gezeigt ist nur ihr lesbarer Teil (" +
                  std::to_string(count) + (count == 1 ? " Eintrag" : " Einträge") + "): " + data_ +
                  "\n");
    std::string names;
    std::istringstream lines(run.Out);
    std::string line;
    std::getline(lines, line);
    while (count > 0 && std::getline(lines, line)) {
      for (const char* name : {"eins", "zwei", "drei"}) {
        if (line.find(std::string("  ") + name + "  ") != std::string::npos)
          names += (names.empty() ? "" : " ") + std::string(name);
      }
    }
    EXPECT_EQ(names, r.Entries);
    // The file is only read.
    EXPECT_EQ(ReadFileBytes(data_), r.Bytes);
  }
}

// A path that exists but is no regular file must end in an error, not in an empty listing or an
// endless wait. Directory and FIFO change places halfway, so both commands meet both kinds.
TEST_F(CommandLine, UnreadableFiles) {
  MakeDataDirectory();
  std::filesystem::create_directory(data_);
  ASSERT_EQ(mkfifo(log_.c_str(), 0600), 0);  // would block a reader
  const Result list = Call({"--liste"});
  EXPECT_EQ(list.Status, 1);
  EXPECT_EQ(list.Out, "");
  EXPECT_EQ(list.Err, "deroziri: Die Datendatei kann nicht gelesen werden: " + data_ + "\n");
  const Result log = Call({"--protokoll"});
  EXPECT_EQ(log.Status, 1);
  EXPECT_EQ(log.Out, "");
  EXPECT_EQ(log.Err, "deroziri: Das Protokoll kann nicht gelesen werden: " + log_ + "\n");

  std::filesystem::remove(data_);
  ASSERT_EQ(mkfifo(data_.c_str(), 0600), 0);
  EXPECT_EQ(Call({"--liste"}).Status, 1);
  std::filesystem::remove(log_);
  std::filesystem::create_directory(log_);
  EXPECT_EQ(Call({"--protokoll"}).Status, 1);
}

// A missing log is reported on the error stream but still gives status 0. Afterwards 3000 records
// stand behind two heading lines, 3002 lines in all, and each call is compared with the tail of
// expected.
TEST_F(CommandLine, LogTail) {
  EXPECT_EQ(Call({"--protokoll"}).Err, "deroziri: Noch kein Protokoll vorhanden: " + log_ + "\n");
  EXPECT_EQ(Call({"--protokoll"}).Status, 0);
  MakeDataDirectory();
  std::vector<std::string> expected = {"Deroziri Protokolldatei", ""};
  for (int i = 0; i < 3000; ++i) {
    const std::string text = "kopiere Müll "_cp + std::to_string(i);
    schedule::WriteLog(nullptr, log_, true, At(21, 12, 2026, 10, 0), text, false, i % 7 == 0);
    expected.push_back(std::string(i % 7 == 0 ? "- " : "  ") +
                       "Mo 21.12.2026 10:00:00 P kopiere Müll " + std::to_string(i));
  }
  // Subtracting the smaller of n and the line count keeps the unsigned start index from wrapping
  // below zero. For n = 20 it is 3002 - 20 = 2982, the line of record 2980.
  const auto last = [&](std::size_t n) {
    std::string text;
    for (std::size_t i = expected.size() - std::min(n, expected.size()); i < expected.size(); ++i)
      text += expected[i] + "\n";
    return text;
  };
  // A count beyond the length of the log shows all of it, even a count too large for a 64-bit
  // integer. A count of 0 shows nothing and is no error.
  struct Row {
    std::vector<std::string> Arguments;
    std::size_t Lines;
  } rows[] = {
      {{"--protokoll"}, 20},
      {{"--protokoll", "1"}, 1},
      {{"--protokoll", "0"}, 0},
      {{"--protokoll", "2500"}, 2500},  // reaches over more than one block from the end
      {{"--protokoll", "3002"}, 3002},
      {{"--protokoll", "99999999999999999999999"}, 3002},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Arguments.back());
    const Result run = Call(r.Arguments);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out, last(r.Lines));
  }
}

TEST_F(CommandLine, LogTailOfAFewMegabytes) {
  MakeDataDirectory();
  std::string bytes = "Deroziri Protokolldatei\r\n\r\n";
  std::vector<std::string> expected = {"Deroziri Protokolldatei", ""};
  for (int i = 0; i < 100000; ++i) {
    const std::string line = "  Mo 21.12.2026 10:00:00 P kopiere " + std::to_string(i);
    bytes += line + "\r\n";
    expected.push_back(line);
  }
  WriteFileBytes(log_, bytes);
  // Holds the test to the size in its name: 100000 lines of 38 to 42 bytes, line ends included,
  // come to 4188917 bytes with the heading.
  ASSERT_GT(bytes.size(), 4'000'000u);
  for (const std::size_t n : {std::size_t{1}, std::size_t{1500}, std::size_t{60000},
                              expected.size() - 1, expected.size()}) {
    SCOPED_TRACE(n);
    std::string text;
    for (std::size_t i = expected.size() - n; i < expected.size(); ++i) text += expected[i] + "\n";
    const Result run = Call({"--protokoll", std::to_string(n)});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out.size(), text.size());
    EXPECT_TRUE(run.Out == text);  // not printed whole when it fails
  }
}

// A log without line feeds (damaged, or not the log at all) is one line: it
// is shown cut, and reading it costs no more than a short one.
TEST_F(CommandLine, LogTailOfALogWithoutLineFeeds) {
  MakeDataDirectory();
  WriteFileBytes(log_, "");
  std::filesystem::resize_file(log_, 64 << 20);  // sparse: no disk for the test
  // The added zero bytes are shown as question marks. The cut line has 4096 of them, a space,
  // three UTF-8 bytes for the ellipsis and a line feed, 4101 bytes in place of 64 MiB.
  const std::string cut = std::string(4096, '?') + " …\n";
  Result run = Call({"--protokoll", "1"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out.size(), cut.size());
  EXPECT_TRUE(run.Out == cut);  // not printed whole when it fails
  // Behind it, short lines again.
  std::ofstream(log_, std::ios::app) << "\r\n  Mo 21.12.2026 10:00:00 P kurz\r\n";
  // Three lines are asked for and two exist: the cut one and a short one of 32 bytes, line feed
  // included.
  run = Call({"--protokoll", "3"});
  EXPECT_EQ(run.Out.size(), cut.size() + 32);
  EXPECT_TRUE(run.Out == cut + "  Mo 21.12.2026 10:00:00 P kurz\n");
}

TEST_F(CommandLine, LogBytesThatWouldSteerTheTerminalShowAsQuestionMarks) {
  MakeDataDirectory();
  const std::string header = "Deroziri Protokolldatei\r\n\r\n";
  // CP1252 stores › as byte 9B, which is also a control code for terminals. It must come out as
  // the UTF-8 character, while 1B, 07 and 81, which has no character in CP1252, turn into question
  // marks.
  const std::string steering = "  Mo 21.12.2026 10:00:00 N \x1B]0;x\x07›2J\u0081 ok\r\n"_cp;
  const std::string shown = "  Mo 21.12.2026 10:00:00 N ?]0;x?›2J? ok\n";
  WriteFileBytes(log_, header + steering);
  EXPECT_EQ(Call({"--protokoll", "1"}).Out, shown);
  // A Ctrl-Z among the last 128 bytes ends the text, as for the log's writer;
  // one further back is shown.
  WriteFileBytes(log_, header + steering +
                           "\x1A"
                           "alter Rest\r\n");
  // The Ctrl-Z begins the last 13 bytes, so the old rest behind it is left out, and the two lines
  // are the heading's empty one and the shown one. Its literal stands apart from "alter" because
  // the a would count as a hexadecimal digit of the escape.
  EXPECT_EQ(Call({"--protokoll", "2"}).Out, "\n" + shown);
  // Behind this Ctrl-Z come 2 + 130 + 2 = 134 bytes, more than 128, so it is treated like other
  // control bytes.
  WriteFileBytes(log_, header + "\x1A\r\n" + std::string(130, 'x') + "\r\n");
  EXPECT_EQ(Call({"--protokoll", "2"}).Out, "?\n" + std::string(130, 'x') + "\n");
}

// Without a usable XDG_DATA_HOME the files are looked for under .local/share in HOME. That home
// does not exist at first, so its absence after the four calls shows that none of them made it.
TEST_F(CommandLine, FindsTheFilesAsTheDesktopInstanceDoesAndCreatesNothing) {
  testsupport::ScopedEnv home("HOME", dir_.File("home"));
  testsupport::ScopedEnv noDataHome("XDG_DATA_HOME", "");  // not absolute: unset
  for (const auto& arguments : std::vector<std::vector<std::string>>{
           {"--liste"}, {"--protokoll"}, {"--hilfe"}, {"--foo"}}) {
    Call(arguments);
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.File("home")));

  // A program file of another name has files of that name.
  const std::string data = dir_.File("home/.local/share/deroziri/uhr.DAT");
  std::filesystem::create_directories(dir_.File("home/.local/share/deroziri"));
  TEntryList list;
  list.Append(Entry("Pause", "Mittagspause", At(21, 12, 2026, 12, 30), true));
  ASSERT_TRUE(schedule::SaveEntries(nullptr, list, data));
  std::ostringstream out, err;
  // The path loses its directory and extension and leads to uhr.DAT, still in the directory
  // deroziri. The next Call goes by kProgram, finds no deroziri.DAT and lists nothing.
  EXPECT_EQ(app::RunCommandLine({"--liste"}, "/opt/uhr.bin", out, err), 0);
  EXPECT_NE(out.str().find("Mittagspause"), std::string::npos) << out.str();
  EXPECT_EQ(Call({"--liste"}).Out, "Keine Einträge\n");
}

#ifdef DEROZIRI_EXE
// The real program in the terminal: no display, no Qt platform, only HOME
// (and what the sanitizers need) in its environment.
Result RunProgram(const testsupport::TempDir& dir, const std::vector<std::string>& arguments,
                  std::string out = {}) {
  // The child gets this list in place of the test's own environment, so DISPLAY or XDG_DATA_HOME
  // do not reach it.
  std::vector<std::string> env = {"HOME=" + dir.File("home"), "PATH=/usr/bin:/bin"};
  for (char** e = environ; *e; ++e) {
    const std::string variable = *e;
    if (variable.rfind("ASAN_", 0) == 0 || variable.rfind("UBSAN_", 0) == 0 ||
        variable.rfind("LSAN_", 0) == 0) {
      env.push_back(variable);
    }
  }
  std::vector<std::string> argv = {DEROZIRI_EXE};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // argp and envp point into the strings of argv and env, so those must be complete by now and
  // stay unchanged until the child is started. posix_spawn needs a null pointer at the end of
  // both.
  std::vector<char*> argp, envp;
  for (auto& a : argv) argp.push_back(a.data());
  for (auto& e : env) envp.push_back(e.data());
  argp.push_back(nullptr);
  envp.push_back(nullptr);
  // A given device is not read back, as /dev/full would deliver zero bytes without end.
  const bool keepOut = out.empty();  // else a device such as /dev/full
  if (keepOut) out = dir.File("out");
  const std::string err = dir.File("err");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Files take the output instead of pipes: a listing of 16380 lines could fill a pipe and block
  // the child while the parent waits for it to end. The files lie beside home, so comparing the
  // home tree does not see them.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  int status = -1;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid) return {-1, "", "not started"};
  // The child has ended by now, so both files are complete. A signal is reported as shells do it:
  // signal 11 gives 139.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
          keepOut ? ReadFileBytes(out) : "", ReadFileBytes(err)};
}

// Lists the paths below root, not their contents. The iterator gives them in no specified order,
// so sorting is what makes two results comparable.
std::vector<std::string> Tree(const std::string& root) {
  std::vector<std::string> paths;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    paths.push_back(e.path().string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

// The lock held by this process must not hinder the program, and its calls must leave files and
// data as they were. No test clock is set, so the full listing is checked by its number of lines.
TEST(CommandLineProgram, RunsWithoutADisplayBesideTheDesktopInstanceAndChangesNothing) {
  testsupport::TempDir dir;
  const std::string data = dir.File("home/.local/share/deroziri/deroziri.DAT");
  std::filesystem::create_directories(dir.File("home/.local/share/deroziri"));
  TEntryList list;
  for (int i = 0; i < TEntryList::kMaxCount; ++i) {
    list.Append(Entry(("E" + std::to_string(i)).c_str(), "true", At(1, 1, 2027, 0, 0)));
  }
  ASSERT_TRUE(schedule::SaveEntries(nullptr, list, data));
  schedule::WriteLog(nullptr, dir.File("home/.local/share/deroziri/deroziri.LOG"), true,
                     At(21, 12, 2026, 10, 0), "true", false, false);
  // The desktop instance's lock, as it holds it while it runs.
  platform::InstanceLock desktop(dir.File("home/.local/share/deroziri/deroziri.lock"));
  ASSERT_TRUE(desktop.Held());
  const std::string bytes = ReadFileBytes(data);
  // Taken once the files and the lock exist, so a later difference comes from the program runs.
  const std::vector<std::string> before = Tree(dir.File("home"));

  const Result listing = RunProgram(dir, {"--liste"});
  EXPECT_EQ(listing.Status, 0) << listing.Err;
  EXPECT_EQ(listing.Err, "");
  EXPECT_EQ(Lines(listing.Out), TEntryList::kMaxCount + 2u);
  const Result log = RunProgram(dir, {"--protokoll", "1"});
  EXPECT_EQ(log.Status, 0) << log.Err;
  EXPECT_EQ(log.Out, "  Mo 21.12.2026 10:00:00 P true\n");
  EXPECT_EQ(RunProgram(dir, {"--hilfe"}).Status, 0);
  EXPECT_EQ(RunProgram(dir, {"--gibtsnicht"}).Status, 2);
  const Result version = RunProgram(dir, {"--version"});
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Out, std::string("Deroziri ") + DEROZIRI_VERSION + "\n");
  EXPECT_EQ(version.Err, "");
  // Output that cannot be written is no success.
  const Result full = RunProgram(dir, {"--liste"}, "/dev/full");
  EXPECT_EQ(full.Status, 1);
  EXPECT_EQ(full.Err, "deroziri: Die Ausgabe ließ sich nicht schreiben.\n");
  EXPECT_EQ(Tree(dir.File("home")), before);
  EXPECT_EQ(ReadFileBytes(data), bytes);

  // These 461 bytes hold two whole entries and 7 bytes of a third, so the output has 4 lines:
  // heading, two entries and the count.
  testsupport::WriteFileBytes(data, bytes.substr(0, 8 + 223 * 2 + 7));
  const Result damaged = RunProgram(dir, {"--liste"});
  EXPECT_EQ(damaged.Status, 1);
  EXPECT_EQ(Lines(damaged.Out), 4u);
  EXPECT_NE(damaged.Err.find("beschädigt"), std::string::npos) << damaged.Err;

  // Without any of the program's directories, nothing is made.
  std::filesystem::remove_all(dir.File("home"));
  std::filesystem::create_directory(dir.File("home"));
  EXPECT_EQ(RunProgram(dir, {"--liste"}).Out, "Keine Einträge\n");
  EXPECT_EQ(RunProgram(dir, {"--protokoll"}).Status, 0);
  EXPECT_TRUE(Tree(dir.File("home")).empty());
}
#endif

}  // namespace
