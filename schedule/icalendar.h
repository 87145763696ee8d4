#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "schedule/timestamp.h"

// The schedule as iCalendar (RFC 5545): UTF-8, CRLF, lines folded at 75
// octets. One VEVENT per entry; what the standard's properties cannot say
// (kind, catch-up, "als Symbol", the runs) goes into X-DEROZIRI- properties.
namespace schedule {

class TEntryList;

// The local zone for DTSTART: its name (TZID) and, when known, the VTIMEZONE
// component (CRLF lines) that defines it. Without a name DTSTART is a
// floating local time, which is what an entry's time is.
struct TCalendarZone {
  std::string Id;
  std::string Definition;
};

// `stamp` is DTSTAMP, the moment of the export in UTC ("20261220T103000Z").
std::string CalendarText(const TEntryList& list, const TCalendarZone& zone,
                         const std::string& stamp);

// A VEVENT as an entry: what an entry's rules can express of it. Texts UTF-8.
struct TCalendarEntry {
  std::string Summary;
  std::string Command;
  bool IsMessage = true;
  TTimeStamp FirstRun;
  int16_t Unit = 0;  // IntervalUnit value
  int16_t Count = 1;
  std::array<bool, 7> Days{true, true, true, true, true, true, true};  // Monday first
  std::optional<int> CatchUp;                                          // 0 all, 1 last, 2 none
  std::optional<bool> Minimized;
  std::optional<TTimeStamp> LastRun, NextRun;  // both or neither; zero: none
};

// One VEVENT of a calendar: its entry, or why it cannot be one. Name tells it
// apart in a message (SUMMARY, else UID, else its number).
struct TCalendarEvent {
  std::string Name;
  std::optional<TCalendarEntry> Entry;
  std::string Reason;  // UTF-8, when there is no entry
};

// The local time of a UTC time, for a DTSTART in UTC; nothing when it cannot
// be told.
using UtcToLocal = std::function<std::optional<TTimeStamp>(const TTimeStamp& utc)>;

// The VEVENTs of `text`, in order; nothing when `text` holds no VCALENDAR.
// A DTSTART with a TZID other than `zoneId` cannot be an entry, as an entry
// runs by the local clock.
std::optional<std::vector<TCalendarEvent>> ReadCalendar(std::string_view text,
                                                        const std::string& zoneId,
                                                        const UtcToLocal& toLocal);

// The local zone as the reader compares other zones with it: its name, its
// POSIX TZ rule, and where the rule of another zone of the zone database is
// found (empty for one it does not know). A DTSTART in another zone is taken
// when that zone's clock goes as the local one does from now on: the same
// offsets, and summer time that begins and ends at the same moments. The
// calendar's own VTIMEZONE of that name counts before the zone database.
struct TLocalZone {
  std::string Id;
  std::string Rule;
  std::function<std::string(const std::string& id)> RuleOf;
};

// A calendar as read: its VEVENTs in order, and the components that are no
// events (VTODO, VJOURNAL, ...), each with its reason.
struct TCalendarReading {
  std::vector<TCalendarEvent> Events;
  std::vector<TCalendarEvent> Others;
};

// As ReadCalendar, with other zones compared by their rules; a leading
// UTF-8 byte-order mark is passed over. Nothing when `text` holds no
// VCALENDAR.
std::optional<TCalendarReading> ReadCalendarParts(std::string_view text, const TLocalZone& zone,
                                                  const UtcToLocal& toLocal);

// The VTIMEZONE for a zone whose rule is a POSIX TZ text ("CET-1CEST,M3.5.0,
// M10.5.0/3", the last line of a zoneinfo file); empty when the rule is not
// of that form.
std::string TimeZoneDefinition(const std::string& id, std::string_view posixRule);

}  // namespace schedule
