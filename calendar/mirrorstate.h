#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/file.h"

// What this machine knows of the calendar folder it mirrors: for each file
// the state it was last seen or written in and the entry it stands for. It
// lives beside the data file, never in the folder, so that a sync tool does
// not carry one machine's view to another.
namespace calendar {

struct TMirrorRecord {
  enum class Kind : char {
    Entry = 'E',    // an entry of the list stands for the file
    Skipped = 'S',  // no entry can express it; named once
    Waiting = 'W',  // a program entry not yet confirmed here
  };
  std::string Uid;
  Kind State = Kind::Entry;
  platform::FileIdentity Identity;  // Device, Inode, Size and the modification time count
  uint64_t FileHash = 0;            // of the bytes as last seen or written
  // Entry: the mirrored fields of the entry as last in step with the file.
  // Waiting: the hash of the command that waits.
  uint64_t EntryHash = 0;
  uint64_t Confirmed = 0;   // the command confirmed on this machine (CommandHash), 0 none
  std::string Description;  // Windows-1252; Entry only
};

struct TMirrorState {
  std::string Folder;                            // the folder the records are of
  std::map<std::string, TMirrorRecord> Records;  // by file name in the folder
  // The renames here no round has carried out yet (TMirrorContext::Renamed):
  // a stop before one must not turn them into a new entry and an old one.
  std::map<std::string, std::string> Renamed;

  // Text lines, a rename's after the records with an empty file name (a
  // file written before renames were kept reads as it did); nothing read (an
  // empty state) from a missing or damaged file or one of another folder.
  static TMirrorState Parse(std::string_view text, const std::string& folder);
  std::string Text() const;
};

// FNV-1a, 64 bits.
uint64_t Hash(std::string_view bytes);
// Of a command line (Windows-1252), never 0.
uint64_t CommandHash(std::string_view command);

bool SameFile(const platform::FileIdentity& a, const platform::FileIdentity& b);

}  // namespace calendar
