/*
 * Builds schedule time stamps for tests and prints them in failed assertions; PrintTo sits in the
 * stamp type's own namespace because GoogleTest finds it by argument-dependent lookup.
 */
#pragma once

#include <ostream>

#include "schedule/timestamp.h"

namespace schedule {
// Readable failures: 31.2.1994 23:59:0.
inline void PrintTo(const TTimeStamp& s, std::ostream* os) {
  *os << s.Day << "." << s.Month << "." << s.Year << " " << s.Hour << ":" << s.Minute << ":"
      << s.Second;
}
}  // namespace schedule

namespace testsupport {
// Omitted time parts mean midnight: Stamp(1, 3, 1994) passes 1, 3, 1994, 0, 0, 0.
inline schedule::TTimeStamp Stamp(int day, int month, int year, int hour = 0, int minute = 0,
                                  int second = 0) {
  // The casts narrow without a check, so each argument must fit 16 signed bits, at most 32767.
  return schedule::TTimeStamp(static_cast<int16_t>(day), static_cast<int16_t>(month),
                              static_cast<int16_t>(year), static_cast<int16_t>(hour),
                              static_cast<int16_t>(minute), static_cast<int16_t>(second));
}
}  // namespace testsupport
