// Helper of the end-to-end test: writes a data file with the program's own
// code, and reads one back.
//   e2e_entries make <data file> <command line> <year> <month> <day> <hour> <minute>
//     one daily program entry on every weekday, first run at that minute
//   e2e_entries missed <data file> <command line> <year> <month> <day> <hour> <minute>
//     hourly from that minute: "Sicherung" (catch-up none), "Kaffee kochen"
//     (last, the command line), "Wochenbericht" (all); made on the clock it
//     runs on, so none skips a run yet
//   e2e_entries dump <data file>
//     "NextRun dd.mm.yyyy hh:mm:ss" and "LastRun ..." of every entry
//   e2e_entries show <data file>
//     the same with "Description ...", "Command ..." and "FirstRun ..." first
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "schedule/datafile.h"

namespace {

void Print(const char* name, const schedule::TTimeStamp& s) {
  std::printf("%s %02d.%02d.%04d %02d:%02d:%02d\n", name, s.Day, s.Month, s.Year, s.Hour, s.Minute,
              s.Second);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "make" && argc == 9) {
    schedule::TEntryList list;
    auto entry = std::make_unique<schedule::TEntry>(
        "Marke", argv[3], std::atoi(argv[7]), std::atoi(argv[8]), std::atoi(argv[6]),
        std::atoi(argv[5]), std::atoi(argv[4]), true, true, true, true, true, true, true,
        /*CatchUpAll*/ true, false, false, /*IsMessage*/ false, /*IsProgram*/ true,
        /*Minimized*/ false, 1, static_cast<int16_t>(schedule::IntervalUnit::Days));
    list.Append(std::move(entry));
    return schedule::SaveEntries(nullptr, list, argv[2]) ? 0 : 1;
  }
  if (mode == "missed" && argc == 9) {
    schedule::TEntryList list;
    struct Row {
      const char* Description;
      const char* Command;
      bool All, Last, None;
    };
    for (const Row& r : {Row{"Sicherung", "true sicherung", false, false, true},
                         Row{"Kaffee kochen", argv[3], false, true, false},
                         Row{"Wochenbericht", "true wochenbericht", true, false, false}}) {
      list.Append(std::make_unique<schedule::TEntry>(
          r.Description, r.Command, std::atoi(argv[7]), std::atoi(argv[8]), std::atoi(argv[6]),
          std::atoi(argv[5]), std::atoi(argv[4]), true, true, true, true, true, true, true, r.All,
          r.Last, r.None, false, true, false, 1,
          static_cast<int16_t>(schedule::IntervalUnit::Hours)));
    }
    return schedule::SaveEntries(nullptr, list, argv[2]) ? 0 : 1;
  }
  if ((mode == "dump" || mode == "show") && argc == 3) {
    const auto list = schedule::LoadEntries(argv[2]);
    for (int i = 0; i < list->Count(); ++i) {
      if (mode == "show") {
        std::printf("Description %s\nCommand %s\n", list->EntryAt(i)->Description,
                    list->EntryAt(i)->Command);
        Print("FirstRun", list->EntryAt(i)->FirstRun);
      }
      Print("NextRun", list->EntryAt(i)->NextRun);
      Print("LastRun", list->EntryAt(i)->LastRun);
    }
    return 0;
  }
  std::fprintf(stderr, "usage: e2e_entries make|missed|dump|show ...\n");
  return 2;
}
