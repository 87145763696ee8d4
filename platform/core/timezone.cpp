/*
 * Finds the name of the system's time zone and the POSIX rule stored with it, and turns UTC
 * moments into text or local time. LocalZone takes a name from NameFromSystem, and RuleOf opens
 * the database file only for a name that passed ZoneName; ZoneRule puts the same check before its
 * caller's name. A name or rule that isn't found comes back empty. Nothing is cached, so a later
 * call sees a changed setting.
 */
#include "platform/core/timezone.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

namespace platform {
namespace {

constexpr char kZoneInfo[] = "/usr/share/zoneinfo/";

// A zone database name: letters, digits and "/_-+", no "..", not absolute.
bool ZoneName(std::string_view name) {
  // The name is appended to kZoneInfo, so refusing ".." keeps the path below that directory.
  if (name.empty() || name[0] == '/' || name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '/' || c == '_' || c == '-' || c == '+';
    if (!ok) return false;
  }
  return true;
}

// What follows "zoneinfo/" in a path to a zone file.
std::string AfterZoneInfo(std::string_view path) {
  const std::size_t at = path.find("zoneinfo/");
  // 9 is the length of "zoneinfo/": in "/usr/share/zoneinfo/Europe/Berlin" it is found at 11, and
  // the name starts at 20.
  return at == std::string_view::npos ? std::string() : std::string(path.substr(at + 9));
}

std::string NameFromSystem() {
  // A TZ that is set and not empty decides alone: both ways out return, even with an empty name.
  if (const char* tz = std::getenv("TZ"); tz && *tz) {
    std::string_view value(tz);
    if (value[0] == ':') value.remove_prefix(1);
    if (value.size() > 0 && value[0] == '/') return AfterZoneInfo(value);
    // A POSIX rule such as "CET-1CEST" names no file of the database.
    std::ifstream probe(kZoneInfo + std::string(value), std::ios::binary);
    // "CET-1CEST" passes ZoneName, so it is the failed open that turns it away.
    return ZoneName(value) && probe ? std::string(value) : std::string();
  }
  std::ifstream file("/etc/timezone");
  std::string line;
  if (file && std::getline(file, line) && ZoneName(line)) return line;
  char target[4096];
  const ssize_t n = readlink("/etc/localtime", target, sizeof target - 1);
  // readlink writes no terminating zero, so the length has to come from n.
  if (n > 0) return AfterZoneInfo(std::string_view(target, static_cast<std::size_t>(n)));
  return {};
}

// The last line of a version 2 (or later) zoneinfo file.
std::string RuleOf(const std::string& name) {
  std::ifstream file(kZoneInfo + name, std::ios::binary);
  if (!file) return {};
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (bytes.size() < 6 || bytes.compare(0, 4, "TZif") != 0 || bytes[4] < '2' ||
      bytes.back() != '\n')
    return {};
  // The search starts before the final newline. With 100 bytes ending in "\nUTC0\n", start is 94
  // and the 4 bytes from 95 are the rule.
  const std::size_t start = bytes.rfind('\n', bytes.size() - 2);
  return start == std::string::npos ? std::string()
                                    : bytes.substr(start + 1, bytes.size() - start - 2);
}

}  // namespace

SystemZone LocalZone() {
  SystemZone zone;
  zone.Name = NameFromSystem();
  // Names cut out of a path by AfterZoneInfo have not been checked yet.
  if (!ZoneName(zone.Name)) zone.Name.clear();
  if (!zone.Name.empty()) zone.Rule = RuleOf(zone.Name);
  return zone;
}

std::string ZoneRule(const std::string& name) { return ZoneName(name) ? RuleOf(name) : ""; }

std::string UtcNowText() {
  const time_t now = time(nullptr);
  tm utc{};
  gmtime_r(&now, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

std::optional<LocalTime> LocalTimeOfUtc(int year, int month, int day, int hour, int minute,
                                        int second) {
  tm utc{};
  utc.tm_year = year - 1900;
  utc.tm_mon = month - 1;
  utc.tm_mday = day;
  utc.tm_hour = hour;
  utc.tm_min = minute;
  utc.tm_sec = second;
  // timegm reads the fields as UTC, where mktime would take them as local time; it also carries
  // over, so 31 April becomes 1 May.
  const time_t moment = timegm(&utc);
  tm local{};
  if (moment == static_cast<time_t>(-1) || !localtime_r(&moment, &local)) return std::nullopt;
  return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday,
                   local.tm_hour,        local.tm_min,     local.tm_sec,  0};
}

}  // namespace platform
