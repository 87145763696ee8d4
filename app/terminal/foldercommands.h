#pragma once

#include <optional>

#include "app/common/filenames.h"
#include "app/terminal/terminalcall.h"
#include "calendar/mirror.h"

namespace schedule {
class TEntryList;
}

// The calendar folder from a terminal: --kalender takes its changes in and
// writes the schedule's out, and every change a command makes itself (no
// desktop instance runs) is mirrored as it is saved.
namespace app {

// One round of the mirror on `list`, which this process writes under the
// instance lock; the data file is written again when the round changed the
// list. Nothing when no folder is set (or a refused one).
std::optional<calendar::TMirrorReport> MirrorUnderLock(schedule::TEntryList& list,
                                                       const TFileNames& names);

int RunCalendarFolder(const TTerminalCall& call);

}  // namespace app
