// libFuzzer target for reading the data file; not part of the normal build
// (CI runs the bounded mutation loop in tests/schedule instead). After a normal
// build in build/, from the project root with Debian's clang:
//
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. \
//     fuzz/loadentries_fuzzer.cpp schedule/*.cpp build/platform/libplatform_core.a \
//     -o build/loadentries_fuzzer
//   mkdir -p build/corpus && build/loadentries_fuzzer -max_total_time=60 build/corpus
#include <cstddef>
#include <cstdint>
#include <string>

#include "schedule/datafile.h"
#include "schedule/entrylist.h"
#include "schedule/objectstream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  schedule::MemoryDevice memory(std::string(reinterpret_cast<const char*>(data), size));
  schedule::ObjectStream stream(memory, schedule::DataFileTypes());
  std::unique_ptr<schedule::TEntryList> list = stream.GetRequired<schedule::TEntryList>();
  if (!list) return 0;
  const schedule::TTimeStamp now(5, 12, 1993, 8, 5, 0);
  for (int i = 0; i < list->Count(); ++i) list->EntryAt(i)->AdvancePast(now, true);
  // What was kept must save and read back to the same bytes.
  const std::string saved = schedule::EntryFileBytes(*list);
  schedule::MemoryDevice again(saved);
  schedule::ObjectStream reread(again, schedule::DataFileTypes());
  std::unique_ptr<schedule::TEntryList> back = reread.GetRequired<schedule::TEntryList>();
  if (!back || schedule::EntryFileBytes(*back) != saved) __builtin_trap();
  return 0;
}
