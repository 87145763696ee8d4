/*
 * Turns schedule entries into iCalendar text and calendar text back into entries. On the way out,
 * CalendarText writes one VEVENT per listed entry, with X-DEROZIRI- properties for what the
 * standard ones cannot hold. On the way in, ReadCalendarParts unfolds the text, parses each line
 * and gathers properties by component; ReadEvent then fills an entry or returns a German reason,
 * so one refused event does not stop the others. For a start in another zone, POSIX TZ rules and
 * VTIMEZONE blocks are both reduced to a ZoneRule and their clocks compared. TimeZoneDefinition
 * goes from a POSIX rule to a VTIMEZONE block. Nothing is kept between calls.
 */
#include "schedule/icalendar.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>

#include "platform/core/codepage.h"
#include "platform/core/program.h"
#include "platform/core/text.h"
#include "schedule/entrylist.h"

namespace schedule {
namespace {

// Monday first, as in TEntry::Days: DaysText and ParseDays use the position here as the index of
// the day, so the order must stay. The zone code needs Sunday first and has its own table.
constexpr const char* kDayCodes[7] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
// Indexed by the entry's IntervalUnit, 1 to 5. Slot 0 only keeps the positions right; ReadRule
// starts its search behind it, so that a rule without FREQ does not match the empty text.
constexpr const char* kFrequencies[6] = {"", "MINUTELY", "HOURLY", "DAILY", "MONTHLY", "YEARLY"};
// X-DEROZIRI-CATCHUP in the calendar's own words, not the command line's.
constexpr const char* kCalendarCatchUpValues[3] = {"ALL", "LAST", "NONE"};
// Counted in bytes without the CR LF. A continuation line spends one of them on its leading blank.
constexpr std::size_t kFoldAt = 75;

// Escapes a TEXT value: backslash, semicolon, comma, and line breaks as \n;
// other control characters, which TEXT may not hold, become blanks.
std::string Escaped(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    if (c == '\\' || c == ';' || c == ',') {
      out += '\\';
      out += c;
    } else if (c == '\r' || c == '\n') {
      // CR LF is one line break, so the LF is skipped here; otherwise it would be written as a
      // second \n.
      if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
      out += "\\n";
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      // The cast in the test above matters: where char is signed, the bytes of a UTF-8 sequence
      // are negative and would all count as control characters.
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

// One content line, folded: no line longer than 75 octets, never inside a
// UTF-8 sequence; each continuation starts with a blank.
void AddLine(std::string& out, std::string_view line) {
  // A line of 200 ASCII bytes comes out as 75, then a blank and 74, then a blank and 51.
  std::size_t room = kFoldAt;
  while (line.size() > room) {
    // line[cut] is the first byte that would go to the next line. While it is a continuation byte
    // (10xxxxxx) the cut moves back, so that the whole character goes over.
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    out.append(line.substr(0, cut));
    out += "\r\n ";
    line.remove_prefix(cut);
    room = kFoldAt - 1;
  }
  out.append(line);
  out += "\r\n";
}

// Without a "Z" this is local time; AddEvent puts the zone beside it as TZID when it is known.
std::string DateTimeText(const TTimeStamp& s) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d", s.Year, s.Month, s.Day, s.Hour,
                s.Minute, s.Second);
  return text;
}

// The zero stamp, which means no such run, needs a word of its own, as it is no calendar date.
// ReadRun turns NONE back into the zero stamp.
std::string RunText(const TTimeStamp& s) { return s.IsZero() ? "NONE" : DateTimeText(s); }

// Gives "MO,WE,FR", or an empty text with no day ticked. BYDAY takes it bare; as an X- property
// its commas are escaped by AddXProperty.
std::string DaysText(const uint8_t (&days)[7]) {
  std::string text;
  for (int i = 0; i < 7; ++i) {
    if (!days[i]) continue;
    if (!text.empty()) text += ',';
    text += kDayCodes[i];
  }
  return text;
}

// The entry's fields are fixed Windows-1252 arrays, while the calendar is UTF-8. The conversion
// comes before Escaped and AddLine, which work on UTF-8 bytes.
std::string Utf8Field(const char (&field)[TEntry::kTextSize]) {
  return platform::Cp1252ToUtf8(platform::FieldText(field));
}

// Built from the description alone, so the same entry gets the same UID in every export, whatever
// its times are. A renamed entry gets another UID and is a new event to other calendars.
std::string Uid(const TEntry& e) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a: descriptions are unique in a list
  // Taken as unsigned char, so that a byte above 0x7F is not sign-extended into the upper bits of
  // the hash. The multiplication wraps at 64 bits, as FNV-1a expects.
  for (unsigned char c : platform::FieldText(e.Description)) hash = (hash ^ c) * 1099511628211ull;
  char text[40];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return std::string(text) + "@" + platform::Program().FileName;
}

std::string RecurrenceRule(const TEntry& e) {
  // An entry outside these units or without a positive count gets no RRULE and is a single event.
  // The test also keeps the index into kFrequencies within the table.
  if (e.IntervalUnit < 1 || e.IntervalUnit > 5 || e.IntervalCount < 1) return {};
  std::string rule = std::string("RRULE:FREQ=") + kFrequencies[e.IntervalUnit] +
                     ";INTERVAL=" + std::to_string(e.IntervalCount);
  const auto ticked = std::count(std::begin(e.Days), std::end(e.Days), 1);
  // With all days or none ticked there is no BYDAY. X-DEROZIRI-DAYS still tells the two apart when
  // the event is read back.
  if (ticked == 0 || ticked == 7) return rule;
  // The weekdays only limit the runs, as they do for an entry: for MONTHLY
  // and YEARLY, BYDAY limits only beside BYMONTHDAY (and BYMONTH).
  if (e.IntervalUnit == static_cast<int16_t>(IntervalUnit::Years))
    rule += ";BYMONTH=" + std::to_string(e.FirstRun.Month);
  if (e.IntervalUnit >= static_cast<int16_t>(IntervalUnit::Months))
    rule += ";BYMONTHDAY=" + std::to_string(e.FirstRun.Day);
  // An entry that runs monthly from a 13th with only Friday ticked gives
  // RRULE:FREQ=MONTHLY;INTERVAL=1;BYMONTHDAY=13;BYDAY=FR, which is each Friday the 13th.
  return rule + ";BYDAY=" + DaysText(e.Days);
}

// An X- property's value is TEXT (RFC 5545, 3.8.8.2): a server keeps it only
// escaped, as it cuts an unescaped list at its first comma.
void AddXProperty(std::string& out, std::string_view name, std::string_view value) {
  AddLine(out, "X-DEROZIRI-" + std::string(name) + ":" + Escaped(value));
}

void AddEvent(std::string& out, const TEntry& e, const TCalendarZone& zone,
              const std::string& stamp) {
  AddLine(out, "BEGIN:VEVENT");
  AddLine(out, "UID:" + Uid(e));
  AddLine(out, "DTSTAMP:" + stamp);
  // With a zone id the start refers to a VTIMEZONE of that TZID, so zone.Id and zone.Definition
  // have to belong together. Without an id the time floats: it means the reader's local time.
  AddLine(out, (zone.Id.empty() ? std::string("DTSTART:") : "DTSTART;TZID=" + zone.Id + ":") +
                   DateTimeText(e.FirstRun));
  if (const std::string rule = RecurrenceRule(e); !rule.empty()) AddLine(out, rule);
  AddLine(out, "SUMMARY:" + Escaped(Utf8Field(e.Description)));
  AddLine(out, "DESCRIPTION:" + Escaped(Utf8Field(e.Command)));
  AddXProperty(out, "KIND", e.IsMessage ? "MESSAGE" : "PROGRAM");
  // Indexes kCalendarCatchUpValues. CatchUpAll wins over the other flags and CatchUpLast over
  // CatchUpNone; an entry with none of the three set is written as LAST.
  AddXProperty(out, "CATCHUP",
               kCalendarCatchUpValues[e.CatchUpAll                      ? 0
                                      : e.CatchUpNone && !e.CatchUpLast ? 2
                                                                        : 1]);
  AddXProperty(out, "MINIMIZED", e.Minimized ? "TRUE" : "FALSE");
  AddXProperty(out, "DAYS", DaysText(e.Days));
  // LASTRUN and NEXTRUN are written as a pair even when both are NONE, as ReadEvent refuses an
  // event that has only one of them.
  AddXProperty(out, "LASTRUN", RunText(e.LastRun));
  AddXProperty(out, "NEXTRUN", RunText(e.NextRun));
  AddLine(out, "END:VEVENT");
}

// --- reading ---

struct Property {
  // Empty only in the marker ReadCalendarParts makes for an unreadable line, whose Value is then
  // the whole line.
  std::string Name;  // upper case
  std::map<std::string, std::string> Parameters;
  std::string Value;
};

// Changes ASCII letters only, independent of the locale, so the bytes of UTF-8 sequences stay as
// they are.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Unfolded content lines: CRLF (or a bare LF) ends a line, a line that starts
// with a blank or a tab continues the one before.
std::vector<std::string> ContentLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Only one CR is taken off, the one that belongs to the line end.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !lines.empty()) {
      // Only the first blank belongs to the fold; further ones are part of the value. Joining
      // bytes also mends a UTF-8 sequence that another program folded in the middle.
      lines.back().append(line.substr(1));
    } else if (!line.empty()) {
      // Empty lines are dropped. A line starting with a blank gets here only when there is no line
      // before it to continue.
      lines.emplace_back(line);
    }
  }
  return lines;
}

std::optional<Property> ParseLine(std::string_view line) {
  Property p;
  std::size_t i = line.find_first_of(";:");
  // A line needs a name. As an empty one is refused here, the empty Name is free to mark
  // unreadable lines.
  if (i == std::string_view::npos || i == 0) return std::nullopt;
  p.Name = Upper(line.substr(0, i));
  // At the top of each turn, i stands on the ';' before a parameter or on the ':' before the
  // value. For DTSTART;TZID=Europe/Berlin:20240102T080000 one turn stores TZID, then i is on the
  // colon and the loop ends.
  while (line[i] == ';') {
    const std::size_t equals = line.find('=', i + 1);
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string key = Upper(line.substr(i + 1, equals - i - 1));
    std::string value;
    i = equals + 1;
    // Inside quotes ';' and ':' belong to the parameter, so the search goes for the closing quote
    // instead of the next separator.
    if (i < line.size() && line[i] == '"') {
      const std::size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      value = line.substr(i + 1, close - i - 1);
      i = close + 1;
    } else {
      const std::size_t next = line.find_first_of(";:", i);
      if (next == std::string_view::npos) return std::nullopt;
      value = line.substr(i, next - i);
      i = next;
    }
    // Checked before the loop reads line[i] again: after a closing quote the line may have ended
    // or go on with something else, such as the comma of a list, which is not taken.
    if (i >= line.size() || (line[i] != ';' && line[i] != ':')) return std::nullopt;
    p.Parameters[key] = value;
  }
  // All behind the first separating colon, further colons included. It is still escaped here, as
  // only the property's type tells whether it is TEXT.
  p.Value = line.substr(i + 1);
  return p;
}

std::string Unescaped(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // Done in one pass, so that an escaped backslash followed by an n gives a backslash and an n,
    // not a line break. A lone backslash at the very end is kept.
    if (value[i] == '\\' && i + 1 < value.size()) {
      const char next = value[++i];
      out += next == 'n' || next == 'N' ? '\n' : next;
    } else {
      out += value[i];
    }
  }
  return out;
}

std::optional<int> Digits(std::string_view text) {
  int value = 0;
  // Signs and blanks are refused too, so "-1" is no number here; callers that allow a sign handle
  // it themselves.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  // from_chars leaves value alone when the number does not fit an int, so such a text reads as 0.
  // ReadRule's lower bound of 1 for INTERVAL then refuses it.
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// "YYYYMMDDTHHMMSS", with "Z" for UTC; a calendar date and time of day.
std::optional<TTimeStamp> ParseDateTime(std::string_view text, bool& utc) {
  utc = !text.empty() && text.back() == 'Z';
  if (utc) text.remove_suffix(1);
  // The fixed length makes the substr positions below valid. A bare date such as 20240102 fails
  // here.
  if (text.size() != 15 || text[8] != 'T') return std::nullopt;
  const auto y = Digits(text.substr(0, 4)), mo = Digits(text.substr(4, 2)),
             d = Digits(text.substr(6, 2)), h = Digits(text.substr(9, 2)),
             mi = Digits(text.substr(11, 2)), s = Digits(text.substr(13, 2));
  // The month is tested before MonthLength is asked about it. Second 60 is let through, as
  // iCalendar allows a leap second; ReadEvent sets the seconds of a start to 0 anyway.
  if (!y || !mo || !d || !h || !mi || !s || *mo < 1 || *mo > 12 || *d < 1 ||
      *d > MonthLength(static_cast<int16_t>(*mo), static_cast<int16_t>(*y)) || *h > 23 ||
      *mi > 59 || *s > 60)
    return std::nullopt;
  return TTimeStamp(static_cast<int16_t>(*d), static_cast<int16_t>(*mo), static_cast<int16_t>(*y),
                    static_cast<int16_t>(*h), static_cast<int16_t>(*mi), static_cast<int16_t>(*s));
}

std::optional<std::array<bool, 7>> ParseDays(std::string_view list) {
  // An empty list gives seven times false and is no error: the writer puts an empty DAYS for an
  // entry with no day ticked.
  std::array<bool, 7> days{};
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    const std::string code = Upper(list.substr(0, comma));
    const auto* found = std::find(std::begin(kDayCodes), std::end(kDayCodes), code);
    // Only bare weekday codes match. "1MO", the first Monday of a month, makes the whole list
    // fail, and ReadRule gives that as its reason.
    if (found == std::end(kDayCodes)) return std::nullopt;
    days[static_cast<std::size_t>(found - std::begin(kDayCodes))] = true;
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
  }
  return days;
}

// X- values are TEXT, escaped as the writer escapes them; an export from
// before that wrote them bare, which reads the same as no escape is in it.
Property WithXTextUnescaped(Property p) {
  // Done once, as the property is collected, so ReadEvent uses X- values as they are. SUMMARY and
  // DESCRIPTION are unescaped only where they are read.
  if (p.Name.starts_with("X-")) p.Value = Unescaped(p.Value);
  return p;
}

using Properties = std::vector<Property>;

// Returns the first of that name. The pointer goes into the vector and holds only while the vector
// is not changed.
const Property* Find(const Properties& properties, const char* name) {
  for (const Property& p : properties)
    if (p.Name == name) return &p;
  return nullptr;
}

std::string Count(const Properties& properties, const char* name) {
  return std::to_string(std::count_if(properties.begin(), properties.end(),
                                      [name](const Property& p) { return p.Name == name; }));
}

constexpr const char* kMonthNames[12] = {"Januar",    "Februar", "März",     "April",
                                         "Mai",       "Juni",    "Juli",     "August",
                                         "September", "Oktober", "November", "Dezember"};

// An entry that repeats by months keeps the first run's day only where the
// month has it: from the 31st it runs on 3 March after a February. Such a
// rule is not taken; the reason names the first month it would go wrong in.
std::string ShiftingDay(const TCalendarEntry& entry) {
  const TTimeStamp& first = entry.FirstRun;
  const bool monthly = entry.Unit == 4, yearly = entry.Unit == 5;
  // Every month has 28 days, so up to the 28th nothing can shift. The same holds for units below
  // 4, which do not repeat by months.
  if ((!monthly || first.Day <= 28) && (!yearly || first.Day <= 28)) return {};
  // Steps through the repeats from the first run. For 29 February 2024 yearly, k = 1 gives months
  // = 12 + 2 - 1 = 13, hence year 2025 and month 2, whose 28 days are too few: refused with
  // "Februar 2025". Monthly with Count 12 from 31 January only ever meets January and passes. In
  // yearly steps, 400 repeats go through a full Gregorian cycle.
  for (int k = 1; k <= 400; ++k) {
    const int months = (monthly ? k * entry.Count : 12 * k * entry.Count) + first.Month - 1;
    const int year = first.Year + months / 12, month = months % 12 + 1;
    if (year > 9999) break;
    if (first.Day <= MonthLength(static_cast<int16_t>(month), static_cast<int16_t>(year))) continue;
    return "Der Termin wiederholt sich am " + std::to_string(first.Day) + "." +
           (yearly ? std::string(" ") + kMonthNames[first.Month - 1] : std::string()) +
           "; ein Eintrag liefe, wo es diesen Tag nicht gibt, Tage später (zuerst im " +
           kMonthNames[month - 1] + " " + std::to_string(year) + ").";
  }
  return {};
}

// Why the rule cannot be an entry's interval, or empty when it can.
std::string ReadRule(std::string_view rule, TCalendarEntry& entry) {
  // Each part that is understood is erased below, and whatever is left at the end refuses the
  // rule. For that reason a part is looked up with [] only once count has found it: [] would
  // insert an empty one.
  std::map<std::string, std::string> parts;
  while (!rule.empty()) {
    const std::size_t semicolon = rule.find(';');
    const std::string_view part = rule.substr(0, semicolon);
    rule = semicolon == std::string_view::npos ? std::string_view() : rule.substr(semicolon + 1);
    const std::size_t equals = part.find('=');
    if (equals == std::string_view::npos) return "Die Wiederholung (RRULE) ist nicht lesbar.";
    parts[Upper(part.substr(0, equals))] = Upper(part.substr(equals + 1));
  }
  // The exception to that: a missing FREQ is inserted empty here, but erased on the next line. It
  // then matches no unit and the rule is refused.
  const std::string frequency = parts["FREQ"];
  parts.erase("FREQ");
  parts.erase("WKST");  // the week's first day matters only to rules an entry cannot have
  const auto* unit = std::find(std::begin(kFrequencies) + 1, std::end(kFrequencies), frequency);
  const bool weekly = frequency == "WEEKLY";
  if (unit == std::end(kFrequencies) && !weekly)
    return "Eine Wiederholung mit FREQ=" + frequency + " hat kein Eintrag.";
  int interval = 1;
  if (parts.count("INTERVAL")) {
    const std::optional<int> n = Digits(parts["INTERVAL"]);
    if (!n || *n < 1 || *n > 999)
      return "Der Abstand der Wiederholung (INTERVAL=" + parts["INTERVAL"] +
             ") liegt nicht zwischen 1 und 999.";
    interval = *n;
    parts.erase("INTERVAL");
  }
  // The position in kFrequencies is the entry's unit. Weeks have none of their own and become
  // days, unit 3; the count is adjusted below.
  entry.Unit = static_cast<int16_t>(weekly ? 3 : unit - std::begin(kFrequencies));
  entry.Count = static_cast<int16_t>(interval);
  const bool byDay = parts.count("BYDAY") != 0;
  if (byDay) {
    const auto days = ParseDays(parts["BYDAY"]);
    if (!days)
      return "Die Wiederholung nennt mehr als Wochentage (BYDAY=" + parts["BYDAY"] +
             "), etwa den wievielten im Monat.";
    entry.Days = *days;
    parts.erase("BYDAY");
  }
  if (weekly) {
    // Every week on some weekdays is every day on those; every n weeks on
    // the first run's weekday is every 7n days.
    if (byDay && interval != 1)
      return "Alle " + std::to_string(interval) +
             " Wochen an bestimmten Wochentagen (FREQ=WEEKLY mit INTERVAL und BYDAY) kann ein "
             "Eintrag nicht: er kennt nur jeden Tag an diesen Wochentagen.";
    // FREQ=WEEKLY;INTERVAL=2 becomes every 14 days. With BYDAY=MO,TH the count is 1 and the two
    // ticked days do the rest.
    entry.Count = static_cast<int16_t>(byDay ? 1 : std::min(7 * interval, 1000));
  }
  // A part that is missing counts as the same. One that matches is erased and so passes the check
  // for leftovers; a list such as "1,15" is no number to Digits and does not match.
  const auto sameAs = [&](const char* key, int value) {
    if (!parts.count(key)) return true;
    const bool same = Digits(parts[key]) == value;
    if (same) parts.erase(key);
    return same;
  };
  // BYMONTHDAY (and BYMONTH) that repeat the first run's only make BYDAY a
  // limit; without them BYDAY would add runs on those weekdays.
  if (byDay && entry.Unit >= 4 &&
      (!parts.count("BYMONTHDAY") || (entry.Unit == 5 && !parts.count("BYMONTH"))))
    return "Die Wiederholung fügt Ausführungen an Wochentagen hinzu (BYDAY ohne BYMONTHDAY); "
           "ein Eintrag kann Wochentage nur auslassen.";
  if (entry.Unit >= 4 && !sameAs("BYMONTHDAY", entry.FirstRun.Day))
    return "Die Wiederholung nennt andere Tage des Monats als den des Beginns (BYMONTHDAY).";
  if (entry.Unit == 5 && !sameAs("BYMONTH", entry.FirstRun.Month))
    return "Die Wiederholung nennt andere Monate als den des Beginns (BYMONTH).";
  // Would be caught as leftovers below too, but gets a reason of its own. COUNT is named when both
  // are there.
  if (parts.count("COUNT") || parts.count("UNTIL"))
    return std::string("Eine Wiederholung mit Ende (") +
           (parts.count("COUNT") ? "COUNT" : "UNTIL") +
           ") kann ein Eintrag nicht ausdrücken: er wiederholt sich ohne Ende.";
  // The map is sorted, so the reason names the alphabetically first of the parts not understood.
  if (!parts.empty())
    return "Eine Wiederholung mit " + parts.begin()->first + " kann ein Eintrag nicht ausdrücken.";
  // Last, as it needs entry.Unit, entry.Count and the first run to be set.
  return ShiftingDay(entry);
}

std::optional<TTimeStamp> ReadRun(const Property* p) {
  // No value stands for a missing or unreadable run, the zero stamp for an explicit NONE;
  // ReadEvent refuses the first and keeps the second. A UTC time is refused, as the writer puts
  // local ones.
  if (!p) return std::nullopt;
  if (Upper(p->Value) == "NONE") return TTimeStamp();
  bool utc = false;
  const auto stamp = ParseDateTime(p->Value, utc);
  if (!stamp || utc) return std::nullopt;
  return stamp;
}

// Why the event cannot be an entry, or empty with `entry` filled.
// `sameClock` tells whether another zone's clock is the local one's.
std::string ReadEvent(const Properties& props, const std::string& zoneId,
                      const std::function<bool(const std::string&)>& sameClock,
                      const UtcToLocal& toLocal, TCalendarEntry& entry) {
  // The checks run in order and the first that fails gives the reason. By then `entry` may be
  // partly filled, so the caller uses it only when the returned text is empty.
  if (const Property* status = Find(props, "STATUS"); status && Upper(status->Value) == "CANCELLED")
    return "Der Termin ist abgesagt (STATUS:CANCELLED).";
  for (const char* single : {"DTSTART", "RRULE", "SUMMARY", "DESCRIPTION"}) {
    if (Count(props, single) != "0" && Count(props, single) != "1")
      return std::string("Der Termin hat mehr als ein ") + single + ".";
  }
  for (const char* unsupported : {"RDATE", "EXDATE", "EXRULE", "RECURRENCE-ID"}) {
    if (Find(props, unsupported))
      return std::string("Ausnahmen und Zusatztermine (") + unsupported +
             ") kann ein Eintrag nicht ausdrücken.";
  }
  const Property* start = Find(props, "DTSTART");
  if (!start) return "Der Termin hat keinen Beginn (DTSTART).";
  // Tested before the start is parsed: a bare date would fail there as well, but with a less
  // helpful reason.
  const auto value = start->Parameters.find("VALUE");
  if (value != start->Parameters.end() && Upper(value->second) == "DATE")
    return "Der Termin ist ganztägig; ein Eintrag braucht eine Uhrzeit.";
  bool utc = false;
  std::optional<TTimeStamp> first = ParseDateTime(start->Value, utc);
  if (!first) return "Der Beginn (DTSTART) " + start->Value + " ist keine Zeitangabe.";
  const auto tzid = start->Parameters.find("TZID");
  if (utc) {
    // toLocal may be empty or return nothing for a time it cannot convert; both refuse the event.
    // From here on `first` is local time.
    first = toLocal ? toLocal(*first) : std::nullopt;
    if (!first) return "Der Beginn in UTC lässt sich nicht in Ortszeit umrechnen.";
  } else if (tzid != start->Parameters.end() && tzid->second != zoneId &&
             !(sameClock && sameClock(tzid->second))) {
    // A zone whose clock is the local one's gives the same local times.
    return "Der Termin gilt in der Zeitzone " + tzid->second +
           (zoneId.empty() ? std::string("; die eigene Zeitzone ist unbekannt.")
                           : ", deren Uhr anders geht als die in " + zoneId + ".");
  }
  first->Second = 0;
  // Has to be set before ReadRule, which compares BYMONTHDAY and BYMONTH with its day and month
  // and steps from it in ShiftingDay.
  entry.FirstRun = *first;
  if (const Property* rule = Find(props, "RRULE")) {
    if (std::string why = ReadRule(rule->Value, entry); !why.empty()) return why;
  }
  // Read after the rule, because it overrides BYDAY. An entry with no day ticked has a rule
  // without BYDAY, and only this property brings that back.
  if (const Property* days = Find(props, "X-DEROZIRI-DAYS")) {
    const auto read = ParseDays(days->Value);
    if (!read) return "X-DEROZIRI-DAYS:" + days->Value + " nennt nicht nur Wochentage.";
    entry.Days = *read;
  }
  if (const Property* kind = Find(props, "X-DEROZIRI-KIND")) {
    const std::string k = Upper(kind->Value);
    if (k != "MESSAGE" && k != "PROGRAM")
      return "Die Art X-DEROZIRI-KIND:" + kind->Value + " ist unbekannt.";
    entry.IsMessage = k == "MESSAGE";
  }
  if (const Property* catchUp = Find(props, "X-DEROZIRI-CATCHUP")) {
    const std::string c = Upper(catchUp->Value);
    const auto* found =
        std::find(std::begin(kCalendarCatchUpValues), std::end(kCalendarCatchUpValues), c);
    if (found == std::end(kCalendarCatchUpValues))
      return "Das Nachholen X-DEROZIRI-CATCHUP:" + catchUp->Value + " ist unbekannt.";
    // The position in the table is the stored value: 0 for ALL, 1 for LAST, 2 for NONE.
    entry.CatchUp = static_cast<int>(found - std::begin(kCalendarCatchUpValues));
  }
  if (const Property* minimized = Find(props, "X-DEROZIRI-MINIMIZED")) {
    const std::string m = Upper(minimized->Value);
    if (m != "TRUE" && m != "FALSE")
      return "X-DEROZIRI-MINIMIZED:" + minimized->Value + " ist unbekannt.";
    entry.Minimized = m == "TRUE";
  }
  const Property* last = Find(props, "X-DEROZIRI-LASTRUN");
  const Property* next = Find(props, "X-DEROZIRI-NEXTRUN");
  // Either one asks for both: with one missing, ReadRun returns no value and the event is refused.
  // An event from another program usually has neither and leaves both unset.
  if (last || next) {
    entry.LastRun = ReadRun(last);
    entry.NextRun = ReadRun(next);
    if (!entry.LastRun || !entry.NextRun)
      return "Die Ausführungen (X-DEROZIRI-LASTRUN und X-DEROZIRI-NEXTRUN) sind keine "
             "Zeitangaben.";
  }
  const Property* summary = Find(props, "SUMMARY");
  const Property* description = Find(props, "DESCRIPTION");
  entry.Summary = summary ? Unescaped(summary->Value) : std::string();
  entry.Command = description ? Unescaped(description->Value) : std::string();
  // A calendar's appointment shows its title, unless it says more.
  if (entry.IsMessage && entry.Command.empty()) entry.Command = entry.Summary;
  return {};
}

}  // namespace

namespace {

// "-1", "+5:30", "2" of a POSIX TZ offset (hours west of Greenwich) as
// minutes east of it.
std::optional<int> Offset(std::string_view& rule) {
  // POSIX counts west as positive, so a number without a sign is negative here. "-1", as in CET-1,
  // gives 1 * 60 = 60, and "+5:30" gives -(5 * 60 + 30) = -330.
  int sign = -1;
  if (!rule.empty() && (rule[0] == '+' || rule[0] == '-')) {
    sign = rule[0] == '-' ? 1 : -1;
    rule.remove_prefix(1);
  }
  int parts[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    std::size_t n = 0;
    while (n < rule.size() && rule[n] >= '0' && rule[n] <= '9') ++n;
    if (n == 0 || n > 2) return std::nullopt;
    parts[i] = *Digits(rule.substr(0, n));
    // `rule` is the caller's view and moves on past what was read, so the caller goes on with the
    // next part of the TZ text. After a failure it may stand in the middle, and the callers give
    // up.
    rule.remove_prefix(n);
    if (rule.empty() || rule[0] != ':') break;
    rule.remove_prefix(1);
  }
  // Seconds are accepted in the text but do not count: offsets are whole minutes throughout.
  return sign * (parts[0] * 60 + parts[1]);
}

// "+0100", "-0530".
std::string OffsetText(int minutes) {
  char text[16];
  // The sign is written on its own and the digits come from the absolute value; -330 would
  // otherwise give -5 and -30, each with a sign.
  std::snprintf(text, sizeof text, "%c%02d%02d", minutes < 0 ? '-' : '+', std::abs(minutes) / 60,
                std::abs(minutes) % 60);
  return text;
}

std::string ZoneName(std::string_view& rule) {
  std::size_t n = 0;
  // The quoted form allows digits and signs in a name: "<+03>-3" gives the name +03 and leaves
  // "-3" for Offset. An empty result means no name, which the callers treat as an unreadable rule.
  if (!rule.empty() && rule[0] == '<') {
    n = rule.find('>');
    if (n == std::string_view::npos) return {};
    std::string name(rule.substr(1, n - 1));
    rule.remove_prefix(n + 1);
    return name;
  }
  while (n < rule.size() &&
         ((rule[n] >= 'A' && rule[n] <= 'Z') || (rule[n] >= 'a' && rule[n] <= 'z')))
    ++n;
  std::string name(rule.substr(0, n));
  rule.remove_prefix(n);
  return name;
}

// "M3.5.0/2": month 3, last (5) Sunday (0), at 02:00.
struct Change {
  // Day counts from Sunday as 0. Hour is on the clock in force before the change, and 2 is the
  // POSIX default when the rule gives no time.
  int Month = 0, Week = 0, Day = 0, Hour = 2;
  bool operator==(const Change&) const = default;
};
std::optional<Change> ReadChange(std::string_view& rule) {
  // Only the M form is read. The POSIX forms by day of the year are refused, as they have no
  // counterpart in Change.
  if (rule.empty() || rule[0] != 'M') return std::nullopt;
  rule.remove_prefix(1);
  Change c;
  int* fields[3] = {&c.Month, &c.Week, &c.Day};
  for (int i = 0; i < 3; ++i) {
    std::size_t n = 0;
    while (n < rule.size() && rule[n] >= '0' && rule[n] <= '9') ++n;
    if (n == 0) return std::nullopt;
    *fields[i] = *Digits(rule.substr(0, n));
    rule.remove_prefix(n);
    if (i < 2) {
      if (rule.empty() || rule[0] != '.') return std::nullopt;
      rule.remove_prefix(1);
    }
  }
  if (!rule.empty() && rule[0] == '/') {
    rule.remove_prefix(1);
    std::size_t n = 0;
    while (n < rule.size() && rule[n] >= '0' && rule[n] <= '9') ++n;
    if (n == 0 || (n < rule.size() && rule[n] == ':')) return std::nullopt;  // whole hours only
    c.Hour = *Digits(rule.substr(0, n));
    rule.remove_prefix(n);
  }
  // Checked for all fields at once, since ChangeDay and the weekday tables rely on these ranges.
  if (c.Month < 1 || c.Month > 12 || c.Week < 1 || c.Week > 5 || c.Day > 6 || c.Hour > 23)
    return std::nullopt;
  return c;
}

// The day of the month on which change `c` falls in `year`.
int ChangeDay(const Change& c, int year) {
  const auto month = static_cast<int16_t>(c.Month);
  const auto y = static_cast<int16_t>(year);
  const int firstDay = TTimeStamp(1, month, y, 0, 0, 0).DayOfWeek();
  // First the first such weekday of the month, then whole weeks on. For M10.5.0 in 1970 the 1st is
  // a Thursday (4): 1 + (0 - 4 + 7) % 7 + 28 = 32, beyond 31, so the loop below takes it back to
  // the 25th, the last Sunday.
  int day = 1 + (c.Day - firstDay + 7) % 7 + 7 * (c.Week - 1);
  while (day > MonthLength(month, y)) day -= 7;
  return day;
}

void AddObservance(std::string& out, const char* kind, const std::string& name, const Change& c,
                   const std::string& from, const std::string& to) {
  static constexpr const char* kSundayFirst[7] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
  // The first change by the rule in 1970, so that the start is one of the
  // rule's own.
  const int day = ChangeDay(c, 1970);
  char start[64];
  // Local time on the clock before the change, as VTIMEZONE wants it: M3.5.0/2 gives
  // 19700329T020000.
  std::snprintf(start, sizeof start, "DTSTART:1970%02d%02dT%02d0000", c.Month, day, c.Hour);
  AddLine(out, std::string("BEGIN:") + kind);
  AddLine(out, start);
  // Week 5 means the last one and has to be written as -1: 5SU would leave out the years in which
  // that month has only four Sundays.
  AddLine(out, "RRULE:FREQ=YEARLY;BYMONTH=" + std::to_string(c.Month) +
                   ";BYDAY=" + (c.Week == 5 ? std::string("-1") : std::to_string(c.Week)) +
                   kSundayFirst[c.Day]);
  AddLine(out, "TZOFFSETFROM:" + from);
  AddLine(out, "TZOFFSETTO:" + to);
  if (!name.empty()) AddLine(out, "TZNAME:" + name);
  AddLine(out, std::string("END:") + kind);
}

// What decides a zone's clock from now on: its offsets (minutes east) and,
// with summer time, when it begins and ends.
struct ZoneRule {
  // Both offsets are minutes east of Greenwich, the sign of TZOFFSETTO and not that of the POSIX
  // text.
  int Standard = 0;
  std::optional<int> Summer;
  // Meaningful only when Summer is set. The hour of Begins is in standard time, that of Ends in
  // summer time.
  Change Begins, Ends;
};

bool SameClock(const ZoneRule& a, const ZoneRule& b) {
  // Begins and Ends are compared only with summer time, and names are left out altogether: two
  // zones called differently may share a clock.
  return a.Standard == b.Standard && a.Summer == b.Summer &&
         (!a.Summer || (a.Begins == b.Begins && a.Ends == b.Ends));
}

// Whether an observance's local hour `hour` is the change at `changeHour`:
// the standard counts the hour before the change, some programs write the
// one after it.
bool SameOnset(int hour, int changeHour, int from, int to) {
  // Central European summer time begins at 2, from 60 to 120 minutes: 2 is accepted, and so is 3,
  // as 180 = 120 + 120 - 60. Its end at 3 goes from 120 to 60 and accepts 3 and 2.
  return hour == changeHour || hour * 60 == changeHour * 60 + to - from;
}

std::optional<ZoneRule> PosixZoneRule(std::string_view rule) {
  // CET-1CEST,M3.5.0,M10.5.0/3 gives Standard 60, Summer 120, Begins on the last Sunday of March
  // at 2 and Ends on the last Sunday of October at 3. Each helper takes its part off the front of
  // `rule`.
  ZoneRule zone;
  if (ZoneName(rule).empty()) return std::nullopt;
  const std::optional<int> standard = Offset(rule);
  if (!standard) return std::nullopt;
  zone.Standard = *standard;
  // Nothing behind the offset means a zone without summer time. Once a second name follows, both
  // changes are required.
  if (rule.empty()) return zone;
  if (ZoneName(rule).empty()) return std::nullopt;
  // Without its own offset, summer time is an hour ahead.
  std::optional<int> summer = *standard + 60;
  if (!rule.empty() && rule[0] != ',') summer = Offset(rule);
  if (!summer || rule.empty() || rule[0] != ',') return std::nullopt;
  rule.remove_prefix(1);
  const std::optional<Change> begins = ReadChange(rule);
  if (!begins || rule.empty() || rule[0] != ',') return std::nullopt;
  rule.remove_prefix(1);
  const std::optional<Change> ends = ReadChange(rule);
  // Text left over makes the rule unknown, so that no half-understood rule is compared.
  if (!ends || !rule.empty()) return std::nullopt;
  zone.Summer = *summer;
  zone.Begins = *begins;
  zone.Ends = *ends;
  return zone;
}

// "+0100", "-053000" as minutes east.
std::optional<int> UtcOffset(std::string_view text) {
  // The length decides whether seconds are there; they are ignored. "+0100" gives 60.
  if (text.size() != 5 && text.size() != 7) return std::nullopt;
  const auto hours = Digits(text.substr(1, 2)), minutes = Digits(text.substr(3, 2));
  if ((text[0] != '+' && text[0] != '-') || !hours || !minutes) return std::nullopt;
  return (text[0] == '-' ? -1 : 1) * (*hours * 60 + *minutes);
}

// One STANDARD or DAYLIGHT of a VTIMEZONE: the offset it brings and, when it
// repeats every year on a weekday of a month, when.
struct Observance {
  bool Summer = false;
  TTimeStamp Start;
  // Unset when the property is missing or unreadable. Without To an observance says nothing about
  // the clock and the zone cannot be judged by it.
  std::optional<int> From, To;
  // Stays unset for a rule that does not fit a Change, such as one without BYDAY, and also when
  // there is no rule at all.
  std::optional<Change> Yearly;
  bool Ends = false;  // a rule with UNTIL or COUNT: a past one
};

Observance ReadObservance(bool summer, const Properties& props) {
  Observance o;
  o.Summer = summer;
  if (const Property* to = Find(props, "TZOFFSETTO")) o.To = UtcOffset(to->Value);
  if (const Property* from = Find(props, "TZOFFSETFROM")) o.From = UtcOffset(from->Value);
  bool utc = false;
  const Property* start = Find(props, "DTSTART");
  const auto begins = start ? ParseDateTime(start->Value, utc) : std::nullopt;
  if (begins) o.Start = *begins;
  const Property* rule = Find(props, "RRULE");
  // Returning early leaves Yearly unset; what has been read so far still counts. The start is
  // needed as well, because the hour of the change comes only from it.
  if (!rule || !begins) return o;
  std::map<std::string, std::string> parts;
  for (std::string_view rest = rule->Value; !rest.empty();) {
    const std::size_t semicolon = rest.find(';');
    const std::string_view part = rest.substr(0, semicolon);
    rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
    const std::size_t equals = part.find('=');
    if (equals != std::string_view::npos)
      parts[Upper(part.substr(0, equals))] = Upper(part.substr(equals + 1));
  }
  // Set before the returns below, so that a past rule is marked even if its form is not
  // understood.
  o.Ends = parts.count("UNTIL") || parts.count("COUNT");
  static constexpr const char* kSundayFirst[7] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
  const std::string day = parts["BYDAY"];
  const std::optional<int> month = Digits(parts["BYMONTH"]);
  if (parts["FREQ"] != "YEARLY" || !month || day.size() < 3) return o;
  // The last two letters are the weekday, the rest is the week: "-1SU" gives week 5 and day 0, the
  // same as M3.5.0 has for the last Sunday. Other weeks counted from the end are not understood.
  const std::string code = day.substr(day.size() - 2);
  const std::string week = day.substr(0, day.size() - 2);
  const auto* found = std::find(std::begin(kSundayFirst), std::end(kSundayFirst), code);
  const std::optional<int> n = week == "-1" ? 5 : Digits(week);
  // A Change holds whole hours only, so one that falls at half past cannot be represented.
  if (found == std::end(kSundayFirst) || !n || *n < 1 || *n > 5 || begins->Minute != 0) return o;
  o.Yearly = Change{*month, *n, static_cast<int>(found - std::begin(kSundayFirst)), begins->Hour};
  return o;
}

// A VTIMEZONE's clock from now on: its latest observances.
std::optional<ZoneRule> CalendarZoneRule(const std::vector<Observance>& observances) {
  // Slot 0 for standard time, slot 1 for summer time; each keeps the observance with the latest
  // start, as a zone may list older rules before the current one.
  const Observance* latest[2] = {nullptr, nullptr};
  for (const Observance& o : observances) {
    if (!o.To || o.Ends) continue;
    const Observance*& slot = latest[o.Summer ? 1 : 0];
    if (!slot || Compare(slot->Start, o.Start) < 0) slot = &o;
  }
  if (!latest[0]) return std::nullopt;
  ZoneRule zone;
  zone.Standard = *latest[0]->To;
  // A single standard offset without a yearly rule is a fixed clock. Otherwise both observances
  // must repeat yearly, else there is no rule and DefinitionGoesAs looks at each observance.
  if (!latest[1] && !latest[0]->Yearly) return zone;
  if (!latest[1] || !latest[0]->Yearly || !latest[1]->Yearly) return std::nullopt;
  zone.Summer = *latest[1]->To;
  zone.Begins = *latest[1]->Yearly;
  // Summer time ends when the standard observance begins, so Ends comes from slot 0.
  zone.Ends = *latest[0]->Yearly;
  return zone;
}

// Whether a calendar's definition of a zone goes as `local`: by its yearly
// rules, or, where it spells out only the changes around its events (as
// khal does), by each of those.
bool DefinitionGoesAs(const std::vector<Observance>& observances, const ZoneRule& local) {
  if (const std::optional<ZoneRule> rule = CalendarZoneRule(observances)) {
    // SameOnset needs both offsets, so it is used only when both sides have summer time; without
    // it on one side the plain comparison decides.
    if (!rule->Summer || !local.Summer) return SameClock(*rule, local);
    const auto same = [](const Change& a, const Change& b, int from, int to) {
      return a.Month == b.Month && a.Week == b.Week && a.Day == b.Day &&
             SameOnset(a.Hour, b.Hour, from, to);
    };
    return rule->Standard == local.Standard && rule->Summer == local.Summer &&
           same(rule->Begins, local.Begins, local.Standard, *local.Summer) &&
           same(rule->Ends, local.Ends, *local.Summer, local.Standard);
  }
  bool any = false;
  for (const Observance& o : observances) {
    // An observance that has a yearly rule does not belong to a list of single changes, and the
    // definition is not taken.
    if (!o.To || o.Yearly) return false;
    if (!local.Summer) {
      if (*o.To != local.Standard) return false;
      any = true;
      continue;
    }
    // The local change this observance has to match, with the offsets before and after it: into
    // summer time at Begins, back at Ends.
    const Change& c = o.Summer ? local.Begins : local.Ends;
    const int from = o.Summer ? local.Standard : *local.Summer;
    const int to = o.Summer ? *local.Summer : local.Standard;
    // The first observance of a zone may be its start, not a change.
    if (o.From && *o.From == *o.To && *o.To == to) continue;
    // The start must be the very day the local rule gives for that year. With M3.5.0 a summer
    // observance in 2024 has to start on 31 March, at hour 2 or 3.
    if (*o.To != to || (o.From && *o.From != from) || o.Start.Month != c.Month ||
        o.Start.Day != ChangeDay(c, o.Start.Year) || o.Start.Minute != 0 ||
        !SameOnset(o.Start.Hour, c.Hour, from, to))
      return false;
    any = true;
  }
  // Without one observance that confirms the local clock, nothing is proven: an empty definition,
  // or one with nothing but the zone's start, does not count as the same.
  return any;
}

}  // namespace

std::string CalendarText(const TEntryList& list, const TCalendarZone& zone,
                         const std::string& stamp) {
  // `stamp` goes into each event's DTSTAMP as it is, so the caller supplies it in iCalendar form.
  std::string out;
  AddLine(out, "BEGIN:VCALENDAR");
  AddLine(out, "VERSION:2.0");
  const platform::ProgramIdentity& program = platform::Program();
  AddLine(out, "PRODID:-//" + program.Name + "//" + program.Name + " " + program.Version + "//DE");
  AddLine(out, "CALSCALE:GREGORIAN");
  // Added without AddLine, as it is already made of folded lines ending in CR LF, the way
  // TimeZoneDefinition returns it.
  out += zone.Definition;
  // At instead of EntryAt: it only reads and leaves the list's next-run keys valid.
  for (int i = 0; i < list.Count(); ++i) AddEvent(out, list.At(i), zone, stamp);
  AddLine(out, "END:VCALENDAR");
  return out;
}

std::optional<TCalendarReading> ReadCalendarParts(std::string_view text, const TLocalZone& zone,
                                                  const UtcToLocal& toLocal) {
  // A byte-order mark, as some programs write one before UTF-8.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  struct Component {
    std::string Kind;
    Properties Props;
  };
  std::vector<Component> components;  // the calendar's own, in order
  std::map<std::string, std::vector<Observance>> zones;
  // Its size is the depth: 1 in the calendar, 2 in an event or zone, 3 in a part of those. BEGIN
  // is pushed before its tests and END popped after them, so in both the component itself is
  // counted.
  std::vector<std::string> open;  // the components around the current line
  Properties props, observance;
  bool calendar = false;
  for (const std::string& line : ContentLines(text)) {
    const std::optional<Property> p = ParseLine(line);
    if (!p) {
      // Kept as a nameless property, so that an event with such a line is refused below instead of
      // being taken without it. Elsewhere an unreadable line is passed over.
      if (open.size() == 2) props.push_back({"", {}, line});
      continue;
    }
    if (p->Name == "BEGIN") {
      open.push_back(Upper(p->Value));
      if (open.size() == 1 && open[0] == "VCALENDAR") calendar = true;
      // Also gives `props` a defined state again after its content was moved into a component.
      if (open.size() == 2) props.clear();
      if (open.size() == 3) observance.clear();
      continue;
    }
    if (p->Name == "END") {
      // Components that do not nest properly spoil the whole text: it would be unclear to which
      // event a line belongs.
      if (open.empty() || open.back() != Upper(p->Value)) return std::nullopt;
      if (open.size() == 3 && open[1] == "VTIMEZONE" &&
          (open[2] == "STANDARD" || open[2] == "DAYLIGHT")) {
        // The TZID stands in the lines of the VTIMEZONE around this part, which are still being
        // collected in `props`; it is looked up among those read so far.
        const Property* id = Find(props, "TZID");
        if (id) zones[id->Value].push_back(ReadObservance(open[2] == "DAYLIGHT", observance));
      }
      if (open.size() == 2 && open[0] == "VCALENDAR" && open[1] != "VTIMEZONE")
        components.push_back({open[1], std::move(props)});
      open.pop_back();
      continue;
    }
    if (open.size() == 2) props.push_back(WithXTextUnescaped(*p));
    // Kept apart at this depth, so that the DESCRIPTION or TRIGGER of an alarm is not taken for
    // one of the event's.
    if (open.size() == 3) observance.push_back(*p);
  }
  // No calendar at all, or a text that breaks off inside a component, gives no reading instead of
  // a partial one.
  if (!calendar || !open.empty()) return std::nullopt;

  // Stays empty when the local rule is not given or not understood. No other zone is then taken as
  // equal, and events are accepted only with the own zone id, in UTC or floating.
  const std::optional<ZoneRule> local = zone.Rule.empty() ? std::nullopt : PosixZoneRule(zone.Rule);
  // Called while the events are read, after the whole text has been gone through, so a VTIMEZONE
  // may also stand behind the events that use it.
  const auto sameClock = [&](const std::string& id) {
    if (!local) return false;
    // The calendar's own definition counts first, else the zone database's.
    if (const auto defined = zones.find(id); defined != zones.end())
      return DefinitionGoesAs(defined->second, *local);
    const std::string rule = zone.RuleOf ? zone.RuleOf(id) : std::string();
    const std::optional<ZoneRule> other = rule.empty() ? std::nullopt : PosixZoneRule(rule);
    return other && SameClock(*other, *local);
  };
  TCalendarReading reading;
  for (const Component& c : components) {
    TCalendarEvent event;
    const Property* summary = Find(c.Props, "SUMMARY");
    const Property* uid = Find(c.Props, "UID");
    std::vector<TCalendarEvent>& into = c.Kind == "VEVENT" ? reading.Events : reading.Others;
    // A name to show to the user: the title, else the UID, else the kind with its place in the
    // list it goes into, such as "VEVENT 3".
    event.Name = summary ? Unescaped(summary->Value)
                 : uid   ? uid->Value
                         : c.Kind + " " + std::to_string(into.size() + 1);
    if (c.Kind != "VEVENT") {
      event.Reason = c.Kind == "VTODO"      ? "Eine Aufgabe (VTODO) ist kein Termin."
                     : c.Kind == "VJOURNAL" ? "Ein Tagebucheintrag (VJOURNAL) ist kein Termin."
                                            : "Ein " + c.Kind + " ist kein Termin.";
      into.push_back(std::move(event));
      continue;
    }
    TCalendarEntry entry;
    const bool damaged = std::any_of(c.Props.begin(), c.Props.end(),
                                     [](const Property& q) { return q.Name.empty(); });
    event.Reason = damaged ? "Eine Zeile des Termins ist nicht lesbar."
                           : ReadEvent(c.Props, zone.Id, sameClock, toLocal, entry);
    // Entry and Reason exclude each other: a refused event carries no half-filled entry.
    if (event.Reason.empty()) event.Entry = entry;
    into.push_back(std::move(event));
  }
  return reading;
}

std::optional<std::vector<TCalendarEvent>> ReadCalendar(std::string_view text,
                                                        const std::string& zoneId,
                                                        const UtcToLocal& toLocal) {
  // With neither a local rule nor a lookup for others, sameClock says no to each zone, so a TZID
  // has to equal zoneId. Components that are no events are dropped.
  auto reading = ReadCalendarParts(text, {zoneId, {}, nullptr}, toLocal);
  if (!reading) return std::nullopt;
  return std::move(reading->Events);
}

std::string TimeZoneDefinition(const std::string& id, std::string_view rule) {
  // Parses the same form as PosixZoneRule but also keeps the names, for TZNAME. Each failure
  // returns an empty text, so the lines already in `out` never leave as a broken block.
  const std::string standardName = ZoneName(rule);
  const std::optional<int> standardOffset = Offset(rule);
  if (standardName.empty() || !standardOffset) return {};
  const std::string standard = OffsetText(*standardOffset);
  std::string out;
  AddLine(out, "BEGIN:VTIMEZONE");
  AddLine(out, "TZID:" + id);
  if (rule.empty()) {
    AddLine(out, "BEGIN:STANDARD");
    AddLine(out, "DTSTART:19700101T000000");
    // A fixed zone has no change to describe, so the offset before and after is the same.
    AddLine(out, "TZOFFSETFROM:" + standard);
    AddLine(out, "TZOFFSETTO:" + standard);
    AddLine(out, "TZNAME:" + standardName);
    AddLine(out, "END:STANDARD");
  } else {
    const std::string summerName = ZoneName(rule);
    if (summerName.empty()) return {};
    // Without its own offset, summer time is an hour ahead.
    std::optional<int> summer = *standardOffset + 60;
    if (!rule.empty() && rule[0] != ',') summer = Offset(rule);
    if (!summer || rule.empty() || rule[0] != ',') return {};
    rule.remove_prefix(1);
    const std::optional<Change> begins = ReadChange(rule);
    if (!begins || rule.empty() || rule[0] != ',') return {};
    rule.remove_prefix(1);
    const std::optional<Change> ends = ReadChange(rule);
    if (!ends || !rule.empty()) return {};
    // For CET-1CEST,M3.5.0,M10.5.0/3 this writes a DAYLIGHT from 19700329T020000, +0100 to +0200,
    // and the next line a STANDARD from 19701025T030000, back again.
    AddObservance(out, "DAYLIGHT", summerName, *begins, standard, OffsetText(*summer));
    AddObservance(out, "STANDARD", standardName, *ends, OffsetText(*summer), standard);
  }
  AddLine(out, "END:VTIMEZONE");
  return out;
}

}  // namespace schedule
