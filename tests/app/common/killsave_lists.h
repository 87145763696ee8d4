#pragma once

#include <memory>
#include <string>

#include "schedule/entrylist.h"

namespace testlists {

// 2000 entries (446 kB on disk) whose every text carries `mark`, so that the
// bytes of one list can never pass for the other's.
inline std::unique_ptr<schedule::TEntryList> LargeList(char mark) {
  auto list = std::make_unique<schedule::TEntryList>();
  for (int i = 0; i < 2000; ++i) {
    const std::string text = std::string(1, mark) + " " + std::to_string(i);
    list->Append(std::make_unique<schedule::TEntry>(text, "xmessage " + text, 8, 5, 5, 12, 1993,
                                                    true, true, true, true, true, false, false,
                                                    true, false, false, false, true, false, 1, 3));
  }
  return list;
}

}  // namespace testlists
