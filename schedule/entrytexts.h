#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/core/cp1252literal.h"
#include "platform/core/text.h"
#include "schedule/entry.h"

namespace schedule {

// The next run of an entry that will not run again.
inline constexpr const auto& kNoNextRun = "-- wird nicht wieder ausgeführt --"_cp_array;

// How an entry reads in the entry view, field by field, whole (the view's
// record cuts each text to 50 characters). Windows-1252 texts.
struct TViewTexts {
  std::string KindLabel;  // "Nachricht:", "Befehlszeile:" or "--??--"
  std::string Description;
  std::string Command;
  std::string FirstRunText;  // LongText, or "-- keine Startzeit vorhanden --"
  std::string IntervalText;  // "5 Minuten -- letzte Ausführung nachholen"
  std::string DaysText;      // "Mo  Mi  Fr  "
  std::string LastRunText;   // LongText, or "-- bisher noch nicht ausgeführt --"
  std::string NextRunText;   // LongText, or "-- wird nicht wieder ausgeführt --"
  std::string KindText;      // "Nachricht", "Programm, als Symbol", ...
};

TViewTexts ViewTexts(const TEntry& entry);

using platform::FieldText;

}  // namespace schedule
