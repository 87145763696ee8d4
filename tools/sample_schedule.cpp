// Writes the small schedule the README shows, with the program's own code,
// into the data file named on the command line. Run it under the time the
// pictures are taken at: entries without catch-up start after that time.
//   sample_schedule <data file>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/core/cp1252literal.h"
#include "schedule/datafile.h"

namespace {

using schedule::IntervalUnit;
using schedule::TEntry;

struct Sample {
  const char* Description;
  const char* Command;
  uint8_t Hour, Minute;
  int16_t Day, Month, Year;
  const char* Weekdays;  // Monday first
  char CatchUp;          // A all, L last, N none
  char Kind;             // M message, P program, S program as an icon
  int16_t Count;
  IntervalUnit Unit;
};

// Windows-1252 texts, as the entry dialog stores them.
constexpr Sample kSamples[] = {
    {"Mittagspause", "Zeit für die Mittagspause!"_cp, 12, 30, 1, 12, 2026, "1111100", 'L', 'M', 1,
     IntervalUnit::Days},
    {"Sicherung", "rsync -a /home/anna/Dokumente /media/sicherung", 12, 30, 1, 12, 2026, "1111111",
     'L', 'S', 1, IntervalUnit::Days},
    {"Wasser", "Ein Glas Wasser trinken", 9, 0, 21, 12, 2026, "1111100", 'N', 'M', 2,
     IntervalUnit::Hours},
    {"Wochenbericht", "libreoffice --writer /home/anna/Wochenbericht.odt", 15, 0, 4, 12, 2026,
     "0000100", 'N', 'P', 7, IntervalUnit::Days},
    {"Zahnarzt", "Zahnarzttermin um 16 Uhr, Karte mitnehmen", 14, 0, 22, 12, 2026, "1111111", 'A',
     'M', 0, IntervalUnit::Once},
    {"Geschenke", "Geschenke bestellen", 10, 0, 15, 12, 2026, "1111111", 'A', 'M', 0,
     IntervalUnit::Once},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sample_schedule <data file>\n");
    return 2;
  }
  schedule::TEntryList list;
  for (const Sample& s : kSamples) {
    const auto day = [&](int i) { return s.Weekdays[i] == '1'; };
    auto entry = std::make_unique<TEntry>(
        s.Description, s.Command, s.Hour, s.Minute, s.Day, s.Month, s.Year, day(0), day(1), day(2),
        day(3), day(4), day(5), day(6), s.CatchUp == 'A', s.CatchUp == 'L', s.CatchUp == 'N',
        s.Kind == 'M', s.Kind != 'M', s.Kind == 'S', s.Count, static_cast<int16_t>(s.Unit));
    list.Append(std::move(entry));
  }
  // The last one has run already: a once-only entry then has no next run.
  TEntry& done = *list.EntryAt(list.Count() - 1);
  schedule::CopyStamp(done.LastRun, done.NextRun);
  done.NextRun.SetZero();
  // The daily ones ran on their last weekday.
  schedule::CopyStamp(list.EntryAt(0)->LastRun, schedule::TTimeStamp(18, 12, 2026, 12, 30, 0));
  list.EntryAt(0)->NextRun = schedule::TTimeStamp(21, 12, 2026, 12, 30, 0);
  schedule::CopyStamp(list.EntryAt(1)->LastRun, schedule::TTimeStamp(20, 12, 2026, 12, 30, 0));
  list.EntryAt(1)->NextRun = schedule::TTimeStamp(21, 12, 2026, 12, 30, 0);
  return schedule::SaveEntries(nullptr, list, argv[1]) ? 0 : 1;
}
