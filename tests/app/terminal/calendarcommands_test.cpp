/*
 * Feeds small iCalendar texts through app::ImportCalendar and checks the returned status, both
 * output streams and the data file left behind. Calendar and Event build the text; the fixture's
 * Run writes it to a file and imports it, and Entry reads the list back from disk, so a check sees
 * what was stored and not what was merely reported. The data directory lasts for a whole test, so
 * a second Run meets the entries of the first. Time zone and clock are fixed because past and
 * coming are judged against them.
 */
#include "app/terminal/calendarcommands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "app/common/filenames.h"
#include "platform/core/clock.h"
#include "platform/core/paths.h"
#include "schedule/datafile.h"
#include "schedule/entrylist.h"
#include "support/file_faults.h"
#include "support/home.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// The end line is appended directly, so `events` must be empty or end in its own line break.
std::string Calendar(const std::string& events) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//anderswo//DE\r\n" + events +
         "END:VCALENDAR\r\n";
}

// `more` takes whole property lines, each with its own \r\n, and lands just before END:VEVENT. The
// summary goes in raw, also as part of the UID, so control characters reach the importer as they
// are.
std::string Event(const std::string& summary, const std::string& start,
                  const std::string& more = "") {
  return "BEGIN:VEVENT\r\nUID:" + summary + "@anderswo\r\nSUMMARY:" + summary +
         "\r\nDTSTART;TZID=Europe/Berlin:" + start + "\r\n" + more + "END:VEVENT\r\n";
}

// A calendar from elsewhere imported into a fresh data directory, no desktop
// instance running, on Monday 21 December 2026 at 10:00 in Berlin.
class Import : public testing::Test {
 protected:
  // Both streams are emptied first, so Out and Err speak of the latest import alone; the data file
  // is kept from one call to the next.
  int Run(const std::string& text, bool withPrograms = false) {
    testsupport::WriteFileBytes(file_, text);
    out_.str("");
    err_.str("");
    return app::ImportCalendar(names_, file_, withPrograms, "deroziri", out_, err_);
  }
  // The pointer leads into list_, which the next call replaces: finish with one entry before
  // asking for another. A null result means either that no list was loaded or that the description
  // is not in it.
  const schedule::TEntry* Entry(const char* description) {
    list_ = schedule::LoadEntries(names_.DataFileName);
    return list_ ? list_->FindByDescription(description) : nullptr;
  }
  std::string Out() const { return out_.str(); }
  std::string Err() const { return err_.str(); }

  // Members are built in this order: file_ needs dir_, and names_ asks for the data directory as
  // it is built, so home_ has to stand before it.
  testsupport::ScopedEnv tz_{"TZ", "Europe/Berlin"};
  testsupport::Home home_;
  platform::ScopedTestClock clock_{2026, 12, 21, 10, 0};
  testsupport::TempDir dir_;
  const std::string file_ = dir_.File("termine.ics");
  const app::TFileNames names_ =
      app::MakeFileNames("/usr/bin/deroziri", platform::DataDirectoryPath());
  std::unique_ptr<schedule::TEntryList> list_;
  std::ostringstream out_, err_;
};

TEST_F(Import, AProgramFromACalendarRunsOnlyWhenAskedForAndShowsItsCommand) {
  const std::string program = Event("Sicherung", "20261222T120000",
                                    "DESCRIPTION:rm -rf ~/x\r\nX-DEROZIRI-KIND:PROGRAM\r\n");
  EXPECT_EQ(Run(Calendar(program)), 1);
  EXPECT_EQ(Out(), "");
  EXPECT_THAT(Err(), HasSubstr("Übersprungen: „Sicherung“: Der Termin würde den Befehl „rm -rf "
                               "~/x“ ausführen (X-DEROZIRI-KIND:PROGRAM); Programme nur mit "
                               "--mit-programmen."));
  EXPECT_EQ(Entry("Sicherung"), nullptr);
  // The same text again: the refusal above stored nothing, so the name is still free and only the
  // flag makes the difference.
  EXPECT_EQ(Run(Calendar(program), true), 0) << Err();
  EXPECT_EQ(Out(), "Hinzugefügt: „Sicherung“\n  Befehl: rm -rf ~/x\n");
  ASSERT_NE(Entry("Sicherung"), nullptr);
  EXPECT_EQ(Entry("Sicherung")->IsMessage, 0);
}

// One skipped appointment is enough for status 1, although the other two are saved.
TEST_F(Import, PastAppointmentsNeverFireAtOnce) {
  EXPECT_EQ(Run(Calendar(Event("Vorbei", "20261220T090000") +
                         Event("Jour fixe", "20261130T090000", "RRULE:FREQ=WEEKLY\r\n") +
                         Event("Bald", "20261222T090000"))),
            1);
  EXPECT_THAT(Err(), HasSubstr("Übersprungen: „Vorbei“: Der einmalige Termin ist vorbei "
                               "(20.12.2026 09:00)."));
  EXPECT_EQ(Entry("Vorbei"), nullptr);
  EXPECT_THAT(Out(), HasSubstr("Hinzugefügt: „Jour fixe“\n  Begann am 30.11.2026 09:00; "
                               "versäumte Ausführungen werden nicht nachgeholt.\n"));
  const schedule::TEntry* weekly = Entry("Jour fixe");
  ASSERT_NE(weekly, nullptr);
  // Weekly since 30 November at 09:00, four runs are past by now (30.11., 7.12., 14.12. and
  // 21.12.); any other catch-up mode could start some of them at once.
  EXPECT_TRUE(weekly->CatchUpNone && !weekly->CatchUpLast && !weekly->CatchUpAll);
  // This call reloads the list, so `weekly` must not be used from here on.
  const schedule::TEntry* soon = Entry("Bald");
  ASSERT_NE(soon, nullptr);
  EXPECT_TRUE(soon->CatchUpLast) << "an appointment to come keeps the dialog's default";
}

// The start date is in range; the next run in the year 0 alone gets the whole appointment refused,
// not corrected.
TEST_F(Import, RunsFromTheFileKeepToTheDialogsRanges) {
  EXPECT_EQ(Run(Calendar(Event("Uralt", "20261222T090000",
                               "X-DEROZIRI-CATCHUP:ALL\r\nX-DEROZIRI-LASTRUN:NONE\r\n"
                               "X-DEROZIRI-NEXTRUN:00000101T000000\r\n"))),
            1);
  EXPECT_THAT(Err(), HasSubstr("Übersprungen: „Uralt“: Die nächste Ausführung 01.01.0000 "
                               "00:00 liegt nicht zwischen 1991 und 2099."));
  EXPECT_EQ(Entry("Uralt"), nullptr);
}

TEST_F(Import, WhatIsNotTakenIsNamedInSentences) {
  struct Case {
    const char* Name;
    std::string Text;
    int Status;
    const char* Says;
  } cases[] = {
      {"no events", Calendar(""), 1, "Die Datei enthält keine Termine: "},
      {"a task", Calendar("BEGIN:VTODO\r\nSUMMARY:Steuer\r\nEND:VTODO\r\n"), 1,
       "Übersprungen: „Steuer“: Eine Aufgabe (VTODO) ist kein Termin."},
      {"cancelled", Calendar(Event("Abgesagt", "20261222T090000", "STATUS:CANCELLED\r\n")), 1,
       "Übersprungen: „Abgesagt“: Der Termin ist abgesagt (STATUS:CANCELLED)."},
      {"escapes", Calendar(Event("\x1B]0;pwned\x07\x1B[2J", "20261222T090000", "RRULE:FREQ=X\r\n")),
       1,
       "Übersprungen: „\\x1B]0;pwned\\x07\\x1B[2J“: Eine Wiederholung mit FREQ=X hat kein "
       "Eintrag."},
      {"byte-order mark", "\xEF\xBB\xBF" + Calendar(Event("Mit BOM", "20261222T090000")), 0,
       "Hinzugefügt: „Mit BOM“"},
  };
  // The cases share one data directory. Just the last one stores an entry, and the import after
  // the loop relies on it.
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.Text), c.Status) << c.Name << ": " << Err();
    EXPECT_THAT(Out() + Err(), HasSubstr(c.Says)) << c.Name;
    // A raw escape byte would be obeyed by the terminal, so the name must come out with \x1B
    // spelled as text.
    EXPECT_THAT(Out() + Err(), Not(HasSubstr("\x1B"))) << c.Name;
  }
  // The calendar brought the name, the user chose none.
  EXPECT_EQ(Run(Calendar(Event("Mit BOM", "20261223T090000"))), 1);
  // The other date does not help: the description alone decides. The skip counts as status 1,
  // where --neu answers a taken description with 2.
  EXPECT_THAT(Err(), HasSubstr("Übersprungen: „Mit BOM“: Ein Eintrag dieses Namens ist bereits "
                               "vorhanden."));
}

TEST_F(Import, ADayThatNotEveryMonthHasIsNotShiftedSilently) {
  EXPECT_EQ(Run(Calendar(Event("Miete", "20270131T090000", "RRULE:FREQ=MONTHLY\r\n") +
                         Event("Schalttag", "20280229T090000", "RRULE:FREQ=YEARLY\r\n") +
                         Event("Erster", "20270101T090000", "RRULE:FREQ=MONTHLY\r\n"))),
            1);
  // February 2027 ends on the 28th, so the first repetition after 31 January already has no day to
  // fall on.
  EXPECT_THAT(Err(), HasSubstr("Übersprungen: „Miete“: Der Termin wiederholt sich am 31.; ein "
                               "Eintrag liefe, wo es diesen Tag nicht gibt, Tage später (zuerst "
                               "im Februar 2027)."));
  // 2028 is a leap year and 2029 is not, so the very first yearly repetition fails.
  EXPECT_THAT(Err(), HasSubstr("„Schalttag“: Der Termin wiederholt sich am 29. Februar; ein "
                               "Eintrag liefe, wo es diesen Tag nicht gibt, Tage später (zuerst "
                               "im Februar 2029)."));
  EXPECT_NE(Entry("Erster"), nullptr);
}

// Full: nothing is saved, and that is said once, not once per appointment.
TEST_F(Import, AFullDiskIsSaidOnce) {
  testsupport::ScopedFileFaults full({.WriteBudget = 0});
  EXPECT_EQ(Run(Calendar(Event("Eins", "20261222T090000") + Event("Zwei", "20261223T090000"))), 1);
  // Both appointments are acceptable, yet neither may be reported as added: those lines have to
  // wait until the saving has succeeded.
  EXPECT_EQ(Out(), "");
  EXPECT_THAT(Err(), HasSubstr("deroziri: Die Datendatei ließ sich nicht schreiben ("));
  EXPECT_THAT(Err(), HasSubstr("); nichts geändert: "));
  EXPECT_THAT(Err(), Not(HasSubstr("Hinzugefügt")));
  const std::string said = Err();
  // Counting line ends shows that the reason came once; one per appointment would give two.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
