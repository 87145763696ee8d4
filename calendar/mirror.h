#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "calendar/mirrorstate.h"
#include "schedule/icalendar.h"

namespace schedule {
class TEntry;
class TEntryList;
}  // namespace schedule

// The schedule mirrored both ways into a folder of the vdir format (one
// iCalendar file per event, as khal and vdirsyncer keep them): each entry is
// a file with one VEVENT, and each file an entry where one can express it.
// Qt-free; the caller hands in how an event becomes an entry.
namespace calendar {

// An event as an entry through the checks of "Übernehmen", or why not
// (UTF-8). `replacing` (Windows-1252) is the description of the entry the
// new one is to replace, which the duplicate check lets pass.
using TTaken = std::variant<std::unique_ptr<schedule::TEntry>, std::string>;
using TakeEvent =
    std::function<TTaken(const schedule::TCalendarEntry& event, const schedule::TEntryList& list,
                         const std::string& replacing)>;

struct TMirrorContext {
  std::string Folder;  // absolute
  schedule::TCalendarZone Zone;
  std::string Stamp;         // DTSTAMP of the files written, UTC
  schedule::TTimeStamp Now;  // local: an entry taken in runs from here on
  schedule::UtcToLocal ToLocal;
  TakeEvent Take;
  // The list was read from a damaged data file: an entry missing from it was
  // lost, not deleted, and comes back from its file.
  bool ListDamaged = false;
  // The entries renamed here since the last round, former description to
  // the one they have now (Windows-1252): the file of the former one is the
  // renamed entry's, not that of an entry deleted here.
  std::map<std::string, std::string> Renamed;
};

// Notes in `renamed` (see TMirrorContext) that the entry `from` is now `to`:
// a second rename before the round follows the first.
void NoteRename(std::map<std::string, std::string>& renamed, const std::string& from,
                const std::string& to);

// Files larger than this are not read: one event is a few hundred bytes.
inline constexpr std::size_t kMaxEventBytes = 256 * 1024;
inline constexpr const char* kSuffix = ".ics";

struct TMirrorReport {
  bool Available = false;  // the folder could be read; false: nothing was done
  // Windows-1252 descriptions.
  std::vector<std::string> Added, Updated, Removed;
  std::vector<std::string> Replaced;  // beside Updated: the description it had
  // Deroziri's change won over one that came from the folder at the same time.
  std::vector<std::string> Conflicts;
  struct Skip {
    std::string File, Name, Reason;  // Name and Reason UTF-8
  };
  std::vector<Skip> Skipped;  // new this time: each file is named once
  struct Wait {
    std::string File, Description, Command;  // UTF-8
  };
  std::vector<Wait> Waiting;     // program entries that wait for the user's word
  int Written = 0, Deleted = 0;  // files
  int Failed = 0;                // files that could not be written or removed
  bool Deferred = false;         // an entry whose dialog is open was left for later
  bool StateChanged = false;
  bool ListChanged() const { return !Added.empty() || !Updated.empty() || !Removed.empty(); }
};

// One round both ways: the folder's new, changed and removed files into the
// list, the list's new, changed and deleted entries into the folder. Where
// both changed the same entry since the last round, the list wins and the
// file is written anew (Conflicts); an entry renamed here goes into a file
// of its new name in place of its old one, which wins over a change there
// the same way. A file a sync tool moved within the folder (found by its UID)
// is the same entry's. A folder that cannot be read changes
// nothing. An entry held out of the list (its dialog is open) is left alone.
TMirrorReport SyncMirror(schedule::TEntryList& list, TMirrorState& state,
                         const TMirrorContext& context);

// The user confirmed the waiting program entry of `file` with `command`
// (UTF-8) on this machine; the next round takes it. False when it no longer
// waits.
bool ConfirmWaiting(TMirrorState& state, const std::string& file, const std::string& command);

// The mirrored fields of an entry: all but its runs, which belong to the
// machine it runs on.
uint64_t MirrorHash(const schedule::TEntry& entry);

}  // namespace calendar
