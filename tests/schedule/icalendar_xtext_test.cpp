// X- property values are TEXT: escaped on the way out, unescaped on the way
// in, and the bare values of older exports still read.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "schedule/entrylist.h"
#include "schedule/icalendar.h"

namespace {

using schedule::TEntry;

// Wraps the given property lines in a calendar with one daily event. Each line passed in must
// bring its own CRLF, because END:VEVENT is appended straight after it.
std::string EventWith(const std::string& lines) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:x\r\nSUMMARY:P\r\n"
         "DTSTART:20261221T123000\r\n"
         "RRULE:FREQ=DAILY;INTERVAL=1\r\n" +
         lines + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

TEST(ICalendarXText, DaysListSurvivesAsEscapedText) {
  schedule::TEntryList list;
  // The seven flags after the year are the weekdays, Monday first: Monday, Tuesday, Friday and
  // Sunday are set.
  list.Append(std::make_unique<TEntry>("P", "m", 12, 30, 21, 12, 2026, true, true, false, false,
                                       true, false, true, false, true, false, true, false, true, 1,
                                       3));
  const std::string text = schedule::CalendarText(list, {}, "20261221T090000Z");
  // In the C++ literal "\\," is one backslash and a comma. The CRLF at both ends pins the whole
  // line, so a longer list or an unescaped comma fails.
  EXPECT_NE(text.find("\r\nX-DEROZIRI-DAYS:MO\\,TU\\,FR\\,SU\r\n"), std::string::npos) << text;
  const auto events = schedule::ReadCalendar(text, "", nullptr);
  ASSERT_TRUE(events && events->size() == 1 && (*events)[0].Entry);
  // The extra parentheses keep the commas of the braced list from splitting the macro's arguments.
  EXPECT_EQ((*events)[0].Entry->Days,
            (std::array<bool, 7>{true, true, false, false, true, false, true}));
}

TEST(ICalendarXText, ReadsEscapedAndBareValues) {
  struct Case {
    const char* Name;
    const char* Lines;
    std::array<bool, 7> Days;
    bool IsMessage;
  };
  // MO, WE and SA set indexes 0, 2 and 5. The last row gives no days, so all seven are expected;
  // the rows without a kind expect a message.
  const Case cases[] = {
      {"escaped list",
       "X-DEROZIRI-DAYS:MO\\,WE\\,SA\r\n",
       {true, false, true, false, false, true, false},
       true},
      {"bare list of an older export",
       "X-DEROZIRI-DAYS:MO,WE,SA\r\n",
       {true, false, true, false, false, true, false},
       true},
      // What a server made of a bare list: only its first item is left.
      {"list cut by a server",
       "X-DEROZIRI-DAYS:MO\r\n",
       {true, false, false, false, false, false, false},
       true},
      {"escaped word",
       "X-DEROZIRI-KIND:PROGRAM\r\nX-DEROZIRI-CATCHUP:NONE\r\n",
       {true, true, true, true, true, true, true},
       false},
  };
  for (const Case& c : cases) {
    const auto events = schedule::ReadCalendar(EventWith(c.Lines), "", nullptr);
    ASSERT_TRUE(events && events->size() == 1) << c.Name;
    const auto& entry = (*events)[0].Entry;
    // A failed ASSERT ends the test before the null entry is dereferenced, leaving later rows
    // unrun.
    ASSERT_TRUE(entry) << c.Name << ": " << (*events)[0].Reason;
    EXPECT_EQ(entry->Days, c.Days) << c.Name;
    EXPECT_EQ(entry->IsMessage, c.IsMessage) << c.Name;
  }
}

}  // namespace
