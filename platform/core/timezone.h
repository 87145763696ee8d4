#pragma once

#include <optional>
#include <string>

#include "platform/core/clock.h"

namespace platform {

// The system's time zone as a calendar file names it: Name as the zone
// database has it ("Europe/Berlin"), from TZ, else /etc/timezone, else the
// target of the /etc/localtime link; Rule the POSIX TZ text at the end of its
// zoneinfo file ("CET-1CEST,M3.5.0,M10.5.0/3"). Either may be empty.
struct SystemZone {
  std::string Name;
  std::string Rule;
};
SystemZone LocalZone();

// The POSIX TZ rule of the zone database's zone `name` ("Europe/Vienna"), as
// LocalZone's Rule; empty for a name the database does not have.
std::string ZoneRule(const std::string& name);

// Now in UTC as iCalendar writes it: "20261220T103000Z".
std::string UtcNowText();

// The local time of a moment given in UTC, as the system's zone has it.
std::optional<LocalTime> LocalTimeOfUtc(int year, int month, int day, int hour, int minute,
                                        int second);

}  // namespace platform
