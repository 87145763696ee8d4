// Writes the largest data file (16,380 daily program entries, none due before
// 2099) with the program's own code, for scripts/cost.sh.
//   full_schedule <data file>
#include <cstdio>
#include <memory>
#include <string>

#include "schedule/datafile.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: full_schedule <data file>\n");
    return 2;
  }
  schedule::TEntryList list;
  for (int i = 0; i < schedule::TEntryList::kMaxCount; ++i) {
    list.Append(std::make_unique<schedule::TEntry>(
        "Eintrag " + std::to_string(i), "true", 8, i % 60, 1, 1, 2099, true, true, true, true, true,
        true, true, true, false, false, false, true, false, 1,
        static_cast<int16_t>(schedule::IntervalUnit::Days)));
  }
  return schedule::SaveEntries(nullptr, list, argv[1]) ? 0 : 1;
}
