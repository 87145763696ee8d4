/*
 * Runs the folder mirror against a real temporary directory and checks both sides after each
 * round: the entry list in memory and the event files on disk. The fixture holds the list, the
 * mirror's state and the context, and a round hands all three to SyncMirror, so what one round
 * records in the state decides how the next one reads a difference. A typical test fills the list
 * or the folder, runs a round to set the common ground, changes one side or both, and runs again.
 * The last tests check the state's text form without any folder.
 */
#include "calendar/mirror.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "calendar/mirrorstate.h"
#include "platform/core/codepage.h"
#include "platform/core/text.h"
#include "schedule/entry.h"
#include "schedule/entrylist.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using calendar::TMirrorReport;
using schedule::TEntry;
using schedule::TEntryList;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// An event as an entry, as plainly as the mirror needs: the checks of the
// entry dialog are the caller's (app/common), the duplicate check is kept.
calendar::TTaken Take(const schedule::TCalendarEntry& e, const TEntryList& list,
                      const std::string& replacing) {
  // Converted before the lookup, because the list is searched with, and the entry built from, the
  // Windows-1252 form and not the UTF-8 of the event.
  const std::string description = platform::Utf8ToCp1252(e.Summary);
  // An entry that is being replaced may keep its own description, so that one is not looked up. An
  // entry held out for an open dialog still occupies its description, although it is not in the
  // list just then.
  if (description != replacing &&
      (list.FindByDescription(description) || list.FindHeldOut(description)))
    return std::string("Beschreibung vergeben");
  const auto& f = e.FirstRun;
  const auto& d = e.Days;
  // An event without a catch-up value counts as 1: the comparisons with 0 and 2 are false for an
  // empty optional, and value_or(1) makes the middle flag true. So 0, 1, 2 or none sets exactly
  // one of the three flags. A missing Minimized likewise counts as true.
  return std::make_unique<TEntry>(
      description, platform::Utf8ToCp1252(e.Command), static_cast<uint8_t>(f.Hour),
      static_cast<uint8_t>(f.Minute), f.Day, f.Month, f.Year, d[0], d[1], d[2], d[3], d[4], d[5],
      d[6], e.CatchUp == 0, e.CatchUp.value_or(1) == 1, e.CatchUp == 2, e.IsMessage, !e.IsMessage,
      e.Minimized.value_or(true), e.Count, e.Unit);
}

// A message entry first due on Monday 21 December 2026 at 12:30, two and a half hours after the
// fixture's present. The flags follow the same constructor order as in Take: five days on and two
// off, the middle catch-up choice, message and not program, minimized. Other tests rely on these
// values, above all the one that writes the same entry out by hand as an event.
std::unique_ptr<TEntry> Message(const char* description, const char* text, int16_t unit = 3) {
  return std::make_unique<TEntry>(description, text, 12, 30, 21, 12, 2026, true, true, true, true,
                                  true, false, false, false, true, false, true, false, true, 1,
                                  unit);
}

// The lines passed in must each end in CRLF, since END:VEVENT follows them directly. The stamp is
// constant, so two calls with the same arguments give the same bytes.
std::string EventFile(const std::string& uid, const std::string& lines) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//anderswo//DE\r\nBEGIN:VEVENT\r\nUID:" + uid +
         "\r\nDTSTAMP:20261201T000000Z\r\n" + lines + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// Fixture for one mirrored folder that starts empty, with an empty list and an empty state. The
// folder is a subdirectory of the temporary directory, so a test can also place files beside it
// and see whether they are touched.
class Mirror : public testing::Test {
 protected:
  Mirror() {
    folder = dir.File("kalender");
    fs::create_directory(folder);
    context.Folder = folder;
    context.Stamp = "20261221T090000Z";
    // Every round takes place at this moment, which is what makes the expected next runs
    // constants: an event at 09:30 is already past today, one at 11:00 is still to come.
    context.Now = schedule::TTimeStamp(21, 12, 2026, 10, 0, 0);
    context.Take = Take;
  }

  // List and state are changed in place, so consecutive calls act as consecutive rounds of one
  // running program. Context fields that a test sets, such as Renamed or ListDamaged, stay set
  // until the test changes them.
  TMirrorReport Round() { return calendar::SyncMirror(list, state, context); }

  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    // Directory iteration has no defined order; sorting lets the tests compare whole name lists
    // and makes Described return the same file each time.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Path(const std::string& name) const { return folder + "/" + name; }
  // Written as a sync tool writes: a new file renamed into place.
  void Put(const std::string& name, const std::string& bytes) {
    // The unfinished bytes only ever stand under a name beginning with a dot and not under the
    // final one. No round runs between the write and the rename, so the mirror sees the old file
    // or the complete new one.
    WriteFileBytes(Path(".tmp-" + name), bytes);
    fs::rename(Path(".tmp-" + name), Path(name));
  }
  // The file of the message "Zeit" as another program changed it ("Dort").
  std::string Elsewhere(const std::string& name) const {
    std::string bytes = ReadFileBytes(Path(name));
    // Replaces exactly the 16 characters of DESCRIPTION:Zeit. The file must contain them: if find
    // fails, replace throws, so this only suits entries whose text begins with "Zeit".
    bytes.replace(bytes.find("DESCRIPTION:Zeit"), 16, "DESCRIPTION:Dort");
    return bytes;
  }
  // Finds the file by its SUMMARY line, including the line end, so that a longer description with
  // the same beginning does not match. Returns an empty name if there is none, and Path would then
  // give the folder itself; where that matters, check the result first.
  std::string Described(const char* description) const {
    for (const std::string& name : Files())
      if (ReadFileBytes(Path(name)).find(std::string("SUMMARY:") + description + "\r\n") !=
          std::string::npos)
        return name;
    return {};
  }

  testsupport::TempDir dir;
  std::string folder;
  TEntryList list;
  calendar::TMirrorState state;
  calendar::TMirrorContext context;
};

TEST_F(Mirror, EachEntryIsOneFileWithoutItsRunsAndOwnWritesDoNotComeBack) {
  list.Append(Message("Pause", "Zeit für die Pause"));
  list.Append(Message("Wasser", "Ein Glas Wasser"));
  const TMirrorReport first = Round();
  EXPECT_TRUE(first.Available);
  EXPECT_EQ(first.Written, 2);
  ASSERT_EQ(Files().size(), 2u);
  const std::string text = ReadFileBytes(Path(Described("Pause")));
  EXPECT_THAT(text, HasSubstr("BEGIN:VCALENDAR\r\n"));
  // The first and the last occurrence are the same one, so there is no second event in the file.
  EXPECT_EQ(text.find("BEGIN:VEVENT"), text.rfind("BEGIN:VEVENT")) << "one event per file";
  EXPECT_THAT(text, Not(HasSubstr("X-DEROZIRI-LASTRUN")));
  EXPECT_THAT(text, Not(HasSubstr("X-DEROZIRI-NEXTRUN")));
  EXPECT_THAT(Described("Pause"), testing::EndsWith("@deroziri.ics"));

  // A run moves the entry's runs on: nothing mirrored changed.
  schedule::CopyStamp(list.EntryAt(0)->LastRun, schedule::TTimeStamp(21, 12, 2026, 12, 30, 0));
  list.EntryAt(0)->Advance();
  const TMirrorReport second = Round();
  EXPECT_EQ(second.Written, 0);
  EXPECT_FALSE(second.ListChanged());
  EXPECT_EQ(list.Count(), 2);
}

TEST_F(Mirror, FilesFromOutsideComeInChangeAndGo) {
  // The event starts on the 20th at 09:30 and repeats daily. At 10:00 on the 21st both of those
  // runs are past, so the next one must be the 22nd at 09:30, with no last run.
  Put("khal-1.ics", EventFile("khal-1",
                              "DTSTART:20261220T093000\r\nRRULE:FREQ=DAILY\r\n"
                              "SUMMARY:Aus khal\r\n"));
  TMirrorReport r = Round();
  EXPECT_THAT(r.Added, ElementsAre("Aus khal"));
  ASSERT_EQ(list.Count(), 1);
  // Runs before now are not owed here: the next run is the first from now on.
  EXPECT_EQ(list.At(0).NextRun, schedule::TTimeStamp(22, 12, 2026, 9, 30, 0));
  EXPECT_TRUE(list.At(0).LastRun.IsZero());
  EXPECT_THAT(Files(), ElementsAre("khal-1.ics")) << "a taken file is not written anew";

  // The same event written again by a sync tool: the entry keeps its runs.
  list.EntryAt(0)->Advance();
  const schedule::TTimeStamp advanced = list.At(0).NextRun;
  // The extra X-OTHER line changes the bytes of the file but nothing the entry is made of. If the
  // mirror replaced the entry for any change of bytes, the advanced next run would be lost.
  Put("khal-1.ics", EventFile("khal-1",
                              "DTSTART:20261220T093000\r\nRRULE:FREQ=DAILY\r\n"
                              "SUMMARY:Aus khal\r\nX-OTHER:1\r\n"));
  r = Round();
  EXPECT_FALSE(r.ListChanged());
  EXPECT_EQ(list.At(0).NextRun, advanced);

  Put("khal-1.ics", EventFile("khal-1",
                              "DTSTART:20261220T103000\r\nRRULE:FREQ=DAILY\r\n"
                              "SUMMARY:Aus khal\r\n"));
  r = Round();
  EXPECT_THAT(r.Updated, ElementsAre("Aus khal"));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.At(0).FirstRun.Hour, 10);

  // The entry came from this file and was not changed here since the last round, so the missing
  // file means a deletion elsewhere and the entry goes too.
  fs::remove(Path("khal-1.ics"));
  r = Round();
  EXPECT_THAT(r.Removed, ElementsAre("Aus khal"));
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(Mirror, AnEntryWhoseDialogIsOpenIsLeftUntilItCloses) {
  list.Append(Message("Pause", "Zeit"));
  Round();
  const std::string file = Described("Pause");
  fs::remove(Path(file));
  // This is the state of an entry with its dialog open: out of the list, registered as held out,
  // and still owned by the caller. The round must put the removal off, neither reporting it nor
  // forgetting it.
  std::unique_ptr<TEntry> held = list.RemoveByDescription("Pause");
  list.HoldOut(held.get());
  TMirrorReport r = Round();
  EXPECT_TRUE(r.Deferred);
  EXPECT_THAT(r.Removed, IsEmpty());
  // The hold is ended before the move, because held.get() is null once the list has taken the
  // entry over.
  list.EndHold(held.get());
  list.Append(std::move(held));
  r = Round();
  EXPECT_THAT(r.Removed, ElementsAre("Pause"));
}

TEST_F(Mirror, DeletedHereRemovesOnlyItsOwnFile) {
  list.Append(Message("Pause", "Zeit"));
  // An all-day event has no time of day to run at, so it is skipped with a reason and its file
  // stays where it is.
  Put("ganztags.ics", EventFile("g", "DTSTART;VALUE=DATE:20261224\r\nSUMMARY:Heiligabend\r\n"));
  TMirrorReport r = Round();
  ASSERT_EQ(r.Skipped.size(), 1u);
  EXPECT_EQ(r.Skipped[0].Name, "Heiligabend");
  EXPECT_THAT(r.Skipped[0].Reason, HasSubstr("ganztägig"));
  EXPECT_EQ(Files().size(), 2u);
  const std::string skipped = ReadFileBytes(Path("ganztags.ics"));

  // The entry is gone while its file is unchanged since the last round, which the mirror reads as
  // a deletion here. Only the file recorded for that entry may go; the skipped one has to keep its
  // bytes.
  list.RemoveByDescription("Pause");
  r = Round();
  EXPECT_EQ(r.Deleted, 1);
  EXPECT_THAT(r.Skipped, IsEmpty()) << "a skipped file is named once";
  EXPECT_THAT(Files(), ElementsAre("ganztags.ics"));
  EXPECT_EQ(ReadFileBytes(Path("ganztags.ics")), skipped) << "a foreign file is never rewritten";
}

TEST_F(Mirror, WhatADamagedDataFileLostComesBackFromTheFolder) {
  list.Append(Message("Pause", "Zeit"));
  list.Append(Message("Wasser", "trinken"));
  Round();
  list.RemoveByDescription("Wasser");  // the damage cut it off
  // Without this flag the same situation is a deletion here, and the file of "Wasser" would be
  // removed as in the test above. With it, an entry missing from the list is evidence of loss, so
  // the file brings it back.
  context.ListDamaged = true;
  const TMirrorReport r = Round();
  EXPECT_THAT(r.Added, ElementsAre("Wasser"));
  EXPECT_EQ(r.Deleted, 0);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(Files().size(), 2u);
}

TEST_F(Mirror, WhenBothChangedTheChangeHereWinsAndNothingIsDoubled) {
  list.Append(Message("Pause", "Zeit"));
  Round();
  const std::string file = Described("Pause");
  const std::string there = Elsewhere(file);
  // From here both sides differ from what the first round recorded: the file says "Dort", the
  // entry "Hier". The list wins, the file is rewritten under the same name, and the overridden
  // change is reported as a conflict.
  Put(file, there);
  std::unique_ptr<TEntry> changed = Message("Pause", "Hier");
  list.RemoveByDescription("Pause");
  list.Append(std::move(changed));
  const TMirrorReport r = Round();
  EXPECT_THAT(r.Conflicts, ElementsAre("Pause"));
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(platform::FieldText(list.At(0).Command), "Hier");
  EXPECT_THAT(ReadFileBytes(Path(file)), HasSubstr("DESCRIPTION:Hier\r\n"));
  EXPECT_EQ(Files().size(), 1u);
}

// Renamed here (a new description, so a new file name and UID) while the
// folder did something to the entry's file: one entry, the one renamed here,
// in one file; a change there loses to it and is named.
TEST_F(Mirror, AnEntryRenamedHereIsOneEntryWhateverTheFolderDid) {
  enum class There { Nothing, Changed, Removed, Moved, MovedAndChanged };
  const struct {
    There there;
    std::vector<const char*> names;  // the descriptions it had here, in turn
    bool conflict;
  } cases[] = {
      {There::Nothing, {"Pause", "Hier"}, false},
      {There::Changed, {"Pause", "Hier"}, true},
      {There::Removed, {"Pause", "Hier"}, false},
      {There::Changed, {"Pause", "Zwischen", "Hier"}, true},
      {There::Moved, {"Pause", "Hier"}, false},
      {There::MovedAndChanged, {"Pause", "Hier"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.there) << " " << c.names.size());
    // Each case starts from nothing. Files, entries, state and noted renames are all cleared,
    // since a leftover record would make the next first round look like a later one.
    for (const std::string& name : Files()) fs::remove(Path(name));
    while (list.Count() > 0) list.RemoveByDescription(platform::FieldText(list.At(0).Description));
    state = {};
    context.Renamed.clear();
    list.Append(Message("Pause", "Zeit"));
    Round();
    const std::string file = Described("Pause");
    ASSERT_FALSE(file.empty());
    // Read before the folder is changed, because the removed and moved cases no longer have the
    // file under this name.
    const std::string there = Elsewhere(file);
    if (c.there == There::Changed) Put(file, there);
    if (c.there == There::Removed) fs::remove(Path(file));
    if (c.there == There::Moved) fs::rename(Path(file), Path("verschoben.ics"));
    if (c.there == There::MovedAndChanged) {
      fs::remove(Path(file));
      Put("verschoben.ics", there);
    }
    // A rename is a removal, a new entry and a note of the old and new description. For "Pause",
    // "Zwischen", "Hier" the loop runs twice and the notes join to one from "Pause" to "Hier", the
    // only description the first round's record knows being "Pause".
    for (std::size_t i = 1; i < c.names.size(); ++i) {
      list.RemoveByDescription(c.names[i - 1]);
      list.Append(Message(c.names[i], "Zeit"));
      calendar::NoteRename(context.Renamed, c.names[i - 1], c.names[i]);
    }
    const TMirrorReport r = Round();
    EXPECT_EQ(list.Count(), 1);
    EXPECT_NE(list.FindByDescription("Hier"), nullptr);
    EXPECT_EQ(platform::FieldText(list.At(0).Command), "Zeit");
    EXPECT_EQ(r.Conflicts,
              c.conflict ? std::vector<std::string>{"Hier"} : std::vector<std::string>{});
    ASSERT_EQ(Files().size(), 1u);
    EXPECT_EQ(Files()[0], Described("Hier"));
    EXPECT_THAT(ReadFileBytes(Path(Files()[0])), HasSubstr("DESCRIPTION:Zeit\r\n"));
    // And it stays so.
    context.Renamed.clear();
    const TMirrorReport next = Round();
    EXPECT_FALSE(next.ListChanged());
    EXPECT_EQ(next.Written + next.Deleted, 0);
  }
}

// NoteRename keeps one step from the oldest description to the newest. A to B and then B to C
// becomes A to C, while X to Y stays separate. When C becomes A again, the entry is back at its
// first description and the note disappears.
TEST(MirrorRename, ASecondRenameFollowsTheFirst) {
  std::map<std::string, std::string> renamed;
  calendar::NoteRename(renamed, "A", "B");
  calendar::NoteRename(renamed, "B", "C");
  calendar::NoteRename(renamed, "X", "Y");
  EXPECT_EQ(renamed, (std::map<std::string, std::string>{{"A", "C"}, {"X", "Y"}}));
  calendar::NoteRename(renamed, "C", "A");
  EXPECT_EQ(renamed, (std::map<std::string, std::string>{{"X", "Y"}}));
}

// A sync tool that moves a file within the folder moves no entry: it keeps
// its runs, and one deleted here meanwhile does not come back.
TEST_F(Mirror, AFileMovedWithinTheFolderIsTheSameEntry) {
  list.Append(Message("Pause", "Zeit"));
  list.Append(Message("Wasser", "trinken"));
  Round();
  list.EntryAt(0)->Advance();
  const schedule::TTimeStamp advanced = list.At(0).NextRun;
  // The two files move in different ways: "Pause" is renamed and stays the same file on disk,
  // while "Wasser" is removed and written anew with the same bytes. The mirror must recognise both
  // under their new names.
  fs::rename(Path(Described("Pause")), Path("pause-neu.ics"));
  const std::string water = ReadFileBytes(Path(Described("Wasser")));
  fs::remove(Path(Described("Wasser")));
  Put("wasser-neu.ics", water);
  // Deleted here while its file moved there: the deletion has to reach the file under the new
  // name, or the next step would add "Wasser" as a new entry.
  list.RemoveByDescription("Wasser");
  const TMirrorReport r = Round();
  EXPECT_FALSE(r.ListChanged());
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.At(0).NextRun, advanced);
  EXPECT_THAT(Files(), ElementsAre("pause-neu.ics"));
}

TEST_F(Mirror, TheSameEntryFromAnotherMachineIsOneEntry) {
  list.Append(Message("Pause", "Zeit"));
  // The other machine's file of the entry it has too: not yet known here.
  Put("anderswo@deroziri.ics",
      EventFile("anderswo@deroziri",
                "DTSTART:20261221T123000\r\nRRULE:FREQ=DAILY;INTERVAL=1\r\n"
                "SUMMARY:Pause\r\nDESCRIPTION:Zeit\r\nX-DEROZIRI-KIND:MESSAGE\r\n"
                "X-DEROZIRI-CATCHUP:LAST\r\nX-DEROZIRI-MINIMIZED:TRUE\r\n"
                "X-DEROZIRI-DAYS:MO\\,TU\\,WE\\,TH\\,FR\r\n"));
  const TMirrorReport r = Round();
  EXPECT_FALSE(r.ListChanged());
  EXPECT_EQ(r.Written, 0);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_THAT(Files(), ElementsAre("anderswo@deroziri.ics"));
}

TEST_F(Mirror, AProgramFromTheFolderWaitsForTheUsersWord) {
  const std::string program =
      EventFile("p",
                "DTSTART:20261221T110000\r\nSUMMARY:Sicherung\r\nDESCRIPTION:rsync -a /a /b\r\n"
                "X-DEROZIRI-KIND:PROGRAM\r\nX-DEROZIRI-NEXTRUN:20261221T100000\r\n"
                "X-DEROZIRI-LASTRUN:NONE\r\n");
  Put("p.ics", program);
  // A program is not taken into the list by itself. It is reported as waiting, with its command,
  // in each round until that command is confirmed.
  TMirrorReport r = Round();
  ASSERT_EQ(r.Waiting.size(), 1u);
  EXPECT_EQ(r.Waiting[0].Command, "rsync -a /a /b");
  EXPECT_EQ(list.Count(), 0);
  r = Round();
  EXPECT_EQ(r.Waiting.size(), 1u) << "it keeps waiting";
  EXPECT_EQ(list.Count(), 0);

  // Confirming needs the exact command that waits. It only marks the state; the entry appears with
  // the next round.
  EXPECT_FALSE(calendar::ConfirmWaiting(state, "p.ics", "rm -rf /")) << "only what was shown";
  EXPECT_TRUE(calendar::ConfirmWaiting(state, "p.ics", "rsync -a /a /b"));
  r = Round();
  EXPECT_THAT(r.Added, ElementsAre("Sicherung"));
  ASSERT_EQ(list.Count(), 1);
  // The calendar's run times are not taken: the entry runs from its DTSTART.
  EXPECT_EQ(list.At(0).NextRun, schedule::TTimeStamp(21, 12, 2026, 11, 0, 0));

  // Another time, the same command: no question. Another command: the
  // entry keeps the confirmed one until the new one is confirmed.
  std::string later = program;
  later.replace(later.find("T110000"), 7, "T113000");
  Put("p.ics", later);
  r = Round();
  EXPECT_THAT(r.Waiting, IsEmpty());
  EXPECT_EQ(list.At(0).FirstRun.Minute, 30);
  std::string other = later;
  other.replace(other.find("rsync -a /a /b"), 14, "rm -rf ~/b");
  Put("p.ics", other);
  r = Round();
  ASSERT_EQ(r.Waiting.size(), 1u);
  EXPECT_EQ(r.Waiting[0].Command, "rm -rf ~/b");
  EXPECT_EQ(platform::FieldText(list.At(0).Command), "rsync -a /a /b");
  EXPECT_TRUE(calendar::ConfirmWaiting(state, "p.ics", "rm -rf ~/b"));
  r = Round();
  EXPECT_THAT(r.Updated, ElementsAre("Sicherung"));
  EXPECT_EQ(platform::FieldText(list.At(0).Command), "rm -rf ~/b");
}

TEST_F(Mirror, HostileFilesAreLeftAloneAndNothingLeavesTheFolder) {
  const std::string outside = dir.File("draussen.ics");
  WriteFileBytes(outside, EventFile("o", "DTSTART:20261221T110000\r\nSUMMARY:Draussen\r\n"));
  fs::create_symlink(outside, Path("link.ics"));
  // The padding alone is as long as the limit, so the complete file is certainly above it.
  Put("huge.ics", EventFile("h", "DTSTART:20261221T110000\r\nSUMMARY:Gross\r\nX-PAD:" +
                                     std::string(calendar::kMaxEventBytes, 'x') + "\r\n"));
  Put("damaged.ics", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:Halb\r\n");
  Put("evil.ics", EventFile("../../../evil", "DTSTART:20261222T110000\r\nSUMMARY:Boese\r\n"));
  fs::create_directory(Path("dir.ics"));
  TMirrorReport r = Round();
  EXPECT_THAT(r.Added, ElementsAre("Boese"));
  EXPECT_EQ(r.Skipped.size(), 2u);  // huge and damaged; the link and the folder are no files
  for (const auto& s : r.Skipped) EXPECT_THAT(s.File, testing::AnyOf("huge.ics", "damaged.ics"));
  // Changed here: written back under its own name, with its own UID.
  std::unique_ptr<TEntry> changed = Message("Boese", "anders", 0);
  list.RemoveByDescription("Boese");
  list.Append(std::move(changed));
  r = Round();
  EXPECT_EQ(r.Written, 1);
  EXPECT_THAT(ReadFileBytes(Path("evil.ics")), HasSubstr("UID:../../../evil\r\n"));
  EXPECT_FALSE(fs::exists(dir.File("evil")));
  EXPECT_FALSE(fs::exists(dir.Path() + "/../evil"));
  EXPECT_EQ(ReadFileBytes(outside).find("Boese"), std::string::npos);
  EXPECT_TRUE(fs::is_symlink(Path("link.ics")));
  EXPECT_EQ(list.Count(), 1);
}

TEST_F(Mirror, AFileWrittenInPlaceIsTakenOnceItIsWhole) {
  const std::string whole =
      EventFile("w", "DTSTART:20261222T110000\r\nSUMMARY:Langsam\r\nDESCRIPTION:geschrieben\r\n");
  // A writer that does not rename: the round finds the first half.
  WriteFileBytes(Path("langsam.ics"), whole.substr(0, whole.size() / 2));
  TMirrorReport r = Round();
  EXPECT_EQ(r.Skipped.size(), 1u);
  EXPECT_EQ(list.Count(), 0);
  WriteFileBytes(Path("langsam.ics"), whole);
  r = Round();
  EXPECT_THAT(r.Added, ElementsAre("Langsam"));
  EXPECT_EQ(ReadFileBytes(Path("langsam.ics")), whole);
}

// Made readable again (chmod), a file keeps its modification time: it is
// read then all the same, and named only once while it cannot be.
TEST_F(Mirror, AFileThatTurnsReadableAgainIsRead) {
  // Permission bits do not stop root from reading, so the rounds below would not find an
  // unreadable file.
  if (geteuid() == 0) GTEST_SKIP() << "root reads everything";
  list.Append(Message("Pause", "Zeit"));
  Round();
  const std::string pause = Described("Pause");
  const std::string there = Elsewhere(pause);
  Put(pause, there);
  Put("fremd.ics", EventFile("f", "DTSTART:20261222T110000\r\nSUMMARY:Fremd\r\n"));
  // One file belongs to a known entry and carries a pending change, the other is new. Neither may
  // be taken for deleted while it cannot be read, so "Pause" stays in the list as it was.
  for (const std::string& name : {pause, std::string("fremd.ics")})
    fs::permissions(Path(name), fs::perms::none);
  TMirrorReport r = Round();
  EXPECT_EQ(r.Skipped.size(), 2u);
  EXPECT_FALSE(r.ListChanged());
  r = Round();
  EXPECT_THAT(r.Skipped, IsEmpty());
  for (const std::string& name : {pause, std::string("fremd.ics")})
    fs::permissions(Path(name), fs::perms::owner_read | fs::perms::owner_write);
  r = Round();
  EXPECT_THAT(r.Added, ElementsAre("Fremd"));
  EXPECT_THAT(r.Updated, ElementsAre("Pause"));
  EXPECT_EQ(platform::FieldText(list.FindByDescription("Pause")->Command), "Dort");
}

TEST_F(Mirror, AFolderThatCannotBeReadChangesNothing) {
  list.Append(Message("Pause", "Zeit"));
  Round();
  const std::string before = state.Text();
  // A missing folder must not look like a folder whose files were all deleted. The round reports
  // it as unavailable and leaves both the list and the state text alone, so the entries survive
  // until the folder is back.
  fs::remove_all(folder);
  TMirrorReport r = Round();
  EXPECT_FALSE(r.Available);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(state.Text(), before);
  if (geteuid() != 0) {  // root reads everything
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::none);
    r = Round();
    EXPECT_FALSE(r.Available);
    EXPECT_EQ(list.Count(), 1);
  }
}

TEST(MirrorState, TextReadsBackAndADamagedOneIsEmpty) {
  calendar::TMirrorState state;
  state.Folder = "/home/anna/kalender";
  calendar::TMirrorRecord r;
  r.Uid = "abc@deroziri";
  r.Identity = {true, 64768, 123456, 512, 0, 1766310000, 999999999, 0, 0};
  // The top bit is set, so the number only survives if it is written and read as a full unsigned
  // 64-bit value.
  r.FileHash = 0xfedcba9876543210ull;
  r.EntryHash = 42;
  r.Confirmed = 7;
  // The literal is split because the e is a hex digit and would otherwise be read as part of the
  // \xdf escape. The description holds bytes outside ASCII and a tab, and both must survive the
  // text form.
  r.Description =
      "Gr\xfc\xdf"
      "e\tmit Tab";
  state.Records["abc@deroziri.ics"] = r;
  r.State = calendar::TMirrorRecord::Kind::Waiting;
  state.Records["w.ics"] = r;
  const std::string text = state.Text();
  const auto back = calendar::TMirrorState::Parse(text, "/home/anna/kalender");
  ASSERT_EQ(back.Records.size(), 2u);
  EXPECT_EQ(back.Text(), text);
  // A state counts only for the folder it was written for; asked for another one, Parse gives no
  // records.
  EXPECT_TRUE(calendar::TMirrorState::Parse(text, "/anderswo").Records.empty());
  // A cut-off end, an extra line after valid ones and plain nonsense each cost all records. Parse
  // does not keep the readable part, which would leave the mirror with half its knowledge.
  for (const std::string& damaged :
       {text.substr(0, text.size() - 5) + "zz\n", text + "x\ty\n", std::string("Unsinn\n")})
    EXPECT_TRUE(calendar::TMirrorState::Parse(damaged, "/home/anna/kalender").Records.empty())
        << damaged;
}

// The renames not yet carried out go with the records; a state written
// before there were any reads as it did.
TEST(MirrorState, RenamesReadBackAndAnOlderTextStillReads) {
  calendar::TMirrorState state{"/home/anna/kalender", {}, {}};
  state.Records["z.ics"].Description = "Zahnarzt";
  // Taken before any rename is set, so it stands for the text without renames. The longer text
  // must begin with exactly these bytes, which means the renames come after the records and do not
  // change how those are written.
  const std::string older = state.Text();
  state.Renamed = {{"Zahnarzt", "Praxis\tneu"}, {"Gr\xfc\xdf", "Hallo"}};
  const std::string text = state.Text();
  EXPECT_EQ(text.substr(0, older.size()), older);
  const auto back = calendar::TMirrorState::Parse(text, "/home/anna/kalender");
  EXPECT_EQ(back.Records.size(), 1u);
  EXPECT_EQ(back.Renamed, state.Renamed);
  EXPECT_EQ(back.Text(), text);
  const auto old = calendar::TMirrorState::Parse(older, "/home/anna/kalender");
  EXPECT_EQ(old.Records.size(), 1u);
  EXPECT_TRUE(old.Renamed.empty());
  // Each variant spoils only the rename part at the end, and still the records before it are
  // dropped as well: the text is accepted as a whole or not at all.
  for (const std::string& damaged : {text.substr(0, text.size() - 2) + "z\n", text + "\tzz\t00\n",
                                     text + "\t00\n", text + "\t00\t00\t00\n"}) {
    const auto none = calendar::TMirrorState::Parse(damaged, "/home/anna/kalender");
    EXPECT_TRUE(none.Records.empty()) << damaged;
    EXPECT_TRUE(none.Renamed.empty()) << damaged;
  }
}

}  // namespace
