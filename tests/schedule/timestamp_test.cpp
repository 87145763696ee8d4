/*
 * Pins down the calendar arithmetic, ordering, weekday and text output of TTimeStamp, along with
 * the free functions Compare, CopyStamp and PadNumber. Most checks are table rows run through one
 * loop, and the arithmetic rows reach the stamp's Add members through Apply. Stamp takes day,
 * month, year, then optionally hour, minute and second, so the rows read in the day-first order of
 * DateText. Several rows hold dates outside the calendar, because the exact result for those is
 * part of what is pinned.
 */
#include "schedule/timestamp.h"

#include <gtest/gtest.h>

#include "platform/core/cp1252literal.h"
#include "support/stamps.h"

namespace {

using testsupport::Stamp;

using schedule::Compare;
using schedule::TTimeStamp;

enum class Op { Minutes, Hours, Days, Months, Years };

struct AddCase {
  const char* name;
  TTimeStamp from;
  Op op;
  int n;
  TTimeStamp expected;
};

// Takes the stamp by value, so the Add call changes a copy and the table row keeps its start
// value.
TTimeStamp Apply(TTimeStamp s, Op op, int n) {
  // The Add members are called with 16-bit counts; the rows' counts, from -10 to 999, fit without
  // loss.
  const auto v = static_cast<int16_t>(n);
  switch (op) {
    case Op::Minutes:
      s.AddMinutes(v);
      break;
    case Op::Hours:
      s.AddHours(v);
      break;
    case Op::Days:
      s.AddDays(v);
      break;
    case Op::Months:
      s.AddMonths(v);
      break;
    case Op::Years:
      s.AddYears(v);
      break;
  }
  return s;
}

TEST(TimeStamp, CalendarArithmetic) {
  // Days past the month's end roll on only while the month is 1 to 12: 31 January 1993 plus a
  // month is 31 February, and 31 - 28 gives 3 March. From 30 November plus 3 the month is 14,
  // which folds to February 1994 with day 30 left standing.
  const AddCase cases[] = {
      {"Feb 1993 has 28 days", Stamp(28, 2, 1993), Op::Days, 1, Stamp(1, 3, 1993)},
      {"Feb 1992 has 29 days", Stamp(28, 2, 1992), Op::Days, 1, Stamp(29, 2, 1992)},
      {"1900 counts as leap", Stamp(28, 2, 1900), Op::Days, 1, Stamp(29, 2, 1900)},
      {"2100 counts as leap", Stamp(28, 2, 2100), Op::Days, 1, Stamp(29, 2, 2100)},
      {"29 Feb 1992 plus one day", Stamp(29, 2, 1992), Op::Days, 1, Stamp(1, 3, 1992)},
      {"30 April ends the month", Stamp(30, 4, 1993), Op::Days, 1, Stamp(1, 5, 1993)},
      {"31 May ends the month", Stamp(31, 5, 1993), Op::Days, 1, Stamp(1, 6, 1993)},
      {"minute over the year end", Stamp(31, 12, 1993, 23, 59), Op::Minutes, 1,
       Stamp(1, 1, 1994, 0, 0)},
      {"999 minutes", Stamp(5, 5, 1993, 10, 30), Op::Minutes, 999, Stamp(6, 5, 1993, 3, 9)},
      {"999 hours", Stamp(1, 1, 1993), Op::Hours, 999, Stamp(11, 2, 1993, 15, 0)},
      {"999 days", Stamp(1, 1, 1993), Op::Days, 999, Stamp(27, 9, 1995)},
      {"31 Jan plus a month rolls on", Stamp(31, 1, 1993), Op::Months, 1, Stamp(3, 3, 1993)},
      {"31 Jan 1992 plus a month", Stamp(31, 1, 1992), Op::Months, 1, Stamp(2, 3, 1992)},
      {"31 Oct plus a month", Stamp(31, 10, 1993), Op::Months, 1, Stamp(1, 12, 1993)},
      {"999 months", Stamp(15, 6, 1993), Op::Months, 999, Stamp(15, 9, 2076)},
      {"12 months", Stamp(15, 12, 1993), Op::Months, 12, Stamp(15, 12, 1994)},
      {"fold keeps day 30 in month 2", Stamp(30, 11, 1993), Op::Months, 3, Stamp(30, 2, 1994)},
      {"fold keeps day 31 in month 2", Stamp(31, 12, 1993), Op::Months, 2, Stamp(31, 2, 1994)},
      {"AddYears does not normalise", Stamp(29, 2, 1992), Op::Years, 1, Stamp(29, 2, 1993)},
      {"negative minutes stay, nothing borrows", Stamp(1, 1, 1993, 0, 5), Op::Minutes, -10,
       Stamp(1, 1, 1993, 0, -5)},
      {"day loop needs a month 1..12", Stamp(40, 13, 1993), Op::Days, 0, Stamp(40, 1, 1994)},
      {"year wraps as 16-bit", Stamp(1, 1, 32767), Op::Years, 1, Stamp(1, 1, -32768)},
      {"minute wraps as 16-bit", Stamp(1, 1, 1993, 0, 32767), Op::Minutes, 1,
       Stamp(1, 1, 1993, 0, -32768)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Apply(c.from, c.op, c.n), c.expected) << c.name;
  }
}

TEST(TimeStamp, NormalizeCarriesSecondsUpward) {
  // Op has no step for seconds, so the carry is started by hand: second 60 makes minute 60, then
  // hour 24, day 32 and month 13, ending in the new year.
  TTimeStamp s = Stamp(31, 12, 1993, 23, 59, 60);
  s.Normalize();
  EXPECT_EQ(s, Stamp(1, 1, 1994, 0, 0, 0));
}

TEST(TimeStamp, CompareAndZero) {
  const TTimeStamp zero;
  EXPECT_TRUE(zero.IsZero());
  // The zero stamp sorts before a real date, and the results are matched as exactly -1, 0 and 1,
  // not just by sign.
  EXPECT_EQ(Compare(zero, Stamp(1, 1, 1991)), -1);
  EXPECT_EQ(Compare(Stamp(1, 1, 1991), zero), 1);
  EXPECT_EQ(Compare(zero, TTimeStamp()), 0);
  EXPECT_EQ(Compare(Stamp(5, 12, 1993, 8, 5), Stamp(5, 12, 1993, 8, 5)), 0);
  // Year decides before the month, the month before the day.
  EXPECT_EQ(Compare(Stamp(1, 1, 1994), Stamp(31, 12, 1993)), 1);
  // Day 31 of month 2 lies between the two real month ends.
  EXPECT_EQ(Compare(Stamp(31, 2, 1994), Stamp(28, 2, 1994)), 1);
  EXPECT_EQ(Compare(Stamp(31, 2, 1994), Stamp(1, 3, 1994)), -1);
  EXPECT_EQ(Compare(Stamp(1, 1, 1994, 0, 0, 1), Stamp(1, 1, 1994)), 1);
  // A single second is enough to make a stamp non-zero.
  EXPECT_FALSE(Stamp(0, 0, 0, 0, 0, 1).IsZero());
  TTimeStamp s = Stamp(5, 12, 1993, 8, 5, 3);
  s.SetZero();
  EXPECT_TRUE(s.IsZero());
  TTimeStamp copy;
  schedule::CopyStamp(copy, Stamp(5, 12, 1993));
  EXPECT_EQ(copy, Stamp(5, 12, 1993));
}

TEST(TimeStamp, DayOfWeek) {
  // Weekdays count from 0 for Sunday to 6 for Saturday. 1 March 1900 and 28 February 2100 bound
  // the stretch in which the real calendar also has a leap day every fourth year.
  const struct {
    TTimeStamp date;
    int weekday;
  } cases[] = {
      {Stamp(1, 1, 1991), 2},  {Stamp(29, 2, 2000), 2}, {Stamp(31, 12, 1999), 5},
      {Stamp(5, 12, 1993), 0}, {Stamp(1, 3, 1900), 4},  {Stamp(28, 2, 2100), 0},
      {Stamp(1, 1, 2024), 1},  {Stamp(13, 6, 2025), 5}, {Stamp(30, 6, 2001), 6},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.date.DayOfWeek(), c.weekday) << c.date.DateText();
  }
}

TEST(TimeStamp, Texts) {
  EXPECT_EQ(Stamp(5, 12, 1993).DateText(), "05.12.1993");
  EXPECT_EQ(Stamp(5, 12, 1993, 8, 5).TimeText(), "08:05:00");
  EXPECT_EQ(Stamp(5, 12, 1993, 23, 59, 7).TimeText(), "23:59:07");
  // Only the first character of a field turns from blank into 0.
  EXPECT_EQ(Stamp(1, 1, 5).DateText(), "01.01.0  5");
  // Two digits are a minimum for the day, so a longer number is printed whole.
  EXPECT_EQ(Stamp(123, 1, 1993).DateText(), "123.01.1993");

  // LongText hands back the caller's text for a zero stamp. Otherwise it drops the seconds without
  // rounding: 08:05:59 shows as 08:05.
  const std::string none = "-- keine Startzeit vorhanden --";
  EXPECT_EQ(TTimeStamp().LongText(none), none);
  EXPECT_EQ(Stamp(1, 1, 1991).LongText(none), "Dienstag, 1. Januar 1991  00:00 Uhr");
  EXPECT_EQ(Stamp(5, 12, 1993, 8, 5, 59).LongText(none), "Sonntag, 5. Dezember 1993  08:05 Uhr");
  EXPECT_EQ(Stamp(1, 3, 1994, 17, 30).LongText(none), "Dienstag, 1. März 1994  17:30 Uhr"_cp);
  EXPECT_EQ(Stamp(5, 3, 1994).LongText(none), "Sonnabend, 5. März 1994  00:00 Uhr"_cp);
}

TEST(TimeStamp, PadNumber) {
  // Width is a minimum, and a minus sign counts towards it. Zeros go in front of the sign, so -5
  // in width 3 becomes "0-5".
  const struct {
    int value;
    int width;
    const char* expected;
  } cases[] = {
      {7, 2, "07"},      {1993, 4, "1993"},
      {1993, 2, "1993"}, {42, 0, "42"},
      {0, 0, "0"},       {-5, 2, "-5"},
      {-17, 2, "-17"},   {-5, 3, "0-5"},
      {0, 3, "000"},     {-2147483647 - 1, 0, "-2147483648"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(schedule::PadNumber(c.value, c.width), c.expected) << c.value << " " << c.width;
  }
  // The result stops at 127 characters, here 126 zeros and the digit, although 255 are asked for.
  EXPECT_EQ(schedule::PadNumber(1, 255), std::string(126, '0') + "1");
}

}  // namespace
