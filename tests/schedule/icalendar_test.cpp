/*
 * Checks the way from entries to iCalendar text and back. CalendarText writes the list as events;
 * ReadCalendar and ReadCalendarParts turn text into events that hold an entry or a German reason
 * for the refusal; TimeZoneDefinition writes a zone from its POSIX rule. The writing tests build
 * with Entry and Export and take the text apart with Lines and LineStarting, while reading tests
 * wrap a piece of an event with Calendar. A round trip near the end ties both directions together,
 * so a property changed on one side needs the same change on the other.
 */
#include "schedule/icalendar.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/codepage.h"
#include "platform/core/cp1252literal.h"
#include "schedule/entrylist.h"
#include "support/stamps.h"

namespace {

using schedule::TCalendarEntry;
using schedule::TEntry;
using schedule::TEntryList;
using testing::HasSubstr;
using testsupport::Stamp;

const schedule::TCalendarZone kBerlin{"Europe/Berlin", ""};

// Monday to Friday unless told; the unit and count as given.
std::unique_ptr<TEntry> Entry(const char* description, const char* command, int16_t unit,
                              int16_t count, const char* days = "1111100", bool message = true) {
  // The first run is Monday, 21 December 2026, 12:30, on which the expected dates below rest.
  // Catch-up is set to the last run, so the constructor does not skip by the clock and NextRun
  // stays the first run on whatever day the test is run. The string of days needs seven
  // characters.
  auto e = std::make_unique<TEntry>(description, command, 12, 30, 21, 12, 2026, days[0] == '1',
                                    days[1] == '1', days[2] == '1', days[3] == '1', days[4] == '1',
                                    days[5] == '1', days[6] == '1', false, true, false, message,
                                    !message, true, count, unit);
  return e;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  // Text after the last CRLF would be missing from the result, so it is reported here. EXPECT is
  // used because ASSERT cannot stand in a function that returns a value.
  EXPECT_EQ(start, text.size()) << "the text ends with CRLF";
  return lines;
}

std::string Export(std::unique_ptr<TEntry> entry) {
  TEntryList list;
  list.Append(std::move(entry));
  return schedule::CalendarText(list, kBerlin, "20261221T090000Z");
}

// Gives the first line with this start, or an empty string if there is none; the RRULE cases use
// that to say that no rule was written.
std::string LineStarting(const std::string& text, const std::string& start) {
  for (const std::string& line : Lines(text))
    if (line.rfind(start, 0) == 0) return line;
  return "";
}

TEST(ICalendar, OneEventPerEntryWithItsProperties) {
  const std::string text = Export(Entry("Pause", "Mittagspause", 3, 1));
  // The UID is taken from the text itself, so this comparison checks its place and the next one
  // its form. Without such a line substr would throw.
  EXPECT_EQ(Lines(text), (std::vector<std::string>{
                             "BEGIN:VCALENDAR",
                             "VERSION:2.0",
                             "PRODID:-//Deroziri//Deroziri 1.0//DE",
                             "CALSCALE:GREGORIAN",
                             "BEGIN:VEVENT",
                             "UID:" + LineStarting(text, "UID:").substr(4),
                             "DTSTAMP:20261221T090000Z",
                             "DTSTART;TZID=Europe/Berlin:20261221T123000",
                             "RRULE:FREQ=DAILY;INTERVAL=1;BYDAY=MO,TU,WE,TH,FR",
                             "SUMMARY:Pause",
                             "DESCRIPTION:Mittagspause",
                             "X-DEROZIRI-KIND:MESSAGE",
                             "X-DEROZIRI-CATCHUP:LAST",
                             "X-DEROZIRI-MINIMIZED:TRUE",
                             "X-DEROZIRI-DAYS:MO\\,TU\\,WE\\,TH\\,FR",
                             "X-DEROZIRI-LASTRUN:NONE",
                             "X-DEROZIRI-NEXTRUN:20261221T123000",
                             "END:VEVENT",
                             "END:VCALENDAR",
                         }));
  EXPECT_THAT(LineStarting(text, "UID:"), testing::MatchesRegex("UID:[0-9a-f]{16}@deroziri"));
  EXPECT_EQ(LineStarting(Export(Entry("Pause", "anders", 1, 5)), "UID:"),
            LineStarting(text, "UID:"))
      << "the same description, the same UID at every export";
  const schedule::TCalendarZone floating{"", ""};
  TEntryList list;
  list.Append(Entry("Pause", "x", 3, 1));
  EXPECT_THAT(schedule::CalendarText(list, floating, "20261221T090000Z"),
              HasSubstr("\r\nDTSTART:20261221T123000\r\n"))
      << "without a zone name, floating local time";
}

TEST(ICalendar, RecurrenceFromTheInterval) {
  struct Case {
    int16_t Unit, Count;
    const char* Days;
    const char* Expected;  // "" for no RRULE
  };
  // Seven weekdays limit nothing, so BYDAY is left out, and so it is with none set. The month day
  // 21 and the month 12 come from the first run that Entry gives. Count 0 and the unknown unit 9
  // give no rule.
  const Case cases[] = {
      {0, 1, "1111111", ""},
      {1, 90, "1111111", "RRULE:FREQ=MINUTELY;INTERVAL=90"},
      {2, 2, "1111100", "RRULE:FREQ=HOURLY;INTERVAL=2;BYDAY=MO,TU,WE,TH,FR"},
      {3, 7, "0000100", "RRULE:FREQ=DAILY;INTERVAL=7;BYDAY=FR"},
      {4, 1, "1111111", "RRULE:FREQ=MONTHLY;INTERVAL=1"},
      // BYDAY limits MONTHLY and YEARLY only beside BYMONTHDAY (and BYMONTH).
      {4, 3, "0000011", "RRULE:FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=21;BYDAY=SA,SU"},
      {5, 1, "1000000", "RRULE:FREQ=YEARLY;INTERVAL=1;BYMONTH=12;BYMONTHDAY=21;BYDAY=MO"},
      {3, 1, "0000000", "RRULE:FREQ=DAILY;INTERVAL=1"},  // no weekday: X-DEROZIRI-DAYS says so
      {3, 0, "1111111", ""},                             // a damaged file's count
      {9, 1, "1111111", ""},                             // and unit
  };
  for (const Case& c : cases) {
    const std::string text = Export(Entry("E", "x", c.Unit, c.Count, c.Days));
    EXPECT_EQ(LineStarting(text, "RRULE"), c.Expected) << c.Unit << " " << c.Count << " " << c.Days;
  }
  EXPECT_EQ(LineStarting(Export(Entry("E", "x", 3, 1, "0000000")), "X-DEROZIRI-DAYS:"),
            "X-DEROZIRI-DAYS:");
}

TEST(ICalendar, TextsEscapedAndLinesFoldedAt75Octets) {
  // 80 characters, many of them two bytes in UTF-8.
  const std::string command =
      "lo --writer /home/anna/Übersicht über ähnliche Öfen, Schätze; und \\ mehr äääää"_cp;
  // An entry keeps 80 characters of a text, so a longer command would be cut and the search below
  // would fail. The limit counts Windows-1252 bytes, not the longer UTF-8 form.
  ASSERT_LE(command.size(), 80u);
  const std::string text = Export(Entry("a,b;c\\d", command.c_str(), 3, 1, "1111111", false));
  const std::vector<std::string> lines = Lines(text);
  std::string unfolded;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 75u) << line;
    // Stops the test before line[0] is looked at. In the check that follows, an ü is C3 BC in
    // UTF-8; BC masked with C0 is 80, so a line starting with BC would have split the letter.
    ASSERT_FALSE(line.empty());
    // No fold splits a UTF-8 sequence: no line starts with a continuation byte.
    EXPECT_NE(static_cast<unsigned char>(line[line[0] == ' ' ? 1 : 0]) & 0xC0, 0x80u) << line;
    if (line[0] == ' ') {
      // A fold is a line break and one blank, so just that blank goes. Other lines get a leading
      // newline, which lets the searches below match whole properties.
      unfolded += line.substr(1);
    } else {
      unfolded += "\n" + line;
    }
  }
  EXPECT_THAT(unfolded, HasSubstr("\nSUMMARY:a\\,b\\;c\\\\d\n"));
  EXPECT_THAT(unfolded, HasSubstr("\nDESCRIPTION:lo --writer /home/anna/Übersicht über ähnliche "
                                  "Öfen\\, Schätze\\; und \\\\ mehr äääää\n"));
  EXPECT_THAT(unfolded, HasSubstr("\nX-DEROZIRI-KIND:PROGRAM\n"));
}

std::string Calendar(const std::string& event) {
  // The event's text has to end with CRLF itself, since END:VEVENT follows directly.
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\n" + event +
         "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

TEST(ICalendar, ReadsWhatAnEntryCanExpressAndSaysWhyNot) {
  struct Case {
    const char* Name;
    std::string Event;
    const char* Reason;  // "" when the event is an entry
    // The defaults stand for a single run with all weekdays set, which is what an event without a
    // rule becomes.
    int16_t Unit = 0, Count = 1;
    const char* Days = "1111111";
  };
  const std::string start = "DTSTART;TZID=Europe/Berlin:20261221T123000\r\n";
  // An entry has no weekly unit. Weekly on MO,WE becomes a daily step with those two days set, and
  // every two weeks a step of 2 x 7 = 14 days; an interval of 2 together with weekdays is refused.
  // Monthly with BYDAY=MO alone means each Monday of the month, while a monthly step gives one
  // run. Beside the month day of the start, BYDAY just limits and can be kept.
  const Case cases[] = {
      {"once", "SUMMARY:P\r\n" + start, ""},
      {"daily on weekdays", "SUMMARY:P\r\n" + start + "RRULE:FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR\r\n",
       "", 3, 1, "1111100"},
      {"every 90 minutes", "SUMMARY:P\r\n" + start + "RRULE:FREQ=MINUTELY;INTERVAL=90\r\n", "", 1,
       90},
      {"weekly on two days", "SUMMARY:P\r\n" + start + "RRULE:FREQ=WEEKLY;BYDAY=MO,WE;WKST=MO\r\n",
       "", 3, 1, "1010000"},
      {"every two weeks", "SUMMARY:P\r\n" + start + "RRULE:FREQ=WEEKLY;INTERVAL=2\r\n", "", 3, 14},
      {"monthly on its day, weekends",
       "SUMMARY:P\r\n" + start + "RRULE:FREQ=MONTHLY;BYMONTHDAY=21;BYDAY=SA,SU\r\n", "", 4, 1,
       "0000011"},
      {"floating time", "SUMMARY:P\r\nDTSTART:20261221T123000\r\n", ""},
      {"folded and lower case", "summary:P\r\nDTSTART;TZID=Europe/Berlin:2026122\r\n 1T123000\r\n",
       ""},
      {"count", "SUMMARY:P\r\n" + start + "RRULE:FREQ=DAILY;COUNT=3\r\n", "COUNT"},
      {"until", "SUMMARY:P\r\n" + start + "RRULE:FREQ=DAILY;UNTIL=20270101T000000Z\r\n", "UNTIL"},
      {"secondly", "SUMMARY:P\r\n" + start + "RRULE:FREQ=SECONDLY\r\n", "FREQ=SECONDLY"},
      {"numbered weekday", "SUMMARY:P\r\n" + start + "RRULE:FREQ=MONTHLY;BYDAY=1MO\r\n", "BYDAY"},
      {"monthly expanding weekdays", "SUMMARY:P\r\n" + start + "RRULE:FREQ=MONTHLY;BYDAY=MO\r\n",
       "BYDAY"},
      {"another month day", "SUMMARY:P\r\n" + start + "RRULE:FREQ=MONTHLY;BYMONTHDAY=1\r\n",
       "BYMONTHDAY"},
      {"weekly every 2 on days",
       "SUMMARY:P\r\n" + start + "RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO\r\n", "WEEKLY"},
      {"interval 1000", "SUMMARY:P\r\n" + start + "RRULE:FREQ=DAILY;INTERVAL=1000\r\n", "INTERVAL"},
      {"all day", "SUMMARY:P\r\nDTSTART;VALUE=DATE:20261221\r\n", "ganztägig"},
      {"other zone", "SUMMARY:P\r\nDTSTART;TZID=America/New_York:20261221T123000\r\n",
       "America/New_York"},
      {"no start", "SUMMARY:P\r\n", "DTSTART"},
      {"no date", "SUMMARY:P\r\nDTSTART:20261332T123000\r\n", "keine Zeitangabe"},
      {"exdate", "SUMMARY:P\r\n" + start + "RRULE:FREQ=DAILY\r\nEXDATE:20261222T123000\r\n",
       "EXDATE"},
      {"two rules", "SUMMARY:P\r\n" + start + "RRULE:FREQ=DAILY\r\nRRULE:FREQ=HOURLY\r\n", "RRULE"},
      {"unknown kind", "SUMMARY:P\r\n" + start + "X-DEROZIRI-KIND:SOUND\r\n", "X-DEROZIRI-KIND"},
      {"run that is no time",
       "SUMMARY:P\r\n" + start + "X-DEROZIRI-LASTRUN:gestern\r\nX-DEROZIRI-NEXTRUN:NONE\r\n",
       "LASTRUN"},
      {"damaged line", "SUMMARY:P\r\n" + start + "no colon here\r\n", "nicht lesbar"},
  };
  for (const Case& c : cases) {
    // No converter is given, as the starts in this table are local or floating, not UTC.
    const auto events = schedule::ReadCalendar(Calendar(c.Event), "Europe/Berlin", nullptr);
    ASSERT_TRUE(events) << c.Name;
    ASSERT_EQ(events->size(), 1u) << c.Name;
    const schedule::TCalendarEvent& e = events->front();
    // The name is there for refused events too, so it can be said which one was left out.
    EXPECT_EQ(e.Name, "P") << c.Name;
    if (*c.Reason) {
      EXPECT_FALSE(e.Entry) << c.Name;
      EXPECT_THAT(e.Reason, HasSubstr(c.Reason)) << c.Name;
      continue;
    }
    ASSERT_TRUE(e.Entry) << c.Name << ": " << e.Reason;
    EXPECT_EQ(e.Entry->FirstRun, Stamp(21, 12, 2026, 12, 30)) << c.Name;
    EXPECT_EQ(e.Entry->Unit, c.Unit) << c.Name;
    EXPECT_EQ(e.Entry->Count, c.Count) << c.Name;
    for (int d = 0; d < 7; ++d) EXPECT_EQ(e.Entry->Days[d], c.Days[d] == '1') << c.Name << d;
    // Without X-DEROZIRI-KIND an event is taken as a message.
    EXPECT_TRUE(e.Entry->IsMessage) << c.Name;
    EXPECT_EQ(e.Entry->Command, "P") << c.Name << ": a message shows its title";
  }
}

TEST(ICalendar, UtcStartIsTurnedIntoLocalTimeAndNonCalendarsAreRefused) {
  // Stands for a clock one hour ahead of UTC: 11:30:59 becomes 12:30:59, and the reader then drops
  // the seconds.
  const auto toLocal = [](const schedule::TTimeStamp& utc) -> std::optional<schedule::TTimeStamp> {
    schedule::TTimeStamp local = utc;
    local.AddHours(1);
    return local;
  };
  const auto events = schedule::ReadCalendar(Calendar("SUMMARY:P\r\nDTSTART:20261221T113059Z\r\n"),
                                             "Europe/Berlin", toLocal);
  ASSERT_TRUE(events && events->size() == 1 && events->front().Entry);
  EXPECT_EQ(events->front().Entry->FirstRun, Stamp(21, 12, 2026, 12, 30)) << "seconds dropped";
  EXPECT_FALSE(schedule::ReadCalendar("BEGIN:VCARD\r\nEND:VCARD\r\n", "", nullptr));
  EXPECT_FALSE(schedule::ReadCalendar("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\n", "", nullptr))
      << "cut short";
  EXPECT_FALSE(schedule::ReadCalendar("", "", nullptr));
  const auto nested = schedule::ReadCalendar(
      Calendar("SUMMARY:P\r\nDTSTART:20261221T123000\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
               "TRIGGER:-PT15M\r\nEND:VALARM\r\n"),
      "", nullptr);
  ASSERT_TRUE(nested && nested->size() == 1);
  EXPECT_TRUE(nested->front().Entry) << "an alarm inside the event is passed over";
}

// Outlook names the zone by its Windows name and defines it alongside.
const char kOutlookBerlin[] =
    "BEGIN:VTIMEZONE\r\nTZID:W. Europe Standard Time\r\n"
    "BEGIN:STANDARD\r\nDTSTART:16010101T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
    "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\r\nEND:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:16010101T020000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
    "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";

// khal spells out only the changes around its event, with the hour after
// each change.
const char kKhalVienna[] =
    "BEGIN:VTIMEZONE\r\nTZID:Europe/Vienna\r\n"
    "BEGIN:STANDARD\r\nDTSTART;VALUE=DATE-TIME:20261025T020000\r\nTZNAME:CET\r\n"
    "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART;VALUE=DATE-TIME:20270328T030000\r\nTZNAME:CEST\r\n"
    "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";

TEST(ICalendar, AnotherZoneIsTakenWhenItsClockGoesAsTheLocalOne) {
  // The third member looks up a zone's POSIX rule and gives an empty string for an unknown name.
  // In such a rule the sign runs against common use: CET-1 is one hour ahead of UTC. M3.5.0 is the
  // last Sunday of March, at 2:00 unless a time follows, as in /3.
  const schedule::TLocalZone berlin{"Europe/Berlin", "CET-1CEST,M3.5.0,M10.5.0/3",
                                    [](const std::string& id) -> std::string {
                                      if (id == "Europe/Vienna" || id == "Europe/Zurich")
                                        return "CET-1CEST,M3.5.0,M10.5.0/3";
                                      if (id == "Europe/London") return "GMT0BST,M3.5.0/1,M10.5.0";
                                      if (id == "America/New_York") return "EST5EDT,M3.2.0,M11.1.0";
                                      if (id == "Africa/Lagos") return "WAT-1";
                                      return "";
                                    }};
  struct Case {
    const char* Zone;
    std::string Definition;  // VTIMEZONE of the calendar, if any
    bool Taken;
  };
  // Vienna as defined by a calendar that got it wrong: its own word counts.
  std::string wrongVienna = kOutlookBerlin;
  // The length 23 is that of the name replaced, and 10 that of BYMONTH=10. The lookup gives Vienna
  // the same rule as Berlin, so the refusal of this case can come from the calendar's own
  // definition alone.
  wrongVienna.replace(wrongVienna.find("W. Europe Standard Time"), 23, "Europe/Vienna");
  wrongVienna.replace(wrongVienna.find("BYMONTH=10"), 10, "BYMONTH=11");
  std::string khalAWeekOff = kKhalVienna;
  // The event repeats weekly without an end, so it runs on into March 2027, where a change on the
  // 21st instead of the 28th puts the clocks apart for a week.
  khalAWeekOff.replace(khalAWeekOff.find("20270328"), 8, "20270321");
  // A name the lookup does not know passes with a matching definition and fails without one.
  // London changes its clock on the same dates as Berlin but has another offset.
  const Case cases[] = {
      {"Europe/Vienna", "", true},
      {"Europe/Vienna", kKhalVienna, true},
      {"Europe/Vienna", khalAWeekOff, false},
      {"Europe/Zurich", "", true},
      {"W. Europe Standard Time", kOutlookBerlin, true},
      {"W. Europe Standard Time", "", false},
      {"Europe/Vienna", wrongVienna, false},
      {"Europe/London", "", false},
      {"America/New_York", "", false},
      {"Africa/Lagos", "", false},  // the winter's offset, but no summer time
      {"Mars/Olympus", "", false},
  };
  for (const Case& c : cases) {
    const std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + c.Definition +
                             "BEGIN:VEVENT\r\nSUMMARY:P\r\nDTSTART;TZID=\"" + c.Zone +
                             "\":20261221T123000\r\nRRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\n"
                             "END:VCALENDAR\r\n";
    const auto reading = schedule::ReadCalendarParts(text, berlin, nullptr);
    ASSERT_TRUE(reading && reading->Events.size() == 1) << c.Zone;
    const schedule::TCalendarEvent& e = reading->Events.front();
    EXPECT_EQ(e.Entry.has_value(), c.Taken) << c.Zone << ": " << e.Reason;
    if (c.Taken) {
      EXPECT_EQ(e.Entry->FirstRun, Stamp(21, 12, 2026, 12, 30)) << c.Zone;
    } else {
      EXPECT_EQ(e.Reason, std::string("Der Termin gilt in der Zeitzone ") + c.Zone +
                              ", deren Uhr anders geht als die in Europe/Berlin.");
    }
  }
}

TEST(ICalendar, ComponentsThatAreNoEventsAndCalendarsFromElsewhere) {
  // The byte-order mark is a literal of its own, because the hex escape would otherwise take in
  // the B and E of BEGIN.
  const auto reading = schedule::ReadCalendarParts(
      "\xEF\xBB\xBF"
      "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nSUMMARY:Steuer\r\nEND:VTODO\r\n"
      "BEGIN:VJOURNAL\r\nEND:VJOURNAL\r\n"
      "BEGIN:VEVENT\r\nSUMMARY:Ab\r\nDTSTART:20261221T123000\r\nSTATUS:CANCELLED\r\n"
      "END:VEVENT\r\nEND:VCALENDAR\r\n",
      {"Europe/Berlin", "", nullptr}, nullptr);
  ASSERT_TRUE(reading) << "a byte-order mark is passed over";
  ASSERT_EQ(reading->Others.size(), 2u);
  EXPECT_EQ(reading->Others[0].Name, "Steuer");
  EXPECT_EQ(reading->Others[0].Reason, "Eine Aufgabe (VTODO) ist kein Termin.");
  // Without a SUMMARY the component is named by its kind and number, here the second in the text.
  EXPECT_EQ(reading->Others[1].Name, "VJOURNAL 2");
  ASSERT_EQ(reading->Events.size(), 1u);
  EXPECT_EQ(reading->Events[0].Reason, "Der Termin ist abgesagt (STATUS:CANCELLED).");
  // Monthly from a day not every month has, in either reader.
  const auto shifting = schedule::ReadCalendar(
      Calendar("SUMMARY:M\r\nDTSTART:20270131T090000\r\nRRULE:FREQ=MONTHLY;INTERVAL=3\r\n"), "",
      nullptr);
  ASSERT_TRUE(shifting && shifting->size() == 1);
  // 31 January plus three months is 31 April, a day that month does not have, so the reason names
  // April 2027 as the first month to shift.
  EXPECT_THAT(shifting->front().Reason, HasSubstr("(zuerst im April 2027)"));
}

TEST(ICalendar, ExportReadBackKeepsEverythingOfTheEntries) {
  TEntryList list;
  list.Append(Entry("Pause, Mittag", "Zeit für die Mittagspause; jetzt"_cp, 3, 1));
  auto program = Entry("Sicherung", "rsync -a /home/anna /media/sicherung", 2, 2, "0000000", false);
  // These differ from what Entry gives. They are changed after construction, when the constructor
  // can no longer skip past runs for catch-up none.
  program->Minimized = 0;
  program->CatchUpLast = 0;
  program->CatchUpNone = 1;
  schedule::CopyStamp(program->LastRun, Stamp(20, 12, 2026, 10, 30));
  schedule::CopyStamp(program->NextRun, Stamp(21, 12, 2026, 14, 30));
  list.Append(std::move(program));
  auto once = Entry("Geschenke", "Geschenke bestellen", 0, 1, "1111111");
  // A zero stamp goes out as NONE, as LASTRUN does in the first test, and has to come back as
  // zero.
  once->NextRun.SetZero();
  list.Append(std::move(once));
  const auto events = schedule::ReadCalendar(
      schedule::CalendarText(list, kBerlin, "20261221T090000Z"), "Europe/Berlin", nullptr);
  ASSERT_TRUE(events);
  ASSERT_EQ(events->size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const TEntry& e = list.At(i);
    const schedule::TCalendarEvent& event = (*events)[static_cast<std::size_t>(i)];
    ASSERT_TRUE(event.Entry) << event.Reason;
    const TCalendarEntry& c = *event.Entry;
    // Entries hold Windows-1252 and events UTF-8, so the texts are compared after conversion.
    EXPECT_EQ(c.Summary, platform::Cp1252ToUtf8(e.Description));
    EXPECT_EQ(c.Command, platform::Cp1252ToUtf8(e.Command));
    EXPECT_EQ(c.IsMessage, e.IsMessage != 0);
    EXPECT_EQ(c.FirstRun, e.FirstRun);
    EXPECT_EQ(c.Unit, e.IntervalUnit);
    // A one-time entry is written without a rule, so its count does not get into the text and is
    // not compared.
    if (e.IntervalUnit != 0) {
      EXPECT_EQ(c.Count, e.IntervalCount);
    }
    for (int d = 0; d < 7; ++d) EXPECT_EQ(c.Days[d], e.Days[d] != 0) << e.Description << d;
    // The event holds one number for the three flags: 0 for all, 1 for last, 2 for none.
    EXPECT_EQ(c.CatchUp, e.CatchUpAll ? 0 : e.CatchUpLast ? 1 : 2);
    EXPECT_EQ(c.Minimized, e.Minimized != 0);
    EXPECT_EQ(c.LastRun, e.LastRun);
    EXPECT_EQ(c.NextRun, e.NextRun);
  }
}

TEST(ICalendar, TimeZoneFromItsPosixRule) {
  // The starts are the change days of 1970, when 29 March and 25 October were the last Sundays.
  // TZOFFSETFROM is the offset before the change. The rule gives no time for March, so 2:00 holds,
  // and /3 makes it 3:00 in October.
  EXPECT_EQ(
      schedule::TimeZoneDefinition("Europe/Berlin", "CET-1CEST,M3.5.0,M10.5.0/3"),
      "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"
      "BEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
      "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nTZNAME:CEST\r\nEND:DAYLIGHT\r\n"
      "BEGIN:STANDARD\r\nDTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
      "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\nEND:STANDARD\r\n"
      "END:VTIMEZONE\r\n");
  struct Case {
    const char* Rule;
    std::vector<const char*> Lines;  // "" for no definition
  };
  // EST5EDT is 5 hours behind UTC in winter and 4 in summer, and the second Sunday of March 1970
  // was the 8th. UTC0 and the rule with its name in angle brackets have one offset and no summer
  // time. A change at 2:30 gives no definition, just as an unreadable rule does.
  const Case cases[] = {
      {"UTC0", {"TZOFFSETTO:+0000", "TZNAME:UTC"}},
      {"<+0530>-5:30", {"TZOFFSETTO:+0530", "TZNAME:+0530"}},
      {"EST5EDT,M3.2.0,M11.1.0",
       {"DTSTART:19700308T020000", "BYDAY=2SU", "TZOFFSETTO:-0400", "DTSTART:19701101T020000",
        "BYMONTH=11;BYDAY=1SU", "TZOFFSETTO:-0500"}},
      {"", {}},
      {"CET-1CEST,J60,J300", {}},  // day-of-year rules: no VTIMEZONE, the TZID alone
      {"CET-1CEST,M3.5.0/2:30,M10.5.0/3", {}},
      {"garbage", {}},
  };
  for (const Case& c : cases) {
    const std::string definition = schedule::TimeZoneDefinition("Z", c.Rule);
    // An empty list means that no definition may come; without this check the loop below would
    // pass having looked at nothing.
    if (c.Lines.empty()) {
      EXPECT_EQ(definition, "") << c.Rule;
    }
    for (const char* line : c.Lines) EXPECT_THAT(definition, HasSubstr(line)) << c.Rule;
  }
}

}  // namespace
