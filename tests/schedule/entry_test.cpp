/*
 * Checks how entries are built, moved to their next run and kept in memory. Make builds an entry
 * from a first run, and Runs steps a copy with Advance against runs written out in tables.
 * AdvancePast is held against GuardedLoop, which repeats Advance step by step, first on chosen
 * cases and then on random ones. Where the constructor's result depends on the time, a
 * ScopedTestClock has to stand before the entry is made. The tests at the end make and free
 * entries across threads and look for bytes that one entry wrote over another.
 */
#include "schedule/entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/cp1252literal.h"
#include "support/stamps.h"

namespace {

using testsupport::Stamp;

using schedule::Compare;
using schedule::IntervalUnit;
using schedule::TEntry;
using schedule::TTimeStamp;

int16_t U(IntervalUnit unit) { return static_cast<int16_t>(unit); }

enum class CatchUp { All, Last, None };

TEntry Make(const TTimeStamp& first, int count, IntervalUnit unit, CatchUp mode = CatchUp::All,
            const std::string& description = "Pause") {
  // The stamp's second is not passed on, so a first run built here starts at second 0. The flags
  // are Monday to Friday on, the weekend off, the three catch-up modes, then a message that is not
  // minimized.
  return TEntry(description, "Mittagspause", static_cast<uint8_t>(first.Hour),
                static_cast<uint8_t>(first.Minute), first.Day, first.Month, first.Year, true, true,
                true, true, true, false, false, mode == CatchUp::All, mode == CatchUp::Last,
                mode == CatchUp::None, true, false, false, static_cast<int16_t>(count), U(unit));
}

// The entry comes by value, so the caller's own does not move. The first run is not in the result,
// which starts with the stamp after one Advance.
std::vector<TTimeStamp> Runs(TEntry entry, int n) {
  std::vector<TTimeStamp> runs;
  for (int i = 0; i < n; ++i) {
    entry.Advance();
    runs.push_back(entry.NextRun);
  }
  return runs;
}

TEST(Entry, ConstructorStoresFieldsInOrder) {
  // The clock stands before the first run. With catch-up none, as here, a later clock would make
  // the constructor skip ahead and NextRun would differ from FirstRun.
  platform::ScopedTestClock clock(1993, 12, 1, 8, 0);
  const TEntry e("Backup", "tar c /home", 23, 45, 5, 12, 1993, true, false, true, false, true,
                 false, true, false, false, true, false, true, true, 90, U(IntervalUnit::Minutes));
  EXPECT_STREQ(e.Description, "Backup");
  EXPECT_STREQ(e.Command, "tar c /home");
  const uint8_t days[7] = {1, 0, 1, 0, 1, 0, 1};
  EXPECT_EQ(std::memcmp(e.Days, days, 7), 0);
  EXPECT_EQ(e.CatchUpAll, 0);
  EXPECT_EQ(e.CatchUpLast, 0);
  EXPECT_EQ(e.CatchUpNone, 1);
  EXPECT_EQ(e.IsMessage, 0);
  EXPECT_EQ(e.IsProgram, 1);
  EXPECT_EQ(e.Minimized, 1);
  EXPECT_EQ(e.IntervalCount, 90);
  EXPECT_EQ(e.IntervalUnit, U(IntervalUnit::Minutes));
  EXPECT_EQ(e.FirstRun, Stamp(5, 12, 1993, 23, 45, 0));
  EXPECT_TRUE(e.LastRun.IsZero());
  EXPECT_EQ(e.NextRun, e.FirstRun);
}

TEST(Entry, TextsAreCutTo80Characters) {
  const std::string eighty(80, 'x');
  const TEntry whole = Make(Stamp(1, 1, 1993, 10, 0), 1, IntervalUnit::Days, CatchUp::All, eighty);
  EXPECT_EQ(std::string(whole.Description), eighty);
  // Eighty characters fit whole, with the terminator at index 80, so the array needs 81 bytes.
  EXPECT_EQ(whole.Description[80], '\0');
  const TEntry cut =
      Make(Stamp(1, 1, 1993, 10, 0), 1, IntervalUnit::Days, CatchUp::All, eighty + "yz");
  EXPECT_EQ(std::string(cut.Description), eighty);
}

// Whatever the caller hands in, an entry's texts are one line each.
TEST(Entry, TextsAreOneLine) {
  // A two-character line break becomes one space and so does a tab; the escape character and bytes
  // unassigned in Windows-1252 drop out. The literal with \x1B is in two pieces because a hex
  // escape takes in following hex digits, and c is one.
  const struct {
    const char* Name;
    std::string Given;
    std::string Kept;
  } cases[] = {
      {"CR LF", "echo eins\r\necho zwei", "echo eins echo zwei"},
      {"tab and escape",
       "a\tb\x1B"
       "c",
       "a bc"},
      {"unassigned bytes", "\u0081x\u009D€"_cp, "x€"_cp},
      {"umlauts stay", "Grüß"_cp, "Grüß"_cp},
  };
  for (const auto& c : cases) {
    const TEntry e(c.Given, c.Given, 10, 0, 1, 1, 1993, true, true, true, true, true, true, true,
                   true, false, false, true, false, false, 1, U(IntervalUnit::Days));
    EXPECT_EQ(std::string(e.Description), c.Kept) << c.Name;
    EXPECT_EQ(std::string(e.Command), c.Kept) << c.Name;
  }
  // Made one line first, then cut: the break counts as one character.
  const TEntry cut = Make(Stamp(1, 1, 1993, 10, 0), 1, IntervalUnit::Days, CatchUp::All,
                          std::string(78, 'x') + "\r\nyz");
  // Given are 82 characters; with the break as one space they are 81, and the cut to 80 takes the
  // z. Cutting first would have left no y.
  EXPECT_EQ(std::string(cut.Description), std::string(78, 'x') + " y");
}

// Daily from 1 January 1993 10:00, made at various moments of 5 January.
TEST(Entry, CatchUpNoneSkipsPastRunsByTheClocksSecond) {
  const struct {
    CatchUp mode;
    int hour, minute, second;
    TTimeStamp expected;
  } cases[] = {
      {CatchUp::None, 12, 0, 0, Stamp(6, 1, 1993, 10, 0)},
      {CatchUp::None, 10, 0, 0, Stamp(5, 1, 1993, 10, 0)},   // equal is not past
      {CatchUp::None, 10, 0, 30, Stamp(6, 1, 1993, 10, 0)},  // first run has second 0
      {CatchUp::All, 12, 0, 0, Stamp(1, 1, 1993, 10, 0)},
      {CatchUp::Last, 12, 0, 0, Stamp(1, 1, 1993, 10, 0)},
  };
  for (const auto& c : cases) {
    // The clock has to be set before Make, because the constructor itself moves NextRun. At 12:00
    // on 5 January the run of 10:00 is past and mode None goes on to the 6th; All and Last keep
    // the start of 1 January.
    platform::ScopedTestClock clock(1993, 1, 5, c.hour, c.minute, c.second);
    EXPECT_EQ(Make(Stamp(1, 1, 1993, 10, 0), 1, IntervalUnit::Days, c.mode).NextRun, c.expected)
        << c.hour << ":" << c.minute << ":" << c.second;
  }
  platform::ScopedTestClock clock(1993, 1, 5, 12, 0);
  // A one-time entry has no later run to skip to, so it keeps its first run although that lies
  // four days back.
  EXPECT_EQ(Make(Stamp(1, 1, 1993, 10, 0), 1, IntervalUnit::Once, CatchUp::None).NextRun,
            Stamp(1, 1, 1993, 10, 0));
}

TEST(Entry, AdvanceFollowsTheCarryRules) {
  platform::ScopedTestClock clock(1990, 1, 1, 0, 0);
  // Surplus days carry into the next month: 31 January plus one month is 31 February, which has 28
  // days in 1993, so the run lands on 3 March and stays on day 3. A step across the year end
  // leaves the day alone: 31 December plus two months gives 31 February 1994, and the step after
  // that turns 31 April into 1 May. Yearly steps leave the day alone as well.
  const struct {
    const char* name;
    TTimeStamp first;
    int count;
    IntervalUnit unit;
    std::vector<TTimeStamp> runs;
  } cases[] = {
      {"every 90 minutes",
       Stamp(1, 1, 1993, 23, 0),
       90,
       IntervalUnit::Minutes,
       {Stamp(2, 1, 1993, 0, 30), Stamp(2, 1, 1993, 2, 0)}},
      {"monthly from 31 January",
       Stamp(31, 1, 1993, 9, 0),
       1,
       IntervalUnit::Months,
       {Stamp(3, 3, 1993, 9, 0), Stamp(3, 4, 1993, 9, 0), Stamp(3, 5, 1993, 9, 0)}},
      {"two-monthly from 31 December",
       Stamp(31, 12, 1993, 9, 0),
       2,
       IntervalUnit::Months,
       {Stamp(31, 2, 1994, 9, 0), Stamp(1, 5, 1994, 9, 0), Stamp(1, 7, 1994, 9, 0)}},
      {"yearly from 29 February",
       Stamp(29, 2, 1992, 9, 0),
       1,
       IntervalUnit::Years,
       {Stamp(29, 2, 1993, 9, 0), Stamp(29, 2, 1994, 9, 0), Stamp(29, 2, 1995, 9, 0),
        Stamp(29, 2, 1996, 9, 0)}},
      {"once", Stamp(1, 1, 1993, 9, 0), 1, IntervalUnit::Once, {TTimeStamp(), TTimeStamp()}},
      {"unknown unit",
       Stamp(1, 1, 1993, 9, 0),
       1,
       static_cast<IntervalUnit>(6),
       {Stamp(1, 1, 1993, 9, 0)}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Runs(Make(c.first, c.count, c.unit), static_cast<int>(c.runs.size())), c.runs)
        << c.name;
  }
}

TEST(Entry, IntervalUnitNames) {
  const char* names[] = {"einmalig", "Minuten", "Stunden", "Tage", "Monate", "Jahre"};
  for (int16_t unit = 0; unit < 6; ++unit) EXPECT_EQ(schedule::IntervalUnitName(unit), names[unit]);
  EXPECT_EQ(schedule::IntervalUnitName(6), "");
  EXPECT_EQ(schedule::IntervalUnitName(-1), "");
}

// The loop AdvancePast stands for, with the stops that keep it from spinning.
TTimeStamp GuardedLoop(TEntry e, const TTimeStamp& now, bool orEqual) {
  // A count below 1 or a unit outside 1 to 5 has no step forward, and a zero stamp stands for no
  // more runs; such entries come back unmoved.
  if (e.IntervalCount < 1 || e.IntervalUnit < 1 || e.IntervalUnit > 5 || e.NextRun.IsZero()) {
    return e.NextRun;
  }
  for (;;) {
    const int16_t c = Compare(e.NextRun, now);
    // With a run at 8:00 and now at 8:00, orEqual false stops there, while true takes one step
    // more and ends strictly after now.
    if (orEqual ? c > 0 : c >= 0) break;
    const TTimeStamp before = e.NextRun;
    e.Advance();
    // A step that does not move forward ends the loop, and the stamp it made is the result, not
    // the one before. So day 32767, whose next step wraps, gives day -32768.
    if (Compare(e.NextRun, before) <= 0) break;
  }
  return e.NextRun;
}

struct PastCase {
  const char* name;
  TTimeStamp next;
  int count;
  int unit;
  TTimeStamp now;
};

TEST(Entry, AdvancePastGivesTheLoopsResult) {
  // The cases sit where a shortcut could part from single steps: month and year ends, leap days,
  // fields out of range and sums near the limit of int16_t. Minute 59 plus 32707 is 32766 and fits
  // the field; minute 30 plus 32767 is 32797 and does not.
  const PastCase cases[] = {
      {"minute, 30 days", Stamp(1, 1, 1994, 8, 0), 1, 1, Stamp(31, 1, 1994, 8, 0, 30)},
      {"minute, now on a run", Stamp(1, 1, 1994, 8, 0), 1, 1, Stamp(31, 1, 1994, 8, 0)},
      {"7 minutes over month end", Stamp(25, 1, 1994, 23, 58), 7, 1, Stamp(3, 2, 1994, 0, 3)},
      {"90 minutes over year end", Stamp(20, 12, 1993, 23, 0), 90, 1, Stamp(2, 1, 1994, 1, 0)},
      {"32707 minutes", Stamp(1, 1, 1990, 0, 59), 32707, 1, Stamp(1, 1, 2000, 0, 0)},
      {"32767 minutes (field would wrap)", Stamp(1, 1, 1990, 0, 30), 32767, 1,
       Stamp(1, 1, 1991, 0, 0)},
      {"hourly over Feb 29", Stamp(27, 2, 1996, 5, 0), 1, 2, Stamp(2, 3, 1996, 4, 59, 59)},
      {"13 hours for years", Stamp(1, 1, 1991, 0, 0), 13, 2, Stamp(5, 12, 2030, 8, 5, 1)},
      {"daily over Feb 29 in 2100", Stamp(1, 2, 2100, 12, 0), 1, 3, Stamp(10, 3, 2100, 12, 0)},
      {"999 days", Stamp(5, 12, 1993, 8, 5), 999, 3, Stamp(1, 1, 2100, 0, 0)},
      {"999 days from day 31 of month 2", Stamp(31, 2, 1994, 8, 5), 999, 3,
       Stamp(1, 1, 2050, 0, 0)},
      {"daily to the far future", Stamp(1, 1, 30000, 0, 0), 1, 3, Stamp(31, 12, 32766, 23, 59)},
      {"hours from a negative year", Stamp(1, 1, -5, 0, 0), 1, 2, Stamp(1, 3, 4, 0, 0)},
      {"monthly from 31 January", Stamp(31, 1, 1993, 9, 0), 1, 4, Stamp(5, 12, 2093, 9, 0)},
      {"two-monthly from 31 December", Stamp(31, 12, 1993, 9, 0), 2, 4, Stamp(1, 8, 2500, 0, 0)},
      {"six-monthly on day 30", Stamp(30, 3, 1993, 9, 0), 6, 4, Stamp(30, 3, 30000, 9, 0)},
      {"13-monthly on day 29", Stamp(29, 1, 1991, 9, 0), 13, 4, Stamp(1, 1, 9999, 0, 0)},
      {"999 months", Stamp(31, 5, 1993, 9, 0), 999, 4, Stamp(1, 1, 32000, 0, 0)},
      {"yearly from Feb 29", Stamp(29, 2, 1992, 9, 0), 1, 5, Stamp(1, 3, 2024, 0, 0)},
      {"yearly from a negative year", Stamp(29, 2, -32768, 9, 0), 3, 5, Stamp(1, 3, 2024, 0, 0)},
      {"years near the wrap", Stamp(1, 1, 32000, 9, 0), 500, 5, Stamp(1, 1, 32767, 10, 0)},
      {"day 0 from a damaged file", Stamp(0, 1, 1993, 0, 0), 1, 3, Stamp(5, 1, 1993, 0, 0)},
      {"month 13 from a damaged file", Stamp(40, 13, 1993, 25, 70), 1, 2, Stamp(1, 6, 1994)},
      {"negative minute field", Stamp(1, 1, 1993, 0, -300), 7, 1, Stamp(3, 1, 1993, 0, 0)},
      {"already later", Stamp(1, 1, 2000, 0, 0), 1, 1, Stamp(1, 1, 1999, 0, 0)},
  };
  for (const bool orEqual : {false, true}) {
    for (const auto& c : cases) {
      // The fields are set directly because the constructor takes hour and minute as uint8_t and
      // could not carry a minute of -300.
      TEntry e;
      e.NextRun = c.next;
      e.IntervalCount = static_cast<int16_t>(c.count);
      e.IntervalUnit = static_cast<int16_t>(c.unit);
      // The loop works on a copy and has to run first, since AdvancePast changes e itself.
      const TTimeStamp expected = GuardedLoop(e, c.now, orEqual);
      e.AdvancePast(c.now, orEqual);
      EXPECT_EQ(e.NextRun, expected) << c.name << (orEqual ? " (or equal)" : "");
    }
  }
}

// Random entries against the loop, each with `now` a few runs ahead and close
// to a run, where an off-by-one would show.
TEST(Entry, AdvancePastMatchesTheLoopOnRandomEntries) {
  // The fixed seed lets a failing case be run again with the same build. Picks inside one argument
  // list have no fixed order of evaluation, so another compiler may draw other cases.
  std::mt19937 random(1993);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  for (int i = 0; i < 3000; ++i) {
    TEntry e;
    e.NextRun = Stamp(pick(1, 31), pick(1, 12), pick(1900, 2100), pick(0, 23), pick(0, 59),
                      pick(0, 3) == 0 ? pick(0, 59) : 0);
    e.IntervalUnit = static_cast<int16_t>(pick(1, 5));
    e.IntervalCount = static_cast<int16_t>(pick(0, 1) ? pick(1, 13) : pick(1, 999));
    TEntry ahead = e;
    // Stepping a copy puts now on a real run of this entry, at most 300 steps away.
    for (int k = pick(0, 300); k > 0; --k) ahead.Advance();
    TTimeStamp now = ahead.NextRun;
    // The new second and, in half of the cases, a shift of up to two minutes put now just before,
    // on or just after that run, where orEqual makes a difference.
    now.Second = static_cast<int16_t>(pick(0, 59));
    if (pick(0, 1)) now.AddMinutes(static_cast<int16_t>(pick(-2, 2)));
    const bool orEqual = pick(0, 1);
    const TTimeStamp expected = GuardedLoop(e, now, orEqual);
    e.AdvancePast(now, orEqual);
    ASSERT_EQ(e.NextRun, expected) << "case " << i;
  }
}

TEST(Entry, AdvancePastNeverSpins) {
  const TTimeStamp now = Stamp(5, 12, 1993, 8, 5);
  const struct {
    const char* name;
    TTimeStamp next;
    int count;
    int unit;
    TTimeStamp expected;
  } cases[] = {
      {"count 0", Stamp(1, 1, 1993), 0, 1, Stamp(1, 1, 1993)},
      {"negative count", Stamp(1, 1, 1993), -5, 3, Stamp(1, 1, 1993)},
      {"unknown unit", Stamp(1, 1, 1993), 1, 9, Stamp(1, 1, 1993)},
      {"negative unit", Stamp(1, 1, 1993), 1, -1, Stamp(1, 1, 1993)},
      {"once", Stamp(1, 1, 1993), 1, 0, Stamp(1, 1, 1993)},
      {"zero stamp means no more runs", TTimeStamp(), 1, 1, TTimeStamp()},
      // Day 32767 of month 0: the next day wraps the field and moves the stamp back.
      {"wrap moves the stamp back", Stamp(32767, 0, 1993), 1, 3, Stamp(-32768, 0, 1993)},
  };
  for (const auto& c : cases) {
    TEntry e;
    e.NextRun = c.next;
    e.IntervalCount = static_cast<int16_t>(c.count);
    e.IntervalUnit = static_cast<int16_t>(c.unit);
    e.AdvancePast(now, true);
    EXPECT_EQ(e.NextRun, c.expected) << c.name;
  }
  // Month 0 never reaches a real date: single steps until the bound.
  TEntry e;
  e.NextRun = Stamp(1, 0, 1993);
  e.IntervalCount = 1;
  e.IntervalUnit = 1;
  e.AdvancePast(now, false);
  // The stamp is still before now here, so a caller cannot take it for granted that NextRun has
  // reached now after AdvancePast.
  EXPECT_EQ(Compare(e.NextRun, now), -1);
}

}  // namespace

namespace {

// Entries come from slabs kept per thread. Ones made on another thread (as
// the load ahead of the window makes them) stay sound after it ends and when
// freed here; their slots serve the entries made next, whole and apart.
TEST(Entry, EntriesOutliveTheThreadThatMadeThem) {
  const TTimeStamp first = Stamp(5, 12, 1993, 12, 30);
  // The vector belongs to the test thread, so the entries live on when their maker has ended. The
  // join right after the start keeps the two from using it at the same time.
  std::vector<std::unique_ptr<TEntry>> made;
  std::thread([&] {
    for (int i = 0; i < 600; ++i) {
      made.push_back(std::make_unique<TEntry>(
          Make(first, 1, IntervalUnit::Days, CatchUp::All, "Eintrag " + std::to_string(i))));
    }
  }).join();
  for (int i = 0; i < 600; ++i) EXPECT_EQ(made[i]->Description, "Eintrag " + std::to_string(i));
  made.clear();
  std::vector<std::unique_ptr<TEntry>> next;
  for (int i = 0; i < 600; ++i) {
    next.push_back(std::make_unique<TEntry>(Make(first, i, IntervalUnit::Hours)));
  }
  // The check comes after all 600 are made: a slot handed out twice would show the later entry's
  // count in the earlier one.
  for (int i = 0; i < 600; ++i) {
    EXPECT_EQ(next[i]->IntervalCount, i);
    EXPECT_EQ(next[i]->NextRun, first);
  }
}

// A load reserves its slots in one block. Entries made within it, past its
// end and again in freed slots keep their own bytes, as in slabs.
TEST(Entry, ReservedSlotsServeALoadAndWhatFollows) {
  const TTimeStamp first = Stamp(5, 12, 1993, 12, 30);
  constexpr int kReserved = 16380;
  constexpr int kMade = kReserved + 300;
  std::vector<std::unique_ptr<TEntry>> made;
  std::thread([&] {
    TEntry::ReserveSlots(kReserved);
    for (int i = 0; i < kMade; ++i) {
      made.push_back(std::make_unique<TEntry>(Make(first, i % 30000, IntervalUnit::Days,
                                                   CatchUp::All, "Eintrag " + std::to_string(i))));
    }
  }).join();
  for (int i = 0; i < kMade; ++i) {
    ASSERT_EQ(made[i]->Description, "Eintrag " + std::to_string(i));
    ASSERT_EQ(made[i]->IntervalCount, i % 30000);
  }
  // Freeing every second entry mixes free slots with live ones. The refilled places then hold
  // count 7 and the others their old number, so a mix-up shows.
  for (int i = 0; i < kMade; i += 2) made[i].reset();
  for (int i = 0; i < kMade; i += 2) {
    made[i] = std::make_unique<TEntry>(Make(first, 7, IntervalUnit::Hours));
  }
  for (int i = 0; i < kMade; ++i) {
    ASSERT_EQ(made[i]->IntervalCount, i % 2 == 0 ? 7 : i % 30000) << i;
  }
}

// Freed slots are handed out again in runs. Whatever order entries are freed
// in (a list in order, backwards, single ones from the middle), each slot goes
// to one live entry at a time, and every entry keeps its own bytes.
TEST(Entry, FreedSlotsGoToOneEntryAtATime) {
  const TTimeStamp first = Stamp(5, 12, 1993, 12, 30);
  std::thread([&] {
    std::mt19937 random(7);
    // Number is what the entry's text and count were made from, so an entry can be checked
    // wherever it stands after others are gone.
    struct Live {
      std::unique_ptr<TEntry> Entry;
      int Number;
    };
    std::vector<Live> live;
    int made = 0;
    const auto make = [&] {
      live.push_back({std::make_unique<TEntry>(Make(first, made % 30000, IntervalUnit::Days,
                                                    CatchUp::All, std::to_string(made))),
                      made});
      ++made;
    };
    const auto check = [&] {
      for (const Live& entry : live) {
        // A failed ASSERT leaves only this lambda, not the rounds around it.
        ASSERT_EQ(entry.Entry->Description, std::to_string(entry.Number));
        ASSERT_EQ(entry.Entry->IntervalCount, entry.Number % 30000);
      }
    };
    for (int round = 0; round < 40; ++round) {
      const int more = static_cast<int>(random() % 600);
      for (int i = 0; i < more; ++i) make();
      check();
      switch (random() % 3) {
        case 0:  // a stretch in order
          for (std::size_t i = 0; i < live.size() / 2; ++i) live[i].Entry.reset();
          break;
        case 1:  // a stretch backwards
          // The index is compared before it is lowered, so the loop runs from the last entry down
          // to the middle and ends at once on an empty list, although the type is unsigned.
          for (std::size_t i = live.size(); i-- > live.size() / 2;) live[i].Entry.reset();
          break;
        default:  // here and there
          for (Live& entry : live) {
            if (random() % 3 == 0) entry.Entry.reset();
          }
      }
      // The slots were freed above in the order of the case taken; here the empty places go, which
      // check would otherwise dereference.
      std::erase_if(live, [](const Live& entry) { return !entry.Entry; });
    }
    check();
  }).join();
}

}  // namespace
