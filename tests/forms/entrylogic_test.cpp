/*
 * Exercises the logic behind the entry dialogs without opening a window. The record tests follow
 * one path: a Fill function writes into a dialog record, and EntryFromData builds a new TEntry
 * from it. The typed tests take the other: a TEntryForm of plain strings goes through
 * AcceptEntryForm, which gives back either an entry or a refusal naming the field and the reason.
 * ViewTexts turns an entry into display strings, which FillViewData then cuts to fit its record.
 * Literals marked _cp are Windows-1252 bytes, while refusal messages are compared as UTF-8.
 */
#include "forms/entrylogic.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <variant>

#include "forms/entryform.h"
#include "platform/core/cp1252literal.h"
#include "schedule/entrytexts.h"
#include "support/stamps.h"

namespace {

using forms::TEntryDialogData;
using schedule::TEntry;
using testsupport::Stamp;

// A program's description is its file name after the last separator, with at most eight characters
// before the first dot and four from the dot on, so LONGNAME12.EXE gives LONGNAME.EXE. A message
// is no path: its colon and backslash stay, and it is cut to 40 characters.
TEST(EntryLogic, DefaultDescriptions) {
  struct Case {
    const char* Command;
    bool IsProgram;
    const char* Expected;
  };
  const Case cases[] = {
      {"D:\\WIN\\NOTEPAD.EXE", true, "NOTEPAD.EXE"},
      {"D:\\TOOLS\\LONGNAME12.EXE", true, "LONGNAME.EXE"},
      {"/usr/bin/xclock", true, "xclock"},
      {"/opt/tools/verylongname", true, "verylong"},
      {"C:PROG.EXE", true, "PROG.EXE"},
      {"backup.tar.gz", true, "backup.tar"},  // first dot, extension of 4 with the dot
      {"/home/u\\x/.profile", true, ".pro"},  // the last of / and \ wins
      {"a:b/c:d.sh", true, "c:d.sh"},         // a colon counts only without a slash
      {"Kaffee kochen: D:\\KAFFEE.TXT", false, "Kaffee kochen: D:\\KAFFEE.TXT"},
      {"Bitte die Sicherung der Woche einlegen und starten", false,
       "Bitte die Sicherung der Woche einlegen u"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(forms::DefaultDescription(c.Command, c.IsProgram), c.Expected) << c.Command;
}

// The month index counts from 0, so 1 is February and 3 is April. 2000 is a leap year because 400
// divides it; 2099 is none. An index outside 0 to 11 gives 0 days instead of reading past a table
// or wrapping round.
TEST(EntryLogic, LastDayOfMonthFollowsTheMonthAndTheLeapYear) {
  struct Case {
    int MonthIndex, Year, Expected;
  };
  const Case cases[] = {{1, 1993, 28}, {1, 1992, 29},  {1, 2000, 29}, {1, 2099, 28},
                        {3, 1993, 30}, {10, 1993, 30}, {0, 1993, 31}, {11, 1993, 31},
                        {-1, 1993, 0}, {12, 1993, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(forms::LastDayOfMonth(c.MonthIndex, c.Year), c.Expected)
        << c.MonthIndex << " " << c.Year;
}

TEST(EntryLogic, DeleteQuestionHasItsThreeQuotationMarks) {
  // The result holds ß and ö as single Windows-1252 bytes, so a plain UTF-8 literal would not
  // compare equal.
  EXPECT_EQ(forms::DeleteQuestion("Birne"),
            "Sind Sie sicher, daß der Eintrag \"Birne\" gelöscht werden soll ?\""_cp);
}

TEST(EntryLogic, AddRecordForTheCurrentTimeAndItsEntry) {
  forms::TEntryDialogData data;
  // With every byte preset to x, a field that FillAddData forgets, or a text it leaves without a
  // terminating zero, fails the comparisons below.
  std::memset(&data, 'x', sizeof data);
  // The time is given as year, month, day, weekday (0 for Sunday), hour, minute and second, so
  // this is Sunday, 5.12.1993, 08:05:40.
  forms::FillAddData(data, {1993, 12, 5, 0, 8, 5, 40, 0}, "D:\\WIN\\NOTEPAD.EXE");
  EXPECT_STREQ(data.CommandLabel, "Befehlszeile :");
  EXPECT_STREQ(data.Description, "");
  EXPECT_STREQ(data.Command, "D:\\WIN\\NOTEPAD.EXE");
  EXPECT_STREQ(data.HourText, "");
  EXPECT_STREQ(data.CountText, "");
  EXPECT_EQ(data.HourSpin.Position, 8);
  EXPECT_EQ(data.HourSpin.High, 23);
  EXPECT_EQ(data.MinuteSpin.Position, 5);
  EXPECT_EQ(data.DaySpin.Position, 5);
  EXPECT_EQ(data.DaySpin.High, 31);
  // The same bounds hold for a typed year: AcceptEntryForm refuses 1990 and 2100 further down.
  EXPECT_EQ(data.YearSpin.Low, 1991);
  EXPECT_EQ(data.YearSpin.High, 2099);
  EXPECT_EQ(data.YearSpin.Position, 1993);
  EXPECT_EQ(data.CountSpin.Position, 1);
  for (uint16_t day : data.Days) EXPECT_EQ(day, 1);
  EXPECT_EQ(data.CatchUpLast, 1);
  EXPECT_EQ(data.CatchUpAll + data.CatchUpNone + data.IsMessage, 0);
  EXPECT_EQ(data.IsProgram, 1);
  EXPECT_EQ(data.Minimized, 1);
  // The record counts months from 0, so December is 11, and EntryFromData has to add the one
  // again. The unit index needs no such shift: 3 here is also 3 in the entry.
  EXPECT_EQ(data.MonthIndex, 11);
  EXPECT_EQ(data.UnitIndex, 3);

  // The numbers come from the spins, never from the texts.
  std::strcpy(data.HourText, "22");
  std::strcpy(data.Description, "Editor");
  const auto entry = forms::EntryFromData(data);
  EXPECT_STREQ(entry->Description, "Editor");
  EXPECT_STREQ(entry->Command, "D:\\WIN\\NOTEPAD.EXE");
  // The hour text reads 22 by now while the spin still stands at 8, so 08:05 shows which of the
  // two was used.
  EXPECT_EQ(entry->FirstRun, Stamp(5, 12, 1993, 8, 5));
  EXPECT_EQ(entry->NextRun, Stamp(5, 12, 1993, 8, 5));
  // A zero stamp stands for "has not run yet"; ViewTexts shows such an entry with a text of its
  // own.
  EXPECT_TRUE(entry->LastRun.IsZero());
  EXPECT_EQ(entry->IntervalCount, 1);
  EXPECT_EQ(entry->IntervalUnit, 3);
  EXPECT_EQ(entry->CatchUpLast, 1);
  EXPECT_EQ(entry->Minimized, 1);
}

TEST(EntryLogic, AddRecordKeepsTheFirst80CharactersOfALongCommand) {
  forms::TEntryDialogData data;
  const std::string path = "/" + std::string(120, 'p');
  forms::FillAddData(data, {2026, 12, 21, 1, 10, 0, 0, 0}, path);
  // The path has 121 characters, the slash and 120 times p. Reading the field as a C string gives
  // exactly 80 only if FillAddData puts a zero behind the 80th, as nothing has cleared the record
  // before.
  EXPECT_EQ(std::string(data.Command), path.substr(0, 80));
}

// A change gives a new entry: the flags and numbers of the old one, no last
// run, the next run from the first run again.
TEST(EntryLogic, ChangeRecordRoundTripsAnEntryAndClearsItsRuns) {
  // After the texts come hour, minute, day, month and year, then seven day flags from Monday on,
  // the catch-up flags all, last and none, then message, program and minimized, and at the end the
  // interval's count and unit.
  TEntry old("Nachricht", "Kaffee!", 23, 59, 29, 2, 1996, true, false, true, false, true, false,
             true, true, false, false, true, false, false, 999, 4);
  // Both runs are set to dates unlike the first run of 29.2.1996, so that the checks below can
  // tell a cleared or restarted run from a copied one.
  old.LastRun = Stamp(29, 2, 2000, 23, 59);
  old.NextRun = Stamp(29, 3, 2000, 23, 59);
  forms::TEntryDialogData data{};
  // Unlike FillAddData, which empties the hour text, FillChangeData must leave it as it finds it;
  // the 07 is there to be found again.
  std::strcpy(data.HourText, "07");
  forms::FillChangeData(data, old);
  EXPECT_STREQ(data.CommandLabel, "Nachricht :");
  EXPECT_STREQ(data.HourText, "07");  // the set-up shows the spins' numbers
  EXPECT_EQ(data.MonthIndex, 1);
  EXPECT_EQ(data.UnitIndex, 4);
  EXPECT_EQ(data.CountSpin.Position, 999);

  const auto entry = forms::EntryFromData(data);
  EXPECT_STREQ(entry->Description, "Nachricht");
  EXPECT_STREQ(entry->Command, "Kaffee!");
  EXPECT_EQ(entry->FirstRun, old.FirstRun);
  // The next run falls back to 29.2.1996 and does not keep the 29.3.2000 of the old entry.
  EXPECT_EQ(entry->NextRun, old.FirstRun);
  EXPECT_TRUE(entry->LastRun.IsZero());
  EXPECT_EQ(0, std::memcmp(entry->Days, old.Days, 7));
  EXPECT_EQ(entry->CatchUpAll, 1);
  EXPECT_EQ(entry->IsMessage, 1);
  EXPECT_EQ(entry->IsProgram, 0);
  EXPECT_EQ(entry->IntervalCount, 999);
  EXPECT_EQ(entry->IntervalUnit, 4);

  // An entry that is neither message nor program gets an empty label. The record still holds
  // "Nachricht :" from the fill above, so the label must be written in this case too.
  TEntry neither;
  forms::FillChangeData(data, neither);
  EXPECT_STREQ(data.CommandLabel, "");
  // The same entry turned into a program shows that the label follows the two flags at each fill.
  old.IsMessage = 0;
  old.IsProgram = 1;
  forms::FillChangeData(data, old);
  EXPECT_STREQ(data.CommandLabel, "Befehlszeile :");
}

// Three entries cover the branches: a program, a message that is done, and one whose flags and
// times say nothing. The program is then altered field by field to reach the other endings of its
// texts.
TEST(EntryLogic, ViewTexts) {
  TEntry program("Sicherung", "/usr/bin/backup --all", 8, 5, 5, 12, 1993, true, false, true, false,
                 true, false, false, false, true, false, false, true, true, 5, 1);
  program.LastRun = Stamp(5, 12, 1993, 8, 5);
  auto t = schedule::ViewTexts(program);
  EXPECT_EQ(t.KindLabel, "Befehlszeile:");
  EXPECT_EQ(t.Description, "Sicherung");
  EXPECT_EQ(t.Command, "/usr/bin/backup --all");
  EXPECT_EQ(t.FirstRunText, "Sonntag, 5. Dezember 1993  08:05 Uhr");
  EXPECT_EQ(t.LastRunText, "Sonntag, 5. Dezember 1993  08:05 Uhr");
  EXPECT_EQ(t.IntervalText, "5 Minuten -- letzte Ausführung nachholen"_cp);
  // Each day set is followed by two blanks, the last one too, so the text does not end at "Fr".
  EXPECT_EQ(t.DaysText, "Mo  Mi  Fr  ");
  EXPECT_EQ(t.KindText, "Programm, als Symbol");
  program.Minimized = 0;
  program.IntervalCount = 999;
  // The flag for the last run goes off before the one for all goes on, so that just one catch-up
  // flag decides the ending of the interval text.
  program.CatchUpLast = 0;
  program.CatchUpAll = 1;
  EXPECT_EQ(schedule::ViewTexts(program).KindText, "Programm, nicht als Symbol");
  EXPECT_EQ(schedule::ViewTexts(program).IntervalText,
            "999 Minuten -- alle Ausfühungen nachholen"_cp);

  // Unit 0 means once, so the count of 1 does not appear in the interval text.
  TEntry message("Pause", "Zeit für eine Pause"_cp, 12, 0, 1, 1, 1994, false, false, false, false,
                 false, false, false, false, false, true, true, false, false, 1, 0);
  // A zero next run marks an entry that will not run again. The last run was not set either, which
  // gives the other replacement text.
  message.NextRun.SetZero();
  t = schedule::ViewTexts(message);
  EXPECT_EQ(t.KindLabel, "Nachricht:");
  EXPECT_EQ(t.IntervalText, "einmalig -- keine Ausführung nachholen"_cp);
  EXPECT_EQ(t.DaysText, "");
  EXPECT_EQ(t.KindText, "Nachricht");
  EXPECT_EQ(t.LastRunText, "-- bisher noch nicht ausgeführt --"_cp);
  EXPECT_EQ(t.NextRunText, "-- wird nicht wieder ausgeführt --"_cp);

  TEntry damaged;
  // The unit's name does not bend with the count, so 1 and unit 2 give "1 Stunden". As no catch-up
  // flag is set, nothing follows the dashes.
  damaged.IntervalUnit = 2;
  damaged.IntervalCount = 1;
  t = schedule::ViewTexts(damaged);
  EXPECT_EQ(t.KindLabel,
            "--?"
            "?--");
  EXPECT_EQ(t.KindText,
            "--?"
            "?--");
  EXPECT_EQ(t.FirstRunText, "-- keine Startzeit vorhanden --");
  EXPECT_EQ(t.IntervalText, "1 Stunden -- ");
}

TEST(EntryLogic, ViewRecordCutsEachTextTo50WhileTheTextsStayWhole) {
  TEntry entry;
  std::memset(entry.Description, 'd', 80);
  std::memset(entry.Command, 'c', 80);  // no terminating zero inside the field
  // The byte behind the 80 characters is no zero, so ViewTexts must stop by the field's length;
  // reading on to a zero would bring the X into the text.
  entry.Command[80] = 'X';
  entry.IsProgram = 1;
  const auto texts = schedule::ViewTexts(entry);
  EXPECT_EQ(texts.Command, std::string(80, 'c'));
  EXPECT_EQ(texts.Description, std::string(80, 'd'));
  forms::TViewDialogData data;
  // The x bytes make sure that the end after 50 characters comes from a zero written by
  // FillViewData.
  std::memset(&data, 'x', sizeof data);
  forms::FillViewData(data, texts);
  EXPECT_EQ(std::string(data.Command), std::string(50, 'c'));
  EXPECT_EQ(std::string(data.Description), std::string(50, 'd'));
  EXPECT_STREQ(data.KindLabel, "Befehlszeile:");
  EXPECT_STREQ(data.KindText, "Programm, nicht als Symbol");
}

}  // namespace

namespace {

// One field's refusal, or none; a table row of the shared checks.
struct CheckCase {
  const char* Name;
  forms::TEntryForm Typed;
  bool IsMessage;
  // Field and Kind are both empty in a row that must be accepted, and both set in a row that must
  // be refused.
  std::optional<forms::EntryField> Field;
  std::optional<forms::RefusalKind> Kind;
  const char* Message;     // UTF-8
  const char* Taken = "";  // for a duplicate: the description found taken
};

// The defaults make a valid form, 5.12.1993 at 08:05 with count 1, so a row names only what it
// breaks. To reach the hour, a row must repeat the date in front of it.
forms::TEntryForm Typed(const char* description, const char* command, const char* day = "5",
                        const char* month = "12", const char* year = "1993", const char* hour = "8",
                        const char* minute = "5", const char* count = "1") {
  forms::TEntryForm form;
  form.Description = description;
  form.Command = command;
  form.FirstRun = {day, month, year, hour, minute};
  form.Count = count;
  return form;
}

}  // namespace

// The checks of "Übernehmen" for an entry typed outside the dialog, in the
// dialog's order: numbers (hour, minute, day, month, year, count), lengths,
// characters Windows-1252 cannot hold, the duplicate.
TEST(EntryLogic, TypedEntryGoesThroughTheDialogsChecks) {
  using forms::EntryField;
  using forms::RefusalKind;
  // One character more than the limits of 80 for a command and 40 for a description.
  const std::string long81(81, 'x');
  const std::string long41(41, 'd');
  // Numbers are tried just outside their bounds, such as hour 24 and count 1000; a word in place
  // of a number gets the same range refusal. An empty description is first replaced by the default
  // one, so /usr/bin/belegt.sh is refused over "belegt.sh".
  const CheckCase cases[] = {
      {"accepted", Typed("Pause", "Mittagspause"), true, {}, {}, ""},
      {"hour 24", Typed("P", "x", "5", "12", "1993", "24"), true, forms::EntryField::Hour,
       forms::RefusalKind::Range, "Es sind nur Zahlen zwischen 0 und 23 erlaubt."},
      {"minute 60", Typed("P", "x", "5", "12", "1993", "8", "60"), true, forms::EntryField::Minute,
       forms::RefusalKind::Range, "Es sind nur Zahlen zwischen 0 und 59 erlaubt."},
      {"day 0", Typed("P", "x", "0"), true, forms::EntryField::Day, forms::RefusalKind::Range,
       "Es sind nur Zahlen zwischen 1 und 31 erlaubt."},
      {"month 13", Typed("P", "x", "5", "13"), true, forms::EntryField::Month,
       forms::RefusalKind::Range, "Es sind nur Zahlen zwischen 1 und 12 erlaubt."},
      {"year 1990", Typed("P", "x", "5", "12", "1990"), true, forms::EntryField::Year,
       forms::RefusalKind::Range, "Es sind nur Zahlen zwischen 1991 und 2099 erlaubt."},
      {"year 2100", Typed("P", "x", "5", "12", "2100"), true, forms::EntryField::Year,
       forms::RefusalKind::Range, "Es sind nur Zahlen zwischen 1991 und 2099 erlaubt."},
      {"count 1000", Typed("P", "x", "5", "12", "1993", "8", "5", "1000"), true,
       forms::EntryField::Count, forms::RefusalKind::Range,
       "Es sind nur Zahlen zwischen 1 und 999 erlaubt."},
      {"no number", Typed("P", "x", "5", "12", "1993", "acht"), true, forms::EntryField::Hour,
       forms::RefusalKind::Range, "Es sind nur Zahlen zwischen 0 und 23 erlaubt."},
      {"hour checked before minute", Typed("P", "x", "5", "12", "1993", "99", "99"), true,
       forms::EntryField::Hour, forms::RefusalKind::Range,
       "Es sind nur Zahlen zwischen 0 und 23 erlaubt."},
      {"no message", Typed("P", ""), true, forms::EntryField::Command, forms::RefusalKind::Empty,
       "Ohne Nachricht lässt sich kein Eintrag anlegen."},
      {"no command", Typed("", ""), false, forms::EntryField::Command, forms::RefusalKind::Empty,
       "Ohne Befehlszeile lässt sich kein Eintrag anlegen."},
      {"message of 81", Typed("P", long81.c_str()), true, forms::EntryField::Command,
       forms::RefusalKind::TooLong, "Die Nachricht darf höchstens 80 Zeichen lang sein."},
      {"command of 81", Typed("P", long81.c_str()), false, forms::EntryField::Command,
       forms::RefusalKind::TooLong, "Die Befehlszeile darf höchstens 80 Zeichen lang sein."},
      {"description of 41", Typed(long41.c_str(), "x"), true, forms::EntryField::Description,
       forms::RefusalKind::TooLong, "Die Beschreibung darf höchstens 40 Zeichen lang sein."},
      {"unstorable description", Typed("Haken ✓", "x"), true, forms::EntryField::Description,
       forms::RefusalKind::Unstorable,
       "Die Beschreibung enthält Zeichen, die nicht gespeichert werden können: „✓“ (U+2713)."},
      {"unstorable message", Typed("P", "Ж"), true, forms::EntryField::Command,
       forms::RefusalKind::Unstorable,
       "Die Nachricht enthält Zeichen, die nicht gespeichert werden können: „Ж“ (U+0416)."},
      {"taken", Typed("Belegt", "x"), true, forms::EntryField::Description,
       forms::RefusalKind::Duplicate, "Die gewählte Beschreibung ist bereits vorhanden", "Belegt"},
      {"default description taken", Typed("", "/usr/bin/belegt.sh"), false,
       forms::EntryField::Description, forms::RefusalKind::Duplicate,
       "Die gewählte Beschreibung ist bereits vorhanden", "belegt.sh"},
      {"a line break becomes the blank of a taken one", Typed("Bel\negt", "x"), true,
       forms::EntryField::Description, forms::RefusalKind::Duplicate,
       "Die gewählte Beschreibung ist bereits vorhanden", "Bel egt"},
      {"case differs", Typed("belegt", "x"), true, {}, {}, ""},
  };
  // Stands in for the list of entries and compares exactly. "belegt" is therefore free, and "Bel
  // egt" is met only if the line break has become a blank before this is asked.
  const forms::DescriptionTaken taken = [](const std::string& d) {
    return d == "Belegt" || d == "Bel egt" || d == "belegt.sh";
  };
  for (const CheckCase& c : cases) {
    forms::TEntryForm form = c.Typed;
    // The flag chooses the wording: the same empty command is refused as a missing "Nachricht" or
    // as a missing "Befehlszeile".
    form.IsMessage = c.IsMessage;
    const auto accepted = forms::AcceptEntryForm(form, {1993, 12, 5, 0, 8, 5, 0, 0}, taken);
    // The pointer is null when the variant holds an entry, so it also tells acceptance from
    // refusal.
    const auto* refusal = std::get_if<forms::TEntryRefusal>(&accepted);
    // This has to stop the test on a mismatch: the lines below dereference Field and Kind, which
    // are empty in an accepted row.
    ASSERT_EQ(refusal != nullptr, c.Field.has_value()) << c.Name;
    if (!refusal) continue;
    EXPECT_EQ(refusal->Field, *c.Field) << c.Name;
    EXPECT_EQ(refusal->Kind, *c.Kind) << c.Name;
    EXPECT_EQ(refusal->Utf8(), c.Message) << c.Name;
    // Compared for each refusal, so one that is no duplicate must leave Taken empty.
    EXPECT_EQ(refusal->Taken, c.Taken) << c.Name;
  }
}

// On acceptance the entry is what the dialog builds from its record: the
// typed numbers, the day kept within the month, the default description.
TEST(EntryLogic, AcceptedTypedEntryIsTheDialogsRecord) {
  struct Case {
    const char* Day;
    const char* Month;
    const char* Year;
    int16_t ExpectedDay;
  };
  // A day of 31 passes the range check in any month and is lowered afterwards: 31.4. becomes the
  // 30th, 31.2. the 28th, or the 29th in the leap year 2028. "07" is read as 7.
  const Case cases[] = {{"31", "4", "2027", 30}, {"31", "2", "2027", 28},  {"31", "2", "2028", 29},
                        {"29", "2", "2027", 28}, {"31", "12", "2027", 31}, {"07", "1", "2027", 7}};
  for (const Case& c : cases) {
    forms::TEntryForm typed;
    typed.Command = "D:\\TOOLS\\LONGNAME12.EXE -x";
    typed.FirstRun = {c.Day, c.Month, c.Year, "23", "59"};
    typed.Count = "999";
    auto accepted = forms::AcceptEntryForm(typed, {1993, 12, 5, 0, 8, 5, 0, 0},
                                           [](const std::string&) { return false; });
    // Checked first because std::get throws when the variant holds a refusal.
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<TEntry>>(accepted))
        << c.Day << "." << c.Month;
    const std::unique_ptr<TEntry> e = std::move(std::get<std::unique_ptr<TEntry>>(accepted));
    EXPECT_EQ(e->FirstRun, Stamp(c.ExpectedDay, static_cast<int16_t>(std::atoi(c.Month)),
                                 static_cast<int16_t>(std::atoi(c.Year)), 23, 59))
        << c.Day << "." << c.Month << "." << c.Year;
    // No description was typed, so it comes from the command. Cutting the extension to four
    // characters drops the " -x" as well, while the command itself keeps it.
    EXPECT_STREQ(e->Description, "LONGNAME.EXE");
    EXPECT_STREQ(e->Command, "D:\\TOOLS\\LONGNAME12.EXE -x");
    EXPECT_EQ(e->IntervalCount, 999);
  }
}
