/*
 * Checks the bytes WriteLog leaves in the log and the boxes it shows when it cannot write. The
 * fixture gives a test its own directory, a log path that does not exist yet and a user interface
 * that records boxes. Failures come from a missing directory, from injected faults and from small
 * mounted disks. The tests look at both sides of a call: the file it leaves, and the number or
 * text of the boxes.
 */
#include "schedule/eventlog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/core/cp1252literal.h"
#include "platform/core/file.h"
#include "support/file_faults.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/tmpfs.h"

namespace {

using schedule::TTimeStamp;
using schedule::WriteLog;
using testsupport::FileMode;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

const std::string Header = "Deroziri Protokolldatei\r\n\r\n";

// Monday 5 April 1993, 14:30.
const TTimeStamp Monday(5, 4, 1993, 14, 30, 0);

class EventLog : public ::testing::Test {
 protected:
  // Has to stand before log_, whose initializer asks it for the path.
  TempDir dir_;
  std::string log_ = dir_.File("deroziri.LOG");
  testsupport::ScriptedUserInterface boxes_;
};

TEST_F(EventLog, NewLogWithKeepLogOffHoldsOnlyItsHeader) {
  WriteLog(&boxes_, log_, false, Monday, "NOTEPAD.EXE", false, false);
  EXPECT_EQ(ReadFileBytes(log_), Header);
  EXPECT_EQ(FileMode(log_), 0600u);
  // The second call finds the log there and must not write the header again.
  WriteLog(&boxes_, log_, false, Monday, "NOTEPAD.EXE", false, false);
  EXPECT_EQ(ReadFileBytes(log_), Header);
  EXPECT_TRUE(boxes_.Boxes.empty());
}

TEST_F(EventLog, LinesFollowTheHeaderColumnByColumn) {
  // The last two arguments pick the columns: the first gives N or P before the text, the second a
  // leading dash or a blank.
  WriteLog(&boxes_, log_, true, Monday, "NOTEPAD.EXE", false, false);
  WriteLog(&boxes_, log_, true, Monday, "NOTEPAD.EXE", false, true);
  // Sunday 5 December 1993 08:05; the weekday comes from the stamp.
  WriteLog(&boxes_, log_, true, TTimeStamp(5, 12, 1993, 8, 5, 0), "Grüße"_cp, true, false);
  WriteLog(&boxes_, log_, true, TTimeStamp(1, 1, 1991, 0, 0, 0), "", true, true);
  // The suffix on the last piece holds for the whole joined literal, so the umlauts are compared
  // as Windows-1252 bytes.
  EXPECT_EQ(ReadFileBytes(log_), Header +
                                     "  Mo 05.04.1993 14:30:00 P NOTEPAD.EXE\r\n"
                                     "- Mo 05.04.1993 14:30:00 P NOTEPAD.EXE\r\n"
                                     "  So 05.12.1993 08:05:00 N Grüße\r\n"
                                     "- Di 01.01.1991 00:00:00 N \r\n"_cp);
  EXPECT_EQ(FileMode(log_), 0600u);
  EXPECT_TRUE(boxes_.Boxes.empty());
}

TEST_F(EventLog, ExistingLogKeepsItsContentAndIsNeverRewritten) {
  WriteFileBytes(log_, "old text without header\r\n");
  WriteLog(&boxes_, log_, false, Monday, "A", false, false);
  EXPECT_EQ(ReadFileBytes(log_), "old text without header\r\n");
  WriteLog(&boxes_, log_, true, Monday, "A", false, false);
  EXPECT_EQ(ReadFileBytes(log_), "old text without header\r\n  Mo 05.04.1993 14:30:00 P A\r\n");
}

TEST_F(EventLog, NewLineReplacesTextFromACtrlZInTheLast128Bytes) {
  const std::string line = "  Mo 05.04.1993 14:30:00 P X\r\n";
  // The 200 bytes are more than the 128 looked through, so there is text before the window that
  // has to be kept. A log of nothing but the mark ends as the bare line, since a log that exists
  // gets no header.
  const std::string filler(200, 'a');
  struct Case {
    std::string Before;
    std::string After;
    const char* Name;
  } cases[] = {
      {"\x1A", line, "only a mark"},
      {Header + "\x1A", Header + line, "mark at the end"},
      {filler + "\x1A" + "tail\x1A" + "more", filler + line, "first mark in the window"},
      // 'b' + 127 bytes: the mark is the 128th byte from the end, still inside.
      {filler + "\x1A" + std::string(127, 'b'), filler + line, "mark 128 bytes from the end"},
      {filler + "\x1A" + std::string(128, 'b'), filler + "\x1A" + std::string(128, 'b') + line,
       "mark before the window stays"},
  };
  for (const auto& c : cases) {
    WriteFileBytes(log_, c.Before);
    WriteLog(&boxes_, log_, true, Monday, "X", false, false);
    EXPECT_EQ(ReadFileBytes(log_), c.After) << c.Name;
  }
}

// The text is in Windows-1252, so a file name with umlauts has to be passed in that code page, not
// as it is on disk.
std::string FailureText(const std::string& text, const std::string& file) {
  return "Beim Schreiben des Protokolls für das Ereignis \""_cp + text + "\" in die Datei " + file +
         "ist ein Fehler aufgetreten";
}

TEST_F(EventLog, FailureIsReportedOnlyWithKeepLogOn) {
  // The directory is not created, so the log cannot be made there. The two calls below differ just
  // in the keep-log argument.
  const std::string missing = dir_.File("no-dir/deroziri.LOG");
  WriteLog(&boxes_, missing, false, Monday, "NOTEPAD.EXE", false, false);
  EXPECT_TRUE(boxes_.Boxes.empty());

  WriteLog(&boxes_, missing, true, Monday, "NOTEPAD.EXE", false, false);
  ASSERT_EQ(boxes_.Boxes.size(), 1u);
  EXPECT_EQ(boxes_.Boxes[0].Text, FailureText("NOTEPAD.EXE", missing));
  EXPECT_EQ(boxes_.Boxes[0].Caption, "Deroziri - Fehlerinformation");
  EXPECT_EQ(boxes_.Boxes[0].Style, platform::MB_ICONERROR);
}

TEST_F(EventLog, FileNameIsShownInWindows1252) {
  const std::string missing = dir_.File("März/deroziri.LOG");  // UTF-8 "März"
  WriteLog(&boxes_, missing, true, Monday, "Nachricht", true, false);
  ASSERT_EQ(boxes_.Boxes.size(), 1u);
  EXPECT_EQ(boxes_.Boxes[0].Text, FailureText("Nachricht", dir_.File("März/deroziri.LOG"_cp)));
}

TEST_F(EventLog, FailedWritesAreReported) {
  // A failed write takes back what it wrote: a torn header would stay for
  // good, a torn line would run into the next one.
  struct Case {
    // The first number is how many bytes get through before writing fails. On a new log 0 stops
    // the 27-byte header, 5 cuts it, and 27 lets it through and stops the line; with the header
    // already there, 5 cuts the line.
    platform::FileFaults Faults;
    bool LogExists;
    const char* Name;
    bool LogAfter;  // false: no log file afterwards, else just the header
  } cases[] = {
      {{0, platform::FileStatus::NoSpace, false}, false, "header cannot be written", false},
      {{5, platform::FileStatus::NoSpace, false}, false, "header cut short", false},
      {{static_cast<long long>(Header.size()), platform::FileStatus::NoSpace, false},
       false,
       "line cannot be written",
       true},
      {{5, platform::FileStatus::AccessError, false}, true, "line cut short", true},
      {{-1, platform::FileStatus::NoSpace, true}, true, "log cannot be opened", true},
  };
  for (auto& c : cases) {
    boxes_.Boxes.clear();
    std::remove(log_.c_str());
    if (c.LogExists) WriteFileBytes(log_, Header);
    {
      // The faults end with this block, because the checks below read the log and the next case
      // writes one.
      testsupport::ScopedFileFaults faults(c.Faults);
      WriteLog(&boxes_, log_, true, Monday, "NOTEPAD.EXE", false, false);
    }
    ASSERT_EQ(boxes_.Boxes.size(), 1u) << c.Name;
    EXPECT_EQ(boxes_.Boxes[0].Text, FailureText("NOTEPAD.EXE", log_)) << c.Name;
    if (c.LogAfter) {
      EXPECT_EQ(ReadFileBytes(log_), Header) << c.Name;
    } else {
      EXPECT_FALSE(platform::FileExists(log_)) << c.Name;
    }
  }
  // With the space back, the next event gets a whole line of its own.
  WriteLog(&boxes_, log_, true, Monday, "NOTEPAD.EXE", false, false);
  EXPECT_EQ(ReadFileBytes(log_), Header + "  Mo 05.04.1993 14:30:00 P NOTEPAD.EXE\r\n");
}

TEST(EventLogDisk, FullAndReadOnlyDisksAreReported) {
  testsupport::ScriptedUserInterface boxes;
  testsupport::ScopedTmpfs full(4);
  if (!full.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  // The filler takes the space first, so the log's header finds none.
  WriteFileBytes(full.File("filler"), std::string(64 * 1024, 'x'));
  const std::string log = full.File("deroziri.LOG");
  WriteLog(&boxes, log, true, Monday, "NOTEPAD.EXE", false, false);
  EXPECT_EQ(boxes.Boxes.size(), 1u);
  EXPECT_FALSE(platform::FileExists(log)) << "no headless log is left behind";

  testsupport::ScopedTmpfs readOnly(64);
  // The log has to be in place before the disk turns read-only.
  WriteFileBytes(readOnly.File("deroziri.LOG"), Header);
  ASSERT_TRUE(readOnly.MakeReadOnly());
  WriteLog(&boxes, readOnly.File("deroziri.LOG"), true, Monday, "NOTEPAD.EXE", false, false);
  // Counts on from the box of the full disk, as both parts share one recorder.
  EXPECT_EQ(boxes.Boxes.size(), 2u);
  EXPECT_EQ(ReadFileBytes(readOnly.File("deroziri.LOG")), Header);
}

TEST_F(EventLog, NestedCallFromTheFailureBoxWritesItsOwnLine) {
  const std::string missing = dir_.File("no-dir/deroziri.LOG");
  // Runs while the outer WriteLog is still at its failure box. The inner call has another path,
  // which can be written, so one box in all is right, and the outer text must not get into this
  // log.
  boxes_.OnShow = [&](const testsupport::ScriptedUserInterface::Shown&) {
    WriteLog(&boxes_, log_, true, Monday, "nested", true, false);
  };
  WriteLog(&boxes_, missing, true, Monday, "outer", false, false);
  EXPECT_EQ(boxes_.Boxes.size(), 1u);
  EXPECT_EQ(ReadFileBytes(log_), Header + "  Mo 05.04.1993 14:30:00 N nested\r\n");
}

}  // namespace
