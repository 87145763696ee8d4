#pragma once

#include <string>

namespace app {

// The program's files, named after the program file: its name part up
// to the first dot, at most 8 bytes. The data file and the log live in the
// data directory; the settings file is a bare name, which the profile
// functions look up in the settings directory.
struct TFileNames {
  std::string DataFileName;  // <data directory><name>.DAT
  std::string IniFileName;   // <name>.INI
  std::string LogFileName;   // <data directory><name>.LOG
  // Messages the user asked to see again later: <data directory><name>.SNZ
  std::string SnoozeFileName;
  std::string LockFileName;  // <data directory><name>.lock, held by the desktop instance
};

// The socket through which commands in a terminal reach the desktop instance
// that holds `names`' lock: in $XDG_RUNTIME_DIR, else beside the lock; empty
// when none can be named.
std::string ChannelPathOf(const TFileNames& names);

// `dataDirectory` ends in '/'.
TFileNames MakeFileNames(const std::string& programPath, const std::string& dataDirectory);

// Removes what saves cut short by a kill left beside the data file, the
// settings file, WIN.INI and the autostart entry. Only for the instance that
// holds the lock. Returns how many files went.
int RemoveSaveLeftovers(const TFileNames& names, const std::string& programPath);

}  // namespace app
