#pragma once

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/file.h"
#include "schedule/entrylist.h"
#include "schedule/objectstream.h"

namespace schedule {

class UserInterface;

// Caption of the box that reports a failed save.
std::string SaveErrorCaption();

// The object types of the data file, declared in this order: 50 (the plain
// collection, never written by this program), 1001 the list, 1000 an entry,
// 2000 a time stamp.
const TypeRegistry& DataFileTypes();

// The list in the data file, or a new empty one (Limit 20, Delta 5) when the
// file is missing, cannot be opened for reading and writing, is empty or does
// not begin with a list. A damaged file keeps the entries read whole before
// the damage. Never fails, shows nothing.
std::unique_ptr<TEntryList> LoadEntries(const std::string& FileName);

// The data file loaded on a thread of its own, as LoadEntries loads it, while
// the program starts. The list is handed over only while the file is still
// the one that was read, so that it is what LoadEntries would give then.
class TEntryFileAhead {
 public:
  explicit TEntryFileAhead(std::string FileName);
  ~TEntryFileAhead();  // waits for the read
  TEntryFileAhead(const TEntryFileAhead&) = delete;
  TEntryFileAhead& operator=(const TEntryFileAhead&) = delete;

  // The list read ahead, once, when `FileName` is the file read and it is
  // unchanged since; otherwise null, and LoadEntries is to load it now.
  // Waits for the read to end.
  std::unique_ptr<TEntryList> Take(const std::string& FileName);
  // Waits for the read to end (for tests that change the file after it).
  void Wait();

 private:
  void Read();

  std::string fileName_;
  // Of the file as read (Exists false: there was none at the start, and
  // list_ stays null); nothing when the read cannot stand for a load, as
  // when the file could not be opened.
  std::optional<platform::FileIdentity> identity_;
  std::unique_ptr<TEntryList> list_;
  std::thread reader_;
};

// The data file as a reader outside the running program sees it: opened for
// reading only, never created or changed.
struct TEntryFileReading {
  enum class Outcome {
    Missing,     // no file: the program starts with an empty list
    Unreadable,  // it cannot be opened or read
    Whole,       // read to the end of the list
    Damaged,     // List holds the entries read whole before the damage
  };
  Outcome Result = Outcome::Missing;
  std::unique_ptr<TEntryList> List;  // never null
};
TEntryFileReading ReadEntryFile(const std::string& FileName);

// The list as the data file's bytes would hold it.
std::string EntryFileBytes(const TEntryList& List);

// One attempt to write the data file: the new bytes go beside the old file and
// replace it by a rename only once every byte is on disk, so on any failure the
// old file stays as it was. Returns the stream status (0 on success).
int16_t WriteEntries(const TEntryList& List, const std::string& FileName);

// Writes the list under the hourglass cursor; on failure shows the status text
// in a Retry/Cancel box through Owner, and Retry repeats the whole save.
// True when the file was written.
bool SaveEntries(UserInterface* Owner, const TEntryList& List, const std::string& FileName);

}  // namespace schedule
