/*
 * Checks the German texts and the planned runs that are worked out from schedule entries for a
 * given moment. Short table rows are turned into real entries by Make and, where a whole list is
 * needed, collected by List in row order. The moment is passed in as a stamp, so the results do
 * not depend on the clock. Zero stamps stand for a run that does not exist. One test also guards
 * the keys kept in the list, which reading must not renew.
 */
#include "schedule/outlook.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/cp1252literal.h"
#include "schedule/entrytexts.h"
#include "support/stamps.h"

namespace {

using schedule::TEntry;
using schedule::TEntryList;
using schedule::TTimeStamp;
using testsupport::Stamp;

enum Unit : int16_t { Once = 0, Minutes = 1, Hours = 2, Days = 3, Months = 4, Years = 5 };

// The tables fill this by position and leave out the tail, which then takes the defaults.
// Reordering fields would shift the values in the rows, so a new field belongs at the end.
struct EntryRow {
  const char* Description;
  TTimeStamp NextRun;
  // A plain int16_t and not the enum, so that a row can hold an unknown unit, such as the 9 in the
  // NextExecution table.
  int16_t Unit = Days;
  int16_t Count = 1;
  const char* Weekdays = "1111111";  // Monday first
  char Kind = 'P';                   // P program, S program as an icon, M message, ? neither
  char CatchUp = 'L';                // A all, L last, N none
  TTimeStamp LastRun = {};
  // The ViewTexts test expects this very text in its rows, so both have to change together.
  const char* Command = "xclock";
};

std::unique_ptr<TEntry> Make(const EntryRow& s) {
  auto e = std::make_unique<TEntry>();
  // A text too long for the field is cut and still ends with a zero.
  std::snprintf(e->Description, sizeof e->Description, "%s", s.Description);
  std::snprintf(e->Command, sizeof e->Command, "%s", s.Command);
  // Reads exactly seven characters, so a row's string must not be shorter. "1111100" ticks Monday
  // to Friday.
  for (int d = 0; d < 7; ++d) e->Days[d] = s.Weekdays[d] == '1';
  // Another letter leaves all three flags at 0; the '-' in the ViewTexts table uses this to get an
  // entry without a catch-up mode.
  e->CatchUpAll = s.CatchUp == 'A';
  e->CatchUpLast = s.CatchUp == 'L';
  e->CatchUpNone = s.CatchUp == 'N';
  e->IsMessage = s.Kind == 'M';
  // 'S' sets the program flag as well as Minimized, while '?' sets neither IsMessage nor
  // IsProgram, which makes an entry that can never run.
  e->IsProgram = s.Kind == 'P' || s.Kind == 'S';
  e->Minimized = s.Kind == 'S';
  e->IntervalCount = s.Count;
  e->IntervalUnit = s.Unit;
  // First and next run share one stamp, so a row cannot set them apart. The check of FirstRunText
  // relies on it.
  e->FirstRun = s.NextRun;
  e->LastRun = s.LastRun;
  e->NextRun = s.NextRun;
  return e;
}

TEntryList List(const std::vector<EntryRow>& rows) {
  TEntryList list;
  // Appending in row order matters: entries due at the same time are expected back in list order.
  for (const EntryRow& s : rows) list.Append(Make(s));
  return list;
}

TEST(TimeLeftText, WholeMinutesRoundedUpAcrossDaysMonthsAndYears) {
  // A started minute counts as a whole one: from 10:24:59 to 12:25 are 2 hours and 1 second, shown
  // as 2 hours 1 minute. Parts that are zero are left out, and days are not gathered into months
  // or years, hence 365 days. From 28 February to 1 March is one day in 2027 but two in 2028. A
  // moment reached or passed is due, and a zero stamp gives a dash.
  struct Row {
    TTimeStamp Now, Then;
    std::string Expected;
  } rows[] = {
      {Stamp(20, 12, 2026, 10, 25), Stamp(20, 12, 2026, 12, 30), "in 2 Std. 5 Min."},
      {Stamp(20, 12, 2026, 10, 24, 30), Stamp(20, 12, 2026, 10, 25), "in 1 Min."},
      {Stamp(20, 12, 2026, 10, 24, 59), Stamp(20, 12, 2026, 12, 25), "in 2 Std. 1 Min."},
      {Stamp(20, 12, 2026, 9, 0), Stamp(20, 12, 2026, 12, 0), "in 3 Std."},
      {Stamp(20, 12, 2026, 10, 0), Stamp(21, 12, 2026, 10, 0), "in 1 Tag"},
      {Stamp(31, 12, 2026, 23, 50), Stamp(1, 1, 2027, 0, 10), "in 20 Min."},
      {Stamp(28, 2, 2027, 10, 0), Stamp(1, 3, 2027, 11, 1), "in 1 Tag 1 Std. 1 Min."},
      {Stamp(28, 2, 2028, 10, 0), Stamp(1, 3, 2028, 10, 0), "in 2 Tagen"},  // leap year
      {Stamp(20, 12, 2026, 10, 0), Stamp(20, 12, 2027, 10, 5), "in 365 Tagen 5 Min."},
      {Stamp(20, 12, 2026, 10, 25), Stamp(20, 12, 2026, 10, 25), "fällig"_cp},
      {Stamp(20, 12, 2026, 10, 25, 30), Stamp(20, 12, 2026, 10, 25), "fällig"_cp},
      {Stamp(20, 12, 2026, 10, 25), Stamp(1, 1, 2020, 0, 0), "fällig"_cp},
      {Stamp(20, 12, 2026, 10, 25), TTimeStamp(), "-"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Expected);
    EXPECT_EQ(schedule::TimeLeftText(r.Now, r.Then), r.Expected);
  }
}

// The scheduler's own rules: runs on unticked weekdays are passed by, a run
// already due is executed at once when today is ticked.
TEST(NextExecution, FollowsTheTicksWeekdayFilter) {
  const TTimeStamp none;
  // Stepping by 7 days or 168 hours from a Tuesday meets only Tuesdays, so with Tuesday unticked
  // the search has to end without a result. Half-hour steps from Tuesday midnight to Monday
  // midnight pass 6 * 48 = 288 unticked runs, so a search must not give up too early. A run
  // already due is moved to the current minute, 10:25:40 becoming 10:25, but only if today is
  // ticked.
  struct Row {
    const char* Name;
    EntryRow Entry;
    TTimeStamp Now;
    TTimeStamp Expected;  // zero: no execution
  } rows[] = {
      {"on time",
       {"a", Stamp(21, 12, 2026, 12, 30)},
       Stamp(21, 12, 2026, 8, 0),
       Stamp(21, 12, 2026, 12, 30)},
      {"Saturday not ticked: Monday",
       {"a", Stamp(19, 12, 2026, 12, 30), Days, 1, "1111100"},
       Stamp(18, 12, 2026, 13, 0),
       Stamp(21, 12, 2026, 12, 30)},
      {"every 30 minutes on Mondays, from Tuesday: next Monday midnight",
       {"a", Stamp(22, 12, 2026, 0, 0), Minutes, 30, "1000000"},
       Stamp(21, 12, 2026, 23, 45),
       Stamp(28, 12, 2026, 0, 0)},
      {"every 7 days on an unticked weekday: never",
       {"a", Stamp(22, 12, 2026, 9, 0), Days, 7, "1011111"},
       Stamp(21, 12, 2026, 9, 0),
       none},
      {"every 168 hours on an unticked weekday: never",
       {"a", Stamp(22, 12, 2026, 9, 0), Hours, 168, "1011111"},
       Stamp(21, 12, 2026, 9, 0),
       none},
      {"monthly, the 1st falling on ticked Friday",
       {"a", Stamp(1, 12, 2026, 8, 0), Months, 1, "0000100"},
       Stamp(30, 11, 2026, 9, 0),
       Stamp(1, 1, 2027, 8, 0)},
      {"due, today ticked: now",
       {"a", Stamp(20, 12, 2026, 9, 0)},
       Stamp(20, 12, 2026, 10, 25, 40),
       Stamp(20, 12, 2026, 10, 25)},
      {"due, today not ticked: passed by until Monday",
       {"a", Stamp(19, 12, 2026, 9, 0), Days, 1, "1111100"},
       Stamp(20, 12, 2026, 10, 25),
       Stamp(21, 12, 2026, 9, 0)},
      {"due once, today not ticked: never",
       {"a", Stamp(20, 12, 2026, 9, 0), Once, 0, "1111110"},
       Stamp(20, 12, 2026, 10, 25),
       none},
      {"no weekday ticked",
       {"a", Stamp(21, 12, 2026, 9, 0), Days, 1, "0000000"},
       Stamp(20, 12, 2026, 10, 25),
       none},
      {"neither message nor program",
       {"a", Stamp(21, 12, 2026, 9, 0), Days, 1, "1111111", '?'},
       Stamp(20, 12, 2026, 10, 25),
       none},
      {"no next run", {"a", TTimeStamp(), Once}, Stamp(20, 12, 2026, 10, 25), none},
      {"unknown unit, due on an unticked day",
       {"a", Stamp(19, 12, 2026, 9, 0), 9, 1, "1111100"},
       Stamp(20, 12, 2026, 10, 25),
       none},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    const std::optional<TTimeStamp> run = schedule::NextExecution(*Make(r.Entry), r.Now);
    if (r.Expected.IsZero()) {
      EXPECT_FALSE(run.has_value());
    } else {
      // ASSERT leaves the test here, because the next line must not dereference an empty optional.
      // The rows after a failing one are then not checked.
      ASSERT_TRUE(run.has_value());
      EXPECT_EQ(*run, r.Expected);
    }
  }
}

TEST(ToolTipText, DateThenTheNextRunOrNothingPlanned) {
  const std::string sunday = "Sonntag, 20. Dezember 2026  10:25 Uhr\n";
  const std::string next = "Nächste Ausführung: "_cp;
  // With B, A and C all at 11:00, the first in list order is named and the other two are only
  // counted. The weekend row goes from Friday 13:00 to Monday 12:30, three days less 30 minutes,
  // so 2 days 23 hours 30 minutes remain.
  struct Row {
    const char* Name;
    std::vector<EntryRow> Entries;
    TTimeStamp Now;
    std::string Expected;
  } rows[] = {
      {"empty list", {}, Stamp(20, 12, 2026, 10, 25), sunday + "keine Ausführung geplant"_cp},
      {"nothing will run",
       {{"done", TTimeStamp(), Once}, {"no day", Stamp(21, 12, 2026, 9, 0), Days, 1, "0000000"}},
       Stamp(20, 12, 2026, 10, 25),
       sunday + "keine Ausführung geplant"_cp},
      {"one entry",
       {{"Pause", Stamp(20, 12, 2026, 12, 30)}},
       Stamp(20, 12, 2026, 10, 25),
       sunday + next + "Pause\nSonntag, 20. Dezember 2026  12:30 Uhr (in 2 Std. 5 Min.)"},
      {"the earliest, not the first in the list",
       {{"later", Stamp(21, 12, 2026, 8, 0)}, {"sooner", Stamp(20, 12, 2026, 11, 0)}},
       Stamp(20, 12, 2026, 10, 25),
       sunday + next + "sooner\nSonntag, 20. Dezember 2026  11:00 Uhr (in 35 Min.)"},
      {"several at the same time: the first in list order",
       {{"later", Stamp(21, 12, 2026, 8, 0)},
        {"B", Stamp(20, 12, 2026, 11, 0), Hours},
        {"A", Stamp(20, 12, 2026, 11, 0), Minutes, 5, "1111111", 'M'},
        {"C", Stamp(20, 12, 2026, 11, 0), Once}},
       Stamp(20, 12, 2026, 10, 25),
       sunday + next + "B\nSonntag, 20. Dezember 2026  11:00 Uhr (in 35 Min.)\nund 2 weitere"},
      {"across midnight and the year",
       {{"Neujahr", Stamp(1, 1, 2027, 0, 10), Years}},
       Stamp(31, 12, 2026, 23, 50),
       "Donnerstag, 31. Dezember 2026  23:50 Uhr\n" + next +
           "Neujahr\nFreitag, 1. Januar 2027  00:10 Uhr (in 20 Min.)"},
      {"across the month's end",
       {{"Monatsanfang", Stamp(1, 3, 2028, 0, 0), Months}},
       Stamp(28, 2, 2028, 23, 59, 30),
       "Montag, 28. Februar 2028  23:59 Uhr\n" + next +
           "Monatsanfang\nMittwoch, 1. März 2028  00:00 Uhr (in 1 Tag 1 Min.)"_cp},
      {"due now",
       {{"Pause", Stamp(20, 12, 2026, 10, 25), Days, 1, "1111111", 'M'}},
       Stamp(20, 12, 2026, 10, 25),
       sunday + next + "Pause\nSonntag, 20. Dezember 2026  10:25 Uhr (fällig)"_cp},
      {"weekend passed by",
       {{"Pause", Stamp(19, 12, 2026, 12, 30), Days, 1, "1111100", 'M'}},
       Stamp(18, 12, 2026, 13, 0),
       "Freitag, 18. Dezember 2026  13:00 Uhr\n" + next +
           "Pause\nMontag, 21. Dezember 2026  12:30 Uhr (in 2 Tagen 23 Std. 30 Min.)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    EXPECT_EQ(schedule::ToolTipText(List(r.Entries), r.Now), r.Expected);
  }
}

TEST(ByNextExecution, EarliestFirstEqualRunsInListOrderThoseNotRunningLast) {
  // The rows are mixed on purpose: "no day" and "no kind" have early stamps but cannot run, so
  // sorting by NextRun alone would put them too far forward. "long ago" is overdue on a ticked
  // Sunday and counts as running now.
  const TEntryList list = List({{"ended 1", TTimeStamp(), Once},
                                {"no day", Stamp(20, 12, 2026, 10, 30), Days, 1, "0000000"},
                                {"later", Stamp(1, 1, 2027, 0, 0)},
                                {"soon 1", Stamp(31, 12, 2026, 23, 59)},
                                {"weekdays", Stamp(20, 12, 2026, 10, 40), Days, 1, "1111100"},
                                {"ended 2", TTimeStamp(), Once},
                                {"soon 2", Stamp(31, 12, 2026, 23, 59)},
                                {"no kind", Stamp(20, 12, 2026, 10, 30), Days, 1, "1111111", '?'},
                                {"at 11", Stamp(20, 12, 2026, 11, 0)},
                                {"long ago", Stamp(5, 12, 1993, 12, 30)}});
  std::vector<std::string> order;
  std::vector<std::string> runs;
  for (const schedule::TPlannedRun& p :
       schedule::ByNextExecution(list, Stamp(20, 12, 2026, 10, 25, 30))) {
    order.emplace_back(p.Entry->Description);
    runs.push_back(p.Run ? p.Run->LongText("") : "-");
  }
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(order, (std::vector<std::string>{"long ago", "at 11", "weekdays", "soon 1", "soon 2",
                                             "later", "ended 1", "no day", "ended 2", "no kind"}));
  EXPECT_EQ(runs[0], "Sonntag, 20. Dezember 2026  10:25 Uhr");  // due: now
  EXPECT_EQ(runs[2], "Montag, 21. Dezember 2026  10:40 Uhr");   // Sunday passed by
  // Index 7 is "no day": its stamp of 10:30 is still ahead, but without a ticked weekday there is
  // no run.
  EXPECT_EQ(runs[7], "-");
}

// The check re-keys every entry after anything that could have changed one;
// the tooltip and the terminal's list only read.
TEST(ByNextExecution, ReadingLeavesTheChecksKeysAlone) {
  TEntryList list = List({{"a", Stamp(21, 12, 2026, 12, 30)}});
  const TTimeStamp now = Stamp(20, 12, 2026, 10, 25);
  const uint64_t nowKey = schedule::NowKey(now);
  TEntry* entry = list.EntryAt(0);
  // Asked before the stamp is changed: the only run is on the 21st, so nothing is due on the 20th.
  ASSERT_TRUE(list.NoneDue(nowKey));
  entry->NextRun = Stamp(20, 12, 2026, 10, 0);  // unseen until the keys are made again
  schedule::ToolTipText(list, now);
  schedule::ByNextExecution(list, now);
  // Still true although the entry is now due since 10:00. False here would mean that one of the
  // two readers had renewed the keys.
  EXPECT_TRUE(list.NoneDue(nowKey));
  // Code that writes to an entry through its pointer has to call this, or the check goes on using
  // the old keys.
  list.Touch();
  EXPECT_FALSE(list.NoneDue(nowKey));
}

TEST(ViewTexts, AsTheEntryViewShowsThem) {
  struct Row {
    EntryRow Entry;
    // The order must match the list built from the view texts below. Each ticked day is followed
    // by two spaces, the last one too. The text for an unknown kind is split into two literals
    // because two question marks and a dash would form a trigraph.
    std::vector<std::string> Expected;  // label, interval, days, last run, next run, kind
  } rows[] = {
      {{"a", Stamp(5, 12, 1993, 12, 30), Minutes, 5, "1010100", 'S', 'L',
        Stamp(5, 12, 1993, 12, 25)},
       {"Befehlszeile:", "5 Minuten -- letzte Ausführung nachholen"_cp, "Mo  Mi  Fr  ",
        "Sonntag, 5. Dezember 1993  12:25 Uhr", "Sonntag, 5. Dezember 1993  12:30 Uhr",
        "Programm, als Symbol"}},
      {{"b", TTimeStamp(), Once, 0, "0000000", 'M', 'N'},
       {"Nachricht:", "einmalig -- keine Ausführung nachholen"_cp, "",
        "-- bisher noch nicht ausgeführt --"_cp, "-- wird nicht wieder ausgeführt --"_cp,
        "Nachricht"}},
      {{"c", Stamp(1, 1, 2027, 0, 0), Days, 999, "0000011", 'P', 'A'},
       {"Befehlszeile:", "999 Tage -- alle Ausfühungen nachholen"_cp, "Sa  So  ",
        "-- bisher noch nicht ausgeführt --"_cp, "Freitag, 1. Januar 2027  00:00 Uhr",
        "Programm, nicht als Symbol"}},
      {{"d", Stamp(1, 1, 2027, 0, 0), Years, 1, "1111111", '?', '-'},
       {"--?"
        "?--",
        "1 Jahre -- ", "Mo  Di  Mi  Do  Fr  Sa  So  ", "-- bisher noch nicht ausgeführt --"_cp,
        "Freitag, 1. Januar 2027  00:00 Uhr",
        "--?"
        "?--"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Entry.Description);
    const schedule::TViewTexts t = schedule::ViewTexts(*Make(r.Entry));
    EXPECT_EQ((std::vector<std::string>{t.KindLabel, t.IntervalText, t.DaysText, t.LastRunText,
                                        t.NextRunText, t.KindText}),
              r.Expected);
    EXPECT_EQ(t.Description, r.Entry.Description);
    EXPECT_EQ(t.Command, "xclock");
    // A row has no first run of its own, so its NextRun supplies the expected text, for a zero
    // stamp as well.
    EXPECT_EQ(t.FirstRunText, r.Entry.NextRun.LongText("-- keine Startzeit vorhanden --"));
  }
}

TEST(ViewTexts, AFieldWithoutItsZeroStopsAtEightyCharacters) {
  TEntry e;
  // Overwrites the whole array including its last character, so no zero is left to end the text
  // and the reader has to stop by length.
  std::fill(std::begin(e.Command), std::end(e.Command), 'x');
  EXPECT_EQ(schedule::ViewTexts(e).Command, std::string(80, 'x'));
}

}  // namespace
