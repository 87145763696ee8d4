#pragma once

#include <string>

#include "schedule/entry.h"

namespace schedule {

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

// An entry's text field up to its terminating zero (at most 80 bytes).
std::string FieldText(const char (&field)[TEntry::kTextSize]);

}  // namespace schedule
